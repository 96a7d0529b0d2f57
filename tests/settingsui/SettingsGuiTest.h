/*
 * Runs the mmkcli program as a child process against a private data and configuration folder and
 * turns its line-based output into values a test can compare. SetUp points the XDG variables at a
 * fresh folder, which the child processes inherit, and TearDown puts the old values back. Tests
 * pass their steps to Gui, cut the printed rows with Lines, Keys or State, and then read back with
 * Get, Store or Sql in a further process, so what they see was really written.
 */
#pragma once
// A fresh data folder and settings store per test, the dialog driven by
// "mmkcli gui", and reads of what it stored.
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <gtest/gtest.h>

namespace settingstest {

// Empty lines are dropped and the prefix stays on the lines returned, so field 0 of a split row is
// still its kind.
inline QStringList Lines(const QString& out, const QString& prefix = QString())
{
    QStringList r;
    for (const QString& l : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (prefix.isEmpty() || l.startsWith(prefix))
            r << l;
    return r;
}

class SettingsGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = mmktest::FreshDir(QStringLiteral("settingshome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        // Set before the assertion below: gtest calls TearDown even when SetUp fails, and the
        // variables have been changed by then.
        restore = true;
        // German texts: the dialog's own source texts.
        ASSERT_EQ(mmktest::Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    // The dialog opened on a page (or the first), then the steps.
    mmktest::RunResult Gui(const QStringList& steps, const QStringList& options = {}, const QString& page = QString())
    {
        QStringList args{QStringLiteral("gui")};
        args += options;
        // Trimming removes the blank left at the end when no page is given.
        args << (QStringLiteral("open TSettingsForm ") + page).trimmed();
        args += steps;
        return mmktest::Mmkcli(args, 180000);
    }
    QString Get(const QString& key)
    {
        const auto r = mmktest::Mmkcli({"settings", "get", key});
        EXPECT_EQ(r.exitCode, 0) << key.toStdString() << ": " << r.err.toStdString();
        return r.out.trimmed();
    }
    void Set(const QString& key, const QString& value)
    {
        const auto r = mmktest::Mmkcli({"settings", "set", key, value});
        ASSERT_EQ(r.exitCode, 0) << key.toStdString() << ": " << r.err.toStdString();
    }
    QString Store(const QString& section, const QString& name)
    {
        // The exit code is not checked here, so a test can ask for a value that was not stored and
        // compare the empty answer.
        const auto r = mmktest::Mmkcli({"settings-store", "get", section, name});
        return r.out.trimmed();
    }
    QStringList Sql(const QString& statement)
    {
        const auto r = mmktest::Mmkcli({"sql", statement});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return Lines(r.out);
    }
    // "setting|KEY|CONTROL|SHOWN" rows by key.
    static QMap<QString, QStringList> Keys(const QString& out)
    {
        // A key printed more than once keeps its last row. value(1) gives an empty key for a row
        // that is too short, where an index would run past the end.
        QMap<QString, QStringList> r;
        for (const QString& l : Lines(out, QStringLiteral("setting|"))) {
            const QStringList f = l.split(QLatin1Char('|'));
            r.insert(f.value(1), f);
        }
        return r;
    }
    // "state|MODIFIED|DISPLAY|APPLY|REFRESHTREE|PAGE|FOCUS", the last one printed.
    static QStringList State(const QString& out)
    {
        // Several dumps print several state rows and the last one counts. Without a state row the
        // list is empty, so read its fields with value().
        const QStringList l = Lines(out, QStringLiteral("state|"));
        return l.isEmpty() ? QStringList() : l.last().split(QLatin1Char('|'));
    }

    QString home;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace settingstest
