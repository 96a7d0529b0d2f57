#pragma once
// Private messages to the main window (numbers 1801..1821). A message is a Qt
// event whose type is the message number, posted to the registered receiver;
// it is dropped while no receiver is registered or the program terminates.
// Safe to call from any thread.
#include <QEvent>
#include <QtGlobal>

constexpr int MMK_MESSAGE_FIRST = 1801;
constexpr int MMK_MESSAGE_LAST = 1821;
// Brings the main window to the front and activates it (both parameters 0).
constexpr int WM_ACTIVATEMAINFORM = 1811;

class TMainMessageEvent : public QEvent {
public:
    TMainMessageEvent(int id, qintptr wParam, qintptr lParam)
        : QEvent(QEvent::Type(id)), Id(id), WParam(wParam), LParam(lParam) {}
    const int Id;
    const qintptr WParam;
    const qintptr LParam;
};

// Posts message id with its two parameters to the main window. Returns false
// when it was dropped (no receiver, terminating, id outside 1801..1821).
bool PostMainMessage(int id, qintptr wParam = 0, qintptr lParam = 0);
// Registers the main window as receiver (MainWindowHandle); nullptr unregisters.
void RegisterMainMessageReceiver(QObject* receiver);
// Unregisters receiver when it is the registered one.
void UnregisterMainMessageReceiver(QObject* receiver);
// True for an event that carries a private main-window message.
inline bool IsMainMessageEvent(const QEvent* e)
{
    return e && int(e->type()) >= MMK_MESSAGE_FIRST && int(e->type()) <= MMK_MESSAGE_LAST;
}
