#pragma once
// Serialised access to the tag back ends. Every entry into a back end's
// critical section goes through TLockManager with a ticket; each step lands in
// a history ring, and a caller that cannot get the section within about a
// minute logs who holds what and fails with an error instead of hanging.
// The ring keeps each step as its parts; the text of a line is only made
// when the history or the active locks are asked for, so taking a lock per
// file of a large import costs no formatting of time stamps and numbers.
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <typeinfo>

#include "core/SystemUtils.h"

// A re-entrant critical section that knows its owner, so a release by a
// thread that does not hold it is refused instead of corrupting the lock.
class TCriticalSection {
public:
    TCriticalSection() = default;
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    void Enter();
    bool TryEnter();
    // False (nothing released) when the calling thread does not hold it.
    bool Leave();
    bool HeldByCurrentThread() const;
    bool IsLocked() const;

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{std::thread::id()};
    int m_depth = 0;
};

// The lock kinds; kind 0 is the second tag engine, shown as "AG" in the history.
constexpr int LOCK_KIND_AG = 0;

class TLockManager {
public:
    static constexpr int HistorySize = 200;
    static constexpr int WaitIntervalMs = 50;
    static constexpr int MaxWaits = 1201;

    TLockManager();
    ~TLockManager();
    TLockManager(const TLockManager&) = delete;
    TLockManager& operator=(const TLockManager&) = delete;

    // Acquires section for the caller and sets ticket. Raises EMelomark
    // "Failed to get exclusive lock for <class>\r\nPlease restart Melomark"
    // when it is not obtained after MaxWaits waits; the section is then not held.
    void Enter(int kind, TCriticalSection& section, QString& ticket, const QString& caller, const QString& className);
    void Enter(int kind, TCriticalSection& section, QString& ticket, const QString& caller, const char* className)
    {
        Enter(kind, section, ticket, caller, QString::fromLatin1(className));
    }
    template <class T>
    void Enter(int kind, TCriticalSection& section, QString& ticket, const QString& caller, const T* lockingObject)
    {
        Enter(kind, section, ticket, caller, lockingObject ? ClassNameOf(typeid(*lockingObject)) : QString());
    }
    // Releases section in every case; an unknown ticket is only logged.
    void Leave(TCriticalSection& section, const QString& ticket, const QString& caller, const QString& className);
    void Leave(TCriticalSection& section, const QString& ticket, const QString& caller, const char* className)
    {
        Leave(section, ticket, caller, QString::fromLatin1(className));
    }
    template <class T>
    void Leave(TCriticalSection& section, const QString& ticket, const QString& caller, const T* lockingObject)
    {
        Leave(section, ticket, caller, lockingObject ? ClassNameOf(typeid(*lockingObject)) : QString());
    }

    // The latest history line of each active ticket, each followed by CR LF.
    QString GetActiveLocks() const;
    // The last HistorySize lines (or all, when fewer), oldest first, each
    // followed by CR LF.
    QString GetHistory() const;
    // Number of history lines written so far.
    int LineCount() const { return m_lineCount.load(); }
    bool IsTicketActive(const QString& ticket) const;

    // Tests replace the 50 ms wait between attempts (argument: the number of
    // the wait, 1 to MaxWaits) so the minute-long limit runs in no time.
    void SetWaitFunction(std::function<void(int waitNumber)> wait);

    // Adds one history line (fields joined by TAB) and returns its number.
    int AddHistoryLine(const QString& event, int kind, const QString& className, const QString& caller,
                       const QString& extra = QString(), bool withExtra = false);

private:
    // One history line as it happened; Format makes its text.
    struct THistoryEntry {
        qint64 stampMs = 0; // ms since the epoch, shown in local time
        long threadId = 0;
        QString event;
        int kind = -1;
        QString className;
        QString caller;
        QString extra; // the last field, when hasExtra
        double seconds = 0; // the last field of an ACK ENTER line, when hasSeconds
        bool hasExtra = false;
        bool hasSeconds = false;
        bool used = false;
        QString Format() const;
    };
    int AddEntry(THistoryEntry&& entry);
    void SetTicketLine(const QString& ticket, int line);

    mutable std::mutex m_lock; // guards the ring and the ticket map
    THistoryEntry m_ring[HistorySize];
    std::atomic<int> m_lineCount{0};
    QHash<QString, int> m_tickets; // upper-case ticket -> latest line number
    std::function<void(int)> m_wait;
};

// The process-wide lock manager (lives until the process ends).
TLockManager& LockManager();
