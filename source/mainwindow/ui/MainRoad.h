#pragma once
// The main window's main road: its private messages, the command line at
// start-up and from a second instance, the track-details panel, commit,
// rollback, undo and import, the database actions, and the player calls with
// their media keys (MPRIS) and the pause while the session is locked. One
// object per main window, made on first use.
#include "mainwindow/CommandLine.h"
#include "mainwindow/MainPlayer.h"

#include <QObject>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QLineEdit;
class QLabel;
class QPushButton;
class QScrollArea;
class TBassAccess;
class TConsistencyCheck;
class TMainForm;
class TMainMessageEvent;
class TMerge;
class TMP3Item;
class TNodeData;
class TMprisPlayer;
class TSessionLockWatcher;

class TMainRoad : public QObject {
    Q_OBJECT
public:
    explicit TMainRoad(TMainForm& form);
    ~TMainRoad() override;

    // Installs the commands (from InstallImportActions).
    void Install();
    // Binds the explorer's callbacks once it exists (the window's
    // BindExplorer step; the window tells SelectionCountChanged).
    void BindExplorer();

    // A private message; false when the window's own handling takes it.
    bool HandleMessage(const TMainMessageEvent& m);
    // A code from a second instance.
    void HandleSingleInstanceCode(int code);
    // Runs args as a command line (queued while another one runs).
    void ExecuteCommandLine(const QStringList& args);
    // The command line at start-up: the program's arguments, else the
    // hand-over file's lines.
    void ExecuteStartCommandLine(const QStringList& programArgs);

    // --- details panel ---
    void ShowSelectedTrack(TMP3Item* item, TNodeData* data);
    void SelectionCountChanged(int count);
    void SaveTrackDetails();
    QWidget* DetailsPanel() const;
    QLineEdit* DetailEdit(const QString& name) const;
    // field|NAME|TEXT|READONLY per field.
    QList<QStringList> DetailRows() const;
    bool SaveDetailsEnabled() const;

    // --- actions ---
    void Commit(const QList<int>* selection = nullptr);
    void CommitSelectedOnly();
    void Rollback();
    void Undo();
    void Import();
    void ShowTrackCount();
    // The recycle-bin indicator of the status bar with its hint.
    void ShowTrashIndicator();
    void ConsistencyCheck();
    void CancelConsistencyCheck();
    // The explorer's batch edits over many rows show the Cancel button with
    // the explorer's own cancel routine while they run.
    void OnExplorerCancelButton(bool show, std::function<void()> onCancel);
    // Switches the library file; a failure shows the error and keeps the
    // program on the reopened previous library. True when switched.
    bool SwitchDatabase(const QString& fileName);
    void ChangeDatabase();
    void NewDatabase();
    void ReadOnlyMode();
    void InstallPatch();
    void UpdateCaption();
    void OnExplorerUndoState(bool available);
    // The whole-library tools of "Datenbank-Tools" and "Extras".
    void ReorganizeDatabase();
    void ChangeLibPath();
    void ClearAllSettings();
    void RecountAlbumTracks();
    void RecalcMD5();
    // Ticks the logging entry of the log's switch and level.
    void DatabaseToolsOpened();
    // A logging entry by its Tag: 0 off, 1 ERROR, 2 WARN, 3 INFO, 4 DEBUG.
    void SetLogLevelEntry(int tag);
    // "Von CD importieren..." and "Musikarchiv neu einlesen...".
    void ImportCD();
    void RescanArchive();

    // --- player ---
    // Made on first use; without an audio device every call does nothing.
    TMainPlayer& Player();
    // Media commands by their APPCOMMAND numbers (8 mute … 47 pause).
    bool MediaCommand(int command);
    // A hot key or media key pressed while the window has the focus; true
    // when it ran a player action.
    bool HotKeyPressed(int qtKey, Qt::KeyboardModifiers modifiers);
    // The session lock (logind Lock/Unlock).
    void SessionLockChanged(bool locked);
    TMprisPlayer* Mpris() const { return m_mpris.get(); }

    // Counters for the driver: command lines executed, the explorer's queued
    // list edit starts that came due.
    int CommandLinesRun = 0;
    int ListEditStarts = 0;
    int ConsistencyChecksRun = 0;
    bool CheckShowedCancel = false; // the last check ran with Cancel shown
    int ExplorerCancelsShown = 0;   // explorer batch edits that ran with Cancel shown

    // How the import (commit false) and commit wizards are shown; empty: the
    // modal wizards. The test driver runs them in place.
    using TWizardShow = std::function<void(QWidget* owner, bool commit, const QList<int>* selection)>;
    static void SetWizardShow(TWizardShow show);

    // For the consistency check's Cancel button.
    bool ConsistencyCheckRunning() const { return m_check != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void playFileAction();
    void installDatabaseTools();
    void endEditing();
    void runCommandLine(const QStringList& args);
    void importFiles(const QStringList& files);
    void reloadTree();
    // A wizard's changes reach the file-system view (when it is shown)
    // together: its title-by-title refreshes wait for the end of the
    // bracket, which reads it once (readAll), or only the rows the library's
    // notices named meanwhile (a commit's titles); without the view, reload
    // says whether the tree is reloaded.
    void beginViewUpdate();
    void endViewUpdate(bool reload, bool readAll = true);
    void updateCommitActions();
    void rebuildNameIndex();
    void buildDetailsPanel();
    void applyDetailTexts();
    void showMessageError(const char* where, const std::exception& e);
    TMerge& merge();

    TMainForm& m_form;
    std::unique_ptr<TBassAccess> m_bass;
    std::unique_ptr<TMainPlayer> m_player;
    std::unique_ptr<TMerge> m_merge;
    TCommandLineGate m_gate;
    std::unique_ptr<TMprisPlayer> m_mpris;
    std::unique_ptr<TSessionLockWatcher> m_lockWatcher;
    TConsistencyCheck* m_check = nullptr;
    bool m_playerTried = false;
    const QEvent* m_lastKeyEvent = nullptr; // a key press passes its parents too
    quint64 m_lastKeyTime = 0;
    QString m_rootCaption; // the explorer's top node: "Meine Musik" or a library

    // Details panel.
    QPointer<QScrollArea> m_panel;
    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QLabel*> m_labels;
    QPushButton* m_save = nullptr;
    TMP3Item* m_focusedItem = nullptr;        // owned by the explorer's list node
    std::unique_ptr<TMP3Item> m_currentItem;  // the panel's copy
    int m_selectedCount = 0;
    bool m_singleSelection = false;
};
