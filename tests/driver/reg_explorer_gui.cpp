// The explorer window in "mmkcli gui": TExplorerHostForm (on its own, or
// inside the main window that opens when the first step is not "open"), the dumps "tree" and "list" (the
// rows as shown, with their marks) and the steps "select tree PATH",
// "select list N,…", "edit list ROW COLUMN TEXT [KEY]", "edit tree PATH TEXT
// [KEY]", the dump "cellpos ROW COLUMN" (a list cell's centre on the screen), "sort COLUMN", "choose" (the artist/album dialog of the selected
// rows; the next steps act on it), "drop tree|list NODES… onto PATH [above|
// below] [ctrl]", "dropfiles FILE,… onto PATH" (files and folders from
// outside, as a file manager drops them) and the dump "choice" (the open dialog's entries:
// choice|ARTIST|ALBUM|FOLDER|KEEPARTIST|KEEPALBUM|CHANGED).
// "treerefresh plain|edit…" asks the explorer for tree refreshes in a row
// (edit: as an ended list edit does) and "settle" lets the explorer's queued
// refreshes and edit starts run; "msglog" records the private messages that
// reach the window registered for them, the dump "msglog" lists their
// numbers (msglog|ID,…). "dump treecut" lists the tree names cut short in
// their cells and the column widths.
//
// tree lines:  LEVEL|CAPTION|IMAGE|MARKS          (shown nodes only)
// list lines:  ROW|IMAGE|MARKS|TEXT…               (the shown columns in order)
// MARKS: comma list of focused, selected, expanded, editing, preview,
// deleted, folder, bold.
#include "CliText.h"
#include "GuiDriver.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "MainRoadCli.h"
#include "explorer/ListColumns.h"
#include "explorer/MP3Explorer.h"
#include "core/ui/SmallControls.h"
#include "explorer/ui/ArtistAlbumDialog.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>
#include <QHeaderView>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>

#include <memory>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

TExplorerHostForm* host(TGuiRun& run)
{
    QWidget* w = run.Window();
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* h = qobject_cast<TExplorerHostForm*>(p))
            return h;
    // The one the user sees first: a tool window's opener may keep a hidden
    // explorer of its own beside the main window's.
    for (const bool visibleOnly : {true, false})
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (visibleOnly && !top->isVisible())
                continue;
            if (auto* h = qobject_cast<TExplorerHostForm*>(top))
                return h;
            // The main window hosts the explorer as a child.
            if (auto* h = top->findChild<TExplorerHostForm*>())
                return h;
        }
    throw CliError(QStringLiteral("no explorer window is open"));
}

QString marks(const TExplorerView* view, const TExplorerNode* n)
{
    QStringList m;
    const TVirtualTree* t = view->Model();
    if (t->Focused() == n)
        m << QStringLiteral("focused");
    if (n->Selected)
        m << QStringLiteral("selected");
    if (!view->IsList() && n->HasChildren() && view->isExpanded(view->IndexOfNode(n)))
        m << QStringLiteral("expanded");
    if (view->EditedNode() == n)
        m << QStringLiteral("editing");
    const bool preview = n->Track ? n->Track->Preview : (n->Data && n->Data->Preview);
    const bool deleted = n->Track ? n->Track->Deleted : (n->Data && n->Data->Deleted);
    if (preview)
        m << QStringLiteral("preview");
    if (deleted)
        m << QStringLiteral("deleted");
    if (n->Data && n->Data->IsFolder && !view->IsList())
        m << QStringLiteral("folder");
    if (view->Delegate()->CellFont(n, 0, view->font()).bold())
        m << QStringLiteral("bold");
    return m.join(QLatin1Char(','));
}


void selectTreePath(TExplorerHostForm* h, const QString& path)
{
    TExplorerNode* n = GuiTreeNodeOfPath(h->Explorer(), path);
    h->Explorer()->Tree()->ScrollIntoView(n, false);
    TExplorerView* v = h->TreeView();
    v->setCurrentIndex(v->IndexOfNode(n));
    h->Explorer()->Tree()->FlushChange();
}

void sendKey(QWidget* w, const QString& name)
{
    const QKeySequence seq = QKeySequence::fromString(name, QKeySequence::PortableText);
    if (seq.isEmpty())
        throw CliError(QStringLiteral("no key %1").arg(name));
    const QKeyCombination k = seq[0];
    QKeyEvent press(QEvent::KeyPress, k.key(), k.keyboardModifiers());
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key(), k.keyboardModifiers());
    QApplication::sendEvent(w, &release);
}

} // namespace

MMK_GUI_WINDOW("TExplorerHostForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    return new TExplorerHostForm;
});

MMK_GUI_DUMP("tree", "", [](const QStringList&, TGuiRun& run) {
    TExplorerHostForm* h = host(run);
    TExplorerView* v = h->TreeView();
    TVirtualTree* t = v->Model();
    for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n)) {
        bool shown = n->Visible;
        for (TExplorerNode* p = n->Parent; shown && p && p != t->Root(); p = p->Parent)
            shown = p->Visible && v->isExpanded(v->IndexOfNode(p));
        if (!shown)
            continue;
        run.Out.row({QString::number(t->Level(n)), t->CellText(n, 0),
                     QString::number(TreeImageIndex(*h->Explorer(), n)), marks(v, n)});
    }
});

// The tree's columns (header row) and every shown node's cells.
MMK_GUI_DUMP("treecells", "", [](const QStringList&, TGuiRun& run) {
    TExplorerHostForm* h = host(run);
    TExplorerView* v = h->TreeView();
    TVirtualTree* t = v->Model();
    QStringList header{QStringLiteral("header")};
    for (int c = 0; c < t->columnCount(); ++c)
        header << t->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    run.Out.row(header);
    for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n)) {
        bool shown = n->Visible;
        for (TExplorerNode* p = n->Parent; shown && p && p != t->Root(); p = p->Parent)
            shown = p->Visible && v->isExpanded(v->IndexOfNode(p));
        if (!shown)
            continue;
        QStringList cells{QString::number(t->Level(n))};
        for (int c = 0; c < t->columnCount(); ++c)
            cells << t->CellText(n, c);
        run.Out.row(cells);
    }
});

// "cut|CAPTION|NEEDED|GIVEN" for each shown tree node whose name does not fit
// its cell (the icon's room taken off), then "columns|WIDTH,…|VIEWPORT".
MMK_GUI_DUMP("treecut", "", [](const QStringList&, TGuiRun& run) {
    TExplorerHostForm* h = host(run);
    TExplorerView* v = h->TreeView();
    TVirtualTree* t = v->Model();
    QCoreApplication::processEvents();
    for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n)) {
        const QRect cell = v->visualRect(v->IndexOfNode(n));
        if (!cell.isValid() || !n->Visible)
            continue;
        const QString text = t->CellText(n, 0);
        const int needed = v->fontMetrics().horizontalAdvance(text);
        // The delegate's margins and the icon beside the name.
        const int given = cell.width() - 4 - 18;
        if (needed > given)
            run.Out.row({QStringLiteral("cut"), text, QString::number(needed), QString::number(given)});
    }
    QStringList widths;
    for (int c = 0; c < v->header()->count(); ++c)
        widths << (v->isColumnHidden(c) ? QStringLiteral("-") : QString::number(v->columnWidth(c)));
    run.Out.row({QStringLiteral("columns"), widths.join(QLatin1Char(',')), QString::number(v->viewport()->width())});
});

MMK_GUI_DUMP("list", "", [](const QStringList&, TGuiRun& run) {
    TExplorerHostForm* h = host(run);
    TExplorerView* v = h->ListView();
    TVirtualTree* t = v->Model();
    const QList<int> order = v->DisplayOrder();
    const QString notice = h->Explorer()->ListNotice();
    if (!notice.isEmpty())
        run.Out.row({QStringLiteral("notice"), notice});
    for (TExplorerNode* n : t->Root()->Children) {
        if (!n->Visible)
            continue;
        QStringList row{QString::number(n->Row), QString::number(ListImageIndex(*h->Explorer(), n)), marks(v, n)};
        for (int c : order)
            row << ListPaintedText(t->CellText(n, c), c);
        run.Out.row(row);
    }
});

// Where a cell of the title list lies on the screen (its centre), for real
// mouse events from outside (xdotool under Xvfb): "cellpos|X|Y".
MMK_GUI_DUMP("cellpos", "ROW COLUMN", [](const QStringList& a, TGuiRun& run) {
    TExplorerView* v = host(run)->ListView();
    const int row = int(CliIntArg(a, 0, "row"));
    const int column = int(CliIntArg(a, 1, "column"));
    const QList<TExplorerNode*>& rows = v->Model()->Root()->Children;
    if (row < 0 || row >= rows.size())
        throw CliError(QStringLiteral("no list row %1").arg(row));
    const QModelIndex index = v->IndexOfNode(rows.at(row), column);
    v->scrollTo(index);
    const QPoint at = v->viewport()->mapToGlobal(v->visualRect(index).center());
    run.Out.row({QStringLiteral("cellpos"), QString::number(at.x()), QString::number(at.y())});
});

// The explorer of the open window itself (not one behind a dialog).
static TExplorerHostForm* ownHost(TGuiRun& run)
{
    QWidget* w = run.Window();
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* h = qobject_cast<TExplorerHostForm*>(p))
            return h;
    return w ? w->findChild<TExplorerHostForm*>() : nullptr;
}

MMK_GUI_DUMP("columns", "", [](const QStringList&, TGuiRun& run) {
    TExplorerHostForm* h = ownHost(run);
    if (!h)
        throw TGuiNotHere(QStringLiteral("no explorer window is open"));
    TExplorerView* v = h->ListView();
    for (int c : v->DisplayOrder())
        run.Out.row({QString::number(c), v->Model()->ColumnCaption(c), QString::number(v->columnWidth(c))});
});

// The explorer window's own status; inside the main window that window's
// status panels answer.
MMK_GUI_DUMP("status", "", [](const QStringList&, TGuiRun& run) {
    TExplorerHostForm* h = ownHost(run);
    if (!h || h->window() != h)
        throw TGuiNotHere(QStringLiteral("no explorer window is open"));
    run.Out.row({QStringLiteral("status"), h->StatusText()});
});

MMK_GUI_STEP("select", "tree PATH | list N,… | VIEW ROW,…", [](const QStringList& a, TGuiRun& run) {
    const QString view = CliArg(a, 0, "view");
    if (view == QLatin1String("tree")) {
        selectTreePath(host(run), a.mid(1).join(QLatin1Char(' ')));
        return;
    }
    auto* v = qobject_cast<QAbstractItemView*>(run.NeedWidget(view));
    if (!v || !v->model())
        throw CliError(QStringLiteral("%1 is not an item view with a model").arg(view));
    QItemSelectionModel* sel = v->selectionModel();
    sel->clearSelection();
    bool first = true;
    for (const QString& part : CliArg(a, 1, "rows").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int row = part.trimmed().toInt(&ok);
        const QModelIndex index = ok ? v->model()->index(row, 0) : QModelIndex();
        if (!index.isValid())
            throw CliError(QStringLiteral("%1 has no row %2").arg(view, part));
        if (first)
            sel->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        sel->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        first = false;
    }
});

MMK_GUI_STEP("edit", "list ROW COLUMN TEXT [KEY] | tree PATH TEXT [KEY]", [](const QStringList& a, TGuiRun& run) {
    TExplorerHostForm* h = host(run);
    const QString view = CliArg(a, 0, "tree|list");
    TExplorerView* v = nullptr;
    TExplorerNode* n = nullptr;
    int column = 0;
    QString text, key;
    if (view == QLatin1String("list")) {
        v = h->ListView();
        bool ok = false;
        const int row = CliArg(a, 1, "row").toInt(&ok);
        if (!ok || row < 0 || row >= v->Model()->Root()->Children.size())
            throw CliError(QStringLiteral("no list row %1").arg(a.value(1)));
        n = v->Model()->Root()->Children.at(row);
        column = CliArg(a, 2, "column").toInt(&ok);
        if (!ok || column < 0 || column >= ListColumnCount)
            throw CliError(QStringLiteral("no list column %1").arg(a.value(2)));
        text = CliArg(a, 3, "text");
        key = a.value(4, QStringLiteral("Return"));
    } else if (view == QLatin1String("tree")) {
        v = h->TreeView();
        n = GuiTreeNodeOfPath(h->Explorer(), CliArg(a, 1, "path"));
        text = CliArg(a, 2, "text");
        key = a.value(3, QStringLiteral("Return"));
    } else {
        // Any other first word names a field of the main window's details panel.
        EditDetailField(a, run);
        return;
    }
    v->setFocus();
    QLineEdit* editor = nullptr;
    if (v->EditedNode() == n && v->EditedColumn() == column)
        editor = v->findChild<QLineEdit*>(QStringLiteral("explorerEditor"));
    else if (!v->StartEdit(n, column)) {
        run.Out.row({QStringLiteral("edit"), QStringLiteral("refused")});
        return;
    } else
        editor = v->findChild<QLineEdit*>(QStringLiteral("explorerEditor"));
    if (!editor)
        throw CliError(QStringLiteral("no editor opened"));
    editor->setText(text);
    sendKey(editor, key);
    QApplication::processEvents();
});

MMK_GUI_STEP("sort", "COLUMN", [](const QStringList& a, TGuiRun& run) {
    bool ok = false;
    const int c = CliArg(a, 0, "column").toInt(&ok);
    if (!ok || c < 0 || c >= ListColumnCount)
        throw CliError(QStringLiteral("no list column %1").arg(a.value(0)));
    host(run)->ListView()->HeaderClicked(c);
});

MMK_GUI_STEP("choose", "", [](const QStringList&, TGuiRun& run) {
    TExplorerHostForm* h = host(run);
    TExplorerNode* n = h->Explorer()->List()->Focused();
    if (!n)
        throw CliError(QStringLiteral("no focused list row"));
    // As a send-to action does: the dialog opens modally, the next steps act on it.
    const auto kind = h->Explorer()->ListEditing(n, ColArtist, false);
    if (kind != TMP3Explorer::leDialog)
        run.Out.row({QStringLiteral("choose"), QStringLiteral("refused")});
});

MMK_GUI_DUMP("choice", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TEditArtistAlbumChoiceForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("the artist/album dialog is not open"));
    run.Out.row({QStringLiteral("choice"), f->sArtist->currentText(), f->sAlbum->currentText(), f->cFolder->currentText(),
                 f->cKeepArtist->isHidden() ? QStringLiteral("hidden") : QString::number(f->cKeepArtist->isChecked()),
                 f->cKeepAlbum->isHidden() ? QStringLiteral("hidden") : QString::number(f->cKeepAlbum->isChecked()),
                 QString::number(f->Changed())});
});

// Files and folders dropped from outside (as a file manager offers them)
// onto a tree node: the tree's drop runs its import and its summary.
MMK_GUI_STEP("dropfiles", "FILE,… onto PATH", [](const QStringList& a, TGuiRun& run) {
    TExplorerHostForm* h = host(run);
    TMP3Explorer* e = h->Explorer();
    const int onto = int(a.indexOf(QStringLiteral("onto")));
    if (onto < 1 || onto + 1 >= a.size())
        throw CliError(QStringLiteral("dropfiles needs FILE,… onto PATH"));
    QList<QUrl> urls;
    for (const QString& f : a.mid(0, onto).join(QLatin1Char(' ')).split(QLatin1Char(','), Qt::SkipEmptyParts))
        urls << QUrl::fromLocalFile(QFileInfo(f).absoluteFilePath());
    TExplorerNode* target = GuiTreeNodeOfPath(e, a.mid(onto + 1).join(QLatin1Char(' ')));
    TExplorerView* v = h->TreeView();
    e->SetExpandedRecursive(e->Tree()->GetFirst(), true, 100, 0);
    v->SyncFromModel();
    const QModelIndex index = v->IndexOfNode(target);
    v->scrollTo(index);
    const QPoint at = v->visualRect(index).center();
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &move);
    if (!move.isAccepted()) {
        run.Out.row({QStringLiteral("drop"), QStringLiteral("refused")});
        return;
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &drop);
    run.Out.row({QStringLiteral("drop"), QStringLiteral("done")});
});

MMK_GUI_STEP("drop", "tree PATH | list N,… onto PATH [above|below] [ctrl]", [](const QStringList& a, TGuiRun& run) {
    TExplorerHostForm* h = host(run);
    TMP3Explorer* e = h->Explorer();
    const QString from = CliArg(a, 0, "tree|list");
    const int onto = int(a.indexOf(QStringLiteral("onto")));
    if (onto < 2 || onto + 1 >= a.size())
        throw CliError(QStringLiteral("drop needs SOURCE onto PATH"));
    QList<TExplorerNode*> nodes;
    TExplorerView* source = nullptr;
    if (from == QLatin1String("tree")) {
        source = h->TreeView();
        nodes << GuiTreeNodeOfPath(e, a.mid(1, onto - 1).join(QLatin1Char(' ')));
    } else if (from == QLatin1String("list")) {
        source = h->ListView();
        for (const QString& part : a.value(1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            TExplorerNode* n = e->List()->Root()->Children.value(part.toInt(), nullptr);
            if (!n)
                throw CliError(QStringLiteral("no list row %1").arg(part));
            nodes << n;
        }
    } else {
        throw CliError(QStringLiteral("drop from tree or list, not %1").arg(from));
    }
    TExplorerNode* target = GuiTreeNodeOfPath(e, a.value(onto + 1));
    const QStringList flags = a.mid(onto + 2);
    TExplorerView* v = h->TreeView();
    e->SetExpandedRecursive(e->Tree()->GetFirst(), true, 100, 0);
    v->SyncFromModel();
    const QModelIndex index = v->IndexOfNode(target);
    v->scrollTo(index);
    const QRect r = v->visualRect(index);
    QPoint at = r.center();
    if (flags.contains(QStringLiteral("above")))
        at.setY(r.top());
    else if (flags.contains(QStringLiteral("below")))
        at.setY(r.bottom());
    const Qt::KeyboardModifiers mods = flags.contains(QStringLiteral("ctrl")) ? Qt::ControlModifier : Qt::NoModifier;
    std::unique_ptr<QMimeData> data(ExplorerNodeDragData(source, nodes));
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, mods);
    QApplication::sendEvent(v->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, mods);
    QApplication::sendEvent(v->viewport(), &move);
    if (!move.isAccepted()) {
        run.Out.row({QStringLiteral("drop"), QStringLiteral("refused")});
        return;
    }
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, mods);
    QApplication::sendEvent(v->viewport(), &drop);
    run.Out.row({QStringLiteral("drop"), QStringLiteral("done")});
});

// ---- the explorer's queued refreshes and edit starts ----------------------------------------

namespace {

// Lets the explorer's queued tree refreshes and list edit start run, and
// what they start in turn, and the rebuild that library notices asked for
// (it waits on a timer of its own, in real time, and postpones itself
// while a cell is edited).
void settleExplorer(TMP3Explorer* e)
{
    auto pending = [e] {
        const bool editing = e->List()->IsEditing() || e->Tree()->IsEditing();
        return e->TreeRefreshPending() || e->ListEditPending() || (e->TreeRebuildPending() && !editing);
    };
    QDeadlineTimer limit(60000);
    while (pending() && !limit.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (pending())
        throw CliError(QStringLiteral("the explorer's queued refreshes did not run"));
    QApplication::processEvents();
}

// Records the private messages that reach the window registered for them.
class TMainMessageLog : public QObject {
public:
    explicit TMainMessageLog(QObject* receiver) : QObject(receiver) { receiver->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (IsMainMessageEvent(e))
            Ids << QString::number(int(e->type()));
        return false;
    }
    QStringList Ids;
};

QPointer<TMainMessageLog> g_mainMessageLog;

} // namespace

MMK_GUI_STEP("treerefresh", "plain|edit…", [](const QStringList& a, TGuiRun& run) {
    TMP3Explorer* e = host(run)->Explorer();
    if (a.isEmpty())
        throw CliError(QStringLiteral("treerefresh plain or edit, one word per refresh"));
    // All are asked for before any runs, as when they come in a row.
    for (const QString& kind : a) {
        if (kind != QLatin1String("plain") && kind != QLatin1String("edit"))
            throw CliError(QStringLiteral("treerefresh plain or edit, not %1").arg(kind));
        e->RequestTreeRefresh(0, kind == QLatin1String("edit"));
    }
    settleExplorer(e);
});

MMK_GUI_STEP("settle", "", [](const QStringList&, TGuiRun& run) { settleExplorer(host(run)->Explorer()); });

MMK_GUI_STEP("msglog", "", [](const QStringList&, TGuiRun&) {
    QObject* receiver = MainWindowHandle();
    if (!receiver)
        throw CliError(QStringLiteral("no window takes the private messages"));
    delete g_mainMessageLog.data();
    g_mainMessageLog = new TMainMessageLog(receiver);
});

MMK_GUI_DUMP("msglog", "", [](const QStringList&, TGuiRun& run) {
    if (!g_mainMessageLog)
        throw CliError(QStringLiteral("no message log: step msglog first"));
    run.Out.row({QStringLiteral("msglog"), g_mainMessageLog->Ids.join(QLatin1Char(','))});
});

TExplorerNode* GuiTreeNodeOfPath(TMP3Explorer* e, const QString& path)
{
    TVirtualTree* t = e->Tree();
    TExplorerNode* n = t->GetFirst();
    if (!n)
        throw CliError(QStringLiteral("the tree is empty"));
    if (path.isEmpty() || path == QLatin1String("(root)"))
        return n;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        TExplorerNode* found = nullptr;
        for (TExplorerNode* c : n->Children)
            if (c->Text == part) {
                found = c;
                break;
            }
        if (!found)
            throw CliError(QStringLiteral("no tree node %1").arg(path));
        n = found;
    }
    return n;
}
