/*
 * Decides whether a folder holds nothing worth keeping, removes such folders together with their
 * emptied parents, and does the copying, syncing, name finding and case adjusting that file moves
 * need. Emptiness is judged in one place: ClassifyFolder lists a folder and collects its side
 * files, CheckFolderEmpty deletes them, and RemoveEmptyFolder runs both before it calls rmdir and
 * climbs upwards. The two copy routines differ in how the target appears: one writes a temporary
 * file and renames it, the other creates the target itself. Shared state is the protected-folder
 * hook, guarded by a mutex, and the error number of the last progress copy.
 */
#include "core/FolderCleanup.h"

#include "core/FastMD5.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/RenameNoReplace.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/UnicodeCompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <mutex>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Written only by CopyFileWithProgress, which sets it to 0 on entry and to an errno value on
// failure. CopyToNewFile and SyncFilesData return their error instead and leave this alone.
int LastCopyFileError = 0;

namespace {

const char* const kSender = "FolderCleanup";
constexpr qint64 kMD5Limit = 20971520;
// 1 MiB. It is the read size of both copy routines and of SameFileContent, and so also the
// distance between two looks at a cancel or abort flag.
constexpr qint64 kCopyChunk = 1 << 20;

// Guards g_protectedHook only while it is set or copied; the hook itself runs without the lock.
std::mutex g_protectLock;
std::function<QStringList()> g_protectedHook;

// Path as the bytes the system calls expect. The result is a temporary, so its constData() may be
// used within the same expression but not kept in a pointer.
QByteArray Enc(const QString& path)
{
    return QFile::encodeName(path);
}

QString ErrText(int err)
{
    return GetOSErrorText(err);
}

QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Stops at one character, so "/" stays "/" while "/a//" becomes "/a".
QString WithoutSlash(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return f;
}

// Any directory entry of that name, a dangling link included.
bool EntryExists(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && ::lstat(Enc(path).constData(), &st) == 0;
}

// A real folder, not a link to one.
bool IsRealDir(const QString& path)
{
    struct stat st;
    return ::lstat(Enc(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Compares device and inode after following links, so a link equals its target and two hard links
// equal each other. Two spellings of one name on a case-folding file system match as well. If
// either path cannot be examined, the answer is false.
bool SameEntry(const QString& a, const QString& b)
{
    struct stat sa, sb;
    if (::stat(Enc(a).constData(), &sa) != 0 || ::stat(Enc(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Filled from lstat, so a link to a folder is neither Dir nor Regular: it is not entered, and it
// keeps its folder from counting as empty.
struct TEntry {
    QString Name;
    bool Dir = false;      // a real folder
    bool Regular = false;  // a regular file (not a link)
};

// The entries of a folder without "." and ".."; false when it cannot be listed.
bool ListEntries(const QString& folder, QList<TEntry>& entries, int* error = nullptr)
{
    entries.clear();
    DIR* dir = ::opendir(Enc(folder).constData());
    if (!dir) {
        if (error)
            *error = errno;
        return false;
    }
    const QString base = WithSlash(folder);
    while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if ((n[0] == '.' && n[1] == 0) || (n[0] == '.' && n[1] == '.' && n[2] == 0))
            continue;
        TEntry entry;
        entry.Name = QFile::decodeName(n);
        struct stat st;
        // When lstat fails the entry is still listed with both flags false. ClassifyFolder then
        // treats it as something that must stay, so an entry that cannot be examined prevents
        // removal.
        if (::lstat(Enc(base + entry.Name).constData(), &st) == 0) {
            entry.Dir = S_ISDIR(st.st_mode);
            entry.Regular = S_ISREG(st.st_mode);
        }
        entries.append(entry);
    }
    ::closedir(dir);
    return true;
}

// Keeps the window alive during long work; on a worker thread or without an application object it
// does nothing. Event handlers may run inside this call, so callers must not rely on what they saw
// on disk before it.
void PumpMessages()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}

// Tries the byte order marks first, then plain UTF-8, and takes the ANSI code page only when UTF-8
// decoding produced a replacement character. In the UTF-16 branch an odd last byte is dropped: 7
// bytes give (7 - 2) / 2 = 2 characters.
QString DecodeIniText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    const QString utf8 = QString::fromUtf8(bytes);
    if (!utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    return AnsiToWideString(bytes);
}

// Side-file kinds in the order they are deleted.
enum TSideKind { skMelomkInf, skMelomkIni, skDesktopIni, skThumbsDb, skNone };

// Whatever gives skNone here counts as real content and keeps its folder. A new side file
// therefore needs a value in TSideKind, placed where it should come in the deletion order, and a
// comparison here.
TSideKind SideKindOf(const QString& name)
{
    if (CompareTextWide(name, QStringLiteral("Melomk.inf")) == 0)
        return skMelomkInf;
    if (CompareTextWide(name, QString::fromLatin1(kFolderSettingsFile)) == 0)
        return skMelomkIni;
    if (CompareTextWide(name, QStringLiteral("desktop.ini")) == 0)
        return skDesktopIni;
    if (CompareTextWide(name, QStringLiteral("thumbs.db")) == 0)
        return skThumbsDb;
    return skNone;
}

// Nothing counts; the side files seen are collected (names as listed).
bool ClassifyFolder(const QString& folder, bool countSubfolders, bool cleanUp, QList<QPair<int, QString>>& sideFiles)
{
    sideFiles.clear();
    QList<TEntry> entries;
    // A folder that cannot be listed is reported as holding nothing. No content is lost by that,
    // because the later rmdir refuses a folder that still has entries.
    if (!ListEntries(folder, entries))
        return true;
    const QString base = WithSlash(folder);
    for (const TEntry& e : entries) {
        if (e.Dir) {
            if (countSubfolders)
                return false;
            continue;
        }
        // Links, sockets and other special entries are never side files, whatever their name.
        // Without cleanUp every entry that is not a real folder decides against emptiness.
        if (!cleanUp || !e.Regular)
            return false;
        const TSideKind kind = SideKindOf(e.Name);
        if (kind == skNone)
            return false;
        // A settings file that asks to keep the folder turns it into a non-empty one, even if
        // nothing else is inside.
        if (kind == skMelomkIni && !IniAllowsFolderRemoval(base + e.Name))
            return false;
        sideFiles.append({int(kind), e.Name});
    }
    return true;
}

// Takes the list by value because it sorts it. False means at least one side file remains; those
// deleted before that point are not restored.
bool DeleteSideFiles(const QString& folder, QList<QPair<int, QString>> sideFiles)
{
    // Orders by the value of TSideKind, not by listing order. The sort is stable, so two files of
    // one kind, such as spellings differing in case, keep the order in which they were listed.
    std::stable_sort(sideFiles.begin(), sideFiles.end(),
                     [](const QPair<int, QString>& a, const QPair<int, QString>& b) { return a.first < b.first; });
    const QString base = WithSlash(folder);
    bool ok = true;
    for (const auto& side : sideFiles) {
        const QString path = base + side.second;
        // Asked again right before the deletion, since the file may have changed after
        // ClassifyFolder read it.
        if (side.first == skMelomkIni && !IniAllowsFolderRemoval(path))
            return false;
        // A side file that has vanished meanwhile is as good as deleted and does not make the
        // result false.
        if (!EntryExists(path))
            continue;
        if (::unlink(Enc(path).constData()) != 0) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("Failed to delete side file \"%1\": %2").arg(path, ErrText(errno)));
            ok = false;
        }
    }
    return ok;
}

// The folder before the last "/"; "" when that "/" stands first (the root).
QString ParentFolder(const QString& folder)
{
    // "/music/a" gives "/music", while "/music" gives "" because its only slash is at position 0.
    // MayClimbTo takes the empty result as the end of the climb.
    const int at = int(folder.lastIndexOf(u'/'));
    if (at <= 0)
        return QString();
    return folder.left(at);
}

// Protects exactly the listed folders, not what lies inside them: with "/home/u" protected,
// "/home/u/x" may still go. The comparison is by exact text, so the folder must already have
// passed QDir::cleanPath, as RemoveEmptyFolder sees to. An empty path and "/" always count as
// protected.
bool IsProtected(const QString& folder, const QString& libraryRoot)
{
    const QString f = WithoutSlash(folder);
    if (f.isEmpty() || f == QStringLiteral("/"))
        return true;
    QStringList protectedFolders{QDir::homePath()};
    if (!libraryRoot.isEmpty())
        protectedFolders.append(libraryRoot);
    // The hook is copied under the lock and called after its release. Calling it while locked
    // would deadlock a hook that itself calls SetProtectedFoldersHook, and would make other
    // threads wait for it.
    std::function<QStringList()> hook;
    {
        std::lock_guard<std::mutex> lock(g_protectLock);
        hook = g_protectedHook;
    }
    if (hook) {
        try {
            // An exception from the hook ends here in the log; the home folder and the library
            // root are in the list already and still apply.
            protectedFolders += hook();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Protected folders"), &e);
        }
    }
    for (const QString& p : protectedFolders) {
        const QString clean = WithoutSlash(QDir::cleanPath(p));
        if (!clean.isEmpty() && clean == f)
            return true;
    }
    return false;
}

// The parent may be removed next: it exists below the root and is not protected.
bool MayClimbTo(const QString& parent, const QString& libraryRoot)
{
    if (parent.isEmpty() || IsProtected(parent, libraryRoot))
        return false;
    // With a library root the climb stays strictly below it. For the root "/m", the parent "/m/a"
    // is accepted and "/m" itself is not. Without a root only the protected folders and the top of
    // the file system end the climb.
    if (!libraryRoot.isEmpty()) {
        const QString root = WithoutSlash(QDir::cleanPath(libraryRoot));
        if (!IsPathInFolder(parent, root) || parent == root)
            return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

bool IsFolderEmpty(const QString& folder)
{
    QList<TEntry> entries;
    // A missing or unreadable folder counts as empty. Side files count as content here, unlike in
    // CheckFolderEmpty with cleanUp.
    if (!ListEntries(folder, entries))
        return true;
    return entries.isEmpty();
}

// Links to folders do not count, and a folder that cannot be listed has no subfolders as far as
// the caller learns.
bool HasSubfolders(const QString& folder)
{
    QList<TEntry> entries;
    if (!ListEntries(folder, entries))
        return false;
    for (const TEntry& e : entries)
        if (e.Dir)
            return true;
    return false;
}

// Only the first KeepFolder entry inside a [MeloMK] section decides. No entry, an empty value,
// "0", "n", "no" or "nein" allow the removal; everything else, for example "1" or "yes", forbids
// it. A file that cannot be opened or read forbids it too, so doubt keeps the folder.
bool IniAllowsFolderRemoval(const QString& iniFile)
{
    QFile f(iniFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A folder settings file is a few lines; more is not ours to interpret.
    const QByteArray bytes = f.read(1 << 20);
    if (f.error() != QFileDevice::NoError)
        return false;
    const QString text = DecodeIniText(bytes);
    bool inSection = false;
    QString value;
    // "\r\n" comes first in the pattern so that a Windows line end is taken as one break rather
    // than two.
    for (QString line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            inSection = CompareTextWide(line.mid(1, line.size() - 2).trimmed(), QStringLiteral("MeloMK")) == 0;
            continue;
        }
        if (!inSection || line.startsWith(u';'))
            continue;
        // eq > 0 skips lines without "=" and lines that start with it. Both sides are trimmed, so
        // "KeepFolder = no" reads as the value "no".
        const int eq = int(line.indexOf(u'='));
        if (eq > 0 && CompareTextWide(line.left(eq).trimmed(), QStringLiteral("KeepFolder")) == 0) {
            value = line.mid(eq + 1).trimmed();
            break;
        }
    }
    if (value.isEmpty() || value == QStringLiteral("0"))
        return true;
    for (const char* no : {"n", "no", "nein"})
        if (CompareTextWide(value, QString::fromLatin1(no)) == 0)
            return true;
    return false;
}

// More than a test: with cleanUp set, a folder found empty loses its side files in this call, and
// the answer is true only if all of them could be deleted. When something else is in the folder,
// nothing is touched. With countSubfolders false, subfolders are ignored and the folder may answer
// true while still holding some.
bool CheckFolderEmpty(const QString& folder, bool countSubfolders, bool cleanUp)
{
    QList<QPair<int, QString>> sideFiles;
    if (!ClassifyFolder(folder, countSubfolders, cleanUp, sideFiles))
        return false;
    if (cleanUp && !sideFiles.isEmpty())
        return DeleteSideFiles(folder, sideFiles);
    return true;
}

void SetProtectedFoldersHook(std::function<QStringList()> hook)
{
    std::lock_guard<std::mutex> lock(g_protectLock);
    g_protectedHook = std::move(hook);
}

// Returns whether the folder first asked for is gone, and a folder that did not exist counts as
// gone. What happens to the parents afterwards does not change that answer. Subfolders are handled
// by recursion without climbing, the parents by the loop.
bool RemoveEmptyFolder(const QString& folder, bool removeParents, const QString& libraryRoot)
{
    // Refuses "", "/" and paths as short as "/a" before anything is looked at.
    if (folder.size() <= 2)
        return false;
    QString current = WithoutSlash(QDir::cleanPath(folder));
    bool first = true;
    bool result = false;
    // The first folder decides the answer; emptied parents follow as far as they may.
    for (;;) {
        bool removed = false;
        // A missing folder does not end the loop: its parents may be empty all the same, so the
        // climb goes on from here.
        if (!EntryExists(current)) {
            // Covers files and links. A link to a folder is left alone, since removing through it
            // would reach a folder elsewhere.
            removed = true;
        } else if (!IsRealDir(current)) {
            return first ? false : result;
        } else if (IsProtected(current, libraryRoot)) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("RemoveEmptyFolder: \"%1\" is a protected folder and stays").arg(current));
            return first ? false : result;
        } else {
            QList<QPair<int, QString>> sideFiles;
            // Side files are only deleted once the folder is sure to go, so
            // subfolders are looked at before anything is deleted.
            if (ClassifyFolder(current, false, true, sideFiles)) {
                QList<TEntry> entries;
                ListEntries(current, entries);
                // Stops at the first subfolder that stays, as this folder cannot go then either.
                // Subfolders removed before that remain removed. The check below then finds the
                // one left and returns before deleting any side file here.
                for (const TEntry& e : entries)
                    if (e.Dir && !RemoveEmptyFolder(WithSlash(current) + e.Name, false, libraryRoot))
                        break;
            }
            // Looks at the folder afresh, because the recursion takes time and lets events run.
            // This time subfolders count, and only now are the folder's own side files deleted.
            if (IsRealDir(current) && CheckFolderEmpty(current, true, true)) {
                PumpMessages();
                // rmdir removes empty folders only, so a file that has appeared since the check
                // makes it fail instead of being lost.
                if (::rmdir(Enc(current).constData()) == 0) {
                    removed = true;
                } else {
                    WriteLog(kSender, LOG_INFO, QStringLiteral("RemoveDirectoryW('%1') failed:  %2").arg(current, ErrText(errno)));
                    return first ? false : result;
                }
            } else {
                return first ? false : result;
            }
        }
        if (first)
            result = removed;
        first = false;
        if (!removeParents)
            return result;
        const QString parent = ParentFolder(current);
        if (!MayClimbTo(parent, libraryRoot))
            return result;
        current = parent;
    }
}

// Deletes the contents but leaves the folder itself. Links are unlinked like files and not
// followed. Without recurse, real subfolders stay and do not make the result false. A folder that
// does not exist counts as emptied.
bool EmptyDirectory(const QString& folder, bool recurse, bool stopAtFirstError)
{
    const QString f = WithoutSlash(folder);
    if (!EntryExists(f))
        return true;
    QList<TEntry> entries;
    int err = 0;
    if (!ListEntries(f, entries, &err)) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("EmptyDirectory(%1): cannot list the folder: %2").arg(f, ErrText(err)));
        return false;
    }
    const QString base = WithSlash(f);
    bool ok = true;
    if (recurse) {
        for (const TEntry& e : entries) {
            if (!e.Dir)
                continue;
            const QString sub = base + e.Name;
            // The recursion gets stopAtFirstError false, so within a subfolder as much as possible
            // is deleted even if the caller wants to stop early; the caller's wish takes effect
            // once that subfolder is done.
            bool subOk = EmptyDirectory(sub, true, false);
            PumpMessages();
            // Tried even after the recursion reported an error. The subfolder counts as handled
            // only if both its contents and the folder itself went without one.
            if (::rmdir(Enc(sub).constData()) != 0) {
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("EmptyDirectory(%1): Failed to remove %2: %3").arg(f, sub, ErrText(errno)));
                subOk = false;
            }
            if (!subOk) {
                ok = false;
                if (stopAtFirstError)
                    return false;
            }
        }
    }
    for (const TEntry& e : entries) {
        if (e.Dir)
            continue;
        const QString path = base + e.Name;
        if (::unlink(Enc(path).constData()) != 0) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("EmptyDirectory(") + f + QStringLiteral("): Failed to delete ") + path
                                             + QStringLiteral(": ") + ErrText(errno));
            ok = false;
            if (stopAtFirstError)
                break;
        }
    }
    return ok;
}

// Accepts absolute paths only, so a relative path can't create folders below the current
// directory. "/" is too short and gives false. The path is trimmed first, which means blanks at
// its ends are not part of the created name.
bool EnsureFolder(const QString& path)
{
    const QString p = path.trimmed();
    if (p.size() < 2 || !p.startsWith(u'/'))
        return false;
    if (QFileInfo(p).isDir())
        return true;
    if (!QDir().mkpath(p)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("EnsureFolder: cannot create \"%1\"").arg(p));
        return false;
    }
    return true;
}

// There is no such attribute to clear here, so the call succeeds at once and callers can go on.
bool ClearSystemFolderAttribute(const QString& folder)
{
    Q_UNUSED(folder);
    return true;
}

// Copies into a temporary file beside the target and renames it at the end, so the target name
// shows either the former state or the complete copy. On cancel or error the temporary file is
// removed and LastCopyFileError tells why; a cancel gives ECANCELED.
bool CopyFileWithProgress(const QString& source, const QString& target, bool failIfExists,
                          const std::atomic<bool>* cancel, const TCopyBytesProgress& progress, bool durable)
{
    LastCopyFileError = 0;
    const int in = ::open(Enc(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        LastCopyFileError = errno;
        WriteLog(kSender, LOG_INFO, QStringLiteral("CopyFile: cannot open \"%1\": %2").arg(source, ErrText(LastCopyFileError)));
        return false;
    }
    struct stat sst;
    if (::fstat(in, &sst) != 0 || !S_ISREG(sst.st_mode)) {
        LastCopyFileError = errno ? errno : EINVAL;
        ::close(in);
        return false;
    }
    // Saves copying a large file in vain. The target can still appear during the copy, which is
    // why the rename at the end has to deal with that case again.
    if (failIfExists && EntryExists(target)) {
        LastCopyFileError = EEXIST;
        ::close(in);
        return false;
    }
    QString name, folder;
    SplitPath(target, name, folder);
    // The temporary file must lie in the target's folder, because rename does not work across file
    // systems. For "/m/a.mp3" the pattern is "/m/.a.mp3.copy-XXXXXX"; mkostemp replaces the X
    // characters in this very buffer, which the rename and the unlink then use.
    QByteArray tmpl = Enc(WithSlash(folder.isEmpty() ? QStringLiteral(".") : folder) + u'.' + name.left(100)
                          + QStringLiteral(".copy-XXXXXX"));
    const int out = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (out < 0) {
        LastCopyFileError = errno;
        ::close(in);
        WriteLog(kSender, LOG_INFO, QStringLiteral("CopyFile: cannot write into the folder of \"%1\": %2").arg(target, ErrText(LastCopyFileError)));
        return false;
    }
    QByteArray buffer(kCopyChunk, Qt::Uninitialized);
    bool ok = true;
    qint64 copied = 0;
    for (;;) {
        if (cancel && cancel->load()) {
            LastCopyFileError = ECANCELED;
            ok = false;
            break;
        }
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            LastCopyFileError = errno;
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // write may take fewer bytes than offered. If 1000 were read and 600 written, the next
        // turn offers the remaining 400 from offset 600.
        for (ssize_t done = 0; done < got;) {
            const ssize_t w = ::write(out, buffer.constData() + done, size_t(got - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                LastCopyFileError = errno;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
        copied += got;
        if (progress)
            RunLogged([&] { progress(copied, qint64(sst.st_size)); });
        PumpMessages();
    }
    if (ok) {
        ::fchmod(out, sst.st_mode & 07777);
        // Set after the last write, since writing would change the modification time again. The
        // file was created with access for its owner only and gets the source's mode just before
        // this.
        const struct timespec times[2] = {sst.st_atim, sst.st_mtim};
        ::futimens(out, times);
        // Callers delete the source after a move across file systems: the
        // copy must be on disk before its name appears.
        if (durable && ::fdatasync(out) != 0) {
            LastCopyFileError = errno;
            ok = false;
        }
    }
    // Some file systems report a write error only on close, so a failure here spoils the copy. An
    // error found earlier is kept and not overwritten.
    if (::close(out) != 0 && ok) {
        LastCopyFileError = errno;
        ok = false;
    }
    ::close(in);
    if (ok) {
        int err = 0;
        if (failIfExists) {
            err = RenameNoReplace(QFile::decodeName(tmpl), target);
            ok = err == 0;
        } else if (::rename(tmpl.constData(), Enc(target).constData()) != 0) {
            err = errno;
            ok = false;
        }
        if (!ok)
            LastCopyFileError = err;
        else if (durable) {
            // The new name itself, too (best effort: some file systems refuse
            // to sync a folder).
            SyncFolder(folder);
        }
    }
    if (!ok) {
        ::unlink(tmpl.constData());
        WriteLog(kSender, LOG_INFO, QStringLiteral("CopyFile(\"%1\", \"%2\") failed: %3").arg(source, target, ErrText(LastCopyFileError)));
    }
    return ok;
}

// Writes the folder's entries to disk so that a new or renamed file keeps its name after a power
// loss. An empty folder means the current directory. Errors are not reported.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(Enc(folder.isEmpty() ? QStringLiteral(".") : folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

int CopyToNewFileSynced(const QString& source, const QString& target, const int* abortFlag, bool shareExtents)
{
    return CopyToNewFile(source, target, abortFlag, shareExtents, true);
}

// Returns the first error in the order of paths, although the syncing runs backwards, or 0 when
// all succeeded. Each failed path is appended to failedPaths and logged; one failure does not stop
// the others.
int SyncFilesData(const QStringList& paths, QStringList* failedPaths)
{
    // Each file is synced on its own: a sync of the whole file system would
    // also wait for everything else pending on it (other programs' writes,
    // a source folder just copied in), which can be far more than the
    // batch. The writeback of all of them starts first; the syncs then go
    // newest first, so the first one commits the file system's journal for
    // the whole batch and the others find little left to do.
    QList<int> fds;
    fds.reserve(paths.size());
    for (const QString& p : paths) {
        const int fd = ::open(Enc(p).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        // One entry per path, so the indexes of fds, errors and paths stay the same. A failed open
        // is stored as the negative errno: ENOENT, 2 on Linux, becomes -2 and is turned back in
        // the loop below.
        fds << (fd >= 0 ? fd : -errno);
    }
    QList<int> errors(fds.size(), 0);
    for (qsizetype i = fds.size() - 1; i >= 0; --i) {
        const int fd = fds.at(i);
        if (fd < 0) {
            errors[i] = -fd;
            continue;
        }
        if (::fdatasync(fd) != 0)
            errors[i] = errno;
        ::close(fd);
    }
    int first = 0;
    for (qsizetype i = 0; i < errors.size(); ++i) {
        const int err = errors.at(i);
        if (!err)
            continue;
        if (!first)
            first = err;
        if (failedPaths)
            *failedPaths << paths.at(i);
        WriteLog(kSender, LOG_WARN, QStringLiteral("Not synced: \"%1\": %2").arg(paths.at(i), ErrText(err)));
    }
    return first;
}

// Returns 0 or an errno value and logs nothing. The bytes go straight into the target name, so
// others can see the unfinished file, unlike with CopyFileWithProgress.
int CopyToNewFile(const QString& source, const QString& target, const int* abortFlag, bool shareExtents, bool sync)
{
    const int in = ::open(Enc(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat sst;
    const int statErr = ::fstat(in, &sst) != 0 ? errno : (S_ISREG(sst.st_mode) ? 0 : EINVAL);
    if (statErr) {
        ::close(in);
        return statErr;
    }
    const QByteArray targetName = Enc(target);
    // O_EXCL makes the creation fail if the name exists, even as a dangling link. That also makes
    // the unlink at the end acceptable: it can only be reached when this call created the file.
    const int out = ::open(targetName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int err = 0;
    // Without shared extents (another file system, or none that has them)
    // the bytes are copied.
    if (!shareExtents || ::ioctl(out, FICLONE, in) != 0) {
        // A refused clone may have left its mark, so the target is emptied and the source rewound
        // before copying byte by byte. Without shareExtents both are still fresh and the step is
        // skipped.
        if (shareExtents && (::ftruncate(out, 0) != 0 || ::lseek(in, 0, SEEK_SET) != 0))
            err = errno;
        std::unique_ptr<char[]> buffer(new char[kCopyChunk]);
        while (!err) {
            if (abortFlag && *abortFlag) {
                err = ECANCELED;
                break;
            }
            const ssize_t got = ::read(in, buffer.get(), size_t(kCopyChunk));
            if (got < 0) {
                // An interrupted read is repeated; any other error sets err, and the continue then
                // ends the loop through its condition. The write loop below works the same way.
                if (errno != EINTR)
                    err = errno;
                continue;
            }
            if (got == 0)
                break;
            for (ssize_t done = 0; done < got && !err;) {
                const ssize_t w = ::write(out, buffer.get() + done, size_t(got - done));
                if (w < 0) {
                    if (errno != EINTR)
                        err = errno;
                    continue;
                }
                done += w;
            }
        }
    }
    if (!err) {
        ::fchmod(out, sst.st_mode & 07777);
        const struct timespec times[2] = {sst.st_atim, sst.st_mtim};
        ::futimens(out, times);
        // Comes after mode and times so that fsync covers them as well.
        if (sync && ::fsync(out) != 0)
            err = errno;
    }
    if (::close(out) != 0 && !err)
        err = errno;
    ::close(in);
    // A partial or cancelled copy must not stay behind under the target name.
    if (err)
        ::unlink(targetName.constData());
    return err;
}

// Never fails visibly: when the file can't be read, the result is a newly created GUID in lower
// case. Two unreadable files therefore don't look equal to a caller that compares the digests.
QString GetFileMD5(const QString& fileName)
{
    try {
        struct stat st;
        if (::stat(Enc(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            throw std::runtime_error("not a readable file");
        TFastMD5 md5;
        return QString::fromLatin1(md5.FileDigestHex(fileName, kMD5Limit));
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("GetFileMD5(%1): %2").arg(fileName, QString::fromUtf8(e.what())));
        return QString::fromLatin1(CreateGUIDHex()).toLower();
    }
}

// Byte comparison that follows links. Sizes are compared first, so files of different length are
// never read. Two empty files are deliberately not the same content, and any error gives false.
bool SameFileContent(const QString& source, const QString& candidate)
{
    struct stat a, b;
    if (::stat(Enc(source).constData(), &a) != 0 || ::stat(Enc(candidate).constData(), &b) != 0)
        return false;
    if (!S_ISREG(a.st_mode) || !S_ISREG(b.st_mode) || a.st_size == 0 || a.st_size != b.st_size)
        return false;
    QFile fa(source), fb(candidate);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    for (;;) {
        const QByteArray ba = fa.read(kCopyChunk);
        const QByteArray bb = fb.read(kCopyChunk);
        if (fa.error() != QFileDevice::NoError || fb.error() != QFileDevice::NoError || ba != bb)
            return false;
        // Both chunks were equal, so one being empty means both are; the end of both files is
        // still confirmed before they count as the same.
        if (ba.isEmpty())
            return fa.atEnd() && fb.atEnd();
    }
}

// Finds a name that is free, or one that already holds the source's content. In the second case
// the existing name comes back with identical set to true, so callers must look at that flag
// before writing there. An empty result means no number was left. The name is not reserved:
// another process can take it before the caller does.
QString GetUniqueFilename(const QString& wantedName, int digits, const QString& sourceFile, bool* identical)
{
    if (identical)
        *identical = false;
    if (!EntryExists(wantedName))
        return wantedName;
    const bool haveSource = !sourceFile.isEmpty() && SafeFileExists(sourceFile);
    // The source already bears the wanted name, perhaps in another spelling. identical stays
    // false, since there is no second copy.
    if (haveSource && SameEntry(sourceFile, wantedName))
        return wantedName;
    if (haveSource && SameFileContent(sourceFile, wantedName)) {
        if (identical)
            *identical = true;
        return wantedName;
    }

    QString fileName, folder;
    SplitPath(wantedName, fileName, folder);
    const QString prefix = wantedName.left(wantedName.size() - fileName.size());
    // dot > 0 treats a name like ".hidden" as having no extension. "a.tar.gz" splits into "a.tar"
    // and ".gz".
    const int dot = int(fileName.lastIndexOf(u'.'));
    QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString ext = dot > 0 ? fileName.mid(dot) : QString();
    qint64 counter = 1;
    int digitStart = int(base.size());
    while (digitStart > 0 && base.at(digitStart - 1).unicode() >= '0' && base.at(digitStart - 1).unicode() <= '9')
        --digitStart;
    // Continues a number the name already ends with: "Song 09.mp3" gives the base "Song " and the
    // counter 10, so "Song 10.mp3" is tried next. A number of 2147483647 or more stays part of the
    // base, and counting starts at 1 behind it.
    if (digitStart < base.size()) {
        bool ok = false;
        const qint64 n = base.mid(digitStart).toLongLong(&ok);
        if (ok && n < 2147483647) {
            counter = n + 1;
            base.truncate(digitStart);
        }
    }
    const int maxLen = CurrentFilenameSettings().MaxFilenameLen;
    const int width = qBound(0, digits, 10);
    QString candidate;
    for (; counter <= 2147483647; ++counter) {
        const QString number = IntToZeroPaddedStr(counter, width);
        QString candidateBase = base;
        // The base gives way, never the number or the extension. With a limit of 255, a base of
        // 250, a 2-digit number and ".mp3" make 256, so the base loses 1 character.
        const int over = int(candidateBase.size() + number.size() + ext.size()) - maxLen;
        if (over > 0)
            candidateBase.chop(qMin(over, int(candidateBase.size())));
        candidate = prefix + candidateBase + number + ext;
        const bool exists = EntryExists(candidate);
        if (exists && haveSource && SameFileContent(sourceFile, candidate)) {
            // If the candidate is the source itself, its name is returned but not reported as a
            // duplicate; a caller that deletes the source for a duplicate would otherwise lose the
            // only copy.
            if (!SameEntry(sourceFile, candidate) && identical)
                *identical = true;
            return candidate;
        }
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("GetUniqueFilename(") + wantedName + QStringLiteral("): ") + candidate);
        if (!exists)
            return candidate;
    }
    WriteLog(kSender, LOG_ERROR, QStringLiteral("GetUniqueFilename(%1): no free number left").arg(wantedName), true);
    return QString();
}

// Tests by really creating, writing and deleting a small file, which also catches full disks and
// read-only mounts that permission bits don't show. On failure it logs and shows the user a
// message box, so it is not a silent query.
bool CheckWriteAccess(const QString& folder)
{
    const QString probe = WithSlash(folder) + QString::fromLatin1(kWriteProbeFile);
    const QByteArray probeName = Enc(probe);
    QString failure;
    // O_NOFOLLOW: a link planted under the probe's name must not redirect the write.
    const int fd = ::open(probeName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = probe + QStringLiteral(": ") + ErrText(errno);
    } else {
        static const char content[] = "[MeloMK]\nCheckWriteAccess=\n";
        const ssize_t w = ::write(fd, content, sizeof(content) - 1);
        // Saved at once because the close that follows may overwrite errno.
        const int writeErr = errno;
        if (::close(fd) != 0 || w != ssize_t(sizeof(content) - 1))
            failure = probe + QStringLiteral(": ") + ErrText(w < 0 ? writeErr : (errno ? errno : EIO));
        else if (::unlink(probeName.constData()) != 0)
            failure = QCoreApplication::translate("Melomark", "Datei \"%1\" konnte nicht gelöscht werden.").arg(probe)
                + u'\n' + ErrText(errno);
    }
    // Clears away a probe left by a failed step above. lstat and the regular-file test leave a
    // link or folder of that name untouched.
    struct stat st;
    if (::lstat(probeName.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::unlink(probeName.constData());
    if (failure.isEmpty())
        return true;
    WriteLog(kSender, LOG_WARN, QStringLiteral("CheckWriteAccess(%1) failed: %2").arg(folder, failure));
    MessageBoxQuestion(QCoreApplication::translate("Melomark", "Prüfung des Schreibzugriffs für den Zielpfad ist fehlgeschlagen.")
                           + QStringLiteral("\n\n") + failure,
                       TQuestionKind::Error, TQuestionButtons{qbOK});
    return false;
}

// The leading slash stays with the first part: "/m/abba" gives "/m" and "abba", and "/" gives the
// single part "/". Doubled and trailing slashes vanish.
QStringList SplitPathParts(const QString& path)
{
    const QString p = RemoveLongPathPrefix(path);
    const QStringList raw = p.split(u'/', Qt::SkipEmptyParts);
    QStringList parts;
    for (const QString& r : raw)
        parts.append(r);
    if (p.startsWith(u'/')) {
        if (parts.isEmpty())
            parts.append(QStringLiteral("/"));
        else
            parts[0] = u'/' + parts[0];
    }
    return parts;
}

// n is the index of the last part included, not a count: for "/m", "abba", "gold" and n = 1 the
// result is "/m/abba/".
QString JoinPathParts(const QStringList& parts, int n)
{
    QString r;
    for (int i = 0; i <= n && i < parts.size(); ++i)
        r += parts.at(i) + u'/';
    return r;
}

// Takes the parts before index n from a and the part at n from b. With "/m", "abba" and "/M",
// "ABBA" and n = 1 the result is "/m/ABBA/".
QString JoinPathPartsMixed(const QStringList& a, const QStringList& b, int n)
{
    QString r;
    for (int i = 0; i < n && i < a.size(); ++i)
        r += a.at(i) + u'/';
    if (n >= 0 && n < b.size())
        r += b.at(n) + u'/';
    return r;
}

// Renames only for letter case. Paths of different depth, or differing in more than case, are left
// alone and still give true; false means a rename failed, and deeper parts may have been renamed
// by then. The first part is neither compared nor changed.
bool AdjustPathCase(const QString& currentPath, const QString& wantedPath)
{
    const QString current = currentPath.isEmpty() ? GetLongFileName(wantedPath) : currentPath;
    const QStringList cur = SplitPathParts(current);
    const QStringList want = SplitPathParts(wantedPath);
    if (cur.size() != want.size())
        return true;
    for (int i = 1; i < cur.size(); ++i) {
        if (cur.at(i) != want.at(i) && !SameTextWide(cur.at(i), want.at(i))) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("AdjustPathCase: \"%1\" and \"%2\" differ in more than letter case")
                                             .arg(current, wantedPath));
            return true;
        }
    }
    // Goes from the deepest part upwards so that the parents still have their current spelling in
    // each step. From "/m/abba/gold" to "/m/ABBA/Gold", first "/m/abba/gold" becomes
    // "/m/abba/Gold", then "/m/abba" becomes "/m/ABBA". The other direction would make the later
    // source paths invalid.
    for (int i = int(cur.size()) - 1; i >= 1; --i) {
        if (CompareStrWide(cur.at(i), want.at(i)) == 0)
            continue;
        const QString from = WithoutSlash(JoinPathParts(cur, i));
        const QString to = WithoutSlash(JoinPathPartsMixed(cur, want, i));
        // A change of case only: on a case-folding file system the new
        // spelling names the entry itself, which the rename allows.
        const int err = RenameNoReplace(from, to);
        if (err != 0) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("AdjustPathCase: renaming \"%1\" to \"%2\" failed: %3").arg(from, to, ErrText(err)));
            return false;
        }
    }
    return true;
}

// Returns every spelling present, as a case-sensitive file system can hold "Abba" and "ABBA" side
// by side. An empty name or a folder that can't be opened gives an empty list.
QStringList EntriesNamedLike(const QString& folder, const QString& name)
{
    QStringList r;
    if (name.isEmpty())
        return r;
    // Listed by the system, not by QDir: a name that is not valid in the
    // locale's encoding must still be found as it is.
    DIR* d = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!d)
        return r;
    while (const dirent* e = ::readdir(d)) {
        const QString entry = QFile::decodeName(e->d_name);
        if (entry == QLatin1String(".") || entry == QLatin1String(".."))
            continue;
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            r << entry;
    }
    ::closedir(d);
    // The system lists entries in no fixed order; sorting makes the result repeatable.
    r.sort();
    return r;
}
