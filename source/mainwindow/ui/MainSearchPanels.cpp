/*
 * Puts the flex filter on its page and swaps the main window between the library view and the
 * file-system view. AttachSearchPanels makes one TMainSearchPanels as a named child of the window,
 * and the other free functions find it again by that name. SetDisplayMode does the swap: it
 * creates or frees the file-system view, lends it to the explorer by plain pointer, and ends with
 * DisplayModeChanged, from which showDisplayMode sets the window's actions. Whatever frees the
 * view must first take it back from the explorer and delete the panel built on it.
 */
#include "mainwindow/ui/MainSearchPanels.h"

#include "core/Logging.h"
#include "database/DBRegistry.h"
#include "explorer/FileSystemView.h"
#include "explorer/FlexFilterManager.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "explorer/ui/FileSystemViewPanel.h"
#include "explorer/ui/FlexFilterPanel.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainForm.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QHeaderView>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const char* const kSender = "TMainSearchPanels";

void addToLayout(QWidget* panel, QWidget* w)
{
    if (!panel)
        return;
    if (!panel->layout())
        new QVBoxLayout(panel);
    w->setParent(panel);
    panel->layout()->addWidget(w);
}
} // namespace

TMainSearchPanels::TMainSearchPanels(TMP3Explorer* explorer, const TPlaces& places, QObject* parent)
    : QObject(parent), m_explorer(explorer), m_places(places)
{
    // SearchPanels finds the object by this name; with a different one AttachSearchPanels would
    // miss the existing panels and create a second set.
    setObjectName(QStringLiteral("SearchPanels"));
    m_flex = std::make_unique<TFlexFilterManager>(explorer);
    // The filter's SQL reaches the explorer; the tree is rebuilt by the
    // explorer's queued refresh, after the filter's change has ended.
    m_flex->OnRefreshTree = [this] {
        if (m_explorer)
            m_explorer->RequestTreeRefresh();
    };
    m_flex->OnActiveChange = [this](TFlexFilterManager*, bool active) {
        if (OnFlexActiveChange)
            OnFlexActiveChange(active);
    };
    m_flex->OnModifiedChange = [this](TFlexFilterManager*, bool modified) {
        if (OnFlexModifiedChange)
            OnFlexModifiedChange(modified);
    };
    if (places.FlexPage)
        buildFlexPage(places.FlexPage);
}

TMainSearchPanels::~TMainSearchPanels()
{
    // m_fsView is freed with the members after this body, so the explorer must let go of the view,
    // and of the refresh hook that captures this, while both still exist.
    if (m_explorer && m_fsView)
        RunLogged([this] {
            m_explorer->SetFileSystemView(nullptr);
            m_explorer->SetDisplayMode(0);
            m_explorer->OnFileSystemRefresh = nullptr;
        });
    // The panel was built on the view and so goes before it. This and the two widgets below are
    // held by QPointers: what the window has already deleted is null here, and deleting null does
    // nothing.
    dropFileSystemPanel();
    // The panel's widgets go before the manager whose records they show.
    delete m_flexPanel;
    delete m_flexBar;
}

TMP3Explorer* TMainSearchPanels::Explorer() const { return m_explorer; }
TFlexFilterPanel* TMainSearchPanels::FlexPanel() const { return m_flexPanel; }
QToolBar* TMainSearchPanels::FlexToolBar() const { return m_flexBar; }
TFileSystemViewPanel* TMainSearchPanels::FileSystemPanel() const { return m_fsPanel; }

void TMainSearchPanels::dropFileSystemPanel()
{
    // The QPointer turns null on the delete below, so a second call, such as the one after a
    // failed switch, does nothing.
    if (!m_fsPanel)
        return;
    // The tree lives in the window's tree panel, outside its own.
    delete m_fsPanel->FolderTree();
    delete m_fsPanel;
}

// Stacks the tool bar above the filter panel. Only labels directly on the page are hidden, and
// that before the panel exists, so its own labels are untouched.
void TMainSearchPanels::buildFlexPage(QWidget* page)
{
    if (!page->layout())
        new QVBoxLayout(page);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    page->layout()->setSpacing(0);
    // The page's place-holder text gives way to the panel.
    for (QLabel* l : page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        l->hide();
    m_flexBar = new QToolBar(page);
    m_flexBar->setObjectName(QStringLiteral("ToolBar3"));
    m_flexBar->setIconSize(QSize(16, 16));
    m_flexBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    page->layout()->addWidget(m_flexBar);
    m_flexPanel = new TFlexFilterPanel(m_flex.get(), page);
    page->layout()->addWidget(m_flexPanel);
    static_cast<QVBoxLayout*>(page->layout())->setStretchFactor(m_flexPanel, 1);
    m_flexPanel->ArrangeControls();
}

void TMainSearchPanels::showExplorerTree(bool on)
{
    if (m_places.ExplorerTree)
        m_places.ExplorerTree->setVisible(on);
    if (m_places.ExplorerList)
        m_places.ExplorerList->setVisible(true);
    // The header shows the order the explorer gave the list for the mode.
    if (auto* list = qobject_cast<TExplorerView*>(m_places.ExplorerList); list && m_explorer)
        list->ShowSortIndicator();
}

bool TMainSearchPanels::SetDisplayMode(int mode)
{
    if (!m_explorer || (mode != 0 && mode != 1))
        return false;
    // Asking for the current mode succeeds at once, without a refill and without the signal;
    // RefreshFileSystemView is the way to read the files again.
    if (mode == m_explorer->DisplayMode())
        return true;
    // The old value is put back at the end, not false, so a caller that had set it already still
    // finds it set. The catch below falls through to that line as well.
    const bool oldForce = ForceTreeFill;
    ForceTreeFill = true;
    bool ok = true;
    try {
        if (mode == 1) {
            m_fsView = std::make_unique<TFileSystemView>();
            m_fsView->ShowChildren = TDBRegistry::ReadDBBool(QStringLiteral("Settings"), QStringLiteral("ShowChildItems"), true);
            // The view fills the explorer's title list: selecting a file
            // shows it in the details panel and the status bar as the
            // library view does.
            m_fsView->SetList(m_explorer->List(), m_explorer);
            // The view's long loops report where the explorer's do.
            m_fsView->OnStatus = [e = m_explorer](const QString& text) {
                if (e && e->OnStatus)
                    e->OnStatus(text);
            };
            // Its renames and moves happen on the disk at once: no undo may
            // give the rows back the names the files had.
            m_fsView->OnFilesChanged = [e = m_explorer] { KeepEditOfWrittenFiles(e); };
            m_explorer->SetFileSystemView(m_fsView.get());
            m_explorer->OnFileSystemRefresh = [this] { RefreshFileSystemView(); };
            m_explorer->SetDisplayMode(1);
            // Versions that the file-system view cannot show give way to the future version.
            if (m_explorer->ExploreMode() == emMerged || m_explorer->ExploreMode() == emNewOrDeleted)
                m_explorer->SetExploreMode(emFutureVersion);
            // Comes after the explore mode has settled, because both the SQL and the fill read it:
            // coming from emMerged, the files are filled for emFutureVersion.
            m_fsView->FillTreeView(m_explorer->BuildQuickSearchSQL(m_explorer->ExploreMode(), QStringLiteral("title")),
                                   m_explorer->ExploreMode());
            m_fsPanel = new TFileSystemViewPanel(m_fsView.get(), m_places.TreePanel);
            // Only the panel's folder tree appears in the window. The panel itself stays hidden
            // and does the work behind StartFolderRename, NewFolder and Paste.
            m_fsPanel->hide();
            showExplorerTree(false);
            addToLayout(m_places.TreePanel, m_fsPanel->FolderTree());
            // Taking a new parent in addToLayout hides a widget, so the tree needs an explicit
            // show.
            m_fsPanel->FolderTree()->show();
        } else {
            // Undone from the outside inwards: the panel, then the explorer's pointer and hook,
            // and only then the view itself. Freeing the view earlier would leave the explorer
            // pointing at freed memory.
            dropFileSystemPanel();
            m_explorer->SetFileSystemView(nullptr);
            m_explorer->SetDisplayMode(0);
            m_explorer->OnFileSystemRefresh = nullptr;
            m_fsView.reset();
            // The files go; the library's titles come with the tree.
            m_explorer->List()->Clear();
            showExplorerTree(true);
            m_explorer->RefreshTree();
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SetDisplayMode"), &e);
        ok = false;
        // Whatever failed, the library view is shown again.
        RunLogged([this] {
            dropFileSystemPanel();
            m_explorer->SetFileSystemView(nullptr);
            // If FillTreeView throws, for example, the mode is already 1 and m_fsPanel still null:
            // dropping the panel does nothing, the explorer loses the view and goes back to 0, and
            // the call returns false. If creating the view throws, the mode is still 0 and is not
            // set again.
            if (m_explorer->DisplayMode() != 0)
                m_explorer->SetDisplayMode(0);
            m_explorer->OnFileSystemRefresh = nullptr;
            m_fsView.reset();
            showExplorerTree(true);
        });
    }
    ForceTreeFill = oldForce;
    // Reports the mode reached, not the one asked for: after a failed switch to 1 listeners get 0
    // and untick the command.
    emit DisplayModeChanged(m_explorer->DisplayMode());
    return ok && m_explorer->DisplayMode() == mode;
}

bool TMainSearchPanels::RefreshFileSystemView()
{
    // Also runs as the explorer's OnFileSystemRefresh hook. The SQL is built anew each time, so
    // the quick search and explore mode of the moment apply.
    if (!m_fsView || !m_explorer)
        return false;
    // The panel follows the view's folder tree by itself.
    m_fsView->FillTreeView(m_explorer->BuildQuickSearchSQL(m_explorer->ExploreMode(), QStringLiteral("title")), m_explorer->ExploreMode());
    return true;
}

bool TMainSearchPanels::StartFolderRename() { return m_fsPanel && m_fsPanel->StartRename(); }

bool TMainSearchPanels::NewFolder() { return m_fsPanel && !m_fsPanel->NewFolder().isEmpty(); }

bool TMainSearchPanels::Paste() { return m_fsPanel && m_fsPanel->Paste(false); }

void TMainSearchPanels::SetShowChildren(bool on)
{
    if (m_fsPanel && m_fsView && m_fsView->ShowChildren != on)
        m_fsPanel->SetShowChildren(on);
}

// The window's side ----------------------------------------------------------------

TMainSearchPanels* SearchPanels(TMainForm& form)
{
    return form.findChild<TMainSearchPanels*>(QStringLiteral("SearchPanels"), Qt::FindDirectChildrenOnly);
}

namespace {
QWidget* pageSheet(TMainForm& form, const QString& name)
{
    for (QWidget* sheet : form.PageSheetWidgets())
        if (sheet->objectName() == name)
            return sheet;
    return nullptr;
}

void showDisplayMode(TMainForm& form, int mode)
{
    TActionSet& a = form.Frame().Actions();
    const bool fs = mode == 1;
    a.SetChecked(QStringLiteral("acFileSystemView"), fs);
    a.SetVisible(QStringLiteral("acExportAsITunesPlaylist"), fs);
    a.SetVisible(QStringLiteral("acShowFilesystemChildren"), fs);
    // The view reads the same setting with the same default when it is created, so tick and view
    // start out alike.
    if (fs)
        a.SetChecked(QStringLiteral("acShowFilesystemChildren"),
                     TDBRegistry::ReadDBBool(QStringLiteral("Settings"), QStringLiteral("ShowChildItems"), true));
    a.SetVisible(QStringLiteral("acShowDupFilenames"), !fs);
    if (fs)
        a.SetChecked(QStringLiteral("acShowDupFilenames"), false);
    a.SetEnabled(QStringLiteral("acShowEmptyAlbum"), !fs);
    for (const char* entry : {"LeereAlbenanzeigen1", "Sortierennach1", "mnDefSortIAT", "mnDefSortIATMain", "mnDefSortAT", "mnDefSortATMain"})
        if (a.Has(QLatin1String(entry)))
            a.SetEnabled(QLatin1String(entry), !fs);
    for (const char* entry : {"mnEm2", "mnEm5"})
        if (a.Has(QLatin1String(entry)))
            a.SetEnabled(QLatin1String(entry), !fs);
    // Comes with each switch, as SetDisplayMode may have replaced the explore mode by
    // emFutureVersion.
    ShowExploreMode(form);
}
} // namespace

TMainSearchPanels* AttachSearchPanels(TMainForm& form)
{
    if (TMainSearchPanels* p = SearchPanels(form))
        return p;
    TExplorerHostForm* host = form.ExplorerHost();
    if (!host)
        return nullptr;
    TMainSearchPanels::TPlaces places;
    places.FlexPage = pageSheet(form, QStringLiteral("tsFlexFilter"));
    places.TreePanel = form.findChild<QWidget*>(QStringLiteral("pnlTreeView"));
    places.ListPanel = form.findChild<QWidget*>(QStringLiteral("Panel2"));
    places.ExplorerTree = host->TreeView();
    places.ExplorerList = host->ListView();
    auto* panels = new TMainSearchPanels(host->Explorer(), places, &form);
    if (QToolBar* bar = panels->FlexToolBar())
        for (const char* name : {"acFlexFilterReset", "acFlexFilterRefresh", "acFlexFilterOpen", "acFlexFilterSave", "acFlexFilterSaveAs",
                                 "acFlexFilterNew", "acAddFlexFilter", "acUndock"})
            if (QAction* a = form.Action(QLatin1String(name)))
                bar->addAction(a);
    TMainForm* f = &form;
    QWidget* flexPage = places.FlexPage;
    panels->OnFlexActiveChange = [f, flexPage](bool active) {
        QTabWidget* pages = f->PageControl();
        // The index is -1 when the page is missing or not in the tab control at the moment; the
        // caption is then left alone.
        const int i = pages && flexPage ? pages->indexOf(flexPage) : -1;
        if (i >= 0)
            pages->setTabText(i, active ? TMainSearchPanels::tr("FlexFilter") + QStringLiteral(" (*)") : TMainSearchPanels::tr("FlexFilter"));
    };
    panels->OnFlexModifiedChange = [f](bool modified) {
        f->Frame().Actions().SetEnabled(QStringLiteral("acFlexFilterSave"), modified);
        f->Frame().Actions().SetEnabled(QStringLiteral("acFlexFilterSaveAs"), true);
        f->SyncActions();
    };
    QObject::connect(panels, &TMainSearchPanels::DisplayModeChanged, f, [f](int mode) { showDisplayMode(*f, mode); });
    // The sub-folder switch shows its state beside the file-system view's.
    if (QAction* a = form.Action(QStringLiteral("acShowFilesystemChildren")))
        a->setCheckable(true);
    form.Frame().Actions().SetEnabled(QStringLiteral("acFlexFilterSave"), false);
    form.Frame().Actions().SetEnabled(QStringLiteral("acFlexFilterSaveAs"), true);
    // The signal has not fired yet, so the actions are set once by hand for the present mode.
    showDisplayMode(form, host->Explorer()->DisplayMode());
    // The view the window closed with comes back once the start-up is done
    // (without the hint, which the command shows).
    bool stored = false;
    RunLogged([&stored] { stored = TDBRegistry::ReadDBBool(QStringLiteral("Settings"), QStringLiteral("FileSystemView"), false); });
    // With panels as its context the queued call is dropped if they are deleted before it runs.
    if (stored)
        QMetaObject::invokeMethod(panels, [panels] { panels->SetDisplayMode(1); }, Qt::QueuedConnection);
    return panels;
}

bool SearchPanelsStartEditingTree(TMainForm& form)
{
    TMainSearchPanels* p = SearchPanels(form);
    return p && p->FileSystemView() && p->StartFolderRename();
}

bool SearchPanelsRefreshTree(TMainForm& form)
{
    TMainSearchPanels* p = SearchPanels(form);
    return p && p->RefreshFileSystemView();
}

bool SearchPanelsSetDisplayMode(TMainForm& form, int mode)
{
    TMainSearchPanels* p = SearchPanels(form);
    // Unlike the two functions above, this one creates missing panels, so it can be called before
    // AttachSearchPanels. It still answers false while the window has no explorer host.
    if (!p)
        p = AttachSearchPanels(form);
    return p && p->SetDisplayMode(mode);
}
