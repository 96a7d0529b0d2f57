#pragma once
// The headless core of the main window: its start-up and shut-down in their
// order with their log lines and failure rules, the state of its actions,
// the job frame, the status bar, progress and hints. The window plugs in the
// objects it builds through the step hooks; a step whose hook is left empty
// has nothing to do and is skipped without an error.
#include "mainwindow/ActionRules.h"
#include "settingsui/ActionState.h"
#include "mainwindow/JobFrame.h"
#include "mainwindow/StatusModel.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;
class QTimer;

struct TMainFrameHooks {
    // FormCreate. CreateSettings answers an error text when the settings
    // cannot be initialised (empty: fine); any step may throw.
    std::function<QString()> CreateSettings;
    std::function<void()> ReadStartValues;
    std::function<void()> CreateMerge;
    std::function<void()> CreateExplorer;
    std::function<void()> BuildWindow; // menus, bands, panels of the form
    // Initialize.
    std::function<bool()> CheckVersionChange; // false: the user declined
    std::function<void()> CreatePlayInfo;
    std::function<void()> BindExplorer;
    std::function<void()> LoadIcons;        // throws when the icon set is missing
    std::function<bool()> DataFolderWritable;
    std::function<QString()> DataFolder;
    std::function<void()> RestoreActivePage;
    std::function<void()> ShowInitErrors; // a box with InitErrors()
    std::function<void(int exitCode)> Terminate;
    // InitializeActivated.
    std::function<void()> ReloadTree;
    std::function<void()> RestoreUndockedTabs;
    std::function<void()> RestoreTreeStatus;
    std::function<void()> ExecuteCommandLine;
    std::function<void(const QString& text)> SplashStatus;
    // The first activation decided on the start-up version check.
    std::function<void()> StartVersionCheck;
    // FormDestroy. StopBackgroundJobs is also run by the commands that need
    // the library to themselves (commit, import, a switch of library, ...).
    std::function<void()> StopBackgroundJobs;
    std::function<void()> EndTrans;
    std::function<void()> CleanupPictureFiles;
    std::function<void()> SaveLastExternalPlaylists;
    std::function<void()> SaveWindowState;
    std::function<void()> FreeObjects;
    // The pending-change counts of the library (UpdateCommitActions).
    std::function<TCommitCounts()> CommitCounts;
    // The context of EnableActions, built from the views.
    std::function<TActionContext()> Context;
};

class TMainFrame {
public:
    TMainFrame();
    ~TMainFrame();

    TMainFrameHooks Hooks;

    // The construction steps the splash window drives.
    void FormCreate();
    void Initialize();
    // The loading of the first show done while the window is still hidden
    // (the state of the commit actions and the library's notices that keep
    // it); the first show then skips it. Optional.
    void PrepareShow();
    // The first show and the first activation; both finish the start-up once.
    void FormShow();
    void FormActivate(bool allowVersionCheck);
    void FormDestroy();

    bool InitFailed() const { return m_initFailed; }
    bool StartupComplete() const { return m_startupComplete; }
    bool VersionCheckStarted() const { return m_versionCheckStarted; }
    bool SaveSettingsOnExit = true;
    // The error lines collected during Initialize, one per line.
    QString InitErrors() const { return m_initErrors; }
    void AddInitError(const QString& text, const std::exception* e);

    // Action state.
    TActionSet& Actions() { return m_actions; }
    void EnableActions();
    bool UpdateCommitActions(const TCommitCounts& counts);
    // The commit actions for what the library said: changes are pending or
    // none (no counting).
    void ShowCommitState(bool pending);
    // From now on the commit actions follow the library's notices: every
    // preview made or dropped, wherever it was made (a window, a tool, a
    // worker thread), enables or disables them. Main thread; the library is
    // open. Ends with the frame.
    void FollowLibrary();
    bool CanExecuteAction() const;
    // The guard's inputs (the window tells).
    std::function<bool()> MainWindowActive;

    TJobFrame& Jobs() { return m_jobs; }
    TStatusModel& Status() { return m_status; }
    TProgressModel& Progress() { return m_progress; }
    THintModel& Hints() { return m_hints; }

    // Called after EnableActions and UpdateCommitActions changed states.
    std::function<void()> OnActionsChanged;

private:
    void initializeActivated();
    void recountCommitState();
    void loadCommitState();
    void step(const std::function<void()>& f, const char* failureText);

    TActionSet m_actions;
    TEnableMemory m_enableMemory;
    TJobFrame m_jobs;
    TStatusModel m_status;
    TProgressModel m_progress;
    THintModel m_hints;
    bool m_initFailed = false;
    bool m_formShown = false;
    bool m_formActivated = false;
    bool m_startupComplete = false;
    bool m_commitStateLoaded = false;
    bool m_versionCheckPending = true;
    bool m_versionCheckStarted = false;
    bool m_destroyed = false;
    QString m_initErrors;
    // The library spoke while a job held the actions' states.
    bool m_commitStateStale = false;
    // The connections to the library's notices and the timer that gathers
    // notices of rows before one count.
    std::unique_ptr<QObject> m_libraryWatch;
    QTimer* m_commitRecount = nullptr;
};
