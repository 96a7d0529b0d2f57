// Renaming and reassigning albums and artists. Committed rows are never
// changed in place: they are marked deleted and replaced by preview copies,
// so that a commit rewrites the files and a rollback restores the old state.
#include "import/Merge.h"
#include "import/MergeRenameCommon.h"

#include <QCoreApplication>

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/BoundStatements.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/LibraryLists.h"
#include "database/MergeServices.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"

using namespace mergerename;

namespace {

// Picks the path a title's file is found under: FileName wins, and SourceFileName is used when
// FileName is empty. If both are empty the result is an empty string.
QString RowPath(TMP3UniDACQuery& q)
{
    const QString f = q.FieldByName(QStringLiteral("FileName"))->AsString();
    return f.isEmpty() ? q.FieldByName(QStringLiteral("SourceFileName"))->AsString() : f;
}

// Scope guard for the global similarity factor. The member initialiser reads the old value before
// the constructor body sets 1.0, and the destructor writes it back on return or exception. Nesting
// works: when RenameAlbum calls itself, the inner guard saves and restores 1.0, and the outer one
// brings back the real value.
struct ExactNames {
    double factor = GetActiveSimilarityFactor();
    ExactNames() { SetActiveSimilarityFactor(1.0); }
    ~ExactNames() { SetActiveSimilarityFactor(factor); }
};

// Every committed title of the selection gets a preview copy that keeps the
// old file as its source; the committed row is retired.
void CopyTitlesToPreview(const QString& sql, const QVariantList& params, TMergeContext& m)
{
    // The caller's sql must select full title rows and should exclude those with preview = 1, as
    // both callers here do. Otherwise titles that already are preview copies would be copied a
    // second time.
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    auto c = CreateQuery(TQueryMode::Editable);
    // The condition 1=0 yields no rows but still delivers the columns of title, so the query
    // serves purely as a target for appended rows.
    c->SQL = QStringLiteral("select * from title where 1=0");
    c->Open();
    const int n = q->RecordCount();
    // Progress is zero-based: with three titles the callback gets (0, 3), (1, 3) and (2, 3).
    int i = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        if (m.OnProgress)
            m.OnProgress(i++, n);
        AppendCopy(*q, *c);
        // These fields are set after AppendCopy so that they hold whatever the copy brought over.
        // SourceFilename gets the path of the existing file, falling back to the old source path
        // for a row that has no FileName yet.
        c->FieldByName(QStringLiteral("SourceFilename"))->SetAsString(RowPath(*q));
        c->FieldByName(QStringLiteral("Filename"))->SetAsString(q->FieldByName(QStringLiteral("FileName"))->AsString());
        c->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
        c->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        // The copy is posted before the old row is retired. If Post throws, this title's committed
        // row has not been touched.
        c->Post();
        RetireRow(*q, true);
    }
}

// Shared worker for album and artist metadata. The album flag selects both the id column and the
// datatype (2 for albums, 1 for artists). With source equal to target the rows keep their id and
// are simply replaced by preview copies.
void ChangeMetaData(bool album, int source, int target, const QString& condition)
{
    const QString idCol = album ? QStringLiteral("Albumid") : QStringLiteral("ArtistID");
    auto q = CreateQuery(TQueryMode::Editable);
    // The condition is pasted into the SQL as it is, so it must be empty or start with "and". It
    // goes in with the last arg() call, because a later call would replace a place marker such as
    // %1 inside it.
    q->SQL = QStringLiteral(" select * from   MetaData where  %1 = %2 and deleted = 0  and datatype = %3 %4")
                 .arg(idCol).arg(source).arg(album ? 2 : 1).arg(condition);
    q->Open();
    auto c = CreateQuery(TQueryMode::Editable);
    c->SQL = QStringLiteral("select * from  MetaData where 1 = 0");
    c->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const QString md5 = q->FieldByName(QStringLiteral("md5sum"))->AsString();
        bool copy = true;
        // Moving to another id must not create duplicates. If row 5 has a checksum that id 9
        // already holds undeleted, the count is 1 and the row is retired without a copy. The check
        // is skipped for source equal to target, where the row would find itself and be dropped.
        // Rows without a checksum are copied in every case.
        if (source != target && !md5.isEmpty())
            copy = QueryCount(QStringLiteral("select count(*) as anz from metadata where %1 = %2 and md5sum = %3 and deleted = 0")
                                  .arg(idCol).arg(target).arg(SQLQuoted(md5))) == 0;
        if (copy) {
            AppendCopy(*q, *c);
            // The current file becomes the source of the copy. A row with filename "a.jpg" gets
            // sourcefilename "a.jpg"; a row with no filename keeps the sourcefilename it had.
            const QString fn = q->FieldByName(QStringLiteral("filename"))->AsString();
            c->FieldByName(idCol)->SetAsInteger(target);
            c->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
            c->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
            c->FieldByName(QStringLiteral("filename"))->SetAsString(fn);
            c->FieldByName(QStringLiteral("sourcefilename"))
                ->SetAsString(fn.isEmpty() ? q->FieldByName(QStringLiteral("sourcefilename"))->AsString() : fn);
            c->Post();
        }
        // Runs for copied rows and for duplicates alike, so after the loop the rows selected for
        // the source id have been retired.
        RetireRow(*q, false);
    }
}

} // namespace

// Callers pass the same id twice after a pure rename. Nothing moves then, but the rows are still
// recreated as previews.
void TMergeRenames::ChangeAlbumMetaData(int oldAlbumId, int newAlbumId, const QString& condition)
{
    WriteLog("TMerge", LOG_INFO, QStringLiteral("ChangeAlbumMetaData(%1,%2,%3)").arg(oldAlbumId).arg(newAlbumId).arg(condition), false);
    ChangeMetaData(true, oldAlbumId, newAlbumId, condition);
}

void TMergeRenames::ChangeArtistMetaData(int oldArtistId, int newArtistId, const QString& condition)
{
    ChangeMetaData(false, oldArtistId, newArtistId, condition);
}

void TMergeRenames::DeleteSecondaryRows(const QString& table, const QString& ciColumn, const QString& extraCondition, int folderId,
                                 const QString& ciName)
{
    MergeDeleteSecondaryRows(table, ciColumn, extraCondition, folderId, ciName);
}

// Gives an album a new name. If another album in the same scope already has that name, the two are
// merged through ReassignAlbum. Otherwise the main row is replaced by a preview row with the same
// albumid, the old name may live on as a secondary row (main = 0), and titles and metadata are
// copied to preview. C.ResultAlbumID tells the caller which id the album has afterwards.
void TMergeRenames::RenameAlbum(const QVariant& artistIdIn, int albumId, int folderId, const QString& newNameIn, bool compilation,
                         bool resetOnline, bool forcePreview, bool markReviewed)
{
    const QString newName = C.TreatText(newNameIn, false, 4);
    ExactNames exact;
    Restore<bool> folderCache(C.UseSamplerFolderCache);
    C.UseSamplerFolderCache = true;
    // The conditional operator binds weaker than ||, so both a compilation and a null artist give
    // -1.
    const int artistId = compilation || artistIdIn.isNull() ? -1 : artistIdIn.toInt();
    WriteLog("TMerge", LOG_INFO,
             QStringLiteral("RenameAlbum(%1, %2, %3, %4, %5)").arg(artistIdIn.toString()).arg(albumId).arg(folderId)
                 .arg(newName, BoolToText(compilation)),
             false);
    C.FileMD5.clear();
    Restore<double> importTime(C.ImportTime);
    C.ImportTime = DatabaseNow();
    // Preset so that the early returns below leave the unchanged id as the result.
    C.ResultAlbumID = albumId;
    // Clears the status text and ends the progress display on every way out, including the early
    // returns and exceptions. Both callbacks are optional, hence the checks.
    struct Frame {
        TMergeContext* m;
        ~Frame()
        {
            if (m->OnStatus)
                m->OnStatus(QString());
            if (m->OnProgress)
                m->OnProgress(-1, -1);
        }
    } frame{&C};

    // This scope is reused by the album queries below. A compilation is matched by sampler=1
    // without regard to the artist, while a normal album must belong to this artist, so an equally
    // named album of someone else is not taken for a match.
    const QString cond = compilation ? QStringLiteral(" and (sampler=1) ")
                                     : QStringLiteral(" and artistid = %1 and (sampler = 0) ").arg(artistId);
    // A folderId of -1 means no restriction to a folder.
    const QString folderCond = folderId == -1 ? QString() : QStringLiteral(" and folderid = %1").arg(folderId);
    DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), cond, folderId, GetNameCI(newName));

    auto loc = CreateQuery(TQueryMode::ReadOnly);
    const int found = LocateByName(QStringLiteral("Album"), newName, *loc, QStringLiteral("AlbumNameCI"),
                                   QStringLiteral("AlbumNameKey"), C.NameKeyMode(), cond + folderCond + QStringLiteral(" and deleted = 0"));
    // LocateByName reports a hit with 0, and the columns of loc are read in that case alone.
    if (found == 0) {
        const int foundId = loc->FieldByName(QStringLiteral("albumid"))->AsInteger();
        const QString foundName = loc->FieldByName(QStringLiteral("AlbumName"))->AsString();
        // The name belongs to a different album, so the rename turns into a merge. Renaming album
        // 12 to the name of album 40 moves 12 into 40, and the result id is 40.
        if (foundId != albumId) {
            const int foundArtist = loc->FieldByName(QStringLiteral("artistid"))->AsInteger();
            const int foundFolder = loc->FieldByName(QStringLiteral("folderid"))->AsInteger();
            const bool foundSampler = loc->FieldByName(QStringLiteral("Sampler"))->AsBoolean();
            ReassignAlbum(artistId, albumId, foundArtist, foundId, foundFolder, compilation, foundSampler);
            C.ResultAlbumID = foundId;
            // The hit can be spelled differently from the requested name. The nested call passes
            // foundId as the album, so a lookup that finds the same row again skips this branch
            // and carries out the rename.
            if (foundName != newName)
                RenameAlbum(artistIdIn, foundId, foundFolder, newName, compilation, resetOnline, forcePreview, markReviewed);
            // Set once more because the nested call writes this field too.
            C.ResultAlbumID = foundId;
            return;
        }
        // The album already has exactly this name, so there is nothing to rename; with
        // forcePreview it is still copied to preview. A change of case, such as "Live" to "LIVE",
        // does not end here because the comparison is case-sensitive.
        if (foundName == newName) {
            if (forcePreview)
                C.CopyAlbumToPreview(albumId);
            return;
        }
    }

    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from album where albumid = %1 and main = 1 and deleted = 0 %2 %3").arg(albumId).arg(folderCond, cond);
    q->Open();
    // Nothing has been retired or added for this album yet, so the rename can end with a log
    // entry.
    if (q->IsEmpty()) {
        WriteLog("TMerge", LOG_INFO, QStringLiteral("RenameAlbum, Album not found, ArtistID=%1 Albumid=%2").arg(artistId).arg(albumId), false);
        return;
    }
    // The code below works on one main row. Two can turn up, for example, when folderId is -1 and
    // the album has a main row in each of two folders.
    if (q->RecordCount() > 1)
        throw EMelomark(QStringLiteral("duplicate record for ArtistID=%1 Albumid=%2").arg(artistId).arg(albumId));
    // The values are copied out here because the row is retired before the new rows are filled
    // from them.
    auto f = [&](const char* n) { return q->FieldByName(QLatin1String(n))->Value(); };
    const QString oldName = f("AlbumName").toString();
    const QVariant oldKey = f("AlbumNameKey"), oldKeyEx = f("AlbumNameKeyEx"), albumArtist = f("AlbumArtist"), mbid = f("mbid"),
                   asin = f("asin"), mbName = f("mbAlbumName"), mbType = f("mbtype"), ambiguous = f("ambiguous"),
                   trackCount = f("trackcount"), discNumber = f("discnumber"), discCount = f("disccount"), complete = f("complete");
    // A review does not count while the online match is ambiguous: reviewed 1 with ambiguous 1
    // gives false, and both new rows are then written with reviewed 0 unless markReviewed sets it
    // on the main row.
    const bool reviewed = f("reviewed").toInt() != 0 && ambiguous.toInt() == 0;
    const int rowFolder = q->FieldByName(QStringLiteral("folderid"))->AsInteger();
    const int folder = folderId == -1 ? rowFolder : folderId;
    RetireRow(*q, false);

    // Names whose collation keys differ at most in case count as unchanged. The result decides two
    // things: whether the old name is kept as a secondary row, and whether resetOnline takes
    // effect.
    const bool keyChanges = C.AlbumNameCollationKey(oldName).compare(C.AlbumNameCollationKey(newName), Qt::CaseInsensitive) != 0;
    auto add = CreateQuery(TQueryMode::Editable);
    add->SQL = QStringLiteral("select * from album where 1=0");
    add->Open();
    auto set = [&](const char* n, const QVariant& v) { add->FieldByName(QLatin1String(n))->SetValue(v); };
    // The stopword list may be absent; then no name counts as a stopword.
    const bool stopword = C.AlbumStopwords() && C.AlbumStopwords()->Has(oldName);
    // The old name is kept as a further name of the album unless it is a stopword, stands for an
    // unknown album or is already stored as a secondary row in this scope. The four strings go
    // through one arg() call, which replaces them in a single pass, so a percent sign in the album
    // name is not taken for a place marker.
    if (keyChanges && !stopword && !IsUnknownAlbum(oldName)
        && QueryCount(QStringLiteral("select count(*) as anz from album where main = 0 and AlbumNameCI = %1 %2 %3 %4")
                          .arg(SQLQuoted(GetNameCI(oldName)), GetNameCollation(QStringLiteral("AlbumNameCI")), cond, folderCond)) == 0) {
        add->Append();
        set("main", 0); set("artistid", artistId); set("folderid", folder); set("albumid", albumId);
        set("AlbumName", oldName); set("AlbumNameCI", GetNameCI(oldName)); set("AlbumNameKey", oldKey);
        set("AlbumNameKeyEx", oldKeyEx); set("AlbumArtist", albumArtist); set("trackcount", trackCount);
        set("discnumber", discNumber); set("disccount", discCount); set("preview", 1); set("deleted", 0);
        set("Sampler", compilation ? 1 : 0); set("mbid", mbid); set("asin", asin); set("mbAlbumName", mbName);
        set("mbtype", mbType); set("ambiguous", ambiguous); set("reviewed", reviewed ? 1 : 0);
        // Keeping the old name is optional. If the row cannot be posted, the error is logged at
        // debug level and the rename continues.
        add->SuppressPostLog = true;
        try {
            add->Post();
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            // Drops the pending row so that the same query can append the main row next.
            add->Cancel();
        }
        add->SuppressPostLog = false;
    }
    // The new main row keeps the albumid, so titles that refer to it stay attached. Its search
    // keys are computed from the new name, whereas the secondary row above took over the stored
    // keys of the old one.
    add->Append();
    set("main", 1); set("artistid", artistId); set("albumid", albumId); set("folderid", folder);
    set("AlbumName", newName); set("AlbumArtist", albumArtist); set("AlbumNameCI", GetNameCI(newName));
    set("AlbumNameKey", GetNameKey(newName, C.NameKeyMode())); set("AlbumNameKeyEx", GetNameKeyList(newName, C.NameKeyMode()));
    set("preview", 1); set("deleted", 0); set("Sampler", compilation ? 1 : 0); set("trackcount", trackCount);
    set("discnumber", discNumber); set("disccount", discCount); set("reviewed", (reviewed || markReviewed) ? 1 : 0);
    // Online data is dropped if the caller asks for it and the name really changed. The fields
    // then become null; the complete flag is carried over in both cases.
    const bool reset = keyChanges && resetOnline;
    set("mbid", reset ? QVariant() : mbid); set("asin", reset ? QVariant() : asin);
    set("mbAlbumName", reset ? QVariant() : mbName); set("mbtype", reset ? QVariant() : mbType);
    set("ambiguous", reset ? QVariant() : ambiguous); set("complete", complete);
    // Unlike the secondary row, this one is essential, so an error goes up to the caller.
    add->Post();
    UpdateAlbumTrackCount(albumId, -1, -1);
    // A rename reports different names with equal ids; ReassignAlbum sends the same event with
    // equal names and the old and new ids.
    LibraryEvents().NotifyAlbumRenamed({oldName, newName, albumId, albumId, artistId, artistId});

    // The sampler table stores its filter texts in upper case, so both names are converted before
    // they are compared or written. A compilation has its entry renamed; for a normal album an
    // entry under the old name is removed. An error is logged and does not stop the rename.
    try {
        if (compilation)
            ExecuteBound(QStringLiteral("update sampler   set FilterText = ?  where FilterText = ?"),
                                           {newName.toUpper(), oldName.toUpper()});
        else
            ExecuteBound(QStringLiteral("delete from sampler where FilterText = ?"), {oldName.toUpper()});
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("Error updating sampler table"), &e);
    }

    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Album \"%1\" wird umbenannt...").arg(oldName));
    // The parameters fill the question marks by position: a compilation takes the titles of every
    // artist and needs the album id alone, while a normal album passes the artist first and then
    // the album.
    if (compilation)
        CopyTitlesToPreview(QStringLiteral("Select * from title where albumid=? and main=1 and deleted = 0 and preview = 0"), {albumId}, C);
    else
        CopyTitlesToPreview(QStringLiteral("Select * from title where artistid = ? and main=1 and albumid=? and deleted = 0 and preview = 0"),
                            {artistId, albumId}, C);
    ChangeAlbumMetaData(albumId, albumId);
    LibraryEvents().PreviewAlbums({albumId});
}

// Carries the further names of an album (main = 0) over to its new id, artist and folder.
// ReassignAlbum calls it once the target row has been dealt with, since the name of the target
// album is read here.
void TMergeRenames::MoveSecondaryAlbumRows(int oldArtistId, int albumId, int newArtistId, int newAlbumId, int newFolderId,
                                    bool oldCompilation, bool newCompilation)
{
    Restore<double> importTime(C.ImportTime);
    C.ImportTime = DatabaseNow();
    bool dummy = false;
    QString target;
    GetAlbumNameAndSampler(newAlbumId, dummy, target);
    // Builds the same condition as ReassignAlbum: an old artist of -1 is treated as a compilation
    // even if the flag is not set.
    const QString oldCond = (oldCompilation || oldArtistId == -1) ? QStringLiteral(" and (sampler=1) ")
                                                                  : QStringLiteral(" and (sampler = 0)  and artistid=%1").arg(oldArtistId);
    const QString newCond = newCompilation ? QStringLiteral(" and (sampler=1) ")
                                           : QStringLiteral(" and (sampler = 0)  and artistid=%1").arg(newArtistId);
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from album where albumid = %1 and main = 0 and deleted = 0 %2").arg(albumId).arg(oldCond);
    q->Open();
    auto add = CreateQuery(TQueryMode::Editable);
    add->SQL = QStringLiteral("select * from album where 1=0");
    add->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const QString name = q->FieldByName(QStringLiteral("AlbumName"))->AsString();
        // A further name equal to the target's own name would say nothing new, so it is retired
        // without a copy.
        if (name.compare(target, Qt::CaseInsensitive) == 0) {
            RetireRow(*q, false);
            continue;
        }
        // Counts main and secondary rows alike: one undeleted row with this name in the target
        // folder and scope is enough to make a second one unnecessary.
        const bool atTarget = QueryCount(QStringLiteral("select count(*) as anz from album where deleted = 0 %1 and folderid = %2 and AlbumNameCI = %3 %4")
                                             .arg(newCond).arg(newFolderId).arg(SQLQuoted(GetNameCI(name)),
                                                                                GetNameCollation(QStringLiteral("AlbumNameCI")))) > 0;
        // A preview row holds no committed state that a rollback would need, so it may be deleted
        // or changed directly.
        if (q->FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
            if (atTarget) {
                q->Delete();
                continue;
            }
            q->Edit();
            q->FieldByName(QStringLiteral("artistid"))->SetAsInteger(newCompilation ? -1 : newArtistId);
            q->FieldByName(QStringLiteral("albumid"))->SetAsInteger(newAlbumId);
            q->FieldByName(QStringLiteral("folderid"))->SetAsInteger(newFolderId);
            q->FieldByName(QStringLiteral("Sampler"))->SetAsInteger(newCompilation ? 1 : 0);
            q->Post();
            continue;
        }
        // A committed row is copied if the name is still free at the target, and retired in both
        // cases. The copy starts unreviewed and without online data.
        if (!atTarget) {
            AppendCopy(*q, *add);
            auto set = [&](const char* n, const QVariant& v) { add->FieldByName(QLatin1String(n))->SetValue(v); };
            set("main", 0); set("albumid", newAlbumId); set("artistid", newCompilation ? -1 : newArtistId);
            set("folderid", newFolderId); set("preview", 1); set("deleted", 0); set("Sampler", newCompilation ? 1 : 0);
            set("mbAlbumName", QString()); set("mbtype", QString()); set("asin", QString()); set("Checked", QVariant());
            set("mbid", QVariant()); set("Ambiguous", QVariant()); set("reviewed", 0); set("complete", 0);
            add->Post();
        }
        RetireRow(*q, false);
    }
    LibraryEvents().PreviewAlbums(ToLibraryIds({albumId, newAlbumId}));
}

// Moves an album to another artist, folder or album id, or between normal album and compilation. A
// -1 keeps the artist or the folder; for the album id it means to look for an album of the same
// name at the target and otherwise keep the id. C.ResultAlbumID returns the final id, which
// ReassignArtist reads after each call.
void TMergeRenames::ReassignAlbum(int oldArtistId, int albumId, int newArtistIdIn, int newAlbumIdIn, int newFolderIdIn,
                           bool oldCompilation, bool newCompilation)
{
    WriteLog("TMerge", LOG_INFO,
             QStringLiteral("ReassignAlbum(%1, %2, %3, %4, %5, %6, %7)").arg(oldArtistId).arg(albumId).arg(newArtistIdIn)
                 .arg(newAlbumIdIn).arg(newFolderIdIn).arg(oldCompilation ? -1 : 0).arg(newCompilation ? -1 : 0),
             false);
    C.FileMD5.clear();
    const TRenameRun run(C);
    Restore<bool> counts(C.UpdateAlbumTrackCounts);
    C.UpdateAlbumTrackCounts = true;
    int newArtistId = newArtistIdIn == -1 ? oldArtistId : newArtistIdIn;
    int newAlbumId = newAlbumIdIn;
    C.ResultAlbumID = albumId;
    const QString oldCond = (oldCompilation || oldArtistId == -1) ? QStringLiteral(" and (sampler=1) ")
                                                                  : QStringLiteral(" and (sampler = 0)  and artistid=%1").arg(oldArtistId);
    // Compilations are stored with artist -1, and normal albums need a real artist. Turning a
    // compilation into a normal album with both the old and new artist at -1 therefore throws,
    // before anything has been retired.
    if (newCompilation)
        newArtistId = -1;
    else if (newArtistId == -1)
        throw EMelomark(QStringLiteral("ArtistID must not be null for non-sampler albums"));

    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from album where albumid = %1 and main = 1 and deleted = 0 %2").arg(albumId).arg(oldCond);
    q->Open();
    // A missing or ambiguous album is logged and skipped here instead of raising an error, so a
    // caller that works through a list can go on. C.ResultAlbumID still holds the old id.
    if (q->RecordCount() != 1) {
        WriteLog("TMerge", LOG_INFO,
                 QStringLiteral("ReassignAlbum, AlbumID=%1 ArtistID=%2 not found or duplicate.").arg(albumId).arg(oldArtistId), false);
        return;
    }
    auto f = [&](const char* n) { return q->FieldByName(QLatin1String(n))->Value(); };
    const QString name = f("albumname").toString();
    const QString albumArtist = f("albumartist").toString();
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Verschiebe %1...").arg(name));
    // Must be taken before newAlbumId is overwritten below. It records that the caller named no
    // target album, in which case the review state travels with the album.
    const bool carry = newAlbumId == -1;
    const int curFolder = f("FolderID").toInt();
    const int newFolderId = newFolderIdIn == -1 ? curFolder : newFolderIdIn;
    // Looks for the same name at the new place. If that finds album 40, the move becomes a merge
    // into 40; if the result is 0 or less, the album keeps its own id.
    if (newAlbumId == -1) {
        const int a = C.FindAlbumCached(name, albumArtist, false, false, 0, 0, newCompilation, C.NameKeyMode(), newFolderId,
                                      newCompilation ? QVariant() : QVariant(newArtistId));
        newAlbumId = a > 0 ? a : albumId;
    }
    C.ResultAlbumID = newAlbumId;
    const int curArtist = f("artistid").toInt();
    // Leaves before the row is retired, so a call that would change nothing also writes nothing.
    if (curArtist == newArtistId && newAlbumId == albumId && oldCompilation == newCompilation && curFolder == newFolderId)
        return;

    const QVariant keyV = f("AlbumNameKey"), keyExV = f("AlbumNameKeyEx"), mbName = f("mbAlbumName"), mbType = f("mbType"),
                   asin = f("asin"), checked = f("Checked"), mbid = f("mbID"), reviewed = f("reviewed"), complete = f("complete"),
                   ambiguous = f("Ambiguous"), discNumber = f("DiscNumber"), discCount = f("DiscCount");
    // Read before RetireRow, because the branch that handles a pure folder change depends on the
    // state the row had on entry.
    const bool wasPreview = f("preview").toInt() != 0;
    RetireRow(*q, false);
    // Also true for a move into a compilation, so online data is kept there although the artist
    // becomes -1.
    const bool artistStays = curArtist == newArtistId || newCompilation;

    // Opened after the old row was retired. Otherwise a move that keeps both id and folder could
    // find the album's own old row and take it for the target.
    auto t = CreateQuery(TQueryMode::Editable);
    t->SQL = QStringLiteral("select * from album where albumid = %1 and folderid = %2 and AlbumNameCI = %3 %4 and deleted = 0 %5")
                 .arg(newAlbumId).arg(newFolderId).arg(SQLQuoted(GetNameCI(name)), GetNameCollation(QStringLiteral("AlbumNameCI")),
                                                       newCompilation ? QString() : QStringLiteral(" and artistid = %1").arg(newArtistId));
    t->Open();
    bool addRegardless = false;
    // Hands the online data to the target row in two steps. With carry the completeness and review
    // state go over; if the artist stays, the MusicBrainz fields, asin and Checked follow. If
    // neither holds, the row is left as it is.
    auto setOnline = [&](TDebugAdoQuery& r) {
        auto set = [&](const char* n, const QVariant& v) { r.FieldByName(QLatin1String(n))->SetValue(v); };
        if (carry) {
            set("complete", complete); set("reviewed", reviewed); set("Ambiguous", ambiguous);
        }
        if (artistStays) {
            set("mbAlbumName", mbName); set("mbType", mbType); set("asin", asin); set("Checked", checked); set("mbID", mbid);
            set("Ambiguous", ambiguous); set("complete", complete); set("reviewed", reviewed);
        }
    };
    // Three cases follow. Without a target row a new one is added; a target with at most one track
    // takes over the online data of the moved album; a larger target keeps its own data, and
    // addRegardless stays false.
    if (t->IsEmpty()) {
        bool s = false;
        QString targetName;
        // An id that already has a name keeps it, and the new row becomes a secondary one. Without
        // a name there, the new row is the main row.
        const bool hasMain = GetAlbumNameAndSampler(newAlbumId, s, targetName) && !targetName.isEmpty();
        t->Append();
        auto set = [&](const char* n, const QVariant& v) { t->FieldByName(QLatin1String(n))->SetValue(v); };
        set("main", hasMain ? 0 : 1); set("albumid", newAlbumId); set("artistid", newArtistId); set("AlbumName", name);
        set("AlbumArtist", albumArtist); set("AlbumNameCI", GetNameCI(name)); set("AlbumNameKey", keyV);
        set("AlbumNameKeyEx", keyExV); set("preview", 1); set("deleted", 0); set("Sampler", newCompilation ? 1 : 0);
        set("FolderID", newFolderId); set("DiscNumber", discNumber); set("DiscCount", discCount);
        // Covers the case in which setOnline writes nothing, so that the new row starts as
        // unreviewed.
        if (!artistStays && !carry) {
            set("reviewed", 0);
        }
        setOnline(*t);
        t->SuppressPostLog = true;
        try {
            t->Post();
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            // A row that cannot be posted is dropped and the move goes on with the titles.
            t->Cancel();
        }
        addRegardless = true;
    } else if (t->FieldByName(QStringLiteral("trackcount"))->AsInteger() <= 1) {
        // Remembered before setOnline may overwrite it. If the target is complete (1) and the
        // moved album is not (0), setOnline can write 0, and the check after it puts the 1 back.
        const bool targetComplete = t->FieldByName(QStringLiteral("complete"))->AsBoolean();
        t->Edit();
        setOnline(*t);
        if (targetComplete)
            t->FieldByName(QStringLiteral("complete"))->SetAsInteger(1);
        t->Post();
        // Titles moving into an incomplete target are to be added without the check for complete
        // albums; a complete target keeps that check.
        addRegardless = !targetComplete;
    }

    LibraryEvents().NotifyAlbumRenamed({name, name, albumId, newAlbumId, curArtist, newArtistId});
    // Has to follow the handling of the target row, because it compares the further names with the
    // name now stored under newAlbumId.
    MoveSecondaryAlbumRows(oldArtistId, albumId, newArtistId, newAlbumId, newFolderId, oldCompilation, newCompilation);
    if (!newCompilation)
        ExecuteBound(QStringLiteral("delete from sampler where FilterText = ?"), {name.toUpper()});

    QList<int> recount;
    // Reached with a changed folder, since a call that changes nothing has already returned. The
    // titles need not be reassigned one by one in this case.
    if (wasPreview && newAlbumId == albumId && curArtist == newArtistId && oldCompilation == newCompilation) {
        if (!newCompilation) {
            ExecuteBound(QStringLiteral("update album set artistid = ? where albumid = ? and preview = 1 and deleted = 0"), {newArtistId, albumId});
            ExecuteBound(QStringLiteral("update title set artistid = ? where albumid = ? and preview = 1 and deleted = 0"), {newArtistId, albumId});
        }
        // Only the folder changed: the album row moved, the titles stay.
    } else {
        bool s = false;
        QString targetName, artistName;
        GetAlbumNameAndSampler(newAlbumId, s, targetName);
        if (newArtistId != -1)
            GetArtistName(newArtistId, artistName);
        // The ids are collected first, because ReassignTitle works on the very rows this query
        // selects. A compilation supplies the titles of all its artists, a normal album those of
        // the old artist.
        auto ids = CreateQuery(TQueryMode::ReadOnly);
        ids->SQL = QStringLiteral("select trackid, albumid from title where albumid = %1 and main = 1 and deleted = 0 %2")
                       .arg(albumId).arg(oldCompilation ? QString() : QStringLiteral(" and artistid = %1").arg(oldArtistId));
        ids->Open();
        QList<int> tracks;
        for (; !ids->Eof(); ids->Next()) {
            tracks << ids->Fields(0)->AsInteger();
            if (!recount.contains(ids->Fields(1)->AsInteger()))
                recount << ids->Fields(1)->AsInteger();
        }
        Restore<bool> completeCheck(C.CheckCompleteAlbums);
        if (addRegardless)
            C.CheckCompleteAlbums = false;
        for (int i = 0; i < tracks.size(); ++i) {
            // For a compilation target newArtistId is -1 and artistName is empty.
            ReassignTitle(tracks.at(i), newAlbumId, newFolderId, newArtistId, false, targetName, artistName, newCompilation, false);
            // Reported after the title is done and counted against the last index, so three titles
            // give (0, 2), (1, 2) and (2, 2).
            if (C.OnProgress)
                C.OnProgress(i, int(tracks.size()) - 1);
        }
    }
    // The album artist of the moved album fills a gap at the target but does not replace a value
    // that is already there.
    QString targetArtist;
    GetAlbumArtist(newAlbumId, targetArtist);
    if (!albumArtist.isEmpty() && targetArtist.isEmpty())
        SetAlbumArtistIfMissing(newAlbumId, albumArtist);
    // The target is counted as well, and the check keeps it from being counted twice when the id
    // has not changed.
    if (!recount.contains(newAlbumId))
        recount << newAlbumId;
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Alben aktualisieren..."));
    if (recount.size() <= 20) {
        for (int a : recount)
            UpdateAlbumTrackCount(a, -1, -1);
    } else {
        UpdateAlbumTrackCount(-1, -1, -1);
    }
    if (newAlbumId == albumId) {
        ChangeAlbumMetaData(albumId, albumId);
    } else {
        // The order matters. Preview rows of the old id are removed while they still have deleted
        // = 0; after the following update this statement would no longer match them. What remains
        // are rows marked as deleted. The condition confines both statements to the old artist or
        // to compilations.
        GlobalConnection->Execute(QStringLiteral("delete from album where albumid = %1 and preview = 1 and deleted = 0 %2").arg(albumId).arg(oldCond));
        GlobalConnection->Execute(QStringLiteral("update album set deleted = 1 where albumid = %1 %2").arg(albumId).arg(oldCond));
        ChangeAlbumMetaData(albumId, newAlbumId);
    }
    // Written again at the end, so that nothing done while moving the titles can leave a different
    // id as the result.
    C.ResultAlbumID = newAlbumId;
    LibraryEvents().NotifyArtists(ToLibraryIds({oldArtistId, newArtistId}));
    LibraryEvents().PreviewAlbums(ToLibraryIds({albumId, newAlbumId}));
}

// Moves between folders without changing the artist or album id. With albumId -1 it is the
// artist's albums in the source folder that move; otherwise it is one album, and sourceFolderId is
// not used.
void TMergeRenames::ReassignArtistOrAlbum(int artistId, int albumId, int sourceFolderId, int targetFolderId)
{
    if (albumId == -1) {
        ReassignArtist(artistId, artistId, sourceFolderId, targetFolderId);
        return;
    }
    bool compilation = false;
    QString name;
    GetAlbumNameAndSampler(albumId, compilation, name);
    // The target folder decides the new kind: moving a normal album into a compilation folder
    // makes it a compilation, and the reverse move makes it a normal album.
    ReassignAlbum(artistId, albumId, artistId, albumId, targetFolderId, compilation, IsSamplerFolder(targetFolderId));
}

// Follows the same pattern as RenameAlbum: merge if the name is taken, otherwise replace the main
// row and keep the old name as a secondary row. The folder matters for the merge alone.
// C.ResultArtistID holds the id the artist has afterwards.
void TMergeRenames::RenameArtist(int artistId, int folderId, const QString& newNameIn, bool resetOnline)
{
    const QString newName = C.TreatText(newNameIn, false, 2);
    WriteLog("TMerge", LOG_INFO, QStringLiteral("RenameArtist(%1, %2, %3)").arg(artistId).arg(folderId).arg(newName), false);
    ExactNames exact;
    Restore<bool> folderCache(C.UseSamplerFolderCache);
    C.UseSamplerFolderCache = true;
    C.FileMD5.clear();
    Restore<double> importTime(C.ImportTime);
    C.ImportTime = DatabaseNow();
    C.ResultArtistID = artistId;
    DeleteSecondaryRows(QStringLiteral("Artist"), QStringLiteral("ArtistNameCI"), QString(), -1, GetNameCI(newName));

    // The search is not limited to a folder, because artists are not bound to one.
    auto loc = CreateQuery(TQueryMode::ReadOnly);
    if (LocateByName(QStringLiteral("Artist"), newName, *loc, QStringLiteral("ArtistNameCI"), QStringLiteral("ArtistNameKey"),
                     C.NameKeyMode(), QStringLiteral(" and deleted = 0"))
        == 0) {
        const int foundId = loc->FieldByName(QStringLiteral("artistid"))->AsInteger();
        if (foundId != artistId) {
            const QString foundName = loc->FieldByName(QStringLiteral("ArtistName"))->AsString();
            // Source and target folder are the same here, so the albums change their artist and
            // stay where they are.
            ReassignArtist(artistId, foundId, folderId, folderId);
            C.ResultArtistID = foundId;
            // The artist found may be spelled differently and is then renamed to the requested
            // spelling. This call resets online data whatever the caller asked for.
            if (foundName != newName)
                RenameArtist(foundId, -1, newName, true);
            C.ResultArtistID = foundId;
            return;
        }
    }
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from artist where artistid = ? and main = 1 and deleted = 0");
    q->Params = {artistId};
    q->Open();
    if (q->IsEmpty()) {
        WriteLog("TMerge", LOG_WARN, QStringLiteral("RenameArtist, Artist not found, ArtistID=%1").arg(artistId), false);
        return;
    }
    if (q->RecordCount() > 1)
        throw EMelomark(QStringLiteral("duplicate record for ArtistID=%1").arg(artistId));
    auto f = [&](const char* n) { return q->FieldByName(QLatin1String(n))->Value(); };
    const QString oldName = f("ArtistName").toString();
    // Checked before RetireRow, so an unchanged name leaves the artist row untouched.
    if (oldName == newName)
        return;
    const QVariant key = f("ArtistNameKey"), keyEx = f("ArtistNameKeyEx"), mbid = f("mbid"), mbName = f("mbArtistName"),
                   ambiguous = f("ambiguous"), genre = f("defaultGenre"), force = f("forceDefaultGenre"),
                   forceSampler = f("forceDefaultGenreSampler");
    const bool reviewed = f("reviewed").toInt() != 0 && ambiguous.toInt() == 0;
    RetireRow(*q, false);
    // Artists are compared by the plain name without regard to case, not by a collation key as
    // albums are. A change from "abba" to "ABBA" gives false: no secondary row is added and the
    // online data stays.
    const bool differs = oldName.compare(newName, Qt::CaseInsensitive) != 0;
    auto add = CreateQuery(TQueryMode::Editable);
    add->SQL = QStringLiteral("select * from artist where 1=0");
    add->Open();
    auto set = [&](const char* n, const QVariant& v) { add->FieldByName(QLatin1String(n))->SetValue(v); };
    const bool stopword = C.ArtistStopwords() && C.ArtistStopwords()->Has(oldName);
    if (differs && !stopword && !IsUnknownArtist(oldName)) {
        add->Append();
        set("main", 0); set("artistid", artistId); set("ArtistName", oldName); set("ArtistNameCI", GetNameCI(oldName));
        set("ArtistNameKey", key); set("ArtistNameKeyEx", keyEx); set("preview", 1); set("deleted", 0); set("mbid", mbid);
        set("mbArtistName", mbName); set("ambiguous", ambiguous); set("reviewed", reviewed ? 1 : 0);
        set("defaultGenre", genre); set("forceDefaultGenre", force); set("forceDefaultGenreSampler", forceSampler);
        // As with albums, the old name is a convenience, and a failed insert must not stop the
        // rename.
        add->SuppressPostLog = true;
        try {
            add->Post();
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            add->Cancel();
        }
        add->SuppressPostLog = false;
    }
    // The new main row keeps the artistid, so albums and titles of the artist need no new
    // reference. The genre defaults are carried over even when online data is reset.
    add->Append();
    set("main", 1); set("artistid", artistId); set("ArtistName", newName); set("ArtistNameCI", GetNameCI(newName));
    set("ArtistNameKey", GetNameKey(newName, C.NameKeyMode())); set("ArtistNameKeyEx", GetNameKeyList(newName, C.NameKeyMode()));
    set("preview", 1); set("deleted", 0); set("defaultGenre", genre); set("forceDefaultGenre", force);
    set("forceDefaultGenreSampler", forceSampler); set("reviewed", reviewed ? 1 : 0);
    const bool reset = differs && resetOnline;
    set("mbid", reset ? QVariant() : mbid); set("mbArtistName", reset ? QVariant() : mbName);
    set("ambiguous", reset ? QVariant() : ambiguous);
    add->Post();
    LibraryEvents().NotifyArtistRenamed({oldName, newName, artistId, artistId});
    // Once the artist's online data is dropped, the mbid and the complete flag of the artist's
    // normal albums are dropped too. Compilations are left out by sampler=0.
    if (reset) {
        auto a = CreateQuery(TQueryMode::Editable);
        a->SQL = QStringLiteral(" Select * from album  where artistid = ?   and sampler=0    and main=1    and deleted = 0 ");
        a->Params = {artistId};
        a->Open();
        auto ac = CreateQuery(TQueryMode::Editable);
        ac->SQL = QStringLiteral("select * from album where 1=0");
        ac->Open();
        for (a->First(); !a->Eof(); a->Next()) {
            // Preview rows can be edited directly. Committed rows are copied first and retired
            // after the copy has been posted, so that a rollback still finds the old values.
            if (a->FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
                a->Edit();
                a->FieldByName(QStringLiteral("mbid"))->Clear();
                a->FieldByName(QStringLiteral("complete"))->SetAsInteger(0);
                a->Post();
            } else {
                AppendCopy(*a, *ac);
                ac->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
                ac->FieldByName(QStringLiteral("mbid"))->Clear();
                ac->FieldByName(QStringLiteral("complete"))->SetAsInteger(0);
                ac->Post();
                RetireRow(*a, false);
            }
        }
    }
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Interpret \"%1\" wird umbenannt...").arg(oldName));
    // There is no condition on the album, so the artist's titles on compilations are copied as
    // well.
    CopyTitlesToPreview(QStringLiteral("Select * from title where main=1 and artistid = ? and deleted = 0 and preview = 0"), {artistId}, C);
    ReassignMoreArtists(artistId, artistId);
    ChangeArtistMetaData(artistId, artistId);
    auto md = CreateQuery(TQueryMode::ReadOnly);
    md->SQL = QStringLiteral("  select distinct d.albumid   from MetaData d   where d.albumid in      (select a.albumid from album a where a.artistid = ?)");
    md->Params = {artistId};
    md->Open();
    // The album ids are gathered first, because ChangeAlbumMetaData retires and adds rows in the
    // table that this query reads.
    QList<int> albums;
    for (; !md->Eof(); md->Next())
        albums << md->Fields(0)->AsInteger();
    for (int a : albums)
        ChangeAlbumMetaData(a, a);
    if (C.OnStatus)
        C.OnStatus(QString());
    if (C.OnProgress)
        C.OnProgress(-1, -1);
    LibraryEvents().NotifyAlbums(ToLibraryIds(albums));
    LibraryEvents().PreviewArtists({artistId});
}

// Merges one artist into another, moves an artist's albums between folders, or both. It first
// moves the names, then the normal albums, then the titles on compilations, and finally track
// counts and metadata. With equal ids the name part is skipped. A target folder of -1 leaves the
// albums in their folders.
void TMergeRenames::ReassignArtist(int oldArtistId, int newArtistId, int sourceFolderId, int targetFolderIdIn)
{
    WriteLog("TMerge", LOG_INFO,
             QStringLiteral("ReassignArtist(%1, %2, %3, %4)").arg(oldArtistId).arg(newArtistId).arg(sourceFolderId).arg(targetFolderIdIn), false);
    int targetFolderId = targetFolderIdIn;
    if (targetFolderId != -1 && IsSamplerFolder(targetFolderId)) {
        // A compilation folder holds no normal albums: they go to the artist's own folder.
        auto fq = CreateQuery(TQueryMode::ReadOnly);
        // Takes the lowest folder number among the new artist's normal albums: with albums in
        // folders 3 and 7 the result is 3. An artist without such albums gets folder 1.
        fq->SQL = QStringLiteral("select distinct folderid from album where artistid = ? and sampler = 0 and main = 1 and deleted = 0 order by folderid");
        fq->Params = {newArtistId};
        fq->Open();
        targetFolderId = fq->IsEmpty() ? 1 : fq->Fields(0)->AsInteger();
    }
    // Stands after the redirection on purpose: if the target was a compilation folder and the
    // artist's own folder turns out to be the source folder, there is nothing to move.
    if (oldArtistId == newArtistId && sourceFolderId == targetFolderId)
        return;
    C.FileMD5.clear();
    const TRenameRun run(C);
    Restore<bool> counts(C.UpdateAlbumTrackCounts);
    // Off while titles on compilations are reassigned. ReassignAlbum switches it on for its own
    // work, and the albums of the new artist are counted in one pass near the end.
    C.UpdateAlbumTrackCounts = false;
    // On every exit from here on, removes those rows of the old artist that are both preview and
    // deleted. Such rows have no committed state to restore, whereas retired committed rows stay
    // for a rollback. An exception leaving a destructor would end the program, so errors are
    // caught and logged.
    struct Cleanup {
        int id;
        ~Cleanup()
        {
            try {
                GlobalConnection->Execute(QStringLiteral("  delete from artist   where artistid=%1    and preview=1     and deleted=1 ").arg(id));
            } catch (...) {
                LogCaught();
            }
        }
    } cleanup{oldArtistId};

    // The old artist's name, which becomes a name of the new artist.
    QString movedName;
    if (oldArtistId != newArtistId) {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("select * from artist where artistid = ? and main = 1 and deleted = 0");
        q->Params = {oldArtistId};
        q->Open();
        if (q->RecordCount() > 1)
            throw EMelomark(QStringLiteral("ArtistID=%1 duplicate.").arg(oldArtistId));
        // Ends the call before any name, album or title has been moved.
        if (q->IsEmpty()) {
            WriteLog("TMerge", LOG_WARN, QStringLiteral("ArtistID=%1 not found.").arg(oldArtistId), false);
            return;
        }
        auto f = [&](const char* n) { return q->FieldByName(QLatin1String(n))->Value(); };
        const QString name = f("ArtistName").toString();
        movedName = name;
        const QVariant key = f("ArtistNameKey"), keyEx = f("ArtistNameKeyEx"), mbName = f("mbArtistName"), mbid = f("mbID"),
                       ambiguous = f("Ambiguous");
        const bool reviewed = f("reviewed").toInt() != 0 && ambiguous.toInt() == 0;
        RetireRow(*q, false);
        QString targetName;
        // Decides the role of the moved name. If the new artist has a name already, the old one
        // becomes a secondary row; without one it becomes the main row.
        GetArtistName(newArtistId, targetName);
        auto add = CreateQuery(TQueryMode::Editable);
        add->SQL = QStringLiteral("select * from artist where 1=0");
        add->Open();
        auto set = [&](const char* n, const QVariant& v) { add->FieldByName(QLatin1String(n))->SetValue(v); };
        add->Append();
        set("main", targetName.isEmpty() ? 1 : 0); set("artistid", newArtistId); set("ArtistName", name);
        set("ArtistNameCI", GetNameCI(name)); set("ArtistNameKey", key); set("ArtistNameKeyEx", keyEx); set("preview", 1);
        set("deleted", 0); set("mbArtistName", mbName); set("mbID", mbid); set("reviewed", reviewed ? 1 : 0);
        set("Ambiguous", ambiguous);
        add->Post();
        // The further names of the old artist follow. A name that an undeleted row of another
        // artist already carries, the new artist included, is not moved, so the same name does not
        // end up there twice.
        auto s = CreateQuery(TQueryMode::Editable);
        s->SQL = QStringLiteral("select * from artist where artistid = ? and main = 0 and deleted = 0");
        s->Params = {oldArtistId};
        s->Open();
        for (s->First(); !s->Eof(); s->Next()) {
            const QString n = s->FieldByName(QStringLiteral("ArtistName"))->AsString();
            const bool elsewhere = QueryCount(QStringLiteral(" select count(*) as anz  from artist  where deleted = 0    and artistid <> %1   and ArtistNameCI = %2 collate unicode_ci")
                                                  .arg(oldArtistId).arg(SQLQuoted(GetNameCI(n)))) > 0;
            // A preview row is changed in place: a free name gets the new artist id, a taken one
            // is marked as deleted. The latter keeps the old id and is removed by the cleanup at
            // the end.
            if (s->FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
                s->Edit();
                if (elsewhere)
                    s->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
                else
                    s->FieldByName(QStringLiteral("artistid"))->SetAsInteger(newArtistId);
                s->Post();
                continue;
            }
            // The keys are read before the row is retired and reused for the copy, since the name
            // itself does not change.
            const QVariant k = s->FieldByName(QStringLiteral("ArtistNameKey"))->Value(),
                           kx = s->FieldByName(QStringLiteral("ArtistNameKeyEx"))->Value();
            RetireRow(*s, false);
            if (!elsewhere) {
                add->Append();
                set("main", 0); set("artistid", newArtistId); set("ArtistName", n); set("ArtistNameCI", GetNameCI(n));
                set("ArtistNameKey", k); set("ArtistNameKeyEx", kx); set("preview", 1); set("deleted", 0);
                set("mbArtistName", QString()); set("mbID", QVariant()); set("reviewed", 0); set("Ambiguous", QVariant());
                add->Post();
            }
        }
    }
    // Queried after the names have been moved, so a main row that was just created for a nameless
    // target is found here.
    auto n = CreateQuery(TQueryMode::ReadOnly);
    n->SQL = QStringLiteral("select * from artist where artistid = ? and main = 1 and deleted = 0");
    n->Params = {newArtistId};
    n->Open();
    if (n->RecordCount() > 1)
        throw EMelomark(QStringLiteral("ArtistID=%1 duplicate.").arg(newArtistId));
    if (n->IsEmpty()) {
        WriteLog("TMerge", LOG_WARN, QStringLiteral("ReassignArtist, ArtistID=%1 not found.").arg(newArtistId), false);
        return;
    }
    const QString newName = n->FieldByName(QStringLiteral("ArtistName"))->AsString();
    // Empty if the artist stays the same, so a pure folder move sends no rename event.
    if (!movedName.isEmpty())
        LibraryEvents().NotifyArtistRenamed({movedName, movedName, oldArtistId, newArtistId});

    // Maps the old album id to the id the album received; the metadata step at the end needs it.
    QMap<int, int> moved;
    auto a = CreateQuery(TQueryMode::ReadOnly);
    a->SQL = QStringLiteral("  select albumid, folderid, albumname   from album   where artistid = ?    and main=1     and deleted = 0     and sampler = 0   order by albumid");
    a->Params = {oldArtistId};
    a->Open();
    // The albums are listed before the loop, because ReassignAlbum retires and adds rows in the
    // same table.
    QList<QPair<int, int>> albums;
    for (; !a->Eof(); a->Next())
        albums.append({a->Fields(0)->AsInteger(), a->Fields(1)->AsInteger()});
    for (const auto& al : albums) {
        // Albums in the source folder alone change folder. With source 2 and target 5, an album in
        // folder 2 goes to 5, while one in folder 4 stays in 4.
        const int folder = (targetFolderId != -1 && al.second == sourceFolderId) ? targetFolderId : al.second;
        // The -1 lets ReassignAlbum look for an album of the same name at the new artist and merge
        // the two.
        ReassignAlbum(oldArtistId, al.first, newArtistId, -1, folder, false, false);
        // The result must be picked up before the next call overwrites it. An album with main rows
        // in two folders appears twice in the list, and the first result is kept.
        if (!moved.contains(al.first))
            moved.insert(al.first, C.ResultAlbumID);
    }
    if (C.OnStatus)
        C.OnStatus(QString());
    auto t = CreateQuery(TQueryMode::ReadOnly);
    // Finds the artist's titles on compilations, which the album loop above did not cover. The
    // titles keep their album and folder, and just the artist changes.
    t->SQL = QStringLiteral(" select title.trackid, title.albumid, album.folderid, album.albumname  from title, album  where album.albumid = title.albumid    and album.main=1    and album.deleted= 0    and album.sampler=1    and title.artistid=?   and title.main=1    and title.deleted = 0  order by title.albumid");
    t->Params = {oldArtistId};
    t->Open();
    struct T { int track, album, folder; QString name; };
    QList<T> titles;
    for (; !t->Eof(); t->Next())
        titles.append({t->Fields(0)->AsInteger(), t->Fields(1)->AsInteger(), t->Fields(2)->AsInteger(), t->Fields(3)->AsString()});
    for (const T& x : titles)
        ReassignTitle(x.track, x.album, x.folder, newArtistId, false, x.name, newName, true, false);
    // Read after the moves, so the list includes the albums that have just arrived at the new
    // artist.
    auto ids = CreateQuery(TQueryMode::ReadOnly);
    ids->SQL = QStringLiteral("select distinct albumid from album where artistid = ? and deleted = 0");
    ids->Params = {newArtistId};
    ids->Open();
    QList<int> own;
    for (; !ids->Eof(); ids->Next())
        own << ids->Fields(0)->AsInteger();
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Alben aktualisieren..."));
    for (int id : own)
        UpdateAlbumTrackCount(id, -1, -1);
    if (C.OnStatus)
        C.OnStatus(QString());
    if (oldArtistId != newArtistId) {
        ChangeArtistMetaData(oldArtistId, newArtistId);
        ReassignMoreArtists(oldArtistId, newArtistId);
    }
    auto md = CreateQuery(TQueryMode::ReadOnly);
    // The inner select does not look at the deleted flag of the albums, so album rows retired
    // above still lead to their metadata. It has to run before the final delete, which removes
    // preview rows of the old artist and with them their ids.
    md->SQL = QStringLiteral("  select     distinct d.albumid   from MetaData d   where deleted = 0     and d.albumid in      (select a.albumid from album a where a.artistid = ?)");
    md->Params = {oldArtistId};
    md->Open();
    QList<int> mdAlbums;
    for (; !md->Eof(); md->Next())
        mdAlbums << md->Fields(0)->AsInteger();
    for (int al : mdAlbums) {
        try {
            // An album without an entry in the map stands for itself and is skipped. With an entry
            // 12 to 40, the metadata of 12 moves to 40. An error is logged for that album, and the
            // loop goes on with the next.
            const int target = moved.value(al, al);
            if (target != al)
                ChangeAlbumMetaData(al, target);
        } catch (const std::exception& e) {
            LogException("TMerge", QStringLiteral("ReassignArtist - Metadata"), &e);
        }
    }
    // The order matters: the first statement marks what is left of the old artist's normal albums
    // as deleted, and the second then removes the preview rows among them. Committed rows stay,
    // marked as deleted, for a rollback. Compilations are not touched.
    if (oldArtistId != newArtistId) {
        ExecuteBound(QStringLiteral("update album set deleted=1 where artistid = ? and sampler = 0"), {oldArtistId});
        ExecuteBound(QStringLiteral("delete from album where artistid = ? and preview=1 and deleted=1 and sampler = 0 "), {oldArtistId});
    }
    LibraryEvents().PreviewArtists(ToLibraryIds({oldArtistId, newArtistId}));
}
