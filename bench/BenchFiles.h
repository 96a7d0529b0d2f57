// The frame of a benchmark program that works on real files: a temporary
// home of its own (HOME and the XDG folders point into it, so the library and
// the settings belong to the run), external tools run with an argument
// vector, the library opened as the tests open it, and main().
#pragma once

#include "database/OpenDatabase.h"
#include "database/RowLookup.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace bench {

// A new temporary folder (pattern ends in "XXXXXX", below the system's
// temporary folder) made the home of this process. The caller owns it.
inline QTemporaryDir* MakeHome(const QString& pattern)
{
    auto* dir = new QTemporaryDir(QDir::tempPath() + QLatin1Char('/') + pattern);
    const QString d = dir->path();
    qputenv("HOME", d.toUtf8());
    qputenv("XDG_CONFIG_HOME", (d + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (d + QStringLiteral("/.local/share")).toUtf8());
    return dir;
}

// Runs a program to its end; true when it exited normally with 0.
inline bool RunTool(const QString& program, const QStringList& args, int timeoutMs = 60000, bool forwardErrors = false)
{
    QProcess p;
    if (forwardErrors)
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    return p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The library of the home, with the similarity factor the tests use.
inline bool OpenLibrary()
{
    if (!OpenConnection())
        return false;
    SetActiveSimilarityFactor(1.0);
    return true;
}

// main() of a benchmark program: prepare (on failure the message and exit
// code 1), the benchmarks the command line selects, then cleanup.
inline int RunBenchmarks(int argc, char** argv, const std::function<bool()>& prepare, const QString& failure,
                         const std::function<void()>& cleanup = {})
{
    QCoreApplication app(argc, argv);
    if (!prepare()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanup)
        cleanup();
    return 0;
}

} // namespace bench
