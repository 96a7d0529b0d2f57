/*
 * Copies an SQLite database page by page into a ".part" file beside the target and renames it over
 * the target once it is complete. Errors of opening, copying and renaming are gathered in one
 * string, so that a single place at the end cleans up, logs and raises. Both connections must be
 * closed before the rename, which the inner block sees to.
 */
#include "maintenance/LibraryCopy.h"

#include "core/Errors.h"
#include "core/Logging.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSender = "CopyLibraryFile";

// Closes the handle at the end of the scope. sqlite3_open_v2 can hand one back even when it fails,
// so the test is for null and not for success.
struct TDb {
    sqlite3* h = nullptr;
    ~TDb()
    {
        if (h)
            sqlite3_close(h);
    }
};

// Without a handle, as when SQLite runs out of memory on opening, only the result code can be
// turned into text.
QString Err(sqlite3* h, int rc)
{
    return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
}

} // namespace

void CopyLibraryFile(const QString& source, const QString& target, const std::atomic<bool>* cancel)
{
    if (!QFileInfo(source).isFile())
        throw EMelomark(QStringLiteral("The library file \"%1\" does not exist").arg(source));
    // Lying beside the target keeps both names on one file system, which rename needs.
    const QString tmp = target + QStringLiteral(".part");
    QFile::remove(tmp);
    QString error;
    {
        TDb src, dst;
        int rc = sqlite3_open_v2(source.toUtf8().constData(), &src.h, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_busy_timeout(src.h, 10000);
        if (rc != SQLITE_OK) {
            error = Err(src.h, rc);
        } else if ((rc = sqlite3_open_v2(tmp.toUtf8().constData(), &dst.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                         nullptr)) != SQLITE_OK) {
            error = Err(dst.h, rc);
        } else {
            sqlite3_backup* b = sqlite3_backup_init(dst.h, "main", src.h, "main");
            if (!b) {
                error = Err(dst.h, sqlite3_errcode(dst.h));
            } else {
                // A writer that commits holds the file for a moment; one
                // that never lets go ends the copy after a minute.
                int waits = 0;
                bool cancelled = false;
                QCoreApplication* app = QCoreApplication::instance();
                const bool mainThread = app && QThread::currentThread() == app->thread();
                // SQLITE_OK means that pages remain: 2,500 pages take steps of 1,024, 1,024 and
                // 452, and the last returns SQLITE_DONE. waits counts busy rounds over the whole
                // copy and is not reset by progress; 3,000 rounds of 20 ms make up the minute. A
                // cancel that arrives after the last step has no effect.
                do {
                    if (cancel && cancel->load()) {
                        cancelled = true;
                        break;
                    }
                    rc = sqlite3_backup_step(b, 1024);
                    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                        sqlite3_sleep(20);
                    // The window's Cancel button is heard between steps.
                    if (mainThread)
                        QCoreApplication::processEvents();
                } while (rc == SQLITE_OK || ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++waits < 3000));
                sqlite3_backup_finish(b);
                if (cancelled)
                    error = QStringLiteral("cancelled");
                else if (rc != SQLITE_DONE)
                    error = Err(dst.h, rc);
            }
        }
    }
    if (error.isEmpty()) {
        // A journal left from the old target would not belong to the new file, yet SQLite could
        // roll it back into it on the next open.
        QFile::remove(target + QStringLiteral("-journal"));
        if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0)
            error = QString::fromLocal8Bit(strerror(errno));
    }
    if (!error.isEmpty()) {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Copy of \"%1\" to \"%2\" failed: %3").arg(source, target, error));
        throw EMelomark(QStringLiteral("The library could not be copied to \"%1\": %2").arg(target, error));
    }
}
