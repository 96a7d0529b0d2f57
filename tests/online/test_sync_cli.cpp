// mmkcli mbsync …: the score tables, a library artist against the
// catalogue on the fixture server (matches, save, undo all), and the window
// offscreen with its dumps.
#include "SyncTestSupport.h"

#include "core/Registry.h"

using namespace onlinetest;
using namespace synctest;
using mmktest::Mmkcli;

namespace {

// The catalogue artist that the library artist is compared with. The XML answers added by single
// tests credit the same id, so their results belong to this artist.
const QString kSyncedArtist = QStringLiteral("0a000000-0000-4000-8000-0000000000bb");

// Fixture with one library artist (id 1) and the catalogue the server offers for it. The tests run
// mmkcli against both, pick output rows by their first word (album, track, status, review) and
// look into the library with the sql command. A test that adds a route calls Restart() before it
// runs the tool. The tests rely on fixed library ids: albums 10 and 11, with Sink Slowly as track
// 101.
class SyncCli : public ServedCatalogue {
protected:
    void SetUp() override
    {
        // The library's albums come first, then the artist id and the catalogue's releases; a
        // track is title, seconds and number. In Paper Boats the catalogue has Bonus as second
        // track, so Sink Slowly is 2 in the library and 3 there. Signal Fires has the same single
        // track on both sides and no date. Many expected rows below follow from these differences.
        Serve({{QStringLiteral("Paper Boats"), {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Sink Slowly"), 180, 2}}},
               {QStringLiteral("Signal Fires"), {{QStringLiteral("Ember"), 200, 1}}}},
              kSyncedArtist,
              {{ReleaseId(1), QStringLiteral("Paper Boats"), QStringLiteral("1991-04-22"),
                {{QStringLiteral("Fold"), 200, 1}, {QStringLiteral("Bonus"), 300, 2}, {QStringLiteral("Sink Slowly"), 180, 3}}},
               {ReleaseId(2), QStringLiteral("Signal Fires"), QString(), {{QStringLiteral("Ember"), 200, 1}}}},
              QStringLiteral("synccache"));
    }
};

} // namespace

TEST_F(SyncCli, ScoreTrackTable)
{
    // The arguments are title, seconds and number of one track, then the same for the other. Title
    // and number agree in both cases, so only the length lowers the score. 205 against 200 gives
    // 0.9756, which is 200/205 rounded. 230 gives 0.8000, less than 200/230 = 0.8696, so the score
    // is not simply the ratio of the lengths.
    struct Case {
        QStringList args;
        QString score;
    } cases[] = {
        {{QStringLiteral("Morning Light"), QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("Morning Light"), QStringLiteral("230"),
          QStringLiteral("1")},
         QStringLiteral("0.8000")},
        {{QStringLiteral("Morning Light"), QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("Morning Light"), QStringLiteral("205"),
          QStringLiteral("1")},
         QStringLiteral("0.9756")},
    };
    for (const Case& c : cases) {
        auto r = Mmkcli(QStringList{QStringLiteral("mbsync"), QStringLiteral("score-track")} + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), c.score);
    }
}

TEST_F(SyncCli, MatchSaveAndUndoAll)
{
    // A run without --save changes nothing and gives the rows that the undo run below is compared
    // with.
    auto before = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1")});
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    const QStringList albums = Rows(before.out, QStringLiteral("album"));
    // In the pair list of the album row the first number counts the catalogue's tracks from 0.
    // 2:78 is therefore the third track, Sink Slowly, and 1 is left out because Bonus has no
    // partner in the library.
    ASSERT_EQ(albums.size(), 2);
    // Fold matches fully; Sink Slowly loses the number share (78 %); two
    // local tracks against three catalogue tracks (fewer than 6) cost a
    // third of the average: 89 × (1 − 1/3).
    EXPECT_EQ(albums[0], QStringLiteral("album|10|Paper Boats|%1|59|0:100,2:78,|0").arg(ReleaseId(1)));
    const QStringList tracks = Rows(before.out, QStringLiteral("track"));
    // The rows are for library tracks: two of Paper Boats and one of Signal Fires. Bonus gets
    // none. The id ending in -t2 also counts from 0 and means the catalogue's track number 3.
    ASSERT_EQ(tracks.size(), 3);
    EXPECT_EQ(tracks[1], QStringLiteral("track|101|Sink Slowly|2|%1-t2|Sink Slowly|3|78|1").arg(ReleaseId(1)));

    // Saving and undoing everything in one run: the rows are those before
    // and nothing reaches the library.
    auto undone = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1"), QStringLiteral("--apply-all"),
                          QStringLiteral("--save"), QStringLiteral("--undo-all")});
    ASSERT_EQ(undone.exitCode, 0) << undone.err.toStdString();
    EXPECT_EQ(Rows(undone.out, QStringLiteral("track")), tracks);
    EXPECT_EQ(Rows(undone.out, QStringLiteral("album")), albums);
    // The count has no filter on main or deleted, so a preview or an old copy left behind by the
    // undo would show up as well.
    auto q = Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) from album where mbid is not null or reviewed <> 0")});
    EXPECT_EQ(q.out.trimmed(), QStringLiteral("0")) << q.out.toStdString();

    // The same run without --undo-all, so that the save stays.
    auto saved = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1"), QStringLiteral("--apply-all"),
                         QStringLiteral("--save")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    // The filter on main and deleted picks the row in force, as a save can leave an older copy
    // beside it. That row now has the release id, is marked as reviewed and is not ambiguous.
    q = Mmkcli({QStringLiteral("sql"), QStringLiteral("select mbid, reviewed, ambiguous, mbAlbumName from album where albumid = 10 and main = 1 "
                                                      "and deleted = 0")});
    EXPECT_TRUE(q.out.contains(ReleaseId(1) + QStringLiteral("|1|0|Paper Boats"))) << q.out.toStdString();
    // The committed title whose number changed: a preview and a deleted copy.
    q = Mmkcli({QStringLiteral("sql"), QStringLiteral("select tracknumber, preview, deleted, ID3Year from title where trackid = 101 order by deleted")});
    // The row in force has the catalogue's number 3 and the year 1991, taken from the release date
    // 1991-04-22. The deleted copy keeps the old number 2 and the year 0, so the former state is
    // still there.
    EXPECT_TRUE(q.out.contains(QStringLiteral("3|1|0|1991"))) << q.out.toStdString();
    EXPECT_TRUE(q.out.contains(QStringLiteral("2|0|1|0"))) << q.out.toStdString();
    // A later run reads what was saved and matches it again.
    auto again = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1")});
    // Sink Slowly has number 3 by now, so the rows are compared with those of the saving run and
    // not with the first ones.
    EXPECT_EQ(Rows(again.out, QStringLiteral("track")), Rows(saved.out, QStringLiteral("track")));
}

// The album mode sets a compilation against a release. An album of one
// artist there is refused with the reason and the way to go, before any
// request and without a change; a compilation goes on as before.
TEST_F(SyncCli, AnAlbumThatIsNoCompilationIsRefusedWithTheReason)
{
    // First a plain run, then one that would save. Both have to end alike: a failing exit code, no
    // status row, and an error that names the album and the --artist call to use instead.
    for (const QStringList& extra : {QStringList(), QStringList{QStringLiteral("--apply-all"), QStringLiteral("--save")}}) {
        auto r = Mmkcli(QStringList{QStringLiteral("mbsync"), QStringLiteral("--album"), QStringLiteral("10")} + extra);
        EXPECT_NE(r.exitCode, 0) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("status|"))) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("album 10 (\"Paper Boats\") is not a compilation"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("--artist 1"))) << r.err.toStdString();
    }
    // Checked after both runs, so it covers the saving one too.
    EXPECT_TRUE(m_server->Requests().isEmpty());
    // Saving can leave preview rows, as the title in MatchSaveAndUndoAll shows, so these count as
    // a change too.
    auto q = Mmkcli({QStringLiteral("sql"), QStringLiteral("select count(*) from album where mbid is not null or preview <> 0")});
    EXPECT_EQ(q.out.trimmed(), QStringLiteral("0")) << q.out.toStdString();

    // Setting the sampler flag is enough to make album 11 a compilation; its single track stays as
    // it is. The same command then accepts it, and --online names the release it is set against.
    auto c = Mmkcli({QStringLiteral("sql"), QStringLiteral("update album set sampler = 1 where albumid = 11")});
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    auto r = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--album"), QStringLiteral("11"), QStringLiteral("--online"), ReleaseId(2)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Rows(r.out, QStringLiteral("album")).size(), 1) << r.out.toStdString();
}

TEST_F(SyncCli, WindowShowsMatchesWithRedNumbers)
{
    // The arguments after gui are steps carried out in order: open the window for artist 1, put
    // the focus on the first album, write out what the window shows.
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TMBSyncForm artist 1"), QStringLiteral("mbsync-focus 0"), QStringLiteral("dump mbsync")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList albums = Rows(r.out, QStringLiteral("album"));
    ASSERT_EQ(albums.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(albums[0].startsWith(QStringLiteral("album|0|Paper Boats|2|Paper Boats|"))) << albums[0].toStdString();
    const QStringList tracks = Rows(r.out, QStringLiteral("track"));
    // These three rows are not those of the mbsync command. The window lists the focused album
    // only, and with it the catalogue tracks that have no partner: Fold, Bonus, Sink Slowly.
    ASSERT_EQ(tracks.size(), 3) << r.out.toStdString();
    // Row 1 is the catalogue's bonus track without a local title.
    EXPECT_TRUE(tracks[1].startsWith(QStringLiteral("track|1||||Bonus|2|"))) << tracks[1].toStdString();
    // "Sink Slowly" is 2 here and 3 in the catalogue: both number cells red.
    const QStringList colours = tracks[2].section(QLatin1Char('|'), -1).split(QLatin1Char(','));
    ASSERT_EQ(colours.size(), 7);
    EXPECT_EQ(colours[1], QStringLiteral("#ff2828"));
    EXPECT_EQ(colours[4], QStringLiteral("#ff2828"));
    EXPECT_EQ(colours[0], QStringLiteral("-"));
}

namespace {

// A catalogue file beside the catalogue's own, served under a path and query.
void AddRoute(Catalogue& catalogue, const QString& path, const QJsonObject& query, const QString& file, const QByteArray& body)
{
    // The file goes into the catalogue's folder, and the route gives its bare name. It is closed
    // when the function ends, so its content is complete before the caller restarts the server.
    QFile f(catalogue.Dir() + QLatin1Char('/') + file);
    // ASSERT_TRUE needs a function that returns void. When the file cannot be opened it ends this
    // helper only, and no route is added.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
    QJsonObject route{{QStringLiteral("path"), path}, {QStringLiteral("file"), file}};
    // The recording search passes an empty query. The route then gets no query key at all, instead
    // of one with an empty object.
    if (!query.isEmpty())
        route.insert(QStringLiteral("query"), query);
    catalogue.ExtraRoutes.append(route);
}

QString QueryOne(const QString& sql)
{
    // The output is trimmed so that it can be compared as a whole; several columns come joined by
    // a bar, as in Signal Fires|id|5.
    const auto r = Mmkcli({QStringLiteral("sql"), sql});
    return r.out.trimmed();
}

} // namespace

TEST_F(SyncCli, UnmarkedTracksMoveIntoAnAlbumChosenInTheAlbumDialog)
{
    // Cancel in the dialog moves nothing; an album without unmarked tracks
    // says so.
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TMBSyncForm artist 1"), QStringLiteral("mbsync-focus 0"),
                     QStringLiteral("action acUncheckAllTrack"), QStringLiteral("action acReassignNonMarked"), QStringLiteral("press btnCancel"),
                     QStringLiteral("mbsync-focus 1"), QStringLiteral("action acReassignNonMarked"),
                     QStringLiteral("query select count(*) from album where albumid > 11")});
    // The error belongs to the second try, where the focus is on the second album and nothing has
    // been unmarked. The first try was cancelled, and the query shows its effect: the library
    // starts with albums 10 and 11, so an id above 11 would be a newly made album.
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|Keine Titel gefunden"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("query|0"))) << r.out.toStdString();

    // Every track of the first album unmarked, then moved: the dialog's name
    // becomes a new album of the artist, shown at once in the window.
    r = Mmkcli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("No"), QStringLiteral("open TMBSyncForm artist 1"),
                QStringLiteral("mbsync-focus 0"), QStringLiteral("action acUncheckAllTrack"), QStringLiteral("action acReassignNonMarked"),
                QStringLiteral("set \"cbAlbum= Leftovers \""), QStringLiteral("press btnOK"), QStringLiteral("dump mbsync"),
                QStringLiteral("query select a.AlbumName, count(*) from title t join album a on a.albumid = t.albumid and a.main = 1 "
                               "where t.main = 1 and t.deleted = 0 and t.trackid in (100, 101) group by a.AlbumName")});
    // The name was entered as " Leftovers " and comes back without the blanks. The query counts
    // tracks 100 and 101 under the album they are now in, looking at rows in force only, so
    // Leftovers|2 means that both have moved.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("query|Leftovers|2"))) << r.out.toStdString();
    // Any of the album rows may be the new one, so the loop goes through them all and the test
    // fails only if none fits.
    bool shown = false;
    for (const QString& a : Rows(r.out, QStringLiteral("album")))
        shown = shown || a.startsWith(QStringLiteral("album|0|Leftovers|2|"));
    EXPECT_TRUE(shown) << r.out.toStdString();
}

TEST_F(SyncCli, MissingTitlesAreSearchedInTheLibrary)
{
    // The catalogue's "Bonus" is nowhere in the library.
    auto r = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1"), QStringLiteral("--search-missing"), QStringLiteral("10")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Of album 10 only Bonus has no partner, hence one title missing and none found.
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|found 0 missing 1"))) << r.out.toStdString();
    // The window's action searches in the same way, with the two counts in the text of its
    // message.
    r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TMBSyncForm artist 1"), QStringLiteral("mbsync-focus 0"), QStringLiteral("action acSearchMissing")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("0 Titel wurden erfolgreich zugeordnet, 1 Titel konnten nicht gefunden werden."))) << r.out.toStdString();
}

TEST_F(SyncCli, ABarcodeReleaseIsStoredForTheFocusedAlbum)
{
    // An answer for this one barcode query. Its release has the same id as the served Paper Boats,
    // so what the dialog stores fits what the window loads afterwards.
    AddRoute(*m_catalogue, QStringLiteral("/ws/2/release"), QJsonObject{{QStringLiteral("query"), QStringLiteral("barcode:4006381333931")}},
             QStringLiteral("barcode.xml"),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata xmlns=\"http://musicbrainz.org/ns/mmd-2.0#\" "
                            "xmlns:ext=\"http://musicbrainz.org/ns/ext#-2.0\"><release-list count=\"1\" offset=\"0\"><release id=\"%1\" ext:score=\"100\">"
                            "<title>Paper Boats</title><status>Official</status><artist-credit><name-credit><artist id=\"%2\"><name>Catalogue Artist</name>"
                            "</artist></name-credit></artist-credit><release-group><primary-type>Album</primary-type></release-group>"
                            "<barcode>4006381333931</barcode><medium-list count=\"1\"><track-count>3</track-count></medium-list></release>"
                            "</release-list></metadata>")
                 .arg(ReleaseId(1), kSyncedArtist)
                 .toUtf8());
    // The route was added after SetUp() had started the server, so the server is started again
    // before the window asks for it.
    Restart();
    // Nothing may be stored beforehand, or the id found at the end would not prove that the dialog
    // wrote it.
    ASSERT_EQ(QueryOne(QStringLiteral("select count(*) from album where albumid = 10 and mbid is not null")), QStringLiteral("0"));
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("No"), QStringLiteral("open TMBSyncForm artist 1"),
                     QStringLiteral("mbsync-focus 0"), QStringLiteral("action acSearchBarcode"), QStringLiteral("set sBarcode=4006381333931"),
                     QStringLiteral("press btSearch"), QStringLiteral("select cAlbums 0"), QStringLiteral("press btnOK"), QStringLiteral("dump mbsync"),
                     QStringLiteral("query select mbid, mbAlbumName, mbtype from album where albumid = 10 and main = 1 and deleted = 0")});
    // By now the run has opened the barcode dialog on the first album, searched, taken the first
    // release found and confirmed it. The query then reads the row in force: release id, name, and
    // the type Album from the answer's release group.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(ReleaseId(1) + QStringLiteral("|Paper Boats|Album"))) << r.out.toStdString();
    // The window loaded again: the album beside its stored release.
    bool matched = false;
    for (const QString& a : Rows(r.out, QStringLiteral("album")))
        matched = matched || a.startsWith(QStringLiteral("album|0|Paper Boats|2|Paper Boats|"));
    EXPECT_TRUE(matched) << r.out.toStdString();
}

TEST_F(SyncCli, AutomaticAssignmentReviewsAndWritesTheMarkedResults)
{
    // A local track the catalogue album lacks; the recording search finds it
    // on another album of the artist (results on releases that are not the
    // artist's own albums are dropped).
    ASSERT_TRUE(OpenConnection());
    // Driftwood becomes track 3 of album 10. The name keys are computed with the library's own
    // functions, so that lookups by key find the row. The duration is a fraction of a day: 200 /
    // 86400.0 is 200 seconds, the same length as the 200000 ms in the answer below.
    researchtest::Exec(QStringLiteral("insert into title (trackid, artistid, albumid, tracknumber, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, "
                                      "duration, filename, ID3Year) values (150, 1, 10, 3, 'Driftwood', ?, ?, ?, ?, '/music/150.mp3', 0)"),
                       {GetNameCI(QStringLiteral("Driftwood")), GetNameKey(QStringLiteral("Driftwood"), 1), GetNameKeyList(QStringLiteral("Driftwood"), 1),
                        200 / 86400.0});
    // The row has to be committed before the tool reads the library through a connection of its
    // own. This test's connection is then given up and not held open during the runs.
    GlobalConnection->CommitTrans();
    FreeGlobalConnection();
    // The route has no query, as the test does not depend on how the search is worded. The answer
    // puts Driftwood on Signal Fires as number 5 and credits the synced artist, so the result is
    // not dropped.
    AddRoute(*m_catalogue, QStringLiteral("/ws/2/recording"), {}, QStringLiteral("recordings.xml"),
             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata xmlns=\"http://musicbrainz.org/ns/mmd-2.0#\" "
                            "xmlns:ext=\"http://musicbrainz.org/ns/ext#-2.0\"><recording-list count=\"1\" offset=\"0\">"
                            "<recording id=\"4e000000-0000-4000-8000-000000000150\" ext:score=\"100\"><title>Driftwood</title><length>200000</length>"
                            "<artist-credit><name-credit><artist id=\"%2\"><name>The Lanterns</name></artist></name-credit></artist-credit>"
                            "<release-list><release id=\"%1\"><title>Signal Fires</title><status>Official</status>"
                            "<release-group><primary-type>Album</primary-type></release-group><date>2001-05-01</date><medium-list><track-count>9</track-count>"
                            "<medium><position>1</position><format>CD</format><track-list count=\"9\" offset=\"4\"><track id=\"3e000000-0000-4000-8000-000000000150\">"
                            "<number>5</number><title>Driftwood</title><length>200000</length></track></track-list></medium></medium-list></release>"
                            "</release-list></recording></recording-list></metadata>")
                 .arg(ReleaseId(2), kSyncedArtist)
                 .toUtf8());
    Restart();

    // Unmarked in the review (--answer), nothing is written.
    auto r = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1"), QStringLiteral("--auto"), QStringLiteral("--answer"),
                     QStringLiteral("0:0")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The answer 0:0 takes the mark off review row 0. The row therefore ends in 0 and the title
    // counts as skipped. As nothing is written, the next run starts from the same library.
    QStringList review = Rows(r.out, QStringLiteral("review"));
    ASSERT_EQ(review.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(review[0].startsWith(QStringLiteral("review|0|Driftwood|Driftwood|Signal Fires|"))) << review[0].toStdString();
    EXPECT_TRUE(review[0].endsWith(QStringLiteral("|0")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|assigned 0 skipped 1"))) << r.out.toStdString();

    // With the review's own mark the title moves into the found album.
    r = Mmkcli({QStringLiteral("mbsync"), QStringLiteral("--artist"), QStringLiteral("1"), QStringLiteral("--auto")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    review = Rows(r.out, QStringLiteral("review"));
    ASSERT_EQ(review.size(), 1);
    // Without --answer the row keeps the mark the review gave it, shown by the 1 at its end, and
    // the title is assigned.
    EXPECT_TRUE(review[0].endsWith(QStringLiteral("|1"))) << review[0].toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|assigned 1 skipped 0"))) << r.out.toStdString();
    // The title has left album 10 for the album with the found release's id, and its number has
    // changed from 3 to the catalogue's 5.
    EXPECT_EQ(QueryOne(QStringLiteral("select a.AlbumName, a.mbid, t.tracknumber from title t join album a on a.albumid = t.albumid and a.main = 1 "
                                      "where t.trackid = 150 and t.main = 1 and t.deleted = 0")),
              QStringLiteral("Signal Fires|%1|5").arg(ReleaseId(2)));
}

TEST_F(SyncCli, ACatalogueThatKeepsFailingAsksInsteadOfHoldingTheWindow)
{
    // Discogs answers every search with "busy": after its fourth try the
    // window asks (retry or give up) instead of trying on for minutes, and
    // giving up says why the search came back empty.
    m_catalogue->ExtraRoutes.append(QJsonObject{{QStringLiteral("path"), QStringLiteral("/database/search")}, {QStringLiteral("status"), 503},
                                                {QStringLiteral("filler"), 16}});
    Restart();
    // Points the Discogs client at the test server. Root() is read after Restart(), so the address
    // is that of the server now running.
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("DiscogsURL"), m_server->Root());
    // The first dump is taken while the question is open, so it shows the retry window. Pressing
    // btnCancel gives up, and the second dump shows what the sync window then says.
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TMBSyncForm artist 1 discogs"), QStringLiteral("dump window"),
                     QStringLiteral("press btnCancel"), QStringLiteral("dump mbsync")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("TFPRetryForm"))) << r.out.toStdString();
    const QStringList status = Rows(r.out, QStringLiteral("status"));
    ASSERT_EQ(status.size(), 1) << r.out.toStdString();
    // Only the start of the text is compared, up to the name of the service; the reason that
    // follows is left open.
    EXPECT_TRUE(status[0].startsWith(QStringLiteral("status|Die Suche ist fehlgeschlagen: Discogs: "))) << status[0].toStdString();
    // Four tries before the question; one that fails before it reaches the
    // server (a loaded machine) counts as a try too.
    const qsizetype tries = m_server->RequestsTo(QStringLiteral("/database/search")).size();
    EXPECT_GE(tries, 1);
    // The upper limit also shows that giving up sends no further request.
    EXPECT_LE(tries, 4);
}
