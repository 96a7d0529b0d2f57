// The review of fingerprint results: loading the pending answers of the
// library into files and candidates, the automatic choice and the result
// states, the album mode, the user's choices, and applying them as previews
// (taken back by a rollback). The answers are puidcache rows written by SQL,
// as the lookup leaves them.
#include "AnalysisTestSupport.h"

#include "analysis/FingerprintData.h"
#include "analysis/FingerprintResults.h"
#include "core/Registry.h"
#include "database/RowLookup.h"

#include <QRegularExpression>

using namespace analysistest;

namespace {

// One answer row in the making. The constructor takes the values that most cases vary; number,
// genre, ids and year are set on the object afterwards. Because the constructor is not explicit, a
// plain brace list such as {"Song", "Band", "Best", "Album"} can be handed straight to Cache().
// Seconds stay in seconds here, Cache() turns them into the unit of the table.
struct Answer {
    Answer(const QString& t, const QString& ar, const QString& al, const QString& ty, double s = 180, int st = 0)
        : title(t), artist(ar), album(al), type(ty), seconds(s), status(st)
    {
    }
    QString title, artist, album, type;
    double seconds = 180;
    int status = 0;
    // Differs on purpose from the track number 4 that Title() stores, so a test can tell the
    // answer's number from the file's own: after applying an answer that leaves this default, the
    // title shows 1 instead of 4.
    QString nr = QStringLiteral("1");
    QString genre, artistMbid, albumMbid;
    int year = 0;
};

// Starts each test with an empty library on the shared GlobalConnection. A test builds titles with
// Title(), gives them answers with Cache(), and calls Commit() before it loads results or runs the
// driver. SetUp empties the library but not the settings store, so a test that depends on a stored
// setting writes it itself.
struct FpResultsTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        TMerge m;
        m.ClearLibrary();
        // Emptying the library may leave savepoints open. CommitTrans is repeated until the depth
        // is 0, and one further call then ends the outermost transaction, so the test begins with
        // nothing pending.
        while (GlobalConnection->SavepointDepth > 0)
            GlobalConnection->CommitTrans();
        GlobalConnection->CommitTrans();
    }
    void TearDown() override
    {
        // TearDown also runs when the ASSERT in SetUp failed, and then there may be no connection,
        // hence the check. Savepoints a test left open are rolled back instead of committed, so a
        // test that stopped halfway adds nothing more to the library.
        if (GlobalConnection)
            while (GlobalConnection->SavepointDepth > 0)
                GlobalConnection->RollbackTrans();
    }

    static int Artist(const QString& name) { return GetArtistID(name, TMerge::NameKeyMode(), true, true); }
    // Looks the album up by name, artist and folder and creates it if needed, so calling it again
    // with the values Title() used gives the id of the same album. A compilation belongs to no
    // single artist and passes -1 in place of the artist id.
    static int Album(const QString& name, int artist, int folder = 1, bool sampler = false)
    {
        return GetAlbumID(name, sampler ? -1 : artist, folder, QString(), TMerge::NameKeyMode(), sampler, true, false, 0, 0);
    }
    // A title with a pending result (puidstate 1) of the last search.
    static int Title(const QString& artist, const QString& album, const QString& title, const QString& file, double seconds,
                     const QString& puid, int fpchk = 1, int folder = 1)
    {
        // The ids build on each other: the album needs the artist, the title needs both. A second
        // call with the same title, artist and album would hit the same row and overwrite its file
        // name and puid, so tests vary at least one of the three.
        const int a = Artist(artist);
        const int l = Album(album, a, folder);
        const int id = GetTitleID(title, a, l, TMerge::NameKeyMode(), true);
        // Durations are stored as fractions of a day: 180 seconds become 180 / 86400, about
        // 0.00208. Number 4, genre Pop and year 1999 are the same for all titles made here, and
        // they turn up in later expectations wherever the file's own values must survive.
        Exec(QStringLiteral("update title set filename = ?, sourcefilename = '', duration = ?, puid = ?, puidstate = 1, "
                            "fpchk = ?, tracknumber = 4, genre = 'Pop', ID3Year = 1999 where trackid = ?"),
             {file, seconds / 86400.0, puid, fpchk, id});
        return id;
    }
    static void Cache(const QString& puid, const Answer& a)
    {
        // The values are bound, so a quote in a name or an id needs no escaping. The score is a
        // fraction in the table and a percentage in the results: 0.9 comes out as 90 in the
        // driver's candidate lines. Several calls with the same puid give one file several
        // candidates.
        Exec(QStringLiteral("insert into puidcache (puid, Artistname, AlbumName, AlbumType, AlbumCountry, TrackName, TrackNumber, "
                            "AlbumMBID, ArtistMBID, Genre, ID3Year, Status, duration, score, checkedon) "
                            "values (?, ?, ?, ?, 'DE', ?, ?, ?, ?, ?, ?, ?, ?, 0.9, 0)"),
             {puid, a.artist, a.album, a.type, a.title, a.nr, a.albumMbid, a.artistMbid, a.genre, a.year, a.status,
              a.seconds / 86400.0});
    }
    // Everything made so far becomes the committed library.
    static void Commit()
    {
        // Rows still marked as previews would be taken back by a later RollbackPreview together
        // with the changes under test. Clearing the mark makes them the state a rollback has to
        // return to. The table name is put into the text because SQL cannot bind a name.
        for (const char* t : {"artist", "album", "title"})
            Exec(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(t)));
        while (GlobalConnection->SavepointDepth > 0)
            GlobalConnection->CommitTrans();
        GlobalConnection->CommitTrans();
    }
    // Gives nullptr when the title is not among the loaded files, which the tests also use to show
    // that a file was left out. The item belongs to the results object, so callers must not delete
    // it.
    static fpdata::TFileItem* File(TFingerprintResults& r, int id)
    {
        for (fpdata::TFileItem* f : r.Files)
            if (f->TrackID == id)
                return f;
        return nullptr;
    }
};

TEST(FingerprintModel, CopyAndDefaults)
{
    fpdata::TFileItem f;
    // In a new item -1 means "none" for the choice and the ids. An index or id of 0 would not do
    // for that, as 0 is the first candidate.
    EXPECT_EQ(f.Selected, -1);
    EXPECT_EQ(f.CurArtistID, -1);
    EXPECT_EQ(f.CurAlbumID, -1);
    EXPECT_EQ(f.CurFolderID, -1);
    // The file takes over the new candidate and returns it, so the pointer can be filled in
    // afterwards without being freed here.
    auto* m = f.AddMatch(new fpdata::TMatchItem);
    EXPECT_EQ(m->SamplerMode, -1);
    EXPECT_EQ(m->TargetFolderID, -1);
    EXPECT_EQ(m->TargetAlbumID, -1);
    m->Title = QStringLiteral("T");
    m->OrgTrackNumber = QStringLiteral("7");
    m->AlbumMBID = "x'y";
    m->Status = 1;
    m->Score = 93;
    // The same candidate is now reachable twice: from the file's list of matches, which owns it,
    // and through track, artist and album entry, which merely refer to it. If the entry freed it
    // as well, the end of the test would delete it a second time.
    auto* entry = new fpdata::TAlbumItem;
    entry->Match = m;
    auto* artist = new fpdata::TArtistItem;
    artist->Albums.Add(entry);
    auto* track = f.Tracks.Add(new fpdata::TTrackItem);
    track->Artists.Add(artist);
    // The copy is a separate object that belongs to the caller, hence the unique_ptr. It keeps the
    // original's Index, so it still tells which candidate of the file it was made from.
    std::unique_ptr<fpdata::TMatchItem> copy(fpdata::CopyMatchItem(*m));
    EXPECT_EQ(copy->Index, m->Index);
    EXPECT_EQ(copy->Title, m->Title);
    EXPECT_EQ(copy->OrgTrackNumber, QStringLiteral("7"));
    EXPECT_EQ(copy->AlbumMBID, m->AlbumMBID);
    EXPECT_EQ(copy->Status, 1);
    EXPECT_EQ(copy->Score, 93);
    // Freeing the file frees the candidate once (the album entry only points at it).
}

// One title with its answers and the outcome expected after loading. Besides -1, selected may be
// -2, which means that the case does not check the choice. An empty puid is replaced by one made
// from the case's position.
struct LoadCase {
    const char* name;
    std::vector<Answer> answers;
    int state;
    int selected; // -1 none
    QString puid = QString();
};

TEST_F(FpResultsTest, LoadingChoosesAndClassifies)
{
    const Answer same{"Song", "Band", "Record", "Album"};
    // States as the cases show them: 0 no usable answer, 1 a single one, 2 equal to the file's
    // tags, 3 the albums differ, 4 the artists, 5 the titles, 6 several of these, 7 an id starting
    // with #. In "confirmed wins" the answer with status 1 is chosen although it is a Single 60
    // seconds off and its rival an Album with the exact duration.
    const std::vector<LoadCase> cases{
        {"no answer", {}, 0, -1},
        {"one candidate", {{"Other", "Group", "Disc", "Album"}}, 1, 0},
        // Rows come ordered by answer title: "Song" before "Zeta".
        {"equal to the tags", {{"Zeta", "Group", "Disc", "Album"}, same}, 2, 0},
        {"three albums", {{"Song", "Band", "A1", "Album"}, {"Song", "Band", "A2", "Album"}, {"Song", "Band", "A3", "Album"}}, 3, -2},
        {"two artists", {{"Song", "Band", "A1", "Album"}, {"Song", "Other", "A1", "Album"}}, 4, -2},
        {"two titles", {{"Song", "Band", "A1", "Album"}, {"Tune", "Band", "A1", "Album"}}, 5, -2},
        {"mixed", {{"Song", "Band", "A1", "Album"}, {"Tune", "Other", "A1", "Album"}}, 6, -2},
        // Single 3 s off (7) loses against Album 6 s off (6).
        {"single against album", {{"Song", "Band", "Xa", "Single", 183}, {"Song", "Band", "Xb", "Album", 186}}, 3, 1},
        {"confirmed wins", {{"Song", "Band", "Xa", "Album", 180}, {"Song", "Band", "Xb", "Single", 240, 1}}, 3, 1},
        {"id with #: no choice by duration", {{"Other", "Group", "Disc", "Album"}}, 7, -1, QStringLiteral("#local")},
        {"empty answer row", {{"", "", "", "", 0}}, 0, -1},
    };
    // Files named with a quote, one that does not exist: loading reads only the library.
    std::vector<int> ids;
    // Numbers the cases. It goes into the puid, the album and the folder, so that no case shares
    // answers or a title row with another one.
    int n = 0;
    for (const LoadCase& c : cases) {
        const QString puid = c.puid.isEmpty() ? QStringLiteral("puid-%1").arg(n) : c.puid;
        // A title is one per name and album: every case has an album of its own.
        const QString album = c.state == 2 ? QStringLiteral("Record") : QStringLiteral("Rec %1").arg(n);
        ids.push_back(Title(QStringLiteral("Band"), album, QStringLiteral("Song"),
                            QStringLiteral("/music/%1/it's %2.mp3").arg(n).arg(QLatin1String(c.name)), 180, puid));
        for (const Answer& a : c.answers)
            Cache(puid, a);
        ++n;
    }
    // A cached row of NULLs and an answer with no duration.
    const int nulls = Title(QStringLiteral("Band"), QStringLiteral("Nulls"), QStringLiteral("Song"), QStringLiteral("/music/nulls.mp3"), 0,
                            QStringLiteral("puid-null"));
    // Every column but the puid is NULL, and the title itself has duration 0. Loading must get
    // through both and make no candidate out of the row, which leaves the file in state 0 like one
    // without an answer.
    Exec(QStringLiteral("insert into puidcache (puid) values ('puid-null')"));
    Commit();

    TFingerprintResults r;
    r.LoadResults(false);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        fpdata::TFileItem* f = File(r, ids[i]);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->State, cases[i].state);
        if (cases[i].selected != -2) {
            EXPECT_EQ(f->Selected, cases[i].selected);
        }
    }
    fpdata::TFileItem* f = File(r, nulls);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->State, 0);
    EXPECT_TRUE(f->Matches.IsEmpty());
    // Index 2 is the case "equal to the tags". A case inserted before it would move it, and this
    // line would have to follow.
    EXPECT_TRUE(File(r, ids[2])->Exact);
}

TEST_F(FpResultsTest, AnAnswerWithoutTheDiscPartTakesTheFilesDiscPart)
{
    const int t = Title(QStringLiteral("Band"), QStringLiteral("Best Of (Disc 2)"), QStringLiteral("Song"), QStringLiteral("/m/d.mp3"), 180,
                        QStringLiteral("dp"));
    // The file's album is "Best Of (Disc 2)". The first answer names the same album without the
    // disc part and receives it; the second names another album and stays as it is. The addition
    // also matters for the choice: only with it does an answer equal the file's album, so that
    // candidate 0 is selected.
    Cache(QStringLiteral("dp"), {"Song", "Band", "Best Of", "Album"});
    Cache(QStringLiteral("dp"), {"Song", "Band", "Other Record", "Album"});
    Commit();
    TFingerprintResults r;
    r.LoadResults(false);
    fpdata::TFileItem* f = File(r, t);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Matches.Count(), 2);
    EXPECT_EQ(f->Matches[0]->Album, QStringLiteral("Best Of (Disc 2)"));
    EXPECT_EQ(f->Matches[1]->Album, QStringLiteral("Other Record"));
    // The album choice finds the file's album among the answers.
    EXPECT_EQ(f->Selected, 0);
}

TEST_F(FpResultsTest, ScopeFilterAndAlbumMode)
{
    // Ten files of one folder: eight answers name A, two B.
    std::vector<int> ids;
    // The two folders lie on either side of the share album mode asks for: 8 of 10 answers are
    // enough to give the whole folder one album, 7 of 10 are not. In the second folder every
    // answer that names an album names Alpha, yet the three without one keep it from winning.
    for (int i = 0; i < 10; ++i) {
        const QString puid = QStringLiteral("p%1").arg(i);
        ids.push_back(Title(QStringLiteral("Band"), QStringLiteral("Old"), QStringLiteral("S%1").arg(i),
                            QStringLiteral("/m/one/%1.mp3").arg(i), 180, puid));
        Cache(puid, {QStringLiteral("S%1").arg(i), "Band", i < 8 ? "Alpha" : "Beta", "Album"});
    }
    // Ten of another: seven A, three without an album.
    for (int i = 0; i < 10; ++i) {
        const QString puid = QStringLiteral("q%1").arg(i);
        ids.push_back(Title(QStringLiteral("Band"), QStringLiteral("Old"), QStringLiteral("T%1").arg(i),
                            QStringLiteral("/m/two/%1.mp3").arg(i), 180, puid));
        Cache(puid, {QStringLiteral("T%1").arg(i), "Band", i < 7 ? "Alpha" : "", "Album"});
    }
    // fpchk 0 marks a title that does not belong to the last search. LoadResults(false) leaves it
    // out, LoadResults(true) brings it in, although its result is pending like the others.
    const int older = Title(QStringLiteral("Band"), QStringLiteral("Old"), QStringLiteral("U"), QStringLiteral("/m/three/u.mp3"), 180,
                            QStringLiteral("u"), 0);
    Commit();

    TFingerprintResults r;
    r.LoadResults(false);
    EXPECT_EQ(File(r, older), nullptr);
    r.LoadResults(true);
    EXPECT_NE(File(r, older), nullptr);

    // The mode takes effect while loading, so it has to be set before the call. Files 8 and 9 have
    // just an answer for Beta and still end up with Alpha selected.
    r.AlbumMode = true;
    r.LoadResults(false);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(File(r, ids[size_t(i)])->SelectedMatch()->Album, QStringLiteral("Alpha")) << i;
    // The second folder is left as loaded: no file got an album candidate.
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(File(r, ids[size_t(i)])->Matches.Count(), 1) << i;

    // The filter: only numbers reach the statement, and the list shows only its states.
    r.AlbumMode = false;
    // The text is split at its commas into "1", "7", "-2) or (1=1" and "6". The third piece is not
    // a number and is dropped as a whole, the others keep their order, which gives "1,7,6". The
    // new filter shows in the rows after the next load.
    r.SetFilter(QStringLiteral("1,7,-2) or (1=1,6"));
    EXPECT_EQ(r.Filter(), QStringLiteral("1,7,6"));
    r.LoadResults(true);
    for (fpdata::TFileItem* row : r.Rows())
        EXPECT_TRUE(row->State == 1 || row->State == 6 || row->State == 7);
}

TEST_F(FpResultsTest, DriverPrintsFilesAndCandidates)
{
    const int a = Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Song"), QStringLiteral("/m/it's.mp3"), 180,
                        QStringLiteral("pa"));
    Cache(QStringLiteral("pa"), {"Song", "Band", "Best", "Album"});
    Cache(QStringLiteral("pa"), {"Song", "Band", "Live", "Single", 200});
    const int b = Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Gone"), QStringLiteral("/m/missing.mp3"), 180,
                        QStringLiteral("pb"));
    Commit();
    // The first title has two answers that differ in the album, so its state is 3, and --choose
    // moves the choice to candidate 1. The second has no answer: setting a title on it creates
    // candidate 0 from the file's own values, with the new title, score 0 and number 4. Its state
    // stays 0, as the edit is no answer of the lookup.
    auto r = mmktest::Mmkcli({"fp", "results", "--choose", QStringLiteral("%1=1").arg(a), "--set", QStringLiteral("%1:title=New").arg(b)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("file|%1|3|1|Song|Band|Live|1\n").arg(a))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("cand|%1|0|Song|Band|Best|Album|90|0\n").arg(a))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("file|%1|0|0|New|Band|Record|4\n").arg(b))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("cand|%1|0|New|Band|Record||0|1\n").arg(b))) << r.out.toStdString();
    // The title has the candidates 0 and 1. A choice outside that range must end the run with an
    // error instead of being skipped in silence.
    r = mmktest::Mmkcli({"fp", "results", "--choose", QStringLiteral("%1=5").arg(a)});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no candidate 5"))) << r.err.toStdString();
}

TEST_F(FpResultsTest, WindowListsRowsAndTakesTheResearchResult)
{
    const int a = Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Song"), QStringLiteral("/m/a.mp3"), 180,
                        QStringLiteral("wa"));
    Cache(QStringLiteral("wa"), {"Song", "Band", "Record", "Album"});
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("B"), QStringLiteral("/m/b.mp3"), 180, QStringLiteral("wb"));
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("C"), QStringLiteral("/m/c.mp3"), 180, QStringLiteral("wc"));
    Cache(QStringLiteral("wc"), {"Cee", "Band", "Record", "Album"});
    Commit();
    // Three rows for three situations: an answer equal to the tags, no answer at all, and an
    // answer with another title. The result handed over by fp-research then replaces the new
    // values of the focused file, and both dumps are repeated to show the list and the details
    // following it.
    auto r = mmktest::Mmkcli({"gui", "--answer", "No", "open TFingerprintResultForm", "dump fpresult", "dump fpdetails",
                              "fp-research Artist 3 Found Album", "dump fpresult", "dump fpdetails", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("fpresult|3|3|3 Datensätze|")) || r.out.contains(QStringLiteral("fpresult|3|3|1/3|")))
        << r.out.toStdString();
    // The file whose answer equals its tags: green new values; the one without answers: italic, dark red.
    EXPECT_TRUE(r.out.contains(QStringLiteral("row|%1|2|0|0|").arg(a))) << r.out.toStdString();
    // Without an answer the row shows the file's own values, here title B with number 4.
    EXPECT_TRUE(r.out.contains(QStringLiteral("|#b40000|1|B|Band|Record|4|Pop|1999\n"))) << r.out.toStdString();
    // The handed-over result brings title, artist, album and number 3. It says nothing about genre
    // and year, so Pop and 1999 are still those of the file.
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Found|Artist|Album|3|Pop|1999\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("field|0|Band|Artist|0\n"))) << r.out.toStdString();
}

TEST_F(FpResultsTest, TheCurrentValuesFollowAnAlbumRenamedInAnotherWindow)
{
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Song"), QStringLiteral("/m/a.mp3"), 180, QStringLiteral("wa"));
    Cache(QStringLiteral("wa"), {"Tune", "Band", "Record", "Album"});
    // Finds the album that Title() has just made, as name, artist and folder are the same. Its id
    // is needed to open the album dialog on it.
    const int album = Album(QStringLiteral("Record"), Artist(QStringLiteral("Band")));
    Commit();
    // The album dialog renames the focused file's album while the window is
    // open: its current values follow by themselves, the answer stays.
    auto r = mmktest::Mmkcli({"gui", "--answer", "No", "open TFingerprintResultForm", "dump fpdetails",
                              QStringLiteral("open TAlbumPropertiesForm %1").arg(album), "set sNameA=Platte", "press btnOK",
                              "await-dump fpdetails |Platte| 60000"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    QStringList albums, titles;
    for (const QString& l : lines) {
        // A detail line holds the field's number, its current value and its new value; 1 is the
        // album and 2 the title. Sections 2 to 3 cut out the pair, so "Platte|Record" means that
        // the file's album was renamed while the answer still says Record.
        if (l.startsWith(QLatin1String("field|1|")))
            albums << l.section(QLatin1Char('|'), 2, 3);
        if (l.startsWith(QLatin1String("field|2|")))
            titles << l.section(QLatin1Char('|'), 2, 3);
    }
    EXPECT_EQ(albums, (QStringList{"Record|Record", "Platte|Record"})) << r.out.toStdString();
    EXPECT_EQ(titles, (QStringList{"Song|Tune", "Song|Tune"})) << r.out.toStdString();
}

TEST_F(FpResultsTest, AggregatedViewOffersTheAlbumsOfATitleInADropDown)
{
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Song"), QStringLiteral("/m/a.mp3"), 180, QStringLiteral("ag"));
    Cache(QStringLiteral("ag"), {"Song", "Band", "A1", "Album", 180, 1});
    Cache(QStringLiteral("ag"), {"Song", "Band", "A2", "Album"});
    Cache(QStringLiteral("ag"), {"Song", "Band", "A3", "Album"});
    Commit();
    // The aggregated view belongs to the expert mode, so both settings are needed, and they must
    // be stored before the window opens and reads them.
    RegistryWriteInteger(QStringLiteral("Storage\\FPResult"), QStringLiteral("ShowAlbum"), 1);
    RegistryWriteInteger(QStringLiteral("Storage\\FPResult"), QStringLiteral("Aggregate"), 1);
    auto r = mmktest::Mmkcli({"gui", "--answer", "No", "open TFingerprintResultForm", "dump fpcands", "fp-album 2", "dump fpresult",
                              "dump fpcands", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Title and artist are the same in all three answers, so they fold into one row, and [3]
    // counts the albums behind it. A1 is shown first because its answer is the confirmed one.
    // Picking item 2 of the drop-down switches both the candidate row and the file's row to A3;
    // its 180 seconds are written as 00:03:00.
    EXPECT_TRUE(r.out.contains(QStringLiteral("cand|Band|Song|[3] A1|Album|1|1\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("album-item|2|A3 [1, 00:03:00]\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Song|Band|A3|1|Pop|1999\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("cand|Band|Song|[3] A3|Album|1|1\n"))) << r.out.toStdString();
}

TEST_F(FpResultsTest, FilterAndOptionDialogs)
{
    Commit();
    // The number of a check box is one above the state it stands for: CheckBox2 is state 1,
    // CheckBox7 state 6, CheckBox3 state 2. Of the text "1,7,-2,6" the dialog has boxes for 1 and
    // 6, so 7 and -2 do not come back in its answer.
    auto r = mmktest::Mmkcli({"gui", "open TFingerprintFilterForm 1,7,-2,6", "dump fpfilter", "set CheckBox2=0", "set CheckBox7=0",
                              "dump fpfilter", "set CheckBox3=1", "dump fpfilter", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // 1 and 6 ticked ("Alle anzeigen" grey), then none (OK off), then one.
    EXPECT_TRUE(r.out.contains(QStringLiteral("fpfilter|1,6|1|1\nfpfilter||0|0\nfpfilter|2|1|1\n"))) << r.out.toStdString();

    // Cancel stores the choices too; a new compilation folder is listed only among the compilations.
    r = mmktest::Mmkcli({"gui", "open TFingerPrintResultOptionsForm", "set cbTitle=0", "set cbAlbum=1", "set rbRenA3=1",
                         "fp-newfolder compilation Mixe", "dump fpoptions", "press btnCancel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("combo|compilation|Mixe\n"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("combo|normal|Mixe\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("newfolder|Mixe|"))) << r.out.toStdString();
    // A second run proves that the choices were stored, not just kept in the open dialog. The
    // folder has outlived Cancel as well: asking for a normal folder named Mixe is refused because
    // a compilation folder has that name, so the two kinds share one set of names.
    r = mmktest::Mmkcli({"gui", "open TFingerPrintResultOptionsForm", "dump fpoptions", "fp-newfolder normal Mixe", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("fpoptions|UseTitle=0|UseArtist=1|UseAlbum=1|RenA1=0|RenA2=0|RenA3=1|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Ein Ordner mit diesem Namen existiert bereits.")) ||
                r.out.contains(QStringLiteral("A folder with this name already exists.")))
        << r.out.toStdString();
    // In simple mode "as chosen in the list" turns into the artist's album, without the album box.
    r = mmktest::Mmkcli({"gui", "open TFingerPrintResultOptionsForm", "set rbRenA1=1", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The stored choice is RenA1, which simple mode does not show. It must not stay active behind
    // a hidden button, so RenA2 is taken instead, and the album box stored as ticked counts as
    // off.
    r = mmktest::Mmkcli({"gui", "open TFingerPrintResultOptionsForm --simple", "dump fpoptions", "close"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("fpoptions|UseTitle=0|UseArtist=1|UseAlbum=0|RenA1=0|RenA2=1|RenA3=0|RenA1Visible=0")))
        << r.out.toStdString();
}

TEST_F(FpResultsTest, WindowLayoutSettingsAndSaveQuestion)
{
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Song"), QStringLiteral("/m/a.mp3"), 180, QStringLiteral("la"));
    Cache(QStringLiteral("la"), {"Song", "Band", "Other", "Album"});
    Commit();
    // The key is made of CW, the list's number and the column's number, so these are columns 2 and
    // 3 of list 1. The stored 3 is too narrow to grab and comes back as 10, the large width stays
    // well above 100. AutoSize is off because fitting the columns would replace the stored widths.
    RegistryWriteInteger(QStringLiteral("Storage\\FPResult"), QStringLiteral("CW12"), 2000);
    RegistryWriteInteger(QStringLiteral("Storage\\FPResult"), QStringLiteral("CW13"), 3);
    RegistryWriteInteger(QStringLiteral("Storage\\FPResult"), QStringLiteral("AutoSize"), 0);
    // Removing the only row leaves nothing to save: closing asks nothing.
    auto r = mmktest::Mmkcli({"gui", "open TFingerprintResultForm", "dump fpcolumns", "fp-take 0", "action acRemove", "dump fpresult",
                              "action acExpertMode", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Takes the text after "col|1|2|" up to the next bar, which is the width. If the line were
    // missing, the text would be empty, toInt() would give 0, and the check would fail as it
    // should.
    const QString width = r.out.section(QStringLiteral("col|1|2|"), 1, 1).section(QLatin1Char('|'), 0, 0);
    EXPECT_GT(width.toInt(), 100) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("col|1|3|10|"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|1|1|1|"))) << r.out.toStdString();
    // The window's settings were written on close: the mode switched to simple.
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Storage\\FPResult"), QStringLiteral("ShowAlbum"), -1), 0);
    // Removing a row settles its result: the state goes from 1 to -1 in the library, so the file
    // is no longer offered when the results are loaded again.
    EXPECT_EQ(FirstRow(QStringLiteral("select puidstate from title where filename = '/m/a.mp3'")), QStringLiteral("-1"));
}

TEST_F(FpResultsTest, InPlaceEditsChainDownTheListWithF2AndDown)
{
    for (const char* name : {"a", "b", "c"}) {
        const QString n = QString::fromLatin1(name);
        Title(QStringLiteral("Band"), QStringLiteral("Record"), n, QStringLiteral("/m/%1.mp3").arg(n), 180, QStringLiteral("e") + n);
        Cache(QStringLiteral("e") + n, {"Song", "Band", "Record", "Album"});
    }
    Commit();
    RegistryWriteInteger(QStringLiteral("Storage\\FPResult"), QStringLiteral("ShowAlbum"), 1);
    // F2 opens the editor; Down ends the edit and opens the next row's cell,
    // and so does Enter after it (the list's last key is still Down); Up
    // ends an edit and goes back a row; Escape leaves the value as it was.
    auto r = mmktest::Mmkcli({"gui", "--answer", "No", "open TFingerprintResultForm", "fp-cell 0 3", "dump fpfocus", "key F2", "key N,E,U",
                              "key Down", "dump fpfocus", "key Z,W,E,I", "key Return", "dump fpfocus", "key X", "key Up", "dump fpfocus",
                              "key F2", "key Q", "key Escape", "dump fpresult", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList focus = r.out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^focus\\|")));
    ASSERT_EQ(focus.size(), 4) << r.out.toStdString();
    // The focused column has its own colour; the cell hint is its text.
    EXPECT_TRUE(focus[0].startsWith(QStringLiteral("focus|0|3|0||Band|#ffffd2|"))) << focus[0].toStdString();
    // The third number tells whether the editor is open. It is 1 after Down and after Return,
    // which open the next cell with its text, and 0 after Up, which moves without opening an
    // editor.
    EXPECT_TRUE(focus[1].startsWith(QStringLiteral("focus|1|3|1|Band|"))) << focus[1].toStdString();
    EXPECT_TRUE(focus[2].startsWith(QStringLiteral("focus|2|3|1|Band|"))) << focus[2].toStdString();
    EXPECT_TRUE(focus[3].startsWith(QStringLiteral("focus|1|3|0|"))) << focus[3].toStdString();
    const QStringList rows = r.out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^row\\|")));
    ASSERT_EQ(rows.size(), 3) << r.out.toStdString();
    // Field 9 of a row line is the artist, the column that was edited.
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 9, 9), QStringLiteral("neu")) << rows[0].toStdString();
    EXPECT_EQ(rows[1].section(QLatin1Char('|'), 9, 9), QStringLiteral("zwei")) << rows[1].toStdString();
    EXPECT_EQ(rows[2].section(QLatin1Char('|'), 9, 9), QStringLiteral("x")) << rows[2].toStdString();
}

TEST_F(FpResultsTest, TheSimpleModeShowsTheExpertHintUntilItIsClosed)
{
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Song"), QStringLiteral("/m/a.mp3"), 180, QStringLiteral("hx"));
    Cache(QStringLiteral("hx"), {"Song", "Band", "Other", "Album"});
    Commit();
    // ShowAlbum 0 opens the window in simple mode, the one that shows the hint. Switching the cell
    // hints off as well shows that the two do not depend on each other.
    RegistryWriteInteger(QStringLiteral("Storage\\FPResult"), QStringLiteral("ShowAlbum"), 0);
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ShowHintFPR"), 0);
    auto r = mmktest::Mmkcli({"gui", "--answer", "No", "open TFingerprintResultForm", "fp-cell 0 2", "dump fpfocus", "press btExpertHintClose",
                              "dump fpfocus", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Without cell hints the cell has no tool tip.
    // The hint's four lines (in the language in use), then none after its close button.
    const QStringList focus = r.out.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^focus\\|")));
    ASSERT_EQ(focus.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(focus[0].startsWith(QStringLiteral("focus|0|2|0|||#ffffd2|"))) << focus[0].toStdString();
    // The lines of the hint are joined by slashes, so three slashes stand for four lines. Counting
    // them keeps the check independent of the language.
    EXPECT_EQ(focus[0].section(QLatin1Char('|'), 7).count(QLatin1Char('/')), 3) << focus[0].toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("focus|0|2|0|||#ffffd2|-\n"))) << r.out.toStdString();
    EXPECT_FALSE(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShowFPExpertHint"), true));
    // A new run reads the stored flag: the hint that was closed once must be gone from the start,
    // without pressing the button again.
    r = mmktest::Mmkcli({"gui", "--answer", "No", "open TFingerprintResultForm", "fp-cell 0 2", "dump fpfocus", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("focus|0|2|0|||#ffffd2|-\n"))) << r.out.toStdString();
}

TEST_F(FpResultsTest, PreListeningHandsThePlayerBack)
{
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Song"), QStringLiteral("/m/a.mp3"), 180, QStringLiteral("pl"));
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Other"), QStringLiteral("/m/b.mp3"), 180, QStringLiteral("pm"));
    Commit();
    // The end of the song ends pre-listening: the main player gets its state and its next-track command back.
    auto r = mmktest::Mmkcli({"gui", "open TFingerprintResultForm", "fp-fakeplayer", "action acPlay", "fp-songend", "fp-songend",
                              "action acPlay", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("player|save\nplayer|redirect|1\nplayer|play|/m/a.mp3\nplayer|redirect|0\nplayer|restore\n"
                                              "player|next-track-of-the-main-window\n")))
        << r.out.toStdString();
    // Closing while pre-listening hands it back too.
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("player|save\nplayer|redirect|1\nplayer|play|/m/a.mp3\nplayer|redirect|0\nplayer|restore\n")))
        << r.out.toStdString();
}

// What a title looks like in the library now: name, number, genre, year, artist, album, folder, compilation.
QString Now(int trackId, const QString& file)
{
    // Applying can replace a title's row by a preview with another id, so a title can be looked up
    // by file name too; callers pass -1 or an empty name for the half they don't use. In SQL a
    // NULL turns a whole concatenation into NULL, hence the coalesce calls. A title without an
    // artist still gives a line, one whose album is not live gives none.
    return FirstRow(QStringLiteral("select t.TrackName || '|' || coalesce(t.tracknumber, '') || '|' || coalesce(t.genre, '') || '|' || "
                                   "coalesce(t.ID3Year, '') || '|' || coalesce(ar.ArtistName, '') || '|' || l.AlbumName || '|' || "
                                   "l.folderid || '|' || l.sampler from title t left join artist ar on ar.artistid = t.artistid and "
                                   "ar.main = 1 and ar.deleted = 0 join album l on l.albumid = t.albumid and l.main = 1 and l.deleted = 0 "
                                   "where t.main = 1 and t.deleted = 0 and (t.trackid = %1 or t.filename = '%2')")
                        .arg(trackId)
                        .arg(QString(file).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

QString PuidState(const QString& file)
{
    // A NULL state is spelled out as 'null', which sets it apart from the empty text for a title
    // that has no live row.
    return FirstRow(QStringLiteral("select coalesce(puidstate, 'null') from title where main = 1 and deleted = 0 and filename = '%1'")
                        .arg(QString(file).replace(QLatin1Char('\''), QStringLiteral("''"))));
}

void Rollback()
{
    // Takes the previews back and then closes all open levels, so that the following checks read
    // the settled library and not a half-finished transaction.
    TMerge m;
    m.RollbackPreview();
    while (GlobalConnection->SavepointDepth > 0)
        GlobalConnection->CommitTrans();
    GlobalConnection->CommitTrans();
}

TEST_F(FpResultsTest, ApplyWritesTheChoicesAsPreviewsAndRollbackTakesThemBack)
{
    const QString f1 = QStringLiteral("/m/it's one.mp3"), f2 = QStringLiteral("/m/two.mp3"), f3 = QStringLiteral("/m/three.mp3"),
                  f4 = QStringLiteral("/m/four.mp3"), f5 = QStringLiteral("/m/five.mp3");
    const int t1 = Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Song"), f1, 180, QStringLiteral("p1"));
    Answer a1{"Right Song", "Right Band", "Best", "Album"};
    a1.nr = QStringLiteral("7");
    a1.genre = QStringLiteral("Rock");
    a1.year = 2005;
    a1.artistMbid = QStringLiteral("mb'artist");
    Cache(QStringLiteral("p1"), a1);
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Two"), f2, 180, QStringLiteral("p2"));
    Cache(QStringLiteral("p2"), {"", "Band", "Record", "Album", 180, 1});
    // A protected title keeps its name, number, genre and year; its artist still changes.
    const int t3 = Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Three"), f3, 180, QStringLiteral("p3"));
    Exec(QStringLiteral("update title set IsProtected = 1 where trackid = ?"), {t3});
    Answer a3{"Other", "Right Band", "Best", "Album"};
    a3.nr = QStringLiteral("9");
    a3.genre = QStringLiteral("Jazz");
    a3.year = 2001;
    Cache(QStringLiteral("p3"), a3);
    // Marked for deletion, and removed from the list.
    const int t4 = Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Four"), f4, 180, QStringLiteral("p4"));
    Cache(QStringLiteral("p4"), {"Four!", "Band", "Record", "Album"});
    const int t5 = Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Five"), f5, 180, QStringLiteral("p5"));
    Cache(QStringLiteral("p5"), {"Five!", "Band", "Record", "Album"});
    // An artist that has an id keeps it.
    Exec(QStringLiteral("update artist set mbid = 'kept' where ArtistName = 'Band'"));
    Commit();
    const QString before1 = Now(t1, QString()), before3 = Now(t3, QString()), before5 = Now(t5, QString());

    TFingerprintResults r;
    r.LoadResults(false);
    // Marking and removing differ in when they act. The marked row stays in the list and is
    // deleted when the results are applied. The removed one leaves the list at once, so r.Rows()
    // no longer holds it and its title stays as it was, apart from the settled state.
    r.SetMarkedForDeletion({File(r, t4)}, true);
    r.RemoveFiles({File(r, t5)});
    r.ReadDefaultFolders();
    GlobalConnection->BeginTrans();
    r.ApplyResults(r.Rows(), TFPApplyOptions{});
    GlobalConnection->CommitTrans();
    EXPECT_TRUE(r.LastFailures.isEmpty());
    EXPECT_TRUE(r.Rows().isEmpty());
    EXPECT_TRUE(r.ResultsWritten);
    Commit();

    // Title, number, genre, year and artist come from the answer. The album does not: the answer
    // says Best, but the default options leave UseAlbum off, so Record stays in folder 1.
    EXPECT_EQ(Now(-1, f1), QStringLiteral("Right Song|7|Rock|2005|Right Band|Record|1|0"));
    EXPECT_EQ(FirstRow(QStringLiteral("select mbid from artist where ArtistName = 'Right Band' and main = 1 and deleted = 0")),
              QStringLiteral("mb'artist"));
    EXPECT_EQ(Now(-1, f2).section(QLatin1Char('|'), 0, 0), QStringLiteral("???"));
    // The answer offered Other, 9, Jazz and 2001. The protection keeps all four out, and the
    // artist is the one value that changes. The result still counts as settled.
    EXPECT_EQ(Now(-1, f3), QStringLiteral("Three|4|Pop|1999|Right Band|Record|1|0"));
    EXPECT_EQ(PuidState(f1), QStringLiteral("-1"));
    EXPECT_EQ(PuidState(f3), QStringLiteral("-1"));
    EXPECT_EQ(FirstRow(QStringLiteral("select count(*) from title where trackid = %1 and main = 1 and deleted = 0").arg(t4)), QStringLiteral("0"));
    EXPECT_EQ(Now(t5, QString()), before5);
    EXPECT_EQ(PuidState(f5), QStringLiteral("-1"));
    // Answers for Band carry no artist id, and an empty one must not wipe out the id that is
    // stored.
    EXPECT_EQ(FirstRow(QStringLiteral("select mbid from artist where ArtistName = 'Band' and main = 1 and deleted = 0")), QStringLiteral("kept"));

    // The marked title is among the things that must come back: its deletion was a preview too, so
    // after the rollback its old row is live again.
    Rollback();
    EXPECT_EQ(Now(t1, QString()), before1);
    EXPECT_EQ(Now(t3, QString()), before3);
    EXPECT_EQ(FirstRow(QStringLiteral("select count(*) from title where trackid = %1 and main = 1 and deleted = 0").arg(t4)), QStringLiteral("1"));
}

TEST_F(FpResultsTest, AlbumsOfSeveralArtistsBecomeOneCompilationAndAlbumsStayWithoutAlbumAndArtist)
{
    const QString f1 = QStringLiteral("/m/a.mp3"), f2 = QStringLiteral("/m/b.mp3"), f3 = QStringLiteral("/m/c.mp3");
    Title(QStringLiteral("Ann"), QStringLiteral("First"), QStringLiteral("One"), f1, 180, QStringLiteral("c1"));
    Cache(QStringLiteral("c1"), {"One", "Ann", "Hits", "Album"});
    Title(QStringLiteral("Bob"), QStringLiteral("Second"), QStringLiteral("Two"), f2, 180, QStringLiteral("c2"));
    Cache(QStringLiteral("c2"), {"Two", "Bob", "Hits", "Album"});
    const int t3 = Title(QStringLiteral("Cid"), QStringLiteral("Third"), QStringLiteral("Three"), f3, 180, QStringLiteral("c3"));
    Cache(QStringLiteral("c3"), {"Drei", "Dan", "Elsewhere", "Album"});
    Commit();
    const int album3 = FirstRow(QStringLiteral("select albumid from title where trackid = %1").arg(t3)).toInt();

    TFingerprintResults r;
    r.LoadResults(false);
    r.ReadDefaultFolders();
    TFPApplyOptions o;
    o.UseAlbum = true;
    // The third row goes its own way: neither album nor artist.
    r.ApplyResults(r.Rows().mid(0, 2), o);
    TFPApplyOptions keep;
    keep.UseAlbum = false;
    keep.UseArtist = false;
    r.ApplyResults(r.Rows(), keep);
    Commit();
    EXPECT_TRUE(r.LastFailures.isEmpty());
    // Both answers name Hits, but the artists are Ann and Bob. One album per artist would tear the
    // record apart, so a single compilation is made, which goes into folder 2 and not into folder
    // 1 where the old albums were.
    EXPECT_EQ(Now(-1, f1).section(QLatin1Char('|'), 5), QStringLiteral("Hits|2|1"));
    EXPECT_EQ(Now(-1, f2).section(QLatin1Char('|'), 5), QStringLiteral("Hits|2|1"));
    EXPECT_EQ(FirstRow(QStringLiteral("select count(distinct albumid) from title where main = 1 and deleted = 0 and filename in ('%1', '%2')")
                           .arg(f1, f2)),
              QStringLiteral("1"));
    // Title and number come from the answer. Its genre is empty and its year 0, which count as
    // "not known", so Pop and 1999 stay. Artist and album stay because both were switched off. The
    // next check compares the album's id, as an equal name could also belong to a new album.
    EXPECT_EQ(Now(-1, f3), QStringLiteral("Drei|1|Pop|1999|Cid|Third|1|0"));
    EXPECT_EQ(FirstRow(QStringLiteral("select albumid from title where main = 1 and deleted = 0 and filename = '%1'").arg(f3)).toInt(), album3);
}

TEST_F(FpResultsTest, ARowThatCannotBeWrittenStaysWithItsResult)
{
    const QString f1 = QStringLiteral("/m/gone.mp3"), f2 = QStringLiteral("/m/fine.mp3");
    const int t1 = Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Gone"), f1, 180, QStringLiteral("g1"));
    Cache(QStringLiteral("g1"), {"Gone!", "Band", "Record", "Album"});
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Fine"), f2, 180, QStringLiteral("g2"));
    Cache(QStringLiteral("g2"), {"Fine!", "Band", "Record", "Album"});
    Commit();
    TFingerprintResults r;
    r.LoadResults(false);
    // The title's row goes while the window is open (another tool deleted it).
    Exec(QStringLiteral("update title set main = 0 where trackid = ?"), {t1});
    r.ReadDefaultFolders();
    GlobalConnection->BeginTrans();
    QStringList failed;
    TFPApplyHooks hooks;
    // Called for a row that could not be written, with the file and the reason. The list is
    // captured by reference and therefore has to outlive the ApplyResults call.
    hooks.Failed = [&failed](fpdata::TFileItem* f, const QString& text) { failed << QString::number(f->TrackID) + QLatin1Char(':') + text; };
    r.ApplyResults(r.Rows(), TFPApplyOptions{}, hooks);
    GlobalConnection->CommitTrans();
    Commit();
    ASSERT_EQ(failed.size(), 1) << failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failed.first().startsWith(QString::number(t1) + QLatin1Char(':'))) << failed.first().toStdString();
    // The failure of one row does not stop the others: the second title is written and leaves the
    // list. The failed row keeps its chosen candidate, and its state in the library stays 1, so
    // the result is still pending and not lost.
    ASSERT_EQ(r.Rows().size(), 1);
    EXPECT_EQ(r.Rows().first()->TrackID, t1);
    EXPECT_EQ(r.Rows().first()->SelectedMatch()->Title, QStringLiteral("Gone!"));
    EXPECT_EQ(FirstRow(QStringLiteral("select puidstate from title where trackid = %1").arg(t1)), QStringLiteral("1"));
    EXPECT_EQ(Now(-1, f2).section(QLatin1Char('|'), 0, 0), QStringLiteral("Fine!"));
}

TEST_F(FpResultsTest, OpenFolderTakesThePathAsOneArgumentOrSaysItIsMissing)
{
    // The space and the quotes in the name would break a path that is pasted into a command line.
    // The folder has to exist for the first row; the second row points to a place that does not,
    // and that one must end in a message naming the path.
    const QString dir = mmktest::FreshDir(QStringLiteral("fp folder 'quoted'"));
    QFile f(dir + QStringLiteral("/it's.mp3"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Here"), dir + QStringLiteral("/it's.mp3"), 180,
          QStringLiteral("o1"));
    Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Away"), QStringLiteral("/nowhere/at all/x.mp3"), 180,
          QStringLiteral("o2"));
    Commit();
    auto r = mmktest::Mmkcli({"gui", "open TFingerprintResultForm", "select lvFiles 0", "action acOpenFolder", "select lvFiles 1",
                              "action acOpenFolder", "close"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("open-folder|") + dir + QLatin1Char('\n'))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|")) && r.out.contains(QStringLiteral("\"/nowhere/at all\""))) << r.out.toStdString();
}

TEST_F(FpResultsTest, DriverAppliesTickedRowsAndRollsBackManyChanges)
{
    std::vector<int> ids;
    for (int i = 0; i < 320; ++i) {
        const QString puid = QStringLiteral("m%1").arg(i);
        ids.push_back(Title(QStringLiteral("Band"), QStringLiteral("Record"), QStringLiteral("Song %1").arg(i),
                            QStringLiteral("/m/many/%1.mp3").arg(i, 3, 10, QLatin1Char('0')), 180, puid));
        Answer a{QStringLiteral("New %1").arg(i), "New Band", "Record", "Album"};
        a.nr = QString::number(i + 1);
        Cache(puid, a);
    }
    Commit();
    // A picture of all live titles in a fixed order. Joined into one text, it can be compared as a
    // whole after the rollback, which covers all 320 rows and not just samples.
    const QString before = Column(QStringLiteral("select trackid, TrackName, tracknumber, albumid, artistid from title where main = 1 "
                                                 "and deleted = 0 order by trackid")).join(QLatin1Char('\n'));
    // Only the ticked rows are written; choosing a candidate ticks a row.
    auto r = mmktest::Mmkcli({"fp", "results", "--choose", QStringLiteral("%1=0").arg(ids[0]), "--apply", "UseGenre=0", "UseTitle=1", "UseTrackNumber=1", "UseAlbum=0", "--rows", "checked"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The two numbers are the rows written and the rows left in the list: 1 and 319 here, then 319
    // and 0 after the second run, which has no --rows and so takes all that remain.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\napplied|1|319\n"))) << r.out.toStdString();
    EXPECT_EQ(Now(-1, QStringLiteral("/m/many/000.mp3")).section(QLatin1Char('|'), 0, 1), QStringLiteral("New 0|1"));
    EXPECT_EQ(Now(-1, QStringLiteral("/m/many/001.mp3")).section(QLatin1Char('|'), 0, 0), QStringLiteral("Song 1"));
    r = mmktest::Mmkcli({"fp", "results", "--apply", "UseTitle=1", "UseAlbum=0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\napplied|319|0\n"))) << r.out.toStdString();
    EXPECT_EQ(Now(-1, QStringLiteral("/m/many/319.mp3")).section(QLatin1Char('|'), 0, 1), QStringLiteral("New 319|320"));
    // The changes were made by two earlier runs of the driver and are taken back by a third, so
    // the previews have to be stored in the library and not just held by the run that made them.
    r = mmktest::Mmkcli({"rollback"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Column(QStringLiteral("select trackid, TrackName, tracknumber, albumid, artistid from title where main = 1 "
                                    "and deleted = 0 order by trackid")).join(QLatin1Char('\n')),
              before);
}

} // namespace
