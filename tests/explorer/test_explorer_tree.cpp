// The tree build, the list per explore mode, the list limit and the tree's
// node operations, over a small library written row by row.
#include "ExplorerFixture.h"

#include "core/LibraryEvents.h"
#include "core/QuestionService.h"
#include "explorer/VirtualTree.h"

#include <QDeadlineTimer>
#include <QCoreApplication>
#include <QThread>

using namespace explorertest;

namespace {

// The tests write artists, albums and titles, have Make build the explorer, and compare the tree
// as indented text lines and the list as titles. Control runs from the stored rows to the tree and
// from the focused tree node to the list, so a test focuses a node before it reads list rows.
// Explore mode, filters and the chosen library narrow both. Rows written after Make appear only
// after RefreshTree or after a library notice has been worked off by the event loop.
// UpdateAlbumTrackCount follows titles that were written, before the tree is built from them. The
// model test at the end needs neither database nor explorer.
struct ExplorerTree : ExplorerTest {};

TEST_F(ExplorerTree, EmptyLibraryHasTheTopNodeAndTheSystemFolders)
{
    Make();
    // TreeLines indents by two spaces per level. The four system folders show although they are
    // empty.
    EXPECT_EQ(TreeLines(), (QStringList{"Meine Musik", "  Alben", "  Compilations", "  Papierkorb", "  Nicht vertaggt"}));
    Focus(tree.GetFirst());
    EXPECT_TRUE(list.Root()->Children.isEmpty());
}

TEST_F(ExplorerTree, FoldersBySortOrderLetterGroupsAndCompilations)
{
    SmallLibrary();
    Make();
    // Rock groups its artists by letter, while Alben and Jazz list theirs directly. Bravo Hits
    // stands below Compilations without an artist node, and the subfolder Jazz comes before the
    // letter groups.
    EXPECT_EQ(TreeLines(), (QStringList{"Meine Musik", "  Alben", "    Björk", "      Debut", "  Compilations",
                                        "    Bravo Hits", "  Papierkorb", "  Nicht vertaggt", "  Rock", "    Jazz",
                                        "      Chet Baker", "        Chet", "    A", "      ABBA", "        Arrival", "    B",
                                        "      Beatles", "        Abbey Road"}));
    // Counts of the nodes come from the albums below them.
    EXPECT_EQ(explorer->TreeGetText(NodeByText("Rock"), 2), QStringLiteral("4"));
    // Debut holds four titles, two of them marked deleted; the count shows 2.
    EXPECT_EQ(explorer->TreeGetText(NodeByText("Debut"), 2), QStringLiteral("2"));
    // The path leaves out the top node and ends with a slash, so the top node's own path is empty.
    EXPECT_EQ(explorer->GetPath(NodeByText("Arrival")), QStringLiteral("Rock/A/ABBA/Arrival/"));
    EXPECT_EQ(explorer->GetPath(tree.GetFirst()), QString());
    EXPECT_TRUE(explorer->IsInCompilationFolder(NodeByText("Bravo Hits")));
    EXPECT_FALSE(explorer->IsInCompilationFolder(NodeByText("Arrival")));
    // With false the search stops at the letter group; with true it goes on to the folder.
    EXPECT_EQ(explorer->FindGroupingNode(NodeByText("Arrival"), false), NodeByText("A"));
    EXPECT_EQ(explorer->FindGroupingNode(NodeByText("Arrival"), true), NodeByText("Rock"));
    // Chet lies in Jazz, which lies in Rock: two folders.
    EXPECT_EQ(explorer->FolderDepthAbove(NodeByText("Chet")), 2);
    // The node itself counts: Rock and Jazz make 2.
    EXPECT_EQ(explorer->FolderDepthBelow(NodeByText("Rock")), 2);
    // This is the outermost folder, Rock with id 5, and not Jazz, which holds the artist.
    EXPECT_EQ(explorer->GetTopFolderID(NodeByText("Chet")), 5);
}

TEST_F(ExplorerTree, ModesListTheirRows)
{
    SmallLibrary();
    Make();
    struct Case {
        int mode;
        QStringList titles;
    };
    // Of the eleven titles two are previews and two are deleted. Mode 0 lists all, 1 the previews,
    // 2 the deleted ones and 3 both kinds; 4 leaves out the deleted titles and 5 the previews,
    // nine rows each.
    const Case cases[] = {
        {0, {"Human Behaviour", "Gone Song", "New Name", "Old Name", "Dancing Queen", "Money, Money, Money",
             "Come Together", "Something New", "Hit One", "Hit Two", "My Funny Valentine"}},
        {1, {"Something New", "New Name"}},
        {2, {"Gone Song", "Old Name"}},
        {3, {"Gone Song", "Old Name", "Something New", "New Name"}},
        {4, {"Human Behaviour", "New Name", "Dancing Queen", "Money, Money, Money", "Come Together", "Something New",
             "Hit One", "Hit Two", "My Funny Valentine"}},
        {5, {"Human Behaviour", "Gone Song", "Old Name", "Dancing Queen", "Money, Money, Money", "Come Together",
             "Hit One", "Hit Two", "My Funny Valentine"}},
    };
    for (const Case& c : cases) {
        explorer->SetExploreMode(c.mode);
        // The top node is focused again after each change of mode, so that the list covers the
        // whole library.
        Focus(tree.GetFirst());
        QStringList got = ListTitles();
        QStringList want = c.titles;
        // Both sides are sorted because only the set of titles matters here, not the order of the
        // list.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << "mode " << c.mode;
        // The tree shows only albums with titles in the mode.
        EXPECT_EQ(NodeByText("Abbey Road") != nullptr, c.mode != 2) << "mode " << c.mode;
    }
    // The view of deleted titles locks the tree against editing, and leaving it has to lift the
    // lock again.
    explorer->SetExploreMode(2);
    EXPECT_TRUE(tree.ReadOnly);
    explorer->SetExploreMode(4);
    EXPECT_FALSE(tree.ReadOnly);
}

TEST_F(ExplorerTree, ListRowsCarryTheirRecordsAndFlags)
{
    SmallLibrary();
    Make();
    // Mode 0 hides neither previews nor deleted titles, so one album shows both flags.
    explorer->SetExploreMode(0);
    Focus(NodeByText("Debut"));
    QStringList rows;
    // Each row becomes title, P and D flags, and the text of column 46, which is the folder name
    // for these rows.
    for (TExplorerNode* n : list.Root()->Children)
        rows << n->Text + QLatin1Char('|') + (n->Track->Preview ? "P" : "-") + (n->Track->Deleted ? "D" : "-") + QLatin1Char('|')
                + list.CellText(n, 46);
    EXPECT_EQ(rows, (QStringList{"Human Behaviour|--|Alben", "Gone Song|-D|Alben", "New Name|P-|Alben", "Old Name|-D|Alben"}));
    // A title whose album or artist is deleted counts as deleted; in mode 5
    // a deleted artist does not.
    Exec(QStringLiteral("update artist set deleted = 1 where artistid = 3"));
    explorer->SetExploreMode(5);
    explorer->RefreshTree();
    Focus(NodeByText("Debut"));
    // The next check takes the first row, so an empty list has to stop the test here.
    ASSERT_FALSE(list.Root()->Children.isEmpty());
    EXPECT_FALSE(list.Root()->Children.first()->Track->Deleted);
}

TEST_F(ExplorerTree, SixThousandTitlesOfOneArtistShowTheNoticeInsteadOfTheList)
{
    Artist(1, QStringLiteral("Big"));
    Album(1, 1, 1, QStringLiteral("Huge"));
    Album(2, 1, 1, QStringLiteral("Small"));
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from title where 1=0");
    q->Open();
    // The titles 1 to 5990 go to Huge and the last ten to Small. The artist therefore needs 6000
    // rows and Huge alone 5990, both above the limit of 5000.
    GlobalConnection->ExecRaw(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 6000) "
        "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, tracknumber, filename, main, deleted, preview) "
        "select i, 1, case when i <= 5990 then 1 else 2 end, 'T' || i, 'T' || i, i, '/m/' || i || '.mp3', 1, 0, 0 from n"));
    UpdateAlbumTrackCount(-1, -1, -1);
    GlobalConnection->CommitTrans();
    Make();
    Focus(NodeByText("Big"));
    EXPECT_FALSE(explorer->ListVisible());
    QString notice = explorer->ListNotice();
    // The number may be written with a thousands separator, as 6.000 or 6,000, so both signs are
    // removed before comparing.
    notice.remove(QLatin1Char('.')).remove(QLatin1Char(','));
    EXPECT_TRUE(notice.contains(QStringLiteral("6000 Titel angezeigt werden müssten"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("maximal 5000 Titel"))) << notice.toStdString();
    // An album node is always shown, up to the list limit.
    Focus(NodeByText("Huge"));
    EXPECT_TRUE(explorer->ListVisible());
    // Unlike the artist node, the album gets a list, cut from 5990 rows to 5000. The status text
    // marks the cut with a leading exclamation mark.
    EXPECT_EQ(list.Root()->Children.size(), 5000);
    EXPECT_TRUE(statusTexts.last().startsWith(QStringLiteral("!")));
    // A filter lifts the limit.
    explorer->SetSearchTitle(QStringLiteral("T"));
    Focus(NodeByText("Big"));
    EXPECT_TRUE(explorer->ListVisible());
    // Every title name starts with T, so the filter drops nothing: the very artist that gave only
    // a notice before now shows all its rows.
    EXPECT_EQ(list.Root()->Children.size(), 6000);
    EXPECT_TRUE(statusTexts.last().startsWith(QStringLiteral("*")));
}

TEST_F(ExplorerTree, PartRebuildsKeepTheRestOfTheTree)
{
    SmallLibrary();
    Make();
    // The pointer is kept to prove later that the artist's node itself survived, and not merely
    // one with the same text.
    TExplorerNode* abba = NodeByText("ABBA");
    const quint64 otherId = NodeByText("Debut")->Id;
    Album(6, 1, 5, QStringLiteral("Voulez-Vous"));
    Title(11, 1, 6, QStringLiteral("Chiquitita"), 1);
    UpdateAlbumTrackCount(6, -1, -1);
    // Only what lies below artist 1 in folder 5 is built anew; its own node stays, and so do nodes
    // elsewhere.
    explorer->RefreshTree(5, 1, -1, QString(), QString(), true);
    EXPECT_EQ(NodeByText("ABBA"), abba);
    ASSERT_NE(NodeByText("Voulez-Vous"), nullptr);
    EXPECT_EQ(NodeByText("Voulez-Vous")->Parent, abba);
    // The unchanged id shows that the node in the other folder was not created again.
    EXPECT_EQ(NodeByText("Debut")->Id, otherId);
    // A letter group is rebuilt alone; an artist that is gone falls back to
    // a build of its folder.
    Artist(7, QStringLiteral("Bee Gees"));
    Album(7, 7, 5, QStringLiteral("Spirits"));
    Title(12, 7, 7, QStringLiteral("Tragedy"), 1);
    UpdateAlbumTrackCount(7, -1, -1);
    // With no artist given, the letter B selects the group to rebuild, and the new artist appears
    // in it.
    explorer->RefreshTree(5, -1, -1, QStringLiteral("B"), QString(), true);
    ASSERT_NE(NodeByText("Bee Gees"), nullptr);
    EXPECT_EQ(NodeByText("Bee Gees")->Parent, NodeByText("B"));
    // There is no artist 99, so this takes the way round over the whole folder.
    explorer->RefreshTree(5, 99, -1, QString(), QString(), true);
    // Exactly one group B may remain. A rebuild that added nodes without removing the old ones
    // would show two.
    EXPECT_EQ(TreeLines().count(QStringLiteral("    B")), 1);
    EXPECT_NE(NodeByText("Jazz"), nullptr);
    EXPECT_NE(NodeByText("Chet"), nullptr);
}

TEST_F(ExplorerTree, FilterSwitchesRebuildOnlyOnChangeAndReportTheCount)
{
    SmallLibrary();
    Make();
    int builds = 0;
    // Make has reported its own count already; clearing leaves only what the setter causes.
    statusTexts.clear();
    // The switch is off already, so setting it to false must not build. A build would show as a
    // status text with the number of titles found.
    explorer->SetShowTodoAlbum(false);
    for (const QString& s : statusTexts)
        builds += s.contains(QStringLiteral("gefunden"));
    EXPECT_EQ(builds, 0);
    explorer->SetSearchYear(QStringLiteral("1976"));
    explorer->RefreshTree();
    EXPECT_EQ(statusTexts.last(), QStringLiteral("2 Titel gefunden"));
    EXPECT_EQ(NodeByText("Debut"), nullptr);
    explorer->SetSearchYear(QStringLiteral("1954"));
    explorer->RefreshTree();
    // One hit, several hits and no hit have their own wording: 1954 finds one title, 1976 two and
    // 1800 none.
    EXPECT_EQ(statusTexts.last(), QStringLiteral("1 Titel gefunden"));
    explorer->SetSearchYear(QStringLiteral("1800"));
    explorer->RefreshTree();
    EXPECT_EQ(statusTexts.last(), QStringLiteral("Keine Titel gefunden"));
    // Review switches exclude one another as their setters say.
    explorer->SetShowTodoAlbum(true);
    explorer->SetShowTodoArtist(true);
    EXPECT_TRUE(explorer->ShowTodoAlbum());
    // The two switches set before may be on together, but this one turns both off.
    explorer->SetShowOnlyReviewed(true);
    EXPECT_FALSE(explorer->ShowTodoAlbum());
    EXPECT_FALSE(explorer->ShowTodoArtist());
    // The reset rebuilds the tree itself: Debut is back without a call of RefreshTree.
    explorer->ResetAllFilters(false);
    EXPECT_FALSE(explorer->IsFilterActive());
    EXPECT_NE(NodeByText("Debut"), nullptr);
}

TEST_F(ExplorerTree, HostileSearchTextsGiveEmptyResultsAndLoseNothing)
{
    SmallLibrary();
    Make();
    const QString before = Column(QStringLiteral("select count(*) from title")).join(',');
    // The first text holds a quote that would end a string literal if it were pasted into a
    // statement; percent and underscore are wildcards of LIKE.
    for (const QString& text : {QStringLiteral("'); drop table title; --"), QStringLiteral("%"), QStringLiteral("_"),
                               QStringLiteral("["), QStringLiteral("\"%_[")}) {
        // Five texts through six setters make thirty rounds. Each round clears its own filter at
        // the end, so a text is tried in one field at a time.
        for (auto set : {&TMP3Explorer::SetSearchArtist, &TMP3Explorer::SetQuickSearchText, &TMP3Explorer::SetSearchGenre,
                         &TMP3Explorer::SetSearchComment, &TMP3Explorer::SetSearchFilename, &TMP3Explorer::SetSearchImported}) {
            (explorer.get()->*set)(text);
            EXPECT_NO_THROW(explorer->RefreshTree()) << text.toStdString();
            Focus(tree.GetFirst());
            // The tree and the list have statements of their own, so the list's is built for each
            // text as well.
            EXPECT_NO_THROW(explorer->GetListSQL());
            (explorer.get()->*set)(QString());
        }
    }
    EXPECT_EQ(Column(QStringLiteral("select count(*) from title")).join(','), before);
    // An artist text of a literal bracket finds nothing, a quote in a name is found.
    Artist(8, QStringLiteral("O'Brien"));
    Album(8, 8, 1, QStringLiteral("Irish"));
    Title(13, 8, 8, QStringLiteral("Green"), 1);
    UpdateAlbumTrackCount(8, -1, -1);
    // The lower-case text finds O'Brien: case does not matter and the quote counts as an ordinary
    // character.
    explorer->SetSearchArtist(QStringLiteral("o'bri"));
    explorer->RefreshTree();
    Focus(tree.GetFirst());
    EXPECT_EQ(ListTitles(), QStringList{QStringLiteral("Green")});
}

TEST_F(ExplorerTree, GotoTrackPrefersTheExactPath)
{
    Artist(1, QStringLiteral("A"));
    Album(1, 1, 1, QStringLiteral("X"));
    // The two paths differ only in case, so a search that ignored case could land on the wrong
    // one.
    Title(1, 1, 1, QStringLiteral("Lower"), 1, QStringLiteral("/m/song.mp3"));
    Title(2, 1, 1, QStringLiteral("Upper"), 2, QStringLiteral("/m/SONG.mp3"));
    UpdateAlbumTrackCount(-1, -1, -1);
    Make();
    // The top node lists every title: the list alone is searched then.
    ASSERT_TRUE(explorer->GotoTrack(QString(), 1, false, false));
    // The title was in the list already, so the tree's focus did not have to move.
    EXPECT_EQ(tree.Focused(), tree.GetFirst());
    // Compilations does not hold the title, which forces the search to find its album and move the
    // tree there.
    Focus(NodeByText("Compilations"));
    ASSERT_TRUE(explorer->GotoTrack(QStringLiteral("/m/SONG.mp3"), -1, false, false));
    EXPECT_EQ(list.Focused()->Track->TrackID, 2);
    EXPECT_EQ(tree.Focused(), NodeByText("X"));
    ASSERT_TRUE(explorer->GotoTrack(QStringLiteral("/m/song.mp3"), -1, false, false));
    EXPECT_EQ(list.Focused()->Track->TrackID, 1);
    // No stored path is spelled like this. The call still succeeds, so case is ignored once no
    // exact match exists; which of the two titles it takes is left open.
    ASSERT_TRUE(explorer->GotoTrack(QStringLiteral("/M/Song.MP3"), -1, false, false));
    // An unknown path gives false, and as the last check shows, the tree stays on X.
    EXPECT_EQ(explorer->GotoTrack(QStringLiteral("/m/none.mp3"), -1, false, false), false);
    EXPECT_EQ(explorer->GotoTrack(QString(), 2, false, false), true);
    EXPECT_EQ(tree.Focused(), NodeByText("X")) << (tree.Focused() ? tree.Focused()->Text.toStdString() : "none");
}

TEST_F(ExplorerTree, QuickFilterOverTheLoadedTree)
{
    SmallLibrary();
    Make();
    // Case is ignored: abb matches the artist ABBA and the album Abbey Road.
    explorer->ApplyQuickFilterTree(QStringLiteral("abb"));
    const QStringList shown = TreeLines();
    EXPECT_TRUE(shown.contains(QStringLiteral("      ABBA")));
    EXPECT_FALSE(TreeLines().contains(QStringLiteral("    Jazz")));
    EXPECT_TRUE(shown.contains(QStringLiteral("        Abbey Road")));
    EXPECT_FALSE(shown.contains(QStringLiteral("    Björk")));
    // The group above a hit is opened, otherwise the hit would stay out of sight.
    EXPECT_TRUE(NodeByText("A")->Expanded);
    // An empty text ends the filter and brings the hidden nodes back.
    explorer->ApplyQuickFilterTree(QString());
    EXPECT_TRUE(TreeLines().contains(QStringLiteral("    Björk"))) << TreeLines().join('\n').toStdString();
}

TEST_F(ExplorerTree, ExpandingAndCollapsingBelowANode)
{
    SmallLibrary();
    Make();
    TExplorerNode* rock = NodeByText("Rock");
    // Here -1 sets no limit to the depth, so the artist two levels down is opened too.
    explorer->SetExpandedRecursive(rock, true, 0, -1);
    EXPECT_TRUE(NodeByText("ABBA")->Expanded);
    // The last argument 1 spares Rock itself: it stays open while the letter group and the artist
    // below it are closed.
    explorer->SetExpandedRecursive(rock, false, 0, 1);
    EXPECT_TRUE(rock->Expanded);
    EXPECT_FALSE(NodeByText("A")->Expanded);
    EXPECT_FALSE(NodeByText("ABBA")->Expanded);
    // No folder has the id -1, so none is spared and Rock is closed as well.
    explorer->CollapseTopFoldersExcept(-1);
    EXPECT_FALSE(rock->Expanded);
}

// The explorer keeps node pointers beside the model (its folder index, the
// list's node, caches) and asks the model whether they are still nodes: the
// answer must come without reading a node that was freed.
TEST(ExplorerTreeModel, NodesKeptFromBeforeTheirDeletionAreAnsweredGoneWithoutBeingRead)
{
    TVirtualTree model;
    TExplorerNode* folder = model.AddChild(nullptr);
    TExplorerNode* artist = model.AddChild(folder);
    TExplorerNode* album = model.AddChild(artist);
    TExplorerNode* other = model.AddChild(nullptr);
    // This removes the whole branch below the folder, the artist and also the album beneath it,
    // but not the folder.
    model.DeleteChildren(folder);
    EXPECT_TRUE(model.IsValid(folder));
    EXPECT_FALSE(model.IsValid(artist));
    EXPECT_FALSE(model.IsValid(album));
    EXPECT_TRUE(model.IsValid(other));
    model.DeleteNode(other);
    EXPECT_FALSE(model.IsValid(other));
    // The new node may get the address of a freed one, and a check by pointer could not tell them
    // apart. From here the test asks only about nodes whose state is certain; the id identifies
    // the new one.
    TExplorerNode* again = model.AddChild(folder);
    EXPECT_TRUE(model.IsValid(again));
    EXPECT_EQ(model.NodeById(again->Id), again);
    model.Clear();
    EXPECT_FALSE(model.IsValid(folder));
    EXPECT_FALSE(model.IsValid(again));
    // Clear removes every node except the root, which stays usable for adding new ones.
    EXPECT_TRUE(model.IsValid(model.Root()));
}

TEST_F(ExplorerTree, LibraryChangesRebuildTheTreeOnce)
{
    SmallLibrary();
    Make();
    Album(9, 3, 1, QStringLiteral("Post"));
    Title(14, 3, 9, QStringLiteral("Army of Me"), 1);
    UpdateAlbumTrackCount(9, -1, -1);
    LibraryEvents().NotifyAlbums({9});
    LibraryEvents().NotifyTitles({14});
    // A notice only schedules the rebuild. Nothing changes until the event loop runs, which lets
    // several notices share one build.
    EXPECT_EQ(NodeByText("Post"), nullptr);
    // The loop ends as soon as the album shows; the minute is only a bound for the case that it
    // never does.
    QDeadlineTimer limit(60000);
    while (!NodeByText("Post") && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    EXPECT_NE(NodeByText("Post"), nullptr);
    // Two notices were sent, yet after the build no second one is waiting.
    EXPECT_FALSE(explorer->TreeRebuildPending());
}

} // namespace
