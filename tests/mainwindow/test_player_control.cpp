// The main window's player steering on "No sound" with a stepped clock: next
// and previous through a playlist editor, the end of a title (continuous,
// loop, stop), titles that cannot be played, seeking, the display values and
// the option switches.
#include "common/TestEnv.h"
#include "core/Registry.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/PlayerControl.h"
#include "player/BassAccess.h"
#include "player/PlayerTestSupport.h"
#include "player/PlaylistEditor.h"
#include "tags/MP3List.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The control works on the player and the player on the bass access, each through a pointer or
// reference to an object the fixture owns, so building and tearing down have a fixed order. Tests
// move time by stepping the output clock and then call Refresh, which is where the control notices
// that a title has ended and picks what follows.
class PlayerControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        ptest::UseSteppedNoSound();
        // Both switches live in the stored settings and not in the fixture's objects.
        // TheEndOfATitleFollowsTheOptions, for one, ends with LoopSameTrack on, which would
        // otherwise decide what a later test plays.
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("LoopSameTrack"), false);
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("PlaySamePos"), false);
        m_dir = mmktest::FreshDir(QStringLiteral("playercontrol"));
        m_bass = std::make_unique<TBassAccess>(nullptr);
        m_player = std::make_unique<TMainPlayer>(m_bass.get());
        m_control = std::make_unique<TPlayerControl>(*m_player);
        m_control->HighlightShare = 0; // every title starts at byte 0
        // Each message is stored together with the file the player holds at that moment, so equal
        // indexes in the two lists belong together. This shows whether the old title was still
        // loaded when the next one failed.
        m_control->OnStatus = [this](const QString& t) {
            m_status << t;
            m_fileDuringFailure << m_player->CurrentFile();
        };
        m_control->OnBalloon = [this](const QString&, const QString&) { ++m_balloons; };
        m_editor = std::make_unique<TPlaylistEditor>(QString(), false);
        for (const char* n : {"a", "b", "c"}) {
            const QString f = m_dir + QStringLiteral("/%1.wav").arg(QLatin1String(n));
            // Stereo at 44100 Hz counts as 8 bytes per frame in the positions below, so each of
            // these titles is 44100 * 8 * 3 = 1058400 bytes long.
            ptest::WriteWav(f, 44100, 2, 3.0, ptest::Constant(0.2f));
            m_files << f;
        }
    }
    void TearDown() override
    {
        // The control goes first because it refers to both the player and the active editor.
        // Leaving this to the members' own destruction would take the editor first, since it is
        // declared last. The output devices are freed once nothing built on them is left.
        m_control.reset();
        m_editor.reset();
        m_player.reset();
        m_bass.reset();
        mmkaudio::FreeAllOutputDevices();
    }
    // Loads the editor, focuses its first entry and makes it the control's source. With nothing
    // playing, PlayNext counts from that focus and so starts the second entry.
    void Fill(const QStringList& files)
    {
        QList<RPENodeData> entries;
        for (const QString& f : files) {
            RPENodeData d;
            d.FileName = f;
            d.DisplayText = QFileInfo(f).fileName();
            d.Scanned = true;
            entries << d;
        }
        m_editor->DropFromPlaylist(entries, nullptr, TDropMode::Nowhere);
        m_editor->FocusNode(m_editor->First());
        m_control->SetActiveEditor(m_editor.get());
    }
    QString Playing() const { return QFileInfo(m_player->CurrentFile()).fileName(); }
    // A failed start is reported here, but ASSERT_TRUE returns from this helper alone, and the
    // calling test goes on to its own checks.
    void PlayFocused() { ASSERT_TRUE(m_control->PlayItem(m_editor->GetFocusedItem(), true)); }
    // Runs the clock until the player reports psStopped, the state of a title that has run out and
    // has not been followed up yet. The caller still has to call Refresh, which turns it into
    // psPlaying or psNone.
    void StepToEnd()
    {
        ptest::StepUntil(8000, 100, [this] { return m_player->State() == TMainPlayer::psStopped; });
    }

    QString m_dir;
    QStringList m_files, m_status, m_fileDuringFailure;
    int m_balloons = 0;
    std::unique_ptr<TBassAccess> m_bass;
    std::unique_ptr<TMainPlayer> m_player;
    std::unique_ptr<TPlayerControl> m_control;
    std::unique_ptr<TPlaylistEditor> m_editor;
};

} // namespace

TEST_F(PlayerControl, NextAndPreviousWalkTheEditorAndWrap)
{
    Fill(m_files);
    PlayFocused();
    EXPECT_EQ(Playing(), QStringLiteral("a.wav"));
    EXPECT_TRUE(m_editor->Playing);
    // The clock is not stepped between these calls, so each change of title comes from the command
    // itself and not from a title running out.
    m_control->PlayNext();
    EXPECT_EQ(Playing(), QStringLiteral("b.wav"));
    m_control->PlayNext();
    EXPECT_EQ(Playing(), QStringLiteral("c.wav"));
    m_control->PlayNext();
    EXPECT_EQ(Playing(), QStringLiteral("a.wav")) << "wraps without the stop at the end";
    m_control->PlayPrevious();
    EXPECT_EQ(Playing(), QStringLiteral("c.wav"));
    EXPECT_EQ(m_player->State(), TMainPlayer::psPlaying);
}

TEST_F(PlayerControl, StopAtPlaylistEndStopsAfterTheLastTitle)
{
    Fill(m_files);
    m_control->StopAtPlaylistEnd = true;
    PlayFocused();
    m_control->PlayNext();
    m_control->PlayNext();
    ASSERT_EQ(Playing(), QStringLiteral("c.wav"));
    // The same third step that wraps to a.wav in the test before now finds the end of the list and
    // unloads the title. The editor loses its playing flag with it.
    m_control->PlayNext();
    EXPECT_EQ(m_player->State(), TMainPlayer::psNone);
    EXPECT_FALSE(m_editor->Playing);
}

TEST_F(PlayerControl, PreviousRestartsATitleBeyondFiveSeconds)
{
    const QString longer = m_dir + QStringLiteral("/long.wav");
    // The fixture's 3 s titles end before the five second limit, so this test needs one of 9 s.
    ptest::WriteWav(longer, 44100, 2, 9.0, ptest::Constant(0.2f));
    Fill({m_files[0], longer});
    m_control->PlayNext(); // from the focused first entry to the long one
    ASSERT_EQ(Playing(), QStringLiteral("long.wav"));
    mmkaudio::StepOutputClock(6000);
    // Five seconds are 44100 * 8 * 5 = 1764000 bytes, and 6 s of clock lie beyond that. After the
    // restart the position must be below half a second, 176400 bytes.
    ASSERT_GT(m_player->BytePosition(), 44100LL * 8 * 5);
    m_control->PlayPrevious();
    EXPECT_EQ(Playing(), QStringLiteral("long.wav"));
    EXPECT_LT(m_player->BytePosition(), 44100LL * 8 / 2);
    mmkaudio::StepOutputClock(1000);
    m_control->PlayPrevious();
    EXPECT_EQ(Playing(), QStringLiteral("a.wav")) << "within the first 5 s it goes back a title";
}

TEST_F(PlayerControl, TheEndOfATitleFollowsTheOptions)
{
    struct Case {
        const char* name;
        bool continuous, loop;
        int state;
        const char* file;
    };
    const Case cases[] = {
        {"continuous", true, false, TMainPlayer::psPlaying, "b.wav"},
        {"stop", false, false, TMainPlayer::psNone, ""},
        {"loop", false, true, TMainPlayer::psPlaying, "a.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round gets a new editor, so the entry marks and focus of the previous round have
        // no influence. At this point the control holds no pointer to the old one.
        m_editor = std::make_unique<TPlaylistEditor>(QString(), false);
        Fill(m_files);
        m_control->ContinuousPlaying = c.continuous;
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("LoopSameTrack"), c.loop);
        PlayFocused();
        StepToEnd();
        // Stepping alone leaves the ended title in psStopped. This call applies the options and
        // starts the next title, starts the same one again or unloads it.
        m_control->Refresh();
        EXPECT_EQ(m_player->State(), c.state);
        if (c.state != TMainPlayer::psNone) {
            EXPECT_EQ(Playing(), QLatin1String(c.file));
        }
        if (c.loop) {
            // The file name is the same before and after a loop, so the position has to prove the
            // restart: below 1 s, or 352800 bytes, of a title that had reached 1058400.
            EXPECT_LT(m_player->BytePosition(), 44100LL * 8);
        }
        m_control->Stop();
        // The control was given a plain pointer to the editor, so it lets go before the next round
        // destroys that editor.
        m_control->SetActiveEditor(nullptr);
    }
}

TEST_F(PlayerControl, UnderCrossfadeATitleTooShortForItPlaysWholeAndThenTheNextOne)
{
    // The settings' defaults: crossfading on, a fade of 2.5 s, a cropped end
    // of 2 s and a cropped beginning of 1 s. A title crosses into the next
    // one once less than the crossing remains, if it has room for the
    // crossing twice (9 s); a shorter one plays from its beginning to its end.
    m_bass->SetFading(true);
    m_bass->SetFadingDuration(2500);
    m_bass->SetCropEnd(2000);
    m_bass->SetAutoSense(false);
    // Lifts the fixture's 0, under which titles start at byte 0 and the start at 1.0 s expected
    // below could not appear.
    m_control->HighlightShare = 0.2;
    struct Case {
        double seconds;
        bool crosses;
        double nextAtMs; // when steps of 100 ms find the next title playing
    };
    // The crossing takes 2.5 + 2 = 4.5 s. The 9 s title starts at 1.0 s and reaches 4.5 s after
    // 3500 ms, where exactly 4.5 s remain; the next step makes it less, hence 3600. For 12 s the
    // same sum gives 7.5 - 1.0 = 6.5 s, hence 6600. The 8.9 s title lacks room for two crossings
    // and runs its full length.
    const Case cases[] = {{6.0, false, 6000}, {8.9, false, 8900}, {9.0, true, 3600}, {12.0, true, 6600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s");
        QStringList files;
        for (const char* n : {"first", "second"}) {
            files << m_dir + QStringLiteral("/%1-%2.wav").arg(c.seconds).arg(QLatin1String(n));
            ptest::WriteWav(files.last(), 44100, 2, c.seconds, ptest::Constant(0.2f));
        }
        m_editor = std::make_unique<TPlaylistEditor>(QString(), false);
        Fill(files);
        PlayFocused();
        TPlayerDisplay d = m_control->Display();
        EXPECT_NEAR(d.Elapsed, c.crosses ? 1.0 : 0.0, 0.01) << "the cropped beginning only where the title crosses";
        EXPECT_NEAR(d.Remaining, c.crosses ? c.seconds - 1.0 - 2.0 : c.seconds, 0.01) << "the cropped end only where it is cut";
        double t = 0;
        double elapsed = d.Elapsed;
        // The extra second bounds the loop, so a title that is not followed by the next one fails
        // the checks below and does not hang the test.
        while (t < c.seconds * 1000 + 1000 && Playing() == QFileInfo(files[0]).fileName()) {
            mmkaudio::StepOutputClock(100);
            t += 100;
            d = m_control->Refresh();
            // Refresh may just have switched to the second title, whose elapsed time starts over.
            // Comparing it with the first title's last value would then fail for no reason.
            if (Playing() == QFileInfo(files[0]).fileName()) {
                EXPECT_GT(d.Elapsed, elapsed) << "at " << t << " ms";
                elapsed = d.Elapsed;
            }
        }
        EXPECT_EQ(Playing(), QFileInfo(files[1]).fileName());
        EXPECT_GE(t, c.nextAtMs - 1);
        // A crossing must fall on the computed step. A title played to its end may be noticed one
        // step of 100 ms later.
        EXPECT_LE(t, c.nextAtMs + (c.crosses ? 1 : 100));
        EXPECT_EQ(m_player->State(), TMainPlayer::psPlaying);
        m_control->Stop();
        m_control->SetActiveEditor(nullptr);
    }
}

TEST_F(PlayerControl, AMissingEntryIsSkippedWithOneBalloon)
{
    const QString gone = m_dir + QStringLiteral("/gone.wav");
    Fill({m_files[0], gone, m_files[1]});
    PlayFocused();
    // One command covers two entries: the missing file is reported, and the control moves on to
    // b.wav by itself.
    m_control->PlayNext();
    EXPECT_EQ(Playing(), QStringLiteral("b.wav"));
    ASSERT_EQ(m_status.size(), 1);
    EXPECT_EQ(m_status[0], QStringLiteral("Titel aktuell nicht verfügbar: \"%1\"").arg(gone));
    EXPECT_EQ(m_balloons, 1);
    EXPECT_EQ(m_control->PlayErrorCount, 0) << "a started title ends the chain";
}

TEST_F(PlayerControl, AFileThatCannotBeDecodedLeavesTheTitleThatPlays)
{
    const QString broken = m_dir + QStringLiteral("/broken.mp3");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists but holds no MP3 frames, so it gets past the check for missing files and
    // fails on opening, with a different message.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Fill({m_files[0], broken, m_files[2]});
    PlayFocused();
    m_control->PlayNext();
    ASSERT_EQ(m_fileDuringFailure.size(), 1);
    // The player still held a.wav when the failure was reported: the old title is given up once a
    // new one can really be opened.
    EXPECT_EQ(QFileInfo(m_fileDuringFailure[0]).fileName(), QStringLiteral("a.wav"));
    EXPECT_TRUE(m_status[0].startsWith(QStringLiteral("Die Datei \"broken.mp3\" kann nicht wiedergegeben werden: ")))
        << m_status[0].toStdString();
    EXPECT_EQ(Playing(), QStringLiteral("c.wav"));
}

TEST_F(PlayerControl, AListOfMissingFilesStopsTheChain)
{
    QStringList gone;
    for (int i = 0; i < 3; ++i)
        gone << m_dir + QStringLiteral("/gone%1.wav").arg(i);
    for (bool stopAtEnd : {false, true}) {
        SCOPED_TRACE(stopAtEnd);
        m_status.clear();
        m_balloons = 0;
        m_editor = std::make_unique<TPlaylistEditor>(QString(), false);
        Fill(gone);
        m_control->StopAtPlaylistEnd = stopAtEnd;
        // PlayItem is called directly because PlayFocused would demand a successful start, which
        // none of these entries can give.
        m_control->PlayItem(m_editor->GetFocusedItem(), true);
        EXPECT_EQ(m_player->State(), TMainPlayer::psNone);
        EXPECT_EQ(m_balloons, 1);
        // Without the stop the walk wraps around the three entries until the error limit ends it.
        // With the stop it ends after the third entry, so there are just three messages. The
        // balloon appears once either way.
        EXPECT_EQ(m_status.size(), stopAtEnd ? 3 : TPlayerControl::MaxPlayErrors + 1);
        EXPECT_EQ(m_control->PlayErrorCount, 0);
    }
}

TEST_F(PlayerControl, SlidersAndSkipsSeekInBytes)
{
    Fill(m_files);
    PlayFocused();
    const qint64 len = m_bass->GetLengthBytes(0);
    ASSERT_EQ(len, 44100LL * 8 * 3);
    // A slider value is a share of the given maximum, here 50 of 100, so 529200 of 1058400 bytes.
    // Display reports the same place on a second, finer scale with 2000 steps, hence 1000.
    m_control->SeekSlider(50, 100);
    TPlayerDisplay d = m_control->Display();
    EXPECT_EQ(d.Position, len / 2);
    EXPECT_EQ(d.Slider, 50);
    EXPECT_EQ(d.SliderExt, 1000);
    EXPECT_NEAR(d.Elapsed, 1.5, 0.01);
    EXPECT_EQ(d.RemainingColour, 2) << "below 11 seconds";
    // 500 of 2000 is a quarter of the title, 0.75 s. One second more gives the 1.75 s below, and
    // going back 20 s from there is held at the beginning.
    m_control->SeekSlider(500, 2000);
    EXPECT_EQ(m_control->Display().Position, len / 4);
    m_control->SkipSeconds(1);
    EXPECT_NEAR(m_control->Display().Elapsed, 1.75, 0.01);
    m_control->SkipSeconds(-20);
    EXPECT_EQ(m_control->Display().Position, 0);
}

TEST_F(PlayerControl, SkippingOnAnIdleOutputRunsThePlayCommand)
{
    Fill(m_files);
    int commands = 0;
    m_control->OnPlayCommand = [&] {
        ++commands;
        PlayFocused();
    };
    // The skip is not lost when nothing plays: the command starts the title first, and the second
    // is then added to its position.
    m_control->SkipSeconds(1);
    EXPECT_EQ(commands, 1);
    EXPECT_NEAR(m_control->Display().Elapsed, 1.0, 0.01);
}

TEST_F(PlayerControl, HighlightScanStartsAtItsShare)
{
    Fill(m_files);
    m_control->HighlightShare = 0.2;
    m_control->HighlightScan = true;
    PlayFocused();
    // 0.2 of 1058400 bytes is 211680, or 0.6 s into the title. The tolerance is 0.05 s, 17640
    // bytes.
    EXPECT_NEAR(double(m_control->Display().Position), 0.2 * 44100 * 8 * 3, 44100.0 * 8 * 0.05);
}

TEST_F(PlayerControl, OptionSwitchesExcludeEachOther)
{
    // Two independent groups are checked. Looping one title rules out continuous playing and the
    // stop at the end that depends on it; further down, PlaySamePos and HighlightScan displace
    // each other.
    m_control->ContinuousPlaying = true;
    m_control->StopAtPlaylistEnd = true;
    m_control->ToggleLoop();
    EXPECT_TRUE(m_control->LoopSameTrack());
    EXPECT_FALSE(m_control->ContinuousPlaying);
    EXPECT_FALSE(m_control->StopAtPlaylistEnd);
    // The bass access has a Continuous flag of its own, which has to follow the control's.
    EXPECT_FALSE(m_bass->Continuous);
    m_control->ToggleStopAtEnd();
    EXPECT_FALSE(m_control->StopAtPlaylistEnd) << "disabled without continuous playing";
    m_control->ToggleContinuous();
    EXPECT_TRUE(m_control->ContinuousPlaying);
    EXPECT_FALSE(m_control->LoopSameTrack());

    m_control->HighlightScan = true;
    m_control->ToggleLoopSpecial();
    EXPECT_TRUE(m_control->PlaySamePos());
    EXPECT_FALSE(m_control->HighlightScan);
    m_control->ToggleHighlightScan();
    EXPECT_TRUE(m_control->HighlightScan);
    EXPECT_FALSE(m_control->PlaySamePos());
}

TEST_F(PlayerControl, ShuffleStopsAndIsStored)
{
    Fill(m_files);
    PlayFocused();
    bool explorer = false;
    m_control->OnShuffle = [&](bool on) { explorer = on; };
    m_control->ToggleShuffle();
    EXPECT_EQ(m_player->State(), TMainPlayer::psNone);
    EXPECT_TRUE(explorer);
    EXPECT_TRUE(m_editor->Shuffle);
    // The default passed is the opposite of the expected value, here and in the second read, so a
    // setting that was not written fails the check.
    EXPECT_TRUE(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("Shuffle"), false));
    m_control->ToggleShuffle();
    EXPECT_FALSE(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("Shuffle"), true));
}

TEST_F(PlayerControl, BindingKeepsThePlayingSource)
{
    TPlaylistEditor other(QString(), false);
    Fill(m_files);
    PlayFocused();
    // BindEditor is a request, unlike SetActiveEditor: it is ignored while a title plays. With a
    // paused title it takes effect and unloads that title.
    m_control->BindEditor(&other);
    EXPECT_EQ(m_control->ActiveEditor(), m_editor.get()) << "a playing title keeps its source";
    m_player->TogglePause();
    m_control->BindEditor(&other);
    EXPECT_EQ(m_player->State(), TMainPlayer::psNone) << "a paused title of another source stops";
    EXPECT_EQ(m_control->ActiveEditor(), &other);
    // The other editor is a local of this test and is gone before TearDown runs, so the control
    // must drop its pointer here.
    m_control->ForgetEditor(&other);
    EXPECT_EQ(m_control->ActiveEditor(), nullptr);
}

TEST(PlayerTimeText, FormatsMinutesAndHours)
{
    EXPECT_EQ(PlayerTimeText(0), QStringLiteral("0:00"));
    // Fractions are cut off, not rounded: 65.7 s stays at 1:05. Hours appear once there are some,
    // and 3725 s are 1 h, 2 min and 5 s.
    EXPECT_EQ(PlayerTimeText(65.7), QStringLiteral("1:05"));
    EXPECT_EQ(PlayerTimeText(3725), QStringLiteral("1:02:05"));
    EXPECT_EQ(PlayerTimeText(-3), QStringLiteral("0:00"));
}
