// Paths, files, drives, system figures, external programs, power and the
// thread helpers.
#include "CliRegistry.h"

#include "core/ExecuteProgram.h"
#include "core/GarbageCollector.h"
#include "core/LockManager.h"
#include "core/MkThread.h"
#include "core/PathUtils.h"
#include "core/PowerSave.h"
#include "core/SystemUtils.h"
#include "core/TaskbarProgress.h"

#include <QLocale>

namespace {

// Prints a date value in fixed notation with eight decimals, so 45000.25 comes out as
// 45000.25000000 and never in exponent form. Output of the three date calls below therefore lines
// up and can be compared as text.
QString DateText(double d)
{
    return QString::number(d, 'f', 8);
}

// Registers one core function under its own name: #NAME turns the identifier into the command's
// text, so the two can't drift apart. It fits functions that take a single text argument and
// return something CliOut::result accepts. A function with output parameters or further arguments
// needs its own MMK_CLI_CALL, like SplitPath below.
#define MMK_PATH_FN(NAME)                                                                                             \
    MMK_CLI_CALL(#NAME, "PATH", [](const QStringList& a, CliOut& o) { o.result(NAME(CliArg(a, 0, "path"))); })

MMK_PATH_FN(AddLongPathPrefix);
MMK_PATH_FN(RemoveLongPathPrefix);
MMK_PATH_FN(SplitPathGetName);
MMK_PATH_FN(SplitPathGetFolder);
MMK_PATH_FN(ExtractLastPathPart);
MMK_PATH_FN(StripDrivePart);
MMK_PATH_FN(RemoveTrailingDoubleBackslash);
MMK_PATH_FN(RemoveFileExt);
MMK_PATH_FN(GetShortFileName);
MMK_PATH_FN(GetLongFileName);
MMK_PATH_FN(ShortenLongPath);
MMK_PATH_FN(SafeFileExists);
MMK_PATH_FN(FileExistsWithRetry);
MMK_PATH_FN(AllFoldersExist);
MMK_PATH_FN(IsRemovableDrive);
MMK_PATH_FN(IsVolumeReady);
MMK_PATH_FN(IsDriveAvailable);
MMK_PATH_FN(CanLoadImageFile);
MMK_PATH_FN(GetAssociatedExecutable);
MMK_PATH_FN(GetApplicationOpenCommand);
MMK_PATH_FN(GetProgIDOpenCommand);
MMK_PATH_FN(WideFileExistsEx);
MMK_PATH_FN(IsImageExtension);
MMK_PATH_FN(IsExecutableFile);

// SplitPath hands both parts back through its parameters, so they are printed as two named values
// instead of one result.
MMK_CLI_CALL("SplitPath", "PATH", [](const QStringList& a, CliOut& o) {
    QString name, folder;
    SplitPath(CliArg(a, 0, "path"), name, folder);
    o.out(QStringLiteral("name"), name);
    o.out(QStringLiteral("folder"), folder);
});
MMK_CLI_CALL("IsPathInFolder", "PATH FOLDER", [](const QStringList& a, CliOut& o) {
    o.result(IsPathInFolder(CliArg(a, 0, "path"), CliArg(a, 1, "folder")));
});
// The cast picks the whole-number form of result, which is also called with texts and truth
// values. The same cast recurs below wherever a number is printed.
MMK_CLI_CALL("GetPathDriveType", "PATH", [](const QStringList& a, CliOut& o) {
    o.result((long long)GetPathDriveType(CliArg(a, 0, "path")));
});
MMK_CLI_CALL("GetDiskFreeBytes", "FOLDER", [](const QStringList& a, CliOut& o) {
    o.result((long long)GetDiskFreeBytes(CliArg(a, 0, "folder")));
});
// Nanoseconds may be left out and then count as 0. The size is tested first, so the second
// argument is read only when it was given.
MMK_CLI_CALL("FileTimeToLocalDateTime", "SECONDS [NANOSECONDS]", [](const QStringList& a, CliOut& o) {
    o.result(DateText(FileTimeToLocalDateTime(CliIntArg(a, 0, "seconds"), a.size() > 1 ? CliIntArg(a, 1, "nanoseconds") : 0)));
});
MMK_CLI_CALL("GetFileDateTime", "FILE", [](const QStringList& a, CliOut& o) {
    o.result(DateText(GetFileDateTime(CliArg(a, 0, "file"))));
});
MMK_CLI_CALL("GetFileDateTimeSafe", "FILE", [](const QStringList& a, CliOut& o) {
    o.result(DateText(GetFileDateTimeSafe(CliArg(a, 0, "file"))));
});
MMK_CLI_CALL("GetFileSize64", "FILE", [](const QStringList& a, CliOut& o) {
    o.result((long long)GetFileSize64(CliArg(a, 0, "file")));
});
// Both outputs are preset, so a call that fills in neither prints an empty type name and size 0.
// The size is a plain int here, unlike the 64-bit figure of GetFileSize64, and can't express more
// than 2147483647.
MMK_CLI_CALL("GetFileTypeNameAndSize", "FILE", [](const QStringList& a, CliOut& o) {
    QString type;
    int size = 0;
    GetFileTypeNameAndSize(CliArg(a, 0, "file"), type, size);
    o.out(QStringLiteral("typename"), type);
    o.out(QStringLiteral("size"), QString::number(size));
});
// Acts on the file itself and writes nothing to the output, which is why the CliOut parameter has
// no name.
MMK_CLI_CALL("RemoveReadOnlyAttr", "FILE", [](const QStringList& a, CliOut&) { RemoveReadOnlyAttr(CliArg(a, 0, "file")); });
// The function fills a list passed to it, and each entry becomes one item. A list left empty
// produces no items at all.
MMK_CLI_CALL("ListAudioFiles", "FOLDER", [](const QStringList& a, CliOut& o) {
    QStringList list;
    ListAudioFiles(CliArg(a, 0, "folder"), list);
    for (const QString& f : list)
        o.item(f);
});
MMK_CLI_CALL("GetOpenWithCommands", "EXTENSION", [](const QStringList& a, CliOut& o) {
    QStringList list;
    GetOpenWithCommands(CliArg(a, 0, "extension"), list);
    for (const QString& c : list)
        o.item(c);
});

// --- System ------------------------------------------------------------------

MMK_CLI_CALL("GetOSVersionText", "", [](const QStringList&, CliOut& o) { o.result(GetOSVersionText()); });
// The code is 8-bit text, widened here one byte to one character.
MMK_CLI_CALL("GetUserCountryCode", "", [](const QStringList&, CliOut& o) { o.result(QString::fromLatin1(GetUserCountryCode())); });
MMK_CLI_CALL("GetUserLanguageCode", "", [](const QStringList&, CliOut& o) { o.result(QString::fromLatin1(GetUserLanguageCode())); });
MMK_CLI_CALL("IsMainThread", "", [](const QStringList&, CliOut& o) { o.result(IsMainThread()); });
MMK_CLI_CALL("UseChromium", "", [](const QStringList&, CliOut& o) { o.result(UseChromium()); });
MMK_CLI_CALL("GetID3V2Format", "", [](const QStringList&, CliOut& o) { o.result((long long)GetID3V2Format()); });
MMK_CLI_CALL("GetID3V2Encoding", "", [](const QStringList&, CliOut& o) { o.result((long long)GetID3V2Encoding()); });
MMK_CLI_CALL("GetFormStorageName", "FORMNAME", [](const QStringList& a, CliOut& o) { o.result(GetFormStorageName(CliArg(a, 0, "form name"))); });
MMK_CLI_CALL("GetProcessorCount", "", [](const QStringList&, CliOut& o) { o.result((long long)GetProcessorCount()); });
// The limits are checked on the 64-bit value, before it is narrowed to int. Narrowing first would
// let 4294967297 pass as 1. Both ends are allowed, and 65536 megabytes are 64 GiB. Nothing is
// printed on success.
MMK_CLI_CALL("TryAllocateRAM", "MEGABYTES", [](const QStringList& a, CliOut&) {
    const long long mb = CliIntArg(a, 0, "megabytes");
    if (mb < 0 || mb > 65536)
        throw CliError(QStringLiteral("megabytes must lie in 0..65536"));
    TryAllocateRAM(int(mb));
});
// The shift binds tighter than the comparison, so the upper limit is 1073741824, which still fits
// the int that is passed on.
MMK_CLI_CALL("CheckAvailableRAM", "MEGABYTES [MESSAGE]", [](const QStringList& a, CliOut& o) {
    const long long mb = CliIntArg(a, 0, "megabytes");
    if (mb < 0 || mb > 1 << 30)
        throw CliError(QStringLiteral("megabytes out of range"));
    // value(1) gives an empty text when no message was passed, where a[1] would reach past the end
    // of the list.
    o.result(CheckAvailableRAM(int(mb), a.value(1)));
});
// The path or link goes on as UTF-8 bytes. The result is taken before the wait, so it can't
// reflect anything that is learned only when the opener ends.
MMK_CLI_CALL("ShellOpen", "FILE-OR-LINK", [](const QStringList& a, CliOut& o) {
    o.result(ShellOpen(CliArg(a, 0, "file").toUtf8()));
    // The opener's failure is told when it ends.
    WaitForShellOpens(120000);
});
MMK_CLI_CALL("GetOSErrorText", "CODE", [](const QStringList& a, CliOut& o) { o.result(GetOSErrorText(int(CliIntArg(a, 0, "code")))); });
MMK_CLI_CALL("ClipboardFormatToText", "FORMAT", [](const QStringList& a, CliOut& o) {
    o.result(ClipboardFormatToText(int(CliIntArg(a, 0, "format"))));
});

// --- External programs ----------------------------------------------------------

// Two forms:
//   ExecuteAndWait [--dir=D] [--show=N] [--flags=N] [--affinity=N] [--timeout=MS] PROGRAM [ARGS…]
//   ExecuteAndWait "COMMAND LINE" FOLDER SHOW FLAGS AFFINITY TIMEOUT   (the six arguments of the function;
//                                                                     TIMEOUT may be "infinite")
MMK_CLI_CALL("ExecuteAndWait",
             "[--dir=D] [--show=N] [--flags=N] [--affinity=N] [--timeout=MS] PROGRAM [ARGS…] | "
             "\"COMMANDLINE\" FOLDER SHOW FLAGS AFFINITY TIMEOUT",
             [](const QStringList& a, CliOut& o) {
                 // Strict decimal parser for both forms: an empty text, 12.5 or 0x10 is refused
                 // with the name of the value in the message. Both texts are filled in by one arg
                 // call, so a percent sign in the user's text isn't taken for a placeholder.
                 auto number = [](const QString& v, const char* what) {
                     bool ok = false;
                     const qlonglong n = v.toLongLong(&ok);
                     if (!ok)
                         throw CliError(QStringLiteral("%1 must be a whole number: %2").arg(QLatin1String(what), v));
                     return n;
                 };
                 // Same test as number, but without the exception, because it only decides which
                 // of the two forms was meant.
                 auto isNumber = [](const QString& v) {
                     bool ok = false;
                     v.toLongLong(&ok);
                     return ok;
                 };
                 // The function form is recognised by its shape alone: exactly six arguments, no
                 // leading option, and numbers in the last four places. The size test comes first
                 // and makes the indexing valid. A program with five arguments of that shape, such
                 // as tool x 1 2 3 4, is read as the function form too; putting an option like
                 // --show=0 in front selects the other form.
                 if (a.size() == 6 && !a[0].startsWith(QLatin1String("--")) && isNumber(a[2]) && isNumber(a[3])
                     && isNumber(a[4]) && (isNumber(a[5]) || a[5] == QLatin1String("infinite"))) {
                     const quint32 timeout =
                         a[5] == QLatin1String("infinite") ? INFINITE_TIMEOUT : quint32(number(a[5], "timeout"));
                     // Here a[0] is the whole command line as one text, while the option form
                     // passes a list. The affinity is parsed as a signed number and then
                     // converted, so -1 sets all 64 bits.
                     o.result((long long)ExecuteAndWait(a[0], a[1], int(number(a[2], "show")), int(number(a[3], "flags")),
                                                        quint64(number(a[4], "affinity")), timeout));
                     return;
                 }
                 // Values for options that aren't given: no folder, a hidden window, default
                 // priority, affinity 0 and no time limit.
                 QString dir;
                 int show = SW_HIDE, flags = EXECUTE_DEFAULT_PRIORITY;
                 quint64 affinity = 0;
                 quint32 timeout = INFINITE_TIMEOUT;
                 int i = 0;
                 // Options end at the first argument without leading dashes, and i stays there. In
                 // --timeout=500 tool --show=1 the last argument therefore belongs to tool. If an
                 // option is repeated, the last one wins.
                 for (; i < a.size() && a[i].startsWith(QLatin1String("--")); ++i) {
                     const QString opt = a[i];
                     // Takes everything after the first equals sign, so --dir=/a=b yields /a=b. An
                     // option without the sign, such as plain --dir, matches none of the prefixes
                     // below and is refused as unknown.
                     const QString v = opt.section(QLatin1Char('='), 1);
                     if (opt.startsWith(QLatin1String("--dir=")))
                         dir = v;
                     else if (opt.startsWith(QLatin1String("--show=")))
                         show = int(number(v, "show"));
                     else if (opt.startsWith(QLatin1String("--flags=")))
                         flags = int(number(v, "flags"));
                     else if (opt.startsWith(QLatin1String("--affinity=")))
                         affinity = quint64(number(v, "affinity"));
                     else if (opt.startsWith(QLatin1String("--timeout=")))
                         timeout = v == QLatin1String("infinite") ? INFINITE_TIMEOUT : quint32(number(v, "timeout"));
                     else
                         throw CliError(QStringLiteral("unknown option %1").arg(opt), 2);
                 }
                 // The program and its arguments stay separate list entries, so spaces inside an
                 // argument need no quoting. If only options were given, i equals the size and mid
                 // returns an empty list, which the next test catches.
                 const QStringList argv = a.mid(i);
                 if (argv.isEmpty())
                     throw CliError(QStringLiteral("no program given"), 2);
                 o.result((long long)ExecuteAndWait(argv, dir, show, flags, affinity, timeout));
             });
// Prints each part as its own item, so it can be seen where the line was divided.
MMK_CLI_CALL("SplitCommandLine", "COMMANDLINE", [](const QStringList& a, CliOut& o) {
    for (const QString& s : SplitCommandLine(CliArg(a, 0, "command line")))
        o.item(s);
});
MMK_CLI_CALL("NiceLevelForPriorityClass", "FLAGS", [](const QStringList& a, CliOut& o) {
    o.result((long long)NiceLevelForPriorityClass(int(CliIntArg(a, 0, "flags"))));
});
MMK_CLI_CALL("DefaultExecutePriorityClass", "", [](const QStringList&, CliOut& o) { o.result((long long)DefaultExecutePriorityClass()); });

// --- Power: only with a simulated backend, so the driver never acts on the machine.

void RequireSimulatedPower()
{
    // Only the presence of the variable counts here, not its content. The exception leaves the
    // handler, so the check has to stand before the first TPowerSave call. Every power command
    // below starts with it, the plain queries included, and a new one must do the same.
    if (!qEnvironmentVariableIsSet("MMK_POWER_SIMULATE"))
        throw CliError(QStringLiteral("power actions need MMK_POWER_SIMULATE (e.g. \"hibernate=0,suspend=1\")"));
}

MMK_CLI_CALL("TPowerSave.GetActionCaption", "", [](const QStringList&, CliOut& o) {
    RequireSimulatedPower();
    o.result(TPowerSave::GetActionCaption());
});
MMK_CLI_CALL("TPowerSave.IsHibernateAllowed", "", [](const QStringList&, CliOut& o) {
    RequireSimulatedPower();
    o.result(TPowerSave::IsHibernateAllowed());
});
MMK_CLI_CALL("TPowerSave.IsSuspendAllowed", "", [](const QStringList&, CliOut& o) {
    RequireSimulatedPower();
    o.result(TPowerSave::IsSuspendAllowed());
});
MMK_CLI_CALL("TPowerSave.Suspend", "", [](const QStringList&, CliOut& o) {
    RequireSimulatedPower();
    o.result(TPowerSave::Suspend());
});
MMK_CLI_CALL("TPowerSave.PowerOff", "", [](const QStringList&, CliOut& o) {
    RequireSimulatedPower();
    o.result(TPowerSave::PowerOff());
});
MMK_CLI_CALL("TPowerSave.PowerDown", "", [](const QStringList&, CliOut& o) {
    RequireSimulatedPower();
    o.result(TPowerSave::PowerDown());
});
// Caption and state come back through parameters. The state is spelled out by hand because out is
// given text.
MMK_CLI_CALL("TPowerSave.GetRadioButtonSetup", "", [](const QStringList&, CliOut& o) {
    RequireSimulatedPower();
    QString caption;
    bool enabled = false;
    TPowerSave::GetRadioButtonSetup(caption, enabled);
    o.out(QStringLiteral("caption"), caption);
    o.out(QStringLiteral("enabled"), enabled ? QStringLiteral("True") : QStringLiteral("False"));
});

// --- Task-bar progress: a run of calls on one bar, printing its state after each.
// Steps: max=N, pos=N, state=N, active=0|1.
MMK_CLI_CALL("TWin7TaskProgressBar", "STEP…", [](const QStringList& a, CliOut& o) {
    // One bar serves all steps, so each builds on those before it and their order matters.
    TWin7TaskProgressBar bar(1);
    for (const QString& step : a) {
        const QString key = step.section(QLatin1Char('='), 0, 0);
        bool ok = false;
        // For max=100 the key is max and the number 100. A step without an equals sign has an
        // empty number part, fails the conversion and is refused. Steps before a bad one have
        // already been applied by then.
        const qlonglong v = step.section(QLatin1Char('='), 1).toLongLong(&ok);
        if (!ok)
            throw CliError(QStringLiteral("bad step %1").arg(step), 2);
        if (key == QLatin1String("max"))
            bar.SetMax(v);
        else if (key == QLatin1String("pos"))
            bar.SetPosition(v);
        else if (key == QLatin1String("state"))
            bar.SetState(int(v));
        else if (key == QLatin1String("active"))
            bar.SetActive(v != 0);
        else
            throw CliError(QStringLiteral("bad step %1").arg(step), 2);
    }
    // Written once, after the last step: maximum, position, state and whether the bar is active.
    // Without any steps it shows the bar as constructed.
    o.row({QString::number(bar.Max()), QString::number(bar.Position()), QString::number(bar.State()),
           bar.Active() ? QStringLiteral("True") : QStringLiteral("False")});
});

// --- Threads and locks ------------------------------------------------------------

MMK_CLI_CALL("LogActiveThreads", "", [](const QStringList&, CliOut&) { LogActiveThreads(); });
// Asks a collector made just for this call and destroyed with it, so the figure is that of a new
// object.
MMK_CLI_CALL("TGarbageCollector.GetInterval", "", [](const QStringList&, CliOut& o) {
    TGarbageCollector gc(false);
    o.result((long long)gc.GetInterval());
});
// Enters and leaves one section N times and prints the history.
MMK_CLI_CALL("TLockManager.GetHistory", "[ENTRIES]", [](const QStringList& a, CliOut& o) {
    // Without an argument one round is run; 0 is allowed and shows the history of a manager that
    // was never entered.
    const long long n = a.isEmpty() ? 1 : CliIntArg(a, 0, "entries");
    if (n < 0 || n > 10000)
        throw CliError(QStringLiteral("entries must lie in 0..10000"));
    // A manager and a section local to this call, so these rounds don't go through the one that
    // LockManager() returns.
    TLockManager lm;
    TCriticalSection cs;
    for (long long i = 0; i < n; ++i) {
        // Each round starts with an empty ticket. The same variable goes to Enter and then to
        // Leave, which ties the two calls together.
        QString ticket;
        lm.Enter(LOCK_KIND_AG, cs, ticket, QStringLiteral("mmkcli"), QStringLiteral("TCli"));
        lm.Leave(cs, ticket, QStringLiteral("mmkcli"), QStringLiteral("TCli"));
    }
    o.stream() << lm.GetHistory();
});
// Unlike the history command, this asks the manager that LockManager() hands out instead of a
// local one.
MMK_CLI_CALL("TLockManager.GetActiveLocks", "", [](const QStringList&, CliOut& o) {
    o.stream() << LockManager().GetActiveLocks();
});

} // namespace
