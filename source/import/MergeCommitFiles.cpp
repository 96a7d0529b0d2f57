// File operations of the commit run: copies that land whole or not at all,
// moves that never replace a file, deletes, the error texts, and the journal
// that lets the next run finish what an interrupted one began.
#include "import/MergeCommitSteps.h"

#include "core/TextUtils.h"
#include "core/AppFolders.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "tags/AudioGenie3.h"
#include "tags/SafeTagWrite.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const char* const kSender = "TMerge";

QByteArray Enc(const QString& p) { return QFile::encodeName(p); }

// First field of a journal entry for a tag write into a working copy.
const char* const kTagWriteEntry = "tag";
// First field of a journal entry for a folder that takes another name.
const char* const kFolderEntry = "folder";

// Journal fields may hold "|" and line breaks; these three are escaped.
QString EscapeJournal(QString s)
{
    s.replace(QLatin1Char('%'), QLatin1String("%25"));
    s.replace(QLatin1Char('|'), QLatin1String("%7C"));
    s.replace(QLatin1Char('\n'), QLatin1String("%0A"));
    s.replace(QLatin1Char('\r'), QLatin1String("%0D"));
    return s;
}

QString UnescapeJournal(QString s)
{
    s.replace(QLatin1String("%0D"), QLatin1String("\r"));
    s.replace(QLatin1String("%0A"), QLatin1String("\n"));
    s.replace(QLatin1String("%7C"), QLatin1String("|"));
    s.replace(QLatin1String("%25"), QLatin1String("%"));
    return s;
}

// A title or metadata row names the path as its file or its source.
bool Named(const QString& path)
{
    for (const char* table : {"title", "metadata"}) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select count(*) as anz from %1 where filename = ? collate unicode_ci "
                                "or sourcefilename = ? collate unicode_ci")
                     .arg(QLatin1String(table));
        q->Params = {path, path};
        q->Open();
        if (!q->Eof() && q->Fields(0)->AsInteger() > 0)
            return true;
    }
    return false;
}

} // namespace

namespace mmkcommit {

QString Str(TMP3UniDACQuery& q, const char* name)
{
    TField* f = q.FindField(QString::fromLatin1(name));
    return f ? f->AsString() : QString();
}

int Int(TMP3UniDACQuery& q, const char* name, int def)
{
    TField* f = q.FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsInteger() : def;
}

QString MissingFileText(const QString& path)
{
    return QCoreApplication::translate("TMerge", "Die angegebene Datei \"%s\" existiert nicht.").replace(QLatin1String("%s"), path);
}

bool FileThere(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    return ::stat(Enc(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString FolderOf(const QString& path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? QString() : path.left(slash + 1);
}

bool IsReadOnlyFile(const QString& path)
{
    struct stat st;
    if (::stat(Enc(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & S_IWUSR) == 0;
}

bool SetReadOnlyFile(const QString& path, bool readOnly)
{
    struct stat st;
    if (::stat(Enc(path).constData(), &st) != 0)
        return false;
    mode_t m = st.st_mode & 07777;
    m = readOnly ? (m & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (m | S_IWUSR);
    return ::chmod(Enc(path).constData(), m) == 0;
}

int MakeFolders(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    if (f.isEmpty())
        return ENOENT;
    struct stat st;
    if (::stat(Enc(f).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const QString parent = f.left(int(f.lastIndexOf(QLatin1Char('/'))));
    if (!parent.isEmpty() && parent != f) {
        if (const int e = MakeFolders(parent))
            return e;
    }
    if (::mkdir(Enc(f).constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

QString CopyTempName(const QString& target)
{
    const QString folder = FolderOf(target);
    QString name = target.mid(folder.size());
    // The temporary name must fit 255 bytes like the final one.
    while (name.toUtf8().size() > 200)
        name.chop(1);
    return folder + QLatin1Char('.') + name + QStringLiteral(".mmk-part");
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat sa, sb;
    if (::stat(Enc(a).constData(), &sa) != 0 || ::stat(Enc(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int SafeCopyFile(const QString& source, const QString& target, const int* abortFlag, bool syncFolder, bool syncData)
{
    struct stat sst;
    if (::stat(Enc(source).constData(), &sst) != 0)
        return errno;
    if (!S_ISREG(sst.st_mode))
        return EINVAL;
    struct stat tst;
    if (::lstat(Enc(target).constData(), &tst) == 0)
        return EEXIST;
    const QString temp = CopyTempName(target);
    // A temporary file of this name is a leftover of an interrupted copy.
    ::unlink(Enc(temp).constData());
    int err = CopyToNewFile(source, temp, abortFlag, false, syncData);
    if (!err) {
        err = RenameNoReplace(temp, target);
        if (err)
            ::unlink(Enc(temp).constData());
        else if (syncFolder)
            SyncFolderOf(target);
    }
    return err;
}

// A placed file is tagged next, and no tag write starts without room for
// the whole file: a copy that would leave less is not begun, so the title
// stays whole at its source instead of landing untagged at its target.
bool RoomForCopy(const QString& source, const QString& target)
{
    struct stat st;
    struct statvfs vs;
    if (::stat(Enc(source).constData(), &st) != 0 || ::statvfs(Enc(FolderOf(target)).constData(), &vs) != 0)
        return true; // the copy itself reports what is wrong
    const qint64 free = qint64(vs.f_bavail) * qint64(vs.f_frsize ? vs.f_frsize : vs.f_bsize);
    return free >= 2 * qint64(st.st_size);
}

} // namespace mmkcommit

using namespace mmkcommit;

QString TMergeCommitRun::FormatOSError(int code)
{
    if (code == 0)
        return QString();
    QString text = GetOSErrorText(code).trimmed();
    while (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return QStringLiteral(" (%1:%2)").arg(code).arg(text);
}

bool TMergeCommitRun::DeleteTrackFile(const QString& path)
{
    C.LastFileError = 0;
    struct stat st;
    if (path.isEmpty() || ::lstat(Enc(path).constData(), &st) != 0) {
        C.LastFileError = ENOENT;
        return true;
    }
    if (C.IgnoreReadOnlyFlag && IsReadOnlyFile(path))
        SetReadOnlyFile(path, false);
    if (::unlink(Enc(path).constData()) != 0) {
        C.LastFileError = errno;
        return false;
    }
    return true;
}

bool TMergeCommitRun::VerifyMoveRemovedSource(const QString& source, const QString& target)
{
    const int moveError = C.LastFileError;
    // The source may go only when the target holds all of it.
    struct stat ss, ts;
    if (::stat(Enc(target).constData(), &ts) != 0)
        return false;
    const bool sourceThere = ::stat(Enc(source).constData(), &ss) == 0;
    if (sourceThere && ss.st_size != ts.st_size)
        return false;
    if (sourceThere && !C.IgnoreReadOnlyFlag && IsReadOnlyFile(source)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("File %1 is marked as ReadOnly and cannot be moved").arg(source), true);
        return false;
    }
    const int maxRounds = ::access(Enc(FolderOf(source)).constData(), W_OK) == 0 ? 8 : 3;
    int rounds = 0;
    bool gone = !sourceThere;
    while (!gone && rounds < maxRounds) {
        ++rounds;
        QThread::msleep(20);
        if (FileThere(source))
            ::unlink(Enc(source).constData());
        gone = !FileThere(source);
    }
    if (gone) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("###Initial Movefile failed: ") + GetOSErrorText(moveError));
        WriteLog(kSender, LOG_INFO, QStringLiteral("Successfully moved correctly after %1ms!").arg(rounds * 20));
        C.LastFileError = 0;
        return true;
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("###Movefile failed: ") + GetOSErrorText(moveError));
    WriteLog(kSender, LOG_INFO, QStringLiteral("The original file still exists after %1ms.").arg(rounds * 20));
    return false;
}

bool TMergeCommitRun::commitCopyFile(const QString& source, const QString& target)
{
    if (!FileThere(source))
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Attempt to copy a nonexisting file: ") + source);
    // The source stays: the copy is synced with its batch, before the row
    // that names it is committed.
    C.LastFileError = RoomForCopy(source, target) ? SafeCopyFile(source, target, &C.AbortFlag, false, false) : ENOSPC;
    if (C.LastFileError == 0) {
        FoldersToSync.insert(FolderOf(target));
        UnsyncedCopies.insert(target);
        CommittedPaths.insert(PathKey(target));
        return true;
    }
    commitLogCopyFailure(source, target);
    return false;
}

void TMergeCommitRun::commitLogCopyFailure(const QString& source, const QString& target)
{
    if (C.AbortFlag) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Copy cancelled by user"));
    } else {
        WriteLog(kSender, LOG_INFO, QStringLiteral("++ COPY FAILED %1 (%2) failifexist: -1 OrgExists: %3")
                                        .arg(GetOSErrorText(C.LastFileError))
                                        .arg(C.LastFileError)
                                        .arg(BoolToText(FileThere(source))));
        WriteLog(kSender, LOG_DEBUG, source + QStringLiteral(" -> ") + target);
    }
}

bool TMergeCommitRun::commitMoveFile(const QString& source, const QString& target)
{
    if (target.isEmpty()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Trying to move \"%1\" to an empty location!!").arg(source));
        C.LastFileError = EINVAL;
        return false;
    }
    if (!FileThere(source)) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("MOVE: ") + source + QStringLiteral(" does not exist."));
        C.LastFileError = ENOENT;
        return false;
    }
    // The only copy changes its name: the journal must know it first.
    commitJournalSync();
    C.LastFileError = RenameNoReplace(source, target);
    if (C.LastFileError == EXDEV) {
        // Across file systems: a whole copy first, the source goes only then,
        // and only once the copy's name is on disk too: a crash in between
        // must not leave the file under neither name.
        C.LastFileError = RoomForCopy(source, target) ? SafeCopyFile(source, target, &C.AbortFlag, true) : ENOSPC;
        if (C.LastFileError == 0) {
            FoldersToSync.insert(FolderOf(target));
            struct stat ss, ts;
            const bool sameSize = ::stat(Enc(source).constData(), &ss) == 0
                && ::stat(Enc(target).constData(), &ts) == 0 && ss.st_size == ts.st_size;
            if (!sameSize || !DeleteTrackFile(source)) {
                // The copy is complete; the source stays and is protected.
                WriteLog(kSender, LOG_INFO, QStringLiteral("++ MOVE: source kept ") + source);
                CommittedPaths.insert(PathKey(source));
            }
            C.LastFileError = 0;
        }
    } else if (C.LastFileError == 0) {
        FoldersToSync.insert(FolderOf(target));
        FoldersToSync.insert(FolderOf(source));
    }
    if (C.LastFileError != 0 && C.LastFileError != EEXIST
        && RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("EnhancedMoveCheck"), false)
        && VerifyMoveRemovedSource(source, target))
        C.LastFileError = 0;
    if (C.LastFileError == 0) {
        CommittedPaths.insert(PathKey(target));
        return true;
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("++ MOVE FAILED ") + GetOSErrorText(C.LastFileError));
    return false;
}

bool TMergeCommitRun::commitRenameFile(const QString& source, const QString& target)
{
    commitJournalSync();
    // A change of case only goes through a temporary name where the file
    // system folds case (RenameNoReplace).
    C.LastFileError = RenameNoReplace(source, target);
    if (C.LastFileError != 0)
        return false;
    FoldersToSync.insert(FolderOf(target));
    if (UnsyncedCopies.remove(source))
        UnsyncedCopies.insert(target);
    CommittedPaths.insert(PathKey(target));
    return true;
}

void TMergeCommitRun::addSourceFolder(const QString& path)
{
    const QString folder = FolderOf(path);
    if (folder.isEmpty())
        return;
    // Spellings that differ in case are different folders.
    if (!CommitSourceFolders.contains(folder))
        CommitSourceFolders << folder;
}

bool TMergeCommitRun::RemoveEmptyFolderItem(const QString& key)
{
    RemoveEmptyFolder(key, true, C.CommitTargetFolder);
    return true;
}

// ---- journal -------------------------------------------------------------------

QString TMergeCommitRun::CommitJournalFileName()
{
    return GetApplicationDataFolder() + QStringLiteral("commit.journal");
}

const QString& TMergeCommitRun::commitJournalName()
{
    if (m_journalName.isEmpty())
        m_journalName = CommitJournalFileName();
    return m_journalName;
}

void TMergeCommitRun::commitJournalWrite(const QByteArray& line)
{
    const QByteArray name = Enc(commitJournalName());
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        throw EMelomark(QStringLiteral("Cannot write the commit journal %1: %2")
                            .arg(commitJournalName(), GetOSErrorText(e)));
    }
    const ssize_t w = ::write(fd, line.constData(), size_t(line.size()));
    const int e = w == ssize_t(line.size()) ? 0 : (w < 0 ? errno : ENOSPC);
    ::close(fd);
    if (e)
        throw EMelomark(QStringLiteral("Cannot write the commit journal %1: %2").arg(commitJournalName(), GetOSErrorText(e)));
    m_journalDirty = true;
}

void TMergeCommitRun::commitJournalSync()
{
    if (!m_journalDirty)
        return;
    const QByteArray name = Enc(commitJournalName());
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::fdatasync(fd) != 0) {
        const int e = errno;
        if (fd >= 0)
            ::close(fd);
        throw EMelomark(QStringLiteral("Cannot sync the commit journal %1: %2").arg(commitJournalName(), GetOSErrorText(e)));
    }
    ::close(fd);
    m_journalDirty = false;
}

void TMergeCommitRun::commitSyncBatch()
{
    if (UnsyncedCopies.isEmpty()) {
        commitJournalSync();
    } else {
        QStringList copies;
        for (const QString& path : std::as_const(UnsyncedCopies))
            if (FileThere(path))
                copies << path;
        UnsyncedCopies.clear();
        // The journal goes to disk with the copies, in the same pass.
        const QString journal = m_journalDirty ? commitJournalName() : QString();
        QStringList failed;
        const int err = SyncFilesData(journal.isEmpty() ? copies : QStringList{journal} + copies, &failed);
        if (failed.contains(journal))
            throw EMelomark(QStringLiteral("Cannot sync the commit journal %1: %2").arg(journal, GetOSErrorText(err)));
        if (err)
            throw EMelomark(QStringLiteral("The copy %1 could not be written to disk: %2")
                                .arg(failed.value(0), GetOSErrorText(err).trimmed()));
        m_journalDirty = false;
    }
    for (const QString& folder : std::as_const(FoldersToSync))
        SyncFolder(folder);
    FoldersToSync.clear();
}

void TMergeCommitRun::commitJournalAppend(qint64 rowId, const QString& current, const QString& target)
{
    commitJournalWrite((QString::number(rowId) + QLatin1Char('|') + EscapeJournal(current) + QLatin1Char('|')
                        + EscapeJournal(target) + QLatin1Char('\n'))
                           .toUtf8());
}

void TMergeCommitRun::commitJournalAppendFolder(const QString& from, const QString& to)
{
    commitJournalWrite((QLatin1String(kFolderEntry) + QLatin1Char('|') + EscapeJournal(from) + QLatin1Char('|')
                        + EscapeJournal(to) + QLatin1Char('\n'))
                           .toUtf8());
}

void TMergeCommitRun::commitJournalAppendTagWrite(const QString& target, const QString& working)
{
    commitJournalWrite((QLatin1String(kTagWriteEntry) + QLatin1Char('|') + EscapeJournal(target) + QLatin1Char('|')
                        + EscapeJournal(working) + QLatin1Char('\n'))
                           .toUtf8());
}

void TMergeCommitRun::SettleCommitJournal()
{
    // A new run: the settings may name another folder than the last one's.
    m_journalName.clear();
    const QString name = commitJournalName();
    QFile f(name);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot read the commit journal ") + name);
        return;
    }
    const QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    WriteLog(kSender, LOG_INFO, QStringLiteral("Settling the commit journal of an interrupted run (%1 entries)").arg(lines.size() - 1));
    QList<QStringList> entries;
    for (const QByteArray& raw : lines) {
        QStringList parts = QString::fromUtf8(raw).split(QLatin1Char('|'));
        if (parts.size() == 3)
            entries << parts;
    }
    // Folders first: the paths of the entries before a folder move that
    // took place are found under its new name.
    QList<std::pair<qsizetype, QPair<QString, QString>>> moved;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).at(0) == QLatin1String(kFolderEntry)) {
            const QString from = UnescapeJournal(entries.at(i).at(1)), to = UnescapeJournal(entries.at(i).at(2));
            if (commitSettleFolderEntry(from, to, i == entries.size() - 1))
                moved.append({i, qMakePair(from, to)});
        }
    auto now = [&moved](qsizetype entry, QString path) {
        for (const auto& m : moved)
            if (m.first > entry && (path == m.second.first || path.startsWith(m.second.first + QLatin1Char('/'))))
                path = m.second.second + path.mid(m.second.first.size());
        return path;
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QStringList& parts = entries.at(i);
        if (parts.at(0) == QLatin1String(kFolderEntry))
            continue;
        if (parts.at(0) == QLatin1String(kTagWriteEntry)) {
            // The original was replaced whole or not at all: an unfinished
            // working copy goes, and the title's tags are written again.
            const QString working = now(i, UnescapeJournal(parts.at(2)));
            if (!working.isEmpty() && FileThere(working) && !SameFile(working, now(i, UnescapeJournal(parts.at(1))))
                && ::unlink(Enc(working).constData()) == 0)
                WriteLog(kSender, LOG_INFO, QStringLiteral("Journal: unfinished tag write discarded ") + working);
            continue;
        }
        bool ok = false;
        const qint64 rowId = parts.at(0).toLongLong(&ok);
        const QString current = now(i, UnescapeJournal(parts.at(1)));
        const QString target = now(i, UnescapeJournal(parts.at(2)));
        if (!ok || target.isEmpty())
            continue;
        ::unlink(Enc(CopyTempName(target)).constData());
        // A copy tagged on its way was written under the tag write's
        // working name: it never got its target's name.
        const QString working = TSafeTagWrite::WorkingNameOf(target);
        if (FileThere(working) && !SameFile(working, target) && ::unlink(Enc(working).constData()) == 0)
            WriteLog(kSender, LOG_INFO, QStringLiteral("Journal: unfinished copy removed ") + working);
        if (i == entries.size() - 1 && !FileThere(target) && !FileThere(current)) {
            // Cut short between the two renames of a change of case on a
            // case-folding file system: the file waits under its temporary name.
            for (int n = 0; n < 100; ++n) {
                const QString temp = FolderOf(target) + CaseRenameTempName(n);
                if (FileThere(temp)) {
                    if (RenameNoReplace(temp, target) == 0)
                        WriteLog(kSender, LOG_INFO, QStringLiteral("Journal: %1 takes its name again").arg(target));
                    break;
                }
            }
        }
        if (!FileThere(target))
            continue;
        if (Named(target))
            continue; // the row was posted: the entry is complete
        if (!FileThere(current)) {
            // The move happened, the row did not follow: it follows now and
            // the next pass writes the tags in place (or, for a metadata
            // file, finds it at its target already). A title's file must
            // still hold its audio first; one that does not stays unassigned,
            // and its title fails for want of its file.
            QString damage;
            if (rowId >= 0 && !placedFileSound(rowId, target, damage)) {
                WriteLog(kSender, LOG_ERROR, QStringLiteral("Journal: title row %1 not assigned %2: %3")
                                                 .arg(QString::number(rowId), target, damage));
                SettleFailures << qMakePair(target, damage);
                continue;
            }
            auto q = CreateQuery(TQueryMode::Editable);
            if (rowId >= 0) {
                q->SQL = QStringLiteral("update title set filename = ? where row_id = ?");
                q->Params = {target, rowId};
            } else {
                q->SQL = QStringLiteral("update metadata set filename = ?, sourcefilename = ? where row_id = ?");
                q->Params = {target, target, MetadataRowOfJournal(rowId)};
            }
            q->ExecSQL();
            WriteLog(kSender, LOG_INFO, QStringLiteral("Journal: %1 row %2 takes %3")
                                            .arg(rowId >= 0 ? QStringLiteral("title") : QStringLiteral("metadata"))
                                            .arg(rowId >= 0 ? rowId : MetadataRowOfJournal(rowId))
                                            .arg(target));
        } else if (!SameFile(current, target)) {
            // An unfinished copy: the source is still whole, the copy goes.
            if (::unlink(Enc(target).constData()) == 0)
                WriteLog(kSender, LOG_INFO, QStringLiteral("Journal: unfinished copy removed ") + target);
        }
    }
    QFile::remove(name);
}

bool TMergeCommitRun::placedFileSound(qint64 rowId, const QString& path, QString& damage)
{
    QString stored;
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select md5sum from title where row_id = ?");
        q->Params = {rowId};
        q->Open();
        if (!q->Eof())
            stored = q->Fields(0)->AsString();
    }
    // The checksums of formats other than MPEG come from FFmpeg's demuxer.
    mmkaudio::LoadFFmpeg();
    const QByteArray audio = AudioDataMD5Hex(path);
    if (!stored.isEmpty() && GetFileSize64(path) < C.LargeFileLimit) {
        // The checksum the import stored is made as now: it must match.
        const QString now = C.GetMD5Sum(path, true);
        if (now.compare(stored, Qt::CaseInsensitive) == 0)
            return true;
        damage = audio.isEmpty() ? QStringLiteral("the audio no longer decodes")
                                 : QStringLiteral("the audio checksum changed (%1 -> %2)").arg(stored, now);
        return false;
    }
    // Without a stored checksum there is nothing to hold the file against:
    // it is taken as it is.
    return true;
}
