// Web encodings, SHA-256, HMAC, HashStringHex and request signing.
#include "core/Registry.h"
#include "core/WebEncoding.h"

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const QByteArray& b) { return b.toHex(); }

} // namespace

TEST(WebEncoding, URLEncodeAndFormEncodeDiffer)
{
    struct Case { QByteArray in, url, form; };
    const Case cases[] = {
        {"", "", ""},
        {"a b", "a%20b", "a%20b"},
        {"~", "~", "%7E"},
        {"x@y*z", "x%40y%2Az", "x@y*z"},
        {"AZaz09-._", "AZaz09-._", "AZaz09-._"},
        {"a/b?c=d&e", "a%2Fb%3Fc%3Dd%26e", "a%2Fb%3Fc%3Dd%26e"},
        {"\xC3\xBC", "%C3%BC", "%C3%BC"},
        {QByteArray("ab\0cd", 5), "ab%00cd", "ab"}, // the form encoding stops at a zero byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(URLEncode(c.in), c.url) << c.in.toHex().constData();
        EXPECT_EQ(URLEncodeForm(c.in), c.form) << c.in.toHex().constData();
    }
}

TEST(WebEncoding, Base64AndHtml)
{
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("f"), "Zg==");
    EXPECT_EQ(Base64Encode("fo"), "Zm8=");
    EXPECT_EQ(Base64Encode("foo"), "Zm9v");
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");

    struct Case { QByteArray in, out; };
    const Case html[] = {
        {"a\r\nb", "a<br>b"},
        {"\"x\" & <y>", "&quot;x&quot; &amp; &lt;y&gt;"},
        {"tab\there", "tab&middot;here"},
        {"\xE4\xF6", "\xE4\xF6"},
        {"\n", ""},
    };
    for (const Case& c : html)
        EXPECT_EQ(HTMLEncodeText(c.in), c.out) << c.in.constData();
    EXPECT_EQ(EscapeAngleBrackets(QStringLiteral("<a>&</a>")), QStringLiteral("&lt;a&gt;&&lt;/a&gt;"));
}

TEST(WebEncoding, StripTrailingGroup)
{
    struct Case { QString in; QChar open, close; QString out; };
    const Case cases[] = {
        {"Title (Deluxe Edition)", '(', ')', "Title"},
        {"Title [Remastered]", '[', ']', "Title"},
        {"Title <Live>", '<', '>', "Title"},
        {"Title (Live) more", '(', ')', "Title (Live) more"},
        {"Title)", '(', ')', "Title)"},
        {"", '(', ')', ""},
        {"A (b) (c)", '(', ')', "A (b)"},
        {" \tX\t(y)", '(', ')', "X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripTrailingGroup(c.in, c.open, c.close), c.out) << c.in.toStdString();
}

TEST(WebEncoding, SHA256PublishedVectors)
{
    EXPECT_EQ(Hex(SHA256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(SHA256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(SHA256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Hex(SHA256(QByteArray(1000000, 'a'))), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

    // Fed in pieces that straddle block borders, the digest stays the same.
    const THashDescriptor* d = FindHashDescriptor(HASH_INDEX_SHA256);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, "SHA256");
    EXPECT_EQ(d->blockLength, 64u);
    EXPECT_EQ(d->digestLength, 32u);
    const QByteArray data(1000, 'q');
    THashState st;
    d->init(st);
    for (int pos = 0, step = 1; pos < data.size(); pos += step, step = step * 2 + 1)
        d->update(st, reinterpret_cast<const uint8_t*>(data.constData() + pos), size_t(qMin<qsizetype>(step, data.size() - pos)));
    QByteArray digest(32, '\0');
    d->final(st, reinterpret_cast<uint8_t*>(digest.data()));
    EXPECT_EQ(digest, SHA256(data));

    EXPECT_EQ(FindHashDescriptor(-1), nullptr);
    EXPECT_EQ(FindHashDescriptor(9), nullptr);
    EXPECT_EQ(FindHashDescriptor(0), nullptr);
    EXPECT_FALSE(RegisterHashDescriptor(9, d));
}

TEST(WebEncoding, HMACSHA256RFC4231)
{
    struct Case { QByteArray key, data, mac; };
    QByteArray key4;
    for (int i = 1; i <= 25; ++i)
        key4.append(char(i));
    const Case cases[] = {
        {QByteArray(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {QByteArray(20, '\xaa'), QByteArray(50, '\xdd'), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {key4, QByteArray(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {QByteArray(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(HMACSHA256(c.key, c.data)), c.mac);

    // Keys beyond 255 bytes and data beyond 65,535 bytes are hashed whole.
    const QByteArray bigKey(300, 'k');
    const QByteArray bigData(70000, 'd');
    THMAC split(SHA256Descriptor(), bigKey);
    split.Update(bigData.left(65535));
    split.Update(bigData.mid(65535));
    EXPECT_EQ(split.Final(), HMACSHA256(bigKey, bigData));
    EXPECT_NE(HMACSHA256(bigKey, bigData), HMACSHA256(bigKey, bigData.left(65535)));
}

TEST(WebEncoding, HashStringHex)
{
    EXPECT_EQ(HashStringHex(QString()), "");
    EXPECT_EQ(HashStringHex(QStringLiteral("Müller")), "59628E6B53EE7085AEC8D98D3FFC963C80998CB58C219B7155FA57D26A3A2927");
    EXPECT_EQ(HashStringHex(QStringLiteral("C:/MUSIC/A.MP3")), "31804A1790AEE87B066A84EF88814319939AF9667307A873C77072D6A8DCA8F1");
    // A digest ending in a zero byte loses it: stored keys depend on that.
    EXPECT_EQ(HashStringHex(QStringLiteral("key1786")), "78BC6276FD912F3C5DCE325373177012A82949B5CAAD2EF9DB6A88072EFD1E");
    // The same as the general HMAC with an empty key, for texts on both sides
    // of every block boundary of the inner hash.
    QString text;
    for (int n = 1; n <= 200; ++n) {
        text += QChar(n % 7 == 0 ? 0x00FC : 'a' + n % 26);
        QByteArray want = HMACSHA256(QByteArray(), text.toUtf8());
        while (want.size() > 1 && want.endsWith('\0'))
            want.chop(1);
        ASSERT_EQ(HashStringHex(text), want.toHex().toUpper()) << n;
    }
}

TEST(WebEncoding, SignAmazonRequest)
{
    const QDateTime t(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    EXPECT_EQ(SignAmazonRequestAt(QString(), QStringLiteral("Service=AWSECommerceService&Operation=ItemSearch\r\n&Keywords=a%20b"),
                                  QStringLiteral("de"), t, "secret"),
              QStringLiteral("Keywords=a%20b&Operation=ItemSearch&Service=AWSECommerceService&Timestamp=2026-01-02T03%3A04%3A05Z"
                             "&Signature=HIzNmCU1IgVIpNM5GuQvwP0%2BXDCvAZAVhQqGR/gmHig%3D"));
    // An empty parameter sorts first and leaves a leading "&".
    EXPECT_EQ(SignAmazonRequestAt(QStringLiteral("https://x/onca/xml?"), QStringLiteral("b=2&&a=1"), QStringLiteral("com"), t, "secret"),
              QStringLiteral("https://x/onca/xml?&Timestamp=2026-01-02T03%3A04%3A05Z&a=1&b=2&Signature=rY3SIduEWmfpTkxhAFhP7Vn31RYy4LJibVzAeONWkFo%3D"));
}

TEST(WebEncoding, AmazonKeysComeFromTheSettingsStore)
{
    ResetAmazonAccessKeyCache();
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("AmazonKey"), QString());
    EXPECT_EQ(GetAmazonAccessKeyId(), "_");
    EXPECT_EQ(GetAmazonRequestDelay(), 3500);
    EXPECT_EQ(GetAmazonSecretKey(), "");

    SetAmazonAccessKeyId("AKIAUSEROWNKEY000001");
    EXPECT_EQ(GetAmazonAccessKeyId(), "AKIAUSEROWNKEY000001");
    ResetAmazonAccessKeyCache();
    EXPECT_EQ(GetAmazonAccessKeyId(), "AKIAUSEROWNKEY000001");
    EXPECT_EQ(GetAmazonRequestDelay(), 1020);

    // The program's shared key is slowed down like no key.
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("AmazonDefaultKey"), QStringLiteral("akiauserownkey000001"));
    EXPECT_EQ(GetAmazonRequestDelay(), 3500);
}

TEST(WebEncoding, AmazonLocaleDomain)
{
    struct Case { QLocale::Language lang; QLocale::Territory terr; QByteArray domain; };
    const Case cases[] = {
        {QLocale::German, QLocale::Germany, "de"},       {QLocale::German, QLocale::Austria, "de"},
        {QLocale::English, QLocale::UnitedKingdom, "co.uk"}, {QLocale::English, QLocale::Canada, "ca"},
        {QLocale::English, QLocale::UnitedStates, "com"}, {QLocale::English, QLocale::Australia, "com"},
        {QLocale::French, QLocale::France, "fr"},        {QLocale::Japanese, QLocale::Japan, "co.jp"},
        {QLocale::Chinese, QLocale::China, "cn"},        {QLocale::Spanish, QLocale::Spain, "es"},
        {QLocale::Italian, QLocale::Italy, "it"},        {QLocale::Dutch, QLocale::Netherlands, "com"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AmazonLocaleDomainFor(QLocale(c.lang, c.terr)), c.domain) << QLocale(c.lang, c.terr).name().toStdString();
}

TEST(WebEncoding, LocalToUTCFollowsDaylightSaving)
{
    const QTimeZone berlin("Europe/Berlin");
    const QTimeZone sydney("Australia/Sydney");
    ASSERT_TRUE(berlin.isValid() && sydney.isValid());
    struct Case { QDateTime local; QDateTime utc; };
    const Case cases[] = {
        {QDateTime(QDate(2026, 1, 15), QTime(12, 0), berlin), QDateTime(QDate(2026, 1, 15), QTime(11, 0), QTimeZone::utc())},
        {QDateTime(QDate(2026, 7, 15), QTime(12, 0), berlin), QDateTime(QDate(2026, 7, 15), QTime(10, 0), QTimeZone::utc())},
        // Southern hemisphere: daylight time spans the turn of the year.
        {QDateTime(QDate(2026, 1, 15), QTime(12, 0), sydney), QDateTime(QDate(2026, 1, 15), QTime(1, 0), QTimeZone::utc())},
        {QDateTime(QDate(2026, 7, 15), QTime(12, 0), sydney), QDateTime(QDate(2026, 7, 15), QTime(2, 0), QTimeZone::utc())},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalToUTC(c.local), c.utc) << c.local.toString(Qt::ISODate).toStdString();
    EXPECT_LE(qAbs(GetUTCNow().secsTo(QDateTime::currentDateTimeUtc())), 2);
}
