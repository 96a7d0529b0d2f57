// libFuzzer target: mutated MP3, FLAC and WMA files through the read path of
// the second tag back end and its engine.
// The first input byte picks the extension (0: .mp3, 1: .flac, 2: .wma); the rest
// is the file. Every field is read, pictures are hashed and the audio
// checksum taken; nothing is written.
#include "tags/ID3AccessAG3.h"
#include "tags/TagSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString g_folder;

void Setup()
{
    // Settings and logs go to a private folder, never to a real home.
    char pattern[] = "/tmp/mmkfuzz-ag3-XXXXXX";
    const char* dir = mkdtemp(pattern);
    g_folder = QString::fromLocal8Bit(dir ? dir : "/tmp");
    setenv("HOME", dir ? dir : "/tmp", 1);
    setenv("XDG_CONFIG_HOME", (g_folder + QStringLiteral("/.config")).toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (g_folder + QStringLiteral("/.local/share")).toLocal8Bit().constData(), 1);
    SetTagSettings(TTagSettings());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (Setup(), true);
    (void)ready;
    if (size < 1)
        return 0;
    static const char* const names[3] = {"/input.mp3", "/input.flac", "/input.wma"};
    const QString file = g_folder + QLatin1String(names[data[0] % 3]);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    TID3AccessAG3 access(0, 1);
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
