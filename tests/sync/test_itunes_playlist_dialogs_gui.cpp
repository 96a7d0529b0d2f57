// The iTunes playlist dialogs through "mmkcli gui" over the simulated
// iTunes: folder trees mirrored into iTunes playlists, playlist files
// restored, and the folder chooser with its "Neu...".
#include "SyncTestUtil.h"

#include "common/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::TPlaylist;
using synctest::TTrack;

QStringList Lines(const QString& out) { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

struct PlaylistDialogs : ::testing::Test {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        dir = mmktest::FreshDir(QStringLiteral("itplaylistgui"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (dir + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir + QStringLiteral("/config")).toUtf8());
        restore = true;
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
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r;
    }
    static mmktest::RunResult Gui(const QStringList& args) { return Cli(QStringList{QStringLiteral("gui")} + args); }
    // The simulated iTunes with the tracks and playlists given.
    void ITunes(const QList<TTrack>& tracks = {}, const QList<TPlaylist>& playlists = {})
    {
        sim = dir + QStringLiteral("/sim/iTunes Library.xml");
        QDir().mkpath(QFileInfo(sim).path());
        synctest::WriteFile(sim, synctest::LibraryXml(tracks, playlists));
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
    for (const char* option : {"ckCreateFolder", "ckRemoveFolder", "ckRemoveFiles", "cVideofiles", "cRecureseSubfolders"})
        EXPECT_TRUE(out.contains(QStringLiteral("control|%1|1|1").arg(QLatin1String(option)))) << option << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("input|Neuer Ordner|Ordnername|Export"))) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("selected|\\\\Export"))) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("target|\\Export|\\\\Export"))) << r.out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("status|Erzeugung der Playlisten fehlerfrei abgeschlossen."))) << r.out.toStdString();
    const QStringList lists = PlaylistsInITunes();
    for (const char* expected : {"\\\\Export|folder", "\\\\Export\\\\Rock|folder", "\\\\Export\\\\Rock|playlist",
                                 "\\\\Export\\\\Rock\\\\Classic|playlist", "\\\\Music|folder"})
        EXPECT_TRUE(lists.contains(QString::fromUtf8(expected))) << expected << "\n" << lists.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(LogFile()));
    // The chosen folder is remembered first for the next time.
    const auto again = Gui({QStringLiteral("open TITunesCreatePlaylistsForm"), QStringLiteral("itunes-wait"), QStringLiteral("dump itunes-dialog"),
                            QStringLiteral("press btnCancel")});
    EXPECT_EQ(Control(again.out, QStringLiteral("cTargetFolder")), QStringLiteral("1|\\Export")) << again.out.toStdString();
    EXPECT_EQ(Control(again.out, QStringLiteral("sSourceFolder")), QStringLiteral("1|") + src) << again.out.toStdString();
}

TEST_F(PlaylistDialogs, TheRootChoiceIsTheTopLevel)
{
    ITunes();
    const QString src = SourceTree();
    const auto r = Gui({QStringLiteral("open TITunesCreatePlaylistsForm ") + src, QStringLiteral("itunes-wait"),
                        QStringLiteral("dump itunes-dialog"), QStringLiteral("press btSelectITunesFolder"),
                        QStringLiteral("itunes-node \\\\ open"), QStringLiteral("press btnOK"), QStringLiteral("itunes-wait"),
                        QStringLiteral("dump itunes-dialog"), QStringLiteral("press btnCancel")});
    // Nothing to offer and nothing chosen: no start.
    EXPECT_EQ(Control(r.out, QStringLiteral("btnOK")), QStringLiteral("0|&Starten")) << r.out.toStdString();
    EXPECT_TRUE(Lines(r.out).contains(QStringLiteral("target|\\|\\\\"))) << r.out.toStdString();
    const QStringList lists = PlaylistsInITunes();
    for (const char* expected : {"\\\\Rock|folder", "\\\\Rock|playlist", "\\\\Rock\\\\Classic|playlist"})
        EXPECT_TRUE(lists.contains(QString::fromUtf8(expected))) << expected << "\n" << lists.join('\n').toStdString();
}

TEST_F(PlaylistDialogs, ARestoreWithAMissingFileWritesTheLogAndShowsIt)
{
    ITunes();
    const QString backup = dir + QStringLiteral("/backup");
    QDir().mkpath(backup + QStringLiteral("/Party"));
    const TTrack song = synctest::ToneTrack(2, backup);
    synctest::WriteFile(backup + QStringLiteral("/Party/Mix.m3u"),
                        (QStringLiteral("#EXTM3U\r\n# a comment, not a file\r\n") + song.Path + QStringLiteral("\r\n") + backup
                         + QStringLiteral("/gone.mp3\r\n")).toUtf8());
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
    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log.first().contains(QStringLiteral("gone.mp3"))) << log.first().toStdString();
    EXPECT_TRUE(PlaylistsInITunes().contains(QStringLiteral("\\\\Party\\\\Mix|playlist"))) << PlaylistsInITunes().join('\n').toStdString();
}

TEST_F(PlaylistDialogs, WithoutITunesTheDialogSaysSoAndCloses)
{
    const auto r = Gui({QStringLiteral("open TITunesCreatePlaylistsForm"), QStringLiteral("itunes-wait")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("iTunes kann nicht gestartet werden. Bitte überprüfen Sie Ihre iTunes Installation!")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=0"))) << r.out.toStdString();
}

} // namespace
