/*
 * Reads and changes the frames of an ID3v2 tag held in memory, looked up by four-character id.
 * Readers go through Id3FrameList, which answers from the read index while that was built from the
 * same tag, and otherwise from the tag itself. The calls that edit frames through a file handle
 * drop the index first, because it points into the maps they are about to change. One process-wide
 * number, turned into TagLib's type by Id3Encoding, is the encoding given to new text frames. A
 * missing tag gives an empty or zero result, not an error.
 */
#include "tags/TaglibBindingInternal.h"
#include "tags/Id3v1Comment.h"
#include "core/Logging.h"

#include <QByteArrayList>

// The ID3v2 calls: the text encoding they write, frame counts, user texts,
// lyrics and popularimeters; and the frames the keyed calls read and write.
using TagLib::ByteVector;
using TagLib::String;
using TagLib::StringList;

namespace tagbinding {

// Atomic, so that one thread may change the setting while another builds a frame.
std::atomic<int> g_id3v2Encoding{1};

String::Type Id3Encoding()
{
    switch (g_id3v2Encoding.load()) {
    case 0: return String::Latin1;
    case 2: return String::UTF16BE;
    case 3: return String::UTF8;
    case 4: return String::UTF16LE;
    // 1 has no case of its own and lands here, as the default.
    default: return String::UTF16;
    }
}

const TagLib::ID3v2::FrameList& Id3FrameList(TaglibFileImpl* f, TagLib::ID3v2::Tag* t, const char* id)
{
    // The result is a reference, so the empty answer has to outlive the call.
    static const TagLib::ID3v2::FrameList none;
    if (!t)
        return none;
    // The index counts only for the tag it was built from; a list of another tag must not be
    // answered here.
    if (f && f->indexed && f->index.id3Tag == t) {
        const quint32 key = Id4(id);
        for (const auto& e : f->index.entries)
            if (e.id == key)
                return *static_cast<const TagLib::ID3v2::FrameList*>(e.value);
        // The index holds the ids the tag had, so an id not found in it means no frames, and the
        // tag need not be asked.
        return none;
    }
    return t->frameList(ByteVector(id, 4));
}

String Id3FrameText(TaglibFileImpl* f, TagLib::ID3v2::Tag* t, const char* id)
{
    const auto& list = Id3FrameList(f, t, id);
    if (list.isEmpty())
        return EmptyString();
    // Only the first frame of the id is read. A user text frame is kept out of the joining because
    // its field list starts with the description, which would end up in the value. Frames of other
    // kinds give TagLib's own text form.
    auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(list.front());
    if (text && !dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(text))
        return Joined(f, text->fieldList());
    return list.front()->toString();
}

void Id3SetText(TagLib::ID3v2::Tag* t, const ByteVector& id, const String& value)
{
    if (!t || id.size() != 4)
        return;
    // The old frames go first, so a set replaces however many there were, and an empty value ends
    // up as a plain removal.
    t->removeFrames(id);
    if (value.isEmpty())
        return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, Id3Encoding());
    frame->setText(value);
    // The tag owns the frame from here on and deletes it.
    t->addFrame(frame);
}

// The index is the position among the TXXX frames, counted from 0. Null means a missing tag, an
// index out of range or a frame TagLib holds as another class. The tag keeps ownership, so the
// pointer is good only until that frame is removed.
TagLib::ID3v2::UserTextIdentificationFrame* UserTextFrame(TaglibFileImpl* f, TagLib::ID3v2::Tag* t, int index)
{
    if (!t || index < 0)
        return nullptr;
    const auto& list = Id3FrameList(f, t, "TXXX");
    if (index >= int(list.size()))
        return nullptr;
    auto it = list.begin();
    std::advance(it, index);
    return dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(*it);
}

} // namespace tagbinding

using namespace tagbinding;

void taglib_id3v2_set_default_text_encoding(int encoding)
{
    // A number outside 0 to 4 falls back to UTF-16: 7 is stored as 1.
    g_id3v2Encoding = (encoding >= 0 && encoding <= 4) ? encoding : 1;
    // Has to follow the store, since Id3Encoding reads the new number. The factory then uses the
    // same encoding for the text frames it creates.
    TagLib::ID3v2::FrameFactory::instance()->setDefaultTextEncoding(Id3Encoding());
}

int taglib_id3v2_framecount(TaglibFileHandle file, const QByteArray& frameId)
{
    auto* t = Id3v2Of(file);
    // The length check comes before the look-up, which reads four bytes from the bare pointer.
    if (!t || frameId.size() != 4)
        return 0;
    return int(Id3FrameList(file, t, frameId.constData()).size());
}

QByteArray taglib_id3v2_getUserText(TaglibFileHandle file, int index)
{
    auto* frame = UserTextFrame(file, Id3v2Of(file), index);
    if (!frame)
        return QByteArray();
    const StringList fields = frame->fieldList();
    // Field 0 is the description and field 1 the first value; a frame with a description alone
    // gives an empty answer.
    return fields.size() > 1 ? ToUtf8(fields[1]) : QByteArray();
}

QByteArray taglib_id3v2_getUserTextDescription(TaglibFileHandle file, int index)
{
    auto* frame = UserTextFrame(file, Id3v2Of(file), index);
    return frame ? ToUtf8(frame->description()) : QByteArray();
}

// Later frames move down by one after a removal. To delete frames 0 and 2, start with 2, or the
// second call hits the wrong frame.
void taglib_id3v2_deleteUserText(TaglibFileHandle file, int index)
{
    DropReadIndex(file);
    auto* t = Id3v2Of(file);
    if (auto* frame = UserTextFrame(file, t, index))
        t->removeFrame(frame, true);
}

void taglib_id3v2_setUserText(TaglibFileHandle file, const QByteArray& description, const QByteArray& value)
{
    DropReadIndex(file);
    auto* t = Id3v2Of(file);
    if (!t)
        return;
    const String desc = FromUtf8(description);
    const String v = FromUtf8(value);
    // Walks the positions until UserTextFrame answers null. Descriptions are compared without
    // regard to case, and the first match ends the call.
    for (int i = 0; auto* frame = UserTextFrame(file, t, i); ++i) {
        if (frame->description().upper() != desc.upper())
            continue;
        const StringList fields = frame->fieldList();
        if (v.isEmpty()) {
            // This deletes the frame, so neither it nor its position may be used again; the return
            // below sees to that.
            t->removeFrame(frame, true);
        } else if (fields.size() != 2 || fields[1] != v) {
            // An unchanged value leaves the frame as it is.
            frame->setTextEncoding(Id3Encoding());
            // Replaces the value and keeps the frame's description, so the spelling already in the
            // tag stays.
            frame->setText(v);
        }
        return;
    }
    if (!v.isEmpty())
        t->addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(desc, StringList(v), Id3Encoding()));
}

// A frame in the wanted language wins, even with empty text. With frames "deu" and "eng", asking
// for "fra" gives the "deu" text, as the first. Only that second path can fall back to the APE
// item.
QByteArray taglib_id3v2_getLyrics(TaglibFileHandle file, const QByteArray& language)
{
    auto* t = Id3v2Of(file);
    if (!t)
        return QByteArray();
    TagLib::ID3v2::UnsynchronizedLyricsFrame* first = nullptr;
    for (auto* frame : Id3FrameList(file, t, "USLT")) {
        auto* uslt = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame);
        if (!uslt)
            continue;
        if (!first)
            first = uslt;
        if (QByteArray(uslt->language().data(), int(uslt->language().size())).compare(language, Qt::CaseInsensitive) == 0)
            return ToUtf8(uslt->text());
    }
    return ToUtf8(MpegApeFallback(file, first ? first->text() : TagLib::String(), "USLT"));
}

void taglib_id3v2_setLyrics(TaglibFileHandle file, const QByteArray& language, const QByteArray& text)
{
    DropReadIndex(file);
    auto* t = Id3v2Of(file);
    if (!t)
        return;
    MpegApeMirror(file, "USLT", FromUtf8(text));
    // The lyrics go where the getter reads them (the frame in that language,
    // else the first): the frame keeps its language and description, and
    // lyrics in other languages stay.
    TagLib::ID3v2::UnsynchronizedLyricsFrame* read = nullptr;
    for (auto* frame : t->frameList("USLT")) {
        auto* uslt = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame);
        if (!uslt)
            continue;
        if (!read)
            read = uslt;
        if (QByteArray(uslt->language().data(), int(uslt->language().size())).compare(language, Qt::CaseInsensitive) == 0) {
            read = uslt;
            break;
        }
    }
    if (read && text.isEmpty()) {
        // Leaving the loop before removing matters: the loop walks the very list the frame is
        // taken from.
        t->removeFrame(read, true);
        return;
    }
    if (read) {
        read->setText(FromUtf8(text));
        return;
    }
    if (text.isEmpty())
        return;
    auto* uslt = new TagLib::ID3v2::UnsynchronizedLyricsFrame(Id3Encoding());
    // The language field is exactly three bytes: "english" is cut to "eng", "en" is filled up to
    // "enX" and an empty one becomes "XXX".
    uslt->setLanguage(ByteVector(language.left(3).leftJustified(3, 'X').constData(), 3));
    uslt->setText(FromUtf8(text));
    t->addFrame(uslt);
}

// One address per line, in frame order.
QByteArray taglib_id3v2_getPopularimeterEmails(TaglibFileHandle file)
{
    auto* t = Id3v2Of(file);
    if (!t)
        return QByteArray();
    QByteArrayList owners;
    for (auto* frame : Id3FrameList(file, t, "POPM"))
        if (auto* popm = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(frame))
            owners.append(ToUtf8(popm->email()));
    return owners.join('\n');
}

// 0 stands both for a stored rating of 0 and for an owner without a frame. Owners are compared
// without regard to case.
int taglib_id3v2_getPopularimeterRating(TaglibFileHandle file, const QByteArray& owner)
{
    auto* t = Id3v2Of(file);
    if (!t)
        return 0;
    const String o = FromUtf8(owner);
    for (auto* frame : Id3FrameList(file, t, "POPM"))
        if (auto* popm = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(frame))
            if (popm->email().upper() == o.upper())
                return popm->rating();
    return 0;
}

void taglib_id3v2_setPopularimeterRating(TaglibFileHandle file, const QByteArray& owner, int rating)
{
    DropReadIndex(file);
    auto* t = Id3v2Of(file);
    if (!t)
        return;
    const String o = FromUtf8(owner);
    // The rating is one byte in the frame, so 300 is stored as 255 and -5 as 0.
    const int r = qBound(0, rating, 255);
    for (auto* frame : t->frameList("POPM")) {
        if (auto* popm = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(frame)) {
            if (popm->email().upper() == o.upper()) {
                // Only the rating changes; the play counter and the owner's spelling stay.
                popm->setRating(r);
                return;
            }
        }
    }
    auto* popm = new TagLib::ID3v2::PopularimeterFrame;
    popm->setEmail(o);
    popm->setRating(r);
    popm->setCounter(0);
    t->addFrame(popm);
}

void taglib_id3v2_deleteAllPopularimeterRatings(TaglibFileHandle file)
{
    DropReadIndex(file);
    if (auto* t = Id3v2Of(file))
        t->removeFrames("POPM");
}

int taglib_id3v2_version(TaglibFileHandle file)
{
    if (!file || !file->file || file->type != TAGLIB_TYPE_MPEG)
        return 0;
    // ID3v2Tag can hand out a tag the file does not have, so its presence is asked first.
    auto* mpeg = static_cast<TagLib::MPEG::File*>(file->file.get());
    if (!mpeg->hasID3v2Tag())
        return 0;
    return int(mpeg->ID3v2Tag()->header()->majorVersion());
}

bool taglib_mpeg_keep_id3v1_comment(TaglibFileHandle file, const QString& comment)
{
    if (!file || !file->file || file->type != TAGLIB_TYPE_MPEG)
        return false;
    try {
        auto* mpeg = static_cast<TagLib::MPEG::File*>(file->file.get());
        const QByteArray bytes = Id3v1CommentBytes(*mpeg);
        // A blank comment ends the call before the read index is dropped.
        if (bytes.trimmed().isEmpty())
            return false;
        DropReadIndex(file);
        TagLib::ID3v2::Tag* t = Id3v2Of(file);
        return t && KeepId3v1Comment(*t, bytes, comment, Id3Encoding());
    } catch (...) {
        LogCaught();
        return false;
    }
}

QByteArray taglib_id3v1_genre_name(int index)
{
    // Genres are one byte in ID3v1; a number without a name in TagLib's table gives an empty text.
    if (index < 0 || index > 255)
        return QByteArray();
    return ToUtf8(TagLib::ID3v1::genre(index));
}

