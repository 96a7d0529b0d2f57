// The three lists of the research session as shown: their rows, the filter
// of the shown titles, the header sort ("[alle]" first), the cell texts and
// the selection cascade from a focused artist to its albums and from a
// focused album to its titles.
#include "online/ResearchSession.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "online/ResearchText.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace {

// Builds the shown rows from the item lists and carries a selection on from one list to the next.
// Rows hold bare pointers to items that the lists own, so they must be emptied before such a list
// is cleared. FocusRow takes a selection from outside; setFocus stores it and calls artistSelected
// or albumSelected, which load or filter the next list. The Show methods rebuild, sort and report
// the rows. With the local library the selection runs on by itself to the first title, otherwise
// it ends with the lists shown.
const char* const kSender = "TMBResearchForm";

const TTranslator Tr("TMBResearchForm");

int IntOf(const QString& text)
{
    // A text that is not wholly a number, an empty one included, sorts as 0.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

QStringList TResearchSession::ColumnCaptions(int list, bool discogs)
{
    // The place of a caption is its column number. CellText, sortRows and the fixed 5 in
    // ShowTitles depend on it, so a column moved here has to move there as well.
    switch (list) {
    case rlArtists:
        return {Tr("Interpret"), Tr("Info"), Tr("Rating")};
    case rlAlbums:
        return {Tr("Album"), Tr("Anzahl Titel"), Tr("Typ"), Tr("Rating"), Tr("Releases")};
    default:
        return {Tr("Interpret"), Tr("Album"), Tr("Titel"), Tr("Rating"), Tr("Dauer"), Tr("Nr."), Tr("Genre"),
                discogs ? Tr("Format") : Tr("Rating")};
    }
}

QString TResearchSession::CellText(int list, int row, int column) const
{
    // The "[alle]" row shows its text in the list's first column.
    auto all = [column](int first) { return column == first ? Tr("[alle]") : QString(); };
    switch (list) {
    case rlArtists: {
        // The "[alle]" row has a null item, so it is answered before r.Item is read; the other two
        // lists do the same.
        const TArtistRow& r = ArtistRows.at(row);
        if (r.All)
            return all(ColId(TResearchArtistColumn::Name));
        const TArtistItem& a = *r.Item;
        switch (ResearchArtistCol(column)) {
        case TResearchArtistColumn::Name: return a.Name;
        case TResearchArtistColumn::Info: return a.Disambiguation;
        case TResearchArtistColumn::Score: return ScoreText(a.Score);
        default: return QString();
        }
    }
    case rlAlbums: {
        const TAlbumRow& r = AlbumRows.at(row);
        if (r.All)
            return all(ColId(TResearchAlbumColumn::Title));
        const TAlbumItem& a = *r.Item;
        switch (ResearchAlbumCol(column)) {
        case TResearchAlbumColumn::Title: return a.Title;
        case TResearchAlbumColumn::TrackCount: return a.TrackCount > 0 ? QString::number(a.TrackCount) : QString();
        case TResearchAlbumColumn::Kind: return a.ReleaseKind;
        case TResearchAlbumColumn::Score: return ScoreText(a.Score);
        case TResearchAlbumColumn::Releases: return AlbumReleasesText(a);
        default: return QString();
        }
    }
    default: {
        const TTitleRow& r = TitleRows.at(row);
        if (r.All)
            return all(ColId(TResearchTitleColumn::Artist));
        const TTrackItem& t = *r.Item;
        switch (ResearchTitleCol(column)) {
        case TResearchTitleColumn::Artist: return TitleArtistText(t);
        case TResearchTitleColumn::Album: return t.AlbumTitle;
        case TResearchTitleColumn::Title: return t.Title;
        case TResearchTitleColumn::Score: return ScoreText(t.Score);
        case TResearchTitleColumn::Duration: return QString::fromLatin1(FormatDurationWithDays(t.Duration));
        case TResearchTitleColumn::TrackNumber: return QString::number(t.TrackNumber);
        case TResearchTitleColumn::Genre: return t.Genre;
        case TResearchTitleColumn::RatingOrFormat:
            // The last column depends on the source: stars for the library, formats for Discogs,
            // otherwise nothing.
            if (m_local)
                return RatingStars(TitleRating(t));
            return m_discogs ? QString::fromUtf8(t.FormatsText) : QString();
        default: return QString();
        }
    }
    }
}

void TResearchSession::HeaderClick(int list, int column)
{
    if (m_sortColumn[list] == column)
        SetSort(list, column, !m_sortAscending[list]);
    else
        SetSort(list, column, true);
}

void TResearchSession::SetSort(int list, int column, bool ascending)
{
    // Sorting can move the focused row, so the focus is reported again after the rows. The
    // selected item stays the same and nothing is loaded.
    m_sortColumn[list] = column;
    m_sortAscending[list] = ascending;
    sortRows(list);
    rowsChanged(list);
    if (OnFocusChanged)
        OnFocusChanged(list);
}

void TResearchSession::sortRows(int list)
{
    const int column = m_sortColumn[list];
    // A negative column means unsorted: the rows keep the order of their list.
    if (column < 0)
        return;
    const bool ascending = m_sortAscending[list];
    const QStringList captions = ColumnCaptions(list, m_discogs);
    const QString caption = captions.value(column);
    // stars is settled before score because the last title column can be captioned "Rating" too,
    // and its cells hold stars instead of a number.
    const bool stars = list == rlTitles && ResearchTitleCol(column) == TResearchTitleColumn::RatingOrFormat && m_local;
    const bool score = !stars && caption == Tr("Rating");
    const bool number = caption == Tr("Nr.") || caption == Tr("Anzahl Titel");
    // Sorts the indices by the cell texts, keeping the focused row's item.
    const int n = list == rlArtists ? int(ArtistRows.size()) : list == rlAlbums ? int(AlbumRows.size()) : int(TitleRows.size());
    // order holds old row numbers and keys the cell texts under them, built once instead of at
    // each comparison.
    QList<int> order;
    QStringList keys;
    for (int i = 0; i < n; ++i) {
        order << i;
        keys << CellText(list, i, column);
    }
    auto isAll = [this, list](int i) {
        return list == rlArtists ? ArtistRows.at(i).All : list == rlAlbums ? AlbumRows.at(i).All : TitleRows.at(i).All;
    };
    // Reached for two ordinary rows alone, since a list has at most one "[alle]" row and the sort
    // places that one beforehand. Item can therefore be read without a test.
    auto compare = [&](int a, int b) -> int {
        if (stars)
            return TitleRating(*TitleRows.at(a).Item) - TitleRating(*TitleRows.at(b).Item);
        // The last character is cut because IntOf gives 0 for a text with a sign behind the
        // number: "87%" counts as 87 once cut. An empty text is left alone, as chopped must not
        // remove more than there is.
        if (score)
            return IntOf(keys.at(a).chopped(keys.at(a).isEmpty() ? 0 : 1)) - IntOf(keys.at(b).chopped(keys.at(b).isEmpty() ? 0 : 1));
        if (number)
            return IntOf(keys.at(a)) - IntOf(keys.at(b));
        return keys.at(a).compare(keys.at(b), Qt::CaseInsensitive);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // "[alle]" stands first in both directions.
        if (isAll(a) != isAll(b))
            return isAll(a);
        const int c = compare(a, b);
        // Equal rows must answer false in both directions, or the order given to stable_sort would
        // be invalid. Testing c > 0 ensures that, and ties keep their former order.
        return ascending ? c < 0 : c > 0;
    });
    const int focused = m_focus[list];
    // order.at(i) is the old number of the row that moves to place i. The copy is needed because
    // writing in place would overwrite rows still to be read.
    auto reorder = [&order](auto& rows) {
        auto copy = rows;
        for (int i = 0; i < order.size(); ++i)
            rows[i] = copy.at(order.at(i));
    };
    if (list == rlArtists)
        reorder(ArtistRows);
    else if (list == rlAlbums)
        reorder(AlbumRows);
    else
        reorder(TitleRows);
    // The focus follows its row: with order 2, 0, 1 and the focus on old row 0, the new focus is
    // 1.
    if (focused >= 0)
        m_focus[list] = int(order.indexOf(focused));
}

void TResearchSession::rowsChanged(int list)
{
    if (OnRowsChanged)
        OnRowsChanged(list);
}

TArtistItem* TResearchSession::FocusedArtist() const
{
    // Null means no focus, a row number past the end or the "[alle]" row; AllRowFocused tells the
    // last one apart.
    const int r = m_focus[rlArtists];
    return r >= 0 && r < ArtistRows.size() ? ArtistRows.at(r).Item : nullptr;
}

TAlbumItem* TResearchSession::FocusedAlbum() const
{
    const int r = m_focus[rlAlbums];
    return r >= 0 && r < AlbumRows.size() ? AlbumRows.at(r).Item : nullptr;
}

TTrackItem* TResearchSession::FocusedTitle() const
{
    const int r = m_focus[rlTitles];
    return r >= 0 && r < TitleRows.size() ? TitleRows.at(r).Item : nullptr;
}

bool TResearchSession::AllRowFocused(int list) const
{
    const int r = m_focus[list];
    if (r < 0)
        return false;
    switch (list) {
    case rlArtists: return r < ArtistRows.size() && ArtistRows.at(r).All;
    case rlAlbums: return r < AlbumRows.size() && AlbumRows.at(r).All;
    default: return r < TitleRows.size() && TitleRows.at(r).All;
    }
}

void TResearchSession::ShowResults()
{
    // The artists come first because ShowArtists resets the artist focus, which ShowAlbums and
    // ShowTitles read. For the library, selecting the first row then fills the other two lists
    // again through the cascade.
    ShowArtists(Artists);
    ShowAlbums(Albums, QString());
    ShowTitles(Titles, QString(), QString());
    if (m_local && !ArtistRows.isEmpty())
        setFocus(rlArtists, 0, true);
}

void TResearchSession::ShowArtists(const TArtistList& list)
{
    ArtistRows.clear();
    m_focus[rlArtists] = -1;
    // One result in any of the three lists is enough, so the row also stands when albums or titles
    // but no artists were found.
    if (!Titles.IsEmpty() || !Albums.IsEmpty() || !Artists.IsEmpty())
        ArtistRows << TArtistRow{true, nullptr};
    for (TArtistItem* a : list)
        ArtistRows << TArtistRow{false, a};
    sortRows(rlArtists);
    rowsChanged(rlArtists);
    if (OnFocusChanged)
        OnFocusChanged(rlArtists);
}

void TResearchSession::ShowAlbums(const TAlbumList& list, const QString& artistId)
{
    AlbumRows.clear();
    m_focus[rlAlbums] = -1;
    if (m_focus[rlArtists] >= 0 || !Titles.IsEmpty())
        AlbumRows << TAlbumRow{true, nullptr};
    for (TAlbumItem* a : list) {
        // An empty artistId lets the albums of all artists through.
        if (!artistId.isEmpty() && a->ArtistID != artistId)
            continue;
        if (!m_client->FilterRelease(a->ReleaseKind, *a->Releases))
            continue;
        AlbumRows << TAlbumRow{false, a};
    }
    sortRows(rlAlbums);
    // Set after the sort, so it means the top row, "[alle]" where there is one. It starts no
    // cascade; showing the titles is left to the callers.
    if (!AlbumRows.isEmpty())
        m_focus[rlAlbums] = 0;
    rowsChanged(rlAlbums);
    if (OnFocusChanged)
        OnFocusChanged(rlAlbums);
}

void TResearchSession::ShowTitles(const TTrackList& list, QString artistFilter, QString albumFilter)
{
    // Only the address is kept, and RedisplayTitles reads it later, so the list must outlive this
    // call. The callers pass Titles or LoadedTracks.
    m_shownTitles = &list;
    // For the library an empty filter is filled from the focus. The numbers as text equal the
    // ArtistID and ReleaseID that TitleFromRow stores.
    if (m_local) {
        if (artistFilter.isEmpty())
            if (const TArtistItem* a = FocusedArtist())
                artistFilter = QString::number(a->RefID);
        if (albumFilter.isEmpty())
            if (const TAlbumItem* a = FocusedAlbum())
                albumFilter = QString::number(a->LibraryAlbumID);
    }
    const TArtistItem* focused = FocusedArtist();
    // The stored name decides, case-sensitively: "Various Artists" does not
    // count, "VARIOUS ARTISTS" does.
    const bool allArtists = Fields.Title.trimmed().isEmpty()
        && (m_focus[rlArtists] < 0 || AllRowFocused(rlArtists) || (focused && focused->Name.contains(QLatin1String("VARIOUS ARTIST"))));
    // Without a given artist the ids of all found artists count.
    QSet<QString> artistSet;
    if (!artistFilter.isEmpty()) {
        artistSet.insert(artistFilter);
    } else {
        for (const TArtistItem* a : Artists)
            artistSet.insert(a->ID);
    }
    m_artistFilter = artistFilter;
    m_albumFilter = albumFilter;
    TitleRows.clear();
    m_focus[rlTitles] = -1;
    // Column 5 is "Nr.", so titles stand by track number unless a column above 0 was chosen.
    if (m_sortColumn[rlTitles] <= 0)
        m_sortColumn[rlTitles] = 5;
    const TTitlePatterns patterns = TitleFilterPatterns(Fields.Title.trimmed(), ShowAllTracks);
    for (TTrackItem* t : list) {
        // A title without an artist id passes. ShowAllTracks lifts this test but not the album
        // test after it.
        if (!ShowAllTracks && !allArtists && !t->ArtistID.isEmpty() && !artistSet.contains(t->ArtistID))
            continue;
        if (!albumFilter.isEmpty() && t->ReleaseID != albumFilter)
            continue;
        // A phonetic search also finds titles spelled differently from the typed text, so they are
        // not compared with it again.
        if (!patterns.Patterns.isEmpty() && !m_phonetic && !TitleMatchesPatterns(t->Title.toUpper(), patterns))
            continue;
        TitleRows << TTitleRow{false, t};
    }
    sortRows(rlTitles);
    rowsChanged(rlTitles);
    if (OnFocusChanged)
        OnFocusChanged(rlTitles);
    if (m_local)
        SetStatus(TitleCountText(int(TitleRows.size()), list.Count()));
}

void TResearchSession::RedisplayTitles()
{
    // The pointer is null while albumSelected exchanges LoadedTracks; there is nothing to show
    // again then.
    if (m_shownTitles)
        ShowTitles(*m_shownTitles, m_artistFilter, m_albumFilter);
}

void TResearchSession::FocusRow(int list, int row)
{
    // A selection made while the session is busy is dropped, since it would exchange lists still
    // in use.
    if (m_busy)
        return;
    const int count = list == rlArtists ? int(ArtistRows.size()) : list == rlAlbums ? int(AlbumRows.size()) : int(TitleRows.size());
    // A row past the end becomes -1, which clears the focus without a cascade.
    if (row >= count)
        row = -1;
    if (row == m_focus[list])
        return;
    // Declared outside the try, so it still holds while the error is shown.
    TBusyScope busy(*this);
    try {
        setFocus(list, row, true);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Selecting a row"), &e);
        message(TQuestionKind::Error, QString::fromUtf8(e.what()));
    }
}

void TResearchSession::setFocus(int list, int row, bool cascade)
{
    // Stored before the cascade, because the methods called below read the focus from here.
    m_focus[list] = row;
    if (OnFocusChanged)
        OnFocusChanged(list);
    if (!cascade || row < 0)
        return;
    if (list == rlArtists)
        artistSelected();
    else if (list == rlAlbums)
        albumSelected();
}

void TResearchSession::artistSelected()
{
    TArtistItem* artist = FocusedArtist();
    if (artist || m_local) {
        // Without a title or album in the search the artist's albums are loaded; otherwise the
        // albums and titles already found are filtered by the artist.
        if (Fields.Title.trimmed().isEmpty() && Fields.Album.trimmed().isEmpty()) {
            m_client->Cancel();
            // A list of its own, so that the shown albums remain when the request fails.
            TAlbumList loaded;
            bool ok = true;
            if (m_local) {
                QueryAlbumsOfArtist(artist ? artist->RefID : -1, loaded);
            } else {
                // artist is not null here: the outer test lets a null through for the library
                // alone.
                TCacheSwitch cache(*this);
                ok = m_client->GetAlbumsOfArtist(artist->ID, loaded, -1);
            }
            if (ok) {
                if (!m_local)
                    ShowHitCountHint();
                // The rows point into LoadedAlbums, so they go, and the view is told, before its
                // items are deleted.
                AlbumRows.clear();
                m_focus[rlAlbums] = -1;
                rowsChanged(rlAlbums);
                LoadedAlbums.Clear();
                MoveItems(loaded, LoadedAlbums);
                ShowAlbums(LoadedAlbums, QString());
                ShowTitles(Titles, artist ? artist->ID : QString(), QString());
            }
        } else {
            const QString id = artist ? artist->ID : QString();
            ShowAlbums(Albums, id);
            ShowTitles(Titles, id, QString());
        }
    } else {
        ShowAlbums(Albums, QString());
        ShowTitles(Titles, QString(), QString());
    }
    // Leads on to albumSelected, which loads the titles for the top album row.
    if (m_local && !AlbumRows.isEmpty())
        setFocus(rlAlbums, 0, true);
}

void TResearchSession::albumSelected()
{
    TAlbumItem* album = FocusedAlbum();
    if (album || m_local) {
        TTrackList loaded;
        bool ok = true;
        if (m_local) {
            if (album) {
                QueryTitlesOfSelection(album->LibraryAlbumID, loaded);
                const QString id = album->ID;
                loaded.RemoveIf([&id](const TTrackItem& t) { return t.ReleaseID != id; });
            } else if (!Titles.IsEmpty()) {
                // Clones are needed because the items end up in LoadedTracks, which is cleared at
                // the next selection, while Titles keeps its own.
                for (const TTrackItem* t : Titles)
                    loaded.Add(t->Clone());
            } else {
                QueryTitlesOfSelection(-1, loaded);
            }
        } else {
            TCacheSwitch cache(*this);
            ok = m_client->GetAlbumTracks(album->ID, loaded, -1);
            ShowHitCountHint();
        }
        m_client->Cancel();
        if (ok) {
            // Rows and m_shownTitles may still refer to LoadedTracks, so both are reset before it
            // is cleared.
            TitleRows.clear();
            m_focus[rlTitles] = -1;
            m_shownTitles = nullptr;
            rowsChanged(rlTitles);
            LoadedTracks.Clear();
            MoveItems(loaded, LoadedTracks);
            if (album) {
                // Read before the removal below, which may delete this very title. An album
                // without a kind or releases takes over those of its first title.
                const TTrackItem* first = LoadedTracks.GetItem(0);
                if (first && album->ReleaseKind.isEmpty())
                    album->ReleaseKind = first->ReleaseKind;
                if (first && album->Releases->IsEmpty())
                    album->Releases->CopyFrom(*first->Releases);
                if (album->LibraryAlbumID != -1) {
                    const QString id = QString::number(album->LibraryAlbumID);
                    LoadedTracks.RemoveIf([&id](const TTrackItem& t) { return t.ReleaseID != id; });
                }
                // The titles take the title and id of the focused album, so the album filter in
                // ShowTitles keeps them. The artist is filled in only where the name is missing,
                // so titles of a compilation keep theirs.
                for (TTrackItem* t : LoadedTracks) {
                    t->AlbumTitle = album->Title;
                    t->ReleaseID = album->ID;
                    if (t->ArtistName.isEmpty()) {
                        t->ArtistName = album->ArtistName;
                        t->ArtistID = album->ArtistID;
                    }
                }
            }
            ShowTitles(LoadedTracks, QString(), QString());
        }
    } else {
        // With no album focused outside the library, the titles found by the search are shown
        // again, limited to the focused artist if there is one.
        const TArtistItem* artist = FocusedArtist();
        ShowTitles(Titles, artist ? artist->ID : QString(), QString());
    }
    if (m_local && !TitleRows.isEmpty())
        setFocus(rlTitles, 0, false);
}
