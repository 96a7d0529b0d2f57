// The wizard through "mmkcli gui": a whole run started from it, and the
// settings-only mode the commit wizard uses.
#include "NormalizeTestSupport.h"

using namespace normtest;

TEST(NormalizeWizardCli, ARunFromTheWizardAndItsSettingsOnlyMode)
{
    NORM_NEED_TOOLS("sox", "flac", "metaflac");
    TLibrary lib(QStringLiteral("wizard-cli"));
    const QString music = lib.root + QStringLiteral("/music");
    const QStringList files{Flac(music + "/1.flac", 0.3), Flac(music + "/2.flac", 0.6)};
    lib.AddAlbum(1, "Eins", files);
    lib.Ok({"settings-store", "set", "Settings", "Language", "DE"});

    QString out = lib.Ok({"gui", "open TWizardNormalizeForm rg --albums 1", "dump normalize", "set sldb2=95", "press btDone"});
    EXPECT_TRUE(out.contains(QStringLiteral("page|TabSheet1"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("(1 Album)"))) << out.toStdString();
    // The warning once, then the run, then its summary box.
    EXPECT_TRUE(out.contains(QStringLiteral("question|confirmation|Melomark|"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("summary|files=2|done=2|failed=0|cancelled=0"))) << out.toStdString();
    const double first = FlacTag(files[0], QStringLiteral("REPLAYGAIN_TRACK_GAIN")).section(QLatin1Char(' '), 0, 0).toDouble();
    EXPECT_EQ(lib.Ok({"settings-store", "get", "Settings", "WarnNormalize"}).trimmed(), QStringLiteral("0"));
    EXPECT_EQ(lib.Ok({"settings-store", "get", "Normalize", "RG"}).trimmed(), QStringLiteral("95"));

    // The second run warns no more; 89 dB takes the 6 dB off again.
    out = lib.Ok({"gui", "open TWizardNormalizeForm rg --albums 1", "set sldb2=89", "press btDone"});
    EXPECT_FALSE(out.contains(QStringLiteral("question|confirmation"))) << out.toStdString();
    EXPECT_NEAR(FlacTag(files[0], QStringLiteral("REPLAYGAIN_TRACK_GAIN")).section(QLatin1Char(' '), 0, 0).toDouble(), first - 6.0, 1e-5);

    // Settings only: Done keeps the options and starts nothing.
    out = lib.Ok({"gui", "open TWizardNormalizeForm mp3gain --settings-only", "set cTrackMax=1", "set cForceRecalc=1", "press btDone"});
    EXPECT_FALSE(out.contains(QStringLiteral("summary|"))) << out.toStdString();
    EXPECT_EQ(lib.Ok({"settings-store", "get", "Normalize", "MP3GTrackMax"}).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(lib.Ok({"settings-store", "get", "Normalize", "MP3Force"}).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(lib.Ok({"settings-store", "get", "Normalize", "MP3GAlbum"}).trimmed(), QStringLiteral("0"));
}
