// The synchronisation of a library artist against a catalogue artist on the
// fixture server: loading with worker threads, matching, saving ids, names,
// numbers and years in undoable steps, and the failures of loading.
#include "SyncTestSupport.h"

#include "core/AppFolders.h"
#include "core/MkThread.h"
#include "database/Connection.h"
#include "online/Discogs.h"

#include <QElapsedTimer>
#include <QFileInfo>

using namespace onlinetest;
using namespace synctest;

namespace {

// Used for the catalogue and as the session's OnlineID, so that what the session asks for is what
// the server offers.
const QString kCatalogueArtist = QStringLiteral("0a000000-0000-4000-8000-0000000000aa");

// Builds the release id from n, padded with zeros to twelve digits: 1 ends in 000000000001. The
// same n always gives the same id, so tests write Rel(1, {}, {}).id when they need only the id of
// a release.
Release Rel(int n, const QString& title, const QList<Track>& tracks, const QString& date = QString())
{
    return {QStringLiteral("1e000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')), title, date, tracks};
}

// The order in a test is CreateLibrary(), Serve(), Session(), then LoadOnline() where matching is
// wanted. Session() reads the library at once, and its clients need the running server.
class SyncSession : public ::testing::Test {
protected:
    // Request spacing, prompt choices and the match cache outlive a single test, so they are reset
    // here. Otherwise an earlier test could change the timing or the matches of this one.
    void SetUp() override
    {
        AllowLoopbackOnly();
        TRequestSpacing::MusicBrainz().Reset();
        TMusicBrainz::ResetPromptChoices();
        UseFreshCache(false);
        TMatchCache::Instance().Clear();
    }
    // The session goes first, because its client factory reaches into m_server. Then the workers
    // get time to finish while the server still exists, and only afterwards are server, caches,
    // host resolver and database connection taken down.
    void TearDown() override
    {
        m_session.reset();
        // Self-freeing workers are released on the main thread.
        QElapsedTimer clock;
        // Runs for the full 300 ms in any case, since there is no count of workers to wait for.
        // Synchronised calls and Qt events both have to be handled here, as no event loop is
        // running.
        clock.start();
        while (clock.elapsed() < 300) {
            TMkThread::CheckSynchronize();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        m_server.reset();
        FreeHTTPCaches();
        TWebRequest::SetHostResolver(nullptr);
        FreeGlobalConnection();
    }
    // The routes are written at this point, so ExtraRoutes must be filled before the call; later
    // additions would not be among them.
    void Serve(Catalogue& catalogue)
    {
        const QString routes = catalogue.Write();
        m_server = std::make_unique<FixtureServer>(routes, catalogue.Dir());
    }
    // Replaces the session of an earlier call, which makes references to that one invalid. The
    // factory looks at m_server when a client is created and not when the lambda is made, so the
    // server has to live as long as the session can create clients.
    TMBSyncSession& Session(bool discogs = false)
    {
        m_session = std::make_unique<TMBSyncSession>(discogs, [this, discogs] {
            std::unique_ptr<TMusicBrainz> c;
            if (discogs)
                c = std::make_unique<TDiscogs>(ServerSettings(*m_server, 5));
            else
                c = std::make_unique<TMusicBrainz>(ServerSettings(*m_server, 5));
            // Short waits, so that tests with failing requests don't spend their time between
            // retries.
            c->RetryStepMs = 20;
            c->FailurePushMs = 5;
            return c;
        });
        // LocalID has to be set before ReadSelection(), which reads that artist, and FillTree()
        // builds the albums from what was read. The online artist is needed only by LoadOnline(),
        // so a test may still replace it after this method returns.
        m_session->LocalID = 1;
        m_session->ReadSelection();
        m_session->FillTree();
        m_session->OnlineID = kCatalogueArtist;
        m_session->OnlineName = QStringLiteral("Catalogue Artist");
        return *m_session;
    }
    // Lists the releases fetched one by one. The prefix is 14 characters long, so mid(14) leaves
    // the id; the request for the album list has no slash after "release" and doesn't count.
    // Sorting removes the chance order of the workers, while an id fetched twice would still
    // appear twice.
    QStringList Requested() const
    {
        QStringList ids;
        for (const LoggedRequest& r : m_server->Requests())
            if (r.Path().startsWith(QStringLiteral("/ws/2/release/")))
                ids << r.Path().mid(14);
        ids.sort();
        return ids;
    }
    std::unique_ptr<FixtureServer> m_server;
    // Declared after m_server and so destroyed before it, the same order TearDown() keeps.
    std::unique_ptr<TMBSyncSession> m_session;
};

// Each track is title, length and number. In the library, the albums become 10 and 11 and the
// tracks 100 to 104 in this order; the SQL checks of the tests use these ids.
const QList<LocalAlbum> kTwoAlbums = {
    {QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Float Away"), 240, 2}, {QStringLiteral("Sink Slowly"), 180, 3}}},
    {QStringLiteral("Signal Fires"), {{QStringLiteral("Ember"), 200, 1}, {QStringLiteral("Flare"), 250, 2}}},
};

// Differs from kTwoAlbums where saving has to show an effect: an extra track, a changed number,
// swapped names, and a date on the first release only.
QList<Release> TwoReleases()
{
    return {
        // "Sink Slowly" is number 4 in the catalogue.
        Rel(1, QStringLiteral("Paper Boats"),
            {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Float Away"), 240, 2}, {QStringLiteral("Bonus"), 400, 3}, {QStringLiteral("Sink Slowly"), 180, 4}},
            QStringLiteral("1991-04-22")),
        // The two names are swapped against the library.
        Rel(2, QStringLiteral("Signal Fires"), {{QStringLiteral("Flare"), 200, 1}, {QStringLiteral("Ember"), 250, 2}}),
    };
}

} // namespace

// Covers matching alone; nothing is saved. "Paper Boats" must match by title throughout, although
// the last number differs, while "Signal Fires" must follow length and number against the titles.
TEST_F(SyncSession, MatchesAlbumsAndTracksOnTwoWorkers)
{
    CreateLibrary(kTwoAlbums);
    Catalogue catalogue(kCatalogueArtist, TwoReleases());
    Serve(catalogue);
    TMBSyncSession& s = Session();
    ASSERT_TRUE(s.LoadOnline()) << s.ErrorText.toStdString();
    EXPECT_EQ(s.ThreadsStarted(), 2);
    ASSERT_EQ(s.LocalAlbums.Count(), 2);
    const TAlbumItem* paper = s.LocalAlbums.GetItem(0);
    ASSERT_NE(ChosenOnlineAlbum(*paper), nullptr);
    EXPECT_EQ(ChosenOnlineAlbum(*paper)->ID, Rel(1, {}, {}).id);
    for (const TTrackItem* t : *paper->Tracks) {
        ASSERT_NE(AssignedOnlineTrack(*t), nullptr) << t->Title.toStdString();
        EXPECT_EQ(AssignedOnlineTrack(*t)->Title, t->Title);
        EXPECT_TRUE(t->Accepted);
    }
    // The catalogue's bonus track has no local counterpart: a placeholder.
    TAlbumRows rows(*paper);
    // Three library tracks and one placeholder. It stands at index 2 because "Bonus" is number 3
    // in the catalogue.
    ASSERT_EQ(rows.Rows().size(), 4);
    EXPECT_TRUE(TAlbumRows::IsPlaceholder(*rows.Rows()[2]));
    const TAlbumItem* signal = s.LocalAlbums.GetItem(1);
    // The library's "Ember" has length 200 and number 1, which is "Flare" in the catalogue. This
    // assignment is what leads to the swapped names when the album is saved.
    EXPECT_EQ(AssignedOnlineTrack(*signal->Tracks->GetItem(0))->Title, QStringLiteral("Flare"));
}

// Follows one change through its stages: LoadOnline() proposes, Applied and ApplyAlbum() take it
// into the session, SaveChanges() writes it to the database, and UndoAll() must leave a dump equal
// to the one taken at the start.
TEST_F(SyncSession, SaveWritesIdsNumbersNamesYearsAndUndoAllRestores)
{
    CreateLibrary(kTwoAlbums);
    Catalogue catalogue(kCatalogueArtist, TwoReleases());
    Serve(catalogue);
    const QStringList before = LibraryDump();
    TMBSyncSession& s = Session();
    ASSERT_TRUE(s.LoadOnline()) << s.ErrorText.toStdString();
    // Marks only albums that found a counterpart; ChosenCandidate is −1 where there is none.
    for (TAlbumItem* a : s.LocalAlbums)
        a->Applied = a->ChosenCandidate >= 0;
    s.ApplyAlbum(true);
    ASSERT_TRUE(s.Modified);
    s.SaveChanges();
    // Saved and still undoable are two separate states: nothing is left to write, yet the step
    // stays open for an undo.
    EXPECT_FALSE(s.Modified);
    EXPECT_TRUE(s.StepOpen());

    using researchtest::CountOf;
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from artist where artistid = 1 and mbid = '%1' and reviewed = 1 and ambiguous = 0 "
                                     "and mbArtistName = 'Catalogue Artist'")
                          .arg(kCatalogueArtist)),
              1);
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from album where albumid = 10 and main = 1 and deleted = 0 and mbid = '%1' and reviewed = 1 "
                                     "and ambiguous = 0 and mbAlbumName = 'Paper Boats'")
                          .arg(Rel(1, {}, {}).id)),
              1);
    // The committed title whose number changed: a preview with the new
    // number and a deleted copy of its committed state.
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title where trackid = 102 and deleted = 0 and preview = 1 and tracknumber = 4")), 1);
    // Library track 102 now has two rows. The deleted one keeps the old number 3, so the state
    // before the change is still on record beside the preview with number 4.
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title where trackid = 102 and deleted = 1 and tracknumber = 3")), 1);
    // Swapped names arrive without a clash.
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title where trackid = 103 and main = 1 and deleted = 0 and TrackName = 'Flare'")), 1);
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title where trackid = 104 and main = 1 and deleted = 0 and TrackName = 'Ember'")), 1);
    // Year 0 takes the earliest release year; without a dated release it stays.
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title where trackid = 100 and main = 1 and deleted = 0 and ID3Year = 1991 "
                                     "and TrackName = 'Fold'")),
              1);
    // Release 2 has no date, so the 1991 of the other release must not spill over to its tracks.
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title where trackid = 103 and main = 1 and deleted = 0 and ID3Year = 1991")), 0);
    // The user's transaction stays open: nothing was committed to the file.
    EXPECT_GT(GlobalConnection->SavepointDepth, 0);

    // Compared as a complete dump, so a leftover row or column value anywhere in it fails the
    // test, not just one in the rows queried above.
    s.UndoAll();
    EXPECT_EQ(LibraryDump(), before);
    EXPECT_TRUE(s.Undone);
}

// Makes two steps, a save on one album and a deletion on the other. The dump taken between them is
// the state a single Undo() must return to.
TEST_F(SyncSession, UndoTakesBackOnlyTheLastStep)
{
    CreateLibrary(kTwoAlbums);
    Catalogue catalogue(kCatalogueArtist, TwoReleases());
    Serve(catalogue);
    TMBSyncSession& s = Session();
    ASSERT_TRUE(s.LoadOnline());
    TAlbumItem* paper = s.LocalAlbums.GetItem(0);
    paper->Applied = true;
    s.ApplyAlbum(true);
    s.SaveChanges();
    const QStringList afterSave = LibraryDump();
    // Unmark one track of the other album and delete the unmarked ones.
    TAlbumItem* signal = s.LocalAlbums.GetItem(1);
    // This is title 104. The other track of the album stays accepted from the matching, so exactly
    // one is deleted.
    signal->Tracks->GetItem(1)->Accepted = false;
    EXPECT_EQ(s.DeleteNonMarkedTracks(*signal), 1);
    EXPECT_EQ(researchtest::CountOf(QStringLiteral("select count(*) from title where trackid = 104 and deleted = 1")), 1);
    s.Undo();
    EXPECT_EQ(LibraryDump(), afterSave);
}

// One worker for each album up to three, and no more than three after that. The table checks the
// rule itself, and the load below checks that a session keeps to it.
TEST_F(SyncSession, ThreadCountFollowsTheAlbumCount)
{
    struct Case {
        int albums, threads;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {16, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(TMBSyncSession::ThreadCountFor(c.albums), c.threads) << c.albums;

    QList<LocalAlbum> local;
    QList<Release> releases;
    for (int i = 0; i < 5; ++i) {
        // Titles run from "Record A" to "Record E", so each library album has exactly one release
        // of the same name.
        local << LocalAlbum{QStringLiteral("Record %1").arg(QChar(u'A' + i)), {{QStringLiteral("Song"), 200, 1}}};
        releases << Rel(i + 1, QStringLiteral("Record %1").arg(QChar(u'A' + i)), {{QStringLiteral("Song"), 200, 1}});
    }
    CreateLibrary(local);
    Catalogue catalogue(kCatalogueArtist, releases);
    Serve(catalogue);
    TMBSyncSession& s = Session();
    ASSERT_TRUE(s.LoadOnline());
    EXPECT_EQ(s.ThreadsStarted(), 3);
    // Three workers complete five tasks, so a worker must go on to another album after its first.
    // Five requests for five albums show that none was fetched twice.
    EXPECT_EQ(s.TasksDone(), 5);
    EXPECT_EQ(Requested().size(), 5);
}

// Fetching every release would cost a request each, so a long catalogue is narrowed down by name
// first. The requests the server logged show which releases passed.
TEST_F(SyncSession, ManyCatalogueAlbumsFetchOnlyFittingOnes)
{
    // 10 local albums against 16 catalogue albums (16 > 15): only names that
    // contain each other or are similar enough are fetched.
    const QStringList words = {QStringLiteral("Harbour"), QStringLiteral("Lantern"), QStringLiteral("Beacon"), QStringLiteral("Compass"),
                               QStringLiteral("Anchor"),  QStringLiteral("Driftwood"), QStringLiteral("Seagull"), QStringLiteral("Lighthouse"),
                               QStringLiteral("Mooring"), QStringLiteral("Quayside")};
    QList<LocalAlbum> local;
    QList<Release> releases;
    // Only the first four names get a release below. The other six albums have nothing that fits
    // and must not cause a request.
    for (int i = 0; i < 10; ++i)
        local << LocalAlbum{words[i], {{QStringLiteral("Song"), 200, 1}}};
    // "Harbour (Remastered)" contains the library's "Harbour", which is enough for it to be
    // fetched.
    for (int i = 0; i < 4; ++i)
        releases << Rel(i + 1, words[i] + QStringLiteral(" (Remastered)"), {{QStringLiteral("Song"), 200, 1}});
    // Twelve names unlike any library album bring the catalogue to 16. With one fewer it would be
    // at 15 and no longer above the limit this test is about.
    const QStringList strangers = {QStringLiteral("Xylophonic"), QStringLiteral("Zymurgy"),  QStringLiteral("Kvetch"),    QStringLiteral("Pfft"),
                                   QStringLiteral("Jujitsu"),    QStringLiteral("Wyvern"),   QStringLiteral("Oxbow"),     QStringLiteral("Fjord"),
                                   QStringLiteral("Glyph"),      QStringLiteral("Vex"),      QStringLiteral("Quokka"),    QStringLiteral("Ibex")};
    for (int i = 0; i < 12; ++i)
        releases << Rel(100 + i, strangers[i], {{QStringLiteral("Song"), 200, 1}});
    CreateLibrary(local);
    Catalogue catalogue(kCatalogueArtist, releases);
    Serve(catalogue);
    TMBSyncSession& s = Session();
    ASSERT_TRUE(s.LoadOnline());
    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected << Rel(i + 1, {}, {}).id;
    expected.sort();
    EXPECT_EQ(Requested(), expected);
}

// An error status, an answer that isn't XML and an empty album list must all end the same way:
// LoadOnline() returns false, the message starts with the same sentence and the library is
// unchanged.
TEST_F(SyncSession, LoadingFailuresWriteNothing)
{
    struct Case {
        QJsonObject route;
        bool albumsListed;
    } cases[] = {
        {QJsonObject{{QStringLiteral("status"), 500}, {QStringLiteral("file"), QStringLiteral("not-xml.html")}}, false},
        {QJsonObject{{QStringLiteral("file"), QStringLiteral("not-xml.html")}, {QStringLiteral("type"), QStringLiteral("application/xml")}}, false},
        {QJsonObject{}, true}, // an artist without albums
    };
    for (const Case& c : cases) {
        CreateLibrary(kTwoAlbums);
        const QStringList before = LibraryDump();
        Catalogue catalogue(kCatalogueArtist, {});
        // The bad answer is set on the path of the album list, so loading fails before any single
        // release is requested. The case without a route uses the catalogue's own list, which is
        // empty.
        if (!c.route.isEmpty()) {
            QJsonObject r = c.route;
            r.insert(QStringLiteral("path"), QStringLiteral("/ws/2/release"));
            catalogue.ExtraRoutes.append(r);
        }
        Serve(catalogue);
        TMBSyncSession& s = Session();
        EXPECT_FALSE(s.LoadOnline());
        // Only the start of the message is compared, because details may follow it that depend on
        // the failure.
        EXPECT_TRUE(s.ErrorText.startsWith(QStringLiteral("Keine Alben gefunden."))) << s.ErrorText.toStdString();
        EXPECT_EQ(LibraryDump(), before);
        // The next round builds a new library and server, so the session is released first, while
        // the server it refers to still exists.
        m_session.reset();
        m_server.reset();
    }
}

// The requests never get an answer, so LoadOnline() can return only if the cancellation reaches
// workers that are waiting on the network.
TEST_F(SyncSession, CancelDuringLoadingStopsEveryWorker)
{
    CreateLibrary(kTwoAlbums);
    Catalogue catalogue(kCatalogueArtist, TwoReleases());
    for (int n : {1, 2})
        catalogue.ExtraRoutes.append(QJsonObject{{QStringLiteral("path"), QStringLiteral("/ws/2/release/") + Rel(n, {}, {}).id},
                                                 {QStringLiteral("hang"), true}});
    Serve(catalogue);
    TMBSyncSession& s = Session();
    // Cancel as soon as both requests hang on the server.
    s.Pump = [this, &s] {
        if (Requested().size() == 2)
            s.Cancel();
    };
    EXPECT_FALSE(s.LoadOnline());
    EXPECT_FALSE(s.Busy());
    // No task counts as done and no album keeps a candidate: a cancelled load leaves no
    // half-matched state behind.
    EXPECT_EQ(s.TasksDone(), 0);
    for (const TAlbumItem* a : s.LocalAlbums)
        EXPECT_EQ(a->ChosenCandidate, -1);
}

// A second row for artist 1 makes the selection ambiguous, and reading must stop with a message
// instead of picking one of the two.
TEST_F(SyncSession, DuplicateLibraryRowIsReported)
{
    CreateLibrary(kTwoAlbums);
    researchtest::AddArtist(1, QStringLiteral("The Lanterns"));
    GlobalConnection->CommitTrans();
    // Built by hand because Session() calls ReadSelection() itself and the exception would arise
    // outside the try block. No server is started, as the error comes before anything is loaded.
    TMBSyncSession s(false, [] { return std::make_unique<TMusicBrainz>(TOnlineSettings()); });
    s.LocalID = 1;
    try {
        s.ReadSelection();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("duplicate artist (1) found - run consistency check"));
    }
}

// Gives artist and album a MusicBrainz id beforehand. After saving from Discogs, the dg columns
// must be filled and those ids still be there.
TEST_F(SyncSession, DiscogsWritesTheDgColumnsOnly)
{
    // The stored Discogs answers: artist 777001 has the master "Harbour
    // Lights" (M-45) with these three tracks, and two other releases.
    CreateLibrary({{QStringLiteral("Harbour Lights"),
                    {{QStringLiteral("Lamplighter"), 205, 1}, {QStringLiteral("Tide Tables"), 187, 2}, {QStringLiteral("Breakwater"), 301, 3}}}});
    researchtest::Exec(QStringLiteral("update artist set mbid = 'mb-artist' where artistid = 1"));
    researchtest::Exec(QStringLiteral("update album set mbid = 'mb-album' where albumid = 10"));
    GlobalConnection->CommitTrans();
    // Started without a catalogue of its own, so it serves the stored answers. Session() needs it
    // to exist already.
    m_server = std::make_unique<FixtureServer>();
    TMBSyncSession& s = Session(true);
    // Overrides the MusicBrainz artist that Session() entered; this must happen before
    // LoadOnline().
    s.OnlineID = QStringLiteral("777001");
    s.OnlineName = QStringLiteral("The Lanterns (2)");
    ASSERT_TRUE(s.LoadOnline()) << s.ErrorText.toStdString();
    EXPECT_EQ(m_server->RequestsTo(QStringLiteral("/masters/45")).size(), 1);
    TAlbumItem* a = s.LocalAlbums.GetItem(0);
    ASSERT_NE(ChosenOnlineAlbum(*a), nullptr);
    EXPECT_EQ(ChosenOnlineAlbum(*a)->ID, QStringLiteral("M-45"));
    a->Applied = true;
    s.ApplyAlbum(true);
    s.SaveChanges();
    using researchtest::CountOf;
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from album where albumid = 10 and main = 1 and deleted = 0 and dgid = 'M-45' "
                                     "and dgAlbumName = 'Harbour Lights' and mbid = 'mb-album'")),
              1);
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from artist where artistid = 1 and dgid = '777001' and mbid = 'mb-artist'")), 1);
    // The tracks had no MusicBrainz id before, and saving from Discogs must not give them one.
    EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title where mbid is not null and mbid <> ''")), 0);
}

// Needs no LoadOnline(): the tracks come straight from the library and the search result is made
// by hand. The cases show how the sampler flag follows the release kind in album mode:
// "Compilation" gives 1 and "album" gives 0.
TEST_F(SyncSession, ConfirmedSearchResultsMoveTitlesIntoTheirAlbums)
{
    struct Case {
        bool albumMode;
        QString kind;
        int sampler;
    } cases[] = {
        {false, QStringLiteral("Album"), 0},
        {true, QStringLiteral("Compilation"), 1},
        {true, QStringLiteral("album"), 0},
    };
    for (const Case& c : cases) {
        CreateLibrary(kTwoAlbums);
        Catalogue catalogue(kCatalogueArtist, {});
        Serve(catalogue);
        TMBSyncSession& s = Session();
        s.AlbumMode = c.albumMode;
        auto tracks = s.CollectUnassigned(nullptr);
        // Nothing has been matched, so all 3 + 2 library tracks count as unassigned.
        ASSERT_EQ(tracks.size(), 5u);
        auto result = std::make_unique<TTrackItem>(QStringLiteral("rec-1"));
        result->Title = QStringLiteral("Fold (Remastered)");
        result->TrackNumber = 7;
        result->AlbumTitle = QStringLiteral("Found Album");
        result->ReleaseID = QStringLiteral("rel-1");
        result->ReleaseKind = c.kind;
        result->ArtistName = QStringLiteral("The Lanterns");
        // Only a plain pointer is stored. The unique_ptr remains the owner, so result has to live
        // until CommitMatchedTtracks() is through.
        tracks[0]->MatchedItem = result.get();
        tracks[0]->Accepted = true;
        tracks[1]->Accepted = true; // marked but without a result: skipped
        // The test opens the step itself before it commits the results.
        s.BeginChangeStep();
        int skipped = 0;
        EXPECT_EQ(s.CommitMatchedTtracks(tracks, skipped), 1);
        // One of the five is moved. The four skipped are the marked track without a result and the
        // three that were never marked.
        EXPECT_EQ(skipped, 4);
        using researchtest::CountOf;
        // The join proves the move: title 100 must carry the new name and number and belong to the
        // album that holds the release id of the result.
        EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title t join album a on a.albumid = t.albumid and a.main = 1 and a.deleted = 0 "
                                         "where t.trackid = 100 and t.main = 1 and t.deleted = 0 and t.TrackName = 'Fold (Remastered)' "
                                         "and t.tracknumber = 7 and a.AlbumName = 'Found Album' and a.mbid = 'rel-1' and a.sampler = %1")
                              .arg(c.sampler)),
                  1)
            << c.kind.toStdString();
        m_session.reset();
        m_server.reset();
    }
}

// Checks the move in three places: the rows in the database, the number of albums and the
// session's own album list. Undo() must then restore the whole dump.
TEST_F(SyncSession, UnmarkedTracksMoveIntoTheNamedAlbumAndUndoBringsThemBack)
{
    struct Case {
        const char* what;
        QString name;
        QString album;
        int newAlbums;
    } cases[] = {
        {"a new name, blanks trimmed", QStringLiteral("  Leftovers "), QStringLiteral("Leftovers"), 1},
        {"an album the artist has", QStringLiteral("Signal Fires"), QStringLiteral("Signal Fires"), 0},
    };
    for (const Case& c : cases) {
        CreateLibrary(kTwoAlbums);
        Catalogue catalogue(kCatalogueArtist, TwoReleases());
        Serve(catalogue);
        const QStringList before = LibraryDump();
        TMBSyncSession& s = Session();
        ASSERT_TRUE(s.LoadOnline()) << s.ErrorText.toStdString();
        TAlbumItem* paper = s.LocalAlbums.GetItem(0);
        ASSERT_EQ(paper->Title, QStringLiteral("Paper Boats"));
        paper->Tracks->GetItem(1)->Accepted = false; // "Float Away"
        using researchtest::CountOf;
        // Counted before the move, so each case can state just the difference: 1 for a new name, 0
        // when the artist already has the album.
        const int albumsBefore = CountOf(QStringLiteral("select count(*) from album where main = 1 and deleted = 0"));
        EXPECT_EQ(s.ReassignNonMarked(*paper, c.name), 1) << c.what;
        EXPECT_EQ(CountOf(QStringLiteral("select count(*) from title t join album a on a.albumid = t.albumid and a.main = 1 and a.deleted = 0 "
                                         "where t.trackid = 101 and t.main = 1 and t.deleted = 0 and a.AlbumName = '%1' and a.artistid = 1 "
                                         "and a.sampler = 0")
                              .arg(c.album)),
                  1)
            << c.what;
        EXPECT_EQ(CountOf(QStringLiteral("select count(*) from album where main = 1 and deleted = 0")), albumsBefore + c.newAlbums) << c.what;
        EXPECT_TRUE(s.Modified);
        EXPECT_TRUE(s.LibraryChanged);
        // The window shows the move at once: the moved track is in the
        // target album's rows, no longer in its old one.
        bool shown = false;
        // Looks for track 101 in all albums of the session and notes whether the one holding it
        // has the target's title. If the track is found nowhere, shown stays false and the check
        // fails as well.
        for (const TAlbumItem* a : s.LocalAlbums)
            for (const TTrackItem* t : *a->Tracks)
                if (t->LibraryTrackID == 101)
                    shown = a->Title == c.album;
        EXPECT_TRUE(shown) << c.what;
        s.Undo();
        EXPECT_EQ(LibraryDump(), before) << c.what;
        m_session.reset();
        m_server.reset();
    }
}

// After loading, every track of the album is accepted, so the first call has nothing to move and
// must not open a step that could be undone. A name of blanks is trimmed to nothing and leads to
// the default album.
TEST_F(SyncSession, NothingUnmarkedMovesNothingAndAnEmptyNameMeansTheUnknownAlbum)
{
    CreateLibrary(kTwoAlbums);
    Catalogue catalogue(kCatalogueArtist, TwoReleases());
    Serve(catalogue);
    TMBSyncSession& s = Session();
    ASSERT_TRUE(s.LoadOnline());
    TAlbumItem* paper = s.LocalAlbums.GetItem(0);
    EXPECT_EQ(s.ReassignNonMarked(*paper, QStringLiteral("Anything")), 0);
    EXPECT_FALSE(s.StepOpen());
    paper->Tracks->GetItem(0)->Accepted = false;
    EXPECT_EQ(s.ReassignNonMarked(*paper, QStringLiteral("   ")), 1);
    EXPECT_EQ(researchtest::CountOf(QStringLiteral("select count(*) from title t join album a on a.albumid = t.albumid and a.main = 1 "
                                                   "where t.trackid = 100 and t.main = 1 and t.deleted = 0 and a.AlbumName = 'Unbekanntes Album'")),
              1);
}

// Album 10 lacks the catalogue's "Bonus", which the artist has as title 104 on album 11. The
// search must add a copy, both as a file and as a row, and leave the original where it is.
TEST_F(SyncSession, MissingTracksAreCopiedFromTheArtistsOtherAlbums)
{
    // The library has the catalogue's "Bonus" on another album of the
    // artist, with a real file.
    CreateLibrary({{QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Float Away"), 240, 2}, {QStringLiteral("Sink Slowly"), 180, 4}}},
                   {QStringLiteral("Live Tapes"), {{QStringLiteral("Crowd Noise"), 60, 1}, {QStringLiteral("Bonus"), 410, 2}, {QStringLiteral("Encore"), 300, 3}}}});
    const QString dir = mmktest::FreshDir(QStringLiteral("missing-source"));
    const QString source = dir + QStringLiteral("/bonus.mp3");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    // Rating and play count are set to tell them apart afterwards: the copy takes over the 80 but
    // starts its play count at 0.
    researchtest::Exec(QStringLiteral("update title set filename = ?, rating = 80, playcount = 7 where trackid = 104"), {source});
    GlobalConnection->CommitTrans();
    Catalogue catalogue(kCatalogueArtist, TwoReleases());
    Serve(catalogue);
    const QStringList before = LibraryDump();
    TMBSyncSession& s = Session();
    ASSERT_TRUE(s.LoadOnline());
    // Looks the album up by title each time it is needed. The test asks again after a search and
    // after an undo instead of going on with a pointer from before.
    auto paperBoats = [&s]() -> TAlbumItem* {
        for (TAlbumItem* a : s.LocalAlbums)
            if (a->Title == QStringLiteral("Paper Boats"))
                return a;
        return nullptr;
    };
    TAlbumItem* paper = paperBoats();
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(ChosenOnlineAlbum(*paper), nullptr);
    ASSERT_EQ(ChosenOnlineAlbum(*paper)->Title, QStringLiteral("Paper Boats"));
    // Starting at −1 shows that both counts are really written, even where the result is 0.
    int found = -1, notFound = -1;
    ASSERT_TRUE(s.SearchMissingTracks(*paper, found, notFound));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(notFound, 0);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid, tracknumber, preview, main, playcount, rating, filename, sourcefilename, refid from title "
                            "where albumid = 10 and TrackName = 'Bonus' and deleted = 0");
    q->Open();
    ASSERT_FALSE(q->IsEmpty());
    // A new id: the copy is a row of its own and not title 104 moved to another album.
    EXPECT_NE(q->Fields(0)->AsInteger(), 104);
    EXPECT_EQ(q->Fields(1)->AsInteger(), 3); // the catalogue's number
    EXPECT_EQ(q->Fields(2)->AsInteger(), 1);
    EXPECT_EQ(q->Fields(3)->AsInteger(), 1);
    EXPECT_EQ(q->Fields(4)->AsInteger(), 0);
    EXPECT_EQ(q->Fields(5)->AsInteger(), 80); // the rest comes with the copy
    const QString copy = q->Fields(6)->AsString();
    // The copied file is entered as the source too, so the new row doesn't point back to the file
    // of the original.
    EXPECT_EQ(q->Fields(7)->AsString(), copy);
    EXPECT_EQ(q->Fields(8)->AsInteger(), -1);
    EXPECT_TRUE(copy.startsWith(GetTempMusicFolder())) << copy.toStdString();
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_EQ(researchtest::CountOf(QStringLiteral("select count(*) from title where trackid = 104 and albumid = 11 and main = 1 and deleted = 0")), 1);
    // The completed album shows the copy beside the catalogue's track.
    bool shown = false;
    ASSERT_NE(paperBoats(), nullptr);
    // Title and assignment must hold for the same track. A row named "Bonus" without a catalogue
    // track beside it would not do.
    for (const TTrackItem* t : *paperBoats()->Tracks)
        shown = shown || (t->Title == QStringLiteral("Bonus") && AssignedOnlineTrack(*t));
    EXPECT_TRUE(shown);
    s.Undo();
    EXPECT_EQ(LibraryDump(), before);

    // A weak assignment the user left unmarked does not count as having the
    // catalogue's track: "Bonus" is still copied.
    paper = paperBoats();
    ASSERT_NE(paper, nullptr);
    TAlbumItem* online = ChosenOnlineAlbum(*paper);
    ASSERT_NE(online, nullptr);
    int bonus = -1;
    for (int i = 0; i < online->Tracks->Count(); ++i)
        if (online->Tracks->GetItem(i)->Title == QStringLiteral("Bonus"))
            bonus = i;
    ASSERT_GE(bonus, 0);
    TTrackItem* weak = paper->Tracks->GetItem(1);
    ASSERT_EQ(weak->Title, QStringLiteral("Float Away"));
    // Replaces the good match of "Float Away" with one that points to "Bonus". The new item is
    // handed to the list and not deleted here, and ChosenCandidate 0 selects it as the only entry.
    weak->Candidates->Clear();
    weak->Candidates->Add(new TAmbiguousItem(28, online->Tracks->GetItem(bonus), online, bonus));
    weak->ChosenCandidate = 0;
    // The deciding line: if the assignment alone counted, "Bonus" would be taken as present and
    // found would be 0.
    weak->Accepted = false;
    ASSERT_TRUE(s.SearchMissingTracks(*paper, found, notFound));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(notFound, 0);
    s.Undo();
    EXPECT_EQ(LibraryDump(), before);
}

// The failure comes at the second track, after the first was copied successfully. Database, step
// and temporary folder must all look as they did before the search.
TEST_F(SyncSession, AMissingTrackWhoseFileCannotBeCopiedWritesNothing)
{
    CreateLibrary({{QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Sink Slowly"), 180, 4}}},
                   {QStringLiteral("Live Tapes"), {{QStringLiteral("Bonus"), 400, 9}, {QStringLiteral("Float Away"), 240, 3}}}});
    const QString dir = mmktest::FreshDir(QStringLiteral("missing-source"));
    researchtest::Exec(QStringLiteral("update title set filename = ? where trackid = 103"), {dir + QStringLiteral("/float.mp3")});
    // Opening for writing creates the file, and an empty one is enough for the copy to succeed.
    QFile f(dir + QStringLiteral("/float.mp3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // "Bonus" (number 3 in the catalogue) has a file that is gone.
    researchtest::Exec(QStringLiteral("update title set filename = ? where trackid = 102"), {dir + QStringLiteral("/gone.mp3")});
    // (Float Away, 2 in the catalogue, is searched first and copied; the
    // failure after it takes the copy back too.)
    GlobalConnection->CommitTrans();
    Catalogue catalogue(kCatalogueArtist, TwoReleases());
    Serve(catalogue);
    const QStringList before = LibraryDump();
    // Taken before the search, so files already in the folder don't matter; only a copy left
    // behind makes the later list differ.
    const QStringList tempBefore = QDir(GetTempMusicFolder()).entryList(QDir::Files);
    TMBSyncSession& s = Session();
    ASSERT_TRUE(s.LoadOnline());
    int found = 0, notFound = 0;
    try {
        // Stands at index 1 although it was created first, with "Live Tapes" before it. The title
        // check below guards against working on the wrong album.
        TAlbumItem* paper = s.LocalAlbums.GetItem(1);
        ASSERT_EQ(paper->Title, QStringLiteral("Paper Boats"));
        s.SearchMissingTracks(*paper, found, notFound);
        ADD_FAILURE() << "a file that cannot be copied must be reported";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Could not copy file: "))) << e.what();
    }
    EXPECT_EQ(LibraryDump(), before);
    // No step may stay open, or a later undo would have an empty change to take back.
    EXPECT_FALSE(s.StepOpen());
    EXPECT_EQ(QDir(GetTempMusicFolder()).entryList(QDir::Files), tempBefore);
}
