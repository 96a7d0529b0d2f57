/*
 * Runs one piece of work on a worker thread while the main thread sits in a modal window.
 * TWaitForm::Execute creates the window and the thread, sets the completion, starts the thread and
 * enters exec. The worker sends status texts and its completion to the main thread through
 * Synchronize, and the accept in the completion ends exec. The status text is touched by both
 * threads and is kept under a mutex.
 */
#include "core/ui/WaitForm.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/ui/FormScaling.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TIntThread::TIntThread(TWaitForm* form, TWork work) : m_form(form), m_work(std::move(work)) {}

void TIntThread::SetStatus(const QString& text)
{
    std::lock_guard<std::mutex> g(m_lock);
    m_status = text;
}

QString TIntThread::Status() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_status;
}

void TIntThread::ShowStatus()
{
    // The pointer to the window is tested on the main thread, where windows are destroyed, so the
    // window can't go between the test and the call.
    Synchronize([this] {
        if (m_form)
            m_form->ShowThreadStatus(this);
    });
}

void TIntThread::executeInternal()
{
    // An exception is logged and swallowed here, so OnDone below still runs and the modal window
    // gets closed.
    try {
        if (m_work)
            m_work(this);
    } catch (const std::exception& e) {
        LogException("TIntThread", QStringLiteral("execute"), &e);
    }
    // The completion runs on the main thread while this thread still exists,
    // so the window's owner can wait for the thread and free it at once.
    try {
        Synchronize([this] {
            if (OnDone)
                OnDone(this);
        });
    } catch (const std::exception& e) {
        LogException("TIntThread", QStringLiteral("ThreadDone"), &e);
    }
}

TWaitForm::TWaitForm(QWidget* parent, const TWaitFormOptions& options) : QDialog(parent)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint;
    if (options.StayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setObjectName(QStringLiteral("WaitForm"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    resize(332, 80);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setGeometry(8, 16, 316, 16);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 45, 316, 17);
    ProgressBar1->setTextVisible(false);
    // A running bar without an end: the work reports no progress.
    ProgressBar1->setRange(0, 0);
    if (options.Scale)
        ScaleForm(this, ScreenPixelsPerInch, 96, nullptr);
    // Centred only after scaling, as the final size counts: 332 by 80 on a free area of 1920 by
    // 1040 lands at 794, 480.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect g = geometry();
        g.moveCenter(s->availableGeometry().center());
        move(g.topLeft());
    }
}

void TWaitForm::ShowThreadStatus(TIntThread* thread)
{
    if (thread)
        LabelStatus->setText(thread->Status());
}

void TWaitForm::Execute(QWidget* parent, const QString& statusText, const std::function<void(TIntThread*)>& done,
                        const TIntThread::TWork& work, const TWaitFormOptions& options)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto* form = new TWaitForm(parent, options);
    form->LabelStatus->setText(statusText);
    QPointer<TWaitForm> guard(form);
    auto* thread = new TIntThread(form, work);
    // Set before Start because the worker reads it. The guard turns null should the window be
    // deleted early, and an exception from done is caught so that accept is still reached.
    thread->OnDone = [guard, done](TIntThread* sender) {
        try {
            // A program that is ending wants no results any more.
            if (done && !IsApplicationTerminating())
                done(sender);
        } catch (const std::exception& e) {
            LogException("TWaitForm", QStringLiteral("ThreadDone"), &e);
        }
        if (guard)
            guard->accept();
    };
    thread->Start();
    QApplication::restoreOverrideCursor();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    form->exec();
    QApplication::restoreOverrideCursor();
    // The thread has handed over; it ends right after.
    thread->Free();
    // Closing the window frees it.
    if (guard)
        delete guard.data();
}
