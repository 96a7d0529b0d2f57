// The one-way folder sync on small generated trees: what its options do,
// file times, trees inside one another, and failures that must lose
// nothing (full file system, read-only target, a source that vanishes, a
// run killed half-way).
#include "common/TestEnv.h"
#include "core/WatchSuspension.h"
#include "maintenance/SyncDirectories.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Writes content to path and makes missing parent folders first. With mtimeSecs 0 the file keeps
// the time of writing. A failed ASSERT leaves only this helper, so the calling test goes on with
// the failure recorded.
void Put(const QString& path, const QByteArray& content, qint64 mtimeSecs = 0)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    // The time is set through a second handle after the first is closed, since a late flush of the
    // written bytes would move it again. ReadWrite matters here: WriteOnly alone would empty the
    // file.
    if (mtimeSecs) {
        QFile t(path);
        ASSERT_TRUE(t.open(QIODevice::ReadWrite));
        t.setFileTime(QDateTime::fromSecsSinceEpoch(mtimeSecs), QFileDevice::FileModificationTime);
    }
}

// The "<missing>" marker tells a file that cannot be opened from one that is empty.
QByteArray Get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file and folder below root, relative, folders ending in "/".
QStringList Tree(const QString& root)
{
    QStringList r;
    // Hidden entries are listed too; without them ".hidden" would drop out of the expected trees.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // The + 1 drops the slash after root, so root must come without a trailing one.
        r << p.mid(root.size() + 1) + (QFileInfo(p).isDir() ? QStringLiteral("/") : QString());
    }
    // QDirIterator promises no order; sorting lets the result be compared with a fixed list.
    r.sort();
    return r;
}

// A source and a target that differ in each way the tests count: three files only in the source
// (a.mp3, sub/b.mp3, .hidden), one equal file (c.mp3), one changed file, and in the target alone
// an orphan, a file to be excluded and two nested empty folders.
struct Fixture {
    QString src, dst;
    Fixture()
    {
        src = mmktest::FreshDir(QStringLiteral("syncsrc"));
        dst = mmktest::FreshDir(QStringLiteral("syncdst"));
        const qint64 t0 = 1600000000;
        Put(src + "/a.mp3", "new file", t0);
        Put(src + "/sub/b.mp3", "second", t0);
        Put(src + "/sub/deep/c.mp3", "same", t0);
        // "version 1" and "version 2" have the same length, so size cannot tell them apart; the
        // 100 seconds or the content must.
        Put(src + "/changed.mp3", "version 2", t0 + 100);
        Put(src + "/.hidden", "hidden", t0);
        Put(dst + "/sub/deep/c.mp3", "same", t0);
        Put(dst + "/changed.mp3", "version 1", t0);
        Put(dst + "/orphan.mp3", "gone in source", t0);
        Put(dst + "/keep/excluded.db3", "fresh", t0);
        QDir().mkpath(dst + "/emptydir/inner");
    }
};

// Runs the sync inside the constructor and keeps the object, so that a test can read its counters
// and lists afterwards. The exclusion names the file by its full path in the target.
struct SyncRun {
    std::unique_ptr<TSyncDirectories> sync;
    SyncRun(const Fixture& f, bool removeEmpty, bool removeOrphans, bool content = false, TSyncDirectories::TCheckFreeSpace check = {})
    {
        sync = std::make_unique<TSyncDirectories>(f.src, check, nullptr, nullptr, nullptr, QStringList{f.dst + "/keep/excluded.db3"},
                                                  31, removeEmpty, removeOrphans, true, content, f.dst);
        sync->Run();
    }
};

} // namespace

TEST(FolderSync, OptionsDecideWhatHappens)
{
    struct {
        const char* name;
        bool removeEmpty, removeOrphans;
        QStringList tree;
        // Deleted counts files and folders together: orphan.mp3 is 1, emptydir/ and
        // emptydir/inner/ are 2. Both options on give 3, only the empty folders 2, only the orphan
        // 1.
        int deleted;
    } const cases[] = {
        {"orphans and empty folders go", true, true,
         {".hidden", "a.mp3", "changed.mp3", "keep/", "keep/excluded.db3", "sub/", "sub/b.mp3", "sub/deep/", "sub/deep/c.mp3"}, 3},
        {"orphans stay", true, false,
         {".hidden", "a.mp3", "changed.mp3", "keep/", "keep/excluded.db3", "orphan.mp3", "sub/", "sub/b.mp3", "sub/deep/",
          "sub/deep/c.mp3"},
         2},
        {"empty folders stay", false, true,
         {".hidden", "a.mp3", "changed.mp3", "emptydir/", "emptydir/inner/", "keep/", "keep/excluded.db3", "sub/", "sub/b.mp3",
          "sub/deep/", "sub/deep/c.mp3"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A run changes the target, so each case builds its own pair of trees.
        Fixture f;
        const QStringList srcBefore = Tree(f.src);
        SyncRun r(f, c.removeEmpty, c.removeOrphans);
        EXPECT_EQ(Tree(f.dst), c.tree);
        EXPECT_EQ(r.sync->Added, 3);
        EXPECT_EQ(r.sync->Overwritten, 1);
        EXPECT_EQ(r.sync->Unchanged, 1);
        EXPECT_EQ(r.sync->Deleted, c.deleted);
        EXPECT_EQ(r.sync->Errors, 0) << r.sync->ErrorList.join('\n').toStdString();
        EXPECT_EQ(Get(f.dst + "/changed.mp3"), "version 2");
        // excluded.db3 has no counterpart in the source and would go as an orphan if the exclusion
        // did not hold; its folder keep/ stays with it.
        EXPECT_EQ(Get(f.dst + "/keep/excluded.db3"), "fresh");
        EXPECT_EQ(r.sync->OverwrittenList, QStringList{f.dst + "/changed.mp3"});
        // Copies keep the source's time; the source is as it was.
        EXPECT_EQ(QFileInfo(f.dst + "/changed.mp3").lastModified(), QFileInfo(f.src + "/changed.mp3").lastModified());
        EXPECT_EQ(Tree(f.src), srcBefore);
    }
}

TEST(FolderSync, ContentOrTimeDecidesWhenSizesAgree)
{
    for (bool content : {false, true}) {
        SCOPED_TRACE(content);
        Fixture f;
        // Same size and head, other time.
        Put(f.dst + "/a.mp3", "new file", 1500000000);
        SyncRun r(f, true, true, content);
        // c.mp3 is unchanged in both modes. a.mp3 joins it only when content is compared, which
        // makes 2; by time it differs and is copied again.
        EXPECT_EQ(r.sync->Unchanged, content ? 2 : 1);
        // The time shows which way was taken: a file left alone keeps its 1500000000, a copied one
        // takes over the source's 1600000000.
        EXPECT_EQ(QFileInfo(f.dst + "/a.mp3").lastModified().toSecsSinceEpoch(), content ? 1500000000 : 1600000000);
    }
}

TEST(FolderSync, TreesInsideOneAnotherAreRefused)
{
    const QString base = mmktest::FreshDir(QStringLiteral("nest"));
    QDir().mkpath(base + "/music/inner");
    // music2 begins with the same letters as music but lies beside it. A plain prefix comparison
    // of the paths would wrongly refuse this pair.
    QDir().mkpath(base + "/music2");
    Put(base + "/music/x.mp3", "x");
    // Construction and Run() share one lambda, so the checks below hold whichever of the two
    // raises.
    const auto sync = [&](const QString& s, const QString& t) {
        TSyncDirectories d(s, {}, nullptr, nullptr, nullptr, {}, 31, true, true, true, false, t);
        d.Run();
    };
    EXPECT_THROW(sync(base + "/music", base + "/music/inner"), EMelomark);
    EXPECT_THROW(sync(base + "/music/inner", base + "/music"), EMelomark);
    // The same folder, spelled with a trailing slash, still counts as the same tree.
    EXPECT_THROW(sync(base + "/music", base + "/music/"), EMelomark);
    EXPECT_THROW(sync(base + "/missing", base + "/music2"), EMelomark);
    EXPECT_NO_THROW(sync(base + "/music", base + "/music2"));
    EXPECT_EQ(Get(base + "/music/x.mp3"), "x");
    EXPECT_TRUE(TSyncDirectories::IsSameOrBelow("/music/a", "/music"));
    EXPECT_FALSE(TSyncDirectories::IsSameOrBelow("/music2", "/music"));
}

TEST(FolderSync, ASourceThatVanishesDeletesNothing)
{
    Fixture f;
    const QString gone = f.src;
    TSyncDirectories d(f.src, {}, nullptr, nullptr,
                       [&](const QString& text) {
                           // The status text serves as the hook for the moment of removal, so it
                           // must match the sync's own message exactly. If the wording changes,
                           // the source never vanishes and the expectations below fail.
                           if (text == QStringLiteral("Suche Unterschiede..."))
                               QDir(gone).removeRecursively();
                       },
                       {}, 31, true, true, true, false, f.dst);
    d.Run();
    EXPECT_GT(d.Errors, 0);
    // A vanished source must not be taken for an empty one: every file in the target would then
    // look like an orphan and be deleted.
    EXPECT_EQ(d.Deleted, 0);
    EXPECT_EQ(Get(f.dst + "/orphan.mp3"), "gone in source");
    EXPECT_EQ(Get(f.dst + "/changed.mp3"), "version 1");
    EXPECT_FALSE(QFileInfo::exists(f.dst + "/a.mp3"));
}

namespace {
bool FullFileSystemLosesNothing()
{
    Fixture f;
    QByteArray big(200000, 'b');
    Put(f.src + "/big.mp3", big, 1600000000);
    Put(f.dst + "/big.mp3", "old big", 1500000000);
    // Without this the signal sent at the size limit would end the process; ignored, it lets the
    // write fail with an error the sync can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for each file, not for the sum: big.mp3 with 200000 bytes fails at 65536,
    // while the small files still go through. That is why exactly one error is expected.
    const rlimit limit{65536, 65536};
    setrlimit(RLIMIT_FSIZE, &limit);
    TSyncDirectories d(f.src, {}, nullptr, nullptr, nullptr, {}, 31, true, true, true, false, f.dst);
    d.Run();
    bool named = false;
    for (const QString& e : d.ErrorList)
        named = named || e.startsWith(f.src + "/big.mp3: ");
    return d.Errors == 1 && named && Get(f.dst + "/big.mp3") == "old big" && Get(f.src + "/big.mp3") == big
        && Get(f.dst + "/a.mp3") == "new file" && !Tree(f.dst).join(' ').contains(".copy-");
}
} // namespace

TEST(FolderSync, AFullFileSystemKeepsTheOldCopy)
{
    // The "threadsafe" style starts the test program anew for the child, so the file-size limit
    // and the ignored signal end with it. std::_Exit skips destructors and exit handlers, hence
    // the explicit clean-up before it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool ok = FullFileSystemLosesNothing();
            mmktest::CleanupTestHome();
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(FolderSync, AReadOnlyTargetIsAClearErrorPerFile)
{
    // Permission bits do not hold back root, so the test body needs an ordinary user to mean
    // anything.
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    Fixture f;
    ::chmod(QFile::encodeName(f.dst).constData(), 0555);
    TSyncDirectories d(f.src, {}, nullptr, nullptr, nullptr, {}, 31, true, true, true, false, f.dst);
    d.Run();
    ::chmod(QFile::encodeName(f.dst).constData(), 0755);
    // Only the top folder is locked and sub/ still accepts files, so the exact number of errors is
    // left open.
    EXPECT_GT(d.Errors, 0);
    EXPECT_TRUE(d.ErrorList.join('\n').contains("(Fehler beim Kopieren)")) << d.ErrorList.join('\n').toStdString();
    EXPECT_EQ(Get(f.dst + "/changed.mp3"), "version 1");
    // Removing a name needs write permission on its folder, so the orphan outlives a run that was
    // told to delete it.
    EXPECT_EQ(Get(f.dst + "/orphan.mp3"), "gone in source");
}

TEST(FolderSync, AKilledRunLeavesNoHalfFileAndTheNextCompletes)
{
    Fixture f;
    // 30 MiB make the copy last long enough to be caught half-way, and the running pattern makes a
    // cut or shifted copy differ.
    QByteArray big(30 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    Put(f.src + "/huge.mp3", big);
    QProcess p;
    p.start(mmktest::MmkcliPath(), {"folder-sync", f.src, f.dst});
    ASSERT_TRUE(p.waitForStarted());
    // Until the copy has begun (its temporary file shows), then kill.
    for (int i = 0; i < 400 && p.state() == QProcess::Running; ++i) {
        if (Tree(f.dst).join(' ').contains(".copy-"))
            break;
        QThread::msleep(5);
    }
    // kill() cannot be caught on Unix, so the process gets no chance to remove its temporary file.
    p.kill();
    p.waitForFinished();
    // The copy may have finished before the kill. Both outcomes are valid, but a file under the
    // final name must be whole.
    if (QFileInfo::exists(f.dst + "/huge.mp3")) {
        EXPECT_EQ(Get(f.dst + "/huge.mp3"), big);
    }
    // The second run has to copy the file and also clear away a temporary file left by the first.
    const auto again = mmktest::Mmkcli({"folder-sync", f.src, f.dst});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString() << again.out.toStdString();
    EXPECT_EQ(Get(f.dst + "/huge.mp3"), big);
    EXPECT_FALSE(Tree(f.dst).join(' ').contains(".copy-")) << Tree(f.dst).join(' ').toStdString();
}

TEST(FolderSync, CancelInsideALargeFileKeepsTheOldTarget)
{
    // A cancel during the copy of one large file ends it within a chunk:
    // the target keeps its old content under its name, no temporary file
    // stays, the files after it are not copied.
    Fixture f;
    QByteArray big(24 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 13);
    Put(f.src + "/changed.mp3", big, 1600000200);
    Put(f.src + "/zz-after.mp3", "after", 1600000000);
    TSyncDirectories sync(f.src, {}, nullptr, nullptr, nullptr, {}, 31, true, true, true, false, f.dst);
    // seenAt stays -1 until the cancel and then holds the byte count at which it was made.
    qint64 seenAt = -1, total = 0;
    sync.OnFileBytes = [&](const QString& file, qint64 done, qint64 size) {
        if (!file.endsWith("/changed.mp3") || seenAt >= 0)
            return;
        total = size;
        // Cancelling at 3 of 24 MiB makes sure that part of the new content is already written
        // when the copy stops.
        if (done >= 3 * 1024 * 1024) {
            seenAt = done;
            sync.Cancel();
        }
    };
    sync.Run();
    EXPECT_TRUE(sync.Cancelled());
    EXPECT_EQ(total, big.size());
    EXPECT_GE(seenAt, 3 * 1024 * 1024);
    EXPECT_LT(seenAt, big.size());
    EXPECT_EQ(Get(f.dst + "/changed.mp3"), QByteArray("version 1"));
    EXPECT_FALSE(QFileInfo::exists(f.dst + "/zz-after.mp3"));
    EXPECT_FALSE(Tree(f.dst).join(' ').contains(".copy-")) << Tree(f.dst).join(' ').toStdString();
    // A cancel is the user's choice and does not count as an error.
    EXPECT_EQ(sync.Errors, 0) << sync.ErrorList.join('\n').toStdString();
}

TEST(WatchSuspension, NestsAndResumesAtTheLastResume)
{
    // The count is shared by the whole process; a suspension left over from elsewhere would spoil
    // the numbers below.
    ASSERT_EQ(WatchSuspensionCount(), 0);
    {
        TWatchSuspension outer;
        EXPECT_TRUE(WatchDirectoriesSuspended());
        {
            TWatchSuspension inner;
            EXPECT_EQ(WatchSuspensionCount(), 2);
        }
        EXPECT_TRUE(WatchDirectoriesSuspended());
    }
    EXPECT_FALSE(WatchDirectoriesSuspended());
    // A resume without a suspension leaves the count at 0.
    ResumeWatchDirectories();
    EXPECT_EQ(WatchSuspensionCount(), 0);
    // Had the surplus resume taken the count to -1, this suspension would only bring it back to 0
    // and suspend nothing.
    SuspendWatchDirectories();
    EXPECT_TRUE(WatchDirectoriesSuspended());
    ResumeWatchDirectories();
    EXPECT_FALSE(WatchDirectoriesSuspended());
}
