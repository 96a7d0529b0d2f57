// Renaming and reassigning titles: the old row is retired and the title's
// values go through the import step again, keeping the title id.
#include "import/CheckInfoHooks.h"
#include "import/Merge.h"
#include "import/MergeImportStep.h"
#include "import/MergeRenames.h"
#include "import/MergeRenameCommon.h"

#include "core/LibraryEvents.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "database/BoundStatements.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/LibraryLists.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"

using namespace mergerename;

namespace mergerename {

// Renames a title or moves it to another album or artist by retiring its current row and sending
// the stored values through the import step, as if the file came in anew. Columns such as quality
// and play count are read from the old row and written back to the new one, so the order is read,
// retire, import, restore. Committed rows are kept as retired ones, while preview rows are edited
// or deleted. Engine settings changed for a run are put back by scope objects, also on early
// returns and exceptions. When a move ends in another title id, tags, playlist entries and
// additional artists follow it.
void RetireRow(TDebugAdoQuery& q, bool isTitle, double changed)
{
    if (q.FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
        q.Delete();
        return;
    }
    q.Edit();
    q.FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
    if (isTitle) {
        q.FieldByName(QStringLiteral("resolved"))->SetAsInteger(1);
        if (changed >= 0)
            q.FieldByName(QStringLiteral("changed"))->SetAsFloat(changed);
    }
    PostRetired(q, QStringLiteral("RetireRow"));
}

void PostRetired(TDebugAdoQuery& q, const QString& what)
{
    // The flag goes back on both ways out, and before the failure is logged. Cancel then drops the
    // pending edit, so the query is not left in edit state when the exception reaches the caller.
    const bool quiet = q.SuppressPostLog;
    q.SuppressPostLog = true;
    try {
        q.Post();
    } catch (const std::exception& e) {
        q.SuppressPostLog = quiet;
        LogException("TMerge", what, &e);
        q.Cancel();
        throw EMelomark(QStringLiteral("The committed row could not be retired, nothing was changed: ") +
                        QString::fromUtf8(e.what()));
    }
    q.SuppressPostLog = quiet;
}

void AppendCopy(TDebugAdoQuery& src, TDebugAdoQuery& dst)
{
    // The new row is not posted here, so callers can still change columns of the copy, such as
    // preview or deleted, before it is written.
    dst.Append();
    CopyFieldValues(src, dst);
}

// The two members save the old values in the initializer list, before the body overwrites them.
// The object has to live as long as the work that depends on these settings.
TRenameRun::TRenameRun(TMergeContext& c) : DuplicatesToTrash(c.DuplicatesToTrash), ImportTime(c.ImportTime)
{
    c.DuplicatesToTrash = true;
    c.ImportTime = DatabaseNow();
}

} // namespace mergerename

namespace {

// A string of one U+0000 character. It is not empty, so it can ask for a genre or year to be
// cleared, while an empty string asks for no change.
const QString kNull = QString(QChar(0));

// The path a title is known by: its filename, or the source path while it has no filename.
QString RowPath(TMP3UniDACQuery& q)
{
    const QString f = q.FieldByName(QStringLiteral("FileName"))->AsString();
    return f.isEmpty() ? q.FieldByName(QStringLiteral("SourceFileName"))->AsString() : f;
}

// Held by RenameTitle and not by ReassignTitle. The member initializer reads the old factor before
// the constructor body sets the new one; reading it later would save 1.0 and leave that in force
// after the run.
struct SimilarityScope {
    double factor = GetActiveSimilarityFactor();
    bool addToCompleted = false;
    SimilarityScope()
    {
        SetActiveSimilarityFactor(1.0);
        if (TSettings* s = GlobalSettings()) {
            addToCompleted = s->AddTracksToCompletedAlbums;
            s->AddTracksToCompletedAlbums = true;
        }
    }
    ~SimilarityScope()
    {
        SetActiveSimilarityFactor(factor);
        if (TSettings* s = GlobalSettings())
            s->AddTracksToCompletedAlbums = addToCompleted;
    }
};

QStringList TagNamesOfTrack(int trackId)
{
    TTagList tags;
    TTagSupport::GetTagsOfTrack(trackId, false, tags, true, true, true);
    QStringList names;
    for (const TTagEntry& t : tags)
        names << t.Name;
    return names;
}

} // namespace

TMergeRenames::TMergeRenames(TMergeContext& context, TMergeImportStep& importStep)
    : C(context), m_importStep(importStep)
{
}

// Touches only the current main row, and only if one of the two flags is set, so an album that is
// already open is not written. The change goes into the row itself, without a retired copy.
void TMergeRenames::ResetAlbumCompletion(int albumId)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral(" select * from album  where albumid = ?   and main=1    and deleted = 0");
    q->Params = {albumId};
    q->Open();
    if (q->IsEmpty())
        return;
    if (q->FieldByName(QStringLiteral("reviewed"))->AsBoolean() || q->FieldByName(QStringLiteral("complete"))->AsBoolean()) {
        q->Edit();
        q->FieldByName(QStringLiteral("reviewed"))->SetAsInteger(0);
        q->FieldByName(QStringLiteral("complete"))->SetAsInteger(0);
        q->Post();
    }
}

// Needs two different ids. The copies are preview rows of newTrackId; if that were oldTrackId too,
// the delete at the end would remove them again.
void TMergeRenames::MoveMoreArtistsToTrack(int oldTrackId, int newTrackId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from moreartists   where TrackID = ? and deleted = 0");
    q->Params = {oldTrackId};
    q->Open();
    const int n = q->RecordCount();
    auto add = CreateQuery(TQueryMode::Editable);
    add->SQL = QStringLiteral("select * from moreartists where 1=0");
    add->Open();
    // Numbering goes on after the count of rows copied: with three additional artists the copies
    // get SortID 4, 5 and 6.
    int sort = n;
    for (q->First(); !q->Eof(); q->Next()) {
        add->Append();
        add->FieldByName(QStringLiteral("ArtistID"))->SetValue(q->FieldByName(QStringLiteral("ArtistID"))->Value());
        add->FieldByName(QStringLiteral("Attrib"))->SetValue(q->FieldByName(QStringLiteral("Attrib"))->Value());
        add->FieldByName(QStringLiteral("TrackID"))->SetAsInteger(newTrackId);
        add->FieldByName(QStringLiteral("SortID"))->SetAsInteger(++sort);
        add->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        add->FieldByName(QStringLiteral("deleted"))->SetAsInteger(0);
        add->Post();
    }
    // Committed rows stay as retired ones and can be restored; preview rows hold no committed
    // state and are removed.
    ExecuteBound(QStringLiteral("Update moreartists set deleted = 1 where preview = 0 and TrackID = ?"), {oldTrackId});
    ExecuteBound(QStringLiteral("delete from moreartists where preview=1 and TrackID = ?"), {oldTrackId});
}

// Puts one additional artist in the place of another in all current rows. A preview row is edited
// in place; a committed row is retired in favour of a preview copy, and its title is brought into
// preview with it.
void TMergeRenames::ReassignMoreArtists(int oldArtistId, int newArtistId)
{
    C.FileMD5.clear();
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select * from moreartists where deleted = 0 and artistid = ?");
    q->Params = {oldArtistId};
    q->Open();
    auto add = CreateQuery(TQueryMode::Editable);
    add->SQL = QStringLiteral("select * from moreartists where 1=0");
    add->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        if (q->FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
            q->Edit();
            q->FieldByName(QStringLiteral("artistid"))->SetAsInteger(newArtistId);
            q->Post();
            continue;
        }
        // The copy is taken before the original is marked, so it carries deleted = 0. It stays
        // unposted until the new artist id is set at the end of the pass.
        AppendCopy(*q, *add);
        add->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
        q->Edit();
        q->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
        q->Post();
        const int trackId = q->FieldByName(QStringLiteral("TrackID"))->AsInteger();
        auto t = CreateQuery(TQueryMode::Editable);
        t->SQL = QStringLiteral(" Select *  from title  where main=1    and deleted = 0    and trackid = ?");
        t->Params = {trackId};
        t->Open();
        // A title already in preview needs no second copy. For a committed one the copy is posted
        // before the original is retired, so a failed insert leaves the committed row current.
        if (!t->IsEmpty() && t->FieldByName(QStringLiteral("preview"))->AsInteger() == 0) {
            auto tc = CreateQuery(TQueryMode::Editable);
            tc->SQL = QStringLiteral("select * from title where 1=0");
            tc->Open();
            AppendCopy(*t, *tc);
            // The copy's source becomes the path the title is known by, while its filename stays
            // as it was.
            tc->FieldByName(QStringLiteral("SourceFilename"))->SetAsString(RowPath(*t));
            tc->FieldByName(QStringLiteral("Filename"))->SetAsString(t->FieldByName(QStringLiteral("FileName"))->AsString());
            tc->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
            tc->Post();
            t->Edit();
            t->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            t->FieldByName(QStringLiteral("resolved"))->SetAsInteger(1);
            t->Post();
        }
        add->FieldByName(QStringLiteral("ArtistID"))->SetAsInteger(newArtistId);
        add->Post();
    }
}

// Returns -1 if the title has no current row and trackId if nothing would change. Otherwise the
// result is trackId when the import step wrote a row, or the id that step reports when it did not.
// A -1 for a number and an empty genre or year mean no change.
int TMergeRenames::RenameTitle(int trackId, int folderId, const QString& trackName, int trackNumber, int genreId,
                               const QString& genre, const QString& year, int rating)
{
    const QString newName = C.TreatText(trackName, false, 8);
    SimilarityScope similarity;
    WriteLog("TMerge", LOG_INFO,
             QStringLiteral("RenameTitle(%1, %2, %3, %4, %5, %6, %7)")
                 .arg(QString::number(trackId), QString::number(folderId), newName, QString::number(trackNumber),
                      QString::number(genreId), genre, year),
             false);
    C.FileMD5.clear();
    const TRenameRun run(C);

    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral(" select *  from title  where        trackid=?   and main=1    and deleted = 0");
    q->Params = {trackId};
    q->Open();
    if (q->IsEmpty())
        return -1;

    // Loaded into a local structure, which applyTitleChange alters later; up to the comparison
    // below nothing of the new values is applied.
    TMergeFileValues values;
    C.LoadTitleValues(*q, true, false, true, values);
    auto f = [&](const char* n) { return q->FieldByName(QLatin1String(n)); };
    const QString oldName = f("trackname")->AsString();
    const int oldArtistId = f("artistid")->AsInteger();
    const int oldAlbumId = f("albumid")->AsInteger();
    // These are written back after the import step. They have to be read now, because RetireRow
    // deletes a preview row. QVariant keeps a null as null.
    const QVariant quality = f("quality")->Value(), puid = f("puid")->Value(), puidState = f("puidstate")->Value(),
                   fpchk = f("fpchk")->Value(), isProtected = f("isprotected")->Value(), iTunesRef = f("iTunesRef")->Value(),
                   iTunesId = f("iTunesID")->Value(), picCount = f("picCount")->Value(), frequency = f("frequency")->Value(),
                   estimated = f("estimatedbitrate")->Value(), lastPlayed = f("lastPlayed")->Value(),
                   playCount = f("playCount")->Value();
    // Replaces the time set by TRenameRun, so the title keeps its old import time. The run object
    // still holds the engine's own value and puts it back.
    if (!f("imported")->IsNull())
        C.ImportTime = f("imported")->AsFloat();

    // Runs before the comparison below, so it also happens for a rename that turns out to change
    // nothing.
    DeleteSecondaryRows(QStringLiteral("Title"), QStringLiteral("TrackNameCI"),
                        QStringLiteral(" and albumid = %1").arg(oldAlbumId), -1, GetNameCI(newName));

    // Arguments left out count as equal. The old name and folder, with -1 and empty texts for the
    // rest, give trackId back here before the title's row is touched.
    const bool same = oldName == newName && GetFolderIDOfAlbum(oldAlbumId) == folderId
        && (trackNumber == -1 || trackNumber == f("tracknumber")->AsInteger())
        && (genreId == -1 || genreId == f("genreid")->AsInteger())
        && (genre.isEmpty() || genre == f("genre")->AsString())
        && (year.isEmpty() || year == f("ID3Year")->AsString()) && (rating == -1 || rating == f("rating")->AsInteger());
    if (same)
        return trackId;

    applyTitleChange(values, newName, trackNumber, genreId, genre, year, rating);
    const QString path = RowPath(*q);
    // A preview row without a filename is known by its source path alone. It must not be given a
    // filename after the import step, so the fact is noted before the row is retired.
    const bool neverCommitted = f("preview")->AsInteger() != 0 && f("FileName")->AsString().isEmpty();
    // The rows the rename writes (also a trash row) get the title's tags.
    Restore<QStringList> userTags(C.UserTags);
    // userTags has saved the engine's own list and brings it back when the method ends.
    C.UserTags = TagNamesOfTrack(trackId);

    // Everything needed from the row has been read by now, since a preview row is gone after this.
    // If retiring a committed row fails this raises, and the import step is not reached.
    RetireRow(*q, true);
    // The title's values go through the import step as a file's would: a
    // title of the new name met in the album keeps the better file, and the
    // renamed row keeps the title's id.
    const TProcessFileResult placed =
        m_importStep.ProcessFile(values, path, folderId, puid.toString(), false, trackId, QString(), false, false);
    if (placed.Replaced)
        UpdateAlbumTrackCount(oldAlbumId, oldArtistId, -1);

    int result = placed.TitleId;
    // The row is looked up under the id the import step reports and then given trackId, so that
    // relations stored under the old id still fit it.
    if (placed.Written && result != -1) {
        auto n = CreateQuery(TQueryMode::Editable);
        n->SQL = QStringLiteral("select * from title where trackid=? and main=1 and deleted = 0");
        n->Params = {result};
        n->Open();
        if (n->IsEmpty()) {
            WriteLog("TMerge", LOG_INFO, QStringLiteral("RenameTrack: New track (id=%1 not found").arg(result), true);
        } else {
            if (n->RecordCount() > 1)
                WriteLog("TMerge", LOG_INFO,
                         QStringLiteral("RenameTrack: New track (id=%1 multiple (%2)").arg(result).arg(n->RecordCount()), true);
            n->First();
            n->Edit();
            auto g = [&](const char* c) { return n->FieldByName(QLatin1String(c)); };
            g("trackid")->SetAsInteger(trackId);
            // A title that had a filename keeps it: one committed as /m/a.mp3 still has /m/a.mp3
            // after the rename, whatever its new name is.
            if (!neverCommitted)
                g("Filename")->SetAsString(path);
            g("quality")->SetValue(quality);
            g("puid")->SetValue(puid);
            g("puidstate")->SetValue(puidState);
            g("fpchk")->SetValue(fpchk);
            g("isprotected")->SetValue(isProtected);
            g("iTunesRef")->SetValue(iTunesRef);
            g("iTunesID")->SetValue(iTunesId);
            g("picCount")->SetValue(picCount);
            g("frequency")->SetValue(frequency);
            g("estimatedbitrate")->SetValue(estimated);
            g("lastPlayed")->SetValue(lastPlayed);
            g("playCount")->SetValue(playCount);
            n->Post();
        }
        // The kept id is reported from here on, not the one the import step used.
        result = C.LastTitleID = trackId;
    }
    // Artist and album are looked up again by the resulting id, since the values may have ended in
    // another title; the old ids were saved before the row was retired.
    if (result != -1)
        RunLogged([&] {
            LibraryEvents().NotifyTitleRenamed(
                {oldName, newName, trackId, result, oldArtistId, GetArtistIDOfTrack(result), oldAlbumId, GetAlbumIDOfTrack(result)});
        });
    LibraryEvents().PreviewTitles(ToLibraryIds({trackId, result}));
    return result;
}

// An argument that means no change leaves the loaded value alone: -1 for track number and genre
// id, a negative rating, an empty genre or year. kNull clears instead, giving an empty genre or
// year 0.
void TMergeRenames::applyTitleChange(TMergeFileValues& v, const QString& newName, int trackNumber, int genreId,
                                     const QString& genre, const QString& year, int rating) const
{
    // The texts get the treatment the import gives a file's tags.
    v.FID3Title = C.TreatText(newName, true, 8);
    if (trackNumber != -1)
        v.FID3TrackNumber = trackNumber;
    if (genre == kNull)
        v.FID3Genre.clear();
    else if (!genre.isEmpty())
        v.FID3Genre = C.TreatText(genre, true, 256);
    if (year == kNull) {
        v.FID3Year = 0;
    } else if (!year.isEmpty()) {
        // A text of 1999 with blanks around it gives 1999. A text that is no number, and a number
        // of zero or below, keep the year already loaded.
        bool ok = false;
        const int y = year.trimmed().toInt(&ok);
        if (ok && y > 0)
            v.FID3Year = y;
    }
    if (rating >= 0)
        v.FID3Rating = rating;
    if (genreId != -1)
        v.FID3GenreID = genreId;
}

// Moves a title to the given album, folder and artist. Returns -1 if it has no current row,
// trackId if it is already there, and otherwise the id from the import step, which may be that of
// another title. Raises if the id has more than one current main row.
int TMergeRenames::ReassignTitle(int trackId, int albumId, int folderId, int artistId, bool forceImport, const QString& albumNameIn,
                          const QString& artistNameIn, bool sampler, bool updateTrackCounts)
{
    const QString albumNameArg = albumNameIn.trimmed(), artistNameArg = artistNameIn.trimmed();
    auto tf = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    WriteLog("TMerge", LOG_INFO,
             QStringLiteral("ReassignTitle(%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                 .arg(trackId).arg(albumId).arg(folderId).arg(artistId)
                 .arg(tf(forceImport), albumNameArg, artistNameArg, tf(sampler), tf(updateTrackCounts)),
             false);
    C.FileMD5.clear();
    const TRenameRun run(C);
    Restore<bool> protection(C.CheckCompleteAlbums);
    // Clears the engine's iTunes fields on each way out from here, so that this title's ids do not
    // stay behind for the next file.
    struct ITunesClear {
        TMergeContext* m;
        ~ITunesClear() { m->FITunesID.clear(); m->FITunesRef.clear(); }
    } itunes{&C};

    // A name passed in wins over the id. The compilation flag is looked up only together with a
    // missing album name, so a caller that gives the name must give the matching flag too.
    QString albumName = albumNameArg;
    if (albumName.isEmpty())
        GetAlbumNameAndSampler(albumId, sampler, albumName);
    QString artistName = artistNameArg;
    // Takes the artist found when artistId is -1 and no name is given: the title's own on a
    // compilation, the album's otherwise. The secondary rows need this id further down.
    int resolvedArtistId = artistId;
    if (artistName.isEmpty()) {
        if (artistId != -1)
            GetArtistName(artistId, artistName);
        else if (sampler)
            GetTrackArtistNameAndID(trackId, resolvedArtistId, artistName);
        else
            GetAlbumArtistNameAndID(albumId, resolvedArtistId, artistName);
    }

    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("select *  from title  where trackid=? and main=1 and deleted = 0");
    q->Params = {trackId};
    q->Open();
    if (q->IsEmpty()) {
        WriteLog("TMerge", LOG_INFO, QStringLiteral("ReassignTitle: Track with ID %1 not found. Skipping.").arg(trackId), true);
        return -1;
    }
    if (q->RecordCount() > 1)
        throw EMelomark(QStringLiteral("Invalid trackcount for trackid %1 (%2)").arg(trackId).arg(q->RecordCount()));
    auto f = [&](const char* n) { return q->FieldByName(QLatin1String(n)); };
    const int oldArtistId = f("artistid")->AsInteger();
    const int oldAlbumId = f("albumid")->AsInteger();
    // Nothing moves, so the title is only brought into preview. The test uses artistId as it was
    // passed; an artist looked up above plays no part in it.
    if (oldArtistId == artistId && oldAlbumId == albumId && GetFolderIDOfAlbum(oldAlbumId) == folderId) {
        q->Close();
        C.CopyTitleToPreview(trackId);
        return trackId;
    }

    // The row is loaded first and the target names are set over it; the other way round the load
    // would bring back the old album and artist. SaveFileValues then hands the result to the
    // import step.
    C.LoadTitleRow(*q, false, false, false);
    C.SetFileAlbum(albumName);
    C.SetFileArtist(artistName);
    const QVariant puid = f("puid")->Value(), puidState = f("puidstate")->Value(), fpchk = f("fpchk")->Value(),
                   quality = f("quality")->Value(), isProtected = f("isprotected")->Value(),
                   picCount = f("picCount")->Value(), frequency = f("frequency")->Value(),
                   estimated = f("estimatedbitrate")->Value(), lastPlayed = f("lastPlayed")->Value();
    const int playCount = f("playCount")->AsInteger();
    C.FITunesRef = f("iTunesRef")->AsString();
    C.FITunesID = f("iTunesID")->AsString();
    // A stored time of zero counts as none, and the run's own time is kept.
    if (!f("imported")->IsNull() && f("imported")->AsFloat() != 0)
        C.ImportTime = f("imported")->AsFloat();

    const bool albumChanges = oldAlbumId != albumId;
    if (!albumChanges) {
        // The check is off only while the title goes back into the album it came from.
        C.CheckCompleteAlbums = false;
    } else {
        CopyAlbumArtistIfMissing(oldAlbumId, albumId);
        ResetAlbumCompletion(oldAlbumId);
    }
    const QString path = RowPath(*q);
    const bool wasPreview = f("preview")->AsInteger() != 0;
    // What the import step is told as the earlier path: for a committed title the path it is known
    // by, for a preview title just its filename, which may be empty.
    const QString previous = wasPreview ? f("FileName")->AsString() : path;
    RetireRow(*q, true, DatabaseNow());

    const TProcessFileResult placed = m_importStep.ProcessFile(C.SaveFileValues(), path, folderId, puid.toString(), forceImport,
                                                               trackId, previous, sampler, false, {artistId, albumId});
    const bool wrote = placed.Written;
    // Put back at once and not at the end of the method, so that the remaining steps run with the
    // engine's own setting.
    C.CheckCompleteAlbums = protection.saved;

    if (albumChanges) {
        ResetAlbumCompletion(oldAlbumId);
        if (updateTrackCounts)
            UpdateAlbumTrackCount(oldAlbumId, -1, -1);
    } else if (!wrote) {
        // The album stays the same, but the old row is retired and no new one was written, so the
        // album can no longer count as complete.
        ResetAlbumCompletion(oldAlbumId);
    }

    if (wrote) {
        // The values from tags and the old row go as bound values: none of
        // them changes what the statement does.
        QStringList parts;
        QVariantList values;
        // parts and values grow together, so each placeholder meets its own value. trackId is
        // added last, for the where clause.
        auto set = [&](const char* column, const QVariant& value) {
            parts << QLatin1String(column) + QStringLiteral(" = ?");
            values << value;
        };
        // A null in the old row is left out, so that what the import step stored stays in place.
        // puid and puidstate are set only as a pair.
        if (!puid.isNull() && !puid.toString().isEmpty()) {
            set("puid", puid.toString());
            set("puidstate", puidState.toInt());
        }
        if (!fpchk.isNull())
            set("fpchk", fpchk.toInt() ? 1 : 0);
        if (!quality.isNull())
            set("quality", quality.toInt());
        if (!isProtected.isNull())
            set("isprotected", isProtected.toInt() ? 1 : 0);
        if (!C.FITunesRef.isEmpty())
            set("iTunesRef", C.FITunesRef);
        if (!C.FITunesID.isEmpty())
            set("iTunesID", C.FITunesID);
        if (!picCount.isNull())
            set("picCount", picCount.toInt());
        if (!frequency.isNull())
            set("frequency", frequency.toInt());
        if (!estimated.isNull())
            set("estimatedbitrate", estimated.toInt());
        set("playcount", playCount);
        set("lastPlayed", lastPlayed.isNull() ? QVariant() : QVariant(lastPlayed.toDouble()));
        values << trackId;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Play count and last played are set in every case, so the column list is never empty and
        // the statement stays valid.
        q->SQL = QStringLiteral("update title set ") + parts.join(QStringLiteral(", "))
            + QStringLiteral(" where trackid = ? and deleted = 0 and main = 1");
        q->Params = values;
        q->ExecSQL();
    }
    const int result = placed.TitleId;
    const int newArtistId = artistId != -1 ? artistId : resolvedArtistId;
    if (updateTrackCounts)
        UpdateAlbumTrackCount(albumId, -1, -1);

    // Secondary rows follow the main row.
    auto s = CreateQuery(TQueryMode::Editable);
    s->SQL = QStringLiteral("select * from title where trackid = ? and main = 0 and deleted = 0");
    s->Params = {trackId};
    s->Open();
    auto sc = CreateQuery(TQueryMode::Editable);
    sc->SQL = QStringLiteral("select * from title where 1=0");
    sc->Open();
    // Taken once, so that all secondary rows of this move carry the same change time.
    const double now = DatabaseNow();
    for (s->First(); !s->Eof(); s->Next()) {
        // A preview row is changed in place. A committed one gets a preview copy under the new ids
        // and is then retired, which keeps its old album and artist for a rollback.
        if (s->FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
            s->Edit();
        } else {
            AppendCopy(*s, *sc);
            sc->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
            sc->FieldByName(QStringLiteral("trackid"))->SetAsInteger(result);
            sc->FieldByName(QStringLiteral("artistid"))->SetAsInteger(newArtistId);
            sc->FieldByName(QStringLiteral("albumid"))->SetAsInteger(albumId);
            sc->FieldByName(QStringLiteral("changed"))->SetAsFloat(now);
            sc->Post();
            s->Edit();
            s->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
            s->FieldByName(QStringLiteral("resolved"))->SetAsInteger(1);
            s->Post();
            continue;
        }
        s->FieldByName(QStringLiteral("trackid"))->SetAsInteger(result);
        s->FieldByName(QStringLiteral("artistid"))->SetAsInteger(newArtistId);
        s->FieldByName(QStringLiteral("albumid"))->SetAsInteger(albumId);
        s->FieldByName(QStringLiteral("changed"))->SetAsFloat(now);
        s->Post();
    }

    // The import step settled on another id, so what hangs on the old one is moved over. With an
    // unchanged id this must be skipped: MoveMoreArtistsToTrack would delete the copies it had
    // just made.
    if (result != trackId && result != -1) {
        TTagSupport::MoveTagsToTrack(trackId, result);
        // The hook may be unset; then nothing is copied and the move goes on.
        if (CheckInfoHooks().Copy)
            CheckInfoHooks().Copy(trackId, result);
        auto p = CreateQuery(TQueryMode::Editable);
        p->SQL = QStringLiteral("select * from PlaylistInfo where trackid = ? and deleted = 0");
        p->Params = {trackId};
        p->Open();
        auto pc = CreateQuery(TQueryMode::Editable);
        pc->SQL = QStringLiteral("select * from PlaylistInfo where 1=0");
        pc->Open();
        for (p->First(); !p->Eof(); p->Next()) {
            // Playlist entries follow the rule of the secondary rows: preview entries change in
            // place, committed ones are copied to the new id and retired.
            if (p->FieldByName(QStringLiteral("preview"))->AsInteger() != 0) {
                p->Edit();
                p->FieldByName(QStringLiteral("trackid"))->SetAsInteger(result);
                p->Post();
            } else {
                AppendCopy(*p, *pc);
                pc->FieldByName(QStringLiteral("preview"))->SetAsInteger(1);
                pc->FieldByName(QStringLiteral("trackid"))->SetAsInteger(result);
                pc->Post();
                p->Edit();
                p->FieldByName(QStringLiteral("deleted"))->SetAsInteger(1);
                p->Post();
            }
        }
        MoveMoreArtistsToTrack(trackId, result);
    }
    // Both ids are reported: the old title may be gone, and the resulting one may hold new values.
    LibraryEvents().PreviewTitles(ToLibraryIds({trackId, result}));
    return result;
}
