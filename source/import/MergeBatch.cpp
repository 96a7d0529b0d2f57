// Helpers that long engine runs share: the remaining-time estimate, the
// process-wide auto-correct rules, the acoustic-id and MD5 steps of the
// duplicate search, and the check that a file's content fits its name.
#include "import/Merge.h"
#include "import/SearchManager.h"

#include "core/AppFolders.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/TimeEstimater.h"
#include "tags/ID3Access.h"
#include "tags/ID3AccessBase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Day numbers of today carry about a microsecond of rounding; a step of the
// clock that is meant to be one second must count as one.
constexpr double kClockSlack = 1e-3;

std::mutex g_managerLock;
std::unique_ptr<TSearchManager> g_manager;
TSearchManager::TLoader g_loader;

std::mutex g_providerLock;
TMergeContext::TAcousticIdProvider g_acousticIds;

QString RowFile(TMP3UniDACQuery& q)
{
    QString f = q.FieldByName(QStringLiteral("filename"))->AsString();
    if (f.isEmpty())
        f = q.FieldByName(QStringLiteral("sourcefilename"))->AsString();
    return f;
}

int SearchTitle(const QString& title, TDebugAdoQuery& found, int keyMode, const QString& condition)
{
    return LocateByName(QStringLiteral("title"), title, found, QStringLiteral("TrackNameCI"), QStringLiteral("TrackNameKey"),
                        keyMode, condition);
}

// The extensions a content type is found under. A type or an extension that
// is not listed here is never called a misfit: new formats must not lock
// files out.
const QHash<QString, QSet<QString>>& ExtensionsByType()
{
    static const QHash<QString, QSet<QString>> kTypes = [] {
        QHash<QString, QSet<QString>> t;
        auto add = [&t](const char* type, std::initializer_list<const char*> exts) {
            QSet<QString>& s = t[QLatin1String(type)];
            for (const char* e : exts)
                s.insert(QLatin1String(e));
        };
        add("mp3", {"mp3", "mp2", "mp1", "mpga", "mpa"});
        add("wma", {"wma", "asf", "wmv"});
        add("monkey", {"ape", "mac"});
        add("ape", {"ape", "mac"});
        // Ogg FLAC is reported as FLAC.
        add("flac", {"flac", "fla", "ogg", "oga"});
        add("wav", {"wav", "wave", "bwf"});
        add("ogg", {"ogg", "oga", "ogx"});
        add("opus", {"opus", "ogg", "oga"});
        add("spx", {"spx", "ogg", "oga"});
        // Raw AAC streams and AAC in an MP4 box are both found under ".aac".
        add("aac", {"aac", "adts", "m4a", "mp4"});
        add("m4a", {"m4a", "mp4", "m4b", "m4p", "m4r", "m4v", "3gp", "aac", "alac"});
        add("mp4", {"m4a", "mp4", "m4b", "m4p", "m4r", "m4v", "3gp", "aac", "alac"});
        add("tta", {"tta"});
        add("wv", {"wv"});
        add("mpc", {"mpc", "mp+", "mpp"});
        add("aiff", {"aif", "aiff", "aifc"});
        return t;
    }();
    return kTypes;
}

} // namespace

// ---- auto-correct rules ---------------------------------------------------------

QString TSearchManager::Apply(const QString& text, int scope) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_rules.empty())
        return text;
    const int mask = scope | 1;
    QString t = text;
    for (const TEntry& e : m_rules)
        if ((e.Scope & mask) != 0 && e.Rule)
            t = e.Rule(t);
    return t;
}

void TSearchManager::AddRule(int scopeMask, TRule rule)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_rules.push_back({scopeMask, std::move(rule)});
}

void TSearchManager::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_rules.clear();
}

int TSearchManager::Count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return int(m_rules.size());
}

void TSearchManager::Reload()
{
    TLoader loader;
    {
        std::lock_guard<std::mutex> guard(g_managerLock);
        loader = g_loader;
    }
    Clear();
    if (!loader)
        return;
    try {
        loader(*this);
    } catch (const std::exception& e) {
        // Without its rules an import still works; the texts stay as read.
        LogException("TSearchManager", QStringLiteral("Could not load the auto-correct rules"), &e);
    }
}

void TSearchManager::SetLoader(TLoader loader)
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    g_loader = std::move(loader);
}

TSearchManager& TMergeContext::GetSearchManager()
{
    bool created = false;
    {
        std::lock_guard<std::mutex> guard(g_managerLock);
        if (!g_manager) {
            g_manager = std::make_unique<TSearchManager>();
            created = true;
        }
    }
    if (created)
        g_manager->Reload();
    return *g_manager;
}

// ---- remaining time -------------------------------------------------------------

void TMergeContext::CalcTimer(double fraction)
{
    if (!OnTimeUpdate)
        return;
    try {
        const double now = TimerClock ? TimerClock() : double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
        if (JobStartTime <= 0)
            JobStartTime = now;
        // A new run (ResetTimers moved the start) starts a new estimate.
        if (!m_timerEstimator || m_timerRunStart != JobStartTime) {
            m_timerEstimator = std::make_shared<TTimeEstimater>();
            m_timerEstimator->SetMaxValueCount(500);
            m_timerEstimator->SetModel(0);
            m_timerRunStart = JobStartTime;
            m_timerLastSample = JobStartTime;
            m_timerLastReport = JobStartTime;
        }
        const double sinceStart = now - JobStartTime;
        if (sinceStart > 2 / kSecondsPerDay || fraction > 0.02) {
            if (now - m_timerLastSample >= (0.2 - kClockSlack) / kSecondsPerDay && fraction > 0) {
                m_timerLastSample = now;
                if (sinceStart > 0)
                    m_timerEstimator->AddValue(fraction * 100, sinceStart);
            }
        }
        if (now - m_timerLastReport < (1 - kClockSlack) / kSecondsPerDay)
            return;
        m_timerLastReport = now;
        const double elapsed = sinceStart;
        if (m_timerEstimator->GetValueCount() > 6) {
            double remaining = -1;
            if (fraction >= 0 && m_timerEstimator->GetValueCount() > 1)
                remaining = qMax(0.0, m_timerEstimator->GetEstimatedTime(100) - elapsed);
            OnTimeUpdate(elapsed + CountingTime, remaining);
        } else {
            OnTimeUpdate(elapsed + CountingTime, -1);
        }
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("Unexpected Exception inTMerge.CalcTimer"), &e);
    } catch (...) {
        LogException("TMerge", QStringLiteral("Unexpected Exception inTMerge.CalcTimer"), nullptr);
    }
}

// ---- acoustic ids -----------------------------------------------------------------

void TMergeContext::SetAcousticIdProvider(TAcousticIdProvider provider)
{
    std::lock_guard<std::mutex> guard(g_providerLock);
    g_acousticIds = std::move(provider);
}

bool TMergeContext::CalcFilePuid(const QString& file, TAcousticId& result)
{
    result = TAcousticId();
    TAcousticIdProvider provider;
    {
        std::lock_guard<std::mutex> guard(g_providerLock);
        provider = g_acousticIds;
    }
    if (!provider)
        return false;
    if (!provider(file, result))
        return false;
    result.Puid = result.Puid.trimmed();
    return !result.Puid.isEmpty();
}

// ---- duplicate search steps -------------------------------------------------------

bool TMergeContext::CheckDupMD5(const QString& file, TDebugAdoQuery& found, QString& condition, int& k, int keyMode)
{
    if (FileMD5.isEmpty())
        FileMD5 = GetMD5Sum(file, true);
    QString existingMD5 = found.FieldByName(QStringLiteral("md5sum"))->AsString();
    const QString existingFile = RowFile(found);
    if (existingMD5.isEmpty() && !existingFile.isEmpty() && QFileInfo::exists(existingFile))
        existingMD5 = GetMD5Sum(existingFile, true);
    if (!FileMD5.isEmpty() && existingMD5.compare(FileMD5, Qt::CaseInsensitive) == 0)
        return true;
    // Without a checksum of the new file nothing tells the contents apart.
    if (CreateDupsOnPUIDDiff || FileMD5.isEmpty())
        return false;
    if (GetActiveSimilarityFactor() != 1.0) {
        SetActiveSimilarityFactor(1.0);
        k = SearchTitle(FID3Title, found, keyMode, condition);
    }
    if (k != LocateNotFound) {
        condition += QStringLiteral(" and  (MD5Sum = '%1') ").arg(EscapeSQLText(FileMD5));
        k = SearchTitle(FID3Title, found, keyMode, condition);
    }
    return false;
}

void TMergeContext::CheckDupPuid(const QString& file, const QString& puid, TDebugAdoQuery& found, QString& condition, int& k,
                          int keyMode)
{
    // The engine's tag access holds no lock between reading a file and this
    // step, so other tag users are not blocked while ids are measured.
    try {
        QString p = puid.trimmed();
        QString q = found.FieldByName(QStringLiteral("puid"))->AsString().trimmed();
        const QString existingFile = RowFile(found);
        const bool existingExists = !existingFile.isEmpty() && QFileInfo::exists(existingFile);
        const QString storedMD5 = found.FieldByName(QStringLiteral("md5sum"))->AsString();
        QString existingMD5 = storedMD5;
        auto computeMD5s = [&] {
            try {
                if (FileMD5.isEmpty())
                    FileMD5 = GetMD5Sum(file, true);
                if (existingMD5.isEmpty() && existingExists)
                    existingMD5 = GetMD5Sum(existingFile, true);
            } catch (const std::exception& e) {
                LogException("TMerge", QStringLiteral("Could not compute MD5Sums"), &e);
            }
        };
        bool bothMeasured = false;
        if (p.isEmpty()) {
            computeMD5s();
            TAcousticId mine;
            if (CalcFilePuid(file, mine)) {
                p = mine.Puid;
                StepPuid = mine.Puid;
                StepPuidState = mine.State;
            }
            if (q.isEmpty() && existingExists) {
                bothMeasured = true;
                TAcousticId theirs;
                if (CalcFilePuid(existingFile, theirs))
                    q = theirs.Puid;
            }
        }
        if (!p.isEmpty() && q.isEmpty() && existingExists && !bothMeasured) {
            TAcousticId theirs;
            if (CalcFilePuid(existingFile, theirs))
                q = theirs.Puid;
        }
        bool sameContent = false;
        if (p.isEmpty() || q.isEmpty()) {
            computeMD5s();
            if (FileMD5.isEmpty() || existingMD5.isEmpty())
                throw EMelomark(QCoreApplication::translate(
                    "TMerge", "Die MD5-Prüfsummen konnten nicht berechnet werden. Bitte prüfen Sie, ob die Dateien im "
                              "Zugriff sind!"));
            sameContent = FileMD5.compare(existingMD5, Qt::CaseInsensitive) == 0;
            // The row at hand has this very content; when its checksum was
            // never stored, a search by checksum would lose it and the same
            // recording would become a second title.
            if (sameContent && storedMD5.isEmpty())
                return;
        }
        if ((!p.isEmpty() && !q.isEmpty() && p != q) || sameContent) {
            if (GetActiveSimilarityFactor() != 1.0) {
                SetActiveSimilarityFactor(1.0);
                k = SearchTitle(FID3Title, found, keyMode, condition);
            }
            if (k != LocateNotFound) {
                condition += sameContent ? QStringLiteral(" and  (MD5Sum = '%1') ").arg(EscapeSQLText(FileMD5))
                                         : QStringLiteral(" and  (Puid = '%1') ").arg(EscapeSQLText(p));
                k = SearchTitle(FID3Title, found, keyMode, condition);
            }
        }
    } catch (const std::exception& e) {
        LogException("TMerge", QStringLiteral("CheckDupPuid"), &e);
        throw;
    }
}

// ---- title rows -------------------------------------------------------------------

TDebugAdoQuery& TMergeContext::TitleAppendQuery()
{
    // Every posted row stays in the query's memory: a fresh query now and
    // then keeps a long run small. A query of a connection that was opened
    // again, or one left in the middle of an append, is not used again.
    constexpr int kRenewAfter = 256;
    if (!m_titleAppend || m_titleAppendConnection != GlobalConnection || m_titleAppendPosts >= kRenewAfter ||
        m_titleAppend->State() != TDataSetState::Browse) {
        m_titleAppend.reset();
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("select * from title where 1 = 0");
        q->Open();
        m_titleAppend = std::move(q);
        m_titleAppendConnection = GlobalConnection;
        m_titleAppendPosts = 0;
    }
    ++m_titleAppendPosts;
    return *m_titleAppend;
}

// ---- content and name --------------------------------------------------------------

void TMergeContext::ExtractFilePictures(int artistId, int albumId)
{
    if (albumId == -1)
        return;
    try {
        TID3Access& tags = TagAccess();
        TID3AccessBase* a = tags.GetAccess();
        if (!a || !a->Valid || tags.FileName.isEmpty())
            return;
        const bool ansi = UseAnsiEncodingForFilename;
        const QString folder = GetFiledataFolder() + MakeValidFilename(FID3Artist, ansi, false) + QLatin1Char('/') +
                               MakeValidFilename(FID3Album, ansi, false) + QLatin1Char('/');
        if (!QDir().mkpath(folder)) {
            WriteLog("TMerge", LOG_WARN, QStringLiteral("ExtractFilePictures: cannot create %1").arg(folder));
            return;
        }
        QList<TPictureFile> files;
        a->ExtractPictures(folder, files);
        for (const TPictureFile& p : files) {
            // A picture the album has already (same content) is not kept twice.
            if (AppendPlaylistToMetadata(2, artistId, albumId, p.FileName, false, false, false, false) == -1)
                QFile::remove(p.FileName);
        }
    } catch (const std::exception& e) {
        // The title is imported all the same; only its pictures are missing.
        LogException("TMerge", QStringLiteral("ExtractFilePictures(%1, %2)").arg(artistId).arg(albumId), &e);
    }
}

void TMergeContext::AppendInvalidFile(const QString& path, const QString& error)
{
    const QString folder = GetReportFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder) ||
        !AppendToLogFile(folder + QStringLiteral("invalid.txt"), path + QStringLiteral(": ") + error))
        WriteLog("TMerge", LOG_WARN, QStringLiteral("Could not list \"%1\" in invalid.txt").arg(path));
}

bool TMergeContext::FileTypeFitsExtension(const QString& fileType, const QString& extension)
{
    QString ext = extension.toLower();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    const QString type = fileType.toLower();
    if (type.isEmpty() || ext.isEmpty() || type == ext)
        return true;
    const auto& types = ExtensionsByType();
    const auto it = types.find(type);
    if (it == types.end())
        return true;
    if (it->contains(ext))
        return true;
    // An extension no type claims belongs to a format we do not know.
    for (const QSet<QString>& s : types)
        if (s.contains(ext))
            return false;
    return true;
}
