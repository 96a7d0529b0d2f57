// Commit run figures, as a timed program:
//  1. the 1,000 corpus titles (scripts/make_corpus.sh, default /work/corpus or
//     MMK_CORPUS) imported and committed into an empty library folder (copy
//     and tag write), beside a bare loop that copies each file with a sync
//     and saves the same fields through TagLib; the ratio should stay <= 3;
//  2. a generated library of 100,000 committed titles with 1,000 previews:
//     the whole run and its finalisation (from "Abschließende Schritte" on).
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

#include <taglib/fileref.h>
#include <taglib/tag.h>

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

double CorpusCommit(const QString& home, double& bareSeconds, int& files)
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

    // The bare loop: a synced copy and a TagLib save of the same fields.
    const QString bare = home + QStringLiteral("/bare/");
    QDir().mkpath(bare);
    t.restart();
    int n = 0;
    for (const QString& f : list) {
        const QString target = bare + QString::number(++n) + QLatin1Char('.') + QFileInfo(f).suffix();
        if (mmkcommit::SafeCopyFile(f, target, nullptr) != 0)
            continue;
        TagLib::FileRef ref(QFile::encodeName(target).constData());
        if (ref.isNull() || !ref.tag())
            continue;
        TagLib::Tag* tag = ref.tag();
        const QString title = TStringToQString(tag->title());
        tag->setArtist(tag->artist());
        tag->setAlbum(tag->album());
                tag->setTitle(QStringToTString(title));
        tag->setTrack(tag->track());
        tag->setGenre(tag->genre());
        tag->setYear(tag->year());
        ref.save();
    }
    bareSeconds = t.nsecsElapsed() / 1e9;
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
        auto q = CreateQuery(2);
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
    double bare = 0;
    int files = 0;
    const double commit = CorpusCommit(home, bare, files);
    if (commit < 0)
        return 1;
    std::printf("corpus: %d files, commit %.2f s, bare copy+sync+TagLib save %.2f s, ratio %.2f (limit 3)\n", files, commit, bare,
                bare > 0 ? commit / bare : 0.0);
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
