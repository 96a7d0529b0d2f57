// The online catalogue clients: MusicBrainz and Discogs searches and
// look-ups, printing the parsed result rows, and the album made from a
// release. Service addresses come from the settings (MusicBrainzURL,
// DiscogsURL, CoverArtArchiveURL …), so a local fixture server can stand in.
//
// Rows: artist|ID|NAME|SCORE|TYPE|BEGIN|DISAMBIGUATION
//       album|ID|TITLE|ARTIST|SCORE|KIND|TRACKCOUNT|DISC|DISCCOUNT|MEDIA|RELEASES
//       track|ID|NUMBER|TITLE|SECONDS|DISC|ARTIST|ALBUM|RELEASEID|KIND|YEAR|GENRE
// then count=N (and reported=N for MusicBrainz queries). A failed query
// exits non-zero with its error on one line.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/HTTPCache.h"
#include "core/TextUtils.h"
#include "core/WebRequest.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "online/Discogs.h"
#include "online/MusicBrainz.h"
#include "online/ThMusicBrainz.h"

#include <QDate>

#include <cmath>
#include <memory>

namespace {

// One parsed command line: the plain words in order, and the options under their names without the
// leading dashes. A flag is stored with the value "1", so has() answers for flags and value
// options alike. An option given twice keeps only its last value, because the hash insert replaces
// the earlier one.
struct Options {
    QStringList positional;
    QHash<QString, QString> values;
    bool has(const QString& name) const { return values.contains(name); }
    // The default stands in only for an option that is absent. One that is present but not a whole
    // number, such as --limit ten, throws rather than falling back, so a typing mistake can't
    // quietly change a run.
    int intValue(const QString& name, int def) const
    {
        if (!values.contains(name))
            return def;
        bool ok = false;
        const int v = values.value(name).toInt(&ok);
        if (!ok)
            throw CliError(QStringLiteral("--%1 needs a number: %2").arg(name, values.value(name)), 2);
        return v;
    }
};

// Splits the arguments in one pass. Options may stand before, between or after the plain words
// without disturbing their order. Anything starting with two dashes that is in neither list
// throws, so a misspelt option is never taken for a title or an id.
Options ParseOptions(const QStringList& args, const QStringList& withValue, const QStringList& flags = {})
{
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // The length test leaves a bare "--" among the plain words, and words with a single dash,
        // such as -1, go there too.
        if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            const QString name = a.mid(2);
            if (flags.contains(name)) {
                o.values.insert(name, QStringLiteral("1"));
            } else if (withValue.contains(name)) {
                if (i + 1 >= args.size())
                    throw CliError(QStringLiteral("option %1 needs a value").arg(a), 2);
                // Stepping i here consumes the value, so the loop doesn't see it again as a plain
                // word. The value is taken as it stands, even if it begins with dashes: --comment
                // --threaded stores the text "--threaded" and sets no flag.
                o.values.insert(name, args[++i]);
            } else {
                throw CliError(QStringLiteral("unknown option %1").arg(a), 2);
            }
        } else {
            o.positional << a;
        }
    }
    return o;
}

// The library and settings model of the data folder, and the web caches
// with the answer cache on or off as asked.
struct Session {
    // Members are built in the order declared: the library first, then the settings, and both
    // before the constructor body looks at InitFailed and sets up the caches.
    CliLibrary lib;
    TSettings settings;
    explicit Session(const Options& o)
    {
        // Scripted runs may fence the clients in: with MMK_LOOPBACK_ONLY set
        // no name but the loopback address is resolved, so a forgotten
        // address setting can never reach a real service.
        if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
            TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
                // Returning false leaves the name unresolved. Both accepted spellings get the same
                // numeric address, so localhost doesn't depend on the machine's own name lookup.
                if (host != "127.0.0.1" && host != "localhost")
                    return false;
                address = "127.0.0.1";
                return true;
            });
        if (settings.InitFailed)
            throw CliError(settings.InitMessage.simplified());
        // Starts from the configured cache values and overrides only useCache, and only when
        // --cache is given: 0 turns the answer cache off, any other number turns it on.
        THTTPCacheConfig config = ReadHTTPCacheConfig();
        if (o.has(QStringLiteral("cache")))
            config.useCache = o.intValue(QStringLiteral("cache"), 1) != 0;
        ConfigureHTTPCaches(config);
    }
};

// Durations are held as fractions of a day: 0.0025 * 86400 gives 216 seconds. Rounding rather than
// truncating matters, since a product landing just below a whole number would otherwise print one
// second short.
QString Seconds(double days) { return QString::number(std::llround(days * 86400.0)); }

// Dates are day counts from 30 December 1899, so 2 is 1900-01-01 and 36526 is 2000-01-01. The cast
// drops any time of day. Zero and negative values mean no date and print as a dash.
QString DateText(double day)
{
    if (day <= 0)
        return QStringLiteral("-");
    return QDate(1899, 12, 30).addDays(qint64(day)).toString(Qt::ISODate);
}

// Joins the release events into one column, for example "2000-01-01 DE; -" for a dated event with
// a country followed by one with neither. An empty list gives an empty column.
QString Events(const TReleaseList& list)
{
    QStringList parts;
    for (const TReleaseItem* r : list)
        parts << (DateText(r->Date) + (r->Country.isEmpty() ? QString() : QLatin1Char(' ') + r->Country));
    return parts.join(QStringLiteral("; "));
}

// The Print overloads share one name so that Finish can pick the row format from the list type
// alone. Scripts read the columns by position, so a new one belongs at the end.
void Print(const TArtistList& list, CliOut& o)
{
    for (const TArtistItem* a : list)
        o.row({QStringLiteral("artist"), a->ID, a->Name, QString::number(a->Score), a->ArtistType, QString::number(a->BeginYear), a->Disambiguation});
}

void Print(const TAlbumList& list, CliOut& o)
{
    // Medium numbers go into a single column, 1 and 2 becoming "1,2". Releases is dereferenced for
    // each album, so an item must carry a list even when it has no events.
    for (const TAlbumItem* a : list) {
        QStringList media;
        for (int n : a->MediumNumbers)
            media << QString::number(n);
        o.row({QStringLiteral("album"), a->ID, a->Title, a->ArtistName, QString::number(a->Score), a->ReleaseKind, QString::number(a->TrackCount),
               QString::number(a->DiscNumber), QString::number(a->DiscCount), media.join(QLatin1Char(',')), Events(*a->Releases)});
    }
}

void Print(const TTrackList& list, CliOut& o)
{
    for (const TTrackItem* t : list)
        o.row({QStringLiteral("track"), t->ID, QString::number(t->TrackNumber), t->Title, Seconds(t->Duration), QString::number(t->DiscNumber),
               t->ArtistName, t->AlbumTitle, t->ReleaseID, t->ReleaseKind, QString::number(t->Year), t->Genre});
}

// Common ending of the list queries. Callers run the query inside the argument list; since list
// and client are references, the body sees the rows and the LastError that this query left. The
// Discogs client passes through the same parameter.
template <class List>
void Finish(bool ok, const TMusicBrainz& client, const List& list, CliOut& o, bool reported)
{
    if (!ok) {
        // The error is thrown before any row is printed, so a failed query leaves no partial list
        // in the output. simplified() folds line breaks into spaces, which keeps the message on
        // one line.
        const QString error = client.LastError.isEmpty() ? QStringLiteral("the query failed") : client.LastError;
        throw CliError(error.simplified());
    }
    Print(list, o);
    o.out(QStringLiteral("count"), QString::number(list.Count()));
    if (reported)
        o.out(QStringLiteral("reported"), QString::number(client.ReportedCount));
}

// Both kinds of client come back through the base pointer, so the verbs below are written once and
// --threaded runs them over the other class.
std::unique_ptr<TMusicBrainz> MakeMusicBrainz(const Options& o)
{
    if (o.has(QStringLiteral("threaded")))
        return std::make_unique<TThMusicBrainz>();
    return std::make_unique<TMusicBrainz>();
}

// Reads the new album back from the database instead of echoing the release, so the output shows
// what was really stored. An id with no main row prints nothing and raises no error.
void PrintLibraryAlbum(int albumId, CliOut& o)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select albumid, AlbumName, artistid, folderid, sampler, trackcount, preview from album where albumid = ? and main = 1");
    q->Params = {albumId};
    q->Open();
    for (; !q->Eof(); q->Next())
        o.row({QStringLiteral("album"), q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString(), q->Fields(3)->AsString(),
               q->Fields(4)->AsString(), q->Fields(5)->AsString(), q->Fields(6)->AsString()});
    q = CreateQuery(TQueryMode::ReadOnly);
    // The tracks come sorted by number, which keeps the output comparable between runs. The fourth
    // column, duration, is the one value converted on the way out, from a day fraction to seconds.
    q->SQL = QStringLiteral("select trackid, tracknumber, TrackName, duration, artistid, ID3Year, genre, preview, filetype, Comment "
                            "from title where albumid = ? and main = 1 order by tracknumber");
    q->Params = {albumId};
    q->Open();
    for (; !q->Eof(); q->Next())
        o.row({QStringLiteral("title"), q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString(),
               Seconds(q->Fields(3)->AsFloat()), q->Fields(4)->AsString(), q->Fields(5)->AsString(), q->Fields(6)->AsString(),
               q->Fields(7)->AsString(), q->Fields(8)->AsString(), q->Fields(9)->AsString()});
}

// Both commands parse with these lists, so discogs also accepts names that only mb reads. A new
// option must be entered here before a verb can read it, or ParseOptions rejects it.
const QStringList kValueOptions = {QStringLiteral("limit"), QStringLiteral("cache"), QStringLiteral("comment"), QStringLiteral("folder"),
                                   QStringLiteral("album-id"), QStringLiteral("artist-id")};
const QStringList kFlags = {QStringLiteral("threaded")};

} // namespace

// Each verb picks one client call and hands the outcome to Finish, or prints it itself where the
// result is not one of the three list types. Wrong usage throws with code 2, while a failed query
// throws without a code of its own.
MMK_CLI_COMMAND("mb",
                "search-artist NAME | search-album TITLE [ARTIST] | search-track TITLE [ARTIST] | artist ARTISTID [TITLE [ALBUM]] | "
                "release RELEASEID | albums-of-artist ARTISTID | discid DISCID | create-album RELEASEID [--comment TEXT] [--folder ID] | "
                "cover RELEASEID | year TITLE [ARTIST] [--album-id ID] [--artist-id ID] | barcode CODE | recording-albums ARTIST TITLE | "
                "escape TEXT  [--limit N] [--cache 0|1] [--threaded]",
                [](const QStringList& args, CliOut& o) {
    const Options opt = ParseOptions(args, kValueOptions, kFlags);
    const QString verb = CliArg(opt.positional, 0, "verb");
    const QStringList a = opt.positional.mid(1);
    // Escaping is plain text work, so it is answered before the Session exists and needs no data
    // folder.
    if (verb == QLatin1String("escape")) {
        o.result(TMusicBrainz::EscapeQuery(CliArg(a, 0, "text")));
        return;
    }
    // Must come before the client is made: it installs the resolver and configures the caches that
    // the queries go through. Being declared first, it also outlives the client.
    Session session(opt);
    const int limit = opt.intValue(QStringLiteral("limit"), -1);
    std::unique_ptr<TMusicBrainz> mb = MakeMusicBrainz(opt);
    if (verb == QLatin1String("search-artist")) {
        TArtistList list;
        Finish(mb->SearchArtist(CliArg(a, 0, "name"), list, limit), *mb, list, o, true);
    } else if (verb == QLatin1String("search-album")) {
        TAlbumList list;
        // The two calls take their texts in opposite order: SearchAlbumOfArtist wants the artist
        // first, SearchTrackOfArtist below wants the title first. All are strings, so a swap would
        // compile and simply search for the wrong thing.
        const bool ok = a.size() > 1 ? mb->SearchAlbumOfArtist(a[1], CliArg(a, 0, "title"), limit, list)
                                     : mb->SearchAlbum(CliArg(a, 0, "title"), list, limit);
        Finish(ok, *mb, list, o, true);
    } else if (verb == QLatin1String("search-track")) {
        TTrackList list;
        const bool ok = a.size() > 1 ? mb->SearchTrackOfArtist(CliArg(a, 0, "title"), a[1], limit, list)
                                     : mb->SearchTrack(CliArg(a, 0, "title"), list, limit);
        Finish(ok, *mb, list, o, true);
    } else if (verb == QLatin1String("artist")) {
        TTrackList list;
        // The command line gives TITLE then ALBUM, but the call takes the album second and the
        // title last. value() yields an empty string for a word that was left out, which is what
        // makes both optional.
        Finish(mb->SearchRecording(CliArg(a, 0, "artist id"), a.value(2), limit, list, a.value(1)), *mb, list, o, true);
    } else if (verb == QLatin1String("release")) {
        TTrackList list;
        Finish(mb->GetAlbumTracks(CliArg(a, 0, "release id"), list, limit), *mb, list, o, false);
    } else if (verb == QLatin1String("albums-of-artist")) {
        TAlbumList list;
        Finish(mb->GetAlbumsOfArtist(CliArg(a, 0, "artist id"), list, limit), *mb, list, o, true);
    } else if (verb == QLatin1String("barcode")) {
        TAlbumList list;
        Finish(mb->SearchBarcode(CliArg(a, 0, "barcode"), list, limit), *mb, list, o, true);
    } else if (verb == QLatin1String("recording-albums")) {
        TAlbumList list;
        Finish(mb->FindAlbumsOfRecording(CliArg(a, 0, "artist"), CliArg(a, 1, "title"), limit, list), *mb, list, o, true);
    } else if (verb == QLatin1String("discid")) {
        QList<TMusicBrainz::TDiscRelease> releases;
        // Disc releases are plain structs, not one of the lists Print knows, so this verb repeats
        // the error fallback and the count line of Finish.
        if (!mb->LookupDiscID(CliArg(a, 0, "disc id").toLatin1(), releases))
            throw CliError((mb->LastError.isEmpty() ? QStringLiteral("the look-up failed") : mb->LastError).simplified());
        for (const auto& r : releases)
            o.row({QStringLiteral("disc"), QString::fromLatin1(r.ReleaseID), r.Title, r.YearText, QString::number(r.Year),
                   QString::fromLatin1(r.FirstTrack), QString::fromLatin1(r.Position)});
        o.out(QStringLiteral("count"), QString::number(releases.size()));
    } else if (verb == QLatin1String("cover")) {
        QString url;
        // A false return alone is no error here. Only with a message in LastError does the command
        // fail; otherwise the url is printed as it stands, empty if the call never set it.
        if (!mb->GetCoverURL(CliArg(a, 0, "release id"), url) && !mb->LastError.isEmpty())
            throw CliError(mb->LastError.simplified());
        o.result(url);
    } else if (verb == QLatin1String("year")) {
        const double date = mb->DetermineYear(CliArg(a, 0, "title"), a.value(1), opt.values.value(QStringLiteral("album-id")),
                                              opt.values.value(QStringLiteral("artist-id")));
        // A date of zero or less means no year was found and prints 0, so a script always gets a
        // number.
        o.result(date > 0 ? QStringLiteral("%1").arg(YearOfDate(date)) : QStringLiteral("0"));
    } else if (verb == QLatin1String("create-album")) {
        const int albumId = mb->CreateAlbumFromRelease(CliArg(a, 0, "release id"), opt.values.value(QStringLiteral("comment")),
                                                       opt.intValue(QStringLiteral("folder"), -1));
        // Only a negative id counts as failure. The fallback text covers the case where the client
        // left no message.
        if (albumId < 0)
            throw CliError((mb->LastError.isEmpty() ? QStringLiteral("no album was made") : mb->LastError).simplified());
        PrintLibraryAlbum(albumId, o);
    } else {
        throw CliError(QStringLiteral("unknown mb verb %1").arg(verb), 2);
    }
});

MMK_CLI_COMMAND("discogs",
                "search artist NAME | search release TITLE [ARTIST] | release ID | master ID | artist-releases ARTISTID | cover ID | "
                "web ID  [--limit N] [--cache 0|1]",
                [](const QStringList& args, CliOut& o) {
    const Options opt = ParseOptions(args, kValueOptions, kFlags);
    const QString verb = CliArg(opt.positional, 0, "verb");
    const QStringList a = opt.positional.mid(1);
    Session session(opt);
    const int limit = opt.intValue(QStringLiteral("limit"), -1);
    TDiscogs dg;
    // Adds the kind prefix unless the second character is already a dash: 123 becomes R-123, while
    // M-5 stays M-5, even under the release verb. The size test guards at(1), so a one-digit id
    // such as 7 still becomes R-7.
    auto releaseId = [](const QString& id, const char* prefix) {
        return id.size() > 1 && id.at(1) == QLatin1Char('-') ? id : QString::fromLatin1(prefix) + id;
    };
    if (verb == QLatin1String("search")) {
        const QString kind = CliArg(a, 0, "artist|release");
        if (kind == QLatin1String("artist")) {
            TArtistList list;
            Finish(dg.SearchArtist(CliArg(a, 1, "name"), list, limit), dg, list, o, false);
        } else if (kind == QLatin1String("release")) {
            TAlbumList list;
            // The kind word takes position 0, so the title is at 1 and the artist at 2, one
            // further along than in the mb command.
            const bool ok = a.size() > 2 ? dg.SearchAlbumOfArtist(a[2], CliArg(a, 1, "title"), limit, list)
                                         : dg.SearchAlbum(CliArg(a, 1, "title"), list, limit);
            Finish(ok, dg, list, o, false);
        } else {
            throw CliError(QStringLiteral("search what: artist or release, not %1").arg(kind), 2);
        }
    } else if (verb == QLatin1String("release") || verb == QLatin1String("master")) {
        TTrackList list;
        const QString id = releaseId(CliArg(a, 0, "id"), verb == QLatin1String("release") ? "R-" : "M-");
        Finish(dg.GetAlbumTracks(id, list, limit), dg, list, o, false);
    } else if (verb == QLatin1String("artist-releases")) {
        TAlbumList list;
        // The artist id goes through unprefixed; only release and master ids use the R- and M-
        // forms.
        Finish(dg.GetAlbumsOfArtist(CliArg(a, 0, "artist id"), list, limit), dg, list, o, false);
    } else if (verb == QLatin1String("cover")) {
        QString url;
        // Same rule as the mb cover verb: without an error message, a missing cover prints an
        // empty result. A master's cover can be asked for by writing its M- prefix.
        if (!dg.GetCoverURL(releaseId(CliArg(a, 0, "id"), "R-"), url) && !dg.LastError.isEmpty())
            throw CliError(dg.LastError.simplified());
        o.result(url);
    } else if (verb == QLatin1String("web")) {
        o.result(dg.GetAlbumWebURL(releaseId(CliArg(a, 0, "id"), "R-")));
    } else {
        throw CliError(QStringLiteral("unknown discogs verb %1").arg(verb), 2);
    }
});

// These direct calls reach static or free functions and build no Session, so they run without a
// library.
MMK_CLI_CALL("TMusicBrainz.EscapeQuery", "TEXT", [](const QStringList& a, CliOut& o) { o.result(TMusicBrainz::EscapeQuery(CliArg(a, 0, "text"))); });
// value(0) lets the text be missing, which tests the parser on an empty string. A result of zero
// or less shows as a dash.
MMK_CLI_CALL("ParseReleaseDate", "TEXT", [](const QStringList& a, CliOut& o) { o.result(DateText(ParseReleaseDate(a.value(0)))); });
MMK_CLI_CALL("TDiscogs.ParseDuration", "TEXT", [](const QStringList& a, CliOut& o) { o.result(Seconds(TDiscogs::ParseDuration(a.value(0)))); });
MMK_CLI_CALL("TMusicBrainz.ContainsWildcards", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result(TMusicBrainz::ContainsWildcards(CliArg(a, 0, "text")));
});
