/*
 * Shows the text of an uncaught exception, stores it as a file and lets the user send a bug
 * report. ShowUnhandledException runs the dialog made by PrepareUnhandledException; callers that
 * want to show it themselves use the latter. The button and both menu entries lead to sendReport,
 * which uses the SendReport hook if one is set and a TBugReportTool otherwise. Errors while
 * reporting end in the log, because the program is already handling a fault.
 */
#include "mainwindow/ui/UnhandledExceptionForm.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "mainwindow/BugReport.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QToolButton>

namespace {
const char* const kSender = "TUnhandledExceptionForm";
const TTranslator Tr("TUnhandledExceptionForm");
} // namespace

TUnhandledExceptionForm::TUnhandledExceptionForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("UnhandledExceptionForm"))
{
    setWindowTitle(Tr("Melomark Fehlermeldung"));
    lblDialog->setText(Tr("Unbehandelte Ausnahme aufgetreten"));
    lblDialogDescription->setText(Tr("Melomark hat einen Fehler festgestellt, der nicht abgefangen wurde. Sie können "
                                     "diese Informationen an den Hersteller schicken, um Melomark zu verbessern"));
    auto* label = new QLabel(Tr("Fehlerbeschreibung"), this);
    label->setObjectName(QStringLiteral("lblError"));
    label->setGeometry(16, 84, 300, 18);
    MError = new QPlainTextEdit(this);
    MError->setObjectName(QStringLiteral("MError"));
    MError->setReadOnly(true);
    MError->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A margin of 16 on both sides, hence width() - 32. The memo's anchors let it grow with the
    // dialog, while the note below keeps its height and follows the bottom edge.
    MError->setGeometry(16, 104, width() - 32, 150);
    SetAnchors(MError, akLeft | akTop | akRight | akBottom);
    auto* note = new QLabel(Tr("Sie können die Konsistenz Ihrer Datenbank über das Menü \"Extras | Datenbanktools | "
                               "Konsistenzcheck\" überprüfen."),
                            this);
    note->setObjectName(QStringLiteral("lblConsistency"));
    note->setWordWrap(true);
    note->setGeometry(16, 258, width() - 32, 40);
    SetAnchors(note, akLeft | akRight | akBottom);

    pmBugReport = new QMenu(this);
    pmBugReport->setObjectName(QStringLiteral("pmBugReport"));
    MitDatenbankdump1 = pmBugReport->addAction(Tr("Mit Datenbank-dump..."));
    MitDatenbankdump1->setObjectName(QStringLiteral("MitDatenbankdump1"));
    NurFehlermeldung1 = pmBugReport->addAction(Tr("Nur Fehlermeldung..."));
    NurFehlermeldung1->setObjectName(QStringLiteral("NurFehlermeldung1"));
    btnBugReport = new QToolButton(this);
    btnBugReport->setObjectName(QStringLiteral("btnBugReport"));
    btnBugReport->setText(Tr("Bug-Report..."));
    // Splits the button: its face sends the message alone, the arrow opens the menu with the
    // choice. The database thus goes along only when the user picks that entry.
    btnBugReport->setPopupMode(QToolButton::MenuButtonPopup);
    btnBugReport->setMenu(pmBugReport);
    // Puts the report button on the OK button's line with the same height; the fixed rectangle
    // near the bottom edge serves when there is no OK button.
    const QRect ok = btnOK ? btnOK->geometry() : QRect(0, height() - 34, 90, 26);
    btnBugReport->setGeometry(16, ok.y(), 130, ok.height());
    SetAnchors(btnBugReport, akLeft | akBottom);
    connect(MitDatenbankdump1, &QAction::triggered, this, [this] { sendReport(true); });
    connect(NurFehlermeldung1, &QAction::triggered, this, [this] { sendReport(false); });
    connect(btnBugReport, &QToolButton::clicked, this, [this] { sendReport(false); });
    MError->clear();
}

// The base class runs first, so the title set here is the one that stays.
void TUnhandledExceptionForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    // The dialog names itself, not its header.
    setWindowTitle(Tr("Melomark Fehlermeldung"));
}

// Lets no exception out, since it runs from Qt signal handlers. The callbacks are read at the
// press, so they may be set after the dialog is built, as PrepareUnhandledException does.
void TUnhandledExceptionForm::sendReport(bool withDatabase)
{
    // The dialog reports a fault already: a failing report must not add one.
    try {
        if (SendReport) {
            // The hook replaces the whole default path, status and progress callbacks included;
            // the try block covers it as well.
            SendReport(withDatabase);
            return;
        }
        TBugReportTool tool;
        tool.SetOnStatus(OnStatus);
        tool.SetOnProgress(OnProgress);
        tool.SendReport(withDatabase, false, true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Bug report failed"), &e);
    } catch (...) {
        // For anything thrown that is not a std::exception.
        LogCaught(LOG_WARN);
    }
}

// The caller shows the dialog and must not delete it or use the pointer after it has closed. The
// report is on disk before the dialog appears, so it is kept even if the program ends there.
TUnhandledExceptionForm* PrepareUnhandledException(QWidget* parent, const QString& report,
                                                   const std::function<void(const QString&)>& status,
                                                   const std::function<void(int, int)>& progress)
{
    TUnhandledExceptionForm* d = CreateMmkForm<TUnhandledExceptionForm>(parent);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->MError->setPlainText(report);
    d->OnStatus = status;
    d->OnProgress = progress;
    const QString folder = GetApplicationDataFolder();
    // Without a data folder only the file is left out. The name is appended directly, so the
    // folder has to end with its separator.
    if (!folder.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the old one at commit(), so a failed
        // write leaves the previous report whole.
        QSaveFile f(folder + QStringLiteral("stacktrace.txt"));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(d->MError->toPlainText().toUtf8() + '\n');
            if (!f.commit())
                WriteLog(kSender, LOG_WARN, QStringLiteral("stacktrace.txt not written: ") + f.errorString());
        }
    }
    return d;
}

void ShowUnhandledException(QWidget* parent, const QString& report, const std::function<void(const QString&)>& status,
                            const std::function<void(int, int)>& progress)
{
    // exec() honours the delete-on-close attribute and frees the dialog before it returns; nothing
    // may touch it afterwards.
    PrepareUnhandledException(parent, report, status, progress)->exec();
}
