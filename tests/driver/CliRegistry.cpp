/*
 * Holds the tables of calls and subcommands, which static registrar objects fill before main runs,
 * and the helpers with which handlers read their arguments. A lookup returns a pointer into a
 * table, or null for an unknown name. A separate table maps decoded arguments back to their
 * original bytes; it has to be filled from argv before CliNativeArg can find any of them.
 */
#include "CliRegistry.h"

#include <QFile>
#include <QHash>

#include <map>

namespace {
std::map<QString, CliEntry>& calls()
{
    // A function-local static is built on first use, so registrars in other source files can run
    // in any order during static initialisation. Map nodes do not move, so pointers handed out
    // stay valid as more entries are added.
    static std::map<QString, CliEntry> m;
    return m;
}
std::map<QString, CliEntry>& commands()
{
    static std::map<QString, CliEntry> m;
    return m;
}
} // namespace

CliCallRegistrar::CliCallRegistrar(const char* name, const char* usage, CliHandler h)
{
    const QString n = QString::fromLatin1(name);
    // Registering a name again replaces the earlier entry.
    calls()[n] = CliEntry{n, QString::fromUtf8(usage), std::move(h)};
}

CliCommandRegistrar::CliCommandRegistrar(const char* name, const char* usage, CliHandler h, bool gui)
{
    const QString n = QString::fromLatin1(name);
    commands()[n] = CliEntry{n, QString::fromUtf8(usage), std::move(h), gui};
}

const CliEntry* FindCliCall(const QString& name)
{
    auto it = calls().find(name);
    return it == calls().end() ? nullptr : &it->second;
}

const CliEntry* FindCliCommand(const QString& name)
{
    auto it = commands().find(name);
    return it == commands().end() ? nullptr : &it->second;
}

QList<const CliEntry*> AllCliCalls()
{
    QList<const CliEntry*> l;
    // The map is ordered by name, so listings come out sorted whatever the order of registration.
    for (auto& [k, v] : calls())
        l.append(&v);
    return l;
}

QList<const CliEntry*> AllCliCommands()
{
    QList<const CliEntry*> l;
    for (auto& [k, v] : commands())
        l.append(&v);
    return l;
}

void CliNeedArgs(const QStringList& args, int count, const char* usage)
{
    if (args.size() < count)
        throw CliError(QStringLiteral("expected %1 argument(s): %2").arg(count).arg(QString::fromUtf8(usage)), 2);
}

QString CliArg(const QStringList& args, int index, const char* what)
{
    if (index >= args.size())
        throw CliError(QStringLiteral("missing argument: %1").arg(QString::fromUtf8(what)), 2);
    return args[index];
}

long long CliIntArg(const QStringList& args, int index, const char* what)
{
    bool ok = false;
    const long long v = CliArg(args, index, what).toLongLong(&ok);
    // args[index] can be read here because CliArg has already thrown for a missing argument. The
    // whole text must be a number: "12x" fails, as does a value beyond 64 bits.
    if (!ok)
        throw CliError(QStringLiteral("not an integer for %1: %2").arg(QString::fromUtf8(what), args[index]), 2);
    return v;
}

double CliFloatArg(const QStringList& args, int index, const char* what)
{
    bool ok = false;
    const double v = CliArg(args, index, what).toDouble(&ok);
    if (!ok)
        throw CliError(QStringLiteral("not a number for %1: %2").arg(QString::fromUtf8(what), args[index]), 2);
    return v;
}

bool CliBoolArg(const QStringList& args, int index, const char* what)
{
    const QString v = CliArg(args, index, what).toLower();
    if (v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes"))
        return true;
    if (v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no"))
        return false;
    throw CliError(QStringLiteral("not a Boolean for %1: %2").arg(QString::fromUtf8(what), args[index]), 2);
}

namespace {
// Each argument's bytes by its decoding, the first argument of a decoding
// winning; made once, so that looking up every argument of a long command
// line takes one pass over it.
QHash<QString, QByteArray>& RawArguments()
{
    static QHash<QString, QByteArray> args;
    return args;
}
} // namespace

void SetCliRawArguments(int argc, char** argv)
{
    QHash<QString, QByteArray>& args = RawArguments();
    args.clear();
    args.reserve(argc);
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        const QString decoded = QString::fromLocal8Bit(raw);
        if (!args.contains(decoded))
            args.insert(decoded, raw);
    }
}

QByteArray CliNativeArg(const QString& arg)
{
    const QHash<QString, QByteArray>& args = RawArguments();
    if (const auto it = args.constFind(arg); it != args.cend())
        return it.value();
    // Reached for a text that was no argument itself, such as a path a handler took from a list or
    // put together.
    return QFile::encodeName(arg);
}
