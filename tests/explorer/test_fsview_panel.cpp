// The file-system display offscreen on temporary folders: the focused
// folder's files in the view's list, in-place folder rename on disk and in
// the library, a paste of a file onto itself, the overwrite question, drops
// from the desktop and a folder that vanished.
#include "ExplorerFixture.h"
#include "core/QuestionService.h"
#include "explorer/FileSystemView.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/FileSystemViewPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

namespace {

using namespace explorertest;

// Runs the folder panel against a small real library: two files written under a temporary folder,
// with one artist, one album and two title rows that name them. The panel works on the view, the
// view fills the list, and the tests compare the folder tree, the list, the database and the disk
// after each action. SetUp must write the rows and fill the view before the panel is built over
// it. Questions go to a scripted service, so a test queues its answers first and then reads what
// was asked.
struct FsPanel : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        // A fatal failure here ends only SetUp: GoogleTest skips the test body but still runs
        // TearDown, where resetting an empty panel does nothing.
        ASSERT_TRUE(tmp.isValid());
        t = tmp.path();
        // The fixture keeps its own reference, so tests can queue answers and read the questions
        // while the program uses the same object.
        scripted = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(scripted);
        Artist(1, QStringLiteral("ABBA"));
        Album(1, 1, 5, QStringLiteral("Arrival"));
        Title(1, 1, 1, QStringLiteral("T1"), 1, Write(t + QStringLiteral("/m/Old/1.mp3")));
        Title(2, 1, 1, QStringLiteral("T2"), 2, Write(t + QStringLiteral("/m/Old/cd2/2.mp3")));
        GlobalConnection->CommitTrans();
        view.SetList(&list);
        view.FillTreeView();
        panel = std::make_unique<TFileSystemViewPanel>(&view);
        panel->resize(800, 500);
        panel->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The panel was given a pointer to the view, so it goes first, while the view, the
        // question service and the library are still there.
        panel.reset();
        SetQuestionService(nullptr);
        ExplorerTest::TearDown();
    }
    // Ordered by track id so that a comparison with a fixed list doesn't depend on the order in
    // which the database returns rows.
    QStringList Files() const { return Column(QStringLiteral("select filename from title where deleted = 0 order by trackid")); }
    // The files of the focused folder fill the view's list.
    int ListCount() const { return int(list.Root()->Children.size()); }
    QTemporaryDir tmp;
    QString t;
    std::shared_ptr<TScriptedQuestionService> scripted;
    TFileSystemView view;
    std::unique_ptr<TFileSystemViewPanel> panel;
};

TEST_F(FsPanel, FolderListsWithOrWithoutSubFolders)
{
    ASSERT_TRUE(panel->ShowFolder(t + QStringLiteral("/m/Old")));
    EXPECT_EQ(ListCount(), 1);
    panel->SetShowChildren(true);
    // Old holds 1.mp3 itself, and 2.mp3 lies in its sub-folder cd2, so the count goes from 1 to 2.
    EXPECT_EQ(ListCount(), 2);
}

TEST_F(FsPanel, TheTreeFollowsTheFolderTheViewOpensAndItsRebuilds)
{
    // With sub-folders left out, title 2 isn't in Old's list, so selecting it has to change the
    // folder.
    view.ShowChildren = false;
    ASSERT_TRUE(panel->ShowFolder(t + QStringLiteral("/m/Old")));
    EXPECT_EQ(view.ListFolder(), t + QStringLiteral("/m/Old"));
    // Going to a title in a sub-folder focuses that folder in the tree.
    ASSERT_TRUE(view.SelectTrackById(2));
    EXPECT_EQ(panel->CurrentFolder(), t + QStringLiteral("/m/Old/cd2"));
    EXPECT_EQ(ListCount(), 1);
    // A title in a new folder: the view's tree grows and the panel's with it.
    Exec(QStringLiteral("update title set filename = '") + Write(t + QStringLiteral("/m/Next/2.mp3")) + QStringLiteral("' where trackid = 2"));
    // The update went straight to the database, so the view learns of the new path only through
    // this call.
    view.RefreshTrack(2);
    QStringList folders;
    for (QTreeWidgetItemIterator it(panel->FolderTree()); *it; ++it)
        folders << (*it)->text(0);
    EXPECT_TRUE(folders.contains(QStringLiteral("Next"))) << folders.join(QLatin1Char(',')).toStdString();
    // The old 2.mp3 is still on disk in cd2; the node goes because no title names that folder any
    // longer.
    EXPECT_FALSE(folders.contains(QStringLiteral("cd2"))) << folders.join(QLatin1Char(',')).toStdString();
    // The list's folder went with its last file: the top node is focused.
    EXPECT_EQ(panel->CurrentFolder(), QString());
}

TEST_F(FsPanel, InPlaceRenameMovesTheFolderOnDiskAndInTheLibrary)
{
    ASSERT_TRUE(panel->ShowFolder(t + QStringLiteral("/m/Old")));
    ASSERT_TRUE(panel->StartRename());
    // The search is recursive, so it finds the editor even where it sits deeper than a direct
    // child of the tree.
    auto* editor = panel->FolderTree()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("New"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    // Qt's item delegates commit an edit through a queued call after Return, so the rename needs
    // some rounds of the event loop before the checks.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(QFileInfo::exists(t + QStringLiteral("/m/New/cd2/2.mp3")));
    EXPECT_FALSE(QFileInfo::exists(t + QStringLiteral("/m/Old")));
    // The row from the sub-folder must change too: only the Old part of its path is replaced and
    // cd2/2.mp3 stays.
    EXPECT_EQ(Files(), QStringList({t + "/m/New/1.mp3", t + "/m/New/cd2/2.mp3"}));
    EXPECT_EQ(panel->CurrentFolder(), t + QStringLiteral("/m/New"));
}

TEST_F(FsPanel, PasteOfAFileOntoItselfImportsNothingNew)
{
    ASSERT_TRUE(panel->ShowFolder(t + QStringLiteral("/m/Old")));
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(t + QStringLiteral("/m/Old/1.mp3"))});
    // The clipboard takes ownership of the data, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);
    const int before = Files().size();
    EXPECT_TRUE(panel->Paste());
    EXPECT_EQ(Files().size(), before);
    EXPECT_TRUE(scripted->Asked().isEmpty());
}

TEST_F(FsPanel, OverwriteQuestionOffersFiveButtons)
{
    // Same file name as the one in Old but different content, which makes the drop collide with an
    // existing file.
    Write(t + QStringLiteral("/src/1.mp3"), "other");
    ASSERT_TRUE(panel->ShowFolder(t + QStringLiteral("/m/Old")));
    // Queued before the drop, as the question is already answered when DropFiles returns; 101 is
    // one of the button ids checked below.
    scripted->QueueAnswers(QStringLiteral("101"));
    panel->DropFiles({t + QStringLiteral("/src/1.mp3")}, t + QStringLiteral("/m/Old"), false);
    ASSERT_EQ(scripted->Asked().size(), 1);
    const TQuestion q = scripted->Asked().first();
    EXPECT_EQ(q.CustomButtons.size(), 5);
    QList<int> ids;
    for (const TQuestionCustomButton& b : q.CustomButtons)
        ids << b.Id;
    // Sorted because the order of the buttons isn't tested here, only their number and the lowest
    // and highest id.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.first(), 101);
    EXPECT_EQ(ids.last(), 105);
}

TEST_F(FsPanel, FolderThatVanishedGivesAMessage)
{
    // Only the disk changes: the title rows still name the folder, so the panel has to notice by
    // itself that it is gone.
    QDir(t + QStringLiteral("/m/Old")).removeRecursively();
    EXPECT_FALSE(panel->ShowFolder(t + QStringLiteral("/m/Old")));
    // Fatal, because last() on an empty list is not allowed.
    ASSERT_FALSE(scripted->Asked().isEmpty());
    EXPECT_TRUE(scripted->Asked().last().Text.contains(QStringLiteral("existiert nicht mehr")));
    EXPECT_FALSE(panel->RenameFolder(t + QStringLiteral("/m/Old"), QStringLiteral("X")));
}

} // namespace
