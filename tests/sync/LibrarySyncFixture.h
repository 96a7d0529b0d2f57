#pragma once
// The library "Car" of three imported titles that the library sync tests and
// the wizard tests carry to their targets, with helpers that run "mmkcli
// sync" and read its log.
#include "common/TestEnv.h"
#include "common/TextLines.h"
#include "import/ImportTestUtil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace librarysync {

using textlines::Lines;

inline mmktest::RunResult Cli(const QStringList& args) { return mmktest::Mmkcli(args, 120000); }

inline QString Sql(const QString& statement)
{
    const auto r = Cli({QStringLiteral("sql"), statement});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

inline QStringList FilesBelow(const QString& dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(dir.size() + 1);
    files.sort();
    return files;
}

inline QStringList ReadLog(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    EXPECT_TRUE(data.startsWith("\xEF\xBB\xBF"));
    return QString::fromUtf8(data.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

struct SyncTest : ::testing::Test {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        const QString db = mmktest::TestHome() + QStringLiteral("/share/MeloMK/Melomark.db3");
        Q_UNUSED(db);
        Cli({QStringLiteral("call"), QStringLiteral("TMerge.ClearLibrary")});
        music = mmktest::FreshDir(QStringLiteral("music"));
        target = mmktest::FreshDir(QStringLiteral("target"));
        const QString wav = music + QStringLiteral("/tone.wav");
        const char* titles[] = {"Road", "Night", "Rain"};
        for (int i = 0; i < 3; ++i)
            files << importtest::ToneMp3(wav, music + QStringLiteral("/%1.mp3").arg(i + 1), QStringLiteral("Anna"),
                                         QStringLiteral("Drive"), QString::fromLatin1(titles[i]), i + 1);
        QFile::remove(wav);
        Import(files);
    }
    void Import(const QStringList& paths)
    {
        Ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("UserTags"), QStringLiteral("Car")});
        Ok(QStringList{QStringLiteral("import")} + paths);
        Ok({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("UserTags"), QString()});
    }
    static void Ok(const QStringList& args)
    {
        const auto r = Cli(args);
        ASSERT_EQ(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
    }
    // Runs a sync and returns its rows as NAME -> value (errors joined).
    QMap<QString, QString> Sync(const QString& to, const QStringList& options = {})
    {
        const auto r = Cli(QStringList{QStringLiteral("sync"), QStringLiteral("--library"), QStringLiteral("Car"),
                                       QStringLiteral("--target"), to} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QMap<QString, QString> rows;
        for (const QString& l : Lines(r.out)) {
            const QString k = l.section(QLatin1Char('|'), 0, 0);
            rows[k] = rows.contains(k) ? rows[k] + QLatin1Char('\n') + l.section(QLatin1Char('|'), 1) : l.section(QLatin1Char('|'), 1);
        }
        return rows;
    }
    QStringList LogLinesWith(const QMap<QString, QString>& run, const QString& label)
    {
        QStringList lines;
        for (const QString& l : ReadLog(run.value(QStringLiteral("log"))))
            if (l.startsWith(label + QLatin1Char('\t')))
                lines << l;
        return lines;
    }

    QString music, target;
    QStringList files;
};

} // namespace librarysync
