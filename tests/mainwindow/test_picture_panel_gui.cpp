// The picture panel of the details page through "mmkcli gui": the album's
// side files in their order with "folder" first, the title's embedded
// pictures after them, wrapping navigation, and the red button that marks a
// side file deleted, which undo takes back; the pop-up's entries that follow
// the shown entry, each of which does something when it is enabled; and the
// files dropped on the panel, which become previews of the album.
#include "MainWindowSessionFixture.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <functional>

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

// With several titles selected the panel shows none of their pictures: no
// counter and no picture type are left from the entry shown before.
TEST_F(PicturePanel, SeveralTitlesLeaveNoCounterOrTypeOfTheEntryBefore)
{
    const auto r = Gui({}, {"select tree " + path, "focus list", "select list 0", "pictures-wait", "press btNextMetadata", "dump picturepanel",
                            "select list 0,1", "dump picturepanel", "select list 0", "pictures-wait", "dump picturepanel"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList shown = Lines(r.out, "shown|");
    ASSERT_EQ(shown.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("|3/3|Cover Vorderseite"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("|||"))) << shown[1].toStdString();
    // One title again: its entries come back with their counter.
    EXPECT_TRUE(shown[2].contains(QStringLiteral("/3"))) << shown[2].toStdString();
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

namespace {

// The pop-up's entries as "popup meta" prints them: caption (without the
// key shown beside it) and enabled state, top level only.
QList<QPair<QString, bool>> PopupEntries(const QString& out)
{
    QList<QPair<QString, bool>> entries;
    for (const QString& l : Lines(out, "PopupMenu1|")) {
        const QString line = l.mid(QStringLiteral("PopupMenu1|").size());
        if (line.startsWith(QLatin1Char(' ')) || line == QLatin1String("-"))
            continue;
        const int bar = int(line.lastIndexOf(QLatin1Char('|')));
        entries << qMakePair(line.left(bar).section(QLatin1Char('\t'), 0, 0), line.mid(bar + 1) == QLatin1String("1"));
    }
    return entries;
}

bool EntryEnabled(const QList<QPair<QString, bool>>& entries, const QString& caption)
{
    for (const auto& e : entries)
        if (e.first == caption)
            return e.second;
    ADD_FAILURE() << "no entry " << caption.toStdString();
    return false;
}

} // namespace

// The entries that act on the shown entry follow it: a side file may be
// opened in the file manager, renamed, moved and thinned out, an embedded
// picture gets another type; several titles have no shown entry at all.
TEST_F(PicturePanel, ThePopupsEntriesFollowTheShownEntry)
{
    struct Case {
        const char* name;
        QStringList show;
        // Explorer, rename, move, delete others, add picture, copy, picture type
        QList<bool> enabled;
    };
    const QList<Case> cases{
        {"side file", {"select list 1", "pictures-wait"}, {true, true, true, true, true, true, false}},
        {"embedded picture", {"select list 0", "pictures-wait", "press btNextMetadata"}, {false, false, false, false, true, true, true}},
        {"several titles", {"select list 0,1", "pictures-wait"}, {false, false, false, false, false, false, false}},
    };
    const QStringList captions{"Explorer...", "Umbenennen...", "Verschieben...", "Alle anderen Metadaten des gleichen Typs löschen",
                               "Bild Hinzufügen...", "Kopieren", "Cover-Typ dieses Bildes ändern"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Gui({}, QStringList{"select tree " + path, "focus list"} + c.show + QStringList{"dump picturepanel", "popup meta"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        const auto entries = PopupEntries(r.out);
        for (int i = 0; i < captions.size(); ++i)
            EXPECT_EQ(EntryEnabled(entries, captions[i]), c.enabled[i]) << captions[i].toStdString() << "\n" << r.out.toStdString();
    }
}

// With a side file shown, every enabled entry of the pop-up has something
// to run, and a click on it does something a user sees: a window, a dialog,
// a program started, or a change of the panel or of the pop-up itself.
TEST_F(PicturePanel, EveryEnabledEntryOfThePopupDoesSomething)
{
    // The desktop's programs: a recorder for pictures and a file manager
    // stand-in, both writing down what they were given.
    const QString desk = mmktest::FreshDir(QStringLiteral("picturedesk"));
    const QString record = desk + QStringLiteral("/recorded.txt");
    QString opened;
    const QString bin = FakeOpener(QStringLiteral("picturebin"), opened);
    {
        QFile rec(bin + QStringLiteral("/mmkrecorder"));
        ASSERT_TRUE(rec.open(QIODevice::WriteOnly));
        rec.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(record).toUtf8());
        rec.close();
        rec.setPermissions(rec.permissions() | QFileDevice::ExeOwner);
        QDir().mkpath(home + QStringLiteral("/data/applications"));
        QFile entry(home + QStringLiteral("/data/applications/mmkrecorder.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Recorder\nMimeType=image/jpeg;\nExec=\"%1/mmkrecorder\" %F\n")
                        .arg(bin)
                        .toUtf8());
    }
    QDir().mkpath(desk + QStringLiteral("/sys"));
    QFile::link(QStringLiteral("/usr/share/mime"), desk + QStringLiteral("/sys/mime"));
    const QByteArray oldPath = qgetenv("PATH"), oldDirs = qgetenv("XDG_DATA_DIRS");
    const bool hadDirs = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    qputenv("XDG_DATA_DIRS", (desk + QStringLiteral("/sys")).toUtf8());
    struct Restore {
        QByteArray path, dirs;
        bool hadDirs;
        ~Restore()
        {
            qputenv("PATH", path);
            if (hadDirs)
                qputenv("XDG_DATA_DIRS", dirs);
            else
                qunsetenv("XDG_DATA_DIRS");
        }
    } restoreEnv{oldPath, oldDirs, hadDirs};

    const QStringList shown{"select tree " + path, "focus list", "select list 1", "pictures-wait", "popup meta"};
    auto r = Gui({}, shown + QStringList{"dump menu PopupMenu1", "dump handlers"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    // Every enabled entry has a handler.
    for (const QString& l : r.out.split(QLatin1Char('\n'))) {
        const QStringList f = l.split(QLatin1Char('|'));
        if (f.size() == 7 && f[0] == QLatin1String("0") && !f[1].isEmpty() && f[4] == QLatin1String("1") && f[1] != QLatin1String("mnChangeCover"))
            EXPECT_TRUE(r.out.contains(QStringLiteral("\nhandler|%1|1\n").arg(f[1]))) << f[1].toStdString() << " has no handler";
    }
    // Waits (real time, up to 20 s) for a file to hold a text.
    const auto written = [](const QString& file, const QString& text) {
        return mmktest::WaitUntil(
            [&] {
                QFile f(file);
                return f.open(QIODevice::ReadOnly) && QString::fromUtf8(f.readAll()).contains(text);
            },
            20000);
    };
    struct Effect {
        QStringList steps;
        std::function<bool(const QString& out)> seen;
    };
    const auto window = [](const char* cls) {
        return Effect{{QStringLiteral("await %1 30000").arg(QLatin1String(cls)), "dump window"},
                      [cls](const QString& out) { return out.contains(QStringLiteral("window|%1|").arg(QLatin1String(cls))); }};
    };
    const auto printed = [](const QString& text) { return Effect{{}, [text](const QString& out) { return out.contains(text); }}; };
    const QString folder = QFileInfo(music + QStringLiteral("/a/folder.jpg")).absolutePath();
    const QList<QPair<QString, Effect>> effects{
        {"Metadaten des aktuellen Titels verwalten...", window("TImageViewerForm")},
        {"Eingebettete Bilder dieser Datei bearbeiten...", window("TFileImageEditForm")},
        {"Eingebettete Bilder aller Titel des Albums bearbeiten...", window("TFileImageEditForm")},
        {"Suche Album-Cover", window("TWizardSearchAlbumCoverForm")},
        {"Öffnen mit Recorder", {{}, [&](const QString&) { return written(record, QStringLiteral("folder.jpg")); }}},
        {"Explorer...", {{}, [&](const QString&) { return written(opened, folder); }}},
        {"Bild Hinzufügen...", printed(QStringLiteral("file|open-many|Bild Hinzufügen...|cancel"))},
        {"Umbenennen...", printed(QStringLiteral("input|Metadaten umbenennen...|Dateiname|cancel"))},
        {"Verschieben...", printed(QStringLiteral("file|folder|Metadaten verschieben...|cancel"))},
        {"Alle anderen Metadaten des gleichen Typs löschen",
         {{"pictures-wait", "dump picturepanel"},
          [](const QString& out) { return out.contains(QStringLiteral("picture|0|folder.jpg")) && !out.contains(QStringLiteral("cover.jpg")); }}},
        {"Kopieren", {{"popup meta"}, [](const QString& out) { return out.contains(QStringLiteral("PopupMenu1|Einfügen|1")); }}},
    };
    const auto entries = PopupEntries(r.out);
    int clicked = 0;
    for (const auto& [caption, enabled] : entries) {
        if (!enabled || caption == QLatin1String("Cover-Typ dieses Bildes ändern"))
            continue;
        SCOPED_TRACE(caption.toStdString());
        const Effect* effect = nullptr;
        for (const auto& e : effects)
            if (caption.startsWith(e.first))
                effect = &e.second;
        if (!effect) {
            ADD_FAILURE() << "the enabled entry \"" << caption.toStdString() << "\" has no expected effect in this test";
            continue;
        }
        const auto c = Gui({}, shown + QStringList{"popup pick PopupMenu1 " + caption + "*"} + effect->steps);
        ASSERT_EQ(c.exitCode, 0) << c.err.toStdString() << c.out.toStdString();
        EXPECT_TRUE(effect->seen(c.out)) << c.out.toStdString();
        ++clicked;
    }
    EXPECT_GE(clicked, 10) << r.out.toStdString();
}

// Files dropped on the panel become side files of the shown title's album,
// as previews that undo takes back; with several titles selected the panel
// takes no drop.
TEST_F(PicturePanel, DroppedPicturesBecomePreviewSideFilesOfTheAlbum)
{
    const QString dropped = mmktest::FreshDir(QStringLiteral("dropped")) + QStringLiteral("/back.png");
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 90));
    ASSERT_TRUE(image.save(dropped));
    const QString alive = QStringLiteral("query select count(*) from metadata where deleted = 0 and coalesce(nullif(filename, ''), sourcefilename) like '%back.png'");
    auto r = Gui({}, {"select tree " + path, "focus list", "select list 1", "pictures-wait", "picture-drop " + dropped, "pictures-wait",
                      "dump picturepanel", alive, "action acUndo", alive});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "drop|"), QStringLiteral("drop|accepted"));
    EXPECT_TRUE(Entries(r.out).join(QLatin1Char('\n')).contains(QStringLiteral("|back.png"))) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "query|"), (QStringList{"query|1", "query|0"})) << r.out.toStdString();
    // The file itself stays where it was dropped from.
    EXPECT_TRUE(QFileInfo::exists(dropped));

    r = Gui({}, {"select tree " + path, "focus list", "select list 0,1", "pictures-wait", "picture-drop " + dropped, alive});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Line(r.out, "drop|"), QStringLiteral("drop|refused"));
    EXPECT_EQ(Line(r.out, "query|"), QStringLiteral("query|0"));
}
