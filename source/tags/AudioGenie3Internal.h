#pragma once
// Shared by the engine's source files only.
#include "tags/AudioGenie3.h"
#include "tags/TagFileChecks.h"
#include "tags/TagText.h"

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/fileref.h>
#include <taglib/tfilestream.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/unknownframe.h>
#include <taglib/urllinkframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include "tags/TaglibBinding.h"

#include <QFile>

#include <vector>

struct TAudioGenie3::Impl {
    // The analysed file, opened once: TagLib parses it through this stream,
    // and the engine's own reads (Lyrics3, the encoder header) and the file's
    // size and time come from the same descriptor. Declared first so that it
    // outlives the file object reading through it.
    std::unique_ptr<TagLib::IOStream> stream;
    int fd = -1; // the stream's descriptor, owned by the stream
    // Set by the analysis, cleared by any save: only while nothing was
    // written through the engine do the size and time taken then still hold,
    // and does a read through the descriptor see what the path shows.
    bool fresh = false;
    qint64 size = -1;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;
    // Where the MPEG audio starts, once asked while fresh (-2: not yet).
    long firstFrame = -2;
    std::unique_ptr<TagLib::File> file;
    TagLib::FileRef ref; // formats without a class of their own here
    TagLib::MPEG::File* mpeg = nullptr;
    TagLib::ASF::File* asf = nullptr;
    TagLib::Ogg::Vorbis::File* ogg = nullptr;
    TagLib::FLAC::File* flac = nullptr;
    TagLib::MP4::File* mp4 = nullptr;
    TagLib::RIFF::WAV::File* wav = nullptr;
    TagLib::RIFF::AIFF::File* aiff = nullptr;
    QByteArray audioMD5;
    // What the analysis found of the file's structure: no audio, a damaged
    // block that a save would lose.
    TTagFileCheck check;

    TagLib::File* f() const { return file ? file.get() : ref.file(); }
    // TagLib searches for the first frame on every call; while nothing was
    // written the answer stays the same.
    long FirstFrameOffset()
    {
        if (!fresh)
            return mpeg->firstFrameOffset();
        if (firstFrame == -2)
            firstFrame = mpeg->firstFrameOffset();
        return firstFrame;
    }
    TagLib::ID3v2::Tag* id3(bool create) const
    {
        if (mpeg)
            return mpeg->ID3v2Tag(create);
        if (wav)
            return wav->ID3v2Tag();
        if (aiff)
            return aiff->tag();
        return nullptr;
    }
};

namespace ag3 {

inline QString Q(const TagLib::String& s)
{
    return tagtext::FromTag(s);
}

inline TagLib::String T(const QString& s)
{
    return tagtext::ToTag(s);
}

inline TagLib::ByteVector B(const QByteArray& b)
{
    return TagLib::ByteVector(b.constData(), static_cast<unsigned int>(b.size()));
}

inline QByteArray QB(const TagLib::ByteVector& b)
{
    return QByteArray(b.data(), int(b.size()));
}

inline TagLib::FileName Path(const QString& path)
{
    static thread_local QByteArray encoded;
    encoded = QFile::encodeName(path);
    return encoded.constData();
}

// The engine's text-encoding codes as ID3v2 text encodings. UTF-16 little
// endian has no code of its own in ID3v2: it is UTF-16 with a byte-order mark.
inline TagLib::String::Type Id3Encoding(int code)
{
    switch (code) {
    case 0: return TagLib::String::Latin1;
    case 2: return TagLib::String::UTF16BE;
    case 3: return TagLib::String::UTF8;
    default: return TagLib::String::UTF16;
    }
}

// Sets the text encoding of every frame that carries text.
void SetFramesEncoding(TagLib::ID3v2::Tag* tag, TagLib::String::Type encoding);
// The ID3v2 version the engine saves for its format mode and the file's own.
TagLib::ID3v2::Version SaveVersion(int formatMode, int fileMajorVersion);
// Frame ids as the tag object keeps them: TagLib keeps ID3v2.3 year frames
// under their ID3v2.4 names.
TagLib::ByteVector FrameId(const QByteArray& id, int majorVersion);
TagLib::String Language(const QString& language);
// The text of a frame, several values joined by "/".
QString FrameText(TagLib::ID3v2::Tag* tag, const TagLib::ByteVector& id);
// True when writing text as the user text of that description (compared
// without case) would change nothing: one such frame holds exactly text,
// or, for an empty text, there is none.
bool UnchangedUserText(TagLib::ID3v2::Tag* tag, const QString& description, const QString& text);

// A plain copy of a frame list to iterate while frames are removed: a copy of
// TagLib's list would share its storage, and with it the ownership of frames.
inline std::vector<TagLib::ID3v2::Frame*> Frames(const TagLib::ID3v2::FrameList& list)
{
    return std::vector<TagLib::ID3v2::Frame*>(list.begin(), list.end());
}

} // namespace ag3
