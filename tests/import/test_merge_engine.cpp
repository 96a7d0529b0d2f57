// The merge engine object: defaults and setters, table helpers, the duplicate
// quality comparison, name keys and disc parts, single facts, rollback and
// the cached look-ups, each over a fresh library of the test's data folder.
#include "ImportTestUtil.h"
#include "common/QStringPrinter.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/FastMD5.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Durations are held as fractions of a day, so 200 seconds are 200 / 86400, about 0.0023. The
// tests divide by this to store and multiply to read seconds.
constexpr double kDay = 86400.0;

// The first field of every row of a statement.
QStringList FirstColumn(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Open();
    QStringList r;
    // Next runs only after the field has been read, so the first row is included, and an empty
    // result gives an empty list.
    for (; !q->Eof(); q->Next())
        r << q->Fields(0)->AsString();
    return r;
}

// No row and an empty field look the same to the caller, because a null QString compares equal to
// an empty one. Tests that must tell them apart count rows instead.
QString FirstValue(const QString& sql)
{
    const QStringList c = FirstColumn(sql);
    return c.isEmpty() ? QString() : c.first();
}

using importtest::Exec;

// Fixture with an open library and one engine. The tests set the engine's public fields directly
// and check the tables with their own SQL, so a result is confirmed without the method that wrote
// it.
struct Engine : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        // The factor is set before the engine exists and through a free function, so creating a
        // new TMerge would not reset it.
        SetActiveSimilarityFactor(1.0);
        m = std::make_unique<TMerge>();
        // Several tests write through this pointer without checking it, so a null stops the test
        // here.
        ASSERT_NE(GlobalSettings(), nullptr);
    }
    void TearDown() override { m.reset(); }

    // A committed title row with the columns the comparison reads.
    int AddTitle(int bitrate, bool vbr, int rate, int channel, double seconds, qint64 size, const QString& type,
                 int protectedFlag = 0, int preview = 0, double imported = 0)
    {
        // A new id for each call lets one test hold several titles that Row can tell apart.
        const int id = GetNewTrackID();
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(
            "insert into title (trackid, artistid, albumid, TrackName, bitrate, isvbr, samplerate, channelmode, duration, "
            "filesize, filetype, IsProtected, preview, imported, main, deleted) values (?, 1, 1, 'T', ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, 1, 0)");
        // The eleven values bind to the question marks by position, so a new column needs its
        // value at the same place. Artist 1, album 1, the name and the main and deleted flags are
        // fixed in the text.
        q->Params = {id, bitrate, vbr ? 1 : 0, rate, channel, seconds / kDay, size, type, protectedFlag, preview, imported};
        q->ExecSQL();
        return id;
    }
    // Returns an open query standing on the title, in the form IsBetterFile expects. The caller
    // owns it and must keep it alive during the comparison, which gets only the plain pointer.
    std::unique_ptr<TDebugAdoQuery> Row(int trackId)
    {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("select * from title where trackid = %1").arg(trackId);
        q->Open();
        return q;
    }
    // Fills the fields that ReadFileTags would otherwise set, so the comparison can be tested
    // without an audio file. The values stay until the next call, which matters where one test
    // compares several rows.
    void NewFile(int bitrate, bool vbr, int rate, int channel, double seconds, qint64 size, const QString& type)
    {
        m->FID3Bitrate = bitrate;
        m->FID3IsVBR = vbr;
        m->FID3SampleRate = rate;
        m->FID3ChannelMode = channel;
        m->FID3Duration = seconds / kDay;
        m->FID3FileSize = size;
        m->FID3FileType = type;
    }

    std::unique_ptr<TMerge> m;
};

// ---- object and options ---------------------------------------------------------

TEST_F(Engine, NewInstanceHasTheDocumentedDefaults)
{
    EXPECT_EQ(m->TargetFolder, 1);
    EXPECT_EQ(m->SamplerFolder, 2);
    EXPECT_EQ(m->UntaggedFolder, 4);
    EXPECT_EQ(m->Library, -1);
    EXPECT_EQ(m->FileMask, QStringLiteral("%title%"));
    EXPECT_EQ(m->FileMaskWithAlbum, QStringLiteral("%album% - %title%"));
    EXPECT_TRUE(m->MoveFiles && m->RenameFiles && m->DeleteDuplicates && m->AnnounceFirstUnsavedChange && m->UpdateAlbumTrackCounts);
    EXPECT_TRUE(m->GuessTagsFromPath);
    // All callbacks start empty, and most tests leave them so. The engine therefore has to work
    // without a listener.
    EXPECT_FALSE(m->OnProgress || m->OnStatus || m->OnFileImported || m->OnDuplicateFile || m->OnNoTagInfo ||
                 m->OnUnknownFormat || m->OnBeginTrans || m->OnTitleImported || m->OnImportError);
    EXPECT_EQ(m->UnknownArtistText, QStringLiteral("Unbekannter Interpret"));
    EXPECT_EQ(m->UnknownAlbumText, QStringLiteral("Unbekanntes Album"));
    // The cache exists only in bulk mode, so null is the normal state of a new object.
    EXPECT_EQ(m->ArtistCache(), nullptr);
    // These are the same marks for "no value" that ReadFileTags leaves after an unreadable file.
    // For the genre, 0 would not do, since it is a real ID3 genre.
    EXPECT_EQ(m->FID3GenreID, 255);
    EXPECT_EQ(m->FID3Rating, -1);
    EXPECT_EQ(m->FID3OrigYear, -1);
}

TEST_F(Engine, OptionSettersKeepTheirSideEffects)
{
    // Starts as false so that the true checked below can only come from SetMD5Check.
    m->CalcMD5 = false;
    m->SetMD5Check(true);
    EXPECT_TRUE(m->MD5Check && m->CalcMD5);
    m->SetMD5Check(false);
    EXPECT_FALSE(m->MD5Check);
    EXPECT_TRUE(m->CalcMD5) << "switching the audio check off leaves the calculation on";

    for (bool v : {true, false}) {
        // Set again in each pass, because the first SetEasyCompareMode has already cleared it.
        // Both values of the mode, true and false, must clear the option.
        m->SetDuplicatesToTrash(true);
        m->SetEasyCompareMode(v);
        EXPECT_FALSE(m->DuplicatesToTrash);
    }
    m->SetDuplicatesToTrash(true);
    EXPECT_TRUE(m->GetDuplicatesToTrash());
    // Only the getter changes its answer during a file loop. Code that reads the field directly
    // would miss this.
    m->InFileLoop = true;
    EXPECT_FALSE(m->GetDuplicatesToTrash()) << "a file loop reads the option as off";

    // Commas and blanks both separate tags. "rock" is dropped as a repeat of "Rock", the first
    // spelling is kept and the rest is sorted.
    m->SetUserTags(QStringLiteral("Rock, Live Jazz rock"));
    EXPECT_EQ(m->UserTags, (QStringList{"Jazz", "Live", "Rock"}));
    const QStringList before = m->UserTags;
    // -1 stands for no library, and choosing it must not replace the tags set by hand.
    m->SetUseLib(-1);
    EXPECT_EQ(m->UserTags, before);
    EXPECT_EQ(m->Library, -1);
}

TEST_F(Engine, BulkModeAllocatesOnceAndFreesOnce)
{
    m->SetBulkMode(true);
    // Kept to compare addresses after the second switch-on. Once bulk mode is off the pointer must
    // not be used any more.
    TWideStringHashMap* artists = m->ArtistCache();
    ASSERT_NE(artists, nullptr);
    // The batch size can be any of three steps, so callers must ask for it and not assume one.
    EXPECT_TRUE(m->BatchSize() == 100000 || m->BatchSize() == 50000 || m->BatchSize() == 20000);
    m->SetBulkMode(true);
    EXPECT_EQ(m->ArtistCache(), artists) << "a second switch-on allocates nothing";
    m->SetBulkMode(false);
    EXPECT_EQ(m->ArtistCache(), nullptr);
    // Switching off twice must not free the caches a second time.
    m->SetBulkMode(false);
    EXPECT_EQ(m->ArtistCache(), nullptr);
}

TEST_F(Engine, CaseConversionFollowsModeAndExecMode)
{
    // Mode 1 gives lower case, 2 upper case, 3 a capital first letter only; 0 and the unknown 9
    // change nothing. The second number limits when this applies: with 1 the text stays as it is,
    // with 2 "ABC" is converted but "abc" is not, and with 3 "abc" is converted.
    struct Case {
        int mode, exec;
        const char* in;
        const char* out;
    } cases[] = {
        {3, 0, "ABC DEF", "Abc def"}, {1, 0, "Mixed Case", "mixed case"}, {2, 0, "abc", "ABC"},
        {1, 1, "Mixed Case", "Mixed Case"}, {3, 2, "ABC", "Abc"},       {3, 2, "abc", "abc"},
        {3, 3, "abc", "Abc"},          {0, 0, "MiXed", "MiXed"},      {9, 0, "MiXed", "MiXed"},
    };
    for (const Case& c : cases) {
        m->CaseConvertMode = c.mode;
        m->CaseConvertExecMode = c.exec;
        EXPECT_EQ(m->ConvertCase(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.mode << "/" << c.exec << " " << c.in;
    }
    // The last case left mode 9. With 0 the next check shows the trimming alone.
    m->CaseConvertMode = 0;
    m->SetFileArtist(QStringLiteral("  \tThe Band \r\n"));
    EXPECT_EQ(m->FID3Artist, QStringLiteral("The Band"));
    // The blanks around a separator belong to it: trimmed, it would join two artist names without
    // a space.
    m->SetFileArtistSeparators(QStringLiteral(" feat. "));
    EXPECT_EQ(m->FID3ArtistSeparators, QStringLiteral(" feat. ")) << "separators are stored as given";
}

// ---- table helpers ----------------------------------------------------------------

TEST_F(Engine, ClearFoldersKeepsOrDropsTheSystemFolders)
{
    Exec(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, preview) values (7, 0, 'Jazz', 1)"));
    // All folders become previews, so the zero count below proves that ClearFolders resets the
    // flag on the folders it keeps.
    Exec(QStringLiteral("update folders set preview = 1"));
    m->ClearFolders(false);
    // The system folders may start at 0 or at 1. The lowest id is used as the offset into the
    // list: 0 keeps all five entries, 1 drops the "0" and expects 1 to 4.
    EXPECT_EQ(FirstColumn(QStringLiteral("select folderid from folders order by folderid")),
              (QStringList{"0", "1", "2", "3", "4"}).mid(FirstValue(QStringLiteral("select min(folderid) from folders")).toInt()));
    EXPECT_EQ(FirstValue(QStringLiteral("select count(*) from folders where preview <> 0")), QStringLiteral("0"));
    m->ClearFolders(true);
    EXPECT_EQ(FirstValue(QStringLiteral("select count(*) from folders")), QStringLiteral("0"));
}

TEST_F(Engine, ClearLibraryRestartsTheIdCounters)
{
    Exec(QStringLiteral("insert into artist (artistid, ArtistName) values (50, 'A')"));
    Exec(QStringLiteral("insert into album (albumid, AlbumName, artistid) values (60, 'B', 50)"));
    Exec(QStringLiteral("insert into title (trackid, TrackName, artistid, albumid) values (70, 'C', 50, 60)"));
    // Shows that new ids continue after the highest one in the table. It also hands out an id
    // above 70, so the smaller one after ClearLibrary proves a restart.
    EXPECT_GT(GetNewTrackID(), 70);
    m->ClearLibrary();
    EXPECT_EQ(FirstValue(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
    EXPECT_LT(GetNewTrackID(), 70);
    EXPECT_LT(GetNewAlbumID(), 60);
    EXPECT_LT(GetNewArtistID(), 50);
}

TEST_F(Engine, InsertTitleRowNumbersAfterTheAlbumsTitlesAndStoresNamesVerbatim)
{
    // Seven live titles without a track number. The 8 expected below thus comes from counting
    // titles and not from the highest stored number.
    for (int i = 0; i < 7; ++i)
        Exec(QStringLiteral("insert into title (trackid, TrackName, albumid, main, deleted) values (%1, 'x', 9, 1, 0)").arg(100 + i));
    // The deleted title must not be counted, otherwise the new one would get number 9.
    Exec(QStringLiteral("insert into title (trackid, TrackName, albumid, main, deleted) values (120, 'gone', 9, 1, 1)"));
    const int id = TMerge::InsertTitleRow(-1, 9, QStringLiteral("Next"));
    EXPECT_EQ(FirstValue(QStringLiteral("select tracknumber from title where trackid = %1").arg(id)), QStringLiteral("8"));
    // Joining the columns in SQL checks four stored defaults with one value. The new title is a
    // preview and a main row.
    EXPECT_EQ(FirstValue(QStringLiteral("select filetype || '|' || preview || '|' || main || '|' || albumgain from title where "
                                        "trackid = %1").arg(id)),
              QStringLiteral("(keine)|1|1|-100.0"));
    // Artist -1 is not stored as such: the title points to a real artist row that bears the text
    // for an unknown artist.
    EXPECT_EQ(FirstValue(QStringLiteral("select ArtistName from artist where artistid = (select artistid from title where "
                                        "trackid = %1)").arg(id)),
              QStringLiteral("Unbekannter Interpret"));
    // A quote, the end of a statement and the wildcard characters must all come back unchanged,
    // which holds only if the name is never treated as part of the SQL.
    for (const QString& name : {QStringLiteral("O'Brien"), QStringLiteral("'); drop table title; --"), QStringLiteral("100%_Pure")}) {
        const int t = TMerge::InsertTitleRow(-1, 10, name);
        EXPECT_EQ(FirstValue(QStringLiteral("select TrackName from title where trackid = %1").arg(t)), name);
    }
}

TEST_F(Engine, IsAlbumCompleteCachesAlsoAMissingAlbum)
{
    TCaseInsensitiveWideStringHashMap cache(100);
    EXPECT_FALSE(TMerge::IsAlbumComplete(4711, true, &cache));
    // Starts at 7, so the 0 checked below must have been read from the cache. The key is the album
    // id as text, and 0 stands for "not complete".
    THashValue v = 7;
    ASSERT_TRUE(cache.Find(QStringLiteral("4711"), v));
    EXPECT_EQ(v, 0);
    Exec(QStringLiteral("insert into album (albumid, AlbumName, complete, main, deleted) values (5, 'A', 1, 1, 0)"));
    Exec(QStringLiteral("insert into album (albumid, AlbumName, complete, main, deleted) values (6, 'B', 1, 1, 1)"));
    // The cache can be null when the second argument is false.
    EXPECT_TRUE(TMerge::IsAlbumComplete(5, false, nullptr));
    EXPECT_FALSE(TMerge::IsAlbumComplete(6, false, nullptr)) << "a deleted album is not complete";
}

TEST_F(Engine, MusicBrainzIdIsComparedOncePerAlbum)
{
    Exec(QStringLiteral("insert into album (albumid, AlbumName, mbid, main, deleted) values (5, 'A', 'old', 1, 0)"));
    m->UpdateAlbumMBID(5, "new-id");
    // Changes the row behind the engine's back. If the second call compared again, it would see a
    // different id, write "new-id" and raise the read counter to 2.
    Exec(QStringLiteral("update album set mbid = 'changed elsewhere' where albumid = 5"));
    m->UpdateAlbumMBID(5, "new-id");
    EXPECT_EQ(m->MBIDReads, 1);
    EXPECT_EQ(FirstValue(QStringLiteral("select mbid from album where albumid = 5")), QStringLiteral("changed elsewhere"));
    // Album 6 has not been asked for before, so it is the empty id, and not the memory of earlier
    // albums, that prevents the read.
    m->UpdateAlbumMBID(6, QByteArray());
    EXPECT_EQ(m->MBIDReads, 1) << "an empty id reads nothing";
}

TEST_F(Engine, LoadStopwordsKeepsTheFirstNumberOfATwin)
{
    // Removes whatever words the library already has, so that the counts below depend only on the
    // four rows inserted here.
    Exec(QStringLiteral("delete from stopwords"));
    Exec(QStringLiteral("insert into stopwords (rectype, title) values (1, 'the'), (1, 'THE'), (1, 'a'), (2, 'live')"));
    m->LoadStopwords();
    THashValue v = 0;
    // Upper case sorts before lower case, which gives the order THE, a, the. THE takes number 1,
    // the last word finds its key already present, and two entries remain.
    ASSERT_TRUE(m->ArtistStopwords()->Find(QStringLiteral("the"), v));
    EXPECT_EQ(v, 1) << "'THE' sorts first; the later 'the' is the same word and is skipped";
    EXPECT_EQ(m->ArtistStopwords()->Count(), 2);
    EXPECT_EQ(m->AlbumStopwords()->Count(), 1);
}

// ---- duplicate quality comparison ----------------------------------------------

TEST_F(Engine, DurationWeightTakesTheFirstRangeThatHoldsTheRoundedSeconds)
{
    // 30.6 rounds to 31 and gets 11, while 30 still gets 0, so cutting off the fraction would give
    // another result. The weight does not simply grow with length: 210 gives 94, 215 gives 126 and
    // 300 only 46. Negative durations give 0.
    const std::pair<double, int> cases[] = {{300, 46}, {0.4, 0}, {30.6, 11}, {30, 0}, {210, 94}, {215, 126},
                                            {1800, 0}, {5000, 2}, {-3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TMerge::DurationWeight(c.first / kDay), c.second) << c.first;
}

TEST_F(Engine, PreferByDurationWithLimits)
{
    TSettings* s = GlobalSettings();
    // In this mode the value is a limit in seconds. The first duration belongs to the existing
    // title and the second to the new file.
    s->CompareDuratioMode = 2;
    s->CompareDuratioValue = 5;
    // 3 seconds of difference are within the limit of 5, so none of these preferences replaces the
    // title.
    for (int mode : {1, 2, 3, 4})
        EXPECT_FALSE(TMerge::PreferByDuration(mode, 200 / kDay, 203 / kDay)) << mode;
    // Preference 0 takes the new file even within the limit.
    EXPECT_TRUE(TMerge::PreferByDuration(0, 200 / kDay, 203 / kDay));
    // 10 seconds exceed the limit, so now the preference decides: 2 accepts the longer new file
    // and 3 refuses it.
    EXPECT_TRUE(TMerge::PreferByDuration(2, 200 / kDay, 210 / kDay));
    EXPECT_FALSE(TMerge::PreferByDuration(3, 200 / kDay, 210 / kDay));
    // Mode 1: a share of the existing duration.
    s->CompareDuratioMode = 1;
    // The same setting now counts as percent: 10 % of 200 seconds allows 20 seconds. 15 is inside,
    // and the 30 of the next check is outside.
    s->CompareDuratioValue = 10;
    EXPECT_FALSE(TMerge::PreferByDuration(2, 200 / kDay, 215 / kDay)) << "15 s of 200 s is within 10 %";
    EXPECT_TRUE(TMerge::PreferByDuration(2, 200 / kDay, 230 / kDay));
    // Without a limit the two DurationWeight values are compared, and the new file wins with the
    // higher one.
    s->CompareDuratioMode = 0;
    EXPECT_TRUE(TMerge::PreferByDuration(2, 180 / kDay, 200 / kDay)) << "weight 66 below 94";
}

TEST_F(Engine, EqualFilesAreDecidedBySizeUnderPreferFileMode)
{
    GlobalSettings()->PreferFileMode = 1;
    const int id = AddTitle(192, false, 44100, 1, 200, 5000000, QStringLiteral("mp3"));
    // The stored size is 5000000. A file has to be more than 256 bytes larger to win: 5000256 is
    // still equal, 5000257 is better.
    struct Case {
        qint64 size;
        bool better;
    } cases[] = {{5000256, false}, {5000257, true}, {4000000, false}};
    for (const Case& c : cases) {
        // The 0.2 seconds of difference must not count, otherwise the size would never be reached
        // as the deciding value.
        NewFile(192, false, 44100, 1, 200.2, c.size, QStringLiteral("mp3"));
        auto row = Row(id);
        EXPECT_EQ(m->IsBetterFile(QStringLiteral("/x.mp3"), row.get()), c.better) << c.size;
    }
    // With mode 0 an otherwise equal file replaces the title even though it is a million bytes
    // smaller.
    GlobalSettings()->PreferFileMode = 0;
    NewFile(192, false, 44100, 1, 200.2, 4000000, QStringLiteral("mp3"));
    auto row = Row(id);
    EXPECT_TRUE(m->IsBetterFile(QStringLiteral("/x.mp3"), row.get()));
}

TEST_F(Engine, HigherBitRateReplacesUnlessProtectedOrFromAnEarlierRun)
{
    NewFile(320, false, 44100, 1, 200, 8000000, QStringLiteral("mp3"));
    {
        const int id = AddTitle(128, false, 44100, 1, 200, 3000000, QStringLiteral("mp3"));
        auto row = Row(id);
        EXPECT_TRUE(m->IsBetterFile(QStringLiteral("/x.mp3"), row.get()));
        // Swaps the roles: the new file now has 128 and the stored title 320.
        NewFile(128, false, 44100, 1, 200, 3000000, QStringLiteral("mp3"));
        auto row2 = Row(AddTitle(320, false, 44100, 1, 200, 8000000, QStringLiteral("mp3")));
        EXPECT_FALSE(m->IsBetterFile(QStringLiteral("/x.mp3"), row2.get())) << "a lower bit rate never wins";
        // Back to 320, because all checks after this block compare the same new file with
        // different rows.
        NewFile(320, false, 44100, 1, 200, 8000000, QStringLiteral("mp3"));
    }
    // The same pair of bit rates as the accepted case, with only the protection flag added.
    auto prot = Row(AddTitle(128, false, 44100, 1, 200, 3000000, QStringLiteral("mp3"), 1));
    EXPECT_FALSE(m->IsBetterFile(QStringLiteral("/x.mp3"), prot.get()));

    // From here only titles imported by the current run may be replaced. A row counts as such when
    // it is a preview and its import time fits ImportTime.
    m->NeverOverwriteExistingTitles = true;
    m->ImportTime = 46000.5;
    // Imported half a second after ImportTime, which still counts as the same run, so the times
    // are not compared for exact equality.
    auto sameRun = Row(AddTitle(128, false, 44100, 1, 200, 3000000, QStringLiteral("mp3"), 0, 1, 46000.5 + 0.5 / kDay));
    EXPECT_TRUE(m->IsBetterFile(QStringLiteral("/x.mp3"), sameRun.get()));
    // 0.1 of a day is 2.4 hours, so this preview comes from an earlier run and is kept.
    auto earlier = Row(AddTitle(128, false, 44100, 1, 200, 3000000, QStringLiteral("mp3"), 0, 1, 46000.4));
    EXPECT_FALSE(m->IsBetterFile(QStringLiteral("/x.mp3"), earlier.get()));
    // The time fits exactly, but the row is committed, and that alone keeps it.
    auto committed = Row(AddTitle(128, false, 44100, 1, 200, 3000000, QStringLiteral("mp3"), 0, 0, 46000.5));
    EXPECT_FALSE(m->IsBetterFile(QStringLiteral("/x.mp3"), committed.get()));
    // Set while NeverOverwriteExistingTitles is still true, and tested on the protected row, so it
    // has to override both.
    m->AlwaysOverwriteExistingTitles = true;
    EXPECT_TRUE(m->IsBetterFile(QStringLiteral("/x.mp3"), prot.get())) << "always overwrite comes first";
}

TEST_F(Engine, CutoffFrequenciesDecideBeforeBitRates)
{
    m->VerifyBitrate = 1;
    GlobalSettings()->VerifyBitrateLevel = 250;
    QString measured;
    // Replaces the real measurement. The answer depends only on the file name: 16000 Hz for the
    // new file and 16300 Hz for the existing one.
    m->CutoffFrequencyProvider = [&](const QString& f) {
        measured += QFileInfo(f).fileName() + QLatin1Char(' ');
        return f.endsWith(QLatin1String("new.mp3")) ? 16000 : 16300;
    };
    const QString dir = mmktest::FreshDir(QStringLiteral("cutoff"));
    // The file may stay empty, since the provider answers from the name and does not read any
    // content.
    QFile old(dir + QStringLiteral("/old.mp3"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    const int id = AddTitle(128, false, 44100, 1, 200, 3000000, QStringLiteral("mp3"));
    // Has to come before Row(id), as the comparison takes the path of the existing file from that
    // row.
    Exec(QStringLiteral("update title set filename = '%1' where trackid = %2").arg(old.fileName()).arg(id));
    NewFile(320, false, 44100, 1, 200, 8000000, QStringLiteral("mp3"));
    auto row = Row(id);
    // By bit rate the new file would win with 320 against 128. The frequencies are looked at first
    // and turn the decision round.
    EXPECT_FALSE(m->IsBetterFile(dir + QStringLiteral("/new.mp3"), row.get())) << "the existing file reaches 300 Hz higher";
    EXPECT_EQ(m->ExistingCutoffFrequency, 16300);
    EXPECT_EQ(m->NewCutoffFrequency, 16000);
    // The measured frequency is also stored with the title, next to an estimated bit rate, and is
    // not only held in the engine.
    EXPECT_EQ(FirstValue(QStringLiteral("select frequency || '|' || estimatedbitrate from title where trackid = %1").arg(id)),
              QStringLiteral("16300|128"));
}

// ---- name keys, disc parts, single facts ------------------------------------------

TEST_F(Engine, AlbumNameKeysAndDiscParts)
{
    EXPECT_EQ(TMerge::AlbumNameCollationKey(QStringLiteral("Hits 7")), TMerge::AlbumNameCollationKey(QStringLiteral("Hits 007")));
    // A number after a blank is filled up to three digits, so different spellings share one key.
    // Four digits stay as they are, and so does a number joined to a word, as in "Hit7".
    EXPECT_EQ(TMerge::AlbumNameCollationKey(QStringLiteral("Hits 7")), QStringLiteral("Hits 007"));
    EXPECT_EQ(TMerge::AlbumNameCollationKey(QStringLiteral("Best 1000")), QStringLiteral("Best 1000"));
    EXPECT_EQ(TMerge::AlbumNameCollationKey(QStringLiteral("Hit7")), QStringLiteral("Hit7"));
    // The brackets around the disc part and the leading zero do not matter for the key.
    EXPECT_EQ(TMerge::AlbumNameCollationKey(QStringLiteral("Live CD 2")), TMerge::AlbumNameCollationKey(QStringLiteral("Live (CD 02)")));

    // Without a total, the number itself serves as the count: "CD 2" gives 2 of 2. Results stay
    // within 1 and 999, so "CD 0" becomes 1 and "CD 1200" becomes 999.
    struct Disc {
        const char* part;
        int number, count;
    } discs[] = {{"CD 2/3", 2, 3}, {"CD 12/15", 12, 15}, {"CD 2", 2, 2}, {"CD 0", 1, 1}, {"CD 1200", 999, 999}};
    for (const Disc& d : discs) {
        EXPECT_EQ(TMerge::GetDiscNumberFromText(QLatin1String(d.part)), d.number) << d.part;
        EXPECT_EQ(TMerge::GetDiscCountFromText(QLatin1String(d.part)), d.count) << d.part;
    }
    // The colon and the blanks before it stay in the subtitle, so callers can append it without
    // adding a separator.
    EXPECT_EQ(TMerge::GetDiscSubtitle(QStringLiteral("CD 2: Live")), QStringLiteral(": Live"));
    EXPECT_EQ(TMerge::GetDiscSubtitle(QStringLiteral("CD 2 : Live")), QStringLiteral(" : Live"));
    EXPECT_EQ(TMerge::GetColonSuffix(QStringLiteral("Greatest Hits: The Remixes")), QStringLiteral(": The Remixes"));
    // Text in brackets after the colon is not taken as a suffix.
    EXPECT_EQ(TMerge::GetColonSuffix(QStringLiteral("A: (B)")), QString());

    // A disc is named only when there is something to tell apart: 1 of 1 adds nothing, nor does
    // number 0 of 3. With 0 and 0 the disc is taken from the name, so "CD 2" is rewritten. A text
    // after the colon moves into the brackets.
    struct Rebuild {
        const char* name;
        int number, count;
        const char* result;
    } rebuilds[] = {{"Best Of", 2, 2, "Best Of (disc 2)"},
                    {"Best Of", 1, 1, "Best Of"},
                    {"Best Of", 2, 3, "Best Of (disc 2)"},
                    {"Best Of CD 2", 0, 0, "Best Of (disc 2)"},
                    {"Best Of: Live", 2, 2, "Best Of (disc 2: Live)"},
                    {"Best Of", 0, 3, "Best Of"}};
    for (const Rebuild& r : rebuilds)
        EXPECT_EQ(TMerge::RebuildAlbumNameWithDisc(QLatin1String(r.name), r.number, r.count), QLatin1String(r.result))
            << r.name << " " << r.number << "/" << r.count;
}

TEST_F(Engine, TrackNumbersFromFileNames)
{
    // The number has to be set off at the start or between separators. A hyphen or brackets will
    // do, but "12_Intro" gives 0, and a trailing "2000" is taken as part of the title. 0 means
    // that no number was found.
    const std::pair<const char*, int> cases[] = {{"/m/03 - Song.mp3", 3},      {"Artist - 05 - Title.mp3", 5},
                                                 {"(07) Song [Live].mp3", 7},  {"Song 2000.mp3", 0},
                                                 {"Title.mp3", 0},             {"/a b/12_Intro.flac", 0},
                                                 {"12-Intro.flac", 12},        {"Album - 199 - X.ogg", 199}};
    for (const auto& c : cases)
        EXPECT_EQ(TMerge::TrackNumberFromFileName(QString::fromUtf8(c.first)), c.second) << c.first;
}

TEST_F(Engine, AlbumArtistOfCommittedFiles)
{
    TSettings* s = GlobalSettings();
    // With 0 a compilation takes the album name, or nothing if that is the text for an unknown
    // album, while a normal album takes the artist. 3 uses the composer without its outer blanks,
    // and 4 only the first line of the artist list.
    struct Case {
        int setting;
        bool compilation;
        const char* album;
        const char* result;
    } cases[] = {
        {0, true, "Unbekanntes Album", ""}, {0, true, "Hits", "Hits"},       {0, false, "Hits", "Artist"},
        {1, true, "Hits", ""},              {2, true, "Hits", "Various"},    {3, false, "Hits", "Composer"},
        {4, true, "Hits", "First"},         {5, true, "Hits", "Artist"},
    };
    for (const Case& c : cases) {
        // Both settings get the same value, so each row works whichever of the two functions it
        // calls.
        s->AlbumArtistHandlingForCompilation = c.setting;
        s->AlbumArtistHandlingForAlbums = c.setting;
        s->UnknownAlbumHandling = true;
        // An old text in the result proves that it is always overwritten, also when the answer is
        // empty.
        QString r = QStringLiteral("stale");
        if (c.compilation)
            TMerge::ResolveAlbumArtistCompilation(QLatin1String(c.album), QStringLiteral("Artist"), r,
                                                  QStringLiteral("First\r\nSecond"), QStringLiteral(" Composer "));
        else
            TMerge::ResolveAlbumArtistAlbum(QLatin1String(c.album), QStringLiteral("Artist"), r,
                                            QStringLiteral("First\r\nSecond"), QStringLiteral(" Composer "));
        EXPECT_EQ(r, QLatin1String(c.result)) << c.setting << " " << c.compilation;
    }
}

TEST_F(Engine, PictureFileNames)
{
    // The type is read from exactly two digits in brackets, otherwise the caller's default of 99
    // comes back. The description starts after the second underscore and may hold more of them, as
    // in "a_b". "[ab]" loses only the type, while "[123]" loses the description too.
    struct Case {
        const char* name;
        int type;
        const char* description;
    } cases[] = {{"Front[03]_01_Booklet.jpg", 3, "Booklet"}, {"Front[03]_01.jpg", 3, ""}, {"cover.jpg", 99, ""},
                 {"/x/Back[04]_02_a_b.png", 4, "a_b"},        {"X[ab]_01_c.jpg", 99, "c"}, {"X[123]_01_c.jpg", 99, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(TMerge::GetPictureTypeFromFileName(QLatin1String(c.name), 99), c.type) << c.name;
        EXPECT_EQ(TMerge::GetPictureDescriptionFromFileName(QLatin1String(c.name)), QLatin1String(c.description)) << c.name;
    }
}

TEST_F(Engine, LargeFilesAreIdentifiedByTheirEndsNotByTheirPath)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("large"));
    const QString a = dir + QStringLiteral("/a.flac"), b = dir + QStringLiteral("/b.flac");
    for (const QString& f : {a, b}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("head");
        // One byte above the limit selects the handling for large files. Both files have the same
        // beginning and the same length.
        ASSERT_TRUE(file.resize(TMerge::LargeFileLimit + 1)); // sparse: nothing is written in between
    }
    const QString ma = m->GetMD5Sum(a, true), mb = m->GetMD5Sum(b, true);
    EXPECT_EQ(ma.size(), 32);
    EXPECT_EQ(ma, mb) << "identical large files at two places are one file";
    // Had the path been used for the sum, the two files would differ and never be found as
    // duplicates.
    EXPECT_NE(ma, WideStringMD5Hex(a));
    // With false the sum depends on the CalcMD5 option, and an empty text means that none was
    // calculated. With true it is calculated in either case.
    EXPECT_EQ(m->GetMD5Sum(a, false), m->CalcMD5 ? ma : QString());

    const QString small = dir + QStringLiteral("/small.txt");
    QFile s(small);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("abc");
    s.close();
    // A small file gets the plain MD5 of its content, written in upper case. Stored sums are text,
    // so the case belongs to the format.
    EXPECT_EQ(m->GetMD5Sum(small, true), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(m->GetMD5Sum(dir + QStringLiteral("/missing.mp3"), true), QString());
}

TEST_F(Engine, TitleFactsAndFolderPaths)
{
    // Title 1 has only a file name and title 2 only a source file name, so the checks below show
    // which of the two columns each helper reads.
    Exec(QStringLiteral("insert into title (trackid, TrackName, albumid, filesize, duration, filename, sourcefilename, main, "
                        "deleted, commitfailed) values (1, 'A', 5, 3000000, 0.002, '/m/x/a.mp3', '', 1, 0, 1), (2, 'B', 5, "
                        "10, 0.001, '', '/in/O''Brien/b.mp3', 1, 0, 1)"));
    // The size is taken in whole kilobytes first: 3000000 / 1024 is 2929.7 and becomes 2930, which
    // is 3000320 bytes. A direct division would give a slightly smaller value.
    EXPECT_DOUBLE_EQ(TMerge::GetTitleSizeMB(1), 3000320.0 / 1048576.0);
    EXPECT_DOUBLE_EQ(TMerge::GetTitleDuration(1), 0.002);
    EXPECT_EQ(TMerge::GetTitleSizeMB(99), 0);
    // The path differs in case and matches the source file name, so both columns count and case
    // does not.
    EXPECT_EQ(TMerge::CountTitlesByFileName(QStringLiteral("/IN/o'brien/B.mp3")), 1);
    EXPECT_EQ(TMerge::GetCommitFailedCount(), 2);
    EXPECT_EQ(TMerge::GetAlbumFileFolder(5), QStringLiteral("/m/x/"));
    QVariant v;
    TMerge::GetTitleProperty(2, QStringLiteral("sourcefilename"), v);
    EXPECT_EQ(v.toString(), QStringLiteral("/in/O'Brien/b.mp3"));
    // The variable still holds the path from the call before. An unknown title has to clear it,
    // not leave the old value.
    TMerge::GetTitleProperty(99, QStringLiteral("TrackName"), v);
    EXPECT_EQ(v.toString(), QString());
    // A track id can occur in more than one row. With two live main rows the value would be
    // ambiguous, and the helper throws instead of picking one.
    Exec(QStringLiteral("insert into title (trackid, TrackName, main, deleted) values (2, 'B2', 1, 0)"));
    EXPECT_THROW(TMerge::GetTitleProperty(2, QStringLiteral("TrackName"), v), std::exception);

    // The slash in "AC/DC" would create a further folder level on disk, so the path uses a blank
    // in its place.
    Exec(QStringLiteral("insert into folders (folderid, parentfolderid, foldername) values (20, 1, 'AC/DC'), (21, 20, 'Live')"));
    const QString p = TMerge::GetFolderPath(21);
    // Only the end is compared, because the part before it comes from the parent folder 1 of the
    // library.
    EXPECT_TRUE(p.endsWith(QStringLiteral("AC DC/Live/"))) << p.toStdString();
    EXPECT_EQ(TMerge::GetFolderPath(999), QString());
    m->CommitTargetFolder = QStringLiteral("/music");
    // An unknown folder adds nothing, which leaves the target folder with a closing slash.
    EXPECT_EQ(m->GetLibraryFolderPath(999), QStringLiteral("/music/"));
    EXPECT_TRUE(m->GetLibraryFolderPath(21).startsWith(QStringLiteral("/music/")));
}

TEST_F(Engine, FullySelectedAlbumsAndMaskChecks)
{
    Exec(QStringLiteral("insert into album (albumid, AlbumName, main, deleted) values (1, 'A', 1, 0), (2, 'B', 1, 0)"));
    Exec(QStringLiteral("insert into title (trackid, TrackName, albumid, preview, deleted, main) values (1, 'a', 1, 1, 0, 1), "
                        "(2, 'b', 1, 1, 0, 1), (3, 'c', 2, 1, 0, 1), (4, 'd', 2, 1, 0, 1)"));
    // Album 1 has titles 1 and 2, album 2 has 3 and 4. With title 4 not selected, album 2 is only
    // partly covered and is left out.
    EXPECT_EQ(TMerge::GetFullySelectedAlbums(QStringLiteral("1,2,3")), QStringLiteral("1"));
    EXPECT_EQ(TMerge::GetFullySelectedAlbums(QStringLiteral("1,2,3,4")), QStringLiteral("1,2"));
    // The argument is a list of ids as text, and anything that is not one must end in an exception
    // before a statement runs with it.
    EXPECT_THROW(TMerge::GetFullySelectedAlbums(QStringLiteral("1) or (1=1")), std::exception);

    m->FileMask = QStringLiteral("%title%");
    // The other masks are emptied so that the first answer depends on FileMask alone.
    m->FileMaskWithAlbum = m->MaskArtist = m->MaskAlbum = QString();
    EXPECT_FALSE(m->MasksUseTags());
    Exec(QStringLiteral("insert into folders (folderid, OverrideMask, deleted) values (30, '%artist%/%libraries%', 1)"));
    EXPECT_TRUE(m->MasksUseTags()) << "deleted folders count too";
    // While this folder exists the answer is true whatever FileMask says, so it has to go before
    // the next check.
    Exec(QStringLiteral("delete from folders where folderid = 30"));
    m->FileMask = QStringLiteral("%Tags% - %title%");
    EXPECT_TRUE(m->MasksUseTags());
}

TEST_F(Engine, RollbackPreviewLeavesNoPreviewOrDeletedRow)
{
    // Each kind of row appears: "P" is a preview, "D" a committed row marked as deleted, and title
    // 3 is both.
    Exec(QStringLiteral("insert into artist (artistid, ArtistName, preview, deleted) values (1, 'P', 1, 0), (2, 'D', 0, 1)"));
    Exec(QStringLiteral("insert into album (albumid, AlbumName, preview, deleted) values (1, 'P', 1, 0), (2, 'D', 0, 1)"));
    Exec(QStringLiteral("insert into title (trackid, TrackName, preview, deleted) values (1, 'P', 1, 0), (2, 'D', 0, 1), (3, "
                        "'PD', 1, 1)"));
    Exec(QStringLiteral("insert into MoreArtists (trackid, artistid, preview, deleted) values (1, 1, 1, 0), (2, 2, 0, 1)"));
    Exec(QStringLiteral("insert into folders (folderid, foldername, preview, deleted) values (40, 'P', 1, 0), (41, 'D', 0, 1)"));
    int statusCalls = 0;
    m->OnStatus = [&](const QString&) { ++statusCalls; };
    // Undoing a preview means two things: preview rows are removed, and the delete marks on
    // committed rows are taken back.
    m->RollbackPreview();
    for (const char* t : {"artist", "album", "title", "MoreArtists", "folders", "MetaData", "PlaylistInfo"})
        EXPECT_EQ(FirstValue(QStringLiteral("select count(*) from %1 where preview = 1 or deleted = 1").arg(QLatin1String(t))),
                  QStringLiteral("0"))
            << t;
    // "D" is still there, so it was restored and not removed. "PD" is gone, as being a preview
    // outweighs its delete mark.
    EXPECT_EQ(FirstColumn(QStringLiteral("select TrackName from title order by trackid")), QStringList{"D"});
    EXPECT_EQ(FirstValue(QStringLiteral("select count(*) from metadata where isPlaylist=1 and main=1")), QStringLiteral("0"));
    EXPECT_EQ(statusCalls, 2);
}

// ---- current values and caches ---------------------------------------------------

TEST_F(Engine, UnreadableFileLeavesEveryValueEmpty)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("bad"));
    const QString f = dir + QStringLiteral("/Broken.MP3");
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no audio at all");
    file.close();
    // Values left from the file before. A failed read has to clear them, or the next title would
    // be stored with a stranger's artist and track number.
    m->FID3Artist = QStringLiteral("stale");
    m->FID3TrackNumber = 9;
    EXPECT_FALSE(m->ReadFileTags(f));
    EXPECT_EQ(m->FID3Artist, QString());
    EXPECT_EQ(m->FID3TrackNumber, 0);
    EXPECT_EQ(m->FID3GenreID, 255);
    EXPECT_EQ(m->FID3ChannelMode, -1);
    EXPECT_EQ(m->FID3OrigYear, -1);
    EXPECT_EQ(m->FID3Rating, -1);
    // Without a readable format the type falls back to the extension in lower case. The missing
    // file below shows that the file need not even exist.
    EXPECT_EQ(m->FID3FileType, QStringLiteral("mp3"));
    EXPECT_FALSE(m->ReadFileTags(dir + QStringLiteral("/missing.ogg")));
    EXPECT_EQ(m->FID3FileType, QStringLiteral("ogg"));
}

TEST_F(Engine, TaggedFileWithoutTrackNumberTakesItFromItsName)
{
    if (!mmktest::HaveProgram(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("tagged"));
    const QString f = dir + QStringLiteral("/04 - Song.mp3");
    // Makes one second of sound with an artist, an album and a title but no track number, so that
    // the number can only come from the file name.
    const auto r = mmktest::Run(QStringLiteral("ffmpeg"),
                                {"-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "2",
                                 "-b:a", "128k", "-metadata", "artist=Anna Berg", "-metadata", "album=Hits CD 2/3",
                                 "-metadata", "title=Song", "-id3v2_version", "3", f});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(m->ReadFileTags(f));
    EXPECT_EQ(m->FID3Artist, QStringLiteral("Anna Berg"));
    EXPECT_EQ(m->FID3Title, QStringLiteral("Song"));
    EXPECT_EQ(m->FID3TrackNumber, 4);
    // The disc part is rewritten in the same form as RebuildAlbumNameWithDisc gives it, and the
    // total of 3 is dropped.
    EXPECT_EQ(m->FID3Album, QStringLiteral("Hits (disc 2)"));
    EXPECT_EQ(m->FID3FileType, QStringLiteral("mp3"));
    // The field is a fraction of a day. The limit is loose because the length of an encoded file
    // need not be exactly one second.
    EXPECT_GT(m->FID3Duration * kDay, 0.5);
}

TEST_F(Engine, FileTypeComesFromTheFormatNotOnlyFromTheExtension)
{
    if (!mmktest::HaveProgram(QStringLiteral("ffmpeg")))
        GTEST_SKIP() << "ffmpeg missing";
    const QString dir = mmktest::FreshDir(QStringLiteral("types"));
    // The last row holds FLAC data under the name .ogg and must be reported as flac. The .m4a file
    // is named after its container, mp4, and an extension in capitals does not change the type.
    struct Case {
        const char* name;
        const char* codec;
        const char* format;
        const char* type;
    } cases[] = {
        {"a.flac", "flac", "flac", "flac"},
        {"b.ogg", "libvorbis", "ogg", "ogg"},
        {"c.m4a", "aac", "mp4", "mp4"},
        {"d.mp3", "libmp3lame", "mp3", "mp3"},
        {"e.MP3", "libmp3lame", "mp3", "mp3"},
        {"flac-named.ogg", "flac", "flac", "flac"},
    };
    for (const Case& c : cases) {
        const QString f = dir + QLatin1Char('/') + QLatin1String(c.name);
        // The format is given explicitly, so ffmpeg does not derive it from the file name. This is
        // what makes the wrongly named file possible.
        const auto r = mmktest::Run(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-f", "lavfi", "-i", "sine=duration=1",
                                                               "-c:a", c.codec, "-f", c.format, "-metadata", "artist=X", f});
        ASSERT_EQ(r.exitCode, 0) << c.name << r.err.toStdString();
        ASSERT_TRUE(m->ReadFileTags(f)) << c.name;
        EXPECT_EQ(m->FID3FileType, QLatin1String(c.type)) << c.name;
        EXPECT_EQ(m->FID3Artist, QStringLiteral("X")) << c.name;
    }
}

TEST_F(Engine, SmallRowHelpers)
{
    Exec(QStringLiteral("insert into album (albumid, AlbumName, complete, reviewed, main, deleted) values (5, 'A', 1, 1, 1, 0)"));
    TMerge::ResetAlbumComplete(5);
    EXPECT_EQ(FirstValue(QStringLiteral("select complete || reviewed from album where albumid = 5")), QStringLiteral("00"));
    // Title 1 has a committed row and a preview row under the same id, and title 2 has the path of
    // title 1 as its source in other case.
    Exec(QStringLiteral("insert into title (trackid, TrackName, filename, sourcefilename, preview, main) values "
                        "(1, 'a', '/m/O''Brien.mp3', '', 0, 1), (1, 'a', '', '/in/x.mp3', 1, 1), (2, 'b', '', '/M/o''brien.MP3', 1, 1)"));
    TMerge::UpdateMD5SumByFileName(QStringLiteral("/m/O'Brien.mp3"), QStringLiteral("ABC"));
    // The sum went to the file name of title 1 and the source name of title 2, both found without
    // regard to case. The preview row of title 1 has another path and keeps its null.
    EXPECT_EQ(FirstColumn(QStringLiteral("select trackid || md5sum from title where md5sum is not null order by row_id")),
              (QStringList{"1ABC", "2ABC"}));
    TMerge::SetCommittedFileName(1, QStringLiteral("/new/'); drop table title; --.mp3"));
    EXPECT_EQ(FirstColumn(QStringLiteral("select filename from title where trackid = 1 order by row_id")),
              (QStringList{"/new/'); drop table title; --.mp3", ""}))
        << "only the committed row";
    Exec(QStringLiteral("insert into MetaData (DataID, FileName) values (1, 'x')"));
    int status = 0;
    m->OnStatus = [&](const QString&) { ++status; };
    // Clears the titles together with MetaData. The album row stays, but its track count has to go
    // to 0, since it would otherwise count titles that no longer exist.
    m->ClearTitles();
    EXPECT_EQ(FirstValue(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
    EXPECT_EQ(FirstValue(QStringLiteral("select count(*) from MetaData")), QStringLiteral("0"));
    EXPECT_EQ(FirstValue(QStringLiteral("select trackcount from album where albumid = 5")), QStringLiteral("0"));
    EXPECT_EQ(status, 2);
}

TEST_F(Engine, BatchCachesForgetWhatARolledBackPassAdded)
{
    // The caches and their key lists are used in bulk mode, so it has to be on before the first
    // look-up.
    m->SetBulkMode(true);
    const int mode = TMerge::NameKeyMode();
    GlobalConnection->BeginTrans();
    // The third argument allows the artist to be created. The later call with false only searches
    // and answers -1.
    const int artist = m->FindArtistCached(QStringLiteral("Pass Artist"), mode, true, false);
    ASSERT_NE(artist, -1);
    // The key is noted as added by this pass, so that it can be taken out again if the pass fails.
    EXPECT_EQ(m->ArtistKeys().size(), 1);
    EXPECT_EQ(m->FindArtistCached(QStringLiteral("Pass Artist"), mode, true, false), artist);
    GlobalConnection->Rollback();
    // Has to follow the rollback: the artist row is gone, but the cache would still hand out its
    // id, and new titles would point to an artist that does not exist.
    m->DropBatchCacheKeys();
    EXPECT_TRUE(m->ArtistKeys().isEmpty());
    EXPECT_EQ(m->ArtistCache()->Count(), 0);
    EXPECT_EQ(m->FindArtistCached(QStringLiteral("Pass Artist"), mode, false, false), -1)
        << "the artist is looked up in the database again";

    // With this option the folder becomes part of the album key, so the same name in folders 1 and
    // 7 makes two entries.
    m->AllowDuplicatesInDifferentFolders = true;
    const int a = m->FindArtistCached(QStringLiteral("Kept"), mode, true, false);
    const int x = m->FindAlbumCached(QStringLiteral("Same"), QString(), true, false, 0, 0, false, mode, 1, a);
    const int y = m->FindAlbumCached(QStringLiteral("Same"), QString(), true, false, 0, 0, false, mode, 7, a);
    EXPECT_NE(x, -1);
    EXPECT_NE(y, -1);
    EXPECT_EQ(m->AlbumCache()->Count(), 2) << "one entry per folder";
    // Empties only the list of noted keys and not the cache. The drop that follows then finds
    // nothing to remove, as is right for a pass whose rows are kept.
    m->ForgetBatchCacheKeys();
    m->DropBatchCacheKeys();
    EXPECT_EQ(m->AlbumCache()->Count(), 2) << "keys of a released pass stay cached";
}

TEST_F(Engine, DefaultGenreIsReadOncePerArtistInBulkMode)
{
    Exec(QStringLiteral("insert into artist (artistid, ArtistName, DefaultGenre, ForceDefaultGenre, ForceDefaultGenreSampler, "
                        "libid, main, deleted) values (3, 'G', 'Jazz', 1, 0, 12, 1, 0)"));
    m->SetBulkMode(true);
    QString g;
    // The first call reads the genre together with the two force flags and keeps them for this
    // artist.
    m->GetArtistDefaultGenreCached(3, g);
    EXPECT_EQ(g, QStringLiteral("Jazz"));
    // Changes the row directly, so each later answer shows whether it comes from the cache or from
    // the table.
    Exec(QStringLiteral("update artist set DefaultGenre = 'Rock', ForceDefaultGenre = 0, libid = 5 where artistid = 3"));
    // Gives 5 and not 12, so the library id was not read along with the genre. It has its own
    // cache, filled only now.
    EXPECT_EQ(m->GetArtistLibraryIDCached(3), 5);
    m->GetArtistDefaultGenreCached(3, g);
    EXPECT_EQ(g, QStringLiteral("Jazz"));
    // The table now holds 0, so this true comes from the values kept at the first genre call.
    EXPECT_TRUE(m->ArtistForcesDefaultGenre(3));
    EXPECT_FALSE(m->ArtistForcesDefaultGenreForSampler(3));
    Exec(QStringLiteral("update artist set libid = 6 where artistid = 3"));
    EXPECT_EQ(m->GetArtistLibraryIDCached(3), 5);
}

// ---- utilities -------------------------------------------------------------------------

TEST(MergeUtilities, ReduceMapSizeRemovesItsShare)
{
    TWideStringHashMap map(WideCaseSensitiveTraits(), 16);
    for (int i = 0; i < 10; ++i)
        map.Add(QString::number(i), i);
    // A share of 0.2 removes 2 of the 10 entries. The test does not fix which ones, so callers
    // cannot rely on particular keys surviving.
    ReduceMapSize(map, 0.2);
    EXPECT_EQ(map.Count(), 8);
    // 0.005 is half a percent and too small. The call changes nothing and only leaves a line in
    // the log.
    ReduceMapSize(map, 0.005);
    EXPECT_EQ(map.Count(), 8);
    EXPECT_TRUE(GetRecentLogLines(50, 0).contains(QStringLiteral("percentage must be > 1%")));
    // A share this close to the whole map is refused as well, so the count stays at 8.
    ReduceMapSize(map, 0.95);
    EXPECT_EQ(map.Count(), 8);
}

TEST(MergeUtilities, TextCleaners)
{
    // Nested pairs are all removed, and outer blanks with them. In "[Live] x" only the opening
    // bracket stands at the edge, so the closing one stays. A pair with nothing inside gives an
    // empty text.
    const std::pair<const char*, const char*> brackets[] = {{"((Live))", "Live"}, {"[Live] x", "Live] x"}, {" {a} ", "a"}, {"()", ""}};
    for (const auto& c : brackets)
        EXPECT_EQ(TMerge::StripOuterBrackets(QLatin1String(c.first)), QLatin1String(c.second)) << c.first;
    // The separators are removed and not replaced, so the parts move together with no blank
    // between them.
    EXPECT_EQ(TMerge::StripSeparators(QStringLiteral("  A/B-C  ")), QStringLiteral("ABC"));
    EXPECT_EQ(TMerge::RemoveNumberSeparators(QStringLiteral("1\\2:3_4;5")), QStringLiteral("12345"));
    EXPECT_EQ(TMerge::FirstLine(QStringLiteral("one\ntwo")), QStringLiteral("one"));
    EXPECT_EQ(TMerge::FirstLine(QString()), QString());
}

} // namespace
