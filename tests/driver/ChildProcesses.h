#pragma once
// This process's child processes that have not been reaped yet (ended ones
// included), for the driver's checks that a job's end left none behind:
// each thread lists the children it started, and a child stays listed until
// it is reaped.
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

inline int UnreapedChildCount()
{
    int count = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (f.open(QIODevice::ReadOnly))
            count += int(QString::fromLatin1(f.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    }
    return count;
}
