/*
 * Builds two music folders with sox and lame and imports them by running the command-line driver
 * in child processes. These inherit the XDG variables, so SetUp points the variables at a new
 * folder before the first driver call, and TearDown puts the old values back. A test derives from
 * ReviewTest, reads the library with Sql and picks lines from a command's output with Rows. Tests
 * that override ImportSecond get the library with only the first folder in it.
 */
#pragma once
// The review's fixture: a folder of six MP3s imported, then a copy of it with
// two files encoded again at a lower bitrate imported too, in a data folder
// of its own.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace reviewtest {


using mmktest::Mmkcli;

// Every call is a driver process of its own. Empty lines are dropped, so a row whose only field is
// empty is not counted.
inline QStringList Sql(const QString& statement)
{
    const auto r = Mmkcli({"sql", statement});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The bar belongs to the comparison: kind "log" takes "log|1" but not "logs|1".
inline QStringList Rows(const QString& out, const QString& kind)
{
    QStringList r;
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(kind + QLatin1Char('|')))
            r << l;
    return r;
}

struct ReviewTest : ::testing::Test {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        const QString own = mmktest::FreshDir(QStringLiteral("reviewhome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (own + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (own + QStringLiteral("/config")).toUtf8());
        // TearDown also runs after a skip, when nothing has been saved yet; without this flag it
        // would overwrite the variables with empty values.
        restore = true;
        first = mmktest::FreshDir(QStringLiteral("reviewfirst"));
        second = mmktest::FreshDir(QStringLiteral("reviewsecond"));
        const QString wav = first + QStringLiteral("/.tone.wav");
        for (int t = 1; t <= 6; ++t)
            importtest::ToneMp3(wav, first + QStringLiteral("/Anna Berg/Licht/%1.mp3").arg(t), QStringLiteral("Anna Berg"),
                                QStringLiteral("Licht"), QStringLiteral("Lied %1").arg(t), t);
        // The copy: four files as they are, two encoded again at a lower bitrate.
        QDir().mkpath(second + QStringLiteral("/Anna Berg/Licht"));
        for (int t = 1; t <= 6; ++t) {
            const QString to = second + QStringLiteral("/Anna Berg/Licht/%1.mp3").arg(t);
            if (t <= 4) {
                ASSERT_TRUE(QFile::copy(first + QStringLiteral("/Anna Berg/Licht/%1.mp3").arg(t), to));
            } else {
                // Same tags and same tone as in the first folder, at 32 instead of 64 kbit/s, so
                // only the quality differs.
                const auto r = mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "32", "--ta", "Anna Berg", "--tl", "Licht", "--tt",
                                                                     QStringLiteral("Lied %1").arg(t), "--tn", QString::number(t), wav, to});
                ASSERT_EQ(r.exitCode, 0);
            }
        }
        // The tone lies inside the first folder and has to go before that folder is imported. It
        // is still needed up to here for encoding files 5 and 6.
        QFile::remove(wav);
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
        ASSERT_EQ(Mmkcli({"wizard", "import", "sSourceDirA=" + first, "rNTIgnore=1"}, 300000).exitCode, 0);
        if (!ImportSecond())
            return;
        const auto r = Mmkcli({"wizard", "import", "sSourceDirA=" + second, "rNTIgnore=1"}, 300000);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    }
    // The second folder is imported by the test itself when false.
    virtual bool ImportSecond() const { return true; }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString first, second;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace reviewtest
