// The catalogue jobs through mmkcli against a local stand-in of the
// services: the batch id runs, the year and genre searches, the best albums
// with their report and rollback, and the wizard and option dialogs.
#include "common/CatalogueStandIn.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using catalogue::Release;
using mmktest::Mmkcli;

namespace {

class AlbumJobsCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("MMK_LOOPBACK_ONLY", "1");
        const QString s = QStringLiteral("Settings");
        RegistryWriteString(s, QStringLiteral("MusicBrainzURL"), service.Root());
        RegistryWriteInteger(s, QStringLiteral("MusicBrainzDelay"), 0);
        RegistryWriteString(s, QStringLiteral("DiscogsURL"), service.Root());
        RegistryWriteString(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("Cachefolder"), mmktest::FreshDir(QStringLiteral("clicache")));
        RegistryWriteString(s, QStringLiteral("Language"), QStringLiteral("DEU"));
        QFile::remove(GetDatabaseFileName());
    }
    void TearDown() override { qunsetenv("MMK_LOOPBACK_ONLY"); }

    static void Sql(const QString& statement)
    {
        const auto r = Mmkcli({QStringLiteral("sql"), statement});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    static QString Value(const QString& statement) { return Mmkcli({QStringLiteral("sql"), statement}).out.trimmed(); }
    static void Artist(int id, const QString& name, const QString& mbid = QString())
    {
        Sql(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, mbid) values (%1, '%2', '%3', %4)")
                .arg(id)
                .arg(name, name.toUpper(), mbid.isEmpty() ? QStringLiteral("null") : QLatin1Char('\'') + mbid + QLatin1Char('\'')));
    }
    static void Album(int id, int artist, const QString& name, int tracks)
    {
        Sql(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, trackcount, sampler) values (%1, %2, 1, '%3', '%4', %5, 0)")
                .arg(id)
                .arg(artist)
                .arg(name, name.toUpper())
                .arg(tracks));
    }
    static void Titles(int album, int artist, int firstId, const QStringList& names)
    {
        QStringList rows;
        for (int i = 0; i < names.size(); ++i)
            rows << QStringLiteral("(%1, %2, %3, %4, '%5', '%6', '/m/%1.mp3', 0.002)")
                        .arg(firstId + i)
                        .arg(artist)
                        .arg(album)
                        .arg(i + 1)
                        .arg(names[i], names[i].toUpper());
        Sql(QStringLiteral("insert into title (trackid, artistid, albumid, tracknumber, TrackName, TrackNameCI, filename, duration) values ") +
            rows.join(QLatin1Char(',')));
    }
    static QString Out(const mmktest::RunResult& r) { return r.out + r.err; }

    catalogue::StandIn service;
};

Release R(const QString& id, const QString& title, const QString& artist, const QString& date = QString(), int tracks = 1)
{
    Release r{id, title, artist, QString()};
    if (!date.isEmpty())
        r.Events = {{date, QStringLiteral("Germany")}};
    r.TrackCount = tracks;
    return r;
}

} // namespace

TEST_F(AlbumJobsCli, BatchRunsPrintTheirProgressAndCounts)
{
    Artist(1, QStringLiteral("First"));
    Artist(2, QStringLiteral("Second"));
    Album(11, 1, QStringLiteral("One"), 1);
    Album(12, 2, QStringLiteral("Two"), 1);
    service.Artists(QStringLiteral("First"), {{QStringLiteral("a-1"), QStringLiteral("First"), QStringLiteral("Group"), 100, QStringLiteral("x")}});
    service.Artists(QStringLiteral("Second"), {{QStringLiteral("a-2"), QStringLiteral("Second"), QStringLiteral("Person"), 100, {}}});
    auto r = Mmkcli({QStringLiteral("mb"), QStringLiteral("batch"), QStringLiteral("artists")});
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("progress|2|2\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\ntotal=2\ndone=2\nwritten=2\nthreads=3\ntasks=2\ncancelled=0\nondone=1\n"))) << r.out.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select mbid || '|' || mbArtistName from artist where artistid = 1")), QStringLiteral("a-1|First :: x"));

    // Albums, cancelled after the first: nothing more is written.
    for (int id : {1, 2})
        service.Releases(QStringLiteral("arid:a-%1").arg(id),
                         {R(QStringLiteral("r-%1").arg(id), id == 1 ? QStringLiteral("One") : QStringLiteral("Two"), QStringLiteral("x"), {}, 2)});
    r = Mmkcli({QStringLiteral("mb"), QStringLiteral("batch"), QStringLiteral("albums"), QStringLiteral("--cancel-after"), QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("cancelled=1\nondone=1\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nwritten=0\n"))) << r.out.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from album where mbid is not null")), QStringLiteral("0"));

    // Bad input stops before it starts.
    r = Mmkcli({QStringLiteral("mb"), QStringLiteral("batch"), QStringLiteral("songs")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("artists or albums"))) << r.err.toStdString();
}

TEST_F(AlbumJobsCli, YearAndGenreSearchesWritePreviews)
{
    Artist(1, QStringLiteral("Pinkish"));
    Album(10, 1, QStringLiteral("Dark Side"), 2);
    Titles(10, 1, 100, {QStringLiteral("Speak"), QStringLiteral("Breathe")});
    service.Releases(QStringLiteral("(release:Dark Side) AND (artist:Pinkish)"),
                     {R(QStringLiteral("r1"), QStringLiteral("Dark Side"), QStringLiteral("Pinkish"), QStringLiteral("1973"))});
    auto r = Mmkcli({QStringLiteral("online"), QStringLiteral("year"), QStringLiteral("--titles"), QStringLiteral("100")});
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("status|Setzte Jahr-Infos für Album Dark Side...\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nalbums=1\nfound=1\ntitles=1\n"))) << r.out.toStdString();
    // The changed title waits as a preview beside its committed row.
    EXPECT_EQ(Value(QStringLiteral("select trackid || ':' || coalesce(ID3Year, '') from title where main = 1 and preview = 1 order by trackid")),
              QStringLiteral("100:1973"));

    Release loud = R(QStringLiteral("R-7"), QStringLiteral("Dark Side"), QStringLiteral("Pinkish"));
    loud.Genres = {QStringLiteral("Rock")};
    loud.Tracks = {{QStringLiteral("x"), 100}};
    service.DiscogsSearch(QStringLiteral("Dark Side"), QStringLiteral("Pinkish"), {loud});
    r = Mmkcli({QStringLiteral("online"), QStringLiteral("genre"), QStringLiteral("--albums"), QStringLiteral("10"), QStringLiteral("--discogs")});
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nalbums=1\nfound=1\ntitles=2\n"))) << r.out.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select trackid || ':' || coalesce(genre, '') || ':' || coalesce(ID3Year, '') from title where main = 1 and "
                                   "preview = 1 order by trackid")),
              QStringLiteral("100:Rock:1973\n101:Rock:"));

    r = Mmkcli({QStringLiteral("online"), QStringLiteral("year"), QStringLiteral("--albums"), QStringLiteral("ten")});
    EXPECT_NE(r.exitCode, 0);
}

TEST_F(AlbumJobsCli, BestAlbumsReportToAutosearchTxtAndRollBack)
{
    Artist(1, QStringLiteral("Lanterns"), QStringLiteral("art-L"));
    Album(10, 1, QStringLiteral("Misc"), 2);
    Titles(10, 1, 100, {QStringLiteral("Tide"), QStringLiteral("Nowhere")});
    Release harbour = R(QStringLiteral("R1"), QStringLiteral("Harbour Lights"), QStringLiteral("Lanterns"));
    service.Releases(QStringLiteral("arid:art-L"), {harbour});
    service.Releases(QStringLiteral("(arid:art\\-L) AND (recording:Tide)"), {harbour});
    Sql(QStringLiteral("select 1")); // the library exists before the run
    auto r = Mmkcli({QStringLiteral("online"), QStringLiteral("best-albums"), QStringLiteral("--artist"), QStringLiteral("1")});
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("moved|Tide (von Lanterns): Harbour Lights\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("notfound|Nowhere (von Lanterns): Keine Alben gefunden.\n"))) << r.out.toStdString();
    QFile report(GetApplicationDataFolder() + QStringLiteral("autosearch.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(report.readAll()).contains(QStringLiteral("Tide (von Lanterns): Harbour Lights")));
    const QString where = QStringLiteral("select a.AlbumName from title t join album a on a.albumid = t.albumid and a.main = 1 "
                                         "where t.trackid = 100 and t.main = 1 and t.deleted = 0");
    EXPECT_EQ(Value(where), QStringLiteral("Harbour Lights"));
    r = Mmkcli({QStringLiteral("rollback")});
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_EQ(Value(where), QStringLiteral("Misc"));
}

TEST_F(AlbumJobsCli, AnEmptyLibraryEndsEveryJobAtOnce)
{
    auto r = Mmkcli({QStringLiteral("mb"), QStringLiteral("batch"), QStringLiteral("albums")});
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("total=0\ndone=0\nwritten=0\nthreads=1\n"))) << r.out.toStdString();
    r = Mmkcli({QStringLiteral("online"), QStringLiteral("genre")});
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("albums=0\nfound=0\ntitles=0\n"))) << r.out.toStdString();
    EXPECT_EQ(service.Requests().size(), 0);
}

TEST_F(AlbumJobsCli, TheWizardRunsWithTheStoredServiceAndPowersOffOnlyAfterSuccess)
{
    Artist(1, QStringLiteral("First"));
    Album(11, 1, QStringLiteral("One"), 1);
    service.Artists(QStringLiteral("First"), {{QStringLiteral("a-1"), QStringLiteral("First"), QStringLiteral("Group"), 100, {}}});
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("MBSearchUseMusicBrainz"), false);
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TWizardMBSearchForm albums"), QStringLiteral("dump mbsearch")}, 120000);
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("mbsearch|1|1|0|0|0\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("texts|Alben mit Internetdatenbank abgleichen|Dieser Wizard sucht für alle Interpreten, die bereits "
                                              "einem Discogs-Intepreten zugeordnet wurden")))
        << r.out.toStdString();

    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("MBSearchUseMusicBrainz"), true);
    r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TWizardMBSearchForm artists"), QStringLiteral("set cLrtShutdown=1"),
                QStringLiteral("press Starten"), QStringLiteral("mbsearch-wait"), QStringLiteral("dump mbsearch")},
               120000);
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("mbsearch|0|0|1|1|0\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("progress||Suchlauf erfolgreich beendet.\nbuttons|0|1\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("power|poweroff\n"))) << r.out.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select mbid from artist where artistid = 1")), QStringLiteral("a-1"));
}

// However the run ends (nothing to do, or a catalogue that cannot be
// reached), its progress bar does not stay in its "busy" state.
TEST_F(AlbumJobsCli, TheWizardsProgressBarSettlesWhenTheRunEnds)
{
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TWizardMBSearchForm artists"), QStringLiteral("press Starten"),
                     QStringLiteral("mbsearch-wait"), QStringLiteral("dump mbsearch")},
                    120000);
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("mbsearch|0|0|1|1|0\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\nbar|0|1|1\n"))) << r.out.toStdString();

    Artist(1, QStringLiteral("First"));
    Album(11, 1, QStringLiteral("One"), 1);
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("MusicBrainzURL"), QStringLiteral("http://musicbrainz.invalid/"));
    r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TWizardMBSearchForm artists"), QStringLiteral("press Starten"),
                QStringLiteral("mbsearch-wait"), QStringLiteral("dump mbsearch")},
               120000);
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Der Server ist nicht erreichbar"))) << r.out.toStdString();
    const qsizetype at = r.out.indexOf(QStringLiteral("\nbar|"));
    ASSERT_GE(at, 0) << r.out.toStdString();
    const QStringList bar = r.out.mid(at + 1).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('|'));
    ASSERT_EQ(bar.size(), 4) << r.out.toStdString();
    EXPECT_GT(bar[2].toInt(), 0) << r.out.toStdString();
}

TEST_F(AlbumJobsCli, OptionDialogsShareTheServiceAndNeverStartSuspending)
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("SuspendAfterSearch"), true);
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("SearchYearAtMusicBrainz"), true);
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TSearchGenreOptionsForm 3 albums"), QStringLiteral("dump search-options"),
                     QStringLiteral("set cUseDiscoGs=1"), QStringLiteral("press btnOK")},
                    120000);
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("options|1|0|0|0|0\ntexts|Genre suchen|Suche bei last.fm|Es werden 3 Alben verarbeitet.\n")))
        << r.out.toStdString();
    r = Mmkcli({QStringLiteral("gui"), QStringLiteral("open TSearchYearOptionsForm 1"), QStringLiteral("dump search-options")}, 120000);
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("options|0|1|0|0|0\ntexts|Jahr suchen|Suche bei MusicBrainz|Es wird 1 Titel verarbeitet.\n")))
        << r.out.toStdString();
}

TEST_F(AlbumJobsCli, TheMainWindowOffersTheSearchesThatNowRun)
{
    Artist(1, QStringLiteral("First"));
    Album(11, 1, QStringLiteral("One"), 1);
    // Without a selection the year search starts nothing and says nothing.
    auto r = Mmkcli({QStringLiteral("gui"), QStringLiteral("dump actions"), QStringLiteral("action acSearchYear")}, 120000);
    ASSERT_EQ(r.exitCode, 0) << Out(r).toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|Search|acSearchYear|Jahr-Informationen suchen...||1|"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("action|Search|acSearchGenre|Genre suchen...||1|"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("question|"))) << r.out.toStdString();
    EXPECT_EQ(service.Requests().size(), 0);
}
