// The batch tools, the auto-correct rules and the recent-entry lists through
// mmkcli, as scripts and reviewers reach them.
#include "BatchRows.h"
#include "common/DriverCalls.h"
#include "common/TestEnv.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using drivercalls::Cli;
using drivercalls::Sql;
using batchtest::Q;

struct BatchCli : ::testing::Test {
    void SetUp() override
    {
        // The driver works on the same library: this process keeps none open.
        CloseConnection();
        Sql(QStringLiteral("delete from title; delete from album; delete from artist; delete from userdictionary"));
    }

    static void Rows(const QString& artist, const QString& album, const QStringList& titles)
    {
        QString sql = QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, main, deleted, preview) "
                                     "values (1, %1, %2, %3, 1, 0, 0); ")
                          .arg(Q(artist), Q(GetNameCI(artist)), Q(GetNameKey(artist, 1)));
        sql += QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, sampler, main, "
                              "deleted, preview) values (10, 1, 1, %1, %2, %3, 0, 1, 0, 0); ")
                   .arg(Q(album), Q(GetNameCI(album)), Q(GetNameKey(album, 1)));
        for (int i = 0; i < titles.size(); ++i)
            sql += QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, tracknumber, "
                                  "filename, sourcefilename, main, deleted, preview) values (%1, 1, 10, %2, %3, %4, %5, %6, %6, 1, 0, 0); ")
                       .arg(QString::number(i + 1), Q(titles[i]), Q(GetNameCI(titles[i])), Q(GetNameKey(titles[i], 1)),
                            QString::number(9 - i), Q(QStringLiteral("/m/%1.mp3").arg(i + 1)));
        Sql(sql);
    }
};

TEST_F(BatchCli, WordingPrintsChangesAndSummary)
{
    Rows(QStringLiteral("anna"), QStringLiteral("best of"), {QStringLiteral("first song"), QStringLiteral("Second Song")});
    auto r = Cli({QStringLiteral("batch"), QStringLiteral("wording"), QStringLiteral("--titles"), QStringLiteral("2,1"),
                  QStringLiteral("--query")});
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("query|select   a.artistid, a.artistname,")));
    EXPECT_TRUE(r.out.contains(QStringLiteral(" and c.trackid in (2,1)  order by  b.albumid, a.artistid, c.trackid\n"))) << r.out.toStdString();

    r = Cli({QStringLiteral("batch"), QStringLiteral("wording"), QStringLiteral("rCCUppercase=1"), QStringLiteral("cArtist=0")});
    EXPECT_EQ(r.out, QStringLiteral("change|1|trackname|first song|FIRST SONG\nchange|2|trackname|Second Song|SECOND SONG\n"
                                    "change|10|albumname|best of|BEST OF\nsummary|changes=3|commits=0|cancelled=0\n"));
    EXPECT_EQ(Sql(QStringLiteral("select group_concat(TrackName, ',') from title where main = 1 and deleted = 0")),
              QStringLiteral("FIRST SONG,SECOND SONG"));

    r = mmktest::Mmkcli({QStringLiteral("batch"), QStringLiteral("wording"), QStringLiteral("cArtist=0"), QStringLiteral("cAlbum=0"),
                         QStringLiteral("cTitle=0")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Bitte wählen Sie aus"))) << r.err.toStdString();
    r = mmktest::Mmkcli({QStringLiteral("batch"), QStringLiteral("codepage"), QStringLiteral("codepage=99999")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("99999"))) << r.err.toStdString();
}

TEST_F(BatchCli, CodepagePreviewRenumberAndCleanup)
{
    Rows(QStringLiteral("Ïðèâåò"), QStringLiteral("Album"), {QStringLiteral("01. Çèìà"), QStringLiteral("b")});
    auto r = Cli({QStringLiteral("batch"), QStringLiteral("codepage"), QStringLiteral("cLanguage=Russisch"), QStringLiteral("--preview")});
    EXPECT_EQ(r.out, QStringLiteral("preview|Ïðèâåò|Album|01. Çèìà|Привет|Album|01. Зима\npreview|Ïðèâåò|Album|b|Привет|Album|b\n"
                                    "summary|rows=2|complete=1\n"));
    r = Cli({QStringLiteral("batch"), QStringLiteral("renumber"), QStringLiteral("cSortBy1=1"), QStringLiteral("cDirection1=1"),
             QStringLiteral("sStartNumber=5")});
    EXPECT_EQ(r.out, QStringLiteral("change|2|tracknumber|8|5\nchange|1|tracknumber|9|6\nsummary|changes=2|commits=0|cancelled=0\n"));
    r = Cli({QStringLiteral("batch"), QStringLiteral("cleanup"), QStringLiteral("--node"), QStringLiteral("album=10"),
             QStringLiteral("cArtist=0")});
    EXPECT_EQ(r.out, QStringLiteral("change|1|trackname|01. Çèìà|Çèìà\nsummary|changes=1|commits=0|cancelled=0\n"));
}

TEST_F(BatchCli, RulesStoreApplyBackupAndImport)
{
    auto r = Cli({QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"),
                  QStringLiteral("anna berg"), QStringLiteral("Anna Berg-Holm")});
    const QString id = r.out.trimmed();
    Cli({QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("3"), QStringLiteral("8"), QStringLiteral("0"),
         QStringLiteral("(\\w+) \\(live\\)"), QStringLiteral("$1 [Live]")});
    r = Cli({QStringLiteral("rules"), QStringLiteral("list")});
    EXPECT_EQ(r.out, QStringLiteral("%1|1|2|0|anna berg|Anna Berg-Holm|ok\n%2|3|8|0|(\\\\w+) \\\\(live\\\\)|$1 [Live]|ok\n")
                         .arg(id, QString::number(id.toInt() + 1)));
    EXPECT_EQ(Cli({QStringLiteral("rules"), QStringLiteral("apply"), QStringLiteral("title"), QStringLiteral("Song (Live)")}).out,
              QStringLiteral("Song [Live]\n"));
    EXPECT_EQ(Cli({QStringLiteral("rules"), QStringLiteral("apply"), QStringLiteral("album"), QStringLiteral("Song (Live)")}).out,
              QStringLiteral("Song (Live)\n"));

    r = mmktest::Mmkcli({QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0"),
                         QStringLiteral("(")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("offset"))) << r.err.toStdString();

    const QString file = mmktest::FreshDir(QStringLiteral("rulescli")) + QStringLiteral("/dict.txt");
    Cli({QStringLiteral("rules"), QStringLiteral("backup"), file});
    const QString listed = Cli({QStringLiteral("rules"), QStringLiteral("list")}).out;
    Cli({QStringLiteral("rules"), QStringLiteral("delete"), id});
    Cli({QStringLiteral("rules"), QStringLiteral("restore"), file});
    auto strip = [](const QString& s) {
        QStringList out;
        for (const QString& l : s.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            out << l.section(QLatin1Char('|'), 1);
        return out;
    };
    EXPECT_EQ(strip(Cli({QStringLiteral("rules"), QStringLiteral("list")}).out), strip(listed));

    if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
        GTEST_SKIP() << "sox or lame missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("rulesimport"));
    const QString wav = dir + QStringLiteral("/t.wav");
    ASSERT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine", "440"}).exitCode, 0);
    QDir().mkpath(dir + QStringLiteral("/src"));
    ASSERT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", "anna berg", "--tl", "Album", "--tt", "Tune (live)", wav,
                                                    dir + QStringLiteral("/src/a.mp3")})
                  .exitCode,
              0);
    Cli({QStringLiteral("import"), dir + QStringLiteral("/src")});
    EXPECT_EQ(Sql(QStringLiteral("select ArtistName from artist where main = 1 and deleted = 0")), QStringLiteral("Anna Berg-Holm"));
    EXPECT_EQ(Sql(QStringLiteral("select TrackName from title where main = 1 and deleted = 0")), QStringLiteral("Tune [Live]"));
}

TEST_F(BatchCli, RulesRunAsksFirst)
{
    Rows(QStringLiteral("anna"), QStringLiteral("best of"), {QStringLiteral("song feat x")});
    Cli({QStringLiteral("rules"), QStringLiteral("add"), QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("feat"),
         QStringLiteral("ft.")});
    auto r = Cli({QStringLiteral("rules"), QStringLiteral("run"), QStringLiteral("--answer"), QStringLiteral("No")});
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("summary|cancelled=1\n"))) << r.out.toStdString();
    r = Cli({QStringLiteral("rules"), QStringLiteral("run"), QStringLiteral("--answer"), QStringLiteral("Yes")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("change|title|1|trackname|song feat x|song ft. x\n"))) << r.out.toStdString();
}

TEST_F(BatchCli, MruListsAddMoveAndDelete)
{
    const QString name = QStringLiteral("BatchCliTest");
    Cli({QStringLiteral("mru"), name, QStringLiteral("add"), QStringLiteral("x")});
    Cli({QStringLiteral("mru"), name, QStringLiteral("add"), QStringLiteral("ABC")});
    Cli({QStringLiteral("mru"), name, QStringLiteral("add"), QStringLiteral("y")});
    EXPECT_EQ(Cli({QStringLiteral("mru"), name, QStringLiteral("add"), QStringLiteral("abc")}).out, QStringLiteral("abc\ny\nx\n"));
    EXPECT_EQ(Cli({QStringLiteral("mru"), name, QStringLiteral("delete"), QStringLiteral("y")}).out, QStringLiteral("abc\nx\n"));
    EXPECT_EQ(Cli({QStringLiteral("mru"), name, QStringLiteral("list")}).out, QStringLiteral("abc\nx\n"));
}

} // namespace
