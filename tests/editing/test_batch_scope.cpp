// The titles of a batch or field tool's scope, as the one condition both
// kinds of tool put into their statements: the ids of an explorer node, a
// letter group (artist names, album names in a sampler folder, the letters'
// wildcards taken as letters) and a list of track ids that alone decides.
#include "BatchRows.h"
#include "editing/BatchEdit.h"

using namespace batchtest;

namespace {

// Builds five albums with one title each, spread over a plain and a sampler folder, and checks
// which titles a TBatchScope lets through. Selected puts the scope's Condition into a real
// statement, binds its Params and returns the matching track ids, so the conditions are judged by
// their result and not by their wording. The names are chosen so that a letter group gives
// different titles when matched against artists or albums.
struct BatchScopeTest : BatchRows {
    void SetUp() override
    {
        // The base set-up has to run first, as the inserts below need what it prepares.
        BatchRows::SetUp();
        Folder(5, false);
        Folder(6, true);
        Artist(1, QStringLiteral("Abba"));
        Artist(2, QStringLiteral("A_Team"));
        Artist(3, QStringLiteral("Beatles"));
        InFolder(10, 1, QStringLiteral("Gold"), 5);
        InFolder(11, 2, QStringLiteral("Zeta"), 5);
        // The album begins with A but its artist with B, so letters in folder 5 must not find it.
        InFolder(12, 3, QStringLiteral("Abbey Road"), 5);
        InFolder(20, 3, QStringLiteral("Anthology"), 6);
        InFolder(21, 1, QStringLiteral("Best Of"), 6);
        // The artist chosen here must be the one the album was seeded with. The loop order fixes
        // the track ids 1 to 5 used in the table.
        for (int album : {10, 11, 12, 20, 21})
            Title(album == 10 || album == 21 ? 1 : album == 11 ? 2 : 3, album, QStringLiteral("Song"), 1);
    }

    static void Folder(int id, bool sampler)
    {
        Exec(QStringLiteral("insert into folders (folderid, foldername, parentfolderid, samplerfolder, sortorder, deleted, preview) "
                            "values (%1, 'F%1', 0, %2, 0, 0, 0)")
                 .arg(id)
                 .arg(sampler ? 1 : 0));
    }

    static void InFolder(int id, int artist, const QString& name, int folder)
    {
        Album(id, artist, name);
        // The album is created first and then moved, since the Album call is given no folder here.
        Exec(QStringLiteral("update album set folderid = %1 where albumid = %2").arg(folder).arg(id));
    }

    // The track ids the scope keeps (tracks 1 to 5 are the albums 10, 11,
    // 12, 20 and 21), ascending.
    static QStringList Selected(const TBatchScope& scope, int limit = 0)
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Condition refers to the aliases a, b and c and starts with its own "and", so the
        // statement must use these aliases and already have a where clause.
        q->SQL = QStringLiteral("select c.trackid from artist a, album b, title c where a.artistid = c.artistid "
                                "and b.albumid = c.albumid and c.main = 1 and c.deleted = 0")
                 + scope.Condition(limit) + QStringLiteral(" order by c.trackid");
        // The parameters belong to the condition just added, so they are set after the SQL and
        // before Open.
        q->Params = scope.Params();
        q->Open();
        QStringList ids;
        for (; !q->Eof(); q->Next())
            ids << q->Fields(0)->AsString();
        return ids;
    }
};

TEST_F(BatchScopeTest, NodesLetterGroupsAndTrackListsSelectTheirTitles)
{
    struct Case {
        const char* what;
        TBatchScope scope;
        int limit;
        QStringList ids;
    };
    // An id of -1 means no restriction by that node.
    auto scope = [](int folder, int artist, int album, int track, const char* letters = "", QList<int> tracks = {}) {
        TBatchScope s;
        s.FolderId = folder;
        s.ArtistId = artist;
        s.AlbumId = album;
        s.TrackId = track;
        s.FolderPath = QString::fromUtf8(letters);
        s.TrackIds = tracks;
        return s;
    };
    // A small "a" finds "Abba" and "A_Team", so case is ignored; as a wildcard "A_" would find
    // both again, but only "A_Team" is wanted. The last case takes 5 and 1, the first two as
    // listed, not the two smallest.
    const Case cases[] = {
        {"no restriction", scope(-1, -1, -1, -1), 0, {"1", "2", "3", "4", "5"}},
        {"a folder", scope(6, -1, -1, -1), 0, {"4", "5"}},
        {"an artist in a folder", scope(6, 1, -1, -1), 0, {"5"}},
        {"an album", scope(-1, -1, 12, -1), 0, {"3"}},
        {"a title", scope(-1, -1, -1, 2), 0, {"2"}},
        {"artists beginning with A", scope(5, -1, -1, -1, "a"), 0, {"1", "2"}},
        {"the underscore is a letter", scope(5, -1, -1, -1, "A_"), 0, {"2"}},
        {"a sampler folder's letters are album names", scope(6, -1, -1, -1, "A"), 0, {"4"}},
        {"letters without a folder add nothing", scope(-1, 3, -1, -1, "Z"), 0, {"3", "4"}},
        {"a track list alone decides", scope(5, 1, -1, -1, "Z", {5, 1, 3}), 0, {"1", "3", "5"}},
        {"a limit takes the list's first ids", scope(-1, -1, -1, -1, "", {5, 1, 3}), 2, {"1", "5"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Selected(c.scope, c.limit), c.ids) << c.what << ": " << c.scope.Condition(c.limit).toStdString();
}

} // namespace
