// The play history and the Last.fm client:
//   mmkcli history play FILE [--at SECONDS] [--duration SECONDS]… [--edit SQL] [--rollback]
//   mmkcli history list | backup FILE | restore FILE | save | remove INDEX
//   mmkcli lastfm METHOD [NAME=VALUE…] [--post] [--cache]
// and the client's operations through "mmkcli call TLastFM.…".
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "CliText.h"
#include "core/HTTPCache.h"
#include "core/TextUtils.h"
#include "core/audio/output/AudioClock.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "player/LastFM.h"
#include "player/PlayInfo.h"
#include "tags/ID3Access.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <cmath>

namespace {

// Registers the commands that drive the play recorder and the Last.fm client and print what they
// did as rows. "history play" parses its steps, puts the audio clock in stepped mode, feeds each
// title to the recorder and moves the clock so that the recorder's timers fire, then prints the
// history and the play counts. The history commands hold a CliLibrary open for as long as they
// work. Entries that need a Last.fm client build a new one, make one call and print its result,
// mostly followed by the client's last error. Lengths are kept as fractions of a day, hence the
// factor 86400 wherever seconds come in or go out.
QString NumFixed6(double v) { return QString::number(v, 'f', 6); }

// One title of "history play": the file, how long it plays, and its length
// when the tags do not tell (or should not be asked).
struct TPlayStep {
    QString file;
    double atSeconds = -1;       // -1: its whole length
    double durationSeconds = -1; // -1: from the tags
};

// Reads the words once from left to right; --at and --duration change the step appended last, so
// their place matters. "x.mp3 --at 30 y.mp3" gives x.mp3 with atSeconds 30 and y.mp3 with both
// times at -1. The parameters edit and rollback are written only when their option is present, so
// the caller has to initialise them. Wrong usage throws with exit code 2.
QList<TPlayStep> ParseSteps(const QStringList& a, QString& edit, bool& rollback)
{
    QList<TPlayStep> steps;
    for (int i = 0; i < a.size(); ++i) {
        // Bound to the option word before value() moves i on, so the error messages still name the
        // option and not its value.
        const QString& w = a[i];
        auto value = [&]() {
            if (i + 1 >= a.size())
                throw CliError(QStringLiteral("%1 needs a value").arg(w), 2);
            // Advances the index of the outer loop, so the value is not read a second time as a
            // FILE or an option. The next word is taken as it stands, even if it begins with "--".
            return a[++i];
        };
        auto number = [&](const char* what) {
            bool ok = false;
            const double d = value().toDouble(&ok);
            if (!ok || !std::isfinite(d) || d < 0)
                throw CliError(QStringLiteral("%1 needs a number of seconds").arg(QLatin1String(what)), 2);
            return d;
        };
        if (w == QLatin1String("--at") || w == QLatin1String("--duration")) {
            // A time needs a step to belong to; last() must not be called on an empty list.
            if (steps.isEmpty())
                throw CliError(QStringLiteral("%1 follows a FILE").arg(w), 2);
            (w == QLatin1String("--at") ? steps.last().atSeconds : steps.last().durationSeconds) = number(w == QLatin1String("--at") ? "--at" : "--duration");
        } else if (w == QLatin1String("--edit")) {
            edit = value();
        } else if (w == QLatin1String("--rollback")) {
            rollback = true;
        } else if (w.startsWith(QLatin1String("--"))) {
            throw CliError(QStringLiteral("unknown option ") + w, 2);
        } else {
            // Only the file is given here; both times keep their defaults of -1.
            steps.append({w});
        }
    }
    if (steps.isEmpty())
        throw CliError(QStringLiteral("usage: history play FILE [--at SECONDS] [--duration SECONDS]… [--edit SQL] [--rollback]"), 2);
    return steps;
}

// Runs one query object again for each file. The name is bound twice because a title can match by
// its present filename or by its sourcefilename, so one file may print several rows, or none at
// all. An empty last field means that lastplayed is null, which keeps it apart from a stored 0.
void PrintPlayCounts(const QStringList& files, CliOut& o)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select filename, playcount, lastplayed from title where (filename = ? collate unicode_ci) "
                            "or (sourcefilename = ? collate unicode_ci) order by row_id");
    for (const QString& f : files) {
        q->Params = {f, f};
        q->Open();
        for (; !q->Eof(); q->Next())
            o.row({QStringLiteral("playcount"), q->Fields(0)->AsString(), QString::number(q->Fields(1)->AsLargeInt()),
                   q->Fields(2)->IsNull() ? QString() : NumFixed6(q->Fields(2)->AsFloat())});
        // The same query object gets new Params in the next round, so it is closed before that.
        q->Close();
    }
}

// The printed index is the position in the list, the same number that "history remove" takes. The
// duration is turned from days into seconds, while PlayedAt goes out in the unit it is held in.
void PrintHistory(const TPlayInfo& p, CliOut& o)
{
    for (int i = 0; i < p.History.Count(); ++i) {
        const TPlayInfoItem* e = p.History[i];
        o.row({QStringLiteral("history"), QString::number(i), e->FileName, NumFixed6(e->PlayedAt), e->Artist, e->Album, e->Title,
               NumFixed6(e->Duration * 86400.0)});
    }
}

MMK_CLI_COMMAND("history play", "FILE [--at SECONDS] [--duration SECONDS]… [--edit SQL] [--rollback]", [](const QStringList& a, CliOut& o) {
    QString edit;
    bool rollback = false;
    const QList<TPlayStep> steps = ParseSteps(a, edit, rollback);
    // Declared ahead of freeAtEnd: locals are destroyed in reverse order, so the library is still
    // there when the guard calls FreePlayInfo().
    CliLibrary lib;
    // The driver plays on a stepped clock: a title's seconds pass at once.
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Stepped);
    // Runs before the recorder is created, so the recorder starts over a library that already
    // holds the edit.
    if (!edit.isEmpty())
        GlobalConnection->Execute(edit);
    TPlayInfo* p = CreatePlayInfo();
    if (!p)
        throw CliError(QStringLiteral("the play history could not be created (see the log)"));
    // Frees the recorder when an exception leaves the command early. On the normal path
    // FreePlayInfo() has already been called further down, so the function has to bear a second
    // call.
    struct Free {
        ~Free() { FreePlayInfo(); }
    } freeAtEnd;
    // Both handlers print while the clock is being stepped, so their rows appear between "started"
    // and "stopped" at the point where the event came. They hold a reference to o, which outlives
    // the recorder.
    p->OnPlayCounted = [&o](const QString& file, double at) { o.row({QStringLiteral("counted"), file, NumFixed6(at)}); };
    p->OnMessage = [&o](const QString& text) { o.row({QStringLiteral("message"), clitext::Escape(text)}); };
    QStringList files;
    for (const TPlayStep& s : steps) {
        // A name that does not exist on disk is kept exactly as typed, so a title can be played by
        // a name that only the library knows. Its tags are then not read, and its length is 0
        // unless --duration gives one.
        const QString file = QFileInfo::exists(s.file) ? QFileInfo(s.file).absoluteFilePath() : s.file;
        QString artist, album, title;
        double duration = 0;
        if (QFileInfo(file).isFile()) {
            TID3Access tags;
            QString ticket;
            // The ticket obtained here has to be handed back to unlock(), so it is declared
            // outside the try block.
            tags.lock(&tags, "history play", ticket);
            try {
                tags.SetFileName(file);
                if (TID3AccessBase* b = tags.GetAccess(); b && b->Valid) {
                    artist = b->Artist;
                    album = b->Album;
                    title = b->Title;
                    duration = b->Duration;
                }
            } catch (...) {
            }
            // Also reached when reading the tags threw, since the handler above swallows the
            // exception. The title is then played with whatever was read before, in the worst case
            // empty names and a length of 0.
            tags.unlock(ticket, &tags);
        }
        // 0 counts as a given length, only the default -1 does not. "--duration 180" becomes 180 /
        // 86400 = 0.00208333 days and replaces the length from the tags.
        if (s.durationSeconds >= 0)
            duration = s.durationSeconds / 86400.0;
        p->TrackStarted(file, artist, album, title, duration);
        // The last field is -1 when the scrobble timer is not enabled, for instance if the title
        // does not qualify; the interval of the play count timer is printed without asking whether
        // it runs.
        o.row({QStringLiteral("started"), file, QString::number(p->PlayCountTimer().Interval()),
               p->ScrobbleTimer().Enabled() ? QString::number(p->ScrobbleTimer().Interval()) : QStringLiteral("-1")});
        files << file;
        // Without --at the title plays its whole length. A length of 0 skips the loop, so no clock
        // time passes before the next title starts. The loop's lower limit of 1e-9 keeps a
        // rounding remainder of the conversion from days to seconds from causing one more step.
        double seconds = s.atSeconds >= 0 ? s.atSeconds : duration * 86400.0;
        // Whole seconds first, the rest at the end, so timers fire on the way.
        while (seconds > 1e-9) {
            // With 2.5 seconds to go the clock moves by 1000, 1000 and 500 milliseconds.
            const double step = std::min(1.0, seconds);
            mmkaudio::StepOutputClock(step * 1000.0);
            seconds -= step;
        }
    }
    // Called once after the last title. Between two titles TrackStarted() follows directly, so the
    // recorder sees the change of title without a stop.
    p->TrackStopped();
    o.row({QStringLiteral("stopped")});
    if (rollback) {
        // Counted before Rollback(), so the row tells how many statements were pending when the
        // rollback came.
        const int pending = p->PendingStatements.size();
        GlobalConnection->Rollback();
        o.row({QStringLiteral("rollback"), QString::number(pending)});
    }
    PrintHistory(*p, o);
    // p must not be used after this call, so the history is printed before it. The play counts are
    // queried after it and show what the library holds once the recorder is gone.
    FreePlayInfo();
    // A file played twice in one run would otherwise print its play count rows twice; the order of
    // the first occurrences is kept.
    files.removeDuplicates();
    PrintPlayCounts(files, o);
});

MMK_CLI_COMMAND("history list", "", [](const QStringList&, CliOut& o) {
    CliLibrary lib;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // Reads the stored table directly and builds no recorder. The duration goes out as stored, in
    // contrast to PrintHistory(), which multiplies by 86400.
    q->SQL = QStringLiteral("select filename, title, album, artist, duration, lastplayed from playinfo order by lastplayed desc");
    q->Open();
    for (; !q->Eof(); q->Next())
        o.row({q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString(), q->Fields(3)->AsString(),
               NumFixed6(q->Fields(4)->AsFloat()), NumFixed6(q->Fields(5)->AsFloat())});
});

MMK_CLI_COMMAND("history backup", "FILE", [](const QStringList& a, CliOut& o) {
    // Fetched before the library is opened, so a missing argument ends the command without
    // touching it.
    const QString file = CliArg(a, 0, "backup file");
    CliLibrary lib;
    TPlayInfo p;
    o.out(QStringLiteral("written"), QString::number(p.BackupPlayInfo(file)));
});

MMK_CLI_COMMAND("history restore", "FILE", [](const QStringList& a, CliOut& o) {
    const QString file = CliArg(a, 0, "backup file");
    CliLibrary lib;
    TPlayInfo p;
    const TRestorePlayInfoResult r = p.RestorePlayInfo(file);
    o.out(QStringLiteral("lines"), QString::number(r.Lines));
    o.out(QStringLiteral("applied"), QString::number(r.Applied));
    o.out(QStringLiteral("matched"), QString::number(r.Matched));
    o.out(QStringLiteral("bad"), QString::number(r.BadLines));
    o.out(QStringLiteral("failed"), QString::number(r.Failed));
});

MMK_CLI_COMMAND("history save", "", [](const QStringList&, CliOut& o) {
    CliLibrary lib;
    TPlayInfo p;
    // A recorder that was only just built has no change of its own to save, so the flag is set by
    // hand before SaveHistory().
    p.Changed = true;
    p.SaveHistory();
    // Worked out from the list, not reported by SaveHistory(): the number of entries, but no more
    // than MaxStoredHistory.
    o.out(QStringLiteral("saved"), QString::number(std::min(p.History.Count(), TPlayInfo::MaxStoredHistory)));
});

MMK_CLI_COMMAND("history remove", "INDEX", [](const QStringList& a, CliOut& o) {
    const int index = int(CliIntArg(a, 0, "history index"));
    CliLibrary lib;
    TPlayInfo p;
    // The list can only be measured once the recorder exists, so the range is checked here, after
    // the library was opened. With 3 entries the valid indexes are 0 to 2.
    if (index < 0 || index >= p.History.Count())
        throw CliError(QStringLiteral("no history entry %1 (the history holds %2)").arg(index).arg(p.History.Count()));
    o.result(p.RemoveEntry(p.History[index]));
    // Entries behind the removed one move up, so the list is printed again with its new indexes.
    PrintHistory(p, o);
});

// ---- Last.fm -------------------------------------------------------------------

void EnsureCache()
{
    // A second call in the same process finds the cache and leaves the present configuration
    // alone.
    if (!GeneralHTTPCache())
        ConfigureHTTPCaches(ReadHTTPCacheConfig());
}

// Has to come after the client's operation, since it reads the fields which that call left behind.
// A LastError of 0 stands for success, as the exit code of "lastfm" shows.
void PrintError(const TLastFM& c, CliOut& o)
{
    o.out(QStringLiteral("LastError"), QString::number(c.LastError));
    o.out(QStringLiteral("LastErrorText"), clitext::Escape(c.LastErrorText));
}

MMK_CLI_COMMAND("lastfm", "METHOD [NAME=VALUE…] [--post] [--cache]", [](const QStringList& a, CliOut& o) {
    const QString method = CliArg(a, 0, "method (album.getinfo, track.scrobble, …)");
    bool post = false, cache = false;
    QList<QPair<QByteArray, QString>> values;
    // The words after METHOD may come in any order. A pair is split at its first '=' only: "q=a=b"
    // gives the name q and the value "a=b". A word that is neither a known option nor a pair ends
    // the command with exit code 2.
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--post"))
            post = true;
        else if (a[i] == QLatin1String("--cache"))
            cache = true;
        else if (a[i].contains(QLatin1Char('=')))
            values.append({a[i].section(QLatin1Char('='), 0, 0).toUtf8(), a[i].section(QLatin1Char('='), 1)});
        else
            throw CliError(QStringLiteral("expected NAME=VALUE: ") + a[i], 2);
    }
    EnsureCache();
    TLastFM c;
    QByteArray answer;
    const QByteArray params = c.BuildParams(method.toUtf8(), values);
    // --cache also means a call without a session; --post is passed on in both cases.
    if (cache)
        c.CallMethodNoSession(params, answer, post);
    else
        c.CallMethod(params, false, answer, post);
    // The address can carry keys, so it goes through MaskKeys() before it is printed, and so does
    // the answer below.
    o.out(QStringLiteral("query"), c.MaskKeys(c.LastAddress()));
    PrintError(c, o);
    // Text that is no JSON gives a null document and is printed as it came; JSON is indented
    // first, so that it can be split into lines.
    const QJsonDocument doc = QJsonDocument::fromJson(answer);
    const QString text = doc.isNull() ? QString::fromUtf8(answer) : QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
    for (const QString& line : c.MaskKeys(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        o.item(line);
    // By now the answer has been printed, so a failed call still shows what came back and differs
    // only in its exit code.
    if (c.LastError != 0)
        o.exitCode = 1;
});

// Serves tags and tracks alike, because an album's Tracks are held in the same list type; kind
// becomes the first field and tells the two apart.
void PrintTags(const TTagCountList& tags, CliOut& o, const char* kind = "tag")
{
    for (const TTagCount& t : tags)
        o.row({QLatin1String(kind), t.Name, QString::number(t.Count)});
}

MMK_CLI_CALL("TLastFM.GetAuthToken", "", [](const QStringList&, CliOut& o) {
    EnsureCache();
    TLastFM c;
    const QByteArray token = c.GetAuthToken();
    o.result(QString::fromUtf8(token));
    PrintError(c, o);
});

MMK_CLI_CALL("TLastFM.OpenAuthPage", "TOKEN", [](const QStringList& a, CliOut& o) {
    TLastFM c;
    o.result(c.OpenAuthPage(CliArg(a, 0, "token").toUtf8()));
    o.out(QStringLiteral("IsLastFMConfigured"), IsLastFMConfigured() ? QStringLiteral("True") : QStringLiteral("False"));
});

// UserName() and IsLastFMConfigured() are asked after GetSession(), so they show the state that
// the call left behind.
MMK_CLI_CALL("TLastFM.GetSession", "TOKEN", [](const QStringList& a, CliOut& o) {
    TLastFM c;
    o.result(c.GetSession(CliArg(a, 0, "token").toUtf8()));
    o.out(QStringLiteral("UserName"), c.UserName());
    o.out(QStringLiteral("IsLastFMConfigured"), IsLastFMConfigured() ? QStringLiteral("True") : QStringLiteral("False"));
    PrintError(c, o);
});

MMK_CLI_CALL("TLastFM.GetAlbumInfo", "ALBUM ARTIST [MBID]", [](const QStringList& a, CliOut& o) {
    EnsureCache();
    TLastFM c;
    std::unique_ptr<TAlbumInfo> info;
    // A missing MBID makes a.value(2) an empty string, so the optional argument needs no size
    // check.
    o.result(c.GetAlbumInfo(CliArg(a, 0, "album"), CliArg(a, 1, "artist"), info, a.value(2).toUtf8()));
    PrintError(c, o);
    // info stays null unless GetAlbumInfo() fills it. The result and the error are printed before
    // this test, so a failed call still tells why.
    if (!info)
        return;
    o.out(QStringLiteral("Name"), info->Name);
    o.out(QStringLiteral("Artist"), info->Artist);
    o.out(QStringLiteral("Id"), info->Id);
    o.out(QStringLiteral("Mbid"), QString::fromUtf8(info->Mbid));
    o.out(QStringLiteral("Url"), QString::fromUtf8(info->Url));
    o.out(QStringLiteral("ReleaseDate"), NumFixed6(info->ReleaseDate));
    o.out(QStringLiteral("Listeners"), QString::number(info->Listeners));
    o.out(QStringLiteral("Playcount"), QString::number(info->Playcount));
    o.out(QStringLiteral("ImageSmall"), QString::fromUtf8(info->ImageSmall));
    o.out(QStringLiteral("ImageMedium"), QString::fromUtf8(info->ImageMedium));
    o.out(QStringLiteral("ImageLarge"), QString::fromUtf8(info->ImageLarge));
    o.out(QStringLiteral("ImageExtraLarge"), QString::fromUtf8(info->ImageExtraLarge));
    o.out(QStringLiteral("ImageMega"), QString::fromUtf8(info->ImageMega));
    PrintTags(info->Tags, o);
    PrintTags(info->Tracks, o, "track");
});

// The optional words go by position: to give only ALBUM_MBID, pass an empty string as the third
// argument.
MMK_CLI_CALL("TLastFM.GetGenres", "ALBUM ARTIST [ARTIST_MBID] [ALBUM_MBID]", [](const QStringList& a, CliOut& o) {
    EnsureCache();
    TLastFM c;
    TTagCountList tags;
    o.result(c.GetGenres(CliArg(a, 0, "album"), CliArg(a, 1, "artist"), tags, a.value(2).toUtf8(), a.value(3).toUtf8()));
    PrintError(c, o);
    PrintTags(tags, o);
});

MMK_CLI_CALL("TLastFM.getTopAlbumTags", "ALBUM ARTIST [MBID]", [](const QStringList& a, CliOut& o) {
    EnsureCache();
    TLastFM c;
    TTagCountList tags;
    o.result(c.getTopAlbumTags(CliArg(a, 0, "album"), CliArg(a, 1, "artist"), &tags, a.value(2).toUtf8()));
    PrintError(c, o);
    PrintTags(tags, o);
});

MMK_CLI_CALL("TLastFM.getTopArtistTags", "ARTIST [MBID]", [](const QStringList& a, CliOut& o) {
    EnsureCache();
    TLastFM c;
    TTagCountList tags;
    o.result(c.getTopArtistTags(CliArg(a, 0, "artist"), a.value(1).toUtf8(), tags));
    PrintError(c, o);
    PrintTags(tags, o);
});

MMK_CLI_CALL("TLastFM.getTopAlbums", "ARTIST_MBID", [](const QStringList& a, CliOut& o) {
    EnsureCache();
    TLastFM c;
    QStringList names;
    o.result(c.getTopAlbums(CliArg(a, 0, "artist mbid").toUtf8(), names));
    PrintError(c, o);
    for (const QString& n : names)
        o.item(n);
});

// Shared by both search calls; album picks the client method and the name of the argument in error
// messages.
void Search(const QStringList& a, CliOut& o, bool album)
{
    EnsureCache();
    TLastFM c;
    QStringList names;
    QList<QByteArray> mbids;
    const QString what = CliArg(a, 0, album ? "album" : "artist");
    o.result(album ? c.SearchAlbum(what, names, mbids) : c.SearchArtist(what, names, mbids));
    PrintError(c, o);
    // names and mbids run in parallel. value(i) yields empty bytes when mbids is the shorter list,
    // so each row keeps its two fields.
    for (int i = 0; i < names.size(); ++i)
        o.row({names[i], QString::fromUtf8(mbids.value(i))});
}
MMK_CLI_CALL("TLastFM.SearchAlbum", "ALBUM", [](const QStringList& a, CliOut& o) { Search(a, o, true); });
MMK_CLI_CALL("TLastFM.SearchArtist", "ARTIST", [](const QStringList& a, CliOut& o) { Search(a, o, false); });

MMK_CLI_CALL("TLastFM.OpenWebPage", "ARTIST ALBUM TITLE", [](const QStringList& a, CliOut& o) {
    EnsureCache();
    TLastFM c;
    o.result(c.OpenWebPage(a.value(0), a.value(1), a.value(2)));
});

// Both client calls take the same arguments, but in another order than the command line: the MBID,
// last word here, goes third, and the title goes last. SECONDS becomes days, so 240 is passed as
// 0.00277778; a missing length or track number is passed as 0, a missing album or MBID as an empty
// string.
void NowPlayingOrScrobble(const QStringList& a, CliOut& o, bool scrobble)
{
    TLastFM c;
    const double duration = a.size() > 3 ? CliFloatArg(a, 3, "duration (seconds)") / 86400.0 : 0.0;
    const int track = a.size() > 4 ? int(CliIntArg(a, 4, "track number")) : 0;
    const bool ok = scrobble ? c.Scrobble(CliArg(a, 0, "artist"), a.value(1), a.value(5).toUtf8(), duration, track, CliArg(a, 2, "title"))
                             : c.UpdateLastPlaying(CliArg(a, 0, "artist"), a.value(1), a.value(5).toUtf8(), duration, track, CliArg(a, 2, "title"));
    o.result(ok);
    o.out(QStringLiteral("query"), c.MaskKeys(c.LastAddress()));
    PrintError(c, o);
}
MMK_CLI_CALL("TLastFM.UpdateLastPlaying", "ARTIST ALBUM TITLE [SECONDS] [TRACKNUMBER] [MBID]",
             [](const QStringList& a, CliOut& o) { NowPlayingOrScrobble(a, o, false); });
MMK_CLI_CALL("TLastFM.Scrobble", "ARTIST ALBUM TITLE [SECONDS] [TRACKNUMBER] [MBID]",
             [](const QStringList& a, CliOut& o) { NowPlayingOrScrobble(a, o, true); });

MMK_CLI_CALL("TLastFM.SignRequest", "PARAMS", [](const QStringList& a, CliOut& o) {
    TLastFM c;
    o.result(QString::fromLatin1(c.SignRequest(CliArg(a, 0, "parameters").toUtf8())));
});
MMK_CLI_CALL("TLastFM.ScrambleSessionKey", "KEY", [](const QStringList& a, CliOut& o) {
    o.result(QString::fromLatin1(TLastFM::ScrambleSessionKey(CliArg(a, 0, "key").toUtf8())));
});
MMK_CLI_CALL("TLastFM.UnscrambleSessionKey", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result(QString::fromUtf8(TLastFM::UnscrambleSessionKey(a.value(0))));
});
MMK_CLI_CALL("TLastFM.DecodeDate", "TEXT", [](const QStringList& a, CliOut& o) { o.result(NumFixed6(TLastFM::DecodeDate(a.value(0)))); });
MMK_CLI_CALL("TLastFM.IsCollectionTag", "TAG", [](const QStringList& a, CliOut& o) { o.result(TLastFM::IsCollectionTag(a.value(0))); });
MMK_CLI_CALL("IsLastFMConfigured", "", [](const QStringList&, CliOut& o) { o.result(IsLastFMConfigured()); });
MMK_CLI_CALL("OpenURL", "ADDRESS", [](const QStringList& a, CliOut& o) { o.result(OpenURL(CliArg(a, 0, "address"))); });
MMK_CLI_CALL("LocalTimeToUTC", "DAYNUMBER", [](const QStringList& a, CliOut& o) {
    o.result(NumFixed6(LocalTimeToUTC(CliFloatArg(a, 0, "local date-time (day number)"))));
});
MMK_CLI_CALL("FormatPlayInfoTime", "DAYNUMBER", [](const QStringList& a, CliOut& o) {
    o.result(FormatPlayInfoTime(CliFloatArg(a, 0, "day number")));
});

} // namespace

namespace {

// The recorder's operations on the library, one by one (each run committed).
MMK_CLI_CALL("TPlayInfo.CountPlay", "FILE", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    TPlayInfo p;
    // CountPlay() is called here without TrackStarted(), so the start time is set by hand first.
    p.StartedAt = PlayClockNow();
    p.CountPlay(CliArg(a, 0, "file"));
    PrintPlayCounts({a.value(0)}, o);
});
MMK_CLI_CALL("TPlayInfo.RenameFile", "OLD NEW", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    TPlayInfo p;
    p.RenameFile(CliArg(a, 0, "old name"), CliArg(a, 1, "new name"));
    // The fresh recorder's Changed flag serves as the answer, since the call's own outcome is not
    // looked at; RemoveFile below does the same.
    o.result(p.Changed);
});
MMK_CLI_CALL("TPlayInfo.RemoveFile", "FILE", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    TPlayInfo p;
    p.RemoveFile(CliArg(a, 0, "file"));
    o.result(p.Changed);
});
MMK_CLI_CALL("TPlayInfo.BackupPlayInfo", "FILE", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    TPlayInfo p;
    o.result(qint64(p.BackupPlayInfo(CliArg(a, 0, "backup file"))));
});
MMK_CLI_CALL("TPlayInfo.RestorePlayInfo", "FILE", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    TPlayInfo p;
    // Prints only the number of applied entries; "history restore" shows all five counters of the
    // same result.
    o.result(qint64(p.RestorePlayInfo(CliArg(a, 0, "backup file")).Applied));
});

} // namespace
