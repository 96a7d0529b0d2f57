#pragma once
// The stream TagLib reads and writes a file through: an open descriptor,
// read in blocks of kBlock bytes that are kept until something is written
// over them, and written through at once.
//
// TagLib's own file stream reads through a kilobyte buffer: parsing one
// small file costs it dozens of seeks, reads and size queries, and moving
// what follows a tag that grew or shrank costs three system calls per
// kilobyte of the rest of the file. Here a parse costs a read per block it
// touches, and a move reads the rest of the file in large pieces and writes
// it back at its new place. Every write reaches the file when TagLib makes
// it, in the same order, so the file is rewritten in place exactly as with
// TagLib's stream.
#include <taglib/tiostream.h>

#include <QByteArray>

#include <unordered_map>

class TTaglibFdStream : public TagLib::IOStream {
public:
    static constexpr unsigned long kBlock = 64u << 10;
    // Blocks kept at most; past that the cache starts over.
    static constexpr std::size_t kMaxBlocks = 64;

    // Takes over fd (closed with the stream). readOnly: writes are refused.
    TTaglibFdStream(int fd, bool readOnly, const QByteArray& name = QByteArray());
    // Opens path for reading and writing, or for reading only when that is
    // all it allows.
    explicit TTaglibFdStream(const QByteArray& path);
    ~TTaglibFdStream() override;
    TTaglibFdStream(const TTaglibFdStream&) = delete;
    TTaglibFdStream& operator=(const TTaglibFdStream&) = delete;

    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector& data) override;
    void insert(const TagLib::ByteVector& data, unsigned long start = 0, unsigned long replace = 0) override;
    void removeBlock(unsigned long start = 0, unsigned long length = 0) override;
    bool readOnly() const override;
    bool isOpen() const override;
    void seek(long offset, Position p = Beginning) override;
    long tell() const override;
    long length() override;
    void truncate(long length) override;

private:
    const TagLib::ByteVector* block(long index);
    bool writeAt(long offset, const char* data, std::size_t size);
    // Moves the bytes from 'from' to the end of the file to 'to'.
    bool moveRest(long from, long to);
    void forget(long offset, long size);

    int m_fd = -1;
    bool m_readOnly = true;
    QByteArray m_name;
    long m_pos = 0;
    long m_size = 0;
    std::unordered_map<long, TagLib::ByteVector> m_blocks;
};
