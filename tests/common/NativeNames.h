#pragma once
// Files reached by the bytes of their names: Qt decodes names as UTF-8, so a
// name that is no valid UTF-8 is made, read and removed only this way
// (Qt's removal of a test folder passes over such entries).
#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nativenames {

inline bool Exists(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

// Empty when the file cannot be read.
inline QByteArray Content(const QByteArray& path)
{
    QByteArray data;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return data;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        data.append(buf, n);
    ::close(fd);
    return data;
}

// A new file; one that is there already fails the test.
inline void Create(const QByteArray& path, const QByteArray& data)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    ASSERT_EQ(::write(fd, data.constData(), size_t(data.size())), data.size());
    ::close(fd);
}

// Removes the entry and, for a folder, everything below it.
inline void RemoveTree(const QByteArray& path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    if (DIR* d = ::opendir(path.constData())) {
        QList<QByteArray> names;
        while (dirent* e = ::readdir(d))
            if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
                names << QByteArray(e->d_name);
        ::closedir(d);
        for (const QByteArray& n : names)
            RemoveTree(path + '/' + n);
    }
    ::rmdir(path.constData());
}

} // namespace nativenames
