// Folder scan and import batches: the walk over folders or a list of files,
// one savepoint per folder pass, compilations recognised across a folder,
// the run's statistics and the reorganisation check that closes a batch.
#include "import/Merge.h"
#include "import/MergeImportRun.h"
#include "import/MergeImportStep.h"
#include "import/MergeMaintenance.h"

#include "core/Logging.h"
#include "core/NameRepairs.h"
#include "core/NativeFileNames.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "database/Reorg.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
#include "database/LibraryHolder.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TimeEstimater.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStringDecoder>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <sqlite3.h>

namespace {

const QString kImportSection = QStringLiteral("Settings\\Import");

double NowDays()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
}

QString WithDelimiter(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QList<QPair<QString, int>> AsPairList(const QMap<QString, int>& m)
{
    QList<QPair<QString, int>> l;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        l.append({it.key(), it.value()});
    return l;
}

// Decodes a folder settings file: UTF-16 with a byte-order mark, UTF-8 when
// the bytes are valid UTF-8, else Windows-1252.
QString DecodeIniText(const QByteArray& raw)
{
    if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
        QStringDecoder d(raw.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return d.decode(raw.mid(2));
    }
    QByteArray body = raw.startsWith("\xEF\xBB\xBF") ? raw.mid(3) : raw;
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString s = utf8.decode(body);
    if (!utf8.hasError())
        return s;
    QStringDecoder cp(QStringLiteral("windows-1252").toLatin1().constData());
    if (cp.isValid())
        return cp.decode(body);
    return QString::fromLatin1(body);
}

// The value of one key of one section of an ini text; names ignore case.
QString IniValue(const QString& text, const QString& section, const QString& key, const QString& def)
{
    bool inSection = false;
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return def;
}

// The engine's process priority is lowered for a scan only when it can be
// raised again afterwards: without RLIMIT_NICE headroom Linux refuses that.
struct TScanPriority {
    bool changed = false;
    int old = 0;
    void lower(int priorityClass)
    {
        errno = 0;
        old = getpriority(PRIO_PROCESS, 0);
        if (errno != 0)
            return;
        // The below-normal class and the idle class of the settings.
        const int wanted = priorityClass == 64 ? 19 : (priorityClass == 16384 ? 5 : old);
        if (wanted <= old)
            return;
        struct rlimit rl {};
        const bool canRestore = getrlimit(RLIMIT_NICE, &rl) == 0 &&
                                (rl.rlim_cur == RLIM_INFINITY || 20 - int(rl.rlim_cur) <= old);
        if (!canRestore) {
            WriteLog("TMerge", LOG_INFO,
                     QStringLiteral("Scan priority kept at %1: the system would not allow it back afterwards").arg(old));
            return;
        }
        if (setpriority(PRIO_PROCESS, 0, wanted) == 0)
            changed = true;
    }
    void restore()
    {
        if (changed && setpriority(PRIO_PROCESS, 0, old) != 0)
            WriteLog("TMerge", LOG_WARN, QStringLiteral("Scan priority could not be restored: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        changed = false;
    }
};

// The connection's change count right after the last commit between
// folders: a commit with nothing written since is passed over, because
// opening the next transaction costs a memory probe each time.
sqlite3* g_outerHandle = nullptr;
long long g_outerChanges = -1;

// True when the outer transaction holds nothing unwritten now: committed, or
// nothing written since the last commit. A failed commit is logged, and with
// raise it is raised too.
bool OuterCommit(bool raise = false)
{
    if (!GlobalConnection)
        return false;
    sqlite3* h = GlobalConnection->Handle();
    if (h && h == g_outerHandle && GlobalConnection->InTransaction && GlobalConnection->SavepointDepth == 0 &&
        sqlite3_total_changes64(h) == g_outerChanges)
        return true;
    try {
        GlobalConnection->MmkCommitTrans();
        GlobalConnection->EnsureTransaction();
        g_outerHandle = GlobalConnection->Handle();
        g_outerChanges = g_outerHandle ? sqlite3_total_changes64(g_outerHandle) : -1;
        return true;
    } catch (const std::exception& e) {
        g_outerHandle = nullptr;
        WriteLog("TMerge", LOG_WARN, QStringLiteral("Commit between folders failed: ") + QString::fromUtf8(e.what()));
        if (raise)
            throw;
        return false;
    }
}

// A folder scan stores its finished folders a few at a time: each commit
// waits for the disk several times, which for album folders of ten files
// was a third of the scan. The bounds keep what a crash can take back small
// (at most this many folders, or this much time of work, and never a folder
// reported as stored; a folder that holds only subfolders, whose pass took
// no files, is no work to lose and does not count), and a program waiting
// to write gets its turn at the next folder, as it did when every folder
// was committed.
// (The settings "ScanCommitFolders" and "ScanCommitMilliseconds" of
// Settings\Import change the bounds.)
constexpr int kMaxFoldersPerCommit = 64;
constexpr int kMaxCommitDelayMs = 1000;
// Below this much free space in the library's folder every folder is
// committed on its own, so that a disk that fills up keeps the folders
// finished before it did.
constexpr qint64 kMinFreeBytesForBatches = 100LL << 20;

qint64 MonotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool LibraryFolderHasRoom()
{
    if (!GlobalConnection || GlobalConnection->Database.isEmpty())
        return false;
    struct statvfs st {};
    const QByteArray folder = QFile::encodeName(QFileInfo(GlobalConnection->Database).absolutePath());
    if (::statvfs(folder.constData(), &st) != 0)
        return false;
    return qint64(st.f_bavail) * qint64(st.f_frsize) >= kMinFreeBytesForBatches;
}

} // namespace

TMergeImportRun::TMergeImportRun(TMergeContext& context, TMergeImportStep& importStep, TMergeMaintenance& maintenance)
    : C(context), m_importStep(importStep), m_maintenance(maintenance)
{
}

void TMergeImportRun::StoreFolders(bool whenDue)
{
    // A caller that keeps its transaction open (a drop that its preview can
    // still take back) ends it itself: a commit here would release its level
    // and keep what Cancel must take back.
    if (C.KeepTransactionOpen) {
        m_unstoredFolders = m_unstoredFilledFolders = 0;
        return;
    }
    if (whenDue && m_batchFolderCommits && m_unstoredFolders > 0 && m_unstoredFilledFolders < m_commitFolders &&
        MonotonicMs() - m_unstoredSinceMs < m_commitDelayMs && LibraryFolderHasRoom() &&
        !(GlobalConnection && AnotherProgramWaitsToWrite(GlobalConnection->Database)))
        return;
    // Commits every level, the folders' shared one included. Folders that
    // waited in it are lost when that fails: the scan ends with the error,
    // as it did when each folder's own commit failed.
    const bool holdsFolders = m_batchLevelOpen && m_unstoredFolders > 0;
    m_batchLevelOpen = false;
    bool stored = false;
    try {
        stored = OuterCommit(holdsFolders);
    } catch (...) {
        m_unstoredFolders = m_unstoredFilledFolders = 0;
        throw;
    }
    if (!stored || m_unstoredFolders == 0)
        return;
    m_unstoredFilledFolders = 0;
    const int folders = std::exchange(m_unstoredFolders, 0);
    if (C.OnFoldersStored)
        RunLogged([&] { C.OnFoldersStored(folders); });
}

void TMergeImportRun::noteFolderReleased(bool withFiles)
{
    if (m_unstoredFolders++ == 0)
        m_unstoredSinceMs = MonotonicMs();
    if (withFiles)
        ++m_unstoredFilledFolders;
}

bool TMergeImportRun::IsScanSkippedName(const QString& name)
{
    static const QStringList kSkipped = {QStringLiteral("melomk.inf"), QStringLiteral("melomk.ini"),
                                         QStringLiteral("desktop.ini"), QStringLiteral("thumbs.db")};
    return kSkipped.contains(name.toLower()) || name.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive);
}

bool TMergeImportRun::ScanFileExists(const QString& path)
{
    return QFileInfo::exists(ScanLocalPath(path));
}



bool TMergeImportRun::FolderIniSkips(const QString& folder)
{
    return FolderIniSkipsNative(QFile::encodeName(WithDelimiter(folder)));
}

bool TMergeImportRun::FolderIniSkipsNative(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool skips = FolderIniSkipsAt(fd);
    ::close(fd);
    return skips;
}

bool TMergeImportRun::FolderIniSkipsAt(int folderFd)
{
    // Opened without waiting and read only when it is a regular file: a
    // FIFO of that name would hold the scan.
    const int fd = ::openat(folderFd, "folder.ini", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    QByteArray raw(65536, Qt::Uninitialized);
    const ssize_t got = ::read(fd, raw.data(), size_t(raw.size()));
    ::close(fd);
    raw.resize(got > 0 ? qsizetype(got) : 0);
    const QString v = IniValue(DecodeIniText(raw), QStringLiteral("Melomark"), QStringLiteral("SkipFolder"),
                               QStringLiteral("false"));
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    return v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || (ok && n != 0);
}

QString TMergeImportRun::MetadataSubfolderName()
{
    TSettings* settings = GlobalSettings();
    return settings && settings->AlbumMetadataInSubfolder ? settings->AlbumMetadataSubfolderName.trimmed() : QString();
}

bool TMergeImportRun::ScanPassesOverSubfolder(const QString& folder, const QString& name) const
{
    if (name.compare(QLatin1String(".Melomk.tag"), Qt::CaseInsensitive) == 0)
        return true;
    const QString metaName = MetadataSubfolderName();
    if (!metaName.isEmpty() && name.compare(metaName, Qt::CaseInsensitive) == 0)
        return true;
    const QString base = WithDelimiter(folder) + name;
    return C.UseFolderInfoFiles && (QFileInfo::exists(ScanLocalPath(base + QStringLiteral("/Melomk.ini"))) ||
                                    QFileInfo::exists(ScanLocalPath(base + QStringLiteral("/Melomk.inf"))));
}

QStringList TMergeImportRun::ListScanFolder(const QString& folder, QStringList* subfolders, QString* listError,
                                            QHash<QString, QString>* refused, QList<TFolderNotEntered>* notEntered)
{
    QStringList files;
    const QString local = ScanLocalPath(folder);
    const QByteArray native = QFile::encodeName(local);
    DIR* d = ::opendir(native.constData());
    if (!d) {
        const QString err = QString::fromLocal8Bit(std::strerror(errno));
        WriteLog("TMerge", LOG_ERROR, QStringLiteral("Cannot list folder \"%1\": %2").arg(folder, err));
        if (listError)
            *listError = err;
        return files;
    }
    const QByteArray base = native.endsWith('/') ? native : native + '/';
    while (dirent* e = ::readdir(d)) {
        QString name = QFile::decodeName(e->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QByteArray rawName(e->d_name);
        const bool valid = NativeNameRoundTrips(rawName);
        const QByteArray fullNative = base + rawName;
        // Looked at relative to the folder: an entry whose path is too long
        // for the system is still seen, and answered.
        struct stat st {};
        const bool seen = ::fstatat(::dirfd(d), e->d_name, &st, 0) == 0;
        const int statError = seen ? 0 : errno;
        const QString shown = valid ? name : EscapedNativeName(rawName);
        if (seen && S_ISDIR(st.st_mode)) {
            // Entered as "folder/" with a name below it.
            if (fullNative.size() + 1 >= MaxPathBytes()) {
                if (notEntered)
                    notEntered->append({fullNative, true});
            } else if (!valid) {
                if (notEntered)
                    notEntered->append({fullNative, false});
            } else if (subfolders) {
                subfolders->append(name);
            }
            continue;
        }
        if (!seen || fullNative.size() > MaxPathBytes()) {
            // Listed under its name as it can be shown; the import refuses it.
            const QString reason = !seen ? EntryUnreadableReason(QString::fromLocal8Bit(std::strerror(statError)))
                                         : PathTooLongReason(fullNative.size());
            WriteLog("TMerge", LOG_WARN, QStringLiteral("Not read: \"%1%2\": %3").arg(WithDelimiter(folder), shown, reason));
            if (refused)
                refused->insert(shown, reason);
            files.append(shown);
            continue;
        }
        if (!valid && refused) {
            // The import reaches files by names that survive QString; a name
            // that does not gets a valid one in its folder first, or its
            // file is refused under the name with its bytes escaped.
            QString error;
            const QString renamed = C.PortableDeviceMode ? QString() : RenameToValidNameRecorded(fullNative, &error);
            if (C.PortableDeviceMode)
                error = QStringLiteral("a device's file is not renamed");
            if (renamed.isEmpty()) {
                WriteLog("TMerge", LOG_WARN, QStringLiteral("The name of \"%1%2\" is no valid UTF-8 and cannot be mended: %3")
                                                 .arg(WithDelimiter(folder), shown, error));
                refused->insert(shown, QCoreApplication::translate("TMerge", "Der Dateiname ist kein gültiges UTF-8 und kann nicht berichtigt werden: %1").arg(error));
                name = shown;
            } else {
                name = renamed.mid(renamed.lastIndexOf(QLatin1Char('/')) + 1);
                WriteLog("TMerge", LOG_INFO, QStringLiteral("File renamed to a valid name before its import: \"%1%2\" -> \"%3\"")
                                                 .arg(WithDelimiter(folder), shown, name));
                if (C.OnFileRenamed)
                    RunLogged([&] { C.OnFileRenamed(WithDelimiter(folder) + shown, WithDelimiter(folder) + name); });
            }
        }
        files.append(name);
    }
    ::closedir(d);
    files.sort();
    // A file renamed while the folder was read may be read again under its new name.
    files.removeDuplicates();
    if (subfolders) {
        subfolders->sort();
        subfolders->removeDuplicates();
    }
    return files;
}

bool TMergeImportRun::EnterScanFolderOnce(const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ScanLocalPath(folder)).constData(), &st) != 0)
        return true;
    const QPair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
    if (m_scanVisited.contains(id)) {
        WriteLog("TMerge", LOG_INFO, QStringLiteral("Folder reached a second time, passed over: ") + folder);
        return false;
    }
    m_scanVisited.insert(id);
    return true;
}

int TMergeImportRun::CountFolderFiles(const QString& folder, bool recurse)
{
    // Counted as the scan answers them, folder by folder in the scan's
    // order: a folder that cannot be listed is one answer, the files below
    // a folder not entered are answered one by one. The folders wait on a
    // stack of their own, however deep the tree.
    struct TCountedFolder {
        QString Folder;
        QStringList Subfolders;
        qsizetype Next = 0;
        QList<TFolderNotEntered> NotEntered;
    };
    QList<TCountedFolder> open;
    int n = 0;
    auto countNames = [&](const QStringList& names) {
        for (const QString& f : names)
            if (!IsScanSkippedName(f))
                ++n;
    };
    auto enter = [&](const QString& path) {
        if (C.OnFolder)
            RunLogged([&] { C.OnFolder(path); });
        bool skip = false;
        if (!C.PortableDeviceMode)
            RunLogged([&] { skip = FolderIniSkips(path); });
        if (skip || !EnterScanFolderOnce(path))
            return;
        TCountedFolder f;
        f.Folder = WithDelimiter(path);
        QString listError;
        const QStringList files = ListScanFolder(path, &f.Subfolders, &listError, nullptr, &f.NotEntered);
        if (!listError.isEmpty()) {
            ++n;
            return;
        }
        countNames(files);
        const QString metaName = MetadataSubfolderName();
        if (!metaName.isEmpty())
            for (const QString& sub : std::as_const(f.Subfolders))
                if (sub.compare(metaName, Qt::CaseInsensitive) == 0) {
                    QString metaError;
                    const QStringList metaFiles = ListScanFolder(f.Folder + sub, nullptr, &metaError);
                    if (!metaError.isEmpty())
                        ++n;
                    countNames(metaFiles);
                }
        f.Subfolders.removeIf([&](const QString& sub) { return ScanPassesOverSubfolder(f.Folder, sub); });
        open.append(f);
    };
    enter(folder);
    while (!open.isEmpty()) {
        if (C.AbortFlag)
            return n;
        TCountedFolder& top = open.last();
        if (recurse && top.Next < top.Subfolders.size()) {
            const QString sub = top.Folder + top.Subfolders.at(top.Next++);
            enter(sub);
            continue;
        }
        if (recurse)
            for (const TFolderNotEntered& below : std::as_const(top.NotEntered))
                n += int(EntriesBelowFolderNotEntered(below).size());
        open.removeLast();
    }
    return n;
}

int TMergeImportRun::CountFiles(const QString& folders, bool recurse)
{
    int n = 0;
    m_scanVisited.clear();
    for (const QString& f : QString(folders).replace(QLatin1Char(';'), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
        if (!f.isEmpty() && QFileInfo(ScanLocalPath(f)).isDir())
            n += CountFolderFiles(f, recurse);
    }
    m_scanVisited.clear();
    return n;
}

void TMergeImportRun::ReadScanLimits(int minFilesDefault)
{
    C.MaxFilesPerSampler = RegistryReadIntegerDefault(kImportSection, QStringLiteral("MaxFilesPerSamplerV5"), 10001);
    C.MinFilesPerSampler = RegistryReadIntegerDefault(kImportSection, QStringLiteral("MinFilesPerSampler"), minFilesDefault);
    C.MinArtistsPerSampler = RegistryReadIntegerDefault(kImportSection, QStringLiteral("MinArtistsPerSampler"), 2);
}

void TMergeImportRun::PrepareScanRun()
{
    C.AbortFlag = 0;
    if (!C.m_artistStopwords || C.m_artistStopwords->Count() == 0)
        C.LoadStopwords();
    C.SetDuplicatesToTrash(false);
    // The rows' time stamps are in the library's date scale, as a single
    // file's import writes them (NowDays only measures durations).
    C.SetImportTime(DatabaseNow());
    int tracks = 0;
    RunLogged([&] { tracks = GetNumberOfTracks(); });
    m_analyzedTracks = -1;
    if (tracks < 1000) {
        // Counts that are 0 already (a new library has none, which reads as
        // 0) are not written again: each write of the settings file waits
        // for the disk.
        RunLogged([] {
            TRegistryWriteBatch batch;
            for (const QString& name : {QStringLiteral("LastReorgCount"), QStringLiteral("LastAnalyzeCount")})
                if (TDBRegistry::ReadInteger(QStringLiteral("Settings"), name, 0) != 0)
                    TDBRegistry::WriteInteger(QStringLiteral("Settings"), name, 0);
        });
    }
    const int analyzed = TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("LastAnalyzeCount"), 0);
    C.RecalcStatsThreshold = std::min(5000, std::max(100, int(std::lround(std::min(tracks, analyzed) * 0.1))));
}

void TMergeImportRun::BeginImport(int totalFiles)
{
    PrepareScanRun();
    ReadScanLimits(2);
    C.SetUseSamplerFolderCache(true);
    C.SetUseImportCaches(true);
    StoreFolders(false);
    C.ImportedFileCount = 0;
    C.RefusedFileCount = 0;
    C.HandledFileCount = 0;
    C.TotalFileCount = totalFiles;
    C.ExpectedFileCount = totalFiles;
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Dateien werden importiert..."));
    C.ResetTimers(true);
}

void TMergeImportRun::ScanFolder(const QString& folders, bool recurse, int untaggedFolderId, int samplerFolderId,
                        int targetFolderId)
{
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Now scanning ") + folders + QStringLiteral("..."));
    const bool oldCheckComplete = C.CheckCompleteAlbums;
    // The scan keeps no duplicate in the trash and stamps its rows with its
    // own start; the engine's next operation goes by the caller's options.
    QScopedValueRollback<bool> duplicatesToTrash(C.DuplicatesToTrash);
    QScopedValueRollback<double> importTime(C.ImportTime);
    TScanPriority priority;
    auto closing = [&] {
        C.PortableDeviceMode = false;
        RunLogged([&] { C.SetUseImportCaches(false); });
        C.CheckCompleteAlbums = oldCheckComplete;
        C.InFileLoop = false;
        m_batchFolderCommits = false;
        m_scanVisited.clear();
    };
    QString scanFolders = folders;
    if (IsPortableDevicePath(folders)) {
        WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Using WPD"));
        try {
            OpenPortableDevice(folders, scanFolders);
        } catch (const std::exception& e) {
            WriteLog("TMerge", LOG_ERROR, QString::fromUtf8(e.what()));
            MessageBoxQuestion(QString::fromUtf8(e.what()), TQuestionKind::Error, {qbOK}, qbOK);
            closing();
            return;
        }
    }
    try {
        C.CheckCompleteAlbums = true;
        PrepareScanRun();
        C.LoadStopwords();
        C.SetImportTargetFolder(targetFolderId);
        C.SetSamplerFolder(samplerFolderId);
        C.SetUntaggedFolder(untaggedFolderId);
        if (C.IsSamplerFolderCached(C.TargetFolder) && samplerFolderId == 2)
            C.SetSamplerFolder(C.TargetFolder);
        ReadScanLimits(3);
        const int priorityClass = RegistryReadIntegerDefault(kImportSection, QStringLiteral("ScanPriorityClass"), 16384);
        m_commitFolders = std::max(1, RegistryReadIntegerDefault(kImportSection, QStringLiteral("ScanCommitFolders"),
                                                                 kMaxFoldersPerCommit));
        m_commitDelayMs = std::max(0, RegistryReadIntegerDefault(kImportSection, QStringLiteral("ScanCommitMilliseconds"),
                                                                 kMaxCommitDelayMs));
        if (C.CommitTargetFolder.isEmpty())
            throw EMelomark(QStringLiteral("Target folder not defined"));
        C.LogImportRun(scanFolders);
        C.SetUseSamplerFolderCache(true);
        C.SetUseImportCaches(true);
        priority.lower(priorityClass);
        StoreFolders(false);
        C.ImportedFileCount = 0;
        C.RefusedFileCount = 0;
        C.HandledFileCount = 0;
        if (C.OnStatus)
            C.OnStatus(QCoreApplication::translate("TMerge", "Verfügbare Dateien werden ermittelt, bitte warten..."));
        C.ResetTimers(true);
        const double countStart = C.JobStartTime;
        C.TotalFileCount = CountFiles(scanFolders, recurse);
        if (C.OnFileCount)
            C.OnFileCount(C.TotalFileCount);
        C.ExpectedFileCount = C.TotalFileCount;
        if (C.OnStatus)
            C.OnStatus(QCoreApplication::translate("TMerge", "Dateien werden importiert..."));
        C.CountingTime = NowDays() - countStart;
        C.ResetTimers(false);
        C.InFileLoop = true;
        m_batchFolderCommits = true;
        m_scanVisited.clear();
        for (QString f : QString(scanFolders).replace(QLatin1Char(';'), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
            f = f.trimmed();
            if (C.AbortFlag)
                break;
            if (f.isEmpty() || (C.PortableDeviceMode ? !QFileInfo(ScanLocalPath(f)).isDir() : !AllFoldersExist(f)))
                continue;
            InternalScanFolder(nullptr, f, nullptr, nullptr, recurse);
        }
        C.InFileLoop = false;
        // The last folders are stored with the work that follows (the
        // statistics, the reorganisation's counts, the recount of the
        // albums) in one commit, reported by the StoreFolders below: each
        // commit waits for the disk several times.
        m_batchFolderCommits = false;
        if (C.OnFolder)
            RunLogged([&] { C.OnFolder(QString()); });
        if (C.OnFile)
            RunLogged([&] { C.OnFile(QString()); });
        RunReorgCheck();
        // Combined artist names of the new previews become main and additional artists.
        if (TSettings* st = GlobalSettings(); st && st->AllowAutoSplitArtist) {
            if (st->UsePerformerSortOrder)
                m_maintenance.ApplyPerformerSortOrder(QStringLiteral(" and preview=1"), QStringLiteral(" and title.preview=1"));
            else if (st->UseUserdefinedSeparator && st->ID3ArtistSeparator.size() > 1)
                m_maintenance.SplitArtistsBySeparator(st->ID3ArtistSeparator, QStringLiteral(" and preview=1"), QStringLiteral(" and title.preview=1"));
        }
        try {
            if (C.OnStatus)
                C.OnStatus(QCoreApplication::translate("TMerge", "Titelanzahl der Alben wird aktualisiert..."));
            m_maintenance.NormalizeDiscNumbers(true);
            if (C.OnStatus)
                C.OnStatus(QCoreApplication::translate("TMerge", "Alben aktualisieren..."));
            UpdateAlbumTrackCount(-1, -1, -1);
        } catch (const std::exception& e) {
            WriteLog("TMerge", LOG_WARN, QStringLiteral("Album recount after the scan failed: ") + QString::fromUtf8(e.what()));
        }
        StoreFolders(false);
        if (C.OnStatus)
            C.OnStatus(QString());
        C.SetUseSamplerFolderCache(false);
        priority.restore();
    } catch (...) {
        priority.restore();
        // The folders finished before the failure (the last ones wait for
        // the work after the walk) keep their rows.
        if (m_unstoredFolders > 0)
            RunLogged([&] { StoreFolders(false); });
        closing();
        throw;
    }
    closing();
}

// What the scan of one folder gathers over its passes.
struct TMergeImportRun::TScanFolderState {
    TScanFolderState(const QString& folder, const QStringList* iTunesIds, const QList<QPair<QString, int>>* fileList,
                     bool autoDetection)
        : Folder(folder), ITunesIds(iTunesIds), FileList(fileList), AutoDetection(autoDetection)
    {
    }
    const QString Folder;
    const QStringList* ITunesIds;
    const QList<QPair<QString, int>>* FileList;
    const bool AutoDetection;
    int LastPass = 2;
    TAlbumStatList Albums;
    QMap<QString, int> NewArtists, NewAlbums, MatchedArtists, MatchedAlbums;
    QStringList SideFiles, Subfolders;
    QList<QPair<QString, int>> ChildResults;
    QString LastFile;
    // Of the current pass.
    bool AnotherPass = false;
    int PassFiles = 0;
    // Of them, the files the import refused.
    int PassRefused = 0;
    // An imported audio file got no album id / no artist id.
    bool NoAlbum = false, NoArtist = false;
    // Entries answered as refused without being read, by their paths as
    // listed, and why: names that could not be made valid UTF-8 (with the
    // bytes escaped), paths too long for the system, entries that could not
    // be looked at, the folder itself when it cannot be listed.
    QHash<QString, QString> Refused;
    // Subfolders the walk does not enter by their paths.
    QList<TFolderNotEntered> NotEntered;
};

void TMergeImportRun::InternalScanFolder(QList<QPair<QString, int>>* parentResults, const QString& folderIn,
                                const QStringList* iTunesIds, const QList<QPair<QString, int>>* fileList, bool recurse)
{
    // The folders of the walk wait on a stack of their own, each until its
    // subfolders are done: a tree thousands of folders deep must not end the
    // program on the call stack.
    struct TWalkedFolder {
        std::unique_ptr<TScanFolderState> State;
        QList<QPair<QString, int>>* ParentResults = nullptr;
        // Its results were given to its parent (not when the run was aborted).
        bool Attached = false;
        qsizetype NextSubfolder = 0;
    };
    std::vector<TWalkedFolder> walk;
    auto enter = [&](QList<QPair<QString, int>>* parent, const QString& folder, const QStringList* ids,
                     const QList<QPair<QString, int>>* list) {
        std::unique_ptr<TScanFolderState> sc = scanFolderOwnFiles(folder, ids, list);
        if (!sc)
            return;
        const bool attach = !C.AbortFlag;
        if (attach)
            scanAttachOwnResults(*sc, parent);
        walk.push_back({std::move(sc), parent, attach});
    };
    enter(parentResults, folderIn, iTunesIds, fileList);
    while (!walk.empty()) {
        TWalkedFolder& top = walk.back();
        TScanFolderState& sc = *top.State;
        if (top.Attached && recurse && !sc.FileList && !C.AbortFlag && top.NextSubfolder < sc.Subfolders.size()) {
            const QString sub = sc.Folder + sc.Subfolders.at(top.NextSubfolder++);
            enter(&sc.ChildResults, sub, nullptr, nullptr);
            continue;
        }
        if (top.Attached)
            scanCloseFolder(sc, top.ParentResults, recurse);
        StoreFolders(true);
        C.FolderArtistFallback.clear();
        C.FolderAlbumFallback.clear();
        walk.pop_back();
    }
}

std::unique_ptr<TMergeImportRun::TScanFolderState> TMergeImportRun::scanFolderOwnFiles(const QString& folderIn,
                                                                                       const QStringList* iTunesIds,
                                                                                       const QList<QPair<QString, int>>* fileList)
{
    const QString folder = WithDelimiter(folderIn);
    if (!fileList && !C.PortableDeviceMode) {
        bool skip = false;
        RunLogged([&] { skip = FolderIniSkips(folder); });
        if (skip) {
            WriteLog("TMerge", LOG_INFO, QStringLiteral("Skipping folder: ") + folder + QStringLiteral("!"));
            return nullptr;
        }
        if (!EnterScanFolderOnce(folder))
            return nullptr;
    }
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("InternalScanFolder(") + folder + QStringLiteral("...)"));
    C.ScanResultTitleIDs.clear();
    StoreFolders(true);
    if (C.OnFolder)
        RunLogged([&] { C.OnFolder(folder); });
    C.FolderArtistFallback.clear();
    C.FolderAlbumFallback.clear();

    auto state = std::make_unique<TScanFolderState>(folder, iTunesIds, fileList,
                                                    !C.NoSamplerDetection && !C.SamplerDetectionByTagOnly);
    TScanFolderState& sc = *state;

    // Several folders share one transaction (StoreFolders): their passes
    // are levels inside it, so that releasing one stores nothing yet and
    // rolling one back leaves the folders before it.
    if (m_batchFolderCommits && !m_batchLevelOpen && !C.KeepTransactionOpen && GlobalConnection->SavepointDepth == 0
        && LibraryFolderHasRoom()) {
        GlobalConnection->BeginTrans();
        m_batchLevelOpen = true;
    }
    if (C.OnBeginTrans)
        RunLogged([&] { C.OnBeginTrans(&C.Engine()); });
    GlobalConnection->BeginTrans();
    try {
        for (int pass = 1;; ++pass) {
            scanBeginPass(sc);
            const QList<QPair<QString, int>> entries = scanPassEntries(sc);
            for (int i = 0; i < entries.size(); ++i) {
                QCoreApplication::processEvents();
                if (C.AbortFlag)
                    break;
                scanImportEntry(sc, pass, i, entries.at(i));
            }
            if (!scanEndPass(sc, pass))
                break;
        }
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("Error in InternalScanFolder"), &e);
        C.DropBatchCacheKeys();
        if (C.OnRollbackTrans)
            RunLogged([&] { C.OnRollbackTrans(&C.Engine()); });
        RunLogged([] { GlobalConnection->Rollback(); });
        // The folders finished before keep their rows.
        RunLogged([&] { StoreFolders(false); });
        if (C.OnImportError)
            RunLogged([&] {
                C.OnImportError(sc.LastFile, QCoreApplication::translate("TMerge", "Unbekannter Fehler") + QStringLiteral(": ") +
                                               QString::fromUtf8(e.what()));
            });
        C.FolderArtistFallback.clear();
        C.FolderAlbumFallback.clear();
        throw;
    }
    scanRecalcStatsIfDue();
    return state;
}

void TMergeImportRun::scanBeginPass(TScanFolderState& sc)
{
    sc.Albums.Clear();
    sc.NewArtists.clear();
    sc.NewAlbums.clear();
    sc.MatchedArtists.clear();
    sc.MatchedAlbums.clear();
    sc.SideFiles.clear();
    sc.Subfolders.clear();
    sc.Refused.clear();
    sc.NotEntered.clear();
    // A pass that is rolled back leaves no titles behind: its ids go too.
    C.ScanResultTitleIDs.clear();
    sc.AnotherPass = false;
    sc.PassFiles = 0;
    sc.PassRefused = 0;
    sc.NoAlbum = false;
    sc.NoArtist = false;
}

QList<QPair<QString, int>> TMergeImportRun::scanPassEntries(TScanFolderState& sc)
{
    // The entries of this pass: full paths with their target folder.
    QList<QPair<QString, int>> entries;
    if (sc.FileList) {
        entries = *sc.FileList;
        return entries;
    }
    const QString& folder = sc.Folder;
    // Each pass answers every entry again (a pass rolled back takes its
    // answers back); a folder that cannot be listed is one of them.
    auto listInto = [&](const QString& listed, QStringList* subfolders, QList<TFolderNotEntered>* notEntered) {
        QHash<QString, QString> refused;
        QString listError;
        const QString base = WithDelimiter(listed);
        for (const QString& name : ListScanFolder(listed, subfolders, &listError, &refused, notEntered))
            entries.append({base + name, 0});
        for (auto it = refused.cbegin(); it != refused.cend(); ++it)
            sc.Refused.insert(base + it.key(), it.value());
        if (!listError.isEmpty()) {
            entries.append({base, 0});
            sc.Refused.insert(base, FolderUnreadableReason(listError));
        }
    };
    listInto(folder, &sc.Subfolders, &sc.NotEntered);
    // Album metadata kept in a subfolder counts as files of this folder.
    const QString metaName = MetadataSubfolderName();
    if (!metaName.isEmpty())
        for (const QString& sub : std::as_const(sc.Subfolders))
            if (sub.compare(metaName, Qt::CaseInsensitive) == 0)
                listInto(folder + sub, nullptr, nullptr);
    sc.Subfolders.removeIf([&](const QString& s) { return ScanPassesOverSubfolder(folder, s); });
    return entries;
}

void TMergeImportRun::scanImportEntry(TScanFolderState& sc, int pass, int index, const QPair<QString, int>& entry)
{
    const QString path = entry.first;
    const QString name = QFileInfo(path).fileName();
    const int savedTarget = C.TargetFolder;
    if (entry.second != 0)
        C.TargetFolder = entry.second;
    if (!IsScanSkippedName(name)) {
        sc.LastFile = path;
        // The entry's iTunes id is for its own file: an import that ends
        // before the file is read (skipped by its type or mask) must not
        // leave it to the engine's next file.
        struct TEntryITunesId {
            TMergeContext& c;
            ~TEntryITunesId()
            {
                c.FITunesID.clear();
                c.FITunesRef.clear();
            }
        } entryITunesId{C};
        C.FITunesID.clear();
        C.FITunesRef.clear();
        if (sc.ITunesIds && index < sc.ITunesIds->size())
            C.FITunesID = sc.ITunesIds->at(index);
        const int sideBefore = int(sc.SideFiles.size());
        TImportFileResult imported;
        try {
            if (const auto refusal = sc.Refused.constFind(path); refusal != sc.Refused.cend()) {
                imported.Refused = C.LastImportRefused = true;
                C.LastImportError = refusal.value();
                C.AppendInvalidFile(path, refusal.value());
                // Counted as handled like every file the import refuses.
                if (C.OnFile)
                    C.OnFile(path);
                if (C.OnImportError)
                    C.OnImportError(path, refusal.value());
            } else {
                imported = C.PortableDeviceMode ? ImportFromPortableDevice(path, &sc.SideFiles, false)
                                                : m_importStep.ImportFile(path, &sc.SideFiles, false);
            }
        } catch (const std::exception& e) {
            LogException("TMerge", QStringLiteral("Error in InternalScanFolder.ImportFile(\"%1\")").arg(path), &e);
            imported = TImportFileResult();
            imported.Refused = true;
            if (C.OnImportError)
                RunLogged([&] {
                    C.OnImportError(path, QCoreApplication::translate("TMerge", "Unbekannter Fehler") +
                                            QStringLiteral(": ") + QString::fromUtf8(e.what()));
                });
        }
        const bool result = imported.Taken;
        const int newArtist = result ? imported.ArtistId : -1;
        const int newAlbum = result ? imported.AlbumId : -1;
        const QString artistKey = C.FID3Artist.toUpper(), albumKey = C.FID3Album.toUpper();
        if (newArtist != -1)
            sc.NewArtists.insert(artistKey, newArtist);
        if (newAlbum != -1)
            sc.NewAlbums.insert(albumKey, newAlbum);
        if (result && sc.SideFiles.size() == sideBefore) {
            sc.NoAlbum = sc.NoAlbum || newAlbum == -1;
            sc.NoArtist = sc.NoArtist || newArtist == -1;
        }
        if (result && sc.SideFiles.size() == sideBefore && newArtist != -1 && newAlbum != -1)
            scanCountAlbumFile(sc, pass, albumKey, newArtist, imported.Compilation);
        scanCountHandledFile(sc, imported.Refused);
    }
    C.TargetFolder = savedTarget;
    if (sc.FileList)
        C.ScanResultTitleIDs.append(C.LastTitleID != -1 ? C.LastTitleID : int(C.LastTitleRowID));
}

void TMergeImportRun::scanCountAlbumFile(TScanFolderState& sc, int pass, const QString& albumKey, int artistId, bool compilation)
{
    TAlbumStatItem* item = sc.Albums.FindOrAdd(albumKey);
    if (item->FileCount == 0) {
        item->Flag = compilation;
    } else if (pass == 1) {
        if (sc.AutoDetection && item->Flag != compilation)
            sc.AnotherPass = true;
        item->Flag = item->Flag && compilation;
    } else {
        item->Flag = item->Flag || compilation;
    }
    item->SetAlbumName(C.FID3Album);
    item->SetTagAlbum(C.OrgTagAlbum);
    item->AddArtistId(artistId);
    ++item->FileCount;
    int tagIndex = int(item->TagArtists.indexOf(C.OrgTagArtist));
    if (tagIndex < 0) {
        item->TagArtists.append(C.OrgTagArtist);
        tagIndex = int(item->TagArtists.size()) - 1;
    }
    item->AddArtist(C.FID3Artist, tagIndex);
}

void TMergeImportRun::scanCountHandledFile(TScanFolderState& sc, bool refused)
{
    if (refused) {
        ++C.RefusedFileCount;
        ++sc.PassRefused;
    } else {
        ++C.ImportedFileCount;
    }
    ++C.HandledFileCount;
    ++sc.PassFiles;
    if (C.ImportedFileCount > C.RecalcStatsThreshold) {
        WriteLog("TMerge", LOG_INFO,
                 QStringLiteral("Setting recalcstats -> true because %1 > %2").arg(C.ImportedFileCount).arg(C.RecalcStatsThreshold));
        m_recalcStats = true;
        C.RecalcStatsThreshold = C.RecalcStatsThreshold >= 5000
                                   ? C.RecalcStatsThreshold + std::max(int(std::lround(C.RecalcStatsThreshold * 0.2)), 5000)
                                   : C.RecalcStatsThreshold * 2;
    }
    if (C.OnTimeUpdate) {
        const double elapsed = NowDays() - C.JobStartTime;
        const double share = double(C.HandledFileCount) / std::max(1, C.ExpectedFileCount);
        RunLogged([&] { C.OnTimeUpdate(elapsed, share > 0 ? elapsed / share - elapsed : 0); });
    }
    // The progress goes by the files done, refused ones included.
    if (C.OnProgress)
        C.OnProgress(C.ImportedFileCount + C.RefusedFileCount, C.TotalFileCount);
}

bool TMergeImportRun::scanIsCompilationCandidate(const TAlbumStatItem* a) const
{
    return !a->Flag && a->ArtistIds.size() >= C.MinArtistsPerSampler && a->FileCount >= C.MinFilesPerSampler &&
           a->FileCount <= C.MaxFilesPerSampler && !(C.m_albumStopwords && C.m_albumStopwords->Has(a->Key));
}

bool TMergeImportRun::scanEndPass(TScanFolderState& sc, int pass)
{
    if (sc.AutoDetection && pass < sc.LastPass && !C.AbortFlag)
        for (int k = 0; k < sc.Albums.Count(); ++k)
            if (scanIsCompilationCandidate(sc.Albums.GetItem(k)))
                sc.AnotherPass = true;

    // Files without artist or album take the folder's one artist and
    // album in a further pass.
    bool unknownRemedy = false;
    if (pass == 1)
        unknownRemedy = scanFolderArtistAlbumFallback(sc);

    if (sc.AnotherPass) {
        C.DropBatchCacheKeys();
        if (C.OnRollbackTrans)
            RunLogged([&] { C.OnRollbackTrans(&C.Engine()); });
        GlobalConnection->Rollback();
        C.ExpectedFileCount += sc.PassFiles;
        C.ImportedFileCount -= sc.PassFiles - sc.PassRefused;
        C.RefusedFileCount -= sc.PassRefused;
        if (!C.AbortFlag && !unknownRemedy)
            scanStoreCompilationNames(sc);
        if (C.OnBeginTrans)
            RunLogged([&] { C.OnBeginTrans(&C.Engine()); });
        GlobalConnection->BeginTrans();
        if (pass < sc.LastPass && !C.AbortFlag)
            return true;
        // Aborted after the rollback: the folder ends without its files.
    }
    C.ForgetBatchCacheKeys();
    if (C.OnCommitTrans)
        RunLogged([&] { C.OnCommitTrans(&C.Engine()); });
    GlobalConnection->CommitTrans();
    noteFolderReleased(sc.PassFiles > 0);
    return false;
}

bool TMergeImportRun::scanFolderArtistAlbumFallback(TScanFolderState& sc)
{
    bool unknownRemedy = false;
    QString artist, album;
    try {
        unknownRemedy = CheckUnknownArtistAlbum(sc.Albums, artist, sc.NoArtist, sc.NoAlbum, album);
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("Error in CheckUnknownArtistAlbum"), &e);
        unknownRemedy = false;
    }
    if (unknownRemedy && !C.AbortFlag) {
        WriteLog("TMerge", LOG_INFO,
                 QStringLiteral("Folder %1: files without artist or album become \"%2\" / \"%3\"").arg(sc.Folder, artist, album));
        C.FolderArtistFallback = artist;
        C.FolderAlbumFallback = album;
        sc.AnotherPass = true;
        ++sc.LastPass;
    } else {
        unknownRemedy = false;
        C.FolderArtistFallback.clear();
        C.FolderAlbumFallback.clear();
    }
    return unknownRemedy;
}

void TMergeImportRun::scanStoreCompilationNames(TScanFolderState& sc)
{
    for (int k = 0; k < sc.Albums.Count(); ++k) {
        if (!scanIsCompilationCandidate(sc.Albums.GetItem(k)))
            continue;
        try {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("insert into sampler (FilterText) values (?)");
            q->Params = {sc.Albums.GetItem(k)->Key};
            q->ExecSQL();
        } catch (const std::exception& e) {
            WriteLog("TMerge", LOG_WARN, QStringLiteral("Compilation name not stored: ") + QString::fromUtf8(e.what()));
        }
    }
}

void TMergeImportRun::scanRecalcStatsIfDue()
{
    if (!m_recalcStats)
        return;
    m_recalcStats = false;
    WriteLog("TMerge", LOG_INFO, QStringLiteral("Reorg required because RecalcStats = true"));
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Datenbankstatistiken werden aktualisiert..."));
    RunLogged([&] { rebuildStatistics(); });
    if (C.OnStatus)
        C.OnStatus(QCoreApplication::translate("TMerge", "Dateien werden importiert..."));
}

void TMergeImportRun::rebuildStatistics()
{
    // Inside the level that holds the finished folders the statistics are
    // stored with them: no commit (no disk syncs) of their own, and a reader
    // beside the scan waits no longer than for the folders. Without such a
    // level they are committed on their own, as every folder then is; but
    // never the level of a caller that keeps its transaction open.
    if (!AnalyzeWithinLevel()) {
        if (C.KeepTransactionOpen) {
            WriteLog("TMerge", LOG_INFO, QStringLiteral("Statistics left for later: the caller's transaction is open"));
            return;
        }
        AnalyzeDatabase();
    }
    // The count of the rebuild is written once, at the end of the run
    // (RunReorgCheck): a run that dies before only rebuilds them again.
    m_analyzedTracks = GetNumberOfTracks();
}

void TMergeImportRun::scanAttachOwnResults(TScanFolderState& sc, QList<QPair<QString, int>>* parentResults)
{
    if (sc.NewArtists.isEmpty())
        sc.NewArtists = sc.MatchedArtists;
    if (sc.NewAlbums.isEmpty())
        sc.NewAlbums = sc.MatchedAlbums;
    if (!sc.SideFiles.isEmpty() && AttachFolderFiles(sc.SideFiles, AsPairList(sc.NewArtists), AsPairList(sc.NewAlbums), false))
        sc.SideFiles.clear();
    if (parentResults)
        for (auto it = sc.NewArtists.cbegin(); it != sc.NewArtists.cend(); ++it)
            parentResults->append({it.key(), it.value()});
    StoreFolders(true);
}

void TMergeImportRun::scanCloseFolder(TScanFolderState& sc, QList<QPair<QString, int>>* parentResults, bool recurse)
{
    if (recurse && !sc.FileList) {
        if (!C.AbortFlag)
            scanAnswerFoldersNotEntered(sc);
        if (parentResults)
            parentResults->append(sc.ChildResults);
    }
    if (!sc.SideFiles.isEmpty() && !C.AbortFlag)
        scanAttachSideFilesBelow(sc, AsPairList(sc.NewAlbums));
    StoreFolders(true);
}

void TMergeImportRun::scanAnswerFoldersNotEntered(TScanFolderState& sc)
{
    for (const TFolderNotEntered& folder : std::as_const(sc.NotEntered)) {
        if (C.AbortFlag)
            break;
        AnswerFolderNotEntered(folder, [&] { scanCountHandledFile(sc, true); });
    }
}

void TMergeImportRun::scanAttachSideFilesBelow(TScanFolderState& sc, const QList<QPair<QString, int>>& albumList)
{
    // The artists found below, once each by name.
    QMap<QString, int> children;
    for (const auto& c : std::as_const(sc.ChildResults))
        if (!children.contains(c.first))
            children.insert(c.first, c.second);
    QList<QPair<QString, int>> childList = AsPairList(children), belowAlbums = albumList;
    if (sc.FileList && childList.isEmpty() && belowAlbums.isEmpty()) {
        try {
            ArtistsAlbumsUnderFolder(sc.SideFiles.first(), childList, belowAlbums);
        } catch (const std::exception& e) {
            LogException("TMerge", QStringLiteral("ArtistsAlbumsUnderFolder"), &e);
        }
    }
    if (!childList.isEmpty() || !belowAlbums.isEmpty()) {
        AttachFolderFiles(sc.SideFiles, childList, belowAlbums, true);
        return;
    }
    // Play lists (and in a file list every file) of a folder
    // without albums are files of neither; the rest is not taken.
    for (const QString& f : std::as_const(sc.SideFiles)) {
        if (sc.FileList || IsPlaylistFile(f)) {
            try {
                C.AppendPlaylistToMetadata(3, QVariant(), QVariant(), f, true, false, false, false);
            } catch (const std::exception& e) {
                LogException("TMerge", QStringLiteral("Side file not registered: ") + f, &e);
            }
        } else {
            WriteLog("TMerge", LOG_INFO, QStringLiteral("Side file of no album or artist, not taken: ") + f);
            // A music file among them was refused already, and stays so.
            if (C.OnSideFileDropped && !IsAudioFile(f))
                C.OnSideFileDropped(f);
            if (C.OnUnknownCountCorrection)
                C.OnUnknownCountCorrection(1);
        }
    }
}

void TMergeImportRun::ImportFileList(const QList<QPair<QString, int>>& files, int targetFolderId, int samplerFolderId,
                            int untaggedFolderId, const QStringList* iTunesIds)
{
    if (files.isEmpty())
        return;
    C.SetImportTargetFolder(targetFolderId);
    C.SetSamplerFolder(samplerFolderId);
    C.SetUntaggedFolder(untaggedFolderId);
    if (C.IsSamplerFolderCached(C.TargetFolder) && samplerFolderId == 2)
        C.SetSamplerFolder(C.TargetFolder);
    // Every entry keeps its own path, so a list may span folders; the scan
    // folder is only the first file's.
    const QString scanFolder = QFileInfo(files.first().first).absolutePath() + QLatin1Char('/');
    C.InFileLoop = true;
    try {
        InternalScanFolder(nullptr, scanFolder, iTunesIds, &files, false);
    } catch (...) {
        C.InFileLoop = false;
        throw;
    }
    C.InFileLoop = false;
}

void TMergeImportRun::CheckReorg()
{
    if (C.OnFolder)
        RunLogged([&] { C.OnFolder(QString()); });
    if (C.OnFile)
        RunLogged([&] { C.OnFile(QString()); });
    if (!C.KeepTransactionOpen)
        RunLogged([] {
            GlobalConnection->MmkCommitTrans();
            GlobalConnection->EnsureTransaction();
        });
    try {
        if (C.OnStatus)
            C.OnStatus(QCoreApplication::translate("TMerge", "Titelanzahl der Alben wird aktualisiert..."));
        try {
            m_maintenance.NormalizeDiscNumbers(true);
        } catch (const std::exception& e) {
            WriteLog("TMerge", LOG_WARN, QStringLiteral("Disc numbers of the batch not normalised: ") + QString::fromUtf8(e.what()));
        }
        RunReorgCheck();
        if (C.OnStatus)
            C.OnStatus(QCoreApplication::translate("TMerge", "Alben aktualisieren..."));
        RunLogged([] { UpdateAlbumTrackCount(-1, -1, -1); });
        if (!C.KeepTransactionOpen)
            RunLogged([] {
                GlobalConnection->MmkCommitTrans();
                GlobalConnection->EnsureTransaction();
            });
        if (C.OnStatus)
            C.OnStatus(QString());
        C.SetUseSamplerFolderCache(false);
    } catch (...) {
        RunLogged([&] { C.SetUseImportCaches(false); });
        throw;
    }
    RunLogged([&] { C.SetUseImportCaches(false); });
}

void TMergeImportRun::RunReorgCheck()
{
    try {
        const int n = GetNumberOfTracks();
        const int r = TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("LastReorgCount"), 0);
        if (n > r * 1.2) {
            WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Reorg required because %1 > %2 * 20%").arg(n).arg(r));
            if (C.OnStatus)
                C.OnStatus(QCoreApplication::translate("TMerge", "Datenbankstatistiken werden aktualisiert..."));
            // The reorganisation commits: not inside a caller's open transaction.
            if (!C.DNDMode && !C.KeepTransactionOpen) {
                ReorgDatabase(0, 0);
                // It rebuilt the statistics and stored their count.
                m_analyzedTracks = -1;
            }
        }
        const int a = m_analyzedTracks >= 0
                          ? m_analyzedTracks
                          : TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("LastAnalyzeCount"), 0);
        if (std::abs(n - a) > n * 0.1) {
            WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Reorg required because %1 > %2 * 10%").arg(n).arg(a));
            if (C.OnStatus)
                C.OnStatus(QCoreApplication::translate("TMerge", "Datenbankstatistiken werden aktualisiert..."));
            rebuildStatistics();
        }
        if (m_analyzedTracks >= 0)
            TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("LastAnalyzeCount"),
                                      std::exchange(m_analyzedTracks, -1));
    } catch (const std::exception& e) {
        WriteLog("TMerge", LOG_WARN, QStringLiteral("Reorganisation check ended: ") + QString::fromUtf8(e.what()));
    }
}
