/*
 * Finds the release year of each album of the run at an online catalogue and writes it to the
 * album's titles. For each album executeInternal fetches candidates by the best key the album has,
 * lets MatchYear pick a year from them and passes a positive year to ApplyValue. MatchYear trusts
 * a matching service id before it compares names, and in both cases EarliestYearAfterThreshold
 * reduces the gathered release events to one year. A result of -1 means that no usable date was
 * found.
 */
#include "analysis/SearchYear.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/NameForms.h"
#include "import/Merge.h"
#include "online/MusicBrainz.h"
#include "online/OnlineResults.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace {

constexpr const char* kSender = "TSearchYear";

const TTranslator Tr("TSearchYear");

// The year of the earliest event after 1 January 1901: catalogues write that
// day, like 1900, for a release whose date nobody knows, so an event on or
// before it (or one without a date) says nothing about the year.
int EarliestYearAfterThreshold(const TReleaseList& events)
{
    // Both sides are compared as whole days: an event at noon on 1 January 1901 is floored to the
    // threshold itself and ignored, while 2 January counts.
    static const double threshold = DateTimeToDayNumber(QDateTime(QDate(1901, 1, 1), QTime(0, 0)));
    double earliest = 0;
    for (const TReleaseItem* r : events) {
        const double day = std::floor(r->Date);
        if (day > threshold && (earliest <= 0 || day < earliest))
            earliest = day;
    }
    // earliest is still 0 when no event qualified, and callers test for a year above 0.
    return earliest > 0 ? YearOfDate(earliest) : -1;
}
} // namespace

TSearchYear::TSearchYear(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status, const QList<int>& trackIds)
    : TAlbumSearchJob(albumIds, updateAll, useDiscogs, std::move(status), trackIds)
{
}

TSearchYear* TSearchYear::Create(const QList<int>& albumIds, bool updateAll, bool useDiscogs, TStatus status,
                                 std::function<void(TMkThread*)> onTerminate, const QList<int>& trackIds)
{
    auto* t = new TSearchYear(albumIds, updateAll, useDiscogs, std::move(status), trackIds);
    // Everything the thread needs at its end is set before Start, since it may finish at once. The
    // returned pointer must not be used after that end.
    t->FreeOnTerminate = true;
    t->OnTerminate = std::move(onTerminate);
    t->Start();
    return t;
}

int TSearchYear::MatchYear(const TAlbumList& candidates, const QString& albumName, const QString& artistName, const QString& albumServiceId,
                           QString* detail)
{
    TReleaseList events;
    // The events belong to the candidates' own release lists. Without this the local list would
    // delete them in Clear() or at its end, and the candidates would be left with dangling
    // pointers.
    events.OwnsItems = false;
    const TAlbumItem* idMatch = nullptr;
    // Every candidate with the album's id adds its events, so the year is the earliest among them;
    // idMatch keeps the first for the log text.
    if (!albumServiceId.isEmpty())
        for (const TAlbumItem* a : candidates)
            if (a->InitialID == albumServiceId) {
                for (TReleaseItem* r : *a->Releases)
                    events.Add(r);
                if (!idMatch)
                    idMatch = a;
            }
    int year = EarliestYearAfterThreshold(events);
    if (year > 0) {
        // idMatch cannot be null here: a year above 0 needs an event, and events have come only
        // from id matches so far.
        if (detail)
            *detail = QStringLiteral("%1 (%2): %3").arg(idMatch->Title, idMatch->InitialID).arg(year);
        return year;
    }
    // Reached when the id matched nothing or gave no usable date; the name pass starts with an
    // empty list.
    events.Clear();
    const QString withoutDisc = TMerge::GetAlbumNameWithoutDisc(albumName);
    // The bar rises to the best title similarity accepted so far, so the order of the candidates
    // matters: after a 100 a 95 is skipped, while a 95 that comes first is accepted and its events
    // stay in the list.
    int threshold = 90;
    const TAlbumItem* nameMatch = nullptr;
    for (const TAlbumItem* a : candidates) {
        const int c = GetNameSimilarity(a->Title, albumName);
        // The name without its disc part is compared too, so one disc of a set can match the
        // catalogue's title for the whole set.
        const int e = GetNameSimilarity(a->Title, withoutDisc);
        if (c < threshold && e < threshold)
            continue;
        // Stricter than the title test at the same number: an artist similarity of exactly 90 is
        // rejected, a title similarity of 90 is enough. An album without an artist is matched by
        // title alone.
        if (!artistName.isEmpty() && GetNameSimilarity(a->ArtistName, artistName) <= 90)
            continue;
        threshold = std::max(c, e);
        for (TReleaseItem* r : *a->Releases)
            events.Add(r);
        nameMatch = a;
    }
    year = EarliestYearAfterThreshold(events);
    if (year > 0 && detail && nameMatch)
        *detail = QStringLiteral("%1 (%2) by %3. Year: %4").arg(nameMatch->Title, nameMatch->InitialID, nameMatch->ArtistName).arg(year);
    return year;
}

void TSearchYear::executeInternal()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("started."));
    m_startMs = QDateTime::currentMSecsSinceEpoch();
    SetStatus(Tr("Suche nach Jahr-Informationen gestarted."));
    try {
        ShrinkAlbumList(QStringLiteral("title.main=1 and title.deleted = 0 and  ((title.ID3Year is null) or (title.ID3Year < 10)) "), kSender);
        std::unique_ptr<TMusicBrainz> client = NewClient(m_useDiscogs);
        WatchClient(client.get());
        // Being declared after client, this is destroyed first on every way out of the block, so
        // the job stops watching the client before it is freed.
        struct TUnwatch {
            TSearchYear* job;
            ~TUnwatch() { job->WatchClient(nullptr); }
        } unwatch{this};
        const int count = int(m_albums.size());
        for (int i = 0; i < count && !Terminated() && !IsApplicationTerminating(); ++i) {
            TAlbumRow album;
            if (!LoadAlbum(m_albums.at(i), album))
                continue;
            ++m_searched;
            // A fresh list for each album; it owns the releases MatchYear points to and must
            // outlive that call.
            TAlbumList candidates;
            if (!album.ArtistServiceID.isEmpty())
                client->GetAlbumsOfArtist(album.ArtistServiceID, candidates, -1);
            else if (!album.ArtistName.isEmpty())
                client->SearchAlbumOfArtist(album.ArtistName, album.AlbumName, 50, candidates);
            else
                client->SearchAlbum(album.AlbumName, candidates, 25);
            // Every further album would wait for the same silence.
            if (EndsUnreachable(*client))
                break;
            // MatchYear fills this whenever it returns a year above 0, so the log line below has
            // its text.
            QString detail;
            const int year = MatchYear(candidates, album.AlbumName, album.ArtistName, album.AlbumServiceID, &detail);
            if (year <= 0) {
                WriteLog(kSender, LOG_DEBUG,
                         QStringLiteral("No matching album found for  \"%1\"").arg(album.AlbumName) +
                             (album.ArtistName.isEmpty() ? QString() : QStringLiteral(" by \"%1\"").arg(album.ArtistName)));
            } else {
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("Matching Album: ") + detail);
                // The look-up can take long, so the cancel is tested again before anything is
                // written.
                if (!Terminated()) {
                    FoundYear = year;
                    ++m_found;
                    ApplyValue(album, QStringLiteral("ID3Year"), year, QStringLiteral(" and (title.ID3Year is null or title.ID3Year < 1)"),
                               Tr("Setzte Jahr-Infos für Album %1..."),
                               QStringLiteral("Applying year info \"%1\" for album \"%2\" on ").arg(year).arg(album.AlbumName) +
                                   QStringLiteral("%1 track(s)"),
                               kSender);
                }
            }
            ProgressStatus(Tr("Suche Jahr-Informationen... (%1% erledigt)"), i + 1);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("General Error in Execute"), &e);
    }
    // Runs after a failed loop as well, and its own failure is only logged, so the closing steps
    // below still happen.
    try {
        // The engine goes where it was made.
        Synchronize([this] { m_merge.reset(); });
    } catch (...) {
        LogCaught();
    }
    // With a failure recorded the closing message is left out, so it cannot replace the failure on
    // display.
    if (Failure().isEmpty())
        SetStatus(Tr("Suche nach Jahr-Informationen beendet. Drücken Sie F5, um die Ergebnisse anzuzeigen."));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("stopped."));
    if (IsApplicationTerminating())
        OnTerminate = nullptr;
}
