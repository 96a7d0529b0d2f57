#pragma once
// The import step: one file from its values to a preview title row, a
// replaced title or a duplicate recorded in the trash folder
// (MergeProcess.cpp: ImportFile, ProcessFile and its steps; MergeImport.cpp:
// the row writer and the file's assignment; MergeQuality.cpp: which of two
// files is the better one; MergeImportDuplicates.cpp: the content steps of
// the duplicate search, the append query, pictures from a file). Options,
// events, caches and the file values being worked on are the engine's
// context; what one file's step decides comes back as its result, and the
// room's own state is what the step measures of the file.
#include "import/MergeContext.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TDebugAdoQuery;
class TMP3UniDACQuery;

// The artist and album a file belongs to before the step chooses (-1: the
// step chooses by the file's names).
struct TFileAssignment {
    int ArtistId = -1;
    int AlbumId = -1;
};

// What ProcessFile did with a file.
struct TProcessFileResult {
    // The file holds the title now: false when it duplicates a title that
    // stays (it is recorded in the trash folder, or it is that title's file)
    // or its album is complete.
    bool Written = false;
    // The title the file became or met (-1 none).
    int TitleId = -1;
    // The file replaced a title or was recorded as the duplicate of one.
    bool Replaced = false;
    // Where the step put the file: its artist and album (-1 when not chosen)
    // and whether it counts as a compilation's file.
    int ArtistId = -1;
    int AlbumId = -1;
    bool Compilation = false;
};

// What ImportFile did with a file.
struct TImportFileResult {
    // The file's tags were read and it went on to ProcessFile or the
    // untagged handling.
    bool Taken = false;
    // A music file the import refused (unreadable, cut off, of another type
    // than its name); the reason is in the context's LastImportError.
    bool Refused = false;
    // ProcessFile's choice of artist and album (-1 when the file did not get
    // that far) and whether the file counts as a compilation's file.
    int ArtistId = -1;
    int AlbumId = -1;
    bool Compilation = false;
};

class TMergeImportStep {
public:
    explicit TMergeImportStep(TMergeContext& context);
    TMergeImportStep(const TMergeImportStep&) = delete;
    TMergeImportStep& operator=(const TMergeImportStep&) = delete;

    // Files that are no music go to otherFiles (may be null). Raises
    // EFileNotFoundException for a missing file.
    TImportFileResult ImportFile(const QString& file, QStringList* otherFiles, bool forceImport);
    // The file with its values (tags, or a title row's values) becomes a
    // preview title row, replaces a title or is recorded as a duplicate.
    // The values become the context's file values, which the step completes
    // and changes. A title of the same name met in the album is the better
    // file's: forceImport takes the file without comparing, useTrack is the
    // title id a written row keeps (-1: the met title's, or a new one), and
    // assignment names the artist and album the file belongs to.
    TProcessFileResult ProcessFile(const TMergeFileValues& values, const QString& file, int folderId, const QString& puid,
                                   bool forceImport, int useTrack, const QString& orgFN, bool sampler, bool samplerDetection,
                                   const TFileAssignment& assignment = {});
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
    // The artist and album of a title of the same file name, while
    // ReuseKnownFileAssignment is on (else none).
    TFileAssignment TakeAssignmentByFileName(const QString& file);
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

private:
    // The step of ImportFile that finds a title of the file's MD5 in the
    // target or compilation folder: true when the import ends there (the
    // file is that title's, or its twin, recorded and reported).
    bool meetMD5Twin(const QString& file);
    // Steps of ProcessFile (MergeProcess.cpp): where the file goes, whether a
    // title of it exists, and the preview row it becomes.
    struct TProcessFileState;
    void processChooseArtistAndAlbum(TProcessFileState& ps, int folderId, bool sampler, bool samplerDetection,
                                     const QString& albumArtist, const TFileAssignment& assignment);
    void processApplyArtistDefaults(const TProcessFileState& ps);
    // The condition under which a title of the file's values duplicates one
    // in the file's album of the target folder: the SQL with the values
    // written in (cond), and with them bound (boundCond, condParams).
    void processDuplicateCondition(const TProcessFileState& ps, QString& cond, QString& boundCond,
                                   QVariantList& condParams) const;
    // The content steps of the duplicate search (easy compare, checksums,
    // acoustic ids) over the rows found.
    void processCompareDuplicateContent(TProcessFileState& ps, TDebugAdoQuery& found, const QString& puid,
                                        QString& cond);
    void processCheckCompleteAlbum(TProcessFileState& ps);
    // A title of the file's name met in its album: the better file keeps the
    // title, the other one is recorded in the trash folder. False when the
    // found title holds this very file (ProcessFile ends with false).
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
