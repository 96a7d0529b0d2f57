/*
 * Turns keys into MP4 item names, finds the items and converts between them and text or whole
 * numbers. Mp4Key settles the name, Mp4Item finds the item through the read index or the tag's
 * map, and Mp4ItemText or Mp4IntFrame reads it by the type its name implies. The setters choose
 * the stored type by name too, and write to the tag in memory. They do not drop the read index
 * themselves, so the caller has to do that before a change.
 */
#include "tags/TaglibBindingInternal.h"
#include "tags/TagText.h"

// MP4 atoms: item names and texts, and the MP4 part of the keyed calls.
using TagLib::String;
using TagLib::StringList;

namespace tagbinding {

static String MakeMp4Key(const QByteArray& key)
{
    const String k = FromUtf8(key);
    // Counts characters after decoding, not bytes: the composer atom is five bytes in UTF-8 but
    // four characters, and stays as it is. "LABEL" has five and gets the prefix.
    if (k.size() == 4)
        return k;
    return String("----:com.apple.iTunes:") + k;
}

String Mp4Key(const QByteArray& key)
{
    return CachedKey(KeyKind::Mp4, key, &MakeMp4Key);
}

String Mp4ItemText(const TagLib::MP4::Item& item, const String& key)
{
    if (!item.isValid())
        return String();
    if (key == "trkn" || key == "disk") {
        const auto pair = item.toIntPair();
        String s = String::number(pair.first);
        // A total of 0 means none was given: the pair 3 and 12 reads "3/12", 3 and 0 reads "3".
        if (pair.second > 0)
            s += "/" + String::number(pair.second);
        return s;
    }
    if (key == "cpil" || key == "pgap" || key == "pcst")
        return item.toBool() ? "1" : "0";
    if (key == "tmpo")
        return String::number(item.toInt());
    return tagtext::JoinValues(item.toStringList(), tagtext::ValueSeparator(TAGLIB_TYPE_MP4));
}

// "3/12" gives 3 and 12, and "3" gives 3 and 0. "x/12" and "3/" fail, and since both outputs are
// written even then, the result must be checked before they are used.
bool ParsePair(const QString& text, int* a, int* b)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    bool ok1 = false, ok2 = true;
    *a = parts.value(0).trimmed().toInt(&ok1);
    *b = parts.size() > 1 ? parts[1].trimmed().toInt(&ok2) : 0;
    return ok1 && ok2;
}

// An MP4 item by its atom name, null when there is none. A free-form name
// ("----:com.apple.iTunes:…") not found as given is looked for without
// regard to case, as other taggers write "replaygain_track_gain".
const TagLib::MP4::Item* Mp4Item(TaglibFileImpl* f, TagLib::MP4::Tag* m, const String& key)
{
    // Neither pointer may be null here. The item found belongs to the tag, so the answer holds
    // only until the tag changes.
    if (f->indexed && f->index.mp4Tag == m) {
        for (const auto& e : f->index.entries)
            if (*e.name == key)
                return static_cast<const TagLib::MP4::Item*>(e.value);
    } else {
        const auto& map = m->itemMap();
        const auto it = map.find(key);
        if (it != map.end())
            return &it->second;
    }
    // Atom names are matched exactly; only free-form names go on to the search without case. An
    // exact match has been returned by now and so wins over other spellings.
    if (!key.startsWith("----:"))
        return nullptr;
    String upper;
    for (const auto& e : m->itemMap()) {
        // The cheap length test spares most names the conversion to upper case, and the wanted
        // name is converted once, when first needed.
        if (e.first.size() != key.size() || !e.first.startsWith("----:"))
            continue;
        if (upper.isEmpty())
            upper = key.upper();
        if (e.first.upper() == upper)
            return &e.second;
    }
    return nullptr;
}

String Mp4AlbumArtist(TaglibFileImpl* f, TagLib::MP4::Tag* m)
{
    static const String key("aART");
    const TagLib::MP4::Item* item = Mp4Item(f, m, key);
    return item ? Mp4ItemText(*item, key) : EmptyString();
}

void Mp4SetAlbumArtist(TagLib::MP4::Tag* m, const String& v)
{
    if (v.isEmpty())
        m->removeItem("aART");
    else
        m->setItem("aART", StringList(v));
}

String Mp4Composer(TaglibFileImpl* f, TagLib::MP4::Tag* m)
{
    static const String key("\251wrt", String::Latin1);
    const TagLib::MP4::Item* item = Mp4Item(f, m, key);
    return item ? Mp4ItemText(*item, key) : EmptyString();
}

void Mp4SetComposer(TagLib::MP4::Tag* m, const String& v)
{
    if (v.isEmpty())
        m->removeItem("\251wrt");
    else
        m->setItem("\251wrt", StringList(v));
}

String Mp4FrameText(TaglibFileImpl* f, TagLib::MP4::Tag* m, const QByteArray& key)
{
    const String k = Mp4Key(key);
    const TagLib::MP4::Item* item = Mp4Item(f, m, k);
    return item ? Mp4ItemText(*item, k) : EmptyString();
}

void Mp4SetFrameText(TagLib::MP4::Tag* m, const QByteArray& key, const QByteArray& text, const String& v)
{
    const String k = Mp4Key(key);
    if (k.startsWith("----:")) {
        // A free-form name written by another tagger in another case.
        StringList others;
        // Names are collected first, because removing an item while walking the map would break
        // the iteration. This runs for an empty value too; otherwise Mp4Item would still find the
        // field under its other spelling after a removal.
        for (const auto& e : m->itemMap())
            if (e.first != k && e.first.upper() == k.upper())
                others.append(e.first);
        for (const String& other : others)
            m->removeItem(other);
    }
    if (v.isEmpty()) {
        m->removeItem(k);
        return;
    }
    if (k == "trkn" || k == "disk") {
        int a = 0, b = 0;
        // "3/12" is stored as a pair; text that is no number, such as "abc", or a negative first
        // number removes the item.
        if (ParsePair(QString::fromUtf8(text), &a, &b) && a >= 0)
            m->setItem(k, TagLib::MP4::Item(a, b));
        else
            m->removeItem(k);
    } else if (k == "cpil") {
        // Only "1" sets the flag; other text, "true" included, clears it.
        m->setItem(k, TagLib::MP4::Item(text.trimmed() == "1"));
    } else if (k == "tmpo") {
        m->setItem(k, TagLib::MP4::Item(text.trimmed().toInt()));
    } else {
        m->setItem(k, StringList(v));
    }
}

int Mp4IntFrame(TaglibFileImpl* f, TagLib::MP4::Tag* m, const QByteArray& key)
{
    const String k = Mp4Key(key);
    const TagLib::MP4::Item* found = Mp4Item(f, m, k);
    if (!found)
        return 0;
    const TagLib::MP4::Item& item = *found;
    if (k == "cpil")
        return item.toBool() ? 1 : 0;
    // The first number of the pair: 3/12 gives 3.
    if (k == "trkn" || k == "disk")
        return item.toIntPair().first;
    if (k == "tmpo")
        return item.toInt();
    // Free-form values are text, so "128" is parsed to 128. An item without strings is read as an
    // integer.
    const StringList sl = item.toStringList();
    return sl.isEmpty() ? item.toInt() : sl.front().toInt();
}

void Mp4SetIntFrame(TaglibTagHandle tag, TagLib::MP4::Tag* m, const QByteArray& key, int value)
{
    const String k = Mp4Key(key);
    // An unchanged number leaves the item alone, so setting track 3 on 3/12 keeps the 12. The item
    // is looked for first because Mp4IntFrame gives 0 for a missing item as well as for a stored
    // 0.
    if (Mp4Item(tag->f, m, k) && taglib_tag_intframe_get(tag, key) == value)
        return;
    if (k == "cpil")
        m->setItem(k, TagLib::MP4::Item(value != 0));
    else if (k == "tmpo")
        m->setItem(k, TagLib::MP4::Item(value));
    else if (k == "trkn" || k == "disk")
        m->setItem(k, TagLib::MP4::Item(value, 0));
    else
        m->setItem(k, StringList(String::number(value)));
}

} // namespace tagbinding
