#include "mainwindow/ui/MainForm.h"

#include "core/ExecuteProgram.h"
#include "core/HandOver.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QSessionManager>
#include <QScreen>
#include <QStatusBar>

namespace {
const char* const kSender = "TMainForm";
}

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Melomark"));
    resize(1024, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    auto* placeholder = new QLabel(this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);
    ShuttingDown = false;
    // Progress may be reported from any thread; the bar is set on this one.
    SetMainProgressCallback([this](int position, int maximum) {
        QMetaObject::invokeMethod(this, [this, position, maximum] { ShowProgress(position, maximum); }, Qt::AutoConnection);
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TMainForm::SessionEnding, Qt::DirectConnection);
    RegisterMainMessageReceiver(this);
    // Codes of second instances that started before this window existed.
    for (int code : TSingleInstance::TakePendingCodes())
        QCoreApplication::postEvent(this, new TSingleInstanceEvent(code));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Main form created"));
}

TMainForm::~TMainForm()
{
    ShuttingDown = true;
    StopExternalPrograms();
    SetMainProgressCallback(nullptr);
    UnregisterMainMessageReceiver(this);
    try {
        // A run that ends here ended normally; the database start checks it.
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("FormDestroy"), &e);
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Main form destroyed"));
}

void TMainForm::SetSplashForm(TSplashForm* splash)
{
    m_splash = splash;
}

void TMainForm::Initialize(TSplashForm*)
{
    SetStatusText(QStringLiteral("initialising..."));
    m_restoreLastSession = CheckVersionChange();
    WriteLog(kSender, LOG_INFO, QStringLiteral("Main form initialised"));
}

void TMainForm::SetStatusText(const QString& text)
{
    statusBar()->showMessage(text);
    if (m_splash)
        m_splash->SetStatusText(QLatin1Char(' ') + text + QLatin1Char(' '));
}

void TMainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        StartingUp = false;
        ReorgAfterAbnormalEnd = false;
        statusBar()->clearMessage();
        WriteLog(kSender, LOG_INFO, QStringLiteral("Main form shown"));
    }
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    QMainWindow::closeEvent(e);
    if (e->isAccepted()) {
        ShuttingDown = true;
        TerminateApplication();
    }
}

void TMainForm::StopExternalPrograms()
{
    for (qintptr pid : std::as_const(m_externalProcesses))
        if (TerminateExternalProcess(pid))
            WriteLog(kSender, LOG_INFO, QStringLiteral("Stopped external program %1").arg(pid));
    m_externalProcesses.clear();
}

void TMainForm::ShowProgress(int position, int maximum)
{
    if (position < 0 && maximum < 0) {
        m_progress->hide();
        return;
    }
    m_progress->setRange(0, qMax(0, maximum));
    m_progress->setValue(qBound(0, position, qMax(0, maximum)));
    m_progress->show();
}

void TMainForm::SessionEnding(QSessionManager& manager)
{
    if (IsApplicationTerminating() || !IsJobRunning())
        return;
    // A running job gets up to 3 seconds to stop before the end is refused.
    WriteLog(kSender, LOG_INFO, QStringLiteral("The session is ending while a job runs; asking it to stop"));
    CallJobCancelHandler(this);
    QElapsedTimer waited;
    waited.start();
    while (IsJobRunning() && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (IsJobRunning()) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("The job did not stop; the end of the session is refused"));
        manager.cancel();
    }
}

void TMainForm::BringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

bool TMainForm::event(QEvent* e)
{
    if (IsMainMessageEvent(e)) {
        if (IsApplicationTerminating())
            return true;
        const auto* m = static_cast<const TMainMessageEvent*>(e);
        if (m->Id == WM_ACTIVATEMAINFORM) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("Message 1811: activating the main window"));
            BringToFront();
        } else if (m->Id == WM_EXTERNALPROCESS) {
            if (m->LParam == 1 && !m_externalProcesses.contains(m->WParam))
                m_externalProcesses.append(m->WParam);
            else if (m->LParam == -1)
                m_externalProcesses.removeAll(m->WParam);
        } else {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Message %1 (%2, %3) not handled yet").arg(m->Id).arg(m->WParam).arg(m->LParam));
        }
        return true;
    }
    if (int(e->type()) == SingleInstanceMessage()) {
        if (!IsApplicationTerminating())
            HandleSingleInstanceCode(int(static_cast<const TSingleInstanceEvent*>(e)->LParam));
        return true;
    }
    return QMainWindow::event(e);
}

void TMainForm::HandleSingleInstanceCode(int code)
{
    WriteLog(kSender, LOG_INFO, QStringLiteral("Single-instance message received: code %1").arg(code));
    if (StartUpHooks().OpenConnection) {
        SetStatusText(QStringLiteral("connecting database..."));
        try {
            StartUpHooks().OpenConnection();
            SetStatusText(QStringLiteral("database connected!"));
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Reopening the database for a second instance"), &e);
        }
    }
    BringToFront();
    if (code == SI_CODE_SEARCH_ARTISTS) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Code 701: online search of the library's artists requested"));
    } else if (code == SI_CODE_COMMAND_LINE) {
        QStringList args = WideParams();
        if (!args.isEmpty()) {
            DeleteParamFile();
        } else {
            try {
                LoadParamFile(args);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Code 702: reading the hand-over file"), &e);
                args.clear();
            }
        }
        WriteLog(kSender, LOG_INFO,
                 QStringLiteral("Code 702: command line of %1 argument(s): %2").arg(args.size()).arg(args.join(QStringLiteral(" | "))));
        ExecuteCommandLine(args);
    }
}

void TMainForm::ExecuteCommandLine(const QStringList& args)
{
    for (const QString& a : args)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Command-line argument: %1").arg(a));
}
