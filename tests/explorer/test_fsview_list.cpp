// The file-system view's title list on temporary folders: the explorer's
// list filled with a folder's files, the refreshes of single titles, albums
// and artists, removing a title, going to a title, the update bracket, the
// play count and the library's change notices that start the refreshes.
#include "ExplorerFixture.h"
#include "core/LibraryEvents.h"
#include "core/WindowTimer.h"
#include "explorer/FileSystemView.h"
#include "explorer/ListColumns.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

using namespace explorertest;

// Processes events until the condition holds (a generous cap against a hang).
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// ABBA's two albums in /A (b.mp3, a.mp3) and /A/B (c.mp3), the Beatles'
// album in /D (d.mp3). The list is sorted by file name, as the explorer
// sorts it in the file-system view.
struct FsList : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        t = tmp.path();
        Artist(1, QStringLiteral("ABBA"));
        Artist(2, QStringLiteral("Beatles"));
        Album(1, 1, 5, QStringLiteral("Arrival"));
        Album(2, 1, 5, QStringLiteral("Voulez-Vous"));
        Album(3, 2, 5, QStringLiteral("Abbey Road"));
        Title(1, 1, 1, QStringLiteral("Money"), 2, Write(t + QStringLiteral("/A/b.mp3")), false, false, QStringLiteral("Pop"), 1976);
        Title(2, 1, 1, QStringLiteral("Dancing Queen"), 1, Write(t + QStringLiteral("/A/a.mp3")), false, false, QStringLiteral("Pop"), 1976);
        Title(3, 1, 2, QStringLiteral("Chiquitita"), 1, Write(t + QStringLiteral("/A/B/c.mp3")));
        Title(4, 2, 3, QStringLiteral("Something"), 1, Write(t + QStringLiteral("/D/d.mp3")));
        Exec(QStringLiteral("update title set playcount = 3, ID3OrigYear = 1975, bpm = 100 where trackid = 2"));
        GlobalConnection->CommitTrans();
        list.SortColumn = ColFileName;
        view.SetList(&list);
        view.FillTreeView();
    }
    QStringList Rows() const
    {
        QStringList r;
        for (const TExplorerNode* n : list.Root()->Children)
            r << QFileInfo(n->Track->FileName).fileName();
        return r;
    }
    QList<quint64> RowIds() const
    {
        QList<quint64> r;
        for (const TExplorerNode* n : list.Root()->Children)
            r << n->Id;
        return r;
    }
    QString Focused() const { return list.Focused() ? QFileInfo(list.Focused()->Track->FileName).fileName() : QString(); }
    TExplorerNode* Row(const QString& name) const
    {
        for (TExplorerNode* n : list.Root()->Children)
            if (QFileInfo(n->Track->FileName).fileName() == name)
                return n;
        return nullptr;
    }
    QString A() const { return t + QStringLiteral("/A"); }
    QString B() const { return t + QStringLiteral("/A/B"); }

    QTemporaryDir tmp;
    QString t;
    TFileSystemView view;
};

TEST_F(FsList, TheListShowsTheFolderFilesAsCopiesOfTheRecords)
{
    view.ShowChildren = false;
    view.FillListView(A());
    EXPECT_EQ(view.ListFolder(), A());
    EXPECT_EQ(Rows(), QStringList({"a.mp3", "b.mp3"}));
    // A row carries the whole title and the payload of its ids.
    const TExplorerNode* row = Row(QStringLiteral("a.mp3"));
    ASSERT_TRUE(row && row->Track && row->Data);
    EXPECT_EQ(row->Text, QStringLiteral("Dancing Queen"));
    EXPECT_EQ(row->Track->TrackID, 2);
    EXPECT_EQ(row->Track->ArtistName, QStringLiteral("ABBA"));
    EXPECT_EQ(row->Track->AlbumName, QStringLiteral("Arrival"));
    EXPECT_EQ(row->Track->Genre, QStringLiteral("Pop"));
    EXPECT_EQ(row->Track->Year, 1976);
    EXPECT_EQ(row->Track->OrigYear, 1975);
    EXPECT_EQ(row->Track->PlayCount, 3);
    EXPECT_EQ(row->Track->BPM, 100);
    EXPECT_EQ(row->Track->FolderID, 5);
    EXPECT_EQ(row->Data->ID, 5);
    EXPECT_EQ(row->Data->ArtistID, 1);
    EXPECT_EQ(row->Data->AlbumID, 1);
    EXPECT_FALSE(row->Data->IsFolder);
    // The row holds a copy; the view keeps the record.
    TMP3Item* record = view.FindTrack(2);
    ASSERT_TRUE(record);
    EXPECT_NE(record, row->Track.get());
    EXPECT_EQ(view.RowOf(record), row);

    // With sub-folders their files follow; the top node shows every file.
    view.ShowChildren = true;
    view.FillListView(A());
    EXPECT_EQ(Rows(), QStringList({"a.mp3", "b.mp3", "c.mp3"}));
    view.FillListView(QString());
    EXPECT_EQ(view.ListFolder(), QString());
    EXPECT_EQ(Rows().size(), 4);
    // An unknown folder is the top node.
    view.FillListView(t + QStringLiteral("/nowhere"));
    EXPECT_EQ(view.ListFolder(), QString());
}

TEST_F(FsList, RefillingKeepsFocusAndSelectionAndRunsTheChangeHandlerOnce)
{
    view.ShowChildren = false;
    view.FillListView(A());
    list.SetFocused(Row(QStringLiteral("b.mp3")));
    list.SetSelected(Row(QStringLiteral("b.mp3")), true);
    QList<int> handled;
    list.OnChange = [&handled](TExplorerNode* n) { handled << (n && n->Track ? n->Track->TrackID : -1); };
    view.RefreshListOnly();
    EXPECT_EQ(Focused(), QStringLiteral("b.mp3"));
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_EQ(handled, QList<int>({1}));
    // Another folder: nothing of the old one is focused.
    handled.clear();
    view.FillListView(B());
    EXPECT_EQ(Focused(), QString());
    EXPECT_EQ(handled, QList<int>({-1}));
}

TEST_F(FsList, RefreshTrackReadsOneTitleAgainAndRemovesOneThatNoLongerMatches)
{
    view.ShowChildren = false;
    view.FillListView(A());
    list.SetFocused(Row(QStringLiteral("a.mp3")));
    Exec(QStringLiteral("update title set trackname = 'Queen', playcount = 9 where trackid = 2"));
    Exec(QStringLiteral("update title set trackname = 'Honey' where trackid = 1"));
    view.RefreshTrack(2);
    ASSERT_TRUE(view.FindTrack(2));
    EXPECT_EQ(view.FindTrack(2)->TrackName, QStringLiteral("Queen"));
    EXPECT_EQ(view.FindTrack(2)->PlayCount, 9);
    EXPECT_EQ(Row(QStringLiteral("a.mp3"))->Track->TrackName, QStringLiteral("Queen"));
    EXPECT_EQ(Focused(), QStringLiteral("a.mp3"));
    // Only that title was read again.
    EXPECT_EQ(view.FindTrack(1)->TrackName, QStringLiteral("Money"));

    // Deleted: record and row go, the folder keeps its other file.
    Exec(QStringLiteral("update title set deleted = 1 where trackid = 2"));
    view.RefreshTrack(2);
    EXPECT_FALSE(view.FindTrack(2));
    EXPECT_FALSE(view.FileIsInView(A() + QStringLiteral("/a.mp3")));
    EXPECT_EQ(Rows(), QStringList({"b.mp3"}));
    EXPECT_EQ(view.NodeOfPath(A())->Count, 1);

    // A title that moved to a new folder brings its folder node along.
    Exec(QStringLiteral("update title set filename = '") + Write(t + QStringLiteral("/E/b.mp3")) + QStringLiteral("' where trackid = 1"));
    view.RefreshTrack(1);
    ASSERT_TRUE(view.NodeOfPath(t + QStringLiteral("/E")));
    EXPECT_TRUE(view.FileIsInView(t + QStringLiteral("/E/b.mp3")));
    EXPECT_FALSE(view.FileIsInView(A() + QStringLiteral("/b.mp3")));
    EXPECT_TRUE(Rows().isEmpty());
}

TEST_F(FsList, AlbumAndArtistRefreshesReadTheirTitlesAgain)
{
    view.ShowChildren = true;
    view.FillListView(QString());
    Exec(QStringLiteral("update album set albumname = 'Arrival (Deluxe)' where albumid = 1"));
    Exec(QStringLiteral("update album set albumname = 'Voulez' where albumid = 2"));
    Exec(QStringLiteral("update artist set artistname = 'The Beatles' where artistid = 2"));
    view.RefreshAlbum(1);
    EXPECT_EQ(view.FindTrack(1)->AlbumName, QStringLiteral("Arrival (Deluxe)"));
    EXPECT_EQ(view.FindTrack(2)->AlbumName, QStringLiteral("Arrival (Deluxe)"));
    EXPECT_EQ(Row(QStringLiteral("b.mp3"))->Track->AlbumName, QStringLiteral("Arrival (Deluxe)"));
    // The other album and the artist were not read again.
    EXPECT_EQ(view.FindTrack(3)->AlbumName, QStringLiteral("Voulez-Vous"));
    EXPECT_EQ(view.FindTrack(4)->ArtistName, QStringLiteral("Beatles"));
    view.RefreshArtist(2);
    EXPECT_EQ(view.FindTrack(4)->ArtistName, QStringLiteral("The Beatles"));
    EXPECT_EQ(Row(QStringLiteral("d.mp3"))->Track->ArtistName, QStringLiteral("The Beatles"));
    // An album refresh keeps a title the filters still show, never adds one they hide.
    view.FillTreeView(QStringLiteral(" and (title.trackid <> 3) "));
    Exec(QStringLiteral("update album set albumname = 'Voulez-Vous' where albumid = 2"));
    view.RefreshAlbum(2);
    EXPECT_FALSE(view.FindTrack(3));
}

TEST_F(FsList, RemoveTrackNodeDropsRecordAndRowWithoutRefillingTheList)
{
    view.ShowChildren = false;
    view.FillListView(A());
    const QList<quint64> before = RowIds();
    list.SetFocused(Row(QStringLiteral("a.mp3")));
    int handled = 0;
    TExplorerNode* last = list.Focused();
    list.OnChange = [&](TExplorerNode* n) {
        ++handled;
        last = n;
    };
    view.RemoveTrackNode(2);
    EXPECT_FALSE(view.FindTrack(2));
    EXPECT_EQ(Rows(), QStringList({"b.mp3"}));
    // The other row is the same row: the list was not filled again.
    EXPECT_EQ(RowIds(), QList<quint64>({before.at(1)}));
    // The focused row went: the handler hears that nothing is focused.
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(view.NodeOfPath(A())->Count, 1);
    // Unknown titles and titles inside a bracket stay as they are.
    view.RemoveTrackNode(99);
    view.BeginUpdate();
    view.RemoveTrackNode(1);
    EXPECT_TRUE(view.FindTrack(1));
    EXPECT_EQ(Rows(), QStringList({"b.mp3"}));
}

TEST_F(FsList, SelectTrackByIdOpensTheFolderOfATitleTheListDoesNotShow)
{
    view.ShowChildren = false;
    view.FillListView(A());
    QStringList opened;
    view.OnListFolderChanged = [&opened](const QString& folder) { opened << folder; };
    int handled = -2;
    list.OnChange = [&handled](TExplorerNode* n) { handled = n && n->Track ? n->Track->TrackID : -1; };
    // Shown: focused and selected alone.
    list.SetSelected(Row(QStringLiteral("b.mp3")), true);
    EXPECT_TRUE(view.SelectTrackById(2));
    EXPECT_EQ(Focused(), QStringLiteral("a.mp3"));
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_TRUE(Row(QStringLiteral("a.mp3"))->Selected);
    EXPECT_EQ(handled, 2);
    EXPECT_TRUE(opened.isEmpty());
    // In a sub-folder: that folder opens and its row is selected.
    EXPECT_TRUE(view.SelectTrackById(3));
    EXPECT_EQ(view.ListFolder(), B());
    EXPECT_EQ(opened, QStringList({B()}));
    EXPECT_EQ(Rows(), QStringList({"c.mp3"}));
    EXPECT_EQ(Focused(), QStringLiteral("c.mp3"));
    EXPECT_EQ(handled, 3);
    // A title the view does not hold: False, the folder stays.
    EXPECT_FALSE(view.SelectTrackById(99));
    EXPECT_EQ(view.ListFolder(), B());
    EXPECT_EQ(opened.size(), 1);
    // With sub-folders shown, a title below the listed folder is selected in place.
    view.ShowChildren = true;
    view.FillListView(A());
    EXPECT_TRUE(view.SelectTrackById(3));
    EXPECT_EQ(view.ListFolder(), A());
    EXPECT_EQ(Focused(), QStringLiteral("c.mp3"));
}

TEST_F(FsList, UpdateBracketsNestAndTheOuterEndReadsEverythingOnce)
{
    const QString added = Write(t + QStringLiteral("/A/new.mp3"));
    Exec(QStringLiteral("insert into title (trackid, artistid, albumid, trackname, filename, main, deleted, preview) values (5, 1, 1, 'New', '")
         + added + QStringLiteral("', 1, 0, 0)"));
    // An end without a begin: nothing is read.
    view.EndUpdate();
    EXPECT_EQ(view.UpdateCount(), 0);
    EXPECT_FALSE(view.FileIsInView(added));
    view.BeginUpdate();
    view.BeginUpdate();
    Exec(QStringLiteral("update title set trackname = 'Renamed' where trackid = 1"));
    view.RefreshTrack(1);
    EXPECT_EQ(view.FindTrack(1)->TrackName, QStringLiteral("Money"));
    view.EndUpdate();
    EXPECT_EQ(view.UpdateCount(), 1);
    EXPECT_FALSE(view.FileIsInView(added));
    view.EndUpdate();
    EXPECT_EQ(view.UpdateCount(), 0);
    EXPECT_TRUE(view.FileIsInView(added));
    EXPECT_EQ(view.FindTrack(1)->TrackName, QStringLiteral("Renamed"));
}

TEST_F(FsList, PlayCountRisesForAKnownFileOnly)
{
    view.ShowChildren = false;
    view.FillListView(A());
    int changedRows = 0;
    QObject::connect(&list, &QAbstractItemModel::dataChanged, [&changedRows] { ++changedRows; });
    view.IncrementPlayCount(A() + QStringLiteral("/a.mp3"), 45000.5);
    EXPECT_EQ(view.FindTrack(2)->PlayCount, 4);
    EXPECT_DOUBLE_EQ(view.FindTrack(2)->LastPlayed, 45000.5);
    EXPECT_EQ(Row(QStringLiteral("a.mp3"))->Track->PlayCount, 4);
    EXPECT_DOUBLE_EQ(Row(QStringLiteral("a.mp3"))->Track->LastPlayed, 45000.5);
    EXPECT_EQ(changedRows, 1);
    // The record keeps it when the list shows the folder again.
    view.FillListView(B());
    view.FillListView(A());
    EXPECT_EQ(Row(QStringLiteral("a.mp3"))->Track->PlayCount, 4);
    // A file of another folder changes nothing.
    view.IncrementPlayCount(t + QStringLiteral("/X/a.mp3"), 46000);
    EXPECT_EQ(view.FindTrack(2)->PlayCount, 4);
    EXPECT_EQ(view.FindTrack(1)->PlayCount, 0);
}

// The library counts a play for its rows of the file's name in any letter
// case ("1.WAV" for "1.wav"); the view's records follow it.
TEST_F(FsList, APlayOfTheNameInAnotherLetterCaseCountsAsInTheLibrary)
{
    view.ShowChildren = false;
    view.FillListView(A());
    view.IncrementPlayCount(A() + QStringLiteral("/A.MP3"), 46000);
    EXPECT_EQ(view.FindTrack(2)->PlayCount, 4);
    EXPECT_DOUBLE_EQ(view.FindTrack(2)->LastPlayed, 46000);
    EXPECT_EQ(Row(QStringLiteral("a.mp3"))->Track->PlayCount, 4);
    EXPECT_EQ(view.FindTrack(1)->PlayCount, 0);
}

// Names that differ only in letter case are one file only where the disk
// says so (here a link stands for a case-insensitive mount): the record of
// that file gives way to a title of the other spelling; a file of its own
// keeps its record.
TEST_F(FsList, ANameInAnotherLetterCaseIsTheSameFileOnlyWhenTheDiskSaysSo)
{
    view.ShowChildren = false;
    view.FillListView(A());
    ASSERT_TRUE(QFile::link(A() + QStringLiteral("/b.mp3"), A() + QStringLiteral("/B.MP3")));
    const QString own = Write(A() + QStringLiteral("/A.MP3"));
    EXPECT_TRUE(view.FileIsInView(A() + QStringLiteral("/B.MP3")));
    EXPECT_FALSE(view.FileIsInView(own));
    Exec(QStringLiteral("insert into title (trackid, artistid, albumid, trackname, filename, main, deleted, preview) values "
                        "(7, 1, 1, 'Money Too', '%1/B.MP3', 1, 0, 0), (8, 1, 1, 'Other', '%2', 1, 0, 0)")
             .arg(A(), own));
    view.RefreshTracks({7, 8});
    EXPECT_FALSE(view.FindTrack(1)) << "b.mp3 and B.MP3 are one file";
    ASSERT_TRUE(view.FindTrack(7));
    ASSERT_TRUE(view.FindTrack(2)) << "a.mp3 and A.MP3 are two files";
    ASSERT_TRUE(view.FindTrack(8));
    EXPECT_EQ(Rows(), QStringList({"A.MP3", "a.mp3", "B.MP3"}));
}

// Status texts of a loop reach the status line at most every 150 ms of the
// window clock; forced ones always.
TEST_F(FsList, StatusTextsComeAtMostEvery150Milliseconds)
{
    SetWindowClockStepped(true);
    struct Real {
        ~Real() { SetWindowClockStepped(false); }
    } real;
    QStringList shown;
    view.OnStatus = [&shown](const QString& text) { shown << text; };
    view.ShowStatus(QStringLiteral("1"));
    view.ShowStatus(QStringLiteral("2"));
    StepWindowClock(150);
    view.ShowStatus(QStringLiteral("3"));
    StepWindowClock(1);
    view.ShowStatus(QStringLiteral("4"));
    view.ShowStatus(QStringLiteral("5"), true);
    view.ShowStatus(QStringLiteral("6"));
    EXPECT_EQ(shown, QStringList({"1", "4", "5"}));
    // A paste of three files in no time: the first file's text, then the
    // status line is cleared.
    shown.clear();
    StepWindowClock(1000);
    QStringList entries;
    for (int i = 1; i <= 3; ++i)
        entries << Write(t + QStringLiteral("/src/%1.txt").arg(i));
    ASSERT_TRUE(view.PasteFiles(entries, t + QStringLiteral("/D"), false));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Verarbeite ") + entries.first(), QString()}));
    EXPECT_TRUE(QFileInfo::exists(t + QStringLiteral("/D/3.txt")));
}

// The end of a commit's bracket reads the rows of the titles it committed,
// not the whole view; with no preview left every record says so.
TEST_F(FsList, ACommitsEndReadsTheTitlesItWroteOnly)
{
    view.ShowChildren = true;
    Exec(QStringLiteral("update title set preview = 1 where trackid in (1, 3)"));
    view.FillTreeView();
    view.FillListView(A());
    ASSERT_TRUE(view.FindTrack(1)->Preview);
    view.BeginUpdate();
    // The commit moves title 1 and writes title 3; title 4's name changes
    // without a notice, which a full read would show.
    const QString moved = Write(t + QStringLiteral("/C/b.mp3"));
    Exec(QStringLiteral("update title set preview = 0, filename = '%1' where trackid = 1").arg(moved));
    Exec(QStringLiteral("update title set preview = 0 where trackid = 3"));
    Exec(QStringLiteral("update title set trackname = 'Unread' where trackid = 4"));
    LibraryEvents().NotifyCommitted({1, 3});
    LibraryEvents().NotifyPending(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.FindTrack(1)->FileName, A() + QStringLiteral("/b.mp3")) << "the bracket holds the notices";
    view.EndUpdate(false);
    EXPECT_EQ(view.UpdateCount(), 0);
    EXPECT_EQ(view.FindTrack(1)->FileName, moved);
    ASSERT_TRUE(view.NodeOfPath(t + QStringLiteral("/C")));
    EXPECT_EQ(view.FindTrack(4)->TrackName, QStringLiteral("Something"));
    for (int id : {1, 2, 3, 4})
        EXPECT_FALSE(view.FindTrack(id)->Preview) << id;
    for (const TExplorerNode* n : list.Root()->Children) {
        EXPECT_FALSE(n->Track->Preview) << n->Track->TrackID;
        EXPECT_FALSE(n->Data->Preview) << n->Track->TrackID;
    }
    EXPECT_EQ(Rows(), QStringList({"a.mp3", "c.mp3"}));
    // An inner bracket that wants everything read has its way at the outer end.
    view.BeginUpdate();
    view.BeginUpdate();
    view.EndUpdate(true);
    view.EndUpdate(false);
    EXPECT_EQ(view.FindTrack(4)->TrackName, QStringLiteral("Unread"));
}

TEST_F(FsList, NoticesWithIdsReadThoseRowsAndNoticesWithoutIdsReadEverything)
{
    view.ShowChildren = true;
    view.FillListView(A());
    Exec(QStringLiteral("update title set trackname = 'One' where trackid = 1"));
    Exec(QStringLiteral("update title set trackname = 'Two' where trackid = 2"));
    Exec(QStringLiteral("update album set albumname = 'Voulez' where albumid = 2"));
    LibraryEvents().NotifyTitles({1});
    LibraryEvents().NotifyAlbums({2});
    ASSERT_TRUE(WaitFor([this] { return view.FindTrack(1)->TrackName == QLatin1String("One"); }));
    ASSERT_TRUE(WaitFor([this] { return view.FindTrack(3)->AlbumName == QLatin1String("Voulez"); }));
    EXPECT_EQ(Row(QStringLiteral("b.mp3"))->Track->TrackName, QStringLiteral("One"));
    EXPECT_EQ(view.FindTrack(2)->TrackName, QStringLiteral("Dancing Queen"));
    // A deleted title's notice takes it out of the list.
    Exec(QStringLiteral("update title set deleted = 1 where trackid = 3"));
    LibraryEvents().NotifyTitles({3});
    ASSERT_TRUE(WaitFor([this] { return !view.FindTrack(3); }));
    EXPECT_FALSE(Row(QStringLiteral("c.mp3")));
    // Inside a bracket the notices wait for its end.
    view.BeginUpdate();
    LibraryEvents().NotifyTitles();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(view.FindTrack(2)->TrackName, QStringLiteral("Dancing Queen"));
    view.EndUpdate();
    EXPECT_EQ(view.FindTrack(2)->TrackName, QStringLiteral("Two"));
    // No ids: everything is read again.
    Exec(QStringLiteral("update title set trackname = 'Again' where trackid = 2"));
    LibraryEvents().NotifyTitles();
    ASSERT_TRUE(WaitFor([this] { return view.FindTrack(2)->TrackName == QLatin1String("Again"); }));
}

// The explorer in display mode 1: its list is the view's, and going to a
// title is the view's search, which focuses the row whose change event
// shows the title (the details panel's OnSelectFile).
TEST_F(FsList, TheExplorerGoesToATitleThroughTheView)
{
    TMP3Explorer& e = Make();
    QList<int> shown;
    e.OnSelectFile = [&shown](TMP3Item* item, TNodeData*) { shown << (item ? item->TrackID : -1); };
    // The library's tree stays behind the view's folders, with the node of
    // the album of title 3.
    e.RefreshTree();
    TExplorerNode* albumNode = tree.AddChild(nullptr);
    albumNode->Text = QStringLiteral("Voulez-Vous");
    albumNode->Data = std::make_unique<TNodeData>(5, 1, 2, false, false, false, false, false, QString());
    tree.SetFocused(nullptr);
    e.SetAlwaysSyncTree(true);
    e.OnFileSystemRefresh = [this] { view.FillTreeView(); };
    view.SetList(&list, &e);
    e.SetFileSystemView(&view);
    e.SetDisplayMode(1);
    EXPECT_EQ(list.SortColumn, ColFileName);
    view.ShowChildren = false;
    view.FillTreeView();
    view.FillListView(A());
    shown.clear();
    ASSERT_TRUE(e.GotoTrack(QString(), 3, false, false));
    EXPECT_EQ(view.ListFolder(), B());
    EXPECT_EQ(Focused(), QStringLiteral("c.mp3"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), 3);
    // Keeping tree and list in step leaves the hidden library tree alone.
    EXPECT_EQ(tree.Focused(), nullptr);
    // The explorer's list refresh refills the view's folder, not a library node.
    e.ShowNodeTracks(tree.Focused());
    EXPECT_EQ(Rows(), QStringList({"c.mp3"}));
    EXPECT_TRUE(e.CheckListLimit(tree.Focused()));
    // Library changes are the view's to read: the explorer asks for no rebuild.
    Exec(QStringLiteral("update title set trackname = 'Chiquitita!' where trackid = 3"));
    LibraryEvents().NotifyTitles({3});
    EXPECT_FALSE(e.TreeRebuildPending());
    ASSERT_TRUE(WaitFor([this] { return view.FindTrack(3)->TrackName == QLatin1String("Chiquitita!"); }));
    // Back in the library view the list's order is the library's again.
    e.SetFileSystemView(nullptr);
    e.SetDisplayMode(0);
    EXPECT_EQ(list.SortColumn, -1);
}

} // namespace
