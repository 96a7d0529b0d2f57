// The searches and look-ups of the MusicBrainz client, the release filters
// (official status, country lists) and the special look-ups of other parts of
// the program: disc ids, release years, releases of a recording, barcodes.
// Every value a user or a library row gives goes into a query escaped and
// percent-encoded; ids in paths are percent-encoded too, so no value can
// change which resource is asked for.
#include "online/MusicBrainz.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/NameForms.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr char kSender[] = "TMusicBrainz";
// Already percent-encoded, because it is joined to the URL as it stands, between values that were
// encoded one by one.
const QString kAnd = QStringLiteral("%20AND%20");
// Starts with an ampersand, so it can only follow a URL that already has its question mark and a
// first parameter.
const QString kWithReleases = QStringLiteral("&inc=releases+artist-credits");

QString PathValue(const QString& id) { return QString::fromLatin1(URLEncodeAnsi(id.trimmed().toUtf8())); }

// Passes the outcome of a request through and empties the list on failure, so that a caller never
// works with a half-filled result.
template <class List>
bool Finish(bool ok, List& list)
{
    if (!ok)
        list.Clear();
    return ok;
}

} // namespace

// ---- Filters ----

bool TMusicBrainz::IsOfficialRelease(const QString& status) const
{
    // A release without a status counts as official: missing data is no reason to hide it.
    if (status.isEmpty())
        return true;
    // The second test is needed because "Unofficial" itself contains "official".
    return status.contains(QLatin1String("OFFICIAL"), Qt::CaseInsensitive) &&
           !status.contains(QLatin1String("UNOFFICIAL"), Qt::CaseInsensitive);
}

// An unknown country passes. The black list goes first: while it is in use, the white list is not
// consulted, even if both are switched on.
bool TMusicBrainz::CountryPasses(const QString& country) const
{
    if (country.isEmpty())
        return true;
    if (m_settings.UseCountryBlackList)
        return !m_settings.CountryBlacklisted(country);
    if (m_settings.UseCountryWhiteList)
        return m_settings.CountryWhitelisted(country);
    return true;
}

bool TMusicBrainz::PassesFilter(const QString& status, const QString& country) const
{
    if (m_settings.OfficialAlbumsOnly && !IsOfficialRelease(status))
        return false;
    return CountryPasses(country);
}

// Keeps a release as soon as one of its events has an accepted country. With US on the black list,
// events in US and DE keep the release, while US alone removes it. A release without events is
// judged by its status only.
bool TMusicBrainz::FilterRelease(const QString& status, const TReleaseList& releases) const
{
    // The status is the same for every event: it is tested once.
    if (!PassesFilter(status, QString()))
        return false;
    if (releases.IsEmpty())
        return true;
    for (const TReleaseItem* r : releases)
        if (CountryPasses(r->Country))
            return true;
    return false;
}

void TMusicBrainz::FilterAlbums(TAlbumList& list) const
{
    // ReleaseKind carries the release status here, the text that IsOfficialRelease examines.
    list.RemoveIf([this](const TAlbumItem& a) { return !FilterRelease(a.ReleaseKind, *a.Releases); });
}

void TMusicBrainz::FilterTracks(TTrackList& list) const
{
    list.RemoveIf([this](const TTrackItem& t) { return !FilterRelease(t.ReleaseKind, *t.Releases); });
}

// Removes the escaped characters first, so only wildcards that act as such are found: "What\?" has
// none, "What?" has one.
bool TMusicBrainz::ContainsWildcards(const QString& text)
{
    QString s = text;
    s.remove(QStringLiteral("\\*"));
    s.remove(QStringLiteral("\\?"));
    s.remove(QStringLiteral("\\~"));
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')) || s.contains(QLatin1Char('~'));
}

// Keeps the tracks whose release is among the artist's albums. Those come from a second request
// and have already been through FilterAlbums, so the status and country settings reach the tracks
// this way.
void TMusicBrainz::RestrictToArtistAlbums(TTrackList& list, const QString& artistId)
{
    TAlbumList albums;
    GetAlbumsOfArtist(artistId, albums, -1);
    list.RemoveIf([&albums](const TTrackItem& t) { return !albums.ContainsID(t.ReleaseID); });
}

// Adds one entry per disc and leaves the entry for the whole release in place. A release "X" whose
// discs have 12 and 10 tracks gains "X (disc 1)" with 12 and "X (disc 2)" with 10, so a library
// album holding a single disc can match by track count.
void TMusicBrainz::SplitMultiDiscAlbums(TAlbumList& list)
{
    // The count is taken before the loop, so the parts appended at the end are not visited
    // themselves.
    const int n = list.Count();
    for (int i = 0; i < n; ++i) {
        const TAlbumItem* a = list.GetItem(i);
        if (a->DiscCount <= 1)
            continue;
        for (int j = 0; j < a->MediumNumbers.size(); ++j) {
            // The clone keeps the remaining values of the release, among them its id; only the
            // title, track count and disc details differ.
            TAlbumItem* part = a->Clone();
            part->Title = a->Title + QStringLiteral(" (disc %1)").arg(j + 1);
            part->TrackCount = a->MediumNumbers[j];
            part->IsDiscPart = true;
            part->DiscNumber = j + 1;
            list.Add(part);
        }
    }
}

// ---- Searches ----

bool TMusicBrainz::SearchArtist(const QString& name, TArtistList& list, int limit)
{
    // An empty name is a caller's mistake and throws before a request is made, whereas a failed
    // request returns false.
    if (name.isEmpty())
        throw EMelomark(QStringLiteral("Artist must not be null"));
    const QString url = BaseURL + QStringLiteral("artist?query=artist:") + EncodeQueryValue(name) + QStringLiteral("&fmt=xml");
    return Finish(Run(url, limit, true, &TMusicBrainz::XMLToArtistList, list), list);
}

bool TMusicBrainz::SearchAlbum(const QString& title, TAlbumList& list, int limit)
{
    if (title.isEmpty())
        throw EMelomark(QStringLiteral("Album must not be null"));
    const QString url = BaseURL + QStringLiteral("release?query=release:") + EncodeQueryValue(title) + QStringLiteral("&fmt=xml");
    if (!Finish(Run(url, limit, true, &TMusicBrainz::XMLToAlbumList2, list), list))
        return false;
    // Filtering comes before splitting, so no parts are made of releases that are dropped anyway.
    FilterAlbums(list);
    SplitMultiDiscAlbums(list);
    return true;
}

bool TMusicBrainz::SearchAlbumOfArtist(const QString& artist, const QString& title, int limit, TAlbumList& list)
{
    // The service's release status field takes the status by name.
    const QString status = StatusFilter > 0 ? QStringLiteral("status:official") + kAnd : QString();
    const QString url = BaseURL + QStringLiteral("release?query=") + status + QStringLiteral("(release:") + EncodeQueryValue(title) +
                        QStringLiteral(")") + kAnd + QStringLiteral("(artist:") + EncodeQueryValue(artist) + QStringLiteral(")&fmt=xml");
    if (!Finish(Run(url, limit, true, &TMusicBrainz::XMLToAlbumList2, list), list))
        return false;
    FilterAlbums(list);
    return true;
}

bool TMusicBrainz::SearchTrack(const QString& title, TTrackList& list, int limit)
{
    // The title is sent without a field name, unlike in the searches below, which name the field
    // for each value.
    const QString url = BaseURL + QStringLiteral("recording?query=") + EncodeQueryValue(title) + kWithReleases + QStringLiteral("&fmt=xml");
    if (!Finish(Run(url, limit, true, &TMusicBrainz::XMLToTrackList, list), list))
        return false;
    FilterTracks(list);
    return true;
}

// Searches up to twice: first with the artist as a quoted phrase, then without the quotes if the
// first request succeeded but found nothing. A failed first request is not repeated.
bool TMusicBrainz::SearchTrackOfArtist(const QString& title, const QString& artist, int limit, TTrackList& list)
{
    // Only the values are escaped; the parentheses, quotes and AND belong to
    // the query and keep their meaning.
    auto url = [&](bool quoted) {
        // The quote is written in its encoded form, since it becomes part of the URL outside
        // EncodeQueryValue.
        const QString quote = quoted ? QStringLiteral("%22") : QString();
        return BaseURL + QStringLiteral("recording?query=(track:") + EncodeQueryValue(title) + QStringLiteral(")") + kAnd +
               QStringLiteral("(artist:") + quote + EncodeQueryValue(artist) + quote + QStringLiteral(")") + kWithReleases +
               QStringLiteral("&fmt=xml");
    };
    const bool first = Run(url(true), limit, true, &TMusicBrainz::XMLToTrackList, list);
    if (first && list.IsEmpty())
        Run(url(false), limit, true, &TMusicBrainz::XMLToTrackList, list);
    if (!Finish(first, list))
        return false;
    FilterTracks(list);
    return true;
}

// The limit parameter has no name and no effect; this search always asks for 100 hits.
bool TMusicBrainz::SearchRecordingOfArtist(const QString& artist, const QString& title, int, TTrackList& list)
{
    const QString url = BaseURL + QStringLiteral("recording?fmt=xml") + kWithReleases + QStringLiteral("&query=(artist:") +
                        EncodeQueryValue(artist) + QStringLiteral(")") + kAnd + QStringLiteral("(track:") + EncodeQueryValue(title) +
                        QStringLiteral(")");
    if (!Finish(Run(url, 100, true, &TMusicBrainz::XMLToTrackList, list), list))
        return false;
    FilterTracks(list);
    return true;
}

bool TMusicBrainz::SearchAlbumRecording(const QString& album, const QString& title, int limit, TTrackList& list)
{
    QString url = BaseURL + QStringLiteral("recording?fmt=xml") + kWithReleases + QStringLiteral("&query=(release:") +
                  EncodeQueryValue(album) + QStringLiteral(")");
    // Without a title the search covers the recordings of the whole release.
    if (!title.isEmpty())
        url += kAnd + QStringLiteral("(recording:") + EncodeQueryValue(title) + QStringLiteral(")");
    if (!Finish(Run(url, limit, true, &TMusicBrainz::XMLToTrackList, list), list))
        return false;
    FilterTracks(list);
    return true;
}

// Builds the query from the parts that can be used: an empty title or album, or one with active
// wildcards, is left out instead of being searched literally.
bool TMusicBrainz::SearchRecording(const QString& artistId, const QString& album, int limit, TTrackList& list, const QString& title)
{
    QString query;
    if (!title.isEmpty() && !ContainsWildcards(title))
        query += QStringLiteral("(track:") + EncodeQueryValue(title) + QStringLiteral(")") + kAnd;
    if (!album.isEmpty() && !ContainsWildcards(album))
        query += QStringLiteral("(release:") + EncodeQueryValue(album) + QStringLiteral(")") + kAnd;
    // The artist id is always present and comes last, which is why each optional part may end with
    // AND. With the title "Intro" and no album the query is the track part, AND, then the arid
    // part.
    query += QStringLiteral("(arid:") + PathValue(artistId) + QStringLiteral(")");
    const QString url = BaseURL + QStringLiteral("recording?fmt=xml") + kWithReleases + QStringLiteral("&query=") + query;
    if (!Finish(Run(url, limit, true, &TMusicBrainz::XMLToTrackList, list), list))
        return false;
    // The status is not part of this query, so it is enforced afterwards through the artist's own
    // albums, at the price of one more request.
    if (StatusFilter > 0)
        RestrictToArtistAlbums(list, artistId);
    return true;
}

bool TMusicBrainz::GetAlbumsOfArtist(const QString& artistId, TAlbumList& list, int limit)
{
    const QString url = BaseURL + QStringLiteral("release?query=arid:") + PathValue(artistId) + QStringLiteral("&fmt=xml");
    if (!Finish(Run(url, limit, true, &TMusicBrainz::XMLToAlbumList2, list), list))
        return false;
    FilterAlbums(list);
    SplitMultiDiscAlbums(list);
    // Sorted after splitting, because the disc parts were appended at the end and have to move to
    // their place by date.
    list.SortByDate();
    return true;
}

bool TMusicBrainz::GetAlbumTracks(const QString& releaseId, TTrackList& list, int limit)
{
    const QString url = BaseURL + QStringLiteral("release/") + PathValue(releaseId) + QStringLiteral("?inc=recordings+artist-credits&fmt=xml");
    if (!Finish(Run(url, limit, true, &TMusicBrainz::XMLToTrackList, list), list))
        return false;
    // TMBCheck::CompareTracks pairs these tracks with the local titles by position, so it depends
    // on this order.
    list.SortByNumber();
    return true;
}

bool TMusicBrainz::GetCoverURL(const QString& releaseId, QString& url)
{
    // Cleared first, so that url is empty after a failed request or an unreadable answer.
    url.clear();
    QByteArray answer;
    if (!Request(m_settings.CoverArtArchiveURL + PathValue(releaseId), answer))
        return false;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    // Valid JSON that is not an object is refused too; the message then says "no object", because
    // the parser itself reports no error in that case.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Unreadable cover answer for %1: %2").arg(releaseId, error.errorString()));
        // Said as such, and not kept: the next request asks again.
        LastError = QStringLiteral("Cover Art Archive: the answer is not readable JSON (%1)")
                        .arg(error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("no object"));
        DropCachedAnswer(LastCacheKey);
        return false;
    }
    for (const QJsonValue v : doc.object().value(QLatin1String("images")).toArray()) {
        const QJsonObject image = v.toObject();
        if (!image.value(QLatin1String("front")).toBool())
            continue;
        // The full image is the fallback; the large thumbnail replaces it below if the answer has
        // one.
        url = image.value(QLatin1String("image")).toString();
        if (!image.contains(QLatin1String("thumbnails")))
            break;
        const QString large = image.value(QLatin1String("thumbnails")).toObject().value(QLatin1String("large")).toString();
        if (!large.isEmpty())
            url = large;
    }
    // A readable answer without a front image also gives false, but LastError is not set here in
    // that case.
    return !url.isEmpty();
}

bool TMusicBrainz::SearchBarcode(const QString& barcode, TAlbumList& list, int limit)
{
    const QString url = BaseURL + QStringLiteral("release?fmt=xml&inc=artist-credits&query=barcode:") + EncodeQueryValue(barcode);
    // No filter is applied: a barcode names a particular release, which is returned whatever its
    // status or country.
    return Finish(Run(url, limit, true, &TMusicBrainz::XMLToAlbumList2, list), list);
}

// Searches for recordings and turns each hit into an album entry. Entries are not merged, so a
// release that holds several matching recordings appears once for each, with MatchedTitle telling
// them apart.
bool TMusicBrainz::FindAlbumsOfRecording(const QString& artist, const QString& title, int limit, TAlbumList& list)
{
    list.Clear();
    // The hits go into a list of their own, as the answer consists of tracks while the caller
    // wants albums.
    TTrackList tracks;
    const QString url = BaseURL + QStringLiteral("recording?query=(artist:") + EncodeQueryValue(artist) + QStringLiteral(")") + kAnd +
                        QStringLiteral("(recording:") + EncodeQueryValue(title) + QStringLiteral(")&fmt=xml") + kWithReleases;
    if (!Run(url, limit, true, &TMusicBrainz::XMLToTrackList, tracks))
        return false;
    FilterTracks(tracks);
    for (const TTrackItem* t : tracks) {
        // The entry is allocated here and handed over to the list at the end of the loop body.
        auto* a = new TAlbumItem(t->ReleaseID);
        a->Title = t->AlbumTitle;
        a->TrackCount = t->TrackCount;
        a->Score = t->Score;
        a->ReleaseKind = t->ReleaseKind;
        a->ArtistName = t->ArtistName;
        a->ArtistID = t->ArtistID;
        a->MoreArtists = t->MoreArtists;
        a->MatchedTitle = t->Title;
        a->Duration = t->Duration;
        // The events are copied into the entry's own list, because tracks is destroyed when the
        // method returns.
        a->Releases->CopyFrom(*t->Releases);
        bool isNumber = false;
        // MusicBrainz ids are UUIDs and do not convert to a number, so they give -1; a purely
        // numeric release id is taken as the id of a library album.
        const int n = t->ReleaseID.toInt(&isNumber);
        a->LibraryAlbumID = isNumber ? n : -1;
        list.Add(a);
    }
    FilterAlbums(list);
    return true;
}

bool TMusicBrainz::FindReleasesOfArtistRecording(const QString& artistId, const QString& title, int limit, TAlbumList& list)
{
    const QString url = BaseURL + QStringLiteral("release?fmt=xml") + kWithReleases + QStringLiteral("&query=(arid:") +
                        EncodeQueryValue(artistId) + QStringLiteral(")") + kAnd + QStringLiteral("(recording:") + EncodeQueryValue(title) +
                        QStringLiteral(")");
    if (!Finish(Run(url, limit, true, &TMusicBrainz::XMLToAlbumList2, list), list))
        return false;
    FilterAlbums(list);
    return true;
}

// ---- Special look-ups ----

bool TMusicBrainz::LookupDiscID(const QByteArray& discId, QList<TDiscRelease>& releases)
{
    releases.clear();
    TAlbumList albums;
    const QString url = BaseURL + QStringLiteral("discid/") + PathValue(QString::fromLatin1(discId)) + QStringLiteral("?fmt=xml");
    if (!Run(url, -1, false, &TMusicBrainz::XMLToAlbumList, albums))
        return false;
    for (const TAlbumItem* a : albums) {
        // Disc 1 is assumed if the release does not list the disc id that was asked for.
        int position = 1;
        for (const auto& d : a->DiscIDs)
            if (d.first == discId) {
                position = d.second;
                break;
            }
        TDiscRelease r;
        // Position and disc count as one text: the second disc of three gives "2/3".
        r.Position = QByteArray::number(position) + "/" + QByteArray::number(a->DiscCount);
        // A position outside MediumNumbers falls back to "1", which also keeps the index within
        // the list.
        r.FirstTrack = position - 1 < a->MediumNumbers.size() && position >= 1 ? QByteArray::number(a->MediumNumbers[position - 1]) : "1";
        r.Title = a->Title;
        if (position > 1 || a->DiscCount > 1)
            r.Title += QStringLiteral(" (disc %1/%2)").arg(position).arg(a->DiscCount);
        r.ReleaseID = a->ID.toLatin1();
        // Only the first event of the release supplies the year and the country; without events
        // both year fields keep their defaults.
        if (const TReleaseItem* ev = a->Releases->GetItem(0)) {
            const int year = ev->Date > 0 ? YearOfDate(ev->Date) : 0;
            // Built from the parts that are known: 1987 and DE give "1987 (DE)", the country alone
            // gives "(DE)", and the year alone stands without brackets.
            QString text = year > 0 ? QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) : QString();
            if (!ev->Country.trimmed().isEmpty())
                text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') + ev->Country.trimmed() + QLatin1Char(')');
            r.YearText = text;
            r.Year = year == 1900 ? 0 : year;
        }
        releases.append(r);
    }
    return true;
}

// Returns a date as a day number, not a plain year, and 0 if nothing suitable was found. The
// albums come from the most precise source available: the artist id, then the artist's name with
// the title, then the title alone.
double TMusicBrainz::DetermineYear(const QString& albumTitle, const QString& artist, const QString& albumId, const QString& artistId)
{
    try {
        TAlbumList albums;
        if (!artistId.isEmpty())
            GetAlbumsOfArtist(artistId, albums, -1);
        else if (!artist.isEmpty())
            SearchAlbumOfArtist(artist, albumTitle, 50, albums);
        else
            SearchAlbum(albumTitle, albums, 25);
        int best = 0;
        double result = 0;
        for (const TAlbumItem* a : albums) {
            // An entry with the wanted album id gets 101, above a full name match of 100, so no
            // similar title can displace it.
            const int s = (!albumId.isEmpty() && a->InitialID == albumId) ? 101 : GetNameSimilarity(a->Title, albumTitle);
            if (s <= 75 || s < best)
                continue;
            // A better match starts anew with its own date, while equally good matches can only
            // lower it. Scores of 80, 95 and 95 with the single dates 30000, 33000 and 32000 take
            // the result from 30000 to 33000 and then to 32000.
            if (s > best) {
                const TReleaseItem* first = a->Releases->GetItem(0);
                // Day numbers up to 1000 are treated as a missing date, here and in the loop
                // below.
                if (first && first->Date > 1000)
                    result = first->Date;
                best = s;
            }
            for (const TReleaseItem* r : *a->Releases)
                if (r->Date > 1000 && r->Date < result)
                    result = r->Date;
        }
        return result;
    } catch (const std::exception& e) {
        // The year is an extra for the caller: an exception is logged and reported as 0, the same
        // value as "not found".
        LogException(kSender, QStringLiteral("Could not determine year for %1 -> %2").arg(albumTitle, artist), &e);
        return 0;
    }
}
