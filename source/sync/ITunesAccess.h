#pragma once
// TiTunesAccess: the one object through which the library exchanges data with
// iTunes, over two channels: the iTunes library XML file (read, and written
// back) and the iTunes automation interface (ITunesAutomation.h).
//
// How a caller uses it (the main window, the iTunes import wizard, the export
// dialog, the quick sync, mmkcli):
//   1. Create one object for one run. It reads LibraryXMLFile (setting
//      iTunesLibrary) and PlaylistBackupDir (iTunesPlaylistBackupDir) and makes
//      its own merge engine; SetMerge lends it the caller's instead.
//   2. Set the public options below, then the callbacks (SetOnProgress,
//      SetOnStatus and SetOnTrackCount also reach the merge engine;
//      OnTimeEstimate and OnTrackFile are plain fields).
//   3. Run one operation:
//        XML import:     LoadLibraryXML(file) and, when true, ImportLibrary()
//        XML write-back: LoadLibraryXML(file) and, when true, UpdateLibrary()
//        automation:     ImportLibraryCOM(), ExportLibraryCOM(),
//                        GetNewAndDeletedFilesFromITunes(…)
//      Cancel() (from a button while the run pumps events) stops it between
//      tracks; the library is committed every 500 tracks and at the end.
//   4. Read RunCompleted, the counters and the result lists. Every run but the
//      difference lists writes the run log "iTunesLog.txt" in the data folder
//      (the previous one kept as "iTunesLog.bak"): in compare-only mode the
//      compare log, else a header and the sections of the result lists.
//   5. Free it.
// Errors of one track are caught per track (counted as failed, listed in
// FailedFiles); a run that fails as a whole logs the error, shows it through
// the question service and sets RunCompleted false. Everything runs on the
// calling thread.
//
// The implementation is split by idea: ITunesAccess.cpp (object, progress,
// logs, connection), ITunesLibraryXml.cpp (the XML file), ITunesImport.cpp
// (import into the library), ITunesExport.cpp (export through automation),
// ITunesPlaylists.cpp (playlist update and backup), ITunesDifferences.cpp
// (the quick sync's difference lists).
#include "import/ImportAnswers.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMerge;
class TFilenameCache;
class TDebugAdoQuery;
class TPlistDocument;
class IiTunes;
class IITLibraryPlaylist;
class IITTrackCollection;
class IITTrack;
class IITPlaylist;
class IITObject;
namespace itunes {
struct TDictValues;
}

// Paths with the library folder each goes to (quick sync's new files).
using TITunesFileList = QList<QPair<QString, int>>;

class TiTunesAccess {
public:
    TiTunesAccess();
    ~TiTunesAccess();
    TiTunesAccess(const TiTunesAccess&) = delete;
    TiTunesAccess& operator=(const TiTunesAccess&) = delete;

    // ---- options (set after creation, before the run) --------------------------
    bool ImportNewTracks = true;     // import iTunes tracks the library lacks
    bool ShowTimeInStatus = true;    // status texts carry elapsed and remaining time
    bool SyncRating = true;
    bool SyncArtist = true;          // the artist and the album artist
    bool SyncAlbum = true;
    bool SyncTitle = true;
    bool SyncGenre = true;
    bool SyncTrackNumber = true;     // on export also disc number and disc count
    bool SyncComposer = true;
    bool SyncCompilation = true;     // the compilation flag into iTunes
    // Imports take iTunes play counts over where they are higher than the
    // library's ("Play Count" of the XML file, PlayedCount of automation).
    bool SyncPlayCount = true;
    bool UpdateFilenames = true;     // the library file's location into iTunes
    bool AppendNewTracks = true;     // after an export, add what iTunes lacks
    bool DeleteMissingTracks = false;
    bool MarkInsteadOfDelete = false;
    QString MarkCategory = QStringLiteral("Melomark");
    bool UseDiscText = true;
    QString DiscText = QStringLiteral("disc");
    bool SkipPodcasts = true;
    bool RelocatePlaylistTracks = true;
    bool CleanPlaylists = false;
    bool BackupPlaylists = true;
    bool CompareOnly = false;
    int LibraryID = -1;              // a library (user tag) that limits the run; -1 all
    QString UserTags;                // given to tracks imported from iTunes
    int TargetFolderID = 1;
    int CompilationFolderID = 2;     // the setting SamplerAlbumFolderID
    int UpdateMode = 0;              // 0 the XML file is imported, 1 written back
    QString LibraryXMLFile;
    QString PlaylistBackupDir;       // ends with "/"

    // ---- callbacks (empty: not called) -----------------------------------------
    std::function<void(int position, int maximum)> OnProgress; // -1, -1 at the end
    std::function<void(const QString& text)> OnStatus;         // "" clears
    std::function<void(int tracks)> OnTrackCount; // the tracks the run will go through
    std::function<void(double elapsed, double remaining)> OnTimeEstimate; // day fractions
    std::function<void(const QString& file)> OnTrackFile;
    // Asked once, after the export has gone through the tracks, with the
    // number of iTunes tracks it would delete (DeleteMissingTracks); false
    // keeps them all. Without it they are deleted.
    std::function<bool(int count)> ConfirmDelete;
    // The clock of the time estimate in days (tests step it); the system time
    // when empty.
    std::function<double()> Clock;

    // ---- results -----------------------------------------------------------------
    bool RunCompleted = true;
    int UpdatedCount = 0;
    int UnchangedCount = 0;
    int FailedCount = 0;
    int AddedCount = 0;
    int DeletedCount = 0;
    QStringList UpdatedFiles, UnchangedFiles, FailedFiles, RemovedFiles, NotImportedFiles, AddedFiles;
    QStringList CompareLog;
    // Every track's answer in an import run (from the XML file or through
    // automation), by the import's kinds: the engine's for the files it
    // imported, the run's own for the others (in the library already, of a
    // type the import does not take, gone, failed). The file's answers that
    // the engine does not give go through its events too, so that the
    // import wizard's counters and report name them.
    TImportAnswerCounts Answers;
    QList<TImportAnswer> AnswerList;

    // ---- object and settings -----------------------------------------------------
    // The caller's engine from now on (not freed here); set callbacks after it.
    void SetMerge(TMerge* merge);
    TMerge& Merge() const { return *m_merge; }
    void SetOnProgress(std::function<void(int, int)> callback);
    void SetOnStatus(std::function<void(const QString&)> callback);
    void SetOnTrackCount(std::function<void(int)> callback);
    // True: the compare log holds up to 200,000 lines; false clears it.
    void SetCompareOnly(bool value);
    // Stores the folder with a trailing "/" and creates it; raises EMelomark
    // when it cannot be created (an empty path included).
    void SetPlaylistBackupDir(const QString& path);
    // Trimmed of white space and control characters.
    void SetDiscText(const QString& text);
    void Cancel() { m_cancel = true; }
    bool Cancelled() const { return m_cancel; }

    // ---- plain functions ---------------------------------------------------------
    // The XML path the application names, else the default file; an existing
    // result is stored as the setting iTunesLibrary.
    static QString GetITunesLibraryXMLPath(IiTunes& app);
    // The persistent id of an iTunes object as 16 digits; a half that cannot be
    // read counts 0; empty when nothing can be read.
    QString GetPersistentID(IITObject& object);
    static QString GetPersistentID(IiTunes& app, IITObject& object);
    // The iTunes form of a library album name: the disc part rewritten with
    // DiscText ("Live (disc 2)" -> "Live (CD 2)" for "CD"); names without
    // disc part stay.
    QString ApplyDiscText(const QString& album) const;
    // The album name iTunes gets for a library album name (UseDiscText on:
    // ApplyDiscText; off: the name without its disc part and the colon
    // suffix of that part).
    QString ITunesAlbumName(const QString& libraryAlbum) const;
    // The library's name of an iTunes album on a disc: unchanged below disc 2,
    // else without its disc part and " (disc N)" after it.
    static QString LibraryAlbumName(const QString& album, int discNumber);

    // ---- the XML file (ITunesLibraryXml.cpp) -------------------------------------
    // Loads the file (a loaded one is released first) and remembers the path
    // for UpdateLibrary. Raises EMelomark "<path> does not exist." for a
    // missing file; a file that is no well-formed XML (or declares entities)
    // shows "Die XML-Datei kann nicht geladen werden." with the reason and
    // gives false.
    bool LoadLibraryXML(const QString& path);
    void UnloadLibraryXML();
    bool LibraryXMLLoaded() const;
    // The "Tracks" dict, or -1 (after showing why). Raises "No active
    // Library" without a loaded document.
    int GetTracksNode();
    void ReadTrackKeys(int trackDict, QString& persistentId, QString& path);
    // The path the XML file (LibraryXMLFile) gives for a persistent id, or "".
    QString GetFilenameByPersistentID(const QString& persistentId);
    void FillPersistendIDFilenameMap(const QString& path);
    void ImportLibrary();
    void UpdateLibrary();
    // One track dict; false when the write-back removes it from the file.
    bool ProcessTrackDict(int trackDict);

    // ---- import into the library (ITunesImport.cpp) ------------------------------
    struct TITunesTrack {
        QString PersistentID, Path, Name, Album, Artist, Genre, Composer, Header;
        bool Compilation = false;
        int Rating = 0;       // 0 to 100
        int DiscNumber = 1;
        int TrackNumber = -1; // -1: none
        int PlayCount = -1;   // -1: none
    };
    void InitFilenameCaches(bool withDeleted);
    int FindTrackID(const QString& persistentId, const QString& path) const;
    int FindDeletedTrackID(const QString& persistentId, const QString& path) const;
    void importTrack(const TITunesTrack& track);
    void ImportTrackCOM(const std::shared_ptr<IITTrack>& track);
    void ImportLibraryCOM();

    // ---- export through automation (ITunesExport.cpp) ----------------------------
    void ExportLibraryCOM();
    // False when the track was deleted from iTunes (its index is taken by the next).
    bool ExportTrackCOM(const std::shared_ptr<IITTrack>& track);
    void DeleteOrMarkTrack(const std::shared_ptr<IITTrack>& track);
    // The deletions an export collected: made after ConfirmDelete agreed.
    void DeletePendingTracks();
    struct TPendingDelete {
        std::shared_ptr<IITTrack> Track;
        QString Listed, FailureName;
    };
    QList<TPendingDelete> PendingDeletes;
    void AppendNewTracksToItunes();

    // ---- playlists (ITunesPlaylists.cpp) -----------------------------------------
    void UpdatePlaylists(const QString& statusText);
    void UpdatePlaylist(const std::shared_ptr<IITPlaylist>& playlist, const QString& statusText);
    int GetTrackIDbyPersistentID(IITTrack& track, const QString& path);
    int GetTrackIDByArtistAlbum(const QString& path, IITTrack& track, int& artistId, int& albumId);
    void UpdateTrackLocation(int trackId, int artistId, int albumId, IITTrack& track, const QString& path,
                             QString& newFile, int& relocated);
    void HandleFinallyPlaylistTrack(const QString& playlistName, const QString& newFile, QStringList& backup,
                                    bool& wide, IITTrack& track, const QString& path);
    void BackupPlaylistsAsM3u(bool wide, const QStringList& backup, const QString& playlistName);
    // Connects, backs every user playlist up into PlaylistBackupDir (nothing
    // relocated or removed) and writes the run log.
    void BackupAllPlaylists();
    // The number of library tracks when the export began (0: every playlist
    // is passed over).
    int LibraryTrackCount = 0;

    // ---- the quick sync's difference lists (ITunesDifferences.cpp) -------------
    void GetNewAndDeletedFilesFromITunes(TITunesFileList& newFiles, QStringList& newIds, QStringList& missingIds,
                                         QStringList& missingFiles);
    void checkITunesTrack(const std::shared_ptr<IITTrack>& track, TITunesFileList& newFiles, QStringList& missingIds,
                          QStringList& missingFiles, QStringList& newIds);

    // ---- run infrastructure (ITunesAccess.cpp) -------------------------------------
    // Connects to iTunes: the application, its library playlist and tracks.
    void ConnectITunes();
    // Makes iTunes keep what the run changed, then lets go of it; a failure
    // is logged, listed in FailedFiles and ends RunCompleted.
    void ReleaseITunes();
    IiTunes* ITunesApp() const { return m_iTunes.get(); }
    void ClearResultLists();
    // The start of every run: completed until it fails, counters and result
    // lists empty, the cancel flag and the commit counter reset.
    void BeginRun();
    void DoProgress(int position, int maximum);
    void CountCommit();
    void CommitAndEnsure();
    void WriteITunesLog();
    static QString ITunesLogFileName();
    void StartTiming(int category);
    void StopTiming(int category);
    void LogTimings();
    // Compare-log lines of the current track: the header once, then the line.
    void ResetCompareHeader(const QString& header = QString());
    void AddCompareLine(const QString& line);
    const QString& CompareHeader() const { return m_compareHeader; }
    void AddCompareDifference(const QString& label, const QString& current, const QString& value);
    // Shows a run's failure through the question service.
    static void ShowRunError(const QString& text);
    double Now() const;
    void SetStatusText(const QString& text);
    void ShowStatus(const QString& text);
    void EndProgress();

    // Internal state the run files share.
    std::shared_ptr<TFilenameCache> LiveTrackCache;
    std::shared_ptr<TFilenameCache> DeletedTrackCache;
    QSet<int> ITunesTrackIDs;
    QHash<QString, bool> ExportedLibraryFiles; // upper-case file -> result of its track
    QHash<QString, int> PersistentIDCache;
    QStringList PersistentIDFiles;
    bool PersistentIDCacheFilled = false;
    int CommitCounter = 0;
    double RunStart = 0;
    double LastStatusRefresh = 0;
    QString StatusText;
    double TimingSeconds[7] = {};
    int TimingCount[7] = {};
    double TimingStart[7] = {};
    double ExportStart = 0;
    std::shared_ptr<IiTunes> m_iTunes;
    std::shared_ptr<IITLibraryPlaylist> m_libraryPlaylist;
    std::shared_ptr<IITTrackCollection> m_libraryTracks;
    std::unique_ptr<TPlistDocument> m_xml;
    QString m_xmlPath;

    // The run's own savepoint level (commits of CountCommit open it anew) and
    // the level of one track, which a failing track rolls back.
    void BeginRunLevel();
    void EndRunLevel();
    void BeginTrackLevel();
    void EndTrackLevel(bool keep);
    // The merge engine's batch caches for the tracks of one import run (as
    // the import wizard runs a list of files); EndImportBatch recounts the
    // albums' titles, which the batch leaves for its end.
    void BeginImportBatch();
    void EndImportBatch();

private:
    // Steps of ExportTrackCOM (ITunesExport.cpp). The bool steps answer
    // false when they have dealt with the track (ExportTrackCOM then
    // answers t.Answer, or true when the track is no file track to export).
    struct TExportTrack;
    bool exportReadTrack(TExportTrack& t);
    bool exportMatchTitle(TExportTrack& t);
    bool exportCheckLibraryTitle(TExportTrack& t, TDebugAdoQuery& q);
    void exportUpdateTrack(TExportTrack& t, TDebugAdoQuery& q);
    void exportUpdateProperty(TExportTrack& t, int category, const QString& label, const QString& current,
                              const QString& value, const QString& failure, const std::function<void()>& set);
    // Deletes (or marks) the track; false when it left the collection.
    bool exportRemoveTrack(const TExportTrack& t, const QString& listed, const QString& failureName);

    bool importDict(const itunes::TDictValues& d);
    // A file of an import run that the engine does not answer: skipped by
    // its type (or kind of track), or refused for a reason; through the
    // engine's events while they are set, else into the answers directly.
    void answerSkipped(const QString& file, const QString& type);
    void answerRefused(const QString& file, const QString& reason);
    bool writeBackDict(int trackDict, const itunes::TDictValues& d);
    void setXMLValue(const QString& label, int valueNode, const QString& text, bool& changed);

    bool m_runLevel = false;
    int m_runDepth = 0;
    bool m_trackLevel = false;
    int m_trackDepth = 0;
    bool m_commitPending = false;
    bool m_batch = false;
    bool m_batchWasOn = false;
    bool m_cancel = false;
    QString m_compareHeader;
    bool m_compareHeaderWritten = false;
    std::unique_ptr<TMerge> m_ownMerge;
    TMerge* m_merge = nullptr;
};

// Removes repeated files (compared without regard to case) from the file list
// and the id at the same index from the id list; the first of each stays.
// Raises EMelomark "Itemcount of tiles and ids must be the same" (lists
// unchanged) when the lists differ in length.
void RemoveDuplicateFiles(TITunesFileList& files, QStringList& ids);
