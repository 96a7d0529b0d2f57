/*
 * Turns rows of artists and releases into the XML and JSON bodies a catalogue client reads, and
 * serves them over HTTP from memory. The setters for rows render their body at once and file it
 * under a text key made of a route name and the query. Serve builds the same kind of key from an
 * incoming request, so the two spellings must agree exactly, and then picks a forced failure, the
 * filed body or an empty result, in that order. Answers, failures and arrival times are shared
 * between the test and the server's callback, under one mutex.
 */
#pragma once
// A stand-in for the catalogue services, answering from rows the test
// states: MusicBrainz artist and release searches and release look-ups
// (XML), Discogs release searches and releases (JSON) and Last.fm album and
// artist tags (JSON). It listens on the loopback address only and notes when
// each request arrived. Queries it does not know get an empty list (or 404
// for a look-up); a path can be made to answer with any status and body.
#include "core/test_web_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace catalogue {

// Becomes one entry of an artist list, where Name also serves as the sort name. An empty
// Disambiguation leaves its element out.
struct Artist {
    QString Id;
    QString Name;
    QString Type = QStringLiteral("Group");
    int Score = 100;
    QString Disambiguation;
};

// One row serves both catalogues. The MusicBrainz XML carries Id whole, with Kind, Status and
// Score; the Discogs JSON drops the first two characters of Id, reads the rest as a number, and
// alone carries Genres.
struct Release {
    explicit Release(const QString& id = QString(), const QString& title = QString(), const QString& artist = QString(),
                     const QString& artistId = QString())
        : Id(id), Title(title), ArtistName(artist), ArtistId(artistId)
    {
    }
    QString Id;
    QString Title;
    QString ArtistName;
    QString ArtistId;
    QString Kind = QStringLiteral("Album");   // primary type
    QString Status = QStringLiteral("Official");
    int Score = 100;
    // Release events: date ("1973", "1999-03-01") and country name.
    QList<QPair<QString, QString>> Events;
    // Track titles with lengths in seconds (0: none).
    QList<QPair<QString, int>> Tracks;
    int TrackCount = -1; // -1: the number of Tracks
    QStringList Genres;  // Discogs
    // Zero is a stated count, so only a negative TrackCount falls back to Tracks. Search results
    // use this and a look-up does not: with TrackCount 12 and no Tracks, the search says 12 while
    // the look-up lists 0 tracks.
    int Count() const { return TrackCount >= 0 ? TrackCount : int(Tracks.size()); }
};

// Escapes &, <, > and double quotes, so the result fits both element text and a double-quoted
// attribute. A title such as "A & B" would otherwise break the document.
inline QString X(const QString& s) { return s.toHtmlEscaped(); }

// Gives a bare fragment: the ext prefix of its score is bound only by the element that Metadata
// puts around it.
inline QString ReleaseXml(const Release& r, bool withTracks)
{
    // Title and status go in through one arg call with two strings, which fills both places in a
    // single pass. With chained calls a "%4" inside a title would be taken for a placeholder.
    QString x = QStringLiteral("<release id=\"%1\" ext:score=\"%2\"><title>%3</title><status>%4</status>")
                    .arg(X(r.Id))
                    .arg(r.Score)
                    .arg(X(r.Title), X(r.Status));
    // The name decides: an ArtistId without an ArtistName is left out too.
    if (!r.ArtistName.isEmpty())
        x += QStringLiteral("<artist-credit><name-credit><artist id=\"%1\"><name>%2</name></artist></name-credit></artist-credit>")
                 .arg(X(r.ArtistId), X(r.ArtistName));
    x += QStringLiteral("<release-group><primary-type>%1</primary-type></release-group>").arg(X(r.Kind));
    if (!r.Events.isEmpty()) {
        x += QStringLiteral("<release-event-list count=\"%1\">").arg(r.Events.size());
        for (const auto& e : r.Events)
            x += QStringLiteral("<release-event><date>%1</date><area><name>%2</name></area></release-event>").arg(X(e.first), X(e.second));
        x += QStringLiteral("</release-event-list>");
    }
    if (withTracks) {
        x += QStringLiteral("<medium-list count=\"1\"><medium><position>1</position><format>CD</format><track-list count=\"%1\" offset=\"0\">")
                 .arg(r.Tracks.size());
        // Positions count from 1. Lengths are held in seconds but written in milliseconds, so 185
        // becomes 185000, and a length of 0 leaves the element out.
        for (int i = 0; i < r.Tracks.size(); ++i)
            x += QStringLiteral("<track id=\"t-%1-%2\"><position>%2</position><number>%2</number><title>%3</title>%4</track>")
                     .arg(X(r.Id))
                     .arg(i + 1)
                     .arg(X(r.Tracks[i].first),
                          r.Tracks[i].second > 0 ? QStringLiteral("<length>%1</length>").arg(r.Tracks[i].second * 1000) : QString());
        x += QStringLiteral("</track-list></medium></medium-list>");
    } else {
        // The search form gives counts without tracks; the one arg call fills both places of %1.
        x += QStringLiteral("<medium-list count=\"1\"><track-count>%1</track-count><medium><format>CD</format><track-list count=\"%1\"/></medium>"
                            "</medium-list>")
                 .arg(r.Count());
    }
    return x + QStringLiteral("</release>");
}

// Binds the default namespace and the ext prefix that the ext:score attributes of artists and
// releases need.
inline QByteArray Metadata(const QString& inner)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><metadata xmlns=\"http://musicbrainz.org/ns/mmd-2.0#\" "
                           "xmlns:ext=\"http://musicbrainz.org/ns/ext#-2.0\">") +
            inner + QStringLiteral("</metadata>"))
        .toUtf8();
}

// The count is the size of the whole list and the offset is 0, so a client sees everything on one
// page. An empty list still gives a well-formed document, which Serve uses to answer an unknown
// query.
inline QByteArray ReleaseListXml(const QList<Release>& list)
{
    QString x = QStringLiteral("<release-list count=\"%1\" offset=\"0\">").arg(list.size());
    for (const Release& r : list)
        x += ReleaseXml(r, false);
    return Metadata(x + QStringLiteral("</release-list>"));
}

inline QByteArray ArtistListXml(const QList<Artist>& list)
{
    QString x = QStringLiteral("<artist-list count=\"%1\" offset=\"0\">").arg(list.size());
    // Name and disambiguation are filled in last and together, so a percent sign in them is not
    // taken for a placeholder.
    for (const Artist& a : list)
        x += QStringLiteral("<artist id=\"%1\" type=\"%2\" ext:score=\"%3\"><name>%4</name><sort-name>%4</sort-name>%5</artist>")
                 .arg(X(a.Id), X(a.Type))
                 .arg(a.Score)
                 .arg(X(a.Name),
                      a.Disambiguation.isEmpty() ? QString() : QStringLiteral("<disambiguation>%1</disambiguation>").arg(X(a.Disambiguation)));
    return Metadata(x + QStringLiteral("</artist-list>"));
}

inline QByteArray DiscogsSearchJson(const QList<Release>& list)
{
    QJsonArray results;
    // With Id "ab17", ArtistName "N" and Title "T" the entry gets id 17 and title "N - T"; a rest
    // of the Id that is no number gives 0. The year is the start of the first event's date,
    // "1999-03-01" giving "1999", and is empty without events.
    for (const Release& r : list)
        results.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("release")},
                                   {QStringLiteral("id"), r.Id.mid(2).toInt()},
                                   {QStringLiteral("title"), r.ArtistName + QStringLiteral(" - ") + r.Title},
                                   {QStringLiteral("year"), r.Events.isEmpty() ? QString() : r.Events.first().first.left(4)},
                                   {QStringLiteral("format"), QJsonArray{QStringLiteral("CD"), QStringLiteral("Album")}},
                                   {QStringLiteral("genre"), QJsonArray::fromStringList(r.Genres)}});
    // States a single page, so a client that follows the pagination has no second one to ask for.
    const QJsonObject page{{QStringLiteral("pagination"), QJsonObject{{QStringLiteral("page"), 1}, {QStringLiteral("pages"), 1},
                                                                      {QStringLiteral("per_page"), 100}, {QStringLiteral("items"), results.size()}}},
                           {QStringLiteral("results"), results}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

inline QByteArray DiscogsReleaseJson(const Release& r)
{
    QJsonArray tracks;
    // Seconds are padded to two digits: 185 gives "3:05", and a length of 0 gives "0:00".
    for (int i = 0; i < r.Tracks.size(); ++i)
        tracks.append(QJsonObject{{QStringLiteral("position"), QString::number(i + 1)},
                                  {QStringLiteral("type_"), QStringLiteral("track")},
                                  {QStringLiteral("title"), r.Tracks[i].first},
                                  {QStringLiteral("duration"), QStringLiteral("%1:%2").arg(r.Tracks[i].second / 60).arg(r.Tracks[i].second % 60, 2, 10,
                                                                                                                    QLatin1Char('0'))}});
    const QJsonObject o{{QStringLiteral("id"), r.Id.mid(2).toInt()},
                        {QStringLiteral("title"), r.Title},
                        {QStringLiteral("artists"), QJsonArray{QJsonObject{{QStringLiteral("name"), r.ArtistName}}}},
                        {QStringLiteral("genres"), QJsonArray::fromStringList(r.Genres)},
                        {QStringLiteral("tracklist"), tracks}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Rows can be stated while requests arrive, since both sides take m_lock. Stating the same key
// again replaces the earlier body.
class StandIn {
public:
    StandIn() : m_server([this](const webtest::HttpRequest& r, int fd) { Serve(r, fd); }) {}

    QString Root() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.port()); }
    // The closing slash matters, as Serve compares the path with "/2.0/" exactly.
    QString LastFMRoot() const { return Root() + QStringLiteral("2.0/"); }
    int Port() const { return m_server.port(); }

    // MusicBrainz: the artists a name search finds.
    void Artists(const QString& name, const QList<Artist>& list) { Put(QStringLiteral("artist|artist:") + name, ArtistListXml(list)); }
    // MusicBrainz: the releases a release query finds ("arid:ID",
    // "(release:T) AND (artist:A)", "(arid:ID) AND (recording:T)", "release:T").
    void Releases(const QString& query, const QList<Release>& list) { Put(QStringLiteral("release|") + query, ReleaseListXml(list)); }
    // MusicBrainz: the look-up of a release with its tracks.
    void Lookup(const Release& r) { Put(QStringLiteral("lookup|") + r.Id, Metadata(ReleaseXml(r, true))); }
    // Discogs: a release search by title (and artist) and the releases.
    void DiscogsSearch(const QString& title, const QString& artist, const QList<Release>& list)
    {
        // The second bar stays when artist is empty, which matches the key Serve builds for a
        // search without an artist parameter: "dgsearch|T|".
        Put(QStringLiteral("dgsearch|") + title + QLatin1Char('|') + artist, DiscogsSearchJson(list));
        for (const Release& r : list)
            Put(QStringLiteral("dgrelease|") + r.Id.mid(2), DiscogsReleaseJson(r));
    }
    // Last.fm: the tags of an album (none: the album is known without tags)
    // and an artist's top tags.
    void AlbumTags(const QString& album, const QStringList& tags) { Put(QStringLiteral("lfalbum|") + album, LastFMAlbum(album, tags)); }
    void ArtistTags(const QString& artist, const QStringList& tags)
    {
        Put(QStringLiteral("lfartist|") + artist, QJsonDocument(QJsonObject{{QStringLiteral("toptags"), TagsObject(tags)}}).toJson());
    }
    // Every request whose path begins so answers with that status and body.
    void Fail(const QString& pathPrefix, int status, const QByteArray& body)
    {
        // A prefix given twice keeps the later status and body. Nothing in the class removes an
        // entry, so a failure lasts as long as the object.
        QMutexLocker g(&m_lock);
        m_failures.insert(pathPrefix, {status, body});
    }

    QList<webtest::HttpRequest> Requests() { return m_server.requests(); }
    // Arrival times (ms since the epoch) of the requests whose path begins so.
    QList<qint64> Times(const QString& pathPrefix)
    {
        // Only paths are stored, so a prefix that includes a query string finds nothing. An empty
        // prefix matches every request.
        QMutexLocker g(&m_lock);
        QList<qint64> t;
        for (const auto& p : m_times)
            if (p.second.startsWith(pathPrefix))
                t << p.first;
        return t;
    }
    int Count(const QString& pathPrefix) { return int(Times(pathPrefix).size()); }

private:
    static QJsonObject TagsObject(const QStringList& tags)
    {
        QJsonArray a;
        // Counts fall by one per tag, so the order given is also the order by weight: three tags
        // get 100, 99 and 98.
        int count = 100;
        for (const QString& t : tags)
            a.append(QJsonObject{{QStringLiteral("name"), t}, {QStringLiteral("count"), count--}});
        return QJsonObject{{QStringLiteral("tag"), a}};
    }
    static QByteArray LastFMAlbum(const QString& album, const QStringList& tags)
    {
        // The artist is a fixed text. Requests are matched by album name alone, so two albums of
        // the same name share one answer.
        return QJsonDocument(QJsonObject{{QStringLiteral("album"), QJsonObject{{QStringLiteral("name"), album},
                                                                                 {QStringLiteral("artist"), QStringLiteral("x")},
                                                                                 {QStringLiteral("toptags"), TagsObject(tags)}}}})
            .toJson();
    }
    // Takes the lock itself, and a QMutex is not recursive, so it must not be called with m_lock
    // held.
    void Put(const QString& key, const QByteArray& body)
    {
        QMutexLocker g(&m_lock);
        m_answers.insert(key, body);
    }
    // The route first sets the key, the content type and the reply for an unknown key, using local
    // values only. The body is then chosen under the lock.
    void Serve(const webtest::HttpRequest& r, int fd)
    {
        const QString target = QString::fromUtf8(r.target);
        const QString path = target.section(QLatin1Char('?'), 0, 0);
        // Takes everything after the first question mark, so later ones stay part of the query.
        QUrlQuery q(target.section(QLatin1Char('?'), 1));
        // Full decoding gives back the plain text the setters were given. QUrlQuery leaves a plus
        // sign as it is, so a space has to arrive as %20.
        auto param = [&q](const char* n) { return q.queryItemValue(QLatin1String(n), QUrl::FullyDecoded); };
        QString key;
        QByteArray fallback;
        int status = 200;
        QByteArray type = "application/xml";
        if (path == QLatin1String("/ws/2/artist")) {
            key = QStringLiteral("artist|") + param("query");
            fallback = ArtistListXml({});
        } else if (path == QLatin1String("/ws/2/release")) {
            // The official-only filter is the service's business, not the route's.
            QString query = param("query");
            // The prefix is 20 characters long: "status:official AND arid:1" is looked up as
            // "arid:1", the form that Releases files.
            if (query.startsWith(QLatin1String("status:official AND ")))
                query = query.mid(20);
            key = QStringLiteral("release|") + query;
            fallback = ReleaseListXml({});
        } else if (path.startsWith(QLatin1String("/ws/2/release/"))) {
            // The id follows the 14 characters of the route. No fallback is set, so the 404 stands
            // when no such release was stated.
            key = QStringLiteral("lookup|") + QUrl::fromPercentEncoding(path.mid(14).toUtf8());
            status = 404;
        } else if (path == QLatin1String("/database/search")) {
            type = "application/json";
            key = QStringLiteral("dgsearch|") + param("release_title") + QLatin1Char('|') + param("artist");
            fallback = DiscogsSearchJson({});
        } else if (path.startsWith(QLatin1String("/releases/"))) {
            type = "application/json";
            key = QStringLiteral("dgrelease|") + path.mid(10);
            status = 404;
        } else if (path == QLatin1String("/2.0/")) {
            type = "application/json";
            const QString method = param("method").toLower();
            if (method == QLatin1String("album.getinfo")) {
                // An unknown album is answered with status 200 and an error object in the body,
                // unlike the look-ups with their 404.
                key = QStringLiteral("lfalbum|") + param("album");
                fallback = R"({"error":6,"message":"Album not found"})";
            } else {
                // Any method other than album.getinfo is taken as a request for an artist's tags.
                key = QStringLiteral("lfartist|") + param("artist");
                fallback = R"({"toptags":{"tag":[]}})";
            }
        }
        QByteArray body;
        {
            QMutexLocker g(&m_lock);
            // Noted before the answer goes out, so a client that has its response is already
            // counted, also when the answer is a forced failure.
            m_times.append({QDateTime::currentMSecsSinceEpoch(), path});
            // The map is ordered by prefix and the first match wins: of "/ws/2/" and
            // "/ws/2/release" the shorter one decides. Clearing the key keeps the steps below from
            // replacing the forced answer, even one with an empty body.
            for (auto it = m_failures.cbegin(); it != m_failures.cend(); ++it)
                if (path.startsWith(it.key())) {
                    status = it.value().first;
                    body = it.value().second;
                    key.clear();
                    break;
                }
            // A filed body turns the 404 preset by the look-up routes into 200.
            if (!key.isEmpty()) {
                if (m_answers.contains(key)) {
                    body = m_answers.value(key);
                    status = 200;
                } else if (!fallback.isEmpty()) {
                    body = fallback;
                    status = 200;
                }
            }
        }
        // Sent after the lock is released, so a slow reader does not hold up the setters.
        webtest::SendAll(fd, webtest::Response(status, body, "Content-Type: " + type + "\r\n"));
    }

    QMutex m_lock;
    QHash<QString, QByteArray> m_answers;
    QMap<QString, QPair<int, QByteArray>> m_failures;
    QList<QPair<qint64, QString>> m_times;
    // Must stay the last member: it is then built after, and destroyed before, the lock and the
    // containers its callback uses.
    webtest::TestHttpServer m_server;
};

} // namespace catalogue
