// Filling missing genres and years album by album: defaults, the album's
// most frequent values, recorded online answers; preview rows only.
#include "BatchRows.h"
#include "editing/UpdateGenreYear.h"
#include "player/LastFM.h"
#include "core/TextUtils.h"

#include <QLocale>

using namespace batchtest;

namespace {

// Runs the genre and year filler on a few database rows and compares the rows and counters it
// leaves behind. A test inserts titles with T(), gets an engine from Engine(), sets its options
// and Ids, calls Execute() or LoadDefaults(), and reads a title back through Row() as
// "year|genre". The lookup class replays the answers a test puts into its fields, so these must be
// set before Execute(). The engine owns that lookup, and the raw pointer a test holds is valid
// only as long as the engine lives.
class TRecordedLookup : public TGenreYearLookup {
public:
    int Calls = 0;
    double MBDate = 0;
    double LastFmDate = 0;
    QStringList Tags;
    bool Fail = false;
    // Counts the call before it can throw, so failed requests show up in Calls too. With neither a
    // date nor a tag set the answer is null, not an empty album.
    std::unique_ptr<TAlbumInfo> AlbumInfo(const QString&, const QString&) override
    {
        ++Calls;
        if (Fail)
            throw EMelomark(QStringLiteral("garbage answer"));
        if (LastFmDate == 0 && Tags.isEmpty())
            return nullptr;
        auto info = std::make_unique<TAlbumInfo>();
        info->ReleaseDate = LastFmDate;
        // The tags all get the same second value, so their order in the list is what tells them
        // apart.
        for (const QString& t : Tags)
            info->Tags.append({t, 1});
        return info;
    }
    // Returns a date, not a year number, and 0 when nothing was set. It leaves Calls alone, so
    // Calls == 0 speaks for AlbumInfo() alone.
    double DetermineYear(const QString&, const QString&) override
    {
        if (Fail)
            throw EMelomark(QStringLiteral("garbage answer"));
        return MBDate;
    }
};

struct GenreYear : BatchRows {
    void SetUp() override
    {
        BatchRows::SetUp();
        Artist(1, QStringLiteral("Anna"));
        Album(10, 1, QStringLiteral("Erstes"));
        Album(11, 1, QStringLiteral("Zweites"));
    }
    // An empty year is stored as null. Any other year goes into the statement unquoted and so has
    // to be a number.
    int T(int album, const QString& name, const QString& year, const QString& genre)
    {
        const int id = Title(1, album, name, nextTrack + 1);
        // One arg() call with three strings replaces all the markers at once, so a percent sign
        // with a digit inside a genre is not taken for a marker.
        Exec(QStringLiteral("update title set ID3Year = %1, genre = %2 where trackid = %3")
                 .arg(year.isEmpty() ? QStringLiteral("null") : year, Q(genre), QString::number(id)));
        return id;
    }
    // After a fill one trackid can have a live row and a deleted old copy, hence the filter. Null
    // and empty text read the same: a title with neither value gives "|".
    static QString Row(int id)
    {
        return Scalar(QStringLiteral("select coalesce(ID3Year, '') || '|' || coalesce(genre, '') from title where trackid = %1 and main = 1 "
                                     "and deleted = 0").arg(id));
    }
    // The raw pointer is handed out before the move, since l is empty afterwards.
    std::unique_ptr<TUpdateGenreYear> Engine(TRecordedLookup** lookup = nullptr)
    {
        auto e = std::make_unique<TUpdateGenreYear>();
        auto l = std::make_unique<TRecordedLookup>();
        if (lookup)
            *lookup = l.get();
        e->Lookup = std::move(l);
        return e;
    }
};

TEST_F(GenreYear, MostFrequentYearFillsTheGapWithoutLookup)
{
    const int a = T(10, QStringLiteral("a"), QStringLiteral("1999"), QStringLiteral("Pop"));
    T(10, QStringLiteral("b"), QStringLiteral("1999"), QStringLiteral("Pop"));
    const int c = T(10, QStringLiteral("c"), QString(), QStringLiteral("Pop"));
    TRecordedLookup* l = nullptr;
    auto e = Engine(&l);
    e->Ids = {QStringLiteral("10")};
    e->Execute();
    EXPECT_EQ(e->YearCount, 1);
    EXPECT_EQ(e->GenreCount, 0);
    EXPECT_EQ(l->Calls, 0);
    EXPECT_EQ(Row(c), QStringLiteral("1999|Pop"));
    EXPECT_EQ(Row(a), QStringLiteral("1999|Pop"));
    // The committed row became a preview with its old copy kept as deleted.
    EXPECT_EQ(Scalar(QStringLiteral("select preview || '|' || sourcefilename from title where trackid = %1 and deleted = 0").arg(c)),
              QStringLiteral("1|/music/10/3.mp3"));
    // The old copy must still have its null year: the fill writes a new row and does not change
    // the old values.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where trackid = %1 and deleted = 1 and ID3Year is null").arg(c)),
              QStringLiteral("1"));
}

TEST_F(GenreYear, TableOfFillRules)
{
    struct Case {
        const char* name;
        bool force;
        int defaultYear;
        const char* defaultGenre;
        const char* rowYear;
        const char* rowGenre;
        double mbDate;
        const char* expected;
        int years, genres;
    };
    const Case cases[] = {
        // Without ForceAll only missing values are written.
        {"only genre", false, 0, "", "1985", "", 0, "1985|Rock", 0, 1},
        // ForceAll compares letter case.
        {"force rewrites case", true, 0, "Rock", "1990", "rock", 0, "1990|Rock", 0, 1},
        // A default year below 1000 asks online; nothing found keeps the year.
        {"default 500 nothing online", false, 500, "", "", "Jazz", 0, "|Jazz", 0, 0},
        // MusicBrainz answers with a date in 1977.
        {"online year", false, 500, "", "", "Jazz", YearToDate(1977) + 40, "1977|Jazz", 1, 0},
        // A year of exactly 1000 makes the album eligible but is never written.
        {"year 1000", false, 1000, "", "", "Jazz", 0, "|Jazz", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("delete from title"));
        nextTrack = 0;
        // The album's most frequent values: 1990 and Rock.
        T(11, QStringLiteral("x1"), QStringLiteral("1990"), QStringLiteral("Rock"));
        T(11, QStringLiteral("x2"), QStringLiteral("1990"), QStringLiteral("Rock"));
        const int id = T(10, QStringLiteral("t"), QLatin1String(c.rowYear), QLatin1String(c.rowGenre));
        // These two cases need the majority of album 11, so their title moves there: years 1990,
        // 1990, 1985 still give 1990. The others stay alone in album 10, which has no year to
        // offer, so the online answer decides.
        if (QLatin1String(c.name) == QLatin1String("only genre") || QLatin1String(c.name) == QLatin1String("force rewrites case"))
            Exec(QStringLiteral("update title set albumid = 11 where trackid = %1").arg(id));
        TRecordedLookup* l = nullptr;
        auto e = Engine(&l);
        l->MBDate = c.mbDate;
        e->ForceAll = c.force;
        e->DefaultYear = c.defaultYear;
        e->DefaultGenre = QLatin1String(c.defaultGenre);
        // Both albums are processed in each case, yet x1 and x2 must not add to the counters: they
        // are complete, and under ForceAll they already equal the result.
        e->Ids = {QStringLiteral("10"), QStringLiteral("11")};
        e->Execute();
        EXPECT_EQ(Row(id), QLatin1String(c.expected));
        EXPECT_EQ(e->YearCount, c.years);
        EXPECT_EQ(e->GenreCount, c.genres);
    }
}

TEST_F(GenreYear, LastFmTagGivesGenreAndGarbageChangesNothing)
{
    const int id = T(10, QStringLiteral("a"), QStringLiteral("2001"), QString());
    TRecordedLookup* l = nullptr;
    auto e = Engine(&l);
    l->Tags = {QStringLiteral("Krautrock"), QStringLiteral("Rock")};
    e->Ids = {QStringLiteral("10")};
    e->Execute();
    EXPECT_EQ(Row(id), QStringLiteral("2001|Krautrock"));
    EXPECT_EQ(e->GenreCount, 1);

    // This title lacks both values, so neither one can hide a failing lookup. Execute() has to
    // absorb the exception and leave the row as it was.
    const int other = T(11, QStringLiteral("b"), QString(), QString());
    auto bad = Engine(&l);
    l->Fail = true;
    bad->Ids = {QStringLiteral("11")};
    EXPECT_NO_THROW(bad->Execute());
    EXPECT_EQ(Row(other), QStringLiteral("|"));
    EXPECT_EQ(bad->YearCount + bad->GenreCount, 0);
}

TEST_F(GenreYear, ByTrackAndEmptyIdsAndNothingChosen)
{
    const int a = T(10, QStringLiteral("a"), QStringLiteral("1999"), QStringLiteral("Pop"));
    const int b = T(10, QStringLiteral("b"), QString(), QString());
    const int c = T(10, QStringLiteral("c"), QString(), QString());
    auto e = Engine();
    e->ByTrack = true;
    // With ByTrack the ids are track ids. The values still come from the album, here from title a,
    // while title c of the same album stays empty.
    e->Ids = {QString::number(b)};
    e->Execute();
    EXPECT_EQ(Row(b), QStringLiteral("1999|Pop"));
    EXPECT_EQ(Row(c), QStringLiteral("|"));
    EXPECT_EQ(Row(a), QStringLiteral("1999|Pop"));

    auto none = Engine();
    // Title c still has gaps and Ids is empty, so without these switches this run would fill it,
    // as the last run below does.
    none->FillYear = none->FillGenre = false;
    none->Execute();
    EXPECT_EQ(Row(c), QStringLiteral("|"));
    EXPECT_EQ(TUpdateGenreYear::StatusText(false, 0, 0), QStringLiteral("Vorgang wurde erfolgreich beendet. Es wurden Keine Tags angepasst."));

    // No ids: every album with something to fill.
    auto all = Engine();
    all->Execute();
    EXPECT_EQ(Row(c), QStringLiteral("1999|Pop"));
}

TEST_F(GenreYear, DefaultsAndStatusTexts)
{
    T(10, QStringLiteral("a"), QStringLiteral("1999"), QStringLiteral("Pop"));
    T(10, QStringLiteral("b"), QStringLiteral("1999"), QStringLiteral("Rock"));
    T(10, QStringLiteral("c"), QStringLiteral("2000"), QStringLiteral("Rock"));
    auto e = Engine();
    e->Ids = {QStringLiteral("10")};
    e->LoadDefaults();
    // Counted per field: 1999 twice against 2000 once, Rock twice against Pop once. The two
    // winners need not come from the same title.
    EXPECT_EQ(e->DefaultYear, 1999);
    EXPECT_EQ(e->DefaultGenre, QStringLiteral("Rock"));
    EXPECT_EQ(e->CommonAlbumID, 10);
    EXPECT_EQ(e->CommonArtistID, 1);
    Artist(2, QStringLiteral("Bert"));
    Album(12, 2, QStringLiteral("Drittes"));
    e->Ids = {QStringLiteral("10"), QStringLiteral("12")};
    e->LoadDefaults();
    // Two artists and two albums have nothing in common, which is reported as -1. The default
    // genre is then empty although Rock still leads in album 10.
    EXPECT_EQ(e->CommonArtistID, -1);
    EXPECT_EQ(e->CommonAlbumID, -1);
    EXPECT_TRUE(e->DefaultGenre.isEmpty());

    // The default locale applies to the whole process. German grouping turns 1234 into 1.234, and
    // the C locale is set again at the end so that later tests do not inherit it.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(TUpdateGenreYear::StatusText(false, 1, 1234),
              QStringLiteral("Vorgang wurde erfolgreich beendet. 1 Genre-Tag wurden angepasst. 1.234 Jahr-Tags wurden angepasst."));
    EXPECT_EQ(TUpdateGenreYear::StatusText(true, 0, 1), QStringLiteral("Vorgang wurde abgebrochen. 1 Jahr-Tag wurden angepasst."));
    QLocale::setDefault(QLocale::c());
}

} // namespace
