#include "core/LibraryEvents.h"

#include <QSet>

TLibraryEvents& TLibraryEvents::Instance()
{
    static TLibraryEvents* instance = [] {
        qRegisterMetaType<TLibraryIds>("TLibraryIds");
        return new TLibraryEvents;
    }();
    return *instance;
}

TLibraryIds ToLibraryIds(const QList<int>& ids)
{
    TLibraryIds out;
    out.reserve(ids.size());
    QSet<qint64> seen;
    for (int id : ids)
        if (id >= 0 && !seen.contains(id)) {
            seen.insert(id);
            out.append(id);
        }
    return out;
}

// The notices' meta-object code is compiled here, not with the rest of the
// library's: a program that only emits notices links no other window or
// socket code through it.
#include "moc_LibraryEvents.cpp"
