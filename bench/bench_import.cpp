// File-by-file import into the library of the data folder, as a caller of
// TMerge.ImportFile does it: one engine, each file in a savepoint of its own
// (a failing file leaves no row), the run committed at its end.
//   bench_import LISTFILE [--md5] [--caches] [--durable]
// --md5 computes checksums, --caches switches the bulk caches of an import
// run on, --durable commits after every file instead of once. Prints the
// counts of the engine's events and the time taken.
#include <QHash>
#include <algorithm>
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "import/Merge.h"
#include "import/MergeServices.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: bench_import LISTFILE [--md5] [--caches] [--durable]\n");
        return 2;
    }
    QFile list(args.first());
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "bench_import: cannot read %s\n", qPrintable(args.first()));
        return 1;
    }
    QStringList files;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty())
            files << line;
    }
    if (!OpenConnection()) {
        std::fprintf(stderr, "bench_import: the library cannot be opened\n");
        return 1;
    }
    InstallMergeServices();
    QHash<QString, int> traced;
    if (qEnvironmentVariableIsSet("MMK_TRACE_SQL"))
        GlobalConnection->StatementTrace = [&](const QString& s) { ++traced[s.simplified()]; };
    const bool durable = args.contains(QStringLiteral("--durable"));
    const auto start = std::chrono::steady_clock::now();
    int imported = 0, other = 0, failed = 0;
    {
        TMerge m;
        m.CalcMD5 = args.contains(QStringLiteral("--md5"));
        // What an import run switches on.
        if (args.contains(QStringLiteral("--caches"))) {
            m.SetBulkMode(true);
            m.SetUseSamplerFolderCache(true);
        }
        m.SetImportTime(DatabaseNow());
        m.OnTitleImported = [&](const QString&, const QString&, const QString&, const QString&) { ++imported; };
        m.OnFileImported = [&](const QString&, const QString&) { ++other; };
        m.OnDuplicateFile = [&](const QString&, const QString&, bool) { ++other; };
        m.OnImportError = [&](const QString&, const QString&) { ++failed; };
        m.OnUnknownFormat = [&](const QString&) { ++failed; };
        m.OnNoTagInfo = [&](const QString&) { ++other; };
        // The run's own level: without it every file's savepoint would be the
        // outermost one and its release a commit to disk.
        if (!durable)
            GlobalConnection->BeginTrans();
        int done = 0;
        for (const QString& f : files) {
            GlobalConnection->BeginTrans();
            try {
                m.ImportFile(f, nullptr, false);
                GlobalConnection->CommitTrans();
            } catch (const std::exception& e) {
                GlobalConnection->Rollback();
                ++failed;
                std::fprintf(stderr, "%s: %s\n", qPrintable(f), e.what());
            }
            // As mmkcli's import run: the level is renewed now and then (no
            // commit), so SQLite drops the pages it journalled for it.
            if (!durable && ++done % 50 == 0 && GlobalConnection->SavepointDepth == 1) {
                GlobalConnection->RenewSavepoint();
            }
        }
        if (!durable)
            GlobalConnection->CommitTrans();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!traced.isEmpty()) {
        QList<QPair<int, QString>> byCount;
        for (auto it = traced.cbegin(); it != traced.cend(); ++it)
            byCount << qMakePair(it.value(), it.key());
        std::sort(byCount.begin(), byCount.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (const auto& [n, s] : byCount)
            std::fprintf(stderr, "%6d %s\n", n, qPrintable(s.left(300)));
    }
    FreeGlobalConnection();
    std::printf("files=%lld imported=%d other=%d failed=%d time_ms=%.1f\n", static_cast<long long>(files.size()), imported,
                other, failed, ms);
    return failed == 0 ? 0 : 1;
}
