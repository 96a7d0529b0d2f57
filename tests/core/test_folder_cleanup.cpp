// Folder clean-up, side files, unique names, file identity, copies, the write
// probe and letter-case adjustment.
#include "common/TestEnv.h"
#include "core/FilenameTemplate.h"
#include "core/FolderCleanup.h"
#include "core/QuestionService.h"

#include <cerrno>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace mmktest;

namespace {

// Creates the parent folders first, then opens the file write-only, which truncates it, so a
// second call on the same path replaces the old content; several tests swap a file's content this
// way. A failed open is recorded but does not stop the test. The path is handed back so that a
// call can stand inside another expression.
QString Put(const QString& path, const QByteArray& data = QByteArray("x"))
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
    return path;
}

// QFileInfo::exists follows links and answers false for a link whose target is gone. The second
// test makes such a link count as present, so a leftover link cannot pass for a deleted one.
bool Exists(const QString& path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

TEST(FolderCleanup, KeepFolderValues)
{
    const QString d = FreshDir(QStringLiteral("keep"));
    // The rows fix what counts as "do not keep": 0, an empty value, no, N and Nein, with section
    // and key matched regardless of letter case. Other values, such as the word keep, forbid
    // removal. A KeepFolder=1 under [Other] has no effect, and an empty file allows removal.
    struct {
        const char* content;
        bool allows;
    } cases[] = {
        {"[MeloMK]\nKeepFolder=0\n", true},
        {"[MeloMK]\r\nKeepFolder=\r\n", true},
        {"[meloMK]\nkeepfolder = Nein\n", true},
        {"[MeloMK]\nKeepFolder=no\n", true},
        {"[MeloMK]\nKeepFolder=N\n", true},
        {"[Other]\nKeepFolder=1\n", true},
        {"", true},
        {"[MeloMK]\nKeepFolder=1\n", false},
        {"[MeloMK]\nKeepFolder=yes\n", false},
        {"[MeloMK]\nKeepFolder=keep\n", false},
    };
    for (const auto& c : cases) {
        const QString ini = Put(d + QStringLiteral("/Melomk.ini"), c.content);
        EXPECT_EQ(IniAllowsFolderRemoval(ini), c.allows) << c.content;
    }
    // UTF-16 with a byte-order mark, as older folder files are written.
    QByteArray utf16("\xFF\xFE");
    const QString text = QStringLiteral("[MeloMK]\r\nKeepFolder=1\r\n");
    // size() counts 16-bit units, so the byte length is twice that. The explicit length is needed
    // because every second byte of this text is zero and would end a plain C string.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_FALSE(IniAllowsFolderRemoval(Put(d + QStringLiteral("/Melomk.ini"), utf16)));
    // A missing ini file answers false, unlike the empty one in the table, which answers true:
    // removal needs a file that could be read.
    EXPECT_FALSE(IniAllowsFolderRemoval(d + QStringLiteral("/missing.ini")));
}

TEST(FolderCleanup, SideFilesMakeAFolderEmptyOnlyWhenAllowed)
{
    const QString d = FreshDir(QStringLiteral("side"));
    Put(d + QStringLiteral("/Thumbs.db"));
    Put(d + QStringLiteral("/Melomk.ini"), "[MeloMK]\nKeepFolder=no\n");
    // IsFolderEmpty counts side files as content, and the next call, with its last argument false,
    // must leave them in place. Only the third call may delete them, which is why the folder is
    // then empty for the plain check as well. The order of the calls matters, since the last one
    // changes the folder.
    EXPECT_FALSE(IsFolderEmpty(d));
    EXPECT_FALSE(CheckFolderEmpty(d, true, false));
    EXPECT_TRUE(CheckFolderEmpty(d, true, true));
    EXPECT_TRUE(IsFolderEmpty(d));

    Put(d + QStringLiteral("/thumbs.db"));
    Put(d + QStringLiteral("/Melomk.ini"), "[MeloMK]\nKeepFolder=1\n");
    // KeepFolder=1 overrides the permission to delete. Both side files must survive, so the ini
    // has to be judged before anything is removed; otherwise thumbs.db would be lost from a folder
    // that stays.
    EXPECT_FALSE(CheckFolderEmpty(d, true, true));
    EXPECT_TRUE(Exists(d + QStringLiteral("/thumbs.db")));
    EXPECT_TRUE(Exists(d + QStringLiteral("/Melomk.ini")));

    // A subfolder counts only when asked to.
    const QString s = FreshDir(QStringLiteral("sub"));
    QDir().mkpath(s + QStringLiteral("/inner"));
    EXPECT_TRUE(CheckFolderEmpty(s, false, true));
    EXPECT_FALSE(CheckFolderEmpty(s, true, true));
    EXPECT_TRUE(HasSubfolders(s));
    // A missing folder has no subfolders and counts as empty, so callers get an answer instead of
    // an error.
    EXPECT_FALSE(HasSubfolders(d + QStringLiteral("/missing")));
    EXPECT_TRUE(IsFolderEmpty(d + QStringLiteral("/missing")));
}

TEST(FolderCleanup, RemoveEmptyFolderClimbsToTheLibraryRoot)
{
    const QString root = FreshDir(QStringLiteral("lib"));
    // This file is what ends the climb: Artist still holds music, so only the levels below it may
    // go.
    Put(root + QStringLiteral("/Artist/keep.mp3"));
    const QString deep = root + QStringLiteral("/Artist/Album/CD1");
    QDir().mkpath(deep + QStringLiteral("/empty"));
    Put(deep + QStringLiteral("/desktop.ini"));
    Put(root + QStringLiteral("/Artist/Album/Melomk.inf"));

    // The trailing slash must not matter. The empty subfolder and desktop.ini go with CD1, then
    // Album goes with its Melomk.inf, and the climb ends at Artist because of keep.mp3.
    EXPECT_TRUE(RemoveEmptyFolder(deep + u'/', true, root));
    EXPECT_FALSE(Exists(root + QStringLiteral("/Artist/Album")));
    EXPECT_TRUE(Exists(root + QStringLiteral("/Artist/keep.mp3")));

    // An empty chain up to the root: the root itself stays.
    QDir().mkpath(root + QStringLiteral("/x/y/z"));
    QFile::remove(root + QStringLiteral("/Artist/keep.mp3"));
    EXPECT_TRUE(RemoveEmptyFolder(root + QStringLiteral("/x/y/z"), true, root));
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_FALSE(Exists(root + QStringLiteral("/x")));
    // Named directly, the root is refused with false, so the limit holds for the starting folder
    // as well as for the climb.
    EXPECT_FALSE(RemoveEmptyFolder(root, false, root));
    EXPECT_TRUE(QFileInfo(root).isDir());

    // A folder that does not exist answers true; tiny names and "/" answer false.
    EXPECT_TRUE(RemoveEmptyFolder(root + QStringLiteral("/gone"), false));
    // No root is passed here, so these refusals have to hold without a library limit.
    EXPECT_FALSE(RemoveEmptyFolder(QStringLiteral("/"), true));
    EXPECT_FALSE(RemoveEmptyFolder(QStringLiteral("ab"), true));
}

TEST(FolderCleanup, RemoveEmptyFolderNeverTouchesFilesOrLinkedTrees)
{
    const QString root = FreshDir(QStringLiteral("lib2"));
    const QString outside = FreshDir(QStringLiteral("outside"));
    // An empty folder and a side file are just what the clean-up removes, so following the link
    // would show up at once as a loss in the outside folder.
    QDir().mkpath(outside + QStringLiteral("/emptyThere"));
    Put(outside + QStringLiteral("/thumbs.db"));
    QDir().mkpath(root + QStringLiteral("/A"));
    // This has to be an ASSERT: without the link, A would be a plain empty folder and the checks
    // below would test something else. encodeName gives the file system's byte form that the
    // system call needs.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(root + QStringLiteral("/A/link")).constData()), 0);

    // The link keeps its folder, and nothing behind it is touched.
    EXPECT_FALSE(RemoveEmptyFolder(root + QStringLiteral("/A"), true, root));
    EXPECT_TRUE(Exists(outside + QStringLiteral("/emptyThere")));
    EXPECT_TRUE(Exists(outside + QStringLiteral("/thumbs.db")));

    // A side file is kept while a subfolder still holds music.
    const QString b = root + QStringLiteral("/B");
    Put(b + QStringLiteral("/sub/song.mp3"));
    Put(b + QStringLiteral("/desktop.ini"));
    // The subfolder has to be examined before the side file is deleted. The other order would
    // strip desktop.ini from a folder that then stays because of song.mp3.
    EXPECT_FALSE(RemoveEmptyFolder(b, false, root));
    EXPECT_TRUE(Exists(b + QStringLiteral("/desktop.ini")));
    EXPECT_TRUE(Exists(b + QStringLiteral("/sub/song.mp3")));
}

TEST(FolderCleanup, EmptyDirectoryDeletesLinksNotTheirTargets)
{
    const QString d = FreshDir(QStringLiteral("emptydir"));
    const QString outside = FreshDir(QStringLiteral("emptydir_outside"));
    Put(outside + QStringLiteral("/precious.txt"));
    Put(d + QStringLiteral("/a.txt"));
    Put(d + QStringLiteral("/sub/b.txt"));
    Put(d + QStringLiteral("/sub/deeper/c.txt"));
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(d + QStringLiteral("/sub/link")).constData()), 0);

    // With both flags false only the files directly in the folder go; sub and its content stay.
    EXPECT_TRUE(EmptyDirectory(d, false, false));
    EXPECT_FALSE(Exists(d + QStringLiteral("/a.txt")));
    EXPECT_TRUE(Exists(d + QStringLiteral("/sub/b.txt")));

    // With both flags true the whole tree below goes, including the link, but the folder itself
    // remains. Descending through the link would delete precious.txt.
    EXPECT_TRUE(EmptyDirectory(d, true, true));
    EXPECT_TRUE(QFileInfo(d).isDir());
    EXPECT_TRUE(IsFolderEmpty(d));
    EXPECT_TRUE(Exists(outside + QStringLiteral("/precious.txt")));
    EXPECT_TRUE(EmptyDirectory(d + QStringLiteral("/missing"), true, true));
}

TEST(FolderCleanup, UniqueFilenames)
{
    const QString d = FreshDir(QStringLiteral("unique"));
    Put(d + QStringLiteral("/Track07.mp3"));
    Put(d + QStringLiteral("/Track08.mp3"));
    Put(d + QStringLiteral("/Song.mp3"));
    // A number at the end of the base name is counted on: Track07 is taken, Track08 too, so the
    // result is Track09. Without a number one is appended, padded to the given digits: Song
    // becomes Song01 with 2 and Song1 with 0. A free name comes back unchanged.
    struct {
        const char* wanted;
        int digits;
        const char* expected;
    } cases[] = {
        {"Track07.mp3", 2, "Track09.mp3"},
        {"Song.mp3", 2, "Song01.mp3"},
        {"Song.mp3", 0, "Song1.mp3"},
        {"Free.mp3", 2, "Free.mp3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetUniqueFilename(d + u'/' + QString::fromLatin1(c.wanted), c.digits), d + u'/' + QString::fromLatin1(c.expected))
            << c.wanted;

    // Digits beyond the 32-bit range stay in the base.
    Put(d + QStringLiteral("/Big99999999999.mp3"));
    // Reading 99999999999 as a number would overflow, so it is treated as text and a fresh 01 is
    // appended after it.
    EXPECT_EQ(GetUniqueFilename(d + QStringLiteral("/Big99999999999.mp3"), 2), d + QStringLiteral("/Big9999999999901.mp3"));
}

TEST(FolderCleanup, UniqueFilenameRespectsTheLengthLimit)
{
    // The hooks outlive the test, so the limit of 20 would leak into later ones. Resetting in a
    // destructor also covers an early exit from the test.
    struct HookReset {
        ~HookReset() { SetFilenameTemplateHooks(TFilenameTemplateHooks()); }
    } reset;
    TFilenameTemplateHooks hooks;
    hooks.Settings = [] { TFilenameSettings s; s.MaxFilenameLen = 20; return s; };
    SetFilenameTemplateHooks(hooks);
    const QString d = FreshDir(QStringLiteral("unique_len"));
    // Sixteen letters plus .mp3 reach the limit exactly. Appending 01 would give 22 characters, so
    // the base is cut to fourteen letters: 14 + 2 + 4 = 20. The limit applies to the file name,
    // not to the whole path.
    const QString wanted = d + QStringLiteral("/abcdefghijklmnop.mp3");  // 20 characters
    Put(wanted);
    const QString got = GetUniqueFilename(wanted, 2);
    EXPECT_EQ(got, d + QStringLiteral("/abcdefghijklmn01.mp3"));
}

TEST(FolderCleanup, IdenticalCopiesAreReportedNeverDeleted)
{
    const QString d = FreshDir(QStringLiteral("identical"));
    const QString source = Put(d + QStringLiteral("/src/song.mp3"), QByteArray(5000, 'a'));
    const QString target = Put(d + QStringLiteral("/song.mp3"), QByteArray(5000, 'a'));
    bool identical = false;
    // With a source given, a taken name holding the same content is returned as it is and the flag
    // is set. The function only reports; what happens to the files is left to the caller.
    EXPECT_EQ(GetUniqueFilename(target, 2, source, &identical), target);
    EXPECT_TRUE(identical);
    EXPECT_TRUE(Exists(target));

    // Same size, different content: the next free name.
    QByteArray other(5000, 'a');
    // Only the last byte differs, so neither the size nor a comparison of the beginning can tell
    // the two files apart.
    other[4999] = 'b';
    Put(target, other);
    EXPECT_EQ(GetUniqueFilename(target, 2, source, &identical), d + QStringLiteral("/song01.mp3"));
    EXPECT_FALSE(identical);

    // A numbered candidate holding the copy is answered as identical.
    Put(d + QStringLiteral("/song01.mp3"), QByteArray(5000, 'a'));
    // The search compares each taken candidate: song.mp3 differs, song01.mp3 matches, so the
    // answer is an existing file and not song02.mp3. A caller must look at the flag before
    // treating the name as free.
    EXPECT_EQ(GetUniqueFilename(target, 2, source, &identical), d + QStringLiteral("/song01.mp3"));
    EXPECT_TRUE(identical);
    EXPECT_TRUE(Exists(target));

    // The source itself under the wanted name.
    EXPECT_EQ(GetUniqueFilename(source, 2, source, &identical), source);
    EXPECT_FALSE(identical);

    // Empty sources never match.
    const QString empty = Put(d + QStringLiteral("/e1"), QByteArray());
    Put(d + QStringLiteral("/e2"), QByteArray());
    // Two empty files are equal byte for byte, yet the answer is false, as having no content
    // proves nothing about a copy.
    EXPECT_FALSE(SameFileContent(empty, d + QStringLiteral("/e2")));
}

TEST(FolderCleanup, FileDigests)
{
    const QString d = FreshDir(QStringLiteral("md5"));
    const QString f = Put(d + QStringLiteral("/abc.txt"), "abc");
    // Real digests come back in upper-case hex.
    EXPECT_EQ(GetFileMD5(f), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    const QString a = GetFileMD5(d + QStringLiteral("/missing"));
    const QString b = GetFileMD5(d);
    // A file that cannot be read yields a 32-character lower-case string that differs on each
    // call, even for the same path. Two failures therefore do not look like two equal files, and
    // the letter case sets them apart from a real digest.
    EXPECT_EQ(a.size(), 32);
    EXPECT_EQ(a, a.toLower());
    EXPECT_NE(a, b);
    EXPECT_NE(a, GetFileMD5(d + QStringLiteral("/missing")));
}

TEST(FolderCleanup, CopyFileWithProgress)
{
    const QString d = FreshDir(QStringLiteral("copy"));
    const QString src = Put(d + QStringLiteral("/src.bin"), QByteArray(3 << 20, 'z'));
    const QString dst = d + QStringLiteral("/dst.bin");
    EXPECT_TRUE(CopyFileWithProgress(src, dst, true));
    EXPECT_EQ(LastCopyFileError, 0);
    EXPECT_TRUE(SameFileContent(src, dst));

    Put(dst, "keep");
    // The third argument true means fail if the target exists; the old content must survive the
    // refused copy.
    EXPECT_FALSE(CopyFileWithProgress(src, dst, true));
    EXPECT_NE(LastCopyFileError, 0);
    QFile kept(dst);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));

    std::atomic<bool> cancel{true};
    EXPECT_FALSE(CopyFileWithProgress(src, d + QStringLiteral("/cancelled.bin"), false, &cancel));
    EXPECT_FALSE(Exists(d + QStringLiteral("/cancelled.bin")));
    // Just src.bin and dst.bin may be there. Hidden files are listed too, so a temporary file with
    // a leading dot would be counted.
    EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // Cancelled half-way through a large file: progress stops there, an
    // existing target keeps its content, no temporary file stays.
    QByteArray big(8 * 1024 * 1024 + 17, 'x');
    const QString large = Put(d + QStringLiteral("/large.bin"), big);
    std::atomic<bool> stop{false};
    QList<qint64> steps;
    qint64 size = 0;
    const auto onBytes = [&](qint64 done, qint64 total) {
        steps << done;
        size = total;
        // The flag is raised from inside the progress callback. That the last step is exactly 2
        // MiB shows that the copy looks at the flag again before it reports another block.
        if (done >= 2 * 1024 * 1024)
            stop = true;
    };
    // Replacing is allowed this time, yet dst.bin must still read "keep": the target may change
    // only once the copy is complete.
    EXPECT_FALSE(CopyFileWithProgress(large, dst, false, &stop, onBytes));
    EXPECT_EQ(LastCopyFileError, ECANCELED);
    EXPECT_EQ(size, big.size());
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last(), 2 * 1024 * 1024);
    QFile again(dst);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("keep"));
    EXPECT_EQ(QDir(d).entryList(QDir::Files | QDir::Hidden).size(), 3);
    // Uncancelled, the last report is the whole file.
    steps.clear();
    stop = false;
    EXPECT_TRUE(CopyFileWithProgress(large, d + QStringLiteral("/large2.bin"), false, nullptr,
                                     [&](qint64 done, qint64) { steps << done; }));
    ASSERT_FALSE(steps.isEmpty());
    EXPECT_EQ(steps.last(), big.size());
}

// Copies made without a sync each, then synced as one batch: the copies are
// whole; a file of the batch that is gone is named as failed, the others
// still count as synced.
TEST(FolderCleanup, CopiesSyncedAsABatch)
{
    const QString d = FreshDir(QStringLiteral("batchsync"));
    const QByteArray data(300000, 'b');
    const QString src = Put(d + QStringLiteral("/src.bin"), data);
    QStringList copies;
    for (int i = 0; i < 3; ++i) {
        const QString copy = d + QStringLiteral("/copy%1.bin").arg(i);
        // The result is an errno value, 0 for success, so the second attempt on the same target
        // can be checked against EEXIST.
        ASSERT_EQ(CopyToNewFile(src, copy, nullptr, false, false), 0);
        copies << copy;
    }
    EXPECT_EQ(CopyToNewFile(src, copies.first(), nullptr, false, false), EEXIST) << "a copy never replaces a file";
    ASSERT_TRUE(CopyFileWithProgress(src, d + QStringLiteral("/progress.bin"), true, nullptr, {}, false));
    copies << d + QStringLiteral("/progress.bin");
    QStringList failed;
    EXPECT_EQ(SyncFilesData(copies, &failed), 0);
    EXPECT_TRUE(failed.isEmpty());
    for (const QString& c : copies) {
        QFile f(c);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.toStdString();
        EXPECT_EQ(f.readAll(), data) << c.toStdString();
    }
    const QString gone = d + QStringLiteral("/gone.bin");
    // The missing path is added to a temporary list, leaving copies unchanged. One failure sets
    // the return value to ENOENT, while the failed list names only the file concerned.
    EXPECT_EQ(SyncFilesData(QStringList(copies) << gone, &failed), ENOENT);
    EXPECT_EQ(failed, QStringList{gone});
}

TEST(FolderCleanup, WriteProbe)
{
    // The scripted service records the questions, so the test can count and read them. The test
    // keeps its own shared pointer for that.
    auto service = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(service);
    const QString d = FreshDir(QStringLiteral("probe"));
    EXPECT_TRUE(CheckWriteAccess(d));
    EXPECT_TRUE(IsFolderEmpty(d));
    EXPECT_TRUE(service->Asked().isEmpty());

    // A folder that cannot be written (here: one that is not there) shows one box.
    EXPECT_FALSE(CheckWriteAccess(d + QStringLiteral("/missing")));
    // ASSERT, because the next lines index the first entry.
    ASSERT_EQ(service->Asked().size(), 1);
    EXPECT_TRUE(service->Asked()[0].Text.startsWith(QString::fromUtf8("Prüfung des Schreibzugriffs")));
    EXPECT_EQ(service->Asked()[0].Kind, TQuestionKind::Error);

    // Root may write regardless of the permission bits, so the read-only case would prove nothing
    // there.
    if (::geteuid() != 0) {
        const QString ro = FreshDir(QStringLiteral("probe_ro"));
        // Read and execute stay set so that the folder can still be listed by the emptiness check;
        // write is given back at the end so that it can be cleared later.
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(CheckWriteAccess(ro));
        EXPECT_EQ(service->Asked().size(), 2);
        EXPECT_TRUE(IsFolderEmpty(ro));
        QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A link planted under the probe's name is not written through.
    const QString victim = Put(FreshDir(QStringLiteral("probe_victim")) + QStringLiteral("/victim.txt"), "safe");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(d + QStringLiteral("/~melomk.ini")).constData()), 0);
    // The probe has to fail on the existing name instead of opening it, since opening for writing
    // would follow the link and overwrite victim.txt.
    EXPECT_FALSE(CheckWriteAccess(d));
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("safe"));
    // The service is global, so it is taken out again before other tests run.
    SetQuestionService(nullptr);
}

TEST(FolderCleanup, PathPartsAndCaseAdjustment)
{
    // The leading slash stays with the first part, and the trailing one adds no empty part.
    EXPECT_EQ(SplitPathParts(QStringLiteral("/music/a/b/")),
              (QStringList{QStringLiteral("/music"), QStringLiteral("a"), QStringLiteral("b")}));
    const QStringList a{QStringLiteral("/m"), QStringLiteral("x"), QStringLiteral("y")};
    const QStringList b{QStringLiteral("/m"), QStringLiteral("X"), QStringLiteral("Y")};
    // The number is the index of the last part taken, counted from 0: index 1 gives /m and x. The
    // mixed form takes the parts before the index from the first list and the part at the index
    // from the second, so index 2 gives /m, x and Y.
    EXPECT_EQ(JoinPathParts(a, 1), QStringLiteral("/m/x/"));
    EXPECT_EQ(JoinPathPartsMixed(a, b, 2), QStringLiteral("/m/x/Y/"));

    const QString d = FreshDir(QStringLiteral("case"));
    Put(d + QStringLiteral("/abba/gold/song.mp3"));
    // Both levels differ in case, so each has to be renamed, and the song must be found under the
    // new path.
    EXPECT_TRUE(AdjustPathCase(d + QStringLiteral("/abba/gold"), d + QStringLiteral("/ABBA/Gold")));
    EXPECT_TRUE(Exists(d + QStringLiteral("/ABBA/Gold/song.mp3")));

    // Different depth, or more than a case difference: nothing changes.
    EXPECT_TRUE(AdjustPathCase(d + QStringLiteral("/ABBA/Gold"), d + QStringLiteral("/abba")));
    EXPECT_TRUE(AdjustPathCase(d + QStringLiteral("/ABBA/Gold"), d + QStringLiteral("/ABBA/Silver")));
    EXPECT_TRUE(Exists(d + QStringLiteral("/ABBA/Gold/song.mp3")));

    // Another folder already carrying the wanted name is never replaced.
    QDir().mkpath(d + QStringLiteral("/Queen"));
    // This needs a file system that tells letter case apart, so that Queen and QUEEN are two
    // folders. A rename onto the second would otherwise replace it, as it is empty.
    QDir().mkpath(d + QStringLiteral("/QUEEN"));
    EXPECT_FALSE(AdjustPathCase(d + QStringLiteral("/Queen"), d + QStringLiteral("/QUEEN")));
    EXPECT_TRUE(QFileInfo(d + QStringLiteral("/Queen")).isDir());
}

TEST(FolderCleanup, DriverCalls)
{
    const QString d = FreshDir(QStringLiteral("driver"));
    Put(d + QStringLiteral("/Track07.mp3"));
    const auto r = Mmkcli({QStringLiteral("call"), QStringLiteral("GetUniqueFilename"), d + QStringLiteral("/Track07.mp3"),
                           QStringLiteral("2")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The output is compared exactly: the free name, then the flag on its own line. Track07 is
    // taken, so the answer is Track08, and without a source the flag is False.
    EXPECT_EQ(r.out, d + QStringLiteral("/Track08.mp3\nidentical=False\n"));
    // A word that is no truth value has to end in an error exit code instead of being read as true
    // or false.
    const auto e = Mmkcli({QStringLiteral("call"), QStringLiteral("RemoveEmptyFolder"), d + QStringLiteral("/x"), QStringLiteral("maybe")});
    EXPECT_NE(e.exitCode, 0);
}
