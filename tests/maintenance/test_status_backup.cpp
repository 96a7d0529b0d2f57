// Status side files: the bytes written, values that come back after they
// were lost, the restore flags, old number forms and damaged files.
#include "common/TestEnv.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "maintenance/MmkFileStream.h"
#include "maintenance/StatusBackup.h"
#include "maintenance/StatusFields.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns each row as one string with its fields joined by a bar. NULL is spelled out, so a lost
// value and an empty text compare as different, which the restore tests rely on.
QStringList Rows(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    QStringList r;
    for (; !q->Eof(); q->Next()) {
        QStringList f;
        for (int i = 0; i < q->FieldCount(); ++i)
            f << (q->Fields(i)->IsNull() ? QStringLiteral("NULL") : q->Fields(i)->AsString());
        r << f.join(QLatin1Char('|'));
    }
    return r;
}

// Runs on the same global connection that Rows reads from, so changes are visible to the next
// query without a commit.
void ExecDirect(const QString& sql) { GlobalConnection->Execute(sql); }

// Builds the expected bytes by hand, low byte first and without a byte order mark, whatever the
// byte order of the machine: the letter A becomes 41 00.
QByteArray Utf16(const QString& s)
{
    QByteArray b;
    for (QChar c : s) {
        b.append(char(c.unicode() & 0xFF));
        b.append(char(c.unicode() >> 8));
    }
    return b;
}

// A file that cannot be opened gives an empty array, so the comparison fails in the test instead
// of here.
QByteArray Bytes(const QString& f)
{
    QFile in(f);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The rows are chosen in pairs: Anna, album 20 and title 30 have most fields filled, while Bert,
// album 21 and title 31 are mostly NULL. Together they show that both values and their absence
// survive the files.
struct StatusBackupTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        for (const char* t : {"title", "album", "artist", "userdictionary"})
            ExecDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        // Folders up to id 4 are kept; the tests add their own from 5 upwards.
        ExecDirect(QStringLiteral("delete from folders where folderid > 4"));
        // Live lies below the rock folder, which lies below folder 1, and Mixe is a compilation
        // folder at the top. The name with a real tab is there to test escaping, since the files
        // separate their fields with tabs.
        ExecDirect(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, samplerfolder) values "
                                  "(5, 1, 'Rock\tand Roll', 0), (6, 5, 'Live', 0), (7, 0, 'Mixe', 1)"));
        // The comment holds a real line break and a single backslash, both of which would damage a
        // line-based file if written as they are.
        ExecDirect(QStringLiteral("insert into artist (artistid, ArtistName, mbid, reviewed, ambiguous, defaultgenre, "
                                  "forcedefaultgenre, artistcomment) values "
                                  "(10, 'Anna', 'mb-a', 1, 0, 'Jazz', 1, 'Zeile 1\r\nZeile 2\\x'), (11, 'Bert', NULL, 0, 1, NULL, 0, NULL)"));
        ExecDirect(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, checked, complete, mbid, reviewed, "
                                  "albumcomment) values "
                                  "(20, 10, 5, 'Erstes', 45000.5, 1, 'mb-al', 1, 'gut'), (21, 11, 6, 'Zweites', NULL, 0, NULL, 0, NULL), "
                                  "(22, 10, 7, 'Sampler', 45001.25, 0, NULL, 1, NULL)"));
        // The album gain of title 30 is 0 and that of title 31 NULL, two cases the status file has
        // to keep apart.
        ExecDirect(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, md5sum, puid, puidstate, "
                                  "bpm, frequency, estimatedbitrate, playcount, lastplayed, imported, replaced, changed, fpchk, "
                                  "quality, videourl, trackgain, albumgain) values "
                                  "(30, 10, 20, 'Eins', '/m/a/eins.mp3', 'AAAA', 'p-1', 1, 120, 16000, 192, 7, 45100.25, 45000, "
                                  "NULL, 45002.125, 3, 2, 'http://v/1', -6.5, 0), "
                                  "(31, 11, 21, 'Zwei', '/m/b/zwei.mp3', NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, "
                                  "NULL, NULL, NULL, NULL, NULL, NULL)"));
        ExecDirect(QStringLiteral("insert into userdictionary (SearchPattern, ReplaceText, SearchType, SearchKinds) values ('teh', 'the', 1, 1)"));
        // The starting rows are committed, then a new transaction is opened for the statements of
        // the test itself.
        GlobalConnection->CommitTrans();
        GlobalConnection->EnsureTransaction();
        // The slash is part of dir, so the tests append file names directly.
        dir = mmktest::FreshDir(QStringLiteral("status")) + QLatin1Char('/');
    }
    QString dir;
};

} // namespace

TEST_F(StatusBackupTest, WritesThePartsFilesWithTheirBytes)
{
    QStringList written;
    TStatusBackup::WriteStatusFiles(dir, &written);
    const QString track = dir + QStringLiteral("$TitleStatus.txt");
    TStatusBackup::BackupTrackStatus(track, false, nullptr, &written);
    // The list keeps the order of writing, and the title file comes last because its own call
    // appends to the same list. There is one album file for each of the folders 5, 6 and 7, which
    // hold the three albums.
    EXPECT_EQ(written, QStringList({dir + "$folder.txt", dir + "$AR.artist", dir + "$AF5.album", dir + "$AF6.album",
                                    dir + "$AF7.album", dir + "$dictionary.txt", track}));
    const QByteArray folders = Bytes(dir + "$folder.txt");
    // Only the end is compared, as folders kept by SetUp may stand before these three. The tab in
    // the name is written as a backslash and a t, so each line keeps its number of fields.
    EXPECT_TRUE(folders.endsWith(Utf16("5\t1\tRock\\tand Roll\t\r\n6\t5\tLive\t\r\n7\t0\tMixe\t\r\n"))) << folders.toHex().constData();
    EXPECT_FALSE(folders.startsWith("\xFF\xFE"));
    // Flags are written as -1 and 0, not 1 and 0, and NULL becomes an empty field. The line break
    // in Anna's comment turns into visible escapes and the backslash is doubled, so each artist
    // stays on one line.
    EXPECT_EQ(Bytes(dir + "$AR.artist"),
              Utf16("10\tAnna\tmb-a\t\t-1\t0\tJazz\t-1\t0\t\t\tZeile 1\\r\\nZeile 2\\\\x\t\r\n11\tBert\t\t\t0\t-1\t\t0\t0\t\t\t\t\r\n"));
    // Whole minutes of the check date; the compilation folder writes -1.
    EXPECT_EQ(Bytes(dir + "$AF5.album"), Utf16("10\tErstes\t64800720\t-1\tmb-al\t\t\t\t-1\t0\t\t\t\tgut\t\r\n"));
    // Days times 1440 give the minutes: 45001.25 becomes 64801800. The first field is -1 although
    // the album row names artist 10.
    EXPECT_EQ(Bytes(dir + "$AF7.album"), Utf16("-1\tSampler\t64801800\t0\t\t\t\t\t-1\t0\t\t\t\t\t\r\n"));
    const QByteArray titles = Bytes(track);
    // Fractions are written with a point and eight decimals. A gain of 0 is written as 0.00000000,
    // while the second title's missing gains leave their fields empty.
    EXPECT_TRUE(titles.startsWith(Utf16("AAAA\t/m/a/eins.mp3\t\tp-1\t1\t120\t16000\t192\t7\t45100.25000000\t45000.00000000\t\t"
                                        "45002.12500000\t3\t2\thttp://v/1\t/m/a/eins.mp3\t-6.50000000\t0.00000000\t\r\n")))
        << QString::fromUtf16(reinterpret_cast<const char16_t*>(titles.constData()), titles.size() / 2).toStdString();
    EXPECT_TRUE(titles.endsWith(Utf16("\t/m/b/zwei.mp3\t\t\t\t\t\t\t0\t\t\t\t\t\t\t\t/m/b/zwei.mp3\t\t\t\r\n")));
}

TEST_F(StatusBackupTest, LostValuesComeBackWithTheRestore)
{
    TStatusBackup::WriteStatusFiles(dir);
    const QString track = dir + QStringLiteral("$TitleStatus.txt");
    TStatusBackup::BackupTrackStatus(track, false);
    // The columns are read before the loss and again after the restore, with the same queries, so
    // no expected value has to be spelled out.
    const QString titleCols = QStringLiteral("select trackid, md5sum, puid, puidstate, bpm, frequency, estimatedbitrate, playcount, "
                                             "lastplayed, imported, replaced, changed, fpchk, quality, videourl, trackgain, albumgain "
                                             "from title order by trackid");
    const QString albumCols = QStringLiteral("select albumid, checked, complete, mbid, reviewed, albumcomment from album order by albumid");
    const QString artistCols = QStringLiteral("select artistid, mbid, reviewed, ambiguous, defaultgenre, forcedefaultgenre, "
                                              "artistcomment from artist order by artistid");
    const QStringList titles = Rows(titleCols), albums = Rows(albumCols), artists = Rows(artistCols);
    // File names stay as they are, since the restore needs them to find the rows. The column
    // replaced is not reset because it was NULL from the start.
    ExecDirect(QStringLiteral("update title set md5sum = NULL, puid = NULL, puidstate = NULL, bpm = NULL, frequency = NULL, "
                              "estimatedbitrate = NULL, playcount = NULL, lastplayed = NULL, imported = NULL, changed = NULL, "
                              "fpchk = NULL, quality = NULL, videourl = NULL, trackgain = NULL, albumgain = NULL"));
    ExecDirect(QStringLiteral("update album set checked = NULL, complete = 0, mbid = NULL, reviewed = 0, albumcomment = NULL"));
    ExecDirect(QStringLiteral("update artist set mbid = NULL, reviewed = 0, ambiguous = 0, defaultgenre = NULL, forcedefaultgenre = 0, "
                              "artistcomment = NULL"));
    ExecDirect(QStringLiteral("delete from userdictionary"));
    TStatusBackup::RestoreStatusFiles(dir);
    // 255 sets each bit of the flag byte, so no group of values is held back.
    const TTrackStatusResult r = TStatusBackup::RestoreTrackStatus(track, false, 255);
    // Title 31 counts as well, although the backup has little more than a play count of 0 for it.
    EXPECT_EQ(r.Restored, 2);
    // Covers the NULL fields too: an empty field in the file must not come back as 0 or as an
    // empty text.
    EXPECT_EQ(Rows(titleCols), titles);
    // Check dates come back at minute precision.
    EXPECT_EQ(Rows(albumCols), albums);
    EXPECT_EQ(Rows(artistCols), artists);
    EXPECT_EQ(Rows(QStringLiteral("select SearchPattern, ReplaceText from userdictionary")), QStringList({"teh|the"}));
    // A gain of exactly 0 dB is 0 again, no gain stays none.
    EXPECT_EQ(Rows(QStringLiteral("select trackgain, albumgain from title order by trackid")), QStringList({"-6.5|0", "NULL|NULL"}));
}

TEST_F(StatusBackupTest, FlagsRestoreOnlyWhatTheyName)
{
    const QString track = dir + QStringLiteral("$TitleStatus.txt");
    TStatusBackup::BackupTrackStatus(track, false);
    // The backup holds 7, 120, -6.5 and 2 for these columns; now each has another value or none,
    // so every restored one can be seen.
    ExecDirect(QStringLiteral("update title set playcount = 99, bpm = 1, trackgain = NULL, quality = NULL where trackid = 30"));
    // The rows build on each other and their order matters, as nothing is reset in between. The
    // third asks for play count and quality only, and still expects -6.5 because the second
    // brought the gain back.
    struct {
        unsigned char flags;
        const char* expected; // playcount|bpm|trackgain|quality
    } const cases[] = {
        {0, "99|1|NULL|NULL"},
        {TStatusBackup::rfReplayGain, "99|1|-6.5|NULL"},
        {TStatusBackup::rfPlayCount | TStatusBackup::rfQuality, "7|1|-6.5|2"},
        {TStatusBackup::rfBPM, "7|120|-6.5|2"},
    };
    for (const auto& c : cases) {
        // Converted to int so that a failure prints the flags as a number and not as a character.
        SCOPED_TRACE(int(c.flags));
        TStatusBackup::RestoreTrackStatus(track, false, c.flags);
        EXPECT_EQ(Rows(QStringLiteral("select playcount, bpm, trackgain, quality from title where trackid = 30")),
                  QStringList({QLatin1String(c.expected)}));
    }
}

TEST_F(StatusBackupTest, TitlesMatchByNameThenByChecksum)
{
    const QString track = dir + QStringLiteral("$TitleStatus.txt");
    TStatusBackup::BackupTrackStatus(track, false);
    // Moved file with the same checksum, and a renamed one whose sum differs.
    ExecDirect(QStringLiteral("update title set filename = '/m/neu/eins.mp3', playcount = 0 where trackid = 30"));
    // Title 31 is found by its name although the case differs, and BBBB is not in the backup.
    // Title 30 has a new path, so only the sum AAAA leads to its record.
    ExecDirect(QStringLiteral("update title set filename = '/M/B/ZWEI.MP3', md5sum = 'BBBB', playcount = 5 where trackid = 31"));
    TStatusBackup::RestoreTrackStatus(track, false, TStatusBackup::rfPlayCount);
    // The counts return to 7 and 0, while BBBB stays: the flags name the play count alone, so the
    // checksum is not taken from the file.
    EXPECT_EQ(Rows(QStringLiteral("select playcount, md5sum from title order by trackid")), QStringList({"7|AAAA", "0|BBBB"}));
}

TEST_F(StatusBackupTest, DamagedFilesChangeNothing)
{
    TStatusBackup::WriteStatusFiles(dir);
    // Whole rows are compared, not just the columns a status file carries, so a stray write
    // anywhere in the three tables would show.
    const QStringList before = Rows(QStringLiteral("select * from artist order by row_id")) + Rows(QStringLiteral("select * from album order by row_id"))
        + Rows(QStringLiteral("select * from title order by row_id"));
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator rng(42);
    for (const char* name : {"$AR.artist", "$AF5.album", "$AF6.album", "$TitleStatus.txt"}) {
        // An odd length leaves half a UTF-16 character at the end, one more thing the reader has
        // to cope with.
        QByteArray junk(5001, Qt::Uninitialized);
        for (char& c : junk)
            c = char(rng.bounded(256));
        // No TAB, so that no line can carry a record by chance.
        junk.replace('\t', 'x');
        // The stream goes out of scope at the end of each turn, which closes the file and writes
        // its buffer before the restore reads it.
        QFile f(dir + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    EXPECT_NO_THROW(TStatusBackup::RestoreStatusFiles(dir));
    EXPECT_NO_THROW(TStatusBackup::RestoreTrackStatus(dir + QStringLiteral("$TitleStatus.txt"), false, 255));
    const QStringList after = Rows(QStringLiteral("select * from artist order by row_id")) + Rows(QStringLiteral("select * from album order by row_id"))
        + Rows(QStringLiteral("select * from title order by row_id"));
    EXPECT_EQ(after, before);
    // Damaged content is passed over, but a title file that is not there at all raises an error.
    EXPECT_THROW(TStatusBackup::RestoreTrackStatus(dir + QStringLiteral("missing.txt"), false, 255), EMelomark);
}

TEST_F(StatusBackupTest, AFolderCycleEndsWithAnError)
{
    {
        // The inner block ends the stream's life before the restore opens the same file.
        TMmkFileStream s(dir + QStringLiteral("$folder.txt"), TMmkFileStream::fmCreate);
        // Folder 8 names 9 as its parent and 9 names 8, so following the parents never reaches a
        // top folder. Without a stop in the path building this would run forever.
        s.WriteLine(QStringLiteral("8\t9\tA\t"));
        s.WriteLine(QStringLiteral("9\t8\tB\t"));
        s.Commit();
    }
    EXPECT_THROW(TStatusBackup::RestoreStatusFiles(dir), EMelomark);
}

TEST_F(StatusBackupTest, AlbumsFollowTheirFolderByPath)
{
    // These files still use the old numbers: $folder.txt knows Live as 6, and its albums are in
    // $AF6.album.
    TStatusBackup::WriteStatusFiles(dir);
    // The library was rebuilt: "Live" below "Rock and Roll" now has id 16.
    ExecDirect(QStringLiteral("update folders set folderid = 16 where folderid = 6"));
    // The album moves along with its folder, and reviewed is set to 0 so that a restored 1 stands
    // out.
    ExecDirect(QStringLiteral("update album set folderid = 16, reviewed = 0 where albumid = 21"));
    {
        TMmkFileStream s(dir + QStringLiteral("$AF6.album"), TMmkFileStream::fmCreate);
        // The -1 is the reviewed flag. The file written above has 0 there for this album, so it is
        // replaced to give the restore something to change.
        s.WriteLine(QStringLiteral("11\tZweites\t\t0\t\t\t\t\t-1\t0\t\t\t\t\t"));
        s.Commit();
    }
    TStatusBackup::RestoreStatusFiles(dir);
    // The file name says 6 but the library says 16; the value arrives only if the old number is
    // turned into a path and the path into the present number.
    EXPECT_EQ(Rows(QStringLiteral("select reviewed from album where albumid = 21")), QStringList({"1"}));
}

TEST(StatusFields, NumbersOfEveryVersionRead)
{
    // Point and comma may each be the decimal sign, and when both occur the last one is: 45.000,5
    // and 45,000.5 are both 45000.5. Empty and unreadable texts give 0 with ok false, so only ok
    // tells them from a real 0.
    struct {
        const char* text;
        double value;
        bool ok;
    } const floats[] = {
        {"45000.50000000", 45000.5, true}, {"45000,50000000", 45000.5, true}, {"45.000,50000000", 45000.5, true},
        {"45,000.50000000", 45000.5, true}, {"-6,5", -6.5, true}, {"0.00000000", 0, true}, {"", 0, false}, {"abc", 0, false},
    };
    for (const auto& c : floats) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        EXPECT_DOUBLE_EQ(StatusFields::ParseFloat(QLatin1String(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    bool ok = false;
    // In a whole number the point can only group thousands, so 1.234 is 1234. In 12.5 no three
    // digits follow it, and the text is refused with 0.
    EXPECT_EQ(StatusFields::ParseInt(QStringLiteral("1.234"), &ok), 1234);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StatusFields::ParseInt(QStringLiteral("12.5"), &ok), 0);
    EXPECT_FALSE(ok);
    // Writing uses a single form, with a point, eight decimals and no grouping.
    EXPECT_EQ(StatusFields::FormatFloat(1234.5), QStringLiteral("1234.50000000"));
    EXPECT_TRUE(StatusFields::ParseBool(QStringLiteral("TRUE"), &ok));
    EXPECT_TRUE(StatusFields::ParseBool(QStringLiteral("-1"), &ok));
    EXPECT_FALSE(StatusFields::ParseBool(QStringLiteral("0"), &ok));
    // Holds a lone backslash, a tab, a line break and, at the end, a backslash followed by the
    // letter r. Because backslashes are doubled, that last pair comes back as two characters and
    // not as a carriage return.
    const QString odd = QStringLiteral("a\\b\tc\r\nd\\r");
    EXPECT_EQ(StatusFields::Escape(odd), QStringLiteral("a\\\\b\\tc\\r\\nd\\\\r"));
    EXPECT_EQ(StatusFields::Unescape(StatusFields::Escape(odd)), odd);
    // A backslash before a letter that forms no escape is kept, so a text that was never escaped
    // is read unchanged.
    EXPECT_EQ(StatusFields::Unescape(QStringLiteral("AC\\DC")), QStringLiteral("AC\\DC"));
}
