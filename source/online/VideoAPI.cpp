/*
 * Turns video links into short references of the form "service:id" and builds embed, watch and
 * search addresses from them. The constructor sets up one item per site, with a pattern that
 * extracts the id and templates with placeholders, using hosts that the settings can replace.
 * ReferenceOfLink tries the items in order to make a reference; the address methods split it at
 * its first colon, choose the item and fill in its template. Ids and search words are
 * percent-encoded before they are inserted. The item list is filled only in the constructor, and
 * the lookups hand out plain pointers into it.
 */
#include "online/VideoAPI.h"

#include "core/Registry.h"

#include <QUrl>

namespace {

QString Host(const QString& name, const QString& def)
{
    QString v = RegistryReadStringDefault(QStringLiteral("Settings"), name, def).trimmed();
    // A value that is blank after trimming counts as not set. Trailing slashes are then cut, from
    // the default as well, because the templates add their own: "host//" becomes "host".
    if (v.isEmpty())
        v = def;
    while (v.endsWith(QLatin1Char('/')))
        v.chop(1);
    return v;
}

std::shared_ptr<TVideoAPIItem> Item(const QString& name, int image, const QString& link, const QString& search,
                                    const QString& embed, const QString& embedAuto, const QString& watch)
{
    auto item = std::make_shared<TVideoAPIItem>();
    item->Name = name;
    item->ImageIndex = image;
    item->LinkPattern = link;
    // The pattern is compiled once per item. Ignoring case affects only the matching; the captured
    // id keeps its spelling.
    item->Link = QRegularExpression(link, QRegularExpression::CaseInsensitiveOption);
    item->SearchTemplate = search;
    item->EmbedTemplate = embed;
    item->EmbedAutoStartTemplate = embedAuto;
    item->WatchTemplate = watch;
    return item;
}

} // namespace

TVideoHosts TVideoHosts::Current()
{
    // A default-constructed object supplies the fallback for each host, so the defaults are not
    // repeated here.
    const TVideoHosts d;
    TVideoHosts h;
    h.Youtube = Host(QStringLiteral("YoutubeURL"), d.Youtube);
    h.Vimeo = Host(QStringLiteral("VimeoURL"), d.Vimeo);
    h.VimeoPlayer = Host(QStringLiteral("VimeoPlayerURL"), d.VimeoPlayer);
    h.Dailymotion = Host(QStringLiteral("DailymotionURL"), d.Dailymotion);
    return h;
}

QString TVideoAPIItem::VideoIdOfLink(const QString& link) const
{
    const QRegularExpressionMatch m = Link.match(link);
    // Group 1 has to be the id, so any other group in a pattern must be non-capturing.
    return m.hasMatch() ? m.captured(1) : QString();
}

QString TVideoAPIItem::EmbedAddress(const QString& videoId, bool autoStart) const
{
    QString t = autoStart ? EmbedAutoStartTemplate : EmbedTemplate;
    // Every occurrence is replaced, which the Youtube template needs because it names the id
    // twice, in the path and as the playlist. Encoding keeps an id within its place: "a&b" becomes
    // "a%26b" and cannot add a parameter.
    return t.replace(QLatin1String("${videoid}"), QString::fromLatin1(QUrl::toPercentEncoding(videoId)));
}

QString TVideoAPIItem::WatchAddress(const QString& videoId) const
{
    QString t = WatchTemplate;
    return t.replace(QLatin1String("${videoid}"), QString::fromLatin1(QUrl::toPercentEncoding(videoId)));
}

QString VideoSearchEncode(const QString& text)
{
    static const char hex[] = "0123456789abcdef";
    QString out;
    for (const char c : text.toUtf8()) {
        // The cast matters where char is signed: a byte above 127 would be negative and b >> 4
        // would index outside the digits. The byte 0xC3 gives 12 and 3, hence "%c3". A space
        // becomes "%20" and a plus "%2b", so a plus in a template stays a separator.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '@' || b == '*' || b == '-' || b == '.'
            || b == '_') {
            out += QLatin1Char(c);
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        }
    }
    return out;
}

QString TVideoAPIItem::SearchAddress(const QString& artist, const QString& album, const QString& title) const
{
    // The encoded names hold no "$" or brace: one cannot form a placeholder
    // that a later replacement would fill.
    QString t = SearchTemplate;
    t.replace(QLatin1String("${artist}"), VideoSearchEncode(artist));
    t.replace(QLatin1String("${album}"), VideoSearchEncode(album));
    return t.replace(QLatin1String("${title}"), VideoSearchEncode(title));
}

TVideoAPI::TVideoAPI() : TVideoAPI(TVideoHosts::Current()) {}

TVideoAPI::TVideoAPI(const TVideoHosts& h)
{
    // A host of the settings may carry a port (a local stand-in).
    auto quoted = [](const QString& host) {
        // The scheme is dropped, so a link matches with any scheme or none. Escaping makes the
        // dots literal; the port is added only if one is given.
        const QUrl url(host);
        return QRegularExpression::escape(url.host()) + (url.port() > 0 ? QStringLiteral(":%1").arg(url.port()) : QString());
    };
    // A site's address with or without its "www." (links are copied from
    // either).
    auto site = [&quoted](const QString& host) {
        QString q = quoted(host);
        if (q.startsWith(QLatin1String("www\\.")))
            q = q.mid(5);
        return QStringLiteral("(?:www\\.|m\\.)?") + q;
    };
    // Each pattern has one group, the id: the embedded player's addresses
    // and the pages a browser shows (and the short links they share).
    m_items << Item(QStringLiteral("Youtube"), 193,
                    QStringLiteral("(?:") + site(h.Youtube) + QStringLiteral("/watch\\?(?:.*&)?v=|") + site(h.Youtube)
                        + QStringLiteral("/embed/|youtu\\.be/)([^&?#/]+)"),
                    h.Youtube + QStringLiteral("/results?q=${artist}+${title}&sp=EgIQAQ%253D%253D"),
                    h.Youtube + QStringLiteral("/embed/${videoid}?playlist=${videoid}&autoplay=0&loop=1&controls=1"),
                    h.Youtube + QStringLiteral("/embed/${videoid}?playlist=${videoid}&autoplay=1&loop=1&controls=1"),
                    h.Youtube + QStringLiteral("/watch?v=${videoid}"));
    // The player's address is tried first. For the normal site, the lookbehind rejects a host name
    // that merely ends in this one, and the lookahead requires a digit after the slash, so
    // "/123?x=1" gives "123" while "/channels" gives nothing.
    m_items << Item(QStringLiteral("Vimeo"), 190,
                    QStringLiteral("(?:") + quoted(h.VimeoPlayer) + QStringLiteral("/video/|(?<![\\w.-])") + site(h.Vimeo)
                        + QStringLiteral("/(?=[0-9]))([^/?#]+)"),
                    h.Vimeo + QStringLiteral("/search?q=${artist}+${title}"),
                    h.VimeoPlayer + QStringLiteral("/video/${videoid}?autoplay=0"),
                    h.VimeoPlayer + QStringLiteral("/video/${videoid}?autoplay=1"),
                    h.Vimeo + QStringLiteral("/${videoid}"));
    // The id ends at an underscore, which cuts off a title appended to it:
    // "/video/x7abc_some-title" gives "x7abc".
    m_items << Item(QStringLiteral("Dailymotion"), 53, site(h.Dailymotion) + QStringLiteral("/(?:embed/)?video/([^_/?#]+)"),
                    h.Dailymotion + QStringLiteral("/de/relevance/universal/search/${artist}+${title}"),
                    h.Dailymotion + QStringLiteral("/embed/video/${videoid}?autoplay=0&allowfullscreen"),
                    h.Dailymotion + QStringLiteral("/embed/video/${videoid}?autoplay=1&allowfullscreen"),
                    h.Dailymotion + QStringLiteral("/video/${videoid}"));
}

// The pointer belongs to m_items and is valid only as long as this object lives. An empty or
// unknown name gives nullptr.
TVideoAPIItem* TVideoAPI::FindByName(const QString& name) const
{
    for (const auto& item : m_items)
        if (item->Name.compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

QString TVideoAPI::GetVideoService(const QString& reference)
{
    const qsizetype colon = reference.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : reference.left(colon);
}

// Without a colon the whole text is the id: "123" gives "123", and so does "Vimeo:123". Only the
// first colon separates, so later ones stay in the id.
QString TVideoAPI::GetVideoId(const QString& reference)
{
    const qsizetype colon = reference.indexOf(QLatin1Char(':'));
    return colon < 0 ? reference : reference.mid(colon + 1);
}

TVideoAPIItem* TVideoAPI::ServiceOf(const QString& reference, const QString& chosenService) const
{
    // The reference's own service comes first, then the chosen one, then the first item, Youtube.
    // An unknown prefix is not an error: "Foo:123" with Vimeo chosen opens "123" there.
    if (TVideoAPIItem* item = FindByName(GetVideoService(reference)))
        return item;
    if (TVideoAPIItem* item = FindByName(chosenService))
        return item;
    return m_items.isEmpty() ? nullptr : m_items.first().get();
}

QString TVideoAPI::EmbedAddressOf(const QString& reference, const QString& chosenService, bool autoStart) const
{
    const QString id = GetVideoId(reference);
    TVideoAPIItem* item = ServiceOf(reference, chosenService);
    if (id.isEmpty() || !item)
        return QString();
    return item->EmbedAddress(id, autoStart);
}

QString TVideoAPI::WatchAddressOf(const QString& reference, const QString& chosenService) const
{
    // Trimming makes an id of blanks count as empty, which returns no address.
    const QString id = GetVideoId(reference).trimmed();
    TVideoAPIItem* item = ServiceOf(reference, chosenService);
    if (id.isEmpty() || !item)
        return QString();
    return item->WatchAddress(id);
}

QString TVideoAPI::ReferenceOfLink(const QString& link) const
{
    const QString l = link.trimmed();
    if (l.isEmpty())
        return QString();
    // The first site whose pattern matches wins, in the order the constructor added them. The
    // item's name goes in front of the id, so ServiceOf finds the same item again whatever service
    // is chosen.
    for (const auto& item : m_items) {
        const QString id = item->VideoIdOfLink(l);
        if (!id.isEmpty())
            return item->Name + QLatin1Char(':') + id;
    }
    return QString();
}
