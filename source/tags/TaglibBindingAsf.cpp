#include "tags/TaglibBindingInternal.h"
#include "tags/TagText.h"

// ASF (WMA) attributes: their texts, names in any case, and the ASF part of
// the keyed calls.
using TagLib::String;
using TagLib::StringList;

namespace tagbinding {

String AsfAttributeText(const TagLib::ASF::Attribute& a)
{
    switch (a.type()) {
    case TagLib::ASF::Attribute::UnicodeType: return a.toString();
    case TagLib::ASF::Attribute::DWordType: return String::number(int(a.toUInt()));
    case TagLib::ASF::Attribute::QWordType: return String(std::to_string(a.toULongLong()));
    case TagLib::ASF::Attribute::WordType: return String::number(int(a.toUShort()));
    case TagLib::ASF::Attribute::BoolType: return a.toBool() ? "1" : "0";
    default: return String();
    }
}

bool IsAsfDWordKey(const String& key)
{
    return key == "WM/SharedUserRating" || key == "WM/BeatsPerMinute";
}

// The attributes of one name; other taggers write names in other cases
// ("replaygain_track_gain"), so a name not found as given is looked for
// without regard to case.
const TagLib::ASF::AttributeList* AsfAttributes(TagLib::ASF::Tag* a, const String& key)
{
    const auto& map = a->attributeListMap();
    const auto it = map.find(key);
    if (it != map.end())
        return &it->second;
    const String upper = key.upper();
    for (const auto& e : map)
        if (e.first.upper() == upper)
            return &e.second;
    return nullptr;
}

// Every value of an attribute, joined; the empty text without one.
String AsfText(TagLib::ASF::Tag* a, const String& key)
{
    const TagLib::ASF::AttributeList* list = AsfAttributes(a, key);
    if (!list)
        return String();
    StringList values;
    for (const auto& attribute : *list)
        values.append(AsfAttributeText(attribute));
    return tagtext::JoinValues(values, tagtext::ValueSeparator(TAGLIB_TYPE_ASF));
}

void AsfSetAlbumArtist(TagLib::ASF::Tag* a, const String& v)
{
    if (v.isEmpty())
        a->removeItem("WM/AlbumArtist");
    else
        a->setAttribute("WM/AlbumArtist", TagLib::ASF::Attribute(v));
}

void AsfSetComposer(TagLib::ASF::Tag* a, const String& v)
{
    if (v.isEmpty())
        a->removeItem("WM/Composer");
    else
        a->setAttribute("WM/Composer", TagLib::ASF::Attribute(v));
}

void AsfSetFrameText(TagLib::ASF::Tag* a, const QByteArray& key, const QByteArray& text, const String& v)
{
    const String k = FromUtf8(key);
    // The name as written by another tagger in another case goes, so
    // that no older value stays behind it.
    while (const TagLib::ASF::AttributeList* other = AsfAttributes(a, k)) {
        String name;
        for (const auto& e : a->attributeListMap())
            if (&e.second == other)
                name = e.first;
        if (name.isEmpty())
            break;
        a->removeItem(name);
    }
    if (v.isEmpty())
        return;
    bool numeric = false;
    const uint n = text.trimmed().toUInt(&numeric);
    if (IsAsfDWordKey(k) && numeric)
        a->setAttribute(k, TagLib::ASF::Attribute(n));
    else
        a->setAttribute(k, TagLib::ASF::Attribute(v));
}

void AsfSetIntFrame(TagLib::ASF::Tag* a, const QByteArray& key, int value)
{
    if (AsfText(a, FromUtf8(key)) == String::number(value))
        return;
    a->setAttribute(FromUtf8(key), TagLib::ASF::Attribute(unsigned(value)));
}

} // namespace tagbinding
