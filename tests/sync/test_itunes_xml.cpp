// The XML runs of TiTunesAccess: importing an iTunes library XML file into the
// library (ids, ratings, play counts, names, the run log, compare-only) and
// writing library values back into the file, with bad files refused.
#include "SyncTestUtil.h"

#include "core/AppFolders.h"
#include "database/Query.h"
#include "sync/ITunesAccess.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using synctest::Column;
using synctest::Scalar;
using synctest::TTrack;

// Fixture for runs over one library XML file with three tone tracks. Tests change the tracks,
// write them out with writeXml, let run() import or write back, and compare counters, log and
// table rows. importAll gives the common start, in which file and library agree. A TiTunesAccess
// collects the results of its run, so each further run takes a new one.
struct XmlTest : synctest::SyncTest {
    void SetUp() override
    {
        SyncTest::SetUp();
        if (!Ready())
            return;
        for (int i = 0; i < 3; ++i)
            tracks << synctest::ToneTrack(i, dir);
        // Track 3 stays without rating, which the library stores as -1. Tests need this to tell an
        // unrated track from a rated one.
        tracks[0].Rating = 80;
        tracks[0].PlayCount = 7;
        tracks[1].Rating = 40;
        xml = dir + QStringLiteral("/iTunes Music Library.xml");
    }
    // Writes the tracks as they are now; later changes to them need another call. The default
    // version is high enough to give no version message.
    void writeXml(const QString& version = QStringLiteral("12.9.5.5"))
    {
        synctest::WriteFile(xml, synctest::LibraryXml(tracks, {}, version));
    }
    // A run over the file; false when the file did not load.
    bool run(TiTunesAccess& a, bool writeBack)
    {
        if (!a.LoadLibraryXML(xml))
            return false;
        if (writeBack)
            a.UpdateLibrary();
        else
            a.ImportLibrary();
        // True says only that the file was loaded. Whether the run did its work is in
        // RunCompleted, which can still be false.
        return true;
    }
    void importAll()
    {
        writeXml();
        TiTunesAccess a;
        ASSERT_TRUE(run(a, false));
        // A failure here ends only the helper, and the calling test goes on with an incomplete
        // library.
        ASSERT_EQ(a.AddedCount, 3);
    }
    // Reads the log from disk, which holds the latest run only; an earlier log is moved to the
    // backup.
    static QStringList Log() { return synctest::ReadUtf16Lines(TiTunesAccess::ITunesLogFileName()); }
    // Tests compare two of these snapshots to show that a run changed no value in the four tables.
    static QStringList Rows()
    {
        return importtest::Snapshot({"title", "album", "artist", "tagrel"});
    }

    QList<TTrack> tracks;
    QString xml;
};

TEST_F(XmlTest, ImportsThreeTracksWithIdsRatingsAndPlayCounts)
{
    if (!Ready())
        return;
    // The disc number goes into the album name, so this track ends up in "Hits (disc 3)" while the
    // others share "Hits".
    tracks[2].DiscNumber = 3;
    writeXml();
    TiTunesAccess a;
    QList<int> counts;
    QList<QPair<int, int>> progress;
    // Both callbacks must be set before the run, since they are called while it is going on.
    a.SetOnTrackCount([&counts](int n) { counts << n; });
    a.SetOnProgress([&progress](int p, int m) { progress << qMakePair(p, m); });
    ASSERT_TRUE(run(a, false));
    EXPECT_TRUE(a.RunCompleted);
    EXPECT_EQ(a.AddedCount, 3);
    EXPECT_EQ(a.FailedCount, 0);
    // Three tracks are counted as three, though they are six child nodes
    // of "Tracks" (a key before each dict), which the progress runs over.
    EXPECT_EQ(counts, QList<int>{3});
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(progress.contains(qMakePair(1, 6)));
    EXPECT_TRUE(progress.contains(qMakePair(6, 6)));
    // The pair -1, -1 closes the progress and is no position.
    EXPECT_EQ(progress.last(), qMakePair(-1, -1));

    const QStringList rows = Column(QStringLiteral(
        "select t.itunesid, t.rating, t.playcount, a.albumname, r.artistname from title t, album a, artist r "
        "where t.main = 1 and t.deleted = 0 and a.albumid = t.albumid and a.main = 1 and r.artistid = t.artistid "
        "and r.main = 1 order by t.itunesid"));
    // Each row joins its columns with a bar. A track without rating shows -1, one without play
    // count 0.
    EXPECT_EQ(rows, QStringList({"00000000ABCD0101|80|7|Hits|Alpha", "00000000ABCD0102|40|0|Hits|Bravo",
                                 "00000000ABCD0103|-1|0|Hits (disc 3)|Charlie"}));
    // The library also keeps a key made from the file's path, next to the persistent id.
    for (const TTrack& t : tracks)
        EXPECT_EQ(Scalar(QStringLiteral("select itunesref from title where itunesid = '%1'").arg(t.PersistentID)),
                  ITunesFileKey(t.Path));

    const QStringList log = Log();
    ASSERT_GE(log.size(), 12);
    EXPECT_TRUE(log.at(0).startsWith(QLatin1String("Protokoll des iTunes Import- bz. Exportlaufs vom ")));
    EXPECT_EQ(log.at(1), QString(80, QLatin1Char('=')));
    // The first three sections are written even when empty, as a heading and a blank line. The log
    // holds nothing beyond these lines, since everything after the two header lines is compared.
    const QStringList expected = {QStringLiteral("Dateien, die nicht zugeordnet werden konnten:"), QString(),
                                  QStringLiteral("Dateien, die aktualisiert wurden:"), QString(),
                                  QStringLiteral("Dateien, die nicht geändert wurden:"), QString(),
                                  QStringLiteral("Dateien, die aus iTunes importiert wurden"),
                                  tracks[0].Path, tracks[1].Path, tracks[2].Path, QString()};
    EXPECT_EQ(log.mid(2), expected);
    // There was no earlier log to keep, so the first run leaves no backup.
    EXPECT_FALSE(QFileInfo::exists(GetApplicationDataFolder() + QStringLiteral("iTunesLog.bak")));
}

TEST_F(XmlTest, CompareOnlyChangesNoRowAndLogsOnlyCompareLines)
{
    if (!Ready())
        return;
    importAll();
    // One changed rating, one changed name and one unknown track give three kinds of difference;
    // track 3 stays equal.
    tracks[0].Rating = 20;
    tracks[1].Name = QStringLiteral("New Name");
    const TTrack extra = synctest::OtherTrack(200, QStringLiteral("00000000000000EE"), QStringLiteral("Delta"),
                                              QStringLiteral("Other"), QStringLiteral("Extra"), dir);
    tracks << extra;
    writeXml();
    const QStringList before = Rows();
    TiTunesAccess a;
    a.SetCompareOnly(true);
    ASSERT_TRUE(run(a, false));
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(a.AddedCount, 0);
    EXPECT_TRUE(a.UpdatedFiles.isEmpty());
    // Each track with a difference starts with its path, followed by one line per difference.
    // Track 3 has none and does not appear. The unknown track is logged as added although
    // AddedCount stays 0.
    const QStringList expected = {tracks[0].Path, QStringLiteral("\tRating:\t80\t-->\t20"),
                                  tracks[1].Path, QStringLiteral("\tTitel:\tSong 2\t-->\tNew Name"),
                                  extra.Path, QStringLiteral("Hinzugefügt: ") + extra.Path};
    EXPECT_EQ(a.CompareLog, expected);
    // A compare-only log consists of the compare lines alone, without header or sections.
    EXPECT_EQ(Log(), expected);
    // The log of the run before is kept as the backup.
    EXPECT_TRUE(QFileInfo::exists(GetApplicationDataFolder() + QStringLiteral("iTunesLog.bak")));
}

TEST_F(XmlTest, ASecondImportTakesOverTheITunesValues)
{
    if (!Ready())
        return;
    importAll();
    tracks[0].Rating = 20;
    tracks[0].PlayCount = 3;   // lower than the library's 7: plays stay
    // Higher than the library's 0, so this count is taken over. With the line above it shows that
    // the larger count wins.
    tracks[1].PlayCount = 12;
    tracks[1].Name = QStringLiteral("New Name");
    tracks[2].Genre = QStringLiteral("Jazz");
    // The title must point to another artist afterwards, which the query below follows through
    // artistid.
    tracks[2].Artist = QStringLiteral("Delta");
    writeXml();
    TiTunesAccess a;
    ASSERT_TRUE(run(a, false));
    EXPECT_EQ(a.AddedCount, 0);
    EXPECT_EQ(a.UpdatedCount, 3);
    EXPECT_EQ(Column(QStringLiteral("select t.itunesid, t.rating, t.playcount, t.trackname, t.genre, r.artistname "
                                    "from title t, artist r where t.main = 1 and t.deleted = 0 and r.artistid = t.artistid "
                                    "and r.main = 1 order by t.itunesid")),
              QStringList({"00000000ABCD0101|20|7|Song 1||Alpha", "00000000ABCD0102|40|12|New Name||Bravo",
                           "00000000ABCD0103|-1|0|Song 3|Jazz|Delta"}));
    // A second run over the same file finds nothing to do. Track 1 counts as unchanged although
    // its play counts still differ, 3 in the file against 7 in the library.
    TiTunesAccess again;
    ASSERT_TRUE(run(again, false));
    EXPECT_EQ(again.UpdatedCount, 0);
    EXPECT_EQ(again.UnchangedCount, 3);
}

TEST_F(XmlTest, SoftDeletedAndUnmatchedTracksAreReportedNotImported)
{
    if (!Ready())
        return;
    importAll();
    // The row stays and is only marked, so the run still recognises the track and does not bring
    // it back as a new one.
    importtest::Exec(QStringLiteral("update title set deleted = 1 where itunesid = '00000000ABCD0101'"));
    TiTunesAccess a;
    // Without this the unknown track would be imported; with it the track counts as one that could
    // not be matched.
    a.ImportNewTracks = false;
    const TTrack extra = synctest::OtherTrack(200, QStringLiteral("00000000000000EE"), QStringLiteral("Delta"),
                                              QStringLiteral("Other"), QStringLiteral("Extra"), dir);
    tracks << extra;
    writeXml();
    ASSERT_TRUE(run(a, false));
    EXPECT_EQ(a.NotImportedFiles, QStringList{tracks[0].Path});
    EXPECT_EQ(a.FailedFiles, QStringList{extra.Path});
    // Only the unmatched track counts as failed. The deleted one has its own list.
    EXPECT_EQ(a.FailedCount, 1);
    // The query does not look at the deleted mark, so 3 means that no row was added or removed.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where main = 1")), QStringLiteral("3"));
    const QStringList log = Log();
    // This section has to be searched for: the log of a run without such tracks does not contain
    // it.
    const int notImported = int(log.indexOf(QStringLiteral("Dateien, die nicht importiert wurden:")));
    ASSERT_GE(notImported, 0);
    EXPECT_EQ(log.value(notImported + 1), tracks[0].Path);
    EXPECT_EQ(log.value(3), extra.Path); // under "Dateien, die nicht zugeordnet werden konnten:"
}

TEST_F(XmlTest, MissingFilesAndLocationsOutsideFileURLsChangeNothing)
{
    if (!Ready())
        return;
    TTrack missing = tracks[0];
    missing.Path = dir + QStringLiteral("/gone.mp3");
    TTrack stream = tracks[1];
    // With the path cleared, the Location text goes into the file instead.
    stream.Path.clear();
    stream.Location = QStringLiteral("http://radio.example.invalid/stream.mp3");
    TTrack broken = tracks[2];
    broken.Path.clear();
    // "ZZ" is no pair of hex digits, so the address cannot be decoded into a path.
    broken.Location = QStringLiteral("file://localhost/music/a%ZZ.mp3");
    tracks = {missing, stream, broken};
    writeXml();
    const QStringList before = Rows();
    TiTunesAccess a;
    ASSERT_TRUE(run(a, false));
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(a.FailedCount, 3);
    ASSERT_EQ(a.FailedFiles.size(), 3);
    // The missing file is listed by its path. The other two never yield a path, so the list holds
    // a message in its place.
    EXPECT_EQ(a.FailedFiles.at(0), missing.Path);
    EXPECT_EQ(a.FailedFiles.at(1), QStringLiteral("Location \"http://radio.example.invalid/stream.mp3\" is no file URL"));
    EXPECT_TRUE(a.FailedFiles.at(2).startsWith(QLatin1String("Invalid escape in location"))) << a.FailedFiles.at(2).toStdString();
    TiTunesAccess compare;
    compare.SetCompareOnly(true);
    ASSERT_TRUE(run(compare, false));
    EXPECT_TRUE(compare.CompareLog.contains(QStringLiteral("Die angegebene Datei \"%1\" existiert nicht.").arg(missing.Path)));
}

TEST_F(XmlTest, FilesThatAreNoPlistAreRefusedWithAMessage)
{
    if (!Ready())
        return;
    writeXml();
    QByteArray good = synctest::ReadFile(xml);
    QByteArray entity = good;
    // The search text must match what LibraryXml writes to the byte. If it did not, nothing would
    // be replaced, the file would load and the test would fail.
    entity.replace("<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">",
                   "<!DOCTYPE plist [ <!ENTITY xxe SYSTEM \"file:///etc/passwd\"> ]>");
    entity.replace("<string>Song 1</string>", "<string>&xxe;</string>");
    // Three ways to be refused: the closing tags cut off, plain text, and well-formed XML that
    // declares an external entity.
    const QList<QByteArray> bad = {good.left(good.size() - 40), QByteArray("no xml at all"), entity};
    const QStringList before = Rows();
    for (const QByteArray& data : bad) {
        synctest::WriteFile(xml, data);
        // Clears the messages of the round before, so that exactly one per file can be expected.
        questions.Service->Clear();
        TiTunesAccess a;
        EXPECT_FALSE(a.LoadLibraryXML(xml));
        ASSERT_EQ(questions.Texts().size(), 1);
        EXPECT_TRUE(questions.Texts().first().startsWith(QLatin1String("Die XML-Datei kann nicht geladen werden.\r\n\r\n")));
        // A run on the refused file does nothing.
        a.ImportLibrary();
        EXPECT_EQ(synctest::ReadFile(xml), data);
    }
    EXPECT_EQ(Rows(), before);
    TiTunesAccess a;
    // A file that does not exist throws, while an unreadable one gives a message and false.
    EXPECT_THROW(a.LoadLibraryXML(dir + QStringLiteral("/none.xml")), EMelomark);
}

TEST_F(XmlTest, ITunesVersionsBelowTenAreNamed)
{
    if (!Ready())
        return;
    // The major number counts as a number: 9 lies below 10, though as text "9" would sort after
    // "10". The message does not stop the run, which still returns true.
    for (const char* version : {"9.2.1", "10.7", "12.1"}) {
        writeXml(QString::fromLatin1(version));
        questions.Service->Clear();
        TiTunesAccess a;
        a.SetCompareOnly(true);
        ASSERT_TRUE(run(a, false));
        const bool named = questions.Texts().contains(QStringLiteral("iTunes Version 10 oder später wird vorausgesetzt."));
        EXPECT_EQ(named, QLatin1String(version) == QLatin1String("9.2.1")) << version;
    }
}

TEST_F(XmlTest, WriteBackGivesTheDictTheNewRatingAfterABackup)
{
    if (!Ready())
        return;
    importAll();
    // Track 1 replaces a rating in the file, track 3 gets its first one, and track 2 stays equal.
    importtest::Exec(QStringLiteral("update title set rating = 100 where itunesid = '00000000ABCD0101'"));
    importtest::Exec(QStringLiteral("update title set rating = 60 where itunesid = '00000000ABCD0103'"));
    const QByteArray original = synctest::ReadFile(xml);
    const QString backup = dir + QStringLiteral("/iTunes Music Library.bak");

    // The compare run comes first, while file and library still differ. It must neither touch the
    // file nor create the backup.
    TiTunesAccess compare;
    compare.SetCompareOnly(true);
    ASSERT_TRUE(run(compare, true));
    EXPECT_EQ(synctest::ReadFile(xml), original);
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_TRUE(compare.CompareLog.contains(QStringLiteral("\tRating:\t80\t-->\t100")));
    // The old value is empty because the file has no rating for track 3.
    EXPECT_TRUE(compare.CompareLog.contains(QStringLiteral("\tRating:\t\t-->\t60")));

    TiTunesAccess a;
    ASSERT_TRUE(run(a, true));
    EXPECT_TRUE(a.RunCompleted);
    // The backup holds the bytes from before the run.
    EXPECT_EQ(synctest::ReadFile(backup), original);
    // The expected text is the original with two small edits, so the run must also keep the order,
    // the indentation and all other values of the file.
    QByteArray expected = original;
    expected.replace("<key>Rating</key><integer>80</integer>", "<key>Rating</key><integer>100</integer>");
    // An unrated track gets the library's rating as a new pair.
    expected.replace("<key>Location</key><string>" + MakeITunesLocationURL(tracks[2].Path).toUtf8() + "</string>\n",
                     "<key>Location</key><string>" + MakeITunesLocationURL(tracks[2].Path).toUtf8()
                         + "</string>\n\t\t\t<key>rating</key><integer>60</integer>\n");
    EXPECT_EQ(QString::fromUtf8(synctest::ReadFile(xml)), QString::fromUtf8(expected));
    EXPECT_EQ(a.UpdatedCount, 2);
    EXPECT_EQ(a.UnchangedCount, 1);
    const QStringList log = Log();
    EXPECT_EQ(log.last(), QString());
    // Nothing is imported when writing back, so the log leaves this section out altogether.
    EXPECT_FALSE(log.contains(QStringLiteral("Dateien, die aus iTunes importiert wurden")));
}

TEST_F(XmlTest, WriteBackDropsOnlyUnknownTracksWithoutFile)
{
    if (!Ready())
        return;
    importAll();
    // Has neither a path nor a title in the library. Only both together make the run drop a track.
    TTrack ghost;
    ghost.ID = 300;
    ghost.PersistentID = QStringLiteral("00000000000000F0");
    ghost.Name = QStringLiteral("Ghost");
    ghost.Artist = QStringLiteral("Nobody");
    ghost.Album = QStringLiteral("Nowhere");
    tracks << ghost;
    writeXml();
    {
        TiTunesAccess keep;
        // Clean-up of such tracks hangs on this flag. Without it the track stays in the file and
        // counts as failed.
        keep.UpdateFilenames = false;
        ASSERT_TRUE(run(keep, true));
        EXPECT_TRUE(synctest::ReadFile(xml).contains("<string>Ghost</string>"));
        EXPECT_EQ(keep.FailedCount, 1);
    }
    TiTunesAccess a;
    ASSERT_TRUE(run(a, true));
    const QByteArray after = synctest::ReadFile(xml);
    EXPECT_FALSE(after.contains("Ghost"));
    // The key before the dict has to go as well, because a plist dictionary is made of key and
    // value pairs.
    EXPECT_FALSE(after.contains("<key>300</key>"));
    EXPECT_TRUE(after.contains("<string>Song 3</string>"));
}

TEST_F(XmlTest, AReadOnlyFileIsLeftAloneAndSoIsTheLibrary)
{
    if (!Ready())
        return;
    importAll();
    // File and library now differ in rating and id, so a write to either side would show in the
    // comparisons below.
    importtest::Exec(QStringLiteral("update title set rating = 100, itunesid = '' where itunesid = '00000000ABCD0101'"));
    const QByteArray original = synctest::ReadFile(xml);
    // Set after importAll, which has to write the file first.
    QFile::setPermissions(xml, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QStringList before = Rows();
    TiTunesAccess a;
    // Loading a read-only file works; the run fails only when it comes to writing.
    ASSERT_TRUE(run(a, true));
    EXPECT_FALSE(a.RunCompleted);
    EXPECT_EQ(synctest::ReadFile(xml), original);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/iTunes Music Library.bak")));
    // The refusal comes before any library change, so file and library do not drift further apart.
    EXPECT_EQ(Rows(), before);
    ASSERT_FALSE(questions.Texts().isEmpty());
    EXPECT_TRUE(questions.Texts().last().contains(QLatin1String("is read-only")));
}

} // namespace
