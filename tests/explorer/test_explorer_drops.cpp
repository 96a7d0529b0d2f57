// Drops onto the explorer's tree: which drags the tree takes, what a drop
// changes in the library, the album asked once for titles, missing files,
// and a drop driven through the tree view offscreen.
#include "ExplorerFixture.h"

#include "core/ProgramState.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <memory>

using namespace explorertest;

namespace {

// These tests ask the explorer whether its tree takes a drag, carry out drops and check the
// outcome with queries on the library. The fixture commits a small library with two top folders
// before it makes the explorer, so rolling back a drop returns to that state. Most tests call
// TreeDragOver and TreeDragDrop directly; the last two go through the tree view's drag events and
// through the program's GUI driver. A drop leaves its transaction open, and EndTrans(false) takes
// it back. The connection is global, so a test that hands the library to another process must
// release it first.
struct ExplorerDrops : ExplorerTest {
    // The rows must be in place and committed before Make builds the explorer over them.
    void SetUp() override
    {
        ExplorerTest::SetUp();
        SmallLibrary();
        // A second top folder with a sub-folder: Pop / Indie.
        Folder(7, 0, QStringLiteral("Pop"), 7000000);
        Folder(8, 7, QStringLiteral("Indie"), 7001000);
        Artist(5, QStringLiteral("Dido"));
        // The ids tie the rows together: album 6 belongs to artist 5, Dido, and lies in folder 8,
        // Indie, which is itself under folder 7, Pop.
        Album(6, 5, 8, QStringLiteral("No Angel"));
        Title(11, 5, 6, QStringLiteral("Here with Me"), 1);
        UpdateAlbumTrackCount(-1, -1, -1);
        // Ends the transaction that holds the fixture's rows. Left open, it would mix them with a
        // drop's changes, and a later rollback could take both.
        GlobalConnection->CommitTrans();
        Make();
        tree.SetExpanded(tree.GetFirst(), true);
    }
    // A missing node is reported with its text, but the null pointer is still returned and the
    // test goes on.
    TExplorerNode* N(const QString& text) const
    {
        TExplorerNode* n = NodeByText(text);
        EXPECT_TRUE(n) << text.toStdString();
        return n;
    }
    // Only asks whether the drag would be taken; nothing is dropped. Both nodes are looked up by
    // caption on each call.
    bool Over(TMP3Explorer::TDragSourceKind kind, const QString& dragged, const QString& target, int mode)
    {
        return explorer->TreeDragOver(kind, N(dragged), N(target), mode);
    }
    // Returns a copy of the row list, so a test can keep its set of dragged nodes in a variable of
    // its own. After the list is filled again the rows have to be fetched anew.
    QList<TExplorerNode*> ListRows() const { return list.Root()->Children; }
};

} // namespace

TEST_F(ExplorerDrops, FolderDepthsDecideWhereAFolderMayGo)
{
    using E = TMP3Explorer;
    // Folders may be two levels deep. Dropped on a node, the target's depth plus the dragged
    // folder's height must not exceed 2. Dropped above or below, the folder becomes the target's
    // sibling, one level higher than a child, so the sum may reach 3. Jazz below Indie gives 2 + 1
    // = 3 and ends on level 2; Jazz on Indie would end on level 3.
    struct Case {
        const char* dragged;
        const char* target;
        int mode;
        bool accepted;
    } cases[] = {
        // Rock holds Jazz: two folders deep.
        {"Rock", "Indie", E::dmOnNode, false}, // 2 + 2 > 2
        {"Rock", "Pop", E::dmAbove, true},     // 1 + 2 <= 3
        {"Rock", "Pop", E::dmOnNode, false},   // 1 + 2 > 2
        {"Jazz", "Pop", E::dmOnNode, true},    // 1 + 1 <= 2
        {"Jazz", "Indie", E::dmOnNode, false}, // 2 + 1 > 2
        {"Jazz", "Indie", E::dmBelow, true},   // 2 + 1 <= 3
        {"Rock", "Rock", E::dmOnNode, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Over(E::dsTree, QString::fromLatin1(c.dragged), QString::fromLatin1(c.target), c.mode), c.accepted)
            << c.dragged << " -> " << c.target << " mode " << c.mode;
    // The write protection takes every drag.
    SetLibraryReadOnlyMode(true);
    // The table above accepts this same drag, so the refusal can come from nothing but the write
    // protection.
    EXPECT_FALSE(Over(E::dsTree, QStringLiteral("Jazz"), QStringLiteral("Pop"), E::dmOnNode));
    EXPECT_FALSE(explorer->TreeDragAllowed(N(QStringLiteral("ABBA"))));
    // The mode is global and not part of the explorer, so it is switched off again before the test
    // ends.
    SetLibraryReadOnlyMode(false);
    EXPECT_TRUE(explorer->TreeDragAllowed(N(QStringLiteral("ABBA"))));
    // The top node can't be dragged even while the library may be changed.
    EXPECT_FALSE(explorer->TreeDragAllowed(tree.GetFirst()));
}

TEST_F(ExplorerDrops, ArtistsMergeOntoArtistsAndAreRefusedOnAlbums)
{
    using E = TMP3Explorer;
    EXPECT_FALSE(Over(E::dsTree, QStringLiteral("ABBA"), QStringLiteral("Abbey Road"), E::dmOnNode));
    EXPECT_TRUE(Over(E::dsTree, QStringLiteral("ABBA"), QStringLiteral("Beatles"), E::dmOnNode));
    EXPECT_TRUE(Over(E::dsTree, QStringLiteral("ABBA"), QStringLiteral("Pop"), E::dmOnNode));
    TExplorerNode* abba = N(QStringLiteral("ABBA"));
    // The last argument is the copy flag; false moves. The list holds the dragged nodes, and the
    // node after it is one of them, here the same one.
    ASSERT_TRUE(explorer->TreeDragDrop(E::dsTree, {abba}, abba, N(QStringLiteral("Beatles")), E::dmOnNode, false));
    // The drop doesn't commit. Its changes stay pending until EndTrans decides on them, which is
    // what makes the rollback below possible.
    EXPECT_TRUE(explorer->InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where artistid = 1 and deleted = 0")), QStringLiteral("0"));
    // An empty artist 1 alone could also mean deleted titles; this proves that a title went over
    // to artist 2.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where artistid = 2 and deleted = 0 and trackname = "
                                    "'Dancing Queen'")),
              QStringLiteral("1"));
    EXPECT_FALSE(explorer->FTreeDropDone);
    // The rollback brings the artist back.
    explorer->EndTrans(false);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where artistid = 1 and deleted = 0")), QStringLiteral("3"));
}

TEST_F(ExplorerDrops, TitlesOntoAnArtistAskOnceForTheAlbum)
{
    using E = TMP3Explorer;
    explorer->ShowNodeTracks(N(QStringLiteral("Arrival")));
    // Fatal on failure, because the rows are accessed by index right after it.
    ASSERT_EQ(ListRows().size(), 2);
    TExplorerNode* first = ListRows().at(0);
    EXPECT_TRUE(explorer->TreeDragOver(E::dsList, first, N(QStringLiteral("Beatles")), E::dmOnNode));
    // The titles already lie on Arrival, so dropping them there would change nothing and is
    // refused.
    EXPECT_FALSE(explorer->TreeDragOver(E::dsList, first, N(QStringLiteral("Arrival")), E::dmOnNode));
    int asked = 0;
    // Stands in for the album dialog. The request arrives with the titles' present album and the
    // target artist, and the handler fills in the name; returning true confirms it.
    explorer->OnSelectAlbum = [&](E::TAlbumRequest& r) {
        ++asked;
        EXPECT_EQ(r.TitleAlbumName, QStringLiteral("Arrival"));
        EXPECT_EQ(r.TargetArtistID, 2);
        // The blanks are deliberate: the query below looks for "Best Of", so the name must be
        // trimmed before it is stored.
        r.Name = QStringLiteral("  Best Of ");
        return true;
    };
    const QList<TExplorerNode*> rows = ListRows();
    ASSERT_TRUE(explorer->TreeDragDrop(E::dsList, rows, first, N(QStringLiteral("Beatles")), E::dmOnNode, false));
    // Two titles were dropped, but the answer to the first question serves both.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title t join album a on a.albumid = t.albumid "
                                    "where t.deleted = 0 and a.albumname = 'Best Of' and t.artistid = 2")),
              QStringLiteral("2"));
    // Cancelling the album dialog ends the drop with nothing done.
    explorer->EndTrans(false);
    // The list is filled again after the rollback, so the next drop works with rows of the
    // restored library.
    explorer->ShowNodeTracks(N(QStringLiteral("Arrival")));
    explorer->OnSelectAlbum = [](E::TAlbumRequest&) { return false; };
    const QList<TExplorerNode*> again = ListRows();
    EXPECT_FALSE(explorer->TreeDragDrop(E::dsList, again, again.first(), N(QStringLiteral("Beatles")), E::dmOnNode, false));
    // Still three titles for artist 1: two on Arrival and one elsewhere, so the cancelled drop
    // moved none of them.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where artistid = 1 and deleted = 0")), QStringLiteral("3"));
}

TEST_F(ExplorerDrops, CopyingATitleWithoutItsFileStopsTheDrop)
{
    using E = TMP3Explorer;
    explorer->ShowNodeTracks(N(QStringLiteral("Arrival")));
    ASSERT_EQ(ListRows().size(), 2);
    // Taken before the drop, so that the comparison afterwards would reveal a title row added by a
    // copy that failed halfway.
    const QString before = Scalar(QStringLiteral("select count(*) from title where deleted = 0"));
    const QList<TExplorerNode*> rows = ListRows();
    // The copy flag is true here. A copy needs the title's file, and the fixture's titles are rows
    // without one.
    EXPECT_FALSE(explorer->TreeDragDrop(E::dsList, rows, rows.first(), N(QStringLiteral("Abbey Road")), E::dmOnNode, true));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 0")), before);
    EXPECT_FALSE(explorer->FTreeDropDone);
}

// Files from outside are taken on every node, the top node (the whole
// library) too.
TEST_F(ExplorerDrops, OutsideDataNeedsFilesAndIsTakenOnEveryNode)
{
    using E = TMP3Explorer;
    QMimeData text;
    text.setText(QStringLiteral("no files"));
    EXPECT_FALSE(explorer->TreeDragOver(E::dsOutside, nullptr, N(QStringLiteral("Pop")), E::dmOnNode, &text));
    QMimeData files;
    // The path doesn't exist and needn't: while hovering it is enough that the data holds a local
    // file address.
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/nonexistent/a.mp3"))});
    // A drag from outside has no node of its own, so the dragged node is null and the mime data
    // decides.
    EXPECT_TRUE(explorer->TreeDragOver(E::dsOutside, nullptr, N(QStringLiteral("Pop")), E::dmOnNode, &files));
    EXPECT_TRUE(explorer->TreeDragOver(E::dsOutside, nullptr, tree.GetFirst(), E::dmOnNode, &files));
    // The top node takes files but makes no exception for plain text.
    EXPECT_FALSE(explorer->TreeDragOver(E::dsOutside, nullptr, tree.GetFirst(), E::dmOnNode, &text));
}

TEST_F(ExplorerDrops, TreeViewTakesAnAlbumDroppedOnAnotherArtist)
{
    // The host form brings its own explorer, so the fixture's is released before the form is made.
    explorer.reset();
    TExplorerHostForm form;
    form.show();
    QApplication::processEvents();
    TMP3Explorer* e = form.Explorer();
    TExplorerView* v = form.TreeView();
    TVirtualTree* t = e->Tree();
    // Walks the form's own tree, since the fixture's N helper looks in the tree of the explorer
    // just released.
    const auto find = [t](const QString& text) {
        for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n))
            if (n->Text == text)
                return n;
        return static_cast<TExplorerNode*>(nullptr);
    };
    e->SetExpandedRecursive(t->GetFirst(), true, 100, 0);
    // The nodes were expanded in the model. The view has to take that over before it can give
    // positions for Arrival and Dido.
    v->SyncFromModel();
    TExplorerNode* arrival = find(QStringLiteral("Arrival"));
    TExplorerNode* dido = find(QStringLiteral("Dido"));
    ASSERT_TRUE(arrival && dido);
    // Drag and drop events merely point to their mime data, so the test owns it and keeps it alive
    // past the last event.
    std::unique_ptr<QMimeData> data(ExplorerNodeDragData(v, {arrival}));
    // Scrolls the target into view first; otherwise its rectangle could lie outside the viewport
    // and the drop would miss it.
    v->scrollTo(v->IndexOfNode(dido));
    const QPoint at = v->visualRect(v->IndexOfNode(dido)).center();
    // Qt hands moves and drops to the widget that took the drag's entry.
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &drop);
    QApplication::processEvents();
    // Artist 5 is Dido: the album row itself has changed its artist.
    EXPECT_EQ(Scalar(QStringLiteral("select artistid from album where albumname = 'Arrival' and deleted = 0")),
              QStringLiteral("5"));
    EXPECT_TRUE(e->InTransaction());
    // The list view is no drop target for the explorer's own nodes.
    QDragEnterEvent enterList(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.ListView()->viewport(), &enterList);
    QDragMoveEvent onList(QPoint(5, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.ListView()->viewport(), &onList);
    EXPECT_FALSE(onList.isAccepted());
}

TEST_F(ExplorerDrops, GuiDriverDropsNodesOntoTheTree)
{
    explorer.reset();
    // The driver runs in another process. Committing and closing the connection lets it open the
    // library and see the fixture's rows.
    GlobalConnection->CommitTrans();
    FreeGlobalConnection();
    // Nodes are named by their path of captions. The target is put in quotes because "Abbey Road"
    // contains a space.
    const auto refused = mmktest::Mmkcli({QStringLiteral("gui"),
                                          QStringLiteral("drop tree Rock/A/ABBA onto \"Rock/B/Beatles/Abbey Road\"")});
    // A refused drop is a normal result and not an error: the exit code stays 0 and the refusal is
    // read from the output.
    ASSERT_EQ(refused.exitCode, 0) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.contains(QStringLiteral("drop|refused"))) << refused.out.toStdString();
    const auto merged = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("drop tree Rock/A/ABBA onto Rock/B/Beatles"),
                                         QStringLiteral("dump tree")});
    ASSERT_EQ(merged.exitCode, 0) << merged.err.toStdString();
    EXPECT_TRUE(merged.out.contains(QStringLiteral("drop|done"))) << merged.out.toStdString();
    // The dump follows the drop in the same call, so it shows the tree after the merge.
    EXPECT_FALSE(merged.out.contains(QStringLiteral("|ABBA|"))) << merged.out.toStdString();
    // Scalar needs the connection closed above. The count then shows that the driver's change
    // reached the library and didn't end with its process.
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where artistid = 1 and deleted = 0")), QStringLiteral("0"));
}
