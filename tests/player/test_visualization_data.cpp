// The built-in spectrum's bars and the preset folder's listing.
#include "PlayerFixture.h"

#include "player/Visualization.h"

#include <QDir>
#include <QFile>

namespace {

// The folder must be there already, since opening a QFile creates no folders. A failed ASSERT
// leaves this helper only, which is why it returns void, and the calling test runs on with the
// failure recorded.
void WriteInExistingFolder(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(VisualizationData, OnlyMilkPresetsAreListedAndNothingIsLoaded)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("vispresets"));
    for (const char* name : {"vis_milk.dll", "vis_avs.dll", "Aorta.svp", "tataki.dll", "readme.txt", "b.milk", "A.MILK"})
        WriteInExistingFolder(dir + QLatin1Char('/') + QLatin1String(name), "x");
    // A folder whose name ends like a preset: the listing must look at the kind of entry and not
    // just at the ending.
    QDir(dir).mkdir(QStringLiteral("sub.milk"));
    const QStringList l = vis::ListPresets(dir);
    // The ending is compared without regard to case, and the result holds full paths sorted by
    // name, so A.MILK comes before b.milk. A missing folder and an empty path both give an empty
    // list.
    EXPECT_EQ(l, (QStringList{dir + QStringLiteral("/A.MILK"), dir + QStringLiteral("/b.milk")}));
    EXPECT_TRUE(vis::ListPresets(dir + QStringLiteral("/none")).isEmpty());
    EXPECT_TRUE(vis::ListPresets(QString()).isEmpty());
    // The plug-ins of another system are named as such, the helper library
    // is none of them.
    EXPECT_EQ(vis::ListForeignPlugins(dir), (QStringList{dir + QStringLiteral("/Aorta.svp"), dir + QStringLiteral("/vis_avs.dll"),
                                                         dir + QStringLiteral("/vis_milk.dll")}));
}

TEST(VisualizationData, ForeignPluginsAreRefusedWithoutBeingOpened)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("visforeign"));
    // Unreadable files: refusing them must not depend on reading them.
    for (const char* name : {"Aorta.svp", "vis_avs.DLL", "plugin.dll"}) {
        const QString p = dir + QLatin1Char('/') + QLatin1String(name);
        WriteInExistingFolder(p, "[preset00]\nzoom=1.0\n");
        // With all permissions taken away, the answer has to come from the file name. The content
        // written above looks like a preset on purpose, so reading it would point the wrong way.
        QFile::setPermissions(p, QFileDevice::Permissions());
        QString msg;
        EXPECT_TRUE(vis::IsForeignPlugin(p)) << name;
        EXPECT_FALSE(vis::CheckPreset(p, msg)) << name;
        EXPECT_TRUE(msg.contains(QLatin1String(name)) && msg.contains(QStringLiteral("Windows"))) << msg.toStdString();
    }
    // Neither of these two files exists in this folder, so the check must work on the path text
    // alone.
    EXPECT_FALSE(vis::IsForeignPlugin(dir + QStringLiteral("/tataki.dll")));
    EXPECT_FALSE(vis::IsForeignPlugin(dir + QStringLiteral("/a.milk")));
}

TEST(VisualizationData, BrokenPresetsAreToldApart)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("vischeck"));
    const struct {
        const char* what;
        // A byte array and not a C string, because the binary case holds zero bytes and needs its
        // length of 5 given explicitly.
        QByteArray data;
        bool ok;
    } cases[] = {
        {"preset", "[preset00]\nfRating=3.0\nzoom=1.01\n", true},
        {"empty", "", false},
        {"binary", QByteArray("MZ\0\0\x90", 5), false},
        {"no pairs", "hello world\n", false},
        {"equations", "[preset00]\nper_frame_1=zoom = 1 + 0.1*sin(time*(bass+1));\n", true},
        {"unclosed bracket", "[preset00]\nper_frame_1=zoom = ((1 + bass;\n", false},
        {"stray bracket", "[preset00]\nper_pixel_1=rot = rad);\n", false},
    };
    for (const auto& c : cases) {
        // The cases share one path. Opening for writing truncates the file, so nothing of the
        // previous case is left in it.
        const QString p = dir + QStringLiteral("/p.milk");
        WriteInExistingFolder(p, c.data);
        QString msg;
        EXPECT_EQ(vis::CheckPreset(p, msg), c.ok) << c.what;
        // The message is filled exactly when the preset is refused, so callers can show it without
        // a further check.
        EXPECT_EQ(msg.isEmpty(), c.ok) << c.what;
    }
    QString msg;
    EXPECT_FALSE(vis::CheckPreset(dir + QStringLiteral("/gone.milk"), msg));
}

TEST(VisualizationData, SpectrumBarsFollowTheTone)
{
    // Interleaved stereo: 2048 frames of two samples each, with the same value left and right. At
    // 44100 frames per second that is about 46 ms, or some 4.6 periods of the 100 Hz tone.
    std::vector<float> low(2048 * 2), high(2048 * 2);
    for (int i = 0; i < 2048; ++i) {
        low[size_t(i) * 2] = low[size_t(i) * 2 + 1] = float(0.8 * std::sin(2 * M_PI * 100 * i / 44100.0));
        high[size_t(i) * 2] = high[size_t(i) * 2 + 1] = float(0.8 * std::sin(2 * M_PI * 8000 * i / 44100.0));
    }
    const auto a = vis::SpectrumBars(low.data(), 2048, 16);
    const auto b = vis::SpectrumBars(high.data(), 2048, 16);
    ASSERT_EQ(a.size(), 16u);
    // The position of the highest bar. Bars run from low to high frequencies, so the 100 Hz tone
    // must peak at a smaller index than the 8000 Hz tone.
    const auto peakA = std::max_element(a.begin(), a.end()) - a.begin();
    const auto peakB = std::max_element(b.begin(), b.end()) - b.begin();
    EXPECT_LT(peakA, peakB);
    EXPECT_GT(a[size_t(peakA)], 0.8f);
    // Without input the requested number of bars still comes back, each at zero. Asking for zero
    // bars gives an empty result.
    const auto silent = vis::SpectrumBars(nullptr, 0, 8);
    EXPECT_EQ(std::count(silent.begin(), silent.end(), 0.0f), 8);
    EXPECT_TRUE(vis::SpectrumBars(low.data(), 2048, 0).empty());
}

TEST_F(PlayerFixture, BarsAreFedFromWhatTheMainOutputPlays)
{
    // The size follows the request even while nothing plays: 1024 frames are 2048 samples. A null
    // player is accepted too and gives 4 * 2 = 8 samples, so painters need no special case.
    EXPECT_EQ(vis::RecentFrames(&P(), 1024).size(), 2048u);
    const QString f = Wav(QStringLiteral("tone.wav"), 3.0, ptest::Sine(440, 0.5f));
    P().Play(f, 0, 0, -100);
    Step(500);
    const auto frames = vis::RecentFrames(&P(), 1024);
    const auto bars = vis::SpectrumBars(frames.data(), 1024, 24);
    EXPECT_GT(*std::max_element(bars.begin(), bars.end()), 0.5f);
    EXPECT_EQ(vis::RecentFrames(nullptr, 4).size(), 8u);
}
