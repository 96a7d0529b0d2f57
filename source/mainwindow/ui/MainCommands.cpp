// The main window's quick commands: stored short-cuts and tool bar, the
// repeat action, the key table and the menus that fill themselves.
#include "mainwindow/ui/MainCommands.h"

#include "core/Logging.h"
#include "core/MmkActions.h"
#include "core/Registry.h"
#include "database/LibraryLists.h"
#include "database/RowQueries.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/ToolbarConfig.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainSearch.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr const char* kSender = "TMainForm";
// Dynamic entries carry this property so that a rebuild removes exactly them.
constexpr const char* kDynamic = "mmkDynamic";

void RemoveDynamic(QMenu* menu)
{
    for (QAction* a : menu->actions())
        if (a->property(kDynamic).toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
}

void AddEntries(QMenu* menu, const QList<TMenuEntry>& entries, const std::function<void(const TMenuEntry&)>& click)
{
    for (const TMenuEntry& e : entries) {
        QAction* a = nullptr;
        if (e.Separator) {
            a = menu->addSeparator();
        } else if (!e.Children.isEmpty() || e.Tag == -1) {
            QMenu* sub = menu->addMenu(e.Caption);
            a = sub->menuAction();
            AddEntries(sub, e.Children, click);
        } else {
            a = menu->addAction(e.Caption);
            a->setToolTip(e.Hint);
            if (click)
                QObject::connect(a, &QAction::triggered, menu, [click, e] { click(e); });
        }
        a->setData(e.Tag);
        a->setEnabled(e.Enabled);
        a->setProperty(kDynamic, true);
        a->setProperty("imageIndex", e.Image);
    }
}

void SetEntryStates(QMenu* menu, const QHash<int, bool>& sampler, int disableId, bool allowAll)
{
    for (QAction* a : menu->actions()) {
        if (!a->property(kDynamic).toBool() || a->isSeparator())
            continue;
        if (a->menu()) {
            SetEntryStates(a->menu(), sampler, disableId, allowAll);
            continue;
        }
        const int id = a->data().toInt();
        a->setEnabled(id != disableId && (allowAll || sampler.value(id, false)));
    }
}

} // namespace

TMainCommands::TMainCommands(TMainForm& form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("MainCommands"));
    install();
}

TMainCommands::~TMainCommands() = default;

TMainCommands* TMainCommands::Of(TMainForm& form) { return form.findChild<TMainCommands*>(QStringLiteral("MainCommands"), Qt::FindDirectChildrenOnly); }

TMP3Explorer* TMainCommands::explorer() const { return m_form.ExplorerHost() ? m_form.ExplorerHost()->Explorer() : nullptr; }

bool TMainCommands::treeActive() const
{
    return m_form.ExplorerHost() && QApplication::focusWidget() == m_form.ExplorerHost()->TreeView();
}

bool TMainCommands::listActive() const
{
    return m_form.ExplorerHost() && QApplication::focusWidget() == m_form.ExplorerHost()->ListView();
}

bool TMainCommands::guard() const { return m_form.Frame().CanExecuteAction(); }

void TMainCommands::reloadTree()
{
    if (TMP3Explorer* e = explorer())
        e->RefreshTree(-1, -1, -1, QString(), QString(), true);
}

void TMainCommands::refreshFocusedNode()
{
    TMP3Explorer* e = explorer();
    if (!e)
        return;
    if (TExplorerNode* n = e->Tree()->Focused())
        e->RefreshNodeTracks(n, true);
    else
        reloadTree();
}

void TMainCommands::repaintList()
{
    if (m_form.ExplorerHost())
        m_form.ExplorerHost()->ListView()->viewport()->update();
}

void TMainCommands::beginTrans()
{
    if (TMP3Explorer* e = explorer())
        e->BeginTrans();
}

void TMainCommands::runAction(const QString& name)
{
    QAction* a = m_form.Action(name);
    if (a && a->isEnabled())
        a->trigger();
}

// ---- stored configuration --------------------------------------------------------

void TMainCommands::InitActions()
{
    QStringList names;
    for (QAction* a : m_form.actions())
        if (!a->objectName().isEmpty())
            names << a->objectName();
    const auto stored = toolbarcfg::LoadToolbarConfig(QStringLiteral("Main"), names);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        QAction* a = m_form.Action(it.key());
        if (!a)
            continue;
        if (it->HasShortcut)
            a->setShortcut(it->Shortcut == QKeyCombination() ? QKeySequence() : QKeySequence(it->Shortcut));
        if (it->Image >= 0) {
            a->setProperty("imageIndex", it->Image);
            m_form.Frame().Actions().SetImage(it.key(), it->Image);
        }
    }
    QToolBar* tools = m_form.findChild<QToolBar*>(QStringLiteral("ToolBarTools"));
    if (tools) {
        const QList<QAction*> old = tools->actions();
        for (int i = int(old.size()) - 1; i >= 0; --i)
            tools->removeAction(old.at(i));
        int buttons = 0, separators = 0;
        for (const QString& n : toolbarcfg::LoadToolbar(QStringLiteral("ToolbarR"), names)) {
            if (n == QLatin1String("*")) {
                tools->addSeparator();
                ++separators;
            } else {
                tools->addAction(m_form.Action(n));
                ++buttons;
            }
        }
        tools->setVisible(buttons + separators > 0);
        if (buttons + separators > 0)
            tools->setMinimumWidth(toolbarcfg::BandWidth(buttons, separators, 31));
    }
    if (QToolBar* main = m_form.findChild<QToolBar*>(QStringLiteral("ToolBarMain"))) {
        int buttons = 0, separators = 0;
        for (QAction* a : main->actions())
            if (a->isVisible())
                ++(a->isSeparator() ? separators : buttons);
        main->setMinimumWidth(toolbarcfg::BandWidth(buttons, separators, 31));
    }
    if (QToolBar* volume = m_form.findChild<QToolBar*>(QStringLiteral("ToolBarVolumePos")))
        volume->setVisible(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShowSliderControls"), true));
}

// ---- repeat action ----------------------------------------------------------------

void TMainCommands::SetMMKAction(TMmkAction* action)
{
    std::unique_ptr<TMmkAction> a(action);
    if (m_repeat && a) {
        bool same = false;
        try {
            same = m_repeat->IsSameAs(a.get());
        } catch (...) {
            LogCaught();
            WriteLog(kSender, LOG_WARN, QStringLiteral("SetMMKAction"));
        }
        if (same) {
            m_form.Frame().Status().SetPanel(2, QStringLiteral("F4: ") + a->GetCaption());
            return;
        }
    }
    m_repeat = std::move(a);
    const QString text = m_repeat ? QStringLiteral("F4: ") + m_repeat->GetCaption() : QString();
    m_form.Frame().Status().SetPanel(2, text);
}

// ---- keys -------------------------------------------------------------------------

bool TMainCommands::HandleKey(QKeyEvent* event)
{
    EnsureWired();
    using namespace keytable;
    TKeyState st;
    st.WindowEnabled = m_form.isEnabled();
    st.Blocked = m_form.Frame().Jobs().Locked() || QApplication::activeModalWidget() != nullptr;
    TMP3Explorer* e = explorer();
    st.LibraryHighlighted = e && e->IsLibraryHighlighted();
    st.FileSystemView = e && e->DisplayMode() == 1;
    st.RepeatAction = m_repeat != nullptr;
    st.Enabled = [this](const QString& name) {
        if (QAction* a = m_form.Action(name))
            return a->isEnabled();
        if (QAction* a = m_form.EntryAction(name))
            return a->isEnabled();
        return false;
    };
    QWidget* focus = QApplication::focusWidget();
    TKeyFocus kf = kfOther;
    if (treeActive())
        kf = kfTree;
    else if (listActive())
        kf = kfList;
    else if (focus && focus->objectName() == QLatin1String("SearchBox"))
        kf = kfSearchBox;
    else if (focus && focus->objectName() == QLatin1String("sQuickfilterTree"))
        kf = kfTreeQuickFilter;
    else if (focus && focus->objectName() == QLatin1String("sTags"))
        kf = kfTagEdit;
    else if (focus && focus->objectName().startsWith(QLatin1String("sSearch")))
        kf = kfQuickSearchEdit;
    else if (focus && focus->objectName() == QLatin1String("sPlaylistEditorQuickfilter"))
        kf = kfPlaylistFilter;
    const TKeyDecision d = Decide(event->key(), event->modifiers(), kf, st);
    if (d.Command.isEmpty())
        return d.Consumed;
    const QString c = d.Command;
    bool consumed = d.Consumed;
    m_form.Frame().EnableActions();
    m_form.SyncActions();
    if (c.startsWith(QLatin1String("ac"))) {
        if (c == QLatin1String("acDeleteTree") || c == QLatin1String("acDeleteList")) {
            if (event->modifiers() & Qt::ShiftModifier && e)
                e->CancelEditNodes();
        }
        runAction(c);
    } else if (c == QLatin1String("cancel-cut-copy")) {
        CancelCutOrCopy();
    } else if (c == QLatin1String("cancel-edit")) {
        if (e)
            e->CancelEditNodes();
    } else if (c.startsWith(QLatin1String("rating:"))) {
        if (e) {
            e->CancelEditNodes();
            e->SetRatingOfSelected(c.mid(7).toInt());
        }
    } else if (c.startsWith(QLatin1String("page:"))) {
        togglePage(c.at(5).unicode() - 'A');
    } else if (c.startsWith(QLatin1String("repeat:"))) {
        if (m_repeat && m_form.ExplorerHost()) {
            const bool fromTree = c.endsWith(QLatin1String("tree"));
            QObject* view = fromTree ? static_cast<QObject*>(m_form.ExplorerHost()->TreeView()) : m_form.ExplorerHost()->ListView();
            m_repeating = true;
            RunLogged([&] { m_repeat->Execute(view, fromTree); });
            m_repeating = false;
        }
    } else if (c.startsWith(QLatin1String("popup"))) {
        const int colon = c.indexOf(QLatin1Char(':'));
        const QString kind = c.left(colon), entry = c.mid(colon + 1);
        if (kind == QLatin1String("popup-tree"))
            PopupMenuTreePopup();
        else if (kind == QLatin1String("popup-list"))
            PopupMenuListPopup();
        QAction* a = m_form.EntryAction(entry);
        if (a && a->isEnabled()) {
            const bool moveMenu = entry == QLatin1String("Sendenan1") || entry == QLatin1String("mnSendTracksToFolder");
            PopupSubmenu(entry, moveMenu ? QCoreApplication::translate("TMainForm", "Verschieben in: ") : QString());
        } else {
            consumed = false;
        }
    } else if (c == QLatin1String("toggle-folder-checkboxes")) {
        m_folderCheckBoxes = !m_folderCheckBoxes;
        SetFolderCheckBoxes(m_folderCheckBoxes);
    } else {
        // Commands of panels that are not part of this window yet.
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Key command %1: not available").arg(c));
    }
    return consumed;
}

void TMainCommands::togglePage(int slot)
{
    QTabWidget* pages = m_form.PageControl();
    if (!pages || slot < 0 || slot > 2)
        return;
    int& remembered = m_pages[slot];
    if (slot == 1) {
        if (pages->currentIndex() != 0) {
            remembered = pages->currentIndex();
            m_switchingPage = true;
            pages->setCurrentIndex(0);
            m_switchingPage = false;
        } else if (remembered >= 0) {
            pages->setCurrentIndex(remembered);
            remembered = -1;
        }
        return;
    }
    const QString name = slot == 0 ? QStringLiteral("tsPlayerInfo") : QStringLiteral("tsFlexFilter");
    QWidget* sheet = nullptr;
    for (QWidget* w : m_form.PageSheetWidgets())
        if (w->objectName() == name)
            sheet = w;
    if (!sheet)
        return;
    if (pages->currentWidget() == sheet) {
        if (remembered >= 0)
            pages->setCurrentIndex(remembered);
        remembered = -1;
    } else {
        const int saved = pages->currentIndex();
        m_switchingPage = true;
        m_form.SelectPage(name);
        m_switchingPage = false;
        remembered = saved;
    }
}

void TMainCommands::SetFolderCheckBoxes(bool on)
{
    // The explorer's tree shows no check boxes yet; the flag is kept for it.
    m_folderCheckBoxes = on;
}

// ---- pop-ups --------------------------------------------------------------------------

QStringList TMainCommands::MenuLines(QMenu* menu) const
{
    QStringList lines;
    std::function<void(QMenu*, int)> walk = [&](QMenu* m, int level) {
        for (QAction* a : m->actions()) {
            if (!a->isVisible())
                continue;
            const QString indent(level * 2, QLatin1Char(' '));
            if (a->isSeparator()) {
                lines << indent + QStringLiteral("-");
                continue;
            }
            lines << indent + a->text() + QLatin1Char('|') + QString::number(a->isEnabled() ? 1 : 0);
            if (a->menu())
                walk(a->menu(), level + 1);
        }
    };
    if (menu)
        walk(menu, 0);
    return lines;
}

void TMainCommands::PopupSubmenu(const QString& entry, const QString& prefix)
{
    m_lastPopup = entry;
    QMenu* source = m_form.Menu(entry);
    if (!source)
        return;
    auto* popup = new QMenu(&m_form);
    popup->setObjectName(QStringLiteral("PopupSubmenu"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    const QString head = prefix.isEmpty() ? QString() : prefix;
    for (QAction* a : source->actions()) {
        if (a->isSeparator()) {
            popup->addSeparator();
            continue;
        }
        if (a->menu()) {
            // Kept sub-menus: the group's entries follow it.
            QMenu* sub = popup->addMenu(head + a->text());
            for (QAction* c : a->menu()->actions())
                sub->addAction(c);
            continue;
        }
        QAction* copy = popup->addAction(head + a->text());
        copy->setEnabled(a->isEnabled());
        connect(copy, &QAction::triggered, a, &QAction::trigger);
    }
    QPoint at = QCursor::pos();
    if (m_form.ExplorerHost()) {
        TExplorerView* view = listActive() ? m_form.ExplorerHost()->ListView() : m_form.ExplorerHost()->TreeView();
        const QRect r = view->visualRect(view->currentIndex());
        if (r.isValid())
            at = view->viewport()->mapToGlobal(r.bottomLeft());
    }
    popup->popup(at);
}

void TMainCommands::insertSendToFolder(QMenu* menu, int disableId, bool allowAll)
{
    if (!menu)
        return;
    TIdStringList folders;
    RunLogged([&] { FillFolderList(folders, true, true); });
    QHash<int, bool> sampler;
    QList<menufill::TFolderItem> items;
    for (int i = 0; i < folders.Count(); ++i) {
        const int id = folders.Id(i);
        const bool s = IsSamplerFolder(id);
        sampler.insert(id, s);
        items << menufill::TFolderItem{id, folders.Text(i), s};
    }
    const QString key = QString::number(quintptr(menu));
    if (!m_folderCache.Check(key, int(items.size()))) {
        RemoveDynamic(menu);
        QList<TMenuEntry> entries = menufill::BuildFolderEntries(items);
        // The move itself belongs to the move commands, which bind the entries' click.
        AddEntries(menu, entries, [this](const TMenuEntry& e) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("Move to folder %1").arg(e.Tag));
            emit MoveToFolderChosen(e.Tag);
        });
    }
    SetEntryStates(menu, sampler, disableId, allowAll);
}

void TMainCommands::fillSendToDirectoryMenu(QMenu* menu)
{
    if (!menu)
        return;
    RemoveDynamic(menu);
    const QStringList last = RegistryReadStringDefault(QStringLiteral("Storage\\Explorer"), QStringLiteral("LastDirectories"), QString())
                                 .split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    AddEntries(menu, menufill::BuildSendToDirectoryEntries(menufill::ExportMountPoints(), last), [](const TMenuEntry& e) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Export to %1").arg(e.Hint));
    });
}

void TMainCommands::fillPlaylistMenu(QMenu* menu, int designed)
{
    Q_UNUSED(designed);
    if (!menu)
        return;
    RemoveDynamic(menu);
    const QStringList files = RegistryReadStringDefault(QStringLiteral("Storage\\Explorer"), QStringLiteral("RecentPlaylistFiles"), QString())
                                  .split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    AddEntries(menu, menufill::BuildPlaylistEntries(files), {});
}

void TMainCommands::fillTagsMenu(QMenu* menu)
{
    if (!menu)
        return;
    RemoveDynamic(menu);
    const QStringList names = RegistryReadStringDefault(QStringLiteral("Storage\\Explorer"), QStringLiteral("RecentTagNames"), QString())
                                  .split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    AddEntries(menu, menufill::BuildTagEntries(names), {});
}

void TMainCommands::fillSortMenu()
{
    QMenu* menu = m_form.Menu(QStringLiteral("mnSortList"));
    if (!menu || !m_form.ExplorerHost())
        return;
    RemoveDynamic(menu);
    TExplorerView* list = m_form.ExplorerHost()->ListView();
    QHeaderView* header = list->header();
    QList<menufill::TColumnItem> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        columns << menufill::TColumnItem{logical, list->model()->headerData(logical, Qt::Horizontal).toString()};
    }
    AddEntries(menu, menufill::BuildSortEntries(columns), [list](const TMenuEntry& e) {
        QHeaderView* h = list->header();
        const bool same = h->sortIndicatorSection() == e.Tag;
        const Qt::SortOrder order = same && h->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        list->sortByColumn(e.Tag, order);
    });
}

void TMainCommands::PopupMenuTreePopup()
{
    EnsureWired();
    TMP3Explorer* e = explorer();
    m_form.Frame().EnableActions();
    m_form.SyncActions();
    if (QAction* a = m_form.EntryAction(QStringLiteral("mnTreeSendToArtist")))
        a->setEnabled(false);
    if (!e)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    TExplorerNode* n = e->Tree()->Focused();
    const bool fsView = e->DisplayMode() == 1;
    if (n) {
        fillSendToDirectoryMenu(m_form.Menu(QStringLiteral("mnDirectory1")));
        if (n->Data) {
            const TNodeData& d = *n->Data;
            if ((d.ArtistID != -1 || (d.AlbumID != -1 && d.Sampler)) && !d.Deleted) {
                if (QAction* a = m_form.EntryAction(QStringLiteral("mnTreeSendToArtist")))
                    a->setEnabled(!m_form.Frame().Actions().Item(QStringLiteral("acReadOnlyMode")).Checked);
                if (!fsView) {
                    insertSendToFolder(m_form.Menu(QStringLiteral("Sendenan1")), d.ID, true);
                    insertSendToFolder(m_form.Menu(QStringLiteral("mnSendToFolder")), d.ID, true);
                }
                fillPlaylistMenu(m_form.Menu(QStringLiteral("mnPlaylist1")), 4);
            }
            if (d.ID != -1 && d.ArtistID == -1 && d.AlbumID == -1 && !d.Deleted && !fsView) {
                const bool allowAll = !IsSamplerFolder(d.ID);
                insertSendToFolder(m_form.Menu(QStringLiteral("Sendenan1")), d.ID, allowAll);
                insertSendToFolder(m_form.Menu(QStringLiteral("mnSendToFolder")), d.ID, allowAll);
            }
        }
    }
    fillTagsMenu(m_form.Menu(QStringLiteral("mnTags1")));
}

void TMainCommands::PopupMenuListPopup()
{
    EnsureWired();
    TMP3Explorer* e = explorer();
    m_form.Frame().EnableActions();
    m_form.SyncActions();
    if (!e)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    int folderId = -1;
    if (TExplorerNode* n = e->List()->Focused()) {
        if (!n->Track)
            return;
        folderId = n->Track->FolderID;
        if (n->Track->ArtistID != -1 && !n->Track->Deleted)
            fillSendToDirectoryMenu(m_form.Menu(QStringLiteral("mnDirectory2")));
    }
    fillPlaylistMenu(m_form.Menu(QStringLiteral("mnPlaylist2")), 4);
    if (QAction* a = m_form.EntryAction(QStringLiteral("mnFindMore")))
        a->setEnabled(e->List()->Focused() != nullptr);
    for (const char* name : {"mnSendTracksToFolder", "mnSendToFolder"}) {
        QMenu* m = m_form.Menu(QLatin1String(name));
        if (!m)
            continue;
        if (e->DisplayMode() == 1)
            RemoveDynamic(m);
        else
            insertSendToFolder(m, folderId, true);
    }
    fillTagsMenu(m_form.Menu(QStringLiteral("mnTags2")));
}

void TMainCommands::PopupMenuHeaderPopup(int clicked)
{
    EnsureWired();
    TMP3Explorer* e = explorer();
    if (!e || !m_form.ExplorerHost())
        return;
    QHeaderView* h = m_form.ExplorerHost()->ListView()->header();
    const int sortColumn = h->isSortIndicatorShown() ? h->sortIndicatorSection() : -1;
    const int defaultOrder = e->SortArtistAlbumTrack() ? 1 : (e->SortAlbumTrack() ? 2 : 0);
    const auto s = menufill::HeaderPopupState(clicked, sortColumn, h->sortIndicatorOrder() == Qt::AscendingOrder, defaultOrder);
    auto set = [this](const char* name, bool enabled, bool checked) {
        if (QAction* a = m_form.EntryAction(QLatin1String(name))) {
            a->setEnabled(enabled);
            a->setCheckable(true);
            a->setChecked(checked);
        }
    };
    if (QAction* a = m_form.EntryAction(QStringLiteral("Ausblenden1"))) {
        a->setEnabled(s.HideEnabled);
        a->setData(s.HideTag);
    }
    set("mnSortAsc", s.SortAscEnabled, s.SortAscChecked);
    set("mnSortDesc", s.SortDescEnabled, s.SortDescChecked);
    set("mnDefSortIAT", s.DefIATEnabled, s.DefIATChecked);
    set("mnDefSortAT", s.DefATEnabled, s.DefATChecked);
    if (e->DisplayMode() == 1)
        if (QMenu* m = m_form.Menu(QStringLiteral("Sendenan1")))
            RemoveDynamic(m);
}

void TMainCommands::PopupMenu1Popup()
{
    EnsureWired();
    TMP3Explorer* e = explorer();
    const bool selected = e && e->List()->SelectedCount() > 0;
    for (const char* off : {"acOpenWith", "acExploreMetadata", "acRenameMeta", "acMoveMeta", "acDeleteOtherMeta", "acShowImageViewer"})
        if (QAction* a = m_form.Action(QLatin1String(off)))
            a->setEnabled(false);
    for (const char* off : {"mnChangeCover", "mnCopyPic", "mnPastePic"})
        if (QAction* a = m_form.EntryAction(QLatin1String(off)))
            a->setEnabled(false);
    for (const char* sel : {"acEditEmbeddedAlbumCovers", "acMultiPicEditor"})
        if (QAction* a = m_form.Action(QLatin1String(sel)))
            a->setEnabled(selected);
    if (QAction* a = m_form.Action(QStringLiteral("acOpenWith")))
        a->setText(QCoreApplication::translate("TMainForm", "Öffnen mit") + QStringLiteral("..."));
}
