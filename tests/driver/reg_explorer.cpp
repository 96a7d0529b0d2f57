// The library explorer as "mmkcli explorer [NAME=VALUE…] OP…": one explorer
// over the library of the data folder, its tree built, then the operations in
// order; the run ends as the explorer's destruction does (the explorer
// transaction committed, the status stored).
//
// NAME=VALUE calls the explorer's setter of that name (ExploreMode=1,
// SearchYear=1990-1999); it may also stand between operations. NODE is a key
// as "tree" prints it ("(root)" is the top node). Messages posted to the main
// window print as "message|ID|W|L", status texts as "status|TEXT".
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/MainMessages.h"
#include "database/Connection.h"
#include "database/Settings.h"
#include "explorer/ListColumns.h"
#include "explorer/MP3Explorer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMap>

namespace {

// Prints what the explorer posts to the main window.
class TMessagePrinter : public QObject {
public:
    explicit TMessagePrinter(CliOut& o) : m_o(o) {}
    bool event(QEvent* e) override
    {
        if (!IsMainMessageEvent(e))
            return QObject::event(e);
        auto* m = static_cast<TMainMessageEvent*>(e);
        if (m->Id == WM_STATUSTEXT)
            m_o.row({QStringLiteral("status"), m->Text});
        else
            m_o.row({QStringLiteral("message"), QString::number(m->Id), QString::number(m->WParam), QString::number(m->LParam)});
        return true;
    }
private:
    CliOut& m_o;
};

bool Bool(const QString& v)
{
    const QString t = v.trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no"))
        return false;
    throw CliError(QStringLiteral("not a Boolean: ") + v);
}

int Int(const QString& v)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("not a number: ") + v);
    return n;
}

using Setter = std::function<void(TMP3Explorer&, const QString&)>;

const QMap<QString, Setter>& Setters()
{
    static const QMap<QString, Setter> table = [] {
        QMap<QString, Setter> t;
#define TEXT(name) t.insert(QStringLiteral(#name), [](TMP3Explorer& e, const QString& v) { e.Set##name(v); })
#define SWITCH(name) t.insert(QStringLiteral(#name), [](TMP3Explorer& e, const QString& v) { e.Set##name(Bool(v)); })
#define NUMBER(name) t.insert(QStringLiteral(#name), [](TMP3Explorer& e, const QString& v) { e.Set##name(Int(v)); })
        TEXT(SearchArtist); TEXT(SearchAlbum); TEXT(SearchAlbumArtist); TEXT(SearchTitle); TEXT(SearchYear);
        TEXT(SearchTrackcount); TEXT(SearchImported); TEXT(SearchLastPlayed); TEXT(SearchOrgImported);
        TEXT(SearchChanged); TEXT(SearchGenre); TEXT(SearchComment); TEXT(SearchFilename); TEXT(SearchRating);
        TEXT(SearchBPM); TEXT(SearchLyrics); TEXT(SearchAlbumComment); TEXT(SearchArtistComment); TEXT(SearchPlayCount);
        TEXT(QuickSearchText); TEXT(SearchResultFilter); TEXT(FlexFilterSQL); TEXT(SearchTags);
        SWITCH(ChangesPending); SWITCH(DndOnly); SWITCH(Phonetic); SWITCH(SortAlbumTrack); SWITCH(SortArtistAlbumTrack);
        SWITCH(ExtendedTreeInfo); SWITCH(ShowYearColumn); SWITCH(HighlightNewTracks); SWITCH(AlwaysSyncTree);
        SWITCH(RefreshEnabled); SWITCH(ShowOnlyReviewed); SWITCH(ShowTodoAlbum); SWITCH(ShowTodoArtist);
        SWITCH(ShowTitlesWithErrors); SWITCH(ShowFPResult); SWITCH(ShowSuspiciousBitrate); SWITCH(ShowWithoutReplayGain);
        SWITCH(ShowWithoutMP3Gain); SWITCH(ShowNoPictures); SWITCH(ShowIncompleteAlbums); SWITCH(ShowEmptyAlbums);
        SWITCH(Shuffle);
        NUMBER(MaxTracksInList); NUMBER(DuplicateFilter); NUMBER(Library); NUMBER(ExploreMode); NUMBER(DisplayMode);
#undef TEXT
#undef SWITCH
#undef NUMBER
        return t;
    }();
    return table;
}

struct TRun {
    TMP3Explorer& e;
    CliOut& o;
    QStringList args;
    int pos = 0;

    bool more() const { return pos < args.size(); }
    QString next(const char* what)
    {
        if (!more())
            throw CliError(QStringLiteral("missing ") + QLatin1String(what));
        return args.at(pos++);
    }
    int nextInt(const char* what) { return Int(next(what)); }

    TExplorerNode* node(const QString& key) const
    {
        TVirtualTree* t = e.Tree();
        if (key == QLatin1String("(root)") && t->GetFirst())
            return t->GetFirst();
        for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n))
            if (QString::fromUtf8(e.GetNodeKey(n)) == key)
                return n;
        throw CliError(QStringLiteral("unknown node key: ") + key);
    }
    TExplorerNode* nextNode() { return node(next("NODE")); }

    // Shows the node's titles in the list as the tree's focus would.
    void focus(TExplorerNode* n)
    {
        // One change event for the focus and the selection together.
        TVirtualTree* t = e.Tree();
        const int delay = t->ChangeDelay;
        t->ChangeDelay = 1;
        t->SetFocused(n);
        t->ClearSelection();
        t->SetSelected(n, true);
        t->ChangeDelay = delay;
        t->FlushChange();
    }
};

void PrintTree(TMP3Explorer& e, CliOut& o)
{
    TVirtualTree* t = e.Tree();
    for (TExplorerNode* n = t->GetFirst(); n; n = t->GetNext(n)) {
        if (!n->Visible)
            continue;
        o.row({QString(t->Level(n) * 2, QLatin1Char(' ')) + n->Text, e.TreeGetText(n, 1), e.TreeGetText(n, 2),
               n->Expanded ? QStringLiteral("1") : QStringLiteral("0"), QString::fromUtf8(e.GetNodeKey(n))});
    }
}

QList<int> Columns(const QString& text)
{
    QList<int> ids;
    for (const QString& p : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << Int(p);
    return ids;
}

void PrintList(TMP3Explorer& e, CliOut& o, const QList<int>& columns)
{
    if (!e.ListVisible()) {
        for (const QString& line : e.ListNotice().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            o.row({QStringLiteral("notice"), line});
        return;
    }
    for (TExplorerNode* r : e.List()->Root()->Children) {
        QStringList fields;
        for (int c : columns)
            fields << e.List()->CellText(r, c);
        o.row(fields);
    }
}

// Operations by name: each takes its arguments from the run.
using Op = std::function<void(TRun&)>;

const QMap<QString, Op>& Ops()
{
    static const QMap<QString, Op> table = [] {
        QMap<QString, Op> t;
        t.insert(QStringLiteral("tree"), [](TRun& r) { PrintTree(r.e, r.o); });
        t.insert(QStringLiteral("list"), [](TRun& r) {
            TExplorerNode* n = r.nextNode();
            QList<int> columns{ColTitle, ColArtist, ColAlbum, 3};
            if (r.more() && r.args.at(r.pos) == QLatin1String("--columns")) {
                ++r.pos;
                columns = Columns(r.next("column ids"));
            }
            r.focus(n);
            PrintList(r.e, r.o, columns);
        });
        t.insert(QStringLiteral("sql"), [](TRun& r) {
            r.e.SetListNode(r.nextNode());
            r.o.result(r.e.GetListSQL());
        });
        t.insert(QStringLiteral("ids"), [](TRun& r) {
            TExplorerNode* n = r.nextNode();
            QList<int> ids;
            r.e.GetNodeTrackIDs(n, r.nextInt("KIND"), ids);
            for (int id : ids)
                r.o.item(QString::number(id));
        });
        t.insert(QStringLiteral("export"), [](TRun& r) {
            TExplorerNode* n = r.nextNode();
            r.e.ExportAlbumListToFile(n, r.next("FILE"));
        });
        t.insert(QStringLiteral("goto"), [](TRun& r) {
            const QString target = r.next("FILE or ID");
            bool numeric = false;
            const int id = target.toInt(&numeric);
            const bool found = r.e.GotoTrack(numeric ? QString() : target, numeric ? id : -1, true, false);
            TExplorerNode* row = r.e.List()->Focused();
            r.o.row({found ? QStringLiteral("found") : QStringLiteral("not found"),
                     QString::fromUtf8(r.e.GetNodeKey(r.e.Tree()->Focused())),
                     row && row->Track ? QString::number(row->Track->TrackID) : QStringLiteral("-1")});
        });
        auto newEntry = [](void (TMP3Explorer::*op)()) {
            return [op](TRun& r) {
                r.focus(r.nextNode());
                (r.e.*op)();
                TExplorerNode* n = r.e.Tree()->Focused();
                r.o.row({QStringLiteral("new"), n ? n->Text : QString(), QString::fromUtf8(r.e.GetNodeKey(n))});
            };
        };
        t.insert(QStringLiteral("new-folder"), newEntry(&TMP3Explorer::NewFolder));
        t.insert(QStringLiteral("new-artist"), [](TRun& r) {
            r.focus(r.nextNode());
            r.e.NewArtist();
        });
        t.insert(QStringLiteral("new-album"), [](TRun& r) {
            r.focus(r.nextNode());
            r.e.NewAlbum();
        });
        t.insert(QStringLiteral("delete"), [](TRun& r) {
            r.focus(r.nextNode());
            TVirtualTree* list = r.e.List();
            list->ClearSelection();
            while (r.more() && !Ops().contains(r.args.at(r.pos)) && !r.args.at(r.pos).contains(QLatin1Char('='))) {
                const int row = r.nextInt("ROW");
                if (row < 0 || row >= list->Root()->Children.size())
                    throw CliError(QStringLiteral("no list row %1").arg(row));
                list->SetSelected(list->Root()->Children.at(row), true);
            }
            r.e.DeleteSelectedTracks(-1);
        });
        // An ended list edit: the rows are selected, the first one is edited.
        t.insert(QStringLiteral("edit"), [](TRun& r) {
            r.focus(r.nextNode());
            const int column = r.nextInt("COLUMN");
            const QString text = r.next("TEXT");
            TVirtualTree* list = r.e.List();
            list->ClearSelection();
            TExplorerNode* first = nullptr;
            while (r.more() && !Ops().contains(r.args.at(r.pos)) && !r.args.at(r.pos).contains(QLatin1Char('='))) {
                const int row = r.nextInt("ROW");
                if (row < 0 || row >= list->Root()->Children.size())
                    throw CliError(QStringLiteral("no list row %1").arg(row));
                TExplorerNode* n = list->Root()->Children.at(row);
                list->SetSelected(n, true);
                if (!first)
                    first = n;
            }
            if (!first)
                throw CliError(QStringLiteral("edit needs at least one ROW"));
            list->SetFocused(first);
            list->SetFocusedColumn(column);
            const TMP3Explorer::TListEditKind kind = r.e.ListEditing(first, column, true);
            if (kind != TMP3Explorer::leAllowed) {
                static const char* const names[] = {"refused", "allowed", "dialog", "more-artists"};
                r.o.row({QStringLiteral("edit"), QString::fromLatin1(names[int(kind)])});
                return;
            }
            first->Text = text;
            first->Edited = true;
            r.e.ListEdited(first, column);
            r.o.row({QStringLiteral("edit"), QStringLiteral("applied")});
        });
        // An ended tree rename of NODE to TEXT.
        t.insert(QStringLiteral("rename"), [](TRun& r) {
            TExplorerNode* n = r.nextNode();
            const QString text = r.next("TEXT");
            if (!r.e.TreeEditing(n)) {
                r.o.row({QStringLiteral("rename"), QStringLiteral("refused")});
                return;
            }
            n->Text = text;
            n->Edited = true;
            r.e.TreeEdited(n);
            r.o.row({QStringLiteral("rename"), n->Text});
        });
        t.insert(QStringLiteral("rate"), [](TRun& r) {
            r.focus(r.nextNode());
            const int rating = r.nextInt("RATING");
            TVirtualTree* list = r.e.List();
            list->ClearSelection();
            while (r.more() && !Ops().contains(r.args.at(r.pos)) && !r.args.at(r.pos).contains(QLatin1Char('='))) {
                const int row = r.nextInt("ROW");
                if (row < 0 || row >= list->Root()->Children.size())
                    throw CliError(QStringLiteral("no list row %1").arg(row));
                list->SetSelected(list->Root()->Children.at(row), true);
            }
            r.e.SetRatingOfSelected(rating);
        });
        t.insert(QStringLiteral("status"), [](TRun& r) {
            const QString what = r.next("save|load");
            if (what == QLatin1String("save"))
                r.e.SaveStatusToDB();
            else if (what == QLatin1String("load"))
                r.e.LoadTreeStatus();
            else
                throw CliError(QStringLiteral("status save|load, not ") + what);
        });
        t.insert(QStringLiteral("queue"), [](TRun& r) {
            r.focus(r.nextNode());
            r.e.BuildPlayQueue();
            r.e.WaitForPlayQueue();
            for (int i = 0; i < r.e.PlayQueue()->Count(); ++i)
                r.o.row({QString::number(r.e.PlayQueue()->GetItem(i)->TrackID), r.e.PlayQueue()->GetItem(i)->TrackName});
            r.o.out(QStringLiteral("position"), QString::number(r.e.PlayQueuePos()));
        });
        t.insert(QStringLiteral("next"), [](TRun& r) {
            TMP3Item* item = r.e.GetNextPlayItem(r.nextInt("STEP"), false);
            r.o.row(item ? QStringList{QString::number(item->TrackID), item->TrackName} : QStringList{QStringLiteral("none")});
        });
        t.insert(QStringLiteral("focus"), [](TRun& r) { r.focus(r.nextNode()); });
        t.insert(QStringLiteral("focused"), [](TRun& r) {
            r.o.row({QStringLiteral("focused"), QString::fromUtf8(r.e.GetNodeKey(r.e.Tree()->Focused()))});
        });
        t.insert(QStringLiteral("expand"), [](TRun& r) { r.e.Tree()->SetExpanded(r.nextNode(), true); });
        t.insert(QStringLiteral("collapse"), [](TRun& r) { r.e.Tree()->SetExpanded(r.nextNode(), false); });
        // Operations of the explorer by their names.
        t.insert(QStringLiteral("BeginTrans"), [](TRun& r) { r.e.BeginTrans(); });
        t.insert(QStringLiteral("CheckBeginTrans"), [](TRun& r) { r.e.CheckBeginTrans(); });
        t.insert(QStringLiteral("EndTrans"), [](TRun& r) { r.e.EndTrans(Bool(r.next("COMMIT"))); });
        t.insert(QStringLiteral("UndoChanges"), [](TRun& r) { r.e.UndoChanges(); });
        t.insert(QStringLiteral("ResetAllFilters"), [](TRun& r) { r.e.ResetAllFilters(Bool(r.next("FORCE"))); });
        t.insert(QStringLiteral("RefreshTree"), [](TRun& r) { r.e.RefreshTree(); });
        t.insert(QStringLiteral("ApplyQuickFilterTree"), [](TRun& r) { r.e.ApplyQuickFilterTree(r.next("TEXT")); });
        t.insert(QStringLiteral("SetHighlightLibrary"), [](TRun& r) { r.e.SetHighlightLibrary(r.nextInt("LIBRARY")); });
        t.insert(QStringLiteral("DeleteFolder"), [](TRun& r) { r.e.DeleteFolder(r.nextInt("FOLDERID")); });
        t.insert(QStringLiteral("SelectTreeNode"), [](TRun& r) {
            const int f = r.nextInt("FOLDERID"), a = r.nextInt("ARTISTID"), al = r.nextInt("ALBUMID");
            r.e.SelectTreeNode(f, a, al);
        });
        t.insert(QStringLiteral("SaveTreeStatus"), [](TRun& r) { r.e.SaveTreeStatus(); });
        t.insert(QStringLiteral("RestoreTreeStatus"), [](TRun& r) { r.e.RestoreTreeStatus(false, false); });
        t.insert(QStringLiteral("ShufflePlayQueue"), [](TRun& r) { r.e.ShufflePlayQueue(); });
        t.insert(QStringLiteral("SetExpandedRecursive"), [](TRun& r) {
            TExplorerNode* n = r.nextNode();
            const bool expand = Bool(r.next("EXPAND"));
            r.e.SetExpandedRecursive(n, expand, 0, r.nextInt("LEVEL"));
        });
        t.insert(QStringLiteral("ListSQL"), [](TRun& r) { r.o.result(r.e.ListSQL()); });
        return t;
    }();
    return table;
}

} // namespace

MMK_CLI_COMMAND("explorer", "[NAME=VALUE…] OP… (tree, list NODE [--columns IDS], sql NODE, ids NODE KIND, export NODE FILE, "
                "goto FILE|ID, new-folder|new-artist|new-album NODE, delete NODE ROW…, edit NODE COLUMN TEXT ROW…, "
                "rename NODE TEXT, rate NODE RATING ROW…, status save|load, queue NODE, "
                "next STEP, focus|expand|collapse NODE, focused, or an explorer operation by name)",
                [](const QStringList& args, CliOut& o) {
    CliLibrary lib;
    TSettings settings;
    if (settings.InitFailed)
        throw CliError(settings.InitMessage);
    TMessagePrinter printer(o);
    RegisterMainMessageReceiver(&printer);
    struct Unregister {
        TMessagePrinter* p;
        ~Unregister() { UnregisterMainMessageReceiver(p); }
    } unregister{&printer};
    auto drain = [&] { QCoreApplication::sendPostedEvents(&printer); };
    ListLoadingSuspended = false;
    TVirtualTree tree, list;
    {
        TMP3Explorer explorer(&tree, &list, nullptr, nullptr);
        explorer.OnStatus = [&o](const QString& text) { o.row({QStringLiteral("status"), text}); };
        TRun run{explorer, o, args};
        // Setters before the first operation apply to the first build.
        while (run.more() && run.args.at(run.pos).contains(QLatin1Char('='))) {
            const QString a = run.next("NAME=VALUE");
            const int eq = int(a.indexOf(QLatin1Char('=')));
            const auto setter = Setters().constFind(a.left(eq));
            if (setter == Setters().constEnd())
                throw CliError(QStringLiteral("unknown explorer setting: ") + a.left(eq));
            const bool refresh = explorer.FRefreshEnabled;
            explorer.FRefreshEnabled = false;
            (*setter)(explorer, a.mid(eq + 1));
            explorer.FRefreshEnabled = refresh;
        }
        explorer.RefreshTree();
        drain();
        while (run.more()) {
            const QString word = run.next("OP");
            const int eq = int(word.indexOf(QLatin1Char('=')));
            if (eq > 0) {
                const auto setter = Setters().constFind(word.left(eq));
                if (setter == Setters().constEnd())
                    throw CliError(QStringLiteral("unknown explorer setting: ") + word.left(eq));
                (*setter)(explorer, word.mid(eq + 1));
            } else {
                const auto op = Ops().constFind(word);
                if (op == Ops().constEnd())
                    throw CliError(QStringLiteral("unknown explorer operation: ") + word);
                (*op)(run);
            }
            drain();
        }
    }
    drain();
});
