// The file-system view on temporary folders: the folder tree, exact path
// prefixes, folder and file operations on disk and in the library, and the
// watch-suspension counter.
#include "ExplorerFixture.h"
#include "core/AppFolders.h"
#include "core/LibraryEvents.h"
#include "core/QuestionService.h"
#include "core/WatchSuspension.h"
#include "explorer/FileSystemView.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

#include <unistd.h>

namespace {

using namespace explorertest;

// A file that cannot be opened reads as empty, just like an empty file, so comparing with a
// non-empty text also proves that the file exists.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test its own temporary folder, with artist 1 and two of its albums in the library.
// Titles point at real files below that folder, so a test can compare the disk, the rows and the
// view's nodes after one operation.
struct FsViewTest : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        t = tmp.path();
        scripted = std::make_shared<TScriptedQuestionService>();
        // The view's questions are answered from this object's queue. The fixture keeps a pointer
        // to it as well, to queue answers and to count what was asked.
        SetQuestionService(scripted);
        Artist(1, QStringLiteral("ABBA"));
        Album(1, 1, 5, QStringLiteral("Arrival"));
        Album(2, 1, 5, QStringLiteral("Voulez-Vous"));
    }
    void TearDown() override
    {
        // The scripted service is withdrawn before the base class tears down, so nothing asked
        // later reaches this test's queue.
        SetQuestionService(nullptr);
        ExplorerTest::TearDown();
    }
    // Writes the file first and stores its path in the row, so both sides agree at the start. The
    // id also forms the name: id 2 becomes "T2".
    void AddTitle(int id, const QString& file, int album = 1)
    {
        Title(id, 1, album, QStringLiteral("T%1").arg(id), id, Write(file));
    }
    // Ordered by track id, not by path, so a title keeps its place in the expected lists even when
    // its path changes.
    QStringList Files() const { return Column(QStringLiteral("select filename from title where deleted = 0 order by trackid")); }
    QTemporaryDir tmp;
    QString t;
    std::shared_ptr<TScriptedQuestionService> scripted;
};

TEST_F(FsViewTest, FoldersDownToTheFilesBelowTheirMountPoint)
{
    AddTitle(1, t + QStringLiteral("/fs/A/B/1.mp3"));
    AddTitle(2, t + QStringLiteral("/fs/A/B/2.mp3"), 2);
    TFileSystemView v;
    v.FillTreeView();
    TFsNode* a = v.NodeOfPath(t + QStringLiteral("/fs/A"));
    // The trailing slash is deliberate: a path must find the same node with or without it.
    TFsNode* b = v.NodeOfPath(t + QStringLiteral("/fs/A/B/"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->Parent, a);
    EXPECT_EQ(b->Caption, QStringLiteral("B"));
    // A holds no file itself, and without sub-folders its count covers direct files only. It
    // becomes 2 below, once ShowChildren is set and the counts are renewed from the root.
    EXPECT_EQ(a->Count, 0);
    EXPECT_EQ(b->Count, 2);
    // The drive: a child of "Mein Computer" that is its own parent folder.
    TFsNode* drive = a;
    // Climbs to the node directly under the root, because which mount point holds the temporary
    // folder depends on the machine.
    while (drive->Parent != v.RootNode())
        drive = drive->Parent;
    // Code that walks upwards with GetParentFolder has to stop when the result equals its
    // argument, since a drive gives itself back.
    EXPECT_EQ(TFileSystemView::GetParentFolder(drive->Path), drive->Path);
    EXPECT_EQ(v.RootNode()->Caption, QStringLiteral("Mein Computer"));
    v.ShowChildren = true;
    v.UpdateNodeCount(v.RootNode());
    EXPECT_EQ(a->Count, 2);
    EXPECT_EQ(v.GetNodeIDs(a, 0), QList<int>({1, 2}));
    EXPECT_EQ(v.GetNodeIDs(a, 2).size(), 2);
    const TFolderStatistics s = v.GetFolderStatistics(a);
    // The folder itself is counted: A and B make 2. The two titles are in different albums, which
    // makes Albums 2 as well.
    EXPECT_EQ(s.Folders, 2);
    EXPECT_EQ(s.Files, 2);
    EXPECT_EQ(s.Albums, 2);
    EXPECT_EQ(v.GetFolderArtistName(b->Path), QStringLiteral("ABBA"));
    EXPECT_EQ(v.FolderNumber(b->Path), b->FolderNumber);
}

TEST_F(FsViewTest, PathConditionsAreExactPrefixes)
{
    // These names tell an exact match from a loose one. Read as a wildcard, "/a*" would also take
    // in "/ab" and "/a*b"; compared as text without a closing separator, it would still take in
    // "/a*b".
    AddTitle(1, t + QStringLiteral("/a*/1.mp3"));
    AddTitle(2, t + QStringLiteral("/ab/2.mp3"));
    AddTitle(3, t + QStringLiteral("/a*b/3.mp3"));
    AddTitle(4, t + QStringLiteral("/*/4.mp3"));
    TFileSystemView v;
    v.FillTreeView();
    v.RefreshFolder(t + QStringLiteral("/a*"));
    ASSERT_TRUE(v.FilesOf(t + QStringLiteral("/a*")));
    EXPECT_EQ(v.FilesOf(t + QStringLiteral("/a*"))->size(), 1);
    EXPECT_EQ(v.FilesOf(t + QStringLiteral("/ab"))->size(), 1);

    // Deleting the folder "*" removes its file and rows only.
    scripted->QueueAnswers(QStringLiteral("Yes"));
    // One "Yes" is enough because this folder has no sub-folders. If "*" were taken as a wildcard
    // here, the other three titles would be lost too, hence the count of 3 below.
    EXPECT_TRUE(v.removeDirectory(v.NodeOfPath(t + QStringLiteral("/*")), t + QStringLiteral("/*")));
    EXPECT_FALSE(QFileInfo::exists(t + QStringLiteral("/*")));
    EXPECT_TRUE(QFileInfo::exists(t + QStringLiteral("/a*/1.mp3")));
    EXPECT_EQ(Files().size(), 3);
    EXPECT_FALSE(v.NodeOfPath(t + QStringLiteral("/*")));
}

TEST_F(FsViewTest, RenamingAFolderUpdatesEveryPath)
{
    AddTitle(1, t + QStringLiteral("/m/Old/1.mp3"));
    AddTitle(2, t + QStringLiteral("/m/Old/cd2/2.mp3"));
    // "Older" begins with "Old", so a replacement that ignores the separator would change this
    // path as well.
    AddTitle(3, t + QStringLiteral("/m/Older/3.mp3"));
    Write(t + QStringLiteral("/m/Taken/x.txt"));
    TFileSystemView v;
    v.FillTreeView();
    TFsNode* old = v.NodeOfPath(t + QStringLiteral("/m/Old"));
    // A name ending in dots is refused, and the node remains usable for the attempts that follow.
    EXPECT_FALSE(v.renameDirectory(old, old->Path, QStringLiteral("Old..")));
    scripted->QueueAnswers(QStringLiteral("No"));
    // The target exists on disk although no title lies in it. The answer "No" ends the rename with
    // the old folder in place.
    EXPECT_FALSE(v.renameDirectory(old, old->Path, QStringLiteral("Taken")));
    EXPECT_TRUE(QFileInfo::exists(t + QStringLiteral("/m/Old/1.mp3")));
    // The blanks around the name are dropped, which leaves a change of letter case only. That
    // still counts as a rename and must reach the disk, the rows and the nodes, including those of
    // the sub-folder cd2.
    EXPECT_TRUE(v.renameDirectory(old, old->Path, QStringLiteral("  old  ")));
    EXPECT_EQ(Files(), QStringList({t + "/m/old/1.mp3", t + "/m/old/cd2/2.mp3", t + "/m/Older/3.mp3"}));
    EXPECT_TRUE(QFileInfo::exists(t + QStringLiteral("/m/old/cd2/2.mp3")));
    EXPECT_TRUE(v.NodeOfPath(t + QStringLiteral("/m/old/cd2")));
    EXPECT_FALSE(v.NodeOfPath(t + QStringLiteral("/m/Old")));
}

TEST_F(FsViewTest, NewFoldersAndFileMoves)
{
    AddTitle(1, t + QStringLiteral("/n/1.mp3"));
    AddTitle(2, t + QStringLiteral("/n/2.mp3"));
    TFileSystemView v;
    v.FillTreeView();
    TFsNode* n = v.NodeOfPath(t + QStringLiteral("/n"));
    EXPECT_EQ(v.newFolder(n), t + QStringLiteral("/n/Neuer Ordner"));
    // The first name is now taken, so the second folder gets a number.
    EXPECT_EQ(v.newFolder(n), t + QStringLiteral("/n/Neuer Ordner (1)"));
    // The number of rows is compared before and after the move: moving must change the title's
    // row, not add a second one.
    const int rows = Column(QStringLiteral("select count(*) from title")).first().toInt();
    EXPECT_TRUE(v.MoveTracksToFolder({1}, t + QStringLiteral("/n/Neuer Ordner")));
    EXPECT_EQ(Files().first(), t + QStringLiteral("/n/Neuer Ordner/1.mp3"));
    EXPECT_EQ(Column(QStringLiteral("select count(*) from title")).first().toInt(), rows);
    EXPECT_TRUE(v.FileIsInView(t + QStringLiteral("/n/Neuer Ordner/1.mp3")));
    // No rename over an existing file.
    Write(t + QStringLiteral("/n/3.mp3"), "keep");
    // The target has no title in the library, so the refusal has to come from what is on disk. The
    // "keep" text shows that the file was not overwritten.
    EXPECT_FALSE(v.renameFile(2, t + QStringLiteral("/n/2.mp3"), t + QStringLiteral("/n/3.mp3")));
    EXPECT_EQ(Read(t + QStringLiteral("/n/3.mp3")), QByteArray("keep"));
    EXPECT_FALSE(v.LastError.isEmpty());
}

TEST_F(FsViewTest, SkipAllLeavesTargetsUntouched)
{
    // Files 1 to 3 exist on both sides with different contents; file 4 exists in the source only.
    for (int i = 1; i <= 3; ++i) {
        Write(t + QStringLiteral("/src/%1.txt").arg(i), "new");
        Write(t + QStringLiteral("/dst/%1.txt").arg(i), "old");
    }
    Write(t + QStringLiteral("/src/4.txt"), "fresh");
    TFileSystemView v;
    v.FillTreeView();
    scripted->QueueAnswer(102); // "Alle überspringen"
    QStringList entries;
    for (int i = 1; i <= 4; ++i)
        entries << t + QStringLiteral("/src/%1.txt").arg(i);
    // The conflict at 1.txt uses up the single queued answer, 2.txt and 3.txt are skipped without
    // a question, and 4.txt is copied. Skipped files do not make the paste fail.
    EXPECT_TRUE(v.PasteFiles(entries, t + QStringLiteral("/dst"), false));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(Read(t + QStringLiteral("/dst/%1.txt").arg(i)), QByteArray("old"));
    EXPECT_EQ(Read(t + QStringLiteral("/dst/4.txt")), QByteArray("fresh"));
    EXPECT_EQ(scripted->Asked().size(), 1);

    // A folder is never pasted into itself.
    QStringList imported;
    // The call reports success without creating anything; otherwise the copy would land inside the
    // folder being read.
    EXPECT_TRUE(v.CopyFolder(t + QStringLiteral("/src"), t + QStringLiteral("/src/inner"), false, imported));
    EXPECT_FALSE(QFileInfo::exists(t + QStringLiteral("/src/inner")));
    // A missing entry gives an error and nothing else.
    EXPECT_TRUE(v.PasteFiles({t + QStringLiteral("/gone.mp3")}, t + QStringLiteral("/dst"), false));
    // The paste returned true even for the missing entry, so LastError is what tells the caller
    // about it.
    EXPECT_FALSE(v.LastError.isEmpty());
}

TEST_F(FsViewTest, ReadOnlyTargetGivesAClearError)
{
    // File rights do not bind root.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    Write(t + QStringLiteral("/src/1.txt"), "x");
    QDir().mkpath(t + QStringLiteral("/ro"));
    // Without the write right the folder can be entered and listed, but no entry can be created in
    // it.
    QFile::setPermissions(t + QStringLiteral("/ro"), QFile::ReadOwner | QFile::ExeOwner);
    TFileSystemView v;
    scripted->QueueAnswer(102); // "Überspringen"
    // The last argument asks for a move this time, so the source must survive when the target
    // cannot be written.
    EXPECT_TRUE(v.PasteFiles({t + QStringLiteral("/src/1.txt")}, t + QStringLiteral("/ro"), true));
    EXPECT_TRUE(v.LastError.contains(QStringLiteral("konnte nicht verschoben werden")));
    EXPECT_EQ(Read(t + QStringLiteral("/src/1.txt")), QByteArray("x"));
    QFile::setPermissions(t + QStringLiteral("/ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FsViewTest, RemoveDirectoryRefusesProtectedFoldersAndAsksTwiceForSubFolders)
{
    // One title lies in a sub-folder and one directly in x, so removing x needs the second
    // question.
    AddTitle(1, t + QStringLiteral("/r/x/sub/1.mp3"));
    AddTitle(2, t + QStringLiteral("/r/x/2.mp3"));
    TFileSystemView v;
    v.FillTreeView();
    TFsNode* x = v.NodeOfPath(t + QStringLiteral("/r/x"));
    // A mount point, and a folder holding the data folder, are refused without a question.
    TFsNode* drive = x;
    while (drive->Parent != v.RootNode())
        drive = drive->Parent;
    EXPECT_FALSE(v.removeDirectory(drive, drive->Path));
    const QString data = QDir(GetApplicationDataFolder()).absolutePath();
    // The node is x, which can be removed further down, but the path is the data folder's parent.
    // The refusal therefore has to follow from the path.
    EXPECT_FALSE(v.removeDirectory(x, QFileInfo(data).path()));
    EXPECT_TRUE(QFileInfo::exists(data));
    for (const TQuestion& q : scripted->Asked())
        EXPECT_EQ(q.Kind, TQuestionKind::Error);
    // The refusals themselves were shown as messages of kind Error, so the questions below are
    // counted from here.
    const int before = int(scripted->Asked().size());

    // The first answer agrees to the removal, the second declines it for the sub-folders; the file
    // in "sub" must then still exist.
    scripted->QueueAnswers(QStringLiteral("Yes,No"));
    EXPECT_FALSE(v.removeDirectory(x, x->Path));
    EXPECT_EQ(scripted->Asked().size(), before + 2);
    EXPECT_TRUE(QFileInfo::exists(t + QStringLiteral("/r/x/sub/1.mp3")));
    scripted->QueueAnswers(QStringLiteral("Yes,Yes"));
    EXPECT_TRUE(v.removeDirectory(v.NodeOfPath(t + QStringLiteral("/r/x")), t + QStringLiteral("/r/x")));
    EXPECT_FALSE(QFileInfo::exists(t + QStringLiteral("/r/x")));
    // The query does not filter on the deleted column, so the rows must be gone and not merely
    // marked.
    EXPECT_TRUE(Column(QStringLiteral("select trackid from title")).isEmpty());
}

TEST(WatchSuspension, CountsNestedBrackets)
{
    EXPECT_FALSE(WatchDirectoriesSuspended());
    // A resume without a suspension leaves the count at 0. At -1, the next bracket would only
    // bring it back to 0 and suspend nothing.
    ResumeWatchDirectories();
    EXPECT_EQ(WatchSuspensionCount(), 0);
    {
        // Each object counts one up for as long as it lives, so watching resumes only when the
        // last of them ends.
        TWatchSuspension a;
        TWatchSuspension b;
        EXPECT_EQ(WatchSuspensionCount(), 2);
    }
    EXPECT_FALSE(WatchDirectoriesSuspended());
}

} // namespace

// What the view changes on disk reaches the titles' rows through the write
// service, whose notice names them for every window that shows them.
TEST_F(FsViewTest, ThePathsTheViewChangesAreAnnouncedForTheirTitles)
{
    AddTitle(1, t + QStringLiteral("/p/Old/1.mp3"));
    AddTitle(2, t + QStringLiteral("/p/Old/cd2/2.mp3"));
    AddTitle(3, t + QStringLiteral("/p/Gone/3.mp3"));
    AddTitle(4, t + QStringLiteral("/p/Keep/4.mp3"));
    TFileSystemView v;
    v.FillTreeView();
    QSet<qint64> heard;
    // A set makes it irrelevant whether the ids come in one notice or several. The handler refers
    // to a local variable, so it is disconnected before the test ends.
    const QMetaObject::Connection c = QObject::connect(&LibraryEvents(), &TLibraryEvents::TitlesChanged, [&heard](const TLibraryIds& ids) {
        for (qint64 id : ids)
            heard.insert(id);
    });
    // The cases run in order on the same folders. Nodes are looked up inside the lambdas, when a
    // case runs, not while the table is built.
    const struct {
        const char* what;
        std::function<bool()> change;
        QSet<qint64> ids;
    } cases[] = {
        {"a folder renamed", [&] { return v.renameDirectory(v.NodeOfPath(t + "/p/Old"), t + "/p/Old", QStringLiteral("New")); }, {1, 2}},
        {"a file renamed", [&] { return v.renameFile(4, t + "/p/Keep/4.mp3", t + "/p/Keep/4b.mp3"); }, {4}},
        {"a folder removed",
         [&] {
             scripted->QueueAnswers(QStringLiteral("Yes"));
             return v.removeDirectory(v.NodeOfPath(t + "/p/Gone"), t + "/p/Gone");
         },
         {3}},
    };
    for (const auto& k : cases) {
        heard.clear();
        ASSERT_TRUE(k.change()) << k.what << ": " << v.LastError.toStdString();
        // Compared straight after the change without processing events, so the notice has to
        // arrive during the call. Equality also rules out ids of titles that did not change.
        EXPECT_EQ(heard, k.ids) << k.what;
    }
    QObject::disconnect(c);
    EXPECT_EQ(Files(), QStringList({t + "/p/New/1.mp3", t + "/p/New/cd2/2.mp3", t + "/p/Keep/4b.mp3"}));
}
