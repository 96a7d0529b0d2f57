// mmkcli: the test driver. Reaches the headless functions of Melomark by name,
// on the same data folder and settings store as MeloMK.
#include "CliRegistry.h"

#include <QCoreApplication>
#include <cstdio>

static int usage(QTextStream& err)
{
    err << "usage: mmkcli call NAME ARGS…\n"
           "       mmkcli list-calls | list-commands\n"
           "       mmkcli COMMAND ARGS…\n";
    return 2;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage(err);

    const QString cmd = args.takeFirst();
    const CliEntry* entry = nullptr;
    if (cmd == QLatin1String("call")) {
        if (args.isEmpty())
            return usage(err);
        const QString name = args.takeFirst();
        entry = FindCliCall(name);
        if (!entry) {
            err << "mmkcli: no function named " << name << '\n';
            return 2;
        }
    } else if (cmd == QLatin1String("list-calls") || cmd == QLatin1String("list-commands")) {
        for (const CliEntry* e : cmd == QLatin1String("list-calls") ? AllCliCalls() : AllCliCommands())
            out << e->name << ' ' << e->usage << '\n';
        return 0;
    } else {
        // Two-word commands ("audio play") are registered under both words.
        if (!args.isEmpty() && (entry = FindCliCommand(cmd + QLatin1Char(' ') + args.first())))
            args.removeFirst();
        else
            entry = FindCliCommand(cmd);
        if (!entry) {
            err << "mmkcli: unknown command " << cmd << '\n';
            return usage(err);
        }
    }

    CliOut o(out);
    try {
        entry->handler(args, o);
    } catch (const CliError& e) {
        out.flush();
        err << "mmkcli: " << QString::fromStdString(e.what()) << '\n';
        return e.exitCode();
    } catch (const std::exception& e) {
        out.flush();
        err << "mmkcli: " << QString::fromStdString(e.what()) << '\n';
        return 1;
    }
    return o.exitCode;
}
