// Folder scan of 1,000 short MP3 files (100 albums of 10 titles, one artist
// each) into a fresh library, MD5 off and on, and the second scan of one
// compilation folder (12 artists, one album), whose first pass is rolled
// back. The per-folder commits are part of every figure.
#include "BenchFiles.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/RowLookup.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Created by MakeFiles and deleted by the last function passed in main; deleting it removes the
// temporary folder with all generated files.
QTemporaryDir* g_dir = nullptr;
// Sibling folders below g_dir, set by MakeFiles before a scan can use them. The target lies
// outside both scanned folders, so a scan doesn't meet its own output.
QString g_music, g_sampler, g_target;

using bench::RunTool;

// Encodes the tone at 64 kbit/s with the given tags. The folder is created first, because lame
// only writes into an existing one.
bool Mp3(const QString& wav, const QString& out, const QString& artist, const QString& album, const QString& title)
{
    QDir().mkpath(QFileInfo(out).path());
    return RunTool(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("64"), QStringLiteral("--ta"),
                                            artist, QStringLiteral("--tl"), album, QStringLiteral("--tt"), title, wav, out});
}

// Builds both file trees and then opens the library. The first tool that fails ends it with false.
bool MakeFiles()
{
    g_dir = bench::MakeHome(QStringLiteral("mmkbench-XXXXXX"));
    const QString d = g_dir->path();
    const QString wav = d + QStringLiteral("/tone.wav");
    // One second of a 440 Hz sine, mono, is the source of all files; only their tags and paths
    // differ.
    if (!RunTool(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"),
                                        QStringLiteral("1"), wav, QStringLiteral("synth"), QStringLiteral("1"), QStringLiteral("sine"),
                                        QStringLiteral("440")}))
        return false;
    g_music = d + QStringLiteral("/music");
    g_sampler = d + QStringLiteral("/sampler");
    g_target = d + QStringLiteral("/library");
    // Both %1 markers take the album number. For a = 27 and t = 3 the file is B27/A27/3.mp3 by
    // "Band NrBx1": letter 27 % 26 = 1 is B, and 27 / 26 = 1 keeps the name apart from "Band
    // NrBx0" of album 1.
    for (int a = 0; a < 100; ++a)
        for (int t = 0; t < 10; ++t)
            if (!Mp3(wav, g_music + QStringLiteral("/B%1/A%1/%2.mp3").arg(a).arg(t), QStringLiteral("Band Nr%1x").arg(QChar(u'A' + a % 26)) + QString::number(a / 26),
                     QStringLiteral("Record %1").arg(a), QStringLiteral("Song %1 of %2").arg(t).arg(a)))
                return false;
    static const char* const kNames[] = {"Anna Berg", "Carl Dorn", "Eva Frost", "Gus Hale", "Ida Jones", "Kai Lund",
                                         "Mia Nash", "Otto Pohl", "Rita Sand", "Tom Ulm", "Vera Wolf", "Yan Zorn"};
    // All twelve files share one folder and one album but have an artist each, which makes the
    // folder a compilation. The bound must match the length of kNames.
    for (int i = 0; i < 12; ++i)
        if (!Mp3(wav, g_sampler + QStringLiteral("/%1.mp3").arg(i), QLatin1String(kNames[i]), QStringLiteral("Summer Hits"),
                 QStringLiteral("Hit %1").arg(i)))
            return false;
    QFile::remove(wav);
    return bench::OpenLibrary();
}

// Uses a new TMerge for each scan, so no state of the object carries over. The options are set
// before ScanFolder starts the work.
void Scan(const QString& folder, bool md5)
{
    TMerge m;
    m.CommitTargetFolder = g_target;
    m.SetUnknownArtistText(QStringLiteral("Unknown Artist"));
    m.SetUnknownAlbumText(QStringLiteral("Unknown Album"));
    m.CalcMD5 = md5;
    m.ScanFolder(folder, true, 4, 2, 1);
}

// Empties the library so that each iteration imports anew instead of meeting the titles of the one
// before. The clearing is committed here, outside the timed part.
void Fresh()
{
    TMerge m;
    m.ClearLibrary();
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
}

// The argument switches MD5: 0 is off, 1 is on.
void BM_ScanThousandFiles(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        Scan(g_music, state.range(0) != 0);
    }
    // 1000 is the 100 albums times 10 titles of MakeFiles and must change with them.
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_CompilationFolderTwoPasses(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        Scan(g_sampler, false);
    }
}

// Registers two variants, md5 0 and 1. The fixed iteration count keeps the framework from choosing
// its own number of these long scans.
BENCHMARK(BM_ScanThousandFiles)->Arg(0)->Arg(1)->ArgName("md5")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CompilationFolderTwoPasses)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Hands over the preparation, the message for its failure and the cleanup. Deleting g_dir is
// harmless if it is still null.
int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, MakeFiles, QStringLiteral("could not generate the files (sox and lame are needed)"),
                                [] { delete g_dir; });
}
