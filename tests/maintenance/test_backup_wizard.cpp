// The backup wizard and the restore options through "mmkcli gui": start
// values, the question before a target with files, a run and its summary,
// the restore flags; and pictures of the pages under a real X server in
// German and English when MMK_UI_SCREENSHOT_DIR names a folder:
//   MMK_UI_SCREENSHOT_DIR=/tmp/shots bin/test_maintenance --gtest_filter=BackupWizard.Screens*
#include "common/TestEnv.h"
#include "common/TextLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using textlines::Lines;

void PutOrFail(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

mmktest::RunResult Gui(const QStringList& args) { return mmktest::Mmkcli(QStringList{"gui"} + args, 120000); }

} // namespace

TEST(BackupWizard, StartsSafeAndAsksBeforeAFolderWithFiles)
{
    // The German texts, whatever language an earlier test stored.
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
    const QString src = mmktest::FreshDir("wsrc"), dst = mmktest::FreshDir("wdst");
    PutOrFail(src + "/a/x.mp3", "music");
    PutOrFail(dst + "/stale.mp3", "old");
    // Orphan removal off, the MD5 box follows the title-status box.
    auto r = Gui({"open TBackupDirectoryForm", "dump archive-checks", "set cBackupTitleStats=0", "dump archive-checks"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList l = Lines(r.out);
    EXPECT_TRUE(l.contains("cRemoveOrphaned|0|enabled")) << r.out.toStdString();
    EXPECT_TRUE(l.contains("cAutoCalcMD5|1|disabled")) << r.out.toStdString();
    // No: nothing is written.
    r = Gui({"--answer", "No", "open TBackupDirectoryForm", "set cbSource=" + src, "set cbTarget=" + dst, "press btnOK"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("enthält bereits Dateien")) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dst + "/a/x.mp3"));
    // Yes: the run, its summary; the orphan stays while removal is off.
    r = Gui({"--answer", "Yes", "open TBackupDirectoryForm", "set cbSource=" + src, "set cbTarget=" + dst, "press btnOK",
             "dump backup"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("status|Sicherung erfolgreich abgeschlossen.")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("memo|Hinzugefügt:   \t1")) << r.out.toStdString();
    EXPECT_EQ(QFile(dst + "/a/x.mp3").size(), 5);
    EXPECT_TRUE(QFileInfo::exists(dst + "/stale.mp3"));
    // Without "don't ask again" the next run asks again; removal asks with
    // the number of orphans, and No keeps them.
    r = Gui({"--answer", "Yes", "--answer", "No", "open TBackupDirectoryForm", "set cbSource=" + src, "set cbTarget=" + dst,
             "set cRemoveOrphaned=1", "press btnOK"});
    EXPECT_TRUE(r.out.contains("enthält bereits Dateien")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Im Zielverzeichnis liegen 1 Dateien")) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dst + "/stale.mp3"));
}

TEST(BackupWizard, RestoreOptionsMakeTheFlags)
{
    struct {
        QStringList steps;
        const char* flags;
    } const cases[] = {
        {{}, "flags=255"},
        {{"set cRestoreBPM=0", "set cRestoreReplayGain=0"}, "flags=125"},
        {{"set cRestorePuid=0", "set cRestoreFrequency=0", "set cRestoreLastPlayed=0", "set cRestoreTimestamps=0",
          "set cRestoreQuality=0", "set cRestoreVideoURL=0", "set cRestoreBPM=0"},
         "flags=128"},
    };
    for (const auto& c : cases) {
        const auto r = Gui(QStringList{"open TRestoreTitleStatsOptionForm"} + c.steps + QStringList{"press btnOK"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.flags))) << r.out.toStdString();
    }
}

TEST(BackupWizard, ScreensInGermanAndEnglish)
{
    const QString dir = qEnvironmentVariable("MMK_UI_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "MMK_UI_SCREENSHOT_DIR not set";
    if (!mmktest::HaveProgram("xvfb-run"))
        GTEST_SKIP() << "xvfb-run missing";
    QDir().mkpath(dir);
    const QString src = mmktest::FreshDir("shotsrc"), dst = mmktest::FreshDir("shotdst");
    PutOrFail(src + "/Alben/a.mp3", "music");
    for (const char* lang : {"DE", "EN"}) {
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", QString::fromLatin1(lang)}).exitCode, 0);
        const QString prefix = dir + QStringLiteral("/backup-%1-").arg(QString::fromLatin1(lang).toLower());
        QStringList argv{"-a", "env", "QT_QPA_PLATFORM=xcb", mmktest::MmkcliPath(), "gui", "open TBackupDirectoryForm",
                         "set cbSource=" + src, "set cbTarget=" + dst};
        const char* pages[] = {"settings", "options", "protocol"};
        for (int i = 0; i < 3; ++i)
            argv << QStringLiteral("backup-page %1").arg(i) << "shot " + prefix + QLatin1String(pages[i]) + ".png";
        argv << "press btnOK" << "shot " + prefix + "progress.png";
        const auto r = mmktest::Run("xvfb-run", argv, 120000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
        for (const char* p : {"settings", "options", "protocol", "progress"})
            EXPECT_GT(QFileInfo(prefix + QLatin1String(p) + ".png").size(), 1000) << p;
        QDir(dst).removeRecursively();
    }
}
