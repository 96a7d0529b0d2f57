// Every action the main window offers survives a user who cancels: each
// enabled action runs on its own, in a process of its own over a copy of the
// library, with every question cancelled and every input left empty, on an
// empty library, on an album focused in the tree and on two titles selected
// in the list. A run passes when the process ends by itself (no signal, no
// time-out) with success or a clean error that it reports.
//
// The runs are fenced in: MMK_LOOPBACK_ONLY lets the window's online
// clients reach the loopback address only, stand-ins for the desktop's
// opener and mail program take what would go to a browser, and where the
// test may, each run has a network of its own with nothing but a loopback
// device.
#include "MainWindowSessionFixture.h"

#include <QDirIterator>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

using mainwindowtest::Lines;

// Actions these runs leave out, with the reason.
const QHash<QString, QString>& LeftOut()
{
    static const QHash<QString, QString> left{
        {QStringLiteral("acMusicBrainzSync"), QStringLiteral("covered by the synchronisation window's tests")},
        {QStringLiteral("acDiscogsSync"), QStringLiteral("covered by the synchronisation window's tests")},
    };
    return left;
}

// Actions that end the program: their run must close the window cleanly.
const QStringList& Ending()
{
    static const QStringList ending{QStringLiteral("acExitProgram")};
    return ending;
}

// Clean errors the driver reports for a run ("mmkcli: step …: MESSAGE"),
// accepted by their message; none at present: a window that does not end
// its modal loop, a disabled action or a step after the window closed is no
// clean end of an action that was offered.
const QStringList& AcceptedErrors()
{
    static const QStringList accepted{};
    return accepted;
}

// How long one run may take before it counts as hanging.
constexpr int kRunLimitMs = 120000;
// Processes at a time.
constexpr int kParallel = 3;
// The parts each state's actions are dealt into.
constexpr int kShards = 4;

bool CopyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        const QFileInfo fi = it.fileInfo();
        if (fi.isDir() && !fi.isSymLink()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

struct ActionRun {
    QString Action;
    QString Home;
    bool Started = false;
    bool TimedOut = false;
    bool Crashed = false;
    int ExitCode = -1;
    QString Out, Err;
};

class EveryAction : public mainwindowtest::MainWindowSession {
protected:
    void SetUp() override
    {
        MainWindowSession::SetUp();
        if (IsSkipped())
            return;
        // Stand-ins for the desktop's opener and mail program: they take
        // what they are given and send nothing anywhere.
        bin = mmktest::FreshDir(QStringLiteral("fakebin"));
        for (const char* name : {"xdg-open", "xdg-email", "sensible-browser", "x-www-browser"}) {
            QFile f(bin + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\nexit 0\n");
            f.close();
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        }
        // A network of its own per run where this test may make one.
        isolated = mmktest::RunningAsRoot() && mmktest::Run(QStringLiteral("unshare"), {"--net", "true"}).exitCode == 0;
    }

    // The steps that bring the window into the state, before "enable".
    QStringList StateSteps(const QString& state) const
    {
        if (state == QLatin1String("tree"))
            return {QStringLiteral("expandall"), QStringLiteral("select tree ") + albumPath, QStringLiteral("focus tree")};
        if (state == QLatin1String("list"))
            return {QStringLiteral("expandall"), QStringLiteral("select tree ") + albumPath, QStringLiteral("focus list"),
                    QStringLiteral("select list 0,1")};
        return {};
    }

    static QStringList Options()
    {
        QStringList o;
        for (int i = 0; i < 10; ++i)
            o << QStringLiteral("--answer") << QStringLiteral("Cancel");
        for (int i = 0; i < 3; ++i)
            o << QStringLiteral("--input") << QString();
        return o;
    }

    // One run of "mmkcli gui" over a copy of the library, in a home, a
    // runtime folder and (where possible) a network of its own.
    void RunOne(ActionRun& run, const QStringList& steps)
    {
        const QString dir = run.Home;
        if (!CopyTree(home + QStringLiteral("/data"), dir + QStringLiteral("/data")) ||
            !CopyTree(home + QStringLiteral("/config"), dir + QStringLiteral("/config")) || !QDir().mkpath(dir + QStringLiteral("/run"))) {
            run.Err = QStringLiteral("the library could not be copied");
            return;
        }
        QFile::setPermissions(dir + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir);
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir + QStringLiteral("/run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MMK_LOOPBACK_ONLY"), QStringLiteral("1"));
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        for (const char* proxy : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            env.remove(QLatin1String(proxy));
        QStringList args = QStringList{QStringLiteral("gui")} + Options() + steps;
        QString program = mmktest::MmkcliPath();
        if (isolated) {
            args = QStringList{QStringLiteral("--net"), QStringLiteral("--"), program} + args;
            program = QStringLiteral("unshare");
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir);
        p.setStandardOutputFile(dir + QStringLiteral("/out.txt"));
        p.setStandardErrorFile(dir + QStringLiteral("/err.txt"));
        p.start(program, args);
        run.Started = p.waitForStarted(30000);
        if (run.Started && !p.waitForFinished(kRunLimitMs)) {
            run.TimedOut = true;
            p.kill();
            p.waitForFinished(30000);
        }
        run.Crashed = run.Started && !run.TimedOut && p.exitStatus() != QProcess::NormalExit;
        run.ExitCode = p.exitCode();
        for (auto [file, text] : {std::pair{QStringLiteral("/out.txt"), &run.Out}, std::pair{QStringLiteral("/err.txt"), &run.Err}}) {
            QFile f(dir + file);
            if (f.open(QIODevice::ReadOnly))
                *text = QString::fromUtf8(f.readAll());
        }
    }

    // Runs every item, kParallel processes at a time.
    void RunAll(std::vector<ActionRun>& runs, const std::function<QStringList(const QString& action)>& stepsOf)
    {
        std::atomic<int> next{0};
        std::vector<std::unique_ptr<QThread>> workers;
        for (int w = 0; w < kParallel; ++w) {
            workers.emplace_back(QThread::create([&] {
                for (size_t i = size_t(next++); i < runs.size(); i = size_t(next++))
                    RunOne(runs[i], stepsOf(runs[i].Action));
            }));
            workers.back()->start();
        }
        for (auto& w : workers)
            w->wait();
    }

    // The enabled actions of the window in the state.
    QStringList EnabledActions(const QString& state)
    {
        ActionRun probe;
        probe.Home = mmktest::FreshDir(QStringLiteral("probe-") + state);
        RunOne(probe, StateSteps(state) + QStringList{QStringLiteral("enable"), QStringLiteral("dump actions")});
        EXPECT_EQ(probe.ExitCode, 0) << probe.Err.toStdString();
        QStringList enabled;
        for (const QString& l : Lines(probe.Out, "action|")) {
            const QStringList f = l.split(QLatin1Char('|'));
            if (f.value(5) == QLatin1String("1"))
                enabled << f.value(2);
        }
        return enabled;
    }

    // Why a run failed; empty when it passed.
    static QString Fault(const ActionRun& r)
    {
        if (!r.Started)
            return QStringLiteral("did not start: ") + r.Err;
        if (r.TimedOut)
            return QStringLiteral("did not end within %1 s").arg(kRunLimitMs / 1000);
        if (r.Crashed)
            return QStringLiteral("ended by a signal");
        if (Ending().contains(r.Action)) {
            if (r.ExitCode != 0 || !r.Out.contains(QStringLiteral("closed|1|0")))
                return QStringLiteral("did not end the program cleanly (exit %1)").arg(r.ExitCode);
            return QString();
        }
        if (r.ExitCode == 0)
            return QString();
        const QStringList reported = Lines(r.Err, "mmkcli: ");
        if (reported.isEmpty())
            return QStringLiteral("exit %1 without a reported error").arg(r.ExitCode);
        for (const QString& line : reported) {
            bool known = false;
            for (const QString& accepted : AcceptedErrors())
                known = known || line.contains(accepted);
            if (!known)
                return QStringLiteral("exit %1: %2").arg(r.ExitCode).arg(line);
        }
        return QString();
    }

    // Every enabled action of the state, each in its own run; the actions
    // are dealt into kShards parts (by their place in the list), one per
    // test, so that no single test runs for minutes.
    void EveryEnabledActionSurvives(const QString& state, int shard)
    {
        if (state != QLatin1String("empty")) {
            ImportedAlbum(QStringLiteral("Rock"), QStringLiteral("Anna Berg"), QStringLiteral("Hits"), 3);
            albumPath = AlbumPath(QStringLiteral("Hits"));
            ASSERT_FALSE(albumPath.isEmpty());
        }
        const QStringList enabled = EnabledActions(state);
        ASSERT_FALSE(enabled.isEmpty());
        std::vector<ActionRun> runs;
        for (int i = 0; i < enabled.size(); ++i) {
            const QString& action = enabled[i];
            if (i % kShards != shard || LeftOut().contains(action))
                continue;
            ActionRun r;
            r.Action = action;
            r.Home = mmktest::FreshDir(state + QLatin1Char('-') + action);
            runs.push_back(r);
        }
        const QStringList prefix = StateSteps(state);
        RunAll(runs, [&prefix](const QString& action) { return prefix + QStringList{QStringLiteral("enable"), QStringLiteral("action ") + action}; });
        for (const ActionRun& r : runs) {
            const QString fault = Fault(r);
            EXPECT_TRUE(fault.isEmpty()) << state.toStdString() << ": " << r.Action.toStdString() << " " << fault.toStdString() << "\n"
                                         << r.Out.right(2000).toStdString() << r.Err.right(2000).toStdString();
        }
    }

    QString bin, albumPath;
    bool isolated = false;
};

class EveryActionShard : public EveryAction, public ::testing::WithParamInterface<int> {};

TEST_P(EveryActionShard, OnAnEmptyLibrary) { EveryEnabledActionSurvives(QStringLiteral("empty"), GetParam()); }

TEST_P(EveryActionShard, OnAnAlbumFocusedInTheTree) { EveryEnabledActionSurvives(QStringLiteral("tree"), GetParam()); }

TEST_P(EveryActionShard, OnTwoTitlesSelectedInTheList) { EveryEnabledActionSurvives(QStringLiteral("list"), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Shard, EveryActionShard, ::testing::Range(0, kShards));

} // namespace
