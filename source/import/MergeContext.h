#pragma once
// TMergeContext, what the rooms of the merge engine (TMerge, Merge.h) share:
// the options, folder ids and events a caller sets, the results of the last
// operation for the engine's callers (LastTitleID, ReplacedTitle, ...), the
// values of the file being worked on (TMergeFileValues), the bulk caches,
// and the helpers over the connection that every room uses. One room hands
// another its work as arguments and takes back results, not through these
// fields; a room that changes an option for its run gives it back when the
// run ends.
//
// Its implementation: Merge.cpp (object, options, setters, value treatment,
// bulk caches), MergeTables.cpp (table helpers), MergeNames.cpp (name keys,
// disc parts, single facts, rollback), MergeCaches.cpp (current values from
// tags and rows, cached look-ups, small utilities), MergeBatch.cpp (timer,
// auto-correct rules, acoustic ids), MergeTargets*.cpp (target paths, naming
// masks, folder info files, renaming committed files), MergeFolders.cpp
// (folder settings files and sort order), MergePreview.cpp,
// MergeTitleProps.cpp, MergeRowEdits.cpp (preview copies, title properties,
// ratings, restores), MergeColumnEdits.cpp (the explorer's column edits),
// MergeDelete*.cpp (deleting and purging rows),
// MergeMetadataFiles.cpp (side-file rows), MergeFileLists.cpp (the commit's
// space estimate, checksum re-check, play lists of changed titles).
#include "import/CommitLogCodes.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

#include "core/Errors.h"
#include "core/WideStringHashMap.h"
#include "import/CommitRows.h"
#include "import/NameRepairRollback.h"

class TID3Access;

// The catalogue keys an artist row (MusicBrainz, Discogs) or an album row
// (all three) keeps.
enum class TCatalogueKey { MusicBrainz, ASIN, Discogs };
class TFastMD5;
class TTitleCase;
class TTimeEstimater;
class TDebugAdoQuery;
class TMP3UniDACQuery;
class TSettings;
class TAlbumStatItem;
class TSafeTagWrite;

// A file to import does not exist.
class EFileNotFoundException : public EMelomark {
public:
    using EMelomark::EMelomark;
};

// An album-facts cache entry: where an artist's album of a name lives.
struct TFIDAlbumData {
    TFIDAlbumData(int folderId, int albumId) : FolderID(folderId), AlbumID(albumId) {}
    int FolderID;
    int AlbumID;
};

// The values of the file being imported. Kept in a base of their own so that
// ProcessFile can save them, load an existing title's values and put the new
// file's values back.
struct TMergeFileValues {
    QString FID3Title;
    QString FID3Artist;
    QString FID3Album;
    QString FID3AlbumArtist;
    QString FID3MoreArtists;
    QString FID3ArtistSeparators;
    int FID3TrackNumber = 0;
    int FID3TrackCount = 0;
    int FID3DiscNumber = 0;
    int FID3DiscCount = 0;
    int FID3Year = 0;
    int FID3OrigYear = -1;
    QString FID3Genre;
    int FID3GenreID = 255;
    QString FID3Comment;
    QString FID3Composer;
    QString FID3Conductor;
    QString FID3Orchestra;
    QString FID3RemixArtist;
    QString FID3Lyrics;
    int FID3BPM = 0;
    int FID3Rating = -1;
    bool FID3Compilation = false;
    int FID3PictureCount = 0;
    QString FID3FileType;
    int FID3Bitrate = 0;
    bool FID3IsVBR = false;
    int FID3SampleRate = 0;
    int FID3ChannelMode = -1;
    double FID3Duration = 0;
    // What the file's headers promise (more than FID3Duration when it is cut).
    double FID3StatedDuration = 0;
    qint64 FID3FileSize = 0;
    double FID3FileDate = 0;
    float FID3TrackGain = 0;
    float FID3AlbumGain = 0;
    float FID3MP3GainUndo = 0;
    QByteArray FID3AcoustID;
    QByteArray FID3MBArtistID;
    QByteArray FID3MBAlbumID;
    QString FileMD5;
    QString FITunesID;
    QString FITunesRef;
    QVariant LastPlayed;
    int PlayCount = 0;
    QString OrgTagArtist;
    QString OrgTagAlbum;
    QString OrgTagMoreArtists;
    int FileQualityCode = 0;
    // Import date of an existing title whose values were loaded (0 none).
    double LoadedImportDate = 0;

    // Every value back to its empty value; the file type is the extension.
    void ResetFileValues(const QString& fileType = QString());
};

class TMerge;

class TMergeContext : public TMergeFileValues {
    // The rooms work on the context's caches.
    friend class TMergeImportStep;
    friend class TMergeCommitRun;
    friend class TMergeRenames;
    friend class TMergeMaintenance;
    friend class TMergeImportRun;

public:
    TMergeContext();
    ~TMergeContext();
    TMergeContext(const TMergeContext&) = delete;
    TMergeContext& operator=(const TMergeContext&) = delete;
    // The facade this context belongs to, for the events and interfaces
    // that hand the engine to their callers.
    TMerge& Engine();

    // ---- events (called only when assigned) ----------------------------------
    using TNotify = std::function<void()>;
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const QString& text)> OnStatus;
    std::function<void(double elapsed, double remaining)> OnTimeUpdate;
    std::function<void(const QString& folder)> OnFolder;
    std::function<void(const QString& file)> OnFile;
    std::function<void(const QString& artist, const QString& album, const QString& title, const QString& file)> OnTitleImported;
    std::function<void(const QString& file, const QString& message)> OnImportError;
    std::function<void(const QString& file, const QString& reason)> OnNotImported;
    std::function<void(const QString& file, const QString& existing)> OnFileImported;
    std::function<void(const QString& existing, const QString& file, bool wasPreview)> OnDuplicateFile;
    std::function<void(const QString& file)> OnNoTagInfo;
    std::function<void(const QString& file)> OnUnknownFormat;
    // A file the import does not take by its type: play lists while they are
    // not imported, what the import's file masks leave out, and files that
    // are no music while only music files are imported. The type is the
    // file's extension (empty when it has none).
    std::function<void(const QString& file, const QString& type)> OnSkippedFile;
    // A file whose name's bytes are no valid UTF-8 got a valid name before
    // its import (oldName with those bytes escaped, the new path).
    std::function<void(const QString& oldName, const QString& newPath)> OnFileRenamed;
    std::function<void(int count)> OnFileCount;
    std::function<void(int count)> OnUnknownCountCorrection;
    std::function<void(TMerge* engine)> OnBeginTrans, OnCommitTrans, OnRollbackTrans;
    // The folder passes released (OnCommitTrans) since the last report are
    // now in the library's file: a crash from here on keeps them.
    std::function<void(int folders)> OnFoldersStored;
    std::function<void(const QString& file, const QString& existing)> OnDuplicateReplaced;
    std::function<void(const QString& album, const QString& artist, const QString& title, const QString& target,
                       const QString& error)> OnCommitFileError;
    // Raised after each intermediate commit of the nested transaction: undo
    // covers only what follows.
    std::function<void()> OnIntermediateCommit;

    // ---- options ---------------------------------------------------------------
    int TargetFolder = 1;
    int SamplerFolder = 2;
    int UntaggedFolder = 4;
    bool TargetFolderIsSampler = false;
    bool SamplerFolderIsSampler = true;
    bool UntaggedFolderIsSampler = false;
    int Library = -1;
    QStringList UserTags;
    QStringList TitleTagsOfUseTrack;
    bool AutoDetectFolder = false;
    bool AllowDuplicatesInDifferentFolders = true;
    bool NoSamplerDetection = false;
    bool SamplerDetectionByTagOnly = false;
    bool CheckCompleteAlbums = false;
    bool EasyCompareMode = false;
    bool DuplicatesToTrash = false;
    bool NeverOverwriteExistingTitles = false;
    bool AlwaysOverwriteExistingTitles = false;
    bool ExtendedQualityCheck = false;
    int VerifyBitrate = 0;
    bool CreateDupsOnDurationDiff = true;
    bool CreateDupsOnYearDiff = false;
    bool CreateDupsOnRemixDiff = false;
    bool CreateDupsOnMD5Diff = false;
    bool CreateDupsOnPUIDDiff = false;
    bool CalcMD5 = false;
    bool MD5Check = false;
    int NoTagMode = 0;
    int FileImportMode = 0;
    int CaseConvertMode = 0;
    int CaseConvertExecMode = 0;
    QString ForcedArtist, ForcedAlbum, ForcedTitle;
    QString ForcedMoreArtists, ForcedArtistSeparators;
    QString FolderArtistFallback, FolderAlbumFallback;
    bool ReuseKnownFileAssignment = false;
    bool KeepFileInPlace = false;
    bool UpdateAlbumTrackCounts = true;
    QString UnknownArtistText;
    QString UnknownAlbumText;
    bool ExtractPictures = false;
    bool DNDMode = false;
    // The import leaves the connection's transaction open (no intermediate
    // commit): a caller that imports inside a level of its own can take
    // exactly that import back.
    bool KeepTransactionOpen = false;
    // The engine's first unsaved change is announced (the notice
    // FirstUnsavedChange, which shows the main window's recycle-bin
    // indicator); the other notices of its changes go out either way.
    bool AnnounceFirstUnsavedChange = true;
    bool UseImportCaches = false;
    bool UseNamingCache = false;
    bool UseSamplerFolderCache = false;
    bool PortableDeviceMode = false;
    bool MoveFiles = true;
    bool RenameFiles = true;
    bool DeleteDuplicates = true;
    bool DeleteSourceFiles = false;
    bool IgnoreReadOnlyFlag = false;
    bool SaveTags = true;
    bool StatusBackup = true;
    bool UseAnsiEncodingForFilename = false;
    bool ConvertAlbumToDiscNumber = false;
    int UseSubfolderForMultiDiscAlbum = 0;
    // The engine's value of UseSubfolderForMultiDiscAlbum for the setting of
    // that name (setting 2 is 1, setting 3 is 2, anything else 0).
    static int MultiDiscSubfolderMode(int setting) { return setting == 2 ? 1 : (setting == 3 ? 2 : 0); }
    QString MaskAlbum, MaskAlbumSampler, MaskArtist;
    QString FileMask = QStringLiteral("%title%");
    QString FileMaskWithAlbum = QStringLiteral("%album% - %title%");
    QString CommitTargetFolder;
    bool RemoveComments = false, RemoveUrls = false, RemovePics = false;
    int IntegratePics = 0;
    int MaxIntegratedPics = 1;
    bool IntegratePicsForCommittedFiles = false, DeleteSuccessfullyIntegratedPics = false;
    bool ForceJpeg = false, ValidPictureTypesOnly = false;
    quint32 PictureTypeSet = 0;
    bool OnlyProcessReviewedAlbums = false;
    bool CommitSelectionOnly = false;
    QString CommitSelection;
    bool UseFolderInfoFiles = false;
    bool GuessTagsFromPath = true;
    double ImportTime = 0;
    int LastAlbumID = -1;

    // ---- run state ---------------------------------------------------------------
    int AbortFlag = 0;
    bool Modified = false;
    bool ReplacedTitle = false;
    int LastTitleID = -1;
    qint64 LastTitleRowID = -1;
    int ExistingCutoffFrequency = -1;
    int NewCutoffFrequency = -1;
    QString LastImportError;
    // The last ImportFile refused its file (the reason is in LastImportError):
    // the handlers of OnUnknownFormat, raised for side files and refused
    // music files alike, tell the two apart by it.
    bool LastImportRefused = false;
    // The title (track id) that OnFileImported found the file to be a twin
    // of, set before the event; -1 when the last file was none.
    int LastTwinTitleID = -1;
    // The file of the title whose content AddTitleRow last found the file's
    // to equal (its MD5 twin).
    QString LastTwinFile;
    int ResultAlbumID = -1;
    bool InFileLoop = false;
    double JobStartTime = 0;
    // Set while a title, album or artist reassignment runs (trash mode off).
    bool ReassignRunning = false;

    // Key mode of every name look-up (the settings' name-match mode).
    static int NameKeyMode();
    // The settings model the engine works by: the program's, or one of the
    // engine's own for tools and tests that have none.
    static TSettings* EngineSettings();

    // ---- setters of the options ---------------------------------------------------
    void SetUnknownAlbumText(const QString& v) { UnknownAlbumText = v; }
    void SetUnknownArtistText(const QString& v) { UnknownArtistText = v; }
    void SetImportTime(double v) { ImportTime = v; }
    static void SetIncrementalTagBackup(bool v);
    void SetMaxIntegratedPics(int v) { MaxIntegratedPics = v; }
    void SetIntegratePics(int v) { IntegratePics = v; }
    void SetFileMaskWithAlbum(const QString& v) { FileMaskWithAlbum = v; }
    void SetFileMask(const QString& v) { FileMask = v; }
    void SetImportTargetFolder(int folderId);
    void SetSamplerFolder(int folderId);
    void SetUntaggedFolder(int folderId);
    void SetMoveFiles(bool v) { MoveFiles = v; }
    void SetRenameFiles(bool v) { RenameFiles = v; }
    void SetDeleteDuplicates(bool v) { DeleteDuplicates = v; }
    void SetRemoveComments(bool v) { RemoveComments = v; }
    void SetRemoveUrls(bool v) { RemoveUrls = v; }
    void SetRemovePics(bool v) { RemovePics = v; }
    void SetNeverOverwriteExistingTitles(bool v) { NeverOverwriteExistingTitles = v; }
    void SetEasyCompareMode(bool v);
    void SetDuplicatesToTrash(bool v) { DuplicatesToTrash = v; }
    void SetExtendedQualityCheck(bool v) { ExtendedQualityCheck = v; }
    void SetCreateDupsOnDurationDiff(bool v) { CreateDupsOnDurationDiff = v; }
    void SetCreateDupsOnYearDiff(bool v) { CreateDupsOnYearDiff = v; }
    void SetCreateDupsOnMD5Diff(bool v) { CreateDupsOnMD5Diff = v; }
    void SetCreateDupsOnPUIDDiff(bool v) { CreateDupsOnPUIDDiff = v; }
    void SetMD5Check(bool v);
    void SetExtractPictures(bool v) { ExtractPictures = v; }
    void SetDNDMode(bool v) { DNDMode = v; }
    void SetUseFolderInfoFiles(bool v) { UseFolderInfoFiles = v; }
    void SetAnnounceFirstUnsavedChange(bool v) { AnnounceFirstUnsavedChange = v; }
    void SetGuessTagsFromPath(bool v) { GuessTagsFromPath = v; }
    void SetForcedArtist(const QString& v) { ForcedArtist = v; }
    void SetForcedAlbum(const QString& v) { ForcedAlbum = v; }
    void SetForcedTitle(const QString& v) { ForcedTitle = v; }
    void SetForcedMoreArtists(const QString& v) { ForcedMoreArtists = v; }
    void SetForcedArtistSeparators(const QString& v) { ForcedArtistSeparators = v; }
    void SetLastAlbumID(int v) { LastAlbumID = v; }
    void SetResultAlbumID(int v) { ResultAlbumID = v; }
    // Appends "name" of the user tag (library) with its id; negative ids do nothing.
    void SetUseLib(int libraryId);
    // Blank- or comma-separated tag names; quoted names may hold blanks.
    void SetUserTags(const QString& text);
    // The bulk caches of an import run (SetUseImportCaches is the same switch).
    void SetBulkMode(bool on);
    void SetUseImportCaches(bool on) { SetBulkMode(on); }
    void SetPathCache(bool on);
    void SetNamingCacheEnabled(bool on);
    void SetUseSamplerFolderCache(bool on);
    void SetFolderCacheMode(bool on) { SetUseSamplerFolderCache(on); }
    // Marks unsaved changes; the first time (while AnnounceFirstUnsavedChange)
    // the main window shows its recycle-bin indicator.
    void SetModified(bool v);
    void Abort() { AbortFlag = -1; }
    // Sets filename of the committed main rows of a track.
    static void SetCommittedFileName(int trackId, const QString& fileName);
    static void SetCommittedTitleFileName(int trackId, const QString& fileName) { SetCommittedFileName(trackId, fileName); }
    int BatchSize() const { return m_batchSize; }

    // ---- current-file value setters (text treatment by field) ------------------
    void SetFID3Title(const QString& v);
    void SetFID3Year(int v) { FID3Year = v; }
    void SetFileArtist(const QString& v);
    void SetFileAlbumArtist(const QString& v);
    void SetFileAlbum(const QString& v);
    void SetFileMoreArtists(const QString& v);
    void SetFileRemixArtist(const QString& v);
    void SetFileComposer(const QString& v);
    void SetFileOrchestra(const QString& v);
    void SetFileConductor(const QString& v);
    void SetFileComment(const QString& v);
    void SetFileGenre(const QString& v);
    void SetFileLyrics(const QString& v);
    void SetFileArtistSeparators(const QString& v) { FID3ArtistSeparators = v; }
    void SetFileCompilation(bool v) { FID3Compilation = v; }
    void SetFileBPM(int v) { FID3BPM = v; }
    void SetFileOrigYear(int v) { FID3OrigYear = v; }
    void SetFileRating(int v) { FID3Rating = v; }
    void SetFilePictureCount(int v) { FID3PictureCount = v; }
    TMergeFileValues SaveFileValues() const { return *this; }
    void RestoreFileValues(const TMergeFileValues& v) { static_cast<TMergeFileValues&>(*this) = v; }
    // Case conversion of a tag text by CaseConvertMode / CaseConvertExecMode.
    QString ConvertCase(const QString& text) const;
    // Trim, case (when asked) and auto-correct rules of a scope (0 none).
    QString TreatText(const QString& text, bool convertCase, int scope) const;

    // ---- table helpers (MergeTables.cpp) ---------------------------------------
    void ClearLibrary();
    void ClearFolders(bool all);
    void ClearMetadata();
    void ClearTitles();
    static int InsertTitleRow(int artistId, int albumId, const QString& title);
    static bool IsAlbumComplete(int albumId, bool useCache, TWideStringHashMap* cache);
    bool ArtistForcesDefaultGenre(int artistId);
    bool ArtistForcesDefaultGenreForSampler(int artistId);
    void UpdateArtistMBID(int artistId, const QByteArray& mbid);
    void UpdateAlbumMBID(int albumId, const QByteArray& mbid);
    void LoadStopwords();
    QVariant GetDNDValue() const;
    static bool AlbumExists(const QString& name, int artistId, const QString& albumArtist);
    // Whether uncommitted changes are left: preview rows, or rows marked
    // deleted that a commit has not removed yet.
    static bool HasPendingChanges();
    static void ResetAlbumComplete(int albumId);
    static void UpdateMD5SumByFileName(const QString& file, const QString& md5);
    TWideStringHashMap* ArtistStopwords() const { return m_artistStopwords.get(); }
    TWideStringHashMap* AlbumStopwords() const { return m_albumStopwords.get(); }

    // Measured cutoff frequency of a file in Hz, -1 when not measured.
    // Replaceable; the default measures nothing.
    std::function<int(const QString& file)> CutoffFrequencyProvider;

    // ---- name keys, disc parts, single facts (MergeNames.cpp) -------------------
    static QString AlbumNameCollationKey(const QString& name);
    static QString GetAlbumNameWithoutDisc(const QString& name);
    static QString GetDiscSuffix(const QString& name, bool underscoresAsBlanks);
    static int FindDiscPartStart(const QString& text, bool underscoresAsBlanks);
    static int GetDiscPartStart(const QString& text, bool underscoresAsBlanks) { return FindDiscPartStart(text, underscoresAsBlanks); }
    static QString GetDiscSubtitle(const QString& discPart);
    static QString GetColonSuffix(const QString& name);
    static int ParseDiscNumberText(const QString& discPart);
    static int GetDiscNumberFromText(const QString& discPart);
    static int GetDiscCountFromText(const QString& discPart);
    static bool IsDiscToken(const QString& text);
    static void ResolveAlbumArtistCompilation(const QString& album, const QString& artist, QString& albumArtist,
                                              const QString& comment, const QString& composer);
    static void ResolveAlbumArtistAlbum(const QString& album, const QString& artist, QString& albumArtist,
                                        const QString& comment, const QString& composer);
    static QString FirstLine(const QString& text);
    static void GetTitleProperty(int trackId, const QString& column, QVariant& value);
    static double GetTitleSizeMB(int trackId);
    static double GetTitleDuration(int trackId);
    static int CountTitlesByFileName(const QString& path);
    static int GetCommitFailedCount();
    static QString GetFolderPath(int folderId);
    QString GetLibraryFolderPath(int folderId) const;
    QString GetMD5Sum(const QString& path, bool force);
    static QString GetAlbumFileFolder(int albumId);
    static QString GetPictureDescriptionFromFileName(const QString& fileName);
    static int GetPictureTypeFromFileName(const QString& fileName, int defaultType);
    static QString GetStatsBackupFolder();
    static QString GetTagMarkerFileName();
    static QString GetTagMarkerPath() { return GetTagMarkerFileName(); }
    static bool GetIncrementalTagBackup();
    QList<int>& GetAlbumsWithNewFiles();
    static QString GetFullySelectedAlbums(const QString& trackIds);
    bool MasksUseTags() const;
    // Also gives the files that the import renamed to valid names their old
    // names back (NameGiveBacks: what came of each).
    void RollbackPreview();
    QList<TNameGiveBackAnswer> NameGiveBacks;
    // Album id -> 0 (had a file name) or -1 (only a source file) per title of
    // the last commit run, in order.
    QList<QPair<int, int>> RunAlbumList;
    // Files from this size on are identified without being read.
    static constexpr qint64 LargeFileLimit = 262144000;
    // The identity of a large file: MD5 of its size and its first and last 4 MiB.
    static QString LargeFileMD5(const QString& path);

    // ---- current values and cached look-ups (MergeCaches.cpp) -------------------
    bool ReadFileTags(const QString& path);
    void LoadTitleRow(TMP3UniDACQuery& row, bool takeArtist, bool skipFileProperties, bool takeAlbum);
    // The same into the values v: a title row's names and values as the values of its file.
    void LoadTitleValues(TMP3UniDACQuery& row, bool takeArtist, bool skipFileProperties, bool takeAlbum,
                         TMergeFileValues& v);
    int FindArtistCached(const QString& name, int keyMode, bool create, bool mainRowsOnly);
    int FindAlbumCached(const QString& name, const QString& albumArtist, bool create, bool countTitle, int discNumber,
                        int discCount, bool compilation, int keyMode, int folderId, const QVariant& artistId);
    void GetArtistDefaultGenreCached(int artistId, QString& genre);
    static void GetArtistDefaultGenre(int artistId, QString& genre, bool& forceDefault, bool& forceDefaultSampler);
    int GetArtistLibraryIDCached(int artistId);
    void DropBatchCacheKeys();
    void ForgetBatchCacheKeys();
    bool GetDuplicatesToTrash() const;
    TID3Access& TagAccess();
    // The track number a file name starts with ("03 - Song.mp3" -> 3), 0 none.
    static int TrackNumberFromFileName(const QString& path);
    // The album name with a disc part for disc > 0 (" (disc N)").
    static QString RebuildAlbumNameWithDisc(const QString& album, int discNumber, int discCount);

    // ---- utilities and import-run log -----------------------------------------------
    void LogImportRun(const QString& sourceFolder);
    void LogImportOptions() { LogImportRun(QString()); }
    // The options block of a run in the log: a rule, the caption, a line per
    // option (its label, padded as the caller wants it, and its value), a
    // rule. The rules and the caption are always written; the options only
    // at INFO level unless forceOptions.
    static void LogOptionsBlock(const QString& caption, const QList<QPair<QString, QString>>& options, bool forceOptions);

    static void ReloadSearchItems();
    static QString StripOuterBrackets(const QString& text);
    static QString StripSeparators(const QString& text);
    static QString RemoveNumberSeparators(const QString& text) { return StripSeparators(text); }
    void ClearNameLists();
    static bool NeedsFilenameCache(int committedTitles, int uncommittedTitles);

    // ---- row edits: ratings, genres, folders, preview copies, restores -------------
    // 1 when the album row or a title row got a preview copy.
    static int CopyAlbumToPreview(int albumId);
    // The artist a rename or reassignment of an artist or album ended at.
    int ResultArtistID = -1;
    // Rating from stars (0..5, 20 per star); true when the row changed.
    static bool SetRating(int trackId, double stars);
    void ApplyArtistDefaultGenre(int artistId, int albumId);
    static int DiscNumberIfMultiDisc(int discNumber, int discCount) { return discCount < 2 ? 0 : discNumber; }
    // kind 0 artist ids, 1 album ids: keeps the ids that own metadata rows.
    static void KeepIdsWithMetadata(int kind, QStringList& ids);
    // Library folders: the settings file of one folder and the sort order.
    void WriteFolderInfo(int folderId);
    static void UpdateFolderSortOrder();
    static void UpdateFolderSortOrderFromParent();
    static void CompactFolderSortOrder();
    static void DeleteSecondaryAlbums(int folderId);
    static void DeleteSecondaryArtists();
    // Preview copies, MusicBrainz ids, metadata marking and restores (MergePreview.cpp).
    int SetAllSamplersToPreview();
    void MarkMetadataForCommit(int dataId, bool includePlaylists, bool force, bool onlyPlaylists);
    int setMBInfo(int albumId, const QString& mbArtistName, const QString& mbAlbumName, const QByteArray& artistMBID,
                  const QByteArray& albumMBID, const QString& albumType);
    static void UpdateAlbumArtist(int albumId, const QString& albumArtist);
    // Single columns of artist, album and folder rows as the explorer edits
    // them in place (MergeColumnEdits.cpp): written inside the caller's open
    // edit, with the value bound, and announced by the row's notice.
    static void SetArtistCatalogueId(int artistId, TCatalogueKey key, const QString& id);
    static void SetAlbumCatalogueId(int albumId, TCatalogueKey key, const QString& id);
    static void SetArtistComment(int artistId, const QString& comment);
    static void SetAlbumComment(int albumId, const QString& comment);
    static void SetFolderName(int folderId, const QString& name);
    // What the file-system view changed on disk, followed in the rows of
    // titles and side files: the files below oldPrefix lie below newPrefix
    // now; the titles or side files below prefix are gone; one title's file
    // was renamed; files of the view that the library took in name
    // themselves.
    static void MoveFilePaths(const QString& oldPrefix, const QString& newPrefix);
    static void DeleteTitleRowsBelow(const QString& prefix);
    static void DeleteSideFileRowsBelow(const QString& prefix);
    static void SetTitleFileName(int trackId, const QString& oldName, const QString& newName);
    static void TakeFileNameFromSource(const QString& file);
    void UndeleteTitle(int trackId, bool updateAlbumCount);
    void UndeleteAlbum();
    void UndeleteArtist();
    static void UndeleteFailedData();
    static void SetMD5SumOfFile(const QString& fileName, const QByteArray& md5);
    static QString IfThenText(bool flag, const QString& whenClear, const QString& whenSet) { return flag ? whenSet : whenClear; }
    // Title property changes (MergeTitleProps.cpp): committed rows become previews.
    void SetTitleProperty(int trackId, const QString& column, const QVariant& value, QVariant& stored);
    void SetTitleProperties(int trackId, const QStringList& names, const QStringList& values, qint64 rowId, bool forceEdit);
    static void CopyTitleToPreview(int trackId);
    static bool HasSecondaryRow(const QString& table, const QString& column, const QString& name, int folderId,
                                const QString& condition);
    static bool StartsWithDiscIDToken(const QString& text);
    void SetCommitTargetFolder(const QString& path);
    // Registers a side file (1 artist, 2 album, 3 neither); the new DataID, or
    // -1 when the file was registered already or is too large.
    int AppendPlaylistToMetadata(int dataType, const QVariant& artistId, const QVariant& albumId, const QString& path,
                                 bool registerCopy, bool deleted, bool duplicate, bool committed);

    // ---- options and results of the import run (TMergeImportRun) -----------------
    int MaxFilesPerSampler = 10001;
    int MinFilesPerSampler = 3;
    int MinArtistsPerSampler = 2;
    int RecalcStatsThreshold = 100;
    // Files imported in the run (titles, matches, side files); a music file
    // the import refused (unreadable, cut off, of another type than its
    // name) is counted in RefusedFileCount instead. Both are lowered again
    // by the files of a folder pass that is rolled back.
    int ImportedFileCount = 0;
    int RefusedFileCount = 0;
    int HandledFileCount = 0;
    int TotalFileCount = 0;
    int ExpectedFileCount = 0;
    double CountingTime = 0;
    // File-list mode: per entry the title it became or matched (-1 none).
    QList<int> ScanResultTitleIDs;
    // Bytes the commit of the previews needs on disk (may be negative).
    qint64 GetCommitSpaceNeeded();
    // The file system of a path: that of its nearest existing folder (-1 empty).
    static qint64 FileSystemOf(const QString& path);
    // Column "filename" or "sourcefilename".
    void RecheckMD5Sums(const QString& column);
    // Asks before an artist is renamed in a folder; true: rename.
    static bool ConfirmArtistRename(int artistId, int folderId);
    // Committed play lists of changed titles become previews (-1 none, -2 all).
    static void MarkChangedPlaylists(int folderId);
    void ResetTimers(bool clearCountingTime);
    bool IsSamplerFolderCached(int folderId);
public:

    // ---- Engine batch helpers: timer, search manager, PUID twins (MergeBatch.cpp) ----
    // Reports elapsed and remaining time through OnTimeUpdate, at most once a
    // second; fraction is the share of the run done (0..1, negative: unknown).
    void CalcTimer(double fraction);
    // The clock of CalcTimer in days on JobStartTime's scale (tests step it;
    // unset: the system time).
    std::function<double()> TimerClock;
    // The process-wide auto-correct rules, created and loaded on first use.
    static class TSearchManager& GetSearchManager();
    // An acoustic id (fingerprint) of a file with the measuring state.
    struct TAcousticId {
        QString Puid;
        QVariant State;
    };
    // Measures a file's acoustic id; false: not measured. The analysis tools
    // install it; until then nothing is measured.
    using TAcousticIdProvider = std::function<bool(const QString& file, TAcousticId& result)>;
    static void SetAcousticIdProvider(TAcousticIdProvider provider);
    static bool CalcFilePuid(const QString& file, TAcousticId& result);
    // Whether a content type read from a file ("wav", "flac", ...) fits the
    // extension of its name; unknown types and extensions always fit.
    static bool FileTypeFitsExtension(const QString& fileType, const QString& extension);
    // A line "path: error" in "invalid.txt" of the report folder (created
    // when missing), which the import wizard offers to show.
    static void AppendInvalidFile(const QString& path, const QString& error);
    // Names the pieces give the same operations.
    void LoadFileValuesFromRow(TMP3UniDACQuery& row, bool takeArtist, bool skipFileProperties, bool takeAlbum)
    {
        LoadTitleRow(row, takeArtist, skipFileProperties, takeAlbum);
    }
    void SetFileTitle(const QString& v) { SetFID3Title(v); }
    void SetOnBeginTrans(std::function<void(TMerge*)> f) { OnBeginTrans = std::move(f); }
    void SetOnCommitTrans(std::function<void(TMerge*)> f) { OnCommitTrans = std::move(f); }
    void SetOnRollbackTrans(std::function<void(TMerge*)> f) { OnRollbackTrans = std::move(f); }
    void SetOnFileImported(std::function<void(const QString&, const QString&)> f) { OnFileImported = std::move(f); }
    void SetOnDuplicateFile(std::function<void(const QString&, const QString&, bool)> f) { OnDuplicateFile = std::move(f); }
    void SetOnNoTagInfo(std::function<void(const QString&)> f) { OnNoTagInfo = std::move(f); }
    void SetOnUnknownFormat(std::function<void(const QString&)> f) { OnUnknownFormat = std::move(f); }
    void SetOnFileCount(std::function<void(int)> f) { OnFileCount = std::move(f); }
    void SetOnUnknownCountCorrection(std::function<void(int)> f) { OnUnknownCountCorrection = std::move(f); }

private:
    std::shared_ptr<TTimeEstimater> m_timerEstimator;
    double m_timerRunStart = -1;
    double m_timerLastSample = 0;
    double m_timerLastReport = 0;

public:

    // ---- Deleting and purging rows (MergeDelete*.cpp) -------------------------------
    // The caller's keyboard state when it asks (bit 1 Shift, bit 2 Ctrl): a
    // held key answers the delete questions without showing them.
    int DeleteKeyState = 0;
    // 0 delete (files go at the next commit), 1 remove from the library only, 2 cancel.
    int AskDeleteMode(QObject* owner, int count);
    // 0 go on and delete (also after the titles were moved to the trash), 2 cancel.
    int ConfirmAlbumDelete(QObject* owner, int albumId, bool moveAllowed, bool updateTrackCounts);
    // As above; 3 when only the artist's empty albums were deleted.
    int ConfirmArtistDelete(QObject* owner, int artistId, bool moveAllowed, bool updateTrackCounts);
    // 0 delete, 1 move the titles to the trash and delete, 2 cancel, 3 only the empty albums.
    int AskAlbumDeleteTask(QObject* owner, bool moveAllowed, const QStringList& details, int titleCount);
    int AskAlbumDeleteForm(QObject* owner, bool moveAllowed, const QStringList& details, int titleCount);
    int AskArtistDeleteTask(QObject* owner, bool moveAllowed, const QStringList& details, int emptyAlbums, int albums,
                            int titles);
    int AskArtistDeleteForm(QObject* owner, bool moveAllowed, const QStringList& details, int emptyAlbums, int albums,
                            int titles);
    void DeleteTitle(int trackId, bool updateTrackCounts);
    void DeleteAlbum(int albumId);
    void DeleteArtist(int artistId, bool updateTrackCounts);
    void DeleteFolderAlbums(int folderId);
    void PurgeAlbum(int albumId);
    void PurgeArtist(int artistId);
    void PurgeFolder(int folderId);
    void RemoveDuplicateMoreArtists();
    static void DeleteMetadataByFileName(const QString& fileName);
    // condition: SQL of the caller; list (may be null) gets the chosen files or the failures.
    void DeleteMetadataFiles(bool images, bool playlists, bool otherFiles, const QString& condition, QStringList* list,
                             bool listOnly, bool keepFiles);



    // The seed of CreateRandomLibrary's draw (0: one from the clock).
    quint64 RandomSeed = 0;

    // ---- Target paths, naming masks, folder info files (MergeTargets*.cpp) ---------
    // Everything the target path of one title depends on.
    struct TFilenameParams {
        int FolderID = -1;
        int TrackID = -1;
        QString ArtistName, AlbumName, AlbumArtist, TrackName;
        bool UseGenre = false, SubCategories = false, IncludeArtist = false, IncludeAlbum = false;
        bool Sampler = false;
        int TrackNumber = 0, TrackCount = 0, Counter = 0, DiscNumber = 0, DiscCount = 0;
        int Bitrate = 0, EstimatedBitrate = 0;
        QString Genre, Year, Conductor, Composer, Orchestra, RemixArtist, Comment;
        QString ArtistMBID, AlbumMBID, ArtistDGID, AlbumDGID;
        bool Reviewed = false, Complete = false;
        // The current path; empty for a title that has no file yet.
        QString FileName;
        QString FileExt;
        QString OverrideMask;
        QString MaskPath;
    };
    // The folder part of a target path below the library folder.
    struct TTitlePathParams {
        int TrackID = -1;
        QString ArtistName, AlbumName, AlbumArtist, Genre, Year, Conductor, Composer, Orchestra, Comment, RemixArtist;
        QString AlbumMask, ArtistMask;
        int DiscNumber = 0, DiscCount = 0;
        bool UseGenre = false, IncludeArtist = false, IncludeAlbum = false, SubCategories = false;
        bool AnsiNames = false;
        bool Sampler = false;
        int MultiDiscMode = 0;
        QString UnknownArtistText;
        QString MaskPath;
        bool Complete = false, Reviewed = false;
        QByteArray ArtistMBID, ArtistDGID, AlbumMBID, AlbumDGID;
    };
    static TFilenameParams FillFilenameParams(
        int folderId, int trackId, const QString& artistName, const QString& albumName, const QString& albumArtist,
        const QString& trackName, bool useGenre, bool subCategories, bool includeArtist, bool includeAlbum,
        bool sampler, int trackNumber, int trackCount, int counter, int discNumber, int discCount, int bitrate,
        int estimatedBitrate, const QString& genre, const QString& year, const QString& conductor,
        const QString& composer, const QString& orchestra, const QString& remixArtist, const QString& comment,
        const QString& artistMBID, const QString& albumMBID, const QString& artistDGID, const QString& albumDGID,
        bool reviewed, bool complete, const QString& fileName, const QString& fileExt, const QString& overrideMask,
        const QString& maskPath);
    static TTitlePathParams FillTitlePathParams(
        int trackId, const QString& artistName, const QString& albumName, const QString& albumArtist,
        const QString& genre, const QString& year, const QString& conductor, const QString& composer,
        const QString& orchestra, const QString& comment, const QString& remixArtist, const QString& albumMask,
        const QString& artistMask, int discNumber, int discCount, bool useGenre, bool includeArtist,
        bool includeAlbum, bool subCategories, bool ansiNames, bool sampler, int multiDiscMode,
        const QString& unknownArtistText, const QString& maskPath, bool complete, bool reviewed,
        const QByteArray& artistMBID, const QByteArray& artistDGID, const QByteArray& albumMBID,
        const QByteArray& albumDGID);
    // The full target path of a title; every folder and file name fits 255
    // bytes of UTF-8.
    QString BuildTargetFileName(const TFilenameParams& p);
    // The folder part below the library folder, ending with "/" (or empty).
    // The cache only saves work; the result is the same without it.
    QString ExpandNamingMask(const TTitlePathParams& p, bool useCache = false, TWideStringHashMap* cache = nullptr);
    void ExpandAlbumMask(const QString& albumName, const QString& albumMask, const QString& artist,
                         TWideStringHashMap* cache, const QByteArray& albumDGID, const QByteArray& albumMBID,
                         bool reviewed, bool complete, bool ansiNames, bool includeAlbum, int discCount,
                         int discNumber, int trackId, const QString& year, const QString& genre,
                         const QString& albumArtist, QString& folderText, QString& validAlbumName);
    // Cuts the base name so the path fits maxLength; at least 5 characters of
    // it stay, folder and extension stay whole.
    static QString TruncateFileName(const QString& path, int maxLength);
    // The target, or a free numbered name when a file there belongs to
    // another title or to no title at all.
    QString GetUniqueTargetFileName(int folderId, const QString& target, const QString& currentPath, int trackId);
    // Longest target path a commit or rename tries (longer ones fail with ENAMETOOLONG).
    static constexpr int MaxTargetPathLength = 2000;
    static bool IsTargetPathTooLong(const QString& path) { return path.size() > MaxTargetPathLength; }
    // The folder settings files of the root and every library folder; true
    // when all were written or NoFolderInfo is on.
    bool WriteAllFolderInfo();
    // What the last WriteAllFolderInfo could not write (empty: nothing failed).
    QString FolderInfoErrors;
    void LogCommitSettings();
    // Appends a row to table logfile (real UTF-8 texts).
    void AddCommitLogRow(TCommitLogCode code, const QString& fileName, const QString& message,
                         const QString& fileName2 = QString());
    // Moves committed files to the paths the rules give now; the rows follow.
    void RenameCommittedFiles(int& renamedCount, int& failedCount, const QString& failureListFile,
                              const QString& extraCondition);
    static void UpdateTitleFileName(const QString& oldPath, const QString& newPath, bool ignoreCase);
    static void UpdateMetadataFileName(const QString& oldPath, const QString& newPath, bool ignoreCase);
    // Fills cache (created when null, else emptied) with the paths of titles.
    void CacheFilenames(std::shared_ptr<class TFilenameCache>& cache, bool includeDeleted, bool iTunes, bool allRows,
                        int progressOffset, int progressScale, int libraryTagId);
    // The engine's file-name cache; null unless a caller sets or fills it.
    std::shared_ptr<TFilenameCache> FilenameCache;
    // "…/a.???" for "…/a.flac": a key that stands for the path under any
    // extension; the path's own "*", "?" and "[" are escaped as "[*]", "[?]", "[[]".
    static QString ExtensionPatternKey(const QString& path);
    // The target path the commit gives a title now (its preview row, else its
    // committed row), as the commit fills the parameters; empty when the title
    // is unknown.
    QString TargetFileNameOfTrack(int trackId);
    // The options the target path depends on, taken from the settings as the
    // commit wizard takes them (TargetDir, MaskStandard, MaskSampler, the
    // folder masks, MoveFilesOnCommit, RenameFilesOnCommit, …).
    void LoadTargetPathSettings();


    // ---- Commit run events and option (the commit run, MergeCommitRun.h) ------------
    // A title committed (placed, tagged and posted) by the run: its path.
    std::function<void(const QString& target)> OnTitleCommitted;
    // Called at each real commit of a commit run, between the end of one
    // transaction and the begin of the next: the moment another program may
    // write beside the run.
    std::function<void()> OnBetweenTransactions;
    // A real commit at the latest after this many titles (or a second).
    int CommitDurableEvery = 50;
    // errno of the engine's last file operation (0 on success).
    int LastFileError = 0;

public:
    // Bulk caches, exposed for diagnostics and tests (null while off).
    TWideStringHashMap* ArtistCache() const { return m_artistCache.get(); }
    TWideStringHashMap* AlbumCache() const { return m_albumCache.get(); }
    TWideStringHashMap* AlbumFactsCache() const { return m_albumFactsCache.get(); }
    TWideStringHashMap* NamingCache() const { return m_namingCache.get(); }
    TWideStringHashMap* PathCache() const { return m_pathCache.get(); }
    const QStringList& ArtistKeys() const { return m_artistKeys; }
    const QStringList& AlbumKeys() const { return m_albumKeys; }
    const QStringList& AlbumFactKeys() const { return m_albumFactKeys; }
    QStringList NameList1, NameList2;
    // How many SQL reads UpdateArtistMBID/UpdateAlbumMBID made (tests).
    int MBIDReads = 0;

private:
    void freeBulkMaps();
    void addCached(TWideStringHashMap& map, QStringList& keys, const QString& key, int value);
    bool flagFromMap(TWideStringHashMap* map, int artistId, bool sampler);
    bool updateMBID(const char* table, const char* idColumn, int id, const QByteArray& mbid,
                    TWideStringHashMap& cache);

    std::unique_ptr<TID3Access> m_tags;
    std::unique_ptr<TTitleCase> m_titleCase;
    std::unique_ptr<TWideStringHashMap> m_artistMBIDCache;
    std::unique_ptr<TWideStringHashMap> m_albumMBIDCache;
    std::unique_ptr<TWideStringHashMap> m_artistStopwords;
    std::unique_ptr<TWideStringHashMap> m_albumStopwords;
    std::unique_ptr<TWideStringHashMap> m_namingCache;
    std::unique_ptr<TWideStringHashMap> m_pathCache;
    std::unique_ptr<TWideStringHashMap> m_artistCache;
    std::unique_ptr<TWideStringHashMap> m_albumCache;
    std::unique_ptr<TWideStringHashMap> m_albumFactsCache;
    std::unique_ptr<TWideStringHashMap> m_genreIndex;
    std::unique_ptr<TWideStringHashMap> m_forceGenre;
    std::unique_ptr<TWideStringHashMap> m_forceGenreSampler;
    QStringList m_genreList;
    QStringList m_artistKeys, m_albumKeys, m_albumFactKeys;
    std::unique_ptr<TWideStringHashMap> m_samplerFolderCache;
    QList<int> m_albumsWithNewFiles;
    int m_batchSize = 0;
};

// Removes the share (0.01 .. 0.9) of a map's entries that its own order
// visits first; failures are logged under "ReduceMapSize".
void ReduceMapSize(TWideStringHashMap& map, double percentage);

// Writes the status side files into the hidden tag folder after a commit run
// (setting StatusBackup); library maintenance installs it, and while none is
// installed the commit writes none.
std::function<void(const QString& folder)>& StatusBackupWriter();
