/*
 * Pins down the text, number, date, version, variant and file extension helpers, mostly through
 * tables of input and expected result. Many rows are edge cases that callers may depend on, such
 * as empty input, values out of range and near misses. Two things are shared by the whole process:
 * the default locale, which the fixture sets and resets around its tests, and the album name hook,
 * which its test clears again. Plain TEST cases run without the fixture and must not depend on a
 * particular number format.
 */
#include "common/Utf8Text.h"
#include "core/Errors.h"
#include "core/TextUtils.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>
#include <cmath>

namespace {

using mmktest::U;

// Number texts follow the default locale; the tests pin English.
class TextUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs after failed tests too, so a test that switches to German does not change number texts
    // in later ones.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

TEST(TextUtils, EscapingTable)
{
    // A single "&" would mark a shortcut letter in a menu, so it is doubled to show as itself.
    EXPECT_EQ(EscapeMenuCaption(QStringLiteral("Rock & Roll\\Live")), QStringLiteral("Rock && Roll/Live"));
    EXPECT_EQ(EscapeText(QStringLiteral("a\\b\r\nc")), QStringLiteral("a\\\\b\\r\\nc"));
    EXPECT_EQ(UnescapeText(QStringLiteral("a\\\\b\\r\\nc")), QStringLiteral("a\\b\r\nc"));
    // Round trip for texts with line breaks and backslashes…
    for (const QString& s : {QStringLiteral("line1\r\nline2"), QStringLiteral("C:\\Music\\"), QStringLiteral("\\\\x\n"), QString()})
        EXPECT_EQ(UnescapeText(EscapeText(s)), s) << s.toStdString();
    // …except where a backslash stands before "r" or "n" in the source.
    EXPECT_NE(UnescapeText(EscapeText(QStringLiteral("\\n"))), QStringLiteral("\\n"));
    // The C++ literal holds two backslashes, and that pair stands for one line break. With three,
    // the last two form the pair and the first stays.
    EXPECT_EQ(DecodeLineBreaks(QStringLiteral("a\\\\b")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(DecodeLineBreaks(QStringLiteral("a\\\\\\b")), QStringLiteral("a\\\r\nb"));  // pairs from the end
    // Runs of any length shrink to one space; a single pass turning two into one would leave three
    // of these five.
    EXPECT_EQ(RemoveDoubleSpaces(QStringLiteral("a     b  c")), QStringLiteral("a b c"));
    // The first separator cuts and the rest is trimmed. Without spaces around it, as in the next
    // check, the double colon belongs to the name.
    EXPECT_EQ(CutAtDoubleColon(QStringLiteral(" Album  :: Extra :: More")), QStringLiteral("Album"));
    EXPECT_EQ(CutAtDoubleColon(QStringLiteral("Album::X")), QStringLiteral("Album::X"));
    EXPECT_EQ(RemoveSuffixText(QStringLiteral("Best Of VOL"), QStringLiteral(" vol")), QStringLiteral("Best Of"));
    EXPECT_EQ(RemoveSuffixText(QStringLiteral("Best Of"), QStringLiteral(" vol")), QStringLiteral("Best Of"));
    // The limit includes the dots: five letters plus three make 8. A limit below three still gives
    // all three dots, so the result can be longer than asked.
    EXPECT_EQ(ShortenText(QStringLiteral("abcdefghij"), 8), QStringLiteral("abcde..."));
    EXPECT_EQ(ShortenText(QStringLiteral("abcdefgh"), 8), QStringLiteral("abcdefgh"));
    EXPECT_EQ(ShortenText(QStringLiteral("abcdefgh"), 2), QStringLiteral("..."));
    EXPECT_EQ(QuoteIfNeeded(QStringLiteral("say \"hi\"")), QStringLiteral("\"say \"\"hi\"\"\""));
    // Text already in quotes is left as it is, so quoting twice does no harm. A lone quote mark
    // does not count as quoted: it is doubled and wrapped, which makes four.
    EXPECT_EQ(QuoteIfNeeded(QStringLiteral("\"done\"")), QStringLiteral("\"done\""));
    EXPECT_EQ(QuoteIfNeeded(QString()), QString());
    EXPECT_EQ(QuoteIfNeeded(QStringLiteral("\"")), QStringLiteral("\"\"\"\""));
    EXPECT_EQ(UnquoteString(QStringLiteral("\"say \"\"hi\"\"\"")), QStringLiteral("say \"hi\""));
    EXPECT_EQ(UnquoteString(QStringLiteral("\"")), QStringLiteral("\""));
    EXPECT_EQ(FirstCharOrSpace(QString()), QChar(u' '));
    EXPECT_TRUE(StartsText(U("Müller Band"), U("MÜLLER")));
    EXPECT_FALSE(StartsText(QStringLiteral("Mu"), QStringLiteral("Mul")));
    EXPECT_TRUE(IsLowerCase(QStringLiteral("abc 1")));
    EXPECT_FALSE(IsUpperCase(QStringLiteral("Abc")));
    EXPECT_TRUE(IsWideChar(QChar(0x100)));
    // The border is 0xFF: "ä", "ö" and "ü" lie below it, the euro sign (U+20AC) above.
    EXPECT_FALSE(IsWideChar(QChar(0xFF)));
    EXPECT_TRUE(HasWideChars(U("abc€")));
    EXPECT_FALSE(HasWideChars(U("äöü")));
}

TEST(TextUtils, ListsAndUrls)
{
    // The prefix is 8-bit text in which DC is "Ü". "Müller" and "mürbe" match without regard to
    // case; "Mu" has another vowel, and "XMü" has the prefix in the wrong place.
    EXPECT_EQ(CountItemsWithPrefix("M\xDC", {U("Müller"), U("mürbe"), U("Mu"), QString(), U("XMü")}), 2);
    // The first match without regard to case wins, even though an exact one follows at index 2.
    EXPECT_EQ(IndexOfText("abc", {"x", "ABC", "abc"}), 1);
    EXPECT_EQ(IndexOfText("zz", {"x"}), -1);
    QList<int> list{5, 1, 5, 3, 1};
    SortUniqueList(list);
    EXPECT_EQ(list, QList<int>({1, 3, 5}));
    // Works on bytes, so E4 becomes %E4 rather than a UTF-8 pair. Note that "~" is encoded while
    // the other marks at the end stay.
    EXPECT_EQ(URLEncodeAnsi("a b/\xE4!$'()*-.@_~"), QByteArray("a%20b%2F%E4!$'()*-.@_%7E"));
}

// A name is a placeholder only if nothing but an optional number follows the known words. "Unknown
// Album 2" counts, while "Unknown Pleasures" and "Unknown 3b" may be real titles. Empty names and
// a bare "Unknown" count for album and artist alike, "Various" for artists only.
TEST(TextUtils, PlaceholderNames)
{
    struct Case { const char* name; bool album; bool artist; };
    const Case cases[] = {
        {"", true, true},
        {"   ", true, true},
        {"Unknown", true, true},
        {"unknown 3", true, true},
        {"Unknown Album", true, false},
        {"Unknown Album 2", true, false},
        {"Unbekanntes Album", true, false},
        {"New album 2", true, false},
        {"Neues Album", true, false},
        {"Various Artists", false, true},
        {"various artist", false, true},
        {"Various", false, true},
        {"Unknown Artist", false, true},
        {"New Artist", false, true},
        {"Unbekannter Interpret", false, true},
        {"Neuer Interpret 12", false, true},
        {"Unknown Mortal Orchestra", false, false},
        {"Various Cruelties", false, false},
        {"Newer Album Sessions", false, false},
        {"Unknown Pleasures", false, false},
        {"New Album Of The Year", false, false},
        {"Unknown 3b", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUnknownAlbum(U(c.name)), c.album) << c.name;
        EXPECT_EQ(IsUnknownArtist(U(c.name)), c.artist) << c.name;
    }
}

// The base name is what remains once a trailing volume, disc or part number is taken off. An empty
// result means there was none to take off, as for "Greatest Hits", or that the name is just a
// number, as for "1999"; it does not mean the name was empty.
TEST(TextUtils, AlbumBaseName)
{
    struct Case { const char* name; const char* expected; };
    const Case cases[] = {
        {"Greatest Hits Vol. 2", "Greatest Hits"},
        {"Greatest Hits vol 2", "Greatest Hits"},
        {"The Wall Disc 1", "The Wall"},
        {"Symphonies Part 3+4", "Symphonies"},
        {"Live 1 & 2", "Live"},
        {"Greatest Hits", ""},
        {"  Greatest Hits  ", ""},
        {"1999", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAlbumBaseName(U(c.name)), U(c.expected)) << c.name;
    // The hook's result is what gets stripped: it turns the name into "Greatest Hits Vol. 2", and
    // only then is the volume at the end.
    SetAlbumNameWithoutDiscHook([](const QString& s) { return s.section(QStringLiteral(" [CD"), 0, 0); });
    EXPECT_EQ(GetAlbumBaseName(QStringLiteral("Greatest Hits Vol. 2 [CD 1]")), QStringLiteral("Greatest Hits"));
    // The hook outlives the test, so it is removed before other tests ask for base names.
    SetAlbumNameWithoutDiscHook(nullptr);
}

TEST_F(TextUtilsTest, GainValues)
{
    struct Case { const char* text; double expected; };
    // -100 is the answer for text without a usable number. "nan" and "inf" need their own rows
    // because common number parsers accept them.
    const Case cases[] = {
        {"-3.50 dB", -3.5}, {"+1.2dB", 1.2}, {"  0.25 db  ", 0.25}, {"", -100}, {"loud", -100}, {"dB", -100},
        {"nan", -100}, {"inf dB", -100}, {"7", 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseGainValue(c.text), c.expected) << c.text;
    EXPECT_EQ(FormatGainValue(true, 0), QStringLiteral("+0.000"));
    // Negative zero must not show a minus sign.
    EXPECT_EQ(FormatGainValue(true, -0.0), QStringLiteral("+0.000"));
    EXPECT_EQ(FormatGainValue(true, -2.5), QStringLiteral("-2.500"));
    // No group separator, although the English locale would put one into 1,234.5.
    EXPECT_EQ(FormatGainValue(true, 1234.5), QStringLiteral("+1234.500"));
    EXPECT_EQ(FormatGainValue(false, 3), QString());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatGainValue(true, -2.5), QStringLiteral("-2,500"));
}

// Durations are fractions of a day, so 65 seconds are 65.0 / 86400. The hour part appears only
// from one hour on, and negative or NaN input reads as zero.
TEST_F(TextUtilsTest, DurationsAndDays)
{
    EXPECT_EQ(FormatDuration(0), QByteArray("00:00"));
    EXPECT_EQ(FormatDuration(65.0 / 86400), QByteArray("01:05"));
    // This fraction has no exact binary form; the text must still not drop to 59:58.
    EXPECT_EQ(FormatDuration(3599.0 / 86400), QByteArray("59:59"));
    EXPECT_EQ(FormatDuration(1.0 / 24), QByteArray("01:00:00"));
    EXPECT_EQ(FormatDuration(25.0 / 24), QByteArray("25:00:00"));   // hours run on past a day
    EXPECT_EQ(FormatDuration(-1), QByteArray("00:00"));
    EXPECT_EQ(FormatDuration(NAN), QByteArray("00:00"));
    // The day words are German whatever the locale, with "Tag" for one and "Tage" for more. Below
    // one day the day part is left out.
    EXPECT_EQ(FormatDurationWithDays(1.5), QByteArray("1 Tag, 12:00:00"));
    EXPECT_EQ(FormatDurationWithDays(3.0 / 24), QByteArray("03:00:00"));
    EXPECT_EQ(FormatDurationWithDays(3.25), QByteArray("3 Tage, 06:00:00"));
    // Well past a week a fixed text replaces the numbers, while 7.5 days are still written out.
    // FormatDaysAndTime has no such cut and spells out 12.5 days.
    EXPECT_EQ(FormatElapsedDays(8.25), QStringLiteral(" > 1 Woche?!"));
    EXPECT_EQ(FormatElapsedDays(7.5), QStringLiteral("7 Tage, 12:00:00"));
    EXPECT_EQ(FormatElapsedDays(1.25), QStringLiteral("1 Tag, 06:00:00"));
    EXPECT_EQ(FormatElapsedDays(0.5), QStringLiteral("12:00:00"));
    EXPECT_EQ(FormatDaysAndTime(12.5), QStringLiteral("12 Tage, 12:00:00"));
    EXPECT_EQ(FormatDaysAndTime(1e300), FormatDaysAndTime(1e9));    // absurd values do not overflow
}

// A day number counts whole days from 30 December 1899, and its fraction is the time of day.
TEST_F(TextUtilsTest, DatesAsDayNumbers)
{
    EXPECT_EQ(DayNumberToDateTime(0).date(), QDate(1899, 12, 30));
    EXPECT_EQ(DayNumberToDateTime(2.25), QDateTime(QDate(1900, 1, 1), QTime(6, 0)));
    // For negative values the fraction still counts forward from midnight: -1 gives 29 December
    // and .25 gives 06:00, not 18:00 on the 28th. The conversion back must keep the same rule.
    EXPECT_EQ(DayNumberToDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(DateTimeToDayNumber(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_DOUBLE_EQ(DateTimeToDayNumber(QDateTime(QDate(2024, 2, 29), QTime(12, 0))), 45351.5);
    // Cuts towards zero, where floor would give -4.
    EXPECT_DOUBLE_EQ(TruncToFloat(-3.7), -3);
    EXPECT_EQ(DayNumberToDateTime(EndOfDay(45351.25)), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
    EXPECT_DOUBLE_EQ(YearToDate(1900), 2);
    // Years of zero or below fall back to 1 January 1900, which is day 2. A year past 9999 gives 0
    // instead.
    EXPECT_DOUBLE_EQ(YearToDate(0), 2);
    EXPECT_DOUBLE_EQ(YearToDate(-5), 2);
    EXPECT_DOUBLE_EQ(YearToDate(2024), 45292);
    EXPECT_DOUBLE_EQ(YearToDate(10000), 0);
    EXPECT_EQ(YearOfDate(45351.5), 2024);
    EXPECT_EQ(YearOfDate(NAN), 0);
    // Values that no date can hold give year 0, not an error.
    EXPECT_EQ(YearOfDate(1e12), 0);
}

// The coarse flag keeps sizes in KB for longer: 50 MB shows as 50 * 1024 = 51,200 KB, while 200 MB
// moves on to MB. Small figures get one decimal and large ones none, as in "3.0 GB" and "500 MB".
TEST_F(TextUtilsTest, FileSizes)
{
    struct Case { bool coarse; qint64 bytes; const char* expected; };
    const Case cases[] = {
        {false, 1536, "1.5 KB"},
        {false, 1048576, "1.0 MB"},
        {true, 50LL * 1048576, "51,200 KB"},
        {true, 200LL * 1048576, "200 MB"},
        {false, 100, "1.0 KB"},            // below one kilobyte counts as one
        {false, 0, "0.0 KB"},
        {false, 500LL * 1048576, "500 MB"},
        {false, 3LL * 1073741824, "3.0 GB"},
        {true, 150LL * 1073741824, "150 GB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFileSize(c.coarse, c.bytes), QString::fromLatin1(c.expected)) << c.bytes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Both separators follow the default locale: a comma for decimals and a point for groups.
    EXPECT_EQ(FormatFileSize(false, 1536), QStringLiteral("1,5 KB"));
    EXPECT_EQ(FormatFileSize(true, 50LL * 1048576), QStringLiteral("51.200 KB"));
}

TEST(TextUtils, NumbersAndHex)
{
    EXPECT_EQ(IntToZeroPaddedStr(7, 3), QStringLiteral("007"));
    // Zeros go in front of the finished text, minus sign included. A number wider than the field
    // is never cut.
    EXPECT_EQ(IntToZeroPaddedStr(-5, 3), QStringLiteral("0-5"));
    EXPECT_EQ(IntToZeroPaddedStr(1234, 3), QStringLiteral("1234"));
    // Spaces are trimmed before the width is measured.
    EXPECT_EQ(ZeroPadStr(QStringLiteral(" 42 "), 4), QStringLiteral("0042"));
    EXPECT_EQ(HexDigitToInt('f'), 15);
    EXPECT_EQ(HexDigitToInt('A'), 10);
    try {
        HexDigitToInt('g');
        FAIL();
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid hexadecimal value"));
    }
    EXPECT_EQ(HexToInt("0x1F"), 31);
    EXPECT_EQ(HexToInt("ff"), 255);
    // No digits at all counts as 0, but a wrong digit throws.
    EXPECT_EQ(HexToInt(""), 0);
    EXPECT_EQ(HexToInt("0x"), 0);
    EXPECT_THROW(HexToInt("12z"), EMelomark);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // After the prefix, digits are taken in pairs: 0a and FF are written, and the single 1 left
    // over is dropped.
    HexToStream("0x0aFF1", buffer);
    EXPECT_EQ(buffer.data(), QByteArray("\x0a\xff", 2));
    EXPECT_EQ(BytesToHex(QByteArray("\x01\xab", 2), true), QByteArray("0x01ab"));
    EXPECT_EQ(BytesToHex(QByteArray(), false), QByteArray());
    const QUuid id(QStringLiteral("{00112233-4455-6677-8899-aabbccddeeff}"));
    // The first three fields come out with their bytes reversed, so 00112233 turns into 33221100;
    // the last eight bytes keep their order.
    EXPECT_EQ(GUIDToHex(id), QByteArray("33221100554477668899aabbccddeeff"));
    const QByteArray fresh = CreateGUIDHex();
    EXPECT_EQ(fresh.size(), 32);
    EXPECT_NE(fresh, CreateGUIDHex());
}

TEST(TextUtils, Versions)
{
    // Starting at -1 shows that all four numbers are written, even those the text lacks.
    int a = -1, b = -1, c = -1, d = -1;
    ParseVersion(QStringLiteral("1.2"), a, b, c, d);
    EXPECT_EQ(QList<int>({a, b, c, d}), QList<int>({1, 2, 0, 0}));
    // A part that is not a number reads as 0, and parts after the fourth are ignored.
    ParseVersion(QStringLiteral("3.x.5.6.7"), a, b, c, d);
    EXPECT_EQ(QList<int>({a, b, c, d}), QList<int>({3, 0, 5, 6}));
    struct Case { const char* a; const char* b; bool flag; int expected; };
    // Missing parts count as 0. With the flag set, a higher fourth number on the left gives 0
    // instead of 1, while a lower one still gives -1.
    const Case cases[] = {
        {"1.2.3.4", "1.2.3.5", false, -1},
        {"1.2.3.4", "1.2.3.5", true, -1},
        {"1.2.3.6", "1.2.3.5", true, 0},
        {"1.2.3.6", "1.2.3.5", false, 1},
        {"1.10", "1.9", false, 1},        // numbers, not texts
        {"1.1", "1.10", false, -1},
        {"1.01", "1.1", false, 0},
        {"2", "1.9.9.9", false, 1},
        {"1.2", "1.2.0.0", false, 0},
    };
    for (const Case& t : cases)
        EXPECT_EQ(CompareVersions(QLatin1String(t.a), QLatin1String(t.b), t.flag), t.expected) << t.a << " / " << t.b;
    // Unlike ParseVersion, comparing rejects a part that is not a number. Identical texts still
    // give 0, although neither could be compared by its numbers.
    EXPECT_THROW(CompareVersions(QStringLiteral("1.x"), QStringLiteral("1.2"), false), EMelomark);
    EXPECT_EQ(CompareVersions(QStringLiteral("1.x"), QStringLiteral("1.x"), false), 0);
}

TEST(TextUtils, FolderSortOrderAndChannelModes)
{
    // Each level takes three decimal digits: 12 * 1000000 + 345 * 1000 + 678. The largest valid
    // value, 999999999, fits into 32 bits.
    EXPECT_EQ(EncodeFolderSortOrder(12, 345, 678), 12345678);
    int l1, l2, l3;
    DecodeFolderSortOrder(12345678, l1, l2, l3);
    EXPECT_EQ(QList<int>({l1, l2, l3}), QList<int>({12, 345, 678}));
    DecodeFolderSortOrder(EncodeFolderSortOrder(999, 999, 999), l1, l2, l3);
    EXPECT_EQ(QList<int>({l1, l2, l3}), QList<int>({999, 999, 999}));
    EXPECT_EQ(EncodeFolderSortOrder(5000, 0, 0), qint32(quint32(5000000000ULL)));  // wraps, no undefined overflow
    const int ranks[] = {3, 4, 2, 1, 0, 0};
    const char* texts[] = {"stereo", "joint stereo", "dual channel", "mono", "---", "---"};
    for (int m = 0; m < 6; ++m) {
        // The last entry tests mode -1, which must rank and read like the unknown mode 4.
        const int mode = m == 5 ? -1 : m;
        EXPECT_EQ(ChannelModeRank(mode), ranks[m]);
        EXPECT_EQ(ChannelModeToText(mode), QLatin1String(texts[m]));
    }
}

TEST(TextUtils, Variants)
{
    // A variant holding nullptr is valid but null, unlike an empty QVariant. Both must count as
    // having no value, while 0 and an empty text do count as values.
    const QVariant null = QVariant::fromValue(nullptr);
    EXPECT_FALSE(VarHasValue(QVariant()));
    EXPECT_FALSE(VarHasValue(null));
    EXPECT_TRUE(VarHasValue(QVariant(0)));
    EXPECT_TRUE(VarHasValue(QVariant(QString())));
    EXPECT_EQ(VarToInt(QVariant()), 0);
    EXPECT_EQ(VarToInt(null), 0);
    EXPECT_EQ(VarToInt(QVariant(42)), 42);
    EXPECT_EQ(VarToInt(QVariant(QStringLiteral(" 17 "))), 17);
    // Text that is not a number quietly becomes 0 here, whereas VarToFloat throws.
    EXPECT_EQ(VarToInt(QVariant(QStringLiteral("x"))), 0);
    EXPECT_EQ(VarToInt(QVariant(QByteArray("-3"))), -3);
    EXPECT_TRUE(VarIntAsBoolean(QVariant(-1)));
    EXPECT_FALSE(VarIntAsBoolean(QVariant(QStringLiteral("no"))));
    EXPECT_DOUBLE_EQ(VarToFloat(QVariant(QStringLiteral("1.5"))), 1.5);
    EXPECT_DOUBLE_EQ(VarToFloat(QVariant(2.25)), 2.25);
    EXPECT_DOUBLE_EQ(VarToFloat(null), 0);
    try {
        // Only a point is accepted as the decimal sign, so "1,5" is an error and not 1.
        VarToFloat(QVariant(QStringLiteral("1,5")));
        FAIL();
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Invalid float value: 1,5"));
    }
    struct Case { QVariant v; bool expected; };
    // Text is compared with regard to case: "True" is true but "true" is not. 2^40 and 0.5 must be
    // tested in their own type, since cutting them to a 32-bit integer would give 0.
    const Case cases[] = {
        {QVariant(), false}, {null, false}, {QVariant(0), false}, {QVariant(-1), true}, {QVariant(qint64(1) << 40), true},
        {QVariant(QStringLiteral("True")), true}, {QVariant(QStringLiteral("true")), false}, {QVariant(QStringLiteral("Yes")), true},
        {QVariant(QStringLiteral("-1")), true}, {QVariant(QStringLiteral("0")), false}, {QVariant(QString()), false},
        {QVariant(QByteArray("1")), true}, {QVariant(true), true}, {QVariant(0.0), false}, {QVariant(0.5), true},
        {QVariant(QDate(2020, 1, 1)), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VarToBool(c.v), c.expected) << c.v.typeName() << " " << c.v.toString().toStdString();
    EXPECT_EQ(BoolToVariant(true), QVariant(1));
    EXPECT_EQ(BoolToVariant(false), QVariant(0));
    EXPECT_FALSE(VarHasValue(FloatToVariantOrNull(false, 1)));
    EXPECT_DOUBLE_EQ(FloatToVariantOrNull(true, 1.5).toDouble(), 1.5);
    // True is -1, all bits set, while BoolToVariant stores 1.
    EXPECT_EQ(BoolToPointer(true), -1);
    EXPECT_EQ(BoolToPointer(false), 0);
}

TEST(TextUtils, ProgramDataBlock)
{
    const QString text = QStringLiteral("before <MeloMK>data</MeloMK> after");
    EXPECT_TRUE(HasMeloMKBlock(text));
    EXPECT_EQ(ExtractMeloMKBlock(text), QStringLiteral("data"));
    // Only the tags and what lies between them go, so the spaces on both sides remain.
    EXPECT_EQ(RemoveMeloMKBlock(text), QStringLiteral("before  after"));
    // Without a closing tag the block runs to the end of the text. A closing tag alone is no
    // block, and the text stays unchanged.
    EXPECT_EQ(ExtractMeloMKBlock(QStringLiteral("x<MeloMK>open")), QStringLiteral("open"));
    EXPECT_EQ(RemoveMeloMKBlock(QStringLiteral("x<MeloMK>open")), QStringLiteral("x"));
    EXPECT_EQ(ExtractMeloMKBlock(QStringLiteral("none</MeloMK>")), QString());
    EXPECT_EQ(RemoveMeloMKBlock(QStringLiteral("none</MeloMK>")), QStringLiteral("none</MeloMK>"));
    EXPECT_FALSE(HasMeloMKBlock(QString()));
}

TEST(TextUtils, ExtensionFamilies)
{
    EXPECT_TRUE(IsAudioExtension(QStringLiteral(".flac")));
    EXPECT_TRUE(IsAudioExtension(QStringLiteral("aif")));
    // "mp4" belongs to both the audio and the video family, so the two checks do not exclude each
    // other.
    EXPECT_TRUE(IsAudioExtension(QStringLiteral("MP4")));
    EXPECT_TRUE(IsVideoExtension(QStringLiteral("mp4")));
    EXPECT_FALSE(IsVideoExtension(QStringLiteral("mp3")));
    EXPECT_FALSE(IsAudioExtension(QStringLiteral("..mp3")));   // only one dot is dropped
    EXPECT_FALSE(IsAudioExtension(QStringLiteral(" mp3")));    // nothing is trimmed
    EXPECT_TRUE(IsPlaylistExtension(QStringLiteral("m3u8")));
    EXPECT_TRUE(IsSCNExtension(QStringLiteral(".scn")));
    // This check trims spaces, unlike the audio one above.
    EXPECT_TRUE(IsExecutableExtension(QStringLiteral(" exe ")));
    EXPECT_FALSE(IsExecutableExtension(QStringLiteral("  ")));
    EXPECT_TRUE(IsAudioFile(QStringLiteral("/music/a.b/Track.Mp3")));
    // A dot in a folder name does not start an extension.
    EXPECT_FALSE(IsAudioFile(QStringLiteral("/music/a.mp3/track")));
    EXPECT_FALSE(IsAudioFile(QStringLiteral("mp3")));
    EXPECT_TRUE(IsPlaylistFile(QStringLiteral("list.PLS")));
    EXPECT_TRUE(IsSCNFile(QStringLiteral("x.scn")));
    EXPECT_TRUE(IsVideoFile(QStringLiteral("clip.mov")));
    // "aif" is recognised as audio but not listed, so the list cannot replace IsAudioExtension.
    // The loop below checks the other direction: every listed entry must be recognised.
    EXPECT_FALSE(GetAudioExtensionList().split(u',').contains(QStringLiteral("AIF")));
    EXPECT_EQ(GetAudioExtensionList().split(u',').size(), 22);
    for (const QString& e : GetAudioExtensionList().split(u','))
        EXPECT_TRUE(IsAudioExtension(e)) << e.toStdString();
    // The mask is built from the list, so "A,B" becomes "*.A;*.B".
    EXPECT_EQ(GetAudioFileMask(), QStringLiteral("*.") + GetAudioExtensionList().replace(QStringLiteral(","), QStringLiteral(";*.")));
}
