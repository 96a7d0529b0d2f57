#pragma once
// Media commands and the session lock from the desktop: an MPRIS player on
// the user's session bus ("org.mpris.MediaPlayer2.melomark") whose calls map
// onto the media-command numbers of the window, and logind's Lock and Unlock
// signals of our session on the system bus. Without a reachable bus each
// runs as absent, with one log line.
#include <QObject>
#include <QString>
#include <functional>

// The media-command numbers the window takes (APPCOMMAND values).
enum TMediaCommand : int {
    mcVolumeMute = 8,
    mcVolumeDown = 9,
    mcVolumeUp = 10,
    mcNextTrack = 11,
    mcPreviousTrack = 12,
    mcStop = 13,
    mcPlayPause = 14,
    mcPlay = 46,
    mcPause = 47,
};

class TMprisPlayer : public QObject {
    Q_OBJECT
public:
    explicit TMprisPlayer(QObject* parent = nullptr);
    ~TMprisPlayer() override;
    // Registers the service on the session bus; false when there is none or
    // the name is taken.
    bool Start();
    bool Started() const { return m_started; }
    static QString ServiceName();

    // Runs a media command; answers whether it was taken.
    std::function<bool(int command)> OnCommand;
    // "Playing", "Paused" or "Stopped".
    std::function<QString()> PlaybackStatus;

    // Called by the bus adaptors.
    void Command(int command);
    QString Status() const { return PlaybackStatus ? PlaybackStatus() : QStringLiteral("Stopped"); }

private:
    bool m_started = false;
};

class TSessionLockWatcher : public QObject {
    Q_OBJECT
public:
    explicit TSessionLockWatcher(QObject* parent = nullptr);
    ~TSessionLockWatcher() override;
    // Listens for Lock and Unlock of our session (XDG_SESSION_ID, else the
    // session of our process); false without a system bus or session.
    bool Start();
    QString SessionPath() const { return m_path; }
    std::function<void(bool locked)> OnLockChanged;

private slots:
    void locked();
    void unlocked();

private:
    QString m_path;
};
