// The row-by-row checks and repairs of the consistency check: folders and the
// folder tree, music files of titles, main rows, unique ids, references of
// titles, tag assignments, metadata rows, compilation albums, duplicate
// albums and artists, and the artists of normal albums.
#include "database/ConsistencyCheck.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/TagSupport.h"

#include <QSet>
#include <algorithm>
#include <mutex>

namespace {

const char* const kSender = "TConsistencyCheck";
// Upper limit of titles read per query in checkTitleFiles. A page that comes back shorter than
// this ends the paging there, so the limit in the query and the end test must use the same number.
constexpr int kTitlePage = 200000;

QString Quoted(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
QString Rule() { return QString(74, QLatin1Char('-')); }

// Moves rows with plain statements where no merge engine is installed. The
// titles, albums and artists end where the check expects them; the moves are
// not recorded as preview copies.
class TPlainConsistencyMerge : public IConsistencyMerge {
public:
    // Two different jobs share this method. When source and target are the same album, its row is
    // rewritten in place with the new folder, sampler flag and artist. Otherwise the titles move
    // to the target and the source row is retired. The source artist and the source's compilation
    // flag are not needed for either, so those parameters have no name.
    void ReassignAlbum(int, int albumId, bool, bool targetCompilation, int folderId, int targetAlbumId,
                       int targetArtistId) override
    {
        TMP3UNIDacConnection* c = GlobalConnection;
        // CheckNonSampler relies on this branch when it moves a mixed album to folder 2: it passes
        // the album as its own target. Without the early return, the statements further down would
        // delete or retire the very album that holds the titles.
        if (targetAlbumId == albumId) {
            c->Execute(QStringLiteral("update album set folderid = %1, sampler = %2, artistid = %3 where albumid = %4 and deleted = 0")
                           .arg(folderId)
                           .arg(targetCompilation ? 1 : 0)
                           .arg(targetCompilation ? -1 : targetArtistId)
                           .arg(albumId));
            // A compilation carries artistid -1 in its album row, so targetArtistId is used only
            // for a normal album.
            return;
        }
        // In a true merge the target keeps its own folder, so folderId has no effect from here on.
        // Titles must be moved before the source album is removed, or they would point to an album
        // that is gone.
        QString sql = QStringLiteral("update title set albumid = %1").arg(targetAlbumId);
        // Titles take over an artist only when one is given and the target is a normal album. On a
        // compilation each title keeps its own artist. For example, target 40 with artist 7 and no
        // compilation gives "set albumid = 40, artistid = 7"; with the compilation flag it is just
        // "set albumid = 40".
        if (targetArtistId != -1 && !targetCompilation)
            sql += QStringLiteral(", artistid = %1").arg(targetArtistId);
        c->Execute(sql + QStringLiteral(" where albumid = %1 and main = 1 and deleted = 0").arg(albumId));
        // Preview rows are removed outright, and whatever rows remain under this id are only
        // marked deleted. A committed album thus leaves a deleted row behind, while an album that
        // existed only as a preview leaves nothing.
        c->Execute(QStringLiteral("delete from album where albumid = %1 and preview = 1").arg(albumId));
        c->Execute(QStringLiteral("update album set deleted = 1 where albumid = %1").arg(albumId));
        WriteLog("TConsistencyMerge", LOG_INFO,
                 QStringLiteral("Album %1 merged into album %2 without the merge engine").arg(albumId).arg(targetAlbumId));
    }
    // The three reference updates carry no filter on main, preview or deleted, so deleted titles
    // and albums follow to the new artist as well. They come before the artist rows are removed,
    // so that no reference is left pointing to an id without a row.
    void ReassignArtist(int sourceArtistId, int targetArtistId) override
    {
        TMP3UNIDacConnection* c = GlobalConnection;
        c->Execute(QStringLiteral("update title set artistid = %1 where artistid = %2").arg(targetArtistId).arg(sourceArtistId));
        c->Execute(QStringLiteral("update album set artistid = %1 where artistid = %2").arg(targetArtistId).arg(sourceArtistId));
        c->Execute(QStringLiteral("update moreartists set artistid = %1 where artistid = %2").arg(targetArtistId).arg(sourceArtistId));
        // Same rule as for albums: preview rows go for good, and the rows left under the source id
        // are marked deleted.
        c->Execute(QStringLiteral("delete from artist where artistid = %1 and preview = 1").arg(sourceArtistId));
        c->Execute(QStringLiteral("update artist set deleted = 1 where artistid = %1").arg(sourceArtistId));
        WriteLog("TConsistencyMerge", LOG_INFO,
                 QStringLiteral("Artist %1 merged into artist %2 without the merge engine").arg(sourceArtistId).arg(targetArtistId));
    }
    // Only logs, so callers can ask for this step whichever implementation is installed. Disc
    // numbers stay as they are.
    void NormalizeDiscNumbers() override
    {
        WriteLog("TConsistencyMerge", LOG_DEBUG, QStringLiteral("NormalizeDiscNumbers: no merge engine installed"));
    }
    // Only logs as well. CheckFolders calls it unconditionally and doesn't depend on a result.
    void UpdateFolderSortOrderFromParent() override
    {
        WriteLog("TConsistencyMerge", LOG_DEBUG, QStringLiteral("UpdateFolderSortOrderFromParent: no merge engine installed"));
    }
};

// Guards g_merge, which is read and replaced through the two functions below and nowhere else in
// this file.
std::mutex g_mergeLock;
std::shared_ptr<IConsistencyMerge> g_merge;

} // namespace

// The plain implementation is created on the first call that finds none installed, and then stays
// until another one is set. The caller gets a bare pointer and no share in the ownership: g_merge
// keeps the object alive, so don't store the pointer beyond a step of the check.
IConsistencyMerge* ConsistencyMerge()
{
    std::lock_guard<std::mutex> guard(g_mergeLock);
    if (!g_merge)
        g_merge = std::make_shared<TPlainConsistencyMerge>();
    return g_merge.get();
}

// Drops this module's share of the previous implementation, which ends that object if nobody else
// holds it. A pointer obtained earlier from ConsistencyMerge() may then be invalid, so don't swap
// implementations during a run. Setting nullptr is allowed and brings the plain one back at the
// next request.
void SetConsistencyMerge(std::shared_ptr<IConsistencyMerge> merge)
{
    std::lock_guard<std::mutex> guard(g_mergeLock);
    g_merge = std::move(merge);
}

// ------------------------------------------------------------------ folders

void TConsistencyCheck::CheckFolders()
{
    // The steps build on each other: duplicates go first, then rows with id -1 get a real id, then
    // folders that are referred to but missing are recreated, and only then is the tree checked.
    // CheckFolderParent merely logs a parent without a row and leaves it alone, so it has to run
    // after the missing parents exist again.
    m_stepName = QStringLiteral("CheckFolders");
    WriteLog(kSender, LOG_INFO, QStringLiteral("Consistencycheck for folders"), true);
    TMP3UNIDacConnection* c = GlobalConnection;
    try {
        // Only rows that are both preview and deleted are purged. Committed rows marked deleted
        // must survive, because CheckFolder uses them to decide whether the live row has to be a
        // preview.
        c->Execute(QStringLiteral("delete from folders where preview=1 and deleted=1"));
    } catch (...) {
        // A failed purge doesn't end the step; the folder ids collected below come from live rows
        // only.
        LogCaught();
    }
    section(QStringLiteral("consistencycheck for missing folders"));
    {
        auto ids = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("Select distinct folderid from folders where deleted = 0"));
        for (; !ids->Eof(); ids->Next()) {
            // An exception is caught per folder, so one folder that can't be repaired doesn't keep
            // the others from being checked.
            try {
                CheckFolder(ids->Fields(0)->AsInteger());
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("CheckFolder %1").arg(ids->Fields(0)->AsInteger()), &e);
            }
        }
    }
    {
        auto q = OpenQuery(TQueryMode::Editable, QStringLiteral("Select * from folders where folderid = -1"));
        if (!q->IsEmpty()) {
            AddReportLine(QStringLiteral("Fixed invalid folderid -1"));
            countErrors(q->RecordCount(), q->RecordCount());
            // New ids start at 5 even if GetNewFolderID() returns less, as ids 1 to 4 are treated
            // specially: CheckFolderParent keeps those folders at the top of the tree. A result of
            // 3 becomes 5, a result of 120 stays 120.
            const int id = std::max(GetNewFolderID(), 5);
            for (int i = q->RecordCount(); i >= 1; --i) {
                q->SetRecNo(i);
                q->Edit();
                q->FieldByName(QStringLiteral("folderid"))->SetAsInteger(id);
                q->Post();
            }
            // Albums that pointed to folder -1 have to follow to the new id. Otherwise they would
            // show up below as albums of a missing folder.
            c->Execute(QStringLiteral("Update album set folderid = %1 where folderid=-1").arg(id));
        }
    }
    // Has to come before the search for missing folders, so that any folder it puts in place is
    // not recreated below under a GUID as its name.
    InitDefaultFolders(false);

    // Kept sorted and free of duplicates by the insertion below, since many albums can name the
    // same missing folder and it must be recreated once. With 7 and 12 in the list, 9 is inserted
    // before 12, and a second 7 is dropped.
    QList<int> missing;
    auto addMissing = [&](const QString& sql) {
        auto q = OpenQuery(TQueryMode::ReadOnly, sql);
        for (; !q->Eof(); q->Next()) {
            // AsInteger() on a null field would yield a number that looks like a folder id, so
            // rows without a folder are skipped first.
            if (q->Fields(0)->IsNull())
                continue;
            const int id = q->Fields(0)->AsInteger();
            auto it = std::lower_bound(missing.begin(), missing.end(), id);
            if (it == missing.end() || *it != id)
                missing.insert(it, id);
        }
    };
    // Only live main albums count. A folder whose row is marked deleted counts as missing here,
    // because the inner query accepts live folders only.
    const QString albums = QStringLiteral(" select folderid  from album  where album.main=1 and album.deleted = 0 and "
                                          "folderid not in (select folderid from folders where deleted = 0) ");
    addMissing(albums + QStringLiteral(" and album.sampler <> 0"));
    addMissing(albums + QStringLiteral(" and album.sampler = 0"));
    // Parents are looked up as well as album folders, so a subfolder whose parent has vanished
    // gets that parent back instead of losing its place in the tree.
    addMissing(QStringLiteral(" select parentfolderid  from folders   where deleted = 0 and parentfolderid not in "
                              "(select folderid from folders where deleted = 0)"));
    // Parent 0 means the top level and has no row of its own. The parent query reports it for the
    // top folders, and without this line a folder with id 0 would be created.
    missing.removeAll(0);
    if (!missing.isEmpty()) {
        // The condition is never true, so the query returns no rows. It only provides the columns
        // for appending new ones.
        auto add = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from folders where 1 = 0"));
        for (int id : std::as_const(missing)) {
            // The folder type can't be read back from a lost row, so it is derived from the
            // contents: a single live main compilation in the folder is enough to make it a
            // sampler folder. CheckNonSampler later compares albums with this flag, so a wrong
            // value would make it move or convert albums.
            const int compilations = QueryCount(QStringLiteral("select count(*) as anz from album where folderid = %1 "
                                                               "and main=1 and deleted = 0 and sampler <> 0")
                                                    .arg(id));
            // The real name is lost. A GUID can't clash with an existing folder, and the same text
            // goes into the report so that the user can find the folder and rename it.
            const QString guid = NewGuidText();
            AddReportLine(QStringLiteral("+++ FolderID=%1 was recreated using identifier ").arg(id) + Quoted(guid)
                          + QLatin1Char('.'));
            add->Append();
            add->FieldByName(QStringLiteral("folderid"))->SetAsInteger(id);
            add->FieldByName(QStringLiteral("SortOrder"))->SetAsInteger(9999999);
            // The former parent is unknown too, so the folder goes to the top level. That also
            // means a recreated folder can't become part of a cycle.
            add->FieldByName(QStringLiteral("ParentFolderID"))->SetAsInteger(0);
            add->FieldByName(QStringLiteral("Foldername"))->SetAsString(guid);
            add->FieldByName(QStringLiteral("IncludeArtist"))->SetAsInteger(0);
            add->FieldByName(QStringLiteral("Subcategories"))->SetAsInteger(0);
            add->FieldByName(QStringLiteral("SamplerFolder"))->SetAsInteger(compilations > 0 ? 1 : 0);
            add->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
            add->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
            add->Post();
        }
        // Announces all recreated folders in one go, after their rows have been stored.
        LibraryEvents().PreviewFolders(ToLibraryIds(missing));
    }
    CheckFolderParents();
    ConsistencyMerge()->UpdateFolderSortOrderFromParent();
    if (missing.isEmpty()) {
        AddReportLine(QStringLiteral("Check done, no errors."));
    } else {
        AddReportLine(QStringLiteral("Check done, %1 error(s) fixed.").arg(missing.size()));
        countErrors(int(missing.size()), int(missing.size()));
        ConsistencyMerge()->UpdateFolderSortOrderFromParent();
    }
    AddReportLine(QString());
}

void TConsistencyCheck::CheckFolder(int folderId)
{
    // Leaves at most one live row per folder id. If a committed row of the same folder is marked
    // deleted, the live row is a pending change to it and therefore has to carry the preview flag.
    auto q = OpenQuery(TQueryMode::Editable, QStringLiteral(" select *  from folders  where folderid = %1   and deleted = 0").arg(folderId));
    // Deletes from the end until a single row is left, so the first row of the result survives.
    // Three rows mean two deletions and two errors counted as found and fixed.
    while (q->RecordCount() > 1) {
        q->Last();
        q->Delete();
        AddReportLine(QStringLiteral("Deleted duplicate for folder %1").arg(folderId));
        countErrors(1, 1);
    }
    if (q->IsEmpty())
        return;
    auto committed = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select *  from folders  where folderid = %1  and preview = 0   and deleted=1")
                                      .arg(folderId));
    // Without a committed deleted row nothing contradicts the live row, and its preview flag is
    // left as it is, whatever its value.
    if (committed->IsEmpty())
        return;
    q->First();
    if (!q->FieldByName(QStringLiteral("preview"))->AsBoolean()) {
        q->Edit();
        q->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        q->Post();
        LibraryEvents().PreviewFolders({folderId});
        AddReportLine(QStringLiteral("Corrected preview-state for folder %1").arg(folderId));
        countErrors(1, 1);
    }
}

void TConsistencyCheck::CheckFolderParents()
{
    // Moving a folder to the top level can change the verdict for folders below it, so the walk is
    // repeated until a pass changes nothing. The counter ends it after 11 passes at the latest,
    // even if something still changes.
    int pass = 0;
    do {
        m_folderChanged = false;
        // The folders are read into a list before any repair, since the repairs update the same
        // table.
        QList<QPair<int, int>> folders;
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select * from folders where parentfolderid <> 0 and deleted = 0"));
        for (; !q->Eof(); q->Next())
            folders.append({q->FieldByName(QStringLiteral("folderid"))->AsInteger(),
                            q->FieldByName(QStringLiteral("parentfolderid"))->AsInteger()});
        for (const auto& f : std::as_const(folders)) {
            // Each walk starts with an empty path and with the folder as its own parent, so the
            // first call loads the folder's own row and the recursion climbs from there.
            QList<int> visited;
            CheckFolderParent(f.first, f.first, visited);
        }
    } while (m_folderChanged && ++pass < 11);
}

void TConsistencyCheck::CheckFolderParent(int folderId, int parentId, QList<int>& visited)
{
    // Climbs one level per call. parentId is the row to load now, folderId the folder that led to
    // it, and visited the folders passed so far. The recursion ends at the top level (0 or -1), at
    // a parent that is missing or not unique, or with a repair.
    if (parentId == 0 || parentId == -1)
        return;
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select * from folders where folderid = %1 and deleted = 0").arg(parentId));
    // Missing or ambiguous parents are logged and not changed here. CheckFolders has already
    // removed duplicates and recreated missing rows, so these cases remain only where that failed.
    if (q->IsEmpty()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("No parent folder found for folder %1").arg(folderId));
        return;
    }
    if (q->RecordCount() > 1) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Multiple parent folder found for folder %1").arg(folderId));
        return;
    }
    auto commaText = [&] {
        QStringList l;
        for (int v : visited)
            l << QString::number(v);
        return l.join(QLatin1Char(','));
    };
    // Three reasons lead to a repair: a parent that is already on the path (a cycle), a path that
    // already holds two folders while yet another parent exists, and a parent above one of the
    // folders 1 to 4. So a chain may have three levels: with 30 under 20 under 10, the walk from
    // 30 ends cleanly if 10 is at the top. If 10 itself has a live parent, the path is 20,30 at
    // that point and the repair starts.
    if (visited.contains(parentId) || visited.size() >= 2 || (folderId >= 1 && folderId <= 4)) {
        TMP3UNIDacConnection* c = GlobalConnection;
        try {
            // The folder reached last is usually not in visited yet, so it needs its own update.
            // In the cycle 7 to 8 to 9 to 7, the walk from 7 arrives here with folderId 9 and
            // visited 7,8; this statement frees 9 and the loop frees 7 and 8.
            c->Execute(QStringLiteral("update folders set parentfolderid=0 where folderid = %1 and deleted = 0").arg(folderId));
            // Set right after the first successful update, so CheckFolderParents runs another pass
            // even if a later update in the loop fails.
            m_folderChanged = true;
            for (int v : std::as_const(visited)) {
                c->Execute(QStringLiteral("update folders set parentfolderid=0 where folderid = %1 and deleted = 0").arg(v));
                WriteLog(kSender, LOG_ERROR, QStringLiteral("FIXED: parent folder to 0 for %1: %2").arg(v).arg(commaText()));
                AddReportLine(QStringLiteral("FIXED: Folder ") + GetFolderName(v) + QStringLiteral(" rearranged to base folder"));
                countErrors(1, 1);
            }
        } catch (const std::exception& e) {
            LogException(kSender,
                         QStringLiteral("FAILED to fix invalid parent %1 folder for %2: %3").arg(parentId).arg(folderId).arg(commaText()),
                         &e);
        }
        return;
    }
    // Keeps the path sorted and unique. The second call of a walk brings the starting folder
    // again, and a double entry would make the size test above trigger one level too early.
    auto it = std::lower_bound(visited.begin(), visited.end(), folderId);
    if (it == visited.end() || *it != folderId)
        visited.insert(it, folderId);
    CheckFolderParent(q->FieldByName(QStringLiteral("folderid"))->AsInteger(),
                      q->FieldByName(QStringLiteral("parentfolderid"))->AsInteger(), visited);
}

// ------------------------------------------------------------------- titles

void TConsistencyCheck::checkTitleFiles(bool preview)
{
    const QString where = preview ? QStringLiteral("main=1 and deleted = 0 and preview=1")
                                  : QStringLiteral("preview = 0 and main=1 and deleted = 0");
    // Serves as the figure in the report and as the maximum for the progress display; the loop
    // itself ends by page size, not by this number.
    const int count = QueryCount(QStringLiteral("select count(*) as anz from title where ") + where);
    section(preview ? QStringLiteral("consistencycheck for preview tracks") : QStringLiteral("consistencycheck for original tracks"));
    AddReportLine((preview ? QStringLiteral("Preview files in database: ") : QStringLiteral("Original files in database: "))
                  + QString::number(count));
    int errors = 0, done = 0;
    // Reads in pages so that a large library isn't loaded in one result. 450000 titles take three
    // queries, at offsets 0, 200000 and 400000, and the last one ends the loop with 50000 rows.
    // With exactly 200000 titles a second, empty page ends it.
    for (int offset = 0;; offset += kTitlePage) {
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select * from title where ") + where
                                  + QStringLiteral("   limit %1,%2").arg(offset).arg(kTitlePage));
        for (; !q->Eof(); q->Next()) {
            const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
            // A preview has yet to be placed by a commit, so the file that must exist is its
            // source. A committed title is checked by its own file name.
            if (preview) {
                const QString source = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
                if (source.isEmpty()) {
                    AddReportLine(QStringLiteral("Sourcefile is empty! Affected filename: ") + file);
                    ++errors;
                } else if (!SafeFileExists(source)) {
                    AddReportLine(QStringLiteral("Sourcefile does not exist: ") + source);
                    ++errors;
                }
            } else if (file.trimmed().isEmpty()) {
                // Marked committed without a file: no commit placed it, and
                // none will, as the next one takes only previews.
                AddReportLine(QStringLiteral("Committed track without a file name (trackid %1): %2")
                                  .arg(q->FieldByName(QStringLiteral("trackid"))->AsString(),
                                       q->FieldByName(QStringLiteral("trackname"))->AsString()));
                ++errors;
            } else if (!SafeFileExists(file)) {
                AddReportLine(QStringLiteral("File does not exist: ") + file);
                ++errors;
            }
            progress(++done, count);
            // On cancel the step ends without the closing line, and the errors seen so far are not
            // added to the totals.
            if (Cancelled())
                return;
        }
        if (q->RecordCount() < kTitlePage)
            break;
    }
    AddReportLine(QStringLiteral("Check done, %1 error(s) found.").arg(errors));
    AddReportLine(QString());
    // Nothing is counted as fixed: a missing file can't be brought back from the database.
    countErrors(errors, 0);
}

void TConsistencyCheck::CheckOriginal()
{
    m_stepName = QStringLiteral("CheckOriginal");
    checkTitleFiles(false);
}

void TConsistencyCheck::CheckPreview()
{
    m_stepName = QStringLiteral("CheckPreview");
    checkTitleFiles(true);
}

void TConsistencyCheck::CheckDeleted()
{
    m_stepName = QStringLiteral("CheckDeleted");
    // A committed title marked deleted is normal while a preview is waiting to replace it. Only
    // those without such a replacement are listed, as their file has been given up without a
    // successor.
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select * from title where preview = 0 and main=1 and deleted=1"));
    section(QStringLiteral("consistencycheck for deleted tracks"));
    AddReportLine(QStringLiteral("Original files marked as deleted in database: %1").arg(q->RecordCount()));
    int n = 0, done = 0;
    const int rows = q->RecordCount();
    for (; !q->Eof(); q->Next()) {
        const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
        // The link between the two is the path: the replacing preview names the old file as its
        // source. The path is escaped because file names may contain an apostrophe, which would
        // otherwise end the SQL text.
        const int replacing = QueryCount(QStringLiteral("select count(*) as anz from title where main=1 and deleted = 0 "
                                                        "and preview=1  and sourcefilename = '")
                                         + EscapeSQLText(file) + QStringLiteral("' collate unicode_ci"));
        if (replacing == 0) {
            AddReportLine(QStringLiteral("Track was deleted: ") + file);
            ++n;
        }
        progress(++done, rows);
        // Leaves only the loop, so a cancelled check still reports and counts the tracks found up
        // to here.
        if (Cancelled())
            break;
    }
    if (n > 0)
        AddReportLine(QStringLiteral("(These are no errors if the files were deleted manually!)"));
    AddReportLine(QStringLiteral("Check done, %1 error(s) found.").arg(n));
    AddReportLine(QString());
    countErrors(n, 0);
}

void TConsistencyCheck::CheckMain()
{
    m_stepName = QStringLiteral("CheckMain");
    section(QStringLiteral("consistencycheck for main artists/albums"));
    // Artist and album follow the same rule and are handled by one loop: an id with live rows must
    // have one of them marked as main. The other checks mostly read main = 1, so an id without
    // such a row would be invisible to them.
    for (const auto& [table, id] : {std::pair<QString, QString>{QStringLiteral("Artist"), QStringLiteral("ArtistID")},
                                    std::pair<QString, QString>{QStringLiteral("Album"), QStringLiteral("AlbumID")}}) {
        auto ids = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select distinct x1.%2 from %1 x1  where not exists   ( select *     from %1 x2 "
                                               "    where x1.%2 = x2.%2    and x2.main=1 and x2.deleted = 0  )   and x1.deleted = 0")
                                    .arg(table, id));
        int found = 0, fixed = 0;
        for (; !ids->Eof(); ids->Next()) {
            // Counted before the repair, so found can exceed fixed: five ids of which one can't be
            // stored give "5 error(s) found, 4 error(s) fixed".
            ++found;
            auto row = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from %1 where %2 = %3 and deleted = 0").arg(table, id, ids->Fields(0)->AsString()));
            if (row->IsEmpty())
                continue;
            // Any live row may become the main one; the first of the result is taken, and only
            // that one, so the repair doesn't create a second main row.
            row->First();
            row->Edit();
            row->FieldByName(QStringLiteral("main"))->SetAsInteger(1);
            try {
                row->Post();
                ++fixed;
            } catch (const std::exception& e) {
                // Discards the pending edit, so that the row object can be released cleanly and
                // the loop goes on with the next id.
                row->Cancel();
                LogException(kSender, QStringLiteral("CheckMain %1 %2").arg(table, ids->Fields(0)->AsString()), &e);
            }
        }
        countErrors(found, fixed);
        if (found == 0)
            AddReportLine(QStringLiteral("Check for table %1 done, no errors found.").arg(table));
        else
            AddReportLine(QStringLiteral("Check for table %1 done, %2 error(s) found, %3 error(s) fixed").arg(table).arg(found).arg(fixed));
    }
    AddReportLine(QString());
}

void TConsistencyCheck::CheckUnique()
{
    m_stepName = QStringLiteral("CheckUnique");
    // The total is collected across the tables by the two helper methods, so it has to start at
    // zero for each run of this step.
    m_duplicateTotal = 0;
    m_uniqueHeaderWritten = false;
    section(QStringLiteral("consistencycheck for duplicate records"));
    if (!Cancelled()) {
        // For each table, true duplicates of an id come first, then the surplus rows with main =
        // 0. Titles get the first check only.
        CheckUniqueIDs(QStringLiteral("Artist"), QStringLiteral("ArtistID"));
        CheckDuplicatePreviewRows(QStringLiteral("Artist"), QStringLiteral("ArtistID"), QStringLiteral("ArtistNameCI"));
    }
    if (!Cancelled()) {
        CheckUniqueIDs(QStringLiteral("Album"), QStringLiteral("AlbumID"));
        CheckDuplicatePreviewRows(QStringLiteral("Album"), QStringLiteral("AlbumID"), QStringLiteral("AlbumNameCI"));
    }
    if (!Cancelled())
        CheckUniqueIDs(QStringLiteral("Title"), QStringLiteral("TrackID"));
    AddReportLine(QStringLiteral("Check done, %1 error(s) found.").arg(m_duplicateTotal));
    AddReportLine(QString());
}

void TConsistencyCheck::CheckUniqueIDs(const QString& table, const QString& idColumn)
{
    // Groups live main rows by id, so n is the number of ids that occur more than once, not the
    // number of rows. An id with three rows is one error, though two rows have to be marked.
    auto groups = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select count(%2) as anz, %2, min(deleted), min(main)   from %1   group by %2, "
                                              "deleted, main having count(%2) > 1 and deleted = 0 and main=1")
                                   .arg(table, idColumn));
    const int n = groups->RecordCount();
    if (n == 0) {
        AddReportLine(QStringLiteral("No duplicates found in table ") + table);
        return;
    }
    AddReportLine(QStringLiteral("Duplicate records in table %1: %2").arg(table).arg(n));
    m_duplicateTotal += n;
    // Found errors are booked before the repair, because the step may throw below. The repaired
    // ones are added after the loop.
    countErrors(n, 0);
    int done = 0, fixed = 0, running = 0;
    bool header = false;
    for (; !groups->Eof(); groups->Next()) {
        const QString id = groups->Fields(1)->AsString();
        auto rows = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from %1 where %2 = %3 and main=1 and deleted = 0").arg(table, idColumn, id));
        // The column names are taken from the first group's result and written once, since all
        // groups read the same table.
        if (!header) {
            QString line = QStringLiteral("#");
            for (int i = 0; i < rows->FieldCount(); ++i)
                line += QLatin1Char('\t') + rows->Fields(i)->FieldName;
            AddReportLine(line);
            AddReportLine(Rule());
            header = true;
        }
        int index = 0;
        for (rows->First(); !rows->Eof(); rows->Next(), ++index) {
            QString line = QString::number(++running);
            for (int i = 0; i < rows->FieldCount(); ++i)
                line += QLatin1Char('\t') + rows->Fields(i)->AsString();
            AddReportLine(line);
            // The first row of each group stays as the valid one. It is still written to the
            // report, so the user can compare it with the rows that were marked.
            if (index == 0)
                continue;
            rows->Edit();
            rows->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            try {
                rows->Post();
                ++fixed;
            } catch (const std::exception& e) {
                rows->Cancel();
                // Deleting the row outright would lose what it alone holds;
                // the step stops and names the row instead.
                const QString msg = QStringLiteral("Duplicate %1 %2 = %3 could not be marked deleted: %4")
                                        .arg(table, idColumn, id, QString::fromUtf8(e.what()));
                WriteLog(kSender, LOG_ERROR, msg);
                throw EMelomark(msg);
            }
        }
        AddReportLine(QString());
        // Counts finished groups, and does so before the cancel test. If the run is cancelled
        // after the second of five groups, five errors are booked as found and two as fixed.
        progress(++done, n);
        if (Cancelled())
            break;
    }
    // A group counts as repaired once all its extra rows are marked deleted.
    countErrors(0, done);
    if (fixed > 0)
        AddReportLine(QStringLiteral("%1 error(s) fixed.").arg(n));
    AddReportLine(Rule());
    AddReportLine(QString());
}

void TConsistencyCheck::CheckDuplicatePreviewRows(const QString& table, const QString& idColumn, const QString& nameColumn)
{
    // Unlike CheckUniqueIDs, this groups by id and name together and ignores the main flag, so it
    // finds a main row that is accompanied by rows with main = 0.
    auto groups = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select count(*) as anz, %2, %3   from %1  where deleted = 0   group by %2, %3 "
                                              "having count(*) > 1 and deleted = 0")
                                   .arg(table, idColumn, nameColumn));
    const int n = groups->RecordCount();
    if (n == 0) {
        AddReportLine(QStringLiteral("No duplicates preview items found in table ") + table);
        return;
    }
    AddReportLine(QStringLiteral("Duplicate preview records in table %1: %2").arg(table).arg(n));
    m_duplicateTotal += n;
    for (; !groups->Eof(); groups->Next()) {
        // The condition main = 0 protects the main row of the group; only its companions are
        // deleted. Id and name are both compared, so rows of the same id under another name stay.
        const QString sql = QStringLiteral("delete from %1 where %2 = %3 and %4 = '%5' and main = 0 and deleted = 0")
                                .arg(table, idColumn, groups->Fields(1)->AsString(), nameColumn,
                                     EscapeSQLText(groups->Fields(2)->AsString()));
        WriteLog(kSender, LOG_INFO, sql);
        GlobalConnection->Execute(sql);
    }
    countErrors(n, n);
    AddReportLine(QStringLiteral("%1 error(s) fixed.").arg(n));
    AddReportLine(Rule());
    AddReportLine(QString());
}

void TConsistencyCheck::CheckReferences()
{
    m_stepName = QStringLiteral("CheckReferences");
    section(QStringLiteral("consistencycheck for referenced artists/albums"));
    // Ids already recreated. Many titles can refer to the same lost row, and a second append would
    // create the kind of duplicate that CheckUnique looks for.
    QSet<int> artists, albums;
    // Titles that point to no row, and those of them whose row is recreated
    // (an id of -1 or none names no row to recreate).
    int found = 0, fixed = 0;
    {
        // Covers live titles and also committed ones that are marked deleted; only deleted
        // previews are left out. For the artist any row will do, even a deleted one, since only a
        // reference to nothing is an error here.
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select *  from title   where (main=1) and ((preview = 0) or (deleted = 0))     and "
                                             "not exists (select * from artist where artist.artistid = title.artistid) order "
                                             "by title.artistid,albumid"));
        for (; !q->Eof(); q->Next()) {
            ++found;
            const int artist = q->FieldByName(QStringLiteral("artistid"))->AsInteger();
            AddReportLine(QStringLiteral("TrackID %1 (del=%2, prev=%3), albumID %4, refers to artistID %5 which does not exist. Trackname=%6")
                              .arg(q->FieldByName(QStringLiteral("trackid"))->AsInteger())
                              .arg(q->FieldByName(QStringLiteral("deleted"))->AsBoolean() ? 1 : 0)
                              .arg(q->FieldByName(QStringLiteral("preview"))->AsBoolean() ? 1 : 0)
                              .arg(q->FieldByName(QStringLiteral("albumid"))->AsInteger())
                              .arg(artist)
                              .arg(q->FieldByName(QStringLiteral("TrackName"))->AsString()));
            // Such a title stays in the report as found but not fixed, because there is no id
            // under which a row could be created.
            if (artist == -1 || q->FieldByName(QStringLiteral("artistid"))->IsNull())
                continue;
            // Counts titles, not artists, and so comes before the test for ids already handled.
            // Three titles that refer to the lost artist 17 and one that refers to -1 give found 4
            // and fixed 3, with one new artist row.
            ++fixed;
            if (artists.contains(artist))
                continue;
            artists.insert(artist);
            // The lost name can't be recovered from the title, so the new row gets a GUID, which
            // can't collide with an existing artist. The report gives the id and the GUID for
            // renaming.
            const QString guid = NewGuidText();
            AddReportLine(QStringLiteral("+++ artist %1 was recreated using identifier ").arg(artist) + Quoted(guid));
            auto add = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from artist where 1 = 0"));
            AppendArtist(*add, guid, artist, 1, true, false);
        }
    }
    {
        // The same procedure for albums. It uses its own set, as artist and album ids are
        // independent of each other.
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select *  from title   where (main=1) and ((preview = 0) or (deleted = 0))     and "
                                             "not exists (select * from album where album.albumid = title.albumid) order "
                                             "by title.artistid,albumid"));
        for (; !q->Eof(); q->Next()) {
            ++found;
            const int album = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
            AddReportLine(QStringLiteral("TrackID %1 (del=%2, prev=%3), artistID %4, refers to albumID %5 which does not exist. Trackname=%6")
                              .arg(q->FieldByName(QStringLiteral("trackid"))->AsInteger())
                              .arg(q->FieldByName(QStringLiteral("deleted"))->AsBoolean() ? 1 : 0)
                              .arg(q->FieldByName(QStringLiteral("preview"))->AsBoolean() ? 1 : 0)
                              .arg(q->FieldByName(QStringLiteral("artistid"))->AsInteger())
                              .arg(album)
                              .arg(q->FieldByName(QStringLiteral("TrackName"))->AsString()));
            if (album == -1 || q->FieldByName(QStringLiteral("albumid"))->IsNull())
                continue;
            ++fixed;
            if (albums.contains(album))
                continue;
            albums.insert(album);
            const QString guid = NewGuidText();
            AddReportLine(QStringLiteral("+++ album %1 was recreated using identifier ").arg(album) + Quoted(guid));
            auto add = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from album where 1 = 0"));
            AppendAlbum(*add, guid, QString(), 3, -1, album, 1, true, false, true, true, 1, 1);
        }
    }
    countErrors(found, fixed);
    AddReportLine(QStringLiteral("Check done, %1 error(s) fixed.").arg(found));
    AddReportLine(QString());
}

// --------------------------------------------------------------------- tags

void TConsistencyCheck::CheckTags()
{
    m_stepName = QStringLiteral("CheckTags");
    section(QStringLiteral("consistencycheck for tags"));
    // Has to run first: assignments of titles that no longer exist would otherwise cause tags to
    // be recreated below that nobody uses.
    GlobalConnection->Execute(QStringLiteral("delete from tagrel where trackid not in (select trackid from title)"));
    int created = 0;
    {
        // Each tag id comes up once, so no set of handled ids is needed here, unlike in
        // CheckReferences.
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select distinct tagid from tagrel where tagid not in (select tagid from tags) order by tagid"));
        auto add = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from tags where 1=0"));
        for (; !q->Eof(); q->Next()) {
            const int id = q->Fields(0)->AsInteger();
            const QString guid = NewGuidText();
            AddReportLine(QStringLiteral("Creating new tag for id=%1 with name ").arg(id) + Quoted(guid));
            // The new row is given the old id, so the existing assignments are valid again without
            // being touched.
            TTagSupport::AppendTagRow(*add, guid, id);
            ++created;
        }
        countErrors(created, created);
    }
    int removed = 0;
    auto pairs = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select trackid, tagid from tagrel where deleted = 0 group by trackid, tagid having count(*) > 1"));
    for (; !pairs->Eof(); pairs->Next()) {
        auto rows = OpenQuery(TQueryMode::Editable, QStringLiteral("select *  from tagrel  where trackid = %1   and tagid = %2   and deleted = 0")
                                     .arg(pairs->Fields(0)->AsInteger())
                                     .arg(pairs->Fields(1)->AsInteger()));
        // Runs from the last row down to the second, so deleting one doesn't shift the numbers of
        // those still to come. Of three equal assignments, rows 3 and 2 are deleted and row 1
        // stays.
        for (int i = rows->RecordCount(); i >= 2; --i) {
            rows->SetRecNo(i);
            rows->Delete();
            ++removed;
        }
    }
    // Removed duplicates go to the log only; the report and the error totals cover the recreated
    // tags.
    if (removed > 0)
        WriteLog(kSender, LOG_INFO, QStringLiteral("Removed %1 duplicate tag-assignemt(s)").arg(removed));
    if (created == 0)
        AddReportLine(QStringLiteral("Check done, no errors found."));
    else
        AddReportLine(QStringLiteral("Check done, %1 error(s) fixed").arg(created));
    AddReportLine(QString());
}

// ----------------------------------------------------------------- metadata

void TConsistencyCheck::CheckMetadata()
{
    m_stepName = QStringLiteral("CheckMetadata");
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select * from metadata where deleted = 0"));
    section(QStringLiteral("consistencycheck for metadata"));
    const int rows = q->RecordCount();
    AddReportLine(QStringLiteral("files in database: %1").arg(rows));
    int n = 0, done = 0;
    for (; !q->Eof(); q->Next()) {
        QString name = q->FieldByName(QStringLiteral("filename"))->AsString();
        // A row without a file name of its own is checked by its source file instead. If both are
        // empty, the empty name goes to the existence test as it is.
        if (name.isEmpty())
            name = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
        if (!SafeFileExists(name)) {
            AddReportLine((q->FieldByName(QStringLiteral("preview"))->AsBoolean() ? QStringLiteral("Preview-File does not exist: ")
                                                                                  : QStringLiteral("File does not exist: "))
                          + name);
            ++n;
        }
        progress(++done, rows);
        // A cancel also skips the two cleanup statements below, so the metadata table is then left
        // unchanged.
        if (Cancelled())
            return;
    }
    AddReportLine(QStringLiteral("cleanup orphanded albumdata..."));
    // Only marks rows as deleted. An albumid of null or -1 refers to no album and therefore can't
    // be orphaned. The album must have a live main row, so this relies on CheckMain having
    // repaired the main flags beforehand; otherwise data of an existing album would be marked too.
    GlobalConnection->Execute(QStringLiteral("update metadata set deleted = 1  where (datatype=2 or datatype=1) and (albumid is not "
                                             "null) and (albumid <> -1)  and not exists (select * from album where "
                                             "album.albumid = metadata.albumid and album.main = 1 and album.deleted = 0)"));
    AddReportLine(QStringLiteral("cleanup orphanded artistdata..."));
    // Rows of datatype 1 must pass both tests, album and artist, while rows of datatype 2 depend
    // on the album only.
    GlobalConnection->Execute(QStringLiteral("update metadata set deleted = 1  where (datatype=1) and(artistid is not null) and "
                                             "(artistid <> -1)  and not exists (select * from artist where artist.artistid = "
                                             "metadata.artistid and artist.main = 1 and artist.deleted = 0)"));
    AddReportLine(QStringLiteral("Check done, %1 error(s) found.").arg(n));
    AddReportLine(QString());
    countErrors(n, 0);
}

// ------------------------------------------------------------------- albums

int TConsistencyCheck::GetSingleArtistOfAlbum(int albumId)
{
    // The grouping returns one row per artist, so exactly one row means a single artist. Titles by
    // 5, 5 and 5 give 5; titles by 5, 5 and 9 give -1, and so does an album without titles.
    // Callers that need to tell these apart must check CountTitlesOfAlbum first.
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" Select artistid, count(artistid)  from title  where main=1   and deleted = 0   and "
                                         "albumid = %1 group by artistid  order by count(artistid) desc")
                              .arg(albumId));
    return q->RecordCount() == 1 ? q->Fields(0)->AsInteger() : -1;
}

int TConsistencyCheck::CountTitlesOfAlbum(int albumId)
{
    return QueryCount(QStringLiteral(" Select count(*) as anz  from title  where main=1   and deleted = 0   and albumid = %1").arg(albumId));
}

void TConsistencyCheck::CheckNonSampler()
{
    // Album and folder must agree on being a compilation, and the two halves treat the two kinds
    // of mismatch differently. A compilation in a normal folder is moved or assigned to its one
    // artist; a normal album in a sampler folder is converted where it is.
    m_stepName = QStringLiteral("CheckNon-Sampler");
    section(QStringLiteral("consistencycheck for normal albums"));
    IConsistencyMerge* merge = ConsistencyMerge();
    // Holds what the loops need of an album row. The row id is kept besides the album id because
    // several rows can share one album id, and deletions and edits must hit exactly the row that
    // was read.
    struct AlbumRow {
        qint64 RowId;
        int AlbumId;
        int FolderId;
        bool Main;
        QString Name;
    };
    // Reads the whole result before anything is changed, since the loops move, delete and edit
    // rows of the very table the query reads.
    auto readRows = [](const QString& sql) {
        QList<AlbumRow> rows;
        auto q = OpenQuery(TQueryMode::ReadOnly, sql);
        for (; !q->Eof(); q->Next())
            rows.append({q->FieldByName(QStringLiteral("row_id"))->AsLargeInt(), q->FieldByName(QStringLiteral("albumid"))->AsInteger(),
                         q->FieldByName(QStringLiteral("folderid"))->AsInteger(), q->FieldByName(QStringLiteral("main"))->AsBoolean(),
                         q->FieldByName(QStringLiteral("albumname"))->AsString()});
        return rows;
    };
    const QList<AlbumRow> compilations = readRows(QStringLiteral(
        " Select *  from album  where ((artistid = -1) or (sampler <> 0))    and (deleted = 0)    and (folderid in (select "
        "folderid from folders where samplerfolder = 0))"));
    for (int i = 0; i < compilations.size(); ++i) {
        const AlbumRow& a = compilations[i];
        // The first half of the step fills the display from 0 to 50, the second from 50 to 100.
        // The second of four compilations shows 25, the first of four normal albums 50 + 13 = 63.
        progress(int(std::lround(double(i + 1) / compilations.size() * 50)), 100);
        const int titles = CountTitlesOfAlbum(a.AlbumId);
        // An album without live titles, or a row that isn't the main one, has nothing to move, so
        // the row is dropped. This test also ensures that a -1 from GetSingleArtistOfAlbum below
        // doesn't stand for an empty album.
        if (titles == 0 || !a.Main) {
            GlobalConnection->Execute(QStringLiteral("delete from album where row_id = %1").arg(a.RowId));
            continue;
        }
        const int artist = GetSingleArtistOfAlbum(a.AlbumId);
        const QString head = QStringLiteral("Invalid Sampler-Album ") + Quoted(a.Name) + QStringLiteral(" in folder ")
            + Quoted(GetFolderName(a.FolderId));
        countErrors(1, 1);
        // Titles by several artists make it a genuine compilation, so the album keeps its id and
        // moves to folder 2. If all titles share one artist, the album was wrongly flagged; it
        // stays in its folder and its titles go to an album of that artist.
        if (artist == -1) {
            AddReportLine(head + QStringLiteral(", moved %1 track(s) to default Sampler-Folder ").arg(titles) + Quoted(GetFolderName(2)));
            merge->ReassignAlbum(-1, a.AlbumId, true, true, 2, a.AlbumId, -1);
        } else {
            QString artistName;
            GetArtistName(artist, artistName);
            AddReportLine(head + QStringLiteral(", reassigned %1 track(s) to Artist ").arg(titles) + Quoted(artistName));
            // Determines the target by name, artist and folder, so the titles end up under the
            // artist that the report line names.
            const int target = GetAlbumID(a.Name, artist, a.FolderId, QString(), 1, false, true, false, 1, 1);
            merge->ReassignAlbum(-1, a.AlbumId, false, true, a.FolderId, target, artist);
        }
    }
    section(QStringLiteral("consistencycheck for sampler albums"));
    // Queried only after the first half is finished, so the result reflects the moves made there.
    const QList<AlbumRow> normals = readRows(QStringLiteral(
        " Select *  from album  where (sampler = 0)    and (deleted = 0)    and (folderid in (select folderid from folders "
        "where samplerfolder <> 0 and deleted = 0))"));
    for (int i = 0; i < normals.size(); ++i) {
        const AlbumRow& a = normals[i];
        progress(50 + int(std::lround(double(i + 1) / normals.size() * 50)), 100);
        AddReportLine(QStringLiteral("Invalid Non-Sampler-Album ") + Quoted(a.Name) + QStringLiteral(" in folder ")
                      + Quoted(GetFolderName(a.FolderId)) + QStringLiteral(", converted to sampler.\""));
        countErrors(1, 1);
        auto q = OpenQuery(TQueryMode::Editable, QStringLiteral("select * from album where row_id = %1").arg(a.RowId));
        if (q->IsEmpty())
            continue;
        q->Edit();
        // Flag and artist must change together: a compilation has artistid -1, and the query of
        // the first half looks at either of the two.
        q->FieldByName(QStringLiteral("Sampler"))->SetAsInteger(1);
        q->FieldByName(QStringLiteral("ArtistID"))->SetAsInteger(-1);
        try {
            q->Post();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("CheckNonSampler: album row %1").arg(a.RowId), &e);
            q->Cancel();
            q->Delete();
        }
    }
}

void TConsistencyCheck::FixDuplicateAlbums()
{
    m_stepName = QStringLiteral("FixDuplicateAlbums");
    section(QStringLiteral("consistencycheck for unique album index"));
    IConsistencyMerge* merge = ConsistencyMerge();
    // The ids are kept as text because they are only put back into SQL; the folder is converted
    // once for its name in the report.
    struct Group {
        QString Artist, Name, Folder;
    };
    QList<Group> groups;
    {
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select artistid, albumname, folderid    from album   where deleted = 0 and main=1   "
                                             "group by artistid, albumname, folderid having count(*) > 1 "));
        for (; !q->Eof(); q->Next()) {
            // A null would become empty text and leave a condition such as "artistid = " without a
            // value, which is not valid SQL.
            if (q->Fields(0)->IsNull() || q->Fields(2)->IsNull())
                continue;
            groups.append({q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString()});
        }
    }
    for (const Group& g : std::as_const(groups)) {
        const QString base = QStringLiteral(" Select *  from album  where albumname = '") + EscapeSQLText(g.Name)
            + QStringLiteral("'    and artistid = ") + g.Artist + QStringLiteral("   and folderid = ") + g.Folder
            + QStringLiteral("   and main=1 ");
        // The committed album is the target, as previews are to give way to it. A group that
        // consists only of previews has no such target and is passed over, without a report line
        // or an error count.
        auto committed = OpenQuery(TQueryMode::ReadOnly, base + QStringLiteral("   and preview = 0    and deleted = 0 "));
        if (committed->IsEmpty())
            continue;
        AddReportLine(QStringLiteral("Fixing album ") + Quoted(g.Name) + QStringLiteral(" in folder ") + GetFolderName(g.Folder.toInt()));
        countErrors(1, 1);
        const int cId = committed->FieldByName(QStringLiteral("albumid"))->AsInteger();
        const int cArtist = committed->FieldByName(QStringLiteral("artistid"))->AsInteger();
        const int cFolder = committed->FieldByName(QStringLiteral("folderid"))->AsInteger();
        const bool cSampler = committed->FieldByName(QStringLiteral("sampler"))->AsBoolean();
        // Collected before merging, because each merge changes the rows this query selects.
        QList<QPair<int, QPair<int, bool>>> previews;
        auto p = OpenQuery(TQueryMode::ReadOnly, base + QStringLiteral("   and preview=1    and deleted = 0 "));
        for (; !p->Eof(); p->Next())
            previews.append({p->FieldByName(QStringLiteral("albumid"))->AsInteger(),
                             {p->FieldByName(QStringLiteral("artistid"))->AsInteger(), p->FieldByName(QStringLiteral("sampler"))->AsBoolean()}});
        // A preview with the same album id is another row of the target itself. Passing it on
        // would ask the merge engine to merge the album into itself, so it is left out.
        for (const auto& pv : std::as_const(previews))
            if (pv.first != cId)
                merge->ReassignAlbum(pv.second.first, pv.first, pv.second.second, cSampler, cFolder, cId, cArtist);
    }
}

// ------------------------------------------------------------------ artists

int TConsistencyCheck::CheckArtists()
{
    // Merges artists whose names have the same artistnameci. It returns the number of artists
    // merged away and doesn't add them to the error totals itself.
    m_stepName = QStringLiteral("CheckArtists");
    IConsistencyMerge* merge = ConsistencyMerge();
    QStringList names;
    {
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select artistnameci from artist where main = 1 and deleted = 0 group by artistnameci "
                                             "having count(artistnameci) > 1"));
        for (; !q->Eof(); q->Next())
            names << q->Fields(0)->AsString();
    }
    int merged = 0;
    for (const QString& name : std::as_const(names)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Fixing artist ") + name);
        AddReportLine(QStringLiteral("Fixing artist ") + name);
        QList<int> ids;
        // Sorting by preview puts committed rows (0) before previews (1), so ids[0], the artist
        // that survives, is a committed one if the name has any. With 4 committed and 9 and 12 as
        // previews, 9 and 12 are merged into 4, which counts as two.
        auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral(" select artistid  from artist  where main = 1 and deleted = 0 and artistnameci = '")
                                  + EscapeSQLText(name) + QStringLiteral("' order by preview, artistnameci"));
        // Several rows can carry the same id. Each id is taken once, or an artist would be merged
        // into itself.
        for (; !q->Eof(); q->Next())
            if (!ids.contains(q->Fields(0)->AsInteger()))
                ids << q->Fields(0)->AsInteger();
        for (int i = 1; i < ids.size(); ++i) {
            // The artist to be dissolved first gets a GUID as its name in all four name columns.
            // It then no longer matches the surviving artist by name while its titles and albums
            // are being moved. The name forms must be set together, because they are derived from
            // one another's text.
            const QString guid = NewGuidText();
            GlobalConnection->Execute(QStringLiteral("update artist set   artistname='") + EscapeSQLText(guid)
                                      + QStringLiteral("',   artistnameci='") + EscapeSQLText(GetNameCI(guid))
                                      + QStringLiteral("',   artistnamekey='") + EscapeSQLText(GetNameKey(guid, 1))
                                      + QStringLiteral("',   artistnamekeyex='") + EscapeSQLText(GetNameKeyList(guid, 1))
                                      + QStringLiteral("'  where artistid=%1 and main=1 and deleted = 0").arg(ids[i]));
            merge->ReassignArtist(ids[i], ids[0]);
            ++merged;
        }
    }
    return merged;
}

void TConsistencyCheck::CheckArtistsOfNormalAlbums()
{
    m_stepName = QStringLiteral("CheckArtistsOfNormalAlbums");
    section(QStringLiteral("consistencycheck for artists of normal albums"));
    // Finds normal albums whose live main titles name more than one artist. Compilations are left
    // out by sampler=0, as mixed artists are the rule there.
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select distinct title.albumid, album.albumname, album.artistid from title, album where "
                                         "album.albumid=title.albumid and album.sampler=0 and album.main=1 and album.deleted=0 "
                                         "and title.main=1 and title.deleted=0 group by title.albumid having "
                                         "count(distinct title.artistid) > 1"));
    if (q->IsEmpty()) {
        AddReportLine(QStringLiteral("No errors found"));
        AddReportLine(QString());
        return;
    }
    // Titles of guest artists on a normal album are legitimate: they are
    // listed for the user to judge, none of them is changed.
    int albums = 0;
    for (; !q->Eof(); q->Next(), ++albums) {
        const int album = q->Fields(0)->AsInteger();
        const int artist = q->Fields(2)->AsInteger();
        AddReportLine(QStringLiteral("Problematic album: id=%1, name=").arg(album) + q->Fields(1)->AsString());
        // Lists only the titles that differ from the album's artist. On an album of artist 5 with
        // titles by 5, 5 and 9, only the title by 9 appears.
        auto t = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select trackid, artistid, trackname from title where albumid = %1 and main=1 and "
                                             "deleted=0 and artistid <> %2 order by trackid")
                                  .arg(album)
                                  .arg(artist));
        for (; !t->Eof(); t->Next())
            AddReportLine(QStringLiteral("  TrackID %1 has artistID %2 instead of %3. Trackname=%4")
                              .arg(t->Fields(0)->AsInteger())
                              .arg(t->Fields(1)->AsInteger())
                              .arg(artist)
                              .arg(t->Fields(2)->AsString()));
    }
    // Nothing goes into the error totals either, in line with the listing being information for
    // the user and not a repair.
    AddReportLine(QStringLiteral("%1 album(s) with titles of other artists found, nothing changed.").arg(albums));
    AddReportLine(QString());
}
