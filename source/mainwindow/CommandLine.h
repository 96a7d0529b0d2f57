#pragma once
// The program's command line as the running window executes it, at start-up
// and when a second instance hands its arguments over: which files go into
// the playlist, which are imported, whether the consistency check runs and
// whether something is played afterwards. The plan is pure; the window runs it.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct TCommandLineStep {
    enum TKind { Clean, AddFile };
    TKind Kind = AddFile;
    QString File;
    // AddFile: a new playlist is started before this file.
    bool NewPlaylist = false;
    // AddFile: inserted after the playing entry rather than appended.
    bool AsNext = false;
};

struct TCommandLinePlan {
    // The consistency checks and playlist additions, in argument order.
    QList<TCommandLineStep> Steps;
    // Files after "/import", in order.
    QStringList ImportFiles;
    bool Import = false;
    bool Play = false;
    bool FilesAdded() const;
    bool RunsClean() const;
    // The file played at the end: the first import (when importing) or the
    // first added file; empty when "/play" was not given.
    QString FileToPlay() const;
    // The playlist editor is shown only for added files of a run without import.
    bool ShowPlaylistEditor() const { return !Import && FilesAdded(); }
};

// Switches are compared without regard to case; other one-word "/"
// arguments ("/foo") and empty ones are ignored. An argument with a further
// "/" is an absolute path, never a switch.
TCommandLinePlan PlanCommandLine(const QStringList& args);

// One command line at a time: a hand-over that arrives while another command
// line runs waits its turn and runs after it (none is dropped).
class TCommandLineGate {
public:
    using TRunner = std::function<void(const QStringList& args)>;
    explicit TCommandLineGate(TRunner runner) : m_runner(std::move(runner)) {}
    // Runs args now, or queues them while a run is under way (also for a
    // call from inside the runner). Exceptions of the runner pass on after
    // the gate is open again; queued runs still follow.
    void Execute(const QStringList& args);
    bool Executing() const { return m_executing; }
    int Pending() const { return int(m_pending.size()); }

private:
    TRunner m_runner;
    QList<QStringList> m_pending;
    bool m_executing = false;
};
