/*
 * Recognises an audio file by its content, opens it with the matching TagLib class and answers tag
 * and stream queries from that object. AUDIOAnalyzeFileW has to come first: it fills the shared
 * state behind d, and the getters and setters pass through Ready, which refuses work until a valid
 * file is open. The analysis prefers a single descriptor for sniffing, TagLib and raw reads, and
 * falls back to the path when it cannot have one. While d->fresh is set, size, time and raw bytes
 * come from that descriptor; SaveFile clears it, and later reads go by name. Setters change tags
 * in memory only until a save.
 */
#include "tags/AudioGenie3Internal.h"

#include "core/FastMD5.h"
#include "core/Logging.h"
#include "tags/Id3v1Comment.h"
#include "tags/TaglibBinding.h"
#include "tags/RawTagValues.h"
#include "tags/TaglibFdStream.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ag3;

namespace {

const char* const kSender = "TAudioGenie3";

// kErrNone doubles as the sign that nothing has failed yet; Ready tests for it before it puts its
// own error in place.
enum : int {
    kErrNone = 0,
    kErrNoFile = 1,
    kErrUnknownFormat = 2,
    kErrInvalidFile = 3,
    kErrSave = 4,
    kErrNotAnalysed = 5,
    kErrWrongFamily = 6,
    kErrPicture = 7,
};

// Only the part after the last dot counts, so "a.b.MP3" gives "mp3"; a name without a dot gives an
// empty string.
QString LowerExt(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

// Up to len bytes at pos of the open file; fewer at its end, none on error.
QByteArray ReadAt(int fd, qint64 pos, qint64 len)
{
    QByteArray b(len, Qt::Uninitialized);
    qint64 got = 0;
    // pread may deliver less than asked, so the loop goes on until len bytes are there or the file
    // ends. It takes its position as an argument and leaves the descriptor's own offset alone. An
    // error after a partial read also ends the loop, and the bytes read so far are returned.
    while (got < len) {
        const ssize_t n = ::pread(fd, b.data() + got, size_t(len - got), off_t(pos + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    // Cuts off the uninitialised tail; callers judge by size() how much was really there.
    b.resize(got);
    return b;
}

// Format by the file's first bytes (after a leading ID3v2 tag); 0 when the
// content names none, -1 for content that is not audio this engine knows.
// readAt(pos, len) gives the bytes of the file there.
template <class ReadAtFn>
int SniffHead(ReadAtFn readAt, bool& hadId3)
{
    hadId3 = false;
    QByteArray head = readAt(0, 64);
    qint64 start = 0;
    if (head.size() >= 10 && head.startsWith("ID3")) {
        const auto b = reinterpret_cast<const unsigned char*>(head.constData());
        // The tag size is stored with seven bits to a byte. Bytes 00 00 02 01 give (2 << 7) | 1 =
        // 257, so the audio starts at 10 + 257 = 267, or at 277 when flag 0x10 announces a
        // ten-byte footer.
        const qint64 size = (qint64(b[6] & 0x7f) << 21) | (qint64(b[7] & 0x7f) << 14) | (qint64(b[8] & 0x7f) << 7) | qint64(b[9] & 0x7f);
        start = 10 + size + ((b[5] & 0x10) ? 10 : 0);
        hadId3 = true;
        // From here on the signatures are compared with what follows the tag. A tag whose size
        // reaches to or past the end leaves head empty, and the next check returns 0 although
        // hadId3 is set.
        head = readAt(start, 64);
    }
    // The MPEG test below reads u[0] and u[1] without a check of its own, so shorter content has
    // to leave here.
    if (head.size() < 4)
        return 0;
    const auto u = reinterpret_cast<const unsigned char*>(head.constData());
    if (head.startsWith("fLaC"))
        return 4;
    // An Ogg page header with one segment takes 28 bytes, so the codec's identification starts at
    // offset 28 and lies within the 64 bytes read. Other Ogg content gets the collective code 7.
    if (head.startsWith("OggS")) {
        if (head.contains("\x01vorbis"))
            return 6;
        if (head.contains("OpusHead"))
            return 12;
        if (head.contains("Speex   "))
            return 13;
        return 7;
    }
    // Bytes 4 to 7 hold the chunk size, which differs from file to file, so the two markers around
    // it are compared separately.
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WAVE")
        return 5;
    if (head.mid(4, 4) == "ftyp")
        return 9;
    static const unsigned char asfGuid[8] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11};
    // Only four bytes are certain at this point; the size test keeps memcmp from reading past a
    // shorter head.
    if (head.size() >= 8 && std::memcmp(u, asfGuid, 8) == 0)
        return 2;
    if (head.startsWith("MAC "))
        return 3;
    if (head.startsWith("TTA1"))
        return 10;
    if (head.startsWith("wvpk"))
        return 11;
    // Code 7 is shared by AIFF, Musepack and unrecognised Ogg streams. The analysis therefore
    // looks for "FORM" again later to pick the AIFF class.
    if (head.startsWith("FORM") && (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC"))
        return 7;
    if (head.startsWith("MPCK") || head.startsWith("MP+"))
        return 7;
    // A frame begins with eleven set bits. The two layer bits then separate ADTS AAC from MPEG
    // audio: FF FB gives (0xFB >> 1) & 3 = 1, so code 1, while FF F1 gives 0, so code 8.
    if (u[0] == 0xFF && (u[1] & 0xE0) == 0xE0) {
        const int layer = (u[1] >> 1) & 3;
        return layer == 0 ? 8 : 1;
    }
    // Unknown bytes behind an ID3v2 tag still count as MPEG, since padding or junk may precede the
    // first frame. AUDIOIsValidFormatW later rejects the file if no frame turns up.
    return hadId3 ? 1 : 0;
}

int SniffFormat(int fd, bool& hadId3)
{
    return SniffHead([fd](qint64 pos, qint64 len) { return ReadAt(fd, pos, len); }, hadId3);
}

int SniffFormat(const QString& path, bool& hadId3)
{
    // Set before the open, so that the early return leaves the caller a defined value.
    hadId3 = false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return SniffHead(
        [&f](qint64 pos, qint64 len) {
            // A position past the end reads nothing, as pread does.
            return f.seek(pos) ? f.read(len) : QByteArray();
        },
        hadId3);
}

// Opens path for the analysis, read-write where allowed (as TagLib's own
// file stream does), and tells what fstat found. -1 when it cannot be opened
// or is no regular file: the analysis then takes its way by the path, which
// reports why.
int OpenForAnalysis(const QString& path, bool& readOnly, struct stat& st)
{
    readOnly = false;
    // A NUL inside the name would end the C string early and open a different file than the one
    // named.
    if (path.isEmpty() || path.contains(QChar(0)))
        return -1;
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return -1;
    bool writable = false;
    const int fd = OpenTagFile(native, writable, &st);
    readOnly = !writable;
    return fd;
}

} // namespace

namespace ag3 {

// Changes the frames in memory; the encoding reaches the file with the next save. User-defined
// text frames are covered by the first cast, as TagLib derives them from TextIdentificationFrame.
// Frames of other kinds are left as they are.
void SetFramesEncoding(TagLib::ID3v2::Tag* tag, TagLib::String::Type encoding)
{
    if (!tag)
        return;
    for (auto* frame : tag->frameList()) {
        if (auto* t = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame))
            t->setTextEncoding(encoding);
        else if (auto* c = dynamic_cast<TagLib::ID3v2::CommentsFrame*>(frame))
            c->setTextEncoding(encoding);
        else if (auto* l = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame))
            l->setTextEncoding(encoding);
        else if (auto* p = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame))
            p->setTextEncoding(encoding);
        else if (auto* w = dynamic_cast<TagLib::ID3v2::UserUrlLinkFrame*>(frame))
            w->setTextEncoding(encoding);
    }
}

// Mode 0 follows the file: major version 4 stays 2.4, while 2 or 3 gives 2.3. Mode 3 forces 2.4,
// and other values give 2.3.
TagLib::ID3v2::Version SaveVersion(int formatMode, int fileMajorVersion)
{
    // ID3v2.2 is read but never written: a tag asked for in 2.2 is written as
    // 2.3, the oldest version a current reader expects.
    switch (formatMode) {
    case 0: return fileMajorVersion >= 4 ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3;
    case 3: return TagLib::ID3v2::v4;
    default: return TagLib::ID3v2::v3;
    }
}

// TagLib turns the 2.3 date frames into their 2.4 names when it reads a tag, so a search for
// "TYER" has to ask for "TDRC" to find anything. Other ids, such as "TIT2", pass unchanged.
TagLib::ByteVector FrameId(const QByteArray& id, int majorVersion)
{
    if (majorVersion <= 3) {
        if (id == "TYER")
            return TagLib::ByteVector("TDRC");
        if (id == "TORY")
            return TagLib::ByteVector("TDOR");
    }
    return B(id);
}

// An ID3v2 language field is exactly three bytes, so the code is cut or padded: "en" becomes
// "eng", "English" becomes "eng", "de" becomes "de " and an empty string three spaces.
TagLib::String Language(const QString& language)
{
    QString l = language.toLower();
    if (l == QLatin1String("en"))
        l = QStringLiteral("eng");
    while (l.size() < 3)
        l += QLatin1Char(' ');
    // Compared with the argument before lower-casing, so "XXX" keeps its capitals while "xxx"
    // stays in small letters.
    if (language == QLatin1String("XXX"))
        l = language;
    return TagLib::String(l.left(3).toLatin1().constData(), TagLib::String::Latin1);
}

} // namespace ag3

TAudioGenie3::TAudioGenie3()
    : d(std::make_unique<Impl>())
{
}

// Defined here, where Impl is a complete type, as its deletion requires.
TAudioGenie3::~TAudioGenie3() = default;

QString TAudioGenie3::GetAudioGenieVersionW()
{
    return QStringLiteral("2.0.3.0");
}

QByteArray TAudioGenie3::GetMD5ValueFromFileW(const QString& fileName)
{
    return FileMD5Hex(fileName).toLatin1();
}

// The log line names m_fileName, so the name has to be set before an error is reported. Passing
// kErrNone clears the last error without logging, as the start of an analysis does.
void TAudioGenie3::SetError(int number, const QString& text)
{
    m_errorNumber = number;
    m_errorText = text;
    if (number != kErrNone)
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("%1 (%2)").arg(text, m_fileName));
}

// The gate in front of tag access: 0 accepts whichever format is open, another value must equal
// the analysed one. A refusal is also recorded as an error, so even a getter can change the error
// state.
bool TAudioGenie3::Ready(int format)
{
    // TagLib's objects of a file it could not parse may lack their tags.
    if (!d->f() || !d->f()->isValid()) {
        // A failed analysis keeps its own error for the caller to report.
        if (m_errorNumber == kErrNone)
            SetError(kErrNotAnalysed, QStringLiteral("No file analysed"));
        return false;
    }
    if (format != 0 && format != m_format) {
        SetError(kErrWrongFamily, QStringLiteral("The call does not fit the file's format"));
        return false;
    }
    return true;
}

// The order matters: the TagLib file reads through the stream and has to go before it. The typed
// pointers only point into d->file and would dangle if they were not cleared. The descriptor
// number is just forgotten, because the stream owns it. The file name and the last error stay, so
// a caller can still report them.
void TAudioGenie3::Close()
{
    d->file.reset();
    d->ref = TagLib::FileRef();
    d->stream.reset();
    d->fd = -1;
    d->fresh = false;
    d->size = -1;
    d->firstFrame = -2;
    d->mpeg = nullptr;
    d->asf = nullptr;
    d->ogg = nullptr;
    d->flac = nullptr;
    d->mp4 = nullptr;
    d->wav = nullptr;
    d->aiff = nullptr;
    d->audioMD5.clear();
    d->check = TTagFileCheck();
    m_format = 0;
}

// A file that no sniffing recognised still counts as MPEG by its extension
// (".mp3", ".mp2"); 0 when it is neither.
int KnownFormatOrMp3ByName(int format, const QString& fileName)
{
    if (format != 0)
        return format;
    const QString ext = LowerExt(fileName);
    // The name decides only after the content has failed to. A text file called "notes.MP3" gets
    // code 1 here and is turned down by AUDIOIsValidFormatW when it holds no MPEG frame.
    return ext == QLatin1String("mp3") || ext == QLatin1String("mp2") ? 1 : 0;
}

// Why an ASF file is not handed to TagLib (see AsfHeaderFault).
QString AsfFault(TagLib::IOStream* stream)
{
    return AsfHeaderFault(stream);
}

// The counterpart for a path, so that OpenTaglibFile can call AsfFault with either kind of source.
// It opens the file read-only; one that cannot be opened yields an empty fault, and TagLib's own
// attempt then decides.
QString AsfFault(TagLib::FileName path)
{
    TagLib::FileStream stream(path, true);
    return stream.isOpen() ? AsfHeaderFault(&stream) : QString();
}

// The file as its format's TagLib class, read through an open stream or by
// its path; a format without a class of its own goes through FileRef by path.
template <typename Impl, typename Source>
void OpenTaglibFile(Impl& d, int format, Source source, bool aiff, const QString& fileName)
{
    // Each typed pointer is set in the same step that hands the object to d.file, which owns it.
    // Code 8 shares the MPEG class, so d.mpeg being set does not prove that the file is MP3.
    switch (format) {
    case 1:
    case 8: d.file.reset(d.mpeg = new TagLib::MPEG::File(source, TagLib::ID3v2::FrameFactory::instance(), true)); break;
    case 2:
        // With a fault found, d.file stays null. Ready then refuses the file, and InvalidReason
        // returns the text kept in NoAudio.
        d.check.NoAudio = AsfFault(source);
        if (d.check.NoAudio.isEmpty())
            d.file.reset(d.asf = new TagLib::ASF::File(source));
        break;
    case 3: d.file.reset(new TagLib::APE::File(source)); break;
    case 4: d.file.reset(d.flac = new TagLib::FLAC::File(source, TagLib::ID3v2::FrameFactory::instance())); break;
    case 5: d.file.reset(d.wav = new TagLib::RIFF::WAV::File(source)); break;
    case 6: d.file.reset(d.ogg = new TagLib::Ogg::Vorbis::File(source)); break;
    case 9: d.file.reset(d.mp4 = new TagLib::MP4::File(source)); break;
    case 10: d.file.reset(new TagLib::TrueAudio::File(source)); break;
    case 11: d.file.reset(new TagLib::WavPack::File(source)); break;
    case 12:
    case 13:
    case 7:
        // An AIFF file uses the source given, the others in this group are opened by name even
        // when a stream exists.
        if (aiff)
            d.file.reset(d.aiff = new TagLib::RIFF::AIFF::File(source));
        else
            d.ref = TagLib::FileRef(Path(fileName));
        break;
    default: break;
    }
}

// Returns the format code, or 0 when nothing could be opened. A code above 0 is no proof of usable
// audio: a recognised but damaged file returns its code with kErrInvalidFile set, so callers need
// AUDIOIsValidFormatW or the error as well.
int TAudioGenie3::AUDIOAnalyzeFileW(const QString& fileName)
{
    // Drops the previous file and its descriptor first, which also resets the size, the time and
    // the checksum, so that a failure below cannot leave values of the old file behind.
    Close();
    m_fileName = fileName;
    SetError(kErrNone, QString());
    bool readOnly = false;
    struct stat st;
    const int fd = OpenForAnalysis(fileName, readOnly, st);
    if (fd < 0)
        return AnalyzeByPath(fileName);
    // Until the stream takes the descriptor, an early return has to close it itself.
    if (st.st_size == 0) {
        ::close(fd);
        SetError(kErrInvalidFile, QStringLiteral("File has no valid format: the file is empty"));
        return 0;
    }
    bool hadId3 = false;
    const int format = KnownFormatOrMp3ByName(SniffFormat(fd, hadId3), fileName);
    if (format == 0) {
        ::close(fd);
        SetError(kErrUnknownFormat, QStringLiteral("File has no valid format: its content is of no audio format known here"));
        return 0;
    }
    // The stream owns the descriptor from here on.
    d->stream = std::make_unique<TTaglibFdStream>(fd, readOnly, QFile::encodeName(fileName));
    if (!d->stream->isOpen()) {
        d->stream.reset();
        ::close(fd);
        return AnalyzeByPath(fileName);
    }
    d->fd = fd;
    // Size and time come from the fstat of the very descriptor that is read, so they belong to the
    // analysed content even if the name is given to another file meanwhile. fresh marks them, and
    // the descriptor, as usable.
    d->size = qint64(st.st_size);
    d->mtimeSec = qint64(st.st_mtim.tv_sec);
    d->mtimeNsec = qint64(st.st_mtim.tv_nsec);
    d->fresh = true;
    const bool aiff = (format == 7 || format == 12 || format == 13) && ReadAt(fd, 0, 12).startsWith("FORM");
    return OpenAnalyzed(format, aiff, fileName, true);
}

// The same checks as the descriptor way, made by name. fresh stays false and fd stays -1 as Close
// left them, so later size, lyrics and bit rate queries open the file by name again.
int TAudioGenie3::AnalyzeByPath(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.isFile()) {
        // A FIFO or a device is never opened: reading one could wait forever.
        const QString why = TagFileRefusal(fileName);
        SetError(kErrNoFile, why.isEmpty() ? QStringLiteral("File not found") : why);
        return 0;
    }
    if (fi.size() == 0) {
        SetError(kErrInvalidFile, QStringLiteral("File has no valid format: the file is empty"));
        return 0;
    }
    bool hadId3 = false;
    const int format = KnownFormatOrMp3ByName(SniffFormat(fileName, hadId3), fileName);
    if (format == 0) {
        SetError(kErrUnknownFormat, QStringLiteral("File has no valid format: its content is of no audio format known here"));
        return 0;
    }
    bool aiff = false;
    // Only the collective code 7 can mean AIFF, and the sniffing result does not tell which member
    // of the group it was.
    if (format == 7 || format == 12 || format == 13) {
        QFile f(fileName);
        aiff = f.open(QIODevice::ReadOnly) && f.read(12).startsWith("FORM");
    }
    return OpenAnalyzed(format, aiff, fileName, false);
}

int TAudioGenie3::OpenAnalyzed(int format, bool aiff, const QString& fileName, bool throughStream)
{
    try {
        if (throughStream)
            OpenTaglibFile(*d, format, d->stream.get(), aiff, fileName);
        else
            OpenTaglibFile(*d, format, Path(fileName), aiff, fileName);
    } catch (const std::exception& e) {
        // Close discards whatever was built before the exception and sets the format back to 0. It
        // has to run before SetError, whose number and text then remain for the caller.
        Close();
        SetError(kErrInvalidFile, QStringLiteral("Cannot read the file: %1").arg(QString::fromLocal8Bit(e.what())));
        return 0;
    }
    // Has to be set before AUDIOIsValidFormatW is asked below, which rejects a format of 0.
    m_format = format;
    // A file not handed to TagLib keeps the reason it was not.
    if (d->f())
        d->check = CheckTagFile(d->f());
    CheckNulValuesOnOpen(d->f(), fileName);
    PutTagValuesInReadingOrder(d->f());
    KeepId3v22Dates(d->f());
    // A damaged file still opens for reading; SaveFile tests the same field and refuses to write.
    if (!d->check.Damaged.isEmpty())
        WriteLog(kSender, LOG_WARN, QStringLiteral("\"%1\": %2; its tags are read but not written").arg(fileName, d->check.Damaged));
    if (!AUDIOIsValidFormatW())
        SetError(kErrInvalidFile, InvalidReason(format));
    return format;
}

// Goes from the most specific reason to the most general, and the first that fits is returned. The
// later texts rely on this order: "no readable stream" is reached only when TagLib could parse the
// file.
QString TAudioGenie3::InvalidReason(int format) const
{
    if (!d->check.NoAudio.isEmpty())
        return d->check.NoAudio;
    // Indexed by the format code, so the order is fixed: 4 is "FLAC", 13 is "Speex". The
    // collective code 7, like a code outside 0 to 13, is simply called "audio".
    static const char* const names[] = {"", "MPEG audio", "WMA", "Monkey's Audio", "FLAC", "WAV", "Ogg Vorbis", "audio",
                                        "AAC", "MP4", "TTA", "WavPack", "Opus", "Speex"};
    const QString kind = QLatin1String(format >= 0 && format <= 13 ? names[format] : "audio");
    TagLib::File* f = d->f();
    if (!f || !f->isValid())
        return QStringLiteral("File has no valid format: it cannot be read as %1 (it is cut or damaged)").arg(kind);
    if (d->mpeg && d->FirstFrameOffset() < 0)
        return QStringLiteral("File has no valid format: no MPEG audio frame found (the file is cut or holds tags only)");
    return QStringLiteral("File has no valid format: it holds no readable %1 stream").arg(kind);
}

bool TAudioGenie3::AUDIOIsValidFormatW() const
{
    TagLib::File* f = d->f();
    if (m_format <= 0 || !f || !f->isValid())
        return false;
    // Tags without audio (a text file named .mp3, a header cut short) are no
    // audio file.
    if (d->mpeg && d->FirstFrameOffset() < 0)
        return false;
    if (!d->check.NoAudio.isEmpty())
        return false;
    // Either a sample rate or a length is enough. The figures pass through CheckedValue as in the
    // getters, so the verdict and the reported numbers rest on the same data.
    const TagLib::AudioProperties* p = f->audioProperties();
    return p && (CheckedValue(d->check.SampleRate, p->sampleRate()) > 0 || CheckedValue(d->check.LengthMs, p->lengthInMilliseconds()) > 0);
}

// ---- generic fields --------------------------------------------------------------------

namespace {

// Gives the first value only, where CommonText joins several.
QString PropertyText(TagLib::File* f, const char* key)
{
    const TagLib::PropertyMap pm = f->properties();
    const auto it = pm.find(key);
    if (it == pm.end() || it->second.isEmpty())
        return QString();
    return Q(it->second.front());
}

// TagLib's setProperties replaces the whole set, so the current map is read, changed in one key
// and written back; a map with just this key would drop the other properties. An empty value
// removes the key, and several old values are replaced by one.
void SetProperty(TagLib::File* f, const char* key, const QString& value)
{
    TagLib::PropertyMap pm = f->properties();
    if (value.isEmpty())
        pm.erase(key);
    else
        pm.replace(key, TagLib::StringList(T(value)));
    f->setProperties(pm);
}

} // namespace

namespace {

// The engine's format codes as the binding's file kinds, for the separator
// between several values of one item.
int TaglibTypeOf(int format, bool aiff)
{
    // Code 7 names a kind only when the file was opened as AIFF; other members of that group give
    // -1.
    switch (format) {
    case 1:
    case 8: return TAGLIB_TYPE_MPEG;
    case 2: return TAGLIB_TYPE_ASF;
    case 3: return TAGLIB_TYPE_APE;
    case 4: return TAGLIB_TYPE_FLAC;
    case 5: return TAGLIB_TYPE_WAV;
    case 6: return TAGLIB_TYPE_VORBIS;
    case 9: return TAGLIB_TYPE_MP4;
    case 10: return TAGLIB_TYPE_TTA;
    case 11: return TAGLIB_TYPE_WAVPACK;
    case 12: return TAGLIB_TYPE_OPUS;
    case 13: return TAGLIB_TYPE_SPEEX;
    default: return aiff ? TAGLIB_TYPE_AIFF : -1;
    }
}

// The tags the generic fields are read from, in order: a WAV file's ID3v2
// chunk, then its RIFF INFO chunk (where ffmpeg and others write the
// texts); an APE or WavPack file's APE tag, then its ID3v1 tag; and so on.
QVarLengthArray<TagLib::Tag*, 3> GenericTags(TAudioGenie3::Impl& d)
{
    QVarLengthArray<TagLib::Tag*, 3> tags;
    // Absent tags are left out, so the callers can use the list without null checks. It is empty
    // when no file is open.
    auto add = [&tags](TagLib::Tag* t) {
        if (t)
            tags.append(t);
    };
    TagLib::File* f = d.f();
    if (d.wav) {
        add(d.wav->ID3v2Tag());
        add(d.wav->InfoTag());
    } else if (d.mpeg) {
        add(d.mpeg->ID3v2Tag());
        add(d.mpeg->APETag());
        add(d.mpeg->ID3v1Tag());
    } else if (auto* ape = dynamic_cast<TagLib::APE::File*>(f)) {
        add(ape->APETag());
        add(ape->ID3v1Tag());
    } else if (auto* wv = dynamic_cast<TagLib::WavPack::File*>(f)) {
        add(wv->APETag());
        add(wv->ID3v1Tag());
    } else if (auto* tta = dynamic_cast<TagLib::TrueAudio::File*>(f)) {
        add(tta->ID3v2Tag());
        add(tta->ID3v1Tag());
    } else if (f) {
        add(f->tag());
    }
    return tags;
}

} // namespace

// The tags are not merged: the first one with a non-empty text wins. An MP3 file with an empty
// title in ID3v2 and "Intro" in ID3v1 returns "Intro".
QString TAudioGenie3::CommonText(tagtext::CommonField field)
{
    if (!Ready(0))
        return QString();
    const TagLib::String& separator = tagtext::ValueSeparator(TaglibTypeOf(m_format, d->aiff != nullptr));
    for (TagLib::Tag* t : GenericTags(*d)) {
        const TagLib::String v = tagtext::JoinValues(tagtext::CommonValues(t, field), separator);
        if (!v.isEmpty())
            return Q(v);
    }
    return QString();
}

// Changes the tags in memory; AUDIOSaveChangesW writes them. The value is stored as one text, even
// if it contains the separator.
void TAudioGenie3::SetCommonText(tagtext::CommonField field, const QString& value)
{
    if (!Ready(0))
        return;
    const TagLib::String v = T(value);
    const TagLib::String& separator = tagtext::ValueSeparator(TaglibTypeOf(m_format, d->aiff != nullptr));
    // A WAV file keeps the same texts in both chunks, so that no reader
    // finds an older one; elsewhere the file's own tag takes them.
    QVarLengthArray<TagLib::Tag*, 2> targets;
    if (d->wav) {
        targets.append(d->wav->ID3v2Tag());
        targets.append(d->wav->InfoTag());
    } else if (d->f()->tag()) {
        targets.append(d->f()->tag());
    }
    for (TagLib::Tag* t : targets) {
        // A tag that reads the value already is left as it is.
        if (!t || tagtext::JoinValues(tagtext::CommonValues(t, field), separator) == v)
            continue;
        switch (field) {
        case tagtext::CommonField::Title: t->setTitle(v); break;
        case tagtext::CommonField::Artist: t->setArtist(v); break;
        case tagtext::CommonField::Album: t->setAlbum(v); break;
        case tagtext::CommonField::Comment: t->setComment(v); break;
        case tagtext::CommonField::Genre: t->setGenre(v); break;
        }
    }
}

QString TAudioGenie3::AUDIOGetArtistW() { return CommonText(tagtext::CommonField::Artist); }
QString TAudioGenie3::AUDIOGetAlbumW() { return CommonText(tagtext::CommonField::Album); }
QString TAudioGenie3::AUDIOGetTitleW() { return CommonText(tagtext::CommonField::Title); }
// Read as a property because TagLib's generic track and year are plain numbers: "3/12" would
// shrink to 3 and "2004-05-01" to 2004.
QString TAudioGenie3::AUDIOGetTrackW() { return Ready(0) ? PropertyText(d->f(), "TRACKNUMBER") : QString(); }
QString TAudioGenie3::AUDIOGetYearW() { return Ready(0) ? PropertyText(d->f(), "DATE") : QString(); }
QString TAudioGenie3::AUDIOGetGenreW() { return CommonText(tagtext::CommonField::Genre); }
QString TAudioGenie3::AUDIOGetCommentW() { return CommonText(tagtext::CommonField::Comment); }

void TAudioGenie3::AUDIOSetArtistW(const QString& v) { SetCommonText(tagtext::CommonField::Artist, v); }
void TAudioGenie3::AUDIOSetAlbumW(const QString& v) { SetCommonText(tagtext::CommonField::Album, v); }
void TAudioGenie3::AUDIOSetTitleW(const QString& v) { SetCommonText(tagtext::CommonField::Title, v); }
void TAudioGenie3::AUDIOSetYearW(const QString& v)
{
    // An unchanged first value skips the write, so further values of the property survive a caller
    // that merely hands back what it read.
    if (Ready(0) && PropertyText(d->f(), "DATE") != v)
        SetProperty(d->f(), "DATE", v);
}
void TAudioGenie3::AUDIOSetTrackW(const QString& v)
{
    if (Ready(0) && PropertyText(d->f(), "TRACKNUMBER") != v)
        SetProperty(d->f(), "TRACKNUMBER", v);
}
void TAudioGenie3::AUDIOSetGenreW(const QString& v) { SetCommonText(tagtext::CommonField::Genre, v); }
void TAudioGenie3::AUDIOSetCommentW(const QString& v) { SetCommonText(tagtext::CommonField::Comment, v); }

// Writes a file after three refusals: none open, read-only, or damaged. The argument what serves
// only to name the calling operation in the log.
bool TAudioGenie3::SaveFile(TagLib::File* file, const char* what)
{
    if (!file) {
        SetError(kErrNotAnalysed, QStringLiteral("No file analysed"));
        return false;
    }
    if (file->readOnly()) {
        SetError(kErrSave, QStringLiteral("The file is read-only"));
        return false;
    }
    if (!d->check.Damaged.isEmpty()) {
        SetError(kErrSave, QStringLiteral("The file is not written: %1; a save would lose or garble that block").arg(d->check.Damaged));
        return false;
    }
    bool ok = false;
    // Cleared before the attempt, not after success: a save that fails halfway may already have
    // changed the bytes, and the recorded size and time could no longer be relied on.
    d->fresh = false;
    try {
        // These two steps prepare the tags and have to precede save(). The clean-up of empty
        // descriptions follows only when the save succeeded.
        KeepNulValuesOnSave(file, m_fileName);
        KeepApeKeySpellings(file, m_fileName);
        ok = file->save();
        if (ok)
            DropEmptyDescriptionTexts(file);
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("%1 failed for \"%2\": %3").arg(QLatin1String(what), m_fileName, QString::fromLocal8Bit(e.what())));
    }
    if (!ok)
        SetError(kErrSave, QStringLiteral("Saving the tags failed"));
    // The checksum may have been taken over the whole file, tags included, so it is worked out
    // anew after an attempt to save.
    d->audioMD5.clear();
    return ok;
}

bool TAudioGenie3::AUDIOSaveChangesW()
{
    if (!Ready(0))
        return false;
    // Files opened with the MPEG class, AAC included, go through ID3V2SaveChangesW; other formats
    // are saved directly.
    if (d->mpeg)
        return ID3V2SaveChangesW();
    return SaveFile(d->f(), "AUDIOSaveChanges");
}

// ---- audio properties --------------------------------------------------------------------

bool TAudioGenie3::AUDIOGetFileTimeW(qint64& seconds, qint64& nanoseconds) const
{
    // Unlike the size, the time has no fallback by name: after a save or an analysis by path the
    // result is false and both arguments stay untouched.
    if (!d->fresh || d->size < 0)
        return false;
    seconds = d->mtimeSec;
    nanoseconds = d->mtimeNsec;
    return true;
}

qint64 TAudioGenie3::AUDIOGetFileSizeW() const
{
    if (d->fresh && d->size >= 0)
        return d->size;
    // Asks the file system anew once the recorded size is out of date; -1 means that the file is
    // gone, as 0 would be a real size.
    const QFileInfo fi(m_fileName);
    return fi.exists() ? fi.size() : -1;
}

int TAudioGenie3::AUDIOGetBitrateW()
{
    if (!Ready(0) || !d->f()->audioProperties())
        return 0;
    return CheckedValue(d->check.Bitrate, d->f()->audioProperties()->bitrate());
}

int TAudioGenie3::AUDIOGetSampleRateW()
{
    if (!Ready(0) || !d->f()->audioProperties())
        return 0;
    return CheckedValue(d->check.SampleRate, d->f()->audioProperties()->sampleRate());
}

// In seconds: 215500 milliseconds give 215.5. A result of 0 can also mean that no file is ready.
double TAudioGenie3::AUDIOGetDurationW()
{
    if (!Ready(0) || !d->f()->audioProperties())
        return 0;
    // What a cut file or one written to a pipe holds, where its headers
    // say otherwise.
    return CheckedValue(d->check.LengthMs, d->f()->audioProperties()->lengthInMilliseconds()) / 1000.0;
}

double TAudioGenie3::AUDIOGetStatedDurationW()
{
    if (!Ready(0) || !d->f()->audioProperties())
        return 0;
    // The length as the headers give it, where the check recorded one; a negative value means it
    // did not, and the ordinary duration serves instead.
    if (d->check.StatedLengthMs >= 0)
        return d->check.StatedLengthMs / 1000.0;
    return AUDIOGetDurationW();
}

int TAudioGenie3::AUDIOGetChannelsW()
{
    if (!Ready(0) || !d->f()->audioProperties())
        return 0;
    return CheckedValue(d->check.Channels, d->f()->audioProperties()->channels());
}

QString TAudioGenie3::AUDIOGetChannelModeW()
{
    if (!Ready(0) || !d->f()->audioProperties())
        return QString();
    // Only MPEG headers tell joint stereo and dual channel apart. Other files are named by their
    // channel count, so six channels read "6 Channels".
    if (d->mpeg && d->mpeg->audioProperties()) {
        switch (d->mpeg->audioProperties()->channelMode()) {
        case TagLib::MPEG::Header::Stereo: return QStringLiteral("Stereo");
        case TagLib::MPEG::Header::JointStereo: return QStringLiteral("Joint Stereo");
        case TagLib::MPEG::Header::DualChannel: return QStringLiteral("Dual Channel");
        case TagLib::MPEG::Header::SingleChannel: return QStringLiteral("Mono");
        }
    }
    const int ch = CheckedValue(d->check.Channels, d->f()->audioProperties()->channels());
    return ch == 1 ? QStringLiteral("Mono") : ch == 2 ? QStringLiteral("Stereo") : QStringLiteral("%1 Channels").arg(ch);
}

bool TAudioGenie3::MPEGIsVBRW()
{
    // The first frame carries the encoder's header: "Xing" and "VBRI" mark a
    // variable bit rate, "Info" (or none) a constant one.
    if (!Ready(0) || !d->mpeg)
        return false;
    const qint64 first = d->FirstFrameOffset();
    if (first < 0)
        return false;
    if (d->fresh && d->fd >= 0) {
        // 200 bytes are ample: in an MPEG-1 stereo frame the mark follows the 4-byte header and 32
        // bytes of side information, at offset 36.
        const QByteArray frame = ReadAt(d->fd, first, 200);
        return frame.contains("Xing") || frame.contains("VBRI");
    }
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(first))
        return false;
    const QByteArray frame = f.read(200);
    return frame.contains("Xing") || frame.contains("VBRI");
}

QByteArray TAudioGenie3::AUDIOGetMD5ValueW()
{
    if (!Ready(0))
        return QByteArray();
    // Worked out on the first request and kept until Close or SaveFile clears it, because it means
    // reading the file's data.
    if (d->audioMD5.isEmpty()) {
        d->audioMD5 = AudioDataMD5Hex(m_fileName);
        // A checksum is stored with the title; an empty one would match
        // every other unreadable file. The TagLib back end falls back the same way.
        if (d->audioMD5.isEmpty())
            d->audioMD5 = GetMD5ValueFromFileW(m_fileName);
    }
    return d->audioMD5;
}

// ---- ID3v1 -------------------------------------------------------------------------------

bool TAudioGenie3::ID3V1ExistsW()
{
    // The ID3v1 getters rely on this test before they use d->mpeg and its tag. Formats opened with
    // another class give false, even where they can carry an ID3v1 tag.
    return Ready(0) && d->mpeg && d->mpeg->hasID3v1Tag();
}

QString TAudioGenie3::ID3V1GetArtistW() { return ID3V1ExistsW() ? Q(d->mpeg->ID3v1Tag()->artist()) : QString(); }
QString TAudioGenie3::ID3V1GetAlbumW() { return ID3V1ExistsW() ? Q(d->mpeg->ID3v1Tag()->album()) : QString(); }
QString TAudioGenie3::ID3V1GetTitleW() { return ID3V1ExistsW() ? Q(d->mpeg->ID3v1Tag()->title()) : QString(); }
QString TAudioGenie3::ID3V1GetCommentW() { return ID3V1ExistsW() ? Q(d->mpeg->ID3v1Tag()->comment()) : QString(); }
QByteArray TAudioGenie3::ID3V1GetCommentBytesW() { return ID3V1ExistsW() ? Id3v1CommentBytes(*d->mpeg) : QByteArray(); }

QString TAudioGenie3::ID3V1GetYearW()
{
    if (!ID3V1ExistsW())
        return QString();
    const unsigned y = d->mpeg->ID3v1Tag()->year();
    // 0 stands for a missing year and becomes an empty string, so callers do not show "0"; the
    // track is treated alike.
    return y ? QString::number(y) : QString();
}

QString TAudioGenie3::ID3V1GetTrackW()
{
    if (!ID3V1ExistsW())
        return QString();
    const unsigned t = d->mpeg->ID3v1Tag()->track();
    return t ? QString::number(t) : QString();
}

int TAudioGenie3::ID3V1GetGenreIDW()
{
    // 255 is ID3v1's mark for no genre. 0 would not do, since it is a genre of its own.
    if (!ID3V1ExistsW())
        return 255;
    return int(d->mpeg->ID3v1Tag()->genreNumber());
}

// ---- APE -------------------------------------------------------------------------------

QString TAudioGenie3::APEGetUserItemW(const QString& name)
{
    if (!Ready(0))
        return QString();
    TagLib::APE::Tag* ape = nullptr;
    // false keeps TagLib from creating an APE tag just because one was asked for. Only files
    // opened with the MPEG class are searched here.
    if (d->mpeg)
        ape = d->mpeg->APETag(false);
    if (!ape)
        return QString();
    const auto& items = ape->itemListMap();
    // TagLib keys this map in upper case, so the name has to be raised too or a mixed-case name
    // would not be found.
    const auto it = items.find(T(name).upper());
    if (it == items.end())
        return QString();
    return Q(it->second.toString());
}

// ---- Lyrics3 v2 ---------------------------------------------------------------------------

namespace {

// The LYR field of a Lyrics3 v2 block that ends right before the ID3v1 tag
// (or at the end of the file); empty when there is none. readAt(pos, len)
// gives the bytes of a file of size bytes.
template <class ReadAtFn>
QString ParseLyrics3(ReadAtFn readAt, qint64 size, bool& exists)
{
    exists = false;
    qint64 end = size;
    // An ID3v1 tag fills the last 128 bytes, and the Lyrics3 block then ends in front of it.
    if (end >= 128 && readAt(end - 128, 3) == "TAG")
        end -= 128;
    if (end < 15)
        return QString();
    // The trailer is six digits of size and the nine characters "LYRICS200". The size counts
    // "LYRICSBEGIN" but not the trailer. In a file of 5000 bytes with an ID3v1 tag, end is 4872
    // and the trailer starts at 4857; a size of 000111 puts the block at 4746.
    const QByteArray trailer = readAt(end - 15, 15);
    if (trailer.mid(6) != "LYRICS200")
        return QString();
    bool ok = false;
    const qint64 blockSize = trailer.left(6).toLongLong(&ok);
    // The size comes from the file, so it is held to at least the 11 bytes of the opening mark and
    // at most what lies before the trailer; the read below cannot start before the file.
    if (!ok || blockSize < 11 || blockSize > end - 15 || blockSize > 10 * 1024 * 1024)
        return QString();
    const QByteArray block = readAt(end - 15 - blockSize, blockSize);
    if (!block.startsWith("LYRICSBEGIN"))
        return QString();
    // From here the block counts as present, even if it holds no LYR field and the returned text
    // is empty.
    exists = true;
    qint64 pos = 11;
    // Fields follow the 11-byte mark as a three-letter id, five digits of length and the data.
    // "LYR00120" at position 11 has its text at 19 to 138, and the next field starts at 139.
    while (pos + 8 <= block.size()) {
        const QByteArray id = block.mid(pos, 3);
        const qint64 len = block.mid(pos + 3, 5).toLongLong(&ok);
        // A length that is no number, is negative or runs past the block ends the search; going on
        // would read fields from a wrong position.
        if (!ok || len < 0 || pos + 8 + len > block.size())
            break;
        // Line ends are first reduced to LF and then widened to CR LF. Widening at once would turn
        // an existing CR LF into CR CR LF.
        if (id == "LYR")
            return QString::fromLatin1(block.mid(pos + 8, len)).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        pos += 8 + len;
    }
    return QString();
}

QString ReadLyrics3(const QString& fileName, bool& exists)
{
    exists = false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return ParseLyrics3([&f](qint64 pos, qint64 len) { return f.seek(pos) ? f.read(len) : QByteArray(); }, f.size(), exists);
}

} // namespace

// While the analysis is fresh, descriptor and size describe the same content, so the end of the
// file is found correctly. After a save both may be outdated, and the file is opened again by
// name.
QString TAudioGenie3::Lyrics3(bool& exists)
{
    exists = false;
    if (!Ready(0))
        return QString();
    if (d->fresh && d->fd >= 0) {
        const int fd = d->fd;
        return ParseLyrics3([fd](qint64 pos, qint64 len) { return ReadAt(fd, pos, len); }, d->size, exists);
    }
    return ReadLyrics3(m_fileName, exists);
}

// Searches the file anew on each call, as nothing is kept. True does not promise a text: the block
// may lack the lyrics field.
bool TAudioGenie3::LYRICSExistsW()
{
    bool exists = false;
    Lyrics3(exists);
    return exists;
}

// An empty result may mean no block, a block without lyrics or no file ready; LYRICSExistsW tells
// whether there is a block.
QString TAudioGenie3::LYRICSGetLyricsW()
{
    bool exists = false;
    return Lyrics3(exists);
}
