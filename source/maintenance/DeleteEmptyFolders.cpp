/*
 * Walks the tree below the base folder depth first and removes each folder that holds nothing
 * worth keeping. executeInternal first collects the protected folders, then examineFolder sorts a
 * folder's entries, descends into its subfolders, and deletes the noted files and the folder
 * itself only if nothing objected. Its result travels upwards: one folder that stays keeps all its
 * parents. Database look-ups and row deletions go through Synchronize to the main thread, while
 * the file work stays on this thread. Check-only mode takes the same path and fills the same
 * lists.
 */
#include "maintenance/DeleteEmptyFolders.h"

#include "core/Errors.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Translator.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const TTranslator Tr("TDeleteEmptyFolderThread");

// These two names get special treatment: they keep a protected folder alive, and elsewhere their
// read-only mark is no obstacle to deletion.
bool IsFolderSettingsFile(const QString& name)
{
    return name.compare(QLatin1String("Melomk.inf"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("Melomk.ini"), Qt::CaseInsensitive) == 0;
}

bool IsSideFile(const QString& name)
{
    return IsFolderSettingsFile(name) || name.compare(QLatin1String("desktop.ini"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("thumbs.db"), Qt::CaseInsensitive) == 0
           || name.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive);
}

// The closing slash makes prefix tests work on whole path components: "/music2/" does not start
// with "/music/", though "/music2" starts with "/music".
QString WithSlash(QString f)
{
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

// Gives the form ParseExtensions stores, with dot and in upper case: "Song.Mp3" gives ".MP3", and
// a name without a dot gives an empty string.
QString Extension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// The read-only mark of a file is its missing owner write bit.
bool WriteProtected(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

} // namespace

// The list "jpg, .png,*" gives {".JPG", ".PNG"}: the lone "*" becomes ".*" and is dropped. A list
// of nothing but such entries gives an empty set, which examineFolder takes as no restriction.
// "*.jpg" becomes ".*.jpg" and raises the exception.
QSet<QString> TDeleteEmptyFolderThread::ParseExtensions(const QString& list)
{
    QSet<QString> set;
    for (QString e : list.split(QLatin1Char(','))) {
        e = e.trimmed();
        if (e.isEmpty())
            continue;
        if (!e.startsWith(QLatin1Char('.')))
            e.prepend(QLatin1Char('.'));
        if (e == QLatin1String(".*") || e == QLatin1String(".*.*"))
            continue;
        if (e.contains(QLatin1Char('*')) || e.contains(QLatin1Char('?')))
            throw EMelomark(QStringLiteral("Wildcards are not allowed"));
        set.insert(e.toUpper());
    }
    return set;
}

// An empty root must be refused first, since WithSlash would turn it into "/", the start of every
// absolute path. The root itself counts as inside.
bool TDeleteEmptyFolderThread::IsInsideLibrary(const QString& folder, const QString& root)
{
    if (root.trimmed().isEmpty())
        return false;
    return WithSlash(folder).startsWith(WithSlash(root), Qt::CaseInsensitive);
}

TDeleteEmptyFolderThread::TDeleteEmptyFolderThread(const QString& baseFolder, bool deleteOrphaned,
                                                   const QString& deletableExtensions, const QString& keptExtensions,
                                                   bool ignoreWriteProtection, bool checkOnly)
    : m_base(WithSlash(baseFolder)), m_deleteOrphaned(deleteOrphaned), m_ignoreWriteProtection(ignoreWriteProtection),
      m_checkOnly(checkOnly)
{
    // A wildcard raises the exception out of the constructor, so no thread object comes into
    // being.
    m_deletable = ParseExtensions(deletableExtensions);
    m_kept = ParseExtensions(keptExtensions);
}

void TDeleteEmptyFolderThread::executeInternal()
{
    if (ProtectedFolders.isEmpty()) {
        Synchronize([this]() {
            QStringList list;
            if (TSettings* s = TMerge::EngineSettings())
                if (!s->TargetDir.isEmpty())
                    list << WithSlash(s->TargetDir);
            for (int id = 1; id <= 4; ++id) {
                // Caught per folder, so that one failing look-up does not keep the remaining
                // folders off the protected list.
                try {
                    QString p = TMerge::GetFolderPath(id);
                    if (!p.isEmpty() && !p.startsWith(QLatin1Char('/')) && !list.isEmpty())
                        p = list.first() + p; // below the library root
                    if (!p.isEmpty())
                        list << WithSlash(p);
                } catch (...) {
                    LogCaught(LOG_INFO);
                }
            }
            list.removeDuplicates();
            ProtectedFolders = list;
        });
    }
    m_foldersSeen = 0;
    m_lastStatus = 0;
    // The base folder is treated like any other and is itself removed when nothing in it has to
    // stay.
    examineFolder(m_base);
}

// Rows of the first two counts or a track row make the file known; a track also counts when no
// single id comes back but rows is above 0. Only then do the remaining metadata rows decide
// between 1 and 0.
int TDeleteEmptyFolderThread::orphanState(const QString& path)
{
    int state = 0;
    Synchronize([&]() {
        int t1 = 0, t2 = 0, other = 0, rows = 0;
        CountMetaDataByFileName(path, true, t1, t2, other);
        if (t1 + t2 > 0) {
            state = -1;
            return;
        }
        if (GetTrackIDByFileNameInFolder(path, -1, rows) != -1 || rows > 0) {
            state = -1;
            return;
        }
        state = other > 0 ? 1 : 0;
    });
    return state;
}

// Returns true when the folder is gone, or would be in check-only mode. Files are only noted while
// reading, because a later entry or a subfolder may still require the folder to stay.
bool TDeleteEmptyFolderThread::examineFolder(const QString& folderIn)
{
    const QString folder = WithSlash(folderIn);
    ++m_foldersSeen;
    const double now = GetPerfSeconds();
    if (now - m_lastStatus > 0.1) {
        m_lastStatus = now;
        DoStatus(Tr("Verzeichnisse verarbeitet: ") + QLocale().toString(m_foldersSeen));
    }
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        WriteLog("TDeleteEmptyFolderThread", LOG_ERROR,
                 QStringLiteral("Failed to list folder %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
        // A folder that cannot be listed counts as one that stays, which also keeps its parents.
        return false;
    }
    bool deletable = true;
    QStringList subfolders;
    QList<QPair<QString, int>> noted;
    while (!Terminated()) {
        dirent* e = ::readdir(dir);
        if (!e)
            break;
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        const QString name = QFile::decodeName(QByteArray(n));
        const QString path = folder + name;
        struct stat st;
        // lstat does not follow links, so a link to a folder is not entered. It is no regular file
        // either and keeps its folder, unless it bears a side file's name.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
            deletable = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (name.compare(QLatin1String(".Melomk.tag"), Qt::CaseInsensitive) == 0)
                deletable = false;
            else
                subfolders << path;
            continue;
        }
        // Once the folder has to stay, its other files no longer matter, but reading goes on to
        // collect the subfolders, which may still be removable themselves.
        if (!deletable)
            continue;
        if (IsSideFile(name)) {
            if (IsFolderSettingsFile(name) && ProtectedFolders.contains(folder, Qt::CaseInsensitive))
                deletable = false;
            else
                noted << qMakePair(path, -1);
            continue;
        }
        if (!m_deleteOrphaned || !S_ISREG(st.st_mode)) {
            deletable = false;
            continue;
        }
        const QString ext = Extension(name);
        // With .JPG deletable and .MP3 kept, a non-empty "cover.jpg" passes, while "notes.txt" and
        // "song.mp3" keep the folder. An extension in both lists is kept. Zero-byte files skip
        // this test and depend on the library look-up alone.
        if (st.st_size > 0 && ((!m_deletable.isEmpty() && !m_deletable.contains(ext)) || (!m_kept.isEmpty() && m_kept.contains(ext)))) {
            deletable = false;
            continue;
        }
        // Asked last, since each call has to go through the main thread.
        const int state = orphanState(path);
        if (state < 0) {
            if (st.st_size == 0) {
                // The library still names it: an empty file is reported to
                // the user, never deleted behind the library's back.
                KeptEmptyFiles << path;
                WriteLog("TDeleteEmptyFolderThread", LOG_INFO, QStringLiteral("Empty file known to the library kept: ") + path);
            }
            deletable = false;
            continue;
        }
        noted << qMakePair(path, state);
    }
    ::closedir(dir);
    // The directory is closed before descending, so that open handles do not pile up with the
    // depth. The loop does not stop at a subfolder that stays, because its siblings may still go.
    for (const QString& sub : subfolders) {
        if (Terminated())
            break;
        if (!examineFolder(sub))
            deletable = false;
    }
    // Up to here nothing of this folder has been deleted, so a folder that stays also keeps its
    // side files and orphaned files.
    if (!deletable || Terminated())
        return false;
    for (const auto& f : noted) {
        // A file that has vanished since the listing is neither counted nor an obstacle.
        if (!QFileInfo::exists(f.first))
            continue;
        bool ok;
        if (m_checkOnly) {
            ok = m_ignoreWriteProtection || IsFolderSettingsFile(SplitPathGetName(f.first)) || !WriteProtected(f.first);
        } else {
            if (m_ignoreWriteProtection || IsFolderSettingsFile(SplitPathGetName(f.first)))
                RemoveReadOnlyAttr(f.first);
            // Removing a file depends on the folder's permissions, not on the file's own write
            // bit, so the read-only mark has to be tested explicitly to be respected.
            ok = !WriteProtected(f.first) && QFile::remove(f.first);
        }
        // A file that stays keeps the folder, but the remaining noted files are still processed.
        if (!ok) {
            deletable = false;
            continue;
        }
        DeletedFiles << f;
        if (f.second == -1)
            ++SideFileCount;
        else
            ++OrphanedCount;
        // The rows go only after the file has been removed, so a failed deletion leaves them in
        // the library.
        if (f.second == 1 && !m_checkOnly) {
            const QString p = f.first;
            Synchronize([p]() { TMerge::DeleteMetadataByFileName(p); });
        }
    }
    if (!deletable || Terminated())
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // rmdir takes only empty folders, so a file added since the listing survives and keeps the
    // folder.
    if (!m_checkOnly && ::rmdir(QFile::encodeName(folder).constData()) != 0) {
        WriteLog("TDeleteEmptyFolderThread", LOG_INFO,
                 QStringLiteral("Failed to delete ") + folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Subfolders are entered before their parent, so "/a/b/" comes before "/a/" in the list.
    DeletedFolders << folder;
    ++FolderCount;
    return true;
}
