// Steps of the commit and the rollback that a user does not see: the
// commit's three log lines, and a rollback forgetting what F4 would repeat.
#include "MainWindowSessionFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

using namespace mainwindowtest;

TEST_F(MainWindowSession, TheCommitWritesItsThreeLogLines)
{
    const QString dir = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "", "LogLevel", "0"}).exitCode, 0);
    // The cleanup empties the normalisation's own folder and nothing else:
    // other programs' files in the system's temporary folder stay.
    QTemporaryFile foreign(QDir::tempPath() + QStringLiteral("/other-program-XXXXXX.log"));
    ASSERT_TRUE(foreign.open());
    ASSERT_TRUE(QDir().mkpath(DataFolder() + QStringLiteral("_norm")));
    QFile leftover(DataFolder() + QStringLiteral("_norm/log.txt"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    const auto r = Gui({}, {"wizard sSourceDirA=" + dir + " rNTIgnore=1", "action acExecuteImport", "wizard sTargetDirA=" + target,
                            "action acCommit"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QFile log(DataFolder() + QStringLiteral("Logfile.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    QStringDecoder utf16(QStringConverter::Utf16LE);
    const QString text = utf16.decode(log.readAll());
    const qsizetype cleanup = text.indexOf(QStringLiteral("Cleanup normalize temp dir..."));
    const qsizetype restore = text.indexOf(QStringLiteral("Restore last played track..."));
    const qsizetype done = text.indexOf(QStringLiteral("CommitAction done."));
    EXPECT_GE(cleanup, 0);
    EXPECT_GT(restore, cleanup);
    EXPECT_GT(done, restore);
    EXPECT_TRUE(QFileInfo::exists(foreign.fileName()));
    EXPECT_FALSE(leftover.exists());
}

TEST_F(MainWindowSession, ARollbackForgetsTheActionF4Repeats)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    // The bitrate reset becomes the repeat action (answered No); the rollback
    // (two Yes) forgets it, so F4 repeats nothing of the undone work.
    const auto r = Gui({"--answer", "No", "--answer", "Yes", "--answer", "Yes"},
                       {"select tree " + path, "focus list", "select list 0", "enable", "action acResetEstimatedBitrate", "dump repeat",
                        "action acRollback", "dump repeat"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList repeats = Lines(r.out, "repeat|");
    ASSERT_EQ(repeats.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(repeats[0].contains(QStringLiteral("|F4: "))) << r.out.toStdString();
    EXPECT_TRUE(repeats[1].startsWith(QStringLiteral("repeat||"))) << repeats[1].toStdString();
}
