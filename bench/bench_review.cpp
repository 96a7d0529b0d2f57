// The review windows at scale, offscreen, over a generated library of
// 100,000 titles (8,000 albums, 2,000 artists):
//   the duplicate review filled with 10,000 set-aside duplicates (the
//   engine's fill, the list and the first details), then all of them
//   accepted (select all, the decision in batches of ids, the list emptied);
//   the report browser listing 5,000 report runs of a report folder.
//   bench_review [--titles N] [--duplicates N] [--runs N]
#include "BenchFiles.h"
#include "BenchLibrary.h"

#include "core/ui/RootForm.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "maintenance/ui/CleanUpForm.h"
#include "import/ui/ReportBrowserForm.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Returns the number behind a key of the process's status file, such as 51234 for "VmRSS:   51234
// kB": the key is cut off, the blanks are trimmed and the first word is read. The key must include
// its colon. The result is -1 if the file can't be opened or no line starts with the key.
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

// Reads the first value of the statement's column as a number. A statement without rows gives 0,
// the same as a count of 0.
int Count(const char* sql)
{
    const QStringList c = bench::Column(sql);
    return c.value(0).toInt();
}

} // namespace

int main(int argc, char** argv)
{
    // Line buffering lets each figure appear as soon as it is printed, also when the output goes
    // to a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Both variables must be set before the QApplication is constructed, because Qt picks its
    // platform plugin there.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    QApplication app(argc, argv);
    // Here runs is the number of report files to list, not a number of repetitions: each step is
    // timed once.
    int titles = 100000, duplicates = 10000, runs = 5000;
    const QStringList args = app.arguments();
    // The inner ++i consumes the option's value. A missing or unreadable value becomes 0 and is
    // raised to the minimum, so a trailing --titles gives 1000.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--titles"))
            titles = std::max(1000, args.value(++i).toInt());
        else if (args[i] == QLatin1String("--duplicates"))
            duplicates = std::max(10, args.value(++i).toInt());
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(10, args.value(++i).toInt());
    }
    // There can't be more duplicates than titles to copy; the cap also keeps the division for step
    // at 1 or more.
    duplicates = std::min(duplicates, titles);
    std::unique_ptr<QTemporaryDir> home(bench::MakeHome(QStringLiteral("mmkbench-review-XXXXXX")));
    if (!bench::OpenLibrary()) {
        std::fprintf(stderr, "bench_review: the library could not be opened\n");
        return 1;
    }
    const QString music = home->path() + QStringLiteral("/music");
    // SQLite can't nest transactions, so one is started only while the connection is in autocommit
    // mode. The fill and the updates below then share a single commit.
    if (sqlite3_get_autocommit(GlobalConnection->Handle()))
        GlobalConnection->StartTransaction();
    bench::FillLibrary(titles, titles / 12, titles / 50, music);
    // Durations are fractions of a day. Track 10 gets 128 + 1 * 64 = 192 as bitrate, 4000010 bytes
    // and 130 seconds; its duplicate below gets 96, 3000010 bytes and 129 seconds, so the two rows
    // differ in each of these columns.
    GlobalConnection->Execute(QStringLiteral("update title set bitrate = 128 + trackid % 3 * 64, filesize = 4000000 + trackid, "
                                             "duration = (120 + trackid % 300) / 86400.0, channelmode = 1"));
    // Every (titles / duplicates)-th title was imported a second time and set
    // aside: a duplicate row carrying the title's track id, not yet decided.
    const int step = std::max(1, titles / duplicates);
    // With the defaults step is 100000 / 10000 = 10, which picks tracks 10, 20, 30 and so on. When
    // the division leaves a remainder more rows match than wanted: 30000 duplicates give step 3,
    // and the limit cuts the surplus.
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral(
        "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, filename, sourcefilename, bitrate, filesize, duration, "
        "channelmode, main, deleted, resolved, preview) "
        "select trackid, artistid, albumid, TrackName, TrackNameCI, '', ? || '/second/' || trackid || '.mp3', 96, 3000000 + trackid, "
        "(119 + trackid % 300) / 86400.0, 3, 1, 1, 0, 0 from title where deleted = 0 and trackid % ? = 0 limit ?");
    // The values follow the order of the question marks: folder, step, limit.
    q->Params = {music, step, duplicates};
    q->ExecSQL();
    // Gathers the statistics SQLite's query planner uses, so it has to come after the rows are in
    // place.
    GlobalConnection->Execute(QStringLiteral("ANALYZE"));
    GlobalConnection->CommitTrans();
    GlobalConnection->EnsureTransaction();
    auto settings = std::make_unique<TSettings>();
    std::printf("library: %d titles, %d set-aside duplicates\n", Count("select count(*) from title where deleted = 0"),
                Count("select count(*) from title where deleted = 1 and resolved = 0"));

    // ---- fill ------------------------------------------------------------------------------------
    const qint64 rssBefore = StatusKiB("VmRSS:");
    // The memory reading is taken before the window exists, so the printed growth includes
    // creating it. The clock starts only after show() and covers Fill and the events it leaves
    // behind.
    std::unique_ptr<TCleanUpForm> form(CreateMmkForm<TCleanUpForm>(nullptr));
    form->show();
    QElapsedTimer t;
    t.start();
    form->Fill();
    // Handles the events still pending after the fill, so that their cost counts in the figure.
    QCoreApplication::processEvents();
    const double fillMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("%-44s %8.1f ms  rows %lld  RSS +%lld KiB\n", "fill the review (engine, list, details)", fillMs,
                static_cast<long long>(form->VisibleRows().size()), static_cast<long long>(StatusKiB("VmRSS:") - rssBefore));

    // ---- accept all --------------------------------------------------------------------------------
    t.restart();
    // Selecting has a figure of its own. It must come before Accept, which is meant to decide all
    // the rows.
    form->acSelectAll->trigger();
    const double selectMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    form->Accept();
    QCoreApplication::processEvents();
    const double acceptMs = double(t.nsecsElapsed()) / 1e6;
    // Runs after the clock has stopped, so that refreshing the actions is not timed; the state of
    // acUndo is printed right after it.
    form->UpdateActions();
    std::printf("%-44s %8.1f ms\n", "select all", selectMs);
    std::printf("%-44s %8.1f ms  left %lld  decided %d  undo %s\n", "accept all (batches of ids)", acceptMs,
                static_cast<long long>(form->VisibleRows().size()), Count("select count(*) from title where deleted = 1 and resolved = 1"),
                form->acUndo->isEnabled() ? "on" : "off");
    form.reset();

    // ---- report browser ----------------------------------------------------------------------------
    const QString reports = home->path() + QStringLiteral("/reports");
    QDir().mkpath(reports);
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0));
    for (int i = 0; i < runs; ++i) {
        // The names are 3671 seconds apart: run 0 is 20200101080000, run 1 is 20200101090111. As
        // the gap is longer than an hour, the names stay distinct even where the local clock is
        // set back by an hour.
        QFile f(reports + QLatin1Char('/') + start.addSecs(qint64(i) * 3671).toString(QStringLiteral("yyyyMMddHHmmss"))
                + QStringLiteral("_summary.html"));
        if (f.open(QIODevice::WriteOnly))
            f.write("<html><body>Zusammenfassung</body></html>");
    }
    std::unique_ptr<TReportBrowserForm> browser(CreateMmkForm<TReportBrowserForm>(nullptr));
    browser->show();
    t.restart();
    browser->ListRuns(reports);
    QCoreApplication::processEvents();
    const double listMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("%-44s %8.1f ms  runs %d\n", "report browser: list the runs", listMs, browser->lbRuns->count());
    // Showing a run is timed apart from listing them, and needs the list filled by ListRuns.
    t.restart();
    browser->ShowRun(0);
    QCoreApplication::processEvents();
    std::printf("%-44s %8.1f ms\n", "report browser: show the newest run", double(t.nsecsElapsed()) / 1e6);
    // The browser goes before the settings, and both before the library is closed. The temporary
    // folder, owned by home, is removed last, when main returns.
    browser.reset();
    settings.reset();
    bench::CloseLibrary();
    return 0;
}
