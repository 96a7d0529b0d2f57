// The one rename of the program that never replaces an entry: what it does
// with a free name, a taken one, a folder, a missing source and another file
// system.
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "core/RenameNoReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failed open is recorded as a test failure but does not stop the caller, and the path comes
// back either way, so the call can stand inside an expression. The QFile closes as it leaves
// scope, so the data is written out before a rename follows.
QString Put(const QString& path, const QByteArray& data)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
    return path;
}

} // namespace

TEST(RenameNoReplace, ATakenNameIsRefusedAndBothEntriesStay)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("norepl"));
    struct Case {
        const char* what;
        // Makes the target; returns false when the case cannot be set up here.
        std::function<bool(const QString& target)> make;
        // The value RenameNoReplace must return: 0 for success, otherwise an errno code, compared
        // as a return value and not read from errno.
        int expected;
    };
    const Case cases[] = {
        {"a free name", [](const QString&) { return true; }, 0},
        {"a file of that name", [](const QString& t) { return !Put(t, "theirs").isEmpty(); }, EEXIST},
        {"a folder of that name", [](const QString& t) { return QDir().mkdir(t); }, EEXIST},
        {"a dangling link of that name", [](const QString& t) { return ::symlink("/nowhere/at/all", QFile::encodeName(t).constData()) == 0; },
         EEXIST},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter is read here and advanced in the target's line, so the first case uses mine0
        // and taken0, the second mine1 and taken1. No case meets the entries of an earlier one.
        const QString source = Put(dir + QStringLiteral("/mine%1.mp3").arg(n), "mine");
        const QString target = dir + QStringLiteral("/taken%1.mp3").arg(n++);
        ASSERT_TRUE(c.make(target)) << c.what;
        EXPECT_EQ(RenameNoReplace(source, target), c.expected) << c.what;
        if (c.expected == 0) {
            EXPECT_FALSE(QFileInfo::exists(source)) << c.what;
            EXPECT_EQ(testfiles::ReadOrNone(target), QByteArray("mine")) << c.what;
        } else {
            EXPECT_EQ(testfiles::ReadOrNone(source), QByteArray("mine")) << c.what;
            // QFileInfo::exists follows links and answers false for a dangling one, so isSymLink
            // has to be asked as well to see that the link is still there.
            EXPECT_TRUE(QFileInfo(target).isSymLink() || QFileInfo::exists(target)) << c.what;
            // Only the plain file has contents to compare; a folder and a dangling link both
            // answer false here.
            if (QFileInfo(target).isFile()) {
                EXPECT_EQ(testfiles::ReadOrNone(target), QByteArray("theirs")) << c.what;
            }
        }
    }
}

TEST(RenameNoReplace, FoldersMoveAndAMissingSourceSaysSo)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("norepl-dirs"));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Album/CD1")));
    Put(dir + QStringLiteral("/Album/CD1/1.mp3"), "one");
    // The file two levels down is read back under the new name, which shows that the folder moved
    // with all it held.
    EXPECT_EQ(RenameNoReplace(dir + QStringLiteral("/Album"), dir + QStringLiteral("/Album (1999)")), 0);
    EXPECT_EQ(testfiles::ReadOrNone(dir + QStringLiteral("/Album (1999)/CD1/1.mp3")), QByteArray("one"));
    EXPECT_EQ(RenameNoReplace(dir + QStringLiteral("/gone.mp3"), dir + QStringLiteral("/there.mp3")), ENOENT);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/there.mp3")));
}

TEST(RenameNoReplace, AnotherFileSystemIsLeftToTheCaller)
{
    // Memory-backed /dev/shm lies on another file system than the test's
    // folder on most machines; where it does not, there is nothing to see.
    const QString dir = mmktest::FreshDir(QStringLiteral("norepl-xdev"));
    struct stat a, b;
    // The order matters: st_dev is compared only after both stat calls have filled their structs.
    // GTEST_SKIP leaves the test, so nothing is written below when the move could not cross file
    // systems.
    if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(dir).constData(), &a) != 0 || a.st_dev == b.st_dev
        || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to move to";
    const QString source = Put(dir + QStringLiteral("/mine.mp3"), "mine");
    // The process id keeps test runs that share /dev/shm from meeting each other's target.
    const QString target = QStringLiteral("/dev/shm/mmk-norepl-%1.mp3").arg(::getpid());
    EXPECT_EQ(RenameNoReplace(source, target), EXDEV);
    EXPECT_EQ(testfiles::ReadOrNone(source), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo::exists(target));
}
