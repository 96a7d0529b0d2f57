/*
 * Gives one thread at a time access to a section, by repeated tries with a time limit, and records
 * the steps in a fixed ring of history entries. TLockManager::Enter makes a ticket, tries the
 * section, waits between tries and, once inside, points the ticket at its newest entry. Leave
 * records the release, drops the ticket and frees the section last. The ring and the ticket map
 * share m_lock, which is held for short updates and copies but not while a thread waits for a
 * section. An Enter that returns needs a Leave on the same thread with the ticket it set.
 */
#include "core/LockManager.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/MkThread.h"

#include <QDateTime>
#include <QLocale>
#include <QUuid>

#include <chrono>
#include <utility>
#include <vector>
#include <sys/syscall.h>
#include <unistd.h>

// ---------------------------------------------------------------------------

void TCriticalSection::Enter()
{
    const auto me = std::this_thread::get_id();
    // The owner is compared before the mutex is touched, because locking a std::mutex again on the
    // thread that holds it is undefined behaviour. A thread's own id is stored here only by that
    // thread, so a match cannot be outdated.
    if (m_owner.load() == me) {
        ++m_depth;
        return;
    }
    m_mutex.lock();
    m_owner.store(me);
    m_depth = 1;
}

// Makes one attempt and does not block. Re-entry by the owner counts as success and raises the
// depth, so each true needs its own Leave.
bool TCriticalSection::TryEnter()
{
    const auto me = std::this_thread::get_id();
    if (m_owner.load() == me) {
        ++m_depth;
        return true;
    }
    if (!m_mutex.try_lock())
        return false;
    m_owner.store(me);
    m_depth = 1;
    return true;
}

bool TCriticalSection::Leave()
{
    if (m_owner.load() != std::this_thread::get_id())
        return false;
    // m_depth can be a plain int because it is only touched by the thread that holds the mutex.
    // After two entries the first Leave takes it from 2 to 1 and keeps the lock; the second
    // reaches 0 and unlocks.
    if (--m_depth == 0) {
        // The owner is cleared before the unlock. The other way round, a thread that got the mutex
        // in between could store its id and have it wiped here.
        m_owner.store(std::thread::id());
        m_mutex.unlock();
    }
    return true;
}

bool TCriticalSection::HeldByCurrentThread() const
{
    return m_owner.load() == std::this_thread::get_id();
}

// Unless the caller holds the section itself, the answer may be outdated as soon as it is
// returned.
bool TCriticalSection::IsLocked() const
{
    return m_owner.load() != std::thread::id();
}

// ---------------------------------------------------------------------------

namespace {

QString NewTicket()
{
    // The hexadecimal digits are ASCII: upper-casing the bytes is enough.
    return QString::fromLatin1(QUuid::createUuid().toByteArray(QUuid::WithBraces).toUpper());
}

// The key of a ticket in the map of active tickets: tickets compare ignoring
// case. The manager's own tickets are upper case already and need no copy.
QString TicketKey(const QString& ticket)
{
    // A single lower-case ASCII letter, or any character outside ASCII, sends the whole ticket
    // through toUpper.
    for (const QChar c : ticket)
        if (c.unicode() >= 0x80 || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return ticket.toUpper();
    return ticket;
}

// Seconds with thousands separators and four decimals, as log texts show numbers.
QString FormatSeconds(double s)
{
    // The locale is fixed, so 1234.5 gives "1,234.5000" whatever the user's settings are.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(s, 'f', 4);
}

// The kernel's id of the calling thread, asked once per thread.
long CurrentThreadId()
{
    static thread_local const long id = long(::syscall(SYS_gettid));
    return id;
}

} // namespace

TLockManager::TLockManager()
    : m_wait([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(WaitIntervalMs)); })
{
    m_tickets.reserve(1000);
}

TLockManager::~TLockManager()
{
    WriteLog("TLockManager", LOG_DEBUG, QStringLiteral("Freeing LockManager..."));
}

void TLockManager::SetWaitFunction(std::function<void(int)> wait)
{
    std::lock_guard<std::mutex> g(m_lock);
    // An empty function brings the plain sleep back: Enter calls its copy unchecked, and calling
    // an empty std::function throws.
    m_wait = wait ? std::move(wait)
                  : std::function<void(int)>([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(WaitIntervalMs)); });
}

QString TLockManager::THistoryEntry::Format() const
{
    if (!used)
        return QString();
    // For other kinds the AG field stays as an empty string, so the class name and the caller keep
    // their columns.
    QStringList fields{QDateTime::fromMSecsSinceEpoch(stampMs).toString(QStringLiteral("yyyy.MM.dd HH:mm:ss.zzz")),
                       QString::number(threadId), event, kind == LOCK_KIND_AG ? QStringLiteral("AG") : QString(),
                       className, caller};
    if (hasSeconds)
        fields.append(FormatSeconds(seconds));
    else if (hasExtra)
        fields.append(extra);
    return fields.join(QLatin1Char('\t'));
}

int TLockManager::AddEntry(THistoryEntry&& entry)
{
    entry.stampMs = QDateTime::currentMSecsSinceEpoch();
    entry.threadId = CurrentThreadId();
    entry.used = true;
    const int line = ++m_lineCount;
    // The entry replaced is let go outside the lock.
    THistoryEntry old;
    {
        std::lock_guard<std::mutex> g(m_lock);
        old = std::exchange(m_ring[line % HistorySize], std::move(entry));
    }
    return line;
}

int TLockManager::AddHistoryLine(const QString& event, int kind, const QString& className, const QString& caller,
                                 const QString& extra, bool withExtra)
{
    THistoryEntry e;
    e.event = event;
    e.kind = kind;
    e.className = className;
    e.caller = caller;
    e.extra = extra;
    e.hasExtra = withExtra;
    return AddEntry(std::move(e));
}

// Adds the ticket or moves it on to a later line, since insert replaces the value of a key that is
// already there.
void TLockManager::SetTicketLine(const QString& ticket, int line)
{
    const QString key = TicketKey(ticket);
    std::lock_guard<std::mutex> g(m_lock);
    m_tickets.insert(key, line);
}

bool TLockManager::IsTicketActive(const QString& ticket) const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_tickets.contains(TicketKey(ticket));
}

void TLockManager::Enter(int kind, TCriticalSection& section, QString& ticket, const QString& caller,
                         const QString& className)
{
    // Taken before the first history entry, so the seconds in the ACK ENTER line cover all the
    // waits.
    const auto start = std::chrono::steady_clock::now();
    ticket = NewTicket();
    // A failure of the bookkeeping is logged and dropped; it does not keep the caller from trying
    // the section.
    try {
        SetTicketLine(ticket, AddHistoryLine(QStringLiteral("TRY ENTER"), kind, className, caller));
    } catch (...) {
        LogCaught();
    }

    // The waits run on a copy with m_lock released. The thread holding the section needs m_lock in
    // its own Leave, so sleeping under it would delay the very release waited for.
    std::function<void(int)> wait;
    {
        std::lock_guard<std::mutex> g(m_lock);
        wait = m_wait;
    }
    int waits = 0;
    bool entered = section.TryEnter();
    // One try comes before the loop and one after each wait, so there are at most 1201 waits and
    // 1202 tries. With the default sleep the limit is 1201 * 50 = 60,050 ms.
    while (!entered && waits < MaxWaits) {
        ++waits;
        wait(waits);
        entered = section.TryEnter();
    }

    if (!entered) {
        const QString dashes(22, QLatin1Char('-'));
        const QString crlf = QStringLiteral("\r\n");
        WriteLog("TLockManager", LOG_ERROR, className + QStringLiteral(": TIMEOUT Expired"));
        WriteLog("TLockManager", LOG_ERROR,
                 QStringLiteral("Active Locks:") + crlf + dashes + crlf + GetActiveLocks() + dashes);
        WriteLog("TLockManager", LOG_ERROR, QString());
        WriteLog("TLockManager", LOG_ERROR, QStringLiteral("History:") + crlf + dashes + crlf + GetHistory() + dashes);
        LogActiveThreads();
        WriteLog("TLockManager", LOG_ERROR, QString());
        throw EMelomark(QStringLiteral("Failed to get exclusive lock for ") + className + crlf
                        + QStringLiteral("Please restart Melomark"));
    }

    // The section is held from here on. An exception leaving Enter would tell the caller that it
    // is not, and nobody would release it, so errors in recording the success end here.
    try {
        if (waits > 0)
            SetTicketLine(ticket, AddHistoryLine(QStringLiteral("DLY successful after %1 iterations.").arg(waits), kind,
                                                 className, QString()));
        THistoryEntry ack;
        ack.event = QStringLiteral("ACK ENTER");
        ack.kind = kind;
        ack.className = className;
        ack.caller = caller;
        ack.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ack.hasSeconds = true;
        SetTicketLine(ticket, AddEntry(std::move(ack)));
    } catch (...) {
        LogCaught();
    }
}

void TLockManager::Leave(TCriticalSection& section, const QString& ticket, const QString& caller,
                         const QString& className)
{
    // The release is recorded before the section is freed, so REL LEAVE gets a lower line number
    // than the ACK ENTER of the next thread to get in.
    try {
        AddHistoryLine(QStringLiteral("REL LEAVE"), -1, className, caller);
        bool removed;
        {
            std::lock_guard<std::mutex> g(m_lock);
            removed = m_tickets.remove(TicketKey(ticket)) > 0;
        }
        if (!removed)
            WriteLog("TLockManager", LOG_DEBUG,
                     QStringLiteral("Could not remove ticket \"%1\" from active locks.").arg(ticket));
    } catch (const std::exception& e) {
        LogException("TLockManager", QStringLiteral("Error while aquiring lock"), &e);
    }
    // Stands after the try block so that a standard exception caught above does not skip the
    // release.
    if (!section.Leave())
        WriteLog("TLockManager", LOG_ERROR,
                 QStringLiteral("%1: %2 released a lock its thread does not hold").arg(className, caller));
}

QString TLockManager::GetActiveLocks() const
{
    // The lines are copied under the lock and their texts made after it.
    std::vector<THistoryEntry> entries;
    {
        std::lock_guard<std::mutex> g(m_lock);
        entries.reserve(size_t(m_tickets.size()));
        // QHash keeps no order, so the lines do not come sorted by time or ticket.
        for (auto it = m_tickets.cbegin(); it != m_tickets.cend(); ++it)
            entries.push_back(m_ring[it.value() % HistorySize]);
    }
    QString text;
    for (const THistoryEntry& e : entries)
        text += e.Format() + QStringLiteral("\r\n");
    return text;
}

QString TLockManager::GetHistory() const
{
    std::vector<THistoryEntry> entries;
    {
        std::lock_guard<std::mutex> g(m_lock);
        const int count = m_lineCount.load();
        const int first = count > HistorySize ? count - HistorySize + 1 : 1;
        entries.reserve(size_t(count - first + 1 > 0 ? count - first + 1 : 0));
        for (int line = first; line <= count; ++line)
            entries.push_back(m_ring[line % HistorySize]);
    }
    QString text;
    for (const THistoryEntry& e : entries)
        text += e.Format() + QStringLiteral("\r\n");
    return text;
}

TLockManager& LockManager()
{
    // Never destroyed: tag back ends may still lock while static objects of
    // the log and the settings store are already gone at the process's end.
    static TLockManager* instance = new TLockManager;
    return *instance;
}
