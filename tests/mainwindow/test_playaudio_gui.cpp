// The main window's audio area end to end through "mmkcli gui": the output
// column of the player dump, pre-listening on a second (simulated) output
// with its own volume, the equalizer page and presets, the history window
// and the visualisation, on "No sound" or simulated devices.
#include "MainWindowSessionFixture.h"
#include "common/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;
using mainwindowtest::Lines;
using mainwindowtest::Field;

// Each test gets a fresh data and config home through the environment, which every mmkcli process
// started by the test inherits. Separate Gui calls within one test share that home, so a later run
// can check what an earlier one stored.
class PlayAudioGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp at this point, with the environment untouched and restore
        // still false.
        if (!mmktest::HaveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox missing";
        home = mmktest::FreshDir(QStringLiteral("audiohome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        // Set only once both old values are held and replaced. Set earlier, a skipped test would
        // make TearDown write empty values over the caller's directories.
        restore = true;
        music = mmktest::FreshDir(QStringLiteral("audiomusic"));
        // Needs the two variables above to be in place already, so that the language lands in the
        // test's own home.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
    }
    void TearDown() override
    {
        // Stands before the restore check because the tests set this variable themselves. Left in
        // place, it would carry over into the next test of the same process.
        qunsetenv("MMK_AUDIO_SIMULATED_DEVICES");
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    // Writes a stereo sine at half volume and returns its path. A failing sox is reported with
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the caller then goes
    // on with a path that may not exist.
    QString Tone(const QString& name, int hz, int seconds = 20)
    {
        const QString f = music + QLatin1Char('/') + name;
        const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", f, "synth", QString::number(seconds), "sine",
                                                           QString::number(hz), "vol", "0.5"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return f;
    }
    // Starts a new program for each call, options first and then the steps in order. Nothing in
    // memory survives between two calls, only what was written to the home.
    mmktest::RunResult Gui(const QStringList& options, const QStringList& steps)
    {
        return Mmkcli(QStringList{QStringLiteral("gui")} + options + steps, 300000);
    }
    QString home, music;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace

TEST_F(PlayAudioGui, PrelisteningOnASecondOutputKeepsEachVolume)
{
    // Has to be set before Gui, because the child process takes its environment when it starts.
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "2:1");
    const QString a = Tone(QStringLiteral("a.wav"), 440), b = Tone(QStringLiteral("b.wav"), 880);
    // The waits come before the dumps so that both positions have time to leave zero. Stopping
    // between the two prelisten dumps gives one line for the running and one for the stopped
    // state.
    auto r = Gui({}, {"dump devices", "play " + a, "prelisten " + b + " Artist Title", "prelistenvolume 30", "wait 2000", "idle 120000 advanced", "dump player",
                      "dump prelisten", "prelisten stop", "dump prelisten", "device prelisten 1", "dump devices"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Collects the lines of both device dumps, hence a lower bound on the size instead of an exact
    // one. Index 0 still belongs to the first dump.
    const QStringList devices = Lines(r.out, "device|0|");
    ASSERT_GE(devices.size(), 3) << r.out.toStdString();
    EXPECT_EQ(devices[0], QStringLiteral("device|0|0|No sound|0|1")) << "No sound first";
    EXPECT_EQ(Lines(r.out, "devices|").value(0), QStringLiteral("devices|1|1")) << "two devices: pre-listening offered";
    const QString player = Lines(r.out, "player|").value(0);
    const QString pre = Lines(r.out, "prelisten|").value(0);
    EXPECT_EQ(Field(player, 1), QStringLiteral("playing")) << r.out.toStdString();
    EXPECT_EQ(Field(pre, 1), QStringLiteral("playing"));
    EXPECT_GT(Field(player, 3).toLongLong(), 0) << "both positions advance";
    EXPECT_GT(Field(pre, 3).toLongLong(), 0);
    EXPECT_EQ(Field(player, 4), QStringLiteral("100")) << "the main volume stays";
    EXPECT_EQ(Field(pre, 4), QStringLiteral("30"));
    // The output stands in field 6 of the player line but in field 5 of the prelisten line,
    // counting the prefix as field 0.
    EXPECT_NE(Field(player, 6), Field(pre, 5)) << "the outputs are kept apart";
    EXPECT_EQ(Field(pre, 6), QStringLiteral("Artist"));
    // Index 1 is the dump after the stop. If it is missing, value() gives an empty string and the
    // check fails without an out-of-range access.
    EXPECT_EQ(Field(Lines(r.out, "prelisten|").value(1), 1), QStringLiteral("none"));
    // Choosing the main output's device for pre-listening moves the main one.
    const QStringList after = Lines(r.out, "device|1|");
    EXPECT_TRUE(after.contains(QStringLiteral("device|1|1|Simulated device 1|1|1"))) << r.out.toStdString();
}

TEST_F(PlayAudioGui, APrelistenedTitleIsQueuedAsTheNextOneOfThePlaylist)
{
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "2:1");
    const QString a = Tone(QStringLiteral("a.wav"), 440, 5), b = Tone(QStringLiteral("b.wav"), 880, 5);
    auto r = Gui({}, {"play " + a, "prelisten " + b + " Artist Title", "dump playlist", "action acSetPrelistenTrackToPlayList",
                      "dump playlist", "dump prelisten", "dump actions"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The pre-listened file is in the playlist afterwards (the first dump
    // does not list it), and pre-listening has stopped.
    EXPECT_EQ(r.out.count(QStringLiteral("b.wav")), 1) << r.out.toStdString();
    EXPECT_EQ(Field(Lines(r.out, "prelisten|").value(0), 1), QStringLiteral("none")) << r.out.toStdString();
    // The bars on both sides make the filter match the complete action name, not a longer one that
    // contains it.
    const QString entry = Lines(r.out, "action|").filter(QStringLiteral("|acSetPrelistenTrackToPlayList|")).value(0);
    EXPECT_EQ(Field(entry, 5), QStringLiteral("0")) << "nothing is pre-listened any more: " << entry.toStdString();
}

TEST_F(PlayAudioGui, PlayerDumpNamesTheOutputAndAVanishedDeviceFallsBack)
{
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "3:1");
    const QString a = Tone(QStringLiteral("a.wav"), 440);
    auto r = Gui({}, {"device main 3", "play " + a, "wait 1000", "dump player"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Field(Lines(r.out, "player|").value(0), 6), QStringLiteral("Simulated device 3")) << r.out.toStdString();
    // The second run gets no device step. It shares the home in which the first run chose device
    // 3, and now starts with a different device setting.
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "0");
    r = Gui({}, {"play " + a, "wait 500", "dump player"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(Field(Lines(r.out, "player|").value(0), 6), QStringLiteral("No sound")) << r.out.toStdString();
}

TEST_F(PlayAudioGui, EqualizerBandsReachThePlayerAndPresetsComeBack)
{
    const QString a = Tone(QStringLiteral("a.wav"), 440);
    // "--input" supplies the name for the save action, which shows up as "Warm" in the state line.
    // The first dump must come before the reset, as it checks the saved values.
    auto r = Gui({"--input", "Warm"}, {"play " + a, "eqband 3 -60", "reverb 180", "wait 200", "action acSaveEqualizerAs", "dump equalizer",
                                       "action acResetEqualizer", "wait 200", "dump equalizer"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList eq = Lines(r.out, "eq|3|");
    ASSERT_EQ(eq.size(), 2) << r.out.toStdString();
    // The slider counts tenths of a decibel with the sign turned round: -60 becomes 6.
    EXPECT_EQ(Field(eq[0], 4), QStringLiteral("6")) << "slider -60 is +6 dB";
    EXPECT_EQ(Field(eq[0], 5), QStringLiteral("6")) << "the filter chain holds it";
    EXPECT_EQ(Field(eq[0], 6), QStringLiteral("100Hz"));
    const QStringList state = Lines(r.out, "eqstate|");
    EXPECT_EQ(state.value(0), QStringLiteral("eqstate|1|Warm|1|180|-0.96")) << r.out.toStdString();
    EXPECT_EQ(Field(eq[1], 4), QStringLiteral("0")) << "reset";
    EXPECT_EQ(Field(state.value(1), 3), QStringLiteral("0")) << "save disabled after a reset";
    // A new run starts with the stored current equalizer.
    r = Gui({}, {"dump equalizer"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Field(Lines(r.out, "eq|3|").value(0), 4), QStringLiteral("0"));
    // The reset put band 3 back to 0 but left the reverb alone, so the 180 of the first run is
    // still there in the new one.
    EXPECT_EQ(Field(Lines(r.out, "eqstate|").value(0), 4), QStringLiteral("180")) << r.out.toStdString();
}

TEST_F(PlayAudioGui, HistoryWindowListsRemovesAndSaves)
{
    const QString txt = home + QStringLiteral("/h.txt");
    // The row number counts from 0 in the order shown: with c, b, a listed, row 1 is b.
    auto r = Gui({"--answer", "Yes", "--file", txt},
                 {"historyplay /m/a.mp3 A Ta", "historyplay /m/b.mp3 B Tb", "historyplay /m/c.mp3 C Tc", "action acShowPlayedFiles",
                  "dump history", "history acRemoveSelected 1", "dump history", "history acSaveToFile"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList h = Lines(r.out, "history|");
    // Three rows from the first dump and two from the second, so h[0] to h[2] are before the
    // removal and h[3] and h[4] after it.
    ASSERT_EQ(h.size(), 5) << r.out.toStdString();
    EXPECT_EQ(Field(h[0], 3), QStringLiteral("Tc")) << "newest first";
    EXPECT_EQ(Field(h[0], 7), QStringLiteral("/m/c.mp3"));
    EXPECT_EQ(Field(h[4], 7), QStringLiteral("/m/a.mp3")) << "b removed";
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // FF FE is the byte order mark of UTF-16 little endian.
    EXPECT_TRUE(f.readAll().startsWith("\xFF\xFE"));
    // The removal was stored.
    r = Gui({}, {"dump history"});
    EXPECT_EQ(Lines(r.out, "history|").size(), 2) << r.out.toStdString();
}

TEST_F(PlayAudioGui, VisualizationRunsWithoutPresetsAndListsOnlyMilkFiles)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("audiopresets"));
    // All three files get the same content, so only their names can decide which one is listed.
    for (const char* n : {"vis_milk.dll", "Aorta.svp", "a.milk"}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[preset00]\nzoom=1.0\n");
    }
    ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "VisualizationPluginDir", dir}).exitCode, 0);
    const QString a = Tone(QStringLiteral("a.wav"), 1000);
    const QString shot = home + QStringLiteral("/vis.png");
    auto r = Gui({}, {"play " + a, "wait 500", "action acVisualization", "wait 1000", "dump visualization", "vispreset 0", "dump visualization",
                      "viswindow", "shot " + shot});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList v = Lines(r.out, "vis|");
    // One line per dump: v[0] is taken before the preset is chosen, v[1] after it.
    ASSERT_EQ(v.size(), 2) << r.out.toStdString();
    EXPECT_EQ(Field(v[0], 4), QStringLiteral("1")) << "one preset listed";
    EXPECT_GT(Field(v[0], 5).toDouble(), 0.3) << "bars follow the title";
    EXPECT_EQ(Field(v[1], 3), dir + QStringLiteral("/a.milk"));
    // QFileInfo gives size 0 for a missing file, so this covers both a shot that was never written
    // and an empty one.
    EXPECT_TRUE(QFileInfo(shot).size() > 0);
}
