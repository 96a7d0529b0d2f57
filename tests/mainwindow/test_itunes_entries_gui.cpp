// The main window's iTunes entries: the host of the automation server and
// the export dialog they open.
#include "common/TestEnv.h"

#include <gtest/gtest.h>

namespace {

struct ITunesEntries : ::testing::Test {
    void SetUp() override
    {
        const QString home = mmktest::FreshDir(QStringLiteral("mwitunes"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        Cli({"settings-store", "set", "Settings", "Language", "de"});
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    static mmktest::RunResult Cli(const QStringList& args)
    {
        const auto r = mmktest::Mmkcli(args, 180000);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString() << r.out.toStdString();
        return r;
    }
    static QString Host()
    {
        return Cli({"sql", "select ifnull(max(ValueStr), '') from registry where upper(regname) = 'ITUNESHOST'"}).out.trimmed();
    }
    QByteArray oldData, oldConfig;
};

TEST_F(ITunesEntries, TheHostTakesOnlyAComputerName)
{
    auto r = Cli({"gui", "--input", "mac-mini", "enable", "action acSetItunesHost"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("input|iTunes Host einstellen|Bitten geben Sie den Hostnamen für iTunes an:|mac-mini")))
        << r.out.toStdString();
    EXPECT_EQ(Host(), QStringLiteral("mac-mini"));
    for (const char* bad : {"name:80", "a/b", "\\\\server"}) {
        r = Cli({"gui", "--input", QString::fromUtf8(bad), "enable", "action acSetItunesHost"});
        EXPECT_TRUE(r.out.contains(QStringLiteral("Bitte geben Sie nur den Computernamen ein."))) << bad << r.out.toStdString();
        EXPECT_EQ(Host(), QStringLiteral("mac-mini")) << bad;
    }
    // The local computer is stored as no host.
    Cli({"gui", "--input", "LOCALHOST", "enable", "action acSetItunesHost"});
    EXPECT_EQ(Host(), QString());
}

TEST_F(ITunesEntries, TheExportEntryOpensTheDialogOverTheExplorer)
{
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

} // namespace
