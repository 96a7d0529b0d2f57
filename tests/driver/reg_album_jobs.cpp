// The library-wide catalogue jobs:
//   mb batch artists|albums [--discogs] [--include-reviewed] [--cancel-after N]
//       progress|DONE|TOTAL per item, error|TEXT for a failing service (the
//       run is then cancelled), then total=, done=, written=, threads=,
//       tasks=, cancelled=
//   online year|genre [--albums ID,…|--titles ID,…] [--discogs] [--all]
//       status|TEXT lines, then albums=, found=, titles=
//   online best-albums --artist ID|--album ID|--titles ID,…
//       status|TEXT, moved|LINE, notfound|LINE, then moved=, notfound=,
//       report=PATH ("autosearch.txt" in the data folder)
// Every service address comes from the settings; with MMK_LOOPBACK_ONLY set
// nothing but the loopback address is reached.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "analysis/CompressAlbums.h"
#include "analysis/SearchGenre.h"
#include "analysis/SearchYear.h"
#include "core/HTTPCache.h"
#include "core/MkThread.h"
#include "core/WebRequest.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "online/MusicBrainzCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Runs the catalogue jobs from the console and prints their progress and final counts as rows. A
// command parses its options, sets up a JobSession and then starts its job, and the session
// outlives the work because it is a local of the same function. The batch check and the year and
// genre searches use threads that need the main thread to serve their calls, so they wait in
// PumpUntil; the best-albums job runs straight through in the calling thread. Counts are read once
// a job has ended.
struct JobSession {
    CliLibrary lib;
    TSettings settings;
    JobSession()
    {
        // Only the presence of the variable counts, so an empty value switches the restriction on
        // too. The resolver is set before a command starts its job, so no request of the job goes
        // out without it.
        if (qEnvironmentVariableIsSet("MMK_LOOPBACK_ONLY"))
            TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
                if (host != "127.0.0.1" && host != "localhost")
                    return false;
                address = "127.0.0.1";
                return true;
            });
        if (settings.InitFailed)
            throw CliError(settings.InitMessage.simplified());
        ConfigureHTTPCaches(ReadHTTPCacheConfig());
    }
};

// Serves the threads' calls to the main thread until done() holds.
void PumpUntil(const std::function<bool()>& done)
{
    // The condition is tested before each round, and there is no time limit: the caller must be
    // sure that done() will hold one day. A round waits up to 20 ms for a thread's call, then
    // gives events up to 5 ms.
    while (!done()) {
        TMkThread::WaitForSynchronize(20);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // The ended threads hand themselves to the garbage collector.
    QCoreApplication::processEvents();
}

// Keeps order and duplicates. "3, 7,,9" gives 3, 7 and 9, since empty parts are skipped and blanks
// trimmed; "3,x" throws with exit code 2, and an empty text gives an empty list.
QList<int> IdList(const QString& text, const char* what)
{
    QList<int> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok)
            throw CliError(QStringLiteral("%1 must be numbers: %2").arg(QLatin1String(what), part), 2);
        ids << id;
    }
    return ids;
}

struct JobArgs {
    QStringList positional;
    QHash<QString, QString> values;
    QSet<QString> flags;
};

// Sorts the words into positionals, flags and options with a value. The value is always the next
// word, even one starting with "--", and "--name=value" is refused as unknown. When an option is
// repeated, the last value wins.
JobArgs Parse(const QStringList& args, const QStringList& withValue, const QStringList& flags)
{
    JobArgs r;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            r.positional << a;
            continue;
        }
        const QString name = a.mid(2);
        if (flags.contains(name))
            r.flags.insert(name);
        else if (withValue.contains(name) && i + 1 < args.size())
            r.values.insert(name, args[++i]);
        else
            throw CliError(QStringLiteral("unknown option or missing value: %1").arg(a), 2);
    }
    return r;
}

// The default choice when a search gets no ids: main albums that are not deleted, in id order so
// that runs are repeatable.
QList<int> AllAlbums()
{
    QList<int> ids;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select albumid from album where main = 1 and deleted = 0 order by albumid");
    q->Open();
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsInteger();
    return ids;
}

} // namespace

MMK_CLI_COMMAND("mb batch", "artists|albums [--discogs] [--include-reviewed] [--cancel-after N]", [](const QStringList& args, CliOut& o) {
    const JobArgs a = Parse(args, {QStringLiteral("cancel-after")}, {QStringLiteral("discogs"), QStringLiteral("include-reviewed")});
    const QString what = CliArg(a.positional, 0, "artists|albums");
    if (what != QLatin1String("artists") && what != QLatin1String("albums"))
        throw CliError(QStringLiteral("mb batch: artists or albums, not %1").arg(what), 2);
    // -1 means never cancel; 0 cancels at the first report that is not negative.
    int cancelAfter = -1;
    if (a.values.contains(QStringLiteral("cancel-after")))
        cancelAfter = int(CliIntArg({a.values.value(QStringLiteral("cancel-after"))}, 0, "cancel-after"));
    // Created after the arguments were checked, so a bad call fails before the library and
    // settings are touched.
    JobSession session;
    bool done = false;
    int doneCalls = 0;
    // The progress callback is handed over before check exists as a finished object. It goes
    // through this pointer, which stays null until construction is over.
    TMBCheck* self = nullptr;
    TMBCheck check(
        a.flags.contains(QStringLiteral("discogs")), true,
        [&](int position, int maximum) {
            if (position < 0)
                return;
            o.row({QStringLiteral("progress"), QString::number(position), QString::number(maximum)});
            // With --cancel-after 2 the reports below 2 only print; the one at 2 prints its row
            // and then cancels. The Cancelled() test keeps later reports from cancelling again.
            if (cancelAfter >= 0 && position >= cancelAfter && self && !self->Cancelled())
                self->Cancel();
        },
        [&](TMBCheck*) {
            done = true;
            // Counted apart from the flag, so that the "ondone" line shows how often the callback
            // ran.
            ++doneCalls;
        },
        0, QString());
    self = &check;
    check.IncludeReviewed = a.flags.contains(QStringLiteral("include-reviewed"));
    // No one to ask: a service that keeps failing ends the run.
    check.OnError = [&](const QString& error, bool& cancel) {
        o.row({QStringLiteral("error"), error.simplified()});
        cancel = true;
        if (!check.Cancelled())
            check.Cancel();
    };
    if (what == QLatin1String("artists"))
        check.StartArtists();
    else
        check.StartAlbums();
    PumpUntil([&] { return done; });
    // Threads that were cancelled still report their end.
    PumpUntil([&] { return !check.Running(); });
    o.out(QStringLiteral("total"), QString::number(check.Total()));
    o.out(QStringLiteral("done"), QString::number(check.ItemsDone()));
    o.out(QStringLiteral("written"), QString::number(check.RowsWritten()));
    o.out(QStringLiteral("threads"), QString::number(check.ThreadsLaunched()));
    o.out(QStringLiteral("tasks"), QString::number(check.TasksHandedOut()));
    o.out(QStringLiteral("cancelled"), check.Cancelled() ? QStringLiteral("1") : QStringLiteral("0"));
    o.out(QStringLiteral("ondone"), QString::number(doneCalls));
});

namespace {

void RunAlbumSearch(const QStringList& args, CliOut& o, bool genre)
{
    const JobArgs a = Parse(args, {QStringLiteral("albums"), QStringLiteral("titles")}, {QStringLiteral("discogs"), QStringLiteral("all")});
    JobSession session;
    QList<int> albums, titles;
    // Titles take precedence: when both options are given, the album ids are ignored. An option
    // with an empty value gives an empty list and does not fall back to all albums.
    if (a.values.contains(QStringLiteral("titles")))
        titles = IdList(a.values.value(QStringLiteral("titles")), "title ids");
    else if (a.values.contains(QStringLiteral("albums")))
        albums = IdList(a.values.value(QStringLiteral("albums")), "album ids");
    else
        albums = AllAlbums();
    auto status = [&o](const QString& text) { o.row({QStringLiteral("status"), text}); };
    const bool all = a.flags.contains(QStringLiteral("all"));
    const bool discogs = a.flags.contains(QStringLiteral("discogs"));
    // The casts give both branches one common pointer type, which the conditional operator needs.
    TAlbumSearchJob* job = genre ? static_cast<TAlbumSearchJob*>(new TSearchGenre(albums, all, discogs, status, titles))
                                 : static_cast<TAlbumSearchJob*>(new TSearchYear(albums, all, discogs, status, titles));
    bool ended = false;
    // Set before Start, because a short job could otherwise end unnoticed and the wait below would
    // never finish.
    job->OnTerminate = [&ended](TMkThread*) { ended = true; };
    job->Start();
    PumpUntil([&] { return ended; });
    o.out(QStringLiteral("albums"), QString::number(job->AlbumsSearched()));
    o.out(QStringLiteral("found"), QString::number(job->AlbumsFound()));
    o.out(QStringLiteral("titles"), QString::number(job->TitlesUpdated()));
    // The job is released last, since the counts above are read from it.
    job->Free();
}

} // namespace

MMK_CLI_COMMAND("online year", "[--albums ID,…|--titles ID,…] [--discogs] [--all]",
                [](const QStringList& args, CliOut& o) { RunAlbumSearch(args, o, false); });
MMK_CLI_COMMAND("online genre", "[--albums ID,…|--titles ID,…] [--discogs] [--all]",
                [](const QStringList& args, CliOut& o) { RunAlbumSearch(args, o, true); });

MMK_CLI_COMMAND("online best-albums", "--artist ID|--album ID|--titles ID,…", [](const QStringList& args, CliOut& o) {
    const JobArgs a = Parse(args, {QStringLiteral("artist"), QStringLiteral("album"), QStringLiteral("titles")}, {});
    JobSession session;
    TCompressAlbums job;
    job.OnStatus = [&o](const QString& text) {
        // Empty status texts are dropped and print no row.
        if (!text.isEmpty())
            o.row({QStringLiteral("status"), text});
    };
    if (a.values.contains(QStringLiteral("artist"))) {
        // Only the first id is used; a value without any id, such as ",", gives -1.
        job.SetArtist(IdList(a.values.value(QStringLiteral("artist")), "artist id").value(0, -1));
    } else if (a.values.contains(QStringLiteral("album"))) {
        job.SetAlbum(IdList(a.values.value(QStringLiteral("album")), "album id").value(0, -1));
    } else if (a.values.contains(QStringLiteral("titles"))) {
        const QList<int> ids = IdList(a.values.value(QStringLiteral("titles")), "title ids");
        job.AddTracks(ids);
        // The artist comes from the first title alone. The coalesce over max yields one row with
        // -1 when no main title has that id.
        if (!ids.isEmpty())
            job.ArtistID = QueryCount(QStringLiteral("select coalesce(max(artistid), -1) as anz from title where trackid = %1 and main = 1").arg(ids.first()));
    } else {
        throw CliError(QStringLiteral("online best-albums needs --artist, --album or --titles"), 2);
    }
    job.Run();
    for (const QString& line : std::as_const(job.MovedLines))
        o.row({QStringLiteral("moved"), line});
    for (const QString& line : std::as_const(job.NotFoundLines))
        o.row({QStringLiteral("notfound"), line});
    o.out(QStringLiteral("moved"), QString::number(job.MovedLines.size()));
    o.out(QStringLiteral("notfound"), QString::number(job.NotFoundLines.size()));
    // No report is written, and no "report" line printed, when nothing was moved and nothing was
    // missed.
    if (job.Moved || !job.NotFoundLines.isEmpty())
        o.out(QStringLiteral("report"), TCompressAlbums::SaveReport(job.MovedLines, job.NotFoundLines));
});
