/*
 * Answers questions about paths, files, volumes and the programs that open a file type, on "/"
 * paths and POSIX calls. The system calls take their path through Native, and most file tests
 * build on StatPath or SafeFileExists. Failures mostly come back as an empty text, 0 or false;
 * GetFileDateTime and FileTimeToLocalDateTime throw instead. The association functions form a
 * chain: an extension gives a MIME type, the type gives desktop ids from the mimeapps.list files,
 * an id gives a desktop entry file, and its Exec line gives the command.
 */
#include "core/PathUtils.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTimeZone>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <fcntl.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr QChar kDelim = QLatin1Char('/');

// The name as the file system takes it. A NUL would cut the name short and
// make another file answer, so such a name becomes "", which names nothing.
QByteArray Native(const QString& path)
{
    if (path.contains(QChar(0)))
        return {};
    return QFile::encodeName(path);
}

// An empty name from Native fails here without a system call. With follow false a symbolic link is
// examined itself instead of its target.
bool StatPath(const QString& path, struct stat& st, bool follow = true)
{
    const QByteArray n = Native(path);
    if (n.isEmpty())
        return false;
    return (follow ? ::stat(n.constData(), &st) : ::lstat(n.constData(), &st)) == 0;
}

// The nearest existing folder at or above path (absolute paths only).
QString ExistingAncestor(const QString& path)
{
    // cleanPath folds doubled and trailing delimiters, so that each turn below drops exactly one
    // part. With only "/mnt" present, "/mnt/a/b" is tried as "/mnt/a/b", "/mnt/a" and "/mnt".
    QString p = QDir::cleanPath(path);
    struct stat st;
    while (!p.isEmpty()) {
        if (StatPath(p, st))
            return p;
        // The root is its own parent here, so without this exit a failing stat on "/" would loop
        // for ever.
        if (p == QLatin1String("/"))
            break;
        const int i = p.lastIndexOf(kDelim);
        p = i <= 0 ? QStringLiteral("/") : p.left(i);
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------------------

QString AddLongPathPrefix(const QString& path)
{
    return path;
}

// Changes nothing, like its counterpart above; both hand the path back as it came.
QString RemoveLongPathPrefix(const QString& path)
{
    return path;
}

// Cuts at the last delimiter: "/a/b.mp3" gives "b.mp3" and "/a", "/a/" gives an empty name and
// "/a". The path must not be the same object as name, which is written before the folder is cut
// from the path.
void SplitPath(const QString& path, QString& name, QString& folder)
{
    const int i = path.lastIndexOf(kDelim);
    if (i < 0) {
        name = path;
        folder.clear();
        return;
    }
    name = path.mid(i + 1);
    // The root keeps its "/": dropping it would turn an absolute folder into
    // a relative one.
    folder = i == 0 ? QStringLiteral("/") : path.left(i);
}

QString SplitPathGetName(const QString& path)
{
    QString name, folder;
    SplitPath(path, name, folder);
    return name;
}

QString SplitPathGetFolder(const QString& path)
{
    QString name, folder;
    SplitPath(path, name, folder);
    return folder;
}

// Unlike SplitPathGetName, this ignores trailing delimiters: "/a/b/" gives "b", not an empty text.
// The root gives "/".
QString ExtractLastPathPart(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(kDelim))
        p.chop(1);
    if (p == QLatin1String("/"))
        return p;
    const int i = p.lastIndexOf(kDelim);
    return i < 0 ? p : p.mid(i + 1);
}

QString StripDrivePart(const QString& path)
{
    if (path.size() <= 2)
        return {};
    // Trailing delimiters go first; otherwise the search below would find the pair at the end of
    // "/a/b//" and leave nothing. As it is, that path gives "/a/b" and "//host/share/x" gives
    // "host/share/x".
    QString p = path;
    while (p.size() > 1 && p.endsWith(kDelim))
        p.chop(1);
    // "//host/share/…" names a network share in other systems' notation;
    // everything up to the last doubled delimiter is that share's address.
    const int i = p.lastIndexOf(QLatin1String("//"));
    if (i >= 0)
        return p.mid(i + 2);
    return p;
}

QString RemoveTrailingDoubleBackslash(const QString& text)
{
    // Both delimiters of one pair go, so "/a//" becomes "/a"; a single one at the end stays.
    if (text.endsWith(QLatin1String("//")))
        return text.left(text.size() - 2);
    return text;
}

QString RemoveFileExt(const QString& path)
{
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int delim = path.lastIndexOf(kDelim);
    // A dot before the last delimiter belongs to a folder: "/a.b/c" has no extension and comes
    // back unchanged.
    if (dot < 0 || dot < delim)
        return path;
    return path.left(dot);
}

bool IsPathInFolder(const QString& path, const QString& folder)
{
    if (path.size() < folder.size() || folder.isEmpty())
        return false;
    // With a delimiter at the end of both, "/music2" does not count as lying in "/music", while
    // "/music" lies in itself. The comparison is on the text alone: ".." and symbolic links are
    // not resolved.
    QString p = path, f = folder;
    if (!p.endsWith(kDelim))
        p += kDelim;
    if (!f.endsWith(kDelim))
        f += kDelim;
    return p.startsWith(f, Qt::CaseSensitive);
}

// ---------------------------------------------------------------------------

QString GetShortFileName(const QString& path)
{
    struct stat st;
    return StatPath(path, st) ? path : QString();
}

QString GetLongFileName(const QString& path)
{
    // Serves as an existence test: the path comes back unchanged when stat finds it, else an empty
    // text.
    struct stat st;
    return StatPath(path, st) ? path : QString();
}

QString ShortenLongPath(const QString& path)
{
    return path;
}

// ---------------------------------------------------------------------------

bool SafeFileExists(const QString& fileName)
{
    // A name of nothing but blanks is refused, although the file system would allow one.
    if (fileName.trimmed().isEmpty())
        return false;
    struct stat st;
    if (!StatPath(fileName, st))
        return false;
    // stat follows links, so a link to a regular file passes, while a folder, a pipe or a device
    // does not.
    return S_ISREG(st.st_mode);
}

// Blocks in a question for as long as the file is missing and the answer is to retry. True means
// that the file was there at the last look.
bool FileExistsWithRetry(const QString& fileName)
{
    while (!SafeFileExists(fileName)) {
        const QString text =
            QCoreApplication::translate("PathUtils", "Die angegebene Datei \"%1\" existiert nicht.").arg(fileName)
            + QStringLiteral("\n\n")
            + QCoreApplication::translate("PathUtils",
                                          "Bitte stellen Sie sicher, dass auf die Datei zugegriffen werden kann "
                                          "oder wählen Sie Abbrechen, um den Vorgang abzubrechen.");
        // Cancel is the default: a question nobody answers (a closed box,
        // an unattended run) must end the loop, not retry for ever.
        const int answer = MessageBoxQuestion(text, TQuestionKind::Error, {qbRetry, qbCancel}, qbCancel);
        if (answer != qbRetry)
            return false;
    }
    return true;
}

// Every entry of the ";" list must be a folder, and an empty entry fails the whole list: "/a;" is
// false even when "/a" exists. Blanks around an entry are part of its name.
bool AllFoldersExist(const QString& folderList)
{
    const QStringList entries = folderList.split(QLatin1Char(';'));
    if (folderList.isEmpty() || entries.isEmpty())
        return false;
    for (const QString& e : entries) {
        if (e.trimmed().isEmpty())
            return false;
        struct stat st;
        if (!StatPath(e, st) || !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

// The answer is 0 for an empty or relative path, 3 when the volume answers and 1 when it does not.
// The first test is needed because IsVolumeReady calls such a path ready.
int GetPathDriveType(const QString& path)
{
    if (path.isEmpty() || !path.startsWith(kDelim))
        return 0;
    return IsVolumeReady(path) ? 3 : 1;
}

bool IsRemovableDrive(const QString&)
{
    return false;
}

bool IsVolumeReady(const QString& path)
{
    if (path.isEmpty() || !path.startsWith(kDelim))
        return true;
    // The nearest existing ancestor stands in for the path, so a file or folder yet to be created
    // does not make its volume look missing.
    const QString anc = ExistingAncestor(path);
    if (anc.isEmpty())
        return false;
    struct statvfs vs;
    return ::statvfs(Native(anc).constData(), &vs) == 0;
}

bool IsDriveAvailable(const QString& path)
{
    // IsRemovableDrive answers false for every path, so the left side decides and the volume is
    // not probed.
    return !IsRemovableDrive(path) || IsVolumeReady(path);
}

// The folder itself must exist; no ancestor is tried here. 0 stands for a full volume as well as
// for a failed query, which is logged.
qint64 GetDiskFreeBytes(const QString& folder)
{
    if (folder.isEmpty())
        return 0;
    struct statvfs vs;
    if (::statvfs(Native(folder).constData(), &vs) != 0) {
        WriteLog(nullptr, LOG_DEBUG,
                 QStringLiteral("GetDiskFreeBytes(%1): %2").arg(folder, GetOSErrorText(errno)));
        return 0;
    }
    // statvfs counts blocks in units of f_frsize; f_bsize steps in when that is 0. 1000 blocks of
    // 4096 bytes give 4,096,000.
    const qint64 unit = qint64(vs.f_frsize ? vs.f_frsize : vs.f_bsize);
    qint64 bytes = qint64(vs.f_bavail) * unit;
    // f_bavail leaves out the blocks reserved for privileged users; when it is 0, the count that
    // includes them is used.
    if (bytes == 0)
        bytes = qint64(vs.f_bfree) * unit;
    return bytes;
}

// ---------------------------------------------------------------------------

TFileDateTime FileTimeToLocalDateTime(qint64 seconds, qint64 nanoseconds)
{
    // Beyond about ±290,000 years the millisecond count overflows.
    constexpr qint64 kLimit = qint64(9000000000000LL);
    if (seconds > kLimit || seconds < -kLimit)
        throw EMelomark(QStringLiteral("FileTimeToLocalDateTime: time %1 is outside the calendar").arg(seconds));
    // The nanoseconds count forward even before 1970: 1.5 s before the epoch is stored as -2 s and
    // 500,000,000 ns, which gives -2000 + 500 = -1500 ms. Parts below a millisecond are cut off.
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000, QTimeZone::systemTimeZone());
    if (!dt.isValid())
        throw EMelomark(QStringLiteral("FileTimeToLocalDateTime: time %1 is outside the calendar").arg(seconds));
    return DateTimeToDayNumber(dt.toLocalTime());
}

TFileDateTime GetFileDateTime(const QString& fileName)
{
    struct stat st;
    if (!StatPath(fileName, st)) {
        // errno is saved at once, since building the message could overwrite it.
        const int err = errno;
        throw EMelomark(QStringLiteral("%1: %2").arg(fileName, GetOSErrorText(err)));
    }
    return FileTimeToLocalDateTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

// The variant that does not pass on a failed lookup: 0 means that no time could be found.
TFileDateTime GetFileDateTimeSafe(const QString& fileName)
{
    try {
        return GetFileDateTime(fileName);
    } catch (const std::exception&) {
        LogCaught();
    }
    // A name that stat refuses may still open (a race with a rename, or a
    // file system that answers fstat only); try once through the file.
    const int fd = ::open(Native(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    struct stat st;
    TFileDateTime result = 0;
    if (::fstat(fd, &st) == 0) {
        // Caught here and not left to the caller, so that the descriptor is still closed below.
        try {
            result = FileTimeToLocalDateTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            result = 0;
        }
    }
    ::close(fd);
    return result;
}

// Opens the file, so read permission is needed. 0 stands for an empty file, one that cannot be
// opened and anything that is not a regular file.
qint64 GetFileSize64(const QString& fileName)
{
    if (fileName.isEmpty())
        return 0;
    // O_NONBLOCK keeps open from waiting on a pipe that has no writer; the S_ISREG test then turns
    // the pipe away.
    const int fd = ::open(Native(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    struct stat st;
    qint64 size = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        size = qint64(st.st_size);
    ::close(fd);
    return size;
}

void GetFileTypeNameAndSize(const QString& fileName, QString& typeName, int& size)
{
    typeName.clear();
    size = 0;
    if (!SafeFileExists(fileName))
        return;
    static const QMimeDatabase db;
    // The type is judged by the name alone, the content is not read. An unknown extension ends
    // here with an empty type name and size 0, although the file exists.
    const QMimeType mt = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!mt.isValid() || mt.isDefault())
        return;
    typeName = mt.comment();
    // The file can vanish during the type lookup; -1 then tells that from an empty file, and
    // typeName stays filled.
    if (!SafeFileExists(fileName)) {
        size = -1;
        return;
    }
    const qint64 s = GetFileSize64(fileName);
    // Sizes beyond int are capped: 3,221,225,472 bytes are reported as 2,147,483,647.
    size = s > qint64(INT_MAX) ? INT_MAX : int(s);
}

void RemoveReadOnlyAttr(const QString& fileName)
{
    if (!SafeFileExists(fileName))
        return;
    struct stat st;
    if (!StatPath(fileName, st))
        return;
    if (st.st_mode & S_IWUSR)
        return;
    // The mask removes the file type bits, which are no part of a mode for chmod, and keeps the
    // other permissions: 0100444 becomes 0444 and then 0644. A failure is logged, not reported to
    // the caller.
    if (::chmod(Native(fileName).constData(), (st.st_mode & 07777) | S_IWUSR) != 0)
        WriteLog(nullptr, LOG_WARN,
                 QStringLiteral("RemoveReadOnlyAttr(%1): %2").arg(fileName, GetOSErrorText(errno)));
}

// ---------------------------------------------------------------------------

void ListAudioFiles(const QString& folder, QStringList& list)
{
    // Without this an empty folder name would make QDir list the current folder.
    if (Native(folder).isEmpty())
        return;
    QString base = folder;
    if (!base.endsWith(kDelim))
        base += kDelim;
    QDir dir(folder);
    // Lists this folder alone, without subfolders, sorted by name and with hidden files. The paths
    // are appended, so what the list already holds stays.
    const QStringList names =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : names)
        if (IsAudioFile(n))
            list.append(base + n);
}

namespace {

// mgr must stay the first member: libjpeg hands back a pointer to it, and JpegProbeExit casts that
// to the whole struct to reach jump.
struct JpegProbeError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// libjpeg does not expect error_exit to return, and its default ends the process. The jump leads
// back into JpegHeaderReadable instead.
void JpegProbeExit(j_common_ptr info)
{
    auto* err = reinterpret_cast<JpegProbeError*>(info->err);
    longjmp(err->jump, 1);
}

// Replaces the default handler, which prints libjpeg's messages to stderr.
void JpegProbeSilence(j_common_ptr) {}

// Reads the JPEG header of data with libjpeg; true when it is a picture
// libjpeg can decode.
bool JpegHeaderReadable(const QByteArray& data)
{
    jpeg_decompress_struct info;
    JpegProbeError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegProbeExit;
    err.mgr.output_message = JpegProbeSilence;
    jpeg_create_decompress(&info);
    bool ok = false;
    // An error in the block comes back here with 1, skips the block and leaves ok false, so that
    // both ways reach the destroy call below.
    if (setjmp(err.jump) == 0) {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), (unsigned long)data.size());
        // TRUE demands a picture: a stream that holds nothing but tables is an error, not a
        // success.
        ok = jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK && info.image_width > 0 && info.image_height > 0;
    }
    jpeg_destroy_decompress(&info);
    return ok;
}

} // namespace

// Judges by the first bytes and ignores the extension. PNG, GIF, TIFF and WebP pass on their
// signature; BMP and JPEG are looked into further.
bool CanLoadImageFile(const QString& fileName)
{
    if (Native(fileName).isEmpty())
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(64);
    // Also guarantees that u(0) and u(1) below lie within the data.
    if (head.size() < 8)
        return false;
    const auto u = [&head](int i) { return quint8(head.at(i)); };
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return true;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return true;
    if (head.startsWith("II*\0") || head.startsWith(QByteArray("MM\0*", 4)))
        return true;
    if (head.startsWith("BM") && head.size() >= 26) {
        // "BM" alone could begin any text, so the size of the info header, little-endian at offset
        // 14, must be a known one: 28 00 00 00 gives 40. The 26 bytes asked for are the 14-byte
        // file header and the smallest info header of 12.
        const quint32 dibSize = u(14) | (u(15) << 8) | (u(16) << 16) | (quint32(u(17)) << 24);
        return dibSize == 12 || dibSize == 40 || dibSize == 52 || dibSize == 56 || dibSize == 108 || dibSize == 124;
    }
    // RIFF also holds sound and video, so the form name at offset 8 decides.
    if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return true;
    if (u(0) == 0xFF && u(1) == 0xD8) {
        // Headers of JPEG files carry large EXIF blocks before the frame.
        f.seek(0);
        // Bounds the memory used for a large file. A frame header that starts beyond 4 MiB is not
        // found, and the answer is then false.
        const QByteArray data = f.read(4 * 1024 * 1024);
        return JpegHeaderReadable(data);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Associations: the XDG MIME applications lists and desktop entries.

namespace {

QStringList ApplicationFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

QString FindDesktopEntryFile(const QString& id)
{
    // The id is appended to a folder, so one with ".." or a leading "/" could lead out of the
    // application folders.
    if (id.isEmpty() || id.contains(QLatin1String("..")) || id.startsWith(kDelim))
        return {};
    for (const QString& folder : ApplicationFolders()) {
        const QString p = folder + kDelim + id;
        if (SafeFileExists(p))
            return p;
        // "vendor-app.desktop" may lie in the subfolder "vendor/app.desktop".
        const int dash = id.indexOf(QLatin1Char('-'));
        if (dash > 0) {
            QString sub = id;
            // The first dash alone is replaced: "a-b-c.desktop" is looked for as "a/b-c.desktop".
            sub[dash] = kDelim;
            if (SafeFileExists(folder + kDelim + sub))
                return folder + kDelim + sub;
        }
    }
    return {};
}

// The Exec line of a desktop entry with its field codes (%f, %U, …) removed.
// The value of a key of a desktop entry's "[Desktop Entry]" group (the
// first one), trimmed; found tells a missing key from an empty value.
QString DesktopEntryValue(const QString& entryFile, const QString& key, bool* found = nullptr)
{
    if (found)
        *found = false;
    QFile f(entryFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inEntry = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as those of desktop actions, can have an Exec line of their own,
            // which must not be taken for the main one.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inEntry || !line.startsWith(key))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The prefix test above also lets longer keys through: "Name[de]" starts with "Name". The
        // whole text before "=" must match.
        if (eq < 0 || line.left(eq).trimmed() != key)
            continue;
        if (found)
            *found = true;
        return line.mid(eq + 1).trimmed();
    }
    return {};
}

QString DesktopEntryCommand(const QString& entryFile)
{
    bool found = false;
    const QString cmd = DesktopEntryValue(entryFile, QStringLiteral("Exec"), &found);
    if (!found)
        return {};
    QString out;
    for (int i = 0; i < cmd.size(); ++i) {
        // "player --open %U" becomes "player --open" and "%%" becomes "%"; a lone "%" at the end
        // stays. simplified then closes the gaps that removed codes leave.
        if (cmd[i] == QLatin1Char('%') && i + 1 < cmd.size()) {
            if (cmd[i + 1] == QLatin1Char('%'))
                out += QLatin1Char('%');
            ++i;
            continue;
        }
        out += cmd[i];
    }
    return out.simplified();
}

// The configuration folders come before the application folders, and MimeAppsEntries keeps this
// order, so ids from earlier files rank higher. A folder in both lists counts once.
QStringList MimeAppsFiles()
{
    QStringList files;
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    dirs += QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString& d : dirs) {
        const QString p = d + QStringLiteral("/mimeapps.list");
        if (SafeFileExists(p) && !files.contains(p))
            files.append(p);
    }
    return files;
}

// Desktop ids listed for a MIME type in one group of the mimeapps.list files.
QStringList MimeAppsEntries(const QString& mimeType, const QString& group)
{
    QStringList ids;
    for (const QString& file : MimeAppsFiles()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        bool inGroup = false;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
                continue;
            }
            if (!inGroup)
                continue;
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0 || line.left(eq).trimmed() != mimeType)
                continue;
            // The list may end in ";", which yields no id. An id already found keeps its earlier
            // place.
            for (const QString& id : line.mid(eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!ids.contains(id.trimmed()))
                    ids.append(id.trimmed());
        }
    }
    return ids;
}

// Takes "mp3" and ".mp3" alike by asking for the made-up name "x.mp3". The database's default type
// means that the extension is unknown and gives an empty text.
QString MimeTypeOfExtension(const QString& extension)
{
    QString ext = extension.trimmed();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext.isEmpty())
        return {};
    static const QMimeDatabase db;
    const QMimeType mt = db.mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
    if (!mt.isValid() || mt.isDefault())
        return {};
    return mt.name();
}

} // namespace

// Takes a desktop id such as "player.desktop". The answer is empty both when no such entry exists
// and when it has no Exec line.
QString GetProgIDOpenCommand(const QString& progId)
{
    const QString entry = FindDesktopEntryFile(progId);
    return entry.isEmpty() ? QString() : DesktopEntryCommand(entry);
}

// "player" is looked up as "player.desktop"; without a command there, the name itself is the
// answer.
QString GetApplicationOpenCommand(const QString& executableName)
{
    QString id = executableName;
    if (!id.endsWith(QLatin1String(".desktop")))
        id += QLatin1String(".desktop");
    const QString cmd = GetProgIDOpenCommand(id);
    return cmd.isEmpty() ? executableName : cmd;
}

QString FindDesktopEntry(const QString& id) { return FindDesktopEntryFile(id); }

QString DesktopEntryMimeType(const QString& extension) { return MimeTypeOfExtension(extension); }

QStringList GetOpenWithDesktopEntries(const QString& extension)
{
    const QString mime = MimeTypeOfExtension(extension);
    if (mime.isEmpty())
        return {};
    static const QMimeDatabase db;
    QStringList types{mime};
    // An entry may list the type under one of its aliases, so those are searched too.
    types += db.mimeTypeForName(mime).aliases();
    // Must be complete before the first add, which checks against it.
    QStringList removed;
    for (const QString& t : types)
        removed += MimeAppsEntries(t, QStringLiteral("Removed Associations"));
    QStringList ids;
    const auto add = [&](const QString& id) {
        if (!id.isEmpty() && !ids.contains(id) && !removed.contains(id) && !FindDesktopEntryFile(id).isEmpty())
            ids.append(id);
    };
    // The user's default first: the first listed default that exists.
    for (const QString& t : types) {
        // Tests what add tests, so that the loop stops at an id that is really taken and goes past
        // one that is removed or not installed.
        for (const QString& id : MimeAppsEntries(t, QStringLiteral("Default Applications")))
            if (!FindDesktopEntryFile(id).isEmpty() && !removed.contains(id)) {
                add(id);
                break;
            }
        if (!ids.isEmpty())
            break;
    }
    for (const QString& t : types)
        for (const QString& id : MimeAppsEntries(t, QStringLiteral("Added Associations")))
            add(id);
    // The installed entries that declare the type; a folder earlier in the
    // search order hides an entry of the same id in a later one.
    QStringList seen;
    for (const QString& folder : ApplicationFolders()) {
        QDir dir(folder);
        if (!dir.exists())
            continue;
        QStringList files;
        const QString root = dir.absolutePath() + kDelim;
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // The iterator promises no order; sorting gives the same list on each call.
        files.sort();
        for (const QString& file : files) {
            QString id = file.mid(root.size());
            // The reverse of the lookup in FindDesktopEntryFile: "vendor/app.desktop" becomes
            // "vendor-app.desktop".
            id.replace(kDelim, QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            // Noted before the types are checked, so that an entry that does not declare the type
            // still hides its namesake in a later folder.
            seen << id;
            const QStringList declared = DesktopEntryValue(file, QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString& t : types)
                if (declared.contains(t)) {
                    add(id);
                    break;
                }
        }
    }
    return ids;
}

// Gives commands instead of ids, and reads neither the removed associations nor the MimeType lines
// of installed entries. The list is added to, not cleared.
void GetOpenWithCommands(const QString& extension, QStringList& list)
{
    const QString mime = MimeTypeOfExtension(extension);
    if (mime.isEmpty())
        return;
    QString userChoice;
    const QStringList defaults = MimeAppsEntries(mime, QStringLiteral("Default Applications"));
    for (const QString& id : defaults) {
        // Ends with the first default that has a command, or empty when none has.
        userChoice = GetProgIDOpenCommand(id);
        if (!userChoice.isEmpty())
            break;
    }
    for (const QString& id : MimeAppsEntries(mime, QStringLiteral("Added Associations"))) {
        const QString cmd = GetProgIDOpenCommand(id);
        if (!cmd.isEmpty() && !list.contains(cmd))
            list.append(cmd);
    }
    if (!userChoice.isEmpty()) {
        // Taken out before it goes in at the front, so that it stands there once: {a, b} with the
        // default b becomes {b, a}.
        list.removeAll(userChoice);
        list.insert(0, userChoice);
    }
}

// The answer is the whole command line, arguments included. Without a usable default it is the
// first added association, and a name without an extension gives an empty text.
QString GetAssociatedExecutable(const QString& fileName)
{
    if (!SafeFileExists(fileName))
        return {};
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < fileName.lastIndexOf(kDelim))
        return {};
    QStringList cmds;
    GetOpenWithCommands(fileName.mid(dot), cmds);
    return cmds.isEmpty() ? QString() : cmds.first();
}
