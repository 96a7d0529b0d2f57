#pragma once
// Options of the transcoding and burning commands: flags ("--wav") and
// valued options ("--cmd TEMPLATE") taken out of the argument list.
#include "CliRegistry.h"

inline bool TakeCliFlag(QStringList& a, const char* name)
{
    return a.removeAll(QLatin1String(name)) > 0;
}

inline QString TakeCliValue(QStringList& a, const char* name, const QString& def = QString())
{
    const int i = int(a.indexOf(QLatin1String(name)));
    if (i < 0)
        return def;
    if (i + 1 >= a.size())
        throw CliError(QStringLiteral("%1 needs a value").arg(QLatin1String(name)), 2);
    const QString v = a.at(i + 1);
    a.remove(i, 2);
    return v;
}
