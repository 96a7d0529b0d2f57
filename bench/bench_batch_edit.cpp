// The batch field tools over a generated library of 100,000 titles (8,000
// albums, 2,000 artists), each on a fresh copy of the library and each
// beside the bare SQLite read and write of the same rows:
//   title case (the wording tool, titles only) over titles stored in lower
//   case, so every title changes;
//   the auto-correct run with 200 rules (50 of each search type, the last 50
//   regular expressions), one of which changes every title;
//   the clean-up tool (leading characters, brackets, addresses, blanks)
//   over titles with junk around them, so every title changes.
// Reports wall time, titles per second and the peak memory of each step
// (the process's peak is reset before it; growth beside the resident size
// at its start).
// The peak of a step counts from the resident size its step began with;
// memory the allocator keeps from an earlier step is not counted again.
// Title case is also set beside its floor, one SQL UPDATE of the same rows
// through SQLite alone on a copy of the library, with the ratio (at most 5),
// and beside the writes its preview rows need (a retired copy of each title
// and the changed row) made by two SQL statements on the program's
// connection.
//   bench_batch_edit [--titles N] [--steps case,rules,cleanup]
#include "BenchFiles.h"
#include "BenchLibrary.h"

#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"
#include "editing/BatchEdit.h"
#include "editing/SearchItem.h"
#include "editing/SearchManagerDBUpdater.h"
#include "editing/SearchTypesDao.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

QString g_db, g_pristine;
int g_titles = 100000;

qint64 StatusKiB(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Lets the peak resident size start again from the current one.
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The library as generated, with the titles' names prepared by `sql`.
void FreshLibrary(const QString& sql)
{
    FreeGlobalConnection();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(g_db + QLatin1String(suffix));
    QFile::copy(g_pristine, g_db);
    bench::OpenLibrary();
    if (!sql.isEmpty()) {
        GlobalConnection->Execute(sql);
        GlobalConnection->CommitTrans();
    }
}

double Measure(const char* what, const std::function<int()>& run)
{
    const qint64 start = StatusKiB("VmRSS:");
    ResetPeak();
    QElapsedTimer t;
    t.start();
    const int changes = run();
    const double wall = t.elapsed() / 1000.0;
    const qint64 peak = StatusKiB("VmHWM:");
    std::printf("%-44s wall %7.2f s  %8.0f titles/s  %6d changes  peak %6.1f MiB (+%.1f MiB)\n", what, wall,
                g_titles / std::max(1e-9, wall), changes, peak / 1024.0, (peak - start) / 1024.0);
    std::fflush(stdout);
    return wall;
}

// The floor of a batch edit: one UPDATE of the same rows, run by SQLite alone
// on its own handle over a copy of the library, committed.
double OneUpdate(const char* sql)
{
    FreeGlobalConnection();
    sqlite3* db = nullptr;
    if (sqlite3_open(g_db.toUtf8().constData(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "bench_batch_edit: %s cannot be opened\n", qPrintable(g_db));
        sqlite3_close(db);
        return 0;
    }
    QElapsedTimer t;
    t.start();
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench_batch_edit: the floor's update failed: %s\n", error ? error : "?");
        sqlite3_free(error);
    }
    const double wall = t.nsecsElapsed() / 1e9;
    std::printf("%-44s wall %7.2f s  %6d rows\n", "title case: one SQL UPDATE (floor)", wall, sqlite3_changes(db));
    sqlite3_close(db);
    return wall;
}

// The bare read and write of the titles' names through SQLite alone: every
// main title row read, and its name written back changed by `change`.
int BareReadWrite(const std::function<QString(const QString&)>& change)
{
    sqlite3* db = GlobalConnection->Handle();
    GlobalConnection->CommitTrans();
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "select trackid, TrackName from title where main = 1 and deleted = 0", -1, &read, nullptr);
    sqlite3_prepare_v2(db, "update title set TrackName = ? where trackid = ? and main = 1", -1, &write, nullptr);
    QList<QPair<int, QString>> rows;
    while (sqlite3_step(read) == SQLITE_ROW)
        rows.append({sqlite3_column_int(read, 0),
                     QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_text16(read, 1)), sqlite3_column_bytes16(read, 1) / 2)});
    sqlite3_finalize(read);
    int written = 0;
    for (const auto& r : rows) {
        const QString n = change(r.second);
        sqlite3_bind_text16(write, 1, n.utf16(), int(n.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int(write, 2, r.first);
        sqlite3_step(write);
        sqlite3_reset(write);
        ++written;
    }
    sqlite3_finalize(write);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    return written;
}

// The writes the wording tool must make, by SQLite alone in two statements:
// each changed title keeps its committed state as a retired copy (a new row
// of all its columns, deleted and resolved, into every index of the table),
// and the row itself becomes the preview with the new name. Run on the
// program's own connection (its collations are those of the indexes),
// committed once. The floor of the tool's design, beside the floor of the
// bare name change.
double PreviewRowsBySql()
{
    sqlite3* db = GlobalConnection->Handle();
    GlobalConnection->CommitTrans();
    QStringList names, listed;
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db, "pragma table_info(title)", -1, &info, nullptr);
    while (sqlite3_step(info) == SQLITE_ROW) {
        const QString c = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
        if (c.compare(QLatin1String("row_id"), Qt::CaseInsensitive) == 0)
            continue;
        names << QLatin1Char('"') + c + QLatin1Char('"');
        const bool flag = c.compare(QLatin1String("deleted"), Qt::CaseInsensitive) == 0 || c.compare(QLatin1String("resolved"), Qt::CaseInsensitive) == 0;
        listed << (flag ? QStringLiteral("1") : QLatin1Char('"') + c + QLatin1Char('"'));
    }
    sqlite3_finalize(info);
    const QString sql = QStringLiteral("begin; insert into title (") + names.join(QLatin1Char(',')) + QStringLiteral(") select ")
                        + listed.join(QLatin1Char(','))
                        + QStringLiteral(" from title where main = 1 and deleted = 0 and preview = 0 order by row_id; "
                                         "update title set sourcefilename = case when coalesce(filename, '') = '' then sourcefilename else filename end, "
                                         "preview = 1, changed = julianday('now'), "
                                         "TrackName = upper(substr(TrackName, 1, 1)) || substr(TrackName, 2) "
                                         "where main = 1 and deleted = 0 and preview = 0; commit");
    QElapsedTimer t;
    t.start();
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bench_batch_edit: the preview rows by SQL failed: %s\n", error ? error : "?");
        sqlite3_free(error);
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    }
    const double wall = t.nsecsElapsed() / 1e9;
    std::printf("%-44s wall %7.2f s  %6d rows\n", "title case: retired copies + previews by SQL", wall, sqlite3_changes(db));
    std::fflush(stdout);
    return wall;
}

int RunStep(TUnifyWordingStep& step)
{
    int changes = 0;
    step.Fields = TBatchFields();
    step.Fields.Artist = false;
    step.Fields.Album = false;
    step.Fields.Title = true;
    step.OnChange = [&changes](const TBatchChange&) { ++changes; };
    step.Execute();
    GlobalConnection->CommitTrans();
    return changes;
}

void AddRules()
{
    // 50 of each type; among the whole-word rules one that every title meets.
    for (int i = 0; i < 50; ++i) {
        TSearchItem any(QStringLiteral("Xyzzy%1").arg(i), false, skAll, stAnyOccurrence, QStringLiteral("Plugh%1").arg(i));
        TSearchItem whole(QStringLiteral("Nothing Like %1").arg(i), false, skAll, stWholeValue, QStringLiteral("Something %1").arg(i));
        TSearchItem words(i == 0 ? QStringLiteral("Ärger") : QStringLiteral("Wordless%1").arg(i), false, i == 0 ? skTitle : skAll,
                          stWholeWords, i == 0 ? QStringLiteral("Aerger") : QStringLiteral("Worded%1").arg(i));
        TSearchItem regex(QStringLiteral("\\bq%1(z+)x\\b").arg(i), false, skAll, stRegularExpression, QStringLiteral("Q$1"));
        for (TSearchItem* r : {&any, &whole, &words, &regex})
            TSearchTypesDao::InsertRule(*r);
    }
    GlobalConnection->CommitTrans();
    TMerge::ReloadSearchItems();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QStringList steps{QStringLiteral("case"), QStringLiteral("rules"), QStringLiteral("cleanup")};
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--titles"))
            g_titles = std::max(100, args.value(++i).toInt());
        else if (args[i] == QLatin1String("--steps"))
            steps = args.value(++i).split(QLatin1Char(','));
    }
    // The rules reach the engine through the loader, as in the program.
    InstallSearchRulesLoader();
    std::unique_ptr<QTemporaryDir> home(bench::MakeHome(QStringLiteral("mmkbench-batch-XXXXXX")));
    if (!bench::OpenLibrary()) {
        std::fprintf(stderr, "bench_batch_edit: the library could not be opened\n");
        return 1;
    }
    QElapsedTimer fill;
    fill.start();
    bench::FillLibrary(g_titles, std::max(1, g_titles / 12), std::max(1, g_titles / 50), QStringLiteral("/music"));
    GlobalConnection->Execute(QStringLiteral("ANALYZE"));
    GlobalConnection->CommitTrans();
    g_db = GetDatabaseFileName();
    g_pristine = home->path() + QStringLiteral("/pristine.db");
    FreeGlobalConnection();
    QFile::copy(g_db, g_pristine);
    std::printf("generated library: %d titles in %.1f s\n", g_titles, fill.elapsed() / 1000.0);

    const QString lower = QStringLiteral("update title set TrackName = lower(TrackName)");
    if (steps.contains(QLatin1String("case"))) {
        FreshLibrary(lower);
        Measure("title case: bare SQLite read + write", [] { return BareReadWrite([](const QString& s) { return s.toUpper(); }); });
        FreshLibrary(lower);
        const double floor = OneUpdate("update title set TrackName = upper(substr(TrackName, 1, 1)) || substr(TrackName, 2) "
                                       "where main = 1 and deleted = 0");
        FreshLibrary(lower);
        const double sameWrites = PreviewRowsBySql();
        FreshLibrary(lower);
        const double tool = Measure("title case: wording tool", [] {
            TUnifyWordingStep step;
            step.ConvertMode = 4;
            return RunStep(step);
        });
        std::printf("title case over %d titles: %.2f s, floor (one UPDATE of the same rows) %.2f s, ratio %.1f (at most 5); "
                    "its preview rows by SQL alone %.2f s, ratio %.1f\n",
                    g_titles, tool, floor, tool / std::max(1e-9, floor), sameWrites, tool / std::max(1e-9, sameWrites));
        std::fflush(stdout);
    }

    if (steps.contains(QLatin1String("rules"))) {
        FreshLibrary(QString());
        AddRules();
        Measure("rules: bare SQLite read + write", [] { return BareReadWrite([](const QString& s) { return s + QLatin1Char(' '); }); });
        FreshLibrary(QString());
        AddRules();
        Measure("rules: 200 rules (50 expressions) run", [] {
            int changes = 0;
            TSearchManagerDBUpdater run;
            run.OnChange = [&changes](const QString&) { ++changes; };
            run.Execute();
            GlobalConnection->CommitTrans();
            return changes;
        });
    }

    const QString junk = QStringLiteral("update title set TrackName = '-- ' || TrackName || '  (Live)  www.example.com __'");
    if (steps.contains(QLatin1String("cleanup"))) {
        FreshLibrary(junk);
        Measure("clean-up: bare SQLite read + write", [] { return BareReadWrite([](const QString& s) { return s.trimmed(); }); });
        FreshLibrary(junk);
        Measure("clean-up: clean-up tool", [] {
            TCleanUpTitlesStep step;
            step.Cleaner.RemoveBracketsOn = true;
            step.Cleaner.RemoveUrlsOn = true;
            return RunStep(step);
        });
    }
    bench::CloseLibrary();
    return 0;
}
