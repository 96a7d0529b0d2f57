// The list exports and the statistics report at scale: the generated library
// of 100,000 titles, 8,000 albums and 2,000 artists (bench/BenchLibrary.h),
// exported whole to each format (HTML, CSV, TXT, XML, spreadsheet in
// libxlsxwriter's constant-memory mode) and summed up in the statistics
// report. Prints the time and the growth of the peak resident memory of
// each run (the peak is reset through /proc/self/clear_refs before it).
//
//   bench_exports [TITLES]   (default 100000; data in $MMK_BENCH_DIR or /tmp)
#include "BenchLibrary.h"

#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "media/ListExport.h"
#include "media/Statistics.h"
#include "media/XMLExport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Finds the "VmHWM:" line of the process status and takes the first word after the label: "VmHWM:
// 51200 kB" is cut to "51200 kB" and gives 51200. The answer is -1 if the file can't be opened or
// has no such line.
long PeakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Parses the same way as PeakKiB, but from the "VmRSS:" line, the memory resident at this moment.
// Measure takes it as the base from which the growth of the peak is counted.
long CurrentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Writing 5 makes the kernel lower the recorded peak to the current resident size. If the file
// can't be opened nothing is reported, and the next peak still includes that of earlier runs.
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The order matters: the peak is reset, then the base is read, and only then does the clock start.
// The size of the file is read after run() has returned, so run() must have finished writing it by
// then; a missing file shows as 0 bytes.
void Measure(const char* what, const QString& file, const std::function<void()>& run)
{
    ResetPeak();
    const long before = CurrentKiB();
    QElapsedTimer t;
    t.start();
    run();
    const double seconds = t.elapsed() / 1000.0;
    std::printf("%-22s %8.2f s  peak +%7ld KiB  %10lld bytes\n", what, seconds, PeakKiB() - before,
                qlonglong(QFileInfo(file).size()));
    // Pushes each result out at once, also when the output goes to a pipe or a file.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int titles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    QTemporaryDir home((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                       + QStringLiteral("/mmk-bench-exports-XXXXXX"));
    // Both folders are set before the connection is opened, so that the library and the settings
    // land in the temporary home.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    // 100,000 titles give 8,333 albums and 2,000 artists. The lower bound of 1 matters for small
    // runs: 10 / 12 would be 0 albums.
    bench::FillLibrary(titles, std::max(1, titles / 12), std::max(1, titles / 50), home.path() + QStringLiteral("/music"), 1);
    // Spreads the titles over 37 genres and the years 1960 to 2023, so that the report has groups
    // to sum up. Track 100 gets "Genre 26", 1996 and 4,000,100 bytes.
    GlobalConnection->Execute(QStringLiteral("update title set genre = 'Genre ' || (trackid % 37), ID3Year = 1960 + trackid % 64, "
                                             "filesize = 4000000 + trackid, filetype = 'mp3', bitrate = 192"));
    UpdateAlbumTrackCount(-1, -1, -1);
    GlobalConnection->CommitTrans();
    {
        // Lives in an inner block, so the settings are gone before the connection is freed below.
        TSettings settings;
        std::printf("%d titles\n", titles);
        QList<int> all;
        // The ids are read before any measurement, so this query is in none of the times. Every
        // export gets the same list.
        for (auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select trackid from title where main=1 and deleted=0")); !q->Eof(); q->Next())
            all << q->Fields(0)->AsInteger();
        for (const char* name : {"export.html", "export.csv", "export.txt", "export.xlsx"}) {
            const QString file = home.path() + QLatin1Char('/') + QString::fromLatin1(name);
            // Only the file name differs between the four runs, so it is the name that selects the
            // format.
            Measure(name, file, [&] {
                auto e = CreateListExporter(file, {}, {});
                e->Export(QString(), &all);
            });
        }
        const QString xml = home.path() + QStringLiteral("/export.xml");
        Measure("export.xml", xml, [&] {
            TXMLExporter x({}, {});
            x.SetFileName(xml);
            x.Export(QString(), &all);
        });
        const QString report = home.path() + QStringLiteral("/report.html");
        Measure("statistics.html", report, [&] {
            TStatistics s;
            s.CreateReport();
            s.SaveToFile(report);
        });
        const QString sheet = home.path() + QStringLiteral("/report.xlsx");
        // Unlike the HTML report, this one has no separate save step: the file name must be set
        // before CreateReport.
        Measure("statistics.xlsx", sheet, [&] {
            TStatisticsXLS s;
            s.SetFileName(sheet);
            s.CreateReport();
        });
    }
    FreeGlobalConnection();
    return 0;
}
