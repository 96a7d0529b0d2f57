#pragma once
// "mmkcli gui": drives windows by scripted steps.
//
//   mmkcli gui [--answer A] [--input TEXT] [--file PATH] STEP…
//
// Each STEP is one argument, split into words like a command line ('set
// sName=A b' is two words: quote a value with blanks: 'set "sName=A b"').
// Steps run one after the other from the event loop, so a step that opens a
// modal dialog does not block the run: the next steps act on that dialog.
//
// Generic steps:
//   open CLASS [ARG…]       a window by its class name (see MMK_GUI_WINDOW)
//   set NAME=VALUE          a control by object name: check boxes and radio
//                           buttons 0/1, combo boxes by item text (or data, or
//                           index with "#N"), line and text edits, spin boxes,
//                           sliders
//   press BUTTON            a button by object name or caption (without "&")
//   action NAME             triggers an action by object name
//   key SEQ [WIDGET]        key presses ("Ctrl+S", "Down", "Return") to the
//                           focus widget or the named one
//   focus WIDGET            gives a widget the focus
//   select VIEW ROW,…       selects rows of an item view (first column);
//                           windows may register their own "select" forms
//   wait MS                 steps the window clock (and a stepped audio clock)
//                           and processes events
//   dump WHAT [ARG…]        prints a topic (see MMK_GUI_DUMP; built in:
//                           "widgets", "window")
//   shot FILE.png           grabs the current window
//   close                   closes the current window
//   hold-threads            worker threads started from now on wait before
//                           their work (a job's progress window stays up for
//                           the next steps, however fast the machine)
//   release-threads         lets them work (also done when the steps end)
//   steps-during-waits      the next steps run while a window waits for an
//                           answer with its events running (by default they
//                           wait for the answer, as a user would)
//   await CLASS [MS]        runs events (real time, at most MS) until a window
//                           of that class shows: one a background job opens
//                           when it ends; the steps after it act on that window
//   await-enabled ACTION [MS]  prints "awaiting|ACTION", then runs events (real
//                           time, at most MS) until the action is enabled: the
//                           user's real keys and clicks from outside enable it
//   await-dump TOPIC TEXT [MS]  runs events (real time, at most MS) until the
//                           dump of that topic holds TEXT, then prints it once:
//                           what a window does by itself after a step, or
//                           what real input from outside makes it do (what
//                           the steps printed before is flushed first)
//   await-file PATH [MS]    waits (real time, at most MS) until the file
//                           exists: what a test's own server or program saw
//                           (a request arrived, a connection was closed); the
//                           windows' own waits go on and end meanwhile
//   await-waits-end [MS]    waits (real time, at most MS) until no window
//                           waits for an answer any more
// Windows add steps of their own with MMK_GUI_STEP.
//
// Questions print "question|KIND|CAPTION|TEXT|ANSWER", input boxes
// "input|CAPTION|PROMPT|VALUE" (VALUE empty and "cancel" when none is left),
// file dialogs "file|KIND|CAPTION|PATHS"; they take the --answer, --input and
// --file values (and MMK_ANSWERS) in order. At the end every window still
// open is closed and "end|EXITCODE" is not printed: the exit code says it.
#include "CliRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class TMP3Explorer;
struct TExplorerNode;

// Thrown by a step that finds itself run inside the very code it would wait
// for (a window's own start-up work that processes events): the step runs
// again once that code has returned, instead of waiting for it forever.
class TGuiStepLater : public std::exception {
public:
    const char* what() const noexcept override { return "step deferred"; }
};

class TGuiRun {
public:
    explicit TGuiRun(CliOut& out) : Out(out) {}
    CliOut& Out;

    // The window steps act on: the active modal dialog, else the window the
    // last "open" made (or SetWindow named), else the active window.
    QWidget* Window() const;
    void SetWindow(QWidget* w) { m_window = w; }

    // A child of the current window by object name, else of any top-level
    // window; nullptr when there is none.
    QWidget* FindWidget(const QString& name) const;
    template <typename T> T* Find(const QString& name) const { return qobject_cast<T*>(FindWidget(name)); }
    QAction* FindAction(const QString& name) const;
    // Throws CliError naming what is missing.
    QWidget* NeedWidget(const QString& name) const;

    // Makes sure the data folder's library is open (once per run; closed
    // after the run's windows are gone).
    void NeedLibrary();
    void CloseLibrary() { m_library.reset(); }

    // The exit code of the run (a window's end can set it).
    int ExitCode = 0;

private:
    QPointer<QWidget> m_window;
    std::shared_ptr<struct CliLibrary> m_library;
};

using TGuiOpener = std::function<QWidget*(const QStringList& args, TGuiRun& run)>;
using TGuiStep = std::function<void(const QStringList& args, TGuiRun& run)>;

struct TGuiWindowRegistrar {
    TGuiWindowRegistrar(const char* className, const char* usage, TGuiOpener opener);
};
struct TGuiStepRegistrar {
    TGuiStepRegistrar(const char* verb, const char* usage, TGuiStep step);
};
struct TGuiDumpRegistrar {
    TGuiDumpRegistrar(const char* topic, const char* usage, TGuiStep dump);
};
// The window that opens by itself when the first step is not "open" (the
// main window, once there is one).
struct TGuiDefaultWindowRegistrar {
    explicit TGuiDefaultWindowRegistrar(const char* className);
};

// A dump (or step) that serves one kind of window throws this when another
// window is open; a topic or verb that several windows share then goes on to
// the next one registered under it (the order of registration does not matter).
class TGuiNotHere : public CliError {
public:
    using CliError::CliError;
};

// The window the steps act on when it is a T, else the first top-level T;
// throws TGuiNotHere ("<what> is not open") when there is none.
template <typename T> T* OpenWindowOf(const TGuiRun& run, const char* what)
{
    if (auto* t = qobject_cast<T*>(run.Window()))
        return t;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w))
            return t;
    throw TGuiNotHere(QString::fromLatin1(what) + QStringLiteral(" is not open"));
}

// MMK_GUI_WINDOW("TFooForm", "[ID]", [](const QStringList& a, TGuiRun& run) -> QWidget* { … });
#define MMK_GUI_WINDOW(cls, usage, ...) \
    static TGuiWindowRegistrar MMK_CLI_CAT(mmkGuiWindow_, __COUNTER__)(cls, usage, __VA_ARGS__)
#define MMK_GUI_STEP(verb, usage, ...) \
    static TGuiStepRegistrar MMK_CLI_CAT(mmkGuiStep_, __COUNTER__)(verb, usage, __VA_ARGS__)
#define MMK_GUI_DUMP(topic, usage, ...) \
    static TGuiDumpRegistrar MMK_CLI_CAT(mmkGuiDump_, __COUNTER__)(topic, usage, __VA_ARGS__)
#define MMK_GUI_DEFAULT_WINDOW(cls) \
    static TGuiDefaultWindowRegistrar MMK_CLI_CAT(mmkGuiDefault_, __COUNTER__)(cls)

// Splits a step into words (blanks separate; double quotes group).
QStringList SplitGuiStep(const QString& step);

// Runs the steps under the running QApplication; returns the exit code.
// `options` are the leading --answer/--input/--file options.
int RunGuiSteps(const QStringList& steps, CliOut& out);

// The "gui" command: leading --answer/--input/--file options, then steps.
int RunGuiCommand(const QStringList& args, CliOut& out);

// For drivers of their own (e.g. "mmkcli wizard"): runs these steps with the
// given window already open.
int RunGuiStepsOn(QWidget* window, const QStringList& steps, CliOut& out);

// Control helpers shared with window-specific steps.
// Sets a control from text as "set" does; throws CliError when it cannot.
void SetGuiControl(QWidget* w, const QString& value);
// A control's value as text ("1"/"0" for boxes, the text of combos and edits).
QString GuiControlText(const QWidget* w);
// Clicks a button found by object name or caption; throws when missing.
void PressGuiButton(TGuiRun& run, const QString& nameOrCaption);
// A node of the explorer's tree by its path of captions below the top node
// ("Rock/A/ABBA"); "" or "(root)" is the top node. Throws when there is none.
TExplorerNode* GuiTreeNodeOfPath(TMP3Explorer* e, const QString& path);
// First call of a step that waits for a job on worker threads: run from
// inside one of the job's synchronised calls (a progress report that
// processes events), it would wait with that worker stopped, for good. It
// throws TGuiStepLater then: the step runs again once the call has returned.
void DeferInsideWorkerCall();
