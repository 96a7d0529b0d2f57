// mmkcli: the test driver. Reaches the headless functions of Melomark by name,
// on the same data folder and settings store as MeloMK.
#include "CliRegistry.h"
#include "core/Language.h"
#include "core/QuestionService.h"
#include "core/ui/GuardedApplication.h"
#include "mainwindow/ui/ProgramServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>

// Questions are answered from MMK_ANSWERS ("Yes,No,101"; default buttons when
// it runs out) and, when MMK_QUESTIONS names a file, recorded there one per
// line as "kind|caption|text".
static std::shared_ptr<TScriptedQuestionService> installQuestionService(QTextStream& err, bool& ok)
{
    auto service = std::make_shared<TScriptedQuestionService>();
    ok = service->QueueAnswers(qEnvironmentVariable("MMK_ANSWERS"));
    if (!ok)
        err << "mmkcli: MMK_ANSWERS holds an unknown button\n";
    SetQuestionService(service);
    return service;
}

static void recordQuestions(const TScriptedQuestionService& service)
{
    const QString file = qEnvironmentVariable("MMK_QUESTIONS");
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream s(&f);
    for (const TQuestion& q : service.Asked()) {
        QString text = q.Instruction.isEmpty() ? q.Text : q.Instruction + QLatin1Char(' ') + q.Text;
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        s << int(q.Kind) << '|' << q.Caption << '|' << text << '\n';
    }
}

static int usage(QTextStream& err)
{
    err << "usage: mmkcli call NAME ARGS…\n"
           "       mmkcli list-calls | list-commands\n"
           "       mmkcli COMMAND ARGS…\n";
    return 2;
}

int main(int argc, char** argv)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args;
    SetCliRawArguments(argc, argv);
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return usage(err);

    const QString cmd = args.takeFirst();
    const CliEntry* entry = nullptr;
    if (cmd == QLatin1String("call")) {
        // Options may stand before the name ("call --set A=1 TMerge.OP …"); they
        // are handed on after it. "--name value" takes the next word along.
        QStringList options;
        while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
            const QString option = args.takeFirst();
            options << option;
            if (!option.contains(QLatin1Char('=')) && !args.isEmpty())
                options << args.takeFirst();
        }
        if (args.isEmpty())
            return usage(err);
        const QString name = args.takeFirst();
        args = options + args;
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

    // Window commands get a QApplication, offscreen unless the caller chose a
    // platform; everything else stays a console program.
    std::unique_ptr<QCoreApplication> app;
    if (entry->gui) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<TGuardedApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Every service the program has, so that no command runs without one.
    InstallProgramServices();
    // The program's language rule, before anything is named: English unless
    // the settings store says German (a library made now names its system
    // folders in it).
    InitLanguage();

    bool answersOk = true;
    const auto questions = installQuestionService(err, answersOk);
    if (!answersOk)
        return 2;
    struct Recorder {
        const TScriptedQuestionService& s;
        ~Recorder() { recordQuestions(s); }
    } recorder{*questions};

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
