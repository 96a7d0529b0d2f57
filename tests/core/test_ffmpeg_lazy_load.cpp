// FFmpeg's libraries are loaded on the first decode, not at program start, and
// a missing library is a decode error rather than a crash.
#include "common/TestEnv.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/audio/decode/AudioDsp.h"
#include "core/audio/decode/AudioErrors.h"
#include "core/audio/decode/AudioStream.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

using namespace mmkaudio;
using namespace mmktest;

namespace {

bool Mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains(library);
}

qint64 DecodeAll(TAudioStream& s)
{
    std::vector<float> buf(4096 * size_t(s.Channels()));
    qint64 total = 0;
    for (qint64 got; (got = s.ReadFloatFrames(buf.data(), 4096)) > 0;)
        total += got;
    return total;
}

// 100 frames of 16-bit mono silence at 8 kHz.
QString WriteWav(const QString& path)
{
    QByteArray d("RIFF");
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) d.append(char(v >> (8 * i))); };
    auto u16 = [&](quint16 v) { d.append(char(v)); d.append(char(v >> 8)); };
    u32(36 + 200);
    d.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    d.append("data");
    u32(200);
    d.append(QByteArray(200, '\0'));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(d) != d.size())
        return QString();
    return path;
}

} // namespace

TEST(FFmpegLazyLoad, LibrariesAreMappedOnlyOnceAFileIsDecoded)
{
    if (!HaveProgram(QStringLiteral("sox")))
        GTEST_SKIP() << "sox is missing";
    ASSERT_FALSE(Mapped("libavcodec.so")) << "FFmpeg was loaded at program start";
    ASSERT_FALSE(FFmpegLoaded());

    const QString flac = FreshDir(QStringLiteral("lazyff")) + QStringLiteral("/tone.flac");
    const RunResult r = mmktest::Run(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                                    QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"),
                                                    QStringLiteral("16"), flac, QStringLiteral("synth"),
                                                    QStringLiteral("0.5"), QStringLiteral("sine"), QStringLiteral("440")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(Mapped("libavcodec.so"));

    TAudioStreamPtr s = OpenAudioFile(flac);
    ASSERT_TRUE(s) << AudioErrorName(AudioLastError()).constData();
    EXPECT_EQ(s->Channels(), 2);
    EXPECT_EQ(s->GetLengthFrames(), 22050);
    EXPECT_EQ(DecodeAll(*s), 22050);
    EXPECT_TRUE(Mapped("libavcodec.so"));
    EXPECT_TRUE(FFmpegLoaded());
}

TEST(FFmpegLazyLoad, ProgramsDoNotNeedFFmpegAtStart)
{
    if (!HaveProgram(QStringLiteral("readelf")))
        GTEST_SKIP() << "readelf is missing";
    int checked = 0;
    for (const char* name : {"mmkcli", "MeloMK", "loudprobe"}) {
        const QString program = mmktest::BinDir() + QStringLiteral("/") + QLatin1String(name);
        if (!QFileInfo::exists(program))
            continue;
        const RunResult r = mmktest::Run(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
        ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err.toStdString();
        ASSERT_TRUE(r.out.contains(QLatin1String("(NEEDED)"))) << name;
        for (const char* lib : {"libavcodec", "libavformat", "libavutil", "libswresample", "libswscale"})
            EXPECT_FALSE(r.out.contains(QLatin1String(lib))) << name << " needs " << lib;
        ++checked;
    }
    EXPECT_GE(checked, 1) << "no program found in " << mmktest::BinDir().toStdString();
}

// The checks of a run whose libavcodec cannot be loaded; returns the number
// of failures, each described on stderr.
static int MissingLibraryChecks(const QString& wav)
{
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what);
            ++failures;
        }
    };
    const char* missing = "libavcodec-not-installed.so.0";
    check(SetFFmpegLibraryForTesting("avcodec", missing), "replace libavcodec");
    check(!SetFFmpegLibraryForTesting("avnothing", missing), "unknown library name refused");
    const qint64 logEntries = LogEntryCount();

    // Releasing needs nothing loaded and throws nothing.
    AVFrame* frame = nullptr;
    av_frame_free(&frame);
    SwrContext* swr = nullptr;
    swr_free(&swr);

    QString error;
    check(!LoadFFmpeg(&error), "LoadFFmpeg fails");
    check(error.contains(QLatin1String(missing)), "the error names the library");
    bool threw = false;
    try {
        avutil_version();
    } catch (const EMelomark& e) {
        threw = e.message() == error;
    }
    check(threw, "a call throws EMelomark with the loader's error");

    check(!OpenAudioFile(wav) && AudioLastError() == AE_CODEC, "OpenAudioFile fails with AE_CODEC");
    // The mixer needs FFmpeg only to resample or to fold channels.
    auto pcm = [](int rate, int channels) {
        TPcmSource src;
        src.rate = rate;
        src.channels = channels;
        src.lengthFrames = 1000;
        auto left = std::make_shared<qint64>(1000);
        src.pull = [left, channels](float* frames, qint64 count) {
            const qint64 n = qMin(count, *left);
            std::fill(frames, frames + n * channels, 0.25f);
            *left -= n;
            return n;
        };
        return CreatePcmStream(src);
    };
    if (auto mixer = CreateMixerStream(pcm(44100, 2), TSampleFormat::Float32))
        check(DecodeAll(*mixer) == 1000, "a mixer over 44.1 kHz stereo mixes");
    else
        check(false, "a mixer over 44.1 kHz stereo is created");
    check(!CreateMixerStream(pcm(8000, 2), TSampleFormat::Float32), "no mixer that resamples");
    check(!CreateMixerStream(pcm(44100, 6), TSampleFormat::Float32), "no mixer that folds channels");
    check(DecoderRuntimeMajor() == 0, "no runtime version");
    check(DecoderVersionString().isEmpty(), "no version string");
    int loaded = 0;
    for (const TFormatFamily& f : AudioFormatFamilies())
        loaded += f.loaded ? 1 : 0;
    check(loaded == 1, "only the mixer is available");
    check(!FFmpegLoaded(), "FFmpegLoaded stays false");
    check(!Mapped("libavcodec"), "no libavcodec mapped");

    const QString log = GetRecentLogLines(int(LogEntryCount() - logEntries), 0);
    check(log.count(QLatin1String("FFmpegLoader")) == 1, "the failure is logged once");
    std::fflush(stderr);
    return failures;
}

// Runs in a process of its own, which loads a library that does not exist in
// place of libavcodec.
TEST(FFmpegLazyLoad, MissingLibraryIsADecodeErrorNotACrash)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString wav = WriteWav(FreshDir(QStringLiteral("lazyff-missing")) + QStringLiteral("/silence.wav"));
    ASSERT_FALSE(wav.isEmpty());
    // The child ends by _Exit, past main's clean-up: it removes its own test
    // home first.
    EXPECT_EXIT(
        {
            const int failures = MissingLibraryChecks(wav);
            CleanupTestHome();
            std::_Exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
