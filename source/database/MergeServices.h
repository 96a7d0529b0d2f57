#pragma once
// What the row services of the library need of the merge engine: dropping
// secondary name rows, renaming artists and albums, and the preview copy of a
// committed album. The merge engine installs its implementation when it is
// built; until then the row services fall back to the plain forms below.
#include <QString>
#include <QVariantList>
#include <memory>

class IMergeServices {
public:
    virtual ~IMergeServices() = default;
    virtual void RenameArtist(int artistId, int targetArtistId, bool clearOnlineData, const QString& newName) = 0;
    virtual void RenameAlbum(int artistId, int albumId, bool markReviewed, bool copyToPreview, bool clearOnlineData,
                             bool compilation, const QString& newName, int folderId) = 0;
    virtual void CopyAlbumToPreview(int albumId) = 0;
};

// The installed implementation, or nullptr.
IMergeServices* MergeServices();
void SetMergeServices(std::shared_ptr<IMergeServices> services);

// Secondary rows (main = 0) of a table whose case-insensitive name column
// equals the name (under the column's collation; for "Album" also within the
// folder unless it is -1; plus the extra condition): preview rows are deleted,
// committed ones marked deleted (titles also resolved). A row whose edit fails
// is deleted.
// The name and the folder are bound; extraParams are bound to the "?" of the
// extra condition, in order.
void MergeDeleteSecondaryRows(const QString& table, const QString& ciColumn, const QString& extraCondition,
                              int folderId, const QString& ciName, const QVariantList& extraParams = {});
// Through the installed merge engine; without one the rename is logged and
// refused with EMelomark, which the row services treat like a failed append.
void MergeRenameArtist(int artistId, int targetArtistId, bool clearOnlineData, const QString& newName);
void MergeRenameAlbum(int artistId, int albumId, bool markReviewed, bool copyToPreview, bool clearOnlineData,
                      bool compilation, const QString& newName, int folderId);
// Without a merge engine the committed album rows get a preview copy here:
// each main, non-deleted committed row is copied with preview = 1 and the
// original is marked deleted.
void MergeCopyAlbumToPreview(int albumId);
