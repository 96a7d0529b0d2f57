// The review of fingerprint results at scale:
//   loading 50,000 pending titles with 3 cached answers each into the model
//   (seconds and the growth of the peak memory), beside the sqlite3 shell
//   running the same statement into a file (the floor: reading the rows
//   alone);
//   applying 5,000 of them with the default options as previews (one
//   transaction level, rolled back afterwards).
//   bench_fingerprint_results [--titles N] [--answers N] [--apply N]
#include "BenchLibrary.h"

#include "analysis/FingerprintResults.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The process's peak resident memory in KiB (VmHWM).
long PeakKiB()
{
    // "VmHWM:  51200 kB" gives 51200; -1 stands for a file that can't be opened or lacks the line.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Lets the peak start again from the current use.
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// For statements without result rows. What they write stays in the open transaction until main
// commits it.
void Exec(const QString& sql)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->ExecSQL();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int titles = 50000, answers = 3, apply = 5000;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--titles"))
            titles = args.value(++i).toInt();
        else if (args[i] == QLatin1String("--answers"))
            answers = args.value(++i).toInt();
        else if (args[i] == QLatin1String("--apply"))
            apply = args.value(++i).toInt();
    }
    // The default of 50,000 titles comes with 5,000 albums and 1,000 artists.
    bench::PrepareGeneratedLibrary("fpresults", titles, titles / 10, titles / 50);
    OpenConnection();
    // Gives each title its own puid and the state that the statement below asks for (puidstate >=
    // 0, fpchk = 1), so all of them are pending. Durations are fractions of a day: 180 s is 180.0
    // / 86400, about 0.00208. With 180 as an integer SQLite would divide to 0.
    Exec(QStringLiteral("update title set puid = 'p' || trackid, puidstate = 3, fpchk = 1, duration = 180.0 / 86400"));
    // Each round adds one answer per title under the title's puid, with %1 replaced by the round
    // throughout. Round 1 gives track number 2, 181 s and the type "Single"; the other rounds give
    // "Album".
    for (int a = 0; a < answers; ++a)
        Exec(QStringLiteral("insert into puidcache (puid, artistname, albumname, trackname, tracknumber, duration, albumtype, "
                            "albumcountry, status, score, genre, id3year, artistmbid, albummbid) "
                            "select 'p' || trackid, 'Answer Artist ' || (trackid % 97), 'Answer Album %1 ' || (trackid % 501), "
                            "TrackName, %1 + 1, (180.0 + %1) / 86400, case %1 when 1 then 'Single' else 'Album' end, 'DE', 0, 0.9, "
                            "'Pop', 1999, 'ar-' || (trackid % 97), 'al-' || (trackid % 501) from title")
                 .arg(a));
    // The shell below is another process and sees committed rows only, so without this commit it
    // would not read the prepared answers.
    GlobalConnection->CommitTrans();

    // The floor: the same statement through the sqlite3 shell into a file.
    QTemporaryDir out;
    // The left join on puidcache yields one row per title and answer: 50,000 titles with 3 answers
    // make 150,000 rows. A title without answers would still yield one row, with empty answer
    // columns.
    const QString query =
        QStringLiteral(" select    title.trackid,    title.puidstate,    title.filename,    title.sourcefilename,    title.duration as orgduration, "
                       "   title.trackname as akttrackname,    title.tracknumber as akttracknumber,    title.genre as aktgenre, "
                       "   title.id3year as aktid3year,    artist.artistname as aktartistname,    album.albumname as aktalbumname, "
                       "   album.folderid,    album.albumid,    puidcache.artistname,    puidcache.artistmbid,   puidcache.albumname, "
                       "   puidcache.trackname,    puidcache.tracknumber,    puidcache.duration,    puidcache.AlbumMBID,    puidcache.status, "
                       "   puidcache.genre,    puidcache.id3year,    puidcache.albumtype,    puidcache.albumcountry,   puidcache.score, "
                       "  title.puid,    artist.artistid as aktartistid  from title   left join artist on artist.artistid = title.artistid "
                       "and artist.main=1 and artist.deleted = 0   left join album on album.albumid = title.albumid and album.main=1 and "
                       "album.deleted = 0   left join puidcache on puidcache.puid = title.puid  where    title.puidstate >= 0 and "
                       "   title.deleted = 0 and    title.main=1  and (fpchk = 1) order by    title.filename,    title.sourcefilename, "
                       "   puidcache.trackname,    puidcache.artistname,    puidcache.albumname ;");
    QElapsedTimer t;
    t.start();
    QProcess shell;
    // The shell runs its arguments in order, so the output is redirected before the query starts.
    shell.start(QStringLiteral("sqlite3"), {GetDatabaseFileName(), QStringLiteral(".output ") + out.path() + QStringLiteral("/rows.txt"),
                                            query});
    // A failed shell doesn't end the run; the line below marks its time as FAILED. The time
    // includes starting the process.
    const bool shellOk = shell.waitForFinished(600000) && shell.exitCode() == 0;
    const double floor = t.elapsed() / 1000.0;

    ResetPeak();
    // Right after the reset the peak equals the current use, so the difference later is the growth
    // through loading. If the reset had no effect, only memory beyond the earlier peak would show.
    const long before = PeakKiB();
    TFingerprintResults r;
    t.restart();
    r.LoadResults(false);
    const double load = t.elapsed() / 1000.0;
    const long peak = PeakKiB();
    // The KiB are divided as integers, so the growth is cut to whole MiB: 2,047 KiB print as 1.
    std::printf("LoadResults: %d titles x %d answers  %7.2f s  peak +%ld MiB   (sqlite3 shell to a file: %7.2f s%s)\n", titles,
                answers, load, (peak - before) / 1024, floor, shellOk ? "" : ", FAILED");

    // Done before the clock is restarted, so it isn't part of the time for applying.
    r.ReadDefaultFolders();
    // Takes fewer rows if the model holds fewer than asked for. The list holds pointers, not
    // copies of the items.
    const QList<fpdata::TFileItem*> rows = r.Rows().mid(0, apply);
    t.restart();
    GlobalConnection->BeginTrans();
    r.ApplyResults(rows, TFPApplyOptions{});
    const double applied = t.elapsed() / 1000.0;
    // The clock has been read already, so undoing the changes isn't measured. The rollback leaves
    // the library as it was before BeginTrans.
    GlobalConnection->RollbackTrans();
    std::printf("ApplyResults: %lld rows, %d changes  %7.2f s  (%.1f rows/s)%s\n", static_cast<long long>(rows.size()), r.Changes,
                applied, rows.size() / std::max(1e-9, applied), r.LastFailures.isEmpty() ? "" : "  FAILURES");
    bench::CloseLibrary();
    return 0;
}
