/*
 * Carries a list of arguments between processes through a single file. Saving encodes the whole
 * list in memory and puts the file in place in one step; loading checks the file, reads it and
 * deletes it before decoding, so that a malformed file does not come back at the next load. Saving
 * reports failure through the log, while loading throws EMelomark.
 */
#include "core/HandOver.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/StartUp.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const kSender = "THandOver";
}

QString GetParamFileName()
{
    // The name is appended without a separator, so the folder has to end in one.
    const QString folder = GetApplicationDataFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("mmk.param");
}

bool SaveParamFile(const QStringList& args)
{
    const QString name = GetParamFileName();
    if (name.isEmpty()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write the hand-over file: no data folder"));
        return false;
    }
    // Low byte first throughout: "a" with its line end becomes 61 00 0D 00 0A 00, and an empty
    // list leaves just these two bytes.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString& a : args) {
        const QString line = a + QStringLiteral("\r\n");
        for (QChar c : line) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    // Written completely under a temporary name first, so the running
    // instance never reads half a file.
    QSaveFile f(name);
    // Only commit() puts the file under its real name; a failed open or a short write stops before
    // it and leaves an existing file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write the hand-over file %1: %2").arg(name, f.errorString()));
        return false;
    }
    return true;
}

void SaveParamFile()
{
    try {
        SaveParamFile(WideParams());
    } catch (...) {
        LogCaught();
    }
}

void LoadParamFile(QStringList& lines)
{
    // Cleared before anything can fail, so an early return or an exception leaves the caller an
    // empty list.
    lines.clear();
    const QString name = GetParamFileName();
    if (name.isEmpty())
        return;
    const QByteArray native = QFile::encodeName(name);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return; // no hand-over file
    // Only a regular file of our own user is read; a link or anything else is
    // removed (the link itself, never its target) and its content ignored.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::unlink(native.constData());
        throw EMelomark(QStringLiteral("The hand-over file %1 is not a regular file of this user; ignored").arg(name));
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened {};
    // The path may name another file since lstat, so inode and device of the open descriptor must
    // match those seen before.
    if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev || !S_ISREG(opened.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(native.constData());
        throw EMelomark(QStringLiteral("Cannot read the hand-over file %1: it changed while it was opened").arg(name));
    }
    QFile f;
    // Once this succeeds, f owns the descriptor and closes it; until then it is closed by hand.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EMelomark(QStringLiteral("Cannot read the hand-over file %1: %2").arg(name, f.errorString()));
    }
    // A command line is small; anything this large is not ours.
    constexpr qint64 kMaxSize = 16 * 1024 * 1024;
    if (opened.st_size > kMaxSize) {
        const qint64 size = opened.st_size;
        f.close();
        QFile::remove(name);
        throw EMelomark(QStringLiteral("The hand-over file %1 is too large (%2 bytes); ignored").arg(name, QString::number(size)));
    }
    QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(name);
    if (bytes.size() < 2 || uchar(bytes[0]) != 0xFF || uchar(bytes[1]) != 0xFE)
        throw EMelomark(QStringLiteral("The hand-over file %1 is not UTF-16LE text (no byte-order mark); its %2 bytes are ignored")
                            .arg(name, QString::number(bytes.size())));
    if (bytes.size() % 2) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("The hand-over file %1 ends inside a character; the last byte is ignored").arg(name));
        bytes.chop(1);
    }
    QString text;
    // Two bytes of mark, then two for each unit: 8 bytes give (8 - 2) / 2 = 3 units, such as "a",
    // CR and LF.
    text.resize((bytes.size() - 2) / 2);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(uchar(bytes[2 + 2 * i]) | (uchar(bytes[3 + 2 * i]) << 8)));
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        WriteLog(kSender, LOG_WARN, QStringLiteral("The hand-over file %1 is truncated; its last line is taken as it stands").arg(name));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = text.split(QLatin1Char('\n'));
    // A closing LF makes split() add an empty last entry: "a\n\n" gives "a", "", "", and dropping
    // just one keeps the empty argument. An empty text gives one empty entry and so ends as no
    // lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
}

void DeleteParamFile()
{
    try {
        const QString name = GetParamFileName();
        if (!name.isEmpty() && QFile::exists(name))
            QFile::remove(name);
    } catch (...) {
        LogCaught();
    }
}
