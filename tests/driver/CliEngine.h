#pragma once
// The runner behind "mmkcli call [--answer N] [--set NAME=VALUE…] TMerge.OP
// ARG…": one operation on a new engine over the library of the data folder,
// inside its own savepoint (released when the operation succeeds, rolled back
// when it fails). Each reg file says how its engine is set up (CliEngine::Kind)
// and which options --set knows; the runner does the rest the same way for all.
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/QuestionService.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMerge;

namespace CliEngine {

// The library of a command; the engine's services (the renames that
// look-ups start and the rest) are the program's, installed for every command.
using Library = CliLibrary;

// "True" / "False", as the engine's Boolean results print.
QString B(bool v);
// "1" / "0", as the dumps of windows and runs print a state.
QString Bit(bool v);
// A whole number as the dumps print it.
QString Num(long long v);
// 1, true, -1, on / 0, false, off (any case); an empty value is false.
bool ToBool(const QString& name, const QString& v);
int ToInt(const QString& name, const QString& v);
// An int argument at index (CliIntArg narrowed).
int I(const QStringList& a, int i, const char* what);

// Takes every "--answer N" out of the arguments.
QList<int> TakeAnswers(QStringList& a);
// Splits off the leading "--set NAME=VALUE" pairs.
QList<QPair<QString, QString>> TakeSets(QStringList& a);

// Questions of the engine: each is printed as "question|TEXT|BUTTONS" (with
// details, followed by the lines of its expanded text); an "--answer N" of
// the command line presses button N (from 0, in the order shown), otherwise
// the driver's own service answers. The driver's service is back afterwards.
class QuestionScope {
public:
    QuestionScope(CliOut& o, const QList<int>& answers, bool details = false);
    ~QuestionScope();
    QuestionScope(const QuestionScope&) = delete;
    QuestionScope& operator=(const QuestionScope&) = delete;

private:
    IQuestionService* m_prev;
};

// Engine options by name, for --set.
using OptionSetter = std::function<void(TMerge&, const QString&)>;
using OptionTable = QMap<QString, OptionSetter>;
// Applies one option from the table; an unknown name fails with
// unknownFormat ("%1" is the name).
void SetFromTable(const OptionTable& table, TMerge& m, const QString& name, const QString& v, const char* unknownFormat);

// How a reg file's engine is made ready for its operations.
struct Kind {
    // Takes "--answer N" out of the arguments and prints the questions.
    bool answers = false;
    // Prints the expanded text of each question below it.
    bool details = false;
    // Runs on the new engine before the --set options (may be empty).
    std::function<void(TMerge&)> configure;
    // Applies one --set option.
    std::function<void(TMerge&, const QString&, const QString&)> setOption;
};

using Op = std::function<void(TMerge&, const QStringList&, CliOut&)>;
void Run(QStringList args, CliOut& o, const Kind& kind, const Op& op);
// Operations that need no library; --set pairs are ignored.
void RunPure(QStringList args, CliOut& o, const std::function<void(const QStringList&, CliOut&)>& op);

} // namespace CliEngine

// Table entries for Boolean, int and text options of the engine.
#define MMK_OPT_B(opt) {QStringLiteral(#opt), [](TMerge& e, const QString& x) { e.opt = CliEngine::ToBool(QStringLiteral(#opt), x); }}
#define MMK_OPT_I(opt) {QStringLiteral(#opt), [](TMerge& e, const QString& x) { e.opt = CliEngine::ToInt(QStringLiteral(#opt), x); }}
#define MMK_OPT_S(opt) {QStringLiteral(#opt), [](TMerge& e, const QString& x) { e.opt = x; }}

// "TMerge.NAME" run by CliEngine::Run with the given Kind; the body sees the
// engine as m, the remaining arguments as a and the output as o.
#define MMK_CLI_ENGINE_OP(kind, name, usage, ...)                                                         \
    MMK_CLI_CALL("TMerge." name, usage, [](const QStringList& args, CliOut& out) {                         \
        CliEngine::Run(args, out, kind, []([[maybe_unused]] TMerge & m, [[maybe_unused]] const QStringList& a, [[maybe_unused]] CliOut& o) __VA_ARGS__); \
    })
