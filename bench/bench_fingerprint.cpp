// Fingerprints and lookups against the tool alone:
//   100 three-minute MP3s (lame, 128 kbit/s, a chord over soft noise)
//   fingerprinted with all cores through the client (TAcoustID, which runs
//   fpcalc and reads its answer), beside fpcalc started the same way on the
//   same files: files per second and the client's share;
//   a lookup run (TPUIDHelper, its threads and their synchronised writes)
//   over 1,000 library titles of 10-second files against a local stand-in of
//   the service that answers at once (no spacing, no answer cache), beside
//   the fingerprints of the same files alone: the run's own cost per title,
//   to set beside the service's spacing of the requests.
//   bench_fingerprint [--files N] [--seconds S] [--titles N] [--keep DIR]
// The music files of a run are hard links of one file each (no disk space).
#include "BenchFiles.h"
#include "BenchLibrary.h"

#include "analysis/AcoustID.h"
#include "analysis/PuidTools.h"
#include "core/HTTPCache.h"
#include "core/MkThread.h"
#include "core/WebRequest.h"
#include "database/Connection.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The outcome of one parallel run: wall time in seconds and the number of jobs that returned
// false.
struct TRun {
    double wall = 0;
    int failures = 0;
};

// Runs job(file) over the files on `workers` threads.
TRun Parallel(const QStringList& files, int workers, const std::function<bool(const QString&)>& job)
{
    // The threads share the counter of the next file and the count of failures, hence the atomics.
    // The job itself is called from several threads at once, so it must not change shared state
    // without its own protection, and it must not throw: an exception leaving a std::thread ends
    // the process.
    std::atomic<int> next{0}, failures{0};
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            // Each thread draws the next index until the files run out, so every file is handled
            // once and a slow file holds up one thread only. With 3 files and 2 workers the
            // indexes 0, 1 and 2 are worked on, and drawing 3 and 4 ends the threads.
            for (int i; (i = next++) < files.size();)
                if (!job(files[i]))
                    ++failures;
        });
    // All threads must be joined before the time and the failures are read, and before the locals
    // they hold by reference go away.
    for (auto& th : pool)
        th.join();
    return TRun{t.elapsed() / 1000.0, failures};
}

// 100 files in 12.5 s print as 8.0 files/s. The lower bound keeps a run too short for the
// millisecond clock from dividing by zero. Failures are flagged but not counted out of the rate.
void Report(const char* what, const TRun& r, int files, int workers)
{
    std::printf("%-40s wall %7.2f s  %7.1f files/s  (%d workers%s)\n", what, r.wall, files / std::max(1e-9, r.wall), workers,
                r.failures ? ", FAILURES" : "");
}

// sox generates three sines and pink noise as four channels and mixes all four into both the left
// and the right one; lame then encodes the result. If sox fails, lame isn't started and the answer
// is false.
bool MakeMp3(const QString& out, double seconds)
{
    const QString wav = out + QStringLiteral(".wav");
    const bool ok = bench::RunTool(QStringLiteral("sox"), {"-D", "-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth",
                                                           QString::number(seconds), "sine", "220", "sine", "277", "sine", "330",
                                                           "pinknoise", "remix", "1,2,3,4", "1,2,3,4", "vol", "0.5"}, 120000)
                    && bench::RunTool(QStringLiteral("lame"), {"--quiet", "-b", "128", wav, out}, 300000);
    // Removed whether the tools succeeded or not. Three minutes of 16-bit stereo at 44.1 kHz take
    // about 32 MB.
    QFile::remove(wav);
    return ok;
}

// count names below dir, hard links of first.
QStringList Links(const QString& first, const QString& dir, const QString& stem, int count)
{
    // Names get at least four digits: stem "t" and index 7 give t0007.mp3, index 12345 gives
    // t12345.mp3.
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString f = dir + QStringLiteral("/%1%2.mp3").arg(stem).arg(i, 4, 10, QLatin1Char('0'));
        // A file that is already there is kept, which lets a --keep folder be used again. Where a
        // hard link can't be made, for instance on a file system without them, the file is copied
        // instead.
        if (!QFileInfo::exists(f) && ::link(QFile::encodeName(first).constData(), QFile::encodeName(f).constData()) != 0)
            QFile::copy(first, f);
        files << f;
    }
    return files;
}

// The stand-in service of the tests: answers every lookup with one candidate.
class TStandIn {
public:
    // Builds the one answer from the inside out (artist, track, medium, release, group, recording,
    // result), writes it to a file and starts the server with it. The constructor blocks until the
    // server has printed its port, up to 10 s for the start and 10 s for the line. If that fails
    // the port stays 0, which the caller has to check.
    explicit TStandIn(const QString& dir)
    {
        const QJsonObject artist{{"name", "Ann"}, {"id", "art-1"}};
        const QJsonObject track{{"title", "Song"}, {"id", "trk-1"}, {"position", 3}, {"artists", QJsonArray{artist}}};
        const QJsonObject medium{{"position", 1}, {"format", "CD"}, {"track_count", 10}, {"tracks", QJsonArray{track}}};
        const QJsonObject release{{"title", "Bench"}, {"id", "rel-1"}, {"country", "DE"}, {"medium_count", 1},
                                  {"date", QJsonObject{{"year", 2001}, {"month", 5}, {"day", 2}}},
                                  {"artists", QJsonArray{artist}}, {"mediums", QJsonArray{medium}}};
        const QJsonObject group{{"type", "Album"}, {"releases", QJsonArray{release}}};
        const QJsonObject recording{{"sources", 5}, {"duration", 10}, {"artists", QJsonArray{artist}},
                                    {"releasegroups", QJsonArray{group}}};
        // This id is what the run stores with the titles; main counts the titles that carry it, so
        // the two strings must stay equal.
        const QJsonObject result{{"id", "aid-bench"}, {"score", 0.95}, {"recordings", QJsonArray{recording}}};
        const QJsonObject answer{{"status", "ok"}, {"results", QJsonArray{result}}};
        QFile f(dir + QStringLiteral("/answers.json"));
        if (f.open(QIODevice::WriteOnly))
            f.write(QJsonDocument(QJsonObject{{"*", QJsonObject{{"body", answer}}}}).toJson());
        // Closed before the server starts, so that the whole answer is on disk when it is read.
        f.close();
        m_process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(MMK_SOURCE_DIR "/tests/analysis/acoustid_server.py"),
                                                             QStringLiteral("--answers"), f.fileName(), QStringLiteral("--log"),
                                                             dir + QStringLiteral("/requests.log")});
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(10000)) {
            // "PORT 45123" gives 45123; any other first line leaves the port at 0.
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PORT "))
                m_port = line.mid(5).toInt();
        }
    }
    // Asks the server to end and kills it only if it is still running after 5 s.
    ~TStandIn()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    int Port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int count = 100, titles = 1000;
    double seconds = 180;
    QString keep;
    const QStringList args = app.arguments();
    // value() past the end gives an empty string, so an option without its number counts as 0
    // instead of reading outside the list.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--files"))
            count = args.value(++i).toInt();
        else if (args[i] == QLatin1String("--seconds"))
            seconds = args.value(++i).toDouble();
        else if (args[i] == QLatin1String("--titles"))
            titles = args.value(++i).toInt();
        else if (args[i] == QLatin1String("--keep"))
            keep = args.value(++i);
    }
    if (TAcoustID::FindFpcalc(QStringLiteral("fpcalc")).isEmpty()) {
        std::fprintf(stderr, "bench_fingerprint: fpcalc is missing (libchromaprint-tools)\n");
        return 1;
    }
    std::unique_ptr<QTemporaryDir> home(bench::MakeHome(QStringLiteral("mmkbench-fingerprint-XXXXXX")));
    const QString dir = keep.isEmpty() ? home->path() + QStringLiteral("/music") : keep;
    QDir().mkpath(dir);
    const QString first = dir + QStringLiteral("/long.mp3");
    const QString shortFile = dir + QStringLiteral("/short.mp3");
    // Files already in the folder are used as they are, so --seconds has no effect on a kept
    // long.mp3.
    if ((!QFileInfo::exists(first) && !MakeMp3(first, seconds)) || (!QFileInfo::exists(shortFile) && !MakeMp3(shortFile, 10))) {
        std::fprintf(stderr, "bench_fingerprint: sox or lame failed\n");
        return 1;
    }
    const QStringList files = Links(first, dir, QStringLiteral("long"), count);
    // hardware_concurrency() may answer 0 when the count is unknown; at least one worker is
    // needed.
    const int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    std::printf("%d files of %.0f s, %d cores\n", int(files.size()), seconds, workers);

    TAcoustIDSettings settings;
    settings.ClientKey = "bench";
    settings.UserAgent = "Melomark-bench";
    // Each job makes its own client, and the threads only read the shared settings. An error
    // doesn't abort; it shows up as an empty fingerprint and is counted as a failure.
    const TRun client = Parallel(files, workers, [&settings](const QString& f) {
        TAcoustID c(settings);
        c.OnError = [](const QString&, bool& abort) { abort = false; };
        return !c.CalcFingerprint(f, settings.FingerprintDurationSec).isEmpty();
    });
    Report("client fingerprints (fpcalc inside)", client, int(files.size()), workers);
    // Same files, length and number of threads as the client run, and one process per file, so the
    // difference in wall time is what the client adds. waitForFinished does its own waiting, so
    // the worker threads need no event loop.
    const TRun bare = Parallel(files, workers, [&settings](const QString& f) {
        QProcess p;
        p.start(QStringLiteral("fpcalc"), {QStringLiteral("-length"), QString::number(settings.FingerprintDurationSec), f});
        return p.waitForFinished(600000) && p.exitCode() == 0 && !p.readAllStandardOutput().isEmpty();
    });
    Report("fpcalc alone", bare, int(files.size()), workers);
    // 11.0 s for the client and 10.0 s for the bare tool print as +10.0 %.
    std::printf("client share: %+.1f %% of the wall time\n", 100.0 * (client.wall - bare.wall) / std::max(1e-9, bare.wall));

    // ---- the lookup run over library titles --------------------------------------------------
    const QStringList shortFiles = Links(shortFile, dir, QStringLiteral("t"), titles);
    // Must stay alive until the lookups are over; its port goes into the base URL below.
    TStandIn server(home->path());
    if (server.Port() <= 0) {
        std::fprintf(stderr, "bench_fingerprint: the stand-in service did not start\n");
        return 1;
    }
    // Only the local address resolves; for any other host the resolver reports failure. It is
    // taken out again at the end of main.
    TWebRequest::SetHostResolver([](const QByteArray& host, QByteArray& address) {
        if (host != "127.0.0.1")
            return false;
        address = host;
        return true;
    });
    if (!bench::OpenLibrary()) {
        std::fprintf(stderr, "bench_fingerprint: the library could not be opened\n");
        return 1;
    }
    bench::FillLibrary(titles, std::max(1, titles / 10), std::max(1, titles / 100), dir);
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("update title set filename = ? where trackid = ?");
        // Pairs track i + 1 with file i, which relies on track ids running from 1 to titles
        // without gaps. The id list below rests on the same numbering.
        for (int i = 0; i < titles; ++i) {
            q->Params = {shortFiles[i], i + 1};
            q->ExecSQL();
        }
    }
    // Another connection sees committed rows only, so the file names are committed before the run
    // starts its threads.
    GlobalConnection->CommitTrans();
    QList<int> ids;
    for (int i = 1; i <= titles; ++i)
        ids << i;

    // A copy, so the fingerprint settings used for the comparison afterwards stay as they were.
    TAcoustIDSettings lookup = settings;
    lookup.BaseURL = QStringLiteral("http://127.0.0.1:%1/v2/").arg(server.Port());
    lookup.SpacingMs = 0;
    lookup.BusyPauseMs = 0;
    lookup.UseAcoustIdCache = false;
    TAcoustID::ResetSpacing();
    TPUIDHelper::ThreadStartDelayMs = 0;
    bool done = false;
    QElapsedTimer t;
    t.start();
    // The callback sets a plain bool that the loop below polls. Settings and OnError are filled in
    // before Run, which returns the number of threads that the comparison later uses.
    TPUIDHelper helper(QStringList(titles, QString()), ids, QList<QByteArray>{}, [&done](TPUIDHelper*) { done = true; }, nullptr);
    helper.Settings = lookup;
    helper.OnError = [](const QString& text, bool& abort) {
        std::fprintf(stderr, "lookup error: %s\n", qPrintable(text));
        abort = false;
    };
    int threads = 0;
    try {
        threads = helper.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_fingerprint: %s\n", e.what());
        return 1;
    }
    // This thread has to keep serving the synchronised calls of the workers while it waits;
    // sleeping here instead would hold up their writes. It gives up after an hour.
    while (!done && t.elapsed() < 3600000)
        TMkThread::WaitForSynchronize(20);
    const double wall = t.elapsed() / 1000.0;
    // Some more rounds for calls that are still queued once done is set. The wall time is read
    // before them, so they don't count.
    for (int i = 0; i < 20; ++i)
        TMkThread::WaitForSynchronize(10);
    GlobalConnection->CommitTrans();
    const int found = int(QueryCount(QStringLiteral("select count(*) as anz from title where puid = 'aid-bench' and deleted = 0")));
    std::printf("%-40s wall %7.2f s  %7.1f titles/s  (%d threads, %d of %d titles found)\n", "lookup run (stand-in answers at once)",
                wall, titles / std::max(1e-9, wall), threads, found, titles);
    // The fingerprints of the same files alone, on as many threads as the
    // run had: what the run takes beyond them is its own cost.
    const TRun shortPrints = Parallel(shortFiles, std::max(1, threads), [&settings](const QString& f) {
        TAcoustID c(settings);
        return !c.CalcFingerprint(f, settings.FingerprintDurationSec).isEmpty();
    });
    Report("fingerprints of the same files alone", shortPrints, titles, std::max(1, threads));
    // With 50 s for the run, 40 s for the fingerprints and 1,000 titles this prints 10.0 ms of own
    // cost and 50.0 ms per title. The spacing comes from freshly made settings, because the run's
    // own were set to 0.
    std::printf("run's own cost per title: %.1f ms (wall per title %.1f ms), beside the service's spacing of %d ms\n",
                (wall - shortPrints.wall) / titles * 1000.0, wall / titles * 1000.0, TAcoustIDSettings().SpacingMs);
    bench::CloseLibrary();
    TWebRequest::SetHostResolver(nullptr);
    return 0;
}
