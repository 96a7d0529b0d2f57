/*
 * Moves the files of chosen titles into one folder and keeps the database rows in step with the
 * disk. MoveTrackIds sends each title through moveWithRow, which moves the file first, then
 * updates the row, and takes the file back if the update fails. Only after that does
 * MoveMetadataFiles look at the folders left behind, because it has to see which titles are still
 * there. The ProposeTargetFolder methods change nothing; they suggest the folder that the albums
 * of the chosen titles use most.
 */
#include "maintenance/FileMove.h"

#include "core/Errors.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/RenameNoReplace.h"
#include "database/Query.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Keeps the closing slash: "/music/a/x.mp3" gives "/music/a/". That slash stops a prefix search
// for this folder from also hitting "/music/ab/". A path without a slash gives an empty string.
QString FolderOf(const QString& path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : path.left(i + 1);
}

QString WithSlash(QString f)
{
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString SysText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

} // namespace

// The result is pasted into SQL text, so each part must parse as a number and is written anew from
// that number: " 7, 08," becomes "7,8". Anything else throws. Empty input gives an empty string,
// which callers have to catch before they build an "in ()" list.
QString ValidatedIdList(const QString& ids)
{
    QStringList out;
    for (const QString& part : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok)
            throw EMelomark(QStringLiteral("Not an id: ") + part.trimmed());
        out << QString::number(v);
    }
    return out.join(QLatin1Char(','));
}

// Returns 0 or an errno value. A plain rename is enough within one file system; only EXDEV, the
// error for a move across file systems, leads to the copy.
int TFileMoveTool::MoveFileNoReplace(const QString& source, const QString& target)
{
    int err = RenameNoReplace(source, target);
    if (err != EXDEV)
        return err;
    const QByteArray s = QFile::encodeName(source), t = QFile::encodeName(target);
    // Another file system: a synced copy first, the original goes last.
    err = CopyToNewFileSynced(source, target);
    if (err != 0)
        return err;
    // The new folder entry is written to disk before the original is removed; otherwise a power
    // failure in between could lose both.
    SyncFolder(FolderOf(target));
    if (::unlink(s.constData()) != 0) {
        // The error is saved first because the second unlink may overwrite errno. Removing the
        // copy leaves the file only in its old place, which the database row still names.
        err = errno;
        ::unlink(t.constData());
        return err;
    }
    return 0;
}

// Returns false if the file could not be moved or the row not updated. reportErrors decides only
// whether the text also goes into Errors. The table name is put into the SQL as it is, so it must
// be a fixed name, as both callers pass.
bool TFileMoveTool::moveWithRow(const QString& table, qint64 rowId, const QString& fileName, const QString& sourceFileName,
                                const QString& target, bool reportErrors)
{
    const QString source = fileName.isEmpty() ? sourceFileName : fileName;
    const QString newPath = target + SplitPathGetName(source);
    const int err = MoveFileNoReplace(source, newPath);
    if (err != 0) {
        if (reportErrors)
            Errors << SysText(err) + QStringLiteral(": ") + source;
        return false;
    }
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Each column changes only if it names the moved file, case aside. With filename
        // "/a/x.mp3" and sourcefilename "/b/x.mp3" only the first gets the new path; if both name
        // the same file, both do.
        q->SQL = QStringLiteral("update %1 set sourcefilename = case when sourcefilename = ? collate unicode_ci then ? else "
                                "sourcefilename end, filename = case when filename = ? collate unicode_ci then ? else filename end "
                                "where row_id = ?")
                     .arg(table);
        q->Params = {source, newPath, source, newPath, rowId};
        q->ExecSQL();
    } catch (const std::exception& e) {
        LogException("TFileMoveTool", QStringLiteral("Row of %1 not updated, the file goes back").arg(source), &e);
        // The row still holds the old path, so the file has to return there. If that fails too,
        // the log entry is the record of where the file now lies.
        const int back = MoveFileNoReplace(newPath, source);
        if (back != 0)
            WriteLog("TFileMoveTool", LOG_ERROR,
                     QStringLiteral("Failed to move %1 back to %2: %3").arg(newPath, source, SysText(back)));
        if (reportErrors)
            Errors << QString::fromUtf8(e.what()) + QStringLiteral(": ") + source;
        return false;
    }
    return true;
}

bool TFileMoveTool::MoveTracks(const QList<int>& trackIds, const QString& targetFolder)
{
    QStringList ids;
    for (int id : trackIds)
        ids << QString::number(id);
    return MoveTrackIds(ids.join(QLatin1Char(',')), targetFolder);
}

bool TFileMoveTool::MoveTrackIds(const QString& idsIn, const QString& targetFolder)
{
    // An empty list counts as success. One failed file turns the result to false, but the
    // remaining titles are still moved.
    Errors.clear();
    const QString ids = ValidatedIdList(idsIn.trimmed());
    if (ids.isEmpty())
        return true;
    bool result = true;
    const QString target = WithSlash(targetFolder);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select row_id, filename, sourcefilename from title  where trackid in (") + ids
             + QStringLiteral(")  and main=1   and deleted = 0 ");
    q->Open();
    const int maximum = q->RecordCount();
    QStringList folders;
    int n = 0;
    for (; !q->Eof(); q->Next()) {
        const QString fileName = q->Fields(1)->AsString(), sourceFileName = q->Fields(2)->AsString();
        const QString source = fileName.isEmpty() ? sourceFileName : fileName;
        const QString folder = FolderOf(source);
        // The folder is noted even if the move below fails. The title then still lies there, and
        // MoveMetadataFiles leaves that folder's metadata alone.
        if (!folders.contains(folder, Qt::CaseInsensitive))
            folders << folder;
        if (!moveWithRow(QStringLiteral("title"), q->Fields(0)->AsLargeInt(), fileName, sourceFileName, target, true))
            result = false;
        if (OnProgress)
            RunLogged([&] { OnProgress(++n, maximum); });
    }
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Metadata files that cannot be moved do not change the result, which speaks for the titles
    // only.
    MoveMetadataFiles(folders, targetFolder);
    return result;
}

// Takes a folder's metadata files along only if no live title is left directly in it; titles in
// its subfolders do not hold them back.
void TFileMoveTool::MoveMetadataFiles(const QStringList& folders, const QString& targetFolder)
{
    const QString target = WithSlash(targetFolder);
    int n = 0;
    for (const QString& f : folders) {
        // The SQL prefix also matches everything in subfolders, so each row is checked again here
        // for the exact folder.
        auto inFolder = [&f](const QString& fileName, const QString& sourceFileName) {
            const QString p = fileName.isEmpty() ? sourceFileName : fileName;
            return FolderOf(p).compare(f, Qt::CaseInsensitive) == 0;
        };
        // The folder's own files only: a mask would also reach its subfolders.
        auto meta = CreateQuery(TQueryMode::ReadOnly);
        meta->SQL = QStringLiteral("select row_id, filename, sourcefilename from metadata where (filename like ? escape '!' or "
                                   "sourcefilename like ? escape '!') and deleted = 0");
        QString like = f;
        // The escape sign has to be doubled first, or the ones added for % and _ would be doubled
        // as well. "/a_b/100%/" becomes "/a!_b/100!%/", and the closing % added next is the only
        // wildcard.
        like.replace(QLatin1Char('!'), QLatin1String("!!")).replace(QLatin1Char('%'), QLatin1String("!%")).replace(QLatin1Char('_'), QLatin1String("!_"));
        like += QLatin1Char('%');
        meta->Params = {like, like};
        meta->Open();
        // The rows are collected first, since moveWithRow updates the same table.
        QList<std::tuple<qint64, QString, QString>> rows;
        for (; !meta->Eof(); meta->Next())
            if (inFolder(meta->Fields(1)->AsString(), meta->Fields(2)->AsString()))
                rows << std::make_tuple(meta->Fields(0)->AsLargeInt(), meta->Fields(1)->AsString(), meta->Fields(2)->AsString());
        if (!rows.isEmpty()) {
            auto tracks = CreateQuery(TQueryMode::ReadOnly);
            tracks->SQL = QStringLiteral("select filename, sourcefilename from title where (filename like ? escape '!' or "
                                         "sourcefilename like ? escape '!') and main=1 and deleted = 0");
            tracks->Params = {like, like};
            tracks->Open();
            bool remain = false;
            for (; !tracks->Eof() && !remain; tracks->Next())
                remain = inFolder(tracks->Fields(0)->AsString(), tracks->Fields(1)->AsString());
            if (!remain)
                for (const auto& r : rows)
                    moveWithRow(QStringLiteral("metadata"), std::get<0>(r), std::get<1>(r), std::get<2>(r), target, false);
        }
        if (OnProgress)
            RunLogged([&] { OnProgress(++n, int(folders.size())); });
    }
}

// Deleted titles and those without main=1 contribute no album, so the result can be empty even for
// a valid list.
QString TFileMoveTool::GetAlbumIdsOfTracks(const QString& idsIn)
{
    const QString ids = ValidatedIdList(idsIn);
    if (ids.isEmpty())
        return QString();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select distinct albumid  from  title  where trackid in (") + ids + QStringLiteral(")    and main=1    and deleted = 0");
    q->Open();
    QStringList out;
    for (; !q->Eof(); q->Next())
        out << QString::number(q->Fields(0)->AsInteger());
    return out.join(QLatin1Char(','));
}

QString TFileMoveTool::ProposeTargetFolder(const QList<int>& trackIds, bool exclude)
{
    QStringList ids;
    for (int id : trackIds)
        ids << QString::number(id);
    return ProposeTargetFolderOfIds(ids.join(QLatin1Char(',')), exclude);
}

// With exclude set, only the other titles of the albums are counted, so the proposal is where the
// rest of the album lies.
QString TFileMoveTool::ProposeTargetFolderOfIds(const QString& idsIn, bool exclude)
{
    const QString ids = ValidatedIdList(idsIn.trimmed());
    if (ids.isEmpty())
        return QString();
    const QString albums = GetAlbumIdsOfTracks(ids);
    if (albums.isEmpty())
        return QString();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select filename, sourcefilename  from title  where albumid in (") + albums
             + QStringLiteral(")    and main=1    and deleted = 0 ")
             + (exclude ? QStringLiteral("   and trackid NOT in (") + ids + QStringLiteral(")") : QString());
    q->Open();
    // The chosen titles make up their albums entirely, so they are counted after all. The second
    // call passes false and therefore cannot repeat itself again.
    if (q->IsEmpty())
        return exclude ? ProposeTargetFolderOfIds(ids, false) : QString();
    // Spellings that differ only in case count as one folder, and the first spelling met is
    // returned. "/M/A/", "/m/a/" and "/m/b/" give 2 against 1, so the answer is "/M/A/".
    QStringList order;
    QMap<QString, int> counts; // case-folded folder -> files
    QMap<QString, QString> names;
    for (; !q->Eof(); q->Next()) {
        const QString p = q->Fields(0)->AsString().isEmpty() ? q->Fields(1)->AsString() : q->Fields(0)->AsString();
        const QString folder = FolderOf(p);
        const QString key = folder.toCaseFolded();
        if (!counts.contains(key)) {
            order << key;
            names.insert(key, folder);
        }
        ++counts[key];
    }
    QString best;
    int bestCount = 0;
    // Walks the folders in the order met, as a QMap would sort them by key. Only a higher count
    // replaces the best, so in a tie the folder met first wins.
    for (const QString& k : order)
        if (counts.value(k) > bestCount) {
            bestCount = counts.value(k);
            best = names.value(k);
        }
    return best;
}
