// The iTunes import wizard (TWizardImportiTunesForm) through "mmkcli wizard
// itunes" and "mmkcli gui": a library XML file of four entries (one file
// listed twice, one rated, one compilation) becomes three previews (the
// second entry of the file counts as existing); the ratings are taken over
// whatever the rating box says and the boxes are stored; compare-only mode
// writes the compare log and changes no row; broken files and a missing
// iTunes end the run with a red status and no row; the folder import's
// source stays as it was stored; the main window's commands open the wizard.
#include "SyncTestUtil.h"
#include "common/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::TTrack;

QString Line(const QString& out, const QString& prefix)
{
    for (const QString& l : out.split(QLatin1Char('\n')))
        if (l.startsWith(prefix))
            return l;
    return QString();
}

// "NAME=VALUE" of a row like "counters|new=3|exist=1|…".
QString Field(const QString& row, const QString& name)
{
    for (const QString& f : row.split(QLatin1Char('|')))
        if (f.startsWith(name + QLatin1Char('=')))
            return f.mid(name.size() + 1);
    return QStringLiteral("<none>");
}

struct ITunesWizardTest : ::testing::Test {
    void SetUp() override
    {
        if (!mmktest::HaveProgram(QStringLiteral("sox")) || !mmktest::HaveProgram(QStringLiteral("lame")))
            GTEST_SKIP() << "sox or lame missing";
        const QString own = mmktest::FreshDir(QStringLiteral("itwizhome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (own + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (own + QStringLiteral("/config")).toUtf8());
        restore = true;
        dir = mmktest::FreshDir(QStringLiteral("itwizmusic"));
        for (int i = 0; i < 3; ++i)
            tracks << synctest::ToneTrack(i, dir);
        tracks[1].Rating = 80;
        tracks[2].Compilation = true;
        // The first file once more under another id.
        TTrack twice = tracks[0];
        twice.ID = 200;
        twice.PersistentID = QStringLiteral("00000000ABCD0200");
        tracks << twice;
        xml = dir + QStringLiteral("/iTunes Music Library.xml");
        synctest::WriteFile(xml, synctest::LibraryXml(tracks));
        ASSERT_EQ(Cli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    static mmktest::RunResult Cli(const QStringList& args) { return mmktest::Mmkcli(args, 300000); }
    static QString Sql(const QString& statement) { return Cli({QStringLiteral("sql"), statement}).out.trimmed(); }
    static QString Stored(const char* name) { return Cli({"settings-store", "get", "Settings", name}).out.trimmed(); }
    // Every value of the library's title, album and artist rows.
    static QString LibraryRows()
    {
        return Sql("select * from title order by row_id") + QLatin1Char('\n') + Sql("select * from album order by albumid") +
               QLatin1Char('\n') + Sql("select * from artist order by artistid");
    }

    QString dir, xml;
    QList<TTrack> tracks;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

TEST_F(ITunesWizardTest, XmlImportCountsEachFileOnceTakesRatingsOverAndStoresTheBoxes)
{
    ASSERT_EQ(Cli({"settings", "set", "SourceDir", dir}).exitCode, 0);
    const auto r = Cli({"wizard", "itunes", "--xml", xml, "cRating=0", "cGenre=0"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The iTunes page sits before the energy and the progress page.
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|6|iTunes Optionen"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|7|Energieoptionen")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("page|8|Import-Status")));
    const QString counters = Line(r.out, "counters|");
    EXPECT_EQ(Field(counters, "new"), QStringLiteral("3")) << r.out.toStdString();
    EXPECT_EQ(Field(counters, "exist"), QStringLiteral("1"));
    EXPECT_EQ(Field(counters, "processed"), QStringLiteral("4"));
    EXPECT_EQ(Line(r.out, "status|"), QStringLiteral("status|Import erfolgreich abgeschlossen|green"));
    EXPECT_EQ(Line(r.out, "loaded|"), QStringLiteral("loaded|1"));
    // Every run writes the iTunes log; its button is there to show it.
    EXPECT_EQ(Line(r.out, "showlog|"), QStringLiteral("showlog|1"));
    EXPECT_FALSE(Line(r.out, "report|").section(QLatin1Char('|'), 1).isEmpty());

    EXPECT_EQ(Sql("select count(*) from title where preview = 1 and deleted = 0"), QStringLiteral("3"));
    EXPECT_EQ(Sql("select count(*) from logfile where logtype = 2"), QStringLiteral("3"));
    // The rating came over although the box was off.
    EXPECT_EQ(Sql(QStringLiteral("select rating from title where sourcefilename = '%1'").arg(tracks[1].Path)), QStringLiteral("80"));
    EXPECT_EQ(Sql(QStringLiteral("select iTunesID from title where sourcefilename = '%1'").arg(tracks[1].Path)),
              tracks[1].PersistentID);
    EXPECT_EQ(Sql(QStringLiteral("select b.sampler from title t join album b on b.albumid = t.albumid "
                                 "where t.sourcefilename = '%1'").arg(tracks[2].Path)),
              QStringLiteral("1"));

    // The boxes were stored and come back the next time; the folder
    // import's source and compilation choice are as they were.
    EXPECT_EQ(Stored("iTunesMMKRating"), QStringLiteral("0"));
    EXPECT_EQ(Stored("iTunesMMKTagGenre"), QStringLiteral("0"));
    EXPECT_EQ(Stored("iTunesMMKDelete"), QStringLiteral("0"));
    EXPECT_EQ(Cli({"settings", "get", "SourceDir"}).out.trimmed(), dir);
    const auto again = Cli({"gui", QStringLiteral("open TWizardImportiTunesForm --xml \"%1\"").arg(xml), "dump itunes"});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("box|cRating|0|1"))) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("box|cGenre|0|1")));
    EXPECT_TRUE(again.out.contains(QStringLiteral("box|cArtist|1|1")));
    EXPECT_TRUE(again.out.contains(QStringLiteral("box|cCompare|0|1")));
}

// The wizard counts every track of the XML file once and answers each: a
// file of a type the import does not take is skipped with its type, one
// that is gone refused, both named in the report.
TEST_F(ITunesWizardTest, XmlImportAnswersFilesItDoesNotImportInItsCountersAndReport)
{
    const QString pdf = dir + QStringLiteral("/booklet.pdf"), gone = dir + QStringLiteral("/gone.mp3");
    synctest::WriteFile(pdf, "%PDF-1.4\n");
    QList<TTrack> all = tracks;
    for (const auto& [id, path] : {std::pair{301, pdf}, {302, gone}}) {
        TTrack t;
        t.ID = id;
        t.PersistentID = QStringLiteral("00000000ABCD%1").arg(id);
        t.Name = QStringLiteral("Extra %1").arg(id);
        t.Artist = QStringLiteral("Alpha");
        t.Album = QStringLiteral("Hits");
        t.Path = path;
        all << t;
    }
    synctest::WriteFile(xml, synctest::LibraryXml(all));
    const auto r = Cli({"wizard", "itunes", "--xml", xml});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QString counters = Line(r.out, "counters|");
    EXPECT_EQ(Field(counters, "total"), QStringLiteral("6")) << counters.toStdString();
    EXPECT_EQ(Field(counters, "processed"), QStringLiteral("6")) << counters.toStdString();
    EXPECT_EQ(Field(counters, "new"), QStringLiteral("3")) << counters.toStdString();
    EXPECT_EQ(Field(counters, "exist"), QStringLiteral("1")) << counters.toStdString();
    EXPECT_EQ(Field(counters, "skipped"), QStringLiteral("1")) << counters.toStdString();
    EXPECT_EQ(Field(counters, "invalid"), QStringLiteral("1")) << counters.toStdString();
    const QString base = Line(r.out, "report|").section(QLatin1Char('|'), 1);
    ASSERT_FALSE(base.isEmpty()) << r.out.toStdString();
    const QString errors = QString::fromUtf8(synctest::ReadFile(base + QStringLiteral("_error.html")));
    EXPECT_TRUE(errors.contains(QStringLiteral("%1</td><td class=\"list\">Dateien vom Typ \"pdf\" werden nicht importiert").arg(pdf)))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("%1</td><td class=\"list\">Die angegebene Datei \"%1\" existiert nicht.").arg(gone)))
        << errors.toStdString();
}

TEST_F(ITunesWizardTest, CompareOnlyWritesTheLogAndChangesNoRow)
{
    ASSERT_EQ(Cli({"wizard", "itunes", "--xml", xml}).exitCode, 0);
    // A file with two titles of different MD5 sums, which an import's MD5
    // recheck (on with cDupMD5Diff) would set right; a compare-only run must
    // leave them.
    Sql(QStringLiteral("update title set md5sum = 'AAAA' where sourcefilename = '%1'").arg(tracks[1].Path));
    Sql(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, sourcefilename, md5sum, main, deleted, "
                       "preview) select trackid + 1000, artistid, albumid, TrackName, TrackNameCI, sourcefilename, 'BBBB', 1, 0, 1 "
                       "from title where sourcefilename = '%1'")
            .arg(tracks[1].Path));
    ASSERT_EQ(Sql(QStringLiteral("select count(distinct md5sum) from title where sourcefilename = '%1'").arg(tracks[1].Path)),
              QStringLiteral("2"));
    const QString before = LibraryRows();
    // iTunes now knows the first song by another name and rates it.
    QList<TTrack> changed = tracks;
    changed[0].Name = QStringLiteral("Renamed Song");
    changed[0].Rating = 40;
    synctest::WriteFile(xml, synctest::LibraryXml(changed));
    const auto r = Cli({"wizard", "itunes", "--xml", xml, "cCompare=1", "cDupMD5Diff=1"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList log = Line(r.out, "log|").split(QLatin1Char('|'));
    ASSERT_EQ(log.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral("/iTunesLog.txt")));
    EXPECT_EQ(log[2], QStringLiteral("1"));
    // The compare log is opened after the run and names the difference.
    EXPECT_TRUE(r.out.contains(QStringLiteral("open|") + log[1])) << r.out.toStdString();
    EXPECT_TRUE(synctest::ReadUtf16Lines(log[1]).join(QLatin1Char('\n')).contains(QStringLiteral("Renamed Song")));
    EXPECT_EQ(LibraryRows(), before);
    EXPECT_EQ(Stored("iTunesMMKCheck"), QStringLiteral("1"));
}

TEST_F(ITunesWizardTest, BrokenFilesAndMissingITunesChangeNothing)
{
    const QString secret = dir + QStringLiteral("/secret.txt");
    synctest::WriteFile(secret, "SECRET-MARKER-7731");
    const QByteArray good = synctest::LibraryXml(tracks);
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"truncated.xml", good.left(good.size() / 2)},
        {"notxml.xml", QByteArray("this is no plist at all")},
        {"entity.xml", QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY x SYSTEM \"file://") + secret.toUtf8() +
                           "\">]>\n<plist version=\"1.0\"><dict><key>Tracks</key><dict><key>1</key><dict><key>Name</key>"
                           "<string>&x;</string></dict></dict></dict></plist>\n"},
    };
    for (const auto& c : cases) {
        const QString file = dir + QLatin1Char('/') + QLatin1String(c.name);
        synctest::WriteFile(file, c.text);
        const auto r = Cli({"wizard", "itunes", "--xml", file});
        EXPECT_EQ(r.exitCode, 2) << c.name << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(Line(r.out, "loaded|"), QStringLiteral("loaded|0")) << c.name;
        EXPECT_TRUE(r.out.contains(QStringLiteral("Die XML-Datei kann nicht geladen werden."))) << c.name << r.out.toStdString();
        // The run tells it did not do its work.
        EXPECT_EQ(Line(r.out, "status|"), QStringLiteral("status|Import nicht erfolgreich abgeschlossen|red")) << c.name;
        EXPECT_FALSE(r.out.contains(QStringLiteral("SECRET-MARKER"))) << c.name;
    }
    const auto com = Cli({"wizard", "itunes", "--com"});
    EXPECT_EQ(com.exitCode, 2) << com.out.toStdString();
    EXPECT_TRUE(com.out.contains(QStringLiteral("iTunes kann nicht gestartet werden"))) << com.out.toStdString();
    EXPECT_EQ(Line(com.out, "completed|"), QStringLiteral("completed|0"));
    EXPECT_EQ(Line(com.out, "status|"), QStringLiteral("status|Import nicht erfolgreich abgeschlossen|red"));
    // A file that is not there is refused before anything runs.
    const auto missing = Cli({"wizard", "itunes", "--xml", dir + QStringLiteral("/none.xml")});
    EXPECT_EQ(missing.exitCode, 1) << missing.out.toStdString();
    EXPECT_TRUE(missing.out.contains(QStringLiteral("ist ungültig"))) << missing.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title"), QStringLiteral("0"));
    EXPECT_FALSE(Sql("select group_concat(title) from title").contains(QStringLiteral("SECRET")));
}

TEST_F(ITunesWizardTest, TheInterfaceFitsAnITunesSourceAndCancelStopsTheRun)
{
    auto r = Cli({"gui", "open TWizardImportiTunesForm --com", "dump itunes"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("source|iTunes|0|com"))) << r.out.toStdString();
    for (const char* row : {"box|cSamplerDetection|1|0", "box|cUseCPIL|0|0", "box|cSamplerDetectionDeactivated|0|0", "box|cDeleteFiles|0|0",
                            "box|cScanSubfolders|", "box|rImportOnlyMusicFiles|"})
        EXPECT_TRUE(r.out.contains(QLatin1String(row))) << row << r.out.toStdString();
    EXPECT_TRUE(Line(r.out, "box|rImportOnlyMusicFiles|").endsWith(QStringLiteral("|1")));
    EXPECT_TRUE(Line(r.out, "box|rImportAllFiles|").endsWith(QStringLiteral("|0")));
    EXPECT_TRUE(Line(r.out, "box|cImportPlaylists|").endsWith(QStringLiteral("|0")));
    EXPECT_TRUE(Line(r.out, "box|cScanSubfolders|").endsWith(QStringLiteral("|0")));

    // Cancel after the first track, confirmed: the run stops, says so, and
    // not every track came in.
    r = Cli({"wizard", "itunes", "--answer", "Yes", "--xml", xml, "--cancel-after", "1"});
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Sind Sie sicher, dass Sie den Assistenten jetzt abbrechen möchten?")));
    EXPECT_EQ(Line(r.out, "status|"), QStringLiteral("status|Import vom Benutzer abgebrochen|red"));
    EXPECT_LT(Sql("select count(*) from title where preview = 1 and deleted = 0").toInt(), 3);
}

TEST_F(ITunesWizardTest, TheMainWindowCommandsOpenTheWizard)
{
    // The XML command asks for the file first; the wizard takes it as its source.
    auto r = Cli({"gui", "--file", xml, "action acImportITunes", "dump itunes", "press WizCancel"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("source|%1|0|xml").arg(xml))) << r.out.toStdString();
    EXPECT_EQ(Stored("iTunesLibrary"), xml);
    // No file chosen: no wizard.
    r = Cli({"gui", "action acImportITunes", "dump itunes"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.out.contains(QStringLiteral("source|")));
    r = Cli({"gui", "action acImportiTunesCOM", "dump itunes", "press WizCancel"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("source|iTunes|0|com"))) << r.out.toStdString();
    EXPECT_EQ(Sql("select count(*) from title"), QStringLiteral("0"));
}

} // namespace
