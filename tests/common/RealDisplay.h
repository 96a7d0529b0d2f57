#pragma once
// A real X server for the faults that only real X input shows (key events
// through the X queue, drags between programs, a window manager's frames and
// placement): Xvfb on a display number it chooses itself, with openbox
// managing its windows, and xdotool sending keys and clicks through XTEST.
// The set-up installs all three; a test that needs them fails without them,
// it is never skipped.
#include "common/TestEnv.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace mmktest {

class RealDisplay {
public:
    // Starts the X server (width x height, 24 bits, 96 dpi) and its window
    // manager and waits until the manager has taken the screen. Ok() tells
    // whether that worked, Error() why not.
    explicit RealDisplay(int width = 1600, int height = 1000);
    ~RealDisplay();
    RealDisplay(const RealDisplay&) = delete;
    RealDisplay& operator=(const RealDisplay&) = delete;

    bool Ok() const { return !m_display.isEmpty() && m_error.isEmpty(); }
    QString Error() const { return m_error; }
    // ":N"
    QString Display() const { return m_display; }

    // Runs a program on this display (DISPLAY set, everything else of the
    // test environment kept) to its end.
    RunResult Run(const QString& program, const QStringList& args, int timeoutMs = 60000) const;
    // xdotool with these arguments.
    RunResult Xdotool(const QStringList& args, int timeoutMs = 60000) const;
    // The id of the first visible window whose title matches the regular
    // expression (xdotool's search, which waits for it); empty when none
    // showed within the time given.
    QString WaitForWindow(const QString& titlePattern, int timeoutMs = 60000) const;
    // A screenshot of the whole screen (ImageMagick's import).
    bool Shot(const QString& pngFile) const;

    // The environment of a program shown on this display: DISPLAY, Qt's xcb
    // platform, and the rest of the test environment.
    QProcessEnvironment Environment() const;

private:
    QString m_display;
    QString m_error;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_manager;
};

// A program that runs while the test talks to it: its output is read as it
// comes, and it is killed when the test ends before it did.
class RunningProgram {
public:
    RunningProgram(const QString& program, const QStringList& args, const QProcessEnvironment& env);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return m_started; }
    bool Running() const;
    // Reads output until a line starting with prefix came (or the program
    // ended, or limitMs passed); answers that line, empty when none came.
    // Lines already read count: each call looks at the whole output.
    QString ReadUntil(const QString& prefix, int limitMs = 120000);
    // The number of lines so far that start with prefix, after reading
    // what is there.
    int Count(const QString& prefix);
    // Reads output until at least n lines start with prefix; false when
    // the program ended or limitMs passed before.
    bool WaitForLines(const QString& prefix, int n, int limitMs = 120000);
    // Waits for the end; false when it did not come within limitMs.
    bool WaitForEnd(int limitMs = 120000);
    // The exit code; -1 when a signal ended it.
    int ExitCode() const;
    bool Crashed() const;
    QString Out();
    QString Err();

private:
    void readMore(int waitMs);
    std::unique_ptr<QProcess> m_process;
    bool m_started = false;
    QString m_out;
    QString m_err;
};

} // namespace mmktest
