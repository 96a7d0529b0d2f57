// The cover search over the library, headless (the wizard's run), and the
// shop's product search. Service addresses come from the settings
// (CoverArtArchiveURL, DiscogsURL, Settings\LastFM APIURL, AmazonURL,
// ImageSearchURL), so a local server can stand in.
//
//   mmkcli covers [--albums ID,…] [--count N] [--sources caa,lastfm,discogs,amazon,web]
//                 [--subset] [--resize WxH] [--quality Q] [--text WORDS] [--spacing MS]
//     one line per album: ALBUMID|ARTIST|ALBUM|N|FILE;FILE…, then imported=N
//   mmkcli amazon search ARTIST ALBUM   rows product|ASIN|ARTIST|TITLE|PAGE
//   mmkcli amazon lookup asin|upc|ean CODE
//     rows disc|NUMBER|ASIN|ARTIST|TITLE|TRACKS, track|DISC|NUMBER|TITLE
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/HTTPCache.h"
#include "core/WebRequest.h"
#include "database/DBRegistry.h"
#include "database/Settings.h"
#include "online/AlbumCoverRun.h"
#include "online/AmazonSearch.h"

#include <QTextStream>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The resolver is set on the class, not on one request, so it holds for every later TWebRequest in
// the process and must be in place before the first is sent. Without the variable nothing changes.
void FenceLoopback()
{
    // With MMK_LOOPBACK_ONLY set no name but the loopback address resolves.
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
}

// What both commands need around their work. Members are built in the order declared, so the
// library exists before the settings are made. On the way out the destructor's body frees the
// caches first, while both members are still alive.
struct CoverSession {
    CliLibrary lib;
    TSettings settings;
    CoverSession()
    {
        FenceLoopback();
        // Tested before the caches are configured. When a constructor throws, its destructor
        // doesn't run, so nothing may have been set up yet that FreeHTTPCaches would have to
        // release.
        if (settings.InitFailed)
            throw CliError(settings.InitMessage.simplified());
        ConfigureHTTPCaches(ReadHTTPCacheConfig());
    }
    ~CoverSession() { FreeHTTPCaches(); }
};

// Both limits are allowed values. toInt also fails on numbers too big for an int, so 3000000000 is
// refused and not wrapped. The user's text is filled in last, so a percent sign in it can't catch
// another argument.
int IntOption(const QString& name, const QString& value, int lo, int hi)
{
    bool ok = false;
    const int v = value.toInt(&ok);
    if (!ok || v < lo || v > hi)
        throw CliError(QStringLiteral("--%1 needs a number from %2 to %3: %4").arg(name).arg(lo).arg(hi).arg(value), 2);
    return v;
}

// Moves the caller's index onto the value, so the loop's own step then goes past it: with --count
// 3 at index 0 it returns 3 and leaves i at 1. The next argument is taken whatever it looks like,
// even if it starts with dashes.
QString Value(const QStringList& args, int& i)
{
    if (i + 1 >= args.size())
        throw CliError(QStringLiteral("option %1 needs a value").arg(args[i]), 2);
    return args[++i];
}

} // namespace

MMK_CLI_COMMAND("covers",
                "[--albums ID,…] [--count N] [--sources caa,lastfm,discogs,amazon,web] [--subset] [--resize WxH] [--quality Q] "
                "[--text WORDS] [--spacing MS]",
                [](const QStringList& args, CliOut& o) {
    // Created before the run and therefore destroyed after it, so the caches outlast everything
    // the run does.
    CoverSession session;
    TAlbumCoverRun run;
    // A reference into the run, so every assignment below takes effect there directly. First the
    // stored settings are loaded, then the command line overrides them.
    TCoverRunOptions& opt = run.Options;
    const QString S = QStringLiteral("Settings");
    opt.UseLastFM = TDBRegistry::ReadBool(S, QStringLiteral("CoverSearchLastFM"), true);
    opt.UseDiscogs = TDBRegistry::ReadBool(S, QStringLiteral("CoverSearchDiscogs"), true);
    opt.UseAmazon = TDBRegistry::ReadBool(S, QStringLiteral("CoverSearchAmazon"), false);
    opt.UseCoverArtArchive = TDBRegistry::ReadBool(S, QStringLiteral("CoverSearchCoverArtArchive"), true);
    opt.UseGoogle = TDBRegistry::ReadBool(S, QStringLiteral("CoverSearchGoogle"), false);
    // The setting is stored counting from 0. A stored 2 means 3 images, and an out-of-range 9 is
    // cut to 5 and gives 6. The result lies in 1 to 6, the same range --count accepts.
    opt.ImageCount = std::clamp(TDBRegistry::ReadInteger(S, QStringLiteral("CoverSearchCount"), 0), 0, 5) + 1;
    opt.Subset = false;
    opt.Resize = false;
    opt.Quality = session.settings.JpgQuality;
    opt.Mask = session.settings.MaskMeta.isEmpty() ? QStringLiteral("folder") : session.settings.MaskMeta;
    opt.TargetFolder = session.settings.TargetDir;
    opt.TuneWords = QStringLiteral("CD Cover");
    // Marks the option as not given, because 0 is a valid spacing.
    int spacing = -1;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--albums")) {
            // Empty pieces are dropped and blanks trimmed, so "12, 15,,20" gives three ids.
            // Repeating the option adds to the list.
            for (const QString& id : Value(args, i).split(QLatin1Char(','), Qt::SkipEmptyParts))
                opt.AlbumIds << IntOption(QStringLiteral("albums"), id.trimmed(), 0, INT_MAX);
        } else if (a == QLatin1String("--count")) {
            opt.ImageCount = IntOption(QStringLiteral("count"), Value(args, i), 1, 6);
        } else if (a == QLatin1String("--sources")) {
            // Naming sources replaces the stored choice instead of adding to it, so all are
            // switched off first. An empty list leaves none on and ends in the error after the
            // loop.
            opt.UseCoverArtArchive = opt.UseLastFM = opt.UseDiscogs = opt.UseAmazon = opt.UseGoogle = false;
            for (const QString& s : Value(args, i).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QString n = s.trimmed().toLower();
                if (n == QLatin1String("caa"))
                    opt.UseCoverArtArchive = true;
                else if (n == QLatin1String("lastfm"))
                    opt.UseLastFM = true;
                else if (n == QLatin1String("discogs"))
                    opt.UseDiscogs = true;
                else if (n == QLatin1String("amazon"))
                    opt.UseAmazon = true;
                else if (n == QLatin1String("web"))
                    opt.UseGoogle = true;
                else
                    throw CliError(QStringLiteral("unknown source %1 (caa, lastfm, discogs, amazon, web)").arg(s), 2);
            }
        } else if (a == QLatin1String("--subset")) {
            opt.Subset = true;
        } else if (a == QLatin1String("--resize")) {
            // Only a small x separates the numbers: 600x400 gives two parts, 600X400 just one,
            // which is refused.
            const QStringList wh = Value(args, i).split(QLatin1Char('x'));
            if (wh.size() != 2)
                throw CliError(QStringLiteral("--resize needs WIDTHxHEIGHT"), 2);
            opt.Resize = true;
            // IntOption rejects nonsense with an error; ClampCoverSize then brings an accepted
            // number into the range the core works with.
            opt.MaxX = ClampCoverSize(IntOption(QStringLiteral("resize"), wh[0], 1, 100000));
            opt.MaxY = ClampCoverSize(IntOption(QStringLiteral("resize"), wh[1], 1, 100000));
        } else if (a == QLatin1String("--quality")) {
            opt.Quality = ClampJpgQuality(IntOption(QStringLiteral("quality"), Value(args, i), 0, 100));
        } else if (a == QLatin1String("--text")) {
            opt.SearchText = Value(args, i);
        } else if (a == QLatin1String("--spacing")) {
            spacing = IntOption(QStringLiteral("spacing"), Value(args, i), 0, 60000);
        } else {
            throw CliError(QStringLiteral("unknown option %1").arg(a), 2);
        }
    }
    // Checked after the loop, since both the stored settings and --sources can leave every source
    // off.
    if (!(opt.UseCoverArtArchive || opt.UseLastFM || opt.UseDiscogs || opt.UseAmazon || opt.UseGoogle))
        throw CliError(QStringLiteral("no source is switched on"), 2);
    // The hook is installed only when a spacing was given; otherwise the thread keeps its own
    // delays. One number sets all four.
    if (spacing >= 0)
        run.ConfigureThread = [spacing](TGetAlbumCoverThread& t) {
            t.AmazonGapMs = t.SearchGapMs = t.DownloadGapMs = spacing;
            t.CatalogueDelayMs = spacing;
        };
    // Needs the finished options, album ids included, so it comes after the parsing.
    run.SelectAlbums();
    run.OnAlbumDone = [&o](const TAlbumSearchListItem& album, const QStringList& stored) {
        o.row({QString::number(album.AlbumId), album.ArtistName, album.AlbumName, QString::number(stored.size()), stored.join(QLatin1Char(';'))});
        // Flushed per album, so someone reading through a pipe sees each row as soon as the album
        // is finished.
        o.stream().flush();
    };
    run.OnRetryQuery = [](const QString& message, bool& abort) {
        // Nobody is there to answer the question, so the run is told to give up. The message goes
        // to the error stream and stays out of the rows.
        abort = true;
        QTextStream(stderr) << "giving up: " << message.simplified() << '\n';
    };
    run.Start();
    run.RunToEnd();
    for (const QString& skipped : run.SkippedSources())
        o.row({QStringLiteral("skipped"), skipped});
    o.out(QStringLiteral("albums"), QString::number(run.Albums().size()));
    o.out(QStringLiteral("imported"), QString::number(run.ImportedCount()));
});

MMK_CLI_COMMAND("amazon", "search ARTIST ALBUM | lookup asin|upc|ean CODE", [](const QStringList& args, CliOut& o) {
    const QString verb = CliArg(args, 0, "search|lookup");
    FenceLoopback();
    CoverSession session;
    TAmazonSearch search(session.settings.ProxyServer, session.settings.ProxyPort);
    if (verb == QLatin1String("search")) {
        // A failure without an error text isn't treated as an error: the command goes on and
        // prints whatever was found, possibly a count of 0.
        const bool ok = search.SearchAlbums(CliArg(args, 1, "artist"), CliArg(args, 2, "album"));
        if (!ok && !search.LastError.isEmpty())
            throw CliError(search.LastError.simplified());
        // The ASIN list sets the number of rows. The other lists are read with value, so a shorter
        // one gives empty fields instead of an access past its end.
        for (int i = 0; i < search.ASINs.size(); ++i)
            o.row({QStringLiteral("product"), search.ASINs[i], search.Artists.value(i), search.Titles.value(i), search.DetailPages.value(i)});
        o.out(QStringLiteral("count"), QString::number(search.ASINs.size()));
    } else if (verb == QLatin1String("lookup")) {
        const QString kindText = CliArg(args, 1, "asin|upc|ean").toLower();
        // asin, upc and ean become 0, 1 and 2. Anything else becomes -1 and is refused before a
        // request is made.
        const int kind = kindText == QLatin1String("asin") ? 0 : kindText == QLatin1String("upc") ? 1 : kindText == QLatin1String("ean") ? 2 : -1;
        if (kind < 0)
            throw CliError(QStringLiteral("lookup what: asin, upc or ean, not %1").arg(kindText), 2);
        TAmazonCDResult result;
        const bool ok = search.LookupItem(CliArg(args, 2, "code").toLatin1(), kind, result);
        if (!ok && !search.LastError.isEmpty())
            throw CliError(search.LastError.simplified());
        // Each disc row is followed by its own tracks. The track rows repeat the disc number, so
        // they can be matched without relying on their position.
        for (int i = 0; i < result.Count(); ++i) {
            const TAmazonCDItem* cd = result[i];
            o.row({QStringLiteral("disc"), QString::number(cd->DiscNumber), cd->ASIN, cd->Artist, cd->Title, QString::number(cd->Tracks.size())});
            for (const TAmazonTrackItem& t : cd->Tracks)
                o.row({QStringLiteral("track"), QString::number(cd->DiscNumber), QString::number(t.TrackNumber), t.Title});
        }
        o.out(QStringLiteral("count"), QString::number(result.Count()));
    } else {
        throw CliError(QStringLiteral("unknown amazon verb %1").arg(verb), 2);
    }
    // Printed for both verbs, but not when an error ended the command earlier.
    o.out(QStringLiteral("requests"), QString::number(search.RequestsSent));
});
