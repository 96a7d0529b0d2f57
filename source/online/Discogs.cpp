/*
 * Answers catalogue searches and look-ups from the Discogs JSON API. An operation builds a path,
 * Fetch turns it into a JSON object through geturl, which tries the cache first and then asks the
 * server with retries, and the operation makes list items from the object. Album lists of several
 * pages run through Pages with a reader callback, and EndSearch settles the list and the result.
 * Cancelled is the shared stop flag: searches clear it at their start, and the request loop, its
 * pauses and the page loops watch it. LastError carries the reason of a failure to the caller.
 */
#include "online/Discogs.h"

#include "core/Errors.h"
#include "core/FastMD5.h"
#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WebEncoding.h"
#include "core/WebRequest.h"
#include "online/RequestSpacing.h"
#include "online/XmlAnswer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

constexpr char kSender[] = "TDiscogs";
// With a prompt after every 4 failures, 9 passes can ask the user twice, after the 4th and the
// 8th.
constexpr int kMaxPasses = 9;
constexpr int kFailuresBeforePrompt = 4;
// A server that lets a request run out of time is asked once more, not in
// every pass: each time-out costs the whole read time.
constexpr int kMaxTimeouts = 2;
// Sent as per_page and also used to work out how many entries the pages so far cover, so the
// request and the stop test must keep using the same value.
constexpr int kPageSize = 100;

// Atomic, so clients created at the same moment on different threads still get different numbers;
// the first one is 1.
std::atomic<int> g_serial{0};
// Guards g_lastDiscogsError, which all clients of the process share. Both the setter and
// LastDiscogsError take it, and the reader gets its own copy of the text.
std::mutex g_errorLock;
QString g_lastDiscogsError;

void SetLastDiscogsError(const QString& text)
{
    std::lock_guard<std::mutex> g(g_errorLock);
    g_lastDiscogsError = text;
}

const TTranslator Tr("TDiscogs");

QString Enc(const QString& value) { return QString::fromLatin1(URLEncodeAnsi(value.toUtf8())); }

// Discogs sends numbers and years sometimes as numbers, sometimes as texts.
QString JsonText(const QJsonValue& v)
{
    // Going through qint64 keeps large ids whole: 1234567 gives "1234567", where the default
    // formatting of a double would give "1.23457e+06". A value that is neither number nor text
    // ends as an empty string.
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    return v.toString();
}

QString RootWithSlash(const QString& root)
{
    const QString r = root.trimmed();
    return r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
}

// "The Beatles - Abbey Road": the artist before the first " - ", the title after.
void SplitArtistTitle(TAlbumItem& a)
{
    if (!a.ArtistName.isEmpty())
        return;
    const qsizetype p = a.Title.indexOf(QLatin1String(" - "));
    if (p < 0)
        return;
    a.ArtistName = a.Title.left(p).trimmed();
    a.Title = a.Title.mid(p + 3).trimmed();
}

} // namespace

// The test looks at the second character only, so a prefix in either case is cut: "R-1234" and
// "r-1234" give "1234", and a plain "1234" comes back unchanged.
QString DiscogsNumber(const QString& albumId)
{
    return albumId.size() > 1 && albumId.at(1) == QLatin1Char('-') ? albumId.mid(2) : albumId;
}

TDiscogs::TDiscogs() : TMusicBrainz(), SerialNumber(++g_serial) {}

TDiscogs::TDiscogs(const TOnlineSettings& settings) : TMusicBrainz(settings), SerialNumber(++g_serial) {}

QString TDiscogs::LastDiscogsError()
{
    std::lock_guard<std::mutex> g(g_errorLock);
    return g_lastDiscogsError;
}

// The key depends on the path and query alone, so geturl can store an answer under it and Fetch
// can later drop that same entry. If the first hash throws or yields nothing, the MD5 class
// supplies the name instead.
QString TDiscogs::CacheKeyOfPath(const QString& pathAndQuery)
{
    try {
        const QByteArray hash = HashStringHex(pathAndQuery);
        if (!hash.isEmpty())
            return QString::fromLatin1(hash).toUpper() + QStringLiteral(".json");
    } catch (const std::exception&) {
        LogCaught(LOG_DEBUG);
    }
    TFastMD5 md5;
    md5.UpdateAnsiString(pathAndQuery.toUtf8());
    return QString::fromLatin1(md5.DigestHex()) + QStringLiteral(".json");
}

// Sets the flag and returns at once. The running request has a pointer to it, and the pause
// between passes looks at it about every 50 ms.
void TDiscogs::Cancel() { Cancelled = true; }

// Makes a failure known in three places: LastError, the log and, if there is a main window, its
// status line. Fetch calls it once a request is finally lost; geturl only fills LastError, so
// passes that are retried do not flood the status line.
void TDiscogs::Fail(const QString& error)
{
    LastError = error;
    WriteLog(kSender, LOG_INFO, QStringLiteral("DiscogsId %1: %2").arg(SerialNumber).arg(error));
    if (MainWindowHandle())
        PostMainStatusText(error);
}

// Runs one request to its end: a cache look-up, then up to kMaxPasses passes, each of which waits
// for its turn, asks the server and sorts the outcome into success, final failure or retry. The
// caller sees just an answer or an empty array; LastError, LastFailure and LastResponseCode hold
// the details.
void TDiscogs::geturl(const QString& pathAndQuery, QByteArray& answer)
{
    answer.clear();
    ErrorAnswered = false;
    LastFailure = TWebFailure::None;
    if (pathAndQuery.isEmpty())
        return;
    const QString key = CacheKeyOfPath(pathAndQuery);
    // A hit returns before the spacing and the network, so cached answers cost no waiting time.
    if (CachedAnswer(key, answer)) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("DiscogsId %1: Cache was used.").arg(SerialNumber));
        return;
    }
    // The credentials go with the request only: they are no part of the cache
    // key and never written to the log.
    QByteArray address = (RootWithSlash(m_settings.DiscogsURL) + pathAndQuery).toUtf8();
    // Both parts are needed, otherwise neither is sent. They are appended with "&", so the path
    // must already contain a "?"; this is why look-ups without parameters end their path with a
    // bare "?".
    if (!m_settings.DiscogsConsumerKey.isEmpty() && !m_settings.DiscogsConsumerSecret.isEmpty())
        address += "&key=" + URLEncodeAnsi(m_settings.DiscogsConsumerKey.toUtf8()) + "&secret=" +
                   URLEncodeAnsi(m_settings.DiscogsConsumerSecret.toUtf8());

    const TRequestSetup setup = RequestSetup(address);
    TRequestSpacing& spacing = TRequestSpacing::Discogs();
    bool success = false;
    int failuresInRow = 0;
    int timeouts = 0;
    for (int pass = 1; pass <= kMaxPasses && !success; ++pass) {
        bool turn = false;
        Blocking([&] { turn = spacing.WaitForTurn(SpacingMs, Cancelled); });
        // No turn was granted, so nothing is sent; success is still false and the end of the
        // method returns an empty answer.
        if (!turn)
            break;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("DiscogsId %1: Querying server...").arg(SerialNumber));
        TWebRequest r;
        PrepareRequest(r, address, setup);
        r.SetAcceptTypes("application/vnd.discogs.v2.discogs+json");
        r.CancelFlag = &Cancelled;
        Blocking([&] { r.Execute(); });
        // Done before the checks below can leave the loop, so a failed or cancelled request is
        // marked as well.
        spacing.MarkAnswer();
        if (Cancelled)
            break;
        // The body is taken even when the request failed, because it becomes part of the stored
        // error text.
        answer = r.ResponseString();
        LastFailure = r.Failure();
        const QByteArray status = r.PlainErrorCode();
        // SearchArtist reads this after a failed fetch to tell refused access from other failures.
        // A status that is no number gives 0.
        LastResponseCode = status.toInt();
        LastResponseHeaders = r.FullResponseHeader();
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("DiscogsId %1: Query returned, %2").arg(SerialNumber).arg(WebErrorName(r.ErrorCode())));
        // Success needs a body too. An empty answer without an error falls through to the last
        // branch below and is treated as a busy server, which is worth another pass.
        if (r.ErrorCode() == OKAY && !answer.isEmpty()) {
            success = true;
            break;
        }
        const QString headers = QString::fromUtf8(r.FullResponseHeader()).trimmed();
        QString userError;
        // This code stands for an answer over the size limit. The body would be as large next
        // time, so the request is not repeated.
        if (r.ErrorCode() == ERROR_OUT_OF_MEMORY) {
            userError = QStringLiteral("Discogs: the answer is larger than %1 bytes and was not read").arg(kMaxXmlAnswerBytes);
            SetLastDiscogsError(userError);
        } else if (r.ErrorCode() != OKAY) {
            SetLastDiscogsError(QString::fromLatin1(r.ErrorMessage()) + QStringLiteral("\r\n") + headers + QStringLiteral("\r\n") +
                                QString::fromUtf8(answer));
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("DiscogsId %1: Error: %2").arg(SerialNumber).arg(LastDiscogsError()));
            // The status line names the failure only when the status is it; an
            // answer that broke off after "200 OK" failed for another reason.
            // A server that took the request and kept silent is said to be
            // late; one that was never reached, unreachable.
            if (r.TimedOut())
                userError = Tr("Discogs: Der Server hat nicht rechtzeitig geantwortet.");
            else if (r.ConnectionFailed())
                userError = r.UnreachableText(QStringLiteral("Discogs"));
            else
                userError = QStringLiteral("Discogs: ") + RequestError(r);
            if (status == "401" || status == "403")
                userError += QStringLiteral("\r\n") +
                             Tr("Discogs verweigert den Zugriff. Bitte tragen Sie den Schlüssel und das Geheimnis Ihres Discogs-Zugangs in den Einstellungen ein (DiscogsConsumerKey, DiscogsConsumerSecret).");
        } else {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("DiscogsId %1: Server is busy.%2\r\n%3").arg(SerialNumber).arg(headers, QString::fromUtf8(answer)));
            userError = Tr("Discogs: Der Server ist nicht erreichbar");
            SetLastDiscogsError(userError + QStringLiteral("\r\n") + headers + QStringLiteral("\r\n") + QString::fromUtf8(answer));
        }
        LastError = userError;
        // The error body must not reach the caller: Fetch takes any text that is not empty for an
        // answer and would try to parse it.
        answer.clear();
        // Requests the service refuses as such are not repeated.
        if (status == "400" || status == "401" || status == "403" || status == "404" || r.ErrorCode() == ERROR_OUT_OF_MEMORY)
            break;
        // A 502 in the first pass gets another try; from the second pass on it ends the request.
        if (status == "502" && pass >= 2)
            break;
        // An unknown name or a failing secure connection does not mend itself
        // within the pauses of a retry.
        if (LastFailure == TWebFailure::HostNotFound || LastFailure == TWebFailure::Secure)
            break;
        // The counter moves only when this pass timed out, and the time-outs need not follow each
        // other: one in pass 1 and one in pass 3 reach the limit of 2.
        if (r.TimedOut() && ++timeouts >= kMaxTimeouts) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("DiscogsId %1: no answer in time, %2 times; the request is given up")
                                            .arg(SerialNumber).arg(timeouts));
            break;
        }
        // The pause is outside the spacing lock: other clients go on meanwhile.
        // After a time-out the client has waited already.
        if (!r.TimedOut())
            Blocking([this] {
                // The pause is cut into slices of at most 50 ms so that a cancel or the end of the
                // program is noticed soon: 5000 ms are 100 slices, 120 ms would be 50, 50 and 20.
                for (int waited = 0; waited < BusyPauseMs && !Cancelled && !IsApplicationTerminating(); waited += 50)
                    std::this_thread::sleep_for(std::chrono::milliseconds(qMin(50, BusyPauseMs - waited)));
            });
        // Success leaves the loop, so this counts failed passes since the start or the last
        // prompt. Without an OnError handler nobody is asked and the passes simply go on.
        if (++failuresInRow >= kFailuresBeforePrompt) {
            failuresInRow = 0;
            bool cancel = ErrorAnswered || Cancelled;
            if (!cancel && OnError) {
                try {
                    OnError(LastError, cancel);
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("OnError"), &e);
                    // A handler that throws gave no usable reply; this counts as cancel, so the
                    // loop does not keep running behind a broken prompt.
                    cancel = true;
                }
                ErrorAnswered = cancel;
            }
            if (cancel) {
                // Setting the shared flag, not just leaving this loop, also stops the page loops
                // of the callers and keeps Fetch from reporting an error the user has already
                // answered.
                Cancelled = true;
                break;
            }
        }
        if (Cancelled)
            break;
    }
    // A cancel that arrives after a good answer still wins: the answer is thrown away and not
    // cached.
    if (!success || Cancelled) {
        answer.clear();
        return;
    }
    LastError.clear();
    LastFailure = TWebFailure::None;
    // Only the plain bytes are known to be there; whether they are JSON is found out in Fetch,
    // which removes the entry again if they are not.
    StoreAnswer(key, answer);
}

// Turns a path into a JSON object, or answers false and leaves the parameter untouched. A
// cancelled request fails silently; other failures with a text in LastError are reported through
// Fail.
bool TDiscogs::Fetch(const QString& pathAndQuery, QJsonObject& answer)
{
    QByteArray body;
    geturl(pathAndQuery, body);
    if (body.isEmpty()) {
        if (!Cancelled && !LastError.isEmpty())
            Fail(LastError);
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Without this the same unreadable text would come from the cache at the next call, and
        // the server would not be asked again.
        DropCachedAnswer(CacheKeyOfPath(pathAndQuery));
        Fail(QStringLiteral("Discogs: the answer is not readable JSON (%1)").arg(error.errorString()));
        return false;
    }
    answer = doc.object();
    return true;
}

// The path must already hold a "?" with its own parameters, since the paging is appended with "&".
// readPage runs once for each page that arrived, before the stop conditions are checked.
bool TDiscogs::Pages(const QString& path, int maximum, const std::function<bool(const QJsonObject& page)>& readPage)
{
    for (int page = 1;; ++page) {
        QJsonObject answer;
        if (!Fetch(path + QStringLiteral("&per_page=%1&page=%2").arg(kPageSize).arg(page), answer))
            return false;
        const bool more = readPage(answer);
        const int pages = answer.value(QLatin1String("pagination")).toObject().value(QLatin1String("pages")).toInt(0);
        // The maximum works in whole pages: with 250, pages 1 to 3 are read and up to 300 entries
        // can reach the reader. An answer without a page count gives 0 and ends the loop after the
        // first page. A cancel also returns true here; EndSearch turns that into false.
        if (!more || Cancelled || page >= pages || page * kPageSize >= maximum)
            return true;
    }
}

// The returned function keeps references to the list and to anyResult, so both must outlive it. It
// may serve several page loops, and anyResult stays true once a page had results.
std::function<bool(const QJsonObject&)> TDiscogs::SearchResultReader(TAlbumList& list, bool& anyResult) const
{
    return [this, &list, &anyResult](const QJsonObject& page) {
        const QJsonArray results = page.value(QLatin1String("results")).toArray();
        // Noted before the filters in ReadAlbum, so it tells whether the service found something,
        // not whether an album was kept.
        anyResult = anyResult || !results.isEmpty();
        for (const QJsonValue v : results)
            if (TAlbumItem* a = ReadAlbum(v.toObject())) {
                SplitArtistTitle(*a);
                list.Add(a);
            }
        return true;
    };
}

// A failed search leaves no partial list. A cancelled one may keep the albums read so far, but the
// result is false all the same.
bool TDiscogs::EndSearch(bool ok, TAlbumList& list)
{
    if (!ok)
        list.Clear();
    ResultCount = list.Count();
    return ok && !Cancelled;
}

// Returns a new item that the caller must either put into a list or delete. The country is tested
// before the item is created, the official filter after, since that one needs the filled fields.
TAlbumItem* TDiscogs::ReadAlbum(const QJsonObject& result) const
{
    const QString country = result.value(QLatin1String("country")).toString().trimmed();
    const QString year = JsonText(result.value(QLatin1String("year"))).trimmed();
    // A result without a country passes both lists. The blacklist has precedence: while it is in
    // use, the whitelist is not consulted.
    if (!country.isEmpty()) {
        if (m_settings.UseCountryBlackList) {
            if (m_settings.CountryBlacklisted(country))
                return nullptr;
        } else if (m_settings.UseCountryWhiteList && !m_settings.CountryWhitelisted(country)) {
            return nullptr;
        }
    }
    const QString id = JsonText(result.value(QLatin1String("id")));
    const QString type = result.value(QLatin1String("type")).toString();
    // Everything that is not marked as a master gets the release prefix, also when the type is
    // missing: type "master" with id 1234 becomes "M-1234", otherwise "R-1234". The prefix later
    // decides which API path and web page are used.
    auto* a = new TAlbumItem((type == QLatin1String("master") ? QStringLiteral("M-") : QStringLiteral("R-")) + id);
    a->MainRelease = JsonText(result.value(QLatin1String("main_release")));
    a->Title = result.value(QLatin1String("title")).toString();
    a->ArtistName = result.value(QLatin1String("artist")).toString();
    // One known value is enough for an entry; a missing year is passed on as 0.
    if (!year.isEmpty() || !country.isEmpty())
        a->Releases->Add(country, year.isEmpty() ? 0 : ParseReleaseDate(year));
    // The format may come as a list or as a single text; both end up in Formats.
    const QJsonValue format = result.value(QLatin1String("format"));
    if (format.isArray()) {
        for (const QJsonValue f : format.toArray())
            a->Formats << f.toString();
    } else if (format.isString()) {
        a->Formats << format.toString();
    }
    a->ThumbURL = result.value(QLatin1String("thumb")).toString();
    a->WebPath = result.value(QLatin1String("uri")).toString();
    a->ReleaseKind = type;
    a->Role = result.value(QLatin1String("role")).toString();
    // Formats and kind are joined into one text for the test: "Vinyl", "Promo" and "release"
    // become "Vinyl, Promo release", which contains PROMO and drops the item. The role is tested
    // by itself.
    if (m_settings.OfficialAlbumsOnly &&
        (!IsOfficialRelease(a->Formats.join(QStringLiteral(", ")) + QLatin1Char(' ') + a->ReleaseKind) || !IsOfficialRelease(a->Role))) {
        delete a;
        return nullptr;
    }
    return a;
}

// The words are found anywhere in the text and in any case, so "Promotional" counts as PROMO. An
// empty text passes as official.
bool TDiscogs::IsOfficialRelease(const QString& status) const
{
    for (const char* word : {"UNOFFICIAL", "PROMO", "BOOTLEG"})
        if (status.contains(QLatin1String(word), Qt::CaseInsensitive))
            return false;
    return true;
}

// Has its own page loop because each page may need a second query under the name variation, which
// Pages does not offer. The name must not be empty. After a cancel the artists read so far may
// remain in the list, but the result is false.
bool TDiscogs::SearchArtist(const QString& name, TArtistList& list, int limit)
{
    if (name.isEmpty())
        throw EMelomark(QStringLiteral("Artist must not be null"));
    Cancelled = false;
    LastError.clear();
    list.Clear();
    const int maximum = limit > 0 ? limit : 300;
    for (int page = 1;; ++page) {
        const QString paging = QStringLiteral("&per_page=%1&page=%2").arg(kPageSize).arg(page);
        QJsonObject answer;
        bool have = Fetch(QStringLiteral("database/search?type=artist&q=") + Enc(name) + paging, answer);
        if (Cancelled)
            break;
        // Refused access stays refused under any name.
        if (!have && (LastResponseCode == 401 || LastResponseCode == 403)) {
            list.Clear();
            return false;
        }
        // Failures other than refused access also lead to the second query; if that one fails as
        // well, the list is emptied and the search ends.
        if (!have || answer.value(QLatin1String("results")).toArray().isEmpty()) {
            // Nothing under the name: perhaps under a name variation.
            answer = QJsonObject();
            if (!Fetch(QStringLiteral("database/search?type=artist&anv=") + Enc(name) + paging, answer)) {
                list.Clear();
                return false;
            }
        }
        for (const QJsonValue v : answer.value(QLatin1String("results")).toArray()) {
            const QJsonObject r = v.toObject();
            auto* a = new TArtistItem(JsonText(r.value(QLatin1String("id"))));
            a->Name = r.value(QLatin1String("title")).toString();
            a->WebPath = r.value(QLatin1String("uri")).toString();
            a->ThumbURL = r.value(QLatin1String("thumb")).toString();
            list.Add(a);
        }
        const int pages = answer.value(QLatin1String("pagination")).toObject().value(QLatin1String("pages")).toInt(0);
        if (Cancelled || page >= pages || page * kPageSize >= maximum)
            break;
    }
    ResultCount = list.Count();
    return !Cancelled;
}

bool TDiscogs::SearchAlbum(const QString& title, TAlbumList& list, int limit)
{
    if (title.isEmpty())
        throw EMelomark(QStringLiteral("Album must not be null"));
    Cancelled = false;
    LastError.clear();
    list.Clear();
    bool anyResult = false;
    const bool ok = Pages(QStringLiteral("database/search?type=release&release_title=") + Enc(title), limit > 0 ? limit : 300,
                          SearchResultReader(list, anyResult));
    return EndSearch(ok, list);
}

bool TDiscogs::SearchAlbumOfArtist(const QString& artist, const QString& title, int limit, TAlbumList& list)
{
    Cancelled = false;
    LastError.clear();
    list.Clear();
    const int maximum = limit > 0 ? limit : 500;
    bool anyResult = false;
    const auto read = SearchResultReader(list, anyResult);
    const QString base = QStringLiteral("database/search?type=release&release_title=") + Enc(title);
    bool ok = Pages(base + QStringLiteral("&artist=") + Enc(artist), maximum, read);
    // The name variation is asked only if the service returned nothing at all. Results that were
    // found but dropped by the country or official filters do not trigger it.
    if (ok && !anyResult && !Cancelled)
        ok = Pages(base + QStringLiteral("&anv=") + Enc(artist), maximum, read);
    return EndSearch(ok, list);
}

bool TDiscogs::GetAlbumsOfArtist(const QString& artistId, TAlbumList& list, int limit)
{
    Cancelled = false;
    LastError.clear();
    list.Clear();
    // Lives across all pages, so a repeated album is dropped even when its copies are on different
    // pages. The ids carry their prefix, so "M-5" and "R-5" count as different.
    QSet<QString> seen;
    const bool ok = Pages(QStringLiteral("artists/") + Enc(artistId.trimmed()) + QStringLiteral("/releases?sort=title"), limit > 0 ? limit : 2000,
                          [this, &list, &seen](const QJsonObject& page) {
                              for (const QJsonValue v : page.value(QLatin1String("releases")).toArray()) {
                                  TAlbumItem* a = ReadAlbum(v.toObject());
                                  if (!a)
                                      continue;
                                  const QString role = a->Role.toLower();
                                  // Mere appearances on other records are left out. The item
                                  // belongs to no list yet, so it has to be deleted here.
                                  if (role == QLatin1String("trackappearance") || role == QLatin1String("appearance") || seen.contains(a->ID)) {
                                      delete a;
                                      continue;
                                  }
                                  seen.insert(a->ID);
                                  list.Add(a);
                              }
                              return true;
                          });
    return EndSearch(ok, list);
}

bool TDiscogs::GetAlbumTracks(const QString& albumId, TTrackList& list, int)
{
    Cancelled = false;
    LastError.clear();
    list.Clear();
    const QString path = (albumId.startsWith(QLatin1String("R-"), Qt::CaseInsensitive) ? QStringLiteral("releases/") : QStringLiteral("masters/")) +
                         Enc(DiscogsNumber(albumId).trimmed()) + QLatin1Char('?');
    QJsonObject release;
    if (!Fetch(path, release))
        return false;
    // An answer without a tracklist is a success with no tracks, not a failure.
    if (!release.contains(QLatin1String("tracklist"))) {
        ResultCount = 0;
        return true;
    }
    QString genre;
    {
        QStringList genres, styles;
        for (const QJsonValue v : release.value(QLatin1String("genres")).toArray())
            genres << v.toString();
        for (const QJsonValue v : release.value(QLatin1String("styles")).toArray())
            styles << v.toString();
        // Genres come first, styles after a slash: genres Rock and Pop with style Indie give
        // "Rock,Pop/Indie". Without styles there is no slash.
        genre = genres.join(QLatin1Char(','));
        if (!styles.isEmpty())
            genre += QLatin1Char('/') + styles.join(QLatin1Char(','));
    }
    QStringList formatNames;
    for (const QJsonValue v : release.value(QLatin1String("formats")).toArray())
        formatNames << v.toObject().value(QLatin1String("name")).toString();
    const QByteArray formats = formatNames.join(QStringLiteral(", ")).toUtf8();
    // Tracks carry their own artists only where they differ from the
    // release's; the release's title, id and year belong to every track.
    const QJsonArray releaseArtists = release.value(QLatin1String("artists")).toArray();
    const QString releaseArtist =
        releaseArtists.isEmpty() ? QString() : releaseArtists.at(0).toObject().value(QLatin1String("name")).toString();
    const QString albumTitle = release.value(QLatin1String("title")).toString();
    bool yearOk = false;
    const int year = JsonText(release.value(QLatin1String("year"))).toInt(&yearOk);

    for (const QJsonValue v : release.value(QLatin1String("tracklist")).toArray()) {
        const QJsonObject t = v.toObject();
        // Side and part headings are no tracks.
        if (t.value(QLatin1String("type_")).toString() == QLatin1String("heading"))
            continue;
        auto* item = new TTrackItem(QString());
        item->Title = t.value(QLatin1String("title")).toString();
        bool isNumber = false;
        // Vinyl positions such as "A1" are no numbers and give 0 here; the track is then numbered
        // by its place in the list below.
        item->TrackNumber = t.value(QLatin1String("position")).toString().trimmed().toInt(&isNumber);
        if (!isNumber)
            item->TrackNumber = 0;
        item->Duration = ParseDuration(t.value(QLatin1String("duration")).toString());
        const QJsonArray artists = t.value(QLatin1String("artists")).toArray();
        item->ArtistName = artists.isEmpty() ? releaseArtist : artists.at(0).toObject().value(QLatin1String("name")).toString();
        // Counts the tracks already added, so skipped headings use up no number: "B2" as the
        // seventh real track gets 7.
        if (item->TrackNumber == 0)
            item->TrackNumber = list.Count() + 1;
        item->Genre = genre;
        item->FormatsText = formats;
        item->AlbumTitle = albumTitle;
        item->AlbumArtist = releaseArtist;
        item->ReleaseID = albumId;
        // A missing, unreadable or zero year leaves the item's own default in place.
        if (yearOk && year > 0)
            item->Year = year;
        list.Add(item);
    }
    ResultCount = list.Count();
    return true;
}

// Asks for the same path as GetAlbumTracks and so shares its cache entry. Only an image marked
// "primary" is accepted; if there is none, url stays empty and the result is false.
bool TDiscogs::GetCoverURL(const QString& albumId, QString& url)
{
    url.clear();
    const QString path = (albumId.startsWith(QLatin1String("R-"), Qt::CaseInsensitive) ? QStringLiteral("releases/") : QStringLiteral("masters/")) +
                         Enc(DiscogsNumber(albumId).trimmed()) + QLatin1Char('?');
    QJsonObject release;
    if (!Fetch(path, release))
        return false;
    for (const QJsonValue v : release.value(QLatin1String("images")).toArray()) {
        const QJsonObject image = v.toObject();
        if (image.value(QLatin1String("type")).toString() == QLatin1String("primary")) {
            url = image.value(QLatin1String("uri")).toString();
            break;
        }
    }
    return !url.isEmpty();
}

bool TDiscogs::SearchTrack(const QString&, TTrackList& list, int)
{
    Cancelled = false;
    list.Clear();
    LastError = QStringLiteral("Discogs offers no track search");
    return false;
}

bool TDiscogs::SearchRecording(const QString&, const QString&, int, TTrackList& list, const QString&)
{
    Cancelled = false;
    list.Clear();
    LastError = QStringLiteral("Discogs offers no recording search");
    return false;
}

// The web pages use the singular "release/" and "master/" where the API paths use the plural. An
// id without "R-" counts as a master, as in the API look-ups.
QString TDiscogs::GetAlbumWebURL(const QString& albumId) const
{
    const QString kind = albumId.startsWith(QLatin1String("R-"), Qt::CaseInsensitive) ? QStringLiteral("release/") : QStringLiteral("master/");
    return RootWithSlash(m_settings.DiscogsWebURL) + kind + Enc(DiscogsNumber(albumId).trimmed());
}

QString TDiscogs::GetArtistWebURL(const QString& artistId) const
{
    return RootWithSlash(m_settings.DiscogsWebURL) + QStringLiteral("artist/") + Enc(artistId.trimmed());
}

// Colons and commas both separate the parts, and missing leading parts are filled with 0. Minutes
// may exceed 59: "62:05" is read as 0, 62 and 5, which makes 3725 s or about 0.0431 of a day. Of
// more than three parts only the last three count.
double TDiscogs::ParseDuration(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char(':'), QLatin1Char(','));
    QStringList parts = s.split(QLatin1Char(','));
    while (parts.size() < 3)
        parts.prepend(QStringLiteral("0"));
    // A part that is no number counts as 0; one that is a number too large
    // for any length makes the whole length unknown.
    constexpr qint64 kTooLarge = -1;
    auto num = [](const QString& p) -> qint64 {
        const QString t = p.trimmed();
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return v < 0 || v > kMaxDurationSeconds ? kTooLarge : v;
        // The conversion also fails for a number too long for 64 bits. Text made of digits alone
        // is such a number and makes the length unknown; other text, or none, counts as 0.
        bool digits = !t.isEmpty();
        for (QChar c : t)
            digits = digits && c.isDigit();
        return digits ? kTooLarge : 0;
    };
    const qsizetype n = parts.size();
    const qint64 h = num(parts[n - 3]), m = num(parts[n - 2]), sec = num(parts[n - 1]);
    if (h == kTooLarge || m == kTooLarge || sec == kTooLarge)
        return 0;
    const qint64 seconds = h * 3600 + m * 60 + sec;
    // Each part can be within the limit while the sum is not: "24:00:01" is 86401 s and gives 0.
    // As no part exceeds 86400, the sum cannot overflow.
    if (seconds > kMaxDurationSeconds)
        return 0;
    return double(seconds) / 86400.0;
}
