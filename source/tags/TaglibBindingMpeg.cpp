#include "tags/TaglibBindingInternal.h"

#include "core/Logging.h"

// The MPEG audio stream: its first frame, the frame header test, channel
// mode, VBR and the range of the audio between the tags.
using TagLib::ByteVector;

namespace tagbinding {

// MPEG::File looks for the first frame anew on every call.
long FirstFrameOffset(TaglibFileImpl* f)
{
    if (f->firstFrame == -2)
        f->firstFrame = static_cast<TagLib::MPEG::File*>(f->file.get())->firstFrameOffset();
    return f->firstFrame;
}

} // namespace tagbinding

using namespace tagbinding;

int taglib_audioproperties_mpeg_isHeaderValid(TaglibPropertiesHandle p)
{
    if (!p || !p->f->file || p->f->type != TAGLIB_TYPE_MPEG)
        return 0;
    // Opening the file asks already; the answer holds while it stays open.
    if (p->f->headerValid >= 0)
        return p->f->headerValid;
    try {
        auto* mpeg = static_cast<TagLib::MPEG::File*>(p->f->file.get());
        const long offset = FirstFrameOffset(p->f);
        if (offset < 0)
            return p->f->headerValid = 0;
        const TagLib::MPEG::Header header(mpeg, offset, true);
        return p->f->headerValid = (header.isValid() && header.sampleRate() > 0 ? 1 : 0);
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return 0;
    }
}

int taglib_audioproperties_mpeg_channelmode(TaglibPropertiesHandle p)
{
    if (!p || !p->f->file || p->f->type != TAGLIB_TYPE_MPEG)
        return 0;
    auto* props = static_cast<TagLib::MPEG::Properties*>(p->f->file->audioProperties());
    return props ? int(props->channelMode()) : 0;
}

int taglib_audioproperties_mpeg_isVBR(TaglibPropertiesHandle p)
{
    if (!p || !p->f->file || p->f->type != TAGLIB_TYPE_MPEG)
        return 0;
    try {
        auto* mpeg = static_cast<TagLib::MPEG::File*>(p->f->file.get());
        const long offset = FirstFrameOffset(p->f);
        if (offset < 0)
            return 0;
        // A Xing or VBRI header marks a VBR stream; LAME's "Info" header is
        // the same structure written for constant bit rates.
        mpeg->seek(offset);
        const ByteVector frame = mpeg->readBlock(200);
        const auto holds = [&frame](const char* marker) {
            return frame.size() >= 4 && ::memmem(frame.data(), frame.size(), marker, 4) != nullptr;
        };
        if (holds("Xing") || holds("VBRI"))
            return 1;
        if (holds("Info"))
            return 0;
        // No header: compare the bit rates of the first frames.
        const TagLib::MPEG::Header first(mpeg, offset, true);
        long pos = offset;
        int bitrate = first.bitrate();
        for (int i = 0; i < 20 && first.isValid(); ++i) {
            const TagLib::MPEG::Header h(mpeg, pos, false);
            if (!h.isValid() || h.frameLength() <= 0)
                break;
            if (h.bitrate() != bitrate)
                return 1;
            pos += h.frameLength();
        }
        return 0;
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return 0;
    }
}

bool taglib_mpeg_audio_range(TaglibFileHandle file, qint64* offset, qint64* length)
{
    if (!file || !file->file || file->type != TAGLIB_TYPE_MPEG)
        return false;
    auto* mpeg = static_cast<TagLib::MPEG::File*>(file->file.get());
    const long first = FirstFrameOffset(file);
    if (first < 0)
        return false;
    qint64 end = mpeg->length();
    if (mpeg->hasID3v1Tag())
        end -= 128;
    if (mpeg->hasAPETag() && mpeg->APETag() && mpeg->APETag()->footer())
        end -= mpeg->APETag()->footer()->completeTagSize();
    if (end < first)
        return false;
    *offset = first;
    *length = end - first;
    return true;
}
