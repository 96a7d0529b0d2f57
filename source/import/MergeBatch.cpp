// Helpers that long engine runs share: the remaining-time estimate, the
// process-wide auto-correct rules, the acoustic-id measuring, and the check
// that a file's content fits its name.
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
        add("flac", {"flac", "fla", "ogg", "oga", "oggflac"});
        add("wav", {"wav", "wave", "bwf"});
        add("ogg", {"ogg", "oga", "ogx"});
        add("opus", {"opus", "ogg", "oga"});
        add("spx", {"spx", "ogg", "oga"});
        // Raw AAC streams and AAC in an MP4 box are both found under ".aac".
        add("aac", {"aac", "adts", "m4a", "mp4"});
        add("m4a", {"m4a", "mp4", "m4b", "m4p", "m4r", "m4v", "3gp", "3g2", "aac", "alac"});
        add("mp4", {"m4a", "mp4", "m4b", "m4p", "m4r", "m4v", "3gp", "3g2", "aac", "alac"});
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

void TMergeContext::ResetTimers(bool clearCountingTime)
{
    if (clearCountingTime)
        CountingTime = 0;
    // The run's start on the clock of the scan's durations (days since the epoch).
    JobStartTime = double(QDateTime::currentMSecsSinceEpoch()) / 86400000.0;
}
