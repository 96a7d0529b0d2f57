// The iTunes library XML file in memory: parsing a generated library of
// 20,000 tracks into the property-list document, the memory the document
// holds, and writing it back in the form iTunes writes. (bench_itunes.sh
// measures the import and write-back runs over real files.)
#include "sync/PlistDocument.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

// Values follow from the index, so each run gets the same bytes. Track i = 123 has ID 1123, artist
// 2, album 12, track number 4, play count 6 and rating 60.
QByteArray LibraryXml(int tracks)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                   "<plist version=\"1.0\">\n<dict>\n\t<key>Major Version</key><integer>1</integer>\n"
                   "\t<key>Application Version</key><string>12.9.5.5</string>\n\t<key>Tracks</key>\n\t<dict>\n";
    for (int i = 0; i < tracks; ++i) {
        const QByteArray id = QByteArray::number(1000 + i);
        x += "\t\t<key>" + id + "</key>\n\t\t<dict>\n";
        x += "\t\t\t<key>Track ID</key><integer>" + id + "</integer>\n";
        // The ampersand is written as a character reference because a bare one would make the XML
        // malformed; it also gives the parser an entity to decode in each track.
        x += "\t\t\t<key>Name</key><string>Track " + id + " of the Night &#38; Day</string>\n";
        x += "\t\t\t<key>Artist</key><string>Artist Nümber " + QByteArray::number(i / 50) + "</string>\n";
        x += "\t\t\t<key>Album</key><string>Greatest Hits Vol. " + QByteArray::number(i / 10) + "</string>\n";
        x += "\t\t\t<key>Genre</key><string>Rock</string>\n\t\t\t<key>Kind</key><string>MPEG audio file</string>\n";
        x += "\t\t\t<key>Size</key><integer>5123456</integer>\n\t\t\t<key>Total Time</key><integer>245000</integer>\n";
        x += "\t\t\t<key>Track Number</key><integer>" + QByteArray::number(i % 10 + 1) + "</integer>\n";
        x += "\t\t\t<key>Year</key><integer>1999</integer>\n\t\t\t<key>Date Added</key><date>2015-03-01T10:00:00Z</date>\n";
        x += "\t\t\t<key>Play Count</key><integer>" + QByteArray::number(i % 13) + "</integer>\n";
        x += "\t\t\t<key>Rating</key><integer>" + QByteArray::number(i % 6 * 20) + "</integer>\n";
        // The high constant makes each ID exactly 16 hex digits without padding: i = 123 gives
        // 5EED00000000007B. QByteArray::number writes lower-case digits, hence toUpper.
        x += "\t\t\t<key>Persistent ID</key><string>" + QByteArray::number(0x5EED000000000000ull + quint64(i), 16).toUpper() + "</string>\n";
        x += "\t\t\t<key>Track Type</key><string>File</string>\n";
        // The path is a URL, so the ü of the artist name appears here as its percent-encoded UTF-8
        // bytes, %C3%BC, and spaces as %20.
        x += "\t\t\t<key>Location</key><string>file://localhost/home/user/Music/Artist%20N%C3%BCmber%20" + QByteArray::number(i / 50)
            + "/Greatest%20Hits/" + id + "%20Track.mp3</string>\n";
        x += "\t\t</dict>\n";
    }
    x += "\t</dict>\n</dict>\n</plist>\n";
    return x;
}

// Built once and shared by both benchmarks, which fetch it before their loops.
const QByteArray& Xml()
{
    static const QByteArray x = LibraryXml(20000);
    return x;
}

// Linux only: the second field of statm is the resident set in pages, so 2,560 pages of 4,096
// bytes give 10 MiB. An unreadable file or a missing field yields 0.
double ResidentMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void BM_ParseLibraryXml20000(benchmark::State& state)
{
    const QByteArray& xml = Xml();
    double held = 0;
    size_t nodes = 0;
    for (auto _ : state) {
        // Taken before the document exists; the second reading must come while doc is still alive,
        // or its memory might already be released. Each pass overwrites held, so the counter shows
        // the last one.
        const double before = ResidentMiB();
        TPlistDocument doc;
        QString error;
        // SkipWithError marks the run as failed but does not leave the loop body, so the lines
        // below still run for this pass.
        if (!doc.LoadData(xml, error))
            state.SkipWithError(qPrintable(error));
        held = ResidentMiB() - before;
        nodes = doc.NodeTableSize();
        benchmark::DoNotOptimize(doc.Root());
    }
    state.counters["xml_MiB"] = double(xml.size()) / (1024.0 * 1024.0);
    state.counters["nodes"] = double(nodes);
    state.counters["held_MiB"] = held;
    state.SetBytesProcessed(int64_t(state.iterations()) * xml.size());
}
BENCHMARK(BM_ParseLibraryXml20000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteLibraryXml20000(benchmark::State& state)
{
    // Parsed once outside the loop, so only ToXml and the release of its result are timed.
    TPlistDocument doc;
    QString error;
    doc.LoadData(Xml(), error);
    for (auto _ : state) {
        const QByteArray out = doc.ToXml();
        benchmark::DoNotOptimize(out.size());
    }
    // Throughput is based on the size of the source XML, not of the output, which puts it on the
    // same scale as the parse benchmark.
    state.SetBytesProcessed(int64_t(state.iterations()) * Xml().size());
}
BENCHMARK(BM_WriteLibraryXml20000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
