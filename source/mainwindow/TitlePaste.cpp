#include "mainwindow/TitlePaste.h"

#include "core/Logging.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/RowQueries.h"
#include "import/Merge.h"
#include "mainwindow/TitleFlags.h"
#include "tags/MP3List.h"

namespace titlepaste {

TResult PasteTitles(TMerge& merge, const QList<TMP3Item*>& records, const TTarget& target, bool cut, double importTime, int commitEvery)
{
    TResult result;
    result.Albums.insert(target.AlbumID);
    QString forcedArtist, forcedAlbum;
    bool compilation = false;
    if (!cut) {
        // A copy is imported again as if its tags named the target.
        GetArtistName(target.ArtistID, forcedArtist);
        GetAlbumNameAndSampler(target.AlbumID, compilation, forcedAlbum);
    }
    int n = 0;
    for (TMP3Item* r : records) {
        ++n;
        if (commitEvery > 0 && n % commitEvery == 0) {
            GlobalConnection->MmkCommitTrans();
            GlobalConnection->EnsureTransaction();
            result.Committed = true;
        }
        result.Albums.insert(r->AlbumID);
        if (cut) {
            merge.ReassignTitle(r->TrackID, target.AlbumID, target.FolderID, target.ArtistID, false, target.AlbumName, target.ArtistName,
                                target.Sampler, false);
            ++result.Pasted;
            continue;
        }
        merge.SetForcedArtist(forcedArtist);
        merge.SetForcedAlbum(forcedAlbum);
        merge.SetImportTargetFolder(target.FolderID);
        if (compilation)
            merge.SetSamplerFolder(target.FolderID);
        merge.SetUntaggedFolder(target.FolderID);
        merge.SetImportTime(importTime);
        try {
            merge.ImportFile(r->FileName, nullptr, false);
        } catch (const EFileNotFoundException&) {
            // The paste ends here; what was pasted before stays and is counted.
            WriteLog("TMainForm", LOG_WARN, QStringLiteral("Paste: file not found: %1").arg(r->FileName));
            result.MissingFile = r->FileName;
            break;
        }
        ++result.Pasted;
    }
    return result;
}

void RecountAlbums(const QSet<int>& albums)
{
    for (int id : titleflags::PasteRecountAlbums(albums))
        UpdateAlbumTrackCount(id, -1, -1);
}

} // namespace titlepaste
