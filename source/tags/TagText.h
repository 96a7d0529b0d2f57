#pragma once
// Texts between Qt and TagLib, shared by the TagLib binding and the second
// tag engine, and the one rule by which several values of one tag item are
// shown as one text.
#include <taglib/tstring.h>
#include <taglib/tstringlist.h>

#include <QString>

namespace TagLib {
class Tag;
namespace ASF {
class Tag;
}
} // namespace TagLib

namespace tagtext {

// TagLib keeps a text as UTF-16 code units, one in each wchar_t even where
// wchar_t is 32 bits wide (toCWString says so), so the units are copied one
// by one: a character above U+FFFF stays the surrogate pair it is.
inline QString FromTag(const TagLib::String& s)
{
    const qsizetype n = qsizetype(s.size());
    if (n == 0)
        return QString();
    const wchar_t* w = s.toCWString();
    QString out(n, Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i)
        d[i] = char16_t(w[i]);
    return out;
}

// Through UTF-8, never through std::wstring: that is UCS-4 here, and
// TagLib 1.x takes each of its wchar_t for one UTF-16 unit, cutting off the
// upper bits of every character above U+FFFF.
inline TagLib::String ToTag(const QString& s)
{
    if (s.isEmpty())
        return TagLib::String();
    const QByteArray utf8 = s.toUtf8();
    return TagLib::String(std::string(utf8.constData(), size_t(utf8.size())), TagLib::String::UTF8);
}

// Several values of one item (two ARTIST fields, a null-separated TPE1, two
// WM/Genre attributes) read as one text: joined by the separator that the
// format uses between additional artists, so that the artist split finds
// them again and a write of an unchanged text can leave them as they are.
inline TagLib::String JoinValues(const TagLib::StringList& values, const TagLib::String& separator)
{
    if (values.size() == 1)
        return values.front();
    TagLib::String out;
    bool first = true;
    for (const TagLib::String& v : values) {
        if (!first)
            out += separator;
        out += v;
        first = false;
    }
    return out;
}

// The values of a text that JoinValues joined, for the formats whose
// separator no name holds (WMA's two backslashes): a text read from several
// values goes back as several values, and the separator never reaches the
// file as part of a name. One value for any other text.
TagLib::StringList SplitWmaValues(const TagLib::String& text);

// The separator of JoinValues for a file kind of the binding (TAGLIB_TYPE_*):
// ID3v2 and MP4 "/", Vorbis comments, APE and RIFF INFO ";", WMA two
// backslashes.
const TagLib::String& ValueSeparator(int taglibType);

// The five fields every kind of tag has.
enum class CommonField { Title, Artist, Album, Comment, Genre };

// The values of one of them in a tag of any kind, each as the tag holds it:
// the fields of an ID3v2 frame, the Vorbis comment fields of one name, the
// values of an APE item or of an MP4 atom, the ASF attributes of one name. A
// WMA title, artist or description that did not fit the content
// description, and every further value of one (a second author), is read
// from the attributes of that name; ID3v2 genre numbers read as their names.
TagLib::StringList CommonValues(TagLib::Tag* tag, CommonField field);
// The genres of an ID3v2 TCON frame's fields: numbers as their ID3v1
// names, empty and repeated ones left out.
TagLib::StringList Id3Genres(const TagLib::StringList& fields);

// Writes a common field of a WMA file. The content description gives the
// title, the artist and the comment a 16-bit length in bytes: a text of
// 32,767 characters or more would be cut to its length modulo 32,768, so it
// is stored as an attribute of the field's name instead (TagLib puts a value
// of more than 64 KiB into the metadata library, whose lengths have 32 bits)
// and the content description field is emptied. Album and genre are
// attributes already. Nothing changes when the tag reads the value already.
void SetCommonValue(TagLib::ASF::Tag* asf, CommonField field, const TagLib::String& value);

} // namespace tagtext
