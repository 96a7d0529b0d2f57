// What the duplicate explorer's actions do to library rows: deleting and
// undoing, accepting, the group-wide rules with their intermediate commits,
// and that those commits never end an edit the user has open.
#include "DupTestSupport.h"
#include "maintenance/DuplicateActions.h"
#include "maintenance/DuplicateSearch.h"

using namespace duptest;

namespace {

// Each test writes its titles on top of one artist and three albums, runs an action of TDupActions
// on them, and then reads the rows back with SQL instead of relying on return values alone. The
// albums differ in just the properties the group-wide rules look at: 10 is complete, 11 is neither
// complete nor a compilation, and 12 is a compilation. Expected ids follow from that, so changing
// an album's flags changes which titles the rules pick.
struct DupActions : DupLibraryTest {
    void SetUp() override
    {
        DupLibraryTest::SetUp();
        // A fatal assertion in the base SetUp ends only that function, not this one. Without this
        // check the inserts below would run against a library that was not set up.
        if (HasFatalFailure())
            return;
        Artist(1, QStringLiteral("Anna"));
        Album(10, 1, 1, QStringLiteral("Erstes"), false, true);
        Album(11, 1, 1, QStringLiteral("Zweites"));
        Album(12, 1, 2, QStringLiteral("Sampler"), true);
    }
    // pairs groups of two: one title in album 10, one in the compilation 12.
    static void Pairs(int pairs)
    {
        // One statement creates all rows, with i running from 1 to the bound count. Ids are 1000 +
        // i * 2 + side, so i = 1 gives 1002 in album 10 and 1003 in album 12, both with the key
        // K000001. No id or key repeats between pairs, which makes the number of pairs equal to
        // the number of groups and to the titles the Sampler rule deletes.
        Exec(QStringLiteral(
                 "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                 "insert into title (trackid, artistid, albumid, TrackName, filename, md5sum, bitrate, duration, main, deleted, preview) "
                 "select 1000 + i * 2 + side, 1, case side when 0 then 10 else 12 end, 'T' || i, '/m/' || i || '-' || side || '.mp3', "
                 "printf('K%06d', i), 128, 0.002, 1, 0, 0 from n, (select 0 as side union all select 1)"),
             {pairs});
        // The rows must be settled before a test rolls back. Otherwise a later "nothing is
        // deleted" could hold merely because the titles themselves are gone.
        Commit();
    }
    static int Deleted() { return Scalar(QStringLiteral("select count(*) from title where deleted = 1")).toInt(); }
};

TEST_F(DupActions, DeletingMarkedTitlesSetsDeletedAndUndoBringsThemBack)
{
    if (HasFatalFailure())
        return;
    Title({1, 1, 10, "A", "K1", nullptr, 128, false, 100});
    Title({2, 1, 11, "A", "K1", nullptr, 192, false, 100});
    Title({3, 1, 11, "A", "K1", nullptr, 128, false, 100});
    Commit();
    QList<TDupGroup> groups = TDupSearch::Read({});
    ASSERT_EQ(groups.size(), 1);
    // Marks every title of the group except the one to keep. Here that is 2, the one with 192
    // against 128, although 1 lies in the complete album.
    TDupSearch::MarkDuplicates(groups[0], 33);
    QList<int> marked;
    for (const TDupTitle& t : groups[0].Titles)
        if (t.Marked)
            marked << t.TrackId;
    EXPECT_EQ(marked, (QList<int>{1, 3}));
    TDupActions act(TDupMode::Checksum);
    EXPECT_EQ(act.ApplyToTitles(marked, TDupKind::Delete), 2);
    EXPECT_EQ(Column(QStringLiteral("select trackid from title where deleted = 1 order by trackid")), (QStringList{"1", "3"}));
    // Album 11 held titles 2 and 3. The count stored in the album row has to follow the deletion
    // of 3, so it drops to 1.
    EXPECT_EQ(Scalar(QStringLiteral("select trackcount from album where albumid = 11")), QStringLiteral("1"));
    // Only title 2 is left with K1, and a single title is no group.
    EXPECT_TRUE(TDupSearch::Read({}).isEmpty());
    ASSERT_TRUE(act.UndoAvailable());
    EXPECT_TRUE(act.Undo());
    EXPECT_EQ(Deleted(), 0);
    EXPECT_EQ(TDupSearch::Read({}).size(), 1);
    EXPECT_FALSE(act.Undo()) << "undo reaches back one change only";
}

TEST_F(DupActions, UndoTakesBackTheLastChangeOnly)
{
    if (HasFatalFailure())
        return;
    Title({1, 1, 10, "A", "K1", nullptr, 128, false, 100});
    Title({2, 1, 11, "A", "K1", nullptr, 192, false, 100});
    Title({3, 1, 11, "A", "K1", nullptr, 128, false, 100});
    Commit();
    TDupActions act(TDupMode::Checksum);
    // Two calls make two separate changes. The second replaces the first as the one that can be
    // undone, so Undo restores 3 while 1 stays deleted.
    act.ApplyToTitles({1}, TDupKind::Delete);
    act.ApplyToTitles({3}, TDupKind::Delete);
    EXPECT_TRUE(act.Undo());
    EXPECT_EQ(Column(QStringLiteral("select trackid from title where deleted = 1")), QStringList{"1"});
}

TEST_F(DupActions, AcceptingTogglesAndHidesThePair)
{
    if (HasFatalFailure())
        return;
    Title({1, 1, 10, "A", "K1", nullptr, 128, false, 100});
    Title({2, 1, 11, "A", "K1", nullptr, 192, false, 100});
    Commit();
    TDupActions act(TDupMode::Checksum);
    EXPECT_EQ(act.ApplyToTitles({1}, TDupKind::Accept), 1);
    // Accepting affects the search, not the deleted flag: with 1 accepted, only 2 remains to be
    // compared, and the default options drop the group.
    EXPECT_TRUE(TDupSearch::Read({}).isEmpty()) << "one of two accepted: the pair is hidden";
    TDupSearchOptions shown;
    shown.HideAccepted = false;
    const QList<TDupGroup> g = TDupSearch::Read(shown);
    ASSERT_EQ(g.size(), 1);
    EXPECT_TRUE(g[0].Titles[0].Accepted);
    EXPECT_FALSE(g[0].Titles[1].Accepted);
    act.ApplyToTitles({1}, TDupKind::Accept);
    // The second Accept on the same title takes the first one back by setting the column to null
    // again, after which the default search finds the pair.
    EXPECT_TRUE(Scalar(QStringLiteral("select md5sumaccepted is null from title where trackid = 1")) == QStringLiteral("1"));
    EXPECT_EQ(TDupSearch::Read({}).size(), 1);
}

TEST_F(DupActions, TheSamplerRuleDeletesOnlyWhereBothSidesExist)
{
    if (HasFatalFailure())
        return;
    Title({1, 1, 10, "A", "K1", nullptr, 128, false, 100});
    Title({2, 1, 12, "A", "K1", nullptr, 128, false, 100}); // compilation
    Title({3, 1, 12, "B", "K2", nullptr, 128, false, 100}); // both in compilations
    Title({4, 1, 12, "B", "K2", nullptr, 128, false, 100});
    Title({5, 1, 10, "C", "K3", nullptr, 128, false, 100}); // complete vs incomplete
    Title({6, 1, 11, "C", "K3", nullptr, 128, false, 100});
    Commit();
    const QList<TDupGroup> groups = TDupSearch::Read({});
    // Works out the ids without deleting anything. K1 has a copy on both sides, so its compilation
    // copy 2 goes. K2 lies wholly in compilations and K3 wholly outside them, so both stay
    // untouched.
    EXPECT_EQ(TDupActions::GroupWideVictims(groups, TDupRule::Sampler), QList<int>{2});
    // Here the complete album 10 decides: 2 and 6 each have a counterpart in it. K2 has no copy in
    // a complete album and therefore loses nothing.
    EXPECT_EQ(TDupActions::GroupWideVictims(groups, TDupRule::Incomplete), (QList<int>{2, 6}));
    TDupActions act(TDupMode::Checksum);
    EXPECT_EQ(act.DeleteGroupWide(groups, TDupRule::Sampler), 1);
    EXPECT_EQ(Column(QStringLiteral("select trackid from title where deleted = 1")), QStringList{"2"});
    EXPECT_EQ(act.Commits(), 0);
}

TEST_F(DupActions, RemoveOtherDeletesTheRestOfTheFocusedGroup)
{
    if (HasFatalFailure())
        return;
    Title({1, 1, 10, "A", "K1", nullptr, 128, false, 100});
    Title({2, 1, 11, "A", "K1", nullptr, 128, false, 100});
    Title({3, 1, 11, "A", "K1", nullptr, 128, false, 100});
    Title({4, 1, 10, "B", "K2", nullptr, 128, false, 100});
    Title({5, 1, 11, "B", "K2", nullptr, 128, false, 100});
    Commit();
    TDupActions act(TDupMode::Checksum);
    // Title 2 is the focused one and is kept. The ids come back from the end of the group to its
    // start, 3 before 1, and the comparison depends on that order. K2 is passed in as well but
    // must stay whole.
    EXPECT_EQ(act.RemoveOther(TDupSearch::Read({}), {}, 2), (QList<int>{3, 1}));
    EXPECT_EQ(Column(QStringLiteral("select trackid from title where deleted = 1 order by trackid")), (QStringList{"1", "3"}));
}

TEST_F(DupActions, GroupWideRunsCommitAfterMoreThanAThousandDeletions)
{
    if (HasFatalFailure())
        return;
    struct Case {
        int pairs;
        int commits;
        // Whether the run can still be undone afterwards. The two cases sit on either side of the
        // limit: 1000 deletions stay one undoable change, while 1001 are committed and cannot be
        // taken back.
        bool undo;
    } cases[] = {{1000, 0, true}, {1001, 2, false}};
    for (const Case& c : cases) {
        // Pairs starts at id 1002 in each round, so the rows of the round before have to go first.
        // Album 11 is not created again because Pairs uses only 10 and 12.
        TMerge().ClearLibrary();
        Commit();
        Artist(1, QStringLiteral("Anna"));
        Album(10, 1, 1, QStringLiteral("Erstes"), false, true);
        Album(12, 1, 2, QStringLiteral("Sampler"), true);
        Pairs(c.pairs);
        TDupActions act(TDupMode::Checksum);
        EXPECT_EQ(act.DeleteGroupWide(TDupSearch::Read({}), TDupRule::Sampler), c.pairs);
        EXPECT_EQ(act.Commits(), c.commits) << c.pairs;
        EXPECT_EQ(act.UndoAvailable(), c.undo) << c.pairs;
        if (c.undo) {
            EXPECT_TRUE(act.Undo());
            EXPECT_EQ(Deleted(), 0);
        } else {
            // Committed: nothing of it can be rolled back any more.
            while (GlobalConnection->SavepointDepth > 0)
                GlobalConnection->RollbackTrans();
            // The loop has unwound the savepoints; this one rolls back the outer transaction too.
            // Deletions that were merely pending would now be lost.
            GlobalConnection->RollbackTrans();
            // The rollback left no transaction open, so a new one is started before the library is
            // read again.
            GlobalConnection->EnsureTransaction();
            EXPECT_EQ(Deleted(), c.pairs);
        }
    }
}

TEST_F(DupActions, IntermediateCommitsStayInsideTheUsersOpenEdit)
{
    if (HasFatalFailure())
        return;
    // Runs before the user's edit begins, so the rollback at the end takes back the deletions but
    // not the titles.
    Pairs(1001);
    // The user's edit: a change that waits for commit or rollback.
    GlobalConnection->BeginTrans();
    Exec(QStringLiteral("update album set AlbumName = 'Bearbeitet' where albumid = 11"));
    // Taken inside the user's edit. An equal depth later means that neither DeleteGroupWide nor
    // Keep closed the user's level or left another one open.
    const int depth = GlobalConnection->SavepointDepth;
    TDupActions act(TDupMode::Checksum);
    EXPECT_EQ(act.DeleteGroupWide(TDupSearch::Read({}), TDupRule::Sampler), 1001);
    EXPECT_EQ(act.Commits(), 2);
    act.Keep();
    EXPECT_EQ(GlobalConnection->SavepointDepth, depth) << "the user's edit is still open";
    GlobalConnection->RollbackTrans();
    // Although two commits were counted, all 1001 deletions disappear with the user's rollback, as
    // does the album's new name: inside an open edit those commits are not final.
    EXPECT_EQ(Deleted(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select AlbumName from album where albumid = 11")), QStringLiteral("Zweites"));
}

TEST_F(DupActions, ATitleThatVanishedIsSkipped)
{
    if (HasFatalFailure())
        return;
    Title({1, 1, 10, "A", "K1", nullptr, 128, false, 100});
    Title({2, 1, 11, "A", "K1", nullptr, 128, false, 100});
    Commit();
    const QList<TDupGroup> groups = TDupSearch::Read({});
    Exec(QStringLiteral("update title set deleted = 1 where trackid = 2"));
    TDupActions act(TDupMode::Checksum);
    // The vanished title comes first in the list, so skipping it must not stop the run before 1.
    // Only 1 is counted, while the two deleted rows are the one set by SQL and the one set here.
    EXPECT_EQ(act.ApplyToTitles({2, 1}, TDupKind::Delete), 1);
    EXPECT_EQ(Deleted(), 2);
}

} // namespace
