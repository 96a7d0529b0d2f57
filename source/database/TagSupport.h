#pragma once
// User tags, libraries and system tags over the tables tags, tagrel,
// taggroups and grouprel. A library is a tag in group 1 (tag 1 is the main
// library), a system tag one in group 2; both carry names that begin with the
// system-name prefix, a single blank, which user tag names cannot hold.
// Every operation works on the global connection, on the main thread.
#include "core/Errors.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDebugAdoQuery;
class TCaseInsensitiveWideStringHashMap;

// Raised when a new tag name fails the name check.
class EInvalidTag : public EMelomark {
public:
    EInvalidTag();
};

// One entry of a tag list: the name and the tag id (0 while unresolved).
struct TTagEntry {
    QString Name;
    int Id = 0;
};
using TTagList = QList<TTagEntry>;

// (position, maximum); (-1, -1) ends the display.
using TTagProgress = std::function<void(int position, int maximum)>;

class TTagSupport {
public:
    // The system-name prefix that begins the names of libraries and system tags.
    static QString SystemNamePrefix();
    static QString MainLibraryName();
    static QString InvalidTagMessage();

    // --- tags and libraries
    static int GetTagID(const QString& name, bool create, bool skipNameCheck);
    static void GetTagIDs(TTagList& list, bool create);
    static QString GetTagName(int tagId);
    static void CreateTagWithID(int tagId, const QString& name);
    static void AppendTagRow(TDebugAdoQuery& query, const QString& name, int tagId);
    static bool IsValidTagName(const QString& name);
    // The id the tag has afterwards; 0 when the user declined a large merge.
    static int RenameTag(int oldId, const QString& newName, bool checkName);
    static void DeleteTag(int tagId);
    static void AddTagToGroup(int tagId, int groupId);
    static void GetTagsOfGroup(int groupId, TTagList& list);
    static void GetTagList(bool libraries, bool systemTags, TTagList& list);
    static bool IsLibraryOrSystemTag(int tagId);
    static int GetPlaylistTagID();
    static int GetRegexTagID();
    static void GetAllTags(TTagList& list, bool includeDeleted);
    static void GetUngroupedTags(TTagList& list);
    static void CommitTags();
    static void CommitTag(int tagId);
    static void Rollback();
    // Sorted ids without duplicates.
    static void GetUncommittedTagIDs(QList<int>& list);
    static int GetNumberOfUncommittedTags();
    static QString GetLibraryTagCondition();

    // --- tag texts and filter expressions
    static void ParseTagNames(const QString& text, TTagList& list);
    static QString TagNamesToText(const TTagList& list);
    // createMissing false: a name no tag carries becomes id 0, which no
    // title has, instead of a new tag (a search must not write).
    static QString NormalizeTagExpression(const QString& expression, bool createMissing = true);
    static QString BuildTagFilter(const QString& tableName, bool includePreview, const QString& expression,
                                  bool includeDeleted);
    // "ÿ##:" + id: a tag given by id in a list or an expression.
    static QString TagIdReference(int tagId);

    // --- assignments, lists and statistics
    static void AddTagToTrack(int trackId, int tagId);
    static void AddTagsToTrack(int trackId, TTagList& tags);
    static void AddTagsToTracks(const QList<int>& tracks, TTagList& tags, const TTagProgress& progress = {});
    static void RemoveTagFromTrack(int trackId, int tagId);
    static void RemoveTagsFromTracks(const QList<int>& tracks, TTagList& tags);
    static void RemoveTagsOfTracks(const QList<int>& tracks);
    static void DeleteTagsOfTrack(int trackId);
    static void DeleteTagRows(int tagId);
    static void MoveTagsToTrack(int fromTrackId, int toTrackId);
    static bool TrackHasTag(int trackId, int tagId);
    static void GetTracksOfTag(int tagId, QList<int>& tracks);
    static void GetTagsOfTrack(int trackId, bool includeDeleted, TTagList& list, bool libraries, bool userTags,
                               bool includePreview);
    static void GetTagsOfTracks(const QList<int>& tracks, bool includeDeleted, TTagList& list, bool libraries,
                                bool userTags, bool includePreview);
    static void GetLibrariesOfTrack(int trackId, bool includeDeleted, TTagList& list, bool includePreview);
    static void GetUserTagsOfTracks(const QList<int>& tracks, bool includeDeleted, TTagList& list,
                                    bool includePreview);
    static void GetUserTagTextOfTrack(int trackId, bool includeDeleted, QString& text, bool includePreview);
    // groupId -1: the tags in no group.
    static void GetTagsOfTrackInGroup(int trackId, bool includeDeleted, TTagList& list, int groupId,
                                      bool includePreview);
    static bool ListHasTagID(int tagId, const TTagList& list);
    // User tags (name, number of assignment rows), sorted by name.
    static void GetTagStats(TTagList& list);
    static void GetTrackStatsOfTag(int tagId, int& count, double& duration, double& size);
    static QString GetTrackStatsSQL(int tagId);
    // (album id, number of main live titles of it carrying the tag).
    static void GetAlbumCountsOfTag(int tagId, QList<QPair<int, int>>& list);
    static QString GetTagIDCondition(const TTagList& list);
    static QString GetTrackIDCondition(const QList<int>& tracks, int first, int last);
    static QString TagIDsToText(const TTagList& list);

    // --- backup files
    static void ExportTaggedFiles(const QString& folder, const TTagList* tags, QStringList* writtenFiles,
                                  const TTagProgress& progress = {});
    static QString GetTagBackupFileName(const QString& folder, int tagId, bool deleteExisting);
    static void PurgeTagBackupFiles();
    // Returns the number of backup files restored. fileMap: file name -> track id.
    static int RestoreTagBackups(const QString& folder, TCaseInsensitiveWideStringHashMap& fileMap, bool silent,
                                 int progressStart = 0, const TTagProgress& progress = {},
                                 const TTagList* tags = nullptr);
    // The restore's map: file name (or the source file name while the title
    // has no file of its own) -> track id of every live main title.
    // Progress runs from 0 to 30 of 100.
    static void FillTitleFileMap(TCaseInsensitiveWideStringHashMap& fileMap, const TTagProgress& progress = {});
    static int RestoreTagFromFile(const QString& path, TCaseInsensitiveWideStringHashMap& fileMap, int top = 100,
                                  int base = 0, const TTagProgress& progress = {});
    static void ReportProgress(qint64 position, qint64 maximum, double& lastReport, const TTagProgress& progress,
                               int top, int base);

private:
    // Tags changed and uncommitted changes exist.
    static void notifyChanged(const QList<int>& tagIds);
};

// A savepoint of its own inside whatever transaction is open: rolling it
// back undoes only the work done since it was set, never the pending work of
// the session. Rolled back when it goes out of scope unreleased.
class TLocalSavepoint {
public:
    TLocalSavepoint();
    ~TLocalSavepoint();
    TLocalSavepoint(const TLocalSavepoint&) = delete;
    TLocalSavepoint& operator=(const TLocalSavepoint&) = delete;
    void Release();
    void Rollback();

private:
    QString m_name;
    bool m_open = false;
};

// The hidden tag backup folder of the library (setting TargetDir +
// ".Melomk.tag/"), created when missing.
QString GetTagMarkerFileName();
void SetIncrementalTagBackup(bool value);
bool GetIncrementalTagBackup();
