// The album information window in "mmkcli gui" and its headless reads:
//   open TAlbumInfoForm [album ID | artist ID]
//   albuminfo-sort normal|compilations COLUMN   a click on a list's header
//   dump albuminfo     (the open window; F11 in the main window opens one),
//                      once a change to the library has reached its lists
// albuminfo|PAGE|ARTIST|ALBUM|COMPILATION|CAPTION, then per list
// columns|LIST|CAPTION… and row|LIST|CELL… in the order shown, the item
// counts combos|ARTISTS|ALBUMS|COMPILATIONS and windows|OPEN.
// Calls: albuminfo.LoadAlbumTracks ALBUMID, albuminfo.ReadAlbumPlace ALBUMID.
#include "AnalysisCli.h"
#include "CliLibrary.h"
#include "GuiDriver.h"

#include "analysis/AlbumInfo.h"
#include "analysis/ui/AlbumInfoForm.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// Opens the album information window, sorts its lists and prints them for scripted runs, with two
// calls that read an album without any window. The sort step and the dump find their window
// through openForm, which tries the current window and its parents before the visible top-level
// windows, so a dialog parented to the form still leads to it. The dump first runs events until
// the lists have been read again, then looks the window up afresh. Both calls keep a library
// object alive while they read.
TAlbumInfoForm* openForm(TGuiRun& run)
{
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<TAlbumInfoForm*>(w))
            return f;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TAlbumInfoForm*>(top); f && f->isVisible())
            return f;
    throw TGuiNotHere(QStringLiteral("no album information window is open"));
}

// A wrong list name raises a plain CliError, not TGuiNotHere, because it is a bad argument and not
// a sign that another window should take the step.
QTreeWidget* listOf(TAlbumInfoForm* f, const QString& which)
{
    if (which == QLatin1String("normal"))
        return f->lvNormal;
    if (which == QLatin1String("compilations"))
        return f->lvSampler;
    throw CliError(QStringLiteral("normal|compilations, not %1").arg(which));
}

// Runs events until a change to the library made by the steps before (in
// another window, say) has reached the window's lists.
void awaitAlbumInfoRefresh(TAlbumInfoForm* f)
{
    // The events run below can close and delete the form; the QPointer then turns null and ends
    // the loop, where a plain pointer would dangle.
    QPointer<TAlbumInfoForm> form(f);
    QElapsedTimer t;
    t.start();
    while (form && form->RefreshPending()) {
        if (t.elapsed() > 60000)
            throw CliError(QStringLiteral("the album information window did not read its lists again within 60 s"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

} // namespace

MMK_GUI_WINDOW("TAlbumInfoForm", "[album ID | artist ID]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TAlbumInfoForm>();
    w->show();
    w->activateWindow();
    // Lets the window handle its show and activation events before an album or artist is selected
    // in it.
    QApplication::processEvents();
    if (a.value(0) == QLatin1String("album"))
        w->ShowAlbum(int(CliIntArg(a, 1, "album id")));
    else if (a.value(0) == QLatin1String("artist"))
        w->ShowArtist(int(CliIntArg(a, 1, "artist id")));
    else if (!a.isEmpty())
        throw CliError(QStringLiteral("album ID | artist ID, not %1").arg(a.join(QLatin1Char(' '))));
    return w;
});

MMK_GUI_STEP("albuminfo-sort", "normal|compilations COLUMN", [](const QStringList& a, TGuiRun& run) {
    TAlbumInfoForm* f = openForm(run);
    QTreeWidget* tree = listOf(f, CliArg(a, 0, "list"));
    // Emitting the header's signal runs the slots connected to it without a mouse event. The
    // column is the logical index, counted from 0.
    emit tree->header()->sectionClicked(int(CliIntArg(a, 1, "column")));
});

MMK_GUI_DUMP("albuminfo", "", [](const QStringList&, TGuiRun& run) {
    awaitAlbumInfoRefresh(openForm(run));
    // Looked up again because the form found before the wait may be gone by now; openForm then
    // throws instead of handing out a dead pointer.
    TAlbumInfoForm* f = openForm(run);
    run.Out.row({QStringLiteral("albuminfo"), f->PageControl->currentWidget() == f->tsSampler ? QStringLiteral("compilations") : QStringLiteral("normal"),
                 f->cbArtistA->currentText(), f->cbAlbumA->currentText(), f->cbSamplerA->currentText(), f->windowTitle()});
    // Both lists are printed whichever page is in front, so a script need not switch pages first.
    for (const char* which : {"normal", "compilations"}) {
        QTreeWidget* tree = listOf(f, QLatin1String(which));
        QStringList head{QStringLiteral("columns"), QLatin1String(which)};
        for (int c = 0; c < tree->columnCount(); ++c)
            head << tree->headerItem()->text(c);
        run.Out.row(head);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QStringList row{QStringLiteral("row"), QLatin1String(which)};
            for (int c = 0; c < tree->columnCount(); ++c)
                row << tree->topLevelItem(i)->text(c);
            run.Out.row(row);
        }
    }
    run.Out.row({QStringLiteral("combos"), QString::number(f->cbArtistA->count()), QString::number(f->cbAlbumA->count()),
                 QString::number(f->cbSamplerA->count())});
    int open = 0;
    // Hidden windows are left out, so one that was closed but not yet deleted does not count.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<TAlbumInfoForm*>(top) && top->isVisible())
            ++open;
    run.Out.row({QStringLiteral("windows"), QString::number(open)});
});

MMK_CLI_CALL("albuminfo.ReadAlbumPlace", "ALBUMID", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    const albuminfo::TAlbumPlace p = albuminfo::ReadAlbumPlace(int(CliIntArg(a, 0, "album id")));
    // Found becomes the call's result; the two values after it are printed even when the album was
    // not found.
    o.result(p.Found);
    o.out(QStringLiteral("artistid"), QString::number(p.ArtistID));
    o.out(QStringLiteral("compilation"), p.Compilation ? QStringLiteral("1") : QStringLiteral("0"));
});

MMK_CLI_CALL("albuminfo.LoadAlbumTracks", "ALBUMID", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    TTrackDetailList list;
    albuminfo::LoadAlbumTracks(int(CliIntArg(a, 0, "album id")), list);
    for (int i = 0; i < list.Count(); ++i) {
        const TTrackDetailItem* t = list.GetItem(i);
        // Duration goes through CellText and comes out as cell text, while the numbers beside it
        // are the raw field values.
        o.row({QString::number(t->TrackID), QString::number(t->TrackNumber), t->Title, t->ArtistName, t->AlbumName,
               albuminfo::CellText(*t, albuminfo::colDuration), QString::number(t->Bitrate), t->IsVBR ? QStringLiteral("1") : QStringLiteral("0"),
               QString::number(t->ChannelMode), t->FileName});
    }
});
