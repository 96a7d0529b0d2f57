// Relocation of moved files by their MD5 sums, metadata files deleted from
// disk, and the clean-ups of title rows. MP3 fixtures come from sox and lame;
// the copy with another ID3v1 block is written with mutagen.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "import/MergeServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using importtest::Column;
using importtest::Scalar;

using importtest::Exec;
using importtest::Id;

// Reads seven tables into one list, so that comparing two snapshots shows a change in any of them.
// Other tables, such as checkrel, are not covered.
QStringList TitleAndTagSnapshot() { return importtest::Snapshot({"title", "album", "artist", "MetaData", "moreartists", "tagrel", "tags"}); }

// Creates missing parent folders and replaces an existing file. The result is true only if every
// byte was accepted.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

struct EditFilesTest : importtest::ToneLibraryTest {
    // Services are installed before the TMerge is created. The scripted question service stands in
    // for a user, and CalcMD5 is on so that imported titles get the checksums relocation looks
    // for. If the base fixture is not ready, m stays null.
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        if (!Ready())
            return;
        InstallMergeServices();
        SetQuestionService(std::make_shared<TScriptedQuestionService>());
        m = std::make_unique<TMerge>();
        m->SetImportTime(DatabaseNow());
        m->CalcMD5 = true;
    }
    void TearDown() override { m.reset(); }

    // Unlike the MP3, the WAV is kept and reused when the same frequency is asked for again. All
    // fixtures share the artist "Anna Berg" and the album "Best"; only title and tone vary.
    QString Mp3(const QString& name, const QString& title, int freq)
    {
        const QString wav = dir + QStringLiteral("/%1.wav").arg(freq);
        if (!QFileInfo::exists(wav)) {
            EXPECT_EQ(mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "1", "sine",
                                                           QString::number(freq)}).exitCode, 0);
        }
        const QString out = dir + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(out).path());
        // lame writes an ID3v1 block at the end as well.
        EXPECT_EQ(mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--add-id3v2", "--ta", "Anna Berg", "--tl", "Best",
                                                         "--tt", title, wav, out}).exitCode, 0);
        return out;
    }

    // n is raised before use, so the first title sounds at 337 Hz and the second at 374 Hz, and no
    // two share a checksum. The id is read straight after the import because the next one replaces
    // LastTitleID.
    int Import(const QString& name, const QString& title)
    {
        const QString f = Mp3(name, title, 300 + 37 * ++n);
        EXPECT_TRUE(m->ImportFile(f, nullptr, false));
        return m->LastTitleID;
    }

    // Imitates the database side of a commit without moving files: previews become committed rows
    // and each title's source path becomes its file name. Files therefore stay below src, and both
    // name columns hold the same path afterwards.
    static void CommitAll()
    {
        for (const char* t : {"artist", "album", "MoreArtists", "MetaData", "tagrel"})
            Exec(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(t)));
        Exec(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
    }

    // Renames the file without telling the database. QFile::rename does not overwrite, so the
    // target must not exist yet.
    static QString Move(const QString& from, const QString& to)
    {
        QDir().mkpath(QFileInfo(to).path());
        EXPECT_TRUE(QFile::rename(from, to));
        return to;
    }

    // Number of fixtures imported by this test, from which the next tone is derived.
    int n = 0;
    std::unique_ptr<TMerge> m;
};

// ---- relocation ------------------------------------------------------------------

TEST_F(EditFilesTest, MovedFileIsFoundInSubfoldersAndBecomesAPreview)
{
    const int id = Import(QStringLiteral("src/a.mp3"), QStringLiteral("Eins"));
    // A second title that stays where it is, to show that relocation touches only the one that
    // moved.
    const int other = Import(QStringLiteral("src/b.mp3"), QStringLiteral("Zwei"));
    CommitAll();
    const QString old = Scalar(QStringLiteral("select filename from title where trackid = %1").arg(id));
    const QString moved = Move(old, dir + QStringLiteral("/new/deep/a.mp3"));
    // A file that is not music lies in the searched folder and must not disturb the run.
    WriteFile(dir + QStringLiteral("/new/notes.txt"), "no music");
    QStringList status;
    m->OnStatus = [&](const QString& s) { status << s; };
    // The search starts at new while the file lies in new/deep, so it is found only if subfolders
    // are entered.
    m->RelocateFolder(dir + QStringLiteral("/new"), true);

    // Sorting by deleted puts the live row first: no file name, the new path as source, preview
    // set. The retired row keeps the old path in both columns, as CommitAll left it.
    EXPECT_EQ(Column(QStringLiteral("select filename, sourcefilename, preview, deleted from title where trackid = %1 order by deleted").arg(id)),
              (QStringList{QStringLiteral("|%1|1|0").arg(moved), QStringLiteral("%1|%1|0|1").arg(old)}));
    EXPECT_EQ(Column(QStringLiteral("select t.TagName, r.preview, r.deleted from tagrel r join tags t on t.TagID = r.tagid "
                                    "where r.trackid = %1").arg(id)),
              QStringList{"Relocated|1|0"});
    // The title that did not move is untouched.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) || '|' || min(preview) from title where trackid = %1").arg(other)), QStringLiteral("1|0"));
    EXPECT_TRUE(GetRecentLogLines(20, 0).contains(QStringLiteral("Successfully relocated (")));
    // The status reports folders while they are searched, including subfolders, and ends with an
    // empty text that clears the display.
    EXPECT_TRUE(status.contains(dir + QStringLiteral("/new/deep")));
    EXPECT_EQ(status.last(), QString());

    // A second run finds the title at its new place and changes nothing.
    const QStringList before = TitleAndTagSnapshot();
    // Repeating the run must not add another retired copy or a second "Relocated" tag.
    m->RelocateFolder(dir + QStringLiteral("/new"), true);
    EXPECT_EQ(TitleAndTagSnapshot(), before);
}

TEST_F(EditFilesTest, CopyWithAnotherID3v1BlockStillMatchesAndNoTemporaryFileStays)
{
    const int id = Import(QStringLiteral("src/a.mp3"), QStringLiteral("Eins"));
    CommitAll();
    const QString old = Scalar(QStringLiteral("select filename from title where trackid = %1").arg(id));
    const QString copy = dir + QStringLiteral("/copy/a.mp3");
    QDir().mkpath(dir + QStringLiteral("/copy"));
    // Copied and then removed, not renamed, so the imported file is gone and only the altered copy
    // can match.
    ASSERT_TRUE(QFile::copy(old, copy));
    ASSERT_TRUE(QFile::remove(old));
    // An ID3v1 block is the last 128 bytes of a file and begins with "TAG". The script swaps only
    // that block and leaves all bytes before it alone. Its assert makes the run fail, and the test
    // skip, if lame wrote no such block.
    const auto r = mmktest::Run(QStringLiteral("/usr/bin/python3"),
                                {"-c",
                                 "import sys\n"
                                 "from mutagen.id3 import TIT2\n"
                                 "from mutagen.id3._id3v1 import MakeID3v1\n"
                                 "p = sys.argv[1]\n"
                                 "d = open(p, 'rb').read()\n"
                                 "assert d[-128:-125] == b'TAG'\n"
                                 "v1 = MakeID3v1({'TIT2': TIT2(encoding=0, text=['Anders'])})\n"
                                 "open(p, 'wb').write(d[:-128] + v1)\n",
                                 copy});
    if (r.exitCode != 0)
        GTEST_SKIP() << "mutagen: " << r.err.toStdString();
    QFile a(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    // Makes sure the new block really is in the file; otherwise the match below would be one of
    // identical bytes.
    ASSERT_TRUE(a.readAll().right(128).contains("Anders"));

    // Compared with a list taken beforehand and not with an empty one, since the folder might
    // already hold such files.
    const QStringList tempsBefore = QDir(GetApplicationDataFolder()).entryList({QStringLiteral("relocate-*")});
    m->RelocateFolder(dir + QStringLiteral("/copy"), true);
    EXPECT_EQ(Column(QStringLiteral("select filename, sourcefilename, preview from title where trackid = %1 and deleted = 0").arg(id)),
              QStringList{QStringLiteral("|%1|1").arg(copy)});
    EXPECT_EQ(QDir(GetApplicationDataFolder()).entryList({QStringLiteral("relocate-*")}), tempsBefore);
    // The stripped copy is tried too, directly.
    EXPECT_FALSE(m->RelocateWithoutID3v1(copy, QString(), 1));
    // The direct call returns false, and this path too must leave no temporary file behind.
    EXPECT_EQ(QDir(GetApplicationDataFolder()).entryList({QStringLiteral("relocate-*")}), tempsBefore);
    // A file gone in the meantime costs only its retry.
    const QStringList before = TitleAndTagSnapshot();
    // A missing file must give false, not an exception, and leave the rows alone.
    EXPECT_FALSE(m->RelocateWithoutID3v1(dir + QStringLiteral("/copy/gone.mp3"), QString(), 1));
    EXPECT_EQ(TitleAndTagSnapshot(), before);
}

TEST_F(EditFilesTest, UnknownFileIsLoggedOnceAndChangesNothing)
{
    Import(QStringLiteral("src/a.mp3"), QStringLiteral("Eins"));
    CommitAll();
    // Made with Mp3 and not Import, so the file exists on disk but no title row knows it.
    const QString stranger = Mp3(QStringLiteral("strange/x.mp3"), QStringLiteral("Fremd"), 999);
    const QStringList before = TitleAndTagSnapshot();
    // Taken before the two attempts, so that only entries written by them are read back below.
    const long long entries = LogEntryCount();
    EXPECT_FALSE(m->RelocateFile(stranger, QString(), 0));
    m->RelocateFolder(dir + QStringLiteral("/strange"), true);
    EXPECT_EQ(TitleAndTagSnapshot(), before);
    const QStringList lines = GetRecentLogLines(int(LogEntryCount() - entries), 0).split(QStringLiteral("\r\n"));
    // Two attempts, one by file and one by folder, must give exactly two lines. A further line
    // from a retry without the ID3v1 block would make it more.
    EXPECT_EQ(lines.filter(QStringLiteral("Could not relocate file (")).size(), 2) << lines.join('\n').toStdString();
    // value(0) gives an empty string when nothing was filtered, so a missing entry fails the check
    // without reading past the list.
    EXPECT_TRUE(lines.filter(QStringLiteral("Could not relocate file (")).value(0).endsWith(QStringLiteral("): ") + stranger));
    // A folder that does not exist is a clear error.
    EXPECT_THROW(m->RelocateFolder(dir + QStringLiteral("/missing"), true), EMelomark);
    EXPECT_EQ(TitleAndTagSnapshot(), before);
}

TEST_F(EditFilesTest, FileWithoutChecksumMatchesNothing)
{
    // Titles without a sum must not all point at an unreadable file.
    Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, md5sum, filename, main, deleted, preview) "
                        "values (1, 1, 1, 'T', '', '/x/t.mp3', 1, 0, 0)"));
    // A file of zero bytes meets a title row whose checksum is ''.
    WriteFile(dir + QStringLiteral("/empty/broken.mp3"), QByteArray());
    const QStringList before = TitleAndTagSnapshot();
    // If an empty checksum were compared like any other, it would equal the one in the row and
    // move title 1 to this file.
    EXPECT_FALSE(m->RelocateFile(dir + QStringLiteral("/empty/broken.mp3"), QString(), 0));
    EXPECT_EQ(TitleAndTagSnapshot(), before);
}

// ---- row clean-ups ---------------------------------------------------------------

TEST_F(EditFilesTest, DeleteFailedTitlesRemovesEveryRowOfSuchATitle)
{
    // The track count of 5 is wrong on purpose. Only a recount can bring it to the 1 expected
    // below.
    Exec(QStringLiteral("insert into album (albumid, artistid, AlbumName, folderid, main, deleted, preview, trackcount) values (1, 1, 'A', 1, 1, 0, 0, 5)"));
    // Title 1 has a retired committed row and a failed live one. Only the second carries the flag,
    // yet both must go, so rows have to be removed by track id and not by the flag alone.
    Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, commitfailed, main, deleted, preview) values "
                        "(1, 1, 1, 'committed', 0, 1, 1, 0), (1, 1, 1, 'failed', 1, 1, 0, 1), (2, 1, 1, 'ok', 0, 1, 0, 0)"));
    Exec(QStringLiteral("insert into MoreArtists (trackid, artistid, deleted, preview) values (1, 7, 0, 0), (2, 7, 0, 0)"));
    Exec(QStringLiteral("insert into tagrel (trackid, tagid, deleted, preview) values (1, 5, 0, 1), (2, 5, 0, 0)"));
    Exec(QStringLiteral("insert into checkrel (trackid, errtype, deleted, preview) values (1, 1, 0, 0), (2, 1, 0, 0)"));
    m->DeleteFailedTitles();
    EXPECT_EQ(Column(QStringLiteral("select trackid, TrackName from title")), QStringList{"2|ok"});
    EXPECT_EQ(Scalar(QStringLiteral("select trackcount from album")), QStringLiteral("1"));
    // Relations of the removed title do not stay behind; those of others stay.
    EXPECT_EQ(Column(QStringLiteral("select trackid from MoreArtists")), QStringList{"2"});
    // Filtered by deleted = 0, so these relations may either be removed or stay as rows marked
    // deleted. The MoreArtists rows above must be gone altogether.
    EXPECT_EQ(Column(QStringLiteral("select trackid, deleted from tagrel where deleted = 0")), QStringList{"2|0"});
    EXPECT_EQ(Column(QStringLiteral("select trackid, deleted from checkrel where deleted = 0")), QStringList{"2|0"});
}

TEST_F(EditFilesTest, DeleteTitleImmediateRemovesRowsAndCountsAfterwards)
{
    Exec(QStringLiteral("insert into album (albumid, artistid, AlbumName, folderid, main, deleted, preview, trackcount, complete) "
                        "values (1, 1, 'A', 1, 1, 0, 0, 2, 1)"));
    // Title 1 has a live and a retired row, to show that the deletion takes both and not only the
    // current one.
    Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, main, deleted, preview) values "
                        "(1, 1, 1, 'a', 1, 0, 0), (1, 1, 1, 'a-old', 1, 1, 0), (2, 1, 1, 'b', 1, 0, 0)"));
    Exec(QStringLiteral("insert into moreartists (trackid, artistid, deleted, preview) values (1, 3, 0, 0), (2, 3, 0, 0)"));
    Exec(QStringLiteral("insert into tagrel (trackid, tagid, preview, deleted) values (1, 4, 0, 0)"));
    m->DeleteTitleImmediate(1, true);
    EXPECT_EQ(Column(QStringLiteral("select TrackName from title")), QStringList{"b"});
    EXPECT_EQ(Column(QStringLiteral("select trackid from moreartists")), QStringList{"2"});
    // The tag relation is only marked deleted, while the additional artists of the title are
    // removed outright.
    EXPECT_EQ(Scalar(QStringLiteral("select deleted from tagrel where trackid = 1")), QStringLiteral("1"));
    // One of two titles is left, so the count drops from 2 to 1 and the album no longer counts as
    // complete.
    EXPECT_EQ(Scalar(QStringLiteral("select trackcount || '|' || complete from album")), QStringLiteral("1|0"));
}

TEST_F(EditFilesTest, FillMissingGenresRespectsCompilationsForceAndRetiredCopies)
{
    // One combination of the two switches with the genres expected for titles 1 to 5 afterwards.
    struct Case {
        bool all, force;
        QStringList genres; // normal-empty, normal-Jazz, normal-Rock, sampler-empty, sampler-Jazz
    };
    // Without switches, empty genres are filled in both albums, but Jazz is replaced only in the
    // normal one. force also replaces Jazz on the compilation (title 5). all also replaces Rock
    // (title 3), yet leaves the compilation's Jazz alone.
    const Case cases[] = {
        {false, false, {"Pop", "Pop", "Rock", "Pop", "Jazz"}},
        {false, true, {"Pop", "Pop", "Rock", "Pop", "Pop"}},
        {true, false, {"Pop", "Pop", "Pop", "Pop", "Jazz"}},
    };
    for (const Case& c : cases) {
        // Each case starts from empty tables, because it inserts the same ids again and the
        // previous case changed the genres.
        for (const char* t : {"title", "album"})
            Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        Exec(QStringLiteral("insert into album (albumid, artistid, AlbumName, folderid, main, deleted, preview, sampler) values "
                            "(1, 1, 'N', 1, 1, 0, 0, 0), (2, -1, 'S', 2, 1, 0, 0, 1)"));
        // Title 2 says 'jazz' in small letters and must still match "Jazz"; title 4 has null where
        // title 1 has ''. Title 2 is the only preview, and the last row is a retired copy of title
        // 1.
        Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, genre, filename, main, deleted, preview) values "
                            "(1, 1, 1, 'a', '', '/m/a.mp3', 1, 0, 0), (2, 1, 1, 'b', 'jazz', '/m/b.mp3', 1, 0, 1), "
                            "(3, 1, 1, 'c', 'Rock', '/m/c.mp3', 1, 0, 0), (4, 1, 2, 'd', null, '/m/d.mp3', 1, 0, 0), "
                            "(5, 1, 2, 'e', 'Jazz', '/m/e.mp3', 1, 0, 0), (1, 1, 1, 'a', 'Old', '/m/a.mp3', 1, 1, 0)"));
        m->FillMissingGenres(1, QStringLiteral("Jazz"), QStringLiteral("Pop"), c.all, c.force);
        QStringList genres;
        for (int t = 1; t <= 5; ++t)
            genres << Scalar(QStringLiteral("select ifnull(genre, '') from title where trackid = %1 and main=1 and deleted=0").arg(t));
        EXPECT_EQ(genres, c.genres) << c.all << c.force;
        // The retired copy of a rollback keeps its genre; changed committed rows got one each.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where genre = 'Old'")), QStringLiteral("1"));
        // Each changed committed row leaves one retired copy, while title 2, already a preview,
        // leaves none; hence the minus one. In the first case three titles become Pop, so two
        // copies are expected, of titles 1 and 4. The 'Old' row is not counted, as it was inserted
        // without resolved = 1.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 1 and resolved = 1")),
                  QString::number(c.genres.count(QStringLiteral("Pop")) - 1));
        // The changed row takes the former file name as its source, so the pending edit still
        // knows where the file lies.
        EXPECT_EQ(Scalar(QStringLiteral("select sourcefilename from title where trackid = 1 and deleted = 0")), QStringLiteral("/m/a.mp3"));
    }
}

TEST_F(EditFilesTest, LyricsAndAdditionalArtistsOfASelection)
{
    // Both albums share the artist and the folder, so that only the narrower selection below can
    // tell their titles apart.
    Exec(QStringLiteral("insert into album (albumid, artistid, AlbumName, folderid, main, deleted, preview) values "
                        "(1, 1, 'A', 1, 1, 0, 0), (2, 1, 'B', 1, 1, 0, 0)"));
    Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, lyrics, filename, main, deleted, preview) values "
                        "(1, 1, 1, 'a', 'la la', '/m/a.mp3', 1, 0, 0), (2, 1, 2, 'b', 'lu lu', '/m/b.mp3', 1, 0, 0)"));
    Exec(QStringLiteral("insert into moreartists (trackid, artistid, deleted, preview) values (1, 5, 0, 0), (2, 5, 0, 0)"));
    // The 1 in second place limits both calls to title 1 in album 1. Had it chosen the artist or
    // the folder, title 2 would lose its data as well.
    m->RemoveLyrics(-1, 1, -1, -1);
    TMerge::DeleteMoreArtistsOfFolder(-1, 1, -1, -1);
    // Title 1 loses its lyrics and becomes a preview; title 2 keeps both its lyrics and its
    // committed state.
    EXPECT_EQ(Column(QStringLiteral("select trackid, ifnull(lyrics, ''), preview from title where deleted = 0 order by trackid")),
              (QStringList{"1||1", "2|lu lu|0"}));
    // Additional artists are marked deleted and not removed.
    EXPECT_EQ(Column(QStringLiteral("select trackid, deleted from moreartists order by trackid")), (QStringList{"1|1", "2|0"}));
    // The committed state survives as a retired copy.
    EXPECT_EQ(Scalar(QStringLiteral("select lyrics from title where trackid = 1 and deleted = 1")), QStringLiteral("la la"));
}

TEST_F(EditFilesTest, UpdateTitleFileSizeMatchesEitherNameInAnyCase)
{
    // Row 1 matches through filename and row 2 through sourcefilename, each in another letter
    // case. Row 3 has exactly the name asked for but is retired, and row 4 names another file.
    Exec(QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, filename, sourcefilename, filesize, main, deleted, preview) "
                        "values (1, 1, 1, 'a', '/M/A.mp3', '', 1, 1, 0, 0), (2, 1, 1, 'b', '', '/m/a.MP3', 1, 1, 0, 1), "
                        "(3, 1, 1, 'c', '/m/a.mp3', '', 1, 1, 1, 0), (4, 1, 1, 'd', '/m/other.mp3', '', 1, 1, 0, 0)"));
    TMerge::UpdateTitleFileSize(QStringLiteral("/m/a.mp3"), 4242);
    // Only the two live matches take the new size; the retired row keeps the 1 it was inserted
    // with.
    EXPECT_EQ(Column(QStringLiteral("select trackid, filesize from title order by trackid")),
              (QStringList{"1|4242", "2|4242", "3|1", "4|1"}));
}

// ---- metadata files ----------------------------------------------------------------

struct MetadataFiles : EditFilesTest {
    // Adds a live metadata row and touches nothing on disk, so a test can register files that do
    // not exist. An uncommitted file is given by source with an empty file name.
    void Register(int dataId, const QString& file, int preview, int isPlaylist = 0, const QString& source = QString())
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("insert into MetaData (DataID, DataType, filename, sourcefilename, isPlaylist, deleted, preview) "
                                "values (?, 3, ?, ?, ?, 0, ?)");
        // Bound by position, so the order must follow the question marks: source comes before
        // isPlaylist here, unlike in the parameter list.
        q->Params = {dataId, file, source, isPlaylist, preview};
        q->ExecSQL();
    }
};

TEST_F(MetadataFiles, ListOnlyChangesNothingAndNamesEachFileOnce)
{
    const QString cover = dir + QStringLiteral("/m/cover.jpg");
    const QString list = dir + QStringLiteral("/m/best.m3u");
    const QString notes = dir + QStringLiteral("/m/notes.txt");
    // A name in other letter case is a file of its own.
    const QString twin = dir + QStringLiteral("/m/COVER.JPG");
    // Four separate files result only where the file system tells letter cases apart; otherwise
    // twin would overwrite cover.
    for (const QString& f : {cover, list, notes, twin})
        WriteFile(f, "x");
    // The cover has a committed and a preview row, which must still give one entry in the list.
    // The notes are known only by their source name, so both name columns have to be looked at.
    Register(1, cover, 0);
    Register(2, cover, 1);
    Register(3, list, 0, 1);
    Register(4, QString(), 1, 0, notes);
    Register(5, twin, 0);
    const QStringList before = TitleAndTagSnapshot();
    struct Case {
        bool images, playlists, other;
        QStringList listed;
    };
    // Each of the first three cases turns on a single kind, and the last turns on all of them. The
    // comparison includes the order of the names.
    const Case cases[] = {
        {true, false, false, {cover, twin}},
        {false, true, false, {list}},
        {false, false, true, {notes}},
        {true, true, true, {cover, list, notes, twin}},
    };
    for (const Case& c : cases) {
        QStringList listed;
        // The sixth argument, true here, asks for the list only. The snapshot after each pass
        // shows that no row was touched.
        m->DeleteMetadataFiles(c.images, c.playlists, c.other, QString(), &listed, true, false);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(TitleAndTagSnapshot(), before);
    }
    for (const QString& f : {cover, list, notes, twin})
        EXPECT_TRUE(QFileInfo::exists(f));

    // Deleting takes each of the two files, with all of their rows.
    QStringList listed;
    // The same call with listing turned off now deletes. The list then receives only problems, so
    // an empty one means that both files went without trouble.
    m->DeleteMetadataFiles(true, false, false, QString(), &listed, false, false);
    EXPECT_TRUE(listed.isEmpty()) << listed.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(cover));
    EXPECT_FALSE(QFileInfo::exists(twin));
    // Rows 1 and 2 of the cover and row 5 of its twin are gone; the playlist and the notes were
    // not selected.
    EXPECT_EQ(Column(QStringLiteral("select DataID from MetaData order by DataID")), (QStringList{"3", "4"}));
}

TEST_F(MetadataFiles, DeleteRemovesFilesAndRowsReportsMissingOnesAndKeepsFilesOnRequest)
{
    const QString a = dir + QStringLiteral("/m/a.jpg");
    const QString b = dir + QStringLiteral("/m/b.png");
    const QString gone = dir + QStringLiteral("/m/gone.jpg");
    const QString keep = dir + QStringLiteral("/k/keep.jpg");
    // gone.jpg is left out on purpose: it gets a row below but no file.
    for (const QString& f : {a, b, keep})
        WriteFile(f, "x");
    Register(1, a, 0);
    Register(2, a, 1);
    Register(3, b, 0);
    Register(4, gone, 0);
    Register(5, keep, 0);
    QStringList listed;
    // The condition is applied to the metadata rows and spares row 5, so keep.jpg is still there
    // for the second call.
    m->DeleteMetadataFiles(true, false, false, QStringLiteral("DataID <> 5"), &listed, false, false);
    EXPECT_EQ(listed, QStringList{QStringLiteral("Die angegebene Datei \"%1\" existiert nicht.").arg(gone)});
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    // Row 4 goes although its file was missing, so a report does not keep the row alive.
    EXPECT_EQ(Column(QStringLiteral("select DataID from MetaData")), QStringList{"5"});

    // With the last argument true, the row is removed but the file stays on disk.
    m->DeleteMetadataFiles(true, false, false, QString(), &listed, false, true);
    EXPECT_TRUE(QFileInfo::exists(keep));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from MetaData")), QStringLiteral("0"));
}

TEST_F(MetadataFiles, DeleteByFileNameOnlyForRegisteredFiles)
{
    const QString stranger = dir + QStringLiteral("/m/stranger.jpg");
    const QString fresh = dir + QStringLiteral("/m/fresh.jpg");
    const QString committed = dir + QStringLiteral("/m/committed.jpg");
    for (const QString& f : {stranger, fresh, committed})
        WriteFile(f, "x");
    // An uncommitted file, known only by its source path.
    Register(1, QString(), 1, 0, fresh);
    // This file has a committed and a preview row. The committed one decides, as the checks at the
    // end of the test show.
    Register(2, committed, 0);
    Register(3, committed, 1);

    const QStringList before = TitleAndTagSnapshot();
    // No row names this file, so the call must leave it on disk even though it was named outright.
    TMerge::DeleteMetadataByFileName(stranger);
    EXPECT_TRUE(QFileInfo::exists(stranger));
    EXPECT_EQ(TitleAndTagSnapshot(), before);

    // Only previews: the file goes now, with its rows.
    TMerge::DeleteMetadataByFileName(fresh);
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from MetaData where DataID = 1")), QStringLiteral("0"));

    // A name in other letter case is another file here: neither it nor the
    // registered one goes, and the rows stay as they are.
    const QString committedTwin = dir + QStringLiteral("/m/COMMITTED.JPG");
    WriteFile(committedTwin, "y");
    // A new snapshot is needed because the rows of fresh.jpg have gone since the first one.
    const QStringList beforeTwin = TitleAndTagSnapshot();
    TMerge::DeleteMetadataByFileName(committedTwin);
    EXPECT_TRUE(QFileInfo::exists(committedTwin));
    EXPECT_EQ(TitleAndTagSnapshot(), beforeTwin);

    // A committed row: the commit deletes the file later.
    TMerge::DeleteMetadataByFileName(committed);
    EXPECT_TRUE(QFileInfo::exists(committed));
    // Both rows are marked deleted, the preview included, while the file waits on disk for the
    // commit.
    EXPECT_EQ(Column(QStringLiteral("select DataID, deleted from MetaData order by DataID")), (QStringList{"2|1", "3|1"}));
}

TEST_F(MetadataFiles, DeleteByFileNameLeavesAFileOfOtherLetterCase)
{
    const QString registered = dir + QStringLiteral("/m/Cover.jpg");
    const QString twin = dir + QStringLiteral("/m/cover.jpg");
    WriteFile(registered, "x");
    WriteFile(twin, "y");
    // The row is a preview, the state in which a match deletes the file at once. A comparison that
    // ignored letter case would therefore cost a file here, not just set a flag.
    Register(1, registered, 1);
    const QStringList before = TitleAndTagSnapshot();
    TMerge::DeleteMetadataByFileName(twin);
    EXPECT_TRUE(QFileInfo::exists(registered));
    EXPECT_TRUE(QFileInfo::exists(twin));
    EXPECT_EQ(TitleAndTagSnapshot(), before);

    // The exact name does match, which shows that the first call was stopped by the letter case
    // alone.
    TMerge::DeleteMetadataByFileName(registered);
    EXPECT_FALSE(QFileInfo::exists(registered));
    EXPECT_TRUE(QFileInfo::exists(twin));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from MetaData")), QStringLiteral("0"));
}

} // namespace

namespace {

TEST_F(MetadataFiles, CancelledRunKeepsWhatItDidCommitted)
{
    // Four files, so that the run can be stopped halfway with two done and two left.
    for (int i = 1; i <= 4; ++i) {
        const QString f = dir + QStringLiteral("/m/%1.jpg").arg(i);
        WriteFile(f, "x");
        Register(i, f, 0);
    }
    int commits = 0;
    // Counts how often the run asks for its work so far to be committed.
    m->OnIntermediateCommit = [&] { ++commits; };
    // Abort comes while position 2 is reported. That file is still finished, and the run stops
    // before the third.
    m->OnProgress = [&](int position, int) {
        if (position == 2)
            m->Abort();
    };
    QStringList listed;
    m->DeleteMetadataFiles(true, false, false, QString(), &listed, false, false);
    // Two files handled and two commits: the work is committed after each file, not once at the
    // end.
    EXPECT_EQ(commits, 2);
    // Rows and disk agree at the point of the stop: 2.jpg is gone together with its row, 3.jpg is
    // still there with its own.
    EXPECT_EQ(Column(QStringLiteral("select DataID from MetaData order by DataID")), (QStringList{"3", "4"}));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/m/2.jpg")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/m/3.jpg")));
    // What was committed stays when the caller rolls back.
    GlobalConnection->MmkRollbackTrans();
    // Opens a transaction again after the rollback, before the table is read once more.
    GlobalConnection->EnsureTransaction();
    // Had the deletions still been pending, the rollback would have brought all four rows back,
    // two of them without a file.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from MetaData")), QStringLiteral("2"));
}

} // namespace
