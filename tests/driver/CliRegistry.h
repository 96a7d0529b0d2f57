#pragma once
// Registration of what mmkcli can reach. Each reg_*.cpp file of this folder
// registers its functions with static MMK_CLI_CALL / MMK_CLI_COMMAND entries.
//
//   mmkcli call NAME ARGS…   -> a function registered with MMK_CLI_CALL
//   mmkcli NAME ARGS…        -> a subcommand registered with MMK_CLI_COMMAND
//
// A handler prints through CliOut: result() for the result, out() for an
// out-parameter (printed as name=value), item() for a list item (one per
// line), row() for a table row (fields joined by "|"). A failure is a thrown
// CliError (or any std::exception): mmkcli prints its message as one line on
// stderr and exits non-zero.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <stdexcept>

class CliError : public std::runtime_error {
public:
    explicit CliError(const QString& message, int exitCode = 1)
        : std::runtime_error(message.toStdString()), m_exitCode(exitCode) {}
    int exitCode() const { return m_exitCode; }
private:
    int m_exitCode;
};

class CliOut {
public:
    explicit CliOut(QTextStream& s) : m_s(s) {}
    void result(const QString& v) { m_s << v << '\n'; }
    void result(long long v) { m_s << v << '\n'; }
    void result(bool v) { m_s << (v ? "True" : "False") << '\n'; }
    void out(const QString& name, const QString& v) { m_s << name << '=' << v << '\n'; }
    void item(const QString& v) { m_s << v << '\n'; }
    void row(const QStringList& fields) { m_s << fields.join(QLatin1Char('|')) << '\n'; }
    QTextStream& stream() { return m_s; }
    // Exit code the command ends with when it returns normally.
    int exitCode = 0;
private:
    QTextStream& m_s;
};

using CliHandler = std::function<void(const QStringList& args, CliOut& out)>;

struct CliEntry {
    QString name;
    QString usage;
    CliHandler handler;
    // Runs under a QApplication (windows); the others under a QCoreApplication.
    bool gui = false;
};

// Registers a function for "mmkcli call NAME".
struct CliCallRegistrar {
    CliCallRegistrar(const char* name, const char* usage, CliHandler h);
};
// Registers a subcommand "mmkcli NAME"; NAME may be two words ("audio play").
struct CliCommandRegistrar {
    CliCommandRegistrar(const char* name, const char* usage, CliHandler h, bool gui = false);
};

const CliEntry* FindCliCall(const QString& name);
const CliEntry* FindCliCommand(const QString& name);
QList<const CliEntry*> AllCliCalls();
QList<const CliEntry*> AllCliCommands();

// Argument helpers: throw CliError with a clear message on bad input.
QString CliArg(const QStringList& args, int index, const char* what);
long long CliIntArg(const QStringList& args, int index, const char* what);
double CliFloatArg(const QStringList& args, int index, const char* what);
bool CliBoolArg(const QStringList& args, int index, const char* what);
void CliNeedArgs(const QStringList& args, int count, const char* usage);
// The command line as bytes (main keeps it): a path whose bytes are no
// valid UTF-8 does not survive its decoding into the arguments' texts.
void SetCliRawArguments(int argc, char** argv);
// The bytes of the argument whose decoding is arg; arg's own encoding
// when no argument decodes to it.
QByteArray CliNativeArg(const QString& arg);

#define MMK_CLI_CAT2(a, b) a##b
#define MMK_CLI_CAT(a, b) MMK_CLI_CAT2(a, b)
// MMK_CLI_CALL("CompareTextWide", "A B", [](const QStringList& a, CliOut& o) { … });
#define MMK_CLI_CALL(name, usage, ...) \
    static CliCallRegistrar MMK_CLI_CAT(mmkCliCall_, __COUNTER__)(name, usage, __VA_ARGS__)
#define MMK_CLI_COMMAND(name, usage, ...) \
    static CliCommandRegistrar MMK_CLI_CAT(mmkCliCmd_, __COUNTER__)(name, usage, __VA_ARGS__)
// A subcommand that shows windows: it runs under a QApplication.
#define MMK_CLI_GUI_COMMAND(name, usage, ...) \
    static CliCommandRegistrar MMK_CLI_CAT(mmkCliCmd_, __COUNTER__)(name, usage, __VA_ARGS__, true)
