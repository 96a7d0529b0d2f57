#pragma once
// The worker that finds cover pictures on the web and stores them as files
// in a work folder of its own. For each album it asks, in this order, the
// Cover Art Archive, the shop (by ASIN, then by artist and title), Last.fm,
// Discogs and a web image search, each only while fewer pictures than
// ImageCount are stored, then hands the album to its owner.
//
// Two modes:
//   one album:  t->Search(asin, artist, albumId, artistId, album); the owner
//               reads GetImageFileName(0 … Count-1) when the thread ended
//               (KeepImages keeps the files after the thread is gone);
//   a series:   OnGetNextAlbum fills one album after the other (main thread)
//               and OnAlbumRead imports each album's pictures while the files
//               exist; then they are deleted.
//
// A download becomes a picture only when its bytes are a JPEG, PNG, GIF or
// BMP larger than 8,000 bytes; the file's extension is the detected type.
// Every thread works in a folder of its own below the data folder's "Cover/",
// so two threads never delete each other's pictures.
#include "core/MkThread.h"
#include "core/WebRequest.h"
#include "online/AdBlock.h"
#include "online/CoverServices.h"
#include "online/OnlineSettings.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class TMusicBrainz;

// ".jpg", ".png", ".gif" or ".bmp" for data whose first bytes say so; empty
// for anything else (an HTML page, a text, a truncated header).
QString PictureExtensionOfData(const QByteArray& data);
// A picture must be larger than this many bytes (smaller ones are icons,
// placeholders or error pages).
inline constexpr qint64 kMinCoverPictureBytes = 8000;
// A larger answer is refused while it arrives.
inline constexpr qint64 kMaxCoverPictureBytes = qint64(32) * 1024 * 1024;

// One album as the owner hands it to the thread.
struct TCoverAlbum {
    QByteArray Asin;
    QString ArtistName;
    int AlbumId = -1;
    int ArtistId = -1;
    QByteArray DiscogsId;
    QByteArray MBID;
    QString AlbumName;
};

class TGetAlbumCoverThread : public TMkThread {
public:
    // An empty proxy server means the settings' or the environment's proxy.
    TGetAlbumCoverThread(const QString& proxyServer, int proxyPort);
    ~TGetAlbumCoverThread() override;

    // One-album mode: stores the album and starts the thread.
    void Search(const QByteArray& asin, const QString& artist, int albumId, int artistId, const QString& albumName,
                const QByteArray& mbid = QByteArray(), const QByteArray& discogsId = QByteArray());
    void SetUseAmazon(bool on) { UseAmazon = on; }
    void SetUseGoogle(bool on) { UseGoogle = on; }
    // A free web search text, used for the first album only.
    void SetSearchText(const QString& text);
    // Words appended to the web search terms of every album.
    void SetSearchSuffix(const QString& text);
    // Any thread: stops the work; flag is what Cancelled() answers. The
    // termination event and OnGetNextAlbum are detached.
    void Cancel(bool flag);
    bool Cancelled() const { return m_cancelled.load(); }

    // The file of picture index; empty when index is not below Count().
    QString GetImageFileName(int index) const;
    int Count() const { return m_count.load(); }
    int ArtistId() const { return m_album.ArtistId; }
    int AlbumId() const { return m_album.AlbumId; }
    QString ArtistName() const { return m_album.ArtistName; }
    QString AlbumName() const { return m_album.AlbumName; }
    QString CoverFolder() const { return m_coverFolder; }
    QString FilePrefix() const { return m_filePrefix; }
    QString ThreadKey() const { return Key(); }
    QString LastError() const;
    QString LastResponse() const;

    // Set by the owner before the thread starts.
    int ImageCount = 2;
    bool UseAmazon = false;
    bool UseGoogle = false;
    bool UseLastFM = true;
    bool UseDiscogs = true;
    bool UseCoverArtArchive = true;
    bool KeepImages = false;
    // Main thread: the next album; false when there is none.
    std::function<bool(TCoverAlbum& album)> OnGetNextAlbum;
    // Main thread, after the sources ran for an album, while its files exist.
    std::function<void(TGetAlbumCoverThread* thread)> OnAlbumRead;
    // Main thread, after repeated failures: abort false asks for another
    // series of attempts. Without a handler the thread gives up.
    std::function<void(const QString& message, bool& abort)> OnRetryQuery;
    // Main thread, as soon as a source is found not to be reachable (the
    // message names it and the cause). The source is not asked again in
    // this run.
    std::function<void(const QString& message)> OnSourceUnreachable;

    // Services and pacing; tests point the addresses at a local server and
    // shorten the gaps.
    TOnlineSettings Online;
    TCoverServiceSettings Services;
    int AmazonGapMs = 1333;
    int SearchGapMs = 2666;
    int DownloadGapMs = 1333;
    int RetryPauseMs = 7500;
    int TimeoutMs = 10000;
    // The Cover Art Archive's spacing (ms); -1 keeps the catalogue client's
    // own (the public service asks for about one request a second).
    int CatalogueDelayMs = -1;

    // Per album: the sources asked ("caa", "amazon", "lastfm", "discogs",
    // "web") in order (tests and the driver read it in OnAlbumRead).
    QStringList SourcesAsked() const;
    // Per album: the sources that failed (a request or a download went
    // wrong), each once, in order; LastError holds the last failure.
    QStringList SourcesFailed() const;
    // The web search answered with a refusal or 429: it is not asked again
    // in this run.
    bool WebSearchRefused() const { return m_webRefused.load(); }
    // The sources ("caa", "amazon" …) whose server was not reached in this
    // run; they are not asked again.
    QStringList SourcesUnreachable() const;

    // Forgets the process-wide request times and the last retry answer (tests).
    static void ResetPacing();

protected:
    void executeInternal() override;

private:
    bool Stopped() const;
    void RunAlbum();
    void CoverArtArchiveStep();
    void AmazonLookupStep();
    void AmazonSearchStep();
    void LastFMStep();
    void DiscogsStep();
    void WebSearchStep();
    // Runs one source step; its failures are logged under logText.
    void Step(const char* name, const char* logText, const std::function<void()>& step);
    // The signed shop request with its retries; empty after failures.
    QByteArray AmazonGet(const QString& query);
    void ParseAmazonImages(const QByteArray& answer);
    void AddImagesFromList(const QStringList& list);
    bool AddImage(const QString& address);
    bool DownloadImage(const QString& address, int index);
    void DeleteImages();
    bool AskRetry(const QString& message);
    // One GET; the body, or false with LastError set (naming service when
    // its server was not reached).
    bool HttpGet(const QString& service, const QString& address, QByteArray& body, int* status = nullptr, qint64 maxBytes = 0);
    // The current step's source was not reached: it is left out from now on.
    void NoteUnreachable(TWebFailure failure, const QString& message);
    // The catalogue client a step is waiting for, so that Cancel reaches it.
    void SetActiveClient(TMusicBrainz* client);
    void PrepareRequest(TWebRequest& r, const QByteArray& url) const;
    void SetLastError(const QString& text);
    bool NextAlbum();

    QString m_proxyServer;
    int m_proxyPort = 0;
    TCoverAlbum m_album;
    std::atomic<int> m_count{0};
    QStringList m_slots;
    QSet<QString> m_seen;
    // Read on the main thread when the thread is made: the web search's
    // result pages name advertising addresses too.
    TAdBlock m_adBlock;
    QStringList m_sourcesAsked;
    QStringList m_sourcesFailed;
    QString m_searchText;
    QString m_searchSuffix;
    QString m_coverFolder;
    QString m_filePrefix;
    QByteArray m_domain;
    std::unique_ptr<TMusicBrainz> m_mb;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_webRefused{false};
    // Failure of the running step's own server (not of a picture's host).
    TWebFailure m_stepFailure = TWebFailure::None;
    // Source name → what was said when it could not be reached.
    QHash<QString, QString> m_unreachable;
    QStringList m_unreachableOrder;
    TMusicBrainz* m_activeClient = nullptr;
    QString m_stepName;
    bool m_albumGiven = false;
    mutable std::mutex m_lock;
    QString m_lastError;
    QString m_lastResponse;
};
