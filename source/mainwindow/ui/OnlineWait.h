#pragma once
// A wait of the main window for an online service that runs with the
// window's events alive (the request waits off the window's thread): while
// it lasts, the status bar's Cancel is shown and calls onCancel, and the
// window's other commands are locked, so that nothing starts under the wait.
//
//   TOnlineWait wait(form, [&client] { client->Cancel(); });
//   client->SearchArtist(…);   // RunBlocking = RunKeepingEventsAlive
#include <functional>
#include <memory>

class TMainForm;

class TOnlineWait {
public:
    TOnlineWait(TMainForm& form, std::function<void()> onCancel);
    ~TOnlineWait();
    TOnlineWait(const TOnlineWait&) = delete;
    TOnlineWait& operator=(const TOnlineWait&) = delete;

    // The Cancel was pressed.
    bool Cancelled() const { return *m_cancelled; }

private:
    TMainForm& m_form;
    std::shared_ptr<bool> m_cancelled;
};
