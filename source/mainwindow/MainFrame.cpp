#include "mainwindow/MainFrame.h"

#include "core/Translator.h"
#include "mainwindow/ProcessList.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "mainwindow/WindowState.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

namespace {
const char* const kSender = "TMainForm";

void logLine(const QString& text) { WriteLog(kSender, LOG_INFO, text); }

const TTranslator tr("TMainForm");
} // namespace

TMainFrame::TMainFrame() : m_jobs(m_actions)
{
    m_progress.StoreEnabled = [this] { m_jobs.StoreEnabled(); };
    m_progress.RestoreEnabled = [this] {
        m_jobs.RestoreEnabled();
        // What the library said during the job shows now.
        if (m_commitStateStale && !m_jobs.Locked() && m_commitRecount)
            m_commitRecount->start();
    };
    m_progress.Locked = [this] { return m_jobs.Locked(); };
    m_progress.EnableActions = [this] { EnableActions(); };
}

TMainFrame::~TMainFrame() = default;

void TMainFrame::step(const std::function<void()>& f, const char* failureText)
{
    if (!f)
        return;
    try {
        f();
    } catch (const std::exception& e) {
        LogException(kSender, QString::fromLatin1(failureText), &e);
    }
}

void TMainFrame::AddInitError(const QString& text, const std::exception* e)
{
    if (e)
        LogException(kSender, text, e);
    if (!m_initErrors.isEmpty())
        m_initErrors += QLatin1Char('\n');
    m_initErrors += text;
    if (e) {
        if (!text.isEmpty())
            m_initErrors += QStringLiteral(": ");
        m_initErrors += QString::fromUtf8(e->what());
    }
}

void TMainFrame::FormCreate()
{
    auto splash = [this](const char* text) {
        if (Hooks.SplashStatus)
            Hooks.SplashStatus(QString::fromLatin1(text));
    };
    logLine(QStringLiteral("FormStorage.Create"));
    splash("loading settings...");
    if (Hooks.CreateSettings) {
        try {
            const QString error = Hooks.CreateSettings();
            if (!error.isEmpty()) {
                m_initFailed = true;
                WriteLog(kSender, LOG_ERROR, error + QStringLiteral("\n\n") + QStringLiteral("Programm wird beendet."), true);
                return;
            }
        } catch (const std::exception& e) {
            m_initFailed = true;
            LogException(kSender, QStringLiteral("CreateSettings"), &e);
            return;
        }
    }
    step(Hooks.BuildWindow, "BuildWindow");
    ShuttingDown = false;
    SaveSettingsOnExit = true;
    m_versionCheckPending = true;
    try {
        logLine(QStringLiteral("LoadSettingsFromRegistry"));
        if (Hooks.ReadStartValues)
            Hooks.ReadStartValues();
        splash("applying settings...");
        logLine(QStringLiteral("InitBalloon"));
        if (Hooks.CreateMerge) {
            logLine(QStringLiteral("CreateMerge"));
            Hooks.CreateMerge();
        }
        splash("creating explorer...");
        logLine(QStringLiteral("CreateExplorer"));
        try {
            if (Hooks.CreateExplorer)
                Hooks.CreateExplorer();
        } catch (const std::exception& e) {
            m_initFailed = true;
            LogException(kSender, QStringLiteral("Setting ExplorerInfo failed"), &e);
        }
        splash("creating playlist editor...");
        logLine(QStringLiteral("SetIconIndex"));
        logLine(QStringLiteral("InstallHook..."));
    } catch (const std::exception& e) {
        m_initFailed = true;
        LogException(kSender, QStringLiteral("General exception"), &e);
    }
}

void TMainFrame::Initialize()
{
    auto splash = [this](const char* text) {
        if (Hooks.SplashStatus)
            Hooks.SplashStatus(QString::fromLatin1(text));
    };
    splash("initializing...");
    try {
        m_initErrors.clear();
        splash("loading mainform...");
        logLine(QStringLiteral("LoadLastExternalPlaylists"));
        if (!m_initFailed && Hooks.CheckVersionChange && !Hooks.CheckVersionChange())
            m_initFailed = true;
        step(Hooks.CreatePlayInfo, "TPlayInfo.create");
        if (Hooks.BindExplorer && !m_initFailed) {
            logLine(QStringLiteral("SetOnStatus"));
            logLine(QStringLiteral("SetOnShowPath"));
            logLine(QStringLiteral("SetOnSelectFile"));
            logLine(QStringLiteral("SetOnSaveChanges"));
            Hooks.BindExplorer();
        }
        try {
            EnableActions();
        } catch (const std::exception& e) {
            AddInitError(QStringLiteral("EnableActions failed"), &e);
        }
        splash("applying display mode...");
        logLine(QStringLiteral("LoadIcons"));
        if (Hooks.LoadIcons) {
            splash("loading icons...");
            try {
                Hooks.LoadIcons();
            } catch (const std::exception& e) {
                AddInitError(QStringLiteral("Loading icons failed"), &e);
                AddInitError(tr("MeloMKIcons.dll wurde nicht gefunden. Bitte installieren Sie die Anwendung erneut."), nullptr);
            }
        }
        splash("checking access rights...");
        if (Hooks.DataFolderWritable && !Hooks.DataFolderWritable()) {
            const QString folder = Hooks.DataFolder ? Hooks.DataFolder() : QString();
            AddInitError(tr("Der Ordner für die Anwendungsdaten (%1) ist schreibgeschützt. Bitte überprüfen Sie die Berechtigungen auf "
                            "Betriebssystemebene.")
                             .arg(folder),
                         nullptr);
        }
        if (!m_initFailed && Hooks.RestoreActivePage)
            RunLogged(Hooks.RestoreActivePage);
    } catch (const std::exception& e) {
        if (m_initErrors.isEmpty())
            AddInitError(QString(), &e);
        else
            LogException(kSender, QStringLiteral("Create"), &e);
        m_initFailed = true;
    }
    splash("preparing mainform...");
    if (!m_initErrors.isEmpty() && Hooks.ShowInitErrors)
        RunLogged(Hooks.ShowInitErrors);
    if (m_initFailed) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("The start-up failed; the program ends"));
        if (Hooks.Terminate)
            Hooks.Terminate(1);
        return;
    }
    logLine(QStringLiteral("FormCreate successfully done."));
}

void TMainFrame::PrepareShow()
{
    if (m_initFailed || m_startupComplete || m_commitStateLoaded)
        return;
    try {
        loadCommitState();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("PrepareShow"), &e);
    }
}

void TMainFrame::loadCommitState()
{
    if (Hooks.SplashStatus)
        Hooks.SplashStatus(QStringLiteral("loading commit state..."));
    if (Hooks.CommitCounts)
        UpdateCommitActions(Hooks.CommitCounts());
    // From here on the notices keep the state: a change before the first
    // show is not missed.
    FollowLibrary();
    m_commitStateLoaded = true;
}

void TMainFrame::FormShow()
{
    if (!m_initFailed && !m_formShown)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("FormShow"));
    m_formShown = true;
    try {
        initializeActivated();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("tools.error in InitializeActovated"), &e);
    }
}

void TMainFrame::FormActivate(bool allowVersionCheck)
{
    if (m_versionCheckPending && !m_initFailed) {
        m_versionCheckPending = false;
        try {
            // The version check itself runs only while the user allows it.
            m_versionCheckStarted = TakeStartupVersionCheck(allowVersionCheck) && allowVersionCheck;
            if (m_versionCheckStarted && Hooks.StartVersionCheck)
                Hooks.StartVersionCheck();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("FormActivate"), &e);
        }
    }
    m_formActivated = true;
    try {
        initializeActivated();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("tools.error in InitializeActovated"), &e);
    }
}

void TMainFrame::initializeActivated()
{
    if (!m_formShown || m_startupComplete || m_initFailed)
        return;
    auto splash = [this](const char* text) {
        if (Hooks.SplashStatus)
            Hooks.SplashStatus(QString::fromLatin1(text));
    };
    splash("loading flexfilter...");
    step(Hooks.ReloadTree, "ReloadTree");
    try {
        if (!m_commitStateLoaded)
            loadCommitState();
        if (Hooks.RestoreUndockedTabs) {
            splash("restore undocked tabs...");
            step(Hooks.RestoreUndockedTabs, "RestoreUndockedTabs");
        }
        try {
            EnableActions();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("EnableActions failed"), &e);
        }
        splash("restoring last status...");
        step(Hooks.RestoreTreeStatus, "RestoreTreeStatus");
        EnableActions();
        m_startupComplete = true;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("InitializeActivated"), &e);
    }
    splash("");
    step(Hooks.ExecuteCommandLine, "ExecuteCommandLine");
    m_hints.StartHintTimer();
    logLine(QStringLiteral("Start-up complete"));
}

void TMainFrame::FormDestroy()
{
    if (m_destroyed) {
        logLine(QStringLiteral("Attempt to free MainForm twice, bailing out."));
        return;
    }
    m_destroyed = true;
    try {
        ShuttingDown = true;
        step(Hooks.StopBackgroundJobs, "StopBackgroundJobs");
        logLine(QStringLiteral("-->FormDestroy"));
        try {
            RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("AnalyzeRequired"), &e);
        }
        logLine(QStringLiteral("FreeLookupHandler..."));
        logLine(QStringLiteral("FreeMenuStyler..."));
        logLine(QStringLiteral("CheckSaveFlexFilter"));
        logLine(QStringLiteral("FreePlayInfoForm..."));
        try {
            logLine(QStringLiteral("FormDestroy.EndTrans"));
            logLine(QStringLiteral("EndTrans..."));
            step(Hooks.EndTrans, "FExplorer.Endtrans");
            logLine(QStringLiteral("FormDestroy.CleanupPictureFiles"));
            step(Hooks.CleanupPictureFiles, "CleanupPictureFiles");
            logLine(QStringLiteral("FormDestroy.CleanUpProcessList"));
            try {
                m_jobs.Processes().CleanUp();
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("CleanUpProcessList"), &e);
            }
            logLine(QStringLiteral("FreeSearchBoxResultForm..."));
            logLine(QStringLiteral("FormDestroy.SaveLastExternalPlaylists"));
            if (SaveSettingsOnExit) {
                step(Hooks.SaveLastExternalPlaylists, "SaveLastExternalPlaylists");
                step(Hooks.SaveWindowState, "OnDestroyMainForm");
            }
            logLine(QStringLiteral("FormDestroy.Cleanup"));
            step(Hooks.FreeObjects, "FormDestroy.Cleanup");
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("General Exception in FormDestroy"), &e);
        }
        logLine(QStringLiteral("<--FormDestroy"));
    } catch (...) {
        LogCaught();
    }
}

void TMainFrame::EnableActions()
{
    const TActionContext c = Hooks.Context ? Hooks.Context() : TActionContext();
    ::EnableActions(m_actions, c, m_enableMemory);
    if (OnActionsChanged)
        OnActionsChanged();
}

bool TMainFrame::UpdateCommitActions(const TCommitCounts& counts)
{
    const TActionContext c = Hooks.Context ? Hooks.Context() : TActionContext();
    bool pending = false;
    try {
        pending = ::UpdateCommitActions(m_actions, c, counts);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("UpdateCommitActions"), &e);
    }
    if (OnActionsChanged)
        OnActionsChanged();
    return pending;
}

void TMainFrame::ShowCommitState(bool pending)
{
    // A count gathered before this notice knows no more than it does.
    if (m_commitRecount)
        m_commitRecount->stop();
    // A job holds the actions' states and gives them back at its end: the
    // count follows then.
    if (m_jobs.Locked()) {
        m_commitStateStale = true;
        return;
    }
    if (m_actions.Enabled(QStringLiteral("acCommit")) == pending && m_actions.Enabled(QStringLiteral("acRollback")) == pending)
        return;
    const TActionContext c = Hooks.Context ? Hooks.Context() : TActionContext();
    ::ApplyCommitState(m_actions, c, pending);
    if (OnActionsChanged)
        OnActionsChanged();
}

void TMainFrame::recountCommitState()
{
    if (ShuttingDown || m_destroyed || IsApplicationTerminating() || !Hooks.CommitCounts)
        return;
    if (m_jobs.Locked()) {
        m_commitStateStale = true;
        return;
    }
    m_commitStateStale = false;
    UpdateCommitActions(Hooks.CommitCounts());
}

void TMainFrame::FollowLibrary()
{
    if (m_libraryWatch)
        return;
    m_libraryWatch = std::make_unique<QObject>();
    // Rows changed without a word on the previews (a delete, a direct
    // change, a commit, a rollback): the counts tell. A burst of notices
    // costs one count.
    m_commitRecount = ::FollowLibrary(m_libraryWatch.get(), lkRows, [this] { recountCommitState(); });
    QObject::connect(&LibraryEvents(), &TLibraryEvents::PendingChanges, m_libraryWatch.get(), [this](bool pending) {
        if (!ShuttingDown && !m_destroyed && !IsApplicationTerminating())
            ShowCommitState(pending);
    });
}

bool TMainFrame::CanExecuteAction() const { return MainWindowActive ? MainWindowActive() : true; }
