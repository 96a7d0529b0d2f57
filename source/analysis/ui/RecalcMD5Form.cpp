/*
 * Runs the recalculation of the MD5 sums from a dialog and shows its progress and outcome. The
 * start button hands a TMerge on its stack to RunRecalcMD5, which runs on the calling thread and
 * reports back through Progress. Progress pumps the event loop, and that is how a click on Cancel
 * gets through during the run. m_running marks the run and blocks closing and a second start,
 * while m_merge lends the running TMerge to the cancel handler.
 */
#include "analysis/ui/RecalcMD5Form.h"

#include "analysis/RecalcMd5Options.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/TimeEstimater.h"
#include "import/Merge.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

const TTranslator Tr("TRecalcMD5Form");
} // namespace

TRecalcMD5Form::TRecalcMD5Form(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("RecalcMD5Form"))
{
    setWindowTitle(Tr("MD5-Summe neu berechnen"));
    lblDialog->setText(Tr("MD5-Summe neu berechnen"));
    lblDialogDescription->setText(Tr("Melomark speichert zu jeder Musikdatei eine Prüfsumme, an der doppelte Dateien "
                                     "erkannt werden."));
    Label1 = new QLabel(Tr("Welche Prüfsummen sollen berechnet werden?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 84, 412, 15);
    cMiss = new QRadioButton(Tr("Nur fehlende MD5-Summen berechnen"), this);
    cMiss->setObjectName(QStringLiteral("cMiss"));
    cMiss->setGeometry(16, 108, 412, 19);
    cMiss->setChecked(true);
    cAll = new QRadioButton(Tr("Alle Prüfsummen neu berechnen"), this);
    cAll->setObjectName(QStringLiteral("cAll"));
    cAll->setGeometry(16, 132, 412, 19);
    cSuspend = new QCheckBox(this);
    cSuspend->setObjectName(QStringLiteral("cSuspend"));
    cSuspend->setGeometry(16, 168, 412, 19);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(16, 250, 412, 18);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    SetAnchors(ProgressBar, akLeft | akRight | akBottom);
    lRemaining = new QLabel(this);
    lRemaining->setObjectName(QStringLiteral("lRemaining"));
    lRemaining->setGeometry(16, 274, 412, 15);
    SetAnchors(lRemaining, akLeft | akRight | akBottom);
    btnOK->setText(Tr("&Starten"));
    // Removes whatever connections to this form the two buttons already have, so that a click runs
    // only the handlers connected below. Otherwise Cancel could also close the dialog instead of
    // just aborting the run.
    disconnect(btnOK, &QPushButton::clicked, this, nullptr);
    disconnect(btnCancel, &QPushButton::clicked, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    OpenErrorFile = [](const QString& path) { ShellOpen(path.toLocal8Bit()); };
}

TRecalcMD5Form::~TRecalcMD5Form() = default;

void TRecalcMD5Form::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(28);
    m_estimater = std::make_unique<TTimeEstimater>();
    m_estimater->SetMaxValueCount(200);
    m_running = false;
    lRemaining->clear();
    cSuspend->setText(MmkTr("Nach Beendigung: ") + TPowerSave::GetActionCaption());
    // Starts unticked; the option stored by btnOKClick is not read back here.
    cSuspend->setChecked(false);
}

bool TRecalcMD5Form::FormCloseQuery()
{
    return !m_running && TDialogBaseForm::FormCloseQuery();
}

void TRecalcMD5Form::done(int result)
{
    // No closing under a running recalculation.
    if (m_running)
        return;
    TDialogBaseForm::done(result);
}

// During a run this only requests the abort. The dialog stays open until RunRecalcMD5 has returned
// and btnOKClick has reset the state; a further click then closes it.
void TRecalcMD5Form::btnCancelClick()
{
    if (m_running) {
        if (m_merge)
            m_merge->Abort();
        return;
    }
    done(QDialog::Rejected);
}

void TRecalcMD5Form::Progress(int position, int maximum)
{
    const double now = QDateTime::currentMSecsSinceEpoch();
    // Zero means that no step has been reported yet, so the clock starts with the first report and
    // not with the click.
    if (m_startMs == 0)
        m_startMs = now;
    // Milliseconds become days, the unit FormatElapsedDays takes: 90000 ms are 90 s, about 0.00104
    // days.
    const double elapsed = (now - m_startMs) / 1000.0 / 86400.0;
    // The estimater is fed percentages, so 50 of 200 goes in as 25.0, and the total is asked for
    // below as the time at 100. The lower bound of 1 avoids a division by zero.
    m_estimater->AddValue(elapsed, double(position) / std::max(1, maximum) * 100.0);
    if (OnProgressStep)
        OnProgressStep(position, maximum);
    // A negative value carries no position: the bar is shown full and the remaining time is
    // cleared.
    if (position < 0 || maximum < 0) {
        ProgressBar->setValue(ProgressBar->maximum());
        lRemaining->clear();
        return;
    }
    // Stays at least 1, because QProgressBar shows a busy indicator when minimum and maximum are
    // both 0.
    ProgressBar->setMaximum(std::max(1, maximum));
    QString remaining;
    try {
        const double total = m_estimater->GetEstimatedTime(100);
        remaining = FormatElapsedDays(std::max(0.0, TTimeEstimater::FormatTimeSpan(elapsed, total)));
    } catch (...) {
        // No line fits the times yet: no estimate is shown.
        remaining.clear();
    }
    lRemaining->setText(remaining.isEmpty() ? QString() : Tr("Verbleibende Zeit: %1").arg(remaining));
    ProgressBar->setValue(std::min(position, ProgressBar->maximum()));
    ProgressBar->repaint();
    QCoreApplication::processEvents();
}

void TRecalcMD5Form::btnOKClick()
{
    if (m_running)
        return;
    // A failure to store the option is only logged; the recalculation still starts.
    try {
        TRecalcMd5Options o;
        o.SuspendAfter = cSuspend->isChecked();
        o.Save();
    } catch (const std::exception& e) {
        LogException("TRecalcMD5Form", QStringLiteral("btnOKClick"), &e);
    }
    m_estimater->Reset();
    TMerge merge;
    m_merge = &merge;
    btnOK->setEnabled(false);
    cMiss->setEnabled(false);
    cAll->setEnabled(false);
    m_running = true;
    m_startMs = 0;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    bool failed = false;
    try {
        m_outcome = RunRecalcMD5(merge, cAll->isChecked(), [this](int p, int m) { Progress(p, m); });
    } catch (const std::exception& e) {
        failed = true;
        m_message = QString::fromUtf8(e.what());
        LogException("TRecalcMD5Form", QStringLiteral("btnOKClick"), &e);
    }
    QApplication::restoreOverrideCursor();
    lRemaining->clear();
    // The box stays enabled during the run and is read again here, so a late change still counts.
    // A failed run does not suspend.
    if (!failed && cSuspend->isChecked())
        TPowerSave::Suspend();
    btnOK->setEnabled(true);
    cMiss->setEnabled(true);
    cAll->setEnabled(true);
    m_running = false;
    // The TMerge ends with this function, so the pointer must not outlive it.
    m_merge = nullptr;
    if (failed) {
        ShowError(m_message);
        return;
    }
    m_message = RecalcMD5Message(m_outcome);
    MessageBoxQuestion(m_message, TQuestionKind::Information, {qbOK});
    if (!m_outcome.ErrorFile.isEmpty() && OpenErrorFile)
        OpenErrorFile(m_outcome.ErrorFile);
}
