// Comparison and transfer of a library sync: what the target holds, whether
// each selected file's copy is current, moved or missing, and the copies,
// moves and transcodings that bring the target up to date. A copy goes to a
// part file beside its target and is renamed into place, so a cancelled or
// killed run leaves no half file under a target name.
#include "sync/LibrarySync.h"

#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "import/Merge.h"
#include "media/Transcoder.h"
#include "sync/PortableDeviceManager.h"
#include "sync/SyncFileOps.h"
#include "tags/ID3Access.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <future>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSender = "TLibrarySync";
const QString kPartPrefix = QStringLiteral(".mmk-part-");
const QString kAudioType = QStringLiteral("{4AD2C85E-5E2D-45E5-8864-4F229E3C6CF0}");
const QString kImageType = QStringLiteral("{EF2107D5-A52A-4243-A26B-62D4176D7603}");
const QString kGenericType = QStringLiteral("{0085E0A6-8D34-45D7-BC5C-447E59C73D48}");
constexpr int kHeadBytes = 20480;

// All but the last name of the path, with its slash.
QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral("/") : path.left(slash + 1);
}
QString NameOf(const QString& path) { return path.section(QLatin1Char('/'), -1); }
QString NewGuidHex() { return QUuid::createUuid().toString(QUuid::Id128).toUpper(); }

// a.compare(b, Qt::CaseInsensitive) < 0, for the order of the target paths:
// the common start and ASCII are compared here, the rest by Qt.
bool PathBefore(const QString& a, const QString& b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0x80 || y >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) < 0;
        const char16_t fx = x >= u'A' && x <= u'Z' ? char16_t(x | 0x20) : x;
        const char16_t fy = y >= u'A' && y <= u'Z' ? char16_t(y | 0x20) : y;
        if (fx != fy)
            return fx < fy;
    }
    return a.size() < b.size();
}

QString HeadMD5(const QByteArray& head)
{
    return QString::fromLatin1(QCryptographicHash::hash(head, QCryptographicHash::Md5).toHex().toUpper());
}

// An open file that closes itself unless released.
struct TOpenFile {
    int Fd = -1;
    TOpenFile() = default;
    explicit TOpenFile(int fd) : Fd(fd) {}
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;
    ~TOpenFile()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    int Release()
    {
        const int fd = Fd;
        Fd = -1;
        return fd;
    }
};

} // namespace

QString TLibrarySync::GetFileHeadMD5(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return NewGuidHex();
    return HeadMD5(f.read(kHeadBytes));
}

bool TLibrarySync::TargetExists(const QString& path) const
{
    if (m_device)
        return !m_devices->getObjectID(path).isEmpty();
    return QFileInfo(path).isFile();
}

// ---- scanning ---------------------------------------------------------------

bool TLibrarySync::ScanTargetFolder(const QString& folder, bool recursive)
{
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    auto take = [&](const QString& name, qint64 size) {
        // Part files of a run that was killed are left-overs, never targets.
        if (name.startsWith(kPartPrefix)) {
            if (!SimulateOnly)
                QFile::remove(base + name);
            return;
        }
        const QString path = base + name;
        const QString key = Key(path);
        if (!TargetFiles.contains(key)) {
            TargetFiles.insert(key, size);
            m_targetNames.insert(key, path);
        }
    };
    // A folder of plain files and folders is listed through one descriptor;
    // anything else the way QDir lists it.
    QList<syncfiles::TFolderFile> plainFiles;
    QStringList subfolders;
    if (syncfiles::ListPlainFolder(folder, plainFiles, subfolders)) {
        for (const syncfiles::TFolderFile& f : std::as_const(plainFiles))
            take(f.Name, f.Size);
    } else {
        QDir dir(folder);
        if (!dir.exists())
            return false;
        const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QFileInfo& fi : files)
            take(fi.fileName(), fi.size());
        if (recursive)
            subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    }
    if (recursive)
        for (const QString& sub : std::as_const(subfolders))
            ScanTargetFolder(base + sub, true);
    return true;
}

bool TLibrarySync::ScanDeviceFolder(const QString& folder)
{
    DoStatus(QCoreApplication::translate("TLibrarySync", "Verzeichnisstruktur wird eingelesen..."));
    m_devices->OpenDevice(m_deviceId, folder);
    if (!m_devices->DirectoryExists(folder) && !m_devices->forceDirectories(folder)) {
        ErrorList << QCoreApplication::translate("TLibrarySync", "Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(folder) +
                         QStringLiteral(".\r\n\r\n") +
                         QCoreApplication::translate("TLibrarySync",
                                                     "Bitte prüfen Sie, ob die Verbindung korrekt hergestellt ist und ob "
                                                     "das Gerät und die Daten im Windows-Explorer verfügbar sind.");
        return false;
    }
    const QString prefix = Key(folder);
    for (const TDevicePathEntry& e : m_devices->ObjectPaths) {
        if (!Key(e.Path).startsWith(prefix) || Key(e.Path + QLatin1Char('/')) == prefix)
            continue;
        const bool isFolder = m_devices->DirectoryExists(e.Path);
        if (isFolder)
            continue;  // folders are cleaned up after the run, not as surplus files
        TargetFiles.insert(Key(e.Path), qint64(m_devices->ObjectIDs.at(e.Object).Size));
        m_targetNames.insert(Key(e.Path), e.Path);
    }
    return true;
}

// ---- comparison -------------------------------------------------------------

void TLibrarySync::CompareHeadsAhead()
{
    m_headChecks.clear();
    m_headCheckOf.clear();
    m_movedTargets.clear();
    if (m_device || !Overwrite)
        return;
    // The copies CompareTrack may read: a record's recorded copy (the helper
    // compares those that the target holds with the source's size).
    for (const QString& key : std::as_const(m_itemOrder)) {
        const TMP3Item* item = Items.value(key);
        if (!item || item->TargetFileName.isEmpty() || (NeedsTranscoding(item->FileName) && IsAudioFile(item->FileName)))
            continue;
        m_headCheckOf.insert(item, int(m_headChecks.size()));
        m_headChecks.push_back(THeadCheck{item, item->TargetFileName, item->FileName, item->FileSize, -1});
    }
}

int TLibrarySync::HeadComparedAhead(const TMP3Item* item, const QString& recorded, const QString& recordedKey) const
{
    const int at = m_headCheckOf.value(item, -1);
    if (at < 0)
        return -1;
    const THeadCheck& check = m_headChecks.at(size_t(at));
    if (check.Recorded != recorded || (!m_movedTargets.isEmpty() && m_movedTargets.contains(recordedKey)))
        return -1;
    return check.Same;
}

void TLibrarySync::CompareTarget()
{
    m_removal.clear();
    m_position = 0;
    m_total = int(Items.size());
    // The heads of the present copies are compared on a helper thread while
    // the targets are named here: it writes nothing but m_headChecks and
    // reads TargetFiles, which the naming leaves alone.
    CompareHeadsAhead();
    std::future<bool> heads;
    if (!m_headChecks.empty())
        heads = syncfiles::RunAside<bool>([this] {
            std::vector<char> copyHead, sourceHead;
            for (THeadCheck& c : m_headChecks) {
                const auto found = TargetFiles.constFind(Key(c.Recorded));
                if (found != TargetFiles.constEnd() && found.value() == c.Size)
                    c.Same = syncfiles::CompareHeads(c.Recorded, c.Size, c.Source, kHeadBytes, copyHead, sourceHead);
            }
            return true;
        });
    QList<QPair<QString, QString>> paths;  // computed path, item key
    for (const QString& key : std::as_const(m_itemOrder)) {
        if (m_cancel)
            break;
        TMP3Item* item = Items.value(key);
        if (!item)
            continue;
        try {
            paths << qMakePair(ComputedPath(item), key);
        } catch (const std::exception& e) {
            ErrorList << QStringLiteral("Fehler: ") + item->FileName + QStringLiteral(": ") + QString::fromUtf8(e.what());
            WriteLog(QStringLiteral("Fehler"), item->FileName + QLatin1Char('\t') + QString::fromUtf8(e.what()));
            m_removal << key;
        }
    }
    std::stable_sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) { return PathBefore(a.first, b.first); });
    if (heads.valid())
        heads.get();
    try {
        for (const auto& p : paths) {
            TMP3Item* item = Items.value(p.second);
            if (item && !CompareTrack(item, p.second, p.first))
                break;
        }
    } catch (...) {
        m_headChecks.clear();
        m_headCheckOf.clear();
        const int n = int(m_removal.size()) - m_movedCount;
        UnchangedCount = n;
        for (const QString& k : std::as_const(m_removal))
            RemoveItem(k);
        throw;
    }
    m_headChecks.clear();
    m_headCheckOf.clear();
    const int n = int(m_removal.size()) - m_movedCount;
    UnchangedCount = qMax(0, n);
    WriteLog(QStringLiteral("Nicht geändert"), n == 1 ? QStringLiteral("1 Titel") : QStringLiteral("%1 Titel").arg(n));
    for (const QString& k : std::as_const(m_removal))
        RemoveItem(k);
    m_removal.clear();
}

bool TLibrarySync::CompareTrack(TMP3Item* item, const QString& key, const QString& computed)
{
    ++m_position;
    if (m_position % 5 == 0 && OnProgress)
        OnProgress(m_position, m_total);
    QString recorded = item->TargetFileName;
    if (recorded.isEmpty())
        recorded = computed;
    PlaylistFolders.insert(FolderOf(computed));
    const QString rk = Key(recorded);
    QString recordedKey = rk;  // Key(recorded), also after a move
    qint64 size = TargetFiles.value(rk, -1);
    if (size < 0)
        size = MatchedFiles.value(rk, -1);
    if (size < 0)
        return m_cancel == 0;
    m_foundOnTarget.insert(key);
    bool same = recorded == computed || recorded.compare(computed, Qt::CaseInsensitive) == 0;
    const bool transcoded = NeedsTranscoding(item->FileName) && IsAudioFile(item->FileName);
    bool current;
    if (!transcoded && Overwrite) {
        current = item->FileSize == size;
        if (current) {
            // The copy is current when its first 20 KB are the source's: the
            // bytes are compared as they are read (a file that cannot be read
            // is never current).
            const int ahead = HeadComparedAhead(item, recorded, rk);
            if (ahead >= 0) {
                current = ahead == 1;
            } else {
                QByteArray head;
                bool read = false;
                if (m_device) {
                    try {
                        read = m_devices->ReadObjectToStream(m_devices->getObjectID(recorded), head, kHeadBytes);
                    } catch (const std::exception& e) {
                        LogException(kSender, recorded, &e);
                        read = false;
                    }
                } else {
                    read = syncfiles::ReadHead(recorded, kHeadBytes, head);
                }
                QByteArray sourceHead;
                current = read && syncfiles::ReadHead(item->FileName, kHeadBytes, sourceHead) && head == sourceHead;
            }
        }
    } else {
        current = QFileInfo(recorded).suffix().compare(QFileInfo(computed).suffix(), Qt::CaseInsensitive) == 0;
    }
    bool moveFailed = false;
    if (current && recorded != computed) {
        bool moved = SimulateOnly;
        if (!SimulateOnly) {
            // What a later record's copy at either path holds is no longer
            // what its head comparison read.
            m_movedTargets.insert(rk);
            m_movedTargets.insert(Key(computed));
            int code = 0;
            moved = MoveTargetFile(recorded, computed, code);
        }
        if (moved) {
            if (!CopyAll)
                ++m_movedCount;
            ++MovedCount;
            WriteLog(QStringLiteral("Verschoben"), recorded + QLatin1Char('\t') + computed);
            if (!SimulateOnly && !item->IsMetadata) {
                auto q = CreateQuery(TQueryMode::ReadOnly);
                q->SQL = QStringLiteral("Update tagrel set filename = ? where tagid = ? and trackid = ?");
                q->Params = {computed, m_tagId, item->TrackID};
                q->ExecSQL();
            }
            TargetFiles.remove(rk);
            same = true;
            recorded = computed;
            recordedKey = Key(computed);
        } else {
            same = false;
            moveFailed = true;
        }
    }
    if (current && !CopyAll && !moveFailed)
        m_removal << key;
    // A current copy that no row names yet (a run that stopped after the
    // copy went into place, before its batch named it): its row names it
    // now, as the file is there.
    if (current && !moveFailed && !SimulateOnly && !item->IsMetadata && item->TargetFileName.isEmpty()) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("Update tagrel set filename = ? where tagid = ? and trackid = ?");
        q->Params = {m_targetNames.value(recordedKey, recorded), m_tagId, item->TrackID};
        q->ExecSQL();
    }
    if (same) {
        TargetFiles.remove(recordedKey);
        MatchedFiles.insert(recordedKey, size);
    }
    return m_cancel == 0;
}

bool TLibrarySync::MoveTargetFile(const QString& from, const QString& to, int& errorCode)
{
    errorCode = 0;
    if (m_device) {
        const QString id = m_devices->getObjectID(from);
        if (id.isEmpty()) {
            errorCode = ENOENT;
            return false;
        }
        try {
            if (Key(FolderOf(from)) != Key(FolderOf(to))) {
                m_devices->forceDirectories(FolderOf(to));
                return m_devices->moveObject(id, FolderOf(to).chopped(1), QString(), from, NameOf(to));
            }
            return m_devices->renameObject(id, NameOf(to), NameOf(to));
        } catch (const std::exception& e) {
            LogException(kSender, from, &e);
            errorCode = -1;
            return false;
        }
    }
    if (!QDir().mkpath(QFileInfo(to).path())) {
        errorCode = errno ? errno : EACCES;
        return false;
    }
    if (from.compare(to, Qt::CaseInsensitive) != 0 && QFileInfo::exists(to))
        QFile::remove(to);
    if (QFile::rename(from, to))
        return true;
    // Across file systems: a copy beside the target, renamed into place.
    QString text;
    if (CopyToFolderTarget(from, to, errorCode, text) && QFile::remove(from))
        return true;
    if (!errorCode)
        errorCode = errno ? errno : EIO;
    return false;
}

// ---- copy step --------------------------------------------------------------

void TLibrarySync::CopyFiles()
{
    m_position = 0;
    m_total = int(Items.size());
    QList<TWorkEntry> work;
    for (const QString& key : std::as_const(m_itemOrder)) {
        if (m_cancel)
            break;
        TMP3Item* item = Items.value(key);
        if (!item)
            continue;
        try {
            work << TWorkEntry{TargetNameOf(item), item};
        } catch (const std::exception& e) {
            LogException(kSender, item->FileName, &e);
        }
    }
    std::stable_sort(work.begin(), work.end(), [](const TWorkEntry& a, const TWorkEntry& b) {
        return PathBefore(a.Target, b.Target);
    });
    TransferFiles(work);
    if (OnProgress)
        OnProgress(-1, -1);
}

void TLibrarySync::TransferFiles(QList<TWorkEntry>& work)
{
    // The copies are synced in batches, not one by one: a sync per file
    // costs more than the copy of a song. A batch keeps its files open until
    // its sync, so it stays well below the limit of open files.
    int batchFiles = 256;
    struct rlimit files;
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        batchFiles = int(qBound<rlim_t>(1, (files.rlim_cur / 4), rlim_t(batchFiles)));
    const int kBatchFiles = batchFiles;
    constexpr qint64 kBatchBytes = qint64(512) << 20;
    struct TFlushAtEnd {
        TLibrarySync* Sync;
        ~TFlushAtEnd() { RunLogged([&] { Sync->flushTransferBatch(); }); }
    } flushAtEnd{this};
    for (const TWorkEntry& entry : std::as_const(work)) {
        if (m_unsyncedFiles.size() >= kBatchFiles || m_unsyncedBytes >= kBatchBytes)
            flushTransferBatch();
        if (m_cancel)
            break;
        QCoreApplication::processEvents();
        ++m_position;
        DoProgress(m_position, m_total);
        try {
            TransferOne(entry);
        } catch (const std::exception& e) {
            // One file's failure never ends the run.
            const QString text = QString::fromUtf8(e.what());
            ErrorList << QStringLiteral("Fehler: Datei konnte nicht kopiert werden.: ") + text + QStringLiteral(": ") +
                             entry.Item->FileName + QStringLiteral(" -> ") + entry.Target;
            WriteLog(QStringLiteral("Fehler: Datei konnte nicht kopiert werden."),
                     entry.Item->FileName + QLatin1Char('\t') + entry.Target + QLatin1Char('\t') + text);
        }
        if (AfterFileTransferred)
            AfterFileTransferred(entry.Target);
    }
}

void TLibrarySync::TransferOne(const TWorkEntry& entry)
{
    TMP3Item* item = entry.Item;
    QString source = item->FileName;
    if (QFileInfo(source).suffix().size() > 32 && !QFileInfo::exists(source))
        source.chop(32);
    QString target = entry.Target;
    int errorCode = 0;
    bool logMark = false;
    QString errorText;
    if (source == target)
        return;
    if (SimulateOnly) {
        const QString shown = !item->IsMetadata && NeedsTranscoding(source) && IsAudioFile(source) ? ComputedPath(item) : target;
        WriteLog(QStringLiteral("Kopiert"), source + QLatin1Char('\t') + shown);
        ++CopiedCount;
        return;
    }
    // A title whose source vanished is an error of its own, before anything
    // on the target changes. On a folder target the source is opened here,
    // once, for its copy.
    TOpenFile sourceFile;
    int sourceError = 0;
    bool sourceExists;
    if (m_device) {
        sourceExists = QFileInfo::exists(source);
    } else {
        sourceFile.Fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        sourceError = sourceFile.Fd < 0 ? errno : 0;
        sourceExists = sourceFile.Fd >= 0 || (sourceError != ENOENT && sourceError != ENOTDIR && QFileInfo::exists(source));
    }
    if (!sourceExists && !TargetFiles.contains(Key(source))) {
        RegisterCopyResult(false, false, ENOENT, source, target, item, QString());
        return;
    }
    if (m_device) {
        if (!m_devices->forceDirectories(FolderOf(target))) {
            RegisterCopyResult(false, false, -1, source, target, item,
                               QCoreApplication::translate("TLibrarySync", "Es konnte kein neuer Ordner auf dem Mediengerät angelegt werden."));
            return;
        }
    } else if (!EnsureTargetFolder(FolderOf(target))) {
        RegisterCopyResult(false, false, errno ? errno : EACCES, source, target, item, QString());
        return;
    }
    if (!m_device && IgnoreReadOnly && ::access(QFile::encodeName(target).constData(), F_OK) == 0)
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);

    const QString trackKey = QString::number(item->TrackID);
    if (!item->IsMetadata && (ImportedTracks.contains(trackKey) || TargetFiles.contains(Key(source)))) {
        // A file the import found on the target: it moves to its place.
        bool ok = true;
        if (source.compare(target, Qt::CaseInsensitive) != 0) {
            if (TargetExists(target)) {
                ok = m_device ? m_devices->deleteObject(m_devices->getObjectID(source), false) : QFile::remove(source);
            } else {
                ok = MoveTargetFile(source, target, errorCode);
            }
            if (ok && !m_device) {
                // The title follows its file to the place the rules give it.
                for (const char* column : {"filename", "sourcefilename"}) {
                    auto q = CreateQuery(TQueryMode::ReadOnly);
                    q->SQL = QStringLiteral("update title set %1 = ? where %1 = ?").arg(QLatin1String(column));
                    q->Params = {target, source};
                    q->ExecSQL();
                }
            }
            if (!ok && !errorCode)
                errorCode = EIO;
        } else {
            logMark = true;
        }
        FixTargetCase(ok, source, errorCode, logMark, target);
        RegisterCopyResult(ok, logMark, errorCode, source, target, item, QString());
        return;
    }
    if (item->IsPlaylist && m_device) {
        RegisterCopyResult(true, true, 0, source, target, item, QString());
        return;
    }
    const bool transcode = !item->IsMetadata && NeedsTranscoding(source) && IsAudioFile(source);
    if (m_device) {
        if (IsPlaylistFile(source))
            return;
        QString local = source;
        QString temp;
        QString type = IsAudioFile(source) ? kAudioType
                                           : (IsImageExtension(QLatin1Char('.') + QFileInfo(source).suffix()) ? kImageType : kGenericType);
        bool ok = true;
        if (transcode) {
            temp = CreateTempFileName(QLatin1Char('.') + Extension, true);
            target = FolderOf(target) + QFileInfo(target).completeBaseName() + QLatin1Char('.') + Extension;
            ok = TranscodeTo(item, source, temp, errorText);
            if (ok)
                local = temp;
            else
                errorCode = -1;
        }
        if (ok)
            ok = CopyFileToDevice(target, local, type);
        if (!ok && errorCode == 0) {
            errorCode = -1;
            errorText = m_devices->LastError.isEmpty() ? QCoreApplication::translate("TLibrarySync", "Gerätefehler") : m_devices->LastError;
        }
        if (!temp.isEmpty())
            QFile::remove(temp);
        FixTargetCase(ok, source, errorCode, logMark, target);
        RegisterCopyResult(ok, logMark, errorCode, source, target, item, errorText);
        return;
    }
    bool ok;
    if (transcode) {
        target = FolderOf(target) + QFileInfo(target).completeBaseName() + QLatin1Char('.') + Extension;
        // The encoder writes beside the target under a part name, so a failed
        // or cancelled run never leaves half a file under the target's name.
        const QString part = FolderOf(target) + kPartPrefix + NewGuidHex() + QLatin1Char('.') + Extension;
        ok = TranscodeTo(item, source, part, errorText);
        if (ok && ::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
            errorText = GetOSErrorText(errno);
            ok = false;
        }
        if (!ok) {
            QFile::remove(part);
            errorCode = -1;
        } else {
            const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
            struct stat st;
            AddToBatch(target, fd, fd >= 0 && ::fstat(fd, &st) == 0 ? qint64(st.st_size) : 0);
        }
    } else {
        if (sourceFile.Fd < 0)
            errno = sourceError;
        ok = CopyIntoBatch(sourceFile.Fd, source, target, errorCode, errorText);
    }
    FixTargetCase(ok, source, errorCode, logMark, target);
    RegisterCopyResult(ok, logMark, errorCode, source, target, item, errorText);
}

bool TLibrarySync::EnsureTargetFolder(const QString& folder)
{
    if (m_readyFolders.contains(folder))
        return true;
    if (!QDir().mkpath(folder))
        return false;
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    m_readyFolders.insert(folder, quint64(st.st_dev));
    return true;
}

void TLibrarySync::AddToBatch(const QString& path, int fd, qint64 bytes)
{
    const QString folder = FolderOf(path);
    m_unsyncedFiles << TUnsyncedFile{path, fd, m_readyFolders.value(folder)};
    m_unsyncedFolders.insert(folder);
    m_unsyncedBytes += bytes;
}

bool TLibrarySync::CopyIntoBatch(int sourceFd, const QString& source, const QString& target, int& errorCode,
                                 QString& errorText)
{
    errorCode = 0;
    errorText.clear();
    m_copyCancel = false;
    if (sourceFd < 0) {
        const int err = errno ? errno : EIO;
        ::WriteLog(kSender, LOG_INFO, QStringLiteral("Cannot open \"%1\": %2").arg(source, GetOSErrorText(err)));
        errorCode = m_cancel ? 0 : err;
        return false;
    }
    struct stat st;
    if (::fstat(sourceFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        errorCode = m_cancel ? 0 : EINVAL;
        return false;
    }
    // A short hidden name beside the target: the target's own name may
    // already use all the bytes a name can have.
    const QString folder = FolderOf(target);
    QString part = folder + kPartPrefix + NewGuidHex();
    TOpenFile out(::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.Fd < 0 && errno == ENOENT) {
        // The folder went away during the run: it is made again.
        m_readyFolders.remove(folder);
        if (EnsureTargetFolder(folder))
            out.Fd = ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (out.Fd < 0) {
        const int err = errno ? errno : EACCES;
        ::WriteLog(kSender, LOG_INFO, QStringLiteral("Cannot write into the folder of \"%1\": %2").arg(target, GetOSErrorText(err)));
        errorCode = m_cancel ? 0 : err;
        return false;
    }
    const QByteArray partName = QFile::encodeName(part);
    auto failed = [&](int err) {
        ::close(out.Release());
        ::unlink(partName.constData());
        ::WriteLog(kSender, LOG_INFO, QStringLiteral("Copy of \"%1\" to \"%2\" failed: %3").arg(source, target, GetOSErrorText(err)));
        return false;
    };
    qint64 copied = 0;
    const int err = syncfiles::CopyFileData(sourceFd, out.Fd, copied, &m_copyCancel, [] {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() == app->thread())
            QCoreApplication::processEvents();
    });
    if (err != 0) {
        errorCode = m_cancel ? 0 : err;
        return failed(err);
    }
    ::fchmod(out.Fd, st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.Fd, times);
    // The writeback starts now, while the next files are copied; the batch's
    // sync then only waits for what is still on its way.
    ::sync_file_range(out.Fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // rename(2) replaces an older copy in one step: a failure leaves it.
    if (::rename(partName.constData(), QFile::encodeName(target).constData()) != 0) {
        errorCode = errno ? errno : EACCES;
        return failed(errorCode);
    }
    AddToBatch(target, out.Release(), copied);
    return true;
}

QStringList TLibrarySync::SyncBatchFiles()
{
    // Every file of the batch was opened before it was written, so a write
    // error of the disk since then reaches these syncs. On a journalling file
    // system the files and then their folders are synced each on their own,
    // many at once: the file system commits the waiting syncs together, and
    // nothing else that waits on that file system (other programs' writes)
    // is waited for. A FAT file system has no journal and would write its
    // table once per file: it gets one file system sync (data and names),
    // and where that reports an error each file is synced on its own to name
    // the ones that failed.
    constexpr int kConcurrentSyncs = 32;
    const int count = int(m_unsyncedFiles.size());
    // Written by the concurrent syncs, each its own element.
    std::vector<int> errors(size_t(count), 0);
    bool perFile = true;
    if (m_fatNames) {
        QHash<quint64, int> deviceResult;
        for (const TUnsyncedFile& f : std::as_const(m_unsyncedFiles))
            if (f.Fd >= 0 && !deviceResult.contains(f.Device))
                deviceResult.insert(f.Device, ::syncfs(f.Fd) == 0 ? 0 : errno);
        perFile = false;
        for (int i = 0; i < count; ++i) {
            const TUnsyncedFile& f = m_unsyncedFiles.at(i);
            if (f.Fd < 0 || deviceResult.value(f.Device) == 0)
                continue;
            perFile = true;
            if (::fdatasync(f.Fd) != 0)
                errors[size_t(i)] = errno;
        }
    } else {
        syncfiles::RunConcurrently(count, kConcurrentSyncs, [&](int i) {
            const int fd = m_unsyncedFiles.at(i).Fd;
            if (fd >= 0 && ::fdatasync(fd) != 0)
                errors[size_t(i)] = errno;
        });
    }
    if (perFile) {
        const QStringList folders(m_unsyncedFolders.cbegin(), m_unsyncedFolders.cend());
        syncfiles::RunConcurrently(int(folders.size()), kConcurrentSyncs, [&](int i) { SyncFolder(folders.at(i)); });
    }
    QStringList failed;
    for (int i = 0; i < count; ++i) {
        const TUnsyncedFile& f = m_unsyncedFiles.at(i);
        int& error = errors[size_t(i)];
        if (f.Fd >= 0 && ::close(f.Fd) != 0 && !error)
            error = errno;
        if (error) {
            if (failed.isEmpty())
                m_batchError = error;
            failed << f.Path;
            ::WriteLog(kSender, LOG_WARN, QStringLiteral("Not synced: \"%1\": %2").arg(f.Path, GetOSErrorText(error)));
        }
    }
    return failed;
}

void TLibrarySync::flushTransferBatch()
{
    QStringList failed;
    if (!m_unsyncedFiles.isEmpty()) {
        failed = SyncBatchFiles();
        if (!failed.isEmpty()) {
            // A copy the disk did not take is no copy: it goes, and no row
            // names it (an older copy it replaced is gone with it).
            const QString description = GetOSErrorText(m_batchError);
            for (const QString& f : std::as_const(failed)) {
                QFile::remove(f);
                --CopiedCount;
                auto q = CreateQuery(TQueryMode::ReadOnly);
                q->SQL = QStringLiteral("Update tagrel set filename = '' where tagid = ? and filename = ?");
                q->Params = {m_tagId, f};
                q->ExecSQL();
                ErrorList << QStringLiteral("Fehler: Datei konnte nicht kopiert werden.") + QStringLiteral(": ") + description +
                                 QStringLiteral(": ") + f;
                WriteLog(QStringLiteral("Fehler: Datei konnte nicht kopiert werden."), f + QLatin1Char('\t') + description);
            }
        }
    }
    const QList<QPair<QString, int>> rows = m_pendingRows;
    m_unsyncedFiles.clear();
    m_unsyncedFolders.clear();
    m_pendingRows.clear();
    m_unsyncedBytes = 0;
    for (const auto& row : rows) {
        if (failed.contains(row.first))
            continue;
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("Update tagrel set filename = ? where tagid = ? and trackid = ?");
        q->Params = {row.first, m_tagId, row.second};
        q->ExecSQL();
    }
    if (m_log)
        m_log->flush();
}

bool TLibrarySync::CopyToFolderTarget(const QString& source, const QString& target, int& errorCode, QString& errorText,
                                      bool durable)
{
    // A short hidden name beside the target: the target's own name may
    // already use all the bytes a name can have.
    const QString part = FolderOf(target) + kPartPrefix + NewGuidHex();
    QFile::remove(part);
    m_copyCancel = false;
    if (!CopyFileWithProgress(source, part, false, &m_copyCancel, {}, durable)) {
        errorCode = m_cancel ? 0 : (LastCopyFileError ? LastCopyFileError : EIO);
        QFile::remove(part);
        return false;
    }
    // rename(2) replaces an older copy in one step: a failure leaves it.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        errorCode = errno ? errno : EACCES;
        errorText.clear();
        QFile::remove(part);
        return false;
    }
    return true;
}

bool TLibrarySync::TranscodeTo(TMP3Item* item, const QString& source, const QString& output, QString& errorText)
{
    Q_UNUSED(item);
    try {
        TID3Access tagAccess;
        TTranscoder t;
        t.SetTagAccess(&tagAccess);
        t.SetCommandLine(CommandLine.isEmpty() ? TTranscoder::DefaultCommandLine() : CommandLine);
        t.SetTargetExtension(QLatin1Char('.') + Extension);
        t.SetReencodeSameFormat(TranscodeSameType);
        t.SetWriteWav(WriteWav);
        // The run works on the window's thread: its events go on while the
        // encoder runs, and a Cancel ends the encoder (reaped before the
        // call returns) instead of waiting for the file.
        t.ShouldStop = [this] {
            QCoreApplication* app = QCoreApplication::instance();
            if (app && QThread::currentThread() == app->thread())
                QCoreApplication::processEvents();
            return m_cancel != 0;
        };
        QFile::remove(output);
        if (t.Transcode(source, output, source, false) && QFileInfo::exists(output))
            return true;
        errorText = t.Message().isEmpty() ? QStringLiteral("transcoding failed") : t.Message();
    } catch (const std::exception& e) {
        errorText = QString::fromUtf8(e.what());
    }
    return false;
}

bool TLibrarySync::CopyFileToDevice(const QString& devicePath, const QString& localFile, const QString& contentType)
{
    const QString existing = m_devices->getObjectID(devicePath);
    if (!existing.isEmpty())
        m_devices->deleteObject(existing, false);
    const QString parent = m_devices->GetFolderObjectID(FolderOf(devicePath));
    if (parent.isEmpty())
        return false;
    QString newId;
    try {
        m_devices->CreateObjectWithContent(parent, localFile, newId, {}, contentType, NameOf(devicePath), devicePath);
    } catch (const std::exception& e) {
        m_devices->LastError = QString::fromUtf8(e.what());
        LogException(kSender, devicePath, &e);
        return false;
    }
    return !newId.isEmpty();
}

void TLibrarySync::FixTargetCase(bool success, const QString& source, int& errorCode, bool& logMark, const QString& target)
{
    if (!success || source.compare(target, Qt::CaseInsensitive) != 0 || NameOf(source) == NameOf(target))
        return;
    logMark = false;
    if (m_device) {
        m_devices->renameObject(m_devices->getObjectID(target), NameOf(source), NameOf(source));
    } else if (!QFile::rename(target, FolderOf(target) + NameOf(source))) {
        errorCode = errno ? errno : EACCES;
    }
}

void TLibrarySync::RegisterCopyResult(bool success, bool logMark, int errorCode, const QString& source,
                                      const QString& target, TMP3Item* item, const QString& errorText)
{
    if (success) {
        if (!logMark) {
            WriteLog(QStringLiteral("Kopiert"), source + QLatin1Char('\t') + target);
            ++CopiedCount;
        }
        PlaylistFolders.insert(FolderOf(target));
        // The row names the copy once its batch is on disk.
        if (!item->IsMetadata)
            m_pendingRows << qMakePair(target, item->TrackID);
        return;
    }
    if (errorCode == 0)
        return;
    const QString description = errorCode == -1 ? errorText : GetOSErrorText(errorCode);
    ErrorList << QStringLiteral("Fehler: Datei konnte nicht kopiert werden.") + QStringLiteral(": ") + description +
                     QStringLiteral(": ") + item->FileName + QStringLiteral(" -> ") + target;
    WriteLog(QStringLiteral("Fehler: Datei konnte nicht kopiert werden."),
             source + QLatin1Char('\t') + target + QLatin1Char('\t') + description);
}
