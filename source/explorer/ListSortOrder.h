#pragma once
// The track list's order by a column, defined once for both places that
// sort: the list statement's ORDER BY and the sort of the rows the list
// already holds (a header click on a list that is not cut at its limit).
// Both compare the same values the same way: names and texts with the
// program's collations (upper-cased, by UTF-16 code unit; album names by
// their collation key), numbers as numbers with a missing value as 0, and
// the same tie-breaks (album name, track number, title, title id, preview),
// so a sorted list shows its rows exactly as the statement would give them.
#include <QByteArray>
#include <QString>

class TVirtualTree;

// Sort keys a list row keeps between sorts, each beside the value it was
// made from: a key is made again only when the row's value differs from
// its source (compared by content), so an edited row never sorts by a
// stale key.
struct TListRowKeys {
    struct TKey {
        QString Source;
        QByteArray SourceBytes;
        QString Key;
        bool Made = false;
    };
    TKey Album, Title;
    // The key of the last text column sorted by (ColumnId).
    TKey Column;
    int ColumnId = -1;
};

// Whether the list statement can sort by the column: all but the additional
// artists, which are read after the list is filled.
bool ListColumnHasSortKey(int column);

// The terms of the list statement's ORDER BY (without "order by") when the
// list is sorted by the column; empty for a column without a sort key.
QString ListSortOrderSQL(int column, bool descending);

// Sorts the list's rows as ListSortOrderSQL orders them. Rows without a
// title record go to the end in their order.
void SortListRows(TVirtualTree& list, int column, bool descending);
