// The main window's way into the playlist chooser and the playlist manager:
// "Hinzufügen zu Playliste..." appends the titles to the playlist chosen, or
// makes a new one; "Playlisten verwalten..." deletes inside the explorer's
// transaction, which the main window's undo rolls back, and deleted playlists
// leave the recent lists.
#include "MainWindowSessionFixture.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;
using mainwindowtest::Lines;
using mainwindowtest::Field;

// A file that cannot be opened reads as an empty array, just like an empty file, so a check that
// some text is absent proves something only next to one that finds text in the same file.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test works on data and config directories below its own home, shared by all the mmkcli runs
// it starts. State passes from one run to the next through what is stored there, which is how a
// second Gui call finds the recent playlists of the first.
class PlaylistManagerGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip comes before any environment variable is touched, and restore is still false
        // then, so TearDown leaves the XDG variables alone.
        if (!mmktest::HaveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox is missing";
        home = mmktest::FreshDir(QStringLiteral("plmanagergui"));
        // Both old values must be read before the overwrite below. An unset variable reads as an
        // empty array and is put back as an empty value, which the XDG rules treat like an unset
        // one.
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        // Set as soon as both variables are overwritten: TearDown also runs when an assertion
        // further down in SetUp fails, and must then put them back.
        restore = true;
        qputenv("MMK_AUDIO_SIMULATED_DEVICES", "0");
        // The first run under the new directories; moved above the qputenv calls, it would write
        // into the user's own settings.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "QuerySavePlaylist", "0"}).exitCode, 0);
        // Creates a.wav and b.wav as one-second tones. Their order matters: files[0] is a.wav and
        // files[1] is b.wav, matching panel positions 0 and 1 once Add() has filled an empty
        // panel.
        for (const char* n : {"a", "b"}) {
            const QString f = home + QStringLiteral("/%1.wav").arg(QLatin1String(n));
            ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "8000", "-c", "1", f, "synth", "1", "sine", "440"}).exitCode, 0);
            files << f;
        }
    }
    void TearDown() override
    {
        qunsetenv("MMK_AUDIO_SIMULATED_DEVICES");
        // After a skip oldData and oldConfig were never filled, so writing them back would blank
        // the caller's variables.
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    // Each call is a run of its own. Options go between "gui" and the steps, as in "gui --answer
    // 102 ...", and the output of all steps arrives together in one result.
    mmktest::RunResult Gui(const QStringList& steps, const QStringList& options = {})
    {
        return Mmkcli(QStringList{QStringLiteral("gui")} + options + steps, 180000);
    }
    // Writes one entry per line with a closing newline, so {"/x/old.mp3"} becomes "/x/old.mp3\n",
    // the exact bytes the chooser test compares later. The returned path identifies the playlist
    // in steps and queries.
    QString Playlist(const QString& name, const QStringList& entries)
    {
        const QString m3u = home + QLatin1Char('/') + name;
        QFile f(m3u);
        // EXPECT instead of ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((entries.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        // Closing flushes the text to disk before another process is asked to register the file.
        f.close();
        const auto r = Mmkcli({"playlist", "register", m3u});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return m3u;
    }
    QString Sql(const QString& s) { return Mmkcli({"sql", s}).out.trimmed(); }
    QString Add() const { return QStringLiteral("playlist add ") + files.join(QLatin1Char(' ')); }

    QString home;
    QStringList files;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace

TEST_F(PlaylistManagerGui, TheChooserAppendsToTheChosenPlaylistOrMakesANewOne)
{
    const QString first = Playlist(QStringLiteral("first.m3u"), {QStringLiteral("/x/old.mp3")});
    const QString second = Playlist(QStringLiteral("second.m3u"), {QStringLiteral("/x/older.mp3")});
    const QString gone = Playlist(QStringLiteral("gone.m3u"), {QStringLiteral("/x/gone.mp3")});
    // The path is compared with both name columns, so the row is found whichever of the two holds
    // it.
    Sql(QStringLiteral("update metadata set deleted = 1 where '") + gone + QStringLiteral("' in (filename, sourcefilename)"));
    const QString fresh = home + QStringLiteral("/fresh.m3u");
    // Two sends in one run: with entry 1 (b.wav) focused, OK takes the selected second.m3u; with
    // entry 0 (a.wav) focused, Button1 makes a new playlist at the path given by --file. The
    // playlists are dumped while the chooser is open and before either send changes anything.
    const auto r = Gui({"playlist show", Add(), "playlist focus 1", "playlist send select panel", "dump playlists",
                        "playlists select " + second, "press btnOK", "playlist focus 0", "playlist send select panel", "press Button1",
                        "dump recentplaylists"},
                       {"--file", fresh});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QStringList listed;
    for (const QString& row : Lines(r.out, "row|"))
        if (Field(row, 5).contains(QLatin1Char('P')))
            listed << Field(row, 3);
    EXPECT_EQ(listed, (QStringList{first, second})) << "only undeleted playlists: " << r.out.toStdString();
    // OK appended the focused panel entry to the chosen file, nothing else.
    const QString text = QString::fromUtf8(Read(second));
    // Only the file name is looked for, so the check holds for an absolute and for a relative
    // entry.
    EXPECT_TRUE(text.contains(QFileInfo(files[1]).fileName())) << text.toStdString();
    EXPECT_FALSE(text.contains(QFileInfo(files[0]).fileName())) << text.toStdString();
    EXPECT_EQ(Read(first), QByteArray("/x/old.mp3\n"));
    // "Neu..." asked for a new file and wrote the entry there.
    EXPECT_TRUE(QString::fromUtf8(Read(fresh)).contains(QFileInfo(files[0]).fileName())) << r.out.toStdString();
    const QStringList added = Lines(r.out, "added|");
    // Fatal, since the next lines index both elements.
    ASSERT_EQ(added.size(), 2) << r.out.toStdString();
    // The newest comes first: fresh.m3u was written after second.m3u but is listed before it.
    EXPECT_EQ(Field(added[0], 1), fresh);
    EXPECT_EQ(Field(added[1], 1), second);
}

TEST_F(PlaylistManagerGui, DeletedPlaylistsLeaveTheRecentListsAndUndoBringsThemBack)
{
    const QString keep = Playlist(QStringLiteral("keep.m3u"), {QStringLiteral("/x/a.mp3")});
    const QString drop = Playlist(QStringLiteral("drop.m3u"), {QStringLiteral("/x/b.mp3")});
    // Both become recent playlists by titles sent to them.
    auto r = Gui({"playlist show", Add(), "playlist focus 0", "playlist send append " + keep + " panel",
                  "playlist send append " + drop + " panel", "dump recentplaylists"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    ASSERT_EQ(Lines(r.out, "added|").size(), 2) << r.out.toStdString();

    // The order of steps carries the test: the manager's list is dumped before it closes, the
    // recent lists after the deletion but before acUndo, so they show the state without drop.m3u.
    r = Gui({"action mnDeletePlaylist", "playlists select " + drop, "action acDelete", "dump playlists", "press btnCancel",
             "dump recentplaylists", "action acUndo"},
            {"--answer", "102"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QStringList listed;
    for (const QString& row : Lines(r.out, "row|"))
        if (Field(row, 5).contains(QLatin1Char('P')))
            listed << Field(row, 3);
    EXPECT_EQ(listed, QStringList{keep}) << r.out.toStdString();
    const QStringList added = Lines(r.out, "added|");
    ASSERT_EQ(added.size(), 1) << r.out.toStdString();
    EXPECT_EQ(Field(added[0], 1), keep) << "the deleted playlist left the recent lists";
    // The undo rolled the explorer's transaction back: the row is there again.
    EXPECT_EQ(Sql(QStringLiteral("select deleted from metadata where '") + drop + QStringLiteral("' in (filename, sourcefilename)")), QStringLiteral("0"));
    EXPECT_TRUE(QFileInfo::exists(drop));

    // Without the undo the mark stays for the commit.
    r = Gui({"action mnDeletePlaylist", "playlists select " + drop, "action acDelete", "press btnCancel"}, {"--answer", "102"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Read by a separate run after the window's run has ended, so the mark must have been stored
    // and not just held in memory.
    EXPECT_EQ(Sql(QStringLiteral("select deleted from metadata where '") + drop + QStringLiteral("' in (filename, sourcefilename)")), QStringLiteral("1"));
}

TEST_F(PlaylistManagerGui, TheManagerOpensAPlaylistInThePanelAndOffersExportAndRepair)
{
    const QString list = Playlist(QStringLiteral("open.m3u"), {files[0], files[1]});
    const auto r = Gui({"action mnDeletePlaylist", "playlists select " + list, "dump playlist-actions", "action acOpen", "dump playlist"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList actions = Lines(r.out, "action|");
    // The main window hands the manager its export dialog and repair window.
    EXPECT_TRUE(actions.contains(QStringLiteral("action|acExport|1|1"))) << r.out.toStdString();
    EXPECT_TRUE(actions.contains(QStringLiteral("action|acRepair|1|1"))) << r.out.toStdString();
    EXPECT_TRUE(actions.contains(QStringLiteral("action|acRemove|0|0")) || actions.contains(QStringLiteral("action|acRemove|1|0")))
        << "the delete question offers the removal";
    // Either language's caption will do, as the fixture sets no language.
    EXPECT_TRUE(Lines(r.out, "button|").contains(QStringLiteral("button|btnExport|1|Exportieren...")) ||
                Lines(r.out, "button|").contains(QStringLiteral("button|btnExport|1|Export...")))
        << r.out.toStdString();
    const QStringList entries = Lines(r.out, "entry|");
    ASSERT_EQ(entries.size(), 2) << r.out.toStdString();
    // value(0) yields an empty string when no such line was dumped, where an index would run past
    // the end.
    EXPECT_EQ(Field(Lines(r.out, "playlist|").value(0), 2), list);
}
