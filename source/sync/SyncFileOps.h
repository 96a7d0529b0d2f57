#pragma once
// The file work of a library sync on a folder target, each piece in as few
// system calls as it can be done: the head comparison that tells a current
// copy, the listing of the target's folders and the copy of a file's bytes.
// A sync touches every file of a library on each run, so a call saved per
// file is a thousand saved per run.
#include "core/Logging.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <future>
#include <system_error>
#include <vector>

namespace syncfiles {

// The first `limit` bytes of a file (fewer when it is shorter), read through
// one descriptor. False when the file cannot be opened or read.
bool ReadHead(const QString& path, int limit, QByteArray& head);

// Compares the first `limit` bytes of `copy` with those of `source` (the
// same bytes and as many of them), reading into the caller's buffers: 1 the
// same, 0 not (a source that cannot be read is never the same). -1 when the
// copy cannot be opened or is not a regular file of `copySize` bytes: the
// caller then decides at its own time.
int CompareHeads(const QString& copy, qint64 copySize, const QString& source, int limit, std::vector<char>& copyHead,
                 std::vector<char>& sourceHead);

struct TFolderFile {
    QString Name;
    qint64 Size = 0;
};
// The regular files (with their sizes) and the subfolders of a folder, each
// list in the order QDir::Name gives. False when the folder cannot be read
// or holds an entry that is neither a regular file nor a folder (a link, a
// pipe, a file system that does not tell the kind): the caller then lists it
// through QDir, whose rules for such entries stay the only ones.
bool ListPlainFolder(const QString& folder, QList<TFolderFile>& files, QStringList& folders,
                     bool withSizes = true);

// Copies the bytes of the open file `in` into the open file `out` from their
// current offsets to the end of `in`, in the kernel where it can
// (copy_file_range, else sendfile, else read and write), in chunks of 1 MiB
// between which `cancel` stops the copy and `betweenChunks` (may be empty)
// runs. errno of the failure (ECANCELED when cancelled), 0 on success;
// `copied` holds the bytes written.
int CopyFileData(int in, int out, qint64& copied, const std::atomic<bool>* cancel,
                 const std::function<void()>& betweenChunks);

// Runs work(0) … work(count - 1), up to `threads` of them at once (the
// calling thread among them), and returns when all are done. For system
// calls that wait for the disk: the file system takes the waits of many
// files' syncs together (one journal commit for the lot).
void RunConcurrently(int count, int threads, const std::function<void(int)>& work);

// Runs work on a thread of its own; the future's get() gives its result or
// rethrows what it threw, and the future waits for it when it goes. Where no
// thread can be started, work runs in get().
template <typename T>
std::future<T> RunAside(std::function<T()> work)
{
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error& e) {
        LogException("syncfiles", QStringLiteral("helper thread"), &e);
        return std::async(std::launch::deferred, std::move(work));
    }
}

} // namespace syncfiles
