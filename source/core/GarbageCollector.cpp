/*
 * Keeps a queue of free functions, each with a countdown, and runs them from a timer tick once the
 * countdown is used up. m_items and m_ticks are parallel lists: index i in one belongs to index i
 * in the other, so additions and removals touch both. Freeing may run code that changes the queue,
 * so TimerTick works from a snapshot of serials instead of indexes. One shared instance hangs on
 * an atomic pointer.
 */
#include "core/GarbageCollector.h"

#include "core/Logging.h"

#include <QTimer>

#include <atomic>

TGarbageCollector::TGarbageCollector(bool withTimer)
{
    if (withTimer) {
        m_timer = new QTimer(&m_context);
        m_timer->setInterval(TickIntervalMs);
        QObject::connect(m_timer, &QTimer::timeout, &m_context, [this]() { TimerTick(); });
        m_timer->start();
    }
}

TGarbageCollector::~TGarbageCollector()
{
    if (m_timer)
        m_timer->stop();
    // QObject watches must not call back into a half-destroyed collector.
    QObject::disconnect(&m_context, nullptr, nullptr, nullptr);
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        if (i >= m_items.size())
            continue;
        FreeItem(i);
    }
    m_items.clear();
    m_ticks.clear();
}

void TGarbageCollector::AddItem(const void* key, std::function<void()> free, int delayMs)
{
    // Integer division: 1200 ms gives 2 ticks, so the entry is freed at the third tick; 300 ms is
    // raised to 1 tick, and 0 is freed at the next tick.
    int ticks = delayMs / TickIntervalMs;
    if (delayMs > 0 && ticks == 0)
        ticks = 1;
    if (ticks < 0)
        ticks = 0;
    m_items.append(Item{key, std::move(free), m_nextSerial++});
    m_ticks.append(ticks);
}

void TGarbageCollector::WatchQObject(QObject* obj)
{
    // The signal also arrives when FreeItem does the delete; its entry is out of the list by then,
    // so Remove finds nothing.
    QObject::connect(obj, &QObject::destroyed, &m_context, [this, obj]() { Remove(obj); });
}

void TGarbageCollector::Remove(const void* obj)
{
    // Backwards, so that a removal does not shift entries still to be checked.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        if (m_items[i].key == obj) {
            m_items.removeAt(i);
            m_ticks.removeAt(i);
        }
    }
}

bool TGarbageCollector::Contains(const void* obj) const
{
    for (const Item& it : m_items)
        if (it.key == obj)
            return true;
    return false;
}

int TGarbageCollector::TicksLeft(const void* obj) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].key == obj)
            return m_ticks[i];
    return -1;
}

int TGarbageCollector::IndexOfSerial(quint64 serial) const
{
    // Serials grow along the list, so a binary search finds the entry.
    int lo = 0, hi = int(m_items.size()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (m_items[mid].serial == serial)
            return mid;
        if (m_items[mid].serial < serial)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

void TGarbageCollector::FreeItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // Out of the lists first: the object's destructor may call Remove or Add.
    Item item = m_items.takeAt(index);
    m_ticks.removeAt(index);
    try {
        if (item.free)
            item.free();
    } catch (const std::exception& e) {
        LogException("TGarbageCollector", QStringLiteral("FreeItem"), &e);
    } catch (...) {
        LogCaught();
    }
}

void TGarbageCollector::TimerTick()
{
    // A destructor that runs an event loop could otherwise start a second tick inside this one.
    if (m_timer)
        m_timer->stop();
    try {
        // The walk covers the entries queued before this tick. Freeing one may
        // add or remove others, so each is looked up again before it is touched.
        QList<quint64> serials;
        serials.reserve(m_items.size());
        for (const Item& it : m_items)
            serials.append(it.serial);
        for (int s = int(serials.size()) - 1; s >= 0; --s) {
            const int i = IndexOfSerial(serials[s]);
            if (i < 0)
                continue;
            if (m_ticks[i] > 0)
                --m_ticks[i];
            else
                FreeItem(i);
        }
    } catch (...) {
        LogCaught();
        m_items.clear();
        m_ticks.clear();
    }
    if (m_timer)
        m_timer->start();
}

namespace {
std::atomic<TGarbageCollector*> g_collector{nullptr};
std::atomic<bool> g_finalized{false};
} // namespace

TGarbageCollector* GarbageCollector(bool create)
{
    TGarbageCollector* gc = g_collector.load();
    if (gc || !create || g_finalized.load())
        return gc;
    auto* fresh = new TGarbageCollector(true);
    TGarbageCollector* expected = nullptr;
    // If two threads get here, the loser deletes its own collector and returns the winner's, which
    // the failed exchange has put in expected.
    if (!g_collector.compare_exchange_strong(expected, fresh)) {
        delete fresh;
        return expected;
    }
    return fresh;
}

void FinalizeGarbageCollector()
{
    // Set before the delete, so that an object freed here which asks for the collector gets
    // nullptr instead of a new one.
    g_finalized = true;
    delete g_collector.exchange(nullptr);
}
