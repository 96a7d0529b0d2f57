#pragma once
// The rows of the search box's result pop-up, without the window: the three
// groups (artists, titles, albums) filled from a type-ahead lookup, their
// order, the focus moves that wrap around and stop at direct matches, and the
// files a row stands for.
#include <QList>
#include <QString>
#include <QStringList>

class TLookupHandler;

struct TSearchResultRow {
    int IconIndex = -1;
    QString GroupCaption;
    QString DisplayText;
    QString SubText;
    bool GroupStart = false;
    QString RowArtist, RowAlbum, RowTitle;
    int RowKind = 1; // 1 artist, 2 title, 3 album
    bool DirectMatch = false;
    bool ExtraArtistMatch = false;
};

// The pop-up's image indexes of the three kinds.
constexpr int SearchIconArtist = 20, SearchIconTitle = 177, SearchIconAlbum = 62;

class TSearchResultList {
public:
    void AddResult(int iconIndex, const QString& displayText, const QString& subText, const QString& groupCaption,
                   const QString& artist, const QString& album, const QString& title, int kind, bool direct,
                   bool extraArtistMatch);
    void ClearResults();
    // Sorts by kind, then display and sub text; recomputes the group starts
    // and focuses the first row (none when empty).
    void SortRows();
    // The type-ahead callback's filling: clears, then one row per result item
    // of the handler (duplicate keys skipped, compared ignoring case), sorted.
    void FillFromLookup(const TLookupHandler& handler);

    int Count() const { return int(m_rows.size()); }
    const TSearchResultRow& Row(int i) const { return m_rows.at(i); }
    int Focused() const { return m_focused; }
    void SetFocused(int row) { m_focused = (row >= 0 && row < Count()) ? row : -1; }
    const TSearchResultRow* FocusedRow() const { return m_focused >= 0 ? &m_rows.at(m_focused) : nullptr; }

    // Moves the focus count rows on (back), wrapping; with toDirect the count
    // is the row count + 1 and the move stops at the first direct match.
    void MoveDown(int count, bool toDirect);
    void MoveUp(int count, bool toDirect);

    // The group captions in row order, each once ("dump popup").
    QStringList GroupCaptions() const;

private:
    void move(int step, int count, bool toDirect);
    QList<TSearchResultRow> m_rows;
    QString m_lastGroupCaption;
    int m_focused = -1;
};

// "kind|display|sub": the text CompareRows compares (locale-aware, case-sensitive).
QString SearchRowSortText(const TSearchResultRow& row);
// Negative, zero or positive as a sorts before, with or after b.
int CompareSearchRows(const TSearchResultRow& a, const TSearchResultRow& b);

struct TSearchResultFiles {
    QStringList Files;
    QList<int> FileTrackIds; // the object of each file entry
    QList<int> TrackIds;
    QList<int> AlbumIds;
};

// The default order of the result files: compilations last, then album,
// track number and title.
QString DefaultResultFileOrder();
// The files of a row (its names bound as parameters): at most limit titles
// of the row's artist (with searchMoreArtists also as additional artist),
// album and title, in order (empty: the default); read-only on the main
// connection.
TSearchResultFiles GetResultFiles(const TSearchResultRow& row, int limit, const QString& order = QString(),
                                  bool searchMoreArtists = true);
// The explorer's search-result filter of a row: artist, album and title
// lines, the album line empty when a title is given.
QString SearchResultFilterText(const QString& artist, const QString& album, const QString& title);
