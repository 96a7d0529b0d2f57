#pragma once
// Running external programs (encoders, gain and fingerprint tools, the SQLite
// shell, the user's tools) and waiting for them. Programs start from an
// argument vector, never through a shell, so no text of a file name or tag can
// change what runs.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// Message to the main window: wParam the process id, lParam 1 when the
// process starts and -1 when the wait for it has ended.
constexpr int WM_EXTERNALPROCESS = 1817;

// Show modes a caller passes: hidden (the program's output is discarded)
// or shown (it shares the program's terminal).
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// Priority classes as stored in the setting Settings/ExecutePriorityClass.
// They map to nice levels; nothing is ever started above normal priority.
constexpr int IDLE_PRIORITY_CLASS = 0x40;
constexpr int NORMAL_PRIORITY_CLASS = 0x20;
constexpr int HIGH_PRIORITY_CLASS = 0x80;
constexpr int REALTIME_PRIORITY_CLASS = 0x100;
constexpr int BELOW_NORMAL_PRIORITY_CLASS = 0x4000;
constexpr int ABOVE_NORMAL_PRIORITY_CLASS = 0x8000;
// Creation flags -1: take the class from the setting.
constexpr int EXECUTE_DEFAULT_PRIORITY = -1;

constexpr quint32 INFINITE_TIMEOUT = 0xFFFFFFFFu;
// Results besides the program's own exit code.
constexpr int WAIT_TIMEOUT_RESULT = 258; // no exit code could be read
constexpr int STILL_ACTIVE_RESULT = 259; // still running at the time-out

// The nice level for a priority class (or creation flags holding one).
int NiceLevelForPriorityClass(int creationFlags);
// The priority class a default start uses (setting ExecutePriorityClass,
// default below normal).
int DefaultExecutePriorityClass();

// Starts program with its arguments in workingFolder (the current folder when
// empty), at the priority of creationFlags, restricted to the processors of
// affinityMask (0: no restriction), announces it to the main window and waits
// up to timeoutMs. Answers the exit code; the errno value (2 for a missing
// program) when it could not start; 259 when it still runs at the time-out
// (it is left running); 258 when it ended without a readable exit code. A
// program that a signal ended answers 128 + the signal number. Never raises;
// may run on any thread.
int ExecuteAndWait(const QStringList& argv, const QString& workingFolder, int showMode = SW_HIDE,
                   int creationFlags = EXECUTE_DEFAULT_PRIORITY, quint64 affinityMask = 0,
                   quint32 timeoutMs = INFINITE_TIMEOUT);
// The same for a command line, split into its arguments the way a command line
// is quoted ("a b" is one argument, "" inside quotes one quote); no shell runs.
int ExecuteAndWait(const QString& commandLine, const QString& workingFolder, int showMode = SW_HIDE,
                   int creationFlags = EXECUTE_DEFAULT_PRIORITY, quint64 affinityMask = 0,
                   quint32 timeoutMs = INFINITE_TIMEOUT);
// The argument vector of a command line (see above).
QStringList SplitCommandLine(const QString& commandLine);

// Standard input of a started program: called with a buffer and its size, it
// answers the number of bytes put there, 0 at the end of the input and -1 on
// a failure (the input then ends early).
using TProcessInput = std::function<qint64(char* buffer, qint64 size)>;
// ExecuteAndWait, with the program's standard input fed from input through a
// pipe. The time-out covers feeding and waiting together. A program that stops
// reading (it ended, or closed its input) simply gets no more; the feeding
// thread never dies of the broken pipe. Answers as ExecuteAndWait.
int ExecuteAndWaitWithInput(const QStringList& argv, const QString& workingFolder, const TProcessInput& input,
                            int showMode = SW_HIDE, int creationFlags = EXECUTE_DEFAULT_PRIORITY,
                            quint64 affinityMask = 0, quint32 timeoutMs = INFINITE_TIMEOUT);

// The programs of one piece of work (the fpcalc of a recognition run), shared
// by the threads that start them. Once EndAll has begun no program starts in
// the group any more, and EndAll returns only when every program started in
// it has ended and been reaped by the thread that started it: nothing of the
// work outlives its end, whatever the threads were doing when it came. A
// start that checked a stop flag just before the end cannot slip through:
// the check and the start are one step under the group's lock.
class TProgramGroup {
public:
    // Refuses later starts, ends each program of the group (SIGTERM to its
    // process group, SIGKILL to what is left after graceMs) and waits until
    // each has been reaped. A program that the calling thread itself waits
    // for further up its stack (a Cancel that came through the events it
    // runs while it waits) cannot be reaped meanwhile: for that one the end
    // waits until it has ended, and the caller's own wait reaps it as soon
    // as the call returns to it. Never raises; true when none was left.
    bool EndAll(int graceMs = 3000);
    bool Ended() const;
    // Programs started in the group and not yet reaped.
    int Count() const;

private:
    friend struct TProgramGroupAccess;
    mutable std::mutex m_lock;
    std::condition_variable m_reaped;
    bool m_ended = false;
    struct TMember {
        bool OwnGroup = false; // started in a process group of its own
        std::thread::id Waiter; // the thread that waits for it and reaps it
    };
    std::map<qint64, TMember> m_programs;
};

// A start with more control than ExecuteAndWait gives: where the program's
// output goes, what it finds in its environment, and whether a program that
// outlives its time is ended.
struct TExecuteOptions {
    QString WorkingFolder;
    int ShowMode = SW_HIDE;
    int CreationFlags = EXECUTE_DEFAULT_PRIORITY;
    quint32 TimeoutMs = INFINITE_TIMEOUT;
    // Ends the program, with everything it started in its process group, at
    // the time-out or when ShouldStop answers true: SIGTERM, then SIGKILL when
    // it is still there after KillGraceMs. Without it a late program is left
    // running, as ExecuteAndWait does.
    bool EndOnTimeout = false;
    int KillGraceMs = 3000;
    // Hidden starts only: standard output is appended to StdoutFile and
    // standard error to StderrFile (both created 0600 when missing); empty
    // names discard the stream. Standard input is /dev/null unless Input is set.
    QString StdoutFile;
    QString StderrFile;
    // "NAME=VALUE" entries that replace or add to the inherited environment.
    QStringList Environment;
    // Asked about every 50 ms while the program runs; true ends it (with
    // EndOnTimeout) or stops the wait (without).
    std::function<bool()> ShouldStop;
    // Fed to the program's standard input through a pipe (see TProcessInput);
    // the time-out covers feeding and waiting together.
    TProcessInput Input;
    // The program is one of the group's: a start after the group has ended
    // is refused (not Started, Stopped, ExitCode ECANCELED).
    std::shared_ptr<TProgramGroup> Group;
};

struct TExecuteResult {
    // As ExecuteAndWait answers: the exit code, 128 + signal, the errno value
    // of a failed start, 258 or 259.
    int ExitCode = 0;
    bool Started = false;
    bool TimedOut = false; // the time-out passed
    bool Stopped = false;  // ShouldStop asked for the end
    // Stdout or stderr file that could not be opened: the program did not start.
    QString OutputError;
    // A normal end with exit code 0.
    bool Succeeded() const { return Started && !TimedOut && !Stopped && ExitCode == 0; }
};

// Starts argv as ExecuteAndWait does (no shell, announced to the main window,
// nice level of the priority class) with the options above.
TExecuteResult ExecuteProgram(const QStringList& argv, const TExecuteOptions& options);

// For the main window's handling of WM_EXTERNALPROCESS: ends a process announced
// to it. Acts only on a process that ExecuteAndWait started and that has not
// been reaped yet, so a reused process id is never hit. True when signalled.
bool TerminateExternalProcess(qintptr processId);
// The same with a signal of the caller's choice (SIGTERM, SIGKILL). A process
// that leads a process group of its own gets it with its whole group.
bool SignalExternalProcess(qintptr processId, int signalNumber);
// Process ids started by ExecuteAndWait that have not been reaped yet.
QList<qintptr> RunningExternalProcesses();

// Picture and executable checks that the start of programs relies on.
bool IsImageExtension(const QString& extension);
bool IsExecutableFile(const QString& fileName);
