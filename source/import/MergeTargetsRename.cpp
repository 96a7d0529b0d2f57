// Committed files brought in line with the current naming rules, paths
// replaced in the rows after a move outside the engine, and the file-name
// cache that commit, renames and sync consult.
#include "import/Merge.h"

#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/RenameNoReplace.h"
#include "database/Connection.h"
#include "database/FilenameCache.h"
#include "import/PlaylistRewrite.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/TagSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const kSender = "TMerge";

// " (code:message)" of an errno value, empty for 0.
QString OSErrorSuffix(int code)
{
    if (code == 0)
        return QString();
    // Code 13 on Linux gives " (13:Permission denied)", ready to be appended to a line of the
    // failure list.
    return QStringLiteral(" (%1:%2)").arg(code).arg(QString::fromLocal8Bit(std::strerror(code)).trimmed());
}

// rename(2) that never replaces an existing entry; a move across file
// systems copies (through a temporary name) and removes the source only once
// the copy is in place. errno of the failure, 0 on success.
int MoveNoReplace(const QString& source, const QString& target)
{
    int err = RenameNoReplace(source, target);
    // Only "different file system" leads to the copy. Any other error, including an existing
    // target, goes straight back with nothing changed.
    if (err != EXDEV)
        return err;
    const QByteArray s = QFile::encodeName(source);
    // If the copy fails without leaving an error code, EIO stands in, because 0 would tell the
    // caller that the move worked.
    if (!CopyFileWithProgress(source, target, true))
        return LastCopyFileError ? LastCopyFileError : EIO;
    // The sizes are compared while the source still exists. On a mismatch the copy goes and the
    // source remains the only file.
    if (QFileInfo(target).size() != QFileInfo(source).size()) {
        QFile::remove(target);
        return EIO;
    }
    // If the source cannot be removed, the copy is taken away again so the file does not exist
    // twice. errno is saved first, since the removal may overwrite it.
    if (unlink(s.constData()) != 0) {
        err = errno;
        QFile::remove(target);
        return err;
    }
    return 0;
}

// A case-only rename: the two names may be one entry on a case-folding file
// system, so the move goes through a free temporary name.
int RenameCase(const QString& source, const QString& target)
{
    // The temporary name is built on the full source path, so it lies in the same folder:
    // "/m/song.mp3" goes by way of "/m/song.mp3.mmkcase" to "/m/Song.mp3".
    const QString temp = GetUniqueFilename(source + QStringLiteral(".mmkcase"), 1);
    if (temp.isEmpty())
        return EEXIST;
    int err = MoveNoReplace(source, temp);
    if (err != 0)
        return err;
    err = MoveNoReplace(temp, target);
    // When the second step fails the file is moved back to its old name, which the row still
    // holds. The code returned is that of the failed step.
    if (err != 0)
        MoveNoReplace(temp, source);
    return err;
}

// Keeps the trailing slash, so callers can append a file name directly. A path without a slash
// gives an empty text, because lastIndexOf returns -1.
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString WithoutExtension(const QString& path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    // The dot must lie in the last path part and not be its first character. "/m/x.mp3" gives
    // "/m/x", while "/m/a.b/song" and "/m/.hid" come back whole.
    return dot > slash + 1 ? path.left(dot) : path;
}

// Runs one writing statement with bound values. Errors are not caught here, so they end the
// caller's work unless it handles them.
void Exec(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

// Reports at most once per 100 ms, and at once when the clock was never started.
// RenameCommittedFiles shares one clock between its two loops, so the limit holds across both.
void ReportProgress(TMergeContext& m, QElapsedTimer& clock, int position, int total)
{
    if (m.OnProgress && (!clock.isValid() || clock.elapsed() >= 100)) {
        m.OnProgress(position, total);
        clock.restart();
    }
}

} // namespace

QString TMergeContext::ExtensionPatternKey(const QString& path)
{
    QString escaped;
    const QString base = WithoutExtension(path);
    // Each escaped character adds two more, so the spare 8 cover four of them before the text has
    // to grow.
    escaped.reserve(base.size() + 8);
    for (QChar c : base) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('['))
            escaped += QLatin1Char('[') + QString(c) + QLatin1Char(']');
        else
            escaped += c;
    }
    return escaped + QStringLiteral(".???");
}

// Changes rows only, no file on disk. Preview and deleted rows are changed as well, since neither
// statement filters them. Only the case-insensitive form exists; with ignoreCase false it throws
// before any row is touched.
void TMergeContext::UpdateTitleFileName(const QString& oldPath, const QString& newPath, bool ignoreCase)
{
    if (!ignoreCase)
        throw EMelomark(QStringLiteral("Not implemented."));
    // The two columns are updated apart because a row may hold the old path in just one of them.
    // No transaction is opened here, so a caller that needs both or neither must hold one.
    Exec(QStringLiteral(" update title  set filename = ? where filename = ? collate unicode_ci"), {newPath, oldPath});
    Exec(QStringLiteral(" update title  set sourcefilename = ? where sourcefilename = ? collate unicode_ci"),
         {newPath, oldPath});
}

// The counterpart of UpdateTitleFileName for the metadata table, with the same rule for
// ignoreCase. RenameCommittedFiles reads play list paths from that table.
void TMergeContext::UpdateMetadataFileName(const QString& oldPath, const QString& newPath, bool ignoreCase)
{
    if (!ignoreCase)
        throw EMelomark(QStringLiteral("Not implemented."));
    Exec(QStringLiteral(" update metadata  set filename = ? where filename = ? collate unicode_ci"), {newPath, oldPath});
    Exec(QStringLiteral(" update metadata  set sourcefilename = ? where sourcefilename = ? collate unicode_ci"),
         {newPath, oldPath});
}

// Fills the cache with the file name and source name of main title rows, plus a pattern key per
// source name. includeDeleted adds deleted rows, allRows = false narrows the set to titles that
// exist only as deleted, and a libraryTagId of -1 means no library filter. An abort leaves the
// cache partly filled.
void TMergeContext::CacheFilenames(std::shared_ptr<TFilenameCache>& cache, bool includeDeleted, bool iTunes, bool allRows,
                            int progressOffset, int progressScale, int libraryTagId)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("cachefilenames.enter"));
    // An existing cache object is emptied and reused, so others who share the pointer see the new
    // content rather than keep an old one.
    if (cache)
        cache->Clear();
    else
        cache = std::make_shared<TFilenameCache>();
    if (OnStatus)
        OnStatus(QCoreApplication::translate("TMerge", "Cache initialisieren..."));

    QString libraryCondition;
    if (libraryTagId != -1)
        libraryCondition = QStringLiteral(" and ")
            + TTagSupport::BuildTagFilter(QStringLiteral("title"), true,
                                          TTagSupport::NormalizeTagExpression(TTagSupport::TagIdReference(libraryTagId)),
                                          false);
    QString titleCondition, albumCondition;
    if (includeDeleted) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("including deleted files"));
    } else {
        titleCondition = QStringLiteral("  and title.deleted = 0 ");
        albumCondition = QStringLiteral("  and album.deleted = 0 ");
    }
    // This replaces the title condition set above instead of adding to it. The album condition
    // still follows includeDeleted.
    if (!allRows)
        titleCondition = QStringLiteral(" and title.deleted=1  and not exists (select * from title t2 where t2.trackid "
                                        "=title.trackid and t2.main=1 and t2.deleted = 0) ");

    // The total feeds the log and the progress display only; the end of the loop below is decided
    // by the size of the batches.
    const int total = QueryCount(QStringLiteral("select count(*) as anz   from title, album  where  title.main=1  ")
                                 + titleCondition + QStringLiteral("  and album.albumid = title.albumid ")
                                 + QStringLiteral("  and album.main=1 ") + albumCondition + libraryCondition);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Number of files to cache: %1").arg(total));

    constexpr int kBatch = 200000;
    qint64 k = 0;
    // Reads in slices so that the whole table is never held in one result. 450000 rows come as
    // 200000, 200000 and 50000, and the short third slice ends the loop. Exactly 200000 rows cost
    // one more, empty query.
    for (qint64 offset = 0;; offset += kBatch) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The fields are read by position below, so the order of this list and the index numbers
        // must change together.
        q->SQL = QStringLiteral("select title.trackid, title.filename, title.sourcefilename,  album.folderid, "
                                "title.rating, title.deleted, title.itunesref, itunesid  from title, album  where  "
                                "title.main=1 ")
            + titleCondition + QStringLiteral("  and album.albumid = title.albumid ")
            // A title deleted on its own keeps a live album: it is found too.
            + QStringLiteral("  and album.main=1 and (album.deleted = title.deleted or title.deleted = 1) ") + albumCondition
            + libraryCondition + QStringLiteral(" limit %1,%2").arg(offset).arg(kBatch);
        q->Open();
        const int rows = q->RecordCount();
        for (; !q->Eof() && AbortFlag == 0; q->Next(), ++k) {
            // A progressScale of 100 passes the row number through: row 300 with offset 0 gives
            // 300 / 100 * 100 = 300. A scale of 50 would report 150.
            if (k % 100 == 0 && OnProgress)
                OnProgress(int(qRound(double(k + progressOffset) / 100.0 * progressScale)), progressOffset + total);
            // Lets the application handle its events during the long read; AbortFlag is tested
            // before each row, so a request to stop takes effect at the next one.
            QCoreApplication::processEvents();
            const int trackId = q->Fields(0)->AsInteger();
            const QString fileName = q->Fields(1)->AsString();
            const QString source = q->Fields(2)->AsString();
            const int folderId = q->Fields(3)->AsInteger();
            const bool deleted = q->Fields(5)->AsBoolean();
            // A deleted title is entered with the rating -1 in place of its stored one.
            const int rating = deleted ? -1 : q->Fields(4)->AsInteger();
            cache->AddEx(fileName, trackId, deleted, rating, folderId);
            // The source name gets its own entry only if it differs by more than letter case from
            // the file name.
            if (!source.isEmpty() && source.compare(fileName, Qt::CaseInsensitive) != 0)
                cache->AddEx(source, trackId, deleted, rating, folderId);
            // Here false is passed for the deleted flag even if the row is deleted; the rating of
            // -1 still tells such an entry apart.
            if (!source.isEmpty())
                cache->AddEx(ExtensionPatternKey(source), trackId, false, rating, folderId);
            if (iTunes) {
                cache->AddEx(q->Fields(6)->AsString(), trackId, false, rating, folderId);
                cache->AddEx(q->Fields(7)->AsString(), trackId, false, rating, folderId);
            }
        }
        // Reading writes nothing, so nothing is committed between batches: a
        // commit here would release the caller's savepoint under its feet.
        if (rows < kBatch || AbortFlag != 0)
            break;
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("cachefilenames.leave, %1 item(s)").arg(cache->Count()));
}

// Works in a fixed order: play lists, title files with their .scn companions, the failure list,
// then the emptied folders. A file that cannot be moved is counted and listed, and the run goes
// on. extraCondition is appended as SQL to two different queries, so it must be empty or start
// with "and" and be valid in both.
void TMergeContext::RenameCommittedFiles(int& renamedCount, int& failedCount, const QString& failureListFile,
                                  const QString& extraCondition)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Renaming committed files..."));
    if (CommitTargetFolder.isEmpty())
        throw EMelomark(QStringLiteral("Target folder not defined"));
    renamedCount = failedCount = 0;
    QStringList failures;
    // The list keeps the order in which folders were met, and the set beside it keeps a folder
    // from being entered twice.
    QStringList leftFolders;
    QSet<QString> leftFolderKeys;
    FilenameCache.reset();
    // The destructor runs on each way out, exceptions included. It drops the cache, whose names
    // are outdated once files have moved, and sends -1, -1 as the closing progress call.
    struct Cleanup {
        TMergeContext& m;
        ~Cleanup()
        {
            m.FilenameCache.reset();
            if (m.OnProgress)
                m.OnProgress(-1, -1);
        }
    } cleanup{*this};
    QElapsedTimer clock;

    // Play lists first: they are written with the names their committed
    // titles get (when a playlist tool is installed).
    {
        auto pl = CreateQuery(TQueryMode::ReadOnly);
        // Picks play lists that are not deleted and hold at least one live committed title, each
        // once.
        pl->SQL = QStringLiteral(" select    distinct DataID  from    PlaylistInfo  where   deleted = 0 and   TrackID in "
                                 "    ( Select trackid from title where preview = 0 and deleted = 0) ")
            + extraCondition;
        pl->Open();
        // Filling the cache reads the whole title table, so it is done only if there is a play
        // list to write.
        if (pl->RecordCount() > 0) {
            std::shared_ptr<TFilenameCache> cache;
            CacheFilenames(cache, true, false, true, 0, 100, -1);
            // The cache stays set after this block, so GetUniqueTargetFileName asks it for the
            // owner of a name in the file loop. Without play lists it is empty and the database is
            // asked instead.
            FilenameCache = cache;
            if (IPlaylistRewriter* rewriter = PlaylistRewriter()) {
                int index = 0;
                for (; !pl->Eof(); pl->Next(), ++index) {
                    ReportProgress(*this, clock, index, pl->RecordCount());
                    const int dataId = pl->Fields(0)->AsInteger();
                    auto md = CreateQuery(TQueryMode::ReadOnly);
                    md->SQL = QStringLiteral("select filename, sourcefilename from metadata where DataID = ?");
                    md->Params = {dataId};
                    md->Open();
                    // A play list without a metadata row has no path to write to and is passed
                    // over.
                    if (md->Eof())
                        continue;
                    QString file = md->Fields(0)->AsString();
                    if (file.isEmpty())
                        file = md->Fields(1)->AsString();
                    QString written = file;
                    // A play list that fails is only logged; it does not count in failedCount and
                    // the files are still renamed.
                    if (!rewriter->Rewrite(Engine(), dataId, file, written, true, true))
                        WriteLog(kSender, LOG_WARN, QStringLiteral("Play list not rewritten: ") + file);
                }
            }
        }
    }

    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The joins demand a live artist, album and folder. A title lacking one of them is not in the
    // result and keeps its file, whereas TargetFileNameOfTrack falls back to substitute values.
    q->SQL = QStringLiteral(
                 " Select    ar.artistname, ar.mbid as artistmbid, ar.dgid as artistdgid,"
                 " al.albumname, al.albumartist, al.mbid as albummbid, al.dgid as albumdgid, al.reviewed, al.complete,"
                 " al.discnumber, al.disccount, al.sampler, al.trackcount, al.folderid,"
                 " f.UseGenre, f.Subcategories, f.IncludeArtist, f.IncludeAlbum, f.OverrideMask, f.Userdefined, f.MaskPath,"
                 " title.row_id, title.trackid, title.trackname, title.tracknumber, title.filename, title.genre,"
                 " title.ID3Year, title.bitrate, title.estimatedbitrate, title.conductor, title.composer,"
                 " title.orchestra, title.remixartist, title.comment"
                 " from title, artist ar, album al, folders f"
                 " where title.main = 1 and title.preview = 0 and title.deleted = 0"
                 "   and ar.artistid = title.artistid and ar.main = 1 and ar.deleted = 0"
                 "   and al.albumid = title.albumid and al.main = 1 and al.deleted = 0"
                 "   and f.folderid = al.folderid and f.deleted = 0 ")
        + extraCondition;
    q->Open();
    const int rows = q->RecordCount();
    WriteLog(kSender, LOG_INFO, QStringLiteral("Files to process: %1").arg(rows));
    auto f = [&](const char* n) { return q->FieldByName(QString::fromLatin1(n)); };
    int row = 0;
    for (; !q->Eof(); q->Next(), ++row) {
        ReportProgress(*this, clock, row, rows);
        const QString current = f("filename")->AsString();
        // Without a file name there is no committed file to move.
        if (current.isEmpty())
            continue;
        const QString albumName = f("albumname")->AsString();
        QString pathAlbum = albumName;
        if (ConvertAlbumToDiscNumber && IsDiscToken(GetDiscSuffix(albumName, true)))
            pathAlbum = GetAlbumNameWithoutDisc(albumName);
        const QString maskPath = f("Userdefined")->AsBoolean() ? f("MaskPath")->AsString() : QString();
        const QString name = current.mid(current.lastIndexOf(QLatin1Char('/')) + 1);
        const int dot = int(name.lastIndexOf(QLatin1Char('.')));
        const QString ext = dot > 0 ? name.mid(dot) : QString();
        const int trackId = f("trackid")->AsInteger();
        const int folderId = f("folderid")->AsInteger();
        // row + 1 is the position in the result. It also counts titles that were skipped, because
        // the loop header advances it on each pass.
        const TFilenameParams p = FillFilenameParams(
            folderId, trackId, f("artistname")->AsString(), pathAlbum, f("albumartist")->AsString(),
            f("trackname")->AsString(), f("UseGenre")->AsBoolean(), f("Subcategories")->AsBoolean(),
            f("IncludeArtist")->AsBoolean(), f("IncludeAlbum")->AsBoolean(), f("sampler")->AsBoolean(),
            f("tracknumber")->AsInteger(), f("trackcount")->AsInteger(), row + 1, f("discnumber")->AsInteger(),
            f("disccount")->AsInteger(), f("bitrate")->AsInteger(), f("estimatedbitrate")->AsInteger(),
            f("genre")->AsString(), f("ID3Year")->AsInteger() > 0 ? QString::number(f("ID3Year")->AsInteger()) : QString(),
            f("conductor")->AsString(), f("composer")->AsString(), f("orchestra")->AsString(),
            f("remixartist")->AsString(), f("comment")->AsString(), f("artistmbid")->AsString(),
            f("albummbid")->AsString(), f("artistdgid")->AsString(), f("albumdgid")->AsString(),
            f("reviewed")->AsBoolean(), f("complete")->AsBoolean(), current, ext, f("OverrideMask")->AsString(),
            maskPath);
        QString target = BuildTargetFileName(p);
        // With "/lib/A/x.mp3" now and "/lib/B/y.mp3" as target, MoveFiles off gives "/lib/A/y.mp3"
        // and RenameFiles off gives "/lib/B/x.mp3". With both off the target equals the current
        // path and the title is skipped below.
        if (!MoveFiles)
            target = FolderOf(current) + target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
        if (!RenameFiles)
            target = FolderOf(target) + name;
        // Tested only now because the two switches above decide the final path, and its length is
        // what matters.
        if (IsTargetPathTooLong(target)) {
            ++failedCount;
            failures << current + QStringLiteral(" --> ") + target + QStringLiteral(": ")
                    + QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
            continue;
        }
        if (target == current)
            continue;
        // The update goes by row, so other rows that hold the same path are not changed with it.
        const qint64 rowId = f("row_id")->AsLargeInt();
        const QString folder = FolderOf(current);
        // Noted before the move is tried, so the list can also contain folders whose file stayed.
        if (!leftFolderKeys.contains(folder)) {
            leftFolderKeys.insert(folder);
            leftFolders << folder;
        }
        // A taken target is reported as a failure in this branch; no numbered name is looked for.
        if (target.compare(current, Qt::CaseInsensitive) == 0) {
            // Only the letter case differs: the file takes the new spelling and,
            // since names here are exact, the row follows it. Folders that
            // differ in case are different folders here.
            QDir().mkpath(FolderOf(target));
            const int err = RenameCase(current, target);
            if (err == 0) {
                ++renamedCount;
                Exec(QStringLiteral(" Update title  set filename = ? where row_id = ?"), {target, rowId});
            } else {
                ++failedCount;
                failures << current + QStringLiteral(" --> ") + target + OSErrorSuffix(err);
            }
            continue;
        }
        int err = 0;
        // If mkpath fails without setting errno, EACCES is used, because err == 0 would let the
        // move go ahead.
        if (!QDir().mkpath(FolderOf(target)))
            err = errno ? errno : EACCES;
        if (err == 0) {
            try {
                // Passing the current path lets a title keep a numbered name it already has. The
                // exception carries no error number, so EEXIST stands for "no free name".
                target = GetUniqueTargetFileName(folderId, target, current, trackId);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("RenameCommittedFiles, ") + target, &e);
                err = EEXIST;
            }
        }
        // The title already carries the free name its target led to.
        if (err == 0 && target == current)
            continue;
        // An entry that appeared after the search for a free name makes this fail instead of being
        // overwritten.
        if (err == 0)
            err = MoveNoReplace(current, target);
        if (err != 0) {
            ++failedCount;
            failures << current + QStringLiteral(" --> ") + target + OSErrorSuffix(err);
            continue;
        }
        ++renamedCount;
        // The row follows only after the file is in place, so a failed move leaves it pointing at
        // the file that still exists.
        Exec(QStringLiteral(" Update title  set filename = ? where row_id = ?"), {target, rowId});
        // The companion shares the title's base name: when "/m/x.mp3" becomes "/m/y.mp3",
        // "/m/x.scn" goes to "/m/y.scn".
        const QString oldScn = WithoutExtension(current) + QStringLiteral(".scn");
        const QString newScn = WithoutExtension(target) + QStringLiteral(".scn");
        if (QFileInfo::exists(oldScn) && oldScn.compare(newScn, Qt::CaseInsensitive) != 0) {
            const int scnErr = MoveNoReplace(oldScn, newScn);
            if (scnErr == 0) {
                Exec(QStringLiteral(" Update metadata  set filename = ? where deleted = 0    and preview = 0    and "
                                    "(filename = ? collate unicode_ci) "),
                     {newScn, oldScn});
            } else {
                // The title itself was already counted as renamed, so one title can raise both
                // counters.
                ++failedCount;
                failures << oldScn + QStringLiteral(" --> ") + newScn;
            }
        }
    }

    if (!failures.isEmpty() && !failureListFile.isEmpty()) {
        // Each prepend goes to the front, so the dashes are added first and the headline ends up
        // above them.
        failures.prepend(QString(80, QLatin1Char('-')));
        failures.prepend(QCoreApplication::translate("TMerge", "Die folgenden Dateien konnten nicht umbenannt werden:"));
        QSaveFile out(failureListFile);
        if (out.open(QIODevice::WriteOnly)) {
            out.write((failures.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            out.commit();
        }
    }
    // Inside the library the clean-up climbs up to its root; elsewhere only
    // the emptied folder itself goes: its parents are the user's.
    const QString root = CommitTargetFolder.endsWith(QLatin1Char('/')) ? CommitTargetFolder : CommitTargetFolder + QLatin1Char('/');
    // The root ends in a slash for this test, so with "/lib" as the target folder "/lib2/x/" does
    // not pass as lying inside it. The clean-up waits until all moves are done, as a folder may
    // lose its last file late in the run.
    for (const QString& folder : leftFolders)
        RemoveEmptyFolder(folder, folder.startsWith(root), CommitTargetFolder);
    WriteLog(kSender, LOG_INFO, QStringLiteral("Renaming committed files done."));
}
