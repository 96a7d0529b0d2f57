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

TEST_F(MainWindowSession, TheTreeComesBackWhereItWasLeft)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    ImportedAlbum(QStringLiteral("b"), QStringLiteral("Bert Cole"), QStringLiteral("Zweites Album"), 2);
    const QString path = AlbumPath(QStringLiteral("Zweites Album"));
    // The first run leaves the second album focused, its second title too.
    auto r = Gui({}, {"select tree " + path, "focus list", "select list 1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // A new start opens nothing by itself (no "expandall"): the tree opens
    // down to the album, which is focused, and the list shows its titles.
    r = mmktest::Mmkcli({"gui", "dump tree", "dump list"}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QString focused;
    for (const QString& l : r.out.split(QLatin1Char('\n')))
        // Tree rows: level|name|count|marks (the list's rows are longer).
        if (l.section(QLatin1Char('|'), 3, 3).split(QLatin1Char(',')).contains(QStringLiteral("focused")) && l.contains(QStringLiteral("Album")))
            focused = l.section(QLatin1Char('|'), 1, 1);
    EXPECT_EQ(focused, QStringLiteral("Zweites Album")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Bert Cole"))) << r.out.toStdString();
}
