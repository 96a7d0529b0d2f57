#pragma once
// Records the library-change notices (TLibraryEvents) while it lives, one
// line each: "titles:3,4", "albums:", "tags:1", "pending:1", "committed:3",
// "rolledback" (ids in the order given; empty after the colon: ids unknown).
#include "core/LibraryEvents.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

namespace mmktest {

class LibraryEventLog {
public:
    LibraryEventLog()
    {
        // Through a context object of this thread: a notice of a worker
        // thread arrives here queued, as it would in a window.
        TLibraryEvents& e = LibraryEvents();
        QObject* c = &m_context;
        QObject::connect(&e, &TLibraryEvents::TitlesChanged, c, [this](const TLibraryIds& ids) { add("titles", ids); });
        QObject::connect(&e, &TLibraryEvents::AlbumsChanged, c, [this](const TLibraryIds& ids) { add("albums", ids); });
        QObject::connect(&e, &TLibraryEvents::ArtistsChanged, c, [this](const TLibraryIds& ids) { add("artists", ids); });
        QObject::connect(&e, &TLibraryEvents::FoldersChanged, c, [this](const TLibraryIds& ids) { add("folders", ids); });
        QObject::connect(&e, &TLibraryEvents::TagsChanged, c, [this](const TLibraryIds& ids) { add("tags", ids); });
        QObject::connect(&e, &TLibraryEvents::PendingChanges, c,
                         [this](bool pending) { m_lines << QStringLiteral("pending:%1").arg(pending ? 1 : 0); });
        QObject::connect(&e, &TLibraryEvents::PreviewsCommitted, c, [this](const TLibraryIds& ids) { add("committed", ids); });
        QObject::connect(&e, &TLibraryEvents::PreviewsRolledBack, c, [this] { m_lines << QStringLiteral("rolledback"); });
    }
    LibraryEventLog(const LibraryEventLog&) = delete;
    LibraryEventLog& operator=(const LibraryEventLog&) = delete;

    // The lines so far (notices emitted on other threads delivered first);
    // the log starts empty again.
    QStringList Take()
    {
        QCoreApplication::processEvents();
        const QStringList lines = m_lines;
        m_lines.clear();
        return lines;
    }

private:
    void add(const char* kind, const TLibraryIds& ids)
    {
        QStringList parts;
        for (qint64 id : ids)
            parts << QString::number(id);
        m_lines << QLatin1String(kind) + QLatin1Char(':') + parts.join(QLatin1Char(','));
    }

    QObject m_context;
    QStringList m_lines;
};

} // namespace mmktest
