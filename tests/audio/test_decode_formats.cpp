// Decoding streams: lengths, bit-exact decodes, encoder delay, seeks.
#include "test_decode_fixtures.h"

#include "core/audio/decode/AudioStream.h"

#include <gtest/gtest.h>
#include <cmath>
#include <thread>

using namespace mmkaudio;
using namespace decodetest;

namespace {

// Checks opened audio files and callback streams against known references: declared and decoded
// lengths, sample values, seek positions and the last error code. Fixtures are looked up by name;
// DecodeAll gives a whole file as floats, while streams opened directly are probed for their info,
// byte positions and end behaviour. Lossless formats must match exactly, whereas lossy ones are
// held to a lag or a small tolerance. CheckSeek joins both routes by comparing a read after a seek
// with the same range of a full decode.
struct TLengthCase {
    const char* file;
    const char* reference;   // WAV whose frame count the file must have
    int rate;
    int channels;
};

} // namespace

TEST(DecodeFormats, ExactFormatsDeclareTheDecodedLengthOfTheirSource)
{
    // Lossy files must also give the frame count of their WAV source, so encoder delay and padding
    // may not show up as extra frames. The 24-bit FLAC is measured against its own 24-bit source.
    const TLengthCase cases[] = {
        {"src.wav", "src.wav", 44100, 2},     {"w8.wav", "src.wav", 44100, 2},
        {"wf.wav", "src.wav", 44100, 2},      {"src.aiff", "src.wav", 44100, 2},
        {"flac16.flac", "src.wav", 44100, 2}, {"flac24.flac", "src24.wav", 44100, 2},
        {"lame.mp3", "src.wav", 44100, 2},    {"vorbis.ogg", "src.wav", 44100, 2},
        {"aac.m4a", "src.wav", 44100, 2},     {"alac.m4a", "src.wav", 44100, 2},
        {"wv.wv", "src.wav", 44100, 2},       {"tta.tta", "src.wav", 44100, 2},
        {"mono22.wav", "mono22.wav", 22050, 1}, {"ch6_lr.wav", "ch6_lr.wav", 44100, 6},
        {"ch6.flac", "ch6_lr.wav", 44100, 6}, {"r8k.wav", "r8k.wav", 8000, 1},
        {"r192k.wav", "r192k.wav", 192000, 2}, {"itunes.m4a", "src.wav", 44100, 2},
    };
    for (const TLengthCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Fixture(QLatin1String(c.file));
        // A missing fixture counts as a failure but moves on, so the remaining formats still get
        // checked; an ASSERT would leave the whole test here.
        if (path.isEmpty()) {
            ADD_FAILURE() << "fixture missing";
            continue;
        }
        TPcm ref;
        ASSERT_TRUE(ReadWav(Fixture(QLatin1String(c.reference)), ref));
        TAudioStreamPtr s = OpenAudioFile(path);
        ASSERT_TRUE(s) << AudioLastError();
        EXPECT_EQ(s->Rate(), c.rate);
        EXPECT_EQ(s->Channels(), c.channels);
        EXPECT_TRUE(s->Info().exactLength);
        EXPECT_EQ(s->Info().declaredFrames, ref.frames());
        // Streams opened without a format deliver 4-byte floats: 88200 stereo frames make 88200 *
        // 2 * 4 = 705600 bytes.
        EXPECT_EQ(s->GetLength(), ref.frames() * c.channels * 4);
        TPcm dec;
        // Matching info could come from the file header alone; decoding to the end shows that the
        // frames really arrive.
        ASSERT_TRUE(DecodeAll(path, dec));
        EXPECT_EQ(dec.frames(), ref.frames());
    }
}

TEST(DecodeFormats, OpusDeclaresItsDecodedLengthAt48k)
{
    const QString path = Fixture(QStringLiteral("opus.opus"));
    ASSERT_FALSE(path.isEmpty());
    TAudioStreamPtr s = OpenAudioFile(path);
    ASSERT_TRUE(s);
    // Opus decodes at 48 kHz even when its source had another rate, so its frame count can't be
    // compared with that of the 44.1 kHz WAV.
    EXPECT_EQ(s->Rate(), 48000);
    EXPECT_TRUE(s->Info().exactLength);
    TPcm dec;
    ASSERT_TRUE(DecodeAll(path, dec));
    EXPECT_EQ(dec.frames(), s->Info().declaredFrames);
    EXPECT_EQ(dec.frames(), 96000); // 2 s of source
}

TEST(DecodeFormats, EstimatedLengthsAreMarkedAsSuch)
{
    // The estimate may be off by 5 % of the 88200 source frames, so anything from 83790 to 92610
    // passes.
    for (const char* f : {"notag.mp3", "wma.wma"}) {
        SCOPED_TRACE(f);
        TAudioStreamPtr s = OpenAudioFile(Fixture(QLatin1String(f)));
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->Info().exactLength);
        // An estimate, but a plausible one.
        EXPECT_NEAR(double(s->Info().declaredFrames), 88200.0, 4410.0);
    }
}

TEST(DecodeFormats, FlacDecodesBitIdenticallyToTheReferenceDecoder)
{
    // 16-bit through the 16-bit read path and the float one.
    const std::vector<qint32> ref16 = ReadRawInts(Fixture(QStringLiteral("flac16.raw")), 2);
    ASSERT_FALSE(ref16.empty());
    for (const char* file : {"flac16.flac", "src.wav", "src.aiff", "wv.wv", "tta.tta", "alac.m4a"}) {
        SCOPED_TRACE(file);
        TAudioStreamPtr s = OpenAudioFile(Fixture(QLatin1String(file)), TSampleFormat::Int16);
        ASSERT_TRUE(s);
        // The 100 spare samples expose a stream that runs too long: with an exact buffer the
        // surplus would be cut off and the length check would still pass.
        std::vector<qint16> got(ref16.size() + 100);
        qint64 total = 0;
        for (;;) {
            // The total counts bytes while the buffer is indexed in 16-bit samples, hence the
            // halving for the write position and the doubling for the space left.
            const qint64 n = s->Read(got.data() + total / 2, qint64(got.size()) * 2 - total);
            // Both the end (0) and an error (-1) stop the loop; the length check below catches a
            // decode that broke off early.
            if (n <= 0)
                break;
            total += n;
        }
        ASSERT_EQ(total / 2, qint64(ref16.size()));
        // Differences are counted so that a bad decode gives one failure with a number, not one
        // for each sample.
        qint64 diffs = 0;
        for (size_t i = 0; i < ref16.size(); ++i)
            diffs += got[i] != ref16[i];
        EXPECT_EQ(diffs, 0);
    }
    // sox's own decode of the WAV agrees as well.
    EXPECT_EQ(ReadRawInts(Fixture(QStringLiteral("src_sox.raw")), 2), ref16);

    // 24-bit: float samples are exact.
    const std::vector<qint32> ref24 = ReadRawInts(Fixture(QStringLiteral("flac24.raw")), 3);
    ASSERT_FALSE(ref24.empty());
    TPcm dec;
    ASSERT_TRUE(DecodeAll(Fixture(QStringLiteral("flac24.flac")), dec));
    ASSERT_EQ(dec.samples.size(), ref24.size());
    // Dividing by 2^23 loses nothing, since a float's 24-bit significand holds each 24-bit
    // integer: 4194304 becomes exactly 0.5. That is why plain inequality is a fair test here.
    qint64 diffs = 0;
    for (size_t i = 0; i < ref24.size(); ++i)
        diffs += dec.samples[i] != float(ref24[i] / 8388608.0);
    EXPECT_EQ(diffs, 0);
}

TEST(DecodeFormats, FloatAndEightBitWavDecodeToTheirSamples)
{
    TPcm ref, dec;
    ASSERT_TRUE(ReadWav(Fixture(QStringLiteral("wf.wav")), ref));
    ASSERT_TRUE(DecodeAll(Fixture(QStringLiteral("wf.wav")), dec));
    EXPECT_EQ(dec.samples, ref.samples);
    ASSERT_TRUE(ReadWav(Fixture(QStringLiteral("w8.wav")), ref));
    ASSERT_TRUE(DecodeAll(Fixture(QStringLiteral("w8.wav")), dec));
    EXPECT_EQ(dec.samples, ref.samples);
}

TEST(DecodeFormats, LossyFormatsLineUpWithTheirSource)
{
    TPcm src;
    ASSERT_TRUE(ReadWav(Fixture(QStringLiteral("src.wav")), src));
    for (const char* f : {"lame.mp3", "vorbis.ogg", "aac.m4a", "itunes.m4a"}) {
        SCOPED_TRACE(f);
        TPcm dec;
        ASSERT_TRUE(DecodeAll(Fixture(QLatin1String(f)), dec));
        // The window starts at frame 30000 so that a shift of 1400 frames either way stays inside
        // the two-second source. A leftover delay of 1024 frames, for instance, would be found as
        // such and fail the one-frame limit.
        const int lag = BestLag(src, dec, 30000, 4096, 1400);
        EXPECT_LE(std::abs(lag), 1);
    }
}

namespace {

// Reads `frames` frames at `at` after a seek, and the same range of a full decode.
void CheckSeek(const QString& path, const TPcm& full, qint64 at, float tolerance)
{
    // Each check opens its own stream, so no earlier seek can influence the result.
    TAudioStreamPtr s = OpenAudioFile(path);
    ASSERT_TRUE(s);
    // Read a little first so the seek really moves the decoder.
    std::vector<float> buf(size_t(4096) * s->Channels());
    s->ReadFloatFrames(buf.data(), 1000);
    ASSERT_TRUE(s->SetPosition(at * s->BytesPerFrame())) << AudioLastError();
    EXPECT_EQ(s->GetPositionFrames(), at);
    const qint64 n = s->ReadFloatFrames(buf.data(), 4096);
    // Close to the end fewer frames remain: at the last frame just one is expected, and the read
    // must return that short count, not an error.
    const qint64 expect = qMin<qint64>(4096, full.frames() - at);
    ASSERT_EQ(n, expect);
    // Only the largest deviation is kept. A tolerance of 0 therefore demands identical samples
    // across all channels.
    float worst = 0;
    for (qint64 i = 0; i < n * s->Channels(); ++i)
        worst = qMax(worst, std::fabs(buf[size_t(i)] - full.samples[size_t(at * s->Channels() + i)]));
    EXPECT_LE(worst, tolerance) << "at frame " << at;
    EXPECT_EQ(s->GetPositionFrames(), at + n);
}

} // namespace

TEST(DecodeFormats, SeeksLandOnTheExactFrame)
{
    // Lossy decoders carry state from block to block and have to rebuild it after a seek, so they
    // get a small tolerance; lossless files get none.
    struct TCase { const char* file; float tolerance; };
    const TCase cases[] = {
        {"src.wav", 0}, {"flac16.flac", 0}, {"flac24.flac", 0}, {"wv.wv", 0}, {"tta.tta", 0},
        {"alac.m4a", 0}, {"src.aiff", 0}, {"mono22.wav", 0},
        {"lame.mp3", 1e-4f}, {"vorbis.ogg", 1e-4f}, {"aac.m4a", 1e-4f}, {"itunes.m4a", 1e-4f},
        {"opus.opus", 1e-3f}, {"notag.mp3", 1e-4f}, {"wma.wma", 1e-4f}, {"w8.wav", 0}, {"wf.wav", 0},
        {"ch6.flac", 0}, {"r192k.wav", 0}, {"r8k.wav", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = Fixture(QLatin1String(c.file));
        TPcm full;
        ASSERT_TRUE(DecodeAll(path, full));
        const qint64 len = full.frames();
        // Covers the start, a spot off any round boundary (44117 for 88200 frames), one second
        // before the end and the last frame. The qMax keeps files shorter than a second from
        // giving a negative position.
        for (qint64 at : {qint64(0), len / 2 + 17, qMax<qint64>(0, len - full.rate), len - 1}) {
            SCOPED_TRACE(at);
            CheckSeek(path, full, at, c.tolerance);
        }
        // Past the (declared) end: refused with code 7, position unchanged.
        TAudioStreamPtr s = OpenAudioFile(path);
        ASSERT_TRUE(s);
        // The limit for seeks is the declared length, which for files with an estimated length may
        // differ from the decoded one in len.
        const qint64 declared = s->GetLengthFrames();
        EXPECT_FALSE(s->SetPosition((declared + 1) * s->BytesPerFrame()));
        EXPECT_EQ(AudioLastError(), AE_POSITION);
        EXPECT_EQ(s->GetPositionFrames(), 0);
        // Exactly at the end: allowed, and the next read reports the end.
        ASSERT_TRUE(s->SetPosition(declared * s->BytesPerFrame()));
        // Sixteen floats hold at least one whole frame even with six channels; a buffer smaller
        // than a frame would be refused as a bad parameter before the end could be reported.
        float one[16];
        EXPECT_EQ(s->Read(one, sizeof(one)), 0);
        EXPECT_EQ(AudioLastError(), AE_ENDED);
    }
}

TEST(DecodeFormats, ReadsReturnWholeFramesAndEndWithCode45)
{
    TAudioStreamPtr s = OpenAudioFile(Fixture(QStringLiteral("mono22.wav")), TSampleFormat::Int16);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->BytesPerFrame(), 2);
    char buf[4096];
    EXPECT_EQ(s->Read(buf, 1), -1); // no whole frame fits
    EXPECT_EQ(AudioLastError(), AE_ILLPARAM);
    qint64 total = 0, n;
    // The odd size is deliberate: with 2-byte frames a read may fill at most 1000 of the 1001
    // bytes.
    while ((n = s->Read(buf, 1001)) > 0) {
        EXPECT_EQ(n % 2, 0);
        total += n;
    }
    // Zero marks a regular end; -1 would mean that the loop stopped on an error.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(AudioLastError(), AE_ENDED);
    EXPECT_FALSE(s->IsActive());
    EXPECT_EQ(total, s->GetLength());
    EXPECT_EQ(s->Read(buf, 100), 0);
    // A float read of the 16-bit stream converts on the way.
    ASSERT_TRUE(s->SetPosition(0));
    EXPECT_TRUE(s->IsActive());
    // The returned count is in bytes of the requested format: 100 floats give 400, although they
    // stand for only 200 bytes of the 16-bit stream.
    float f[100];
    EXPECT_EQ(s->ReadAs(f, sizeof(f), TSampleFormat::Float32), qint64(sizeof(f)));
}

TEST(DecodeFormats, BytesAndSecondsConvertExactly)
{
    TAudioStreamPtr s = OpenAudioFile(Fixture(QStringLiteral("src.wav")));
    ASSERT_TRUE(s);
    // One second is 44100 frames of two 4-byte samples, 352800 bytes.
    EXPECT_DOUBLE_EQ(s->BytesToSeconds(352800), 1.0);
    EXPECT_DOUBLE_EQ(s->BytesToSeconds(s->GetLength()), 2.0);
    EXPECT_EQ(s->SecondsToBytes(1.5), 66150 * 8);
    // This is 0.441 of a frame; byte positions fall on whole frames, so the result is 0. A
    // negative time gives -1.
    EXPECT_EQ(s->SecondsToBytes(0.00001), 0);
    EXPECT_EQ(s->SecondsToBytes(-1), -1);
    TAudioStreamPtr s16 = OpenAudioFile(Fixture(QStringLiteral("mono22.wav")), TSampleFormat::Int16);
    ASSERT_TRUE(s16);
    EXPECT_EQ(s16->GetLength(), 22050 * 2);
    // Here a frame is 2 bytes, so 22050 bytes are 11025 frames, half a second.
    EXPECT_DOUBLE_EQ(s16->BytesToSeconds(22050), 0.5);
}

TEST(DecodeFormats, InfoNamesCodecAndContainer)
{
    TAudioStreamPtr s = OpenAudioFile(Fixture(QStringLiteral("flac16.flac")));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Info().codecName, QStringLiteral("flac"));
    EXPECT_EQ(s->Info().containerName, QStringLiteral("flac"));
    EXPECT_GT(s->Info().codecId, 0);
    EXPECT_EQ(s->Format(), TSampleFormat::Float32);
}

TEST(DecodeFormats, PcmCallbackStreamsPullTheCallersSamples)
{
    // Both callbacks share this counter by reference. It is declared before the stream and so
    // outlives it.
    qint64 next = 0;
    TPcmSource src;
    src.rate = 44100;
    src.channels = 2;
    src.lengthFrames = 10000;
    // The source never runs dry and always fills the whole request, so nothing but the declared
    // length can end the stream.
    src.pull = [&](float* f, qint64 n) {
        for (qint64 i = 0; i < n; ++i)
            f[i * 2] = f[i * 2 + 1] = float((next + i) % 1000) / 1000.0f;
        next += n;
        return n;
    };
    src.seek = [&](qint64 frame) { next = frame; return true; };
    TAudioStreamPtr s = CreatePcmStream(src, TSampleFormat::Int16);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetLength(), 40000);
    qint16 buf[2 * 3000];
    qint64 total = 0, n;
    while ((n = s->Read(buf, sizeof(buf))) > 0)
        total += n;
    EXPECT_EQ(total, 40000); // capped at the declared length
    // The stream has already reached its end; the seek has to revive it and go through the seek
    // callback. Frame 1500 then yields (1500 % 1000) / 1000 = 0.5, which is 16384 in 16 bits.
    ASSERT_TRUE(s->SetPositionFrames(1500));
    ASSERT_EQ(s->Read(buf, 4), 4);
    EXPECT_EQ(buf[0], qint16(std::lrint(0.5 * 32768)));
    TPcmSource bad;
    bad.channels = 0;
    EXPECT_FALSE(CreatePcmStream(bad));
    EXPECT_EQ(AudioLastError(), AE_ILLPARAM);
}

TEST(DecodeFormats, TrackerModulesDecodeThroughTheModulePlayer)
{
    const QString mod = Fixture(QStringLiteral("tone.mod"));
    ASSERT_FALSE(mod.isEmpty());
    TAudioStreamPtr s = OpenAudioFile(mod);
    ASSERT_TRUE(s) << AudioLastError();
    EXPECT_TRUE(s->Info().isModule);
    EXPECT_FALSE(s->Info().exactLength);
    EXPECT_GT(s->Info().declaredFrames, 0);
    TPcm dec;
    ASSERT_TRUE(DecodeAll(mod, dec));
    // By tracker defaults a row takes 6 ticks of 20 ms, so 64 rows last about 7.7 s; the limit of
    // 5 s leaves room.
    EXPECT_GT(double(dec.frames()) / dec.rate, 5.0); // 64 rows at the default speed
    // With modules disallowed the same file must be refused as an unknown format.
    TOpenOptions noModules;
    noModules.allowModules = false;
    EXPECT_FALSE(OpenAudioFile(mod, noModules));
    EXPECT_EQ(AudioLastError(), AE_FORMAT);
}

TEST(DecodeFormats, StreamsDecodeInParallelThreads)
{
    const char* files[] = {"flac16.flac", "lame.mp3", "vorbis.ogg", "aac.m4a"};
    // Sized before the threads start, so each thread writes to its own element and no lock is
    // needed.
    std::vector<TPcm> serial(4), parallel(4);
    // The serial decodes are the reference. An ASSERT that leaves the test here does so before any
    // thread exists that would need joining.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(DecodeAll(Fixture(QLatin1String(files[i])), serial[size_t(i)]));
    std::vector<std::thread> threads;
    std::vector<int> codes(4, -99);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            // Each thread keeps its own last error.
            SetAudioLastError(100 + i);
            TPcm p;
            DecodeAll(Fixture(QLatin1String(files[i])), p);
            // A combined block of 2048 points yields 1024 magnitudes.
            std::vector<float> fft(1024);
            TAudioStreamPtr s = OpenAudioFile(Fixture(QLatin1String(files[i])));
            while (s && s->GetFFT(fft.data(), 2048, false) > 0) {
            }
            // The FFT loop ends at the end of the stream, so the code must now be AE_ENDED and
            // neither the 100 + i set above nor a value from another thread.
            codes[size_t(i)] = AudioLastError();
            parallel[size_t(i)] = std::move(p);
        });
    // The results may be read only after the joins, and destroying a thread that is still joinable
    // would terminate the program.
    for (auto& t : threads)
        t.join();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(parallel[size_t(i)].samples, serial[size_t(i)].samples) << files[i];
        EXPECT_EQ(codes[size_t(i)], AE_ENDED);
    }
}
