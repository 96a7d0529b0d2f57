// The playlist editor model: "mmkcli playlist editor [--dump NAME] OP…" runs
// the operations in order on one editor. With --dump NAME the editor is
// persistent: it restores NAME's dump at the start and writes it at the end
// ("main" is the main window's editor). Entry numbers count from 1.
//
// OPs: add PATH | addnext PATH | insert N PATH (after entry N) | move N[,M…] TO
// | movetop N[,M…] | moveend N[,M…] | remove N[,M…] | removemissing |
// sort KEY | dedupe KEY | randomize SEED | shuffle SEED|off | stopatend 0|1 |
// focus N | select N[,M…] | queue N | play N | next | prev | stop | undo |
// filter TEXT | genrefilter MASK | mask TEXT | new | load FILE | save FILE |
// wait | clipboard | dump
#include "CliRegistry.h"
#include "PlaylistCli.h"
#include "core/MaskW.h"
#include "core/MkThread.h"
#include "import/Merge.h"
#include "player/BackgroundScanner.h"
#include "player/PlaylistEditor.h"
#include "player/PlaylistTool.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

using CliEngine::Num;

namespace {


// Lets background work reach this thread: Qt's pending events run first, then CheckSynchronize
// handles what worker threads have queued. The command has no event loop of its own while the
// operations run. ms is an upper limit; with no events pending processEvents returns sooner.
void Pump(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    TMkThread::CheckSynchronize();
}

// Ties the editor and the output together for one run. Both are references, so the object must not
// outlive them, and the const methods can still change the editor.
struct TEditorRun {
    TPlaylistEditor& ed;
    CliOut& o;
    // Set by "stopatend" and used by later "next" operations until it is set again.
    bool stopAtEnd = false;

    // Turns a typed number into a node: "3" asks for NodeAt(2). Text that is no number gives null,
    // and the check relies on NodeAt giving null outside the list too, including the -1 that "0"
    // leads to.
    PPENode Node(const QString& text) const
    {
        bool ok = false;
        const int n = text.toInt(&ok);
        PPENode node = ok ? ed.NodeAt(n - 1) : nullptr;
        if (!node)
            throw CliError(QStringLiteral("no entry %1").arg(text), 2);
        return node;
    }
    // Replaces the selection by the entries named and focuses the last of them: "2,5" selects both
    // and focuses 5. An empty list clears the selection and the focus. A wrong number throws after
    // the earlier ones have been selected.
    void Select(const QString& list) const
    {
        ed.ClearSelection();
        PPENode last = nullptr;
        for (const QString& n : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            last = Node(n);
            ed.SetSelected(last, true);
        }
        ed.SetFocusedNode(last);
    }
    // Gives 0 for no node, so "queued=0" in a dump means that nothing is queued.
    int Row(PPENode n) const { return n ? n->Row + 1 : 0; }
    // The number printed is that of the editor's current node, not looked up from the item, so the
    // editor must have made its step before this is called.
    void Item(const char* what, TMP3Item* item) const
    {
        if (!item)
            o.row({QString::fromLatin1(what), QStringLiteral("none")});
        else
            o.row({QString::fromLatin1(what), Num(Row(ed.CurrentNode)), item->FileName});
    }
    void Dump() const
    {
        o.row({QStringLiteral("state"), QStringLiteral("current=%1").arg(Row(ed.CurrentNode)),
               QStringLiteral("focused=%1").arg(Row(ed.FocusedNode())), QStringLiteral("queued=%1").arg(Row(ed.QueuedNext)),
               QStringLiteral("top=%1").arg(Row(ed.TopNode())), QStringLiteral("playing=%1").arg(ed.Playing ? 1 : 0),
               QStringLiteral("changed=%1").arg(ed.Changed ? 1 : 0), QStringLiteral("name=") + ed.PlaylistFileName,
               QStringLiteral("last=") + ed.LastPlaylistFileName, QStringLiteral("item=") + ed.CurrentItem->FileName});
        // Hidden entries are listed too, marked H, so the numbers are the ones Node() accepts even
        // under a filter.
        for (int i = 0; i < ed.Count(); ++i) {
            const PPENode n = ed.NodeAt(i);
            // The letters come in the fixed order C, F, S, Q, H: a current entry that is also
            // selected shows "CS".
            QString marks;
            if (n == ed.CurrentNode)
                marks += QLatin1Char('C');
            if (n == ed.FocusedNode())
                marks += QLatin1Char('F');
            if (n->Selected)
                marks += QLatin1Char('S');
            if (n == ed.QueuedNext)
                marks += QLatin1Char('Q');
            if (n->Hidden)
                marks += QLatin1Char('H');
            const RPENodeData& d = n->Data;
            o.row({QStringLiteral("entry"), Num(i + 1), marks, d.DisplayText, d.FileName,
                   Num(TPlaylistTool::DurationToSeconds(d.Duration)), d.Exists ? QStringLiteral("1") : QStringLiteral("0"),
                   d.Scanned ? QStringLiteral("1") : QStringLiteral("0"), d.Artist, d.Album, d.Title});
        }
    }
    void Wait() const
    {
        QElapsedTimer t;
        t.start();
        // The editor's Scanner pointer is the sign that a read is running. It can be cleared by
        // work delivered to this thread, so waiting means pumping, for at most 60 seconds.
        while (ed.Scanner && t.elapsed() < 60000)
            Pump(20);
        // Tests the pointer again because the loop also ends by time; a read that finished just at
        // the limit is no error.
        if (ed.Scanner)
            throw CliError(QStringLiteral("the background read did not end"));
    }
};

// Unlike EntryPath in reg_playlist.cpp, this makes no exception for Windows paths.
QString AbsoluteOrEmpty(const QString& p) { return p.isEmpty() ? p : QFileInfo(p).absoluteFilePath(); }

void RunOps(TEditorRun& r, const QStringList& ops)
{
    TPlaylistEditor& ed = r.ed;
    // Operations take effect one by one, so an error in a later one does not take back the earlier
    // ones.
    for (int i = 0; i < ops.size(); ++i) {
        const QString op = ops.at(i);
        // Fetches the next word and moves i, which it holds by reference, so the loop goes on
        // behind it. For "insert 2 a.mp3" i goes from 0 to 1 and 2, and the loop continues at 3.
        // Two values must be fetched in separate statements or nested so that their order is
        // certain, as C++ leaves the order of function arguments open.
        auto arg = [&](const char* what) {
            if (i + 1 >= ops.size())
                throw CliError(QStringLiteral("%1 needs %2").arg(op, QLatin1String(what)), 2);
            return ops.at(++i);
        };
        if (op == QLatin1String("add")) {
            ed.AddFile(AbsoluteOrEmpty(arg("PATH")));
        } else if (op == QLatin1String("addnext")) {
            ed.AddFileAsNext(AbsoluteOrEmpty(arg("PATH")));
        } else if (op == QLatin1String("insert")) {
            ed.SetFocusedNode(r.Node(arg("N")));
            ed.AddFileAfterFocused(AbsoluteOrEmpty(arg("PATH")));
        } else if (op == QLatin1String("move")) {
            r.Select(arg("N[,M…]"));
            // TO is looked up after the selection but before the move, so it is the number the
            // entry has in the old order.
            ed.MoveSelected(r.Node(arg("TO")), TDropMode::Above);
        } else if (op == QLatin1String("movetop")) {
            r.Select(arg("N[,M…]"));
            ed.MoveSelectedToTop();
        } else if (op == QLatin1String("moveend")) {
            r.Select(arg("N[,M…]"));
            ed.MoveSelectedToEnd();
        } else if (op == QLatin1String("remove")) {
            r.Select(arg("N[,M…]"));
            ed.RemoveSelected();
        } else if (op == QLatin1String("removemissing")) {
            ed.RemoveMissingFiles();
        } else if (op == QLatin1String("sort") || op == QLatin1String("dedupe")) {
            bool ok = false;
            const int key = arg("KEY").toInt(&ok);
            // Shared by sort and dedupe, and made before the list is changed. It refuses both text
            // and numbers outside the range.
            if (!ok || key < 0 || key > 4)
                throw CliError(QStringLiteral("KEY is 0 to 4"), 2);
            // The second argument limits the work to the selection, and that takes at least two
            // selected entries. With one, which a plain "select 3" leaves, the whole list is
            // meant.
            if (op == QLatin1String("sort"))
                ed.Sort(key, ed.SelectedCount() > 1);
            else
                ed.RemoveDuplicates(key, ed.SelectedCount() > 1);
        } else if (op == QLatin1String("randomize")) {
            // The seed is set right before the shuffle so that a run can be repeated. Text that is
            // no number gives the seed 0.
            ed.SetRandomSeed(arg("SEED").toULongLong());
            ed.Randomize(ed.SelectedCount() > 1);
        } else if (op == QLatin1String("shuffle")) {
            const QString v = arg("SEED|off");
            // Everything except "off" switches shuffle on, so "shuffle abc" shuffles with seed 0.
            ed.SetShuffle(v != QLatin1String("off"));
            if (v != QLatin1String("off"))
                ed.SetRandomSeed(v.toULongLong());
        } else if (op == QLatin1String("stopatend")) {
            r.stopAtEnd = arg("0|1") != QLatin1String("0");
        } else if (op == QLatin1String("focus")) {
            ed.FocusNode(r.Node(arg("N")));
        } else if (op == QLatin1String("select")) {
            r.Select(arg("N[,M…]"));
        } else if (op == QLatin1String("queue")) {
            ed.SetNextNode(r.Node(arg("N")));
        } else if (op == QLatin1String("play")) {
            ed.PlayNode(r.Node(arg("N")));
            // OnPlay here just prints the file, so no player reports a start; the operation marks
            // the state itself.
            ed.MarkPlaying();
        } else if (op == QLatin1String("next")) {
            TMP3Item* item = ed.GetNextItem(r.stopAtEnd);
            // At the end of the list there may be no item, and the playing state then stays as it
            // was.
            if (item)
                ed.MarkPlaying();
            r.Item("next", item);
        } else if (op == QLatin1String("prev")) {
            // Unlike "next", this does not mark the editor as playing.
            r.Item("prev", ed.GetPreviousItem());
        } else if (op == QLatin1String("stop")) {
            ed.ClearPlaying();
        } else if (op == QLatin1String("undo")) {
            ed.Undo();
        } else if (op == QLatin1String("filter")) {
            ed.QuickFilter(arg("TEXT"));
        } else if (op == QLatin1String("genrefilter")) {
            const QString mask = arg("MASK");
            // The mask is copied into the lambda because the filter stays in the editor after this
            // operation's local variable is gone.
            ed.PlaybackFilter = [mask](const QString& genre, int) { return MatchesMaskW(genre, mask, false); };
        } else if (op == QLatin1String("mask")) {
            ed.SetDisplayMask(arg("TEXT"));
        } else if (op == QLatin1String("new")) {
            r.o.row({QStringLiteral("new"), ed.NewPlaylist() ? QStringLiteral("True") : QStringLiteral("False")});
        } else if (op == QLatin1String("load")) {
            r.o.row({QStringLiteral("loaded"), ed.OpenPlaylist(AbsoluteOrEmpty(arg("FILE")), false) ? QStringLiteral("True") : QStringLiteral("False")});
        } else if (op == QLatin1String("save")) {
            // The name is set first because SavePlaylist takes no file name; the row then shows
            // the name the editor holds after saving.
            ed.SetPlaylistName(AbsoluteOrEmpty(arg("FILE")));
            ed.SavePlaylist(true);
            r.o.row({QStringLiteral("saved"), ed.PlaylistFileName});
        } else if (op == QLatin1String("wait")) {
            r.Wait();
        } else if (op == QLatin1String("clipboard")) {
            // Empty parts are skipped, so the line end after the last entry gives no empty item.
            for (const QString& l : ed.ClipboardTextLong().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                r.o.item(l);
        } else if (op == QLatin1String("dump")) {
            r.Dump();
        } else {
            throw CliError(QStringLiteral("unknown editor operation: ") + op, 2);
        }
    }
}

} // namespace

MMK_CLI_COMMAND("playlist editor", "[--dump NAME] OP…", [](const QStringList& args, CliOut& o) {
    QStringList ops = args;
    QString host = QStringLiteral("mmkcli");
    bool persistent = false;
    // Recognised just as the first argument; further back, "--dump" would be taken for an
    // operation and refused.
    if (!ops.isEmpty() && ops.first() == QLatin1String("--dump")) {
        if (ops.size() < 2)
            throw CliError(QStringLiteral("--dump needs a NAME"), 2);
        // An empty host name stands for the main window's editor, and "mmkcli" is used when no
        // dump is asked for.
        host = ops.at(1) == QLatin1String("main") ? QString() : ops.at(1);
        persistent = true;
        ops = ops.mid(2);
    }
    PlaylistCli::Library lib;
    // Declared outside the block because the editor keeps a pointer to it and has to be destroyed
    // first.
    TMerge merge;
    {
        // The block ends the editor's life before the wait below. Its destructor also runs when an
        // operation throws, but the wait is then skipped.
        TPlaylistEditor ed(host, persistent);
        ed.Merge = &merge;
        ed.OnPlay = [&o](const QString& file, TMP3Item*, bool) { o.row({QStringLiteral("play"), file}); };
        TEditorRun run{ed, o};
        RunOps(run, ops);
    }
    // A stopped reader still hands itself over on this thread.
    QElapsedTimer t;
    t.start();
    // Goes by the scanner count, as the editor and its Scanner pointer are gone by now. After 10
    // seconds the command ends without an error even if a reader is still counted, unlike the
    // "wait" operation.
    while (TBackGroundScanner::ActiveCount() > 0 && t.elapsed() < 10000)
        Pump(20);
});
