#include "core/MainMessages.h"

#include "core/ProgramState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <memory>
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

namespace {
bool postToReceiver(TMainMessageEvent* event)
{
    std::unique_ptr<TMainMessageEvent> owned(event);
    if (IsApplicationTerminating())
        return false;
    // The lock is held while posting so the receiver cannot be unregistered
    // and destroyed between the test and the post; Qt discards events of an
    // object that is deleted later.
    std::lock_guard<std::mutex> guard(g_receiverLock);
    if (!g_receiver)
        return false;
    QCoreApplication::postEvent(g_receiver.data(), owned.release());
    return true;
}
} // namespace

bool PostMainMessage(int id, qintptr wParam, qintptr lParam)
{
    if (id < MMK_MESSAGE_FIRST || id > MMK_MESSAGE_LAST)
        return false;
    return postToReceiver(new TMainMessageEvent(id, wParam, lParam));
}

bool PostMainStatusText(const QString& text)
{
    auto* event = new TMainMessageEvent(WM_STATUSTEXT, 0, 0);
    event->Text = text;
    return postToReceiver(event);
}

namespace {
// Swallows the queued events of one type that are delivered while it is
// installed, counting them.
class TMessageEater : public QObject {
public:
    explicit TMessageEater(int type) : m_type(type) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (int(e->type()) != m_type)
            return false;
        ++Count;
        return true;
    }
    int Count = 0;
private:
    int m_type;
};
} // namespace

bool RemovePendingMessages(int messageId)
{
    if (messageId < MMK_MESSAGE_FIRST || messageId > MMK_MESSAGE_LAST)
        return false;
    QObject* receiver = MainWindowHandle();
    if (!receiver || receiver->thread() != QThread::currentThread())
        return false;
    // Qt does not tell how many events it dropped: the queued messages of that
    // number are delivered into a filter that swallows them instead.
    TMessageEater eater(messageId);
    receiver->installEventFilter(&eater);
    QCoreApplication::sendPostedEvents(receiver, messageId);
    receiver->removeEventFilter(&eater);
    return eater.Count > 0;
}
