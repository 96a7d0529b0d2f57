#pragma once
// The library maintenance: folder moves and renames (MergeMaintFolders.cpp),
// checksums and random libraries (MergeMaintChecksums.cpp), the search for
// compilations (MergeMaintSamplers.cpp), albums of several discs
// (MergeMultiDisc.cpp), artists split at a separator (MergeArtistSplit.cpp)
// and the relocation of moved files with the row clean-ups
// (MergeRelocate.cpp). It renames and reassigns through the renames room.
#include "import/MergeContext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TAutoSearchSamplerDetailList;
class TMergeRenames;

class TMergeMaintenance {
public:
    TMergeMaintenance(TMergeContext& context, TMergeRenames& renames);
    TMergeMaintenance(const TMergeMaintenance&) = delete;
    TMergeMaintenance& operator=(const TMergeMaintenance&) = delete;

    // ---- folder moves, checksums, compilation search (MergeMaint*.cpp) ---------
    // Moves the albums of a folder (albumIds: comma list; empty = all) into
    // another folder as previews, then recounts both folders' albums.
    void ReassignFolder(int sourceFolderId, int targetFolderId, const QString& albumIds = QString());
    // The id of the folder that carries the name afterwards: this one, or the
    // sibling (same parent, name equal but for ASCII case) it was merged into.
    int RenameFolder(int folderId, const QString& newName, bool forcePreview);
    // mode -1 before the target, 0 as its last subfolder, 1 after it.
    void MoveFolder(int folderId, int targetFolderId, int mode);
    // The library's tag id, or -1 when nothing was done. Draws with the
    // context's RandomSeed when it is not 0, else with a seed from the clock.
    int CreateRandomLibrary(const QList<int>& titleIds, int count, int maxMinutes, int maxMB, const QString& name,
                            bool clear);
    // failedPaths may be null.
    void RecalcMD5(bool all, int& computed, const std::function<void(int position, int count)>& progress, int& failed,
                   QStringList* failedPaths);
    // Normal albums whose names repeat (or name a compilation too); the
    // caller owns the list.
    std::unique_ptr<TAutoSearchSamplerDetailList> FindDuplicateAlbumNames(int minCount, int minLength, int maxTracks,
                                                                          int folderId);
    void ApplySamplerSearchResults(int targetFolderId, TAutoSearchSamplerDetailList& results);

    // ---- albums of several discs (MergeMultiDisc.cpp): names and numbers in step ----
    // A long run commits every 150 albums, unless the caller keeps the whole
    // run in its own savepoint (commitInBetween false).
    void NormalizeDiscNumbers(bool onlyPreview, bool commitInBetween = true);
    void ApplyDiscIDToken(const QString& newToken);
    void DetectMultiDiscAlbums();
    // Joins the discs of album name into one album (artist -1: compilation).
    void JoinMultiDiscAlbum(int folderId, int artistId, const QString& name, bool recount, bool sequential,
                            const std::function<void(int position, int count)>& progress = {});

    // ---- artists split at a separator (MergeArtistSplit.cpp) ------------------------
    // The conditions are SQL of the caller (" and preview=1").
    void SplitArtistsBySeparator(const QString& separator, const QString& artistCondition, const QString& titleCondition);
    void ApplyPerformerSortOrder(const QString& artistCondition, const QString& titleCondition);
    // "A feat. B" at separator " feat.": the titles go to A, B becomes their
    // additional artist with the joining text. condition: SQL of the caller.
    void SplitArtistAtSeparator(int artistId, const QString& artistText, const QString& separator, const QString& joiningText,
                                const QString& condition);

    // ---- relocation of moved files by their MD5 sums, row clean-ups (MergeRelocate.cpp) ----
    void RelocateFolder(const QString& folder, bool flag);
    bool RelocateFile(const QString& path, const QString& altPath, int attempt);
    bool RelocateWithoutID3v1(const QString& path, const QString& altPath, int attempt);
    void DeleteFailedTitles();
    void DeleteTitleImmediate(int trackId, bool updateTrackCount);
    // Ids are -1 for any.
    static void DeleteMoreArtistsOfFolder(int artistId, int albumId, int trackId, int folderId);
    void RemoveLyrics(int artistId, int albumId, int trackId, int folderId);
    void FillMissingGenres(int artistId, const QString& oldGenre, const QString& newGenre, bool allTitles, bool force);
    static void UpdateTitleFileSize(const QString& fileName, qint64 size);

private:
    TMergeContext& C;
    TMergeRenames& m_renames;
    // The sums a relocation of one file has tried, so that a copy without
    // ID3v1 that hashes the same is not matched twice.
    QStringList m_relocateSums;
};
