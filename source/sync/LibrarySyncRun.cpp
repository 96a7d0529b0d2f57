// The run of a library sync as a whole: its steps and log, the lists read
// before the library's tag is committed, the back-sync of files deleted on
// the target, the deletion of removed and surplus files and the clean-up of
// empty folders.
#include "sync/LibrarySync.h"

#include "core/AppFolders.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/TagSupport.h"
#include "import/Merge.h"
#include "sync/PortableDeviceManager.h"
#include "sync/SyncFileOps.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <cerrno>
#include <future>

namespace {

const char* const kSender = "TLibrarySync";

const TTranslator Tr("TLibrarySync");

// The slash at the end matters: the results go into PlaylistFolders, where "D:/Music" and
// "D:/Music/" would be two entries.
QString FolderOf(const QString& path) { return path.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/'); }

QString Hint()
{
    return Tr("Bitte prüfen Sie, ob die Verbindung korrekt hergestellt ist und ob das Gerät und die Daten im "
              "Windows-Explorer verfügbar sind.");
}

// The folder itself, else its nearest parent that exists (a simulated run
// into a folder not yet made measures the volume it would be made on).
QString existingFolderOf(const QString& path)
{
    // If "/mnt/usb/Music/New" and "/mnt/usb/Music" are missing but "/mnt/usb" is there, the result
    // is "/mnt/usb".
    QString folder = QDir::cleanPath(path);
    while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        // The parent of a root is the root itself. Without this test a drive that does not exist
        // would keep the loop running forever.
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

} // namespace

void TLibrarySync::DoStatus(const QString& text)
{
    if (OnStatus)
        RunLogged([&] { OnStatus(text); });
}

void TLibrarySync::DoStep(int step, int count)
{
    if (OnStep)
        RunLogged([&] { OnStep(step, count); });
}

// Lets through at most one report per 100 ms, except for negative positions and the final one,
// which must not get lost. With 20 ms per file, about every fifth file is reported.
void TLibrarySync::DoProgress(int position, int maximum)
{
    if (!OnProgress)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (position >= 0 && position != maximum && now - m_lastProgress < 100)
        return;
    m_lastProgress = now;
    RunLogged([&] { OnProgress(position, maximum); });
}

// Only sets flags. The loops look at m_cancel between two items and Synchronize looks at it
// between its steps, so the item in progress is finished and nothing already done is rolled back.
void TLibrarySync::Cancel()
{
    m_cancel = -1;
    m_copyCancel = true;
    Completed = false;
}

// ---- log --------------------------------------------------------------------

void TLibrarySync::OpenLogFile()
{
    // The log is named after the tag, so each library keeps one log, that of its latest run. The
    // name is cleaned because a tag may contain characters a file name may not.
    const QString name = MakeValidFilename(TTagSupport::GetTagName(m_tagId).trimmed(), false, false);
    LogFileName = GetApplicationDataFolder() + QStringLiteral("Sync_") + name + QStringLiteral(".txt");
    QFile::remove(LogFileName);
    m_log = std::make_unique<QFile>(LogFileName);
    // A log that cannot be created does not stop the sync: m_log becomes null and WriteLogLine
    // then drops its lines.
    if (!m_log->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ::WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot create the sync log ") + LogFileName);
        m_log.reset();
        return;
    }
    // The UTF-8 byte order mark, matching the toUtf8() in WriteLogLine; it has to come before the
    // first line.
    m_log->write("\xEF\xBB\xBF");
    WriteLogLine(QStringLiteral("Protokoll des Synchronisationslaufs vom %1")
                     .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)));
    WriteLogLine(QString(67, QLatin1Char('-')));
}

void TLibrarySync::WriteLogLine(const QString& line)
{
    // Written out with each batch of copies and when the run ends, not line
    // by line: a run logs a line per file.
    if (!m_log)
        return;
    m_log->write((line + QStringLiteral("\r\n")).toUtf8());
}

// One line of label, tab and text. Inside the class this name hides the global WriteLog, which is
// why calls meant for the application log are written with "::".
void TLibrarySync::WriteLog(const QString& label, const QString& text)
{
    WriteLogLine(label + QLatin1Char('\t') + text);
}

// ---- the run ----------------------------------------------------------------

void TLibrarySync::Synchronize(int tagId, const QString& targetPath, bool allowDeletion)
{
    // Checks the target first. A problem found there ends the run with ErrorList filled, before
    // the log is opened or the database is touched. From the try block on, an exception is logged
    // and passed on to the caller. m_device decides in nearly all later steps whether files are
    // reached by path or as device objects.
    m_device = false;
    m_targetPath = targetPath;
    // FolderOf, TargetRoot and the prefix tests work with forward slashes only.
    m_targetPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    Completed = false;
    if (TPortableDeviceManager::IsPortableDevicePath(m_targetPath)) {
        QString name;
        try {
            DoStatus(Tr("Verfügbare Mediengeräte werden gesucht..."));
            m_devices->GetDevices();
            name = TPortableDeviceManager::extractDeviceName(m_targetPath);
            DoStatus(Tr("Verbindung zu Gerät \"%1\" wird hergestellt...").arg(name));
            m_deviceId = m_devices->GetDeviceIDByName(name);
        } catch (const std::exception& e) {
            ErrorList = {QString::fromUtf8(e.what())};
            ShowError(ErrorList.first());
            return;
        }
        if (m_deviceId.isEmpty()) {
            ErrorList = {Tr("Das Gerät \"%1\" konnte nicht gefunden werden!").arg(name) + QStringLiteral("\r\n\r\n") + Hint()};
            ShowError(ErrorList.first());
            return;
        }
        // Set only once the device ID is known, since later steps use m_deviceId and the object
        // calls on the strength of this flag.
        m_device = true;
    } else if (m_targetPath.isEmpty() || QDir::isRelativePath(m_targetPath)) {
        // A location whose device is not attached is no folder either.
        const QString name = TPortableDeviceManager::extractDeviceName(m_targetPath);
        ErrorList = {Tr("Das Gerät \"%1\" konnte nicht gefunden werden!").arg(name) + QStringLiteral("\r\n\r\n") + Hint()};
        ShowError(ErrorList.first());
        return;
    } else if (!QFileInfo(m_targetPath).isDir()) {
        // A target folder that is not there is named as such (its volume's
        // free space would read as nothing); it is made when the user wants,
        // as the copies make the folders below it.
        const QString shown = QDir::toNativeSeparators(m_targetPath);
        if (QFileInfo::exists(m_targetPath)) {
            ErrorList = {Tr("Das Ziel \"%1\" ist kein Verzeichnis.").arg(shown)};
            ShowError(ErrorList.first());
            return;
        }
        const QString missing = Tr("Das Zielverzeichnis \"%1\" existiert nicht.").arg(shown);
        // A refusal is the user's own answer, so it is kept in ErrorList but not shown as an
        // error.
        if (!AskYesNo(missing + QStringLiteral("\r\n\r\n") + Tr("Möchten Sie es anlegen?"), false)) {
            ErrorList = {missing};
            return;
        }
        // A simulated run goes on without the folder. That is why the free-space check below looks
        // for the nearest existing parent.
        if (!SimulateOnly && !QDir().mkpath(m_targetPath)) {
            ErrorList = {Tr("Das Zielverzeichnis \"%1\" konnte nicht angelegt werden.").arg(shown)};
            ShowError(ErrorList.first());
            return;
        }
    }
    m_tagId = tagId;
    OpenLogFile();
    SelectedTracks.clear();
    // Counts as completed from here on, unless Cancel or a "no" to the free-space question sets it
    // back.
    Completed = true;
    ImportedCount = RemovedCount = m_movedCount = 0;
    CopiedCount = MovedCount = UnchangedCount = DeletedCount = 0;
    m_cancel = 0;
    FilesImported = false;
    ::WriteLog(kSender, LOG_INFO,
               QStringLiteral("Synchronize(%1, %2, %3)").arg(QString::number(tagId), m_targetPath, allowDeletion ? QStringLiteral("-1") : QStringLiteral("0")));
    m_pathCounter = 0;
    bool copyStepDone = false;
    try {
        // Drops tag relations whose title no longer exists before any list is built from tagrel.
        GlobalConnection->Execute(QStringLiteral("delete from tagrel where trackid not in (select trackid from title)"));
        TargetRoot = m_device ? TPortableDeviceManager::ExtractDevicePath(m_targetPath) : m_targetPath;
        // The closing slash makes prefix tests respect whole folder names: "E:/Music2/a.mp3" does
        // not start with "E:/Music/", though it does start with "E:/Music".
        if (!TargetRoot.endsWith(QLatin1Char('/')))
            TargetRoot += QLatin1Char('/');
        m_fatNames = !m_device && IsFatFileSystem(m_targetPath);
        // All lists are reset before the helper thread starts; a reset after that could collide
        // with the scan.
        ErrorList.clear();
        ClearItems();
        TargetFiles.clear();
        m_targetNames.clear();
        MatchedFiles.clear();
        PlaylistFolders.clear();
        m_deletedBytes = 0;
        // A folder target is listed on a helper thread while the library's
        // lists are read; nothing reads the listing before it is done.
        std::future<bool> scan;
        if (!m_device)
            scan = syncfiles::RunAside<bool>([this] { return ScanTargetFolder(m_targetPath, true); });
        // Both lists must be read while the pending state of the tag is still in tagrel, that is
        // before CommitTag. A simulated run skips the commit altogether.
        LoadPreviewTracks();
        LoadRemovedTracks();
        if (!SimulateOnly) {
            DoStep(1, 7);
            DoStatus(Tr("Vorbereitung..."));
            TTagSupport::CommitTag(tagId);
        }
        DoStep(2, 7);
        DoStatus(Tr("Verfügbare Dateien werden ermittelt, bitte warten..."));
        if (m_device && !ScanDeviceFolder(TargetRoot))
            throw EMelomark(Tr("Das Auflisten der Dateiinhalte ist fehlgeschlagen."));
        LoadLibraryTracks(tagId, QString());
        // Waits for the helper thread, and an exception stored in the future is thrown again here.
        // For a device no scan was started; get() on such an empty future is not allowed, hence
        // the valid() test.
        if (scan.valid())
            scan.get();
        DoStep(3, 7);
        DoStatus(Tr("Vergleiche Bibliotheken...."));
        // Taken before the following steps remove entries from TargetFiles. With nothing found,
        // every track would look as if its file had been deleted on the target, and BacksyncMode 2
        // would then delete all their titles from the database.
        const int found = int(TargetFiles.size() + MatchedFiles.size());
        CompareTarget();
        if (!m_cancel) {
            // An empty or unreachable target never empties the library.
            if (found > 0 && BacksyncMode != 0) {
                DoStep(4, 7);
                DoStatus(Tr("Synchronisiere zurück nach Melomark..."));
                BacksyncRemovedFiles();
            }
        }
        if (!m_cancel) {
            DeleteRemovedTrackFiles();
            // Import and surplus deletion exclude each other, as both work on the unmatched files:
            // deleting first would leave nothing to import. They share step 5 for the same reason.
            if (allowDeletion && !ImportNewFiles) {
                DoStep(5, 7);
                DoStatus(Tr("Zu löschende Dateien verarbeiten..."));
                DeleteSurplusFiles();
            }
            if (ImportNewFiles && !m_cancel) {
                DoStep(5, 7);
                DoStatus(Tr("Dateien werden importiert..."));
                ImportNewTargetFiles();
            }
        }
        bool go = !m_cancel;
        if (go && !m_targetPath.isEmpty() && CheckFreeSpace) {
            const qint64 free = m_device ? qint64(m_devices->getFreeSpace(
                                               m_deviceId, TPortableDeviceManager::ExtractStorageName(
                                                               m_targetPath, TPortableDeviceManager::extractDeviceName(m_targetPath))))
                                         : GetDiskFreeBytes(existingFolderOf(m_targetPath));
            const qint64 needed = GetTotalCopySize() - m_deletedBytes;
            // Asks as soon as fewer than 1000 bytes would remain: 5000 free and 4500 needed leave
            // 500, so the question comes up. On "no" the copying is skipped, but the run still
            // ends in the regular way with commit and closed log.
            if (free - needed < 1000) {
                const QString text =
                    Tr("Warnung\r\nEs werden voraussichtlich %1 auf dem Ziellaufwerk benötigt.Aktuell sind jedoch nur %2 "
                       "verfügbar.\r\nMöchten Sie mit dem Synchronisieren dennoch fortfahren?")
                        .arg(FormatFileSize(false, needed), FormatFileSize(false, free));
                if (!AskYesNo(text, false)) {
                    Completed = false;
                    go = false;
                }
            }
        }
        if (go) {
            DoStep(6, 7);
            DoStatus(Tr("Musik-Dateien werden übernommen..."));
            CopyFiles();
            if (!m_cancel) {
                // Playlists list what is in the folders, so they follow the copying. The removal
                // of empty folders comes last, because earlier steps may have taken the last file
                // out of a folder.
                if (CreatePlaylists)
                    CreateFolderPlaylists();
                DoStep(7, 7);
                DoStatus(Tr("Abschließende Schritte werden ausgeführt..."));
                if (!SimulateOnly) {
                    if (m_device)
                        RemoveEmptyDeviceFolders(TargetRoot);
                    else
                        RemoveEmptyFolders(m_targetPath);
                }
                // Stays false after a cancel or a refused free-space question, so that neither
                // leads to standby or power-off below.
                copyStepDone = true;
            }
        }
    } catch (...) {
        // Keeps the database changes made up to the error instead of rolling them back; files on
        // the target may already have been deleted or copied to match them.
        if (!SimulateOnly)
            GlobalConnection->Commit();
        SelectedTracks.clear();
        WriteLogLine(QStringLiteral("Fehler\t") + QStringLiteral("Abbruch"));
        // Destroying the QFile flushes and closes the log, so the line about the abort is on disk
        // before the exception leaves.
        m_log.reset();
        ::WriteLog(kSender, LOG_INFO, QStringLiteral("done"));
        throw;
    }
    if (!SimulateOnly)
        GlobalConnection->Commit();
    SelectedTracks.clear();
    m_log.reset();
    ::WriteLog(kSender, LOG_INFO, QStringLiteral("done"));
    // Comes after the commit and the closing of the log, so that nothing is still pending when the
    // computer goes down. An exception never gets this far.
    if (copyStepDone && m_cancel == 0 && !SimulateOnly) {
        if (AfterSyncAction == 1)
            TPowerSave::Suspend();
        else if (AfterSyncAction == 2)
            TPowerSave::PowerOff();
    }
}

// ---- lists read before the commit of the tag --------------------------------

void TLibrarySync::LoadPreviewTracks()
{
    // The IDs are stored as text; BacksyncRemovedTrack looks them up with QString::number.
    PreviewTracks.clear();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid from tagrel where tagid = ? and deleted = 0 and preview=1");
    q->Params = {m_tagId};
    q->Open();
    for (; !q->Eof(); q->Next())
        PreviewTracks.insert(q->FieldByName(QStringLiteral("trackid"))->AsString());
}

void TLibrarySync::LoadRemovedTracks()
{
    m_removedTracks.clear();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // A track can have a deleted and a live row for the same tag. If track 7 has both, it is still
    // wanted and the subquery keeps it out, so its file is not deleted. The tag ID is bound twice,
    // once for each placeholder.
    q->SQL = QStringLiteral("select tagrel.trackid, tagrel.filename from tagrel where tagrel.tagid = ? and tagrel.deleted=1"
                            " and tagrel.trackid not in (select rr.trackid from tagrel rr where rr.tagid = ? and rr.deleted = 0)");
    q->Params = {m_tagId, m_tagId};
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
        // A row without a file name never had a file recorded on the target, so there is nothing
        // to delete.
        if (!file.isEmpty())
            m_removedTracks << qMakePair(q->FieldByName(QStringLiteral("trackid"))->AsInteger(), file);
    }
}

// ---- back-sync --------------------------------------------------------------

void TLibrarySync::BacksyncRemovedFiles()
{
    // BacksyncRemovedTrack only notes the keys in m_removal. The items are taken out after the
    // loop, so the lists are not changed while they are being walked through.
    m_removal.clear();
    m_position = 0;
    m_total = int(Items.size());
    try {
        for (const QString& key : std::as_const(m_itemOrder)) {
            if (m_cancel)
                break;
            // A key without an item yields a null pointer and is skipped.
            if (TMP3Item* item = Items.value(key))
                BacksyncRemovedTrack(item);
        }
    } catch (...) {
        // Tracks handled before the error are already marked as deleted in the database, so their
        // items have to go as well before the exception is passed on.
        for (const QString& k : std::as_const(m_removal))
            RemoveItem(k);
        m_removal.clear();
        throw;
    }
    for (const QString& k : std::as_const(m_removal))
        RemoveItem(k);
    m_removal.clear();
}

// Treats a track whose file is no longer on the target as removed by the user and carries that
// over to the library. How far it goes depends on BacksyncMode.
void TLibrarySync::BacksyncRemovedTrack(TMP3Item* item)
{
    if (item->IsMetadata || item->IsPlaylist)
        return;
    ++m_position;
    if (m_position % 5 == 0 && OnProgress)
        OnProgress(m_position, m_total);
    // Preview tracks are exempt: a missing file does not remove them from the library.
    if (PreviewTracks.contains(QString::number(item->TrackID)))
        return;
    const QString computed = ComputedPath(item);
    // Used for the log only, but it must be read now, since mode 2 deletes the title row further
    // down.
    QString libraryFile = GetTrackFileName(item->TrackID);
    if (libraryFile.isEmpty())
        libraryFile = item->TargetFileName;
    // Noted before the existence test, so folders that kept their files get a playlist too, not
    // just those that lost some.
    PlaylistFolders.insert(FolderOf(computed));
    if (TargetExists(computed))
        return;
    const int trackId = item->TrackID;
    m_removal << Key(item->FileName);
    // Counted in a simulated run as well, while the database statements below are all held back
    // there.
    ++RemovedCount;
    auto exec = [](const QString& sql, const QVariantList& params) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = sql;
        q->Params = params;
        q->ExecSQL();
    };
    // The relation to this tag is marked as deleted whatever the mode; the switch adds what goes
    // beyond that.
    if (!SimulateOnly)
        exec(QStringLiteral("Update tagrel set deleted = 1 where tagid = ? and trackid = ?"), {m_tagId, trackId});
    switch (BacksyncMode) {
    // Mode 1 leaves the title alone, and the track is missing from this library only.
    case 1:
        WriteLog(QStringLiteral("Aus Bibliothek entfernt"), libraryFile);
        break;
    case 2:
        WriteLog(QStringLiteral("Aus Bibliothek und Datenbank entfernt"), libraryFile);
        // These statements have no tag condition: the track also disappears from all other tags
        // that contain it.
        if (!SimulateOnly) {
            exec(QStringLiteral("delete from title where trackid = ?"), {trackId});
            exec(QStringLiteral("delete from tagrel where trackid = ?"), {trackId});
            exec(QStringLiteral("delete from moreartists where trackid = ?"), {trackId});
        }
        break;
    case 3:
        WriteLog(QStringLiteral("Zum Löschen beim Übernahmelauf markiert"), libraryFile);
        // Mode 3 keeps the row and only marks the title as deleted, then has the track count of
        // its album updated.
        if (!SimulateOnly) {
            const int album = GetAlbumIDOfTrack(trackId);
            exec(QStringLiteral("Update title set deleted=1 where trackid = ? and main=1 and deleted = 0"), {trackId});
            UpdateAlbumTrackCount(album, -1, -1);
        }
        break;
    default:
        break;
    }
}

// ---- deletions --------------------------------------------------------------

void TLibrarySync::DeleteRemovedTrackFiles()
{
    // Key is applied to both sides of the comparison, so root and path are compared in the same
    // form.
    const QString root = Key(TargetRoot);
    for (const auto& r : std::as_const(m_removedTracks)) {
        const QString path = r.second;
        // Comes before all tests: a file dealt with here must not turn up again in
        // DeleteSurplusFiles or be taken for a new file by the import.
        TargetFiles.remove(Key(path));
        // Only what lies below the target, by whole path components.
        if (!Key(path).startsWith(root))
            continue;
        if (m_device) {
            const QString id = m_devices->getObjectID(path);
            if (id.isEmpty())
                continue;
            // In a simulated run the first operand decides and deleteObject is not called, yet the
            // file is counted and logged as it would be in a real run. The branch for folders
            // works the same way.
            if (SimulateOnly || m_devices->deleteObject(id, false)) {
                ++DeletedCount;
                WriteLog(QStringLiteral("Gelöscht"), path);
            } else {
                WriteLog(QStringLiteral("Konnte nicht gelöscht werden"), path);
            }
        } else if (QFileInfo(path).isFile()) {
            if (SimulateOnly || QFile::remove(path)) {
                ++DeletedCount;
                // The playlist of this folder may still name the deleted file and has to be made
                // anew.
                PlaylistFolders.insert(FolderOf(path));
                WriteLog(QStringLiteral("Gelöscht"), path);
            } else {
                WriteLog(QStringLiteral("Konnte nicht gelöscht werden"), path);
            }
        }
    }
}

void TLibrarySync::DeleteSurplusFiles()
{
    m_deletedBytes = 0;
    m_position = 0;
    m_total = int(TargetFiles.size());
    // A sorted copy of the keys gives deletion and log a fixed order and does not depend on the
    // map staying unchanged.
    QStringList keys = TargetFiles.keys();
    keys.sort();
    for (const QString& key : std::as_const(keys)) {
        if (m_cancel)
            break;
        const QString path = m_targetNames.value(key, key);
        try {
            if (m_device)
                DeleteSurplusDeviceFile(path);
            else
                DeleteSurplusFile(path);
        } catch (const std::exception& e) {
            // An error is collected for its file only, and the loop goes on with the next one.
            ErrorList << QStringLiteral("Fehler: Datei konnte nicht gelöscht werden.: ") + path + QStringLiteral("\r\n   ") +
                             QString::fromUtf8(e.what());
        }
    }
    if (OnProgress)
        OnProgress(-1, -1);
}

void TLibrarySync::DeleteSurplusFile(const QString& path)
{
    ++m_position;
    DoProgress(m_position, m_total);
    PlaylistFolders.insert(FolderOf(path));
    // Never outside the target: the path must lie below it by whole components.
    if (!Key(path).startsWith(Key(TargetRoot)))
        return;
    const QFileInfo fi(path);
    if (!fi.isFile())
        return;
    // Windows refuses to delete read-only files, so the write permission is set first. A simulated
    // run leaves the permissions as they are.
    if (IgnoreReadOnly && !SimulateOnly)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    // Has to be read while the file still exists.
    const qint64 size = fi.size();
    if (!SimulateOnly && !QFile::remove(path)) {
        const int code = errno ? errno : EACCES;
        ErrorList << QStringLiteral("Fehler: Datei konnte nicht gelöscht werden.: ") + GetOSErrorText(code) +
                         QStringLiteral(": ") + path;
        WriteLog(QStringLiteral("Konnte nicht gelöscht werden"), path);
        return;
    }
    // Added up in a simulated run too, so that the free-space estimate there allows for files that
    // would have been deleted. A failed deletion returns earlier and adds nothing.
    m_deletedBytes += size;
    ++DeletedCount;
    WriteLog(QStringLiteral("Gelöscht"), path);
}

void TLibrarySync::DeleteSurplusDeviceFile(const QString& path)
{
    ++m_position;
    DoProgress(m_position, m_total);
    PlaylistFolders.insert(FolderOf(path));
    if (!Key(path).startsWith(Key(TargetRoot)))
        return;
    const QString id = m_devices->getObjectID(path);
    if (id.isEmpty())
        return;
    // Asked for before the deletion, since the object is gone afterwards.
    const quint64 size = m_devices->GetObjectSize(id);
    if (SimulateOnly || m_devices->deleteObject(id, false)) {
        m_deletedBytes += qint64(size);
        ++DeletedCount;
        WriteLog(QStringLiteral("Gelöscht"), path);
    } else {
        // The device manager reports a failed deletion by its return value and LastError, so the
        // error is recorded here and not in the catch of DeleteSurplusFiles.
        ErrorList << QStringLiteral("Fehler: Datei konnte nicht gelöscht werden.: ") + m_devices->LastError +
                         QStringLiteral(": ") + path;
        WriteLog(QStringLiteral("Konnte nicht gelöscht werden"), path);
    }
}

// Works from the bottom up and returns true only if the folder itself was removed. With "A/B"
// empty and nothing else in "A", B goes first and then A; a single file in B keeps both.
bool TLibrarySync::RemoveEmptyFolders(const QString& folder)
{
    // A folder of plain files and folders is read once: it is removed when
    // it held no file and all its folders went, and left alone otherwise.
    QList<syncfiles::TFolderFile> files;
    QStringList subfolders;
    if (syncfiles::ListPlainFolder(folder, files, subfolders, false)) {
        bool empty = files.isEmpty();
        // The loop does not stop at the first subfolder that stays, so empty ones next to it are
        // still cleaned up.
        for (const QString& sub : std::as_const(subfolders))
            if (!RemoveEmptyFolders(folder.endsWith(QLatin1Char('/')) ? folder + sub : folder + QLatin1Char('/') + sub))
                empty = false;
        return empty && QDir().rmdir(folder);
    }
    QDir dir(folder);
    if (!dir.exists())
        return false;
    // Hidden and system folders are included, as they would otherwise keep their parent from being
    // removed.
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        RemoveEmptyFolders(dir.filePath(sub));
    // No bookkeeping is needed on this path: rmdir fails on a folder that still has content, and
    // that result is passed up.
    return QDir().rmdir(folder);
}

void TLibrarySync::RemoveEmptyDeviceFolders(const QString& folder)
{
    QList<TDevicePathEntry> folders = m_devices->FolderPaths;
    // In this order a parent comes before its subfolders. Walked through from the end, "A/B" is
    // handled before "A", so "A" can already be empty when its turn comes.
    std::sort(folders.begin(), folders.end(), [](const TDevicePathEntry& a, const TDevicePathEntry& b) {
        return a.Path.compare(b.Path, Qt::CaseInsensitive) < 0;
    });
    // Without the closing slash the folder itself matches root, while its subfolders are matched
    // with the slash added, which keeps out neighbours with a longer name.
    const QString root = Key(folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder);
    for (int i = int(folders.size()) - 1; i >= 0; --i) {
        const QString k = Key(folders.at(i).Path);
        if (k != root && !k.startsWith(root + QLatin1Char('/')))
            continue;
        const QString id = m_devices->GetFolderObjectID(folders.at(i).Path);
        // Children are looked up at the moment of the visit, so deletions made earlier in this
        // loop count.
        if (!id.isEmpty() && !m_devices->HasChildren(id))
            m_devices->deleteObject(id, false);
    }
}
