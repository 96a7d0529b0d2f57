// One title of the commit run: where its file belongs, getting it there
// (in place, renamed, moved or copied), writing its tag and posting its row.
#include "import/MergeCommitSteps.h"

#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProcessStatus.h"
#include "core/TextUtils.h"
#include "database/AdditionalArtists.h"
#include "database/Connection.h"
#include "database/FileValueForms.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "tags/ID3Access.h"
#include "tags/SafeTagWrite.h"

#include <QDir>
#include <QFile>

#include <cerrno>

namespace {

// Sender name given with the log calls made from here, so that lines from different methods carry
// the same name.
const char* const kSender = "TMerge";

using mmkcommit::Int;
using mmkcommit::Str;

// Reads a column as a floating-point number and returns def both for a missing column and for a
// null. The gains rely on this: they pass -100 as def, which the tag step then takes as "no gain
// known".
double Float(TMP3UniDACQuery& q, const char* name, double def)
{
    TField* f = q.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsFloat() : def;
}

// A column the query does not have is skipped without an error, so the same post code works for
// row queries with different column lists. A misspelled column name goes unnoticed for the same
// reason.
void Set(TMP3UniDACQuery& q, const char* name, const QVariant& v)
{
    if (TField* f = q.FindField(QString::fromLatin1(name)))
        f->SetValue(v);
}

// Closes the tag access after a title; a failure there is logged, the title
// keeps what it got.
void deactivate(TID3Access& tags, const QString& file)
{
    // The catch handlers of the tag steps call this too, so a std::exception from closing must end
    // here: thrown on, it would leave the handler and skip the clean-up after it, such as Discard.
    try {
        tags.Setactive(false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Closing the tags of ") + file, &e);
    }
}

// The extension with its dot, taken from the last path component only, so a dot in a folder name
// does not count: "/m/a.b/song" gives "" and "/m/x.y.mp3" gives ".mp3". A name whose only dot is
// its first character, such as ".mp3", has no extension either.
QString Extension(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot <= 0 ? QString() : name.mid(dot);
}

} // namespace

using namespace mmkcommit;

// The file of one title on its way to its target path.
struct TMergeCommitRun::TCommitTitleFile {
    // -1 stands for a row without the column. RowId is the number under which the journal knows
    // the title.
    int TrackId = -1;
    qint64 RowId = -1;
    // The committed path and the source the title was imported from.
    QString FileName, SourceFileName;
    // The file as it is now: FileName, else SourceFileName.
    QString Current;
    // Both names already have the texts for unknown artists and albums filled in. The tag step
    // does not read them: it works from the run's state, where the album name may have been
    // changed for the tag.
    QString ArtistName, AlbumName;
    QString Target;
    // Set when the file becomes a new copy of this source: the copy is made
    // together with its tag write (commitCopyWithTags).
    QString CopySource;
    // TagsWritten starts as true, so false means that a tag write was tried and failed.
    // commitTitleToTarget needs this to tell a title that was never placed from one whose tag
    // write already has its log row.
    bool Placed = false, TagsWritten = true, PicturesChanged = false;
    int PictureCount = 0;
};

// Works in a fixed order: load the artist and album rows if they changed, find the current file,
// build the target name, place and tag the file, then post the row once. The two early returns
// mark the row failed themselves and skip commitPostTitleRow, so a title is counted once either
// way.
void TMergeCommitRun::commitTitle(TMP3UniDACQuery& row, TCommitRunState& st)
{
    // Pictures extracted for the previous title are removed before this one starts. Left in the
    // list, they would be handed to CheckIntegrateDuplicateFiles again and could end up in the
    // wrong file.
    if (!ExtractedPictures.isEmpty()) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cleaning temp dir ") + CommitTempPicFolder);
        EmptyDirectory(CommitTempPicFolder, false, false);
        ExtractedPictures.clear();
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("done."));
    }
    // A row without an artist or album gets -1. The state starts with -2 for both ids, so even a
    // first title with -1 differs from it and loads its rows.
    const int artistId = Int(row, "artistid", -1);
    const int albumId = Int(row, "albumid", -1);
    const QString md5 = Str(row, "md5sum");
    bool newGroup = false;
    // The artist and album rows are kept from title to title and read again only when the id
    // changes. Rows that come grouped by album therefore need few queries; another order costs
    // more queries but gives the same values.
    if (artistId != st.LastArtistID) {
        commitLoadArtist(st, artistId);
        newGroup = true;
    }
    if (albumId != st.LastAlbumID) {
        commitLoadAlbum(st, albumId);
        newGroup = true;
    }
    TCommitTitleFile tf;
    tf.TrackId = Int(row, "trackid", -1);
    tf.RowId = row.FindField(QStringLiteral("row_id")) ? row.FieldByName(QStringLiteral("row_id"))->AsLargeInt() : -1;
    // Rows read before a folder of this run took another name are found
    // under it (the library's rows follow at once, the batch read earlier).
    tf.FileName = commitRenamedPath(Str(row, "filename"));
    tf.SourceFileName = commitRenamedPath(Str(row, "sourcefilename"));
    const int trackId = tf.TrackId;
    const QString& fileName = tf.FileName;
    C.RunAlbumList.append({albumId, fileName.isEmpty() ? -1 : 0});
    // Cleared for each title, because the list is filled only under the condition below and would
    // otherwise still hold the pictures of an earlier title when commitTagsInto adds it to the
    // extracted ones.
    DeletedTwinPictures.clear();
    if (Int(row, "piccount") == 0 && C.IntegratePics != 0) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("tryextractdeletedpics..."));
        RunLogged([&] { ExtractDeletedTwinPictures(trackId, DeletedTwinPictures); });
    }
    // Once for each run of titles with the same artist and album, and only for titles that already
    // have a committed file. The folders of imported sources are added later, by the step that
    // moves or copies them.
    if (newGroup && !fileName.isEmpty())
        addSourceFolder(fileName);
    // A reference into tf, not a copy: when commitFollowOwnFolders changes the paths further down,
    // current and fileName show the new values without being read again. The extension is a copy,
    // which a new folder name does not affect.
    tf.Current = fileName.isEmpty() ? tf.SourceFileName : fileName;
    const QString& current = tf.Current;
    const QString ext = Extension(current);
    tf.ArtistName = st.ArtistName.isEmpty() ? C.UnknownArtistText : st.ArtistName;
    tf.AlbumName = st.AlbumName.isEmpty() ? C.UnknownAlbumText : st.AlbumName;
    st.LastProcessedFile = current;

    // Checked before the target name is built, so a missing file does not use up a value of
    // st.Counter. A title without any path is marked failed as well, but gets no log row because
    // there is no path to name.
    if (!FileThere(current)) {
        WriteLog(kSender, LOG_ERROR, current + QStringLiteral(" does not exist"));
        commitMarkTitleFailed(row);
        if (!current.isEmpty())
            C.AddCommitLogRow(TCommitLogCode::CopyFailed, QString(), TextCopyFailed() + QLatin1Char(' ') + MissingFileText(current), current);
        return;
    }

    // Album names for the tag and for the path.
    const QString pathAlbumName = commitAlbumNames(st, tf.AlbumName);

    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Creating filename..."));
    // A year of 0 or less reaches the name mask as an empty text, so that no "0" appears in a file
    // name.
    const int year = Int(row, "ID3Year");
    const TMergeContext::TFilenameParams params = C.FillFilenameParams(
        st.FolderID, trackId, tf.ArtistName, pathAlbumName, st.AlbumArtist, Str(row, "TrackName"), st.UseGenre,
        st.SubCategories, st.IncludeArtist, st.IncludeAlbum, st.Sampler, Int(row, "tracknumber"), st.TrackCount,
        ++st.Counter, st.DiscNumber, st.DiscCount, Int(row, "bitrate"), Int(row, "estimatedbitrate"),
        Str(row, "genre"), year > 0 ? QString::number(year) : QString(), Str(row, "conductor"), Str(row, "composer"),
        Str(row, "orchestra"), Str(row, "remixartist"), Str(row, "comment"), st.ArtistMBID, st.AlbumMBID,
        st.ArtistDGID, st.AlbumDGID, st.Reviewed, st.Complete, current, ext, st.OverrideMask, st.MaskPath);
    QString& target = tf.Target;
    target = C.BuildTargetFileName(params);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Result: ") + target);
    if (C.OnFile)
        RunLogged([&] { C.OnFile(target); });
    // This can give a folder of the run another name, and the title's own file may lie in that
    // folder. The paths in tf have to be mapped again right after it, before anything looks for
    // the file.
    commitAdjustFolderSpelling(FolderOf(target));
    commitFollowOwnFolders(tf);

    // Nothing on disk has been done to the title's file at this point. It stays where it is, and
    // the row keeps its paths and is only marked failed.
    if (C.IsTargetPathTooLong(target)) {
        WriteLog(kSender, LOG_ERROR, target + QStringLiteral(" exceeds max length"));
        commitMarkTitleFailed(row);
        C.AddCommitLogRow(TCommitLogCode::RenameFailed, target, TextRenameFailed() + QStringLiteral(": ") + GetOSErrorText(ENAMETOOLONG), current);
        return;
    }
    // Spellings that differ in case are different files and folders.
    if (target != fileName)
        target = C.GetUniqueTargetFileName(st.FolderID, target, current, trackId);

    // Starts with the count of the row, because commitPostTitleRow writes this value back for
    // every placed title. If the tag step ends before it can count the pictures, the old number is
    // kept instead of 0.
    tf.PictureCount = Int(row, "piccount");
    // In place only within its own folder: a folder of another spelling is
    // another folder, the file moves into it (7B).
    if (!fileName.isEmpty() && target.compare(fileName, Qt::CaseInsensitive) == 0 && FolderOf(target) == FolderOf(fileName)
        && FileThere(fileName))
        commitTitleInPlace(row, st, tf);
    else
        commitTitleToTarget(row, st, tf);
    // Reached after success and failure alike. The steps before it report their result only
    // through tf, and the row is changed here.
    commitPostTitleRow(row, tf, md5);
}

// Maps both paths through the renames of this run and derives Current from them again, with the
// same preference as commitTitle: the committed path first, then the source. Target is left alone.
void TMergeCommitRun::commitFollowOwnFolders(TCommitTitleFile& tf)
{
    const QString file = commitRenamedPath(tf.FileName), source = commitRenamedPath(tf.SourceFileName);
    if (file == tf.FileName && source == tf.SourceFileName)
        return;
    tf.FileName = file;
    tf.SourceFileName = source;
    tf.Current = file.isEmpty() ? source : file;
}

// Without a matching main row the fields become empty, so nothing of the previous artist stays
// behind; the callers then use the text for unknown artists.
void TMergeCommitRun::commitLoadArtist(TCommitRunState& st, int artistId)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Retrieving artist %1").arg(artistId));
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select *  from artist  where artistid = ?   and main=1    and deleted = 0");
    q->Params = {artistId};
    q->Open();
    st.ArtistName = q->Eof() ? QString() : Str(*q, "ArtistName");
    st.ArtistMBID = q->Eof() ? QString() : Str(*q, "mbid");
    st.ArtistDGID = q->Eof() ? QString() : Str(*q, "dgid");
    // Set last: if the query throws, the state keeps its old id and the next title with this
    // artist tries to load it again.
    st.LastArtistID = artistId;
}

// Reads the album together with the naming options of its folder. The join needs both rows, so an
// album whose folder is marked deleted is not found, just like a deleted album.
void TMergeCommitRun::commitLoadAlbum(TCommitRunState& st, int albumId)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Retrieving album %1").arg(albumId));
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(
                 " select album.*, folders.SamplerFolder, folders.Subcategories, folders.UseGenre, "
                 "folders.IncludeArtist, folders.IncludeAlbum, folders.OverrideMask, folders.Userdefined, "
                 "folders.MaskPath  from album, folders  where album.albumid = %1    and album.main=1 "
                 "   and album.deleted = 0    and folders.deleted = 0    and folders.folderid = album.folderid")
                 .arg(albumId);
    q->Open();
    st.AlbumFound = !q->Eof();
    // Without a folder of its own the album goes to the target folder of the run. IncludeAlbum
    // below likewise falls back to 1, while the other switches fall back to off.
    st.FolderID = Int(*q, "folderid", C.TargetFolder);
    st.AlbumName = Str(*q, "AlbumName");
    st.AlbumArtist = Str(*q, "albumartist");
    st.AlbumMBID = Str(*q, "mbid");
    st.AlbumMBType = Str(*q, "mbtype");
    st.AlbumDGID = Str(*q, "dgid");
    st.Complete = Int(*q, "complete") != 0;
    st.Reviewed = Int(*q, "reviewed") != 0;
    st.Sampler = Int(*q, "sampler") != 0;
    st.DiscNumber = Int(*q, "discnumber");
    st.DiscCount = Int(*q, "disccount");
    st.TrackCount = Int(*q, "trackcount");
    st.SubCategories = Int(*q, "Subcategories") != 0;
    st.UseGenre = Int(*q, "UseGenre") != 0;
    st.IncludeArtist = Int(*q, "IncludeArtist") != 0;
    st.IncludeAlbum = Int(*q, "IncludeAlbum", 1) != 0;
    st.OverrideMask = Str(*q, "OverrideMask");
    // The path mask counts only for folders marked as user-defined; for others a stored mask is
    // ignored.
    st.MaskPath = Int(*q, "Userdefined") != 0 ? Str(*q, "MaskPath") : QString();
    st.LastAlbumID = albumId;
}

// For titles given up before their file was touched. It posts the row at once with only this flag
// changed and counts the failure, so the caller must return without going on to
// commitPostTitleRow.
void TMergeCommitRun::commitMarkTitleFailed(TMP3UniDACQuery& row)
{
    row.Edit();
    Set(row, "commitfailed", 1);
    row.Post();
    ++FailedTitleCount;
}

// Returns the album name for the path and leaves the one for the tag in st.TagAlbumName; the two
// can differ. A recognized disc part is dropped from the tag name, keeping its subtitle, but from
// the path name only when ConvertAlbumToDiscNumber is set.
QString TMergeCommitRun::commitAlbumNames(TCommitRunState& st, const QString& albumName)
{
    QString pathAlbumName = albumName;
    st.TagAlbumName = albumName;
    const QString discPart = C.GetDiscSuffix(albumName, false);
    if (!discPart.isEmpty() && C.IsDiscToken(discPart)) {
        st.TagAlbumName = C.GetAlbumNameWithoutDisc(albumName) + C.GetDiscSubtitle(discPart);
        if (C.ConvertAlbumToDiscNumber)
            pathAlbumName = C.GetAlbumNameWithoutDisc(albumName);
    }
    // With this setting an unknown album gets an empty album name in the tag, while the path keeps
    // the placeholder text, since a folder still needs a name. The placeholder is compared without
    // regard to case.
    TSettings* s = C.EngineSettings();
    if (s && s->UnknownAlbumHandling
        && (IsUnknownAlbum(albumName)
            || (!C.UnknownAlbumText.isEmpty() && albumName.compare(C.UnknownAlbumText, Qt::CaseInsensitive) == 0)))
        st.TagAlbumName.clear();
    return pathAlbumName;
}

// Used when only the case of the file name differs, if anything: "/m/A/song.mp3" with the target
// "/m/A/Song.mp3" comes here, but the target "/m/a/Song.mp3" does not, as its folder is another
// one.
void TMergeCommitRun::commitTitleInPlace(TMP3UniDACQuery& row, TCommitRunState& st, TCommitTitleFile& tf)
{
    // 7A: the file already is the target, maybe spelled differently.
    const QString& fileName = tf.FileName;
    QString& target = tf.Target;
    bool inPlace = true;
    // Kept for the log row: target may be changed by the attempts below, and the row has to name
    // the spelling that was asked for.
    const QString wanted = target;
    if (fileName != target) {
        inPlace = commitRenameFile(fileName, target);
        if (!inPlace) {
            const QString alt = FolderOf(fileName) + target.mid(FolderOf(target).size());
            if (alt != fileName && commitRenameFile(fileName, alt)) {
                target = alt;
                inPlace = true;
            } else if (alt == fileName) {
                target = fileName;
                inPlace = true;
            }
        }
        if (!inPlace) {
            C.AddCommitLogRow(TCommitLogCode::RenameFailed, wanted, TextRenameFailed() + FormatOSError(C.LastFileError), fileName);
            target = fileName;
        }
    }
    // A failed rename commits the title under its old name.
    tf.Placed = true;
    // Added after the rename attempts, when target holds the name the file really has.
    CommittedPaths.insert(PathKey(target));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Applying ID Tags..."));
    tf.TagsWritten = commitWriteTags(row, st, target, true, tf.PicturesChanged, tf.PictureCount);
}

// Chooses one of three ways: a committed file that still exists is moved, otherwise the import
// source is moved or copied, and a source that differs from the target at most in case is renamed.
// Moved files are tagged afterwards at the target; copies are tagged while they are made.
void TMergeCommitRun::commitTitleToTarget(TMP3UniDACQuery& row, TCommitRunState& st, TCommitTitleFile& tf)
{
    // 7B: the file must be moved, copied or renamed to the target.
    const QString& fileName = tf.FileName;
    const QString& sourceFileName = tf.SourceFileName;
    const QString& current = tf.Current;
    const QString& target = tf.Target;
    bool& placed = tf.Placed;
    const QString targetFolder = FolderOf(target);
    // Returning here leaves Placed false, so commitPostTitleRow marks the title failed and the row
    // keeps its old paths.
    if (const int err = MakeFolders(targetFolder)) {
        C.LastFileError = err;
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Could not create folder for ") + target);
        C.AddCommitLogRow(TCommitLogCode::FolderFailed, targetFolder, TextFolderFailed() + FormatOSError(err));
        return;
    }
    // Remembered so that the mark is given back below only to a file that had it before.
    bool currentReadOnly = false;
    if (C.IgnoreReadOnlyFlag && IsReadOnlyFile(current)) {
        currentReadOnly = true;
        SetReadOnlyFile(current, false);
    }
    // Written before the file is touched, so that the journal already names both paths if the run
    // stops during one of the steps below.
    commitJournalAppend(tf.RowId, current, target);
    // The committed file wins over the source. If the row names one that no longer exists, the
    // title is placed from its source instead.
    if (!fileName.isEmpty() && FileThere(fileName)) {
        placed = commitMoveCommittedFile(tf);
    } else if (sourceFileName.compare(target, Qt::CaseInsensitive) != 0) {
        placed = commitPlaceSourceFile(tf);
    } else {
        placed = sourceFileName == target || commitRenameFile(sourceFileName, target);
        if (!placed)
            C.AddCommitLogRow(TCommitLogCode::RenameFailed, sourceFileName, TextRenameFailed() + FormatOSError(C.LastFileError), target);
    }
    // From commitPlaceSourceFile, true together with a CopySource means only that a copy was
    // chosen. Whether the title is placed is decided by commitCopyWithTags, which replaces the
    // value.
    if (placed && !tf.CopySource.isEmpty()) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Copying with ID Tags ") + target);
        placed = commitCopyWithTags(row, st, tf);
    }
    // Applies when the file is still at its old path, which is so after a copy or a failed move.
    // After a successful move there is nothing left there to mark.
    if (C.IgnoreReadOnlyFlag && currentReadOnly && FileThere(current))
        SetReadOnlyFile(current, true);
    if (placed && tf.CopySource.isEmpty()) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Setting ID Tags.2 ") + target);
        tf.TagsWritten = commitWriteTags(row, st, target, false, tf.PicturesChanged, tf.PictureCount);
    }
    // A folder that could not be made has its own row (102); this
    // one is for files that could not be put into an existing folder. A
    // copy whose tag write failed has its row (104) already.
    if (!placed && tf.TagsWritten) {
        // Saved before the log and the callback run, because LastFileError is shared by all file
        // steps and a later one may overwrite it.
        const int err = C.LastFileError;
        C.AddCommitLogRow(TCommitLogCode::CopyFailed, fileName.isEmpty() ? sourceFileName : fileName, TextCopyFailed() + FormatOSError(err), target);
        if (C.OnCommitFileError)
            RunLogged([&] {
                C.OnCommitFileError(tf.AlbumName, tf.ArtistName, Str(row, "TrackName"), target,
                                  QStringLiteral("ErrorCode = %1").arg(err));
            });
    }
}

// Moves a file the library already owns. A failed move falls back to a copy, so a title can be
// placed although its failed move has a log row. That copy sets no CopySource: commitTitleToTarget
// tags it afterwards like a moved file.
bool TMergeCommitRun::commitMoveCommittedFile(TCommitTitleFile& tf)
{
    const QString& fileName = tf.FileName;
    const QString& target = tf.Target;
    bool placed = false;
    if (fileName.compare(target, Qt::CaseInsensitive) == 0) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Case sensitiveness has changed.2"));
        placed = commitRenameFile(fileName, target);
        if (!placed)
            C.AddCommitLogRow(TCommitLogCode::RenameFailed, fileName, TextRenameFailed() + FormatOSError(C.LastFileError), target);
    } else {
        placed = commitMoveFile(fileName, target);
        if (!placed) {
            C.AddCommitLogRow(TCommitLogCode::RenameFailed, fileName, TextMoveFailed() + FormatOSError(C.LastFileError), target);
            WriteLog(kSender, LOG_INFO, QStringLiteral("MoveFileW failed for ") + fileName + QStringLiteral(" -> ") + target);
        }
    }
    if (placed) {
        // The file has left this folder, which is noted as one the run took files from.
        addSourceFolder(fileName);
    } else if (FileThere(fileName) && fileName.compare(target, Qt::CaseInsensitive) != 0) {
        placed = commitCopyFile(fileName, target);
    }
    // The title's file is still at its old path, so that path is recorded among those the run has
    // to keep count of.
    if (!placed)
        CommittedPaths.insert(PathKey(fileName));
    return placed;
}

// Decides between moving and copying an import source. With DeleteSourceFiles set it is moved,
// unless other titles need it; otherwise, or if the move fails while the file still exists, it is
// copied. False means that the source is gone.
bool TMergeCommitRun::commitPlaceSourceFile(TCommitTitleFile& tf)
{
    const QString& sourceFileName = tf.SourceFileName;
    const QString& target = tf.Target;
    bool placed = false;
    // A copy is made by its tag write (commitCopyWithTags): here it is only
    // chosen.
    if (C.DeleteSourceFiles) {
        // Two or more titles may name the same source file. Moving it for the first would leave
        // the second without a file: with a count of 2 this title gets a copy, and once the count
        // is down to 1 the last title can take the file itself.
        const int users = C.CountTitlesByFileName(sourceFileName);
        if (users >= 2) {
            tf.CopySource = sourceFileName;
            addSourceFolder(sourceFileName);
            return true;
        }
        placed = commitMoveFile(sourceFileName, target);
        if (placed) {
            addSourceFolder(sourceFileName);
        } else {
            C.AddCommitLogRow(TCommitLogCode::RenameFailed, sourceFileName, TextMoveFailed() + FormatOSError(C.LastFileError), target);
            WriteLog(kSender, LOG_INFO, QStringLiteral("MoveFileW failed for ") + sourceFileName + QStringLiteral(" -> ") + target);
        }
    }
    if (placed)
        return true;
    if (FileThere(sourceFileName)) {
        tf.CopySource = sourceFileName;
        return true;
    }
    // commitTitleToTarget builds its log row from LastFileError, so the reason must be set here;
    // otherwise the row would show the error of an earlier step.
    C.LastFileError = ENOENT;
    WriteLog(kSender, LOG_INFO, MissingFileText(sourceFileName));
    CommittedPaths.insert(PathKey(sourceFileName));
    return false;
}

// Turns the result into row values. Placed and tagged: the source path is emptied and commitfailed
// is 0. Placed but not tagged: filename and sourcefilename both name the target and commitfailed
// is 1. Not placed: the paths stay and only commitfailed is set, so the title can be tried again
// from where its file is.
void TMergeCommitRun::commitPostTitleRow(TMP3UniDACQuery& row, const TCommitTitleFile& tf, const QString& md5)
{
    const QString& target = tf.Target;
    const bool placed = tf.Placed, tagsWritten = tf.TagsWritten;
    row.Edit();
    if (placed) {
        Set(row, "filename", target);
        if (tagsWritten) {
            Set(row, "sourcefilename", QString());
        } else {
            C.SetCommittedTitleFileName(tf.TrackId, target);
            Set(row, "sourcefilename", target);
        }
        Set(row, "preview", tagsWritten ? 0 : 1);
        Set(row, "commitfailed", tagsWritten ? 0 : 1);
        // An existing checksum is kept unless MD5Check is off and the tag step reported a change.
        // This and the file size are read from the target, so they must come after the tag write,
        // which changes both.
        if (C.CalcMD5 && (md5.isEmpty() || (!C.MD5Check && tf.PicturesChanged)))
            RunLogged([&] { Set(row, "md5sum", C.GetMD5Sum(target, true)); });
        Set(row, "piccount", tf.PictureCount);
        Set(row, "filesize", GetFileSize64(target));
        // The column holds 1 or null, not 0: an empty QVariant clears it.
        if (C.DNDMode)
            Set(row, "DND", 1);
        else
            Set(row, "DND", QVariant());
    } else {
        Set(row, "commitfailed", 1);
    }
    // Done for failed titles too. The tag step has read the comment from this row before, so
    // clearing it here does not change what was written to the file.
    if (C.RemoveComments)
        Set(row, "comment", QString());
    // Cancel takes the row out of edit mode before the error goes on to the caller. The counters
    // below are not reached then, so they count only titles whose row was stored.
    try {
        row.Post();
    } catch (...) {
        RunLogged([&] { row.Cancel(); });
        throw;
    }
    // A title that was placed without its tags counts as failed, in line with the commitfailed
    // flag posted above, and is not reported as committed.
    if (placed && tagsWritten) {
        ++CommittedTitleCount;
        CommittedTrackIds << Int(row, "trackid", -1);
        if (C.OnTitleCommitted)
            C.OnTitleCommitted(target);
    } else {
        ++FailedTitleCount;
    }
}

// Tags a file that is already at its target, after a rename, a move or a plain copy. It prepares
// the working copy and leaves the fields to commitTagsInto; std::exceptions of the preparation end
// here as a log row and the result false.
bool TMergeCommitRun::commitWriteTags(TMP3UniDACQuery& row, TCommitRunState& st, const QString& target, bool inPlace,
                             bool& picturesChanged, int& pictureCount)
{
    bool tagsWritten = false;
    const bool wasReadOnly = IsReadOnlyFile(target);
    if (C.IgnoreReadOnlyFlag && wasReadOnly)
        SetReadOnlyFile(target, false);
    // The tags go into a copy beside the file, which replaces it only once
    // it is whole and its audio unchanged: the file is never written in place.
    TSafeTagWrite safe(target);
    try {
        // The copy needs room for the whole file.
        const qint64 size = GetFileSize64(target);
        // Equal is enough: a file of 9,000,000 bytes is refused with 8,999,999 bytes free and goes
        // on with 9,000,000. The check comes before Begin, so no partly written copy uses up the
        // remaining space.
        const qint64 free = GetDiskFreeBytes(FolderOf(target));
        if (free < size) {
            C.LastFileError = ENOSPC;
            WriteLog(kSender, LOG_INFO, QStringLiteral("No room for the tag write of ") + target);
            C.AddCommitLogRow(TCommitLogCode::TagsFailed, target, TextTagsFailed() + FormatOSError(ENOSPC));
        } else if (const int err = safe.Begin()) {
            C.LastFileError = err;
            C.AddCommitLogRow(TCommitLogCode::TagsFailed, target, TextTagsFailed() + FormatOSError(err));
        } else {
            // The working file's name is taken once Begin has succeeded, and it is in the journal
            // before the first tag is written to that file.
            commitJournalAppendTagWrite(target, safe.WorkingFile());
            tagsWritten = commitTagsInto(row, st, safe, inPlace, picturesChanged, pictureCount);
        }
    } catch (const std::exception& e) {
        const QString reason = QString::fromUtf8(e.what()).simplified();
        C.AddCommitLogRow(TCommitLogCode::TagsFailed, target, TextTagsFailed() + (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason));
        tagsWritten = false;
        LogException(kSender, QStringLiteral("ApplyID3Tags ") + target, &e);
        deactivate(C.TagAccess(), target);
    }
    // A moved file keeps the attributes it had; a file tagged in place gets
    // its read-only mark back.
    if (C.IgnoreReadOnlyFlag && wasReadOnly)
        SetReadOnlyFile(target, true);
    return tagsWritten;
}

// Makes the copy chosen by commitPlaceSourceFile. The result says whether the target exists;
// TagsWritten says separately whether its tag is complete. A copy with one failed field is
// therefore placed, and the title is still marked failed.
bool TMergeCommitRun::commitCopyWithTags(TMP3UniDACQuery& row, TCommitRunState& st, TCommitTitleFile& tf)
{
    const QString& source = tf.CopySource;
    const QString& target = tf.Target;
    // The copy is tagged before it has its name: a write that fails or
    // would change the audio leaves the source as it was and nothing at
    // the target, and the title is tried again by the next run.
    TSafeTagWrite safe(target, source);
    // Begin runs only if there is room; without it the error is ENOSPC and nothing has been
    // created. The abort flag lets a cancelled run stop during a long copy.
    C.LastFileError = RoomForCopy(source, target) ? safe.Begin(&C.AbortFlag) : ENOSPC;
    if (C.LastFileError) {
        commitLogCopyFailure(source, target);
        CommittedPaths.insert(PathKey(source));
        return false;
    }
    tf.TagsWritten = commitTagsInto(row, st, safe, false, tf.PicturesChanged, tf.PictureCount);
    // Asked instead of TagsWritten, which is also false for a copy that took its name but lacks a
    // field. Only a copy that never reached the target makes the title not placed.
    if (!safe.Finished()) {
        tf.TagsWritten = false;
        CommittedPaths.insert(PathKey(source));
        return false;
    }
    // The source stays: the copy is synced with its batch, before the row
    // that names it is committed.
    FoldersToSync.insert(FolderOf(target));
    // commitTagsInto looks here too: a file whose copy is still waiting for its batch's sync is
    // not synced singly when it is tagged again.
    UnsyncedCopies.insert(target);
    CommittedPaths.insert(PathKey(target));
    return true;
}

// Writes the row's values into the working file and ends in one of two ways: Finish puts that file
// at the target, Discard drops it. Returns false if the tag was not committed, a field failed or
// Finish failed. Both callers depend on a std::exception not getting out of here, since they still
// have work to do afterwards.
bool TMergeCommitRun::commitTagsInto(TMP3UniDACQuery& row, TCommitRunState& st, TSafeTagWrite& safe, bool inPlace,
                            bool& picturesChanged, int& pictureCount)
{
    const QString& target = safe.Original();
    bool tagsWritten = true;
    TID3Access& tags = C.TagAccess();
    // Every field is tried; one that cannot be written fails the title, and
    // the log row names it.
    QStringList failedFields;
    // Runs one setter and turns its exception into an entry in failedFields, so that one bad value
    // does not keep the remaining fields from being written.
    auto field = [&](const char* name, const std::function<void()>& write) {
        try {
            write();
        } catch (const std::exception& e) {
            failedFields << QLatin1String(name);
            WriteLog(kSender, LOG_WARN,
                     QStringLiteral("Tag field %1 of %2 not written: %3").arg(QLatin1String(name), target, QString::fromUtf8(e.what())));
        }
    };
    // A new copy's sync is its batch's; a file that is the only copy is
    // synced before it is replaced.
    const bool syncData = !safe.IsNewCopy() && !UnsyncedCopies.contains(target);
    // Call it only after the tag access is closed, since it puts the working file in the target's
    // place. A failure turns the result to false even if the tag itself was committed, because the
    // target did not get it.
    auto finish = [&] {
        if (safe.Finish(false, syncData)) {
            FoldersToSync.insert(FolderOf(target));
            return;
        }
        tagsWritten = false;
        C.LastFileError = safe.ErrorCode();
        C.AddCommitLogRow(TCommitLogCode::TagsFailed, target, TextTagsFailed() + QLatin1Char(' ') + safe.ErrorText());
    };
    try {
        // The access is opened on the working file, while log rows name the target, the only one
        // of the two paths a user knows.
        tags.SetFileName(safe.WorkingFile());
        tags.Setactive(true);
        TID3AccessBase* a = tags.GetAccess();
        if (!a || !a->Valid) {
            // Nothing this system can tag: the file is placed as it is.
            WriteLog(kSender, LOG_INFO, QStringLiteral("No tag written (unknown format): ") + target);
            deactivate(tags, target);
            // A new copy exists at the target only through Finish, so it must be finished even
            // without a tag. An existing file is already there, and its unchanged working copy can
            // go. The result stays true: an untaggable format is no failure.
            if (safe.IsNewCopy())
                finish();
            else
                safe.Discard();
        } else {
            const QString artistName = st.ArtistName.isEmpty() ? C.UnknownArtistText : st.ArtistName;
            field("Artist", [&] { a->SetArtist(FileValueUnlessEdited(artistName, a->Artist, true)); });
            field("Album", [&] { a->SetAlbum(FileValueUnlessEdited(st.TagAlbumName, a->Album, true)); });
            field("Title", [&] { a->SetTitle(FileValueUnlessEdited(Str(row, "TrackName"), a->Title)); });
            field("Genre", [&] { a->SetGenre(FileValueUnlessEdited(Str(row, "genre"), a->Genre)); });
            field("GenreID", [&] { a->SetGenreID(Int(row, "genreid", 255)); });
            field("TrackNumber", [&] { a->SetTrackNumber(Int(row, "tracknumber")); });
            // Disc 1 of 1 is what the library holds for an album without disc
            // numbers: a file without one does not get it written.
            if (a->ReadDiscNumber > 0 || st.DiscNumber > 1 || st.DiscCount > 1) {
                // The number goes first because the count below compares it with the one read from
                // the file. If the file says disc 2 of 3 and the library holds only disc 2 with a
                // count of 1, the result is max(1, 3) = 3. If the disc number was changed, the
                // file's count is ignored and 1 is written.
                field("DiscNumber", [&] { a->SetDiscNumber(st.DiscNumber); });
                // The album's disc count is the number of discs the library
                // holds of it: fewer than the file names mean discs not
                // imported, not a correction. The file keeps its own count then.
                field("DiscCount", [&] { a->SetDiscCount(qMax(st.DiscCount, a->DiscNumber == a->ReadDiscNumber ? a->ReadDiscCount : 0)); });
            }
            field("Year", [&] { a->SetYear(Int(row, "ID3Year")); });
            field("OrigYear", [&] { a->SetOrigYear(Int(row, "ID3OrigYear", -1)); });
            field("Rating", [&] { a->SetRating(Int(row, "rating", -1)); });
            field("Compilation", [&] { a->SetCompilation(st.Sampler); });
            field("BPM", [&] { a->SetBPM(Int(row, "bpm")); });
            field("Conductor", [&] { a->SetConductor(FileValueUnlessEdited(Str(row, "conductor"), a->Conductor)); });
            field("RemixArtist", [&] { a->SetRemixArtist(FileValueUnlessEdited(Str(row, "remixartist"), a->RemixArtist)); });
            field("Lyrics", [&] { a->SetLyrics(FileValueUnlessEdited(Str(row, "lyrics"), a->Lyrics)); });
            field("Composer", [&] { a->SetComposer(FileValueUnlessEdited(Str(row, "composer"), a->Composer)); });
            field("Orchestra", [&] { a->SetOrchestra(FileValueUnlessEdited(Str(row, "orchestra"), a->Orchestra)); });
            field("Comment", [&] { a->SetComment(FileValueUnlessEdited(Str(row, "comment"), a->Comment)); });
            // Identifiers the library does not know are not its to clear: the
            // file keeps the ones it has.
            const auto ownId = [](QByteArray& field, const QString& known) {
                // The identifiers are assigned straight to the members, not through field, so they
                // have no entry of their own among the failed fields.
                if (!known.isEmpty())
                    field = known.toLatin1();
            };
            ownId(a->MBArtistID, st.ArtistMBID);
            ownId(a->MBAlbumID, st.AlbumMBID);
            ownId(a->MBAlbumType, st.AlbumMBType);
            ownId(a->AcoustID, Str(row, "puid"));
            // Files committed in place and placed files alike get the gains.
            const double trackGain = Float(row, "trackgain", -100);
            // A missing gain arrives as -100 and fails the test against -90, while a real value
            // such as -7.5 passes it. The album gain is set after the track gain, so a removal of
            // the gain tags in the track step cannot take away the album gain written next.
            const double albumGain = Float(row, "albumgain", -100);
            field("TrackGain", [&] {
                if (trackGain > -90)
                    a->SetTrackGain(float(trackGain));
                else
                    a->RemoveGainTags();
            });
            if (albumGain > -90)
                field("AlbumGain", [&] { a->SetAlbumGain(float(albumGain)); });
            // The album's track count is the number of its titles in the
            // library: it never lowers a count the file has.
            if (st.TrackCount >= a->TrackNumber && st.TrackCount > a->TrackCount)
                a->TrackCount = st.TrackCount;
            // An album artist of the album's own is written; one made up from
            // the settings only goes into a file that has none, never over the
            // album artist another program wrote.
            QString albumArtist = st.AlbumArtist;
            // The made-up name depends on the kind of album: samplers and normal albums have their
            // own rule. If the library has no album artist but the file has one, albumArtist stays
            // empty and the write below is skipped.
            if (albumArtist.isEmpty() && a->AlbumArtist.isEmpty()) {
                if (st.Sampler)
                    C.ResolveAlbumArtistCompilation(st.TagAlbumName, artistName, albumArtist, Str(row, "comment"), Str(row, "composer"));
                else
                    C.ResolveAlbumArtistAlbum(st.TagAlbumName, artistName, albumArtist, Str(row, "comment"), Str(row, "composer"));
            }
            if (!albumArtist.isEmpty() || a->AlbumArtist.isEmpty())
                field("AlbumArtist", [&] { a->SetAlbumArtist(FileValueUnlessEdited(albumArtist, a->AlbumArtist)); });
            field("MoreArtists", [&] {
                TAdditionalArtistList list(Int(row, "trackid", -1));
                // Once the set of titles with additional artists has been read, only its members
                // cost a query. If it could not be read, every title is queried, because an empty
                // list would clear the artists in the file below.
                if (!st.MoreArtistsRead || st.TracksWithMoreArtists.contains(list.TrackID))
                    LoadAdditionalArtists(list.TrackID, list, 4);
                // An empty list is written too, so that additional artists removed in the library
                // also disappear from the file.
                if (list.Count() == 0) {
                    a->SetMoreArtistsStorage(QString());
                    a->SetMoreArtistsCaption(QString());
                    a->SetMoreArtists(QString());
                    a->MoreArtistsAttributes.clear();
                } else {
                    a->SetMoreArtistsStorage(list.GetStorageText());
                    a->SetMoreArtistsCaption(list.GetCaption());
                    a->SetMoreArtists(list.GetNamesCommaText());
                    a->MoreArtistsAttributes = list.GetAttributesCommaText();
                }
            });
            // Comes after the comment was set from the row, so removal wins over the library's
            // text.
            if (C.RemoveComments)
                field("Comment", [&] { a->RemoveComments(); });
            if (C.RemoveUrls)
                field("Urls", [&] { a->RemoveUrls(); });
            // Files placed at a new path lose their pictures only with RemovePics;
            // ValidPictureTypesOnly adds this for files tagged in place. With IntegratePics the
            // pictures are first saved to the temporary folder and listed, so that the integration
            // below can use them; after RemovePictures they could no longer be extracted.
            if (C.RemovePics || (inPlace && C.ValidPictureTypesOnly)) {
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("processing images..."));
                if (C.IntegratePics != 0) {
                    QList<TPictureFile> files;
                    a->ExtractPictures(CommitTempPicFolder, files);
                    for (const TPictureFile& f : files)
                        ExtractedPictures << f.FileName;
                }
                a->RemovePictures();
            }
            ExtractedPictures << DeletedTwinPictures;
            // Taken before Commit and after all field writes, so the flag follows whatever the
            // access counts as modified up to here. commitPostTitleRow uses it to decide whether
            // the checksum has to be renewed.
            picturesChanged = a->Modified;
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("doIntegratePictures().1"));
            // Has its own handler so that a problem with the pictures is only logged and the text
            // fields are still committed.
            try {
                if (CheckIntegrateDuplicateFiles(st.LastArtistID, st.LastAlbumID, &ExtractedPictures))
                    picturesChanged = true;
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("doIntegratePictures() failed for ") + target, &e);
            }
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("committing id tags.2..."));
            const bool committed = a->Commit(true);
            tagsWritten = committed;
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("done."));
            if (!committed) {
                const QString last = a->GetLastErrorText();
                WriteLog(kSender, LOG_INFO, QStringLiteral("failed committing id tags.1: ") + last);
                C.AddCommitLogRow(TCommitLogCode::TagsFailed, target, TextTagsFailed() + (last.isEmpty() ? QString() : QLatin1Char(' ') + last));
            } else if (!failedFields.isEmpty()) {
                // The file has the other fields; the title stays to be
                // committed again.
                tagsWritten = false;
                C.AddCommitLogRow(TCommitLogCode::TagsFailed, target, TextTagsFailed() + QLatin1Char(' ') + TextFieldsFailed(failedFields));
            }
            // Must come before the access is closed, while the object behind a can still be asked.
            // The number ends up in the row's piccount.
            pictureCount = a->GetPictureCount();
            deactivate(tags, target);
            // Tests committed, not tagsWritten: with a failed field the file still gets the fields
            // that could be written, although the title is reported as failed.
            if (committed)
                finish();
            else
                safe.Discard();
        }
    } catch (const std::exception& e) {
        // simplified() turns line breaks and repeated spaces into single spaces, so the reason
        // fits on one line of the log row.
        const QString reason = QString::fromUtf8(e.what()).simplified();
        C.AddCommitLogRow(TCommitLogCode::TagsFailed, target, TextTagsFailed() + (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason));
        tagsWritten = false;
        LogException(kSender, QStringLiteral("ApplyID3Tags ") + target, &e);
        // Closed first, then discarded, so that the access no longer has the working file open
        // when it is dropped. The target keeps the state it had before the tag write.
        deactivate(tags, target);
        safe.Discard();
    }
    return tagsWritten;
}
