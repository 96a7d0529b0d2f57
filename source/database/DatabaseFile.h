#pragma once
// Which database file the program opens, the rows every library must hold
// (system folders, stop words, version row) and the counts of rows by state.
#include <QString>
#include <functional>

class TDebugAdoQuery;

// The schema version this program reads and writes.
constexpr int CurrentDatabaseVersion = 49;

// The setting DBFileName (trimmed; "Melomark.db3" when empty), cached.
QString GetDBFileNameSetting();
void SetDBFileNameSettingCache(const QString& setting);
// Resolves a setting: a bare file name lies in the data folder.
QString ResolveDatabaseFileName(const QString& setting);
// The full path of the database file. When its folder does not exist the
// user is asked for another file; "No" raises "Programm wird beendet.".
QString GetDatabaseFileName();
// The file-open dialog of the window layer; returns "" when cancelled.
using DatabaseFileChooser = std::function<QString()>;
void SetDatabaseFileChooser(DatabaseFileChooser chooser);
QString ChooseDatabaseFile();

// Reads DiscIDToken of the library into the program-wide disc word.
void initDiscIDQualifier();
// Creates the missing system folders 1 to 4.
void InitDefaultFolders(bool ignoreErrors);
bool FolderExists(int folderId);
bool IsDeletedCommittedFolder(int folderId);
// Appends the built-in stop words through an editable query on stopwords.
void FillStopwords(TDebugAdoQuery& query);
bool TitleNameExists(const QString& name, int albumId);
QString GetUniqueTrackName(const QString& name, int albumId);
void UpdateAlbumTrackCount(int albumId, int artistId, int folderId);
void CreateDatabaseVersionRow();
void ClearRegistryTable();
// -1 unknown, 1 more than 1000 artists, 0 otherwise.
int ManyArtistsFlag();
void UpdateManyArtistsFlag();

int GetNumberOfUncommittedTracks(bool includeDeleted = false);
int GetNumberOfDeletedCommittedTracks();
int GetNumberOfCommittedTracks();
int GetNumberOfCommittedTracksInFolder(int folderId);
int GetNumberOfTracksWithFileNames();
int GetNumberOfAlbumTracks(int albumId);
int GetNumberOfTracksWithoutMD5();
int GetNumberOfUncommittedAlbums();
int GetNumberOfUncommittedFolders();
int GetNumberOfUncommittedDetails();
void GetMD5Counts(int& withMD5, int& withoutMD5);
void GetPUIDCounts(int& withPUID, int& notFound, int& notChecked);
