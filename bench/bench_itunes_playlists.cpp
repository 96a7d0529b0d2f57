// The iTunes windows' work at scale, over the simulated iTunes: the quick
// sync's scan of 20,000 iTunes tracks (half of them in a library of 10,000
// titles) beside the plain difference lists of the access object on the same
// file, and the playlist backup of 200 playlists of 100 entries each.
#include "BenchLibrary.h"

#include "sync/ITunesAccess.h"
#include "sync/ITunesFolderData.h"
#include "sync/ITunesPlaylistBackup.h"
#include "sync/ITunesPlaylistExporter.h"
#include "sync/ITunesQuickSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLibraryTitles = 10000, kAlbums = 1000, kArtists = 200;

QByteArray Url(const QString& path) { return QUrl::fromLocalFile(path).toEncoded().replace("file:///", "file://localhost/"); }

// Tracks 1..tracks below root; the first kLibraryTitles at the library's own
// files, the others below root/new; playlists of perList tracks each.
QString TrackPath(const QString& root, int i)
{
    const int album = (i - 1) % kAlbums + 1, artist = (album - 1) % kArtists + 1;
    return i <= kLibraryTitles ? QStringLiteral("%1/Artist %2/Album %3/%4.mp3").arg(root).arg(artist).arg(album).arg(i)
                               : QStringLiteral("%1/new/Artist %2/%3.mp3").arg(root).arg(artist).arg(i);
}

QByteArray SimulatedLibrary(const QString& root, int tracks, int playlists, int perList)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                   "<key>Major Version</key><integer>1</integer>\n<key>Application Version</key><string>12.9.5.5</string>\n"
                   "<key>Tracks</key>\n<dict>\n";
    for (int i = 1; i <= tracks; ++i) {
        const int artist = ((i - 1) % kAlbums) % kArtists + 1;
        const QString path = TrackPath(root, i);
        const QByteArray id = QByteArray::number(i);
        x += "<key>" + id + "</key>\n<dict>\n<key>Track ID</key><integer>" + id + "</integer>\n";
        x += "<key>Name</key><string>Song " + id + "</string>\n<key>Artist</key><string>Artist " + QByteArray::number(artist) + "</string>\n";
        x += "<key>Persistent ID</key><string>" + QByteArray::number(0x5EED000000000000ull + quint64(i), 16).toUpper() + "</string>\n";
        x += "<key>Track Type</key><string>File</string>\n<key>Location</key><string>" + Url(path) + "</string>\n</dict>\n";
    }
    x += "</dict>\n<key>Playlists</key>\n<array>\n";
    for (int p = 1; p <= playlists; ++p) {
        const QByteArray id = QByteArray::number(100000 + p);
        x += "<dict>\n<key>Name</key><string>List " + QByteArray::number(p) + "</string>\n<key>Playlist ID</key><integer>" + id
            + "</integer>\n<key>Playlist Persistent ID</key><string>" + QByteArray::number(0xBEEF000000000000ull + quint64(p), 16).toUpper()
            + "</string>\n<key>Playlist Items</key>\n<array>\n";
        for (int k = 0; k < perList; ++k)
            x += "<dict><key>Track ID</key><integer>" + QByteArray::number((p * 37 + k) % tracks + 1) + "</integer></dict>\n";
        x += "</array>\n</dict>\n";
    }
    x += "</array>\n</dict>\n</plist>\n";
    return x;
}

// The simulated iTunes file of a benchmark in the data folder's neighbourhood.
QString UseLibrary(const char* name, const QByteArray& xml)
{
    static QTemporaryDir dir;
    const QString file = dir.path() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".xml");
    QFile f(file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(xml);
    f.close();
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("ITunesSimulatedLibrary"), file);
    return file;
}

// Once: a data folder with a library of kLibraryTitles titles and, below its
// music folder, an empty file for each of the 20,000 iTunes tracks (the scan
// tells new from missing by whether the file is there).
void OpenScanLibrary()
{
    static std::unique_ptr<QTemporaryDir> home;
    if (!home) {
        const QByteArray base = qgetenv("MMK_BENCH_DIR");
        home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                                               + QStringLiteral("/mmk-bench-itunesscan-XXXXXX"));
        qputenv("XDG_DATA_HOME", (home->path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home->path() + QStringLiteral("/config")).toUtf8());
        const QString root = home->path() + QStringLiteral("/music");
        for (int i = 1; i <= 2 * kLibraryTitles; ++i) {
            const QString file = TrackPath(root, i);
            QDir().mkpath(QFileInfo(file).path());
            QFile f(file);
            if (f.open(QIODevice::WriteOnly))
                f.close();
        }
        OpenConnection();
        bench::FillLibrary(kLibraryTitles, kAlbums, kArtists, root);
        GlobalConnection->Execute(QStringLiteral("ANALYZE"));
        GlobalConnection->CommitTrans();
        bench::CloseLibrary();
        UseLibrary("scan", SimulatedLibrary(root, 2 * kLibraryTitles, 0, 0));
    }
    OpenConnection();
}

void BM_QuickSyncScan20000(benchmark::State& state)
{
    OpenScanLibrary();
    size_t newFiles = 0, missing = 0;
    for (auto _ : state) {
        TiTunesAccess access;
        TITunesQuickSync sync;
        if (!sync.Scan(access))
            state.SkipWithError("the simulated iTunes could not be read");
        newFiles = size_t(sync.NewFiles.size());
        missing = size_t(sync.MissingFiles.size());
    }
    state.counters["new"] = double(newFiles);
    state.counters["missing"] = double(missing);
    bench::CloseLibrary();
}
BENCHMARK(BM_QuickSyncScan20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same comparison as "mmkcli itunes diff": the access object's lists alone.
void BM_DifferenceLists20000(benchmark::State& state)
{
    OpenScanLibrary();
    size_t newFiles = 0;
    for (auto _ : state) {
        TiTunesAccess access;
        TITunesFileList files;
        QStringList newIds, missingIds, missingFiles;
        access.GetNewAndDeletedFilesFromITunes(files, newIds, missingIds, missingFiles);
        newFiles = size_t(files.size());
    }
    state.counters["new"] = double(newFiles);
    bench::CloseLibrary();
}
BENCHMARK(BM_DifferenceLists20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupPlaylists200x100(benchmark::State& state)
{
    UseLibrary("backup", SimulatedLibrary(QStringLiteral("/music"), 2000, 200, 100));
    TITunesPlaylistExporter model;
    model.LoadFolders();
    QTemporaryDir target;
    size_t written = 0;
    for (auto _ : state) {
        TITunesPlaylistBackup backup;
        backup.KeepFolderStructure = false;
        backup.BeginRun(target.path());
        written = 0;
        for (const auto& entry : model.FolderAccess->Items())
            if (!entry->IsFolder && !backup.SavePlaylistFile(*entry).isEmpty())
                ++written;
    }
    state.counters["files"] = double(written);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(written) * 100);
}
BENCHMARK(BM_BackupPlaylists200x100)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
