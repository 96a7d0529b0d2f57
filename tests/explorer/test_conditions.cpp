// Tables of the condition builders, the track-list columns and the relative
// dates; every statement the builders make runs on a small library.
#include "ExplorerFixture.h"

#include "core/TextUtils.h"
#include "explorer/ListColumns.h"

#include <QDateTime>
#include <QLocale>

using namespace explorertest;

namespace {

// The frozen "now" is 31 May, a month's last day, so going back by months has to clamp to shorter
// months. Its 14:30 shows that relative dates drop the time of day, since the expected values are
// midnights.
double Fixed() { return DateTimeToDayNumber(QDateTime(QDate(2021, 5, 31), QTime(14, 30))); }
double Day(int y, int m, int d) { return DateTimeToDayNumber(QDateTime(QDate(y, m, d), QTime(0, 0))); }
// Day numbers are doubles, so they are compared as text with five decimals, which is a step of
// about 0.86 seconds. The same format builds the numbers of the expected SQL in the date tests.
QString N(double d) { return QString::number(d, 'f', 5); }

// Installs the frozen clock for one scope. The destructor passes nullptr, so the replacement does
// not outlast the test that made it, even when that test returns early.
struct Clock {
    Clock() { SetExplorerClock(&Fixed); }
    ~Clock() { SetExplorerClock(nullptr); }
};

TEST(Conditions, NumberTexts)
{
    struct Case {
        const char* text;
        const char* condition;
    };
    // An operator counts only as the first character: "<5" compares, while " <5" with its leading
    // blank becomes the list in (5). A half-open "1990-" falls back to the single value, a
    // trailing comma adds no empty list item, and a third part of a range is dropped. Text without
    // a usable number gives an empty condition, which means no filter.
    const Case cases[] = {
        {"1990-1999", " (ID3Year >= 1990 and ID3Year <= 1999) "},
        {"1990-", " (ID3Year in (1990)) "},
        {">2000", " (ID3Year > 2000) "},
        {"<5", " (ID3Year < 5) "},
        {" <5", " (ID3Year in (5)) "},
        {"1,3,", " (ID3Year in (1,3)) "},
        {"abc", ""},
        {"", ""},
        {"1990-1999-2005", " (ID3Year >= 1990 and ID3Year <= 1999) "},
        {"'; drop table title", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildNumberCondition(QString(), QStringLiteral("ID3Year"), QString::fromUtf8(c.text)), QString::fromUtf8(c.condition))
            << c.text;
    // The first argument is the table alias. With "album" the column is written album.trackcount,
    // and with an empty alias, as in the next check, the bare column name is used.
    EXPECT_EQ(BuildTrackCountCondition(QStringLiteral("album"), QStringLiteral("12")), QStringLiteral(" (album.trackcount in (12)) "));
    EXPECT_EQ(BuildPlayCountCondition(QString(), QStringLiteral(">3")), QStringLiteral(" (playcount > 3) "));
}

TEST(Conditions, RatingTexts)
{
    // Stars are stored in steps of 20, and a comma here is a decimal sign rather than a list
    // separator: "3,5" is 3.5 stars, and 3.5 * 20 = 70.
    EXPECT_EQ(BuildRatingCondition(QString(), QStringLiteral("3,5")), QStringLiteral(" (RATING in (70)) "));
    // Input above five stars is capped: 7 would be 140 but gives 100.
    EXPECT_EQ(BuildRatingCondition(QString(), QStringLiteral("7")), QStringLiteral(" (RATING in (100)) "));
    // The alias has to appear at both ends of a range. Two to four stars become 40 to 80.
    EXPECT_EQ(BuildRatingCondition(QStringLiteral("title"), QStringLiteral("2-4")), QStringLiteral(" (title.RATING >= 40 and title.RATING <= 80) "));
    EXPECT_EQ(BuildRatingCondition(QString(), QStringLiteral(">4.5")), QStringLiteral(" (RATING > 90) "));
    EXPECT_EQ(BuildRatingCondition(QString(), QStringLiteral("x")), QString());
}

TEST(Conditions, GenreFileAndTextTexts)
{
    // Without quotes the genre may stand anywhere in the field, so it is wrapped in percent signs.
    // With quotes, as in the next check, the pattern is the text alone and has to fit the whole
    // field.
    EXPECT_EQ(BuildGenreCondition(QString(), QStringLiteral("rock")), QStringLiteral(" (genre like '%rock%' ) "));
    EXPECT_EQ(BuildGenreCondition(QStringLiteral("title"), QStringLiteral("\"Pop\"")), QStringLiteral(" (title.genre like 'Pop') "));
    // A comma separates alternatives. Each one becomes its own bracketed like, joined by or, with
    // a further pair of brackets around them so that the group can be combined with other
    // conditions by and.
    EXPECT_EQ(BuildGenreCondition(QString(), QStringLiteral("rock, pop")),
              QStringLiteral(" ( (genre like '%rock%' )  or  (genre like '%pop%' ) ) "));
    // An underscore is a wildcard in like. It is escaped with an exclamation mark to match
    // literally, and the ESCAPE clause is written just when the pattern needs it, as the checks
    // above show.
    EXPECT_EQ(BuildGenreCondition(QString(), QStringLiteral("\"R_B\"")), QStringLiteral(" (genre like 'R!_B'  ESCAPE '!' ) "));
    // A lone tilde is a command and not a genre name: it selects titles through a subquery on
    // album ids. The doubled tilde in the next check also brings in the test for a non-empty
    // genre. Only fragments of these long statements are compared.
    EXPECT_TRUE(BuildGenreCondition(QString(), QStringLiteral("~")).startsWith(QStringLiteral(" (title.albumid in (select albumid")));
    EXPECT_TRUE(BuildGenreCondition(QString(), QStringLiteral("~~")).contains(QStringLiteral("genre <> ''")));
    // A list of nothing but blanks and commas must not turn into like '%%', which would match
    // every non-null genre. It gives no condition at all.
    EXPECT_EQ(BuildGenreCondition(QString(), QStringLiteral(" , ")), QString());
    // The apostrophe is doubled, since a single one would end the SQL string literal.
    EXPECT_EQ(BuildGenreCondition(QString(), QStringLiteral("it's")), QStringLiteral(" (genre like '%it''s%' ) "));
    EXPECT_EQ(BuildFileNameCondition(QString(), QStringLiteral("   ")), QString());
    // A file mask is passed on unchanged to the SQL function CompFilename instead of being
    // translated to like. It is tried on both name columns, and a hit in either one is enough.
    EXPECT_EQ(BuildFileNameCondition(QStringLiteral("title"), QStringLiteral("*.mp3")),
              QStringLiteral("( (CompFilename(title.filename, '*.mp3')<>0)  or (CompFilename(title.sourcefilename, '*.mp3')<>0) )"));
    // A star in the text becomes a percent sign, and the pattern is then used as typed, anchored
    // at both ends. Text without a wildcard, as in the next check, is wrapped and found anywhere.
    EXPECT_EQ(BuildTextCondition(QString(), QStringLiteral("lyrics"), QStringLiteral("l*ve")), QStringLiteral(" (lyrics like 'l%ve' ) "));
    EXPECT_EQ(BuildTextCondition(QString(), QStringLiteral("lyrics"), QStringLiteral("love")), QStringLiteral(" (lyrics like '%love%' ) "));
    // Empty text is a search of its own here: it finds rows whose field is empty or null. The
    // genre, file name and name builders return no condition for blank text, so callers cannot
    // treat them all alike.
    EXPECT_EQ(BuildTextCondition(QString(), QStringLiteral("lyrics"), QString()), QStringLiteral(" (lyrics = '' or lyrics is null  ) "));
    // The third flag by itself selects nothing, so no condition results when the first two are
    // false.
    EXPECT_EQ(BuildIncompleteCondition(QStringLiteral("album"), false, false, true), QString());
    EXPECT_TRUE(BuildIncompleteCondition(QStringLiteral("album"), true, true, false).contains(QStringLiteral("(album.complete = 0) OR album.AlbumID in (")));
}

TEST(Conditions, ExploreModeTexts)
{
    // Modes 0 and 9 both give an empty text, so a number without a rule of its own filters nothing
    // instead of failing. Modes 4, 5 and 1 test the deleted flag, the preview flag and both.
    EXPECT_EQ(BuildExploreModeTitleCondition(0, QStringLiteral("t")), QString());
    EXPECT_EQ(BuildExploreModeTitleCondition(4, QStringLiteral("t")), QStringLiteral("  (t.deleted = 0) "));
    EXPECT_EQ(BuildExploreModeTitleCondition(5, QStringLiteral("t")), QStringLiteral("  (t.preview = 0) "));
    EXPECT_EQ(BuildExploreModeTitleCondition(1, QStringLiteral("t")), QStringLiteral("  ((t.preview=1) and (t.deleted = 0)) "));
    EXPECT_EQ(BuildExploreModeTitleCondition(9, QStringLiteral("t")), QString());
    // With three aliases the mode is applied on all three levels, so a row passes only if none of
    // its three records is a preview.
    EXPECT_EQ(BuildExploreModeCondition(2, QStringLiteral("r"), QStringLiteral("a"), QStringLiteral("t")),
              QStringLiteral("  ((a.preview = 0) and (r.preview = 0) and (t.preview = 0)) "));
    // Modes 3 and 0 are compared with each other and not with a literal, so their common text may
    // change as long as they stay equal.
    EXPECT_EQ(BuildExploreModeCondition(3, QStringLiteral("r"), QStringLiteral("a"), QStringLiteral("t")),
              BuildExploreModeCondition(0, QStringLiteral("r"), QStringLiteral("a"), QStringLiteral("t")));
}

TEST(Conditions, NameTexts)
{
    // Fixes the arguments that stay the same, so that a check varies only the text, the switch for
    // further artists and the alias of the outer table.
    auto name = [](const QString& text, bool more = false, const QString& outer = QStringLiteral("title")) {
        return BuildNameCondition(text, false, QStringLiteral("artist"), outer, QStringLiteral("artistid"),
                                  QStringLiteral("ArtistNameCI"), QStringLiteral("artistnamekeyex"), false, 1, more);
    };
    // Wildcards in the text are translated, star to percent and question mark to underscore. The
    // pattern is then not wrapped again, so "*ab?c*" becomes '%ab_c%'.
    EXPECT_TRUE(name(QStringLiteral("*ab?c*")).contains(QStringLiteral("(ArtistNameCI like '%ab_c%' )")));
    // An opening quote without a closing one anchors the first word only: "ab" has to start the
    // name, while "cd" may follow anywhere.
    const QString twoWords = name(QStringLiteral("\"ab cd"));
    EXPECT_TRUE(twoWords.contains(QStringLiteral("like 'ab%' ")));
    EXPECT_TRUE(twoWords.contains(QStringLiteral("like '%cd%' ")));
    // Percent signs typed by the user already count as wildcards, so none are added around the
    // text.
    EXPECT_TRUE(name(QStringLiteral("%x%")).contains(QStringLiteral("like '%x%' ")));
    EXPECT_EQ(name(QString()), QString());
    EXPECT_EQ(name(QStringLiteral("   ")), QString());
    // Further artists are looked up only when the switch is on and the outer table is title. The
    // next check has the switch on with album and expects no such lookup.
    EXPECT_TRUE(name(QStringLiteral("abba"), true).contains(QStringLiteral("moreartists")));
    EXPECT_FALSE(name(QStringLiteral("abba"), true, QStringLiteral("album")).contains(QStringLiteral("moreartists")));
    EXPECT_TRUE(name(QStringLiteral("o'brien")).contains(QStringLiteral("'%o''brien%'")));
    // With the eighth argument true the name is compared by = and not by like, so no wildcards are
    // added. The apostrophe still has to be doubled.
    const QString exact = BuildNameCondition(QStringLiteral("A'B"), false, QStringLiteral("artist"), QStringLiteral("title"),
                                             QStringLiteral("artistid"), QStringLiteral("ArtistNameCI"), QString(), true, 1, false);
    EXPECT_TRUE(exact.contains(QStringLiteral("(ArtistNameCI = 'A''B' )")));
}

TEST(Conditions, RelativeDates)
{
    Clock clock;
    struct Case {
        const char* text;
        double day;
    };
    // Digits without a unit are read by their count: two are a year of this century, four a year,
    // six ddmmyy and eight ddmmyyyy. So "010320" is 1 March 2020, and "15" is 1 January 2015. The
    // dot in "1y.6m" keeps both parts: 18 months back from 31 May 2021 is November 2019, clamped
    // to the 30th. Empty text means today at midnight.
    const Case cases[] = {
        {"3m", Day(2021, 2, 28)},   // 31 May less three months: the end of February
        {"1m", Day(2021, 4, 30)},
        {"2w", Day(2021, 5, 17)},
        {"10d", Day(2021, 5, 21)},
        {"1y", Day(2020, 5, 31)},
        {"1y6m", Day(2020, 11, 30)},  // the "y" is dropped with the six months
        {"1y.6m", Day(2019, 11, 30)},
        {"15", Day(2015, 1, 1)},
        {"010320", Day(2020, 3, 1)},
        {"01032020", Day(2020, 3, 1)},
        {"2019", Day(2019, 1, 1)},
        {"", Day(2021, 5, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(N(ParseRelativeDate(QString::fromUtf8(c.text))), N(c.day)) << c.text;
    // Leap day less a year clamps too.
    EXPECT_EQ(N(ParseRelativeDate(QStringLiteral("29022020") )), N(Day(2020, 2, 29)));
}

TEST(Conditions, DateTexts)
{
    Clock clock;
    // The dates below are typed the German way, day first with dots. The default locale belongs to
    // the whole process, so the test ends by setting the C locale for those that run after it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const double feb = Day(2021, 2, 28);
    // A span without an operator means "newer than". The bound is the end of the computed day,
    // 0.99999 of a day after midnight or about 23:59:59, so 28 February itself is left out.
    EXPECT_EQ(BuildDateCondition(QString(), QStringLiteral("imported"), QStringLiteral("3m")),
              QStringLiteral(" (imported > ") + N(feb + 0.99999) + QStringLiteral(") "));
    // With "<" the bound is the start of the day, without the 0.99999, so 17 May is left out as
    // well.
    EXPECT_EQ(BuildDateCondition(QStringLiteral("title"), QStringLiteral("changed"), QStringLiteral("<2w")),
              QStringLiteral(" (title.changed < ") + N(Day(2021, 5, 17)) + QStringLiteral(") "));
    // A range includes both of its days: it runs from midnight of the first to the end of the
    // last. Without the 0.99999, anything dated during 31 January would be missed.
    EXPECT_EQ(BuildDateCondition(QString(), QStringLiteral("imported"), QStringLiteral("01.01.2020-31.01.2020")),
              QStringLiteral(" (imported >= ") + N(Day(2020, 1, 1)) + QStringLiteral(" and imported <= ") + N(Day(2020, 1, 31) + 0.99999)
                  + QStringLiteral(") "));
    // Ends given in the wrong order are swapped, so the range does not come out empty.
    EXPECT_EQ(BuildDateCondition(QString(), QStringLiteral("imported"), QStringLiteral("31.01.2020-01.01.2020")),
              BuildDateCondition(QString(), QStringLiteral("imported"), QStringLiteral("01.01.2020-31.01.2020")));
    // A column holds a time as well as a date, so one day cannot be tested with =. Each listed
    // date becomes a range from its midnight to its end, and the ranges are joined by OR.
    EXPECT_EQ(BuildDateCondition(QString(), QStringLiteral("lastplayed"), QStringLiteral("01.01.2020,02.01.2020")),
              QStringLiteral(" ( (lastplayed >= ") + N(Day(2020, 1, 1)) + QStringLiteral(" and lastplayed <= ")
                  + N(Day(2020, 1, 1) + 0.99999) + QStringLiteral(")  OR  (lastplayed >= ") + N(Day(2020, 1, 2))
                  + QStringLiteral(" and lastplayed <= ") + N(Day(2020, 1, 2) + 0.99999) + QStringLiteral(") ) "));
    // Empty text sets no filter here, although ParseRelativeDate reads an empty text as today. The
    // builder therefore has to catch this case before it parses.
    EXPECT_EQ(BuildDateCondition(QString(), QStringLiteral("imported"), QString()), QString());
    // Nothing of a hostile text reaches the statement but numbers.
    const QString hostile = BuildDateCondition(QString(), QStringLiteral("imported"), QStringLiteral("'); drop table title;"));
    EXPECT_FALSE(hostile.contains(QLatin1Char('\'')));
    EXPECT_FALSE(hostile.contains(QStringLiteral("drop")));
    QLocale::setDefault(QLocale::c());
}

TEST(Columns, TableAndDisplayTexts)
{
    EXPECT_EQ(GetColumnFieldName(1), QStringLiteral("artistname"));
    EXPECT_EQ(GetColumnSortExpression(1), QStringLiteral("ArtistNameCI"));
    EXPECT_EQ(GetColumnSortExpression(10), QStringLiteral("filename, sourcefilename"));
    // Ids without a column may be asked for: they get empty texts, right alignment and read-only,
    // so such a column cannot be edited by mistake.
    for (int id : {-1, 47, 100}) {
        EXPECT_EQ(GetColumnFieldName(id), QString());
        EXPECT_EQ(GetColumnCaption(id), QString());
        EXPECT_EQ(GetColumnAlignment(id), Qt::AlignRight);
        EXPECT_TRUE(IsColumnReadOnly(id));
    }
    for (int id : {5, 29, 30, 31})
        EXPECT_EQ(GetColumnFieldName(id), QString()) << id;
    EXPECT_TRUE(IsColumnReadOnly(10));
    // Whether column 10, the file name, can be edited depends on this global switch and not on the
    // column table alone. It is set back to false at once, because it would otherwise stay on for
    // later tests.
    SetFileSystemViewExists(true);
    EXPECT_FALSE(IsColumnReadOnly(10));
    SetFileSystemViewExists(false);
    EXPECT_FALSE(IsColumnReadOnly(3));
    EXPECT_TRUE(IsColumnReadOnly(4));

    // The values are edge cases of the display: a gain of zero, a gain of -100 that shows as no
    // text, negative frequencies with meanings of their own, and zeros that some columns show and
    // others leave blank.
    TMP3Item t;
    t.HasReplayGain = true;
    t.TrackGain = 0;
    t.AlbumGain = -100;
    t.Frequency = -1;
    t.Year = 0;
    t.TrackNumber = 0;
    t.LastPlayed = 1.0;
    // A gain of zero still carries a plus sign. Just the sign and the length are checked, not the
    // digits or the decimal separator.
    EXPECT_TRUE(GetColumnDisplayText(&t, 25).startsWith(QLatin1Char('+')));
    EXPECT_EQ(GetColumnDisplayText(&t, 25).size(), 6);
    EXPECT_EQ(GetColumnDisplayText(&t, 26), QString());
    EXPECT_EQ(GetColumnDisplayText(&t, 34), QStringLiteral("defekt"));
    t.Frequency = -2;
    EXPECT_EQ(GetColumnDisplayText(&t, 34), QString());
    t.Frequency = 0;
    EXPECT_EQ(GetColumnDisplayText(&t, 34), QStringLiteral("0"));
    // Zero is treated per column: a year of 0 is blank, while a track number of 0 is shown as "0".
    EXPECT_EQ(GetColumnDisplayText(&t, 15), QString());
    EXPECT_EQ(GetColumnDisplayText(&t, 3), QStringLiteral("0"));
    EXPECT_EQ(GetColumnDisplayText(&t, 31), QString());
    EXPECT_EQ(GetColumnDisplayText(nullptr, 0), QString());
    SetColumnValue(&t, 15, QStringLiteral("abc"));
    EXPECT_EQ(t.Year, 0);
    // A value other than zero is set first, so that keeping the old gain can be told from writing
    // 0 for text that is no number. -3.5 is exact in a float, so EXPECT_EQ may be used.
    t.TrackGain = -3.5f;
    SetColumnValue(&t, 25, QStringLiteral("abc"));
    EXPECT_EQ(t.TrackGain, -3.5f);
    SetColumnValue(&t, 39, QStringLiteral("x"));
    EXPECT_EQ(t.BPM, 0);
    EXPECT_EQ(GetColumnValue(&t, 5).toString(), QString());
}

TEST(Conditions, ExportTypesAndColours)
{
    // Case and the leading dot do not matter, and both Excel endings share one type. An ending
    // like .txt gives 0.
    EXPECT_EQ(GetExportFileType(QStringLiteral(".XLSX")), 4);
    EXPECT_EQ(GetExportFileType(QStringLiteral("xls")), 4);
    EXPECT_EQ(GetExportFileType(QStringLiteral(".htm")), 1);
    EXPECT_EQ(GetExportFileType(QStringLiteral("CSV")), 2);
    EXPECT_EQ(GetExportFileType(QStringLiteral(".xml")), 3);
    EXPECT_EQ(GetExportFileType(QStringLiteral(".txt")), 0);
    EXPECT_EQ(TMP3Explorer::LightenColor(0x000000), 0xCCCCCCu);
    EXPECT_EQ(TMP3Explorer::LightenColor(0xFFFFFF), 0xFFFFFFu);
    // Each channel moves four fifths of the way to 255: 0xC8 is 200, and 200 + 0.8 * 55 = 244,
    // which is 0xF4. A channel at 0 gives 204, or 0xCC, and one at 255 stays.
    EXPECT_EQ(TMP3Explorer::LightenColor(0x0000C8), 0xCCCCF4u);
}

// Adds nothing to the fixture; it gives the tests that need settings and a database a suite name
// of their own.
struct StatementTest : ExplorerTest {};

TEST_F(StatementTest, ReplayFilter)
{
    settings->UseGenreFilter = false;
    settings->UseRatingFilter = false;
    EXPECT_TRUE(MatchesReplayFilter(QStringLiteral("Rock"), 0));
    settings->UseRatingFilter = true;
    // The limits are in stars while the rating passed in is in steps of 20. So 40 is two stars and
    // fails, and 60 is three and passes, which shows that the lower limit is included.
    settings->MinRating = 3;
    settings->MaxRating = 5;
    EXPECT_FALSE(MatchesReplayFilter(QStringLiteral("Rock"), 40));
    EXPECT_TRUE(MatchesReplayFilter(QStringLiteral("Rock"), 60));
    EXPECT_TRUE(MatchesReplayFilter(QStringLiteral("Rock"), 500)); // above 5 stars counts as 5
    settings->UseRatingFilter = false;
    settings->UseGenreFilter = true;
    // Semicolons separate the masks, and case is ignored. A mask has to fit the whole genre, so
    // "Jazz" does not accept "Acid Jazz", while "Rock*" accepts what begins with Rock.
    settings->SetGenreFilter(QStringLiteral("Rock*;Jazz"));
    EXPECT_TRUE(MatchesReplayFilter(QStringLiteral("Rock'n'Roll"), 0));
    EXPECT_TRUE(MatchesReplayFilter(QStringLiteral("jazz"), 0));
    EXPECT_FALSE(MatchesReplayFilter(QStringLiteral("Acid Jazz"), 0));
    // An empty list of masks lets every genre pass, even with the filter switched on.
    settings->SetGenreFilter(QString());
    EXPECT_TRUE(MatchesReplayFilter(QStringLiteral("Pop"), 0));
    settings->UseGenreFilter = false;
}

TEST_F(StatementTest, EveryBuiltStatementRuns)
{
    SmallLibrary();
    // The tag named by the filters below.
    Exec(QStringLiteral("insert into tags (TagID, TagName, TagKey) values (5, 'Party', 'PARTY')"));
    Make();
    // The list statement with every filter, each mode, sorted by every column.
    settings->ShowEntireAlbumOnSearch = true;
    for (int mode = 0; mode <= 5; ++mode) {
        TListViewQueryParam p;
        // Fills nearly every filter at once, so that an error in any one fragment breaks the whole
        // statement. The mode also toggles two arguments, the one that is 1 or 2 and the last
        // flag, so both of their values are run.
        InitListViewQueryParam(mode, QStringLiteral("1,2"), QString(), true, true, QStringLiteral("Party"), QStringLiteral("1990-1999"),
                               QStringLiteral(">100"), QStringLiteral("l*ve"), QStringLiteral("great"), QStringLiteral("best"),
                               QStringLiteral("3,5"), QStringLiteral("~~"), QStringLiteral("x"), QStringLiteral("*.mp3"),
                               QStringLiteral("10"), QStringLiteral("3m"), QStringLiteral("<5"), QStringLiteral("1y"),
                               QStringLiteral("2w"), QStringLiteral("01.01.2020"), false, false, true, true, true, true, true,
                               1 + mode % 2, true, true, true, mode % 2 == 0, p);
        const QString sql = BuildListFilterSQL(p);
        // Success means that the database accepts the statement. The rows are not looked at.
        EXPECT_NO_THROW(Column(sql)) << mode << sql.toStdString();
        // The second form of the statement: the albums no longer come as a list of ids but through
        // the folder list.
        p.AlbumIDs.clear();
        p.FolderIDList = QStringLiteral(" (1,5)");
        EXPECT_NO_THROW(Column(BuildListFilterSQL(p))) << mode;
    }
    settings->ShowEntireAlbumOnSearch = false;
    explorer->SetQuickSearchText(QStringLiteral("abba"));
    explorer->SetSearchArtist(QStringLiteral("ab"));
    explorer->SetSearchAlbumArtist(QStringLiteral("x"));
    explorer->SetSearchArtistComment(QStringLiteral("c"));
    explorer->SetSearchAlbumComment(QStringLiteral("c"));
    explorer->SetSearchResultFilter(QStringLiteral("ABBA\nArrival\n"));
    explorer->SetFlexFilterSQL(QStringLiteral("#alias#.bpm > 0"));
    explorer->SetPhonetic(true);
    // Starts at -1, which stands for no sort column. In C++ -1 % 2 is -1 and not 0, so this pass
    // sorts descending like the odd columns.
    for (int column = -1; column < ListColumnCount; ++column) {
        list.SortColumn = column;
        list.SortDirection = column % 2 ? Qt::DescendingOrder : Qt::AscendingOrder;
        Focus(tree.GetFirst());
        EXPECT_NO_THROW(Column(explorer->GetListSQL())) << column;
    }
    EXPECT_FALSE(explorer->GetListSQL().contains(QStringLiteral(" Limit ")));
    list.SortColumn = 10;
    list.SortDirection = Qt::DescendingOrder;
    // The file name shown: the source file's when there is one.
    EXPECT_TRUE(explorer->GetListSQL().contains(
        QStringLiteral("order by  cast(coalesce((case when coalesce(title.sourcefilename, '') = '' then title.filename "
                       "else title.sourcefilename end), '') as text) collate unicode_ci desc, ")));
    list.SortColumn = 3;
    const QString byNumber = explorer->GetListSQL();
    // Numbers are sorted as integers, since as text 10 would come before 2. The next check makes
    // sure that the sort column is not repeated among the tie-breakers that follow it.
    EXPECT_TRUE(byNumber.contains(QStringLiteral("order by  cast(coalesce(title.tracknumber, 0) as integer) desc, ")));
    EXPECT_EQ(byNumber.count(QStringLiteral("coalesce(title.tracknumber, 0)")), 1);
    // The tree with every switch, in each mode.
    explorer->ResetAllFilters(true);
    list.SortColumn = -1;
    // Only a list that is filled unfiltered is limited; the statement alone never is.
    EXPECT_FALSE(explorer->GetListSQL().contains(QStringLiteral(" Limit ")));
    // The node is focused again after the reset, and it is ListSQL, the text of the list as
    // filled, that carries the limit.
    Focus(tree.GetFirst());
    EXPECT_TRUE(explorer->ListSQL().endsWith(QStringLiteral(" Limit 5000")));
    for (int mode = 0; mode <= 5; ++mode) {
        explorer->SetExploreMode(mode);
        explorer->SetShowYearColumn(true);
        explorer->SetShowNoPictures(true);
        explorer->SetShowIncompleteAlbums(true);
        explorer->SetShowSuspiciousBitrate(true);
        explorer->SetShowWithoutReplayGain(true);
        explorer->SetShowWithoutMP3Gain(true);
        explorer->SetShowTitlesWithErrors(true);
        explorer->SetShowTodoArtist(true);
        explorer->SetDuplicateFilter(1 + mode % 2);
        explorer->SetSearchGenre(QStringLiteral("~"));
        explorer->SetSearchTags(QStringLiteral("Party"));
        EXPECT_NO_THROW(explorer->RefreshTree()) << mode;
        // Comes after RefreshTree, so that the filters are in force when the tree's statements run
        // and each mode starts without those of the last.
        explorer->ResetAllFilters(true);
    }
    // Statements of the node ids and file names with a filter.
    explorer->SetSearchYear(QStringLiteral("1976"));
    explorer->RefreshTree();
    QList<int> ids;
    // Visits each node in turn, so that the id statement is run for every kind of node the
    // filtered tree holds.
    for (TExplorerNode* n = tree.GetFirst(); n; n = tree.GetNext(n))
        EXPECT_NO_THROW(explorer->GetNodeTrackIDs(n, idTrack, ids));
    QList<QPair<QString, int>> files;
    Focus(tree.GetFirst());
    EXPECT_NO_THROW(explorer->GetNodeFileNames(files, &tree));
    EXPECT_EQ(files.size(), 2);
}

} // namespace
