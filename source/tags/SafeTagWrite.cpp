#include "tags/SafeTagWrite.h"

#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/RenameNoReplace.h"
#include "core/SystemUtils.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"
#include "tags/AudioGenie3.h"
#include "tags/AudioStreamBytes.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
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

} // namespace

TSafeTagWrite::TSafeTagWrite(const QString& original)
    : m_original(original)
    , m_source(original)
    , m_working(WorkingNameOf(original))
{
}

TSafeTagWrite::TSafeTagWrite(const QString& target, const QString& source)
    : m_original(target)
    , m_source(source)
    , m_working(WorkingNameOf(target))
    , m_newCopy(true)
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

int TSafeTagWrite::Begin(const int* abortFlag)
{
    m_error.clear();
    m_errno = 0;
    m_check = TAudioCheck::None;
    m_finished = false;
    int err = 0;
    struct stat st;
    if (m_newCopy && ::lstat(Enc(m_original).constData(), &st) == 0) {
        err = EEXIST;
    } else {
        // A working copy of this name is a leftover of an interrupted write:
        // the original never was replaced by it.
        ::unlink(Enc(m_working).constData());
        // The copy of an original may share its blocks (the write then
        // changes only the copy's). A new copy is copied byte by byte, as
        // the commit's copies always were: where sharing is refused, the
        // fallback would have ext4 write the copy out on its close, before
        // the tag write changes it again.
        err = CopyToNewFile(m_source, m_working, abortFlag, !m_newCopy, false);
    }
    if (err) {
        m_errno = err;
        m_error = GetOSErrorText(err).trimmed();
        WriteLog(kSender, LOG_WARN, m_newCopy ? QStringLiteral("No copy of \"%1\" for \"%2\": %3").arg(m_source, m_original, m_error)
                                              : QStringLiteral("No working copy of \"%1\": %2").arg(m_original, m_error));
        return err;
    }
    m_open = true;
    return 0;
}

bool TSafeTagWrite::checkAudio()
{
    // The source is untouched until the rename: it is the reference.
    if (CompareAudioStreams(m_source, m_working) == TAudioStreamCompare::Same) {
        m_check = TAudioCheck::StreamBytes;
        return true;
    }
    // No layout known for the format, or bytes that the layout counts to
    // the stream moved (junk between a tag and the first frame): the
    // demuxed packets decide, as FFmpeg reads them.
    m_check = TAudioCheck::Packets;
    mmkaudio::LoadFFmpeg();
    const QByteArray before = AudioDataMD5Hex(m_source).toUpper();
    if (before.isEmpty())
        return true; // nothing here reads its audio: there is nothing to hold the copy against
    const QByteArray after = AudioDataMD5Hex(m_working).toUpper();
    if (after == before)
        return true;
    return fail(EIO, after.isEmpty() ? QStringLiteral("the written file no longer decodes")
                                     : QStringLiteral("the audio checksum changed (%1 -> %2)")
                                           .arg(QString::fromLatin1(before), QString::fromLatin1(after)));
}

bool TSafeTagWrite::Finish(bool syncFolder, bool syncData)
{
    if (!m_open)
        return fail(ENOENT, QStringLiteral("no working copy"));
    const QByteArray working = Enc(m_working);
    if (syncData) {
        const int fd = ::open(working.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            const int e = errno;
            return fail(e, QStringLiteral("working copy gone: ") + GetOSErrorText(e).trimmed());
        }
        const int synced = ::fdatasync(fd) == 0 ? 0 : errno;
        ::close(fd);
        if (synced)
            return fail(synced, QStringLiteral("working copy not synced: ") + GetOSErrorText(synced).trimmed());
    } else if (!QFileInfo::exists(m_working)) {
        return fail(ENOENT, QStringLiteral("working copy gone"));
    }
    // The audio must be what it was: the tag write may change tags only.
    if (!checkAudio())
        return false;
    if (m_newCopy) {
        if (const int e = RenameNoReplace(m_working, m_original))
            return fail(e, QStringLiteral("not given its name: ") + GetOSErrorText(e).trimmed());
    } else if (::rename(working.constData(), Enc(m_original).constData()) != 0) {
        const int e = errno;
        return fail(e, QStringLiteral("not renamed over the original: ") + GetOSErrorText(e).trimmed());
    }
    m_open = false;
    m_finished = true;
    if (syncFolder)
        SyncFolder(FolderOf(m_original));
    return true;
}

void TSafeTagWrite::Discard()
{
    m_open = false;
    ::unlink(Enc(m_working).constData());
}
