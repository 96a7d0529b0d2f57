// The main window's player area in "mmkcli gui" (the player commands
// themselves run through "action NAME" and "click ENTRY"):
//
// Steps:  playlist show|hide             the docked playlist panel
//         playlist add FILE…             appends files to the panel's playlist
//         playlist focus ROW             focuses and selects one entry (0-based)
//         playlist select ROW…           selects these entries (the first focused)
//         playlist filter TEXT           types into the quick filter ("" empties it)
//         playlist key KEY [list|filter] a key in the list or the filter edit
//                                        (down, up, enter, delete, ctrl+c, ctrl+x,
//                                        ctrl+v, or a letter)
//         playlist open FILE             opens a playlist file in the panel
//         playlist saveas FILE           saves the panel's playlist to FILE
//         playlist window [FILE]         a new playlist window (with FILE loaded)
//         playlist drag ROW,… TOROW above|below|end [from N]
//                                        drags entries of the panel (or of
//                                        playlist window N) onto the panel's list
//         playlist droplib above|below|end TOROW
//                                        drags the library track list's
//                                        selected rows onto the panel's list
//         playlist send new|select|append [FILE] panel|list|tree
//                                        "Hinzufügen zu (neuer) Playliste" with
//                                        the focus in that control (new and select
//                                        take --file, append names the file)
//         playlist current N|main        later steps work on playlist window N
//                                        (or the main window again)
//         playlist closequery|restore|saveatend
//                                        the close query's playlist step, the
//                                        start-up's reopening of the windows,
//                                        the end's storing of the recent lists
//         player refresh                 one tick of the 100 ms refresh
//         player stepped                 the output clock moves only with "wait"
//         player seek VALUE RANGE        moves a position slider (range 100|2000)
//         player listen FILE SECONDS     plays FILE from a position on
//         stars hover|click X            the mouse over the playing title's stars
// Dumps:  cliptext                       cliptext|LINE of the system clipboard
//         playlist [N]                   entry|ROW|FILE|MARKS, MARKS of F focused,
//                                        S selected, C current, P playing, Q queued,
//                                        H hidden, M missing; then
//                                        playlist|COUNT|NAME|FILTER|SOURCE (the panel,
//                                        or window N)
//         playingtitle                   title|TITLE|ARTIST|ALBUM|ELAPSED|REMAINING|
//                                        LENGTH|SLIDER|SLIDEREXT, stars|HALVES|RATING|BLANK
//         playeroptions                  options|CONTINUOUS|STOPATEND|HIGHLIGHT|SHUFFLE|LOOP|SAMEPOS
//         playdetails                    row|N|FILE|BOLD per row, details|CURRENTROW
//         recentplaylists                recent|FILE per remembered file, then
//                                        added|FILE|DATAID per playlist titles
//                                        were sent to
//         tempo                          tempo|SHOWN|SLIDER|RATESLIDER|PLAYERTEMPO|
//                                        PLAYERRATE|USEFX
#include "CliRegistry.h"
#include "CliEngine.h"
#include "core/audio/output/AudioClock.h"
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/PlayerControl.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "player/BassAccess.h"
#include "player/PlayTags.h"
#include "player/PlaylistEditor.h"
#include "player/ui/PlayDetailsForm.h"
#include "player/ui/PlaylistEditorForm.h"
#include "player/ui/PlaylistPanel.h"
#include "player/ui/StarBox.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSlider>
#include <QTableView>

using CliEngine::Bit;

namespace {

TMainFormPlayer& area(TGuiRun& run)
{
    TMainFormPlayer* p = TMainFormPlayer::Of(*GuiMainForm(run));
    if (!p)
        throw CliError(QStringLiteral("the main window has no player area"));
    return *p;
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}


void sendKey(QWidget* target, const QString& name)
{
    int key = 0;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text;
    const QString k = name.toLower();
    if (k == QLatin1String("down"))
        key = Qt::Key_Down;
    else if (k == QLatin1String("up"))
        key = Qt::Key_Up;
    else if (k == QLatin1String("enter"))
        key = Qt::Key_Return;
    else if (k == QLatin1String("delete"))
        key = Qt::Key_Delete;
    else if (k.startsWith(QLatin1String("ctrl+")) && k.size() == 6) {
        mods = Qt::ControlModifier;
        key = Qt::Key_A + (k.at(5).unicode() - 'a');
    } else if (name.size() == 1) {
        key = Qt::Key_A + (k.at(0).unicode() - 'a');
        text = name;
    } else {
        throw CliError(QStringLiteral("unknown key: %1").arg(name));
    }
    target->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

void dumpEditor(TGuiRun& run, TPlaylistEditor& e, const QString& filter, bool source)
{
    for (int r = 0; r < e.Count(); ++r) {
        PPENode n = e.NodeAt(r);
        const QModelIndex i = e.index(r, 0);
        QString marks;
        if (n == e.FocusedNode())
            marks += QLatin1Char('F');
        if (n->Selected)
            marks += QLatin1Char('S');
        if (e.data(i, TPlaylistEditor::IsCurrentRole).toBool())
            marks += QLatin1Char('C');
        if (n == e.CurrentNode && e.Playing)
            marks += QLatin1Char('P');
        if (e.data(i, TPlaylistEditor::IsQueuedRole).toBool())
            marks += QLatin1Char('Q');
        if (n->Hidden)
            marks += QLatin1Char('H');
        if (!e.data(i, TPlaylistEditor::ExistsRole).toBool())
            marks += QLatin1Char('M');
        run.Out.row({QStringLiteral("entry"), QString::number(r), n->Data.FileName, marks});
    }
    run.Out.row({QStringLiteral("playlist"), QString::number(e.Count()), e.PlaylistFileName, filter, Bit(source)});
}

// Sends a drag of mime onto the panel's list at row (above or below it,
// or after the last entry) as a user's drop arrives.
void dropOnPanel(TGuiRun& run, TPlaylistPanel* panel, QMimeData* mime, const QString& where, int row)
{
    QTableView* list = panel->List();
    QPoint at(4, list->viewport()->height() - 2);
    if (where != QLatin1String("end")) {
        const QModelIndex i = panel->Editor()->index(row, 0);
        if (!i.isValid())
            throw CliError(QStringLiteral("no entry %1").arg(row));
        list->scrollTo(i);
        const QRect r = list->visualRect(i);
        at = QPoint(r.left() + 4, where == QLatin1String("above") ? r.top() + 1 : r.bottom() - 1);
    } else if (panel->Editor()->Count() > 0) {
        // Below the last row: an empty place of the list.
        const QModelIndex last = panel->Editor()->index(panel->Editor()->Count() - 1, 0);
        list->scrollTo(last);
        const QRect r = list->visualRect(last);
        if (r.bottom() + 3 >= list->viewport()->height())
            throw CliError(QStringLiteral("the list has no empty place to drop on"));
        at = QPoint(r.left() + 4, r.bottom() + 3);
    }
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    run.Out.row({QStringLiteral("drop"), drop.isAccepted() ? QStringLiteral("done") : QStringLiteral("refused")});
}

TExplorerHostForm& host(TGuiRun& run)
{
    TExplorerHostForm* h = GuiMainForm(run)->ExplorerHost();
    if (!h || !h->Explorer())
        throw CliError(QStringLiteral("the main window has no library explorer"));
    return *h;
}

} // namespace

MMK_GUI_STEP("playlist", "show|hide|add|focus|select|filter|key|open|saveas|window ...", [](const QStringList& a, TGuiRun& run) {
    TMainFormPlayer& p = area(run);
    TPlaylistEditor& e = p.PanelEditor();
    const QString verb = CliArg(a, 0, "what");
    if (verb == QLatin1String("show") || verb == QLatin1String("hide")) {
        p.ShowPlaylistPanel(verb == QLatin1String("show"));
    } else if (verb == QLatin1String("add")) {
        e.DropFiles(a.mid(1), e.Last(), e.Last() ? TDropMode::Below : TDropMode::Nowhere);
    } else if (verb == QLatin1String("focus") || verb == QLatin1String("select")) {
        e.ClearSelection();
        for (int i = 1; i < a.size(); ++i) {
            PPENode n = e.NodeAt(int(CliIntArg(a, i, "row")));
            if (!n)
                throw CliError(QStringLiteral("no entry %1").arg(a.at(i)));
            if (i == 1)
                e.FocusNode(n);
            else
                e.SetSelected(n, true);
        }
        p.Panel()->SyncFromModel();
        // The focus counts only in the active window.
        p.Panel()->List()->window()->activateWindow();
        p.Panel()->List()->setFocus();
    } else if (verb == QLatin1String("filter")) {
        p.Panel()->SetFilterText(a.value(1));
    } else if (verb == QLatin1String("key")) {
        QWidget* target = a.value(2) == QLatin1String("filter") ? static_cast<QWidget*>(p.Panel()->FilterEdit())
                                                                 : static_cast<QWidget*>(p.Panel()->List());
        sendKey(target, CliArg(a, 1, "key"));
    } else if (verb == QLatin1String("open")) {
        if (!p.OpenPlaylist(CliArg(a, 1, "file")))
            run.Out.row({QStringLiteral("open"), QStringLiteral("failed")});
    } else if (verb == QLatin1String("saveas")) {
        const QString file = CliArg(a, 1, "file");
        e.AskSaveFileName = [file](const QString&) { return file; };
        run.Out.row({QStringLiteral("saved"), Bit(e.SavePlaylistAs())});
        e.AskSaveFileName = nullptr;
        p.Recent().AddExternal(e.PlaylistFileName);
    } else if (verb == QLatin1String("window")) {
        TPlaylistEditorForm* f = p.NewPlaylistWindow();
        if (a.size() > 1)
            f->OpenPlaylist(a.at(1));
        run.Out.row({QStringLiteral("window"), QString::number(f->Number())});
    } else if (verb == QLatin1String("drag")) {
        TPlaylistEditor* source = &e;
        if (a.value(4) == QLatin1String("from")) {
            source = nullptr;
            for (TPlaylistEditorForm* f : p.EditorForms())
                if (f->Number() == a.value(5).toInt())
                    source = f->Editor();
            if (!source)
                throw CliError(QStringLiteral("no playlist window %1").arg(a.value(5)));
        }
        QModelIndexList rows;
        for (const QString& r : CliArg(a, 1, "rows").split(QLatin1Char(','), Qt::SkipEmptyParts))
            rows << source->index(r.toInt(), 0);
        std::unique_ptr<QMimeData> mime(source->mimeData(rows));
        dropOnPanel(run, p.Panel(), mime.get(), CliArg(a, 3, "where"), int(CliIntArg(a, 2, "row")));
    } else if (verb == QLatin1String("droplib")) {
        TExplorerHostForm& h = host(run);
        const QList<TExplorerNode*> nodes = h.Explorer()->List()->SelectedNodes();
        if (nodes.isEmpty())
            throw CliError(QStringLiteral("no title is selected in the track list"));
        std::unique_ptr<QMimeData> mime(ExplorerNodeDragData(h.ListView(), nodes));
        dropOnPanel(run, p.Panel(), mime.get(), CliArg(a, 1, "where"), a.value(2).toInt());
    } else if (verb == QLatin1String("send")) {
        const QString how = CliArg(a, 1, "how");
        const QString from = a.last();
        QWidget* focus = nullptr;
        if (from == QLatin1String("panel"))
            focus = p.Panel()->List();
        else if (from == QLatin1String("list"))
            focus = host(run).ListView();
        else if (from == QLatin1String("tree"))
            focus = host(run).TreeView();
        else
            throw CliError(QStringLiteral("send from panel, list or tree, not %1").arg(from));
        focus->window()->activateWindow();
        focus->setFocus();
        settle();
        if (how == QLatin1String("new"))
            p.SendToNewPlaylist();
        else if (how == QLatin1String("select"))
            p.SelectPlaylist();
        else if (how == QLatin1String("append"))
            p.AppendToPlaylist(CliArg(a, 2, "file"));
        else
            throw CliError(QStringLiteral("send new, select or append, not %1").arg(how));
    } else if (verb == QLatin1String("current")) {
        // The window later steps (shot, dump) work on: playlist window N or the main window.
        if (a.value(1) == QLatin1String("main")) {
            run.SetWindow(GuiMainForm(run));
        } else {
            TPlaylistEditorForm* found = nullptr;
            for (TPlaylistEditorForm* f : p.EditorForms())
                if (f->Number() == int(CliIntArg(a, 1, "window")))
                    found = f;
            if (!found)
                throw CliError(QStringLiteral("no playlist window %1").arg(a.value(1)));
            run.SetWindow(found);
        }
    } else if (verb == QLatin1String("closequery")) {
        run.Out.row({QStringLiteral("closequery"), Bit(p.SavePlaylistsOnClose())});
    } else if (verb == QLatin1String("restore")) {
        p.RestoreAtStart();
    } else if (verb == QLatin1String("saveatend")) {
        p.SaveAtEnd();
    } else {
        throw CliError(QStringLiteral("unknown playlist step: %1").arg(verb));
    }
    settle();
});

MMK_GUI_STEP("player", "refresh|stepped|seek VALUE RANGE|listen FILE SECONDS", [](const QStringList& a, TGuiRun& run) {
    TMainFormPlayer& p = area(run);
    const QString verb = CliArg(a, 0, "what");
    if (verb == QLatin1String("refresh")) {
        p.Refresh();
    } else if (verb == QLatin1String("stepped")) {
        // The output's clock moves only with "wait" from here on.
        mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
    } else if (verb == QLatin1String("seek")) {
        const int range = int(CliIntArg(a, 2, "range"));
        p.PositionSlider(range == 2000)->setValue(int(CliIntArg(a, 1, "value")));
    } else if (verb == QLatin1String("listen")) {
        p.ListenAt(CliArg(a, 1, "file"), CliArg(a, 2, "seconds").toDouble());
    } else {
        throw CliError(QStringLiteral("unknown player step: %1").arg(verb));
    }
    settle();
});

MMK_GUI_STEP("stars", "hover|click X", [](const QStringList& a, TGuiRun& run) {
    TStarBox* s = area(run).Stars();
    const int x = int(CliIntArg(a, 1, "x"));
    if (CliArg(a, 0, "what") == QLatin1String("click"))
        s->ClickAt(x);
    else
        s->HoverAt(x);
    settle();
});

// "cliptext|LINE" for each line of the system clipboard's text.
MMK_GUI_DUMP("cliptext", "", [](const QStringList&, TGuiRun& run) {
    for (const QString& line : QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        run.Out.row({QStringLiteral("cliptext"), line});
});

MMK_GUI_DUMP("playlist", "[N]", [](const QStringList& a, TGuiRun& run) {
    TMainFormPlayer& p = area(run);
    if (a.isEmpty()) {
        dumpEditor(run, p.PanelEditor(), p.Panel()->FilterEdit()->text(), p.Control().ActiveEditor() == &p.PanelEditor());
        return;
    }
    const int n = int(CliIntArg(a, 0, "window"));
    for (TPlaylistEditorForm* f : p.EditorForms())
        if (f->Number() == n) {
            dumpEditor(run, *f->Editor(), f->Panel()->FilterEdit()->text(), p.Control().ActiveEditor() == f->Editor());
            return;
        }
    throw CliError(QStringLiteral("no playlist window %1").arg(n));
});

MMK_GUI_DUMP("playingtitle", "", [](const QStringList&, TGuiRun& run) {
    TMainFormPlayer& p = area(run);
    auto text = [&p](const char* n) {
        QLabel* l = p.Label(QLatin1String(n));
        return l ? l->text() : QString();
    };
    run.Out.row({QStringLiteral("title"), text("lPlayingTitle"), text("lPlayingArtist"), text("lPlayingAlbum"), text("lPlayingTime"),
                 text("lRemainingTime"), text("lTrackLength2"), QString::number(p.PositionSlider(false)->value()),
                 QString::number(p.PositionSlider(true)->value())});
    run.Out.row({QStringLiteral("stars"), QString::number(p.Stars()->ShownHalfStars()), QString::number(p.PlayingRating()),
                 Bit(p.Stars()->Blank())});
});

MMK_GUI_DUMP("playeroptions", "", [](const QStringList&, TGuiRun& run) {
    const TPlayerControl& c = area(run).Control();
    run.Out.row({QStringLiteral("options"), Bit(c.ContinuousPlaying), Bit(c.StopAtPlaylistEnd), Bit(c.HighlightScan), Bit(c.Shuffle),
                 Bit(c.LoopSameTrack()), Bit(c.PlaySamePos())});
});

MMK_GUI_DUMP("playdetails", "", [](const QStringList&, TGuiRun& run) {
    TPlayDetailsForm* d = area(run).PlayDetails();
    if (!d)
        throw CliError(QStringLiteral("the play details window is not open"));
    for (int i = 0; i < d->List()->count(); ++i) {
        QListWidgetItem* item = d->List()->item(i);
        run.Out.row({QStringLiteral("row"), QString::number(i), item->data(Qt::UserRole).toString(), Bit(item->font().bold())});
    }
    run.Out.row({QStringLiteral("details"), QString::number(d->CurrentRow())});
});

MMK_GUI_DUMP("recentplaylists", "", [](const QStringList&, TGuiRun& run) {
    TRecentPlaylists& r = area(run).Recent();
    for (const QString& f : r.External)
        run.Out.row({QStringLiteral("recent"), f});
    for (int i = 0; i < r.Files.size(); ++i)
        run.Out.row({QStringLiteral("added"), r.Files.at(i), r.Ids.value(i)});
});

MMK_GUI_DUMP("tempo", "", [](const QStringList&, TGuiRun& run) {
    TMainFormPlayer& p = area(run);
    TBassAccess* b = p.Control().Player().Bass();
    run.Out.row({QStringLiteral("tempo"), Bit(!p.TempoSlider(false)->isHidden()), QString::number(p.TempoSlider(false)->value()),
                 QString::number(p.TempoSlider(true)->value()), b ? QString::number(double(b->Tempo)) : QString(),
                 b ? QString::number(double(b->SampleRateChange)) : QString(), b ? Bit(b->UseFX) : QString()});
});

MMK_CLI_CALL("PlayGainOf", "TRACKGAIN ALBUMGAIN USEALBUMGAIN", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "TRACKGAIN ALBUMGAIN USEALBUMGAIN");
    o.result(QString::number(PlayGainOf(CliFloatArg(a, 0, "track gain"), CliFloatArg(a, 1, "album gain"), CliBoolArg(a, 2, "use album gain")),
                             'f', 2));
});

MMK_CLI_CALL("ReadPlayTags", "FILE", [](const QStringList& a, CliOut& o) {
    const TPlayTags t = ReadPlayTags(CliArg(a, 0, "file"));
    o.result(t.Valid);
    o.out(QStringLiteral("Artist"), t.Artist);
    o.out(QStringLiteral("Album"), t.Album);
    o.out(QStringLiteral("Title"), t.Title);
    o.out(QStringLiteral("Genre"), t.Genre);
    o.out(QStringLiteral("Rating"), QString::number(t.Rating));
    o.out(QStringLiteral("TrackGain"), QString::number(t.TrackGain, 'f', 2));
    o.out(QStringLiteral("AlbumGain"), QString::number(t.AlbumGain, 'f', 2));
});
