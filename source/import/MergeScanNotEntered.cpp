// Folders the folder scan lists but does not enter by their paths: a name
// that is no valid UTF-8 (Qt names no path below it, and renaming the folder
// would change the path of every file below it, those the import does not
// take too, outside any preview), or a path longer than the system takes
// (no tag reader, player or commit could open a file there). Each file below
// is answered as refused instead, under its path with stray bytes escaped,
// and counted among the files given.
//
// The walk below such a folder opens each folder relative to its parent, so
// that neither a path's length nor a tree's depth ends it; it keeps its
// folders on a stack of its own and holds only a few of them open.
#include "import/MergeImportRun.h"

#include "core/Logging.h"
#include "core/NativeFileNames.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Opens a folder by a path of any length: a path the system takes at once,
// else its longest leading part that it takes and then each further name
// relative to the folder before. -1 with errno set when that fails.
int OpenFolderByPath(const QByteArray& path)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (path.size() <= TMergeImportRun::MaxPathBytes())
        return ::open(path.constData(), flags);
    const qsizetype cut = path.lastIndexOf('/', TMergeImportRun::MaxPathBytes() - 1);
    if (cut <= 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = ::open(path.left(cut).constData(), flags);
    for (const QByteArray& name : path.mid(cut + 1).split('/')) {
        if (fd < 0 || name.isEmpty())
            continue;
        const int next = ::openat(fd, name.constData(), flags);
        const int error = errno;
        ::close(fd);
        fd = next;
        errno = error;
    }
    return fd;
}

struct TBelowItem {
    QByteArray Name;
    bool Folder = false;
    // The entry could not be looked at (errno); 0 when it could.
    int Error = 0;
};

// The entries of an open folder, sorted by their bytes, each looked at
// relative to the folder.
QList<TBelowItem> ReadFolderItems(int fd, int* error)
{
    QList<TBelowItem> items;
    const int listFd = ::dup(fd);
    DIR* d = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!d) {
        *error = errno;
        if (listFd >= 0)
            ::close(listFd);
        return items;
    }
    while (dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        TBelowItem item{name};
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, 0) != 0)
            item.Error = errno;
        else
            item.Folder = S_ISDIR(st.st_mode);
        items << item;
    }
    ::closedir(d);
    std::sort(items.begin(), items.end(), [](const TBelowItem& a, const TBelowItem& b) { return a.Name < b.Name; });
    return items;
}

// One folder of the walk.
struct TBelowFolder {
    QByteArray Name;
    // Ends with "/".
    QByteArray Path;
    QList<TBelowItem> Items;
    qsizetype Next = 0;
    // -1 while closed: it is opened again from an open folder above it when
    // one of its subfolders is still to be entered.
    int Fd = -1;
    dev_t Device = 0;
    ino_t Inode = 0;
    bool HasFolderFrom(qsizetype from) const
    {
        for (qsizetype i = from; i < Items.size(); ++i)
            if (Items.at(i).Folder)
                return true;
        return false;
    }
};

// Folders held open at once: each further one closes the open one nearest
// the start of the walk (opened again by its names, should it be needed).
constexpr int kMaxOpenBelow = 32;

class TBelowWalk {
public:
    TBelowWalk(QSet<QPair<quint64, quint64>>& visited, QList<TMergeImportRun::TEntryBelow>& out) : m_visited(visited), m_out(out) {}
    ~TBelowWalk()
    {
        for (TBelowFolder& f : m_stack)
            if (f.Fd >= 0)
                ::close(f.Fd);
    }
    TBelowWalk(const TBelowWalk&) = delete;
    TBelowWalk& operator=(const TBelowWalk&) = delete;

    void Run(const QByteArray& folder)
    {
        const QByteArray path = folder.endsWith('/') ? folder : folder + '/';
        const int fd = OpenFolderByPath(folder);
        if (fd < 0) {
            m_out.append({path, ErrnoText(errno), true});
            return;
        }
        if (!enter(fd, folder.mid(folder.lastIndexOf('/') + 1), path))
            return;
        while (!m_stack.isEmpty()) {
            TBelowFolder& top = m_stack.last();
            if (top.Next >= top.Items.size()) {
                closeFolder(top);
                m_stack.removeLast();
                continue;
            }
            const TBelowItem item = top.Items.at(top.Next++);
            const QByteArray itemPath = top.Path + item.Name;
            if (TMergeImportRun::IsScanSkippedName(QFile::decodeName(item.Name)) && !item.Folder)
                continue;
            if (item.Error != 0) {
                m_out.append({itemPath, ErrnoText(item.Error), false});
                continue;
            }
            if (!item.Folder) {
                m_out.append({itemPath, QString(), false});
                continue;
            }
            // The tag backups the program keeps beside the music.
            if (item.Name.compare(".Melomk.tag", Qt::CaseInsensitive) == 0)
                continue;
            const qsizetype at = m_stack.size() - 1;
            const int parentFd = openAgain(at);
            if (parentFd < 0) {
                m_out.append({itemPath + '/', ErrnoText(errno), true});
                continue;
            }
            const int childFd = ::openat(parentFd, item.Name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (childFd < 0) {
                m_out.append({itemPath + '/', ErrnoText(errno), true});
                continue;
            }
            // A folder whose subfolders have all been entered is not needed
            // again; the first stays open for the others to be opened from.
            if (at > 0 && !m_stack.at(at).HasFolderFrom(m_stack.at(at).Next))
                closeFolder(m_stack[at]);
            enter(childFd, item.Name, itemPath + '/');
        }
    }

private:
    // Takes the folder's descriptor; false when it is passed over.
    bool enter(int fd, const QByteArray& name, const QByteArray& path)
    {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            m_out.append({path, ErrnoText(errno), true});
            ::close(fd);
            return false;
        }
        const QPair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
        if (m_visited.contains(id) || TMergeImportRun::FolderIniSkipsAt(fd)) {
            ::close(fd);
            return false;
        }
        m_visited.insert(id);
        int error = 0;
        TBelowFolder f{name, path, ReadFolderItems(fd, &error)};
        if (error != 0) {
            m_out.append({path, ErrnoText(error), true});
            ::close(fd);
            return false;
        }
        f.Fd = fd;
        f.Device = st.st_dev;
        f.Inode = st.st_ino;
        m_stack.append(f);
        if (++m_open > kMaxOpenBelow)
            for (qsizetype i = 1; i + 1 < m_stack.size(); ++i)
                if (m_stack.at(i).Fd >= 0) {
                    closeFolder(m_stack[i]);
                    break;
                }
        return true;
    }

    void closeFolder(TBelowFolder& f)
    {
        if (f.Fd < 0)
            return;
        ::close(f.Fd);
        f.Fd = -1;
        --m_open;
    }

    // The descriptor of the folder at index, opened again by the names from
    // the nearest open folder above it when it was closed; -1 with errno when
    // that fails or leads elsewhere (the tree changed meanwhile).
    int openAgain(qsizetype index)
    {
        if (m_stack.at(index).Fd >= 0)
            return m_stack.at(index).Fd;
        qsizetype from = index;
        while (from > 0 && m_stack.at(from).Fd < 0)
            --from;
        if (m_stack.at(from).Fd < 0) {
            errno = EBADF;
            return -1;
        }
        // The folders between are passed through, not kept open.
        int fd = m_stack.at(from).Fd;
        for (qsizetype i = from + 1; i <= index; ++i) {
            const TBelowFolder& f = m_stack.at(i);
            const int next = ::openat(fd, f.Name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const int error = errno;
            if (fd != m_stack.at(from).Fd)
                ::close(fd);
            fd = next;
            struct stat st {};
            if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_dev != f.Device || st.st_ino != f.Inode) {
                if (fd >= 0)
                    ::close(fd);
                errno = fd < 0 ? error : ENOENT;
                return -1;
            }
        }
        m_stack[index].Fd = fd;
        ++m_open;
        return m_stack.at(index).Fd;
    }

    QSet<QPair<quint64, quint64>>& m_visited;
    QList<TMergeImportRun::TEntryBelow>& m_out;
    QList<TBelowFolder> m_stack;
    int m_open = 0;
};

} // namespace

qsizetype TMergeImportRun::MaxPathBytes()
{
    // PATH_MAX counts the closing zero byte.
    return PATH_MAX - 1;
}

QString TMergeImportRun::PathTooLongReason(qsizetype bytes)
{
    return QCoreApplication::translate("TMerge", "Der Pfad ist länger, als das System erlaubt (%1 Bytes, höchstens %2)")
        .arg(bytes)
        .arg(MaxPathBytes());
}

QString TMergeImportRun::FolderUnreadableReason(const QString& error)
{
    return QCoreApplication::translate("TMerge", "Der Ordner kann nicht gelesen werden: %1").arg(error);
}

QString TMergeImportRun::EntryUnreadableReason(const QString& error)
{
    return QCoreApplication::translate("TMerge", "Der Eintrag kann nicht gelesen werden: %1").arg(error);
}

QList<TMergeImportRun::TEntryBelow> TMergeImportRun::EntriesBelowFolderNotEntered(const TFolderNotEntered& folder)
{
    QList<TEntryBelow> entries;
    TBelowWalk(m_scanVisited, entries).Run(folder.Path);
    return entries;
}

void TMergeImportRun::AnswerFolderNotEntered(const TFolderNotEntered& folder, const std::function<void()>& counted)
{
    const QString shownFolder = EscapedNativeName(folder.Path);
    const QList<TEntryBelow> entries = EntriesBelowFolderNotEntered(folder);
    WriteLog("TMerge", LOG_WARN,
             QStringLiteral("Folder \"%1\" is not entered: %2; its %3 files are not imported")
                 .arg(shownFolder,
                      folder.TooLong ? QStringLiteral("its path is longer than the system allows") : QStringLiteral("its name is no valid UTF-8"))
                 .arg(entries.size()));
    const QString unnamedReason =
        QCoreApplication::translate("TMerge", "Der Ordnername ist kein gültiges UTF-8, seine Dateien werden nicht importiert: %1")
            .arg(shownFolder);
    for (const TEntryBelow& entry : entries) {
        if (C.AbortFlag)
            return;
        const QString shown = EscapedNativeName(entry.Path);
        QString reason;
        if (!entry.Error.isEmpty())
            reason = entry.Folder ? FolderUnreadableReason(entry.Error) : EntryUnreadableReason(entry.Error);
        else if (folder.TooLong)
            reason = PathTooLongReason(entry.Path.size());
        else
            reason = unnamedReason;
        C.LastImportRefused = true;
        C.LastImportError = reason;
        C.AppendInvalidFile(shown, reason);
        if (C.OnFile)
            RunLogged([&] { C.OnFile(shown); });
        if (C.OnImportError)
            RunLogged([&] { C.OnImportError(shown, reason); });
        if (counted)
            counted();
    }
}
