/*
 * Makes a target folder a one-way mirror of a source folder. Run scans both trees in parallel,
 * drops the files that match, checks the free space, then deletes orphans, copies, and removes
 * empty folders. After the comparison source.Files holds what is to be copied, and target.Files
 * holds what is to be overwritten plus the orphans; all later steps rely on that split. The steps
 * share m_cancelled, which each main step tests before it starts, and the public counters and
 * lists, which the finished callback receives with the object.
 */
#include "maintenance/SyncDirectories.h"

#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/Translator.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include <unistd.h>

namespace {

constexpr const char* kSender = "TSyncDirectories";
// Content comparison reads at most this many bytes from the start of each file.
constexpr qint64 kCompareBytes = 20480;
// The copy loop gives up once this number is exceeded, that is at the 1001st exception.
constexpr int kMaxExceptions = 1000;

const TTranslator tr("TSyncDirectories");

// cleanPath strips a trailing slash except from "/", so exactly one is put back. Prefix tests and
// the cutting of relative paths depend on it.
QString WithSlash(QString p)
{
    p = QDir::cleanPath(p);
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

QString ErrorText(int err)
{
    QString s = QString::fromLocal8Bit(std::strerror(err));
    while (s.endsWith(QLatin1Char('\n')) || s.endsWith(QLatin1Char('\r')))
        s.chop(1);
    return s;
}

// The leftovers of a copy that was killed half-way (see CopyFileWithProgress).
bool IsCopyLeftover(const QString& name)
{
    // Matches a hidden name such as ".song.mp3.copy-a1B2c3": a leading dot, the file name, then
    // exactly six letters or digits.
    static const QRegularExpression re(QStringLiteral("^\\..+\\.copy-[A-Za-z0-9]{6}$"));
    return re.match(name).hasMatch();
}

QByteArray HeadMD5(const QString& file)
{
    QFile f(file);
    // A random value makes an unreadable file count as different, so it goes on to the copy step
    // instead of being passed over as unchanged.
    if (!f.open(QIODevice::ReadOnly))
        return QUuid::createUuid().toByteArray(); // never equal
    return QCryptographicHash::hash(f.read(kCompareBytes), QCryptographicHash::Md5);
}

} // namespace

TSyncDirectories::TSyncDirectories(const QString& source, TCheckFreeSpace checkFreeSpace, TFinished finished,
                                   TProgress progress, TStatus status, const QStringList& exclusions, unsigned logFlags,
                                   bool removeEmptyDirs, bool removeOrphans, bool ignoreReadOnly, bool compareContent,
                                   const QString& target)
    : m_source(WithSlash(source)), m_target(WithSlash(target)), m_checkFreeSpace(std::move(checkFreeSpace)),
      m_finished(std::move(finished)), m_progress(std::move(progress)), m_status(std::move(status)),
      m_logFlags(logFlags), m_removeEmptyDirs(removeEmptyDirs), m_removeOrphans(removeOrphans),
      m_ignoreReadOnly(ignoreReadOnly), m_compareContent(compareContent)
{
    // Cleaned to the form in which scan builds its full paths; otherwise the lookup there would
    // miss them.
    for (const QString& e : exclusions)
        m_exclusions.insert(QDir::cleanPath(e));
}

bool TSyncDirectories::IsSameOrBelow(const QString& child, const QString& folder)
{
    // The slash on both sides keeps "/music2" from counting as below "/music", while a folder
    // still counts as the same as itself.
    const QString c = WithSlash(child);
    const QString f = WithSlash(folder);
    return c.startsWith(f);
}

void TSyncDirectories::status(const QString& text)
{
    if (m_status)
        RunLogged([&] { m_status(text); });
}

void TSyncDirectories::progress(int position, int maximum)
{
    if (!m_progress)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Calls less than 100 ms after the last one reported are dropped, but position 0 and the
    // maximum always get through.
    if (position > 0 && position != maximum && now - m_lastProgress < 100)
        return;
    m_lastProgress = now;
    RunLogged([&] { m_progress(position, maximum); });
}

void TSyncDirectories::addError(const QString& line)
{
    // The count and the log entry do not depend on the log flags; only the list does.
    ++Errors;
    if (m_logFlags & cLogErrors)
        ErrorList << line;
    WriteLog(kSender, LOG_WARN, line);
}

// Walks the folders from a queue instead of by recursion and fills only the tree it is given, so
// two scans can run at once. After a cancel the tree is only partly filled.
void TSyncDirectories::scan(TTree& tree)
{
    QStringList pending{tree.Root};
    while (!pending.isEmpty() && !m_cancelled) {
        const QString folder = pending.takeFirst();
        QDir d(folder);
        if (!d.exists() || !QFileInfo(folder).isReadable()) {
            // Sticky for the whole tree: one unreadable folder in the source is enough to block
            // all orphan and empty-folder removal, as its files would look deleted.
            tree.Incomplete = true;
            continue;
        }
        tree.Folders << folder;
        const QFileInfoList entries =
            d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& fi : entries) {
            // Links are neither followed nor recorded, so the walk cannot run in circles or leave
            // the root.
            if (fi.isSymLink())
                continue;
            const QString full = folder + fi.fileName();
            if (fi.isDir()) {
                pending << full + QLatin1Char('/');
                continue;
            }
            // Tested after the folder branch, so exclusions apply to files by full path, in
            // whichever tree they lie.
            if (m_exclusions.contains(full))
                continue;
            TFileInfo info;
            info.Name = full;
            info.Size = fi.size();
            info.Date = fi.lastModified().toMSecsSinceEpoch();
            info.Attr = unsigned(fi.permissions());
            // The key is the path below the root, the same in both trees: "/m/A/x.mp3" under "/m/"
            // becomes "A/x.mp3".
            tree.Files.insert(full.mid(tree.Root.size()), info);
        }
    }
}

bool TSyncDirectories::sameFile(const TFileInfo& a, const TFileInfo& b) const
{
    // The size test comes first because it spares reading the files.
    if (a.Size != b.Size)
        return false;
    // With content comparison on, the times play no part.
    if (m_compareContent)
        return HeadMD5(a.Name) == HeadMD5(b.Name);
    // Times in two-second steps, as the file systems of removable disks keep them.
    return a.Date / 2000 == b.Date / 2000;
}

// Raises for a missing source, a target that cannot be created, or nested folders, and then does
// not call the finished callback. Errors on single files are collected and the run goes on.
void TSyncDirectories::Run()
{
    const QFileInfo src(m_source);
    if (!src.isDir())
        throw EMelomark(tr("Das Quellverzeichnis \"%1\" existiert nicht.").arg(m_source));
    QDir().mkpath(m_target);
    if (!QFileInfo(m_target).isDir())
        throw EMelomark(tr("Das Zielverzeichnis \"%1\" konnte nicht angelegt werden.").arg(m_target));
    // Canonical paths see through links and "..". The target must exist by now, as
    // canonicalFilePath returns an empty string for a missing path.
    const QString realSource = src.canonicalFilePath();
    const QString realTarget = QFileInfo(m_target).canonicalFilePath();
    // Both directions are checked: a target inside the source would be copied into itself, and a
    // source inside the target could be deleted as orphans.
    if (IsSameOrBelow(realTarget, realSource) || IsSameOrBelow(realSource, realTarget))
        throw EMelomark(tr("Quell- und Zielverzeichnis dürfen nicht ineinander liegen: \"%1\", \"%2\"").arg(m_source, m_target));

    status(tr("Verzeichnis wird durchsucht..."));
    TTree source{m_source, {}, {}, false};
    TTree target{m_target, {}, {}, false};
    {
        // Each thread writes only its own tree, and join comes before either result is used.
        std::thread t([&] { scan(target); });
        scan(source);
        t.join();
    }
    if (m_cancelled) {
        // A scan cut short must not be compared, since files not yet seen would look new or
        // orphaned.
        if (m_finished)
            RunLogged([&] { m_finished(*this); });
        return;
    }
    status(tr("Synchronisiere..."));

    // 1. Compare.
    status(tr("Suche Unterschiede..."));
    QSet<QString> overwrite;
    QStringList sameRel;
    {
        progress(0, 0);
        int i = 0;
        const int n = int(source.Files.size());
        for (auto it = source.Files.cbegin(); it != source.Files.cend() && !m_cancelled; ++it, ++i) {
            progress(i, n);
            const auto t = target.Files.constFind(it.key());
            if (t == target.Files.cend())
                continue;
            if (sameFile(*it, *t)) {
                ++Unchanged;
                if (m_logFlags & cLogUnchanged)
                    UnchangedList << it->Name;
                // Collected first and removed after the loop, because source.Files is being
                // iterated here.
                sameRel << it.key();
            } else {
                // Holds full target paths, not the relative keys; the lookups below use the same
                // form.
                overwrite.insert(t->Name);
            }
        }
        for (const QString& rel : sameRel) {
            source.Files.remove(rel);
            target.Files.remove(rel);
        }
    }
    // Leftovers of a copy killed half-way go whatever the options say.
    for (auto it = target.Files.begin(); it != target.Files.end();) {
        // A name that the source is about to copy is left to the copy step. Erasing the entry also
        // keeps it out of the orphan count.
        if (IsCopyLeftover(QFileInfo(it->Name).fileName()) && !source.Files.contains(it.key())) {
            QFile::remove(it->Name);
            it = target.Files.erase(it);
        } else {
            ++it;
        }
    }

    // 2. Free space.
    if (!m_cancelled) {
        // Example: 300 MB of new files, a 100 MB file replaced by one of 120 MB and 50 MB of
        // orphans need 300 + 120 - 100 - 50 = 270 MB.
        qint64 needed = 0;
        for (const TFileInfo& f : std::as_const(source.Files))
            needed += f.Size;
        for (const QString& o : std::as_const(overwrite)) {
            // An overwritten file frees its old size once renamed away.
            const auto t = target.Files.constFind(o.mid(m_target.size()));
            if (t != target.Files.cend())
                needed -= t->Size;
        }
        if (m_removeOrphans) {
            for (const TFileInfo& f : std::as_const(target.Files))
                if (!overwrite.contains(f.Name))
                    needed -= f.Size;
        }
        NeededBytes = std::max<qint64>(0, needed);
        QStorageInfo storage(m_target);
        storage.refresh();
        FreeBytes = storage.bytesAvailable();
        if (m_checkFreeSpace && NeededBytes > FreeBytes) {
            // Stays false unless the callback agrees, and then the run is cancelled. Without a
            // callback a shortage does not stop it.
            bool go = false;
            RunLogged([&] { go = m_checkFreeSpace(*this, FreeBytes, NeededBytes); });
            if (!go)
                m_cancelled = true;
        }
    }

    const auto confirmOrphans = [&] {
        int count = 0;
        for (const TFileInfo& f : std::as_const(target.Files))
            if (!overwrite.contains(f.Name))
                ++count;
        // With no orphans there is nothing to ask, so the answer is yes at once.
        bool go = count == 0;
        if (count > 0)
            RunLogged([&] { go = OnConfirmOrphans(count); });
        return go;
    };
    // Looks at the disk again at each call, so a source unmounted after the scan is noticed too.
    const auto sourceLost = [&] { return source.Incomplete || !QFileInfo(m_source).isDir(); };
    // 3. Orphans: never when the source could not be read whole.
    if (m_removeOrphans && !m_cancelled) {
        // Deleting comes before copying because NeededBytes already counts the space of the
        // orphans as free.
        status(tr("Zu löschende Dateien verarbeiten..."));
        if (sourceLost()) {
            addError(m_source + QStringLiteral(": ")
                     + tr("Das Quellverzeichnis konnte nicht vollständig gelesen werden; es wird nichts gelöscht."));
        } else if (OnConfirmOrphans && !confirmOrphans()) {
            WriteLog(kSender, LOG_INFO, QStringLiteral("Orphans kept in ") + m_target);
        } else {
            progress(0, 0);
            int i = 0;
            const int n = int(target.Files.size());
            for (auto it = target.Files.cbegin(); it != target.Files.cend() && !m_cancelled; ++it, ++i) {
                progress(i, n);
                // Files to be overwritten are still in target.Files and must be skipped. The
                // existence test that follows also keeps the counterpart of a source file that
                // scan left out as excluded.
                if (overwrite.contains(it->Name) || !IsSameOrBelow(it->Name, m_target))
                    continue;
                // A source file that appeared since the scan is no orphan.
                if (QFileInfo::exists(m_source + it.key()))
                    continue;
                QFile f(it->Name);
                bool ok = false;
                // The error reported when a write-protected file is refused without an attempt to
                // delete it.
                int err = EACCES;
                // unlink goes by the permissions of the folder, not of the file, so this test is
                // what spares write-protected files.
                if (m_ignoreReadOnly || (QFileInfo(it->Name).permissions() & QFile::WriteOwner)) {
                    if (m_ignoreReadOnly)
                        f.setPermissions(f.permissions() | QFile::WriteOwner);
                    ok = ::unlink(QFile::encodeName(it->Name).constData()) == 0;
                    // Saved at once, before another call can change errno.
                    err = errno;
                }
                if (ok) {
                    ++Deleted;
                    if (m_logFlags & cLogDeleted)
                        DeletedList << it->Name;
                } else {
                    addError(it->Name + QStringLiteral(": ") + ErrorText(err) + QStringLiteral(" (")
                             + tr("Konnte nicht gelöscht werden") + QLatin1Char(')'));
                }
            }
        }
    }

    // 4. Copy.
    if (!m_cancelled) {
        status(tr("Kopiere..."));
        progress(0, 0);
        // Sorted so that the order is predictable and runs by path.
        QStringList rels = source.Files.keys();
        std::sort(rels.begin(), rels.end());
        int i = 0;
        const int n = int(rels.size());
        for (const QString& rel : rels) {
            if (m_cancelled)
                break;
            progress(i++, n);
            const TFileInfo& s = source.Files[rel];
            const QString dst = m_target + rel;
            try {
                if (!IsSameOrBelow(dst, m_target))
                    throw EMelomark(QStringLiteral("path leaves the target folder"));
                const QFileInfo dfi(dst);
                // The whole relative path is compared, so only the file at the top of the tree
                // matches; it may be replaced even when write-protected.
                const bool topIni = rel.compare(QLatin1String("MeloMK.ini"), Qt::CaseInsensitive) == 0;
                if (dfi.exists() && !(dfi.permissions() & QFile::WriteOwner) && !m_ignoreReadOnly && !topIni) {
                    addError(s.Name + QStringLiteral(": ") + ErrorText(EACCES) + QStringLiteral(" (")
                             + tr("Fehler beim Kopieren") + QStringLiteral(") "));
                    continue;
                }
                QDir().mkpath(QFileInfo(dst).path());
                TCopyBytesProgress bytes;
                // The reference to s stays valid because source.Files is not changed while
                // copying.
                if (OnFileBytes)
                    bytes = [this, &s](qint64 done, qint64 total) { OnFileBytes(s.Name, done, total); };
                // Given the address of m_cancelled, so that a cancel can take effect within a
                // large file.
                const bool ok = CopyFileWithProgress(s.Name, dst, false, &m_cancelled, bytes);
                if (ok) {
                    if (overwrite.contains(dst)) {
                        ++Overwritten;
                        if (m_logFlags & cLogOverwritten)
                            OverwrittenList << dst;
                    } else {
                        ++Added;
                        if (m_logFlags & cLogAdded)
                            AddedList << dst;
                    }
                } else if (LastCopyFileError == ECANCELED || m_cancelled) {
                    // A cancelled copy ends the run and is not counted as an error.
                    m_cancelled = true;
                    break;
                } else {
                    addError(s.Name + QStringLiteral(": ") + ErrorText(LastCopyFileError) + QStringLiteral(" (")
                             + tr("Fehler beim Kopieren") + QStringLiteral(") "));
                }
            } catch (const std::exception& e) {
                // An exception counts twice, here and in Errors through addError.
                ++Exceptions;
                QString msg = QString::fromUtf8(e.what()).trimmed();
                addError(s.Name + QStringLiteral(": ") + msg + QStringLiteral(" (") + tr("Fehler beim Kopieren")
                         + QLatin1Char(')'));
                // Leaves only the copy loop; the removal of empty folders still follows.
                if (Exceptions > kMaxExceptions)
                    break;
            }
        }
    }

    // 5. Empty folders, deepest first (not when the source went away: the
    // target then stays as the last complete run left it).
    if (m_removeEmptyDirs && !m_cancelled && !sourceLost()) {
        status(tr("Leere Unterverzeichnisse suchen und löschen..."));
        QStringList folders = target.Folders;
        // A parent path is a prefix of its children and sorts before them, so going backwards
        // visits "/t/A/B/" before "/t/A/". A parent that becomes empty this way goes in the same
        // run.
        std::sort(folders.begin(), folders.end());
        progress(0, 0);
        int i = 0;
        const int n = int(folders.size());
        for (auto it = folders.crbegin(); it != folders.crend() && !m_cancelled; ++it) {
            progress(i++, n);
            const QString& folder = *it;
            if (!IsSameOrBelow(folder, m_target) || !QFileInfo(folder).isDir() || !IsFolderEmpty(folder))
                continue;
            // rmdir refuses a folder with content, so a file that arrives after the test above is
            // not lost.
            if (::rmdir(QFile::encodeName(folder).constData()) == 0) {
                ++Deleted;
                if (m_logFlags & cLogDeleted)
                    DeletedList << folder;
            } else {
                addError(folder + QStringLiteral(": ") + ErrorText(errno) + QStringLiteral(" (")
                         + tr("Konnte nicht gelöscht werden") + QLatin1Char(')'));
            }
        }
    }
    // Also reached after a cancel in a later step, so the callback has to look at the object to
    // learn how the run ended.
    if (m_finished)
        RunLogged([&] { m_finished(*this); });
}
