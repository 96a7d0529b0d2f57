#pragma once
// The import step: one file from its values to a preview title row, a
// replaced title or a duplicate recorded in the trash folder
// (MergeProcess.cpp: ImportFile, ProcessFile and its steps; MergeImport.cpp:
// the row writer and the file's assignment; MergeQuality.cpp: which of two
// files is the better one; MergeImportDuplicates.cpp: the content steps of
// the duplicate search, the append query, pictures from a file). Options,
// events, caches, run results and the file values being worked on are the
// engine's context; the room's own state is what one file's step measures.
#include "import/MergeContext.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TDebugAdoQuery;
class TMP3UniDACQuery;

class TMergeImportStep {
public:
    explicit TMergeImportStep(TMergeContext& context);
    TMergeImportStep(const TMergeImportStep&) = delete;
    TMergeImportStep& operator=(const TMergeImportStep&) = delete;

    // True when the file's tags were read and it went on to ProcessFile or
    // the untagged handling. Files that are no music go to otherFiles (may
    // be null). Raises EFileNotFoundException for a missing file.
    bool ImportFile(const QString& file, QStringList* otherFiles, bool forceImport);
    // The file with its values (tags, or a title row's values) becomes a
    // preview title row, replaces a title or is recorded as a duplicate;
    // false when the file duplicates a title that stays. The values become
    // the context's file values, which the step completes and changes.
    bool ProcessFile(const TMergeFileValues& values, const QString& file, int folderId, const QString& puid,
                     bool forceImport, int useTrack, const QString& orgFN, bool sampler, bool samplerDetection);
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

    // ---- duplicate quality comparison (MergeQuality.cpp) -----------------------
    // The existing row: an open query on a title row.
    bool IsBetterFile(const QString& file, TMP3UniDACQuery* existing);
    bool IsBetterFileChecked(const QString& file, TMP3UniDACQuery* existing);
    static bool PreferByDuration(int mode, double existingDuration, double newDuration);
    static int DurationWeight(double duration);
    static int ChannelModeGrade(int channelMode);

    // Steps of ProcessFile's duplicate search over its found rows: each may
    // narrow the condition and search again (k and found change). CheckDupMD5
    // is true when both files have the same content.
    bool CheckDupMD5(const QString& file, TDebugAdoQuery& found, QString& condition, int& k, int keyMode);
    void CheckDupPuid(const QString& file, const QString& puid, TDebugAdoQuery& found, QString& condition, int& k,
                      int keyMode);
    // The embedded pictures of the file open in the tag access become album
    // pictures of the album (files under "Filedata/ARTIST/ALBUM/").
    void ExtractFilePictures(int artistId, int albumId);
    // The open query for appending title rows; opened once and renewed now
    // and then, so that each imported file spares the opening.
    TDebugAdoQuery& TitleAppendQuery();

    // ---- pieces of ProcessFile that a title rename shares ------------------------
    // Forgets what the step measured of the last file (its acoustic id).
    void ClearStepMeasures();
    // The condition under which a title of the values duplicates one in the
    // album (artistId, albumId) of the target folder: the SQL with the values
    // written in (cond), and with them bound (boundCond, condParams).
    void DuplicateCondition(const TMergeFileValues& v, int artistId, int albumId, int target, bool compilation,
                            QString& cond, QString& boundCond, QVariantList& condParams) const;
    // The content steps of the duplicate search (easy compare, checksums,
    // acoustic ids) over the rows found; the search's answer after them.
    // They read the context's file values.
    int CompareDuplicateContent(const QString& file, TDebugAdoQuery& found, const QString& puid, QString& cond, int match,
                                int mode);
    // The columns of a new preview title row of the file with the values v;
    // fileName is the row's committed path (empty for none yet).
    void FillTitleRow(TDebugAdoQuery& q, const TMergeFileValues& v, int trackId, int artistId, int albumId,
                      const QString& file, const QString& fileName, double imported, double replaced, double changed,
                      bool isMain);

private:
    // The step of ImportFile that finds a title of the file's MD5 in the
    // target or compilation folder: true when the import ends there (the
    // file is that title's, or its twin, recorded and reported).
    bool meetMD5Twin(const QString& file);
    // Steps of ProcessFile (MergeProcess.cpp): where the file goes, whether a
    // title of it exists, and the preview row it becomes.
    struct TProcessFileState;
    void processChooseArtistAndAlbum(TProcessFileState& ps, int folderId, bool sampler, bool samplerDetection,
                                     const QString& albumArtist);
    void processApplyArtistDefaults(const TProcessFileState& ps);
    void processDuplicateCondition(const TProcessFileState& ps, QString& cond, QString& boundCond,
                                   QVariantList& condParams) const;
    void processCompareDuplicateContent(TProcessFileState& ps, TDebugAdoQuery& found, const QString& puid,
                                        QString& cond);
    void processCheckCompleteAlbum(TProcessFileState& ps);
    // False when the found title holds this very file (ProcessFile ends with false).
    bool processMeetExistingTitle(TProcessFileState& ps, TDebugAdoQuery& found);
    void processRetireExistingTitle(TProcessFileState& ps, TDebugAdoQuery& found);
    void processAppendTitleRow(TProcessFileState& ps, const QString& orgFN);
    void processFillTitleRow(TDebugAdoQuery& q, const TProcessFileState& ps, const QString& orgFN, double imported,
                             double replaced, double changed, bool isMain);

    TMergeContext& C;
    // The acoustic id that CheckDupPuid measured for the current file; the
    // row writer stores it (state null: none measured).
    QString m_stepPuid;
    QVariant m_stepPuidState;
    std::shared_ptr<TDebugAdoQuery> m_titleAppend;
    const void* m_titleAppendConnection = nullptr;
    int m_titleAppendPosts = 0;
    // The file whose cutoff frequency was measured last.
    QString m_lastAnalysedFile;
};
