/*
 * Looks up the target album for each title by name, folder and artists, then has TMerge reassign
 * the row to it. The length of the list decides who counts: up to 4 titles pass few as true to
 * ReassignTitle, 5 or more get one UpdateAlbumTrackCount after the loop.
 */
#include "mainwindow/TitleMove.h"

#include <QCoreApplication>

#include "core/Logging.h"
#include "database/Connection.h"
#include "database/RowLookup.h"
#include "database/DatabaseFile.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "tags/MP3List.h"

namespace titlemove {

TResult MoveTitlesToFolder(TMerge& merge, const QList<const TMP3Item*>& records, int folderId, const std::function<void(int, int)>& progress,
                           const std::function<void(const QString&)>& status, int commitEvery)
{
    TResult result;
    if (records.isEmpty())
        return result;
    const bool compilation = IsSamplerFolder(folderId);
    const int total = int(records.size());
    const bool few = total < kRecountFrom;
    int n = 0;
    for (const TMP3Item* r : records) {
        ++n;
        // Runs before title n is moved: with 2,500 titles and a step of 1,000 it commits ahead of
        // titles 1,000 and 2,000, and the last 501 stay in the open transaction. A step of 0 or
        // less never commits here.
        if (commitEvery > 0 && n % commitEvery == 0) {
            GlobalConnection->MmkCommitTrans();
            GlobalConnection->EnsureTransaction();
            result.Committed = true;
        }
        const int album = GetAlbumID(r->AlbumName, r->ArtistID, folderId, r->AlbumArtist, TSettings::GetNameMatchMode(), compilation, true,
                                     false, -1, -1);
        merge.ReassignTitle(r->TrackID, album, folderId, r->ArtistID, false, r->AlbumName, r->ArtistName, compilation, few);
        ++result.Moved;
        if (progress)
            progress(n, total);
    }
    if (!few) {
        if (status)
            status(QCoreApplication::translate("TMainForm", "Alben aktualisieren..."));
        try {
            UpdateAlbumTrackCount(-1, -1, -1);
        } catch (const std::exception& e) {
            // Not passed on, so that the status text is still cleared below and the caller still
            // gets its result.
            LogException("TMainForm", QStringLiteral("UpdateAlbumTrackCount failed"), &e);
            result.RecountFailed = true;
        }
        if (status)
            status(QString());
    }
    return result;
}

} // namespace titlemove
