/*
 * Runs a rescan of the music archive from a dialog that starts by itself: showing it arms a
 * one-shot timer, whose handler FormActivate asks for the folder, has the user confirm and calls
 * RescanArchive synchronously. Callbacks of the TFolderRescan feed the labels, bars and time
 * estimate. m_started lets the flow run once per dialog object, and m_running keeps the button and
 * the close timer from ending the dialog during the scan. Both of these close it with Accepted, so
 * m_succeeded and not the result code tells whether the scan worked.
 */
#include "maintenance/ui/RescanFolderForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "database/Settings.h"
#include "maintenance/FolderRescan.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr const char* kSender = "TRescanFolderForm";

// Formats a duration, dropping fractions of a second. 3725900 ms gives 3725 s and "01:02:05". From
// 24 hours on the days go in front and the hours wrap: 90061 s gives one day plus 3661 s, "1 Tag,
// 01:01:01".
QString Hms(qint64 ms)
{
    const qint64 s = ms / 1000;
    const QString hms = QStringLiteral("%1:%2:%3")
                            .arg(QString::number((s / 3600) % 24).rightJustified(2, QLatin1Char('0')),
                                 QString::number((s / 60) % 60).rightJustified(2, QLatin1Char('0')),
                                 QString::number(s % 60).rightJustified(2, QLatin1Char('0')));
    const qint64 days = s / 86400;
    if (days == 0)
        return hms;
    return QStringLiteral("%1 %2, %3")
        .arg(QString::number(days), days == 1 ? TRescanFolderForm::tr("Tag") : TRescanFolderForm::tr("Tage"), hms);
}

} // namespace

TRescanFolderForm::TRescanFolderForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("TRescanFolderForm"))
{
    ResizeDesignedDialog(this, 520, 330);
    lblDialog->setText(tr("Musikarchiv neu einlesen"));
    lblDialogDescription->setText(
        tr("Falls Sie bereits ein Musikarchiv mit Melomark bearbeitet hatten, können Sie hier das Archiv neu einlesen"));
    SetDialogImage(-1);
    btnOK->setText(tr("&Starten"));
    // Hidden because the flow needs no click; TimerStart sets it off.
    btnOK->hide();
    btnCancel->setText(tr("S&chließen"));
    disconnect(btnOK, nullptr, this, nullptr);
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, &TRescanFolderForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TRescanFolderForm::btnCancelClick);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlProgress"));
    body->setGeometry(16, 80, 520 - 32, 330 - 80 - 50);
    SetAnchors(body, akAll);
    auto* g = new QGridLayout(body);
    g->setContentsMargins(0, 0, 0, 0);
    const auto label = [&](QLabel*& l, const char* name, const QString& text) {
        l = new QLabel(text, body);
        l->setObjectName(QLatin1String(name));
    };
    label(lTask, "lTask", tr("Verzeichnis auswählen"));
    label(lFolder, "lFolder", QString());
    label(lCurrFile, "lCurrFile", QString());
    label(Label15, "Label15", tr("Bisher verstrichen:"));
    label(lElapsed, "lElapsed", QString());
    label(Label5, "Label5", tr("Restzeit:"));
    label(lRemainig, "lRemainig", QString());
    // The same 100 is the lower limit for shortening the folder path in RescanArchive.
    lFolder->setMinimumWidth(100);
    lCurrFile->setMinimumWidth(100);
    ProgressBar = new QProgressBar(body);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBarFolders = new QProgressBar(body);
    ProgressBarFolders->setObjectName(QStringLiteral("ProgressBarFolders"));
    ProgressBarFolders->setTextVisible(false);
    mError = new QPlainTextEdit(body);
    mError->setObjectName(QStringLiteral("mError"));
    mError->setReadOnly(true);
    mError->hide();
    g->addWidget(lTask, 0, 0, 1, 2);
    g->addWidget(lFolder, 1, 0, 1, 2);
    g->addWidget(ProgressBarFolders, 2, 0, 1, 2);
    g->addWidget(lCurrFile, 3, 0, 1, 2);
    g->addWidget(ProgressBar, 4, 0, 1, 2);
    g->addWidget(Label15, 5, 0);
    g->addWidget(lElapsed, 5, 1);
    g->addWidget(Label5, 6, 0);
    g->addWidget(lRemainig, 6, 1);
    g->addWidget(mError, 7, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(8, 1);

    TimerStart = new TTimer(this, 1);
    TimerStart->SingleShot = true;
    TimerStart->OnTimer = [this] { FormActivate(); };
    TimerClose = new TTimer(this, 20);
    // TimerClose isn't set to single shot, so its handler stops it first.
    TimerClose->OnTimer = [this] { TimerCloseTimer(); };
}

// Shortens a name in the middle so that the extension stays visible: the stem loses characters
// from its end until stem, "..." and extension fit. It stops at ten characters, so the result can
// still be wider than asked. A dot in first place doesn't count as the start of an extension.
QString TRescanFolderForm::ShortFileName(const QString& name, const QFontMetrics& fm, int width)
{
    if (fm.horizontalAdvance(name) <= width)
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    QString stem = dot > 0 ? name.left(dot) : name;
    while (stem.size() > 10 && fm.horizontalAdvance(stem + QStringLiteral("...") + ext) > width)
        stem.chop(1);
    return stem + QStringLiteral("...") + ext;
}

void TRescanFolderForm::FormShow()
{
    TDialogBaseForm::FormShow();
    // The flow starts once the dialog is on screen (a window system that
    // activates no window, such as the offscreen one, still gets it).
    if (!m_started)
        TimerStart->Start();
}

void TRescanFolderForm::FormActivate()
{
    if (m_started)
        return;
    // Set before the first dialog opens: modal dialogs run their own event loop, in which another
    // activation could start the flow again.
    m_started = true;
    TimerStart->Stop();
    // The folder choice goes through the question service (a folder dialog
    // in the program, scripted answers under the test driver).
    TFileQuery query;
    query.Kind = TFileDialogKind::Folder;
    query.Caption = tr("Bitte wählen Sie das Stammverzeichnis Ihrer Melomark Musiksammlung aus");
    query.Folder = GlobalSettings() ? GlobalSettings()->TargetDir : QString();
    const QStringList chosen = ChooseFiles(query);
    // A cancelled choice leaves the folder empty, which skips the scan and goes straight to
    // closing.
    const QString folder = chosen.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(chosen.first()));
    if (!folder.isEmpty()) {
        const QString question = tr("Druch das erneute Einlesen ihres Archivs gehen alle nicht-bestätigten Änderungen "
                                    "verloren.")
            + QLatin1Char('\n') + tr("Es wird der Zustand Ihres Musikarchivs vom letzten Übernahmelauf erneut eingelesen.")
            + QLatin1Char('\n') + tr("Ihre Datenbank wird hierdurch von möglichen Inkonsistenzen befreit.")
            + QLatin1Char('\n') + tr("Möchten Sie den Vorgang nun starten?");
        // No is the default button, so pressing Enter by reflex doesn't discard unconfirmed
        // changes.
        if (MessageBoxQuestion(question, TQuestionKind::Warning, {qbYes, qbNo}, qbNo) == qbYes) {
            try {
                // Runs inside the try and ahead of the scan: if the commit throws, the archive
                // isn't read.
                if (OnCommitPending)
                    OnCommitPending();
                // Resolves links and relative parts. The canonical path is empty for a folder that
                // doesn't exist; the cleaned path is passed on then.
                const QString full = QFileInfo(folder).canonicalFilePath();
                RescanArchive(full.isEmpty() ? folder : full);
                m_succeeded = true;
                lTask->setText(tr("Musiksammlung wurde erfolgreich eingelesen."));
                ShowMessage(tr("Musiksammlung wurde erfolgreich eingelesen."));
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("FormActivate"), &e);
                lTask->setText(QString::fromUtf8(e.what()));
                ShowError(QString::fromUtf8(e.what()));
            }
        }
    }
    // Reached after success, failure, refusal and a cancelled choice alike, so the dialog closes
    // itself in all these cases.
    TimerClose->Start();
    if (OnRefreshTree)
        RunLogged([this] { OnRefreshTree(); });
}

void TRescanFolderForm::RescanArchive(const QString& base)
{
    m_files = 0;
    m_folders = 0;
    m_folderMax = 0;
    m_lastFolder.clear();
    m_clock.start();
    m_running = true;
    // The scan can't be interrupted from this dialog, so the button is off until finish() runs.
    btnCancel->setEnabled(false);
    lRemainig->setText(QStringLiteral("---"));
    TFolderRescan rescan;
    rescan.OnStatus = [this](const QString& text) { lTask->setText(text); };
    rescan.OnProgress = [this](int position, int maximum) {
        ProgressBar->setMaximum(qMax(0, maximum));
        ProgressBar->setValue(qBound(0, position, qMax(0, maximum)));
    };
    rescan.OnFolderProgress = [this](int position, int maximum) {
        // Stored before showTimes(), which computes the remaining time from these two fields.
        m_folderMax = maximum;
        m_folders = position;
        ProgressBarFolders->setMaximum(qMax(0, maximum));
        ProgressBarFolders->setValue(qBound(0, position, qMax(0, maximum)));
        showTimes();
    };
    rescan.OnFile = [this](const QString& file) {
        ++m_files;
        lCurrFile->setText(ShortFileName(QFileInfo(file).fileName(), lCurrFile->fontMetrics(), lCurrFile->width()));
    };
    rescan.OnFolder = [this](const QString& folder) {
        // Repeated reports of one folder skip the measuring and eliding of the path.
        if (folder == m_lastFolder)
            return;
        m_lastFolder = folder;
        lFolder->setText(lFolder->fontMetrics().elidedText(QDir::toNativeSeparators(folder), Qt::ElideMiddle,
                                                           qMax(100, lFolder->width())));
    };
    // Puts the dialog into its final state, with the total time in place of the running figures.
    // It has to run on failure too: with m_running left true, neither the button nor the timer
    // would close the dialog.
    const auto finish = [this] {
        m_running = false;
        btnCancel->setEnabled(true);
        Label5->hide();
        lRemainig->hide();
        lFolder->hide();
        lCurrFile->hide();
        Label15->setText(tr("Gesamtzeit: "));
        lElapsed->setText(Hms(m_clock.elapsed()));
    };
    TRescanResult result;
    try {
        result = rescan.RescanArchive(base);
    } catch (...) {
        finish();
        throw;
    }
    // Warnings don't count as failure; the box appears with the first one and the scan still ends
    // as successful.
    for (const QString& w : result.Warnings) {
        mError->show();
        mError->appendPlainText(w);
    }
    ProgressBarFolders->setValue(ProgressBarFolders->maximum());
    finish();
    lTask->setText(tr("Import abgeschlossen."));
}

void TRescanFolderForm::showTimes()
{
    const qint64 elapsed = m_clock.elapsed();
    lElapsed->setText(Hms(elapsed));
    // Assumes the remaining folders take as long on average as those done: 20 of 80 folders in 60
    // s give 60 * 60 / 20 = 180 s, "00:03:00". The test rules out a division by zero before the
    // first folder and a zero or negative rest at the end; dashes show instead.
    if (m_folders > 0 && m_folderMax > m_folders)
        lRemainig->setText(Hms(elapsed * (m_folderMax - m_folders) / m_folders));
    else
        lRemainig->setText(QStringLiteral("---"));
}

void TRescanFolderForm::btnCancelClick()
{
    if (m_running)
        return;
    // Stopped first so that the timer can't call done() a second time.
    TimerClose->Stop();
    done(QDialog::Accepted);
}

void TRescanFolderForm::TimerCloseTimer()
{
    TimerClose->Stop();
    // If a scan is running the tick is dropped, and as the timer is already stopped, closing is
    // then left to the button.
    if (!m_running)
        done(QDialog::Accepted);
}
