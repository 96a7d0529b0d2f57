// The research window and its three dialogs under "mmkcli gui".
//
//   open TMBResearchForm local|mb|discogs
//        the window over the data folder's library, with an explorer (not
//        shown), a playlist editor holding the entry "/music/current.mp3" as its
//        current one, and a player that prints what it is asked:
//        "play|FILE|MODE", "stop", "prelisten|FILE"
//   research-select LIST ROW      focuses a row of "artists", "albums" or
//                                 "titles" as a click does (the cascade runs)
//   research-titles ROW,…         selects title rows (the first focused)
//   research-sort LIST COLUMN     a click on a header
//   research-import               "Titeldaten importieren..." on the
//                                 focused album: "imported|ALBUMID"
//   research-library ID           a library entry of the submenu
//   research-popup titles|albums  opens a list's pop-up menu (then closed)
//   research-ctrl 0|1             Ctrl held for the next search or selection
//   dump research                 "artist|ROW|ID|NAME|INFO|SCORE",
//                                 "album|ROW|ID|NAME|TRACKS|TYPE|RELEASES",
//                                 "title|ROW|TRACKID|ARTIST|ALBUM|TITLE|NR|DURATION|STARS",
//                                 "selected|ROW…", "focus|LIST|ROW",
//                                 "status|TEXT", "mode|CAPTION",
//                                 "instances|N" (research windows shown),
//                                 "action|NAME|ENABLED|CHECKED"
//   dump research-menu            the library submenu: "entry|TEXT|ID|KEY" and
//                                 "separator"; "enabled|0/1"
//   dump research-editor          the playlist editor: "entry|ROW|FILE"
//   dump research-clipboard       the clipboard: "text|LINE" per line and
//                                 "format|MIME" per format offered
//
//   open TSelectMusicBrainzArtistForm ARTISTID [NAME]
//        runs SearchArtist (NAME: the name searched for artist -1); the
//        dialog shows only for several candidates. Afterwards:
//        "choice|SELECTEDMBID|MBNAME|RESULTNAME|CANCELLED"
//   dump mbartists                "candidate|ROW|RATING|NAME|DESCRIPTION|TYPE|YEAR|ID",
//                                 "current|ROW", "rename|VISIBLE|CHECKED"
//   open TSelectAlbumForm [--keep] ARTISTID
//        the album dialog with the artist's albums (-1: none); its end
//        prints "result|ACCEPTED|TEXT|INDEX|ALBUMID"
//   select-album-all              "Alle anzeigen"
//   dump selectalbum              "item|INDEX|TEXT|ALBUMID", "text|TEXT",
//                                 "box|ENABLED", "keep|VISIBLE|CHECKED"
//   open TSearchBarcodeForm       the barcode dialog; its end prints
//                                 "result|ACCEPTED|INDEX|ID|TITLE"
//   dump barcode                  "line|INDEX|TEXT", "current|ROW",
//                                 "search|ENABLED", "ok|ENABLED",
//                                 "caption|TEXT|BOLD"
#include "CliEngine.h"
#include "GuiDriver.h"

#include "core/WebRequest.h"
#include "core/ui/TreeView.h"
#include "database/Settings.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/ui/MainResearch.h"
#include "online/ui/MBResearchForm.h"
#include "online/ui/SearchBarcodeForm.h"
#include "online/ui/SelectAlbumForm.h"
#include "online/ui/SelectMusicBrainzArtistForm.h"
#include "player/PlaylistEditor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using CliEngine::Bit;

namespace {

// Filled only when no global settings exist yet. It lives at file scope because the windows go on
// using the settings after the opener has returned.
std::unique_ptr<TSettings> g_settings;
// Stands for the held Ctrl key. It keeps its value across steps and windows until research-ctrl
// changes it.
bool g_ctrl = false;

// Each window opener here calls this first. Repeated calls are harmless to the settings, since an
// existing global instance is kept.
void NeedSettings(TGuiRun& run)
{
    // Scripted runs may fence the clients in to the loopback address.
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            // The comparison is exact: "localhost" is answered with the numeric address, and any
            // other name returns false with the address left untouched.
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
    // The library comes first, so it is open by the time the settings are constructed.
    run.NeedLibrary();
    if (!GlobalSettings()) {
        g_settings = std::make_unique<TSettings>();
        if (g_settings->InitFailed)
            throw CliError(g_settings->InitMessage);
    }
}

// Finds the form the research steps act on: the driver's current window if it is one, otherwise
// the first match among the top-level widgets. That way the steps still reach it while another
// window is the current one. The result is not null, because a missing form throws.
TMBResearchForm* Research(TGuiRun& run)
{
    auto* f = qobject_cast<TMBResearchForm*>(run.Window());
    if (!f)
        for (QWidget* w : QApplication::topLevelWidgets())
            if ((f = qobject_cast<TMBResearchForm*>(w)))
                break;
    if (!f)
        throw TGuiNotHere(QStringLiteral("the research window is not open"));
    return f;
}

// Translates the list names of the script into the constants that ListView, CellText and
// FocusedRow take. An unknown name throws, so callers need no check of their own.
int ListOf(const QString& name)
{
    if (name == QLatin1String("artists"))
        return rlArtists;
    if (name == QLatin1String("albums"))
        return rlAlbums;
    if (name == QLatin1String("titles"))
        return rlTitles;
    throw CliError(QStringLiteral("no list %1 (artists, albums, titles)").arg(name));
}


} // namespace

MMK_GUI_WINDOW("TMBResearchForm", "local|mb|discogs", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    NeedSettings(run);
    const QString mode = CliArg(a, 0, "local|mb|discogs");
    auto* host = new TExplorerHostForm;
    // The host is not shown and has no parent. With this attribute the close() below is what
    // deletes it.
    host->setAttribute(Qt::WA_DeleteOnClose);
    auto* f = CreateMmkForm<TMBResearchForm>();
    // Ties the host's life to the form, so the explorer handed over below stays alive as long as
    // the form does. The host is also the context object, so the connection vanishes if the host
    // goes first.
    QObject::connect(f, &QObject::destroyed, host, [host] { host->close(); });
    // The form is the parent: it deletes the editor, and "dump research-editor" finds the editor
    // through findChild for the same reason.
    auto* editor = new TPlaylistEditor(QStringLiteral("research"), false, {}, f);
    editor->AddFile(QStringLiteral("/music/current.mp3"));
    // Must follow AddFile, since First() needs an entry to return.
    editor->CurrentNode = editor->First();
    // The callbacks below run long after this function has returned, so they hold a pointer to the
    // run's output and no reference to a local.
    CliOut* out = &run.Out;
    // The inner mode is the number the player receives. It hides the search mode text of the
    // opener.
    f->Player.PlayFile = [out](const QString& file, int mode) { out->row({QStringLiteral("play"), file, QString::number(mode)}); };
    f->Player.Stop = [out] { out->row({QStringLiteral("stop")}); };
    f->Player.PreListen = [out](const QString& file) { out->row({QStringLiteral("prelisten"), file}); };
    ConnectResearchServices(f, f);
    // Reads the global at each call instead of copying it, so a research-ctrl step given after the
    // window opened still takes effect.
    f->Session().BypassCache = [] { return g_ctrl; };
    f->SetExplorer(host->Explorer());
    f->SetPlaylistEditor(editor);
    // The form gets its services, explorer and editor before a mode is switched on.
    if (mode == QLatin1String("local"))
        f->SetSearchLocal(true);
    else if (mode == QLatin1String("discogs"))
        f->SetSearchDiscogs(true);
    else if (mode == QLatin1String("mb"))
        f->SetSearchMusicBrainz(true);
    else
        throw CliError(QStringLiteral("mode must be local, mb or discogs: %1").arg(mode));
    f->OnClose = [out](TMBResearchForm*) { out->row({QStringLiteral("closed")}); };
    return f;
});

MMK_GUI_STEP("research-select", "LIST ROW", [](const QStringList& a, TGuiRun& run) {
    TMBResearchForm* f = Research(run);
    const int list = ListOf(CliArg(a, 0, "list"));
    const int row = int(CliIntArg(a, 1, "row"));
    TMP3VirtualStringTree* view = f->ListView(list);
    // Valid rows run from 0 to rowCount() - 1, counted as in "dump research". With three rows, 3
    // is refused, and so is any row of an empty list.
    if (row < 0 || row >= view->model()->rowCount())
        throw CliError(QStringLiteral("no row %1").arg(row));
    view->setFocus();
    // Makes the whole row the sole selection and the current one in a single call. Qt signals a
    // change only if there is one, so choosing the row that is already current and selected sets
    // off nothing.
    view->selectionModel()->setCurrentIndex(view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
});

MMK_GUI_STEP("research-titles", "ROW,…", [](const QStringList& a, TGuiRun& run) {
    TMBResearchForm* f = Research(run);
    QList<int> rows;
    // Empty parts are skipped, so "2,,0" gives the rows 2 and 0. The typed order is kept, because
    // the first one gets the focus.
    for (const QString& r : CliArg(a, 0, "rows").split(QLatin1Char(','), Qt::SkipEmptyParts))
        rows << int(CliEngine::ToInt(QStringLiteral("ROW"), r));
    f->TitleList->setFocus();
    f->SelectTitleRows(rows);
});

MMK_GUI_STEP("research-sort", "LIST COLUMN", [](const QStringList& a, TGuiRun& run) {
    TMBResearchForm* f = Research(run);
    const int list = ListOf(CliArg(a, 0, "list"));
    // Emits the header's signal directly, so the connected slots run but the header's own mouse
    // handling does not. The column is the logical index.
    emit f->ListView(list)->header()->sectionClicked(int(CliIntArg(a, 1, "column")));
});

MMK_GUI_STEP("research-import", "", [](const QStringList&, TGuiRun& run) {
    // The import runs while the arguments are being built, so rows it prints itself come before
    // the "imported" row.
    run.Out.row({QStringLiteral("imported"), QString::number(Research(run)->ImportAlbumMetadata())});
});

MMK_GUI_STEP("research-library", "ID", [](const QStringList& a, TGuiRun& run) {
    // The number is the ID column of an "entry" row in "dump research-menu".
    Research(run)->AddSelectionToLibrary(int(CliIntArg(a, 0, "id")));
});

MMK_GUI_STEP("research-ctrl", "0|1", [](const QStringList& a, TGuiRun&) { g_ctrl = CliBoolArg(a, 0, "0|1"); });

MMK_GUI_STEP("research-popup", "titles|albums", [](const QStringList& a, TGuiRun& run) {
    TMBResearchForm* f = Research(run);
    const bool titles = CliArg(a, 0, "titles|albums") == QLatin1String("titles");
    // The casts give both branches of the conditional one common type.
    QWidget* view = titles ? static_cast<QWidget*>(f->TitleList) : static_cast<QWidget*>(f->AlbumList);
    // The same signal a right click raises under Qt's custom context menu policy, with a point in
    // the list's own coordinates. The handler has to return while the menu is open, or the rows
    // below would wait for it to close.
    emit view->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = titles ? f->PopupMenuList : f->PopupMenuAlbum;
    run.Out.row({QStringLiteral("popup"), Bit(menu->isVisible())});
    // The action that opens a submenu may have no name of its own. In that case the name of the
    // submenu is printed, so the row can still be identified.
    for (QAction* item : menu->actions())
        if (!item->isSeparator())
            run.Out.row({QStringLiteral("item"), item->objectName().isEmpty() && item->menu() ? item->menu()->objectName() : item->objectName(),
                         item->text(), Bit(item->isEnabled())});
    // An open popup grabs mouse and keyboard, which would get in the way of the following steps.
    menu->close();
});

MMK_GUI_DUMP("research", "", [](const QStringList&, TGuiRun& run) {
    TMBResearchForm* f = Research(run);
    TResearchSession& s = f->Session();
    // The row number is the one research-select takes. Only the ID needs a test for the "[alle]"
    // row, as CellText is asked for either kind.
    for (int i = 0; i < s.ArtistRows.size(); ++i)
        run.Out.row({QStringLiteral("artist"), QString::number(i), s.ArtistRows.at(i).All ? QStringLiteral("*") : s.ArtistRows.at(i).Item->ID,
                     s.CellText(rlArtists, i, 0), s.CellText(rlArtists, i, 1), s.CellText(rlArtists, i, 2)});
    // The printed columns are 0, 1, 2 and 4; column 3 is left out.
    for (int i = 0; i < s.AlbumRows.size(); ++i)
        run.Out.row({QStringLiteral("album"), QString::number(i), s.AlbumRows.at(i).All ? QStringLiteral("*") : s.AlbumRows.at(i).Item->ID,
                     s.CellText(rlAlbums, i, 0), s.CellText(rlAlbums, i, 1), s.CellText(rlAlbums, i, 2), s.CellText(rlAlbums, i, 4)});
    // The output order differs from the list's: column 5, the number, is printed before column 4,
    // the duration, and column 7 holds the stars.
    for (int i = 0; i < s.TitleRows.size(); ++i) {
        const TTrackItem& t = *s.TitleRows.at(i).Item;
        run.Out.row({QStringLiteral("title"), QString::number(i), t.LibraryTrackID != -1 ? QString::number(t.LibraryTrackID) : t.ID,
                     s.CellText(rlTitles, i, 0), s.CellText(rlTitles, i, 1), s.CellText(rlTitles, i, 2), s.CellText(rlTitles, i, 5),
                     s.CellText(rlTitles, i, 4), s.CellText(rlTitles, i, 7)});
    }
    // All selected rows share one output row. Without a selection it consists of the word
    // "selected" alone.
    QStringList selected{QStringLiteral("selected")};
    QList<int> rows;
    for (const QModelIndex& i : f->TitleList->selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows() promises no order, so the numbers are sorted to make the output repeatable:
    // 4, 1 prints as 1, 4.
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        selected << QString::number(r);
    run.Out.row(selected);
    // Indexed with the list constants, so rlArtists, rlAlbums and rlTitles must be 0, 1 and 2 in
    // step with these names.
    const char* const names[] = {"artists", "albums", "titles"};
    for (int list : {rlArtists, rlAlbums, rlTitles})
        run.Out.row({QStringLiteral("focus"), QLatin1String(names[list]), QString::number(s.FocusedRow(list))});
    run.Out.row({QStringLiteral("status"), s.Status()});
    run.Out.row({QStringLiteral("mode"), s.ModeCaption()});
    int instances = 0;
    // Hidden forms are skipped, so a window that was closed but not yet deleted does not count.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TMBResearchForm*>(w) && w->isVisible())
            ++instances;
    run.Out.row({QStringLiteral("instances"), QString::number(instances)});
    // Prints the states as the window last set them, without calling UpdateActions first. An
    // action that is not checkable reports 0 in the last column.
    for (QAction* a : {f->acSearch, f->acSearchLocal, f->acSearchMusicBrainz, f->acSearchDiscogs, f->acSearchPhonetic, f->acPlay, f->acEnqueue,
                       f->acPlayAsNext, f->acStop, f->acShowInExplorer, f->acCopyToClipboard, f->acCopy, f->mnUseCache})
        run.Out.row({QStringLiteral("action"), a->objectName(), Bit(a->isEnabled()), Bit(a->isChecked())});
});

MMK_GUI_DUMP("research-menu", "", [](const QStringList&, TGuiRun& run) {
    TMBResearchForm* f = Research(run);
    // The entries and the enabled state are read afterwards, so they fit the present selection.
    f->UpdateActions();
    // The ID travels in the action's data. PortableText keeps shortcuts the same on every platform
    // and in every language, for example "Ctrl+C".
    for (QAction* a : f->mnLibrary->actions()) {
        if (a->isSeparator())
            run.Out.row({QStringLiteral("separator")});
        else
            run.Out.row({QStringLiteral("entry"), a->text(), a->data().toString(), a->shortcut().toString(QKeySequence::PortableText)});
    }
    // A submenu is enabled or disabled through its menu action, which is the entry seen in the
    // parent menu.
    run.Out.row({QStringLiteral("enabled"), Bit(f->mnLibrary->menuAction()->isEnabled())});
});

MMK_GUI_DUMP("research-editor", "", [](const QStringList&, TGuiRun& run) {
    TMBResearchForm* f = Research(run);
    // Works because the opener made the editor a child of the form.
    auto* editor = f->findChild<TPlaylistEditor*>();
    if (!editor)
        throw CliError(QStringLiteral("no playlist editor"));
    for (int i = 0; i < editor->Count(); ++i)
        run.Out.row({QStringLiteral("entry"), QString::number(i), editor->NodeAt(i)->Data.FileName});
});

MMK_GUI_DUMP("research-clipboard", "", [](const QStringList&, TGuiRun& run) {
    // The clipboard keeps ownership of the data, so it is neither stored nor deleted here. Null
    // means there is nothing to print.
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    for (const QString& format : mime->formats())
        run.Out.row({QStringLiteral("format"), format});
    const QString text = mime->text();
    // Lines end with CR LF, and empty ones are dropped, so the final line end adds no row. Tabs
    // become visible: two cells "a" and "b" print as "a<TAB>b". The line is copied first because
    // replace() changes its object.
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        run.Out.row({QStringLiteral("text"), QString(line).replace(QLatin1Char('\t'), QStringLiteral("<TAB>"))});
});

// ---- TSelectMusicBrainzArtistForm -------------------------------------------------

MMK_GUI_WINDOW("TSelectMusicBrainzArtistForm", "ARTISTID [NAME]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    NeedSettings(run);
    const int artistId = int(CliIntArg(a, 0, "artist id"));
    // Not deleted on close: the search that shows it modally reads the
    // choice from it afterwards (the driver closes it at the end).
    auto* d = CreateMmkForm<TSelectMusicBrainzArtistForm>();
    if (a.size() > 1)
        d->sArtist->setText(a.at(1));
    // The search shows the dialog modally when it has several candidates:
    // it runs once the driver's loop does, so the next steps act on it.
    CliOut* out = &run.Out;
    // SearchArtist can run a modal loop in which the dialog may be destroyed. The guarded pointer
    // then turns null instead of dangling.
    QPointer<TSelectMusicBrainzArtistForm> guard(d);
    // The dialog is also the timer's context object, so the search is dropped if the dialog is
    // deleted before the loop starts.
    QTimer::singleShot(0, d, [guard, artistId, out] {
        if (!guard)
            return;
        guard->SearchArtist(artistId);
        // Tested again because the search may have taken any amount of time and steps. The choice
        // is read from the dialog itself, so it must still exist.
        if (guard)
            out->row({QStringLiteral("choice"), QString::fromUtf8(guard->SelectedMBID), guard->MBArtistName, guard->ResultArtistName,
                      Bit(guard->Cancelled)});
    });
    return d;
});

MMK_GUI_DUMP("mbartists", "", [](const QStringList&, TGuiRun& run) {
    // Looks at the current window alone, without the search through the top-level widgets that
    // Research does.
    auto* d = qobject_cast<TSelectMusicBrainzArtistForm*>(run.Window());
    if (!d)
        throw TGuiNotHere(QStringLiteral("the artist selection is not open"));
    for (int i = 0; i < d->List->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = d->List->topLevelItem(i);
        // A row may have no candidate behind it. Its ID column then stays empty and the column
        // count stays the same.
        const TArtistItem* c = d->CandidateOfRow(i);
        run.Out.row({QStringLiteral("candidate"), QString::number(i), item->text(0), item->text(1), item->text(2), item->text(3), item->text(4),
                     c ? c->ID : QString()});
    }
    // Without a current item this prints -1.
    run.Out.row({QStringLiteral("current"), QString::number(d->List->indexOfTopLevelItem(d->List->currentItem()))});
    // isVisibleTo tells whether the box would show along with the dialog, so the answer does not
    // depend on the dialog being on screen.
    run.Out.row({QStringLiteral("rename"), Bit(d->cRenameArtist->isVisibleTo(d)), Bit(d->cRenameArtist->isChecked())});
});

// ---- TSelectAlbumForm ---------------------------------------------------------------

MMK_GUI_WINDOW("TSelectAlbumForm", "[--keep] ARTISTID", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    NeedSettings(run);
    QStringList rest = a;
    // removeAll returns how many it removed, so the option may stand before or after the ID.
    // "--keep 7" leaves "7" at index 0 for the next line.
    const bool keep = rest.removeAll(QStringLiteral("--keep")) > 0;
    const int artistId = int(CliIntArg(rest, 0, "artist id"));
    auto* d = CreateMmkForm<TSelectAlbumForm>();
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->SetShowKeepOriginal(keep);
    // -1 stands for no artist and leaves the list unfilled.
    if (artistId != -1)
        d->FillAlbumsOfArtist(artistId);
    CliOut* out = &run.Out;
    // The dialog deletes itself on close, so its text, index and album are read while finished is
    // being delivered, when it still exists.
    QObject::connect(d, &QDialog::finished, d, [d, out](int result) {
        out->row({QStringLiteral("result"), Bit(result == QDialog::Accepted), d->AlbumText(), QString::number(d->ItemIndex()),
                  QString::number(d->AlbumID())});
    });
    return d;
});

MMK_GUI_STEP("select-album-all", "", [](const QStringList&, TGuiRun& run) {
    auto* d = qobject_cast<TSelectAlbumForm*>(run.Window());
    if (!d)
        throw CliError(QStringLiteral("the album selection is not open"));
    // click() takes the button's normal path and, as Qt defines it, does nothing while the button
    // is disabled.
    d->btShowAll->click();
});

MMK_GUI_DUMP("selectalbum", "", [](const QStringList&, TGuiRun& run) {
    auto* d = qobject_cast<TSelectAlbumForm*>(run.Window());
    if (!d)
        throw TGuiNotHere(QStringLiteral("the album selection is not open"));
    // The album ID is kept as the item's data next to the visible text.
    for (int i = 0; i < d->cbAlbum->count(); ++i)
        run.Out.row({QStringLiteral("item"), QString::number(i), d->cbAlbum->itemText(i), d->cbAlbum->itemData(i).toString()});
    run.Out.row({QStringLiteral("text"), d->cbAlbum->currentText()});
    run.Out.row({QStringLiteral("current"), QString::number(d->ItemIndex())});
    run.Out.row({QStringLiteral("box"), Bit(d->cbAlbum->isEnabled())});
    run.Out.row({QStringLiteral("keep"), Bit(d->cKeepOriginalAlbum->isVisibleTo(d)), Bit(d->cKeepOriginalAlbum->isChecked())});
});

// ---- TSearchBarcodeForm -------------------------------------------------------------

MMK_GUI_WINDOW("TSearchBarcodeForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    NeedSettings(run);
    auto* d = CreateMmkForm<TSearchBarcodeForm>();
    d->setAttribute(Qt::WA_DeleteOnClose);
    CliOut* out = &run.Out;
    QObject::connect(d, &QDialog::finished, d, [d, out](int result) {
        // Null when no album is chosen. ID and title are then printed empty, so the row keeps its
        // five columns.
        const TAlbumItem* a = d->ChosenAlbum();
        out->row({QStringLiteral("result"), Bit(result == QDialog::Accepted), QString::number(d->ChosenIndex()), a ? a->ID : QString(),
                  a ? a->Title : QString()});
    });
    return d;
});

MMK_GUI_DUMP("barcode", "", [](const QStringList&, TGuiRun& run) {
    auto* d = qobject_cast<TSearchBarcodeForm*>(run.Window());
    if (!d)
        throw TGuiNotHere(QStringLiteral("the barcode search is not open"));
    for (int i = 0; i < d->cAlbums->count(); ++i)
        run.Out.row({QStringLiteral("line"), QString::number(i), d->cAlbums->item(i)->text()});
    // -1 if no line is current, as in an empty list.
    run.Out.row({QStringLiteral("current"), QString::number(d->cAlbums->currentRow())});
    run.Out.row({QStringLiteral("search"), Bit(d->btSearch->isEnabled())});
    run.Out.row({QStringLiteral("ok"), Bit(d->btnOK->isEnabled())});
    // Bold is printed as its own column, so a change in the caption's emphasis can be told apart
    // from a change in its text.
    run.Out.row({QStringLiteral("caption"), d->lBarcode->text(), Bit(d->lBarcode->font().bold())});
});
