#pragma once
// The MusicBrainz client (XML web service, version 2) and the base of every
// catalogue client: TDiscogs derives from it and answers the same virtual
// search and look-up operations, so a window or job switches catalogues by
// making the other client.
//
// A client lives for one job and belongs to one thread at a time. Its
// requests go through Request: the answer cache (the general web cache, keys
// "<MD5 of the address>.xml"), the process-wide spacing of all MusicBrainz
// requests (Delay ms apart, 2 s more per retry), retries, the error prompt and
// cancellation. Failures never leave an operation: they become LastError, a
// status text to the main window (or, without one, a message box) and an
// empty result with false.
//
//   TMusicBrainz mb;                       // settings as they are now
//   TArtistList artists;
//   if (!mb.SearchArtist("Beatles", artists, -1)) show(mb.LastError);
//
// Cancel may be called from any thread; a cancelled client sends nothing more
// until its next query begins.
#include "core/WebRequest.h"
#include "online/OnlineResults.h"
#include "online/OnlineSettings.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class TMusicBrainz {
public:
    // error text; set cancel to true to give up, leave it false to retry.
    using TErrorCallback = std::function<void(const QString& error, bool& cancel)>;

    TMusicBrainz();
    explicit TMusicBrainz(const TOnlineSettings& settings);
    virtual ~TMusicBrainz();
    TMusicBrainz(const TMusicBrainz&) = delete;
    TMusicBrainz& operator=(const TMusicBrainz&) = delete;

    // ---- The request engine ----

    // One HTTP GET; the answer is the body. Raises EMelomark for a failed
    // request; the message holds the status code ("HTTP 404 Not Found").
    virtual void geturl(const QString& url, QByteArray& answer);
    // Any thread: stops the running and all further requests of this client
    // until the next query starts.
    virtual void Cancel();
    // The cached, spaced GET with retries; the answer is empty after a
    // failure (LastError says why) or when cancelled. False then.
    bool Request(const QString& url, QByteArray& answer);
    // A parser appends the items of one answer to its list and returns the
    // result count the answer reports; it raises EOnlineAnswer for an answer
    // it cannot read.
    using TParser = std::function<int(const QByteArray& answer)>;
    // Runs a query once or page by page ("&offset=…&limit=…" appended),
    // hands each answer to the parser and reports errors. clear empties the
    // target list, count tells its size. True on success.
    bool RunQuery(const QString& url, int limit, bool paged, const TParser& parser, const std::function<void()>& clear,
                  const std::function<int()>& count);
    // Makes a value safe inside a search query: the 19 special characters
    // get a backslash, and so do the words AND, OR and NOT between blanks.
    static QString EscapeQuery(const QString& text);
    // EscapeQuery, UTF-8, percent-encoded: a value for a query address.
    static QString EncodeQueryValue(const QString& text);

    void SetProxyServer(const QString& server) { ProxyServer = server; }
    void SetProxyPort(int port) { ProxyPort = port; }

    // ---- Searches and look-ups (MusicBrainz and, overridden, Discogs) ----
    // limit: page size and maximum of the query, -1 for the defaults. Each
    // returns true on success; on failure the list is empty.

    // Raises EMelomark "Artist must not be null" for an empty name.
    virtual bool SearchArtist(const QString& name, TArtistList& list, int limit);
    // Raises EMelomark "Album must not be null" for an empty title.
    virtual bool SearchAlbum(const QString& title, TAlbumList& list, int limit);
    virtual bool SearchAlbumOfArtist(const QString& artist, const QString& title, int limit, TAlbumList& list);
    virtual bool SearchTrack(const QString& title, TTrackList& list, int limit);
    // False whenever the first (quoted artist) query failed.
    virtual bool SearchTrackOfArtist(const QString& title, const QString& artist, int limit, TTrackList& list);
    virtual bool SearchRecordingOfArtist(const QString& artist, const QString& title, int limit, TTrackList& list);
    // title may be empty.
    virtual bool SearchAlbumRecording(const QString& album, const QString& title, int limit, TTrackList& list);
    // album and title may be empty (or only wildcards: then they are left out).
    virtual bool SearchRecording(const QString& artistId, const QString& album, int limit, TTrackList& list, const QString& title);
    // Releases of an artist, one entry per medium of a multi-disc release
    // besides the whole, latest first.
    virtual bool GetAlbumsOfArtist(const QString& artistId, TAlbumList& list, int limit);
    // The tracks of a release in number order; the numbers of later media
    // follow those of earlier ones.
    virtual bool GetAlbumTracks(const QString& releaseId, TTrackList& list, int limit);
    // The address of the release's front cover (the large thumbnail when
    // there is one); empty when none.
    virtual bool GetCoverURL(const QString& releaseId, QString& url);

    // An empty status counts as official; else it must name "official" and
    // not "unofficial" (any case).
    virtual bool IsOfficialRelease(const QString& status) const;
    // The release filter: official status (when OfficialAlbumsOnly) and the
    // country lists (an empty country passes).
    bool PassesFilter(const QString& status, const QString& country) const;
    // The country half of the filter: the black list, else the white list.
    bool CountryPasses(const QString& country) const;
    // PassesFilter for the status, then at least one release event's country
    // must pass (when there are events).
    bool FilterRelease(const QString& status, const TReleaseList& releases) const;
    void FilterAlbums(TAlbumList& list) const;
    void FilterTracks(TTrackList& list) const;
    // After removing "\*", "\?" and "\~": true when "*", "?" or "~" remain.
    static bool ContainsWildcards(const QString& text);
    // Drops every track whose release is not among the artist's releases.
    void RestrictToArtistAlbums(TTrackList& list, const QString& artistId);
    // Appends one entry per medium of each release with several: a copy
    // titled "<title> (disc N)" with that medium's track count.
    static void SplitMultiDiscAlbums(TAlbumList& list);

    bool SearchBarcode(const QString& barcode, TAlbumList& list, int limit);
    // Releases on which the artist's recording of that title appears.
    bool FindAlbumsOfRecording(const QString& artist, const QString& title, int limit, TAlbumList& list);
    bool FindReleasesOfArtistRecording(const QString& artistId, const QString& title, int limit, TAlbumList& list);

    // The releases of a CD, one entry per release in answer order, for the
    // CD ripper.
    struct TDiscRelease {
        QString Title;      // "<title> (disc 2/3)" for one of several media
        QString YearText;   // "1999 (GB)"; empty when unknown
        int Year = 0;       // 0 when unknown
        QByteArray ReleaseID;
        QByteArray FirstTrack; // first track number of the disc's medium
        QByteArray Position;   // "2/3"
    };
    bool LookupDiscID(const QByteArray& discId, QList<TDiscRelease>& releases);
    // The earliest release date (day number) of the best matching album; 0
    // when none is found. Never raises.
    double DetermineYear(const QString& albumTitle, const QString& artist, const QString& albumId, const QString& artistId);
    // Makes a library album with preview titles from a release the library
    // does not have (name "<title> (n)" when the name is taken). Returns the
    // new album id, -1 when the release has no tracks or was not found
    // (LastError then says why). Database errors raise.
    int CreateAlbumFromRelease(const QString& releaseId, const QString& comment, int folderId);

    // ---- Readers of the XML answers ----
    // Each appends to its list and returns the count the answer reports
    // (XMLToTrackList: the list's size). EOnlineAnswer for unreadable text;
    // EMelomark "Unexpected result" for a document element with more than one
    // child and "disc not found" for a disc without releases.
    int XMLToAlbumList(const QByteArray& answer, TAlbumList& list) const;
    int XMLToAlbumList2(const QByteArray& answer, TAlbumList& list) const;
    int XMLToArtistList(const QByteArray& answer, TArtistList& list) const;
    int XMLToTrackList(const QByteArray& answer, TTrackList& list) const;

    // ---- State ----
    QString ProxyServer;
    int ProxyPort = 0;
    // Minimum spacing of requests (ms).
    int Delay = 1050;
    // Added to the spacing per retry, and what a failed attempt pushes the
    // next request back by (ms); shortened by tests only.
    int RetryStepMs = 2000;
    int FailurePushMs = 1000;
    int ConnectTimeoutMs = 5000;
    int ReadTimeoutMs = 8000;
    // The message of the last failed attempt; empty after a success. When the
    // server was not reached it says so, naming the service and the cause
    // ("MusicBrainz: Der Server ist nicht erreichbar (Verbindung abgelehnt)").
    QString LastError;
    // Why the last failed attempt did not reach the server; None after an
    // answer of any status (a 404 is an answer: nothing was found).
    TWebFailure LastFailure = TWebFailure::None;
    bool Unreachable() const { return LastFailure != TWebFailure::None; }
    int ResultCount = 0;
    // The result count that the first page of the last query reported.
    int ReportedCount = 0;
    // 1: only official releases in the album-of-artist search.
    int StatusFilter = 0;
    QString LastCacheKey;
    // Asked (on the requesting thread) after repeated failures.
    TErrorCallback OnError;
    // Runs the blocking steps of a request: the wait for its turn, the
    // transfer and the pause before a retry. Unset: on the calling thread. A
    // window that asks on the main thread sets RunKeepingEventsAlive, so that
    // it paints and its Cancel ends the wait meanwhile.
    std::function<void(const std::function<void()>& step)> RunBlocking;
    QString BaseURL;
    std::atomic<bool> Cancelled{false};
    bool KeepEmptyResults = true;
    // Cached answers are not read (a search the user asked to refresh); new
    // answers are still stored.
    bool IgnoreCachedAnswers = false;
    // Status code, raw headers and status text of the last GET.
    int LastResponseCode = -1;
    QByteArray LastResponseHeaders;
    QString LastStatusLine;

    const TOnlineSettings& Settings() const { return m_settings; }

    // Forgets the user's recent answers to the error prompt, which otherwise
    // serve every client failing within 3 s (tests).
    static void ResetPromptChoices();

    // The cache key of an address: upper-case MD5 of its UTF-16LE form + ".xml".
    static QString CacheKeyOf(const QString& url);

    // What a GET of this client is made of, copied for request threads.
    struct TRequestSetup {
        QByteArray UserAgent;
        QByteArray Proxy; // "host:port"; empty: none
        int ConnectTimeoutMs = 5000;
        int ReadTimeoutMs = 8000;
    };
    // The proxy (the client's own, else the one the settings and the
    // environment name) is worked out here, before a request waits for its
    // turn, so that the turn is not spent on it.
    TRequestSetup RequestSetup(const QByteArray& url) const;
    static void PrepareRequest(TWebRequest& r, const QByteArray& url, const TRequestSetup& setup);
    // Empty after a successful GET; else what failed: the status line
    // ("HTTP/1.1 404 Not Found"), a size refusal or the transfer error.
    static QString RequestError(const TWebRequest& r);
    // The service an address belongs to, as the user knows it ("MusicBrainz",
    // "Cover Art Archive", "Discogs").
    virtual QString ServiceName(const QString& url) const;

protected:
    // A blocking step through RunBlocking (or at once).
    void Blocking(const std::function<void()>& step)
    {
        if (RunBlocking)
            RunBlocking(step);
        else
            step();
    }
    // Puts an answer into the general cache (when there is one and it is on).
    void StoreAnswer(const QString& key, const QByteArray& answer) const;
    // The cached answer of a key; false when there is none (or none to use).
    bool CachedAnswer(const QString& key, QByteArray& answer) const;
    void DropCachedAnswer(const QString& key) const;
    // Shows a query's error once: status text or message box.
    static void ReportError(const QString& error);
    // Makes the HTTP request object every GET of this client uses.
    void PrepareRequest(TWebRequest& r, const QByteArray& url) const { PrepareRequest(r, url, RequestSetup(url)); }

    TOnlineSettings m_settings;
    QByteArray m_userAgent;
    // Proxies found per host (a client belongs to one thread at a time).
    mutable QHash<QByteArray, QByteArray> m_proxies;

private:
    void Init();
    // Asks OnError (or follows a recent answer); true when the request goes on.
    void PromptDecision(bool done, int& tries);
    template <class List>
    bool Run(const QString& url, int limit, bool paged, int (TMusicBrainz::*parser)(const QByteArray&, List&) const, List& list)
    {
        return RunQuery(
            url, limit, paged, [this, parser, &list](const QByteArray& a) { return (this->*parser)(a, list); },
            [&list] { list.Clear(); }, [&list] { return list.Count(); });
    }
};

// 1 January … : the year from characters 1-4 (1900 when shorter), the month
// from 6-7 and the day from 9-10 (1 when missing). 0 when a part is 0 or the
// date is not valid.
double ParseReleaseDate(const QString& text);
