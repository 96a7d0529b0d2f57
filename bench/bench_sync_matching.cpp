// The synchronisation's matching at scale: ScoreAlbumMatch of a 20-track
// local album against 300 catalogue albums of 10 to 25 tracks (median ms per
// album, first call and answered from the cache), and MatchAlbumList for 40
// local albums against the same 300. Beside it, the same track scoring in
// plain Python with difflib's ratio as the name similarity, as the floor a
// straightforward script reaches (bench_sync_matching.py, run when python3
// is there).
//
//   bench_sync_matching [--runs N]
#include "online/SyncMatching.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes the samples by copy, so sorting leaves the caller's order alone. An even count yields the
// upper of the two middle values: for four samples it is index 2, the third smallest. No samples
// give 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const QStringList kWords = {QStringLiteral("light"),  QStringLiteral("harbour"), QStringLiteral("river"), QStringLiteral("night"),
                            QStringLiteral("paper"),  QStringLiteral("stone"),   QStringLiteral("silver"), QStringLiteral("morning"),
                            QStringLiteral("fire"),   QStringLiteral("northern"), QStringLiteral("garden"), QStringLiteral("winter"),
                            QStringLiteral("echo"),   QStringLiteral("signal"),  QStringLiteral("lantern"), QStringLiteral("drift")};

// Draws with replacement, so a word may repeat within one name. Every draw advances the shared
// generator, which makes the order of calls part of the test data.
QString Name(QRandomGenerator& g, int words)
{
    QStringList w;
    for (int i = 0; i < words; ++i)
        w << kWords[int(g.bounded(kWords.size()))];
    return w.join(QLatin1Char(' '));
}

// Returns a new album that the caller must take over. Track ids are libraryId * 100 + i, so albums
// with different library ids stay apart as long as they have fewer than 100 tracks: album 2 starts
// at 200.
TAlbumItem* Album(QRandomGenerator& g, const QString& id, int tracks, int libraryId)
{
    auto* a = new TAlbumItem(id);
    a->Title = Name(g, 2);
    a->LibraryAlbumID = libraryId;
    for (int i = 0; i < tracks; ++i) {
        auto* t = new TTrackItem(id + QString::number(i));
        t->Title = Name(g, 3);
        t->TrackNumber = i + 1;
        // Durations are fractions of a day. The draw gives 120 to 419 seconds, and 180 seconds
        // becomes about 0.00208.
        t->Duration = (120 + g.bounded(300)) / 86400.0;
        t->LibraryTrackID = libraryId * 100 + i;
        a->Tracks->Add(t);
    }
    a->TrackCount = tracks;
    return a;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLatin1(argv[i]) == QLatin1String("--runs"))
            runs = std::max(1, atoi(argv[i + 1]));
    // The fixed seed gives the same titles, track counts and durations on every run, so timings of
    // two builds compare like with like.
    QRandomGenerator g(71);
    TAlbumList online;
    for (int i = 0; i < 300; ++i)
        online.Add(Album(g, QStringLiteral("o%1").arg(i), 10 + int(g.bounded(16)), -1));
    std::unique_ptr<TAlbumItem> local(Album(g, QStringLiteral("l"), 20, 1));

    std::vector<double> first, cached;
    for (int r = 0; r < runs; ++r) {
        // Without this, rounds after the first would find their pairs already scored and the
        // "first" samples would measure the cache. Each round adds 300 samples to both lists,
        // 1,500 each with the default five runs.
        TMatchCache::Instance().Clear();
        for (const TAlbumItem* o : online) {
            QElapsedTimer t;
            t.start();
            ScoreAlbumMatch(*local, *o, true);
            first.push_back(t.nsecsElapsed() / 1e6);
            t.start();
            ScoreAlbumMatch(*local, *o, true);
            cached.push_back(t.nsecsElapsed() / 1e6);
        }
    }
    std::printf("ScoreAlbumMatch 20 tracks vs 10..25: first %.3f ms, cached %.4f ms (median per album)\n", Median(first), Median(cached));

    TAlbumList locals;
    // Library ids run from 1 to 40 and track counts from 8 to 21.
    for (int i = 0; i < 40; ++i)
        locals.Add(Album(g, QStringLiteral("l%1").arg(i), 8 + int(g.bounded(14)), i + 1));
    std::vector<double> lists, listsCached;
    for (int r = 0; r < runs; ++r) {
        // Drops what the previous round left behind, so the first list call of each round has to
        // score afresh and the second one shows the refresh.
        TMatchCache::Instance().Clear();
        QElapsedTimer t;
        t.start();
        MatchAlbumList(locals, online, {});
        lists.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        MatchAlbumList(locals, online, {});
        listsCached.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("MatchAlbumList 40 local vs 300 online: %.1f ms, refresh from the cache %.1f ms (median)\n", Median(lists), Median(listsCached));

    const QString script = QStringLiteral(MMK_SOURCE_DIR "/bench/bench_sync_matching.py");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {script});
    // False when python3 cannot be started or needs more than ten minutes; the comparison is then
    // left out and the exit code stays 0.
    if (py.waitForFinished(600000))
        std::printf("%s", py.readAllStandardOutput().constData());
    return 0;
}
