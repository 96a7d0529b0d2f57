#pragma once
// The body shared by the tag-reading fuzz targets: the first input byte picks
// the file's extension, the rest is the file. Every field is read, pictures are
// hashed and the audio checksum taken; nothing is written.
#include "tags/TagSettings.h"

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace fuzztags {

// Settings and logs go to a private folder, never to a real home.
inline QString PrivateFolder(const char* prefix)
{
    static QString folder;
    if (folder.isEmpty()) {
        // Below $TMPDIR when set: the fuzzing round gives each run a folder
        // of its own and removes it at the end.
        const char* tmp = getenv("TMPDIR");
        QByteArray pattern = QByteArray(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
        const char* dir = mkdtemp(pattern.data());
        folder = QString::fromLocal8Bit(dir ? dir : "/tmp");
        setenv("HOME", dir ? dir : "/tmp", 1);
        setenv("XDG_CONFIG_HOME", (folder + QStringLiteral("/.config")).toLocal8Bit().constData(), 1);
        setenv("XDG_DATA_HOME", (folder + QStringLiteral("/.local/share")).toLocal8Bit().constData(), 1);
        SetTagSettings(TTagSettings());
    }
    return folder;
}

template <typename TAccess, size_t N>
int ReadOnce(const uint8_t* data, size_t size, const char* prefix, const char* const (&extensions)[N])
{
    const QString folder = PrivateFolder(prefix);
    if (size < 1)
        return 0;
    const QString file = folder + QStringLiteral("/input") + QLatin1String(extensions[data[0] % N]);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    TAccess access(0, 1);
    access.SetFileName(file);
    if (access.Valid) {
        qint64 sink = access.Title.size() + access.Artist.size() + access.Lyrics.size() + access.TrackNumber
            + access.DiscCount + access.Rating + access.BPM + access.Bitrate + access.SampleRate;
        for (int i = 1; i <= access.GetPictureCount(); ++i)
            sink += access.GetPictureMD5(i).size();
        sink += access.GetAudioMD5().size();
        if (sink == -1)
            std::abort();
    }
    access.SetActive(false);
    return 0;
}

} // namespace fuzztags
