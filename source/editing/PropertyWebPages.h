#pragma once
// The web pages that the album and artist dialogs open: the Last.fm page of
// an artist or album, and the Discogs page of an album or artist, by its
// stored Discogs id or else by the first result of a search.
#include <QString>

#include <functional>
#include <memory>

class TDiscogs;

class TPropertyWebPages {
public:
    TPropertyWebPages();
    ~TPropertyWebPages();

    // Makes the Discogs client (tests shorten its pauses).
    std::function<std::unique_ptr<TDiscogs>()> MakeDiscogs;

    // The address opened, empty when none was. Not found: Message holds the
    // user's text ("Das gesuchte Album wurde nicht gefunden." or the artist's).
    QString OpenLastFM(const QString& artist, const QString& album);
    QString OpenDiscogsAlbum(const QString& discogsId, const QString& artist, const QString& album);
    QString OpenDiscogsArtist(const QString& discogsId, const QString& artist);
    QString Message;

private:
    QString Open(const QString& address);
};
