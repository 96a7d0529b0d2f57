/*
 * Opens the Last.fm or Discogs page of an album or artist and returns the address, or an empty
 * string when none was opened. For Discogs a known id leads straight to its page; otherwise a
 * search supplies the address from its first hit. Message is cleared at the start of each request
 * and filled only when the search yields no address.
 */
#include "editing/PropertyWebPages.h"

#include "core/Logging.h"
#include "core/Translator.h"
#include "online/Discogs.h"
#include "player/LastFM.h"

#include <QCoreApplication>

namespace {
const char* const kSender = "TPropertyWebPages";
const TTranslator Tr("TAlbumPropertiesForm");

// The site root followed by a result's relative address.
QString SiteAddress(const QString& root, const QString& relative)
{
    if (relative.startsWith(QLatin1String("http://")) || relative.startsWith(QLatin1String("https://")))
        return relative;
    // Joins with exactly one slash, whichever side brings it: the root "r" with "/a/1" and the
    // root "r/" with "a/1" both give "r/a/1".
    QString r = root;
    if (!r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('/');
    return r + (relative.startsWith(QLatin1Char('/')) ? relative.mid(1) : relative);
}
} // namespace

// MakeDiscogs is called for each request, so no client state, such as LastError, carries over from
// an earlier one.
TPropertyWebPages::TPropertyWebPages() : MakeDiscogs([] { return std::make_unique<TDiscogs>(); }) {}

TPropertyWebPages::~TPropertyWebPages() = default;

QString TPropertyWebPages::Open(const QString& address)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Opening ") + address);
    // A failed launch returns an empty string but leaves Message empty, so a caller can tell it
    // from a search without result.
    return OpenURL(address) ? address : QString();
}

QString TPropertyWebPages::OpenLastFM(const QString& artist, const QString& album)
{
    Message.clear();
    QString address;
    RunLogged([&] {
        TLastFM lastFM;
        address = lastFM.OpenWebPage(artist, album, QString());
    });
    return address;
}

QString TPropertyWebPages::OpenDiscogsAlbum(const QString& discogsId, const QString& artist, const QString& album)
{
    Message.clear();
    const std::unique_ptr<TDiscogs> discogs = MakeDiscogs();
    if (!discogsId.trimmed().isEmpty())
        return Open(discogs->GetAlbumWebURL(discogsId));
    QString address;
    RunLogged([&] {
        TAlbumList list;
        // A blank album skips the search altogether. An empty result without LastError is not
        // logged.
        if (!album.trimmed().isEmpty() && discogs->SearchAlbumOfArtist(artist, album, 10, list) && list.Count() > 0)
            address = SiteAddress(discogs->Settings().DiscogsWebURL, list[0]->WebPath);
        else if (!discogs->LastError.isEmpty())
            WriteLog(kSender, LOG_WARN, QStringLiteral("Discogs search for \"%1\" failed: %2").arg(album, discogs->LastError));
    });
    // A failed search and one without hits look the same to the user; only the log tells them
    // apart.
    if (address.isEmpty()) {
        Message = Tr("Das gesuchte Album wurde nicht gefunden.");
        return QString();
    }
    return Open(address);
}

QString TPropertyWebPages::OpenDiscogsArtist(const QString& discogsId, const QString& artist)
{
    Message.clear();
    const std::unique_ptr<TDiscogs> discogs = MakeDiscogs();
    if (!discogsId.trimmed().isEmpty())
        return Open(discogs->GetArtistWebURL(discogsId));
    QString address;
    RunLogged([&] {
        TArtistList list;
        // Needs just the artist name and, like the album search, takes the first of at most 10
        // requested hits.
        if (!artist.trimmed().isEmpty() && discogs->SearchArtist(artist, list, 10) && list.Count() > 0)
            address = SiteAddress(discogs->Settings().DiscogsWebURL, list[0]->WebPath);
        else if (!discogs->LastError.isEmpty())
            WriteLog(kSender, LOG_WARN, QStringLiteral("Discogs search for \"%1\" failed: %2").arg(artist, discogs->LastError));
    });
    if (address.isEmpty()) {
        Message = QCoreApplication::translate("TArtistPropertiesForm", "Der gesuchte Interpret wurde nicht gefunden.");
        return QString();
    }
    return Open(address);
}
