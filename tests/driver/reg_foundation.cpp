// Settings store, folders and logging.
#include "CliRegistry.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Registry.h"

MMK_CLI_CALL("GetApplicationDataFolder", "", [](const QStringList&, CliOut& o) { o.result(GetApplicationDataFolder()); });
MMK_CLI_CALL("GetDefaultApplicationDataFolder", "", [](const QStringList&, CliOut& o) { o.result(GetDefaultApplicationDataFolder()); });
MMK_CLI_CALL("LogLevelText", "LEVEL", [](const QStringList& a, CliOut& o) { o.result(LogLevelText(unsigned(CliIntArg(a, 0, "level")))); });

MMK_CLI_COMMAND("log", "LEVEL TEXT", [](const QStringList& a, CliOut&) {
    CliNeedArgs(a, 2, "LEVEL TEXT");
    WriteLog(nullptr, unsigned(CliIntArg(a, 0, "level")), a.mid(1).join(QLatin1Char(' ')));
});

MMK_CLI_COMMAND("settings-store", "get|set|delete SECTION NAME [VALUE]", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "get|set|delete SECTION NAME [VALUE]");
    const QString op = a[0];
    if (op == QLatin1String("get")) {
        const QString v = RegistryReadStringDefault(a[1], a[2], QStringLiteral("\x01"));
        if (v == QStringLiteral("\x01"))
            throw CliError(QStringLiteral("no value %1 in section %2").arg(a[2], a[1]));
        o.result(v);
    } else if (op == QLatin1String("set")) {
        RegistryWriteString(a[1], a[2], CliArg(a, 3, "value"));
    } else if (op == QLatin1String("delete")) {
        RegistryDeleteValue(a[1], a[2]);
    } else {
        throw CliError(QStringLiteral("unknown settings-store operation: %1").arg(op), 2);
    }
});
