/*
 * Reads, compares, lists and copies files through POSIX calls on raw descriptors, and spreads work
 * over threads. ReadHead() and CompareHeads() share one template that fills either a QByteArray or
 * a std::vector<char>. The functions keep no state between calls: results go into buffers and
 * lists the caller passes in, and failures come back as return values. Descriptors opened here are
 * closed here, while those given to CopyFileData() stay open and belong to the caller.
 */
#include "sync/SyncFileOps.h"

#include "core/Logging.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace syncfiles {

namespace {

constexpr qint64 kChunk = qint64(1) << 20;

// Owns one descriptor and closes it on leaving the scope, so the early returns below need no
// cleanup. A failed open leaves -1, which is not closed. Copying an object would close the same
// descriptor twice.
struct TFd {
    int Fd = -1;
    ~TFd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
};

// Up to `limit` bytes from the start of an open file into `buffer` (resized
// to what was read); false on a read error.
template <typename Buffer>
bool ReadHeadInto(int fd, int limit, Buffer& buffer)
{
    // The cast follows the buffer's own size type, which is signed for QByteArray and unsigned for
    // std::vector.
    buffer.resize(decltype(buffer.size())(limit));
    size_t got = 0;
    while (got < size_t(limit)) {
        // pread may return less than asked for, so the loop goes on at offset `got`: with a limit
        // of 4096 and 3000 bytes read, the next call asks for 1096 bytes at offset 3000. Zero
        // bytes mean the end of the file.
        const ssize_t n = ::pread(fd, buffer.data() + got, size_t(limit) - got, off_t(got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    buffer.resize(decltype(buffer.size())(got));
    return true;
}

} // namespace

bool ReadHead(const QString& path, int limit, QByteArray& head)
{
    TFd f{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)};
    return f.Fd >= 0 && ReadHeadInto(f.Fd, limit, head);
}

int CompareHeads(const QString& copy, qint64 copySize, const QString& source, int limit, std::vector<char>& copyHead,
                 std::vector<char>& sourceHead)
{
    TFd c{::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC)};
    struct stat st;
    // fstat on the open descriptor rules out a copy of the wrong size before any content is read
    // and before the source is opened.
    if (c.Fd < 0 || ::fstat(c.Fd, &st) != 0 || !S_ISREG(st.st_mode) || qint64(st.st_size) != copySize)
        return -1;
    if (!ReadHeadInto(c.Fd, limit, copyHead))
        return 0;
    TFd s{::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC)};
    if (s.Fd < 0 || !ReadHeadInto(s.Fd, limit, sourceHead))
        return 0;
    // Vector equality compares the lengths too: with a limit of 4096, a copy of 100 bytes and a
    // source of 5000 give heads of 100 and 4096 bytes, so the answer is 0.
    return copyHead == sourceHead ? 1 : 0;
}

bool ListPlainFolder(const QString& folder, QList<TFolderFile>& files, QStringList& folders, bool withSizes)
{
    files.clear();
    folders.clear();
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return false;
    }
    // From fdopendir on, the DIR owns dirFd and closedir closes both; dirFd stays usable for
    // fstatat until then.
    std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, &::closedir);
    bool plain = true;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // has to be 0 before each call.
    errno = 0;
    while (const dirent* e = ::readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (e->d_type == DT_DIR) {
            folders << QFile::decodeName(name);
        } else if (e->d_type == DT_REG) {
            struct stat st;
            // Without sizes the stat call is skipped and `st` stays unset; the conditional below
            // then stores 0 instead of reading it.
            if (withSizes && (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))) {
                plain = false;
                break;
            }
            files << TFolderFile{QFile::decodeName(name), withSizes ? qint64(st.st_size) : 0};
        } else {
            plain = false;
            break;
        }
        errno = 0;
    }
    // On this path the lists may hold the entries read so far, unsorted, so a caller must not use
    // them after false.
    if (!plain || errno != 0)
        return false;
    std::sort(files.begin(), files.end(), [](const TFolderFile& a, const TFolderFile& b) { return a.Name < b.Name; });
    std::sort(folders.begin(), folders.end());
    return true;
}

int CopyFileData(int in, int out, qint64& copied, const std::atomic<bool>* cancel,
                 const std::function<void()>& betweenChunks)
{
    copied = 0;
    // copy_file_range first; a file system pair that refuses it (another
    // kernel, a file system without it) tries sendfile, then plain reads.
    enum { kRange, kSendfile, kReadWrite } way = kRange;
    std::unique_ptr<char[]> buffer;
    // Between chunks only: a chunk shorter than asked for ends the file.
    bool fullChunk = false;
    for (bool first = true;; first = false) {
        if (cancel && cancel->load())
            return ECANCELED;
        // With full transfers a file of 2.5 MiB moves as 1, 1 and 0.5 MiB; the callback runs after
        // the first two chunks but not after the short one.
        if (!first && betweenChunks && fullChunk)
            betweenChunks();
        ssize_t n = -1;
        if (way == kRange) {
            // Null offsets make the kernel use and advance the descriptors' own positions. Another
            // way is tried only while nothing has been copied; a later error ends the copy.
            n = ::copy_file_range(in, nullptr, out, nullptr, size_t(kChunk), 0);
            if (n < 0 && copied == 0
                && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)) {
                way = kSendfile;
                continue;
            }
        } else if (way == kSendfile) {
            n = ::sendfile(out, in, nullptr, size_t(kChunk));
            if (n < 0 && copied == 0 && (errno == EINVAL || errno == ENOSYS)) {
                way = kReadWrite;
                continue;
            }
        } else {
            if (!buffer)
                buffer.reset(new char[size_t(kChunk)]);
            n = ::read(in, buffer.get(), size_t(kChunk));
            // write may take only part of the buffer, so the rest is offered again from `done`.
            for (ssize_t done = 0; n > 0 && done < n;) {
                const ssize_t w = ::write(out, buffer.get() + done, size_t(n - done));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    return errno;
                }
                done += w;
            }
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        copied += n;
        fullChunk = n == kChunk;
    }
}

void RunConcurrently(int count, int threads, const std::function<void(int)>& work)
{
    // The shared counter hands each index to exactly one thread, so a slow item holds up only the
    // thread that took it.
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> helpers;
    // The calling thread counts as one: 8 threads for 3 items start 2 helpers, and a count of 0
    // starts none.
    const int extra = std::min(threads, count) - 1;
    for (int t = 0; t < extra; ++t) {
        try {
            helpers.emplace_back(worker);
        } catch (const std::system_error& e) {
            // Fewer helpers only make it slower; the calling thread does the rest.
            LogException("syncfiles", QStringLiteral("helper thread for file syncs"), &e);
            break;
        }
    }
    worker();
    // The helpers use `next` and `work` by reference, so they must end before this function
    // returns. An exception leaving `work` on a helper would end the program.
    for (std::thread& t : helpers)
        t.join();
}

} // namespace syncfiles
