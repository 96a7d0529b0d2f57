// The main window's iTunes entries: the host of the automation server and
// the export dialog they open.
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Each step of a test is a separate run of the program, so what one run leaves for the next has to
// pass through the data and config folders under home. SetUp gives every test a fresh pair of
// them, and no test depends on another's settings.
struct ITunesEntries : ::testing::Test {
    void SetUp() override
    {
        home = mmktest::FreshDir(QStringLiteral("mwitunes"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        // Both variables must be set before the first Cli call, because the child process inherits
        // them; otherwise the language setting below would land in the data of the user running
        // the tests.
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        // The tests compare German message texts, so the language is fixed here.
        Cli({"settings-store", "set", "Settings", "Language", "de"});
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    // The exit code is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value. A failed run is therefore recorded and the test goes on with its output.
    // Refused input must end with exit code 0 as well.
    static mmktest::RunResult Cli(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 180000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r;
    }
    static QString Host()
    {
        // The aggregate max() yields a row even when no entry matches, and ifnull turns its NULL
        // into an empty string. A missing host and an empty one thus read the same.
        return Cli({"sql", "select ifnull(max(ValueStr), '') from registry where upper(regname) = 'ITUNESHOST'"}).out.trimmed();
    }
    // A simulated iTunes without tracks or playlists.
    void EmptyITunes()
    {
        const QString file = home + QStringLiteral("/sim/iTunes Library.xml");
        QDir().mkpath(home + QStringLiteral("/sim"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>Major Version</key><integer>1</integer>\n"
                "<key>Application Version</key><string>12.9.5.5</string>\n<key>Tracks</key><dict></dict>\n"
                "<key>Playlists</key><array/>\n</dict>\n</plist>\n");
        // Closing flushes the buffered text, so the next run of the program finds the whole file.
        f.close();
        // Only tests that call this helper get the simulated library; the quick sync test leaves
        // it out to reach the error.
        Cli({"settings-store", "set", "Settings", "ITunesSimulatedLibrary", file});
    }
    QString home;
    QByteArray oldData, oldConfig;
};

TEST_F(ITunesEntries, TheHostTakesOnlyAComputerName)
{
    auto r = Cli({"gui", "--input", "mac-mini", "enable", "action acSetItunesHost"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("input|iTunes Host einstellen|Bitten geben Sie den Hostnamen für iTunes an:|mac-mini")))
        << r.out.toStdString();
    EXPECT_EQ(Host(), QStringLiteral("mac-mini"));
    // A port, a path and a leading double backslash (the literal is \\server once unescaped) are
    // each refused. The host stored above must survive every attempt.
    for (const char* bad : {"name:80", "a/b", "\\\\server"}) {
        r = Cli({"gui", "--input", QString::fromUtf8(bad), "enable", "action acSetItunesHost"});
        EXPECT_TRUE(r.out.contains(QStringLiteral("Bitte geben Sie nur den Computernamen ein."))) << bad << r.out.toStdString();
        EXPECT_EQ(Host(), QStringLiteral("mac-mini")) << bad;
    }
    // The local computer is stored as no host.
    Cli({"gui", "--input", "LOCALHOST", "enable", "action acSetItunesHost"});
    // The host was mac-mini until this run, so an empty result shows that the old value was
    // cleared, and that capital letters make no difference.
    EXPECT_EQ(Host(), QString());
}

TEST_F(ITunesEntries, TheExportEntryOpensTheDialogOverTheExplorer)
{
    // The dialog is dumped while open; the window dump after the cancel shows that the main window
    // is back.
    const auto r = Cli({"gui", "enable", "action acUpdateItunesCOM", "dump itunes-dialog", "press btnCancel", "dump window"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("control|cIgnoreDeleted|1|1"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("window|TMainForm"))) << r.out.toStdString();
}

TEST_F(ITunesEntries, TheQuickSyncWithoutITunesSaysSoAndChangesNothing)
{
    const auto r = Cli({"gui", "enable", "action acITunesQuickSync", "itunes-wait", "dump itunes-dialog", "press btnCancel", "dump window"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|iTunes kann nicht gestartet werden."))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("control|btnOK|0|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("window|TMainForm"))) << r.out.toStdString();
}

TEST_F(ITunesEntries, ThePlaylistEntriesOpenTheirDialogs)
{
    EmptyITunes();
    struct Case {
        const char* action;
        const char* dialog;
    };
    // Each dialog gets its own run, with one window dump before the cancel and one after it.
    for (const Case& c : {Case{"acCreateITunesPlaylist", "TITunesCreatePlaylistsForm"}, Case{"acRestoreITunesPlaylists", "TITunesRestorePlaylistsForm"},
                          Case{"acImportITunesPlaylists", "TITunesImportPlaylistForm"}}) {
        const auto r = Cli({"gui", "enable", QStringLiteral("action ") + QLatin1String(c.action), "itunes-wait", "dump window", "press btnCancel",
                            "dump window"});
        EXPECT_TRUE(r.out.contains(QStringLiteral("window|") + QLatin1String(c.dialog))) << c.action << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("window|TMainForm"))) << c.action << r.out.toStdString();
    }
}

TEST_F(ITunesEntries, ExportAsPlaylistPresetsTheFocusedFolder)
{
    EmptyITunes();
    // The file-system view shows the folders of the library's titles.
    const QString folder = home + QStringLiteral("/music/Rock");
    QDir().mkpath(folder);
    QFile song(folder + QStringLiteral("/1.mp3"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    // The bytes are no real audio: the title comes from the rows inserted below, not from an
    // import.
    song.write(QByteArray(100, 'x'));
    song.close();
    // The rows hang together by id 1, and the title's filename is the file just written, which is
    // what puts its folder into the view.
    Cli({"sql", QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'ABBA', 'ABBA', 1, 0, 0);"
                               "insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview, sampler) values "
                               "(1, 1, 1, 'Arrival', 1, 0, 0, 0);"
                               "insert into title (trackid, artistid, albumid, trackname, filename, main, deleted, preview) values "
                               "(1, 1, 1, 'Dancing Queen', '%1', 1, 0, 0)")
                    .arg(song.fileName())});
    const auto r = Cli({"gui", "click acFileSystemView", QStringLiteral("fsfolder ") + folder, "enable", "action acExportAsITunesPlaylist",
                        "itunes-wait", "dump itunes-dialog", "press btnCancel", "click acFileSystemView"});
    // The folder is given without a closing slash and expected with one: .../music/Rock becomes
    // .../music/Rock/.
    EXPECT_TRUE(r.out.contains(QStringLiteral("control|sSourceFolder|1|") + folder + QLatin1Char('/'))) << r.out.toStdString();
}

} // namespace
