#include "tags/TaglibBindingInternal.h"
#include "tags/TagText.h"
#include "tags/RawTagValues.h"
#include "tags/TaglibFdStream.h"
#include "core/Logging.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The binding's common part: texts and keys, the file kind and its TagLib
// file object, opening, saving and the audio properties. The tag fields
// are in TaglibBindingFields.cpp, each tag kind's own code in its file.
using TagLib::ByteVector;
using TagLib::String;
using TagLib::StringList;

namespace tagbinding {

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
String CachedKey(KeyKind kind, const QByteArray& key, String (*make)(const QByteArray&))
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

String UpperKey(const QByteArray& key)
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

TagLib::File* OpenAs(int type, TagLib::IOStream* stream, QString& refusal)
{
    const auto style = TagLib::AudioProperties::Average;
    auto* frames = TagLib::ID3v2::FrameFactory::instance();
    switch (type) {
    case TAGLIB_TYPE_APE: return new TagLib::APE::File(stream, true, style);
    case TAGLIB_TYPE_ASF:
        refusal = AsfHeaderFault(stream);
        return refusal.isEmpty() ? new TagLib::ASF::File(stream, true, style) : nullptr;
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

String Joined(const TaglibFileImpl* f, const StringList& values)
{
    return tagtext::JoinValues(values, tagtext::ValueSeparator(f ? f->type : -1));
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
    CheckNulValuesOnOpen(impl->file.get(), path);
    PutTagValuesInReadingOrder(impl->file.get());
    KeepId3v22Dates(impl->file.get());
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

bool TagLayerReadsFile(const QString& path)
{
    if (TypeFromExtension(path) >= 0)
        return true;
    // Read-only: closing a descriptor opened for writing tells watchers of
    // the folder that the file changed.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    TTaglibFdStream stream(fd, true);
    return stream.isOpen() && TypeFromContent(&stream) >= 0;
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
        // Why the file was not handed to TagLib at all; its answer then.
        QString refusal;
        const auto refused = [&refusal](std::unique_ptr<TaglibFileImpl>& f) -> TaglibFileHandle {
            if (refusal.isEmpty())
                return nullptr;
            f->check.NoAudio = refusal;
            return f.release();
        };
        if (byExtension >= 0) {
            impl->file.reset(OpenAs(byExtension, impl->stream.get(), refusal));
            impl->type = byExtension;
            if (LooksValid(impl.get()))
                return Checked(impl.release(), path);
        }
        const int byContent = TypeFromContent(impl->stream.get());
        if (byContent < 0 || byContent == byExtension)
            return impl->file ? Checked(impl.release(), path) : refused(impl);
        impl->file.reset();
        impl->stream->clear();
        impl->stream->seek(0);
        impl->firstFrame = -2;
        impl->headerValid = -1;
        refusal.clear();
        impl->file.reset(OpenAs(byContent, impl->stream.get(), refusal));
        impl->type = byContent;
        if (!impl->file)
            return refused(impl);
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
    return file->file->audioProperties() && CheckedValue(file->check.SampleRate, file->file->audioProperties()->sampleRate()) > 0;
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
        const QString asRead = QStringLiteral("/proc/self/fd/%1").arg(file->fd);
        KeepNulValuesOnSave(file->file.get(), asRead);
        KeepApeKeySpellings(file->file.get(), asRead);
        if (!file->file->save())
            return 0;
        DropEmptyDescriptionTexts(file->file.get());
        return 1;
    } catch (...) {
        LogCaught();
        return 0;
    }
}

void taglib_set_string_management_enabled(int) {}
void taglib_tag_free_strings() {}


int taglib_audioproperties_length(TaglibPropertiesHandle p)
{
    if (!p || !p->f->file || !p->f->file->audioProperties())
        return 0;
    if (p->f->check.LengthMs >= 0)
        return p->f->check.LengthMs / 1000;
    return p->f->file->audioProperties()->lengthInSeconds();
}
int taglib_audioproperties_length_ms(TaglibPropertiesHandle p)
{
    if (!p || !p->f->file || !p->f->file->audioProperties())
        return 0;
    // What a cut file or one written to a pipe holds, where its headers
    // say otherwise.
    if (p->f->check.LengthMs >= 0)
        return p->f->check.LengthMs;
    // The common kinds ask their own properties: the general call finds the
    // kind by trying one cast after the other.
    TagLib::File* file = p->f->file.get();
    switch (p->f->type) {
    case TAGLIB_TYPE_MPEG: return static_cast<TagLib::MPEG::File*>(file)->audioProperties()->lengthInMilliseconds();
    case TAGLIB_TYPE_FLAC: return static_cast<TagLib::FLAC::File*>(file)->audioProperties()->lengthInMilliseconds();
    case TAGLIB_TYPE_VORBIS: return static_cast<TagLib::Ogg::Vorbis::File*>(file)->audioProperties()->lengthInMilliseconds();
    case TAGLIB_TYPE_OPUS: return static_cast<TagLib::Ogg::Opus::File*>(file)->audioProperties()->lengthInMilliseconds();
    case TAGLIB_TYPE_MP4: return static_cast<TagLib::MP4::File*>(file)->audioProperties()->lengthInMilliseconds();
    case TAGLIB_TYPE_OGGFLAC: return OggStreamLengthMs(file);
    default: return file->audioProperties()->lengthInMilliseconds();
    }
}
int taglib_audioproperties_stated_length_ms(TaglibPropertiesHandle p)
{
    if (p && p->f->check.StatedLengthMs >= 0)
        return p->f->check.StatedLengthMs;
    return taglib_audioproperties_length_ms(p);
}
int taglib_audioproperties_bitrate(TaglibPropertiesHandle p)
{
    return p && p->f->file && p->f->file->audioProperties() ? CheckedValue(p->f->check.Bitrate, p->f->file->audioProperties()->bitrate()) : 0;
}
int taglib_audioproperties_samplerate(TaglibPropertiesHandle p)
{
    return p && p->f->file && p->f->file->audioProperties() ? CheckedValue(p->f->check.SampleRate, p->f->file->audioProperties()->sampleRate()) : 0;
}
int taglib_audioproperties_channels(TaglibPropertiesHandle p)
{
    return p && p->f->file && p->f->file->audioProperties() ? CheckedValue(p->f->check.Channels, p->f->file->audioProperties()->channels()) : 0;
}

int taglib_get_file_type(TaglibFileHandle file)
{
    return file ? file->type : -1;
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
        // An APE tag that the save leaves out gives the ID3v2 tag what only
        // it held.
        if (stripOthers)
            CarryApeIntoId3v2(mpeg);
        return mpeg->save(t, stripOthers ? TagLib::File::StripOthers : TagLib::File::StripNone, TagLib::ID3v2::v4,
                   TagLib::File::Duplicate)
            ? 1
            : 0;
    } catch (...) {
        LogCaught();
        return 0;
    }
}
