#pragma once
// The AcoustID client: the acoustic fingerprint of one file from Chromaprint's
// fpcalc, its lookup at the AcoustID web service (lookup version 2) and the
// answer turned into candidates, one per recording, release and medium that
// pass the score and sources filter. One client per file, on the lookup
// thread that uses it; the requests of all clients of the process are spaced
// by at least one second.
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TProgramGroup;

// What a client reads of the settings. Taken on the main thread (the library's
// registry table lives on the main connection) and handed to the threads.
struct TAcoustIDSettings {
    // The service base ("https://api.acoustid.org/v2/"); the lookup is
    // "lookup" below it (setting MusicDNSURL).
    QString BaseURL = QStringLiteral("https://api.acoustid.org/v2/");
    // The application's client key (setting AcoustIDClientKey, empty by
    // default). Never logged.
    QByteArray ClientKey;
    // fpcalc: a name looked up in PATH or a path (setting FpcalcProgram).
    QString FpcalcProgram = QStringLiteral("fpcalc");
    int FingerprintDurationSec = 120; // FirstFingerprintDurationSec, 60 or more
    int FingerprintTimeoutMin = 3;    // FingerPrintTimeOut, 1 … 10
    bool CacheEmptyResults = true;
    bool UseAcoustIdCache = true;
    bool ApplyMusicbrainzIDs = true;
    QByteArray UserAgent;
    // Pauses of the request loop; tests make them short.
    int BusyPauseMs = 5000;
    int SpacingMs = 1000;
    // The run the client works for: its fpcalc is one of the run's programs,
    // which end with the run (none: the fpcalc is the client's alone).
    std::shared_ptr<TProgramGroup> Programs;

    // The stored values (main thread: the library's registry table).
    static TAcoustIDSettings Current();
};

// One candidate: a track of a release that the answer offers.
struct TAIDItem {
    QString TrackArtistName, TrackArtistID;
    QString ReleaseTitle, ReleaseID;
    QString ReleaseArtistName, ReleaseArtistID;
    QString TrackTitle, TrackID;
    QByteArray AcoustID;
    QString Type;
    QString Format;
    int MediumPosition = 0, MediumCount = 0, TrackPosition = 0, TrackCount = 0;
    double Duration = 0;    // day fraction
    double ReleaseDate = 0; // day number, 0 unknown
    QByteArray Country;
    double Relevance = 0; // 0 … 1
};

class TAIDResultList {
public:
    int Count() const { return int(m_items.size()); }
    TAIDItem* GetItem(int index) const
    {
        return index >= 0 && index < int(m_items.size()) ? m_items[size_t(index)].get() : nullptr;
    }
    void Add(std::unique_ptr<TAIDItem> item) { m_items.push_back(std::move(item)); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TAIDItem>> m_items;
};

class TAcoustID {
public:
    using TErrorCallback = std::function<void(const QString& text, bool& abort)>;

    // Raises EMelomark with the missing-tool text when fpcalc cannot be found.
    explicit TAcoustID(const TAcoustIDSettings& settings);
    TAcoustID(const TAcoustID&) = delete;
    TAcoustID& operator=(const TAcoustID&) = delete;

    TErrorCallback OnError;
    // Asked wherever the client may wait: true ends the lookup as Cancel does
    // (the lookup thread hands its own end over, so that a stopped job leaves
    // no request and no fpcalc behind).
    std::function<bool()> ShouldStop;

    // The fingerprint of the first lengthSec seconds; empty on failure.
    QByteArray CalcFingerprint(const QString& fileName, int lengthSec);
    // True when at least one candidate was found.
    bool Identify(const QString& fingerprint, int durationSec);
    void Cancel() { m_cancelled = true; }

    const TAIDResultList& Results() const { return m_results; }
    QString ReferenceArtist() const { return m_referenceArtist; }
    bool Aborted() const { return m_abort; }
    bool Cancelled() const { return m_cancelled; }
    // Why the last Identify got no answer to evaluate (the service could not
    // be reached, kept failing or answered nonsense); empty when it answered,
    // whether it knew the music or not, and when the lookup was cancelled.
    QString FailureText() const { return m_failure; }
    int FingerprintDuration() const { return m_duration; }
    int InstanceNumber() const { return m_instance; }
    // The raw answer of the last Identify.
    QByteArray Answer() const { return m_answer; }

    // Evaluates a parsed answer's "results" (tests reach it directly).
    bool EvaluateResults(const QJsonObject& answer);
    // The request body (without logging it: it carries the key).
    QByteArray RequestText(const QString& fingerprint, int durationSec) const;
    // The cache key of a request text.
    static QString CacheKey(const QByteArray& requestText);
    // The resolved fpcalc path, empty when it cannot be found.
    static QString FindFpcalc(const QString& program);

    static const char* MissingFpcalcText;
    // What a lookup without client key says.
    static QString MissingKeyText();
    // What a lookup says when no connection to the service came about
    // (server as host:port, detail what failed in the user's words).
    static QString NoConnectionText(const QString& server, const QString& detail);

    // Process-wide: forgets the time of the last request (tests).
    static void ResetSpacing();

private:
    void Log(unsigned level, const QString& text) const;
    bool HandleError(const QString& text);
    bool StopRequested() const;
    void ReadReleaseGroups(const QJsonArray& groups, const QString& acoustId, double duration, double relevance,
                           bool& found);

    TAcoustIDSettings m_settings;
    QString m_fpcalc;
    int m_instance = 0;
    int m_duration = -1;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_cancelled{false};
    QByteArray m_answer;
    TAIDResultList m_results;
    QHash<QString, TAIDItem*> m_index; // case-insensitive keys (upper-cased)
    QString m_referenceArtist;
    QString m_failure;
};
