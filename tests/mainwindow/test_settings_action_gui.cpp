// "Einstellungen..." of the main window: the settings dialog opens modally
// over the window with the explorer handed over, and what it saves is in
// force when it has closed.
#include "common/TestEnv.h"

#include <gtest/gtest.h>

namespace {

QStringList LinesStarting(const QString& out, const QString& prefix)
{
    QStringList r;
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(prefix))
            r << l;
    return r;
}

} // namespace

TEST(MainWindowSettings, TheSettingsActionOpensTheDialogAndSaves)
{
    const QString home = mmktest::FreshDir(QStringLiteral("mwsettings"));
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    const auto r = mmktest::Mmkcli({"gui", "dump actions", "action acSettings", "dump settings-state", "dump settings-pages",
                                    "set cHideAlbums=1", "press btOK", "dump window"},
                                   180000);
    const auto stored = mmktest::Mmkcli({"settings", "get", "HideExcludedAlbums"});
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    bool enabled = false;
    for (const QString& l : LinesStarting(r.out, QStringLiteral("action|")))
        if (l.split(QLatin1Char('|')).value(2) == QLatin1String("acSettings"))
            enabled = l.split(QLatin1Char('|')).value(5) == QLatin1String("1");
    EXPECT_TRUE(enabled) << r.out.toStdString();
    const QStringList state = LinesStarting(r.out, QStringLiteral("state|"));
    ASSERT_EQ(state.size(), 1) << r.out.toStdString();
    EXPECT_EQ(state[0].split(QLatin1Char('|')).value(5), QStringLiteral("O1"));
    EXPECT_EQ(LinesStarting(r.out, QStringLiteral("page|")).size(), 30);
    EXPECT_EQ(stored.out.trimmed(), QStringLiteral("True"));
    // Back on the main window once the dialog closed.
    EXPECT_TRUE(r.out.contains(QStringLiteral("window|TMainForm"))) << r.out.toStdString();
}
