/*
 * Matches artists or albums against MusicBrainz or Discogs in the background, steered from a
 * wizard with settings sheets and a progress sheet. DoneClick stores the settings, creates the
 * TMBCheck in m_check and starts it; the run reports through ShowProgress and ends in RunDone,
 * while Timer1 refreshes the time labels. The flags m_started, m_cancelled and m_finishedRun
 * decide what the buttons do and whether the dialog may close. It stays open until RunDone,
 * because the run's callbacks point back into it. What DoneClick switches on for the run, RunDone
 * has to switch off again.
 */
#include "online/ui/WizardMBSearchForm.h"

#include "core/Translator.h"
#include "online/ui/FPRetryForm.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/WindowTimer.h"
#include "database/TimeEstimater.h"
#include "explorer/MP3Explorer.h"
#include "online/MBSearchOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr const char* kSender = "TWizardMBSearchForm";

const TTranslator Tr("TWizardMBSearchForm");

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& r, bool wrap = false)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

template <class T>
T* Make(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* w = new T(text, parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(r);
    return w;
}

// Days with a fraction: 21600000 ms ago gives 0.25. Elapsed and remaining times in this class stay
// in days until they are formatted.
double DaysSince(qint64 ms) { return (QDateTime::currentMSecsSinceEpoch() - ms) / 86400000.0; }

} // namespace

TWizardMBSearchForm::TWizardMBSearchForm(QWidget* parent, const QString& caption, const QString& assistantName)
    : TWizardBaseForm(parent, caption, assistantName, QStringLiteral("WizardMBSearchForm"))
{
    setWindowTitle(Tr("MusicBrainz suche"));
    QWidget* s1 = NewSheet(QStringLiteral("TabSheet1"));
    s1->setWindowTitle(Tr("Start"));
    lHeader = Label(s1, "lHeader", QString(), QRect(10, 4, 400, 18));
    QFont bold = lHeader->font();
    bold.setBold(true);
    lHeader->setFont(bold);
    lDescr = Label(s1, "lDescr", QString(), QRect(16, 28, 390, 60), true);
    Label3 = Label(s1, "Label3",
                   Tr("Sie können den Suchlauf jederzeit unterbrechen und zu einem späteren Zeitpunkt erneut starten. Melomark wird "
                      "automatisch an dem Punkt aufsetzen, an dem zuvor abgebrochen wurde."),
                   QRect(16, 92, 390, 46), true);
    Label4 = Label(s1, "Label4", Tr("Klicken Sie auf \"Starten\", um die Suche zu beginnen."), QRect(16, 142, 390, 30), true);
    // FormCreate keeps this text as a template; ApplyTexts puts the service's name in place of %s.
    Label5 = Label(s1, "Label5", Tr("Die Suche erfolgt bei %s."), QRect(16, 176, 390, 18), true);
    Label(s1, "Label8", Tr("Einstellungen"), QRect(16, 200, 390, 16))->setFont(bold);
    cUseMusicBrainz = Make<QRadioButton>(s1, "cUseMusicBrainz", Tr("Suche bei MusicBrainz"), QRect(24, 220, 380, 19));
    cUseDiscogs = Make<QRadioButton>(s1, "cUseDiscogs", Tr("Suche bei Discogs"), QRect(24, 242, 380, 19));
    // setChecked does not emit clicked, so SetService can set both buttons without being called
    // again from here.
    connect(cUseMusicBrainz, &QRadioButton::clicked, this, [this] { SetService(0); });
    connect(cUseDiscogs, &QRadioButton::clicked, this, [this] { SetService(1); });

    tsEnergy = NewSheet(QStringLiteral("tsEnergy"));
    tsEnergy->setWindowTitle(Tr("Weitere Einstellungen"));
    Label(tsEnergy, "Label10", Tr("Weitere Einstellungen"), QRect(10, 4, 400, 14))->setProperty("Tag", 1);
    auto* after = new QGroupBox(Tr(" Nach dem Abgleich... "), tsEnergy);
    after->setObjectName(QStringLiteral("gbAfter"));
    after->setGeometry(16, 24, 390, 96);
    cLrtNone = Make<QRadioButton>(after, "cLrtNone", Tr("...nichts tun"), QRect(12, 22, 360, 19));
    cLrtSuspend = Make<QRadioButton>(after, "cLrtSuspend", Tr("...Energiesparmodus aktivieren"), QRect(12, 44, 360, 19));
    cLrtShutdown = Make<QRadioButton>(after, "cLrtShutdown", Tr("...Computer herunterfahren"), QRect(12, 66, 360, 19));
    auto* options = new QGroupBox(Tr(" Optionen "), tsEnergy);
    options->setObjectName(QStringLiteral("gbOptions"));
    options->setGeometry(16, 128, 390, 96);
    cUseCache = Make<QCheckBox>(options, "cUseCache", Tr("Cache verwenden"), QRect(12, 22, 360, 19));
    cProcessEmptyId = Make<QCheckBox>(options, "cProcessEmptyId",
                                      Tr("Verarbeiten auch Einträge, die noch keine ID haben, aber bereits (evtl. mit einem anderen Dienst) "
                                         "angefragt wurden"),
                                      QRect(12, 44, 370, 44));

    // DoneClick opens the last sheet, so this one has to stay last.
    tsProgress = NewSheet(QStringLiteral("tsProgress"), -1);
    tsProgress->setWindowTitle(Tr("Fortschritt"));
    lTask = Label(tsProgress, "lTask", QString(), QRect(10, 4, 400, 14));
    lTask->setProperty("Tag", 1);
    Label(tsProgress, "Label6", Tr("Bisher verstrichen:"), QRect(16, 28, 160, 15));
    lElapsed = Label(tsProgress, "lElapsed", QString(), QRect(180, 28, 220, 15));
    Label(tsProgress, "Label7", Tr("Geschätzte Restzeit:"), QRect(16, 50, 160, 15));
    lRemaining = Label(tsProgress, "lRemaining", QString(), QRect(180, 50, 220, 15));
    Label(tsProgress, "Label2", Tr("Fortschritt"), QRect(16, 76, 160, 15));
    lProgress = Label(tsProgress, "lProgress", QString(), QRect(180, 76, 220, 15));
    ProgressBar = new QProgressBar(tsProgress);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(16, 98, 390, 18);
    lWait = Label(tsProgress, "lWait", QString(), QRect(16, 126, 390, 32), true);
    lWait->hide();

    Timer1 = new TTimer(this, 1000);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->OnTimer = [this] { Timer1Timer(); };
    m_estimater = std::make_unique<TTimeEstimater>();
}

TWizardMBSearchForm::~TWizardMBSearchForm()
{
    // Service and ID option are remembered even when no run was started. An exception must not
    // leave the destructor, so a failed save is logged.
    try {
        TMBSearchOptions options;
        options.UseMusicBrainz = m_service == 0;
        options.ProcessEmptyIds = cProcessEmptyId->isChecked();
        options.Save(false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("FormDestroy"), &e);
    }
}

void TWizardMBSearchForm::FormCreate()
{
    TWizardBaseForm::FormCreate();
    SetDialogImage(121);
    // Must come before SetService at the end, which replaces the %s in the label.
    m_label5Template = Label5->text();
    m_estimater->SetMaxValueCount(60);
    // With both ends 0 Qt shows a busy bar. ShowProgress sets the real range, and RunDone takes a
    // maximum still at 0 as a run that counted nothing.
    ProgressBar->setRange(0, 0);
    ProgressBar->setValue(0);
    lTask->clear();
    lElapsed->setText(QStringLiteral("---"));
    lRemaining->setText(QStringLiteral("---"));
    lProgress->clear();
    const TMBSearchOptions options = TMBSearchOptions::Load();
    const bool mb = options.UseMusicBrainz;
    cProcessEmptyId->setChecked(options.ProcessEmptyIds);
    // The action after the run starts as "do nothing"; the stored choice is not read back, so a
    // shutdown has to be chosen anew in each wizard.
    cLrtNone->setChecked(true);
    QString caption;
    bool enabled = true;
    TPowerSave::GetRadioButtonSetup(caption, enabled);
    cLrtSuspend->setText(caption);
    cLrtSuspend->setEnabled(enabled);
    cUseCache->setChecked(true);
    SetService(mb ? 0 : 1);
}

void TWizardMBSearchForm::BuildWizard()
{
    TWizardBaseForm::BuildWizard();
    WizBack->setEnabled(false);
    WizNext->setEnabled(true);
    WizFinish->setText(Tr("Starten"));
    // Drops whatever the base class connected from this button to the dialog; such a handler would
    // otherwise run beside btCancelClick, whatever the user answers there.
    disconnect(WizCancel, &QPushButton::clicked, this, nullptr);
    connect(WizCancel, &QPushButton::clicked, this, [this] { btCancelClick(WizCancel); });
    btClose = new QPushButton(Tr("Schließen"), WizCancel->parentWidget());
    btClose->setObjectName(QStringLiteral("btClose"));
    btClose->setGeometry(WizCancel->geometry());
    btClose->hide();
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
}

void TWizardMBSearchForm::ApplyTexts()
{
    const bool albums = m_mode == 1;
    const bool dg = m_service == 1;
    if (!albums)
        lDescr->setText(dg ? Tr("Dieser Wizard sucht alle Interpreten bei Discogs und versucht, eine automatische Zuordnung vorzunehmen.")
                           : Tr("Dieser Wizard sucht alle Interpreten bei MusicBrainz und versucht, eine automatische Zuordnung vorzunehmen."));
    else
        lDescr->setText(dg ? Tr("Dieser Wizard sucht für alle Interpreten, die bereits einem Discogs-Intepreten zugeordnet wurden, die "
                                "zugehörigen Alben und versucht, eine automatische Zuordnung vorzunehmen.")
                           : Tr("Dieser Wizard sucht für alle Interpreten, die bereits einem MusicBrainz-Intepreten zugeordnet wurden, die "
                                "zugehörigen Alben und versucht, eine automatische Zuordnung vorzunehmen."));
    lHeader->setText(albums ? Tr("Alben mit Internetdatenbank abgleichen") : Tr("Interpreten mit Internetdatenbank abgleichen"));
    if (albums)
        lTask->setText(dg ? Tr("Suche Alben bei Discogs") : Tr("Suche Alben bei MusicBrainz"));
    else
        lTask->setText(dg ? Tr("Suche Interpreten bei Discogs") : Tr("Suche Interpreten bei MusicBrainz"));
    setProperty("HelpKeyword", albums ? QStringLiteral("searchalbum.htm") : QStringLiteral("searchartist.htm"));
    // Built from the template each time, as %s is gone after the first replacement: a change from
    // MusicBrainz to Discogs would find nothing to replace. Before FormCreate the template is
    // still empty and the label's own text serves.
    QString t = m_label5Template.isEmpty() ? Label5->text() : m_label5Template;
    Label5->setText(t.replace(QLatin1String("%s"), dg ? QStringLiteral("Discogs") : QStringLiteral("MusicBrainz")));
}

void TWizardMBSearchForm::SetSearchMode(int mode)
{
    m_mode = mode == 1 ? 1 : 0;
    ApplyTexts();
}

void TWizardMBSearchForm::SetService(int service)
{
    // As with the mode, a value other than 1 counts as 0, here MusicBrainz. Ending in
    // SetSearchMode brings the texts in line with the new service.
    m_service = service == 1 ? 1 : 0;
    cUseMusicBrainz->setChecked(m_service == 0);
    cUseDiscogs->setChecked(m_service == 1);
    SetSearchMode(m_mode);
}

void TWizardMBSearchForm::DoneClick()
{
    try {
        TMBSearchOptions options;
        options.UseMusicBrainz = m_service == 0;
        options.ProcessEmptyIds = cProcessEmptyId->isChecked();
        options.SuspendAfter = cLrtSuspend->isChecked();
        options.ShutdownAfter = cLrtShutdown->isChecked();
        options.Save(true);
    } catch (const std::exception& e) {
        // Settings that cannot be stored do not keep the run from starting.
        LogException(kSender, QStringLiteral("btDoneClick"), &e);
    }
    m_finishedRun = false;
    m_cancelled = false;
    WizFinish->setEnabled(false);
    SetActivePage(SheetCount() - 1);
    ProgressBar->setValue(0);
    m_startMs = m_baseMs = QDateTime::currentMSecsSinceEpoch();
    m_basePosition = 0;
    m_started = true;
    SetJobRunning(true);
    if (Explorer) {
        // Undone in RunDone in reverse order: EndListUpdate, then RestoreListStatus.
        Explorer->SaveListStatus();
        Explorer->BeginListUpdate();
    }
    // The callbacks capture this, so the dialog has to outlive the run. Client, options and error
    // handler are set before the start below, since the run may need them at once.
    m_check = std::make_unique<TMBCheck>(
        m_service == 1, cUseCache->isChecked(), [this](int position, int maximum) { ShowProgress(position, maximum); },
        [this](TMBCheck*) { RunDone(); }, ProxyPort, ProxyServer);
    m_check->MakeClient = MakeClient;
    m_check->IncludeReviewed = cProcessEmptyId->isChecked();
    if (AskRetry)
        m_check->OnError = AskRetry;
    else
        m_check->OnError = FPRetryErrorHandler(this, [this] { btCancelClick(nullptr); });
    // Started before the run because RunDone stops it; the other way round, the timer could go on
    // after a run that ended at once.
    Timer1->Start();
    if (m_mode == 0)
        m_check->StartArtists();
    else
        m_check->StartAlbums();
    // The run goes on in the background; the wizard stays open until it is closed.
    SetFinishing(true);
}

void TWizardMBSearchForm::ShowProgress(int position, int maximum)
{
    if (position < 0)
        return;
    lProgress->setText((m_mode == 1 ? Tr("Album/Interpret ") : Tr("Interpret")) + QLatin1Char(' ') + QString::number(position) +
                       QLatin1Char(' ') + Tr("von") + QLatin1Char(' ') + QString::number(maximum));
    // True at the first report with a count, as the bar starts with maximum 0, and whenever the
    // total changes. Earlier samples were percentages of another total, so the estimate starts
    // over, while the start time stays.
    if (maximum != ProgressBar->maximum()) {
        ProgressBar->setRange(0, maximum);
        ProgressBar->setValue(0);
        ProgressBar->show();
        m_estimater->Reset();
        m_baseMs = m_startMs;
        m_basePosition = 0;
    }
    if (position > ProgressBar->value())
        ProgressBar->setValue(std::min(position, ProgressBar->maximum()));
    const double elapsed = DaysSince(m_startMs);
    // Samples pair elapsed days with percent done: 50 of 200 gives 25.0. The max keeps a total of
    // 0 from being a divisor.
    if (elapsed > 0)
        m_estimater->AddValue(elapsed, double(position) / std::max(1, maximum) * 100.0);
    // The first report after five seconds with a position above 0 becomes the base, so the run's
    // beginning drops out of the rate. A position of 0 does not settle it: the test passes again
    // at the next report.
    if (elapsed * 86400.0 > 5 && m_basePosition == 0) {
        m_baseMs = QDateTime::currentMSecsSinceEpoch();
        m_basePosition = position;
    }
}

void TWizardMBSearchForm::Timer1Timer()
{
    try {
        const double elapsed = DaysSince(m_startMs);
        double remaining = 0;
        // With fewer than six samples the rate since the base is extended to the rest. Base 10,
        // bar at 30, maximum 110, 40 seconds since the base: 40 / 20 * 80 = 160 seconds, computed
        // in days. Without progress the result is 0.
        if (m_estimater->GetValueCount() < 6) {
            const int done = ProgressBar->value() - m_basePosition;
            if (done > 0)
                remaining = DaysSince(m_baseMs) / done * (ProgressBar->maximum() - ProgressBar->value());
            remaining = std::clamp(remaining, 0.0, 99.0);
        } else {
            // The estimate is the elapsed time at which 100 percent is reached, so the time
            // already spent is taken off; an overdue estimate shows as 0.
            remaining = std::max(0.0, m_estimater->GetEstimatedTime(100) - elapsed);
        }
        lElapsed->setText(FormatDaysAndTime(elapsed));
        lRemaining->setText(FormatElapsedDays(remaining));
    } catch (...) {
        // An estimate that cannot be made leaves the last one shown.
        LogCaught();
    }
}

void TWizardMBSearchForm::RunDone()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("All Threads finished."));
    Timer1->Stop();
    SetJobRunning(false);
    if (Explorer) {
        Explorer->EndListUpdate();
        Explorer->RestoreListStatus(false);
    }
    // Restored just when btCancelClick set one: Qt keeps a stack of override cursors, and an extra
    // restore would take off someone else's.
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
    WizCancel->hide();
    btClose->show();
    lProgress->clear();
    m_finishedRun = true;
    const QString failure = m_check ? m_check->Failure() : QString();
    // A run that ended before it counted anything (nothing to do, the
    // catalogue not reached, a cancel) leaves the bar in no "busy" state:
    // full after a run that worked, empty otherwise.
    if (ProgressBar->maximum() == 0) {
        ProgressBar->setRange(0, 1);
        ProgressBar->setValue(!m_cancelled && failure.isEmpty() ? 1 : 0);
    }
    // The cancel is tested first, so a run the user stopped shows no error text even if a failure
    // was recorded.
    if (m_cancelled) {
        lWait->setText(Tr("Suchlauf wurde abgebrochen."));
        lWait->setStyleSheet(QString());
    } else if (!failure.isEmpty()) {
        lWait->setText(failure);
        lWait->setStyleSheet(QStringLiteral("color: red"));
    } else {
        lWait->setText(Tr("Suchlauf erfolgreich beendet."));
        lWait->setStyleSheet(QStringLiteral("color: green"));
    }
    lWait->show();
    // Unattended runs end with what the user chose, only after a full run.
    if (!m_cancelled && failure.isEmpty()) {
        if (cLrtShutdown->isChecked())
            TPowerSave::PowerOff();
        else if (cLrtSuspend->isChecked())
            TPowerSave::Suspend();
    }
}

void TWizardMBSearchForm::btCancelClick(QObject* sender)
{
    if (!m_started || m_finishedRun || !m_check) {
        TWizardBaseForm::CancelClick();
        return;
    }
    // One question per cancel: none while it is open or after Yes.
    if (m_cancelled || m_askingCancel)
        return;
    // The sender is merely tested for null: the error handler passes null and cancels without this
    // question.
    if (sender) {
        TQuestion q;
        q.Text = Tr("Möchten Sie den Suchlauf wirklich abbrechen?");
        q.Kind = TQuestionKind::Confirmation;
        q.Buttons = {qbYes, qbNo};
        m_askingCancel = true;
        const bool yes = AskQuestion(q).Button == qbYes;
        m_askingCancel = false;
        // The run goes on while the question is open and may have ended, or been cancelled through
        // the error handler, before Yes is pressed. Going on after its end would set a wait cursor
        // that no RunDone takes away.
        if (!yes || m_cancelled || m_finishedRun)
            return;
    }
    m_cancelled = true;
    WizCancel->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_waitCursor = true;
    lWait->setText(Tr("Warte auf Hintergrundprozesse..."));
    lWait->show();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Waiting for threads..."));
    // Comes last: RunDone must find m_cancelled and m_waitCursor set, or it would report success
    // and leave the wait cursor.
    m_check->Cancel();
}

void TWizardMBSearchForm::btCloseClick()
{
    if (m_started && !m_finishedRun)
        return;
    // Calls the base version because this class's own DoneClick would start another run.
    TWizardBaseForm::DoneClick();
}

bool TWizardMBSearchForm::FormCloseQuery()
{
    // The threads write into the library until they have ended.
    if (m_started && !m_finishedRun)
        return false;
    return TWizardBaseForm::FormCloseQuery();
}

// During a run this asks for a cancel and the dialog stays open; after it, it closes like the
// close button; before the start the base class rejects. Passing this as sender is enough to get
// the question.
void TWizardMBSearchForm::reject()
{
    if (m_started && !m_finishedRun) {
        btCancelClick(this);
        return;
    }
    if (m_finishedRun) {
        btCloseClick();
        return;
    }
    TWizardBaseForm::reject();
}
