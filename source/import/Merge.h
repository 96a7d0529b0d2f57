#pragma once
// TMerge, the library's write service. A caller creates its own engine, sets
// options, folder ids and events, runs one or a few operations and frees it.
// The engine works on the caller's thread over the global connection and is
// used by one thread at a time.
#include "import/MergeCommitRun.h"
#include "import/MergeContext.h"

class TMerge : public TMergeContext {
private:
    TMergeCommitRun m_commitRun;

public:
    TMerge();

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
