/*
 * Finds a genre for each album of the run at Last.fm or Discogs and writes it to the album's
 * titles. executeInternal is the worker's path: it has the album list shrunk, makes one client for
 * the whole run, then takes album by album through LoadAlbum, one of the two look-ups and Apply.
 * Discogs answers are collected as votes: AddVote keeps the list sorted, and VoteWinner relies on
 * that order to settle ties. The cancel state is tested between the steps, so a cancelled run
 * keeps what it has already applied.
 */
#include "analysis/SearchGenre.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Translator.h"
#include "database/NameForms.h"
#include "import/Merge.h"
#include "online/MusicBrainz.h"
#include "player/LastFM.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

constexpr const char* kSender = "TSearchGenre";
// Candidates looked up per album in a Discogs search (each costs a request).
constexpr int kMaxDiscogsLookups = 10;

const TTranslator Tr("TSearchGenre");
} // namespace

TSearchGenre::TSearchGenre(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status, const QList<int>& trackIds)
    : TAlbumSearchJob(albumIds, updateAll, useDiscogs, std::move(status), trackIds)
{
}

TSearchGenre* TSearchGenre::Create(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status,
                                   std::function<void(TMkThread*)> onTerminate, const QList<int>& trackIds)
{
    auto* t = new TSearchGenre(albumIds, updateAll, useDiscogs, std::move(status), trackIds);
    // Both members are set before Start, because the thread may already be over when Start
    // returns. For the same reason the caller must not count on the returned pointer once the
    // thread has ended.
    t->FreeOnTerminate = true;
    t->OnTerminate = std::move(onTerminate);
    t->Start();
    return t;
}

void TSearchGenre::AddVote(QList<QPair<QString, int>>& votes, const QString& genre, int count)
{
    // Names that differ only in case share one entry, which keeps the spelling entered first:
    // Rock, rock and ROCK give Rock with three votes.
    for (auto& v : votes)
        if (v.first.compare(genre, Qt::CaseInsensitive) == 0) {
            v.second += count;
            return;
        }
    votes.append({genre, count});
    // Only a new name can disturb the order, so a raised count needs no sort.
    std::stable_sort(votes.begin(), votes.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
}

QString TSearchGenre::VoteWinner(const QList<QPair<QString, int>>& votes)
{
    QString best;
    // Starts below zero so that an entry with no votes can still win, which DiscogsGenre needs for
    // a release known by its id. The strict comparison keeps the earlier entry on a tie: Jazz 2,
    // Pop 3, Rock 3 gives Pop.
    int bestCount = -1;
    for (const auto& v : votes)
        if (v.second > bestCount) {
            best = v.first;
            bestCount = v.second;
        }
    return best;
}

QString TSearchGenre::LastFMGenre(TLastFM& lastfm, const TAlbumRow& album)
{
    // May still be null after the call, so each use below tests it first.
    std::unique_ptr<TAlbumInfo> info;
    lastfm.GetAlbumInfo(album.AlbumName, album.ArtistName, info, album.AlbumServiceID.toUtf8());
    TTagCountList tags;
    if (info)
        tags = info->Tags;
    if (tags.isEmpty() && !album.ArtistName.isEmpty())
        lastfm.getTopArtistTags(album.ArtistName, QByteArray(), tags);
    if (tags.isEmpty()) {
        WriteLog(kSender, LOG_DEBUG,
                 QStringLiteral("No tag info found for  \"%1\"").arg(album.AlbumName) +
                     (album.ArtistName.isEmpty() ? QString() : QStringLiteral(" by \"%1\"").arg(album.ArtistName)));
        return QString();
    }
    if (info)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Matching Album: %1 (%2)").arg(info->Name, info->Artist));
    return tags.first().Name;
}

QString TSearchGenre::DiscogsGenre(TMusicBrainz& client, const TAlbumRow& album)
{
    QList<QPair<QString, int>> votes;
    // A release's genre is that of its first track. Without tracks it is empty, and the callers
    // then cast no vote.
    auto firstGenre = [&client](const QString& id) {
        TTrackList tracks;
        client.GetAlbumTracks(id, tracks, -1);
        const TTrackItem* first = tracks.GetItem(0);
        return first ? first->Genre : QString();
    };
    // A known release id settles the choice: only that release is asked, and no name search
    // follows even when it gives no genre.
    if (!album.AlbumServiceID.isEmpty()) {
        const QString g = firstGenre(album.AlbumServiceID);
        if (!g.isEmpty())
            AddVote(votes, g, 0);
    } else {
        TAlbumList candidates;
        bool byArtistFallback = false;
        if (!album.ArtistServiceID.isEmpty()) {
            client.GetAlbumsOfArtist(album.ArtistServiceID, candidates, -1);
        } else if (!album.ArtistName.isEmpty()) {
            client.SearchAlbumOfArtist(album.ArtistName, album.AlbumName, 50, candidates);
            if (candidates.IsEmpty() && !Terminated()) {
                TArtistList artists;
                client.SearchArtist(album.ArtistName, artists, 25);
                // The first artist found stands in for the album's artist. The names of these
                // albums are not compared below, so the votes speak for the artist rather than for
                // the album.
                if (const TArtistItem* a = artists.GetItem(0)) {
                    client.GetAlbumsOfArtist(a->ID, candidates, 10);
                    byArtistFallback = true;
                }
            }
        } else {
            client.SearchAlbum(album.AlbumName, candidates, 25);
        }
        // Only releases that look like the album are asked, and only a few:
        // every look-up is a request at the service's pace.
        int looked = 0;
        for (const TAlbumItem* a : candidates) {
            if (Terminated() || looked >= kMaxDiscogsLookups)
                break;
            if (!byArtistFallback && GetNameSimilarity(a->Title, album.AlbumName) <= 75)
                continue;
            // Counted only after the name test, so rejected candidates do not use up look-ups. A
            // similarity of 75 is rejected, 76 is asked.
            ++looked;
            const QString g = firstGenre(a->ID);
            if (!g.isEmpty())
                AddVote(votes, g);
        }
    }
    const QString genre = VoteWinner(votes);
    if (!genre.isEmpty())
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Matching Album: %1 (%2)").arg(album.AlbumName, album.ArtistName));
    return genre;
}

void TSearchGenre::Apply(const TAlbumRow& album, const QString& genre)
{
    // An error is kept to this album; the loop in executeInternal goes on with the next one.
    try {
        ApplyValue(album, QStringLiteral("genre"), genre, QStringLiteral(" and (title.genre is null or title.genre = '') "),
                   Tr("Setzte Genre für Album %1..."),
                   QStringLiteral("Applying genre \"%1\" for album \"%2\" on ").arg(genre, album.AlbumName) + QStringLiteral("%1 track(s)"), kSender);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error applying genre \"%1\"").arg(genre), &e);
    }
}

void TSearchGenre::executeInternal()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("started."));
    m_startMs = QDateTime::currentMSecsSinceEpoch();
    SetStatus(Tr("Suche nach Genre gestarted."));
    try {
        ShrinkAlbumList(QStringLiteral("title.main=1 and title.deleted = 0 and  ((title.genre is null) or (title.genre = ''))  "), kSender);
        std::unique_ptr<TMusicBrainz> client;
        std::unique_ptr<TLastFM> lastfm;
        if (m_useDiscogs)
            client = NewClient(true);
        else
            lastfm = std::make_unique<TLastFM>();
        WatchClient(client.get());
        // Declared after both clients and so destroyed before them, also on a break or an
        // exception: the watch ends while the client still exists.
        struct TUnwatch {
            TSearchGenre* job;
            ~TUnwatch() { job->WatchClient(nullptr); }
        } unwatch{this};
        // In a Last.fm run the watched client is null, so a cancel reaches the look-up through
        // this flag instead.
        if (lastfm)
            lastfm->CancelFlag = CancelFlag();
        const int count = int(m_albums.size());
        for (int i = 0; i < count && !Terminated() && !IsApplicationTerminating(); ++i) {
            TAlbumRow album;
            if (!LoadAlbum(m_albums.at(i), album))
                continue;
            ++m_searched;
            const QString genre = m_useDiscogs ? DiscogsGenre(*client, album) : LastFMGenre(*lastfm, album);
            // Every further album would wait for the same silence.
            if (client ? EndsUnreachable(*client) : EndsUnreachable(lastfm->LastFailure, lastfm->GetLastErrorText()))
                break;
            // A cancel during the look-up leaves the titles untouched even when a genre was found.
            if (!genre.isEmpty() && !Terminated()) {
                FoundGenre = genre;
                ++m_found;
                Apply(album, genre);
            }
            ProgressStatus(Tr("Suche Genre... (%1% erledigt)"), i + 1);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("General Error in Execute"), &e);
    }
    // Stands outside the first try block, so the merge engine is released on the main thread after
    // a failed run too.
    try {
        Synchronize([this] { m_merge.reset(); });
    } catch (...) {
        LogCaught();
    }
    if (Failure().isEmpty())
        SetStatus(Tr("Suche nach Genre beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen."));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("stopped."));
    // Without the handler nothing calls back into a program that is shutting down.
    if (IsApplicationTerminating())
        OnTerminate = nullptr;
}
