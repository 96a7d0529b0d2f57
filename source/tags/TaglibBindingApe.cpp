/*
 * Reads and writes text items of an APE tag, and keeps the APE tag of an MP3 file in step with its
 * ID3v2 tag. For an MP3 file a read takes the ID3v2 value first and falls back to the APE item,
 * while a write is repeated on the APE item; both go through one table from frame id to item key.
 * A separate step fills the ID3v2 tag with what the APE tag alone holds.
 */
#include "tags/TaglibBindingInternal.h"

// APE tag items (Monkey's Audio, Musepack, WavPack): the APE part of the
// keyed calls.
using TagLib::String;

namespace tagbinding {

String ApeItemText(TaglibFileImpl* f, TagLib::APE::Tag* ape, const String& key)
{
    const auto& map = ape->itemListMap();
    // TagLib stores the item names in upper case, so "Composer" has to be looked up as "COMPOSER".
    const auto it = map.find(key.upper());
    return it == map.end() ? String() : Joined(f, it->second.values());
}

void ApeSetAlbumArtist(TagLib::APE::Tag* ape, const String& v)
{
    if (v.isEmpty())
        ape->removeItem("ALBUM ARTIST");
    else
        ape->addValue("ALBUM ARTIST", v, true);
}

void ApeSetComposer(TagLib::APE::Tag* ape, const String& v)
{
    if (v.isEmpty())
        ape->removeItem("COMPOSER");
    else
        ape->addValue("COMPOSER", v, true);
}

void ApeSetFrameText(TaglibFileImpl* f, const QByteArray& key, const String& v)
{
    const String k = FromUtf8(key).upper();
    if (v.isEmpty())
        ApeOf(f)->removeItem(k);
    else
        ApeOf(f)->addValue(k, v, true);
}

// ---- the APE tag of an MP3 file ---------------------------------------------------------

TagLib::APE::Tag* MpegApeOf(TaglibFileImpl* f)
{
    // The type check is what makes the static_cast below valid.
    if (!f || !f->file || f->type != TAGLIB_TYPE_MPEG)
        return nullptr;
    auto* mpeg = static_cast<TagLib::MPEG::File*>(f->file.get());
    return mpeg->hasAPETag() ? mpeg->APETag() : nullptr;
}

const char* MpegApeKeyOf(const QByteArray& frameId)
{
    // An id outside this table gives null and so has neither fallback nor mirror: "TPE2" leads to
    // "ALBUM ARTIST", "TIT2" to nothing.
    static const char* const keys[][2] = {{"TPE2", "ALBUM ARTIST"}, {"TCOM", "COMPOSER"}, {"TPE3", "CONDUCTOR"}, {"TPE4", "MIXARTIST"},
                                          {"TPOS", "DISC"},         {"TBPM", "BPM"},      {"USLT", "LYRICS"}};
    for (const auto& k : keys)
        if (frameId == k[0])
            return k[1];
    return nullptr;
}

String MpegApeFallback(TaglibFileImpl* f, const String& id3Value, const QByteArray& frameId)
{
    if (!id3Value.isEmpty())
        return id3Value;
    TagLib::APE::Tag* ape = MpegApeOf(f);
    const char* key = MpegApeKeyOf(frameId);
    return ape && key ? ApeItemText(f, ape, key) : id3Value;
}

void MpegApeMirror(TaglibFileImpl* f, const QByteArray& frameId, const String& v)
{
    TagLib::APE::Tag* ape = MpegApeOf(f);
    const char* key = MpegApeKeyOf(frameId);
    // Equal joined text also covers an empty v with no item. Writing anyway would replace several
    // values by a single one.
    if (!ape || !key || ApeItemText(f, ape, key) == v)
        return;
    if (v.isEmpty())
        ape->removeItem(key);
    else
        ape->addValue(key, v, true);
}

void CarryApeIntoId3v2(TagLib::MPEG::File* mpeg)
{
    TagLib::APE::Tag* ape = mpeg && mpeg->hasAPETag() ? mpeg->APETag() : nullptr;
    if (!ape)
        return;
    TagLib::ID3v2::Tag* id3 = mpeg->ID3v2Tag(true);
    // Taken before the loop, so frames added below do not count as already held.
    const TagLib::PropertyMap held = id3->properties();
    const TagLib::PropertyMap items = ape->properties();
    for (auto it = items.begin(); it != items.end(); ++it) {
        // A property that ID3v2 already holds wins over the APE item.
        if (it->second.isEmpty() || held.contains(it->first))
            continue;
        // Lyrics as this system writes and reads them (language "XXX", no
        // description), where TagLib would describe them as "LYRICS".
        if (it->first == "LYRICS" && it->second.size() == 1) {
            auto* uslt = new TagLib::ID3v2::UnsynchronizedLyricsFrame(TagLib::String::UTF8);
            uslt->setLanguage("XXX");
            uslt->setText(it->second.front());
            // The tag takes ownership of the frame, so it must not be deleted here.
            id3->addFrame(uslt);
        } else if (TagLib::ID3v2::Frame* frame = TagLib::ID3v2::Frame::createTextualFrame(it->first, it->second)) {
            id3->addFrame(frame);
        }
    }
}

} // namespace tagbinding
