#pragma once
// Private messages to the main window (numbers 1801..1821). A message is a Qt
// event whose type is the message number, posted to the registered receiver;
// it is dropped while no receiver is registered or the program terminates.
// Safe to call from any thread.
#include <QEvent>
#include <QString>
#include <QtGlobal>

constexpr int MMK_MESSAGE_FIRST = 1801;
constexpr int MMK_MESSAGE_LAST = 1821;

// The message table. Parameters are (wParam, lParam); "node" is a node id of
// the explorer's tree or list model. A number without a name here is posted
// by nothing: what it once carried goes by a library notice now (commit
// state, the recycle-bin indicator) or belongs to no window of this program.
// Starts the in-place editor on a tree node (node, column).
constexpr int WM_STARTEDITING_TREE = 1801;
// Lists the titles of a tree node (node, -1 for the focused tree node; 0).
constexpr int WM_REFRESHLIST = 1804;
// A status text: posted with PostMainStatusText, which carries a copy.
constexpr int WM_STATUSTEXT = 1807;
// Expands (lParam above 0) or collapses (below 0) the whole tree.
constexpr int WM_EXPANDCOLLAPSEALL = 1809;
// Brings the main window to the front and activates it (both parameters 0).
constexpr int WM_ACTIVATEMAINFORM = 1811;
// Balloon hint: the tag search syntax is invalid.
constexpr int WM_TAGSEARCHSYNTAX = 1813;
// Selects a tree node (album id, or folder id when lParam is -1; artist id or -1).
constexpr int WM_SETFOCUSTREE = 1814;
// Balloon hint: the data of this view are read-only.
constexpr int WM_READONLYVIEWHINT = 1815;
// 1817 (WM_EXTERNALPROCESS) is declared with the process runner.
// Balloon hint about the editors' suggestion lists (at most once a week).
constexpr int WM_SUGGESTHINT = 1818;
// Opens the folder properties of a tree node (node; -1).
constexpr int WM_FOLDERPROPERTIES = 1819;
// Cancels the in-place editing of the tree (the tree object; 0).
constexpr int WM_CANCELTREEEDIT = 1821;

class TMainMessageEvent : public QEvent {
public:
    TMainMessageEvent(int id, qintptr wParam, qintptr lParam)
        : QEvent(QEvent::Type(id)), Id(id), WParam(wParam), LParam(lParam) {}
    const int Id;
    const qintptr WParam;
    const qintptr LParam;
    // The text of a status message (WM_STATUSTEXT); empty for the others.
    QString Text;
};

// Posts message id with its two parameters to the main window. Returns false
// when it was dropped (no receiver, terminating, id outside 1801..1821).
bool PostMainMessage(int id, qintptr wParam = 0, qintptr lParam = 0);
// Posts WM_STATUSTEXT with a copy of text (any thread); the receiver shows it
// in the status bar. Returns false when it was dropped.
bool PostMainStatusText(const QString& text);
// Removes every queued main-window message of that number (1801..1821); true
// when at least one was removed. Main thread only.
bool RemovePendingMessages(int messageId);
// Registers the main window as receiver (MainWindowHandle); nullptr unregisters.
void RegisterMainMessageReceiver(QObject* receiver);
// Unregisters receiver when it is the registered one.
void UnregisterMainMessageReceiver(QObject* receiver);
// True for an event that carries a private main-window message.
inline bool IsMainMessageEvent(const QEvent* e)
{
    return e && int(e->type()) >= MMK_MESSAGE_FIRST && int(e->type()) <= MMK_MESSAGE_LAST;
}
