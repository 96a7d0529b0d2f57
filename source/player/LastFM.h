#pragma once
// The Last.fm client: signed requests to the service's 2.0 API with JSON
// answers, for "now playing" and scrobbles of the play history, album and
// tag look-ups of other subsystems, the service's web pages, and connecting
// an account (token, authorisation page, session).
//
// A client is cheap: each caller makes one for its task. Requests of all
// clients of the process go through one lock, one at a time.
//
// Configuration lives in the settings store, section "Settings\LastFM" (a
// file only its user can read): "APIURL", "AuthURL" and "WebURL" (service
// addresses), "APIKey" and "SharedSecret" (the program's API account; no
// value is built in), "Username" and "Session" (the connected account, the
// session key in its disguised form), "TimeoutMs" (per request).
#include "core/WebRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// A tag (or track) name with its count (or duration in seconds).
struct TTagCount {
    QString Name;
    int Count = 0;
};
using TTagCountList = QList<TTagCount>;

class TAlbumInfo {
public:
    TTagCountList Tags;
    TTagCountList Tracks; // name and duration in seconds
    QString Name;
    QString Artist;
    double ReleaseDate = 0; // day number; 0 when absent
    QString Id;
    QByteArray Mbid;
    QByteArray Url;
    QByteArray ImageSmall, ImageMedium, ImageLarge, ImageExtraLarge, ImageMega;
    int Listeners = 0;
    int Playcount = 0;
};

// LastError values besides the service's own error codes.
enum : int {
    LASTFM_OK = 0,
    LASTFM_NOT_CONFIGURED = -1, // no API key or shared secret in the settings
    LASTFM_TRANSPORT = -2,      // the request did not reach the service or failed on the way
    LASTFM_INVALID_JSON = -5,   // the answer is no JSON object
};

class TLastFM {
public:
    // Reads the configuration, the user name and the session.
    TLastFM();

    int LastError = 0;
    QString LastErrorText;
    // The service was not reached (LastErrorText then says so in the user's
    // words, naming Last.fm).
    TWebFailure LastFailure = TWebFailure::None;
    // When set, a request under way ends as soon as it turns true.
    const std::atomic<bool>* CancelFlag = nullptr;

    bool GetAlbumInfo(const QString& album, const QString& artist, std::unique_ptr<TAlbumInfo>& info,
                      const QByteArray& mbid = QByteArray());
    bool getTopAlbums(const QByteArray& artistMbid, QStringList& names);
    // Raises "GenreList not assigned" without a list.
    bool getTopAlbumTags(const QString& album, const QString& artist, TTagCountList* tags,
                         const QByteArray& albumMbid = QByteArray());
    bool getTopArtistTags(const QString& artist, const QByteArray& artistMbid, TTagCountList& tags);
    bool GetGenres(const QString& album, const QString& artist, TTagCountList& tags,
                   const QByteArray& artistMbid = QByteArray(), const QByteArray& albumMbid = QByteArray());
    bool SearchAlbum(const QString& album, QStringList& names, QList<QByteArray>& mbids);
    bool SearchArtist(const QString& artist, QStringList& names, QList<QByteArray>& mbids);
    // Opens the best-matching page of the service in the browser; answers
    // the address opened (empty when nothing was).
    QString OpenWebPage(const QString& artist, const QString& album, const QString& title);
    // duration: day fraction.
    bool UpdateLastPlaying(const QString& artist, const QString& album, const QByteArray& mbid, double duration,
                           int trackNumber, const QString& track);
    bool Scrobble(const QString& artist, const QString& album, const QByteArray& mbid, double duration,
                  int trackNumber, const QString& track);

    QByteArray GetAuthToken();
    bool OpenAuthPage(const QByteArray& token);
    bool GetSession(const QByteArray& token);

    // LastErrorText, " (", LastError, ")".
    QString GetLastErrorText() const;
    bool HasSession() const { return !m_sessionKey.isEmpty(); }
    QString UserName() const { return m_userName; }

    // The request machinery, reachable for the driver and tests. params is
    // "method=…&name=value…&api_key=…" with URL-encoded values.
    bool CallMethod(const QByteArray& params, bool useCache, QByteArray& answer, bool post);
    bool CallMethodNoSession(const QByteArray& params, QByteArray& answer, bool post = false);
    // Upper-case hex MD5 of the sorted names and decoded values plus the
    // shared secret.
    QByteArray SignRequest(const QByteArray& params) const;
    // The text with the API key, the shared secret, the session key, the
    // last token and the last signature replaced by "***" (also every
    // "sk=" value).
    QString MaskKeys(const QString& text) const;
    QString MaskKeys(const QByteArray& text) const { return MaskKeys(QString::fromUtf8(text)); }
    // The address of the last request, as sent (unmasked).
    QByteArray LastAddress() const { return m_lastAddress; }
    // "method=NAME&n1=v1&…" with each value UTF-8 and URL-encoded, then
    // "&api_key=" and the key.
    QByteArray BuildParams(const QByteArray& method, const QList<QPair<QByteArray, QString>>& values) const;
    QByteArray ApiKey() const { return m_apiKey; }

    static bool IsCollectionTag(const QString& tag);
    // Day number of "12 Mar 2004, 00:00"; 0 when it cannot be read.
    static double DecodeDate(const QString& text);
    static QString SplitFirstWord(QString& text);
    static QByteArray ScrambleSessionKey(const QByteArray& key);
    static QByteArray UnscrambleSessionKey(const QString& text);

private:
    void ExecuteRequest(const QByteArray& address, QByteArray& answer, bool post, const QString& cacheKey);
    bool CheckResponse(const QByteArray& query, const QByteArray& answer);
    void ForgetSession(const QString& why);
    bool Configured();
    bool ReadTags(const QByteArray& answer, TTagCountList& tags, const char* what);
    bool ReadNames(const QByteArray& answer, const char* group, const char* matches, const char* item,
                   QStringList& names, QList<QByteArray>* mbids);
    void LogFailure(const char* where, const std::exception& e, const QByteArray& answer);
    bool SendTrack(const char* method, const char* where, QList<QPair<QByteArray, QString>> values, const char* suffix,
                   const QString& album, int trackNumber, const QByteArray& mbid, double duration);
    // A look-up without the session: the request, then read(answer) when it
    // succeeded; an exception is logged with `where` and raised again.
    bool LookUp(const char* where, const QByteArray& params, const std::function<bool(const QByteArray&)>& read);
    int ScoreAlbums(const QString& album, const QStringList& names, QString& best) const;

    double m_lastRequestMs = -1e18;
    QByteArray m_lastSignature;
    QByteArray m_sharedSecret;
    QByteArray m_apiKey;
    QByteArray m_sessionKey;
    QByteArray m_lastToken;
    QString m_userName;
    QByteArray m_apiURL;
    QString m_authURL;
    QString m_webURL;
    int m_timeoutMs = 15000;
    QByteArray m_lastAddress;
};

// The stored "Session" is not blank.
bool IsLastFMConfigured();
// Opens an address in the user's browser; false (after telling the user)
// when that fails.
bool OpenURL(const QString& address);
// Where OpenURL sends addresses instead of the browser (test drivers record
// them); an empty handler restores the browser.
void SetOpenURLHandler(std::function<bool(const QString& address)> handler);
// Local date-time (day number) to UTC by the zone rules of that date.
double LocalTimeToUTC(double localTime);

// Settings section and defaults.
inline constexpr const char* kLastFMSection = "Settings\\LastFM";
inline constexpr const char* kLastFMDefaultAPIURL = "https://ws.audioscrobbler.com/2.0/";
inline constexpr const char* kLastFMDefaultAuthURL = "https://www.last.fm/api/auth/";
inline constexpr const char* kLastFMDefaultWebURL = "https://www.last.fm";
// An answer larger than this is refused (a look-up answer is a few KB).
inline constexpr qint64 kLastFMMaxAnswer = 4 * 1024 * 1024;
