// The main window's view commands: the explorer's view filters and explore
// modes, the tree's extra columns, the list's default order and column
// widths, keeping tree and list in step, expanding and collapsing, sorting
// the folders and showing the playing title.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Language.h"
#include "core/MenuCaption.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/TreeHelpers.h"
#include "database/Query.h"
#include "explorer/FlexFilterManager.h"
#include "explorer/ListConditions.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/TreeSyncOptions.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"
#include "mainwindow/ui/MainSearchPanels.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>

#include <functional>

namespace {

// The context under which the German texts here are looked up. The captions in
// ShowTreeColumnCaptions are marked for translation under the same name, so both have to change
// together.
const TTranslator Tr("TMainForm");

// The explore-mode entries and the explorer's mode each one shows.
struct TExploreModeEntry {
    const char* Entry;
    int Mode;
};
// Each row works in both directions: InstallExploreModes sends the mode to the explorer when the
// entry is chosen, and ShowExploreMode checks the entry whose mode the explorer reports. The modes
// must stay distinct, or two entries would be checked at once.
constexpr TExploreModeEntry kExploreModes[] = {{"mnEm0", emFutureVersion}, {"mnEm1", emPreviousVersion}, {"mnEm2", emMerged},
                                               {"mnEm3", emOnlyNew},       {"mnEm4", emOnlyDeleted},     {"mnEm5", emNewOrDeleted}};

// The view filters that a reset of all filters unchecks.
constexpr const char* kFilterActions[] = {"acShowEmptyAlbum",  "acShowTodoArtist",      "acShowTodoAlbum",        "acShowReviewed",
                                          "acShowTitlesWithErrors", "acShowFPResult", "acShowNoMeta",         "acShowReplaygain",
                                          "acShowMP3Gain",     "acShowOnlyFqsError",    "acShowIncompleteAlbums", "acShowDupFilenames",
                                          "acShowSameTracks"};

// "MENU > ENTRY" as the menu bar shows the entry, in the language in use;
// the designed captions when the entry is not there.
QString MenuEntryPath(const TMainForm& form, const char* entryName, std::initializer_list<const char*> designed)
{
    QAction* entry = form.EntryAction(QLatin1String(entryName));
    // Without the entry the path is built from the given captions alone: {"Suchen", "Korrigierte
    // Bitrate berechnen..."} becomes "Suchen > Korrigierte Bitrate berechnen...", each part
    // translated on its own.
    if (!entry) {
        QStringList path;
        for (const char* caption : designed)
            path << Tr(caption);
        return path.join(QStringLiteral(" > "));
    }
    QStringList path{StripMenuAmpersands(entry->text())};
    // Climbs from the entry to the menu bar. An action's associated objects include the menu it
    // was added to, and that menu's own action sits in the menu above it. Titles go in front, so
    // an entry E in menu B inside menu A grows from "E" to "B > E" to "A > B > E". If an action
    // sits in several menus, the first one found counts.
    for (QAction* a = entry; a;) {
        QMenu* menu = nullptr;
        for (QObject* o : a->associatedObjects())
            if ((menu = qobject_cast<QMenu*>(o)))
                break;
        // The menu bar's own menu has no title.
        if (!menu || menu->title().isEmpty())
            break;
        path.prepend(StripMenuAmpersands(menu->title()));
        a = menu->menuAction();
    }
    return path.join(QStringLiteral(" > "));
}

// A command that needs the explorer and a free window (no job running).
void On(TMainForm& form, const char* name, std::function<void(TMP3Explorer&)> run)
{
    // The handler holds its own copy of run but only a reference to the window, so it must not be
    // called once the window is gone. run may return early, as the bitrate filter does; the
    // actions are synced afterwards all the same.
    form.SetActionHandler(QLatin1String(name), [&form, run] {
        TMP3Explorer* e = MainExplorer(form);
        if (!e || !form.Frame().CanExecuteAction())
            return;
        run(*e);
        form.SyncActions();
    });
}

void SetChecked(TMainForm& form, const char* name, bool on) { form.Frame().Actions().SetChecked(QLatin1String(name), on); }

// The three marks are read back together after a change to one of them, so a setter that also
// switches one of the other two filters still leaves the right marks.
void ShowReviewChecks(TMainForm& form, TMP3Explorer& e)
{
    SetChecked(form, "acShowTodoArtist", e.ShowTodoArtist());
    SetChecked(form, "acShowTodoAlbum", e.ShowTodoAlbum());
    SetChecked(form, "acShowReviewed", e.ShowOnlyReviewed());
}

// A filter switched to the opposite of the explorer's own state; the check
// mark shows the explorer's state afterwards. Some filters end in-place
// edits first.
void Toggle(TMainForm& form, const char* name, bool endEdits, std::function<bool(TMP3Explorer&)> get,
            std::function<void(TMP3Explorer&, bool)> set)
{
    // name is captured as a pointer, not as text, so callers have to pass a string literal or
    // another string that lives as long as the handler. get and set are given as member functions
    // of the explorer, which std::function calls on the explorer passed as first argument.
    On(form, name, [&form, name, endEdits, get, set](TMP3Explorer& e) {
        if (endEdits)
            e.EndEditNodes();
        set(e, !get(e));
        SetChecked(form, name, get(e));
    });
}

// The explorer's one number drives both marks: 1 checks the file-name entry, 2 the same-tracks
// entry, and another value leaves both unchecked.
void ShowDuplicateChecks(TMainForm& form, TMP3Explorer& e)
{
    SetChecked(form, "acShowDupFilenames", e.DuplicateFilter() == 1);
    SetChecked(form, "acShowSameTracks", e.DuplicateFilter() == 2);
}

void InstallFilters(TMainForm& form)
{
    // Here the action's check mark holds the state and the explorer follows it, the other way
    // round from Toggle. ViewExplorerCreated carries the same mark into a newly created explorer.
    On(form, "acShowEmptyAlbum", [&form](TMP3Explorer& e) {
        const bool on = !form.Frame().Actions().Item(QStringLiteral("acShowEmptyAlbum")).Checked;
        SetChecked(form, "acShowEmptyAlbum", on);
        e.SetShowEmptyAlbums(on);
    });
    On(form, "acShowTodoArtist", [&form](TMP3Explorer& e) {
        e.SetShowTodoArtist(!e.ShowTodoArtist());
        ShowReviewChecks(form, e);
    });
    On(form, "acShowTodoAlbum", [&form](TMP3Explorer& e) {
        e.SetShowTodoAlbum(!e.ShowTodoAlbum());
        ShowReviewChecks(form, e);
    });
    On(form, "acShowReviewed", [&form](TMP3Explorer& e) {
        e.EndEditNodes();
        e.SetShowOnlyReviewed(!e.ShowOnlyReviewed());
        ShowReviewChecks(form, e);
    });
    // The one Toggle call that passes false for endEdits: an in-place edit stays open when this
    // filter is switched.
    Toggle(form, "acShowTitlesWithErrors", false, &TMP3Explorer::ShowTitlesWithErrors, &TMP3Explorer::SetShowTitlesWithErrors);
    Toggle(form, "acShowFPResult", true, &TMP3Explorer::ShowFPResult, &TMP3Explorer::SetShowFPResult);
    Toggle(form, "acShowNoMeta", true, &TMP3Explorer::ShowNoPictures, &TMP3Explorer::SetShowNoPictures);
    Toggle(form, "acShowReplaygain", true, &TMP3Explorer::ShowWithoutReplayGain, &TMP3Explorer::SetShowWithoutReplayGain);
    Toggle(form, "acShowMP3Gain", true, &TMP3Explorer::ShowWithoutMP3Gain, &TMP3Explorer::SetShowWithoutMP3Gain);
    Toggle(form, "acShowIncompleteAlbums", true, &TMP3Explorer::ShowIncompleteAlbums, &TMP3Explorer::SetShowIncompleteAlbums);
    // The titles are counted just when the filter is about to be switched on. With the filter
    // already on, the first condition is false, no query runs, and it can be switched off even if
    // no title has an estimate. After the warning both the filter and its mark stay as they were.
    On(form, "acShowOnlyFqsError", [&form](TMP3Explorer& e) {
        e.EndEditNodes();
        // The filter needs the bitrate analysis; without analysed titles it
        // would show nothing and look broken.
        if (!e.ShowSuspiciousBitrate() && QueryCount(QStringLiteral("select count(*) as anz from title where estimatedbitrate >= 0")) == 0) {
            ShowWarning(Tr("Um diese Ansicht nutzen zu können, müssen Sie Ihre Titel zunächst analysieren.\nBitte verwenden Sie hierzu "
                           "das Menü \"%1\".")
                            .arg(MenuEntryPath(form, "MaxFrequenzsuchen1", {"Suchen", "Korrigierte Bitrate berechnen..."})));
            return;
        }
        e.SetShowSuspiciousBitrate(!e.ShowSuspiciousBitrate());
        SetChecked(form, "acShowOnlyFqsError", e.ShowSuspiciousBitrate());
    });
    // The explorer has one duplicate filter: one of the two is in force.
    On(form, "acShowDupFilenames", [&form](TMP3Explorer& e) {
        e.EndEditNodes();
        // Choosing the filter in force switches it off, so 1 becomes 0. Otherwise it replaces what
        // was set: from 2 the value becomes 1, and the mark moves over from the same-tracks entry.
        e.SetDuplicateFilter(e.DuplicateFilter() != 1 ? 1 : 0);
        ShowDuplicateChecks(form, e);
    });
    On(form, "acShowSameTracks", [&form](TMP3Explorer& e) {
        e.EndEditNodes();
        e.SetDuplicateFilter(e.DuplicateFilter() != 2 ? 2 : 0);
        ShowDuplicateChecks(form, e);
    });
}

void InstallExploreModes(TMainForm& form)
{
    for (const TExploreModeEntry& m : kExploreModes) {
        const int mode = m.Mode;
        // Does not go through On: only the explorer is needed, so the mode changes even while
        // CanExecuteAction refuses other commands. ShowExploreMode then also takes the mark from
        // the entry that was checked before.
        form.SetActionHandler(QLatin1String(m.Entry), [&form, mode] {
            TMP3Explorer* e = MainExplorer(form);
            if (!e)
                return;
            e->SetExploreMode(mode);
            ShowExploreMode(form);
        });
    }
}

// Tree and list in step: the explorer's switch, the stored value and the
// "current album" command, which the switch makes unnecessary.
void SetAlwaysSyncTree(TMainForm& form, bool on)
{
    if (TMP3Explorer* e = MainExplorer(form))
        e->SetAlwaysSyncTree(on);
    // The options are written only when the value differs. ViewExplorerCreated passes in the
    // stored value itself, so its call saves nothing.
    TTreeSyncOptions o = TTreeSyncOptions::Load();
    if (o.AlwaysSyncTree != on) {
        o.AlwaysSyncTree = on;
        o.Save();
    }
    SetChecked(form, "acAlwaysSyncTree", on);
    if (!on)
        form.Frame().Actions().SetEnabled(QStringLiteral("acSyncListAndExplorer"), false);
    form.SyncActions();
}

void InstallColumnsAndOrder(TMainForm& form)
{
    // One lambda serves the view action and the entry in the tree's header menu, so both switch
    // the same state. The old state is kept in wasShown because the decision about the refresh
    // comes after the explorer has been switched.
    auto yearColumn = [&form] {
        TMP3Explorer* e = MainExplorer(form);
        if (!e || !form.Frame().CanExecuteAction())
            return;
        const bool wasShown = e->ShowYearColumn();
        SetChecked(form, "acShowYearColumn", !wasShown);
        e->SetShowYearColumn(!wasShown);
        // Has to follow the setter, since the captions are worked out from the explorer's new
        // state. Hiding the column needs no new data, so the tree is read again only when the
        // column appears.
        ShowTreeColumnCaptions(form);
        // The years are read with the tree.
        if (!wasShown && !SearchPanelsRefreshTree(form))
            e->RefreshTree();
        form.SyncActions();
    };
    form.SetActionHandler(QStringLiteral("acShowYearColumn"), yearColumn);
    form.SetActionHandler(QStringLiteral("mnTVHeaderYearColumn"), yearColumn);
    // Built like the year column, with the captions again set after the explorer, but without a
    // refresh of the tree.
    auto countColumn = [&form] {
        TMP3Explorer* e = MainExplorer(form);
        if (!e || !form.Frame().CanExecuteAction())
            return;
        const bool on = !e->ExtendedTreeInfo();
        SetChecked(form, "acExtendedTreeInfo", on);
        e->SetExtendedTreeInfo(on);
        ShowTreeColumnCaptions(form);
        form.SyncActions();
    };
    form.SetActionHandler(QStringLiteral("acExtendedTreeInfo"), countColumn);
    form.SetActionHandler(QStringLiteral("mnTVHeaderExtendedExplorerInfo"), countColumn);

    form.SetActionHandler(QStringLiteral("acAutosizeListview"), [&form] {
        if (TExplorerHostForm* host = form.ExplorerHost())
            FitTreeColumns(host->ListView(), true, true);
    });
    form.SetActionHandler(QStringLiteral("OptimaleSpaltenbreite2"), [&form] {
        if (TExplorerHostForm* host = form.ExplorerHost())
            AutoSizeTreeColumns(host->TreeView(), true);
    });

    // The list's default order: no column sorts, the explorer's order holds.
    auto defaultOrder = [&form](bool artistFirst) {
        TMP3Explorer* e = MainExplorer(form);
        TExplorerHostForm* host = form.ExplorerHost();
        if (!e || !host)
            return;
        // The list's sort column and the header's sort arrow are separate states and are cleared
        // together; with only one cleared, the arrow and the real order would disagree. The
        // focused node's tracks are shown last, once the new order has been chosen.
        e->List()->SortColumn = -1;
        host->ListView()->header()->setSortIndicator(-1, Qt::AscendingOrder);
        if (artistFirst)
            e->SetSortArtistAlbumTrack(true);
        else
            e->SetSortAlbumTrack(true);
        e->ShowNodeTracks(e->Tree()->Focused());
    };
    // defaultOrder is captured by value, because the local variable no longer exists when an entry
    // is chosen. These entries pass false, the "IAT" entries below pass true for artist first.
    for (const char* entry : {"mnDefSortAT", "mnDefSortATMain"})
        form.SetActionHandler(QLatin1String(entry), [defaultOrder] { defaultOrder(false); });
    for (const char* entry : {"mnDefSortIAT", "mnDefSortIATMain"})
        form.SetActionHandler(QLatin1String(entry), [defaultOrder] { defaultOrder(true); });

    On(form, "acSortFolderAlpha", [&form](TMP3Explorer& e) {
        // The new order is an edit like any other: it waits for commit or rollback.
        e.CheckBeginTrans();
        // Stands between the start of the transaction and the refresh, which has to read the new
        // order from the library.
        TMerge::UpdateFolderSortOrder();
        if (!SearchPanelsRefreshTree(form))
            e.RefreshTree();
    });
}

void InstallTreeAndList(TMainForm& form)
{
    // Takes the opposite of the stored option rather than of the check mark, so the stored value
    // decides if the two should ever differ.
    form.SetActionHandler(QStringLiteral("acAlwaysSyncTree"), [&form] {
        if (form.Frame().CanExecuteAction())
            SetAlwaysSyncTree(form, !TTreeSyncOptions::Load().AlwaysSyncTree);
    });
    On(form, "acSyncListAndExplorer", [](TMP3Explorer& e) { e.SyncListAndTree(true); });
    // Shift: one level only (expanding opens the node and its children;
    // collapsing closes everything below the node and leaves it open).
    auto expandCollapse = [&form](bool expand) {
        TMP3Explorer* e = MainExplorer(form);
        if (!e || !form.Frame().CanExecuteAction())
            return;
        TExplorerNode* node = e->Tree()->Focused();
        if (!node)
            return;
        // Asks for the keys held down at this moment; QGuiApplication::keyboardModifiers() would
        // give the state as of the last event received.
        const bool oneLevel = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
        // The node and what stands below it, each open or not: only a node
        // with children shows whether it is open.
        const std::function<void(const TExplorerNode*, QList<bool>&)> states = [&states](const TExplorerNode* n, QList<bool>& out) {
            // Adds one flag per node, the parent before its children, so two walks over an
            // unchanged tree give lists that match place by place. The lambda calls itself through
            // a reference to its own variable and is therefore used only inside this function.
            out << (n->HasChildren() && n->Expanded);
            for (const TExplorerNode* c : n->Children)
                states(c, out);
        };
        QList<bool> before, after;
        // Example: a closed node with two leaf children gives {false, false, false}, and expanding
        // it gives {true, false, false}, so no message appears. A second expand leaves both lists
        // equal and shows the status text. Children that appear only through the expanding make
        // the lists differ in length, which counts as a change too.
        states(node, before);
        e->SetExpandedRecursive(node, expand, 0, oneLevel ? 1 : -1);
        states(node, after);
        // A command that finds nothing to open or close says so.
        if (before == after)
            form.ShowStatus(expand ? Tr("Alle Einträge unter dem markierten Eintrag sind bereits aufgeklappt.")
                                   : Tr("Unter dem markierten Eintrag ist nichts aufgeklappt, das eingeklappt werden könnte."));
    };
    form.SetActionHandler(QStringLiteral("acExpandAllItems"), [expandCollapse] { expandCollapse(true); });
    form.SetActionHandler(QStringLiteral("acCollapseAllItems"), [expandCollapse] { expandCollapse(false); });

    form.SetActionHandler(QStringLiteral("acShowTitleInListView"), [&form] {
        TMP3Explorer* e = MainExplorer(form);
        if (!e || !form.Frame().CanExecuteAction())
            return;
        // Without a current file the list stays where it is. Road().Player() creates the audio
        // player at its first use, so this command may be the one that does it.
        const QString file = form.Road().Player().CurrentFile();
        if (!file.isEmpty())
            e->GotoTrack(file, -1, true, false);
    });

    On(form, "acResetAllFilter", [&form](TMP3Explorer& e) {
        e.EndEditNodes();
        // Clears only the check marks; the filters themselves are taken back by the resets below.
        // The same list makes the actions checkable in InstallViewActions, so a new filter has to
        // be entered there to get both.
        for (const char* name : kFilterActions)
            SetChecked(form, name, false);
        ClearQuickSearchFilter(form);
        if (TMainSearchPanels* p = SearchPanels(form))
            if (p->FlexFilter())
                p->FlexFilter()->ResetFilter(false);
        e.ResetAllFilters(true);
        // Reads the mode back from the explorer, so the entries are right whether or not the reset
        // changed it.
        ShowExploreMode(form);
        // With the filters gone the tree can hold more rows above the focused folder, so that
        // folder is brought to the middle of the view and the user keeps the place.
        if (TExplorerHostForm* host = form.ExplorerHost())
            if (TExplorerNode* n = e.Tree()->Focused())
                host->TreeView()->scrollTo(host->TreeView()->IndexOfNode(n), QAbstractItemView::PositionAtCenter);
    });
}

// The language entries: the current one checked; a change takes effect at
// the next start.
void ShowLanguageChecks(TMainForm& form)
{
    // An empty setting counts as German. "de" and "DEU" check the German entry in upper or lower
    // case, "enu" checks the English one, and another code leaves both unchecked.
    const QString current = CurrentLanguage().toUpper();
    SetChecked(form, "mnSelectDE", current.isEmpty() || current == QLatin1String("DEU") || current == QLatin1String("DE"));
    SetChecked(form, "mnSelectEN", current == QLatin1String("ENU"));
    form.SyncActions();
}

void InstallLanguage(TMainForm& form)
{
    // Choosing the language already set does nothing, so no request to restart appears. Otherwise
    // the marks are read back only after SetLanguage has run.
    auto switchTo = [&form](const QString& code) {
        if (CurrentLanguage().compare(code, Qt::CaseInsensitive) == 0)
            return;
        SetLanguage(code, true);
        ShowLanguageChecks(form);
        ShowMessage(Tr("Bitte starten Sie Melomark neu, um die Änderung zu aktivieren."));
    };
    form.SetActionHandler(QStringLiteral("mnSelectDE"), [switchTo] { switchTo(QStringLiteral("DEU")); });
    form.SetActionHandler(QStringLiteral("mnSelectEN"), [switchTo] { switchTo(QStringLiteral("ENU")); });
    // Sets the marks each time the menu opens, as nothing else here sets them before the first
    // change of language. The menu is also the connection's context, so the connection ends with
    // it.
    if (QMenu* m = form.Menu(QStringLiteral("mnLocale")))
        QObject::connect(m, &QMenu::aboutToShow, m, [&form] { ShowLanguageChecks(form); });
}

} // namespace

// Also called after a reset of all filters and for a new explorer. Entries the action set does not
// know are skipped; without an explorer the marks stay as they are.
void ShowExploreMode(TMainForm& form)
{
    TActionSet& a = form.Frame().Actions();
    if (TMP3Explorer* e = MainExplorer(form))
        for (const TExploreModeEntry& m : kExploreModes)
            if (a.Has(QLatin1String(m.Entry)))
                a.SetChecked(QLatin1String(m.Entry), e->ExploreMode() == m.Mode);
    form.SyncActions();
}

// Each caption names what a click would do, hence "ausblenden" while the column is shown.
// QT_TRANSLATE_NOOP only marks the text for translation and returns it unchanged, so SetCaption
// receives the German source text.
void ShowTreeColumnCaptions(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    TActionSet& a = form.Frame().Actions();
    if (a.Has(QStringLiteral("mnTVHeaderExtendedExplorerInfo")))
        a.SetCaption(QStringLiteral("mnTVHeaderExtendedExplorerInfo"),
                     QString::fromUtf8(e->ExtendedTreeInfo() ? QT_TRANSLATE_NOOP("TMainForm", "Titelanzahl ausblenden")
                                                             : QT_TRANSLATE_NOOP("TMainForm", "Titelanzahl anzeigen")));
    if (a.Has(QStringLiteral("mnTVHeaderYearColumn")))
        a.SetCaption(QStringLiteral("mnTVHeaderYearColumn"),
                     QString::fromUtf8(e->ShowYearColumn() ? QT_TRANSLATE_NOOP("TMainForm", "Album-Jahr ausblenden")
                                                           : QT_TRANSLATE_NOOP("TMainForm", "Album-Jahr anzeigen")));
}

// Carries the marks and the stored option over to an explorer that has just been made. The two
// column settings go first because ShowTreeColumnCaptions reads them from the explorer; empty
// albums are touched only when their mark is set.
void ViewExplorerCreated(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    const TActionSet& a = form.Frame().Actions();
    e->SetExtendedTreeInfo(a.Item(QStringLiteral("acExtendedTreeInfo")).Checked);
    e->SetShowYearColumn(a.Item(QStringLiteral("acShowYearColumn")).Checked);
    if (a.Item(QStringLiteral("acShowEmptyAlbum")).Checked)
        e->SetShowEmptyAlbums(true);
    ShowTreeColumnCaptions(form);
    ShowExploreMode(form);
    SetAlwaysSyncTree(form, TTreeSyncOptions::Load().AlwaysSyncTree);
}

void InstallViewActions(TMainForm& form)
{
    // The filters' handlers set check marks, so their actions are made checkable before the
    // handlers are installed. A name without an action in this window is skipped.
    for (const char* name : kFilterActions)
        if (QAction* a = form.Action(QLatin1String(name)))
            a->setCheckable(true);
    InstallFilters(form);
    InstallExploreModes(form);
    InstallColumnsAndOrder(form);
    InstallTreeAndList(form);
    InstallLanguage(form);
}
