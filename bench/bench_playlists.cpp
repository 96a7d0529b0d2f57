// Playlists at scale, each beside the same statements run bare through the
// SQLite C API: reading and resolving a 10,000-entry M3U8 against the
// generated 100,000-title library, the editor's sort and removal of
// duplicates over 10,000 entries, a path change over 100,000 titles, and
// 1,000 registered lists writing their PlaylistInfo rows.
#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "BenchLibrary.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "player/PathChange.h"
#include "player/PlaylistEditor.h"
#include "player/PlaylistTool.h"
#include "tags/MP3List.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_root, g_list;
QStringList g_listFiles;

void CommitOuter()
{
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
}

QString TitleFile(int i)
{
    // As bench::FillLibrary names them: 8,000 albums of 2,000 artists.
    const int album = (i - 1) % 8000 + 1;
    const int artist = (album - 1) % 2000 + 1;
    return QStringLiteral("%1/Artist %2/Album %3/%4.mp3").arg(g_root).arg(artist).arg(album).arg(i);
}

void WriteFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
}

bool Prepare()
{
    g_dir = bench::MakeHome(QStringLiteral("mmkbench-playlists-XXXXXX"));
    if (!bench::OpenLibrary())
        return false;
    g_root = g_dir->path() + QStringLiteral("/music");
    bench::FillLibrary(100000, 8000, 2000, g_root);
    // A 10,000-entry list: every tenth title, relative to the list's folder.
    QString text = QStringLiteral("#EXTM3U\r\n");
    for (int i = 1; i <= 10000; ++i)
        text += QStringLiteral("#EXTINF:180,Title %1\r\n").arg(i) + TitleFile(i * 10).mid(g_root.size() + 1) + QStringLiteral("\r\n");
    g_list = g_root + QStringLiteral("/big.m3u8");
    WriteFile(g_list, text);
    // 1,000 lists of 20 titles, registered as playlists.
    auto md = CreateQuery(TQueryMode::Editable);
    md->SQL = QStringLiteral("insert into metadata (DataID, DataType, filename, isPlaylist, main, deleted, preview) values (?, 3, ?, 1, 1, 0, 0)");
    for (int l = 0; l < 1000; ++l) {
        QString t = QStringLiteral("#EXTM3U\r\n");
        for (int k = 0; k < 20; ++k)
            t += QStringLiteral("#EXTINF:1,x\r\n") + TitleFile(l * 97 + k * 13 + 1) + QStringLiteral("\r\n");
        const QString file = g_dir->path() + QStringLiteral("/lists/%1.m3u").arg(l);
        WriteFile(file, t);
        g_listFiles << file;
        md->Params = {l + 1, file};
        md->ExecSQL();
    }
    CommitOuter();
    return true;
}

// ---- Reading and resolving ---------------------------------------------------------------

void BM_ReadAndResolveList10000(benchmark::State& state)
{
    int resolved = 0;
    for (auto _ : state) {
        TPlaylistTool tool(-1, QString(), g_list);
        tool.UpdateTitles();
        resolved = int(std::count_if(tool.Tracks.begin(), tool.Tracks.end(), [](const auto& t) { return t != nullptr; }));
    }
    state.counters["resolved"] = resolved;
}

void BindText(sqlite3_stmt* st, int index, const QString& s)
{
    sqlite3_bind_text16(st, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

void BM_ReadAndResolveList10000Bare(benchmark::State& state)
{
    sqlite3* db = GlobalConnection->Handle();
    sqlite3_stmt *bySource = nullptr, *byFile = nullptr, *row = nullptr;
    sqlite3_prepare_v2(db, "select trackid, refid from title where (sourcefilename = ? collate unicode_ci)", -1, &bySource, nullptr);
    sqlite3_prepare_v2(db, "select trackid, refid from title where (filename = ? collate unicode_ci)", -1, &byFile, nullptr);
    sqlite3_prepare_v2(db,
                       "select title.*, album.albumname, album.folderid, album.discnumber, album.disccount, album.trackcount,"
                       " album.sampler, album.albumartist, album.mbid, album.dgid, album.reviewed, album.complete, artist.artistname,"
                       " artist.mbid, artist.dgid, folders.foldername, folders.includeartist, folders.includealbum, folders.usegenre,"
                       " folders.subcategories, folders.samplerfolder, folders.OverrideMask, folders.Userdefined, folders.MaskPath"
                       " from title, album, artist, folders where title.deleted = 0 and title.main=1 and album.deleted = 0"
                       " and album.main=1 and artist.deleted = 0 and artist.main=1 and album.albumid = title.albumid"
                       " and artist.artistid = title.artistid and folders.folderid = album.folderid and title.trackid = ?",
                       -1, &row, nullptr);
    QStringList entries;
    for (int i = 1; i <= 10000; ++i)
        entries << TitleFile(i * 10);
    int resolved = 0;
    for (auto _ : state) {
        resolved = 0;
        for (const QString& e : entries) {
            int id = -1;
            for (sqlite3_stmt* st : {bySource, byFile}) {
                BindText(st, 1, e);
                if (sqlite3_step(st) == SQLITE_ROW)
                    id = sqlite3_column_int(st, 0);
                sqlite3_reset(st);
                if (id != -1)
                    break;
            }
            if (id == -1)
                continue;
            sqlite3_bind_int(row, 1, id);
            if (sqlite3_step(row) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(row); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text16(row, c));
                ++resolved;
            }
            sqlite3_reset(row);
        }
    }
    for (sqlite3_stmt* st : {bySource, byFile, row})
        sqlite3_finalize(st);
    state.counters["resolved"] = resolved;
}

// ---- The editor -----------------------------------------------------------------------------

QList<RPENodeData> EditorEntries()
{
    std::mt19937 rng(5);
    QList<RPENodeData> list;
    for (int i = 0; i < 10000; ++i) {
        RPENodeData d;
        const int t = int(rng() % 7000) + 1;
        d.FileName = TitleFile(t);
        d.Artist = bench::GenArtistName(t % 2000);
        d.Album = bench::GenAlbumName(t % 8000);
        d.Title = bench::GenTitleName(t);
        d.DisplayText = d.Title;
        d.Duration = 180 / 86400.0;
        d.Scanned = true;
        list << d;
    }
    return list;
}

// Each run on a new editor holding the 10,000 entries (made untimed).
void EditorRuns(benchmark::State& state, const std::function<void(TPlaylistEditor&)>& op)
{
    const QList<RPENodeData> entries = EditorEntries();
    int left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TPlaylistEditor ed(QStringLiteral("bench"), false);
        ed.DropFromPlaylist(entries, nullptr, TDropMode::Nowhere);
        ed.ClearSelection();
        state.ResumeTiming();
        op(ed);
        left = ed.Count();
    }
    state.counters["left"] = left;
}

void BM_EditorSort10000(benchmark::State& state)
{
    EditorRuns(state, [](TPlaylistEditor& ed) { ed.Sort(TPlaylistEditor::KeyTags, false); });
}

void BM_EditorRemoveDuplicates10000(benchmark::State& state)
{
    EditorRuns(state, [](TPlaylistEditor& ed) { ed.RemoveDuplicates(TPlaylistEditor::KeyTags, false); });
}

// The comparisons alone, as a plain sort of the keys.
void BM_EditorSort10000Bare(benchmark::State& state)
{
    const QList<RPENodeData> entries = EditorEntries();
    for (auto _ : state) {
        QStringList keys;
        for (const RPENodeData& d : entries)
            keys << d.Artist + QLatin1Char('\t') + d.Album + QLatin1Char('\t') + d.Title;
        std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return CompareTextWide(a, b) < 0; });
        benchmark::DoNotOptimize(keys);
    }
}

// ---- The path change ---------------------------------------------------------------------------

void BM_PathChange100000Titles(benchmark::State& state)
{
    bool forth = true;
    int changed = 0;
    for (auto _ : state) {
        TPathChange c;
        c.Source = forth ? g_root : g_root + QStringLiteral("-moved");
        c.Target = forth ? g_root + QStringLiteral("-moved") : g_root;
        c.ChangePaths(QStringLiteral("title"), true);
        changed = c.ChangeCount;
        forth = !forth;
    }
    state.counters["changed"] = changed;
}

void BM_PathChange100000TitlesBare(benchmark::State& state)
{
    sqlite3* db = GlobalConnection->Handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "update title set filename = ?2 || substr(filename, length(?1) + 1) "
                           "where substr(filename, 1, length(?1)) = ?1 collate unicode_ci", -1, &st, nullptr);
    bool forth = true;
    for (auto _ : state) {
        const QString from = forth ? g_root : g_root + QStringLiteral("-moved");
        const QString to = forth ? g_root + QStringLiteral("-moved") : g_root;
        BindText(st, 1, from);
        BindText(st, 2, to);
        sqlite3_step(st);
        sqlite3_reset(st);
        CommitOuter();
        forth = !forth;
    }
    sqlite3_finalize(st);
}

// ---- 1,000 lists and their PlaylistInfo rows -------------------------------------------------------

void BM_UpdateThousandLists(benchmark::State& state)
{
    for (auto _ : state) {
        for (int l = 0; l < g_listFiles.size(); ++l) {
            TPlaylistTool tool(l + 1, g_listFiles.at(l), g_listFiles.at(l));
            tool.SetComputeNewPaths(false);
            tool.Update();
        }
        CommitOuter();
    }
    state.counters["rows"] = QueryCount(QStringLiteral("select count(*) as anz from PlaylistInfo"));
}

void BM_UpdateThousandListsBare(benchmark::State& state)
{
    sqlite3* db = GlobalConnection->Handle();
    sqlite3_stmt *del = nullptr, *find = nullptr, *ins = nullptr;
    sqlite3_prepare_v2(db, "delete from PlaylistInfo where DataID = ?", -1, &del, nullptr);
    sqlite3_prepare_v2(db, "select trackid from title where filename = ? collate unicode_ci", -1, &find, nullptr);
    sqlite3_prepare_v2(db, "insert into PlaylistInfo (DataID, TrackID) values (?, ?)", -1, &ins, nullptr);
    for (auto _ : state) {
        for (int l = 0; l < 1000; ++l) {
            sqlite3_bind_int(del, 1, l + 1);
            sqlite3_step(del);
            sqlite3_reset(del);
            for (int k = 0; k < 20; ++k) {
                BindText(find, 1, TitleFile(l * 97 + k * 13 + 1));
                const int id = sqlite3_step(find) == SQLITE_ROW ? sqlite3_column_int(find, 0) : -1;
                sqlite3_reset(find);
                sqlite3_bind_int(ins, 1, l + 1);
                sqlite3_bind_int(ins, 2, id);
                sqlite3_step(ins);
                sqlite3_reset(ins);
            }
        }
        CommitOuter();
    }
    for (sqlite3_stmt* st : {del, find, ins})
        sqlite3_finalize(st);
}

BENCHMARK(BM_ReadAndResolveList10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadAndResolveList10000Bare)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EditorSort10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EditorSort10000Bare)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EditorRemoveDuplicates10000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PathChange100000Titles)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_PathChange100000TitlesBare)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_UpdateThousandLists)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UpdateThousandListsBare)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, Prepare, QStringLiteral("could not prepare the library"), [] { delete g_dir; });
}
