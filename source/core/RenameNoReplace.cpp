#include "core/RenameNoReplace.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The two names are one entry: a case-folding file system reports the wanted
// spelling of a name as the entry that has it.
bool SameEntry(const QByteArray& a, const QByteArray& b)
{
    struct stat sa, sb;
    return ::lstat(a.constData(), &sa) == 0 && ::lstat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int PlainRename(const QByteArray& s, const QByteArray& t) { return ::rename(s.constData(), t.constData()) == 0 ? 0 : errno; }

bool Exists(const QByteArray& p)
{
    struct stat st;
    return ::lstat(p.constData(), &st) == 0;
}

// The target names the source entry itself. On a file system that folds case
// the system takes a rename onto the entry itself for done and keeps the old
// spelling, so the entry goes through a free name beside it; a second name of
// the same file (a hard link) already is the target and nothing changes.
int RenameSameEntry(const QByteArray& s, const QByteArray& t)
{
    if (s == t)
        return 0;
    const QByteArray folder = t.left(t.lastIndexOf('/') + 1);
    for (int i = 0; i < 100; ++i) {
        const QByteArray temp = folder + QFile::encodeName(CaseRenameTempName(i));
        if (Exists(temp))
            continue;
        if (const int err = PlainRename(s, temp))
            return err;
        if (Exists(t)) {
            PlainRename(temp, s);
            return 0;
        }
        const int err = PlainRename(temp, t);
        if (err != 0)
            PlainRename(temp, s);
        return err;
    }
    return EEXIST;
}

} // namespace

QString CaseRenameTempName(int n)
{
    return n == 0 ? QStringLiteral(".mmk-case.tmp") : QStringLiteral(".mmk-case-%1.tmp").arg(n);
}

int RenameNoReplace(const QString& source, const QString& target)
{
    return RenameNoReplaceNative(QFile::encodeName(source), QFile::encodeName(target));
}

int RenameNoReplaceNative(const QByteArray& s, const QByteArray& t)
{
    if (::renameat2(AT_FDCWD, s.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int err = errno;
    if (err == EEXIST)
        return SameEntry(s, t) ? RenameSameEntry(s, t) : EEXIST;
    if (err != EINVAL && err != ENOSYS)
        return err;
    // A file system without the no-replace flag: a hard link refuses a taken
    // name just the same, and the old name goes once the new one is there.
    if (::link(s.constData(), t.constData()) == 0) {
        if (::unlink(s.constData()) == 0)
            return 0;
        err = errno;
        ::unlink(t.constData());
        return err;
    }
    err = errno;
    if (err == EEXIST)
        return SameEntry(s, t) ? RenameSameEntry(s, t) : EEXIST;
    // Nor hard links (or a folder): look, then rename.
    struct stat st;
    if (::lstat(t.constData(), &st) == 0)
        return SameEntry(s, t) ? RenameSameEntry(s, t) : EEXIST;
    return PlainRename(s, t);
}
