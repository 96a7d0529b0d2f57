/*
 * Plays a script of text steps against Qt windows and prints what happens as rows. RunGuiCommand
 * installs a scripted question service and passes the steps to Runner, whose step() is driven by
 * timers in the event loop and queues its successor before acting, so the script goes on inside a
 * modal dialog that a step opens. Verbs, window classes and dump topics are looked up in tables
 * filled by static registrars, with built-in verbs and topics as the fallback. At the end the
 * windows are closed first and the library after them.
 */
#include "GuiDriver.h"
#include "core/EventLoopWait.h"
#include "core/MkThread.h"
#include "core/PowerSave.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"

#include "CliLibrary.h"
#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "core/audio/output/AudioClock.h"

#include <QPointer>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <map>

namespace {

// One shape serves all three tables: window entries fill opener, step and dump entries fill step.
// The other function is empty, and calling it would throw.
struct GuiEntry {
    QString usage;
    TGuiOpener opener;
    TGuiStep step;
};

// These tables are function-local statics because registrars in other source files use them during
// static initialisation, before the order of globals can be relied on.
std::map<QString, GuiEntry>& windows()
{
    static std::map<QString, GuiEntry> m;
    return m;
}
std::map<QString, GuiEntry>& steps()
{
    static std::map<QString, GuiEntry> m;
    return m;
}
std::map<QString, GuiEntry>& dumps()
{
    static std::map<QString, GuiEntry> m;
    return m;
}
// Empty until a default window is registered; with several registrations the last one to run wins.
QString& defaultWindow()
{
    static QString name;
    return name;
}

QString oneLine(QString text)
{
    // The pair goes first, so that a CR LF becomes one space instead of two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QString stripAmpersands(QString text)
{
    // A doubled ampersand stands for a literal one in Qt captions. It is parked as a character
    // that text does not contain while the mnemonic marks are removed: "Save && &Close" becomes
    // "Save & Close".
    text.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xFFFF), QLatin1Char('&'));
    return text;
}

QString kindName(TQuestionKind k)
{
    switch (k) {
    case TQuestionKind::Information: return QStringLiteral("information");
    case TQuestionKind::Warning: return QStringLiteral("warning");
    case TQuestionKind::Error: return QStringLiteral("error");
    case TQuestionKind::Confirmation: return QStringLiteral("confirmation");
    case TQuestionKind::None: break;
    }
    return QStringLiteral("message");
}

QString fileKindName(TFileDialogKind k)
{
    switch (k) {
    case TFileDialogKind::Open: return QStringLiteral("open");
    case TFileDialogKind::OpenMany: return QStringLiteral("open-many");
    case TFileDialogKind::Save: return QStringLiteral("save");
    case TFileDialogKind::Folder: return QStringLiteral("folder");
    }
    return QString();
}

// Prints every question, input box and file dialog as it is asked.
class TGuiQuestionService : public TScriptedQuestionService {
public:
    explicit TGuiQuestionService(CliOut& out) : m_out(out) {}
    TQuestionAnswer Ask(const TQuestion& q) override
    {
        // The base class picks the answer before anything is printed, because the row ends with
        // the button chosen.
        const TQuestionAnswer a = TScriptedQuestionService::Ask(q);
        const QString text = oneLine(q.Instruction.isEmpty() ? q.Text : q.Instruction + QLatin1Char(' ') + q.Text);
        // An error that leaves no choice prints as "error|TEXT" without a button; one with two
        // buttons prints as a question row, since the answer matters there.
        const bool single = q.CustomButtons.isEmpty() && q.Buttons.size() <= 1;
        if (q.Kind == TQuestionKind::Error && single)
            m_out.row({QStringLiteral("error"), text});
        else
            m_out.row({QStringLiteral("question"), kindName(q.Kind), oneLine(q.Caption), text, ButtonName(a.Button)});
        // Flushed at once, so that a reader outside sees the row while the script is still
        // running.
        m_out.stream().flush();
        return a;
    }
    bool Input(TInputQuery& q) override
    {
        const bool ok = TScriptedQuestionService::Input(q);
        m_out.row({QStringLiteral("input"), oneLine(q.Caption), oneLine(q.Prompt), ok ? q.Value : QStringLiteral("cancel")});
        m_out.stream().flush();
        return ok;
    }
    QStringList ChooseFiles(const TFileQuery& q) override
    {
        // The file rows come in a fixed order: filequery if a filter or suffix is preset,
        // filefolder if a start folder is given, then file. An empty result counts as a cancelled
        // dialog.
        const QStringList files = TScriptedQuestionService::ChooseFiles(q);
        if (!q.SelectedFilter.isEmpty() || !q.DefaultSuffix.isEmpty())
            m_out.row({QStringLiteral("filequery"), q.FileName, q.SelectedFilter, q.DefaultSuffix, q.Filter});
        // Where the dialog would start (none: the program's working folder).
        if (!q.Folder.isEmpty())
            m_out.row({QStringLiteral("filefolder"), q.Folder});
        m_out.row({QStringLiteral("file"), fileKindName(q.Kind), oneLine(q.Caption),
                   files.isEmpty() ? QStringLiteral("cancel") : files.join(QLatin1Char('|'))});
        m_out.stream().flush();
        return files;
    }

private:
    CliOut& m_out;
};

QWidget* findIn(QWidget* root, const QString& name)
{
    if (!root)
        return nullptr;
    // findChild looks at descendants only, so the root's own name is compared here.
    if (root->objectName() == name)
        return root;
    return root->findChild<QWidget*>(name);
}

QList<QWidget*> topLevels()
{
    QList<QWidget*> result;
    // Visible windows come first, so that a control in a hidden window does not win over one of
    // the same name on screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            result.append(w);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->isVisible())
            result.append(w);
    return result;
}

int numberArg(const QStringList& a, int i, const char* what)
{
    // args[i] exists when the message is built, since CliArg throws for a missing argument.
    bool ok = false;
    const int v = CliArg(a, i, what).toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1 must be a number: %2").arg(QLatin1String(what), a[i]));
    return v;
}

void processEvents()
{
    // Several short passes give work that handlers put off a chance to run as well. A queued
    // step() can fire in here too; it finds the current step still on m_levels and puts itself
    // off.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void sendKeys(QWidget* target, const QKeySequence& seq)
{
    for (int i = 0; i < seq.count(); ++i) {
        const QKeyCombination combo = seq[i];
        const Qt::Key key = combo.key();
        const Qt::KeyboardModifiers mods = combo.keyboardModifiers();
        QString text;
        // Combinations with Ctrl, Alt or Meta are sent without text, so that an edit field takes
        // them as commands and not as typed characters.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                text = QStringLiteral("\r");
            else if (key == Qt::Key_Tab)
                text = QStringLiteral("\t");
            else if (key == Qt::Key_Escape)
                text = QString(QChar(0x1B));
            else if (key >= 0x20 && key < 0x7F) {
                // Letter keys carry the codes of capitals: the key A gives "a", and Shift+A gives
                // "A".
                text = QString(QChar(key));
                if (!(mods & Qt::ShiftModifier))
                    text = text.toLower();
            } else if (key >= 0xA0 && key <= 0xFFFF)
                text = QString(QChar(key));
        }
        // The press may delete its target, as Escape can with a dialog that is deleted on closing.
        // Then neither the release nor the remaining keys of the sequence are sent.
        QPointer<QWidget> guard(target);
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QCoreApplication::sendEvent(target, &press);
        if (!guard)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QCoreApplication::sendEvent(target, &release);
    }
}

void selectRows(TGuiRun& run, const QStringList& a)
{
    auto* view = qobject_cast<QAbstractItemView*>(run.NeedWidget(CliArg(a, 0, "view")));
    if (!view || !view->model())
        throw CliError(QStringLiteral("%1 is not an item view with a model").arg(a[0]));
    QItemSelectionModel* sel = view->selectionModel();
    // The new rows replace the old selection. "2,5" selects rows 2 and 5, counted from 0, and
    // makes 2 the current one; an invalid row throws with the earlier rows already selected.
    sel->clearSelection();
    bool first = true;
    for (const QString& part : CliArg(a, 1, "rows").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int row = part.trimmed().toInt(&ok);
        const QModelIndex index = ok ? view->model()->index(row, 0) : QModelIndex();
        if (!index.isValid())
            throw CliError(QStringLiteral("%1 has no row %2").arg(a[0], part));
        sel->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // NoUpdate moves the current index without touching the selection just built.
        if (first)
            sel->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        first = false;
    }
}

void dumpWidgets(TGuiRun& run)
{
    QWidget* w = run.Window();
    if (!w)
        throw CliError(QStringLiteral("no window is open"));
    QList<QWidget*> all{w};
    all += w->findChildren<QWidget*>();
    for (QWidget* c : all) {
        // Unnamed widgets and Qt's internal ones are left out, as steps address controls by object
        // name.
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Visibility is judged relative to the window, so a control shown inside a window that is
        // itself hidden still reads 1.
        run.Out.row({QStringLiteral("widget"), QString::fromLatin1(c->metaObject()->className()), c->objectName(),
                     c->isVisibleTo(w) || c == w ? QStringLiteral("1") : QStringLiteral("0"),
                     c->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"), oneLine(GuiControlText(c))});
    }
}

// Runs the script as a re-entrant chain of step() calls. Calls can nest when a step enters a
// dialog's event loop, and m_levels records the running ones so that a later call can tell a new
// loop from the same one.
class Runner {
public:
    Runner(const QStringList& steps, CliOut& out) : m_steps(steps), m_run(out) {}

    int exec(QWidget* window)
    {
        if (window)
            adopt(window);
        // Queued and not called directly, so that the first step already runs inside the
        // application's event loop.
        QTimer::singleShot(0, [this] { step(); });
        const int rc = QApplication::exec();
        // Threads still held by the script are let go before the windows close, in case a window
        // waits for one. The library is closed last because closing windows may still use it.
        TMkThread::HoldNewThreads(false);
        closeAll();
        m_run.CloseLibrary();
        // A failed step outranks the other codes. Otherwise a nonzero code of the event loop is
        // returned, and only then the one the steps left in m_run.
        return m_failed ? 1 : (rc ? rc : m_run.ExitCode);
    }

private:
    void adopt(QWidget* w)
    {
        m_run.SetWindow(w);
        // Kept through QPointer, so a window that deletes itself during the script turns into null
        // here.
        m_opened.append(w);
    }

    void step()
    {
        // loopLevel counts nested event loops, and processEvents adds none. The first steps run at
        // level 1; a dialog opened with exec raises it to 2.
        const int level = QThread::currentThread()->loopLevel();
        if (!m_stepsDuringWaits && EventLoopWaitLevel() != 0 && level == EventLoopWaitLevel()) {
            // A window waits for an answer with its events running: the
            // script waits with it, unless told to act meanwhile.
            QTimer::singleShot(1, [this] { step(); });
            return;
        }
        // Inside a wait the running step began (a window waits for an answer
        // in a loop of its own at the step's level), the next step may act.
        const bool inWaitOfStep = m_stepsDuringWaits && !m_levels.isEmpty() && EventLoopWaitDepth() > m_levels.last().Waits;
        // Example: a step at level 1 that only processes events sees the queued call arrive at
        // level 1, so the next step is put off. If it opened a modal dialog, the call arrives at
        // level 2 and the next step acts in that dialog.
        if (!m_levels.isEmpty() && level <= m_levels.last().Level && !inWaitOfStep) {
            // A step is still running at this level (it processes events):
            // the next one waits for it.
            QTimer::singleShot(1, [this] { step(); });
            return;
        }
        if (m_failed || m_next >= m_steps.size()) {
            if (!m_levels.isEmpty()) {
                // Out of steps inside a modal loop: cancel that dialog so the
                // step that opened it can return, and let held jobs end.
                TMkThread::HoldNewThreads(false);
                if (!m_failed && !QApplication::activeModalWidget()) {
                    // No dialog: a window's own wait (a request it waits for
                    // with its events running) is still on the stack, ended
                    // or about to end by the steps: it returns by itself.
                    if (!m_unwindWait.isValid())
                        m_unwindWait.start();
                    // The timer is started once and not restarted, so the two minutes bound the
                    // whole unwinding. After that the attempts at cancelling below begin.
                    if (m_unwindWait.elapsed() < 120000) {
                        QTimer::singleShot(5, [this] { step(); });
                        return;
                    }
                }
                // The counter is not reset during a run. After fifty attempts a dialog that
                // refuses to close, or a loop without any modal window, is reported as a failure,
                // so the run cannot hang here.
                if (++m_cancelTries > 50) {
                    QWidget* modal = QApplication::activeModalWidget();
                    fail(QStringLiteral("(end)"), QStringLiteral("a modal loop does not end (%1)")
                                                      .arg(modal ? QString::fromLatin1(modal->metaObject()->className())
                                                                 : QStringLiteral("no modal window is shown")));
                    // exit ends the nested loops of this thread as well as the outermost one, so
                    // the step that is stuck can return.
                    QApplication::exit(1);
                    return;
                }
                // Rejecting makes the dialog's exec return as if cancelled. Closing one may
                // uncover another beneath it, so step() is queued again until m_levels is empty.
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    if (auto* d = qobject_cast<QDialog*>(modal))
                        d->reject();
                    else
                        modal->close();
                }
                QTimer::singleShot(1, [this] { step(); });
                return;
            }
            // An opener the steps started tells its failure when it ends:
            // the run waits for that (within bounds) before it closes.
            if (PendingShellOpens() > 0 && !m_failed) {
                if (!m_openerWait.isValid())
                    m_openerWait.start();
                if (m_openerWait.elapsed() < 120000) {
                    QTimer::singleShot(5, [this] { step(); });
                    return;
                }
            }
            // Reached with no step left on the stack, so the outermost loop can end.
            QApplication::exit(m_failed ? 1 : 0);
            return;
        }
        // m_next moves on before the step runs, so a nested call picks up the step after this one
        // and does not repeat it.
        const QString text = m_steps[m_next++];
        m_levels.append({level, EventLoopWaitDepth()});
        // Has to come before execute: if the step opens a modal dialog, execute does not return
        // until that closes, and this timer is what keeps the script going inside it.
        QTimer::singleShot(0, [this] { step(); });
        try {
            execute(SplitGuiStep(text));
            // Lets the effects of the step settle while it still counts as running, so the next
            // step meets the finished state.
            processEvents();
        } catch (const TGuiStepLater&) {
            // The step() queued above runs this step again.
            --m_next;
        } catch (const std::exception& e) {
            fail(text, QString::fromStdString(e.what()));
        } catch (...) {
            fail(text, QStringLiteral("unknown error"));
        }
        // The handlers above let no exception past, so each entry appended is removed again and
        // the last one belongs to the step that returns.
        m_levels.removeLast();
    }

    void fail(const QString& step, const QString& message)
    {
        // Rows already printed are flushed first, so that they come before the error message in a
        // combined output.
        m_run.Out.stream().flush();
        QTextStream err(stderr);
        err << "mmkcli: step \"" << step << "\": " << message << '\n';
        // No further step starts once this is set; the next step() call unwinds open dialogs and
        // ends the loop.
        m_failed = true;
    }

    void execute(const QStringList& words)
    {
        if (words.isEmpty())
            return;
        const QString verb = words.first();
        const QStringList a = words.mid(1);
        // Registered verbs are tried first, so one with the name of a built-in verb takes its
        // place.
        if (auto it = steps().find(verb); it != steps().end()) {
            it->second.step(a, m_run);
            return;
        }
        if (verb == QLatin1String("open")) {
            const QString cls = CliArg(a, 0, "class");
            auto it = windows().find(cls);
            if (it == windows().end())
                throw CliError(QStringLiteral("no window class %1 (known: %2)").arg(cls, knownWindows()));
            QWidget* w = it->second.opener(a.mid(1), m_run);
            if (!w)
                throw CliError(QStringLiteral("%1 could not be opened").arg(cls));
            // Adopted before it is shown, so closeAll also deals with a window whose showing
            // fails. An opener may have shown it already.
            adopt(w);
            if (!w->isVisible())
                w->show();
        } else if (verb == QLatin1String("set")) {
            // Assignments are applied from left to right; when one fails, those before it stay in
            // effect. The value starts after the first "=", so it may contain further ones.
            for (const QString& assignment : a) {
                const int eq = assignment.indexOf(QLatin1Char('='));
                if (eq <= 0)
                    throw CliError(QStringLiteral("set needs NAME=VALUE: %1").arg(assignment));
                SetGuiControl(m_run.NeedWidget(assignment.left(eq)), assignment.mid(eq + 1));
            }
        } else if (verb == QLatin1String("press")) {
            // The words are joined again, so a caption such as "Save as" needs no quotes.
            PressGuiButton(m_run, a.join(QLatin1Char(' ')));
        } else if (verb == QLatin1String("action")) {
            QAction* act = m_run.FindAction(CliArg(a, 0, "action"));
            if (!act)
                throw CliError(QStringLiteral("no action %1").arg(a[0]));
            // trigger does nothing on a disabled action, so without this test the step would
            // appear to succeed.
            if (!act->isEnabled())
                throw CliError(QStringLiteral("action %1 is disabled").arg(a[0]));
            act->trigger();
        } else if (verb == QLatin1String("key")) {
            const QKeySequence seq = QKeySequence::fromString(CliArg(a, 0, "keys"), QKeySequence::PortableText);
            if (seq.isEmpty())
                throw CliError(QStringLiteral("no keys in %1").arg(a[0]));
            // Keys go to the named widget if there is one, else to the widget with the focus, else
            // to the current window.
            QWidget* target = a.size() > 1 ? m_run.NeedWidget(a[1]) : QApplication::focusWidget();
            if (!target)
                target = m_run.Window();
            if (!target)
                throw CliError(QStringLiteral("no widget to send keys to"));
            sendKeys(target, seq);
        } else if (verb == QLatin1String("focus")) {
            QWidget* w = m_run.NeedWidget(CliArg(a, 0, "widget"));
            // The window is activated first, because a widget gets the keyboard focus only in the
            // active window.
            w->activateWindow();
            w->setFocus(Qt::OtherFocusReason);
        } else if (verb == QLatin1String("select")) {
            selectRows(m_run, a);
        } else if (verb == QLatin1String("wait")) {
            const int ms = numberArg(a, 0, "milliseconds");
            // Nothing sleeps here: "wait 500" moves the stepped window clock on by 500. The audio
            // clock is moved only if it is in stepped mode too.
            StepWindowClock(ms);
            if (mmkaudio::OutputClockMode() == mmkaudio::TOutputClockMode::Stepped)
                mmkaudio::StepOutputClock(ms);
        } else if (verb == QLatin1String("dump")) {
            const QString topic = CliArg(a, 0, "topic");
            // Registered topics come before the two built-in ones, so they can replace them.
            if (auto it = dumps().find(topic); it != dumps().end())
                it->second.step(a.mid(1), m_run);
            else if (topic == QLatin1String("widgets"))
                dumpWidgets(m_run);
            else if (topic == QLatin1String("window")) {
                QWidget* w = m_run.Window();
                if (!w)
                    throw CliError(QStringLiteral("no window is open"));
                m_run.Out.row({QStringLiteral("window"), QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                               oneLine(w->windowTitle()), QStringLiteral("%1x%2").arg(w->width()).arg(w->height())});
            } else
                throw CliError(QStringLiteral("nothing to dump as %1").arg(topic));
        } else if (verb == QLatin1String("shot")) {
            QWidget* w = m_run.Window();
            if (!w)
                throw CliError(QStringLiteral("no window is open"));
            const QString file = CliArg(a, 0, "file");
            // The format is given explicitly, so the file is a PNG whatever its extension.
            if (!w->grab().save(file, "PNG"))
                throw CliError(QStringLiteral("cannot write %1").arg(file));
        } else if (verb == QLatin1String("await-enabled")) {
            awaitEnabled(CliArg(a, 0, "action"), a.size() > 1 ? numberArg(a, 1, "milliseconds") : 120000);
        } else if (verb == QLatin1String("await-dump")) {
            awaitDump(CliArg(a, 0, "topic"), CliArg(a, 1, "text"), a.size() > 2 ? numberArg(a, 2, "milliseconds") : 120000);
        } else if (verb == QLatin1String("await-waits-end")) {
            awaitWaitsEnd(a.size() > 0 ? numberArg(a, 0, "milliseconds") : 120000);
        } else if (verb == QLatin1String("await-file")) {
            awaitFile(CliArg(a, 0, "file"), a.size() > 1 ? numberArg(a, 1, "milliseconds") : 120000);
        } else if (verb == QLatin1String("await")) {
            awaitWindow(CliArg(a, 0, "class"), a.size() > 1 ? numberArg(a, 1, "milliseconds") : 120000);
        } else if (verb == QLatin1String("steps-during-waits")) {
            // Stays on for the rest of the run, as no step turns it off.
            m_stepsDuringWaits = true;
        } else if (verb == QLatin1String("hold-threads")) {
            // The hold lasts until release-threads, until the script runs out inside a running
            // step, or at the latest until exec cleans up.
            TMkThread::HoldNewThreads(true);
        } else if (verb == QLatin1String("release-threads")) {
            TMkThread::HoldNewThreads(false);
        } else if (verb == QLatin1String("close")) {
            // An open modal window is the one closed. With no window at all the step does nothing
            // and does not fail.
            if (QWidget* w = m_run.Window())
                w->close();
        } else {
            throw CliError(QStringLiteral("unknown step %1").arg(verb));
        }
    }

    // Runs events and the synchronised calls of worker threads until a
    // window of that class shows (or is shown already); a modal one runs the
    // next steps in its own loop, as when a step opens it.
    void awaitWindow(const QString& cls, int limitMs)
    {
        // inherits compares class names as bytes, so a window of a derived class counts as well.
        const QByteArray name = cls.toLatin1();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(name.constData())) {
                // A modal window is the steps' window while it is open; once
                // it closes they are back at the window they had. Whether it
                // showed before this step or during it is up to the threads
                // and must not change where the next steps go.
                if (!w->isModal())
                    m_run.SetWindow(w);
                return;
            }
        // Watches the show events themselves, since a window may open and close again within a
        // single round of events and polling would miss it. Seen stays true even if the window is
        // gone by then. The filter lets each event through.
        struct ShowWatch : QObject {
            QByteArray Class;
            bool Seen = false;
            QPointer<QWidget> Shown;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && o->inherits(Class.constData())) {
                    Seen = true;
                    Shown = static_cast<QWidget*>(o);
                }
                return false;
            }
        } watch;
        watch.Class = name;
        qApp->installEventFilter(&watch);
        // Takes the filter off on both the normal return and the timeout exception, since watch
        // lives on this stack frame.
        struct Remove {
            QObject& Watch;
            ~Remove() { qApp->removeEventFilter(&Watch); }
        } remove{watch};
        QElapsedTimer t;
        t.start();
        // A modal dialog's loop may run inside processEvents below and outlast the limit. Seen is
        // tested before the time, so such a window still counts as shown.
        while (!watch.Seen) {
            if (t.elapsed() > limitMs)
                throw CliError(QStringLiteral("no %1 showed within %2 ms").arg(cls).arg(limitMs));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            TMkThread::WaitForSynchronize(5);
        }
        // As when it showed before the step: a window that is not modal is
        // where the next steps go.
        if (watch.Shown && watch.Shown->isVisible() && !watch.Shown->isModal())
            m_run.SetWindow(watch.Shown);
    }

    // Runs events until the topic's dump holds the text; the dumps meanwhile
    // go nowhere, the last one to the output.
    void awaitDump(const QString& topic, const QString& text, int limitMs)
    {
        auto it = dumps().find(topic);
        if (it == dumps().end())
            throw CliError(QStringLiteral("nothing to dump as %1").arg(topic));
        // What the steps printed so far may be what a test outside waits for
        // before it does what this step waits for.
        m_run.Out.stream().flush();
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        for (;;) {
            QString printed;
            QTextStream stream(&printed);
            CliOut out(stream);
            // The dump runs on a run object of its own that prints into a string and shares only
            // the current window, so failed attempts leave no rows in the real output.
            TGuiRun probe(out);
            probe.SetWindow(m_run.Window());
            it->second.step({}, probe);
            stream.flush();
            if (printed.contains(text)) {
                m_run.Out.stream() << printed;
                return;
            }
            // Tested after the dump, so at least one attempt is made even with a limit of 0.
            if (t.elapsed() > limitMs)
                throw CliError(QStringLiteral("the %1 dump did not show %2 within %3 ms").arg(topic, text).arg(limitMs));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            TMkThread::WaitForSynchronize(5);
        }
    }

    // Until the file exists the step runs again from the event loop, so that
    // the waits it may run in (a window's request) go on meanwhile and
    // return when their answer came: a loop of its own would hold them.
    void awaitFile(const QString& file, int limitMs)
    {
        // m_next already points past this step and has the same value on each repeat, so the clock
        // starts only on the first attempt. For the step at index 4 it is 5 each time, because
        // step() lowers it after TGuiStepLater and raises it again.
        if (m_fileWaitStep != m_next) {
            m_fileWaitStep = m_next;
            m_fileWait.start();
        }
        if (QFileInfo::exists(file)) {
            // Cleared on success and on timeout, so that a later await step starts with a fresh
            // clock.
            m_fileWaitStep = -1;
            return;
        }
        if (m_fileWait.elapsed() > limitMs) {
            m_fileWaitStep = -1;
            throw CliError(QStringLiteral("%1 did not appear within %2 ms").arg(file).arg(limitMs));
        }
        TMkThread::WaitForSynchronize(2);
        // Not an error: step() catches this, puts the step back and returns to the event loop.
        throw TGuiStepLater();
    }

    // Runs again from the event loop until no window waits for an answer:
    // the waits this step runs in return meanwhile.
    void awaitWaitsEnd(int limitMs)
    {
        // Shares the clock with awaitFile; the step number tells whose time is running.
        if (m_fileWaitStep != m_next) {
            m_fileWaitStep = m_next;
            m_fileWait.start();
        }
        // The depth counts the waits on the stack. Each of them can return only after this step
        // has left it, which is why the step does not loop here itself.
        if (EventLoopWaitDepth() == 0) {
            m_fileWaitStep = -1;
            return;
        }
        if (m_fileWait.elapsed() > limitMs) {
            m_fileWaitStep = -1;
            throw CliError(QStringLiteral("the windows' waits did not end within %1 ms").arg(limitMs));
        }
        throw TGuiStepLater();
    }

    // Says "awaiting|NAME" and runs events (real time) until the action is
    // enabled: what a user does meanwhile from outside (real keys and clicks
    // under Xvfb) has to enable it.
    void awaitEnabled(const QString& name, int limitMs)
    {
        QAction* act = m_run.FindAction(name);
        if (!act)
            throw CliError(QStringLiteral("no action %1").arg(name));
        // The row goes out before the wait starts, as the signal for whoever operates the window
        // from outside.
        m_run.Out.row({QStringLiteral("awaiting"), name});
        m_run.Out.stream().flush();
        std::fflush(stdout);
        QElapsedTimer t;
        t.start();
        while (!act->isEnabled()) {
            if (t.elapsed() > limitMs)
                throw CliError(QStringLiteral("%1 was not enabled within %2 ms").arg(name).arg(limitMs));
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            TMkThread::WaitForSynchronize(5);
        }
    }

    static QString knownWindows()
    {
        QStringList names;
        for (const auto& [k, v] : windows())
            names << k;
        return names.join(QLatin1String(", "));
    }

    void closeAll()
    {
        // The windows store their layout and options as they close: the
        // settings store is written once for all of them, not once per value
        // (some fifty rewrites and syncs of the file after a main window).
        TRegistryWriteBatch batch;
        // The window opened last closes first, so one that depends on an earlier window goes
        // before it.
        for (int i = int(m_opened.size()) - 1; i >= 0; --i)
            if (m_opened[i])
                m_opened[i]->close();
        // Runs what the close handlers put off while the window objects still exist; only then are
        // they deleted.
        processEvents();
        // A window that has already deleted itself is null here, and deleting null does nothing.
        for (int i = int(m_opened.size()) - 1; i >= 0; --i)
            delete m_opened[i].data();
        m_opened.clear();
        processEvents();
    }

    QStringList m_steps;
    // Index of the step to run next; while a step runs it already points past it.
    int m_next = 0;
    TGuiRun m_run;
    // The steps running now, innermost last: their loop level and the
    // number of waits on the stack when they began.
    struct RunningStep {
        int Level;
        int Waits;
    };
    // Empty when no step is running. More than one entry means that a step is inside a nested
    // event loop and later ones act there.
    QList<RunningStep> m_levels;
    // The windows to close and delete at the end, including one handed in by the caller.
    QList<QPointer<QWidget>> m_opened;
    bool m_failed = false;
    bool m_stepsDuringWaits = false;
    int m_cancelTries = 0;
    // Not valid until first needed; step() starts it when the steps are done but an opener is
    // still pending.
    QElapsedTimer m_openerWait;
    QElapsedTimer m_unwindWait;
    // The await step that runs again (await-file, await-waits-end), and
    // since when.
    int m_fileWaitStep = -1;
    QElapsedTimer m_fileWait;
};

int runWith(QWidget* window, QStringList stepList, CliOut& out)
{
    // Set before any window opens, so that window timers follow the wait steps and not real time
    // from the start.
    SetWindowClockStepped(true);
    // The default window is opened only if the caller gave none and the script does not begin with
    // "open". With default W, the script "press OK" becomes "open W", "press OK"; an empty script
    // just opens W.
    if (!window && !defaultWindow().isEmpty()
        && (stepList.isEmpty() || SplitGuiStep(stepList.first()).value(0) != QLatin1String("open")))
        stepList.prepend(QStringLiteral("open ") + defaultWindow());
    Runner runner(stepList, out);
    return runner.exec(window);
}

} // namespace

QWidget* TGuiRun::Window() const
{
    // A modal window comes first because it blocks input to the others. Next comes the window set
    // by the steps, and the active one is used when that is unset or deleted.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (m_window)
        return m_window.data();
    return QApplication::activeWindow();
}

QWidget* TGuiRun::FindWidget(const QString& name) const
{
    // The current window is searched before the others, so its control wins when several windows
    // use the same name.
    if (QWidget* w = findIn(Window(), name))
        return w;
    for (QWidget* top : topLevels())
        if (QWidget* w = findIn(top, name))
            return w;
    return nullptr;
}

QWidget* TGuiRun::NeedWidget(const QString& name) const
{
    QWidget* w = FindWidget(name);
    if (!w)
        throw CliError(QStringLiteral("no control named %1").arg(name));
    return w;
}

QAction* TGuiRun::FindAction(const QString& name) const
{
    QList<QWidget*> roots;
    if (QWidget* w = Window())
        roots << w;
    // The current window may occur twice in the list; that only repeats a search which found
    // nothing.
    roots += topLevels();
    for (QWidget* root : roots)
        for (QAction* act : root->findChildren<QAction*>())
            if (act->objectName() == name)
                return act;
    return nullptr;
}

void TGuiRun::NeedLibrary()
{
    // Steps may call this repeatedly: the library is opened once and then kept for the rest of the
    // run.
    if (!m_library)
        m_library = std::make_shared<CliLibrary>();
}

TGuiWindowRegistrar::TGuiWindowRegistrar(const char* className, const char* usage, TGuiOpener opener)
{
    // Registering a class again replaces its opener and usage.
    windows()[QString::fromLatin1(className)] = GuiEntry{QString::fromUtf8(usage), std::move(opener), {}};
}

TGuiStepRegistrar::TGuiStepRegistrar(const char* verb, const char* usage, TGuiStep step)
{
    const QString key = QString::fromLatin1(verb);
    auto it = steps().find(key);
    if (it == steps().end()) {
        steps()[key] = GuiEntry{QString::fromUtf8(usage), {}, std::move(step)};
        return;
    }
    // Shared verb: whichever step answers for the open window acts.
    TGuiStep earlier = std::move(it->second.step);
    // Each further registration wraps the ones before it, so the latest is asked first. With A, B
    // and C registered in that order, C is tried, then B, then A. A handler must throw TGuiNotHere
    // before it changes anything, or two of them act. If A throws it too, the step fails.
    it->second.step = [earlier = std::move(earlier), later = std::move(step)](const QStringList& a, TGuiRun& run) {
        try {
            later(a, run);
        } catch (const TGuiNotHere&) {
            earlier(a, run);
        }
    };
}

TGuiDumpRegistrar::TGuiDumpRegistrar(const char* topic, const char* usage, TGuiStep dump)
{
    const QString key = QString::fromLatin1(topic);
    auto it = dumps().find(key);
    if (it == dumps().end()) {
        dumps()[key] = GuiEntry{QString::fromUtf8(usage), {}, std::move(dump)};
        return;
    }
    // Shared topic: whichever dump answers for the open window prints.
    TGuiStep earlier = std::move(it->second.step);
    // Chained as the steps are: a dump has to decide that the window is not its own before it
    // prints, or its rows end up mixed with those of the next one.
    it->second.step = [earlier = std::move(earlier), later = std::move(dump)](const QStringList& a, TGuiRun& run) {
        try {
            later(a, run);
        } catch (const TGuiNotHere&) {
            earlier(a, run);
        }
    };
    // The usage of the first registration stays unless it was empty.
    if (it->second.usage.isEmpty())
        it->second.usage = QString::fromUtf8(usage);
}

TGuiDefaultWindowRegistrar::TGuiDefaultWindowRegistrar(const char* className)
{
    defaultWindow() = QString::fromLatin1(className);
}

QStringList SplitGuiStep(const QString& step)
{
    QStringList words;
    QString word;
    bool inQuotes = false, hasWord = false;
    for (QChar c : step) {
        if (c == QLatin1Char('"')) {
            // A quote marks a word even if nothing follows, so "" yields an empty argument. Quotes
            // may also stand inside a word: Name="a b" becomes the single word Name=a b.
            inQuotes = !inQuotes;
            hasWord = true;
        } else if (c.isSpace() && !inQuotes) {
            if (hasWord)
                words << word;
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    // Adds the last word, as no blank follows it. An unclosed quote runs to the end of the step.
    if (hasWord)
        words << word;
    return words;
}

void SetGuiControl(QWidget* w, const QString& value)
{
    // A user could not change a disabled control either, so the script has to fail here and not
    // bypass it.
    if (!w->isEnabled())
        throw CliError(QStringLiteral("%1 is disabled").arg(w->objectName()));
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (!b->isCheckable())
            throw CliError(QStringLiteral("%1 is a button: use press").arg(w->objectName()));
        // Any value other than 0 or false switches it on, an empty one included.
        const bool on = value != QLatin1String("0") && value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
        if (b->isChecked() != on)
            b->click(); // as a user would: toggled and clicked are emitted
        // A handler of the click may have put the state back; then it is set directly.
        if (b->isChecked() != on)
            b->setChecked(on);
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // The ways of naming an item are tried in order: its exact text, its text without mnemonic
        // marks, its data as text, its data as a number, and "#N" for the position. So "3" finds
        // an item reading 3 before one whose data is 3, while "#3" means the fourth item.
        int index = c->findText(value, Qt::MatchExactly);
        if (index < 0)
            for (int i = 0; i < c->count() && index < 0; ++i)
                if (stripAmpersands(c->itemText(i)) == value)
                    index = i;
        if (index < 0)
            index = c->findData(value);
        if (index < 0) {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (ok)
                index = c->findData(number);
        }
        if (index < 0 && value.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const int i = value.mid(1).toInt(&ok);
            if (ok && i >= 0 && i < c->count())
                index = i;
        }
        if (index >= 0) {
            c->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, which Qt reserves for a user's choice, so
            // handlers of that signal are reached by hand.
            emit c->activated(index);
            return;
        }
        // An editable box accepts text that is not in its list; any other fails with the items it
        // has.
        if (c->isEditable()) {
            c->setEditText(value);
            return;
        }
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        throw CliError(QStringLiteral("%1 has no item %2 (items: %3)").arg(w->objectName(), value, items.join(QLatin1String(", "))));
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->selectAll();
        e->insert(value); // textEdited, as from the keyboard
        // A validator may have refused the insertion; setText puts the value in without being held
        // back by it.
        if (e->text() != value)
            e->setText(value);
        // Neither Return nor a loss of focus happens here, so the signal that usually follows them
        // is sent by hand.
        emit e->editingFinished();
        return;
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        e->setPlainText(value);
        return;
    }
    if (auto* e = qobject_cast<QTextEdit*>(w)) {
        e->setPlainText(value);
        return;
    }
    if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok)
            throw CliError(QStringLiteral("%1 needs a number").arg(w->objectName()));
        // A number outside the range of the box is not an error: Qt moves it to the nearest limit.
        s->setValue(v);
        return;
    }
    if (auto* s = qobject_cast<QDateEdit*>(w)) {
        const QDate d = QDate::fromString(value, Qt::ISODate);
        if (!d.isValid())
            throw CliError(QStringLiteral("%1 needs a date YYYY-MM-DD").arg(w->objectName()));
        s->setDate(d);
        return;
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok)
            throw CliError(QStringLiteral("%1 needs a number").arg(w->objectName()));
        s->setValue(v);
        return;
    }
    if (auto* s = qobject_cast<QAbstractSlider*>(w)) {
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok)
            throw CliError(QStringLiteral("%1 needs a number").arg(w->objectName()));
        s->setValue(v);
        return;
    }
    if (auto* k = qobject_cast<QKeySequenceEdit*>(w)) {
        const QKeySequence seq = QKeySequence::fromString(value, QKeySequence::PortableText);
        // An empty value clears the shortcut; other text that yields no keys is an error.
        if (!value.isEmpty() && seq.isEmpty())
            throw CliError(QStringLiteral("%1 needs keys such as Ctrl+F5").arg(w->objectName()));
        k->setKeySequence(seq);
        emit k->editingFinished();
        return;
    }
    if (auto* t = qobject_cast<QTabWidget*>(w)) {
        // A caption or the object name of a page is tried before a number, so a tab titled "2" is
        // found by its title and not taken as the third page.
        for (int i = 0; i < t->count(); ++i)
            if (stripAmpersands(t->tabText(i)) == value || t->widget(i)->objectName() == value) {
                t->setCurrentIndex(i);
                return;
            }
        bool ok = false;
        const int i = value.toInt(&ok);
        if (ok && i >= 0 && i < t->count()) {
            t->setCurrentIndex(i);
            return;
        }
        throw CliError(QStringLiteral("%1 has no page %2").arg(w->objectName(), value));
    }
    throw CliError(QStringLiteral("%1 (%2) cannot be set").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className())));
}

QString GuiControlText(const QWidget* w)
{
    // A checkable button reports its state, not its caption, which matches what SetGuiControl
    // accepts. Other buttons report the caption that PressGuiButton looks for.
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) : stripAmpersands(b->text());
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->toPlainText();
    // The common base class covers whole numbers, decimals and dates, as the text displayed.
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    if (auto* s = qobject_cast<const QAbstractSlider*>(w))
        return QString::number(s->value());
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* k = qobject_cast<const QKeySequenceEdit*>(w))
        return k->keySequence().toString(QKeySequence::PortableText);
    if (auto* t = qobject_cast<const QTabWidget*>(w))
        return t->currentIndex() >= 0 ? stripAmpersands(t->tabText(t->currentIndex())) : QString();
    // Other widgets have nothing to report, except that a window gives its title.
    return w->isWindow() ? w->windowTitle() : QString();
}

void PressGuiButton(TGuiRun& run, const QString& nameOrCaption)
{
    if (nameOrCaption.isEmpty())
        throw CliError(QStringLiteral("press needs a button"));
    // The object name is tried first, and then the caption among visible buttons, starting with
    // those of the current window.
    auto* button = qobject_cast<QAbstractButton*>(run.FindWidget(nameOrCaption));
    if (!button) {
        QList<QWidget*> roots;
        if (QWidget* w = run.Window())
            roots << w;
        roots += topLevels();
        for (QWidget* root : roots) {
            for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
                if (b->isVisible() && stripAmpersands(b->text()) == nameOrCaption) {
                    button = b;
                    break;
                }
            if (button)
                break;
        }
    }
    if (!button)
        throw CliError(QStringLiteral("no button %1").arg(nameOrCaption));
    // click has no effect on a disabled button, so the step would otherwise pass without doing
    // anything.
    if (!button->isEnabled())
        throw CliError(QStringLiteral("button %1 is disabled").arg(nameOrCaption));
    // Runs the handlers before it returns. If one opens a modal dialog, this call lasts until the
    // dialog closes, and the next steps run inside it.
    button->click();
}

void DeferInsideWorkerCall()
{
    // A step has to call this before it does anything, because it will be run again from its
    // beginning once the worker's call is over.
    if (TMkThread::InsideSynchronizedCall())
        throw TGuiStepLater();
}

int RunGuiSteps(const QStringList& stepList, CliOut& out)
{
    return runWith(nullptr, stepList, out);
}

int RunGuiStepsOn(QWidget* window, const QStringList& stepList, CliOut& out)
{
    // The window becomes the run's own: it is closed and deleted at the end, so the caller must
    // not use or delete it afterwards.
    return runWith(window, stepList, out);
}

namespace {

// Reads the leading --answer/--input/--file options; returns the steps.
QStringList takeOptions(const QStringList& args, TGuiQuestionService& service)
{
    QStringList rest = args;
    // Stops at the first word that does not begin with "--"; from there on the words are steps.
    // The word after an option is its value, whatever it looks like.
    while (!rest.isEmpty() && rest.first().startsWith(QLatin1String("--"))) {
        const QString option = rest.takeFirst();
        if (rest.isEmpty())
            throw CliError(QStringLiteral("%1 needs a value").arg(option));
        const QString value = rest.takeFirst();
        if (option == QLatin1String("--answer")) {
            if (!service.QueueAnswers(value))
                throw CliError(QStringLiteral("unknown answer %1").arg(value));
        } else if (option == QLatin1String("--input")) {
            service.QueueInput(value);
        } else if (option == QLatin1String("--file")) {
            service.QueueFile(value);
        } else {
            throw CliError(QStringLiteral("unknown option %1").arg(option));
        }
    }
    return rest;
}

} // namespace

int RunGuiCommand(const QStringList& a, CliOut& o)
{
    auto service = std::make_shared<TGuiQuestionService>(o);
    // Answers from the environment are queued before those of the command line, so they are used
    // up first.
    if (!service->QueueAnswers(qEnvironmentVariable("MMK_ANSWERS")))
        throw CliError(QStringLiteral("MMK_ANSWERS holds an unknown button"));
    const QStringList stepList = takeOptions(a, *service);
    // Installed only after the options are read, so a bad option leaves the previous service in
    // place.
    SetQuestionService(service);
    // No window run by the driver ever sleeps or switches off the machine:
    // without MMK_POWER_SIMULATE the power actions are simulated too.
    if (!qEnvironmentVariableIsSet("MMK_POWER_SIMULATE"))
        SetPowerBackend(CreateSimulatedPowerBackend(QStringLiteral("hibernate=0,suspend=1")));
    return RunGuiSteps(stepList, o);
}

MMK_CLI_GUI_COMMAND("gui", "[--answer A] [--input TEXT] [--file PATH] STEP…", [](const QStringList& a, CliOut& o) {
    o.exitCode = RunGuiCommand(a, o);
});

MMK_CLI_COMMAND("gui-list", "windows|steps|dumps", [](const QStringList& a, CliOut& o) {
    const QString what = a.value(0, QStringLiteral("windows"));
    // An unknown word lists the windows, as no word does. The entries come sorted by name, with
    // their usage.
    const auto& m = what == QLatin1String("steps") ? steps() : what == QLatin1String("dumps") ? dumps() : windows();
    for (const auto& [k, v] : m)
        o.row({k, v.usage});
});
