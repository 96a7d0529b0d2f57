// After a restart the main window is as large as it was (maximised too), and
// the playlist panel is open again with the file it showed.
#include "MainWindowSessionFixture.h"

using namespace mainwindowtest;

TEST_F(MainWindowSession, TheWindowComesBackMaximisedWithThePlaylistPanelAndItsFile)
{
    const QString dir = Album(QStringLiteral("p"), QStringLiteral("Carl Dorn"), QStringLiteral("Liste"), 2);
    const QString list = music + QStringLiteral("/Abend.m3u");
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((dir + QStringLiteral("/1.mp3\n") + dir + QStringLiteral("/2.mp3\n")).toUtf8());
    }
    auto r = Gui({}, {"windowstate maximized", "playlist open " + list, "dump geometry", "dump playlistpanel"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(Line(r.out, "geometry|").endsWith(QStringLiteral("|maximized"))) << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "playlistpanel|"), QStringLiteral("playlistpanel|1|") + list + QStringLiteral("|Abend.m3u"));

    r = Gui({}, {"dump geometry", "dump playlistpanel"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(Line(r.out, "geometry|").endsWith(QStringLiteral("|maximized"))) << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "playlistpanel|"), QStringLiteral("playlistpanel|1|") + list + QStringLiteral("|Abend.m3u")) << r.out.toStdString();

    // Closed and back to normal size: so it comes back.
    r = Gui({}, {"windowstate normal", "playlist hide"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = Gui({}, {"dump geometry", "dump playlistpanel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Line(r.out, "geometry|").endsWith(QStringLiteral("|normal"))) << r.out.toStdString();
    EXPECT_TRUE(Line(r.out, "playlistpanel|").startsWith(QStringLiteral("playlistpanel|0|"))) << r.out.toStdString();
}
