#pragma once
// A window that waits for a service keeps its events running meanwhile (the
// request waits off its thread, or in a loop that processes events), so the
// user can close it, or the program can end, while the code that waits is
// still on the stack and will return into the window. Qt deletes a window
// asked to go (deleteLater, close with WA_DeleteOnClose) inside such a loop,
// so that code would return into freed memory.
//
// While a wait of the window runs, the guard
//   - holds the deletion of the window and of every widget above it (an
//     opener that goes takes its windows along) until the last wait returned;
//   - ends the request under way (cancel) as soon as the window is hidden or
//     asked to go, and remembers that: the code after the wait sees Closed()
//     and does nothing more (no message, no further request).
// A window whose close must wait for the answer (unsaved work to ask about)
// refuses the close itself; the guard only acts once it is gone from the
// screen.
//
//   m_waits = new TWaitingWindowGuard(this, [this] { m_client->Cancel(); });
//   {
//       TWaitingWindowGuard::TScope wait(m_waits);
//       m_client->Search(…);          // events run meanwhile
//   }
//   if (m_waits->Closed())
//       return;
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class TWaitingWindowGuard : public QObject {
public:
    // Lives as the window's child. cancel ends the request under way (it
    // only sets what the request's wait looks at; it may run more than once).
    TWaitingWindowGuard(QWidget* window, std::function<void()> cancel);
    ~TWaitingWindowGuard() override;

    // A wait begins and ends (waits may nest; each Begin has its End).
    void Begin();
    void End();
    bool Waiting() const { return m_depth > 0; }
    // The window was closed, hidden or asked to go, or the program began to
    // end, while the last wait ran: what would follow the wait is not done.
    bool Closed() const;

    class TScope {
    public:
        explicit TScope(TWaitingWindowGuard* guard) : m_guard(guard)
        {
            if (m_guard)
                m_guard->Begin();
        }
        ~TScope()
        {
            if (m_guard)
                m_guard->End();
        }
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        QPointer<TWaitingWindowGuard> m_guard;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(bool on);
    void closedMeanwhile();

    QPointer<QWidget> m_window;
    std::function<void()> m_cancel;
    int m_depth = 0;
    bool m_closed = false;
    // The window and the widgets above it, watched while a wait runs.
    QList<QPointer<QObject>> m_watched;
    // Those whose deletion was asked for meanwhile.
    QList<QPointer<QObject>> m_held;
};
