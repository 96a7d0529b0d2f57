// The player windows beyond playing: dragging entries within and onto the
// playlist panel, titles dragged from the library, sending titles to playlist
// files, the extra playlist windows across a restart, the play history fed by
// every start, the tempo sliders, pre-listening from the playlist, and bad
// input while playing (a vanished entry, a truncated MP3, a device that goes).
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

// The files of the entry lines, in order.
QStringList EntryFiles(const QString& out)
{
    QStringList files;
    for (const QString& l : Lines(out, "entry|"))
        files << Field(l, 2);
    return files;
}

// Each Gui call is a separate start of the program on the same data and configuration directories.
// What one run stores is therefore there for the next run of the same test, which the tests about
// restarts and the play history build on, while a new test begins with empty directories.
class PlayerWindowsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox is missing";
        home = mmktest::FreshDir(QStringLiteral("playerwindows"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        // From here on TearDown has something to put back, even if one of the following assertions
        // leaves SetUp.
        restore = true;
        // Only the "No sound" device unless a test asks for more.
        qputenv("MMK_AUDIO_SIMULATED_DEVICES", "0");
        // No question about the changed playlist may wait at the end of a run.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "QuerySavePlaylist", "0"}).exitCode, 0);
        for (const char* n : {"a", "b", "c"})
            files << Tone(QLatin1String(n), 20);
    }
    void TearDown() override
    {
        // Comes before the restore check because some tests set this variable to values of their
        // own, which must not reach later tests.
        qunsetenv("MMK_AUDIO_SIMULATED_DEVICES");
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString Tone(const QString& name, int seconds)
    {
        const QString f = home + QStringLiteral("/%1.wav").arg(name);
        const auto r = mmktest::Run(QStringLiteral("sox"),
                                    {"-n", "-r", "44100", "-c", "2", f, "synth", QString::number(seconds), "sine", "440", "vol", "0.2"});
        // The assertion must be an EXPECT, because the fatal ASSERT macros can be used only in
        // functions that return void.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return f;
    }
    mmktest::RunResult Gui(const QStringList& steps, const QStringList& options = {})
    {
        // The options stand between the word gui and the steps. The tests use them to answer the
        // dialogs that the steps open, with --file for file dialogs and --answer for questions.
        return Mmkcli(QStringList{QStringLiteral("gui")} + options + steps, 180000);
    }
    QString Add() const { return QStringLiteral("playlist add ") + files.join(QLatin1Char(' ')); }
    QString WriteM3u(const QString& name, const QStringList& entries)
    {
        const QString m3u = home + QLatin1Char('/') + name;
        QFile f(m3u);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // One path per line, with a newline after the last one too. The file is closed when f goes
        // out of scope on return, so its content is written before a program reads it.
        f.write((entries.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return m3u;
    }
    // One imported MP3 title; its track id.
    QString ImportTitle()
    {
        // An empty result tells the caller that lame is missing, and the caller then skips its
        // test.
        if (!mmktest::HaveProgram(QStringLiteral("lame")))
            return QString();
        const QString dir = home + QStringLiteral("/music/Anna Berg/Platte");
        QDir().mkpath(dir);
        // The source tone lies outside the imported album directory and is removed before the
        // import, so the MP3 is the one title found.
        const QString wav = home + QStringLiteral("/music/.t.wav");
        EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "2", "sine", "330"}).exitCode, 0);
        EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", "Anna Berg", "--tl", "Platte", "--tt", "Lied", "--tn",
                                                        "1", wav, dir + QStringLiteral("/1.mp3")})
                      .exitCode,
                  0);
        QFile::remove(wav);
        // Kept in a member because the function returns the track id, while the tests also have to
        // compare the path.
        libraryFile = dir + QStringLiteral("/1.mp3");
        EXPECT_EQ(Mmkcli({"import", dir}, 300000).exitCode, 0);
        const auto r = Mmkcli({"sql", "select trackid from title where deleted = 0"});
        // A single title has been imported into a fresh database, so the first line of the answer
        // is its id.
        return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed();
    }

    QString home, libraryFile;
    QStringList files;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace

TEST_F(PlayerWindowsGui, DraggingEntriesReordersAndCopiesFromAWindow)
{
    const QString m3u = WriteM3u(QStringLiteral("other.m3u"), {files[2]});
    // The second drag undoes the first: a, b, c becomes b, c, a and then a, b, c again. The last
    // drag takes entry 0 of window 1 and drops it below entry 1 of the panel.
    const auto r = Gui({"playlist show", Add(), "playlist drag 0 2 below", "dump playlist", "playlist drag 2 0 above", "dump playlist",
                        "playlist drag 1 1 above", "playlist window " + m3u, "playlist drag 0 1 below from 1", "dump playlist",
                        "dump playlist 1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList drops = Lines(r.out, "drop|");
    ASSERT_EQ(drops.size(), 4) << r.out.toStdString();
    EXPECT_EQ(drops[2], QStringLiteral("drop|refused")) << "an entry dropped onto itself stays";
    const QStringList all = EntryFiles(r.out);
    // Three dumps of the panel, the last with the copied entry, and one of the window with its
    // single entry: 3 + 3 + 4 + 1 = 11.
    ASSERT_EQ(all.size(), 3 + 3 + 4 + 1) << r.out.toStdString();
    EXPECT_EQ(all.mid(0, 3), (QStringList{files[1], files[2], files[0]})) << "the first entry moved below the last";
    EXPECT_EQ(all.mid(3, 3), (QStringList{files[0], files[1], files[2]})) << "and back above the first";
    // The copied entry is the first of the two files[2], directly below b; the other is the
    // panel's own third entry.
    EXPECT_EQ(all.mid(6, 4), (QStringList{files[0], files[1], files[2], files[2]})) << "the window's entry copied below the second";
    EXPECT_EQ(all.mid(10, 1), QStringList{files[2]}) << "the window keeps its entry";
}

TEST_F(PlayerWindowsGui, LibraryTitlesDropAndSendToPlaylists)
{
    const QString id = ImportTitle();
    if (id.isEmpty())
        GTEST_SKIP() << "lame is missing";
    const QString fresh = home + QStringLiteral("/fresh.m3u");
    const QString existing = WriteM3u(QStringLiteral("existing.m3u"), {files[0]});
    // Three ways of sending are used. The new list takes its name from the --file option, the
    // second names its target, and the third picks it in the selection dialog. The word list sends
    // the library's title, panel the focused playlist entry.
    const auto r = Gui({"playlist show", Add(), "gototrack " + id, "playlist droplib above 1", "dump playlist", "playlist send new list",
                        "playlist send append " + existing + " list", "playlist focus 0", "playlist send select panel",
                        "playlists select " + existing, "press btnOK", "dump recentplaylists", "dump repeat"},
                       {"--file", fresh});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Dropping above entry 1 puts the library's title between a and b.
    EXPECT_EQ(EntryFiles(r.out), (QStringList{files[0], libraryFile, files[1], files[2]})) << r.out.toStdString();
    QFile f(fresh);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the new playlist was written";
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QFileInfo(libraryFile).fileName()));
    QFile e(existing);
    ASSERT_TRUE(e.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(e.readAll());
    EXPECT_TRUE(text.contains(QFileInfo(libraryFile).fileName())) << text.toStdString();
    EXPECT_GE(text.count(QFileInfo(files[0]).fileName()), 2) << "the panel's focused entry appended once more: " << text.toStdString();
    const QStringList added = Lines(r.out, "added|");
    ASSERT_EQ(added.size(), 2) << r.out.toStdString();
    EXPECT_EQ(Field(added[0], 1), existing) << "the last playlist sent to is on top";
    EXPECT_EQ(Field(added[1], 1), fresh);
    // F4 repeats the sending to the playlist last sent to.
    const QStringList repeat = Lines(r.out, "repeat|");
    ASSERT_EQ(repeat.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(repeat[0].contains(QStringLiteral("existing.m3u (") + home + QStringLiteral("/)"))) << repeat[0].toStdString();
    const auto rows =
        Mmkcli({"sql", "select count(*) from metadata where deleted = 0 and (filename like '%.m3u' or sourcefilename like '%.m3u')"});
    // The existing list was sent to twice and the new one once, but the count goes by file and not
    // by sending.
    EXPECT_EQ(rows.out.trimmed(), QStringLiteral("2")) << "both files registered once: " << rows.out.toStdString();
}

TEST_F(PlayerWindowsGui, PlaylistWindowsAndRecentFilesComeBackAfterARestart)
{
    const QString kept = WriteM3u(QStringLiteral("kept.m3u"), {files[0], files[1]});
    const QString gone = WriteM3u(QStringLiteral("gone.m3u"), {files[2]});
    // The windows open when the program ends are stored by its close query.
    auto r = Gui({"playlist window " + kept, "playlist window " + gone, "playlist open " + kept});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "closed|").value(0).section(QLatin1Char('|'), 1, 1), QStringLiteral("1")) << r.out.toStdString();
    // Deleted between two runs, so the next start finds a stored window and a recent entry whose
    // file no longer exists.
    ASSERT_TRUE(QFile::remove(gone));
    r = Gui({"dump playlist 1", "dump recentplaylists"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(EntryFiles(r.out), (QStringList{files[0], files[1]})) << "the window of the kept file is open again";
    // Both lists were opened in the first run. The deleted one has gone from the recent files as
    // well.
    EXPECT_EQ(Lines(r.out, "recent|"), QStringList{QStringLiteral("recent|") + kept});
    r = Gui({"dump playlist 2"});
    // The dump of a second window makes the run fail, which shows that no such window exists.
    EXPECT_NE(r.exitCode, 0) << "a vanished playlist's window is not reopened";
}

TEST_F(PlayerWindowsGui, ACancelledSaveQuestionKeepsTheProgramOpen)
{
    // Turns the question back on, which SetUp switched off for the other tests.
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "QuerySavePlaylist", "1"}).exitCode, 0);
    // The two answers are used in order. Cancel goes to the step that asks whether the program may
    // close, and No to the question that comes when the run itself ends with the list still
    // changed.
    const auto r = Gui({"playlist show", Add(), "playlist closequery"}, {"--answer", "Cancel", "--answer", "No"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "closequery|"), QStringList{QStringLiteral("closequery|0")});
}

TEST_F(PlayerWindowsGui, EveryStartReachesThePlayHistory)
{
    // Titles that played a while stay; one stopped within its first seconds
    // leaves no trace.
    const auto r = Gui({"player stepped", "playlist show", Add(), "playlist focus 0", "action acPlayFile", "wait 5000",
                        "action acPlayNextTrack", "wait 5000", "action acPlayNextTrack", "action acStopPlaying", "dump history"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList rows = Lines(r.out, "history|");
    ASSERT_EQ(rows.size(), 2) << r.out.toStdString();
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), -1), files[1]) << "newest first";
    EXPECT_EQ(rows[1].section(QLatin1Char('|'), -1), files[0]);
    // The history is kept for the next start.
    const auto again = Gui({"dump history"});
    EXPECT_EQ(Lines(again.out, "history|").size(), 2) << again.out.toStdString();
}

TEST_F(PlayerWindowsGui, TempoSlidersReachThePlayerOnlyWithTempoEffects)
{
    auto r = Gui({"dump tempo"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Field(Lines(r.out, "tempo|").value(0), 1), QStringLiteral("0")) << "hidden without tempo effects";
    // Stored between the two runs, because the setting has to be there when the program starts.
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "UseFX", "1"}).exitCode, 0);
    r = Gui({"playlist show", Add(), "playlist focus 0", "action acPlayFile", "set TrackBarTempo=20", "set TrackBarSamplerate=-10",
             "dump tempo"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The first field is now 1 instead of 0, and the pair 20 and -10 appears twice.
    EXPECT_EQ(Lines(r.out, "tempo|").value(0), QStringLiteral("tempo|1|20|-10|20|-10|1"));
}

TEST_F(PlayerWindowsGui, PrelisteningFromThePlaylistStepsThroughItsRows)
{
    // Replaces the 0 from SetUp, since this test needs more than the silent device. TearDown
    // removes the variable again.
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "2:1");
    const auto r = Gui({"playlist show", Add(), "playlist focus 1", "action acPreListen", "dump prelisten", "action acPreListenNext",
                        "dump prelisten", "action acPreListenNext", "dump prelisten", "dump playlist", "dump player"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList pre = Lines(r.out, "prelisten|");
    ASSERT_EQ(pre.size(), 3) << r.out.toStdString();
    // Starting at the focused entry 1, the rows go 1, 2 and then 0.
    EXPECT_EQ(Field(pre[0], 2), files[1]) << "the focused entry";
    EXPECT_EQ(Field(pre[1], 2), files[2]);
    EXPECT_EQ(Field(pre[2], 2), files[0]) << "next wraps to the first row";
    EXPECT_TRUE(Field(Lines(r.out, "entry|0|").value(0), 3).contains(QLatin1Char('F'))) << "the list's focus follows";
    EXPECT_EQ(Field(Lines(r.out, "player|").value(0), 1), QStringLiteral("none")) << "the main output is left alone";
}

TEST_F(PlayerWindowsGui, AVanishedEntryIsSkippedAndPlayGoesOn)
{
    const QString m3u = WriteM3u(QStringLiteral("holes.m3u"), {files[0], home + QStringLiteral("/vanished.wav"), files[2]});
    // The step to the next title lands on the missing entry 1, and the program goes on to entry 2
    // without another command.
    const auto r = Gui({"playlist open " + m3u, "playlist focus 0", "action acPlayFile", "action acPlayNextTrack", "dump player",
                        "dump playlist"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QString player = Lines(r.out, "player|").value(0);
    EXPECT_EQ(Field(player, 1), QStringLiteral("playing")) << r.out.toStdString();
    EXPECT_EQ(Field(player, 2), files[2]) << "the missing title was skipped";
    EXPECT_TRUE(Field(Lines(r.out, "entry|2|").value(0), 3).contains(QLatin1Char('P'))) << r.out.toStdString();
}

TEST_F(PlayerWindowsGui, ATruncatedMp3EndsAndTheNextTitlePlays)
{
    if (!mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "lame is missing";
    const QString wav = Tone(QStringLiteral("long"), 8);
    const QString mp3 = home + QStringLiteral("/cut.mp3");
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "128", wav, mp3}).exitCode, 0);
    QFile f(mp3);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Cutting the tail leaves the beginning of the file intact, so it still opens. At a constant
    // 128 kbit/s a third of 8 s is about 2.7 s of sound, well within the 6000 ms waited below.
    ASSERT_TRUE(f.resize(f.size() / 3)) << "the file breaks off after a third";
    f.close();
    const QString m3u = WriteM3u(QStringLiteral("cut.m3u"), {mp3, files[1]});
    // The follow-up to the title's end is asked for explicitly with the refresh steps, after the
    // clock has run past it.
    const auto r = Gui({"player stepped", "playlist open " + m3u, "playlist focus 0", "action acPlayFile", "dump player", "wait 6000",
                        "player refresh", "wait 500", "player refresh", "dump player"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList players = Lines(r.out, "player|");
    ASSERT_EQ(players.size(), 2) << r.out.toStdString();
    EXPECT_EQ(Field(players[0], 2), mp3) << "the truncated file starts";
    EXPECT_EQ(Field(players[1], 1), QStringLiteral("playing"));
    EXPECT_EQ(Field(players[1], 2), files[1]) << "after its last whole frame the next title plays";
}

TEST_F(PlayerWindowsGui, ADeviceThatVanishesWhilePlayingFallsBack)
{
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "3:1");
    // The title plays on device 3 when the number of simulated devices drops to 1. The device
    // check then has to notice that its output is gone.
    const auto r = Gui({"player stepped", "device main 3", "playlist show", Add(), "playlist focus 0", "action acPlayFile", "wait 500",
                        "dump player",
                        "simdevices 1", "idle 400", "devicecheck", "wait 500", "dump player"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList players = Lines(r.out, "player|");
    ASSERT_EQ(players.size(), 2) << r.out.toStdString();
    EXPECT_EQ(Field(players[0], 6), QStringLiteral("Simulated device 3"));
    // The test leaves open which device takes over. It must be a different one and it must have a
    // name.
    EXPECT_NE(Field(players[1], 6), QStringLiteral("Simulated device 3")) << r.out.toStdString();
    EXPECT_FALSE(Field(players[1], 6).isEmpty());
}

TEST_F(PlayerWindowsGui, TitlesAddedThroughTheFileDialog)
{
    const auto r = Gui({"playlist show", "action acPlaylistAddTitle", "dump playlist", "action acPlaylistAddTitle", "dump playlist"},
                       {"--file", files[2] + QLatin1Char('|') + files[0]});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Two dumps of two entries each. Had the second dialog added its files again, the second dump
    // would hold four and the total would be six.
    EXPECT_EQ(EntryFiles(r.out), (QStringList{files[2], files[0], files[2], files[0]})) << "a cancelled dialog adds nothing";
}
