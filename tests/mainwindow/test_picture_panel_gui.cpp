// The picture panel of the details page through "mmkcli gui": the album's
// side files in their order with "folder" first, the title's embedded
// pictures after them, wrapping navigation, and the red button that marks a
// side file deleted, which undo takes back.
#include "MainWindowSessionFixture.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace {

using namespace mainwindowtest;

class PicturePanel : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        if (!mmktest::HaveProgram(QStringLiteral("ffmpeg")))
            GTEST_SKIP() << "ffmpeg missing";
        const QString dir = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
        // Two album pictures and a scan-list file beside the music.
        // Different pictures: the import registers a file of equal content once.
        int shade = 40;
        for (const char* name : {"cover.jpg", "folder.jpg"}) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.fill(QColor(200, shade += 80, 40));
            ASSERT_TRUE(image.save(dir + QLatin1Char('/') + QLatin1String(name)));
        }
        QFile scn(dir + QStringLiteral("/album.scn"));
        ASSERT_TRUE(scn.open(QIODevice::WriteOnly));
        scn.write("x");
        scn.close();
        // The first title carries an embedded front cover.
        const QString plain = dir + QStringLiteral("/1.mp3"), tagged = dir + QStringLiteral("/1.tagged.mp3");
        const auto r = mmktest::Run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", plain, "-i", dir + QStringLiteral("/cover.jpg"), "-map", "0:a",
                                                               "-map", "1", "-c", "copy", "-id3v2_version", "3", "-metadata:s:v", "comment=Cover (front)",
                                                               tagged});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile::remove(plain);
        QFile::rename(tagged, plain);
        // The import registers the files beside the music too.
        ASSERT_EQ(mmktest::Mmkcli({"settings", "set", "ImportFileMode", "0"}).exitCode, 0);
        ASSERT_EQ(mmktest::Mmkcli({"import", dir}, 300000).exitCode, 0);
        path = AlbumPath(QStringLiteral("Erstes"));
    }
    QStringList Entries(const QString& out) { return Lines(out, "picture|"); }
    QString path;
};

} // namespace

TEST_F(PicturePanel, ShowsTheFolderPictureFirstThenTheEmbeddedOnesAndWraps)
{
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0", "pictures-wait", "dump picturepanel", "press btNextMetadata",
                            "press btNextMetadata", "dump picturepanel", "press btPrevMetadata", "press btPrevMetadata", "press btPrevMetadata",
                            "dump picturepanel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList entries = Entries(r.out);
    ASSERT_GE(entries.size(), 3) << r.out.toStdString();
    // Side files in name order, the scan list left out, the embedded picture after them.
    EXPECT_EQ(entries[0], QStringLiteral("picture|0|cover.jpg"));
    EXPECT_EQ(entries[1], QStringLiteral("picture|1|folder.jpg"));
    EXPECT_TRUE(entries[2].startsWith(QStringLiteral("picture|2|"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("album.scn")));
    const QStringList shown = Lines(r.out, "shown|");
    ASSERT_EQ(shown.size(), 3) << r.out.toStdString();
    // "folder" wins over "cover"; next twice from it wraps to the first entry; back three times from there wraps too.
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("shown|1|folder.jpg|2/3"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("shown|0|cover.jpg|1/3"))) << shown[1].toStdString();
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("shown|0|"))) << shown[2].toStdString();
}

TEST_F(PicturePanel, TheRedButtonMarksTheSideFileDeletedUntilItIsUndone)
{
    const QString alive = QStringLiteral("query select count(*) from metadata where deleted = 0 and coalesce(nullif(filename, ''), sourcefilename) like '%folder.jpg'");
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 1", "pictures-wait", "press btDeleteMetadata", "pictures-wait",
                            "dump picturepanel", alive, "action acUndo", alive});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Entries(r.out), QStringList{QStringLiteral("picture|0|cover.jpg")}) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|0", "query|1"})) << r.out.toStdString();
}

TEST_F(PicturePanel, TheEmbeddedPicturesTypeChangesInTheFileThroughACheckedCopy)
{
    const QString file = Sql("select coalesce(nullif(filename, ''), sourcefilename) from title where trackname = 'Song 1'").value(0);
    ASSERT_FALSE(file.isEmpty());
    const auto r = Gui({"--answer", "Yes"}, {"select tree " + path, "focus list", "select list 0", "pictures-wait", "press btNextMetadata",
                                             "dump picturepanel", "popup meta", "popup pick mnChangeCover Cover Rückseite", "pictures-wait",
                                             "dump picturepanel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList shown = Lines(r.out, "shown|");
    ASSERT_EQ(shown.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("|3/3|Cover Vorderseite"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("|3/3|Cover Rückseite"))) << shown[1].toStdString();
    // The title is a preview: the change of its file was asked about first.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Vorschaumodus"))) << r.out.toStdString();
    // The file itself says so, and its audio still decodes.
    const auto probe = mmktest::Run(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream_tags=comment", "-of", "csv=p=0", file});
    EXPECT_TRUE(probe.out.contains(QStringLiteral("Cover (back)"))) << probe.out.toStdString() << probe.err.toStdString();
    const auto decode = mmktest::Run(QStringLiteral("ffmpeg"), {"-v", "error", "-i", file, "-f", "null", "-"});
    EXPECT_EQ(decode.exitCode, 0) << decode.err.toStdString();
    EXPECT_TRUE(decode.err.trimmed().isEmpty()) << decode.err.toStdString();
}

TEST_F(PicturePanel, TheEmbeddedPicturesWorkFolderGoesWithTheWindow)
{
    // A temporary folder of this run's own, so that nothing else's work
    // folders are counted.
    const QString temp = mmktest::FreshDir(QStringLiteral("picturetemp"));
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", temp.toUtf8());
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0", "pictures-wait", "dump picturepanel",
                            "select list 1", "pictures-wait", "select list 0", "pictures-wait", "dump picturepanel"});
    if (hadTemp)
        qputenv("TMPDIR", oldTemp);
    else
        qunsetenv("TMPDIR");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // The embedded picture was read into a work folder, twice ...
    ASSERT_EQ(Entries(r.out).size(), 6) << r.out.toStdString();
    // ... and neither is left once the window has closed.
    EXPECT_EQ(QDir(temp).entryList({QStringLiteral("$Mk.*")}, QDir::Dirs | QDir::Hidden), QStringList());
}

TEST_F(PicturePanel, TheAlbumPictureIsSeenInTheFirstLayoutAndBesideThePlayingTitle)
{
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 1", "pictures-wait", "dump picturebox", "enable", "action acPlayFile",
                            "dump picturebox", "action acStopPlaying"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList boxes = Lines(r.out, "box|");
    ASSERT_EQ(boxes.size(), 2) << r.out.toStdString();
    // The details page's picture box (120 pixels high) is seen whole, not as
    // a line above the fields.
    EXPECT_GE(boxes[0].section(QLatin1Char('|'), 1, 1).toInt(), 120) << r.out.toStdString();
    // Nothing plays: no picture in the playing-title panel; then the album's.
    EXPECT_EQ(boxes[0].section(QLatin1Char('|'), 2, 3), QStringLiteral("0|")) << r.out.toStdString();
    EXPECT_GE(boxes[1].section(QLatin1Char('|'), 2, 2).toInt(), 100) << r.out.toStdString();
    EXPECT_EQ(boxes[1].section(QLatin1Char('|'), 3, 3), QStringLiteral("folder.jpg")) << r.out.toStdString();
}
