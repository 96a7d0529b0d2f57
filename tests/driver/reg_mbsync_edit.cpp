// The synchronisation window's in-place editing, dragging and research
// command under "mmkcli gui" (the window: "open TMBSyncForm artist ID").
//
//   mbsync-edit tree|list ROW COLUMN TEXT
//        starts editing a cell as a click does (tree: album row, 0 the first
//        album; list: track row), types TEXT into the editor (a combo box
//        takes "#N" or the entry that begins with TEXT and a comma) and
//        presses Enter
//   mbsync-drop FROMROW TOROW [COLUMN]
//        drags a track row by COLUMN (default 3) and drops it on another
//        row through the list's own drag handling: "drag|refused" when the
//        row cannot be dragged so, else "drop|accepted" or "drop|refused"
//   dump mbsync-edit              "modified|0/1", "editor|CLASS" while an
//                                 edit is open, per album
//                                 "albumstate|ROW|APPLIED|UNCONFIRMED|NAMEEDITED"
//   dump mbsync-research          "research|VISIBLE|MODE|ARTIST|ALBUM|TRACK"
//                                 (MODE mb, discogs or local), or "research|none"
#include "GuiDriver.h"

#include "online/ui/MBResearchForm.h"
#include "online/ui/MBSyncForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

namespace {

TMBSyncForm* SyncWindow(TGuiRun& run) { return OpenWindowOf<TMBSyncForm>(run, "the synchronisation window"); }

QTreeWidget* View(TMBSyncForm* f, const QString& name)
{
    if (name == QLatin1String("tree"))
        return f->TreeViewL();
    if (name == QLatin1String("list"))
        return f->ListView();
    throw CliError(QStringLiteral("tree or list expected: %1").arg(name));
}

void PressEnter(QWidget* editor)
{
    QPointer<QWidget> guard(editor);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(editor, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(editor, &release);
}

} // namespace

MMK_GUI_STEP("mbsync-edit", "tree|list ROW COLUMN TEXT", [](const QStringList& a, TGuiRun& run) {
    TMBSyncForm* f = SyncWindow(run);
    QTreeWidget* view = View(f, CliArg(a, 0, "tree|list"));
    const int row = int(CliIntArg(a, 1, "row"));
    const int column = int(CliIntArg(a, 2, "column"));
    const QString text = a.value(3);
    if (!f->EditCell(view, row, column))
        throw CliError(QStringLiteral("cell %1 %2 of the %3 takes no editor").arg(row).arg(column).arg(a[0]));
    QWidget* editor = f->CellEditor();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        int index = -1;
        if (text.startsWith(QLatin1Char('#')))
            index = text.mid(1).toInt();
        else
            for (int i = 0; i < combo->count() && index < 0; ++i)
                if (combo->itemText(i).startsWith(text + QLatin1Char(',')))
                    index = i;
        if (index < 0 || index >= combo->count())
            throw CliError(QStringLiteral("the editor offers no %1").arg(text));
        combo->setCurrentIndex(index);
    } else {
        throw CliError(QStringLiteral("no editor is open"));
    }
    PressEnter(editor);
});

MMK_GUI_STEP("mbsync-drop", "FROMROW TOROW [COLUMN]", [](const QStringList& a, TGuiRun& run) {
    TMBSyncForm* f = SyncWindow(run);
    QTreeWidget* list = f->ListView();
    const int from = int(CliIntArg(a, 0, "from row"));
    const int to = int(CliIntArg(a, 1, "to row"));
    const int column = a.size() > 2 ? int(CliIntArg(a, 2, "column")) : 3;
    std::unique_ptr<QMimeData> data(f->TrackDragData(from, column));
    if (!data) {
        run.Out.row({QStringLiteral("drag"), QStringLiteral("refused")});
        return;
    }
    QTreeWidgetItem* target = list->topLevelItem(to);
    if (!target)
        throw CliError(QStringLiteral("the list has no row %1").arg(to));
    const QPoint pos = list->visualItemRect(target).center();
    QWidget* viewport = list->viewport();
    QDragEnterEvent enter(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    bool accepted = false;
    if (move.isAccepted()) {
        QDropEvent drop(QPointF(pos), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
        accepted = drop.isAccepted();
    }
    run.Out.row({QStringLiteral("drop"), accepted ? QStringLiteral("accepted") : QStringLiteral("refused")});
});

MMK_GUI_DUMP("mbsync-edit", "", [](const QStringList&, TGuiRun& run) {
    TMBSyncForm* f = SyncWindow(run);
    run.Out.row({QStringLiteral("modified"), f->Session().Modified ? QStringLiteral("1") : QStringLiteral("0")});
    if (QWidget* e = f->CellEditor())
        run.Out.row({QStringLiteral("editor"), QString::fromLatin1(e->metaObject()->className())});
    int row = 0;
    for (const TAlbumItem* album : f->Session().LocalAlbums)
        run.Out.row({QStringLiteral("albumstate"), QString::number(row++), album->Applied ? QStringLiteral("1") : QStringLiteral("0"),
                     album->Unconfirmed ? QStringLiteral("1") : QStringLiteral("0"), album->NameEdited ? QStringLiteral("1") : QStringLiteral("0")});
});

MMK_GUI_DUMP("mbsync-research", "", [](const QStringList&, TGuiRun& run) {
    TMBSyncForm* f = SyncWindow(run);
    TMBResearchForm* r = f->ResearchForm();
    if (!r) {
        run.Out.row({QStringLiteral("research"), QStringLiteral("none")});
        return;
    }
    const TResearchSession& s = r->Session();
    const QString mode = s.IsLocal() ? QStringLiteral("local") : s.IsDiscogs() ? QStringLiteral("discogs") : QStringLiteral("mb");
    run.Out.row({QStringLiteral("research"), r->isVisible() ? QStringLiteral("1") : QStringLiteral("0"), mode, r->sArtist->text(), r->sAlbum->text(),
                 r->sTrack->text()});
});
