#pragma once
// The main window: the explorer's tree beside its track list above the tab
// pages, the main menu and the pop-up menus built from the action
// catalogue, the tool bands, the five status panels with progress bar and
// Cancel button, and the balloon hints. Its rules live in TMainFrame; the
// window builds the objects the start-up hooks create and shows the states.
#include "core/ui/SplashForm.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/WindowState.h"

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSessionManager;
class QSplitter;
class QTabWidget;
class QToolBar;
class TExplorerHostForm;
class TSettings;
class TPagecontrolUndockManager;
class TMerge;
class TMainSearch;
class TMainRoad;
class TSessionEndWatcher;

class TMainForm : public QMainWindow, public IMainFormHandOver {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    QWidget* FormWidget() override { return this; }
    void SetSplashForm(TSplashForm* splash) override;
    void Initialize(TSplashForm* splash) override;
    // The loading of the first show, done while the start window shows.
    void PrepareShow() override;

    TMainFrame& Frame() { return *m_frame; }
    TExplorerHostForm* ExplorerHost() const { return m_host; }
    TMainSearch* Search() const { return m_search; }

    // Status text of the splash window while one is set.
    void SetSplashStatus(const QString& text);
    // Compatibility: status panel 1.
    void SetStatusText(const QString& text) { m_frame->Status().ShowStatus(text); }
    void ShowStatus(const QString& text) { m_frame->Status().ShowStatus(text); }
    void ShowProgress(int position, int maximum);
    // Executes a command line handed over by a second instance.
    void ExecuteCommandLine(const QStringList& args);

    // Menus by name (the main menu "MainMenu", the pop-up menus, and every
    // entry with sub-entries); an entry's action by the entry's name.
    QMenu* Menu(const QString& name) const { return m_menus.value(name); }
    QAction* EntryAction(const QString& name) const { return m_entries.value(name); }
    QAction* Action(const QString& name) const { return m_actionObjects.value(name); }
    QStringList MenuNames() const { return m_menus.keys(); }
    QTabWidget* PageControl() const { return m_pages; }
    QProgressBar* ProgressBar() const { return m_progress; }
    QPushButton* CancelButton() const { return m_cancel; }
    QStringList UndockedPages() const;
    // The tab sheets in design order, docked or not.
    QList<QWidget*> PageSheetWidgets() const { return m_pageSheets; }
    QString PageCaption(QWidget* sheet) const;
    bool PageShown(QWidget* sheet) const;
    QString StatusPanelText(int i) const;
    int StatusPanelWidth(int i) const;
    bool BalloonShown() const;

    // Selects a page by name or caption; the page-change rules apply.
    void SelectPage(const QString& nameOrCaption);
    // Brings the window's action states onto its actions and entries.
    void SyncActions();
    // Answers the close query as the window would.
    bool CloseQuery();
    bool LastCloseAccepted() const { return m_lastCloseAccepted; }
    TSessionEndWatcher* SessionEndWatcher() const { return m_sessionEnd.get(); }

    // What runs when the named action fires (or the named menu entry with a
    // click handler of its own is chosen); the window brings the action
    // states up to date afterwards. Set by the areas that own the commands.
    void SetActionHandler(const QString& name, std::function<void()> handler);
    bool HasActionHandler(const QString& name) const { return m_handlers.contains(name); }
    // A click on the action or menu entry does something: the window's own
    // commands, an installed handler, an entry's action that runs, or a
    // sub-menu. What does not run is shown disabled, whatever its rule says.
    bool ActionRuns(const QString& name) const;
    bool EntryRuns(const QString& name) const;
    // The same, with the action the entry is bound to ("" for none).
    bool EntryRuns(const QString& name, const QString& bound) const;
    // Runs when the menu of that name opens, after the actions were enabled.
    void SetMenuOpener(const QString& menu, std::function<void()> opener) { m_menuOpeners.insert(menu, std::move(opener)); }
    // An entry without designed children becomes a sub-menu that its area
    // fills (declared before the menus are built: from an Install… function).
    void DeclareSubmenu(const QString& entry) { m_declaredSubmenus.insert(entry); }
    // The handler installed so far (an area may wrap another's).
    std::function<void()> ActionHandler(const QString& name) const { return m_handlers.value(name); }
    // Messages, command line, details panel, commit/rollback/undo/import,
    // database actions and the player calls (made on first use).
    TMainRoad& Road();
    // The docked playlist panel is shown (set by the player area).
    bool PlaylistPanelShown = false;
    // The close query's question about unsaved playlists (false: stay open).
    std::function<bool()> SavePlaylistsOnClose;

signals:
    void CloseAnswered(bool accepted);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The frame's start-up and shut-down hooks (MainFormHooks.cpp).
    void installHooks();
    void installStartHooks(TMainFrameHooks& h);
    void installEndHooks(TMainFrameHooks& h);
    void installFrameCallbacks();
    QString createSettings();
    void readStartValues();
    void bindExplorer();
    void restoreActivePage();
    void restoreTreeStatus();
    void buildWindow();
    void buildActions();
    void buildMenus();
    void buildBands();
    void buildCentral();
    void buildStatusBar();
    void placeStatusBarControls();
    void createExplorer();
    void pageChanged(int index);
    void undockPage(QWidget* sheet);
    void restoreUndockedTabs();
    // Nothing stored yet: a size that fits the screen, not the designed one.
    void applyFirstStartPlacement();
    void applyLayoutFromStore();
    QString translatedEntryCaption(const TActionSet& set, const QString& name) const;
    TActionContext actionContext() const;
    void saveWindowState();
    void showInitErrors();
    void placeBalloon();
    void HandleSingleInstanceCode(int code);
    void SessionEnding(QSessionManager& manager);
    // logind announced the end of the session: the orderly close runs now.
    void SessionEndingByLogind();
    void cancelJobForSessionEnd();
    void BringToFront();
    void entryText(QAction* a, const QString& caption, const QStringList& keys, bool showKey);
    void installActionHandlers();
    // Ends the explorer's in-place edit before a command runs.
    void endInPlaceEdits(const QString& command);

    std::unique_ptr<TMainFrame> m_frame;
    std::unique_ptr<TSettings> m_settings;
    std::unique_ptr<TMerge> m_merge;
    std::unique_ptr<TSessionEndWatcher> m_sessionEnd;
    TWindowStartValues m_start;
    QPointer<TSplashForm> m_splash;
    TExplorerHostForm* m_host = nullptr;
    TMainSearch* m_search = nullptr;
    TMainRoad* m_road = nullptr;
    QSplitter* m_treeSplitter = nullptr; // Splitter1: tree | right side
    QSplitter* m_listSplitter = nullptr; // Splitter3: list / pages
    QWidget* m_treePanel = nullptr;
    QWidget* m_listPanel = nullptr;
    QTabWidget* m_pages = nullptr;
    QList<QWidget*> m_pageSheets;
    std::unique_ptr<TPagecontrolUndockManager> m_undock;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_panels[TStatusModel::PanelCount] = {};
    QLabel* m_balloon = nullptr;
    QHash<QString, QAction*> m_actionObjects;
    QHash<QString, QAction*> m_entries;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, std::function<void()>> m_menuOpeners;
    QSet<QString> m_declaredSubmenus;
    QList<QToolBar*> m_bands;
    bool m_cdAccess = false;
    bool m_chromium = false;
    bool m_lastCloseAccepted = false;
    bool m_syncing = false;
    // Actions and entries whose texts were set once; the others take them
    // at the next sync whatever the set marks.
    QSet<const QAction*> m_textsSynced;
};
