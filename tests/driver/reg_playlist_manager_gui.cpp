// The playlist chooser and the playlist manager in "mmkcli gui".
//
// Windows: TFilterPlaylistEditForm [tree|list]   the chooser, filled
//          TFilterPlaylistDeleteForm [tree|list] the manager (on the connection's
//                                                own transaction; from the main
//                                                window use "action mnDeletePlaylist")
//          Both print "closed|result=N|FILE" when they close.
// Steps:   playlists select PATH…   focuses the row of the first path and selects
//                                   the rows of all (playlist files or folders)
//          playlists filter TEXT    types the filter and lets its timer run
//          playlists key up|down    a key in the filter edit
//          playlists dblclick PATH  double-clicks a row
// Dumps:   playlists                row|DEPTH|TEXT|PATH|DATAID|MARKS per row (F focused,
//                                   S selected, H hidden, P playlist), then
//                                   chosen|FILE|FOLDER|DATAID|OK, then memo|LINE…
//          playlist-actions         action|NAME|ENABLED|VISIBLE per manager action,
//                                   then button|NAME|ENABLED for Button1, btnOK, btnExport
// Both dumps answer only while one of the two dialogs is the current window.
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/WindowTimer.h"
#include "player/ui/FilterPlaylistDeleteForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The manager form derives from the chooser form, so this cast accepts either of them. Steps and
// dumps that need only the shared fields start here.
TFilterPlaylistEditForm* current(TGuiRun& run)
{
    auto* f = qobject_cast<TFilterPlaylistEditForm*>(run.Window());
    if (!f)
        throw TGuiNotHere(QStringLiteral("no playlist chooser or manager is open"));
    return f;
}

void reportClose(TFilterPlaylistEditForm* f, TGuiRun& run)
{
    // The dialog deletes itself once closed, so nothing may use f after that.
    f->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda holds run by reference, so run must outlive the dialog. Passing f as the context
    // object ends the connection when the form is destroyed.
    QObject::connect(f, &QDialog::finished, f, [&run, f](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result), f->GetFileName()});
    });
}

// Shared by both window openers. It takes over the new form and returns it filled, or deletes it
// and throws when there is nothing to show.
template <typename Form> QWidget* openFilled(Form* f, const QStringList& a, TGuiRun& run)
{
    // Stays unset unless the argument is "tree" or "list". LoadPlaylists then gets no choice from
    // the caller, which differs from passing false.
    std::optional<bool> tree;
    if (a.value(0) == QLatin1String("tree"))
        tree = true;
    else if (a.value(0) == QLatin1String("list"))
        tree = false;
    reportClose(f, run);
    if (!f->LoadPlaylists(tree)) {
        run.Out.row({QStringLiteral("noplaylists")});
        // The form is not handed to the caller on this path, so it has to be deleted before the
        // throw.
        delete f;
        throw CliError(QStringLiteral("the library holds no playlist"));
    }
    return f;
}

// Prints a row and then its children one level deeper, so the output lists the tree from top to
// bottom with each parent above its children.
void dumpRow(TGuiRun& run, TFilterPlaylistEditForm* f, QTreeWidgetItem* item, int depth)
{
    // An unchecked cast: it holds only while every item in the list is created as a
    // TFilterPlaylistRow.
    auto* r = static_cast<TFilterPlaylistRow*>(item);
    // The letters are added in the fixed order F, S, H, P, so a focused and selected playlist that
    // is not hidden prints as "FSP".
    QString marks;
    if (item == f->List()->currentItem())
        marks += QLatin1Char('F');
    if (item->isSelected())
        marks += QLatin1Char('S');
    if (item->isHidden())
        marks += QLatin1Char('H');
    if (r->IsPlaylist)
        marks += QLatin1Char('P');
    // A row without a NodeObject has no library id and prints -1.
    run.Out.row({QStringLiteral("row"), QString::number(depth), item->text(0), r->Path(),
                 QString::number(r->NodeObject ? r->NodeObject->DataID : -1), marks});
    for (int i = 0; i < item->childCount(); ++i)
        dumpRow(run, f, item->child(i), depth + 1);
}

// Searches the item itself, then its children in order, and returns the first exact match. The
// comparison is case-sensitive and the path is not normalised, so it has to be written as the
// playlists dump prints it.
QTreeWidgetItem* findItem(QTreeWidgetItem* item, const QString& path)
{
    auto* r = static_cast<TFilterPlaylistRow*>(item);
    if (r->Path() == path)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = findItem(item->child(i), path))
            return found;
    return nullptr;
}

// Like findItem, but over all top-level rows, and it throws instead of returning null. Callers can
// use the result without a check.
QTreeWidgetItem* needItem(TFilterPlaylistEditForm* f, const QString& path)
{
    for (int i = 0; i < f->List()->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = findItem(f->List()->topLevelItem(i), path))
            return found;
    throw CliError(QStringLiteral("no row for %1").arg(path));
}

} // namespace

MMK_GUI_WINDOW("TFilterPlaylistEditForm", "[tree|list]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    return openFilled(CreateMmkForm<TFilterPlaylistEditForm>(), a, run);
});

MMK_GUI_WINDOW("TFilterPlaylistDeleteForm", "[tree|list]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TFilterPlaylistDeleteForm>(nullptr);
    CliOut* out = &run.Out;
    // Replaces the opening of a playlist with a printed row and reports success, so the driver can
    // see which file was asked for. The lambda keeps a pointer to run.Out, which must live as long
    // as the form.
    f->OnOpenPlaylist = [out](const QString& file) {
        out->row({QStringLiteral("openplaylist"), file});
        return true;
    };
    return openFilled(f, a, run);
});

MMK_GUI_STEP("playlists", "select PATH…|filter TEXT|key up|down|dblclick PATH", [](const QStringList& a, TGuiRun& run) {
    TFilterPlaylistEditForm* f = current(run);
    const QString verb = CliArg(a, 0, "what");
    QTreeWidget* list = f->List();
    if (verb == QLatin1String("select")) {
        if (a.size() < 2)
            throw CliError(QStringLiteral("select needs a path"));
        list->clearSelection();
        // Setting the current item can change the selection by itself, so the old selection is
        // cleared before it and the wanted rows are selected after it. An unknown path throws
        // midway and leaves the selection changed.
        list->setCurrentItem(needItem(f, a[1]));
        for (const QString& p : a.mid(1))
            needItem(f, p)->setSelected(true);
    } else if (verb == QLatin1String("filter")) {
        // The words are joined with single spaces, so "filter a b" types "a b". With no words the
        // filter is emptied.
        f->sFilter->setText(a.mid(1).join(QLatin1Char(' ')));
        // Calls the timer's handler directly, so the filter takes effect now and not after the
        // timer's interval.
        f->ChangeTimer->OnTimer();
    } else if (verb == QLatin1String("key")) {
        const QString k = CliArg(a, 1, "key");
        const int key = k == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, which is why the event can live
        // on the stack.
        QApplication::sendEvent(f->sFilter, &press);
    } else if (verb == QLatin1String("dblclick")) {
        QTreeWidgetItem* item = needItem(f, CliArg(a, 1, "path"));
        list->setCurrentItem(item);
        // A real double-click also makes the row current, so that is done first. Emitting the
        // signal then runs the handlers connected to it.
        emit list->itemDoubleClicked(item, 0);
    } else {
        throw CliError(QStringLiteral("playlists select, filter, key or dblclick, not %1").arg(verb));
    }
    // Lets queued events run, so the next step or dump sees their effect.
    QCoreApplication::processEvents();
});

MMK_GUI_DUMP("playlists", "", [](const QStringList&, TGuiRun& run) {
    TFilterPlaylistEditForm* f = current(run);
    for (int i = 0; i < f->List()->topLevelItemCount(); ++i)
        dumpRow(run, f, f->List()->topLevelItem(i), 0);
    run.Out.row({QStringLiteral("chosen"), f->GetFileName(), f->sPath->text(), QString::number(f->SelectedDataID),
                 f->btnOK->isEnabled() ? QStringLiteral("1") : QStringLiteral("0")});
    const QString memo = f->MemoPlaylist->toPlainText();
    // Each memo line becomes a column of one row: "a\nb" prints as memo|a|b. An empty memo prints
    // no row.
    if (!memo.isEmpty())
        run.Out.row(QStringList{QStringLiteral("memo")} + memo.split(QLatin1Char('\n')));
});

MMK_GUI_DUMP("playlist-actions", "", [](const QStringList&, TGuiRun& run) {
    // Casts to the manager form itself, because the actions belong to it. With the plain chooser
    // open this dump does not answer.
    auto* f = qobject_cast<TFilterPlaylistDeleteForm*>(run.Window());
    if (!f)
        throw TGuiNotHere(QStringLiteral("no playlist manager is open"));
    for (QAction* a : {f->acOpen, f->acDelete, f->acRemove, f->acRename, f->acMove, f->acChangePath, f->acExport, f->acRepair})
        run.Out.row({QStringLiteral("action"), a->objectName(), a->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"),
                     a->isVisible() ? QStringLiteral("1") : QStringLiteral("0")});
    for (QPushButton* b : {f->Button1, f->btnOK, f->btnExport})
        run.Out.row({QStringLiteral("button"), b->objectName(), b->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"), b->text()});
});
