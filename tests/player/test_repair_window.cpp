// The playlist repair window through "mmkcli gui" on the offscreen platform,
// as a user meets it: entries whose files moved found again in the library,
// lost ones, the user's corrections (search, a dropped file, new and deleted
// entries, moves) and the save; the window opened from the main window's
// playlist panel and from a playlist window, with the panel's unsaved
// changes; and playlists that cannot be read.
#include "PlayerTestSupport.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ptest::Read;
using ptest::Write;
using ptest::RowsWithoutKind;

QString Field(const QString& row, int i) { return row.section(QLatin1Char('|'), i, i); }

// The files a saved list names, as absolute paths.
QStringList SavedPaths(const QString& list)
{
    QStringList paths;
    for (const QString& line : QString::fromUtf8(Read(list)).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty()) // lines end in CR LF
            paths << QDir::cleanPath(QFileInfo(list).dir().absoluteFilePath(line.trimmed()));
    return paths;
}

class RepairWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        root = mmktest::FreshDir(QStringLiteral("repairwindow"));
        QDir().mkpath(root + QStringLiteral("/data"));
        QDir().mkpath(root + QStringLiteral("/config"));
        mmktest::StoreGermanTexts(root + QStringLiteral("/config"));
        // No question about the panel's playlist may wait at the end of a run.
        Ok({"settings-store", "set", "Settings", "QuerySavePlaylist", "0"});
        // The library knows "Sun" under its new folder; the list still names the old one.
        moved = Mp3(root + QStringLiteral("/new/Anna/Hits/01 - Sun.mp3"), "Anna", "Hits", "Sun");
        other = Mp3(root + QStringLiteral("/new/Anna/Other/02 - Rain.mp3"), "Anna", "Other", "Rain");
        kept = Mp3(root + QStringLiteral("/kept/Snow.mp3"), "Bert", "B", "Snow");
        loose = Mp3(root + QStringLiteral("/loose/Wind.mp3"), "Cleo", "C", "Wind");
        EXPECT_EQ(RowsWithoutKind(Ok({"import", moved, other}), QStringLiteral("imported")).size(), 2);
        lost = root + QStringLiteral("/old/Nobody/None/Gone.mp3");
        list = root + QStringLiteral("/lists/party.m3u");
        Write(list, QStringLiteral("#EXTM3U\n#EXTINF:1,Sun\n%1\n%2\n%3\n")
                        .arg(root + QStringLiteral("/old/Anna/Hits/01 - Sun.mp3"), kept, lost)
                        .toUtf8());
        Age(list);
    }
    mmktest::RunResult Cli(const QStringList& args)
    {
        const QStringList env{QStringLiteral("XDG_DATA_HOME=") + root + QStringLiteral("/data"),
                              QStringLiteral("XDG_CONFIG_HOME=") + root + QStringLiteral("/config"),
                              QStringLiteral("MMK_AUDIO_SIMULATED_DEVICES=0")};
        return mmktest::Run(QStringLiteral("env"), env + QStringList{mmktest::MmkcliPath()} + args, 180000);
    }
    QString Ok(const QStringList& args)
    {
        const auto r = Cli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r.out;
    }
    // A gui run; options (--answer, --file) before the steps.
    QString Gui(const QStringList& steps, const QStringList& options = {})
    {
        return Ok(QStringList{QStringLiteral("gui")} + options + steps);
    }
    QString Mp3(const QString& path, const char* artist, const char* album, const char* title)
    {
        const QString wav = root + QStringLiteral("/tone.wav");
        if (!QFileInfo::exists(wav)) {
            EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
        }
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "32", "--ta", artist, "--tl", album, "--tt", title, wav, path}).exitCode,
                  0);
        return path;
    }
    // A file written a minute ago: a rewrite within the same second still
    // counts as newer than when the program read it.
    static void Age(const QString& path)
    {
        const QByteArray p = QFile::encodeName(path);
        struct stat st {};
        ASSERT_EQ(::stat(p.constData(), &st), 0);
        struct timespec times[2] = {{st.st_atime - 60, 0}, {st.st_mtime - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, p.constData(), times, 0), 0);
    }
    QString root, moved, other, kept, loose, lost, list;
};

} // namespace

TEST_F(RepairWindow, ResolvesCorrectsAndSavesAPlaylist)
{
    const QString out = Gui({"open TRepairPlaylistForm " + list, "dump repair",
                             // The lost entry, searched by hand: an album not in the library turns red, the title is found by artist.
                             "repair select 2", "set sArtist=Anna", "set sTitle=Sun", "set sAlbum=Nope", "action acSearchTrack", "dump repair",
                             // An album of the artist without the title turns yellow, the title is found without it.
                             "set sAlbum=Other", "action acSearchTrack", "dump repair",
                             // A file from the file manager, a new entry before the focused one, the first one deleted.
                             "repair drop 1 " + loose, "action acNewEntry", "dump repair", "repair select 0", "action acDelete",
                             "dump repair", "press btnOK"});
    const QStringList windows = RowsWithoutKind(out, QStringLiteral("repairwindow"));
    ASSERT_GE(windows.size(), 5) << out.toStdString();
    QStringList rows = RowsWithoutKind(out, QStringLiteral("row"));
    // The first dump: the moved entry found again, the kept one as it is, the lost one not found.
    ASSERT_GE(rows.size(), 3) << out.toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("0|1|eindeutiger Treffer|1|%1|%2|Anna|Hits|Sun|FS").arg(root + "/old/Anna/Hits/01 - Sun.mp3", moved));
    EXPECT_EQ(rows[1], QStringLiteral("1|0|unverändert|2|%1|%1|Bert|B|Snow|").arg(kept));
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("2|-1|nicht gefunden|3|") + lost + QStringLiteral("||"))) << rows[2].toStdString();
    // Loaded and changed: the first row focused, "*" and the file in the status bar, save enabled.
    EXPECT_EQ(windows[0], QStringLiteral("%1|1|1|0|1 / 3|*|%1|1|window|%2/%3/Anna/Hits/Sun")
                              .arg(list, root + "/old/Anna/Hits/01 - Sun.mp3", moved));
    // The search: the row edited to the library's file; the album's colour tells what was found.
    EXPECT_EQ(rows[5], QStringLiteral("2|6|editiert|3|%1|%2|Anna||Sun|FS").arg(lost, moved));
    EXPECT_EQ(Field(windows[1], 8), QStringLiteral("red"));
    EXPECT_EQ(Field(windows[1], 4), QStringLiteral("3 / 3"));
    EXPECT_EQ(Field(windows[2], 8), QStringLiteral("yellow"));
    // The dropped file with its tags; the new entry before the focused one.
    const QStringList afterNew = rows.mid(9, 4);
    ASSERT_EQ(afterNew.size(), 4);
    EXPECT_EQ(afterNew[1], QStringLiteral("1|7|neuer Eintrag|2||||||FS"));
    EXPECT_EQ(afterNew[2], QStringLiteral("2|6|editiert|3|%1|%2|Cleo|C|Wind|").arg(kept, loose));
    EXPECT_EQ(Field(afterNew[3], 3), QStringLiteral("4"));
    // The first row deleted: the positions close up, the next row is focused.
    const QStringList afterDelete = rows.mid(13, 3);
    ASSERT_EQ(afterDelete.size(), 3);
    EXPECT_EQ(afterDelete[0], QStringLiteral("0|7|neuer Eintrag|1||||||FS"));
    EXPECT_EQ(Field(afterDelete[1], 3), QStringLiteral("2"));
    EXPECT_EQ(Field(afterDelete[2], 3), QStringLiteral("3"));
    // OK saved and closed: one path per entry, the new empty entry as an empty
    // line that the reader skips, no comment lines.
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("repairclosed")), QStringList{list});
    EXPECT_EQ(windows.size(), 5) << "the window is gone after OK";
    EXPECT_FALSE(Read(list).contains("#EXT"));
    EXPECT_EQ(SavedPaths(list), (QStringList{loose, moved})) << Read(list).toStdString();
}

// A cell opens a read-only editor, so that its text can be selected and
// copied but not changed: the list keeps its own delegate while it takes the
// tree's row height.
TEST_F(RepairWindow, ACellsEditorShowsItsTextReadOnly)
{
    const QString out = Gui({"open TRepairPlaylistForm " + list, "repair edit 1 2", "repair edit 1 6", "dump repair"});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("editor")), (QStringList{QStringLiteral("1|") + kept, QStringLiteral("1|Snow")}))
        << out.toStdString();
    const QStringList rows = RowsWithoutKind(out, QStringLiteral("row"));
    ASSERT_GE(rows.size(), 2) << out.toStdString();
    EXPECT_EQ(rows[1], QStringLiteral("1|0|unverändert|2|%1|%1|Bert|B|Snow|FS").arg(kept));
}

TEST_F(RepairWindow, MovesAndSortsAsTheListShowsThem)
{
    const QString out = Gui({"open TRepairPlaylistForm " + list, "repair select 0", "repair move 2 below", "dump repair", "repair sort 6",
                             "dump repair", "repair sort 6", "dump repair", "action acSavePlaylist", "close"});
    const QStringList rows = RowsWithoutKind(out, QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 9) << out.toStdString();
    // The first row below the last: list order and positions agree.
    EXPECT_EQ(Field(rows[2], 4), root + QStringLiteral("/old/Anna/Hits/01 - Sun.mp3"));
    EXPECT_EQ(Field(rows[2], 3), QStringLiteral("3"));
    EXPECT_EQ(Field(rows[2], 9), QStringLiteral("FS"));
    EXPECT_EQ(Field(rows[0], 3), QStringLiteral("1"));
    // By title, then the other way round; the positions stay with their rows.
    QStringList up, down;
    for (int i = 3; i < 6; ++i)
        up << Field(rows[i], 8);
    for (int i = 8; i >= 6; --i)
        down << Field(rows[i], 8);
    EXPECT_EQ(up, down);
    QStringList sorted = up;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(up, sorted);
    EXPECT_EQ(Field(rows[5], 8), QStringLiteral("Sun"));
    EXPECT_EQ(Field(rows[5], 3), QStringLiteral("3"));
    // The save writes the order shown.
    EXPECT_EQ(SavedPaths(list), (QStringList{moved, kept, lost}));
}

TEST_F(RepairWindow, ANameSchemeMatchesEntriesAgain)
{
    // The lost entry's name holds title and artist; the scheme finds it in the library.
    const QString named = root + QStringLiteral("/old/x/Sun von Anna.mp3");
    Write(list, (kept + QStringLiteral("\n") + named + QStringLiteral("\n")).toUtf8());
    const QString out = Gui({"open TRepairPlaylistForm " + list, "dump repair", "action acTagsFromFilename",
                             "set \"cFormat=%title% von %artist%\"", "press btnOK", "dump repair", "close"},
                            {"--answer", "No"});
    const QStringList rows = RowsWithoutKind(out, QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 4) << out.toStdString();
    EXPECT_EQ(Field(rows[1], 1), QStringLiteral("-1")) << rows[1].toStdString();
    // The kept file's name does not fit the scheme: it stays as it was.
    EXPECT_EQ(rows[2], rows[0]);
    EXPECT_EQ(rows[3], QStringLiteral("1|1|eindeutiger Treffer|2|%1|%2|Anna||Sun|").arg(named, moved)) << out.toStdString();
    // The entry points elsewhere now: a change the close asks about.
    const QStringList windows = RowsWithoutKind(out, QStringLiteral("repairwindow"));
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(Field(windows[0], 1), QStringLiteral("0"));
    EXPECT_EQ(Field(windows[1], 1), QStringLiteral("1"));
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("question")).size(), 1) << out.toStdString();
}

TEST_F(RepairWindow, TheSaveQuestionDecidesWhenTheWindowCloses)
{
    // Cancel keeps the window, No closes it and leaves the list as it was.
    const QByteArray before = Read(list);
    QString out = Gui({"open TRepairPlaylistForm " + list, "close", "dump repair", "close", "dump widgets"}, {"--answer", "Cancel", "--answer", "No"});
    QStringList questions = RowsWithoutKind(out, QStringLiteral("question"));
    ASSERT_EQ(questions.size(), 2) << out.toStdString();
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Möchten Sie die geänderte Playliste speichern?")));
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("repairwindow")).size(), 1) << "Cancel kept the window";
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("repairclosed")), QStringList{list});
    EXPECT_EQ(Read(list), before);
    // Yes saves before the window goes.
    out = Gui({"open TRepairPlaylistForm " + list, "close"}, {"--answer", "Yes"});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("repairclosed")), QStringList{list});
    EXPECT_EQ(SavedPaths(list), (QStringList{moved, kept, lost}));
    // A list with nothing to repair asks nothing.
    out = Gui({"open TRepairPlaylistForm " + list, "dump repair", "close"});
    EXPECT_TRUE(RowsWithoutKind(out, QStringLiteral("question")).isEmpty()) << out.toStdString();
    EXPECT_EQ(Field(RowsWithoutKind(out, QStringLiteral("repairwindow")).value(0), 1), QStringLiteral("0"));
}

TEST_F(RepairWindow, TheMainWindowRepairsThePanelsPlaylistAndReloadsIt)
{
    // The panel's list focused: its file is repaired; OK saves, and the
    // panel's playlist is reloaded (the question answered Yes).
    QString out = Gui({"playlist show", "playlist open " + list, "focus PlaylistTree", "action acRepairPlaylist", "repair window", "dump repair",
                       "press btnOK", "wait 600", "dump playlist"},
                      {"--answer", "Yes"});
    QStringList rows = RowsWithoutKind(out, QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 3) << out.toStdString();
    EXPECT_EQ(Field(rows[0], 5), moved);
    QStringList entries = RowsWithoutKind(out, QStringLiteral("entry"));
    ASSERT_EQ(entries.size(), 3) << out.toStdString();
    EXPECT_EQ(Field(entries[0], 1), moved) << "the panel shows the repaired list";

    // Another control focused: the window asks for the file itself.
    Write(list, ("#EXTM3U\n" + (root + QStringLiteral("/old/Anna/Hits/01 - Sun.mp3")).toUtf8() + "\n"));
    out = Gui({"playlist hide", "action acRepairPlaylist", "repair window", "dump repair", "close"}, {"--file", list, "--answer", "No"});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("file")).size(), 1) << out.toStdString();
    rows = RowsWithoutKind(out, QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 1) << out.toStdString();
    EXPECT_EQ(Field(rows[0], 1), QStringLiteral("1"));
}

TEST_F(RepairWindow, ThePanelsUnsavedChangesAreSavedDroppedOrKeepTheWindowEmpty)
{
    // The panel's repair button works as the command does with the list focused.
    const QStringList steps{"playlist show", "playlist open " + list, "playlist add " + loose, "focus PlaylistTree",
                            "press tbRepairPlaylist", "repair window", "dump repair", "close"};
    auto run = [&](const char* answer) { return Gui(steps, {"--answer", answer, "--answer", "No"}); };
    // Cancel: the window stays open and empty.
    QString out = run("Cancel");
    EXPECT_TRUE(RowsWithoutKind(out, QStringLiteral("row")).isEmpty()) << out.toStdString();
    QString window = RowsWithoutKind(out, QStringLiteral("repairwindow")).value(0);
    EXPECT_EQ(Field(window, 2), QStringLiteral("0")) << "nothing loaded: " << out.toStdString();
    // No: the panel drops its change and the file as it is gets repaired.
    out = run("No");
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("row")).size(), 3) << out.toStdString();
    // Yes: the panel saves first; the repair sees the added entry.
    out = run("Yes");
    const QStringList rows = RowsWithoutKind(out, QStringLiteral("row"));
    ASSERT_EQ(rows.size(), 4) << out.toStdString();
    EXPECT_EQ(Field(rows[3], 5), loose);
}

TEST_F(RepairWindow, APlaylistWindowRepairsItsOwnFile)
{
    const QString out = Gui({"playlist window " + list, "playlist current 1", "focus PlaylistTree", "action acRepairPlaylist",
                             "repair window", "dump repair", "press btnOK", "dump playlist 1"},
                            {"--answer", "Yes"});
    ASSERT_EQ(RowsWithoutKind(out, QStringLiteral("row")).size(), 3) << out.toStdString();
    // Closing the repair offered to reload the rewritten file.
    const QStringList questions = RowsWithoutKind(out, QStringLiteral("question"));
    ASSERT_FALSE(questions.isEmpty()) << out.toStdString();
    const QStringList entries = RowsWithoutKind(out, QStringLiteral("entry"));
    ASSERT_EQ(entries.size(), 3) << out.toStdString();
    EXPECT_EQ(Field(entries[0], 1), moved);
}

TEST_F(RepairWindow, PlaylistsThatCannotBeReadGiveAClearErrorAndAnEmptyWindow)
{
    const QString empty = root + QStringLiteral("/lists/empty.m3u");
    Write(empty, QByteArray());
    const QString folder = root + QStringLiteral("/lists/folder.m3u");
    QDir().mkpath(folder);
    struct Case {
        QString file;
        bool error;
    } cases[] = {{root + QStringLiteral("/lists/missing.m3u"), true}, {folder, true}, {empty, false}};
    for (const Case& c : cases) {
        const QString out = Gui({"open TRepairPlaylistForm " + c.file, "dump repair", "close"});
        const QStringList errors = RowsWithoutKind(out, QStringLiteral("error"));
        EXPECT_EQ(!errors.isEmpty(), c.error) << c.file.toStdString() << out.toStdString();
        if (c.error) {
            EXPECT_TRUE(errors.value(0).contains(c.file)) << "the message names the file: " << errors.value(0).toStdString();
        }
        EXPECT_TRUE(RowsWithoutKind(out, QStringLiteral("row")).isEmpty());
        const QString window = RowsWithoutKind(out, QStringLiteral("repairwindow")).value(0);
        EXPECT_EQ(Field(window, 1), QStringLiteral("0")) << out.toStdString();
        EXPECT_EQ(Field(window, 2), c.error ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(Field(window, 7), QStringLiteral("0")) << "nothing to save";
    }
    // Through the file dialog a name that is not there is refused before the resolver runs.
    const QString out = Gui({"open TRepairPlaylistForm", "dump repair", "close"}, {"--file", root + QStringLiteral("/lists/none.m3u")});
    EXPECT_EQ(RowsWithoutKind(out, QStringLiteral("error")).size(), 1) << out.toStdString();
}

TEST(RepairWindowRights, AListTheUserMayNotReadGivesAClearError)
{
    if (!mmktest::RunningAsRoot() || mmktest::OrdinaryUserPrefix().isEmpty())
        GTEST_SKIP() << "file rights bind only an ordinary user run from root";
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/mmkrepair-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    const QString d = tmp.path();
    QDir().mkpath(d + QStringLiteral("/home"));
    for (const char* sub : {"", "/home"})
        ::chmod(QFile::encodeName(d + QLatin1String(sub)).constData(), 0777);
    const QString list = d + QStringLiteral("/locked.m3u");
    Write(list, "/music/a.mp3\n");
    ::chmod(QFile::encodeName(list).constData(), 0);
    const auto r = mmktest::MmkcliAsOrdinaryUser(d + QStringLiteral("/home"), {"gui", "open TRepairPlaylistForm " + list, "dump repair", "close"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList errors = RowsWithoutKind(r.out, QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(errors[0].contains(list)) << errors[0].toStdString();
    EXPECT_TRUE(RowsWithoutKind(r.out, QStringLiteral("row")).isEmpty());
    EXPECT_EQ(Field(RowsWithoutKind(r.out, QStringLiteral("repairwindow")).value(0), 2), QStringLiteral("0")) << "nothing loaded";
}
