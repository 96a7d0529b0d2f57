// Files dropped from outside onto the main window's tree: the drop's summary
// comes up as the window's balloon hint, naming the files it did not import.
#include "MainWindowSessionFixture.h"

#include <QFile>

namespace {

class FileDropGui : public mainwindowtest::MainWindowSession {};

using mainwindowtest::Line;

} // namespace

TEST_F(FileDropGui, ADropOntoTheTreeEndsWithItsSummaryAsTheWindowsBalloon)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("First Album"), 1);
    const QString path = AlbumPath(QStringLiteral("First Album"));
    ASSERT_FALSE(path.isEmpty());
    // A new title of the album and a file no tag layer reads as music.
    const QString dropped = music + QStringLiteral("/dropped");
    const QString wav = music + QStringLiteral("/.drop.wav");
    const QString good = dropped + QStringLiteral("/new song.mp3");
    importtest::ToneMp3(wav, good, QStringLiteral("Anna Berg"), QStringLiteral("First Album"), QStringLiteral("New Song"), 2);
    QFile::remove(wav);
    const QString noise = dropped + QStringLiteral("/noise.mp3");
    {
        QFile f(noise);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }

    const auto r = Gui({}, {"enable", "dump balloon", QStringLiteral("dropfiles %1,%2 onto %3").arg(good, noise, path), "dump balloon"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\ndrop|done\n"))) << r.out.toStdString();
    const QStringList balloons = mainwindowtest::Lines(r.out, "balloon|");
    ASSERT_EQ(balloons.size(), 2) << r.out.toStdString();
    EXPECT_FALSE(balloons[0].contains(QStringLiteral("Drag&Drop"))) << balloons[0].toStdString();
    // balloon|KIND|VISIBLE|TITLE|TEXT|MS, the text's line ends as blanks.
    const QString& b = balloons[1];
    EXPECT_EQ(mainwindowtest::Field(b, 1), QStringLiteral("drop")) << b.toStdString();
    EXPECT_EQ(mainwindowtest::Field(b, 2), QStringLiteral("1")) << b.toStdString();
    EXPECT_EQ(mainwindowtest::Field(b, 3), QStringLiteral("Drag&Drop")) << b.toStdString();
    EXPECT_EQ(mainwindowtest::Field(b, 5), QStringLiteral("10000")) << b.toStdString();
    const QString text = mainwindowtest::Field(b, 4);
    for (const char* part : {"Dateien verarbeitet: 2  ", "Erfolgreich importierte Dateien: 1  ", "Nicht importiert: 1  ",
                             "Nicht importierte Dateien:  noise.mp3: "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << " in " << text.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from title where deleted = 0 and trackname = 'New Song'")).value(0), QStringLiteral("1"));
}
