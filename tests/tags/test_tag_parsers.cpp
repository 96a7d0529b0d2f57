// Parsers, formatters and conversions of the tag interface and the per-format
// classes, as tables.
#include <gtest/gtest.h>

#include "tags/ID3Access.h"
#include "tags/ID3AccessTaglib.h"
#include "tags/TagSettings.h"
#include "tags/TaglibFormats.h"

namespace {

// An object of a format class with no file behind it: both handles are null. The number
// formatters, ParseGain and BuildArtistText tested through it work from its fields and arguments
// alone.
struct FreeFormat : TTaglibAPE {
    FreeFormat() : TTaglibAPE(TAGLIB_TYPE_APE, QString(), nullptr, nullptr) {}
};

// The tag settings are shared by all tests of the process. The copy is taken at construction and
// put back by the destructor, so a test that leaves early through an ASSERT restores them too.
// Declare it before the first SetTagSettings of a test, or it saves the changed settings.
struct SettingsGuard {
    TTagSettings saved = TagSettings();
    ~SettingsGuard() { SetTagSettings(saved); }
};

} // namespace

TEST(TagParsers, IntegerConversion)
{
    // Blanks may lead but not trail, and hex takes "$", "0x" or a bare "x". "$FFFFFFFF" sets all
    // 32 bits, which read as a signed int is -1, not an overflow failure.
    struct Case { const char* text; bool ok; int value; } cases[] = {
        {"12", true, 12}, {"  7", true, 7}, {"-3", true, -3}, {"+4", true, 4}, {"$1F", true, 31}, {"0x10", true, 16},
        {"x0A", true, 10}, {"12 ", false, 0}, {"", false, 0}, {"1.5", false, 0}, {"abc", false, 0}, {"$FFFFFFFF", true, -1},
    };
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(TagStrToInt(QString::fromUtf8(c.text), v), c.ok) << c.text;
        // What a failed conversion leaves in v is not part of the contract; the 0 in those rows is
        // a filler.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(TagParsers, ParseTrackNumber)
{
    // The text has to begin with the number: "Track 5" gives 0, while "5 of 12" gives both
    // numbers. A dot separates here as well, so "2.10" is track 2 of 10.
    struct Case { const char* text; int number; int count; } cases[] = {
        {"3/12", 3, 12}, {"07", 7, 0}, {"Track 5", 0, 0}, {"5 of 12", 5, 12}, {"", 0, 0}, {"4-9", 4, 9},
        {"2.10", 2, 10}, {"12/", 12, 0}, {"x", 0, 0},
    };
    TID3AccessTaglib acc(0, 1);
    for (const auto& c : cases) {
        // A value no row expects: "07" has no count and must still set TrackCount to 0, or the
        // count of the file read before would stay.
        acc.TrackCount = 99;
        EXPECT_EQ(acc.ParseTrackNumber(QString::fromUtf8(c.text)), c.number) << c.text;
        EXPECT_EQ(acc.TrackCount, c.count) << c.text;
    }
}

TEST(TagParsers, DiscNumberAndCountAndYear)
{
    EXPECT_EQ(TID3AccessBase::ParseDiscNumber(QStringLiteral("2/3")), 2);
    EXPECT_EQ(TID3AccessBase::ParseDiscNumber(QString()), 0);
    EXPECT_EQ(TID3AccessBase::ParseDiscNumber(QStringLiteral("x/3")), 0);
    // The flag decides what a text without a separator means. With it, "2" is the count itself;
    // without it, "2" is a disc number and the count falls back to 1. Empty, zero and unreadable
    // counts give 1 too.
    struct Case { const char* text; bool whole; int count; } cases[] = {
        {"2/3", false, 3}, {"2", false, 1}, {"2", true, 2}, {"0", true, 1}, {"", true, 1}, {"1/x", false, 1}, {"1 4", false, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TID3AccessBase::ParseDiscCount(QString::fromUtf8(c.text), c.whole), c.count) << c.text << c.whole;
    EXPECT_EQ(TID3AccessBase::GetYearFromDate(QStringLiteral("1999-05-01")), 1999);
    EXPECT_EQ(TID3AccessBase::GetYearFromDate(QString()), 0);
    // A year with a stray character is refused as a whole, not cut to the 19 before it.
    EXPECT_EQ(TID3AccessBase::GetYearFromDate(QStringLiteral("19x9")), 0);
    EXPECT_EQ(TID3AccessBase::StrToIntSafe(QStringLiteral("17")), 17);
    EXPECT_EQ(TID3AccessBase::StrToIntSafe(QStringLiteral("17a")), 0);
    EXPECT_DOUBLE_EQ(TID3AccessBase::ParseVersionHigh(QStringLiteral("2.0.3.0")), 2.0);
    // The low half is made of the third and fourth parts, "3.1" here, and is 0 when the text has
    // no such parts.
    EXPECT_DOUBLE_EQ(TID3AccessBase::ParseVersionLow(QStringLiteral("2.0.3.1")), 3.1);
    EXPECT_DOUBLE_EQ(TID3AccessBase::ParseVersionLow(QStringLiteral("2")), 0.0);
}

TEST(TagParsers, FormatTrackAndDiscNumbers)
{
    TID3AccessTaglib acc(0, 1);
    acc.IncludeTrackCount = true;
    acc.SupressZeroValues = true;
    EXPECT_EQ(acc.FormatTrackNumber(5, 12), "5/12");
    // With zero values suppressed, a missing number empties the whole text, even though the count
    // of 12 is known.
    EXPECT_EQ(acc.FormatTrackNumber(0, 12), "");
    acc.IncludeTrackCount = false;
    EXPECT_EQ(acc.FormatTrackNumber(5, 12), "5");
    acc.UserTrackFormat = "%track#%";
    acc.SetUserTrackFormat(true);
    EXPECT_EQ(acc.FormatTrackNumber(5, 12), "5");
    // The template alone decides what appears: the count is shown although IncludeTrackCount is
    // still off. Upper and lower case in placeholder names make no difference, as "%track#%" above
    // shows.
    acc.UserTrackFormat = "%TrackCount%-%Track%";
    EXPECT_EQ(acc.FormatTrackNumber(5, 12), "12-5");
    acc.IncludeDiscCount = true;
    // A count of 1 says nothing about a set and is left out; from 2 on it is written.
    EXPECT_EQ(acc.FormatDiscNumber(1, 1), "1");
    EXPECT_EQ(acc.FormatDiscNumber(1, 2), "1/2");
    EXPECT_EQ(acc.FormatDiscNumber(0, 2), "");
    acc.SupressZeroValues = false;
    EXPECT_EQ(acc.FormatDiscNumber(0, 2), "0/2");
}

TEST(TagParsers, FormatObjectNumbers)
{
    FreeFormat f;
    f.IncludeDiscCount = f.IncludeTrackCount = f.SupressZeroValues = true;
    EXPECT_EQ(f.FormatDiscNumber(1, 1), "1");
    EXPECT_EQ(f.FormatDiscNumber(1, 2), "1/2");
    // A count smaller than the number cannot be right, so only the number is written.
    EXPECT_EQ(f.FormatDiscNumber(3, 2), "3");
    EXPECT_EQ(f.FormatTrackNumber(5, 0), "5");
    EXPECT_EQ(f.FormatTrackNumber(0, 12), "");
    f.SupressZeroValues = false;
    EXPECT_EQ(f.FormatTrackNumber(0, 12), "0/12");
    f.UserTrackFormat = "%Track#% of %TrackCount%";
    f.SetUserTrackFormatOn(true);
    EXPECT_EQ(f.FormatTrackNumber(2, 9), "2 of 9");
}

TEST(TagParsers, ParseNumberPair)
{
    // This parser is stricter than ParseTrackNumber in places: "1.5" gives nothing, where the
    // other reads "2.10" as a pair. A blank before the slash loses the count ("2 / 9"), but blanks
    // around the whole text do no harm (" 4/8 "). 1234567890 still fits an int, while 99999999999
    // does not and gives 0. "0x10" gives 10, not 16 as TagStrToInt does.
    struct Case { const char* text; int number; int count; } cases[] = {
        {"", 0, 0}, {"/", 0, 0}, {"abc", 0, 0}, {"07", 7, 0}, {"3-4", 3, 4}, {"2 / 9", 2, 0}, {"3/12", 3, 12},
        {"3 of 12", 3, 12}, {"1.5", 0, 0}, {"12/", 12, 0}, {"4:7", 4, 7},
        // Plain digits read directly, and where that reading hands over.
        {"1234567890", 1234567890, 0}, {"99999999999", 0, 0}, {"5//6", 5, 0}, {"/5", 0, 0}, {" 4/8 ", 4, 8},
        {"3/0012", 3, 12}, {"0x10", 10, 0},
    };
    for (const auto& c : cases) {
        // Neither result can be -1, so an output the parser forgot to set shows up.
        int n = -1, k = -1;
        TTaglibBase::ParseNumberPair(QString::fromUtf8(c.text), n, k);
        EXPECT_EQ(n, c.number) << c.text;
        EXPECT_EQ(k, c.count) << c.text;
    }
}

TEST(TagParsers, SettersRoundRatingsAndCleanGenres)
{
    TID3AccessTaglib acc(0, 1);
    // Ratings are stored in steps of ten, and a half goes to the even ten: 25 falls to 20 and 45
    // to 40, while 35 rises to 40 and 55 to 60. Negative input is stored as 0.
    struct R { int in, stored; } ratings[] = {{25, 20}, {35, 40}, {-5, 0}, {100, 100}, {44, 40}, {45, 40}, {55, 60}};
    for (const auto& r : ratings) {
        acc.Rating = -1;
        acc.SetRating(r.in);
        EXPECT_EQ(acc.Rating, r.stored) << r.in;
    }
    acc.Rating = -1;
    acc.Modified = false;
    EXPECT_FALSE(acc.SetRating(0)) << "a stored -1 counts as 0";
    EXPECT_TRUE(acc.SetRating(10));

    // Bracketed numbers are stripped from the front one after the other, so "(1)[2]Both" loses
    // two. Six digits are too many for a genre number, and that text stays whole.
    struct G { const char* in; const char* out; } genres[] = {
        {"(17)Rock", "Rock"}, {"  Jazz ", "Jazz"}, {"[3]Pop", "Pop"}, {"(123456)Long", "(123456)Long"},
        {"(1)[2]Both", "Both"}, {"Plain", "Plain"},
    };
    for (const auto& g : genres) {
        acc.SetGenre(QString::fromUtf8(g.in));
        EXPECT_EQ(acc.Genre, QString::fromUtf8(g.out)) << g.in;
    }
    // Everything from the "::" on is dropped, then the rest is trimmed.
    acc.SetArtist(QStringLiteral(" Anna :: sort form"));
    EXPECT_EQ(acc.Artist, QStringLiteral("Anna"));
}

TEST(TagParsers, ModifiedOnlyWhenAValueChanges)
{
    TID3AccessTaglib acc(0, 1);
    acc.Modified = false;
    // A null title equals the empty one already there. Bitrate, duration and file size describe
    // the file rather than its tag, so setting them must not call for a write.
    acc.SetTitle(QString());
    acc.SetBitrate(320);
    acc.SetDuration(0.5);
    acc.SetFileSize(12);
    EXPECT_FALSE(acc.Modified);
    acc.SetTitle(QStringLiteral("x"));
    EXPECT_TRUE(acc.Modified);
    acc.Modified = false;
    acc.SetTitle(QStringLiteral("X"));
    EXPECT_TRUE(acc.Modified) << "texts compare case-sensitively";
}

TEST(TagParsers, ValidGainRange)
{
    // Both limits belong to the range.
    EXPECT_TRUE(TID3AccessBase::IsValidGain(-95.0f));
    EXPECT_TRUE(TID3AccessBase::IsValidGain(100.0f));
    EXPECT_FALSE(TID3AccessBase::IsValidGain(-95.5f));
    EXPECT_FALSE(TID3AccessBase::IsValidGain(100.1f));
    EXPECT_TRUE(TID3Access::IsValidGain(0.0f));
    FreeFormat f;
    EXPECT_FLOAT_EQ(f.ParseGain(QStringLiteral("-7.25 dB")), -7.25f);
    EXPECT_FLOAT_EQ(f.ParseGain(QStringLiteral("+3.20 dB")), 3.2f);
    // -100 stands for "no gain" and lies below the -95 that IsValidGain accepts, so it cannot be
    // mistaken for a real value; 0 could, being a valid gain.
    EXPECT_FLOAT_EQ(f.ParseGain(QStringLiteral("no number")), -100.0f);
    EXPECT_FLOAT_EQ(f.ParseGain(QString()), -100.0f);
}

TEST(TagParsers, SplitArtistsTable)
{
    SettingsGuard guard;
    TTagSettings s;
    SetTagSettings(s);
    // In the last two columns, entries are separated by commas and those with a blank are quoted.
    // The third row drops the repeated "anna berg" but keeps both separators, hence ";,;"; where
    // only the repetition was there, both columns stay empty. A text equal to the album artist is
    // not split, as "Anna // Carl" shows.
    struct Case { const char* artist; const char* album; const char* albumArtist; const char* main; const char* more; const char* attrs; } cases[] = {
        {"Anna Berg feat. Carl Dorn", "", "", "Anna Berg", "\"Carl Dorn\"", "\" feat.\""},
        {"XY/ZW", "", "", "XY/ZW", "", ""},
        {"Anna Berg; Carl Dorn; anna berg", "", "", "Anna Berg", "\"Carl Dorn\"", ";,;"},
        {"Anna Berg; Anna Berg", "", "", "Anna Berg", "", ""},
        {"Anna // Carl", "", "Anna // Carl", "Anna // Carl", "", ""},
        {"Anna Berg/Carl Dorn", "", "", "Anna Berg", "\"Carl Dorn\"", "/"},
        {"Anna Berg vs. Carl Dorn", "", "", "Anna Berg", "\"Carl Dorn\"", "\" vs.\""},
        {"Solo", "", "", "Solo", "", ""},
        // Letters whose upper case is longer ("ß" is "SS") before the separator.
        {"Die Straßenmusikanten/Anna Berg", "", "", "Die Straßenmusikanten", "\"Anna Berg\"", "/"},
        {"Groß/Klein", "", "", "Groß", "Klein", "/"},
        {"Heinz Großmaßer feat. Anna Berg", "", "", "Heinz Großmaßer", "\"Anna Berg\"", "\" feat.\""},
        {"Anna Berg FEAT. Straßenbahn", "", "", "Anna Berg", "Straßenbahn", "\" feat.\""},
        // A worded separator parts short names too; a bare one keeps them
        // whole, with every character of the text.
        {"A feat. Anna Berg", "", "", "A", "\"Anna Berg\"", "\" feat.\""},
        {"Bo vs Al", "", "", "Bo", "Al", "\" vs \""},
        {"Anna Berg featuring DJ", "", "", "Anna Berg", "DJ", "featuring"},
        {"XY / ZW", "", "", "XY / ZW", "", ""},
        {"AC/DC feat. Anna Berg", "", "", "AC/DC", "\"Anna Berg\"", "\" feat.\""},
    };
    for (const auto& c : cases) {
        QString attrs, more, main = QStringLiteral("unchanged");
        SplitArtists(QString::fromUtf8(c.artist), QString::fromUtf8(c.album), QString::fromUtf8(c.albumArtist), attrs, more, main);
        EXPECT_EQ(main, QString::fromUtf8(c.main)) << c.artist;
        EXPECT_EQ(more, QString::fromUtf8(c.more)) << c.artist;
        EXPECT_EQ(attrs, QString::fromUtf8(c.attrs)) << c.artist;
    }
    QString attrs, more, main = QStringLiteral("kept");
    SplitArtists(QString(), QString(), QString(), attrs, more, main);
    EXPECT_EQ(main, QStringLiteral("kept")) << "an empty artist leaves the main artist alone";

    s.UsePerformerSortOrder = true;
    SetTagSettings(s);
    SplitArtists(QStringLiteral("Anna Berg feat. Carl Dorn"), QString(), QString(), attrs, more, main);
    EXPECT_EQ(main, QStringLiteral("Anna Berg feat. Carl Dorn"));
    // Switched off again so that the unsplit result below comes from AllowAutoSplitArtist alone.
    s.UsePerformerSortOrder = false;
    s.AllowAutoSplitArtist = false;
    SetTagSettings(s);
    SplitArtists(QStringLiteral("Anna Berg; Carl Dorn"), QString(), QString(), attrs, more, main);
    EXPECT_EQ(main, QStringLiteral("Anna Berg; Carl Dorn"));
    EXPECT_TRUE(more.isEmpty());
}

TEST(TagParsers, BuildArtistText)
{
    SettingsGuard guard;
    SetTagSettings(TTagSettings());
    FreeFormat f;
    f.SetArtistSeparator(QStringLiteral("/"));
    // The separators are used in order, one before each further artist: the word "feat." gets
    // blanks around it, "&" does not. Without any, the separator set above joins all names.
    EXPECT_EQ(f.BuildArtistText(QStringLiteral("A"), QStringLiteral("B,C"), QStringLiteral("feat.,&"), QString()), QStringLiteral("A feat. B&C"));
    EXPECT_EQ(f.BuildArtistText(QStringLiteral("A"), QStringLiteral("B,C"), QString(), QString()), QStringLiteral("A/B/C"));
    // A further artist equal to the main one, whatever the case, is left out.
    EXPECT_EQ(f.BuildArtistText(QStringLiteral("Anna"), QStringLiteral("ANNA,\"Carl Dorn\""), QString(), QString()), QStringLiteral("Anna/Carl Dorn"));
    EXPECT_EQ(f.BuildArtistText(QStringLiteral("A"), QString(), QString(), QString()), QStringLiteral("A"));
    TTagSettings s;
    s.UsePerformerSortOrder = true;
    SetTagSettings(s);
    // In this mode the last argument is appended to the main artist as it stands, and the list of
    // further artists is not used.
    EXPECT_EQ(f.BuildArtistText(QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral(" feat. B")), QStringLiteral("A feat. B"));
    // Pieces keep their outer quotes, a comma inside quotes does not split, and a doubled quote
    // becomes a single one.
    const QStringList lines = SplitQuotedCommaText(QStringLiteral("a,\"b,c\",\"d\"\"e\""));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("\"b,c\""));
    EXPECT_EQ(lines[2], QStringLiteral("\"d\"e\""));
}

TEST(TagParsers, PopmRatingBytes)
{
    // Every rating written reads back as itself.
    for (int r = 0; r <= 100; r += 10)
        EXPECT_EQ(TTaglibID3V2::PopmByteToRating(TTaglibID3V2::RatingToPopmByte(r)), r) << r;
    struct W { int rating, byte; } writes[] = {{10, 13}, {20, 23}, {50, 118}, {60, 128}, {80, 196}, {100, 252}, {0, 0}, {-5, 0}};
    for (const auto& w : writes)
        EXPECT_EQ(TTaglibID3V2::RatingToPopmByte(w.rating), w.byte) << w.rating;
    // Reading does not rise steadily with the byte, so plain thresholds cannot replace it: 64
    // gives 40 but 80 gives 30, and 128 gives 60 between 120 and 140, which both give 50.
    struct Rd { int byte, rating; } reads[] = {{0, 0}, {1, 20}, {5, 0}, {9, 10}, {29, 30}, {35, 10}, {64, 40}, {80, 30},
                                               {100, 40}, {120, 50}, {128, 60}, {140, 50}, {150, 60}, {180, 70}, {196, 80},
                                               {230, 90}, {255, 100}};
    for (const auto& r : reads)
        EXPECT_EQ(TTaglibID3V2::PopmByteToRating(r.byte), r.rating) << r.byte;
}

TEST(TagParsers, AsfAndFlacRatings)
{
    // The second value is the finer one and wins where it is set: 50 with 60 gives 60. A first
    // value of 0 means unrated whatever the second says, and a second value of 0 leaves the first
    // to be converted, 25 to 40.
    EXPECT_EQ(AsfRatingFromValues(50, 50), 50);
    EXPECT_EQ(AsfRatingFromValues(50, 60), 60);
    EXPECT_EQ(AsfRatingFromValues(99, 90), 90);
    EXPECT_EQ(AsfRatingFromValues(0, 50), 0);
    EXPECT_EQ(AsfRatingFromValues(25, 0), 40);
    struct S { int rating, shared; } shared[] = {{0, 0}, {20, 1}, {40, 25}, {60, 50}, {80, 75}, {100, 99}, {-1, 99}};
    for (const auto& s : shared)
        EXPECT_EQ(AsfRatingToShared(s.rating), s.shared) << s.rating;
    // Steps of 20 only: the shared scale has one value for each of these six ratings, so the tens
    // between them cannot come back from it alone.
    for (int r = 0; r <= 100; r += 20)
        EXPECT_EQ(AsfRatingFromValues(AsfRatingToShared(r), 0), r) << r;

    // Small numbers are stars, 3.5 times 20 being 70, while 80 is taken as a rating already.
    // Writing uses stars, without a decimal for whole ones.
    EXPECT_EQ(FlacRatingFromText(QStringLiteral("3.5")), 70);
    EXPECT_EQ(FlacRatingFromText(QStringLiteral("80")), 80);
    EXPECT_EQ(FlacRatingFromText(QStringLiteral("x")), 0);
    EXPECT_EQ(FlacRatingText(90), QStringLiteral("4.5"));
    EXPECT_EQ(FlacRatingText(70), QStringLiteral("3.5"));
    EXPECT_EQ(FlacRatingText(80), QStringLiteral("4"));
    EXPECT_EQ(FlacRatingText(0), QStringLiteral("0"));
}

TEST(TagParsers, PictureTypeNames)
{
    EXPECT_EQ(GetPictureTypeName(3), QStringLiteral("Cover Vorderseite"));
    EXPECT_EQ(GetPictureTypeName(20), QStringLiteral("Studiologo"));
    // Numbers beyond either end of the table share one fallback name.
    EXPECT_EQ(GetPictureTypeName(21), QStringLiteral("Sonstiges"));
    EXPECT_EQ(GetPictureTypeName(-1), QStringLiteral("Sonstiges"));
}

TEST(TagParsers, FactoryRegistry)
{
    TTaglibFactory& f = TTaglibFactory::Instance();
    EXPECT_EQ(f.FindClass(14), nullptr);
    EXPECT_EQ(f.FindClass(-1), nullptr);
    for (int code = 0; code <= 13; ++code)
        EXPECT_NE(f.FindClass(code), nullptr) << code;
    // The factory is one instance for the whole process, so the WAV class has to be put back
    // below, or later tests would get the replacement for WAV files. The checks in between are
    // EXPECTs, which do not leave the test before that.
    const TTaglibClassFactory original = f.FindClass(TAGLIB_TYPE_WAV);
    // It captures nothing and therefore converts to a plain function pointer, which the registry
    // stores and the test can compare.
    auto other = [](int t, const QString& n, TaglibTagHandle th, TaglibFileHandle fh) -> TTaglibBase* {
        return new TTaglibAPE(t, n, th, fh);
    };
    f.RegisterClass(other, TAGLIB_TYPE_WAV);
    EXPECT_EQ(f.FindClass(TAGLIB_TYPE_WAV), TTaglibClassFactory(other));
    f.RegisterClass(original, TAGLIB_TYPE_WAV);
    EXPECT_EQ(f.FindClass(TAGLIB_TYPE_WAV), original);
}

TEST(TagParsers, NotAllowedCounts)
{
    // A count without its number is refused by an exception, not silently ignored, and this
    // happens even with null handles.
    TTaglibID3V2 id3(TAGLIB_TYPE_MPEG, QString(), nullptr, nullptr);
    EXPECT_THROW(id3.SetDiscCount(2), std::exception);
    EXPECT_THROW(id3.SetTrackCount(2), std::exception);
}
