/*
 * Keeps a progress maximum, position and state for one window and passes changes to a sink, if
 * there is one. SetActive works through SetState, which translates its index with StateValue.
 */
#include "core/TaskbarProgress.h"

// Window 0 drops the sink, so the later checks of m_sink cover a missing window too.
TWin7TaskProgressBar::TWin7TaskProgressBar(quintptr window, std::shared_ptr<ITaskbarProgressSink> sink)
    : m_window(window), m_sink(window ? std::move(sink) : nullptr)
{
    if (m_sink)
        m_sink->SetProgressState(m_window, TBPF_NOPROGRESS);
    m_max = 100;
    m_position = 10;
    SetState(2);
    // Switching off sets the state back to 0, so a new object starts inactive and without visible
    // progress.
    SetActive(false);
}

TWin7TaskProgressBar::~TWin7TaskProgressBar()
{
    if (m_sink)
        m_sink->SetProgressState(m_window, TBPF_NOPROGRESS);
}

int TWin7TaskProgressBar::StateValue(int index)
{
    static const int values[] = {TBPF_NOPROGRESS, TBPF_INDETERMINATE, TBPF_NORMAL, TBPF_ERROR, TBPF_PAUSED};
    return index >= 0 && index < 5 ? values[index] : TBPF_NOPROGRESS;
}

void TWin7TaskProgressBar::SetMax(qint64 maximum)
{
    if (maximum == m_max)
        return;
    m_max = maximum;
    if (m_sink)
        m_sink->SetProgressValue(m_window, m_position, m_max);
}

void TWin7TaskProgressBar::SetPosition(qint64 position)
{
    if (position == m_position || !m_sink)
        return;
    m_position = position;
    m_sink->SetProgressValue(m_window, m_position, m_max);
}

void TWin7TaskProgressBar::SetState(int index)
{
    if (m_sink)
        m_sink->SetProgressState(m_window, StateValue(index));
    m_state = index;
}

void TWin7TaskProgressBar::SetActive(bool on)
{
    // Switching on changes any other state to normal, including error (3) and paused (4).
    if (!on)
        SetState(0);
    else if (m_state != 2)
        SetState(2);
    m_active = on;
}
