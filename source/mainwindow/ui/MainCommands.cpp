// The main window's quick commands: stored short-cuts and tool bar, the
// repeat action, the key table and the menus that fill themselves.
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainActionHandlers.h"

#include "analysis/ui/AlbumInfoForm.h"
#include "core/Logging.h"
#include "core/MmkActions.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "database/LibraryLists.h"
#include "database/RowQueries.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ListColumns.h"
#include "explorer/ui/ExplorerView.h"
#include "explorer/ui/SearchBox.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/ToolbarControlsOptions.h"
#include "settingsui/ToolbarConfig.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "mainwindow/ui/MainSearch.h"
#include "mainwindow/WindowState.h"
#include "core/ExecuteProgram.h"
#include "database/Query.h"
#include "explorer/FileDragDrop.h"
#include "player/PlaylistEditor.h"
#include "player/ui/PlaylistPanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr const char* kSender = "TMainForm";
} // namespace

// The object is a Qt child of the form, which therefore deletes it. Of() finds it by the object
// name set here, so the name must stay the same in both places.
TMainCommands::TMainCommands(TMainForm& form) : QObject(&form), m_form(form)
{
    setObjectName(QStringLiteral("MainCommands"));
    install();
}

TMainCommands::~TMainCommands() = default;

// Gives nullptr while the form has no such child. The search covers direct children, so an object
// of that name deeper in the window is not taken.
TMainCommands* TMainCommands::Of(TMainForm& form) { return form.findChild<TMainCommands*>(QStringLiteral("MainCommands"), Qt::FindDirectChildrenOnly); }

// Gives nullptr as long as the window has no explorer host, so callers check the result before
// they use it.
TMP3Explorer* TMainCommands::explorer() const { return m_form.ExplorerHost() ? m_form.ExplorerHost()->Explorer() : nullptr; }

// The focus widget must be the tree view itself. While an editor inside the tree has the focus
// this is false, and HandleKey then does not treat the key as a tree key.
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
    // A reload rebuilds the folder nodes: folders may have changed and the
    // tree shows no check boxes.
    m_folderMenus.Clear();
    m_folderCheckBoxes = false;
    if (TMP3Explorer* e = explorer())
        e->RefreshTree(-1, -1, -1, QString(), QString(), true);
}

void TMainCommands::refreshFocusedNode()
{
    TMP3Explorer* e = explorer();
    if (!e)
        return;
    // Reading one node again is enough while a node has the focus; without one there is nothing to
    // narrow the refresh to and the whole tree is reloaded.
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
    // An unknown name or a disabled action is passed over silently, so callers that depend on the
    // current state refresh the actions first, as HandleKey does.
    QAction* a = m_form.Action(name);
    if (a && a->isEnabled())
        a->trigger();
}

// ---- stored configuration --------------------------------------------------------

void TMainCommands::InitActions()
{
    // Stored entries are matched by object name, so actions without one take no part, and a stored
    // entry whose action the window lacks is skipped. The names also limit what the tool bar below
    // can load.
    QStringList names;
    for (QAction* a : m_form.actions())
        if (!a->objectName().isEmpty())
            names << a->objectName();
    const auto stored = toolbarcfg::LoadToolbarConfig(QStringLiteral("Main"), names);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        QAction* a = m_form.Action(it.key());
        if (!a)
            continue;
        if (it->HasShortcut) {
            // The stored key stands for the first of the action's keys: when
            // it is unchanged the further keys stay.
            const QKeySequence key = it->Shortcut == QKeyCombination() ? QKeySequence() : QKeySequence(it->Shortcut);
            // setShortcut replaces the whole key list with one key. An action with F5 and Ctrl+R
            // keeps both when F5 is stored, but has F6 alone when F6 is stored. A stored empty
            // combination removes the keys.
            if (a->shortcuts().value(0) != key)
                a->setShortcut(key);
        }
        // A negative index means that no image is stored, and the action keeps its own. The index
        // goes to the action's property and to the frame's action set, so that both agree.
        if (it->Image >= 0) {
            a->setProperty("imageIndex", it->Image);
            m_form.Frame().Actions().SetImage(it.key(), it->Image);
        }
    }
    QToolBar* tools = m_form.findChild<QToolBar*>(QStringLiteral("ToolBarTools"));
    if (tools) {
        const QList<QAction*> old = tools->actions();
        for (int i = int(old.size()) - 1; i >= 0; --i) {
            tools->removeAction(old.at(i));
            // Separators that addSeparator made belong to the bar and would pile up with each new
            // call, so they are freed. The other actions are just taken off the bar, because the
            // window goes on using them.
            if (old.at(i)->isSeparator() && old.at(i)->parent() == tools)
                old.at(i)->deleteLater();
        }
        int buttons = 0, separators = 0;
        for (const QString& n : toolbarcfg::LoadToolbar(QStringLiteral("ToolbarR"), names)) {
            // An asterisk in the stored list stands for a separator: "acA", "*", "acB" gives two
            // buttons and one separator, and the bar's width is computed from these two counts.
            if (n == QLatin1String("*")) {
                tools->addSeparator();
                ++separators;
            } else {
                tools->addAction(m_form.Action(n));
                ++buttons;
            }
        }
        // A bar with nothing on it is hidden instead of leaving an empty band.
        tools->setVisible(buttons + separators > 0);
        if (buttons + separators > 0)
            tools->setMinimumWidth(toolbarcfg::BandWidth(buttons, separators, 31));
    }
    layoutMainBand();
    if (QToolBar* volume = m_form.findChild<QToolBar*>(QStringLiteral("ToolBarVolumePos")))
        volume->setVisible(TToolbarControlsOptions::Load().ShowSliderControls);
}

void TMainCommands::layoutMainBand()
{
    QToolBar* main = m_form.findChild<QToolBar*>(QStringLiteral("ToolBarMain"));
    if (!main)
        return;
    // The full band is remembered on the first call, before an entry is left out. Reading it from
    // the bar later would lose the player buttons for good once they had been hidden.
    if (m_mainBand.isEmpty())
        m_mainBand = main->actions();
    // The player buttons and the separator before them show with the setting.
    const bool player = TToolbarControlsOptions::Load().ShowPlayerControls;
    const QStringList playerButtons = {QStringLiteral("acPlayPreviousTrack"), QStringLiteral("acPlayFile"), QStringLiteral("acStopPlaying"),
                                       QStringLiteral("acPlayNextTrack")};
    for (QAction* a : main->actions())
        main->removeAction(a);
    int buttons = 0, separators = 0;
    for (int i = 0; i < m_mainBand.size(); ++i) {
        QAction* a = m_mainBand.at(i);
        // A separator counts as the player's when the entry right after it is a player button.
        // With the controls switched off, "acA, separator, acPlayPreviousTrack, acPlayFile"
        // shrinks to "acA", with no separator left at the end.
        const bool playerSeparator = a->isSeparator() && i + 1 < m_mainBand.size() && playerButtons.contains(m_mainBand.at(i + 1)->objectName());
        if (!player && (playerButtons.contains(a->objectName()) || playerSeparator))
            continue;
        main->addAction(a);
        // Invisible actions keep their place on the bar but do not count towards its width.
        if (a->isVisible())
            ++(a->isSeparator() ? separators : buttons);
    }
    // Band 0: minimum width and width from its visible buttons.
    const int width = toolbarcfg::BandWidth(buttons, separators, 31);
    main->setMinimumWidth(width);
    main->resize(width, main->height());
}

// ---- repeat action ----------------------------------------------------------------

void TMainCommands::SetMMKAction(TMmkAction* action)
{
    // The method owns the action from here on, so it is freed on the early return too, when the
    // action held already is the same. Passing nullptr clears the repeat action and its texts.
    std::unique_ptr<TMmkAction> a(action);
    if (m_repeat && a) {
        bool same = false;
        try {
            // A comparison that throws counts as different: it is logged, and the new action
            // replaces the old one.
            same = m_repeat->IsSameAs(a.get());
        } catch (...) {
            LogCaught();
            WriteLog(kSender, LOG_WARN, QStringLiteral("SetMMKAction"));
        }
        if (same) {
            // The action held stays and the new one is dropped, but the panel shows the new one's
            // caption, which can differ.
            m_form.Frame().Status().SetPanel(2, QStringLiteral("F4: ") + a->GetCaption());
            return;
        }
    }
    // An action may set its successor from within its own Execute. Freeing it at that moment would
    // destroy an object whose method is still running, so it is parked in m_retired until
    // HandleKey is back from the call.
    if (m_repeating && m_repeat)
        m_retired.push_back(std::move(m_repeat));
    m_repeat = std::move(a);
    const QString text = m_repeat ? QStringLiteral("F4: ") + m_repeat->GetCaption() : QString();
    m_form.Frame().Status().SetPanel(2, text);
    // The status bar shows hints exactly while this hint is set.
    if (QStatusBar* bar = m_form.statusBar())
        bar->setToolTip(text);
}

// ---- keys -------------------------------------------------------------------------

bool TMainCommands::HandleKey(QKeyEvent* event)
{
    // Gathers the window's state and the place of the focus into plain values, lets Decide turn
    // the key into a command name, and runs that command. The result tells whether the key is used
    // up; some branches change what Decide said about it.
    EnsureWired();
    using namespace keytable;
    TKeyState st;
    st.WindowEnabled = m_form.isEnabled();
    st.Blocked = m_form.Frame().Jobs().Locked() || QApplication::activeModalWidget() != nullptr;
    TMP3Explorer* e = explorer();
    st.LibraryHighlighted = e && e->IsLibraryHighlighted();
    st.FileSystemView = e && e->DisplayMode() == 1;
    st.RepeatAction = m_repeat != nullptr;
    if (TMainSearch* search = m_form.Search()) {
        st.ResultPopupExists = search->Popup() != nullptr;
        st.ResultPopupVisible = search->Popup() && search->Popup()->isVisible();
        st.LookupIndex = search->IndexReady();
    }
    // Rows that ask whether an entry is enabled look at the states of this
    // moment: the actions are brought up to date first (once).
    bool enabledFresh = false;
    // The lambda refers to a local flag and must not outlive this call. A name is looked up among
    // the actions first, then among the menu entries; one found in neither counts as disabled.
    st.Enabled = [this, &enabledFresh](const QString& name) {
        if (!enabledFresh) {
            enabledFresh = true;
            m_form.Frame().EnableActions();
            m_form.SyncActions();
        }
        if (QAction* a = m_form.Action(name))
            return a->isEnabled();
        if (QAction* a = m_form.EntryAction(name))
            return a->isEnabled();
        return false;
    };
    QWidget* focus = QApplication::focusWidget();
    // The two views are recognised by identity, the other inputs by object name. A renamed input
    // would fall back to kfOther and lose its special keys. The "sSearch" test is a prefix match
    // and covers a whole group of fields.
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
    else if (focus && (focus->objectName() == QLatin1String("sPlaylistEditorQuickfilter")
                       || focus->objectName() == QLatin1String("ePlaylistQuickSearch")))
        kf = kfPlaylistFilter;
    else if (focus && focus->objectName() == QLatin1String("PlaylistTree"))
        kf = kfPlaylistTree;
    const TKeyDecision d = Decide(event->key(), event->modifiers(), kf, st);
    // A key can be used up without a command, so the decision's own flag is returned here, not
    // simply false.
    if (d.Command.isEmpty())
        return d.Consumed;
    const QString c = d.Command;
    bool consumed = d.Consumed;
    // Decide may not have asked for a state, so the actions are brought up to date here in any
    // case: runAction and the pop-up branch act on the enabled state.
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
            // The number starts after the seven characters of "rating:", so "rating:4" sets 4. The
            // open edit has been cancelled before the selected titles change.
            e->SetRatingOfSelected(c.mid(7).toInt());
        }
    } else if (c.startsWith(QLatin1String("page:"))) {
        // The letter after "page:" becomes a slot number: "page:A" is 0, "page:B" is 1 and
        // "page:C" is 2. togglePage ignores slots outside that range.
        togglePage(c.at(5).unicode() - 'A');
    } else if (c.startsWith(QLatin1String("repeat:"))) {
        if (m_repeat && m_form.ExplorerHost()) {
            const bool fromTree = c.endsWith(QLatin1String("tree"));
            QObject* view = fromTree ? static_cast<QObject*>(m_form.ExplorerHost()->TreeView()) : m_form.ExplorerHost()->ListView();
            // While this flag is set, SetMMKAction parks a replaced action instead of freeing it.
            // The list of parked actions may be emptied only after Execute has returned.
            m_repeating = true;
            RunLogged([&] { m_repeat->Execute(view, fromTree); });
            m_repeating = false;
            // An action replaced while it ran is freed only now.
            m_retired.clear();
        }
    } else if (c.startsWith(QLatin1String("popup"))) {
        // For "popup-tree:Sendenan1" the colon is at index 10, which gives the kind "popup-tree"
        // and the entry "Sendenan1". The view's pop-up method runs before the enabled test, since
        // it fills the sub-menus and sets entry states.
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
            // A missing or disabled entry opens nothing, and the key is left for others to handle.
            consumed = false;
        }
    } else if (c == QLatin1String("toggle-folder-checkboxes")) {
        m_folderCheckBoxes = !m_folderCheckBoxes;
        SetFolderCheckBoxes(m_folderCheckBoxes);
    } else if (c.startsWith(QLatin1String("playlist-")) || c.startsWith(QLatin1String("reset-playlist-filter"))
               || c == QLatin1String("redirect-playlist-filter")) {
        // The call stands before the "or" so that it runs even when the key already counts as used
        // up.
        consumed = playlistKey(c, event) || consumed;
    } else if (c.startsWith(QLatin1String("result-")) || c == QLatin1String("lookup") || c == QLatin1String("close-result-popup")) {
        searchBoxKey(c, event);
    } else if (c == QLatin1String("tag-add") || c == QLatin1String("tag-remove") || c == QLatin1String("tag-set")) {
        // The command's three forms are passed as 0 for add, 1 for remove and 2 for set.
        TagCommand(c == QLatin1String("tag-add") ? 0 : c == QLatin1String("tag-remove") ? 1 : 2);
    } else if (c == QLatin1String("move-tree-nodes")) {
        MoveTreeNodesToArtistOrAlbum();
    } else if (c == QLatin1String("move-list-titles")) {
        // The explorer's own move of the list's titles: its artist and album dialog.
        TExplorerNode* row = e ? e->List()->Focused() : nullptr;
        // A focused row alone is not enough: the list needs a selection too, and the dialog
        // callback must have been set.
        if (row && e->List()->SelectedCount() > 0 && e->OnArtistAlbumDialog)
            e->OnArtistAlbumDialog(row, ColArtist, true);
    } else if (c == QLatin1String("reset-all-filters")) {
        if (e)
            e->CancelEditNodes();
        runAction(QStringLiteral("acResetAllFilter"));
    } else if (c == QLatin1String("album-info")) {
        // A new window each time, owned by this one; it frees itself when closed.
        if (e)
            e->CancelEditNodes();
        CreateMmkForm<TAlbumInfoForm>(&m_form)->show();
    } else if (c == QLatin1String("highlight-none")) {
        if (e) {
            e->CancelEditNodes();
            e->SetHighlightLibrary(-1);
        }
    } else if (const auto run = m_keyCommands.value(c)) {
        // The table is searched after the names handled above, so an entry under one of those
        // names would not be reached. The registered function itself decides whether the key is
        // used up.
        consumed = run();
    } else {
        // Commands of panels that are not part of this window yet.
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Key command %1: not available").arg(c));
    }
    return consumed;
}

bool TMainCommands::searchBoxKey(const QString& command, QKeyEvent* event)
{
    TMainSearch* search = m_form.Search();
    // Gives false when there is no search or when a result command finds no visible pop-up.
    // Looking up the text and closing the pop-up come before the visibility test, because they do
    // not depend on it.
    if (!search)
        return false;
    TSearchResultPopupForm* popup = search->Popup();
    const bool visible = popup && popup->isVisible();
    if (command == QLatin1String("lookup")) {
        search->LookupBoxText();
    } else if (command == QLatin1String("close-result-popup")) {
        // close() reports false when the window refused to close; the search then lets go of the
        // pop-up itself.
        if (popup && !popup->close())
            search->ForgetPopup();
    } else if (!visible) {
        return false;
    } else if (command == QLatin1String("result-prev-page") || command == QLatin1String("result-next-page")
               || command == QLatin1String("result-prev") || command == QLatin1String("result-next")) {
        // The pop-up moves by the key and its Ctrl (by group) as the event
        // carries them, not as the keyboard is held when the event is handled.
        popup->HandleBoxKey(event);
    } else if (command == QLatin1String("result-send-end")) {
        popup->SendToPlaylist(false);
    } else if (command == QLatin1String("result-send-next")) {
        popup->SendToPlaylist(true);
    } else if (command == QLatin1String("result-play-first")) {
        TSearchBox* box = search->SearchBox();
        // Text in the box does not suffice: the box must be in its search state as well, otherwise
        // the first result is not played.
        if (box && box->SearchActive() && !box->currentText().isEmpty())
            popup->PlayFirstResult();
    }
    return true;
}

bool TMainCommands::playlistKey(const QString& command, QKeyEvent* event)
{
    TMainFormPlayer* player = TMainFormPlayer::Of(m_form);
    TPlaylistPanel* panel = player ? player->Panel() : nullptr;
    // False means that there is no playlist panel. With a panel the method gives true even for a
    // command it does not know, which is logged.
    if (!panel)
        return false;
    if (command == QLatin1String("redirect-playlist-filter")) {
        // Typing in the playlist starts its quick filter with the typed key,
        // sent to the filter as a key event of this program only.
        panel->FilterEdit()->setFocus();
        // The focus moves first, then the filter gets a copy of the key, so the first typed
        // character is not lost. sendEvent delivers before it returns, which is why the copy can
        // live on the stack.
        QKeyEvent again(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(), ushort(event->count()));
        QCoreApplication::sendEvent(panel->FilterEdit(), &again);
    } else if (command == QLatin1String("reset-playlist-filter-focus-tree")) {
        panel->ResetFilter();
        panel->List()->setFocus();
    } else if (command == QLatin1String("reset-playlist-filter")) {
        panel->ResetFilter();
    } else if (command.startsWith(QLatin1String("playlist-up")) || command.startsWith(QLatin1String("playlist-down"))
               || command.startsWith(QLatin1String("playlist-page-"))) {
        // The filter keeps the focus; the playlist's selection follows.
        TPlaylistEditor* editor = panel->Editor();
        QList<bool> visible;
        visible.reserve(editor->Count());
        for (int i = 0; i < editor->Count(); ++i) {
            PPENode n = editor->NodeAt(i);
            // The list has one entry for each row, so an index in it is a row number. A row
            // without a node counts as hidden and is not a target.
            visible << (n && !n->Hidden);
        }
        const bool page = command.startsWith(QLatin1String("playlist-page-"));
        const bool up = command == QLatin1String("playlist-up") || command == QLatin1String("playlist-page-up");
        int pageRows = 0;
        if (page) {
            const int rowHeight = qMax(1, panel->List()->verticalHeader()->defaultSectionSize());
            // A viewport 300 pixels high with rows of 22 gives a page of 13 rows. Both values are
            // held at 1 or more, against a division by zero and a page of no rows. For single
            // steps pageRows stays 0.
            pageRows = qMax(1, panel->List()->viewport()->height() / rowHeight);
        }
        PPENode focused = editor->FocusedNode();
        // Without a focused node the search starts from row -1. A negative result means that there
        // is no target, and focus and scroll position stay as they are.
        const int row = keytable::PlaylistTarget(visible, focused ? focused->Row : -1, up ? -1 : 1, pageRows);
        if (PPENode n = row >= 0 ? editor->NodeAt(row) : nullptr) {
            editor->FocusNode(n);
            panel->SyncFromModel();
            panel->List()->scrollTo(editor->index(row, 0));
        }
    } else if (command == QLatin1String("playlist-remove")) {
        panel->RemoveSelected();
    } else {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Key command %1: not available").arg(command));
    }
    return true;
}

// Slot 1 switches between the first page and the page last left; slots 0 and 2 switch between a
// named sheet and the page shown before it. Each slot has its own remembered index, where -1
// stands for none.
void TMainCommands::togglePage(int slot)
{
    QTabWidget* pages = m_form.PageControl();
    if (!pages || slot < 0 || slot > 2)
        return;
    int& remembered = m_pages[slot];
    if (slot == 1) {
        // Called on page 3, this stores 3 and shows page 0; the next call goes back to page 3 and
        // sets the memory to -1. On page 0 with nothing stored, nothing happens.
        if (pages->currentIndex() != 0) {
            remembered = pages->currentIndex();
            // The tab widget reports the page change while setCurrentIndex is still running, so
            // the flag has to be set around the call to mark the change as this method's own.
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
        // The sheet is showing already, so the call leads back. With no page remembered the sheet
        // stays in front.
        if (remembered >= 0)
            pages->setCurrentIndex(remembered);
        remembered = -1;
    } else {
        // The index is taken before the switch, because afterwards it would be that of the sheet,
        // and the way back would lead nowhere.
        const int saved = pages->currentIndex();
        m_switchingPage = true;
        m_form.SelectPage(name);
        m_switchingPage = false;
        remembered = saved;
    }
}

void TMainCommands::SetFolderCheckBoxes(bool on)
{
    // The state is stored even without an explorer. reloadTree() sets it back to false, since
    // rebuilt nodes start without boxes.
    m_folderCheckBoxes = on;
    TMP3Explorer* e = explorer();
    if (!e)
        return;
    // Every node with a folder id (artist and album nodes carry their
    // folder's too); nodes built later by expanding get none.
    TVirtualTree* tree = e->Tree();
    for (TExplorerNode* n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (n->Data && n->Data->ID != -1)
            tree->SetCheckBox(n, on);
}

// ---- pop-ups --------------------------------------------------------------------------

QStringList TMainCommands::MenuLines(QMenu* menu) const
{
    // Writes the menu as text, one line per visible entry, indented by two blanks for each level:
    // a disabled "Rock" in a first sub-menu becomes "  Rock|0", a separator "-". A hidden entry is
    // left out together with its sub-menu, and a null menu gives an empty list.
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
    // The name is noted before the menu is looked up, so it is recorded even when no such menu
    // exists and nothing opens.
    m_lastPopup = entry;
    QMenu* source = m_form.Menu(entry);
    if (!source)
        return;
    // The entries are copied into a menu of its own that deletes itself on closing. The copies go
    // with it, while the source menu and its actions stay as they are.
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
            // These are the source's own actions, not copies. Adding an action to a menu does not
            // hand over ownership, so they survive the pop-up.
            for (QAction* c : a->menu()->actions())
                sub->addAction(c);
            continue;
        }
        QAction* copy = popup->addAction(head + a->text());
        copy->setEnabled(a->isEnabled());
        // A click on the copy triggers the source entry. With the source as receiver, the
        // connection ends by itself if that entry is deleted meanwhile.
        connect(copy, &QAction::triggered, a, &QAction::trigger);
    }
    QPoint at = QCursor::pos();
    if (m_form.ExplorerHost()) {
        // The menu opens below the current cell of the list when the list has the focus, otherwise
        // below that of the tree. Without a visible cell the mouse position is used.
        TExplorerView* view = listActive() ? m_form.ExplorerHost()->ListView() : m_form.ExplorerHost()->TreeView();
        const QRect r = view->visualRect(view->currentIndex());
        if (r.isValid())
            at = view->viewport()->mapToGlobal(r.bottomLeft());
    }
    popup->popup(at);
}

void TMainCommands::InsertSentToFolder(QMenu* entry, int disableId, bool allowAll, std::function<void(int)> click)
{
    if (!entry)
        return;
    TIdStringList folders, samplers;
    RunLogged([&] {
        FillFolderList(folders, true, true);
        // One query for the compilation folders, not one per folder.
        FillFolderList(samplers, false, true);
    });
    QSet<int> samplerIds;
    // Collected as a set so that each folder can be marked in one pass: with folders 1, 2 and 5
    // and compilation folder 2, just the second item gets the mark.
    for (int i = 0; i < samplers.Count(); ++i)
        samplerIds.insert(samplers.Id(i));
    QList<menufill::TFolderItem> items;
    items.reserve(folders.Count());
    for (int i = 0; i < folders.Count(); ++i)
        items << menufill::TFolderItem{folders.Id(i), folders.Text(i), samplerIds.contains(folders.Id(i))};
    m_folderMenus.InsertSentToFolder(entry, items, samplerIds, disableId, allowAll, std::move(click));
}

void TMainCommands::FillSendToDirectoryMenu(QMenu* entry)
{
    if (!entry)
        return;
    // The entries of the previous filling go first; otherwise each opening of the menu would add
    // them once more.
    menuui::RemoveDynamic(entry);
    // The folders are stored in one string separated by tabs, and empty parts are dropped: "A",
    // tab, tab, "B" gives two folders.
    const QStringList last = RegistryReadStringDefault(QStringLiteral("Storage\\Explorer"), QStringLiteral("LastDirectories"), QString())
                                 .split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    const QList<TMenuEntry> entries = menufill::BuildSendToDirectoryEntries(menufill::ExportMountPoints(), last);
    menuui::AddEntries(entry, entries, [this](const TMenuEntry& e) { ExportToDirectory(m_form, e.Hint, 0); });
}

void TMainCommands::FillPlaylistMenu(QMenu* entry)
{
    if (!entry)
        return;
    menuui::RemoveDynamic(entry);
    // This comes after the old entries are removed, so without a player the menu keeps no outdated
    // playlists.
    TMainFormPlayer* player = TMainFormPlayer::Of(m_form);
    if (!player)
        return;
    menuui::AddEntries(entry, menufill::BuildPlaylistEntries(player->Recent().Files), [this](const TMenuEntry& e) { AppendToPlaylist(e.Hint); });
}

void TMainCommands::FillOpenPlaylistMenu(QMenu* entry)
{
    TMainFormPlayer* player = TMainFormPlayer::Of(m_form);
    QMenu* mru = m_form.Menu(QStringLiteral("mnPopupMRUPlaylist"));
    menuui::RemoveDynamic(entry);
    menuui::RemoveDynamic(mru);
    if (!player)
        return;
    // This is a reference to the player's own list, so files that no longer exist are removed from
    // it for good, not just from the menu. Going backwards keeps the indices still to be visited
    // valid: removing entry 2 of 4 does not move entries 0 and 1.
    QStringList& files = player->Recent().External;
    for (int i = int(files.size()) - 1; i >= 0; --i)
        if (!QFileInfo::exists(files.at(i))) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("Recent playlist %1 is gone").arg(files.at(i)));
            files.removeAt(i);
        }
    const auto entries = menufill::BuildOpenPlaylistEntries(files);
    // The player is looked up at the click, not captured when the menu is filled, so a player that
    // has gone by then does no harm.
    auto open = [this](const TMenuEntry& e) {
        if (TMainFormPlayer* p = TMainFormPlayer::Of(m_form))
            p->OpenPlaylist(e.Hint);
    };
    if (entry)
        menuui::AddEntries(entry, entries, open);
    if (mru)
        menuui::AddEntries(mru, entries, open);
}

void TMainCommands::FillTagsMenu(QMenu* entry)
{
    if (!entry)
        return;
    menuui::RemoveDynamic(entry);
    // The recently used tags by id, newest first; tags deleted since are skipped.
    QStringList names;
    RunLogged([&] {
        // One query per id keeps the order of the stored list, which a single query over the ids
        // would not promise.
        for (int id : ReadIdList(QStringLiteral("LastTagIDs"))) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select TagName from tags where TagID = ? and deleted = 0");
            q->Params = {id};
            q->Open();
            if (!q->Eof())
                names << q->Fields(0)->AsString().trimmed();
        }
    });
    menuui::AddEntries(entry, menufill::BuildTagEntries(names), [this](const TMenuEntry& e) { RecentTagClick(e.Hint); });
}

void TMainCommands::FillSortMenu()
{
    QMenu* menu = m_form.Menu(QStringLiteral("mnSortList"));
    if (!menu || !m_form.ExplorerHost())
        return;
    menuui::RemoveDynamic(menu);
    TExplorerView* list = m_form.ExplorerHost()->ListView();
    QHeaderView* header = list->header();
    QList<menufill::TColumnItem> columns;
    // Walking by visual position lists the columns as they stand on the screen, also after the
    // user has moved them. The item carries the logical index, which is what sorting needs.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        columns << menufill::TColumnItem{logical, list->model()->headerData(logical, Qt::Horizontal).toString()};
    }
    menuui::AddEntries(menu, menufill::BuildSortEntries(columns), [list](const TMenuEntry& e) {
        QHeaderView* h = list->header();
        // Choosing the column that is sorted ascending turns it to descending; in the other cases
        // the sort is ascending. The entries hold the view's pointer, so they must not be used
        // after the view is gone.
        const bool same = h->sortIndicatorSection() == e.Tag;
        const Qt::SortOrder order = same && h->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        list->sortByColumn(e.Tag, order);
    });
}

void TMainCommands::Datei1Click()
{
    // The delete entry follows the focused view; the shared sub-menus are
    // filled as that view's pop-up fills them.
    if (listActive()) {
        // The binding changes before the states are refreshed below, so the delete entry takes on
        // the state of the action it now runs.
        m_form.Frame().Actions().Bind(QStringLiteral("mnDelete"), QStringLiteral("acDeleteList"));
        PopupMenuListPopup();
    } else {
        m_form.Frame().Actions().Bind(QStringLiteral("mnDelete"), QStringLiteral("acDeleteTree"));
        PopupMenuTreePopup();
    }
    m_form.Frame().EnableActions();
    m_form.SyncActions();
}

void TMainCommands::Bearbeiten1Click()
{
    m_form.Frame().EnableActions();
    m_form.SyncActions();
    // The states are refreshed before the delete entry is bound anew, but the pop-up methods
    // called here refresh them again, so the entry still ends with the state of its new action.
    if (listActive()) {
        m_form.Frame().Actions().Bind(QStringLiteral("mnDelete"), QStringLiteral("acDeleteList"));
        PopupMenuListPopup();
    } else {
        m_form.Frame().Actions().Bind(QStringLiteral("mnDelete"), QStringLiteral("acDeleteTree"));
        PopupMenuTreePopup();
    }
}

void TMainCommands::PopupMenuPlaylistEditorPopup()
{
    FillPlaylistMenu(m_form.Menu(QStringLiteral("mnPlaylist3")));
    TMainFormPlayer* player = TMainFormPlayer::Of(m_form);
    // The command needs a playlist that has a file name; it is disabled without a player and for a
    // list that has none.
    if (QAction* a = m_form.Action(QStringLiteral("acOpenPlaylistWithTextEditor")))
        a->setEnabled(player && !player->PanelEditor().PlaylistFileName.isEmpty());
}

void TMainCommands::PopupMenuTreePopup()
{
    EnsureWired();
    TMP3Explorer* e = explorer();
    m_form.Frame().EnableActions();
    m_form.SyncActions();
    // Switched off first and switched on again below just for a suitable node, so it stays off on
    // the paths that leave early or find no node.
    if (QAction* a = m_form.EntryAction(QStringLiteral("mnTreeSendToArtist")))
        a->setEnabled(false);
    if (!e)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, and each one set must be taken off once. The destructor does
    // this on every way out, by return or by exception.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    TExplorerNode* n = e->Tree()->Focused();
    const bool fsView = e->DisplayMode() == 1;
    if (n) {
        FillSendToDirectoryMenu(m_form.Menu(QStringLiteral("mnDirectory1")));
        if (n->Data) {
            const TNodeData& d = *n->Data;
            auto move = [this](int folderId) { moveToFolder(folderId, false); };
            // Artist nodes and compilation albums come here; plain folder nodes take the second
            // branch, which requires both ids to be -1, so no node enters both. ArtistID 7 enters
            // the first, a folder with ID 3 and no other ids the second, and an ordinary album
            // with ArtistID -1 neither.
            if ((d.ArtistID != -1 || (d.AlbumID != -1 && d.Sampler)) && !d.Deleted) {
                if (QAction* a = m_form.EntryAction(QStringLiteral("mnTreeSendToArtist")))
                    a->setEnabled(!m_form.Frame().Actions().Item(QStringLiteral("acReadOnlyMode")).Checked);
                if (!fsView) {
                    QMenu* send = m_form.Menu(QStringLiteral("Sendenan1"));
                    InsertSentToFolder(send, d.ID, true, move);
                    InsertSentToFolder(m_form.Menu(QStringLiteral("mnSendToFolder")), d.ID, true, move);
                    // Once: kept entries keep their separator too.
                    if (send && !send->actions().isEmpty() && !send->actions().last()->isSeparator())
                        send->addSeparator()->setProperty("mmkDynamic", true);
                }
                FillPlaylistMenu(m_form.Menu(QStringLiteral("mnPlaylist1")));
            }
            if (d.ID != -1 && d.ArtistID == -1 && d.AlbumID == -1 && !d.Deleted && !fsView) {
                bool allowAll = true;
                // A folder that is itself a compilation folder passes allowAll as false; for other
                // folders it stays true, as it is for artist and album nodes.
                RunLogged([&] { allowAll = !IsSamplerFolder(d.ID); });
                InsertSentToFolder(m_form.Menu(QStringLiteral("Sendenan1")), d.ID, allowAll, move);
                InsertSentToFolder(m_form.Menu(QStringLiteral("mnSendToFolder")), d.ID, allowAll, move);
            }
        }
    }
    // Tags and tools are filled whatever the focused node is, and also when there is none.
    FillTagsMenu(m_form.Menu(QStringLiteral("mnTags1")));
    RunLogged([this] { SetToolsFromTreeNode(m_form); });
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
    // Stays -1, the value for no folder, when no title has the focus; otherwise it is the title's
    // own folder, handed on as the one to disable.
    int folderId = -1;
    if (TExplorerNode* n = e->List()->Focused()) {
        // A focused row that carries no title ends the method here, and the sub-menus below keep
        // their earlier contents. The wait cursor is taken off by the guard above.
        if (!n->Track)
            return;
        folderId = n->Track->FolderID;
        // The added fillers run one by one, each within its own RunLogged, and before the
        // sub-menus filled below.
        for (const auto& filler : std::as_const(m_listPopupFillers))
            RunLogged(filler);
        if (n->Track->ArtistID != -1 && !n->Track->Deleted)
            FillSendToDirectoryMenu(m_form.Menu(QStringLiteral("mnDirectory2")));
    }
    FillPlaylistMenu(m_form.Menu(QStringLiteral("mnPlaylist2")));
    if (QAction* a = m_form.EntryAction(QStringLiteral("mnFindMore"))) {
        a->setEnabled(e->List()->Focused() != nullptr);
        // The sub-menu is created on the first opening and then reused; the form owns it, and its
        // entries are built anew each time.
        if (!a->menu()) {
            auto* sub = new QMenu(&m_form);
            sub->setObjectName(QStringLiteral("mnFindMoreMenu"));
            a->setMenu(sub);
        }
        BuildFindMoreMenu(m_form, a->menu());
    }
    for (const char* name : {"mnSendTracksToFolder", "mnSendToFolder"}) {
        QMenu* m = m_form.Menu(QLatin1String(name));
        if (!m)
            continue;
        // The file-system view offers no moves between folders, so the entries left from the other
        // view are taken out instead of being refreshed.
        if (e->DisplayMode() == 1)
            m_folderMenus.Empty(m);
        else
            InsertSentToFolder(m, folderId, true, [this](int id) { moveToFolder(id, true); });
    }
    FillTagsMenu(m_form.Menu(QStringLiteral("mnTags2")));
    RunLogged([this] { SetToolsFromTitle(m_form); });
}

void TMainCommands::PopupMenuHeaderPopup(int clicked)
{
    EnsureWired();
    TMP3Explorer* e = explorer();
    if (!e || !m_form.ExplorerHost())
        return;
    m_headerColumn = clicked;
    // The list's own sort state: the header shows an indicator on some section even when nothing is sorted.
    const TVirtualTree* list = e->List();
    // The two default orders become one number: 1 for artist, album, track, 2 for album, track,
    // and 0 for neither. If both switches are on, the first wins.
    const int defaultOrder = e->SortArtistAlbumTrack() ? 1 : (e->SortAlbumTrack() ? 2 : 0);
    const auto s = menufill::HeaderPopupState(clicked, list->SortColumn, list->SortDirection == Qt::AscendingOrder, defaultOrder);
    auto set = [this](const char* name, bool enabled, bool checked) {
        if (QAction* a = m_form.EntryAction(QLatin1String(name))) {
            a->setEnabled(enabled);
            // setChecked does not emit triggered, so showing the current sort here does not run
            // the commands tied to the entries' clicks.
            a->setCheckable(true);
            a->setChecked(checked);
        }
    };
    if (QAction* a = m_form.EntryAction(QStringLiteral("Ausblenden1"))) {
        a->setEnabled(s.HideEnabled);
        // The entry carries its own tag as data, so the column to hide travels with the click.
        a->setData(s.HideTag);
    }
    set("mnSortAsc", s.SortAscEnabled, s.SortAscChecked);
    set("mnSortDesc", s.SortDescEnabled, s.SortDescChecked);
    set("mnDefSortIAT", s.DefIATEnabled, s.DefIATChecked);
    set("mnDefSortAT", s.DefATEnabled, s.DefATChecked);
    if (e->DisplayMode() == 1)
        m_folderMenus.Empty(m_form.Menu(QStringLiteral("Sendenan1")));
}

void TMainCommands::sortListBy(int column, bool ascending)
{
    TMP3Explorer* e = explorer();
    if (!e || !m_form.ExplorerHost() || column < 0)
        return;
    e->CancelEditNodes();
    TExplorerView* view = m_form.ExplorerHost()->ListView();
    TVirtualTree* list = e->List();
    // The wanted order is in place already; going on would change the sort state and sort the list
    // again for nothing.
    if (list->SortColumn == column && (list->SortDirection == Qt::AscendingOrder) == ascending)
        return;
    // A header click sorts a new column ascending and turns the direction of the sorted one.
    if (ascending)
        list->SortColumn = -1;
    else {
        // For column 4 descending, the list is presented as sorted by 4 ascending, and the click
        // then turns it round. For ascending, the -1 set above makes column 4 look new, so the
        // click sorts it ascending.
        list->SortColumn = column;
        list->SortDirection = Qt::AscendingOrder;
    }
    view->HeaderClicked(column);
}

void TMainCommands::hideListColumn(int column)
{
    if (!m_form.ExplorerHost() || column < 0)
        return;
    TExplorerView* view = m_form.ExplorerHost()->ListView();
    // The last column shown stays: a list without columns could not be given them back by its header.
    int shown = 0;
    for (int c = 0; c < view->header()->count(); ++c)
        shown += view->isColumnHidden(c) ? 0 : 1;
    if (shown <= 1 || view->isColumnHidden(column))
        return;
    // The column is switched off in the model and hidden in the view; with just one of the two
    // done, they would disagree about the columns shown.
    view->Model()->SetColumnVisible(column, false);
    view->setColumnHidden(column, true);
}

void TMainCommands::PopupMenu1Popup()
{
    EnsureWired();
    TMP3Explorer* e = explorer();
    const bool selected = e && e->List()->SelectedCount() > 0;
    // Commands that change files or pictures need a library that can be written as well as their
    // other condition; the two entries of the second loop below need just a selection.
    const bool W = !LibraryReadOnlyMode();
    // Every state goes through the action set, so that an entry and the
    // action it runs agree (a click on an entry shown enabled always runs).
    TActionSet& set = m_form.Frame().Actions();
    for (const char* name : {"acEditEmbeddedAlbumCovers", "acMultiPicEditor"})
        set.SetEnabled(QLatin1String(name), selected && W);
    for (const char* name : {"EingebetteteBilderbearbeiten2", "SucheAlbumCoverbeiGoogle1"})
        set.SetEnabled(QLatin1String(name), selected);
    // A picture file on the clipboard can be pasted.
    QStringList files;
    bool picture = false;
    RunLogged([&] {
        // One image among the clipboard's files is enough, and a clipboard without files leaves
        // the flag false. The suffix decides; the file is not opened.
        if (GetClipboardFiles(files, false))
            for (const QString& f : files)
                picture = picture || IsImageExtension(QFileInfo(f).suffix());
    });
    set.SetEnabled(QStringLiteral("mnPastePic"), picture && W);
    // The shown entry's commands, then the application it opens with.
    PicturePopupStates(m_form);
    PreparePictureOpenWith(m_form);
}
