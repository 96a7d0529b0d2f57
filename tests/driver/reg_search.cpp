// Bit lists and the type-ahead name index:
//   mmkcli bits [--indexed] SIZE OP…       OP: set N, clear N, get N, count, text, list
//   mmkcli lookup [--files ROW [LIMIT]] ITEM…
// lookup builds the index over the library of the data folder, then runs per
// ITEM a lookup and prints its rows ("artist|NAME|direct",
// "title|ARTIST|TITLE|ALBUM|EXTRA ARTISTS|direct|extra-artist flag",
// "album|ARTIST|ALBUM|direct", then "complete|ARTISTS|TITLES|ALBUMS"). An
// ITEM "=NAME" runs the registered call NAME with the arguments up to the next
// ";" in the same process (the index sees the engine's renames). --files
// prints the files of row ROW (0-based) of the last lookup, at most LIMIT (10).
#include "CliLibrary.h"
#include "CliEngine.h"
#include "CliRegistry.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "explorer/BitList.h"
#include "explorer/LookupTools.h"
#include "explorer/QuickFilterManager.h"
#include "explorer/FlexFilterManager.h"
#include "database/MRUList.h"

#include <memory>

using CliEngine::Bit;

namespace {


// Builds one bit list and runs the operations on it from left to right. The cursor i is shared by
// the option, the size and each operation's operand, so every read has to advance it. Operations
// run as they are parsed: in "8 set 3 count foo" the count is already printed when foo raises the
// error.
void Bits(const QStringList& args, CliOut& o)
{
    int i = 0;
    const bool indexed = args.value(0) == QLatin1String("--indexed");
    if (indexed)
        ++i;
    const long long size = CliIntArg(args, i++, "size");
    if (size < 1)
        throw CliError(QStringLiteral("size must be at least 1"));
    // Both kinds are held through the base class, so the other operations below need no case
    // distinction.
    std::unique_ptr<TBitList> bits = indexed ? std::make_unique<TIndexedBitList>(quint32(size))
                                             : std::make_unique<TBitList>(quint32(size));
    // Null for the plain list. It serves as the switch for "set", the one operation where the two
    // kinds take different calls.
    auto* ix = dynamic_cast<TIndexedBitList*>(bits.get());
    while (i < args.size()) {
        const QString op = args.at(i++);
        if (op == QLatin1String("set")) {
            const quint32 n = quint32(CliIntArg(args, i++, "bit"));
            if (ix)
                ix->IncludeValue(n);
            else
                bits->SetBit(n);
        } else if (op == QLatin1String("clear")) {
            bits->ClearBit(quint32(CliIntArg(args, i++, "bit")));
        } else if (op == QLatin1String("get")) {
            o.result(bits->GetBit(quint32(CliIntArg(args, i++, "bit"))));
        } else if (op == QLatin1String("count")) {
            o.result((long long)bits->Count());
        } else if (op == QLatin1String("text")) {
            o.result(bits->GetAsText());
        } else if (op == QLatin1String("list")) {
            QList<quint32> list;
            bits->GetList(list);
            for (quint32 v : list)
                o.item(QString::number(v));
        } else {
            throw CliError(QStringLiteral("unknown bit-list operation: ") + op);
        }
    }
}

// Prints the rows of the handler's current lookup in their stored order. The closing "complete"
// row comes even when nothing was found, so each lookup's output has a recognisable end.
void PrintResults(const TLookupHandler& h, CliOut& o)
{
    for (int r = 0; r < h.Results.Count(); ++r) {
        const TSpotifyResultItem* it = h.Results.GetItem(r);
        switch (it->EntryKind()) {
        case TSpotifyResultItem::Kind::Artist:
            o.row({QStringLiteral("artist"), it->ArtistName, Bit(it->Marked)});
            break;
        case TSpotifyResultItem::Kind::Title:
            o.row({QStringLiteral("title"), it->ArtistName, it->TitleName, it->AlbumName, it->MoreArtists, Bit(it->Marked),
                   Bit(it->MoreArtistMarked)});
            break;
        case TSpotifyResultItem::Kind::Album:
            o.row({QStringLiteral("album"), it->ArtistName, it->AlbumName, Bit(it->Marked)});
            break;
        }
    }
    o.row({QStringLiteral("complete"), Bit(h.ArtistsComplete), Bit(h.TitlesComplete), Bit(h.AlbumsComplete)});
}

void PrintFiles(const TLookupHandler& h, int row, int limit, CliOut& o)
{
    // ResultRows is empty when the last lookup found nothing, so even row 0 is refused then.
    if (row < 0 || row >= h.ResultRows.size())
        throw CliError(QStringLiteral("no result row %1").arg(row));
    const TLookupRow& r = h.ResultRows.at(row);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The kind of the row decides which title column its Id is compared with; whatever is neither
    // artist nor album is treated as a track. A column name cannot be a bound parameter, so it is
    // put into the text from these fixed literals, while the id and the limit are bound.
    const char* column = r.Kind == LookupArtist ? "artistid" : (r.Kind == LookupAlbum ? "albumid" : "trackid");
    q->SQL = QStringLiteral("select filename from title where %1 = ? and main=1 and deleted=0 order by albumid, tracknumber, filename limit ?")
                 .arg(QLatin1String(column));
    q->Params = {r.Id, limit};
    q->Open();
    for (; !q->Eof(); q->Next())
        o.row({QStringLiteral("file"), q->Fields(0)->AsString()});
}

// Runs the items in order against one index that is built once, so a registered call between two
// lookups can show its effect on the second. The --files output comes last and refers to whichever
// lookup ran last.
void Lookup(const QStringList& args, CliOut& o)
{
    int filesRow = -1, filesLimit = 10;
    QStringList items = args;
    if (items.value(0) == QLatin1String("--files")) {
        filesRow = int(CliIntArg(items, 1, "row"));
        items = items.mid(2);
        bool ok = false;
        // LIMIT is optional and recognised only by being a number: "--files 0 5 abba" gives row 0,
        // limit 5 and the item abba, while "--files 0 abba" keeps the limit of 10. A search text
        // that is itself a number therefore needs an explicit LIMIT before it.
        const int limit = items.value(0).toInt(&ok);
        if (ok) {
            filesLimit = limit;
            items = items.mid(1);
        }
    }
    CliLibrary library;
    auto handler = std::make_unique<TLookupHandler>();
    // The global lets engine code run by "=NAME" items reach this index, but it does not own the
    // handler.
    LookupHandler = handler.get();
    // Declared after the handler and so destroyed before it: the global is cleared while the
    // handler still exists, also when an item throws.
    struct Reset {
        ~Reset() { LookupHandler = nullptr; }
    } reset;
    handler->BuildIndex();
    for (int i = 0; i < items.size(); ++i) {
        const QString& item = items.at(i);
        if (item.startsWith(QLatin1Char('='))) {
            const CliEntry* call = FindCliCall(item.mid(1));
            if (!call)
                throw CliError(QStringLiteral("no registered call ") + item.mid(1));
            QStringList callArgs;
            // Takes everything up to the next ";" as arguments, including texts that start with
            // "=". In "=NAME a b ; abba" the call gets a and b, and i ends on b.
            while (i + 1 < items.size() && items.at(i + 1) != QLatin1String(";"))
                callArgs << items.at(++i);
            // Steps onto the ";" so that the loop's own increment moves to the item after it.
            // Without a ";" the call has used up the remaining items and the loop ends.
            if (i + 1 < items.size())
                ++i;
            call->handler(callArgs, o);
            // An engine call closes the library at its end.
            OpenConnection();
            continue;
        }
        handler->Lookup(item);
        PrintResults(*handler, o);
    }
    if (filesRow >= 0)
        PrintFiles(*handler, filesRow, filesLimit, o);
}

// mmkcli quickfilter [--section S] [--mru] EDIT:CAPTION=TEXT… OP…
// OP: describe (description and key), save N [TEXT], load N (prints the
// edits), delete N, list (saved filters, then "recent|NAME" in list order).
void QuickFilter(const QStringList& args, CliOut& o)
{
    // Declared before the manager, so the library is still there when the manager is destroyed.
    CliLibrary library;
    TQuickFilterManager m;
    int i = 0;
    bool mru = false;
    for (; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--section")) {
            m.SetSection(CliArg(args, ++i, "section"));
        } else if (a == QLatin1String("--mru")) {
            mru = true;
        } else if (a.contains(QLatin1Char(':')) && a.indexOf(QLatin1Char(':')) < a.indexOf(QLatin1Char('='))) {
            const int colon = int(a.indexOf(QLatin1Char(':'))), eq = int(a.indexOf(QLatin1Char('=')));
            // "artist:Name=Abba" has its colon at 6 and "=" at 11, giving edit "artist", caption
            // "Name" (4 characters from 7) and text "Abba". Only the first of each sign separates,
            // so the text may contain both.
            m.AddEdit(a.left(colon), a.mid(colon + 1, eq - colon - 1));
            m.SetText(a.left(colon), a.mid(eq + 1));
        } else {
            break;
        }
    }
    // Applied after the loop, so --mru has the same effect wherever it stands among the section
    // and the edits.
    if (mru)
        m.SetUseMRU(true);
    while (i < args.size()) {
        const QString op = args.at(i++);
        if (op == QLatin1String("describe")) {
            o.row({QStringLiteral("description"), m.GetDescription()});
            o.row({QStringLiteral("key"), QString::fromLatin1(m.GetFilterKey())});
        } else if (op == QLatin1String("save")) {
            const QString name = CliArg(args, i++, "name");
            QString text;
            // TEXT is optional, so an operation word after the name is read as the next operation:
            // "save A list" saves A with an empty text and then lists. Such a word cannot be given
            // as TEXT itself.
            if (i < args.size() && !QStringList({"describe", "save", "load", "delete", "list"}).contains(args.at(i)))
                text = args.at(i++);
            o.result(m.SaveFilterAs(name, text));
        } else if (op == QLatin1String("load")) {
            m.LoadFilter(CliArg(args, i++, "name"));
            for (const auto& e : m.Edits())
                o.row({QStringLiteral("edit"), e.Name, e.Text});
        } else if (op == QLatin1String("delete")) {
            m.DeleteFilter(CliArg(args, i++, "name"));
        } else if (op == QLatin1String("list")) {
            for (const auto& f : m.SavedFilters())
                o.row({QStringLiteral("filter"), f.first, f.second});
            // There may be no recent list; then just the saved filters are printed.
            if (m.RecentList())
                for (const QString& r : m.RecentList()->Items())
                    o.row({QStringLiteral("recent"), r});
        } else {
            throw CliError(QStringLiteral("unknown quick-filter operation: ") + op);
        }
    }
}

// mmkcli flex [--col CAPTION[=VALUE|…]]… OP…
// Each --col chooses a field in the next column and selects the listed value
// texts. OP: sql (the joined condition), values K (column K, 1-based:
// "value|TEXT|COUNT|selected"), save N, load N (prints the columns), delete N,
// list (saved filters).
void Flex(const QStringList& args, CliOut& o)
{
    CliLibrary library;
    TFlexFilterManager m;
    int i = 0, column = 0;
    // Needs a value after --col. A trailing "--col" without one ends the loop and is then reported
    // as an unknown operation.
    for (; i + 1 < args.size() && args.at(i) == QLatin1String("--col"); i += 2) {
        if (column >= TFlexFilterManager::ColumnCount)
            throw CliError(QStringLiteral("at most six columns"));
        const QString spec = args.at(i + 1);
        const qsizetype eq = spec.indexOf(QLatin1Char('='));
        // Without "=" the whole argument is the caption and the field is chosen with no value
        // selected. "Genre=Rock|Pop" gives the caption Genre and the values Rock and Pop.
        const QString caption = eq < 0 ? spec : spec.left(eq);
        const int field = TFlexFilterManager::FieldOfCaption(caption);
        if (field < 0)
            throw CliError(QStringLiteral("unknown field: ") + caption);
        m.SetColumnField(column, field);
        if (eq >= 0) {
            // "Genre=" yields one empty entry, which selects the values whose text is blank.
            const QStringList wanted = spec.mid(eq + 1).split(QLatin1Char('|'));
            const TFlexControlItem* it = m.Column(column);
            for (int v = 0; v < it->Values.size(); ++v)
                if (wanted.contains(it->Values.at(v).ValueText.trimmed()))
                    m.SetSelected(column, v, true);
            // Called once per column, after all its values are marked and before the next --col is
            // handled.
            m.RefilterTimer();
        }
        ++column;
    }
    // Prints the visible columns with their real position, counted from 1, so a hidden column
    // leaves a gap in the numbers.
    auto printColumns = [&] {
        for (int c = 0; c < m.Columns().Count(); ++c) {
            const TFlexControlItem* it = m.Column(c);
            if (it->Visible)
                o.row({QStringLiteral("column"), QString::number(c + 1), TFlexFilterManager::FieldCaption(it->Field),
                       QString::number(it->SelectedCount())});
        }
    };
    while (i < args.size()) {
        const QString op = args.at(i++);
        if (op == QLatin1String("sql")) {
            o.result(m.FilterSQL());
        } else if (op == QLatin1String("values")) {
            const int k = int(CliIntArg(args, i++, "column"));
            // K counts from 1 and the manager's columns from 0, hence the k - 1 below.
            if (k < 1 || k > TFlexFilterManager::ColumnCount)
                throw CliError(QStringLiteral("no column %1").arg(k));
            for (const TFlexValue& v : m.Column(k - 1)->Values)
                o.row({QStringLiteral("value"), v.ValueText, QString::number(v.Count), Bit(v.Selected)});
        } else if (op == QLatin1String("save")) {
            o.result(m.SaveFilterAs(CliArg(args, i++, "name")));
        } else if (op == QLatin1String("load")) {
            m.LoadFilter(CliArg(args, i++, "name"), true);
            printColumns();
        } else if (op == QLatin1String("delete")) {
            m.DeleteFilter(CliArg(args, i++, "name"));
        } else if (op == QLatin1String("list")) {
            // The saved filters are read directly from their FLEXFILTER entries; the manager's
            // chosen columns play no part in this list.
            for (const TFilterEntry& e : LoadFilterEntries(QStringLiteral("FLEXFILTER")))
                o.row({QStringLiteral("filter"), e.Name, e.Display});
        } else {
            throw CliError(QStringLiteral("unknown flex-filter operation: ") + op);
        }
    }
}

// The handlers have internal linkage and nothing else here calls them, so a handler without its
// registration would be unreachable. The second argument spells out the same syntax that the
// handler parses by hand; change both together.
MMK_CLI_COMMAND("flex", "[--col CAPTION[=VALUE|…]]… sql|values K|save N|load N|delete N|list", Flex);
MMK_CLI_COMMAND("quickfilter", "[--section S] [--mru] EDIT:CAPTION=TEXT… describe|save N [TEXT]|load N|delete N|list", QuickFilter);
MMK_CLI_COMMAND("bits", "[--indexed] SIZE OP…", Bits);
MMK_CLI_COMMAND("lookup", "[--files ROW [LIMIT]] ITEM…", Lookup);

} // namespace
