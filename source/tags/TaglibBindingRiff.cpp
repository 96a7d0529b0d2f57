#include "tags/TaglibBindingInternal.h"

#include <mutex>

// RIFF files: the text handler of INFO chunks, and the keys of a WAV file
// (INFO fields by their four-character id, other names as ID3v2 user texts).
using TagLib::ByteVector;
using TagLib::String;

namespace tagbinding {

// RIFF INFO texts: UTF-8 when the bytes are valid UTF-8, else Latin-1;
// written as UTF-8 so that nothing outside Latin-1 is lost.
class InfoUtf8Handler : public TagLib::RIFF::Info::StringHandler {
public:
    String parse(const ByteVector& data) const override
    {
        const QByteArray b(data.data(), int(data.size()));
        const QByteArray trimmed = b.left(b.indexOf('\0') < 0 ? b.size() : b.indexOf('\0'));
        const QString asUtf8 = QString::fromUtf8(trimmed);
        if (asUtf8.toUtf8() == trimmed)
            return FromUtf8(trimmed);
        return String(std::string(trimmed.constData(), size_t(trimmed.size())), String::Latin1);
    }
    ByteVector render(const String& s) const override { return s.data(String::UTF8); }
};

void InstallInfoHandler()
{
    // Checksum workers open files on several threads at once: the handler
    // is set exactly once, by whichever thread comes first.
    static InfoUtf8Handler handler;
    static std::once_flag once;
    std::call_once(once, [] { TagLib::RIFF::Info::Tag::setStringHandler(&handler); });
}

String WavFrameText(TaglibFileImpl* f, const QByteArray& key)
{
    if (key.size() == 4)
        return (InfoOf(f)->fieldText(ByteVector(key.constData(), 4)));
    auto* t = Id3v2Of(f);
    for (int i = 0; auto* frame = UserTextFrame(f, t, i); ++i)
        if (frame->description().upper() == FromUtf8(key).upper())
            return frame->fieldList().size() > 1 ? (frame->fieldList()[1]) : String();
    return String();
}

void WavSetFrameText(TaglibFileImpl* f, const QByteArray& key, const QByteArray& text, const String& v)
{
    if (key.size() == 4) {
        if (v.isEmpty())
            InfoOf(f)->removeField(ByteVector(key.constData(), 4));
        else
            InfoOf(f)->setFieldText(ByteVector(key.constData(), 4), v);
    } else {
        taglib_id3v2_setUserText(f, key, text);
    }
}

} // namespace tagbinding
