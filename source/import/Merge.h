#pragma once
// TMerge, the library's write service. A caller creates its own engine, sets
// options, folder ids and events, runs one or a few operations and frees it.
// The engine works on the caller's thread over the global connection and is
// used by one thread at a time.
#include "import/MergeCommitRun.h"
#include "import/MergeContext.h"
#include "import/MergeImportStep.h"

class TMerge : public TMergeContext {
private:
    TMergeImportStep m_importStep;
    TMergeCommitRun m_commitRun;

public:
    TMerge();

    // ---- the import step (TMergeImportStep, MergeImportStep.h) -------------------
    bool ImportFile(const QString& file, QStringList* otherFiles, bool forceImport)
    {
        return m_importStep.ImportFile(file, otherFiles, forceImport);
    }
    bool ProcessFile(const TMergeFileValues& values, const QString& file, int folderId, const QString& puid,
                     bool forceImport, int useTrack, const QString& orgFN, bool sampler, bool samplerDetection)
    {
        return m_importStep.ProcessFile(values, file, folderId, puid, forceImport, useTrack, orgFN, sampler,
                                        samplerDetection);
    }
    // The same with the engine's current file values.
    bool ProcessFile(const QString& file, int folderId, const QString& puid, bool forceImport, int useTrack,
                     const QString& orgFN, bool sampler, bool samplerDetection)
    {
        return ProcessFile(SaveFileValues(), file, folderId, puid, forceImport, useTrack, orgFN, sampler, samplerDetection);
    }
    bool AddTitleRow(int trackId, int refId, const QString& existingFile, bool deleted, const QVariant& imported,
                     bool report, bool noCallbacks, int frequency, const QString& iTunesId, const QString& iTunesRef,
                     const QString& title, const QString& albumName, const QString& artistName, int albumId,
                     int artistId, int folderId, const QString& file)
    {
        return m_importStep.AddTitleRow(trackId, refId, existingFile, deleted, imported, report, noCallbacks, frequency,
                                        iTunesId, iTunesRef, title, albumName, artistName, albumId, artistId, folderId,
                                        file);
    }
    static void CompleteEmptyValues(TMergeFileValues& a, const TMergeFileValues& b)
    {
        TMergeImportStep::CompleteEmptyValues(a, b);
    }
    bool CheckFileReadable(const QString& path) { return m_importStep.CheckFileReadable(path); }
    static bool PassesImportFileMasks(const QString& path) { return TMergeImportStep::PassesImportFileMasks(path); }
    bool IsSamplerAlbumName(const QString& name) { return m_importStep.IsSamplerAlbumName(name); }
    bool FindOrCreateAlbum(int artistId, const QString& name, int& folderId, int& albumId)
    {
        return m_importStep.FindOrCreateAlbum(artistId, name, folderId, albumId);
    }
    void GuessTagsFromFileName(const QString& path, QString& artist, QString& album, QString& title)
    {
        m_importStep.GuessTagsFromFileName(path, artist, album, title);
    }
    void TakeAssignmentByFileName(const QString& file) { m_importStep.TakeAssignmentByFileName(file); }
    void AddTitleToArtistLibrary(int trackId, int artistId) { m_importStep.AddTitleToArtistLibrary(trackId, artistId); }
    void AddUserTagsToTrack(int trackId, const QStringList& tags) { m_importStep.AddUserTagsToTrack(trackId, tags); }
    void WriteAdditionalArtists(int trackId) { m_importStep.WriteAdditionalArtists(trackId); }
    bool IsBetterFile(const QString& file, TMP3UniDACQuery* existing) { return m_importStep.IsBetterFile(file, existing); }
    bool IsBetterFileChecked(const QString& file, TMP3UniDACQuery* existing)
    {
        return m_importStep.IsBetterFileChecked(file, existing);
    }
    static bool PreferByDuration(int mode, double existingDuration, double newDuration)
    {
        return TMergeImportStep::PreferByDuration(mode, existingDuration, newDuration);
    }
    static int DurationWeight(double duration) { return TMergeImportStep::DurationWeight(duration); }
    static int ChannelModeGrade(int channelMode) { return TMergeImportStep::ChannelModeGrade(channelMode); }

    // ---- the commit run (TMergeCommitRun, MergeCommitRun.h) --------------------
    void CommitPreview() { m_commitRun.CommitPreview(); }
    void CommitMetadata() { m_commitRun.CommitMetadata(); }
    int& CommittedTitleCount;
    int& FailedTitleCount;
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
    void ExtractDeletedTwinPictures(int trackId, QStringList& files) { m_commitRun.ExtractDeletedTwinPictures(trackId, files); }
    bool VerifyMoveRemovedSource(const QString& source, const QString& target)
    {
        return m_commitRun.VerifyMoveRemovedSource(source, target);
    }
    bool ImportMetaData(const QString& source, int artistId, int albumId, const QString& mask, bool libraryPath)
    {
        return m_commitRun.ImportMetaData(source, artistId, albumId, mask, libraryPath);
    }
    QString GetSCNTargetFileName(qint64 metadataRowId, int dataType, int albumId, const QString& fileName,
                                 const QString& defaultTarget, const QString& artistName, const QString& albumName)
    {
        return m_commitRun.GetSCNTargetFileName(metadataRowId, dataType, albumId, fileName, defaultTarget, artistName,
                                                albumName);
    }
    bool DeleteTrackFile(const QString& path) { return m_commitRun.DeleteTrackFile(path); }
    static QString FormatOSError(int code) { return TMergeCommitRun::FormatOSError(code); }
    static void DeleteMetadataFileNow(const QString& fileName) { TMergeCommitRun::DeleteMetadataFileNow(fileName); }
    void intDeleteMetadataIDImmediate(const QString& dataId) { m_commitRun.intDeleteMetadataIDImmediate(dataId); }
    bool DeleteIntegratedMetaItem(const QString& key) { return m_commitRun.DeleteIntegratedMetaItem(key); }
    bool RemoveEmptyFolderItem(const QString& key) { return m_commitRun.RemoveEmptyFolderItem(key); }
    void SettleCommitJournal() { m_commitRun.SettleCommitJournal(); }
    static QString CommitJournalFileName() { return TMergeCommitRun::CommitJournalFileName(); }
};
