/*
 * Serves the published tag calls by resolving the handle to its file, choosing the tag or tags
 * that suit the file type and passing the work to the helper for that tag kind. Text reads join
 * several values into one text, and where a file can carry more than one tag, the common fields
 * come from the first tag with a non-empty answer. Setters drop the read index before they change
 * a tag, because the index holds addresses inside the tag's own maps. The text setters compare
 * against the same joined text that the getters return, so the two sides must keep using the same
 * separator.
 */
#include "tags/TaglibBindingInternal.h"
#include "tags/TagText.h"
#include "core/Logging.h"

// The published calls on a file's tag fields: the common fields of every
// tag kind, the read index, album artist, composer and any field by its key.
// Each hands the tag kind's own part to that kind's file.
using TagLib::ByteVector;
using TagLib::String;
using TagLib::StringList;

namespace tagbinding {

// The tag the common setters write to.
TagLib::Tag* WriteTagOf(TaglibFileImpl* f)
{
    if (!f || !f->file)
        return nullptr;
    // WAV is tested by type beside the ID3v2 kinds. Its INFO chunk is a second tag, which
    // SetCommon and taglib_tag_set_year write in a step of their own.
    if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV)
        return Id3v2Of(f);
    if (UsesXiphKeys(f->type))
        return XiphOf(f);
    if (UsesApeKeys(f->type) || f->type == TAGLIB_TYPE_WAVPACK)
        return ApeOf(f);
    // Kinds matched by none of the tests above write through the file's general tag.
    return f->file->tag();
}

using Common = tagtext::CommonField;

// A common field of one of the file's tags, its values joined.
String ReadCommon(TaglibFileImpl* f, TagLib::Tag* t, Common which)
{
    // A missing tag reads as an empty text, which lets GetCommon move on to the next tag.
    if (!t)
        return String();
    return tagtext::JoinValues(tagtext::CommonValues(t, which), tagtext::ValueSeparator(f->type));
}

// Writes a common field of one of the file's tags; a tag that reads the
// value already is left as it is, so that an unchanged field keeps its
// values (two ARTIST fields stay two).
void WriteCommon(TaglibFileImpl* f, TagLib::Tag* t, Common which, const String& v)
{
    if (!t)
        return;
    // ASF branches off before the comparison below, so that check does not cover it.
    if (auto* asf = dynamic_cast<TagLib::ASF::Tag*>(t)) {
        tagtext::SetCommonValue(asf, which, v);
        return;
    }
    // With two artists "A" and "B", v equal to their joined text changes nothing; a different v
    // replaces both with one value through setArtist.
    if (ReadCommon(f, t, which) == v)
        return;
    switch (which) {
    case Common::Title: t->setTitle(v); break;
    case Common::Artist: t->setArtist(v); break;
    case Common::Album: t->setAlbum(v); break;
    case Common::Comment: t->setComment(v); break;
    case Common::Genre: t->setGenre(v); break;
    }
}

// The tags that a file's combined tag consults, in its order (MPEG: ID3v2,
// APE, ID3v1; FLAC: Vorbis comment, ID3v2, ID3v1; APE, Musepack and
// WavPack: APE, ID3v1; TrueAudio: ID3v2, ID3v1), those present only; false
// where the file's tag is a single one. Asking them one by one gives the
// combined tag's answer without its second evaluation of each value.
bool TagsInUnionOrder(TaglibFileImpl* f, TagLib::Tag* (&tags)[3], int& count)
{
    count = 0;
    // Skipping null keeps tags[0] to tags[count - 1] free of gaps. No case below adds more than
    // three, the size of the array, so a longer list needs a larger array here and in the callers.
    auto add = [&](TagLib::Tag* t) {
        if (t)
            tags[count++] = t;
    };
    switch (f->type) {
    case TAGLIB_TYPE_MPEG: {
        // In each case the file type decides the cast, so a type must stay paired with its TagLib
        // class.
        auto* mpeg = static_cast<TagLib::MPEG::File*>(f->file.get());
        // The accessors are called without their create argument, so a read does not add a tag to
        // the file.
        add(mpeg->ID3v2Tag());
        add(mpeg->APETag());
        add(mpeg->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_FLAC: {
        auto* flac = static_cast<TagLib::FLAC::File*>(f->file.get());
        add(flac->xiphComment());
        add(flac->ID3v2Tag());
        add(flac->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_APE: {
        auto* ape = static_cast<TagLib::APE::File*>(f->file.get());
        add(ape->APETag());
        add(ape->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_MPC: {
        auto* mpc = static_cast<TagLib::MPC::File*>(f->file.get());
        add(mpc->APETag());
        add(mpc->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_WAVPACK: {
        auto* wv = static_cast<TagLib::WavPack::File*>(f->file.get());
        add(wv->APETag());
        add(wv->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_TTA: {
        auto* tta = static_cast<TagLib::TrueAudio::File*>(f->file.get());
        add(tta->ID3v2Tag());
        add(tta->ID3v1Tag());
        return true;
    }
    // Here count stays 0, and the caller has to ask the file's own tag instead.
    default: return false;
    }
}

String GetCommon(TaglibTagHandle tag, Common which)
{
    if (!tag || !tag->f || !tag->f->file)
        return String();
    try {
        TaglibFileImpl* f = tag->f;
        // For WAV the ID3v2 tag answers first, and the INFO chunk is asked only when that answer
        // is empty.
        if (f->type == TAGLIB_TYPE_WAV) {
            String v = ReadCommon(f, Id3v2Of(f), which);
            if (v.isEmpty())
                v = ReadCommon(f, InfoOf(f), which);
            return v;
        }
        TagLib::Tag* tags[3];
        int count = 0;
        // An MP3 file with an empty ID3v2 title and the APE title "X" returns "X" without reading
        // the ID3v1 tag.
        if (TagsInUnionOrder(f, tags, count)) {
            for (int i = 0; i < count; ++i) {
                String v = ReadCommon(f, tags[i], which);
                if (!v.isEmpty())
                    return v;
            }
            return EmptyString();
        }
        return ReadCommon(f, f->file->tag(), which);
    } catch (...) {
        // A failed read is logged at debug level and then looks to the caller like an absent
        // field.
        LogCaught(LOG_DEBUG);
        return String();
    }
}

void SetCommon(TaglibTagHandle tag, Common which, const QByteArray& text)
{
    if (!tag || !tag->f || !tag->f->file)
        return;
    // Must come before the write, which can remove the map entries that the index points at.
    DropReadIndex(tag->f);
    try {
        TaglibFileImpl* f = tag->f;
        const String v = FromUtf8(text);
        WriteCommon(f, WriteTagOf(f), which, v);
        // Both WAV tags get the value. If a title were cleared in the ID3v2 tag alone, GetCommon
        // would fall through to the old title in the INFO chunk.
        if (f->type == TAGLIB_TYPE_WAV)
            WriteCommon(f, InfoOf(f), which, v);
        if (f->type == TAGLIB_TYPE_MPEG) {
            // A tag kind that is kept on save must not keep an old value.
            auto* mpeg = static_cast<TagLib::MPEG::File*>(f->file.get());
            // Only an ID3v1 tag that the file already has is updated; none is added for the sake
            // of the write.
            if (mpeg->hasID3v1Tag())
                WriteCommon(f, mpeg->ID3v1Tag(), which, v);
            if (TagLib::APE::Tag* ape = MpegApeOf(f))
                WriteCommon(f, ape, which, v);
        }
    } catch (...) {
        LogCaught();
    }
}

// ---- generic fallback through the property interface ------------------------

String PropertyKeyFor(const QByteArray& key)
{
    const String k = FromUtf8(key);
    // ID3v2 frame ids asked of a file kind whose tag has other keys.
    static const char* const map[][2] = {{"TRCK", "TRACKNUMBER"}, {"TPOS", "DISCNUMBER"}, {"TCMP", "COMPILATION"},
        {"TPE3", "CONDUCTOR"}, {"TCOM", "COMPOSER"}, {"TPE4", "REMIXER"}, {"TBPM", "BPM"}, {"TDOR", "ORIGINALDATE"},
        {"TPE2", "ALBUMARTIST"}};
    // "TPOS" becomes "DISCNUMBER"; a key outside the table, such as "mood", is passed on in upper
    // case as "MOOD".
    for (const auto& m : map)
        if (key == m[0])
            return String(m[1]);
    return k.upper();
}

String PropertyGet(TaglibFileImpl* f, const QByteArray& key)
{
    const TagLib::PropertyMap map = f->file->properties();
    const auto it = map.find(PropertyKeyFor(key));
    return it == map.end() ? String() : Joined(f, it->second);
}

void PropertySet(TagLib::File* file, const QByteArray& key, const String& value)
{
    // setProperties takes the complete set of properties, so the present map is read first and
    // handed back with one key changed. Passing a map with just the new key would drop the other
    // properties.
    TagLib::PropertyMap map = file->properties();
    if (value.isEmpty())
        map.erase(PropertyKeyFor(key));
    else
        map.replace(PropertyKeyFor(key), StringList(value));
    file->setProperties(map);
}

} // namespace tagbinding

using namespace tagbinding;

// The plain getters return UTF-8 bytes and those ending in _w a QString, both from the same read.
QByteArray taglib_tag_title(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Title)); }
QByteArray taglib_tag_artist(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Artist)); }
QByteArray taglib_tag_album(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Album)); }
QByteArray taglib_tag_comment(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Comment)); }
QByteArray taglib_tag_genre(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Genre)); }
QString taglib_tag_title_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Title)); }
QString taglib_tag_artist_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Artist)); }
QString taglib_tag_album_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Album)); }
QString taglib_tag_comment_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Comment)); }
QString taglib_tag_genre_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Genre)); }
void taglib_tag_set_title(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Title, t); }
void taglib_tag_set_artist(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Artist, t); }
void taglib_tag_set_album(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Album, t); }
void taglib_tag_set_comment(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Comment, t); }
void taglib_tag_set_genre(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Genre, t); }

namespace {

// The first non-zero number among the file's tags in their union order (a
// WAV file's INFO chunk last), as the combined tag answers it.
unsigned CommonNumber(TaglibTagHandle tag, unsigned (TagLib::Tag::*get)() const)
{
    if (!tag || !tag->f->file)
        return 0;
    // Zero stands for "no value", as TagLib answers for a missing year or track. With 0 in the
    // ID3v2 tag and 2001 in the APE tag of an MP3 file, the loop stops at 2001.
    unsigned n = 0;
    TagLib::Tag* tags[3];
    int count = 0;
    if (TagsInUnionOrder(tag->f, tags, count)) {
        for (int i = 0; i < count && n == 0; ++i)
            n = (tags[i]->*get)();
    } else {
        // Reached for kinds with a single tag and for WAV, whose INFO chunk is then asked below if
        // the number is still 0.
        n = tag->f->file->tag() ? (tag->f->file->tag()->*get)() : 0;
    }
    if (n == 0 && tag->f->type == TAGLIB_TYPE_WAV && InfoOf(tag->f))
        n = (InfoOf(tag->f)->*get)();
    return n;
}

} // namespace

unsigned taglib_tag_year(TaglibTagHandle tag) { return CommonNumber(tag, &TagLib::Tag::year); }

unsigned taglib_tag_track(TaglibTagHandle tag) { return CommonNumber(tag, &TagLib::Tag::track); }

void taglib_tag_set_year(TaglibTagHandle tag, unsigned year)
{
    if (!tag || !tag->f->file)
        return;
    DropReadIndex(tag->f);
    // A tag that holds the year already keeps its item as it is (a full
    // date such as "2001-05-01" stays one).
    auto set = [year](TagLib::Tag* t) {
        // A year of 0 on a tag without a year compares equal too, so nothing is written. Null is
        // accepted because the tag lookups passed in below can give none.
        if (t && t->year() != year)
            t->setYear(year);
    };
    set(WriteTagOf(tag->f));
    // CommonNumber falls back to the INFO chunk when the first tag gives 0, so an old year left
    // there would show again after clearing.
    if (tag->f->type == TAGLIB_TYPE_WAV)
        set(InfoOf(tag->f));
    // The same holds for the further tags of an MP3 file, which the year is read from in turn.
    if (tag->f->type == TAGLIB_TYPE_MPEG) {
        auto* mpeg = static_cast<TagLib::MPEG::File*>(tag->f->file.get());
        if (mpeg->hasID3v1Tag())
            set(mpeg->ID3v1Tag());
        set(MpegApeOf(tag->f));
    }
}

void taglib_tag_set_track(TaglibTagHandle tag, unsigned track)
{
    if (!tag || !tag->f->file)
        return;
    DropReadIndex(tag->f);
    if (auto* t = WriteTagOf(tag->f))
        t->setTrack(track);
}

void taglib_tag_read_index(TaglibTagHandle tag, bool build)
{
    if (!tag || !tag->f)
        return;
    TaglibFileImpl* f = tag->f;
    // The old index goes in either case: with build false this is the whole effect, with build
    // true the new one starts from nothing.
    DropReadIndex(f);
    if (!build || !f->file)
        return;
    try {
        TaglibReadIndex& ix = f->index;
        if (UsesId3v2Keys(f->type)) {
            TagLib::ID3v2::Tag* t = Id3v2Of(f);
            if (!t)
                return;
            // Id4 gets a bare data pointer without a length, so ids that are not four bytes long
            // are left out. The entries store the address of each frame list, not a copy, and hold
            // only as long as the tag's map is unchanged.
            for (const auto& e : t->frameListMap())
                if (e.first.size() == 4)
                    ix.entries.append({Id4(e.first.data()), nullptr, &e.second});
            ix.id3Tag = t;
        } else if (TagLib::Ogg::XiphComment* x = XiphOf(f)) {
            // Vorbis comment and MP4 entries are found by name, so the numeric id is 0 and the
            // address of the map's own key is stored.
            for (const auto& e : x->fieldListMap())
                ix.entries.append({0, &e.first, &e.second});
            ix.xiphTag = x;
        } else if (TagLib::MP4::Tag* m = Mp4Of(f)) {
            for (const auto& e : m->itemMap())
                ix.entries.append({0, &e.first, &e.second});
            ix.mp4Tag = m;
        } else {
            // Other tag kinds get no index and are read directly.
            return;
        }
        // Set last, after the entries and the tag pointer are complete, so that a partly filled
        // index is not marked as ready.
        f->indexed = true;
    } catch (...) {
        LogCaught(LOG_DEBUG);
        // An exception can leave some entries behind, and these are discarded here.
        DropReadIndex(f);
    }
}

static String AlbumArtistText(TaglibTagHandle tag);
QByteArray taglib_tag_album_artist(TaglibTagHandle tag) { return ToUtf8(AlbumArtistText(tag)); }
QString taglib_tag_album_artist_w(TaglibTagHandle tag) { return ToQString(AlbumArtistText(tag)); }

static String AlbumArtistText(TaglibTagHandle tag)
{
    if (!tag || !tag->f->file)
        return String();
    TaglibFileImpl* f = tag->f;
    try {
        // The fallback acts on MP3 files alone; for the other kinds in this branch MpegApeOf gives
        // null and the ID3v2 text comes back unchanged.
        if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV)
            return MpegApeFallback(f, Id3FrameText(f, Id3v2Of(f), "TPE2"), "TPE2");
        // From here the first accessor that yields a tag decides. The setter tests the kinds in
        // the same order, so that a value is read from where it was written.
        if (auto* x = XiphOf(f))
            return XiphAlbumArtist(f, x);
        if (auto* m = Mp4Of(f))
            return Mp4AlbumArtist(f, m);
        if (auto* a = AsfOf(f))
            return AsfText(a, "WM/AlbumArtist");
        if (auto* ape = ApeOf(f))
            return ApeItemText(f, ape, "ALBUM ARTIST");
        // Files with none of these tags go through TagLib's property map under the general name.
        return PropertyGet(f, "ALBUMARTIST");
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return String();
    }
}

void taglib_tag_set_album_artist(TaglibTagHandle tag, const QByteArray& text)
{
    if (!tag || !tag->f->file)
        return;
    TaglibFileImpl* f = tag->f;
    const String v = FromUtf8(text);
    // An unchanged text leaves the item as it is, several values included.
    if (AlbumArtistText(tag) == v)
        return;
    // Dropped only once the comparison has shown that there is something to change, so an
    // unchanged text also keeps the index.
    DropReadIndex(f);
    try {
        if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV) {
            Id3SetText(Id3v2Of(f), "TPE2", v);
            // Without the mirror, clearing TPE2 would bring the old "ALBUM ARTIST" item back
            // through MpegApeFallback.
            MpegApeMirror(f, "TPE2", v);
        }
        else if (auto* x = XiphOf(f))
            XiphSetAlbumArtist(x, v);
        else if (auto* m = Mp4Of(f))
            Mp4SetAlbumArtist(m, v);
        else if (auto* a = AsfOf(f))
            AsfSetAlbumArtist(a, v);
        else if (auto* ape = ApeOf(f))
            ApeSetAlbumArtist(ape, v);
        else
            PropertySet(f->file.get(), "ALBUMARTIST", v);
    } catch (...) {
        LogCaught();
    }
}

static String ComposerText(TaglibTagHandle tag);
QByteArray taglib_tag_composer(TaglibTagHandle tag) { return ToUtf8(ComposerText(tag)); }
QString taglib_tag_composer_w(TaglibTagHandle tag) { return ToQString(ComposerText(tag)); }

static String ComposerText(TaglibTagHandle tag)
{
    if (!tag || !tag->f->file)
        return String();
    TaglibFileImpl* f = tag->f;
    try {
        if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV) {
            String v = MpegApeFallback(f, Id3FrameText(f, Id3v2Of(f), "TCOM"), "TCOM");
            // A composer missing from the ID3v2 tag is taken from the INFO field "IWRT" where the
            // file has such a chunk.
            if (v.isEmpty() && InfoOf(f))
                v = InfoOf(f)->fieldText("IWRT");
            return (v);
        }
        if (auto* x = XiphOf(f))
            return XiphComposer(f, x);
        if (auto* m = Mp4Of(f))
            return Mp4Composer(f, m);
        if (auto* a = AsfOf(f))
            return AsfText(a, "WM/Composer");
        if (auto* ape = ApeOf(f))
            return ApeItemText(f, ape, "COMPOSER");
        return PropertyGet(f, "COMPOSER");
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return String();
    }
}

void taglib_tag_set_composer(TaglibTagHandle tag, const QByteArray& text)
{
    if (!tag || !tag->f->file)
        return;
    TaglibFileImpl* f = tag->f;
    const String v = FromUtf8(text);
    // The comparison uses the joined text, so several composers survive when the text that was
    // read is written back unchanged.
    if (ComposerText(tag) == v)
        return;
    DropReadIndex(f);
    try {
        if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV) {
            Id3SetText(Id3v2Of(f), "TCOM", v);
            // Keeps the APE item of an MP3 file from answering with the former composer once TCOM
            // is empty.
            MpegApeMirror(f, "TCOM", v);
        }
        else if (auto* x = XiphOf(f))
            XiphSetComposer(x, v);
        else if (auto* m = Mp4Of(f))
            Mp4SetComposer(m, v);
        else if (auto* a = AsfOf(f))
            AsfSetComposer(a, v);
        else if (auto* ape = ApeOf(f))
            ApeSetComposer(ape, v);
        else
            PropertySet(f->file.get(), "COMPOSER", v);
    } catch (...) {
        LogCaught();
    }
}

static String FrameText(TaglibTagHandle tag, const QByteArray& key);
QByteArray taglib_tag_frame_get(TaglibTagHandle tag, const QByteArray& key) { return ToUtf8(FrameText(tag, key)); }
QString taglib_tag_frame_get_w(TaglibTagHandle tag, const QByteArray& key) { return ToQString(FrameText(tag, key)); }

static String FrameText(TaglibTagHandle tag, const QByteArray& key)
{
    if (!tag || !tag->f->file || key.isEmpty())
        return String();
    TaglibFileImpl* f = tag->f;
    try {
        if (UsesId3v2Keys(f->type)) {
            // Id3FrameText receives just a character pointer, so a key of another length is
            // answered here with an empty text.
            if (key.size() != 4)
                return String();
            return MpegApeFallback(f, Id3FrameText(f, Id3v2Of(f), key.constData()), key);
        }
        // The key is put in upper case for Vorbis comments and APE items. ASF gets it as given,
        // since AsfAttributes ignores case itself when the exact name is not found.
        if (auto* x = XiphOf(f))
            return XiphText(f, x, UpperKey(key));
        if (auto* m = Mp4Of(f))
            return Mp4FrameText(f, m, key);
        if (auto* a = AsfOf(f))
            return AsfText(a, FromUtf8(key));
        // Unlike the album artist and composer calls, WAV has its own reader here instead of
        // sharing the ID3v2 branch.
        if (f->type == TAGLIB_TYPE_WAV)
            return WavFrameText(f, key);
        if (UsesApeKeys(f->type))
            return ApeItemText(f, ApeOf(f), UpperKey(key));
        return PropertyGet(f, key);
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return String();
    }
}

void taglib_tag_frame_set(TaglibTagHandle tag, const QByteArray& key, const QByteArray& text)
{
    if (!tag || !tag->f->file || key.isEmpty())
        return;
    TaglibFileImpl* f = tag->f;
    const String v = FromUtf8(text);
    // An unchanged text leaves the item as it is, several values included.
    if (FrameText(tag, key) == v)
        return;
    DropReadIndex(f);
    try {
        if (UsesId3v2Keys(f->type)) {
            // A frame id has exactly four bytes. Other keys are ignored, which agrees with
            // FrameText reading them as empty.
            if (key.size() == 4) {
                Id3SetText(Id3v2Of(f), ByteVector(key.constData(), 4), v);
                MpegApeMirror(f, key, v);
            }
            return;
        }
        if (auto* x = XiphOf(f)) {
            XiphSetFrameText(x, key, v);
            return;
        }
        // MP4, ASF and WAV get both the raw bytes and the converted text. The ASF setter, for one,
        // parses the bytes as a number for keys that it stores as DWORD.
        if (auto* m = Mp4Of(f)) {
            Mp4SetFrameText(m, key, text, v);
            return;
        }
        if (auto* a = AsfOf(f)) {
            AsfSetFrameText(a, key, text, v);
            return;
        }
        if (f->type == TAGLIB_TYPE_WAV) {
            WavSetFrameText(f, key, text, v);
            return;
        }
        if (UsesApeKeys(f->type)) {
            ApeSetFrameText(f, key, v);
            return;
        }
        // The last resort for kinds without a branch of their own; an empty v erases the property.
        PropertySet(f->file.get(), key, v);
    } catch (...) {
        LogCaught();
    }
}

void taglib_tag_frame_delete(TaglibTagHandle tag, const QByteArray& key)
{
    if (!tag || !tag->f->file || key.isEmpty())
        return;
    TaglibFileImpl* f = tag->f;
    DropReadIndex(f);
    try {
        if (UsesId3v2Keys(f->type)) {
            // removeFrames takes out all frames of the id, so deleting "COMM" removes each comment
            // frame and not just the first.
            if (key.size() == 4 && Id3v2Of(f))
                Id3v2Of(f)->removeFrames(ByteVector(key.constData(), 4));
            return;
        }
        // A four-byte key names an INFO field of a WAV file directly; keys of other lengths go on
        // to the general path below.
        if (f->type == TAGLIB_TYPE_WAV && key.size() == 4) {
            InfoOf(f)->removeField(ByteVector(key.constData(), 4));
            return;
        }
        if (auto* m = Mp4Of(f)) {
            m->removeItem(Mp4Key(key));
            return;
        }
        // For the remaining kinds an empty text is the delete request: the ASF, APE and property
        // setters remove the item when given one.
        taglib_tag_frame_set(tag, key, QByteArray());
    } catch (...) {
        LogCaught();
    }
}

int taglib_tag_intframe_get(TaglibTagHandle tag, const QByteArray& key)
{
    if (!tag || !tag->f->file)
        return 0;
    try {
        // MP4 is asked first, through its own integer reader, instead of having its text parsed
        // below.
        if (auto* m = Mp4Of(tag->f))
            return Mp4IntFrame(tag->f, m, key);
        // Dates such as "1999-05-01" count by their leading number.
        const QByteArray text = taglib_tag_frame_get(tag, key).trimmed();
        // One optional sign and the digits after it are kept: "3/12" gives 3 and "-5" gives -5.
        // Text without leading digits gives 0, and so does a number too large for int, because
        // toInt answers 0 when it fails. A caller therefore cannot tell a missing field from a
        // stored 0.
        int i = 0;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return text.left(i).toInt();
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return 0;
    }
}

void taglib_tag_intframe_set(TaglibTagHandle tag, const QByteArray& key, int value)
{
    if (!tag || !tag->f->file)
        return;
    DropReadIndex(tag->f);
    try {
        if (auto* m = Mp4Of(tag->f)) {
            Mp4SetIntFrame(tag, m, key, value);
            return;
        }
        // ASF has its own setter because it stores the number as an unsigned attribute, not as
        // text.
        if (auto* a = AsfOf(tag->f)) {
            AsfSetIntFrame(a, key, value);
            return;
        }
        // A value of 0 is written as the text "0", so it does not delete the field as an empty
        // text would.
        taglib_tag_frame_set(tag, key, QByteArray::number(value));
    } catch (...) {
        LogCaught();
    }
}
