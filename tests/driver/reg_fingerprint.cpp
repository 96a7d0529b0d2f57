// The fingerprint search without windows:
//   mmkcli fp calc FILE
//     fingerprint|TEXT, duration|SECONDS
//   mmkcli fp settings
//     baseurl|URL, clientkey|***|SHA1 (empty fields without a key): what the
//     lookup reads
//   mmkcli fp compare FILE FILE
//     file|PATH|ID|STATE per file, same|0/1
//   mmkcli fp lookup [--titles ID,…|--node KIND=ID]
//     the lookup over the data folder's library with the stored settings
//     (MusicDNSURL, AcoustIDClientKey, FpcalcProgram); per title
//     title|ID|PUIDSTATE|PUID|ARTIST|ALBUM|TRACK (the preferred candidate),
//     then summary|success=0/1|processed=N|missing=N|error=TEXT.
//     A failing service gives up at once (no retry dialog here).
#include "AnalysisCli.h"
#include "CliLibrary.h"
#include "CliRegistry.h"

#include "analysis/AcoustID.h"
#include "analysis/CalcPuid.h"
#include "analysis/PuidTools.h"
#include "core/HTTPCache.h"
#include "core/Registry.h"
#include "database/Query.h"
#include "database/Settings.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

namespace {

// Computes, compares and looks up audio fingerprints and prints the outcome as rows. This function
// turns the arguments of "fp lookup" into title ids; the lookup hands them to a TPUIDHelper, waits
// for its completion callback and then reads the stored result of each title back from the
// database. The calc command works on a single file with TAcoustID and needs no title list.
// Service errors abort at once through the callbacks, so no command waits for an answer from the
// user.
QList<int> TitlesOf(const QStringList& a)
{
    QList<int> ids;
    for (int i = 0; i < a.size(); ++i) {
        // An option that comes last without its value fails this test and the next one, and so
        // ends as an unknown argument. Repeated options add up, and duplicate ids are kept.
        if (a[i] == QLatin1String("--titles") && i + 1 < a.size()) {
            for (const QString& t : a[++i].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                ids << t.toInt(&ok);
                if (!ok)
                    throw CliError(QStringLiteral("--titles wants numbers, not %1").arg(t), 2);
            }
        } else if (a[i] == QLatin1String("--node") && i + 1 < a.size()) {
            const QString node = a[++i];
            const QString kind = node.section(QLatin1Char('='), 0, 0).toLower();
            bool ok = false;
            // Takes everything after the first equals sign: "album=12" gives 12, while "album" and
            // "album=1=2" are not numbers and throw.
            const int id = node.section(QLatin1Char('='), 1).toInt(&ok);
            if (!ok)
                throw CliError(QStringLiteral("--node wants KIND=ID, not %1").arg(node), 2);
            // Restricts artist, album and folder nodes to main titles that are not deleted. Ids
            // named directly, by --titles or a title node, don't pass this filter.
            const QString base = QStringLiteral("select trackid from title where main = 1 and deleted = 0 and ");
            if (kind == QLatin1String("artist"))
                ids += Ints(base + QStringLiteral("artistid = ? order by trackid"), {id});
            else if (kind == QLatin1String("album"))
                ids += Ints(base + QStringLiteral("albumid = ? order by trackid"), {id});
            else if (kind == QLatin1String("folder"))
                ids += Ints(base + QStringLiteral("albumid in (select albumid from album where folderid = ?) order by trackid"), {id});
            else if (kind == QLatin1String("title") || kind == QLatin1String("track"))
                ids << id;
            else
                throw CliError(QStringLiteral("--node: unknown kind %1 (artist, album, folder, title)").arg(kind), 2);
        } else {
            throw CliError(QStringLiteral("fp lookup: unknown argument %1").arg(a[i]), 2);
        }
    }
    // Tests the arguments, not the list: "--titles ," leaves ids empty but does not widen the
    // search to the whole library.
    if (a.isEmpty())
        ids = Ints(QStringLiteral("select trackid from title where main = 1 and deleted = 0 order by trackid"));
    return ids;
}

} // namespace

MMK_CLI_COMMAND("fp calc", "FILE", [](const QStringList& a, CliOut& o) {
    const QString file = CliArg(a, 0, "file");
    TAcoustIDSettings s;
    // The built-in program name doubles as the fallback, so it stays in force when no value is
    // stored.
    s.FpcalcProgram = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("FpcalcProgram"), s.FpcalcProgram);
    TAcoustID client(s);
    const QByteArray fp = client.CalcFingerprint(file, s.FingerprintDurationSec);
    if (fp.isEmpty())
        throw CliError(QStringLiteral("FPCALC: Could not compute fingerprint: %1").arg(file));
    o.row({QStringLiteral("fingerprint"), QString::fromLatin1(fp)});
    // Read from the same client after CalcFingerprint, as it belongs to the file just processed.
    o.row({QStringLiteral("duration"), QString::number(client.FingerprintDuration())});
});

// What the fingerprint lookup reads from the stores. The client key is a
// secret: only whether it is set and its SHA-1, so a test can match it.
MMK_CLI_COMMAND("fp settings", "", [](const QStringList&, CliOut& o) {
    CliLibrary lib;
    const TAcoustIDSettings s = TAcoustIDSettings::Current();
    o.row({QStringLiteral("baseurl"), s.BaseURL});
    // Without a key both fields stay empty, but the row keeps its three columns.
    o.row({QStringLiteral("clientkey"), s.ClientKey.isEmpty() ? QString() : QStringLiteral("***"),
           s.ClientKey.isEmpty() ? QString() : QString::fromLatin1(QCryptographicHash::hash(s.ClientKey, QCryptographicHash::Sha1).toHex())});
});

MMK_CLI_COMMAND("fp compare", "FILE FILE", [](const QStringList& a, CliOut& o) {
    const QString f1 = CliArg(a, 0, "first file"), f2 = CliArg(a, 1, "second file");
    CliLibrary lib;
    UseStoredLanguage();
    // Without a client key no id can be measured: say so rather than "not the same".
    if (TAcoustIDSettings::Current().ClientKey.isEmpty())
        throw CliError(TAcoustID::MissingKeyText());
    ConfigureHTTPCaches(ReadHTTPCacheConfig());
    QByteArray p1, p2;
    // Starting values that show up in the rows if the call leaves a state unset.
    int s1 = -1000, s2 = -1000;
    CalcTwoFilePuids(f1, f2, -1, -1, {}, {}, [](const QString&, bool& abort) { abort = true; }, p1, p2, s1, s2);
    o.row({QStringLiteral("file"), f1, QString::fromLatin1(p1), QString::number(s1)});
    o.row({QStringLiteral("file"), f2, QString::fromLatin1(p2), QString::number(s2)});
    // Two empty ids are equal as strings but prove nothing, so they print 0.
    o.row({QStringLiteral("same"), (!p1.isEmpty() && p1 == p2) ? QStringLiteral("1") : QStringLiteral("0")});
});

MMK_CLI_COMMAND("fp lookup", "[--titles ID,…|--node KIND=ID]", [](const QStringList& a, CliOut& o) {
    CliLibrary lib;
    UseStoredLanguage();
    ConfigureHTTPCaches(ReadHTTPCacheConfig());
    const QList<int> ids = TitlesOf(a);
    QStringList names;
    for (qsizetype i = 0; i < ids.size(); ++i)
        names << QString();
    // With no titles there is nothing to wait for, so the loop below ends at once even if the
    // callback never comes.
    bool done = ids.isEmpty();
    TPUIDHelper helper(names, ids, {}, [&done](TPUIDHelper*) { done = true; }, nullptr);
    // Set before Run so that early errors are caught too. Line breaks become blanks because each
    // error has to fit on one output row.
    helper.OnError = [&o](const QString& text, bool& abort) {
        o.row({QStringLiteral("error"), QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))});
        abort = true;
    };
    helper.Run();
    // Run may return before the work is done. The results are read only after the callback has set
    // done.
    while (!done)
        TMkThread::WaitForSynchronize(20);
    for (int id : ids) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        // The left join keeps titles without a cache row of status 1; only their artist, album and
        // track are then missing.
        q->SQL = QStringLiteral("select t.puidstate, t.puid, c.Artistname, c.AlbumName, c.TrackName from title t "
                                "left join puidcache c on c.puid = t.puid and c.Status = 1 where t.trackid = ? and t.main = 1");
        q->Params = {id};
        q->Open();
        // Skips ids that don't exist or are not main titles, which can happen with ids typed by
        // hand.
        if (q->Eof())
            continue;
        o.row({QStringLiteral("title"), QString::number(id),
               q->Fields(0)->IsNull() ? QStringLiteral("null") : q->Fields(0)->AsString(), q->Fields(1)->AsString(),
               q->Fields(2)->AsString(), q->Fields(3)->AsString(), q->Fields(4)->AsString()});
    }
    o.row({QStringLiteral("summary"), QStringLiteral("success=%1").arg(helper.Success() ? 1 : 0),
           QStringLiteral("processed=%1").arg(helper.Processed()), QStringLiteral("missing=%1").arg(helper.Missing()),
           QStringLiteral("error=%1").arg(QString(helper.LastError()).replace(QLatin1Char('\n'), QLatin1Char(' ')))});
    // Sets the exit code instead of throwing, so the title rows and the summary are still printed
    // after a failure.
    if (!helper.Success())
        o.exitCode = 1;
});

MMK_CLI_CALL("PuidStateOf", "ARTIST/TITLE …", [](const QStringList& a, CliOut& o) {
    TTrackList list;
    for (const QString& t : a) {
        auto* item = new TTrackItem(QString());
        // Splits at the first slash only: "A/B/C" gives artist "A" and title "B/C", and a text
        // without a slash is all artist.
        item->ArtistName = t.section(QLatin1Char('/'), 0, 0);
        item->Title = t.section(QLatin1Char('/'), 1);
        list.Add(item);
    }
    o.result(qint64(PuidStateOf(list)));
});
MMK_CLI_CALL("LookupThreadCount", "PROCESSORS MEMORYMB FILES", [](const QStringList& a, CliOut& o) {
    o.result(qint64(LookupThreadCount(int(CliIntArg(a, 0, "processors")), CliFloatArg(a, 1, "memory"), int(CliIntArg(a, 2, "files")))));
});
