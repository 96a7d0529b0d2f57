// What the picture panel's commands do with the files behind its entries,
// through "mmkcli gui": the picture editor for many titles asks first and
// reads the files with progress and a Cancel; a playlist kept beside the
// music opens in the playlist panel on a double-click; after the viewer of
// side files its changes are kept, and an album's only cover loses the
// number the viewer gave it; a renamed or moved side file keeps its row.
#include "MainWindowSessionFixture.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace {

using namespace mainwindowtest;

class PictureOps : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        // Whatever the panel hands to the desktop is written down, never opened.
        oldPath = qgetenv("PATH");
        qputenv("PATH", FakeOpener(QStringLiteral("pictureopsbin"), opened).toUtf8() + ':' + oldPath);
        ASSERT_EQ(mmktest::Mmkcli({"settings", "set", "ImportFileMode", "0"}).exitCode, 0);
    }
    void TearDown() override
    {
        if (!oldPath.isNull())
            qputenv("PATH", oldPath);
        MainWindowSession::TearDown();
    }
    static void Picture(const QString& file, int shade)
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(QColor(shade, 120, 60));
        ASSERT_TRUE(image.save(file));
    }
    QString Opened() const
    {
        QFile f(opened);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString opened;
    QByteArray oldPath;
};

// The steps that show the list's first title of an album in the panel.
QStringList ShowFirstTitle(const QString& path)
{
    return {"select tree " + path, "focus list", "select list 0", "pictures-wait"};
}

} // namespace

// A playlist file among the album's side files opens in the playlist panel,
// as a playlist the user opened; nothing goes to the desktop's program.
TEST_F(PictureOps, ADoubleClickedPlaylistSideFileOpensInThePlaylistPanel)
{
    const QString dir = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    ASSERT_EQ(mmktest::Mmkcli({"import", dir}, 300000).exitCode, 0);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    // The playlist lies elsewhere: the panel's "add" makes it a side file of the album.
    const QString list = mmktest::FreshDir(QStringLiteral("pictureopslists")) + QStringLiteral("/Lieblinge.m3u");
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#EXTM3U\n%1/1.mp3\n%1/2.mp3\n").arg(QFileInfo(dir).absoluteFilePath()).toUtf8());
    }
    const auto r = Gui({"--file", list}, ShowFirstTitle(path) + QStringList{"action acAddPicture", "pictures-wait", "dump picturepanel",
                                                                            "picture-dblclick", "dump playlistpanel", "dump playlist"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(Line(r.out, "shown|").startsWith(QStringLiteral("shown|0|Lieblinge.m3u|1/1"))) << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "playlistpanel|").section(QLatin1Char('|'), 1, 2), QStringLiteral("1|") + list) << r.out.toStdString();
    const QStringList entries = Lines(r.out, "entry|");
    ASSERT_EQ(entries.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("entry|0|%1/1.mp3|").arg(QFileInfo(dir).absoluteFilePath()))) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].startsWith(QStringLiteral("entry|1|%1/2.mp3|").arg(QFileInfo(dir).absoluteFilePath()))) << entries[1].toStdString();
    EXPECT_TRUE(Opened().isEmpty()) << Opened().toStdString();
}

// After the viewer the explorer's edit is closed (its changes are kept, the
// undo has nothing left to take back), and the album's only side file, a
// numbered cover, gets its plain name on the disk and in the library; with
// a file of that name in the folder it keeps its number.
TEST_F(PictureOps, AfterTheViewerTheChangesAreKeptAndASingleCoverLosesItsNumber)
{
    const QString dir = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 1);
    Picture(dir + QStringLiteral("/cover1.jpg"), 200);
    const QString dir2 = Album(QStringLiteral("b"), QStringLiteral("Anna Berg"), QStringLiteral("Zweites"), 1);
    Picture(dir2 + QStringLiteral("/front2.jpg"), 90);
    for (const QString& d : {dir, dir2})
        ASSERT_EQ(mmktest::Mmkcli({"import", d}, 300000).exitCode, 0);
    // A file of the plain name, unknown to the library, lies beside the second cover.
    Picture(dir2 + QStringLiteral("/front.jpg"), 30);
    const QString files = QStringLiteral("query select coalesce(nullif(filename, ''), sourcefilename) from metadata where deleted = 0 order by row_id");
    for (const char* album : {"Erstes", "Zweites"}) {
        SCOPED_TRACE(album);
        const auto r = Gui({}, ShowFirstTitle(AlbumPath(QLatin1String(album)))
                                   + QStringList{"popup meta", "popup pick PopupMenu1 Metadaten des aktuellen Titels verwalten...",
                                                 "await TImageViewerForm 30000", "close", "pictures-wait", "dump picturepanel", "dump actions", files});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("|acUndo|"))) << r.out.toStdString();
        for (const QString& l : Lines(r.out, "action|"))
            if (l.section(QLatin1Char('|'), 2, 2) == QLatin1String("acUndo"))
                EXPECT_EQ(l.section(QLatin1Char('|'), 5, 5), QStringLiteral("0")) << l.toStdString();
        if (QLatin1String(album) == QLatin1String("Erstes"))
            EXPECT_EQ(Lines(r.out, "picture|"), QStringList{QStringLiteral("picture|0|cover.jpg")}) << r.out.toStdString();
        else
            EXPECT_EQ(Lines(r.out, "picture|"), QStringList{QStringLiteral("picture|0|front2.jpg")}) << r.out.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/cover.jpg")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/cover1.jpg")));
    EXPECT_TRUE(QFileInfo::exists(dir2 + QStringLiteral("/front2.jpg")));
    const QStringList rows = Sql(QStringLiteral("select coalesce(nullif(filename, ''), sourcefilename) from metadata where deleted = 0 order by row_id"));
    EXPECT_EQ(rows, (QStringList{QFileInfo(dir + QStringLiteral("/cover.jpg")).absoluteFilePath(),
                                 QFileInfo(dir2 + QStringLiteral("/front2.jpg")).absoluteFilePath()}))
        << rows.join('\n').toStdString();
}

// More than 100 selected titles: the editor asks before it reads anything,
// and No leaves everything as it was.
TEST_F(PictureOps, ThePictureEditorAsksBeforeReadingMoreThan100Files)
{
    QStringList values;
    for (int i = 1; i <= 101; ++i)
        values << QStringLiteral("(%1, 1, 1, 'Lied %1', '/nicht/da/%1.mp3', %1, 1, 0, 0)").arg(i);
    for (const QString& sql :
         {QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'Viele', 'VIELE', 1, 0, 0)"),
          QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview, sampler) values "
                         "(1, 1, 1, 'Hundertundeins', 1, 0, 0, 0)"),
          QStringLiteral("insert into title (trackid, artistid, albumid, trackname, filename, tracknumber, main, deleted, preview) values ")
              + values.join(QLatin1Char(',')),
          QStringLiteral("update album set trackcount = 101")})
        Sql(sql);
    const QString path = AlbumPath(QStringLiteral("Hundertundeins"));
    QStringList rows;
    for (int i = 0; i < 101; ++i)
        rows << QString::number(i);
    const QStringList steps{"select tree " + path, "focus list", "select list " + rows.join(QLatin1Char(',')), "action acMultiPicEditor",
                            "dump window"};
    auto r = Gui({"--answer", "No"}, steps);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList asked = Lines(r.out, "question|");
    ASSERT_EQ(asked.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("|Achtung: Sie haben 101 Dateien zum Editieren der Bilder markiert.Das Einlesen"))) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("Möchten Sie den Vorgang fortsetzen?|No"))) << asked[0].toStdString();
    EXPECT_TRUE(Line(r.out, "window|").startsWith(QStringLiteral("window|TMainForm|"))) << r.out.toStdString();

    // Yes: the editor opens over the files (none of which exists here).
    r = Gui({"--answer", "Yes"}, steps);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "question|").size(), 1) << r.out.toStdString();
    EXPECT_TRUE(Line(r.out, "window|").startsWith(QStringLiteral("window|TFileImageEditForm|"))) << r.out.toStdString();

    // A hundred titles open the editor at once.
    rows.removeLast();
    r = Gui({}, {"select tree " + path, "focus list", "select list " + rows.join(QLatin1Char(',')), "action acMultiPicEditor", "dump window"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out, "question|").isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(Line(r.out, "window|").startsWith(QStringLiteral("window|TFileImageEditForm|"))) << r.out.toStdString();
}

// While the files are read, the window shows its progress with a Cancel;
// cancelling (and confirming) stops the reading and no editor opens, while
// declining the question lets it go on to the editor.
TEST_F(PictureOps, ThePictureEditorReadsTheFilesWithACancel)
{
    const QString dir = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 3);
    ASSERT_EQ(mmktest::Mmkcli({"import", dir}, 300000).exitCode, 0);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    const QStringList steps{"select tree " + path, "focus list", "select list 0,1,2", "cancel-on-progress", "action acMultiPicEditor",
                            "dump window"};
    const struct {
        const char* answer;
        const char* window;
    } cases[] = {{"Yes", "window|TMainForm|"}, {"No", "window|TFileImageEditForm|"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const auto r = Gui({"--answer", QLatin1String(c.answer)}, steps);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        EXPECT_EQ(Line(r.out, "progress|"), QStringLiteral("progress|0|3|1")) << r.out.toStdString();
        const QStringList asked = Lines(r.out, "question|");
        ASSERT_EQ(asked.size(), 1) << r.out.toStdString();
        EXPECT_TRUE(asked[0].contains(QStringLiteral("Möchten Sie die Verarbeitung wirklich abbrechen?"))) << asked[0].toStdString();
        EXPECT_TRUE(Line(r.out, "window|").startsWith(QLatin1String(c.window))) << r.out.toStdString();
    }
}

// A side file renamed or moved from the panel is found by the library under
// its new name: the file and its row change together.
TEST_F(PictureOps, ARenamedOrMovedSideFileKeepsItsRow)
{
    const QString dir = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 1);
    Picture(dir + QStringLiteral("/cover.jpg"), 200);
    ASSERT_EQ(mmktest::Mmkcli({"import", dir}, 300000).exitCode, 0);
    const QString path = AlbumPath(QStringLiteral("Erstes"));
    const QString elsewhere = mmktest::FreshDir(QStringLiteral("pictureopsmoved"));
    const QString files = QStringLiteral("select coalesce(nullif(filename, ''), sourcefilename) from metadata where deleted = 0");
    const QString absolute = QFileInfo(dir).absoluteFilePath();

    auto r = Gui({"--input", "vorne.jpg"}, ShowFirstTitle(path) + QStringList{"action acRenameMeta", "pictures-wait", "dump picturepanel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "picture|"), QStringList{QStringLiteral("picture|0|vorne.jpg")}) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(absolute + QStringLiteral("/vorne.jpg")));
    EXPECT_EQ(Sql(files), QStringList{absolute + QStringLiteral("/vorne.jpg")});

    r = Gui({"--file", elsewhere}, ShowFirstTitle(path) + QStringList{"action acMoveMeta", "pictures-wait", "dump picturepanel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "picture|"), QStringList{QStringLiteral("picture|0|vorne.jpg")}) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(absolute + QStringLiteral("/vorne.jpg")));
    EXPECT_EQ(Sql(files), QStringList{QFileInfo(elsewhere).absoluteFilePath() + QStringLiteral("/vorne.jpg")});
}
