#pragma once
// TRepairPlaylist: the rows of the playlist repair. A playlist's entries,
// resolved against the files and the library (TResolvePlaylist), each with
// how sure its match is and the file it will be saved as; the user's
// corrections (assigning a file, deleting, adding) and saving, which writes
// one file path per entry (comment lines of the file as read are not kept).
// The repair window presents these rows; it keeps no state of its own.
#include "core/ColumnIds.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TRepairNodeData {
    // The entry as expanded from the playlist; empty for a new entry.
    QString OrgFileName;
    QString Artist;
    QString Album;
    QString Title;
    // The file the entry is saved as; when empty, OrgFileName.
    QString NewFileName;
    // -1..5 the resolver's match states, 6 assigned by the user, 7 added.
    int State = 0;
    // 1 = first, in playlist order.
    int Position = 0;
};

// The repair list's columns by id. The stored column layout keeps widths and
// positions under these numbers, so an id never changes.
enum class TRepairPlaylistColumn : int {
    State = 0,
    Position = 1,
    OrgFileName = 2,
    OrgFileNameWithoutPath = 3,
    Artist = 4,
    Album = 5,
    Title = 6,
    NewFileName = 7,
    NewFileNameWithoutPath = 8,
};

// Between the ids as the view passes them (int) and their names; an id
// outside the table names no column.
constexpr TRepairPlaylistColumn RepairPlaylistCol(int id) { return ColumnOf<TRepairPlaylistColumn>(id); }

// Where rows moved by MoveRows land, relative to the target row.
enum class TRepairDrop { Above, OnNode, Below, Nowhere };

// Outcome of SearchTrack, and the colour the album edit takes.
enum class TRepairSearchResult { Found, NoArtist, NoTitle };
enum class TRepairAlbumMark { Normal, NotFound, NotWithTitle };

class TRepairPlaylist {
public:
    enum { StateEdited = 6, StateNew = 7 };
    enum { ColumnCount = ColId(TRepairPlaylistColumn::NewFileNameWithoutPath) + 1 };

    QList<TRepairNodeData> Rows;
    QString FileName;
    bool Modified = false;
    // (position, count) while resolving; a set flag stops it.
    std::function<void(int position, int count)> OnProgress;
    bool CancelRequested = false;

    // Resolves the playlist and fills the rows; raises EMelomark when the
    // list cannot be read (the rows are then empty).
    void RepairPlaylist(const QString& fileName);
    // The lines a save writes, in row order.
    QStringList BuildLines() const;
    // Writes the rows to fileName (empty: the current file), which becomes
    // current; raises EMelomark on a write failure (Modified stays set).
    // Returns the name written (a list may have to become ".m3u8").
    QString Save(const QString& fileName = QString());
    // The user's file for a row: state "editiert".
    void AssignFile(int row, const QString& file);
    // Deletes the rows (indexes into Rows) and renumbers the positions.
    void DeleteRows(QList<int> rows);
    // An empty row at the end (state "neuer Eintrag"); returns its index.
    int NewEntry();

    // The user's library title or dropped file for a row: its file and
    // names, state "editiert".
    void AssignTitle(int row, const QString& file, const QString& artist, const QString& album, const QString& title);
    // Moves the rows (indexes, any order) before (Above, OnNode) or after
    // (Below, Nowhere: after the last row) the target row and renumbers the
    // positions as each single move shifts them. Returns the moved rows'
    // new indexes, in list order.
    QList<int> MoveRows(QList<int> rows, int target, TRepairDrop mode);
    // Rows sorted by a column (Position numerically, the others by their text
    // ignoring case); stable, so that equal rows keep their order. Returns
    // for each new index the row's index before.
    QList<int> Sort(int column, bool ascending);
    // Looks the title up in the library under the artist (and album): found,
    // the row becomes "editiert" with the title's file; album tells how the
    // album search went.
    TRepairSearchResult SearchTrack(int row, const QString& artist, const QString& album, const QString& title,
                                    TRepairAlbumMark& albumMark);
    // New names for a row (from a file-name scheme): the row is matched
    // against the library again; unresolved, it keeps no new file. A row
    // that now points elsewhere marks the list as changed.
    void Rematch(int row, const QString& artist, const QString& album, const QString& title);

    static QString StateText(int state);
    // The text a list column shows; none for an id outside the table.
    static QString ColumnText(const TRepairNodeData& row, int column);
    // The image of a state in the program's 16-pixel list.
    static int StateImage(int state);
};
