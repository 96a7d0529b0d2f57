// The main window's libraries: the menus that list them (show, highlight,
// add to, remove from, rename, delete), creating a library, adding and
// removing titles, and the highlighted library's statistics in the status bar.
// A library is a tag of group 1 stored as one blank and the trimmed name.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/WindowHelpers.h"
#include "database/TagSupport.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MenuEntries.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>

#include <algorithm>
#include <functional>

namespace {

// Lets the user show, highlight, fill, rename and delete libraries through menus that are rebuilt
// as things change. FillLibraryMenus gives each entry a click handler that calls one of the
// functions here, and most of those call FillLibraryMenus again, so the entries and check marks
// follow the new state. The shared state is the explorer's Library() and HighlightLibraryID(),
// where -1 and 1 both stand for no particular library. Functions that write tags call
// CheckBeginTrans on the explorer first, if there is one.
const char* const kSender = "MainForm";

const TTranslator Tr("TMainForm");

struct TLibrary {
    QString Name; // trimmed, as shown
    int Id = -1;
};

// Every library but the main collection, by name.
QList<TLibrary> Libraries()
{
    TTagList tags;
    TTagSupport::GetTagList(true, false, tags);
    QList<TLibrary> libs;
    for (const TTagEntry& t : std::as_const(tags))
        if (t.Id != 1)
            libs.append({t.Name.trimmed(), t.Id});
    // Lower-casing both names keeps case out of the order. Names that differ only in case compare
    // as equal, and std::sort promises no order between them.
    std::sort(libs.begin(), libs.end(), [](const TLibrary& a, const TLibrary& b) {
        return QString::localeAwareCompare(a.Name.toLower(), b.Name.toLower()) < 0;
    });
    return libs;
}

// A menu text: "&" doubled, a backslash shown as a slash.
QString MenuText(const QString& name)
{
    QString t = name;
    // Qt takes a single "&" in a menu text as the shortcut marker, so "R&B" has to be passed as
    // "R&&B" to appear as typed.
    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return t;
}

// Declared ahead because the functions below refill the menus, while the menus' click handlers
// call those same functions.
void FillLibraryMenus(TMainForm& form);

// Reads the highlighted library, not the shown one, and leaves the status text untouched when none
// is highlighted.
void ShowLibraryInfo(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || e->HighlightLibraryID() == -1 || e->HighlightLibraryID() == 1)
        return;
    RunLogged([&] {
        THourglass wait;
        int count = 0;
        double duration = 0, size = 0;
        TTagSupport::GetTrackStatsOfTag(e->HighlightLibraryID(), count, duration, size);
        // Zero and one have their own texts; larger counts are grouped by the locale, so 1234
        // reads "1.234 Titel" under a German one.
        const QString titles = count == 0 ? Tr("Keine Titel") : count == 1 ? Tr("1 Titel") : Tr("%1 Titel").arg(QLocale().toString(count));
        form.ShowStatus(e->HighlightLibraryName().trimmed() + QStringLiteral(": ") + titles + QStringLiteral(" - ")
                        + FormatFileSize(false, qint64(size)) + QStringLiteral(" - ") + QString::fromUtf8(FormatDurationWithDays(duration)));
    });
}

void SelectLibrary(TMainForm& form, int id)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    // The main collection is passed as 1 even if the caller gives -1; any other id, say 7, goes
    // through unchanged.
    e->SetLibrary(id == -1 || id == 1 ? 1 : id);
    FillLibraryMenus(form);
}

void HighlightLibrary(TMainForm& form, int id)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    // Cleared first because ShowLibraryInfo writes nothing for -1 or 1, and the previous library's
    // figures would otherwise stay.
    form.ShowStatus(QString());
    e->SetHighlightLibrary(id);
    // Adding to and removing from the highlighted library need a real one, so both actions go off
    // for -1 and 1.
    form.Frame().Actions().SetEnabled(QStringLiteral("acRemoveFromLib"), id != 1 && id != -1);
    form.Frame().Actions().SetEnabled(QStringLiteral("acAddToLib"), id != 1 && id != -1);
    // Has to follow SetHighlightLibrary, since the check marks are taken from
    // HighlightLibraryID().
    FillLibraryMenus(form);
    ShowLibraryInfo(form);
}

// A new library from a name the user types; -1 when none was made.
int NewLibrary(TMainForm& form)
{
    TInputQuery q;
    q.Caption = Tr("Neue Bibliothek");
    q.Prompt = Tr("Bitte geben Sie den Namen der Bibliothek ein:");
    if (!QuestionService().Input(q))
        return -1;
    const QString name = q.Value.trimmed();
    const QString stored = QLatin1Char(' ') + name;
    int existing = -1;
    if (!name.isEmpty()) {
        // An EMelomark during the lookup is logged and counts as "not found", so creation goes
        // ahead.
        try {
            existing = TTagSupport::GetTagID(stored, false, true);
        } catch (const EMelomark&) {
            LogCaught(LOG_DEBUG);
            existing = -1;
        }
    }
    if (name.isEmpty() || existing != -1) {
        ShowError(Tr("Eine Bibliothek mit dem Namen \"%1\" existiert bereits!").arg(q.Value));
        return -1;
    }
    // Reached only after the cancel and duplicate exits, so those leave without asking for a
    // transaction.
    if (TMP3Explorer* e = MainExplorer(form))
        e->CheckBeginTrans();
    const int id = TTagSupport::GetTagID(stored, true, true);
    // GetTagID yields just a tag; joining group 1 is what makes it a library.
    TTagSupport::AddTagToGroup(id, 1);
    FillLibraryMenus(form);
    return id;
}

void RenameLibrary(TMainForm& form, int id)
{
    TInputQuery q;
    q.Caption = Tr("Bibliothek umbenennen");
    q.Prompt = Tr("Bitte geben Sie den Namen der Bibliothek ein:");
    // The stored leading blank is trimmed off for editing and put back when the tag is renamed.
    q.Value = TTagSupport::GetTagName(id).trimmed();
    if (!QuestionService().Input(q))
        return;
    // A blank name would leave a library nobody can see or choose.
    if (q.Value.trimmed().isEmpty()) {
        ShowError(Tr("Bitte geben Sie einen Namen ein."));
        return;
    }
    if (TMP3Explorer* e = MainExplorer(form))
        e->CheckBeginTrans();
    TTagSupport::RenameTag(id, QLatin1Char(' ') + q.Value.trimmed(), false);
    FillLibraryMenus(form);
    // The tree is rebuilt only if the renamed library is the one shown or highlighted; for others
    // the menus are enough.
    if (TMP3Explorer* e = MainExplorer(form))
        if (e->Library() == id || e->HighlightLibraryID() == id)
            e->RefreshTree();
}

void DeleteLibrary(TMainForm& form, int id)
{
    if (!AskYesNo(Tr("Möchten Sie die Bibliothek \"%1\" wirklich löschen?").arg(TTagSupport::GetTagName(id).trimmed())))
        return;
    TMP3Explorer* e = MainExplorer(form);
    if (e)
        e->CheckBeginTrans();
    TTagSupport::DeleteTag(id);
    // Going through HighlightLibrary also clears the status text and disables the add and remove
    // actions for the deleted id.
    if (e && e->HighlightLibraryID() == id)
        HighlightLibrary(form, -1);
    // A deleted library can't stay on show, so the view falls back to the main collection. The
    // menus are refilled just below, which is why SelectLibrary isn't needed.
    if (e && e->Library() == id)
        e->SetLibrary(1);
    FillLibraryMenus(form);
}

// The titles a library command acts on: the list's selection, the filtered
// list, or the titles under the tree's focused node.
QList<int> TitlesInScope(TMainForm& form, TMP3Explorer& e)
{
    QList<int> ids;
    // The first matching case decides: with the track list active, an empty result does not fall
    // through to the filter or the tree.
    if (TrackListActive(form))
        e.GetSelectedIDs(ids, 0);
    else if (e.IsFilterActive())
        e.GetAllIDs(ids, 0);
    else if (TExplorerNode* n = e.Tree()->Focused())
        e.GetNodeTrackIDs(n, 0, ids);
    return ids;
}

// An id of -1 means "into a new library", which is created first; cancelling that ends the
// command.
void ModifyLibrary(TMainForm& form, int id, bool remove)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    if (id == -1) {
        id = NewLibrary(form);
        if (id == -1)
            return;
    }
    e->CheckBeginTrans();
    e->EndEditNodes();
    const QList<int> ids = TitlesInScope(form, *e);
    // A library created just above remains even when there are no titles to put in it.
    if (ids.isEmpty())
        return;
    TTagList tags{{TTagSupport::GetTagName(id), id}};
    if (remove) {
        TTagSupport::RemoveTagsFromTracks(ids, tags);
        e->RemoveHighlightedTracks(id, ids, {});
    } else {
        TTagSupport::AddTagsToTracks(ids, tags, [&form](int position, int maximum) { form.ShowProgress(position, maximum); });
        e->AddHighlightedTracks(id, ids, {});
    }
    // Sent after removing too, although only adding reports progress.
    form.ShowProgress(-1, -1);
    if (e->Library() == id)
        e->RefreshTree();
    // Shows the highlighted library's figures, which have changed if it is the one modified here.
    ShowLibraryInfo(form);
}

// Library entries after the designed entries of a menu.
void FillMenu(TMainForm& form, const char* name, const QList<TLibrary>& libs, int checked, std::function<void(int)> click)
{
    QMenu* m = form.Menu(QLatin1String(name));
    if (!m)
        return;
    // The menus are refilled many times, so earlier library entries must go first or they would
    // pile up behind the designed ones.
    menuui::RemoveDynamic(m);
    QList<TMenuEntry> entries;
    for (const TLibrary& l : libs) {
        TMenuEntry en;
        en.Caption = MenuText(l.Name);
        // The id travels with the entry and is what the click handler receives; the caption,
        // altered by MenuText, could not identify the library.
        en.Tag = l.Id;
        en.Image = 112;
        entries << en;
    }
    menuui::AddEntries(m, entries, [click](const TMenuEntry& en) { click(en.Tag); });
    // -2 means a menu without check marks. -1 can't serve for that, as it is a possible value of
    // the highlighted id.
    if (checked != -2)
        for (QAction* a : m->actions())
            if (a->property("imageIndex").isValid() && !a->isSeparator()) {
                a->setCheckable(true);
                // With checked at 7, only an entry whose data is 7 gets the mark; the others are
                // cleared.
                a->setChecked(a->data().toInt() == checked);
            }
    form.Frame().Actions().Item(QLatin1String(name)).SubItems = int(m->actions().size());
}

void FillLibraryMenus(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    QList<TLibrary> libs;
    // If loading fails, the list stays empty: the library entries disappear, and renaming and
    // deleting are disabled.
    try {
        libs = Libraries();
    } catch (const std::exception& ex) {
        LogException(kSender, QStringLiteral("LoadLibraryList"), &ex);
    }
    // -1 is turned into 1 so that the fixed entry N28 carries the mark when no particular library
    // is shown.
    const int selected = e->Library() == -1 ? 1 : e->Library();
    const int highlighted = e->HighlightLibraryID();
    TActionSet& a = form.Frame().Actions();
    FillMenu(form, "mnLibrary", libs, selected, [&form](int id) { SelectLibrary(form, id); });
    a.SetChecked(QStringLiteral("N28"), selected == 1);
    FillMenu(form, "mnLibrary3", libs, highlighted, [&form](int id) { HighlightLibrary(form, id); });
    a.SetChecked(QStringLiteral("mnHighlightNoneLib"), highlighted == -1 || highlighted == 1);
    for (const char* add : {"mnLibrary1", "mnLibrary2", "mnLibrary6"})
        FillMenu(form, add, libs, -2, [&form](int id) { ModifyLibrary(form, id, false); });
    FillMenu(form, "mnLibrary7", libs, -2, [&form](int id) { ModifyLibrary(form, id, true); });
    FillMenu(form, "mnLibrary4", libs, -2, [&form](int id) { RenameLibrary(form, id); });
    FillMenu(form, "mnLibrary5", libs, -2, [&form](int id) { DeleteLibrary(form, id); });
    for (const char* n : {"mnLibrary4", "mnLibrary5"})
        a.SetEnabled(QLatin1String(n), !libs.isEmpty() && !LibraryReadOnlyMode());
    form.Frame().EnableActions();
    form.SyncActions();
}

} // namespace

// The menus can be filled only from here on, as FillLibraryMenus returns early without an
// explorer.
void LibrariesExplorerCreated(TMainForm& form) { FillLibraryMenus(form); }

void InstallLibraryActions(TMainForm& form)
{
    // Wraps a command so that the explorer is looked up at each trigger, not at installation, and
    // open node edits are ended before the command runs.
    auto guarded = [&form](std::function<void(TMP3Explorer&)> run) {
        return [&form, run] {
            TMP3Explorer* e = MainExplorer(form);
            if (!e || !form.Frame().CanExecuteAction())
                return;
            e->EndEditNodes();
            run(*e);
        };
    };
    form.SetActionHandler(QStringLiteral("acNewLibrary"), guarded([&form](TMP3Explorer&) { NewLibrary(form); }));
    form.SetActionHandler(QStringLiteral("acSendToNewLibrary"), guarded([&form](TMP3Explorer&) { ModifyLibrary(form, -1, false); }));
    form.SetActionHandler(QStringLiteral("acAddToLib"), guarded([&form](TMP3Explorer& e) {
        const int id = e.HighlightLibraryID();
        if (id != -1 && id != 1)
            ModifyLibrary(form, id, false);
    }));
    form.SetActionHandler(QStringLiteral("acRemoveFromLib"), guarded([&form](TMP3Explorer& e) {
        const int id = e.HighlightLibraryID();
        if (id == -1 || id == 1)
            return;
        // With the list active the explorer deletes the selected rows from the library itself.
        // This path bypasses ModifyLibrary, so it has to start the transaction and refresh the
        // figures on its own.
        if (TrackListActive(form)) {
            e.CheckBeginTrans();
            e.DeleteSelectedTracks(id);
            ShowLibraryInfo(form);
        } else {
            ModifyLibrary(form, id, true);
        }
    }));
    // These two are not wrapped by guarded; the functions they call check for the explorer
    // themselves.
    form.SetActionHandler(QStringLiteral("N28"), [&form] { SelectLibrary(form, 1); });
    form.SetActionHandler(QStringLiteral("mnHighlightNoneLib"), [&form] { HighlightLibrary(form, -1); });
}
