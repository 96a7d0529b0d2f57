/*
 * Lets a thread put off recounting chosen albums while it adds titles to them. The guard object
 * merges its albums into a thread-local set, which UpdateAfterTitle consults, and restores the
 * previous set when it ends, so guards may nest if destroyed in reverse order.
 */
#include "import/TrackCountScope.h"

#include "database/DatabaseFile.h"
#include "database/Query.h"

namespace {

thread_local QSet<int> t_countedLater;

} // namespace

TAlbumsCountedLater::TAlbumsCountedLater(const QSet<int>& albums) : m_saved(t_countedLater)
{
    t_countedLater.unite(albums);
}

TAlbumsCountedLater::~TAlbumsCountedLater() { t_countedLater = m_saved; }

namespace trackcounts {

void UpdateAfterTitle(int albumId)
{
    // A missing or null stored count is treated as 0, so the album's first title is still counted.
    if (t_countedLater.contains(albumId)
        && QueryCount(QStringLiteral("select count(*) as anz from album where albumid = %1 and main=1 and deleted=0 "
                                     "and coalesce(trackcount, 0) = 0")
                          .arg(albumId))
               == 0)
        return;
    UpdateAlbumTrackCount(albumId, -1, -1);
}

} // namespace trackcounts
