#pragma once
// TMerge, the library's write service. A caller creates its own engine, sets
// options, folder ids and events, runs one or a few operations and frees it.
// The engine works on the caller's thread over the global connection and is
// used by one thread at a time.
//
// The implementation is split by idea: Merge.cpp (object, options, setters,
// value treatment, bulk caches), MergeTables.cpp (table helpers),
// MergeQuality.cpp (duplicate quality comparison), MergeNames.cpp (name keys,
// disc parts, single facts, rollback), MergeCaches.cpp (current values from
// tags and rows, cached look-ups, small utilities).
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

class TID3Access;
class TFastMD5;
class TTitleCase;
class TTimeEstimater;
class TDebugAdoQuery;
class TMP3UniDACQuery;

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

class TMerge : public TMergeFileValues {
public:
    TMerge();
    ~TMerge();
    TMerge(const TMerge&) = delete;
    TMerge& operator=(const TMerge&) = delete;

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
    std::function<void(int count)> OnFileCount;
    std::function<void(int count)> OnUnknownCountCorrection;
    std::function<void(TMerge* engine)> OnBeginTrans, OnCommitTrans, OnRollbackTrans;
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
    int ForcedArtistID = -1;
    int ForcedAlbumID = -1;
    bool ReuseKnownFileAssignment = false;
    bool KeepFileInPlace = false;
    bool UpdateAlbumTrackCounts = true;
    QString UnknownArtistText;
    QString UnknownAlbumText;
    bool ExtractPictures = false;
    bool DNDMode = false;
    bool NotifyEnabled = true;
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
    int CurrentArtistID = -1;
    int CurrentAlbumID = -1;
    bool IsCompilationFile = false;
    bool ReplacedTitle = false;
    int LastTitleID = -1;
    qint64 LastTitleRowID = -1;
    int ExistingCutoffFrequency = -1;
    int NewCutoffFrequency = -1;
    QString LastImportError;
    int ResultAlbumID = -1;
    bool InFileLoop = false;
    double JobStartTime = 0;
    // Set while a title, album or artist reassignment runs (trash mode off).
    bool ReassignRunning = false;

    // Key mode of every name look-up (the settings' name-match mode).
    static int NameKeyMode();

    // ---- setters of the options (4.101, 0.4, 4.215) ----------------------------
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
    void SetNotifyEnabled(bool v) { NotifyEnabled = v; }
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
    // Marks unsaved changes; posts 1808 the first time while NotifyEnabled.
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
    // 1806 with wParam 1 while a main window is registered.
    void NotifyMainForm() const;
    static void PostLibraryChanged();
    static void ResetAlbumComplete(int albumId);
    static void UpdateMD5SumByFileName(const QString& file, const QString& md5);
    TWideStringHashMap* ArtistStopwords() const { return m_artistStopwords.get(); }
    TWideStringHashMap* AlbumStopwords() const { return m_albumStopwords.get(); }

    // ---- duplicate quality comparison (MergeQuality.cpp) -----------------------
    // The existing row: an open query on a title row.
    bool IsBetterFile(const QString& file, TMP3UniDACQuery* existing);
    bool IsBetterFileChecked(const QString& file, TMP3UniDACQuery* existing);
    static bool PreferByDuration(int mode, double existingDuration, double newDuration);
    static int DurationWeight(double duration);
    static int ChannelModeGrade(int channelMode);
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
    void RollbackPreview();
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

    // ---- importing one file (MergeImport.cpp, MergeProcess.cpp) -----------------
    // True when the file's tags were read and it went on to ProcessFile or
    // the untagged handling. Files that are no music go to otherFiles (may
    // be null). Raises EFileNotFoundException for a missing file.
    bool ImportFile(const QString& file, QStringList* otherFiles, bool forceImport);
    // False when the file duplicates a title that stays.
    bool ProcessFile(const QString& file, int folderId, const QString& puid, bool forceImport, int useTrack,
                     const QString& orgFN, bool sampler, bool samplerDetection);
    // False when an MD5 twin in the folder was found.
    bool AddTitleRow(int trackId, int refId, const QString& existingFile, bool deleted, const QVariant& imported,
                     bool report, bool noCallbacks, int frequency, const QString& iTunesId, const QString& iTunesRef,
                     QString title, QString albumName, QString artistName, int albumId, int artistId, int folderId,
                     const QString& file);
    void WriteAdditionalArtists(int trackId);
    // Lyrics, people, genre, rating, years and numbers that a lacks are taken from b.
    static void CompleteEmptyValues(TMergeFileValues& a, const TMergeFileValues& b);
    bool CheckFileReadable(const QString& path);
    // The file name passes the settings' import masks and none of the except masks.
    static bool PassesImportFileMasks(const QString& path);
    bool IsSamplerAlbumName(const QString& name);
    bool FindOrCreateAlbum(int artistId, const QString& name, int& folderId, int& albumId);
    void GuessTagsFromFileName(const QString& path, QString& artist, QString& album, QString& title);
    void TakeAssignmentByFileName(const QString& file);
    // The artist's library (libid) as a user tag of the title.
    void AddTitleToArtistLibrary(int trackId, int artistId);
    // Attaches existing user tags by name; unknown names are logged.
    void AddUserTagsToTrack(int trackId, const QStringList& tags);

    // ---- utilities and import-run log (4.206) -----------------------------------
    void LogImportRun(const QString& sourceFolder);
    void LogImportOptions() { LogImportRun(QString()); }
    static void ReloadSearchItems();
    static QString StripOuterBrackets(const QString& text);
    static QString StripSeparators(const QString& text);
    static QString RemoveNumberSeparators(const QString& text) { return StripSeparators(text); }
    void ClearNameLists();
    static bool NeedsFilenameCache(int committedTitles, int uncommittedTitles);

    // ---- renames and reassignments (MergeRename*.cpp, MergeAlbumRename.cpp) ----
    // Sentinels: -1 keeps an id or number, an empty text keeps a value, a
    // text of the single character U+0000 clears genre or year.
    int RenameTitle(int trackId, int folderId, const QString& trackName, int trackNumber, int genreId,
                    const QString& genre, const QString& year, int rating);
    int ReassignTitle(int trackId, int albumId, int folderId, int artistId, bool forceImport, const QString& albumName,
                      const QString& artistName, bool sampler, bool updateTrackCounts);
    void ReassignArtistOrAlbum(int artistId, int albumId, int sourceFolderId, int targetFolderId);
    void MoveMoreArtistsToTrack(int oldTrackId, int newTrackId);
    void ReassignMoreArtists(int oldArtistId, int newArtistId);
    static void ResetAlbumCompletion(int albumId);
    void RenameAlbum(const QVariant& artistId, int albumId, int folderId, const QString& newName, bool compilation,
                     bool resetOnline, bool forcePreview, bool markReviewed);
    void ReassignAlbum(int oldArtistId, int albumId, int newArtistId, int newAlbumId, int newFolderId,
                       bool oldCompilation, bool newCompilation);
    void MoveSecondaryAlbumRows(int oldArtistId, int albumId, int newArtistId, int newAlbumId, int newFolderId,
                                bool oldCompilation, bool newCompilation);
    void RenameArtist(int artistId, int folderId, const QString& newName, bool resetOnline);
    void ReassignArtist(int oldArtistId, int newArtistId, int sourceFolderId, int targetFolderId);
    static void DeleteSecondaryRows(const QString& table, const QString& ciColumn, const QString& extraCondition,
                                    int folderId, const QString& ciName);
    // 1 when the album row or a title row got a preview copy.
    static int CopyAlbumToPreview(int albumId);
    static void ChangeAlbumMetaData(int oldAlbumId, int newAlbumId, const QString& condition = QString());
    static void ChangeArtistMetaData(int oldArtistId, int newArtistId, const QString& condition = QString());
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
    void UndeleteTitle(int trackId, bool updateAlbumCount);
    void UndeleteAlbum();
    void UndeleteArtist();
    static void UndeleteFailedData();
    static void SetMD5SumOfFile(const QString& fileName, const QByteArray& md5);
    static void NotifyNoPendingChanges();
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
    // "A feat. B" at separator " feat.": the titles go to A, B becomes their
    // additional artist with the joining text. condition: SQL of the caller.
    void SplitArtistAtSeparator(int artistId, const QString& artistText, const QString& separator, const QString& joiningText,
                                const QString& condition);

    // ---- Folder scan and import batches (MergeScan.cpp) --------------------------
    int MaxFilesPerSampler = 10001;
    int MinFilesPerSampler = 3;
    int MinArtistsPerSampler = 2;
    int RecalcStatsThreshold = 100;
    int ImportedFileCount = 0;
    int HandledFileCount = 0;
    int TotalFileCount = 0;
    int ExpectedFileCount = 0;
    double CountingTime = 0;
    // File-list mode: per entry the title it became or matched (-1 none).
    QList<int> ScanResultTitleIDs;
    // Folders joined by ";"; exceptions propagate after the closing steps.
    void ScanFolder(const QString& folders, bool recurse, int untaggedFolderId, int samplerFolderId, int targetFolderId);
    void BeginImport(int totalFiles);
    // Entries are full paths, each with its target folder id (0 keeps the target).
    void ImportFileList(const QList<QPair<QString, int>>& files, int targetFolderId, int samplerFolderId,
                        int untaggedFolderId, const QStringList* iTunesIds = nullptr);
    // Closes a batch: reorganisation check, album recount, caches off.
    void CheckReorg();
    // Bytes the commit of the previews needs on disk (may be negative).
    qint64 GetCommitSpaceNeeded();
    // The file system of a path: that of its nearest existing folder (-1 empty).
    static qint64 FileSystemOf(const QString& path);
    // Column "filename" or "sourcefilename".
    void RecheckMD5Sums(const QString& column);
    // Portable devices of the scan, folder-backed (MergeDevices.cpp).
    static QString PortableDeviceRoot();
    static QStringList PortableDevices();
    static bool IsPortableDevicePath(const QString& path);
    // The local file of a device path; empty when it leaves the device tree.
    static QString DeviceLocalPath(const QString& devicePath);
    QString ScanLocalPath(const QString& path) const;
    void OpenPortableDevice(const QString& deviceFolder, QString& localRoot);
    bool ImportFromPortableDevice(const QString& deviceFile, QStringList* otherFiles, bool forceImport);
    // Splits artists whose names hold the separator (MergeArtistSplit.cpp);
    // the conditions are SQL of the caller (" and preview=1").
    void SplitArtistsBySeparator(const QString& separator, const QString& artistCondition, const QString& titleCondition);
    void ApplyPerformerSortOrder(const QString& artistCondition, const QString& titleCondition);
    // Asks before an artist is renamed in a folder; true: rename.
    static bool ConfirmArtistRename(int artistId, int folderId);
    // Committed play lists of changed titles become previews (-1 none, -2 all).
    static void MarkChangedPlaylists(int folderId);
    // Albums of several discs (MergeMultiDisc.cpp): names and numbers in step.
    void NormalizeDiscNumbers(bool onlyPreview);
    void ApplyDiscIDToken(const QString& newToken);
    void DetectMultiDiscAlbums();
    // Joins the discs of album name into one album (artist -1: compilation).
    void JoinMultiDiscAlbum(int folderId, int artistId, const QString& name, bool recount, bool sequential,
                            const std::function<void(int position, int count)>& progress = {});
    void InternalScanFolder(QList<QPair<QString, int>>* parentResults, const QString& folder, const QStringList* iTunesIds,
                            const QList<QPair<QString, int>>* fileList, bool recurse);
    int CountFiles(const QString& folders, bool recurse);
    int CountFolderFiles(const QString& folder, bool recurse);
    bool ScanFileExists(const QString& path);
    void ResetTimers(bool clearCountingTime);
    bool IsSamplerFolderCached(int folderId);
    // Names a scan neither counts nor imports (settings files, thumbnails, backups).
    static bool IsScanSkippedName(const QString& name);
    // "folder.ini" of the folder asks to skip it.
    static bool FolderIniSkips(const QString& folder);
    // Sorted file names of a folder; subfolder names go to subfolders.
    QStringList ListScanFolder(const QString& folder, QStringList* subfolders, bool reportErrors);
    // False when the walk entered this folder (device and inode) before.
    bool EnterScanFolderOnce(const QString& folder);
    void ReadScanLimits(int minFilesDefault);
    void PrepareScanRun();
    void RunReorgCheck();
    QSet<QPair<quint64, quint64>> m_scanVisited;
    bool m_recalcStats = false;

    // ---- Engine batch helpers: timer, search manager, PUID twins (MergeBatch.cpp) ----

    // ---- Side files and unknown-artist pass of the scan (MergeSideFiles.cpp) ----

    // ---- Deleting and purging rows (MergeDelete*.cpp) -------------------------------

    // ---- Folder moves, relocation, checksums, compilation search (MergeMaint*.cpp) ----

    // ---- Target paths, naming masks, folder info files (MergeTargets*.cpp) ---------

    // ---- Commit of previews and metadata files (MergeCommit*.cpp) ------------------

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
    QString m_lastAnalysedFile;
};

// Removes the share (0.01 .. 0.9) of a map's entries that its own order
// visits first; failures are logged under "ReduceMapSize".
void ReduceMapSize(TWideStringHashMap& map, double percentage);
