// Folder scan and import batches: the walk over folders or a list of files,
// one savepoint per folder pass, compilations recognised across a folder and
// the run's statistics.
#include "import/Merge.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/DatabaseFile.h"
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
#include <QMap>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>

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

void OuterCommit()
{
    if (!GlobalConnection)
        return;
    sqlite3* h = GlobalConnection->Handle();
    if (h && h == g_outerHandle && GlobalConnection->InTransaction && GlobalConnection->SavepointDepth == 0 &&
        sqlite3_total_changes64(h) == g_outerChanges)
        return;
    try {
        GlobalConnection->MmkCommitTrans();
        GlobalConnection->EnsureTransaction();
        g_outerHandle = GlobalConnection->Handle();
        g_outerChanges = g_outerHandle ? sqlite3_total_changes64(g_outerHandle) : -1;
    } catch (const std::exception& e) {
        g_outerHandle = nullptr;
        WriteLog("TMerge", LOG_WARN, QStringLiteral("Commit between folders failed: ") + QString::fromUtf8(e.what()));
    }
}


} // namespace

bool TMergeContext::IsScanSkippedName(const QString& name)
{
    static const QStringList kSkipped = {QStringLiteral("melomk.inf"), QStringLiteral("melomk.ini"),
                                         QStringLiteral("desktop.ini"), QStringLiteral("thumbs.db")};
    return kSkipped.contains(name.toLower()) || name.endsWith(QStringLiteral(".bak"), Qt::CaseInsensitive);
}

bool TMergeContext::ScanFileExists(const QString& path)
{
    return QFileInfo::exists(ScanLocalPath(path));
}

void TMergeContext::ResetTimers(bool clearCountingTime)
{
    if (clearCountingTime)
        CountingTime = 0;
    JobStartTime = NowDays();
}

bool TMergeContext::IsSamplerFolderCached(int folderId)
{
    if (!UseSamplerFolderCache || !m_samplerFolderCache)
        return IsSamplerFolder(folderId);
    THashValue v = 0;
    const QString key = QString::number(folderId);
    if (m_samplerFolderCache->Find(key, v))
        return v != 0;
    const bool r = IsSamplerFolder(folderId);
    m_samplerFolderCache->Add(key, r ? 1 : 0);
    return r;
}

bool TMergeContext::FolderIniSkips(const QString& folder)
{
    const QString ini = WithDelimiter(folder) + QStringLiteral("folder.ini");
    QFile f(ini);
    // Regular files only: a FIFO of that name would hold the scan.
    if (!SafeFileExists(ini) || !f.open(QIODevice::ReadOnly))
        return false;
    const QString v = IniValue(DecodeIniText(f.read(65536)), QStringLiteral("Melomark"), QStringLiteral("SkipFolder"),
                               QStringLiteral("false"));
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    return v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || (ok && n != 0);
}

QStringList TMergeContext::ListScanFolder(const QString& folder, QStringList* subfolders, bool reportErrors)
{
    QStringList files;
    const QString local = ScanLocalPath(folder);
    const QByteArray native = QFile::encodeName(local);
    DIR* d = ::opendir(native.constData());
    if (!d) {
        const QString err = QString::fromLocal8Bit(std::strerror(errno));
        WriteLog("TMerge", LOG_ERROR, QStringLiteral("Cannot list folder \"%1\": %2").arg(folder, err));
        if (reportErrors && OnImportError)
            RunLogged([&] { OnImportError(folder, err); });
        return files;
    }
    while (dirent* e = ::readdir(d)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString full = WithDelimiter(local) + name;
        struct stat st {};
        if (::stat(QFile::encodeName(full).constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (subfolders)
                subfolders->append(name);
        } else {
            files.append(name);
        }
    }
    ::closedir(d);
    files.sort();
    if (subfolders) {
        subfolders->sort();
        subfolders->removeDuplicates();
    }
    return files;
}

bool TMergeContext::EnterScanFolderOnce(const QString& folder)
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

int TMergeContext::CountFolderFiles(const QString& folder, bool recurse)
{
    if (OnFolder)
        RunLogged([&] { OnFolder(folder); });
    if (!EnterScanFolderOnce(folder))
        return 0;
    QStringList subs;
    const QStringList files = ListScanFolder(folder, &subs, false);
    int n = 0;
    for (const QString& f : files) {
        if (AbortFlag)
            return n;
        if (!IsScanSkippedName(f))
            ++n;
    }
    if (recurse)
        for (const QString& s : subs) {
            if (AbortFlag)
                return n;
            n += CountFolderFiles(WithDelimiter(folder) + s, true);
        }
    return n;
}

int TMergeContext::CountFiles(const QString& folders, bool recurse)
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

void TMergeContext::ReadScanLimits(int minFilesDefault)
{
    MaxFilesPerSampler = RegistryReadIntegerDefault(kImportSection, QStringLiteral("MaxFilesPerSamplerV5"), 10001);
    MinFilesPerSampler = RegistryReadIntegerDefault(kImportSection, QStringLiteral("MinFilesPerSampler"), minFilesDefault);
    MinArtistsPerSampler = RegistryReadIntegerDefault(kImportSection, QStringLiteral("MinArtistsPerSampler"), 2);
}

void TMergeContext::PrepareScanRun()
{
    AbortFlag = 0;
    if (!m_artistStopwords || m_artistStopwords->Count() == 0)
        LoadStopwords();
    SetDuplicatesToTrash(false);
    // The rows' time stamps are in the library's date scale, as a single
    // file's import writes them (NowDays only measures durations).
    SetImportTime(DatabaseNow());
    int tracks = 0;
    RunLogged([&] { tracks = GetNumberOfTracks(); });
    if (tracks < 1000) {
        RunLogged([] { TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("LastReorgCount"), 0); });
        RunLogged([] { TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("LastAnalyzeCount"), 0); });
    }
    const int analyzed = TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("LastAnalyzeCount"), 0);
    RecalcStatsThreshold = std::min(5000, std::max(100, int(std::lround(std::min(tracks, analyzed) * 0.1))));
}

void TMergeContext::BeginImport(int totalFiles)
{
    PrepareScanRun();
    ReadScanLimits(2);
    SetUseSamplerFolderCache(true);
    SetUseImportCaches(true);
    OuterCommit();
    ImportedFileCount = 0;
    RefusedFileCount = 0;
    HandledFileCount = 0;
    TotalFileCount = totalFiles;
    ExpectedFileCount = totalFiles;
    if (OnStatus)
        OnStatus(QCoreApplication::translate("TMerge", "Dateien werden importiert..."));
    ResetTimers(true);
}

void TMergeContext::ScanFolder(const QString& folders, bool recurse, int untaggedFolderId, int samplerFolderId,
                        int targetFolderId)
{
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("Now scanning ") + folders + QStringLiteral("..."));
    const bool oldCheckComplete = CheckCompleteAlbums;
    TScanPriority priority;
    auto closing = [&] {
        PortableDeviceMode = false;
        RunLogged([&] { SetUseImportCaches(false); });
        CheckCompleteAlbums = oldCheckComplete;
        InFileLoop = false;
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
        CheckCompleteAlbums = true;
        PrepareScanRun();
        LoadStopwords();
        SetImportTargetFolder(targetFolderId);
        SetSamplerFolder(samplerFolderId);
        SetUntaggedFolder(untaggedFolderId);
        if (IsSamplerFolderCached(TargetFolder) && samplerFolderId == 2)
            SetSamplerFolder(TargetFolder);
        ReadScanLimits(3);
        const int priorityClass = RegistryReadIntegerDefault(kImportSection, QStringLiteral("ScanPriorityClass"), 16384);
        if (CommitTargetFolder.isEmpty())
            throw EMelomark(QStringLiteral("Target folder not defined"));
        LogImportRun(scanFolders);
        SetUseSamplerFolderCache(true);
        SetUseImportCaches(true);
        priority.lower(priorityClass);
        OuterCommit();
        ImportedFileCount = 0;
        RefusedFileCount = 0;
        HandledFileCount = 0;
        if (OnStatus)
            OnStatus(QCoreApplication::translate("TMerge", "Verfügbare Dateien werden ermittelt, bitte warten..."));
        ResetTimers(true);
        const double countStart = JobStartTime;
        TotalFileCount = CountFiles(scanFolders, recurse);
        if (OnFileCount)
            OnFileCount(TotalFileCount);
        ExpectedFileCount = TotalFileCount;
        if (OnStatus)
            OnStatus(QCoreApplication::translate("TMerge", "Dateien werden importiert..."));
        CountingTime = NowDays() - countStart;
        ResetTimers(false);
        InFileLoop = true;
        m_scanVisited.clear();
        for (QString f : QString(scanFolders).replace(QLatin1Char(';'), QLatin1Char('\n')).split(QLatin1Char('\n'))) {
            f = f.trimmed();
            if (AbortFlag)
                break;
            if (f.isEmpty() || (PortableDeviceMode ? !QFileInfo(ScanLocalPath(f)).isDir() : !AllFoldersExist(f)))
                continue;
            InternalScanFolder(nullptr, f, nullptr, nullptr, recurse);
        }
        InFileLoop = false;
        OuterCommit();
        if (OnFolder)
            RunLogged([&] { OnFolder(QString()); });
        if (OnFile)
            RunLogged([&] { OnFile(QString()); });
        RunReorgCheck();
        // Combined artist names of the new previews become main and additional artists.
        if (TSettings* st = GlobalSettings(); st && st->AllowAutoSplitArtist) {
            if (st->UsePerformerSortOrder)
                Engine().ApplyPerformerSortOrder(QStringLiteral(" and preview=1"), QStringLiteral(" and title.preview=1"));
            else if (st->UseUserdefinedSeparator && st->ID3ArtistSeparator.size() > 1)
                Engine().SplitArtistsBySeparator(st->ID3ArtistSeparator, QStringLiteral(" and preview=1"), QStringLiteral(" and title.preview=1"));
        }
        try {
            if (OnStatus)
                OnStatus(QCoreApplication::translate("TMerge", "Titelanzahl der Alben wird aktualisiert..."));
            Engine().NormalizeDiscNumbers(true);
            if (OnStatus)
                OnStatus(QCoreApplication::translate("TMerge", "Alben aktualisieren..."));
            UpdateAlbumTrackCount(-1, -1, -1);
        } catch (const std::exception& e) {
            WriteLog("TMerge", LOG_WARN, QStringLiteral("Album recount after the scan failed: ") + QString::fromUtf8(e.what()));
        }
        OuterCommit();
        if (OnStatus)
            OnStatus(QString());
        SetUseSamplerFolderCache(false);
        priority.restore();
    } catch (...) {
        priority.restore();
        closing();
        throw;
    }
    closing();
}

// What the scan of one folder gathers over its passes.
struct TMergeContext::TScanFolderState {
    TScanFolderState(const QString& folder, const QStringList* iTunesIds, const QList<QPair<QString, int>>* fileList,
                     bool autoDetection)
        : Folder(folder), ITunesIds(iTunesIds), FileList(fileList), AutoDetection(autoDetection)
    {
    }
    const QString& Folder;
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
};

void TMergeContext::InternalScanFolder(QList<QPair<QString, int>>* parentResults, const QString& folderIn,
                                const QStringList* iTunesIds, const QList<QPair<QString, int>>* fileList, bool recurse)
{
    const QString folder = WithDelimiter(folderIn);
    if (!fileList && !PortableDeviceMode) {
        bool skip = false;
        RunLogged([&] { skip = FolderIniSkips(folder); });
        if (skip) {
            WriteLog("TMerge", LOG_INFO, QStringLiteral("Skipping folder: ") + folder + QStringLiteral("!"));
            return;
        }
        if (!EnterScanFolderOnce(folder))
            return;
    }
    WriteLog("TMerge", LOG_DEBUG, QStringLiteral("InternalScanFolder(") + folder + QStringLiteral("...)"));
    ScanResultTitleIDs.clear();
    OuterCommit();
    if (OnFolder)
        RunLogged([&] { OnFolder(folder); });
    FolderArtistFallback.clear();
    FolderAlbumFallback.clear();

    TScanFolderState sc(folder, iTunesIds, fileList, !NoSamplerDetection && !SamplerDetectionByTagOnly);

    if (OnBeginTrans)
        RunLogged([&] { OnBeginTrans(&Engine()); });
    GlobalConnection->BeginTrans();
    try {
        for (int pass = 1;; ++pass) {
            scanBeginPass(sc);
            const QList<QPair<QString, int>> entries = scanPassEntries(sc, pass);
            for (int i = 0; i < entries.size(); ++i) {
                QCoreApplication::processEvents();
                if (AbortFlag)
                    break;
                scanImportEntry(sc, pass, i, entries.at(i));
            }
            if (!scanEndPass(sc, pass))
                break;
        }
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("Error in InternalScanFolder"), &e);
        DropBatchCacheKeys();
        if (OnRollbackTrans)
            RunLogged([&] { OnRollbackTrans(&Engine()); });
        RunLogged([] { GlobalConnection->Rollback(); });
        if (OnImportError)
            RunLogged([&] {
                OnImportError(sc.LastFile, QCoreApplication::translate("TMerge", "Unbekannter Fehler") + QStringLiteral(": ") +
                                               QString::fromUtf8(e.what()));
            });
        FolderArtistFallback.clear();
        FolderAlbumFallback.clear();
        throw;
    }
    scanRecalcStatsIfDue();
    if (!AbortFlag)
        scanAttachFolderResults(sc, parentResults, recurse);
    OuterCommit();
    FolderArtistFallback.clear();
    FolderAlbumFallback.clear();
}

void TMergeContext::scanBeginPass(TScanFolderState& sc)
{
    sc.Albums.Clear();
    sc.NewArtists.clear();
    sc.NewAlbums.clear();
    sc.MatchedArtists.clear();
    sc.MatchedAlbums.clear();
    sc.SideFiles.clear();
    sc.Subfolders.clear();
    // A pass that is rolled back leaves no titles behind: its ids go too.
    ScanResultTitleIDs.clear();
    sc.AnotherPass = false;
    sc.PassFiles = 0;
    sc.PassRefused = 0;
    sc.NoAlbum = false;
    sc.NoArtist = false;
}

QList<QPair<QString, int>> TMergeContext::scanPassEntries(TScanFolderState& sc, int pass)
{
    // The entries of this pass: full paths with their target folder.
    QList<QPair<QString, int>> entries;
    if (sc.FileList) {
        entries = *sc.FileList;
        return entries;
    }
    const QString& folder = sc.Folder;
    for (const QString& name : ListScanFolder(folder, &sc.Subfolders, pass == 1))
        entries.append({folder + name, 0});
    // Album metadata kept in a subfolder counts as files of this folder.
    TSettings* settings = GlobalSettings();
    const QString metaName = settings && settings->AlbumMetadataInSubfolder ? settings->AlbumMetadataSubfolderName.trimmed()
                                                                             : QString();
    if (!metaName.isEmpty())
        for (const QString& sub : std::as_const(sc.Subfolders))
            if (sub.compare(metaName, Qt::CaseInsensitive) == 0)
                for (const QString& name : ListScanFolder(folder + sub, nullptr, pass == 1))
                    entries.append({folder + sub + QLatin1Char('/') + name, 0});
    sc.Subfolders.removeIf([&](const QString& s) {
        if (s.compare(QLatin1String(".Melomk.tag"), Qt::CaseInsensitive) == 0)
            return true;
        if (!metaName.isEmpty() && s.compare(metaName, Qt::CaseInsensitive) == 0)
            return true;
        return UseFolderInfoFiles && (ScanFileExists(folder + s + QStringLiteral("/Melomk.ini")) ||
                                      ScanFileExists(folder + s + QStringLiteral("/Melomk.inf")));
    });
    return entries;
}

void TMergeContext::scanImportEntry(TScanFolderState& sc, int pass, int index, const QPair<QString, int>& entry)
{
    const QString path = entry.first;
    const QString name = QFileInfo(path).fileName();
    const int savedTarget = TargetFolder;
    if (entry.second != 0)
        TargetFolder = entry.second;
    bool result = false;
    bool refused = false;
    int newArtist = -1, newAlbum = -1;
    if (!IsScanSkippedName(name)) {
        sc.LastFile = path;
        FITunesID.clear();
        FITunesRef.clear();
        if (sc.ITunesIds && index < sc.ITunesIds->size())
            FITunesID = sc.ITunesIds->at(index);
        const int sideBefore = int(sc.SideFiles.size());
        CurrentArtistID = -1;
        CurrentAlbumID = -1;
        IsCompilationFile = false;
        LastImportRefused = false;
        try {
            result = PortableDeviceMode ? ImportFromPortableDevice(path, &sc.SideFiles, false)
                                        : Engine().ImportFile(path, &sc.SideFiles, false);
            refused = LastImportRefused;
            if (result) {
                newArtist = CurrentArtistID;
                newAlbum = CurrentAlbumID;
            }
        } catch (const std::exception& e) {
            LogException("TMerge", QStringLiteral("Error in InternalScanFolder.ImportFile(\"%1\")").arg(path), &e);
            result = false;
            refused = true;
            if (OnImportError)
                RunLogged([&] {
                    OnImportError(path, QCoreApplication::translate("TMerge", "Unbekannter Fehler") +
                                            QStringLiteral(": ") + QString::fromUtf8(e.what()));
                });
        }
        const QString artistKey = FID3Artist.toUpper(), albumKey = FID3Album.toUpper();
        if (newArtist != -1)
            sc.NewArtists.insert(artistKey, newArtist);
        if (newAlbum != -1)
            sc.NewAlbums.insert(albumKey, newAlbum);
        if (result && sc.SideFiles.size() == sideBefore) {
            sc.NoAlbum = sc.NoAlbum || newAlbum == -1;
            sc.NoArtist = sc.NoArtist || newArtist == -1;
        }
        if (result && sc.SideFiles.size() == sideBefore && newArtist != -1 && newAlbum != -1)
            scanCountAlbumFile(sc, pass, albumKey, newArtist);
        scanCountHandledFile(sc, refused);
    }
    TargetFolder = savedTarget;
    if (sc.FileList)
        ScanResultTitleIDs.append(LastTitleID != -1 ? LastTitleID : int(LastTitleRowID));
}

void TMergeContext::scanCountAlbumFile(TScanFolderState& sc, int pass, const QString& albumKey, int artistId)
{
    TAlbumStatItem* item = sc.Albums.FindOrAdd(albumKey);
    if (item->FileCount == 0) {
        item->Flag = IsCompilationFile;
    } else if (pass == 1) {
        if (sc.AutoDetection && item->Flag != IsCompilationFile)
            sc.AnotherPass = true;
        item->Flag = item->Flag && IsCompilationFile;
    } else {
        item->Flag = item->Flag || IsCompilationFile;
    }
    item->SetAlbumName(FID3Album);
    item->SetTagAlbum(OrgTagAlbum);
    item->AddArtistId(artistId);
    ++item->FileCount;
    int tagIndex = int(item->TagArtists.indexOf(OrgTagArtist));
    if (tagIndex < 0) {
        item->TagArtists.append(OrgTagArtist);
        tagIndex = int(item->TagArtists.size()) - 1;
    }
    item->AddArtist(FID3Artist, tagIndex);
}

void TMergeContext::scanCountHandledFile(TScanFolderState& sc, bool refused)
{
    if (refused) {
        ++RefusedFileCount;
        ++sc.PassRefused;
    } else {
        ++ImportedFileCount;
    }
    ++HandledFileCount;
    ++sc.PassFiles;
    if (ImportedFileCount > RecalcStatsThreshold) {
        WriteLog("TMerge", LOG_INFO,
                 QStringLiteral("Setting recalcstats -> true because %1 > %2").arg(ImportedFileCount).arg(RecalcStatsThreshold));
        m_recalcStats = true;
        RecalcStatsThreshold = RecalcStatsThreshold >= 5000
                                   ? RecalcStatsThreshold + std::max(int(std::lround(RecalcStatsThreshold * 0.2)), 5000)
                                   : RecalcStatsThreshold * 2;
    }
    if (OnTimeUpdate) {
        const double elapsed = NowDays() - JobStartTime;
        const double share = double(HandledFileCount) / std::max(1, ExpectedFileCount);
        RunLogged([&] { OnTimeUpdate(elapsed, share > 0 ? elapsed / share - elapsed : 0); });
    }
    // The progress goes by the files done, refused ones included.
    if (OnProgress)
        OnProgress(ImportedFileCount + RefusedFileCount, TotalFileCount);
}

bool TMergeContext::scanIsCompilationCandidate(const TAlbumStatItem* a) const
{
    return !a->Flag && a->ArtistIds.size() >= MinArtistsPerSampler && a->FileCount >= MinFilesPerSampler &&
           a->FileCount <= MaxFilesPerSampler && !(m_albumStopwords && m_albumStopwords->Has(a->Key));
}

bool TMergeContext::scanEndPass(TScanFolderState& sc, int pass)
{
    if (sc.AutoDetection && pass < sc.LastPass && !AbortFlag)
        for (int k = 0; k < sc.Albums.Count(); ++k)
            if (scanIsCompilationCandidate(sc.Albums.GetItem(k)))
                sc.AnotherPass = true;

    // Files without artist or album take the folder's one artist and
    // album in a further pass.
    bool unknownRemedy = false;
    if (pass == 1)
        unknownRemedy = scanFolderArtistAlbumFallback(sc);

    if (sc.AnotherPass) {
        DropBatchCacheKeys();
        if (OnRollbackTrans)
            RunLogged([&] { OnRollbackTrans(&Engine()); });
        GlobalConnection->Rollback();
        ExpectedFileCount += sc.PassFiles;
        ImportedFileCount -= sc.PassFiles - sc.PassRefused;
        RefusedFileCount -= sc.PassRefused;
        if (!AbortFlag && !unknownRemedy)
            scanStoreCompilationNames(sc);
        if (OnBeginTrans)
            RunLogged([&] { OnBeginTrans(&Engine()); });
        GlobalConnection->BeginTrans();
        if (pass < sc.LastPass && !AbortFlag)
            return true;
        // Aborted after the rollback: the folder ends without its files.
    }
    ForgetBatchCacheKeys();
    if (OnCommitTrans)
        RunLogged([&] { OnCommitTrans(&Engine()); });
    GlobalConnection->CommitTrans();
    return false;
}

bool TMergeContext::scanFolderArtistAlbumFallback(TScanFolderState& sc)
{
    bool unknownRemedy = false;
    QString artist, album;
    try {
        unknownRemedy = CheckUnknownArtistAlbum(sc.Albums, artist, sc.NoArtist, sc.NoAlbum, album);
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("Error in CheckUnknownArtistAlbum"), &e);
        unknownRemedy = false;
    }
    if (unknownRemedy && !AbortFlag) {
        WriteLog("TMerge", LOG_INFO,
                 QStringLiteral("Folder %1: files without artist or album become \"%2\" / \"%3\"").arg(sc.Folder, artist, album));
        FolderArtistFallback = artist;
        FolderAlbumFallback = album;
        sc.AnotherPass = true;
        ++sc.LastPass;
    } else {
        unknownRemedy = false;
        FolderArtistFallback.clear();
        FolderAlbumFallback.clear();
    }
    return unknownRemedy;
}

void TMergeContext::scanStoreCompilationNames(TScanFolderState& sc)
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

void TMergeContext::scanRecalcStatsIfDue()
{
    if (!m_recalcStats)
        return;
    m_recalcStats = false;
    WriteLog("TMerge", LOG_INFO, QStringLiteral("Reorg required because RecalcStats = true"));
    if (OnStatus)
        OnStatus(QCoreApplication::translate("TMerge", "Datenbankstatistiken werden aktualisiert..."));
    OuterCommit();
    RunLogged([] { AnalyzeDatabaseAndCount(); });
    if (OnStatus)
        OnStatus(QCoreApplication::translate("TMerge", "Dateien werden importiert..."));
}

void TMergeContext::scanAttachFolderResults(TScanFolderState& sc, QList<QPair<QString, int>>* parentResults, bool recurse)
{
    if (sc.NewArtists.isEmpty())
        sc.NewArtists = sc.MatchedArtists;
    if (sc.NewAlbums.isEmpty())
        sc.NewAlbums = sc.MatchedAlbums;
    const QList<QPair<QString, int>> albumList = AsPairList(sc.NewAlbums);
    if (!sc.SideFiles.isEmpty() && AttachFolderFiles(sc.SideFiles, AsPairList(sc.NewArtists), albumList, false))
        sc.SideFiles.clear();
    if (parentResults)
        for (auto it = sc.NewArtists.cbegin(); it != sc.NewArtists.cend(); ++it)
            parentResults->append({it.key(), it.value()});
    OuterCommit();
    if (recurse && !sc.FileList) {
        for (const QString& s : sc.Subfolders) {
            if (AbortFlag)
                break;
            InternalScanFolder(&sc.ChildResults, sc.Folder + s, nullptr, nullptr, true);
        }
        if (parentResults)
            parentResults->append(sc.ChildResults);
    }
    if (!sc.SideFiles.isEmpty() && !AbortFlag)
        scanAttachSideFilesBelow(sc, albumList);
    OuterCommit();
}

void TMergeContext::scanAttachSideFilesBelow(TScanFolderState& sc, const QList<QPair<QString, int>>& albumList)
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
    // without albums are files of neither; the rest leaves the count.
    for (const QString& f : std::as_const(sc.SideFiles)) {
        if (sc.FileList || IsPlaylistFile(f)) {
            try {
                AppendPlaylistToMetadata(3, QVariant(), QVariant(), f, true, false, false, false);
            } catch (const std::exception& e) {
                LogException("TMerge", QStringLiteral("Side file not registered: ") + f, &e);
            }
        } else if (OnUnknownCountCorrection) {
            OnUnknownCountCorrection(1);
        }
    }
}
