/*
 * Converts embedded pictures between the storage of each tag kind and one plain array that callers
 * can hold. Reading goes from ReadPictures through a list of PicData to an array allocated with
 * new, which taglib_file_picture_free must release with the same count. Writing fills the same
 * list from the caller's array, and WritePictures puts it in place of the pictures the tag had.
 * Both pick the storage by the first tag kind that fits, in the same order, so that what is
 * written is found again. Changes stay in memory until the file is saved.
 */
#include "tags/TaglibBindingInternal.h"

#include "core/Logging.h"

#include <QList>

// Embedded pictures of every tag kind as one array of TaglibPicture.
using TagLib::ByteVector;
using TagLib::String;
using TagLib::StringList;
using namespace tagbinding;

namespace {

// ---- pictures ----------------------------------------------------------------

QByteArray MimeFromData(const ByteVector& data)
{
    // Goes by the first bytes alone; data of an unknown kind gives an empty type.
    if (data.startsWith("\x89PNG"))
        return "image/png";
    // char may be signed, in which case 0xFF would compare as -1 without the cast. The size is
    // tested before the bytes are indexed.
    if (data.size() >= 2 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8)
        return "image/jpeg";
    if (data.startsWith("GIF8"))
        return "image/gif";
    if (data.startsWith("BM"))
        return "image/bmp";
    return QByteArray();
}

// One picture in the form shared by the tag kinds. The type is the ID3v2 picture number, 0 to 20,
// and also the index into kApeCoverNames; the MIME type may be empty when the storage names none.
struct PicData {
    QByteArray mime;
    ByteVector data;
    int type = 0;
    String description;
};

// The copy is made with new[] and belongs to the caller, which must release it with delete[].
char* DupString(const QByteArray& s, bool nullWhenEmpty)
{
    if (s.isEmpty() && nullWhenEmpty)
        return nullptr;
    char* p = new char[size_t(s.size()) + 1];
    std::memcpy(p, s.constData(), size_t(s.size()));
    p[s.size()] = '\0';
    return p;
}

// The position is the picture type, for reading and writing alike, so the order must not change:
// "Front" is 3.
const char* const kApeCoverNames[21] = {
    "Other", "Png Icon", "Icon", "Front", "Back", "Leaflet", "Media", "Lead Artist", "Artist", "Conductor", "Band",
    "Composer", "Lyricist", "Recording Location", "During Recording", "During Performance", "Video Capture",
    "Fish", "Illustration", "Band Logotype", "Publisher Logotype"};

// Compares without regard to case, so "Cover Art (front)" gives 3. A name not in the table counts
// as 0, "Other".
int ApeCoverType(const String& key)
{
    const String upper = key.upper();
    for (int i = 0; i < 21; ++i)
        if (upper == (String("COVER ART (") + String(kApeCoverNames[i]).upper() + ")"))
            return i;
    return 0;
}

// An empty list means no file, no pictures or no tag kind that holds them. The PicData entries
// hold their own values, not pointers to TagLib's frames.
QList<PicData> ReadPictures(TaglibFileImpl* f)
{
    QList<PicData> out;
    if (!f || !f->file)
        return out;
    // Once there is an ID3v2 tag its answer is final, even when it holds no picture; the other
    // kinds are not tried.
    if (TagLib::ID3v2::Tag* t = (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV) ? Id3v2Of(f) : nullptr) {
        for (auto* frame : t->frameList("APIC")) {
            // TagLib may hold a frame with this id as another class, for instance one it could not
            // parse; such frames are passed over.
            auto* apic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
            if (!apic)
                continue;
            out.append({ToUtf8(apic->mimeType()), apic->picture(), int(apic->type()), apic->description()});
        }
        return out;
    }
    // FLAC files keep pictures in blocks of their own, so they are handled before the Vorbis
    // comment is asked.
    if (f->type == TAGLIB_TYPE_FLAC) {
        for (auto* pic : static_cast<TagLib::FLAC::File*>(f->file.get())->pictureList())
            out.append({ToUtf8(pic->mimeType()), pic->data(), int(pic->type()), pic->description()});
        return out;
    }
    if (auto* x = XiphOf(f)) {
        for (auto* pic : x->pictureList())
            out.append({ToUtf8(pic->mimeType()), pic->data(), int(pic->type()), pic->description()});
        return out;
    }
    if (auto* m = Mp4Of(f)) {
        if (m->contains("covr")) {
            for (const auto& art : m->item("covr").toCoverArtList()) {
                // A format the item does not name is told from the image bytes instead.
                QByteArray mime = art.format() == TagLib::MP4::CoverArt::PNG ? "image/png"
                    : art.format() == TagLib::MP4::CoverArt::JPEG ? "image/jpeg"
                    : art.format() == TagLib::MP4::CoverArt::GIF ? "image/gif"
                    : art.format() == TagLib::MP4::CoverArt::BMP ? "image/bmp" : MimeFromData(art.data());
                // MP4 covers carry neither type nor description, so each is reported as a front
                // cover, 3.
                out.append({mime, art.data(), 3, String()});
            }
        }
        return out;
    }
    if (auto* a = AsfOf(f)) {
        const auto& map = a->attributeListMap();
        if (map.contains("WM/Picture")) {
            for (const auto& attr : map["WM/Picture"]) {
                const TagLib::ASF::Picture pic = attr.toPicture();
                if (!pic.isValid())
                    continue;
                out.append({ToUtf8(pic.mimeType()), pic.picture(), int(pic.type()), pic.description()});
            }
        }
        return out;
    }
    if (auto* ape = ApeOf(f)) {
        for (const auto& entry : ape->itemListMap()) {
            if (!entry.first.upper().startsWith("COVER ART"))
                continue;
            // The value is the description, a zero byte, then the image. With "cover.jpg" in front
            // the zero is at 9, the description is the 9 bytes before it and the image starts at
            // 10. A value without a zero byte cannot be split and is skipped.
            const ByteVector raw = entry.second.binaryData();
            const int zero = raw.find('\0');
            if (zero < 0)
                continue;
            PicData p;
            p.description = String(raw.mid(0, uint(zero)), String::UTF8);
            p.data = raw.mid(uint(zero) + 1);
            p.mime = MimeFromData(p.data);
            p.type = ApeCoverType(entry.first);
            out.append(p);
        }
    }
    return out;
}

// Replaces the whole set, so an empty list removes the pictures. False means there was no file or
// no tag that could take them.
bool WritePictures(TaglibFileImpl* f, const QList<PicData>& pics)
{
    if (!f || !f->file)
        return false;
    if (TagLib::ID3v2::Tag* t = (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV) ? Id3v2Of(f) : nullptr) {
        t->removeFrames("APIC");
        for (const PicData& p : pics) {
            auto* apic = new TagLib::ID3v2::AttachedPictureFrame;
            apic->setTextEncoding(Id3Encoding());
            apic->setMimeType(String(p.mime.constData(), String::Latin1));
            apic->setPicture(p.data);
            // Types outside the table are moved to its nearest end: 25 becomes 20, -1 becomes 0.
            apic->setType(TagLib::ID3v2::AttachedPictureFrame::Type(qBound(0, p.type, 20)));
            apic->setDescription(p.description);
            // The tag takes ownership of the frame.
            t->addFrame(apic);
        }
        return true;
    }
    // Shared by FLAC files and Vorbis comments, which use the same picture structure. Whoever the
    // new object is added to owns it.
    auto makeFlacPicture = [](const PicData& p) {
        auto* pic = new TagLib::FLAC::Picture;
        pic->setMimeType(String(p.mime.constData(), String::Latin1));
        pic->setData(p.data);
        pic->setType(TagLib::FLAC::Picture::Type(qBound(0, p.type, 20)));
        pic->setDescription(p.description);
        return pic;
    };
    if (f->type == TAGLIB_TYPE_FLAC) {
        auto* flac = static_cast<TagLib::FLAC::File*>(f->file.get());
        flac->removePictures();
        for (const PicData& p : pics)
            flac->addPicture(makeFlacPicture(p));
        return true;
    }
    if (auto* x = XiphOf(f)) {
        x->removeAllPictures();
        for (const PicData& p : pics)
            x->addPicture(makeFlacPicture(p));
        return true;
    }
    if (auto* m = Mp4Of(f)) {
        // With nothing to store the item goes altogether, so that no empty cover list is left
        // behind.
        if (pics.isEmpty()) {
            m->removeItem("covr");
            return true;
        }
        TagLib::MP4::CoverArtList list;
        for (const PicData& p : pics) {
            // MP4 stores a format code in place of the MIME type, and a type not recognised here
            // is stored as JPEG. The picture type and description have no place in the item and
            // are dropped.
            const QByteArray mime = p.mime.toLower();
            const auto fmt = mime.contains("png") ? TagLib::MP4::CoverArt::PNG
                : mime.contains("gif") ? TagLib::MP4::CoverArt::GIF
                : mime.contains("bmp") ? TagLib::MP4::CoverArt::BMP : TagLib::MP4::CoverArt::JPEG;
            list.append(TagLib::MP4::CoverArt(fmt, p.data));
        }
        m->setItem("covr", TagLib::MP4::Item(list));
        return true;
    }
    if (auto* a = AsfOf(f)) {
        a->removeItem("WM/Picture");
        for (const PicData& p : pics) {
            TagLib::ASF::Picture pic;
            pic.setMimeType(String(p.mime.constData(), String::Latin1));
            pic.setPicture(p.data);
            pic.setType(TagLib::ASF::Picture::Type(qBound(0, p.type, 20)));
            pic.setDescription(p.description);
            a->addAttribute("WM/Picture", TagLib::ASF::Attribute(pic));
        }
        return true;
    }
    if (auto* ape = ApeOf(f)) {
        // The names are gathered first, since removing items inside the loop would invalidate its
        // iterator.
        StringList keys;
        for (const auto& entry : ape->itemListMap())
            if (entry.first.upper().startsWith("COVER ART"))
                keys.append(entry.first);
        for (const auto& k : keys)
            ape->removeItem(k);
        for (const PicData& p : pics) {
            const String key = String("COVER ART (") + kApeCoverNames[qBound(0, p.type, 20)] + ")";
            // Builds the layout ReadPictures splits again. The zero byte is needed even with an
            // empty description; without it the picture would be skipped on reading.
            ByteVector raw = p.description.data(String::UTF8);
            raw.append('\0');
            raw.append(p.data);
            // The last argument marks the value as binary, which keeps the image from being
            // treated as text.
            ape->setItem(key, TagLib::APE::Item(key, raw, true));
        }
        return true;
    }
    return false;
}

} // namespace

TaglibPicture* taglib_file_picture_new(TaglibFileHandle file, int* count)
{
    // Set before anything can fail, so that the early returns leave a count of 0 beside their
    // null.
    if (count)
        *count = 0;
    QList<PicData> pics;
    try {
        pics = ReadPictures(file);
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return nullptr;
    }
    // Null covers both no pictures and a failed read; the caller cannot tell them apart.
    if (pics.isEmpty())
        return nullptr;
    auto* arr = new TaglibPicture[size_t(pics.size())];
    for (int i = 0; i < pics.size(); ++i) {
        const PicData& p = pics[i];
        TaglibPicture& t = arr[i];
        // A type worked out from the bytes serves only to choose the format. The mimeType handed
        // out stays null when the tag named none.
        const QByteArray mime = p.mime.isEmpty() ? MimeFromData(p.data) : p.mime;
        // 1 is PNG and 0 is any other kind, so a GIF is told apart only by its MIME type.
        t.format = (mime.toLower().contains("png") || p.data.startsWith("\x89PNG")) ? 1 : 0;
        t.size = p.data.size();
        // At least one byte is allocated, so data is never null, even for a picture of size 0.
        t.data = new unsigned char[t.size ? t.size : 1];
        if (t.size)
            std::memcpy(t.data, p.data.data(), t.size);
        t.pictureType = p.type;
        t.mimeType = DupString(p.mime, true);
        t.description = DupString(ToUtf8(p.description), true);
    }
    if (count)
        *count = int(pics.size());
    return arr;
}

// The count must be the one taglib_file_picture_new gave: a smaller one leaks the buffers of the
// rest, a larger one reads past the array. Null strings need no test, as delete[] accepts them.
void taglib_file_picture_free(TaglibPicture* pictures, int count)
{
    if (!pictures)
        return;
    for (int i = 0; i < count; ++i) {
        delete[] pictures[i].data;
        delete[] pictures[i].mimeType;
        delete[] pictures[i].description;
    }
    delete[] pictures;
}

int taglib_file_set_pictures(TaglibFileHandle file, const TaglibPicture* pictures, int count)
{
    if (!file || !file->file)
        return 0;
    DropReadIndex(file);
    QList<PicData> pics;
    // A null array or a count of 0 leaves the list empty, which makes the call remove the
    // pictures.
    for (int i = 0; pictures && i < count; ++i) {
        const TaglibPicture& t = pictures[i];
        PicData p;
        // Copies the bytes, so the caller may release its array after the call. Null data counts
        // as size 0 whatever the size field says.
        p.data = ByteVector(reinterpret_cast<const char*>(t.data), t.data ? t.size : 0);
        p.mime = t.mimeType ? QByteArray(t.mimeType) : QByteArray();
        // Without a MIME type the format decides, in the numbering the reading side uses: 1 is
        // PNG, anything else is taken as JPEG.
        if (p.mime.isEmpty())
            p.mime = t.format == 1 ? "image/png" : "image/jpeg";
        p.type = t.pictureType;
        p.description = t.description ? String(t.description, String::UTF8) : String();
        pics.append(p);
    }
    try {
        return WritePictures(file, pics) ? 1 : 0;
    } catch (...) {
        // Exceptions end here and become 0, so none reaches the caller. The old pictures may
        // already be gone by then, as WritePictures removes them first.
        LogCaught();
        return 0;
    }
}

