/*
 * Runs the program's start-up and answers which arguments the process was given. RunStartUp first
 * tries to become the single instance: a second instance turns its arguments into a code, sends it
 * and ends, while the first goes on to the language, the database connection and then either the
 * repair or the message loop. Those later steps are reached through the hooks, which must be set
 * beforehand. WideParamCount and WideParamStr read through WideParams, which prefers a list stored
 * by SetWideParams to the application object's arguments; a mutex guards that list.
 */
#include "core/StartUp.h"

#include "core/HandOver.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/SingleInstance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <cfenv>
#include <optional>

namespace {

QMutex g_paramsLock;
// A stored empty list still overrides; only an optional without a value falls back to the
// application's arguments.
std::optional<QStringList> g_params; // overrides the process arguments

const char* const kSender = "TStartUp";

bool isFirstArg(const QString& expected)
{
    return WideParamCount() >= 1 && WideParamStr(1).compare(expected, Qt::CaseInsensitive) == 0;
}

} // namespace

TStartUpHooks& StartUpHooks()
{
    static TStartUpHooks hooks;
    return hooks;
}

// For the text ' "" a"b c"d e' from position 0, the blank, the pair of quotes and the next blank
// are skipped, then a, the quoted 'b c' and d are joined to 'ab cd'. The returned position is the
// blank before e, where the next call goes on.
int ParseNextParam(const QString& commandLine, int pos, QString& argument)
{
    argument.clear();
    const int n = int(commandLine.size());
    // A NUL ends the text, as it ends a wide C string.
    auto at = [&](int i) -> ushort { return i < n ? commandLine.at(i).unicode() : 0; };
    if (pos < 0)
        pos = 0;
    for (;;) {
        while (at(pos) >= 1 && at(pos) <= 32)
            ++pos;
        // Looking one character ahead needs no length check, because at() answers 0 beyond the
        // end.
        if (at(pos) == '"' && at(pos + 1) == '"') {
            pos += 2;
            continue;
        }
        break;
    }
    while (at(pos) > 32) {
        if (at(pos) == '"') {
            ++pos;
            // Only a quote or the end stops this loop, so an unclosed quote takes the rest of the
            // text.
            while (at(pos) != 0 && at(pos) != '"')
                argument += QChar(at(pos++));
            if (at(pos) == '"')
                ++pos;
        } else {
            argument += QChar(at(pos++));
        }
    }
    return pos;
}

QStringList ParseCommandLineParams(const QString& commandLine)
{
    QStringList out;
    int pos = 0;
    for (;;) {
        QString arg;
        pos = ParseNextParam(commandLine, pos, arg);
        // Pairs of quotes between arguments are already skipped, so an empty result means that no
        // further argument follows: 'x "" y' gives x and y.
        if (arg.isEmpty())
            break;
        out.append(arg);
    }
    return out;
}

void SetWideParams(const QStringList& args)
{
    QMutexLocker guard(&g_paramsLock);
    g_params = args;
}

QStringList WideParams()
{
    {
        QMutexLocker guard(&g_paramsLock);
        if (g_params)
            return *g_params;
    }
    // Before the application object exists there is nothing to ask, and the list is empty.
    QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
    args.removeAll(QString());
    return args;
}

int WideParamCount()
{
    return int(WideParams().size());
}

QString WideParamStr(int index)
{
    if (index == 0)
        return GetExeFileName();
    const QStringList args = WideParams();
    return index >= 1 && index <= args.size() ? args.at(index - 1) : QString();
}

QString GetExeFileName()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// "melomkmenuid" with " 701 " gives 701, and with "abc" gives 0; "MELOMKMENUID" alone has no
// second argument and gives 702.
int SecondInstanceCode(const QStringList& args)
{
    if (args.isEmpty())
        return 0;
    if (args.size() >= 2 && args.at(0).compare(QLatin1String("MELOMKMENUID"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int code = args.at(1).trimmed().toInt(&ok);
        return ok ? code : 0;
    }
    return SI_CODE_COMMAND_LINE;
}

int RunStartUp()
{
    // Floating-point faults give infinities and NaNs instead of traps.
    fedisableexcept(FE_ALL_EXCEPT);

    DeleteParamFile();

    // The guard lives until the message loop has ended.
    TSingleInstance guard;
    const TSingleInstance::TOutcome outcome = guard.Acquire();
    if (outcome == TSingleInstance::SecondInstance) {
        const QStringList args = WideParams();
        const int code = SecondInstanceCode(args);
        // The file is saved before the code goes out, so the arguments are in place when the
        // running instance reacts to it.
        if (code == SI_CODE_COMMAND_LINE)
            SaveParamFile();
        if (!TSingleInstance::SendCode(code))
            WriteLog(kSender, LOG_WARN, QStringLiteral("The running instance did not take code %1").arg(code));
        return 0;
    }

    InitLanguage();
    WriteLog(kSender, LOG_INFO,
             QStringLiteral("Melomark %1 started (language %2, help file %3)").arg(FileVersionText(), CurrentLanguage(), GetHelpFileName()));

    const bool repair = isFirstArg(QStringLiteral("/repair"));
    TStartUpHooks& hooks = StartUpHooks();
    if (hooks.OpenConnection) {
        try {
            hooks.OpenConnection();
        } catch (const std::exception& e) {
            // With /repair a failed connection does not end the program, since the repair below
            // must still get its turn.
            if (!repair) {
                WriteLog(kSender, LOG_ERROR, QString::fromUtf8(e.what()) + QStringLiteral("\n\nProgramm wird beendet."), true);
                TQuestion q;
                q.Text = QString::fromUtf8(e.what());
                q.Kind = TQuestionKind::Error;
                AskQuestion(q);
                TerminateApplication();
                return 1;
            }
        }
    }

    if (repair) {
        if (!hooks.RepairDatabase) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("/repair: this build has no database repair"), true);
            return 1;
        }
        return hooks.RepairDatabase();
    }

    int result = 0;
    if (hooks.RunMessageLoop)
        result = hooks.RunMessageLoop();
    guard.Release();
    // A start-up that failed ends the message loop with 1.
    return result;
}
