#pragma once
// What the main window reads from the settings store at start-up and writes
// back at shut-down, the close query's decisions, and the clean-up of the
// window's own picture extractions.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Values of the window read at start-up (defaults as designed).
struct TWindowStartValues {
    int HighlightScan = 20;
    bool ContinuousPlaying = true;
    bool UseHighlightScan = false;
    bool StopAtPlaylistEnd = false;
    bool Shuffle = false;
    QStringList LastDirectories;
    bool ExtendedTreeInfo = true;
    bool ShowYearColumn = false;
    bool ShowEmptyAlbum = false;
    int EditHeight = 253;
    bool AllowTagBackup = true;
    bool ShowPE = true;
    bool QuickSearch = true;
    bool ShowTreeFilter = false;
    int ActivePageIndex = 0;
    int TreeWidth = 250;       // pnlTreeView at 96 dpi
    int ReplayInfoWidth = 0;   // pnlReplayInfo (the playing-title panel) at 96 dpi; 0: none stored
    bool PlayDetailsFormVisible = false;
};
TWindowStartValues ReadWindowStartValues();

// Values the window writes at shut-down.
struct TWindowEndValues {
    int EditHeight = 253;
    bool ExtendedTreeInfo = true;
    bool ShowYearColumn = false;
    bool ShowEmptyAlbum = false;
    QStringList LastDirectories;
    bool ContinuousPlaying = true;
    bool UseHighlightScan = false;
    bool StopAtPlaylistEnd = false;
    bool ShowPE = true;
    int PlaylistDetailHeight = 0;
    int TreeWidth = 250;
    int ReplayInfoWidth = 0;
    int ActivePageIndex = 0;
    QStringList UndockedTabs;
    bool PlayDetailsFormVisible = false;
    bool QuickSearch = true;
    bool FileSystemView = false;
};
// Writes the state table in its order; the caller protects the step.
void WriteWindowEndValues(const TWindowEndValues& v);

// Id lists kept in the database registry ("Storage\Explorer"): read as
// integers (other entries dropped), written as the first 20 joined by tabs.
QList<int> ParseIdList(const QString& text);
QString JoinIdList(const QList<int>& ids, int keep = 20);
QList<int> ReadIdList(const QString& name);
void WriteIdList(const QString& name, const QList<int>& ids);
// The recently opened playlists ("MRU/Playlist"): at most 30.
void SaveLastExternalPlaylists(const QStringList& files);
QStringList ReadLastExternalPlaylists();

// The start-up version check: FirstVersionCheckCount counts the start-ups
// that began with one; true when this start checks (the count is written).
bool TakeStartupVersionCheck(bool allowVersionCheck);

// Deletes the window's own display extractions: the files directly in the
// Filedata folder that no MetaData row names (subfolders hold the pictures
// of imports not yet committed). Answers how many files went.
int CleanupPictureFiles(const QString& folder, const std::function<bool(const QString& path)>& namedByLibrary);
// The library's test: a MetaData row names the file.
bool MetaDataNamesFile(const QString& path);

// The read-only password the user chose for this run; kept in memory only.
QString ReadOnlyPassword();
void SetReadOnlyPassword(const QString& password);

// The close query: each question in its order.
struct TCloseQueryInput {
    bool InitFailed = false;
    bool ReadOnly = false;
    std::function<bool()> AskReadOnlyPassword;
    bool Playing = false;
    std::function<bool()> QueryCloseApp; // "Möchten Sie Melomark beenden?"
    std::function<void()> StopBackgroundJobs;
    bool JobRunning = false; // the enabled stack holds an entry
    std::function<bool()> SavePlaylists; // false: a save query was cancelled
    std::function<void()> EndEditing;
};
bool FormCloseQuery(const TCloseQueryInput& in);
