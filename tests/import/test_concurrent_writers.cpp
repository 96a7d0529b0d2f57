// Two programs writing one library at once take turns: two imports, and an
// import beside a commit, each twenty times over a fresh library. Every file
// is stored once, the library stays sound, and neither is refused with
// "database is locked". Fixtures are short MP3 tones made once per test.
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;

// SetUp makes twelve MP3 files and splits them into two lists of six. A test round then empties
// the library, lets two processes write to it at the same time and counts what was stored.
struct ConcurrentWriters : ::testing::Test {
    void SetUp() override
    {
        for (const char* p : {"sox", "lame"})
            if (!mmktest::HaveProgram(QString::fromLatin1(p)))
                GTEST_SKIP() << p << " missing";
        const QString src = mmktest::FreshDir(QStringLiteral("writers"));
        const QString wav = src + QStringLiteral("/tone.wav");
        // Tones run from 300 Hz for i = 0 to 740 Hz for i = 11. Titles are all different, which
        // the count of distinct names relies on. Artists repeat every three files and albums every
        // two, so both halves carry the same three artists and two albums and the two writers meet
        // on the same names.
        for (int i = 0; i < 12; ++i) {
            // A tone of its own per file: the import takes equal sound for one title.
            ASSERT_EQ(mmktest::Run("sox", {"-n", "-r", "8000", "-c", "1", "-b", "16", wav, "synth", "0.2", "sine", QString::number(300 + 40 * i)})
                          .exitCode,
                      0);
            const QString mp3 = src + QStringLiteral("/w%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
            const auto r = mmktest::Run("lame", {"--quiet", "-b", "32", "--ta", QStringLiteral("Artist %1").arg(i % 3), "--tl",
                                                 QStringLiteral("Album %1").arg(i % 2), "--tt", QStringLiteral("Title %1").arg(i), wav, mp3});
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            (i < 6 ? first : second) << mp3;
        }
        QFile::remove(wav);
        // The first output line is taken as the database path; value(0) gives an empty string when
        // there is no output, which the next check catches.
        database = Lines(mmktest::Mmkcli({"db", "open"}).out).value(0);
        ASSERT_FALSE(database.isEmpty());
    }

    QString One(const QString& statement)
    {
        const auto r = mmktest::Mmkcli({"sql", statement});
        EXPECT_EQ(r.exitCode, 0) << statement.toStdString() << ": " << r.err.toStdString();
        return Lines(r.out).value(0);
    }

    // The journal goes with the database, since SQLite could otherwise apply a leftover one to the
    // new file. The query must succeed, so the title table is in place before two processes start.
    void FreshLibrary()
    {
        QFile::remove(database);
        QFile::remove(database + QStringLiteral("-journal"));
        One(QStringLiteral("select count(*) from title"));
    }

    // Runs both at once and expects both to end well.
    void Together(const QStringList& a, const QStringList& b, int round)
    {
        QProcess pa, pb;
        pa.start(mmktest::MmkcliPath(), a);
        pb.start(mmktest::MmkcliPath(), b);
        // Both processes are already running here, so waiting for one does not hold up the other.
        // A failed ASSERT leaves only this helper; the caller's loop stops through HasFailure.
        for (QProcess* p : {&pa, &pb}) {
            ASSERT_TRUE(p->waitForFinished(120000)) << "round " << round;
            const QString err = QString::fromUtf8(p->readAllStandardError());
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit) << "round " << round;
            EXPECT_EQ(p->exitCode(), 0) << "round " << round << ": " << p->arguments().first().toStdString() << ": " << err.toStdString();
            // Checked even when the exit code is 0, so a lock message from a run that still
            // succeeded counts as a failure.
            EXPECT_FALSE(err.contains(QLatin1String("locked"), Qt::CaseInsensitive)) << "round " << round << ": " << err.toStdString();
        }
    }

    void ExpectEveryFileOnce(int round)
    {
        // One file stored twice and another lost would still give 12 rows, but only 11 distinct
        // names.
        EXPECT_EQ(One(QStringLiteral("select count(*) from title where main = 1 and deleted = 0")), QStringLiteral("12")) << "round " << round;
        EXPECT_EQ(One(QStringLiteral("select count(distinct trackname) from title where main = 1 and deleted = 0")), QStringLiteral("12"))
            << "round " << round;
        // Covers deleted rows too: a shared trackid makes the distinct count smaller than the row
        // count.
        EXPECT_EQ(One(QStringLiteral("select count(distinct trackid) from title")), One(QStringLiteral("select count(*) from title")))
            << "round " << round;
        EXPECT_EQ(One(QStringLiteral("pragma integrity_check")), QStringLiteral("ok")) << "round " << round;
    }

    QStringList first, second;
    QString database;
};

} // namespace

TEST_F(ConcurrentWriters, TwoImportsAtOnceTakeTurns)
{
    for (int round = 0; round < 20 && !HasFailure(); ++round) {
        FreshLibrary();
        Together(QStringList{"import"} + first, QStringList{"import"} + second, round);
        ExpectEveryFileOnce(round);
    }
}

TEST_F(ConcurrentWriters, AnImportBesideACommitTakesTurns)
{
    for (int round = 0; round < 20 && !HasFailure(); ++round) {
        FreshLibrary();
        // This import ends before the race, so the commit has six titles to work on while the
        // other six come in.
        const auto r = mmktest::Mmkcli(QStringList{"import"} + first, 120000);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        Together({"commit"}, QStringList{"import"} + second, round);
        ExpectEveryFileOnce(round);
        EXPECT_EQ(One(QStringLiteral("select count(*) from title where commitfailed = 1")), QStringLiteral("0")) << "round " << round;
    }
}
