#include "tags/TagFileChecks.h"

#include "core/Logging.h"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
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

void CheckFlac(const TReader& f, TTagFileCheck& check)
{
    const qint64 size = f.Length();
    qint64 pos = AfterId3v2(f);
    if (f.At(pos, 4) != "fLaC")
        return;
    pos += 4;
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

void CheckMp4(const TReader& f, TTagFileCheck& check)
{
    const qint64 size = f.Length();
    qint64 pos = 0;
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
            if (atom > headerSize && size > pos + headerSize)
                return;
            break;
        }
        if (atom < headerSize)
            break;
        pos += atom;
    }
    check.NoAudio = QStringLiteral("The file holds no audio data (no media data atom)");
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
        return samples > 0 ? int(qMin<long long>(samples * 1000 / rate, INT_MAX)) : 0;
    } catch (...) {
        LogCaught(LOG_INFO);
        return 0;
    }
}

TTagFileCheck CheckTagFile(TagLib::File* file)
{
    TTagFileCheck check;
    if (!file || !file->isValid())
        return check;
    try {
        if (dynamic_cast<TagLib::FLAC::File*>(file)) {
            CheckFlac(TReader(file), check);
        } else if (dynamic_cast<TagLib::ASF::File*>(file)) {
            CheckAsf(TReader(file), check);
        } else if (dynamic_cast<TagLib::MP4::File*>(file)) {
            CheckMp4(TReader(file), check);
        } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
            if (wav->audioProperties() && wav->audioProperties()->sampleFrames() == 0)
                check.NoAudio = QStringLiteral("The file holds no audio samples");
        } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
            if (aiff->audioProperties() && aiff->audioProperties()->sampleFrames() == 0)
                check.NoAudio = QStringLiteral("The file holds no audio samples");
        } else if (dynamic_cast<TagLib::Ogg::File*>(file)) {
            // The headers of an Ogg stream say nothing of its length; only
            // pages of audio give it one.
            if (file->audioProperties() && OggStreamLengthMs(file) <= 0)
                check.NoAudio = QStringLiteral("The file holds no audio pages, only the stream's headers");
        }
    } catch (...) {
        // A file too broken to look into is judged by its reading, not here.
        LogCaught(LOG_INFO);
    }
    file->seek(0);
    return check;
}
