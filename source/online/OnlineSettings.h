#pragma once
// What the online clients read of the settings, taken once when a client is
// made. Every service address is a setting whose default is the public
// service, so that tests and private mirrors can point the clients elsewhere.
//
// Keys (section "Settings" of the settings store unless the settings model
// holds them): MusicBrainzURL (root address; a value that already ends in
// "ws/2/" is taken as the service base), MusicBrainzDelay (ms between
// requests to a server other than the public MusicBrainz), CoverArtArchiveURL
// (release address that takes the MBID as its last part), DiscogsURL (API
// root), DiscogsWebURL (web site root), DiscogsConsumerKey and
// DiscogsConsumerSecret (empty by default; never logged), UserAgentContact
// (the contact shown in the user agent), and from the settings model
// OfficialAlbumsOnly, CacheEmptyResults and the country lists.
#include <QByteArray>
#include <QSet>
#include <QString>

struct TOnlineSettings {
    QString MusicBrainzURL = QStringLiteral("https://musicbrainz.org/");
    int MusicBrainzDelay = 1050;
    QString CoverArtArchiveURL = QStringLiteral("https://coverartarchive.org/release/");
    QString DiscogsURL = QStringLiteral("https://api.discogs.com/");
    QString DiscogsWebURL = QStringLiteral("https://www.discogs.com/");
    QString DiscogsConsumerKey;
    QString DiscogsConsumerSecret;
    QString UserAgentContact;
    bool OfficialAlbumsOnly = true;
    bool CacheEmptyResults = true;
    bool UseCountryBlackList = false;
    bool UseCountryWhiteList = false;
    // Upper-cased, trimmed entries of the comma lists.
    QSet<QString> CountryBlacklist;
    QSet<QString> CountryWhitelist;

    // The settings model's values when it exists, else the stored ones (the
    // library's registry table when it is open, the settings store otherwise).
    static TOnlineSettings Current();

    void SetCountryBlacklist(const QString& commaText);
    void SetCountryWhitelist(const QString& commaText);
    bool CountryBlacklisted(const QString& country) const;
    bool CountryWhitelisted(const QString& country) const;
};

// "Melomark/<version>" and, when a contact is set, " (<contact>)": the user
// agent every catalogue request sends, as the services ask.
QByteArray OnlineUserAgent(const TOnlineSettings& settings);

