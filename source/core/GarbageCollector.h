#pragma once
// Deferred freeing on the main thread. Finished self-freeing worker threads
// and in-place editors are handed here instead of freeing themselves, so no
// object is destroyed while code of its own may still be on the stack.
#include <QList>
#include <QObject>

#include <functional>
#include <type_traits>

class QTimer;

class TGarbageCollector {
public:
    static constexpr int TickIntervalMs = 500;

    // withTimer false: nothing ticks on its own; the owner calls TimerTick
    // (tests step time this way).
    explicit TGarbageCollector(bool withTimer = true);
    // Frees everything still queued, last first.
    ~TGarbageCollector();
    TGarbageCollector(const TGarbageCollector&) = delete;
    TGarbageCollector& operator=(const TGarbageCollector&) = delete;

    // Frees obj with delete after delayMs: it waits delayMs / 500 ticks (at
    // least one for a positive delay) and goes at the tick after. A QObject
    // that something else deletes first simply leaves the queue.
    template <class T>
    void Add(T* obj, int delayMs)
    {
        if (!obj)
            return;
        AddItem(obj, [obj]() { delete obj; }, delayMs);
        if constexpr (std::is_base_of_v<QObject, T>)
            WatchQObject(obj);
    }
    // Takes obj out of the queue without freeing it; unknown objects are ignored.
    void Remove(const void* obj);
    // Removes the entry at index and frees its object; a bad index does nothing.
    void FreeItem(int index);
    int GetInterval() const { return TickIntervalMs; }
    // One tick: entries with ticks left count down, the others are freed.
    void TimerTick();

    int Count() const { return int(m_items.size()); }
    bool Contains(const void* obj) const;
    // Ticks the entry of obj still waits; -1 when it is not queued.
    int TicksLeft(const void* obj) const;

private:
    struct Item {
        const void* key;
        std::function<void()> free;
        quint64 serial;
    };
    int IndexOfSerial(quint64 serial) const;
    void AddItem(const void* key, std::function<void()> free, int delayMs);
    void WatchQObject(QObject* obj);

    QList<Item> m_items;
    QList<int> m_ticks;
    quint64 m_nextSerial = 1;
    QTimer* m_timer = nullptr;
    QObject m_context; // lifetime guard of the timer and QObject watches
};

// The process-wide collector, created at first use (on the main thread, once
// the application object exists) unless create is false; nullptr after
// FinalizeGarbageCollector.
TGarbageCollector* GarbageCollector(bool create = true);
// Frees the process-wide collector and everything still queued in it.
void FinalizeGarbageCollector();
