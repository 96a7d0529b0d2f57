// The iTunes playlist dialogs through "mmkcli gui" over the simulated
// iTunes: folder trees mirrored into iTunes playlists, playlist files
// restored, and the folder chooser with its "Neu...".
#include "SyncTestUtil.h"

#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::TPlaylist;
using synctest::TTrack;
using textlines::Lines;

// Drives the iTunes playlist dialogs by running mmkcli with a list of steps and reading the lines
// it prints. SetUp points the data and config folders of the child processes into a folder of the
// test, so that settings and logs stay there, and TearDown puts the old values back. A test
// usually calls ITunes() to write a simulated library and register it, then Gui() with steps that
// open a dialog, press buttons and dump its state. The outcome is read from those dumps, from a
// separate run that lists the playlists in iTunes, and from the files written.
struct PlaylistDialogs : ::testing::Test {
    void SetUp() override
    {
        // The two programs are needed for the tone files. The skip leaves SetUp here, with restore
        // still false.
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        dir = mmktest::FreshDir(QStringLiteral("itplaylistgui"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        // The programs started later inherit these variables, so they must be set before the first
        // Cli call.
        qputenv("XDG_DATA_HOME", (dir + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir + QStringLiteral("/config")).toUtf8());
        // Set only once the old values are saved. TearDown also runs after a skip and would
        // otherwise overwrite the variables with empty values.
        restore = true;
        // The expected texts are German, so the language must not depend on the machine.
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("de")});
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    static mmktest::RunResult Cli(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 180000);
        // A failed run is reported but does not stop the test, so the checks that follow still
        // print their own output.
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r;
    }
    // Each argument is one step, and the steps run in order within a single program run. State
    // that must outlast the dialog is checked by a second call.
    static mmktest::RunResult Gui(const QStringList& args) { return Cli(QStringList{QStringLiteral("gui")} + args); }
    // The simulated iTunes with the tracks and playlists given.
    void ITunes(const QList<TTrack>& tracks = {}, const QList<TPlaylist>& playlists = {})
    {
        sim = dir + QStringLiteral("/sim/iTunes Library.xml");
        QDir().mkpath(QFileInfo(sim).path());
        synctest::WriteFile(sim, synctest::LibraryXml(tracks, playlists));
        // The setting is what makes the program use the simulated iTunes. A test that leaves
        // ITunes() out runs without any.
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("ITunesSimulatedLibrary"), sim});
    }
    // Music below dir/src: Rock/Alpha.mp3 and Rock/Classic/Bravo.mp3.
    QString SourceTree()
    {
        const QString src = dir + QStringLiteral("/src");
        QDir().mkpath(src + QStringLiteral("/Rock/Classic"));
        synctest::ToneTrack(0, src + QStringLiteral("/Rock"));
        synctest::ToneTrack(1, src + QStringLiteral("/Rock/Classic"));
        return src;
    }
    static TPlaylist Folder(int id, const QString& name)
    {
        TPlaylist p;
        p.ID = id;
        // The id is written in hex here, so folder 10 ends in 0A. Upper case matters, because
        // lower-case letters in a persistent id count as 0.
        p.PersistentID = QStringLiteral("00000000000000%1").arg(id, 2, 16, QLatin1Char('0')).toUpper();
        p.Name = name;
        p.Folder = true;
        return p;
    }
    // path|folder or path|playlist (the track counts left out).
    QStringList PlaylistsInITunes()
    {
        QStringList r;
        for (const QString& l : Lines(Cli({QStringLiteral("itunes"), QStringLiteral("playlists"), QStringLiteral("list")}).out))
            r << l.section(QLatin1Char('|'), 0, 1);
        return r;
    }
    QString LogFile() const { return dir + QStringLiteral("/data/MeloMK/ITunesPlaylistExport.txt"); }
    // Gives what follows the name in the first matching line, so with several dumps it is the
    // state of the first one. A line control|btnOK|0|&Starten yields 0|&Starten, the enabled flag
    // and then the text. A missing control gives a question mark, which matches no expected value.
    static QString Control(const QString& out, const QString& name)
    {
        for (const QString& l : Lines(out))
            if (l.startsWith(QStringLiteral("control|") + name + QLatin1Char('|')))
                return l.section(QLatin1Char('|'), 2);
        return QStringLiteral("?");
    }
    QString dir, sim;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

TEST_F(PlaylistDialogs, ATreeIsMirroredIntoANewITunesFolderWithoutALog)
{
    ITunes({}, {Folder(5, QStringLiteral("Music"))});
    const QString src = SourceTree();
    // The --input value answers the prompt for the folder name that btNew opens. Of the two
    // presses of btnOK the first closes the folder chooser and the second starts the run.
    const auto r = Gui({QStringLiteral("--input"), QStringLiteral("Export"), QStringLiteral("open TITunesCreatePlaylistsForm ") + src,
                        QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"),
                        // The folder chooser: "Neu..." below the root makes \\Export, which OK takes.
                        QStringLiteral("press btSelectITunesFolder"), QStringLiteral("itunes-node \\\\"), QStringLiteral("press btNew"),
                        QStringLiteral("dump itunes-dialog"), QStringLiteral("press btnOK"), QStringLiteral("press btnOK"),
                        QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"), QStringLiteral("press btnCancel")});
    const QStringList out = Lines(r.out);
    // The top-level iTunes folders are offered while few folders are remembered.
    EXPECT_TRUE(out.contains(QStringLiteral("target|\\Music|\\\\Music"))) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("control|sSourceFolder|1|") + src)) << r.out.toStdString();
    // These options are on by default; no step has touched them.
    for (const char* option : {"ckCreateFolder", "ckRemoveFolder", "ckRemoveFiles", "cVideofiles", "cRecureseSubfolders"})
        EXPECT_TRUE(out.contains(QStringLiteral("control|%1|1|1").arg(QLatin1String(option)))) << option << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("input|Neuer Ordner|Ordnername|Export"))) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("selected|\\\\Export"))) << r.out.toStdString();
    // The target is listed with its display name and then its iTunes path.
    EXPECT_TRUE(out.contains(QStringLiteral("target|\\Export|\\\\Export"))) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("status|Erzeugung der Playlisten fehlerfrei abgeschlossen."))) << r.out.toStdString();
    const QStringList lists = PlaylistsInITunes();
    // Rock holds a track and a subfolder, so it appears twice, as a folder and as a playlist.
    // Classic has only a track and becomes just a playlist.
    for (const char* expected : {"\\\\Export|folder", "\\\\Export\\\\Rock|folder", "\\\\Export\\\\Rock|playlist",
                                 "\\\\Export\\\\Rock\\\\Classic|playlist", "\\\\Music|folder"})
        EXPECT_TRUE(lists.contains(QString::fromUtf8(expected))) << expected << "\n" << lists.join('\n').toStdString();
    // The log file is written only when there is something to report.
    EXPECT_FALSE(QFileInfo::exists(LogFile()));
    // The chosen folder is remembered first for the next time.
    const auto again = Gui({QStringLiteral("open TITunesCreatePlaylistsForm"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"),
                            QStringLiteral("press btnCancel")});
    // A new program run shows the folder, so the choice was stored and not just kept in the
    // dialog.
    EXPECT_EQ(Control(again.out, QStringLiteral("cTargetFolder")), QStringLiteral("1|\\Export")) << again.out.toStdString();
    EXPECT_EQ(Control(again.out, QStringLiteral("sSourceFolder")), QStringLiteral("1|") + src) << again.out.toStdString();
}

TEST_F(PlaylistDialogs, TheRootChoiceIsTheTopLevel)
{
    ITunes();
    const QString src = SourceTree();
    // With the word open the node step also confirms the chooser, so a single press of btnOK is
    // left, which starts the run.
    const auto r = Gui({QStringLiteral("open TITunesCreatePlaylistsForm ") + src, QStringLiteral("itunes-wait"),
                        QStringLiteral("dump itunes-dialog"), QStringLiteral("press btSelectITunesFolder"),
                        QStringLiteral("itunes-node \\\\ open"), QStringLiteral("press btnOK"), QStringLiteral("itunes-wait"),
                        QStringLiteral("dump itunes-dialog"), QStringLiteral("press btnCancel")});
    // Nothing to offer and nothing chosen: no start.
    EXPECT_EQ(Control(r.out, QStringLiteral("btnOK")), QStringLiteral("0|&Starten")) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("target|\\|\\\\"))) << r.out.toStdString();
    const QStringList lists = PlaylistsInITunes();
    // The mirrored entries stand at the top level, with no folder around them.
    for (const char* expected : {"\\\\Rock|folder", "\\\\Rock|playlist", "\\\\Rock\\\\Classic|playlist"})
        EXPECT_TRUE(lists.contains(QString::fromUtf8(expected))) << expected << "\n" << lists.join('\n').toStdString();
}

TEST_F(PlaylistDialogs, ARestoreWithAMissingFileWritesTheLogAndShowsIt)
{
    ITunes();
    const QString backup = dir + QStringLiteral("/backup");
    QDir().mkpath(backup + QStringLiteral("/Party"));
    const TTrack song = synctest::ToneTrack(2, backup);
    // The list names one file that exists and one that does not, besides two lines starting with #
    // that must not be taken for files.
    synctest::WriteFile(backup + QStringLiteral("/Party/Mix.m3u"),
                        (QStringLiteral("#EXTM3U\r\n# a comment, not a file\r\n") + song.Path + QStringLiteral("\r\n") + backup
                         + QStringLiteral("/gone.mp3\r\n")).toUtf8());
    // The backup's PLS lists come back as well.
    synctest::WriteFile(backup + QStringLiteral("/Party/Old.pls"),
                        (QStringLiteral("[playlist]\r\nFile1=") + song.Path + QStringLiteral("\r\nNumberOfEntries=1\r\nVersion=2\r\n")).toUtf8());
    // The first dump comes before the source is set, so it still shows the proposed folder. The
    // steps after it choose the root as target and start the run.
    auto r = Gui({QStringLiteral("open TITunesRestorePlaylistsForm"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"),
                  QStringLiteral("set sSourceFolder=") + backup, QStringLiteral("press btSelectITunesFolder"),
                  QStringLiteral("itunes-node \\\\"), QStringLiteral("press btnOK"), QStringLiteral("press btnOK"),
                  QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"), QStringLiteral("press btnCancel")});
    // An empty source proposes the backup's folder; the options of mirroring are hidden.
    EXPECT_TRUE(r.out.contains(QStringLiteral("/iTunes Playlist Backup/"))) << r.out.toStdString();
    EXPECT_EQ(Control(r.out, QStringLiteral("ckRemoveFiles")), QStringLiteral("1|hidden")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|Erzeugung der Playlisten abgeschlossen. Es sind Fehler aufgeteten.")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("control|btShowLog|1|Protokoll anzeigen"))) << r.out.toStdString();
    const QStringList log = synctest::ReadUtf16Lines(LogFile());
    // Exactly one line: the missing file is reported once, and neither comment line was looked up
    // as a file.
    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log.first().contains(QStringLiteral("gone.mp3"))) << log.first().toStdString();
    const QStringList restored = Lines(Cli({QStringLiteral("itunes"), QStringLiteral("playlists"), QStringLiteral("list")}).out);
    // The playlist is created in spite of the missing file and holds the one track that was found.
    EXPECT_TRUE(restored.contains(QStringLiteral("\\\\Party\\\\Mix|playlist|1"))) << restored.join('\n').toStdString();
    EXPECT_TRUE(restored.contains(QStringLiteral("\\\\Party\\\\Old|playlist|1"))) << restored.join('\n').toStdString();
}

TEST_F(PlaylistDialogs, TheBackupSavesTheCheckedPlaylists)
{
    const QString music = dir + QStringLiteral("/music");
    QDir().mkpath(music);
    TTrack a = synctest::ToneTrack(0, music), b = synctest::ToneTrack(1, music);
    // Only the location is replaced, by one whose %CE%A9 is the UTF-8 form of Omega. No file lies
    // there, and the backup writes the path all the same.
    b.Location = QStringLiteral("file://localhost/m/%CE%A9mega.mp3"); // outside Windows-1252
    TPlaylist rock, smart, uni, top = Folder(10, QStringLiteral("Top"));
    rock.ID = 12, rock.PersistentID = QStringLiteral("0000000000000012"), rock.Name = QStringLiteral("Rock"), rock.Items = {a.ID};
    // The link goes by persistent id, so Rock lies below Top in the tree and in the backup.
    rock.ParentPersistentID = top.PersistentID;
    smart.ID = 13, smart.PersistentID = QStringLiteral("0000000000000013"), smart.Name = QStringLiteral("Smart"), smart.Smart = true,
    smart.Items = {a.ID};
    uni.ID = 14, uni.PersistentID = QStringLiteral("0000000000000014"), uni.Name = QStringLiteral("Uni"), uni.Items = {a.ID, b.ID};
    ITunes({a, b}, {top, rock, smart, uni});
    const QString target = dir + QStringLiteral("/backup");
    // A node line holds the depth, the label with the track count and the state of the box. Rock
    // is at depth 2 because it lies below Top.
    const QString rockNode = QStringLiteral("node|2|Rock (1 Titel)|"), smartNode = QStringLiteral("node|1|Smart (1 Titel)|");
    // The wait of 4000 between the last two presses of btSelectAll is long enough that they no
    // longer count as a double press, so the smart playlist stays out. That selection is the one
    // the run then saves.
    auto r = Gui({QStringLiteral("open TITunesImportPlaylistForm"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"),
                  // "Alle" twice at once also takes the smart playlists; "Keine" none.
                  QStringLiteral("press btSelectAll"), QStringLiteral("press btSelectAll"), QStringLiteral("dump itunes-dialog"),
                  QStringLiteral("press btSelectNone"), QStringLiteral("dump itunes-dialog"),
                  QStringLiteral("press btSelectAll"), QStringLiteral("wait 4000"), QStringLiteral("press btSelectAll"),
                  QStringLiteral("dump itunes-dialog"), QStringLiteral("set cTargetFolder=") + target, QStringLiteral("press btnOK"),
                  QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"), QStringLiteral("press btnCancel")});
    // Each dump begins with the line of cTargetFolder, so the output splits into one piece per
    // dump. The empty piece before the first is skipped, which makes at(0) the first dump.
    const QStringList dumps = r.out.split(QStringLiteral("control|cTargetFolder|"), Qt::SkipEmptyParts);
    ASSERT_EQ(dumps.size(), 5) << r.out.toStdString();
    // Plain playlists start checked; folders and the root have no box.
    EXPECT_TRUE(dumps.at(0).contains(rockNode + QStringLiteral("checked\n"))) << dumps.at(0).toStdString();
    // The node text ends in a bar, so checked and unchecked cannot be mistaken for each other.
    EXPECT_TRUE(dumps.at(0).contains(smartNode + QStringLiteral("unchecked"))) << dumps.at(0).toStdString();
    // The line ends right after the name, with no field for a box.
    EXPECT_TRUE(dumps.at(0).contains(QStringLiteral("node|0|iTunes\n"))) << dumps.at(0).toStdString();
    EXPECT_TRUE(dumps.at(0).contains(QStringLiteral("node|1|Top\n"))) << dumps.at(0).toStdString();
    EXPECT_TRUE(dumps.at(1).contains(smartNode + QStringLiteral("checked\n"))) << dumps.at(1).toStdString();
    EXPECT_TRUE(dumps.at(2).contains(rockNode + QStringLiteral("unchecked"))) << dumps.at(2).toStdString();
    // With no playlist checked there is nothing to save, and the start button is disabled.
    EXPECT_TRUE(dumps.at(2).contains(QStringLiteral("control|btnOK|0|"))) << dumps.at(2).toStdString();
    // After the slow second press only the plain playlists are checked.
    EXPECT_TRUE(dumps.at(3).contains(smartNode + QStringLiteral("unchecked"))) << dumps.at(3).toStdString();
    EXPECT_TRUE(dumps.at(4).contains(QStringLiteral("status|Bereit."))) << dumps.at(4).toStdString();
    EXPECT_TRUE(dumps.at(4).contains(QStringLiteral("control|btnLog|1|hidden"))) << dumps.at(4).toStdString();
    // The iTunes folders become folders; Unicode paths make an M3U8 list.
    EXPECT_EQ(synctest::ReadFile(target + QStringLiteral("/Top/Rock.m3u")), (a.Path + QStringLiteral("\r\n")).toUtf8());
    // The escaped location is written as a decoded path, without scheme or host.
    EXPECT_EQ(synctest::ReadFile(target + QStringLiteral("/Uni.m3u8")), (a.Path + QStringLiteral("\r\n/m/\u03A9mega.mp3\r\n")).toUtf8());
    // The smart playlist was unchecked when the run started, so it gets no file.
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/Smart.m3u")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/data/MeloMK/ITunesPlaylistBackup.txt")));
}

TEST_F(PlaylistDialogs, TheRestoreKeepsItsOptionsApartFromTheCreateDialog)
{
    ITunes();
    // The dialog is left with btnCancel, yet the changed option is stored.
    Gui({QStringLiteral("open TITunesRestorePlaylistsForm"), QStringLiteral("itunes-wait"), QStringLiteral("set cRecureseSubfolders=0"),
         QStringLiteral("press btnCancel")});
    QStringList rows;
    // The look-up goes by the option's name alone, so a second row under another section would
    // show up as well.
    for (const QString& l : Lines(Cli({QStringLiteral("sql"), QStringLiteral("select * from registry where upper(regname) = 'RECURSESUBFOLDERS'")}).out))
        rows << l.section(QLatin1Char('|'), 0, 2);
    // Just one row, under the section of the restore dialog, with the box switched off.
    EXPECT_EQ(rows, QStringList{QStringLiteral("SETTINGS/PLAYLISTRESTORE|RECURSESUBFOLDERS|0")});
    const auto r = Gui({QStringLiteral("open TITunesCreatePlaylistsForm"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"),
                        QStringLiteral("press btnCancel")});
    // The box of the create dialog is still on, although its option has the same name.
    EXPECT_EQ(Control(r.out, QStringLiteral("cRecureseSubfolders")), QStringLiteral("1|1")) << r.out.toStdString();
}

TEST_F(PlaylistDialogs, WithoutITunesTheDialogSaysSoAndCloses)
{
    // ITunes() is not called, so no simulated library is registered and the dialog finds no
    // iTunes. It closes by itself, without a step that presses a button.
    const auto r = Gui({QStringLiteral("open TITunesCreatePlaylistsForm"), QStringLiteral("itunes-wait")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0"))) << r.out.toStdString();
}

} // namespace
