#pragma once
// What the settings dialog does to the library and its files when a saved
// setting asks for it: the questions' facts (are there committed titles,
// multi-disc albums, compilations, mp3 files), the tag rewrite after an ID3
// change, the database cache size and the move of the data folder with its
// database. No windows: the dialog asks, these act.
#include <QString>
#include <QStringList>
#include <functional>

using TProgressCallback = std::function<void(int position, int maximum)>;

// Main titles that are committed, or committed and changed since (preview
// with a file name and a source file name).
bool LibraryHasCommittedTitles();
bool LibraryHasCommittedMultiDiscAlbum();
bool LibraryHasCommittedCompilation();
bool LibraryHasCommittedMp3();
int LibraryFolderCount();
// Uncommitted titles (previews and soft-deleted ones) and details.
int LibraryUncommittedCount();
// The data folder's "YYYYMMDD" + suffix of today ("-Rename.log").
QString DatedDataFile(const QString& suffix);

// The tags of the committed titles the condition selects (appended to the
// query as it stands, e.g. " and (title.filetype = 'mp3') ") rewritten with
// these ID3v2 options; the model's SaveID3V1 and AutoUTF8 take the given
// values for the run and are restored afterwards. A file that cannot be
// opened keeps its row as it is; a failed write gives one line of the
// error list. Returns the error lines (the log file, when there are any, is
// written to logFile).
struct TID3RewriteOptions {
    int Encoding = 1;
    int Version = 0;
    bool SaveID3V1 = false;
    bool AutoUTF8 = false;
};
QStringList RefreshIDTags(const TID3RewriteOptions& options, const QString& extraCondition, const TProgressCallback& progress,
                          QString& logFile);

// The database cache of the main connection in MB (truncated).
int CurrentDatabaseCacheMB();
// Sets the main connection's cache (PRAGMA cache_size in pages of 4096
// bytes) and stores it as DBCacheSize.
void ApplyDatabaseCacheSize(double megabytes);

// Moving the data folder. The database is copied (unless keepExisting, when
// the new folder's database is used as it is), the copy is checked (size
// and "PRAGMA integrity_check") and only then ApplicationDataFolder is
// written and the connection opened at the new place. Any failure keeps the
// old folder and its open database and says why in error.
struct TDataFolderMove {
    QString OldFolder;
    QString NewFolder;
    QString OldDatabase;
    QString NewDatabase;
    // The database setting names a file of its own folder: nothing is copied.
    bool DatabaseHasOwnFolder = false;
    bool TargetDatabaseExists = false;
};
TDataFolderMove PlanDataFolderMove(const QString& newFolder);
bool FolderWritable(const QString& folder);
bool MoveDataFolder(const TDataFolderMove& move, bool keepExisting, QString& error);
// "ok" from PRAGMA integrity_check of a database file (opened read-only), and
// its size equal to expectedSize when that is not negative.
bool VerifyDatabaseFile(const QString& path, qint64 expectedSize, QString& error);
