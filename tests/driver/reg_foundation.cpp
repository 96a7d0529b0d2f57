// Settings store, folders, logging, start-up helpers, language and the
// program-wide state.
#include "CliRegistry.h"
#include "core/AppFolders.h"
#include "core/HandOver.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProcessStatus.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"

namespace {
// Formats the memory figures with one decimal and a point in every locale, so 1023.96 becomes
// "1024.0" and -1 becomes "-1.0".
QString num(double v)
{
    return QString::number(v, 'f', 1);
}
} // namespace

// Folders
MMK_CLI_CALL("GetApplicationDataFolder", "", [](const QStringList&, CliOut& o) { o.result(GetApplicationDataFolder()); });
MMK_CLI_CALL("GetDefaultApplicationDataFolder", "", [](const QStringList&, CliOut& o) { o.result(GetDefaultApplicationDataFolder()); });
MMK_CLI_CALL("GetTempMusicFolder", "", [](const QStringList&, CliOut& o) { o.result(GetTempMusicFolder()); });
MMK_CLI_CALL("GetFiledataFolder", "", [](const QStringList&, CliOut& o) { o.result(GetFiledataFolder()); });
MMK_CLI_CALL("GetFiledata2Folder", "", [](const QStringList&, CliOut& o) { o.result(GetFiledata2Folder()); });
MMK_CLI_CALL("GetMetadataFolder", "", [](const QStringList&, CliOut& o) { o.result(GetMetadataFolder()); });
MMK_CLI_CALL("GetMtpFolder", "", [](const QStringList&, CliOut& o) { o.result(GetMtpFolder()); });
MMK_CLI_CALL("GetReportFolder", "", [](const QStringList&, CliOut& o) { o.result(GetReportFolder()); });
MMK_CLI_CALL("GetPersonalFolder", "", [](const QStringList&, CliOut& o) { o.result(GetPersonalFolder()); });
MMK_CLI_CALL("GetMyMusicFolder", "", [](const QStringList&, CliOut& o) { o.result(GetMyMusicFolder()); });
MMK_CLI_CALL("GetDesktopFolder", "", [](const QStringList&, CliOut& o) { o.result(GetDesktopFolder()); });
MMK_CLI_CALL("GetITunesLibraryFile", "", [](const QStringList&, CliOut& o) { o.result(GetITunesLibraryFile()); });
MMK_CLI_CALL("GetShellDisplayName", "PATH", [](const QStringList& a, CliOut& o) { o.result(GetShellDisplayName(CliArg(a, 0, "path"))); });
MMK_CLI_CALL("GetTempFolder", "", [](const QStringList&, CliOut& o) { o.result(GetTempFolder()); });
MMK_CLI_CALL("GetProgramFolder", "", [](const QStringList&, CliOut& o) { o.result(GetProgramFolder()); });
MMK_CLI_CALL("CreateTempFileName", "[EXTENSION [NAMEONLY]]", [](const QStringList& a, CliOut& o) {
    // ".tmp" applies when the argument is missing; an empty string given as EXTENSION is passed on
    // as it is. Without NAMEONLY the flag is false.
    const QString ext = a.size() > 0 ? a[0] : QStringLiteral(".tmp");
    o.result(CreateTempFileName(ext, a.size() > 1 && CliBoolArg(a, 1, "name only")));
});

// Settings store
MMK_CLI_CALL("RegistryReadStringDefault", "SECTION NAME DEFAULT", [](const QStringList& a, CliOut& o) {
    // The count is checked first because a[0] to a[2] are indexed directly, which a QStringList
    // does not allow past its end. The other store calls follow the same order.
    CliNeedArgs(a, 3, "SECTION NAME DEFAULT");
    o.result(RegistryReadStringDefault(a[0], a[1], a[2]));
});
MMK_CLI_CALL("RegistryReadIntegerDefault", "SECTION NAME DEFAULT", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "SECTION NAME DEFAULT");
    // DEFAULT is parsed before the store is read, so it has to be a valid number even when the
    // value exists. The cast settles which form of result() receives the number.
    o.result(static_cast<long long>(RegistryReadIntegerDefault(a[0], a[1], int(CliIntArg(a, 2, "default")))));
});
MMK_CLI_CALL("RegistryReadBoolDefault", "SECTION NAME DEFAULT", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 3, "SECTION NAME DEFAULT");
    // As with the integer call, DEFAULT is converted first, whether or not the value exists.
    o.result(RegistryReadBoolDefault(a[0], a[1], CliBoolArg(a, 2, "default")));
});
MMK_CLI_CALL("RegistryWriteString", "SECTION NAME VALUE", [](const QStringList& a, CliOut&) {
    CliNeedArgs(a, 3, "SECTION NAME VALUE");
    // The write calls print nothing. To see what was stored, read it back with one of the read
    // calls or with "settings-store get".
    RegistryWriteString(a[0], a[1], a[2]);
});
MMK_CLI_CALL("RegistryWriteInteger", "SECTION NAME VALUE", [](const QStringList& a, CliOut&) {
    CliNeedArgs(a, 3, "SECTION NAME VALUE");
    RegistryWriteInteger(a[0], a[1], int(CliIntArg(a, 2, "value")));
});
MMK_CLI_CALL("RegistryWriteBoolean", "SECTION NAME VALUE", [](const QStringList& a, CliOut&) {
    CliNeedArgs(a, 3, "SECTION NAME VALUE");
    RegistryWriteBoolean(a[0], a[1], CliBoolArg(a, 2, "value"));
});
// Takes a whole section; a single value is removed with RegistryDeleteValue further down.
MMK_CLI_CALL("RegistryDeleteKey", "SECTION", [](const QStringList& a, CliOut&) { RegistryDeleteKey(CliArg(a, 0, "section")); });
// Takes no section and asks nothing in this call, so it acts on whatever store the process is
// using as soon as it is named.
MMK_CLI_CALL("DeleteProgramRegistryKeys", "", [](const QStringList&, CliOut&) { DeleteProgramRegistryKeys(); });
MMK_CLI_CALL("SettingsStoreFileName", "", [](const QStringList&, CliOut& o) { o.result(SettingsStoreFileName()); });

// Logging and process status
MMK_CLI_CALL("LogLevelText", "LEVEL", [](const QStringList& a, CliOut& o) { o.result(LogLevelText(unsigned(CliIntArg(a, 0, "level")))); });
MMK_CLI_CALL("WriteLog", "LEVEL TEXT [FORCE]", [](const QStringList& a, CliOut&) {
    CliNeedArgs(a, 2, "LEVEL TEXT [FORCE]");
    // FORCE is off when missing; the size test keeps CliBoolArg from being asked for an argument
    // that is not there.
    WriteLog(nullptr, unsigned(CliIntArg(a, 0, "level")), a[1], a.size() > 2 && CliBoolArg(a, 2, "force"));
});
MMK_CLI_CALL("LogException", "TEXT [MESSAGE]", [](const QStringList& a, CliOut&) {
    const QString text = CliArg(a, 0, "text");
    // MESSAGE decides which path of LogException runs: with it a real exception object is passed,
    // without it a null pointer, which stands for a log entry without an exception.
    if (a.size() > 1) {
        // The exception is built to carry the text and is not thrown. It lives on the stack until
        // the call below has returned.
        const std::runtime_error e(a[1].toStdString());
        LogException(nullptr, text, &e);
    } else {
        LogException(nullptr, text, nullptr);
    }
});
MMK_CLI_CALL("AppendToLogFile", "FILE LINE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "FILE LINE");
    o.result(AppendToLogFile(a[0], a[1]));
});
MMK_CLI_CALL("PerfLog", "TEXT [STEP]", [](const QStringList& a, CliOut&) {
    // STEP is 0 when left out.
    PerfLog(CliArg(a, 0, "text"), a.size() > 1 ? int(CliIntArg(a, 1, "step")) : 0);
});
MMK_CLI_CALL("TProcessStatusAPI.GetPhysicalMemoryMB", "", [](const QStringList&, CliOut& o) {
    // Both figures are filled in by reference. One that the call leaves untouched prints as
    // "-1.0", which cannot be mistaken for a real amount of memory.
    double total = -1, available = -1;
    TProcessStatusAPI::GetPhysicalMemoryMB(total, available);
    o.out(QStringLiteral("total"), num(total));
    o.out(QStringLiteral("available"), num(available));
});
MMK_CLI_CALL("TProcessStatusAPI.GetVirtualSizeMB", "", [](const QStringList&, CliOut& o) { o.result(num(TProcessStatusAPI::GetVirtualSizeMB())); });
MMK_CLI_CALL("TProcessStatusAPI.GetProcessMemoryMB", "", [](const QStringList&, CliOut& o) {
    // These start at 0, so a figure the call does not fill in prints as "0.0".
    double ws = 0, pf = 0;
    TProcessStatusAPI::GetProcessMemoryMB(ws, pf);
    o.out(QStringLiteral("workingSet"), num(ws));
    o.out(QStringLiteral("pageFileUsage"), num(pf));
});
MMK_CLI_CALL("TProcessStatusAPI.GetFreeMemoryMB", "", [](const QStringList&, CliOut& o) { o.result(num(TProcessStatusAPI::GetFreeMemoryMB())); });
MMK_CLI_CALL("TProcessStatusAPI.IsProcessRunning", "NAME", [](const QStringList& a, CliOut& o) {
    o.result(TProcessStatusAPI::IsProcessRunning(CliArg(a, 0, "name")));
});
MMK_CLI_CALL("CalcMemoryBudget", "CURRENT", [](const QStringList& a, CliOut& o) {
    double maximum = 0, suggestion = 0;
    // CURRENT goes in as a floating-point number and both results come back by reference, so they
    // are printed after the call.
    CalcMemoryBudget(CliFloatArg(a, 0, "current"), maximum, suggestion);
    o.out(QStringLiteral("maximum"), num(maximum));
    o.out(QStringLiteral("suggestion"), num(suggestion));
});
MMK_CLI_CALL("GetAllocatedMemoryMB", "", [](const QStringList&, CliOut& o) { o.result(num(GetAllocatedMemoryMB())); });
MMK_CLI_CALL("IsWow64", "", [](const QStringList&, CliOut& o) { o.result(IsWow64()); });
MMK_CLI_CALL("TCPUInfo.GetCPUSpeedText", "", [](const QStringList&, CliOut& o) { o.result(TCPUInfo::GetCPUSpeedText()); });

// Command line and hand-over
MMK_CLI_CALL("ParseNextParam", "COMMANDLINE [POSITION]", [](const QStringList& a, CliOut& o) {
    QString arg;
    // The scan starts at position 0 unless POSITION is given. The call returns a position and puts
    // the argument it found into arg, so both are printed, the position first.
    const int pos = ParseNextParam(CliArg(a, 0, "command line"), a.size() > 1 ? int(CliIntArg(a, 1, "position")) : 0, arg);
    o.result(static_cast<long long>(pos));
    o.out(QStringLiteral("argument"), arg);
});
MMK_CLI_CALL("ParseCommandLineParams", "COMMANDLINE", [](const QStringList& a, CliOut& o) {
    // Prints one item for each parsed argument and nothing for an empty result. The whole command
    // line has to arrive as one argument, as later ones are not read.
    for (const QString& s : ParseCommandLineParams(CliArg(a, 0, "command line")))
        o.item(s);
});
// The driver's own arguments after the name stand for the process arguments.
MMK_CLI_CALL("WideParamCount", "ARGS…", [](const QStringList& a, CliOut& o) {
    QStringList args = a;
    // Empty arguments are dropped before the list is installed, so the three arguments a, "" and b
    // leave a list of two. QString() also matches empty strings that are not null.
    args.removeAll(QString());
    // SetWideParams() replaces the list that WideParamCount() reads, so it has to run first.
    SetWideParams(args);
    o.result(static_cast<long long>(WideParamCount()));
});
MMK_CLI_CALL("WideParamStr", "INDEX ARGS…", [](const QStringList& a, CliOut& o) {
    // INDEX is taken from the full argument list before empty entries are removed, and it does not
    // become part of the list that is installed.
    const int index = int(CliIntArg(a, 0, "index"));
    QStringList args = a.mid(1);
    args.removeAll(QString());
    // Same order as in WideParamCount: install the list, then ask for the entry.
    SetWideParams(args);
    o.result(WideParamStr(index));
});
MMK_CLI_CALL("GetExeFileName", "", [](const QStringList&, CliOut& o) { o.result(GetExeFileName()); });
// Here the arguments go in unchanged, so empty ones stay in the list, unlike in the two WideParam
// calls.
MMK_CLI_CALL("SecondInstanceCode", "ARGS…", [](const QStringList& a, CliOut& o) { o.result(static_cast<long long>(SecondInstanceCode(a))); });
MMK_CLI_CALL("GetParamFileName", "", [](const QStringList&, CliOut& o) { o.result(GetParamFileName()); });
// Also passes the arguments on with the empty ones kept, and prints whatever SaveParamFile()
// returns.
MMK_CLI_CALL("SaveParamFile", "ARGS…", [](const QStringList& a, CliOut& o) { o.result(SaveParamFile(a)); });
MMK_CLI_CALL("LoadParamFile", "", [](const QStringList&, CliOut& o) {
    QStringList lines;
    // Filled by reference; if nothing is read the list stays empty and the call prints nothing.
    LoadParamFile(lines);
    for (const QString& l : lines)
        o.item(l);
});
MMK_CLI_CALL("DeleteParamFile", "", [](const QStringList&, CliOut&) { DeleteParamFile(); });
MMK_CLI_CALL("TSingleInstance.SocketPath", "", [](const QStringList&, CliOut& o) { o.result(TSingleInstance::SocketPath()); });
// Sends a code to the running MeloMK as a second instance would.
MMK_CLI_CALL("TSingleInstance.SendCode", "CODE", [](const QStringList& a, CliOut& o) {
    o.result(TSingleInstance::SendCode(int(CliIntArg(a, 0, "code"))));
});

// Language
MMK_CLI_CALL("NormalizeLanguageCode", "CODE", [](const QStringList& a, CliOut& o) { o.result(NormalizeLanguageCode(a.value(0))); });
MMK_CLI_CALL("InitLanguage", "", [](const QStringList&, CliOut& o) {
    // The language has to be set up before it is asked for, so that both lines below describe the
    // initialized state.
    InitLanguage();
    o.result(CurrentLanguage());
    o.out(QStringLiteral("help"), GetHelpFileName());
});
MMK_CLI_CALL("SetLanguage", "CODE STORE", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "CODE STORE");
    SetLanguage(a[0], CliBoolArg(a, 1, "store"));
    // The language is read back and not echoed from CODE, so the output shows what SetLanguage()
    // really left in force. The help file name is read after the change as well.
    o.result(CurrentLanguage());
    o.out(QStringLiteral("help"), GetHelpFileName());
});
MMK_CLI_CALL("GetHelpFileName", "", [](const QStringList&, CliOut& o) { o.result(GetHelpFileName()); });
// A German source text as the chosen language shows it.
MMK_CLI_CALL("Translate", "GERMANTEXT", [](const QStringList& a, CliOut& o) {
    // Sets up the language first, as each driver run starts without one and the lookup would
    // otherwise not follow the stored choice.
    InitLanguage();
    // The UTF-8 buffer is a temporary that lives until the end of the full expression, so the
    // pointer stays valid while MmkTr() uses it.
    o.result(MmkTr(CliArg(a, 0, "text").toUtf8().constData()));
});

// Program-wide state
MMK_CLI_CALL("FileVersionText", "", [](const QStringList&, CliOut& o) { o.result(FileVersionText()); });
MMK_CLI_CALL("ReleaseDateText", "", [](const QStringList&, CliOut& o) { o.result(ReleaseDateText()); });
MMK_CLI_CALL("UpdateWizardMetrics", "PIXELSPERINCH", [](const QStringList& a, CliOut& o) {
    // The results land in the program-wide Wizard variables and not in a return value, so they are
    // read after the call.
    UpdateWizardMetrics(int(CliIntArg(a, 0, "pixels per inch")));
    o.out(QStringLiteral("buttonWidth"), QString::number(WizardButtonWidth));
    o.out(QStringLiteral("buttonHeight"), QString::number(WizardButtonHeight));
    o.out(QStringLiteral("barHeight"), QString::number(WizardButtonBarHeight));
    o.out(QStringLiteral("buttonOffset"), QString::number(WizardButtonOffset));
});

// Question service: answers come from MMK_ANSWERS (see main.cpp).
MMK_CLI_CALL("AskYesNo", "TEXT [DEFAULTYES]", [](const QStringList& a, CliOut& o) {
    // With no second argument the default answer is yes, because the size test is already true and
    // the argument is not read.
    o.result(AskYesNo(CliArg(a, 0, "text"), a.size() < 2 || CliBoolArg(a, 1, "default yes")));
});
MMK_CLI_CALL("MessageBoxQuestion", "TEXT BUTTONS [DEFAULT]", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "TEXT BUTTONS [DEFAULT]");
    TQuestionButtons buttons;
    // BUTTONS is a comma-separated list. Empty parts are skipped, so "A,,B" means the same as
    // "A,B", and the buttons keep the order in which they were given.
    for (const QString& b : a[1].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int id = ButtonFromName(b);
        // ButtonFromName() returns qbNone for a name it does not know, so a misspelt button ends
        // the call before any question is asked.
        if (id == qbNone)
            throw CliError(QStringLiteral("unknown button: %1").arg(b), 2);
        buttons.append(id);
    }
    // Without DEFAULT the question gets qbNone, meaning no default button.
    const int def = a.size() > 2 ? ButtonFromName(a[2]) : int(qbNone);
    // The answer comes back as a button id and is printed by name, in the same naming that BUTTONS
    // uses.
    o.result(ButtonName(MessageBoxQuestion(a[0], TQuestionKind::Confirmation, buttons, def)));
});

// Subcommands
MMK_CLI_COMMAND("log", "LEVEL TEXT", [](const QStringList& a, CliOut&) {
    CliNeedArgs(a, 2, "LEVEL TEXT");
    // All the words after the level form the text, so "log 2 disk is full" writes "disk is full"
    // without quotes. The WriteLog call above takes a single argument for the text and can also
    // set FORCE.
    WriteLog(nullptr, unsigned(CliIntArg(a, 0, "level")), a.mid(1).join(QLatin1Char(' ')));
});

MMK_CLI_COMMAND("settings-store", "get|set|delete SECTION NAME [VALUE] | names SECTION", [](const QStringList& a, CliOut& o) {
    // Handled before the count check, since "names" needs just a section and would fail the test
    // for three arguments.
    if (a.value(0) == QLatin1String("names")) {
        // Every value name of the section, one a line.
        for (const QString& n : RegistryValueNames(CliArg(a, 1, "section")))
            o.item(n);
        return;
    }
    // VALUE is not counted here because "get" and "delete" do without it; "set" asks for it
    // itself.
    CliNeedArgs(a, 3, "get|set|delete SECTION NAME [VALUE] | names SECTION");
    const QString op = a[0];
    if (op == QLatin1String("get")) {
        // The existence test comes first because the read below returns its default for a missing
        // value, which would look the same as a stored empty string.
        if (!RegistryValueExists(a[1], a[2])) {
            // If the store itself reports a problem, that text replaces "no value", so an
            // unreadable store is not taken for a missing entry.
            const QString problem = SettingsStoreProblem();
            throw CliError(problem.isEmpty() ? QStringLiteral("no value %1 in section %2").arg(a[2], a[1]) : problem);
        }
        o.result(RegistryReadStringDefault(a[1], a[2], QString()));
    } else if (op == QLatin1String("set")) {
        // VALUE is the fourth argument. Nothing is printed on success, and the same holds for
        // "delete".
        RegistryWriteString(a[1], a[2], CliArg(a, 3, "value"));
    } else if (op == QLatin1String("delete")) {
        RegistryDeleteValue(a[1], a[2]);
    } else {
        throw CliError(QStringLiteral("unknown settings-store operation: %1").arg(op), 2);
    }
});

// Further store, log, language and state functions
MMK_CLI_CALL("RegistryDeleteValue", "SECTION NAME", [](const QStringList& a, CliOut&) {
    CliNeedArgs(a, 2, "SECTION NAME");
    RegistryDeleteValue(a[0], a[1]);
});
MMK_CLI_CALL("RegistryValueExists", "SECTION NAME", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "SECTION NAME");
    o.result(RegistryValueExists(a[0], a[1]));
});
MMK_CLI_CALL("RegistryValueNames", "SECTION", [](const QStringList& a, CliOut& o) {
    // A missing SECTION is passed on as an empty name and raises no error here, unlike in
    // "settings-store names". RegistrySubKeys below does the same.
    for (const QString& n : RegistryValueNames(a.value(0)))
        o.item(n);
});
MMK_CLI_CALL("RegistrySubKeys", "SECTION", [](const QStringList& a, CliOut& o) {
    for (const QString& n : RegistrySubKeys(a.value(0)))
        o.item(n);
});
MMK_CLI_CALL("SettingsStoreProblem", "", [](const QStringList&, CliOut& o) { o.result(SettingsStoreProblem()); });
MMK_CLI_CALL("LogFileName", "", [](const QStringList&, CliOut& o) { o.result(LogFileName()); });
// Entries written by this driver run only: the ring lives in each process.
MMK_CLI_CALL("GetRecentLogLines", "COUNT INDENT", [](const QStringList& a, CliOut& o) {
    CliNeedArgs(a, 2, "COUNT INDENT");
    // The text goes straight to the stream because it can hold several lines that are already
    // formatted.
    o.stream() << GetRecentLogLines(int(CliIntArg(a, 0, "count")), int(CliIntArg(a, 1, "indent")));
});
MMK_CLI_CALL("TProcessStatusAPI.EnsureFreeMemory", "ASKUSER", [](const QStringList& a, CliOut&) {
    // ASKUSER may be left out in spite of the usage text and then counts as false.
    TProcessStatusAPI::EnsureFreeMemory(a.size() > 0 && CliBoolArg(a, 0, "ask user"));
});
MMK_CLI_CALL("LoadLanguageModule", "LOCALEID", [](const QStringList& a, CliOut& o) {
    o.result(LoadLanguageModule(int(CliIntArg(a, 0, "locale id"))));
});
MMK_CLI_CALL("LanguageModuleFileName", "ABBREVIATION", [](const QStringList& a, CliOut& o) {
    o.result(LanguageModuleFileName(CliArg(a, 0, "abbreviation")));
});
MMK_CLI_CALL("CurrentLanguage", "", [](const QStringList&, CliOut& o) {
    // Without this the call would report the state before the stored language is applied.
    InitLanguage();
    o.result(CurrentLanguage());
});
// Answers come from MMK_ANSWERS; prints whether the run continues.
MMK_CLI_CALL("CheckVersionChange", "[RUNNINGVERSION]", [](const QStringList& a, CliOut& o) {
    // With no argument the program's own idea of its version is checked. With one, the given
    // version takes its place and the second parameter is left at an empty value.
    const bool go = a.isEmpty() ? CheckVersionChange() : CheckVersionChange(a[0], {});
    o.result(go);
    // NewVersionInstalled is a program-wide flag, so it is read after the check has run.
    o.out(QStringLiteral("NewVersionInstalled"), NewVersionInstalled ? QStringLiteral("True") : QStringLiteral("False"));
});
MMK_CLI_CALL("IsApplicationTerminating", "", [](const QStringList&, CliOut& o) { o.result(IsApplicationTerminating()); });
MMK_CLI_CALL("IsJobRunning", "", [](const QStringList&, CliOut& o) { o.result(IsJobRunning()); });
MMK_CLI_CALL("DiscIDToken", "", [](const QStringList&, CliOut& o) { o.result(DiscIDToken()); });
// The cast picks the integer form of result(), as in the other calls that print a number.
MMK_CLI_CALL("MaxImageSizePreview", "", [](const QStringList&, CliOut& o) { o.result(static_cast<long long>(MaxImageSizePreview())); });
