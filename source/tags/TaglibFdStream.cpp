/*
 * Serves TagLib's reads and writes from one descriptor with pread and pwrite, so the stream
 * position lives in m_pos alone. Reads go through block(), which fills m_blocks; changes end in
 * writeAt or truncate, which drop the cached blocks they touch and carry m_size along. insert is
 * the general edit: it shifts the rest of the file with moveRest, writes the new bytes and cuts
 * off a leftover end. removeBlock is an insert of nothing. The order inside insert matters,
 * because the new bytes may land where the rest still lies.
 */
#include "tags/TaglibFdStream.h"

#include "core/Logging.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSender = "TagStream";

// Bytes moved at once when the rest of a file shifts.
constexpr long kMoveChunk = 4l << 20;

// Loops because pread may deliver less than was asked. A result below size means the end of the
// file or an error, and the two look the same to the caller.
long ReadAt(int fd, char* to, long size, long offset)
{
    long done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, to + done, std::size_t(size - done), off_t(offset + done));
        // A signal that interrupts the call before a byte has moved is no failure: the same piece
        // is asked for again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += long(got);
    }
    return done;
}

} // namespace

TTaglibFdStream::TTaglibFdStream(int fd, bool readOnly, const QByteArray& name)
    : m_fd(fd)
    , m_readOnly(readOnly)
    , m_name(name)
{
    // When fstat fails the size stays 0, and readBlock then returns nothing.
    struct stat st;
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0)
        m_size = long(st.st_size);
}

TTaglibFdStream::TTaglibFdStream(const QByteArray& path)
    : m_name(path)
{
    // m_readOnly is taken from this first attempt, before the read-only open can replace m_fd.
    // When both attempts fail, m_fd stays negative and isOpen() is false.
    m_fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    m_readOnly = m_fd < 0;
    if (m_fd < 0)
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (m_fd >= 0 && ::fstat(m_fd, &st) == 0)
        m_size = long(st.st_size);
}

TTaglibFdStream::~TTaglibFdStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

TagLib::FileName TTaglibFdStream::name() const { return m_name.constData(); }

bool TTaglibFdStream::readOnly() const { return m_readOnly; }

bool TTaglibFdStream::isOpen() const { return m_fd >= 0; }

long TTaglibFdStream::tell() const { return m_pos; }

long TTaglibFdStream::length() { return m_size; }

void TTaglibFdStream::seek(long offset, Position p)
{
    // In a file of 1000 bytes, -128 from End gives 872. A position past the end is accepted:
    // reading there returns nothing, and a write there leaves a gap that reads as zeros.
    long to = offset;
    if (p == Current)
        to = m_pos + offset;
    else if (p == End)
        to = m_size + offset;
    // A position before the start is refused, as lseek refuses it.
    if (to >= 0)
        m_pos = to;
}

// The pointer belongs to the cache and may be gone after the next call, which can clear the map.
// readBlock therefore copies its bytes out before it asks for another block.
const TagLib::ByteVector* TTaglibFdStream::block(long index)
{
    const auto found = m_blocks.find(index);
    if (found != m_blocks.end())
        return &found->second;
    // 64 blocks of 64 KiB make 4 MiB at most. The test comes after the lookup, so a block already
    // held never causes the clearing.
    if (m_blocks.size() >= kMaxBlocks)
        m_blocks.clear();
    const long offset = index * long(kBlock);
    // The last block is shorter than the others: in a file of 70000 bytes, block 1 starts at 65536
    // and holds 4464 bytes. An index behind the end gives zero or less, and null.
    const long want = std::min(long(kBlock), m_size - offset);
    if (want <= 0)
        return nullptr;
    TagLib::ByteVector data(static_cast<unsigned int>(want), '\0');
    const long got = ReadAt(m_fd, data.data(), want, offset);
    if (got <= 0)
        return nullptr;
    data.resize(static_cast<unsigned int>(got));
    return &m_blocks.emplace(index, data).first->second;
}

TagLib::ByteVector TTaglibFdStream::readBlock(unsigned long length)
{
    TagLib::ByteVector out;
    if (m_fd < 0 || length == 0 || m_pos >= m_size)
        return out;
    // The length comes from the file's own fields and may be anything up to a
    // wrapped negative number: never more than the file still holds is asked
    // of the buffer, as a file stream's read stops at the end.
    const long want = long(std::min(length, static_cast<unsigned long>(m_size - m_pos)));
    out.resize(static_cast<unsigned int>(want));
    // Joins the pieces across block borders: 1000 bytes from position 65000 are 536 from the end
    // of block 0 and 464 from the start of block 1. A block that ends too early stops the loop.
    long done = 0;
    while (done < want) {
        const long at = m_pos + done;
        const TagLib::ByteVector* b = block(at / long(kBlock));
        const long inBlock = at % long(kBlock);
        if (!b || long(b->size()) <= inBlock)
            break;
        const long n = std::min(want - done, long(b->size()) - inBlock);
        std::memcpy(out.data() + done, b->data() + inBlock, std::size_t(n));
        done += n;
    }
    // Both the result and the position follow what was really read, not what was asked for.
    out.resize(static_cast<unsigned int>(done));
    m_pos += done;
    return out;
}

// Cached blocks are never patched. Each one that overlaps the range goes as a whole and is read
// again when needed.
void TTaglibFdStream::forget(long offset, long size)
{
    if (size <= 0)
        return;
    const long first = offset / long(kBlock);
    const long last = (offset + size - 1) / long(kBlock);
    // When the range spans more blocks than are cached, walking the cache is the shorter way.
    // Otherwise the few indexes are erased one by one.
    if (last - first >= long(m_blocks.size())) {
        for (auto it = m_blocks.begin(); it != m_blocks.end();)
            it = it->first >= first && it->first <= last ? m_blocks.erase(it) : std::next(it);
        return;
    }
    for (long i = first; i <= last; ++i)
        m_blocks.erase(i);
}

bool TTaglibFdStream::writeAt(long offset, const char* data, std::size_t size)
{
    // A write past the end also changes the block that held the old end.
    const long from = std::min(offset, m_size);
    // With 70000 bytes in the file and a write at 200000, block 1 may be cached with only 4464
    // bytes and would still look like the end. Dropping the blocks before writing also covers a
    // write that fails halfway.
    forget(from, offset + long(size) - from);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t w = ::pwrite(m_fd, data + done, size - done, off_t(offset + long(done)));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            // errno is saved first, since building the text and logging may change it.
            const int e = errno;
            WriteLog(kSender, LOG_WARN, QStringLiteral("Write to \"%1\" failed: %2")
                                            .arg(QString::fromLocal8Bit(m_name), QString::fromLocal8Bit(std::strerror(e))));
            // The pieces written before the failure may already have made the file longer.
            m_size = std::max(m_size, offset + long(done));
            return false;
        }
        done += std::size_t(w);
    }
    m_size = std::max(m_size, offset + long(size));
    return true;
}

void TTaglibFdStream::writeBlock(const TagLib::ByteVector& data)
{
    if (m_fd < 0 || m_readOnly) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Write to a read-only file refused: ") + QString::fromLocal8Bit(m_name));
        return;
    }
    if (data.isEmpty())
        return;
    writeAt(m_pos, data.data(), data.size());
    m_pos += long(data.size());
}

bool TTaglibFdStream::moveRest(long from, long to)
{
    const long count = m_size - from;
    if (count <= 0 || from == to)
        return true;
    // Reads here go past the cache with ReadAt, so a large move does not push out or fill blocks.
    std::vector<char> buffer(std::size_t(std::min(count, kMoveChunk)));
    if (to > from) {
        // Growing: from the end backwards, so that nothing is overwritten
        // before it was read.
        for (long left = count; left > 0;) {
            // With 10 MiB to move, the pieces are the last 4 MiB, the 4 MiB before them and then
            // the first 2 MiB.
            const long n = std::min(left, long(buffer.size()));
            left -= n;
            if (ReadAt(m_fd, buffer.data(), n, from + left) != n || !writeAt(to + left, buffer.data(), std::size_t(n)))
                return false;
        }
    } else {
        // Shrinking runs forwards for the mirrored reason: each piece lands in front of what is
        // still to be read.
        for (long done = 0; done < count;) {
            const long n = std::min(count - done, long(buffer.size()));
            if (ReadAt(m_fd, buffer.data(), n, from + done) != n || !writeAt(to + done, buffer.data(), std::size_t(n)))
                return false;
            done += n;
        }
    }
    return true;
}

void TTaglibFdStream::insert(const TagLib::ByteVector& data, unsigned long start, unsigned long replace)
{
    if (m_fd < 0 || m_readOnly) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Insert into a read-only file refused: ") + QString::fromLocal8Bit(m_name));
        return;
    }
    // Offsets past the end, or so large that they wrap, mean the end.
    const unsigned long size = static_cast<unsigned long>(m_size);
    start = std::min(start, size);
    replace = std::min(replace, size - start);
    // Equal lengths need no move: the bytes are overwritten in place, and the position ends behind
    // them. After a move it ends at the end of the file instead.
    if (data.size() == replace) {
        seek(long(start));
        writeBlock(data);
        return;
    }
    const long restFrom = long(start + replace);
    const long restTo = long(start) + long(data.size());
    // Kept because a growing move raises m_size through writeAt.
    const long oldSize = m_size;
    if (!moveRest(restFrom, restTo))
        return;
    m_blocks.clear();
    if (!data.isEmpty())
        writeAt(long(start), data.data(), data.size());
    // Take 1000 bytes with the first 100 replaced. 300 new bytes give 300 + 900 = 1200, which the
    // move has already reached. 40 new bytes give 940, and truncate cuts the 60 bytes left over at
    // the end.
    const long newSize = restTo + std::max(0l, oldSize - restFrom);
    if (newSize < m_size)
        truncate(newSize);
    m_pos = m_size;
}

void TTaglibFdStream::removeBlock(unsigned long start, unsigned long length)
{
    if (m_fd < 0 || m_readOnly) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Removal from a read-only file refused: ") + QString::fromLocal8Bit(m_name));
        return;
    }
    if (length == 0 || start >= static_cast<unsigned long>(m_size))
        return;
    insert(TagLib::ByteVector(), start, length);
}

// Can also lengthen the file, which ftruncate fills with zeros. The position stays where it was,
// even if that is now past the end.
void TTaglibFdStream::truncate(long length)
{
    if (m_fd < 0 || m_readOnly || length < 0)
        return;
    if (::ftruncate(m_fd, off_t(length)) != 0) {
        const int e = errno;
        WriteLog(kSender, LOG_WARN, QStringLiteral("Truncating \"%1\" failed: %2")
                                        .arg(QString::fromLocal8Bit(m_name), QString::fromLocal8Bit(std::strerror(e))));
        return;
    }
    // The blocks between the old and the new end, both ends' blocks included.
    const long low = std::min(length, m_size);
    forget(low, std::max(length, m_size) - low + 1);
    m_size = length;
}
