#pragma once
// Notice of the end of the session (log-out, shut-down, reboot) from logind.
//
// logind lets a program that holds a "delay" inhibitor finish its work before
// the system goes down: it announces the shut-down with the signal
// PrepareForShutdown(true) and waits until every such inhibitor is released
// (or its delay has passed). The watcher takes one at start, reports the
// announcement, and releases it when the owner says its orderly close is
// done. Without a reachable system bus the program runs as before, with one
// log line.
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

#include <functional>

class QDBusPendingCallWatcher;

class TSessionEndWatcher : public QObject {
    Q_OBJECT
public:
    explicit TSessionEndWatcher(QObject* parent = nullptr);
    ~TSessionEndWatcher() override;

    // Connects to the system bus, listens for the announcement and asks for
    // the inhibitor (the answer arrives through the event loop). False when
    // no system bus is reachable.
    bool Start();
    // Gives the inhibitor back; the system may go down now.
    void Release();
    bool HoldsInhibitor() const { return m_lock.isValid(); }
    bool Started() const { return m_started; }

    // Called when logind announces the shut-down, before the inhibitor is
    // released; the owner runs its orderly close there and calls Release
    // when done (or leaves it to the watcher's end).
    std::function<void()> OnSessionEnding;

signals:
    void InhibitorTaken();
    void SessionEnding();

private slots:
    void prepareForShutdown(bool start);

private:
    void takeInhibitor();
    void inhibitAnswered(QDBusPendingCallWatcher* call);

    QString m_connection;
    QDBusUnixFileDescriptor m_lock;
    bool m_started = false;
    bool m_ending = false;
};
