#pragma once
// One running MeloMK per user. The first instance holds a lock file and a
// local socket, both named after "Melomark by trovane" and the user, in the
// user's runtime folder (user-only rights). A second instance sends its code
// (0, a menu number, 702) over the socket and ends. Only peers of the same
// user are heard.
#include <QEvent>
#include <QList>
#include <QObject>
#include <memory>

class QLocalServer;
class QLockFile;

// The event type under which a received code reaches the main window
// (registered once per process).
int SingleInstanceMessage();

class TSingleInstanceEvent : public QEvent {
public:
    explicit TSingleInstanceEvent(qintptr code)
        : QEvent(QEvent::Type(SingleInstanceMessage())), WParam(0), LParam(code) {}
    const qintptr WParam;
    const qintptr LParam; // the code
};

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum TOutcome {
        FirstInstance,  // we hold the lock and listen
        SecondInstance, // another instance of this user runs
        Unguarded,      // no lock could be taken (logged); runs without the guard
    };
    TSingleInstance();
    ~TSingleInstance() override;
    TOutcome Acquire();
    void Release();

    // Sends code to the running instance; false when it cannot be reached
    // within timeoutMs.
    static bool SendCode(int code, int timeoutMs = 3000);
    // "Melomark by trovane-<user>" and the folder that holds socket and lock.
    static QString ServerName();
    static QString RuntimeFolder();
    static QString SocketPath();

    // Codes that arrived while no main window was registered; the main window
    // takes them when it registers.
    static QList<int> TakePendingCodes();
    // Posts a code to the main window, or keeps it when there is none yet.
    static void DeliverCode(int code);

signals:
    void CodeReceived(int code);

private:
    void OnNewConnection();
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
