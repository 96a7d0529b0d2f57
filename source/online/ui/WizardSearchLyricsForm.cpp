/*
 * Builds a two-page wizard for a lyrics search and drives the search itself. DoneClick stores the
 * options, switches to the progress page and runs a TLyricsRun to its end on its own stack, with
 * m_run pointing at it meanwhile so that a cancel can reach it. The run reports back through
 * callbacks that fill the labels, the bar and the hidden text view. The cancel paths meet in
 * FormCloseQuery, where m_running decides whether anything is asked and m_cancelled records a Yes.
 */
#include "online/ui/WizardSearchLyricsForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/TimeEstimater.h"
#include "online/SearchLyricsOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>

namespace {

// The translation context. The QT_TRANSLATE_NOOP captions in the constructor name the same context
// and must change together with it, or their translations are not found.
const TTranslator Tr("TWizardSearchLyricsForm");

// The parent owns the label. A null name is meant for fixed captions that nobody looks up by
// object name.
QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    return l;
}

} // namespace

// Creates the controls only; stored options and run-dependent texts are filled in by FormCreate.
// The German texts double as translation keys, so rewording one loses its translation.
TWizardSearchLyricsForm::TWizardSearchLyricsForm(QWidget* parent)
    : TWizardBaseForm(parent, Tr("Liedtexte suchen"), Tr("Liedtexte"), QStringLiteral("WizardSearchLyricsForm"))
{
    setWindowTitle(Tr("Liedtexte suchen"));
    setProperty("HelpKeyword", QStringLiteral("searchlyrics.htm"));
    TabSheet1 = NewSheet(QStringLiteral("TabSheet1"));
    TabSheet1->setWindowTitle(Tr("Einstellungen"));
    auto* sub1 = Label(TabSheet1, nullptr, Tr("Wählen Sie, für welche Titel Liedtexte gesucht werden."), QRect(10, 4, 400, 14));
    sub1->setProperty("Tag", 1);
    lExplain = Label(TabSheet1, "lExplain",
                     Tr("Melomark sucht die Liedtexte anhand von Interpret und Titel. Beide müssen daher korrekt geschrieben "
                        "sein. Liedtexte zu allgemeinen Titelnamen von Samplern (z.B. \"Track 01\") können nicht gefunden werden."),
                     QRect(16, 20, 390, 64));
    lExplain->setWordWrap(true);
    lExplain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelHint = Label(TabSheet1, "LabelHint", QString(), QRect(16, 92, 390, 34));
    LabelHint->setWordWrap(true);
    cForceRecalc = new QCheckBox(Tr("Auch Texte für Titel suchen, für die bereits Liedtexte vorhanden sind"), TabSheet1);
    cForceRecalc->setObjectName(QStringLiteral("cForceRecalc"));
    cForceRecalc->setGeometry(16, 136, 390, 19);
    cSuspend = new QCheckBox(TabSheet1);
    cSuspend->setObjectName(QStringLiteral("cSuspend"));
    cSuspend->setGeometry(16, 160, 390, 19);

    TabSheet2 = NewSheet(QStringLiteral("TabSheet2"), -1);
    TabSheet2->setWindowTitle(Tr("Fortschritt"));
    auto* sub2 = Label(TabSheet2, nullptr, Tr("Die Liedtexte werden gesucht."), QRect(10, 4, 400, 14));
    sub2->setProperty("Tag", 1);
    // QT_TRANSLATE_NOOP only marks the captions for collection; the translation happens in the
    // loop below, through Tr.
    const char* names[] = {QT_TRANSLATE_NOOP("TWizardSearchLyricsForm", "Verstrichen:"),
                           QT_TRANSLATE_NOOP("TWizardSearchLyricsForm", "Restzeit:"),
                           QT_TRANSLATE_NOOP("TWizardSearchLyricsForm", "Titel untersucht:"),
                           QT_TRANSLATE_NOOP("TWizardSearchLyricsForm", "Gefundene Texte:")};
    // Parallel to the captions and the object names: index i joins all three, so an entry added to
    // one array must be added to the others and to the loop's count. The fourth pair shows the
    // texts found, although its label is called lErrors.
    QLabel** values[] = {&lElapsed, &lRemaining, &lChecked, &lErrors};
    const char* valueNames[] = {"lElapsed", "lRemaining", "lChecked", "lErrors"};
    // Rows are 22 pixels apart, at y = 20, 42, 64 and 86, which leaves the current title's caption
    // at 120 clear.
    for (int i = 0; i < 4; ++i) {
        Label(TabSheet2, nullptr, Tr(names[i]), QRect(16, 20 + 22 * i, 160, 15));
        *values[i] = Label(TabSheet2, valueNames[i], QString(), QRect(180, 20 + 22 * i, 220, 15));
    }
    Label(TabSheet2, nullptr, Tr("Aktueller Titel:"), QRect(16, 120, 160, 15));
    lFile = Label(TabSheet2, "lFile", QString(), QRect(16, 138, 390, 32));
    lFile->setWordWrap(true);
    lFile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgressBar1 = new QProgressBar(TabSheet2);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 180, 390, 18);
    // A range of 0 to 0 would make Qt show a moving busy bar; 0 to 1 with value 0 shows an empty
    // one.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    wb2 = new QTextBrowser(TabSheet2);
    wb2->setObjectName(QStringLiteral("wb2"));
    // The view only receives pages from the run's OnShowPage, so links in them must not navigate
    // it.
    wb2->setOpenLinks(false);
    wb2->setGeometry(0, 0, 0, 0);
    wb2->hide();
}

TWizardSearchLyricsForm::~TWizardSearchLyricsForm() = default;

void TWizardSearchLyricsForm::BuildWizard()
{
    TWizardBaseForm::BuildWizard();
    WizBack->hide();
    WizNext->hide();
    WizFinish->setText(Tr("Fertigstellen"));
    // The base class has just wired the button to this form. Without the disconnect a click would
    // run that handler as well as btCancelClick, so this has to follow the base call.
    disconnect(WizCancel, &QPushButton::clicked, this, nullptr);
    connect(WizCancel, &QPushButton::clicked, this, [this] { btCancelClick(WizCancel); });
}

void TWizardSearchLyricsForm::FormCreate()
{
    TWizardBaseForm::FormCreate();
    SetDialogImage(194);
    LabelHint->clear();
    m_running = false;
    // Only this option is restored. The power action starts unticked each time, even though
    // DoneClick stores its state too.
    cForceRecalc->setChecked(TSearchLyricsOptions::Load().ProcessAllLyrics);
    cSuspend->setText(MmkTr("Nach Beendigung: ") + TPowerSave::GetActionCaption());
    cSuspend->setChecked(false);
}

// Tells whether the form may close, and during a run also carries out the cancel: a Yes marks the
// run cancelled and passes the cancel on to it. Later calls in the same run then return true
// without asking.
bool TWizardSearchLyricsForm::FormCloseQuery()
{
    if (!m_running)
        return TWizardBaseForm::FormCloseQuery();
    // One question per cancel: answered Yes already, or open right now.
    if (m_cancelled)
        return true;
    if (m_askingCancel)
        return false;
    TQuestion q;
    q.Text = Tr("Möchten Sie die Verarbeitung wirklich abbrechen?");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo};
    // Set around the question because the form can get further close requests while the question
    // is open; those are refused.
    m_askingCancel = true;
    const bool yes = AskQuestion(q).Button == qbYes;
    m_askingCancel = false;
    if (!yes)
        return false;
    m_cancelled = true;
    // m_run is null in the short stretch of DoneClick between setting m_running and starting the
    // run.
    if (m_run)
        m_run->Cancel();
    return true;
}

void TWizardSearchLyricsForm::btCancelClick(QObject* sender)
{
    if (!m_running) {
        CancelClick();
        return;
    }
    // FormCloseQuery puts the question; on No the run simply goes on and the button stays enabled.
    if (!FormCloseQuery())
        return;
    WizCancel->setEnabled(false);
    m_cancelled = true;
    if (m_run)
        m_run->Cancel();
    // A null sender means the request did not come from a control of the form, and then the form
    // closes as well.
    if (!sender)
        close();
}

// Passes the form as a non-null sender, so during a run this stops the run without also calling
// close().
void TWizardSearchLyricsForm::reject() { btCancelClick(this); }

void TWizardSearchLyricsForm::ShowStatistics(const TLyricsRunStats& s)
{
    // At least 1, since an empty run (Total 0) would otherwise turn the bar into a busy indicator.
    ProgressBar1->setRange(0, std::max(1, s.Total));
    ProgressBar1->setValue(std::min(s.Processed, std::max(1, s.Total)));
    lChecked->setText(QLocale().toString(s.Processed));
    // Example: 40 processed and 10 not found give 30 found and a share of 75, shown as "30 (75%)".
    // With nothing processed the share is 0 instead of a division by zero.
    const int found = s.Processed - s.NotFound;
    const double share = s.Processed > 0 ? 100.0 * found / s.Processed : 0.0;
    lErrors->setText(QStringLiteral("%1 (%2%)").arg(QLocale().toString(found), QLocale().toString(share, 'f', 0)));
    lElapsed->setText(FormatDaysAndTime(s.ElapsedDays));
    const double remaining = TTimeEstimater::FormatTimeSpan(s.ElapsedDays, s.ElapsedDays + s.RemainingDays);
    // A negative estimate is shown as zero time left.
    lRemaining->setText(FormatElapsedDays(std::max(0.0, remaining)));
}

void TWizardSearchLyricsForm::DoneClick()
{
    // Failing to store the options is only logged: the run reads the check boxes again and does
    // not depend on the stored values.
    try {
        TSearchLyricsOptions options;
        options.ProcessAllLyrics = cForceRecalc->isChecked();
        options.SuspendAfterLyrics = cSuspend->isChecked();
        options.Save();
    } catch (const std::exception& e) {
        LogException("TWizardSearchLyricsForm", QStringLiteral("btDoneClick"), &e);
    }
    // Clears the answer of an earlier run; a leftover true would let FormCloseQuery skip its
    // question.
    m_cancelled = false;
    m_running = true;
    WizFinish->setEnabled(false);
    SetActivePage(SheetCount() - 1);
    // Override cursors are stacked, so this needs exactly one restore, which follows the run below
    // for both outcomes.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    TLyricsRun run;
    run.TrackIds = TrackIds;
    run.ForceRecalc = cForceRecalc->isChecked();
    run.ServiceURL = ServiceURL;
    run.SpacingMs = SpacingMs;
    run.TitleTimeLimitMs = TitleTimeLimitMs;
    run.OnCancelRequest = [this](QObject* sender) { btCancelClick(sender); };
    run.OnTitle = [this](const QString& artist, const QString& title) {
        // A label shows "&" as it is: nothing to double.
        lFile->setText(artist + QStringLiteral(": ") + title);
        if (OnTitleStarted)
            OnTitleStarted(artist, title);
    };
    run.OnStatistics = [this](const TLyricsRunStats& s) { ShowStatistics(s); };
    run.OnShowPage = [this](const QString& html) { wb2->setHtml(html); };
    // Any answer other than Retry aborts, including a box that is closed without a choice.
    run.OnRetryQuery = [](const QString& message, bool& abort) {
        abort = MessageBoxQuestion(message, TQuestionKind::Error, {qbRetry, qbCancel}) != qbRetry;
    };
    m_run = &run;
    bool failed = false;
    try {
        run.Run();
    } catch (const std::exception& e) {
        failed = true;
        m_message = QString::fromUtf8(e.what());
    }
    // The run is a local object; the pointer must be gone before this method returns, or a later
    // cancel would use a dead object.
    m_run = nullptr;
    m_running = false;
    // Read after a failure too, so texts stored before the exception still count.
    m_saved = run.Saved();
    QApplication::restoreOverrideCursor();
    if (failed) {
        ShowError(m_message);
        TWizardBaseForm::DoneClick();
        return;
    }
    const TLyricsRunStats& s = run.Stats();
    // The cancel may have come through this form or have been noticed by the run alone; either
    // counts.
    m_cancelled = m_cancelled || run.Cancelled();
    m_message = run.Failure().isEmpty() ? TLyricsRun::ClosingMessage(m_cancelled, s.Total, s.Processed, s.NotFound)
                                        : TLyricsRun::FailureMessage(run.Failure(), s.Total, s.Processed, s.NotFound);
    // A run that could not reach its service did not finish its work.
    if (!m_cancelled && run.Failure().isEmpty() && cSuspend->isChecked())
        TPowerSave::Suspend();
    MessageBoxQuestion(m_message, run.Failure().isEmpty() ? TQuestionKind::Information : TQuestionKind::Error, {qbOK});
    TWizardBaseForm::DoneClick();
}
