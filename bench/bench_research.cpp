// The research window's library search at scale: a title search of two
// words and a genre over a generated library of 100,000 titles (the query
// with its result items, and the whole search the user waits for with the
// selection cascade), beside SQLite running the same statement on a
// connection of its own; and the filter of the shown titles by three words
// over 10,000 loaded titles. Medians of 20 runs.
//
//   bench_research [--titles N] [--runs N]
#include "BenchFiles.h"
#include "BenchLibrary.h"

#include "database/Connection.h"
#include "online/ResearchSession.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVariant>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class F>
double MedianMs(int runs, F&& f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return Median(ms);
}

std::unique_ptr<TResearchSession> LocalSession()
{
    auto s = std::make_unique<TResearchSession>([](bool) { return std::make_unique<TMusicBrainz>(TOnlineSettings()); });
    s->SetSearchLocal(true);
    s->OnMessage = [](TQuestionKind, const QString& text, TResearchField) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); };
    return s;
}

// The statement on a plain SQLite connection: its rows stepped through and
// every column read, as the query class does.
int RunRaw(sqlite3* db, const TBoundSql& sql)
{
    QString text = sql.Text;
    text.replace(QStringLiteral("collate unicode_ci"), QStringLiteral("collate nocase"));
    sqlite3_stmt* st = nullptr;
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
        return -1;
    }
    for (int i = 0; i < sql.Params.size(); ++i) {
        const QVariant& v = sql.Params.at(i);
        if (v.typeId() == QMetaType::Int) {
            sqlite3_bind_int(st, i + 1, v.toInt());
        } else {
            const QString s = v.toString();
            sqlite3_bind_text16(st, i + 1, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        }
    }
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            sqlite3_column_text16(st, c);
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int titles = 100000, runs = 20;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--titles"))
            titles = std::max(1000, args.value(++i).toInt());
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args.value(++i).toInt());
    }
    std::unique_ptr<QTemporaryDir> home(bench::MakeHome(QStringLiteral("mmkbench-research-XXXXXX")));
    if (!bench::OpenLibrary()) {
        std::fprintf(stderr, "bench_research: the library could not be opened\n");
        return 1;
    }
    bench::FillLibrary(titles, titles / 12, titles / 50, QStringLiteral("/music"));
    GlobalConnection->Execute(QStringLiteral(
        "update title set genre = case trackid % 5 when 0 then 'Rock' when 1 then 'Pop' when 2 then 'Jazz' when 3 then 'Indie' else 'Folk' end"));
    GlobalConnection->Execute(QStringLiteral("ANALYZE"));
    GlobalConnection->CommitTrans();

    // ---- a title search: two words and a genre --------------------------------------
    auto session = LocalSession();
    session->Fields.Title = QStringLiteral("song 99");
    session->Fields.Genre = QStringLiteral("Rock");
    TTrackList found;
    const double query = MedianMs(runs, [&] {
        found.Clear();
        session->QueryTitles(QString(), QString(), QStringLiteral("%song 99%"), found);
    });
    const TBoundSql statement = session->LastQuery;
    const double search = MedianMs(runs, [&] { session->Search(); });

    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(qPrintable(GlobalConnection->Database), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "bench_research: sqlite3 could not open the library\n");
        return 1;
    }
    int rawRows = 0;
    const double peer = MedianMs(runs, [&] { rawRows = RunRaw(raw, statement); });
    sqlite3_close(raw);
    std::printf("title search \"song 99\" + genre Rock over %d titles (%d found, median of %d):\n", titles, found.Count(), runs);
    std::printf("  query with its result items     %8.2f ms\n", query);
    std::printf("  sqlite3, the same statement     %8.2f ms (%d rows)\n", peer, rawRows);
    std::printf("  whole search with the cascade   %8.2f ms\n", search);

    // ---- the shown titles filtered by three words ------------------------------------
    TTrackList loaded;
    for (int i = 0; i < 10000; ++i) {
        auto* t = new TTrackItem(QString::number(i));
        t->Title = bench::GenTitleName(i);
        // No artist id: every title passes the artist restriction, so each
        // one is tried against the words.
        t->ReleaseID = QStringLiteral("1");
        t->TrackNumber = i % 20 + 1;
        loaded.Add(t);
    }
    auto lists = LocalSession();
    lists->Fields.Title = QStringLiteral("harbour lights 77");
    int shown = 0;
    const double filter = MedianMs(runs, [&] {
        lists->ShowTitles(loaded, QString(), QString());
        shown = int(lists->TitleRows.size());
    });
    std::printf("ShowTitles over 10,000 loaded titles, three words (%d shown, median of %d): %.2f ms\n", shown, runs, filter);
    session.reset();
    lists.reset();
    bench::CloseLibrary();
    return 0;
}
