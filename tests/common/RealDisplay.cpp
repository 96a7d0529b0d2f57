/*
 * Brings up an X server of its own with a window manager and runs programs against it. The
 * RealDisplay constructor starts Xvfb, reads the display number from its output, then starts
 * openbox and waits until it answers; a step that fails leaves its reason in m_error and ends the
 * set-up. Run and the methods built on it issue short commands on that display, while
 * RunningProgram holds one longer process and gathers its output. Process waits block the calling
 * thread, so no event loop is needed.
 */
#include "common/RealDisplay.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

namespace mmktest {

namespace {

// Asks politely first and kills after ten seconds. A null pointer is accepted because the
// constructor can return before either process object exists.
void Stop(QProcess* p)
{
    if (!p || p->state() == QProcess::NotRunning)
        return;
    p->terminate();
    if (!p->waitForFinished(10000)) {
        p->kill();
        p->waitForFinished(5000);
    }
}

} // namespace

RealDisplay::RealDisplay(int width, int height)
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool"})
        if (!HaveProgram(QString::fromLatin1(tool))) {
            m_error = QStringLiteral("%1 is missing (scripts/setup.sh installs it)").arg(QString::fromLatin1(tool));
            return;
        }
    // The server writes the display number it chose to this pipe once it
    // accepts connections.
    m_server = std::make_unique<QProcess>();
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output, so no number has to be agreed on beforehand.
    m_server->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-dpi"), QStringLiteral("96"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server->waitForStarted(10000)) {
        m_error = QStringLiteral("Xvfb did not start: %1").arg(m_server->errorString());
        return;
    }
    QString number;
    QElapsedTimer clock;
    clock.start();
    // The number counts as complete only with its line end, since it may arrive in pieces: "1" and
    // then "2\n" is display 12. A server that ends early stops the loop before the minute is over.
    while (!number.contains(QLatin1Char('\n')) && clock.elapsed() < 60000 && m_server->state() == QProcess::Running) {
        m_server->waitForReadyRead(500);
        number += QString::fromLatin1(m_server->readAllStandardOutput());
    }
    if (!number.contains(QLatin1Char('\n'))) {
        m_error = QStringLiteral("Xvfb named no display: %1").arg(QString::fromLocal8Bit(m_server->readAllStandardError()));
        return;
    }
    m_display = QLatin1Char(':') + number.trimmed();

    m_manager = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_manager->setProcessEnvironment(env);
    // Passes the manager's error output on to that of the test.
    m_manager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_manager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_manager->waitForStarted(10000)) {
        m_error = QStringLiteral("openbox did not start: %1").arg(m_manager->errorString());
        return;
    }
    // The manager has the screen once it publishes its desktops on the root
    // window; a window mapped before that would show without a frame.
    const bool managed = WaitUntil(
        [this] { return m_manager->state() == QProcess::Running && Xdotool({QStringLiteral("get_num_desktops")}).exitCode == 0; }, 60000);
    if (!managed)
        m_error = QStringLiteral("openbox did not take the display %1").arg(m_display);
}

RealDisplay::~RealDisplay()
{
    // The manager goes first: it is a client of the server and would lose its connection if the
    // server ended before it.
    Stop(m_manager.get());
    Stop(m_server.get());
}

QProcessEnvironment RealDisplay::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Makes a Qt program open its windows on the X server whatever platform the test itself runs
    // with. Run sets only DISPLAY.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return env;
}

RunResult RealDisplay::Run(const QString& program, const QStringList& args, int timeoutMs) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    RunResult r;
    // Both waits share one failure path, which returns the reason in err and drops partial output;
    // exitCode then keeps the value a new RunResult has.
    if (!p.waitForStarted(10000) || !p.waitForFinished(timeoutMs)) {
        r.err = QStringLiteral("%1 did not run to its end: %2").arg(program, p.errorString());
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    // A program ended by a signal has no exit code of its own, so it is reported as -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

RunResult RealDisplay::Xdotool(const QStringList& args, int timeoutMs) const
{
    return Run(QStringLiteral("xdotool"), args, timeoutMs);
}

QString RealDisplay::WaitForWindow(const QString& titlePattern, int timeoutMs) const
{
    QString id;
    WaitUntil(
        [&] {
            const RunResult r = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), titlePattern});
            // Takes the first window when several match. The id is set anew on each try, so it is
            // empty after a timeout.
            id = r.exitCode == 0 ? r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0) : QString();
            return !id.isEmpty();
        },
        timeoutMs);
    return id;
}

bool RealDisplay::Shot(const QString& pngFile) const
{
    return Run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), pngFile}).exitCode == 0;
}

RunningProgram::RunningProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env)
    : m_process(std::make_unique<QProcess>())
{
    m_process->setProcessEnvironment(env);
    m_process->start(program, args);
    m_started = m_process->waitForStarted(10000);
}

RunningProgram::~RunningProgram()
{
    // Kills at once, without the request to terminate that Stop makes first.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool RunningProgram::Running() const { return m_process->state() != QProcess::NotRunning; }

void RunningProgram::readMore(int waitMs)
{
    // Without an event loop the pipe is read only inside a wait, also for
    // what is there already (a wait of 0).
    if (m_process->state() != QProcess::NotRunning)
        m_process->waitForReadyRead(qMax(0, waitMs));
    // Read also when the program has ended, so its last output is not lost.
    m_out += QString::fromUtf8(m_process->readAllStandardOutput());
    m_err += QString::fromUtf8(m_process->readAllStandardError());
}

// Searches all output since the start, so a line that came before the call is found at once.
// Reading before the checks for end and time means a limit of 0 still looks once.
QString RunningProgram::ReadUntil(const QString& prefix, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        readMore(0);
        for (const QString& line : m_out.split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                return line;
        if (m_process->state() == QProcess::NotRunning || clock.elapsed() >= limitMs)
            return QString();
        readMore(200);
    }
}

// An n of 0 or less succeeds at once.
bool RunningProgram::WaitForLines(const QString& prefix, int n, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (Count(prefix) >= n)
            return true;
        if (m_process->state() == QProcess::NotRunning || clock.elapsed() >= limitMs)
            return false;
        // Waits in slices of at most 200 ms, cut to the time left: with a limit of 1000 and 900
        // gone, at most 100.
        readMore(int(qMin<qint64>(200, qMax<qint64>(1, limitMs - clock.elapsed()))));
    }
}

int RunningProgram::Count(const QString& prefix)
{
    readMore(0);
    int n = 0;
    for (const QString& line : m_out.split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            ++n;
    return n;
}

bool RunningProgram::WaitForEnd(int limitMs)
{
    // waitForFinished returns false for a program that had already ended, hence the second look at
    // the state below.
    const bool ended = m_process->waitForFinished(limitMs);
    readMore(0);
    return ended || m_process->state() == QProcess::NotRunning;
}

// Has a meaning only once the program has ended; a crash gives -1.
int RunningProgram::ExitCode() const
{
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

bool RunningProgram::Crashed() const
{
    return m_process->state() == QProcess::NotRunning && m_process->exitStatus() == QProcess::CrashExit;
}

// Returns everything since the start and consumes nothing, so ReadUntil and Count still see the
// same lines afterwards.
QString RunningProgram::Out()
{
    readMore(0);
    return m_out;
}

QString RunningProgram::Err()
{
    readMore(0);
    return m_err;
}

} // namespace mmktest
