/*
 * Builds the main window and carries it from start to shut-down. The window parts are made in a
 * fixed order: commands, their handlers, menus, tool bars, the central splitters with their pages,
 * and the status bar; the explorer's two views are moved in later from a hidden host form. What
 * commands and entries look like is held in the action set of m_frame, and SyncActions copies it
 * to the Qt objects. A click runs the handler stored under the command's name and then has the
 * states worked out again. Closing goes through CloseQuery, whether it starts with the user, the
 * session manager or logind. Messages from other parts of the program arrive as events and are
 * passed to the road, the window itself or the host.
 */
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "mainwindow/SessionEndWatcher.h"

#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "core/HandOver.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/ui/FormStorage.h"
#include "core/ui/IconSets.h"
#include "core/ui/UndockManager.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "editing/ExternalTools.h"
#include "explorer/FileDragDrop.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"
#include "settingsui/ActionCatalog.h"
#include "maintenance/WatchDirectory.h"
#include "maintenance/WatchDirectoryWorker.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/ProcessList.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainCommands.h"
#include "media/ui/CDBurnEditor.h"
#include "mainwindow/ui/MainRoad.h"
#include "mainwindow/ui/MainSearch.h"
#include "mainwindow/ui/MainSearchPanels.h"
#include "explorer/ui/SearchBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

namespace {
// Sender name of this file's log lines.
const char* const kSender = "TMainForm";

// The balloon hint lies over working controls (a first-use hint points at
// its tool button, above the tree's top rows): a click on it goes on to the
// control below, and closes it, as it has been read.
class TBalloonLabel : public QLabel {
public:
    // Transparent for the mouse, so Qt delivers a press to the control below. The label therefore
    // gets no mouse events of its own and has to learn of clicks through the application-wide
    // filter.
    explicit TBalloonLabel(QWidget* parent) : QLabel(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    std::function<void()> OnClicked;

protected:
    void showEvent(QShowEvent* e) override
    {
        QLabel::showEvent(e);
        // The filter sees the events of the whole program, so it is installed only while the hint
        // is on screen and taken out again in hideEvent.
        qApp->installEventFilter(this);
    }
    void hideEvent(QHideEvent* e) override
    {
        qApp->removeEventFilter(this);
        QLabel::hideEvent(e);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The type check comes first because the cast to QWidget is only valid for widgets.
        // Presses in other top-level windows are left out, even where they lie over the same spot
        // of the screen.
        if (e->type() != QEvent::MouseButtonPress || !o->isWidgetType() || static_cast<QWidget*>(o)->window() != window())
            return false;
        const QPoint at = mapFromGlobal(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        // Closed after the press has reached its control.
        if (rect().contains(at) && OnClicked)
            QMetaObject::invokeMethod(this, [this] {
                // Asked again because the call is queued: the press may have hidden the hint or
                // cleared the handler in the meantime.
                if (isVisible() && OnClicked)
                    RunLogged(OnClicked);
            }, Qt::QueuedConnection);
        // False in all cases: the filter only watches and must never swallow the press.
        return false;
    }
};

// Null and empty texts give an empty string, so captions missing from the catalog tables can be
// passed in directly.
QString trCatalog(const char* text)
{
    return text && *text ? QCoreApplication::translate("TMainForm", text) : QString();
}

// The key hint of a caption in the user's language ("Strg+K" reads
// "Ctrl+K" in English).
QString shownKeyHint(const QString& hint)
{
    // A hint that is not a key comes back unchanged, so other text in brackets is still shown as
    // it was written.
    const QString portable = KeyHintToPortable(hint);
    if (portable.isEmpty())
        return hint;
    return QKeySequence::fromString(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

// The product label behind "Melomark - " in the caption.
QString productLabel()
{
#ifdef MMK_FILE_VERSION
    // The version text is chosen at compile time: with MMK_FILE_VERSION defined the title shows
    // it, otherwise a fixed word takes its place.
    return QStringLiteral("Version ") + QStringLiteral(MMK_FILE_VERSION);
#else
    return QStringLiteral("Musikverwaltung");
#endif
}
} // namespace

// Sets up what must exist before the window has any content. Messages and single-instance codes
// can come in from here on.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), m_frame(std::make_unique<TMainFrame>())
{
    setObjectName(QStringLiteral("MainForm"));
    WriteLog(kSender, LOG_INFO, QStringLiteral("TMainForm.Create(NIL)"));
    InstallCrashReport(GetApplicationDataFolder());
    installHooks();
    m_frame->FormCreate();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Direct, because the session manager is only valid during the signal and a refusal has to be
    // given before the handler returns.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TMainForm::SessionEnding, Qt::DirectConnection);
    // logind announces log-out and shut-down over the system bus and waits,
    // under our delay inhibitor, until the close below has stored everything.
    m_sessionEnd = std::make_unique<TSessionEndWatcher>();
    m_sessionEnd->OnSessionEnding = [this] { SessionEndingByLogind(); };
    RunLogged([this] { m_sessionEnd->Start(); });
    RegisterMainMessageReceiver(this);
    // Codes that arrived before there was a window are posted and not handled here: they reach
    // event() once the event loop runs, when the start has gone further. Qt deletes the posted
    // events.
    for (int code : TSingleInstance::TakePendingCodes())
        QCoreApplication::postEvent(this, new TSingleInstanceEvent(code));
}

// The order matters throughout: stop what calls into the window, give the views back, drop the
// users of the database, close the connection, and release the session last.
TMainForm::~TMainForm()
{
    // QWidget's own destructor hides the docks after the frame is gone; what
    // listens to their visibility must not hear it.
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        QObject::disconnect(dock, &QDockWidget::visibilityChanged, nullptr, nullptr);
    m_frame->FormDestroy();
    // A drop after the window has gone tells nobody.
    TFileDragDrop::SetSummaryHandler({});
    RunLogged([] {
        // The watchers report progress to this window and work on the library, so they are stopped
        // while both still exist.
        WatchDirectoryRegistry()->StopAll();
        TWatchDirectoryWorkerThread::Shutdown();
    });
    m_undock.reset();
    SetMainProgressCallback(nullptr);
    UnregisterMainMessageReceiver(this);
    if (m_host) {
        // The explorer's views go back to their host, which frees them
        // before the models they show.
        RunLogged([this] { m_host->SaveLayout(); });
        // Reverses createExplorer, which put the two views into this window's panels. The host is
        // then deleted by hand, because as a child it would otherwise live on until after the
        // connection is closed.
        if (auto* own = m_host->findChild<QSplitter*>()) {
            own->addWidget(m_host->TreeView());
            own->addWidget(m_host->ListView());
        }
        delete m_host;
        m_host = nullptr;
    }
    // Dropped ahead of the settings, as the connection is closed together with them.
    m_merge.reset();
    if (m_settings) {
        // The window opened the library with its settings: the open work is
        // committed and the connection closed.
        m_settings.reset();
        RunLogged([] { CloseConnection(); });
    }
    // Everything is stored: a shut-down that waits for us may go on.
    if (m_sessionEnd)
        m_sessionEnd->Release();
}

// Window parts ---------------------------------------------------------------

void TMainForm::buildWindow()
{
    setWindowTitle(QStringLiteral("Melomark - ") + productLabel());
    // The client area as designed at 96 dpi.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Screen resolution: %1").arg(dpi));
    resize(ScaleFrom96(1008, dpi), ScaleFrom96(681, dpi));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Corrected size w/h %1/%2").arg(QString::number(width()), QString::number(height())));
    // Menus and bands look up the objects made by buildActions, and SyncActions at the end needs
    // all of them, so the calls cannot change places freely.
    buildActions();
    installActionHandlers();
    buildMenus();
    buildBands();
    buildCentral();
    buildStatusBar();
    SyncActions();
}

// Splits a caption into text and key. "Als erledigt markieren (F6)" without registered keys
// becomes the stripped text, a tab and "F6"; Qt draws what follows the tab in the key column. If
// there are registered keys they win over the hint, and they are appended only when showKey asks
// for it.
void TMainForm::entryText(QAction* a, const QString& caption, const QStringList& keys, bool showKey)
{
    // A trailing "(…)" is shown as the entry's right-aligned key.
    const QString hint = CaptionKeyHint(caption);
    QString text = hint.isEmpty() ? caption : StripCaptionHint(caption).trimmed();
    if (keys.isEmpty() && !hint.isEmpty())
        text += QLatin1Char('\t') + shownKeyHint(hint);
    else if (showKey && !keys.isEmpty())
        text += QLatin1Char('\t') + QKeySequence::fromString(keys.first(), QKeySequence::PortableText).toString(QKeySequence::NativeText);
    // Compared first, since setText would make Qt announce a change and lay out the menus again
    // for nothing.
    if (a->text() != text)
        a->setText(text);
}

// Makes one QAction per catalog row and files it under its name, which is how menus, bands and
// SyncActions find it. The handler is looked up at the click, so handlers may be added after this
// has run.
void TMainForm::buildActions()
{
    int count = 0;
    const TActionDef* defs = ActionCatalog(&count);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(defs[i].Name);
        auto* a = new QAction(this);
        a->setObjectName(name);
        // The action carries its own keys and those of the menu entries bound
        // to it: every key is registered once, on the command it runs.
        const QStringList keys = CatalogCommandShortcuts(name);
        QList<QKeySequence> seqs;
        for (const QString& k : keys)
            seqs << QKeySequence::fromString(k, QKeySequence::PortableText);
        a->setShortcuts(seqs);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, name] {
            WriteLog(kSender, LOG_INFO, QStringLiteral("ExecuteAction: %1 (ActionList1)").arg(name));
            if (name == QLatin1String("acExitProgram")) {
                // Asked before the program is marked as ending; closeEvent sees that mark and does
                // not put the same questions again.
                if (CloseQuery()) {
                    TerminateApplication();
                    close();
                }
            } else if (name == QLatin1String("acUndock")) {
                undockPage(m_pages->currentWidget());
            } else if (name == QLatin1String("acMinimize")) {
                showMinimized();
            } else if (const auto h = m_handlers.constFind(name); h != m_handlers.cend()) {
                // A copy, so the function stays alive while it runs even if the table of handlers
                // changes during the call.
                const std::function<void()> run = h.value();
                endInPlaceEdits(name);
                RunLogged(run);
                // A command can change nearly any state, so the rules are worked out again after
                // it.
                m_frame->EnableActions();
            }
        });
        // Adding the action to the window makes its short-cuts work also when it sits in no
        // visible menu or band.
        addAction(a);
        m_actionObjects.insert(name, a);
    }
    // These names must exist in the catalog, since the objects found are used without a check.
    // SyncActions sets the check mark only on actions that are checkable.
    for (const char* checkable : {"acExtendedTreeInfo", "acShowYearColumn", "acShowEmptyAlbum", "acAlwaysSyncTree", "acReadOnlyMode",
                                  "acLoop", "acLoopSpecial", "acReplayFilter", "acMute", "acFileSystemView"})
        m_actionObjects.value(QLatin1String(checkable))->setCheckable(true);
}

// A command acts on the library and on the titles as the user left them: an
// in-place edit of the explorer ends first (what was typed is written, an
// untouched editor closes without writing, the selection stays). The
// clipboard commands work on the focused editor itself.
void TMainForm::endInPlaceEdits(const QString& command)
{
    if (command == QLatin1String("acCopy") || command == QLatin1String("acCut") || command == QLatin1String("acPaste"))
        return;
    TMP3Explorer* e = m_host ? m_host->Explorer() : nullptr;
    if (!e || !(e->Tree()->IsEditing() || e->List()->IsEditing()))
        return;
    // Runs before the handler, so the command works with the text the user typed and not with the
    // one from before the edit.
    RunLogged([e] { e->EndEditNodes(); });
}

// The three names are handled inside the click code of buildActions and have no entry in
// m_handlers, so they must be listed here as well. A command for which this is false is shown
// disabled whatever the rules say.
bool TMainForm::ActionRuns(const QString& name) const
{
    return name == QLatin1String("acExitProgram") || name == QLatin1String("acUndock") || name == QLatin1String("acMinimize")
           || m_handlers.contains(name);
}

bool TMainForm::EntryRuns(const QString& name) const
{
    return EntryRuns(name, m_frame->Actions().Item(name).BoundAction);
}

// Tested in this order: a sub-menu can always open; an entry bound to a known action depends on
// that action; the rest need a handler under their own name.
bool TMainForm::EntryRuns(const QString& name, const QString& bound) const
{
    if (m_menus.contains(name))
        return true;
    if (!bound.isEmpty() && m_actionObjects.contains(bound))
        return ActionRuns(bound);
    return m_handlers.contains(name);
}

// Turns the flat catalog, in which rows carry a nesting level, into menus. It keeps the chain of
// open menus on a stack and files each entry under its name for SyncActions.
void TMainForm::buildMenus()
{
    int count = 0;
    const TMenuDef* defs = MenuCatalog(&count);
    QString current;
    QList<QMenu*> stack;
    for (int i = 0; i < count; ++i) {
        const TMenuDef& d = defs[i];
        const QString menuName = QString::fromLatin1(d.Menu);
        if (menuName != current) {
            current = menuName;
            stack.clear();
            QMenu* top = new QMenu(this);
            top->setObjectName(menuName);
            m_menus.insert(menuName, top);
            stack << top;
        }
        // The menu for level n lies at position n, with the pop-up itself at 0. After a sub-menu
        // of level 0 the stack holds two menus: a following row of level 1 goes into the sub-menu,
        // a row of level 0 cuts the stack back to one and goes into the pop-up.
        while (stack.size() > d.Level + 1)
            stack.removeLast();
        QMenu* parent = stack.last();
        if (d.Separator) {
            parent->addSeparator();
            continue;
        }
        // A placeholder makes no entry, but it still counts in the look-ahead below: as a deeper
        // row it turns the entry before it into a sub-menu, which can be filled when it opens.
        if (d.Placeholder)
            continue;
        const QString name = QString::fromLatin1(d.Name);
        // Both conditions on the next row are needed: a deeper row that belongs to another menu
        // must not make this entry a sub-menu.
        const bool hasChildren = (i + 1 < count && QLatin1String(defs[i + 1].Menu) == QLatin1String(d.Menu) && defs[i + 1].Level > d.Level)
                                 || m_declaredSubmenus.contains(name);
        QAction* entry = nullptr;
        if (hasChildren) {
            QMenu* sub = parent->addMenu(QString());
            sub->setObjectName(name);
            m_menus.insert(name, sub);
            entry = sub->menuAction();
            stack << sub;
        } else {
            entry = parent->addAction(QString());
            const QString action = QString::fromLatin1(d.Action);
            connect(entry, &QAction::triggered, this, [this, name] {
                // The binding is read at the click and not when the menu is built, so a change in
                // the action set takes effect at once.
                const QString bound = m_frame->Actions().Item(name).BoundAction;
                if (QAction* a = m_actionObjects.value(bound)) {
                    // Goes through the action, so logging, the end of in-place edits and the
                    // refresh happen in the one place in buildActions.
                    a->trigger();
                } else if (const auto h = m_handlers.constFind(name); h != m_handlers.cend()) {
                    // An entry with a click handler of its own.
                    WriteLog(kSender, LOG_INFO, QStringLiteral("Menu entry: %1").arg(name));
                    const std::function<void()> run = h.value();
                    endInPlaceEdits(name);
                    RunLogged(run);
                    m_frame->EnableActions();
                } else
                    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Menu entry %1: not available in this program").arg(name));
            });
            if (d.Checked || d.Tag || QLatin1String(d.Click).size())
                entry->setCheckable(d.Checked);
            Q_UNUSED(action);
        }
        entry->setObjectName(name);
        m_entries.insert(name, entry);
    }
    // An entry with a click of its own carries its key itself, active while
    // the window is (entries bound to an action leave the key to the action).
    for (const auto& [key, owner] : CatalogShortcutTable())
        if (!m_actionObjects.contains(owner))
            if (QAction* entry = m_entries.value(owner)) {
                entry->setShortcut(QKeySequence::fromString(key, QKeySequence::PortableText));
                entry->setShortcutContext(Qt::WindowShortcut);
            }
    // The main menu's top-level entries make the menu bar.
    if (QMenu* main = m_menus.value(QStringLiteral("MainMenu")))
        for (QAction* a : main->actions())
            menuBar()->addAction(a);
    // Covers sub-menus too, as they are in the same table. States are refreshed first so that the
    // opener can build on them or overrule them, and the opener is looked up at each opening, so
    // it may be registered later.
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it)
        connect(it.value(), &QMenu::aboutToShow, this, [this, name = it.key()] {
            m_frame->EnableActions();
            if (const auto opener = m_menuOpeners.value(name))
                RunLogged(opener);
        });
}

void TMainForm::buildBands()
{
    // Appends the bands in the order they are made; placeBalloon relies on the first one being the
    // main band.
    auto band = [this](const char* name) {
        auto* t = new QToolBar(this);
        t->setObjectName(QLatin1String(name));
        t->setMovable(false);
        t->setIconSize(QSize(22, 22));
        t->setToolButtonStyle(Qt::ToolButtonIconOnly);
        addToolBar(Qt::TopToolBarArea, t);
        m_bands << t;
        return t;
    };
    QToolBar* main = band("ToolBarMain");
    // "*" stands for a separator, and a name without an action is left out silently.
    for (const char* n : {"acExecuteImport", "acCommit", "acRollback", "acUndo", "*", "acPlayPreviousTrack", "acPlayFile", "acStopPlaying",
                          "acPlayNextTrack", "*", "acSyncListAndExplorer"}) {
        if (QLatin1String(n) == QLatin1String("*"))
            main->addSeparator();
        else if (QAction* a = m_actionObjects.value(QLatin1String(n)))
            main->addAction(a);
    }
    QToolBar* volume = band("ToolBarVolumePos");
    auto* vol = new QSlider(Qt::Horizontal, volume);
    vol->setObjectName(QStringLiteral("TrackBarVolume"));
    vol->setRange(0, 100);
    vol->setValue(60);
    vol->setFixedWidth(80);
    vol->setEnabled(false);
    volume->addWidget(vol);
    auto* pos = new QSlider(Qt::Horizontal, volume);
    pos->setObjectName(QStringLiteral("TrackBarPosition"));
    pos->setEnabled(false);
    pos->setMinimumWidth(160);
    volume->addWidget(pos);
    QToolBar* tools = band("ToolBarTools");
    // The band is made all the same, so it keeps its place between the volume and search bands.
    tools->setVisible(false); // no configured tools yet
    QToolBar* search = band("ToolBarSearch");
    auto* box = new TSearchBox(search);
    box->setObjectName(QStringLiteral("SearchBox"));
    box->setMinimumWidth(250);
    box->setWhatsThis(QStringLiteral("globalsearch.htm"));
    search->addWidget(box);
    m_search = new TMainSearch(this, box);
}

// Nests two splitters: the tree panel beside a right side, and there the list above the pages. The
// two panels stay empty until createExplorer moves the views in.
void TMainForm::buildCentral()
{
    auto* outer = new QWidget(this);
    outer->setObjectName(QStringLiteral("Panel1"));
    auto* lay = new QVBoxLayout(outer);
    lay->setContentsMargins(0, 0, 0, 0);
    m_treeSplitter = new QSplitter(Qt::Horizontal, outer);
    m_treeSplitter->setObjectName(QStringLiteral("Splitter1"));
    m_treeSplitter->setHandleWidth(5);
    m_treePanel = new QWidget(m_treeSplitter);
    m_treePanel->setObjectName(QStringLiteral("pnlTreeView"));
    new QVBoxLayout(m_treePanel);
    m_treePanel->layout()->setContentsMargins(0, 0, 0, 0);
    auto* right = new QWidget(m_treeSplitter);
    right->setObjectName(QStringLiteral("Panel5"));
    auto* rightLay = new QVBoxLayout(right);
    rightLay->setContentsMargins(0, 0, 0, 0);
    m_listSplitter = new QSplitter(Qt::Vertical, right);
    m_listSplitter->setObjectName(QStringLiteral("Splitter3"));
    m_listSplitter->setHandleWidth(5);
    m_listPanel = new QWidget(m_listSplitter);
    m_listPanel->setObjectName(QStringLiteral("Panel2"));
    new QVBoxLayout(m_listPanel);
    m_listPanel->layout()->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget(m_listSplitter);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    int sheets = 0;
    const TPageSheet* defs = PageSheets(&sheets);
    for (int i = 0; i < sheets; ++i) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(QString::fromLatin1(defs[i].Name));
        auto* pl = new QVBoxLayout(page);
        auto* label = new QLabel(page);
        label->setObjectName(QString::fromLatin1(defs[i].Name) + QStringLiteral("Info"));
        label->setAlignment(Qt::AlignCenter);
        label->setEnabled(false);
        pl->addWidget(label);
        m_pages->addTab(page, trCatalog(defs[i].Caption));
        m_pages->setTabVisible(i, defs[i].DesignVisible);
        // Holds the pages in the order of the PageSheets table and does not shrink when a page is
        // undocked. PageCaption depends on this, because it uses the position as an index into
        // that table.
        m_pageSheets << page;
    }
    // Without CD access the CD page is not offered; without the browser, no video.
    m_pages->setTabVisible(PageIndexOf(QStringLiteral("tsCDBurn")), m_cdAccess);
    m_pages->setTabVisible(PageIndexOf(QStringLiteral("TabSheetVideo")), m_chromium);
    m_pages->setTabVisible(PageIndexOf(QStringLiteral("tsEqualizer")), false);
    m_pages->setCurrentIndex(0);
    // Connected only after the tabs are filled and the first is chosen, so the change rule does
    // not run while the pages are still being made.
    connect(m_pages, &QTabWidget::currentChanged, this, &TMainForm::pageChanged);
    m_undock = std::make_unique<TPagecontrolUndockManager>(m_pages, [this](QWidget*) { pageChanged(m_pages->currentIndex()); },
                                                           m_pageSheets, this);
    rightLay->addWidget(m_listSplitter);
    // On resizes the list and the right side take the change; the tree
    // panel and the page control keep their sizes.
    m_treeSplitter->setStretchFactor(0, 0);
    m_treeSplitter->setStretchFactor(1, 1);
    m_listSplitter->setStretchFactor(0, 1);
    m_listSplitter->setStretchFactor(1, 0);
    lay->addWidget(m_treeSplitter);
    setCentralWidget(outer);
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // The two values add up to the window's width: a tree panel of 250 in a window of 1008 leaves
    // 758 for the right side.
    m_treeSplitter->setSizes({TreePanelWidth(250, dpi, width()), width() - TreePanelWidth(250, dpi, width())});
    m_listSplitter->setSizes({300, ScaleFrom96(253, dpi)});
}

void TMainForm::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("Statusbar1"));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < TStatusModel::PanelCount; ++i) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(0);
        // With the size hint ignored, a long status text is cut off and does not push the window
        // wider.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Panels 1 and 2 share the room that 0, 3 and 4 leave.
        const bool shared = i == 1 || i == 2;
        if (!shared)
            l->setFixedWidth(kStatusPanelWidths[i]);
        bar->addWidget(l, shared ? 1 : 0);
        m_panels[i] = l;
    }
    // The Cancel button and the progress bar lie over the right end of the
    // status bar, outside its layout.
    m_cancel = new QPushButton(tr("Abbrechen"), bar);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_frame->Jobs().CancelClick(this);
        // Read back after the click, as cancelling can change whether a further click is allowed.
        m_cancel->setEnabled(m_frame->Jobs().CancelEnabled());
    });
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setTextVisible(false);
    m_progress->hide();
    // Child of the window and not of the status bar, because it may appear over any part of it,
    // such as next to a tool button.
    auto* balloon = new TBalloonLabel(this);
    balloon->OnClicked = [this] { m_frame->Hints().HideBalloon(); };
    m_balloon = balloon;
    m_balloon->setObjectName(QStringLiteral("BalloonHint"));
    m_balloon->setWordWrap(false);
    m_balloon->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; border-radius: 6px; padding: 8px; }"));
    m_balloon->hide();
}

void TMainForm::placeStatusBarControls()
{
    QStatusBar* bar = statusBar();
    // Resizes can arrive while the window is still being built, before these controls exist.
    if (!bar || !m_progress || !m_cancel)
        return;
    const int h = qMax(12, bar->height() - 2);
    const int progressWidth = kStatusPanelWidths[3] + kStatusPanelWidths[4] + 100;
    // In a bar 1000 wide with a progress width of 300, the progress bar starts at 699 and leaves
    // one pixel at the right. The button then starts at 623 and, being 75 wide, ends one pixel
    // before the progress bar.
    m_progress->setGeometry(bar->width() - progressWidth - 1, 1, progressWidth, h);
    m_cancel->setGeometry(m_progress->x() - 76, 1, 75, h);
    m_progress->raise();
    m_cancel->raise();
}

void TMainForm::undockPage(QWidget* sheet)
{
    // Covers the null page that callers pass when nothing is current or a stored name is unknown.
    // No page is taken out while the program ends, and an undocked one is not undocked twice.
    if (!sheet || !m_undock || IsApplicationTerminating() || m_undock->IsUndocked(sheet))
        return;
    // The video page leaves only with the browser that shows it.
    if (sheet->objectName() == QLatin1String("TabSheetVideo") && !m_chromium)
        return;
    m_undock->UndockPage(sheet);
}

QStringList TMainForm::UndockedPages() const
{
    QStringList names;
    if (m_undock)
        for (QWidget* sheet : m_undock->GetUndockedSheets())
            names << sheet->objectName();
    return names;
}

QString TMainForm::PageCaption(QWidget* sheet) const
{
    int count = 0;
    const TPageSheet* defs = PageSheets(&count);
    const int i = m_pageSheets.indexOf(sheet);
    return i >= 0 && i < count ? trCatalog(defs[i].Caption) : QString();
}

bool TMainForm::PageShown(QWidget* sheet) const
{
    // Asked first, because an undocked page counts as shown whatever its tab says.
    if (m_undock && m_undock->IsUndocked(sheet))
        return true;
    const int i = m_pages->indexOf(sheet);
    return i >= 0 && m_pages->isTabVisible(i);
}

// Called when the library is available. The explorer stays with its hidden host; only its tree and
// list are shown in this window, and the destructor has to hand them back.
void TMainForm::createExplorer()
{
    m_host = new TExplorerHostForm(this);
    m_host->hide();
    m_treePanel->layout()->addWidget(m_host->TreeView());
    m_listPanel->layout()->addWidget(m_host->ListView());
    // The helpers find the views at their place in the window, so they come after the two lines
    // that move them.
    AttachSearchPanels(*this);
    ViewExplorerCreated(*this);
    LibrariesExplorerCreated(*this);
    QuickSearchExplorerCreated(*this);
    // Watched folders follow the disk while the library is open.
    RunLogged([this] {
        // The watchers can outlive the window or report from another thread. The pointer turns
        // null with the window and is tested before the call is passed on and again when it runs;
        // AutoConnection calls directly on the window's own thread and queues it from others.
        QPointer<TMainForm> self(this);
        RestartWatchDirectories([self](int position, int maximum) {
            if (self)
                QMetaObject::invokeMethod(self, [self, position, maximum] {
                    if (self)
                        self->ShowProgress(position, maximum);
                }, Qt::AutoConnection);
        });
    });
    // The window answers the private messages; the explorer's go on to its host.
    RegisterMainMessageReceiver(this);
}

// States ------------------------------------------------------------------------

// The caption an entry shows, in the language in use. An entry that shows
// its action's caption without the key hint ("Als erledigt markieren" of
// "Als erledigt markieren (F6)") has no text of its own in the catalog: it
// takes the action's translated caption without its hint.
QString TMainForm::translatedEntryCaption(const TActionSet& set, const QString& name) const
{
    const QString shown = set.ShownCaption(name);
    const QString translated = QCoreApplication::translate("TMainForm", shown.toUtf8().constData());
    const QString bound = set.Item(name).BoundAction;
    // A different text means the catalog knows this caption, and an entry without an action has
    // nothing to fall back on.
    if (translated != shown || bound.isEmpty())
        return translated;
    const QString full = set.Item(bound).Caption;
    // The fallback applies only if the captions differ by nothing but the hint; an entry with
    // wording of its own must not take over the action's text.
    if (full == shown || StripCaptionHint(full) != shown)
        return translated;
    // Translated with the hint and stripped afterwards, because the catalog holds the full
    // caption.
    return StripCaptionHint(QCoreApplication::translate("TMainForm", full.toUtf8().constData()));
}

// Copies the action set to the Qt actions first and to the menu entries second. Texts are touched
// only where something changed, while the switches are compared each time. Each setter is called
// only on a difference, as Qt would otherwise repaint menus and bands for nothing.
void TMainForm::SyncActions()
{
    // The setters below send signals that can lead back here; an inner call returns at once and
    // the outer one finishes the work.
    if (m_syncing)
        return;
    m_syncing = true;
    TActionSet& set = m_frame->Actions();
    // Texts, hints, keys and images change only through the set, which marks
    // what it changed; the switches are compared for every item, so a state
    // that the window changed on its own (a checked entry) is set back.
    for (auto it = m_actionObjects.cbegin(); it != m_actionObjects.cend(); ++it) {
        const TItemState& s = set.Item(it.key());
        QAction* a = it.value();
        // An action not seen before counts as changed, so it gets its text on the first run even
        // if the set does not mark it.
        const bool changed = s.Dirty || !m_textsSynced.contains(a);
        if (changed) {
            entryText(a, QCoreApplication::translate("TMainForm", s.Caption.toUtf8().constData()), CatalogShortcuts(s.Name), false);
            const QString tip = QCoreApplication::translate("TMainForm", s.Hint.toUtf8().constData());
            if (a->toolTip() != tip && !tip.isEmpty())
                a->setToolTip(tip);
        }
        // Enabled by the rules is not enough: a command that nothing carries out stays grey.
        const bool enabledNow = s.Enabled && ActionRuns(it.key());
        if (a->isEnabled() != enabledNow)
            a->setEnabled(enabledNow);
        if (a->isVisible() != s.Visible)
            a->setVisible(s.Visible);
        if (a->isCheckable() && a->isChecked() != s.Checked)
            a->setChecked(s.Checked);
        if (changed && s.ImageIndex >= 0 && a->icon().isNull()) {
            // The picture is read when the entry is first shown.
            const QIcon icon = ProgramIconOnDemand(s.ImageIndex, 16);
            if (!icon.isNull())
                a->setIcon(icon);
            else
                LoadProgramIconPixmap(s.ImageIndex, 16); // logs the missing picture
        }
        m_textsSynced.insert(a);
    }
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        const QString& name = it.key();
        QAction* e = it.value();
        // The entry's state and that of the action it runs are looked up
        // once: this runs at every change of the window's state.
        const TItemState& s = set.Item(name);
        const TItemState* bound = s.BoundAction.isEmpty() ? nullptr : &set.Item(s.BoundAction);
        // A change of the bound action counts as well, since the entry may show its caption and
        // key.
        const bool changed = s.Dirty || (bound && bound->Dirty) || !m_textsSynced.contains(e);
        if (changed) {
            const QString caption = translatedEntryCaption(set, name);
            // The key is only shown beside the entry: the action it runs holds
            // the short-cut (a second registration of the same key would make
            // it ambiguous, and Qt would then run neither).
            QStringList keys = CatalogShortcuts(name);
            if (keys.isEmpty() && !s.BoundAction.isEmpty())
                keys = CatalogCommandShortcuts(s.BoundAction);
            // An entry with a short-cut of its own has the key drawn by Qt; adding it to the text
            // would hide or double it.
            entryText(e, caption, keys, e->shortcut().isEmpty());
        }
        const bool enabled = TActionSet::ShownEnabled(s, bound) && EntryRuns(name, s.BoundAction);
        const bool visible = TActionSet::ShownVisible(s, bound);
        if (e->isEnabled() != enabled)
            e->setEnabled(enabled);
        if (e->isVisible() != visible)
            e->setVisible(visible);
        // A mark on either side is enough: the entry shows as checked if it or its action is.
        const bool checked = bound ? bound->Checked || s.Checked : s.Checked;
        // Entries not designed with a check mark become checkable the first time they need one;
        // the comparison below would skip them otherwise.
        if (checked && !e->isCheckable())
            e->setCheckable(true);
        if (e->isCheckable() && e->isChecked() != checked)
            e->setChecked(checked);
        m_textsSynced.insert(e);
    }
    // Only after both loops, because the entries read the marks of the actions they are bound to.
    set.ClearDirty();
    // The first run can come before the status bar has been built.
    if (m_cancel) {
        m_cancel->setVisible(m_frame->Jobs().CancelVisible());
        m_cancel->setEnabled(m_frame->Jobs().CancelEnabled());
    }
    m_syncing = false;
}

// Gathers in one snapshot what the enable rules need to know. Without an explorer it returns
// early, and the fields for tree and list keep their defaults.
TActionContext TMainForm::actionContext() const
{
    TActionContext c;
    c.ReadOnly = LibraryReadOnlyMode();
    c.PlaylistPanelShown = PlaylistPanelShown;
    if (TMainFormPlayer* player = TMainFormPlayer::Of(*this))
        c.PlaylistEntries = player->PanelEditor().Count();
    c.CDEditorExists = m_cdAccess;
    c.CDBurnExists = m_cdAccess;
    if (m_cdAccess) {
        c.CDRecorders = CDBurnPageRecorders(*const_cast<TMainForm*>(this));
        if (TCDBurnEditor* editor = CDBurnPageEditor(*const_cast<TMainForm*>(this)))
            c.CDEditorHasFocused = editor->FocusedRow() >= 0;
    }
    c.LibraryCount = SyncLibraryCount();
    if (!m_host)
        return c;
    TMP3Explorer* e = m_host->Explorer();
    c.FileSystemView = e->DisplayMode() == 1;
    c.ExploreMode = e->ExploreMode();
    c.HighlightedLibrary = e->HighlightLibraryID();
    const QWidget* focus = QApplication::focusWidget();
    // True only while the tree view itself has the focus; an editor open inside it does not count.
    c.TreeActive = focus == m_host->TreeView();
    c.ArtistTools = TExternalTools::GetToolCount(tkArtist);
    c.AlbumTools = TExternalTools::GetToolCount(tkAlbum);
    c.TitleTools = TExternalTools::GetToolCount(tkTitle);
    TVirtualTree* tree = e->Tree();
    if (TExplorerNode* tn = tree->Focused()) {
        // A focused node without data still counts as focused; the rules must look at TreeData
        // separately.
        c.TreeFocused = true;
        c.TreeFocusedIsTop = tn == tree->GetFirst();
        if (tn->Data) {
            const TNodeData& d = *tn->Data;
            TRuleNodeData r;
            r.FolderId = d.ID;
            r.ArtistId = d.ArtistID;
            r.AlbumId = d.AlbumID;
            r.Deleted = d.Deleted;
            r.Preview = d.Preview;
            r.Sampler = d.Sampler;
            r.Complete = d.Complete;
            r.FolderNode = d.IsFolder;
            r.ArtistReviewed = d.ArtistReviewed;
            r.AlbumReviewed = d.AlbumReviewed;
            c.TreeData = r;
        }
        // Counts from the focused node upwards, itself included and the hidden root left out. An
        // artist in a folder inside another folder gives 2, and the outer folder on its own gives
        // 1.
        int folders = 0;
        for (TExplorerNode* n = tn; n && n != tree->Root(); n = n->Parent)
            if (n->Data && n->Data->IsFolder)
                ++folders;
        c.FolderNodesOnPath = folders;
    }
    TVirtualTree* list = e->List();
    int selected = 0, pending = 0;
    // The list is flat, so the children of its root are all its rows.
    for (TExplorerNode* n : list->Root()->Children)
        if (n->Selected) {
            ++selected;
            if (n->Track && n->Track->Preview)
                ++pending;
        }
    c.ListSelected = selected;
    c.ListSelectedPending = pending;
    if (TExplorerNode* ln = list->Focused()) {
        c.ListFocused = true;
        if (ln->Track) {
            TRuleTitle t;
            t.Deleted = ln->Track->Deleted;
            t.Protected = ln->Track->IsProtected;
            c.ListTitle = t;
        }
        if (ln->Data)
            c.ListData.Deleted = ln->Data->Deleted;
    }
    // The last two questions are passed as functions, so the database is asked only if a rule
    // needs the answer.
    c.IsSamplerFolder = [](int folderId) { return IsSamplerFolder(folderId); };
    // The inner limit stops after ten rows: the rule only needs to know whether there are any, and
    // a full count would cost time on a large table.
    c.UserCatalogHasRows = [] { return QueryCount(QStringLiteral("select count(*) as anz from (select * from usercatalog limit 10)")) > 0; };
    return c;
}

// Start-up ------------------------------------------------------------------

void TMainForm::SetSplashForm(TSplashForm* splash) { m_splash = splash; }

// The second step of the start, after the constructor. When the start-up of the frame fails, the
// CD page and the search index are left alone, but states and placement are still set.
void TMainForm::Initialize(TSplashForm* splash)
{
    if (splash)
        m_splash = splash;
    m_frame->Initialize();
    if (!m_frame->InitFailed()) {
        m_cdAccess = CDBurnPageInitialise(*this);
        // Looked up through the page itself, because its position among the tabs shifts once
        // another page is undocked.
        m_pages->setTabVisible(m_pages->indexOf(m_pageSheets.value(PageIndexOf(QStringLiteral("tsCDBurn")))), m_cdAccess);
    }
    SyncActions();
    if (m_host && !m_frame->InitFailed())
        m_search->StartIndex();
    // The window comes back where and as large as it was, maximised too.
    RunLogged([this] {
        TFormStorage placement(this);
        placement.ShrinkToScreen = false;
        // False means there is no usable stored placement, as at the first start.
        if (!placement.RestorePlacement())
            applyFirstStartPlacement();
    });
}

void TMainForm::applyFirstStartPlacement()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int titleBar = kAssumedTitleBarHeight;
    const QRect client = FirstStartClientRect(size(), screen->availableGeometry(), titleBar);
    resize(client.size());
    // A window's position is that of its frame.
    move(client.left(), client.top() - titleBar);
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("First start: w/h %1/%2").arg(client.width()).arg(client.height()));
}

// Runs between Initialize and the first show, and does nothing after a failed start.
void TMainForm::PrepareShow()
{
    if (m_frame->InitFailed())
        return;
    m_frame->PrepareShow();
    // The menus, bands and stored tool-bar configuration are wired now rather
    // than at the first show.
    if (TMainCommands* commands = TMainCommands::Of(*this))
        RunLogged([commands] { commands->EnsureWired(); });
}

void TMainForm::SetSplashStatus(const QString& text)
{
    // The splash form is optional; without it the texts are dropped and not logged either.
    if (!m_splash)
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("statusmesssage: ") + text);
    RunLogged([this, &text] { m_splash->SetStatusText(QLatin1Char(' ') + text + QLatin1Char(' ')); });
}

void TMainForm::showInitErrors()
{
    TQuestion q;
    q.Caption = QStringLiteral("Melomark");
    q.Text = m_frame->InitErrors();
    q.Kind = TQuestionKind::Error;
    AskQuestion(q);
}

// The first show applies the stored layout, later ones skip it. FormShow runs at each show.
void TMainForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_frame->StartupComplete() && !m_frame->InitFailed() && StartingUp) {
        // Cleared before the layout is applied, so this part runs once even if the window is
        // hidden and shown again.
        StartingUp = false;
        ReorgAfterAbnormalEnd = false;
        applyLayoutFromStore();
        WriteLog(kSender, LOG_INFO, QStringLiteral("Main form shown"));
    }
    m_frame->FormShow();
    // Offscreen and under test the window may never become active.
    QMetaObject::invokeMethod(this, [this] {
        if (!m_frame->StartupComplete() && !m_frame->InitFailed())
            m_frame->FormActivate(GlobalSettings() && GlobalSettings()->AllowVersionCheck);
    }, Qt::QueuedConnection);
}

void TMainForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        m_frame->FormActivate(GlobalSettings() && GlobalSettings()->AllowVersionCheck);
}

void TMainForm::applyLayoutFromStore()
{
    // Makes Qt work out the pending geometry now; the splitter heights read below would otherwise
    // still be those from before the show.
    if (QLayout* l = layout())
        l->activate();
    if (QLayout* l = centralWidget()->layout())
        l->activate();
    placeStatusBarControls();
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // Stored sizes off every screen or junk give sane panels.
    const int tree = TreePanelWidth(m_start.TreeWidth, dpi, width());
    // The right side asks for at least 100, so in a window of 1000 a tree of 950 is set against
    // 100 and not 50.
    m_treeSplitter->setSizes({tree, qMax(100, width() - tree)});
    // A splitter without a height yet is replaced by an estimate, the window less 120 for the
    // parts around it.
    const int total = m_listSplitter->height() > 0 ? m_listSplitter->height() : height() - 120;
    const int pages = EditPanelHeight(m_start.EditHeight, dpi, total, 60, 5);
    m_listSplitter->setSizes({qMax(60, total - pages), pages});
    // The playing-title panel as wide as the user left it (at most a third
    // of the window); without a stored width it keeps the width it needs.
    if (m_start.ReplayInfoWidth > 0)
        if (TMainFormPlayer* player = TMainFormPlayer::Of(*this); player && player->TitleDock()) {
            QDockWidget* dock = player->TitleDock();
            const int w = ReplayInfoWidth(m_start.ReplayInfoWidth, dpi, dock->minimumSizeHint().width(), width() / 2);
            resizeDocks({dock}, {w}, Qt::Horizontal);
        }
}

// Both settings must be on, the one for keeping the last state and the one for undocking. An
// unknown name finds no page, and undockPage ignores it.
void TMainForm::restoreUndockedTabs()
{
    if (!GlobalSettings() || !GlobalSettings()->SaveLastTreeStatus || !GlobalSettings()->AutoUndockTabsheets)
        return;
    for (const QString& name : StoredUndockedTabs()) {
        if (name == QLatin1String("TabSheetVideo") && !m_chromium)
            continue;
        undockPage(m_pageSheets.value(PageIndexOf(name)));
    }
}

// Layout and pages --------------------------------------------------------

void TMainForm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Resizes also come while the window is being built, before there are panels, and during
    // shut-down.
    if (IsApplicationTerminating() || !m_panels[1])
        return;
    RunLogged([this] {
        // Both shared panels get the same fixed width, what the window leaves after panels 0, 3
        // and 4 divided between them.
        const int shared = SharedStatusPanelWidth(width(), kStatusPanelWidths[0], kStatusPanelWidths[3], kStatusPanelWidths[4]);
        m_panels[1]->setFixedWidth(shared);
        m_panels[2]->setFixedWidth(shared);
    });
    RunLogged([this] { placeStatusBarControls(); });
    RunLogged([this] { placeBalloon(); });
}

// An index out of range, or a panel not yet built, gives an empty text; the width below gives 0 in
// the same cases.
QString TMainForm::StatusPanelText(int i) const { return i >= 0 && i < TStatusModel::PanelCount && m_panels[i] ? m_panels[i]->text() : QString(); }

int TMainForm::StatusPanelWidth(int i) const { return i >= 0 && i < TStatusModel::PanelCount && m_panels[i] ? m_panels[i]->width() : 0; }

// Accepts the object name or the visible caption. Undocked pages are searched first and shown in
// their own window; the tabs come after that. An unknown name and a hidden page are reported by
// exception, so callers must be ready to catch it.
void TMainForm::SelectPage(const QString& nameOrCaption)
{
    for (QWidget* sheet : std::as_const(m_pageSheets))
        if (m_undock && m_undock->IsUndocked(sheet) && (sheet->objectName() == nameOrCaption || PageCaption(sheet) == nameOrCaption)) {
            m_undock->ShowPage(sheet);
            return;
        }
    for (int i = 0; i < m_pages->count(); ++i) {
        QString caption = m_pages->tabText(i);
        // The marker of the keyboard letter is taken out, so the caption can be given as the user
        // reads it.
        caption.remove(QLatin1Char('&'));
        if (m_pages->widget(i)->objectName() == nameOrCaption || caption == nameOrCaption) {
            // The CD page is let through although hidden, as the change rule then decides which
            // page appears in its place.
            if (!m_pages->isTabVisible(i) && m_pages->widget(i)->objectName() != QLatin1String("tsCDBurn"))
                throw std::runtime_error("the page is not shown");
            m_pages->setCurrentIndex(i);
            // A hidden CD page selected by name takes the change rule too.
            pageChanged(i);
            return;
        }
    }
    throw std::runtime_error("no such page");
}

// The rule for a change of page: it may name another page to show, for instance when CD access is
// missing. Switching to that page calls this method again, which ends as soon as the rule accepts
// the page it is given. An index of -1 finds no widget and is ignored.
void TMainForm::pageChanged(int index)
{
    QWidget* page = m_pages->widget(index);
    if (!page)
        return;
    m_pages->setWhatsThis(PageHelpKeyword(page->objectName()));
    const QString target = PageAfterChange(page->objectName(), m_cdAccess);
    if (target != page->objectName()) {
        const int t = PageIndexOf(target);
        if (t >= 0)
            m_pages->setCurrentIndex(t);
    }
}

bool TMainForm::BalloonShown() const { return m_balloon && m_balloon->isVisible(); }

// Brings the label in line with the hint model and can be called at any time; the resize handler
// does so to keep it in place.
void TMainForm::placeBalloon()
{
    if (!m_balloon)
        return;
    const TBalloon& b = m_frame->Hints().Balloon();
    if (!b.Visible) {
        m_balloon->hide();
        return;
    }
    // Line breaks are replaced after the escaping, or the tags put in would be shown as text. Both
    // values go into one arg call, so a "%2" inside the title is not taken for a place to fill.
    m_balloon->setText(QStringLiteral("<b>%1</b><br>%2").arg(b.Title.toHtmlEscaped(),
                                                            b.Text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    // Must come before the position is worked out, which uses the new height: with the status bar
    // at 660 and a label 50 high, the top is 606.
    m_balloon->adjustSize();
    QPoint at(20, statusBar()->y() - m_balloon->height() - 4);
    if (b.Kind == QLatin1String("import") || b.Kind == QLatin1String("commit")) {
        // Below the tool button of its action.
        QToolBar* main = m_bands.value(0);
        QAction* a = m_actionObjects.value(b.Kind == QLatin1String("import") ? QStringLiteral("acExecuteImport") : QStringLiteral("acCommit"));
        if (main && a)
            if (QWidget* button = main->widgetForAction(a))
                at = button->mapTo(this, QPoint(button->width(), button->height() - 5));
    }
    m_balloon->move(at);
    m_balloon->raise();
    m_balloon->show();
}

void TMainForm::ShowProgress(int position, int maximum) { m_frame->Progress().ShowProgress(position, maximum); }

// Shut-down -------------------------------------------------------------------

bool TMainForm::CloseQuery()
{
    TCloseQueryInput in;
    in.InitFailed = m_frame->InitFailed();
    in.ReadOnly = LibraryReadOnlyMode();
    in.AskReadOnlyPassword = [] {
        QString password;
        TInputQuery q;
        q.Caption = tr("Schreibschutz aufheben");
        q.Prompt = tr("Passwort");
        q.Password = true;
        if (!QuestionService().Input(q))
            return false;
        const QString stored = ReadOnlyPassword();
        if (q.Value == stored)
            return true;
        TQuestion wrong;
        wrong.Text = tr("Falsches Passwort!");
        wrong.Kind = TQuestionKind::Error;
        AskQuestion(wrong);
        return false;
    };
    // The road may not exist yet when the start failed early, which counts as not playing.
    in.Playing = m_road && m_road->Player().IsPlaying();
    in.QueryCloseApp = [] {
        TQuestion q;
        q.Text = tr("Möchten Sie Melomark beenden?");
        q.Kind = TQuestionKind::Information;
        q.Buttons = {qbYes, qbNo};
        return AskQuestion(q).Button == qbYes;
    };
    in.StopBackgroundJobs = m_frame->Hooks.StopBackgroundJobs;
    // A wait for an online service holds no work that the close could lose:
    // the close ends it instead of waiting for it.
    in.JobRunning = m_frame->Jobs().Locked() && !m_frame->Jobs().LockedByOnlineWait();
    in.SavePlaylists = SavePlaylistsOnClose;
    in.EndEditing = [this] {
        if (m_host)
            m_host->Explorer()->Tree()->CancelEditNode();
    };
    return FormCloseQuery(in);
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    // Once the program is ending the questions have been answered, by the exit command for one.
    // After a failed start CloseQuery is asked regardless and is told of the failure.
    const bool accepted = IsApplicationTerminating() && !m_frame->InitFailed() ? true : CloseQuery();
    m_lastCloseAccepted = accepted;
    emit CloseAnswered(accepted);
    if (!accepted) {
        // Returns before anything is changed, so after a refusal the window goes on working as
        // before.
        e->ignore();
        return;
    }
    // The window's own waits for a service end now; the program ends once
    // their requests have returned, and what would follow them is not done.
    m_frame->Jobs().EndOnlineWaits();
    QMainWindow::closeEvent(e);
    ShuttingDown = true;
    TerminateApplication();
}

// The counterpart of applyLayoutFromStore. It has to run while pages, docks and the explorer still
// exist, as it reads their sizes and states.
void TMainForm::saveWindowState()
{
    if (m_cdAccess)
        CDBurnPageShutDown(*this);
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    TWindowEndValues v;
    // Sizes are stored for 96 dpi, so they fit a screen of another resolution: a panel of 500 at
    // 192 dpi is stored as 250.
    v.EditHeight = ScaleTo96(m_pages->height(), dpi);
    const TActionSet& a = m_frame->Actions();
    v.ExtendedTreeInfo = a.Item(QStringLiteral("acExtendedTreeInfo")).Checked;
    v.ShowYearColumn = a.Item(QStringLiteral("acShowYearColumn")).Checked;
    v.ShowEmptyAlbum = a.Item(QStringLiteral("acShowEmptyAlbum")).Checked;
    v.LastDirectories = m_start.LastDirectories;
    v.ContinuousPlaying = a.Item(QStringLiteral("cContinuousPlaying")).Checked;
    v.UseHighlightScan = a.Item(QStringLiteral("cHighlightScan")).Checked;
    v.StopAtPlaylistEnd = a.Item(QStringLiteral("cStopAtPlaylistEnd")).Checked;
    v.ShowPE = PlaylistPanelShown;
    v.PlaylistDetailHeight = 0;
    v.TreeWidth = ScaleTo96(m_treePanel->width(), dpi);
    // Starts with the width read at the start and replaces it only if the panel is on view, so a
    // hidden panel does not lose the width the user gave it.
    v.ReplayInfoWidth = m_start.ReplayInfoWidth;
    if (TMainFormPlayer* player = TMainFormPlayer::Of(*this); player && player->TitleDock() && !player->TitleDock()->isHidden())
        v.ReplayInfoWidth = ScaleTo96(player->TitleDock()->width(), dpi);
    v.ActivePageIndex = m_pages->currentIndex();
    v.UndockedTabs = UndockedPages();
    v.PlayDetailsFormVisible = false;
    v.QuickSearch = m_start.QuickSearch;
    v.FileSystemView = m_host && m_host->Explorer()->DisplayMode() == 1;
    WriteWindowEndValues(v);
    TFormStorage(this).SavePlacement();
    WriteIdList(QStringLiteral("LastTagIDs"), ReadIdList(QStringLiteral("LastTagIDs")));
    WriteIdList(QStringLiteral("LastLibIDs"), ReadIdList(QStringLiteral("LastLibIDs")));
    WriteIdList(QStringLiteral("LastPlaylistIDs"), ReadIdList(QStringLiteral("LastPlaylistIDs")));
}

// Logind leaves only a short time, so the job is stopped first and the window closed at once. If
// close() succeeds, the lock is held until the destructor has stored everything.
void TMainForm::SessionEndingByLogind()
{
    if (IsApplicationTerminating())
        return;
    // Comes before close(), because the close query would find the running job and could hold the
    // program open.
    cancelJobForSessionEnd();
    if (close())
        return; // the inhibitor goes when the window is destroyed
    // The close query held the program open: the system does not wait for
    // it (a delay inhibitor only delays), so it is told at once.
    WriteLog(kSender, LOG_INFO, QStringLiteral("The window was not closed at the end of the session"));
    if (m_sessionEnd)
        m_sessionEnd->Release();
}

// Only answers whether the session may end and does not close the window itself. A refusal is
// passed on through cancel(), which asks the session manager to stop the shut-down.
void TMainForm::SessionEnding(QSessionManager& manager)
{
    cancelJobForSessionEnd();
    if (!CloseQuery())
        manager.cancel();
}

void TMainForm::cancelJobForSessionEnd()
{
    // Without a cancel handler there is nobody to ask, and waiting would be pointless.
    if (!IsApplicationTerminating() && IsJobRunning() && HasJobCancelHandler()) {
        // A running wizard job gets up to 3 seconds to stop.
        WriteLog(kSender, LOG_INFO, QStringLiteral("The session is ending while a job runs; asking it to stop"));
        CallJobCancelHandler(nullptr); // no sender: the job stops without asking
        QElapsedTimer waited;
        waited.start();
        // Events are processed while waiting, since the job needs the event loop to notice the
        // request and report its end. After 3000 ms the wait is given up and the caller goes on
        // with the job still running.
        while (IsJobRunning() && waited.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// Messages and the single instance --------------------------------------------

void TMainForm::BringToFront()
{
    // A minimised window needs showNormal; a plain show() would leave it minimised.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Handles two kinds of private events ahead of Qt's own: the program's main messages and the codes
// of the single instance. While the program is ending both are swallowed, as their receivers may
// already be gone.
bool TMainForm::event(QEvent* e)
{
    if (IsMainMessageEvent(e)) {
        if (IsApplicationTerminating())
            return true;
        const auto* m = static_cast<const TMainMessageEvent*>(e);
        // Exceptions must not leave an event handler, because Qt does not support that; they are
        // logged and the message counts as handled.
        try {
            // The road has the first say; what it does not take is tried here, and the rest goes
            // to the explorer's host.
            if (m_road && m_road->HandleMessage(*m))
                return true;
            switch (m->Id) {
            case WM_ACTIVATEMAINFORM:
                WriteLog(kSender, LOG_INFO, QStringLiteral("Message 1811: activating the main window"));
                BringToFront();
                break;
            case WM_EXTERNALPROCESS:
                // 1 reports a process that was started and files it under the current job, -1
                // reports its end. Other values are ignored.
                if (m->LParam == 1)
                    m_frame->Jobs().Processes().Register(m->WParam, m_frame->Jobs().CurrentJob());
                else if (m->LParam == -1)
                    m_frame->Jobs().Processes().Unregister(m->WParam);
                break;
            case WM_STATUSTEXT:
                ShowStatus(m->Text);
                break;
            default:
                if (m_host)
                    QCoreApplication::sendEvent(m_host, e);
                break;
            }
        } catch (const std::exception& ex) {
            LogException(kSender, QStringLiteral("message %1").arg(m->Id), &ex);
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
    // Comes first for every code, so a second start of the program always brings up the running
    // window, also for codes that need nothing more.
    BringToFront();
    if (code == SI_CODE_SEARCH_ARTISTS) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Code 701: online search of the library's artists requested"));
    } else if (code == SI_CODE_COMMAND_LINE) {
        Road().HandleSingleInstanceCode(code);
    }
}

void TMainForm::ExecuteCommandLine(const QStringList& args) { Road().ExecuteCommandLine(args); }
