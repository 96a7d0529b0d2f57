// The batch assignment of catalogue ids against a local stand-in of the
// service: which artist and which release is chosen, what is written, the
// threads and their spacing, cancelling, and bad answers.
#include "common/AlbumJobRows.h"
#include "common/CatalogueStandIn.h"
#include "OnlineTestSupport.h"
#include "core/MkThread.h"
#include "online/Discogs.h"
#include "online/MusicBrainzCheck.h"

#include <QElapsedTimer>

#include <thread>

using namespace jobrows;
using catalogue::Release;

namespace {

class MBBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        onlinetest::AllowLoopbackOnly();
        // These spacings and the prompt choices below are static, shared by all clients in the
        // process, so each test starts by clearing them.
        TRequestSpacing::MusicBrainz().Reset();
        TRequestSpacing::Discogs().Reset();
        TMusicBrainz::ResetPromptChoices();
        onlinetest::UseFreshCache(false);
        FreshLibrary();
    }
    void TearDown() override
    {
        // The condition is never true, so this simply pumps for about 100 ms. Calls still queued
        // by ending threads get their turn before the caches are freed.
        Pump([] { return false; }, 100);
        FreeHTTPCaches();
        TWebRequest::SetHostResolver(nullptr);
    }
    // Waits on the calling thread while serving both synchronised calls and Qt events; a plain
    // sleep would serve neither. Returns false on timeout, so callers that depend on the result
    // must check it.
    static bool Pump(const std::function<bool()>& done, int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is tested before the clock, so a result that arrives in the last pass
        // still counts as success.
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            TMkThread::WaitForSynchronize(10);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    // Builds a check that is not yet started, so a test can still replace MakeClient or set
    // OnError and IncludeReviewed. The callbacks and the factory hold the fixture's this pointer,
    // and the check must therefore not outlive the test.
    std::unique_ptr<TMBCheck> Check(int delayMs = 0, bool discogs = false)
    {
        auto c = std::make_unique<TMBCheck>(
            discogs, true, [this](int p, int m) { progress << qMakePair(p, m); }, [this](TMBCheck*) { ++doneCalls; }, 0, QString());
        c->MakeClient = [this, delayMs, discogs]() -> std::unique_ptr<TMusicBrainz> {
            TOnlineSettings s;
            s.MusicBrainzURL = service.Root();
            s.DiscogsURL = service.Root();
            s.MusicBrainzDelay = delayMs;
            std::unique_ptr<TMusicBrainz> m;
            if (discogs) {
                auto d = std::make_unique<TDiscogs>(s);
                // The Discogs client takes its gap from this field as well, and both fields must
                // be set while the pointer still has the derived type.
                d->SpacingMs = delayMs;
                d->BusyPauseMs = 10;
                m = std::move(d);
            } else {
                m = std::make_unique<TMusicBrainz>(s);
            }
            // Short retry steps keep the tests with failing answers quick.
            m->RetryStepMs = 20;
            m->FailurePushMs = 5;
            return m;
        };
        return c;
    }
    // Needs both the done callback and the end of the threads. Set doneCalls back to 0 before a
    // second run in the same test, or the callback of the first run already satisfies half of the
    // condition.
    bool RunToEnd(TMBCheck& c) { return Pump([&] { return doneCalls > 0 && !c.Running(); }); }

    catalogue::StandIn service;
    QList<QPair<int, int>> progress;
    int doneCalls = 0;
};

// Gives id, ambiguous flag and name joined by bars. Without coalesce a single null would make the
// whole text null; with it, an artist nothing was written for reads as "|0|".
QString ArtistRow(int id) { return Scalar(QStringLiteral("select coalesce(mbid,'') || '|' || ambiguous || '|' || coalesce(mbArtistName,'') from artist where artistid = ? and main = 1"), {id}); }

} // namespace

// The first row passes over a character and an "other" entry, both scoring 100, and takes the
// group. In the second, a score of 75 is too low and a different name is refused in spite of its
// 100, so the entry with 76 wins. The fourth has nothing but a 60 and stays unwritten. The last id
// holds both kinds of quotation mark and must reach the database unchanged.
TEST_F(MBBatch, AnArtistRunChoosesTheFirstCloseEnoughPersonOrGroup)
{
    using catalogue::Artist;
    // name, results, expected row
    const struct {
        QString name;
        QList<Artist> results;
        // In the form ArtistRow returns, with the name stored as "name :: remark" and the
        // separator kept when the remark is empty. Twin Peaks has a second good match with 95: the
        // first is still written, but flagged as ambiguous.
        QString expected;
    } cases[] = {
        {QStringLiteral("The Lanterns"),
         {{QStringLiteral("c1"), QStringLiteral("The Lanterns"), QStringLiteral("Character"), 100, {}},
          {QStringLiteral("o1"), QStringLiteral("The Lanterns"), QStringLiteral("Other"), 100, {}},
          {QStringLiteral("a1"), QStringLiteral("The Lanterns"), QStringLiteral("Group"), 100, QStringLiteral("Bristol band")}},
         QStringLiteral("a1|0|The Lanterns :: Bristol band")},
        {QStringLiteral("Mara Quay"),
         {{QStringLiteral("s75"), QStringLiteral("Mara Quay"), QStringLiteral("Person"), 75, {}},
          {QStringLiteral("far"), QStringLiteral("Completely Different"), QStringLiteral("Person"), 100, {}},
          {QStringLiteral("m1"), QStringLiteral("Mara Quay"), QStringLiteral("Person"), 76, {}}},
         QStringLiteral("m1|0|Mara Quay :: ")},
        {QStringLiteral("Twin Peaks"),
         {{QStringLiteral("t1"), QStringLiteral("Twin Peaks"), QStringLiteral("Group"), 100, QStringLiteral("US")},
          {QStringLiteral("t2"), QStringLiteral("Twin Peaks"), QStringLiteral("Group"), 95, QStringLiteral("UK")}},
         QStringLiteral("t1|1|Twin Peaks :: US")},
        {QStringLiteral("Nobody Known"), {{QStringLiteral("s60"), QStringLiteral("Nobody Known"), QStringLiteral("Person"), 60, {}}}, QStringLiteral("|0|")},
        {QStringLiteral("Quote Band"), {{QStringLiteral("q\"1'"), QStringLiteral("Quote Band"), QStringLiteral("Group"), 100, {}}},
         QStringLiteral("q\"1'|0|Quote Band :: ")},
    };
    int id = 1;
    for (const auto& c : cases) {
        // Qualified because the using declaration at the top of this test makes plain Artist mean
        // the catalogue's type.
        jobrows::Artist(id, c.name);
        Album(100 + id, id, QStringLiteral("Some Album"), 1);
        service.Artists(c.name, c.results);
        ++id;
    }
    // Reviewed artists wait for a run that includes them.
    jobrows::Artist(id, QStringLiteral("Already Seen"), QString(), true);
    Album(100 + id, id, QStringLiteral("Some Album"), 1);
    service.Artists(QStringLiteral("Already Seen"), {{QStringLiteral("r1"), QStringLiteral("Already Seen"), QStringLiteral("Group"), 100, {}}});

    auto check = Check();
    check->StartArtists();
    ASSERT_TRUE(RunToEnd(*check));
    EXPECT_EQ(doneCalls, 1);
    // Six artists are in the library; the reviewed one is left out of the count and not merely
    // skipped later.
    EXPECT_EQ(check->Total(), 5);
    // The pair of -1 is no position but the last report of a run.
    EXPECT_EQ(progress.last(), qMakePair(-1, -1));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ArtistRow(i + 1), cases[i].expected) << cases[i].name.toStdString();
    // Its answer is registered and would match, so the empty row shows that the reviewed flag kept
    // it out.
    EXPECT_EQ(ArtistRow(6), QStringLiteral("|0|"));

    // RunToEnd would otherwise see the callback of the first run.
    doneCalls = 0;
    auto again = Check();
    again->IncludeReviewed = true;
    again->StartArtists();
    ASSERT_TRUE(RunToEnd(*again));
    EXPECT_EQ(ArtistRow(6), QStringLiteral("r1|0|Already Seen :: "));
}

TEST_F(MBBatch, TwoArtistsStartThreeThreadsWhoseRequestsKeepTheSpacing)
{
    // Two artists with one exact match each, so that every task needs a single search and writes a
    // single row.
    for (int id : {1, 2}) {
        const QString name = QStringLiteral("Artist %1").arg(id);
        Artist(id, name);
        Album(10 + id, id, QStringLiteral("A"), 1);
        service.Artists(name, {{QStringLiteral("id%1").arg(id), name, QStringLiteral("Person"), 100, {}}});
    }
    auto check = Check(150);
    QElapsedTimer clock;
    clock.start();
    check->StartArtists();
    ASSERT_TRUE(RunToEnd(*check));
    const qint64 elapsed = clock.elapsed();
    // One thread more than there are tasks; the third finds nothing left to do, as the two tasks
    // handed out show.
    EXPECT_EQ(check->ThreadsLaunched(), 3);
    EXPECT_EQ(check->TasksHandedOut(), 2);
    EXPECT_EQ(check->RowsWritten(), 2);
    // One search per artist, so the elapsed time below comes from one gap and not from repeated
    // requests.
    EXPECT_EQ(service.Times(QStringLiteral("/ws/2/artist")).size(), 2);
    // The second request may not begin before the gap after the first has
    // begun, whichever thread sends it; arrival times at the stand-in say
    // nothing on a busy machine, the run's length does.
    EXPECT_GE(elapsed, 150);
}

TEST_F(MBBatch, AnAlbumRunFollowsTheCandidateRules)
{
    // The artist already has a catalogue id, so its albums are searched by that id and not by
    // name.
    Artist(1, QStringLiteral("The Lanterns"), QStringLiteral("art-1"));
    // 10: all three titles match release r-full → complete, reviewed.
    Album(10, 1, QStringLiteral("Harbour Lights"), 3);
    // The lengths differ from the release by 6, 8 and 5, and one release title carries an addition
    // in brackets. All three must still count as matches.
    Title(101, 1, 10, 1, QStringLiteral("Lamplighter"), 204, 1900);
    Title(102, 1, 10, 2, QStringLiteral("Tide Tables"), 188);
    Title(103, 1, 10, 3, QStringLiteral("Breakwater"), 300, 1985);
    // 11: two releases, equal difference: the German one.
    Album(11, 1, QStringLiteral("Paper Boats"), 2);
    Title(111, 1, 11, 1, QStringLiteral("Paper"), 100);
    Title(112, 1, 11, 2, QStringLiteral("Boats"), 100);
    // 12: the only candidate scores 80; 13: the only candidate's name is too far.
    Album(12, 1, QStringLiteral("Signal Fires"), 1);
    Title(121, 1, 12, 1, QStringLiteral("Signal"), 100);
    Album(13, 1, QStringLiteral("Lighthouse Keeper"), 1);
    Title(131, 1, 13, 1, QStringLiteral("Keeper"), 100);
    // 14: reviewed albums are left alone.
    Album(14, 1, QStringLiteral("Ghost Ships"), 1, false, QString(), true);
    Title(141, 1, 14, 1, QStringLiteral("Ghost"), 100);
    // 20: a compilation is searched by its name.
    Album(20, -1, QStringLiteral("Chart Hits"), 1, true);
    Title(201, 1, 20, 1, QStringLiteral("Hit"), 100);

    Release full{QStringLiteral("r-full"), QStringLiteral("Harbour Lights"), QStringLiteral("The Lanterns"), QStringLiteral("art-1")};
    full.Events = {{QStringLiteral("1999-03-01"), QStringLiteral("United Kingdom")}, {QStringLiteral("2001"), QStringLiteral("Germany")}};
    full.Tracks = {{QStringLiteral("Lamplighter"), 210}, {QStringLiteral("Tide Tables (remastered)"), 180}, {QStringLiteral("Breakwater"), 295}};
    Release gb{QStringLiteral("r-gb"), QStringLiteral("Paper Boats"), QStringLiteral("The Lanterns"), QStringLiteral("art-1")};
    gb.Events = {{QStringLiteral("1991"), QStringLiteral("United Kingdom")}};
    gb.TrackCount = 3;
    // A copy of gb, so the two differ only in id and release event and nothing but the country can
    // decide between them. Both have 3 tracks against the album's 2.
    Release de = gb;
    de.Id = QStringLiteral("r-de");
    de.Events = {{QStringLiteral("1992"), QStringLiteral("Germany")}};
    Release low{QStringLiteral("r-low"), QStringLiteral("Signal Fires"), QStringLiteral("The Lanterns"), QStringLiteral("art-1")};
    // Name, artist and track count all fit Signal Fires, so only the score can rule this release
    // out.
    low.Score = 80;
    low.TrackCount = 1;
    Release far{QStringLiteral("r-far"), QStringLiteral("Lightning Strikes Twice"), QStringLiteral("The Lanterns"), QStringLiteral("art-1")};
    far.TrackCount = 1;
    // Would fit album 14 exactly; if that row stays empty, it is because the album is reviewed.
    Release ghost{QStringLiteral("r-ghost"), QStringLiteral("Ghost Ships"), QStringLiteral("The Lanterns"), QStringLiteral("art-1")};
    ghost.TrackCount = 1;
    // One answer serves all albums of the artist, so each album has to find its own release among
    // the six.
    service.Releases(QStringLiteral("arid:art-1"), {full, gb, de, low, far, ghost});
    // Only this release has its track list served by a lookup, which album 10 needs to be judged
    // complete.
    service.Lookup(full);
    Release chart{QStringLiteral("r-chart"), QStringLiteral("Chart Hits"), QStringLiteral("Various Artists"), QStringLiteral("va")};
    chart.Kind = QStringLiteral("Compilation");
    chart.TrackCount = 1;
    chart.Events = {{QStringLiteral("2005"), QStringLiteral("Germany")}};
    // The compilation belongs to artist -1, which has no catalogue id, so the query is built from
    // the album name and Various Artists.
    service.Releases(QStringLiteral("(release:Chart Hits) AND (artist:Various Artists)"), {chart});

    auto check = Check();
    check->StartAlbums();
    ASSERT_TRUE(RunToEnd(*check));
    EXPECT_EQ(doneCalls, 1);
    // Five albums are open but only two items are counted: the four of artist 1 together, and the
    // compilation.
    EXPECT_EQ(check->Total(), 2);
    // Sorting by preview takes the preview row if there is one and the original row otherwise; the
    // last digit tells which. The three digits before it are ambiguous, complete and reviewed, in
    // that order.
    auto row = [](int id) {
        return Scalar(QStringLiteral("select coalesce(mbid,'') || '|' || coalesce(mbAlbumName,'') || '|' || ambiguous || complete || reviewed || "
                                     "'|' || preview from album where albumid = ? and main = 1 order by preview desc limit 1"),
                      {id});
    };
    // Release dates latest first.
    EXPECT_EQ(row(10), QStringLiteral("r-full|Harbour Lights :: 3 :: 2001 (Germany), 1999 (United Kingdom),|011|1"));
    // Both releases differ by one track: the choice stays ambiguous.
    EXPECT_EQ(row(11), QStringLiteral("r-de|Paper Boats :: 3 :: 1992 (Germany),|100|1"));
    // Nothing was chosen, so there is no preview row and the original is still blank.
    EXPECT_EQ(row(12), QStringLiteral("||000|0"));
    EXPECT_EQ(row(13), QStringLiteral("||000|0"));
    EXPECT_EQ(row(14), QStringLiteral("||001|0"));
    // The track counts agree at 1, yet the complete flag stays 0.
    EXPECT_EQ(row(20), QStringLiteral("r-chart|Chart Hits :: 1 :: 2005 (Germany),|000|1"));
    EXPECT_EQ(Scalar(QStringLiteral("select mbtype from album where albumid = 10 and main = 1 order by preview desc limit 1")), QStringLiteral("Album Official (CD)"));
    // Titles of 1900 or less take the earliest year after 1900, as previews.
    auto year = [](int id) {
        return Scalar(QStringLiteral("select coalesce(ID3Year, '') || '|' || preview from title where trackid = ? and main = 1 order by preview desc limit 1"), {id});
    };
    // Title 101 has the year 1900, which counts as unknown. The release came out in 1999 and 2001,
    // so 1999 is taken.
    EXPECT_EQ(year(101), QStringLiteral("1999|1"));
    // This title was created without a year and is treated the same way.
    EXPECT_EQ(year(102), QStringLiteral("1999|1"));
    // A year after 1900 is kept, even though the title also gets a preview row.
    EXPECT_EQ(year(103), QStringLiteral("1985|1"));
    // Its album found no release, so the title has neither a year nor a preview.
    EXPECT_EQ(year(121), QStringLiteral("|0"));
}

// Eight artists with one album and one fitting release each, so a run left alone would write for
// all eight. It is cancelled from inside the progress callback as soon as the first item is
// reported.
TEST_F(MBBatch, ACancelledAlbumRunWritesNothingMoreAndReportsOnce)
{
    for (int id = 1; id <= 8; ++id) {
        const QString mbid = QStringLiteral("art-%1").arg(id);
        Artist(id, QStringLiteral("Band %1").arg(id), mbid);
        Album(10 + id, id, QStringLiteral("Record %1").arg(id), 1);
        Title(100 + id, id, 10 + id, 1, QStringLiteral("Song"), 100);
        Release r{QStringLiteral("rel-%1").arg(id), QStringLiteral("Record %1").arg(id), QStringLiteral("Band %1").arg(id), mbid};
        r.TrackCount = 2;
        service.Releases(QStringLiteral("arid:") + mbid, {r});
    }
    // The progress callback needs the check it is passed to, which does not exist yet when the
    // lambda is made. The pointer stays null until the check is built, and the callback tests for
    // that.
    TMBCheck* running = nullptr;
    int writtenAtCancel = -1;
    auto check = std::make_unique<TMBCheck>(
        false, true,
        [&](int p, int) {
            // Testing Cancelled makes this happen once only, so later progress reports cannot
            // overwrite the count taken at the moment of cancelling.
            if (p >= 1 && running && !running->Cancelled()) {
                writtenAtCancel = running->RowsWritten();
                running->Cancel();
            }
        },
        [this](TMBCheck*) { ++doneCalls; }, 0, QString());
    // Borrows only the factory from a temporary check. It captures the fixture and plain values,
    // not that check, so it remains usable. The gap of 30 ms spreads the requests out, so that
    // work is still left when the cancel comes.
    check->MakeClient = Check(30)->MakeClient;
    running = check.get();
    check->StartAlbums();
    ASSERT_TRUE(RunToEnd(*check));
    EXPECT_TRUE(check->Cancelled());
    EXPECT_EQ(doneCalls, 1);
    // If no progress report had come, the count would still be -1 and this would fail.
    EXPECT_EQ(check->RowsWritten(), writtenAtCancel);
    // Counts the rows in the database as well, independently of the check's own counter.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where mbid is not null")), QString::number(writtenAtCancel));
    EXPECT_LT(check->ItemsDone(), 8);
}

TEST_F(MBBatch, BadAnswersAndAnEmptyLibraryEndTheRunWithoutWriting)
{
    // Empty library: one thread, no work, done.
    {
        auto check = Check();
        check->StartArtists();
        ASSERT_TRUE(RunToEnd(*check));
        EXPECT_EQ(check->Total(), 0);
        // One thread is started even when there is nothing to do, and the done callback still
        // comes exactly once.
        EXPECT_EQ(check->ThreadsLaunched(), 1);
        EXPECT_EQ(doneCalls, 1);
    }
    Artist(1, QStringLiteral("Broken"));
    Album(11, 1, QStringLiteral("A"), 1);
    // Garbage: read as an unreadable answer, nothing chosen.
    service.Fail(QStringLiteral("/ws/2/artist"), 200, "<html>not what was asked</html");
    doneCalls = 0;
    {
        auto check = Check();
        check->StartArtists();
        ASSERT_TRUE(RunToEnd(*check));
        EXPECT_EQ(doneCalls, 1);
        // The status was 200, so this failure lies in the content alone; the run ends normally and
        // without a row.
        EXPECT_EQ(check->RowsWritten(), 0);
    }
    // 500: the error prompt is asked; cancel ends the whole run.
    service.Fail(QStringLiteral("/ws/2/artist"), 500, "Internal Server Error");
    doneCalls = 0;
    QStringList errors;
    auto check = Check();
    TMBCheck* c = check.get();
    // Setting cancel answers the prompt for this request, while Cancel() stops the run itself.
    check->OnError = [&](const QString& error, bool& cancel) {
        errors << error;
        cancel = true;
        c->Cancel();
    };
    check->StartArtists();
    ASSERT_TRUE(RunToEnd(*check));
    EXPECT_EQ(doneCalls, 1);
    EXPECT_TRUE(check->Cancelled());
    // Exactly one prompt, and checked with ASSERT because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("500"))) << errors[0].toStdString();
    EXPECT_EQ(ArtistRow(1), QStringLiteral("|0|"));
}

// A catalogue whose name is not found: the run ends with that said, hands
// out no further artists and writes nothing, instead of ending as if every
// artist had simply not been found.
TEST_F(MBBatch, ACatalogueNotReachedEndsTheRunSayingSo)
{
    for (int id = 1; id <= 8; ++id) {
        Artist(id, QStringLiteral("Artist %1").arg(id));
        Album(10 + id, id, QStringLiteral("A"), 1);
    }
    auto check = Check();
    // Copied before the member is replaced. The new factory calls the old one, and reading the
    // member at that point would make it call itself.
    const auto make = check->MakeClient;
    check->MakeClient = [make]() {
        std::unique_ptr<TMusicBrainz> m = make();
        // The address is part of the settings handed to the constructor, so a second client is
        // built from changed settings. It is a new object and needs its short retry steps set
        // again.
        TOnlineSettings s = m->Settings();
        s.MusicBrainzURL = QStringLiteral("http://musicbrainz.invalid/");
        auto offline = std::make_unique<TMusicBrainz>(s);
        offline->RetryStepMs = 20;
        offline->FailurePushMs = 5;
        return offline;
    };
    check->StartArtists();
    ASSERT_TRUE(RunToEnd(*check));
    EXPECT_EQ(check->Failure(), QStringLiteral("MusicBrainz: Der Server ist nicht erreichbar (Name musicbrainz.invalid nicht gefunden)"));
    EXPECT_EQ(check->RowsWritten(), 0);
    // No exact number, since several threads may have taken an artist before the failure is known;
    // handing out all 8 would mean that the run had not stopped.
    EXPECT_LT(check->TasksHandedOut(), 8);
    EXPECT_EQ(doneCalls, 1);
}
