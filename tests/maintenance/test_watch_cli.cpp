// Watched folders through "mmkcli watch": files copied into a watched tree
// arrive as one batch and become preview rows; a rename and a delete reach
// their rows; a nested second root is refused; nothing runs while the
// user's edit is open, and it runs after; a removed root keeps its rows; a
// flood of files ends in rows, not in a loss; names with line breaks pass.
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;

// Keeps the order and the duplicates of the output, so the size of the result counts events and
// its first entry is the earliest one. The closing bar belongs to the prefix: "new|" does not pick
// up a batch line, although that line contains "new=5".
QStringList WithPrefix(const QStringList& lines, const QString& prefix)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

// mmkcli watch in the background: started, waited for until it watches,
// then the test changes files and collects the output at the end.
class Watcher {
public:
    // Blocks until the child reports that it watches, for at most about 30 seconds. A child that
    // ends early leaves the loop at once, so a test that goes on to change files asserts Ready()
    // first.
    explicit Watcher(const QStringList& args)
    {
        m_p.setProgram(mmktest::MmkcliPath());
        m_p.setArguments(QStringList{"watch"} + args);
        m_p.start();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && !m_out.contains(QLatin1String("watching|"))) {
            // The short wait lets the loop look at its time limit again even when the child is
            // silent. Output is appended before the state is tested, so the last words of a child
            // that has just ended are kept.
            m_p.waitForReadyRead(100);
            m_out += QString::fromUtf8(m_p.readAllStandardOutput());
            if (m_p.state() == QProcess::NotRunning)
                break;
        }
    }
    bool Ready() const { return m_out.contains(QLatin1String("watching|")); }
    // Waits for the child to end by itself and appends the rest to what the constructor has read,
    // so the lines cover the whole run, "watching|" included. Err() is empty before this call, and
    // ExitCode() has a meaning only once the child has ended.
    QStringList Finish()
    {
        m_p.waitForFinished(120000);
        m_out += QString::fromUtf8(m_p.readAllStandardOutput());
        m_err = QString::fromUtf8(m_p.readAllStandardError());
        return Lines(m_out);
    }
    QString Err() const { return m_err; }
    int ExitCode() const { return m_p.exitCode(); }

private:
    QProcess m_p;
    QString m_out, m_err;
};

struct WatchCli : ::testing::Test {
    QString songs, lib, watched;
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so without sox or lame no folder is made and no database
        // is removed.
        for (const char* p : {"sox", "lame"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        songs = mmktest::FreshDir(QStringLiteral("songs"));
        lib = mmktest::FreshDir(QStringLiteral("lib"));
        watched = mmktest::FreshDir(QStringLiteral("watched"));
        const QString wav = mmktest::TestHome() + QStringLiteral("/tone.wav");
        // The tone and the MP3 files are made only where they are missing. The ASSERT on each
        // encoder run stops the set-up at the first failure.
        if (!QFileInfo::exists(wav)) {
            ASSERT_EQ(mmktest::Run("sox", {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        }
        // File name and title tag differ by a blank: Lied1.mp3 carries the title "Lied 1". The
        // tests rename by the first and query by the second.
        for (int i = 1; i <= 5; ++i) {
            const QString out = songs + QStringLiteral("/Lied%1.mp3").arg(i);
            if (!QFileInfo::exists(out)) {
                ASSERT_EQ(mmktest::Run("lame", {"--quiet", "-b", "64", "--ta", "Carla", "--tl", "Wache", "--tt",
                                                QStringLiteral("Lied %1").arg(i), "--tn", QString::number(i), wav, out})
                              .exitCode,
                          0);
            }
        }
        // The program itself names its database. SQLite would try to roll a leftover journal back
        // into a new database of the same name, so both files go. The row counts in the tests are
        // absolute and rely on this empty start.
        const QString db = Ok({"call", "GetDatabaseFileName"});
        QFile::remove(db);
        QFile::remove(db + "-journal");
        Ok({"settings", "set", "TargetDir", lib});
    }
    // Uses EXPECT because a fatal assertion needs a function returning void; after a failure the
    // caller still gets the output. Trimming drops the final line break, so answers compare
    // directly with words such as "True".
    QString Ok(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 120000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return r.out.trimmed();
    }
    QStringList Sql(const QString& s) { return Lines(Ok({"sql", s})); }
    // QFile::copy does not overwrite, so the target folder must exist and must not hold these five
    // names yet.
    void CopySongs(const QString& dir)
    {
        for (int i = 1; i <= 5; ++i)
            QFile::copy(songs + QStringLiteral("/Lied%1.mp3").arg(i), dir + QStringLiteral("/Lied%1.mp3").arg(i));
    }
    QString LogText()
    {
        QFile f(mmktest::TestHome() + QStringLiteral("/.local/share/MeloMK/Logfile.txt"));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray b = f.readAll();
        // The log is read as UTF-16 with two bytes to a unit, hence half the byte count. A log
        // that cannot be opened gives an empty text, which fails the contains() checks.
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), b.size() / 2);
    }
};

} // namespace

TEST_F(WatchCli, FiveCopiedFilesArriveAsOneBatchThenARenameAndADeleteReachTheirRows)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    {
        // The block ends the first watcher before the second one starts. The second run works on
        // the rows that this one leaves behind.
        Watcher w({watched, "--for", "2500"});
        ASSERT_TRUE(w.Ready());
        CopySongs(watched);
        const QStringList out = w.Finish();
        const QStringList batches = WithPrefix(out, "batch|");
        ASSERT_EQ(batches.size(), 1) << out.join('\n').toStdString() << w.Err().toStdString();
        EXPECT_TRUE(batches.at(0).startsWith("batch|1|new=5|removed=0")) << out.join('\n').toStdString();
        // Section 2 is what follows the path, and it must not be empty for any new file.
        for (const QString& l : WithPrefix(out, "new|"))
            EXPECT_FALSE(l.section('|', 2).isEmpty()) << l.toStdString();
    }
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0 and preview = 1"), QStringList{"5"});
    {
        Watcher w({watched, "--for", "2500"});
        ASSERT_TRUE(w.Ready());
        ASSERT_TRUE(QFile::rename(watched + "/Lied1.mp3", watched + "/Erstes Lied.mp3"));
        ASSERT_TRUE(QFile::remove(watched + "/Lied2.mp3"));
        const QStringList out = w.Finish();
        EXPECT_EQ(WithPrefix(out, "renamed|").size(), 1) << out.join('\n').toStdString();
        // The first removed line is already that of Lied2, so the rename did not show up earlier
        // as a removal of Lied1.mp3.
        EXPECT_EQ(WithPrefix(out, "removed|").value(0), "removed|" + watched + "/Lied2.mp3|");
    }
    // The row is found under the new path but still has the title from its tag, not one taken from
    // the new file name.
    EXPECT_EQ(Sql(QStringLiteral("select trackname from title where sourcefilename = '%1/Erstes Lied.mp3' and deleted = 0").arg(watched)),
              QStringList{"Lied 1"});
    // This query has no condition on deleted, so the row must be gone and not just flagged.
    EXPECT_TRUE(Sql("select trackid from title where trackname = 'Lied 2'").isEmpty());
}

TEST_F(WatchCli, ANestedSecondRootIsRejected)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // The inner folder has to exist, so that nesting is the reason for the refusal. Comparing the
    // whole list proves that just the outer root is reported as watched.
    QDir().mkpath(watched + "/unter");
    Watcher w({watched, watched + "/unter", "--for", "300"});
    const QStringList out = w.Finish();
    EXPECT_EQ(WithPrefix(out, "watching|"), QStringList{"watching|" + watched + "/"}) << out.join('\n').toStdString();
    EXPECT_TRUE(LogText().contains("Rejecting WatchDirectoryThread for " + watched + "/unter/ because it is already watched"));
}

TEST_F(WatchCli, NothingRunsWhileTheEditIsOpenAndItRunsAfter)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // The edit closes halfway through the run, which leaves time for the held-back batch before
    // the watcher ends.
    Watcher w({watched, "--for", "3000", "--edit-open", "1500"});
    ASSERT_TRUE(w.Ready());
    CopySongs(watched);
    const QStringList out = w.Finish();
    // Positions in the output stand for the order in time. A missing commit line gives -1 and
    // fails the comparison with waiting, which is at least 0 by then.
    const qsizetype waiting = out.indexOf(WithPrefix(out, "status|").value(0));
    const qsizetype committed = out.indexOf("edit|committed");
    const qsizetype batch = out.indexOf(WithPrefix(out, "batch|").value(0));
    ASSERT_GE(waiting, 0) << out.join('\n').toStdString();
    EXPECT_LT(waiting, committed);
    EXPECT_GT(batch, committed) << out.join('\n').toStdString();
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0"), QStringList{"5"});
}

TEST_F(WatchCli, BadInputLosesNoRow)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // The rows of a watched tree, then the tree itself vanishes.
    const QString tree = watched + "/weg";
    QDir().mkpath(tree);
    CopySongs(tree);
    // Two of the five files are imported, so the count after the tree has vanished must still be
    // 2.
    Ok({"import", tree + "/Lied1.mp3", tree + "/Lied2.mp3"});
    {
        Watcher w({tree, "--for", "1500"});
        ASSERT_TRUE(w.Ready());
        ASSERT_TRUE(QDir(tree).removeRecursively());
        w.Finish();
        EXPECT_EQ(w.ExitCode(), 0) << w.Err().toStdString();
    }
    EXPECT_TRUE(LogText().contains("Watched folder " + tree + "/ was removed")) << "no log line";
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0"), QStringList{"2"});

    // A name with a line break is one row of output and one title row.
    {
        Watcher w({watched, "--for", "2000"});
        ASSERT_TRUE(w.Ready());
        QFile::copy(songs + "/Lied3.mp3", watched + "/Zeile\nZwei.mp3");
        const QStringList out = w.Finish();
        // The file name holds a real line break, while the output shows a backslash and an n. The
        // part after the path is copied from the output itself, so the check fixes the path and
        // the single line.
        EXPECT_EQ(WithPrefix(out, "new|"), QStringList{"new|" + watched + "/Zeile\\nZwei.mp3|" +
                                                       WithPrefix(out, "new|").value(0).section('|', 2)});
    }
    // The two rows of the vanished tree and the new one make 3, so watching the parent folder did
    // not drop the old rows either.
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0"), QStringList{"3"});
}

TEST_F(WatchCli, LostNotificationsEndInAComparisonNotALoss)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    // Files that arrived while their events were lost (a flood beyond the
    // kernel's queue): the tree is compared again and they become rows.
    CopySongs(watched);
    // The copies were finished before the watcher started, so no change event announces them; the
    // rows have to come from comparing the tree.
    Watcher w({watched, "--for", "4000", "--lost-events"});
    const QStringList out = w.Finish();
    EXPECT_TRUE(out.contains("folder|" + watched + "/")) << out.join('\n').toStdString();
    EXPECT_TRUE(LogText().contains("Change notifications for " + watched + "/ were lost"));
    EXPECT_EQ(Sql("select count(*) from title where deleted = 0"), QStringList{"5"});
}

TEST_F(WatchCli, TheFolderDialogAddsAllowedFoldersOnly)
{
    if (HasFatalFailure() || IsSkipped())
        return;
    const struct {
        QString folder;
        const char* allowed;
    } cases[] = {{watched, "True"}, {"/", "False"}, {mmktest::TestHome(), "False"}, {QDir::tempPath(), "False"}};
    for (const auto& c : cases)
        EXPECT_EQ(Ok({"call", "TConfigWatchDirectoriesForm.IsAllowedFolder", c.folder}), QLatin1String(c.allowed)) << c.folder.toStdString();
    // Two folders are supplied for two presses of btAdd, the watched one and the root. The dialog
    // still closes with result 1 and lists the watched folder.
    const QString out = Ok({"gui", "--file", watched, "--file", "/", "open TConfigWatchDirectoriesForm", "press btAdd", "press btAdd",
                            "press btnOK"});
    EXPECT_TRUE(out.contains("closed|result=1|" + watched + "/")) << out.toStdString();
    // This fixture sets no language, so the refusal may come in German or English.
    EXPECT_TRUE(out.contains("Systemverzeichnis") || out.contains("system folder")) << out.toStdString();
}
