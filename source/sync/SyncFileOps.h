#pragma once
// The file work of a library sync on a folder target, each piece in as few
// system calls as it can be done: the head comparison that tells a current
// copy, the listing of the target's folders and the copy of a file's bytes.
// A sync touches every file of a library on each run, so a call saved per
// file is a thousand saved per run.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace syncfiles {

// The first `limit` bytes of a file (fewer when it is shorter), read through
// one descriptor. False when the file cannot be opened or read.
bool ReadHead(const QString& path, int limit, QByteArray& head);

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

} // namespace syncfiles
