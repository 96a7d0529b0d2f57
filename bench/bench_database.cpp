// The library database at scale: a generated library of 100,000 titles, 8,000
// albums and 2,000 artists. Measures opening it (OpenConnection with pragmas
// and version check) and 10,000 name lookups through the collations
// unicode_ci and unicode_ciAlb, as the import's row lookups run them.
//
// The library is built once per run in a temporary data folder
// ($MMK_BENCH_DIR or the system's temporary folder).
#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

constexpr int kArtists = 2000;
constexpr int kAlbums = 8000;
constexpr int kTitles = 100000;
constexpr int kLookups = 10000;

QString ArtistName(int i) { return QStringLiteral("Artist Nümber %1 of the Night").arg(i); }
QString AlbumName(int i) { return QStringLiteral("Greatest Hits Vol. %1 (Disc %2)").arg(i / 2 + 1).arg(i % 2 + 1); }
QString TitleName(int i) { return QStringLiteral("%1 - Song Title Ärger %2").arg(i % 20 + 1, 2, 10, QLatin1Char('0')).arg(i); }

void Bind(sqlite3_stmt* st, int index, const QString& s)
{
    sqlite3_bind_text16(st, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

void Run(sqlite3_stmt* st)
{
    sqlite3_step(st);
    sqlite3_reset(st);
}

void EndRun()
{
    FreeGlobalConnection();
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 0);
}

// Creates the library once; later calls only make sure it is closed.
void PrepareLibrary()
{
    static std::unique_ptr<QTemporaryDir> home;
    if (home)
        return;
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base)) + QStringLiteral("/mmk-bench-db-XXXXXX"));
    qputenv("XDG_DATA_HOME", (home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    sqlite3* db = GlobalConnection->Handle();
    sqlite3_stmt* artist = nullptr;
    sqlite3_stmt* album = nullptr;
    sqlite3_stmt* title = nullptr;
    sqlite3_prepare_v2(db, "insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, ArtistNameKeyEx, main, deleted, preview) "
                           "values (?, ?, ?, ?, ?, 1, 0, 0)", -1, &artist, nullptr);
    sqlite3_prepare_v2(db, "insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, AlbumNameKeyEx, main, deleted, preview) "
                           "values (?, ?, 1, ?, ?, ?, ?, 1, 0, 0)", -1, &album, nullptr);
    sqlite3_prepare_v2(db, "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, filename, main, deleted, preview) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 0)", -1, &title, nullptr);
    for (int i = 1; i <= kArtists; ++i) {
        const QString n = ArtistName(i);
        sqlite3_bind_int(artist, 1, i);
        Bind(artist, 2, n);
        Bind(artist, 3, GetNameCI(n));
        Bind(artist, 4, GetNameKey(n, 1));
        Bind(artist, 5, GetNameKeyList(n, 1));
        Run(artist);
    }
    for (int i = 1; i <= kAlbums; ++i) {
        const QString n = AlbumName(i);
        sqlite3_bind_int(album, 1, i);
        sqlite3_bind_int(album, 2, (i - 1) % kArtists + 1);
        Bind(album, 3, n);
        Bind(album, 4, GetNameCI(n));
        Bind(album, 5, GetNameKey(n, 1));
        Bind(album, 6, GetNameKeyList(n, 1));
        Run(album);
    }
    for (int i = 1; i <= kTitles; ++i) {
        const QString n = TitleName(i);
        const int albumId = (i - 1) % kAlbums + 1;
        sqlite3_bind_int(title, 1, i);
        sqlite3_bind_int(title, 2, (albumId - 1) % kArtists + 1);
        sqlite3_bind_int(title, 3, albumId);
        Bind(title, 4, n);
        Bind(title, 5, GetNameCI(n));
        Bind(title, 6, GetNameKey(n, 1));
        Bind(title, 7, GetNameKeyList(n, 1));
        Bind(title, 8, QStringLiteral("/music/Artist %1/Album %2/%3.mp3").arg((albumId - 1) % kArtists + 1).arg(albumId).arg(i));
        Run(title);
    }
    sqlite3_finalize(artist);
    sqlite3_finalize(album);
    sqlite3_finalize(title);
    GlobalConnection->CommitTrans();
    GlobalConnection->Execute(QStringLiteral("ANALYZE"));
    GlobalConnection->CommitTrans();
    EndRun();
}

void BM_OpenLibrary(benchmark::State& state)
{
    PrepareLibrary();
    for (auto _ : state) {
        OpenConnection();
        state.PauseTiming();
        EndRun();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenLibrary)->Unit(benchmark::kMillisecond);

// 10,000 lookups of one kind: the names in another letter case (and, for
// albums, another spelling of the disc part), each through its own query
// object as the row lookups do.
void Lookups(benchmark::State& state, const QString& sql, const std::function<QString(int)>& name, int count)
{
    PrepareLibrary();
    OpenConnection();
    std::vector<QString> keys;
    keys.reserve(kLookups);
    for (int i = 0; i < kLookups; ++i)
        keys.push_back(name((i * 7919) % count + 1));
    long long found = 0;
    for (auto _ : state) {
        for (const QString& k : keys) {
            auto q = CreateQuery(1);
            q->SQL = sql;
            q->Params = {k};
            q->Open();
            found += q->RecordCount();
        }
    }
    state.counters["found_per_run"] = double(found) / double(state.iterations());
    state.counters["lookups_per_s"] = benchmark::Counter(double(kLookups), benchmark::Counter::kIsIterationInvariantRate);
    EndRun();
}

void BM_ArtistLookups_unicode_ci(benchmark::State& state)
{
    Lookups(state, QStringLiteral("select artistid from artist where ArtistNameCI = ? collate unicode_ci and main = 1 and deleted = 0"),
            [](int i) { return ArtistName(i).toLower(); }, kArtists);
}
BENCHMARK(BM_ArtistLookups_unicode_ci)->Unit(benchmark::kMillisecond);

void BM_AlbumLookups_unicode_ciAlb(benchmark::State& state)
{
    // "Vol. 7 (Disc 2)" is looked up as "VOL. 007 CD2": equal under unicode_ciAlb.
    Lookups(state, QStringLiteral("select albumid from album where AlbumNameCI = ? collate unicode_ciAlb and main = 1 and deleted = 0"),
            [](int i) { return QStringLiteral("GREATEST HITS VOL. %1 CD%2").arg(i / 2 + 1, 3, 10, QLatin1Char('0')).arg(i % 2 + 1); }, kAlbums);
}
BENCHMARK(BM_AlbumLookups_unicode_ciAlb)->Unit(benchmark::kMillisecond);

void BM_TitleLookups_unicode_ci(benchmark::State& state)
{
    Lookups(state, QStringLiteral("select trackid from title where TrackNameCI = ? collate unicode_ci and main = 1 and deleted = 0"),
            [](int i) { return TitleName(i).toLower(); }, kTitles);
}
BENCHMARK(BM_TitleLookups_unicode_ci)->Unit(benchmark::kMillisecond);

void BM_FileNameLookups_unicode_ci(benchmark::State& state)
{
    Lookups(state, QStringLiteral("select trackid from title where filename = ? collate unicode_ci"),
            [](int i) {
                const int albumId = (i - 1) % kAlbums + 1;
                return QStringLiteral("/MUSIC/ARTIST %1/ALBUM %2/%3.MP3").arg((albumId - 1) % kArtists + 1).arg(albumId).arg(i);
            },
            kTitles);
}
BENCHMARK(BM_FileNameLookups_unicode_ci)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
