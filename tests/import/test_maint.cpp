// Library folders as a whole: their albums reassigned, the folder renamed or
// merged into a sibling, and moved within the folder tree. Rows are written
// straight into the tables; every change must stay a preview.
#include "test_maint_rows.h"

#include "database/Query.h"

namespace {

using mainttest::Column;
using mainttest::MaintRows;
using mainttest::Scalar;

struct MaintFolderTest : MaintRows {
    // A user folder tree below the system folders 1..4:
    //   5 Rock (l1 5)  6 Classic (5.1)  7 Live (5.1.1)   8 Jazz (l1 6)   9 Pop (l1 7)  10 Best (6.1)
    void Tree()
    {
        Folder(5, 0, QStringLiteral("Rock"), 5);
        Folder(6, 5, QStringLiteral("Classic"), 5, 1);
        Folder(7, 6, QStringLiteral("Live"), 5, 1, 1);
        Folder(8, 0, QStringLiteral("Jazz"), 6);
        Folder(9, 0, QStringLiteral("Pop"), 7);
        Folder(10, 8, QStringLiteral("Best"), 6, 1);
        Artist(1, QStringLiteral("Anna Berg"));
        Artist(2, QStringLiteral("Carl Dorn"));
    }
    static QStringList Order()
    {
        return Column(QStringLiteral("select folderid, parentfolderid, sortorder from folders where deleted = 0 order by sortorder, folderid"));
    }
    static QString Row(int id, int parent, int a, int b = 0, int c = 0)
    {
        return QStringLiteral("%1|%2|%3").arg(id).arg(parent).arg(EncodeFolderSortOrder(a, b, c));
    }
    static int Count(const QString& sql) { return Scalar(sql).toInt(); }
};

TEST_F(MaintFolderTest, RenameOntoSiblingInOtherCaseMergesIntoIt)
{
    Tree();
    Folder(11, 5, QStringLiteral("Modern"), 5, 2);
    Album(100, 1, 11, QStringLiteral("First"), 3);
    Album(101, 2, 6, QStringLiteral("Second"), 2);
    EXPECT_EQ(m->RenameFolder(11, QStringLiteral("  CLASSIC "), false), 6);
    // The albums live in the sibling now, as previews; the renamed folder's row stays.
    EXPECT_EQ(Column(QStringLiteral("select albumid, folderid, preview, trackcount from album where main = 1 and deleted = 0 order by albumid")),
              (QStringList{QStringLiteral("100|6|1|3"), QStringLiteral("101|6|0|2")}));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from title where albumid = 100 and preview = 1 and deleted = 0")), 3);
    EXPECT_EQ(Column(QStringLiteral("select foldername, preview, deleted from folders where folderid = 11")),
              QStringList{QStringLiteral("Modern|0|0")});
    // A name that is not the sibling's (another parent holds "Jazz") is a plain rename.
    EXPECT_EQ(m->RenameFolder(11, QStringLiteral("Jazz"), false), 11);
}

TEST_F(MaintFolderTest, RenameWritesAPreviewRowAndTurnsAlbumsIntoPreviewsOnlyWhenForced)
{
    for (const bool force : {false, true}) {
        SetUp();
        Tree();
        Album(100, 1, 5, QStringLiteral("Top"), 2);
        Album(101, 2, 6, QStringLiteral("Sub"), 2);  // direct subfolder
        Album(102, 2, 7, QStringLiteral("Deep"), 1); // below the subfolder: untouched
        EXPECT_EQ(m->RenameFolder(5, QStringLiteral("Rock & Roll"), force), 5) << force;
        EXPECT_EQ(Column(QStringLiteral("select foldername, preview, deleted, sortorder from folders where folderid = 5 order by deleted")),
                  (QStringList{QStringLiteral("Rock & Roll|1|0|%1").arg(EncodeFolderSortOrder(5, 0, 0)),
                               QStringLiteral("Rock|0|1|%1").arg(EncodeFolderSortOrder(5, 0, 0))}))
            << force;
        const QString previews = QStringLiteral("select albumid from album where preview = 1 and deleted = 0 order by albumid");
        EXPECT_EQ(Column(previews), force ? (QStringList{QStringLiteral("100"), QStringLiteral("101")}) : QStringList()) << force;
        EXPECT_EQ(Count(QStringLiteral("select count(*) from title where preview = 1 and deleted = 0")), force ? 4 : 0) << force;
        // A second rename replaces the preview row instead of piling up rows.
        EXPECT_EQ(m->RenameFolder(5, QStringLiteral("Rock"), force), 5);
        EXPECT_EQ(Count(QStringLiteral("select count(*) from folders where folderid = 5 and deleted = 0")), 1);
        m->RollbackPreview();
        EXPECT_EQ(Column(QStringLiteral("select foldername, preview, deleted from folders where folderid = 5")),
                  QStringList{QStringLiteral("Rock|0|0")});
    }
}

TEST_F(MaintFolderTest, RenameRefusesUnknownIdsAndUnsafeNamesWithoutChanges)
{
    Tree();
    Album(100, 1, 5, QStringLiteral("Top"), 2);
    const QStringList before = Snapshot();
    for (const int id : {0, -5, 999999})
        EXPECT_THROW(m->RenameFolder(id, QStringLiteral("New"), true), std::exception) << id;
    for (const char* name : {"", "   ", "..", ".", "a/b", "a\\b", "x\ny"})
        EXPECT_THROW(m->RenameFolder(5, QString::fromUtf8(name), true), std::exception) << name;
    // The refusal is one line that names the control character.
    try {
        m->RenameFolder(5, QStringLiteral("x\ny"), true);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid folder name \"x\\x0ay\": no separators or control characters");
    }
    EXPECT_EQ(Snapshot(), before);
    // LIKE wildcards in the name are literal: "R_ck" is no sibling of "Rock".
    Folder(11, 0, QStringLiteral("Rock%"), 8);
    EXPECT_EQ(m->RenameFolder(9, QStringLiteral("R_ck"), false), 9);
    EXPECT_EQ(m->RenameFolder(9, QStringLiteral("Rock%"), false), 11);
}

TEST_F(MaintFolderTest, ReassignFolderMovesAlbumsAndRecountsBothFolders)
{
    Tree();
    Album(100, 1, 5, QStringLiteral("One"), 2);
    Album(101, 2, 5, QStringLiteral("Two"), 3);
    Album(102, 2, 8, QStringLiteral("Two"), 1); // the target holds an album of that name and artist
    // Stale counts that only a recount of both folders repairs.
    Exec(QStringLiteral("update album set trackcount = 99"));
    m->ReassignFolder(5, 8, QStringLiteral(" 100 "));
    EXPECT_EQ(Column(QStringLiteral("select albumid, folderid, trackcount from album where main = 1 and deleted = 0 order by albumid")),
              (QStringList{QStringLiteral("100|8|2"), QStringLiteral("101|5|3"), QStringLiteral("102|8|1")}));
    m->ReassignFolder(5, 8);
    // "Two" of the same artist joined the target's album.
    EXPECT_EQ(Column(QStringLiteral("select albumid, folderid, trackcount from album where main = 1 and deleted = 0 order by albumid")),
              (QStringList{QStringLiteral("100|8|2"), QStringLiteral("102|8|4")}));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from album where folderid = 5 and deleted = 0")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from title where albumid = 102 and main = 1 and deleted = 0")), 4);
}

TEST_F(MaintFolderTest, ReassignFolderRefusesBadInputBeforeAnyChange)
{
    Tree();
    Folder(11, 0, QStringLiteral("Samplers"), 8, 0, 0, true);
    Folder(12, 0, QStringLiteral("Gone"), 9);
    Folder(13, 0, QStringLiteral("Gone Hits"), 10, 0, 0, true);
    Exec(QStringLiteral("update folders set deleted = 1 where folderid in (12, 13)"));
    Album(100, 1, 5, QStringLiteral("One"), 2);
    Album(101, -1, 11, QStringLiteral("Hits"), 2);
    const QStringList before = Snapshot();
    struct Case {
        int source, target;
        const char* ids;
    };
    const Case cases[] = {{0, 5, ""}, {-5, 5, ""}, {999999, 5, ""}, {5, 0, ""}, {5, 999999, ""},
                          {11, 5, ""} /* compilations into a normal folder */, {5, 8, "100);delete from title;--"},
                          {5, 12, ""}, {11, 13, ""} /* deleted folders receive nothing */};
    for (const Case& c : cases)
        EXPECT_THROW(m->ReassignFolder(c.source, c.target, QString::fromUtf8(c.ids)), std::exception) << c.source << "->" << c.target;
    m->ReassignFolder(5, 5);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MaintFolderTest, MoveBeforeALevelOneFolderShiftsItAndTheFollowingOnes)
{
    Tree();
    // Before Jazz (level-1 number 6): Pop takes 6, Jazz and its subfolder follow.
    m->MoveFolder(9, 8, -1);
    EXPECT_EQ(Order(), (QStringList{Row(1, 0, 1), Row(2, 0, 2), Row(3, 0, 3), Row(4, 0, 4), Row(5, 0, 5), Row(6, 5, 5, 1),
                                    Row(7, 6, 5, 1, 1), Row(9, 0, 6), Row(8, 0, 7), Row(10, 8, 7, 1)}));
    // The committed row survives as a deleted copy; the moved row is a preview.
    EXPECT_EQ(Column(QStringLiteral("select preview, deleted, sortorder from folders where folderid = 9 order by deleted")),
              (QStringList{QStringLiteral("1|0|%1").arg(EncodeFolderSortOrder(6, 0, 0)), QStringLiteral("0|1|%1").arg(EncodeFolderSortOrder(7, 0, 0))}));
}

TEST_F(MaintFolderTest, MoveModesPlaceTheFolderAndKeepItsSubfolders)
{
    struct Case {
        int folder, target, mode;
        QStringList order;
    };
    const Case cases[] = {
        // Rock with its subtree after Pop: numbers stay consecutive.
        {5, 9, 1, {Row(1, 0, 1), Row(2, 0, 2), Row(3, 0, 3), Row(4, 0, 4), Row(8, 0, 5), Row(10, 8, 5, 1), Row(9, 0, 6), Row(5, 0, 7),
                   Row(6, 5, 7, 1), Row(7, 6, 7, 1, 1)}},
        // Pop as Jazz's last subfolder.
        {9, 8, 0, {Row(1, 0, 1), Row(2, 0, 2), Row(3, 0, 3), Row(4, 0, 4), Row(5, 0, 5), Row(6, 5, 5, 1), Row(7, 6, 5, 1, 1),
                   Row(8, 0, 6), Row(10, 8, 6, 1), Row(9, 8, 6, 2)}},
        // Live (level 3) up to the top, before Rock.
        {7, 5, -1, {Row(1, 0, 1), Row(2, 0, 2), Row(3, 0, 3), Row(4, 0, 4), Row(7, 0, 5), Row(5, 0, 6), Row(6, 5, 6, 1),
                    Row(8, 0, 7), Row(10, 8, 7, 1), Row(9, 0, 8)}},
    };
    for (const Case& c : cases) {
        SetUp();
        Tree();
        m->MoveFolder(c.folder, c.target, c.mode);
        EXPECT_EQ(Order(), c.order) << c.folder << " " << c.mode << " " << c.target;
    }
}

TEST_F(MaintFolderTest, RefusedMovesChangeNothing)
{
    Tree();
    Album(100, 1, 9, QStringLiteral("Pop Album"), 1);
    const QStringList before = Snapshot();
    struct Case {
        int folder, target, mode;
        const char* message;
    };
    const Case cases[] = {
        {9, 7, 0, "Only three levels supported"},  // into a level-3 folder
        {5, 10, 1, "Only three levels supported"}, // Rock's subtree would reach level 4
        {9, 8, 2, "Invalid mode"},
        {0, 8, 0, "Source folder not found"},
        {-5, 8, 0, "Source folder not found"},
        {999999, 8, 0, "Source folder not found"},
        {9, 999999, 0, "Target folder not found"},
        {5, 6, 0, "below its own subfolder"},
        {5, 5, 0, "into itself"},
    };
    for (const Case& c : cases) {
        try {
            m->MoveFolder(c.folder, c.target, c.mode);
            ADD_FAILURE() << "no error for " << c.folder << " " << c.mode << " " << c.target;
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.message))) << e.what();
        }
    }
    m->MoveFolder(9, 9, -1);
    m->MoveFolder(9, 8, 1); // already right after Jazz's subtree
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MaintFolderTest, AlbumsBecomePreviewsOnlyWhenTheParentChanges)
{
    Tree();
    Album(100, 1, 6, QStringLiteral("Classic One"), 2);
    Album(101, 2, 7, QStringLiteral("Live One"), 1);
    Album(102, 2, 9, QStringLiteral("Pop One"), 1);
    int lastProgress = 0;
    m->OnProgress = [&](int p, int) { lastProgress = p; };
    m->MoveFolder(9, 5, 1); // same parent (top level)
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where preview = 1")), QStringLiteral("0"));
    EXPECT_EQ(lastProgress, -1);
    m->MoveFolder(6, 8, 0); // Classic with Live below Jazz
    EXPECT_EQ(Column(QStringLiteral("select albumid from album where preview = 1 and deleted = 0 order by albumid")),
              (QStringList{QStringLiteral("100"), QStringLiteral("101")}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from title where preview = 1 and deleted = 0")), QStringLiteral("3"));
    EXPECT_EQ(Scalar(QStringLiteral("select parentfolderid from folders where folderid = 6 and deleted = 0")), QStringLiteral("8"));
    m->RollbackPreview();
    EXPECT_EQ(Scalar(QStringLiteral("select parentfolderid from folders where folderid = 6 and deleted = 0")), QStringLiteral("5"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from album where preview = 1")), QStringLiteral("0"));
}

TEST_F(MaintFolderTest, LargeReassignmentsCommitInBetweenAndReportOverAllAlbums)
{
    Tree();
    for (int a = 0; a < 501; ++a)
        Album(1000 + a, 1 + a % 2, 5, QStringLiteral("Album %1").arg(a), 1);
    int commits = 0, calls = 0, last = 0, maximum = 0;
    m->OnIntermediateCommit = [&] { ++commits; };
    m->OnProgress = [&](int p, int n) {
        ++calls;
        last = p;
        if (p >= 0)
            maximum = n;
    };
    m->ReassignFolder(5, 9);
    EXPECT_EQ(commits, 2); // after 500 albums and once at the end
    EXPECT_EQ(last, -1);
    EXPECT_EQ(maximum, 501);
    EXPECT_EQ(calls, 502); // one per album and the closing (-1, -1): the album moves report nothing of their own
    EXPECT_EQ(Count(QStringLiteral("select count(*) from album where folderid = 9 and main = 1 and deleted = 0")), 501);
}

TEST_F(MaintFolderTest, RenameWithoutForceTurnsOnlyTheMetadataIntoPreviews)
{
    Tree();
    Album(100, 1, 5, QStringLiteral("Top"), 1);
    Album(101, 2, 9, QStringLiteral("Elsewhere"), 1);
    Exec(QStringLiteral("insert into MetaData (DataID, DataType, artistid, albumid, filename, sourcefilename, main, deleted, preview) values "
                        "(1, 2, 1, 100, '/m/Top/cover.jpg', '/m/Top/cover.jpg', 1, 0, 0), "
                        "(2, 2, 2, 101, '/m/Elsewhere/cover.jpg', '/m/Elsewhere/cover.jpg', 1, 0, 0)"));
    m->RenameFolder(5, QStringLiteral("Rock Music"), false);
    // The cover of the renamed folder's album moves at the commit; the other stays committed.
    EXPECT_EQ(Column(QStringLiteral("select DataID, albumid, preview, deleted from MetaData order by DataID, preview")),
              (QStringList{QStringLiteral("1|100|0|1"), QStringLiteral("1|100|1|0"), QStringLiteral("2|101|0|0")}));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from album where preview = 1")), 0);
}

} // namespace
