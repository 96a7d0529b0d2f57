// The folder scan answers every entry it meets, whatever the system lets it
// read: a file whose path is longer than the system takes, the files below a
// folder whose path is, the files of a tree thousands of folders deep, an
// entry that cannot be looked at and a folder that cannot be listed are each
// answered as refused with their reason and counted, through "mmkcli import
// FOLDER" and through the import wizard. The trees are made at test time,
// folder by folder relative to the one before (no path reaches their lower
// parts), and removed so too.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// A folder made in an open folder, and opened.
int DeepMakeFolderAt(int parentFd, const QByteArray& name)
{
    EXPECT_EQ(::mkdirat(parentFd, name.constData(), 0755), 0) << name.constData() << ": " << std::strerror(errno);
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << name.constData() << ": " << std::strerror(errno);
    return fd;
}

void DeepWriteFileAt(int folderFd, const QByteArray& name, const QByteArray& bytes)
{
    const int fd = ::openat(folderFd, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << name.constData() << ": " << std::strerror(errno);
    EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// Removes a tree of any depth, its folders' rights given back first (Qt's
// removal of the test home goes by paths, which end at the system's limit).
void DeepRemoveTree(const QByteArray& root)
{
    int cur = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (cur < 0)
        return;
    std::vector<QByteArray> below;
    for (;;) {
        QByteArray sub;
        if (DIR* d = ::fdopendir(::dup(cur))) {
            while (dirent* e = ::readdir(d)) {
                const QByteArray name(e->d_name);
                if (name == "." || name == "..")
                    continue;
                struct stat st {};
                if (::fstatat(cur, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                    sub = name;
                else
                    ::unlinkat(cur, e->d_name, 0);
            }
            ::closedir(d);
        }
        if (!sub.isEmpty()) {
            ::fchmodat(cur, sub.constData(), 0755, 0);
            const int next = ::openat(cur, sub.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next >= 0) {
                ::close(cur);
                cur = next;
                below.push_back(sub);
                continue;
            }
        }
        if (below.empty())
            break;
        const int up = ::openat(cur, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(cur);
        cur = up;
        if (cur < 0)
            return;
        ::unlinkat(cur, below.back().constData(), AT_REMOVEDIR);
        below.pop_back();
    }
    ::close(cur);
    ::rmdir(root.constData());
}

// What the scan must answer for one entry of the tree.
struct TDeepAnswer {
    QString Path;
    // "imported", or the start of the reason of an "error" line.
    QString Answer;
};

// The answer lines of a run, by the path they name.
QMap<QString, QStringList> DeepAnswerLines(const QString& out)
{
    static const QRegularExpression kAnswer(QStringLiteral("^(imported|present|replaced|refused|error|unknown|notag|skipped)\\|"));
    QMap<QString, QStringList> byPath;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (kAnswer.match(line).hasMatch())
            byPath[line.section(QLatin1Char('|'), 1, 1)] << line;
    return byPath;
}

struct DeepTree : ::testing::Test {
    // Made by the test's body: as root, the body runs again as an ordinary
    // user (folders that cannot be read or looked into do not stop root).
    void Prepare()
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        const auto cleared = mmktest::Mmkcli({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")});
        ASSERT_EQ(cleared.exitCode, 0) << cleared.err.toStdString();
        dir = mmktest::FreshDir(QStringLiteral("deep"));
        root = QFile::encodeName(dir);
        MakeTree();
    }
    void TearDown() override
    {
        if (!root.isEmpty())
            DeepRemoveTree(root);
    }

    QByteArray Tone(const QString& title)
    {
        if (tones.isEmpty())
            tones = mmktest::FreshDir(QStringLiteral("deep-tones"));
        const QString out = tones + QLatin1Char('/') + title + QStringLiteral(".mp3");
        importtest::ToneMp3(tones + QStringLiteral("/tone.wav"), out, QStringLiteral("Deep Artist"), QStringLiteral("Deep Album"), title);
        const QByteArray bytes = importtest::Content(out);
        QFile::remove(out);
        return bytes;
    }
    void Expect(const QByteArray& path, const char* answer) { expected.append({QFile::decodeName(path), QString::fromUtf8(answer)}); }

    void MakeTree()
    {
        const int top = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(top, 0);
        const QByteArray tooLong = "Der Pfad ist länger, als das System erlaubt";
        const QByteArray unreadable = QByteArray("Der Eintrag kann nicht gelesen werden: ");
        const QByteArray closed = QByteArray("Der Ordner kann nicht gelesen werden: ") + std::strerror(EACCES);
        DeepWriteFileAt(top, "top.mp3", Tone(QStringLiteral("Top")));
        Expect(root + "/top.mp3", "imported");
        ASSERT_EQ(::symlinkat("nowhere.mp3", top, "dangling.mp3"), 0);
        Expect(root + "/dangling.mp3", unreadable + std::strerror(ENOENT));
        // The program's own tag backups are neither answered nor counted.
        const int tags = DeepMakeFolderAt(top, ".Melomk.tag");
        DeepWriteFileAt(tags, "backup.mp3", "x");
        ::close(tags);
        // A folder that cannot be listed is one answer; one that can be
        // listed but not looked into answers each entry.
        const int locked = DeepMakeFolderAt(top, "locked");
        DeepWriteFileAt(locked, "a.mp3", "x");
        ::close(locked);
        ASSERT_EQ(::fchmodat(top, "locked", 0, 0), 0);
        Expect(root + "/locked/", closed);
        const int blind = DeepMakeFolderAt(top, "blind");
        DeepWriteFileAt(blind, "b.mp3", "x");
        ::close(blind);
        ASSERT_EQ(::fchmodat(top, "blind", 0444, 0), 0);
        Expect(root + "/blind/b.mp3", unreadable + std::strerror(EACCES));

        // A folder 3,900 bytes deep: a file that fits, a file whose path is
        // 4,105 bytes, and a subfolder whose path is too long to enter.
        QByteArray path = root + "/long";
        int fd = DeepMakeFolderAt(top, "long");
        while (path.size() < 3900) {
            const QByteArray name = QByteArray(std::min<qsizetype>(200, 3900 - path.size() - 1), 'n');
            const int next = DeepMakeFolderAt(fd, name);
            ::close(fd);
            fd = next;
            path += '/' + name;
        }
        DeepWriteFileAt(fd, "near.mp3", Tone(QStringLiteral("Near")));
        Expect(path + "/near.mp3", "imported");
        const QByteArray farName = QByteArray(4105 - path.size() - 1 - 4, 'f') + ".mp3";
        DeepWriteFileAt(fd, farName, "x");
        Expect(path + '/' + farName, tooLong + " (4105 Bytes");
        const QByteArray overName(200, 'o');
        const int over = DeepMakeFolderAt(fd, overName);
        ::close(fd);
        const QByteArray overPath = path + '/' + overName;
        DeepWriteFileAt(over, "far.mp3", "x");
        Expect(overPath + "/far.mp3", tooLong);
        const int shut = DeepMakeFolderAt(over, "shut");
        ::close(shut);
        ASSERT_EQ(::fchmodat(over, "shut", 0, 0), 0);
        Expect(overPath + "/shut/", closed);
        // Below it, forty folders each with a subfolder still to come while
        // the first is walked: more than the walk holds open at once.
        QByteArray widePath = overPath + "/wide";
        fd = DeepMakeFolderAt(over, "wide");
        ::close(over);
        for (int i = 0; i < 40; ++i) {
            const int side = DeepMakeFolderAt(fd, "z");
            DeepWriteFileAt(side, "leaf.mp3", "x");
            ::close(side);
            Expect(widePath + "/z/leaf.mp3", tooLong);
            const int next = DeepMakeFolderAt(fd, "a");
            ::close(fd);
            fd = next;
            widePath += "/a";
        }
        ::close(fd);

        // A chain 10,000 folders deep: a file 1,000 folders down is
        // imported, the one at the bottom is refused.
        QByteArray chainPath = root + "/chain";
        fd = DeepMakeFolderAt(top, "chain");
        for (int depth = 1; depth <= 10000; ++depth) {
            const int next = DeepMakeFolderAt(fd, "d");
            ::close(fd);
            fd = next;
            chainPath += "/d";
            if (depth == 1000) {
                DeepWriteFileAt(fd, "mid.mp3", Tone(QStringLiteral("Middle")));
                Expect(chainPath + "/mid.mp3", "imported");
            }
        }
        DeepWriteFileAt(fd, "bottom.mp3", "x");
        Expect(chainPath + "/bottom.mp3", tooLong);
        ::close(fd);
        ::close(top);
    }

    // Each entry has exactly one answer, the one it is due, and no other
    // line answers anything.
    void ExpectEveryEntryAnswered(const QString& out)
    {
        const QMap<QString, QStringList> lines = DeepAnswerLines(out);
        for (const TDeepAnswer& e : std::as_const(expected)) {
            const QStringList mine = lines.value(e.Path);
            ASSERT_EQ(mine.size(), 1) << e.Path.left(120).toStdString() << "… (" << e.Path.size() << " bytes)";
            const QString& line = mine.first();
            if (e.Answer == QLatin1String("imported"))
                EXPECT_TRUE(line.startsWith(QStringLiteral("imported|"))) << line.left(200).toStdString();
            else
                EXPECT_TRUE(line.startsWith(QStringLiteral("error|") + e.Path + QLatin1Char('|') + e.Answer))
                    << line.right(200).toStdString() << "\nexpected: " << e.Answer.toStdString();
        }
        EXPECT_EQ(lines.size(), expected.size());
    }

    QString dir, tones;
    QByteArray root;
    QList<TDeepAnswer> expected;
};

TEST_F(DeepTree, EveryEntryIsAnsweredAndCountedByTheScanAndTheWizard)
{
    if (mmktest::RunAgainAsOrdinaryUser())
        return;
    Prepare();
    if (IsSkipped() || HasFatalFailure())
        return;
    const auto r = mmktest::Mmkcli({QStringLiteral("import"), dir}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ExpectEveryEntryAnswered(r.out);
    const int refused = int(expected.size()) - 3;
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nsummary|total=%1|imported=3|expected=%1|refused=%2\n").arg(expected.size()).arg(refused)))
        << r.out.right(300).toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("count|%1\n").arg(expected.size()))) << r.out.left(100).toStdString();

    // The import wizard walks the same way and counts alike.
    ASSERT_EQ(mmktest::Mmkcli({QStringLiteral("rollback")}).exitCode, 0);
    const auto w = mmktest::Mmkcli({QStringLiteral("wizard"), QStringLiteral("import"), QStringLiteral("sSourceDirA=") + dir}, 300000);
    ASSERT_EQ(w.exitCode, 0) << w.err.toStdString();
    EXPECT_TRUE(w.out.contains(QStringLiteral("\ncounters|processed=%1|total=%1|new=3|exist=0|notag=0|invalid=%2|other=%2|skipped=0\n")
                                   .arg(expected.size())
                                   .arg(refused)))
        << w.out.right(600).toStdString();
}

} // namespace
