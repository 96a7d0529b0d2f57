// What the computer does after a run of the backup wizard, through
// "mmkcli gui": the chosen action only after a finished run, and never past
// another program's block inhibitor, which the wizard names instead. The
// driver prints "power|ACTION" for a requested action; MMK_POWER_SIMULATE
// says what the computer allows and who blocks.
#include "common/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* simulate; // MMK_POWER_SIMULATE
    const char* choice;   // the option set before the run, "" for none
    const char* expect;   // a line that must be printed, "" for none
    const char* unexpect; // a line that must not be printed
};

void RunBackup(const Case& c)
{
    const QString src = mmktest::FreshDir("pwsrc"), dst = mmktest::FreshDir("pwdst");
    QFile f(src + "/a.mp3");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("music");
    f.close();
    QStringList steps{"gui", "open TBackupDirectoryForm", "set cbSource=" + src, "set cbTarget=" + dst};
    if (*c.choice)
        steps << QString::fromLatin1(c.choice);
    steps << "press btnOK" << "dump backup";
    qputenv("MMK_POWER_SIMULATE", c.simulate);
    const auto r = mmktest::Mmkcli(steps, 120000);
    qunsetenv("MMK_POWER_SIMULATE");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("status|Sicherung erfolgreich abgeschlossen.")) << r.out.toStdString();
    if (*c.expect) {
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.expect))) << c.simulate << "\n" << r.out.toStdString();
    }
    EXPECT_FALSE(r.out.contains(QString::fromUtf8(c.unexpect))) << c.simulate << "\n" << r.out.toStdString();
}

} // namespace

TEST(BackupPower, TheWizardActsOnlyAfterAFinishedRun)
{
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
    const Case cases[] = {
        {"suspend=1", "set cLrtSuspend=1", "power|Suspend", "power|PowerOff"},
        {"hibernate=1,suspend=1", "set cLrtSuspend=1", "power|Hibernate", "power|Suspend"},
        {"suspend=1", "set cLrtShutdown=1", "power|PowerOff", "power|Suspend"},
        {"suspend=1", "", "", "power|"},
    };
    for (const Case& c : cases)
        RunBackup(c);
}

TEST(BackupPower, TheActionNeverPassesAnotherProgramsInhibitor)
{
    ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DE"}).exitCode, 0);
    const Case cases[] = {
        {"suspend=1,block=sleep/burner/writing a disc", "set cLrtSuspend=1", "memo|burner: writing a disc", "power|"},
        {"hibernate=1,suspend=1,block=handle-lid-switch:sleep/burner/writing a disc", "set cLrtSuspend=1",
         "memo|burner: writing a disc", "power|"},
        {"suspend=1,block=shutdown/apt/upgrading", "set cLrtShutdown=1", "memo|apt: upgrading", "power|"},
        {"suspend=1,inhibitors=unreadable", "set cLrtShutdown=1", "memo|Es ließ sich nicht prüfen", "power|"},
        // An inhibitor of sleep leaves switching off alone.
        {"suspend=1,block=sleep/burner/writing a disc", "set cLrtShutdown=1", "power|PowerOff", "memo|burner"},
    };
    for (const Case& c : cases)
        RunBackup(c);
}
