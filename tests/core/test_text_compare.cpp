#include "common/Utf8Text.h"
#include "core/CaseMapping.h"
#include "core/UnicodeCompare.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using mmktest::U;

// The reference: upper-case whole texts with Qt, then compare code units.
int ReferenceCompareText(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b.isEmpty() ? 0 : -1;
    if (b.isEmpty())
        return 1;
    const int r = a.toUpper().compare(b.toUpper(), Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

} // namespace

TEST(UnicodeCompare, CompareTextTable)
{
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] = {
        {"Müller", "MÜLLER", 0},
        {"abc", "ABC", 0},
        {"", "", 0},
        {"", "a", -1},
        {"a", "", 1},
        {"abc", "abd", -1},
        {"abd", "ABC", 1},
        {"abc", "abcdefghijklm", -1},          // same text with 10 more characters
        {"abcdefghijklm", "abc", 1},
        {"straße", "STRASSE", 0},               // ß upper-cases to SS
        {"STRASSE", "straßd", 1},
        {"ﬁle", "FILE", 0},                     // ligature expands
        {"a_b", "a[b", 1},                      // '_' (0x5F) above '[' (0x5B); upper-cased letters are compared
        {"𐐨", "𐐀", 0},                          // Deseret: a letter beyond the BMP
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareTextWide(U(c.a), U(c.b)), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(CompareTextWideFull(U(c.a), U(c.b)), c.expected) << c.a << " / " << c.b;
    }
}

TEST(UnicodeCompare, LengthShortcutGivesTheFullAnswer)
{
    // Differences in length above 5 take the shortcut; expansions (ß → SS) must
    // not change the answer.
    const QString shortText = U("ßßßß");
    const QString longText = QStringLiteral("SSSSSSSSSSZ");
    EXPECT_EQ(CompareTextWide(shortText, longText), CompareTextWideFull(shortText, longText));
    EXPECT_EQ(CompareTextWide(shortText, longText), -1);
    EXPECT_EQ(CompareTextWide(longText, shortText), 1);
}

TEST(UnicodeCompare, StreamingAgreesWithQtUpperCasingOnRandomTexts)
{
    // Letters from several scripts, special casings and surrogate pairs. (Lone
    // surrogates are left out: Qt's upper-casing turns some into U+FFFD.)
    QStringList alphabet;
    for (uint cp : U("aAbBzZ09 _-.ßẞﬁﬀŉǰΐᾳᾼİıiIöÖçÇσςΣёЁאא日本語𐐨𐐀").toUcs4())
        { const char32_t c32 = cp; alphabet << QString::fromUcs4(&c32, 1); }
    QRandomGenerator rng(1234);
    for (int round = 0; round < 20000; ++round) {
        QString a, b;
        const int la = rng.bounded(6), lb = rng.bounded(6);
        for (int i = 0; i < la; ++i)
            a += alphabet.at(rng.bounded(int(alphabet.size())));
        for (int i = 0; i < lb; ++i)
            b += alphabet.at(rng.bounded(int(alphabet.size())));
        if (rng.bounded(3) == 0)
            b = a.toUpper() + b;
        ASSERT_EQ(CompareTextWideFull(a, b), ReferenceCompareText(a, b))
            << QByteArray::fromRawData(reinterpret_cast<const char*>(a.utf16()), a.size() * 2).toHex().toStdString() << " / "
            << QByteArray::fromRawData(reinterpret_cast<const char*>(b.utf16()), b.size() * 2).toHex().toStdString();
        ASSERT_EQ(CompareTextWide(a, b), ReferenceCompareText(a, b));
        ASSERT_EQ(CompareTextWide(a, b), -CompareTextWide(b, a));
    }
}

TEST(UnicodeCompare, CompareStrIsCaseSensitive)
{
    EXPECT_EQ(CompareStrWide("", "a"), -1);
    EXPECT_EQ(CompareStrWide("a", ""), 1);
    EXPECT_EQ(CompareStrWide("", ""), 0);
    EXPECT_EQ(CompareStrWide("a", "A"), 1);
    EXPECT_EQ(CompareStrWide("A", "a"), -1);
    EXPECT_EQ(CompareStrWide("abc", "abc"), 0);
    EXPECT_EQ(CompareStrWide("ab", "abc"), -1);
}

TEST(UnicodeCompare, SameTextTable)
{
    struct Case { const char* a; const char* b; bool expected; };
    const Case cases[] = {
        {"Müller", "MÜLLER", true},
        {"", "", true},
        {"straße", "STRASSE", false},   // different lengths, even though the folded forms agree
        {"ßs", "sß", true},             // full folding: both are "sss"
        {"ß", "ẞ", true},               // capital sharp s folds to ss as well
        {"ΣΑΣ", "σας", true},
        {"abc", "abd", false},
        {"i", "İ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameTextWide(U(c.a), U(c.b)), c.expected) << c.a << " / " << c.b;
}

TEST(UnicodeCompare, DecodeUTF8IfValidTable)
{
    struct Case { QString in; QString expected; };
    const Case cases[] = {
        {U("Ã¤"), U("ä")},
        {U("MÃ¼ller"), U("Müller")},
        {QStringLiteral("plain ASCII"), QStringLiteral("plain ASCII")},
        {QString(), QString()},
        {U("Müller"), U("Müller")},                   // not UTF-8 bytes: unchanged
        {U("Ã"), U("Ã")},                             // a lone lead byte is not valid UTF-8
        {U("â‚¬"), U("€")},                           // three-byte sequence through the code page
        {U("Ã¤ Ā"), U("Ã¤ Ā")},                       // a character outside the code page: unchanged
        {U("Ã€"), U("À")},                            // the euro sign is byte 0x80: C3 80 is À
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUTF8IfValid(c.in), c.expected) << c.in.toStdString();
    // C2 80 decodes to U+0080, which stands for the code page's euro sign.
    EXPECT_EQ(DecodeUTF8IfValid(QString(QChar(0xC2)) + QChar(0x20AC)), U("€"));
    // Overlong forms are not valid UTF-8.
    EXPECT_EQ(DecodeUTF8IfValid(QString(QChar(0xC0)) + QChar(0xAF)), QString(QChar(0xC0)) + QChar(0xAF));
}

TEST(UnicodeCompare, LongAndBrokenInputsDoNotCrash)
{
    const QString longA(200000, QChar(u'a'));
    const QString longB = longA + QStringLiteral("b");
    EXPECT_EQ(CompareTextWide(longA, longB), -1);
    EXPECT_EQ(CompareTextWide(longA.toUpper(), longA), 0);
    EXPECT_TRUE(SameTextWide(longA, longA.toUpper()));
    // Lone surrogates compare by code unit and survive conversion.
    const QString lone(QChar(0xD800));
    EXPECT_EQ(CompareTextWide(lone, lone), 0);
    EXPECT_EQ(WideToAnsiString(lone), QByteArray("?"));
    EXPECT_EQ(DecodeUTF8IfValid(lone), lone);
}

TEST(UnicodeCompare, AnsiConversionRoundTrips)
{
    EXPECT_EQ(WideToAnsiString(U("Müller €")), QByteArray("M\xFCller \x80"));
    EXPECT_EQ(AnsiToWideString(QByteArray("M\xFCller \x80")), U("Müller €"));
    EXPECT_EQ(WideToAnsiString(U("Ā日")), QByteArray("A?"));   // closest letter, else "?"
    EXPECT_EQ(WideToAnsiString(U("😀")), QByteArray("?"));       // one "?" per character, not per code unit
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        EXPECT_EQ(WideToAnsiString(AnsiToWideString(one)), one) << b;
    }
}


TEST(UnicodeCompare, KeyCaseMappingAgreesWithQt)
{
    // The maps' streaming hash and comparison must agree with the upper-cased
    // copy they store, or keys would go missing.
    QStringList alphabet;
    for (uint cp : U("aAbBzZ09 _-.~ßẞﬁﬀŉǰΐᾳᾼİıöÖçσςΣёЁא日𐐨𐐀").toUcs4()) {
        const char32_t c32 = cp;
        alphabet << QString::fromUcs4(&c32, 1);
    }
    QRandomGenerator rng(77);
    for (int round = 0; round < 20000; ++round) {
        QString a;
        const int len = rng.bounded(14);
        for (int i = 0; i < len; ++i)
            a += alphabet.at(rng.bounded(int(alphabet.size())));
        const QString upper = UpperCaseText(a);
        ASSERT_EQ(upper, a.toUpper());
        ASSERT_EQ(HashTextUpper(a), HashTextRaw(upper));
        ASSERT_EQ(HashTextUpper(a.toLower()), HashTextUpper(upper.toLower()));
        ASSERT_EQ(CompareUpperWithRaw(a, upper), 0);
        const QString other = UpperCaseText(alphabet.at(rng.bounded(int(alphabet.size()))) + a);
        const int expected = upper.compare(other, Qt::CaseSensitive);
        ASSERT_EQ(CompareUpperWithRaw(a, other), expected < 0 ? -1 : (expected > 0 ? 1 : 0));
    }
    // Unpaired surrogates stay as they are, in the copy and in the stream.
    const QString broken = QStringLiteral("ab") + QChar(0xDC00) + QChar(0xD800) + QStringLiteral("cd");
    EXPECT_EQ(CompareUpperWithRaw(broken, UpperCaseText(broken)), 0);
    EXPECT_EQ(HashTextUpper(broken), HashTextRaw(UpperCaseText(broken)));
}

// The case tables are built from a shortcut (only letters that have a case
// can expand); every code unit of the basic plane is checked against Qt's own
// full upper-casing, alone and inside a word.
TEST(CaseTables, UpperCaseOfEveryCodeUnitAgreesWithQt)
{
    int checked = 0;
    for (uint c = 0; c < 0x10000; ++c) {
        if (QChar::isSurrogate(c))
            continue;
        const QString one{QChar(char16_t(c))};
        const QString word = QStringLiteral("a") + one + QStringLiteral("z");
        ASSERT_EQ(UpperCaseText(one), one.toUpper()) << "U+" << QString::number(c, 16).toStdString();
        ASSERT_EQ(UpperCaseText(word), word.toUpper()) << "U+" << QString::number(c, 16).toStdString();
        ASSERT_EQ(HashTextUpper(word), HashTextUpper(word.toUpper())) << "U+" << QString::number(c, 16).toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 60000);
}
