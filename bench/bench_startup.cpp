// MeloMK's start over the generated library of 100,000 titles, 8,000 albums
// and 2,000 artists (bench/BenchLibrary.h): the program's own start-up path
// (single-instance guard, database, start window, main window) run in a
// child process per start, timed from showing the start window until the
// program is ready for input: the main window is shown and enabled, its
// start-up is complete and the event loop is free again.
//
// The start window keeps the main window back for its minimum time, 1,000 ms
// after its first activation; what counts is the time after that, beside the
// goal of 300 ms. Offscreen unless QT_QPA_PLATFORM says otherwise (under
// xvfb-run with "xcb": X without a window manager).
//
// The library is built once per run in a temporary data folder
// ($MMK_BENCH_DIR or the system's temporary folder); MMK_BENCH_STARTS sets
// the number of timed starts (5).
#include "BenchLibrary.h"

#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/StartUp.h"
#include "core/ui/GuardedApplication.h"
#include "core/ui/SplashForm.h"
#include "database/OpenDatabase.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/ProgramServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kStartWindowMinimumMs = 1000;
constexpr qint64 kGoalAfterMinimumMs = 300;

// One start, as MeloMK's main() runs it; prints "ready_ms=N".
int RunOneStart(int argc, char** argv)
{
    TGuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MeloMK"));
    QApplication::setOrganizationName(QStringLiteral("Trovane"));
    // Questions are answered by the script (cancelled): none may wait for a user.
    auto questions = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(questions);
    InstallProgramServices();
    SetMainFormFactory([] { return new TMainForm(); });
    QElapsedTimer clock;
    qint64 readyMs = -1;
    StartUpHooks().RunMessageLoop = [&] {
        auto splash = std::make_unique<TSplashForm>();
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<TMainForm*>(w);
                if (form && form->isVisible() && form->isEnabled() && form->Frame().StartupComplete()) {
                    readyMs = clock.elapsed();
                    QCoreApplication::exit(0);
                    return;
                }
            }
        });
        QTimer::singleShot(60000, [] { QCoreApplication::exit(2); });
        clock.start();
        splash->show();
        poll.start();
        const int rc = QApplication::exec();
        poll.stop();
        splash.reset(); // frees the main window
        return rc;
    };
    const int rc = RunStartUp();
    std::printf("ready_ms=%lld questions=%d\n", static_cast<long long>(readyMs), int(questions->Asked().size()));
    return rc == 0 && readyMs >= 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && qstrcmp(argv[1], "--one-start") == 0)
        return RunOneStart(argc, argv);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the "No sound" device: no sound server is asked.
    qputenv("MMK_AUDIO_SIMULATED_DEVICES", "0");
    int starts = qEnvironmentVariableIntValue("MMK_BENCH_STARTS");
    if (starts <= 0)
        starts = 5;
    int exitCode = 0;
    {
        QCoreApplication app(argc, argv);
        const QByteArray base = qgetenv("MMK_BENCH_DIR");
        QTemporaryDir home((base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
                           + QStringLiteral("/mmk-bench-startup-XXXXXX"));
        const QString runtime = home.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        OpenConnection();
        bench::FillLibrary(100000, 8000, 2000, home.path() + QStringLiteral("/music"), 1);
        GlobalConnection->Execute(QStringLiteral("analyze"));
        GlobalConnection->CommitTrans();
        // No look-up of a newer version over the network.
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("AllowVersionCheck"), false);
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FirstVersionCheckCount"), 5);
        FreeGlobalConnection();

        std::vector<qint64> times;
        // The first start settles what a first start does once; it is not timed.
        for (int i = 0; i <= starts; ++i) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one-start")});
            if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                std::fprintf(stderr, "start %d failed (exit code %d)\n", i, child.exitCode());
                child.kill();
                child.waitForFinished();
                exitCode = 1;
                break;
            }
            const QString out = QString::fromUtf8(child.readAllStandardOutput());
            const qsizetype at = out.indexOf(QStringLiteral("ready_ms="));
            const qint64 ms = at < 0 ? -1 : out.mid(at + 9).section(QLatin1Char(' '), 0, 0).trimmed().toLongLong();
            std::printf("start %d: ready for input after %lld ms%s\n", i, static_cast<long long>(ms),
                        i == 0 ? " (first start, not timed)" : "");
            if (i > 0)
                times.push_back(ms);
        }
        if (!times.empty()) {
            std::sort(times.begin(), times.end());
            const qint64 median = times[times.size() / 2];
            const qint64 after = median - kStartWindowMinimumMs;
            std::printf("platform %s, 100,000 titles, median of %d starts\n", qgetenv("QT_QPA_PLATFORM").constData(),
                        int(times.size()));
            std::printf("ready for input:              %6lld ms after the start window shows\n", static_cast<long long>(median));
            std::printf("start window's minimum time:  %6lld ms\n", static_cast<long long>(kStartWindowMinimumMs));
            std::printf("ready after the minimum:      %6lld ms (goal %lld ms, ratio %.2f)\n", static_cast<long long>(after),
                        static_cast<long long>(kGoalAfterMinimumMs), double(after) / double(kGoalAfterMinimumMs));
        }
    }
    return exitCode;
}
