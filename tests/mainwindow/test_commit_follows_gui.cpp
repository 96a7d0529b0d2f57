// The main window's commit actions ("Übernehmen", F9, tool bar, File menu;
// "Alles rückgängig machen") follow every preview made or dropped, wherever it
// was made: an album rename in the album dialog, an in-place title edit, the
// disk comparison's "Ausführen" and a batch tool of the main window; a commit
// or a rollback turns them off again.
#include "MainWindowSessionFixture.h"
#include "common/RealDisplay.h"
#include "common/TestEnv.h"
#include "import/ImportTestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;
using mainwindowtest::Lines;

// "1" or "0" for each "dump actions" of a run: whether Commit and Rollback
// were enabled (they always agree here).
QString CommitStates(const QString& out)
{
    const QStringList commits = Lines(out, "action|File|acCommit|");
    const QStringList rollbacks = Lines(out, "action|File|acRollback|");
    QString states;
    for (int i = 0; i < commits.size(); ++i) {
        const QString commit = commits[i].section(QLatin1Char('|'), 5, 5);
        const QString rollback = rollbacks.value(i).section(QLatin1Char('|'), 5, 5);
        states += commit == rollback ? commit : QStringLiteral("?");
    }
    return states;
}

class CommitFollowsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        home = mmktest::FreshDir(QStringLiteral("followhome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        restore = true;
        music = mmktest::FreshDir(QStringLiteral("followmusic"));
        target = mmktest::FreshDir(QStringLiteral("followtarget"));
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
        ASSERT_EQ(Mmkcli({"settings", "set", "TargetDir", target}).exitCode, 0);
        // Two titles, committed into the library's folder: nothing pending.
        const QString wav = music + QStringLiteral("/.tone.wav");
        for (int t = 1; t <= 2; ++t)
            importtest::ToneMp3(wav, music + QStringLiteral("/a/%1.mp3").arg(t), QStringLiteral("Anna Berg"), QStringLiteral("Album 1"),
                                QStringLiteral("Song %1").arg(t), t);
        ASSERT_EQ(Mmkcli({"import", music + QStringLiteral("/a")}, 300000).exitCode, 0);
        const auto c = Mmkcli({"commit"}, 300000);
        ASSERT_EQ(c.exitCode, 0) << c.out.toStdString() << c.err.toStdString();
        ASSERT_EQ(Sql("select count(*) from title where main = 1 and (preview = 1 or deleted = 1)"), QStringList{"0"});
        title = Sql("select min(trackid) from title where main = 1 and deleted = 0").value(0);
        ASSERT_FALSE(title.isEmpty());
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QStringList Sql(const QString& sql)
    {
        const auto r = Mmkcli({QStringLiteral("sql"), sql});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    mmktest::RunResult Gui(const QStringList& options, const QStringList& steps)
    {
        return Mmkcli(QStringList{QStringLiteral("gui")} + options + steps, 300000);
    }

    QString home, music, target, title;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace

TEST_F(CommitFollowsGui, AnAlbumRenameInTheAlbumDialogCanBeCommitted)
{
    // The dialog takes a name once its sums are in ("sums" brings them in).
    auto r = Gui({}, {"gototrack " + title, "dump actions", "action acAlbumProperties", "await TAlbumPropertiesForm", "sums", "set \"sNameA=Album Eins\"",
                      "press btnOK", "dump actions", "wizard sTargetDirA=" + target, "action acCommit", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(CommitStates(r.out), QStringLiteral("010")) << "before, after the rename, after the commit";
    EXPECT_EQ(Sql("select albumname from album where main = 1 and deleted = 0"), QStringList{"Album Eins"});
    EXPECT_EQ(Sql("select count(*) from album where main = 1 and preview = 1"), QStringList{"0"});
}

TEST_F(CommitFollowsGui, AnInPlaceTitleEditCanBeRolledBack)
{
    auto r = Gui({"--answer", "Yes", "--answer", "Yes"},
                 {"gototrack " + title, "dump actions", "edit list 0 0 \"Song Eins\"", "dump actions", "action acRollback", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(CommitStates(r.out), QStringLiteral("010")) << "before, after the edit, after the rollback";
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Song Eins'"), QStringList{"0"});
}

TEST_F(CommitFollowsGui, TheDiskComparisonsNewFilesCanBeCommitted)
{
    // A file that came into the library's folder behind its back.
    const QStringList files = Sql("select filename from title where main = 1 and deleted = 0");
    ASSERT_FALSE(files.isEmpty());
    const QString folder = QFileInfo(files.first()).absolutePath();
    importtest::ToneMp3(music + QStringLiteral("/.tone.wav"), folder + QStringLiteral("/03 Song 3.mp3"), QStringLiteral("Anna Berg"),
                        QStringLiteral("Album 1"), QStringLiteral("Song 3"), 3);
    auto r = Gui({}, {"gototrack " + title, "dump actions", "action acSearchNewMissingFiles", "set cCompareTags=0", "press btnOK",
                      "await TCompareArchiveResultForm", "dump compare", "press btnOK", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(CommitStates(r.out), QStringLiteral("01")) << r.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title where main = 1 and preview = 1 and deleted = 0"), QStringList{"1"});
}

TEST_F(CommitFollowsGui, TheMainWindowsBatchToolCanBeCommitted)
{
    // The main window's "ID-Tags für Jahr und Genre ergänzen" over the
    // focused title's album, with a genre of its own (no look-up).
    auto r = Gui({}, {"gototrack " + title, "dump actions", "action acAdjustTags", "set cProcessYear=0", "set cProcessGenre=1",
                      "set sDefaultGenreA=Blues", "set cForceAll=1", "press btnOK", "press btnCancel", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(CommitStates(r.out), QStringLiteral("01")) << r.out.toStdString();
    EXPECT_NE(Sql("select count(*) from title where main = 1 and preview = 1 and genre = 'Blues'"), QStringList{"0"});
}

// As a user does it on a real X server: a click on a title of the track
// list, the arrow key up, F2, the new title typed and Return; the commit
// actions wait for it, then a rollback takes it back.
TEST_F(CommitFollowsGui, OnARealXServerAnEditByKeysAndMouseCanBeCommitted)
{
    mmktest::RealDisplay x;
    ASSERT_TRUE(x.Ok()) << x.Error().toStdString();
    mmktest::RunningProgram app(mmktest::MmkcliPath(),
                                {"gui", "--answer", "Yes", "--answer", "Yes", "gototrack " + title, "dump cellpos 1 0", "dump actions",
                                 "await-enabled acCommit 120000", "dump list", "dump actions", "action acRollback", "dump actions"},
                                x.Environment());
    ASSERT_TRUE(app.Started());
    ASSERT_FALSE(app.ReadUntil(QStringLiteral("awaiting|acCommit")).isEmpty()) << app.Out().toStdString() << app.Err().toStdString();
    const QStringList cell = app.ReadUntil(QStringLiteral("cellpos|"), 1000).split(QLatin1Char('|'));
    ASSERT_EQ(cell.size(), 3) << app.Out().toStdString();

    const QString id = x.WaitForWindow(QStringLiteral("^Melomark"));
    ASSERT_FALSE(id.isEmpty());
    for (const QStringList& step : {QStringList{"windowfocus", "--sync", id}, QStringList{"mousemove", "--sync", cell[1], cell[2]},
                                    QStringList{"click", "1"}, QStringList{"key", "Up"}, QStringList{"key", "F2"},
                                    QStringList{"type", "--delay", "20", "Song Eins"}, QStringList{"key", "Return"}}) {
        const auto r = x.Xdotool(step);
        ASSERT_EQ(r.exitCode, 0) << step.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
    }
    ASSERT_TRUE(app.WaitForEnd()) << app.Out().toStdString();
    const QString out = app.Out();
    ASSERT_EQ(app.ExitCode(), 0) << out.toStdString() << app.Err().toStdString();
    EXPECT_EQ(CommitStates(out), QStringLiteral("010")) << "before, after the edit, after the rollback";
    const QStringList rows = Lines(out, "0|");
    ASSERT_FALSE(rows.isEmpty()) << out.toStdString();
    EXPECT_TRUE(rows.first().contains(QStringLiteral("|Song Eins"))) << rows.first().toStdString();
    EXPECT_TRUE(rows.first().contains(QStringLiteral("preview"))) << rows.first().toStdString();
    EXPECT_EQ(Sql("select count(*) from title where trackname = 'Song Eins'"), QStringList{"0"});
}
