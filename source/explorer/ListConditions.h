#pragma once
// The SQL of the explorer's track list and of its exports: the filter record
// TListViewQueryParam, the statement BuildListFilterSQL makes of it, and the
// condition builders that turn the explore mode, the filter switches and the
// user's search texts into where-clause terms. Every text that comes from the
// user reaches SQL escaped (quotes doubled, LIKE wildcards escaped where they
// are to be taken literally); numbers are written by the builders themselves.
//
// Date columns hold day numbers (days since 1899-12-30): date bounds are
// written as numbers with five decimals in the C locale.
#include <QString>
#include <QStringList>

class TSettings;

// The explorer's settings model: the program's one, else one made for the
// explorer on first use (which then is the program's).
TSettings& ExplorerSettings();

// Explore modes: what the tree and list show of previews and deleted rows.
enum TExploreMode : int {
    emMerged = 0,
    emOnlyNew = 1,
    emOnlyDeleted = 2,
    emNewOrDeleted = 3,
    emFutureVersion = 4,
    emPreviousVersion = 5,
};

// One track-list filter, as the list query and the exporters use it.
struct TListViewQueryParam {
    int ExploreMode = emFutureVersion;
    // Comma-separated album ids of the node shown, or empty.
    QString AlbumIDs;
    // "*" the whole library, " (id,id…)" a folder and its sub-folders, or empty.
    QString FolderIDList;
    bool DndOnly = false;
    bool FPResultOnly = false;
    QString SearchTags;
    QString SearchYear;
    QString SearchBPM;
    QString SearchLyrics;
    QString SearchRating;
    QString SearchGenre;
    QString SearchComment;
    QString SearchFilename;
    QString SearchArtistComment;
    QString SearchAlbumComment;
    QString SearchTrackcount;
    QString SearchImported;
    QString SearchLastPlayed;
    QString SearchOrgImported;
    QString SearchChanged;
    // Carried for the caller; the SQL does not read them.
    bool AllPreview = false;
    bool AllDeleted = false;
    bool ShowTitlesWithErrors = false;
    bool ShowNoPictures = false;
    bool ShowWithoutReplayGain = false;
    bool ShowWithoutMP3Gain = false;
    bool ShowSuspiciousBitrate = false;
    int DuplicateFilter = 0;
    bool ShowIncompleteAlbums = false;
    bool ShowOnlyReviewed = false;
    bool ShowTodoAlbum = false;
    bool ShowTodoArtist = false;
    QString SearchPlayCount;
};

// Fills every field of the record from the arguments (exporters pass mode 4,
// their album ids or folder list, and no filters).
void InitListViewQueryParam(int exploreMode, const QString& albumIDs, const QString& folderIDList, bool dndOnly,
                            bool fpResultOnly, const QString& searchTags, const QString& searchYear,
                            const QString& searchBPM, const QString& searchLyrics, const QString& searchArtistComment,
                            const QString& searchAlbumComment, const QString& searchRating, const QString& searchGenre,
                            const QString& searchComment, const QString& searchFilename,
                            const QString& searchTrackcount, const QString& searchImported,
                            const QString& searchPlayCount, const QString& searchLastPlayed,
                            const QString& searchOrgImported, const QString& searchChanged, bool allPreview,
                            bool allDeleted, bool titlesWithErrors, bool noPictures, bool withoutReplayGain,
                            bool withoutMP3Gain, bool suspiciousBitrate, int duplicateFilter, bool incompleteAlbums,
                            bool todoArtist, bool todoAlbum, bool onlyReviewed, TListViewQueryParam& out);

// The select-from-where text of the list statement for a filter.
QString BuildListFilterSQL(const TListViewQueryParam& p);

// ---- condition builders: each empty when its input yields no condition ------
QString BuildExploreModeTitleCondition(int mode, const QString& table);
QString BuildExploreModeCondition(int mode, const QString& artistTable, const QString& albumTable,
                                  const QString& titleTable);
// prefix: a table name (its "." is added) or empty.
QString BuildNumberCondition(const QString& prefix, const QString& column, const QString& text);
QString BuildTrackCountCondition(const QString& prefix, const QString& text);
QString BuildPlayCountCondition(const QString& prefix, const QString& text);
// Stars (a decimal comma allowed), 0..5, compared with the stored 0..100.
QString BuildRatingCondition(const QString& prefix, const QString& text);
// "~": albums whose titles have more than one genre ("~~" empty genres do
// not count); else a comma list of genres, quoted ones matched whole.
QString BuildGenreCondition(const QString& prefix, const QString& text);
QString BuildFileNameCondition(const QString& prefix, const QString& text);
QString BuildTextCondition(const QString& prefix, const QString& column, const QString& text);
QString BuildIncompleteCondition(const QString& albumTable, bool userDefined, bool database, bool combineWithAnd);
// The duplicate filters: 1 a file name or source file name that several
// titles share, 2 a title name that an artist has twice; else empty.
QString DuplicateFilterCondition(int kind);
// The tag expression's condition over the table's tag relations, in the
// mode's view of preview and deleted relations; empty for an empty expression.
// Raises when the expression cannot be used.
QString BuildTagCondition(const QString& table, const QString& expression, int exploreMode);

// A search text matched against a table's names (Text may hold "*" and "?";
// a quoted text is matched whole; phonetic matching compares name keys).
// The result restricts outerTable.idColumn.
QString BuildNameCondition(const QString& text, bool phonetic, const QString& table, const QString& outerTable,
                           const QString& idColumn, const QString& nameColumn, const QString& keyColumn, bool exact,
                           int nameMatchMode, bool searchMoreArtists);
// A date search text over a date column: dates, ranges ("a-b"), comparisons
// ("<a", ">a") and relative dates ("3m" three months ago, "2w", "1y", "10d").
QString BuildDateCondition(const QString& table, const QString& field, const QString& searchText);
// One date value of a date search text as a day number.
double ParseRelativeDate(const QString& text);
// The clock ParseRelativeDate counts from (day number); tests replace it.
void SetExplorerClock(double (*now)());
double ExplorerNow();

// The playback filter of the settings (section ReplayFilter): rating 0..100.
bool MatchesReplayFilter(const QString& genre, int rating);

// 0 text, 1 HTML, 2 CSV, 3 XML, 4 spreadsheet, by extension or type word.
int GetExportFileType(const QString& name);
