// The type-ahead name index over a generated library of 100,000 titles
// (8,000 albums, 2,000 artists):
//   the build of the index (time, and its memory as growth of the resident
//   size, beside the Part's estimate of 1.5 MB per 1,000 titles and the
//   size of the names in the library file);
//   500 names (100 artists, 100 albums, 300 titles) typed letter by letter,
//   one lookup per keystroke from the second letter on, in two passes over
//   all names: the match alone, then the whole lookup with its result items
//   (median, 99th percentile, worst),
//   beside a plain SQLite prefix search of the same texts over the three
//   name columns, each with an index (LIKE 'x%', at most 7 artists, 15
//   albums and 20 titles, as the lookup shows).
//   bench_lookup [--titles N] [--names N] [--dump FILE]   (names typed: a
//   fifth artists, a fifth albums, the rest titles; --dump writes every
//   keystroke's result rows and flags to FILE, and a few searches with an
//   exclusion word, so that two builds of the engine can be compared)
#include "BenchFiles.h"
#include "BenchLibrary.h"

#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "explorer/LookupTools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <time.h>
#include <utility>
#include <vector>

namespace {

qint64 RssKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// CPU time of the calling thread: on a loaded machine it shows what the
// lookup itself costs, beside the wall time that the user waits.
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct TSpread {
    double median = 0, p99 = 0, worst = 0;
};

TSpread Percentiles(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double p) { return ms[std::min(ms.size() - 1, size_t(double(ms.size()) * p))]; };
    std::printf("%-46s %6zu keystrokes  median %7.3f ms  p99 %7.3f ms  worst %7.3f ms\n", what, ms.size(), at(0.5), at(0.99),
                ms.back());
    return {at(0.5), at(0.99), ms.back()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int titles = 100000, count = 500;
    QString dumpPath;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--titles"))
            titles = std::max(1000, args.value(++i).toInt());
        else if (args[i] == QLatin1String("--names"))
            count = std::max(5, args.value(++i).toInt());
        else if (args[i] == QLatin1String("--dump"))
            dumpPath = args.value(++i);
    }
    std::unique_ptr<QTemporaryDir> home(bench::MakeHome(QStringLiteral("mmkbench-lookup-XXXXXX")));
    if (!bench::OpenLibrary()) {
        std::fprintf(stderr, "bench_lookup: the library could not be opened\n");
        return 1;
    }
    bench::FillLibrary(titles, titles / 12, titles / 50, QStringLiteral("/music"));
    GlobalConnection->Execute(QStringLiteral("ANALYZE"));
    GlobalConnection->CommitTrans();

    // The names typed: spread over the library.
    QStringList names = bench::Column("select ArtistName from artist where main = 1 order by artistid");
    QStringList typed;
    const int fifth = count / 5, rest = count - 2 * fifth;
    for (int i = 0; i < fifth; ++i)
        typed << names.value(i * int(names.size()) / fifth);
    names = bench::Column("select AlbumName from album where main = 1 order by albumid");
    for (int i = 0; i < fifth; ++i)
        typed << names.value(i * int(names.size()) / fifth);
    names = bench::Column("select TrackName from title where main = 1 order by trackid");
    for (int i = 0; i < rest; ++i)
        typed << names.value(i * int(names.size()) / rest);
    names.clear();
    const double nameBytes = QueryCount(
        QStringLiteral("select (select coalesce(sum(length(cast(ArtistName as blob))), 0) from artist) "
                       "+ (select coalesce(sum(length(cast(AlbumName as blob))), 0) from album) "
                       "+ (select coalesce(sum(length(cast(TrackName as blob))), 0) from title) as anz"));

    // ---- the index ----------------------------------------------------------------------------
    const qint64 before = RssKiB();
    QElapsedTimer t;
    t.start();
    auto handler = std::make_unique<TLookupHandler>();
    LookupHandler = handler.get();
    handler->BuildIndex();
    const double buildSeconds = t.elapsed() / 1000.0;
    const qint64 grown = RssKiB() - before;
    std::printf("index build: %.2f s for %d titles, %d keys\n", buildSeconds, titles, handler->KeyCount());
    std::printf("index memory: +%.1f MiB resident (%.2f MB per 1,000 titles; estimate 1.5 MB), names in the library %.1f MiB\n",
                grown / 1024.0, grown * 1024.0 / 1e6 / (titles / 1000.0), nameBytes / 1048576.0);
    std::fflush(stdout);

    if (!dumpPath.isEmpty()) {
        QFile out(dumpPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "bench_lookup: %s cannot be written\n", qPrintable(dumpPath));
            return 1;
        }
        QStringList texts;
        for (const QString& name : typed)
            for (int n = 2; n <= name.size(); ++n)
                texts << name.left(n);
        // Exclusions beside the typed prefixes.
        for (int i = 0; i < typed.size(); i += 10) {
            const QStringList w = typed.at(i).split(QLatin1Char(' '));
            texts << w.value(0) + QStringLiteral(" -") + w.value(w.size() - 1) << w.value(w.size() - 1) + QStringLiteral(" -vol")
                  << QStringLiteral("song -") + w.value(w.size() - 1);
        }
        for (const QString& text : texts) {
            handler->Lookup(text);
            QString block = QStringLiteral("## %1 | %2%3%4\n")
                                .arg(text, QString::number(handler->ArtistsComplete), QString::number(handler->TitlesComplete),
                                     QString::number(handler->AlbumsComplete));
            for (int i = 0; i < handler->Results.Count(); ++i) {
                const TSpotifyResultItem* it = handler->Results.GetItem(i);
                const TLookupRow& row = handler->ResultRows.at(i);
                block += QStringLiteral("%1 %2 %3 %4 | %5 | %6 | %7 | %8 | %9\n")
                             .arg(QString::number(row.Kind), QString::number(row.Id), QString::number(row.ArtistId),
                                  QString::number(row.AlbumId), it->ArtistName, it->AlbumName, it->TitleName, it->MoreArtists,
                                  QString::number(int(it->Marked) * 10 + int(it->MoreArtistMarked)));
            }
            out.write(block.toUtf8());
        }
        std::printf("dumped %lld searches to %s\n", qlonglong(texts.size()), qPrintable(dumpPath));
    }

    // ---- keystrokes ---------------------------------------------------------------------------
    std::vector<double> match, matchCpu, whole;
    std::vector<std::pair<double, QString>> slowest, slowestCpu;
    int invalid = 0;
    // Two passes, each typing every name as a user would: the handler keeps
    // what the last keystrokes used (the match of the same words, the title
    // sets of the last words), and a pass over all names leaves none of it
    // to the other pass's keystrokes.
    for (const QString& name : typed)
        for (int n = 2; n <= name.size(); ++n) {
            const QString text = name.left(n);
            t.restart();
            const double cpu = ThreadCpuMs();
            const TLookupMatch m = handler->RunLookup(text);
            match.push_back(double(t.nsecsElapsed()) / 1e6);
            matchCpu.push_back(ThreadCpuMs() - cpu);
            slowestCpu.emplace_back(matchCpu.back(), text);
            if (!m.Valid)
                ++invalid;
        }
    for (const QString& name : typed)
        for (int n = 2; n <= name.size(); ++n) {
            const QString text = name.left(n);
            t.restart();
            handler->Lookup(text);
            whole.push_back(double(t.nsecsElapsed()) / 1e6);
            slowest.emplace_back(whole.back(), text);
        }
    Percentiles("lookup: match alone", match);
    Percentiles("lookup: match alone, CPU time of the thread", matchCpu);
    const TSpread keystroke = Percentiles("lookup: match and result items", whole);
    if (invalid)
        std::printf("(%d lookups gave no valid match)\n", invalid);
    std::sort(slowest.begin(), slowest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < std::min<size_t>(5, slowest.size()); ++i)
        std::printf("  slow: %7.3f ms  \"%s\"\n", slowest[i].first, qPrintable(slowest[i].second));
    std::sort(slowestCpu.begin(), slowestCpu.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < std::min<size_t>(5, slowestCpu.size()); ++i)
        std::printf("  slow match, CPU: %7.3f ms  \"%s\"\n", slowestCpu[i].first, qPrintable(slowestCpu[i].second));
    LookupHandler = nullptr;
    handler.reset();

    // ---- SQLite prefix search -----------------------------------------------------------------
    for (const char* sql : {"create index if not exists bench_artistname on artist (ArtistName collate nocase)",
                            "create index if not exists bench_albumname on album (AlbumName collate nocase)",
                            "create index if not exists bench_trackname on title (TrackName collate nocase)"})
        GlobalConnection->Execute(QLatin1String(sql));
    GlobalConnection->CommitTrans();
    sqlite3* db = GlobalConnection->Handle();
    const char* const queries[] = {
        "select artistid from artist where ArtistName like ?1 and main = 1 and deleted = 0 limit 7",
        "select albumid from album where AlbumName like ?1 and main = 1 and deleted = 0 limit 15",
        "select trackid from title where TrackName like ?1 and main = 1 and deleted = 0 limit 20",
    };
    std::vector<sqlite3_stmt*> statements;
    for (const char* q : queries) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, q, -1, &st, nullptr);
        statements.push_back(st);
    }
    std::vector<double> like;
    int rows = 0;
    for (const QString& name : typed)
        for (int n = 2; n <= name.size(); ++n) {
            // The search text as a literal prefix: % and _ escaped would need
            // an ESCAPE clause; the generated names hold neither.
            const QByteArray pattern = name.left(n).toUtf8() + '%';
            t.restart();
            for (sqlite3_stmt* st : statements) {
                sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(st) == SQLITE_ROW)
                    ++rows;
                sqlite3_reset(st);
            }
            like.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    for (sqlite3_stmt* st : statements)
        sqlite3_finalize(st);
    const TSpread peer = Percentiles("SQLite LIKE 'x%' over three indexes", like);
    std::printf("type-ahead per keystroke: p99 %.3f ms (at most 2 ms: ratio %.2f), worst %.3f ms (at most 5 ms: ratio %.2f); "
                "beside LIKE 'x%%': median %.1f times, p99 %.1f times\n",
                keystroke.p99, keystroke.p99 / 2.0, keystroke.worst, keystroke.worst / 5.0,
                keystroke.median / std::max(1e-9, peer.median), keystroke.p99 / std::max(1e-9, peer.p99));
    std::printf("(%d rows found by the prefix searches)\n", rows);
    bench::CloseLibrary();
    return 0;
}
