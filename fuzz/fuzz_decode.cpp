// libFuzzer target: mutated audio files through open, read, seek, FFT and the
// mixer of the decoding layer.
#include "core/audio/decode/AudioStream.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <unistd.h>
#include <vector>

using namespace mmkaudio;

namespace {

// The layer opens files by path, so each input becomes a file.
const QString& InputPath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/mmk-fuzz-%1.bin").arg(getpid());
    return path;
}

void Exercise(TAudioStream& s)
{
    // Bounded work per input: a hostile header may declare hours of audio.
    std::vector<float> buf(size_t(4096) * s.Channels());
    qint64 total = 0;
    while (total < (1 << 18)) {
        const qint64 n = s.ReadFloatFrames(buf.data(), 4096);
        if (n <= 0)
            break;
        total += n;
    }
    const qint64 len = s.GetLengthFrames();
    s.SetPositionFrames(len > 0 ? qMin<qint64>(len / 2, 1 << 18) : 100);
    std::vector<float> fft(size_t(1024) * s.Channels());
    s.GetFFT(fft.data(), 2048, true);
    s.GetFFT(fft.data(), 2048, false);
    s.SetPositionFrames(0);
    char raw[4096];
    s.ReadAs(raw, sizeof(raw), TSampleFormat::Int16);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QFile f(InputPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    if (TAudioStreamPtr s = OpenAudioFile(InputPath()))
        Exercise(*s);
    if (TAudioStreamPtr s = OpenAudioFile(InputPath(), TSampleFormat::Int16)) {
        if (auto m = CreateMixerStream(std::move(s)))
            Exercise(*m);
    }
    return 0;
}
