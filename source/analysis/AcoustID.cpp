/*
 * Fingerprints an audio file with the external fpcalc program, looks the fingerprint up at the
 * AcoustID web service and flattens the JSON answer into a list of candidate releases. The caller
 * runs CalcFingerprint and then Identify, which takes the answer from the HTTP cache or the
 * network and checks its status. EvaluateResults then picks recordings by their source counts, and
 * ReadReleaseGroups merges their releases into the result list. All instances share one request
 * lock and one time stamp, so network lookups go out one after another across the whole process.
 * Failures end in false or an empty fingerprint, with details in the log.
 */
#include "analysis/AcoustID.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/ExecuteProgram.h"
#include "core/FastMD5.h"
#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/ProxyDetection.h"
#include "core/Registry.h"
#include "core/ServiceKeys.h"
#include "core/WebEncoding.h"
#include "core/WebRequest.h"
#include "database/DBRegistry.h"
#include "online/OnlineSettings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStandardPaths>
#include <QStringDecoder>

#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

const char* const kSender = "TAcoustID";

// Numbers the clients for the log, where the third one writes as "AcID 3". Atomic, because clients
// may be created on several threads.
std::atomic<int> g_instances{0};

// The request loop of all clients runs under this lock; the time stamp of the
// last request changes only under it.
std::mutex g_requestLock;
// A steady clock, so that setting the system time neither stretches nor skips the pause between
// requests.
std::chrono::steady_clock::time_point g_lastRequest{};
// Tells "no request yet" apart from a real time stamp. Clearing it is enough to drop the pause
// before the next request.
bool g_anyRequest = false;

// Days since 30 December 1899: 1 January 2000 gives 36526. An impossible date such as 31 February
// gives 0, which ReadReleaseGroups treats as no date.
double DayNumber(int year, int month, int day)
{
    const QDate d(year, month, day);
    if (!d.isValid())
        return 0;
    return double(QDate(1899, 12, 30).daysTo(d));
}

// Only the first artist counts when several are listed. A missing list or field gives an empty
// text, since Qt's JSON values turn into empty defaults instead of failing.
QString FirstArtistField(const QJsonObject& o, const char* field)
{
    const QJsonArray artists = o.value(QLatin1String("artists")).toArray();
    if (artists.isEmpty())
        return QString();
    return artists.first().toObject().value(QLatin1String(field)).toString();
}

bool HasArtists(const QJsonObject& o) { return !o.value(QLatin1String("artists")).toArray().isEmpty(); }

// "score" and "sources" arrive as numbers; a text is read as a number too.
double Number(const QJsonValue& v)
{
    // A missing value and a text that is no number both come out as 0.
    if (v.isString())
        return v.toString().toDouble();
    return v.toDouble();
}

constexpr double kLongestTrackSeconds = 24 * 3600;

// In the default rounding mode ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int RoundHalfEven(double v) { return int(std::nearbyint(v)); }

// The reason an error answer of the service gives ({"status": "error",
// "error": {"message": …}}); empty for any other text.
QString ServiceMessage(const QByteArray& answer)
{
    // Text that is no JSON gives an empty object, and the lookups below it end in an empty message
    // without a check at each step.
    const QJsonObject o = QJsonDocument::fromJson(answer).object();
    const QString message = o.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
    return message.isEmpty() ? QString() : QStringLiteral("AcoustID: ") + message.left(200);
}

} // namespace

const char* TAcoustID::MissingFpcalcText = "FPCALC could not be found in program-folder. PLease reinstall Melomark!";

// Gathers the settings from two stores, the library's registry table and the program's own
// settings. Where a member of the fresh object is passed as the default, its initial value stays
// in force when nothing is stored.
TAcoustIDSettings TAcoustIDSettings::Current()
{
    TAcoustIDSettings s;
    const QString sec = QStringLiteral("Settings");
    s.BaseURL = TDBRegistry::ReadString(sec, QStringLiteral("MusicDNSURL"), s.BaseURL).trimmed();
    // Identify appends "lookup" directly to this address, so it has to end with a slash.
    if (!s.BaseURL.endsWith(QLatin1Char('/')))
        s.BaseURL += QLatin1Char('/');
    s.ClientKey = ReadServiceKey(ServiceKeys::AcoustIDClientKey).toUtf8();
    // Earlier versions kept the key in the library's registry table too: it
    // moves into the settings store once, and the table forgets it.
    const QString older = TDBRegistry::ReadDBString(sec, QStringLiteral("AcoustIDClientKey"), QString()).trimmed();
    if (!older.isEmpty()) {
        // The key is written to the new store before the table forgets it. If the write throws,
        // the table still has the key, this run uses it from there and the next call tries the
        // move again. A key already present in the settings store wins, and the older one is
        // dropped.
        try {
            if (s.ClientKey.isEmpty()) {
                WriteServiceKey(ServiceKeys::AcoustIDClientKey, older);
                s.ClientKey = older.toUtf8();
            }
            TDBRegistry::WriteDBString(sec, QStringLiteral("AcoustIDClientKey"), QString());
            WriteLog("TAcoustID", LOG_INFO, QStringLiteral("The fingerprint client key moved from the library into the settings store"));
        } catch (const std::exception& e) {
            LogException("TAcoustID", QStringLiteral("Moving the fingerprint client key into the settings store"), &e);
            if (s.ClientKey.isEmpty())
                s.ClientKey = older.toUtf8();
        }
    }
    s.FpcalcProgram = RegistryReadStringDefault(sec, QStringLiteral("FpcalcProgram"), s.FpcalcProgram).trimmed();
    const int len = TDBRegistry::ReadInteger(sec, QStringLiteral("FirstFingerprintDurationSec"), 120);
    // Lengths below a minute fall back to the default: 60 stays 60, 59 becomes 120.
    s.FingerprintDurationSec = len >= 60 ? len : 120;
    // In minutes, held between 1 and 10: a stored 0 becomes 1 and 15 becomes 10.
    s.FingerprintTimeoutMin = qBound(1, RegistryReadIntegerDefault(sec, QStringLiteral("FingerPrintTimeOut"), 3), 10);
    s.CacheEmptyResults = TDBRegistry::ReadBool(sec, QStringLiteral("CacheEmptyResults"), true);
    s.UseAcoustIdCache = RegistryReadBoolDefault(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("UseAcoustIdCache"), true);
    s.ApplyMusicbrainzIDs = TDBRegistry::ReadBool(sec, QStringLiteral("ApplyMusicbrainzIDs"), true);
    s.UserAgent = OnlineUserAgent(TOnlineSettings::Current());
    return s;
}

// A name with a slash is taken as a path and has to be an executable file; a bare name is searched
// for in PATH. The path is made absolute because CalcFingerprint starts the program with the
// temporary folder as its working folder, where a relative path would point elsewhere. Empty means
// not found.
QString TAcoustID::FindFpcalc(const QString& program)
{
    if (program.isEmpty())
        return QString();
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo fi(program);
        return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// Throws when fpcalc is not found, so a constructed client always has a program path. The instance
// number is taken after that check, and a failed construction uses none up.
TAcoustID::TAcoustID(const TAcoustIDSettings& settings) : m_settings(settings)
{
    m_fpcalc = FindFpcalc(settings.FpcalcProgram);
    if (m_fpcalc.isEmpty())
        throw EMelomark(QString::fromLatin1(MissingFpcalcText));
    m_instance = ++g_instances;
}

QString TAcoustID::NoConnectionText(const QString& server, const QString& detail)
{
    QString text = QCoreApplication::translate("TAcoustID", "Keine Verbindung zum Dienst der Musikerkennung (%1).").arg(server);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

// Asked again and again while fpcalc runs, while a request waits and during the pauses, so the
// ShouldStop callback has to answer quickly. Identify does not reset m_cancelled: once it is set,
// further lookups by this client end without a result, even for a cached answer.
bool TAcoustID::StopRequested() const
{
    return m_cancelled || IsApplicationTerminating() || (ShouldStop && ShouldStop());
}

QString TAcoustID::MissingKeyText()
{
    return QCoreApplication::translate("TAcoustID", "Für die Musikerkennung wird ein AcoustID-Client-Schlüssel benötigt. "
                                                    "Bitte tragen Sie ihn in den Einstellungen ein (AcoustIDClientKey).");
}

// Lets the next request go out without a pause. Identify holds the same lock for its whole request
// loop, so this call waits until a running lookup has finished with the network.
void TAcoustID::ResetSpacing()
{
    std::lock_guard<std::mutex> guard(g_requestLock);
    g_anyRequest = false;
}

void TAcoustID::Log(unsigned level, const QString& text) const
{
    // Texts of the algorithms either continue the prefix (": Querying…") or
    // stand apart ("FPCALC: …").
    const QString gap = text.startsWith(QLatin1Char(':')) ? QString() : QStringLiteral(" ");
    WriteLog(kSender, level, QStringLiteral("AcID %1").arg(m_instance) + gap + text);
}

// Returns the fingerprint, or an empty array when fpcalc did not start, ran too long, was stopped
// or printed nothing. The length fpcalc reports goes into m_duration, which stays -1 if no
// readable DURATION line comes.
QByteArray TAcoustID::CalcFingerprint(const QString& fileName, int lengthSec)
{
    m_duration = -1;
    Log(LOG_DEBUG, QStringLiteral(": Analyzing ") + fileName);
    const QString outFile = CreateTempFileName();
    QByteArray fingerprint;
    try {
        TExecuteOptions options;
        options.WorkingFolder = QDir::tempPath();
        // Minutes to milliseconds: 3 becomes 180000. With the upper bound of 10 from Current the
        // product stays far inside 32 bits.
        options.TimeoutMs = quint32(m_settings.FingerprintTimeoutMin) * 60000u;
        options.EndOnTimeout = true;
        options.StdoutFile = outFile;
        options.ShouldStop = [this] { return StopRequested(); };
        options.Group = m_settings.Programs;
        // The file goes in as one argument after "--": no name can become an option.
        const QStringList argv{m_fpcalc, QStringLiteral("-length"), QString::number(lengthSec), QStringLiteral("--"), fileName};
        const TExecuteResult r = ExecuteProgram(argv, options);
        if (!r.Started)
            Log(LOG_ERROR, QStringLiteral(": ShellExecute(") + m_fpcalc + QStringLiteral(") failed."));
        QStringList lines;
        QFile f(outFile);
        // fpcalc's exit code is no verdict: it reports a decoding error at the
        // end of many files (code 3) after printing a good fingerprint. Its
        // output lines decide.
        if (r.Started && !r.TimedOut && !r.Stopped && f.open(QIODevice::ReadOnly | QIODevice::Text))
            lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.isEmpty()) {
            Log(LOG_WARN, QStringLiteral("FPCALC: Could not compute fingerprint. ") + fileName);
        } else {
            for (const QString& line : lines) {
                // The line is split at its first equals sign and the value keeps any later ones.
                // "DURATION=215" sets m_duration to 215; lines with other names are passed over.
                const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
                const QString value = line.section(QLatin1Char('='), 1).trimmed();
                if (name == QLatin1String("FINGERPRINT"))
                    fingerprint = value.toLatin1();
                else if (name == QLatin1String("DURATION")) {
                    bool ok = false;
                    const int d = value.toInt(&ok);
                    if (ok)
                        m_duration = d;
                }
            }
            Log(LOG_DEBUG, QStringLiteral("FPCALC: Success, processed part: %1 sec. %2...")
                               .arg(QString::number(m_duration), QString::fromLatin1(fingerprint.left(10))));
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CalcFingerprint"), &e);
        // After an exception the caller gets an empty fingerprint, never a half-read one.
        fingerprint.clear();
    }
    // Placed after the try block, so the output file is removed after a failure as well.
    RunLogged([&] { QFile::remove(outFile); });
    return fingerprint;
}

// Builds the form body of the request; the plus signs in "meta" are form-encoded spaces between
// five words. CacheKey hashes this same text, so changing the order or wording of the fields makes
// every answer cached before unreachable. The client key is part of it too, and a new key starts
// with no cached answers.
QByteArray TAcoustID::RequestText(const QString& fingerprint, int durationSec) const
{
    return "client=" + URLEncodeForm(m_settings.ClientKey) + "&meta=sources+recordings+releases+tracks+releasegroups"
           + "&duration=" + QByteArray::number(durationSec) + "&fingerprint=" + URLEncodeForm(fingerprint.toUtf8());
}

// Names the cache entry after a hash of the request text. If the first hash function throws or
// returns nothing, the MD5 below takes its place, so there is always a usable name.
QString TAcoustID::CacheKey(const QByteArray& requestText)
{
    try {
        const QByteArray hex = HashStringHex(QString::fromUtf8(requestText));
        if (!hex.isEmpty())
            return QString::fromLatin1(hex) + QStringLiteral(".json");
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CacheKey"), &e);
    }
    return WideStringMD5Hex(QString::fromUtf8(requestText)).toUpper() + QStringLiteral(".json");
}

// True means go on, false means give up. Without a handler the answer is true and the limits of
// the request loop decide. The handler's choice to abort is kept in m_abort, so it is not asked
// again after that.
bool TAcoustID::HandleError(const QString& text)
{
    if (m_abort || StopRequested())
        return false;
    if (!OnError)
        return true;
    bool abort = false;
    OnError(text, abort);
    m_abort = abort;
    return !abort;
}

// True means that at least one candidate is in the result list. False covers a failure, a stop and
// an answer without usable releases alike; m_failure holds a reason where the service or the
// connection gave one.
bool TAcoustID::Identify(const QString& fingerprint, int durationSec)
{
    // The results and the index are cleared together because the index holds plain pointers to the
    // items in the results.
    m_referenceArtist.clear();
    m_results.Clear();
    m_index.clear();
    m_answer.clear();
    m_failure.clear();
    // Lengths up to 9 seconds are not looked up; 10 seconds is the shortest that goes through.
    if (fingerprint.isEmpty() || durationSec <= 9)
        return false;
    if (m_settings.ClientKey.isEmpty()) {
        Log(LOG_WARN, QStringLiteral(": No client key set."));
        return false;
    }
    try {
        const QByteArray request = RequestText(fingerprint, durationSec);
        const QString key = CacheKey(request);
        THTTPCache* cache = MusicRecognitionHTTPCache();
        // The cache pointer may be null. Every later access to the cache depends on this flag and
        // needs no check of its own.
        const bool cacheOn = m_settings.UseAcoustIdCache && cache && cache->Enabled();
        bool fromCache = false;
        if (cacheOn && cache->Contains(key)) {
            try {
                m_answer = cache->Get(key);
                // An empty entry counts as a miss, and so does a read that throws: the lookup goes
                // to the network in both cases.
                fromCache = !m_answer.isEmpty();
                if (fromCache)
                    Log(LOG_INFO, QStringLiteral(": Cache was used."));
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("Cache"), &e);
            }
        }
        if (!fromCache) {
            const QByteArray url = m_settings.BaseURL.toUtf8() + "lookup";
            QByteArray protocol, host, path, query;
            SplitURL(url, protocol, host, path, query);
            // The port is handled apart from the host from here on, and the server text joins them
            // again for messages.
            const int port = TakePortOfHost(host);
            const QString server = QString::fromUtf8(host) + (port > 0 ? QLatin1Char(':') + QString::number(port) : QString());
            const QByteArray proxy = ResolveProxy(QString::fromUtf8(protocol.toLower() + "://" + host + "/"));
            TWebError error = OKAY;
            // Held through the pauses, the request and the calls of the error handler, so lookups
            // on other threads queue up here. The mutex is not recursive: an OnError handler must
            // not call Identify or ResetSpacing itself. Every return and exception below releases
            // it.
            std::unique_lock<std::mutex> guard(g_requestLock);
            int attempts = 0, errors = 0;
            for (;;) {
                ++attempts;
                const auto gap = std::chrono::milliseconds(m_settings.SpacingMs);
                // Waits out the rest of the gap in steps of 10 ms, so a stop is noticed quickly.
                // With SpacingMs at 400 and the last answer 150 ms ago, about 250 ms remain.
                while (g_anyRequest && std::chrono::steady_clock::now() - g_lastRequest < gap && !StopRequested())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // Stamped before sending as well, so a request that throws still keeps the next
                // one at a distance.
                g_lastRequest = std::chrono::steady_clock::now();
                g_anyRequest = true;
                if (StopRequested())
                    return false;
                QByteArray status;
                try {
                    Log(LOG_DEBUG, QStringLiteral(": Querying server..."));
                    TWebRequest r;
                    r.SetServerName(host);
                    r.SetProtocol(protocol.compare("https", Qt::CaseInsensitive) == 0 ? TWebProtocol::https
                                                                                       : TWebProtocol::http);
                    if (port > 0)
                        r.SetServerPort(port);
                    r.SetServerFilename(path);
                    r.SetMethodType(TWebMethodType::POST);
                    r.SetContentTypePost("application/x-www-form-urlencoded");
                    r.SetAcceptTypes("application/json");
                    r.SetRequestString(request);
                    r.SetUserAgent(m_settings.UserAgent);
                    r.SetUseProxyPreconfig(false);
                    r.SetProxyServerAndPort(proxy);
                    // A stop (the job's Cancel, the program's end) ends a
                    // request that waits for a silent server at once.
                    r.CancelCheck = [this] { return StopRequested(); };
                    r.Execute();
                    // The next request counts from this answer.
                    g_lastRequest = std::chrono::steady_clock::now();
                    error = r.ErrorCode();
                    status = r.PlainErrorCode();
                    m_answer = r.ResponseString();
                    Log(LOG_DEBUG, QStringLiteral(": Query returned, %1, l=%2").arg(WebErrorName(error)).arg(m_answer.size()));
                    // An empty body does not count as an answer, even with a good status; it is
                    // handled below like a busy server.
                    if (error == OKAY && !m_answer.isEmpty())
                        break;
                    if (r.Cancelled()) {
                        m_cancelled = true;
                        return false;
                    }
                    // Nothing answered at all: pausing for a busy server would
                    // only make each title wait; the error handler hears of it
                    // at once and decides whether to try again.
                    if ((error == SEND_REQUEST_FAILED || error == ERROR_NO_DNS) && status.isEmpty())
                        throw EMelomark(NoConnectionText(server, r.ConnectionFailed() ? r.UnreachableText(QStringLiteral("AcoustID"))
                                                                                      : r.UserErrorText()));
                    const QString header = QString::fromLatin1(r.FullResponseHeader());
                    // The service's own explanation in the body says more than the HTTP error
                    // text, which serves as the fallback.
                    m_failure = ServiceMessage(m_answer);
                    if (m_failure.isEmpty())
                        m_failure = QString::fromUtf8(r.ErrorMessage().isEmpty() ? QByteArray("Server is busy") : r.ErrorMessage());
                    if (error == OKAY)
                        Log(LOG_WARN, QStringLiteral(": Server is busy.") + header + QLatin1Char('\n')
                                          + QString::fromUtf8(m_answer.left(2000)));
                    else
                        Log(LOG_WARN, QStringLiteral(": Error: ") + QString::fromUtf8(r.ErrorMessage()) + QLatin1Char('\n')
                                          + header + QLatin1Char('\n') + QString::fromUtf8(m_answer.left(2000)));
                    // A 400 would come back for the same request each time, so it ends the loop at
                    // once. A 502 gets one more try and ends it from the second attempt on.
                    if (status == "400" || (status == "502" && attempts >= 2))
                        break;
                    for (int waited = 0; waited < m_settings.BusyPauseMs && !StopRequested(); waited += 50)
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    // The first three failures just lead to another try. The fourth throws into
                    // the catch block below, which asks the error handler. If it agrees to go on,
                    // the count starts again at 0, so with steady failures the handler is asked
                    // after attempts 4 and 8, and the limit of 8 then ends the loop.
                    if (++errors > 3) {
                        errors = 0;
                        throw EMelomark(QString::fromUtf8(r.ErrorMessage().isEmpty() ? QByteArray("Server is busy")
                                                                                     : r.ErrorMessage())
                                        + QLatin1Char('\n') + header);
                    }
                } catch (const std::exception& e) {
                    LogException(kSender, QStringLiteral("General Exception in identify-call"), &e);
                    // The program's own exception carries its text as a QString; for others the
                    // text of what() is read as UTF-8.
                    const QString text = dynamic_cast<const EMelomark*>(&e)
                                             ? static_cast<const EMelomark&>(e).message()
                                             : QString::fromUtf8(e.what());
                    m_failure = text;
                    // A refusal by the handler cancels this client for good, not just the current
                    // lookup.
                    if (!HandleError(text)) {
                        m_cancelled = true;
                        return false;
                    }
                }
                if (StopRequested() || attempts >= 8)
                    break;
            }
            // Attempts that failed before the good one have left their reason behind, which no
            // longer applies.
            if (error == OKAY && !m_answer.isEmpty())
                m_failure.clear();
            // Stored before the answer is examined, so one without any results is kept too and
            // saves the next request. If it turns out to have no status text, the check below
            // deletes it again.
            if (m_settings.CacheEmptyResults && !m_cancelled && cacheOn && error == OKAY && !m_answer.isEmpty())
                RunLogged([&] { cache->Put(key, m_answer); });
            // Parsing needs no lock, and the next waiting client can send its request meanwhile.
            guard.unlock();
            if (error != OKAY || m_answer.isEmpty())
                return false;
        }

        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(m_answer, &parseError);
        // A parse error is just logged here. The document is then empty, has no status, and the
        // next check rejects it.
        if (parseError.error != QJsonParseError::NoError)
            Log(LOG_WARN, QStringLiteral("SeTAcoustIDResponse \"%1\"").arg(QString::fromUtf8(m_answer.left(2000))));
        const QJsonObject answer = doc.object();
        if (!answer.value(QLatin1String("status")).isString()) {
            m_failure = QStringLiteral("Invalid response from Server: ") + QString::fromUtf8(m_answer.left(200));
            if (!HandleError(QStringLiteral("Invalid response from Server: ") + QString::fromUtf8(m_answer.left(2000))))
                m_cancelled = true;
            // What is no answer is not kept for the next lookup.
            if (cacheOn)
                RunLogged([&] { cache->Delete(key); });
            return false;
        }
        if (answer.value(QLatin1String("status")).toString().compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0) {
            // The service refused the lookup (a wrong client key, a malformed
            // fingerprint): that is no answer about the music.
            m_failure = ServiceMessage(m_answer);
            if (m_failure.isEmpty())
                m_failure = QStringLiteral("AcoustID: ") + answer.value(QLatin1String("status")).toString();
            Log(LOG_WARN, QStringLiteral(": The service refused the lookup: ") + m_failure);
            return false;
        }
        if (m_cancelled)
            return false;
        // With CacheEmptyResults off, an answer is stored only now, when it is known to contain
        // results. One that came from the cache is not written back.
        if (!fromCache && !m_settings.CacheEmptyResults && cacheOn
            && !answer.value(QLatin1String("results")).toArray().isEmpty())
            RunLogged([&] { cache->Put(key, m_answer); });
        return EvaluateResults(answer);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Identify"), &e);
        return false;
    }
}

// Goes over the recordings twice. The first pass collects the best score, the range and mean of
// the source counts and the artist of the most widely sourced recording; the second accepts
// recordings against limits derived from these. The return value says whether an accepted
// recording led to a release with a usable track.
bool TAcoustID::EvaluateResults(const QJsonObject& answer)
{
    m_results.Clear();
    m_index.clear();
    m_referenceArtist.clear();
    const QJsonArray results = answer.value(QLatin1String("results")).toArray();
    if (results.isEmpty())
        return false;
    double maxScore = 0;
    int n = 0, n1 = 0;
    double sum = 0, smin = 0, smax = 0;
    bool first = true;
    for (const QJsonValue& rv : results) {
        const QJsonObject r = rv.toObject();
        maxScore = qMax(maxScore, Number(r.value(QLatin1String("score"))));
        for (const QJsonValue& recv : r.value(QLatin1String("recordings")).toArray()) {
            const QJsonObject rec = recv.toObject();
            const double sources = Number(rec.value(QLatin1String("sources")));
            ++n;
            sum += sources;
            if (sources == 1)
                ++n1;
            if (first || sources < smin)
                smin = sources;
            // Strictly greater, so among equal counts the first recording sets the reference
            // artist. If the new top recording names no artist, the one found earlier stays.
            if (first || sources > smax) {
                smax = sources;
                if (HasArtists(rec))
                    m_referenceArtist = FirstArtistField(rec, "name");
            }
            first = false;
        }
    }
    // At most 0.8, but never above the best score, so the best result always passes: a best score
    // of 0.95 gives 0.8, a best score of 0.6 gives 0.6.
    const double threshold = qMin(maxScore, 0.8);
    double kmin = 1;
    // Recordings with a single source are left out of the mean once a better one exists; that one
    // also keeps n above 0. Counts of 1, 1, 4 and 10 leave a sum of 14 over 2, and kmin becomes 2.
    // If no count exceeds 1, nothing is taken out.
    if (smax > 1) {
        sum -= n1;
        n -= n1;
        kmin = qMin(smin + 1, smax);
    }
    // The mean plus 5 percent, rounded. In the example 7 becomes 7.35 and the cutoff 7: the
    // recording with 10 sources passes, the one with 4 passes only if it has the reference artist,
    // and those with 1 fail. If all counts are 1 the cutoff is 1 and all pass.
    const double cutoff = n > 0 ? RoundHalfEven(sum / n + sum / n * 0.05) : 1;
    bool found = false;
    for (const QJsonValue& rv : results) {
        const QJsonObject r = rv.toObject();
        if (Number(r.value(QLatin1String("score"))) < threshold)
            continue;
        const QString acoustId = r.value(QLatin1String("id")).toString();
        // Declared outside the inner loop, so a recording without artists is judged by the artist
        // of the one before it in the same result.
        QString artist;
        for (const QJsonValue& recv : r.value(QLatin1String("recordings")).toArray()) {
            const QJsonObject rec = recv.toObject();
            const double sources = Number(rec.value(QLatin1String("sources")));
            // With no sources anywhere nothing is more relevant than anything else.
            const double relevance = smax > 0 ? sources / smax : 0;
            if (HasArtists(rec))
                artist = FirstArtistField(rec, "name");
            const bool accepted = sources >= cutoff
                                  || (artist.compare(m_referenceArtist, Qt::CaseInsensitive) == 0 && sources >= kmin);
            if (!accepted)
                continue;
            // A length beyond a day (or below zero) is no length the answer can mean.
            const double seconds = Number(rec.value(QLatin1String("duration")));
            // Seconds become a fraction of a day: 216 seconds give 0.0025. Lengths out of range
            // become 0.
            const double duration = seconds >= 0 && seconds <= kLongestTrackSeconds ? seconds / 86400.0 : 0;
            ReadReleaseGroups(rec.value(QLatin1String("releasegroups")).toArray(), acoustId, duration, relevance, found);
        }
    }
    return found;
}

// Adds one item per distinct release and track, or raises an existing item when the same one comes
// with a higher relevance. It is called once per accepted recording, and the index carries over
// between these calls, so duplicates are merged across the whole answer.
void TAcoustID::ReadReleaseGroups(const QJsonArray& groups, const QString& acoustId, double duration, double relevance,
                                  bool& found)
{
    for (const QJsonValue& gv : groups) {
        const QJsonObject g = gv.toObject();
        QString type = g.value(QLatin1String("type")).toString();
        if (!g.value(QLatin1String("releases")).isArray())
            return;
        // The first secondary type replaces the main one: an "Album" with the secondary type
        // "Compilation" is listed as "Compilation".
        const QJsonArray secondary = g.value(QLatin1String("secondarytypes")).toArray();
        if (!secondary.isEmpty())
            type = secondary.first().toString();
        for (const QJsonValue& relv : g.value(QLatin1String("releases")).toArray()) {
            const QJsonObject rel = relv.toObject();
            const QByteArray country = rel.value(QLatin1String("country")).toString().toLatin1();
            const QString title = rel.value(QLatin1String("title")).toString();
            const QString releaseId = rel.value(QLatin1String("id")).toString();
            const QJsonObject date = rel.value(QLatin1String("date")).toObject();
            // A missing or zero day or month becomes 1, so a release known only by its year 2004
            // is dated 1 January 2004.
            const int day = qMax(1, date.value(QLatin1String("day")).toInt(1));
            const int month = qMax(1, date.value(QLatin1String("month")).toInt(1));
            const int year = date.value(QLatin1String("year")).toInt(1900);
            // A missing year is read as 1900, and everything up to 1900 counts as undated with the
            // value 0.
            const double releaseDate = year <= 1900 ? 0 : DayNumber(year, month, day);
            const QString releaseArtist = FirstArtistField(rel, "name");
            const QString releaseArtistId = FirstArtistField(rel, "id");
            const int mediumCount = rel.value(QLatin1String("medium_count")).toInt();
            for (const QJsonValue& mv : rel.value(QLatin1String("mediums")).toArray()) {
                const QJsonObject m = mv.toObject();
                const QJsonArray tracks = m.value(QLatin1String("tracks")).toArray();
                if (tracks.isEmpty())
                    continue;
                // One candidate per medium at most, taken from its first listed track. A medium
                // without tracks, or whose first track has no artist, adds nothing.
                const QJsonObject t = tracks.first().toObject();
                if (!HasArtists(t))
                    continue;
                const QString trackTitle = t.value(QLatin1String("title")).toString();
                const QString trackArtist = FirstArtistField(t, "name");
                const QString yearText = releaseDate == 0 ? QStringLiteral("1899") : QString::number(year);
                // Two entries are the same if these seven texts agree regardless of case. The date
                // takes part by its year alone, and release id, format and disc position not at
                // all, so reissues within one year and country fall together. Undated releases
                // share the year "1899". The length is turned back into whole seconds, 0.0025 into
                // 216, and the line breaks keep neighbouring fields from running into each other.
                const QString key = QStringList{title, QString::number(qRound(duration * 86400)), yearText, trackTitle,
                                                trackArtist, type, QString::fromLatin1(country)}
                                        .join(QStringLiteral("\r\n"))
                                        .toUpper();
                found = true;
                if (TAIDItem* existing = m_index.value(key)) {
                    // Only a strictly higher relevance updates the item, and the first one stays
                    // on a tie. Titles, ids and positions remain those of the entry that came
                    // first.
                    if (existing->Relevance < relevance) {
                        existing->Relevance = relevance;
                        existing->Country = country;
                        existing->AcoustID = acoustId.toLatin1();
                        existing->Type = type;
                        existing->Format = m.value(QLatin1String("format")).toString();
                    }
                    continue;
                }
                auto item = std::make_unique<TAIDItem>();
                item->TrackArtistName = trackArtist;
                item->TrackArtistID = FirstArtistField(t, "id");
                item->ReleaseTitle = title;
                item->ReleaseID = releaseId;
                item->ReleaseArtistName = releaseArtist;
                item->ReleaseArtistID = releaseArtistId;
                item->TrackTitle = trackTitle;
                item->TrackID = t.value(QLatin1String("id")).toString();
                item->AcoustID = acoustId.toLatin1();
                item->Type = type;
                item->Format = m.value(QLatin1String("format")).toString();
                item->MediumPosition = m.value(QLatin1String("position")).toInt();
                item->MediumCount = mediumCount;
                item->TrackPosition = t.value(QLatin1String("position")).toInt(0);
                item->TrackCount = m.value(QLatin1String("track_count")).toInt();
                item->Duration = duration;
                item->ReleaseDate = releaseDate;
                item->Country = country;
                item->Relevance = relevance;
                // Indexed before the move, since item is null afterwards. The pointer stays valid
                // because the object itself does not move when its ownership passes to m_results.
                m_index.insert(key, item.get());
                m_results.Add(std::move(item));
            }
        }
    }
}
