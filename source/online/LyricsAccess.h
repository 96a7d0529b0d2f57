#pragma once
// Looks up the lyrics of a song by artist and title. The lyrics service
// (setting LyricsURL, section Settings) answers "api.php?func=getSong…" with
// the address of the song's page; that page is fetched as HTML and the text
// is cut out of its lyrics boxes. Nothing of a page is ever rendered: what
// the display receives is a page of our own in which the lyrics, the names
// and the address are escaped text.
//
// Main thread. The requests run on a worker thread while the caller's events
// are processed; a search ends (OnDone called) before SearchLyrics returns.
// Requests to the service are spaced process-wide (Spacing()), and one search
// may take at most TimeLimitMs in all.
#include "online/RequestSpacing.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class TAdBlock;

class TLyricsAccess {
public:
    using TDoneEvent = std::function<void(TLyricsAccess* sender)>;
    // The display: the page to show (empty: a blank page).
    using TShowPageEvent = std::function<void(const QString& html)>;

    explicit TLyricsAccess(TDoneEvent onDone = {}, TShowPageEvent onShowPage = {});
    ~TLyricsAccess();
    TLyricsAccess(const TLyricsAccess&) = delete;
    TLyricsAccess& operator=(const TLyricsAccess&) = delete;

    // True when a song page was loaded (whether or not it held lyrics) or
    // the same search was answered again; the outcome went to OnDone.
    bool SearchLyrics(const QString& artist, const QString& title);
    // Shows a given text (a title's stored lyrics).
    void ShowLyrics(const QString& text);
    void Cancel();
    // Forgets the last search and shows a blank page.
    void Clear();
    void ResetLastSearch();
    static bool LyricsSearchRunning();

    bool Cancelled() const { return m_cancelled; }
    bool Found() const { return m_found; }
    // The search ended because its time ran out.
    bool TimedOut() const { return m_timedOut; }
    // Why the last search failed: the service or the song page did not
    // answer, answered with an error or with something unreadable, or named a
    // page that is not loaded. Empty when the service answered, whether it
    // knew the song or not. The display shows it instead of "not found".
    QString LastError() const { return m_error; }
    // The last search did not reach the service (LastError says so).
    bool Unreachable() const { return m_unreachable; }
    // The search ran with the last variant of the artist name.
    bool LastTry = false;
    // The plain lyrics, lines separated by "\n".
    QString LyricsText;
    QString SongURL() const { return m_songURL; }
    // The page last shown.
    QString ShownHtml() const { return m_shownHtml; }

    // Asked after a failed request (message, in-out abort); an answer counts
    // for the failures of the next 3 s too. Unset: go on.
    std::function<void(const QString& message, bool& abort)> OnRetryQuery;
    // Between waits; the default processes the main thread's events.
    std::function<void()> KeepAlive;

    // The service's root address (LyricsURL).
    QString ServiceURL;
    int SpacingMs = 2000;
    // The whole search of one song (every variant and request); 0: no limit.
    int TimeLimitMs = 30000;
    int FontPointSize = 10;

    static QString StoredServiceURL();
    static TRequestSpacing& Spacing();

    // The lyrics of a song page as the boxes hold them (line breaks as
    // "<BR />", "<I>", "<B>" and their ends kept, all else cut); false when
    // none of the first five boxes holds text.
    static bool ExtractLyricsHtml(const QString& page, QString& lyricsHtml);
    // Such lyrics as plain text: line breaks as "\n", tags dropped, character
    // references decoded, blank lines at both ends removed.
    static QString LyricsHtmlToText(const QString& lyricsHtml);
    // The service's answer: a six-character prefix before a JSON object (the
    // service's quoting with single quotes accepted too). False when it
    // cannot be read.
    static bool ParseAnswer(const QByteArray& answer, QString& lyrics, QString& url);
    // The next variant of an artist name: the text before its last blank
    // when that stands at position 5 or later, else empty.
    static QString NextArtistVariant(const QString& artist);

private:
    struct TFetch;
    bool getLyrics(const QString& artist, const QString& title);
    std::shared_ptr<TFetch> fetch(const QString& url, bool spaced, qint64 maxBytes);
    bool askRetry(const QString& message);
    void showNotFound();
    // The page that says why the lyrics could not be loaded; sets LastError.
    void showFailed(const QString& reason);
    void showPage(const QString& html);
    bool pastDeadline() const;
    void alive();
    QString pageHead() const;

    TDoneEvent m_onDone;
    TShowPageEvent m_onShowPage;
    std::unique_ptr<TAdBlock> m_adBlock;
    bool m_cancelled = false;
    bool m_found = false;
    bool m_unreachable = false;
    bool m_timedOut = false;
    bool m_holdsBusy = false;
    QString m_shownHtml;
    QString m_songURL;
    QString m_error;
    QString m_artist, m_title;
    QString m_lastArtist, m_lastTitle;
    std::shared_ptr<std::atomic<bool>> m_stop;
    qint64 m_deadline = 0;
    std::vector<std::thread> m_workers;
};
