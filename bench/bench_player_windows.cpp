// The player's list windows offscreen:
//   the playlist editor window with 10,000 entries: loading its playlist, the
//   first paint of the shown window, and each keystroke of the quick filter
//   from the edit's change to the repainted window (median, 99th percentile,
//   worst; target: median below 30 ms);
//   one drop of 1,000 entries of another playlist window into a window of
//   10,000 (the drop as the user makes it, to the repainted window);
//   the play-history window with 2,000 entries: building the window with
//   its list and the first paint, and refreshing the list.
//   bench_player_windows [--benchmark_* options]
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "player/PlayInfo.h"
#include "player/PlaylistEditor.h"
#include "player/ui/PlayInfoForm.h"
#include "player/ui/PlaylistEditorForm.h"
#include "player/ui/PlaylistPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kEntries = 10000;
constexpr int kHistory = 2000;

struct TBench {
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<QApplication> app;
    bool ready = false;
};

TBench g_bench;

TBench& Bench()
{
    TBench& b = g_bench;
    if (b.ready)
        return b;
    static int argc = 1;
    static char name[] = "bench_player_windows";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    b.app = std::make_unique<QApplication>(argc, argv);
    const QByteArray base = qgetenv("MMK_BENCH_DIR");
    b.home = std::make_unique<QTemporaryDir>((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base)) +
                                             QStringLiteral("/mmk-bench-playerwindows-XXXXXX"));
    qputenv("XDG_DATA_HOME", (b.home->path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (b.home->path() + QStringLiteral("/config")).toUtf8());
    OpenConnection();
    b.ready = true;
    return b;
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void Report(benchmark::State& state, const char* prefix, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double p) { return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * p))]; };
    state.counters[std::string(prefix) + "_median_ms"] = at(0.5);
    state.counters[std::string(prefix) + "_p99_ms"] = at(0.99);
    state.counters[std::string(prefix) + "_worst_ms"] = ms.back();
}

// A playlist file of kEntries titles with their texts and lengths (the
// files need not exist: the list shows them as missing).
QString WritePlaylist()
{
    const QString name = g_bench.home->path() + QStringLiteral("/big.m3u");
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    QByteArray text = "#EXTM3U\n";
    for (int i = 1; i <= kEntries; ++i)
        text += QStringLiteral("#EXTINF:%1,Artist %2 - Titel %3\n/music/Artist %2/Album %4/%3.mp3\n")
                    .arg(120 + i % 240)
                    .arg(i % 997)
                    .arg(i)
                    .arg(i % 3001)
                    .toUtf8();
    f.write(text);
    return name;
}

void BM_PlaylistEditorWindow(benchmark::State& state)
{
    Bench();
    const QString playlist = WritePlaylist();
    // What a user types into the filter: a title's number letter by letter,
    // erased again, then an artist.
    QStringList typed;
    for (const QString& word : {QStringLiteral("Titel 4711"), QStringLiteral("Artist 99")}) {
        for (int n = 1; n <= word.size(); ++n)
            typed << word.left(n);
        for (int n = int(word.size()) - 1; n >= 0; --n)
            typed << word.left(n);
    }
    std::vector<double> fill, paint, keys;
    for (auto _ : state) {
        auto form = std::make_unique<TPlaylistEditorForm>(1);
        QElapsedTimer t;
        t.start();
        form->OpenPlaylist(playlist);
        fill.push_back(Ms(t));
        t.restart();
        form->show();
        QApplication::processEvents();
        (void)form->grab();
        paint.push_back(Ms(t));
        for (const QString& text : typed) {
            t.restart();
            form->Panel()->SetFilterText(text);
            QApplication::processEvents();
            (void)form->grab();
            keys.push_back(Ms(t));
        }
        state.counters["entries"] = form->Editor()->Count();
        form->Editor()->SetChanged(false);
        form.reset();
        QApplication::processEvents();
    }
    Report(state, "fill", fill);
    Report(state, "first_paint", paint);
    Report(state, "filter_key", keys);
}
BENCHMARK(BM_PlaylistEditorWindow)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlaylistDropThousand(benchmark::State& state)
{
    Bench();
    const QString playlist = WritePlaylist();
    std::vector<double> drops;
    for (auto _ : state) {
        auto target = std::make_unique<TPlaylistEditorForm>(1);
        auto source = std::make_unique<TPlaylistEditorForm>(2);
        target->OpenPlaylist(playlist);
        source->OpenPlaylist(playlist);
        target->show();
        QApplication::processEvents();
        // The first 1,000 entries of the source, dragged as the view drags them.
        QModelIndexList rows;
        for (int r = 0; r < 1000; ++r)
            rows << source->Editor()->index(r, 0);
        std::unique_ptr<QMimeData> mime(source->Editor()->mimeData(rows));
        PPENode onto = target->Editor()->NodeAt(5000);
        QElapsedTimer t;
        t.start();
        const bool taken = target->Panel()->DropMime(mime.get(), onto, TDropMode::Below);
        QApplication::processEvents();
        (void)target->grab();
        drops.push_back(Ms(t));
        state.counters["entries_after"] = target->Editor()->Count();
        state.counters["taken"] = taken ? 1 : 0;
        target->Editor()->SetChanged(false);
        source->Editor()->SetChanged(false);
        target.reset();
        source.reset();
        QApplication::processEvents();
    }
    Report(state, "drop_1000", drops);
}
BENCHMARK(BM_PlaylistDropThousand)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HistoryWindow(benchmark::State& state)
{
    Bench();
    std::vector<double> build, refresh;
    TPlayInfo history;
    history.History.Clear();
    for (int i = 0; i < kHistory; ++i) {
        auto item = std::make_unique<TPlayInfoItem>(QStringLiteral("/music/Artist %1/%2.mp3").arg(i % 300).arg(i), 46000.0 - i / 1440.0);
        item->Title = QStringLiteral("Titel %1").arg(i);
        item->Artist = QStringLiteral("Artist %1").arg(i % 300);
        item->Album = QStringLiteral("Album %1").arg(i % 700);
        item->Duration = (120 + i % 240) / 86400.0;
        history.History.Add(std::move(item));
    }
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto w = std::make_unique<TPlayInfoForm>(&history);
        w->show();
        QApplication::processEvents();
        (void)w->grab();
        build.push_back(Ms(t));
        t.restart();
        w->RefreshList();
        QApplication::processEvents();
        (void)w->grab();
        refresh.push_back(Ms(t));
        state.counters["rows"] = w->List()->topLevelItemCount();
        w.reset();
        QApplication::processEvents();
    }
    history.Changed = false;
    history.History.Clear();
    Report(state, "open_and_paint", build);
    Report(state, "refresh", refresh);
}
BENCHMARK(BM_HistoryWindow)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    FreeGlobalConnection();
    // The application goes before the program's static objects do.
    if (g_bench.app) {
        QApplication::processEvents();
        g_bench.app.reset();
    }
    benchmark::Shutdown();
    return 0;
}
