#pragma once
// How a modeless tool window that shows library rows follows the library's
// notices: its refresh runs once after a burst of notices of the kinds it
// shows, but never in the middle of the window's own work and never behind a
// modal dialog (an import, a tool, one of the window's own dialogs), which
// would have it read its rows at every step; a hidden window reads when it
// shows again. What waited catches up when the hold ends, the dialog goes or
// the window shows.
//
// The refresh only reads. Notices that it might cause itself are dropped, so
// a refresh never leads to another one.
//
//   m_follow = new TLibraryFollow(this, lkTitles | lkAlbums, [this] { refreshRows(); });
//   …
//   TLibraryFollow::THold hold(m_follow);   // around the window's own batch
#include <QObject>
#include <QPointer>

#include <functional>

class QTimer;
class QWidget;

class TLibraryFollow : public QObject {
public:
    // Lives as the window's child; kinds as for FollowLibrary.
    TLibraryFollow(QWidget* window, unsigned kinds, std::function<void()> refresh);

    // Holds the refresh back while on (counted); the last release catches up.
    void Hold(bool on);
    class THold {
    public:
        explicit THold(TLibraryFollow* follow) : m_follow(follow)
        {
            if (m_follow)
                m_follow->Hold(true);
        }
        ~THold()
        {
            if (m_follow)
                m_follow->Hold(false);
        }
        THold(const THold&) = delete;
        THold& operator=(const THold&) = delete;

    private:
        QPointer<TLibraryFollow> m_follow;
    };

    // Called by a refresh that cannot read now (the window is in a state of
    // its own): what came stays waiting for CatchUp or the next notice.
    void Postpone() { m_stale = true; }
    // Runs the refresh soon when notices wait for it.
    void CatchUp();

    // Notices came that the window has not read yet.
    bool Stale() const { return m_stale; }
    // How many refreshes ran (for tests and the driver).
    int Refreshes() const { return m_refreshes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void changed();
    void catchUpLater();

    QWidget* m_window;
    std::function<void()> m_refresh;
    QTimer* m_gather = nullptr;
    QPointer<QWidget> m_blocking;
    int m_holds = 0;
    int m_refreshes = 0;
    bool m_stale = false;
    bool m_refreshing = false;
};
