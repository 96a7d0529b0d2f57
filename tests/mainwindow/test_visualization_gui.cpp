// The visualisation window through "mmkcli gui" while a title plays on
// "No sound": a broken preset is refused with a clear message and playback
// goes on; without OpenGL (offscreen) a chosen preset leaves the built-in
// bars with the reason; under Xvfb a projectM preset renders frames that
// differ from a blank picture of the window.
#include "MainWindowSessionFixture.h"
#include "common/RealDisplay.h"
#include "common/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;
using mainwindowtest::Lines;
using mainwindowtest::Field;

// A small preset of our own: a moving waveform with colours cycling over
// time and an outer border, so every frame draws something.
const char* const kPreset = "[preset00]\n"
                            "fRating=3.0\n"
                            "fDecay=0.95\n"
                            "zoom=1.02\n"
                            "rot=0.01\n"
                            "nWaveMode=2\n"
                            "fWaveScale=1.5\n"
                            "wave_r=1.0\n"
                            "wave_g=0.5\n"
                            "wave_b=0.2\n"
                            "wave_a=1.0\n"
                            "ob_size=0.05\n"
                            "ob_r=1.0\n"
                            "ob_g=0.3\n"
                            "ob_a=1.0\n"
                            "per_frame_1=wave_r = 0.5 + 0.5*sin(time*1.3);\n"
                            "per_frame_2=wave_g = 0.5 + 0.5*sin(time*1.7 + bass);\n"
                            "per_frame_3=ob_b = 0.5 + 0.5*sin(time*2.1);\n";

// Gives each test a fresh home, an empty preset folder that the settings point to, and a tone to
// play. A test fills the folder with Write, runs the program with a list of steps, then judges the
// printed "vis|", "player|" and "error|" lines and the window pictures. The environment is
// process-wide, so what SetUp changes has to be undone in TearDown.
class VisualizationGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")))
            GTEST_SKIP() << "sox missing";
        home = mmktest::FreshDir(QStringLiteral("vishome"));
        // Saved before the overwrite below; TearDown writes these values back.
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        qputenv("MMK_AUDIO_SIMULATED_DEVICES", "0");
        // Set only once the old values are saved. googletest calls TearDown even after a skip in
        // SetUp, and without this flag it would then overwrite both XDG variables with empty
        // strings.
        restore = true;
        presets = mmktest::FreshDir(QStringLiteral("vispresetsgui"));
        // The tests look for German wording such as "keine gültige Voreinstellung", so the
        // language is fixed. Both settings are written after the XDG variables were redirected, so
        // that they go to the fresh home.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "VisualizationPluginDir", presets}).exitCode, 0);
        tone = home + QStringLiteral("/tone.flac");
        // A stereo sweep of 20 seconds. It has to outlast the steps of a test, since the tests
        // expect the title to be still playing at their end.
        const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "44100", "-c", "2", tone, "synth", "20", "sine", "220-880", "vol", "0.6"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    void TearDown() override
    {
        // Stands before the check of the flag, so it happens after a skipped SetUp too.
        qunsetenv("MMK_AUDIO_SIMULATED_DEVICES");
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    void Write(const QString& name, const QByteArray& data)
    {
        QFile f(presets + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QString home, presets, tone;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

// Pixels of b that differ clearly from a (same size), as a share of all.
double Differing(const QImage& a, const QImage& b)
{
    // Null or unequal pictures count as no difference, so a missing screenshot fails the "greater
    // than" expectations instead of reading pixels out of range or dividing by zero.
    if (a.size() != b.size() || a.isNull())
        return 0;
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The three channel differences are added up and must exceed 30: a grey going from 10
            // to 20 in each channel gives exactly 30 and is not counted, while one more step in
            // blue gives 31 and is.
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 30)
                ++n;
        }
    // The product is formed in double, so large pictures cannot overflow int. With 100 x 100
    // pixels, 201 differing ones give 0.0201, just over the 0.02 the tests ask for.
    return double(n) / (double(a.width()) * a.height());
}

} // namespace

// Presets are chosen by index, and the prefixes a-, b- and c- tie the indexes to the files: 0 and
// 1 are the broken ones, 2 is the good one. A renamed or added .milk file can shift them.
TEST_F(VisualizationGui, BrokenPresetIsRefusedAndPlaybackGoesOn)
{
    Write(QStringLiteral("a-broken.milk"), "[preset00]\nper_frame_1=zoom = ((1 + bass;\n");
    // The explicit length of 7 keeps the bytes after the embedded zeros, which would otherwise end
    // the string. The literal is split after \x7f because the E that follows is itself a hex digit
    // and would be taken into the escape.
    Write(QStringLiteral("b-binary.milk"), QByteArray("\x7f" "ELF\0\0\1", 7));
    Write(QStringLiteral("c-good.milk"), kPreset);
    Write(QStringLiteral("vis_milk.dll"), "MZ");
    Write(QStringLiteral("Aorta.svp"), "MZ");
    const QString blank = home + QStringLiteral("/blank.png"), bars = home + QStringLiteral("/bars.png");
    // The order carries the checks: the blank picture is taken before the bars have had time to
    // paint, and the two player dumps enclose both refused presets, so the comparison below covers
    // the refusals.
    auto r = Mmkcli({"gui", "play " + tone, "wait 500", "action acVisualization", "viswindow", "shot " + blank, "wait 200", "shot " + bars,
                     "dump player", "vispreset 0", "vispreset 1",
                     "wait 1000", "dump player", "dump visualization", "vispreset 2", "wait 300", "dump visualization"},
                    300000);
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList asked = Lines(r.out, "error|");
    ASSERT_EQ(asked.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(asked[0].contains(QStringLiteral("a-broken.milk")) && asked[0].contains(QStringLiteral("keine gültige Voreinstellung")))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[1].contains(QStringLiteral("b-binary.milk"))) << asked[1].toStdString();
    // The title plays on and moves forward.
    const QStringList player = Lines(r.out, "player|");
    ASSERT_EQ(player.size(), 2) << r.out.toStdString();
    EXPECT_EQ(Field(player[1], 1), Field(player[0], 1));
    // Compared as numbers, since as text "900" would be greater than "1500". A field that is no
    // number becomes 0 in both dumps and fails the strict comparison.
    EXPECT_GT(Field(player[1], 3).toLongLong(), Field(player[0], 3).toLongLong()) << r.out.toStdString();
    const QStringList v = Lines(r.out, "vis|");
    ASSERT_EQ(v.size(), 2) << r.out.toStdString();
    EXPECT_EQ(Field(v[0], 3), QString()) << "no preset taken";
    // Five files were written; the .dll and the .svp drop out, which leaves 3.
    EXPECT_EQ(Field(v[0], 4), QStringLiteral("3")) << "only .milk files are offered";
    EXPECT_EQ(Field(v[0], 6), QStringLiteral("bars"));
    // Two files in each of two dumps make four lines, and the order within a dump is checked as
    // well.
    EXPECT_EQ(Lines(r.out, "foreign|"), (QStringList{"foreign|" + presets + "/Aorta.svp", "foreign|" + presets + "/vis_milk.dll",
                                                     "foreign|" + presets + "/Aorta.svp", "foreign|" + presets + "/vis_milk.dll"}))
        << "listed as not loadable in both dumps";
    EXPECT_GT(Field(v[0], 5).toDouble(), 0.3) << "the bars follow the title";
    const QImage a(blank), b(bars);
    ASSERT_FALSE(a.isNull());
    EXPECT_GT(Differing(a, b), 0.02) << "the built-in view painted bars";
    // The good one is taken; offscreen has no OpenGL, so the bars stay and
    // the status line says why.
    EXPECT_EQ(Field(v[1], 3), presets + QStringLiteral("/c-good.milk"));
    // Where the platform does provide OpenGL the preset may really be drawn, so the reason is
    // required only if the bars stayed.
    if (Field(v[1], 6) == QLatin1String("bars")) {
        EXPECT_TRUE(Field(v[1], 8).contains(QStringLiteral("OpenGL"))) << v[1].toStdString();
    }
}

// Takes three pictures: before the preset, after it has run for a while, and a little later. The
// first pair shows that it draws, the second that it moves.
TEST_F(VisualizationGui, ProjectMPresetRendersUnderXvfb)
{
    // An X server of its own, on a display number it chooses itself (two
    // servers started side by side never reach for the same one).
    mmktest::RealDisplay x(1280, 1024);
    ASSERT_TRUE(x.Ok()) << x.Error().toStdString();
    Write(QStringLiteral("waves.milk"), kPreset);
    const QString blank = home + QStringLiteral("/blank.png"), shot = home + QStringLiteral("/preset.png"),
                  later = home + QStringLiteral("/later.png");
    QStringList argv{QStringLiteral("gui")};
    argv << QStringLiteral("play ") + tone << QStringLiteral("wait 500") << QStringLiteral("action acVisualization")
         << QStringLiteral("viswindow") << QStringLiteral("shot ") + blank << QStringLiteral("vispreset 0") << QStringLiteral("wait 1500")
         << QStringLiteral("dump visualization") << QStringLiteral("shot ") + shot << QStringLiteral("wait 600")
         << QStringLiteral("shot ") + later << QStringLiteral("dump visualization") << QStringLiteral("dump player");
    // Started with the environment of the X server above instead of through Mmkcli, as the other
    // tests do. The server object is declared first and so is destroyed after the program.
    mmktest::RunningProgram app(mmktest::MmkcliPath(), argv, x.Environment());
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(app.WaitForEnd(180000)) << app.Out().toStdString();
    mmktest::RunResult r;
    r.out = app.Out();
    r.err = app.Err();
    r.exitCode = app.ExitCode();
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList v = Lines(r.out, "vis|");
    ASSERT_EQ(v.size(), 2) << r.out.toStdString();
    // Checked only after the exit code and the number of dumps, so a crash still fails the test
    // and only the lack of OpenGL skips it.
    if (Field(v[0], 6) != QLatin1String("projectm"))
        GTEST_SKIP() << "this X server offers no OpenGL 3.3: " << Field(v[0], 8).toStdString();
    EXPECT_EQ(Field(v[0], 3), presets + QStringLiteral("/waves.milk"));
    EXPECT_GE(Field(v[0], 7).toInt(), 20) << "a frame every timer tick";
    // The second dump follows another wait; an equal count would mean that drawing had stopped.
    EXPECT_GT(Field(v[1], 7).toInt(), Field(v[0], 7).toInt());
    EXPECT_EQ(Field(v[1], 8), QString()) << "no failure told";
    const QImage a(blank), b(shot), c(later);
    ASSERT_FALSE(a.isNull());
    // Differing gives 0 for unequal sizes, which would look like a preset that drew nothing; this
    // tells the two apart.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(Differing(a, b), 0.02) << "the preset drew into the window";
    EXPECT_GT(Differing(b, c), 0.005) << "and keeps moving";
    // value(0) yields an empty string when there is no player line, so the expectation fails
    // instead of indexing out of range.
    EXPECT_EQ(Field(Lines(r.out, "player|").value(0), 1), QStringLiteral("playing")) << r.out.toStdString();
}

// Ending the program with the visualisation drawing: the window stops it
// before the player goes, and nothing crashes on the way out.
TEST_F(VisualizationGui, ClosingTheMainWindowEndsTheVisualisationFirst)
{
    Write(QStringLiteral("c-good.milk"), kPreset);
    const auto r = Mmkcli({"gui", "--answer", "Yes", "play " + tone, "wait 300", "action acVisualization", "wait 300",
                           "dump visualization", "close"},
                          120000);
    // A crash while closing shows up here as a non-zero exit code.
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList v = Lines(r.out, "vis|");
    ASSERT_EQ(v.size(), 1) << r.out.toStdString();
    // Without this the test would also pass if the window had never opened.
    EXPECT_EQ(Field(v[0], 1), QStringLiteral("1")) << "it was open when the window closed";
}
