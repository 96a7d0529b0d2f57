// Metadata files of the commit: album, artist and library files placed next
// to their music, ".scn" companions named after their titles, pictures
// imported next to an album, and the removal of deleted metadata rows with
// their files.
#include "import/MergeCommitSteps.h"
#include "import/PlaylistRewrite.h"

#include "core/LibraryEvents.h"
#include "core/FastMD5.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProcessStatus.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/FilenameCache.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// Sender name for each log line written here, the merge's own tag, so these steps appear in the
// log together with it.
const char* const kSender = "TMerge";

using mmkcommit::Int;
using mmkcommit::Str;

// Opens the query at once and hands it to the caller, who owns it. The cursor stands on the first
// row, or at Eof() when nothing matched, so callers test Eof() before they read a field. Values
// for "?" go in params; ids are put into the text by the callers.
std::unique_ptr<TDebugAdoQuery> Read(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    return q;
}

// For statements without a result set. Paths are bound through params, so a quote in a file name
// cannot break the SQL.
void Run(const QString& sql, const QVariantList& params = {})
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

// Undeleted metadata rows that name the path as file or source.
int MetadataUsers(const QString& path)
{
    // A row that names the path in both columns counts once. A live row counts itself too: code
    // that is placing such a row therefore tests for more than 1, while code that is about to
    // delete a file tests for more than 0.
    auto q = Read(QStringLiteral("select count(*) as anz  from metadata  where (    (sourcefilename = ? collate unicode_ci) "
                                 "         or (filename = ? collate unicode_ci))   and (deleted = 0) "),
                  {path, path});
    return q->Eof() ? 0 : q->Fields(0)->AsInteger();
}

// Returns the extension with its dot: "a/cover.jpg" gives ".jpg". A name that only starts with a
// dot, such as ".scn", has dot 0 and counts as having no extension. A dot in a folder name is
// ignored because the name is cut out first.
QString Extension(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot <= 0 ? QString() : name.mid(dot);
}

// Counterpart of Extension(), with the same rule for a leading dot: "a/disc.1.jpg" gives "disc.1",
// and ".scn" stays ".scn". Both parts joined always give the file name again.
QString BaseName(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot <= 0 ? name : name.left(dot);
}

// Without a slash lastIndexOf() gives -1, so mid(0) returns the whole text.
QString NameOf(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

// The file is at the target already: the same path, or a spelling of it that
// a case-folding file system takes for the same file. Paths that differ in
// case name different files and folders here.
bool AtTarget(const QString& source, const QString& target)
{
    // SameFile() is only asked when the two paths differ in nothing but case; other pairs are
    // settled by the text alone.
    return source == target || (source.compare(target, Qt::CaseInsensitive) == 0 && mmkcommit::SameFile(source, target));
}

// The mask of CompFilename reads "*" and "?" as wildcards: a candidate must
// also match literally (the file's own name plus a 3-character extension).
bool LiteralCompanion(const QString& candidate, const QString& baseWithoutExt)
{
    // With the base "/m/Song" (7 characters) the candidate "/m/Song.mp3" has 11 and a dot at index
    // 7, so it passes; "/m/Song.flac" has 12 and fails. The length is compared first because at()
    // needs an index inside the text.
    return candidate.size() == baseWithoutExt.size() + 4 && candidate.at(baseWithoutExt.size()) == QLatin1Char('.')
        && candidate.left(baseWithoutExt.size()).compare(baseWithoutExt, Qt::CaseInsensitive) == 0;
}

} // namespace

using namespace mmkcommit;

// What the commit of the metadata rows keeps across its steps.
struct TMergeCommitRun::TMetadataCommitState {
    // Paths the rows end at (PathKey), source files to delete once no row
    // names them, folders to remove when they are left empty.
    QSet<QString> Handled;
    // Filled while rows are placed, worked off in one go by metadataDeleteQueuedSources(). Sources
    // land here when another row may still need them, or when their content was written anew at
    // the target.
    QStringList Queued;
    // Kept as they were called when noted; CommitMetadata() maps them to their present names
    // before it removes them.
    QStringList CleanupFolders;
    // Genre and year of albums and artists for the file name masks, shared by all rows of the run.
    TAlbumCache AlbumCache;
    // Done and Maximum feed the progress callback; Maximum grows once the album rows have been
    // counted. SinceCommit runs on across the loops, so the transaction size does not depend on
    // which step a row belongs to.
    int Done = 0, SinceCommit = 0, Maximum = 0;
    // May be null. InSubfolder is only true when it is set, which is why metadataAlbumFolder() can
    // use it after testing InSubfolder alone.
    TSettings* Settings = nullptr;
    bool InSubfolder = false;

    // Called after a file has left its folder, by a move or a deletion. The folder is not removed
    // on the spot, since later rows may still take files from it or put files into it.
    void AddFolder(const QString& path)
    {
        const QString f = FolderOf(path);
        if (!f.isEmpty() && !CleanupFolders.contains(f, Qt::CaseInsensitive))
            CleanupFolders << f;
    }
};

// Runs the steps in a fixed order. Both placing steps fill Handled and Queued, so they must be
// through before a source is deleted, and deleted rows come last so that their files can be
// checked against the paths the live rows ended at.
void TMergeCommitRun::CommitMetadata()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Committing Metadata..."));
    TMetadataCommitState ms;
    // Inside a commit run only the run's rows (CommitRows.h): another
    // program's side files, imported meanwhile, stay where it left them.
    const int total = QueryCount(QStringLiteral("select count(*) as anz from MetaData where datatype = 1 and preview=1 and deleted = 0")
                                 + CommitRows.Only("metadata.preview"))
        + QueryCount(QStringLiteral("select count(*) as anz from MetaData where deleted=1") + CommitRows.Only("metadata.deleted"));
    ms.Maximum = total;
    TSettings* s = C.EngineSettings();
    ms.Settings = s;
    // An empty subfolder name counts as no subfolder; otherwise the folder would end in a double
    // slash.
    ms.InSubfolder = s && s->AlbumMetadataInSubfolder && !s->AlbumMetadataSubfolderName.isEmpty();

    // 3. Album files.
    metadataCommitAlbumFiles(ms);
    // 4. Artist and library files.
    metadataCommitOtherFiles(ms);
    // 5. Queued source files go once no row names them any more, and only
    // once the rows naming their copies are on disk: a run stopped in
    // between must not leave rows that name deleted sources.
    commitDurable(true);
    metadataDeleteQueuedSources(ms);
    // 6. Deleted rows.
    metadataRemoveDeletedRows(ms);

    // 7.
    commitNextTransaction();
    // Gets its closing slash here because the folders below are compared with it as a path prefix
    // and limit.
    QString root = C.CommitTargetFolder;
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    // Folders may have been respelled after they were noted, so each one is looked up under its
    // present name first. Those inside the commit's target folder are passed with that root, the
    // others, such as import folders, without one.
    for (const QString& noted : std::as_const(ms.CleanupFolders)) {
        const QString f = commitRenamedPath(noted);
        if (!root.isEmpty() && IsPathInFolder(f, root))
            RemoveEmptyFolder(f, true, root);
        else
            RemoveEmptyFolder(f, false, QString());
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Committing Metadata done."));
}

// Called at the start of each row, before its work. The 1001st call therefore commits the 1000
// rows finished before it, and no row is split between two transactions by this commit.
void TMergeCommitRun::metadataTick(TMetadataCommitState& ms)
{
    TProcessStatusAPI::EnsureFreeMemory(true);
    ++ms.Done;
    // The callback is optional and runs inside RunLogged(), like the other callbacks of these
    // steps.
    if (C.OnProgress)
        RunLogged([&] { C.OnProgress(ms.Done, ms.Maximum); });
    if (++ms.SinceCommit > 1000) {
        commitNextTransaction();
        ms.SinceCommit = 0;
    }
}

// Adds a row to the commit log that the user sees; an empty file2 means that no target is known.
void TMergeCommitRun::metadataReport(TCommitLogCode code, const QString& file, const QString& message, const QString& file2)
{
    RunLogged([&] { C.AddCommitLogRow(code, file, message, file2); });
}

// Brings the file to the target by move or copy and returns whether it got there. It moves when
// the file may leave its place and no other row uses it; in all other cases, and after a failed
// move, it copies. The row itself is not touched: metadataFinishRow() writes it from the result.
bool TMergeCommitRun::metadataPlaceFile(TMetadataCommitState& ms, qint64 rowId, const QString& source, const QString& target,
                               bool hasCommitted, bool shared)
{
    bool ok = false;
    // A run that stops before the row names the target finds it here.
    commitJournalAppend(JournalIdOfMetadataRow(rowId), source, target);
    // A row that already had a filename owns its file, so that file may be moved even when the
    // user wants to keep source files.
    if (hasCommitted || C.DeleteSourceFiles) {
        if (shared) {
            // Moving a shared file would take it from the other rows. It is copied below instead,
            // and the source waits in the queue until no row names it.
            ms.Queued << source;
        } else if (source != target) {
            // A failed move is reported but does not end the attempt: ok stays false and the copy
            // below is tried, for instance when the source folder cannot be written to.
            ok = commitMoveFile(source, target);
            if (ok)
                ms.AddFolder(source);
            else
                metadataReport(TCommitLogCode::RenameFailed, source, TextMoveFailed() + FormatOSError(C.LastFileError), target);
        } else {
            ok = true;
        }
    }
    // Reached with ok false in three cases: the source is to be kept, it is shared, or the move
    // failed.
    if (!ok) {
        if (FileThere(source)) {
            ok = commitCopyFile(source, target);
        } else {
            // Set by hand because no file call was made that could have set it; the report below
            // takes its text from here.
            C.LastFileError = ENOENT;
            WriteLog(kSender, LOG_WARN, MissingFileText(source));
        }
        // A copy broken off by the user is no error and gets no log row.
        if (!ok && !C.AbortFlag)
            metadataReport(TCommitLogCode::CopyFailed, source, TextCopyFailed() + FormatOSError(C.LastFileError), target);
    }
    return ok;
}

// Places the file unless the caller has found it done, then writes the outcome to the row. A
// placed row loses its source path and its preview mark; a failed one is left as it was, so it
// still names its source and can be committed again.
void TMergeCommitRun::metadataFinishRow(TMetadataCommitState& ms, qint64 rowId, const QString& source, const QString& target,
                               bool rowDone, bool hasCommitted, bool shared)
{
    // Taken from the source, whose name is fixed, while the target may have been changed on the
    // way. A playlist row also becomes the main one.
    const bool playlist = IsPlaylistFile(source);
    if (!rowDone)
        rowDone = metadataPlaceFile(ms, rowId, source, target, hasCommitted, shared);
    if (rowDone) {
        Run(QStringLiteral("update metadata   set sourcefilename='',   filename = ?,   preview=0, deleted=0 %1 where row_id = %2")
                .arg(playlist ? QStringLiteral(",main=1") : QString())
                .arg(rowId),
            {target});
        // Keeps the later steps from deleting a file that was just placed, for example when a
        // deleted row names the same path.
        ms.Handled.insert(PathKey(target));
    } else {
        // The row still depends on its source, so the source is protected in place of the target.
        ms.Handled.insert(PathKey(source));
    }
}

// Returns false when there is nothing to rewrite or the rewriter declined; the file is then placed
// like any other. On true the playlist already stands at the target, and the caller must mark the
// row as done so that no copy of the old content replaces it.
bool TMergeCommitRun::metadataRewritePlaylist(TMetadataCommitState& ms, TMP3UniDACQuery& row, const QString& source,
                                     QString& target, bool hasCommitted)
{
    IPlaylistRewriter* rewriter = PlaylistRewriter();
    if (!rewriter || !IsPlaylistFile(source))
        return false;
    const int dataId = Int(row, "DataID");
    if (!rewriter->Rewrite(C.Engine(), dataId, source, target, dataId != 1, false))
        return false;
    // The source is only queued, not deleted, because the row still names it at this point. When
    // source and target are one path, it is the file just written and must not be queued.
    if ((hasCommitted || C.DeleteSourceFiles) && target != source)
        ms.Queued << source;
    return true;
}

// Walks the album rows still in preview. Because of the joins, a row whose main album or folder is
// deleted is not fetched and stays in preview.
void TMergeCommitRun::metadataCommitAlbumFiles(TMetadataCommitState& ms)
{
    QString sql = QStringLiteral(
        " select MetaData.*,    folders.foldername, folders.useGenre, folders.folderid, folders.includeartist, "
        "folders.subcategories, folders.includeAlbum, folders.OverrideMask, folders.MaskPath, folders.Userdefined, "
        "   album.trackcount, album.sampler, album.discnumber, album.disccount, album.mbid, album.dgid, album.reviewed, "
        "album.complete  from MetaData, album, folders  where      MetaData.DataType = 2         and MetaData.preview=1 "
        "and MetaData.deleted = 0         and album.albumid = MetaData.albumid         and album.main=1 and album.deleted = 0 "
        "        and folders.folderid = album.folderid         and folders.deleted = 0")
        + CommitRows.Only("metadata.preview", QStringLiteral("MetaData.row_id"));
    // A selection takes precedence over the limit to reviewed albums. An empty selection becomes
    // -1, since "in ()" is not valid SQL; the list then matches no album instead of all of them.
    if (C.CommitSelectionOnly)
        sql += QStringLiteral(" and album.albumid in (") + (SelectionAlbums.isEmpty() ? QStringLiteral("-1") : SelectionAlbums) + QLatin1Char(')');
    else if (C.OnlyProcessReviewedAlbums)
        sql += QStringLiteral(" and album.reviewed = 1");
    auto albums = Read(sql);
    // Only now is the number of album rows known, as it depends on the selection.
    ms.Maximum += albums->RecordCount();
    for (; !albums->Eof() && !C.AbortFlag; albums->Next()) {
        metadataTick(ms);
        const qint64 rowId = albums->FieldByName(QStringLiteral("row_id"))->AsLargeInt();
        const QString source = Str(*albums, "sourcefilename");
        if (C.OnFile)
            RunLogged([&] { C.OnFile(NameOf(source)); });
        // An exception costs only this row: it is logged and reported, the row keeps its preview
        // mark, and the loop goes on.
        try {
            metadataCommitAlbumFile(ms, *albums, rowId, source);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("CommitMetadata"), &e);
            metadataReport(TCommitLogCode::CopyFailed, source, TextCopyFailed() + QStringLiteral(": ") + QString::fromUtf8(e.what()), QString());
        }
    }
    albums.reset();
}

// Works out the target in stages: the album folder, then a twin already there, then a free name,
// then the name of a matching title. Each stage is skipped once rowDone is set, since the file
// then needs no copying. Errors in creating the folder leave by exception and are reported by the
// loop.
void TMergeCommitRun::metadataCommitAlbumFile(TMetadataCommitState& ms, TMP3UniDACQuery& row, qint64 rowId,
                                     const QString& sourceAsRead)
{
    // The path was read when the query was opened; a folder may have been renamed for an earlier
    // row since then.
    QString source = commitRenamedPath(sourceAsRead);
    const bool duplicateRow = Int(row, "isDuplicate") != 0;
    // The row is only marked as deleted here. A duplicate row goes on without its file, because
    // the copy at the target can serve it.
    if (!FileThere(source) && !duplicateRow) {
        Run(QStringLiteral(" update metadata  set deleted = 1 where row_id = %1").arg(rowId));
        metadataReport(TCommitLogCode::CopyFailed, source, TextFileGone(), QString());
        return;
    }
    const int albumId = Int(row, "albumid", -1);
    bool sampler = false;
    QString albumName, albumArtist, artistName;
    GetAlbumNameAndSampler(albumId, sampler, albumName);
    GetAlbumArtist(albumId, albumArtist);
    // For a sampler the artist name stays empty, so no single artist gets into the folder;
    // GetSCNTargetFileName() then takes the artist of the title.
    if (!sampler) {
        int artistId = -1;
        GetAlbumArtistNameAndID(albumId, artistId, artistName);
    }
    // Read before the row is changed: a filename in the row means that the library already has
    // this file.
    bool hasCommitted = !Str(row, "filename").trimmed().isEmpty();
    bool duplicate = duplicateRow;
    // Without the disc part, several discs of a set can end in one album folder, where the same
    // picture may already lie. Only in this mode does the duplicate mark of the row count.
    if (C.ConvertAlbumToDiscNumber)
        albumName = C.GetAlbumNameWithoutDisc(albumName);
    else
        duplicate = false;
    bool shared = false;
    // The row itself is one user, so 2 means that another row needs the file as well. It then
    // counts as not yet committed, which rules out a move.
    if (MetadataUsers(source) > 1) {
        hasCommitted = false;
        shared = true;
    }
    QString target = source;
    // Without moving, the target remains the source; the row is found done below and only its
    // columns change.
    if (C.MoveFiles)
        target = metadataAlbumFolder(ms, row, albumId, sampler, artistName, albumName, albumArtist, source) + NameOf(source);
    else
        hasCommitted = false;
    // Respelling the target's folder can rename the folder the source lies in, so the source path
    // is mapped again before it is used.
    commitAdjustFolderSpelling(FolderOf(target));
    source = commitRenamedPath(source);
    // MakeFolders() returns an error number, 0 on success.
    if (const int err = MakeFolders(FolderOf(target)))
        throw EMelomark(QStringLiteral("cannot create folder ") + FolderOf(target) + FormatOSError(err));
    bool rowDone = AtTarget(source, target);
    // Looks for live rows that already name the target and carry the same checksum. Those rows get
    // the duplicate mark; for the present row it is kept only in the local variable.
    if (!rowDone && C.ConvertAlbumToDiscNumber && !duplicate) {
        auto twins = CreateQuery(TQueryMode::Editable);
        twins->SQL = QStringLiteral("select *   from metadata  where   (filename = ? collate unicode_ci)   and md5sum = ? "
                                    "  and (deleted = 0) ");
        twins->Params = {target, Str(row, "md5sum")};
        twins->Open();
        for (; !twins->Eof(); twins->Next()) {
            duplicate = true;
            twins->Edit();
            twins->FieldByName(QStringLiteral("isDuplicate"))->SetValue(1);
            twins->Post();
        }
    }
    // The mark alone is not enough: if the file is missing at the target, the row is placed the
    // normal way.
    if (!rowDone && duplicate) {
        if (FileThere(target)) {
            rowDone = true;
            if (C.DeleteSourceFiles)
                ms.Queued << source;
        }
    }
    // The name must not replace a different file. When the same file is reported as being there
    // already, that name is taken and nothing is copied.
    if (!rowDone && C.MoveFiles) {
        bool identical = false;
        target = GetUniqueFilename(target, 1, source, &identical);
        rowDone = identical || AtTarget(source, target);
    }
    // The title may lie in another folder than the one made above, so the folder is created and
    // the position checked once more for the new target.
    if (!rowDone && IsSCNFile(target)) {
        target = GetSCNTargetFileName(rowId, Int(row, "DataType"), albumId, source, target, artistName, albumName);
        MakeFolders(FolderOf(target));
        rowDone = AtTarget(source, target);
    }
    // Also called for rows that are done already, so a playlist that stays in place passes through
    // the rewriter too.
    if (metadataRewritePlaylist(ms, row, source, target, hasCommitted && !shared))
        rowDone = true;
    metadataFinishRow(ms, rowId, source, target, rowDone, hasCommitted, shared);
}

// Builds a complete file name from the album's mask and keeps only its folder; the caller appends
// the real file name. The result ends in a slash. There is no title, so track id and track number
// are -1 and the file's base name stands in for the title name.
QString TMergeCommitRun::metadataAlbumFolder(TMetadataCommitState& ms, TMP3UniDACQuery& row, int albumId, bool sampler,
                                    const QString& artistName, const QString& albumName, const QString& albumArtist,
                                    const QString& source)
{
    const TMergeContext::TFilenameParams p = C.FillFilenameParams(
        Int(row, "folderid"), -1, artistName, albumName, albumArtist, BaseName(source),
        Int(row, "useGenre") != 0, Int(row, "subcategories") != 0, Int(row, "includeartist") != 0,
        Int(row, "includeAlbum", 1) != 0, sampler, -1, Int(row, "trackcount"), 0,
        Int(row, "discnumber"), Int(row, "disccount"), 0, 0, ms.AlbumCache.GetAlbumGenre(albumId),
        ms.AlbumCache.GetAlbumYear(albumId), QString(), QString(), QString(), QString(), QString(), QString(),
        Str(row, "mbid"), QString(), Str(row, "dgid"), Int(row, "reviewed") != 0,
        Int(row, "complete") != 0, source, Extension(source), Str(row, "OverrideMask"),
        Int(row, "Userdefined") != 0 ? Str(row, "MaskPath") : QString());
    QString folder = FolderOf(C.BuildTargetFileName(p));
    // "/music/Artist/Album/" with a subfolder "Scans" becomes "/music/Artist/Album/Scans/".
    if (ms.InSubfolder)
        folder += ms.Settings->AlbumMetadataSubfolderName + QLatin1Char('/');
    return folder;
}

// Unlike the album files, these rows are not limited by the album selection or the reviewed mark,
// since they do not depend on an album.
void TMergeCommitRun::metadataCommitOtherFiles(TMetadataCommitState& ms)
{
    auto others = Read(QStringLiteral("select * from MetaData where  ((DataType = 1) or (DataType = 3))  and preview=1 and deleted = 0")
                       + CommitRows.Only("metadata.preview"));
    for (; !others->Eof() && !C.AbortFlag; others->Next()) {
        metadataTick(ms);
        const qint64 rowId = others->FieldByName(QStringLiteral("row_id"))->AsLargeInt();
        const QString source = Str(*others, "sourcefilename");
        if (C.OnFile)
            RunLogged([&] { C.OnFile(source); });
        try {
            metadataCommitOtherFile(ms, *others, rowId, source);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("CommitMetadata"), &e);
            metadataReport(TCommitLogCode::CopyFailed, source, TextCopyFailed() + QStringLiteral(": ") + QString::fromUtf8(e.what()), QString());
        }
    }
    others.reset();
}

// Finds the folder by artist, or falls back to the library folder, and places the file there. Rows
// of type 3 keep their path whatever the settings say; only their columns change.
void TMergeCommitRun::metadataCommitOtherFile(TMetadataCommitState& ms, TMP3UniDACQuery& row, qint64 rowId,
                                     const QString& sourceAsRead)
{
    QString source = commitRenamedPath(sourceAsRead);
    if (!FileThere(source)) {
        Run(QStringLiteral("update metadata set deleted = 1 where row_id = %1").arg(rowId));
        metadataReport(TCommitLogCode::CopyFailed, source, TextFileGone(), QString());
        return;
    }
    const int dataType = Int(row, "DataType");
    const int artistId = Int(row, "artistid", -1);
    bool hasCommitted = !Str(row, "filename").trimmed().isEmpty();
    QString target = source;
    if (C.MoveFiles && dataType != 3) {
        QString folder;
        if (artistId != -1)
            folder = metadataArtistFolder(ms, artistId, source);
        // Empty when the row has no artist or the artist has no album to take a folder from.
        if (folder.isEmpty()) {
            folder = C.GetLibraryFolderPath(C.TargetFolder);
            if (!folder.endsWith(QLatin1Char('/')))
                folder += QLatin1Char('/');
        }
        target = folder + NameOf(source);
    } else {
        hasCommitted = false;
    }
    // A file that stays where it is says nothing about its folder's
    // spelling: settled here, the old one would keep out the new.
    if (target != source)
        commitAdjustFolderSpelling(FolderOf(target));
    source = commitRenamedPath(source);
    if (const int err = MakeFolders(FolderOf(target)))
        throw EMelomark(QStringLiteral("cannot create folder ") + FolderOf(target) + FormatOSError(err));
    // Checked before anything is moved or copied. The row stays in preview and still names its
    // source.
    if (target.size() > C.MaxTargetPathLength) {
        metadataReport(TCommitLogCode::CopyFailed, source, TextCopyFailed() + QStringLiteral(": ") + GetOSErrorText(ENAMETOOLONG), target);
        return;
    }
    bool rowDone = AtTarget(source, target);
    if (!rowDone && C.MoveFiles && dataType == 1) {
        bool identical = false;
        target = GetUniqueFilename(target, 1, source, &identical);
        rowDone = identical;
    }
    // Counted with the path as it is after a respelling. A shared file is passed on as not
    // committed, so it is not moved from under the other row.
    const bool shared = MetadataUsers(source) > 1;
    if (metadataRewritePlaylist(ms, row, source, target, hasCommitted && !shared))
        rowDone = true;
    metadataFinishRow(ms, rowId, source, target, rowDone, hasCommitted && !shared, shared);
}

// Artists have no folder of their own, so one is derived from an album: of the main, undeleted
// albums that are not samplers, the first by folder order. Returns an empty text when there is
// none, and the caller then uses the library folder.
QString TMergeCommitRun::metadataArtistFolder(TMetadataCommitState& ms, int artistId, const QString& source)
{
    QString folder;
    auto f = Read(QStringLiteral("select folders.folderid, folders.IncludeArtist, folders.Subcategories from folders, album "
                                 "where album.artistid = %1 and album.main=1 and album.deleted=0 and album.sampler=0 "
                                 "and folders.folderid = album.folderid and folders.deleted=0 "
                                 "order by folders.SamplerFolder, folders.sortorder limit 1")
                      .arg(artistId));
    if (!f->Eof()) {
        // The album found above supplies the folder id and its switches, while the masks come from
        // the folder row with id 1. If that row is missing, the masks stay empty.
        auto f1 = Read(QStringLiteral("select fo.OverrideMask, fo.MaskPath, fo.Userdefined from folders fo where folderid = 1 and deleted=0"));
        QString artistName;
        GetArtistName(artistId, artistName);
        const TMergeContext::TFilenameParams p = C.FillFilenameParams(
            Int(*f, "folderid"), -1, artistName, QString(), QString(), BaseName(source), false,
            Int(*f, "Subcategories") != 0, Int(*f, "IncludeArtist") != 0, false, false, -1, 0, 0, 0, 0, 0, 0,
            ms.AlbumCache.GetArtistGenre(artistId), ms.AlbumCache.GetArtistYear(artistId), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), QString(), QString(), false, false, source,
            Extension(source), f1->Eof() ? QString() : Str(*f1, "OverrideMask"),
            !f1->Eof() && Int(*f1, "Userdefined") != 0 ? Str(*f1, "MaskPath") : QString());
        folder = FolderOf(C.BuildTargetFileName(p));
    }
    return folder;
}

// Must run after all rows have been written: a source is kept as long as a live metadata row, a
// title or the Handled set names it.
void TMergeCommitRun::metadataDeleteQueuedSources(TMetadataCommitState& ms)
{
    // Several rows can queue the same source. A second attempt would find no file and report a
    // failure.
    ms.Queued.removeDuplicates();
    for (const QString& file : ms.Queued) {
        if (MetadataUsers(file) > 0 || C.CountTitlesByFileName(file) > 0 || ms.Handled.contains(PathKey(file)))
            continue;
        if (DeleteTrackFile(file))
            ms.AddFolder(file);
        else
            metadataReport(TCommitLogCode::RenameFailed, file, TextMoveFailed() + QLatin1Char(' ') + GetOSErrorText(C.LastFileError), QString());
    }
}

// Removes the rows marked as deleted, and their files where nothing else needs them.
// MetadataUsers() counts only undeleted rows, so the row being removed does not hold its own file.
void TMergeCommitRun::metadataRemoveDeletedRows(TMetadataCommitState& ms)
{
    auto deleted = Read(QStringLiteral("select * from MetaData where deleted=1") + CommitRows.Only("metadata.deleted"));
    for (; !deleted->Eof() && !C.AbortFlag; deleted->Next()) {
        metadataTick(ms);
        const qint64 rowId = deleted->FieldByName(QStringLiteral("row_id"))->AsLargeInt();
        const QString file = Str(*deleted, "filename");
        // A row that was never committed has only its source path.
        const QString path = file.isEmpty() ? Str(*deleted, "sourcefilename") : file;
        if (C.OnFile)
            RunLogged([&] { C.OnFile(path); });
        try {
            // A file that a live row still names stays, duplicate or not.
            const bool referenced = !path.isEmpty() && (MetadataUsers(path) > 0 || C.CountTitlesByFileName(path) > 0);
            // A file named in filename belongs to the library and may go. If only the source path
            // is known, it is the user's own file and goes only when source files are to be
            // deleted.
            if (!path.isEmpty() && !ms.Handled.contains(PathKey(path)) && (!file.isEmpty() || C.DeleteSourceFiles) && !referenced) {
                DeleteTrackFile(path);
                ms.AddFolder(path);
            }
            Run(QStringLiteral("delete from metadata where row_id = %1").arg(rowId));
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("CommitMetadata"), &e);
        }
    }
    deleted.reset();
}

QString TMergeCommitRun::GetSCNTargetFileName(qint64 metadataRowId, int dataType, int albumId, const QString& fileName,
                                     const QString& defaultTarget, const QString& artistName, const QString& albumName)
{
    const QString base = RemoveFileExt(fileName);
    const QString pattern = base + QStringLiteral(".???");
    QString sql = QStringLiteral(
        "select    title.*,    album.trackcount, album.discnumber, album.disccount, album.albumname,    album.albumid, "
        "album.sampler,album.albumartist,album.mbid as album_mbid, album.dgid as album_dgid, album.complete, album.reviewed,   "
        "folders.folderid, folders.useGenre, folders.SubCategories, folders.IncludeArtist,    folders.IncludeAlbum, "
        "folders.OverrideMask,    folders.Userdefined, folders.maskPath    from title, album, folders    where ");
    // With -1 the titles of all albums are searched.
    if (albumId != -1)
        sql += QStringLiteral("  (title.albumid = %1) AND ").arg(albumId);
    sql += QStringLiteral("      (title.deleted = 0)      and (title.preview=1)      and (title.main=1)      and (album.main=1) "
                          "     and (album.deleted = 0)      and (album.albumid = title.albumid) "
                          "     and (folders.folderid = album.folderid)      and (folders.deleted = 0) "
                          "     and (CompFilename(title.sourcefilename, ?) <> 0) ");
    auto q = Read(sql, {pattern});
    // A "?" in the file's own name acts as a wildcard in the query: "/in/Song?.scn" also brings up
    // "/in/Songs.mp3". Such rows are skipped until one matches literally.
    while (!q->Eof() && !LiteralCompanion(Str(*q, "sourcefilename"), base))
        q->Next();
    if (q->Eof())
        return defaultTarget;
    QString artist = artistName;
    if (artist.isEmpty())
        GetArtistName(Int(*q, "artistid", -1), artist);
    QString album = albumName.isEmpty() ? Str(*q, "albumname") : albumName;
    // A name handed in by the caller is already without its disc part; only the one read from the
    // database still needs it removed.
    if (albumName.isEmpty() && C.ConvertAlbumToDiscNumber)
        album = C.GetAlbumNameWithoutDisc(album);
    // Once a title is found, the file belongs to that title's album, so the row becomes an album
    // row with the title's artist and album.
    if (dataType == 3 || dataType == 1)
        Run(QStringLiteral("update metadata set DataType = 2, artistid = %1, albumid = %2 where row_id = %3")
                .arg(Int(*q, "artistid", -1))
                .arg(Int(*q, "albumid", -1))
                .arg(metadataRowId));
    // A year of 0 or less counts as unknown and gives an empty text, so no "0" gets into the name.
    const int year = Int(*q, "ID3Year");
    // All fields come from the title, only the extension is fixed to ".scn", so the mask gives the
    // companion the title's own name.
    const TMergeContext::TFilenameParams p = C.FillFilenameParams(
        Int(*q, "folderid"), Int(*q, "trackid"), artist, album, Str(*q, "albumartist"), Str(*q, "TrackName"),
        Int(*q, "useGenre") != 0, Int(*q, "SubCategories") != 0, Int(*q, "IncludeArtist") != 0,
        Int(*q, "IncludeAlbum", 1) != 0, Int(*q, "sampler") != 0, Int(*q, "tracknumber"), Int(*q, "trackcount"), 0,
        Int(*q, "discnumber"), Int(*q, "disccount"), Int(*q, "bitrate"), Int(*q, "estimatedbitrate"), Str(*q, "genre"),
        year > 0 ? QString::number(year) : QString(), Str(*q, "conductor"), Str(*q, "composer"), Str(*q, "orchestra"),
        Str(*q, "remixartist"), Str(*q, "comment"), QString(), Str(*q, "album_mbid"), QString(), Str(*q, "album_dgid"),
        Int(*q, "reviewed") != 0, Int(*q, "complete") != 0, fileName, QStringLiteral(".scn"), Str(*q, "OverrideMask"),
        Int(*q, "Userdefined") != 0 ? Str(*q, "maskPath") : QString());
    return C.BuildTargetFileName(p);
}

// Copies the file to the album and adds a preview row for it. The return value says only whether
// the content is new to the album: false means that a live row of the album has the same checksum.
// A failed copy is logged and does not change the result, while errors before the copying are
// thrown on.
bool TMergeCommitRun::ImportMetaData(const QString& source, int artistId, int albumId, const QString& mask, bool libraryPath)
{
    try {
        QString md5;
        // Files from 100 MiB (104857600 bytes) upwards are not hashed. Their checksum stays empty,
        // the comparison below is skipped, and they count as new.
        if (GetFileSize64(source) < 104857600)
            RunLogged([&] { md5 = QString::fromLatin1(TFastMD5().FileDigestHex(source)); });
        bool result = true;
        if (!md5.isEmpty()) {
            auto d = Read(QStringLiteral(" select *   from MetaData  where md5sum = ? and albumid = %1 and datatype = 2 and deleted = 0 ")
                              .arg(albumId),
                          {md5});
            result = d->Eof();
        }
        auto a = Read(QStringLiteral("select album.*, folders.useGenre, folders.SubCategories, folders.IncludeArtist, "
                                     "folders.includeAlbum, folders.OverrideMask, folders.MaskPath, folders.Userdefined  "
                                     "from album, folders   where albumid = %1   and album.main=1 and album.deleted = 0 and "
                                     "folders.folderid = album.folderid and folders.deleted = 0")
                          .arg(albumId));
        // The join must give exactly one row; an album that is deleted or whose folder is deleted
        // ends here too.
        if (a->RecordCount() != 1)
            throw EMelomark(QStringLiteral("album not found (MergeMain)"));
        QString albumName = Str(*a, "AlbumName");
        if (C.ConvertAlbumToDiscNumber)
            albumName = C.GetAlbumNameWithoutDisc(albumName);
        QString artistName;
        GetArtistName(artistId, artistName);
        const QString genre = GetMostFrequentAlbumGenre(albumId);
        // The album name is also passed as the title name, so a mask that uses the title names the
        // file after the album. A mask given by the caller takes the place of the folder's own.
        const TMergeContext::TFilenameParams p = C.FillFilenameParams(
            Int(*a, "folderid"), -1, artistName, albumName, Str(*a, "albumartist"), albumName, Int(*a, "useGenre") != 0,
            Int(*a, "SubCategories") != 0, Int(*a, "IncludeArtist") != 0, Int(*a, "includeAlbum", 1) != 0,
            Int(*a, "sampler") != 0, -1, -1, -1, -1, -1, 0, 0, genre, QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), QString(), QString(), QString(), false, false, source, Extension(source),
            mask.isEmpty() ? Str(*a, "OverrideMask") : mask, Int(*a, "Userdefined") != 0 ? Str(*a, "MaskPath") : QString());
        QString target = C.BuildTargetFileName(p);
        // Outside the library path only the file name is kept, placed directly in the commit's
        // target folder.
        if (!libraryPath) {
            QString root = C.CommitTargetFolder;
            if (!root.endsWith(QLatin1Char('/')))
                root += QLatin1Char('/');
            target = root + NameOf(target);
        }
        // Where the album already has a folder of files, that folder wins over both paths worked
        // out above; only the file name is kept.
        const QString albumFolder = C.GetAlbumFileFolder(albumId);
        if (!albumFolder.isEmpty())
            target = (albumFolder.endsWith(QLatin1Char('/')) ? albumFolder : albumFolder + QLatin1Char('/')) + NameOf(target);
        MakeFolders(FolderOf(target));
        // Changes the name if needed, so that an import does not replace a picture that is already
        // there.
        target = GetUniqueFilename(target, 1, source);
        try {
            // The limit is checked on the final name, after the folder and the unique name have
            // been settled.
            if (target.size() > C.MaxTargetPathLength) {
                WriteLog(kSender, LOG_INFO, QStringLiteral("Cannot copy \"%1\" to \"%2\":  %3").arg(source, target, GetOSErrorText(ENAMETOOLONG)));
                return result;
            }
            if (const int err = MakeFolders(FolderOf(target)))
                throw EMelomark(QStringLiteral("cannot create folder ") + FolderOf(target) + FormatOSError(err));
            // The copy watches the abort flag. After an abort there is neither a row nor a log
            // line.
            const int err = SafeCopyFile(source, target, &C.AbortFlag);
            if (err == 0) {
                const qint64 size = GetFileSize64(target);
                if (size >= 0 && size <= 0x7fffffff) {
                    // Both path columns name the copy, so the commit treats it as the library's
                    // own file and may move it, while the user's original is left alone. A file
                    // whose content the album already has is entered with deleted = 1.
                    Run(QStringLiteral("insert into MetaData (DataID, DataType, albumid, artistid, filename, sourcefilename, "
                                       "preview, md5sum, deleted, filesize) values (?, 2, ?, ?, ?, ?, 1, ?, ?, ?)"),
                        {GetNewDataID(), albumId, artistId, target, target, md5, result ? 0 : 1, size});
                    // Sent only after the row exists, so that listeners find it when they read the
                    // album again.
                    LibraryEvents().PreviewAlbums({albumId});
                }
            } else if (!C.AbortFlag) {
                WriteLog(kSender, LOG_INFO, QStringLiteral("CopyFile(\"%1\", \"%2\") failed: %3").arg(source, target, GetOSErrorText(err)));
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("ImportMetaData"), &e);
        }
        // Also reached after an exception in the inner block, which covers only the copying and
        // the new row.
        return result;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Exception in ImportMetadata"), &e);
        const QString dashes = QStringLiteral("-------------------------------------------------------------");
        WriteLog(kSender, LOG_ERROR, dashes);
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Filename  : \"%1\"").arg(source));
        WriteLog(kSender, LOG_ERROR, QStringLiteral("ArtistID  : \"%1\"").arg(artistId));
        WriteLog(kSender, LOG_ERROR, QStringLiteral("AlbumID   : \"%1\"").arg(albumId));
        WriteLog(kSender, LOG_ERROR, dashes);
        // The caller must learn that the album could not be prepared; the log lines above only add
        // the ids that the exception does not carry.
        throw;
    }
}

// Works at once, outside the commit steps. If several rows name the file, the first one removes it
// and the others find it gone, so their rows are deleted as well.
void TMergeCommitRun::DeleteMetadataFileNow(const QString& fileName)
{
    auto q = Read(QStringLiteral("select row_id from metadata where filename = ? collate unicode_ci"), {fileName});
    for (; !q->Eof(); q->Next()) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Trying to delete (2): ") + fileName);
        // If the file cannot be removed, its row stays, so the library does not lose track of a
        // file that still exists.
        if (FileThere(fileName) && !QFile::remove(fileName))
            continue;
        Run(QStringLiteral("delete from metadata where row_id = %1").arg(q->Fields(0)->AsLargeInt()));
    }
}

// Deletes all rows with this data id, and their files where nothing else names them. Errors,
// including an id that is not a number, are logged here and do not reach the caller.
void TMergeCommitRun::intDeleteMetadataIDImmediate(const QString& dataId)
{
    try {
        bool ok = false;
        // The text is turned into a number before it goes into the SQL, so only digits and a sign
        // can get there.
        const qint64 id = dataId.trimmed().toLongLong(&ok);
        if (!ok)
            throw EMelomark(QStringLiteral("Invalid data id '%1'").arg(dataId));
        auto q = Read(QStringLiteral("select * from metadata where dataid = %1").arg(id));
        for (; !q->Eof(); q->Next()) {
            const QString file = Str(*q, "filename");
            const QString name = file.isEmpty() ? Str(*q, "sourcefilename") : file;
            if (C.IgnoreReadOnlyFlag && FileThere(name))
                SetReadOnlyFile(name, false);
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Trying to delete (3): ") + name);
            // A file a title or another live row still names stays.
            bool named = C.CountTitlesByFileName(name) > 0;
            if (!named) {
                // Rows with the same data id are left out, since they are being deleted in this
                // very loop and must not hold the file.
                auto other = Read(QStringLiteral("select count(*) as anz from metadata where deleted = 0 and dataid <> %1 and "
                                                 "(filename = ? collate unicode_ci or sourcefilename = ? collate unicode_ci)")
                                      .arg(id),
                                  {name, name});
                named = !other->Eof() && other->Fields(0)->AsInteger() > 0;
            }
            // If the file is still named elsewhere, only the row goes. If it should go but cannot
            // be deleted, the row stays with it. A file that is already missing does not hold the
            // row back.
            if (!named && FileThere(name) && !DeleteTrackFile(name))
                continue;
            Run(QStringLiteral("delete from metadata where row_id = %1").arg(q->FieldByName(QStringLiteral("row_id"))->AsLargeInt()));
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("intDeleteMetadataIDImmediate"), &e);
    }
}

// The key is the data id as text. The result is true in every case, because the call above keeps
// its errors to itself and only logs them.
bool TMergeCommitRun::DeleteIntegratedMetaItem(const QString& key)
{
    intDeleteMetadataIDImmediate(key);
    return true;
}
