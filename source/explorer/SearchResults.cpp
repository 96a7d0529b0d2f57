/*
 * Turns lookup results into sorted, grouped pop-up rows and turns a chosen row back into library
 * files. FillFromLookup clears the list, adds rows through AddResult and ends with SortRows, which
 * settles the group starts and the focus. The names stored in a row, not its display text, are
 * what GetResultFiles later searches for. The focus is an index into the rows, or -1 for none, so
 * refilling or sorting sets it anew.
 */
#include "SearchResults.h"

#include "LookupTools.h"
#include "core/Language.h"
#include "database/Query.h"

#include <QSet>

#include <algorithm>

void TSearchResultList::AddResult(int iconIndex, const QString& displayText, const QString& subText,
                                  const QString& groupCaption, const QString& artist, const QString& album,
                                  const QString& title, int kind, bool direct, bool extraArtistMatch)
{
    TSearchResultRow r;
    r.IconIndex = iconIndex;
    r.DisplayText = displayText;
    r.SubText = subText;
    r.GroupCaption = groupCaption;
    r.RowArtist = artist;
    r.RowAlbum = album;
    r.RowTitle = title;
    r.RowKind = kind;
    r.DirectMatch = direct;
    r.ExtraArtistMatch = extraArtistMatch;
    // Compares with the row added just before, so this flag fits insertion order only; SortRows
    // works it out again.
    r.GroupStart = groupCaption != m_lastGroupCaption;
    m_lastGroupCaption = groupCaption;
    m_rows << r;
}

void TSearchResultList::ClearResults()
{
    m_rows.clear();
    // Without this, a refill beginning with the caption that ended the last one would get no group
    // start on its first row.
    m_lastGroupCaption.clear();
    m_focused = -1;
}

QString SearchRowSortText(const TSearchResultRow& row)
{
    // The kind leads, so artists come before titles and titles before albums: "1Abba" sorts before
    // "2SOS von Abba". This relies on kinds of one digit, as the text comparison would put 10
    // before 2.
    return QString::number(row.RowKind) + row.DisplayText + row.SubText;
}

int CompareSearchRows(const TSearchResultRow& a, const TSearchResultRow& b)
{
    return QString::localeAwareCompare(SearchRowSortText(a), SearchRowSortText(b));
}

void TSearchResultList::SortRows()
{
    // Stable, so rows with equal sort text keep the order in which they were added.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const TSearchResultRow& a, const TSearchResultRow& b) { return CompareSearchRows(a, b) < 0; });
    // Has to follow the sort, since it looks at neighbours. Rows of one caption form a single
    // group only because a kind has one caption and the sort puts each kind together.
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].GroupStart = i == 0 || m_rows[i].GroupCaption != m_rows[i - 1].GroupCaption;
    m_focused = m_rows.isEmpty() ? -1 : 0;
}

void TSearchResultList::FillFromLookup(const TLookupHandler& handler)
{
    ClearResults();
    // Keys begin with a letter for the kind, so an artist and an album of the same name do not
    // collide. The control character between the parts keeps "ab" plus "c" apart from "a" plus
    // "bc".
    QSet<QString> keys;
    for (int i = 0; i < handler.Results.Count(); ++i) {
        const TSpotifyResultItem* it = handler.Results.GetItem(i);
        if (!it)
            continue;
        QString key;
        switch (it->EntryKind()) {
        case TSpotifyResultItem::Kind::Title: {
            // The album is not part of the key: the same title by the same artist on two albums
            // gives one row, carrying the album of the first.
            key = QStringLiteral("t\x1f") + it->TitleName.toCaseFolded() + QChar(0x1f) + it->ArtistName.toCaseFolded();
            if (keys.contains(key))
                continue;
            // The leading space separates the sub text from the display text where
            // SearchRowSortText joins them.
            QString sub = QLatin1Char(' ') + MmkTr("von") + QLatin1Char(' ') + it->ArtistName;
            if (!it->MoreArtists.isEmpty())
                sub += QStringLiteral(" feat. ") + it->MoreArtists;
            // The flag belongs to the whole handler, so all title rows of one filling get the same
            // caption and stay one group.
            const QString caption = handler.TitlesComplete ? MmkTr("Titel") : MmkTr("Titel (Liste nicht vollständig)");
            AddResult(SearchIconTitle, it->TitleName, sub, caption, it->ArtistName, it->AlbumName, it->TitleName, 2,
                      it->Marked, it->MoreArtistMarked);
            break;
        }
        case TSpotifyResultItem::Kind::Album: {
            // The artist is part of the key, so albums of the same name by different artists each
            // get a row.
            key = QStringLiteral("a\x1f") + it->AlbumName.toCaseFolded() + QChar(0x1f) + it->ArtistName.toCaseFolded();
            if (keys.contains(key))
                continue;
            QString sub;
            if (!it->ArtistName.isEmpty())
                sub = QLatin1Char(' ') + MmkTr("von") + QLatin1Char(' ') + it->ArtistName;
            const QString caption = handler.AlbumsComplete ? MmkTr("Alben") : MmkTr("Alben (Liste nicht vollständig)");
            // The title stays empty, so GetResultFiles finds all tracks of the album by this
            // artist, up to its limit.
            AddResult(SearchIconAlbum, it->AlbumName, sub, caption, it->ArtistName, it->AlbumName, QString(), 3,
                      it->Marked, it->MoreArtistMarked);
            break;
        }
        case TSpotifyResultItem::Kind::Artist: {
            key = QStringLiteral("r\x1f") + it->ArtistName.toCaseFolded();
            if (keys.contains(key))
                continue;
            const QString caption =
                handler.ArtistsComplete ? MmkTr("Interpreten") : MmkTr("Interpreten (Liste nicht vollständig)");
            // Album and title stay empty, which leaves the artist as the only condition in
            // GetResultFiles.
            AddResult(SearchIconArtist, it->ArtistName, QString(), caption, it->ArtistName, QString(), QString(), 1,
                      it->Marked, it->MoreArtistMarked);
            break;
        }
        }
        // Reached only by items not skipped above, because continue inside the switch goes on with
        // the loop over the results.
        keys.insert(key);
    }
    SortRows();
}

void TSearchResultList::move(int step, int count, bool toDirect)
{
    const int n = Count();
    if (n == 0)
        return;
    // Without a focus, the first move in either direction only selects the first row.
    if (m_focused < 0) {
        m_focused = 0;
        return;
    }
    // The n steps pass every row and come back to the start, so a lone direct match that already
    // has the focus keeps it. With no direct match at all, the extra step moves the focus one row:
    // of 5 rows, moving down from row 2 ends on row 3.
    if (toDirect)
        count = n + 1;
    for (int i = 0; i < count; ++i) {
        // Adding n keeps the sum from going negative on the way up: from row 0 of 5, (0 - 1 + 5) %
        // 5 gives 4.
        m_focused = (m_focused + step + n) % n;
        if (toDirect && m_rows.at(m_focused).DirectMatch)
            break;
    }
}

void TSearchResultList::MoveDown(int count, bool toDirect) { move(1, count, toDirect); }
void TSearchResultList::MoveUp(int count, bool toDirect) { move(-1, count, toDirect); }

// Relies on the GroupStart flags, so after SortRows each run of equal captions contributes one
// entry.
QStringList TSearchResultList::GroupCaptions() const
{
    QStringList r;
    for (const TSearchResultRow& row : m_rows)
        if (row.GroupStart)
            r << row.GroupCaption;
    return r;
}

QString DefaultResultFileOrder()
{
    return QStringLiteral(" album.sampler asc, album.albumname, title.tracknumber, title.trackname ");
}

TSearchResultFiles GetResultFiles(const TSearchResultRow& row, int limit, const QString& order, bool searchMoreArtists)
{
    TSearchResultFiles r;
    // Conditions and params must grow in the same order, because the placeholders are bound by
    // position: title, artist (twice with additional artists), album.
    QStringList conditions;
    QVariantList params;
    if (!row.RowTitle.isEmpty()) {
        conditions << QStringLiteral(" title.trackname = ? ");
        params << row.RowTitle;
    }
    if (!row.RowArtist.isEmpty()) {
        QString c = QStringLiteral(" (artist.artistname = ? ");
        params << row.RowArtist;
        // The alternative stays inside the artist's parentheses; outside them, the "or" would
        // bypass the title and album conditions.
        if (searchMoreArtists) {
            c += QStringLiteral(" or title.trackid in (select trackid from moreartists m, artist a where a.artistname = ? "
                                " and m.artistid=a.artistid and m.deleted = 0 and a.main=1 and a.deleted = 0) ");
            params << row.RowArtist;
        }
        conditions << c + QLatin1Char(')');
    }
    if (!row.RowAlbum.isEmpty()) {
        conditions << QStringLiteral(" album.albumname = ? ");
        params << row.RowAlbum;
    }
    // A row without names would otherwise select titles from the whole library.
    if (conditions.isEmpty() || limit <= 0)
        return r;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // A title appears only if its artist and album rows are also main and not deleted. The names
    // are bound, but order becomes part of the statement, so it must be a valid list of sort
    // columns of these three tables.
    q->SQL = QStringLiteral("select filename, sourcefilename, title.trackid, title.albumid from artist, album, title  where (")
        + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(") ")
        + QStringLiteral("  and title.main=1 and title.deleted = 0   and artist.artistid = title.artistid ")
        + QStringLiteral("  and artist.main=1 and artist.deleted = 0   and album.albumid = title.albumid ")
        + QStringLiteral("  and album.main=1   and album.deleted = 0  order by  ")
        + (order.isEmpty() ? DefaultResultFileOrder() : order) + QStringLiteral(" limit ") + QString::number(limit);
    q->Params = params;
    q->Open();
    r.Files.reserve(q->RecordCount() + 5);
    while (!q->Eof()) {
        QString file = q->Fields(0)->AsString();
        // If both names are empty the entry is still added, which keeps Files and FileTrackIds at
        // the same length and index.
        if (file.isEmpty())
            file = q->Fields(1)->AsString();
        const int trackId = q->Fields(2)->AsInteger();
        const int albumId = q->Fields(3)->AsInteger();
        r.Files << file;
        r.FileTrackIds << trackId;
        r.TrackIds << trackId;
        // Albums are listed once, in order of first appearance, while the track lists get an entry
        // for each record.
        if (!r.AlbumIds.contains(albumId))
            r.AlbumIds << albumId;
        q->Next();
    }
    return r;
}

QString SearchResultFilterText(const QString& artist, const QString& album, const QString& title)
{
    // The text has three lines whatever is empty: "Abba" and "Gold" without a title give
    // "Abba\nGold\n\n"; adding the title "SOS" gives "Abba\n\nSOS\n".
    return artist + QLatin1Char('\n') + (title.isEmpty() ? album : QString()) + QLatin1Char('\n') + title
        + QLatin1Char('\n');
}
