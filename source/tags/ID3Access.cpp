#include "tags/ID3Access.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProcessStatus.h"
#include "tags/TagSettings.h"
#include "tags/TaglibBinding.h"
#include "tags/RawTagValues.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSender = "TID3Access";

// The memory check reads /proc; once a second is enough to notice a machine
// running short while thousands of files are opened one after the other.
void CheckFreeMemory()
{
    static std::atomic<qint64> lastPassed{-1000000};
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch()).count();
    if (now - lastPassed.load() < 1000)
        return;
    TProcessStatusAPI::EnsureFreeMemory(false);
    lastPassed = now;
}

// An ID3v2.4 tag followed directly by an MPEG frame: the second engine takes
// such a file for MPEG audio, so its reading could only hand it on to TagLib.
bool StartsWithId3v24AndMpegFrame(int fd)
{
    // One read holds the frame after a small tag as well.
    unsigned char b[4096];
    const ssize_t got = fd < 0 ? -1 : ::pread(fd, b, sizeof b, 0);
    if (got < 10)
        return false;
    if (b[0] != 'I' || b[1] != 'D' || b[2] != '3' || b[3] != 4)
        return false;
    const qint64 size = (qint64(b[6] & 0x7f) << 21) | (qint64(b[7] & 0x7f) << 14) | (qint64(b[8] & 0x7f) << 7) | qint64(b[9] & 0x7f);
    const qint64 frameAt = 10 + size + ((b[5] & 0x10) ? 10 : 0);
    unsigned char u[8];
    if (frameAt + qint64(sizeof u) <= got)
        std::memcpy(u, b + frameAt, sizeof u);
    else if (::pread(fd, u, sizeof u, off_t(frameAt)) != ssize_t(sizeof u))
        return false;
    if (u[4] == 'f' && u[5] == 't' && u[6] == 'y' && u[7] == 'p')
        return false;
    return u[0] == 0xFF && (u[1] & 0xE0) == 0xE0 && ((u[1] >> 1) & 3) != 0;
}

// A file the facade opened for the TagLib back end, with what fstat told.
struct TOpenedFile {
    int fd = -1;
    bool writable = false;
    qint64 size = -1;
    qint64 modifiedMs = -1;
};

// Whether path names an existing regular file, opened at once (when open is
// set) for the TagLib back end (read-write where allowed), so that TagLib
// need not ask the file system for the path again. A file that exists but
// cannot be opened answers true with no descriptor; it takes its usual way
// through the back ends, which report why it cannot be read.
bool OpenExistingFile(const QString& path, bool open, TOpenedFile& opened)
{
    int& fd = opened.fd;
    fd = -1;
    if (path.trimmed().isEmpty() || path.contains(QChar(0)))
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return false;
    struct stat st;
    if (!open)
        return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
    fd = OpenTagFile(native, opened.writable, &st);
    if (fd >= 0) {
        opened.size = qint64(st.st_size);
        opened.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        return true;
    }
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

TID3Access::TID3Access()
{
    AG3Access.reset(CreateSecondTagBackend(true, 0, 0));
    TaglibAccess = std::make_unique<TID3AccessTaglib>();
    if (AG3Access) {
        ID3V2Format = AG3Access->ID3V2Format;
        ID3V2Encoding = AG3Access->ID3V2Encoding;
    } else {
        ID3V2Format = TagSettings().ID3V2_Format;
        ID3V2Encoding = TaglibAccess->ID3V2Encoding;
    }
}

TID3Access::TID3Access(int format, int encoding)
{
    AG3Access.reset(CreateSecondTagBackend(false, format, encoding));
    TaglibAccess = std::make_unique<TID3AccessTaglib>(format, encoding);
    if (AG3Access) {
        ID3V2Format = AG3Access->ID3V2Format;
        ID3V2Encoding = AG3Access->ID3V2Encoding;
    } else {
        ID3V2Format = format;
        ID3V2Encoding = TaglibAccess->ID3V2Encoding;
    }
}

TID3Access::~TID3Access()
{
    AG3Access.reset();
    TaglibAccess.reset();
    while (LockCount > 0) {
        const int before = LockCount;
        unlock(QString(), this);
        if (LockCount >= before)
            break;
    }
}

TID3AccessBase* TID3Access::GetAccess() const
{
    if (UseTaglib || !AG3Access)
        return TaglibAccess.get();
    return AG3Access.get();
}

void TID3Access::lock(const QString& ownerClass, const QByteArray& name, QString& ticket)
{
    EnterTagLock(LockCount, TagLockHeldByCurrentThread() ? QString() : QStringLiteral("TID3Access.lock: ") + QString::fromUtf8(name),
                 ownerClass, ticket);
}

void TID3Access::unlock(const QString& ticket, const QString& ownerClass)
{
    LeaveTagLock(LockCount, ticket, QStringLiteral("TID3Access.unlock"), ownerClass);
}

void TID3Access::ServeBySecondEngine(const QString& fileName, bool taglibOpenedIt)
{
    // The second engine has no reader for Opus and Speex: what TagLib found,
    // its error included, is the answer.
    const bool noSecondReader = fileName.endsWith(QLatin1String(".opus"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".spx"), Qt::CaseInsensitive);
    if (!AG3Access || (taglibOpenedIt && noSecondReader)) {
        UseTaglib = true;
        if (!taglibOpenedIt)
            TaglibAccess->SetFileName(fileName);
        return;
    }
    UseTaglib = false;
    TaglibAccess->SetActive(false);
    AG3Access->SetFileName(fileName);
}

// In format mode 0 an MPEG file with an ID3v2.4 tag ends with TagLib after
// the second back end has read it in full; TagLib alone tells the same when
// it finds such a file, which halves the work of reading an MP3 library.
// Anything else TagLib finds takes the full way.
bool TID3Access::ServeId3v24ByTaglib(const QString& fileName, int fd)
{
    if (!AG3Access || !StartsWithId3v24AndMpegFrame(fd))
        return false;
    AG3Access->SetActive(false);
    TaglibAccess->SetFileName(fileName);
    if (!TaglibAccess->Valid || TaglibAccess->TaglibFileType != TAGLIB_TYPE_MPEG || !TaglibAccess->IsID3V24())
        return false;
    // No values of an earlier file stay behind in the back end not chosen.
    AG3Access->Clear();
    UseTaglib = true;
    m_secondEngineUnread = fileName;
    return true;
}

void TID3Access::SetFileName(const QString& file)
{
    const QString checked = AddLongPathPrefix(file);
    // The extension with its dot: what follows the last dot of the name.
    const QStringView name = QStringView(file).mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QStringView ext = dot < 0 ? QStringView() : name.mid(dot);
    auto isExt = [ext](const char* e) { return ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0; };
    // Files that only the second back end reads are not opened here.
    const bool secondOnly = AG3Access
        && (isExt(".wma") || isExt(".wav") || isExt(".wv") || (ID3V2Format != 0 && ID3V2Format != 3 && isExt(".mp3")));
    TOpenedFile existing;
    if (!OpenExistingFile(checked, !secondOnly, existing)) {
        // Nothing of it is read; the back end handed out says why (a missing
        // file, a FIFO), and no values of an earlier file stay behind.
        FileName = file;
        m_secondEngineUnread.clear();
        if (AG3Access) {
            AG3Access->SetActive(false);
            AG3Access->Clear();
        }
        UseTaglib = true;
        TaglibAccess->SetFileName(file);
        return;
    }
    int& fd = existing.fd;
    // Until the TagLib back end holds it.
    struct CloseUnused {
        int& fd;
        ~CloseUnused()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{fd};
    CheckFreeMemory();
    FileName = file;
    m_secondEngineUnread.clear();
    QString ticket;
    lock(this, TagLockHeldByCurrentThread() ? QByteArray() : "SetFileName " + file.toUtf8(), ticket);
    struct Unlock {
        TID3Access* self;
        QString& ticket;
        ~Unlock()
        {
            self->TaglibAccess->ReleaseExistingFile();
            self->unlock(ticket, self);
        }
    } unlocker{this, ticket};
    // The check above holds for the TagLib back end's open below; an MP3
    // file is first looked at through the same descriptor.
    const int peek = fd;
    TaglibAccess->HandOverExistingFile(checked, std::exchange(fd, -1), existing.writable, existing.size,
                                       existing.modifiedMs);

    // TagLib reads a text value only up to a NUL in it, silently: the raw
    // tag tells which fields it cut, read from what TagLib's parse of the
    // file below reads anyway.
    TNulValueCheck nulCheck(file);

    if (isExt(".wma") || isExt(".wav") || isExt(".wv")) {
        ServeBySecondEngine(file, false);
        return;
    }
    if (ID3V2Format != 0) {
        UseTaglib = ID3V2Format == 3 || !isExt(".mp3");
        if (AG3Access)
            AG3Access->SetActive(false);
        bool opened = false;
        if (UseTaglib) {
            TaglibAccess->SetFileName(file);
            opened = true;
            const int t = TaglibAccess->TaglibFileType;
            UseTaglib = !(t == TAGLIB_TYPE_ASF || (t == TAGLIB_TYPE_MPEG && ID3V2Format != 3));
        }
        if (!UseTaglib || !TaglibAccess->Valid)
            ServeBySecondEngine(file, opened);
        return;
    }
    bool opened = false;
    if (!isExt(".mp3")) {
        if (AG3Access)
            AG3Access->SetActive(false);
        TaglibAccess->SetFileName(file);
        opened = true;
        const int t = TaglibAccess->TaglibFileType;
        UseTaglib = TaglibAccess->Valid && t != TAGLIB_TYPE_MPEG && t != TAGLIB_TYPE_ASF;
    } else if (ServeId3v24ByTaglib(file, peek)) {
        return;
    } else {
        UseTaglib = false;
    }
    if (!UseTaglib) {
        ServeBySecondEngine(file, opened);
        if (UseTaglib)
            return;
        UseTaglib = AG3Access->Valid
            && ((AG3Access->FileFormat != TAG_FORMAT_MPEG && AG3Access->FileFormat != TAG_FORMAT_WMA) || AG3Access->IsID3V24());
        if (UseTaglib) {
            AG3Access->SetActive(false);
            TaglibAccess->SetFileName(file);
            if (!TaglibAccess->Valid)
                ServeBySecondEngine(file, true);
        }
    }
}

void TID3Access::Setactive(bool value)
{
    try {
        if (!value) {
            if (AG3Access)
                AG3Access->SetActive(false);
            TaglibAccess->SetActive(false);
        }
        Active = value;
        GetAccess()->SetActive(value);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Setactive(%1)").arg(value ? -1 : 0), &e);
        Active = false;
    }
}

void TID3Access::SetID3V2Encoding(int encoding)
{
    ID3V2Encoding = encoding;
    if (AG3Access)
        AG3Access->SetID3V2Encoding(encoding);
    TaglibAccess->SetID3V2Encoding(encoding);
}

void TID3Access::SetID3V2Format(int format)
{
    if (format != 3 && AG3Access && !m_secondEngineUnread.isEmpty()) {
        // The second back end is handed out from now on and holds the file
        // it would have read before TagLib got it.
        const QString file = std::exchange(m_secondEngineUnread, QString());
        AG3Access->SetFileName(file);
        AG3Access->SetActive(false);
    }
    ID3V2Format = format;
    if (AG3Access)
        AG3Access->SetID3V2Format(format);
    TaglibAccess->SetID3V2Format(format);
    if (format != 3)
        UseTaglib = false;
}

bool TID3Access::IsValidGain(float gain)
{
    return gain >= -95.0f && gain <= 100.0f;
}

QString GetPictureTypeName(int pictureType)
{
    static const char* const names[21] = {
        QT_TRANSLATE_NOOP("TID3Access", "Sonstiges"), QT_TRANSLATE_NOOP("TID3Access", "Dateisymbol"),
        QT_TRANSLATE_NOOP("TID3Access", "Sonstiges Symbol"), QT_TRANSLATE_NOOP("TID3Access", "Cover Vorderseite"),
        QT_TRANSLATE_NOOP("TID3Access", "Cover Rückseite"), QT_TRANSLATE_NOOP("TID3Access", "Broschüre"),
        QT_TRANSLATE_NOOP("TID3Access", "Medien-Label"), QT_TRANSLATE_NOOP("TID3Access", "Hauptinterpret"),
        QT_TRANSLATE_NOOP("TID3Access", "Performer"), QT_TRANSLATE_NOOP("TID3Access", "Dirigent"),
        QT_TRANSLATE_NOOP("TID3Access", "Band"), QT_TRANSLATE_NOOP("TID3Access", "Komponist"),
        QT_TRANSLATE_NOOP("TID3Access", "Texter"), QT_TRANSLATE_NOOP("TID3Access", "Aufnahmeort"),
        QT_TRANSLATE_NOOP("TID3Access", "Aufnahme"), QT_TRANSLATE_NOOP("TID3Access", "Performance"),
        QT_TRANSLATE_NOOP("TID3Access", "Video-Schnappschuss"), QT_TRANSLATE_NOOP("TID3Access", "Finish"),
        QT_TRANSLATE_NOOP("TID3Access", "Illustration"), QT_TRANSLATE_NOOP("TID3Access", "Bandlogo"),
        QT_TRANSLATE_NOOP("TID3Access", "Studiologo")};
    const char* name = (pictureType >= 0 && pictureType <= 20) ? names[pictureType] : names[0];
    return QCoreApplication::translate("TID3Access", name);
}
