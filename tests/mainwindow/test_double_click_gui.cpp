// A double click plays: a title of the track list, and the playlist entry
// that was double-clicked, whether a title plays or the player stopped.
#include "MainWindowSessionFixture.h"

using namespace mainwindowtest;

TEST_F(MainWindowSession, ADoubleClickOnATitlePlaysIt)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 3);
    const QString path = AlbumPath(QStringLiteral("Erstes Album"));
    // The row double-clicked was selected before (a click on a selected
    // title edits it when no second click follows): it plays, no editor
    // opens on it, and none waits to open.
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 1", "dblclick list 1", "idle 10000 playing",
                            "dump player", "dump clickedit", "dump list"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QString player = Line(r.out, "player|");
    EXPECT_TRUE(player.startsWith(QStringLiteral("player|playing|"))) << r.out.toStdString();
    EXPECT_TRUE(player.contains(QStringLiteral("/2.mp3|"))) << player.toStdString();
    EXPECT_EQ(Line(r.out, "clickedit|"), QStringLiteral("clickedit|0")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("editing"))) << r.out.toStdString();
}

TEST_F(MainWindowSession, ADoubleClickOnAPlaylistEntryPlaysThatEntry)
{
    const QString dir = Album(QStringLiteral("p"), QStringLiteral("Carl Dorn"), QStringLiteral("Liste"), 5);
    QStringList add{QStringLiteral("playlist"), QStringLiteral("add")};
    for (int t = 1; t <= 5; ++t)
        add << dir + QStringLiteral("/%1.mp3").arg(t);
    const auto r = Gui({}, {"playlist show", add.join(QLatin1Char(' ')),
                            // Stopped: entry 4 plays.
                            "dblclick playlist 3", "idle 10000 playing", "dump player",
                            // While it plays, entry 1 plays instead (no pause of the title that plays).
                            "dblclick playlist 0", "idle 10000 playing", "dump player",
                            // After Stop, entry 4 again.
                            "action acStopPlaying", "dblclick playlist 3", "idle 10000 playing", "dump player"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList players = Lines(r.out, "player|");
    ASSERT_EQ(players.size(), 3) << r.out.toStdString();
    const char* expected[] = {"/4.mp3|", "/1.mp3|", "/4.mp3|"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(players[i].startsWith(QStringLiteral("player|playing|"))) << players[i].toStdString();
        EXPECT_TRUE(players[i].contains(QLatin1String(expected[i]))) << i << ": " << players[i].toStdString();
    }
}

// With crossfading on, as it is by default, a title of six seconds (too
// short to cross into the next one) double-clicked in the track list or in
// the playlist plays itself from its beginning to its end, and then the next
// title plays.
TEST_F(MainWindowSession, UnderCrossfadeADoubleClickedSixSecondTitlePlaysItselfAndThenTheNext)
{
    // The album's titles are made from this tone.
    const QString wav = music + QStringLiteral("/.tone.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "6", "sine", "440"}).exitCode, 0);
    const QString dir = ImportedAlbum(QStringLiteral("six"), QStringLiteral("Anna Berg"), QStringLiteral("Kurze Lieder"), 3);
    const QString path = AlbumPath(QStringLiteral("Kurze Lieder"));
    const QStringList watch{"dump player", "wait 2000", "player refresh", "dump player", "wait 3500",
                            "player refresh", "dump player", "wait 1000", "player refresh", "dump player"};
    const struct {
        const char* where;
        QStringList steps;
    } ways[] = {
        {"track list", {"player stepped", "select tree " + path, "focus list", "select list 0", "dblclick list 0"}},
        {"playlist",
         {"player stepped", "playlist show", QStringLiteral("playlist add %1/1.mp3 %1/2.mp3 %1/3.mp3").arg(dir), "dblclick playlist 0"}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.where);
        const auto r = Gui({}, way.steps + watch);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        const QStringList players = Lines(r.out, "player|");
        ASSERT_EQ(players.size(), 4) << r.out.toStdString();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Field(players[i], 1), QStringLiteral("playing")) << players[i].toStdString();
        EXPECT_TRUE(Field(players[0], 2).endsWith(QStringLiteral("/1.mp3"))) << players[0].toStdString();
        EXPECT_EQ(Field(players[0], 3), QStringLiteral("0")) << "from its beginning";
        EXPECT_TRUE(Field(players[1], 2).endsWith(QStringLiteral("/1.mp3"))) << "after 2 s: " << players[1].toStdString();
        EXPECT_TRUE(Field(players[2], 2).endsWith(QStringLiteral("/1.mp3"))) << "after 5.5 s: " << players[2].toStdString();
        EXPECT_GT(Field(players[1], 3).toLongLong(), 0);
        EXPECT_GT(Field(players[2], 3).toLongLong(), Field(players[1], 3).toLongLong() * 2) << "its position moves on";
        EXPECT_TRUE(Field(players[3], 2).endsWith(QStringLiteral("/2.mp3"))) << "after its end: " << players[3].toStdString();
    }
}
