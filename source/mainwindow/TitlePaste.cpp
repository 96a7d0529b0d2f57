#include "mainwindow/TitlePaste.h"

#include "core/Logging.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/FuzzyLookupCache.h"
#include "database/RowQueries.h"
#include "import/Merge.h"
#include "import/TrackCountScope.h"
#include "mainwindow/TitleFlags.h"
#include "tags/MP3List.h"

namespace titlepaste {

namespace {

void pasteRecords(TMerge& merge, const QList<TMP3Item*>& records, const TTarget& target, bool cut, double importTime,
                  int commitEvery, const QString& forcedArtist, const QString& forcedAlbum, bool compilation, TResult& result);

} // namespace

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
    // Each title is looked for among the target album's titles, which grow
    // with every title pasted: the look-ups keep the names they read and
    // read only what changed since. The target album is counted once at the
    // end (and before each intermediate commit), not after every title.
    TFuzzyLookupCache lookups;
    TAlbumsCountedLater countedLater({target.AlbumID});
    try {
        pasteRecords(merge, records, target, cut, importTime, commitEvery, forcedArtist, forcedAlbum, compilation, result);
    } catch (...) {
        // What was pasted before stays: its count as after each title before.
        try {
            UpdateAlbumTrackCount(target.AlbumID, -1, -1);
        } catch (...) {
            LogCaught();
        }
        throw;
    }
    return result;
}

namespace {

void pasteRecords(TMerge& merge, const QList<TMP3Item*>& records, const TTarget& target, bool cut, double importTime,
                  int commitEvery, const QString& forcedArtist, const QString& forcedAlbum, bool compilation, TResult& result)
{
    int n = 0;
    for (TMP3Item* r : records) {
        ++n;
        if (commitEvery > 0 && n % commitEvery == 0) {
            // What is committed counts the target album as it stands.
            UpdateAlbumTrackCount(target.AlbumID, -1, -1);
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
}

} // namespace

void RecountAlbums(const QSet<int>& albums)
{
    for (int id : titleflags::PasteRecountAlbums(albums))
        UpdateAlbumTrackCount(id, -1, -1);
}

} // namespace titlepaste
