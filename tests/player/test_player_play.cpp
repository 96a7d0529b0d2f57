// Playing on "No sound" with a stepped clock: states, positions, ramps,
// end-of-song rules, start positions and the resume rule.
#include "PlayerFixture.h"

#include "core/Errors.h"

#include <QDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <sys/stat.h>
#include <unistd.h>

using ptest::TCapture;

// Walks through the state numbers: 1 playing, 2 paused, 3 ended, 0 idle.
TEST_F(PlayerFixture, StatesFollowPauseResumeStopAndTheEnd)
{
    const QString f = Wav(QStringLiteral("one.wav"), 1.0, ptest::Constant(0.5f));
    P().Play(f, 0, 0, -100);
    EXPECT_EQ(P().GetState(), 1);
    Step(300);
    P().Pause(0);
    EXPECT_EQ(P().GetState(), 2);
    const double paused = Sec(P().GetPosition(0));
    Step(500);
    EXPECT_NEAR(Sec(P().GetPosition(0)), paused, 1e-6) << "a paused title stands still";
    P().Resume(0);
    EXPECT_EQ(P().GetState(), 1);
    // 300 ms before the pause and 800 ms after it make 1.1 s, just past the end of the 1 s title.
    // The 500 ms spent paused do not count.
    Step(800);
    EXPECT_EQ(P().GetState(), 3) << "the title ended";
    // Asked twice because reading the state must not use it up: an ended title reports 3 until
    // Stop() makes the output idle.
    EXPECT_EQ(P().GetState(), 3);
    P().Stop(0);
    EXPECT_EQ(P().GetState(), 0);
    EXPECT_TRUE(P().GetFileName().isEmpty());
    EXPECT_EQ(P().GetChannel(), 0u);
}

// Positions are passed as fractions of a day, which Day() and Sec() convert from and to seconds.
// Byte positions count 8 bytes per frame, two channels of 4-byte samples, so 10 s are 3528000
// bytes.
TEST_F(PlayerFixture, PositionsFollowTheClockAndSeeksStopBeforeTheEnd)
{
    const QString f = Wav(QStringLiteral("ten.wav"), 10.0, ptest::Constant(0.25f));
    P().Play(f, 0, 0, -100);
    Step(2000);
    EXPECT_NEAR(Sec(P().GetPosition(0)), 2.0, 0.011);
    EXPECT_NEAR(Sec(P().GetSongLength(0)), 10.0, 1e-6);
    EXPECT_EQ(P().GetLengthBytes(0), 10LL * 44100 * 8);
    P().SetPosition(0, Day(5));
    EXPECT_NEAR(Sec(P().GetPosition(0)), 5.0, 0.001);
    Step(100);
    EXPECT_NEAR(Sec(P().GetPosition(0)), 5.1, 0.011);
    // A target past the end is pulled back to one second before it: 60 s in a 10 s title becomes 9
    // s.
    P().SetPosition(0, Day(60));
    EXPECT_NEAR(Sec(P().GetPosition(0)), 9.0, 0.001) << "a seek never lands within the last second";
    EXPECT_TRUE(P().SetPositionBytes(0, 44100LL * 8));
    EXPECT_NEAR(Sec(P().GetPosition(0)), 1.0, 0.001);
    EXPECT_NEAR(Sec(P().BytesToTime(0, 44100LL * 8 * 3)), 3.0, 1e-9);
}

// The sign of the start value selects its meaning. A positive one is a time, limited to one second
// before the end; a negative one is a fraction of the length, so -0.25 of 10 s starts at 2.5 s.
TEST_F(PlayerFixture, StartPositions)
{
    const QString f = Wav(QStringLiteral("ten.wav"), 10.0, ptest::Constant(0.25f));
    struct Case {
        double start;
        double expected;
    } cases[] = {{Day(3), 3.0}, {-0.5, 5.0}, {-0.25, 2.5}, {Day(30), 9.0}, {0, 0}};
    for (const auto& c : cases) {
        P().Play(f, 0, c.start, -100);
        EXPECT_NEAR(Sec(P().GetPosition(0)), c.expected, 0.001) << "start " << c.start;
        // Each round plays the same file. Without the stop, the next Play() would fall under the
        // resume rule and continue the title instead of taking the new start position.
        P().Stop(0);
        Step(50);
    }
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Truncate beginning2: Setting startpos to 3.00 seconds")));
}

TEST_F(PlayerFixture, PlayingTheSameFileAgainResumesIt)
{
    const QString f = Wav(QStringLiteral("a.wav"), 10.0, ptest::Constant(0.25f));
    P().Play(f, 0, 0, -100);
    Step(1500);
    P().Pause(0);
    P().Play(f, 0, 0, -100);
    EXPECT_EQ(P().GetState(), 1);
    EXPECT_NEAR(Sec(P().GetPosition(0)), 1.5, 0.011) << "continued, not restarted";
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("(resume)") + f));

    // A second name for the same file (a hard link differing in case) is the same title.
    const QString upper = m_dir + QStringLiteral("/A.wav");
    // Both names now lead to one file on disk, so the title has to be recognized by the file and
    // not by comparing names. The position stays at 1.5 s because the clock is not stepped in
    // between.
    ASSERT_EQ(::link(QFile::encodeName(f).constData(), QFile::encodeName(upper).constData()), 0);
    P().Play(upper, 0, 0, -100);
    EXPECT_NEAR(Sec(P().GetPosition(0)), 1.5, 0.011);
}

// The counterpart to the hard link: here the two names differ in case but belong to separate
// files, so the second one must start from 0 rather than resume.
TEST_F(PlayerFixture, ANameDifferingInCaseIsAnotherFileOnACaseSensitiveDisk)
{
    const QString a = Wav(QStringLiteral("b.wav"), 10.0, ptest::Constant(0.25f));
    const QString b = Wav(QStringLiteral("B.wav"), 10.0, ptest::Constant(0.5f));
    P().Play(a, 0, 0, -100);
    Step(1500);
    P().Play(b, 0, 0, -100);
    EXPECT_EQ(P().GetFileName(), b);
    EXPECT_NEAR(Sec(P().GetPosition(0)), 0.0, 0.001) << "a new title starts";
}

// The new title is silent, so the capture shows the old title's ramp alone.
TEST_F(PlayerFixture, CrossfadeRampsTheOldTitleOutAndTheNewOneIn)
{
    const QString loud = Wav(QStringLiteral("loud.wav"), 10.0, ptest::Constant(0.5f));
    const QString quiet = Wav(QStringLiteral("silent.wav"), 10.0, ptest::Constant(0.0f));
    P().SetFading(true);
    P().SetFadingDuration(1000);
    P().SetStopFadeDuration(200);
    // Keeps the end-of-song rules out of the measurement, since they need continuous playing.
    P().Continuous = false;
    P().Play(loud, 0, 0, -100);
    {
        // The inner scope ends this capture before the next one begins. Times given to LeftAt()
        // count from the start of its own capture.
        TCapture cap;
        Step(400);
        // Started from idle: ramped in over the stop-fade time.
        EXPECT_NEAR(cap.LeftAt(100), 0.25f, 0.01f);
        EXPECT_NEAR(cap.LeftAt(300), 0.5f, 1e-6f);
    }
    TCapture cap;
    P().Play(quiet, 0, 0, -100);
    Step(1500);
    EXPECT_NEAR(cap.LeftAt(0), 0.5f, 0.01f);
    // The fade is linear over 1000 ms: after a quarter of it 0.5 * 0.75 = 0.375 is left.
    EXPECT_NEAR(cap.LeftAt(250), 0.375f, 0.01f);
    EXPECT_NEAR(cap.LeftAt(500), 0.25f, 0.01f);
    EXPECT_NEAR(cap.LeftAt(750), 0.125f, 0.01f);
    EXPECT_NEAR(cap.PeakBetween(1001, 1500), 0.0f, 1e-6f);
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Channelinfo.1: Freq: 44,100, Chans: 2, Type:")));
}

// The mirror image of the test above: the old title is silent, so the capture shows the ramp of
// the new one, which reaches half its level after 500 of 1000 ms.
TEST_F(PlayerFixture, CrossfadeBringsTheNewTitleUpOverTheFadingTime)
{
    const QString quiet = Wav(QStringLiteral("silent.wav"), 10.0, ptest::Constant(0.0f));
    const QString loud = Wav(QStringLiteral("loud.wav"), 10.0, ptest::Constant(0.5f));
    P().SetFading(true);
    P().SetFadingDuration(1000);
    P().Continuous = false;
    P().Play(quiet, 0, 0, -100);
    Step(1000);
    TCapture cap;
    P().Play(loud, 0, 0, -100);
    Step(1200);
    EXPECT_NEAR(cap.LeftAt(500), 0.25f, 0.01f);
    // The tight tolerance shows that the ramp ends exactly at full level and does not stop just
    // short of it.
    EXPECT_NEAR(cap.LeftAt(1100), 0.5f, 1e-6f);
}

// State and sound part here: the output reports idle at once, while the stream keeps playing until
// its 400 ms fade is over. Halfway through, 0.25 of the 0.5 is left.
TEST_F(PlayerFixture, StopFadesOutOnTheMainOutputWhenFading)
{
    const QString loud = Wav(QStringLiteral("loud.wav"), 10.0, ptest::Constant(0.5f));
    P().SetFading(true);
    P().SetStopFadeDuration(400);
    P().Continuous = false;
    P().Play(loud, 0, 0, -100);
    Step(1000);
    TCapture cap;
    P().Stop(0);
    EXPECT_EQ(P().GetState(), 0) << "idle at once";
    Step(600);
    EXPECT_NEAR(cap.LeftAt(200), 0.25f, 0.01f);
    EXPECT_NEAR(cap.PeakBetween(401, 600), 0.0f, 1e-6f);
}

// Switching crossfading off affects the new title, which starts at full level. The old one still
// fades over the stop-fade time, so the sum falls from 0.5 + 0.25 to 0.25 + 0.25 after 150 ms and
// to 0.25 alone after 300 ms.
TEST_F(PlayerFixture, WithoutFadingAReplacedTitleFadesOutUnderTheNewOne)
{
    const QString a = Wav(QStringLiteral("a.wav"), 10.0, ptest::Constant(0.5f));
    const QString b = Wav(QStringLiteral("b.wav"), 10.0, ptest::Constant(0.25f));
    P().SetFading(false);
    P().SetStopFadeDuration(300);
    P().Play(a, 0, 0, -100);
    Step(500);
    TCapture cap;
    P().Play(b, 0, 0, -100);
    Step(500);
    EXPECT_NEAR(cap.LeftAt(0), 0.75f, 0.01f) << "the new title at full volume over the old one";
    EXPECT_NEAR(cap.LeftAt(150), 0.5f, 0.01f);
    EXPECT_NEAR(cap.LeftAt(400), 0.25f, 1e-6f);
}

TEST_F(PlayerFixture, EndOfSongByRemainingTime)
{
    const QString f = Wav(QStringLiteral("five.wav"), 5.0, ptest::Constant(0.5f));
    P().SetFading(true);
    P().SetFadingDuration(1000);
    P().SetCropEnd(1000);
    P().SetAutoSense(false);
    P().Continuous = true;
    P().Play(f, 0, 0, -100);
    const double t = ptest::StepUntil(6000, 100, [&] { return P().GetState() == 3; });
    EXPECT_NEAR(t, 3100, 1) << "less than 2 s remain after 3.1 s";
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("End of song detected (2) at remainig 1.90, SongLen=5.00")));
    // State 3 reports the decision, not silence: the stream goes on so that the next title can be
    // faded in over it.
    EXPECT_GT(P().GetPosition(0), 0) << "the title keeps sounding";
}

TEST_F(PlayerFixture, ATitleShorterThanTheCrossfadePlaysToItsEnd)
{
    // 2 s against a crossfade plus cropped end of 4.5 s: the time rule would
    // end it before a sound was heard.
    const QString f = Wav(QStringLiteral("jingle.wav"), 2.0, ptest::Constant(0.5f));
    P().SetFading(true);
    P().SetFadingDuration(2500);
    P().SetCropEnd(2000);
    P().SetAutoSense(false);
    P().Continuous = true;
    P().Play(f, 0, 0, -100);
    // The end is found by the title running out, at most one step of 100 ms after its 2 s.
    const double t = ptest::StepUntil(4000, 100, [&] { return P().GetState() == 3; });
    EXPECT_GE(t, 2000);
    EXPECT_LE(t, 2100);
    EXPECT_FALSE(ptest::LogHas(QStringLiteral("End of song detected (2)")));
}

TEST_F(PlayerFixture, ATitleCrossesIntoTheNextOnlyWhenTheCrossingTakesAtMostHalfOfIt)
{
    // The settings' defaults: a fade of 2.5 s and a cropped end of 2 s, 4.5 s
    // of crossing that a title of 9 s or more has room for. A shorter one
    // plays whole; with the silence rule on, a quiet stretch in it does not
    // end it either.
    struct Case {
        double seconds;
        bool quiet;
        double endsAtMs; // when steps of 100 ms find the end
    };
    // At 9.0 s the crossing of 4.5 s is exactly half and is allowed; at 8.9 s half would be 4.45
    // s, so the title plays whole. The rule wants less than 4.5 s remaining, so 12 s ends at 7.6
    // s: after 7.5 s exactly 4.5 s are still left.
    const Case cases[] = {
        {2.0, false, 2000}, {4.5, false, 4500}, {6.0, false, 6000}, {6.0, true, 6000}, {8.9, false, 8900},
        {9.0, false, 4600}, {9.5, false, 5100}, {12.0, false, 7600},
    };
    for (const Case& c : cases) {
        const QString name = QStringLiteral("%1 s%2").arg(c.seconds).arg(c.quiet ? QStringLiteral(", quiet") : QString());
        SCOPED_TRACE(name.toStdString());
        const QString marker = QStringLiteral("crossing case ") + name;
        // The log is shared by all cases. Searching from this marker onwards keeps the end-of-song
        // lines of an earlier case out of the checks.
        WriteLog("test", LOG_INFO, marker);
        const QString f = Wav(QStringLiteral("t%1%2.wav").arg(c.seconds).arg(c.quiet ? "q" : ""), c.seconds,
                              ptest::Constant(c.quiet ? 0.01f : 0.5f));
        P().SetFading(true);
        P().SetFadingDuration(2500);
        P().SetCropEnd(2000);
        P().SetAutoSense(true);
        P().SetAutoSenseEnd(15000);
        P().SetAutoSenseLevel(20);
        P().Continuous = true;
        P().Play(f, 0, 0, -100);
        double t = 0;
        bool advanced = true;
        // The time limit lets the loop finish even if the end is not found. The loop steps by
        // itself because it also compares positions around each step.
        while (t < c.seconds * 1000 + 1000 && P().GetState() == 1) {
            const double before = Sec(P().GetPosition(0));
            Step(100);
            t += 100;
            // The step in which the title ends is left out, since the position need not advance in
            // it.
            if (P().GetState() == 1)
                advanced = advanced && Sec(P().GetPosition(0)) > before;
        }
        EXPECT_EQ(P().GetState(), 3);
        // A title that plays to its end is found ended by the block after its last sample.
        EXPECT_GE(t, c.endsAtMs - 1);
        // The time rule fires on an exact step, so a crossing title gets 1 ms of tolerance. One
        // that plays out may be found a whole step later.
        EXPECT_LE(t, c.endsAtMs + (c.seconds >= 9.0 ? 1 : 100));
        EXPECT_TRUE(advanced) << "the title's position moves on while it plays";
        const QString log = GetRecentLogLines(0, 0);
        const QString since = log.mid(log.lastIndexOf(marker));
        // Times alone do not tell which rule ended the title, so the log is asked: rule 2 for
        // titles from 9 s on, and rule 1 for none of them although the silence rule is on.
        EXPECT_EQ(since.contains(QStringLiteral("End of song detected (2) at remainig")), c.seconds >= 9.0);
        EXPECT_FALSE(since.contains(QStringLiteral("End of song detected (1)")));
        P().Stop(0);
    }
}

TEST_F(PlayerFixture, EndOfSongBySilence)
{
    // Loud for 6 s, then silent.
    const QString f = Wav(QStringLiteral("tail.wav"), 10.0, [](int64_t fr, int) { return fr < 6 * 44100 ? 0.8f : 0.0f; });
    // With 100 ms each for fading and cropping, the time rule could act only in the last 0.2 s,
    // after 9.8 s. An end found between 6.5 and 6.8 s must therefore come from the silence that
    // starts at 6 s.
    P().SetFading(true);
    P().SetFadingDuration(100);
    P().SetCropEnd(100);
    P().SetAutoSense(true);
    P().SetAutoSenseEnd(15000);
    P().SetAutoSenseLevel(20);
    P().Continuous = true;
    P().Play(f, 0, 0, -100);
    const double t = ptest::StepUntil(10000, 100, [&] { return P().GetState() == 3; });
    EXPECT_GE(t, 6500);
    EXPECT_LE(t, 6800);
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("End of song detected (1) at 6.")));
}

// The file is silent from its first second on, and the silence rule is switched on throughout.
// Both parts still expect the real end at 3 s: the first because playing is not continuous, the
// second because it uses the pre-listen output.
TEST_F(PlayerFixture, EndRulesNeedContinuousPlayingAndApplyOnlyToTheMainOutput)
{
    const QString f = Wav(QStringLiteral("tail.wav"), 3.0, [](int64_t fr, int) { return fr < 44100 ? 0.8f : 0.0f; });
    P().SetFading(true);
    P().SetFadingDuration(1000);
    P().SetCropEnd(1000);
    P().SetAutoSense(true);
    P().Continuous = false;
    P().Play(f, 0, 0, -100);
    // The end is found by the block after the last sample.
    double t = ptest::StepUntil(5000, 100, [&] { return P().GetState() == 3; });
    EXPECT_GE(t, 3000) << "only the real end";
    EXPECT_LE(t, 3100) << "only the real end";
    P().Stop(0);

    P().Continuous = true;
    P().Play(f, 1, 0, -100);
    t = ptest::StepUntil(5000, 100, [&] { return P().GetPrelistenState() == 3; });
    EXPECT_GE(t, 3000) << "the pre-listen output plays to its end";
    EXPECT_LE(t, 3100) << "the pre-listen output plays to its end";
}

TEST_F(PlayerFixture, PlaySamePosHandsThePositionOn)
{
    // Written before the first P(), so the player is made with the setting in place.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("PlaySamePos"), true);
    const QString a = Wav(QStringLiteral("a.wav"), 10.0, ptest::Constant(0.1f));
    const QString b = Wav(QStringLiteral("b.wav"), 10.0, ptest::Constant(0.2f));
    const QString shortOne = Wav(QStringLiteral("s.wav"), 2.0, ptest::Constant(0.2f));
    P().Play(a, 0, 0, -100);
    Step(3000);
    P().Play(b, 0, 0, -100);
    EXPECT_NEAR(Sec(P().GetPosition(0)), 3.0, 0.011);
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Play same pos2 at 3.00 seconds")));
    // A new title shorter than the position starts at its beginning.
    P().Play(shortOne, 0, 0, -100);
    EXPECT_NEAR(Sec(P().GetPosition(0)), 0.0, 0.001);
    // Within 2 s of the end, position 0 is handed on.
    P().Play(a, 0, 0, -100);
    // 8.5 s of 10 leaves 1.5 s, inside the last two seconds, so the next title begins at 0 instead
    // of near its own end.
    P().SetPosition(0, Day(8.5));
    P().Play(b, 0, 0, -100);
    EXPECT_NEAR(Sec(P().GetPosition(0)), 0.0, 0.001);
}

TEST_F(PlayerFixture, PrelistenAndMainPlayTogether)
{
    const QString a = Wav(QStringLiteral("a.wav"), 5.0, ptest::Constant(0.25f));
    const QString b = Wav(QStringLiteral("b.wav"), 5.0, ptest::Constant(0.125f));
    // Taken before either title starts, so that one capture holds the sum of both: 0.25 + 0.125 =
    // 0.375.
    TCapture cap;
    P().Play(a, 0, 0, -100);
    P().Play(b, 1, 0, -100);
    Step(200);
    EXPECT_NEAR(cap.LeftAt(100), 0.375f, 1e-6f) << "both outputs share the only device";
    P().Stop(1);
    EXPECT_EQ(P().GetPrelistenState(), 0);
    EXPECT_EQ(P().GetState(), 1);
}

TEST_F(PlayerFixture, StopTellsThePlayHistoryForEitherOutput)
{
    int stops = 0;
    SetTrackStoppedHook([&] { ++stops; });
    const QString a = Wav(QStringLiteral("a.wav"), 2.0, ptest::Constant(0.25f));
    P().Play(a, 1, 0, -100);
    P().Stop(1);
    P().Play(a, 0, 0, -100);
    P().Stop(0);
    // The hook refers to the local counter and has to be cleared before the test returns, or a
    // later stop would write to a variable that no longer exists.
    SetTrackStoppedHook({});
    EXPECT_EQ(stops, 2);
}

// A file that fails to open still changes the output: the old title is faded out, the new name is
// kept and there is no stream, but the state stays at 1 until Stop().
TEST_F(PlayerFixture, UnplayableFilesRaiseWithTheirCodeAndKeepTheOutput)
{
    const QString good = Wav(QStringLiteral("good.wav"), 5.0, ptest::Constant(0.5f));
    const QString empty = m_dir + QStringLiteral("/empty.mp3");
    QFile(empty).open(QIODevice::WriteOnly);
    const QString random = m_dir + QStringLiteral("/random.flac");
    {
        // The inner scope closes the file, so its bytes are on disk before the player opens it.
        QFile r(random);
        r.open(QIODevice::WriteOnly);
        QByteArray junk(20000, '\0');
        // The bytes look random but follow from the index, so each run tests the same content.
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 7919 + 13) % 251);
        r.write(junk);
    }
    const QString text = m_dir + QStringLiteral("/text.mp3");
    {
        QFile t(text);
        t.open(QIODevice::WriteOnly);
        t.write(QByteArray("just some words, no audio at all\n").repeated(200));
    }
    const QString picture = m_dir + QStringLiteral("/picture.mp3");
    {
        QImage img(64, 48, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(picture, "PNG"));
    }
    const QString fifo = m_dir + QStringLiteral("/pipe.mp3");
    // Opening a pipe without a writer for reading would normally block. It has to fail with code 2
    // like a missing file, whereas files that open but hold no usable audio give 41.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct Case {
        QString file;
        int code;
    } cases[] = {{m_dir + QStringLiteral("/missing.mp3"), 2}, {empty, 41}, {random, 41}, {text, 41}, {picture, 41}, {fifo, 2}};
    for (const auto& c : cases) {
        // Each round needs a title that is already sounding, so that the failing one has something
        // to displace.
        P().Play(good, 0, 0, -100);
        Step(100);
        // Kept because GetChannel() returns 0 after the failure, and the old stream could then no
        // longer be asked for its state.
        const TBassHandle before = P().GetChannel();
        try {
            P().Play(c.file, 0, 0, -100);
            ADD_FAILURE() << "no exception for " << c.file.toStdString();
        } catch (const EMelomark& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Die Datei kann nicht wiedergegeben werden. Fehlercode: %1").arg(c.code))
                << c.file.toStdString();
        }
        EXPECT_EQ(P().GetFileName(), c.file) << "the output keeps the new name";
        EXPECT_EQ(P().GetChannel(), 0u) << "and no stream";
        EXPECT_EQ(P().ChannelState[0], 1) << "and its previous state";
        // The previous title fades out and is stopped by its timer.
        Step(P().StopFadeDuration + 50);
        EXPECT_EQ(mmkaudio::OutputStreamActive(before), mmkaudio::ACTIVE_STOPPED);
        P().Stop(0);
    }
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Channel could not be opened.2: Can't open the file (Code: 2), filename: ")));
    EXPECT_TRUE(ptest::LogHas(QStringLiteral("Windows-Error: ")));
}

TEST_F(PlayerFixture, ATruncatedFilePlaysWhatIsThere)
{
    const QString f = Wav(QStringLiteral("cut.wav"), 2.0, ptest::Constant(0.5f));
    QFile file(f);
    ASSERT_TRUE(file.resize(44 + 44100 * 8 / 2)); // half a second of the two declared
    // The header still declares 2 s, while the data holds 176400 bytes, half a second at 8 bytes
    // per frame. The title has to reach its end by the declared length at the latest, allowing one
    // step, and must not hang on the absent data.
    P().Play(f, 0, 0, -100);
    const double t = ptest::StepUntil(5000, 100, [&] { return P().GetState() == 3; });
    EXPECT_LE(t, 2100);
    P().Stop(0);
}

// The other tests step the clock themselves. Here time passes on its own, and the timer that stops
// the faded stream needs a running event loop.
TEST_F(PlayerFixture, InRealTimeTheDelayedStopRunsOnTheEventLoop)
{
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Real);
    const QString f = Wav(QStringLiteral("a.wav"), 5.0, ptest::Constant(0.5f));
    P().SetFading(true);
    P().SetStopFadeDuration(100);
    P().Play(f, 0, 0, -100);
    // Stop() clears the output's stream, so the handle is fetched first to follow the fade from
    // outside.
    const TBassHandle h = P().GetChannel();
    P().Stop(0);
    EXPECT_EQ(mmkaudio::OutputStreamActive(h), mmkaudio::ACTIVE_PLAYING) << "fading out";
    QElapsedTimer t;
    t.start();
    // Processes events for 400 ms, well beyond the 100 ms fade, so that the timer gets its turn.
    while (t.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(mmkaudio::OutputStreamActive(h), mmkaudio::ACTIVE_STOPPED);
    // A stream that merely stopped would still have a valid handle. The handle error left by the
    // query just above shows that it was freed too, so no other audio call may come between the
    // two lines.
    EXPECT_EQ(mmkaudio::AudioLastError(), mmkaudio::AE_HANDLE) << "stopped and freed by the timer";
}
