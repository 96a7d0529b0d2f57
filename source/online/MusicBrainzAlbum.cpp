// A library album made from a catalogue release the library does not have:
// the album with its preview titles, named apart from any album of the same
// name, inside a savepoint of its own so that a failure leaves no half album.
#include "online/MusicBrainz.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"

#include <QCoreApplication>

namespace {

constexpr char kSender[] = "TMusicBrainz";

// Exact name look-ups for the whole operation, whatever the user's factor.
struct TExactNames {
    // Member initialisers run before the constructor body, so this holds the caller's factor
    // before 1.0 replaces it.
    const double saved = GetActiveSimilarityFactor();
    TExactNames() { SetActiveSimilarityFactor(1.0); }
    ~TExactNames() { SetActiveSimilarityFactor(saved); }
};

} // namespace

int TMusicBrainz::CreateAlbumFromRelease(const QString& releaseId, const QString& comment, int folderId)
{
    // Lives until the function returns or throws, so the early return and the rethrow restore the
    // factor too.
    TExactNames exact;
    // One stamp for the whole album: every title gets the same Imported, Replaced and Changed
    // value.
    const double started = DatabaseNow();
    TTrackList tracks;
    // The look-up runs before BeginTrans, so no transaction stays open during network waits,
    // retries or an error prompt.
    if (!GetAlbumTracks(releaseId, tracks, -1) || tracks.IsEmpty()) {
        // A look-up that succeeds with an empty list leaves no message, so one is made here; a
        // message from a failed request is kept.
        if (LastError.isEmpty())
            LastError = QStringLiteral("The release %1 has no tracks").arg(releaseId);
        WriteLog(kSender, LOG_INFO, QStringLiteral("No album made from release %1: %2").arg(releaseId, LastError));
        return -1;
    }
    // Points into tracks, which must stay unchanged while it is used. This one entry supplies the
    // album title and credit for the whole album.
    const TTrackItem* first = tracks.GetItem(0);
    const int keyMode = TSettings::GetNameMatchMode();

    GlobalConnection->BeginTrans();
    try {
        // The release's own credit decides between an artist's album and a
        // compilation; the first track's artist stands in when it names none.
        const QString albumArtist = first->AlbumArtist.isEmpty() ? first->ArtistName : first->AlbumArtist;
        int folder;
        int artistId;
        const bool variousArtists = IsUnknownArtist(albumArtist);
        if (variousArtists) {
            // A requested folder counts only if it is a sampler folder; -1 or an ordinary folder
            // becomes 2.
            folder = (folderId != -1 && IsSamplerFolder(folderId)) ? folderId : 2;
            artistId = -1;
        } else {
            // Here the requested folder is taken as it is, even a sampler folder; only -1 is
            // replaced, by 1.
            folder = folderId == -1 ? 1 : folderId;
            artistId = GetArtistID(albumArtist, keyMode, true, false);
        }
        // Taken from the folder finally chosen, not from variousArtists: an artist's album put
        // into a sampler folder is looked up as a compilation.
        const bool compilation = IsSamplerFolder(folder);
        QString name = first->AlbumTitle;
        // -1 means the name is free. With "Help" and "Help (1)" taken, n=1 tries "Help (1)", n=2
        // gives "Help (2)" and the loop ends. The suffix goes on the original title each time, so
        // suffixes never pile up.
        for (int n = 1; GetAlbumID(name, artistId, folder, QString(), keyMode, compilation, false, false, 0, 0) != -1; ++n)
            name = first->AlbumTitle + QStringLiteral(" (%1)").arg(n);
        // Repeats the last look-up with the create flag set; the other arguments must stay
        // identical, or the name checked is not the one made.
        const int albumId = GetAlbumID(name, artistId, folder, QString(), keyMode, compilation, true, false, 0, 0);

        auto q = CreateQuery(TQueryMode::Editable);
        // The condition matches no row: the query supplies just the columns for appending.
        q->SQL = QStringLiteral("Select * from title where 1=0");
        q->Open();
        const QString noFileType = QCoreApplication::translate("TMusicBrainz", "(keine)");
        TLibraryIds titleIds;
        TLibraryIds artistIds;
        if (artistId != -1)
            artistIds << artistId;
        for (const TTrackItem* t : tracks) {
            // The titles of a compilation keep their own artists.
            int titleArtist = artistId;
            // A compilation track without a known artist keeps -1.
            if (variousArtists && !IsUnknownArtist(t->ArtistName)) {
                titleArtist = GetArtistID(t->ArtistName, keyMode, true, false);
                if (!artistIds.contains(titleArtist))
                    artistIds << titleArtist;
            }
            const int trackId = GetNewTrackID();
            q->Append();
            auto set = [&q](const char* column, const QVariant& v) { q->FieldByName(QLatin1String(column))->SetValue(v); };
            set("trackid", trackId);
            set("Artistid", titleArtist);
            set("Albumid", albumId);
            set("main", 1);
            set("preview", 1);
            set("deleted", 0);
            set("tracknumber", t->TrackNumber);
            set("trackname", t->Title);
            set("tracknameci", GetNameCI(t->Title));
            set("TrackNameKey", GetNameKey(t->Title, keyMode));
            set("TrackNameKeyEx", GetNameKeyList(t->Title, keyMode));
            set("duration", t->Duration);
            set("filetype", noFileType);
            set("Imported", started);
            set("Replaced", started);
            set("Changed", started);
            set("Comment", comment);
            set("AlbumGain", -100.0);
            set("TrackGain", -100.0);
            set("hasMp3Gain", 0);
            set("hasReplayGain", 0);
            set("ID3Year", t->Year >= 0 ? t->Year : 0);
            set("genre", t->Genre);
            q->Post();
            titleIds << trackId;
        }
        q->Close();
        // Needs the posted titles, and runs before the commit so that count and titles are stored
        // together.
        UpdateAlbumTrackCount(albumId, -1, -1);
        GlobalConnection->CommitTrans();
        WriteLog(kSender, LOG_INFO, QStringLiteral("Album %1 (%2) made from release %3 with %4 titles").arg(name).arg(albumId).arg(releaseId).arg(tracks.Count()));
        // Announced after CommitTrans, so a failed insert notifies nobody. The list is empty when
        // no artist was known.
        if (!artistIds.isEmpty())
            LibraryEvents().NotifyArtists(artistIds);
        LibraryEvents().NotifyAlbums({albumId});
        LibraryEvents().NotifyTitles(titleIds);
        LibraryEvents().NotifyPending(true);
        return albumId;
    } catch (...) {
        // A std::exception from the rollback is logged and dropped here, so the rethrow below
        // still passes on the original error.
        try {
            GlobalConnection->RollbackTrans();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("CreateAlbumFromRelease: rollback"), &e);
        }
        throw;
    }
}
