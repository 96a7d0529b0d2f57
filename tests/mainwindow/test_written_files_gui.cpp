// Windows that write files at once, inside the explorer's open edit, through
// "mmkcli gui": the picture editors (the selected title's from the File menu,
// the focused album's from the tree, the focused title's album from the
// picture pop-up), the rename of a side file, the viewer that gives an
// album's only cover its plain name, the renumbering of side files, the
// normalisations, the duplicate explorer's replacement of files and the
// file-system view's folder rename. After each, Undo and "Undo all" leave
// the library saying what the files hold.
// And the picture editor's window on a real X server with a window manager:
// its buttons and every command of its tool bar in sight at its first size,
// for one file and for many.
#include "MainWindowSessionFixture.h"
#include "common/RealDisplay.h"

#include <QColor>
#include <QDir>
#include <QImage>

namespace {

using namespace mainwindowtest;

// "APIC-frames|size" of an MP3 file as mutagen, an independent reader, sees it.
QString WrittenFilePictures(const QString& file)
{
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                {"-c",
                                 "import sys, os\nfrom mutagen.id3 import ID3\n"
                                 "print('%d|%d' % (len(ID3(sys.argv[1]).getall('APIC')), os.path.getsize(sys.argv[1])))",
                                 file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

class WrittenFiles : public MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        if (!mmktest::HaveProgram(QStringLiteral("ffmpeg")))
            GTEST_SKIP() << "ffmpeg missing";
        ASSERT_EQ(mmktest::Mmkcli({"settings", "set", "ImportFileMode", "0"}).exitCode, 0);
    }
    // An album of two titles whose first carries an embedded front cover.
    QString AlbumWithCover(const QString& folder, const QString& album)
    {
        const QString dir = Album(folder, QStringLiteral("Anna Berg"), album, 2);
        const QString cover = dir + QStringLiteral("/.front.jpg");
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        EXPECT_TRUE(image.save(cover));
        const QString plain = dir + QStringLiteral("/1.mp3"), tagged = dir + QStringLiteral("/1.tagged.mp3");
        const auto r = mmktest::Run(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-i", plain, "-i", cover, "-map", "0:a", "-map", "1", "-c",
                                                               "copy", "-id3v2_version", "3", tagged});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile::remove(plain);
        QFile::rename(tagged, plain);
        QFile::remove(cover);
        return dir;
    }
    static void SideFile(const QString& file, int shade)
    {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(QColor(shade, 120, 60));
        ASSERT_TRUE(image.save(file));
    }
    // Imports the folders and commits them: the titles and side files are
    // the library's own, no previews.
    void ImportAndCommit(const QStringList& dirs)
    {
        for (const QString& d : dirs)
            ASSERT_EQ(mmktest::Mmkcli({"import", d}, 300000).exitCode, 0);
        ASSERT_EQ(mmktest::Mmkcli({"commit"}, 300000).exitCode, 0);
    }
    QString FirstTitleFile(const QString& album)
    {
        return Sql(QStringLiteral("select t.filename from title t join album a on a.albumid = t.albumid where a.albumname = '%1' "
                                  "and t.tracknumber = 1 and t.main = 1 and t.deleted = 0")
                       .arg(album))
            .value(0);
    }
    // The album's side files as the library names them, each with whether
    // it is on the disk.
    QStringList SideFileRows(const QString& album)
    {
        QStringList rows;
        for (const QString& f : Sql(QStringLiteral("select m.filename from metadata m join album a on a.albumid = m.albumid "
                                                   "where a.albumname = '%1' and m.deleted = 0 order by m.filename")
                                        .arg(album)))
            rows << QFileInfo(f).fileName() + (QFileInfo::exists(f) ? QStringLiteral(" on disk") : QStringLiteral(" missing"));
        return rows;
    }
    // The album's pictures on the disk.
    QStringList SideFilesOnDisk(const QString& album)
    {
        const QString any = Sql(QStringLiteral("select m.filename from metadata m join album a on a.albumid = m.albumid "
                                               "where a.albumname = '%1' and m.deleted = 0")
                                    .arg(album))
                                .value(0);
        QStringList files;
        for (const QString& f : QDir(QFileInfo(any).path()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
            files << f + QStringLiteral(" on disk");
        return files;
    }
};

// A rating opens the explorer's edit before each editor, as any edit of the
// user's would (its notice rebuilds the tree and the list a moment later:
// the steps wait for that before they select). After the save the file
// holds no picture; neither Undo nor "Undo all" gives the library back the
// picture or the old size.
TEST_F(WrittenFiles, ThePictureEditorsLeaveLibraryAndFileTogetherThroughUndo)
{
    const struct Case {
        const char* album;
        QStringList open;
    } cases[] = {
        {"Erstes", {"focus list", "select list 0", "enable", "click EingebetteteBilderbearbeiten1"}},
        {"Zweites", {"focus tree", "enable", "action acEditEmbeddedAlbumCovers"}},
        {"Drittes", {"focus list", "select list 0", "enable", "popup meta", "popup pick PopupMenu1 Eingebettete Bilder aller*"}},
    };
    ImportAndCommit({AlbumWithCover(QStringLiteral("a"), QStringLiteral("Erstes")), AlbumWithCover(QStringLiteral("b"), QStringLiteral("Zweites")),
                     AlbumWithCover(QStringLiteral("c"), QStringLiteral("Drittes"))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.album);
        const QString album = QLatin1String(c.album);
        const QString file = FirstTitleFile(album);
        ASSERT_FALSE(file.isEmpty());
        ASSERT_TRUE(WrittenFilePictures(file).startsWith(QStringLiteral("1|")));
        const QString row = QStringLiteral("query select piccount, filesize from title where filename = '%1' and main = 1 and deleted = 0").arg(file);
        const auto r = Gui({"--answer", "Yes", "--answer", "Yes"},
                           QStringList{"select tree " + AlbumPath(album), "focus list", "select list 1", "enable", "action acRate40",
                                       "settle", "select tree " + AlbumPath(album)}
                               + c.open
                               + QStringList{"await TFileImageEditForm", "select Rows 0", "action acDelete", "press btnOK", "key Ctrl+Z", row,
                                             "enable", "action acRollback", row});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        const QString inFile = WrittenFilePictures(file);
        EXPECT_TRUE(inFile.startsWith(QStringLiteral("0|"))) << inFile.toStdString();
        EXPECT_EQ(Lines(r.out, "query|"), (QStringList{QStringLiteral("query|") + inFile, QStringLiteral("query|") + inFile}))
            << "after Undo, after Undo all; the file: " << inFile.toStdString();
    }
}

// The side files' rows follow what was done to the files on the disk, and
// neither Undo nor "Undo all" gives them back names the files no longer have.
TEST_F(WrittenFiles, RenamedSideFilesKeepTheirRowsThroughUndo)
{
    const QString a = Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2);
    SideFile(a + QStringLiteral("/cover.jpg"), 200);
    const QString b = Album(QStringLiteral("b"), QStringLiteral("Anna Berg"), QStringLiteral("Zweites"), 2);
    SideFile(b + QStringLiteral("/cover1.jpg"), 90);
    const QString c = Album(QStringLiteral("c"), QStringLiteral("Anna Berg"), QStringLiteral("Drittes"), 2);
    SideFile(c + QStringLiteral("/x.jpg"), 30);
    SideFile(c + QStringLiteral("/y.jpg"), 60);
    ImportAndCommit({a, b, c});
    const QStringList rate{"focus list", "select list 1", "enable", "action acRate40", "settle", "select list 0", "pictures-wait"};

    // The pop-up's rename of the shown side file.
    auto r = Gui({"--input", "vorne.jpg"}, QStringList{"select tree " + AlbumPath(QStringLiteral("Erstes"))} + rate
                                               + QStringList{"action acRenameMeta", "pictures-wait", "key Ctrl+Z"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(SideFileRows(QStringLiteral("Erstes")), QStringList{"vorne.jpg on disk"});

    // The viewer: the album's only cover loses its number; then "Undo all".
    r = Gui({"--answer", "Yes", "--answer", "Yes"},
            QStringList{"select tree " + AlbumPath(QStringLiteral("Zweites")), "focus list", "select list 0", "pictures-wait", "popup meta",
                        "popup pick PopupMenu1 Metadaten des aktuellen Titels verwalten...", "await TImageViewerForm 30000", "close",
                        "pictures-wait", "enable", "action acRollback"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(SideFileRows(QStringLiteral("Zweites")), QStringList{"cover.jpg on disk"});

    // The renumbering of the album's side files.
    r = Gui({"--answer", "OK"}, QStringList{"select tree " + AlbumPath(QStringLiteral("Drittes"))} + rate
                                    + QStringList{"select tree " + AlbumPath(QStringLiteral("Drittes")), "focus tree", "enable", "action acRenumMeta",
                                                  "await TMetaRenameForm", "set sExtensions=JPG", "set cOnlyMatching=0", "press btnOK",
                                                  "focus tree", "key Ctrl+Z"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList onDisk = SideFilesOnDisk(QStringLiteral("Drittes"));
    EXPECT_FALSE(onDisk.contains(QStringLiteral("x.jpg on disk"))) << onDisk.join(", ").toStdString();
    EXPECT_EQ(SideFileRows(QStringLiteral("Drittes")), onDisk);
}

// "size|ReplayGain track gain|MP3Gain undo data" of an MP3 file as mutagen
// sees it: the gain rounded to hundredths or "none", 1 when the gain tool
// left its undo data in the file's APE tag.
QString WrittenFileGains(const QString& file)
{
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                {"-c",
                                 "import sys, os\nfrom mutagen.id3 import ID3\nfrom mutagen.apev2 import APEv2\n"
                                 "gain = 'none'\n"
                                 "for f in ID3(sys.argv[1]).getall('TXXX'):\n"
                                 "    if f.desc.upper() == 'REPLAYGAIN_TRACK_GAIN': gain = '%.2f' % float(f.text[0].split()[0])\n"
                                 "try: undo = 1 if 'MP3GAIN_UNDO' in APEv2(sys.argv[1]) else 0\n"
                                 "except Exception: undo = 0\n"
                                 "print('%d|%s|%d' % (os.path.getsize(sys.argv[1]), gain, undo))",
                                 file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

// The same as the library holds it for the file's current row, as a step.
QString LibraryGainsStep(const QString& file)
{
    return QStringLiteral("query select filesize, case when hasReplayGain = 1 then printf('%.2f', trackgain) else 'none' end, "
                          "case when hasMP3Gain = 1 then 1 else 0 end from title where filename = '%1' and main = 1 and deleted = 0")
        .arg(file);
}

// The other windows that change files at once: normalisation by ReplayGain
// and by the gain tool from the main window, the duplicate explorer's
// replacement of a group's files by one version, and the rename of a folder
// in the file-system view. A rating opens the explorer's edit first; after
// the window changed the file, neither Undo nor "Undo all" gives the library
// back what the file no longer holds, nor a name it no longer has.
TEST_F(WrittenFiles, NormalisingReplacingDuplicatesAndRenamingFoldersLeaveLibraryAndFileTogetherThroughUndo)
{
    if (!mmktest::HaveProgram(QStringLiteral("mp3gain")))
        GTEST_SKIP() << "mp3gain missing";
    // The replaced title is of another length, so its file's size changes.
    const QString longer = music + QStringLiteral("/d");
    {
        const QString wav = music + QStringLiteral("/.long.wav");
        ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "3", "sine", "660"}).exitCode, 0);
        importtest::ToneMp3(wav, longer + QStringLiteral("/1.mp3"), QStringLiteral("Anna Berg"), QStringLiteral("Viertes"),
                            QStringLiteral("Song 1"), 1);
        QFile::remove(wav);
    }
    ImportAndCommit({Album(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes"), 2),
                     Album(QStringLiteral("b"), QStringLiteral("Anna Berg"), QStringLiteral("Zweites"), 2),
                     Album(QStringLiteral("c"), QStringLiteral("Anna Berg"), QStringLiteral("Drittes"), 2), longer,
                     Album(QStringLiteral("e"), QStringLiteral("Anna Berg"), QStringLiteral("Letztes"), 2)});
    // The first titles of the third and fourth albums are one fingerprint's
    // group (the explorer offers the replacement only where the files differ).
    Sql(QStringLiteral("update title set puid = 'same' where tracknumber = 1 and albumid in "
                       "(select albumid from album where albumname in ('Drittes', 'Viertes'))"));
    const QString source = Sql(QStringLiteral("select t.trackid from title t join album a on a.albumid = t.albumid where a.albumname = "
                                              "'Viertes' and t.main = 1 and t.deleted = 0"))
                               .value(0);
    const struct Case {
        const char* album;
        QStringList write;
        // Every question of the run in turn, "Undo all"'s two included.
        QStringList answers;
        // The new name of the file's folder ("{folder}" in the steps: its path).
        const char* renamedFolder = nullptr;
    } cases[] = {
        // The rated title is a preview: the run asks before it changes the original files.
        {"Erstes",
         {"focus tree", "enable", "action acNormalizeReplayGain", "await TWizardNormalizeForm", "press btDone"},
         {"Yes", "Yes", "OK", "Yes", "Yes"}},
        // The warning before the first run was answered by the first case.
        {"Zweites",
         {"focus tree", "enable", "action acNormalizeMP3Gain", "await TWizardNormalizeForm", "press btDone"},
         {"Yes", "OK", "Yes", "Yes"}},
        {"Drittes",
         {"action acCheckDupsByPUID", "await TDuplicatesForm", "wait 150", "dups-focus " + source, "action acReplaceDuplicates", "close"},
         {"Yes", "Yes", "Yes"}},
        // The view's hint first: its renames are not undone.
        {"Letztes", {"click acFileSystemView", "fsfolder {folder}", "panels editing", "fsrename Umbenannt"}, {"OK", "Yes", "Yes"}, "Umbenannt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.album);
        const QString album = QLatin1String(c.album);
        const QString file = FirstTitleFile(album);
        ASSERT_FALSE(file.isEmpty());
        const QString folder = QFileInfo(file).path();
        const QString written = c.renamedFolder
                                    ? QFileInfo(folder).path() + QLatin1Char('/') + QLatin1String(c.renamedFolder) + QLatin1Char('/')
                                          + QFileInfo(file).fileName()
                                    : file;
        const QString before = file + QLatin1Char('|') + WrittenFileGains(file);
        QStringList options;
        for (const QString& a : c.answers)
            options << QStringLiteral("--answer") << a;
        QStringList steps{"select tree " + AlbumPath(album), "focus list", "select list 1", "enable", "action acRate40", "settle", "select tree " + AlbumPath(album)};
        for (const QString& step : c.write)
            steps << QString(step).replace(QLatin1String("{folder}"), folder);
        const QString row = LibraryGainsStep(written);
        const auto r = Gui(options, steps + QStringList{"focus list", "key Ctrl+Z", row, "enable", "action acRollback", row});
        // An undo that took back every edit leaves "Undo all" nothing to do: the step fails then.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        ASSERT_TRUE(QFileInfo::exists(written));
        const QString inFile = WrittenFileGains(written);
        EXPECT_NE(written + QLatin1Char('|') + inFile, before) << "the window changed nothing";
        EXPECT_EQ(Lines(r.out, "query|"), (QStringList{QStringLiteral("query|") + inFile, QStringLiteral("query|") + inFile}))
            << "after Undo, after Undo all; the file: " << inFile.toStdString() << "\n"
            << r.out.toStdString();
    }
}

// The dumps of the picture editor's layout in the output, one list of lines
// ("window|…" first, then its "control|…" lines) per dump.
QList<QStringList> PictureLayoutDumps(const QString& out)
{
    QList<QStringList> dumps;
    for (const QString& l : out.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("window|")))
            dumps << QStringList{l};
        else if (l.startsWith(QLatin1String("control|")) && !dumps.isEmpty())
            dumps.last() << l;
    }
    return dumps;
}

TEST_F(WrittenFiles, OnARealXServerThePictureEditorShowsItsButtonsAndCommandsWhole)
{
    ImportAndCommit({AlbumWithCover(QStringLiteral("a"), QStringLiteral("Erstes"))});
    mmktest::RealDisplay x;
    ASSERT_TRUE(x.Ok()) << x.Error().toStdString();
    const QString shown = QStringLiteral("await-dump picturelayout window|exposed 60000");
    mmktest::RunningProgram app(mmktest::MmkcliPath(),
                                {"gui", "expandall", "select tree " + AlbumPath(QStringLiteral("Erstes")), "focus list", "select list 0", "enable",
                                 "click EingebetteteBilderbearbeiten1", "await TFileImageEditForm", shown, "dump overlaps", "dump clipped",
                                 "close", "focus tree", "enable",
                                 "action acEditEmbeddedAlbumCovers", "await TFileImageEditForm", shown, "dump overlaps", "dump clipped", "close"},
                                x.Environment());
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(app.WaitForEnd()) << app.Out().toStdString();
    const QString out = app.Out();
    ASSERT_EQ(app.ExitCode(), 0) << out.toStdString() << app.Err().toStdString();
    const QList<QStringList> dumps = PictureLayoutDumps(out);
    ASSERT_EQ(dumps.size(), 2) << out.toStdString();
    const char* const when[] = {"one file", "two files"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(when[i]);
        // OK, Cancel and the tool bar's 16 commands.
        EXPECT_EQ(dumps[i].size(), 1 + 2 + 16) << dumps[i].join('\n').toStdString();
        for (const QString& control : dumps[i].mid(1))
            EXPECT_TRUE(control.endsWith(QLatin1String("|whole"))) << control.toStdString() << "\n" << dumps[i].first().toStdString();
    }
    EXPECT_TRUE(Lines(out, "overlap|").isEmpty()) << out.toStdString();
    EXPECT_TRUE(Lines(out, "clipped|").isEmpty()) << out.toStdString();
}

} // namespace
