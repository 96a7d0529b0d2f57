#include "core/MainMessages.h"

#include "core/ProgramState.h"

#include <QCoreApplication>
#include <QPointer>
#include <mutex>

namespace {
std::mutex g_receiverLock;
QPointer<QObject> g_receiver;
} // namespace

QObject* MainWindowHandle()
{
    std::lock_guard<std::mutex> guard(g_receiverLock);
    return g_receiver.data();
}

void RegisterMainMessageReceiver(QObject* receiver)
{
    std::lock_guard<std::mutex> guard(g_receiverLock);
    g_receiver = receiver;
}

void UnregisterMainMessageReceiver(QObject* receiver)
{
    std::lock_guard<std::mutex> guard(g_receiverLock);
    if (g_receiver.data() == receiver)
        g_receiver = nullptr;
}

bool PostMainMessage(int id, qintptr wParam, qintptr lParam)
{
    if (id < MMK_MESSAGE_FIRST || id > MMK_MESSAGE_LAST || IsApplicationTerminating())
        return false;
    // The lock is held while posting so the receiver cannot be unregistered
    // and destroyed between the test and the post; Qt discards events of an
    // object that is deleted later.
    std::lock_guard<std::mutex> guard(g_receiverLock);
    if (!g_receiver)
        return false;
    QCoreApplication::postEvent(g_receiver.data(), new TMainMessageEvent(id, wParam, lParam));
    return true;
}
