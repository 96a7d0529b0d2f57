// Commands whose work is not seen in the views say what they did: the
// consistency check offers its report, the recount of album tracks tells how
// many counts it put right, and collapsing or expanding that finds nothing
// to do says so.
#include "MainWindowSessionFixture.h"

#include <QThread>

using namespace mainwindowtest;

TEST_F(MainWindowSession, TheDatabaseToolsSayWhatTheyDid)
{
    QString opened;
    const QString bin = FakeOpener(QStringLiteral("resultsbin"), opened);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    struct Restore {
        QByteArray path;
        ~Restore() { qputenv("PATH", path); }
    } restorePath{oldPath};

    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 2);
    Sql(QStringLiteral("update album set trackcount = 7 where main = 1 and deleted = 0"));
    auto r = Gui({"--answer", "OK", "--answer", "OK"}, {"click rackcountneuberechnen1", "click rackcountneuberechnen1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList told = Lines(r.out, "question|");
    ASSERT_EQ(told.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("|Die Titelanzahl von 1 Alben wurde berichtigt.|"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains(QStringLiteral("|Die Titelanzahl aller Alben war bereits richtig.|"))) << told[1].toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select trackcount from album where main = 1 and deleted = 0 and trackcount > 0")), QStringList{"2"});

    // The check ends with the offer of its report; Yes opens it.
    r = Gui({"--answer", "Yes"}, {"click Konsistenzcheck1", "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Der Konsistenzcheck ist beendet. Möchten Sie das Protokoll anzeigen?|Yes"))) << r.out.toStdString();
    QString file;
    for (int i = 0; i < 6000 && file.isEmpty(); ++i) {
        QFile f(opened);
        if (f.open(QIODevice::ReadOnly))
            file = QString::fromUtf8(f.readAll()).trimmed();
        if (file.isEmpty())
            QThread::msleep(10);
    }
    EXPECT_TRUE(file.endsWith(QStringLiteral("consistency.txt"))) << file.toStdString();
}

TEST_F(MainWindowSession, CollapsingWithNothingOpenSaysSo)
{
    ImportedAlbum(QStringLiteral("a"), QStringLiteral("Anna Berg"), QStringLiteral("Erstes Album"), 1);
    const QString folder = AlbumPath(QStringLiteral("Erstes Album")).section(QLatin1Char('/'), 0, 0);
    // Everything is open at first: the first collapse closes the folder, the second finds nothing.
    const auto r = Gui({}, {"select tree " + folder, "enable", "action acCollapseAllItems", "dump status", "action acCollapseAllItems",
                            "dump status"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList first = Lines(r.out, "panel|1|");
    ASSERT_EQ(first.size(), 2) << r.out.toStdString();
    EXPECT_FALSE(first[0].contains(QStringLiteral("nichts aufgeklappt"))) << first[0].toStdString();
    EXPECT_TRUE(first[1].endsWith(QStringLiteral("|Unter dem markierten Eintrag ist nichts aufgeklappt, das eingeklappt werden könnte.")))
        << first[1].toStdString();
}
