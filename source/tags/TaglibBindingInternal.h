#pragma once
// What the parts of the TagLib binding share: the objects behind the handles,
// the helpers that find each file kind's tags, and each tag kind's part of
// the keyed calls (TaglibBindingFields.cpp picks the part by the file kind).
// Only the binding's own files include this.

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
// A key as TagLib's string, built once per thread by make.
enum class KeyKind { Upper, Mp4 };
TagLib::String CachedKey(KeyKind kind, const QByteArray& key, TagLib::String (*make)(const QByteArray&));
// FromUtf8(key).upper(), cached.
TagLib::String UpperKey(const QByteArray& key);
// A four-character id as one number.
quint32 Id4(const char* id);
// Several values as one text, joined as the file kind joins them.
TagLib::String Joined(const TaglibFileImpl* f, const TagLib::StringList& values);
// Sets TagLib's handler of RIFF INFO texts (once).
void InstallInfoHandler();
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

// Each tag kind's part of the keyed calls (album artist, composer, a field by
// its key). The readers answer the joined values, the writers remove the
// field for an empty value.

// ID3v2 (TaglibBindingId3v2.cpp): a text frame by its four-character id.
TagLib::String Id3FrameText(TaglibFileImpl* f, TagLib::ID3v2::Tag* t, const char* id);
void Id3SetText(TagLib::ID3v2::Tag* t, const TagLib::ByteVector& id, const TagLib::String& value);

// Vorbis comments (TaglibBindingXiph.cpp); upperKey is the field's name in
// upper case.
TagLib::String XiphText(TaglibFileImpl* f, TagLib::Ogg::XiphComment* x, const TagLib::String& upperKey);
TagLib::String XiphAlbumArtist(TaglibFileImpl* f, TagLib::Ogg::XiphComment* x);
void XiphSetAlbumArtist(TagLib::Ogg::XiphComment* x, const TagLib::String& v);
TagLib::String XiphComposer(TaglibFileImpl* f, TagLib::Ogg::XiphComment* x);
void XiphSetComposer(TagLib::Ogg::XiphComment* x, const TagLib::String& v);
void XiphSetFrameText(TagLib::Ogg::XiphComment* x, const QByteArray& key, const TagLib::String& v);

// MP4 (TaglibBindingMp4.cpp): a four-character name is an atom, any other
// key a free-form "----:com.apple.iTunes:" item.
TagLib::String Mp4Key(const QByteArray& key);
TagLib::String Mp4AlbumArtist(TaglibFileImpl* f, TagLib::MP4::Tag* m);
void Mp4SetAlbumArtist(TagLib::MP4::Tag* m, const TagLib::String& v);
TagLib::String Mp4Composer(TaglibFileImpl* f, TagLib::MP4::Tag* m);
void Mp4SetComposer(TagLib::MP4::Tag* m, const TagLib::String& v);
TagLib::String Mp4FrameText(TaglibFileImpl* f, TagLib::MP4::Tag* m, const QByteArray& key);
void Mp4SetFrameText(TagLib::MP4::Tag* m, const QByteArray& key, const QByteArray& text, const TagLib::String& v);
int Mp4IntFrame(TaglibFileImpl* f, TagLib::MP4::Tag* m, const QByteArray& key);
void Mp4SetIntFrame(TaglibTagHandle tag, TagLib::MP4::Tag* m, const QByteArray& key, int value);

// ASF (TaglibBindingAsf.cpp): attributes by name.
TagLib::String AsfText(TagLib::ASF::Tag* a, const TagLib::String& key);
void AsfSetAlbumArtist(TagLib::ASF::Tag* a, const TagLib::String& v);
void AsfSetComposer(TagLib::ASF::Tag* a, const TagLib::String& v);
void AsfSetFrameText(TagLib::ASF::Tag* a, const QByteArray& key, const QByteArray& text, const TagLib::String& v);
void AsfSetIntFrame(TagLib::ASF::Tag* a, const QByteArray& key, int value);

// APE (TaglibBindingApe.cpp): items by name.
TagLib::String ApeItemText(TaglibFileImpl* f, TagLib::APE::Tag* ape, const TagLib::String& key);
void ApeSetAlbumArtist(TagLib::APE::Tag* ape, const TagLib::String& v);
void ApeSetComposer(TagLib::APE::Tag* ape, const TagLib::String& v);
void ApeSetFrameText(TaglibFileImpl* f, const QByteArray& key, const TagLib::String& v);
// The APE tag of an MP3 file (some programs tag MP3 files in APE alone, or
// in APE beside ID3v2): null for other files and an MP3 without one. A
// value its ID3v2 tag lacks is read there; a value written goes there too,
// so that a tag kept beside the ID3v2 tag never says the old value.
TagLib::APE::Tag* MpegApeOf(TaglibFileImpl* f);
// The APE item of an ID3v2 frame id the keyed calls read (TPE2, TCOM,
// TPE3, TPE4, TPOS, TBPM, USLT); null for the others.
const char* MpegApeKeyOf(const QByteArray& frameId);
// id3Value, or where it is empty the MP3 file's APE item for that frame.
TagLib::String MpegApeFallback(TaglibFileImpl* f, const TagLib::String& id3Value, const QByteArray& frameId);
// Sets (an empty value: removes) the MP3 file's APE item for that frame,
// when the file has an APE tag.
void MpegApeMirror(TaglibFileImpl* f, const QByteArray& frameId, const TagLib::String& v);
// Before a save that leaves an MP3 file's APE tag out: every item of it
// the ID3v2 tag has no value for goes into the ID3v2 tag, so that the save
// loses nothing of what the file held.
void CarryApeIntoId3v2(TagLib::MPEG::File* mpeg);

// WAV (TaglibBindingRiff.cpp): a four-character key is an INFO field, any
// other an ID3v2 user text.
TagLib::String WavFrameText(TaglibFileImpl* f, const QByteArray& key);
void WavSetFrameText(TaglibFileImpl* f, const QByteArray& key, const QByteArray& text, const TagLib::String& v);

// Writing calls drop the read index before they change a tag.
inline void DropReadIndex(TaglibFileImpl* f)
{
    if (f && f->indexed) {
        f->indexed = false;
        f->index.clear();
    }
}

} // namespace tagbinding
