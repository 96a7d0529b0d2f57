/*
 * Builds an options page and a progress page and runs the search for faulty files from DoneClick,
 * which blocks until the search ends. The search object is local to DoneClick and reports through
 * callbacks that fill the labels; m_search points to it only during the run, so that btCancelClick
 * can reach it. Cancelling sets a flag and asks the search to stop. DoneClick then restores the
 * dialog's state, shows the closing message and hands over to the base class.
 */
#include "analysis/ui/WizardSearchMusicErrorsForm.h"
#include "analysis/SearchMusicErrorsOptions.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/IconSets.h"
#include "database/TimeEstimater.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QProgressBar>

namespace {

// The context has to match the one in the QT_TRANSLATE_NOOP entries below, or those texts would
// not be found in the translation.
const TTranslator Tr("TWizardSearchMusicErrorsForm");

QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    return l;
}

} // namespace

TWizardSearchMusicErrorsForm::TWizardSearchMusicErrorsForm(QWidget* parent)
    : TWizardBaseForm(parent, Tr("Musikdateien mit Fehlern suchen"), Tr("Fehlersuche"),
                      QStringLiteral("WizardSearchMusicErrorsForm"))
{
    setWindowTitle(Tr("Musikdateien mit Fehlern suchen"));
    setProperty("HelpKeyword", QStringLiteral("musicerrors.htm"));
    TabSheet1 = NewSheet(QStringLiteral("TabSheet1"));
    TabSheet1->setWindowTitle(Tr("Optionen"));
    auto* sub1 = Label(TabSheet1, nullptr, Tr("Wählen Sie, welche Titel geprüft werden."), QRect(10, 4, 400, 14));
    sub1->setProperty("Tag", 1);
    lExplain = Label(TabSheet1, "lExplain",
                     Tr("Melomark dekodiert jede Datei vollständig und sucht nach kurzen Aussetzern (digitale Stille mitten "
                        "in der Musik) sowie nach Dateien, deren Länge nicht mit der angegebenen oder der in der Datenbank "
                        "gespeicherten Länge übereinstimmt. Die Ergebnisse werden bei den Titeln gespeichert."),
                     QRect(16, 20, 390, 76));
    lExplain->setWordWrap(true);
    lExplain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelHint = Label(TabSheet1, "LabelHint", QString(), QRect(48, 104, 358, 34));
    LabelHint->setWordWrap(true);
    cForceRecalc = new QCheckBox(Tr("Bereits analysierte Titel erneut verarbeiten"), TabSheet1);
    cForceRecalc->setObjectName(QStringLiteral("cForceRecalc"));
    cForceRecalc->setGeometry(16, 148, 390, 19);
    cSuspend = new QCheckBox(TabSheet1);
    cSuspend->setObjectName(QStringLiteral("cSuspend"));
    cSuspend->setGeometry(16, 172, 390, 19);
    auto* info = Label(TabSheet1, "Image5", QString(), QRect(16, 104, 24, 24));
    info->setObjectName(QStringLiteral("Image5"));

    TabSheet2 = NewSheet(QStringLiteral("TabSheet2"), -1);
    TabSheet2->setWindowTitle(Tr("Fortschritt"));
    auto* sub2 = Label(TabSheet2, nullptr, Tr("Die Dateien werden geprüft."), QRect(10, 4, 400, 14));
    sub2->setProperty("Tag", 1);
    // These texts are only marked for translation here; the loop translates them. The three arrays
    // run in step, so a new row needs its entry at the same place in each, and the loop's count
    // raised.
    const char* names[] = {QT_TRANSLATE_NOOP("TWizardSearchMusicErrorsForm", "Verstrichene Zeit:"),
                           QT_TRANSLATE_NOOP("TWizardSearchMusicErrorsForm", "Verbleibende Zeit:"),
                           QT_TRANSLATE_NOOP("TWizardSearchMusicErrorsForm", "Geprüfte Dateien:"),
                           QT_TRANSLATE_NOOP("TWizardSearchMusicErrorsForm", "Dateien mit Fehlern:")};
    QLabel** values[] = {&lElapsed, &lRemaining, &lChecked, &lErrors};
    const char* valueNames[] = {"lElapsed", "lRemaining", "lChecked", "lErrors"};
    // Rows are 22 pixels apart, at y = 20, 42, 64 and 86, which ends above the file caption at
    // 120.
    for (int i = 0; i < 4; ++i) {
        Label(TabSheet2, nullptr, Tr(names[i]), QRect(16, 20 + 22 * i, 160, 15));
        *values[i] = Label(TabSheet2, valueNames[i], QString(), QRect(180, 20 + 22 * i, 220, 15));
    }
    Label(TabSheet2, nullptr, Tr("Aktuelle Datei:"), QRect(16, 120, 160, 15));
    lFile = Label(TabSheet2, "lFile", QString(), QRect(16, 138, 390, 32));
    lFile->setWordWrap(true);
    lFile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgressBar1 = new QProgressBar(TabSheet2);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 180, 390, 18);
    // A range of 0 to 0 would make Qt show a busy bar before anything runs.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
}

TWizardSearchMusicErrorsForm::~TWizardSearchMusicErrorsForm() = default;

QString TWizardSearchMusicErrorsForm::HintText(int titles)
{
    // No marked titles means the whole collection. One title has its own sentence, and larger
    // numbers get the separators of the user's locale.
    if (titles <= 0)
        return Tr("Es werden alle Titel der Sammlung geprüft, die noch nicht analysiert wurden.");
    return titles == 1 ? Tr("Es wird 1 markierter Titel geprüft.") : Tr("Es werden %1 markierte Titel geprüft.").arg(QLocale().toString(titles));
}

void TWizardSearchMusicErrorsForm::BuildWizard()
{
    TWizardBaseForm::BuildWizard();
    // There is nothing to page through: DoneClick itself switches to the progress page.
    WizBack->hide();
    WizNext->hide();
    WizFinish->setText(Tr("Starten"));
    // Cancel stops a running search instead of closing under it.
    disconnect(WizCancel, &QPushButton::clicked, this, nullptr);
    // The sender passed along is not null, which tells btCancelClick to leave the closing to
    // DoneClick.
    connect(WizCancel, &QPushButton::clicked, this, [this] { btCancelClick(WizCancel); });
}

void TWizardSearchMusicErrorsForm::FormCreate()
{
    TWizardBaseForm::FormCreate();
    SetDialogImage(163);
    LabelHint->clear();
    m_running = false;
    cForceRecalc->setChecked(TSearchMusicErrorsOptions::Load().ForceAnalyze);
    cSuspend->setText(MmkTr("Nach Beendigung: ") + TPowerSave::GetActionCaption());
    // Unlike the check box above, this one is not restored from the saved options, so the action
    // after the search must be chosen anew each time.
    cSuspend->setChecked(false);
}

void TWizardSearchMusicErrorsForm::FormShow()
{
    TWizardBaseForm::FormShow();
    if (auto* image = findChild<QLabel*>(QStringLiteral("Image5")))
        image->setPixmap(LoadProgramIconPixmap(104, 24));
}

bool TWizardSearchMusicErrorsForm::FormCloseQuery()
{
    // Without a run the base class decides. During one the user is asked, and a yes only records
    // the cancel; btCancelClick is what stops the search.
    if (!m_running)
        return TWizardBaseForm::FormCloseQuery();
    TQuestion q;
    q.Text = Tr("Möchten Sie die Verarbeitung wirklich abbrechen?");
    q.Kind = TQuestionKind::Confirmation;
    q.Buttons = {qbYes, qbNo};
    if (AskQuestion(q).Button != qbYes)
        return false;
    m_cancelled = true;
    return true;
}

void TWizardSearchMusicErrorsForm::btCancelClick(QObject* sender)
{
    if (!m_running) {
        CancelClick();
        return;
    }
    if (!FormCloseQuery())
        return;
    // Prevents a second click, and with it a second question, while the search is winding down.
    WizCancel->setEnabled(false);
    m_cancelled = true;
    try {
        // The pointer is null outside Run, while m_running is already set a little earlier in
        // DoneClick.
        if (m_search)
            m_search->Cancel();
    } catch (...) {
        LogCaught();
    }
    // Only a call without a sender closes the dialog here. The button and reject pass one, and
    // DoneClick finishes the dialog once Run has returned.
    if (!sender)
        close();
}

void TWizardSearchMusicErrorsForm::reject()
{
    // Passes itself as a non-null sender, so Escape behaves like the Cancel button.
    btCancelClick(this);
}

void TWizardSearchMusicErrorsForm::ShowFile(const QString& fileName)
{
    lFile->setText(fileName);
}

void TWizardSearchMusicErrorsForm::ShowStatistics(const TErrorSearchStats& s)
{
    // With no files at all the range is still 0 to 1, since 0 to 0 would show as a busy bar.
    ProgressBar1->setRange(0, std::max(1, s.Total));
    ProgressBar1->setValue(std::min(s.Position, std::max(1, s.Total)));
    lChecked->setText(QLocale().toString(s.Position));
    lErrors->setText(QLocale().toString(s.FilesWithFindings));
    lElapsed->setText(FormatDaysAndTime(s.ElapsedDays));
    // Takes the elapsed time and the estimated total, not the remaining time; 2 days elapsed and 1
    // remaining go in as 2 and 3. A negative result is shown as zero.
    const double remaining = TTimeEstimater::FormatTimeSpan(s.ElapsedDays, s.ElapsedDays + s.RemainingDays);
    lRemaining->setText(FormatElapsedDays(std::max(0.0, remaining)));
}

void TWizardSearchMusicErrorsForm::DoneClick()
{
    try {
        TSearchMusicErrorsOptions o;
        o.ForceAnalyze = cForceRecalc->isChecked();
        o.SuspendAfterSearch = cSuspend->isChecked();
        o.Save();
    } catch (const std::exception& e) {
        // Failing to store the options does not stop the search, which reads the check boxes
        // directly.
        LogException("TWizardSearchMusicErrorsForm", QStringLiteral("btDoneClick"), &e);
    }
    m_cancelled = false;
    m_running = true;
    WizFinish->setEnabled(false);
    // The progress page was added last, hence the highest index.
    SetActivePage(SheetCount() - 1);
    // Qt stacks override cursors, so this call needs exactly one restore after the run.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    TMusicErrorSearch search;
    search.TrackIds = TrackIds;
    search.ForceRecalc = cForceRecalc->isChecked();
    search.Explorer = Explorer;
    search.TimeBudgetSeconds = TimeBudgetSeconds;
    // A cancel from the search's side takes the same way as the button, including the question to
    // the user.
    search.OnCancelRequest = [this](QObject* sender) { btCancelClick(sender); };
    search.OnFile = [this](const QString& f) {
        ShowFile(f);
        if (OnFileStarted)
            OnFileStarted(f);
    };
    search.OnStatistics = [this](const TErrorSearchStats& s) { ShowStatistics(s); };
    // Set after the callbacks are in place and just before Run, so a cancel during the run finds
    // the search.
    m_search = &search;
    bool failed = false;
    try {
        search.Run();
    } catch (const std::exception& e) {
        failed = true;
        m_message = QString::fromUtf8(e.what());
    }
    // The search is a local object, so the pointer must not outlast this method.
    m_search = nullptr;
    m_running = false;
    QApplication::restoreOverrideCursor();
    // A failed run shows its error and finishes without statistics and without the chosen action
    // at the end.
    if (failed) {
        ShowError(m_message);
        TWizardBaseForm::DoneClick();
        return;
    }
    const TErrorSearchStats& s = search.Stats();
    // The cancel may have been noted by the dialog or by the search itself; either one counts.
    m_cancelled = m_cancelled || search.Cancelled();
    m_message = TMusicErrorSearch::ClosingMessage(m_cancelled, s.Total, s.Position, s.FilesWithFindings);
    // Comes before the message box, which waits for a click: with nobody at the computer the
    // action would otherwise never start. After a cancel it is skipped.
    if (!m_cancelled && cSuspend->isChecked())
        TPowerSave::Suspend();
    MessageBoxQuestion(m_message, TQuestionKind::Information, {qbOK});
    TWizardBaseForm::DoneClick();
}
