// The Last.fm look-ups: album information, top tags, searches, genres and
// the service's web pages. Every look-up goes without the session and
// through the web-response cache.
#include "player/LastFM.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"
#include "database/AlbumNames.h"
#include "database/NameForms.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr const char* kSender = "TLastFM";
// Bounds the entries looked at in one answer, not the tags delivered; entries that cannot be read
// use up a place too.
constexpr int kMaxTags = 50;

// A member that holds a list may also hold its single entry alone.
QJsonArray ItemsOf(const QJsonValue& v)
{
    if (v.isArray())
        return v.toArray();
    if (v.isObject())
        return QJsonArray{v};
    return QJsonArray();
}

// Numbers arrive as numbers or as texts; anything else is not readable.
bool IntOf(const QJsonValue& v, int& out)
{
    if (v.isDouble()) {
        out = v.toInt();
        return true;
    }
    if (v.isString()) {
        bool ok = false;
        out = v.toString().trimmed().toInt(&ok);
        return ok;
    }
    return false;
}

int IntOrZero(const QJsonValue& v)
{
    int n = 0;
    return IntOf(v, n) ? n : 0;
}

QJsonObject ObjectOf(const QByteArray& answer)
{
    // Bytes that are no JSON, or JSON whose top level is an array, end here as an empty object
    // instead of an error. The readers notice this by the missing member they look for.
    return QJsonDocument::fromJson(answer).object();
}

QString ArtistOrVarious(const QString& artist)
{
    return artist.trimmed().isEmpty() ? QStringLiteral("various artists") : artist;
}

} // namespace

// Common frame of the look-ups that need nothing but the answer's bytes: read gets the answer, and
// its result becomes the look-up's own. False therefore means either a call that failed or an
// answer that lacked the expected part. Exceptions are logged together with the answer so far and
// then passed on, so callers must expect them.
bool TLastFM::LookUp(const char* where, const QByteArray& params, const std::function<bool(const QByteArray&)>& read)
{
    QByteArray answer;
    try {
        if (!CallMethodNoSession(params, answer))
            return false;
        return read(answer);
    } catch (const std::exception& e) {
        LogFailure(where, e, answer);
        throw;
    }
}

// Appends to tags without clearing it, so a caller who wants this answer's tags alone passes an
// empty list.
bool TLastFM::ReadTags(const QByteArray& answer, TTagCountList& tags, const char* what)
{
    const QJsonObject top = ObjectOf(answer).value(QLatin1String("toptags")).toObject();
    // An answer without toptags is a failure, but a toptags member that is present and empty is a
    // valid answer with no tags: it yields true. The second test keeps the two apart, as both give
    // an empty top.
    if (top.isEmpty() && !ObjectOf(answer).contains(QLatin1String("toptags")))
        return false;
    const QJsonArray items = ItemsOf(top.value(QLatin1String("tag")));
    int taken = 0;
    for (const QJsonValue& v : items) {
        if (taken >= kMaxTags)
            break;
        const QJsonObject t = v.toObject();
        int count = 0;
        const QJsonValue name = t.value(QLatin1String("name"));
        // An entry needs a text as its name and a readable count. One that fails is skipped, yet
        // still counted in taken: 50 entries of which 3 are unreadable give 47 tags, and a 51st is
        // not looked at.
        if (!name.isString() || !IntOf(t.value(QLatin1String("count")), count)) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("%1: a tag entry cannot be read").arg(QLatin1String(what)));
            ++taken;
            continue;
        }
        tags.append({DecodeUTF8IfValid(name.toString()), count});
        ++taken;
    }
    return true;
}

// Reads the entries at group/matches/item, or at group/item when matches is null. mbids may be
// null; otherwise it gets one element per name, empty if the entry has no id, so equal indexes
// belong together as long as both lists had the same length on entry. A missing list returns
// false, an empty array returns true.
bool TLastFM::ReadNames(const QByteArray& answer, const char* group, const char* matches, const char* item,
                        QStringList& names, QList<QByteArray>* mbids)
{
    const QJsonObject root = ObjectOf(answer);
    const QJsonObject g = root.value(QLatin1String(group)).toObject();
    const QJsonValue list = matches ? g.value(QLatin1String(matches)).toObject().value(QLatin1String(item))
                                    : g.value(QLatin1String(item));
    if (list.isUndefined() || list.isNull())
        return false;
    for (const QJsonValue& v : ItemsOf(list)) {
        const QJsonObject o = v.toObject();
        names.append(o.value(QLatin1String("name")).toString());
        if (mbids)
            mbids->append(o.value(QLatin1String("mbid")).toString().toUtf8());
    }
    return true;
}

bool TLastFM::getTopAlbums(const QByteArray& artistMbid, QStringList& names)
{
    if (artistMbid.trimmed().isEmpty())
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("getTopAlbums for ") + QString::fromUtf8(artistMbid));
    return LookUp("error in getTopAlbums",
                  BuildParams("artist.getTopAlbums", {{"mbid", QString::fromUtf8(artistMbid)}, {"limit", QStringLiteral("100")}}),
                  [&](const QByteArray& answer) { return ReadNames(answer, "topalbums", nullptr, "album", names, nullptr); });
}

bool TLastFM::getTopAlbumTags(const QString& album, const QString& artist, TTagCountList* tags, const QByteArray& albumMbid)
{
    if (!tags)
        throw EMelomark(QStringLiteral("GenreList not assigned"));
    // The arg() call with several texts fills all places in one pass, so a "%2" inside an album
    // title stays as it is. Chained single calls would replace it.
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Querying Top-album-tag information for %1 (by %2), mbid: %3")
                                     .arg(album, artist, QString::fromUtf8(albumMbid)));
    QList<QPair<QByteArray, QString>> v{{"artist", ArtistOrVarious(artist)}, {"album", album}};
    if (!albumMbid.trimmed().isEmpty())
        v.append({"mbid", QString::fromUtf8(albumMbid)});
    return LookUp("error in getTopAlbumTags", BuildParams("album.getTopTags", v),
                  [&](const QByteArray& answer) { return ReadTags(answer, *tags, "getTopAlbumTags"); });
}

bool TLastFM::getTopArtistTags(const QString& artist, const QByteArray& artistMbid, TTagCountList& tags)
{
    if (artist.trimmed().isEmpty())
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Querying Top-artist-tag information for %1, mbid: %2")
                                     .arg(artist, QString::fromUtf8(artistMbid)));
    QList<QPair<QByteArray, QString>> v{{"artist", artist}};
    if (!artistMbid.trimmed().isEmpty())
        v.append({"mbid", QString::fromUtf8(artistMbid)});
    return LookUp("error in getTopArtistTags", BuildParams("artist.getTopTags", v),
                  [&](const QByteArray& answer) { return ReadTags(answer, tags, "getTopArtistTags"); });
}

// Collects album tags first and fills up with artist tags when there are few. The result speaks
// for the album look-up alone, so tags may hold entries from the artist when false is returned.
bool TLastFM::GetGenres(const QString& album, const QString& artist, TTagCountList& tags, const QByteArray& artistMbid,
                        const QByteArray& albumMbid)
{
    const bool result = getTopAlbumTags(album, artist, &tags, albumMbid);
    // The size includes what the caller had in tags before. With 9 tags the artist is asked and
    // can add up to 50 more; with 10 no second request is made.
    if (tags.size() < 10) {
        TTagCountList artistTags;
        getTopArtistTags(artist, artistMbid, artistTags);
        for (const TTagCount& t : artistTags) {
            bool known = false;
            // tags grows while the artist tags are walked, so this also drops repeats among the
            // artist tags themselves. A name already there keeps its count.
            for (const TTagCount& have : tags)
                if (SameTextWide(have.Name, t.Name)) {
                    known = true;
                    break;
                }
            if (!known)
                tags.append(t);
        }
    }
    return result;
}

bool TLastFM::SearchAlbum(const QString& album, QStringList& names, QList<QByteArray>& mbids)
{
    if (album.trimmed().isEmpty())
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("SearchAlbum for ") + album);
    return LookUp("error in SearchAlbum", BuildParams("album.search", {{"album", album}, {"limit", QStringLiteral("100")}}),
                  [&](const QByteArray& answer) { return ReadNames(answer, "results", "albummatches", "album", names, &mbids); });
}

bool TLastFM::SearchArtist(const QString& artist, QStringList& names, QList<QByteArray>& mbids)
{
    if (artist.trimmed().isEmpty())
        return false;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("SearchArtist for ") + artist);
    return LookUp("error in SearchArtist", BuildParams("artist.search", {{"artist", artist}}),
                  [&](const QByteArray& answer) { return ReadNames(answer, "results", "artistmatches", "artist", names, &mbids); });
}

bool TLastFM::GetAlbumInfo(const QString& album, const QString& artist, std::unique_ptr<TAlbumInfo>& info,
                           const QByteArray& mbid)
{
    // Cleared before anything can fail, so neither false nor an exception leaves the previous
    // album in info.
    info.reset();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Querying album-information for %1 (by %2), mbid: %3")
                                     .arg(album, artist, QString::fromUtf8(mbid)));
    QList<QPair<QByteArray, QString>> v{{"artist", ArtistOrVarious(artist)}, {"album", GetAlbumNameWithoutDisc(album)}};
    if (!mbid.trimmed().isEmpty())
        v.append({"mbid", QString::fromUtf8(mbid)});
    QByteArray answer;
    try {
        CallMethodNoSession(BuildParams("album.getinfo", v), answer);
        if (LastError != LASTFM_OK)
            return false;
        const QJsonObject root = ObjectOf(answer);
        if (!root.contains(QLatin1String("album")))
            return false;
        const QJsonObject a = root.value(QLatin1String("album")).toObject();
        // Built apart and moved to info at the end, so the caller gets a complete record or none.
        auto r = std::make_unique<TAlbumInfo>();
        r->Name = DecodeUTF8IfValid(a.value(QLatin1String("name")).toString());
        r->Artist = DecodeUTF8IfValid(a.value(QLatin1String("artist")).toString());
        // The id may come as a number or a text. The way through QVariant turns both into text,
        // where toString() on the JSON value would give an empty text for a number.
        r->Id = a.value(QLatin1String("id")).toVariant().toString();
        r->Mbid = a.value(QLatin1String("mbid")).toString().toUtf8();
        r->Url = a.value(QLatin1String("url")).toString().toUtf8();
        r->ReleaseDate = DecodeDate(a.value(QLatin1String("releasedate")).toString());
        r->Listeners = IntOrZero(a.value(QLatin1String("listeners")));
        r->Playcount = IntOrZero(a.value(QLatin1String("playcount")));

        // ReadTags expects a whole answer with toptags at its top level, so the album's member is
        // wrapped in an object of that shape and written out as JSON again.
        const QJsonObject tagRoot{{QStringLiteral("toptags"), a.value(QLatin1String("toptags"))}};
        if (a.contains(QLatin1String("toptags")) && !ReadTags(QJsonDocument(tagRoot).toJson(QJsonDocument::Compact), r->Tags, "GetAlbumInfo"))
            WriteLog(kSender, LOG_INFO, QStringLiteral("Error decoding genre information: ") + GetLastErrorText() + QLatin1Char(' ') + MaskKeys(answer.left(2000)));
        // Runs from the end because removeAt() moves the later entries down by one. Going forward,
        // the second of two neighbouring collection tags would be jumped over.
        for (qsizetype i = r->Tags.size() - 1; i >= 0; --i)
            if (IsCollectionTag(r->Tags[i].Name))
                r->Tags.removeAt(i);

        for (const QJsonValue& t : ItemsOf(a.value(QLatin1String("tracks")).toObject().value(QLatin1String("track")))) {
            const QJsonObject o = t.toObject();
            // A length beyond a day (or below zero) is no length.
            const int seconds = IntOrZero(o.value(QLatin1String("duration")));
            r->Tracks.append({o.value(QLatin1String("name")).toString(), seconds >= 0 && seconds <= 24 * 3600 ? seconds : 0});
        }
        for (const QJsonValue& i : ItemsOf(a.value(QLatin1String("image")))) {
            const QJsonObject o = i.toObject();
            const QString size = o.value(QLatin1String("size")).toString();
            const QByteArray url = o.value(QLatin1String("#text")).toString().toUtf8();
            if (size == QLatin1String("small"))
                r->ImageSmall = url;
            else if (size == QLatin1String("medium"))
                r->ImageMedium = url;
            else if (size == QLatin1String("large"))
                r->ImageLarge = url;
            else if (size == QLatin1String("extralarge"))
                r->ImageExtraLarge = url;
            else if (size == QLatin1String("mega"))
                r->ImageMega = url;
        }
        info = std::move(r);
        return true;
    } catch (const std::exception& e) {
        LogFailure("error in getAlbumInfo", e, answer);
        throw;
    }
}

// Compares whole names without regard to case: "Favorites" is a collection tag, "favorites of
// 1999" is not.
bool TLastFM::IsCollectionTag(const QString& tag)
{
    static const char* const kTags[] = {"albums i own", "favourite albums", "favorite albums",
                                        "albums i want", "favorites", "my collection"};
    for (const char* t : kTags)
        if (tag.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Cuts the first word off text and leaves the rest there, trimmed. With "1999, 00:00" it returns
// "1999" and text becomes "00:00"; without a blank the whole text is the word and text ends empty.
// DecodeDate trims first, because a leading blank would give an empty word.
QString TLastFM::SplitFirstWord(QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    QString word = (blank < 0 ? text : text.left(blank)).trimmed();
    text = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
    if (word.endsWith(QLatin1Char(',')))
        word.chop(1);
    return word;
}

// Turns a text such as "6 Apr 1999, 00:00" into a day number: the words are 6, Apr (month 4) and
// "1999,", which loses its comma, and the time of day is ignored. 0 stands for no usable date.
double TLastFM::DecodeDate(const QString& text)
{
    if (text.size() <= 9)
        return 0;
    try {
        QString rest = text.trimmed();
        bool ok = false;
        int day = SplitFirstWord(rest).toInt(&ok);
        // A day or month that cannot be read falls back to 1, but the year has no fallback and
        // gives 0.
        if (!ok || day <= 0 || day >= 32)
            day = 1;
        const QString monthName = SplitFirstWord(rest);
        static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        int month = 1;
        for (int m = 0; m < 12; ++m)
            if (monthName.compare(QLatin1String(kMonths[m]), Qt::CaseInsensitive) == 0)
                month = m + 1;
        const int year = SplitFirstWord(rest).toInt(&ok);
        if (!ok)
            return 0;
        const QDate date(year, month, day);
        if (!date.isValid())
            return 0;
        return DateTimeToDayNumber(QDateTime(date, QTime(0, 0)));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error decoding date ") + text, &e);
        return 0;
    }
}

// Returns the best similarity of names to album and puts the winner in best; an empty list gives
// -1 and leaves best untouched. best may be a form without the disc part, which need not occur in
// names literally.
int TLastFM::ScoreAlbums(const QString& album, const QStringList& names, QString& best) const
{
    const QString albumBase = GetAlbumNameWithoutDisc(album);
    int bestScore = -1;
    for (const QString& n : names) {
        const int plain = GetNameSimilarity(n, album);
        if (plain > bestScore) {
            bestScore = plain;
            best = n;
        }
        if (plain >= 100)
            break;
        const QString base = GetAlbumNameWithoutDisc(n);
        // The match without disc costs 9 points, so a full 100 there counts 91: it beats a plain
        // 90 and loses to a plain 92. To reach the 76 that OpenWebPage asks for, the discless
        // forms must score at least 85.
        const int discless = GetNameSimilarity(base, albumBase) - 9;
        if (discless > bestScore) {
            bestScore = discless;
            best = base;
        }
    }
    return bestScore;
}

// Opens the most exact page the given names lead to and returns its address, or an empty text when
// nothing was opened. A title goes straight to the search page. An artist is searched for first,
// then the album among that artist's albums. An album alone is looked for by name and opened under
// various artists.
QString TLastFM::OpenWebPage(const QString& artist, const QString& album, const QString& title)
{
    if (artist.trimmed().isEmpty() && album.trimmed().isEmpty() && title.trimmed().isEmpty())
        return QString();
    auto enc = [](const QString& s) { return QString::fromLatin1(URLEncodeAnsi(s.toUtf8())); };
    auto open = [this](const QString& path) {
        // A lookup ended by its Cancel or by the program's end opens nothing.
        if ((CancelFlag && CancelFlag->load()) || IsApplicationTerminating())
            return QString();
        const QString address = m_webURL + path;
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Opening ") + address);
        OpenURL(address);
        return address;
    };
    auto searchPage = [&]() {
        QStringList terms;
        for (const QString& s : {album, artist, title})
            if (!s.trimmed().isEmpty())
                terms << enc(s);
        return open(QStringLiteral("/search?q=") + terms.join(QLatin1Char('+')));
    };
    if (!title.trimmed().isEmpty())
        return searchPage();

    if (!artist.trimmed().isEmpty()) {
        QStringList names;
        QList<QByteArray> mbids;
        QString bestArtist;
        QByteArray bestMbid;
        int artistScore = -1;
        if (SearchArtist(artist, names, mbids)) {
            for (int i = 0; i < names.size(); ++i) {
                const int s = GetNameSimilarity(names[i], artist);
                if (s > artistScore) {
                    artistScore = s;
                    bestArtist = names[i];
                    bestMbid = mbids.value(i);
                }
                if (s >= 100)
                    break;
            }
        }
        // The id is required as well as the score, since getTopAlbums works by id alone. If either
        // is lacking, or the album request returns false, control falls to the search page.
        if (artistScore >= 76 && !bestMbid.isEmpty()) {
            QStringList albums;
            if (getTopAlbums(bestMbid, albums)) {
                QString bestAlbum;
                const int albumScore = album.trimmed().isEmpty() ? -1 : ScoreAlbums(album, albums, bestAlbum);
                // A blank album has the score -1 and opens the artist's own page; an album that
                // was given but not matched opens the artist's list of albums.
                if (albumScore < 76)
                    return open(QStringLiteral("/music/") + enc(bestArtist)
                                + (album.trimmed().isEmpty() ? QString() : QStringLiteral("/+albums")));
                return open(QStringLiteral("/music/") + enc(bestArtist) + QLatin1Char('/') + enc(bestAlbum));
            }
        }
        return searchPage();
    }

    QStringList names;
    QList<QByteArray> mbids;
    if (SearchAlbum(album, names, mbids)) {
        QString bestAlbum;
        if (ScoreAlbums(album, names, bestAlbum) > 75)
            return open(QStringLiteral("/music/") + enc(QStringLiteral("various artists")) + QLatin1Char('/') + enc(bestAlbum));
    }
    return searchPage();
}
