// Finding and creating library rows by name, id allocation, the list builders
// and the single-row queries.
#include "DbTestUtil.h"

#include "common/TestEnv.h"
#include "database/DatabaseFile.h"
#include "database/LibraryLists.h"
#include "database/MergeServices.h"
#include "database/NameForms.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "core/WideStringHashMap.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <mutex>
#include <thread>

using namespace dbtest;

namespace {

// Each test gets its own connection and starts at similarity factor 1.0, where a misspelt name is
// a miss. The factor is shared state outside the fixture, so SetUp sets it again in case an
// earlier test lowered it. Tests that need fuzzy matching lower it themselves, usually after
// creating rows whose names must stay apart.
struct Lookup : ::testing::Test {
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without a connection.
        ASSERT_TRUE(OpenConnection());
        SetActiveSimilarityFactor(1.0);
    }
    // The merge services are shared by the whole process. Clearing them stops a recorder installed
    // by one test from receiving the renames of the next.
    void TearDown() override { SetMergeServices(nullptr); }

    // Runs LocateByName without an extra condition, choosing the name and id columns from the
    // table name. A table other than artist or album gets the title columns. The return value
    // tells exact, similar and missing apart, which the GetArtistID family hides behind a plain
    // id.
    static int Locate(const QString& table, const QString& name, int keyMode = 1, int* id = nullptr)
    {
        const QString t = table.toLower();
        const QString ci = t == QLatin1String("artist") ? QStringLiteral("ArtistNameCI")
                                                        : (t == QLatin1String("album") ? QStringLiteral("AlbumNameCI") : QStringLiteral("TrackNameCI"));
        // The key column differs from the CI column just in its ending: "ArtistNameCI" becomes
        // "ArtistNameKey".
        const QString key = QString(ci).replace(QLatin1String("CI"), QLatin1String("Key"));
        const QString idCol = t == QLatin1String("artist") ? QStringLiteral("ArtistID")
                                                           : (t == QLatin1String("album") ? QStringLiteral("AlbumID") : QStringLiteral("TrackID"));
        auto q = CreateQuery(TQueryMode::ReadOnly);
        const int r = LocateByName(table, name, *q, ci, key, keyMode, QString());
        // After a hit the query stands on the matching row and the id is read from there. After a
        // miss there is no row to read, so the id becomes -1.
        if (id)
            *id = r == LocateNotFound ? -1 : q->FieldByName(idCol)->AsInteger();
        return r;
    }
};

// Stands in for the real merge code and turns each request into one line of text, so a test can
// compare the requests and their order with a string list. Nothing is renamed in the database, so
// rows keep the names the lookup code gave them.
struct RecordingMerge : IMergeServices {
    QStringList calls;
    void RenameArtist(int artistId, int target, bool clear, const QString& name) override
    {
        // The flag is formatted as a number, so true reads "1": artist 1 with target -1 gives
        // "artist 1 -1 1 Night Owls".
        calls << QStringLiteral("artist %1 %2 %3 %4").arg(artistId).arg(target).arg(clear).arg(name);
    }
    void RenameAlbum(int artistId, int albumId, bool, bool, bool clear, bool compilation, const QString& name, int folder) override
    {
        // The two unnamed flags are left out of the text, so a comparison cannot notice a change
        // in them.
        calls << QStringLiteral("album %1 %2 %3 %4 %5 %6").arg(artistId).arg(albumId).arg(clear).arg(compilation).arg(name).arg(folder);
    }
    void CopyAlbumToPreview(int albumId) override { calls << QStringLiteral("copy %1").arg(albumId); }
};

} // namespace

TEST_F(Lookup, CreatedRowsAreFoundAgainWithAllNameForms)
{
    // The blanks around the name are dropped before storing, which the exact "Night Owls" in the
    // column check below relies on.
    const int artist = GetArtistID(QStringLiteral("  Night Owls "), 1, true, false);
    const int album = GetAlbumID(QStringLiteral("Moonlight"), artist, 1, QStringLiteral("Night Owls"), 1, false, true, true, 0, -3);
    const int title = GetTitleID(QStringLiteral("Hoot"), artist, album, 1, true);
    EXPECT_GT(artist, 0);
    // The create flag is off, so a positive id can come only from the stored row, here through a
    // spelling that differs in case.
    EXPECT_EQ(GetArtistID(QStringLiteral("NIGHT OWLS"), 1, false, false), artist);
    EXPECT_EQ(GetAlbumID(QStringLiteral("moonlight"), artist, 1, QString(), 1, false, false, false, 0, 0), album);
    EXPECT_EQ(GetTitleID(QStringLiteral("hoot"), artist, album, 1, false), title);
    // Asking again with the create flag on must return the existing title. The count of 1 on the
    // next line shows that no second row was written.
    EXPECT_EQ(GetTitleID(QStringLiteral("Hoot"), artist, album, 1, true), title);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("1"));
    // In SQL, joining text with a NULL gives NULL, so this one string also proves that every
    // listed column was filled. The two key values are computed by the same functions the library
    // uses, so the test does not depend on their format.
    EXPECT_EQ(Column(QStringLiteral("select ArtistName||'|'||ArtistNameCI||'|'||ArtistNameKey||'|'||ArtistNameKeyEx||'|'||main||'|'||preview||'|'||deleted from artist")),
              QStringList{QStringLiteral("Night Owls|NIGHT OWLS|%1|%2|1|1|0")
                              .arg(GetNameKey(QStringLiteral("Night Owls"), 1), GetNameKeyList(QStringLiteral("Night Owls"), 1))});
    // Disc number 0 and disc count -3 are stored as 1 and 1; the count-title flag counts one title.
    EXPECT_EQ(Scalar(QStringLiteral("select AlbumNameCI||'|'||discnumber||'|'||disccount||'|'||trackcount||'|'||albumartist||'|'||sampler from album")),
              QStringLiteral("MOONLIGHT|1|1|1|Night Owls|0"));
    EXPECT_EQ(Scalar(QStringLiteral("select TrackName||'|'||TrackNameCI||'|'||main||'|'||preview from title")), QStringLiteral("Hoot|HOOT|1|1"));
    EXPECT_EQ(GetTrackIDByName(QStringLiteral("HOOT"), artist, 1), title);
    // The artist id belongs to the search: the same title under a neighbouring id gives -1.
    EXPECT_EQ(GetTrackIDByName(QStringLiteral("Hoot"), artist + 1, 1), -1);
}

// One transposed pair of letters is tried against several factors. The score of 89 lies between
// the thresholds for 0.4 and 0.5, so a small shift in the scoring or in the thresholds shows up
// here.
TEST_F(Lookup, SimilarityFactorDecidesBetweenExactAndFuzzyLookups)
{
    const int id = GetArtistID(QStringLiteral("Night Owls"), 1, true, false);
    EXPECT_EQ(Locate(QStringLiteral("Artist"), QStringLiteral("night owls")), LocateExact);
    // The factor is still 1.0 from SetUp, so the misspelling is not even considered as a similar
    // name.
    EXPECT_EQ(Locate(QStringLiteral("Artist"), QStringLiteral("Nigth Owls")), LocateNotFound);
    // Similarity 89 against the thresholds 79 (factor 0), 87 (0.4), 90 (0.5).
    for (double factor : {0.0, 0.4}) {
        SetActiveSimilarityFactor(factor);
        int found = -1;
        EXPECT_EQ(Locate(QStringLiteral("Artist"), QStringLiteral("Nigth Owls"), 1, &found), LocateSimilar) << factor;
        EXPECT_EQ(found, id);
        // A difference in case alone is reported as exact even while fuzzy matching is on, so
        // callers do not treat it as a new variant.
        EXPECT_EQ(Locate(QStringLiteral("Artist"), QStringLiteral("NIGHT OWLS"), 1, &found), LocateExact) << factor;
    }
    SetActiveSimilarityFactor(0.5);
    EXPECT_EQ(Locate(QStringLiteral("Artist"), QStringLiteral("Nigth Owls")), LocateNotFound);
    // Just below 1.0 the answer is the same miss as at 1.0, so there is no jump at the upper end
    // of the range.
    SetActiveSimilarityFactor(0.99);
    EXPECT_EQ(Locate(QStringLiteral("Artist"), QStringLiteral("Nigth Owls")), LocateNotFound);
}

TEST_F(Lookup, NumberingPenaltyKeepsNumberedAlbumsApartButNotArtists)
{
    // Factor 0 has the lowest threshold, so a miss for the album cannot be blamed on a strict
    // setting.
    SetActiveSimilarityFactor(0);
    const int artist = GetArtistID(QStringLiteral("Symphony No. 5"), 1, true, false);
    GetAlbumID(QStringLiteral("Symphony No. 5"), artist, -1, QString(), 1, false, true, false, 1, 1);
    // The same pair of names, differing in 5 against 6, is a miss in the album table and similar
    // in the artist table. The table name passed to the lookup therefore changes the scoring.
    EXPECT_EQ(Locate(QStringLiteral("Album"), QStringLiteral("Symphony No. 6")), LocateNotFound);
    EXPECT_EQ(Locate(QStringLiteral("Artist"), QStringLiteral("Symphony No. 6")), LocateSimilar);
}

TEST_F(Lookup, EqualScoresKeepTheFirstCandidate)
{
    SetActiveSimilarityFactor(0);
    const int first = GetArtistID(QStringLiteral("Night Ovls"), 1, true, false);
    // Exact matching is needed while the second artist is created. With factor 0 it could be taken
    // for the first one and would then share its id.
    SetActiveSimilarityFactor(1);
    const int second = GetArtistID(QStringLiteral("Nigth Owls"), 1, true, false);
    ASSERT_NE(first, second);
    // The precondition of the test: both stored names score the same against the searched name, so
    // order alone decides. Should the scoring change, the test stops here instead of giving a
    // misleading result.
    ASSERT_EQ(GetNameSimilarity(QStringLiteral("Night Ovls"), QStringLiteral("Night Owls")),
              GetNameSimilarity(QStringLiteral("Nigth Owls"), QStringLiteral("Night Owls")));
    SetActiveSimilarityFactor(0);
    int found = -1;
    EXPECT_EQ(Locate(QStringLiteral("Artist"), QStringLiteral("Night Owls"), 1, &found), LocateSimilar);
    // A later candidate must score higher, not just equally, to replace the one already found.
    EXPECT_EQ(found, first);
}

// Candidates are judged by their names first: a miss among numbered siblings
// leaves the query open on the table, empty and ready for the new row; a hit
// reads the whole row as before.
TEST_F(Lookup, MissAmongCandidatesLeavesAnEmptyEditableQuery)
{
    SetActiveSimilarityFactor(0);
    const int artist = GetArtistID(QStringLiteral("Velvet Harbour"), 1, true, false);
    const int album = GetAlbumID(QStringLiteral("Songs"), artist, 1, QString(), 1, false, true, false, 1, 1);
    for (const char* t : {"Song 01 of 001", "Song 02 of 001", "Song 03 of 001"})
        GetTitleID(QString::fromLatin1(t), artist, album, 1, true);
    // The text is appended to the search condition, hence the leading "and". Its two placeholders
    // are filled from params in the same order, artist first and album second. In SQLite the plus
    // sign keeps artistid from being looked up through an index without changing which rows match.
    const QString cond = QStringLiteral(" and (+artistid = ? and AlbumID = ?) ");
    const QVariantList params{artist, album};

    // Editable mode is needed because the new row is appended through this same query after the
    // miss.
    auto q = CreateQuery(TQueryMode::Editable);
    // "Song 04" differs from its siblings in one digit, and at factor 0 it must still be a miss.
    // Otherwise numbered tracks would collapse into one title.
    EXPECT_EQ(LocateByName(QStringLiteral("title"), QStringLiteral("Song 04 of 001"), *q, QStringLiteral("TrackNameCI"),
                           QStringLiteral("TrackNameKey"), 1, cond, params),
              LocateNotFound);
    EXPECT_TRUE(q->Active());
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->EditTable().toLower(), QStringLiteral("title"));
    // The fields are set between Append and Post, and Post writes the row. The lookup hands out no
    // id, so the caller fetches one from the track counter itself.
    q->Append();
    q->FieldByName(QStringLiteral("TrackName"))->SetAsString(QStringLiteral("Appended"));
    q->FieldByName(QStringLiteral("trackid"))->SetAsInteger(GetNewTrackID());
    q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
    q->Post();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where TrackName = 'Appended'")), QStringLiteral("1"));

    auto hit = CreateQuery(TQueryMode::Editable);
    EXPECT_EQ(LocateByName(QStringLiteral("title"), QStringLiteral("song 02 of 001"), *hit, QStringLiteral("TrackNameCI"),
                           QStringLiteral("TrackNameKey"), 1, cond, params),
              LocateExact);
    // The search used a small "s", so the capital shows that the value comes from the stored row
    // and not from the argument.
    EXPECT_EQ(hit->FieldByName(QStringLiteral("TrackName"))->AsString(), QStringLiteral("Song 02 of 001"));
    // The album id takes no part in comparing names. Reading it proves that the query holds the
    // whole row after a hit.
    EXPECT_EQ(hit->FieldByName(QStringLiteral("albumid"))->AsInteger(), album);
    EXPECT_GE(hit->RecordCount(), 1);
    auto similar = CreateQuery(TQueryMode::ReadOnly);
    // The added "!" rules out an exact match while the numbers still agree with track 03, so that
    // sibling must win over 01 and 02.
    EXPECT_EQ(LocateByName(QStringLiteral("title"), QStringLiteral("Song 03 of 001!"), *similar, QStringLiteral("TrackNameCI"),
                           QStringLiteral("TrackNameKey"), 1, cond, params),
              LocateSimilar);
    EXPECT_EQ(similar->FieldByName(QStringLiteral("TrackName"))->AsString(), QStringLiteral("Song 03 of 001"));
}

TEST_F(Lookup, SimilarArtistGetsASecondaryRowAndIsRenamedOnlyTowardsNamesWithoutDigits)
{
    // The test keeps its own shared pointer so that it can read the recorded calls after handing
    // the object over.
    auto merge = std::make_shared<RecordingMerge>();
    SetMergeServices(merge);
    const int id = GetArtistID(QStringLiteral("01 Night Owls"), 1, true, false);
    SetActiveSimilarityFactor(0);
    // Without the create flag: the similar id, nothing written.
    EXPECT_EQ(GetArtistID(QStringLiteral("Night Owls"), 1, false, false), id);
    EXPECT_EQ(GetArtistID(QStringLiteral("Completely Different"), 1, false, false), -1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from artist")), QStringLiteral("1"));

    // With the create flag on, a similar name returns the existing id and also stores the new
    // spelling under that id, marked main = 0. The rename is requested through the merge services,
    // because the new name has no leading digits.
    EXPECT_EQ(GetArtistID(QStringLiteral("Night Owls"), 1, true, false), id);
    // The main row still reads "01 Night Owls" because the recorder merely notes the rename. With
    // real merge services this row could look different.
    EXPECT_EQ(Column(QStringLiteral("select ArtistName||'|'||main from artist order by row_id")),
              (QStringList{QStringLiteral("01 Night Owls|1"), QStringLiteral("Night Owls|0")}));
    EXPECT_EQ(merge->calls, QStringList{QStringLiteral("artist %1 -1 1 Night Owls").arg(id)});
    int found = -1;
    // The secondary row now makes the spelling an exact hit, so the next lookup no longer needs
    // the similarity search and still ends at the same id.
    EXPECT_EQ(Locate(QStringLiteral("Artist"), QStringLiteral("Night Owls"), 1, &found), LocateExact);
    EXPECT_EQ(found, id);

    // A new variant with leading digits never renames.
    merge->calls.clear();
    const int other = GetArtistID(QStringLiteral("Moon Rivers"), 1, true, false);
    // The variant again resolves to the existing id, but going from a clean name to a numbered one
    // would make it worse, so no rename is requested.
    EXPECT_EQ(GetArtistID(QStringLiteral("02 Moon Rivers"), 1, true, false), other);
    EXPECT_TRUE(merge->calls.isEmpty());
}

TEST_F(Lookup, AlbumsNeedAnArtistUnlessTheyAreCompilations)
{
    // Artist -1 without the compilation flag is refused, and the refusal comes before anything is
    // written, as the count on the next line shows.
    EXPECT_THROW(GetAlbumID(QStringLiteral("X"), -1, -1, QString(), 1, false, true, false, 1, 1), EMelomark);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album")), QStringLiteral("0"));
    // For a compilation the given artist is ignored and -1 is stored. That is why the next call,
    // with artist 99 instead of 7, finds the same album.
    const int a = GetAlbumID(QStringLiteral("Hits"), 7, 2, QString(), 1, true, true, false, 1, 1);
    EXPECT_EQ(GetAlbumID(QStringLiteral("Hits"), 99, 2, QString(), 1, true, false, false, 1, 1), a);
    EXPECT_EQ(Scalar(QStringLiteral("select artistid||'|'||sampler||'|'||folderid from album")), QStringLiteral("-1|1|2"));
    int folder = -1, album = -1;
    // Compilations are searched under artist -1, the value they are stored with. The folder and
    // album ids come back through the last two arguments.
    EXPECT_TRUE(FindAlbumByName(-1, QStringLiteral("HITS"), folder, album));
    EXPECT_EQ(album, a);
    EXPECT_EQ(folder, 2);
    // The marker 55 shows that a miss leaves the caller's album variable as it was, so the caller
    // must test the return value and not the id.
    folder = album = 55;
    EXPECT_FALSE(FindAlbumByName(7, QStringLiteral("Hits"), folder, album));
    EXPECT_EQ(album, 55);
}

TEST_F(Lookup, BadNamesAreCutTrimmedAndFoundAgain)
{
    // 304 characters in all, so the cut at 255 removes the ending and part of the run of letters.
    const QString longName = QString(300, QLatin1Char('a')) + QStringLiteral("tail");
    const int id = GetArtistID(longName, 1, true, false);
    EXPECT_EQ(Scalar(QStringLiteral("select length(ArtistName)||'|'||length(ArtistNameCI) from artist")), QStringLiteral("255|255"));
    // The searched name must be cut in the same way as the stored one. Otherwise each call with
    // this name would miss and create another artist.
    EXPECT_EQ(GetArtistID(longName, 1, true, false), id);
    EXPECT_EQ(GetArtistID(longName.left(255), 1, false, false), id);

    // A name of blanks and a null string end up as the same artist, so titles without an artist
    // name share one id.
    const int empty = GetArtistID(QStringLiteral("   "), 1, true, false);
    EXPECT_EQ(GetArtistID(QString(), 1, true, false), empty);

    // Case alone is the same artist; accents make another one.
    const int b = GetArtistID(QString::fromUtf8("Beyoncé"), 1, true, false);
    // The last letter also changes case here, so the folding has to work beyond plain ASCII
    // letters.
    EXPECT_EQ(GetArtistID(QString::fromUtf8("BEYONCÉ"), 1, true, false), b);
    EXPECT_NE(GetArtistID(QStringLiteral("Beyonce"), 1, true, false), b);
    // Quotes and LIKE characters are data, not SQL.
    const int q = GetArtistID(QStringLiteral("It's 100%_done'); drop table artist; --"), 1, true, false);
    EXPECT_EQ(GetArtistID(QStringLiteral("it's 100%_DONE'); drop table artist; --"), 1, false, false), q);
    SetActiveSimilarityFactor(0);
    // The same name is tried again with fuzzy matching on, so that this path also handles the
    // quotes and wildcards as text.
    EXPECT_EQ(GetArtistID(QStringLiteral("It's 100%_done'); drop table artist; --"), 1, false, false), q);
    // The five are the long name, the blank name, the two spellings with and without accent, and
    // the quoted one. The query also proves that the table still exists.
    EXPECT_EQ(Scalar(QStringLiteral("select count(distinct artistid) from artist")), QStringLiteral("5"));
}

TEST_F(Lookup, IdCountersStartAtTheMaximumOfTheOpenedLibrary)
{
    EXPECT_EQ(GetNewArtistID(), 1);
    EXPECT_EQ(GetNewArtistID(), 2);
    // These rows bypass the counters, which is how ids from an existing library look to a fresh
    // connection.
    GlobalConnection->Execute(QStringLiteral("insert into artist (artistid, ArtistName) values (40, 'x')"));
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, AlbumName) values (70, 'x')"));
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, TrackName) values (90, 'x')"));
    EXPECT_EQ(GetNewArtistID(), 3); // the counter keeps running while the connection stays
    // The inserts are committed before the connection is dropped, because the reopened library
    // must read them to find its maximum.
    GlobalConnection->CommitTrans();
    FreeGlobalConnection();
    ASSERT_TRUE(OpenConnection());
    // The highest stored id is 40, so the next is 41. The ids 1 to 3 handed out before left no
    // rows and have no effect.
    EXPECT_EQ(GetNewArtistID(), 41);
    EXPECT_EQ(GetNewAlbumID(), 71);
    EXPECT_EQ(GetNewTrackID(), 91);
    // A new library already has folders up to id 4, so the first free one is 5, while the other
    // tables start at 1.
    EXPECT_EQ(GetNewFolderID(), 5);
    // The caller must insert its row before asking again. Two calls in a row without an insert, as
    // here, give the same number.
    EXPECT_EQ(GetNewDataID(), 1);
    EXPECT_EQ(GetNewDataID(), 1); // no counter: max + 1 on every call
}

TEST_F(Lookup, IdAllocationIsSerialisedAcrossThreads)
{
    std::vector<int> ids;
    std::mutex m;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                // The id is taken outside the lock on purpose. The mutex guards just the vector,
                // so the threads really compete for the counter.
                const int id = GetNewTrackID();
                std::lock_guard<std::mutex> g(m);
                ids.push_back(id);
            }
        });
    // All threads must be finished before the vector is read, since the checks below take no lock.
    for (auto& t : threads)
        t.join();
    const QSet<int> unique(ids.begin(), ids.end());
    // Four threads take 200 ids each. 800 different values between 1 and 800 mean that no id was
    // given twice and none was skipped.
    EXPECT_EQ(unique.size(), 800);
    EXPECT_EQ(*std::min_element(ids.begin(), ids.end()), 1);
    EXPECT_EQ(*std::max_element(ids.begin(), ids.end()), 800);
}

TEST_F(Lookup, TopFoldersAndFolderSearch)
{
    // The last argument has to suit the folder found: with false the call for the compilations
    // folder throws, with true it returns folder 2.
    EXPECT_THROW(GetTopFolderID(QStringLiteral("compilations"), false, false, false), EMelomark);
    EXPECT_EQ(GetTopFolderID(QStringLiteral("Compilations"), false, false, true), 2);
    // Uneven sort orders are set up to show how a new top folder is placed. The highest is
    // 3002001, and the new folder gets 4000000, the next full million, not simply the maximum plus
    // one.
    GlobalConnection->Execute(QStringLiteral("update folders set sortorder = 3002001 where folderid = 4"));
    GlobalConnection->Execute(QStringLiteral("update folders set sortorder = 3001000 where folderid = 3"));
    // The leading blank is trimmed. The second argument ends up in includeartist, and parent 0
    // marks a top-level folder.
    const int jazz = GetTopFolderID(QStringLiteral(" Jazz_%"), true, false, false);
    EXPECT_EQ(jazz, 5);
    EXPECT_EQ(Scalar(QStringLiteral("select foldername||'|'||sortorder||'|'||parentfolderid||'|'||includeartist||'|'||samplerfolder from folders where folderid = 5")),
              QStringLiteral("Jazz_%|4000000|0|1|0"));
    // "_" and "%" are literal: another name is not taken for this folder.
    EXPECT_EQ(GetTopFolderID(QStringLiteral("JazzX%"), false, false, false), 6);
    // The second argument limits the search to one parent. -1 accepts any parent, 0 means the top
    // level, and 2 misses because this folder does not lie below folder 2.
    EXPECT_EQ(FindFolder(QStringLiteral("jazz_%"), -1), 5);
    EXPECT_EQ(FindFolder(QStringLiteral("Jazz_%"), 0), 5);
    EXPECT_EQ(FindFolder(QStringLiteral("Jazz_%"), 2), -1);
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername) values (9, 5, 'Ärzte')"));
    // The first letter is a capital in both spellings, so this checks that a name with an umlaut
    // is found at all, with just its plain letters differing in case.
    EXPECT_EQ(FindFolder(QString::fromUtf8("ÄRZTE"), 5), 9);
}

TEST_F(Lookup, AlbumOfTheSameNameInAFolder)
{
    const int artist = GetArtistID(QStringLiteral("A"), 1, true, false);
    const int a1 = GetAlbumID(QStringLiteral("Best Of (CD 1)"), artist, 1, QString(), 1, false, true, false, 1, 1);
    // The album itself counts as a match, so a folder holding just this one album returns its own
    // id.
    EXPECT_EQ(FindAlbumOfSameName(artist, a1, 1), a1);
    // Plain SQL is used because GetAlbumID would recognise this spelling as the existing album and
    // return its id instead of making a second one.
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI) values (50, %1, 1, 'Best of Disc1', 'BEST OF DISC1')").arg(artist));
    EXPECT_THROW(FindAlbumOfSameName(artist, a1, 1), EMelomark); // two albums collate equal
    // No match is an error just like an ambiguous one, so callers never receive -1 here.
    EXPECT_THROW(FindAlbumOfSameName(artist, a1, 2), EMelomark); // none in that folder
}

TEST_F(Lookup, FolderAndAlbumLists)
{
    TIdStringList all, both, none;
    FillFolderList(both, true, true);
    // In spite of its name this list is filled as well: two false flags give as many entries as
    // two true ones. Leaving out a folder takes the mix of false and true used below, which
    // returns three of the four.
    FillFolderList(none, false, false);
    EXPECT_EQ(both.Count(), 4);
    EXPECT_EQ(none.Items().size(), both.Items().size());
    FillFolderList(all, false, true);
    EXPECT_EQ(all.Count(), 3);

    const int rock = GetTopFolderID(QStringLiteral("Rock"), true, false, false);
    const int pop = GetTopFolderID(QStringLiteral("Pop"), true, false, false);
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, sortorder) values (12, %1, 'Sub', 1)").arg(rock));
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, sortorder) values (13, 12, 'SubSub', 1)"));
    // The list holds the folder and its direct child 12 but not the grandchild 13, so it does not
    // reach the whole subtree. The leading space and the brackets are part of the result.
    EXPECT_EQ(GetFolderIDList(rock), QStringLiteral(" (%1,12)").arg(rock));

    const int artist = GetArtistID(QStringLiteral("A"), 1, true, false);
    const int other = GetArtistID(QStringLiteral("B"), 1, true, false);
    GetAlbumID(QStringLiteral("Greatest Hits"), artist, rock, QString(), 1, false, true, false, 1, 1);
    GetAlbumID(QStringLiteral("Greatest Hits"), artist, pop, QString(), 1, false, true, false, 1, 1);
    GetAlbumID(QStringLiteral("Another"), artist, pop, QString(), 1, false, true, false, 1, 1);
    GetAlbumID(QStringLiteral("Another"), other, pop, QString(), 1, false, true, false, 1, 1);
    TIdStringList albums;
    // For one artist, albums that share a name get their folder appended to tell them apart.
    // "Another" stays plain, because its namesake belongs to a different artist.
    FillAlbumList(albums, artist, true, -1);
    QStringList texts;
    for (const auto& e : albums.Items())
        texts << e.Text;
    // Sorting before comparing makes the check independent of the order in which the list was
    // filled.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Another"), QString::fromUtf8("Greatest Hits × [Pop]"), QString::fromUtf8("Greatest Hits × [Rock]")}));
    FillAlbumList(albums, artist, false, -1);
    EXPECT_EQ(albums.Count(), 0); // all are previews
    // Without an artist the list holds names instead of single albums: four albums shrink to two
    // entries, and the folder suffix is gone.
    FillAlbumList(albums, -1, true, -1);
    ASSERT_EQ(albums.Count(), 2);
    EXPECT_EQ(albums.Text(0), QStringLiteral("Another"));
    // An entry that stands for several albums cannot carry one album id, so it has -1.
    EXPECT_EQ(albums.Id(0), -1);
    // In a new library Rock is 5 and Pop is 6, which gives "5,6". Pop holds two albums of this
    // artist and is still listed once.
    EXPECT_EQ(GetFolderIDsOfArtist(artist, false), QStringLiteral("%1,%2").arg(rock).arg(pop));
    // Each record is one quoted field with its inner quotes doubled. Cutting at commas, the first
    // five pieces form the record for Rock: "5,""Rock"",-1,0,0".
    EXPECT_EQ(GetFolderRecordsOfArtist(artist, false).section(QLatin1Char(','), 0, 4),
              QStringLiteral("\"%1,\"\"Rock\"\",-1,0,0\"").arg(rock));

    auto map = LoadTrackFileNameMap(1.0);
    EXPECT_EQ(map->Count(), 0);
    // The library has no titles yet, so the map is empty, but its table is still created with 100
    // slots instead of none.
    EXPECT_EQ(map->HashSize(), 100u);
}

TEST_F(Lookup, ArtistListIsNarrowedOnlyAboveAThousandArtists)
{
    // Replaces all artists with n generated ones, numbered from 1. Even numbers are named Zed and
    // odd ones Abe, so the size of each group follows from n. The old rows go first, so a second
    // call does not repeat ids.
    auto fill = [](int n) {
        GlobalConnection->Execute(QStringLiteral("delete from artist"));
        GlobalConnection->Execute(QStringLiteral("with recursive c(x) as (select 1 union all select x + 1 from c where x < %1) "
                                                 "insert into artist (artistid, ArtistName, ArtistNameCI) select x, "
                                                 "case when x % 2 = 0 then 'Zed ' || x else 'Abe ' || x end, '' from c").arg(n));
        // The rows were written with plain SQL, so the flag has to be brought up to date before
        // the list is filled.
        UpdateManyArtistsFlag();
    };
    TIdStringList l;
    fill(1000);
    // With exactly 1000 artists the initial "z" is ignored and everybody is listed, so the limit
    // itself still counts as few.
    FillArtistList(l, false, false, QStringLiteral("z"));
    EXPECT_EQ(l.Count(), 1000);
    fill(1001);
    FillArtistList(l, true, false, QStringLiteral("z"));
    // The numbers 1 to 1001 contain 500 even ones, and those are the artists starting with Z.
    EXPECT_EQ(l.Count(), 500);
    // The stored names read "Zed", so the capitals are produced while filling. This call also
    // differs from the first in its second argument.
    EXPECT_TRUE(l.Text(0).startsWith(QStringLiteral("ZED ")));
}

TEST_F(Lookup, TitlesByFileNameAndMD5)
{
    // Titles 1 and 2 share a file name, but this one is deleted and not main. It serves to show
    // which of several matches is preferred.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, albumid, filename, main, deleted, md5sum) values (1, 5, '/m/Song.mp3', 0, 1, 'AB12')"));
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, albumid, filename, main, deleted) values (2, 5, '/m/Song.mp3', 1, 0)"));
    // This title has its path in sourcefilename and no usable filename, so it is found just when
    // the search also looks there. The doubled quote is SQL for a single one.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, albumid, sourcefilename, filename, main, deleted) values (3, 6, '/m/O''Brien.flac', '', 1, 0)"));
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, folderid, main, deleted) values (5, 1, 1, 0)"));
    int n = 0;
    // The main, undeleted title is returned although the deleted one has the lower id. The counter
    // still includes both.
    EXPECT_EQ(GetTrackIDByFileNameInFolder(QStringLiteral("/m/Song.mp3"), -1, n), 2);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(GetTrackIDByFileName(QStringLiteral("/M/SONG.MP3"), -1), 2);
    // The folder is not stored with the title but reached through its album: title 2 is in album
    // 5, which lies in folder 1.
    EXPECT_EQ(GetTrackIDByFileNameInFolder(QStringLiteral("/m/song.mp3"), 1, n), 2);
    EXPECT_EQ(GetTrackIDByFileNameInFolder(QStringLiteral("/m/song.mp3"), 2, n), -1);
    // A miss also resets the counter, so the 2 from the earlier call does not survive.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(GetTrackIDByFileName(QStringLiteral("/m/o'brien.FLAC"), -1), 3);
    EXPECT_EQ(GetTrackFileName(3), QStringLiteral("/m/O'Brien.flac"));
    EXPECT_EQ(GetTrackFileName(1), QString());
    // Title 1 was both deleted and not main. This one is main, so the empty result below can come
    // from the deletion alone.
    GlobalConnection->Execute(QStringLiteral("insert into title (trackid, filename, main, deleted) values (4, '/m/old.mp3', 1, 1)"));
    EXPECT_EQ(GetTrackFileName(4), QString());
    EXPECT_EQ(GetTrackFileNameInclDeleted(4), QStringLiteral("/m/old.mp3"));

    auto q = CreateQuery(TQueryMode::ReadOnly);
    TTrackByMD5 t;
    EXPECT_FALSE(FindTrackByMD5(*q, QStringLiteral("AB12"), -1, t)); // only a deleted title has it
    EXPECT_EQ(t.TrackID, -1);
    // Pasted into the statement as it stands, this text would match every row. The miss shows that
    // it is compared as a plain value.
    EXPECT_FALSE(FindTrackByMD5(*q, QStringLiteral("' or 1=1 --"), -1, t));
    GlobalConnection->Execute(QStringLiteral("update title set md5sum = 'AB12' where trackid = 2"));
    EXPECT_TRUE(FindTrackByMD5(*q, QStringLiteral("AB12"), 1, t));
    EXPECT_EQ(t.TrackID, 2);
    EXPECT_EQ(t.FileName, QStringLiteral("/m/Song.mp3"));
}

TEST_F(Lookup, FolderPathsFlagsAndTheirFailures)
{
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername) values (10, 0, 'Music')"));
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername) values (11, 10, 'Jazz')"));
    // These two folders name each other as parent, so a walk up the tree would never reach the
    // top.
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername) values (20, 21, 'Loop A')"));
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername) values (21, 20, 'Loop B')"));
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, parentfolderid, foldername, samplerfolder, deleted) values (30, 0, 'Gone', 1, 1)"));
    // Two rows with the same id are written on purpose, to trigger the duplicate error checked
    // below.
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, foldername) values (31, 'Twin')"));
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, foldername) values (31, 'Twin')"));
    EXPECT_EQ(GetFolderPath(11), QStringLiteral("Music/Jazz"));
    // From 20 the walk puts "Loop B" in front and then meets 20 again, where it stops. Both names
    // therefore appear once.
    EXPECT_EQ(GetFolderPath(20), QStringLiteral("Loop B/Loop A")); // the cycle ends the path
    // An unknown folder gives an empty path, while the single-row queries at the end of this test
    // throw for an unknown id.
    EXPECT_EQ(GetFolderPath(99), QString());
    EXPECT_EQ(GetParentFolderID(11), 10);
    // The folder is deleted, and its flag is still reported, so a caller that wants live folders
    // must check that separately.
    EXPECT_TRUE(IsSamplerFolder(30));
    EXPECT_FALSE(IsSamplerFolder(11));
    try {
        IsSamplerFolder(31);
        // Reached when nothing was thrown. The exception is caught by hand because its text,
        // including the folder id, is part of what is checked.
        ADD_FAILURE();
    } catch (const EMelomark& e) {
        EXPECT_EQ(e.message(), QStringLiteral("folder 31 is duplicate, please run consistencycheck"));
    }
    EXPECT_THROW(IsSamplerFolder(77), EMelomark);
    EXPECT_THROW(IsSamplerAlbum(77, true), EMelomark);
    EXPECT_THROW(GetFolderIDOfAlbum(77), EMelomark);
}

TEST_F(Lookup, AlbumArtistIsSetOnlyWhenMissing)
{
    // The albums differ in more than the artist: the first is already a preview, while the second
    // is committed and may not be changed in place.
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, albumartist, trackcount, main, deleted, preview) values (1, 'Keep', 3, 1, 0, 1)"));
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, albumartist, trackcount, main, deleted, preview) values (2, '', 3, 1, 0, 0)"));
    SetAlbumArtistIfMissing(1, QStringLiteral("New"));
    EXPECT_EQ(Scalar(QStringLiteral("select albumartist from album where albumid = 1")), QStringLiteral("Keep"));
    // The first id is the source and the second the target. The old row of album 2 stays behind
    // marked deleted, still without an artist, so the committed state is not lost.
    CopyAlbumArtistIfMissing(1, 2);
    // The committed album got a preview copy that carries the new value.
    EXPECT_EQ(Column(QStringLiteral("select albumartist||'|'||preview||'|'||deleted from album where albumid = 2 order by row_id")),
              (QStringList{QStringLiteral("|0|1"), QStringLiteral("Keep|1|0")}));
}

TEST_F(Lookup, AlbumPictureLosesItsTrailingNumber)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("pics"));
    auto make = [&](const QString& name) {
        QFile f(dir + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write("x");
    };
    // existing names a second file that is already in the way, or is null for none. A name without
    // digits stays, a taken target leaves the number in place, and "12.jpg" is kept because
    // nothing would remain of its name.
    struct Case {
        const char* file;
        const char* existing;
        const char* expected;
    } cases[] = {{"Cover12.jpg", nullptr, "Cover.jpg"}, {"Cover12.jpg", "Cover.jpg", "Cover12.jpg"}, {"cover.jpg", nullptr, "cover.jpg"}, {"12.jpg", nullptr, "12.jpg"}};
    int album = 1;
    for (const Case& c : cases) {
        // The folder is emptied for each case. The first one leaves a Cover.jpg behind, which
        // would otherwise block or fake the results of the following cases.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        make(QString::fromUtf8(c.file));
        if (c.existing)
            make(QString::fromUtf8(c.existing));
        const QString path = dir + QLatin1Char('/') + QString::fromUtf8(c.file);
        // A repeated placeholder is replaced everywhere at once, so the counter becomes both data
        // id and album id, and the quoted path fills both name columns.
        GlobalConnection->Execute(QStringLiteral("insert into metadata (dataid, datatype, albumid, filename, sourcefilename) values (%1, 2, %1, %2, %2)")
                                      .arg(album)
                                      .arg(SQLQuoted(path)));
        StripNumberFromAlbumPictureName(album);
        const QString want = dir + QLatin1Char('/') + QString::fromUtf8(c.expected);
        EXPECT_EQ(Scalar(QStringLiteral("select sourcefilename||'|'||filename from metadata where albumid = %1").arg(album)), want + QLatin1Char('|') + want)
            << c.file;
        // The row and the file have to change together. Checking the disk as well catches a row
        // that points to a file that was never renamed.
        EXPECT_TRUE(QFile::exists(want)) << c.file;
        // The metadata rows of earlier cases stay in the table, so each case needs its own album
        // number.
        ++album;
    }
}

TEST_F(Lookup, AlbumLookupsCompareByTheAlbumCollationKey)
{
    const int artist = GetArtistID(QStringLiteral("A"), 1, true, false);
    const int album = GetAlbumID(QStringLiteral("Best Of (CD 1)"), artist, 1, QString(), 1, false, true, false, 1, 1);
    // Even with the loosest matching, disc 2 must not be taken for disc 1.
    SetActiveSimilarityFactor(0);
    // Another spelling of the same disc is the same album, another disc is not.
    EXPECT_EQ(GetAlbumID(QStringLiteral("Best Of Disc1"), artist, 1, QString(), 1, false, false, false, 1, 1), album);
    EXPECT_EQ(GetAlbumID(QStringLiteral("Best Of (CD 2)"), artist, 1, QString(), 1, false, false, false, 1, 1), -1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album")), QStringLiteral("1"));
}

TEST_F(Lookup, ExactSecondaryAlbumRowCountsATitleOnTheCommittedMainRow)
{
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, trackcount, main, preview, albumartist) "
                                             "values (8, 3, 1, 'Hits', 'HITS', 0, 1, 0, '')"));
    // A second spelling under the same album id, marked as secondary. albumartist is not set here,
    // which is why the check below wraps it in ifnull: a NULL would blank out the whole joined
    // string.
    GlobalConnection->Execute(QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, trackcount, main, preview) "
                                             "values (8, 3, 1, 'The Hits', 'THE HITS', 0, 0, 0)"));
    // The name matches the secondary row exactly, but the title count and the album artist belong
    // on the main row of the same id, so the code has to go on from one to the other.
    EXPECT_EQ(GetAlbumID(QStringLiteral("the hits"), 3, 1, QStringLiteral("Band"), 1, false, true, true, 1, 1), 8);
    // The main row was committed, so its former values are kept in an added third row marked
    // deleted, while the first row becomes the preview with count 1 and "Band". The secondary row
    // is untouched.
    EXPECT_EQ(Column(QStringLiteral("select AlbumName||'|'||main||'|'||preview||'|'||deleted||'|'||trackcount||'|'||ifnull(albumartist,'') from album order by row_id")),
              (QStringList{QStringLiteral("Hits|1|1|0|1|Band"), QStringLiteral("The Hits|0|0|0|0|"), QStringLiteral("Hits|1|0|1|0|")}));
    // The main row found exactly: the count only grows to 1.
    EXPECT_EQ(GetAlbumID(QStringLiteral("Hits"), 3, 1, QStringLiteral("Other"), 1, false, true, true, 1, 1), 8);
    // Two rows of this album are main by now, so the deleted one must be filtered out. "Other" did
    // not replace "Band", because the album artist was no longer missing.
    EXPECT_EQ(Scalar(QStringLiteral("select trackcount||'|'||albumartist from album where main = 1 and deleted = 0")), QStringLiteral("1|Band"));
}

TEST_F(Lookup, PlayOrderFollowsFoldersArtistsAndTrackNumbers)
{
    const char* rows[] = {
        "insert into artist (artistid, ArtistName, ArtistNameCI) values (1, 'Zed', 'ZED')",
        "insert into artist (artistid, ArtistName, ArtistNameCI) values (2, 'Abe', 'ABE')",
        "insert into album (albumid, artistid, folderid, AlbumNameCI) values (10, 1, 1, 'Z1')",
        "insert into album (albumid, artistid, folderid, AlbumNameCI) values (11, 2, 1, 'A1')",
        "insert into album (albumid, artistid, folderid, AlbumNameCI, sampler) values (12, -1, 2, 'COMP', 1)",
        "insert into title (trackid, artistid, albumid, TrackNameCI, tracknumber) values (100, 1, 10, 'B', 2)",
        "insert into title (trackid, artistid, albumid, TrackNameCI, tracknumber) values (101, 1, 10, 'A', 1)",
        "insert into title (trackid, artistid, albumid, TrackNameCI, tracknumber) values (102, 2, 11, 'C', 1)",
        "insert into title (trackid, artistid, albumid, TrackNameCI, tracknumber) values (103, 1, 12, 'D', 1)",
        "insert into title (trackid, artistid, albumid, TrackNameCI, tracknumber, deleted) values (104, 1, 12, 'E', 2, 1)",
    };
    for (const char* r : rows)
        GlobalConnection->Execute(QString::fromUtf8(r));
    QList<int> ids;
    LoadLibraryPlayOrder(QString(), ids, GlobalConnection);
    // Folder 1 comes first. In it Abe's title 102 precedes Zed's, which follow their track numbers
    // as 101 and 100. Folder 2 adds 103, and the deleted 104 is left out.
    EXPECT_EQ(ids, (QList<int>{102, 101, 100, 103}));
    // Sorting by title name alone would start with 101, so folder and artist still come first. The
    // result has four entries again, so the list is replaced and not extended.
    LoadLibraryPlayOrder(QStringLiteral("TrackName"), ids, GlobalConnection);
    EXPECT_EQ(ids, (QList<int>{102, 101, 100, 103}));
    // The sort field becomes part of the statement and cannot be passed as a value, so a text that
    // is not an accepted field name is refused.
    EXPECT_THROW(LoadLibraryPlayOrder(QStringLiteral("tracknumber; drop table title"), ids, GlobalConnection), EMelomark);

    int artist = -1;
    // All titles of album 10 are by artist 1, so the answer is clear without asking anyone.
    EXPECT_TRUE(SelectAlbumArtist(artist, 10));
    EXPECT_EQ(artist, 1);
    GlobalConnection->Execute(QStringLiteral("update title set albumid = 10 where trackid = 102"));
    EXPECT_FALSE(SelectAlbumArtist(artist, 10)); // several artists and nobody to ask
    // The chooser receives the candidates as a list and returns an id. Looking up "abe" finds
    // "Abe", so the list ignores case.
    SetAlbumArtistChooser([](const TIdStringList& artists) { return artists.Id(artists.IndexOf(QStringLiteral("abe"))); });
    EXPECT_TRUE(SelectAlbumArtist(artist, 10));
    EXPECT_EQ(artist, 2);
    // The chooser outlives the test and TearDown does not reset it, so it is removed here.
    SetAlbumArtistChooser({});
}

TEST_F(Lookup, PicturesAndMetadataByFileName)
{
    // Row 4 repeats the path of row 1 in capitals but is deleted and of another datatype. Row 3
    // has its name in sourcefilename and a third datatype.
    const char* rows[] = {
        "insert into metadata (dataid, datatype, albumid, filename, main, deleted) values (1, 2, 5, '/m/cover.jpg', 1, 0)",
        "insert into metadata (dataid, datatype, albumid, filename, main, deleted) values (2, 2, 5, '/m/back.jpg', 1, 0)",
        "insert into metadata (dataid, datatype, albumid, sourcefilename, main, deleted) values (3, 3, 5, '/m/info.txt', 1, 0)",
        "insert into metadata (dataid, datatype, albumid, filename, main, deleted) values (4, 1, 5, '/M/COVER.JPG', 0, 1)",
    };
    for (const char* r : rows)
        GlobalConnection->Execute(QString::fromUtf8(r));
    int n = 0;
    // The live main picture is returned, while the counter also includes the deleted row 4, whose
    // path differs in case.
    EXPECT_EQ(GetMetaDataIDByFileName(QStringLiteral("/m/Cover.jpg"), n, false), 1);
    EXPECT_EQ(n, 2);
    // The same name misses or hits depending on the last argument alone, so a caller looking for
    // pictures does not receive row 3 by accident.
    EXPECT_EQ(GetMetaDataIDByFileName(QStringLiteral("/m/info.txt"), n, false), -1);
    EXPECT_EQ(GetMetaDataIDByFileName(QStringLiteral("/m/info.txt"), n, true), 3);
    int t1 = 0, t2 = 0, other = 0;
    // With deleted rows included, row 4 is counted under type 1 and row 1 under type 2. Without
    // them the total drops to 1, and the type 1 counter is set back to 0.
    EXPECT_EQ(CountMetaDataByFileName(QStringLiteral("/m/cover.jpg"), true, t1, t2, other), 2);
    EXPECT_EQ(t1, 1);
    EXPECT_EQ(t2, 1);
    EXPECT_EQ(CountMetaDataByFileName(QStringLiteral("/m/cover.jpg"), false, t1, t2, other), 1);
    EXPECT_EQ(t1, 0);

    // The main picture is chosen by its row_id and not by its dataid, so the id of the row is read
    // first.
    const qint64 back = Scalar(QStringLiteral("select row_id from metadata where dataid = 2")).toLongLong();
    SetMainAlbumPicture(5, back);
    // Making one picture the main one takes the mark from the other, so the album keeps a single
    // main picture.
    EXPECT_EQ(Column(QStringLiteral("select dataid||'|'||main from metadata where datatype = 2 order by dataid")),
              (QStringList{QStringLiteral("1|0"), QStringLiteral("2|1")}));
    EXPECT_THROW(SetMainAlbumPicture(5, 999), EMelomark);

    DeleteMetaDataByFileName(QStringLiteral("/m/COVER.jpg"));
    // Both rows with that path are gone, the live one and the one already marked deleted. They are
    // removed from the table instead of being flagged.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(dataid) from metadata")), QStringLiteral("2,3"));
}
