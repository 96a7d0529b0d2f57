#include "mainwindow/ui/OnlineWait.h"

#include "mainwindow/JobFrame.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"

TOnlineWait::TOnlineWait(TMainForm& form, std::function<void()> onCancel)
    : m_form(form), m_cancelled(std::make_shared<bool>(false))
{
    TJobFrame& jobs = m_form.Frame().Jobs();
    std::shared_ptr<bool> cancelled = m_cancelled;
    // One cancel per wait: a second click, or the close after a click,
    // finds the request ending.
    auto cancel = [cancelled, onCancel = std::move(onCancel)] {
        if (*cancelled)
            return;
        *cancelled = true;
        if (onCancel)
            onCancel();
    };
    jobs.ShowCancelButton([cancel](QObject*) { cancel(); });
    m_wait = jobs.BeginOnlineWait(cancel);
    m_form.SyncActions();
}

TOnlineWait::~TOnlineWait()
{
    TJobFrame& jobs = m_form.Frame().Jobs();
    jobs.HideCancelButton();
    jobs.EndOnlineWait(m_wait);
    m_form.SyncActions();
}
