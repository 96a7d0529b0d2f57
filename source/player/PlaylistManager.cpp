/*
 * Loads, deletes, renames and moves the playlists registered in the metadata table, and builds the
 * message texts for failures. File and rows have to agree, so renaming and moving change the file
 * system first, then the rows, and take the file step back if the rows cannot be updated. A rename
 * keeps the folder and leaves the list's text alone; a move writes a new copy with adjusted
 * relative entries and removes the old file last. Row changes by id share one helper that binds
 * the ids as parameters.
 */
#include "player/PlaylistManager.h"

#include "core/Errors.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/RenameNoReplace.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "import/Merge.h"
#include "player/PlaylistTool.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

const char* const kSender = "TPlaylistManager";

const TTranslator Tr("TFilterPlaylistDeleteForm");

// One placeholder for each value: 3 gives "?,?,?".
QString Marks(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Where a line of a playlist holds its path: the whole trimmed line of an
// M3U list, the value of a "FileN=" key of a PLS list; -1 for lines that name
// no file (comments, blank lines, other keys).
int PathStart(const QString& line, bool pls)
{
    if (pls) {
        static const QRegularExpression re(QStringLiteral("^\\s*File\\s*\\d+\\s*="), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = re.match(line);
        return m.hasMatch() ? int(m.capturedEnd()) : -1;
    }
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char('#')))
        return -1;
    // An M3U path is taken to start at 0 even if blanks precede it; the caller trims the entry,
    // and a rewritten line loses those blanks.
    return 0;
}

bool IsRelativeEntry(const QString& entry)
{
    return !entry.isEmpty() && !entry.startsWith(QLatin1Char('/')) && !TPlaylistTool::IsUrl(entry)
           && !TPlaylistTool::IsWindowsPathForm(entry);
}

} // namespace

// A row without a filename is listed under its sourcefilename, and one with neither is left out.
// Sorting ignores case, and names that differ in case alone keep the order of the query.
QList<TLibraryPlaylist> TPlaylistManager::LoadPlaylists()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from metadata where deleted = 0 and isplaylist <> 0");
    q->Open();
    QList<TLibraryPlaylist> out;
    for (; !q->Eof(); q->Next()) {
        TLibraryPlaylist p;
        p.FileName = q->FieldByName(QStringLiteral("filename"))->AsString();
        if (p.FileName.isEmpty())
            p.FileName = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
        p.DataID = q->FieldByName(QStringLiteral("dataid"))->AsInteger();
        if (!p.FileName.isEmpty())
            out << p;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const TLibraryPlaylist& a, const TLibraryPlaylist& b) { return a.FileName.toUpper() < b.FileName.toUpper(); });
    return out;
}

// The head has to end with the open bracket of an "in (" list and the tail has to close it. The
// ids are bound in the order of their placeholders. An empty list runs no statement and gives 0.
int TPlaylistManager::execForIds(const QString& head, const QString& tail, const QList<int>& dataIds)
{
    if (dataIds.isEmpty())
        return 0;
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = head + Marks(int(dataIds.size())) + tail;
    QVariantList params;
    for (int id : dataIds)
        params << id;
    q->Params = params;
    return q->ExecSQL();
}

// The rows stay in the table with their mark, and rows marked earlier are not touched again. The
// files are not deleted here; that is left to DeleteFiles.
int TPlaylistManager::MarkDeleted(const QList<int>& dataIds)
{
    return execForIds(QStringLiteral(" update metadata  set deleted = 1  where dataid in ( "), QStringLiteral(")    and deleted = 0"),
                      dataIds);
}

// This takes the rows out of the table for good, but passes over those already marked as deleted.
int TPlaylistManager::Remove(const QList<int>& dataIds)
{
    return execForIds(QStringLiteral(" delete from metadata  where dataid in ( "), QStringLiteral(")    and deleted = 0"), dataIds);
}

// One failure does not stop the rest. A file that is already gone counts as failed too, since
// unlink reports it as an error.
QStringList TPlaylistManager::DeleteFiles(const QStringList& files, QStringList* errors)
{
    QStringList failed;
    for (const QString& f : files) {
        if (::unlink(QFile::encodeName(f).constData()) == 0)
            continue;
        const QString reason = GetOSErrorText(errno);
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Failed to delete ") + f + QStringLiteral(": ") + reason);
        failed << f;
        if (errors)
            *errors << f + QStringLiteral(": ") + reason;
    }
    return failed;
}

QString TPlaylistManager::DeleteFailedText(const QStringList& failed)
{
    if (failed.isEmpty())
        return QString();
    const QString head = failed.size() == 1 ? Tr("Eine Datei konnte nicht gelöscht werden.")
                                            : Tr("%1 Dateien konnten nicht gelöscht werden.").arg(QLocale().toString(failed.size()));
    return head + QStringLiteral("\r\n") + failed.join(QStringLiteral("\r\n"));
}

QString TPlaylistManager::RenameTarget(const QString& oldPath, const QString& newBaseName)
{
    const QString folder = TPlaylistTool::FolderOfPath(oldPath);
    const QString name = TPlaylistTool::NameOfPath(oldPath);
    // Only the last suffix is kept: "a.b.m3u" renamed to "c" gives "c.m3u". A dot in first place
    // starts no suffix, so ".m3u" renamed to "c" gives just "c".
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return folder + newBaseName + (dot > 0 ? name.mid(dot) : QString());
}

QString TPlaylistManager::RenameFailedText(const QString& oldPath, const QString& reason)
{
    return Tr("Datei Datei \"%1\" konnte nicht umbenannt werden:").arg(oldPath) + QStringLiteral("\r\n") + reason;
}

QString TPlaylistManager::MoveFailedText(const QString& oldPath, const QString& reason)
{
    return Tr("Datei Datei \"%1\" konnte nicht verschoben werden:").arg(oldPath) + QStringLiteral("\r\n") + reason;
}

// A refused name or a failed file rename gives false with the reason in error, while a failed row
// update raises, so callers have to handle both. newPath is set in every case, even when nothing
// was renamed.
bool TPlaylistManager::Rename(const QString& oldPath, const QString& newBaseName, QString& newPath, QString& error)
{
    newPath = RenameTarget(oldPath, newBaseName);
    error.clear();
    // A name with a folder in it would move the file elsewhere.
    if (newBaseName.isEmpty() || newBaseName.contains(QLatin1Char('/')) || newBaseName == QLatin1String(".")
        || newBaseName == QLatin1String("..")) {
        error = GetOSErrorText(EINVAL);
        return false;
    }
    // An unchanged name is a success without touching file or rows.
    if (newPath == oldPath)
        return true;
    const int err = RenameNoReplace(oldPath, newPath);
    if (err != 0) {
        error = GetOSErrorText(err);
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Failed to rename ") + oldPath + QStringLiteral(" to ") + newPath + QStringLiteral(": ") + error);
        return false;
    }
    try {
        TMerge::UpdateMetadataFileName(oldPath, newPath, true);
    } catch (const std::exception& e) {
        // The rows still name the old file: it keeps that name.
        LogException(kSender, QStringLiteral("Rename ") + oldPath, &e);
        // Renaming back does not replace a file either: should something have taken the old name
        // meanwhile, the list keeps the new one and the log says so.
        if (RenameNoReplace(newPath, oldPath) != 0)
            WriteLog(kSender, LOG_ERROR, QStringLiteral("Failed to rename back ") + newPath + QStringLiteral(" to ") + oldPath);
        throw;
    }
    return true;
}

// Writes the copy at newPath and leaves the old file and the rows to Move. Reading goes through
// ReadPlaylistText, so no server prefix gets into the copy.
bool TPlaylistManager::moveOne(const QString& oldPath, const QString& newPath, QString& error)
{
    QStringList lines;
    TPlaylistTextFormat format;
    try {
        TPlaylistTool::ReadPlaylistText(oldPath, lines, &format);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    // Relative entries are made relative to the new folder so that they name
    // the same files; absolute entries and streams stay as written.
    const QString oldFolder = TPlaylistTool::FolderOfPath(oldPath);
    const QString newFolder = TPlaylistTool::FolderOfPath(newPath);
    const bool pls = QFileInfo(oldPath).suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0;
    for (QString& line : lines) {
        const int start = PathStart(line, pls);
        if (start < 0)
            continue;
        const QString entry = line.mid(start).trimmed();
        if (!IsRelativeEntry(entry))
            continue;
        // The entry is first resolved where the list lay: "s.mp3" in a list of "/a/" is
        // "/a/s.mp3". That path is then expressed from the new folder; without this step the entry
        // would look for the song beside the moved list.
        const QString full = TPlaylistTool::ExpandPlaylistEntry(oldFolder, entry);
        line = line.left(start) + TPlaylistTool::MakeRelativeFileName(newFolder, full);
    }
    try {
        TPlaylistTool::WritePlaylistLines(lines, newPath, format);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// Each list is handled on its own: a failure adds its message to ErrorText and the next list
// follows. A list already in the target folder is skipped without an error.
TPlaylistMoveResult TPlaylistManager::Move(const QStringList& files, const QString& folder)
{
    TPlaylistMoveResult result;
    QString target = folder;
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    for (const QString& oldPath : files) {
        QString newPath = target + TPlaylistTool::NameOfPath(oldPath);
        if (newPath == oldPath)
            continue;
        // Another list of that name may be there already (or have just
        // moved there): the new one gets a name of its own, never that one.
        if (QFileInfo::exists(newPath))
            newPath = GetUniqueFilename(newPath, 0);
        QString error;
        if (newPath.isEmpty()) {
            error = GetOSErrorText(EEXIST);
        } else if (!QFileInfo(oldPath).isFile()) {
            error = GetOSErrorText(ENOENT);
        } else if (moveOne(oldPath, newPath, error)) {
            int rows = 0;
            // The id is looked up before the rows are renamed, because afterwards they no longer
            // carry the old name. -1 means no row was found; such a list still moves as a file.
            const int dataId = GetMetaDataIDByFileName(oldPath, rows, true);
            try {
                TMerge::UpdateMetadataFileName(oldPath, newPath, true);
            } catch (const std::exception& e) {
                // The rows still name the old file, which stays; the copy goes.
                LogException(kSender, QStringLiteral("Move ") + oldPath, &e);
                QFile::remove(newPath);
                // A filled error sends the list past the success branch to the common failure
                // report below.
                error = QString::fromUtf8(e.what());
            }
            if (error.isEmpty()) {
                if (dataId != -1) {
                    // The PlaylistInfo rows follow the list's new place.
                    RunLogged([&] {
                        TPlaylistTool tool(dataId, newPath, newPath);
                        tool.SetComputeNewPaths(false);
                        if (!tool.Update())
                            WriteLog(kSender, LOG_WARN, QStringLiteral("PlaylistInfo not renewed for ") + newPath);
                    });
                    result.MovedIds << dataId;
                }
                result.NewNames.insert(oldPath, newPath);
                // The old file goes last, when the rows already name the copy. If it cannot be
                // deleted the move still counts, and a warning is logged.
                if (::unlink(QFile::encodeName(oldPath).constData()) != 0)
                    WriteLog(kSender, LOG_WARN, QStringLiteral("Failed to delete ") + oldPath + QStringLiteral(": ") + GetOSErrorText(errno));
                continue;
            }
        }
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Failed to move ") + oldPath + QStringLiteral(": ") + error);
        result.ErrorText += MoveFailedText(oldPath, error) + QStringLiteral("\r\n");
    }
    // One statement covers all moved lists that have a row. It comes after the loop, so lists that
    // failed are not among the ids.
    if (!result.MovedIds.isEmpty())
        execForIds(QStringLiteral("update metadata   set datatype=3,      artistid=-1,      albumid=-1  where dataid in ("),
                   QStringLiteral(")"), result.MovedIds);
    return result;
}
