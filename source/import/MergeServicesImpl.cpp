// The merge engine behind the interfaces the database layer leaves for it.
// Each call runs on a new engine of its own, inside the caller's transaction.
#include "import/MergeServices.h"
#include "import/Merge.h"

#include "core/Logging.h"
#include "database/ConsistencyCheck.h"
#include "database/MergeServices.h"
#include "database/RowQueries.h"

#include <QVariant>

namespace {

// Adapts the two merge interfaces to TMerge and registers one object of each adapter. An instance
// method of TMerge runs on a local engine that ends with the call, so no state passes from one
// call to the next; the static ones are called directly. The adapters hold no fields and mainly
// reorder arguments, because the interfaces and TMerge list them differently.
class TMergeServices : public IMergeServices {
public:
    void RenameArtist(int artistId, int folderId, bool clearOnlineData, const QString& newName) override
    {
        TMerge m;
        m.RenameArtist(artistId, folderId, newName, clearOnlineData);
    }
    void RenameAlbum(int artistId, int albumId, bool markReviewed, bool copyToPreview, bool clearOnlineData, bool compilation,
                     const QString& newName, int folderId) override
    {
        TMerge m;
        // An artistId of -1 becomes a null QVariant, while any other value, 0 included, is passed
        // on as an id. The last four flags are plain bools in another order than in the interface,
        // so a swapped pair would still compile.
        m.RenameAlbum(artistId == -1 ? QVariant() : QVariant(artistId), albumId, folderId, newName, compilation,
                      clearOnlineData, copyToPreview, markReviewed);
    }
    void CopyAlbumToPreview(int albumId) override { TMerge::CopyAlbumToPreview(albumId); }
};

class TMergeConsistency : public IConsistencyMerge {
public:
    void ReassignAlbum(int artistId, int albumId, bool compilation, bool targetCompilation, int folderId, int targetAlbumId,
                       int targetArtistId) override
    {
        TMerge m;
        // Ids and flags convert into each other silently, so the compiler does not notice a wrong
        // order here.
        m.ReassignAlbum(artistId, albumId, targetArtistId, targetAlbumId, folderId, compilation, targetCompilation);
    }
    void ReassignArtist(int sourceArtistId, int targetArtistId) override
    {
        TMerge m;
        m.ReassignArtist(sourceArtistId, targetArtistId, -1, -1);
    }
    void NormalizeDiscNumbers() override
    {
        TMerge m;
        m.NormalizeDiscNumbers(false);
    }
    void UpdateFolderSortOrderFromParent() override { TMerge::UpdateFolderSortOrderFromParent(); }
};

} // namespace

void InstallMergeServices()
{
    SetMergeServices(std::make_shared<TMergeServices>());
    SetConsistencyMerge(std::make_shared<TMergeConsistency>());
}
