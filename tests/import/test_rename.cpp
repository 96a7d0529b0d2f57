// Renames and reassignments of titles, albums and artists over committed
// rows: the old rows are retired, preview rows take their place, and a
// rollback brings back names, ids and flags. Fixtures are MP3 files made by
// sox and lame at test time.
#include "ImportTestUtil.h"
#include "common/TestEnv.h"
#include "database/BoundStatements.h"
#include "database/Connection.h"
#include "database/MergeServices.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "import/Merge.h"
#include "import/TitlePreviewRows.h"
#include "import/MergeServices.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>


namespace {

using importtest::Column;
using importtest::Scalar;

// Import makes an MP3 and hands it to the one TMerge in m, which leaves preview rows; CommitAll
// turns those into committed rows by plain SQL. The tests then call the engine and compare rows as
// their column values joined with "|".
struct RenameTest : importtest::ToneLibraryTest {
    void SetUp() override
    {
        ToneLibraryTest::SetUp();
        // A skip or a fatal assertion in the base SetUp returns from that function alone, so this
        // one has to ask for itself before it goes on. When the base is not ready, m stays null.
        if (!Ready())
            return;
        m = std::make_unique<TMerge>();
        m->SetImportTime(DatabaseNow());
    }

    // Makes one tagged MP3 in the test's folder and returns its path. Failures of sox or lame are
    // reported as non-fatal, so the path comes back even when the file could not be made.
    QString Mp3(const QString& name, const QString& artist, const QString& album, const QString& title, int track, int freq)
    {
        const QString wav = dir + QStringLiteral("/%1.wav").arg(freq);
        // The wave file is named after its frequency, so a second MP3 of the same tone reuses the
        // two seconds of sine that are already there.
        if (!QFileInfo::exists(wav)) {
            const auto r = mmktest::Run(QStringLiteral("sox"), {"-n", "-r", "22050", "-c", "1", wav, "synth", "2", "sine",
                                                                QString::number(freq)});
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        }
        const QString out = dir + QLatin1Char('/') + name;
        const auto r = mmktest::Run(QStringLiteral("lame"), {"--quiet", "-b", "64", "--ta", artist, "--tl", album, "--tt", title,
                                                             "--tn", QString::number(track), wav, out});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return out;
    }

    void Import(const QString& artist, const QString& album, const QString& title, int track)
    {
        // Each import gets a tone of its own, 337 Hz for the first and 374 Hz for the second, so
        // that two titles do not end up with the same audio. The three names are filled in by one
        // arg call, so a "%" sequence in one of them is not replaced by the next. Spaces become
        // underscores afterwards.
        const QString f = Mp3(QStringLiteral("%1-%2-%3.mp3").arg(artist, album, title).replace(QLatin1Char(' '), QLatin1Char('_')),
                              artist, album, title, track, 300 + 37 * ++n);
        // A fatal assertion leaves this helper and not the test that called it: after a failed
        // import the test runs on and its own checks fail as well.
        ASSERT_TRUE(m->ImportFile(f, nullptr, false));
    }

    // What a commit leaves: every row committed, files at their place.
    static void CommitAll()
    {
        // For these five tables the preview flag is the whole difference. No file is moved, and
        // the engine's own commit takes no part, so the rename tests do not depend on it.
        for (const char* t : {"artist", "album", "MoreArtists", "PlaylistInfo", "MetaData"})
            GlobalConnection->Execute(QStringLiteral("update %1 set preview = 0").arg(QLatin1String(t)));
        // An imported title has an empty filename and its path in sourcefilename. Copying the path
        // over makes the title look like one committed where it lies, which the tests on kept
        // paths and on rollback build on.
        GlobalConnection->Execute(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
    }

    // Text that is no number, the empty one included, becomes 0. That is why a test can take an id
    // greater than 0 as proof that the row exists.
    static int Id(const QString& sql) { return Scalar(sql).toInt(); }

    // Counts the imports of one test and so picks the tone. gtest builds a new fixture object for
    // each test, so the count starts at 0 again.
    int n = 0;
    std::unique_ptr<TMerge> m;
};

// A committed title is not overwritten. Its row is marked deleted and resolved, and a second row
// with the same trackid carries the new name as a preview. The trackid therefore does not identify
// a single row here, and the queries have to tell the two apart by preview or deleted.
TEST_F(RenameTest, RenamingACommittedTitleRetiresTheRowAndKeepsIdPathAndStatistics)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    // Values that the import did not set, so that the comparison shows them carried over into the
    // preview row and kept in the retired one.
    GlobalConnection->Execute(QStringLiteral("update title set playCount = 7, puid = 'p-1', fpchk = 1"));
    const int id = Id(QStringLiteral("select trackid from title"));
    const QString path = Scalar(QStringLiteral("select filename from title"));
    // The spaces around the name are cut off before it is stored. The null strings for genre and
    // year mean "leave as it is", and the return value is the id of the title.
    EXPECT_EQ(m->RenameTitle(id, 1, QStringLiteral("  New Song "), -1, -1, QString(), QString(), -1), id);
    EXPECT_EQ(Column(QStringLiteral("select trackid, TrackName, deleted, resolved, preview, playCount, puid, fpchk from title "
                                    "order by preview")),
              (QStringList{QStringLiteral("%1|Song|1|1|0|7|p-1|1").arg(id), QStringLiteral("%1|New Song|0|0|1|7|p-1|1").arg(id)}));
    // The preview row still names the committed file, so a rename in preview does not change where
    // the title's file is expected.
    EXPECT_EQ(Scalar(QStringLiteral("select filename from title where preview = 1")), path);

    // Rollback drops the preview row and revives the retired one, so a single row is left for the
    // title.
    m->RollbackPreview();
    // The restored row is current again: neither deleted nor decided.
    EXPECT_EQ(Column(QStringLiteral("select trackid, TrackName, deleted, preview, resolved, deletedmanually from title")),
              QStringList{QStringLiteral("%1|Song|0|0|0|0").arg(id)});
}

// The cases run one after another on the same title, each starting from what the one before left:
// the fourth expects "Jazz" because the third stored it. Reordering them changes the expected
// values.
TEST_F(RenameTest, RenameTitleSentinelsAndNoChange)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    GlobalConnection->Execute(QStringLiteral("update title set genre = 'Rock', ID3Year = 1999"));
    const int id = Id(QStringLiteral("select trackid from title"));
    // A string of one U+0000 character is neither null nor empty. It gives the caller a way to say
    // "clear this field", apart from the null string that keeps it.
    const QString nul(QChar(0));
    struct Case {
        const char* name;
        QString genre, year;
        const char* expect;
    };
    const Case cases[] = {
        {"Song", QString(), QString(), "Song|Rock|1999"},          // no change at all
        {"song", QString(), QString(), "song|Rock|1999"},          // case only is a change
        {"song", QStringLiteral("Jazz"), QStringLiteral("abc"), "song|Jazz|1999"}, // a year that is no number keeps it
        {"song", QString(), QStringLiteral("0"), "song|Jazz|1999"}, // "0" keeps it
        {"song", nul, nul, "song||0"},                              // U+0000 clears both
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m->RenameTitle(id, 1, QLatin1String(c.name), -1, -1, c.genre, c.year, -1), id) << c.expect;
        // ifnull turns a missing year into 0, so the "0" of the last case holds whether the year
        // was cleared to null or to zero.
        EXPECT_EQ(Column(QStringLiteral("select TrackName, genre, ifnull(ID3Year, 0) from title where main = 1 and deleted = 0")),
                  QStringList{QLatin1String(c.expect)})
            << c.expect;
        // A title never committed keeps an empty file name and one row.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("1"));
        EXPECT_EQ(Scalar(QStringLiteral("select filename from title")), QString());
    }
    // An id that no title has is answered with -1 and not with an exception.
    EXPECT_EQ(m->RenameTitle(id + 100, 1, QStringLiteral("x"), -1, -1, QString(), QString(), -1), -1);
}

// Moving a title touches three things: the title gets a preview row in the target album, the
// source album loses its flags, and the target takes over the album artist and a new track count.
TEST_F(RenameTest, ReassignCommittedTitleToAnotherAlbum)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    Import("Anna Berg", "Other", "Tune", 1);
    CommitAll();
    const int from = Id(QStringLiteral("select albumid from album where AlbumName = 'Best Of'"));
    const int to = Id(QStringLiteral("select albumid from album where AlbumName = 'Other'"));
    // Both imports name the same artist, so the artist table has one row and the query needs no
    // condition.
    const int artist = Id(QStringLiteral("select artistid from artist"));
    // All three values are set on the source album so that the checks below can see them change:
    // the flags have to fall back to 0, and the text "AB" has to turn up at the target.
    GlobalConnection->Execute(QStringLiteral("update album set complete = 1, reviewed = 1, AlbumArtist = 'AB' where albumid = %1").arg(from));
    const int id = Id(QStringLiteral("select trackid from title where TrackName = 'Song'"));
    EXPECT_EQ(m->ReassignTitle(id, to, 1, artist, false, QString(), QString(), false, true), id);
    // Both rows have the same trackid. The retired one still points at the old album, which is
    // what lets the rollback at the end put the title back there.
    EXPECT_EQ(Column(QStringLiteral("select albumid, deleted, resolved, preview, changed is not null from title where trackid = %1 "
                                    "order by preview").arg(id)),
              (QStringList{QStringLiteral("%1|1|1|0|1").arg(from), QStringLiteral("%1|0|0|1|1").arg(to)}));
    // An album that has lost a title no longer counts as complete or as reviewed, so both flags go
    // from 1 to 0 in its current row.
    EXPECT_EQ(Scalar(QStringLiteral("select complete || '|' || reviewed from album where albumid = %1 and main = 1 and deleted = 0").arg(from)),
              QStringLiteral("0|0"));
    EXPECT_EQ(Scalar(QStringLiteral("select AlbumArtist from album where albumid = %1").arg(to)), QStringLiteral("AB"));
    // The target's own "Tune" and the newly moved "Song" make 2; the count is renewed by the move
    // itself and not left to the commit.
    EXPECT_EQ(Scalar(QStringLiteral("select trackcount from album where albumid = %1 and main = 1 and deleted = 0").arg(to)), QStringLiteral("2"));

    // Nothing to move: only a preview copy of the committed row.
    const int tune = Id(QStringLiteral("select trackid from title where TrackName = 'Tune'"));
    EXPECT_EQ(m->ReassignTitle(tune, to, 1, artist, false, QString(), QString(), false, false), tune);
    EXPECT_EQ(Column(QStringLiteral("select albumid, deleted, preview from title where trackid = %1 order by preview").arg(tune)),
              (QStringList{QStringLiteral("%1|1|0").arg(to), QStringLiteral("%1|0|1").arg(to)}));

    m->RollbackPreview();
    // Without a filter on deleted, this also proves that neither the moved title nor the one
    // merely copied has left a second row behind.
    EXPECT_EQ(Column(QStringLiteral("select trackid, albumid, deleted, preview from title order by trackid")),
              (QStringList{QStringLiteral("%1|%2|0|0").arg(id).arg(from), QStringLiteral("%1|%2|0|0").arg(tune).arg(to)}));
}

TEST_F(RenameTest, MoreArtistsMoveToANewTitleIdRenumbered)
{
    // One committed and one preview row for track 5, since the two are moved in different ways.
    // Rows for tracks that do not exist are enough here, as the method works on this table's ids.
    GlobalConnection->Execute(QStringLiteral("insert into moreartists (TrackID, ArtistID, SortID, Attrib, preview, deleted) values "
                                             "(5, 11, 1, 0, 0, 0), (5, 12, 2, 1, 1, 0)"));
    m->MoveMoreArtistsToTrack(5, 6);
    // The committed row stays with track 5 as deleted and gets a preview copy under track 6, while
    // the preview row moves over itself and leaves nothing behind. The highest SortID was 2, so
    // the moved rows go on with 3 and 4 and keep their order.
    EXPECT_EQ(Column(QStringLiteral("select TrackID, ArtistID, SortID, Attrib, preview, deleted from moreartists order by TrackID, SortID")),
              (QStringList{"5|11|1|0|0|1", "6|11|3|0|1|0", "6|12|4|1|1|0"}));
}

// The album keeps its id through the rename. Under that id lie the retired committed row, a
// preview row with the old name and main = 0, and a preview row with the new name and main = 1; a
// query for the current name has to ask for main = 1 and deleted = 0.
TEST_F(RenameTest, RenameAlbumKeepsTheOldNameAsSecondaryRow)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    const int album = Id(QStringLiteral("select albumid from album"));
    const int artist = Id(QStringLiteral("select artistid from artist"));
    m->RenameAlbum(artist, album, 1, QStringLiteral("Greatest"), false, true, false, false);
    EXPECT_EQ(m->ResultAlbumID, album);
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, main, preview, deleted from album order by preview, main")),
              (QStringList{"Best Of|1|0|1", "Best Of|0|1|0", "Greatest|1|1|0"}));
    // The album's titles are taken into the preview as well, although no value of their own has
    // changed.
    EXPECT_EQ(Column(QStringLiteral("select preview, deleted from title order by preview")), (QStringList{"0|1", "1|0"}));

    m->RollbackPreview();
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, main, preview, deleted from album")), QStringList{"Best Of|1|0|0"});
}

// When the new name belongs to another album of the same artist, the rename becomes a merge: the
// titles go to the existing album, and the renamed one has no current row left.
TEST_F(RenameTest, RenameAlbumOntoASiblingMergesIt)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    Import("Anna Berg", "Other", "Tune", 2);
    CommitAll();
    const int from = Id(QStringLiteral("select albumid from album where AlbumName = 'Best Of'"));
    const int to = Id(QStringLiteral("select albumid from album where AlbumName = 'Other'"));
    const int artist = Id(QStringLiteral("select artistid from artist"));
    m->RenameAlbum(artist, from, 1, QStringLiteral("Other"), false, true, false, false);
    // After a merge the id passed in is no longer current. A caller has to go on with
    // ResultAlbumID, which names the album that took the titles.
    EXPECT_EQ(m->ResultAlbumID, to);
    EXPECT_EQ(Column(QStringLiteral("select TrackName, albumid from title where main = 1 and deleted = 0 order by TrackName")),
              (QStringList{QStringLiteral("Song|%1").arg(to), QStringLiteral("Tune|%1").arg(to)}));
    // The merged album's name lives on as a secondary row of the target.
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, main from album where albumid = %1 and deleted = 0 order by main").arg(to)),
              (QStringList{"Best Of|0", "Other|1"}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where albumid = %1 and deleted = 0").arg(from)), QStringLiteral("0"));

    m->RollbackPreview();
    // The query does not filter on deleted, so two rows prove both that the old album is back
    // under its own id and that the secondary row made by the merge is gone.
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, albumid, main from album order by AlbumName")),
              (QStringList{QStringLiteral("Best Of|%1|1").arg(from), QStringLiteral("Other|%1|1").arg(to)}));
    EXPECT_EQ(Scalar(QStringLiteral("select albumid from title where TrackName = 'Song'")), QString::number(from));
}

// The same merge one level up: renaming an artist to a name that another artist has moves the
// titles to that artist, whose id is then in ResultArtistID. The old name stays as a secondary row
// of the target.
TEST_F(RenameTest, RenameArtistOntoAnotherArtistMergesIt)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    Import("Bert Cole", "Live", "Tune", 1);
    CommitAll();
    const int anna = Id(QStringLiteral("select artistid from artist where ArtistName = 'Anna Berg'"));
    const int bert = Id(QStringLiteral("select artistid from artist where ArtistName = 'Bert Cole'"));
    m->RenameArtist(anna, -1, QStringLiteral("Bert Cole"), true);
    EXPECT_EQ(m->ResultArtistID, bert);
    EXPECT_EQ(Column(QStringLiteral("select TrackName, artistid from title where main = 1 and deleted = 0 order by TrackName")),
              (QStringList{QStringLiteral("Song|%1").arg(bert), QStringLiteral("Tune|%1").arg(bert)}));
    EXPECT_EQ(Column(QStringLiteral("select ArtistName, main from artist where artistid = %1 and deleted = 0 order by main").arg(bert)),
              (QStringList{"Anna Berg|0", "Bert Cole|1"}));
    // Rows of the old id may remain as deleted ones for the rollback, so the count looks at
    // current rows alone.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from artist where artistid = %1 and deleted = 0").arg(anna)), QStringLiteral("0"));

    m->RollbackPreview();
    EXPECT_EQ(Column(QStringLiteral("select ArtistName, artistid from artist order by ArtistName")),
              (QStringList{QStringLiteral("Anna Berg|%1").arg(anna), QStringLiteral("Bert Cole|%1").arg(bert)}));
    EXPECT_EQ(Scalar(QStringLiteral("select artistid from title where TrackName = 'Song'")), QString::number(anna));
}

TEST_F(RenameTest, RenameArtistKeepsOldNameAndVerbatimNames)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    const int anna = Id(QStringLiteral("select artistid from artist"));
    // The quote in the name would end a text literal in SQL, so this name shows that it reaches
    // the row as a value.
    m->RenameArtist(anna, -1, QStringLiteral("O'Brien"), false);
    EXPECT_EQ(Column(QStringLiteral("select ArtistName, main, preview from artist where deleted = 0 order by main")),
              (QStringList{"Anna Berg|0|1", "O'Brien|1|1"}));
    // The title's own name is unchanged, but it belongs to the renamed artist and therefore gets a
    // preview row too.
    EXPECT_EQ(Column(QStringLiteral("select preview from title where deleted = 0")), QStringList{"1"});
}

// The free functions declared for the database layer must give the same rows as direct calls on a
// TMerge. They take the flags before the name, so the argument order differs from RenameAlbum and
// RenameArtist.
TEST_F(RenameTest, InstalledServicesRenameThroughTheEngine)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    InstallMergeServices();
    // The calls below go through the installed services, so the test stops here when there are
    // none.
    ASSERT_NE(MergeServices(), nullptr);
    const int album = Id(QStringLiteral("select albumid from album"));
    const int artist = Id(QStringLiteral("select artistid from artist"));
    // "%_" are wildcards of LIKE, and "%" also starts a place marker of QString::arg; the name has
    // to pass both unchanged.
    MergeRenameAlbum(artist, album, false, false, true, false, QStringLiteral("100%_Pure"), 1);
    EXPECT_EQ(Column(QStringLiteral("select AlbumName, main, preview, deleted from album order by preview, main")),
              (QStringList{"Best Of|1|0|1", "Best Of|0|1|0", "100%_Pure|1|1|0"}));
    MergeRenameArtist(artist, -1, true, QStringLiteral("'); drop table title; --"));
    EXPECT_EQ(Scalar(QStringLiteral("select ArtistName from artist where main = 1 and deleted = 0")),
              QStringLiteral("'); drop table title; --"));
    // The title table still exists and has its one current row, so the text of the artist name was
    // not run as a statement.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 0")), QStringLiteral("1"));
}

} // namespace

namespace {

// Stars are stored as a rating from 0 to 100, twenty for each star. The result tells whether the
// stored value changed, so the same stars given twice yield true and then false.
TEST_F(RenameTest, SetRatingRoundsHalvesToEvenAndRetiresTheCommittedRow)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    GlobalConnection->Execute(QStringLiteral("update title set rating = 40"));
    const int id = Id(QStringLiteral("select trackid from title"));
    struct Case {
        double stars;
        bool changed;
        const char* rating;
    };
    // 3.5 stars give 70. 0.125 stars give 2.5, a half that goes to the even 2 and not to 3. Values
    // out of range are limited: -1 gives 0, and 7 would give 140 but ends at 100.
    const Case cases[] = {{3.5, true, "70"}, {3.5, false, "70"}, {0.125, true, "2"}, {-1, true, "0"}, {7, true, "100"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TMerge::SetRating(id, c.stars), c.changed) << c.stars;
        EXPECT_EQ(Scalar(QStringLiteral("select rating from title where main = 1 and deleted = 0")), QLatin1String(c.rating)) << c.stars;
    }
    // The first edit kept the committed state in a retired copy; later ones edit the preview.
    EXPECT_EQ(Column(QStringLiteral("select rating, preview, deleted, resolved from title order by deleted")),
              (QStringList{"100|1|0|0", "40|0|1|1"}));
    // No title has this id, so nothing is changed and the answer is false.
    EXPECT_FALSE(TMerge::SetRating(id + 1, 2));
}

// With forceDefaultGenre at 0 the artist's genre goes into empty fields alone; with 1 it replaces
// other genres too. Titles that need no change are left without a preview row.
TEST_F(RenameTest, ArtistDefaultGenreFillsEmptyGenresOrForcesIt)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    Import("Anna Berg", "Best Of", "Tune", 2);
    CommitAll();
    const int artist = Id(QStringLiteral("select artistid from artist"));
    GlobalConnection->Execute(QStringLiteral("update title set genre = 'Jazz' where TrackName = 'Tune'"));
    GlobalConnection->Execute(QStringLiteral("update title set genre = '' where TrackName = 'Song'"));
    GlobalConnection->Execute(QStringLiteral("update artist set defaultGenre = 'Folk', forceDefaultGenre = 0"));
    m->ApplyArtistDefaultGenre(artist, -1);
    // "Song" had an empty genre and is now a preview with "Folk". "Tune" has "Jazz" and stays the
    // committed row it was, which its preview value 0 shows.
    EXPECT_EQ(Column(QStringLiteral("select TrackName, genre, preview from title where deleted = 0 order by TrackName")),
              (QStringList{"Song|Folk|1", "Tune|Jazz|0"}));
    GlobalConnection->Execute(QStringLiteral("update artist set forceDefaultGenre = 1"));
    m->ApplyArtistDefaultGenre(artist, -1);
    EXPECT_EQ(Column(QStringLiteral("select TrackName, genre, preview from title where deleted = 0 order by TrackName")),
              (QStringList{"Song|Folk|1", "Tune|Folk|1"}));
    // One retired row for each title: "Song" from the first call and "Tune" from the second. The
    // second call found "Song" in preview already and did not retire anything for it again.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 1 and preview = 0")), QStringLiteral("2"));
}

// The first argument picks the column that the ids are matched with, 0 for ArtistID and 1 for
// AlbumID, and the list is shortened in place.
TEST_F(RenameTest, KeepIdsWithMetadataAndDiscNumbers)
{
    GlobalConnection->Execute(QStringLiteral("insert into MetaData (DataID, DataType, ArtistID, AlbumID, deleted) values "
                                             "(1, 1, 5, null, 0), (2, 2, null, 7, 0), (3, 2, null, 8, 1)"));
    QStringList artists{"4", "5", "6"}, albums{"7", "8"};
    TMerge::KeepIdsWithMetadata(0, artists);
    TMerge::KeepIdsWithMetadata(1, albums);
    EXPECT_EQ(artists, QStringList{"5"});
    // Album 8 has a metadata row, but a deleted one, and so does not count.
    EXPECT_EQ(albums, QStringList{"7"});
    // The second argument is the number of discs. With one disc the number is dropped to 0; with
    // two the 3 is returned as it is, without a check against the count.
    EXPECT_EQ(TMerge::DiscNumberIfMultiDisc(3, 1), 0);
    EXPECT_EQ(TMerge::DiscNumberIfMultiDisc(3, 2), 3);
}

} // namespace

namespace {

// These tests write their rows by SQL and import nothing, so they need neither sox nor lame and
// run where the rename tests are skipped.
struct FolderTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        m = std::make_unique<TMerge>();
    }
    // Inserts a committed folder at the position a, b, c of its three levels. The name is
    // formatted into the statement, so it has to be a plain word without quotes or "%" markers.
    static void Folder(int id, int parent, const char* name, int a, int b, int c)
    {
        GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, sortorder, deleted, preview) "
                                                 "values (%1, %2, '%3', %4, 0, 0)")
                                      .arg(id).arg(parent).arg(QLatin1String(name)).arg(EncodeOrder(a, b, c)));
    }
    // Packs three levels into one number with three decimal digits each for the second and third:
    // 1, 2, 1 becomes 1002001. Sorting by the number then gives the tree order, provided that b
    // and c stay below 1000.
    static int EncodeOrder(int a, int b, int c) { return a * 1000000 + b * 1000 + c; }
    static QString Order(int id) { return Scalar(QStringLiteral("select sortorder from folders where folderid = %1").arg(id)); }
    std::unique_ptr<TMerge> m;
};

TEST_F(FolderTest, SortOrderAlphabeticalUnderTheParentAndDeepFoldersShareTheirParentsNumber)
{
    // The update takes no folder id and works over the table, so any other row would take part in
    // the numbering and shift the expected values.
    GlobalConnection->Execute(QStringLiteral("delete from folders"));
    Folder(10, 0, "A", 1, 0, 0);
    // "C" starts ahead of "B", with 1001000 against 1002000, so the order can come out right only
    // if the update really sorts by name.
    Folder(11, 10, "C", 1, 1, 0);
    Folder(12, 10, "B", 1, 2, 0);
    Folder(13, 12, "D", 1, 2, 1);
    Folder(14, 13, "E", 1, 2, 1);
    TMerge::UpdateFolderSortOrder();
    EXPECT_EQ(Order(10), QString::number(EncodeOrder(1, 0, 0)));
    EXPECT_EQ(Order(12), QString::number(EncodeOrder(1, 1, 0))) << "B before C";
    EXPECT_EQ(Order(11), QString::number(EncodeOrder(1, 2, 0)));
    // "D" lies below "B" and follows it: as "B" moves from 1002000 to 1001000, "D" moves from
    // 1002001 to 1001001.
    EXPECT_EQ(Order(13), QString::number(EncodeOrder(1, 1, 1)));
    EXPECT_EQ(Order(14), Order(13)) << "a fourth level shares its parent's number";
}

TEST_F(FolderTest, CompactRemovesGaps)
{
    GlobalConnection->Execute(QStringLiteral("delete from folders"));
    Folder(1, 0, "a", 1, 0, 0);
    Folder(2, 0, "b", 5, 0, 0);
    Folder(3, 2, "c", 5, 3, 0);
    Folder(4, 3, "d", 5, 3, 7);
    TMerge::CompactFolderSortOrder();
    // The numbers in use close up on each level: top level 1 and 5 become 1 and 2, so "c" goes
    // from 5003000 to 2001000 and "d" from 5003007 to 2001001. A child's number has to follow its
    // parent's new one.
    EXPECT_EQ(Column(QStringLiteral("select sortorder from folders order by folderid")),
              (QStringList{QString::number(EncodeOrder(1, 0, 0)), QString::number(EncodeOrder(2, 0, 0)),
                           QString::number(EncodeOrder(2, 1, 0)), QString::number(EncodeOrder(2, 1, 1))}));
}

TEST_F(FolderTest, SecondaryTitleRowsOfOneAlbumAreRetired)
{
    // Four rows with the same upper-cased name, one for each outcome: the main row, a secondary
    // preview row, a secondary committed row, and a secondary row of another album.
    GlobalConnection->Execute(QStringLiteral(
        "insert into title (trackid, albumid, TrackName, TrackNameCI, main, preview, deleted, resolved) values "
        "(1, 7, 'Song', 'SONG', 1, 0, 0, 0), (2, 7, 'song', 'SONG', 0, 1, 0, 0), (3, 7, 'SONG', 'SONG', 0, 0, 0, 0), "
        "(4, 8, 'Song', 'SONG', 0, 0, 0, 0)"));
    TMerge::DeleteSecondaryRows(QStringLiteral("title"), QStringLiteral("TrackNameCI"), QStringLiteral(" and albumid = 7"), -1,
                                QStringLiteral("SONG"));
    // The main row 1 and row 4 in album 8 stay as they are. Preview row 2 is removed for good, as
    // a rollback has no use for it, while committed row 3 is only marked deleted and resolved so
    // that it can come back.
    EXPECT_EQ(Column(QStringLiteral("select trackid, deleted, resolved from title order by trackid")),
              (QStringList{"1|0|0", "3|1|1", "4|0|0"}));
}

TEST_F(FolderTest, FolderFileIsUtf16ReadOnlyAndReplacesTheOldName)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("lib"));
    m->CommitTargetFolder = dir;
    GlobalConnection->Execute(QStringLiteral("delete from folders"));
    Folder(20, 0, "Rock", 1, 0, 0);
    // The info file goes into the directory that the library gives this folder, so the test
    // creates it first and puts a file with the old name there.
    const QString path = m->GetLibraryFolderPath(20);
    QDir().mkpath(path);
    QFile old(path + QStringLiteral("/Melomk.inf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    m->WriteFolderInfo(20);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("/Melomk.inf")));
    const QString ini = path + QStringLiteral("/Melomk.ini");
    ASSERT_TRUE(QFileInfo::exists(ini));
    // The mask holds the write bits of owner, group and others, so the check fails if a single one
    // of them is set.
    EXPECT_FALSE(QFile::permissions(ini) & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The length 2 is given explicitly, and the bytes are the mark of little-endian UTF-16.
    ASSERT_TRUE(bytes.startsWith(QByteArray("\xFF\xFE", 2)));
    // Skips the two bytes of the mark and halves the rest, since fromUtf16 counts code units and
    // not bytes. The cast reads them in the machine's own byte order, which therefore has to be
    // little-endian as well.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.startsWith(QStringLiteral("[MeloMK]\r\nFolderName=Rock\r\nUseGenre=0\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nFolderID=20\r\n")));
    // Written again over the read-only file.
    m->WriteFolderInfo(20);
    EXPECT_TRUE(QFileInfo::exists(ini));
    // A folder id without a row raises an error instead of writing an incomplete file.
    EXPECT_THROW(m->WriteFolderInfo(99), EMelomark);
}

} // namespace

namespace {

// The whole album goes into the preview in one step: album, titles and metadata each get a preview
// row, with the committed state kept in a retired one. The result is 1 when something was copied
// and 0 when nothing committed was left.
TEST_F(RenameTest, CopyAlbumToPreviewCopiesOnceAndKeepsTheCommittedState)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    const int album = Id(QStringLiteral("select albumid from album"));
    const int artist = Id(QStringLiteral("select artistid from artist"));
    GlobalConnection->Execute(QStringLiteral("insert into MetaData (DataID, DataType, ArtistID, AlbumID, filename, preview, deleted) "
                                             "values (1, 2, null, %1, '/x/cover.jpg', 0, 0), (2, 1, %2, null, '/x/artist.jpg', 0, 0)")
                                  .arg(album).arg(artist));
    EXPECT_EQ(TMerge::CopyAlbumToPreview(album), 1);
    EXPECT_EQ(Column(QStringLiteral("select preview, deleted from album order by deleted")), (QStringList{"1|0", "0|1"}));
    EXPECT_EQ(Column(QStringLiteral("select preview, deleted, resolved, sourcefilename = filename from title order by deleted")),
              (QStringList{"1|0|0|1", "0|1|1|1"}));
    // Both files are copied here, the album's cover and the artist's picture, because the album
    // itself was committed. The next test shows the other case.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from MetaData where preview = 1")), QStringLiteral("2"));
    EXPECT_EQ(TMerge::CopyAlbumToPreview(album), 0) << "nothing committed is left";
    // The second call must not retire the preview row it finds; otherwise there would be a third
    // row, and the rollback would have two states to choose from.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("2"));

    m->RollbackPreview();
    EXPECT_EQ(Column(QStringLiteral("select preview, deleted from album")), QStringList{"0|0"});
    EXPECT_EQ(Column(QStringLiteral("select preview, deleted from title")), QStringList{"0|0"});
}

TEST_F(RenameTest, PreviewAlbumCopiesOnlyItsTitlesAndAlbumFiles)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    // Commits the titles alone, unlike CommitAll, so the album and its artist are still preview
    // rows when the copy starts.
    GlobalConnection->Execute(QStringLiteral("update title set preview = 0, filename = sourcefilename"));
    const int album = Id(QStringLiteral("select albumid from album"));
    const int artist = Id(QStringLiteral("select artistid from artist"));
    GlobalConnection->Execute(QStringLiteral("insert into MetaData (DataID, DataType, ArtistID, AlbumID, filename, preview, deleted) "
                                             "values (1, 2, null, %1, '/x/cover.jpg', 0, 0), (2, 1, %2, null, '/x/artist.jpg', 0, 0)")
                                  .arg(album).arg(artist));
    EXPECT_EQ(TMerge::CopyAlbumToPreview(album), 1);
    // The cover of the album becomes a preview, but the artist's picture keeps its committed row,
    // since the album needed no copy of its own.
    EXPECT_EQ(Column(QStringLiteral("select DataID, preview from MetaData where deleted = 0 order by DataID")), (QStringList{"1|1", "2|0"}));
}

TEST_F(RenameTest, MarkMetadataSkipsCompanionFilesUnlessForcedAndMusicBrainzIds)
{
    // Row 1 is a companion file whose extension is in mixed case, row 2 a play list that already
    // has a source path, and row 3 a picture with nothing but its final path.
    GlobalConnection->Execute(QStringLiteral("insert into MetaData (DataID, DataType, filename, sourcefilename, isPlaylist, preview, deleted) values "
                                             "(1, 3, '/x/a.Scn', '', 0, 0, 0), (2, 3, '', '/x/b.m3u', 1, 0, 0), (3, 3, '/x/c.jpg', '', 0, 0, 0)"));
    m->MarkMetadataForCommit(-1, true, false, false);
    // Marking fills an empty sourcefilename from filename, as for c.jpg, and keeps one that is
    // set, as for b.m3u. The companion file is passed over until the next call forces it.
    EXPECT_EQ(Column(QStringLiteral("select DataID, preview, sourcefilename from MetaData where deleted = 0 order by DataID")),
              (QStringList{"1|0|", "2|1|/x/b.m3u", "3|1|/x/c.jpg"}));
    m->MarkMetadataForCommit(-1, true, true, false);
    EXPECT_EQ(Scalar(QStringLiteral("select preview from MetaData where DataID = 1 and deleted = 0")), QStringLiteral("1"));
    // The -1 above stands for all records, whereas an id that is not found is an error and raises
    // an exception.
    EXPECT_THROW(m->MarkMetadataForCommit(99, true, false, false), EMelomark);

    Import("Anna Berg", "Best Of", "Song", 1);
    const int album = Id(QStringLiteral("select albumid from album"));
    GlobalConnection->Execute(QStringLiteral("update artist set mbid = 'a-1', mbArtistName = 'Anna', ambiguous = 1"));
    // The ids go to two tables: the album gets its id, name and type, and the artist, whose id
    // matches the one given, loses its mark as ambiguous.
    EXPECT_EQ(m->setMBInfo(album, QStringLiteral("Anna"), QStringLiteral("Best"), "a-1", "b-1", QStringLiteral("Album")), album);
    EXPECT_EQ(Scalar(QStringLiteral("select mbid || '|' || mbAlbumName || '|' || mbtype from album")), QStringLiteral("b-1|Best|Album"));
    EXPECT_EQ(Scalar(QStringLiteral("select mbid || '|' || ambiguous from artist")), QStringLiteral("a-1|0"));
}

TEST_F(RenameTest, UndeleteTitleNeedsASoftDeletedTitle)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    const int id = Id(QStringLiteral("select trackid from title"));
    try {
        m->UndeleteTitle(id, true);
        // FAIL records the failure and returns from the test, so the handler below runs for an
        // exception of UndeleteTitle and nothing else.
        FAIL() << "no error";
    } catch (const EMelomark& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("track not found (0)"));
    }
    CommitAll();
    GlobalConnection->Execute(QStringLiteral("update title set deleted = 1"));
    // This works because the MP3 is still in the test's folder: the title is brought back by
    // importing its file, not by clearing the flag of the old row.
    m->UndeleteTitle(id, true);
    // The file comes back as a new import under its artist and album.
    EXPECT_EQ(Column(QStringLiteral("select TrackName, preview, albumid = (select albumid from title where trackid = %1) from title "
                                    "where deleted = 0").arg(id)),
              QStringList{"Song|1|1"});
}

} // namespace

namespace {

// A property edit follows the same rule as a rename: the first change of a committed title retires
// its row, and later changes go to the preview row that is then there.
TEST_F(RenameTest, TitlePropertiesOfACommittedTitleBecomeAPreview)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    // The change time is cleared so that the checks can tell a row whose time was set by the edit
    // from one that was left alone.
    GlobalConnection->Execute(QStringLiteral("update title set genre = 'Rock', changed = null"));
    const int id = Id(QStringLiteral("select trackid from title"));
    QVariant stored;
    m->SetTitleProperty(id, QStringLiteral("genre"), QStringLiteral("Rock"), stored);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("1")) << "same value, nothing written";
    // The value is trimmed before it is stored, and the last argument returns what was really
    // written. A caller that shows the value has to use this one and not its own input.
    m->SetTitleProperty(id, QStringLiteral("genre"), QStringLiteral("  Jazz "), stored);
    EXPECT_EQ(stored.toString(), QStringLiteral("Jazz"));
    // The edited row has a change time and the retired one still has none, so the time is set on
    // the preview and the committed state stays exact.
    EXPECT_EQ(Column(QStringLiteral("select genre, preview, deleted, resolved, changed is not null, sourcefilename = filename from title "
                                    "order by deleted")),
              (QStringList{"Jazz|1|0|0|1|1", "Rock|0|1|1|0|1"}));
    // Preview rows are edited in place; a given change time stays.
    m->SetTitleProperties(id, {QStringLiteral("Composer"), QStringLiteral("changed")}, {QStringLiteral(" Bach "), QStringLiteral("12")}, -1, false);
    EXPECT_EQ(Column(QStringLiteral("select Composer, changed from title where deleted = 0")), QStringList{"Bach|12"});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("2"));
    // A column that does not exist must end in an exception; its type is left open here.
    EXPECT_ANY_THROW(m->SetTitleProperty(id, QStringLiteral("no_such_column"), 1, stored));

    m->RollbackPreview();
    EXPECT_EQ(Column(QStringLiteral("select genre, preview, deleted from title")), QStringList{"Rock|0|0"});
}

TEST_F(RenameTest, CopyTitleToPreviewAndSecondaryRowLookups)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    const int id = Id(QStringLiteral("select trackid from title"));
    // The second call finds the title in preview and does nothing, so there are two rows
    // afterwards and not three.
    TMerge::CopyTitleToPreview(id);
    TMerge::CopyTitleToPreview(id);
    EXPECT_EQ(Column(QStringLiteral("select preview, deleted from title order by deleted")), (QStringList{"1|0", "0|1"}));

    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, AlbumName, AlbumNameCI, folderid, main, preview, deleted) "
                                             "values (50, 'O''Brien', 'O''BRIEN', 4, 0, 1, 0)"));
    // The text is compared with the upper-cased column, so the caller has to pass it in upper
    // case. The folder counts as well: the same name is found in folder 4 but not in folder 5.
    EXPECT_TRUE(TMerge::HasSecondaryRow(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), QStringLiteral("O'BRIEN"), 4, QString()));
    EXPECT_FALSE(TMerge::HasSecondaryRow(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), QStringLiteral("O'BRIEN"), 5, QString()));
    // A table name cannot be bound as a value and becomes part of the statement, so anything but
    // an acceptable name is refused with an exception.
    EXPECT_THROW(TMerge::HasSecondaryRow(QStringLiteral("Album; drop table title"), QStringLiteral("x"), QStringLiteral("y"), -1, QString()),
                 EMelomark);
    EXPECT_TRUE(TMerge::StartsWithDiscIDToken(QStringLiteral("Disc 2")));
    // The token has to be a word of its own: "Disc 2" counts, but a longer word that merely begins
    // with "Disc" does not.
    EXPECT_FALSE(TMerge::StartsWithDiscIDToken(QStringLiteral("Discotheque")));
    m->SetCommitTargetFolder(QStringLiteral("/music"));
    // The setter adds the closing slash that paths are built on; code that assigns the field
    // directly has to see to that itself.
    EXPECT_EQ(m->CommitTargetFolder, QStringLiteral("/music/"));
}

// Here the row is addressed by its row_id and not by the trackid, because the edit keeps the row
// and puts the committed state into a new copy. The same row_id therefore stays valid through all
// three rounds.
TEST_F(RenameTest, PreviewOfTitleCopiesTheRowInSqlAndBindsItsValues)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    const QString everyColumn = QStringLiteral(
        "select trackid, artistid, albumid, TrackName, TrackNameCI, tracknumber, duration, filename, sourcefilename, filesize, "
        "bitrate, genre, md5sum, imported, changed from title");
    const QStringList before = Column(everyColumn);
    ASSERT_EQ(before.size(), 1);
    const qint64 rowId = Scalar(QStringLiteral("select row_id from title")).toLongLong();
    const QString file = Scalar(QStringLiteral("select filename from title"));
    // Texts that would change a statement whose values were formatted into it.
    const QStringList values = {QStringLiteral("O'Brien %1 ?"), QStringLiteral("x'); delete from title; --"),
                                QStringLiteral("%2 \\ \"q\"")};
    for (const QString& value : values) {
        // The genre gets the text twice, so a mix-up between the two columns or their values would
        // show at once.
        SetTitleColumnsInPreview(rowId, {QStringLiteral("trackname"), QStringLiteral("genre")}, {value, value + value});
        EXPECT_EQ(Scalar(QStringLiteral("select TrackName from title where row_id = %1").arg(rowId)), value);
        EXPECT_EQ(Scalar(QStringLiteral("select genre from title where row_id = %1").arg(rowId)), value + value);
    }
    // Once retired: the copy holds the committed row as it was, the row
    // itself is the preview with its file as the source.
    EXPECT_EQ(Column(QStringLiteral("select preview, deleted from title order by deleted")), (QStringList{"1|0", "0|1"}));
    EXPECT_EQ(Scalar(QStringLiteral("select resolved from title where deleted = 1")), QStringLiteral("1"));
    // All fifteen listed columns of the retired copy equal those read before the first edit,
    // although the row was edited three times: later edits must not refresh the copy.
    EXPECT_EQ(Column(everyColumn + QStringLiteral(" where deleted = 1")), before);
    EXPECT_EQ(Scalar(QStringLiteral("select sourcefilename from title where row_id = %1").arg(rowId)), file);
    // Column names go into the statement as text, so a name that holds more than a plain column is
    // refused.
    EXPECT_THROW(SetTitleColumnsInPreview(rowId, {QStringLiteral("genre = 1, trackname")}, {QStringLiteral("x")}), EMelomark);

    // A value bound through the connection reaches the row as it is.
    ExecuteBound(QStringLiteral("update title set comment = ? where row_id = ?"), {values.at(0), rowId});
    EXPECT_EQ(Scalar(QStringLiteral("select comment from title where row_id = %1").arg(rowId)), values.at(0));
    m->RollbackPreview();
    EXPECT_EQ(Column(everyColumn), before);
}

} // namespace

namespace {

// The title is "renamed" to the name it already has. Even then, secondary rows with the same
// upper-cased name are cleared from its album.
TEST_F(RenameTest, RenameTitleRemovesCollidingSecondaryRowsOfItsAlbumOnly)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    const int id = Id(QStringLiteral("select trackid from title"));
    const int album = Id(QStringLiteral("select albumid from title"));
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, albumid, TrackName, TrackNameCI, main, preview, deleted) values "
                                             "(%1, %2, 'song', 'SONG', 0, 1, 0), (%1, %3, 'Song', 'SONG', 0, 1, 0)")
                                  .arg(id).arg(album).arg(album + 1));
    EXPECT_EQ(m->RenameTitle(id, 1, QStringLiteral("Song"), -1, -1, QString(), QString(), -1), id);
    // The "song" row of the title's own album is gone, while the "Song" row of album + 1 is kept,
    // since names collide only within one album.
    EXPECT_EQ(Column(QStringLiteral("select albumid, main from title order by main")),
              (QStringList{QStringLiteral("%1|0").arg(album + 1), QStringLiteral("%1|1").arg(album)}));
}

// Moving an album keeps its id and name and changes its folder. Its titles follow as preview rows
// that still point at the same album.
TEST_F(RenameTest, AlbumMovesToAnotherFolderWithItsTitles)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    Import("Anna Berg", "Best Of", "Tune", 2);
    CommitAll();
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, deleted, preview) values (30, 0, 'Jazz', 0, 0)"));
    const int album = Id(QStringLiteral("select albumid from album"));
    const int artist = Id(QStringLiteral("select artistid from artist"));
    m->ReassignArtistOrAlbum(artist, album, 1, 30);
    EXPECT_EQ(m->ResultAlbumID, album);
    // This is the one current row; a move leaves no secondary row behind as a rename does, because
    // the name is still the same.
    EXPECT_EQ(Column(QStringLiteral("select folderid, main, preview from album where deleted = 0")), QStringList{"30|1|1"});
    EXPECT_EQ(Column(QStringLiteral("select TrackName, albumid, preview from title where main = 1 and deleted = 0 order by TrackName")),
              (QStringList{QStringLiteral("Song|%1|1").arg(album), QStringLiteral("Tune|%1|1").arg(album)}));
    EXPECT_EQ(Scalar(QStringLiteral("select trackcount from album where deleted = 0")), QStringLiteral("2"));

    m->RollbackPreview();
    EXPECT_EQ(Column(QStringLiteral("select folderid, preview from album")), QStringList{"1|0"});
    // Two titles and two rows: the retired rows are current again and the preview copies are gone.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("2"));
}

TEST_F(RenameTest, ArtistTitlesOnACompilationFollowTheMerge)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    Import("Bert Cole", "Live", "Tune", 1);
    CommitAll();
    const int anna = Id(QStringLiteral("select artistid from artist where ArtistName = 'Anna Berg'"));
    const int bert = Id(QStringLiteral("select artistid from artist where ArtistName = 'Bert Cole'"));
    const int album = Id(QStringLiteral("select albumid from album where AlbumName = 'Best Of'"));
    // Turns the album into a compilation, which belongs to no single artist and has -1 as its
    // artistid.
    GlobalConnection->Execute(QStringLiteral("update album set sampler = 1, artistid = -1 where albumid = %1").arg(album));
    m->ReassignArtist(anna, bert, -1, -1);
    // "Song" changes its artist but stays in the compilation, since that album was not the old
    // artist's and so does not move with the merge.
    EXPECT_EQ(Column(QStringLiteral("select TrackName, artistid, albumid from title where main = 1 and deleted = 0 order by TrackName")),
              (QStringList{QStringLiteral("Song|%1|%2").arg(bert).arg(album), QStringLiteral("Tune|%1|%2").arg(bert)
                                                                                    .arg(Id(QStringLiteral("select albumid from album where AlbumName = 'Live'")))}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from artist where artistid = %1 and deleted = 0").arg(anna)), QStringLiteral("0"));
}

} // namespace

namespace {

TEST_F(RenameTest, AlbumFilesMoveToTheTargetUnlessItHasTheSameContent)
{
    // Row 1 and the target's row 3 have the same checksum "m1", while row 2 has content that the
    // target lacks.
    GlobalConnection->Execute(QStringLiteral(
        "insert into MetaData (DataID, DataType, AlbumID, filename, sourcefilename, md5sum, preview, deleted) values "
        "(1, 2, 7, '/a/cover.jpg', '', 'm1', 0, 0), (2, 2, 7, '', '/a/back.jpg', 'm2', 1, 0), (3, 2, 8, '/b/front.jpg', '', 'm1', 0, 0)"));
    TMerge::ChangeAlbumMetaData(7, 8);
    // The cover stays with album 7 as deleted, because album 8 has the same picture already. The
    // back cover is a preview row and changes its album in place.
    EXPECT_EQ(Column(QStringLiteral("select DataID, AlbumID, preview, deleted, filename, sourcefilename from MetaData order by DataID, deleted")),
              (QStringList{"1|7|0|1|/a/cover.jpg|", "2|8|1|0||/a/back.jpg", "3|8|0|0|/b/front.jpg|"}));
}

} // namespace

namespace {

TEST_F(RenameTest, SideFilesAreRegisteredOncePerContent)
{
    // The file is closed when f goes out of scope at the end of the lambda, so the bytes are on
    // disk before the engine reads them. The path is copied out before that.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir + QLatin1Char('/') + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString a = write(QStringLiteral("cover.jpg"), "picture bytes");
    const QString b = write(QStringLiteral("100%_O'Brien.jpg"), "picture bytes");
    const QString list = write(QStringLiteral("best.m3u"), "#EXTM3U\n");
    // The result is the new DataID, or -1 when no new entry was needed.
    const int first = m->AppendPlaylistToMetadata(2, QVariant(), 7, a, true, false, false, false);
    EXPECT_GT(first, 0);
    EXPECT_EQ(m->AppendPlaylistToMetadata(2, QVariant(), 7, a, true, false, false, false), -1) << "same file again";
    EXPECT_EQ(m->AppendPlaylistToMetadata(2, QVariant(), 7, b, true, false, false, false), -1) << "same content elsewhere";
    // The second path is still recorded: it shares the DataID of the first but is deleted and has
    // main = 0, so the content has one current entry.
    EXPECT_EQ(Column(QStringLiteral("select DataID, sourcefilename, deleted, preview, main from MetaData order by deleted")),
              (QStringList{QStringLiteral("%1|%2|0|1|1").arg(first).arg(a), QStringLiteral("%1|%2|1|1|0").arg(first).arg(b)}));
    const int pl = m->AppendPlaylistToMetadata(3, QVariant(), QVariant(), list, true, false, false, false);
    EXPECT_GT(pl, first);
    // A play list is marked as such and gets no checksum, so it cannot be recognised again by its
    // content.
    EXPECT_EQ(Scalar(QStringLiteral("select isPlaylist || '|' || ifnull(md5sum, '') from MetaData where DataID = %1").arg(pl)), QStringLiteral("1|"));
    // A play list is found wherever it is registered; it takes the album given.
    EXPECT_EQ(m->AppendPlaylistToMetadata(2, QVariant(), 9, list, true, false, false, false), -1);
    // The call passed another type than at the registration and was still matched by its file. The
    // existing entry then took over album 9.
    EXPECT_EQ(Scalar(QStringLiteral("select AlbumID from MetaData where DataID = %1").arg(pl)), QStringLiteral("9"));
}

} // namespace

namespace {

// The text before the separator becomes the title's artist and the text after it an additional
// artist. The title keeps its id and gets a preview row.
TEST_F(RenameTest, SplitArtistAtSeparatorMakesTheRestAnAdditionalArtist)
{
    Import("Anna Berg with Bert Cole", "Best Of", "Song", 1);
    CommitAll();
    const int combined = Id(QStringLiteral("select artistid from title"));
    const int id = Id(QStringLiteral("select trackid from title"));
    // The separator is passed twice, once in upper case for the search and once as it is written
    // in the name.
    m->SplitArtistAtSeparator(combined, QStringLiteral("Anna Berg with Bert Cole"), QStringLiteral(" WITH "), QStringLiteral(" with "), QString());
    const int anna = Id(QStringLiteral("select artistid from artist where ArtistName = 'Anna Berg' and deleted = 0"));
    const int bert = Id(QStringLiteral("select artistid from artist where ArtistName = 'Bert Cole' and deleted = 0"));
    ASSERT_GT(anna, 0);
    ASSERT_GT(bert, 0);
    EXPECT_EQ(Column(QStringLiteral("select trackid, artistid, preview from title where main = 1 and deleted = 0")),
              QStringList{QStringLiteral("%1|%2|1").arg(id).arg(anna)});
    // The separator is stored with the additional artist as " with": the leading space stays and
    // the closing one is cut off.
    EXPECT_EQ(Column(QStringLiteral("select ArtistID, Attrib from moreartists where deleted = 0 and TrackID = %1").arg(id)),
              QStringList{QStringLiteral("%1| with").arg(bert)});
    // The album is found again under the first artist, so the split takes it along and does not
    // leave it with the combined name.
    EXPECT_EQ(Scalar(QStringLiteral("select a.AlbumName from album a, title t where t.main = 1 and t.deleted = 0 and a.albumid = t.albumid "
                                    "and a.main = 1 and a.deleted = 0 and a.artistid = %1").arg(anna)),
              QStringLiteral("Best Of"));
}

// The separator is found in the artist text itself: "ß" upper-cases to "SS",
// so a position found in an upper-cased copy cut the names one letter late.
TEST_F(RenameTest, SplitArtistAtSeparatorAfterLettersThatGrowInUpperCase)
{
    Import("Die Straßenmusikanten with Bert Cole", "Best Of", "Song", 1);
    CommitAll();
    const int combined = Id(QStringLiteral("select artistid from title"));
    // The separator starts at index 21 of the text but at 22 of an upper-cased copy, where "ß"
    // takes two letters. With 22 the first name would end in a space and the second would lack its
    // "B".
    m->SplitArtistAtSeparator(combined, QStringLiteral("Die Straßenmusikanten with Bert Cole"), QStringLiteral(" WITH "),
                              QStringLiteral(" with "), QString());
    EXPECT_GT(Id(QStringLiteral("select artistid from artist where ArtistName = 'Die Straßenmusikanten' and deleted = 0")), 0);
    EXPECT_GT(Id(QStringLiteral("select artistid from artist where ArtistName = 'Bert Cole' and deleted = 0")), 0);
}

} // namespace

namespace {

TEST_F(RenameTest, ReassignMoreArtistsGivesTheTitleAPreviewCopy)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    const int id = Id(QStringLiteral("select trackid from title"));
    // One committed row for the imported title and one preview row for track 99, which has no
    // title. Both must be handled without an error.
    GlobalConnection->Execute(QStringLiteral("insert into moreartists (TrackID, ArtistID, SortID, Attrib, preview, deleted) values "
                                             "(%1, 11, 1, ' feat.', 0, 0), (99, 11, 1, '', 1, 0)").arg(id));
    m->ReassignMoreArtists(11, 12);
    // The committed row is retired and gets a preview copy with the new artist; the preview row is
    // changed in place. The joining text " feat." goes along unchanged.
    EXPECT_EQ(Column(QStringLiteral("select TrackID, ArtistID, Attrib, preview, deleted from moreartists order by TrackID, deleted")),
              (QStringList{QStringLiteral("%1|12| feat.|1|0").arg(id), QStringLiteral("%1|11| feat.|0|1").arg(id), "99|12||1|0"}));
    // The title's own values did not change, yet it gets a preview row, so that the new additional
    // artist is part of a pending edit of that title.
    EXPECT_EQ(Column(QStringLiteral("select preview, deleted from title order by deleted")), (QStringList{"1|0", "0|1"}));
    EXPECT_EQ(Scalar(QStringLiteral("select resolved from title where deleted = 1")), QStringLiteral("1"));
}

// Texts of the user and of files reach the statements as values: a "%"
// sequence or a quote in them is stored as it stands.
TEST_F(RenameTest, AlbumArtistTextsAreStoredExactlyAsGiven)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    const int album = Id(QStringLiteral("select albumid from album"));
    // A "%1" or "%2" would be replaced if the text went through QString::arg, and the quote would
    // end a text literal in SQL. Each text has to come back unchanged.
    for (const char* text : {"100%2 Pure", "Best %1 Ever", "50% off", "'; drop table album; --"}) {
        TMerge::UpdateAlbumArtist(album, QString::fromUtf8(text));
        EXPECT_EQ(Scalar(QStringLiteral("select albumartist from album where albumid = %1 and main = 1 and deleted = 0").arg(album)),
                  QString::fromUtf8(text));
    }
    // Four edits leave two rows: the first retires the committed state, and the other three change
    // the preview row.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where albumid = %1").arg(album)), QStringLiteral("2"))
        << "the committed row and its preview copy";
}

TEST_F(RenameTest, ARenameKeepsTheTitlesTextValuesExactly)
{
    Import("Anna Berg", "Best Of", "Song", 1);
    CommitAll();
    // Holds both place markers and a quote. The rename copies the whole row, so this value passes
    // through the engine although the caller does not mention it.
    const QString puid = QStringLiteral("p%2 '%1");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("update title set puid = ?, puidstate = 2, iTunesID = ?");
    q->Params = {puid, QStringLiteral("it%1s")};
    q->ExecSQL();
    const int id = Id(QStringLiteral("select trackid from title"));
    EXPECT_EQ(m->RenameTitle(id, 1, QStringLiteral("Other Song"), -1, -1, QString(), QString(), -1), id);
    EXPECT_EQ(Column(QStringLiteral("select TrackName, puid, puidstate from title where deleted = 0")),
              QStringList{QStringLiteral("Other Song|p%2 '%1|2")});
}

} // namespace
