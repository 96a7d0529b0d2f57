// Folder scan at scale: 10,000 one-second MP3 files (1,000 album folders of
// 10 titles; a fifth of the artists already in the library) scanned into a
// generated library of 100,000 committed titles. One iteration, because the
// scanned files stay in the library; the per-folder commits are part of the
// figure. The files are one encoded tone, copied and retagged by mutagen.
#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "BenchLibrary.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/RowLookup.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kFolders = 1000;
constexpr int kPerFolder = 10;
QTemporaryDir* g_dir = nullptr;
QString g_music, g_target;

// Tools may take long on 10,000 files; what they complain about is shown.
bool RunTool(const QString& program, const QStringList& args) { return bench::RunTool(program, args, 600000, true); }

// Copies the tone into every folder and tags each copy in one Python run.
bool MakeFiles(const QString& tone)
{
    static const char* const kRetag = R"(
import os, sys
from mutagen.easyid3 import EasyID3
root, folders, per = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(sys.argv[4], 'rb').read()
for f in range(folders):
    # Every fifth album belongs to an artist the library knows already.
    artist = ('Artist Nümber %d of the Night' % (f + 1)) if f % 5 == 0 else ('Scanned Band %d' % f)
    d = os.path.join(root, 'Band %d' % f, 'Record %d' % f)
    os.makedirs(d, exist_ok=True)
    for t in range(per):
        p = os.path.join(d, '%02d.mp3' % (t + 1))
        with open(p, 'wb') as out:
            out.write(data)
        tag = EasyID3()
        tag['artist'] = artist
        tag['album'] = 'Record %d' % f
        tag['title'] = 'Track %d of record %d' % (t + 1, f)
        tag['tracknumber'] = str(t + 1)
        tag.save(p)
)";
    return RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QLatin1String(kRetag), g_music, QString::number(kFolders),
                                                        QString::number(kPerFolder), tone});
}

bool Prepare()
{
    g_dir = bench::MakeHome(QStringLiteral("mmkbenchlarge-XXXXXX"));
    const QString d = g_dir->path();
    const QString wav = d + QStringLiteral("/tone.wav"), mp3 = d + QStringLiteral("/tone.mp3");
    if (!RunTool(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"),
                                        QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), wav, QStringLiteral("synth"),
                                        QStringLiteral("1"), QStringLiteral("sine"), QStringLiteral("440")}) ||
        !RunTool(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("64"), wav, mp3}))
        return false;
    g_music = d + QStringLiteral("/music");
    g_target = d + QStringLiteral("/library");
    if (!MakeFiles(mp3))
        return false;
    QFile::remove(wav);
    QFile::remove(mp3);
    if (!bench::OpenLibrary())
        return false;
    bench::FillLibrary(100000, 10000, 2000, d + QStringLiteral("/committed"));
    return true;
}

void BM_ScanTenThousandIntoHundredThousand(benchmark::State& state)
{
    for (auto _ : state) {
        TMerge m;
        m.CommitTargetFolder = g_target;
        m.SetUnknownArtistText(QStringLiteral("Unknown Artist"));
        m.SetUnknownAlbumText(QStringLiteral("Unknown Album"));
        m.ScanFolder(g_music, true, 4, 2, 1);
        state.counters["imported"] = m.ImportedFileCount;
        state.counters["expected"] = m.ExpectedFileCount;
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kPerFolder);
}

BENCHMARK(BM_ScanTenThousandIntoHundredThousand)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, Prepare, QStringLiteral("could not prepare the files (sox, lame and python3-mutagen are needed)"),
                                [] { delete g_dir; });
}
