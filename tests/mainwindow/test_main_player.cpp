// The main window's player calls on "No sound" with a stepped clock: the
// state kept around a commit, the one mute rule, volume steps, media
// commands and the pause while the session is locked.
#include "common/TestEnv.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/MainToolPlayer.h"
#include "player/BassAccess.h"
#include "player/PlayerTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Gives each test a fresh player on the silent output and a ten second file. Playback time is
// advanced through Step, so positions do not depend on the speed of the machine.
class MainPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The silent output is chosen before the access object and the player are created, so that
        // both find it in place.
        ptest::UseSteppedNoSound();
        m_dir = mmktest::FreshDir(QStringLiteral("mainplayer"));
        m_bass = std::make_unique<TBassAccess>(nullptr);
        m_player = std::make_unique<TMainPlayer>(m_bass.get());
        m_file = m_dir + QStringLiteral("/ten.wav");
        ptest::WriteWav(m_file, 44100, 2, 10.0, ptest::Constant(0.25f));
    }
    void TearDown() override
    {
        // The player was built on the raw pointer of m_bass, so it must go first; the output
        // devices are freed once neither object exists.
        m_player.reset();
        m_bass.reset();
        mmkaudio::FreeAllOutputDevices();
    }
    void Step(double ms) { mmkaudio::StepOutputClock(ms); }
    TMainPlayer& P() { return *m_player; }

    QString m_dir, m_file;
    std::unique_ptr<TBassAccess> m_bass;
    std::unique_ptr<TMainPlayer> m_player;
};

} // namespace

TEST_F(MainPlayer, StopAndRestoreComeBackAtTheSameBytePosition)
{
    P().PlayFile(m_file);
    Step(1500);
    P().SavePlayerState();
    const qint64 at = P().SavedBytePosition;
    // Counted at 8 bytes per stereo frame, one second is 352800 bytes and the 1500 ms stepped are
    // 529200, so the saved position must lie well inside the file.
    EXPECT_GT(at, 44100LL * 8);
    // StopPlaying clears WasPlaying, so a caller that wants to restore later has to copy the flags
    // first and write them back before RestorePlayerState.
    const bool wasPlaying = P().WasPlaying, wasPaused = P().WasPaused;
    P().StopPlaying();
    EXPECT_FALSE(P().WasPlaying) << "stopping forgets the flag";
    P().WasPlaying = wasPlaying;
    P().WasPaused = wasPaused;
    EXPECT_EQ(P().State(), TMainPlayer::psNone);
    // Time that passes while stopped must not move the restored position.
    Step(500);
    P().RestorePlayerState();
    EXPECT_EQ(P().State(), TMainPlayer::psPlaying);
    EXPECT_EQ(P().CurrentFile(), m_file);
    EXPECT_NEAR(double(P().BytePosition()), double(at), 8.0);
}

TEST_F(MainPlayer, APausedTitleComesBackPaused)
{
    P().PlayFile(m_file);
    Step(700);
    P().TogglePause();
    ASSERT_EQ(P().State(), TMainPlayer::psPaused);
    P().SavePlayerState();
    const qint64 at = P().SavedBytePosition;
    P().StopPlaying();
    // Both flags are needed for a paused title: WasPlaying brings the file back, WasPaused keeps
    // it from running.
    P().WasPlaying = true;
    P().WasPaused = true;
    P().RestorePlayerState();
    EXPECT_EQ(P().State(), TMainPlayer::psPaused);
    // The clock runs on after the restore; a title that was really playing would leave the
    // tolerance of 8 bytes at once.
    Step(300);
    EXPECT_NEAR(double(P().BytePosition()), double(at), 8.0) << "stands still";
}

TEST_F(MainPlayer, NothingPlayingRestoresNothing)
{
    P().SavePlayerState();
    EXPECT_FALSE(P().WasPlaying);
    P().RestorePlayerState();
    EXPECT_EQ(P().State(), TMainPlayer::psNone);
}

TEST_F(MainPlayer, TogglePauseWithItsTwoSwitches)
{
    // Without a switch the call flips the state. forcePlay ends in playing and forcePause in
    // paused from either start, so a forced call that already has its state changes nothing.
    struct Case {
        bool startPaused;
        bool forcePlay, forcePause;
        int expected;
    } cases[] = {
        {false, false, false, TMainPlayer::psPaused}, {true, false, false, TMainPlayer::psPlaying},
        {false, true, false, TMainPlayer::psPlaying}, {true, true, false, TMainPlayer::psPlaying},
        {false, false, true, TMainPlayer::psPaused},  {true, false, true, TMainPlayer::psPaused},
    };
    for (const Case& c : cases) {
        P().PlayFile(m_file);
        if (c.startPaused)
            P().TogglePause();
        P().TogglePause(c.forcePlay, c.forcePause);
        EXPECT_EQ(P().State(), c.expected) << c.startPaused << c.forcePlay << c.forcePause;
        P().StopPlaying();
    }
}

TEST_F(MainPlayer, MuteTwiceGivesTheVolumeBackAlsoAtZero)
{
    for (int start : {70, 0}) {
        P().SetVolume(start);
        // Volume 0 set by hand is not mute. Muted therefore cannot be derived from the volume, and
        // the start value 0 checks exactly that.
        EXPECT_FALSE(P().Muted());
        P().ToggleMute();
        EXPECT_TRUE(P().Muted()) << "muted at " << start;
        EXPECT_EQ(P().VolumeBeforeMute, start);
        EXPECT_EQ(P().Volume(), 0);
        P().ToggleMute();
        EXPECT_FALSE(P().Muted());
        EXPECT_EQ(P().Volume(), start);
    }
}

TEST_F(MainPlayer, VolumeStepsStayWithinTheScale)
{
    // One step is 5 points, cut off at 0 and 100: 98 + 5 = 103 gives 100, and 3 - 5 = -2 gives 0.
    struct Case {
        int start, steps, expected;
    } cases[] = {{50, 1, 55}, {50, -1, 45}, {98, 1, 100}, {3, -1, 0}, {100, 1, 100}, {0, -1, 0}};
    for (const Case& c : cases) {
        P().SetVolume(c.start);
        P().StepVolume(c.steps);
        EXPECT_EQ(P().Volume(), c.expected) << c.start << " " << c.steps;
    }
    P().SetVolume(40);
    P().ToggleMute();
    P().StepVolume(1);
    EXPECT_FALSE(P().Muted()) << "a volume step ends the mute";
}

TEST_F(MainPlayer, TheSessionLockPausesAndTheUnlockResumes)
{
    P().PlayFile(m_file);
    // The argument is the user's setting for pausing on lock. PausedBySessionLock records that the
    // lock made the pause, which is what entitles the unlock to resume.
    P().SessionLocked(true);
    EXPECT_EQ(P().State(), TMainPlayer::psPaused);
    EXPECT_TRUE(P().PausedBySessionLock);
    P().SessionUnlocked(true);
    EXPECT_EQ(P().State(), TMainPlayer::psPlaying);
    EXPECT_FALSE(P().PausedBySessionLock);

    // Paused by the user before the lock: the unlock leaves it paused.
    P().TogglePause();
    // The title is already paused here, so the lock must not claim the pause as its own; otherwise
    // the unlock would start music the user had stopped.
    P().SessionLocked(true);
    P().SessionUnlocked(true);
    EXPECT_EQ(P().State(), TMainPlayer::psPaused);

    // Setting off: no pause.
    P().TogglePause();
    P().SessionLocked(false);
    EXPECT_EQ(P().State(), TMainPlayer::psPlaying);
}

TEST(MainPlayerWithoutDevice, EveryCallIsHarmless)
{
    // With a null access object the calls leave the state at psNone, and even ToggleMute does not
    // set the mute.
    TMainPlayer p(nullptr);
    p.PlayFile(QStringLiteral("/nowhere.mp3"));
    p.TogglePause();
    p.ToggleMute();
    p.SavePlayerState();
    p.RestorePlayerState();
    p.StopPlaying();
    EXPECT_EQ(p.State(), TMainPlayer::psNone);
    EXPECT_FALSE(p.Muted());
}

// A tool window pre-listens through the main player and hands it back: the
// title that played before comes back where it was; with nothing before, the
// pre-listened title stops instead of playing on.
TEST_F(MainPlayer, AToolWindowHandsThePlayerBackAsItFoundIt)
{
    const QString other = m_dir + QStringLiteral("/other.wav");
    ptest::WriteWav(other, 44100, 2, 10.0, ptest::Constant(0.5f));
    for (const bool playedBefore : {true, false}) {
        SCOPED_TRACE(playedBefore ? "a title played before" : "nothing played before");
        // The first pass ends with m_file playing, so the second would not start from silence
        // without this stop.
        P().StopPlaying();
        qint64 at = 0;
        if (playedBefore) {
            P().PlayFile(m_file);
            Step(1200);
            at = P().BytePosition();
        }
        TMainToolPlayer tool([this] { return &P(); });
        tool.Play(other);
        Step(400);
        // If this call saved the state again, it would record other.wav, and HandBack would return
        // to the pre-listened title instead of m_file.
        tool.Play(other); // a second title of the same window keeps the first saved state
        TToolPlayer::TPosition position;
        ASSERT_TRUE(tool.Position(position));
        EXPECT_GT(position.LengthBytes, 0);
        EXPECT_EQ(P().CurrentFile(), other);
        tool.HandBack();
        if (playedBefore) {
            EXPECT_EQ(P().State(), TMainPlayer::psPlaying);
            EXPECT_EQ(P().CurrentFile(), m_file);
            // The position is compared with the one taken before the tool window played; the 400
            // ms stepped since then belong to the other file.
            EXPECT_NEAR(double(P().BytePosition()), double(at), 8.0);
        } else {
            EXPECT_NE(P().State(), TMainPlayer::psPlaying) << "the pre-listened title must not play on";
        }
    }
    // The tool reaches the player through a callable, which may return null. Play and HandBack
    // then have no effect, Position reports false and Volume gives -1.
    TMainToolPlayer gone([] { return static_cast<TMainPlayer*>(nullptr); });
    gone.Play(m_file);
    TToolPlayer::TPosition position;
    EXPECT_FALSE(gone.Position(position));
    EXPECT_EQ(gone.Volume(), -1);
    gone.HandBack();
}
