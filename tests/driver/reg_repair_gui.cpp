// The playlist repair window in "mmkcli gui":
//
// Window: TRepairPlaylistForm [FILE]   a repair window of its own, repairing
//                                      FILE (without one it asks for a file)
// Steps:  repair window               makes the open repair window current
//                                     (one the main window or a playlist
//                                     window opened)
//         repair file FILE            repairs another playlist in it
//         repair select ROW,…         selects rows (0-based, list order; the
//                                     first focused)
//         repair move TOROW above|on|below|end
//                                     moves the selected rows as a drag within
//                                     the list does (end: after the last row)
//         repair drop ROW FILE        a file dropped from the file manager
//         repair droplib ROW          the library track list's focused title
//                                     dropped onto a row
//         repair sort COLUMN          a click on a column header
//         repair check                the main window's delayed check of its
//                                     playlist file, at once
//         repair edit ROW COLUMN      opens the cell's editor as a double click
//                                     does; prints editor|READONLY|TEXT
//                                     (editor|none without one)
// Dumps:  repair                      row|INDEX|STATE|STATETEXT|POSITION|ORG|NEW|
//                                     ARTIST|ALBUM|TITLE|MARKS (F focused,
//                                     S selected), then repairwindow|FILE|
//                                     MODIFIED|LOADED|BUSY|STATUS0|STATUS1|
//                                     STATUS2|SAVEENABLED|ALBUMCOLOUR|EDITS
//                                     (EDITS: the five edits joined by "/");
//                                     not here while no repair window is open
#include "CliText.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/ui/MainFormRepair.h"
#include "player/ui/RepairPlaylistForm.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

using CliEngine::Bit;

namespace {


// The current window when it is a repair window, else the open one.
TRepairPlaylistForm* findRepair(TGuiRun& run)
{
    if (auto* w = qobject_cast<TRepairPlaylistForm*>(run.Window()))
        return w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<TRepairPlaylistForm*>(top); w && w->isVisible())
            return w;
    return nullptr;
}

TRepairPlaylistForm& repair(TGuiRun& run)
{
    TRepairPlaylistForm* w = findRepair(run);
    if (!w)
        throw CliError(QStringLiteral("no repair window is open"));
    return *w;
}

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

} // namespace

MMK_GUI_WINDOW("TRepairPlaylistForm", "[FILE]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    auto* w = CreateMmkForm<TRepairPlaylistForm>(nullptr);
    CliOut* out = &run.Out;
    w->OnRepairClosed = [out](TRepairPlaylistForm* f) { out->row({QStringLiteral("repairclosed"), f->FileName()}); };
    SetUpRepairNameScheme(w);
    w->show();
    if (!a.isEmpty())
        w->RepairPlaylist(absolute(a.at(0)));
    else
        w->OpenPlaylist();
    return w;
});

MMK_GUI_STEP("repair", "window|file FILE|select ROW,…|move TOROW MODE|drop ROW FILE|droplib ROW|sort COLUMN|edit ROW COLUMN|check",
             [](const QStringList& a, TGuiRun& run) {
                 const QString what = CliArg(a, 0, "what");
                 if (what == QLatin1String("check")) {
                     CheckRepairedPlaylist(*GuiMainForm(run));
                     return;
                 }
                 TRepairPlaylistForm& w = repair(run);
                 if (what == QLatin1String("window")) {
                     run.SetWindow(&w);
                 } else if (what == QLatin1String("file")) {
                     w.RepairPlaylist(absolute(CliArg(a, 1, "file")));
                 } else if (what == QLatin1String("select")) {
                     QList<int> rows;
                     for (const QString& r : CliArg(a, 1, "rows").split(QLatin1Char(','), Qt::SkipEmptyParts))
                         rows << r.toInt();
                     w.SelectRows(rows);
                 } else if (what == QLatin1String("edit")) {
                     const QModelIndex index = w.List->model()->index(int(CliIntArg(a, 1, "row")), int(CliIntArg(a, 2, "column")));
                     w.List->setCurrentIndex(index);
                     w.List->edit(index);
                     auto* e = qobject_cast<QLineEdit*>(w.List->indexWidget(index));
                     if (!e)
                         e = w.List->viewport()->findChild<QLineEdit*>();
                     if (e)
                         run.Out.row({QStringLiteral("editor"), Bit(e->isReadOnly()), e->text()});
                     else
                         run.Out.row({QStringLiteral("editor"), QStringLiteral("none")});
                 } else if (what == QLatin1String("move")) {
                     const int target = int(CliIntArg(a, 1, "target row"));
                     const QString m = CliArg(a, 2, "above|on|below|end");
                     const TRepairDrop mode = m == QLatin1String("above") ? TRepairDrop::Above
                                              : m == QLatin1String("on")  ? TRepairDrop::OnNode
                                              : m == QLatin1String("below") ? TRepairDrop::Below
                                                                            : TRepairDrop::Nowhere;
                     w.MoveSelected(mode == TRepairDrop::Nowhere ? -1 : target, mode);
                 } else if (what == QLatin1String("drop")) {
                     QMimeData mime;
                     mime.setUrls({QUrl::fromLocalFile(absolute(CliArg(a, 2, "file")))});
                     run.Out.row({QStringLiteral("drop"), Bit(w.DropMime(&mime, int(CliIntArg(a, 1, "row")), TRepairDrop::OnNode))});
                 } else if (what == QLatin1String("droplib")) {
                     TExplorerHostForm* h = GuiMainForm(run)->ExplorerHost();
                     if (!h || !h->Explorer())
                         throw CliError(QStringLiteral("no library view"));
                     // The track list's drag names the view and its rows; the repair takes the focused title.
                     QMimeData mime;
                     mime.setData(QStringLiteral("application/x-melomark-nodes"),
                                  "list " + QByteArray::number(quintptr(h->Explorer())) + " 0");
                     run.Out.row({QStringLiteral("drop"), Bit(w.DropMime(&mime, int(CliIntArg(a, 1, "row")), TRepairDrop::OnNode))});
                 } else if (what == QLatin1String("sort")) {
                     w.ClickHeader(int(CliIntArg(a, 1, "column")));
                 } else {
                     throw CliError(QStringLiteral("unknown repair step: %1").arg(what));
                 }
             });

MMK_GUI_DUMP("repair", "", [](const QStringList&, TGuiRun& run) {
    TRepairPlaylistForm* w = findRepair(run);
    if (!w)
        throw TGuiNotHere(QStringLiteral("no repair window is open"));
    const TRepairPlaylist& r = w->Repair();
    const QList<int> selected = w->SelectedRows();
    for (int i = 0; i < r.Rows.size(); ++i) {
        const TRepairNodeData& d = r.Rows.at(i);
        QString marks;
        if (i == w->FocusedRow())
            marks += QLatin1Char('F');
        if (selected.contains(i))
            marks += QLatin1Char('S');
        run.Out.row({QStringLiteral("row"), QString::number(i), QString::number(d.State), TRepairPlaylist::StateText(d.State),
                     QString::number(d.Position), d.OrgFileName, d.NewFileName, d.Artist, d.Album, d.Title, marks});
    }
    QStringList edits;
    for (QLineEdit* e : {w->sOrgFilename, w->sNewFilename, w->sArtist, w->sAlbum, w->sTitle})
        edits << e->text();
    run.Out.row({QStringLiteral("repairwindow"), w->FileName(), Bit(w->Modified()), Bit(w->Loaded()), Bit(w->Busy()), w->StatusText(0),
                 w->StatusText(1), w->StatusText(2), Bit(w->acSavePlaylist->isEnabled()), w->AlbumColour(),
                 edits.join(QLatin1Char('/'))});
});
