#include "tags/SafeTagWrite.h"

#include "core/Logging.h"
#include "core/SystemUtils.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "tags/AudioGenie3.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSender = "SafeTagWrite";

QByteArray Enc(const QString& p) { return QFile::encodeName(p); }

QString FolderOf(const QString& path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : path.left(slash + 1);
}

void SyncFolderOf(const QString& path)
{
    const QString folder = FolderOf(path);
    const int fd = ::open(Enc(folder.isEmpty() ? QStringLiteral(".") : folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int CopyBytes(int in, int out)
{
    static constexpr size_t kChunk = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
        const ssize_t got = ::read(in, buffer.get(), kChunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t w = ::write(out, buffer.get() + done, size_t(got - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

} // namespace

int CloneFileSynced(const QString& source, const QString& target)
{
    const QByteArray targetName = Enc(target);
    const int in = ::open(Enc(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat sst;
    if (::fstat(in, &sst) != 0 || !S_ISREG(sst.st_mode)) {
        const int e = errno ? errno : EINVAL;
        ::close(in);
        return e;
    }
    const int out = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int err = 0;
    if (::ioctl(out, FICLONE, in) != 0) {
        // No shared extents here (another file system, or none that has
        // them): a plain copy.
        if (::ftruncate(out, 0) != 0 || ::lseek(in, 0, SEEK_SET) != 0)
            err = errno;
        else
            err = CopyBytes(in, out);
    }
    if (!err) {
        ::fchmod(out, sst.st_mode & 07777);
        const struct timespec times[2] = {sst.st_atim, sst.st_mtim};
        ::futimens(out, times);
        if (::fsync(out) != 0)
            err = errno;
    }
    if (::close(out) != 0 && !err)
        err = errno;
    ::close(in);
    if (err)
        ::unlink(targetName.constData());
    return err;
}

TSafeTagWrite::TSafeTagWrite(const QString& original)
    : m_original(original)
    , m_working(WorkingNameOf(original))
{
}

TSafeTagWrite::~TSafeTagWrite()
{
    if (m_open)
        Discard();
}

QString TSafeTagWrite::WorkingNameOf(const QString& original)
{
    const QString folder = FolderOf(original);
    QString name = original.mid(folder.size());
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    QString base = name.left(name.size() - ext.size());
    // The working name must fit 255 bytes like the original.
    while (base.size() > 1 && (base + ext).toUtf8().size() > 200)
        base.chop(1);
    return folder + QStringLiteral(".mmk-tag.") + base + ext;
}

bool TSafeTagWrite::fail(int code, const QString& text)
{
    m_errno = code;
    m_error = text;
    WriteLog(kSender, LOG_WARN, QStringLiteral("Tag write of \"%1\" undone: %2").arg(m_original, text));
    Discard();
    return false;
}

int TSafeTagWrite::Begin()
{
    m_error.clear();
    m_errno = 0;
    // Formats other than MPEG are checked through FFmpeg's demuxer; without
    // it their checksum would be empty and nothing would be compared.
    mmkaudio::LoadFFmpeg();
    m_checksum = AudioDataMD5Hex(m_original).toUpper();
    // A working copy of this name is a leftover of an interrupted write:
    // the original never was replaced by it.
    ::unlink(Enc(m_working).constData());
    const int err = CloneFileSynced(m_original, m_working);
    if (err) {
        m_errno = err;
        m_error = GetOSErrorText(err).trimmed();
        WriteLog(kSender, LOG_WARN, QStringLiteral("No working copy of \"%1\": %2").arg(m_original, m_error));
        return err;
    }
    m_open = true;
    return 0;
}

bool TSafeTagWrite::Finish(bool syncFolder)
{
    if (!m_open)
        return fail(ENOENT, QStringLiteral("no working copy"));
    const QByteArray working = Enc(m_working);
    const int fd = ::open(working.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return fail(e, QStringLiteral("working copy gone: ") + GetOSErrorText(e).trimmed());
    }
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (synced)
        return fail(synced, QStringLiteral("working copy not synced: ") + GetOSErrorText(synced).trimmed());
    // The audio must be what it was: the tag write may change tags only.
    const QByteArray after = AudioDataMD5Hex(m_working).toUpper();
    if (!m_checksum.isEmpty() && after != m_checksum)
        return fail(EIO, after.isEmpty() ? QStringLiteral("the written file no longer decodes")
                                         : QStringLiteral("the audio checksum changed (%1 -> %2)")
                                               .arg(QString::fromLatin1(m_checksum), QString::fromLatin1(after)));
    if (::rename(working.constData(), Enc(m_original).constData()) != 0) {
        const int e = errno;
        return fail(e, QStringLiteral("not renamed over the original: ") + GetOSErrorText(e).trimmed());
    }
    m_open = false;
    if (syncFolder)
        SyncFolderOf(m_original);
    return true;
}

void TSafeTagWrite::Discard()
{
    m_open = false;
    ::unlink(Enc(m_working).constData());
}
