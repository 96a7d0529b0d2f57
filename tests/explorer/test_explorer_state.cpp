// The explorer transaction, the new-entry commands, the status stores, the
// play queue, selections and the deletion of titles.
#include "ExplorerFixture.h"

#include "core/Compression.h"
#include "core/QuestionService.h"
#include "database/DBRegistry.h"
#include "import/Merge.h"

#include <QThread>
#include <sqlite3.h>

using namespace explorertest;

namespace {

// These tests write a small library, let Make build an explorer over it, focus a node and then run
// one of the explorer's commands. Results are read back from the database through Scalar and
// Column, from the tree and list models, and from the explorer's own accessors. The commands act
// on the focused node or list row, so the focus is set before a call that depends on it. A
// scripted question service stands in for the user's answers; it is global, so the tests that
// install one take it out again with SetQuestionService(nullptr).
struct ExplorerState : ExplorerTest {};

// One comma-joined string in id order, so that two folders created one after the other can be
// checked as a single substring.
QString Folders() { return Column(QStringLiteral("select foldername from folders order by folderid")).join(','); }

TEST_F(ExplorerState, BeginTransTwiceLeavesOneSavepointAndUndoReachesBoth)
{
    SmallLibrary();
    Make();
    explorer->BeginTrans();
    explorer->BeginTrans();
    // The second call does not nest: the depth stays at 1, and each call reports false and then
    // true, which makes four states for two calls.
    EXPECT_EQ(GlobalConnection->SavepointDepth, 1);
    EXPECT_EQ(transactionStates, (QList<bool>{false, true, false, true}));
    Focus(tree.GetFirst());
    explorer->NewFolder();
    // NewFolder moves the focus to the folder it made. Without going back to the top node the
    // second folder would land inside the first one and would not need the suffix (1).
    Focus(tree.GetFirst());
    explorer->NewFolder();
    EXPECT_TRUE(Folders().contains(QStringLiteral("Neuer Ordner,Neuer Ordner (1)")));
    EXPECT_TRUE(explorer->InTransaction());
    // One EndTrans(false) takes back both inserts and also brings the tree up to date; the test
    // asks for no refresh itself.
    explorer->EndTrans(false);
    EXPECT_FALSE(explorer->InTransaction());
    EXPECT_FALSE(Folders().contains(QStringLiteral("Neuer Ordner")));
    EXPECT_EQ(NodeByText("Neuer Ordner"), nullptr);
    EXPECT_FALSE(transactionStates.last());
}

TEST_F(ExplorerState, EndTransWithoutExplorerSavepointRollsBackTheInnermostOne)
{
    SmallLibrary();
    Make();
    GlobalConnection->BeginTrans(); // a dialog's own savepoint
    Exec(QStringLiteral("update folders set foldername = 'Changed' where folderid = 5"));
    // The explorer has opened no savepoint here, so the call falls through to the one opened
    // directly on the connection: the depth goes from 1 to 0 and folder 5 is called Rock again.
    explorer->EndTrans(false);
    EXPECT_EQ(Scalar(QStringLiteral("select foldername from folders where folderid = 5")), QStringLiteral("Rock"));
    EXPECT_EQ(GlobalConnection->SavepointDepth, 0);
    EXPECT_NE(NodeByText("Rock"), nullptr);
}

TEST_F(ExplorerState, NewFolderNamesAndSortOrder)
{
    SmallLibrary();
    Make();
    Focus(NodeByText("Jazz")); // level 2: the new folder is its first child on level 3
    explorer->NewFolder();
    EXPECT_EQ(Scalar(QStringLiteral("select sortorder || '|' || parentfolderid || '|' || preview from folders where foldername = 'Neuer Ordner'")),
              QStringLiteral("5001001|6|1"));
    EXPECT_EQ(tree.Focused()->Text, QStringLiteral("Neuer Ordner"));
    EXPECT_EQ(tree.Focused()->Parent, NodeByText("Jazz"));
    // The new folder is on level 3 already. A folder inside it would be on level 4, which
    // NewFolder refuses with an exception.
    Focus(tree.Focused());
    EXPECT_THROW(explorer->NewFolder(), EMelomark);
    // Below Rock beside Jazz: the names count up.
    Focus(NodeByText("Rock"));
    explorer->NewFolder();
    Focus(NodeByText("Rock"));
    explorer->NewFolder();
    // The numbering looks at siblings only: the folder made below Jazz has the same name, yet the
    // first one below Rock still gets it without a number.
    EXPECT_EQ(Column(QStringLiteral("select foldername from folders where parentfolderid = 5 order by folderid")),
              (QStringList{"Jazz", "Neuer Ordner", "Neuer Ordner (1)"}));
}

TEST_F(ExplorerState, NewArtistAndAlbumWriteNumberedPreviews)
{
    SmallLibrary();
    Make();
    auto scripted = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(scripted);
    Focus(NodeByText("Debut"));
    explorer->NewArtist();
    Focus(NodeByText("Debut"));
    explorer->NewArtist();
    // Both entries are stored with preview 1, and the second gets a number because the plain name
    // is taken.
    EXPECT_EQ(Column(QStringLiteral("select artistname || '|' || preview from artist where artistname like 'Neuer%' order by artistid")),
              (QStringList{"Neuer Interpret|1", "Neuer Interpret (1)|1"}));
    Focus(NodeByText("Björk"));
    explorer->NewAlbum();
    // The album takes its artist and its folder from the focused node: Björk is artist 3 and
    // stands in folder 1.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where artistid = 3 and albumname = 'Neues Album' and folderid = 1")),
              QStringLiteral("1"));
    // Empty albums are hidden: the user is told where the new entry went.
    EXPECT_EQ(scripted->Asked().size(), 3);
    SetQuestionService(nullptr);
}

TEST_F(ExplorerState, StatusSurvivesARenameAndDecodesToItsLines)
{
    SmallLibrary();
    Make();
    tree.SetExpanded(NodeByText("Rock"), true);
    tree.SetExpanded(NodeByText("A"), true);
    tree.SetExpanded(NodeByText("Alben"), false);
    Focus(NodeByText("ABBA"));
    explorer->SaveStatusToDB();
    // The status is stored as compressed Base64 text. Base64 is plain ASCII, so toLatin1 loses
    // nothing.
    const QByteArray lines = TCompressionTools::DecompressFromBase64(
        TDBRegistry::ReadDBString(QStringLiteral("Settings"), QStringLiteral("LastTreeStatus"), QString()).toLatin1());
    // The leading line break ties the match to the start of a line, so the 5 cannot be the tail of
    // a longer number. The keys are made of the folder id and the group letter, and the 1 after
    // the tab marks an expanded node.
    EXPECT_TRUE(lines.contains("\r\n5**-1*-1*0*0*0\t1")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("\r\n5*A*-1*-1*0*0*0\t1")) << lines.toStdString();
    // The pattern stops at the tab, so it would match any state: the collapsed folder must have no
    // line at all.
    EXPECT_FALSE(lines.contains("\r\n1**-1*-1*0*0*0\t")) << lines.toStdString();
    const QByteArray focus = TCompressionTools::DecompressFromBase64(
        TDBRegistry::ReadDBString(QStringLiteral("Settings"), QStringLiteral("LastTreeFocus"), QString()).toLatin1());
    // The focus is kept as folder 5 and artist 1, without the artist's name. That is why the
    // rename below does no harm.
    EXPECT_TRUE(focus.startsWith("5**1*-1*0*0*0\r\n5**1*-1*0*-1*0\r\n")) << focus.toStdString();
    // A rename changes no key; a fresh explorer restores expansion and focus.
    Exec(QStringLiteral("update artist set artistname = 'ABBA (Band)' where artistid = 1"));
    // The explorer keeps pointers to tree nodes, so it goes before the tree is cleared.
    explorer.reset();
    tree.Clear();
    Make();
    // A fresh build leaves the group collapsed, which proves that the expansion seen below comes
    // from LoadTreeStatus.
    EXPECT_FALSE(NodeByText("A")->Expanded);
    explorer->LoadTreeStatus();
    EXPECT_TRUE(NodeByText("Rock")->Expanded);
    EXPECT_TRUE(NodeByText("A")->Expanded);
    EXPECT_EQ(tree.Focused(), NodeByText("ABBA (Band)"));
}

TEST_F(ExplorerState, RestoreFocusesTheNearestSurvivor)
{
    SmallLibrary();
    Make();
    Focus(NodeByText("Debut"));
    explorer->SaveTreeStatus();
    // Plain SQL leaves the node in the tree; it goes with the RefreshTree that follows.
    Exec(QStringLiteral("update album set deleted = 1 where albumid = 3"));
    explorer->RefreshTree();
    // Björk's only album is gone: the artist went too, the folder is next.
    EXPECT_EQ(tree.Focused(), NodeByText("Alben"));
}

TEST_F(ExplorerState, PlayQueueStepsWrapsAndShuffles)
{
    SmallLibrary();
    Make();
    Focus(NodeByText("ABBA"));
    explorer->BuildPlayQueue();
    ASSERT_EQ(explorer->PlayQueue()->Count(), 2);
    EXPECT_EQ(explorer->PlayQueuePos(), 0);
    EXPECT_EQ(explorer->GetNextPlayItem(1, false)->TrackName, QStringLiteral("Money, Money, Money"));
    // With true as the second argument a step past the last entry gives null and leaves the
    // position at 1. With false the same step wraps round to entry 0, and a step of -1 from there
    // wraps back to entry 1.
    EXPECT_EQ(explorer->GetNextPlayItem(1, true), nullptr);
    EXPECT_EQ(explorer->PlayQueuePos(), 1);
    EXPECT_EQ(explorer->GetNextPlayItem(1, false)->TrackName, QStringLiteral("Dancing Queen"));
    EXPECT_EQ(explorer->GetNextPlayItem(-1, false)->TrackName, QStringLiteral("Money, Money, Money"));
    explorer->ShufflePlayQueue(); // two entries are never shuffled
    EXPECT_EQ(explorer->PlayQueuePos(), 1);
    Focus(tree.GetFirst());
    list.SetFocused(list.Root()->Children.at(4));
    // Switching shuffle on puts the title of the focused list row first, so playing goes on from
    // what the user has in front of him.
    explorer->SetShuffle(true);
    EXPECT_EQ(explorer->PlayQueuePos(), 0);
    EXPECT_EQ(explorer->PlayQueue()->GetItem(0)->TrackID, list.Root()->Children.at(4)->Track->TrackID);
    // The playback filter: no entry passes, one round ends with the notice.
    settings->UseRatingFilter = true;
    settings->MinRating = 4.9;
    auto scripted = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(scripted);
    explorer->SetShuffle(false);
    Focus(NodeByText("ABBA"));
    explorer->BuildPlayQueue();
    // Dancing Queen passes the minimum of 4.9, so this step still finds an entry and asks nothing.
    EXPECT_EQ(explorer->GetNextPlayItem(1, false)->TrackName, QStringLiteral("Dancing Queen"));
    // A minimum above the maximum is a range that no rating can meet. The queue is a ring, so the
    // search has to stop after one round instead of running on.
    settings->MinRating = 5.0;
    settings->MaxRating = 4.0;
    EXPECT_EQ(explorer->GetNextPlayItem(1, false), nullptr);
    ASSERT_EQ(scripted->Asked().size(), 1);
    EXPECT_EQ(scripted->Asked().first().Text, QStringLiteral("Kein Titel gefunden, der den Wiedergabe-Filterkriterien entspricht."));
    SetQuestionService(nullptr);
    settings->UseRatingFilter = false;
}

TEST_F(ExplorerState, WholeLibraryQueueComesFromTheLoaderThread)
{
    SmallLibrary();
    settings->PlayEntireLibrary = true;
    Make();
    Focus(NodeByText("Arrival"));
    list.SetFocused(list.Root()->Children.at(1));
    explorer->BuildPlayQueue();
    // A thread fills the queue, so its count and position are read only after this wait.
    explorer->WaitForPlayQueue();
    const int n = explorer->PlayQueue()->Count();
    // The library stores eleven titles and two of them are marked deleted, which leaves nine.
    EXPECT_EQ(n, 9);
    // The position follows the focused list row, track 2, although the queue reaches far beyond
    // the focused album.
    EXPECT_EQ(explorer->PlayQueue()->GetItem(explorer->PlayQueuePos())->TrackID, 2);
    TMP3Item* next = explorer->GetNextPlayItem(1, false);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->FileName.isEmpty());
    settings->PlayEntireLibrary = false;
}

TEST_F(ExplorerState, SelectionsAndIds)
{
    SmallLibrary();
    Make();
    Focus(NodeByText("Rock"));
    QList<int> ids;
    explorer->GetSelectedIDs(ids, idTrack);
    // Nothing was selected by the test, so the answer depends on whether the list has a focused
    // row: one id with it, none without.
    EXPECT_TRUE(ids.isEmpty() || ids.size() == 1);
    list.ClearSelection();
    list.SetFocused(nullptr);
    ids.clear();
    explorer->GetSelectedIDs(ids, idTrack);
    EXPECT_TRUE(ids.isEmpty());
    for (TExplorerNode* r : list.Root()->Children)
        list.SetSelected(r, r->Track->AlbumID == 2);
    ids.clear();
    explorer->GetSelectedIDs(ids, idPreviewTrack);
    // Album 2 holds the titles 3 and 4; asking for previews leaves only 4.
    EXPECT_EQ(ids, QList<int>{4});
    // The list still holds the 4 from before and is not cleared here. GetNodeTrackIDs replaces its
    // content; appending would give 3, 4, 4.
    explorer->GetNodeTrackIDs(NodeByText("B"), idTrack, ids);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int>{3, 4}));
    explorer->GetNodeTrackIDs(NodeByText("Rock"), idAlbum, ids);
    std::sort(ids.begin(), ids.end());
    // There is one album id for each title, not for each album, so a caller who wants distinct
    // albums has to remove the duplicates.
    EXPECT_EQ(ids, (QList<int>{1, 1, 2, 2}));
    QList<QPair<QString, int>> files;
    Focus(NodeByText("Arrival"));
    explorer->GetNodeFileNames(files, &tree);
    EXPECT_EQ(files.size(), 2);
    // An id that is not in the queue gives 0, the same index as the first entry, so 0 alone does
    // not prove that the title is queued.
    EXPECT_EQ(explorer->GetPlayQueueIndex(12345), 0);
}

TEST_F(ExplorerState, DeletingManyTitlesCommitsEveryThousandAndOne)
{
    Artist(1, QStringLiteral("Big"));
    Album(1, 1, 1, QStringLiteral("Huge"));
    // One recursive statement writes all 2500 rows, with the counter i as track id, track number
    // and part of the file name.
    GlobalConnection->ExecRaw(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2500) "
        "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, tracknumber, filename, main, deleted, preview) "
        "select i, 1, 1, 'T' || i, 'T' || i, i, '/m/' || i || '.mp3', 1, 0, 0 from n"));
    UpdateAlbumTrackCount(-1, -1, -1);
    GlobalConnection->CommitTrans();
    Make();
    TMerge engine;
    int commits = 0;
    engine.OnIntermediateCommit = [&] { ++commits; };
    explorer->SetMerge(&engine);
    // The limit must be above 2500, or the list would be cut and the selection below would miss
    // titles.
    explorer->SetMaxTracksInList(3000);
    Focus(NodeByText("Huge"));
    ASSERT_EQ(list.Root()->Children.size(), 2500);
    for (TExplorerNode* r : list.Root()->Children)
        list.SetSelected(r, true);
    auto scripted = std::make_shared<TScriptedQuestionService>();
    scripted->QueueAnswer(100); // delete (files go at the next commit)
    SetQuestionService(scripted);
    explorer->DeleteSelectedTracks(-1);
    SetQuestionService(nullptr);
    // The commits come after 1001 and after 2002 titles. The remaining 498 are finished by the end
    // of the call without another notice.
    EXPECT_EQ(commits, 2);
    EXPECT_FALSE(explorer->InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 1")), QStringLiteral("2500"));
    EXPECT_EQ(Scalar(QStringLiteral("select trackcount from album where albumid = 1")), QStringLiteral("0"));
    // The engine is a local of this test while the explorer belongs to the fixture and outlives
    // it, so the pointer is taken back first.
    explorer->SetMerge(nullptr);
}

TEST_F(ExplorerState, SystemFoldersCannotBeDeleted)
{
    SmallLibrary();
    Make();
    auto scripted = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(scripted);
    explorer->DeleteFolder(2);
    ASSERT_EQ(scripted->Asked().size(), 1);
    EXPECT_EQ(scripted->Asked().first().Kind, TQuestionKind::Error);
    SetQuestionService(nullptr);
    EXPECT_EQ(Scalar(QStringLiteral("select deleted from folders where folderid = 2")), QStringLiteral("0"));
    // Deleting a folder sets its deleted flag and keeps the row.
    explorer->DeleteFolder(6);
    EXPECT_EQ(Scalar(QStringLiteral("select deleted from folders where folderid = 6")), QStringLiteral("1"));
    // The test opened no transaction: DeleteFolder did so itself and left it open, so the deletion
    // can still be undone here.
    explorer->EndTrans(false);
    EXPECT_EQ(Scalar(QStringLiteral("select deleted from folders where folderid = 6")), QStringLiteral("0"));
}

TEST_F(ExplorerState, HighlightedLibraryMarksItsAlbums)
{
    SmallLibrary();
    Exec(QStringLiteral("insert into tags (TagID, TagName, TagKey) values (5, ' Party', ' PARTY')"));
    Exec(QStringLiteral("insert into tagrel (trackid, tagid) values (1, 5)"));
    Make();
    // The sign is dropped: -5 highlights library 5.
    explorer->SetHighlightLibrary(-5);
    EXPECT_EQ(explorer->HighlightLibraryID(), 5);
    EXPECT_TRUE(NodeByText("Arrival")->Data->Highlighted);
    // The mark climbs from the album that holds track 1 to the folder above it.
    EXPECT_TRUE(NodeByText("Rock")->Data->Highlighted);
    EXPECT_FALSE(NodeByText("Debut")->Data->Highlighted);
    EXPECT_EQ(tree.GetFirst()->Text, QStringLiteral("Meine Musik :: Party"));
    // Passing 1 ends the highlighting, which the accessor reports as -1.
    explorer->SetHighlightLibrary(1);
    EXPECT_EQ(explorer->HighlightLibraryID(), -1);
    EXPECT_FALSE(NodeByText("Arrival")->Data->Highlighted);
    // The library as the view: only its titles.
    explorer->SetLibrary(5);
    EXPECT_EQ(tree.GetFirst()->Text, QStringLiteral("Party"));
    Focus(tree.GetFirst());
    EXPECT_EQ(ListTitles(), QStringList{QStringLiteral("Dancing Queen")});
}

TEST_F(ExplorerState, ALockedDatabaseFailsClearlyAndKeepsTheTree)
{
    SmallLibrary();
    Make();
    const QStringList before = TreeLines();
    Focus(NodeByText("Rock"));
    // Our own transaction has to end first, otherwise the second connection could not get its
    // exclusive lock.
    GlobalConnection->CommitTrans();
    // A short wait makes the blocked write fail soon; the last line of the test sets 120000 again.
    GlobalConnection->BusyTimeoutMs = 100;
    TMP3UNIDacConnection other;
    other.NestedTransactions = false;
    other.Database = GlobalConnection->Database;
    other.BusyTimeoutMs = 100;
    other.Open();
    other.ExecRaw(QStringLiteral("begin exclusive"));
    EXPECT_THROW(explorer->NewFolder(), std::exception);
    // The lock is given up before EndTrans and the counting queries use the database again.
    other.ExecRaw(QStringLiteral("rollback"));
    other.Close();
    explorer->EndTrans(false);
    EXPECT_FALSE(explorer->InTransaction());
    EXPECT_EQ(TreeLines(), before);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("11"));
    // Four system folders plus Rock and Jazz: the failed command left no row behind.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from folders")), QStringLiteral("6"));
    GlobalConnection->BusyTimeoutMs = 120000;
}

} // namespace
