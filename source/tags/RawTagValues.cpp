/*
 * Parses the text values of Ogg, FLAC, MP4 and WMA tags straight from their bytes, since TagLib's
 * copy of a text ends at its first NUL character. The parsers take a read function, so that they
 * work alike on a path, on a file TagLib has open and on bytes in memory. Their results serve to
 * log such values and to put the whole ones back into TagLib's tag, provided that the tag still
 * holds what was read. Functions that take a path beside the TagLib file compare with what is on
 * disk, so those that restore something must run before the save overwrites it. Further steps keep
 * the order of WMA values, the spelling of APE keys and the full date of ID3v2.2 tags.
 */
#include "tags/RawTagValues.h"

#include "core/Logging.h"
#include "tags/TagText.h"
#include "tags/VorbisCommentRaw.h"

#include <QFile>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/apetag.h>
#include <taglib/asffile.h>
#include <taglib/mpcfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/asftag.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfile.h>
#include <taglib/trueaudiofile.h>
#include <taglib/unknownframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <cstring>
#include <vector>

namespace {

const char* const kSender = "RawTagValues";

// A tag block larger than this is not read: real ones (pictures included)
// stay far below, and a broken length must not make us allocate gigabytes.
constexpr qint64 kMaxBlockBytes = 64LL << 20;
// The caller guarantees that the bytes are there, at most 8 of them. The cast to quint8 keeps a
// byte from 0x80 up from being sign-extended over the others. 00 00 01 2C gives 300.
quint64 BigEndian(const char* p, int bytes)
{
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

// Runs from the last byte down, as that one is the most significant: 2C 01 gives 300.
quint64 LittleEndian(const char* p, int bytes)
{
    quint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(p[i]);
    return v;
}

// A TagLib text of a value with NULs: built in pieces, as a TagLib text made
// from bytes ends at their first NUL, while one added as a character stays.
TagLib::String ToTagLib(const QString& text)
{
    // Splitting yields at least one part, even for an empty text, so first() is valid. "a", NUL,
    // "b" becomes "a", then the character 0, then "b".
    const QStringList parts = text.split(QChar(u'\0'));
    TagLib::String s = tagtext::ToTag(parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        s += wchar_t(0);
        s += tagtext::ToTag(parts[i]);
    }
    return s;
}

QString FromTagLib(const TagLib::String& s) { return tagtext::FromTag(s); }

// ---- MP4 ----------------------------------------------------------------------

struct TBox {
    // Offsets count from the start of whatever the reader covers: the file for FindBox, the byte
    // array for BoxIn.
    qint64 start = 0;  // of its header
    qint64 body = 0;   // of its content
    qint64 end = 0;
    QByteArray type;
};

// The box at pos within [pos, end); false where none fits.
bool BoxAt(const TRawReadAt& at, qint64 pos, qint64 end, TBox& box)
{
    if (pos + 8 > end)
        return false;
    // 16 bytes are asked for so that a 64-bit size comes with the same read. Fewer are fine near
    // the end, as long as the 8 bytes of size and type are there.
    const QByteArray h = at(pos, 16);
    if (h.size() < 8)
        return false;
    const quint64 size32 = BigEndian(h.constData(), 4);
    qint64 size = qint64(size32);
    qint64 header = 8;
    // A 32-bit size of 1 means that the real size follows the type as 64 bits, which makes the
    // header 16 bytes long. It is compared while still unsigned, so that a huge value cannot turn
    // negative in the cast.
    if (size32 == 1) {
        if (h.size() < 16)
            return false;
        const quint64 size64 = BigEndian(h.constData() + 8, 8);
        if (size64 > quint64(end))
            return false;
        size = qint64(size64);
        header = 16;
    } else if (size32 == 0) {
        // A size of 0 means that the box reaches to the end of the range around it.
        size = end - pos;
    }
    // Refusing a size below the header's own length also makes each accepted box end behind its
    // start, which is what lets the loops over boxes advance. A size field of 4, for one, ends the
    // walk.
    if (size < header || pos + size > end)
        return false;
    box = {pos, pos + header, pos + size, h.mid(4, 4)};
    return true;
}

// The first box of that type among the boxes in [from, end).
bool FindBox(const TRawReadAt& at, qint64 from, qint64 end, const char* type, TBox& found)
{
    TBox box;
    // The walk ends at the first box that does not fit, so boxes behind a broken one are not
    // found.
    for (qint64 pos = from; BoxAt(at, pos, end, box); pos = box.end)
        if (box.type == type) {
            found = box;
            return true;
        }
    return false;
}

// The same within bytes already read.
bool BoxIn(const QByteArray& b, qint64 pos, qint64 end, TBox& box)
{
    return BoxAt([&b](qint64 p, qint64 n) { return b.mid(p, n); }, pos, end, box);
}

QString Mp4Text(const QByteArray& data, quint32 type)
{
    // Type 1 is UTF-8 and type 2 is UTF-16 with the high byte first; an odd last byte of the
    // latter is dropped. NULs inside the text stay.
    if (type == 1)
        return QString::fromUtf8(data);
    if (type == 2) {
        QString s;
        for (qsizetype i = 0; i + 1 < data.size(); i += 2)
            s += QChar(char16_t(BigEndian(data.constData() + i, 2)));
        return s;
    }
    return QString();
}

// The text values of one ilst item (its boxes in [from, end) of b).
void Mp4ItemValues(const QByteArray& b, const QByteArray& name, qint64 from, qint64 end, QList<TRawTagValue>& out)
{
    // Latin-1 maps each byte of the name to one character, so names starting with the byte 0xA9
    // survive. The result has to equal TagLib's item key, because RestoreMp4 looks it up there.
    QString key = QString::fromLatin1(name);
    QString mean, itemName;
    TBox box;
    // Gathered without a key first: the key of a "----" item depends on its mean and name boxes,
    // which are known for certain only after the loop.
    QList<TRawTagValue> values;
    for (qint64 pos = from; BoxIn(b, pos, end, box); pos = box.end) {
        const QByteArray content = b.mid(box.body, box.end - box.body);
        if (box.type == "mean" && content.size() >= 4)
            mean = QString::fromUtf8(content.mid(4));
        else if (box.type == "name" && content.size() >= 4)
            itemName = QString::fromUtf8(content.mid(4));
        else if (box.type == "data" && content.size() >= 8) {
            // The content is one byte, a 3-byte type, 4 more bytes and then the text. 00 00 00 01,
            // 00 00 00 00, "Hi" gives type 1 and the text "Hi". Other types, such as numbers and
            // pictures, are passed over. The place given to the value has no meaning for MP4.
            const quint32 type = quint32(BigEndian(content.constData() + 1, 3));
            if (type == 1 || type == 2)
                values.append({QString(), Mp4Text(content.mid(8), type), TAsfPlace::ExtendedContentDescription});
        }
    }
    // A free-form item gets the key "----:mean:name", so that two of them with different names do
    // not fall together.
    if (name == "----")
        key = QStringLiteral("----:") + mean + QLatin1Char(':') + itemName;
    for (TRawTagValue& v : values) {
        v.Key = key;
        out.append(v);
    }
}

// ---- WMA ----------------------------------------------------------------------

struct TGuid {
    // Holds the 16 bytes in file order, so that memcmp against the header's bytes is enough.
    unsigned char b[16];
};

const TGuid kAsfHeader{{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
const TGuid kContentDescription{{0x33, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
const TGuid kExtendedContentDescription{{0x40, 0xA4, 0xD0, 0xD2, 0x07, 0xE3, 0xD2, 0x11, 0x97, 0xF0, 0x00, 0xA0, 0xC9, 0x5E, 0xA8, 0x50}};
const TGuid kHeaderExtension{{0xB5, 0x03, 0xBF, 0x5F, 0x2E, 0xA9, 0xCF, 0x11, 0x8E, 0xE3, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65}};
const TGuid kMetadata{{0xEA, 0xCB, 0xF8, 0xC5, 0xAF, 0x5B, 0x77, 0x48, 0x84, 0x67, 0xAA, 0x8C, 0x44, 0xFA, 0x4C, 0xCA}};
const TGuid kPadding{{0x74, 0xD4, 0x06, 0x18, 0xDF, 0xCA, 0x09, 0x45, 0xA4, 0xBA, 0x9A, 0xAB, 0xCB, 0x96, 0xAA, 0xE8}};
const TGuid kMetadataLibrary{{0x94, 0x1C, 0x23, 0x44, 0x98, 0x94, 0xD1, 0x49, 0xA1, 0x41, 0x1D, 0x13, 0x4E, 0x45, 0x70, 0x54}};

// A UTF-16LE text of a WMA header without its terminating NULs.
QString AsfText(const QByteArray& data)
{
    // Works on pairs of bytes, so an odd last byte is ignored. NULs at the end are terminators and
    // go, while those in the middle stay: "A", NUL, "B", NUL becomes "A", NUL, "B".
    QString s(data.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QChar(char16_t(LittleEndian(data.constData() + 2 * i, 2)));
    while (s.endsWith(QChar(u'\0')))
        s.chop(1);
    return s;
}

// The objects in [from, end) of the header's bytes: (GUID at, body, end).
template <class Fn>
void ForEachAsfObject(const QByteArray& h, qint64 from, qint64 end, Fn fn)
{
    // An object is a 16-byte GUID, an 8-byte size that counts these 24 bytes too, and the content.
    // The lower bound on the size keeps the loop moving; the upper one is checked unsigned against
    // the rest of the range, so no object reaches past it. A bad size ends the walk, with the
    // objects before it already handled.
    for (qint64 pos = from; pos + 24 <= end;) {
        const quint64 size = LittleEndian(h.constData() + pos + 16, 8);
        if (size < 24 || size > quint64(end - pos))
            return;
        fn(h.constData() + pos, pos + 24, pos + qint64(size));
        pos += qint64(size);
    }
}

void AsfContentDescription(const QByteArray& h, qint64 body, qint64 end, QList<TRawTagValue>& out)
{
    // The order is that of the lengths in the object, and the names are the keys that RestoreAsf
    // pairs with TagLib's getters and setters. A change has to be made in both places.
    static const char* const names[] = {"Title", "Author", "Copyright", "Description", "Rating"};
    if (body + 10 > end)
        return;
    // Five 2-byte lengths come first, hence 10 bytes, then the five texts one after another.
    qint64 pos = body + 10;
    for (int i = 0; i < 5; ++i) {
        const qint64 length = qint64(LittleEndian(h.constData() + body + 2 * i, 2));
        if (pos + length > end)
            return;
        const QString text = AsfText(h.mid(pos, length));
        // An empty text yields no entry, but its length still counts for the position of the next
        // one.
        if (!text.isEmpty())
            out.append({QLatin1String(names[i]), text, TAsfPlace::ContentDescription});
        pos += length;
    }
}

void AsfExtendedContentDescription(const QByteArray& h, qint64 body, qint64 end, QList<TRawTagValue>& out, bool withBinary)
{
    if (body + 2 > end)
        return;
    const int count = int(LittleEndian(h.constData() + body, 2));
    qint64 pos = body + 2;
    for (int i = 0; i < count; ++i) {
        if (pos + 2 > end)
            return;
        const qint64 nameLength = qint64(LittleEndian(h.constData() + pos, 2));
        // The extra 4 bytes are the value's type and length, which stand behind the name.
        if (pos + 2 + nameLength + 4 > end)
            return;
        const QString name = AsfText(h.mid(pos + 2, nameLength));
        pos += 2 + nameLength;
        const int type = int(LittleEndian(h.constData() + pos, 2));
        const qint64 valueLength = qint64(LittleEndian(h.constData() + pos + 2, 2));
        pos += 4;
        if (pos + valueLength > end)
            return;
        // Type 0 is text and type 1 plain bytes, which are handed out just for callers that ask
        // for them. Values of other types give no entry, yet the position moves over them so that
        // the next record is read from its start.
        if (type == 0)
            out.append({name, AsfText(h.mid(pos, valueLength)), TAsfPlace::ExtendedContentDescription});
        else if (type == 1 && withBinary)
            out.append({name, QString(), TAsfPlace::ExtendedContentDescription, true, h.mid(pos, valueLength)});
        pos += valueLength;
    }
}

// The metadata object and the metadata library share their record layout.
void AsfMetadataRecords(const QByteArray& h, qint64 body, qint64 end, TAsfPlace place, QList<TRawTagValue>& out, bool withBinary)
{
    if (body + 2 > end)
        return;
    const int count = int(LittleEndian(h.constData() + body, 2));
    qint64 pos = body + 2;
    for (int i = 0; i < count; ++i) {
        // A record starts with 12 fixed bytes: 4 that are not needed here, the name's length at 4,
        // the type at 6 and the data's length at 8. Name and data follow.
        if (pos + 12 > end)
            return;
        const qint64 nameLength = qint64(LittleEndian(h.constData() + pos + 4, 2));
        const int type = int(LittleEndian(h.constData() + pos + 6, 2));
        const qint64 dataLength = qint64(LittleEndian(h.constData() + pos + 8, 4));
        pos += 12;
        // The data length has 32 bits, but the sum is made in 64 and cannot overflow.
        if (pos + nameLength + dataLength > end)
            return;
        const QString name = AsfText(h.mid(pos, nameLength));
        if (type == 0)
            out.append({name, AsfText(h.mid(pos + nameLength, dataLength)), place});
        else if (type == 1 && withBinary)
            out.append({name, QString(), place, true, h.mid(pos + nameLength, dataLength)});
        pos += nameLength + dataLength;
    }
}

// ---- restoring whole values ------------------------------------------------------

bool SameCut(const QStringList& now, const QStringList& whole)
{
    // Tells whether TagLib's values are still those it read: as many as in the file, each equal to
    // the file's value up to its NUL. With "Rock", NUL, "Pop" in the file, "Rock" passes and may
    // be restored; "Jazz", set by a caller, does not.
    if (now.size() != whole.size())
        return false;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (now[i] != CutAtNul(whole[i]))
            return false;
    return true;
}

QStringList Texts(const TagLib::StringList& list)
{
    QStringList l;
    for (const TagLib::String& s : list)
        l << FromTagLib(s);
    return l;
}

TagLib::StringList TagLibTexts(const QStringList& list)
{
    TagLib::StringList l;
    for (const QString& s : list)
        l.append(ToTagLib(s));
    return l;
}

int RestoreXiph(TagLib::Ogg::XiphComment* comment, const TNulValues& values)
{
    int restored = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const TagLib::String key = tagtext::ToTag(it.key());
        const auto& map = comment->fieldListMap();
        const auto found = map.find(key);
        // A field removed or set anew is a change that stays.
        if (found == map.end() || !SameCut(Texts(found->second), it.value()))
            continue;
        // All values of the key go and come back in file order, those without a NUL included,
        // because NulValuesOf lists each value of such a key. Adding must not replace, or just the
        // last one would remain.
        comment->removeFields(key);
        for (const QString& v : it.value())
            comment->addField(key, ToTagLib(v), false);
        ++restored;
    }
    return restored;
}

int RestoreMp4(TagLib::MP4::Tag* tag, const TNulValues& values)
{
    int restored = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const TagLib::String key = tagtext::ToTag(it.key());
        if (!tag->contains(key))
            continue;
        const TagLib::MP4::Item now = tag->item(key);
        if (!SameCut(Texts(now.toStringList()), it.value()))
            continue;
        TagLib::MP4::Item whole(TagLibTexts(it.value()));
        // The new item does not know the data type of the old one, so it is carried over;
        // otherwise the value might be written as another type than it had.
        whole.setAtomDataType(now.atomDataType());
        tag->setItem(key, whole);
        ++restored;
    }
    return restored;
}

int RestoreAsf(TagLib::ASF::Tag* tag, const QList<TRawTagValue>& raw)
{
    int restored = 0;
    // The content description's fields.
    using Getter = TagLib::String (TagLib::ASF::Tag::*)() const;
    using Setter = void (TagLib::ASF::Tag::*)(const TagLib::String&);
    // Ties each name given by AsfContentDescription to the TagLib accessors of the same field.
    // These fields are not in TagLib's attribute map, so they need a path of their own.
    const struct {
        const char* name;
        Getter get;
        Setter set;
    } fields[] = {{"Title", &TagLib::ASF::Tag::title, &TagLib::ASF::Tag::setTitle},
                  {"Author", &TagLib::ASF::Tag::artist, &TagLib::ASF::Tag::setArtist},
                  {"Copyright", &TagLib::ASF::Tag::copyright, &TagLib::ASF::Tag::setCopyright},
                  {"Description", &TagLib::ASF::Tag::comment, &TagLib::ASF::Tag::setComment},
                  {"Rating", &TagLib::ASF::Tag::rating, &TagLib::ASF::Tag::setRating}};
    for (const TRawTagValue& v : raw) {
        if (v.Place != TAsfPlace::ContentDescription || !v.Value.contains(QChar(u'\0')))
            continue;
        for (const auto& f : fields)
            if (v.Key == QLatin1String(f.name) && FromTagLib((tag->*f.get)()) == CutAtNul(v.Value)) {
                (tag->*f.set)(ToTagLib(v.Value));
                ++restored;
            }
    }
    // The attributes, every text value of a name in reading order.
    TNulValues attributes;
    // TagLib keeps one list per name, whichever header object a value came from. The raw values of
    // the three other places are therefore compared together.
    QList<TRawTagValue> inAttributes;
    for (const TRawTagValue& v : raw)
        if (v.Place != TAsfPlace::ContentDescription)
            inAttributes << v;
    attributes = NulValuesOf(inAttributes);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const TagLib::String name = tagtext::ToTag(it.key());
        if (!tag->contains(name))
            continue;
        TagLib::ASF::AttributeList list = tag->attribute(name);
        // Just the text attributes are collected, so that numbers or pictures under the same name
        // do not upset the comparison with the raw texts.
        QStringList now;
        for (const auto& a : list)
            if (a.type() == TagLib::ASF::Attribute::UnicodeType)
                now << FromTagLib(a.toString());
        if (!SameCut(now, it.value()))
            continue;
        // Cannot run past the raw values: SameCut has found as many of them as there are text
        // attributes, and this loop visits the same ones.
        qsizetype i = 0;
        for (auto& a : list) {
            if (a.type() != TagLib::ASF::Attribute::UnicodeType)
                continue;
            TagLib::ASF::Attribute whole(ToTagLib(it.value().at(i++)));
            // A freshly made attribute has neither the language nor the stream of the one it
            // replaces.
            whole.setLanguage(a.language());
            whole.setStream(a.stream());
            a = whole;
        }
        tag->setAttribute(name, list);
        ++restored;
    }
    return restored;
}

TRawReadAt ReaderOf(QFile& f)
{
    // Refers to the QFile, which must outlive the reader. A read near the end may return fewer
    // bytes than asked for, so callers compare sizes.
    return [&f](qint64 pos, qint64 length) {
        if (pos < 0 || length <= 0 || !f.seek(pos))
            return QByteArray();
        return f.read(length);
    };
}

TRawReadAt ReaderOf(TagLib::File* file)
{
    return [file](qint64 pos, qint64 length) {
        if (pos < 0 || length <= 0 || pos > qint64(file->length()))
            return QByteArray();
        // Moves the read position of TagLib's file, which is why each read seeks first.
        file->seek(long(pos), TagLib::File::Beginning);
        const TagLib::ByteVector v = file->readBlock((unsigned long)(length));
        return QByteArray(v.data(), int(v.size()));
    };
}

} // namespace

std::optional<QList<TRawTagValue>> ReadRawMp4Items(const TRawReadAt& at, qint64 fileLength)
{
    // The item list sits at moov, udta, meta, ilst. Without one of them the result is nullopt,
    // which callers can tell from a list that holds no texts.
    TBox moov, udta, meta, ilst;
    if (!FindBox(at, 0, fileLength, "moov", moov) || !FindBox(at, moov.body, moov.end, "udta", udta)
        || !FindBox(at, udta.body, udta.end, "meta", meta))
        return std::nullopt;
    // A meta box holds a version and flags before its boxes.
    if (!FindBox(at, meta.body + 4, meta.end, "ilst", ilst) || ilst.end - ilst.start > kMaxBlockBytes)
        return std::nullopt;
    // The whole list is read at once and its items are parsed from memory. A short read counts as
    // failure, as offsets could point behind the bytes.
    const QByteArray b = at(ilst.body, ilst.end - ilst.body);
    if (b.size() != ilst.end - ilst.body)
        return std::nullopt;
    QList<TRawTagValue> out;
    TBox item;
    for (qint64 pos = 0; BoxIn(b, pos, b.size(), item); pos = item.end)
        Mp4ItemValues(b, item.type, item.body, item.end, out);
    return out;
}

std::optional<QList<TRawTagValue>> ReadRawAsfValues(const TRawReadAt& at, qint64 fileLength, bool withBinary)
{
    // The header object begins with 30 bytes: GUID, 8-byte size and 6 bytes more. Its inner
    // objects start right after them.
    const QByteArray head = at(0, 30);
    if (head.size() < 30 || std::memcmp(head.constData(), kAsfHeader.b, 16) != 0)
        return std::nullopt;
    const quint64 size = LittleEndian(head.constData() + 16, 8);
    if (size < 30 || qint64(size) > fileLength || qint64(size) > kMaxBlockBytes)
        return std::nullopt;
    const QByteArray h = at(0, qint64(size));
    if (h.size() != qint64(size))
        return std::nullopt;
    // One list for each kind of object, so that the result has a fixed order (content description,
    // extended description, metadata, metadata library) however the objects lie in the file.
    QList<TRawTagValue> byPlace[4];
    auto is = [](const char* at, const TGuid& g) { return std::memcmp(at, g.b, 16) == 0; };
    ForEachAsfObject(h, 30, h.size(), [&](const char* guid, qint64 body, qint64 end) {
        if (is(guid, kContentDescription)) {
            AsfContentDescription(h, body, end, byPlace[0]);
        } else if (is(guid, kExtendedContentDescription)) {
            AsfExtendedContentDescription(h, body, end, byPlace[1], withBinary);
        } else if (is(guid, kHeaderExtension) && body + 22 <= end) {
            // The header extension has 22 bytes of its own fields, followed by objects built like
            // the outer ones.
            ForEachAsfObject(h, body + 22, end, [&](const char* inner, qint64 innerBody, qint64 innerEnd) {
                if (is(inner, kMetadata))
                    AsfMetadataRecords(h, innerBody, innerEnd, TAsfPlace::Metadata, byPlace[2], withBinary);
                else if (is(inner, kMetadataLibrary))
                    AsfMetadataRecords(h, innerBody, innerEnd, TAsfPlace::MetadataLibrary, byPlace[3], withBinary);
            });
        }
    });
    QList<TRawTagValue> out;
    for (const auto& place : byPlace)
        out << place;
    return out;
}

std::optional<QList<TRawTagValue>> ReadRawTagValues(const TRawReadAt& at, qint64 length)
{
    // The content decides, not the file's extension. "ID3" goes to the Vorbis comment reader as
    // well, because a FLAC stream may have an ID3v2 tag in front of it.
    const QByteArray head = at(0, 16);
    if (head.startsWith("OggS") || head.startsWith("fLaC") || head.startsWith("ID3")) {
        const auto fields = ReadRawVorbisComment(at);
        if (!fields)
            return std::nullopt;
        QList<TRawTagValue> out;
        for (const TRawVorbisField& field : *fields)
            out.append({field.Key, QString::fromUtf8(field.Value), TAsfPlace::ExtendedContentDescription});
        return out;
    }
    // An MP4 file starts with a box whose 4 size bytes come before its type. Whatever is left is
    // tried as WMA, whose reader refuses it unless the header GUID matches.
    if (head.mid(4, 4) == "ftyp")
        return ReadRawMp4Items(at, length);
    return ReadRawAsfValues(at, length);
}

std::optional<QList<TRawTagValue>> ReadRawTagValues(const QString& path)
{
    // Unbuffered: the readers ask for exactly the bytes they parse.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    return ReadRawTagValues(ReaderOf(f), f.size());
}

QString CutAtNul(const QString& value)
{
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    return nul < 0 ? value : value.left(nul);
}

TNulValues NulValuesOf(const QList<TRawTagValue>& values)
{
    // Two passes: first the keys with a NUL in some value, then each value of those keys. ARTIST
    // "A", ARTIST "B", NUL, "C" and TITLE "T" give one entry, ARTIST, with both of its values. The
    // restoring functions replace a whole list and need the plain ones too.
    QStringList withNul;
    for (const TRawTagValue& v : values)
        if (v.Value.contains(QChar(u'\0')) && !withNul.contains(v.Key))
            withNul << v.Key;
    TNulValues out;
    for (const TRawTagValue& v : values)
        if (withNul.contains(v.Key))
            out[v.Key] << v.Value;
    return out;
}

bool HasRawTagReader(const QString& path)
{
    // Decides from the name alone whether a TNulValueCheck has anything to do, without touching
    // the file.
    for (const char* ext : {".flac", ".ogg", ".oga", ".opus", ".m4a", ".m4b", ".mp4", ".wma", ".asf"})
        if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

void LogNulValuesOf(const std::optional<QList<TRawTagValue>>& values, const QString& path)
{
    if (!values)
        return;
    for (const TRawTagValue& v : *values)
        if (v.Value.contains(QChar(u'\0')))
            WriteLog(kSender, LOG_WARN, QStringLiteral("Tag field %1 of \"%2\" holds a NUL character: kept up to it (\"%3\")")
                                            .arg(v.Key, path, CutAtNul(v.Value)));
}

// The check a tag facade asked for on this thread, until a TagLib parse of
// its file takes it over or the facade ends it.
thread_local TNulValueCheck* t_nulValueCheck = nullptr;

} // namespace

void LogNulValues(const QString& path)
{
    LogNulValuesOf(ReadRawTagValues(path), path);
}

void LogNulValues(TagLib::File* file, const QString& path)
{
    // Reads through the file that TagLib has open already, so the path is not opened a second
    // time.
    if (file)
        LogNulValuesOf(ReadRawTagValues(ReaderOf(file), qint64(file->length())), path);
}

TNulValueCheck::TNulValueCheck(const QString& path) : m_path(path), m_outer(t_nulValueCheck)
{
    // For a file without a raw reader the check counts as done from the start, so neither an open
    // nor the destructor reads it.
    m_done = !HasRawTagReader(path);
    t_nulValueCheck = this;
}

TNulValueCheck::~TNulValueCheck()
{
    // Checks nest on a thread and must end in reverse order of their making. The outer one is put
    // back before the early return, so the pointer never outlives its object.
    t_nulValueCheck = m_outer;
    if (m_done)
        return;
    // No TagLib parse of the file came by: its values are read on their own.
    try {
        // An exception leaving a destructor would end the program, so reading and logging are
        // enclosed.
        LogNulValues(m_path);
    } catch (...) {
        LogCaught();
    }
}

void CheckNulValuesOnOpen(TagLib::File* file, const QString& path)
{
    TNulValueCheck* check = t_nulValueCheck;
    // Just the innermost check is looked at, and the path must be spelled exactly as it was given
    // there.
    if (!check || check->m_done || !file || path != check->m_path)
        return;
    // Set before the reading, so that the destructor does not read the file again if this attempt
    // throws.
    check->m_done = true;
    LogNulValues(file, path);
}

void KeepNulValuesOnSave(TagLib::File* file, const QString& path)
{
    if (!file)
        return;
    TagLib::Ogg::XiphComment* comment = nullptr;
    TagLib::MP4::Tag* mp4 = nullptr;
    TagLib::ASF::Tag* asf = nullptr;
    // The argument false asks TagLib not to create a comment where the file has none; the result
    // is then null and nothing is restored.
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file))
        comment = flac->xiphComment(false);
    else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file))
        comment = vorbis->tag();
    else if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file))
        comment = opus->tag();
    else if (auto* m = dynamic_cast<TagLib::MP4::File*>(file))
        mp4 = m->tag();
    else if (auto* a = dynamic_cast<TagLib::ASF::File*>(file))
        asf = a->tag();
    if (!comment && !mp4 && !asf)
        return;
    try {
        // Reads the state on disk from before the save, while the TagLib object holds the cut
        // texts and the caller's changes.
        const auto values = ReadRawTagValues(path);
        if (!values)
            return;
        int restored = 0;
        if (asf) {
            // Gets the full list, not the one grouped by key, as it must tell the content
            // description's fields from attributes.
            restored = RestoreAsf(asf, *values);
        } else {
            const TNulValues nul = NulValuesOf(*values);
            if (nul.isEmpty())
                return;
            restored = comment ? RestoreXiph(comment, nul) : RestoreMp4(mp4, nul);
        }
        if (restored)
            WriteLog(kSender, LOG_INFO, QStringLiteral("%1 field(s) with a NUL character kept whole in \"%2\"").arg(QString::number(restored), path));
    } catch (...) {
        // The save goes on with what TagLib holds.
        LogCaught();
    }
}

void PutTagValuesInReadingOrder(TagLib::File* file)
{
    auto* asfFile = dynamic_cast<TagLib::ASF::File*>(file);
    if (!asfFile || !asfFile->tag())
        return;
    TagLib::ASF::Tag* tag = asfFile->tag();
    // The order matters just for names with more than one value. This look at the tag in memory
    // spares other files the reading of the raw header.
    bool several = false;
    for (const auto& e : tag->attributeListMap())
        several = several || e.second.size() > 1;
    if (!several)
        return;
    try {
        const auto raw = ReadRawAsfValues(ReaderOf(file), qint64(file->length()), true);
        if (!raw)
            return;
        // A copy, because setAttribute below changes the tag's own map while the loop runs.
        const TagLib::ASF::AttributeListMap map = tag->attributeListMap();
        for (const auto& [name, list] : map) {
            if (list.size() < 2)
                continue;
            const QString key = FromTagLib(name);
            // The texts of this name in reading order; each takes the first
            // attribute not yet placed that reads it.
            TagLib::ASF::AttributeList ordered;
            // Remembers by position what has been used, so that equal values each take a slot of
            // their own. With TagLib holding B, A, A and the file A, B, A, the positions 1, 0 and
            // 2 are taken in turn and the result is A, B, A.
            std::vector<bool> placed(list.size(), false);
            for (const TRawTagValue& v : *raw) {
                if (v.Place == TAsfPlace::ContentDescription || v.Key != key)
                    continue;
                size_t i = 0;
                for (auto it = list.begin(); it != list.end(); ++it, ++i) {
                    // Pictures by their bytes: the front cover stays first.
                    const bool same = v.IsBinary
                        ? it->type() == TagLib::ASF::Attribute::BytesType
                            && QByteArray(it->toByteVector().data(), qsizetype(it->toByteVector().size())) == v.Binary
                        : it->type() == TagLib::ASF::Attribute::UnicodeType && FromTagLib(it->toString()) == CutAtNul(v.Value);
                    if (!placed[i] && same) {
                        placed[i] = true;
                        ordered.append(*it);
                        break;
                    }
                }
            }
            // What no raw value matched, such as numbers or a text changed since the reading,
            // follows in its present order. So nothing gets lost, and both lists have the same
            // length, which the comparison below relies on as it tests just one end.
            size_t i = 0;
            for (auto it = list.begin(); it != list.end(); ++it, ++i)
                if (!placed[i])
                    ordered.append(*it);
            bool moved = false;
            auto a = list.begin();
            for (auto b = ordered.begin(); b != ordered.end(); ++a, ++b)
                moved = moved || a->type() != b->type() || a->toString() != b->toString() || a->toByteVector() != b->toByteVector();
            // A list that was in order already is not set again.
            if (moved)
                tag->setAttribute(name, ordered);
        }
    } catch (...) {
        // The values keep TagLib's order.
        LogCaught();
    }
}

void DropEmptyDescriptionTexts(TagLib::File* file)
{
    // Works on the bytes in the file, not on the tag in memory, so it needs a writable WMA file
    // and has an effect after the save.
    if (!dynamic_cast<TagLib::ASF::File*>(file) || file->readOnly())
        return;
    try {
        const TRawReadAt at = ReaderOf(file);
        const QByteArray head = at(0, 30);
        if (head.size() < 30 || std::memcmp(head.constData(), kAsfHeader.b, 16) != 0)
            return;
        const quint64 size = LittleEndian(head.constData() + 16, 8);
        if (size < 30 || qint64(size) > qint64(file->length()) || qint64(size) > kMaxBlockBytes)
            return;
        const QByteArray h = at(0, qint64(size));
        if (h.size() != qint64(size))
            return;
        // A start of -1 means not found. Of several objects of a kind the first one counts.
        struct TObject {
            qint64 start = -1, end = -1;
        } description, padding;
        auto is = [](const char* at, const TGuid& g) { return std::memcmp(at, g.b, 16) == 0; };
        ForEachAsfObject(h, 30, h.size(), [&](const char* guid, qint64 body, qint64 end) {
            if (is(guid, kContentDescription) && description.start < 0)
                description = {body - 24, end};
            else if (is(guid, kPadding) && padding.start < 0)
                padding = {body - 24, end};
        });
        // Without a padding object there is no place for the bytes that become free. 34 bytes are
        // the 24 of the object's header and the 10 of the five lengths.
        if (description.start < 0 || padding.start < 0 || description.end - description.start < 34)
            return;
        const qint64 body = description.start + 24;
        QByteArray lengths, texts;
        qint64 pos = body + 10;
        qint64 saved = 0;
        for (int i = 0; i < 5; ++i) {
            const qint64 length = qint64(LittleEndian(h.constData() + body + 2 * i, 2));
            if (pos + length > description.end)
                return;
            const QByteArray text = h.mid(pos, length);
            // An empty text stored as its terminating NUL alone takes 2 bytes. It gets the length
            // 0 and its bytes are left out; other texts are copied as they are.
            const bool empty = length == 2 && text.at(0) == 0 && text.at(1) == 0;
            const quint16 kept = empty ? 0 : quint16(length);
            lengths.append(char(kept & 0xff)).append(char(kept >> 8));
            if (empty)
                saved += 2;
            else
                texts.append(text);
            pos += length;
        }
        if (saved == 0)
            return;
        // Builds an object from its GUID, its total size as 8 bytes with the lowest first, and its
        // content.
        auto object = [](const TGuid& guid, const QByteArray& content) {
            QByteArray o(reinterpret_cast<const char*>(guid.b), 16);
            quint64 n = quint64(24 + content.size());
            for (int i = 0; i < 8; ++i, n >>= 8)
                o.append(char(n & 0xff));
            return o + content;
        };
        // Bytes that stand behind the fifth text inside the object are carried along.
        const QByteArray newDescription = object(kContentDescription, lengths + texts + h.mid(pos, description.end - pos));
        // The padding grows by what the description lost. With two empty texts, a description of
        // 60 bytes shrinks to 56 and a padding of 100 grows to 104, so the header keeps its size
        // and the audio behind it does not move.
        const QByteArray newPadding = object(kPadding, h.mid(padding.start + 24, padding.end - padding.start - 24) + QByteArray(int(saved), '\0'));
        QByteArray rebuilt;
        ForEachAsfObject(h, 30, h.size(), [&](const char*, qint64 objectBody, qint64 end) {
            const qint64 start = objectBody - 24;
            if (start == description.start)
                rebuilt += newDescription;
            else if (start == padding.start)
                rebuilt += newPadding;
            else
                rebuilt += h.mid(start, end - start);
        });
        // The first 30 bytes can stay, as neither the header's size nor the number of its objects
        // has changed.
        rebuilt = h.left(30) + rebuilt;
        // Differs when the walk ended early at a broken object or left bytes over at the end.
        // Nothing has been written by then, and the file stays as it is.
        if (rebuilt.size() != h.size())
            return;
        file->seek(0, TagLib::File::Beginning);
        file->writeBlock(TagLib::ByteVector(rebuilt.constData(), unsigned(rebuilt.size())));
    } catch (...) {
        // The file stays as TagLib wrote it: the texts read as empty.
        LogCaught();
    }
}

namespace {

// The keys of the APE tag at the end of a file (before an ID3v1 tag), as
// the file spells them.
QStringList RawApeKeys(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 length = f.size();
    // The footer is the last 32 bytes, or the 32 before an ID3v1 tag of 128 bytes. In a file of
    // 10000 bytes with such a tag it starts at 9840.
    qint64 footer = length - 32;
    if (length >= 128 && f.seek(length - 128) && f.read(3) == "TAG")
        footer -= 128;
    if (footer < 0 || !f.seek(footer))
        return {};
    const QByteArray foot = f.read(32);
    if (foot.size() != 32 || !foot.startsWith("APETAGEX"))
        return {};
    // The size counts items and footer, but not a header in front. With the footer at 9840 and a
    // size of 232, the 200 bytes of items start at 9640. A size reaching back beyond the start of
    // the file is refused.
    const qint64 size = qint64(LittleEndian(foot.constData() + 12, 4));
    const int count = int(LittleEndian(foot.constData() + 16, 4));
    if (size < 32 || size > footer + 32 || size > kMaxBlockBytes || !f.seek(footer + 32 - size))
        return {};
    const QByteArray items = f.read(size - 32);
    QStringList keys;
    qint64 pos = 0;
    // The count comes from the file, so the loop is bounded by the bytes read as well.
    for (int i = 0; i < count && pos + 8 < items.size(); ++i) {
        const qint64 valueSize = qint64(LittleEndian(items.constData() + pos, 4));
        // An item is a 4-byte value size, 4 bytes of flags, the key with its NUL, then the value.
        // For "Title" at position 0 the key fills bytes 8 to 12, the NUL is at 13 and the value
        // starts at 14.
        const qsizetype end = items.indexOf('\0', pos + 8);
        if (end < 0)
            break;
        keys << QString::fromLatin1(items.mid(pos + 8, end - pos - 8));
        // A value size that leads past the end simply ends the loop, with the keys so far kept.
        pos = end + 1 + valueSize;
    }
    return keys;
}

} // namespace

void KeepApeKeySpellings(TagLib::File* file, const QString& path)
{
    TagLib::APE::Tag* ape = nullptr;
    // The argument false keeps TagLib from adding an APE tag to a file without one.
    if (auto* w = dynamic_cast<TagLib::WavPack::File*>(file))
        ape = w->APETag(false);
    else if (auto* a = dynamic_cast<TagLib::APE::File*>(file))
        ape = a->APETag(false);
    else if (auto* m = dynamic_cast<TagLib::MPC::File*>(file))
        ape = m->APETag(false);
    if (!ape)
        return;
    try {
        const QStringList keys = RawApeKeys(path);
        for (const QString& key : keys) {
            const TagLib::String spelled = ToTagLib(key);
            const auto& map = ape->itemListMap();
            // TagLib's map is keyed in upper case, so "Album Artist" is found under "ALBUM
            // ARTIST". An item removed since the reading is not found and does not come back.
            const auto it = map.find(spelled.upper());
            if (it == map.end() || it->second.key() == spelled)
                continue;
            // A copy with the present value and the spelling from disk; setItem puts it in place
            // of the old entry, so a changed value is kept.
            TagLib::APE::Item item = it->second;
            item.setKey(spelled);
            ape->setItem(spelled, item);
        }
    } catch (...) {
        // The items keep TagLib's spelling.
        LogCaught();
    }
}

namespace {

TagLib::ID3v2::Tag* Id3v2TagOf(TagLib::File* file)
{
    // For each format a tag counts just when the file has an ID3v2 tag, so an empty one made by
    // TagLib gives null.
    if (auto* m = dynamic_cast<TagLib::MPEG::File*>(file))
        return m->hasID3v2Tag() ? m->ID3v2Tag() : nullptr;
    if (auto* w = dynamic_cast<TagLib::RIFF::WAV::File*>(file))
        return w->hasID3v2Tag() ? w->ID3v2Tag() : nullptr;
    if (auto* a = dynamic_cast<TagLib::RIFF::AIFF::File*>(file))
        return a->hasID3v2Tag() ? a->tag() : nullptr;
    if (auto* t = dynamic_cast<TagLib::TrueAudio::File*>(file))
        return t->hasID3v2Tag() ? t->ID3v2Tag() : nullptr;
    return nullptr;
}

// The single frame of that id, or null.
TagLib::ID3v2::Frame* SingleFrame(TagLib::ID3v2::Tag* tag, const char* id)
{
    const auto& map = tag->frameListMap();
    const auto it = map.find(TagLib::ByteVector(id));
    // With several frames of one id it is unclear which one counts, so they are treated like none.
    return it != map.end() && it->second.size() == 1 ? it->second.front() : nullptr;
}

// The four digits of a text frame TagLib keeps as it found it (its
// encoding byte, then the text), or an empty text.
QString FourDigitsOf(TagLib::ID3v2::Frame* frame)
{
    // The cast of a null frame gives null, so a missing frame ends as an empty text and callers
    // need no check of their own.
    auto* unknown = dynamic_cast<TagLib::ID3v2::UnknownFrame*>(frame);
    const TagLib::ByteVector data = unknown ? unknown->data() : TagLib::ByteVector();
    // The first byte is the text encoding. Its values 0 to 3 agree with TagLib's String::Type,
    // which allows the cast below; others are refused.
    if (data.size() < 2 || static_cast<unsigned char>(data[0]) > 3)
        return QString();
    QString text = FromTagLib(TagLib::String(data.mid(1), TagLib::String::Type(data[0])));
    // Terminating NULs would otherwise count towards the four characters.
    text.remove(QChar(0));
    text = text.trimmed();
    if (text.size() != 4)
        return QString();
    for (QChar c : text)
        if (!c.isDigit())
            return QString();
    return text;
}

} // namespace

void KeepId3v22Dates(TagLib::File* file)
{
    try {
        TagLib::ID3v2::Tag* tag = Id3v2TagOf(file);
        // Just version 2.2 uses the three-letter frames read below. TagLib gives the year as TDRC
        // but leaves day and time as unknown frames.
        if (!tag || !tag->header() || tag->header()->majorVersion() != 2)
            return;
        auto* year = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(SingleFrame(tag, "TDRC"));
        TagLib::ID3v2::Frame* day = SingleFrame(tag, "TDA");
        const QString yearText = year ? FromTagLib(year->toString()).trimmed() : QString();
        const QString dayText = FourDigitsOf(day);
        // A year text of another length may already be a full date, so it is left alone. Without a
        // valid day the time is not used either.
        if (yearText.size() != 4 || dayText.isEmpty())
            return;
        // TDA holds the day before the month, TIM the hour before the minute.
        QString date = yearText + QLatin1Char('-') + dayText.mid(2) + QLatin1Char('-') + dayText.left(2);
        TagLib::ID3v2::Frame* time = SingleFrame(tag, "TIM");
        const QString timeText = FourDigitsOf(time);
        if (!timeText.isEmpty())
            date += QLatin1Char('T') + timeText.left(2) + QLatin1Char(':') + timeText.mid(2);
        // Year 1999, TDA "3112" and TIM "2359" become "1999-12-31T23:59"; without a valid TIM it
        // is "1999-12-31".
        year->setText(ToTagLib(date));
        // This also frees the frame, so its text must have been copied before. The time frame is
        // removed just when its value went into the date.
        tag->removeFrame(day, true);
        if (!timeText.isEmpty())
            tag->removeFrame(time, true);
    } catch (...) {
        // The tag keeps the year alone, as TagLib read it.
        LogCaught();
    }
}
