// Pictures of the normalisation wizard's pages (ReplayGain, gain tool,
// progress) in German and English, as a user sees them under a real X server,
// taken through "mmkcli gui". Runs only when MMK_UI_SCREENSHOT_DIR names a
// folder and xvfb-run is there:
//   MMK_UI_SCREENSHOT_DIR=/tmp/shots bin/test_analysis --gtest_filter=NormalizeScreens.*
#include "NormalizeTestSupport.h"

using namespace normtest;

TEST(NormalizeScreens, WizardPagesInGermanAndEnglish)
{
    const QString dir = qEnvironmentVariable("MMK_UI_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "MMK_UI_SCREENSHOT_DIR not set";
    NORM_NEED_TOOLS("xvfb-run");
    QDir().mkpath(dir);
    for (const char* lang : {"DE", "EN"}) {
        TLibrary lib(QStringLiteral("screens-%1").arg(QLatin1String(lang)));
        lib.Ok({"settings-store", "set", "Settings", "Language", QString::fromLatin1(lang)});
        const QString prefix = dir + QStringLiteral("/normalize-%1-").arg(QString::fromLatin1(lang).toLower());
        const QStringList env{QStringLiteral("QT_QPA_PLATFORM=xcb")};
        QStringList argv{QStringLiteral("-a"), QStringLiteral("env")};
        argv << lib.Env() << env << mmktest::MmkcliPath() << QStringLiteral("gui")
             << QStringLiteral("open TWizardNormalizeForm rg") << QStringLiteral("shot ") + prefix + QStringLiteral("replaygain.png")
             << QStringLiteral("open TWizardNormalizeForm mp3gain")
             << QStringLiteral("shot ") + prefix + QStringLiteral("mp3gain.png")
             << QStringLiteral("normalize-progress 95 37 1200 \"Kind of Blue\" \"Miles Davis\"")
             << QStringLiteral("shot ") + prefix + QStringLiteral("progress.png");
        const mmktest::RunResult r = mmktest::Run(QStringLiteral("xvfb-run"), argv, 60000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        for (const char* page : {"replaygain", "mp3gain", "progress"})
            EXPECT_GT(QFileInfo(prefix + QLatin1String(page) + QStringLiteral(".png")).size(), 1000) << page;
    }
}
