// The automatic compilation search: which repeated album names become
// candidates, and how an accepted result turns them into one compilation.
#include "test_maint_rows.h"

#include "database/SamplerSearchLists.h"

namespace {

using mainttest::Column;
using mainttest::MaintRows;
using mainttest::Scalar;

// Artist, folder and stop word rows shared by the searches. MaintRows::SetUp has to run first,
// since the later steps use the state it prepares.
struct SamplerSearchTest : MaintRows {
    void SetUp() override
    {
        MaintRows::SetUp();
        // Ids 1 to 6 get the letters A to F: i = 2 gives u'A' + 1, so "Artist B" in an expected
        // list means artist 2.
        for (int i = 1; i <= 6; ++i)
            Artist(i, QStringLiteral("Artist %1").arg(QChar(u'A' + i - 1)));
        Folder(5, 0, QStringLiteral("More"), 5);
        // The row has to be in the table before LoadStopwords runs, because the search works with
        // the loaded words.
        Exec(QStringLiteral("insert into stopwords (title, rectype) values ('Best Of', 2)"));
        m->LoadStopwords();
    }
    // Candidates as "found name|album|artist|folder|tracks", in list order.
    static QStringList Flatten(const TAutoSearchSamplerDetailList& list)
    {
        QStringList r;
        for (int i = 0; i < list.Count(); ++i) {
            const TAutoSearchSamplerItem* item = list.GetItem(i);
            // A candidate with no albums adds no entry here, which is why some tests check Count()
            // as well.
            for (int j = 0; j < item->Albums.Count(); ++j) {
                const TSamplerAlbumItem* a = item->Albums.GetItem(j);
                // The name "100% Pure" survives the chained arg() calls because its percent sign
                // is followed by a blank and not by a digit, so it is no place marker.
                r << QStringLiteral("%1|%2|%3|%4|%5").arg(item->FoundAlbumName).arg(a->AlbumId).arg(a->ArtistName).arg(a->FolderId).arg(a->TrackCount);
            }
        }
        return r;
    }
};

// Each group of rows breaks or meets one condition of the search, so a changed rule shows up as
// one missing or extra name in the flattened list.
TEST_F(SamplerSearchTest, CandidatesFollowCountLengthStopWordsAndTrackLimit)
{
    Album(10, 1, 1, QStringLiteral("Summer Hits"), 2);
    // The different case still counts as the same name. Both albums are later listed under the one
    // spelling "Summer Hits".
    Album(11, 2, 5, QStringLiteral("summer hits"), 3);
    Album(12, 3, 1, QStringLiteral("Summer Hits"), 20); // too many tracks
    Album(20, 1, 1, QStringLiteral("Best Of"), 2);      // an album stop word
    Album(21, 2, 1, QStringLiteral("Best Of"), 2);
    Album(30, 1, 1, QStringLiteral("Go"), 2);           // shorter than the minimum
    Album(31, 2, 1, QStringLiteral("Go"), 2);
    Album(40, 1, 1, QStringLiteral("Rare"), 2);         // only once
    Album(50, 4, 1, QStringLiteral("Party"), 2);        // also the name of a compilation
    // The compilation row makes a single "Party" album enough for a candidate. The compilation
    // itself is not listed.
    Album(51, -1, 2, QStringLiteral("Party"), 5);
    Album(60, 5, 1, QStringLiteral("Mega"), 30);        // a compilation's name, but too big
    Album(61, -1, 2, QStringLiteral("Mega"), 5);
    Album(70, 6, 1, QStringLiteral("Junk"), 2);         // a compilation's name only in the trash
    Album(71, -1, 3, QStringLiteral("Junk"), 5);
    Album(80, 1, 1, QStringLiteral("100% Pure"), 1);    // wildcards stay literal
    Album(81, 2, 1, QStringLiteral("100% Pure"), 1);
    // As a pattern, "100% Pure" would also match this name, and album 82 would then appear in the
    // result.
    Album(82, 3, 1, QStringLiteral("100X Pure"), 1);

    QStringList status;
    int lastProgress = 0;
    // The callbacks refer to local variables and stay installed for the later searches, so status
    // is compared before those can add to it.
    m->OnStatus = [&](const QString& s) { status << s; };
    m->OnProgress = [&](int p, int) { lastProgress = p; };
    // The arguments are the lowest number of repeats (2), the shortest name (3), the highest track
    // count (15) and the folder, where -1 means no limit.
    auto list = m->FindDuplicateAlbumNames(2, 3, 15, -1);
    EXPECT_EQ(Flatten(*list), (QStringList{QStringLiteral("100% Pure|80|Artist A|1|1"), QStringLiteral("100% Pure|81|Artist B|1|1"),
                                           QStringLiteral("Party|50|Artist D|1|2"), QStringLiteral("Summer Hits|10|Artist A|1|2"),
                                           QStringLiteral("Summer Hits|11|Artist B|5|3")}));
    EXPECT_EQ(status, QStringList{QStringLiteral("Suchlauf erfolgreich beendet.")});
    // The search ends its progress with -1. The variable starts at 0, so the value can only come
    // from a call.
    EXPECT_EQ(lastProgress, -1);
    EXPECT_TRUE(m->OnStatus && m->OnProgress);
    // A folder limits the repeated names, not the albums listed for them.
    list = m->FindDuplicateAlbumNames(2, 3, 15, 5);
    // Folder 5 holds one "summer hits", which is no repeat there. "Party" passes through the
    // compilation's name, and its album is listed although it lies in folder 1.
    EXPECT_EQ(Flatten(*list), (QStringList{QStringLiteral("Party|50|Artist D|1|2")}));
    // In folder 1 alone "Summer Hits" is no longer repeated (the big one does not count).
    list = m->FindDuplicateAlbumNames(2, 3, 15, 1);
    EXPECT_EQ(Flatten(*list), (QStringList{QStringLiteral("100% Pure|80|Artist A|1|1"), QStringLiteral("100% Pure|81|Artist B|1|1"),
                                           QStringLiteral("Party|50|Artist D|1|2")}));
    // A longer minimum drops the short names.
    list = m->FindDuplicateAlbumNames(2, 10, 15, -1);
    // "100% Pure" has 9 characters and "Party" 5, both below 10. "Summer Hits" has 11 and stays.
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItem(0)->FoundAlbumName, QStringLiteral("Summer Hits"));
}

TEST_F(SamplerSearchTest, ANormalTargetFolderIsRefusedBeforeAnyChange)
{
    Album(10, 1, 1, QStringLiteral("Summer Hits"), 2);
    Album(11, 2, 1, QStringLiteral("Summer Hits"), 2);
    auto list = m->FindDuplicateAlbumNames(2, 3, 15, -1);
    // The delete mark gives a late folder check something to change: if albums were removed before
    // the target is tested, the snapshots would differ.
    list->GetItem(0)->DeleteAll = true;
    // A deleted compilation folder is no target either.
    Folder(14, 0, QStringLiteral("Old Hits"), 9, 0, 0, true);
    Exec(QStringLiteral("update folders set deleted = 1 where folderid = 14"));
    const QStringList before = Snapshot();
    // Normal folders, ids that name no compilation folder and the deleted folder 14 all have to
    // throw. The same list is reused for each call.
    for (const int folder : {1, 5, 0, -5, 999999, 14})
        EXPECT_THROW(m->ApplySamplerSearchResults(folder, *list), std::exception) << folder;
    // Only the message is compared here. That folder 1 throws at all is already proved by the loop
    // above.
    try {
        m->ApplySamplerSearchResults(1, *list);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Target folder must be a sampler folder");
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(SamplerSearchTest, AcceptedAlbumsBecomeOneCompilationWithTheEditedNames)
{
    Album(10, 1, 1, QStringLiteral("Summer Hits"), 2);
    Album(11, 2, 5, QStringLiteral("Summer Hits"), 3);
    Album(12, 3, 1, QStringLiteral("Summer Hits"), 1); // not selected: stays
    Album(20, 4, 1, QStringLiteral("Winter Hits"), 2);
    Album(21, 5, 1, QStringLiteral("Winter Hits"), 2);
    auto list = m->FindDuplicateAlbumNames(2, 3, 15, -1);
    ASSERT_EQ(list->Count(), 2);
    // Items come in name order and their albums in id order here, so item 0 is summer and its
    // albums 0, 1, 2 are 10, 11, 12.
    TAutoSearchSamplerItem* summer = list->GetItem(0);
    summer->AlbumName = QStringLiteral("Summer Hits 2024");
    summer->Albums.GetItem(2)->Selected = false;
    // Editing the name on an album entry renames the artist row itself, as the check of artist 2
    // at the end shows.
    summer->Albums.GetItem(1)->ArtistName = QStringLiteral("Artist Bee");
    list->GetItem(1)->Selected = false; // the winter item is only reported

    QStringList status;
    m->OnStatus = [&](const QString& s) { status << s; };
    m->ApplySamplerSearchResults(2, *list);
    EXPECT_EQ(status.last(), QStringLiteral("Import abgeschlossen."));
    // One compilation album in folder 2 holds the five titles of both albums.
    const QString target = Scalar(QStringLiteral("select albumid from album where folderid = 2 and sampler = 1 and main = 1 and deleted = 0"));
    ASSERT_FALSE(target.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select AlbumName from album where albumid = %1 and main = 1 and deleted = 0").arg(target)),
              QStringLiteral("Summer Hits 2024"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where albumid = %1 and main = 1 and deleted = 0").arg(target)),
              QStringLiteral("5"));
    // The moved titles (2 from album 10 and 3 from album 11) are all preview rows, so the
    // compilation is still to be committed.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where albumid = %1 and main = 1 and deleted = 0 and preview = 1").arg(target)),
              QStringLiteral("5"));
    // Album 12 was deselected inside an accepted item, while 20 and 21 belong to a deselected
    // item. Both ways must leave folder and sampler flag alone.
    EXPECT_EQ(Column(QStringLiteral("select albumid, folderid, sampler from album where albumid in (12, 20, 21) and main = 1 and deleted = 0 "
                                    "order by albumid")),
              (QStringList{QStringLiteral("12|1|0"), QStringLiteral("20|1|0"), QStringLiteral("21|1|0")}));
    EXPECT_EQ(Scalar(QStringLiteral("select ArtistName from artist where artistid = 2 and main = 1 and deleted = 0")), QStringLiteral("Artist Bee"));
    EXPECT_EQ(Scalar(QStringLiteral("select ArtistName from artist where artistid = 1 and main = 1 and deleted = 0")), QStringLiteral("Artist A"));
}

TEST_F(SamplerSearchTest, DeleteMarksRemoveAlbumsAndTitles)
{
    Album(10, 1, 1, QStringLiteral("Summer Hits"), 2); // tracks 1, 2
    Album(11, 2, 1, QStringLiteral("Summer Hits"), 2); // tracks 3, 4
    Album(12, 3, 1, QStringLiteral("Summer Hits"), 1); // track 5
    auto list = m->FindDuplicateAlbumNames(2, 3, 15, -1);
    ASSERT_EQ(list->Count(), 1);
    TAutoSearchSamplerItem* item = list->GetItem(0);
    item->Albums.GetItem(2)->Delete = true;
    // The list takes ownership and returns the plain pointer used to fill the entry. Only the
    // track to be deleted needs an entry: track 1 has none and is kept.
    auto* track = item->Albums.GetItem(0)->Tracks.Add(std::make_unique<TTrackDetailItem>());
    track->TrackID = 2;
    track->Delete = true;
    m->ApplySamplerSearchResults(2, *list);
    // Rows with deleted = 1 satisfy this count too, so the test does not ask for the rows to be
    // physically gone.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where trackid in (2, 5) and main = 1 and deleted = 0")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where albumid = 12 and main = 1 and deleted = 0")), QStringLiteral("0"));
    // Of five tracks, 2 goes by its own mark and 5 with its album, which leaves 1, 3 and 4 in the
    // compilation.
    EXPECT_EQ(Column(QStringLiteral("select t.trackid from title t, album a where a.albumid = t.albumid and a.folderid = 2 "
                                    "and a.main = 1 and a.deleted = 0 and t.main = 1 and t.deleted = 0 order by t.trackid")),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
}

} // namespace
