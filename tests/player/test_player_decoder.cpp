// The player loads the decoder with the first title it opens, not when it is
// made: a session that never plays starts without FFmpeg's libraries. A
// decoder that cannot be loaded opens nothing, says so once, and leaves the
// program running.
#include "PlayerFixture.h"

#include "core/Errors.h"
#include "core/QuestionService.h"
#include "core/audio/decode/AudioErrors.h"
#include "core/audio/ffmpeg/FFmpegLoader.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

float Tone(int64_t frame, int)
{
    return 0.25f * float(std::sin(double(frame) * 0.05));
}

} // namespace

TEST_F(PlayerFixture, TheDecoderComesWithTheFirstTitleNotWithThePlayer)
{
    // The check needs a process that has not loaded the decoder yet.
    if (mmkaudio::FFmpegLoaded())
        GTEST_SKIP() << "an earlier test of this process loaded the decoder";
    P();
    EXPECT_FALSE(mmkaudio::FFmpegLoaded()) << "the player loaded the decoder when it was made";
    P().Play(Wav(QStringLiteral("tone.wav"), 0.5, Tone), 0, 0, 0);
    EXPECT_TRUE(mmkaudio::FFmpegLoaded());
    EXPECT_NE(P().ChannelStream[0], 0u);
}

// A process of its own, in which libavcodec cannot be loaded.
TEST_F(PlayerFixture, WithoutItsDecoderThePlayerOpensNothingAndSaysSoOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString wav = Wav(QStringLiteral("tone.wav"), 0.5, Tone);
    EXPECT_EXIT(
        {
            int failures = 0;
            auto check = [&](bool ok, const char* what) {
                if (!ok) {
                    std::fprintf(stderr, "FAILED: %s\n", what);
                    ++failures;
                }
            };
            mmkaudio::SetFFmpegLibraryForTesting("avcodec", "libavcodec-not-installed.so.0");
            auto questions = std::make_shared<TScriptedQuestionService>();
            SetQuestionService(questions);
            // Each attempt fails as a file that cannot be played does.
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    P().Play(wav, 0, 0, 0);
                    check(false, "the title was played");
                } catch (const EMelomark& e) {
                    check(e.message().contains(QString::number(mmkaudio::AE_CODEC)), "the error names the missing decoder's code");
                }
            }
            check(P().ChannelStream[0] == 0, "nothing was opened");
            int told = 0;
            for (const TQuestion& q : questions->Asked())
                told += q.Text.contains(QLatin1String("incorrect version")) ? 1 : 0;
            check(told == 1, "the missing decoder is reported once");
            SetQuestionService(nullptr);
            m_player.reset();
            mmkaudio::FreeAllOutputDevices();
            mmktest::CleanupTestHome();
            std::fflush(stderr);
            std::_Exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
