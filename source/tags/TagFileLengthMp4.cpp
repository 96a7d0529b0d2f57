// The length an MP4 file cut short holds. A file written for streaming has
// its movie atom (with every sample's size and place) before the media
// data, so a cut file still parses and TagLib reads the whole length from
// the header; the samples that lie wholly inside the file are what plays.
#include "tags/TagFileLength.h"

#include <taglib/audioproperties.h>
#include <taglib/tfile.h>

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <cmath>

namespace tagfilelength {

namespace {

// A movie atom larger than this is not read for a length (a few bytes a
// sample: far above any song's tables).
constexpr qint64 kMaxMovieAtom = 64 * 1024 * 1024;
// Nor are more samples walked than a hundred hours of audio have.
constexpr quint64 kMaxSamples = 16 * 1024 * 1024;

int Milliseconds(double v) { return int(std::clamp(std::round(v), 0.0, double(INT_MAX))); }

class TAtoms {
public:
    explicit TAtoms(const QByteArray& bytes) : m_bytes(bytes) {}

    quint64 Number(qint64 at, int bytes) const
    {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | quint8(m_bytes[int(at + i)]);
        return v;
    }
    // Where the child of that type begins and ends inside [from, to) (its
    // content, after its header); false when there is none or the atoms do
    // not hold together.
    bool Child(qint64 from, qint64 to, const char* type, qint64& begin, qint64& end) const
    {
        qint64 pos = from;
        while (pos + 8 <= to) {
            qint64 size = qint64(Number(pos, 4));
            qint64 header = 8;
            if (size == 1) {
                if (pos + 16 > to)
                    return false;
                size = qint64(std::min<quint64>(Number(pos + 8, 8), quint64(LLONG_MAX)));
                header = 16;
            } else if (size == 0) {
                size = to - pos;
            }
            if (size < header || size > to - pos)
                return false;
            if (m_bytes.mid(int(pos + 4), 4) == type) {
                begin = pos + header;
                end = pos + size;
                return true;
            }
            pos += size;
        }
        return false;
    }
    // The content of a path of atoms below [from, to), e.g. {"mdia", "minf", "stbl"}.
    bool Path(qint64 from, qint64 to, std::initializer_list<const char*> types, qint64& begin, qint64& end) const
    {
        begin = from;
        end = to;
        for (const char* t : types)
            if (!Child(begin, end, t, begin, end))
                return false;
        return true;
    }
    // The track atom whose media handler is sound.
    bool SoundTrack(qint64 from, qint64 to, qint64& begin, qint64& end) const
    {
        qint64 pos = from;
        qint64 trakBegin = 0, trakEnd = 0;
        while (Child(pos, to, "trak", trakBegin, trakEnd)) {
            qint64 b = 0, e = 0;
            // Version and flags, a predefined word, then the handler's type.
            if (Path(trakBegin, trakEnd, {"mdia", "hdlr"}, b, e) && e - b >= 12 && m_bytes.mid(int(b + 8), 4) == "soun") {
                begin = trakBegin;
                end = trakEnd;
                return true;
            }
            pos = trakEnd;
        }
        return false;
    }

private:
    const QByteArray& m_bytes;
};

struct TSampleTables {
    qint64 Sizes = 0, Chunks = 0, ToChunk = 0, Times = 0; // where each table's entries begin
    qint64 SizesEnd = 0, ChunksEnd = 0, ToChunkEnd = 0, TimesEnd = 0;
    quint32 FixedSize = 0;
    quint64 SampleCount = 0, ChunkCount = 0, ToChunkCount = 0, TimeCount = 0;
    int OffsetBytes = 4; // 8 for co64
};

// The full-box tables of a sample table atom, each checked to hold as many
// entries as it counts.
bool ReadTables(const TAtoms& a, qint64 stbl, qint64 stblEnd, TSampleTables& t)
{
    qint64 b = 0, e = 0;
    if (!a.Child(stbl, stblEnd, "stsz", b, e) || e - b < 12)
        return false;
    t.FixedSize = quint32(a.Number(b + 4, 4));
    t.SampleCount = a.Number(b + 8, 4);
    t.Sizes = b + 12;
    t.SizesEnd = e;
    if (t.FixedSize == 0 && t.SampleCount > quint64(e - t.Sizes) / 4)
        return false;
    if (a.Child(stbl, stblEnd, "co64", b, e))
        t.OffsetBytes = 8;
    else if (!a.Child(stbl, stblEnd, "stco", b, e))
        return false;
    if (e - b < 8)
        return false;
    t.ChunkCount = a.Number(b + 4, 4);
    t.Chunks = b + 8;
    t.ChunksEnd = e;
    if (t.ChunkCount > quint64(e - t.Chunks) / quint64(t.OffsetBytes))
        return false;
    if (!a.Child(stbl, stblEnd, "stsc", b, e) || e - b < 8)
        return false;
    t.ToChunkCount = a.Number(b + 4, 4);
    t.ToChunk = b + 8;
    t.ToChunkEnd = e;
    if (t.ToChunkCount == 0 || t.ToChunkCount > quint64(e - t.ToChunk) / 12)
        return false;
    if (!a.Child(stbl, stblEnd, "stts", b, e) || e - b < 8)
        return false;
    t.TimeCount = a.Number(b + 4, 4);
    t.Times = b + 8;
    t.TimesEnd = e;
    return t.TimeCount <= quint64(e - t.Times) / 8;
}

// How many samples, in the order they are decoded, lie wholly inside the
// first fileLength bytes.
quint64 HeldSamples(const TAtoms& a, const TSampleTables& t, qint64 fileLength)
{
    quint64 sample = 0;
    quint64 entry = 0;
    for (quint64 chunk = 1; chunk <= t.ChunkCount && sample < t.SampleCount; ++chunk) {
        // The entry of the sample-to-chunk table that this chunk falls under.
        while (entry + 1 < t.ToChunkCount && a.Number(t.ToChunk + qint64(entry + 1) * 12, 4) <= chunk)
            ++entry;
        const quint64 perChunk = a.Number(t.ToChunk + qint64(entry) * 12 + 4, 4);
        quint64 offset = a.Number(t.Chunks + qint64(chunk - 1) * t.OffsetBytes, t.OffsetBytes);
        for (quint64 i = 0; i < perChunk && sample < t.SampleCount; ++i) {
            const quint64 size = t.FixedSize ? t.FixedSize : a.Number(t.Sizes + qint64(sample) * 4, 4);
            if (offset + size > quint64(fileLength))
                return sample;
            offset += size;
            ++sample;
        }
    }
    return sample;
}

// The time the first count samples take, in the track's time scale.
quint64 SamplesTime(const TAtoms& a, const TSampleTables& t, quint64 count)
{
    quint64 time = 0;
    for (quint64 i = 0; i < t.TimeCount && count > 0; ++i) {
        const quint64 n = std::min(count, a.Number(t.Times + qint64(i) * 8, 4));
        time += n * a.Number(t.Times + qint64(i) * 8 + 4, 4);
        count -= n;
    }
    return time;
}

// The time the edit list has the player skip at the start (an encoder's
// priming samples), in the track's time scale; 0 without one.
quint64 SkippedAtStart(const TAtoms& a, qint64 trak, qint64 trakEnd)
{
    qint64 b = 0, e = 0;
    if (!a.Path(trak, trakEnd, {"edts", "elst"}, b, e) || e - b < 8)
        return 0;
    const bool wide = a.Number(b, 1) == 1;
    const qint64 entry = wide ? 20 : 12;
    const quint64 entries = a.Number(b + 4, 4);
    for (quint64 i = 0; i < entries && b + 8 + qint64(i + 1) * entry <= e; ++i) {
        const qint64 at = b + 8 + qint64(i) * entry + (wide ? 8 : 4);
        const quint64 raw = a.Number(at, wide ? 8 : 4);
        // -1 marks an empty edit (a pause before the media begins).
        const bool empty = wide ? raw == ~quint64(0) : raw == 0xFFFFFFFFu;
        if (!empty)
            return raw;
    }
    return 0;
}

} // namespace

void CheckMp4Length(TagLib::File* file, qint64 moovPos, qint64 moovSize, TTagFileCheck& check)
{
    const TagLib::AudioProperties* props = file->audioProperties();
    if (!props || props->lengthInMilliseconds() <= 0 || moovSize <= 8 || moovSize > kMaxMovieAtom)
        return;
    file->seek(long(moovPos), TagLib::File::Beginning);
    const TagLib::ByteVector v = file->readBlock((unsigned long)(moovSize));
    const QByteArray moov(v.data(), int(v.size()));
    if (moov.size() != moovSize)
        return;
    const TAtoms a(moov);
    qint64 trak = 0, trakEnd = 0, b = 0, e = 0;
    // The movie atom's own header comes first.
    const qint64 header = a.Number(0, 4) == 1 ? 16 : 8;
    if (!a.SoundTrack(header, moovSize, trak, trakEnd) || !a.Path(trak, trakEnd, {"mdia", "mdhd"}, b, e) || e - b < 24)
        return;
    // Version 1 has 64-bit times before the time scale.
    const qint64 scaleAt = b + (a.Number(b, 1) == 1 ? 20 : 12);
    if (scaleAt + 4 > e)
        return;
    const quint64 scale = a.Number(scaleAt, 4);
    TSampleTables tables;
    if (scale == 0 || !a.Path(trak, trakEnd, {"mdia", "minf", "stbl"}, b, e) || !ReadTables(a, b, e, tables)
        || tables.SampleCount > kMaxSamples)
        return;
    const quint64 held = HeldSamples(a, tables, file->length());
    if (held >= tables.SampleCount)
        return;
    const quint64 time = SamplesTime(a, tables, held);
    const quint64 skipped = SkippedAtStart(a, trak, trakEnd);
    check.LengthMs = Milliseconds(double(time > skipped ? time - skipped : 0) * 1000.0 / double(scale));
    check.StatedLengthMs = props->lengthInMilliseconds();
}

} // namespace tagfilelength
