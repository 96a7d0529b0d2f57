// How a folder scan stores its folders: several finished folders go into the
// library's file with one commit, each reported once it is there
// ("stored|N"), and a scan killed at any moment keeps every folder it
// reported, each folder whole or not at all.
#include "common/TestEnv.h"
#include "core/Registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/types.h>

namespace {

constexpr int kCommitFolders = 80;
constexpr int kCommitFilesPerFolder = 2;

// kCommitFolders album folders of kCommitFilesPerFolder MP3 files each
// ("A00/1.mp3" …), each folder an album of its own artist: copies of one
// encoded tone, tagged by mutagen. Empty when a tool is missing.
QString MakeCommitCorpus(const QString& root)
{
    const QString wav = root + QStringLiteral("/.tone.wav"), mp3 = root + QStringLiteral("/.tone.mp3");
    if (mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "0.3", "sine", "440"}).exitCode != 0
        || mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "32", wav, mp3}).exitCode != 0)
        return QString();
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                {"-c",
                                 "import os, shutil, sys\n"
                                 "from mutagen.easyid3 import EasyID3\n"
                                 "root, tone, folders, files = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])\n"
                                 "words = ['Amber', 'Copper', 'Velvet', 'Hollow', 'Silver', 'Paper', 'Crimson', 'Quiet', 'Golden', 'Marble']\n"
                                 "for f in range(folders):\n"
                                 "    d = os.path.join(root, 'A%02d' % f)\n"
                                 "    os.makedirs(d, exist_ok=True)\n"
                                 "    for t in range(1, files + 1):\n"
                                 "        p = os.path.join(d, '%d.mp3' % t)\n"
                                 "        shutil.copy(tone, p)\n"
                                 "        e = EasyID3()\n"
                                 "        e['artist'] = words[f % 10] + ' ' + words[f // 10] + ' Band'\n"
                                 "        e['album'] = 'Album ' + words[f // 10] + ' ' + words[f % 10]\n"
                                 "        e['title'] = 'Song %d' % t\n"
                                 "        e['tracknumber'] = str(t)\n"
                                 "        e.save(p)\n",
                                 root, mp3, QString::number(kCommitFolders), QString::number(kCommitFilesPerFolder)});
    QFile::remove(wav);
    QFile::remove(mp3);
    return r.exitCode == 0 ? root : QString();
}

// mmkcli with its own data folder (a library of its own).
QStringList WithData(const QString& data, const QStringList& args)
{
    return QStringList{QStringLiteral("XDG_DATA_HOME=") + data, mmktest::MmkcliPath()} + args;
}

QString SqlIn(const QString& data, const QString& statement)
{
    const auto r = mmktest::Run(QStringLiteral("env"), WithData(data, {QStringLiteral("sql"), statement}), 60000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

// The sum of the "stored|N" lines.
int StoredFolders(const QString& out)
{
    int n = 0;
    static const QRegularExpression kStored(QStringLiteral("^stored\\|(\\d+)$"), QRegularExpression::MultilineOption);
    for (auto it = kStored.globalMatch(out); it.hasNext();)
        n += it.next().captured(1).toInt();
    return n;
}

// Batches of a given number of folders, however long the scan takes, while
// it lives; mmkcli reads the settings of this process's configuration.
struct TCommitBounds {
    explicit TCommitBounds(int folders)
    {
        RegistryWriteInteger(kImportSettings, QStringLiteral("ScanCommitFolders"), folders);
        RegistryWriteInteger(kImportSettings, QStringLiteral("ScanCommitMilliseconds"), 24 * 3600 * 1000);
    }
    ~TCommitBounds()
    {
        RegistryDeleteValue(kImportSettings, QStringLiteral("ScanCommitFolders"));
        RegistryDeleteValue(kImportSettings, QStringLiteral("ScanCommitMilliseconds"));
    }
    const QString kImportSettings = QStringLiteral("Settings\\Import");
};

bool HaveCommitTools()
{
    return mmktest::HaveProgram(QStringLiteral("sox")) && mmktest::HaveProgram(QStringLiteral("lame"))
        && mmktest::Run(QStringLiteral("/usr/bin/python3"), {"-c", "import mutagen"}).exitCode == 0;
}

// A preloaded library that counts the disk syncs (fsync, fdatasync) of
// the process and adds the count to the file MMK_SYNC_COUNT_FILE names as it
// ends. Empty when no C compiler is at hand.
QString BuildSyncCounter(const QString& folder)
{
    const QString source = folder + QStringLiteral("/synccount.c"), library = folder + QStringLiteral("/synccount.so");
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write("#define _GNU_SOURCE\n"
            "#include <dlfcn.h>\n"
            "#include <stdio.h>\n"
            "#include <stdlib.h>\n"
            "static int g_syncs;\n"
            "static int forward(const char* name, int fd) {\n"
            "    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, name);\n"
            "    __atomic_fetch_add(&g_syncs, 1, __ATOMIC_RELAXED);\n"
            "    return real ? real(fd) : -1;\n"
            "}\n"
            "int fsync(int fd) { return forward(\"fsync\", fd); }\n"
            "int fdatasync(int fd) { return forward(\"fdatasync\", fd); }\n"
            "__attribute__((destructor)) static void report(void) {\n"
            "    const char* file = getenv(\"MMK_SYNC_COUNT_FILE\");\n"
            "    FILE* out = file ? fopen(file, \"a\") : NULL;\n"
            "    if (out) { fprintf(out, \"%d\\n\", __atomic_load_n(&g_syncs, __ATOMIC_RELAXED)); fclose(out); }\n"
            "}\n");
    f.close();
    const auto r = mmktest::Run(QStringLiteral("cc"), {"-shared", "-fPIC", "-o", library, source, "-ldl"});
    return r.exitCode == 0 ? library : QString();
}

struct TSyncedImport {
    QString Data;
    int Syncs = -1;
    int StoredLines = 0;
    QString Out;
};

// "mmkcli import FOLDER" into a new library of its own, with its disk syncs
// counted.
TSyncedImport ImportCountingSyncs(const QString& counter, const QString& folder, const QString& name)
{
    const QString data = mmktest::FreshDir(name);
    const QString countFile = data + QStringLiteral("/syncs.txt");
    const auto r = mmktest::Run(QStringLiteral("env"),
                                QStringList{QStringLiteral("LD_PRELOAD=") + counter, QStringLiteral("MMK_SYNC_COUNT_FILE=") + countFile}
                                    + WithData(data, {QStringLiteral("import"), folder}),
                                300000);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    TSyncedImport result;
    result.Data = data;
    result.Out = r.out;
    result.StoredLines = int(r.out.count(QStringLiteral("\nstored|")));
    QFile f(countFile);
    if (f.open(QIODevice::ReadOnly)) {
        result.Syncs = 0;
        for (const QByteArray& line : f.readAll().split('\n'))
            result.Syncs += line.trimmed().toInt();
    }
    return result;
}

} // namespace

// Every folder is reported as stored once, after its pass was released, and
// the folders are stored sixteen at a time rather than one commit each (the
// statistics rebuild of a new library's first hundred files commits once
// more).
TEST(ScanCommits, FoldersAreStoredTogetherAndEachReported)
{
    if (!HaveCommitTools())
        GTEST_SKIP() << "sox, lame or mutagen missing";
    TCommitBounds bounds(16);
    const QString root = MakeCommitCorpus(mmktest::FreshDir(QStringLiteral("commit-corpus")));
    ASSERT_FALSE(root.isEmpty());
    const QString data = mmktest::FreshDir(QStringLiteral("commit-data"));
    const auto r = mmktest::Run(QStringLiteral("env"), WithData(data, {QStringLiteral("import"), root}), 300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The root folder and the album folders.
    const int folders = kCommitFolders + 1;
    EXPECT_EQ(int(r.out.count(QStringLiteral("pass|commit"))), folders);
    EXPECT_EQ(StoredFolders(r.out), folders) << r.out.toStdString();
    // Sixteen folders of files a commit: the root, which holds only the
    // album folders, is no work of its own and rides along with the first.
    const int commits = int(r.out.count(QStringLiteral("\nstored|")));
    EXPECT_GE(commits, (kCommitFolders + 15) / 16);
    EXPECT_LE(commits, (kCommitFolders + 15) / 16 + 2) << r.out.toStdString();
    static const QRegularExpression kFirstStored(QStringLiteral("^stored\\|(\\d+)$"), QRegularExpression::MultilineOption);
    EXPECT_EQ(kFirstStored.match(r.out).captured(1), QStringLiteral("17")) << r.out.toStdString();
    for (auto it = kFirstStored.globalMatch(r.out); it.hasNext();)
        EXPECT_LE(it.next().captured(1).toInt(), 17);
    // A folder is reported only after its pass: no report runs ahead.
    int released = 0, stored = 0;
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("pass|commit"))
            ++released;
        else if (line.startsWith(QLatin1String("stored|")))
            stored += line.mid(7).toInt();
        EXPECT_LE(stored, released) << line.toStdString();
    }
    EXPECT_EQ(SqlIn(data, QStringLiteral("select count(*) from title where main=1 and deleted=0")),
              QString::number(kCommitFolders * kCommitFilesPerFolder));
}

// Thirty scans, each killed after a random number of its lines: the library
// is intact, holds every folder reported as stored before the kill, and
// holds each folder whole or not at all.
TEST(ScanCommits, KilledAtRandomKeepsEveryStoredFolderWhole)
{
    if (!HaveCommitTools())
        GTEST_SKIP() << "sox, lame or mutagen missing";
    const QString root = MakeCommitCorpus(mmktest::FreshDir(QStringLiteral("killed-corpus")));
    ASSERT_FALSE(root.isEmpty());
    // Commits in the middle of the scan, whatever the speed of the machine.
    TCommitBounds bounds(16);
    // folder|, pass|begin and pass|commit and the files' lines of each folder.
    const int lines = (kCommitFolders + 1) * 3 + kCommitFolders * kCommitFilesPerFolder;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfter(1, lines);
    int keptSome = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const QString data = mmktest::FreshDir(QStringLiteral("killed-data-%1").arg(round));
        const int after = killAfter(random);
        QProcess p;
        p.setProgram(QStringLiteral("env"));
        p.setArguments(WithData(data, {QStringLiteral("import"), root}));
        p.start();
        ASSERT_TRUE(p.waitForStarted(10000));
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (p.state() == QProcess::Running && out.count('\n') < after && t.elapsed() < 300000) {
            p.waitForReadyRead(100);
            out += p.readAllStandardOutput();
        }
        if (p.state() == QProcess::Running)
            ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(30000);
        // What it printed before it died, also what is still in the pipe.
        out += p.readAllStandardOutput();
        const int reported = StoredFolders(QString::fromUtf8(out));

        EXPECT_EQ(SqlIn(data, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        const QString perFolder = SqlIn(
            data, QStringLiteral("select count(*), coalesce(sum(n = %1), 0) from (select count(*) as n from title "
                                 "where main=1 and deleted=0 group by rtrim(sourcefilename, replace(sourcefilename, '/', '')))")
                      .arg(kCommitFilesPerFolder));
        const QStringList counts = perFolder.split(QLatin1Char('|'));
        ASSERT_EQ(counts.size(), 2) << perFolder.toStdString();
        const int withRows = counts.at(0).toInt(), whole = counts.at(1).toInt();
        EXPECT_EQ(withRows, whole) << "a folder was stored in part";
        // The root folder holds no files: its report stores no rows.
        EXPECT_GE(whole, reported - 1) << "kill after " << after << " lines";
        if (whole > 0)
            ++keptSome;
    }
    // The rounds met the scan at work, not only before its start.
    EXPECT_GT(keptSome, 0);
}

// A scan of a new library past its first hundred files waits for the disk
// only for its folder commits and the reorganisation at its end: the
// statistics rebuilt after the first hundred files go into the folders'
// transaction, and their count and the scan's settings reach the settings
// file once. Beyond what opening and closing the library takes (an import
// of an empty folder), each commit syncs the journal twice and the library
// once; the reorganisation adds its VACUUM and one write of the settings.
TEST(ScanCommits, StatisticsAndSettingsOfTheScanAddNoDiskSyncs)
{
    if (!HaveCommitTools() || !mmktest::HaveProgram(QStringLiteral("cc")))
        GTEST_SKIP() << "sox, lame, mutagen or cc missing";
    const QString tools = mmktest::FreshDir(QStringLiteral("sync-tools"));
    const QString counter = BuildSyncCounter(tools);
    ASSERT_FALSE(counter.isEmpty());
    const QString root = MakeCommitCorpus(mmktest::FreshDir(QStringLiteral("sync-corpus")));
    ASSERT_FALSE(root.isEmpty());
    const QString empty = mmktest::FreshDir(QStringLiteral("sync-empty"));
    TCommitBounds bounds(16);

    const TSyncedImport bare = ImportCountingSyncs(counter, empty, QStringLiteral("sync-data-empty"));
    const TSyncedImport scan = ImportCountingSyncs(counter, root, QStringLiteral("sync-data-scan"));
    ASSERT_GT(bare.Syncs, 0) << "the counter counted nothing";
    ASSERT_GT(scan.Syncs, bare.Syncs);
    const int commitSyncs = 3, reorgSyncs = 3 + 2;
    EXPECT_LE(scan.Syncs - bare.Syncs, commitSyncs * scan.StoredLines + reorgSyncs + commitSyncs)
        << scan.Syncs << " syncs, " << bare.Syncs << " of them to open and close the library, " << scan.StoredLines
        << " commits of folders";
    const QString& data = scan.Data;
    EXPECT_EQ(SqlIn(data, QStringLiteral("select count(*) from title where main=1 and deleted=0")),
              QString::number(kCommitFolders * kCommitFilesPerFolder));
    // The statistics and the counts they were taken at are there.
    EXPECT_EQ(SqlIn(data, QStringLiteral("select count(*) > 0 from sqlite_stat1 where tbl = 'title'")), QStringLiteral("1"));
    EXPECT_EQ(SqlIn(data, QStringLiteral("select regname, valueint from registry where regname in ('LASTANALYZECOUNT', "
                                         "'LASTREORGCOUNT') order by regname")),
              QStringLiteral("LASTANALYZECOUNT|160\nLASTREORGCOUNT|160"));
}

// Programs that read the library while a scan stores its folders a few at a
// time (the statistics rebuilt inside those transactions, the last folders
// stored with the reorganisation's counts) get their answers, each within
// the ten seconds a program beside another is promised.
TEST(ScanCommits, AReaderBesideTheScanGetsItsAnswers)
{
    if (!HaveCommitTools())
        GTEST_SKIP() << "sox, lame or mutagen missing";
    const QString root = MakeCommitCorpus(mmktest::FreshDir(QStringLiteral("reader-corpus")));
    ASSERT_FALSE(root.isEmpty());
    const QString data = mmktest::FreshDir(QStringLiteral("reader-data"));
    // The library exists before the scan starts, as a user's does.
    ASSERT_EQ(SqlIn(data, QStringLiteral("select count(*) from title")), QStringLiteral("0"));
    QProcess scan;
    scan.setProgram(QStringLiteral("env"));
    scan.setArguments(WithData(data, {QStringLiteral("import"), root}));
    scan.start();
    ASSERT_TRUE(scan.waitForStarted(10000));
    QByteArray out;
    QElapsedTimer deadline;
    deadline.start();
    // The scan has counted its files and begins with its folders.
    while (scan.state() == QProcess::Running && !out.contains("\nfolder|") && deadline.elapsed() < 300000) {
        scan.waitForReadyRead(100);
        out += scan.readAllStandardOutput();
    }
    int answers = 0, during = 0;
    do {
        const bool scanning = scan.state() == QProcess::Running;
        QElapsedTimer t;
        t.start();
        const auto r = mmktest::Run(QStringLiteral("env"),
                                    WithData(data, {QStringLiteral("sql"), QStringLiteral("select count(*) from title")}), 60000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_LT(t.elapsed(), 10000) << "answer " << answers;
        ++answers;
        if (scanning)
            ++during;
        scan.waitForReadyRead(0);
        out += scan.readAllStandardOutput();
    } while (scan.state() == QProcess::Running && deadline.elapsed() < 300000);
    if (scan.state() != QProcess::NotRunning)
        ASSERT_TRUE(scan.waitForFinished(300000));
    out += scan.readAllStandardOutput();
    EXPECT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().toStdString();
    EXPECT_EQ(StoredFolders(QString::fromUtf8(out)), kCommitFolders + 1);
    EXPECT_GT(answers, 0);
    RecordProperty("answers_while_scanning", during);
    EXPECT_EQ(SqlIn(data, QStringLiteral("select count(*) from title where main=1 and deleted=0")),
              QString::number(kCommitFolders * kCommitFilesPerFolder));
}
