// The consistency check: seeded faulty libraries for each repair, the whole
// run with its report and error summary, and a sound library left sound.
#include "TagTestUtil.h"

#include "common/TestEnv.h"
#include "core/QuestionService.h"
#include "database/ConsistencyCheck.h"
#include "database/SchemaUpdate.h"

#include <QDir>
#include <QRegularExpression>

using namespace dbtest;
using namespace tagtest;

namespace {

// Writes the name as given and a lower-cased copy into ArtistNameCI, the column tests use to make
// two artists look alike. row_id is left out of the insert, so one artistid may be added twice to
// seed duplicates. The parameters run preview, main while the columns run main, deleted, preview;
// the placeholder numbers follow the columns. Later arg calls fill the lowest placeholder left, so
// a name must not contain a percent sign followed by a digit.
void AddArtist(int id, const QString& name, int preview = 0, int main = 1)
{
    Exec(QStringLiteral("insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (%1, %2, %3, %4, 0, %5)")
             .arg(id)
             .arg(SQLQuoted(name), SQLQuoted(name.toLower()))
             .arg(main)
             .arg(preview));
}

// Inserts a live album row. A compilation is seeded with sampler 1 and artist -1, a normal album
// with sampler 0 and a real artist id. Neither the artist nor the folder has to exist, which is
// how tests build dangling references. To pass main = 0, sampler and preview must be spelled out
// first.
void AddAlbum(int id, const QString& name, int artist, int folder, int sampler = 0, int preview = 0, int main = 1)
{
    Exec(QStringLiteral("insert into album (albumid, AlbumName, AlbumNameCI, artistid, folderid, sampler, main, deleted, preview) "
                        "values (%1, %2, %3, %4, %5, %6, %7, 0, %8)")
             .arg(id)
             .arg(SQLQuoted(name), SQLQuoted(name.toLower()))
             .arg(artist)
             .arg(folder)
             .arg(sampler)
             .arg(main)
             .arg(preview));
}

// Inserts a live, committed folder; parent 0 puts it at the top level. The parent is not checked,
// so a folder may name itself or a missing folder. Rows that need deleted or preview set are
// written with plain SQL in the tests.
void AddFolder(int id, const QString& name, int parent, int sampler = 0)
{
    Exec(QStringLiteral("insert into folders (folderid, foldername, parentfolderid, samplerfolder, sortorder, deleted, preview) "
                        "values (%1, %2, %3, %4, 0, 0, 0)")
             .arg(id)
             .arg(SQLQuoted(name))
             .arg(parent)
             .arg(sampler));
}

// Matches the start of a line, so tests can check messages whose tail varies, such as a generated
// identifier or a folder path. A text that ends in a number also matches longer numbers: "table
// Artist: 1" would accept "table Artist: 12".
bool HasLine(const TConsistencyCheck& c, const QString& start)
{
    for (const QString& l : c.ReportLines())
        if (l.startsWith(start))
            return true;
    return false;
}

// Returns the matches in report order, for tests that count lines or look at their endings.
// Callers read one line with value(0), which gives an empty string when nothing matched, so the
// expectation fails instead of the program stopping.
QStringList LinesStarting(const TConsistencyCheck& c, const QString& start)
{
    QStringList r;
    for (const QString& l : c.ReportLines())
        if (l.startsWith(start))
            r << l;
    return r;
}

// Gives a test an open global connection and a scripted question service in place of the
// interactive one, so a check that asks something does not wait for a user. Both are global state,
// set up before the body and taken down after it.
class Consistency : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no SQL runs without a
        // connection; TearDown is still called.
        ASSERT_TRUE(OpenConnection());
        // The fixture keeps its own pointer to the service so that a test can read what was asked
        // after the check has run.
        m_questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(m_questions);
    }
    void TearDown() override
    {
        // The service is global; clearing it keeps this test's script from answering questions in
        // a later test.
        SetQuestionService(nullptr);
        FreeGlobalConnection();
    }
    std::shared_ptr<TScriptedQuestionService> m_questions;
};

} // namespace

// Starts from empty tag tables, lets the check rebuild the tag, the group and the link between
// them, then repeats it to show that nothing is added twice.
TEST_F(Consistency, TagGroupsAreRestoredOnce)
{
    ClearTagTables();
    TConsistencyCheck::CheckTagGroups();
    EXPECT_EQ(TagRows(), QStringList{QStringLiteral("1: Hauptsammlung:0:0")});
    // The key is the upper-cased name including the umlaut. SQLite's built-in upper() changes
    // ASCII letters only, so a key built with it would keep the small "ä" and fail here.
    EXPECT_EQ(Scalar(QStringLiteral("select GroupName || '|' || GroupKey from taggroups where groupid = 1")),
              QStringLiteral("Tragbare Endgeräte|TRAGBARE ENDGERÄTE"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from grouprel where groupid = 1 and tagid = 1")), QStringLiteral("1"));
    // Removes just the link while tag and group stay. The first call below has to put the link
    // back and the second has to find everything present, so all three counts end at 1.
    Exec(QStringLiteral("delete from grouprel"));
    TConsistencyCheck::CheckTagGroups();
    TConsistencyCheck::CheckTagGroups();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tags")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from taggroups")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from grouprel")), QStringLiteral("1"));
}

// Titles 1 and 2 name the same file apart from letter case, one through its file name and the
// other through its source name, yet carry the sums S1 and S2. Neither sum can be relied on, so
// both become null. Titles 4 and 5 also share a file but agree on X, and keep it.
TEST_F(Consistency, Md5OfOneFileNameWithTwoSumsIsCleared)
{
    AddTitle(1, QStringLiteral("/m/a_b.mp3"));
    AddTitle(2, QString(), 1, 1, 1, 0, 1, QStringLiteral("/M/A_B.MP3"));
    // Differs from title 1 where that has an underscore. In a LIKE pattern an underscore matches
    // any character, so a comparison without escaping would count this as the same file and clear
    // S3 as well.
    AddTitle(3, QStringLiteral("/m/axb.mp3"));
    AddTitle(4, QStringLiteral("/m/same.mp3"));
    AddTitle(5, QString(), 1, 1, 1, 0, 1, QStringLiteral("/m/same.mp3"));
    // Builds a different sum for each of the three rows: S1, S2 and S3.
    Exec(QStringLiteral("update title set md5sum = 'S' || trackid where trackid in (1, 2, 3)"));
    Exec(QStringLiteral("update title set md5sum = 'X' where trackid in (4, 5)"));
    QList<int> positions;
    TConsistencyCheck::ResetInvalidMd5sum([&](int p, int m) {
        EXPECT_EQ(m, 10);
        positions << p;
    });
    // The maximum is 10 for five titles. Positions rise and end at the maximum, but some values
    // are skipped, so a progress display must not expect every step.
    EXPECT_EQ(positions, (QList<int>{3, 4, 6, 8, 9, 10}));
    EXPECT_EQ(Column(QStringLiteral("select trackid || ':' || ifnull(md5sum, 'null') from title order by trackid")),
              (QStringList{"1:null", "2:null", "3:S3", "4:X", "5:X"}));
    // The working tables must be gone afterwards, or they would stay behind in the user's library.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from sqlite_master where name in ('tmp', 'tmpres')")), QStringLiteral("0"));
}

// Feeds the index step a script of its own and checks which lines it runs, how it counts them and
// what a failing line does in both modes.
TEST_F(Consistency, IndexScriptDropsRecreatesAndToleratesFailures)
{
    // The script name is appended directly to this string, so the folder has to end in a slash.
    const QString dir = mmktest::FreshDir(QStringLiteral("sql")) + QLatin1Char('/');
    QFile f(dir + QStringLiteral("UPDATE_0.lsql"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line tries one rule. The table line must be ignored; the first index replaces one of
    // the same name with other columns; the broken one fails for lack of its table; the unique
    // index must be recognised too; the upper-case line is not picked up, since the match is
    // case-sensitive.
    f.write("create table x (a);\n"
            "create index idx_title_md5sum on title (md5sum, trackid);\n"
            "create index idx_broken on nosuchtable (a);\n"
            "create unique index idx_tags_unique on tags (TagID, TagKey);\n"
            "CREATE INDEX idx_upper on title (puid);\n");
    // Closing flushes the buffered text to disk; the check opens the file by itself and could
    // otherwise read an empty script.
    f.close();
    SetUpdateScriptFolder(dir);
    // Five lines give 2: idx_title_md5sum and idx_tags_unique were created, idx_broken failed and
    // was tolerated, and the other two were not run.
    EXPECT_EQ(TConsistencyCheck::RunIndexScript(true), 2);
    // The stored SQL mentions trackid, which proves that the index now comes from this script and
    // not from an earlier definition under the same name.
    EXPECT_TRUE(Scalar(QStringLiteral("select sql from sqlite_master where name = 'idx_title_md5sum'")).contains(QStringLiteral("trackid")));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from sqlite_master where name in ('idx_tags_unique')")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from sqlite_master where name in ('x', 'idx_upper')")), QStringLiteral("0"));
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("Error executing line: create index idx_broken on nosuchtable (a);")));
    // With false the same broken line ends the step with an exception instead of a log entry.
    EXPECT_THROW(TConsistencyCheck::RunIndexScript(false), std::exception);
    // The folder setting outlives this test, so it is reset for those that run later in the same
    // process.
    SetUpdateScriptFolder(QString());
}

// Seeds three odd flags: deleted = -1 on a title, preview = -1 on a tag, and isvbr = 2. The first
// two become 1 and make the result 2; the 2 in isvbr is neither changed nor counted.
TEST_F(Consistency, BooleanFlagsOfMinusOneBecomeOne)
{
    AddTitle(1, QStringLiteral("/m/1.mp3"), 1, 1, 0, -1);
    AddTag(3, QStringLiteral("x"), -1);
    Exec(QStringLiteral("update title set isvbr = 2 where trackid = 1"));
    EXPECT_EQ(TConsistencyCheck::CheckBooleanFields(), 2);
    // The two columns are joined as text, so "12" reads as deleted 1 followed by isvbr 2.
    EXPECT_EQ(Scalar(QStringLiteral("select deleted || isvbr from title")), QStringLiteral("12"));
    EXPECT_EQ(Scalar(QStringLiteral("select preview from tags where tagid = 3")), QStringLiteral("1"));
    // A second pass finds no -1 left and returns 0, so the repair can be repeated without harm.
    EXPECT_EQ(TConsistencyCheck::CheckBooleanFields(), 0);
}

// Three titles point to album 7 and two of them to artist 7, none of which exist. However many
// titles refer to a missing id, one row must be created for it.
TEST_F(Consistency, MissingArtistAndAlbumAreRecreatedOnce)
{
    AddTitle(1, QStringLiteral("/m/1.mp3"), 7, 7);
    AddTitle(2, QStringLiteral("/m/2.mp3"), 7, 7);
    AddTitle(3, QStringLiteral("/m/3.mp3"), -1, 7);
    TConsistencyCheck c;
    c.CheckReferences();
    EXPECT_EQ(Column(QStringLiteral("select main || preview || deleted || ':' || ArtistName from artist where artistid = 7")).size(), 1);
    const QString artistName = Scalar(QStringLiteral("select ArtistName from artist where artistid = 7"));
    // The real name is lost, so the new row gets a generated identifier that starts with a brace.
    // The name is read back here because the report line checked below must quote the same one.
    EXPECT_TRUE(artistName.startsWith(QLatin1Char('{')));
    EXPECT_EQ(Scalar(QStringLiteral("select main || preview || deleted from artist where artistid = 7")), QStringLiteral("100"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where albumid = 7")), QStringLiteral("1"));
    // Reads as sampler 1, artist -1, folder 3, then main 1 and preview 0 joined as "10". The album
    // is rebuilt as a compilation, matching its titles, which do not share one artist.
    EXPECT_EQ(Scalar(QStringLiteral("select sampler || ':' || artistid || ':' || folderid || ':' || main || preview from album where albumid = 7")),
              QStringLiteral("1:-1:3:10"));
    EXPECT_EQ(LinesStarting(c, QStringLiteral("+++ artist 7 was recreated using identifier \"") + artistName + QLatin1Char('"')).size(), 1);
    EXPECT_EQ(LinesStarting(c, QStringLiteral("+++ album 7 was recreated using identifier \"{")).size(), 1);
    EXPECT_TRUE(HasLine(c, QStringLiteral("TrackID 1 (del=0, prev=0), albumID 7, refers to artistID 7 which does not exist. Trackname=Track 1")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Check done, 6 error(s) fixed.")));

    // A new object starts with an empty report, so lines of the first run cannot satisfy these
    // expectations. The second run still counts one fix, but recreates nothing: no line starts
    // with "+++".
    TConsistencyCheck again;
    again.CheckReferences();
    EXPECT_TRUE(HasLine(again, QStringLiteral("Check done, 1 error(s) fixed.")));
    EXPECT_FALSE(HasLine(again, QStringLiteral("+++")));
}

// Two rows share artistid 5. The one with the lower row_id stays live and the later one is marked
// deleted, not removed, so its data can still be looked up.
TEST_F(Consistency, DuplicateIdsAreSoftDeletedAndListed)
{
    AddArtist(5, QStringLiteral("First"));
    AddArtist(5, QStringLiteral("Second"));
    AddArtist(6, QStringLiteral("Alone"));
    TConsistencyCheck c;
    c.CheckUnique();
    EXPECT_EQ(Column(QStringLiteral("select ArtistName || ':' || deleted from artist where artistid = 5 order by row_id")),
              (QStringList{"First:0", "Second:1"}));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Duplicate records in table Artist: 1")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("#\trow_id\tartistid\tArtistName")));
    // The listing numbers the rows from 1 and shows the kept row along with the duplicate: "1" is
    // First and "2" is Second.
    EXPECT_EQ(LinesStarting(c, QStringLiteral("1\t")).size(), 1);
    EXPECT_TRUE(LinesStarting(c, QStringLiteral("2\t")).value(0).contains(QStringLiteral("\tSecond\t")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("No duplicates found in table Title")));
    // Counts the surplus row, not both rows that share the id.
    EXPECT_EQ(c.DuplicateTotal(), 1);
}

// Album 4 has a single row and its main flag is 0, so no row stands for the album. The check sets
// the flag on that row; a table without such a case gets the "no errors" line instead.
TEST_F(Consistency, MainRowIsRestored)
{
    AddAlbum(4, QStringLiteral("No main"), 1, 1, 0, 0, 0);
    TConsistencyCheck c;
    c.CheckMain();
    EXPECT_EQ(Scalar(QStringLiteral("select main from album where albumid = 4")), QStringLiteral("1"));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Check for table Album done, 1 error(s) found, 1 error(s) fixed")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Check for table Artist done, no errors found.")));
}

// Seeds a chain of four levels (10, 11, 12, 13), a folder that is its own parent, and built-in
// folder 2 moved below folder 10. All of them end with parent 0, including 11, which sat just one
// level down.
TEST_F(Consistency, FolderTreeIsKeptAtThreeLevels)
{
    AddFolder(10, QStringLiteral("Top"), 0);
    AddFolder(11, QStringLiteral("Mid"), 10);
    AddFolder(12, QStringLiteral("Low"), 11);
    AddFolder(13, QStringLiteral("Deep"), 12);
    AddFolder(20, QStringLiteral("Self"), 20);
    // Folders 1 to 4 come with the library and belong at the top level, so the check has to move
    // this one back.
    Exec(QStringLiteral("update folders set parentfolderid = 10 where folderid = 2"));
    TConsistencyCheck c;
    c.CheckFolders();
    EXPECT_EQ(Column(QStringLiteral("select folderid || ':' || parentfolderid from folders where deleted = 0 order by folderid")),
              (QStringList{"1:0", "2:0", "3:0", "4:0", "10:0", "11:0", "12:0", "13:0", "20:0"}));
    EXPECT_TRUE(HasLine(c, QStringLiteral("FIXED: Folder Deep rearranged to base folder")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("FIXED: Folder Low rearranged to base folder")));
    // Moved folders get their own FIXED lines and do not enter the closing count, which is why the
    // report can still end with "no errors".
    EXPECT_TRUE(HasLine(c, QStringLiteral("Check done, no errors.")));
}

// Mixes two kinds of damage: a folder row with an invalid id, which gets a new one, and references
// to folders 40, 41 and 42, which have no row and are created under the ids already in use.
TEST_F(Consistency, InvalidAndMissingFoldersAreFixed)
{
    AddFolder(-1, QStringLiteral("Broken"), 0);
    AddAlbum(1, QStringLiteral("In broken"), 1, -1);
    AddAlbum(2, QStringLiteral("Lost comp"), -1, 40, 1);
    AddAlbum(3, QStringLiteral("Lost normal"), 1, 41);
    AddFolder(30, QStringLiteral("Orphan"), 42);
    TConsistencyCheck c;
    c.CheckFolders();
    const QString newId = Scalar(QStringLiteral("select folderid from folders where foldername = 'Broken'"));
    // 31 follows 30, the highest folderid stored at that moment. Ids 40 to 42 are merely referred
    // to and have no rows yet, so the order of the repairs matters for this number.
    EXPECT_EQ(newId, QStringLiteral("31"));
    // The album has to follow the new id, otherwise the renumbering would itself leave a dangling
    // reference.
    EXPECT_EQ(Scalar(QStringLiteral("select folderid from album where albumid = 1")), newId);
    EXPECT_TRUE(HasLine(c, QStringLiteral("Fixed invalid folderid -1")));
    // The kind of a new folder comes from what refers to it: 40 holds a compilation and becomes a
    // sampler folder, 41 holds a normal album, and 42 is just the parent of folder 30. All three
    // are marked as previews.
    EXPECT_EQ(Column(QStringLiteral("select folderid || ':' || samplerfolder || ':' || preview || ':' || sortorder from folders "
                                    "where folderid in (40, 41, 42) order by folderid")),
              (QStringList{"40:1:1:9999999", "41:0:1:9999999", "42:0:1:9999999"}));
    EXPECT_TRUE(HasLine(c, QStringLiteral("+++ FolderID=40 was recreated using identifier \"{")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Check done, 3 error(s) fixed.")));
}

// Tag 9 is assigned but has no row. Of its four assignments, the exact repeat goes and so does the
// one for title 77, which does not exist. The assignment whose last value is 1 differs from the
// first and therefore stays.
TEST_F(Consistency, TagsWithoutRowAndDuplicateAssignments)
{
    ClearTagTables();
    AddTitle(1, QStringLiteral("/m/1.mp3"));
    Assign(1, 9);
    Assign(1, 9);
    Assign(1, 9, 0, 1);
    Assign(77, 9);
    TConsistencyCheck c;
    c.CheckTags();
    const QStringList tags = Column(QStringLiteral("select TagID || ':' || preview || ':' || substr(TagName, 1, 1) from tags"));
    // The recreated tag is a preview and its name starts with a brace, a generated identifier as
    // for artists and albums.
    EXPECT_EQ(tags, QStringList{QStringLiteral("9:1:{")});
    EXPECT_EQ(TagRelRows(), (QStringList{"1:9:0:0", "1:9:0:1"}));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Creating new tag for id=9 with name \"{")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Check done, 1 error(s) fixed")));
    // Removed duplicates go to the log and not into the report count, which stays at 1 for the new
    // tag. The text is compared as the program spells it, so a change of wording has to be made in
    // both places.
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("Removed 1 duplicate tag-assignemt(s)")));
    TConsistencyCheck again;
    again.CheckTags();
    EXPECT_TRUE(HasLine(again, QStringLiteral("Check done, no errors found.")));
}

// Albums 10 to 12 are compilations in normal folder 1, and album 13 is a normal album in
// compilation folder 2. The number of artists among the titles decides: one artist makes a normal
// album, several move the album to the compilation folder, and no titles at all remove it.
TEST_F(Consistency, CompilationsInNormalFoldersAndNormalAlbumsInCompilationFolders)
{
    AddArtist(1, QStringLiteral("Solo"));
    AddArtist(2, QStringLiteral("Other"));
    AddAlbum(10, QStringLiteral("One artist"), -1, 1, 1);
    AddAlbum(11, QStringLiteral("Many artists"), -1, 1, 1);
    AddAlbum(12, QStringLiteral("Empty"), -1, 1, 1);
    AddAlbum(13, QStringLiteral("Normal in comp folder"), 1, 2, 0);
    AddTitle(1, QStringLiteral("/m/1.mp3"), 1, 10);
    AddTitle(2, QStringLiteral("/m/2.mp3"), 1, 10);
    AddTitle(3, QStringLiteral("/m/3.mp3"), 1, 11);
    AddTitle(4, QStringLiteral("/m/4.mp3"), 2, 11);
    TConsistencyCheck c;
    c.CheckNonSampler();
    // The test does not fix the id of the normal album that receives the tracks, so it is read
    // from title 1. Title 2 must lead to the same album, or the two tracks would have been split
    // up.
    const QString target = Scalar(QStringLiteral("select albumid from title where trackid = 1"));
    EXPECT_EQ(Scalar(QStringLiteral("select albumname || ':' || artistid || ':' || folderid || ':' || sampler from album where "
                                    "albumid = %1 and deleted = 0 and main = 1").arg(target)),
              QStringLiteral("One artist:1:1:0"));
    EXPECT_EQ(Scalar(QStringLiteral("select albumid from title where trackid = 2")), target);
    // Album 11 has titles of artists 1 and 2, so it really is a compilation: it keeps its id and
    // its flag, and just the folder changes from 1 to 2.
    EXPECT_EQ(Scalar(QStringLiteral("select folderid || ':' || sampler from album where albumid = 11 and deleted = 0")), QStringLiteral("2:1"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where albumid = 12")), QStringLiteral("0"));
    // Here the folder decides instead: the album stays where it is, becomes a compilation and
    // gives up its artist for -1.
    EXPECT_EQ(Scalar(QStringLiteral("select sampler || ':' || artistid from album where albumid = 13")), QStringLiteral("1:-1"));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Invalid Sampler-Album \"One artist\" in folder ")));
    EXPECT_TRUE(LinesStarting(c, QStringLiteral("Invalid Sampler-Album \"One artist\"")).value(0).endsWith(
        QStringLiteral(", reassigned 2 track(s) to Artist \"Solo\"")));
    EXPECT_TRUE(LinesStarting(c, QStringLiteral("Invalid Sampler-Album \"Many artists\"")).value(0).contains(
        QStringLiteral(", moved 2 track(s) to default Sampler-Folder \"")));
    EXPECT_TRUE(LinesStarting(c, QStringLiteral("Invalid Non-Sampler-Album \"Normal in comp folder\"")).value(0).endsWith(
        QStringLiteral(", converted to sampler.\"")));
}

// The committed artist wins over the preview although the preview has the lower id and was added
// first. Titles and albums must both be moved from 1 to 2 before artist 1 can go.
TEST_F(Consistency, DuplicateArtistsEndAsTheCommittedOne)
{
    AddArtist(1, QStringLiteral("preview first"), 1);
    AddArtist(2, QStringLiteral("Committed"), 0);
    // Gives both artists one comparison name while their visible names differ, so the duplicate is
    // found by ArtistNameCI.
    Exec(QStringLiteral("update artist set ArtistNameCI = 'same'"));
    AddTitle(1, QStringLiteral("/m/1.mp3"), 1, 1);
    AddAlbum(1, QStringLiteral("A"), 1, 1);
    TConsistencyCheck c;
    EXPECT_EQ(c.CheckArtists(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select artistid from title")), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("select artistid from album")), QStringLiteral("2"));
    EXPECT_EQ(Column(QStringLiteral("select artistid from artist where main = 1 and deleted = 0")), QStringList{QStringLiteral("2")});
    EXPECT_TRUE(HasLine(c, QStringLiteral("Fixing artist same")));
}

// A track by another artist on a normal album may be intended, so the check names album and track
// but leaves artist 2 on the title.
TEST_F(Consistency, GuestArtistsOfNormalAlbumsAreReportedNotChanged)
{
    AddAlbum(1, QStringLiteral("With guest"), 1, 1);
    AddTitle(1, QStringLiteral("/m/1.mp3"), 1, 1);
    AddTitle(2, QStringLiteral("/m/2.mp3"), 2, 1);
    TConsistencyCheck c;
    c.CheckArtistsOfNormalAlbums();
    EXPECT_EQ(Column(QStringLiteral("select artistid from title order by trackid")), (QStringList{"1", "2"}));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Problematic album: id=1, name=With guest")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("  TrackID 2 has artistID 2 instead of 1.")));
}

// Seeds one title per case: a present file, a missing one, a preview with its source, a preview
// without a source, and a deleted track. The three checks run into one report and must change no
// row.
TEST_F(Consistency, FileChecksUseTheStoredPathAndChangeNothing)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("files"));
    // Opening for writing creates an empty file, and the temporary object closes it at the end of
    // the statement. The upper-case extension matters on a case-sensitive file system, where a
    // path with altered case would not be found.
    QFile(dir + QStringLiteral("/Song.MP3")).open(QIODevice::WriteOnly);
    AddTitle(1, dir + QStringLiteral("/Song.MP3"));
    AddTitle(2, dir + QStringLiteral("/Missing.mp3"));
    // The target new.mp3 does not exist, but this is a preview: its source is what gets checked,
    // and that is present.
    AddTitle(3, dir + QStringLiteral("/new.mp3"), 1, 1, 1, 0, 1, dir + QStringLiteral("/Song.MP3"));
    AddTitle(4, dir + QStringLiteral("/new2.mp3"), 1, 1, 1, 0, 1);
    AddTitle(5, dir + QStringLiteral("/Deleted.mp3"), 1, 1, 0, 1);
    TConsistencyCheck c;
    c.CheckOriginal();
    c.CheckPreview();
    c.CheckDeleted();
    // Compares the whole list, so the preview titles must not show up here although their target
    // files do not exist either.
    EXPECT_EQ(LinesStarting(c, QStringLiteral("File does not exist: ")), QStringList{QStringLiteral("File does not exist: ") + dir + QStringLiteral("/Missing.mp3")});
    EXPECT_TRUE(HasLine(c, QStringLiteral("Sourcefile is empty! Affected filename: ") + dir + QStringLiteral("/new2.mp3")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Track was deleted: ") + dir + QStringLiteral("/Deleted.mp3")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("(These are no errors if the files were deleted manually!)")));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where deleted = 0")), QStringLiteral("4"));
}

// What a commit that swept up another program's imported titles left: rows
// marked committed that name no file, with or without the source name.
TEST_F(Consistency, ACommittedTitleWithoutAFileNameIsReported)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("files"));
    QFile(dir + QStringLiteral("/Song.mp3")).open(QIODevice::WriteOnly);
    AddTitle(1, dir + QStringLiteral("/Song.mp3"));
    AddTitle(2, QString());
    // A source name does not help a committed title: the file it should own is still not named, so
    // it is reported like title 2.
    AddTitle(3, QString(), 1, 1, 0, 0, 1, dir + QStringLiteral("/Song.mp3"));
    // A name of spaces counts as no name for the check. The query at the end compares with an
    // empty string and does not see this row, which is why it expects 2 and not 3.
    AddTitle(4, QStringLiteral("   "));
    // A preview without a file name yet is what an import leaves: no fault here.
    AddTitle(5, QString(), 1, 1, 1, 0, 1, dir + QStringLiteral("/Song.mp3"));
    TConsistencyCheck c;
    c.CheckOriginal();
    c.CheckPreview();
    EXPECT_EQ(LinesStarting(c, QStringLiteral("Committed track without a file name")),
              (QStringList{QStringLiteral("Committed track without a file name (trackid 2): Track 2"),
                           QStringLiteral("Committed track without a file name (trackid 3): Track 3"),
                           QStringLiteral("Committed track without a file name (trackid 4): Track 4")}));
    // A missing name must give its own message and not also be reported as a file that does not
    // exist.
    EXPECT_TRUE(LinesStarting(c, QStringLiteral("File does not exist")).isEmpty());
    // Both checks write a closing line into the same report: 3 stands for the committed titles 2,
    // 3 and 4, and 0 for the preview, whose source is present.
    EXPECT_TRUE(HasLine(c, QStringLiteral("Check done, 3 error(s) found.")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Check done, 0 error(s) found.")));
    // Reported, not changed.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where preview = 0 and ifnull(filename, '') = ''")), QStringLiteral("2"));
}

// Covers the frame around the steps on a library without seeded errors: status texts, report file,
// the hook that opens it, and the absence of questions.
TEST_F(Consistency, WholeRunOnEmptyLibraryFindsNothingAndWritesReport)
{
    QStringList status;
    QString opened;
    // The opener is static and this lambda refers to a local variable, so it must be cleared
    // before the test returns; a later run would otherwise write into a variable that is gone.
    TConsistencyCheck::SetReportOpener([&](const QString& f) { opened = f; });
    TConsistencyCheck c;
    c.SetOnStatus([&](const QString& s) { status << s; });
    c.Execute();
    TConsistencyCheck::SetReportOpener(nullptr);
    // The summary tells of steps that failed with an exception, while ErrorsFound counts faults in
    // the library; both must be clear.
    EXPECT_EQ(c.ErrorSummary(), QString());
    EXPECT_EQ(c.ErrorsFound(), 0);
    EXPECT_TRUE(m_questions->Asked().isEmpty());
    // The run announces 0/23 before the first step and sends an empty text at the end, which lets
    // a display clear its status line.
    EXPECT_EQ(status.first(), QStringLiteral("Consistencycheck 0/23"));
    EXPECT_TRUE(status.contains(QStringLiteral("Consistencycheck 23/23")));
    EXPECT_EQ(status.last(), QString());
    EXPECT_EQ(opened, TConsistencyCheck::ReportFileName());
    const QByteArray report = FileBytes(TConsistencyCheck::ReportFileName());
    // Read as raw bytes, because the report uses CR LF line ends and a text-mode read could hide
    // them.
    EXPECT_TRUE(report.contains("consistencycheck for missing folders\r\n"));
    EXPECT_FALSE(report.contains("+++"));
    EXPECT_TRUE(report.contains("consistencycheck for moreartists: No problems detected."));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from grouprel where tagid = 1 and groupid = 1")), QStringLiteral("1"));
}

// Spreads damage over many tables, runs the check twice and expects the second run to repair
// nothing. This catches steps that undo each other's work or leave new errors behind.
TEST_F(Consistency, FaultyLibraryIsSoundAfterOneRun)
{
    AddArtist(1, QStringLiteral("A"));
    AddArtist(1, QStringLiteral("A again"));
    AddAlbum(5, QStringLiteral("Album"), 1, 1);
    AddTitle(1, QStringLiteral("/m/1.mp3"), 1, 5);
    AddTitle(2, QStringLiteral("/m/2.mp3"), 8, 9);
    Assign(1, 4);
    Assign(99, 4);
    Exec(QStringLiteral("insert into moreartists (trackid, artistid) values (-1, 3)"));
    Exec(QStringLiteral("update title set preview = -1 where trackid = 1"));
    TConsistencyCheck first;
    first.Execute();
    EXPECT_EQ(first.ErrorSummary(), QString());
    EXPECT_TRUE(HasLine(first, QStringLiteral("+++ artist 8 was recreated")));
    EXPECT_TRUE(HasLine(first, QStringLiteral("consistencycheck for moreartists: 1 record(s) fixed.")));
    EXPECT_EQ(Scalar(QStringLiteral("select preview from title where trackid = 1")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select trackcount from album where albumid = 5")), QStringLiteral("1"));
    // Everything but the missing file of title 2 is repaired (title 1, with
    // its flag of -1, counts as neither committed nor a preview until the
    // run mends the flag).
    EXPECT_GE(first.ErrorsFound(), 6);
    // The difference of one is the file of title 2, which no repair can bring back.
    EXPECT_EQ(first.ErrorsFixed(), first.ErrorsFound() - 1);

    TConsistencyCheck second;
    second.Execute();
    EXPECT_EQ(second.ErrorSummary(), QString());
    // Two remain: the file of title 2 is still missing, and title 1, whose flag is now 1, comes
    // under the preview check for the first time.
    EXPECT_EQ(second.ErrorsFound(), 2);
    EXPECT_EQ(second.ErrorsFixed(), 0);
    // The count must start with a digit from 1 to 9, so a closing line with "0 error(s) fixed" is
    // accepted and a real repair is not.
    const QRegularExpression fixedSomething(QStringLiteral("[1-9][0-9]* (error|record)\\(s\\) fixed"));
    for (const QString& l : second.ReportLines())
        EXPECT_FALSE(l.startsWith(QLatin1String("+++")) || l.contains(fixedSomething) || l.startsWith(QLatin1String("Duplicate"))
                     || l.startsWith(QLatin1String("Invalid")) || l.startsWith(QLatin1String("FIXED")))
            << l.toStdString();
}

// Without its table the moreartists step throws. The run has to record that under the step's name,
// tell the user once and carry on with the steps that follow.
TEST_F(Consistency, FailingStepIsSummarisedAndTheRunGoesOn)
{
    Exec(QStringLiteral("drop table moreartists"));
    AddTitle(1, QStringLiteral("/m/1.mp3"), 1, 1);
    Assign(1, 6);
    TConsistencyCheck c;
    c.Execute();
    EXPECT_TRUE(c.ErrorSummary().startsWith(QStringLiteral("CheckMoreArtists: "))) << c.ErrorSummary().toStdString();
    // Must be a fatal check, because first() on the next line is not allowed on an empty list.
    ASSERT_EQ(m_questions->Asked().size(), 1);
    EXPECT_EQ(m_questions->Asked().first().Kind, TQuestionKind::Error);
    EXPECT_TRUE(HasLine(c, QStringLiteral("consistencycheck for duplicate artists")));
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("CC15")));
}

// Cancels from inside the progress callback at the first title of step 3, with three missing files
// seeded so that going on would show.
TEST_F(Consistency, CancelStopsAfterTheStepAndStillWritesTheReport)
{
    for (int i = 1; i <= 3; ++i)
        AddTitle(i, QStringLiteral("/m/%1.mp3").arg(i));
    // Removes a report left by an earlier run; otherwise the existence check at the end would
    // prove nothing.
    QFile::remove(TConsistencyCheck::ReportFileName());
    TConsistencyCheck c;
    QStringList status;
    c.SetOnStatus([&](const QString& s) { status << s; });
    // Relies on a step's status text arriving before its first progress call, as the last status
    // tells which step is running.
    c.SetOnProgress([&](int p, int) {
        if (p == 1 && status.last() == QStringLiteral("Consistencycheck 3/23"))
            c.Cancel();
    });
    c.Execute();
    EXPECT_TRUE(status.contains(QStringLiteral("Consistencycheck 3/23")));
    EXPECT_FALSE(status.contains(QStringLiteral("Consistencycheck 4/23")));
    // One line out of three possible ones: the cancel also ends the loop inside step 3, and step 4
    // is never announced.
    EXPECT_EQ(LinesStarting(c, QStringLiteral("File does not exist: ")).size(), 1);
    EXPECT_TRUE(QFile::exists(TConsistencyCheck::ReportFileName()));
}

// The command's exit code says what the check found: 0 nothing, 1 errors
// that it repaired, 3 errors left for the user (a missing file).
TEST(ConsistencyDriver, CommandRunsTheCheckOnTheLibraryOfTheDataFolder)
{
    // A library of its own: whole runs of the check in other tests of this
    // program keep what they found (the index script commits).
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    // The command finds its library through this variable, so it must be set before the connection
    // is opened and stay set while the command runs.
    qputenv("XDG_DATA_HOME", QFile::encodeName(mmktest::FreshDir(QStringLiteral("cc-driver-data"))));
    // The destructor puts the old value back on every way out, including the early return of a
    // failed ASSERT. A variable that was unset comes back empty, which the XDG rules treat alike.
    struct Restore {
        QByteArray value;
        ~Restore() { qputenv("XDG_DATA_HOME", value); }
    } restore{dataHome};
    const QString dir = mmktest::FreshDir(QStringLiteral("cc-driver"));
    const QString song = dir + QStringLiteral("/1.mp3");
    QFile(song).open(QIODevice::WriteOnly);
    ASSERT_TRUE(OpenConnection());
    AddTitle(1, song, 7, 1);
    Exec(QStringLiteral("insert into moreartists (trackid, artistid) values (-1, 3)"));
    // The command works through its own connection and sees committed rows only, so the seeded
    // damage has to be committed before this connection is released.
    GlobalConnection->CommitTrans();
    FreeGlobalConnection();
    const mmktest::RunResult r = mmktest::Mmkcli({QStringLiteral("consistency-check")});
    // Exit code 1 needs all errors to be repaired; that is why the song file was really created,
    // as a missing file would turn the result into 3.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("error(s) found"))) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("+++ artist 7 was recreated using identifier \"{"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("consistencycheck for moreartists: 1 record(s) fixed.")));
    // The repairs were kept.
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from artist where artistid = 7")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from moreartists")), QStringLiteral("0"));
    FreeGlobalConnection();
    const mmktest::RunResult again = mmktest::Mmkcli({QStringLiteral("consistency-check")});
    EXPECT_TRUE(again.out.contains(QStringLiteral("consistencycheck for moreartists: No problems detected.")));
    // Proves that the first run saved its repairs: the same library now gives exit code 0 and no
    // output on the error stream.
    EXPECT_EQ(again.exitCode, 0) << again.out.toStdString();
    EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();

    // A file gone is found on every run, and no run can repair it.
    QFile::remove(song);
    // Two runs, to show that the missing file is neither marked as handled nor answered by
    // deleting the title.
    for (int run = 0; run < 2; ++run) {
        const mmktest::RunResult gone = mmktest::Mmkcli({QStringLiteral("consistency-check")});
        EXPECT_EQ(gone.exitCode, 3) << run << gone.err.toStdString();
        EXPECT_TRUE(gone.out.contains(QStringLiteral("File does not exist: ") + song)) << gone.out.toStdString();
        EXPECT_TRUE(gone.err.contains(QStringLiteral("1 error(s) found, 0 of them fixed"))) << gone.err.toStdString();
    }
}

// Covers rows that share an album id: two previews (1), two rows without a main row (2), and a
// committed row with a preview (7). Album 3 is the control that must stay as it is.
TEST_F(Consistency, DuplicateAlbumRowsAndPreviewDuplicates)
{
    AddAlbum(1, QStringLiteral("Dup"), 1, 1, 0, 1);
    AddAlbum(1, QStringLiteral("Dup"), 1, 1, 0, 1);
    AddAlbum(2, QStringLiteral("Sec"), 1, 1, 0, 0, 0);
    AddAlbum(2, QStringLiteral("Sec"), 1, 1, 0, 0, 0);
    AddAlbum(3, QStringLiteral("Fine"), 1, 1);
    AddAlbum(7, QStringLiteral("Kept"), 1, 1);
    AddAlbum(7, QStringLiteral("Kept"), 1, 1, 0, 1);
    EXPECT_EQ(TConsistencyCheck::CheckPreviewAlbums(), 5);
    // Neither row of album 2 was the main row or a preview, so both are removed and not renamed.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where albumid = 2")), QStringLiteral("0"));
    const QStringList renamed = Column(QStringLiteral("select AlbumName from album where albumid = 1 order by row_id"));
    ASSERT_EQ(renamed.size(), 2);
    EXPECT_EQ(renamed[0], QStringLiteral("Dup"));
    // The second preview gets a generated suffix, so the two rows no longer share a name; the
    // first keeps "Dup".
    EXPECT_TRUE(renamed[1].startsWith(QStringLiteral("Dup-{")));
    // Six characters are enough for "Kept-{" and leave out the part of the suffix that differs on
    // every run. The committed row keeps its name and the preview is the one renamed.
    EXPECT_EQ(Column(QStringLiteral("select preview || ':' || substr(AlbumName, 1, 6) from album where albumid = 7 order by row_id")),
              (QStringList{"0:Kept", "1:Kept-{"}));
    EXPECT_EQ(Scalar(QStringLiteral("select AlbumName from album where albumid = 3")), QStringLiteral("Fine"));
    EXPECT_EQ(TConsistencyCheck::CheckPreviewAlbums(), 0);

    // Rows of one id and one name that are not the main row are dropped.
    AddArtist(4, QStringLiteral("Name"));
    AddArtist(4, QStringLiteral("Name"), 1, 0);
    TConsistencyCheck c;
    // Table, id column and name column are passed in, so the same routine can serve other tables.
    // Of the two rows for artist 4 the one with main = 0 is dropped.
    c.CheckDuplicatePreviewRows(QStringLiteral("Artist"), QStringLiteral("ArtistID"), QStringLiteral("ArtistNameCI"));
    EXPECT_EQ(Column(QStringLiteral("select main from artist where artistid = 4")), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(HasLine(c, QStringLiteral("Duplicate preview records in table Artist: 1")));
}

// Albums 5 and 6 agree in name, artist and folder. The title moves to the committed album 5, since
// dropping 6 first would leave it pointing to nothing.
TEST_F(Consistency, PreviewDuplicateOfACommittedAlbumIsMergedIntoIt)
{
    AddArtist(1, QStringLiteral("Band"));
    AddAlbum(5, QStringLiteral("Same"), 1, 1);
    AddAlbum(6, QStringLiteral("Same"), 1, 1, 0, 1);
    AddTitle(1, QStringLiteral("/m/1.mp3"), 1, 6);
    TConsistencyCheck c;
    c.FixDuplicateAlbums();
    EXPECT_EQ(Scalar(QStringLiteral("select albumid from title")), QStringLiteral("5"));
    // The condition accepts both outcomes for album 6, a removed row or one marked deleted.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where albumid = 6 and deleted = 0")), QStringLiteral("0"));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Fixing album \"Same\" in folder ")));
}

// Separates two questions: does the file exist, and does the owner exist. Row 1 lacks its file and
// is just reported; rows 3 and 4 have a file but refer to a missing album and artist, and are
// marked deleted.
TEST_F(Consistency, MetadataFilesAndOrphans)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("meta"));
    QFile(dir + QStringLiteral("/cover.jpg")).open(QIODevice::WriteOnly);
    AddAlbum(1, QStringLiteral("Live"), 1, 1);
    Exec(QStringLiteral("insert into metadata (dataid, datatype, albumid, filename, main, deleted, preview) values (1, 2, 1, '/nope/a.jpg', 1, 0, 0)"));
    // A preview without a file name is judged by its source file, which exists, so this row must
    // cause no message.
    Exec(QStringLiteral("insert into metadata (dataid, datatype, albumid, filename, sourcefilename, main, deleted, preview) values "
                        "(2, 2, 1, '', %1, 1, 0, 1)").arg(SQLQuoted(dir + QStringLiteral("/cover.jpg"))));
    Exec(QStringLiteral("insert into metadata (dataid, datatype, albumid, filename, main, deleted, preview) values (3, 2, 99, %1, 1, 0, 0)")
             .arg(SQLQuoted(dir + QStringLiteral("/cover.jpg"))));
    Exec(QStringLiteral("insert into metadata (dataid, datatype, artistid, filename, main, deleted, preview) values (4, 1, 98, %1, 1, 0, 0)")
             .arg(SQLQuoted(dir + QStringLiteral("/cover.jpg"))));
    TConsistencyCheck c;
    c.CheckMetadata();
    EXPECT_EQ(LinesStarting(c, QStringLiteral("File does not exist: ")), QStringList{QStringLiteral("File does not exist: /nope/a.jpg")});
    EXPECT_FALSE(HasLine(c, QStringLiteral("Preview-File does not exist")));
    EXPECT_EQ(Column(QStringLiteral("select dataid || ':' || deleted from metadata order by dataid")), (QStringList{"1:0", "2:0", "3:1", "4:1"}));
}

// Folder 10 has two identical live rows, of which one must remain. Folder 11 has a live row beside
// a deleted one of the same id, and its live row has to become a preview.
TEST_F(Consistency, FolderDuplicatesAndPreviewState)
{
    AddFolder(10, QStringLiteral("Twice"), 0);
    AddFolder(10, QStringLiteral("Twice"), 0);
    AddFolder(11, QStringLiteral("Renamed"), 0);
    // Written as plain SQL because AddFolder stores every row as not deleted.
    Exec(QStringLiteral("insert into folders (folderid, foldername, parentfolderid, deleted, preview) values (11, 'Old name', 0, 1, 0)"));
    TConsistencyCheck c;
    c.CheckFolders();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from folders where folderid = 10 and deleted = 0")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select preview from folders where folderid = 11 and deleted = 0")), QStringLiteral("1"));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Deleted duplicate for folder 10")));
    EXPECT_TRUE(HasLine(c, QStringLiteral("Corrected preview-state for folder 11")));
}

// Either sign is enough: complete = 1 for album 1, or a filled mbid for album 2.
TEST_F(Consistency, CompleteOrIdentifiedAlbumsCountAsReviewed)
{
    AddAlbum(1, QStringLiteral("Complete"), 1, 1);
    AddAlbum(2, QStringLiteral("Identified"), 1, 1);
    AddAlbum(3, QStringLiteral("Neither"), 1, 1);
    Exec(QStringLiteral("update album set complete = 1 where albumid = 1"));
    Exec(QStringLiteral("update album set mbid = 'x' where albumid = 2"));
    // An empty mbid is not null, so a check for null alone would wrongly count album 3 as
    // reviewed.
    Exec(QStringLiteral("update album set mbid = '' where albumid = 3"));
    TConsistencyCheck::CheckReviewed();
    EXPECT_EQ(Column(QStringLiteral("select reviewed from album order by albumid")), (QStringList{"1", "1", "0"}));
}
