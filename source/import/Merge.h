/*
 * Gives callers one object for changing the library: it inherits the options and current-file
 * state and holds five worker members that do the work. A call enters an inline method here, goes
 * to one worker with its arguments and comes back with the worker's answer. The workers read
 * options and share state through the reference to this object they got at construction, and some
 * call each other directly. A few methods do more than pass on: they reduce a result struct to one
 * bool or supply the current file values. Options and folders therefore have to be set before the
 * operation that uses them.
 */
#pragma once
// TMerge, the library's write service. A caller creates its own engine, sets
// options, folder ids and events, runs one or a few operations and frees it.
// The engine works on the caller's thread over the global connection and is
// used by one thread at a time.
//
// TMerge is a facade over rooms of its own, each a class with its own header
// and state, all over one shared context:
// - TMergeContext (MergeContext.h), the base of the facade: options, events,
//   results, the file values being worked on, caches, and the helpers every
//   room uses (names, tables, target paths, row edits, deletions).
// - TMergeImportStep (MergeImportStep.h): one file to a title row
//   (ImportFile, ProcessFile and its steps, the row writer, the duplicate
//   rules and quality comparison).
// - TMergeRenames (MergeRenames.h): renames and moves of titles, albums and
//   artists; it moves titles through the import step.
// - TMergeMaintenance (MergeMaintenance.h): folder moves and renames,
//   checksums, random libraries, compilation search, multi-disc albums,
//   artist splits, relocation; it renames through the renames room.
// - TMergeCommitRun (MergeCommitRun.h): the commit of the previews and their
//   files; it normalises albums through the maintenance room.
// - TMergeImportRun (MergeImportRun.h): the import run over folders, file
//   lists and devices, with side files; each file goes through the import
//   step, the closing steps through the maintenance room.
// The members below forward to the rooms under the names callers know.
#include "import/MergeCommitRun.h"
#include "import/MergeContext.h"
#include "import/MergeImportRun.h"
#include "import/MergeImportStep.h"
#include "import/MergeMaintenance.h"
#include "import/MergeRenames.h"

// Cannot be copied or assigned, because the base owns its caches through unique_ptr and the class
// has reference members. The rooms keep references to this very object, so it has to stay where it
// was built. TMergeContext::Engine() casts down to this class and depends on it being the derived
// type.
class TMerge : public TMergeContext {
private:
    // The order of these five is the order of construction, whatever the initialiser list says.
    // Each room gets references only to rooms above it: renames to the import step, maintenance to
    // renames, the commit run to maintenance, the import run to the import step and maintenance.
    // Moving one up would hand it a room not yet built. They are destroyed in reverse, before the
    // base with its caches.
    TMergeImportStep m_importStep;
    TMergeRenames m_renames;
    TMergeMaintenance m_maintenance;
    TMergeCommitRun m_commitRun;
    TMergeImportRun m_importRun;

public:
    // Takes the option defaults from the settings as they are now and loads the stop words, so
    // settings meant for this engine must be stored before it is created.
    TMerge();

    // ---- the import step (TMergeImportStep, MergeImportStep.h) -------------------
    // True when the file's tags were read and it went on to ProcessFile or
    // the untagged handling.
    bool ImportFile(const QString& file, QStringList* otherFiles, bool forceImport)
    {
        // Only Taken is passed on; whatever else the step's result holds is lost here. Code that
        // needs more has to work with the room.
        return m_importStep.ImportFile(file, otherFiles, forceImport).Taken;
    }
    // False when the file duplicates a title that stays.
    bool ProcessFile(const TMergeFileValues& values, const QString& file, int folderId, const QString& puid,
                     bool forceImport, int useTrack, const QString& orgFN, bool sampler, bool samplerDetection)
    {
        // Passes values on as given, without looking at the engine's current file values; the
        // overload below is the one that uses those. Only Written of the result is kept.
        return m_importStep
            .ProcessFile(values, file, folderId, puid, forceImport, useTrack, orgFN, sampler, samplerDetection)
            .Written;
    }
    // The same with the engine's current file values.
    bool ProcessFile(const QString& file, int folderId, const QString& puid, bool forceImport, int useTrack,
                     const QString& orgFN, bool sampler, bool samplerDetection)
    {
        // The values are gathered at the moment of the call, so setters such as SetFileArtist must
        // have run before. The first argument picks the overload: a TMergeFileValues selects the
        // one above, a file name this one.
        return ProcessFile(SaveFileValues(), file, folderId, puid, forceImport, useTrack, orgFN, sampler, samplerDetection);
    }
    // Many neighbours share a type, so two swapped arguments still compile. Album comes before
    // artist here, for the names and for the ids, whereas FindOrCreateAlbum and RenameAlbum take
    // the artist first.
    bool AddTitleRow(int trackId, int refId, const QString& existingFile, bool deleted, const QVariant& imported,
                     bool report, bool noCallbacks, int frequency, const QString& iTunesId, const QString& iTunesRef,
                     const QString& title, const QString& albumName, const QString& artistName, int albumId,
                     int artistId, int folderId, const QString& file)
    {
        return m_importStep.AddTitleRow(trackId, refId, existingFile, deleted, imported, report, noCallbacks, frequency,
                                        iTunesId, iTunesRef, title, albumName, artistName, albumId, artistId, folderId,
                                        file);
    }
    // Only a can be changed; b is read. Swapping the two compiles when both are variables and
    // would alter the wrong set.
    static void CompleteEmptyValues(TMergeFileValues& a, const TMergeFileValues& b)
    {
        TMergeImportStep::CompleteEmptyValues(a, b);
    }
    bool CheckFileReadable(const QString& path) { return m_importStep.CheckFileReadable(path); }
    // The static forwarders need no engine, so a caller can use them without paying for the
    // settings copy and the stop word load of the constructor.
    static bool PassesImportFileMasks(const QString& path) { return TMergeImportStep::PassesImportFileMasks(path); }
    bool IsSamplerAlbumName(const QString& name) { return m_importStep.IsSamplerAlbumName(name); }
    // folderId and albumId are references the step can write to. Pass variables of your own, go on
    // with their values after the call, and keep a copy if the folder you asked for is still
    // needed.
    bool FindOrCreateAlbum(int artistId, const QString& name, int& folderId, int& albumId)
    {
        return m_importStep.FindOrCreateAlbum(artistId, name, folderId, albumId);
    }
    // The three texts are references and carry the answer back; the path alone is pure input.
    void GuessTagsFromFileName(const QString& path, QString& artist, QString& album, QString& title)
    {
        m_importStep.GuessTagsFromFileName(path, artist, album, title);
    }
    TFileAssignment TakeAssignmentByFileName(const QString& file) { return m_importStep.TakeAssignmentByFileName(file); }
    void AddTitleToArtistLibrary(int trackId, int artistId) { m_importStep.AddTitleToArtistLibrary(trackId, artistId); }
    void AddUserTagsToTrack(int trackId, const QStringList& tags) { m_importStep.AddUserTagsToTrack(trackId, tags); }
    void WriteAdditionalArtists(int trackId) { m_importStep.WriteAdditionalArtists(trackId); }
    bool IsBetterFile(const QString& file, TMP3UniDACQuery* existing) { return m_importStep.IsBetterFile(file, existing); }
    bool IsBetterFileChecked(const QString& file, TMP3UniDACQuery* existing)
    {
        return m_importStep.IsBetterFileChecked(file, existing);
    }
    // The existing file's duration comes before the new one's. Both are doubles, so the compiler
    // does not notice an exchange.
    static bool PreferByDuration(int mode, double existingDuration, double newDuration)
    {
        return TMergeImportStep::PreferByDuration(mode, existingDuration, newDuration);
    }
    static int DurationWeight(double duration) { return TMergeImportStep::DurationWeight(duration); }
    static int ChannelModeGrade(int channelMode) { return TMergeImportStep::ChannelModeGrade(channelMode); }

    // ---- the import run over folders and lists (TMergeImportRun, MergeImportRun.h) ----
    void ScanFolder(const QString& folders, bool recurse, int untaggedFolderId, int samplerFolderId, int targetFolderId)
    {
        // The folder ids arrive as untagged, sampler, target, the reverse of ImportFileList. With
        // target 1, sampler 2 and untagged 4 the end of this call reads 4, 2, 1, while the list
        // import takes 1, 2, 4. A mix-up compiles and sends files to the wrong folder.
        m_importRun.ScanFolder(folders, recurse, untaggedFolderId, samplerFolderId, targetFolderId);
    }
    void BeginImport(int totalFiles) { m_importRun.BeginImport(totalFiles); }
    // iTunesIds is a pointer so that "no ids" can be told from an empty list; leaving it out
    // passes null. The folder ids run target, sampler, untagged here.
    void ImportFileList(const QList<QPair<QString, int>>& files, int targetFolderId, int samplerFolderId,
                        int untaggedFolderId, const QStringList* iTunesIds = nullptr)
    {
        m_importRun.ImportFileList(files, targetFolderId, samplerFolderId, untaggedFolderId, iTunesIds);
    }
    void CheckReorg() { m_importRun.CheckReorg(); }
    void RunReorgCheck() { m_importRun.RunReorgCheck(); }
    // The ids come before the file list, while ImportFileList has the files first. The pointer
    // types differ, so an exchange of the two does not compile.
    void InternalScanFolder(QList<QPair<QString, int>>* parentResults, const QString& folder, const QStringList* iTunesIds,
                            const QList<QPair<QString, int>>* fileList, bool recurse)
    {
        m_importRun.InternalScanFolder(parentResults, folder, iTunesIds, fileList, recurse);
    }
    int CountFiles(const QString& folders, bool recurse) { return m_importRun.CountFiles(folders, recurse); }
    int CountFolderFiles(const QString& folder, bool recurse) { return m_importRun.CountFolderFiles(folder, recurse); }
    bool ScanFileExists(const QString& path) { return m_importRun.ScanFileExists(path); }
    static bool IsScanSkippedName(const QString& name) { return TMergeImportRun::IsScanSkippedName(name); }
    static bool FolderIniSkips(const QString& folder) { return TMergeImportRun::FolderIniSkips(folder); }
    bool EnterScanFolderOnce(const QString& folder) { return m_importRun.EnterScanFolderOnce(folder); }
    void ReadScanLimits(int minFilesDefault) { m_importRun.ReadScanLimits(minFilesDefault); }
    void PrepareScanRun() { m_importRun.PrepareScanRun(); }
    static QString PortableDeviceRoot() { return TMergeImportRun::PortableDeviceRoot(); }
    static QStringList PortableDevices() { return TMergeImportRun::PortableDevices(); }
    static bool IsPortableDevicePath(const QString& path) { return TMergeImportRun::IsPortableDevicePath(path); }
    static QString DeviceLocalPath(const QString& devicePath) { return TMergeImportRun::DeviceLocalPath(devicePath); }
    // Goes through this engine's import run, unlike the static DeviceLocalPath. Being const, it
    // can be called on an engine that is only being read.
    QString ScanLocalPath(const QString& path) const { return m_importRun.ScanLocalPath(path); }
    // The local root comes back through the reference, since the method itself returns nothing.
    void OpenPortableDevice(const QString& deviceFolder, QString& localRoot)
    {
        m_importRun.OpenPortableDevice(deviceFolder, localRoot);
    }
    bool ImportFromPortableDevice(const QString& deviceFile, QStringList* otherFiles, bool forceImport)
    {
        // Reduced to Taken just as in ImportFile, so callers can treat files from a device and
        // from disk alike.
        return m_importRun.ImportFromPortableDevice(deviceFile, otherFiles, forceImport).Taken;
    }
    bool AttachFolderFiles(const QStringList& files, const QList<QPair<QString, int>>& artists,
                           const QList<QPair<QString, int>>& albums, bool perArtist)
    {
        return m_importRun.AttachFolderFiles(files, artists, albums, perArtist);
    }
    // Four answers come back through references, in the order artist text, artist flag, album
    // flag, album text. The two flags stand side by side and are easily exchanged.
    bool CheckUnknownArtistAlbum(const TAlbumStatList& stats, QString& artist, bool& artistUnknown, bool& albumUnknown,
                                 QString& album)
    {
        return m_importRun.CheckUnknownArtistAlbum(stats, artist, artistUnknown, albumUnknown, album);
    }
    static void ArtistsAlbumsUnderFolder(const QString& file, QList<QPair<QString, int>>& artists,
                                         QList<QPair<QString, int>>& albums)
    {
        TMergeImportRun::ArtistsAlbumsUnderFolder(file, artists, albums);
    }

    // ---- renames and moves (TMergeRenames, MergeRenames.h) ----------------------
    int RenameTitle(int trackId, int folderId, const QString& trackName, int trackNumber, int genreId,
                    const QString& genre, const QString& year, int rating)
    {
        return m_renames.RenameTitle(trackId, folderId, trackName, trackNumber, genreId, genre, year, rating);
    }
    // The ids run track, album, folder, artist, with the folder between album and artist, and the
    // names follow as album, artist. RenameAlbum and ReassignArtistOrAlbum start with the artist
    // instead. All are plain ints, so check the order at each call.
    int ReassignTitle(int trackId, int albumId, int folderId, int artistId, bool forceImport, const QString& albumName,
                      const QString& artistName, bool sampler, bool updateTrackCounts)
    {
        return m_renames.ReassignTitle(trackId, albumId, folderId, artistId, forceImport, albumName, artistName, sampler,
                                       updateTrackCounts);
    }
    void ReassignArtistOrAlbum(int artistId, int albumId, int sourceFolderId, int targetFolderId)
    {
        m_renames.ReassignArtistOrAlbum(artistId, albumId, sourceFolderId, targetFolderId);
    }
    // This one takes track ids, ReassignMoreArtists takes artist ids. Both want the old id first,
    // and the compiler cannot tell the two kinds apart.
    void MoveMoreArtistsToTrack(int oldTrackId, int newTrackId) { m_renames.MoveMoreArtistsToTrack(oldTrackId, newTrackId); }
    void ReassignMoreArtists(int oldArtistId, int newArtistId) { m_renames.ReassignMoreArtists(oldArtistId, newArtistId); }
    static void ResetAlbumCompletion(int albumId) { TMergeRenames::ResetAlbumCompletion(albumId); }
    // The artist is a QVariant, which can also hold no value at all, something an int cannot
    // express. The four flags at the end follow each other without any type difference, so name
    // them at the call when passing literals.
    void RenameAlbum(const QVariant& artistId, int albumId, int folderId, const QString& newName, bool compilation,
                     bool resetOnline, bool forcePreview, bool markReviewed)
    {
        m_renames.RenameAlbum(artistId, albumId, folderId, newName, compilation, resetOnline, forcePreview, markReviewed);
    }
    // Takes the same seven arguments in the same order as MoveSecondaryAlbumRows: the old artist
    // and album, the new artist, album and folder, then the old and the new compilation flag.
    void ReassignAlbum(int oldArtistId, int albumId, int newArtistId, int newAlbumId, int newFolderId,
                       bool oldCompilation, bool newCompilation)
    {
        m_renames.ReassignAlbum(oldArtistId, albumId, newArtistId, newAlbumId, newFolderId, oldCompilation, newCompilation);
    }
    void MoveSecondaryAlbumRows(int oldArtistId, int albumId, int newArtistId, int newAlbumId, int newFolderId,
                                bool oldCompilation, bool newCompilation)
    {
        m_renames.MoveSecondaryAlbumRows(oldArtistId, albumId, newArtistId, newAlbumId, newFolderId, oldCompilation,
                                         newCompilation);
    }
    void RenameArtist(int artistId, int folderId, const QString& newName, bool resetOnline)
    {
        m_renames.RenameArtist(artistId, folderId, newName, resetOnline);
    }
    void ReassignArtist(int oldArtistId, int newArtistId, int sourceFolderId, int targetFolderId)
    {
        m_renames.ReassignArtist(oldArtistId, newArtistId, sourceFolderId, targetFolderId);
    }
    static void DeleteSecondaryRows(const QString& table, const QString& ciColumn, const QString& extraCondition,
                                    int folderId, const QString& ciName)
    {
        TMergeRenames::DeleteSecondaryRows(table, ciColumn, extraCondition, folderId, ciName);
    }
    // Leaving out the condition passes a null QString, for which isEmpty() is true.
    // ChangeArtistMetaData below uses the same default.
    static void ChangeAlbumMetaData(int oldAlbumId, int newAlbumId, const QString& condition = QString())
    {
        TMergeRenames::ChangeAlbumMetaData(oldAlbumId, newAlbumId, condition);
    }
    static void ChangeArtistMetaData(int oldArtistId, int newArtistId, const QString& condition = QString())
    {
        TMergeRenames::ChangeArtistMetaData(oldArtistId, newArtistId, condition);
    }

    // ---- library maintenance (TMergeMaintenance, MergeMaintenance.h) -------------
    void ReassignFolder(int sourceFolderId, int targetFolderId, const QString& albumIds = QString())
    {
        m_maintenance.ReassignFolder(sourceFolderId, targetFolderId, albumIds);
    }
    int RenameFolder(int folderId, const QString& newName, bool forcePreview)
    {
        return m_maintenance.RenameFolder(folderId, newName, forcePreview);
    }
    void MoveFolder(int folderId, int targetFolderId, int mode) { m_maintenance.MoveFolder(folderId, targetFolderId, mode); }
    int CreateRandomLibrary(const QList<int>& titleIds, int count, int maxMinutes, int maxMB, const QString& name,
                            bool clear)
    {
        return m_maintenance.CreateRandomLibrary(titleIds, count, maxMinutes, maxMB, name, clear);
    }
    // The results come back through computed, failed and failedPaths, with the progress callback
    // in between. This forwarder does not zero the two counts, so give it initialised variables.
    void RecalcMD5(bool all, int& computed, const std::function<void(int position, int count)>& progress, int& failed,
                   QStringList* failedPaths)
    {
        m_maintenance.RecalcMD5(all, computed, progress, failed, failedPaths);
    }
    // The caller owns the list, and it is freed with the pointer. ApplySamplerSearchResults takes
    // the same type, so a caller can look through or shorten the list before applying it. Test the
    // pointer before dereferencing it.
    std::unique_ptr<TAutoSearchSamplerDetailList> FindDuplicateAlbumNames(int minCount, int minLength, int maxTracks,
                                                                          int folderId);
    // Takes the list by non-const reference, so its contents may differ after the call. It stays
    // the caller's.
    void ApplySamplerSearchResults(int targetFolderId, TAutoSearchSamplerDetailList& results)
    {
        m_maintenance.ApplySamplerSearchResults(targetFolderId, results);
    }
    // Leaving out the second argument means true; a caller who does not want commits along the way
    // has to pass false itself.
    void NormalizeDiscNumbers(bool onlyPreview, bool commitInBetween = true)
    {
        m_maintenance.NormalizeDiscNumbers(onlyPreview, commitInBetween);
    }
    void ApplyDiscIDToken(const QString& newToken) { m_maintenance.ApplyDiscIDToken(newToken); }
    void DetectMultiDiscAlbums() { m_maintenance.DetectMultiDiscAlbums(); }
    // The default progress is an empty std::function. Calling an empty one throws
    // std::bad_function_call, so the code behind this has to test it before each use.
    void JoinMultiDiscAlbum(int folderId, int artistId, const QString& name, bool recount, bool sequential,
                            const std::function<void(int position, int count)>& progress = {})
    {
        m_maintenance.JoinMultiDiscAlbum(folderId, artistId, name, recount, sequential, progress);
    }
    void SplitArtistsBySeparator(const QString& separator, const QString& artistCondition, const QString& titleCondition)
    {
        m_maintenance.SplitArtistsBySeparator(separator, artistCondition, titleCondition);
    }
    void ApplyPerformerSortOrder(const QString& artistCondition, const QString& titleCondition)
    {
        m_maintenance.ApplyPerformerSortOrder(artistCondition, titleCondition);
    }
    void SplitArtistAtSeparator(int artistId, const QString& artistText, const QString& separator, const QString& joiningText,
                                const QString& condition)
    {
        m_maintenance.SplitArtistAtSeparator(artistId, artistText, separator, joiningText, condition);
    }
    void SplitOneArtist(int artistId, const QString& artistText, const QString& separator, const QString& attribute,
                        const QString& titleCondition)
    {
        // Goes through the method above instead of to the room, with attribute as its joining text
        // and titleCondition as its condition. A change to SplitArtistAtSeparator therefore
        // affects both names.
        SplitArtistAtSeparator(artistId, artistText, separator, attribute, titleCondition);
    }
    void RelocateFolder(const QString& folder, bool flag) { m_maintenance.RelocateFolder(folder, flag); }
    bool RelocateFile(const QString& path, const QString& altPath, int attempt)
    {
        return m_maintenance.RelocateFile(path, altPath, attempt);
    }
    bool RelocateWithoutID3v1(const QString& path, const QString& altPath, int attempt)
    {
        return m_maintenance.RelocateWithoutID3v1(path, altPath, attempt);
    }
    void DeleteFailedTitles() { m_maintenance.DeleteFailedTitles(); }
    void DeleteTitleImmediate(int trackId, bool updateTrackCount) { m_maintenance.DeleteTitleImmediate(trackId, updateTrackCount); }
    static void DeleteMoreArtistsOfFolder(int artistId, int albumId, int trackId, int folderId)
    {
        TMergeMaintenance::DeleteMoreArtistsOfFolder(artistId, albumId, trackId, folderId);
    }
    // The ids run artist, album, track, folder, as in DeleteMoreArtistsOfFolder; that one is
    // static, this one needs an engine.
    void RemoveLyrics(int artistId, int albumId, int trackId, int folderId)
    {
        m_maintenance.RemoveLyrics(artistId, albumId, trackId, folderId);
    }
    void FillMissingGenres(int artistId, const QString& oldGenre, const QString& newGenre, bool allTitles, bool force)
    {
        m_maintenance.FillMissingGenres(artistId, oldGenre, newGenre, allTitles, force);
    }
    static void UpdateTitleFileSize(const QString& fileName, qint64 size) { TMergeMaintenance::UpdateTitleFileSize(fileName, size); }

    // ---- the commit run (TMergeCommitRun, MergeCommitRun.h) --------------------
    void CommitPreview() { m_commitRun.CommitPreview(); }
    void CommitMetadata() { m_commitRun.CommitMetadata(); }
    // This and the next three are references to the commit run's own fields, bound in the
    // constructor, so m_commitRun has to stay declared above them. They show the values as the
    // commit run changes them, and writing through them changes its state.
    int& CommittedTitleCount;
    int& FailedTitleCount;
    // Lives only as long as the engine. Copy the list if the ids are needed after the engine is
    // freed.
    QList<int>& CommittedTrackIds;
    TCommitRows& CommitRows;
    bool CheckIntegrateDuplicateFiles(int artistId, int albumId, const QStringList* extractedFiles)
    {
        return m_commitRun.CheckIntegrateDuplicateFiles(artistId, albumId, extractedFiles);
    }
    void IntegratePicsforCommittedFiles() { m_commitRun.IntegratePicsforCommittedFiles(); }
    static QString ResizePicture(const QString& fileName, int maxWidth, int maxHeight, const QString& targetName,
                                 bool forceJpeg)
    {
        return TMergeCommitRun::ResizePicture(fileName, maxWidth, maxHeight, targetName, forceJpeg);
    }
    // The file names come back through the list reference, so the caller supplies the list and
    // owns it.
    void ExtractDeletedTwinPictures(int trackId, QStringList& files) { m_commitRun.ExtractDeletedTwinPictures(trackId, files); }
    bool VerifyMoveRemovedSource(const QString& source, const QString& target)
    {
        return m_commitRun.VerifyMoveRemovedSource(source, target);
    }
    bool ImportMetaData(const QString& source, int artistId, int albumId, const QString& mask, bool libraryPath)
    {
        return m_commitRun.ImportMetaData(source, artistId, albumId, mask, libraryPath);
    }
    // The row id is 64 bits wide while the album id is an int. The four texts at the end share one
    // type, so only their order tells file name, default target, artist and album apart.
    QString GetSCNTargetFileName(qint64 metadataRowId, int dataType, int albumId, const QString& fileName,
                                 const QString& defaultTarget, const QString& artistName, const QString& albumName)
    {
        return m_commitRun.GetSCNTargetFileName(metadataRowId, dataType, albumId, fileName, defaultTarget, artistName,
                                                albumName);
    }
    bool DeleteTrackFile(const QString& path) { return m_commitRun.DeleteTrackFile(path); }
    static QString FormatOSError(int code) { return TMergeCommitRun::FormatOSError(code); }
    static void DeleteMetadataFileNow(const QString& fileName) { TMergeCommitRun::DeleteMetadataFileNow(fileName); }
    // The id is passed as text, unlike the integer ids elsewhere in this class; a numeric id needs
    // QString::number first.
    void intDeleteMetadataIDImmediate(const QString& dataId) { m_commitRun.intDeleteMetadataIDImmediate(dataId); }
    bool DeleteIntegratedMetaItem(const QString& key) { return m_commitRun.DeleteIntegratedMetaItem(key); }
    bool RemoveEmptyFolderItem(const QString& key) { return m_commitRun.RemoveEmptyFolderItem(key); }
    void SettleCommitJournal() { m_commitRun.SettleCommitJournal(); }
    // Static, so a caller can find out the journal's name without building an engine;
    // SettleCommitJournal does need one.
    static QString CommitJournalFileName() { return TMergeCommitRun::CommitJournalFileName(); }
};
