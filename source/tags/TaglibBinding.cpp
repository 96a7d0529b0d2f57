#include "tags/TaglibBindingInternal.h"
#include "tags/TagText.h"
#include "tags/RawTagValues.h"
#include "tags/TaglibFdStream.h"
#include "core/Logging.h"

#include <mutex>
#include <QFile>
#include <QHash>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TagLib::ByteVector;
using TagLib::String;
using TagLib::StringList;

namespace tagbinding {

std::atomic<int> g_id3v2Encoding{1};

String::Type Id3Encoding()
{
    switch (g_id3v2Encoding.load()) {
    case 0: return String::Latin1;
    case 2: return String::UTF16BE;
    case 3: return String::UTF8;
    case 4: return String::UTF16LE;
    default: return String::UTF16;
    }
}

String FromUtf8(const QByteArray& s)
{
    // Keys are plain ASCII nearly always; that path skips the UTF-8 decoder.
    bool ascii = true;
    for (const char c : s)
        if (uchar(c) >= 0x80 || c == 0) {
            ascii = false;
            break;
        }
    if (ascii)
        return String(s.constData(), String::Latin1);
    return String(std::string(s.constData(), size_t(s.size())), String::UTF8);
}

// FromUtf8(key).upper(); the keys of the per-format fields are upper-case
// ASCII already, and reading a file looks up a dozen of them.
static String MakeUpperKey(const QByteArray& key)
{
    for (const char c : key)
        if (uchar(c) >= 0x80 || c == 0 || (c >= 'a' && c <= 'z'))
            return FromUtf8(key).upper();
    return String(key.constData(), String::Latin1);
}

// The keys asked for come from a small fixed set, and building TagLib's wide
// string for one costs more than the map look-up it serves; each thread keeps
// the ones it has built. The bound only guards against callers that invent
// keys without end.
enum class KeyKind { Upper, Mp4 };

static String CachedKey(KeyKind kind, const QByteArray& key, String (*make)(const QByteArray&))
{
    thread_local QHash<QByteArray, String> cache[2];
    QHash<QByteArray, String>& c = cache[int(kind)];
    const auto it = c.constFind(key);
    if (it != c.constEnd())
        return it.value();
    if (c.size() >= 1024)
        c.clear();
    const String k = make(key);
    c.insert(key, k);
    return k;
}

static String UpperKey(const QByteArray& key)
{
    return CachedKey(KeyKind::Upper, key, &MakeUpperKey);
}

QString ToQString(const String& s)
{
    // An empty text comes out exactly as the UTF-8 path made it.
    static const QString empty = QString::fromUtf8(QByteArray(""));
    return s.isEmpty() ? empty : tagtext::FromTag(s);
}

// A text that is not there: one shared empty string instead of a new one.
const String& EmptyString()
{
    static const String empty;
    return empty;
}

quint32 Id4(const char* id)
{
    const auto* u = reinterpret_cast<const unsigned char*>(id);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

QByteArray ToUtf8(const String& s)
{
    const std::string u = s.to8Bit(true);
    return QByteArray(u.data(), qsizetype(u.size()));
}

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

int TypeFromExtension(const QString& path)
{
    // The part of the file name after its last dot, lower-cased; anything
    // beyond ASCII names none of the kinds below.
    const QStringView name = QStringView(path).mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.size() - dot - 1 > 8)
        return -1;
    char buf[9];
    qsizetype n = 0;
    for (const QChar c : name.mid(dot + 1)) {
        char16_t u = c.unicode();
        if (u >= 0x80)
            return -1;
        if (u >= u'A' && u <= u'Z')
            u = char16_t(u + 32);
        buf[n++] = char(u);
    }
    buf[n] = '\0';
    const auto is = [&buf](const char* e) { return std::strcmp(buf, e) == 0; };
    if (is("mp3") || is("mp2") || is("mpga"))
        return TAGLIB_TYPE_MPEG;
    if (is("ogg") || is("oga"))
        return TAGLIB_TYPE_VORBIS;
    if (is("opus"))
        return TAGLIB_TYPE_OPUS;
    if (is("spx"))
        return TAGLIB_TYPE_SPEEX;
    if (is("flac"))
        return TAGLIB_TYPE_FLAC;
    if (is("m4a") || is("m4b") || is("m4p") || is("mp4") || is("3g2") || is("m4r"))
        return TAGLIB_TYPE_MP4;
    if (is("wma") || is("asf") || is("wmv"))
        return TAGLIB_TYPE_ASF;
    if (is("ape"))
        return TAGLIB_TYPE_APE;
    if (is("mpc") || is("mpp") || is("mp+"))
        return TAGLIB_TYPE_MPC;
    if (is("wav"))
        return TAGLIB_TYPE_WAV;
    if (is("aif") || is("aiff") || is("aifc"))
        return TAGLIB_TYPE_AIFF;
    if (is("tta"))
        return TAGLIB_TYPE_TTA;
    if (is("wv"))
        return TAGLIB_TYPE_WAVPACK;
    return -1;
}

bool IsMpegSync(const unsigned char* p)
{
    return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && ((p[1] >> 1) & 3) != 0 && (p[2] >> 4) != 0x0F
        && ((p[2] >> 2) & 3) != 3;
}

// The file kind from its first bytes, so that a file with a wrong extension
// is read as what it is; -1 when the bytes say nothing, -2 for an Ogg stream
// of a kind we do not read.
int TypeFromContent(TagLib::IOStream* f)
{
    auto read = [f](long offset, unsigned long length) {
        f->seek(offset, TagLib::IOStream::Beginning);
        const ByteVector v = f->readBlock(length);
        return QByteArray(v.data(), int(v.size()));
    };
    QByteArray head = read(0, 64);
    long base = 0;
    if (head.size() >= 10 && head.startsWith("ID3")) {
        const auto* h = reinterpret_cast<const unsigned char*>(head.constData());
        const long size = (long(h[6] & 0x7F) << 21) | (long(h[7] & 0x7F) << 14) | (long(h[8] & 0x7F) << 7) | long(h[9] & 0x7F);
        base = 10 + size + ((h[5] & 0x10) ? 10 : 0);
        head = read(base, 16);
        // After an ID3v2 tag: FLAC or MPEG frames; anything else (padding
        // included) leaves the choice to the extension.
        if (head.startsWith("fLaC"))
            return TAGLIB_TYPE_FLAC;
        if (head.size() >= 4 && IsMpegSync(reinterpret_cast<const unsigned char*>(head.constData())))
            return TAGLIB_TYPE_MPEG;
        return -1;
    }
    if (head.size() < 12)
        return head.startsWith("fLaC") ? TAGLIB_TYPE_FLAC : -1;
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    if (head.startsWith("fLaC"))
        return TAGLIB_TYPE_FLAC;
    if (head.startsWith("OggS") && head.size() >= 28) {
        const int segments = p[26];
        const int start = 27 + segments;
        const QByteArray packet = head.size() > start + 8 ? head.mid(start) : read(base + start, 16);
        if (packet.startsWith("\x01vorbis"))
            return TAGLIB_TYPE_VORBIS;
        if (packet.startsWith("OpusHead"))
            return TAGLIB_TYPE_OPUS;
        if (packet.startsWith("Speex   "))
            return TAGLIB_TYPE_SPEEX;
        if (packet.startsWith("\x7F" "FLAC") || packet.startsWith("fLaC"))
            return TAGLIB_TYPE_OGGFLAC;
        return -2;
    }
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WAVE")
        return TAGLIB_TYPE_WAV;
    if (head.startsWith("FORM") && (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC"))
        return TAGLIB_TYPE_AIFF;
    if (head.startsWith("MAC "))
        return TAGLIB_TYPE_APE;
    if (head.startsWith("MPCK") || head.startsWith("MP+"))
        return TAGLIB_TYPE_MPC;
    if (head.startsWith("wvpk"))
        return TAGLIB_TYPE_WAVPACK;
    if (head.startsWith("TTA1"))
        return TAGLIB_TYPE_TTA;
    if (head.mid(4, 4) == "ftyp")
        return TAGLIB_TYPE_MP4;
    static const unsigned char asfGuid[8] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11};
    if (std::memcmp(p, asfGuid, 8) == 0)
        return TAGLIB_TYPE_ASF;
    if (IsMpegSync(p))
        return TAGLIB_TYPE_MPEG;
    return -1;
}

TagLib::File* OpenAs(int type, TagLib::IOStream* stream)
{
    const auto style = TagLib::AudioProperties::Average;
    auto* frames = TagLib::ID3v2::FrameFactory::instance();
    switch (type) {
    case TAGLIB_TYPE_APE: return new TagLib::APE::File(stream, true, style);
    case TAGLIB_TYPE_ASF: return new TagLib::ASF::File(stream, true, style);
    case TAGLIB_TYPE_FLAC: return new TagLib::FLAC::File(stream, frames, true, style);
    case TAGLIB_TYPE_MP4: return new TagLib::MP4::File(stream, true, style);
    case TAGLIB_TYPE_MPC: return new TagLib::MPC::File(stream, true, style);
    case TAGLIB_TYPE_MPEG: return new TagLib::MPEG::File(stream, frames, true, style);
    case TAGLIB_TYPE_OGGFLAC: return new TagLib::Ogg::FLAC::File(stream, true, style);
    case TAGLIB_TYPE_SPEEX: return new TagLib::Ogg::Speex::File(stream, true, style);
    case TAGLIB_TYPE_VORBIS: return new TagLib::Ogg::Vorbis::File(stream, true, style);
    case TAGLIB_TYPE_AIFF: return new TagLib::RIFF::AIFF::File(stream, true, style);
    case TAGLIB_TYPE_WAV: return new TagLib::RIFF::WAV::File(stream, true, style);
    case TAGLIB_TYPE_TTA: return new TagLib::TrueAudio::File(stream, true, style);
    case TAGLIB_TYPE_WAVPACK: return new TagLib::WavPack::File(stream, true, style);
    case TAGLIB_TYPE_OPUS: return new TagLib::Ogg::Opus::File(stream, true, style);
    default: return nullptr;
    }
}

// MPEG::File looks for the first frame anew on every call.
long FirstFrameOffset(TaglibFileImpl* f)
{
    if (f->firstFrame == -2)
        f->firstFrame = static_cast<TagLib::MPEG::File*>(f->file.get())->firstFrameOffset();
    return f->firstFrame;
}

bool UsesId3v2Keys(int type)
{
    return type == TAGLIB_TYPE_MPEG || type == TAGLIB_TYPE_AIFF || type == TAGLIB_TYPE_TTA;
}
bool UsesXiphKeys(int type)
{
    return type == TAGLIB_TYPE_VORBIS || type == TAGLIB_TYPE_OPUS || type == TAGLIB_TYPE_SPEEX
        || type == TAGLIB_TYPE_OGGFLAC || type == TAGLIB_TYPE_FLAC;
}
bool UsesApeKeys(int type)
{
    return type == TAGLIB_TYPE_APE || type == TAGLIB_TYPE_MPC;
}

// The ID3v2 tag that the ID3v2 calls work on; created where the file kind
// holds one and has none yet.
TagLib::ID3v2::Tag* Id3v2Of(TaglibFileImpl* f)
{
    if (!f || !f->file)
        return nullptr;
    switch (f->type) {
    case TAGLIB_TYPE_MPEG: return static_cast<TagLib::MPEG::File*>(f->file.get())->ID3v2Tag(true);
    case TAGLIB_TYPE_AIFF: return static_cast<TagLib::RIFF::AIFF::File*>(f->file.get())->tag();
    case TAGLIB_TYPE_WAV: return static_cast<TagLib::RIFF::WAV::File*>(f->file.get())->ID3v2Tag();
    case TAGLIB_TYPE_TTA: return static_cast<TagLib::TrueAudio::File*>(f->file.get())->ID3v2Tag(true);
    default: return nullptr;
    }
}

TagLib::Ogg::XiphComment* XiphOf(TaglibFileImpl* f)
{
    if (!f || !f->file)
        return nullptr;
    if (f->type == TAGLIB_TYPE_FLAC)
        return static_cast<TagLib::FLAC::File*>(f->file.get())->xiphComment(true);
    if (UsesXiphKeys(f->type))
        return dynamic_cast<TagLib::Ogg::XiphComment*>(f->file->tag());
    return nullptr;
}

TagLib::APE::Tag* ApeOf(TaglibFileImpl* f)
{
    if (!f || !f->file)
        return nullptr;
    switch (f->type) {
    case TAGLIB_TYPE_APE: return static_cast<TagLib::APE::File*>(f->file.get())->APETag(true);
    case TAGLIB_TYPE_MPC: return static_cast<TagLib::MPC::File*>(f->file.get())->APETag(true);
    case TAGLIB_TYPE_WAVPACK: return static_cast<TagLib::WavPack::File*>(f->file.get())->APETag(true);
    default: return nullptr;
    }
}

TagLib::MP4::Tag* Mp4Of(TaglibFileImpl* f)
{
    return (f && f->file && f->type == TAGLIB_TYPE_MP4) ? static_cast<TagLib::MP4::File*>(f->file.get())->tag() : nullptr;
}
TagLib::ASF::Tag* AsfOf(TaglibFileImpl* f)
{
    return (f && f->file && f->type == TAGLIB_TYPE_ASF) ? static_cast<TagLib::ASF::File*>(f->file.get())->tag() : nullptr;
}
TagLib::RIFF::Info::Tag* InfoOf(TaglibFileImpl* f)
{
    return (f && f->file && f->type == TAGLIB_TYPE_WAV) ? static_cast<TagLib::RIFF::WAV::File*>(f->file.get())->InfoTag() : nullptr;
}

// The tag the common setters write to.
TagLib::Tag* WriteTagOf(TaglibFileImpl* f)
{
    if (!f || !f->file)
        return nullptr;
    if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV)
        return Id3v2Of(f);
    if (UsesXiphKeys(f->type))
        return XiphOf(f);
    if (UsesApeKeys(f->type) || f->type == TAGLIB_TYPE_WAVPACK)
        return ApeOf(f);
    return f->file->tag();
}

using Common = tagtext::CommonField;

// A common field of one of the file's tags, its values joined.
String ReadCommon(TaglibFileImpl* f, TagLib::Tag* t, Common which)
{
    if (!t)
        return String();
    return tagtext::JoinValues(tagtext::CommonValues(t, which), tagtext::ValueSeparator(f->type));
}

// Writes a common field of one of the file's tags; a tag that reads the
// value already is left as it is, so that an unchanged field keeps its
// values (two ARTIST fields stay two).
void WriteCommon(TaglibFileImpl* f, TagLib::Tag* t, Common which, const String& v)
{
    if (!t)
        return;
    if (auto* asf = dynamic_cast<TagLib::ASF::Tag*>(t)) {
        tagtext::SetCommonValue(asf, which, v);
        return;
    }
    if (ReadCommon(f, t, which) == v)
        return;
    switch (which) {
    case Common::Title: t->setTitle(v); break;
    case Common::Artist: t->setArtist(v); break;
    case Common::Album: t->setAlbum(v); break;
    case Common::Comment: t->setComment(v); break;
    case Common::Genre: t->setGenre(v); break;
    }
}

// The tags that a file's combined tag consults, in its order (MPEG: ID3v2,
// APE, ID3v1; FLAC: Vorbis comment, ID3v2, ID3v1; APE, Musepack and
// WavPack: APE, ID3v1; TrueAudio: ID3v2, ID3v1), those present only; false
// where the file's tag is a single one. Asking them one by one gives the
// combined tag's answer without its second evaluation of each value.
bool TagsInUnionOrder(TaglibFileImpl* f, TagLib::Tag* (&tags)[3], int& count)
{
    count = 0;
    auto add = [&](TagLib::Tag* t) {
        if (t)
            tags[count++] = t;
    };
    switch (f->type) {
    case TAGLIB_TYPE_MPEG: {
        auto* mpeg = static_cast<TagLib::MPEG::File*>(f->file.get());
        add(mpeg->ID3v2Tag());
        add(mpeg->APETag());
        add(mpeg->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_FLAC: {
        auto* flac = static_cast<TagLib::FLAC::File*>(f->file.get());
        add(flac->xiphComment());
        add(flac->ID3v2Tag());
        add(flac->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_APE: {
        auto* ape = static_cast<TagLib::APE::File*>(f->file.get());
        add(ape->APETag());
        add(ape->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_MPC: {
        auto* mpc = static_cast<TagLib::MPC::File*>(f->file.get());
        add(mpc->APETag());
        add(mpc->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_WAVPACK: {
        auto* wv = static_cast<TagLib::WavPack::File*>(f->file.get());
        add(wv->APETag());
        add(wv->ID3v1Tag());
        return true;
    }
    case TAGLIB_TYPE_TTA: {
        auto* tta = static_cast<TagLib::TrueAudio::File*>(f->file.get());
        add(tta->ID3v2Tag());
        add(tta->ID3v1Tag());
        return true;
    }
    default: return false;
    }
}

String GetCommon(TaglibTagHandle tag, Common which)
{
    if (!tag || !tag->f || !tag->f->file)
        return String();
    try {
        TaglibFileImpl* f = tag->f;
        if (f->type == TAGLIB_TYPE_WAV) {
            String v = ReadCommon(f, Id3v2Of(f), which);
            if (v.isEmpty())
                v = ReadCommon(f, InfoOf(f), which);
            return v;
        }
        TagLib::Tag* tags[3];
        int count = 0;
        if (TagsInUnionOrder(f, tags, count)) {
            for (int i = 0; i < count; ++i) {
                String v = ReadCommon(f, tags[i], which);
                if (!v.isEmpty())
                    return v;
            }
            return EmptyString();
        }
        return ReadCommon(f, f->file->tag(), which);
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return String();
    }
}

void SetCommon(TaglibTagHandle tag, Common which, const QByteArray& text)
{
    if (!tag || !tag->f || !tag->f->file)
        return;
    DropReadIndex(tag->f);
    try {
        TaglibFileImpl* f = tag->f;
        const String v = FromUtf8(text);
        WriteCommon(f, WriteTagOf(f), which, v);
        if (f->type == TAGLIB_TYPE_WAV)
            WriteCommon(f, InfoOf(f), which, v);
        if (f->type == TAGLIB_TYPE_MPEG) {
            // A tag kind that is kept on save must not keep an old value.
            auto* mpeg = static_cast<TagLib::MPEG::File*>(f->file.get());
            if (mpeg->hasID3v1Tag())
                WriteCommon(f, mpeg->ID3v1Tag(), which, v);
        }
    } catch (...) {
        LogCaught();
    }
}

// ---- keys of the ID3v2 tag -------------------------------------------------

const TagLib::ID3v2::FrameList& Id3FrameList(TaglibFileImpl* f, TagLib::ID3v2::Tag* t, const char* id)
{
    static const TagLib::ID3v2::FrameList none;
    if (!t)
        return none;
    if (f && f->indexed && f->index.id3Tag == t) {
        const quint32 key = Id4(id);
        for (const auto& e : f->index.entries)
            if (e.id == key)
                return *static_cast<const TagLib::ID3v2::FrameList*>(e.value);
        return none;
    }
    return t->frameList(ByteVector(id, 4));
}

String Joined(const TaglibFileImpl* f, const StringList& values)
{
    return tagtext::JoinValues(values, tagtext::ValueSeparator(f ? f->type : -1));
}

String Id3FrameText(TaglibFileImpl* f, TagLib::ID3v2::Tag* t, const char* id)
{
    const auto& list = Id3FrameList(f, t, id);
    if (list.isEmpty())
        return EmptyString();
    auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(list.front());
    if (text && !dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame*>(text))
        return Joined(f, text->fieldList());
    return list.front()->toString();
}

void Id3SetText(TagLib::ID3v2::Tag* t, const ByteVector& id, const String& value)
{
    if (!t || id.size() != 4)
        return;
    t->removeFrames(id);
    if (value.isEmpty())
        return;
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(id, Id3Encoding());
    frame->setText(value);
    t->addFrame(frame);
}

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

// ---- generic fallback through the property interface ------------------------

String PropertyKeyFor(const QByteArray& key)
{
    const String k = FromUtf8(key);
    // ID3v2 frame ids asked of a file kind whose tag has other keys.
    static const char* const map[][2] = {{"TRCK", "TRACKNUMBER"}, {"TPOS", "DISCNUMBER"}, {"TCMP", "COMPILATION"},
        {"TPE3", "CONDUCTOR"}, {"TCOM", "COMPOSER"}, {"TPE4", "REMIXER"}, {"TBPM", "BPM"}, {"TDOR", "ORIGINALDATE"},
        {"TPE2", "ALBUMARTIST"}};
    for (const auto& m : map)
        if (key == m[0])
            return String(m[1]);
    return k.upper();
}

String PropertyGet(TaglibFileImpl* f, const QByteArray& key)
{
    const TagLib::PropertyMap map = f->file->properties();
    const auto it = map.find(PropertyKeyFor(key));
    return it == map.end() ? String() : Joined(f, it->second);
}

void PropertySet(TagLib::File* file, const QByteArray& key, const String& value)
{
    TagLib::PropertyMap map = file->properties();
    if (value.isEmpty())
        map.erase(PropertyKeyFor(key));
    else
        map.replace(PropertyKeyFor(key), StringList(value));
    file->setProperties(map);
}

// ---- MP4 -----------------------------------------------------------------

static String MakeMp4Key(const QByteArray& key)
{
    const String k = FromUtf8(key);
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

bool ParsePair(const QString& text, int* a, int* b)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    bool ok1 = false, ok2 = true;
    *a = parts.value(0).trimmed().toInt(&ok1);
    *b = parts.size() > 1 ? parts[1].trimmed().toInt(&ok2) : 0;
    return ok1 && ok2;
}

// ---- ASF -----------------------------------------------------------------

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

String ApeItemText(TaglibFileImpl* f, TagLib::APE::Tag* ape, const String& key)
{
    const auto& map = ape->itemListMap();
    const auto it = map.find(key.upper());
    return it == map.end() ? String() : Joined(f, it->second.values());
}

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

// An MP4 item by its atom name, null when there is none. A free-form name
// ("----:com.apple.iTunes:…") not found as given is looked for without
// regard to case, as other taggers write "replaygain_track_gain".
const TagLib::MP4::Item* Mp4Item(TaglibFileImpl* f, TagLib::MP4::Tag* m, const String& key)
{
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
    if (!key.startsWith("----:"))
        return nullptr;
    String upper;
    for (const auto& e : m->itemMap()) {
        if (e.first.size() != key.size() || !e.first.startsWith("----:"))
            continue;
        if (upper.isEmpty())
            upper = key.upper();
        if (e.first.upper() == upper)
            return &e.second;
    }
    return nullptr;
}

} // namespace tagbinding

using namespace tagbinding;

// ---- published calls ----------------------------------------------------------

namespace {

// Whether TagLib made sense of the stream as the kind it was opened as.
bool LooksValid(TaglibFileImpl* impl)
{
    if (!impl->file || !impl->file->isValid())
        return false;
    if (impl->type != TAGLIB_TYPE_MPEG)
        return impl->file->audioProperties() && impl->file->audioProperties()->sampleRate() > 0;
    return taglib_audioproperties_mpeg_isHeaderValid(&impl->propsH) != 0;
}

// The file just opened, with what its structure tells (no audio in it, a
// block that a save would damage; the latter is logged, as its tags are
// still read).
TaglibFileImpl* Checked(TaglibFileImpl* impl, const QString& path)
{
    impl->check = CheckTagFile(impl->file.get());
    PutTagValuesInReadingOrder(impl->file.get());
    if (!impl->check.Damaged.isEmpty())
        WriteLog("TagLib", LOG_WARN, QStringLiteral("\"%1\": %2; its tags are read but not written").arg(path, impl->check.Damaged));
    return impl;
}

} // namespace

int OpenTagFile(const QByteArray& native, bool& writable, struct stat* st)
{
    // Regular files ignore O_NONBLOCK; a FIFO must not hold the caller.
    int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    writable = fd >= 0;
    if (fd < 0 && errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG)
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString TagFileRefusal(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (native.isEmpty() || ::stat(native.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR || native.isEmpty() ? QStringLiteral("File does not exist")
                                                                        : QString::fromLocal8Bit(std::strerror(errno));
    // Reading a FIFO would wait for a writer, a device could be anything.
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("Not a regular file: a folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("Not a regular file: a FIFO (named pipe), which is not read");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("Not a regular file: a socket, which is not read");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("Not a regular file: a device, which is not read");
    bool writable = false;
    const int fd = OpenTagFile(native, writable, &st);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return QString();
}

TaglibFileHandle taglib_file_new_w(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return nullptr;
    bool writable = false;
    struct stat st;
    const int fd = OpenTagFile(name, writable, &st);
    if (fd < 0)
        return nullptr;
    return taglib_file_new_fd(fd, path, writable ? 1 : 0);
}

TaglibFileHandle taglib_file_new_fd(int fd, const QString& path, int writable)
{
    if (fd < 0)
        return nullptr;
    InstallInfoHandler();
    auto impl = std::make_unique<TaglibFileImpl>();
    try {
        // One open stream serves every attempt. Asking for write access on a
        // read-only descriptor would only fail first.
        bool readOnly = writable == 0;
        if (writable < 0) {
            const int mode = ::fcntl(fd, F_GETFL);
            readOnly = mode < 0 || (mode & O_ACCMODE) == O_RDONLY;
        }
        impl->stream = std::make_unique<TTaglibFdStream>(fd, readOnly, QFile::encodeName(path));
        if (!impl->stream->isOpen()) {
            ::close(fd);
            return nullptr;
        }
        impl->fd = fd;
        // The extension names the kind almost always; the content decides
        // only when that reading fails (a file with a wrong extension).
        const int byExtension = TypeFromExtension(path);
        if (byExtension >= 0) {
            impl->file.reset(OpenAs(byExtension, impl->stream.get()));
            impl->type = byExtension;
            if (LooksValid(impl.get()))
                return Checked(impl.release(), path);
        }
        const int byContent = TypeFromContent(impl->stream.get());
        if (byContent < 0 || byContent == byExtension)
            return impl->file ? Checked(impl.release(), path) : nullptr;
        impl->file.reset();
        impl->stream->clear();
        impl->stream->seek(0);
        impl->firstFrame = -2;
        impl->headerValid = -1;
        impl->file.reset(OpenAs(byContent, impl->stream.get()));
        impl->type = byContent;
        if (!impl->file)
            return nullptr;
    } catch (...) {
        LogCaught(LOG_INFO);
        return nullptr;
    }
    return Checked(impl.release(), path);
}

qint64 taglib_file_length(TaglibFileHandle file)
{
    if (!file || !file->stream)
        return -1;
    qint64 size = -1;
    if (taglib_file_stat(file, &size, nullptr))
        return size;
    return qint64(file->stream->length());
}

void taglib_file_set_known_stat(TaglibFileHandle file, qint64 size, qint64 modifiedMs)
{
    if (!file)
        return;
    file->statKnown = true;
    file->knownSize = size;
    file->knownModified = modifiedMs;
}

bool taglib_file_stat(TaglibFileHandle file, qint64* size, qint64* modifiedMs)
{
    if (file && file->statKnown) {
        if (size)
            *size = file->knownSize;
        if (modifiedMs)
            *modifiedMs = file->knownModified;
        return true;
    }
    struct stat st;
    if (!file || file->fd < 0 || ::fstat(file->fd, &st) != 0)
        return false;
    if (size)
        *size = qint64(st.st_size);
    if (modifiedMs)
        *modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return true;
}

void taglib_file_free(TaglibFileHandle file)
{
    DropReadIndex(file);
    delete file;
}

bool taglib_file_is_valid(TaglibFileHandle file)
{
    // A container that parses but holds no audio stream is not a music file.
    // (MPEG streams get their own frame-header test from the back end.)
    if (!file || !file->file || !file->file->isValid())
        return false;
    if (file->type == TAGLIB_TYPE_MPEG)
        return true;
    if (!file->check.NoAudio.isEmpty())
        return false;
    return file->file->audioProperties() && file->file->audioProperties()->sampleRate() > 0;
}

QString taglib_file_invalid_reason(TaglibFileHandle file)
{
    return file ? file->check.NoAudio : QString();
}

QString taglib_file_save_error(TaglibFileHandle file)
{
    return file ? file->saveError : QString();
}

namespace {

// A file whose structure the next save would damage is not saved at all.
bool RefuseDamagedSave(TaglibFileHandle file)
{
    file->saveError.clear();
    if (file->check.Damaged.isEmpty())
        return false;
    file->saveError = QStringLiteral("The file is not written: %1; a save would lose or garble that block").arg(file->check.Damaged);
    return true;
}

} // namespace

TaglibTagHandle taglib_file_tag(TaglibFileHandle file)
{
    return file && file->file ? &file->tagH : nullptr;
}

TaglibPropertiesHandle taglib_file_audioproperties(TaglibFileHandle file)
{
    return file && file->file && file->file->audioProperties() ? &file->propsH : nullptr;
}

int taglib_file_save(TaglibFileHandle file)
{
    if (!file || !file->file || RefuseDamagedSave(file))
        return 0;
    // A rewritten tag moves the audio frames.
    DropReadIndex(file);
    file->statKnown = false;
    file->firstFrame = -2;
    file->headerValid = -1;
    try {
        if (file->type == TAGLIB_TYPE_MPEG) {
            auto* mpeg = static_cast<TagLib::MPEG::File*>(file->file.get());
            int tags = TagLib::MPEG::File::ID3v2;
            if (mpeg->hasID3v1Tag())
                tags |= TagLib::MPEG::File::ID3v1;
            if (mpeg->hasAPETag())
                tags |= TagLib::MPEG::File::APE;
            return mpeg->save(tags, TagLib::File::StripNone, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate) ? 1 : 0;
        }
        // The descriptor still reads the file as it was before this save.
        KeepNulValuesOnSave(file->file.get(), QStringLiteral("/proc/self/fd/%1").arg(file->fd));
        return file->file->save() ? 1 : 0;
    } catch (...) {
        LogCaught();
        return 0;
    }
}

void taglib_set_string_management_enabled(int) {}
void taglib_tag_free_strings() {}

void taglib_id3v2_set_default_text_encoding(int encoding)
{
    g_id3v2Encoding = (encoding >= 0 && encoding <= 4) ? encoding : 1;
    TagLib::ID3v2::FrameFactory::instance()->setDefaultTextEncoding(Id3Encoding());
}

QByteArray taglib_tag_title(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Title)); }
QByteArray taglib_tag_artist(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Artist)); }
QByteArray taglib_tag_album(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Album)); }
QByteArray taglib_tag_comment(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Comment)); }
QByteArray taglib_tag_genre(TaglibTagHandle tag) { return ToUtf8(GetCommon(tag, Common::Genre)); }
QString taglib_tag_title_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Title)); }
QString taglib_tag_artist_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Artist)); }
QString taglib_tag_album_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Album)); }
QString taglib_tag_comment_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Comment)); }
QString taglib_tag_genre_w(TaglibTagHandle tag) { return ToQString(GetCommon(tag, Common::Genre)); }
void taglib_tag_set_title(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Title, t); }
void taglib_tag_set_artist(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Artist, t); }
void taglib_tag_set_album(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Album, t); }
void taglib_tag_set_comment(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Comment, t); }
void taglib_tag_set_genre(TaglibTagHandle tag, const QByteArray& t) { SetCommon(tag, Common::Genre, t); }

namespace {

// The first non-zero number among the file's tags in their union order (a
// WAV file's INFO chunk last), as the combined tag answers it.
unsigned CommonNumber(TaglibTagHandle tag, unsigned (TagLib::Tag::*get)() const)
{
    if (!tag || !tag->f->file)
        return 0;
    unsigned n = 0;
    TagLib::Tag* tags[3];
    int count = 0;
    if (TagsInUnionOrder(tag->f, tags, count)) {
        for (int i = 0; i < count && n == 0; ++i)
            n = (tags[i]->*get)();
    } else {
        n = tag->f->file->tag() ? (tag->f->file->tag()->*get)() : 0;
    }
    if (n == 0 && tag->f->type == TAGLIB_TYPE_WAV && InfoOf(tag->f))
        n = (InfoOf(tag->f)->*get)();
    return n;
}

} // namespace

unsigned taglib_tag_year(TaglibTagHandle tag) { return CommonNumber(tag, &TagLib::Tag::year); }

unsigned taglib_tag_track(TaglibTagHandle tag) { return CommonNumber(tag, &TagLib::Tag::track); }

void taglib_tag_set_year(TaglibTagHandle tag, unsigned year)
{
    if (!tag || !tag->f->file)
        return;
    DropReadIndex(tag->f);
    // A tag that holds the year already keeps its item as it is (a full
    // date such as "2001-05-01" stays one).
    auto set = [year](TagLib::Tag* t) {
        if (t && t->year() != year)
            t->setYear(year);
    };
    set(WriteTagOf(tag->f));
    if (tag->f->type == TAGLIB_TYPE_WAV)
        set(InfoOf(tag->f));
    if (tag->f->type == TAGLIB_TYPE_MPEG) {
        auto* mpeg = static_cast<TagLib::MPEG::File*>(tag->f->file.get());
        if (mpeg->hasID3v1Tag())
            set(mpeg->ID3v1Tag());
    }
}

void taglib_tag_set_track(TaglibTagHandle tag, unsigned track)
{
    if (!tag || !tag->f->file)
        return;
    DropReadIndex(tag->f);
    if (auto* t = WriteTagOf(tag->f))
        t->setTrack(track);
}

int taglib_audioproperties_length(TaglibPropertiesHandle p)
{
    return p && p->f->file && p->f->file->audioProperties() ? p->f->file->audioProperties()->lengthInSeconds() : 0;
}
int taglib_audioproperties_length_ms(TaglibPropertiesHandle p)
{
    if (!p || !p->f->file || !p->f->file->audioProperties())
        return 0;
    // The common kinds ask their own properties: the general call finds the
    // kind by trying one cast after the other.
    TagLib::File* file = p->f->file.get();
    switch (p->f->type) {
    case TAGLIB_TYPE_MPEG: return static_cast<TagLib::MPEG::File*>(file)->audioProperties()->lengthInMilliseconds();
    case TAGLIB_TYPE_FLAC: return static_cast<TagLib::FLAC::File*>(file)->audioProperties()->lengthInMilliseconds();
    case TAGLIB_TYPE_VORBIS: return static_cast<TagLib::Ogg::Vorbis::File*>(file)->audioProperties()->lengthInMilliseconds();
    case TAGLIB_TYPE_OPUS: return static_cast<TagLib::Ogg::Opus::File*>(file)->audioProperties()->lengthInMilliseconds();
    case TAGLIB_TYPE_MP4: return static_cast<TagLib::MP4::File*>(file)->audioProperties()->lengthInMilliseconds();
    default: return file->audioProperties()->lengthInMilliseconds();
    }
}
int taglib_audioproperties_bitrate(TaglibPropertiesHandle p)
{
    return p && p->f->file && p->f->file->audioProperties() ? p->f->file->audioProperties()->bitrate() : 0;
}
int taglib_audioproperties_samplerate(TaglibPropertiesHandle p)
{
    return p && p->f->file && p->f->file->audioProperties() ? p->f->file->audioProperties()->sampleRate() : 0;
}
int taglib_audioproperties_channels(TaglibPropertiesHandle p)
{
    return p && p->f->file && p->f->file->audioProperties() ? p->f->file->audioProperties()->channels() : 0;
}

// ---- extensions ---------------------------------------------------------------

void taglib_tag_read_index(TaglibTagHandle tag, bool build)
{
    if (!tag || !tag->f)
        return;
    TaglibFileImpl* f = tag->f;
    DropReadIndex(f);
    if (!build || !f->file)
        return;
    try {
        TaglibReadIndex& ix = f->index;
        if (UsesId3v2Keys(f->type)) {
            TagLib::ID3v2::Tag* t = Id3v2Of(f);
            if (!t)
                return;
            for (const auto& e : t->frameListMap())
                if (e.first.size() == 4)
                    ix.entries.append({Id4(e.first.data()), nullptr, &e.second});
            ix.id3Tag = t;
        } else if (TagLib::Ogg::XiphComment* x = XiphOf(f)) {
            for (const auto& e : x->fieldListMap())
                ix.entries.append({0, &e.first, &e.second});
            ix.xiphTag = x;
        } else if (TagLib::MP4::Tag* m = Mp4Of(f)) {
            for (const auto& e : m->itemMap())
                ix.entries.append({0, &e.first, &e.second});
            ix.mp4Tag = m;
        } else {
            return;
        }
        f->indexed = true;
    } catch (...) {
        LogCaught(LOG_DEBUG);
        DropReadIndex(f);
    }
}

int taglib_get_file_type(TaglibFileHandle file)
{
    return file ? file->type : -1;
}

int taglib_audioproperties_mpeg_isHeaderValid(TaglibPropertiesHandle p)
{
    if (!p || !p->f->file || p->f->type != TAGLIB_TYPE_MPEG)
        return 0;
    // Opening the file asks already; the answer holds while it stays open.
    if (p->f->headerValid >= 0)
        return p->f->headerValid;
    try {
        auto* mpeg = static_cast<TagLib::MPEG::File*>(p->f->file.get());
        const long offset = FirstFrameOffset(p->f);
        if (offset < 0)
            return p->f->headerValid = 0;
        const TagLib::MPEG::Header header(mpeg, offset, true);
        return p->f->headerValid = (header.isValid() && header.sampleRate() > 0 ? 1 : 0);
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return 0;
    }
}

int taglib_audioproperties_mpeg_channelmode(TaglibPropertiesHandle p)
{
    if (!p || !p->f->file || p->f->type != TAGLIB_TYPE_MPEG)
        return 0;
    auto* props = static_cast<TagLib::MPEG::Properties*>(p->f->file->audioProperties());
    return props ? int(props->channelMode()) : 0;
}

int taglib_audioproperties_mpeg_isVBR(TaglibPropertiesHandle p)
{
    if (!p || !p->f->file || p->f->type != TAGLIB_TYPE_MPEG)
        return 0;
    try {
        auto* mpeg = static_cast<TagLib::MPEG::File*>(p->f->file.get());
        const long offset = FirstFrameOffset(p->f);
        if (offset < 0)
            return 0;
        // A Xing or VBRI header marks a VBR stream; LAME's "Info" header is
        // the same structure written for constant bit rates.
        mpeg->seek(offset);
        const ByteVector frame = mpeg->readBlock(200);
        const auto holds = [&frame](const char* marker) {
            return frame.size() >= 4 && ::memmem(frame.data(), frame.size(), marker, 4) != nullptr;
        };
        if (holds("Xing") || holds("VBRI"))
            return 1;
        if (holds("Info"))
            return 0;
        // No header: compare the bit rates of the first frames.
        const TagLib::MPEG::Header first(mpeg, offset, true);
        long pos = offset;
        int bitrate = first.bitrate();
        for (int i = 0; i < 20 && first.isValid(); ++i) {
            const TagLib::MPEG::Header h(mpeg, pos, false);
            if (!h.isValid() || h.frameLength() <= 0)
                break;
            if (h.bitrate() != bitrate)
                return 1;
            pos += h.frameLength();
        }
        return 0;
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return 0;
    }
}

bool taglib_mpeg_audio_range(TaglibFileHandle file, qint64* offset, qint64* length)
{
    if (!file || !file->file || file->type != TAGLIB_TYPE_MPEG)
        return false;
    auto* mpeg = static_cast<TagLib::MPEG::File*>(file->file.get());
    const long first = FirstFrameOffset(file);
    if (first < 0)
        return false;
    qint64 end = mpeg->length();
    if (mpeg->hasID3v1Tag())
        end -= 128;
    if (mpeg->hasAPETag() && mpeg->APETag() && mpeg->APETag()->footer())
        end -= mpeg->APETag()->footer()->completeTagSize();
    if (end < first)
        return false;
    *offset = first;
    *length = end - first;
    return true;
}

static String AlbumArtistText(TaglibTagHandle tag);
QByteArray taglib_tag_album_artist(TaglibTagHandle tag) { return ToUtf8(AlbumArtistText(tag)); }
QString taglib_tag_album_artist_w(TaglibTagHandle tag) { return ToQString(AlbumArtistText(tag)); }

static String AlbumArtistText(TaglibTagHandle tag)
{
    if (!tag || !tag->f->file)
        return String();
    TaglibFileImpl* f = tag->f;
    try {
        if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV)
            return Id3FrameText(f, Id3v2Of(f), "TPE2");
        if (auto* x = XiphOf(f)) {
            static const String keys[] = {String("ALBUMARTIST"), String("ALBUM ARTIST")};
            for (const String& k : keys)
                if (const StringList* l = XiphField(f, x, k); l && !l->isEmpty())
                    return Joined(f, *l);
            return EmptyString();
        }
        if (auto* m = Mp4Of(f)) {
            static const String key("aART");
            const TagLib::MP4::Item* item = Mp4Item(f, m, key);
            return item ? Mp4ItemText(*item, key) : EmptyString();
        }
        if (auto* a = AsfOf(f))
            return AsfText(a, "WM/AlbumArtist");
        if (auto* ape = ApeOf(f))
            return ApeItemText(f, ape, "ALBUM ARTIST");
        return PropertyGet(f, "ALBUMARTIST");
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return String();
    }
}

void taglib_tag_set_album_artist(TaglibTagHandle tag, const QByteArray& text)
{
    if (!tag || !tag->f->file)
        return;
    TaglibFileImpl* f = tag->f;
    const String v = FromUtf8(text);
    // An unchanged text leaves the item as it is, several values included.
    if (AlbumArtistText(tag) == v)
        return;
    DropReadIndex(f);
    try {
        if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV)
            Id3SetText(Id3v2Of(f), "TPE2", v);
        else if (auto* x = XiphOf(f)) {
            x->removeFields("ALBUM ARTIST");
            if (v.isEmpty())
                x->removeFields("ALBUMARTIST");
            else
                x->addField("ALBUMARTIST", v, true);
        } else if (auto* m = Mp4Of(f)) {
            if (v.isEmpty())
                m->removeItem("aART");
            else
                m->setItem("aART", StringList(v));
        } else if (auto* a = AsfOf(f)) {
            if (v.isEmpty())
                a->removeItem("WM/AlbumArtist");
            else
                a->setAttribute("WM/AlbumArtist", TagLib::ASF::Attribute(v));
        } else if (auto* ape = ApeOf(f)) {
            if (v.isEmpty())
                ape->removeItem("ALBUM ARTIST");
            else
                ape->addValue("ALBUM ARTIST", v, true);
        } else
            PropertySet(f->file.get(), "ALBUMARTIST", v);
    } catch (...) {
        LogCaught();
    }
}

static String ComposerText(TaglibTagHandle tag);
QByteArray taglib_tag_composer(TaglibTagHandle tag) { return ToUtf8(ComposerText(tag)); }
QString taglib_tag_composer_w(TaglibTagHandle tag) { return ToQString(ComposerText(tag)); }

static String ComposerText(TaglibTagHandle tag)
{
    if (!tag || !tag->f->file)
        return String();
    TaglibFileImpl* f = tag->f;
    try {
        if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV) {
            String v = Id3FrameText(f, Id3v2Of(f), "TCOM");
            if (v.isEmpty() && InfoOf(f))
                v = InfoOf(f)->fieldText("IWRT");
            return (v);
        }
        if (auto* x = XiphOf(f)) {
            static const String key("COMPOSER");
            return XiphText(f, x, key);
        }
        if (auto* m = Mp4Of(f)) {
            static const String key("\251wrt", String::Latin1);
            const TagLib::MP4::Item* item = Mp4Item(f, m, key);
            return item ? Mp4ItemText(*item, key) : EmptyString();
        }
        if (auto* a = AsfOf(f))
            return AsfText(a, "WM/Composer");
        if (auto* ape = ApeOf(f))
            return ApeItemText(f, ape, "COMPOSER");
        return PropertyGet(f, "COMPOSER");
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return String();
    }
}

void taglib_tag_set_composer(TaglibTagHandle tag, const QByteArray& text)
{
    if (!tag || !tag->f->file)
        return;
    TaglibFileImpl* f = tag->f;
    const String v = FromUtf8(text);
    if (ComposerText(tag) == v)
        return;
    DropReadIndex(f);
    try {
        if (UsesId3v2Keys(f->type) || f->type == TAGLIB_TYPE_WAV)
            Id3SetText(Id3v2Of(f), "TCOM", v);
        else if (auto* x = XiphOf(f)) {
            if (v.isEmpty())
                x->removeFields("COMPOSER");
            else
                x->addField("COMPOSER", v, true);
        } else if (auto* m = Mp4Of(f)) {
            if (v.isEmpty())
                m->removeItem("\251wrt");
            else
                m->setItem("\251wrt", StringList(v));
        } else if (auto* a = AsfOf(f)) {
            if (v.isEmpty())
                a->removeItem("WM/Composer");
            else
                a->setAttribute("WM/Composer", TagLib::ASF::Attribute(v));
        } else if (auto* ape = ApeOf(f)) {
            if (v.isEmpty())
                ape->removeItem("COMPOSER");
            else
                ape->addValue("COMPOSER", v, true);
        } else
            PropertySet(f->file.get(), "COMPOSER", v);
    } catch (...) {
        LogCaught();
    }
}

int taglib_file_save_ex(TaglibFileHandle file, int tags, int stripOthers)
{
    if (!file || !file->file)
        return 0;
    if (file->type != TAGLIB_TYPE_MPEG)
        return taglib_file_save(file);
    if (RefuseDamagedSave(file))
        return 0;
    DropReadIndex(file);
    file->statKnown = false;
    file->firstFrame = -2;
    file->headerValid = -1;
    try {
        auto* mpeg = static_cast<TagLib::MPEG::File*>(file->file.get());
        int t = 0;
        if (tags & TAGLIB_SAVE_ID3V1)
            t |= TagLib::MPEG::File::ID3v1;
        if (tags & TAGLIB_SAVE_ID3V2)
            t |= TagLib::MPEG::File::ID3v2;
        if ((tags & TAGLIB_SAVE_ID3V1) && !mpeg->hasID3v1Tag())
            mpeg->ID3v1Tag(true);
        return mpeg->save(t, stripOthers ? TagLib::File::StripOthers : TagLib::File::StripNone, TagLib::ID3v2::v4,
                   TagLib::File::Duplicate)
            ? 1
            : 0;
    } catch (...) {
        LogCaught();
        return 0;
    }
}

static String FrameText(TaglibTagHandle tag, const QByteArray& key);
QByteArray taglib_tag_frame_get(TaglibTagHandle tag, const QByteArray& key) { return ToUtf8(FrameText(tag, key)); }
QString taglib_tag_frame_get_w(TaglibTagHandle tag, const QByteArray& key) { return ToQString(FrameText(tag, key)); }

static String FrameText(TaglibTagHandle tag, const QByteArray& key)
{
    if (!tag || !tag->f->file || key.isEmpty())
        return String();
    TaglibFileImpl* f = tag->f;
    try {
        if (UsesId3v2Keys(f->type)) {
            if (key.size() != 4)
                return String();
            return Id3FrameText(f, Id3v2Of(f), key.constData());
        }
        if (auto* x = XiphOf(f))
            return XiphText(f, x, UpperKey(key));
        if (auto* m = Mp4Of(f)) {
            const String k = Mp4Key(key);
            const TagLib::MP4::Item* item = Mp4Item(f, m, k);
            return item ? Mp4ItemText(*item, k) : EmptyString();
        }
        if (auto* a = AsfOf(f))
            return AsfText(a, FromUtf8(key));
        if (f->type == TAGLIB_TYPE_WAV) {
            if (key.size() == 4)
                return (InfoOf(f)->fieldText(ByteVector(key.constData(), 4)));
            auto* t = Id3v2Of(f);
            for (int i = 0; auto* frame = UserTextFrame(f, t, i); ++i)
                if (frame->description().upper() == FromUtf8(key).upper())
                    return frame->fieldList().size() > 1 ? (frame->fieldList()[1]) : String();
            return String();
        }
        if (UsesApeKeys(f->type))
            return ApeItemText(f, ApeOf(f), UpperKey(key));
        return PropertyGet(f, key);
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return String();
    }
}

void taglib_tag_frame_set(TaglibTagHandle tag, const QByteArray& key, const QByteArray& text)
{
    if (!tag || !tag->f->file || key.isEmpty())
        return;
    TaglibFileImpl* f = tag->f;
    const String v = FromUtf8(text);
    // An unchanged text leaves the item as it is, several values included.
    if (FrameText(tag, key) == v)
        return;
    DropReadIndex(f);
    try {
        if (UsesId3v2Keys(f->type)) {
            if (key.size() == 4)
                Id3SetText(Id3v2Of(f), ByteVector(key.constData(), 4), v);
            return;
        }
        if (auto* x = XiphOf(f)) {
            const String k = FromUtf8(key).upper();
            if (v.isEmpty())
                x->removeFields(k);
            else
                x->addField(k, v, true);
            return;
        }
        if (auto* m = Mp4Of(f)) {
            const String k = Mp4Key(key);
            if (k.startsWith("----:")) {
                // A free-form name written by another tagger in another case.
                StringList others;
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
                if (ParsePair(QString::fromUtf8(text), &a, &b) && a >= 0)
                    m->setItem(k, TagLib::MP4::Item(a, b));
                else
                    m->removeItem(k);
            } else if (k == "cpil") {
                m->setItem(k, TagLib::MP4::Item(text.trimmed() == "1"));
            } else if (k == "tmpo") {
                m->setItem(k, TagLib::MP4::Item(text.trimmed().toInt()));
            } else {
                m->setItem(k, StringList(v));
            }
            return;
        }
        if (auto* a = AsfOf(f)) {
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
            return;
        }
        if (f->type == TAGLIB_TYPE_WAV) {
            if (key.size() == 4) {
                if (v.isEmpty())
                    InfoOf(f)->removeField(ByteVector(key.constData(), 4));
                else
                    InfoOf(f)->setFieldText(ByteVector(key.constData(), 4), v);
            } else {
                taglib_id3v2_setUserText(f, key, text);
            }
            return;
        }
        if (UsesApeKeys(f->type)) {
            const String k = FromUtf8(key).upper();
            if (v.isEmpty())
                ApeOf(f)->removeItem(k);
            else
                ApeOf(f)->addValue(k, v, true);
            return;
        }
        PropertySet(f->file.get(), key, v);
    } catch (...) {
        LogCaught();
    }
}

void taglib_tag_frame_delete(TaglibTagHandle tag, const QByteArray& key)
{
    if (!tag || !tag->f->file || key.isEmpty())
        return;
    TaglibFileImpl* f = tag->f;
    DropReadIndex(f);
    try {
        if (UsesId3v2Keys(f->type)) {
            if (key.size() == 4 && Id3v2Of(f))
                Id3v2Of(f)->removeFrames(ByteVector(key.constData(), 4));
            return;
        }
        if (f->type == TAGLIB_TYPE_WAV && key.size() == 4) {
            InfoOf(f)->removeField(ByteVector(key.constData(), 4));
            return;
        }
        if (auto* m = Mp4Of(f)) {
            m->removeItem(Mp4Key(key));
            return;
        }
        taglib_tag_frame_set(tag, key, QByteArray());
    } catch (...) {
        LogCaught();
    }
}

int taglib_tag_intframe_get(TaglibTagHandle tag, const QByteArray& key)
{
    if (!tag || !tag->f->file)
        return 0;
    try {
        if (auto* m = Mp4Of(tag->f)) {
            const String k = Mp4Key(key);
            const TagLib::MP4::Item* found = Mp4Item(tag->f, m, k);
            if (!found)
                return 0;
            const TagLib::MP4::Item& item = *found;
            if (k == "cpil")
                return item.toBool() ? 1 : 0;
            if (k == "trkn" || k == "disk")
                return item.toIntPair().first;
            if (k == "tmpo")
                return item.toInt();
            const StringList sl = item.toStringList();
            return sl.isEmpty() ? item.toInt() : sl.front().toInt();
        }
        // Dates such as "1999-05-01" count by their leading number.
        const QByteArray text = taglib_tag_frame_get(tag, key).trimmed();
        int i = 0;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return text.left(i).toInt();
    } catch (...) {
        LogCaught(LOG_DEBUG);
        return 0;
    }
}

void taglib_tag_intframe_set(TaglibTagHandle tag, const QByteArray& key, int value)
{
    if (!tag || !tag->f->file)
        return;
    DropReadIndex(tag->f);
    try {
        if (auto* m = Mp4Of(tag->f)) {
            const String k = Mp4Key(key);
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
            return;
        }
        if (auto* a = AsfOf(tag->f)) {
            if (AsfText(a, FromUtf8(key)) == String::number(value))
                return;
            a->setAttribute(FromUtf8(key), TagLib::ASF::Attribute(unsigned(value)));
            return;
        }
        taglib_tag_frame_set(tag, key, QByteArray::number(value));
    } catch (...) {
        LogCaught();
    }
}

