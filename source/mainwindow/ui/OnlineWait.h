#pragma once
// A wait of the main window for an online service that runs with the
// window's events alive (the request waits off the window's thread): while
// it lasts, the status bar's Cancel is shown and calls onCancel, and the
// window's other commands are locked, so that nothing starts under the wait.
// Closing the window does not wait for it: the close calls onCancel too, and
// the program ends once the request has returned; the code after the wait
// sees IsApplicationTerminating() and does nothing more (no message, no
// further request).
//
//   {
//       TOnlineWait wait(form, [&client] { client->Cancel(); });
//       client->SearchArtist(…);   // RunBlocking = RunKeepingEventsAlive
//   }
//   if (IsApplicationTerminating())
//       return;
#include <functional>
#include <memory>

class TMainForm;

class TOnlineWait {
public:
    TOnlineWait(TMainForm& form, std::function<void()> onCancel);
    ~TOnlineWait();
    TOnlineWait(const TOnlineWait&) = delete;
    TOnlineWait& operator=(const TOnlineWait&) = delete;

    // The Cancel was pressed, or the window closed.
    bool Cancelled() const { return *m_cancelled; }

private:
    TMainForm& m_form;
    std::shared_ptr<bool> m_cancelled;
    int m_wait = 0;
};
