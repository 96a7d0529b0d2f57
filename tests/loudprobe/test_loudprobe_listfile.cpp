// The list reader, the result encodings and the gain number forms.
#include "LoudprobeSupport.h"

#include <gtest/gtest.h>

using namespace loudprobe;

namespace {

// Splits each UTF-16 code unit into its two bytes by hand, so the order does not depend on the
// host. U+00E4 becomes 00 E4 in big-endian order and E4 00 in little-endian order. No byte order
// mark is written; a caller that wants one puts it in front.
QByteArray Utf16(const QString& s, bool bigEndian)
{
    QByteArray b;
    for (QChar c : s) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        if (bigEndian) { b += hi; b += lo; } else { b += lo; b += hi; }
    }
    return b;
}

} // namespace

TEST(LoudprobeList, EncodingsByByteOrderMark)
{
    const QString text = QStringLiteral("/m/Ä1.flac\r\n/m/ß2.flac\r\n");
    struct Case { QByteArray data; TListEncoding encoding; };
    // The reported encoding follows the mark alone: UTF-8 without a mark and Windows-1252 both
    // count as Ansi, though their bytes are decoded differently. In the Latin-1 case Ä is the byte
    // C4 followed by "1" (31), which is no valid UTF-8 sequence, so that text has to be read the
    // other way.
    const Case cases[] = {
        {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), TListEncoding::Utf8Bom},
        {QByteArray("\xFF\xFE") + Utf16(text, false), TListEncoding::Utf16LE},
        {QByteArray("\xFE\xFF") + Utf16(text, true), TListEncoding::Utf16BE},
        {text.toUtf8(), TListEncoding::Ansi},
        {text.toLatin1(), TListEncoding::Ansi}, // not UTF-8: Windows-1252
    };
    for (const Case& c : cases) {
        const TListText l = ReadListText(c.data);
        // The bytes are shown in hex on failure, since several cases hold the same text and differ
        // in their encoding.
        EXPECT_EQ(l.encoding, c.encoding) << c.data.toHex().constData();
        EXPECT_EQ(l.entries, (QStringList{QStringLiteral("/m/Ä1.flac"), QStringLiteral("/m/ß2.flac")}))
            << c.data.toHex().constData();
    }
    // Windows-1252's own characters in 0x80..0x9F.
    EXPECT_EQ(ReadListText(QByteArray("/m/\x80\x9C\x8A.mp3")).entries,
              QStringList{QString::fromUtf8("/m/€œŠ.mp3")});
    // A lone byte after a UTF-16 text is dropped, not read as half a character.
    EXPECT_EQ(ReadListText(QByteArray("\xFF\xFE") + Utf16(QStringLiteral("a"), false) + "b").entries, QStringList{"a"});
}

TEST(LoudprobeList, LinesTrimmingCommentsAndNul)
{
    // The data is a QByteArray because a plain literal would be cut at its first NUL; the NUL case
    // therefore passes its length explicitly. In the LF CR case the empty line between the two
    // ends yields no entry.
    struct Case { const char* name; QByteArray data; QStringList entries; };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"lone LF", "a\nb", {"a", "b"}},
        {"mixed, LF CR is two ends", "a\n\rb\r\n\nc", {"a", "b", "c"}},
        {"blanks and controls trimmed", " \t a b \x01\x1F\t \nc", {"a b", "c"}},
        {"comments and blank lines", "#x\n   # y\n\n \t \nd\n#", {"d"}},
        {"hash inside stays", "a#b\n", {"a#b"}},
        {"NUL ends the text", QByteArray("a\nb\0c\nd\n", 9), {"a", "b"}},
        {"duplicates kept in order", "a\nb\na\n", {"a", "b", "a"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadListText(c.data).entries, c.entries) << c.name;
    // A NUL in UTF-16 ends the text as well.
    EXPECT_EQ(ReadListText(QByteArray("\xFF\xFE", 2) + Utf16(QStringLiteral("a\nb"), false) + QByteArray(2, '\0')
                           + Utf16(QStringLiteral("\nc"), false))
                  .entries,
              (QStringList{"a", "b"}));
}

TEST(LoudprobeList, ResultEncodingsKeepTheListsMark)
{
    const QString text = QStringLiteral("ä\t1\r\n");
    // An Ansi list gets its result in UTF-8 without a mark, even if the list itself was
    // Windows-1252.
    EXPECT_EQ(EncodeListText(text, TListEncoding::Ansi), text.toUtf8());
    EXPECT_EQ(EncodeListText(text, TListEncoding::Utf8Bom), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    // The explicit length is needed because of the zero bytes: 2 for the mark and 2 for each of
    // the five code units, 12 in all.
    EXPECT_EQ(EncodeListText(text, TListEncoding::Utf16LE), QByteArray("\xFF\xFE\xE4\x00\x09\x00\x31\x00\x0D\x00\x0A\x00", 12));
    EXPECT_EQ(EncodeListText(text, TListEncoding::Utf16BE), QByteArray("\xFE\xFF\x00\xE4\x00\x09\x00\x31\x00\x0D\x00\x0A", 12));
    // Read back, each gives the same text.
    for (TListEncoding e : {TListEncoding::Ansi, TListEncoding::Utf8Bom, TListEncoding::Utf16LE, TListEncoding::Utf16BE}) {
        // The closing CR LF must not produce a second, empty entry, and the blank inside the name
        // has to survive the round trip.
        const TListText back = ReadListText(EncodeListText(QStringLiteral("/a/ä b.flac\r\n"), e));
        EXPECT_EQ(back.encoding, e);
        EXPECT_EQ(back.entries, QStringList{QStringLiteral("/a/ä b.flac")});
    }
}

TEST(LoudprobeList, GainNumberForms)
{
    // Six decimals in every locale, with the locale's own decimal sign and grouping. The value
    // -0.0000001 rounds to zero at six decimals and must then lose its minus too.
    struct Case { const char* locale; double gain; const char* text; };
    const Case cases[] = {
        {"de_DE", -6.5, "-6,500000"},
        {"de_DE", 1234.5, "1.234,500000"},
        {"de_DE", -1234.5, "-1.234,500000"},
        {"en_US", -6.5, "-6.500000"},
        {"en_US", 1234.5, "1,234.500000"},
        {"en_GB", 64.82, "64.820000"},
        {"C", 1234.5, "1234.500000"},
        {"C", -6.5, "-6.500000"},
        {"C", 0.0, "0.000000"},
        {"C", -0.0000001, "0.000000"},
        {"sv_SE", -6.5, "-6,500000"}, // the minus is always "-"
        {"fr_FR", 1234.5, "1\u202F234,500000"},
    };
    for (const Case& c : cases) {
        const QLocale loc = QLatin1String(c.locale) == QLatin1String("C") ? QLocale::c() : QLocale(QString::fromLatin1(c.locale));
        // The expected text goes through fromUtf8 because the French group separator is a
        // non-ASCII character.
        EXPECT_EQ(FormatGain(c.gain, loc), QString::fromUtf8(c.text)) << c.locale << " " << c.gain;
    }
    // The plain form takes no locale: a decimal point and no grouping, even above a thousand.
    EXPECT_EQ(FormatGainPlain(-1234.5), QStringLiteral("-1234.500000"));
    EXPECT_EQ(FormatGainPlain(7.07), QStringLiteral("7.070000"));
}

TEST(LoudprobeList, MmkcliReachesTheReaderAndTheFormatter)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("cli"));
    // The list combines a UTF-16 mark, a leading blank and a comment line, so the output below
    // shows that the command goes through decoding, trimming and filtering.
    lptest::WriteBytes(dir + "/l.txt", QByteArray("\xFF\xFE", 2) + Utf16(QStringLiteral(" /a b\r\n#c\r\n/d\r\n"), false));
    const mmktest::RunResult r = mmktest::Mmkcli({"call", "ReadListText", dir + "/l.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("/a b\n/d\nencoding=UTF-16LE\n"));
    const mmktest::RunResult g = mmktest::Mmkcli({"call", "FormatGain", "-1234.5", "de_DE"});
    ASSERT_EQ(g.exitCode, 0) << g.err.toStdString();
    EXPECT_EQ(g.out, QStringLiteral("-1.234,500000\n"));
    // For an unreadable path just a non-zero exit code is required, not a particular one.
    EXPECT_NE(mmktest::Mmkcli({"call", "ReadListText", dir + "/missing.txt"}).exitCode, 0);
}
