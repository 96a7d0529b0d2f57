#pragma once
// Progress on the program's task-bar button. The desktops this program runs
// on offer no common interface for it, so no sink is installed by default and
// every call only keeps the state; a sink (a desktop integration, or a test)
// receives what a task bar would be told.
#include <QtGlobal>
#include <memory>

// Task-bar progress states as passed to a sink.
enum TTaskbarProgressState : int {
    TBPF_NOPROGRESS = 0,
    TBPF_INDETERMINATE = 1,
    TBPF_NORMAL = 2,
    TBPF_ERROR = 4,
    TBPF_PAUSED = 8,
};

class ITaskbarProgressSink {
public:
    virtual ~ITaskbarProgressSink() = default;
    virtual void SetProgressState(quintptr window, int state) = 0;
    virtual void SetProgressValue(quintptr window, qint64 position, qint64 maximum) = 0;
};

class TWin7TaskProgressBar {
public:
    // window 0 gives an object whose calls all do nothing but keep the state.
    explicit TWin7TaskProgressBar(quintptr window, std::shared_ptr<ITaskbarProgressSink> sink = nullptr);
    ~TWin7TaskProgressBar();
    TWin7TaskProgressBar(const TWin7TaskProgressBar&) = delete;
    TWin7TaskProgressBar& operator=(const TWin7TaskProgressBar&) = delete;

    void SetMax(qint64 maximum);
    void SetPosition(qint64 position);
    // Index 0 none, 1 indeterminate, 2 normal, 3 error, 4 paused.
    void SetState(int index);
    void SetActive(bool on);

    qint64 Max() const { return m_max; }
    qint64 Position() const { return m_position; }
    int State() const { return m_state; }
    bool Active() const { return m_active; }

    // The value the task bar gets for a state index (0 for an unknown index).
    static int StateValue(int index);

private:
    quintptr m_window;
    std::shared_ptr<ITaskbarProgressSink> m_sink;
    qint64 m_max = 100;
    qint64 m_position = 10;
    int m_state = 0;
    bool m_active = false;
};
