// The play-info backup file: its bytes, a restore onto another library, and
// files that are no backup at all.
#include "HistoryFixture.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

// Checks the backup file byte for byte, restores it onto another library, and feeds the restore
// with damaged input. A line holds a file name, a play count and the last play as a day number,
// separated by tabs. This helper builds such lines by hand, low byte first and with CR LF, so the
// expected bytes and the faulty files do not depend on the writer under test. The restore finds
// titles by file name or source name, ignoring case, and returns counts of the lines it read,
// applied, matched or rejected.
QByteArray Utf16Lines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines) {
        const QString text = l + QStringLiteral("\r\n");
        for (QChar c : text) {
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
    }
    return out;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT leaves only the function it stands in, and it needs that function to return void.
    // The calling test goes on, but is marked as failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST_F(HistoryFixture, TheBackupFileHoldsEveryPlayedTitleAsTheFormatSays)
{
    AddTitle(1, QStringLiteral("/music/Ärger – ü.mp3"), QString(), 7, 40123.5);
    // This title has no file name, so its line carries the source name instead.
    AddTitle(2, QString(), QStringLiteral("/source/only.flac"), 2, 45000.25);
    // Of the three titles from here on none reaches the file: one was never played, one is marked
    // as deleted, and one has a tab in its name, which would be read as a field separator. That
    // leaves the 2 lines expected.
    AddTitle(3, QStringLiteral("/music/never.mp3"), QString(), 0, 0);
    AddTitle(4, QStringLiteral("/music/deleted.mp3"), QString(), 5, 45000);
    GlobalConnection->Execute(QStringLiteral("update title set deleted = 1 where trackid = 4"));
    AddTitle(5, QStringLiteral("/music/tab\tname.mp3"), QString(), 3, 45000);
    const QString file = mmktest::FreshDir(QStringLiteral("backup")) + QStringLiteral("/$playInfo.txt");
    TPlayInfo& p = Recorder();
    EXPECT_EQ(p.BackupPlayInfo(file), 2);
    const QByteArray expected = Utf16Lines({QStringLiteral("/music/Ärger – ü.mp3\t7\t40123.500000"),
                                            QStringLiteral("/source/only.flac\t2\t45000.250000")});
    EXPECT_EQ(dbtest::FileBytes(file), expected) << "UTF-16LE without BOM, CR LF, six decimals";
    EXPECT_TRUE(dbtest::RecentLog().contains(QStringLiteral("left out"))) << "a name the format cannot hold is reported";
}

TEST_F(HistoryFixture, ARestoreMatchesFileNamesIgnoringCaseOnAFreshLibrary)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("restore"));
    const QString file = dir + QStringLiteral("/$playInfo.txt");
    AddTitle(1, QStringLiteral("/Music/Ärger.mp3"), QString(), 7, 40123.5);
    AddTitle(2, QString(), QStringLiteral("/source/B.flac"), 3, 44000.125);
    Recorder().BackupPlayInfo(file);
    // The recorder is freed before the connection, and both are gone before the library file is
    // removed, so the next OpenConnection starts with an empty library.
    FreePlayInfo();
    FreeGlobalConnection();
    ASSERT_TRUE(QFile::remove(dbtest::LibraryPath()));

    ASSERT_TRUE(OpenConnection());
    // The new titles have other ids and differently cased names, so names alone can link them to
    // the backup. Title 11 has a different file name and can be found only through its source
    // name.
    AddTitle(10, QStringLiteral("/MUSIC/ärger.MP3"));
    AddTitle(11, QStringLiteral("/new/place.flac"), QStringLiteral("/SOURCE/b.FLAC"));
    AddTitle(12, QStringLiteral("/music/other.mp3"), QString(), 4, 44000);
    const TRestorePlayInfoResult r = Recorder().RestorePlayInfo(file);
    EXPECT_EQ(r.Lines, 2);
    EXPECT_EQ(r.Applied, 2);
    // Lines, applied updates and matched titles agree here because each line meets exactly one
    // title.
    EXPECT_EQ(r.Matched, 2);
    EXPECT_EQ(r.BadLines, 0);
    EXPECT_EQ(PlayCount(10), 7);
    EXPECT_EQ(LastPlayed(10), QStringLiteral("40123.500000"));
    EXPECT_EQ(PlayCount(11), 3) << "matched by its source name";
    EXPECT_EQ(LastPlayed(11), QStringLiteral("44000.125000"));
    EXPECT_EQ(PlayCount(12), 4) << "a title the file does not name stays";
}

TEST_F(HistoryFixture, ARestoreSkipsLinesThatAreNoBackupLines)
{
    AddTitle(1, QStringLiteral("/music/a.mp3"), QString(), 1, 45000);
    AddTitle(2, QStringLiteral("/music/O'Brien.mp3"), QString(), 1, 45000);
    AddTitle(3, QStringLiteral("/music/c.mp3"), QString(), 9, 45000);
    const QString file = mmktest::FreshDir(QStringLiteral("bad")) + QStringLiteral("/mixed.txt");
    // Of these nine lines four are applied and four are counted as bad; the one left over counts
    // as neither. Had one of the faulty lines for a.mp3 been applied, its count would no longer be
    // the 5 of the first line.
    WriteFile(file, Utf16Lines({
                        QStringLiteral("/music/a.mp3\t5\t45001.000000"),
                        QStringLiteral("/music/a.mp3\tfive\t45001.000000"),
                        QStringLiteral("/music/a.mp3\t6\tyesterday"),
                        QStringLiteral("/music/a.mp3\t-3\t45001"),
                        QStringLiteral("/music/a.mp3\t1e3\t45001"),
                        QStringLiteral("\t8\t45001"),
                        QStringLiteral("/music/o'brien.MP3\t11\t45002.5"),
                        QStringLiteral("/music/c.mp3"), // missing fields count as 0
                        QStringLiteral("/music/c.mp3' or '1'='1\t99\t1"),
                    }));
    const TRestorePlayInfoResult r = Recorder().RestorePlayInfo(file);
    EXPECT_EQ(r.BadLines, 4);
    EXPECT_EQ(r.Applied, 4);
    EXPECT_EQ(PlayCount(1), 5);
    EXPECT_EQ(LastPlayed(1), QStringLiteral("45001.000000"));
    EXPECT_EQ(PlayCount(2), 11) << "a quote in a name is a quote";
    // The line with the name alone sets the count from 9 to 0. It also stays 0 after the last
    // line: the quote there belongs to the name, which matches no title, so 99 is written nowhere.
    EXPECT_EQ(PlayCount(3), 0) << "the Part's reading of a name alone";
    EXPECT_TRUE(dbtest::RecentLog().contains(QStringLiteral("4 bad lines skipped")));
}

TEST_F(HistoryFixture, ABackupOfRandomBytesChangesNothingItShouldNot)
{
    AddTitle(1, QStringLiteral("/music/a.mp3"), QString(), 4, 45000);
    const QString file = mmktest::FreshDir(QStringLiteral("random")) + QStringLiteral("/random.txt");
    // The odd length leaves half a UTF-16 character at the end of the file.
    QByteArray noise(200001, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator gen(1234);
    for (char& c : noise)
        c = char(gen.bounded(256));
    WriteFile(file, noise);
    const TRestorePlayInfoResult r = Recorder().RestorePlayInfo(file);
    EXPECT_GT(r.BadLines, 0);
    EXPECT_EQ(r.Matched, 0);
    EXPECT_EQ(r.Failed, 0);
    EXPECT_EQ(PlayCount(1), 4);
    // Looks for any row whose count is not 4, including null, which a plain comparison would pass
    // over.
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select count(*) from title where playcount <> 4 or playcount is null")), QStringLiteral("0"));
    EXPECT_TRUE(dbtest::RecentLog().contains(QStringLiteral("bad lines skipped")));

    // A file that cannot be opened raises an exception and does not pass for a restore of 0 lines.
    EXPECT_THROW(Recorder().RestorePlayInfo(file + QStringLiteral(".missing")), std::exception);
    // No folders can be created under /proc, so the write fails even for a user with full rights.
    EXPECT_THROW(Recorder().BackupPlayInfo(QStringLiteral("/proc/no/such/folder/$playInfo.txt")), std::exception);
}
