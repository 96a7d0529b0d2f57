/*
 * Holds the editable rows of a playlist under repair, from resolving to saving. RepairPlaylist
 * fills Rows from a TResolvePlaylist, the editing methods change them in place, and Save writes
 * what BuildLines makes of them. Row index and Position are separate things: the index is the
 * current list order, Position the number in the playlist, and after a Sort the two can differ.
 * The editing methods therefore keep the positions a gapless 1..n, and they set Modified when they
 * change a row.
 */
#include "player/RepairPlaylist.h"

#include "core/Logging.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "player/PlaylistTool.h"
#include "player/ResolvePlaylist.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const char* const kSender = "TRepairPlaylist";

QString FilePart(const QString& path)
{
    // Without a slash the whole text comes back; a path ending in a slash gives an empty name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

} // namespace

QString TRepairPlaylist::ColumnText(const TRepairNodeData& row, int column)
{
    switch (RepairPlaylistCol(column)) {
    case TRepairPlaylistColumn::State: return StateText(row.State);
    case TRepairPlaylistColumn::Position: return QString::number(row.Position);
    case TRepairPlaylistColumn::OrgFileName: return row.OrgFileName;
    case TRepairPlaylistColumn::OrgFileNameWithoutPath: return FilePart(row.OrgFileName);
    case TRepairPlaylistColumn::Artist: return row.Artist;
    case TRepairPlaylistColumn::Album: return row.Album;
    case TRepairPlaylistColumn::Title: return row.Title;
    case TRepairPlaylistColumn::NewFileName: return row.NewFileName;
    case TRepairPlaylistColumn::NewFileNameWithoutPath: return FilePart(row.NewFileName);
    default: return QString();
    }
}

int TRepairPlaylist::StateImage(int state)
{
    // Some states share an image (-1 with 5, 0 with 6, 1 with 2), so a state cannot be told from
    // its image alone.
    switch (state) {
    case -1: return 69;
    case 0: return 48;
    case 1:
    case 2: return 67;
    case 3: return 70;
    case 4: return 65;
    case 5: return 69;
    case 6: return 48;
    case 7: return 1;
    default: return -1;
    }
}

QString TRepairPlaylist::StateText(int state)
{
    switch (state) {
    case -1: return QCoreApplication::translate("TRepairPlaylistForm", "nicht gefunden");
    case 0: return QCoreApplication::translate("TRepairPlaylistForm", "unverändert");
    case 1: return QCoreApplication::translate("TRepairPlaylistForm", "eindeutiger Treffer");
    case 2: return QCoreApplication::translate("TRepairPlaylistForm", "möglicher Treffer");
    case 3: return QCoreApplication::translate("TRepairPlaylistForm", "eventueller Treffer");
    case 4: return QCoreApplication::translate("TRepairPlaylistForm", "geratener Treffer");
    case 5: return QCoreApplication::translate("TRepairPlaylistForm", "extrem geratener Treffer");
    case 6: return QCoreApplication::translate("TRepairPlaylistForm", "editiert");
    case 7: return QCoreApplication::translate("TRepairPlaylistForm", "neuer Eintrag");
    default: return QString();
    }
}

void TRepairPlaylist::RepairPlaylist(const QString& fileName)
{
    Modified = false;
    Rows.clear();
    FileName = fileName;
    // Cleared at the start, so only a request made while the resolver runs has an effect.
    CancelRequested = false;
    TResolvePlaylist resolver;
    // The flag is polled here, before the caller's OnProgress runs; a request made inside that
    // callback is noticed at the next progress call. The resolver's closing call with (-1, -1) is
    // passed on too, so OnProgress must cope with it.
    resolver.OnProgress = [this, &resolver](int position, int count) {
        if (CancelRequested)
            resolver.Cancel();
        if (OnProgress)
            OnProgress(position, count);
    };
    resolver.Resolve(fileName);
    for (int i = 0; i < resolver.Items.Count(); ++i) {
        const TResolvedPlaylistItem* it = resolver.Items.GetItem(i);
        TRepairNodeData d;
        d.OrgFileName = it->EntryFileName;
        d.NewFileName = it->ResolvedFileName;
        d.Artist = it->Artist;
        d.Album = it->Album;
        d.Title = it->Title;
        d.State = it->MatchState;
        d.Position = i + 1;
        // A list counts as changed right after loading when a match points to another file. A
        // difference in letter case alone does not count.
        if (!d.NewFileName.isEmpty() && d.NewFileName.compare(d.OrgFileName, Qt::CaseInsensitive) != 0)
            Modified = true;
        Rows << d;
    }
}

QStringList TRepairPlaylist::BuildLines() const
{
    QStringList lines;
    // An entry without a match goes out under its original path, so saving does not lose it.
    for (const TRepairNodeData& d : Rows)
        lines << (d.NewFileName.isEmpty() ? d.OrgFileName : d.NewFileName);
    return lines;
}

QString TRepairPlaylist::Save(const QString& fileName)
{
    const QString target = fileName.isEmpty() ? FileName : fileName;
    // Starts as the target, so it holds a usable name even if the call leaves it alone.
    QString written = target;
    TPlaylistTool::SavePlaylistFile(BuildLines(), target, written, true);
    // Reached only when the write did not throw; after a failure FileName still names the previous
    // file.
    FileName = written.isEmpty() ? target : written;
    Modified = false;
    return FileName;
}

void TRepairPlaylist::AssignFile(int row, const QString& file)
{
    if (row < 0 || row >= Rows.size())
        return;
    Rows[row].NewFileName = file;
    Rows[row].State = StateEdited;
    Modified = true;
}

void TRepairPlaylist::DeleteRows(QList<int> rows)
{
    // Sorted, without duplicates and worked from the end, the indexes stay valid: for {1, 3} row 3
    // goes first and row 1 has not moved.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const int r = rows.at(i);
        if (r < 0 || r >= Rows.size())
            continue;
        const int position = Rows.at(r).Position;
        Rows.removeAt(r);
        // Closes the gap by value and not by index, because the rows may be sorted differently.
        // Positions 2, 3, 1 with the first row deleted become 2, 1.
        for (TRepairNodeData& d : Rows)
            if (d.Position > position)
                --d.Position;
        Modified = true;
    }
}

int TRepairPlaylist::NewEntry()
{
    TRepairNodeData d;
    d.State = StateNew;
    // Positions run from 1 to the row count, so the count plus one is the next free number.
    d.Position = int(Rows.size()) + 1;
    Rows << d;
    Modified = true;
    return int(Rows.size()) - 1;
}

void TRepairPlaylist::AssignTitle(int row, const QString& file, const QString& artist, const QString& album, const QString& title)
{
    if (row < 0 || row >= Rows.size())
        return;
    TRepairNodeData& d = Rows[row];
    d.NewFileName = file;
    d.Artist = artist;
    d.Album = album;
    d.Title = title;
    d.State = StateEdited;
    Modified = true;
}

// Moves the rows one at a time on a copy. The list called order records which original index now
// sits where, so that the target and the rows still to be moved can be found after earlier moves
// shifted them.
QList<int> TRepairPlaylist::MoveRows(QList<int> rows, int target, TRepairDrop mode)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= Rows.size(); }), rows.end());
    if (rows.isEmpty() || Rows.isEmpty())
        return {};
    // Must be worked out before target is corrected below: a target outside the list then counts
    // as "after the last row", whatever the mode.
    const bool before = target >= 0 && target < Rows.size() && (mode == TRepairDrop::Above || mode == TRepairDrop::OnNode);
    if (target < 0 || target >= Rows.size())
        target = int(Rows.size()) - 1;
    // The rows' original indexes, moved along with them.
    QList<int> order(Rows.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    QList<TRepairNodeData> rowsNow = Rows;
    auto indexOf = [&order](int original) { return int(order.indexOf(original)); };
    auto moveOne = [&](int moved) {
        const int from = indexOf(moved);
        const int to = indexOf(target);
        // The target is itself among the moved rows; it stays, and the others gather around it.
        if (from == to)
            return;
        const int b = rowsNow[from].Position;
        int t;
        if (before) {
            // The new number comes from the neighbour's Position and not from its index, which
            // differ in a list sorted by another column.
            t = rowsNow[to].Position;
        } else {
            // The slot after the target: the next row's position, or past the end.
            const int next = to + 1;
            t = next < rowsNow.size() ? rowsNow[next].Position : int(rowsNow.size()) + 1;
        }
        // Moving to a later position: the numbers between slide down by one. With positions 1, 2,
        // 3, 4 and the first row dropped before the fourth, b is 1 and t is 4; 2 and 3 become 1
        // and 2, and the moved row gets 3.
        if (t > b) {
            for (TRepairNodeData& d : rowsNow)
                if (d.Position >= b && d.Position <= t - 1)
                    --d.Position;
            rowsNow[from].Position = t - 1;
        } else {
            // Moving to an earlier position: the numbers between slide up. The fourth row dropped
            // before the second has b 4 and t 2; 2 and 3 become 3 and 4, and the moved row gets 2.
            for (TRepairNodeData& d : rowsNow)
                if (d.Position >= t && d.Position <= b - 1)
                    ++d.Position;
            rowsNow[from].Position = t;
        }
        // Rows and their original indexes are taken out and put back in step; if one list missed a
        // change, indexOf would point to the wrong row.
        const TRepairNodeData row = rowsNow.takeAt(from);
        const int number = order.takeAt(from);
        // The target is looked up again, because taking out a row above it moved it up by one.
        int at = indexOf(target) + (before ? 0 : 1);
        rowsNow.insert(at, row);
        order.insert(at, number);
    };
    if (before) {
        // Each row lands directly before the target, so ascending order keeps their sequence: rows
        // 0 and 1 moved before row 4 end up as 0, 1, 4.
        for (int r : rows)
            moveOne(r);
    } else {
        // Each row lands directly after the target and pushes earlier arrivals down, so the last
        // one has to go first.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            moveOne(*it);
    }
    Rows = rowsNow;
    Modified = true;
    QList<int> moved;
    for (int r : rows)
        moved << indexOf(r);
    std::sort(moved.begin(), moved.end());
    return moved;
}

QList<int> TRepairPlaylist::Sort(int column, bool ascending)
{
    QList<int> order(Rows.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this, column, ascending](int ia, int ib) {
        const TRepairNodeData& a = Rows.at(ia);
        const TRepairNodeData& b = Rows.at(ib);
        int c;
        // Compared as numbers, since as text "10" would come before "2".
        if (RepairPlaylistCol(column) == TRepairPlaylistColumn::Position)
            c = a.Position < b.Position ? -1 : a.Position > b.Position ? 1 : 0;
        else
            c = ColumnText(a, column).compare(ColumnText(b, column), Qt::CaseInsensitive);
        // Equal rows give false in both directions. Negating the ascending result for the
        // descending sort would break the strict ordering std::stable_sort requires.
        return ascending ? c < 0 : c > 0;
    });
    QList<TRepairNodeData> sorted;
    sorted.reserve(Rows.size());
    for (int i : order)
        sorted << Rows.at(i);
    // The Position values travel with their rows unchanged, so sorting by Position, ascending,
    // brings back the playlist order.
    Rows = sorted;
    return order;
}

TRepairSearchResult TRepairPlaylist::SearchTrack(int row, const QString& artist, const QString& album, const QString& title,
                                                 TRepairAlbumMark& albumMark)
{
    // Set before the first return, so the caller gets a defined mark even when the artist is
    // unknown.
    albumMark = TRepairAlbumMark::Normal;
    const int mode = TSettings::GetNameMatchMode();
    const int artistId = GetArtistID(artist, mode, false, true);
    if (artistId == -1)
        return TRepairSearchResult::NoArtist;
    int albumId = -1;
    if (!album.trimmed().isEmpty()) {
        // The album is looked for under the artist first, then with -1 in place of the artist. An
        // album not found either way only sets the mark; the title search goes on with the artist
        // alone.
        albumId = GetAlbumID(album, artistId, -1, QString(), mode, false, false, false, 0, 0);
        if (albumId == -1)
            albumId = GetAlbumID(album, -1, -1, QString(), mode, true, false, false, 0, 0);
        if (albumId == -1)
            albumMark = TRepairAlbumMark::NotFound;
    }
    auto q = CreateQuery(TQueryMode::ReadOnly);
    auto look = [&](bool withAlbum) {
        return LocateByName(QStringLiteral("title"), title, *q, QStringLiteral("TrackNameCI"), QStringLiteral("TrackNameKey"), mode,
                            withAlbum ? QStringLiteral(" and artistid = ? and albumid = ? ") : QStringLiteral(" and artistid = ? "),
                            withAlbum ? QVariantList{artistId, albumId} : QVariantList{artistId})
            != LocateNotFound;
    };
    bool found = look(albumId != -1);
    // The album exists but does not hold the title: the mark says so, and the title is tried under
    // the artist without the album. The mark stays even if that fails as well.
    if (!found && albumId != -1) {
        albumMark = TRepairAlbumMark::NotWithTitle;
        found = look(false);
    }
    if (!found)
        return TRepairSearchResult::NoTitle;
    const QString file = q->FieldByName(QStringLiteral("filename"))->AsString();
    const QString source = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Title found for %1 - %2: %3").arg(artist, title, file.isEmpty() ? source : file));
    // A row outside the list changes nothing, yet the result still reports that the title was
    // found.
    if (row >= 0 && row < Rows.size()) {
        TRepairNodeData& d = Rows[row];
        d.State = StateEdited;
        d.Artist = artist;
        d.Title = title;
        d.Album.clear();
        d.NewFileName = file.isEmpty() ? source : file;
        Modified = true;
    }
    return TRepairSearchResult::Found;
}

void TRepairPlaylist::Rematch(int row, const QString& artist, const QString& album, const QString& title)
{
    if (row < 0 || row >= Rows.size())
        return;
    TRepairNodeData& d = Rows[row];
    // A copy, since d.NewFileName is overwritten below. It is declared before the guard and so
    // outlives it.
    const QString before = d.NewFileName;
    // A re-match that points the entry elsewhere is a change to save: the
    // close question must not let it go unasked.
    struct MarkChange {
        TRepairPlaylist& r;
        const TRepairNodeData& d;
        const QString& before;
        // Runs on both ways out, after the row has its final file; the early return for a failed
        // match is thus covered too.
        ~MarkChange()
        {
            if (d.NewFileName != before)
                r.Modified = true;
        }
    } mark{*this, d, before};
    // Stored before the look-up, so the row shows the new names even when nothing matches.
    d.Artist = artist;
    d.Album = album;
    d.Title = title;
    TResolvedPlaylistItem item;
    item.EntryFileName = d.OrgFileName;
    item.Artist = artist;
    item.Album = album;
    item.Title = title;
    TResolvePlaylist::RematchItem(item);
    // With the new file cleared, BuildLines falls back to the original path for this row.
    if (item.MatchState == -1) {
        d.State = -1;
        d.NewFileName.clear();
        return;
    }
    d.State = item.MatchState;
    d.NewFileName = item.ResolvedFileName;
    // The names are read back because RematchItem may have exchanged artist and album.
    d.Artist = item.Artist;
    d.Album = item.Album;
    d.Title = item.Title;
}
