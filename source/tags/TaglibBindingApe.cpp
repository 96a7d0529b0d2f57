#include "tags/TaglibBindingInternal.h"

// APE tag items (Monkey's Audio, Musepack, WavPack): the APE part of the
// keyed calls.
using TagLib::String;

namespace tagbinding {

String ApeItemText(TaglibFileImpl* f, TagLib::APE::Tag* ape, const String& key)
{
    const auto& map = ape->itemListMap();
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

} // namespace tagbinding
