// Commit run figures, as a timed program:
//  1. the 1,000 corpus titles (scripts/make_corpus.sh, default /work/corpus or
//     MMK_CORPUS) imported and committed into an empty library folder in
//     copy mode (copied, renamed by the folder template, tags written through
//     the safe tag write, the batch synced before its rows are committed),
//     beside the floor: a python3-mutagen loop that writes one tag into
//     each file of a copy of the corpus (no sync). The ratio should stay
//     <= 3. The commit's peer, beets (`beet import` with copy, write and a
//     path template, then `beet write -f`), took 15 s for the same corpus
//     on the machine these figures come from; it is quoted, not run;
//  2. a generated library of 100,000 committed titles with 1,000 previews:
//     the whole run and its finalisation (from "Abschließende Schritte" on);
//     left out with --corpus-only.
// Everything happens below a temporary home; nothing else is touched.
#include "BenchLibrary.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "import/Merge.h"
#include "import/MergeCommitRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QStringList AudioFiles(const QString& folder)
{
    QStringList r;
    QDirIterator it(folder, {"*.mp3", "*.flac", "*.ogg", "*.m4a"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    r.sort();
    return r;
}

bool CopyTree(const QString& from, const QString& to)
{
    QProcess p;
    p.start(QStringLiteral("cp"), {QStringLiteral("-a"), from, to});
    return p.waitForFinished(600000) && p.exitCode() == 0;
}

double CorpusCommit(const QString& home, double& floorSeconds, int& files)
{
    const QString corpus = qEnvironmentVariable("MMK_CORPUS", QStringLiteral("/work/corpus"));
    const QString src = home + QStringLiteral("/corpus");
    if (!CopyTree(corpus, src)) {
        std::fprintf(stderr, "cannot copy the corpus %s (build it with scripts/make_corpus.sh)\n", qPrintable(corpus));
        return -1;
    }
    const QStringList list = AudioFiles(src);
    files = int(list.size());
    {
        TMerge m;
        m.CommitTargetFolder = home + QStringLiteral("/library");
        m.SetUnknownArtistText(QStringLiteral("Unknown Artist"));
        m.SetUnknownAlbumText(QStringLiteral("Unknown Album"));
        m.ScanFolder(src, true, 4, 2, 1);
    }
    TMerge m;
    m.CommitTargetFolder = home + QStringLiteral("/library");
    m.SetUnknownArtistText(QStringLiteral("Unknown Artist"));
    m.SetUnknownAlbumText(QStringLiteral("Unknown Album"));
    m.SaveTags = false;
    QElapsedTimer t;
    t.start();
    m.CommitPreview();
    const double commitSeconds = t.nsecsElapsed() / 1e9;
    std::printf("commit: %d titles committed, %d failed\n", m.CommittedTitleCount, m.FailedTitleCount);

    // The floor: mutagen writes one tag into each file of a fresh copy.
    const QString floorCopy = home + QStringLiteral("/floor");
    if (!CopyTree(corpus, floorCopy))
        return -1;
    static const char* const kMutagenLoop = R"(
import os, sys, mutagen
n = 0
for root, dirs, names in os.walk(sys.argv[1]):
    for name in names:
        f = mutagen.File(os.path.join(root, name), easy=True)
        if f is None:
            continue
        if f.tags is None:
            f.add_tags()
        f['title'] = 'Floor %d' % n
        f.save()
        n += 1
print(n)
)";
    QProcess python;
    t.restart();
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kMutagenLoop), floorCopy});
    if (!python.waitForFinished(600000) || python.exitCode() != 0) {
        std::fprintf(stderr, "the mutagen loop failed (python3-mutagen): %s\n", python.readAllStandardError().constData());
        return -1;
    }
    floorSeconds = t.nsecsElapsed() / 1e9;
    std::printf("mutagen floor: %s files tagged\n", python.readAllStandardOutput().trimmed().constData());
    return commitSeconds;
}

void Finalisation(const QString& home)
{
    const QString music = home + QStringLiteral("/big/");
    QDir().mkpath(music);
    bench::FillLibrary(100000, 10000, 2000, music);
    // 1,000 previews with real (tiny) files: copies of one corpus file.
    const QStringList corpus = AudioFiles(home + QStringLiteral("/corpus"));
    const QString seed = corpus.isEmpty() ? QString() : corpus.first();
    const QString previews = home + QStringLiteral("/previews/");
    QDir().mkpath(previews);
    GlobalConnection->Execute(QStringLiteral("update title set preview = 1 where trackid <= 1000"));
    for (int i = 1; i <= 1000; ++i) {
        const QString f = previews + QStringLiteral("p%1.").arg(i) + QFileInfo(seed).suffix();
        QFile::copy(seed, f);
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("update title set filename = ? where trackid = %1").arg(i);
        q->Params = {f};
        q->ExecSQL();
    }
    GlobalConnection->CommitTrans();
    TMerge m;
    m.CommitTargetFolder = home + QStringLiteral("/biglib");
    m.SaveTags = false;
    QElapsedTimer t, fin;
    bool inFinal = false;
    m.OnStatus = [&](const QString& s) {
        if (!inFinal && s.startsWith(QStringLiteral("Abschlie"))) {
            inFinal = true;
            fin.start();
        }
    };
    t.start();
    m.CommitPreview();
    const double total = t.nsecsElapsed() / 1e9;
    const double final = inFinal ? fin.nsecsElapsed() / 1e9 : -1;
    std::printf("100,000-title library, 1,000 previews: run %.2f s, finalisation %.2f s (%d committed, %d failed)\n", total,
                final, m.CommittedTitleCount, m.FailedTitleCount);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/mmkbench-commit-XXXXXX"));
    const QString home = dir.path();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    if (!OpenConnection()) {
        std::fprintf(stderr, "cannot open the library\n");
        return 1;
    }
    SetActiveSimilarityFactor(1.0);
    double floor = 0;
    int files = 0;
    const double commit = CorpusCommit(home, floor, files);
    if (commit < 0)
        return 1;
    std::printf("corpus: %d files, commit %.2f s, mutagen floor %.2f s, ratio %.2f (limit 3); "
                "beets (quoted, not run) 15 s, ratio %.2f (limit below 1)\n",
                files, commit, floor, floor > 0 ? commit / floor : 0.0, commit / 15.0);
    if (app.arguments().contains(QStringLiteral("--corpus-only")))
        return 0;
    // The second figure on a library of its own.
    FreeGlobalConnection();
    QFile::remove(home + QStringLiteral("/.local/share/MeloMK/Melomark.db3"));
    if (!OpenConnection()) {
        std::fprintf(stderr, "cannot open the second library\n");
        return 1;
    }
    Finalisation(home);
    return 0;
}
