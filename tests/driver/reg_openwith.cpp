// The open-with menu without a window:
//   mmkcli openwith menu EXT          entry|N|CAPTION|PROGRAM|FIELDCODE per application,
//                                     then skipped|DESKTOPID|REASON per entry left out
//   mmkcli openwith run EXT N FILE…   starts application N of the menu with the files
//                                     (prints started|N|CAPTION; a failure exits non-zero)
//   mmkcli openwith launches EXT N FILE…  the argument vectors it would start
//                                     (launch|ARG|ARG…), nothing started
//   mmkcli openwith exe COMMAND       ExtractExeFromCommand(COMMAND, false)
//   mmkcli openwith file TEMPLATE FILE  ExecuteCommandForFile
#include "CliRegistry.h"
#include "sync/ShellIntegration.h"

namespace {

TShellIntegration& Filled(TShellIntegration& shell, const QString& extension)
{
    shell.FillOpenWith(extension);
    return shell;
}

int Index(const TShellIntegration& shell, const QStringList& a)
{
    const long long n = CliIntArg(a, 1, "entry number");
    if (n < 0 || n >= shell.Entries().size())
        throw CliError(QStringLiteral("no open-with entry %1 for %2 (%3 entries)").arg(n).arg(a.value(0)).arg(shell.Entries().size()), 2);
    return int(n);
}

MMK_CLI_COMMAND("openwith", "menu EXT | run EXT N FILE… | launches EXT N FILE… | exe COMMAND | file TEMPLATE FILE",
                [](const QStringList& args, CliOut& o) {
    const QString verb = CliArg(args, 0, "menu|run|launches|exe|file");
    const QStringList a = args.mid(1);
    if (verb == QLatin1String("menu")) {
        TShellIntegration shell;
        Filled(shell, CliArg(a, 0, "extension"));
        for (int i = 0; i < shell.Entries().size(); ++i) {
            const TOpenWithEntry& e = shell.Entries().at(i);
            o.row({QStringLiteral("entry"), QString::number(i), e.Caption, e.Program, e.FieldCode});
        }
        for (const QString& s : shell.Skipped())
            o.row({QStringLiteral("skipped"), s});
    } else if (verb == QLatin1String("run") || verb == QLatin1String("launches")) {
        TShellIntegration shell;
        Filled(shell, CliArg(a, 0, "extension"));
        const int n = Index(shell, a);
        const QStringList files = a.mid(2);
        if (files.isEmpty())
            throw CliError(QStringLiteral("no files given"), 2);
        if (verb == QLatin1String("launches")) {
            for (const QStringList& argv : TShellIntegration::BuildLaunches(shell.Entries().at(n), files))
                o.row(QStringList{QStringLiteral("launch")} + argv);
            return;
        }
        shell.OnGetFiles = [files] { return files; };
        shell.OnItemClick = [&o](const QString& caption, int index) { o.row({QStringLiteral("started"), QString::number(index), caption}); };
        if (!shell.OpenWithItem(n))
            throw CliError(shell.LastError().isEmpty() ? QStringLiteral("nothing started") : shell.LastError());
    } else if (verb == QLatin1String("exe")) {
        o.result(TShellIntegration::ExtractExeFromCommand(CliArg(a, 0, "command"), false));
    } else if (verb == QLatin1String("file")) {
        QString error;
        if (!TShellIntegration::ExecuteCommandForFile(CliArg(a, 0, "template"), CliArg(a, 1, "file"), &error))
            throw CliError(error.simplified());
        o.row({QStringLiteral("started")});
    } else {
        throw CliError(QStringLiteral("unknown openwith verb ") + verb, 2);
    }
});

MMK_CLI_CALL("TShellIntegration.ExtractExeFromCommand", "COMMAND EXPANDPROGRAMFILES", [](const QStringList& a, CliOut& o) {
    o.result(TShellIntegration::ExtractExeFromCommand(CliArg(a, 0, "command"), CliBoolArg(a, 1, "expandProgramFiles")));
});

} // namespace
