#include "tags/TagFileChecks.h"

#include "tags/TagFileLength.h"

#include "core/Logging.h"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/tiostream.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggfile.h>
#include <taglib/oggpageheader.h>
#include <taglib/wavfile.h>

#include <QByteArray>

#include <climits>
#include <cstring>

namespace {

QByteArray ReadAt(TagLib::File* f, qint64 pos, qint64 length)
{
    if (pos < 0 || length <= 0)
        return QByteArray();
    f->seek(long(pos), TagLib::File::Beginning);
    const TagLib::ByteVector v = f->readBlock((unsigned long)(length));
    return QByteArray(v.data(), int(v.size()));
}

// The bytes of a file at a position: the first ones from one small read of
// its head, where the first headers of FLAC and MP4 files lie, the rest
// through the stream. Opening every file of a library must not cost a read
// per header.
constexpr qint64 kHeadSize = 1024;

class TReader {
public:
    explicit TReader(TagLib::File* f) : m_file(f), m_head(::ReadAt(f, 0, kHeadSize)) {}
    QByteArray At(qint64 pos, qint64 length) const
    {
        if (pos >= 0 && length >= 0 && pos + length <= m_head.size())
            return m_head.mid(pos, length);
        if (pos >= 0 && pos < m_head.size() && m_head.size() < kHeadSize)
            return m_head.mid(pos); // the file ends within its head
        return ::ReadAt(m_file, pos, length);
    }
    qint64 Length() const { return m_file->length(); }

private:
    TagLib::File* m_file;
    QByteArray m_head;
};

quint64 BigEndian(const QByteArray& b, int at, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

quint64 LittleEndian(const QByteArray& b, int at, int bytes)
{
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// Where a stream's own data start: after a leading ID3v2 tag, which some
// programs put before FLAC data.
qint64 AfterId3v2(const TReader& f)
{
    const QByteArray h = f.At(0, 10);
    if (h.size() < 10 || !h.startsWith("ID3"))
        return 0;
    const qint64 size = (qint64(quint8(h[6]) & 0x7f) << 21) | (qint64(quint8(h[7]) & 0x7f) << 14)
        | (qint64(quint8(h[8]) & 0x7f) << 7) | qint64(quint8(h[9]) & 0x7f);
    return 10 + size + ((quint8(h[5]) & 0x10) ? 10 : 0);
}

// A FLAC picture block whose lengths all stay inside it; else what runs past.
QString PictureBlockFault(const TReader& f, qint64 start, qint64 length)
{
    // Type, MIME length, MIME, description length, description, width,
    // height, depth, colours, data length, data: every length is a 32-bit
    // number of its own, so each is checked against what is left.
    qint64 pos = 4;
    auto field = [&](const char* name, qint64& value) -> QString {
        if (pos + 4 > length)
            return QStringLiteral("it ends before its %1").arg(QLatin1String(name));
        const QByteArray b = f.At(start + pos, 4);
        if (b.size() < 4)
            return QStringLiteral("the file ends inside it");
        value = qint64(BigEndian(b, 0, 4));
        pos += 4;
        return QString();
    };
    qint64 mime = 0, description = 0, data = 0;
    QString fault = field("MIME length", mime);
    if (fault.isEmpty() && pos + mime > length)
        fault = QStringLiteral("its MIME length %1 runs past its %2 bytes").arg(mime).arg(length);
    if (fault.isEmpty()) {
        pos += mime;
        fault = field("description length", description);
    }
    if (fault.isEmpty() && pos + description > length)
        fault = QStringLiteral("its description length %1 runs past its %2 bytes").arg(description).arg(length);
    if (fault.isEmpty()) {
        pos += description + 16;
        fault = field("data length", data);
    }
    if (fault.isEmpty() && pos + data > length)
        fault = QStringLiteral("its data length %1 runs past its %2 bytes").arg(data).arg(length);
    return fault;
}

void CheckFlac(TagLib::File* file, const TReader& f, TTagFileCheck& check)
{
    const qint64 size = f.Length();
    qint64 pos = AfterId3v2(f);
    if (f.At(pos, 4) != "fLaC")
        return;
    pos += 4;
    const qint64 streamInfo = pos;
    for (int index = 0;; ++index) {
        // No stream has thousands of metadata blocks; a made-up one is not
        // walked to its end (TagLib has read it already).
        if (index >= 4096)
            return;
        const QByteArray h = f.At(pos, 4);
        if (h.size() < 4) {
            check.Damaged = QStringLiteral("The FLAC metadata end before their last block: the file is cut");
            check.NoAudio = QStringLiteral("The file holds no audio frames: it ends inside its metadata");
            return;
        }
        const bool last = (quint8(h[0]) & 0x80) != 0;
        const int type = quint8(h[0]) & 0x7f;
        const qint64 length = qint64(BigEndian(h, 1, 3));
        if (pos + 4 + length > size) {
            check.Damaged = QStringLiteral("FLAC metadata block %1 runs past the end of the file: the file is cut").arg(index + 1);
            check.NoAudio = QStringLiteral("The file holds no audio frames: it ends inside its metadata");
            return;
        }
        if (type == 6 && check.Damaged.isEmpty()) {
            const QString fault = PictureBlockFault(f, pos + 4, length);
            if (!fault.isEmpty())
                check.Damaged = QStringLiteral("FLAC metadata block %1 (a picture) does not parse: %2").arg(index + 1).arg(fault);
        }
        pos += 4 + length;
        if (last)
            break;
    }
    // The first audio frame starts with the sync code 0xFFF8 or 0xFFF9.
    const QByteArray frame = f.At(pos, 2);
    if (frame.size() < 2 || quint8(frame[0]) != 0xFF || (quint8(frame[1]) & 0xFE) != 0xF8)
        check.NoAudio = QStringLiteral("The file holds no audio frames after its metadata");
    else
        tagfilelength::CheckFlacLength(file, streamInfo, pos, check);
}

void CheckAsf(const TReader& f, TTagFileCheck& check)
{
    static const unsigned char dataObject[16] = {0x36, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                                 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
    const QByteArray header = f.At(0, 24);
    if (header.size() < 24)
        return;
    const qint64 headerSize = qint64(LittleEndian(header, 16, 8));
    // The data object (GUID, size, file id, packet count, reserved) and at
    // least a byte of its first packet must follow the header.
    const QByteArray data = f.At(headerSize, 50);
    if (data.size() < 50 || std::memcmp(data.constData(), dataObject, 16) != 0 || f.Length() <= headerSize + 50)
        check.NoAudio = QStringLiteral("The file holds no audio packets: nothing follows its header");
}

void CheckMp4(TagLib::File* file, const TReader& f, TTagFileCheck& check)
{
    const qint64 size = f.Length();
    qint64 pos = 0;
    qint64 moovPos = -1, moovSize = 0;
    for (int i = 0; i < 256 && pos + 8 <= size; ++i) {
        const QByteArray h = f.At(pos, 16);
        if (h.size() < 8)
            break;
        qint64 atom = qint64(BigEndian(h, 0, 4));
        qint64 headerSize = 8;
        if (atom == 1 && h.size() >= 16) {
            atom = qint64(BigEndian(h, 8, 8));
            headerSize = 16;
        } else if (atom == 0) {
            atom = size - pos;
        }
        if (h.mid(4, 4) == "mdat") {
            if (atom > headerSize && size > pos + headerSize) {
                // Media data that run past the end: the file is cut, and
                // only the movie atom before them says what it holds.
                if (pos + atom > size && moovPos >= 0)
                    tagfilelength::CheckMp4Length(file, moovPos, moovSize, check);
                return;
            }
            break;
        }
        if (atom < headerSize)
            break;
        if (h.mid(4, 4) == "moov" && pos + atom <= size) {
            moovPos = pos;
            moovSize = atom;
        }
        pos += atom;
    }
    check.NoAudio = QStringLiteral("The file holds no audio data (no media data atom)");
}

QByteArray StreamAt(TagLib::IOStream* stream, qint64 pos, qint64 length)
{
    stream->seek(long(pos), TagLib::IOStream::Beginning);
    const TagLib::ByteVector v = stream->readBlock((unsigned long)(length));
    return QByteArray(v.data(), int(v.size()));
}

// ASF objects by the first eight bytes of their GUIDs, as the file stores them.
bool IsAsfObject(const QByteArray& h, const char (&guid)[9])
{
    return std::memcmp(h.constData(), guid, 8) == 0;
}

// Where an object that counts entries in the header holds more of them than
// its bytes have room for; empty when it does not.
QString AsfEntriesFault(TagLib::IOStream* stream, qint64 pos, qint64 size, const QByteArray& h)
{
    // Extended content description: a 16-bit count of entries of at least
    // six bytes each. Metadata and metadata library: 16-bit counts of at
    // least twelve. Codec list: a 32-bit count after a GUID, eight each.
    static const char kExtendedContent[9] = "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11";
    static const char kMetadata[9] = "\xEA\xCB\xF8\xC5\xAF\x5B\x77\x48";
    static const char kMetadataLibrary[9] = "\x94\x1C\x23\x44\x98\x94\xD1\x49";
    static const char kCodecList[9] = "\x40\x52\xD1\x86\x1D\x31\xD0\x11";
    qint64 countAt = 24, countBytes = 2, entry = 0;
    if (IsAsfObject(h, kExtendedContent))
        entry = 6;
    else if (IsAsfObject(h, kMetadata) || IsAsfObject(h, kMetadataLibrary))
        entry = 12;
    else if (IsAsfObject(h, kCodecList))
        countAt = 40, countBytes = 4, entry = 8;
    if (entry == 0)
        return QString();
    const QByteArray c = StreamAt(stream, pos + countAt, countBytes);
    if (c.size() < countBytes || size < countAt + countBytes)
        return QStringLiteral("an object at byte %1 ends before its count of entries").arg(pos);
    const qint64 count = qint64(LittleEndian(c, 0, int(countBytes)));
    if (count * entry > size - countAt - countBytes)
        return QStringLiteral("an object at byte %1 counts %2 entries in %3 bytes").arg(pos).arg(count).arg(size);
    return QString();
}

// The objects from first on, count of them or (count < 0) as many as lie
// before end: each must lie before end. What TagLib reads of them is
// bounded by the file, not by the header's own size, which writers do not
// always keep exact.
QString AsfObjectsFault(TagLib::IOStream* stream, qint64 first, qint64 end, qint64 count, int depth)
{
    static const char kHeaderExtension[9] = "\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11";
    qint64 pos = first;
    for (qint64 i = 0; count < 0 ? pos < end : i < count; ++i) {
        const QByteArray h = StreamAt(stream, pos, 24);
        if (h.size() < 24 || pos + 24 > end)
            return QStringLiteral("object %1 of %2 lies past its end").arg(i + 1).arg(count < 0 ? i + 1 : count);
        const qint64 size = qint64(LittleEndian(h, 16, 8));
        if (size < 24 || size > end - pos)
            return QStringLiteral("object %1 at byte %2 says it has %3 bytes, where %4 are left").arg(i + 1).arg(pos).arg(size).arg(end - pos);
        QString fault = AsfEntriesFault(stream, pos, size, h);
        // The header extension holds objects of its own after a GUID, a
        // reserved word and their length.
        if (fault.isEmpty() && depth == 0 && IsAsfObject(h, kHeaderExtension) && size >= 46) {
            const QByteArray l = StreamAt(stream, pos + 42, 4);
            const qint64 inner = l.size() == 4 ? qint64(LittleEndian(l, 0, 4)) : -1;
            if (inner < 0 || inner > end - pos - 46)
                fault = QStringLiteral("the header extension at byte %1 says it holds %2 bytes, where %3 are left").arg(pos).arg(inner).arg(end - pos - 46);
            else
                fault = AsfObjectsFault(stream, pos + 46, pos + 46 + inner, -1, depth + 1);
        }
        if (!fault.isEmpty())
            return fault;
        pos += size;
    }
    return QString();
}

} // namespace

int OggStreamLengthMs(TagLib::File* file)
{
    auto* ogg = dynamic_cast<TagLib::Ogg::File*>(file);
    if (!ogg || !ogg->audioProperties())
        return 0;
    const int known = ogg->audioProperties()->lengthInMilliseconds();
    const int rate = ogg->audioProperties()->sampleRate();
    if (known > 0 || rate <= 0)
        return known;
    try {
        const TagLib::Ogg::PageHeader* first = ogg->firstPageHeader();
        const TagLib::Ogg::PageHeader* last = ogg->lastPageHeader();
        if (!first || !last || last->absoluteGranularPosition() <= 0)
            return 0;
        // The granule of an Ogg FLAC page counts samples from the stream's start.
        const long long samples = last->absoluteGranularPosition() - qMax<long long>(0, first->absoluteGranularPosition());
        file->seek(0);
        if (samples <= 0)
            return 0;
        // A granule this far out is no length a player could reach; divide
        // first so the product cannot overflow.
        const long long seconds = samples / rate;
        if (seconds >= INT_MAX / 1000)
            return INT_MAX;
        return int(seconds * 1000 + (samples % rate) * 1000 / rate);
    } catch (...) {
        LogCaught(LOG_INFO);
        return 0;
    }
}

QString AsfHeaderFault(TagLib::IOStream* stream)
{
    if (!stream)
        return QString();
    QString fault;
    try {
        const qint64 fileSize = stream->length();
        const QByteArray h = StreamAt(stream, 0, 30);
        static const char kHeader[9] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11";
        if (h.size() == 30 && IsAsfObject(h, kHeader)) {
            const qint64 size = qint64(LittleEndian(h, 16, 8));
            const qint64 count = qint64(LittleEndian(h, 24, 4));
            if (size < 30 || size > fileSize)
                fault = QStringLiteral("it says it has %1 bytes, the file %2").arg(size).arg(fileSize);
            else if (count * 24 > fileSize - 30)
                fault = QStringLiteral("it counts %1 objects in a file of %2 bytes").arg(count).arg(fileSize);
            else
                fault = AsfObjectsFault(stream, 30, fileSize, count, 0);
        }
    } catch (...) {
        LogCaught(LOG_INFO);
    }
    stream->clear();
    stream->seek(0);
    return fault.isEmpty() ? fault : QStringLiteral("The ASF header does not hold together: ") + fault;
}

TTagFileCheck CheckTagFile(TagLib::File* file)
{
    TTagFileCheck check;
    if (!file || !file->isValid())
        return check;
    try {
        if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
            tagfilelength::CheckMpegLength(mpeg, check);
        } else if (dynamic_cast<TagLib::FLAC::File*>(file)) {
            CheckFlac(file, TReader(file), check);
        } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
            CheckAsf(TReader(file), check);
            if (check.NoAudio.isEmpty())
                tagfilelength::CheckAsfLength(asf, check);
        } else if (dynamic_cast<TagLib::MP4::File*>(file)) {
            CheckMp4(file, TReader(file), check);
        } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
            // TagLib sees no samples where the sizes say 0xFFFFFFFF.
            qint64 frames = tagfilelength::CheckWavLength(wav, check);
            if (frames < 0 && wav->audioProperties())
                frames = qint64(wav->audioProperties()->sampleFrames());
            if (frames == 0)
                check.NoAudio = QStringLiteral("The file holds no audio samples");
        } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
            qint64 frames = tagfilelength::CheckAiffLength(aiff, check);
            if (frames < 0 && aiff->audioProperties())
                frames = qint64(aiff->audioProperties()->sampleFrames());
            if (frames == 0)
                check.NoAudio = QStringLiteral("The file holds no audio samples");
        } else if (auto* ogg = dynamic_cast<TagLib::Ogg::File*>(file)) {
            // The headers of an Ogg stream say nothing of its length; only
            // pages of audio give it one.
            tagfilelength::CheckOggLength(ogg, check);
            if (check.LengthMs == 0)
                check.NoAudio = QStringLiteral("The file holds no whole audio page: it is cut after its headers");
            else if (check.LengthMs < 0 && file->audioProperties() && OggStreamLengthMs(file) <= 0)
                check.NoAudio = QStringLiteral("The file holds no audio pages, only the stream's headers");
        }
    } catch (...) {
        // A file too broken to look into is judged by its reading, not here.
        LogCaught(LOG_INFO);
    }
    file->seek(0);
    return check;
}
