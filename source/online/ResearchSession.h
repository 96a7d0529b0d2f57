#pragma once
// The headless core of the research window: it searches the library, or
// MusicBrainz or Discogs through the client of its mode, keeps the three
// result lists (titles, albums, artists) and the three linked lists as they
// are shown (rows, sort, focus), and runs the selection cascade: a focused
// artist shows its albums, a focused album its titles. The window presents
// the rows and collects the fields; mmkcli drives the same object.
//
//   TResearchSession s;                    // a MusicBrainz client of the settings
//   s.SetSearchLocal(true);
//   s.Fields.Artist = "beat";
//   s.Search();                            // messages through OnMessage
//   for (const TArtistRow& r : s.ArtistRows) …
//
// Library results fill the same item classes as the online ones; a title
// keeps its library values in fields of TTrackItem named below.
//
// Main thread only. An online search waits for its client while events are
// processed; a search or selection started meanwhile is refused.
#include "core/ColumnIds.h"
#include "core/QuestionService.h"
#include "database/BoundSql.h"
#include "online/MusicBrainz.h"
#include "online/OnlineResults.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The search fields of the window.
struct TResearchFields {
    QString Artist, Album, Title, Barcode;
    QString Genre, Year, BPM, Rating, Orchestra, Conductor, Composer, FileName, Lyrics, Comment, Tags;
    // A detail field other than the tag field holds text.
    bool HasDetail() const;
};

// The field a message is about (the window gives it the focus).
enum class TResearchField { None, Artist, Album, Title, Barcode };

// One row of a shown list: the "[alle]" row, or a reference to an item of
// one of the session's lists.
template <class T>
struct TResearchRow {
    bool All = false;
    T* Item = nullptr;
};
using TArtistRow = TResearchRow<TArtistItem>;
using TAlbumRow = TResearchRow<TAlbumItem>;
using TTitleRow = TResearchRow<TTrackItem>;

enum TResearchList { rlArtists = 0, rlAlbums = 1, rlTitles = 2 };

// The columns of the three lists by number. The stored column widths are
// kept under these numbers. The "[alle]" row shows its text in column 0.
enum class TResearchArtistColumn : int {
    Name = 0,
    Info = 1,
    Score = 2,
};
enum class TResearchAlbumColumn : int {
    Title = 0,
    TrackCount = 1,
    Kind = 2,
    Score = 3,
    Releases = 4,
};
enum class TResearchTitleColumn : int {
    Artist = 0,
    Album = 1,
    Title = 2,
    Score = 3,
    Duration = 4,
    TrackNumber = 5,
    Genre = 6,
    // The library's rating of a local title; a Discogs title's formats.
    RatingOrFormat = 7,
};

// Between the column numbers as the lists pass them and their names.
constexpr TResearchArtistColumn ResearchArtistCol(int column) { return ColumnOf<TResearchArtistColumn>(column); }
constexpr TResearchAlbumColumn ResearchAlbumCol(int column) { return ColumnOf<TResearchAlbumColumn>(column); }
constexpr TResearchTitleColumn ResearchTitleCol(int column) { return ColumnOf<TResearchTitleColumn>(column); }

// Where a library title keeps what the online items have no field for.
inline int TitleRating(const TTrackItem& t) { return t.Data; }
inline void SetTitleRating(TTrackItem& t, int rating) { t.Data = rating; }
inline const QString& TitleFileName(const TTrackItem& t) { return t.Note; }
inline int TitleLibraryArtistID(const TTrackItem& t) { return t.RefID; }

class TResearchSession {
public:
    // Makes the client of a mode (discogs: a TDiscogs, else a MusicBrainz
    // client). Unset: a threaded MusicBrainz client or a TDiscogs over the
    // current settings.
    using TClientFactory = std::function<std::unique_ptr<TMusicBrainz>(bool discogs)>;
    explicit TResearchSession(TClientFactory makeClient = {});
    ~TResearchSession();
    TResearchSession(const TResearchSession&) = delete;
    TResearchSession& operator=(const TResearchSession&) = delete;

    // ---- modes -------------------------------------------------------------
    // At most one of the three is set; none right after creation (the
    // client is then MusicBrainz's).
    bool IsLocal() const { return m_local; }
    bool IsDiscogs() const { return m_discogs; }
    bool IsMusicBrainz() const { return m_musicBrainz; }
    bool IsPhonetic() const { return m_phonetic; }
    void SetSearchLocal(bool v);
    void SetSearchDiscogs(bool v);
    void SetSearchMusicBrainz(bool v);
    void SetPhonetic(bool v);
    // The caption of the mode ("Lokale Datenbank durchsuchen" …).
    QString ModeCaption() const;
    TMusicBrainz* Client() const { return m_client.get(); }
    void SetProxyServer(const QString& host);
    void SetProxyPort(int port);
    // The name-key mode of the phonetic conditions (from the settings).
    int NameKeyMode = 1;

    // ---- what the window collects ---------------------------------------------
    TResearchFields Fields;
    // "Zeige alle Titel des markierten Albums".
    bool ShowAllTracks = false;
    // "Cache verwenden"; BypassCache (Ctrl held, --no-cache) skips the cached
    // answers for one search or selection, whatever UseCache says.
    bool UseCache = true;
    std::function<bool()> BypassCache;

    // ---- searches ----------------------------------------------------------------
    // The search command: the library or the online search of the mode.
    // False when nothing was searched or the search failed.
    bool Search();
    bool SearchLocal();
    bool SearchOnline();
    bool Busy() const { return m_busy; }

    // The library queries (each fills its list; the SQL binds every value).
    // a, b, t: LIKE patterns (or phonetic texts) of artist, album and title.
    void QueryArtists(const QString& a, TArtistList& list);
    void QueryAlbums(const QString& a, const QString& b, TAlbumList& list);
    // artistId: a library artist the titles must belong to (the cascade's
    // own parameter, never a field's text); -1 none.
    void QueryTitles(const QString& a, const QString& b, const QString& t, TTrackList& list, int artistId = -1);
    // The conditions of the detail and tag fields for a table alias.
    TBoundSql BuildDetailConditions(const QString& alias) const;
    // The titles of an album (library id), or with -1 of the current selection.
    void QueryTitlesOfSelection(int albumId, TTrackList& list);
    // The albums of a library artist, or with -1 of all artist results.
    void QueryAlbumsOfArtist(int artistId, TAlbumList& list);
    // The statement of the last library query with its values (diagnostics
    // and benchmarks).
    TBoundSql LastQuery;
    // The remembered conditions of the last library title search.
    const TBoundSql& SearchCondition() const { return m_searchCondition; }

    // The library values of the rows a library search gave (names, numbers,
    // durations, genres, ratings, files), read again by their ids after a
    // change elsewhere; no search runs, rows, order and focus stay. Rows that
    // left the library keep what they showed. True when anything changed.
    bool RefreshLibraryValues();
    // The rows came from the library (the last search was a library search).
    bool HasLibraryResults() const { return m_libraryResults && m_local; }

    // Artists and albums rebuilt from the title results, artists from the
    // album results.
    void DeriveArtistsAndAlbums();
    void DeriveArtists();

    // ---- results -------------------------------------------------------------------
    TTrackList Titles;
    TAlbumList Albums;
    TArtistList Artists;
    // What the last focused album and artist loaded.
    TTrackList LoadedTracks;
    TAlbumList LoadedAlbums;

    // ---- the three lists as shown -----------------------------------------------------
    QList<TArtistRow> ArtistRows;
    QList<TAlbumRow> AlbumRows;
    QList<TTitleRow> TitleRows;
    int FocusedRow(int list) const { return m_focus[list]; }
    void ShowResults();
    void ShowArtists(const TArtistList& list);
    void ShowAlbums(const TAlbumList& list, const QString& artistId);
    void ShowTitles(const TTrackList& list, QString artistFilter, QString albumFilter);
    // The shown title list again with its filters (after a change of
    // ShowAllTracks).
    void RedisplayTitles();
    // The user focuses a row (-1: none): artists and albums run the cascade.
    void FocusRow(int list, int row);
    // The focused row's item (nullptr for none and for "[alle]").
    TArtistItem* FocusedArtist() const;
    TAlbumItem* FocusedAlbum() const;
    TTrackItem* FocusedTitle() const;
    bool AllRowFocused(int list) const;

    // Columns, cell texts and the header sort of the lists.
    static QStringList ColumnCaptions(int list, bool discogs);
    QString CellText(int list, int row, int column) const;
    int SortColumn(int list) const { return m_sortColumn[list]; }
    bool SortAscending(int list) const { return m_sortAscending[list]; }
    // A header click: a new column sorts ascending, the sort column again
    // reverses. The "[alle]" row stays first either way.
    void HeaderClick(int list, int column);
    void SetSort(int list, int column, bool ascending);

    // ---- status and reports -------------------------------------------------------------
    // Status panel 0.
    const QString& Status() const { return m_status; }
    void SetStatus(const QString& text);
    void ShowHitCountHint();
    // Message boxes (caption "Melomark"); unset: the question service.
    std::function<void(TQuestionKind kind, const QString& text, TResearchField field)> OnMessage;
    // A list's rows changed (rebuilt or resorted), its focus moved, the mode
    // or the status changed; busy on and off around long operations.
    std::function<void(int list)> OnRowsChanged;
    std::function<void(int list)> OnFocusChanged;
    std::function<void()> OnModeChanged;
    std::function<void()> OnStatusChanged;
    std::function<void(bool busy)> OnBusy;

private:
    void makeClient(bool discogs);
    void message(TQuestionKind kind, const QString& text, TResearchField field = TResearchField::None);
    void rowsChanged(int list);
    void setFocus(int list, int row, bool cascade);
    void sortRows(int list);
    void artistSelected();
    void albumSelected();
    // Ctrl held or the cache menu off: this operation reads no cached
    // answers (new answers are still stored). Only the window's own client
    // is switched, so the other jobs of the program keep their cache.
    class TCacheSwitch {
    public:
        explicit TCacheSwitch(TResearchSession& s);
        ~TCacheSwitch() { m_client->IgnoreCachedAnswers = m_saved; }
        TCacheSwitch(const TCacheSwitch&) = delete;
        TCacheSwitch& operator=(const TCacheSwitch&) = delete;

    private:
        TMusicBrainz* m_client;
        bool m_saved;
    };
    // Marks the session busy for one operation (and tells the window).
    class TBusyScope {
    public:
        explicit TBusyScope(TResearchSession& s);
        ~TBusyScope();
        TBusyScope(const TBusyScope&) = delete;
        TBusyScope& operator=(const TBusyScope&) = delete;

    private:
        TResearchSession& m_session;
    };
    // Takes the items of a list into another, which owns them afterwards.
    template <class List>
    static void MoveItems(List& from, List& to)
    {
        for (auto* item : from)
            to.Add(item);
        from.OwnsItems = false;
    }
    void addSearchCondition(const TBoundSql& condition);
    TBoundSql detailConditions(const QString& alias, bool withTags) const;
    void clearResults();

    TClientFactory m_makeClient;
    std::unique_ptr<TMusicBrainz> m_client;
    bool m_local = false;
    bool m_discogs = false;
    bool m_musicBrainz = false;
    bool m_phonetic = false;
    bool m_busy = false;
    bool m_libraryResults = false;
    QString m_proxyServer;
    int m_proxyPort = 0;
    TBoundSql m_searchCondition;
    QString m_status;
    int m_focus[3] = {-1, -1, -1};
    int m_sortColumn[3] = {ColId(TResearchArtistColumn::Name), ColId(TResearchAlbumColumn::Title),
                           ColId(TResearchTitleColumn::TrackNumber)};
    bool m_sortAscending[3] = {true, true, true};
    // The title list shown and its filters.
    const TTrackList* m_shownTitles = nullptr;
    QString m_artistFilter;
    QString m_albumFilter;
};
