#pragma once
#include "import/MergeContext.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class TID3Access;
class TMergeMaintenance;
class TMP3UniDACQuery;
class TSafeTagWrite;

// The commit run (MergeCommit*.cpp): the preview titles' files go to their
// target paths with the rows' values in their tags, deleted titles lose
// their files, the metadata files follow, and the rows are finalised (the
// albums are normalised first, by the maintenance room). Its
// own state is the bookkeeping of one run; options, events, caches and the
// connection helpers are the engine's context.
class TMergeCommitRun {
public:
    TMergeCommitRun(TMergeContext& context, TMergeMaintenance& maintenance);
    TMergeCommitRun(const TMergeCommitRun&) = delete;
    TMergeCommitRun& operator=(const TMergeCommitRun&) = delete;
    // The state the steps of one run share.
    struct TCommitRunState;

    // The commit run: every preview title's file goes to its target path and
    // gets the row's values in its tag, deleted titles lose their files, and
    // the rows are finalised. Raises when a phase fails; what was committed
    // before stays committed.
    void CommitPreview();
    // Titles the last run committed and titles it left with commitfailed = 1.
    int CommittedTitleCount = 0;
    int FailedTitleCount = 0;
    // The ids of the titles the last run committed.
    QList<int> CommittedTrackIds;
    // Commits the preview metadata rows and removes the deleted ones.
    void CommitMetadata();

private:
    // Steps of CommitMetadata (MergeCommitMetadata.cpp).
    struct TMetadataCommitState;
    // One row done: progress, and a real commit every 1000 rows.
    void metadataTick(TMetadataCommitState& ms);
    void metadataReport(TCommitLogCode code, const QString& file, const QString& message, const QString& file2);
    // Moves (own file or DeleteSourceFiles) or copies one file; true when it is at target.
    bool metadataPlaceFile(TMetadataCommitState& ms, qint64 rowId, const QString& source, const QString& target,
                           bool hasCommitted, bool shared);
    // Places the file unless the row is done already, then points the row at
    // its target; the path it ends at counts as handled either way.
    void metadataFinishRow(TMetadataCommitState& ms, qint64 rowId, const QString& source, const QString& target,
                           bool rowDone, bool hasCommitted, bool shared);
    // A play list written anew with the names its titles get; true when written.
    bool metadataRewritePlaylist(TMetadataCommitState& ms, TMP3UniDACQuery& row, const QString& source,
                                 QString& target, bool hasCommitted);
    void metadataCommitAlbumFiles(TMetadataCommitState& ms);
    void metadataCommitAlbumFile(TMetadataCommitState& ms, TMP3UniDACQuery& row, qint64 rowId, const QString& source);
    // The folder an album file goes to, ending with "/".
    QString metadataAlbumFolder(TMetadataCommitState& ms, TMP3UniDACQuery& row, int albumId, bool sampler,
                                const QString& artistName, const QString& albumName, const QString& albumArtist,
                                const QString& source);
    void metadataCommitOtherFiles(TMetadataCommitState& ms);
    void metadataCommitOtherFile(TMetadataCommitState& ms, TMP3UniDACQuery& row, qint64 rowId, const QString& source);
    // The folder of the artist's files; empty when the artist has no album in a folder.
    QString metadataArtistFolder(TMetadataCommitState& ms, int artistId, const QString& source);
    void metadataDeleteQueuedSources(TMetadataCommitState& ms);
    void metadataRemoveDeletedRows(TMetadataCommitState& ms);

public:
    // Pictures: embeds album and artist pictures and the extracted
    // files into the open file of the tag facade; true when one was added.
    bool CheckIntegrateDuplicateFiles(int artistId, int albumId, const QStringList* extractedFiles);
    void IntegratePicsforCommittedFiles();
    // Scales a picture to fit (or converts it to JPEG); the path of the result.
    static QString ResizePicture(const QString& fileName, int maxWidth, int maxHeight, const QString& targetName,
                                 bool forceJpeg);
    // The embedded pictures of the title's deleted twin row, as files in Filedata2.
    void ExtractDeletedTwinPictures(int trackId, QStringList& files);
    // After a failed move: true when the source is gone and the target holds it.
    bool VerifyMoveRemovedSource(const QString& source, const QString& target);
    // Copies a picture next to an album and registers it; false for a duplicate.
    bool ImportMetaData(const QString& source, int artistId, int albumId, const QString& mask, bool libraryPath);
    // The target of a ".scn" companion: built like the file of its title.
    QString GetSCNTargetFileName(qint64 metadataRowId, int dataType, int albumId, const QString& fileName,
                                 const QString& defaultTarget, const QString& artistName, const QString& albumName);
    // Deletes a file (true also when it is missing, with last error ENOENT).
    bool DeleteTrackFile(const QString& path);
    // "" for 0, else " (code:system text)".
    static QString FormatOSError(int code);
    static void DeleteMetadataFileNow(const QString& fileName);
    void intDeleteMetadataIDImmediate(const QString& dataId);
    // Callbacks over the engine's maps; each answers true (go on).
    bool DeleteIntegratedMetaItem(const QString& key);
    bool RemoveEmptyFolderItem(const QString& key);
    // Metadata ids whose pictures are now embedded (deleted at the end of a run).
    QStringList IntegratedMetadataIDs;
    // The interrupted run's journal: settles every entry and deletes it.
    void SettleCommitJournal();
    static QString CommitJournalFileName();
    // Placed-path bookkeeping of one run (case-insensitive keys).
    QSet<QString> CommittedPaths;
    QStringList CommitSourceFolders;
    QSet<QString> SpellingAdjustedFolders;
    QStringList ExtractedPictures;
    QStringList DeletedTwinPictures;
    QString SelectionAlbums;
    QString CommitTempPicFolder;
    void commitFilePhase(TCommitRunState& st);
    void commitTitle(TMP3UniDACQuery& row, TCommitRunState& st);
    bool commitWriteTags(TMP3UniDACQuery& row, TCommitRunState& st, const QString& target, bool inPlace,
                         bool& picturesChanged, int& pictureCount);

private:
    // Phases of CommitPreview (MergeCommit.cpp).
    void commitStatus(const QString& text);
    // Counts, settings log, the tag lock (locked is set once it is taken)
    // and the settled journal of an interrupted run.
    void commitOpenRun(TCommitRunState& st, TID3Access& tags, bool& locked);
    void commitNormaliseAlbums();
    void commitStartLog();
    // Pictures, statistics, play lists, tags, analysis data and metadata
    // files before the titles; noFolderInfo is the setting NoFolderInfo.
    void commitPreparatoryPhases(TCommitRunState& st, bool& noFolderInfo);
    void commitFilesAndFinish(TCommitRunState& st, bool noFolderInfo);
    void commitPrepareFilePhase(TCommitRunState& st);
    void commitBackupTags(TCommitRunState& st);
    void commitCloseRun(TCommitRunState& st, TID3Access& tags, bool locked, bool raised);
    // Pieces of commitTitle (MergeCommitTitle.cpp).
    struct TCommitTitleFile;
    // The title's paths after a folder move of its own target folder.
    void commitFollowOwnFolders(TCommitTitleFile& tf);
    void commitLoadArtist(TCommitRunState& st, int artistId);
    void commitLoadAlbum(TCommitRunState& st, int albumId);
    void commitMarkTitleFailed(TMP3UniDACQuery& row);
    // Sets the album name the tag gets (st.TagAlbumName); answers the one the path gets.
    QString commitAlbumNames(TCommitRunState& st, const QString& albumName);
    void commitTitleInPlace(TMP3UniDACQuery& row, TCommitRunState& st, TCommitTitleFile& tf);
    void commitTitleToTarget(TMP3UniDACQuery& row, TCommitRunState& st, TCommitTitleFile& tf);
    // True when the file is at the target.
    bool commitMoveCommittedFile(TCommitTitleFile& tf);
    bool commitPlaceSourceFile(TCommitTitleFile& tf);
    void commitPostTitleRow(TMP3UniDACQuery& row, const TCommitTitleFile& tf, const QString& md5);
    // A title whose file becomes a new copy of its source: the copy is made
    // and tagged in one safe tag write and gets its name only when both
    // succeeded (true); otherwise nothing is at the target.
    bool commitCopyWithTags(TMP3UniDACQuery& row, TCommitRunState& st, TCommitTitleFile& tf);
    // Writes the title's tags into the working copy of a begun safe tag
    // write, then finishes or discards it; true when the tags were written.
    bool commitTagsInto(TMP3UniDACQuery& row, TCommitRunState& st, TSafeTagWrite& safe, bool inPlace,
                        bool& picturesChanged, int& pictureCount);

public:
    void commitDeletedFiles(TCommitRunState& st);
    void commitEmptyFolders(TCommitRunState& st);
    void commitFinalise(TCommitRunState& st);
    // Releases the run's level; a real commit at the latest after
    // CommitDurableEvery titles or a second (force: now).
    void commitDurable(bool force = true);
    // The real commit of the run's work so far, and the next transaction.
    void commitNextTransaction();
    // The rows the current commit run works on (CommitRows.h).
    TCommitRows CommitRows;
    int m_uncommittedTitles = 0;
    // Folders whose new entries reach the disk before the next real commit.
    QSet<QString> FoldersToSync;
    // Copies placed since the last real commit whose data are not synced
    // yet (their sources stay): synced together before the rows that name
    // them are committed.
    QSet<QString> UnsyncedCopies;
    // Writes the batch to disk: the journal, the unsynced copies, the
    // folders' entries. Throws when a copy cannot be synced.
    void commitSyncBatch();
    // The journal is written without a sync; it reaches the disk before
    // anything that needs it there (a rename or move, the batch sync).
    void commitJournalSync();
    bool m_journalDirty = false;
    qint64 m_lastDurableMs = 0;
    bool commitCopyFile(const QString& source, const QString& target);
    // Logs why a copy of source to target failed (LastFileError).
    void commitLogCopyFailure(const QString& source, const QString& target);
    bool commitMoveFile(const QString& source, const QString& target);
    bool commitRenameFile(const QString& source, const QString& target);
    // Letter case of the target's folders (MergeCommitFolderCase.cpp): once
    // per folder and run, the parts below the library root that exist in
    // another spelling are renamed to the wanted one, or merged into the
    // folder of the wanted spelling where it exists; rows and paths follow.
    void commitAdjustFolderSpelling(const QString& folder);
    // False when the folder keeps its name (logged, last error set).
    bool commitRenameFolder(const QString& from, const QString& to);
    // Moves every entry of from into to; an entry whose name is taken there
    // stays (a folder of that name is merged in turn).
    void commitMergeFolder(const QString& from, const QString& to);
    // The library's rows and the run's own paths take the entry's new name.
    void commitFollowFolderMove(const QString& from, const QString& to);
    // A path noted before folders of the run moved, as it is now.
    QString commitRenamedPath(const QString& path) const;
    // A folder move of an interrupted run: finished where it was cut short
    // (last: it was the run's last step), followed by the rows when it took
    // place; true then.
    bool commitSettleFolderEntry(const QString& from, const QString& to, bool last);
    void commitJournalAppendFolder(const QString& from, const QString& to);
    // The folder moves of this run in order (without trailing "/").
    QList<QPair<QString, QString>> RenamedFolders;
    // Folders (case-insensitive keys) whose spelling this run has settled.
    QSet<QString> CaseSettledFolders;
    void commitJournalAppend(qint64 rowId, const QString& current, const QString& target);
    // The tag write of target goes to working, which replaces target once
    // checked; an interrupted run's working copy is discarded.
    void commitJournalAppendTagWrite(const QString& target, const QString& working);
    void commitJournalWrite(const QByteArray& line);
    // The journal's path, looked up once per run (the settings say where it is).
    const QString& commitJournalName();
    QString m_journalName;
    // A file the journal found placed still holds the title's audio (the
    // checksum stored for the title, where there is one); damage says what
    // is wrong.
    bool placedFileSound(qint64 rowId, const QString& path, QString& damage);
    // Files the settled journal left unassigned, with what is wrong with them:
    // each gets a row in the run's log.
    QList<QPair<QString, QString>> SettleFailures;
    void addSourceFolder(const QString& path);


private:
    TMergeContext& C;
    // The album normalisation before the titles.
    TMergeMaintenance& m_maintenance;
};

