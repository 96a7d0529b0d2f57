#pragma once
// Helpers shared by the merge-engine tests.
#include "common/QStringPrinter.h"
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace importtest {

// Every row of a statement on the global connection, its fields joined by "|".
inline QStringList Column(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    QStringList r;
    for (; !q->Eof(); q->Next()) {
        QStringList fields;
        for (int i = 0; i < q->FieldCount(); ++i)
            fields << q->Fields(i)->AsString();
        r << fields.join(QLatin1Char('|'));
    }
    return r;
}

inline QString Scalar(const QString& sql)
{
    const QStringList c = Column(sql);
    return c.isEmpty() ? QString() : c.first();
}

inline void Exec(const QString& sql) { GlobalConnection->Execute(sql); }
inline int Id(const QString& sql) { return Scalar(sql).toInt(); }

// A file's bytes (empty when it cannot be read).
inline QByteArray Content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every row of the tables, for "nothing changed" checks.
inline QStringList Snapshot(std::initializer_list<const char*> tables)
{
    QStringList all;
    for (const char* t : tables)
        all << QLatin1String(t) << Column(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(t)));
    return all;
}

// An MP3 at out (its folders made) of a one-second 440 Hz tone, tagged by
// lame with artist, album, title and, when above 0, track. The tone is made
// at wav when it is not there yet.
inline QString ToneMp3(const QString& wav, const QString& out, const QString& artist, const QString& album,
                       const QString& title, int track = 0)
{
    if (!QFileInfo::exists(wav)) {
        const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    QDir().mkpath(QFileInfo(out).path());
    QStringList args = {"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt", title};
    if (track > 0)
        args << QStringLiteral("--tn") << QString::number(track);
    args << wav << out;
    const auto r = mmktest::Run(QStringLiteral("lame"), args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return out;
}

// A test over a fresh library and a fresh music folder (dir), skipped where
// sox or lame, the makers of its MP3 fixtures, are missing. A fixture's own
// SetUp calls this one first and returns unless Ready().
struct ToneLibraryTest : ::testing::Test {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(1.0);
        dir = mmktest::FreshDir(QStringLiteral("music"));
    }
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }

    QString dir;
};

} // namespace importtest
