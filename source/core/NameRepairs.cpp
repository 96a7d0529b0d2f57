/*
 * Keeps a JSON record of files that were given a valid name in place of their native one, and
 * gives the old names back from it. Changes to the record go through EditNameRepairs, which holds
 * a file lock across reading, changing and writing, so that programs sharing the folder do not
 * lose each other's entries. RenameToValidNameRecorded enters a rename while it is under way and
 * takes the entry out again if the rename fails. GiveBackOriginalName checks the file's identity
 * before it renames back; it leaves the record alone, and NameGiveBackDropsRecord tells the caller
 * whether the entry has served its purpose.
 */
#include "core/NameRepairs.h"

#include "core/AppFolders.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/NativeFileNames.h"
#include "core/RenameNoReplace.h"
#include "core/SystemUtils.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kSender = "NameRepairs";

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Keeps the trailing slash: "/data/x.json" gives "/data/". Without any slash lastIndexOf answers
// -1 and the result is empty.
QString FolderOf(const QString& path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

// The lock every program of the data folder takes around a change of the
// record; released with the descriptor.
class TRecordLock {
public:
    explicit TRecordLock(const QString& file)
    {
        // A separate file is locked because the record itself is replaced by a rename: a lock on
        // it would stay with the old inode while the next program locked the new one. The lock
        // file is left in place on release.
        m_fd = ::open(Native(file + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        // Blocks until the other holder lets go. A signal may interrupt the wait, which is no
        // failure, so the call is repeated.
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = errno;
                ::close(m_fd);
                // The negative descriptor makes Error report the failure and keeps the destructor
                // from closing the number a second time.
                m_fd = -1;
                return;
            }
        }
    }
    ~TRecordLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TRecordLock(const TRecordLock&) = delete;
    TRecordLock& operator=(const TRecordLock&) = delete;
    int Error() const { return m_fd >= 0 ? 0 : m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

// The file's bytes; an empty text and no error when there is no file.
bool ReadWhole(const QString& file, QByteArray& data, QString* error)
{
    data.clear();
    const int fd = ::open(Native(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        if (error)
            *error = GetOSErrorText(errno);
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, because close may overwrite errno.
            const int e = errno;
            ::close(fd);
            if (error)
                *error = GetOSErrorText(e);
            return false;
        }
        data.append(buf, n);
    }
    ::close(fd);
    return true;
}

// An empty text is an empty list, and so is an object without "renames". On failure the list may
// hold the entries read so far, so callers clear it.
bool Parse(const QByteArray& data, QList<TNameRepair>& list, QString* error)
{
    list.clear();
    if (data.isEmpty())
        return true;
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = pe.error != QJsonParseError::NoError ? pe.errorString() : QStringLiteral("no object");
        return false;
    }
    for (const QJsonValue& v : doc.object().value(QStringLiteral("renames")).toArray()) {
        const QJsonObject o = v.toObject();
        TNameRepair r;
        r.Original = QByteArray::fromHex(o.value(QStringLiteral("original")).toString().toLatin1());
        r.Renamed = o.value(QStringLiteral("renamed")).toString();
        // The numbers are stored as texts; one that is missing or unreadable becomes 0, which then
        // fails the comparison in SameFile unless the file really has that value.
        r.Device = o.value(QStringLiteral("device")).toString().toULongLong();
        r.Inode = o.value(QStringLiteral("inode")).toString().toULongLong();
        r.Size = o.value(QStringLiteral("size")).toString().toLongLong();
        r.ModifiedNs = o.value(QStringLiteral("modified")).toString().toLongLong();
        // One entry without its names rejects the whole record, since an entry that cannot be
        // undone points to damage.
        if (r.Original.isEmpty() || r.Renamed.isEmpty()) {
            if (error)
                *error = QStringLiteral("an entry without its names");
            return false;
        }
        list << r;
    }
    return true;
}

QByteArray Serialise(const QList<TNameRepair>& list)
{
    QJsonArray a;
    for (const TNameRepair& r : list) {
        QJsonObject o;
        // Hex keeps bytes that are not valid UTF-8, which a JSON text could not carry: the single
        // byte E4 is stored as "e4". Parse reads this field and ignores "shown".
        o.insert(QStringLiteral("original"), QString::fromLatin1(r.Original.toHex()));
        // For a reader of the file: the old name with its stray bytes escaped.
        o.insert(QStringLiteral("shown"), EscapedNativeName(r.Original));
        o.insert(QStringLiteral("renamed"), r.Renamed);
        // As texts: inode numbers do not fit a JSON number's 53 bits.
        o.insert(QStringLiteral("device"), QString::number(r.Device));
        o.insert(QStringLiteral("inode"), QString::number(r.Inode));
        o.insert(QStringLiteral("size"), QString::number(r.Size));
        o.insert(QStringLiteral("modified"), QString::number(r.ModifiedNs));
        a.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("renames"), a);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Writes data through a synced temporary file renamed over file; errno.
int WriteSafely(const QString& file, const QByteArray& data)
{
    const QString temp = file + QStringLiteral(".tmp");
    const QByteArray t = Native(temp);
    const int fd = ::open(t.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    qsizetype done = 0;
    int err = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        // A write may take fewer bytes than offered; the loop goes on from where it stopped.
        done += n;
    }
    if (!err && ::fsync(fd) != 0)
        err = errno;
    // Some file systems report a failed write only on close. An earlier error is kept, as it is
    // nearer to the cause.
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(t.constData(), Native(file).constData()) != 0)
        err = errno;
    if (err) {
        ::unlink(t.constData());
        return err;
    }
    // Syncs the folder too, because the rename is a change of the folder and not of the file's
    // data.
    SyncFolder(FolderOf(file));
    return 0;
}

// Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005. The cast comes before the
// multiplication so that it is done in 64 bits.
qint64 ModifiedNs(const struct stat& st) { return qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec); }

// A rename changes none of these four values, so they recognise the file under its new name. Size
// and time also catch an inode number that was reused and a file edited in place.
bool SameFile(const TNameRepair& r, const struct stat& st)
{
    return quint64(st.st_dev) == r.Device && quint64(st.st_ino) == r.Inode && qint64(st.st_size) == r.Size &&
           ModifiedNs(st) == r.ModifiedNs;
}

// Keeps a record that cannot be read beside it, under a name not taken.
void SetAside(const QString& file, const QString& why)
{
    QString aside = file + QStringLiteral(".damaged");
    // Tries ".damaged", then ".damaged2" up to ".damaged99"; any result other than EEXIST ends the
    // search.
    for (int k = 2; RenameNoReplace(file, aside) == EEXIST && k < 100; ++k)
        aside = file + QStringLiteral(".damaged%1").arg(k);
    WriteLog(kSender, LOG_ERROR,
             QStringLiteral("The record of renamed file names \"%1\" cannot be read (%2); it is kept as \"%3\"").arg(file, why, aside));
}

} // namespace

QString NameRepairsFileName()
{
    return GetApplicationDataFolder() + QStringLiteral("namerepairs.json");
}

// Takes no lock, since WriteSafely replaces the record in one step. An empty list can mean no
// record or a failure; only the error text tells them apart.
QList<TNameRepair> ReadNameRepairs(QString* error)
{
    QList<TNameRepair> list;
    QByteArray data;
    QString why;
    if (!ReadWhole(NameRepairsFileName(), data, &why) || !Parse(data, list, &why)) {
        list.clear();
        if (error)
            *error = why;
    }
    return list;
}

// The change function runs while the lock is held and must not call EditNameRepairs itself: the
// second call would open the lock file anew and wait for the first one forever.
bool EditNameRepairs(const std::function<void(QList<TNameRepair>&)>& change, QString* error)
{
    const QString file = NameRepairsFileName();
    auto fail = [&](const QString& why) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("The record of renamed file names \"%1\" cannot be written: %2").arg(file, why));
        if (error)
            *error = why;
        return false;
    };
    TRecordLock lock(file);
    if (lock.Error())
        return fail(GetOSErrorText(lock.Error()));
    QByteArray data;
    QString why;
    // A record that exists but cannot be read stops the edit here; going on with an empty list
    // would overwrite its entries.
    if (!ReadWhole(file, data, &why))
        return fail(why);
    QList<TNameRepair> list;
    if (!Parse(data, list, &why)) {
        SetAside(file, why);
        list.clear();
    }
    const QList<TNameRepair> before = list;
    change(list);
    // Nothing changed, so the file is not rewritten. With no data the code goes on, so that an
    // empty file is removed below.
    if (list == before && !data.isEmpty())
        return true;
    // No entries means no file; ENOENT is fine, as the record may never have existed or was just
    // set aside.
    if (list.isEmpty()) {
        if (::unlink(Native(file).constData()) != 0 && errno != ENOENT)
            return fail(GetOSErrorText(errno));
        SyncFolder(FolderOf(file));
        return true;
    }
    if (const int e = WriteSafely(file, Serialise(list)))
        return fail(GetOSErrorText(e));
    return true;
}

QString RenameToValidNameRecorded(const QByteArray& nativePath, QString* error)
{
    struct stat st {};
    // Uses lstat so that a symbolic link is recorded as itself and not as its target. The values
    // are taken before the rename, while the old name still leads to the file.
    if (::lstat(nativePath.constData(), &st) != 0) {
        if (error)
            *error = GetOSErrorText(errno);
        return QString();
    }
    TNameRepair pending;
    pending.Original = nativePath;
    pending.Device = quint64(st.st_dev);
    pending.Inode = quint64(st.st_ino);
    pending.Size = qint64(st.st_size);
    pending.ModifiedNs = ModifiedNs(st);
    bool recorded = false;
    const QString renamed = RenameToValidName(nativePath, error, [&](const QByteArray& target, QString* why) {
        // The callback can be called again with another target. The entry for the earlier target
        // is then replaced in the same edit, so one file does not leave two entries.
        const TNameRepair previous = pending;
        const bool hadPrevious = recorded;
        pending.Renamed = QFile::decodeName(target);
        QString e;
        recorded = EditNameRepairs(
            [&](QList<TNameRepair>& list) {
                if (hadPrevious)
                    list.removeOne(previous);
                list.append(pending);
            },
            &e);
        if (!recorded && why)
            *why = QStringLiteral("the rename cannot be recorded: ") + e;
        return recorded;
    });
    // The rename failed after its entry had been written, so the entry is taken out again.
    if (renamed.isEmpty() && recorded)
        EditNameRepairs([&](QList<TNameRepair>& list) { list.removeOne(pending); });
    return renamed;
}

// Unreachable and Failed may turn out differently on a later try, so their entries stay; the other
// outcomes are final.
bool NameGiveBackDropsRecord(TNameGiveBack outcome)
{
    return outcome != TNameGiveBack::Unreachable && outcome != TNameGiveBack::Failed;
}

QString NameGiveBackWord(TNameGiveBack outcome)
{
    switch (outcome) {
    case TNameGiveBack::Restored:
        return QStringLiteral("restored");
    case TNameGiveBack::InLibrary:
        return QStringLiteral("final");
    case TNameGiveBack::Taken:
        return QStringLiteral("taken");
    case TNameGiveBack::Replaced:
        return QStringLiteral("replaced");
    case TNameGiveBack::Gone:
        return QStringLiteral("gone");
    case TNameGiveBack::Unreachable:
        return QStringLiteral("unreachable");
    case TNameGiveBack::Failed:
        // Shares the final return, which also gives a value outside the enumeration a word.
        break;
    }
    return QStringLiteral("failed");
}

TNameGiveBack GiveBackOriginalName(const TNameRepair& repair, QString* reason)
{
    auto why = [reason](const QString& text) {
        if (reason)
            *reason = text;
    };
    const QByteArray renamed = Native(repair.Renamed);
    struct stat st {};
    if (::lstat(renamed.constData(), &st) != 0) {
        const int e = errno;
        struct stat folder {};
        // A missing file counts as gone only if its folder is still there. If the folder is
        // missing too, for instance on a drive that is not mounted, the file may come back, so the
        // answer is Unreachable.
        if (e == ENOENT && ::stat(Native(FolderOf(repair.Renamed)).constData(), &folder) == 0) {
            why(QStringLiteral("no file bears the new name any more"));
            return TNameGiveBack::Gone;
        }
        why(GetOSErrorText(e));
        return e == ENOENT ? TNameGiveBack::Unreachable : TNameGiveBack::Failed;
    }
    if (!SameFile(repair, st)) {
        why(QStringLiteral("the file under the new name is another one now or was changed"));
        return TNameGiveBack::Replaced;
    }
    // Never overwrites: a file that has taken the old name meanwhile stays, and this one keeps its
    // new name.
    const int e = RenameNoReplaceNative(renamed, repair.Original);
    if (e == EEXIST) {
        why(QStringLiteral("the old name is taken"));
        return TNameGiveBack::Taken;
    }
    if (e != 0) {
        why(GetOSErrorText(e));
        return TNameGiveBack::Failed;
    }
    SyncFolder(FolderOf(repair.Renamed));
    return TNameGiveBack::Restored;
}
