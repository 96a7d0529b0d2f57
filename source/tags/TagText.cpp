/*
 * Reads the common fields of a TagLib tag as lists of values and writes them back for WMA.
 * CommonValues finds the concrete tag class by dynamic_cast and looks up that format's own key,
 * with TagLib's common calls as the fallback. For ASF it hands over to AsfValues, which
 * SetCommonValue also uses to see whether a write is needed at all. SetCommonValue splits its text
 * with SplitWmaValues, the counterpart of JoinValues in the header, so both must work with the
 * same separator from ValueSeparator.
 */
#include "tags/TagText.h"

#include "tags/TaglibBinding.h"

#include <taglib/apetag.h>
#include <taglib/asftag.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4tag.h>
#include <taglib/textidentificationframe.h>
#include <taglib/xiphcomment.h>

#include <algorithm>

namespace tagtext {

const TagLib::String& ValueSeparator(int taglibType)
{
    static const TagLib::String slash("/");
    static const TagLib::String semicolon(";");
    // Two characters once C++ has resolved the escapes.
    static const TagLib::String backslashes("\\\\");
    switch (taglibType) {
    case TAGLIB_TYPE_MPEG:
    case TAGLIB_TYPE_MP4:
    case TAGLIB_TYPE_AIFF:
    case TAGLIB_TYPE_TTA:
    case TAGLIB_TYPE_WAVPACK: return slash;
    case TAGLIB_TYPE_ASF: return backslashes;
    default: return semicolon;
    }
}

TagLib::StringList Id3Genres(const TagLib::StringList& fields)
{
    TagLib::StringList genres;
    // g is a copy because a number is replaced by its name below: the fields 17 and Rock both
    // become Rock and give one entry.
    for (TagLib::String g : fields) {
        if (g.isEmpty())
            continue;
        bool number = false;
        const int n = g.toInt(&number);
        // A number that has no ID3v1 name becomes an empty text here and is dropped by the next
        // test. Text that is not a plain number, such as (17), stays as it is.
        if (number && n >= 0 && n <= 255)
            g = TagLib::ID3v1::genre(n);
        if (!g.isEmpty() && std::find(genres.begin(), genres.end(), g) == genres.end())
            genres.append(g);
    }
    return genres;
}

namespace {

TagLib::StringList One(const TagLib::String& s)
{
    // An empty text means no value, so the caller gets an empty list and not a list holding one
    // empty string.
    return s.isEmpty() ? TagLib::StringList() : TagLib::StringList(s);
}

TagLib::StringList AsfValues(TagLib::ASF::Tag* asf, CommonField field)
{
    // The name must match in case, and attributes that are not text are passed over.
    auto attributes = [asf](const char* name) {
        TagLib::StringList l;
        const auto& map = asf->attributeListMap();
        const auto it = map.find(name);
        if (it != map.end())
            for (const auto& a : it->second)
                if (a.type() == TagLib::ASF::Attribute::UnicodeType)
                    l.append(a.toString());
        return l;
    };
    // The content description holds one value of at most 32,767 characters
    // per field; a longer text, and every further value (a second author),
    // lives in an attribute of the field's name.
    auto described = [&attributes](const TagLib::String& text, const char* name) {
        // The content description comes first: Ann there and Bob in an Author attribute read as
        // Ann, Bob.
        TagLib::StringList values = attributes(name);
        if (!text.isEmpty())
            values.prepend(text);
        return values;
    };
    switch (field) {
    case CommonField::Title: return described(asf->title(), "Title");
    case CommonField::Artist: return described(asf->artist(), "Author");
    case CommonField::Comment: return described(asf->comment(), "Description");
    case CommonField::Album: return attributes("WM/AlbumTitle");
    case CommonField::Genre: return attributes("WM/Genre");
    }
    return TagLib::StringList();
}

} // namespace

TagLib::StringList CommonValues(TagLib::Tag* tag, CommonField field)
{
    if (!tag)
        return TagLib::StringList();
    if (auto* id3 = dynamic_cast<TagLib::ID3v2::Tag*>(tag)) {
        // Indexed by CommonField, like the tables further down, so the entries must keep the order
        // of the enum.
        static const char* const ids[] = {"TIT2", "TPE1", "TALB", "COMM", "TCON"};
        if (field == CommonField::Comment)
            return One(id3->comment());
        const auto& map = id3->frameListMap();
        const auto it = map.find(TagLib::ByteVector(ids[int(field)], 4));
        if (it == map.end() || it->second.isEmpty())
            return TagLib::StringList();
        // Just the first frame with this id is read; several values are the fields of that one
        // frame.
        const auto& list = it->second;
        auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(list.front());
        if (!text)
            return One(list.front()->toString());
        return field == CommonField::Genre ? Id3Genres(text->fieldList()) : text->fieldList();
    }
    if (auto* x = dynamic_cast<TagLib::Ogg::XiphComment*>(tag)) {
        static const char* const names[] = {"TITLE", "ARTIST", "ALBUM", "", "GENRE"};
        // A Vorbis comment text may stand under DESCRIPTION or COMMENT, and TagLib's own call
        // looks for both.
        if (field == CommonField::Comment)
            return One(x->comment());
        // TagLib keys this map by upper-case names, so a field written as Artist is found as
        // ARTIST. The APE map below works the same way.
        const auto& map = x->fieldListMap();
        const auto it = map.find(names[int(field)]);
        return it == map.end() ? TagLib::StringList() : it->second;
    }
    if (auto* ape = dynamic_cast<TagLib::APE::Tag*>(tag)) {
        static const char* const names[] = {"TITLE", "ARTIST", "ALBUM", "COMMENT", "GENRE"};
        const auto& map = ape->itemListMap();
        const auto it = map.find(names[int(field)]);
        return it == map.end() ? TagLib::StringList() : it->second.values();
    }
    if (auto* mp4 = dynamic_cast<TagLib::MP4::Tag*>(tag)) {
        static const char* const atoms[] = {"\251nam", "\251ART", "\251alb", "\251cmt", "\251gen"};
        const TagLib::String key(atoms[int(field)], TagLib::String::Latin1);
        const auto& map = mp4->itemMap();
        const auto it = map.find(key);
        return it == map.end() ? TagLib::StringList() : it->second.toStringList();
    }
    if (auto* asf = dynamic_cast<TagLib::ASF::Tag*>(tag))
        return AsfValues(asf, field);
    switch (field) {
    case CommonField::Title: return One(tag->title());
    case CommonField::Artist: return One(tag->artist());
    case CommonField::Album: return One(tag->album());
    case CommonField::Comment: return One(tag->comment());
    case CommonField::Genre: return One(tag->genre());
    }
    return TagLib::StringList();
}

TagLib::StringList SplitWmaValues(const TagLib::String& text)
{
    const TagLib::String& separator = ValueSeparator(TAGLIB_TYPE_ASF);
    TagLib::StringList values;
    int from = 0;
    // For Ann, two backslashes and Bob, the separator is found at 3, Ann is taken and from becomes
    // 5; the code after the loop then adds Bob. Parts that are blank after stripping are left out.
    for (int at = text.find(separator); at >= 0; at = text.find(separator, from)) {
        const TagLib::String part = text.substr(unsigned(from), unsigned(at - from)).stripWhiteSpace();
        if (!part.isEmpty())
            values.append(part);
        from = at + int(separator.size());
    }
    // A text without a separator goes back whole and unstripped. An empty text would give a list
    // of one empty string, which is why SetCommonValue tests for empty first.
    if (values.isEmpty())
        return TagLib::StringList(text);
    const TagLib::String rest = text.substr(unsigned(from)).stripWhiteSpace();
    if (!rest.isEmpty())
        values.append(rest);
    return values;
}

void SetCommonValue(TagLib::ASF::Tag* asf, CommonField field, const TagLib::String& value)
{
    if (!asf)
        return;
    const char* name = nullptr;
    switch (field) {
    case CommonField::Title: name = "Title"; break;
    case CommonField::Artist: name = "Author"; break;
    case CommonField::Comment: name = "Description"; break;
    case CommonField::Album: name = "WM/AlbumTitle"; break;
    case CommonField::Genre: name = "WM/Genre"; break;
    }
    // Compared in joined form, so saving the text that was read leaves several values and their
    // attributes untouched.
    if (JoinValues(AsfValues(asf, field), ValueSeparator(TAGLIB_TYPE_ASF)) == value)
        return;
    const bool described = field == CommonField::Title || field == CommonField::Artist || field == CommonField::Comment;
    // Every attribute of the name goes, in any case: ffmpeg writes the title
    // again as an attribute "title", which other programs read before the
    // content description, so that they would keep showing the old one.
    const TagLib::String upper = TagLib::String(name).upper();
    // The names are collected first because removeItem changes the map that the loop walks.
    TagLib::StringList names;
    for (const auto& e : asf->attributeListMap())
        if (e.first.upper() == upper)
            names.append(e.first);
    for (const TagLib::String& n : names)
        asf->removeItem(n);
    // Several values read as one text go back as several values.
    TagLib::StringList values = value.isEmpty() ? TagLib::StringList() : SplitWmaValues(value);
    if (described) {
        const TagLib::String first = values.isEmpty() ? TagLib::String() : values.front();
        // UTF-16 and its terminating zero within a 16-bit byte count.
        const bool fits = first.size() <= 32766;
        const TagLib::String inDescription = fits ? first : TagLib::String();
        switch (field) {
        case CommonField::Title: asf->setTitle(inDescription); break;
        case CommonField::Artist: asf->setArtist(inDescription); break;
        default: asf->setComment(inDescription); break;
        }
        // A first value that fitted must not be stored twice. One that was too long stays at the
        // front of the list and becomes the first attribute, so the order survives the next read.
        if (!values.isEmpty() && fits)
            values.erase(values.begin());
    }
    for (const TagLib::String& v : values)
        asf->addAttribute(name, TagLib::ASF::Attribute(v));
}

} // namespace tagtext
