#pragma once
// Shared pieces of the commit run's steps (MergeCommit*.cpp): the run's
// state, the file-system helpers and the texts of its log rows.
#include "core/FolderCleanup.h"
#include "core/RenameNoReplace.h"
#include "import/MergeCommitRun.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>

class TSettings;
class TMP3UniDACQuery;

namespace mmkcommit {


// A column of the current row by name: empty when the query has no such
// column; def when it has none or the value is null.
QString Str(TMP3UniDACQuery& q, const char* name);
int Int(TMP3UniDACQuery& q, const char* name, int def = 0);

// Message texts of the commit log rows (German source texts, translated).
inline QString TextCopyFailed() { return QCoreApplication::translate("TMerge", "Fehler: Datei konnte nicht kopiert werden."); }
inline QString TextFolderFailed() { return QCoreApplication::translate("TMerge", "Fehler: Ordner konnte nicht angelegt werden."); }
inline QString TextDeleteFailed() { return QCoreApplication::translate("TMerge", "Fehler: Datei konnte nicht gelöscht werden."); }
inline QString TextTagsFailed() { return QCoreApplication::translate("TMerge", "Fehler: ID-Tags konnten nicht gesetzt werden."); }
// "Nicht geschriebene Felder: Composer, Lyrics" for the fields of a tag
// that could not be written.
inline QString TextFieldsFailed(const QStringList& fields)
{
    return QCoreApplication::translate("TMerge", "Nicht geschriebene Felder: %1").arg(fields.join(QStringLiteral(", ")));
}
inline QString TextRenameFailed() { return QCoreApplication::translate("TMerge", "Hinweis: Datei konnte nicht umbenannt werden."); }
inline QString TextMoveFailed() { return QCoreApplication::translate("TMerge", "Warnung: Datei konnte nicht verschoben werden."); }
inline QString TextFileGone() { return QCoreApplication::translate("TMerge", "Fehler: Datei konnte nicht mehr gefunden werden."); }
// A file that an interrupted run placed but that lost its audio.
inline QString TextFileDamaged() { return QCoreApplication::translate("TMerge", "Fehler: Die Datei ist beschädigt und wurde dem Titel nicht zugeordnet."); }
inline QString TextTagBackupFailed() { return QCoreApplication::translate("TMerge", "Fehler beim Sichern von Schlagworten/Bibiotheken"); }
// "Die angegebene Datei "%s" existiert nicht." with the path.
QString MissingFileText(const QString& path);

// The journal names title rows by their row id and metadata rows by a
// negative number derived from theirs.
inline qint64 JournalIdOfMetadataRow(qint64 rowId) { return -rowId - 1; }
inline qint64 MetadataRowOfJournal(qint64 journalId) { return -journalId - 1; }

// A regular file (or link to one) exists at exactly this path.
bool FileThere(const QString& path);
// Case-insensitive key of a path for the run's sets.
inline QString PathKey(const QString& path) { return path.toUpper(); }
// The folder of a path with a trailing "/".
QString FolderOf(const QString& path);
// The owner may not write the file.
bool IsReadOnlyFile(const QString& path);
// Gives or takes the owner's write permission; false when it cannot.
bool SetReadOnlyFile(const QString& path, bool readOnly);
// Creates the folder with its parents; errno of the failure, 0 on success.
int MakeFolders(const QString& folder);
// The temporary name a copy to target is written under before it is renamed.
QString CopyTempName(const QString& target);
// Copies source to a temporary name beside target, syncs it and renames it
// into place without replacing anything. errno of the failure, 0 on success;
// the temporary file never stays. abortFlag (may be null) cancels. Without
// syncFolder the caller writes the folder entry to disk (SyncFolderOf);
// without syncData the copy's data too (SyncFilesData), before anything
// depends on the copy.
int SafeCopyFile(const QString& source, const QString& target, const int* abortFlag, bool syncFolder = true,
                 bool syncData = true);
// There is room beside target for a copy of source and its tag write.
bool RoomForCopy(const QString& source, const QString& target);
// Both paths name the same file (same device and inode).
bool SameFile(const QString& a, const QString& b);
// Writes the entries of a file's folder to disk.
inline void SyncFolderOf(const QString& path) { ::SyncFolder(FolderOf(path)); }

} // namespace mmkcommit

// State of one commit run (step counters, the current artist and album rows).
struct TMergeCommitRun::TCommitRunState {
    int NTotal = 0;
    int NPrev = 0;
    int NFiles = 0;
    int Counter = 0;
    int Done = 0;
    bool StatisticsFresh = false;
    bool Aborted = false;
    int LastArtistID = -2;
    int LastAlbumID = -2;
    // Artist row.
    QString ArtistName;
    QString ArtistMBID, ArtistDGID;
    // Album row joined with its folder.
    bool AlbumFound = false;
    int FolderID = -1;
    QString AlbumName, AlbumArtist, AlbumMBID, AlbumMBType, AlbumDGID;
    bool Complete = false, Reviewed = false, Sampler = false;
    int DiscNumber = 0, DiscCount = 0, TrackCount = 0;
    bool SubCategories = false, UseGenre = false, IncludeArtist = false, IncludeAlbum = true;
    QString OverrideMask, MaskPath;
    // Names of the title being committed.
    QString TagAlbumName;
    QString LastProcessedFile;
    QList<int> SavedTagIDs;
    QString TagLockTicket;
    // Titles that have rows in moreartists, read once before the file
    // phase: the others need no query for their additional artists.
    QSet<int> TracksWithMoreArtists;
    bool MoreArtistsRead = false;
};
