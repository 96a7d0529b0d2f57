// Lyrics, video references, the ad-block list and the answer caches:
//   mmkcli lyrics get ARTIST TITLE       FOUND|ADDRESS, then the lines; NOT FOUND;
//                                        or FAILED|REASON when the service failed
//   mmkcli lyrics run [--titles ID,…] [--force]
//                                        one line per title: ID|ARTIST|TITLE|found|missing|skipped,
//                                        then the closing message
//   mmkcli video REF                     SERVICE|ID|ADDRESS (the embedded player's address)
//   mmkcli adblock URL…                  URL|blocked or URL|allowed
//   mmkcli cache-clear [mb=0|1] [ams=0|1] [yt=0|1]
//                                        one line per cache emptied
// MMK_LOOPBACK_ONLY=1 keeps every request on the loopback address.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "analysis/WebCacheClearing.h"
#include "core/HTTPCache.h"
#include "core/QuestionService.h"
#include "core/WebRequest.h"
#include "database/Settings.h"
#include "online/AdBlock.h"
#include "online/LyricsAccess.h"
#include "online/LyricsRun.h"
#include "online/VideoAPI.h"
#include "online/VideoFavourite.h"
#include "online/Youtube.h"

namespace {

void LoopbackOnlyWhenAsked()
{
    // Only the presence of the variable counts, so an empty value or "0" switches this on too.
    if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
        TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
            // Both accepted names get the same numeric address, so "localhost" needs no lookup.
            // Every other host gets false and leaves the address as it was.
            if (host != "127.0.0.1" && host != "localhost")
                return false;
            address = "127.0.0.1";
            return true;
        });
}

QString OutcomeName(TLyricsOutcome o)
{
    switch (o) {
    case TLyricsOutcome::Found:
        return QStringLiteral("found");
    case TLyricsOutcome::NotFound:
        return QStringLiteral("missing");
    // Skipped leaves the switch and shares the last return, which also covers a value outside the
    // three names.
    case TLyricsOutcome::Skipped:
        break;
    }
    return QStringLiteral("skipped");
}

} // namespace

MMK_CLI_COMMAND("lyrics", "get ARTIST TITLE | run [--titles ID,…] [--force]", [](const QStringList& a, CliOut& o) {
    const QString verb = CliArg(a, 0, "get|run");
    // The resolver has to be in place before either verb can send a request.
    LoopbackOnlyWhenAsked();
    if (verb == QLatin1String("get")) {
        // The count includes the verb, so three arguments are the verb, the artist and the title.
        CliNeedArgs(a, 3, "get ARTIST TITLE");
        TLyricsAccess access;
        access.SearchLyrics(a.at(1), a.at(2));
        if (access.Found()) {
            // The lyrics follow line by line and blank lines are kept: a text of two verses with
            // an empty line between them gives that empty line as an item.
            o.row({QStringLiteral("FOUND"), access.SongURL()});
            for (const QString& line : access.LyricsText.split(QLatin1Char('\n')))
                o.item(line);
        } else {
            // A service failure is told apart from a search without a result, so the error is
            // looked at first. Without an error, a timeout still counts as NOT FOUND, with "no
            // answer" added.
            if (!access.LastError().isEmpty())
                o.row({QStringLiteral("FAILED"), access.LastError()});
            else
                o.item(access.TimedOut() ? QStringLiteral("NOT FOUND|no answer") : QStringLiteral("NOT FOUND"));
        }
        return;
    }
    if (verb != QLatin1String("run"))
        throw CliError(QStringLiteral("unknown verb %1 (get, run)").arg(verb), 2);
    TLyricsRun run;
    // Index 0 is the verb, so the options start at 1.
    for (int i = 1; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--force")) {
            run.ForceRecalc = true;
        } else if (a.at(i) == QLatin1String("--titles") && i + 1 < a.size()) {
            // The increment takes the list together with its option, so the loop does not read the
            // list as an option of its own. With "--titles" as the last word there is no list, and
            // it ends up as an unknown argument. Empty parts are dropped: "5,,7" gives 5 and 7.
            for (const QString& id : a.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                // A bad id is appended as 0 before ok is tested, but the throw that follows ends
                // the command before the run could use it.
                run.TrackIds << id.toInt(&ok);
                if (!ok)
                    throw CliError(QStringLiteral("not a title id: %1").arg(id), 2);
            }
        } else {
            throw CliError(QStringLiteral("unknown argument %1").arg(a.at(i)), 2);
        }
    }
    // The library is opened only after all arguments were accepted, so a mistyped option is
    // reported without touching it.
    CliLibrary library;
    // The callback must be set before Run. It holds the output by reference, which is fine because
    // Run is called within this same function.
    run.OnOutcome = [&o](int id, const QString& artist, const QString& title, TLyricsOutcome outcome) {
        o.row({QString::number(id), artist, title, OutcomeName(outcome)});
    };
    run.Run();
    // The figures are read after the run, since the closing message is made from its totals.
    const TLyricsRunStats& s = run.Stats();
    for (const QString& line : TLyricsRun::ClosingMessage(run.Cancelled(), s.Total, s.Processed, s.NotFound).split(QLatin1Char('\n')))
        o.item(line);
});

MMK_CLI_COMMAND("video", "REF", [](const QStringList& a, CliOut& o) {
    const QString ref = CliArg(a, 0, "reference");
    TVideoAPI api;
    TVideoAPIItem* item = api.ServiceOf(ref, QString());
    // A reference that no service claims leaves the first field empty; the id and the address are
    // printed all the same.
    o.row({item ? item->Name : QString(), TVideoAPI::GetVideoId(ref), api.EmbedAddressOf(ref, QString(), false)});
});

MMK_CLI_COMMAND("adblock", "URL…", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 1, "URL…");
    CliLibrary library;
    const TAdBlock block;
    // One block list answers for all the addresses, in the order given.
    for (const QString& url : a)
        o.row({url, block.IsBlocked(url) ? QStringLiteral("blocked") : QStringLiteral("allowed")});
});

MMK_CLI_COMMAND("cache-clear", "[mb=0|1] [ams=0|1] [yt=0|1]", [](const QStringList& a, CliOut& o) {
    TWebCacheChoice choice;
    for (const QString& arg : a) {
        // "mb=1" splits into "mb" and "1". A word without an equals sign has an empty value, and
        // "mb=1=0" has the value "1=0"; both are refused below. The value is tested before the
        // name, so a wrong name with a wrong value reports the value.
        const QString name = arg.section(QLatin1Char('='), 0, 0);
        const QString value = arg.section(QLatin1Char('='), 1);
        if (value != QLatin1String("0") && value != QLatin1String("1"))
            throw CliError(QStringLiteral("expected NAME=0 or NAME=1: %1").arg(arg), 2);
        const bool on = value == QLatin1String("1");
        if (name == QLatin1String("mb"))
            choice.MusicBrainz = on;
        else if (name == QLatin1String("ams"))
            choice.Recognition = on;
        else if (name == QLatin1String("yt"))
            choice.Video = on;
        else
            throw CliError(QStringLiteral("unknown cache %1 (mb, ams, yt)").arg(name), 2);
    }
    CliLibrary library;
    // The configuration is read once the library is open, and the caches are fetched only after it
    // was applied.
    ConfigureHTTPCaches(ReadHTTPCacheConfig());
    // A cache may be absent, hence the null test. All four are waited for, whatever was chosen,
    // before the clearing starts.
    for (THTTPCache* c : {GeneralHTTPCache(), MusicRecognitionHTTPCache(), VideoSearchHTTPCache(), FingerprintHTTPCache()})
        if (c)
            c->WaitForScan(10000);
    for (const QString& name : ClearWebCaches(choice))
        o.item(name);
});

MMK_CLI_CALL("TVideoAPI.GetVideoService", "REF", [](const QStringList& a, CliOut& o) { o.result(TVideoAPI::GetVideoService(CliArg(a, 0, "reference"))); });
MMK_CLI_CALL("TVideoAPI.GetVideoId", "REF", [](const QStringList& a, CliOut& o) { o.result(TVideoAPI::GetVideoId(CliArg(a, 0, "reference"))); });
MMK_CLI_CALL("TVideoAPI.FindByName", "NAME", [](const QStringList& a, CliOut& o) {
    TVideoAPI api;
    TVideoAPIItem* item = api.FindByName(CliArg(a, 0, "name"));
    // An unknown name gives an empty result here, while SearchAddress below treats it as an error.
    o.result(item ? item->Name : QString());
});
MMK_CLI_CALL("TVideoAPI.WatchAddressOf", "REF [SERVICE]", [](const QStringList& a, CliOut& o) {
    // Without SERVICE an empty string is passed on as the service.
    o.result(TVideoAPI().WatchAddressOf(CliArg(a, 0, "reference"), a.value(1)));
});
MMK_CLI_CALL("TVideoAPIItem.SearchAddress", "SERVICE ARTIST ALBUM TITLE", [](const QStringList& a, CliOut& o) {
    // The api object is a named local so that it outlives the use of the item it returned.
    TVideoAPI api;
    const TVideoAPIItem* item = api.FindByName(CliArg(a, 0, "service"));
    if (!item)
        throw CliError(QStringLiteral("no video service %1").arg(a.value(0)));
    // Only the service has to be known; a missing artist, album or title goes in as an empty text.
    o.result(item->SearchAddress(a.value(1), a.value(2), a.value(3)));
});
MMK_CLI_CALL("VideoSearchEncode", "TEXT", [](const QStringList& a, CliOut& o) { o.result(VideoSearchEncode(a.value(0))); });
MMK_CLI_CALL("TVideoAPI.ReferenceOfLink", "LINK", [](const QStringList& a, CliOut& o) { o.result(TVideoAPI().ReferenceOfLink(CliArg(a, 0, "link"))); });
MMK_CLI_CALL("TVideoFavourite.ReferenceOfInput", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result(TVideoFavourite::ReferenceOfInput(TVideoAPI(), a.value(0)));
});
MMK_CLI_CALL("TVideoFavourite.Store", "TRACKID REFERENCE", [](const QStringList& a, CliOut& o) {
    CliLibrary library;
    TVideoFavourite::Store(int(CliIntArg(a, 0, "track id")), a.value(1));
    // The result is read back after storing, so it shows what the library now holds for the title,
    // not the argument. A missing REFERENCE is stored as an empty text.
    o.result(TVideoFavourite::Stored(int(CliIntArg(a, 0, "track id"))));
});
MMK_CLI_CALL("TYoutube.ValidateResultCount", "N", [](const QStringList& a, CliOut& o) {
    o.result(qlonglong(TYoutube::ValidateResultCount(int(CliIntArg(a, 0, "count")))));
});
MMK_CLI_CALL("TYoutube.ValidateSearchMode", "MODE", [](const QStringList& a, CliOut& o) { o.result(TYoutube::ValidateSearchMode(CliArg(a, 0, "mode"))); });
MMK_CLI_CALL("TLyricsAccess.NextArtistVariant", "ARTIST", [](const QStringList& a, CliOut& o) {
    o.result(TLyricsAccess::NextArtistVariant(CliArg(a, 0, "artist")));
});
