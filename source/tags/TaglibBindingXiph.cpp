#include "tags/TaglibBindingInternal.h"

// Vorbis comments (Ogg Vorbis, Opus, Speex, Ogg FLAC and FLAC): fields by
// name, and the Vorbis comment part of the keyed calls.
using TagLib::String;
using TagLib::StringList;

namespace tagbinding {

// The values of a Vorbis comment field (its upper-case name), null when
// there is no such field.
const StringList* XiphField(TaglibFileImpl* f, TagLib::Ogg::XiphComment* x, const String& upperKey)
{
    if (f->indexed && f->index.xiphTag == x) {
        for (const auto& e : f->index.entries)
            if (*e.name == upperKey)
                return static_cast<const StringList*>(e.value);
        return nullptr;
    }
    const auto& map = x->fieldListMap();
    const auto it = map.find(upperKey);
    return it == map.end() ? nullptr : &it->second;
}

// Every value of a Vorbis comment field, joined.
String XiphText(TaglibFileImpl* f, TagLib::Ogg::XiphComment* x, const String& upperKey)
{
    const StringList* l = XiphField(f, x, upperKey);
    return l && !l->isEmpty() ? Joined(f, *l) : EmptyString();
}

String XiphAlbumArtist(TaglibFileImpl* f, TagLib::Ogg::XiphComment* x)
{
    static const String keys[] = {String("ALBUMARTIST"), String("ALBUM ARTIST")};
    for (const String& k : keys)
        if (const StringList* l = XiphField(f, x, k); l && !l->isEmpty())
            return Joined(f, *l);
    return EmptyString();
}

void XiphSetAlbumArtist(TagLib::Ogg::XiphComment* x, const String& v)
{
    x->removeFields("ALBUM ARTIST");
    if (v.isEmpty())
        x->removeFields("ALBUMARTIST");
    else
        x->addField("ALBUMARTIST", v, true);
}

String XiphComposer(TaglibFileImpl* f, TagLib::Ogg::XiphComment* x)
{
    static const String key("COMPOSER");
    return XiphText(f, x, key);
}

void XiphSetComposer(TagLib::Ogg::XiphComment* x, const String& v)
{
    if (v.isEmpty())
        x->removeFields("COMPOSER");
    else
        x->addField("COMPOSER", v, true);
}

void XiphSetFrameText(TagLib::Ogg::XiphComment* x, const QByteArray& key, const String& v)
{
    const String k = FromUtf8(key).upper();
    if (v.isEmpty())
        x->removeFields(k);
    else
        x->addField(k, v, true);
}

} // namespace tagbinding
