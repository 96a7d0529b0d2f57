// The burn panel driven through "mmkcli gui": what the editor shows, drops
// inside the list, deleting, and a burn to the simulated recorder from the
// panel with its options dialog.
#include "MediaFixtures.h"
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace mediatest;

namespace {

struct BurnPanel : ::testing::Test {
    void SetUp() override
    {
        if (!HaveTools({"sox"}))
            GTEST_SKIP() << "sox missing";
        dir = mmktest::FreshDir(QStringLiteral("panel"));
        sim = dir + QStringLiteral("/recorder");
        QDir().mkpath(sim);
        for (const char* n : {"a", "b", "c"})
            files << Tone(dir + QLatin1Char('/') + QLatin1String(n) + QStringLiteral(".wav"), 1.0);
        text = dir + QStringLiteral("/notes.txt");
        QFile f(text);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("notes");
    }
    // The panel (its stored compilation cleared) with the files, then the
    // steps; the "entry" rows of the final dump.
    QStringList Run(const QStringList& steps, QString* all = nullptr)
    {
        QStringList args{QStringLiteral("gui"), QStringLiteral("open TCDBurnPanel sim:%1").arg(sim), QStringLiteral("press btNew"),
                         QStringLiteral("burn-add %1 %2 %3 %4").arg(files[0], text, files[1], files[2])};
        args << steps << QStringLiteral("dump burnlist");
        const auto r = mmktest::Mmkcli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        if (all)
            *all = r.out;
        QStringList rows;
        for (const QString& line : r.out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("entry|")))
                rows << line;
        return rows;
    }
    static QString Name(const QString& row) { return QFileInfo(row.section(QLatin1Char('|'), 6, 6)).fileName(); }
    QString dir, sim, text;
    QStringList files;
};

} // namespace

TEST_F(BurnPanel, ANonAudioFileOnAnAudioCdIsMarked)
{
    QString out;
    const QStringList rows = Run({}, &out);
    ASSERT_EQ(rows.size(), 4);
    // entry|Nr.|size|length|title|artist|file|colour|selected|focused
    EXPECT_EQ(rows[1].section(QLatin1Char('|'), 3, 3), QStringLiteral("--:--"));
    EXPECT_EQ(rows[1].section(QLatin1Char('|'), 7, 7), QStringLiteral("fuchsia"));
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 3, 3), QStringLiteral("00:01"));
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 7, 7), QStringLiteral("normal"));
    EXPECT_EQ(rows[3].section(QLatin1Char('|'), 1, 1), QStringLiteral("4."));
    EXPECT_TRUE(out.contains(QStringLiteral("totals|"))) << out.toStdString();
    // A data disc draws every entry normally.
    const QStringList data = Run({QStringLiteral("set cDiscType=#1")});
    EXPECT_EQ(data[1].section(QLatin1Char('|'), 7, 7), QStringLiteral("normal"));
}

TEST_F(BurnPanel, DropsMoveTheSelectionAndNeverOntoItself)
{
    // Entries 0 and 1 dropped on entry 1 (one of themselves): nothing moves.
    QStringList rows = Run({QStringLiteral("select CDBurnTree 0,1"), QStringLiteral("burn-drop 1 on")});
    QStringList names;
    for (const QString& r : rows)
        names << Name(r);
    EXPECT_EQ(names, QStringList({"a.wav", "notes.txt", "b.wav", "c.wav"}));
    // Dropped below entry 3: they go there in their order.
    rows = Run({QStringLiteral("select CDBurnTree 0,1"), QStringLiteral("burn-drop 3 below")});
    names.clear();
    for (const QString& r : rows)
        names << Name(r);
    EXPECT_EQ(names, QStringList({"b.wav", "c.wav", "a.wav", "notes.txt"}));
    EXPECT_TRUE(rows[2].endsWith(QLatin1String("|selected|focused")) || rows[3].contains(QLatin1String("|selected|")));
}

TEST_F(BurnPanel, DeletingTheLastEntriesFocusesTheOneBeforeThem)
{
    const QStringList rows = Run({QStringLiteral("select CDBurnTree 2,3"), QStringLiteral("burn-delete")});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].endsWith(QLatin1String("|focused"))) << rows[1].toStdString();
    EXPECT_EQ(Name(rows[1]), QStringLiteral("notes.txt"));
}

TEST_F(BurnPanel, BurningFromThePanelAsksForItsOptions)
{
    // The audio options dialog opens modally: "&Starten" burns.
    const auto r = mmktest::Mmkcli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("OK"),
                                    QStringLiteral("open TCDBurnPanel sim:%1").arg(sim), QStringLiteral("press btNew"),
                                    QStringLiteral("burn-add %1 %2 %3").arg(files[0], text, files[1]),
                                    QStringLiteral("press btBurn"), QStringLiteral("set cFinalize=1"),
                                    QStringLiteral("press btnOK"), QStringLiteral("dump widgets")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The file that is not audio was asked about and left out.
    EXPECT_TRUE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
    // Ejected afterwards: the audio options' default.
    EXPECT_EQ(Entries(sim), QStringList({"disc.txt", "track01.pcm", "track02.pcm", "tray.txt"}));
    EXPECT_TRUE(QString::fromUtf8(Bytes(sim + QStringLiteral("/disc.txt"))).contains(QStringLiteral("finalized=1")));
}
