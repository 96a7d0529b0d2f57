#pragma once
// What the parts of the TagLib binding share: the objects behind the handles
// and the helpers that find each file kind's tags. Only the binding's own
// files include this.

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apefooter.h>
#include <taglib/apeitem.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegheader.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/speexfile.h>
#include <taglib/tfilestream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xiphcomment.h>

#include <QVarLengthArray>

#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

#include "tags/TagFileChecks.h"
#include "tags/TaglibBinding.h"

// The tag maps of an open file, gathered in one pass over each, so that the
// two dozen keys read after opening are found without a look-up each in
// TagLib's maps (nor the empty entries such look-ups leave behind). It
// points into those maps and lives only while nothing changes them: every
// writing call drops it.
struct TaglibReadIndex {
    TagLib::ID3v2::Tag* id3Tag = nullptr;
    TagLib::Ogg::XiphComment* xiphTag = nullptr;
    TagLib::MP4::Tag* mp4Tag = nullptr;
    // One tag kind at a time: an ID3v2 frame list by its four-character id,
    // a Vorbis comment field list or an MP4 item by its name.
    struct Entry {
        quint32 id;
        const TagLib::String* name;
        const void* value;
    };
    // Kept small: the file object that holds it is made for every file, and
    // an allocation of a kilobyte or more makes the allocator tidy up first.
    QVarLengthArray<Entry, 16> entries;
    void clear()
    {
        id3Tag = nullptr;
        xiphTag = nullptr;
        mp4Tag = nullptr;
        entries.clear();
    }
};

struct TaglibTagImpl {
    TaglibFileImpl* f;
};
struct TaglibPropertiesImpl {
    TaglibFileImpl* f;
};
struct TaglibFileImpl {
    // Declared first so that it outlives the file object that reads from it.
    std::unique_ptr<TagLib::IOStream> stream;
    std::unique_ptr<TagLib::File> file;
    int type = -1;
    long firstFrame = -2; // MPEG: offset of the first frame, -2 before it was looked for
    int headerValid = -1; // MPEG: the first frame's header test, -1 before it ran
    int fd = -1;          // the descriptor under the stream (the stream closes it)
    bool statKnown = false; // knownSize and knownModified hold (until a save)
    qint64 knownSize = -1;
    qint64 knownModified = -1;
    bool indexed = false; // index below is built and current
    TaglibReadIndex index;
    // What opening found of the file's structure (no audio, a damaged
    // block), and why the last save failed.
    TTagFileCheck check;
    QString saveError;
    TaglibTagImpl tagH{this};
    TaglibPropertiesImpl propsH{this};
};

namespace tagbinding {

TagLib::String::Type Id3Encoding();
TagLib::String FromUtf8(const QByteArray& s);
QByteArray ToUtf8(const TagLib::String& s);
QString ToQString(const TagLib::String& s);
const TagLib::String& EmptyString();
long FirstFrameOffset(TaglibFileImpl* f);
bool UsesId3v2Keys(int type);
bool UsesXiphKeys(int type);
bool UsesApeKeys(int type);
TagLib::ID3v2::Tag* Id3v2Of(TaglibFileImpl* f);
TagLib::Ogg::XiphComment* XiphOf(TaglibFileImpl* f);
TagLib::APE::Tag* ApeOf(TaglibFileImpl* f);
TagLib::MP4::Tag* Mp4Of(TaglibFileImpl* f);
TagLib::ASF::Tag* AsfOf(TaglibFileImpl* f);
TagLib::RIFF::Info::Tag* InfoOf(TaglibFileImpl* f);
TagLib::ID3v2::UserTextIdentificationFrame* UserTextFrame(TaglibFileImpl* f, TagLib::ID3v2::Tag* t, int index);
// The frames of one four-character id: from the read index while it is
// current, else from the tag (an empty list when there are none).
const TagLib::ID3v2::FrameList& Id3FrameList(TaglibFileImpl* f, TagLib::ID3v2::Tag* t, const char* id);
// Writing calls drop the read index before they change a tag.
inline void DropReadIndex(TaglibFileImpl* f)
{
    if (f && f->indexed) {
        f->indexed = false;
        f->index.clear();
    }
}

} // namespace tagbinding
