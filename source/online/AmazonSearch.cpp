/*
 * Turns an artist and album, or a product code, into a shop query and reads the XML answer into
 * lists of products or discs. SearchAlbums and LookupItem build the query unsigned and hand it to
 * GetURL, which answers from the cache or signs and sends it in up to three attempts. Both return
 * false for a failure as well as for an empty result; LastError tells them apart where a request
 * or the parsing failed. DomainSuffix is shared state: GetURL may change it, and later searches of
 * the same object then use the new domain.
 */
#include "online/AmazonSearch.h"

#include "core/FastMD5.h"
#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/ProxyDetection.h"
#include "core/TextUtils.h"
#include "core/WebEncoding.h"
#include "core/WebRequest.h"
#include "import/Merge.h"
#include "online/MusicBrainz.h"
#include "online/OnlineSettings.h"
#include "online/RequestSpacing.h"
#include "online/XmlAnswer.h"

#include <atomic>

namespace {

const char kSender[] = "TAmazonSearch";

// All product searches of the process share one interval, apart from the
// cover threads' own.
TRequestSpacing& Spacing()
{
    static TRequestSpacing s;
    return s;
}

// The digest is taken before the query is signed, so the time and signature of a request do not
// enter the cache key and the same search finds its stored answer again.
QByteArray QueryDigest(const QString& query)
{
    TFastMD5 md5;
    md5.UpdateAnsiString(query.toUtf8());
    return md5.DigestHex();
}

// Null when the root has no such child; both callers then find nothing instead of failing.
const TXmlElement* Items(const TXmlElement& root) { return root.Child(QStringLiteral("items")); }

} // namespace

TAmazonSearch::TAmazonSearch(const QString& proxyServer, int proxyPort)
    : DomainSuffix(GetAmazonLocaleDomain()), Services(TCoverServiceSettings::Current()), m_proxyServer(proxyServer.trimmed()),
      m_proxyPort(proxyPort)
{
}

void TAmazonSearch::ResetPacing() { Spacing().Reset(); }

QString TAmazonSearch::SearchTitle(const QString& album)
{
    // Each kind of bracket gets one pass, in this order, so the order of the groups matters: "Best
    // Of [Live] (Remastered)" loses both, while "Best Of (Remastered) [Live]" loses only the last
    // one.
    QString title = TMerge::GetAlbumNameWithoutDisc(album).trimmed();
    title = StripTrailingGroup(title, QLatin1Char('('), QLatin1Char(')'));
    title = StripTrailingGroup(title, QLatin1Char('['), QLatin1Char(']'));
    title = StripTrailingGroup(title, QLatin1Char('<'), QLatin1Char('>'));
    return title;
}

bool TAmazonSearch::SearchAlbums(const QString& artist, const QString& album)
{
    Titles.clear();
    DetailPages.clear();
    ASINs.clear();
    Artists.clear();
    LastError.clear();
    QString query = Services.AmazonAccountParameters() +
                    QStringLiteral("&Operation=ItemSearch&ResponseGroup=Small&SearchIndex=Music&Service=AWSECommerceService");
    const QString title = SearchTitle(album);
    bool any = false;
    // A placeholder title for an unknown album would match nothing useful, so it is left out and
    // the artist alone is searched.
    if (!title.isEmpty() && !IsUnknownAlbum(title)) {
        query += QStringLiteral("&Title=") + QString::fromLatin1(URLEncode(title.toUtf8()));
        any = true;
    }
    if (!artist.trimmed().isEmpty()) {
        query += QStringLiteral("&Artist=") + QString::fromLatin1(URLEncode(artist.trimmed().toUtf8()));
        any = true;
    }
    // With neither a title nor an artist no request is made, and LastError stays empty.
    if (!any)
        return false;
    QByteArray answer;
    if (!GetURL(query, answer))
        return false;
    try {
        const TXmlElement root = ParseXmlAnswer(answer);
        if (const TXmlElement* items = Items(root)) {
            for (const TXmlElement& item : items->Children) {
                if (item.Name != QLatin1String("item"))
                    continue;
                for (const TXmlElement& c : item.Children) {
                    if (c.Name == QLatin1String("asin")) {
                        ASINs << c.Text.trimmed();
                    } else if (c.Name == QLatin1String("detailpageurl")) {
                        DetailPages << c.Text.trimmed();
                    } else if (c.Name == QLatin1String("itemattributes")) {
                        Titles << c.ChildText(QStringLiteral("title"));
                        int artists = 0;
                        for (const TXmlElement& a : c.Children)
                            artists += a.Name == QLatin1String("artist") ? 1 : 0;
                        // Two or more artist elements give "Various"; a single one gives its own
                        // text.
                        Artists << (artists > 1 ? QStringLiteral("Various") : c.ChildText(QStringLiteral("artist")));
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("LoadImage"), &e);
        LastError = QString::fromUtf8(e.what());
        return false;
    }
    return !DetailPages.isEmpty();
}

bool TAmazonSearch::LookupItem(const QByteArray& code, int kind, TAmazonCDResult& result)
{
    result.Clear();
    LastError.clear();
    // Any kind other than 1 or 2 is looked up as an ASIN.
    const char* idType = kind == 1 ? "UPC" : kind == 2 ? "EAN" : "ASIN";
    // The text is joined with + and not filled in with arg(), which would take the %2 in the
    // encoded comma "%2C" for a placeholder.
    const QString query = Services.AmazonAccountParameters() +
                          QStringLiteral("&Operation=ItemLookup&ResponseGroup=Small%2CTracks&Service=AWSECommerceService&IdType=") +
                          QLatin1String(idType) + QStringLiteral("&ItemId=") + QString::fromLatin1(URLEncode(code.trimmed())) +
                          QStringLiteral("&Condition=All&IncludeReviewsSummary=False");
    QByteArray answer;
    if (!GetURL(query, answer))
        return false;
    try {
        const TXmlElement root = ParseXmlAnswer(answer);
        if (const TXmlElement* items = Items(root)) {
            for (const TXmlElement& item : items->Children) {
                if (item.Name != QLatin1String("item"))
                    continue;
                QString asin, page, artist, title;
                // The product's values are gathered in a first pass and the tracks read
                // afterwards, so the order of the elements in the answer does not matter.
                for (const TXmlElement& c : item.Children) {
                    if (c.Name == QLatin1String("asin"))
                        asin = c.Text.trimmed();
                    else if (c.Name == QLatin1String("detailpageurl"))
                        page = c.Text.trimmed();
                    else if (c.Name == QLatin1String("itemattributes"))
                        for (const TXmlElement& a : c.Children) {
                            if (a.Name == QLatin1String("artist"))
                                artist = a.Text;
                            else if (a.Name == QLatin1String("title"))
                                title = a.Text;
                        }
                }
                const TXmlElement* tracks = item.Child(QStringLiteral("tracks"));
                if (!tracks)
                    continue;
                for (const TXmlElement& disc : tracks->Children) {
                    if (disc.Name != QLatin1String("disc"))
                        continue;
                    // One entry per disc, not per product: a set of two discs gives two entries
                    // with the same ASIN, artist and title. A product without a tracks element
                    // gives none, so a found product can still lead to false.
                    TAmazonCDItem* cd = result.Add();
                    cd->ASIN = asin;
                    cd->Artist = artist;
                    cd->Title = title;
                    cd->DetailPageURL = page;
                    cd->DiscNumber = TextToInt(disc.Attr(QStringLiteral("number")), 0);
                    for (const TXmlElement& t : disc.Children)
                        if (t.Name == QLatin1String("track"))
                            cd->Tracks << TAmazonTrackItem{TextToInt(t.Attr(QStringLiteral("number")), 0), t.Text};
                }
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("SearchASIN"), &e);
        LastError = QString::fromUtf8(e.what());
        result.Clear();
        return false;
    }
    return result.Count() > 0;
}

bool TAmazonSearch::GetURL(const QString& query, QByteArray& answer)
{
    answer.clear();
    LastAnswer.clear();
    // Tested before the cache, so without an account even a stored answer is not used.
    if (!Services.HasAmazonAccount()) {
        LastError = AmazonKeyMissingText();
        WriteLog(kSender, LOG_INFO, QStringLiteral("No shop request: no access key is set"));
        return false;
    }
    THTTPCache* cache = MusicRecognitionHTTPCache();
    // The key is fixed before the attempts. An answer fetched after the change to com is therefore
    // stored under the first domain, where a new search that begins with that domain finds it.
    const QString key = QString::fromLatin1(DomainSuffix) + QLatin1Char('_') + QString::fromLatin1(QueryDigest(query)) +
                        QStringLiteral(".xml");
    try {
        if (cache && cache->Contains(key)) {
            answer = cache->Get(key);
            LastAnswer = answer;
            return true;
        }
    } catch (const std::exception& e) {
        // A cache that cannot be read is only logged; the request then goes to the shop.
        LogException(kSender, QStringLiteral("cache"), &e);
    }
    const int gap = GapMs > 0 ? GapMs : 1020;
    // RunBlocking must not return before the step has finished: the steps write to locals of this
    // function, and their results are read directly afterwards.
    const auto blocking = [this](const std::function<void()>& step) {
        if (RunBlocking)
            RunBlocking(step);
        else
            step();
    };
    for (int attempt = 1; attempt <= 3; ++attempt) {
        bool turn = false;
        blocking([&] { turn = Spacing().WaitForTurn(gap, Cancelled); });
        if (!turn || Cancelled)
            return false;
        // Signed again for each attempt, because the current time goes into the signature and the
        // domain may have changed since the last one.
        const QString signedQuery = SignAmazonRequestAt(QString(), query, QString::fromLatin1(DomainSuffix), GetUTCNow(), Services.SecretKey);
        const QByteArray url = Services.AmazonAddress(QString::fromLatin1(DomainSuffix), signedQuery).toUtf8();
        TWebRequest r;
        TMusicBrainz::TRequestSetup setup;
        setup.UserAgent = OnlineUserAgent(TOnlineSettings());
        setup.ConnectTimeoutMs = TimeoutMs;
        setup.ReadTimeoutMs = TimeoutMs;
        if (!m_proxyServer.isEmpty()) {
            // A proxy given to the constructor goes before the detected one; a port of 0 or less
            // becomes 80.
            setup.Proxy = m_proxyServer.toLatin1() + ":" + QByteArray::number(m_proxyPort > 0 ? m_proxyPort : 80);
        } else {
            QByteArray protocol, host, path, q;
            SplitURL(url, protocol, host, path, q);
            // The proxy is looked up by protocol and host alone, so the signed query is not passed
            // on.
            setup.Proxy = ResolveProxy(QString::fromLatin1(protocol.toLower() + "://" + host + "/"));
        }
        TMusicBrainz::PrepareRequest(r, url, setup);
        r.CancelFlag = &Cancelled;
        ++RequestsSent;
        blocking([&] { r.Execute(); });
        // Called before the outcome is examined, so that failed and cancelled requests count for
        // the spacing too.
        Spacing().MarkAnswer();
        if (r.Cancelled() || Cancelled) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("Shop request cancelled"));
            return false;
        }
        const QString error = TMusicBrainz::RequestError(r);
        if (error.isEmpty()) {
            answer = r.ResponseString();
            LastAnswer = answer;
            try {
                // An empty answer is not stored, so the next search asks the shop again. A failed
                // write does not cost the caller the answer.
                if (cache && !answer.isEmpty())
                    cache->Put(key, answer);
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("cache"), &e);
            }
            return true;
        }
        // If "de" is refused with 400 in the first attempt, the two that remain go to com. The
        // change uses up an attempt, and a 400 from com itself is handled like any other error.
        if (r.PlainErrorCode() == "400" && DomainSuffix != "com") {
            WriteLog(kSender, LOG_INFO, QStringLiteral("The shop refused the domain %1; using com").arg(QString::fromLatin1(DomainSuffix)));
            DomainSuffix = "com";
        }
        LastError = r.ConnectionFailed() ? r.UnreachableText(QStringLiteral("Amazon")) : error.isEmpty() ? QStringLiteral("(unknown)") : error;
        // The address carries the access key and the signature: not logged.
        WriteLog(kSender, LOG_WARN, QStringLiteral("HTTP-Access failed %1 time(s): %2").arg(attempt).arg(LastError));
        WriteLog(kSender, LOG_WARN, QStringLiteral("URL: ") + Services.AmazonAddress(QString::fromLatin1(DomainSuffix), QString()));
        WriteLog(kSender, LOG_WARN, QStringLiteral("Proxy: %1:%2").arg(m_proxyServer).arg(m_proxyPort));
        // A name that is not found stays unknown for the next attempts too.
        if (r.Failure() == TWebFailure::HostNotFound || r.Failure() == TWebFailure::Secure)
            break;
        // Only the second attempt meets this condition: with the default RetryPauseMs the third is
        // pushed back by 2 * 1500 = 3000 ms. After the first attempt the usual gap is enough, and
        // after the third nothing follows.
        if (attempt >= 2 && attempt < 3)
            Spacing().PushBack(attempt * RetryPauseMs);
    }
    return false;
}
