/*
 * Puts a dialog between a worker job and the callbacks the job came with. SetThread must come
 * before StartThread, which saves the job's three callbacks and installs lambdas leading to
 * DoStatus, DoProgress and ThreadTerminated; these update the widgets and pass the call on to the
 * saved callbacks. DoProgress only stores the position and feeds the estimate, while Timer1
 * redraws the bar and the times from m_lastPos and m_start. The link ends in ThreadTerminated when
 * the job is over, or in DetachThread, which gives the callbacks back.
 */
#include "maintenance/ui/BackgroundLauncherDialogBaseForm.h"

#include "core/Logging.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "database/TimeEstimater.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Hours wrap at 24 and the days go in front: 90061000 ms is 90061 s, which gives "1 d 01:01:01".
// Below 86400 s the day part is left out.
QString Duration(qint64 ms)
{
    const qint64 s = ms / 1000;
    QString hms = QStringLiteral("%1:%2:%3")
                      .arg(QString::number((s / 3600) % 24).rightJustified(2, QLatin1Char('0')),
                           QString::number((s / 60) % 60).rightJustified(2, QLatin1Char('0')),
                           QString::number(s % 60).rightJustified(2, QLatin1Char('0')));
    if (s >= 86400)
        hms = QString::number(s / 86400) + QStringLiteral(" d ") + hms;
    return hms;
}

} // namespace

TBackgroundLauncherDialogBaseForm::TBackgroundLauncherDialogBaseForm(QWidget* parent, const QString& name)
    : TDialogBaseForm(parent, name), m_estimater(std::make_unique<TTimeEstimater>())
{
    m_estimater->SetModel(0);
    m_estimater->SetMaxValueCount(20);
    btnCancel->setText(tr("S&chließen"));
    // Drops the connections btnCancel already has to this dialog, so that a click reaches only
    // btnCancelClick, which keeps the dialog open while a job is running.
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, &TBackgroundLauncherDialogBaseForm::btnCancelClick);

    btRunInBackground = new QPushButton(tr("Im Hintergrund ausführen"), this);
    btRunInBackground->setObjectName(QStringLiteral("btRunInBackground"));
    btRunInBackground->setEnabled(false);
    connect(btRunInBackground, &QPushButton::clicked, this, &TBackgroundLauncherDialogBaseForm::btRunInBackgroundClick);

    pnlOptions = new QWidget(this);
    pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
    pnlProgress = new QWidget(this);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    auto* g = new QGridLayout(pnlProgress);
    g->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(tr("Verstrichen:"), pnlProgress);
    Label1->setObjectName(QStringLiteral("Label1"));
    lElapsed = new QLabel(QStringLiteral("00:00:00"), pnlProgress);
    lElapsed->setObjectName(QStringLiteral("lElapsed"));
    lRemainingCaption = new QLabel(tr("Restzeit:"), pnlProgress);
    lRemainingCaption->setObjectName(QStringLiteral("lRemainingCaption"));
    lRemaining = new QLabel(QStringLiteral("00:00:00"), pnlProgress);
    lRemaining->setObjectName(QStringLiteral("lRemaining"));
    lStatus = new QLabel(QStringLiteral("-"), pnlProgress);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    ProgressBar1 = new QProgressBar(pnlProgress);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    g->addWidget(lStatus, 0, 0, 1, 4);
    g->addWidget(ProgressBar1, 1, 0, 1, 4);
    g->addWidget(Label1, 2, 0);
    g->addWidget(lElapsed, 2, 1);
    g->addWidget(lRemainingCaption, 2, 2);
    g->addWidget(lRemaining, 2, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    pnlProgress->hide();

    Timer1 = new TTimer(this, 100);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer1->SetEnabled(false);
}

TBackgroundLauncherDialogBaseForm::~TBackgroundLauncherDialogBaseForm()
{
    // A job still under the dialog keeps running with its own callbacks.
    if (m_thread)
        DetachThread();
}

// -1 stands for "nothing reported yet": Timer1Timer then leaves the bar alone, and the first
// report with a real maximum counts as a change in DoProgress and sets the range.
void TBackgroundLauncherDialogBaseForm::resetRun()
{
    m_lastMax = -1;
    m_lastPos = -1;
    m_estimater->Reset();
}

void TBackgroundLauncherDialogBaseForm::StartThread()
{
    resetRun();
    pnlProgress->show();
    // A job without its own progress callback gets the busy display and no remaining time. This
    // has to be asked before SetOnProgress below, after which a callback is always present.
    if (!m_thread->OnProgressCallback()) {
        lRemainingCaption->hide();
        lRemaining->hide();
        StartIndeterminate();
    }
    // Saved before they are replaced, and before SetRunning(true), whose start message already
    // goes through DoStatus to the saved status callback.
    m_savedStatus = m_thread->OnStatusCallback();
    m_savedProgress = m_thread->OnProgressCallback();
    m_savedTerminate = m_thread->OnTerminate;
    m_thread->SetOnProgress([this](int p, int m) { DoProgress(p, m); });
    m_thread->SetOnStatus([this](const QString& t) { DoStatus(t); });
    m_thread->OnTerminate = [this](TMkThread* s) { ThreadTerminated(s); };
    m_disabled.clear();
    // Only widgets that are enabled now are noted, so those the subclass had disabled stay so
    // afterwards. Disabling a container also makes its children report disabled; they are then not
    // noted and come back with the container.
    for (QWidget* w : pnlOptions->findChildren<QWidget*>())
        if (w->isEnabled()) {
            w->setEnabled(false);
            m_disabled << w;
        }
    if (btnOK->isEnabled()) {
        btnOK->setEnabled(false);
        m_disabled << btnOK;
    }
    btnCancel->setEnabled(true);
    btRunInBackground->setEnabled(true);
    // Clock, timer and buttons are set up before Start, so the first callback meets a dialog that
    // is already in its running state.
    SetRunning(true);
    m_thread->Start();
}

void TBackgroundLauncherDialogBaseForm::StartIndeterminate()
{
    pnlProgress->show();
    m_indeterminate = true;
    ProgressBar1->setRange(0, 0); // the busy display
}

// Goes back to a measurable range: the last reported maximum, or 0 to 100 if there was none.
// SetRunning(false) depends on this, because it fills the bar up to its maximum.
void TBackgroundLauncherDialogBaseForm::StopIndeterminate()
{
    m_indeterminate = false;
    ProgressBar1->setRange(0, m_lastMax > 0 ? m_lastMax : 100);
}

// The false branch can run twice for one job: at once in btnCancelClick and again in
// ThreadTerminated when the worker has really ended.
void TBackgroundLauncherDialogBaseForm::SetRunning(bool running)
{
    m_running = running;
    if (running) {
        m_start = QDateTime::currentDateTime();
        Timer1->SetEnabled(true);
        btRunInBackground->setEnabled(true);
        btnCancel->setText(tr("Abbrechen"));
        DoStatus(tr("Vorgang gestartet."));
        return;
    }
    DoStatus(tr("Vorgang beendet."));
    btnCancel->setText(tr("S&chließen"));
    Timer1->SetEnabled(false);
    btRunInBackground->setEnabled(false);
    StopIndeterminate();
    // A cancelled job leaves the bar short of full; one that ran to its end fills it.
    if (!m_cancelled)
        RunLogged([&] { ProgressBar1->setValue(ProgressBar1->maximum()); });
}

// Clears the cancel mark even without a job. m_thread stays set, so a caller that lives on has to
// clear it, as btRunInBackgroundClick does.
void TBackgroundLauncherDialogBaseForm::DetachThread()
{
    m_cancelled = false;
    if (!m_thread)
        return;
    m_thread->SetOnProgress(m_savedProgress);
    m_thread->SetOnStatus(m_savedStatus);
    m_thread->OnTerminate = m_savedTerminate;
}

void TBackgroundLauncherDialogBaseForm::DoStatus(const QString& text)
{
    lStatus->setText(text);
    if (m_savedStatus)
        RunLogged([&] { m_savedStatus(text); });
}

void TBackgroundLauncherDialogBaseForm::DoProgress(int position, int maximum)
{
    // The first progress report proves that the job can be measured and ends the busy display.
    if (m_indeterminate) {
        StopIndeterminate();
        Timer1->SetEnabled(true);
    }
    // A new maximum is treated as a new phase: clock and estimate start again, so both times refer
    // to this phase and not to the whole job. A change to -1 means an unknown total and hides the
    // remaining time.
    if (maximum != m_lastMax) {
        m_lastMax = maximum;
        if (position >= 0)
            RunLogged([&] { ProgressBar1->setRange(0, std::max(1, maximum)); });
        m_start = QDateTime::currentDateTime();
        m_estimater->Reset();
        lRemainingCaption->setVisible(maximum != -1);
        lRemaining->setVisible(maximum != -1);
    }
    m_lastPos = position;
    const double elapsedDays = double(m_start.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
    // Each sample pairs the finished fraction with the elapsed time in days: 50 of 200 after 30 s
    // gives 0.25 and about 0.000347. A maximum below 2 divides by 1, which keeps 0 and -1 out of
    // the divisor.
    RunLogged([&] { m_estimater->AddValue(double(position) / double(maximum < 2 ? 1 : maximum), elapsedDays); });
    if (m_savedProgress)
        RunLogged([&] { m_savedProgress(position, maximum); });
}

void TBackgroundLauncherDialogBaseForm::Timer1Timer()
{
    RunLogged([&] {
        if (m_lastPos != -1)
            ProgressBar1->setValue(m_lastPos);
        const qint64 elapsed = m_start.msecsTo(QDateTime::currentDateTime());
        lElapsed->setText(Duration(elapsed));
        // With fewer than four samples no estimate is shown. The return leaves only the lambda.
        if (m_estimater->GetValueCount() < 4) {
            lRemaining->setText(QStringLiteral("---"));
            return;
        }
        // Asks for the time at fraction 1, the finished job. The result is in days like the
        // samples, and a job past its estimate shows zero: 0.001 days left becomes 86400 ms and
        // "00:01:26".
        const double total = m_estimater->Evaluate(1);
        const double remaining = TTimeEstimater::FormatTimeSpan(double(elapsed) / 86400000.0, total);
        lRemaining->setText(Duration(qint64(std::max(0.0, remaining) * 86400000.0)));
    });
}

// The saved progress callback gets -1, -1 as its end mark before the saved terminate handler runs.
// m_thread is cleared last, so Thread() still answers inside that handler; after that the
// destructor has nothing to detach.
void TBackgroundLauncherDialogBaseForm::ThreadTerminated(TMkThread* sender)
{
    SetRunning(false);
    for (QWidget* w : std::as_const(m_disabled))
        w->setEnabled(true);
    m_disabled.clear();
    if (m_savedProgress)
        RunLogged([&] { m_savedProgress(-1, -1); });
    if (m_savedTerminate)
        RunLogged([&] { m_savedTerminate(sender); });
    m_thread = nullptr;
}

// The first click only asks the job to stop and leaves the dialog open, with the options disabled
// until ThreadTerminated. As m_running is false by then, a second click closes it. m_cancelled is
// set before SetRunning(false), which reads it.
void TBackgroundLauncherDialogBaseForm::btnCancelClick()
{
    if (m_running && m_thread) {
        RunLogged([&] { m_thread->Cancel(); });
        m_cancelled = true;
        SetRunning(false);
        return;
    }
    reject();
}

void TBackgroundLauncherDialogBaseForm::btRunInBackgroundClick()
{
    // Must come before m_thread is cleared, since it works on that pointer. Clearing it afterwards
    // keeps the destructor from detaching again.
    DetachThread();
    m_running = false;
    Timer1->SetEnabled(false);
    m_thread = nullptr;
    done(4); // Retry: the job goes on without the dialog
}

void TBackgroundLauncherDialogBaseForm::LayoutBody(int width, int height)
{
    auto* body = new QWidget(this);
    // Keeps 80 free above for the header and 50 below for the buttons: 600 × 400 gives a body of
    // 568 × 270 at (16, 80).
    body->setGeometry(16, 80, width - 32, height - 80 - 50);
    SetAnchors(body, akAll);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(pnlOptions);
    v->addStretch(1);
    v->addWidget(pnlProgress);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btRunInBackground);
    buttons->addStretch(1);
    v->addLayout(buttons);
}
