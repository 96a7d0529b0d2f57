#include "mainwindow/ui/OnlineWait.h"

#include "mainwindow/JobFrame.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"

TOnlineWait::TOnlineWait(TMainForm& form, std::function<void()> onCancel)
    : m_form(form), m_cancelled(std::make_shared<bool>(false))
{
    TJobFrame& jobs = m_form.Frame().Jobs();
    std::shared_ptr<bool> cancelled = m_cancelled;
    jobs.ShowCancelButton([cancelled, onCancel](QObject*) {
        // One cancel per wait: a second click finds the request ending.
        if (*cancelled)
            return;
        *cancelled = true;
        if (onCancel)
            onCancel();
    });
    jobs.StoreEnabled();
    m_form.SyncActions();
}

TOnlineWait::~TOnlineWait()
{
    TJobFrame& jobs = m_form.Frame().Jobs();
    jobs.HideCancelButton();
    jobs.RestoreEnabled();
    m_form.SyncActions();
}
