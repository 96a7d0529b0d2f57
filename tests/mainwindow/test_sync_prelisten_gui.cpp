// The synchronisation window pre-listens through the main window's player:
// the main window's next-title command ends the pre-listening and brings the
// title that played before back (or stops it when none played), and is the
// main window's own again after.
#include "MainWindowSessionFixture.h"

namespace {

using mainwindowtest::Lines;

class SyncPrelistenGui : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        mainwindowtest::MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("First Album"), 2);
        path = AlbumPath(QStringLiteral("First Album"));
        // What the main player plays before: titles outside the library.
        for (const char* n : {"m1", "m2"}) {
            const QString f = music + QStringLiteral("/%1.wav").arg(QLatin1String(n));
            const auto made = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", f, "synth", "20", "sine", "440", "vol", "0.2"});
            ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
            mainTitles << f;
        }
        // The catalogue search finds nothing (no server listens there): the
        // window shows the library's side alone.
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "MusicBrainzURL", "http://127.0.0.1:9/"}).exitCode, 0);
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "MusicBrainzDelay", "5"}).exitCode, 0);
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "QuerySavePlaylist", "0"}).exitCode, 0);
    }
    QString path;
    QStringList mainTitles;
};

} // namespace

TEST_F(SyncPrelistenGui, NextTitleEndsThePreListeningAndTheMainTitleComesBack)
{
    const QString song1 =
        Sql(QStringLiteral("select coalesce(nullif(filename, ''), sourcefilename) from title where trackname = 'Song 1' and deleted = 0")).value(0);
    ASSERT_FALSE(song1.isEmpty());
    // "play" puts the output on the stepped clock: the titles stand still
    // however long the steps take. The catalogue search fails, and its retry
    // question is cancelled.
    const auto r = Gui({}, {"play " + mainTitles[1], "action acStopPlaying", "playlist show", "playlist add " + mainTitles.join(QLatin1Char(' ')),
                            "playlist focus 0", "action acPlayFile", "select tree " + path, "focus tree", "action acMusicBrainzSync",
                            "press btnCancel", "dump player", "mbsync-track 0", "action acPlay", "dump player", "action acPlayNextTrack",
                            "dump player", "dump mbsync-play", "action acPlayNextTrack", "dump player", "mbsync-close"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList players = Lines(r.out, "player|");
    ASSERT_EQ(players.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(players[0].startsWith(QStringLiteral("player|playing|") + mainTitles[0] + QLatin1Char('|'))) << players[0].toStdString();
    EXPECT_TRUE(players[1].startsWith(QStringLiteral("player|playing|") + song1 + QLatin1Char('|'))) << players[1].toStdString();
    // Next title ends the pre-listening: the main title plays again, where
    // it stood.
    EXPECT_EQ(players[2], players[0]);
    EXPECT_TRUE(Lines(r.out, "prelisten|").value(0).startsWith(QStringLiteral("prelisten|Abs&pielen|1|0|0|0|"))) << r.out.toStdString();
    // The command is the main window's own again: the playlist moves on.
    EXPECT_TRUE(players[3].startsWith(QStringLiteral("player|playing|") + mainTitles[1] + QLatin1Char('|'))) << players[3].toStdString();
}

TEST_F(SyncPrelistenGui, WithNothingPlayingBeforeThePreListenedTitleStops)
{
    const auto r = Gui({}, {"play " + mainTitles[1], "action acStopPlaying", "select tree " + path, "focus tree", "action acMusicBrainzSync",
                            "press btnCancel", "mbsync-track 0", "action acPlay", "dump player", "action acPlayNextTrack", "dump player",
                            "mbsync-close"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList players = Lines(r.out, "player|");
    ASSERT_EQ(players.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(players[0].startsWith(QStringLiteral("player|playing|"))) << players[0].toStdString();
    EXPECT_FALSE(players[1].startsWith(QStringLiteral("player|playing|"))) << players[1].toStdString();
}
