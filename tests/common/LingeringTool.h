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
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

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
// for its reaper counts as ended). Reading it also ends them, so that a
// failed test leaves nothing running.
inline QStringList LivingToolPrograms(const QString& dir)
{
    QStringList living;
    for (const QString& file : QDir(dir).entryList({QStringLiteral("*.child.*")}, QDir::Files)) {
        const QString pid = file.section(QLatin1Char('.'), -1);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0 || line.mid(close + 2, 1) == "Z" || !line.contains("(sleep)"))
            continue;
        living << pid;
        ::kill(pid_t(pid.toInt()), SIGKILL);
    }
    return living;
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
