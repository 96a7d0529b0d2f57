// The main window's quick search: the panel at the bottom and its commands,
// applying its fields (or the search box's keyword) to the explorer,
// resetting them, and the saved and recent quick filters.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/QuestionService.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "database/AdditionalArtists.h"
#include "core/TextUtils.h"
#include "core/WindowTimer.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/SmallControls.h"
#include "database/DBRegistry.h"
#include "database/MRUList.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "editing/ui/TagSelectForm.h"
#include "explorer/FileSystemView.h"
#include "explorer/ListConditions.h"
#include "explorer/MP3Explorer.h"
#include "explorer/QuickFilterManager.h"
#include "explorer/ui/ConfigAutoArrangePanelForm.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "explorer/ui/SearchBox.h"
#include "explorer/ui/SelectFlexFilterForm.h"
#include "player/PlaylistEditor.h"
#include "player/PlaylistTool.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "mainwindow/ui/MainSearch.h"
#include "mainwindow/ui/MainSearchPanels.h"
#include "mainwindow/ui/QuickSearchPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>

#include <memory>

namespace {

const TTranslator Tr("TMainForm");

// Two presses of the quick-search key within this time are a double press.
constexpr qint64 kDoublePressMs = 1500;

// Null while the window has no search; callers have to test it.
TSearchBox* searchBox(TMainForm& form) { return form.Search() ? form.Search()->SearchBox() : nullptr; }

// True implies that form.Search() is not null, which quickSearchCommand relies on when it uses the
// pointer without a test.
bool typeAheadIndex(TMainForm& form) { return form.Search() && form.Search()->IndexReady(); }

// Counts the focus in a child of the widget as well, such as the line edit inside a combo box. A
// null widget gives false, so results of findChild can be passed unchecked.
bool hasFocus(QWidget* w)
{
    QWidget* f = QApplication::focusWidget();
    return w && f && (f == w || w->isAncestorOf(f));
}

// A widget that is missing or hidden leaves the focus where it is.
void focusWidget(TMainForm& form, const char* name)
{
    if (auto* w = form.findChild<QWidget*>(QLatin1String(name)); w && w->isVisible())
        w->setFocus(Qt::ShortcutFocusReason);
}

// A tree reload that always gives the fill flag back.
void reloadTreeForced(TMP3Explorer& e)
{
    // The flag is global. The former value is put back rather than false, so a caller that has
    // already set it keeps it, and the catch block does the same when the reload throws.
    const bool old = ForceTreeFill;
    ForceTreeFill = true;
    try {
        e.RefreshTree(-1, -1, -1, QString(), QString(), true);
    } catch (...) {
        ForceTreeFill = old;
        throw;
    }
    ForceTreeFill = old;
}

void scrollFocusedIntoView(TMainForm& form, TMP3Explorer& e)
{
    // A node already in view is left alone, so the tree does not jump after a search.
    TExplorerNode* n = e.Tree()->Focused();
    if (!n || e.Tree()->IsNodeInView(n))
        return;
    if (TExplorerHostForm* host = form.ExplorerHost())
        host->TreeView()->scrollTo(host->TreeView()->IndexOfNode(n), QAbstractItemView::PositionAtCenter);
}

// Opens the node, then its children while depth has not passed level. Called with depth 1 and
// level 1, it opens the top node and its children and stops there; level 2 goes one generation
// further.
void expandFrom(TVirtualTree& tree, TExplorerNode* node, int depth, int level)
{
    tree.SetExpanded(node, true);
    if (level < depth)
        return;
    for (TExplorerNode* c : node->Children)
        expandFrom(tree, c, depth + 1, level);
}

// After a filtered reload: the whole tree open, or the top levels only
// (AutoExpandLevel levels below the top-level nodes).
void expandSearchResult(TMP3Explorer& e)
{
    TVirtualTree& tree = *e.Tree();
    const int level = ExplorerSettings().AutoExpandLevel;
    // A copy of the list of top nodes, used by both passes below.
    const QList<TExplorerNode*> top = tree.Root()->Children;
    // Each BeginUpdate needs its EndUpdate, so the catch block ends the update before it passes
    // the error on.
    tree.BeginUpdate();
    try {
        // With level 0 or less this pass opens everything. Otherwise it closes everything first,
        // so that branches deeper than the level do not stay open, and the second pass opens the
        // wanted levels.
        for (TExplorerNode* n : top)
            e.SetExpandedRecursive(n, level <= 0, 0, -1);
        if (level > 0)
            for (TExplorerNode* n : top)
                expandFrom(tree, n, 1, level);
    } catch (...) {
        tree.EndUpdate();
        throw;
    }
    tree.EndUpdate();
}

void clearSearchBox(TMainForm& form)
{
    // Also resets the box's active state, which emptying the text alone is not relied on to do.
    if (TSearchBox* box = searchBox(form)) {
        box->clear();
        box->setEditText(QString());
        box->SetSearchActive(false);
    }
}

// "Go!": with a sender only while the focus is in the panel.
void quickSearchGo(TMainForm& form, bool withSender)
{
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    TMP3Explorer* e = MainExplorer(form);
    if (!panel || !e)
        return;
    // Calls from this code pass false, because after a dialog or a click on a check box the focus
    // may be elsewhere.
    if (withSender && !panel->FocusInSearchControls())
        return;
    // The search runs first; recording it among the recent filters is an extra that is skipped
    // when the panel has no such manager.
    ApplyQuickSearch(form);
    scrollFocusedIntoView(form, *e);
    if (!panel->RecentQuickFilters())
        return;
    TQuickFilterManager& recent = *panel->RecentQuickFilters();
    panel->StoreInto(recent);
    // A filter without a description is not recorded. The others are saved under their filter key,
    // with the description as the text.
    const QString description = recent.GetDescription();
    if (!description.isEmpty())
        recent.SaveFilterAs(QString::fromLatin1(recent.GetFilterKey()), description);
}

void closePanel(TMainForm& form)
{
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (!panel)
        return;
    // The key is what the last search from the panel returned. If it is empty, no panel filter is
    // active and the panel closes without a reload of the tree.
    if (!panel->QuickSearchKey.isEmpty())
        ResetQuickSearch(form, true);
    panel->SetShown(false);
}

// The saved filters (prefix "QUICKFILTER"), with Shift or from the recent
// button the recently used ones in their order.
void loadFilter(TMainForm& form, bool recentOnly)
{
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (!panel)
        return;
    // The Shift state is read from the keyboard at this moment, so the key must still be held when
    // the button's command runs.
    const bool recent = recentOnly || (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    if (!panel->QuickFilters() || !panel->RecentQuickFilters())
        return;
    // A reference, not a copy: storing, loading and reading back below must all work on the
    // manager the dialog lists.
    TQuickFilterManager& manager = recent ? *panel->RecentQuickFilters() : *panel->QuickFilters();
    TSelectFlexFilterForm dialog(&form);
    dialog.QuickManager = &manager;
    dialog.SetKeyPrefix(manager.Section());
    // A recent manager without a list of its own falls back to the plain listing.
    if (recent && manager.RecentList())
        dialog.LoadEntriesByMRU(manager.RecentList()->Items());
    else
        dialog.LoadEntries();
    if (dialog.GetCount() == 0) {
        TQuestion q;
        q.Text = Tr("Es sind keine Filter verfügbar.");
        q.Kind = TQuestionKind::Error;
        AskQuestion(q);
        return;
    }
    if (dialog.exec() != QDialog::Accepted || dialog.GetSelectedName().isEmpty())
        return;
    // Fields the stored filter does not name keep their texts.
    panel->StoreInto(manager);
    // The manager holds the panel's fields at this point and the stored filter is laid over them.
    // With "Abba" as artist in the panel and a filter that names only a genre, the search that
    // follows uses both.
    manager.LoadFilter(dialog.GetSelectedName());
    panel->LoadFrom(manager);
    quickSearchGo(form, false);
}

void saveFilter(TMainForm& form)
{
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (!panel || !panel->QuickFilters())
        return;
    TQuickFilterManager& manager = *panel->QuickFilters();
    // The fields must reach the manager before the prompt, since the manager saves its own values
    // and not those of the panel.
    panel->StoreInto(manager);
    manager.SaveFilterPrompt();
    if (TMP3Explorer* e = MainExplorer(form))
        e->EndTrans(true);
}

// The tag chooser beside the tag field: the chosen tags joined by "+" (all
// of them) or "," (any of them).
void chooseTags(TMainForm& form)
{
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    // A missing panel and a missing field both end up as null here, so one test covers them.
    QLineEdit* tags = panel ? panel->Edit(QStringLiteral("sSearchTags")) : nullptr;
    if (!tags)
        return;
    if (TMP3Explorer* e = MainExplorer(form))
        e->EndEditNodes();
    TTagList chosen;
    // The tags already in the field are parsed first, so the chooser opens with them and they are
    // not lost when others are added.
    TTagSupport::ParseTagNames(tags->text(), chosen);
    std::unique_ptr<TTagSelectForm> dlg(CreateMmkForm<TTagSelectForm>(&form));
    dlg->Setup(&chosen);
    dlg->ShowAndOr(true);
    if (dlg->exec() != QDialog::Accepted)
        return;
    QString text = dlg->sTagsA->text().trimmed();
    // The chooser separates names by spaces: "rock live" becomes "rock+live" or "rock,live". The
    // trim above keeps a trailing space from turning into a separator. Without the option widget
    // the comma is used.
    text.replace(QLatin1Char(' '), dlg->cAND && dlg->cAND->isChecked() ? QLatin1Char('+') : QLatin1Char(','));
    tags->setText(text);
}

void configurePanel(TMainForm& form)
{
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (!panel)
        return;
    TConfigAutoArrangePanelForm dialog(&form);
    // The dialog works on the panel's own layout, and the panel is arranged again whatever the
    // dialog's result.
    dialog.SetPanel(panel->Layout());
    dialog.exec();
    panel->Arrange();
}

void entireAlbumClicked(TMainForm& form)
{
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (!panel || !form.Frame().CanExecuteAction())
        return;
    // The box's state goes to the settings in memory, which searches read, and to the database, so
    // that it is there at the next start. The search then runs again to show the effect.
    const bool on = panel->ShowEntireAlbum()->isChecked();
    ExplorerSettings().ShowEntireAlbumOnSearch = on;
    TDBRegistry::WriteDBBool(QStringLiteral("Settings"), QStringLiteral("ShowEntireAlbumOnSearch"), on);
    quickSearchGo(form, false);
}

void showPanel(TMainForm& form, TQuickSearchPanel& panel, bool wasHidden)
{
    panel.SetShown(true);
    panel.Arrange();
    // ApplyQuickSearch reads the search box even while the panel is shown, so text left there
    // would be searched along with the panel's fields.
    if (TSearchBox* box = searchBox(form); box && !box->currentText().isEmpty()) {
        box->clear();
        box->setEditText(QString());
    }
    // Pressing the key again inside one of the fields leaves the cursor there. The caller has to
    // determine wasHidden before this call, because SetShown above changes the state.
    if (!panel.FocusInEdits() || wasHidden) {
        QLineEdit* artist = panel.Edit(QStringLiteral("sSearchArtist"));
        artist->selectAll();
        artist->setFocus(Qt::ShortcutFocusReason);
    }
}

// Ctrl+F: the panel or the search box, by Shift, by a double press and by
// where the focus is.
void quickSearchCommand(TMainForm& form, bool withSender)
{
    // While the result pop-up is the active window the key only returns to the search box. This
    // comes before the CanExecuteAction test, so that test does not block it.
    TMainSearch* search = form.Search();
    if (search && search->Popup() && QApplication::activeWindow() == search->Popup()) {
        search->FocusSearchBox();
        return;
    }
    if (!form.Frame().CanExecuteAction())
        return;
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (!panel)
        return;
    const bool wasHidden = !panel->Shown();
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrlFPanel = ExplorerSettings().CtrlFQuickFilter;
    // With CtrlFQuickFilter on, the plain key means the panel and Shift the search box; with it
    // off, the two are swapped. The choice between panel and box applies only with the type-ahead
    // index; otherwise the panel opens even if wanted is false.
    bool wanted = ctrlFPanel ? !shift : shift;
    QWidget* playlistTree = form.findChild<QWidget*>(QStringLiteral("PlaylistTree"));
    if (typeAheadIndex(form) && withSender) {
        const qint64 now = WindowClockNowMs();
        // A negative time means there was no press yet. Presses at 10000 and 11200 are a double
        // press, at 10000 and 11500 they are not. The time is stored on each press, so a third
        // quick press counts as double again.
        const bool doublePress = panel->LastQuickSearchPress >= 0 && now - panel->LastQuickSearchPress < kDoublePressMs;
        panel->LastQuickSearchPress = now;
        if (doublePress) {
            // A double press leads from the search box to the panel and from anywhere else to the
            // search box. The inner call passes false and so skips this branch, which limits the
            // recursion to one level.
            if (hasFocus(searchBox(form))) {
                quickSearchCommand(form, false);
                return;
            }
            wanted = false;
        }
        // Alt goes past both, to the filter field of the playlist editor or of the tree, depending
        // on where the focus is.
        if (mods & Qt::AltModifier) {
            focusWidget(form, hasFocus(playlistTree) ? "sPlaylistEditorQuickfilter" : "sQuickfilterTree");
            return;
        }
        if (!wanted) {
            search->FocusSearchBox();
            return;
        }
    } else if (wanted && hasFocus(playlistTree)) {
        focusWidget(form, "sPlaylistEditorQuickfilter");
        return;
    }
    showPanel(form, *panel, wasHidden);
}

// The titles of the playlist panel's editor shown through the quick search:
// they get the playlist's system tag, the panel searches that tag.
void showPlaylistInList(TMainForm& form)
{
    TMainFormPlayer* player = TMainFormPlayer::Of(form);
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (!player || !panel || !form.Frame().CanExecuteAction())
        return;
    QStringList files;
    player->PanelEditor().GetFileList(files);
    if (files.isEmpty())
        return;
    // Both counters are filled by MarkPlaylistTracks through references and decide below whether
    // to stop, to report, or just to search.
    int missing = 0, found = 0;
    TPlaylistTool::MarkPlaylistTracks(
        files, TTagSupport::GetPlaylistTagID(), [&form](int index, int last) { form.ShowProgress(index, last); }, missing, found);
    form.ShowProgress(0, 0);
    TQuestion q;
    // With nothing found the search would have no marked title to show, so the command ends here.
    // If only some are missing, say 2 with 8 found, the message appears and the search still runs.
    if (found == 0) {
        q.Kind = TQuestionKind::Error;
        q.Text = Tr("Die Titel der Playliste konnten nicht in Ihrer Datenbank gefunden werden.");
        AskQuestion(q);
        return;
    }
    if (missing > 0) {
        q.Text = missing == 1 ? Tr("Ein Titel der Playliste konnte nicht in Ihrer Datenbank gefunden werden.")
                              : Tr("%1 Titel der Playliste konnten nicht in Ihrer Datenbank gefunden werden.").arg(missing);
        AskQuestion(q);
    }
    panel->SetShown(true);
    panel->Arrange();
    // The search goes straight to ApplyQuickSearch and not through quickSearchGo, so this internal
    // tag is not recorded among the recent filters.
    panel->Edit(QStringLiteral("sSearchTags"))->setText(QStringLiteral("@playlist"));
    ApplyQuickSearch(form);
}

// "Finde mehr von": one entry per value of the focused list title (artist,
// further artists, album artist, album, genre parts, year); choosing one
// searches the quick-search panel for that value alone.
void addFindMoreItem(TMainForm& form, QMenu* menu, TQuickFilterManager* filters, const char* edit, const QString& label,
                     const QString& value, int image)
{
    // The menu entry keeps only this index into the manager's list of values. ClearValues makes it
    // stale, which is why BuildFindMoreMenu empties the menu and the values together.
    const int index = filters->AddValue(QString::fromLatin1(edit), value);
    // Only the caption is shortened; the search uses the full value stored above. Escaping comes
    // after shortening, so that the cut cannot split an escaped character.
    QAction* a = menu->addAction(Tr("Finde mehr von ") + label + QStringLiteral(": ") + EscapeMenuCaption(ShortenText(value, 28)));
    a->setProperty("imageIndex", image);
    QObject::connect(a, &QAction::triggered, &form, [&form, index] {
        // The panel is looked up again when the entry is chosen, as that can be long after the
        // menu was built.
        TQuickSearchPanel* panel = QuickSearchPanel(form);
        if (!panel)
            return;
        panel->SetShown(true);
        panel->Arrange();
        // The value travels from the manager to the panel's fields and from there to the explorer,
        // so the panel shows what is being searched.
        panel->QuickFilters()->ApplyValue(index);
        panel->LoadFrom(*panel->QuickFilters());
        ApplyQuickSearch(form);
    });
}

void findMoreCommand(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || !e->List()->Focused() || !e->List()->Focused()->Track)
        return;
    auto* popup = new QMenu(&form);
    popup->setObjectName(QStringLiteral("PopupFindMore"));
    // The call to popup returns at once while the menu stays open, so the menu lives on the heap
    // and deletes itself when it closes.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    BuildFindMoreMenu(form, popup);
    // The mouse position is only the fall-back. With a visible current row the menu opens at that
    // row's lower left corner, which also suits a call from the keyboard.
    QPoint at = QCursor::pos();
    if (TExplorerHostForm* host = form.ExplorerHost()) {
        TExplorerView* view = host->ListView();
        const QRect r = view->visualRect(view->currentIndex());
        if (r.isValid())
            at = view->viewport()->mapToGlobal(r.bottomLeft());
    }
    popup->popup(at);
}

} // namespace

void BuildFindMoreMenu(TMainForm& form, QMenu* menu)
{
    if (!menu)
        return;
    // Emptied before the other tests, so an early return leaves an empty menu and not the entries
    // of the previous title.
    menu->clear();
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    TMP3Explorer* e = MainExplorer(form);
    if (!panel || !e)
        return;
    TQuickFilterManager* filters = panel->QuickFilters();
    filters->ClearValues();
    TExplorerNode* row = e->List()->Focused();
    TMP3Item* t = row ? row->Track.get() : nullptr;
    if (!t)
        return;
    const QString artistLabel = Tr("Interpret");
    addFindMoreItem(form, menu, filters, "sSearchArtist", artistLabel, t->ArtistName, 20);
    // An error while the further artists are read is kept inside, so the entries for album, genre
    // and year are still added. At most ten further artists are listed.
    RunLogged([&] {
        TAdditionalArtistList more(t->TrackID);
        LoadAdditionalArtists(t->TrackID, more, 4);
        for (int i = 0; i < more.Count() && i < 10; ++i)
            addFindMoreItem(form, menu, filters, "sSearchArtist", artistLabel, more.GetItem(i)->Name, 20);
    });
    // Left out when it would repeat the title's artist or is just the album's name; "ABBA" and
    // "Abba" count as equal.
    if (!t->AlbumArtist.isEmpty() && t->AlbumArtist.compare(t->AlbumName, Qt::CaseInsensitive) != 0 &&
        t->AlbumArtist.compare(t->ArtistName, Qt::CaseInsensitive) != 0)
        addFindMoreItem(form, menu, filters, "sSearchAlbumArtist", artistLabel, t->AlbumArtist, 20);
    addFindMoreItem(form, menu, filters, "sSearchAlbum", Tr("Album"), t->AlbumName, 2);
    QStringList genres;
    // Splits at spaces too. "Hard Rock" gives "Hard" and "Rock", and the full text is put in front
    // after sorting, so three entries appear. A plain "Rock" equals its only part and appears
    // once.
    for (const QString& g : t->Genre.split(QRegularExpression(QStringLiteral("[/;:,\\\\ ]")), Qt::SkipEmptyParts))
        if (!genres.contains(g))
            genres << g;
    genres.sort();
    if (!t->Genre.isEmpty() && !genres.contains(t->Genre))
        genres.prepend(t->Genre);
    // The limit of ten includes the full genre text at the front.
    for (int i = 0; i < genres.size() && i < 10; ++i)
        if (!genres[i].trimmed().isEmpty())
            addFindMoreItem(form, menu, filters, "sSearchGenre", Tr("Genre"), genres[i], 94);
    // Years of 1 or less are not offered as a search.
    if (t->Year > 1)
        addFindMoreItem(form, menu, filters, "sSearchYear", Tr("Jahr"), QString::number(t->Year), 151);
}

// Finds the panel by its object name among all descendants of the window. Null until
// QuickSearchExplorerCreated has built it, which is why callers test the result.
TQuickSearchPanel* QuickSearchPanel(TMainForm& form) { return form.findChild<TQuickSearchPanel*>(QStringLiteral("PanelQuickSearch")); }

void ApplyQuickSearch(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    TSearchBox* box = searchBox(form);
    const QString boxText = box ? box->currentText() : QString();
    if (panel && panel->Shown()) {
        // The stored key later tells closePanel whether there is a filter to take back.
        panel->QuickSearchKey = panel->ApplyTo(*e);
    } else {
        if (panel)
            panel->QuickSearchKey.clear();
        // Fields of a hidden panel must not filter, so the conditions they set earlier are removed
        // from the explorer.
        TQuickSearchPanel::ClearExplorer(*e);
        // "word~" alone searches phonetically; a "~" earlier in the text does not.
        const int tilde = boxText.indexOf(QLatin1Char('~'));
        // indexOf finds the first "~". "meier~" has it at 5 with size 6 and is phonetic; "a~b~"
        // has it at 1 and is not. The test for empty text is needed because there indexOf and
        // size() - 1 are both -1 and would match.
        e->SetPhonetic(!boxText.isEmpty() && tilde == boxText.size() - 1);
    }
    QString keyword;
    // Fewer than two characters without the outer blanks do not count as a keyword, so "a " clears
    // the text search.
    if (boxText.trimmed().size() < 2) {
        e->SetQuickSearchText(QString());
    } else {
        keyword = boxText;
        // With the type-ahead index the result pop-up serves the keyword.
        if (!typeAheadIndex(form))
            e->SetQuickSearchText(boxText);
    }
    if (panel)
        panel->SearchBoxKeyword = keyword;
    // The "~" is only the phonetic mark and must not be searched for, so "meier~" is passed on as
    // "meier".
    if (e->QuickSearchText().endsWith(QLatin1Char('~')))
        e->SetQuickSearchText(e->QuickSearchText().chopped(1));
    // The reload has to follow all conditions set above, since it fills the tree by them.
    reloadTreeForced(*e);
    // Without a text or filter the whole library is shown, and opening it all would be of no use.
    if ((!e->QuickSearchText().isEmpty() || e->IsFilterActive()) && ExplorerSettings().AutoExpandSearchResult)
        expandSearchResult(*e);
    if (e->LazyLoading()) {
        if (TExplorerNode* first = e->Tree()->GetFirst()) {
            // The old selection is dropped first, so that the first node is the only one selected.
            e->Tree()->ClearSelection();
            e->Tree()->SetSelected(first, true);
            e->Tree()->SetFocused(first);
            if (TExplorerHostForm* host = form.ExplorerHost())
                host->TreeView()->setFocus(Qt::OtherFocusReason);
        }
    }
}

void ResetQuickSearch(TMainForm& form, bool refresh)
{
    // The inputs are emptied first, then the explorer's conditions, and the tree is reloaded last.
    // With refresh false the conditions are gone but the tree still shows the old result, and the
    // caller has to reload it.
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (panel)
        panel->ClearFields();
    clearSearchBox(form);
    if (TMainSearch* search = form.Search(); search && search->Popup() && search->Popup()->isVisible()) {
        // QWidget::close returns false when the window refuses to close; the search then lets go
        // of the pop-up instead.
        if (!search->Popup()->close())
            search->ForgetPopup();
    }
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    if (refresh) {
        TExplorerNode* row = e->List()->Focused();
        TExplorerNode* node = e->Tree()->Focused();
        // Has to run while the filtered list still exists. A tree node with an artist or a real
        // folder, say ArtistID 7, already marks the place to return to. Otherwise the tree is
        // moved to the focused list row, so that the row's place is not lost in the full tree.
        const bool nodeLocates = node && node->Data && (node->Data->ArtistID > 0 || (node->Data->IsFolder && node->Data->ID > 0));
        if (row && !nodeLocates) {
            e->SyncListAndTree(false);
            // If the sync set no list node, the focused tree node takes that role.
            if (!e->ListNode())
                e->SetListNode(e->Tree()->Focused());
        }
    }
    TQuickSearchPanel::ClearExplorer(*e);
    e->SetQuickSearchText(QString());
    e->SetSearchResultFilter(QString());
    if (panel)
        panel->SearchBoxKeyword.clear();
    form.ShowStatus(QString());
    if (refresh) {
        reloadTreeForced(*e);
        scrollFocusedIntoView(form, *e);
    }
}

void ClearQuickSearchFilter(TMainForm& form)
{
    TQuickSearchPanel* panel = QuickSearchPanel(form);
    if (!panel)
        return;
    // Only the inputs are emptied. The explorer keeps its conditions and the tree its result until
    // the next search, unlike in ResetQuickSearch.
    panel->ClearFields();
    clearSearchBox(form);
    // A hidden field cannot usefully take the focus, so it moves only while the panel is shown.
    if (panel->Shown())
        panel->Edit(QStringLiteral("sSearchArtist"))->setFocus(Qt::OtherFocusReason);
}

void QuickSearchExplorerCreated(TMainForm& form)
{
    // A second call finds the panel by name and changes nothing, so there is one bar and one set
    // of connections.
    if (QuickSearchPanel(form))
        return;
    // A bar along the whole bottom edge, below the side panels, without a
    // title of its own: the panel has its close button.
    auto* bar = new QDockWidget(&form);
    // Qt's saveState and restoreState recognise a dock widget by its object name.
    bar->setObjectName(QStringLiteral("dockQuickSearch"));
    bar->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget replaces the title bar that Qt would otherwise draw; the bar is its parent
    // and deletes it.
    bar->setTitleBarWidget(new QWidget(bar));
    bar->setAllowedAreas(Qt::BottomDockWidgetArea);
    auto* panel = new TQuickSearchPanel(bar);
    bar->setWidget(panel);
    form.setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    form.setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    form.addDockWidget(Qt::BottomDockWidgetArea, bar);
    bar->hide();
    // Set before OnEntireAlbum is assigned, so loading the stored state cannot start a search or
    // write the setting back.
    panel->ShowEntireAlbum()->setChecked(ExplorerSettings().ShowEntireAlbumOnSearch);
    // The callbacks keep a reference to the form. The form owns the bar and the bar owns the
    // panel, so the panel does not outlive it.
    panel->OnGo = [&form](bool withSender) { quickSearchGo(form, withSender); };
    panel->OnClose = [&form] { closePanel(form); };
    panel->OnClear = [&form] { ClearQuickSearchFilter(form); };
    panel->OnLoad = [&form] { loadFilter(form, false); };
    panel->OnLoadRecent = [&form] { loadFilter(form, true); };
    panel->OnSave = [&form] { saveFilter(form); };
    panel->OnHelp = [] { ShowHelpTopic(QStringLiteral("quicksearch.htm")); };
    panel->OnConfigure = [&form] { configurePanel(form); };
    panel->OnChooseTags = [&form] { chooseTags(form); };
    panel->OnEntireAlbum = [&form] { entireAlbumClicked(form); };
    // The compilation filter belongs to the file-system view: the box shows
    // only there.
    panel->OnSamplerOnly = [&form] {
        TMainSearchPanels* panels = SearchPanels(form);
        TQuickSearchPanel* p = QuickSearchPanel(form);
        if (!panels || !p || !panels->FileSystemView())
            return;
        // The box maps to the filter values 2 when ticked and 0 when not, and the view is
        // refreshed because setting the field alone does not show a change.
        panels->FileSystemView()->SamplerFilter = p->ShowSamplerOnly()->isChecked() ? 2 : 0;
        panels->RefreshFileSystemView();
    };
    if (TMainSearchPanels* panels = SearchPanels(form)) {
        // The panel is the receiver, so Qt drops the connection when the panel is destroyed. Mode
        // 1 is the file-system view.
        QObject::connect(panels, &TMainSearchPanels::DisplayModeChanged, panel, [&form](int mode) {
            if (TQuickSearchPanel* p = QuickSearchPanel(form))
                p->ShowSamplerOnly()->setVisible(mode == 1);
        });
        // The signal reports only later changes, so the first state is taken from whether a
        // file-system view exists now.
        panel->ShowSamplerOnly()->setVisible(panels->FileSystemView() != nullptr);
    }
}

void InstallQuickSearchActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acQuickSearch"), [&form] { quickSearchCommand(form, true); });
    form.SetActionHandler(QStringLiteral("acQuickSearchBottom"), [&form] {
        // Tested here although quickSearchCommand tests it too, because that function serves an
        // active result pop-up before its own test. Passing false skips the double press and Alt
        // handling and leads to the panel, or to the playlist's filter field.
        if (form.Frame().CanExecuteAction())
            quickSearchCommand(form, false);
    });
    form.SetActionHandler(QStringLiteral("acShowPlaylistInListview"), [&form] { showPlaylistInList(form); });
    form.SetActionHandler(QStringLiteral("acFindMore"), [&form] { findMoreCommand(form); });
    // The list pop-up's "Finde mehr von..." is filled when the pop-up opens.
    form.DeclareSubmenu(QStringLiteral("mnFindMore"));
    // Escape in a field closes the panel, Shift+Escape empties its fields.
    auto keyCommands = [&form] {
        TMainCommands* commands = TMainCommands::Of(form);
        // Without the command object no key commands are registered, and the actions above work
        // all the same.
        if (!commands)
            return;
        commands->SetKeyCommand(QStringLiteral("quicksearch-hide"), [&form] {
            closePanel(form);
            // The field that had the focus is hidden with the panel, so the focus is given back to
            // the tree.
            if (TExplorerHostForm* host = form.ExplorerHost())
                host->TreeView()->setFocus(Qt::OtherFocusReason);
            return true;
        });
        // Leaves the panel open and the result in place, while the command above closes the panel
        // and takes its filter back.
        commands->SetKeyCommand(QStringLiteral("quicksearch-clear"), [&form] {
            ClearQuickSearchFilter(form);
            return true;
        });
    };
    keyCommands();
}
