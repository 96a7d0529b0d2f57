/*
 * Records what is played: it keeps the history, counts plays in the title table and reports titles
 * to Last.fm. TrackStarted stores the title's data, arms two timers and adds or reuses the newest
 * history entry; the timers lead to CountPlay and the scrobble unless a stop or the next title
 * disarms them first. Count statements that ran wait in PendingStatements, under a lock of their
 * own, until ClearPending drops them or ReplayPending runs them again. Changed says that the
 * history differs from the table playinfo, and SaveHistory writes only then.
 */
#include "player/PlayInfo.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "player/LastFM.h"
#include "player/PlayerHooks.h"

#include <cmath>

namespace {

constexpr const char* kSender = "TPlayInfo";

int ReadCountAsPlayedMS()
{
    // The loaded settings win; without them the stored value is read directly, with one minute as
    // the default.
    if (const TSettings* s = GlobalSettings())
        return s->CountAsPlayedMS;
    return TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("CountAsPlayedMS"), 60000);
}

bool UpdateLastPlayedOn()
{
    if (const TSettings* s = GlobalSettings())
        return s->UpdateLastPlayed;
    return RegistryReadBoolDefault(QStringLiteral("Settings\\LastFM"), QStringLiteral("UpdateLastPlayed"), false);
}

// A history entry's time as the table gives it: a number, else 0.
double NumberOf(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

} // namespace

TPlayInfo* PlayInfo = nullptr;

// The text holds two placeholders, both bound to the file name. A title matching by both names is
// still updated only once, since the condition tests its row_id.
QString PlayInfoFileCondition()
{
    // The titles whose file name or source name is the file, ignoring case.
    // Written as the union of two index look-ups: an OR of the two columns
    // leads SQLite to read the whole table once most source names are empty.
    return QStringLiteral("row_id in (select row_id from title where filename = ? collate unicode_ci "
                          "union select row_id from title where sourcefilename = ? collate unicode_ci)");
}

QString FormatPlayInfoTime(double day)
{
    // The sixth decimal of a day is about 0.09 s. A value that is not finite is written as
    // "0.000000".
    return QString::number(std::isfinite(day) ? day : 0.0, 'f', 6);
}

// ---- TPlayInfoList -----------------------------------------------------------

void TPlayInfoList::Insert(int index, std::unique_ptr<TPlayInfoItem> item)
{
    // An index below 0 inserts at the front, one beyond the end appends.
    index = std::clamp(index, 0, Count());
    m_items.insert(m_items.begin() + index, std::move(item));
}

void TPlayInfoList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Erasing frees the entry, so pointers to it from operator[] are invalid afterwards.
    m_items.erase(m_items.begin() + index);
}

// Compares addresses, so two entries with the same file and time remain distinct.
int TPlayInfoList::IndexOf(const TPlayInfoItem* item) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)].get() == item)
            return i;
    return -1;
}

// ---- TPlayInfo ---------------------------------------------------------------

TPlayInfo::TPlayInfo()
    : m_playCountTimer([this] { PlayCountTimerTimer(); })
    , m_scrobbleTimer([this] { ScrobbleTimerTimer(); })
{
    NewTrackSeconds = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("PlayInfoNewTrack"), 4);
    CountAsPlayedMS = ReadCountAsPlayedMS();
    LoadHistory();
    // The hooks are set last: if loading throws, no destructor runs, and a hook set earlier would
    // point to a recorder that never came to be.
    SetPlayInfoHooks(this);
    SetTrackStoppedHook([this] { TrackStopped(); });
}

TPlayInfo::~TPlayInfo()
{
    // Hooks that belong to another recorder by now are left alone.
    if (GetPlayInfoHooks() == this) {
        SetPlayInfoHooks(nullptr);
        SetTrackStoppedHook(nullptr);
    }
    if (PlayInfo == this)
        PlayInfo = nullptr;
    m_playCountTimer.Stop();
    m_scrobbleTimer.Stop();
    // An exception leaving a destructor would end the program, so a failed save is only logged.
    try {
        SaveHistory();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SaveHistory"), &e);
    }
}

QString TPlayInfo::CountStatementSQL()
{
    return QStringLiteral(" update title  set playcount = playcount + 1, lastplayed = ? where ") + PlayInfoFileCondition();
}

void TPlayInfo::NotifyHistoryChanged()
{
    if (!OnHistoryChanged)
        return;
    try {
        OnHistoryChanged();
    } catch (...) {
        LogCaught();
    }
}

void TPlayInfo::TrackStarted(const QString& fileName, const QString& artist, const QString& album,
                             const QString& title, double duration)
{
    m_artist = artist;
    m_album = album;
    m_title = title;
    // Zero, negative and non-finite lengths all become 0, which stands for unknown below.
    m_duration = std::isfinite(duration) && duration > 0 ? duration : 0.0;
    m_trackNumber = 0;

    // Must follow the assignments above, because UpdateNowPlaying sends these members.
    if (UpdateLastPlayedOn())
        UpdateNowPlaying();

    // Both timers are stopped even though Start would rearm them: a short title does not start the
    // scrobble timer, and one left over from the previous title would then scrobble the new
    // title's data.
    m_playCountTimer.Stop();
    m_scrobbleTimer.Stop();
    const double durationMs = m_duration * 86400000.0;
    // A title of unknown length counts like a long one.
    const int countMs = durationMs > 0 ? int(std::min<double>(CountAsPlayedMS, std::round(0.51 * durationMs)))
                                       : CountAsPlayedMS;
    // With a threshold of 60000 ms, a title of 200 s counts after 60 s and one of 80 s after 40.8
    // s, just over its half.
    m_playCountTimer.SetInterval(countMs);
    CurrentFile = fileName;
    StartedAt = PlayClockNow();
    m_playCountTimer.Start();

    // Half the title, at most four minutes; titles of 30 s or less never.
    m_scrobbleTimer.SetInterval(int(std::min<double>(std::round(0.5 * durationMs), 240000)));
    // A title of 200 s is scrobbled after 100 s, one of 10 minutes after 240 s. An unknown length
    // gives 0 ms here and is never scrobbled.
    if (durationMs > 30000)
        m_scrobbleTimer.Start();

    const double now = StartedAt;
    // A title skipped within the first seconds gives its entry to the next.
    TPlayInfoItem* e = History.Count() > 0 && std::fabs(now - History[0]->PlayedAt) * 86400.0 < NewTrackSeconds ? History[0] : nullptr;
    // With NewTrackSeconds at 4, an entry begun 3 s ago is overwritten, while one begun 5 s ago
    // stays and the new one goes above it. A reused entry also gets the new time, so skipping
    // quickly through several titles leaves only the last.
    if (!e) {
        History.Insert(0, std::make_unique<TPlayInfoItem>(fileName, now));
        // The list is newest first, so the oldest entries fall off the end.
        while (History.Count() > MaxHistory)
            History.Delete(History.Count() - 1);
        e = History[0];
    }
    e->FileName = fileName;
    e->PlayedAt = now;
    e->Artist = artist;
    e->Album = album;
    e->Title = title;
    e->Duration = m_duration;
    Changed = true;
    NotifyHistoryChanged();
}

void TPlayInfo::TrackStopped()
{
    m_playCountTimer.Stop();
    m_scrobbleTimer.Stop();
    // A title stopped within its first seconds leaves no entry, by the same limit that lets
    // TrackStarted reuse one.
    if (History.Count() > 0 && std::fabs(PlayClockNow() - History[0]->PlayedAt) * 86400.0 < NewTrackSeconds) {
        History.Delete(0);
        Changed = true;
    }
    // Changed may still be set from TrackStarted, so the handler can be called although nothing
    // was deleted here.
    if (Changed)
        NotifyHistoryChanged();
}

void TPlayInfo::PlayCountTimerTimer()
{
    m_playCountTimer.Stop();
    try {
        CountPlay(CurrentFile);
    } catch (const std::exception& e) {
        // The connection has logged the statement; the timer's caller has no
        // one to tell.
        LogException(kSender, QStringLiteral("CountPlay(%1)").arg(CurrentFile), &e);
    }
}

void TPlayInfo::ExecutePending(const TPendingStatement& s)
{
    if (!GlobalConnection)
        throw EMelomark(QStringLiteral("The library is not open"));
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = s.SQL;
    q->Params = s.Params;
    // The failure is logged with its bound values and passed on: CountPlay lets it through to its
    // caller, ReplayPending counts it and goes on.
    try {
        q->ExecSQL();
    } catch (const std::exception& e) {
        QStringList values;
        for (const QVariant& v : s.Params)
            values << v.toString();
        LogException(kSender, QStringLiteral("Execute(%1) [%2]").arg(s.SQL, values.join(QLatin1String(", "))), &e);
        throw;
    }
}

void TPlayInfo::CountPlay(const QString& fileName)
{
    TPendingStatement s;
    // The time bound to lastplayed is StartedAt, when the title began, not the moment it is
    // counted.
    s.SQL = CountStatementSQL();
    // The time as the stored statement of old wrote it: six decimals.
    s.Params = {FormatPlayInfoTime(StartedAt).toDouble(), fileName, fileName};
    // Runs before it is remembered: a statement that throws never enters the list and is not
    // replayed later.
    ExecutePending(s);
    {
        std::lock_guard<std::mutex> g(m_pendingLock);
        PendingStatements.append(s);
    }
    // The play is already counted here, so an exception from the handler must not reach the caller
    // as a failed count.
    if (OnPlayCounted) {
        try {
            OnPlayCounted(fileName, StartedAt);
        } catch (...) {
            LogCaught();
        }
    }
}

void TPlayInfo::ClearPending()
{
    std::lock_guard<std::mutex> g(m_pendingLock);
    // Committed plays have to leave the list, or a later rollback would count them a second time.
    PendingStatements.clear();
}

void TPlayInfo::ReplayPending()
{
    // All of them, however many and however old, in the one transaction the
    // connection commits afterwards: a play is never given up for speed.
    QList<TPendingStatement> pending;
    {
        std::lock_guard<std::mutex> g(m_pendingLock);
        // The swap keeps the lock short: the statements below run without it.
        pending.swap(PendingStatements);
    }
    int failed = 0;
    for (const TPendingStatement& s : pending) {
        // Each statement has its own try, so one failure does not cost the others. With 5 pending
        // and 1 failing, the log reports 4 written and 1 failed, as an error.
        try {
            ExecutePending(s);
        } catch (...) {
            LogCaught(LOG_INFO);
            ++failed;
        }
    }
    if (!pending.isEmpty())
        WriteLog(kSender, failed ? LOG_ERROR : LOG_DEBUG,
                 QStringLiteral("ReplayPending: %1 play counts written again after a rollback, %2 failed")
                     .arg(pending.size() - failed)
                     .arg(failed));
}

void TPlayInfo::RemoveFile(const QString& fileName)
{
    // Runs backwards because Delete moves later entries down; a forward loop would skip the one
    // after each hit. It only marks the change, and the table follows with the next SaveHistory.
    for (int i = History.Count() - 1; i >= 0; --i)
        if (History[i]->FileName.compare(fileName, Qt::CaseInsensitive) == 0) {
            History.Delete(i);
            Changed = true;
        }
}

void TPlayInfo::RenameFile(const QString& oldName, const QString& newName)
{
    // A file played several times has several entries, so the loop goes on after a hit.
    for (int i = 0; i < History.Count(); ++i)
        if (History[i]->FileName.compare(oldName, Qt::CaseInsensitive) == 0) {
            History[i]->FileName = newName;
            Changed = true;
        }
}

bool TPlayInfo::RemoveEntry(const TPlayInfoItem* item)
{
    const int i = History.IndexOf(item);
    if (i < 0)
        return false;
    // The item is freed here; after true the caller must not use its pointer again.
    History.Delete(i);
    Changed = true;
    return true;
}

void TPlayInfo::LoadHistory()
{
    // Entries not yet saved are lost here, and without an open library the list stays empty.
    History.Clear();
    if (GlobalConnection) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // Descending order puts the newest entry at index 0, where TrackStarted and TrackStopped
        // look for it.
        q->SQL = QStringLiteral("select * from playinfo order by lastplayed desc limit %1").arg(MaxStoredHistory);
        q->Open();
        for (; !q->Eof(); q->Next()) {
            auto e = std::make_unique<TPlayInfoItem>(q->FieldByName(QStringLiteral("filename"))->AsString(),
                                                     NumberOf(q->FieldByName(QStringLiteral("lastplayed"))->Value()));
            e->Artist = q->FieldByName(QStringLiteral("artist"))->AsString();
            e->Album = q->FieldByName(QStringLiteral("album"))->AsString();
            e->Title = q->FieldByName(QStringLiteral("title"))->AsString();
            e->Duration = NumberOf(q->FieldByName(QStringLiteral("duration"))->Value());
            History.Add(std::move(e));
        }
    }
    Changed = false;
}

void TPlayInfo::SaveHistory()
{
    // Without a library Changed stays set, so a later call can still store the history.
    if (!Changed || !GlobalConnection)
        return;
    GlobalConnection->Execute(QStringLiteral("delete from playinfo"));
    auto q = CreateQuery(TQueryMode::Editable);
    // The condition is never true: the query returns no rows and only provides the columns for
    // Append.
    q->SQL = QStringLiteral("select * from playinfo where 1 = 0");
    q->Open();
    // Memory holds up to 2000 entries but only the newest 1000 are stored; the others are gone
    // after the next load.
    const int n = std::min(History.Count(), MaxStoredHistory);
    for (int i = 0; i < n; ++i) {
        const TPlayInfoItem* e = History[i];
        q->Append();
        q->FieldByName(QStringLiteral("filename"))->SetAsString(e->FileName);
        q->FieldByName(QStringLiteral("lastplayed"))->SetAsDateTime(e->PlayedAt);
        q->FieldByName(QStringLiteral("artist"))->SetAsString(e->Artist);
        q->FieldByName(QStringLiteral("album"))->SetAsString(e->Album);
        q->FieldByName(QStringLiteral("title"))->SetAsString(e->Title);
        q->FieldByName(QStringLiteral("duration"))->SetAsFloat(e->Duration);
        q->Post();
    }
    // Reached only when every row was posted. After an exception the flag stays set and the next
    // call writes the whole table again.
    Changed = false;
}

void TPlayInfo::UpdateNowPlaying()
{
    // Called in the middle of TrackStarted, so a failure is only logged; otherwise the timers and
    // the history entry would be left out.
    try {
        TLastFM lastFM;
        if (lastFM.HasSession())
            lastFM.UpdateLastPlaying(m_artist, m_album, QByteArray(), m_duration, m_trackNumber, m_title);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("UpdateNowPlaying"), &e);
    }
}

void TPlayInfo::ScrobbleTimerTimer()
{
    m_scrobbleTimer.Stop();
    // TrackStarted arms the timer whatever the setting says, so the setting is asked here, as it
    // stands when the timer falls due.
    if (!UpdateLastPlayedOn())
        return;
    try {
        TLastFM lastFM;
        if (!lastFM.HasSession())
            return;
        const bool ok = lastFM.Scrobble(m_artist, m_album, QByteArray(), m_duration, m_trackNumber, m_title);
        // A refused scrobble is an ordinary result and is reported with the service's error text;
        // exceptions go to the log instead.
        if (OnMessage) {
            const QString text = ok
                ? MmkTr("Titel erfolgreich nach last.fm gescrobbelt: %s").replace(QLatin1String("%s"), m_title)
                : MmkTr("Fehler beim scrobbeln von ") + QLatin1Char('"') + m_title + QLatin1Char('"')
                      + MmkTr(" nach last.fm: ") + lastFM.GetLastErrorText();
            // Its own try keeps a failing message handler from being logged as a failed scrobble.
            try {
                OnMessage(text);
            } catch (...) {
                LogCaught();
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ScrobbleTimerTimer"), &e);
    }
}

// ---- the program's recorder ----------------------------------------------------

TPlayInfo* CreatePlayInfo()
{
    // The old recorder goes first because its destructor saves the history that the new one loads;
    // the other way round, the new one would start with outdated rows.
    FreePlayInfo();
    try {
        PlayInfo = new TPlayInfo();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("TPlayInfo.create"), &e);
        PlayInfo = nullptr;
    }
    return PlayInfo;
}

void FreePlayInfo()
{
    TPlayInfo* p = PlayInfo;
    // Emptied before the delete, so code running during the destructor finds no recorder instead
    // of a half-destroyed one.
    PlayInfo = nullptr;
    try {
        delete p;
    } catch (...) {
        LogCaught();
    }
}
