// The play history on a stepped clock: when a play counts, what the history
// keeps, the table playinfo, and counts across commits and rollbacks.
#include "HistoryFixture.h"

#include "PlayerFixture.h"
#include "player/BassAccess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Drives the play recorder through starts, stops and elapsed time and checks what reaches the
// history list and the title and playinfo tables. A start adds an entry and arms a count timer,
// and for longer titles a scrobble timer; a stop or a new start within 4 s takes the entry away
// again. When the count timer falls due, the title's play count is raised and the statement is
// kept as pending, so that a rollback can replay it and a commit can drop it. FreePlayInfo saves
// the history, and the next Recorder() loads it. All tests but the last move the clock by hand.
TEST_F(HistoryFixture, APlayCountsOnceWhenItsThresholdIsReached)
{
    struct Case {
        double seconds;   // the title's length (0: unknown)
        // The values follow 51 % of the length, at most 60 s: 100 s counts at 51 s and 25 s at
        // 12.75 s, while 600 s is held at 60 s instead of 306 s.
        double countAt;   // when the play counts
        // The values follow half the length, at most 240 s: 600 s gives 240 s, not 300 s. A title
        // of exactly 30 s is still too short to be scrobbled.
        double scrobbleAt; // -1: never scrobbled
    };
    const Case cases[] = {
        {100, 51, 50},
        {600, 60, 240},
        {25, 12.75, -1},
        {30, 15.3, -1},
        {0, 60, -1}, // unknown length: like a long title
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const QString file = QStringLiteral("/music/t%1.mp3").arg(id);
        AddTitle(id, file);
        TPlayInfo& p = Recorder();
        QStringList counted;
        // The callback holds this round's list by reference, so each round installs its own before
        // it starts its title.
        p.OnPlayCounted = [&](const QString& f, double) { counted << f; };
        p.TrackStarted(file, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("T"), Day(c.seconds));
        EXPECT_EQ(p.PlayCountTimer().Interval(), qRound(c.countAt * 1000));
        EXPECT_EQ(p.ScrobbleTimer().Enabled(), c.scrobbleAt >= 0);
        if (c.scrobbleAt >= 0) {
            EXPECT_EQ(p.ScrobbleTimer().Interval(), qRound(c.scrobbleAt * 1000));
        }
        // Stops 10 ms short of the threshold, so the next step of 10 ms lands exactly on it and a
        // timer that fires too early is noticed.
        Step(c.countAt * 1000 - 10);
        EXPECT_EQ(PlayCount(id), 0) << "not yet";
        Step(10);
        EXPECT_EQ(PlayCount(id), 1);
        EXPECT_EQ(counted, QStringList{file});
        // Runs on for twice the length, or for at least 120 s, which would show a timer that
        // starts itself again.
        StepSeconds(std::max(c.seconds, 60.0) * 2);
        EXPECT_EQ(PlayCount(id), 1) << "one play counts once";
        p.TrackStopped();
        ++id;
    }
}

TEST_F(HistoryFixture, ATitleSkippedEarlyLeavesNoTraceAndIsNotCounted)
{
    AddTitle(1, QStringLiteral("/music/a.mp3"));
    AddTitle(2, QStringLiteral("/music/b.mp3"));
    TPlayInfo& p = Recorder();
    p.TrackStarted(QStringLiteral("/music/a.mp3"), QStringLiteral("A"), QString(), QStringLiteral("a"), Day(200));
    StepSeconds(3);
    // Skipped within 4 s: the next title takes the entry's place.
    p.TrackStarted(QStringLiteral("/music/b.mp3"), QStringLiteral("B"), QString(), QStringLiteral("b"), Day(200));
    ASSERT_EQ(p.History.Count(), 1);
    EXPECT_EQ(p.History[0]->FileName, QStringLiteral("/music/b.mp3"));
    StepSeconds(3);
    p.TrackStopped();
    EXPECT_EQ(p.History.Count(), 0) << "stopped within 4 s";
    // A title of 200 s counts after 60 s, so 120 s would be ample for either title if a timer were
    // still armed.
    StepSeconds(120);
    EXPECT_EQ(PlayCount(1), 0);
    EXPECT_EQ(PlayCount(2), 0) << "the stop disarmed the timers";
    EXPECT_TRUE(p.PendingStatements.isEmpty());

    // Played 5 s and then skipped: the entry stays, no count.
    p.TrackStarted(QStringLiteral("/music/a.mp3"), QStringLiteral("A"), QString(), QStringLiteral("a"), Day(200));
    // 5 s is past the 4 s limit for keeping the entry but far from the 60 s needed for a count;
    // the two limits work independently.
    StepSeconds(5);
    p.TrackStarted(QStringLiteral("/music/b.mp3"), QStringLiteral("B"), QString(), QStringLiteral("b"), Day(200));
    EXPECT_EQ(p.History.Count(), 2);
    p.TrackStopped();
    EXPECT_EQ(PlayCount(1), 0);
}

TEST_F(HistoryFixture, ThePlayerStoppingATitleDisarmsItsCount)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("stop"));
    ptest::UseSteppedNoSound();
    const QString wav = dir + QStringLiteral("/song.wav");
    ptest::WriteWav(wav, 8000, 1, 3.0, ptest::Constant(0.1f));
    AddTitle(1, wav);
    TPlayInfo& p = Recorder();
    {
        // The inner scope ends the player's life before the output devices are freed below.
        TBassAccess player(nullptr);
        player.Play(wav, 0, 0, -100);
        // The test reports the start by hand; only the stop comes from the player. For 3 s of
        // sound the count would be due after 1.53 s.
        p.TrackStarted(wav, QString(), QString(), QStringLiteral("song"), Day(3));
        EXPECT_TRUE(p.PlayCountTimer().Enabled());
        Step(500);
        player.Stop(0); // the player's stop reaches the history through its hook
        EXPECT_FALSE(p.PlayCountTimer().Enabled());
        EXPECT_EQ(p.History.Count(), 0) << "0.5 s of a title is no play";
        // Goes well past 1.53 s, so a count timer that had survived the stop would have fired by
        // now.
        Step(5000);
    }
    mmkaudio::FreeAllOutputDevices();
    EXPECT_EQ(PlayCount(1), 0);
}

TEST_F(HistoryFixture, TheHistoryKeeps2000EntriesAndTheTableTheNewest1000)
{
    {
        // The reference lives only in this block because FreePlayInfo ends the recorder;
        // afterwards Recorder() has to be asked for a new one.
        TPlayInfo& p = Recorder();
        for (int i = 0; i < 2005; ++i) {
            p.TrackStarted(QStringLiteral("/music/%1.mp3").arg(i), QStringLiteral("Artist %1").arg(i),
                           QStringLiteral("Album"), QStringLiteral("Title %1").arg(i), Day(180));
            // 5 s is above the 4 s limit. With a shorter step each start would replace the entry
            // before it and the history would never fill up.
            Step(5000);
        }
        p.TrackStopped();
        ASSERT_EQ(p.History.Count(), TPlayInfo::MaxHistory);
        EXPECT_EQ(p.History[0]->FileName, QStringLiteral("/music/2004.mp3"));
        // Index 0 is the newest entry. Of the numbers 0 to 2004 the first five are dropped, so the
        // last place, 1999, holds number 5.
        EXPECT_EQ(p.History[1999]->FileName, QStringLiteral("/music/5.mp3")) << "the oldest fell out";
        FreePlayInfo(); // saves
    }
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select count(*) from playinfo")), QStringLiteral("1000"));
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select filename from playinfo order by lastplayed desc limit 1")), QStringLiteral("/music/2004.mp3"));
    // The newest 1000 of the numbers up to 2004 begin at 1005.
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select filename from playinfo order by lastplayed limit 1")), QStringLiteral("/music/1005.mp3"));
    TPlayInfo& again = Recorder();
    EXPECT_EQ(again.History.Count(), 1000);
    // Loading must not mark the history as changed.
    EXPECT_FALSE(again.Changed);
}

TEST_F(HistoryFixture, HistoryRowsHoldWhatWasPlayed)
{
    {
        TPlayInfo& p = Recorder();
        // The single quote, the double quotes, the dash and the umlaut have to pass through the
        // SQL text and back unaltered.
        p.TrackStarted(QStringLiteral("/music/O'Brien – Ärger.flac"), QStringLiteral("O'Brien"), QStringLiteral("Album \"1\""),
                       QStringLiteral("Ärger"), Day(215));
        StepSeconds(30);
        p.TrackStopped();
        FreePlayInfo();
    }
    // The duration is stored as a fraction of a day; multiplying by 86400 turns it back into
    // seconds, here 215.000.
    const QStringList row = dbtest::Column(QStringLiteral(
        "select filename || '|' || title || '|' || album || '|' || artist || '|' || printf('%.3f', duration * 86400) from playinfo"));
    EXPECT_EQ(row, QStringList{QStringLiteral("/music/O'Brien – Ärger.flac|Ärger|Album \"1\"|O'Brien|215.000")});
    const double playedAt = dbtest::Scalar(QStringLiteral("select lastplayed from playinfo")).toDouble();
    EXPECT_NEAR(playedAt, DatabaseNow(), 1.0) << "a day number";

    TPlayInfo& p = Recorder();
    ASSERT_EQ(p.History.Count(), 1);
    EXPECT_EQ(p.History[0]->Artist, QStringLiteral("O'Brien"));
    EXPECT_NEAR(p.History[0]->Duration, Day(215), 1e-9);
}

TEST_F(HistoryFixture, EntriesAreRemovedByIdentityAndFollowRenames)
{
    TPlayInfo& p = Recorder();
    // The starts are 10 s apart, so all entries stay. With the newest first the order is A.MP3,
    // b.mp3, a.mp3.
    for (const char* f : {"/m/a.mp3", "/m/b.mp3", "/m/A.MP3"}) {
        p.TrackStarted(QString::fromLatin1(f), QString(), QString(), QString(), Day(100));
        StepSeconds(10);
    }
    // Cleared after the plays, so that the flag seen below can only come from RemoveEntry.
    p.Changed = false;
    // Two entries played at the same moment: only the one chosen goes.
    p.History[1]->PlayedAt = p.History[0]->PlayedAt;
    const TPlayInfoItem* second = p.History[1];
    EXPECT_TRUE(p.RemoveEntry(second));
    EXPECT_TRUE(p.Changed);
    ASSERT_EQ(p.History.Count(), 2);
    EXPECT_EQ(p.History[0]->FileName, QStringLiteral("/m/A.MP3"));
    EXPECT_EQ(p.History[1]->FileName, QStringLiteral("/m/a.mp3"));
    EXPECT_FALSE(p.RemoveEntry(second)) << "gone already";

    // File names are compared without regard to case: the one call renames both the a.mp3 and the
    // A.MP3 entry.
    p.RenameFile(QStringLiteral("/M/a.mp3"), QStringLiteral("/n/a.mp3"));
    EXPECT_EQ(p.History[0]->FileName, QStringLiteral("/n/a.mp3"));
    EXPECT_EQ(p.History[1]->FileName, QStringLiteral("/n/a.mp3"));
    p.RemoveFile(QStringLiteral("/N/A.mp3"));
    EXPECT_EQ(p.History.Count(), 0);
}

TEST_F(HistoryFixture, CountsSurviveARollbackAndACommitForgetsThem)
{
    AddTitle(1, QStringLiteral("/music/a.mp3"), QStringLiteral("/in/A.mp3"));
    AddTitle(2, QStringLiteral("/music/b.mp3"));
    TPlayInfo& p = Recorder();
    // An edit in the explorer's savepoint, then plays while it is open.
    GlobalConnection->BeginTrans();
    GlobalConnection->Execute(QStringLiteral("update title set genre = 'Edit' where trackid = 2"));
    // Names the title by its source name, in another case than the table has it.
    p.TrackStarted(QStringLiteral("/IN/a.MP3"), QString(), QString(), QString(), Day(100));
    // 60 s is past the 51 s at which a title of 100 s counts.
    StepSeconds(60);
    p.TrackStarted(QStringLiteral("/music/b.mp3"), QString(), QString(), QString(), Day(100));
    StepSeconds(60);
    p.TrackStopped();
    EXPECT_EQ(p.PendingStatements.size(), 2);
    // Taken before the rollback, so the comparison afterwards shows that the replay restores the
    // original time of the play and does not stamp a new one.
    const QString last = LastPlayed(1);

    GlobalConnection->Rollback(); // the savepoint, and with it the outer transaction
    EXPECT_EQ(PlayCount(1), 1) << "matched by its source name, ignoring case";
    EXPECT_EQ(PlayCount(2), 1);
    EXPECT_EQ(LastPlayed(1), last);
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select genre from title where trackid = 2")), QString()) << "the edit is gone";
    EXPECT_TRUE(p.PendingStatements.isEmpty()) << "replayed and committed";

    // Committed plays are not written twice by a later rollback.
    p.TrackStarted(QStringLiteral("/music/b.mp3"), QString(), QString(), QString(), Day(100));
    StepSeconds(60);
    // The commit has to empty the list; otherwise the rollback that follows would replay the play
    // and bring the count to 3.
    GlobalConnection->CommitTrans();
    EXPECT_TRUE(p.PendingStatements.isEmpty());
    GlobalConnection->Rollback();
    EXPECT_EQ(PlayCount(2), 2);
}

TEST_F(HistoryFixture, ARollbackReplaysEveryPendingCount)
{
    // More than the 20 statements the replay once committed in between, and
    // however long they take: nothing is given up.
    for (int i = 1; i <= 45; ++i)
        AddTitle(i, QStringLiteral("/music/%1.mp3").arg(i));
    TPlayInfo& p = Recorder();
    // Counts directly, without timers or history entries, so each title gets exactly one pending
    // statement.
    for (int i = 1; i <= 45; ++i)
        p.CountPlay(QStringLiteral("/music/%1.mp3").arg(i));
    ASSERT_EQ(p.PendingStatements.size(), 45);
    GlobalConnection->Rollback();
    EXPECT_EQ(dbtest::Scalar(QStringLiteral("select sum(playcount) from title")), QStringLiteral("45"));
}

TEST_F(HistoryFixture, AFailingCountIsLoggedAndNotKept)
{
    TPlayInfo& p = Recorder();
    // With the table renamed, the update behind the count has nothing to work on and fails. Such a
    // statement must not stay pending, or a rollback would run it again.
    GlobalConnection->Execute(QStringLiteral("alter table title rename to title_gone"));
    p.TrackStarted(QStringLiteral("/music/a.mp3"), QString(), QString(), QString(), Day(100));
    StepSeconds(60);
    EXPECT_TRUE(p.PendingStatements.isEmpty());
    EXPECT_TRUE(dbtest::RecentLog().contains(QStringLiteral("CountPlay(/music/a.mp3)")));
    GlobalConnection->Rollback();
}

TEST(PlayClock, TimersFollowTheWallClockInRealMode)
{
    mmkaudio::SetOutputClockMode(mmkaudio::TOutputClockMode::Real);
    int fired = 0;
    TClockTimer timer([&] { ++fired; });
    timer.SetInterval(80);
    QElapsedTimer t;
    t.start();
    timer.Start();
    // The timer needs the event loop to fire. Each wait lasts at most 20 ms, and the 5 s bound
    // keeps a broken timer from hanging the test.
    while (fired == 0 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(fired, 1);
    // One millisecond below the interval, since elapsed() counts whole milliseconds.
    EXPECT_GE(t.elapsed(), 79);
    // The timer fires once per Start() and then disarms itself.
    EXPECT_FALSE(timer.Enabled());
    // Disarmed before it falls due: it stays silent.
    timer.Start();
    timer.Stop();
    t.restart();
    // 200 ms is more than twice the interval of 80 ms, enough for a timer that was not disarmed to
    // show itself.
    while (t.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(fired, 1);
    // Both clocks count in days, so 1.0 / 86400 allows a difference of one second.
    EXPECT_NEAR(PlayClockNow(), DatabaseNow(), 1.0 / 86400);
}
