// The Last.fm client: configuration, signed requests, answers, the session
// and "now playing" and scrobbles. The look-ups are in LastFMLookups.cpp.
#include "player/LastFM.h"

#include "core/EventLoopWait.h"
#include "core/FastMD5.h"
#include "core/HTTPCache.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/ServiceKeys.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/WebEncoding.h"
#include "core/WebRequest.h"
#include "database/Settings.h"
#include "player/PlayClock.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

constexpr const char* kSender = "TLastFM";
// The wait is counted from the end of this client's previous request. It grows with the attempt:
// 333 ms before the first try, then 333 + 500 = 833 ms, then 333 + 1000 = 1333 ms.
constexpr int kSpacingMs = 333;
constexpr int kRetryStepMs = 500;
constexpr int kTries = 3;
// Answers written to the log are cut to this many characters.
constexpr int kLogAnswerChars = 2000;

QString Section() { return QString::fromLatin1(kLastFMSection); }

// A static inside the function is built on the first call, so the lock exists whenever a client
// needs it, and every client gets the same one.
std::mutex& RequestLock()
{
    static std::mutex m;
    return m;
}

// Milliseconds since the first call, from a clock that setting the system time does not move. Only
// differences count. m_lastRequestMs starts at -1e18, so a new client's first request is due at
// once.
double MonotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The two switches held by the program's settings object are taken from there while it exists.
// Without that object, or for another name, the store is asked, and a missing value means off.
bool SettingOn(const char* name)
{
    if (const TSettings* s = GlobalSettings()) {
        if (qstrcmp(name, "UpdateLastPlayed") == 0)
            return s->UpdateLastPlayed;
        if (qstrcmp(name, "Scrobble") == 0)
            return s->Scrobble;
    }
    return RegistryReadBoolDefault(Section(), QString::fromLatin1(name), false);
}

// Session keys and tokens of the service are short texts of letters and
// digits; anything else (a damaged or foreign stored value) is no key, and
// could change the request it is put into.
bool IsKeyText(const QByteArray& key)
{
    // Between 1 and 256 characters pass. None of the accepted characters has a meaning in a query,
    // which is why OpenAuthPage can put a token into its address without encoding it.
    if (key.isEmpty() || key.size() > 256)
        return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_'))
            return false;
    return true;
}

bool IsLoopbackHost(const QByteArray& host)
{
    const QByteArray h = host.toLower();
    return h == "localhost" || h.startsWith("127.") || h == "[::1]" || h == "::1";
}

// Cut after masking, as the callers do with Cut(MaskKeys(...)). Cutting first could leave half a
// key at the end, which would no longer match what MaskKeys looks for.
QString Cut(const QString& s)
{
    return s.size() > kLogAnswerChars ? s.left(kLogAnswerChars) + QStringLiteral("… (%1 characters)").arg(s.size()) : s;
}

} // namespace

// ---- construction and configuration --------------------------------------------

TLastFM::TLastFM()
{
    const QString section = Section();
    m_apiURL = RegistryReadStringDefault(section, QStringLiteral("APIURL"), QString::fromLatin1(kLastFMDefaultAPIURL)).trimmed().toUtf8();
    m_authURL = RegistryReadStringDefault(section, QStringLiteral("AuthURL"), QString::fromLatin1(kLastFMDefaultAuthURL)).trimmed();
    m_webURL = RegistryReadStringDefault(section, QStringLiteral("WebURL"), QString::fromLatin1(kLastFMDefaultWebURL)).trimmed();
    while (m_webURL.endsWith(QLatin1Char('/')))
        m_webURL.chop(1);
    m_apiKey = ReadServiceKey(ServiceKeys::LastFMAPIKey).toUtf8();
    m_sharedSecret = ReadServiceKey(ServiceKeys::LastFMSharedSecret).toUtf8();
    // Values outside 100 ms to ten minutes are pulled to the nearer end: a stored 0 becomes 100.
    // The default is 15 seconds.
    m_timeoutMs = std::clamp(RegistryReadIntegerDefault(section, QStringLiteral("TimeoutMs"), 15000), 100, 600000);
    m_userName = RegistryReadStringDefault(section, QStringLiteral("Username"), QString());
    const QString stored = RegistryReadStringDefault(section, QStringLiteral("Session"), QString());
    m_sessionKey = UnscrambleSessionKey(stored);
    // A blank stored value just means that no account is connected and stays silent. A text that
    // is there but gives no key, including one of nine characters or fewer, is reported. Only this
    // client's copy is cleared; the store is left as it is.
    if (!stored.trimmed().isEmpty() && !IsKeyText(m_sessionKey)) {
        WriteLog(kSender, LOG_WARN,
                 QStringLiteral("The stored Last.fm session is not valid text and is ignored; connect the account again in the settings dialog."));
        m_sessionKey.clear();
    }
}

// CallMethod asks this before each call, so without both keys nothing is signed or sent, and
// LastError tells the caller why.
bool TLastFM::Configured()
{
    if (!m_apiKey.isEmpty() && !m_sharedSecret.isEmpty())
        return true;
    LastError = LASTFM_NOT_CONFIGURED;
    LastErrorText = MmkTr("Für last.fm ist kein API-Schlüssel eingerichtet");
    WriteLog(kSender, LOG_ERROR,
             QStringLiteral("No Last.fm API key or shared secret configured (settings store, section Settings\\LastFM, values APIKey and SharedSecret)"));
    return false;
}

QString TLastFM::GetLastErrorText() const
{
    // A service not reached is said in words alone.
    if (LastFailure != TWebFailure::None)
        return LastErrorText;
    // With LastError -5 this gives "Invalid JSON format (-5)".
    return LastErrorText + QStringLiteral(" (") + QString::number(LastError) + QLatin1Char(')');
}

// ---- requests --------------------------------------------------------------------

QByteArray TLastFM::BuildParams(const QByteArray& method, const QList<QPair<QByteArray, QString>>& values) const
{
    // The values must be encoded here, because SignRequest later splits the finished text at "&"
    // and "=". A raw "&" in an album title would otherwise start a new parameter. Names and the
    // method go in as given. The session key and the signature are added by CallMethod.
    QByteArray p = "method=" + method;
    for (const auto& v : values)
        p += '&' + v.first + '=' + URLEncodeAnsi(v.second.toUtf8());
    return p + "&api_key=" + m_apiKey;
}

QByteArray TLastFM::SignRequest(const QByteArray& params) const
{
    // Sorts the "name=value" items without regard to case and joins names and decoded values with
    // nothing between them. "method=x&artist=A+B&api_key=k" becomes "api_keykartistA Bmethodx",
    // then the shared secret follows and the MD5 of it all is the signature.
    QList<QByteArray> items = params.split('&');
    items.removeAll(QByteArray());
    std::stable_sort(items.begin(), items.end(), [](const QByteArray& a, const QByteArray& b) {
        return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) < 0;
    });
    QByteArray text;
    for (const QByteArray& item : items) {
        const qsizetype eq = item.indexOf('=');
        QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        // The plus signs must become blanks before the percent decoding. In the other order a real
        // plus, sent as "%2B", would be decoded to "+" and then turned into a blank, and the
        // signature would no longer fit the value.
        value.replace('+', ' ');
        text += (eq < 0 ? item : item.left(eq)) + QByteArray::fromPercentEncoding(value);
    }
    text += m_sharedSecret;
    TFastMD5 md5;
    md5.UpdateAnsiString(text);
    return md5.DigestHex();
}

QString TLastFM::MaskKeys(const QString& text) const
{
    QString s = text;
    // Known secrets are replaced wherever they stand, in addresses, messages or answers. Those
    // under four characters are left out: an empty one would match everywhere, and a very short
    // one would tear up ordinary words.
    for (const QByteArray& secret : {m_apiKey, m_sharedSecret, m_sessionKey, m_lastToken, m_lastSignature})
        if (secret.size() >= 4)
            s.replace(QString::fromUtf8(secret), QStringLiteral("***"));
    // The patterns catch values this client does not hold: "sk=abc&x=1" becomes "sk=***&x=1".
    static const QRegularExpression params(QStringLiteral("\\b(sk|token|api_sig|api_key)=[^&\\s\"]*"));
    s.replace(params, QStringLiteral("\\1=***"));
    // The same for JSON answers. A new token or session key can reach the log before it is in a
    // member, as when GetSession rejects the key it was given.
    static const QRegularExpression members(QStringLiteral("\"(key|token)\"\\s*:\\s*\"[^\"]*\""));
    s.replace(members, QStringLiteral("\"\\1\":\"***\""));
    return s;
}

bool TLastFM::CallMethod(const QByteArray& params, bool useCache, QByteArray& answer, bool post)
{
    // The answer is emptied first, so a caller never reads an old one after a failure. Each try
    // then adds the session key, signs, looks into the cache if asked to, waits for its turn and
    // sends. False means that LastError holds the reason.
    answer.clear();
    if (!Configured())
        return false;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        QByteArray text = params;
        if (!m_sessionKey.isEmpty())
            text += "&sk=" + URLEncodeAnsi(m_sessionKey);
        try {
            // The signature is kept in a member so that MaskKeys can find it in later log lines.
            m_lastSignature = SignRequest(text);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Error signing request: ") + MaskKeys(text), &e);
            throw;
        }
        // The "format" parameter is added after signing and is not part of the signature.
        const QByteArray address = m_apiURL + '?' + text + "&api_sig=" + m_lastSignature + "&format=json";
        m_lastAddress = address;
        // The cache key is the MD5 of the complete address, signature included. Any difference in
        // method, value, API key or session therefore gives an entry of its own.
        TFastMD5 md5;
        md5.UpdateAnsiString(address);
        const QString cacheKey = QString::fromLatin1(md5.DigestHex()) + QStringLiteral(".json");
        if (useCache) {
            THTTPCache* cache = GeneralHTTPCache();
            // A hit returns without waiting and without the request lock. A cache that fails costs
            // only a warning, and the request goes out as if nothing had been cached.
            try {
                if (cache && cache->Contains(cacheKey)) {
                    answer = cache->Get(cacheKey);
                    LastError = LASTFM_OK;
                    LastErrorText.clear();
                    return true;
                }
            } catch (const std::exception& e) {
                WriteLog(kSender, LOG_WARN, QStringLiteral("Cached answer %1 cannot be read: %2").arg(cacheKey, QString::fromUtf8(e.what())));
            }
        }
        // Spacing: the service allows a few requests a second; each further
        // try waits longer. The wait happens outside the lock, so a client
        // that waits holds no other one up.
        const double due = m_lastRequestMs + kSpacingMs + kRetryStepMs * attempt;
        // Sleeps in slices of at most 50 ms and reads the clock again after each: with 120 ms
        // left, about 50, 50 and 20. The factor 1000 turns milliseconds into microseconds.
        for (double now = MonotonicMs(); now < due; now = MonotonicMs())
            std::this_thread::sleep_for(std::chrono::microseconds(qint64(std::min(50.0, due - now) * 1000)));
        // On the main thread the windows keep their events while the service
        // answers (a "now playing" at every title would freeze the player
        // for as long as a silent server is waited for); elsewhere the
        // exchange runs where it is.
        RunKeepingEventsAlive([&] {
            std::lock_guard<std::mutex> g(RequestLock());
            ExecuteRequest(address, answer, post, cacheKey);
        });
        m_lastRequestMs = MonotonicMs();
        // Only an answer that is no JSON object is worth another try. Transport failures and
        // errors named by the service end the loop at once. After the third unreadable answer
        // LastError is still LASTFM_INVALID_JSON, and the call returns false.
        if (LastError != LASTFM_INVALID_JSON)
            break;
    }
    return LastError == LASTFM_OK;
}

bool TLastFM::CallMethodNoSession(const QByteArray& params, QByteArray& answer, bool post)
{
    // With the key taken out, CallMethod adds no "sk", so the address, and with it the cached
    // answer, does not depend on the connected account. The key has to be put back on both ways
    // out, or an exception would leave the client without its session.
    const QByteArray session = m_sessionKey;
    m_sessionKey.clear();
    bool ok = false;
    try {
        ok = CallMethod(params, true, answer, post);
    } catch (...) {
        m_sessionKey = session;
        throw;
    }
    m_sessionKey = session;
    return ok;
}

void TLastFM::ExecuteRequest(const QByteArray& address, QByteArray& answer, bool post, const QString& cacheKey)
{
    // Runs with the request lock held by CallMethod. The outcome is left in LastError,
    // LastErrorText and answer, and an exception from the request itself is turned into
    // LASTFM_TRANSPORT, so it causes no further try.
    answer.clear();
    LastError = LASTFM_OK;
    LastErrorText.clear();
    QByteArray protocol, host, path, query;
    SplitURL(address, protocol, host, path, query);
    const bool https = protocol.compare("https", Qt::CaseInsensitive) == 0;
    int port = 0;
    // "localhost:8080" is split into the host "localhost" and port 8080. An address starting with
    // "[" is left whole, because its colons belong to the address. Port 0 means that none was
    // given and none is set.
    if (!host.startsWith('[') && host.contains(':')) {
        port = host.mid(host.indexOf(':') + 1).toInt();
        host = host.left(host.indexOf(':'));
    }
    // The requests carry the session key and a signature: never in the
    // clear to another machine.
    if (!https && !IsLoopbackHost(host)) {
        LastError = LASTFM_TRANSPORT;
        LastErrorText = QStringLiteral("Refused to send a signed request over plain http to %1").arg(QString::fromUtf8(host));
        WriteLog(kSender, LOG_ERROR, QStringLiteral("error calling ") + MaskKeys(address) + QStringLiteral(": ") + LastErrorText);
        return;
    }
    TWebRequest r;
    r.SetProtocol(https ? TWebProtocol::https : TWebProtocol::http);
    r.SetServerName(host);
    if (port > 0)
        r.SetServerPort(port);
    r.SetServerFilename(path);
    r.SetMethodType(post ? TWebMethodType::POST : TWebMethodType::GET);
    r.SetContentTypePost("application/x-www-form-urlencoded");
    r.SetAcceptTypes("application/json");
    r.SetUserAgent("Melomark");
    r.SetUseProxyPreconfig(true);
    r.SetProxyServerAndPort(QByteArray());
    r.SetRequestString(query);
    // The one configured limit serves for connecting, for receiving and for the whole exchange.
    r.ConnectTimeoutMs = m_timeoutMs;
    r.ReceiveTimeoutMs = m_timeoutMs;
    r.TotalTimeoutMs = m_timeoutMs;
    r.MaxResponseSize = kLastFMMaxAnswer;
    r.CancelFlag = CancelFlag;
    // The program's end does not wait for a silent server.
    r.CancelCheck = [] { return IsApplicationTerminating(); };
    LastFailure = TWebFailure::None;
    bool executed = false;
    try {
        executed = r.Execute();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("error calling ") + MaskKeys(address), &e);
        LastError = LASTFM_TRANSPORT;
        LastErrorText = QString::fromUtf8(e.what());
        return;
    }
    const QByteArray body = executed ? r.ResponseString() : QByteArray();
    const TWebError error = r.ErrorCode();
    if (error == OKAY) {
        // The answer is handed over even when CheckResponse rejects it, so that callers can write
        // it to the log.
        answer = body;
        CheckResponse(query, answer);
    } else {
        // The service answers its errors with an error status and a JSON
        // body that names them; any other failure is the transport's.
        bool serviceError = false;
        if (error == ERROR_HTTPSTATUS && !body.isEmpty()) {
            const QJsonDocument doc = QJsonDocument::fromJson(body);
            if (doc.isObject() && doc.object().contains(QLatin1String("error"))) {
                answer = body;
                // CheckResponse returns true for an "error" member with code 0. Such a body names
                // no error, so the failure is then treated as one of the transport, and the body
                // is dropped.
                serviceError = !CheckResponse(query, answer);
                if (!serviceError)
                    answer.clear();
            }
        }
        if (!serviceError) {
            answer.clear();
            LastError = LASTFM_TRANSPORT;
            LastFailure = r.Failure();
            // The wording is chosen in steps: a sentence for the user when the service was not
            // reached, otherwise the request's own message, and if that is empty the name of the
            // error code.
            LastErrorText = r.ConnectionFailed() ? r.UnreachableText(QStringLiteral("Last.fm")) : QString::fromUtf8(r.ErrorMessage());
            if (LastErrorText.isEmpty())
                LastErrorText = WebErrorName(error);
            WriteLog(kSender, LOG_ERROR, QStringLiteral("error calling ") + MaskKeys(address) + QStringLiteral(": ") + LastErrorText);
        }
    }
    // Only good answers are kept: an error of the moment (the service busy,
    // a key refused) must not stand for the answer later.
    if (!answer.isEmpty() && LastError == LASTFM_OK) {
        if (THTTPCache* cache = GeneralHTTPCache()) {
            // A failed write to the cache is only logged. The answer is good, and LastError stays
            // LASTFM_OK.
            try {
                cache->Put(cacheKey, answer);
            } catch (const std::exception& e) {
                WriteLog(kSender, LOG_WARN, QStringLiteral("Answer %1 cannot be cached: %2").arg(cacheKey, QString::fromUtf8(e.what())));
            }
        }
    }
}

bool TLastFM::CheckResponse(const QByteArray& query, const QByteArray& answer)
{
    // Sets LastError from the answer: LASTFM_INVALID_JSON when it is no JSON object, the service's
    // own code when it names one, LASTFM_OK otherwise. query serves only for the log.
    LastError = LASTFM_OK;
    LastErrorText.clear();
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Query: ") + MaskKeys(query));
        WriteLog(kSender, LOG_INFO, QStringLiteral("Invalid response from last.fm: ") + Cut(MaskKeys(answer)));
        LastErrorText = QStringLiteral("Invalid JSON format");
        LastError = LASTFM_INVALID_JSON;
        return false;
    }
    const QJsonObject o = doc.object();
    const QJsonValue error = o.value(QLatin1String("error"));
    // The code is accepted as a number or as text, so 9 and "9" mean the same. A missing member,
    // or a text that is no number, leaves 0, which counts as no error.
    int code = 0;
    if (error.isDouble())
        code = error.toInt();
    else if (error.isString())
        code = error.toString().toInt();
    if (code == 0)
        return true;
    LastError = code;
    LastErrorText = o.value(QLatin1String("message")).toString();
    WriteLog(kSender, LOG_INFO, QStringLiteral("error calling ") + MaskKeys(query) + QStringLiteral(": [")
                                    + QString::number(code) + QStringLiteral("] ") + MaskKeys(LastErrorText));
    // Only these two codes drop the session. With any other error, such as a busy service, the
    // account stays connected.
    if (code == 14)
        ForgetSession(QStringLiteral("Authentication token was rejected. Please re-authenticate in the settings-dialog. Last.fm features will be deactivated."));
    else if (code == 9)
        ForgetSession(QStringLiteral("The session key was rejected (invalid session). Please re-authenticate in the settings-dialog. Last.fm features will be deactivated."));
    return false;
}

void TLastFM::ForgetSession(const QString& why)
{
    WriteLog(kSender, LOG_ERROR, why);
    // The key in memory goes first, so HasSession is false from here on even if the store cannot
    // be written. LastError is not touched, and the caller still sees the service's code.
    m_sessionKey.clear();
    try {
        WriteServiceKey(ServiceKeys::LastFMSession, QString());
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Forgetting the Last.fm session"), &e);
    }
}

// ---- now playing and scrobbles ----------------------------------------------------

bool TLastFM::UpdateLastPlaying(const QString& artist, const QString& album, const QByteArray& mbid, double duration,
                                int trackNumber, const QString& track)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Updating now-playing-info for %1 (by %2) at last.fm...").arg(track, artist));
    // When the switch is off or no session exists, false means that nothing was sent. LastError
    // then still belongs to an earlier request.
    if (!SettingOn("UpdateLastPlayed"))
        return false;
    if (!HasSession()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Update \"now playing\" deactivated: No valid session configured. Please call settings-dialog!"));
        return false;
    }
    // A single track is reported here, so the parameter names carry no index and the suffix is
    // empty. Scrobble sends the first entry of a list and needs "[0]" behind each name.
    return SendTrack("track.updateNowPlaying", "error in UpdateLastPlaying", {{"artist", artist}, {"track", track}}, "",
                     album, trackNumber, mbid, duration);
}

bool TLastFM::Scrobble(const QString& artist, const QString& album, const QByteArray& mbid, double duration,
                       int trackNumber, const QString& track)
{
    if (!SettingOn("Scrobble"))
        return false;
    if (!HasSession()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Scrobbling deactivated: No valid session configured. Please call settings-dialog!"));
        return false;
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Scrobbling %1 (by %2) to last.fm...").arg(track, artist));
    // Whole seconds since day 25569, counted in UTC: day number 25570.5 gives 1.5 x 86400 =
    // 129600. The conversion from local time must come first, or the value would be off by the
    // zone's offset. Rounding is needed because a day fraction is seldom exact in binary, and
    // cutting it off could lose a second.
    const qint64 timestamp = std::llround((LocalTimeToUTC(PlayClockNow()) - 25569.0) * 86400.0);
    return SendTrack("track.scrobble", "error in Scrobble",
                     {{"artist[0]", artist}, {"track[0]", track}, {"timestamp[0]", QString::number(timestamp)}}, "[0]", album,
                     trackNumber, mbid, duration);
}

bool TLastFM::SendTrack(const char* method, const char* where, QList<QPair<QByteArray, QString>> values, const char* suffix,
                        const QString& album, int trackNumber, const QByteArray& mbid, double duration)
{
    // What is not known stays out of the request.
    const QByteArray s(suffix);
    if (!album.isEmpty())
        values.append({"album" + s, album});
    if (trackNumber > 0)
        values.append({"trackNumber" + s, QString::number(trackNumber)});
    if (!mbid.isEmpty())
        values.append({"mbid" + s, QString::fromUtf8(mbid)});
    // The duration arrives as a fraction of a day and is sent in whole seconds: 0.0025 x 86400 =
    // 216. Zero means unknown.
    if (duration != 0)
        values.append({"duration" + s, QString::number(std::llround(duration * 86400.0))});
    QByteArray answer;
    try {
        // Sent as POST and without looking into the cache, since a report has to reach the service
        // to have any effect. An exception is logged together with the request and raised again;
        // an ordinary failure shows only in the return value.
        CallMethod(BuildParams(method, values), false, answer, true);
    } catch (const std::exception& e) {
        LogFailure(where, e, answer);
        throw;
    }
    return LastError == LASTFM_OK;
}

void TLastFM::LogFailure(const char* where, const std::exception& e, const QByteArray& answer)
{
    LogException(kSender, QString::fromLatin1(where), &e);
    WriteLog(kSender, LOG_ERROR, QStringLiteral("LastError: ") + GetLastErrorText());
    // The address is kept as it was sent, with its keys, so it must pass through MaskKeys before
    // it is logged.
    WriteLog(kSender, LOG_ERROR, QStringLiteral("Query: ") + MaskKeys(m_lastAddress));
    WriteLog(kSender, LOG_ERROR, QStringLiteral("Response: ") + Cut(MaskKeys(answer)));
}

// ---- the account ----------------------------------------------------------------

QByteArray TLastFM::GetAuthToken()
{
    // Connecting an account takes three steps with one token: this call fetches it, OpenAuthPage
    // shows the page where the user agrees, and GetSession exchanges it for the session key.
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Requesting auth token from last.fm..."));
    QByteArray answer;
    if (!CallMethod(BuildParams("auth.gettoken", {}), false, answer, false))
        return QByteArray();
    const QByteArray token = QJsonDocument::fromJson(answer).object().value(QLatin1String("token")).toString().toUtf8();
    if (!IsKeyText(token)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Invalid response from last.fm: ") + Cut(MaskKeys(answer)));
        // The request itself succeeded and left LASTFM_OK, so the error must be set here for the
        // caller to learn why the token is empty.
        LastError = LASTFM_INVALID_JSON;
        LastErrorText = QStringLiteral("No token in the answer");
        return QByteArray();
    }
    m_lastToken = token;
    return token;
}

bool TLastFM::OpenAuthPage(const QByteArray& token)
{
    if (!Configured() || !IsKeyText(token))
        return false;
    m_lastToken = token;
    const QString address = m_authURL + QStringLiteral("?api_key=") + QString::fromUtf8(m_apiKey)
                            + QStringLiteral("&token=") + QString::fromUtf8(token);
    // The old session is given up only once the page has been opened. If the browser cannot be
    // started, the account connected so far stays usable.
    if (!OpenURL(address))
        return false;
    m_sessionKey.clear();
    // If the store cannot be written, this is logged and the answer is still true, because the
    // page is open and the user can go on.
    try {
        WriteServiceKey(ServiceKeys::LastFMSession, QString());
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("OpenAuthPage"), &e);
    }
    return true;
}

bool TLastFM::GetSession(const QByteArray& token)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Requesting session from last.fm..."));
    // Checked before anything is sent, so an empty or damaged token costs no request.
    if (!IsKeyText(token)) {
        LastError = LASTFM_TRANSPORT;
        LastErrorText = QStringLiteral("Invalid token");
        return false;
    }
    m_lastToken = token;
    QByteArray answer;
    if (!CallMethod(BuildParams("auth.getSession", {{"token", QString::fromUtf8(token)}}), false, answer, false))
        return false;
    const QJsonObject session = QJsonDocument::fromJson(answer).object().value(QLatin1String("session")).toObject();
    const QByteArray key = session.value(QLatin1String("key")).toString().toUtf8();
    if (!IsKeyText(key)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Invalid response from last.fm: ") + Cut(MaskKeys(answer)));
        return false;
    }
    // Key and name are set before they are stored. When storing fails the answer is false, yet
    // this client keeps the session for as long as it lives.
    m_sessionKey = key;
    m_userName = session.value(QLatin1String("name")).toString();
    try {
        RegistryWriteString(Section(), QStringLiteral("Username"), m_userName);
        WriteServiceKey(ServiceKeys::LastFMSession, QString::fromLatin1(ScrambleSessionKey(key)));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("GetSession"), &e);
        return false;
    }
    return true;
}

QByteArray TLastFM::ScrambleSessionKey(const QByteArray& key)
{
    QByteArray out;
    out.reserve(key.size() * 2);
    // Writes the key backwards with a random small letter before each character: "abcde" may
    // become "xeqdmcrbka". The length doubles, and two runs over the same key usually differ.
    for (qsizetype i = key.size() - 1; i >= 0; --i) {
        out.append(char('a' + QRandomGenerator::global()->bounded(26)));
        out.append(key.at(i));
    }
    return out;
}

QByteArray TLastFM::UnscrambleSessionKey(const QString& text)
{
    // Shorter texts are not taken for a key. Since each character takes up two, only keys of at
    // least five characters survive the way through ScrambleSessionKey and back.
    if (text.size() <= 9)
        return QByteArray();
    QString picked;
    // The characters at odd positions are the key's, in reverse order. Putting each in front of
    // those already picked restores the order: from "xeqdmcrbka" come e, d, c, b, a, which gives
    // "abcde".
    for (qsizetype i = 1; i < text.size(); i += 2)
        picked.prepend(text.at(i));
    return picked.toUtf8();
}

// ---- unit functions ----------------------------------------------------------------

bool IsLastFMConfigured()
{
    // Looks only at whether something is stored. A damaged value still answers true here, while a
    // client that reads it has no session.
    return !RegistryReadStringDefault(Section(), QStringLiteral("Session"), QString()).trimmed().isEmpty();
}

namespace {
std::function<bool(const QString&)>& OpenURLHandler()
{
    static std::function<bool(const QString&)> handler;
    return handler;
}
} // namespace

void SetOpenURLHandler(std::function<bool(const QString& address)> handler) { OpenURLHandler() = std::move(handler); }

bool OpenURL(const QString& address)
{
    // An empty handler counts as false in this test, and the address goes on to the browser. A
    // handler that is set decides the result alone.
    if (const auto& handler = OpenURLHandler())
        return handler(address);
    return ShellOpen(address.toUtf8());
}

double LocalTimeToUTC(double localTime)
{
    const QDateTime local = DayNumberToDateTime(localTime);
    // A day number that gives no valid date comes back unchanged, so the caller always has a
    // number to work with.
    if (!local.isValid())
        return localTime;
    return DateTimeToDayNumber(LocalToUTC(local));
}
