#pragma once
// The Discogs client: the same search and look-up operations as the
// MusicBrainz client, answered from the Discogs JSON API, so that windows and
// jobs work with either catalogue through one interface. Ids are "R-" plus a
// release number, "M-" plus a master number, plain numbers for artists.
//
// Requests of all Discogs clients of the process are spaced 1 s apart. The
// consumer key and secret come from the settings (empty: requests go without
// them, and a service that insists says so in LastError); they are sent with
// the request but never logged and never part of a cache key. Answers are
// cached (keys "<hash of path and query>.json") when the general cache is on.
#include "online/MusicBrainz.h"

class QJsonObject;

class TDiscogs : public TMusicBrainz {
public:
    TDiscogs();
    explicit TDiscogs(const TOnlineSettings& settings);

    // pathAndQuery is relative to the API root ("database/search?…"). The
    // answer is empty after a failure (LastError says why) or a cancel.
    void geturl(const QString& pathAndQuery, QByteArray& answer) override;
    void Cancel() override;
    QString ServiceName(const QString&) const override { return QStringLiteral("Discogs"); }

    bool SearchArtist(const QString& name, TArtistList& list, int limit) override;
    bool SearchAlbum(const QString& title, TAlbumList& list, int limit) override;
    bool SearchAlbumOfArtist(const QString& artist, const QString& title, int limit, TAlbumList& list) override;
    bool GetAlbumsOfArtist(const QString& artistId, TAlbumList& list, int limit) override;
    // A release ("R-…") or master ("M-…", or a plain number) with its
    // tracklist, genres and formats; the limit is not used.
    bool GetAlbumTracks(const QString& albumId, TTrackList& list, int limit) override;
    bool GetCoverURL(const QString& albumId, QString& url) override;
    // Not offered by Discogs: clear the list and answer false.
    bool SearchTrack(const QString& title, TTrackList& list, int limit) override;
    bool SearchRecording(const QString& artistId, const QString& album, int limit, TTrackList& list, const QString& title) override;
    // True unless the text names an unofficial, promotional or bootleg release.
    bool IsOfficialRelease(const QString& status) const override;

    QString GetAlbumWebURL(const QString& albumId) const;
    QString GetArtistWebURL(const QString& artistId) const;

    // One result object of a search or an artist's release list as an album
    // item; nullptr when the country lists or the official-only filter drop it.
    TAlbumItem* ReadAlbum(const QJsonObject& result) const;

    // The user answered the error prompt with cancel during this request.
    bool ErrorAnswered = false;
    // Taken from a process-wide counter; names the client in the log.
    const int SerialNumber;
    // Pause after a failed or empty answer (ms); shortened by tests only.
    int BusyPauseMs = 5000;
    // Spacing of all Discogs requests of the process (ms); tests only shorten it.
    int SpacingMs = 1000;

    static QString CacheKeyOfPath(const QString& pathAndQuery);
    // "3:25" -> 205 s, "1:02:03" -> 3723 s, as a day fraction; parts that are
    // not numbers count 0.
    static double ParseDuration(const QString& text);
    // The longest track length an answer may give; longer (or negative)
    // lengths are refused as unknown.
    static constexpr qint64 kMaxDurationSeconds = 24 * 3600;
    // The process-wide text of the last failed Discogs request.
    static QString LastDiscogsError();

private:
    // A page loop: asks path + "&per_page=100&page=n" until the answer's page
    // count or the maximum is reached; each answer goes to readPage, which
    // answers false to stop. False when a page had no answer.
    bool Pages(const QString& path, int maximum, const std::function<bool(const QJsonObject& page)>& readPage);
    bool Fetch(const QString& pathAndQuery, QJsonObject& answer);
    // Reads the results of one search page into the list (titles split into
    // artist and title), noting whether the page had any.
    std::function<bool(const QJsonObject& page)> SearchResultReader(TAlbumList& list, bool& anyResult) const;
    // The end of an album search: an empty list after a failure; the result.
    bool EndSearch(bool ok, TAlbumList& list);
    void Fail(const QString& error);
};

// The release or master number of an id: the id without "R-" or "M-".
QString DiscogsNumber(const QString& albumId);
