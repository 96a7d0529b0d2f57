/*
 * Sends library notices from one shared object and gathers bursts of them for views. FollowLibrary
 * ties the chosen signals to a zero timer, whose timeout calls the view once control is back in
 * the event loop. The ids in a notice are dropped on the way, so the callback learns only that
 * something changed.
 */
#include "core/LibraryEvents.h"

#include <QSet>
#include <QTimer>

TLibraryEvents& TLibraryEvents::Instance()
{
    static TLibraryEvents* instance = [] {
        // Queued delivery between threads needs these types registered, so it happens before the
        // object exists.
        qRegisterMetaType<TLibraryIds>("TLibraryIds");
        qRegisterMetaType<TLibraryRename>("TLibraryRename");
        qRegisterMetaType<TNamedRow>("TNamedRow");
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

QTimer* FollowLibrary(QObject* receiver, unsigned kinds, std::function<void()> changed)
{
    // As a child of receiver the timer has to be made on receiver's thread; it dies with receiver,
    // and its connections end with it.
    auto* gather = new QTimer(receiver);
    gather->setSingleShot(true);
    gather->setInterval(0);
    QObject::connect(gather, &QTimer::timeout, receiver, std::move(changed));
    auto start = [gather] {
        // A waiting timer is left alone, so ten notices in a row make one call.
        if (!gather->isActive())
            gather->start();
    };
    TLibraryEvents& events = LibraryEvents();
    if (kinds & lkTitles)
        QObject::connect(&events, &TLibraryEvents::TitlesChanged, gather, start);
    if (kinds & lkAlbums)
        QObject::connect(&events, &TLibraryEvents::AlbumsChanged, gather, start);
    if (kinds & lkArtists)
        QObject::connect(&events, &TLibraryEvents::ArtistsChanged, gather, start);
    if (kinds & lkFolders)
        QObject::connect(&events, &TLibraryEvents::FoldersChanged, gather, start);
    if (kinds & lkTags)
        QObject::connect(&events, &TLibraryEvents::TagsChanged, gather, start);
    if (kinds & lkPreviewsDecided) {
        QObject::connect(&events, &TLibraryEvents::PreviewsCommitted, gather, start);
        QObject::connect(&events, &TLibraryEvents::PreviewsRolledBack, gather, start);
    }
    return gather;
}

// The notices' meta-object code is compiled here, not with the rest of the
// library's: a program that only emits notices links no other window or
// socket code through it.
#include "moc_LibraryEvents.cpp"
