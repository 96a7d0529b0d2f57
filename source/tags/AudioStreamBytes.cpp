#include "tags/AudioStreamBytes.h"

#include "core/Logging.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSender = "AudioStreamBytes";

// Set-up data (Ogg header packets, MP4 sample tables, format chunks) larger
// than this is no set-up any encoder writes: the file is taken as one
// without a layout.
constexpr qint64 kMaxSetup = 64 << 20;

quint32 Be32(const uchar* p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }
quint32 Be24(const uchar* p) { return (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2]; }
quint16 Be16(const uchar* p) { return quint16((p[0] << 8) | p[1]); }
quint64 Be64(const uchar* p) { return (quint64(Be32(p)) << 32) | Be32(p + 4); }
quint32 Le32(const uchar* p) { return (quint32(p[3]) << 24) | (quint32(p[2]) << 16) | (quint32(p[1]) << 8) | p[0]; }
quint32 SyncSafe(const uchar* p) { return (quint32(p[0] & 0x7F) << 21) | (quint32(p[1] & 0x7F) << 14) | (quint32(p[2] & 0x7F) << 7) | (p[3] & 0x7F); }

bool At(const uchar* d, qint64 size, qint64 pos, const char* magic)
{
    const qint64 n = qint64(std::strlen(magic));
    return pos >= 0 && pos + n <= size && std::memcmp(d + pos, magic, size_t(n)) == 0;
}

void AppendBe64(QByteArray& out, quint64 v)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        out.append(char((v >> shift) & 0xFF));
}

// Past the ID3v2 tags at the start (some files carry more than one).
qint64 SkipLeadingId3v2(const uchar* d, qint64 size)
{
    qint64 pos = 0;
    while (At(d, size, pos, "ID3") && pos + 10 <= size) {
        const qint64 length = 10 + qint64(SyncSafe(d + pos + 6)) + ((d[pos + 5] & 0x10) ? 10 : 0);
        if (pos + length > size)
            return -1;
        pos += length;
    }
    return pos;
}

// Before the tags at the end: ID3v1, APEv2, Lyrics3v2 and an appended ID3v2,
// in any order.
qint64 CutTrailingTags(const uchar* d, qint64 start, qint64 end)
{
    for (bool cut = true; cut;) {
        cut = false;
        if (end - start >= 128 && At(d, end, end - 128, "TAG")) {
            end -= 128;
            cut = true;
        }
        if (end - start >= 32 && At(d, end, end - 32, "APETAGEX")) {
            const qint64 length = qint64(Le32(d + end - 32 + 12)) + ((Le32(d + end - 32 + 20) & 0x80000000u) ? 32 : 0);
            if (length >= 32 && length <= end - start) {
                end -= length;
                cut = true;
            }
        }
        if (end - start >= 15 && At(d, end, end - 9, "LYRICS200")) {
            bool ok = false;
            const qint64 length = QByteArray(reinterpret_cast<const char*>(d + end - 15), 6).toLongLong(&ok) + 15;
            if (ok && length <= end - start) {
                end -= length;
                cut = true;
            }
        }
        if (end - start >= 10 && At(d, end, end - 10, "3DI")) {
            const qint64 length = qint64(SyncSafe(d + end - 10 + 6)) + 20;
            if (length <= end - start) {
                end -= length;
                cut = true;
            }
        }
    }
    return end;
}

bool BareStreamStart(const uchar* d, qint64 size, qint64 pos)
{
    if (pos + 4 > size)
        return false;
    if (d[pos] == 0xFF && (d[pos + 1] & 0xE0) == 0xE0)
        return true; // MPEG audio or ADTS frames
    for (const char* magic : {"MAC ", "wvpk", "MPCK", "MP+", "TTA1"})
        if (At(d, size, pos, magic))
            return true;
    return false;
}

// FLAC: the frames after the metadata blocks; STREAMINFO is the set-up.
bool FlacLayout(const uchar* d, qint64 size, qint64 pos, TAudioStreamLayout& l)
{
    pos += 4;
    bool last = false;
    bool streamInfo = false;
    while (!last) {
        if (pos + 4 > size)
            return false;
        last = (d[pos] & 0x80) != 0;
        const int type = d[pos] & 0x7F;
        const qint64 length = Be24(d + pos + 1);
        if (pos + 4 + length > size)
            return false;
        if (type == 0) {
            l.Setup.append(reinterpret_cast<const char*>(d + pos + 4), int(length));
            streamInfo = true;
        }
        pos += 4 + length;
    }
    const qint64 end = CutTrailingTags(d, pos, size);
    if (!streamInfo || end <= pos)
        return false;
    l.Format = "flac";
    l.Pieces.append({pos, end - pos});
    return true;
}

// Ogg: the pages after the header packets, without their sequence numbers
// and CRCs (a longer comment packet renumbers every later page); the header
// packets other than the comment are the set-up. One logical stream only.
bool OggLayout(const uchar* d, qint64 size, TAudioStreamLayout& l)
{
    qint64 pos = 0;
    bool haveSerial = false;
    quint32 serial = 0;
    int packet = 0;
    int headerPackets = -1;
    bool keepOthers = false; // Vorbis: the set-up packet after the comment
    bool inHeaders = true;
    QByteArray current;
    while (pos < size) {
        if (pos + 27 > size || !At(d, size, pos, "OggS") || d[pos + 4] != 0)
            return false;
        const int segments = d[pos + 26];
        const qint64 header = 27 + segments;
        if (pos + header > size)
            return false;
        qint64 body = 0;
        for (int i = 0; i < segments; ++i)
            body += d[pos + 27 + i];
        if (pos + header + body > size)
            return false;
        const quint32 s = Le32(d + pos + 14);
        if (haveSerial && s != serial)
            return false; // several logical streams
        haveSerial = true;
        serial = s;
        if (inHeaders) {
            qint64 at = pos + header;
            for (int i = 0; i < segments; ++i) {
                const int lace = d[pos + 27 + i];
                const bool kept = packet == 0 || (keepOthers && packet >= 2);
                if (kept) {
                    if (current.size() + lace > kMaxSetup)
                        return false;
                    current.append(reinterpret_cast<const char*>(d + at), lace);
                }
                at += lace;
                if (lace == 255)
                    continue;
                if (packet == 0) {
                    if (current.startsWith("\x01vorbis")) {
                        headerPackets = 3;
                        keepOthers = true;
                    } else if (current.startsWith("OpusHead")) {
                        headerPackets = 2;
                    } else if (current.startsWith("\x7F" "FLAC") && current.size() >= 9) {
                        const int more = Be16(reinterpret_cast<const uchar*>(current.constData()) + 7);
                        if (more == 0)
                            return false; // the header count is unknown
                        headerPackets = 1 + more;
                    } else {
                        return false;
                    }
                }
                if (kept) {
                    l.Setup.append(current);
                    current.clear();
                }
                if (++packet == headerPackets) {
                    // The first audio packet begins on a page of its own.
                    if (i != segments - 1)
                        return false;
                    inHeaders = false;
                }
            }
        } else {
            // Header type, granule position and serial; then the segment
            // table and the body.
            l.Pieces.append({pos + 5, 13});
            l.Pieces.append({pos + 26, 1 + segments + body});
        }
        pos += header + body;
    }
    if (inHeaders || l.Pieces.isEmpty())
        return false;
    l.Format = "ogg";
    return true;
}

struct TBox {
    qint64 Start = 0;   // of the box
    qint64 Payload = 0; // of its content
    qint64 End = 0;
    char Type[5] = {};
};

// The boxes in [from, to); false when one runs past the end.
bool Boxes(const uchar* d, qint64 from, qint64 to, QList<TBox>& out)
{
    qint64 pos = from;
    while (pos + 8 <= to) {
        TBox b;
        b.Start = pos;
        qint64 length = Be32(d + pos);
        std::memcpy(b.Type, d + pos + 4, 4);
        qint64 header = 8;
        if (length == 1) {
            if (pos + 16 > to)
                return false;
            const quint64 wide = Be64(d + pos + 8);
            if (wide > quint64(to - pos))
                return false;
            length = qint64(wide);
            header = 16;
        } else if (length == 0) {
            length = to - pos;
        }
        if (length < header || pos + length > to)
            return false;
        b.Payload = pos + header;
        b.End = pos + length;
        out.append(b);
        pos = b.End;
    }
    return pos == to || to - pos < 8;
}

const TBox* Find(const QList<TBox>& boxes, const char* type)
{
    for (const TBox& b : boxes)
        if (std::memcmp(b.Type, type, 4) == 0)
            return &b;
    return nullptr;
}

// MP4: the payloads of the mdat boxes; per track the sample description,
// the sample tables and the chunk offsets as places within those payloads
// (a tag write that moves the mdat rewrites the offsets, not the samples).
bool Mp4Layout(const uchar* d, qint64 size, TAudioStreamLayout& l)
{
    QList<TBox> top;
    if (!Boxes(d, 0, size, top) || top.isEmpty() || std::memcmp(top.first().Type, "ftyp", 4) != 0)
        return false;
    const TBox* moov = nullptr;
    for (const TBox& b : std::as_const(top)) {
        if (std::memcmp(b.Type, "mdat", 4) == 0 && b.End > b.Payload)
            l.Pieces.append({b.Payload, b.End - b.Payload});
        else if (std::memcmp(b.Type, "moov", 4) == 0)
            moov = &b;
        else if (std::memcmp(b.Type, "moof", 4) == 0)
            return false; // fragments: their offsets are not followed here
    }
    if (!moov || l.Pieces.isEmpty())
        return false;
    // A chunk offset as (piece, place within it).
    auto relative = [&](quint64 offset, QByteArray& out) {
        for (int i = 0; i < l.Pieces.size(); ++i) {
            const auto& p = l.Pieces.at(i);
            if (offset >= quint64(p.Offset) && offset < quint64(p.Offset + p.Length)) {
                AppendBe64(out, quint64(i));
                AppendBe64(out, offset - quint64(p.Offset));
                return;
            }
        }
        AppendBe64(out, ~quint64(0));
        AppendBe64(out, offset);
    };
    QList<TBox> tracks;
    if (!Boxes(d, moov->Payload, moov->End, tracks))
        return false;
    int trackCount = 0;
    for (const TBox& trak : tracks) {
        if (std::memcmp(trak.Type, "trak", 4) != 0)
            continue;
        QList<TBox> inTrak, inMdia, inMinf, inStbl;
        const TBox* mdia = Boxes(d, trak.Payload, trak.End, inTrak) ? Find(inTrak, "mdia") : nullptr;
        const TBox* minf = mdia && Boxes(d, mdia->Payload, mdia->End, inMdia) ? Find(inMdia, "minf") : nullptr;
        const TBox* stbl = minf && Boxes(d, minf->Payload, minf->End, inMinf) ? Find(inMinf, "stbl") : nullptr;
        if (!stbl || !Boxes(d, stbl->Payload, stbl->End, inStbl))
            return false;
        if (const TBox* mdhd = Find(inMdia, "mdhd"))
            l.Setup.append(reinterpret_cast<const char*>(d + mdhd->Start), int(mdhd->End - mdhd->Start));
        for (const TBox& b : inStbl) {
            const bool offsets32 = std::memcmp(b.Type, "stco", 4) == 0;
            const bool offsets64 = std::memcmp(b.Type, "co64", 4) == 0;
            if (!offsets32 && !offsets64) {
                if (b.End - b.Start > kMaxSetup)
                    return false;
                l.Setup.append(reinterpret_cast<const char*>(d + b.Start), int(b.End - b.Start));
                continue;
            }
            if (b.End - b.Payload < 8)
                return false;
            const quint64 count = Be32(d + b.Payload + 4);
            const qint64 width = offsets32 ? 4 : 8;
            if (count > quint64((b.End - b.Payload - 8) / width))
                return false;
            l.Setup.append("chunks");
            for (quint64 i = 0; i < count; ++i) {
                const uchar* p = d + b.Payload + 8 + qint64(i) * width;
                relative(offsets32 ? Be32(p) : Be64(p), l.Setup);
            }
        }
        ++trackCount;
    }
    if (trackCount == 0)
        return false;
    l.Format = "mp4";
    return true;
}

// RIFF WAVE and AIFF: the sample data chunk; the format chunk is the set-up.
bool ChunkLayout(const uchar* d, qint64 size, bool bigEndian, TAudioStreamLayout& l)
{
    const char* dataId = bigEndian ? "SSND" : "data";
    const char* formatId = bigEndian ? "COMM" : "fmt ";
    qint64 pos = 12;
    bool format = false;
    while (pos + 8 <= size) {
        const qint64 declared = bigEndian ? Be32(d + pos + 4) : Le32(d + pos + 4);
        const qint64 payload = pos + 8;
        // A streamed WAVE may leave its data size open: the data then run
        // to the end of the file.
        qint64 length = declared;
        if (payload + length > size) {
            if (std::memcmp(d + pos, dataId, 4) != 0)
                return false;
            length = size - payload;
        }
        if (std::memcmp(d + pos, dataId, 4) == 0) {
            if (!l.Pieces.isEmpty())
                return false;
            l.Pieces.append({payload, length});
        } else if (std::memcmp(d + pos, formatId, 4) == 0) {
            if (length > kMaxSetup)
                return false;
            l.Setup.append(reinterpret_cast<const char*>(d + payload), int(length));
            format = true;
        }
        pos = payload + length + (length & 1);
    }
    if (!format || l.Pieces.isEmpty())
        return false;
    l.Format = bigEndian ? "aiff" : "wav";
    return true;
}

// Compares the pieces of a and b as two byte streams.
bool SameStream(const uchar* a, const TAudioStreamLayout& la, const uchar* b, const TAudioStreamLayout& lb)
{
    int ia = 0, ib = 0;
    qint64 oa = 0, ob = 0; // offsets within the current pieces
    while (ia < la.Pieces.size() && ib < lb.Pieces.size()) {
        const auto& pa = la.Pieces.at(ia);
        const auto& pb = lb.Pieces.at(ib);
        const qint64 n = std::min(pa.Length - oa, pb.Length - ob);
        if (n > 0 && std::memcmp(a + pa.Offset + oa, b + pb.Offset + ob, size_t(n)) != 0)
            return false;
        oa += n;
        ob += n;
        if (oa == pa.Length) {
            ++ia;
            oa = 0;
        }
        if (ob == pb.Length) {
            ++ib;
            ob = 0;
        }
    }
    return true;
}

// A file's bytes for the comparison. Files up to kReadLimit are read into a
// buffer that stays with the thread for the next file: unmapping a mapped
// file costs a TLB flush on every processor the process ran on, which for
// a commit of many small files costs more than reading them. Larger files
// are mapped, where that flush is small beside the file.
constexpr qint64 kReadLimit = 64 << 20;
// A buffer grown past this is given back after its file.
constexpr std::size_t kKeepBuffer = 16u << 20;

struct TFileBytes {
    QFile File;
    std::vector<uchar>* Buffer = nullptr;
    const uchar* Data = nullptr;
    qint64 Size = 0;
    TFileBytes(const QString& name, std::vector<uchar>& buffer)
        : File(name)
    {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int e = errno;
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cannot open \"%1\": %2").arg(name, QString::fromLocal8Bit(std::strerror(e))));
            return;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
            ::close(fd);
            return;
        }
        Size = qint64(st.st_size);
        if (Size > kReadLimit) {
            ::close(fd);
            if (File.open(QIODevice::ReadOnly))
                Data = File.map(0, Size);
            if (!Data)
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cannot map \"%1\": %2").arg(name, File.errorString()));
            return;
        }
        Buffer = &buffer;
        if (buffer.size() < std::size_t(Size))
            buffer.resize(std::size_t(Size));
        qint64 done = 0;
        int e = 0;
        while (done < Size) {
            const ssize_t got = ::pread(fd, buffer.data() + done, std::size_t(Size - done), off_t(done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                e = got < 0 ? errno : EIO; // shorter than its size said
                break;
            }
            done += got;
        }
        ::close(fd);
        if (done != Size) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Cannot read \"%1\": %2").arg(name, QString::fromLocal8Bit(std::strerror(e))));
            Size = 0;
            return;
        }
        Data = buffer.data();
    }
    ~TFileBytes()
    {
        if (Buffer && Buffer->capacity() > kKeepBuffer)
            std::vector<uchar>().swap(*Buffer);
    }
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;
};

// One buffer per file of a comparison, per thread.
std::vector<uchar>& FileBuffer(int which)
{
    thread_local std::vector<uchar> buffers[2];
    return buffers[which];
}

} // namespace

qint64 TAudioStreamLayout::StreamLength() const
{
    qint64 n = 0;
    for (const TPiece& p : Pieces)
        n += p.Length;
    return n;
}

TAudioStreamLayout AudioStreamLayoutOf(const uchar* d, qint64 size)
{
    TAudioStreamLayout l;
    if (!d || size < 12)
        return l;
    bool ok = false;
    if (At(d, size, 0, "OggS")) {
        ok = OggLayout(d, size, l);
    } else if (At(d, size, 4, "ftyp")) {
        ok = Mp4Layout(d, size, l);
    } else if (At(d, size, 0, "RIFF") && At(d, size, 8, "WAVE")) {
        ok = ChunkLayout(d, size, false, l);
    } else if (At(d, size, 0, "FORM") && (At(d, size, 8, "AIFF") || At(d, size, 8, "AIFC"))) {
        ok = ChunkLayout(d, size, true, l);
    } else {
        const qint64 start = SkipLeadingId3v2(d, size);
        if (start >= 0 && At(d, size, start, "fLaC")) {
            ok = FlacLayout(d, size, start, l);
        } else if (start >= 0 && BareStreamStart(d, size, start)) {
            const qint64 end = CutTrailingTags(d, start, size);
            ok = end > start;
            if (ok) {
                l.Format = "mpeg";
                l.Pieces.append({start, end - start});
            }
        }
    }
    if (!ok)
        return TAudioStreamLayout();
    l.Valid = true;
    return l;
}

TAudioStreamLayout AudioStreamLayoutOfFile(const QString& fileName)
{
    TFileBytes m(fileName, FileBuffer(0));
    return AudioStreamLayoutOf(m.Data, m.Size);
}

TAudioStreamCompare CompareAudioStreams(const QString& a, const QString& b)
{
    TFileBytes ma(a, FileBuffer(0)), mb(b, FileBuffer(1));
    const TAudioStreamLayout la = AudioStreamLayoutOf(ma.Data, ma.Size);
    const TAudioStreamLayout lb = AudioStreamLayoutOf(mb.Data, mb.Size);
    if (!la.Valid || !lb.Valid)
        return TAudioStreamCompare::NoLayout;
    if (std::strcmp(la.Format, lb.Format) != 0 || la.Setup != lb.Setup || la.StreamLength() != lb.StreamLength())
        return TAudioStreamCompare::Different;
    return SameStream(ma.Data, la, mb.Data, lb) ? TAudioStreamCompare::Same : TAudioStreamCompare::Different;
}
