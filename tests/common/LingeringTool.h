#pragma once
// A stand-in for an external tool (an encoder, a gain scanner) that starts a
// program of its own and then lingers, for the tests that a job's Cancel and
// end leave no program of the job behind: not the tool, not what it started.
//
//   const QString tool = mmktest::WriteLingeringTool(dir, "enc", "sleep 30; cp \"$1\" \"$2\"");
//   … run the job with tool as its program, cancel it …
//   EXPECT_TRUE(mmktest::LivingToolPrograms(dir).isEmpty());
//
// Each run of the tool writes DIR/NAME.started (its work has begun) and, for
// the program it started (sleep 600 in the tool's process group), a file
// DIR/NAME.child.PID.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace mmktest {

inline QString WriteLingeringTool(const QString& dir, const QString& name, const QString& work)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "sleep 600 &\n"
                                          "echo $! > '%1/%2.child.'$!\n"
                                          ": > '%1/%2.started'\n"
                                          "%3\n")
                               .arg(dir, name, work);
    f.write(script.toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    return path;
}

// The programs the tool's runs started that still live (a zombie waiting
// for its reaper counts as ended). A program that was sent its end is given
// until a generous deadline to go: the kernel ends it when it next runs,
// which on a loaded machine may be after the job has reported its end.
// Reading it also ends them, so that a failed test leaves nothing running.
inline QStringList LivingToolPrograms(const QString& dir)
{
    auto living = [&dir] {
        QStringList pids;
        for (const QString& file : QDir(dir).entryList({QStringLiteral("*.child.*")}, QDir::Files)) {
            const QString pid = file.section(QLatin1Char('.'), -1);
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            const QByteArray state = close < 0 ? QByteArray() : line.mid(close + 2, 1);
            if (close < 0 || state == "Z" || state == "X" || !line.contains("(sleep)"))
                continue;
            pids << pid;
        }
        return pids;
    };
    QElapsedTimer waited;
    waited.start();
    QStringList pids = living();
    while (!pids.isEmpty() && waited.elapsed() < 10000) {
        QThread::msleep(10);
        pids = living();
    }
    for (const QString& pid : std::as_const(pids))
        ::kill(pid_t(pid.toInt()), SIGKILL);
    return pids;
}
// This process's children not yet reaped (ended ones included): each thread
// lists those it started.
inline QSet<int> UnreapedChildPids()
{
    QSet<int> pids;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : f.readAll().split(' '))
            if (pid.trimmed().toInt() > 0)
                pids.insert(pid.trimmed().toInt());
    }
    return pids;
}

} // namespace mmktest
