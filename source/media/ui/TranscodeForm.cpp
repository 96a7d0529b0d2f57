/*
 * Runs one batch conversion of the titles in TrackIDs from a modal dialog. FormCreate loads the
 * saved settings into the controls, and btnOKClick writes them back, hands them to a new m_run and
 * stays inside Run until the batch ends. Progress, status and times come back through the
 * callbacks set on m_run and through ProgressTimer. m_busy is the shared state: while it is set, a
 * second start, closing and Esc are refused, and the cancel button stops the run instead of
 * leaving the dialog.
 */
#include "media/ui/TranscodeForm.h"
#include "core/Translator.h"
#include "media/ui/DialogSize.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/WindowTimer.h"
#include "core/ui/FormStorage.h"
#include "media/InPlaceTranscode.h"
#include "media/LameAccess.h"
#include "media/ui/EncoderPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>

namespace {

const TTranslator Tr("TTranscodeForm");

// The parent owns the label, so the result can be dropped, as is done for the fixed captions.
QLabel* Label(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    return l;
}

} // namespace

TTranscodeForm::TTranscodeForm(QWidget* parent, const QString& name) : TDialogBaseForm(parent, name)
{
    ResizeDialog(this, 460, 440);
    lblDialog->setText(Tr("Musikdateien transcodieren"));
    lblDialogDescription->setText(Tr("Die Titel werden in das gewählte Format umgewandelt und in der Bibliothek durch die neuen Dateien ersetzt."));
    lInfo = Label(this, "lInfo", QString(), QRect(8, 76, 444, 17));
    SetAnchors(lInfo, akLeft | akTop | akRight);
    Pages = new TEncoderPages(this, QRect(8, 98, 444, 120), "SpeedButton1");
    cKeepOriginalFiles = new QCheckBox(Tr("Originaldateien erhalten"), this);
    cKeepOriginalFiles->setObjectName(QStringLiteral("cKeepOriginalFiles"));
    cKeepOriginalFiles->setGeometry(8, 226, 444, 19);

    GroupBox1 = new QGroupBox(Tr(" Fortschritt "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 252, 444, 124);
    SetAnchors(GroupBox1, akLeft | akTop | akRight);
    lStatus = Label(GroupBox1, "lStatus", QString(), QRect(12, 22, 420, 17));
    SetAnchors(lStatus, akLeft | akTop | akRight);
    Label(GroupBox1, "Label1", Tr("Verstrichen:"), QRect(12, 46, 90, 17));
    lElapsed = Label(GroupBox1, "lElapsed", QString(), QRect(104, 46, 200, 17));
    Label(GroupBox1, "Label2", Tr("Restzeit:"), QRect(12, 66, 90, 17));
    lRemaining = Label(GroupBox1, "lRemaining", QString(), QRect(104, 66, 200, 17));
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(12, 92, 420, 18);
    ProgressBar1->setTextVisible(false);
    SetAnchors(ProgressBar1, akLeft | akTop | akRight);

    btnLog = new QPushButton(Tr("Protokoll anzeigen"), this);
    btnLog->setObjectName(QStringLiteral("btnLog"));
    btnLog->setGeometry(8, height() - 37, 140, 25);
    btnLog->setAutoDefault(false);
    SetAnchors(btnLog, akLeft | akBottom);
    btnLog->hide();
    btnOK->setText(Tr("&Starten"));
    btnCancel->setText(Tr("S&chließen"));
    // disconnect() drops all receivers of the button's signals, so it has to come before the
    // connects below. Otherwise a handler connected earlier would still run on each click beside
    // the one set here.
    btnOK->disconnect();
    btnCancel->disconnect();
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnLog, &QPushButton::clicked, this, [this] { btnLogClick(); });

    ProgressTimer = new TTimer(this, 1000);
    ProgressTimer->OnTimer = [this] { UpdateTimes(); };
}

// Defined here because the header only forward-declares TInPlaceTranscode, and unique_ptr needs
// the complete type to delete it.
TTranscodeForm::~TTranscodeForm() = default;

void TTranscodeForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(179);
    const TInPlaceTranscodeSettings s = TInPlaceTranscodeSettings::Load();
    Pages->LoadQuality(s.LAMEQuality);
    Pages->SetPage(s.EncoderSettings);
    Pages->sCommandLine->setText(s.CommandLine);
    Pages->sExtension->setText(s.Extension);
    cKeepOriginalFiles->setChecked(s.KeepOriginalFiles);
    lStatus->setText(Tr("Bereit."));
    // A negative remaining time means "not known" and is shown as "---".
    SetTimes(0, -1);
    if (Pages->Page() == 0)
        Pages->QualityChanged();
}

void TTranscodeForm::FormShow()
{
    TDialogBaseForm::FormShow();
    // The count is appended to the label's own text, so it may happen only once. A second pass
    // would turn "Album (3 Titel)" into "Album (3 Titel) (3 Titel)".
    if (!m_infoShown) {
        m_infoShown = true;
        const QString count = TrackIDs.size() == 1 ? Tr("1 Titel") : Tr("%1 Titel").arg(QLocale().toString(TrackIDs.size()));
        const QString info = lInfo->text().isEmpty() ? Tr("Ausgewählte Titel") : lInfo->text();
        lInfo->setText(info + QStringLiteral(" (") + count + QLatin1Char(')'));
    }
}

void TTranscodeForm::SetTimes(double elapsed, double remaining)
{
    lElapsed->setText(FormatElapsedDays(elapsed));
    lRemaining->setText(remaining < 0 ? QStringLiteral("---") : FormatElapsedDays(remaining));
}

void TTranscodeForm::UpdateTimes()
{
    // No run exists before the first start. Afterwards the finished run is kept until the next
    // start replaces it.
    if (!m_run)
        return;
    double elapsed = 0, remaining = 0;
    m_run->UpdateTimes(elapsed, remaining);
    SetTimes(elapsed, remaining);
}

void TTranscodeForm::btnOKClick()
{
    if (m_busy)
        return;
    if (Pages->Page() == 0 && !TLameAccess::CheckAvailable())
        return;
    // Loaded afresh so that fields without a control here, such as AvgTranscodeTime, keep their
    // stored values when the settings are saved.
    TInPlaceTranscodeSettings s = TInPlaceTranscodeSettings::Load();
    s.LAMEQuality = Pages->cLameQuality->currentIndex();
    s.EncoderSettings = Pages->Page();
    if (s.EncoderSettings == 0)
        Pages->QualityChanged();
    s.CommandLine = Pages->sCommandLine->text();
    s.Extension = Pages->sExtension->text();
    s.KeepOriginalFiles = cKeepOriginalFiles->isChecked();
    // A failed save is only logged. The run can go ahead because it takes its options from the
    // controls, not from the stored settings.
    try {
        s.Save();
    } catch (const std::exception& e) {
        LogException("TTranscodeForm", QStringLiteral("btnOKClick"), &e);
    }

    btnLog->hide();
    btnCancel->setText(Tr("Abbrechen"));
    m_busy = true;
    QList<QPointer<QObject>> stateObjects;
    QList<int> state;
    SetFormInputEnabled(this, false, stateObjects, state, btnCancel);
    ProgressBar1->setRange(0, int(TrackIDs.size()));
    ProgressBar1->setValue(0);
    m_run = std::make_unique<TInPlaceTranscode>();
    m_run->TrackIDs = TrackIDs;
    m_run->CommandLine = Pages->sCommandLine->text();
    m_run->SetExtension(Pages->sExtension->text());
    m_run->KeepOriginalFiles = cKeepOriginalFiles->isChecked();
    // The stored average is divided by ten to get seconds: 45 becomes 4.5 seconds per file.
    m_run->AssumedSecondsPerFile = s.AvgTranscodeTime / 10.0;
    // The maximum is set first because QProgressBar ignores a value outside its range. qBound
    // serves the same end: position 7 of 5 is shown as 5.
    m_run->OnProgress = [this](int position, int maximum) {
        ProgressBar1->setMaximum(maximum);
        ProgressBar1->setValue(qBound(0, position, maximum));
    };
    m_run->OnStatus = [this](const QString& text) { lStatus->setText(text); };
    // Calling an empty std::function throws, so both optional callbacks are tested before use.
    m_run->OnTitleRecorded = [this](int id) {
        if (OnRefreshTrack)
            OnRefreshTrack(id);
    };
    m_run->OnCommit = [this] {
        if (OnCommitSavepoint)
            OnCommitSavepoint();
    };
    m_run->OnIdle = [this] { UpdateTimes(); };
    ProgressTimer->Start();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QString error;
    // The exception is held back as text so that the cursor, timer, report and controls below are
    // put right before the dialog returns to normal use.
    try {
        m_run->Run();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        LogException("TTranscodeForm", QStringLiteral("btnOKClick"), &e);
    }
    QApplication::restoreOverrideCursor();
    ProgressTimer->Stop();
    lStatus->setText(Tr("Bereit."));
    // Takes the final elapsed time from the run. The line after it then overwrites whatever
    // estimate was left for the remaining time with zero.
    UpdateTimes();
    lRemaining->setText(FormatElapsedDays(0));
    const bool keepOpen = m_run->SaveReport();
    if (keepOpen)
        btnLog->show();
    if (!error.isEmpty())
        ShowError(error);
    ShowMessage(m_run->ResultMessage());
    m_busy = false;
    // Accumulated over runs, since a dialog that stays open can be started again and a later run
    // without results must not hide an earlier success.
    m_convertedAnything = m_convertedAnything || m_run->ConvertedAnything();
    btnCancel->setText(Tr("S&chließen"));
    SetFormInputEnabled(this, true, stateObjects, state);
    // btnCancelClick disables this button after a cancel, so it is enabled explicitly, now as the
    // close button.
    btnCancel->setEnabled(true);
    btnLog->setEnabled(true);
    if (OnCommitSavepoint)
        OnCommitSavepoint();
    // The dialog closes by itself only if SaveReport returned false and no exception came up.
    // Otherwise it stays open, with the log button shown if SaveReport returned true.
    if (!keepOpen && error.isEmpty())
        accept();
}

void TTranscodeForm::btnCancelClick()
{
    if (!m_busy) {
        reject();
        return;
    }
    // During a run this only passes on the request. The dialog stays open, and the clean-up
    // happens in btnOKClick once Run has returned. Disabling the button prevents repeated
    // requests.
    btnCancel->setEnabled(false);
    lStatus->setText(Tr("Abbrechen..."));
    if (m_run)
        m_run->Cancel();
}

void TTranscodeForm::btnLogClick()
{
    ShellOpen(QFile::encodeName(TInPlaceTranscode::ReportFileName()));
}

bool TTranscodeForm::FormCloseQuery()
{
    return !m_busy;
}

// QDialog calls this for Esc as well, so the busy test is needed here and not just in
// btnCancelClick.
void TTranscodeForm::reject()
{
    if (m_busy)
        return;
    TDialogBaseForm::reject();
}
