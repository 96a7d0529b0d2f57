// User tags and libraries: lookup, the name check, renaming, deleting, the
// commit cycle, tag texts, filter expressions and assignments.
#include "TagTestUtil.h"

#include "common/LibraryEventLog.h"
#include "core/QuestionService.h"

#include <QCoreApplication>

using namespace dbtest;
using namespace tagtest;

namespace {

// Opens the global connection, which the TTagSupport calls work on, and empties the tag tables so
// that new ids start at 1. The expected strings share one layout: TagRows gives
// id:name:preview:deleted and TagRelRows gives track:tag:preview:deleted. A preview row is a
// pending addition and a deleted mark is a pending removal; commit and rollback settle both.
// AddTag and Assign take the two flags in the same order and default them to 0, a committed row.
class Tags : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        ClearTagTables();
    }
    void TearDown() override { FreeGlobalConnection(); }
};

// Ids of the rows a filter selects from title.
QStringList Filtered(const QString& condition)
{
    // The parentheses around the condition are needed because a filter can have OR at its top
    // level; without them "main = 1 and" would bind to the first alternative alone.
    return Column(QStringLiteral("select trackid from title where main = 1 and (") + condition + QStringLiteral(") order by trackid"));
}

} // namespace

TEST_F(Tags, GetTagIDCreatesOncePreviewWithUpperCaseKey)
{
    // The second call finds the row of the first through the upper-case key, so there is one row,
    // and it keeps the spelling it was created with.
    EXPECT_EQ(TTagSupport::GetTagID(QStringLiteral("rock"), true, false), 1);
    EXPECT_EQ(TTagSupport::GetTagID(QStringLiteral("ROCK"), true, false), 1);
    EXPECT_EQ(TagRows(), QStringList{QStringLiteral("1:rock:1:0")});
    EXPECT_EQ(Scalar(QStringLiteral("select TagKey from tags")), QStringLiteral("ROCK"));
    // The next id counts deleted rows too.
    AddTag(7, QStringLiteral("gone"), 0, 1);
    EXPECT_EQ(TTagSupport::GetTagID(QStringLiteral("jazz"), true, false), 8);
    try {
        TTagSupport::GetTagID(QStringLiteral("blues"), false, false);
        // FAIL returns from the test, so a call that does not throw cannot slip past the message
        // check in the handler.
        FAIL() << "no exception";
    } catch (const EMelomark& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Tag \"blues\" does not exist in database"));
    }
    EXPECT_THROW(TTagSupport::GetTagID(QStringLiteral("hard rock"), true, false), EInvalidTag);
    // With the third argument true, a name with a blank inside is accepted, which the call before
    // it refuses.
    EXPECT_NO_THROW(TTagSupport::GetTagID(QStringLiteral(" Library two"), true, true));
}

TEST_F(Tags, NameCheck)
{
    // One blank is accepted as the very first character, the form library and system names have; a
    // second blank or one further on is refused. The characters + , ~ ( ) are the operators of tag
    // expressions, so a name holding one could not be told from an expression. The empty name
    // passes this check.
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {{"rock", true},        {"hard rock", false}, {"a+b", false},   {"a,b", false},   {"a/b", false},
                 {"a~b", false},        {"(a)", false},       {"a\tb", false},  {" Library", true}, {"  two", false},
                 {"100%", true},        {"\"quoted\"", true}, {"it's", true},   {"", true},       {"Ärger", true}};
    for (const Case& c : cases)
        EXPECT_EQ(TTagSupport::IsValidTagName(QString::fromUtf8(c.name)), c.valid) << c.name;
    EXPECT_EQ(QString::fromUtf8(EInvalidTag().what()), TTagSupport::InvalidTagMessage());
}

TEST_F(Tags, GetTagIDsResolvesNamesAndIdReferences)
{
    AddTag(3, QStringLiteral("Rock"));
    // Three ways to an id: a lookup that ignores case, a reference that already carries its id,
    // and a creation. No row 42 is needed or made, so the new tag gets 3 + 1 = 4 and not 43.
    TTagList l{{QStringLiteral("rock"), 0}, {TTagSupport::TagIdReference(42), 0}, {QStringLiteral("new"), 0}};
    TTagSupport::GetTagIDs(l, true);
    EXPECT_EQ(l[0].Id, 3);
    EXPECT_EQ(l[1].Id, 42);
    EXPECT_EQ(l[2].Id, 4);
    TTagList missing{{QStringLiteral("absent"), 0}};
    EXPECT_THROW(TTagSupport::GetTagIDs(missing, false), EMelomark);
}

TEST_F(Tags, RenameKeepsIdAndCommittedRowWaitsForCommit)
{
    AddTag(1, QStringLiteral("Rock"));
    // Taken before the calls to show that RenameTag closes each savepoint it opens, both when
    // nothing changes and when it writes.
    const int depth = GlobalConnection->SavepointDepth;
    EXPECT_EQ(TTagSupport::RenameTag(1, QStringLiteral("Rock"), true), 1);
    EXPECT_EQ(GlobalConnection->SavepointDepth, depth);
    EXPECT_EQ(TagRows(), QStringList{QStringLiteral("1:Rock:0:0")});

    // A change of letter case alone is still a rename. The committed row stays behind with the
    // deleted mark and a preview row with the same id carries the new spelling, so two rows share
    // id 1 until commit or rollback.
    EXPECT_EQ(TTagSupport::RenameTag(1, QStringLiteral("rock"), true), 1);
    EXPECT_EQ(GlobalConnection->SavepointDepth, depth);
    EXPECT_EQ(TagRows(), (QStringList{QStringLiteral("1:rock:1:0"), QStringLiteral("1:Rock:0:1")}));
    EXPECT_EQ(TTagSupport::GetTagName(1), QStringLiteral("rock"));

    // Rollback removes the preview row and clears the deleted mark, which restores the old
    // spelling.
    TTagSupport::Rollback();
    EXPECT_EQ(TagRows(), QStringList{QStringLiteral("1:Rock:0:0")});
    EXPECT_THROW(TTagSupport::RenameTag(1, QStringLiteral("hard rock"), true), EInvalidTag);
}

TEST_F(Tags, RenameOntoAnotherTagMergesAssignments)
{
    AddTag(1, QStringLiteral("A"));
    AddTag(2, QStringLiteral("B"));
    Assign(10, 1);
    Assign(11, 1, 1);
    Assign(12, 2);
    // The new name matches tag 2 regardless of case, so the result is 2, the id that survives.
    // Committed 10:1 is marked deleted and gets a preview twin 10:2; preview 11:1 has no committed
    // state to keep and simply becomes 11:2; 12:2 is left as it was.
    EXPECT_EQ(TTagSupport::RenameTag(1, QStringLiteral("b"), true), 2);
    EXPECT_EQ(TagRelRows(), (QStringList{QStringLiteral("10:1:0:1"), QStringLiteral("10:2:1:0"), QStringLiteral("11:2:1:0"),
                                         QStringLiteral("12:2:0:0")}));
    EXPECT_EQ(Column(QStringLiteral("select TagID || ':' || TagName || ':' || deleted from tags where TagID = 1")),
              QStringList{QStringLiteral("1:A:1")});
    // The surviving tag also takes over the spelling given in the rename.
    EXPECT_EQ(TTagSupport::GetTagName(2), QStringLiteral("b"));
}

TEST_F(Tags, LargeMergeAsksAndNoLeavesEverything)
{
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    AddTag(1, QStringLiteral("A"));
    AddTag(2, QStringLiteral("B"));
    // The recursive query counts i from 1 to 5001 and inserts one committed assignment of tag 1
    // per number, which is far quicker than 5001 single inserts.
    Exec(QStringLiteral("insert into tagrel (trackid, tagid, preview, deleted) with recursive n(i) as (select 1 union all "
                        "select i + 1 from n where i < 5001) select i, 1, 0, 0 from n"));
    const QStringList tagsBefore = TagRows();
    const int depth = GlobalConnection->SavepointDepth;
    // The answer has to be queued before the rename, which asks while it runs. After a No the
    // result is 0 instead of a tag id, and the savepoint depth, the tags and all 5001 assignments
    // must be as before.
    questions->QueueAnswer(qbNo);
    EXPECT_EQ(TTagSupport::RenameTag(1, QStringLiteral("B"), true), 0);
    ASSERT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(questions->Asked().first().Text.contains(QStringLiteral("5001 Zuordnungen")));
    EXPECT_EQ(GlobalConnection->SavepointDepth, depth);
    EXPECT_EQ(TagRows(), tagsBefore);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tagrel where tagid = 1 and deleted = 0 and preview = 0")), QStringLiteral("5001"));
    // The fixture's TearDown does not reset the question service, so the test does it here.
    SetQuestionService(nullptr);
}

TEST_F(Tags, DeleteAndRollbackRestoreCommittedTag)
{
    AddTag(1, QStringLiteral("live"));
    Assign(10, 1);
    Assign(11, 1, 1);
    TTagSupport::AddTagToGroup(1, 5);
    Exec(QStringLiteral("insert into artist (artistid, ArtistName, libid, main, deleted, preview) values (3, 'X', 1, 1, 0, 0)"));
    // Deleting treats the rows by their state: the committed assignment 10:1 is marked, while the
    // preview one 11:1 is removed at once. The group entry goes too, and an artist that names the
    // tag as its library gets null.
    TTagSupport::DeleteTag(1);
    EXPECT_EQ(TagRelRows(), QStringList{QStringLiteral("10:1:0:1")});
    EXPECT_EQ(TagRows(), QStringList{QStringLiteral("1:live:0:1")});
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from grouprel")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("select ifnull(libid, 'null') from artist")), QStringLiteral("null"));
    // Marked rows can be brought back, removed ones cannot: 10:1 returns, 11:1 stays gone.
    TTagSupport::Rollback();
    EXPECT_EQ(TagRelRows(), QStringList{QStringLiteral("10:1:0:0")});
    EXPECT_EQ(TagRows(), QStringList{QStringLiteral("1:live:0:0")});
}

TEST_F(Tags, CommitLeavesLibrariesUntilTheirOwnCommit)
{
    EXPECT_EQ(TTagSupport::GetLibraryTagCondition(), QString());
    AddTag(1, QStringLiteral(" Hauptsammlung"), 1);
    // Group 1 holds the libraries. Joining it is what makes tag 1 appear in the condition below
    // and what keeps CommitTags away from it.
    TTagSupport::AddTagToGroup(1, 1);
    AddTag(2, QStringLiteral("rock"), 1);
    Assign(10, 1, 1);
    Assign(10, 2, 1);
    Assign(11, 2, 0, 1);
    EXPECT_EQ(TTagSupport::GetLibraryTagCondition(), QStringLiteral(" and tagid not in (1) "));
    // The 3 matches the pending assignments, two previews and one deleted mark; the two preview
    // tag rows are not added to it. The id list names each tag once, although tag 2 has two
    // pending assignments.
    EXPECT_EQ(TTagSupport::GetNumberOfUncommittedTags(), 3);
    QList<int> uncommitted;
    TTagSupport::GetUncommittedTagIDs(uncommitted);
    EXPECT_EQ(uncommitted, (QList<int>{1, 2}));
    // Settles tag 2 in both directions: preview 10:2 becomes committed and the marked 11:2
    // disappears. Library tag 1 and its assignment stay in preview until CommitTag names that tag.
    TTagSupport::CommitTags();
    EXPECT_EQ(TagRelRows(), (QStringList{QStringLiteral("10:1:1:0"), QStringLiteral("10:2:0:0")}));
    EXPECT_EQ(TagRows(), (QStringList{QStringLiteral("1: Hauptsammlung:1:0"), QStringLiteral("2:rock:0:0")}));
    TTagSupport::CommitTag(1);
    EXPECT_EQ(TagRelRows(), (QStringList{QStringLiteral("10:1:0:0"), QStringLiteral("10:2:0:0")}));
    EXPECT_EQ(TTagSupport::GetNumberOfUncommittedTags(), 0);
}

TEST_F(Tags, KindsAndSystemTags)
{
    AddTag(1, QStringLiteral(" Hauptsammlung"));
    TTagSupport::AddTagToGroup(1, 1);
    AddTag(2, QStringLiteral("rock"));
    // The first call creates the tag under the next free id, 2 + 1 = 3; the second must find it
    // again. The regex tag then gets 4.
    const int playlist = TTagSupport::GetPlaylistTagID();
    EXPECT_EQ(playlist, 3);
    EXPECT_EQ(TTagSupport::GetPlaylistTagID(), 3);
    EXPECT_EQ(TTagSupport::GetRegexTagID(), 4);
    EXPECT_TRUE(TTagSupport::IsLibraryOrSystemTag(1));
    EXPECT_TRUE(TTagSupport::IsLibraryOrSystemTag(3));
    EXPECT_FALSE(TTagSupport::IsLibraryOrSystemTag(2));
    TTagList l;
    // Of the four tags three are listed, the library and the two system tags; the user tag is left
    // to GetUngroupedTags.
    TTagSupport::GetTagList(true, true, l);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].Name, QStringLiteral(" Hauptsammlung"));
    EXPECT_EQ(l[1].Name, QStringLiteral(" PLAYLIST"));
    TTagList user;
    TTagSupport::GetUngroupedTags(user);
    ASSERT_EQ(user.size(), 1);
    EXPECT_EQ(user[0].Id, 2);
}

// ------------------------------------------------------------- tag texts

TEST(TagTexts, ParseAndJoin)
{
    // Comma, plus and blank each end a name, so "rock, pop" yields an empty name between comma and
    // blank, and sorting puts it first. The tilde is dropped without splitting, which turns "b~c"
    // into "bc". Parsing does not apply the name check: "AC/DC" comes through although
    // IsValidTagName refuses a slash.
    struct Case {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"rock, pop", {QString(), QStringLiteral("pop"), QStringLiteral("rock")}},
        {"a+b~c", {QStringLiteral("a"), QStringLiteral("bc")}},
        {"  jazz  ", {QStringLiteral("jazz")}},
        {"", {}},
        {"AC/DC (live)", {QStringLiteral("AC/DC"), QStringLiteral("live")}},
    };
    for (const Case& c : cases) {
        // The list starts with an entry to show that parsing replaces the content instead of
        // appending to it.
        TTagList l{{QStringLiteral("old"), 3}};
        TTagSupport::ParseTagNames(QString::fromUtf8(c.text), l);
        QStringList names;
        for (const TTagEntry& e : l)
            names << e.Name;
        EXPECT_EQ(names, c.lines) << c.text;
    }
    // Joining sorts the names and puts one blank between them.
    EXPECT_EQ(TTagSupport::TagNamesToText({{QStringLiteral("rock"), 0}, {QStringLiteral("jazz"), 0}}), QStringLiteral("jazz rock"));
    EXPECT_EQ(TTagSupport::TagNamesToText({}), QString());
}

TEST_F(Tags, NormalizeExpressions)
{
    AddTag(5, QStringLiteral("rock"));
    AddTag(7, QStringLiteral("pop"));
    AddTag(9, QStringLiteral("jazz"));
    AddTag(2, QStringLiteral(" Main Collection"));
    // Names become ids, a comma stands for "or", a plus for "and", a tilde for "not". A blank
    // between two names counts as a plus, but next to an operator it is dropped: "rock, pop" gives
    // "5,7". The @ stands for the leading blank of a library name, and such a name may contain
    // blanks up to the next operator. The last entry carries its id directly and needs no tag row.
    struct Case {
        const char* expression;
        const char* canonical;
    } cases[] = {
        {"rock,pop", "5,7"},
        {"rock pop", "5+7"},
        {"rock+pop", "5+7"},
        {"~rock", "~5"},
        {"(rock,pop)+jazz", "(5,7)+9"},
        {"rock +~pop", "5+~7"},
        {"rock, pop", "5,7"},
        {"@Main Collection", "2"},
        {"@Main Collection+rock", "2+5"},
        {"", ""},
        {"\xC3\xBF##:12", "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTagSupport::NormalizeTagExpression(QString::fromUtf8(c.expression)), QString::fromUtf8(c.canonical))
            << c.expression;
    // An unknown name becomes a new preview tag; a forbidden one builds nothing.
    EXPECT_EQ(TTagSupport::NormalizeTagExpression(QStringLiteral("rock+blues")), QStringLiteral("5+10"));
    EXPECT_EQ(Scalar(QStringLiteral("select preview from tags where tagid = 10")), QStringLiteral("1"));
    EXPECT_THROW(TTagSupport::NormalizeTagExpression(QStringLiteral("@x+y'); drop table title; --")), EInvalidTag);
    // The query would fail if the title table were gone; 0 is right because this test adds no
    // titles.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title")), QStringLiteral("0"));
}

TEST_F(Tags, BuildTagFilterSelectsTheTitles)
{
    // The arguments are the table name, whether preview assignments count, the canonical
    // expression, and whether assignments marked deleted count. Blanks around the table name are
    // trimmed. The text is compared exactly, spacing included.
    const QString f = TTagSupport::BuildTagFilter(QStringLiteral(" title "), true, QStringLiteral("5,7"), false);
    const QString sub = QStringLiteral(" (title.trackid in  (     select tagx.trackid from tagrel tagx      where tagx.tagid = %1         and tagx.deleted = 0  ) ) ");
    EXPECT_EQ(f, sub.arg(5) + QStringLiteral(" OR ") + sub.arg(7));
    EXPECT_EQ(TTagSupport::BuildTagFilter(QStringLiteral("title"), true, QString(), false), QString());
    // Only canonical expressions reach the statement.
    for (const char* bad : {"5) or (1=1", "5; drop table title", "'5'", "rock"})
        EXPECT_THROW(TTagSupport::BuildTagFilter(QStringLiteral("title"), true, QString::fromLatin1(bad), false), EMelomark) << bad;
    // Without a table name the column stands unqualified, and with previews switched off the
    // subquery gets an extra condition.
    EXPECT_TRUE(TTagSupport::BuildTagFilter(QString(), false, QStringLiteral("5"), true).startsWith(QStringLiteral(" (trackid in")));
    EXPECT_TRUE(TTagSupport::BuildTagFilter(QString(), false, QStringLiteral("5"), true).contains(QStringLiteral("and tagx.preview = 0")));

    for (int t = 1; t <= 4; ++t)
        AddTitle(t, QStringLiteral("/m/%1.mp3").arg(t));
    // Track 1 has tag 5, track 2 has tag 7, track 3 has both, track 4 has tag 5 in preview, and
    // track 2 also has a removed tag 5.
    Assign(1, 5);
    Assign(2, 7);
    Assign(3, 5);
    Assign(3, 7);
    Assign(4, 5, 1);
    Assign(2, 5, 0, 1);
    EXPECT_EQ(Filtered(f), (QStringList{"1", "2", "3", "4"}));
    // Track 2 drops out, since its tag 5 is marked deleted. For "5+~7" tracks 1 and 4 remain,
    // because track 3 has tag 7 as well.
    EXPECT_EQ(Filtered(TTagSupport::BuildTagFilter(QStringLiteral("title"), true, QStringLiteral("5+7"), false)), QStringList{"3"});
    EXPECT_EQ(Filtered(TTagSupport::BuildTagFilter(QStringLiteral("title"), true, QStringLiteral("5+~7"), false)),
              (QStringList{"1", "4"}));
    // Without previews track 4 is lost; with previews and deleted marks both counted, as in the
    // next check, track 2 joins in.
    EXPECT_EQ(Filtered(TTagSupport::BuildTagFilter(QStringLiteral("title"), false, QStringLiteral("5"), false)),
              (QStringList{"1", "3"}));
    EXPECT_EQ(Filtered(TTagSupport::BuildTagFilter(QStringLiteral("title"), true, QStringLiteral("5"), true)),
              (QStringList{"1", "2", "3", "4"}));
}

// ----------------------------------------------------------- assignments

TEST_F(Tags, AddTagToTrackOnceAndRevivesRemovedRow)
{
    TTagSupport::AddTagToTrack(1, 5);
    TTagSupport::AddTagToTrack(1, 5);
    EXPECT_EQ(TagRelRows(), QStringList{QStringLiteral("1:5:1:0")});
    Assign(2, 5, 0, 1);
    // The removed row itself is turned into a preview, so no second row for track 2 appears.
    TTagSupport::AddTagToTrack(2, 5);
    EXPECT_EQ(TagRelRows(), (QStringList{QStringLiteral("1:5:1:0"), QStringLiteral("2:5:1:0")}));
    // A preview assignment is removed outright, a committed one such as 3:5 is marked and waits
    // for the commit.
    TTagSupport::RemoveTagFromTrack(1, 5);
    Assign(3, 5);
    TTagSupport::RemoveTagFromTrack(3, 5);
    EXPECT_EQ(TagRelRows(), (QStringList{QStringLiteral("2:5:1:0"), QStringLiteral("3:5:0:1")}));
}

TEST_F(Tags, AddTagsToTracksInsertsWhatIsMissingAndCleansDuplicates)
{
    AddTag(1, QStringLiteral("a"));
    AddTag(2, QStringLiteral("b"));
    Assign(1, 1);
    Assign(3, 2, 0, 1);
    Assign(3, 2, 0, 1);
    TTagList tags{{QStringLiteral("a"), 0}, {QStringLiteral("b"), 0}};
    // Each missing pair gets a preview row, and 1:1 stays committed. The two marked rows of 3:2
    // shrink to one, and next to it stands a new preview row; unlike AddTagToTrack, the batch does
    // not revive the marked row.
    TTagSupport::AddTagsToTracks({1, 2, 3}, tags);
    EXPECT_EQ(TagRelRows(), (QStringList{"1:1:0:0", "1:2:1:0", "2:1:1:0", "2:2:1:0", "3:1:1:0", "3:2:0:1", "3:2:1:0"}));
    // Creates a second live row for a pair that already has one. The call must leave one live and
    // mark the other deleted.
    Assign(1, 1);
    TTagSupport::AddTagsToTracks({1}, tags);
    EXPECT_EQ(Column(QStringLiteral("select deleted from tagrel where trackid = 1 and tagid = 1 order by deleted")),
              (QStringList{"0", "1"}));
    TTagList bad{{QStringLiteral("hard rock"), 0}};
    EXPECT_THROW(TTagSupport::AddTagsToTracks({1}, bad), EInvalidTag);
}

TEST_F(Tags, RemovalRunsInBatchesOf801)
{
    QList<int> tracks;
    for (int i = 1; i <= 2000; ++i)
        tracks << i;
    Exec(QStringLiteral("insert into tagrel (trackid, tagid, preview, deleted) with recursive n(i) as (select 1 union all "
                        "select i + 1 from n where i < 2000) select i, 5, 0, 0 from n"));
    QStringList updates;
    // Collects the marking updates as they are executed. The function holds a reference to a local
    // list, so it has to be taken off the connection again before the test ends.
    GlobalConnection->StatementTrace = [&](const QString& s) {
        if (s.startsWith(QLatin1String("update TagRel set deleted = 1 where")))
            updates << s;
    };
    TTagList tags{{QString(), 5}};
    // The tag is named by its id alone and has no row in tags. The 2000 tracks split into 1 to
    // 801, 802 to 1602 and 1603 to 2000, hence three updates.
    TTagSupport::RemoveTagsFromTracks(tracks, tags);
    GlobalConnection->StatementTrace = nullptr;
    ASSERT_EQ(updates.size(), 3);
    EXPECT_TRUE(updates[0].contains(QStringLiteral("(trackid in (1,2,")));
    EXPECT_TRUE(updates[0].contains(QStringLiteral(",801)")));
    EXPECT_TRUE(updates[1].contains(QStringLiteral("(trackid in (802,")));
    EXPECT_TRUE(updates[2].contains(QStringLiteral(",2000)")));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tagrel where deleted = 1")), QStringLiteral("2000"));
}

TEST_F(Tags, MoveTagsToTrack)
{
    Assign(1, 5);
    Assign(1, 6, 1);
    Assign(1, 7);
    Assign(2, 7, 1);
    // The target takes over the state of each assignment. Committed 1:5 arrives as committed and
    // leaves a marked row at the source; preview 1:6 moves without trace. Where both tracks have
    // tag 7, the committed state of the source wins over the preview of the target.
    TTagSupport::MoveTagsToTrack(1, 2);
    EXPECT_EQ(TagRelRows(), (QStringList{"1:5:0:1", "1:7:0:1", "2:5:0:0", "2:6:1:0", "2:7:0:0"}));
}

TEST_F(Tags, ListsOfTitlesAndStatistics)
{
    AddTag(1, QStringLiteral(" Hauptsammlung"));
    TTagSupport::AddTagToGroup(1, 1);
    AddTag(2, QStringLiteral("rock"));
    AddTag(3, QStringLiteral("jazz"));
    AddTag(4, QStringLiteral("unused"));
    AddTag(5, QStringLiteral(" PLAYLIST"));
    TTagSupport::AddTagToGroup(5, 2);
    AddTitle(1, QStringLiteral("/m/1.mp3"), 1, 10, 0, 0, 1, QString(), 1500, 100);
    AddTitle(2, QStringLiteral("/m/2.mp3"), 1, 10, 0, 0, 1, QString(), 1500, 50.5);
    // This title is marked deleted and has a conspicuous size, so that a total which wrongly
    // includes it stands out.
    AddTitle(3, QStringLiteral("/m/3.mp3"), 1, 11, 0, 1, 1, QString(), 9999, 1);
    for (int t : {1, 2, 3})
        Assign(t, 2);
    Assign(1, 1);
    Assign(1, 5);
    Assign(1, 3, 1);

    TTagList l;
    // The three last flags choose library and system tags, user tags, and preview assignments.
    // Choosing neither kind of tag is an error, not an empty list.
    EXPECT_THROW(TTagSupport::GetTagsOfTrack(1, false, l, false, false, true), EMelomark);
    TTagSupport::GetTagsOfTrack(1, false, l, true, true, true);
    EXPECT_EQ(l.size(), 4);
    // User tags without previews: jazz is only a preview on this track, which leaves rock.
    TTagSupport::GetTagsOfTrack(1, false, l, false, true, false);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Name, QStringLiteral("rock"));
    TTagSupport::GetLibrariesOfTrack(1, false, l, true);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].Id, 1);
    QString text;
    TTagSupport::GetUserTagTextOfTrack(1, false, text, true);
    EXPECT_EQ(text, QStringLiteral("jazz rock"));
    // Group -1 stands for tags in no group, here rock and jazz.
    TTagSupport::GetTagsOfTrackInGroup(1, false, l, -1, true);
    EXPECT_EQ(l.size(), 2);
    // The lists of both tracks are merged: rock is on each of them but is counted once.
    TTagSupport::GetTagsOfTracks({1, 2}, false, l, false, true, true);
    EXPECT_EQ(l.size(), 2);

    QList<int> tracks;
    TTagSupport::GetTracksOfTag(2, tracks);
    // The deleted title 3 is included here, in contrast to the totals of GetTrackStatsOfTag.
    EXPECT_EQ(tracks.size(), 3);
    EXPECT_TRUE(TTagSupport::TrackHasTag(2, 2));
    EXPECT_FALSE(TTagSupport::TrackHasTag(2, 3));

    // In this list Id holds the number of assignments, not the id of the tag: rock is tag 2 but
    // shows 3. Grouped tags are left out, unused ones appear with 0.
    TTagSupport::GetTagStats(l);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].Name, QStringLiteral("jazz"));
    EXPECT_EQ(l[0].Id, 1);
    EXPECT_EQ(l[1].Name, QStringLiteral("rock"));
    EXPECT_EQ(l[1].Id, 3);
    EXPECT_EQ(l[2].Name, QStringLiteral("unused"));
    EXPECT_EQ(l[2].Id, 0);

    // The start values of -1 cannot come from a sum, so they reveal a result that was not written.
    // Titles 1 and 2 give 1500 + 1500 = 3000 and 100 + 50.5 = 150.5.
    int count = -1;
    double duration = -1, size = -1;
    TTagSupport::GetTrackStatsOfTag(2, count, duration, size);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(size, 3000.0);
    EXPECT_DOUBLE_EQ(duration, 150.5);
    TTagSupport::GetTrackStatsOfTag(4, count, duration, size);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(size, 0.0);
    EXPECT_EQ(duration, 0.0);

    QList<QPair<int, int>> albums;
    TTagSupport::GetAlbumCountsOfTag(2, albums);
    EXPECT_EQ(albums, (QList<QPair<int, int>>{{10, 2}}));
}

TEST_F(Tags, ChangesAreAnnouncedAsLibraryEvents)
{
    // Take returns the events since the last call and empties the log, so each check covers just
    // the calls between two Takes.
    mmktest::LibraryEventLog log;
    TTagSupport::GetTagID(QStringLiteral("rock"), true, false);
    EXPECT_EQ(log.Take(), (QStringList{"tags:1", "pending:1"})) << "a new tag";
    TTagSupport::GetTagID(QStringLiteral("rock"), true, false);
    TTagSupport::CreateTagWithID(9, QStringLiteral("restored"));
    EXPECT_EQ(log.Take(), QStringList()) << "an existing tag, a restored one";
    TTagSupport::AddTagToTrack(1, 1);
    EXPECT_EQ(log.Take(), (QStringList{"tags:1", "titles:1", "pending:1"}));
    TTagSupport::AddTagToTrack(1, 1);
    // Track 2 does not have the tag, so the removal finds nothing and must stay silent, like the
    // repeated addition before it.
    TTagSupport::RemoveTagFromTrack(2, 1);
    EXPECT_EQ(log.Take(), QStringList()) << "nothing changed";
    TTagSupport::RemoveTagFromTrack(1, 1);
    EXPECT_EQ(log.Take(), (QStringList{"tags:1", "titles:1", "pending:1"}));
    TTagSupport::AddTagToGroup(1, 1);
    EXPECT_EQ(log.Take(), (QStringList{"tags:1", "pending:1"}));
    TTagSupport::AddTagToGroup(1, 1);
    EXPECT_EQ(log.Take(), QStringList());
    const int jazz = TTagSupport::GetTagID(QStringLiteral("jazz"), true, false);
    // Discards the events of creating the tag, so that the rename is checked alone. The new id is
    // 10, one above the restored 9, which shows that the number behind "tags:" is the tag id.
    log.Take();
    EXPECT_EQ(TTagSupport::RenameTag(jazz, QStringLiteral("bebop"), true), jazz);
    EXPECT_EQ(log.Take(), (QStringList{QStringLiteral("tags:%1").arg(jazz), "pending:1"}));
}
