// Library folders as a whole: moving their albums into another folder,
// renaming them (or merging them into a sibling of the new name) and moving
// them within the folder tree. Albums change through the album operations,
// so the commit moves their files and a rollback restores the old state.
#include "import/Merge.h"
#include "import/MergeMaintenance.h"
#include "import/MergeRenames.h"
#include "import/MergeLikeLiteral.h"
#include "import/MergeRenameCommon.h"

#include "core/LibraryEvents.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/BoundStatements.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"

#include <QHash>
#include <QMap>
#include <QSet>

using namespace mergerename;

namespace {

// Lookups of a folder operation are exact: a folder's albums must land in
// albums of exactly their own names.
struct ExactNames {
    // Read by the member initializer before the constructor sets 1.0. The destructor puts it back,
    // also when an album operation raises.
    double factor = GetActiveSimilarityFactor();
    ExactNames() { SetActiveSimilarityFactor(1.0); }
    ~ExactNames() { SetActiveSimilarityFactor(factor); }
};

// Commits the nested level every 500 steps and once more at the end when it
// did so; each commit is announced, since undo covers only what follows.
struct BatchCommits {
    TMergeContext& m;
    int steps = 0;
    bool committed = false;
    void step()
    {
        // With 1200 steps this commits at 500 and 1000.
        if (++steps % 500 != 0)
            return;
        GlobalConnection->CommitTrans();
        committed = true;
        if (m.OnIntermediateCommit)
            m.OnIntermediateCommit();
    }
    // Called explicitly at the end of an operation and not by a destructor, so an exception leaves
    // the steps since the last commit uncommitted. After fewer than 500 steps it does nothing, and
    // the whole operation stays in the caller's transaction.
    void finish()
    {
        if (!committed)
            return;
        GlobalConnection->CommitTrans();
        if (m.OnIntermediateCommit)
            m.OnIntermediateCommit();
    }
};

// The album operations report their own progress; the folder operation
// reports over all albums instead and puts the handler back in every case.
struct DetachedProgress {
    TMergeContext& m;
    std::function<void(int, int)> saved;
    // saved is initialized before the body clears the handler, so it holds the caller's one.
    explicit DetachedProgress(TMergeContext& engine) : m(engine), saved(engine.OnProgress) { m.OnProgress = nullptr; }
    ~DetachedProgress()
    {
        m.OnProgress = saved;
        if (saved) {
            // An exception must not leave a destructor: it would end the program, above all while
            // another one is already unwinding the stack.
            try {
                saved(-1, -1);
            } catch (...) {
                LogCaught();
            }
        }
    }
    void report(int position, int total) const
    {
        if (saved)
            saved(position, total);
    }
};

// Ids of a comma list; anything but a number is refused, as the list
// becomes part of a statement.
QString AlbumIdCondition(const QString& albumIds)
{
    // Gives " and albumid in (12,15) " for "12, 15" and also for "12,,15". An empty list gives an
    // empty condition, which means every album of the folder and not none.
    QStringList ids;
    for (const QString& part : albumIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            throw EMelomark(QStringLiteral("Invalid album id \"%1\"").arg(part.trimmed()));
        // The parsed number is written back rather than the caller's text, so only digits and a
        // sign can reach the statement.
        ids << QString::number(id);
    }
    return ids.isEmpty() ? QString() : QStringLiteral(" and albumid in (") + ids.join(QLatin1Char(',')) + QStringLiteral(") ");
}

// A folder name becomes one component of the files' paths: it must not be
// empty, climb out of its parent or hold a separator.
void CheckFolderName(const QString& name)
{
    // Expects a name that is already trimmed; a name of blanks alone is then empty and refused
    // here.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        throw EMelomark(QStringLiteral("Invalid folder name \"%1\"").arg(name));
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32) {
            // The message stays on one line: control characters are shown by their codes.
            QString shown;
            // A tab in the name, for example, is shown as \x09.
            for (const QChar d : name)
                shown += d.unicode() < 32 ? QStringLiteral("\\x%1").arg(d.unicode(), 2, 16, QLatin1Char('0')) : QString(d);
            throw EMelomark(QStringLiteral("Invalid folder name \"%1\": no separators or control characters").arg(shown));
        }
    }
}

// The deepest part that is not 0 gives the level: (2,3,1) is level 3, (2,3,0) level 2 and (2,0,0)
// level 1. An order without any part counts as level 1.
int LevelOfSortOrder(qint32 sortOrder)
{
    int a = 0, b = 0, c = 0;
    DecodeFolderSortOrder(sortOrder, a, b, c);
    return c != 0 ? 3 : (b != 0 ? 2 : 1);
}

// The undeleted folders as a tree: children in their display order.
struct FolderTree {
    struct Node {
        // The parent as stored, which may name a folder that is not loaded; topOf gives the place
        // where the folder really shows.
        int parent = 0;
        // The stored number. It stays unchanged while the tree is rearranged, so that MoveFolder
        // can tell which rows need an update.
        qint32 sortOrder = 0;
    };
    QHash<int, Node> nodes;
    // Filled through topOf, so it can differ from the stored parents.
    QHash<int, QList<int>> children; // key 0: the top level
    QList<int> order;                // every folder by sort order

    void load()
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select folderid, parentfolderid, sortorder from folders where deleted = 0 order by sortorder, folderid");
        q->Open();
        for (; !q->Eof(); q->Next()) {
            const int id = q->Fields(0)->AsInteger();
            // If an id has several undeleted rows, the first one in sort order counts.
            if (nodes.contains(id))
                continue;
            nodes.insert(id, {q->Fields(1)->AsInteger(), qint32(q->Fields(2)->AsInteger())});
            order << id;
        }
        // Needs a second pass: topOf asks whether the parent is loaded, and a parent may come
        // after its child in the sort order.
        for (int id : order)
            children[topOf(id)] << id;
    }
    // The list a folder sits in: a folder whose parent is missing (or which
    // would be its own ancestor) shows at the top level.
    int topOf(int id) const
    {
        const int p = nodes.value(id).parent;
        if (p == 0 || p == id || !nodes.contains(p))
            return 0;
        // Climbs from the parent and looks for the folder itself. Two folders that name each other
        // as parent both end at the top level, where they stay reachable. The guard ends the climb
        // in a circle that does not contain the folder.
        for (int a = p, guard = 0; a != 0 && guard < 64; a = nodes.value(a).parent, ++guard)
            if (a == id)
                return 0;
        return p;
    }
    // Counts from 1 for a folder at the top level and follows the shown places, not the stored
    // parents.
    int depth(int id) const
    {
        int d = 1;
        for (int p = topOf(id), guard = 0; p != 0 && guard < 64; p = topOf(p), ++guard)
            ++d;
        return d;
    }
    // 1 for a folder without subfolders.
    int height(int id, int guard = 0) const
    {
        // A folder whose subfolder has a subfolder of its own has height 3. MoveFolder adds this
        // to the new level to see whether the whole subtree fits.
        int h = 0;
        if (guard < 64)
            for (int c : children.value(id))
                h = qMax(h, height(c, guard + 1));
        return h + 1;
    }
    // Appends every folder below id, parents before their children; id itself is not in the list.
    void descendants(int id, QList<int>& out, int guard = 0) const
    {
        if (guard >= 64)
            return;
        for (int c : children.value(id)) {
            out << c;
            descendants(c, out, guard + 1);
        }
    }
    // Consecutive numbers per level below each parent; deeper folders share
    // their level-3 ancestor's number.
    QHash<int, qint32> numbering() const
    {
        QHash<int, qint32> r;
        // Goes down the children lists and carries the numbers of the upper levels along. The
        // second child of the third top folder becomes (3,2,0), and that one's first child
        // (3,2,1).
        std::function<void(int, int, int, int, int)> walk = [&](int parent, int level, int a, int b, int guard) {
            int n = 0;
            for (int id : children.value(parent)) {
                ++n;
                const int na = level == 1 ? n : a;
                const int nb = level == 2 ? n : b;
                const int nc = level == 3 ? n : 0;
                // The parent's number is already in r, because a folder is entered before its
                // children are walked.
                r.insert(id, level > 3 ? r.value(parent) : EncodeFolderSortOrder(na, nb, nc));
                if (guard < 64)
                    walk(id, level + 1, na, nb, guard + 1);
            }
        };
        walk(0, 1, 0, 0, 0);
        return r;
    }
};

} // namespace

TMergeMaintenance::TMergeMaintenance(TMergeContext& context, TMergeRenames& renames)
    : C(context), m_renames(renames)
{
}

// Moves the given albums, or all of them for an empty list, into the target through ReassignAlbum,
// then renews the metadata of the artists and albums met, announces both folders and recounts
// them. Bad ids, unknown folders and a sampler folder going into an ordinary one are refused
// before the first change.
void TMergeMaintenance::ReassignFolder(int sourceFolderId, int targetFolderId, const QString& albumIds)
{
    WriteLog("TMerge", LOG_INFO, QStringLiteral("ReassignFolder(%1, %2, %3)").arg(sourceFolderId).arg(targetFolderId).arg(albumIds), false);
    if (sourceFolderId == targetFolderId)
        return;
    const QString condition = AlbumIdCondition(albumIds);
    // Both raise for a folder that does not exist, before anything changes.
    const bool sourceIsSampler = IsSamplerFolder(sourceFolderId);
    const bool targetIsSampler = IsSamplerFolder(targetFolderId);
    // Only this direction is refused; albums of an ordinary folder may go into a sampler folder.
    if (sourceIsSampler && !targetIsSampler)
        throw EMelomark(QStringLiteral("Cannot reassign a Sampler-Folder to a non-Sampler-Folder"));
    // The flag lookup also answers for deleted folders; albums moved into one
    // would vanish from the library with it.
    if (!FolderExists(targetFolderId))
        throw EMelomark(QStringLiteral("folder %1 not found").arg(targetFolderId));
    C.FileMD5.clear();
    ExactNames exact;
    // The count update is switched off while the albums move and done once per folder at the end.
    // Restore puts the caller's setting back on the way out, also after an exception.
    Restore<bool> counts(C.UpdateAlbumTrackCounts);
    C.UpdateAlbumTrackCounts = false;
    DetachedProgress progress(C);
    BatchCommits commits{C};

    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select distinct artistid, albumid, albumname, sampler  from album  where deleted = 0    and folderid = %1   ")
                 .arg(sourceFolderId)
             + condition;
    q->Open();
    // The rows are copied and the query closed before the first move, as the moves change the
    // albums that it selects.
    struct Row {
        int artist, album;
        bool sampler;
    };
    QList<Row> rows;
    for (; !q->Eof(); q->Next())
        rows.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger(), q->Fields(3)->AsBoolean()});
    q->Close();

    QStringList artistIds, albumIdList;
    // The select is distinct over artist and album together, so an album with artists 3 and 5
    // gives two rows. It is moved once, with the artist of its first row, while both artists are
    // noted for the metadata.
    QSet<int> handled;
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        const Row& r = rows.at(i);
        if (!artistIds.contains(QString::number(r.artist)))
            artistIds << QString::number(r.artist);
        if (!albumIdList.contains(QString::number(r.album)))
            albumIdList << QString::number(r.album);
        if (!handled.contains(r.album)) {
            handled.insert(r.album);
            m_renames.ReassignAlbum(r.artist, r.album, -1, -1, targetFolderId, r.sampler, targetIsSampler);
        }
        // Counts rows and not moved albums, in step with the progress.
        commits.step();
        progress.report(i + 1, total);
    }

    C.KeepIdsWithMetadata(0, artistIds);
    C.KeepIdsWithMetadata(1, albumIdList);
    // The metadata has a progress of its own that starts again at 1: 3 artists and 4 albums run up
    // to 7.
    const int metaTotal = int(artistIds.size() + albumIdList.size());
    int position = 0;
    for (const QString& id : artistIds) {
        m_renames.ChangeArtistMetaData(id.toInt(), id.toInt());
        progress.report(++position, metaTotal);
        commits.step();
    }
    for (const QString& id : albumIdList) {
        m_renames.ChangeAlbumMetaData(id.toInt(), id.toInt());
        progress.report(++position, metaTotal);
        commits.step();
    }
    LibraryEvents().PreviewFolders(ToLibraryIds({sourceFolderId, targetFolderId}));
    // Both folders lost or gained titles; recounting only the trash folder
    // would leave their counts stale.
    UpdateAlbumTrackCount(-1, -1, sourceFolderId);
    UpdateAlbumTrackCount(-1, -1, targetFolderId);
    // Comes after the recount, so that the new counts belong to the last commit too.
    commits.finish();
}

// Gives the folder a new name, or merges it into a sibling that already has the name. Returns the
// id of the folder where the albums are afterwards: the sibling's after a merge, otherwise
// folderId. In the rename, a new preview row takes the place of the old folder row, and then the
// albums are run through RenameAlbum.
int TMergeMaintenance::RenameFolder(int folderId, const QString& newNameIn, bool forcePreview)
{
    const QString newName = newNameIn.trimmed();
    WriteLog("TMerge", LOG_INFO, QStringLiteral("RenameFolder(%1, %2, %3)").arg(QString::number(folderId), newName, QString::number(forcePreview ? -1 : 0)), false);
    CheckFolderName(newName);
    C.FileMD5.clear();
    if (QueryCount(QStringLiteral("select count(*) as anz from folders where folderid = %1 and deleted = 0").arg(folderId)) == 0)
        throw EMelomark(QStringLiteral("folder %1 not found").arg(folderId));

    auto s = CreateQuery(TQueryMode::ReadOnly);
    // Looks for another undeleted folder under the same parent. The folder's own id is left out,
    // so that it cannot be merged into itself.
    s->SQL = QStringLiteral("select * from  folders  where    foldername like ? ESCAPE '!'   and folderid <> %1 and deleted = 0 "
                            "   and parentfolderid = (select parentfolderid from folders f where f.folderid = %1 and f.deleted = 0)")
                 .arg(folderId);
    // A name such as "100%_live" goes in as "100!%!_live"; unescaped, its signs would act as
    // wildcards and could pick a sibling of another name as the merge target.
    s->Params = {LikeLiteral(newName)};
    s->Open();
    if (!s->IsEmpty()) {
        const int sibling = s->FieldByName(QStringLiteral("folderid"))->AsInteger();
        s->Close();
        // Without album ids every album of the folder moves. ReassignFolder sets up its own exact
        // lookup, progress and commits, which is why those of this method come later.
        ReassignFolder(folderId, sibling);
        return sibling;
    }
    s->Close();

    // Clears a deleted preview row of this folder before a new one is made. A failure is only
    // logged and the rename goes on.
    try {
        ExecuteBound(QStringLiteral("delete from folders where folderid = ? and preview=1 and deleted=1"), {folderId});
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("RenameFolder"), &e);
    }
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from folders where folderid = ? and deleted = 0");
    q->Params = {folderId};
    q->Open();
    if (q->IsEmpty())
        throw EMelomark(QStringLiteral("folder %1 not found").arg(folderId));
    // Compared exactly, so a change in upper and lower case alone still counts as a new name.
    if (q->FieldByName(QStringLiteral("foldername"))->AsString() == newName)
        return folderId;
    auto c = CreateQuery(TQueryMode::Editable);
    // A condition that no row meets opens an empty result, used only to append to.
    c->SQL = QStringLiteral("select * from folders where 1 = 0");
    c->Open();
    // The new row starts as a full copy, so the folder id, parent, sort order and other columns
    // carry over; only the fields set below differ.
    AppendCopy(*q, *c);
    c->FieldByName(QStringLiteral("foldername"))->SetAsString(newName);
    c->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
    c->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
    // The old row is retired before the new one is posted, so that the folder does not have two
    // current rows in between.
    RetireRow(*q, false);
    c->Post();

    // From here on the albums are worked on. The guards are created only now, as the merge and the
    // returns above do not need them.
    ExactNames exact;
    DetachedProgress progress(C);
    BatchCommits commits{C};
    auto a = CreateQuery(TQueryMode::ReadOnly);
    // Takes the committed, current albums of the folder and of the folders directly below it,
    // whose paths contain the changed name too.
    a->SQL = QStringLiteral(" select distinct folderid, artistid, albumid, albumname, sampler  from album  where preview = 0 "
                            "   and deleted = 0    and main = 1    and (folderid = %1 or folderid in "
                            "(select folderid from folders where parentfolderid = %1 and deleted = 0))")
                 .arg(folderId);
    a->Open();
    struct Row {
        int folder, artist, album;
        QString name;
        bool sampler;
    };
    QList<Row> rows;
    for (; !a->Eof(); a->Next())
        rows.append({a->Fields(0)->AsInteger(), a->Fields(1)->AsInteger(), a->Fields(2)->AsInteger(), a->Fields(3)->AsString(),
                     a->Fields(4)->AsBoolean()});
    a->Close();
    QStringList artistIds, albumIds;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows.at(i);
        if (!artistIds.contains(QString::number(r.artist)))
            artistIds << QString::number(r.artist);
        if (!albumIds.contains(QString::number(r.album)))
            albumIds << QString::number(r.album);
        // Folder and name are the album's present ones: the album is not given another name but
        // passes through the rename because its folder's name changed. A sampler album is passed
        // without an artist.
        m_renames.RenameAlbum(r.sampler ? QVariant() : QVariant(r.artist), r.album, r.folder, r.name, r.sampler, true, forcePreview, false);
        commits.step();
        progress.report(i + 1, int(rows.size()));
    }
    C.KeepIdsWithMetadata(0, artistIds);
    C.KeepIdsWithMetadata(1, albumIds);
    const int metaTotal = int(artistIds.size() + albumIds.size());
    int position = 0;
    for (const QString& id : artistIds) {
        m_renames.ChangeArtistMetaData(id.toInt(), id.toInt());
        progress.report(++position, metaTotal);
        commits.step();
    }
    for (const QString& id : albumIds) {
        m_renames.ChangeAlbumMetaData(id.toInt(), id.toInt());
        progress.report(++position, metaTotal);
        commits.step();
    }
    LibraryEvents().PreviewFolders({folderId});
    commits.finish();
    // The id stays the same through a rename, so references to the folder remain valid.
    return folderId;
}

// Places a folder in relation to a target: mode 0 makes it the target's last subfolder, -1 puts it
// directly before the target and 1 directly after it. The new order is worked out in a FolderTree
// in memory; then the changed sort numbers, the folder's own row and, if its parent changed, the
// albums below it are written.
void TMergeMaintenance::MoveFolder(int folderId, int targetFolderId, int mode)
{
    WriteLog("TMerge", LOG_INFO, QStringLiteral("MoveFolder(%1, %2, %3)").arg(folderId).arg(targetFolderId).arg(mode), false);
    // Created before the checks, so a refused move also ends with the closing report to the
    // handler.
    DetachedProgress progress(C);
    if (mode < -1 || mode > 1)
        throw EMelomark(QStringLiteral("Invalid mode"));
    FolderTree tree;
    tree.load();
    if (!tree.nodes.contains(folderId))
        throw EMelomark(QStringLiteral("Source folder not found"));
    if (!tree.nodes.contains(targetFolderId))
        throw EMelomark(QStringLiteral("Target folder not found"));

    // Every check comes before the first write, so a refused move changes nothing.
    const int targetLevel = qMax(tree.depth(targetFolderId), LevelOfSortOrder(tree.nodes.value(targetFolderId).sortOrder));
    if (mode == 0 && targetLevel >= 3)
        throw EMelomark(QStringLiteral("Only three levels supported"));
    // Placing a folder beside itself changes nothing and simply returns; only moving it into
    // itself is an error.
    if (targetFolderId == folderId) {
        if (mode == 0)
            throw EMelomark(QStringLiteral("A folder cannot be moved into itself"));
        return;
    }
    QList<int> subtree;
    tree.descendants(folderId, subtree);
    if (subtree.contains(targetFolderId))
        throw EMelomark(QStringLiteral("A folder cannot be moved below its own subfolder"));
    // A folder of height 2 placed at level 2 reaches 2 + 2 - 1 = level 3 and is accepted. One of
    // height 3 would reach level 4 and is refused.
    const int newLevel = mode == 0 ? targetLevel + 1 : targetLevel;
    if (newLevel + tree.height(folderId) - 1 > 3)
        throw EMelomark(QStringLiteral("Only three levels supported"));

    const int oldParent = tree.nodes.value(folderId).parent;
    // Beside the target the folder takes over the target's stored parent, while newList is the
    // list in which the target shows. They differ when that parent is missing: the list is then
    // the top level, 0.
    const int newParent = mode == 0 ? targetFolderId : tree.nodes.value(targetFolderId).parent;
    const int newList = mode == 0 ? targetFolderId : tree.topOf(targetFolderId);
    // Taken out first, so that the target's index below is counted without the folder. Moving A
    // behind C in A, B, C leaves B, C; C has index 1, and inserting at 2 gives B, C, A.
    tree.children[tree.topOf(folderId)].removeAll(folderId);
    // The reference is taken after the removal: access by [] may add a key to the hash, which
    // would invalidate a reference taken earlier.
    QList<int>& siblings = tree.children[newList];
    if (mode == 0)
        siblings.append(folderId);
    else
        siblings.insert(siblings.indexOf(targetFolderId) + (mode == 1 ? 1 : 0), folderId);
    // Only the parent changes here. The stored sort order stays in the node, since the comparisons
    // below need the old number.
    tree.nodes[folderId].parent = newParent;
    const QHash<int, qint32> numbers = tree.numbering();

    // Moving one folder can shift the numbers of its old and new siblings and of everything below
    // them. Only rows whose number really changed are updated; the moved folder has its own step
    // below.
    for (int id : tree.order) {
        if (id == folderId || numbers.value(id) == tree.nodes.value(id).sortOrder)
            continue;
        GlobalConnection->Execute(QStringLiteral("update folders set sortorder = %1 where folderid = %2 and deleted = 0")
                                      .arg(numbers.value(id)).arg(id));
    }
    const qint32 newSortOrder = numbers.value(folderId);
    // A folder that lands in the place it already had gets no preview row.
    if (newSortOrder != tree.nodes.value(folderId).sortOrder || newParent != oldParent) {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("select * from folders where folderid = ? and deleted = 0");
        q->Params = {folderId};
        q->Open();
        if (q->IsEmpty())
            throw EMelomark(QStringLiteral("Source folder not found"));
        // Only a committed row is copied. On a second move before the commit the row is a preview
        // already, and another copy would record the place in between instead of the committed
        // one.
        if (q->FieldByName(QStringLiteral("preview"))->AsInteger() == 0) {
            // The committed state survives as a deleted copy, so a rollback
            // restores the folder's place.
            auto c = CreateQuery(TQueryMode::Editable);
            c->SQL = QStringLiteral("select * from folders where 1 = 0");
            c->Open();
            AppendCopy(*q, *c);
            c->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            c->SuppressPostLog = true;
            // A failed copy is logged and its pending row dropped; the move itself continues.
            try {
                c->Post();
            } catch (const std::exception& e) {
                LogException("TMerge", QStringLiteral("MoveFolder: copy of folder %1").arg(folderId), &e);
                c->Cancel();
            }
        }
        // The existing row is changed in place and marked as a preview, so the folder keeps a
        // single undeleted row.
        q->Edit();
        q->FieldByName(QStringLiteral("sortorder"))->SetAsInteger(newSortOrder);
        q->FieldByName(QStringLiteral("parentfolderid"))->SetAsInteger(newParent);
        q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        q->Post();
    }

    // A new position among the same siblings changes no path, so the albums stay untouched then.
    if (newParent != oldParent) {
        // The path of every album below the folder changes: the commit moves their files.
        QStringList folders{QString::number(folderId)};
        // The subtree was collected before the tree was changed, but it still fits: the folders
        // below move along with their parent.
        for (int id : subtree)
            folders << QString::number(id);
        auto a = CreateQuery(TQueryMode::ReadOnly);
        a->SQL = QStringLiteral(" select distinct albumid  from album   where folderid in (%1) and main=1 and deleted = 0")
                     .arg(folders.join(QLatin1Char(',')));
        a->Open();
        // The ids are read completely before the loop, because CopyAlbumToPreview works on the
        // albums that this query selects from.
        QList<int> albums;
        for (; !a->Eof(); a->Next())
            albums << a->Fields(0)->AsInteger();
        a->Close();
        BatchCommits commits{C};
        for (int i = 0; i < albums.size(); ++i) {
            C.CopyAlbumToPreview(albums.at(i));
            progress.report(i + 1, int(albums.size()));
            commits.step();
        }
        commits.finish();
    }
    // Announced last, after the folder rows and the albums are written, and for a mere change of
    // order too.
    LibraryEvents().PreviewFolders(ToLibraryIds({folderId, targetFolderId}));
}
