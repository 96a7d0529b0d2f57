// Matching of local albums against catalogue albums: track scores, album
// scores with their assignment texts, the tie rule, the track-count factor,
// the thresholds, the stored-id rule, re-matching and placeholder rows.
#include "online/SyncMatching.h"

#include <gtest/gtest.h>

namespace {

struct TrackSpec {
    QString name;
    double seconds;
    int number;
};

TAlbumItem* MakeAlbum(const QString& id, const QString& title, const QList<TrackSpec>& tracks, int libraryId = -1)
{
    auto* a = new TAlbumItem(id);
    a->Title = title;
    a->LibraryAlbumID = libraryId;
    int n = 0;
    for (const TrackSpec& s : tracks) {
        auto* t = new TTrackItem(id + QStringLiteral("-t%1").arg(n));
        t->Title = s.name;
        t->Duration = s.seconds / 86400.0;
        t->TrackNumber = s.number;
        t->LibraryTrackID = libraryId >= 0 ? libraryId * 100 + n : -1;
        a->Tracks->Add(t);
        ++n;
    }
    a->TrackCount = a->Tracks->Count();
    return a;
}

QList<TrackSpec> Numbered(const QString& prefix, int count, double seconds = 200, int firstNumber = 1)
{
    QList<TrackSpec> list;
    for (int i = 0; i < count; ++i)
        list << TrackSpec{prefix + QStringLiteral(" %1").arg(QChar(u'A' + i)), seconds + 37 * i, firstNumber + i};
    return list;
}

class SyncMatching : public ::testing::Test {
protected:
    void SetUp() override { TMatchCache::Instance().Clear(); }
    void TearDown() override { TMatchCache::Instance().Clear(); }
};

} // namespace

TEST_F(SyncMatching, TrackScoreTable)
{
    struct Case {
        TrackSpec local, online;
        double score;
    } cases[] = {
        // Equal names: d = 30 s, q = min(900, 230), w = 0.
        {{QStringLiteral("Morning Light"), 200, 3}, {QStringLiteral("Morning Light"), 230, 3}, 0.80},
        // d = 5 s, q = 25, w = 1 - 25/205.
        {{QStringLiteral("Morning Light"), 200, 3}, {QStringLiteral("Morning Light"), 205, 3}, 0.75 + 0.2 * (1 - 25.0 / 205) + 0.05},
        // Different numbers lose the number share; a number 0 keeps it.
        {{QStringLiteral("Morning Light"), 200, 3}, {QStringLiteral("Morning Light"), 230, 4}, 0.75},
        {{QStringLiteral("Morning Light"), 200, 0}, {QStringLiteral("Morning Light"), 230, 4}, 0.80},
        // Both without duration count as equal; fractions of seconds are cut.
        {{QStringLiteral("Morning Light"), 0, 1}, {QStringLiteral("Morning Light"), 0, 1}, 1.0},
        {{QStringLiteral("Morning Light"), 200.9, 1}, {QStringLiteral("Morning Light"), 200.2, 1}, 1.0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TAlbumItem> l(MakeAlbum(QStringLiteral("l"), QString(), {c.local}));
        std::unique_ptr<TAlbumItem> o(MakeAlbum(QStringLiteral("o"), QString(), {c.online}));
        EXPECT_NEAR(ScoreTrackMatch(*l->Tracks->GetItem(0), *o->Tracks->GetItem(0)), c.score, 1e-4)
            << c.local.seconds << "/" << c.online.seconds << " " << c.local.number << "/" << c.online.number;
    }
}

TEST_F(SyncMatching, AssignmentTextNamesIndexAndScore)
{
    // Track one: equal name, number unknown (t = 0.7), 7.4066 s away from a
    // 200 s catalogue track (T = 10 s) gives f = 0.8171 and s = 0.870.
    std::unique_ptr<TAlbumItem> local(MakeAlbum(QStringLiteral("l"), QStringLiteral("Northern Lights"),
                                                {{QStringLiteral("Morning Light"), 207.4066, 0}, {QString(), 900, 0}}, 1));
    std::unique_ptr<TAlbumItem> online(MakeAlbum(QStringLiteral("o"), QStringLiteral("Northern Lights"),
                                                 {{QStringLiteral("Xylophone"), 60, 1},
                                                  {QStringLiteral("Quartz"), 70, 2},
                                                  {QStringLiteral("Jukebox"), 80, 3},
                                                  {QStringLiteral("Morning Light"), 200, 4}}));
    const TAlbumMatch m = ScoreAlbumMatch(*local, *online, false);
    EXPECT_EQ(m.Assignment, QStringLiteral("3:87,-1,"));
    EXPECT_EQ(m.Assigned, 1);
    EXPECT_EQ(m.Unassigned, 1);
    // Two local tracks against four catalogue tracks (fewer than 6): the
    // average of 87 is halved by the track-count factor.
    EXPECT_NEAR(m.Score, 87.0 * 0.5, 1e-9);
}

TEST_F(SyncMatching, TieRuleEarlierTrackKeepsTheCandidate)
{
    struct Case {
        double firstSeconds, secondSeconds;
        QString assignment;
    } cases[] = {
        // Equal keys for catalogue track 0: the earlier local track keeps it.
        {200, 200, QStringLiteral("0:93,1:58,")},
        // The later local track has it with a better key: the earlier one
        // takes its next candidate.
        {206, 200, QStringLiteral("1:58,0:93,")},
    };
    for (const Case& c : cases) {
        TMatchCache::Instance().Clear();
        std::unique_ptr<TAlbumItem> local(MakeAlbum(QStringLiteral("l"), QStringLiteral("Same"),
                                                    {{QStringLiteral("Song"), c.firstSeconds, 0}, {QStringLiteral("Song"), c.secondSeconds, 0}}, 1));
        std::unique_ptr<TAlbumItem> online(
            MakeAlbum(QStringLiteral("o"), QStringLiteral("Same"), {{QStringLiteral("Song"), 200, 1}, {QStringLiteral("Song"), 230, 2}}));
        const TAlbumMatch m = ScoreAlbumMatch(*local, *online, false);
        EXPECT_EQ(m.Assignment, c.assignment);
        EXPECT_EQ(m.Assigned, 2);
    }
}

TEST_F(SyncMatching, TrackCountFactor)
{
    struct Case {
        int localCount, onlineCount;
        double score;
    } cases[] = {
        {10, 12, 100.0 * (1 - 2.0 / 12)}, // more than 7 local tracks: penalised
        {5, 12, 100.0},                    // small album against a large one: not penalised
        {8, 8, 100.0},
    };
    for (const Case& c : cases) {
        TMatchCache::Instance().Clear();
        std::unique_ptr<TAlbumItem> local(MakeAlbum(QStringLiteral("l"), QStringLiteral("Album"), Numbered(QStringLiteral("Song"), c.localCount), 1));
        std::unique_ptr<TAlbumItem> online(MakeAlbum(QStringLiteral("o"), QStringLiteral("Album"), Numbered(QStringLiteral("Song"), c.onlineCount)));
        const TAlbumMatch m = ScoreAlbumMatch(*local, *online, false);
        EXPECT_NEAR(m.Score, c.score, 1e-6) << c.localCount << " against " << c.onlineCount;
        EXPECT_EQ(m.Assigned, c.localCount);
    }
}

TEST_F(SyncMatching, CacheAnswersRepeatedScoresAndPurgeForgetsAnAlbum)
{
    std::unique_ptr<TAlbumItem> local(MakeAlbum(QStringLiteral("l"), QStringLiteral("Album"), Numbered(QStringLiteral("Song"), 4), 7));
    std::unique_ptr<TAlbumItem> online(MakeAlbum(QStringLiteral("o"), QStringLiteral("Album"), Numbered(QStringLiteral("Song"), 4)));
    const TAlbumMatch first = ScoreAlbumMatch(*local, *online, true);
    EXPECT_EQ(TMatchCache::Instance().Count(), 1);
    // A changed local name the cache cannot see: the cached answer comes back.
    local->Tracks->GetItem(0)->Title = QStringLiteral("Different");
    const TAlbumMatch cached = ScoreAlbumMatch(*local, *online, true);
    EXPECT_EQ(cached.Assignment, first.Assignment);
    const TAlbumMatch fresh = ScoreAlbumMatch(*local, *online, false);
    EXPECT_NE(fresh.Assignment, first.Assignment);
    TMatchCache::Instance().Purge(7);
    EXPECT_EQ(TMatchCache::Instance().Count(), 0);
}

TEST_F(SyncMatching, ThresholdDependsOnMode)
{
    // Equal names with wrong numbers and far durations: 40 % per track;
    // 8 local tracks against 16 halve it to 20.
    QList<TrackSpec> localTracks, onlineTracks;
    for (int i = 0; i < 8; ++i)
        localTracks << TrackSpec{QStringLiteral("Song %1").arg(QChar(u'A' + i)), 100.0 + 50 * i, i + 1};
    for (int i = 0; i < 16; ++i)
        onlineTracks << TrackSpec{i < 8 ? QStringLiteral("Song %1").arg(QChar(u'A' + i)) : QStringLiteral("Zzz %1").arg(i), 2000.0 + 50 * i, 100 + i};
    for (bool albumMode : {true, false}) {
        TMatchCache::Instance().Clear();
        TAlbumList local, online;
        local.Add(MakeAlbum(QStringLiteral("l"), QString(), localTracks, 1));
        online.Add(MakeAlbum(QStringLiteral("o"), QStringLiteral("Elsewhere"), onlineTracks));
        TMatchControl control;
        control.AlbumMode = albumMode;
        MatchAlbumList(local, online, control);
        const TAlbumItem* a = local.GetItem(0);
        ASSERT_EQ(a->Candidates->Count(), 1);
        EXPECT_EQ(a->Candidates->GetItem(0)->Score, 20);
        EXPECT_EQ(a->ChosenCandidate, albumMode ? 0 : -1);
        EXPECT_TRUE(a->Unconfirmed);
        // Marks follow the 40 % track scores: none is above 45.
        for (const TTrackItem* t : *a->Tracks) {
            EXPECT_FALSE(t->Accepted);
            EXPECT_EQ(t->ChosenCandidate, albumMode ? 0 : -1);
        }
    }
}

TEST_F(SyncMatching, StoredIdWinsAndOthersGetZero)
{
    TAlbumList local, online;
    TAlbumItem* l = MakeAlbum(QStringLiteral("stored"), QStringLiteral("Album"), Numbered(QStringLiteral("Song"), 6), 1);
    l->StoredID = QStringLiteral("STORED");
    local.Add(l);
    online.Add(MakeAlbum(QStringLiteral("good"), QStringLiteral("Album"), Numbered(QStringLiteral("Song"), 6)));
    online.Add(MakeAlbum(QStringLiteral("stored"), QStringLiteral("Other"), Numbered(QStringLiteral("Noise"), 3, 900)));
    MatchAlbumList(local, online, {});
    ASSERT_EQ(l->Candidates->Count(), 2);
    EXPECT_EQ(l->ChosenCandidate, 1);
    EXPECT_EQ(l->FirstCandidate, 1);
    EXPECT_EQ(l->Candidates->GetItem(0)->Score, 0);
    EXPECT_LT(l->Candidates->GetItem(1)->Score, 25);

    // Without the stored id the good album is chosen and the tracks marked.
    l->StoredID.clear();
    MatchAlbumList(local, online, {});
    EXPECT_EQ(l->ChosenCandidate, 0);
    EXPECT_EQ(l->Candidates->GetItem(0)->Score, 100);
    for (const TTrackItem* t : *l->Tracks) {
        EXPECT_TRUE(t->Accepted);
        ASSERT_EQ(t->Candidates->Count(), 1);
        EXPECT_EQ(t->Candidates->GetItem(0)->Album, online.GetItem(0));
    }
}

TEST_F(SyncMatching, StoredIdRespectsDiscParts)
{
    struct Case {
        int localDiscCount, localDisc;
        bool onlinePart;
        int onlineDisc;
        bool stored;
    } cases[] = {
        {1, 1, false, 1, true}, {1, 1, true, 1, false}, {2, 2, true, 2, true}, {2, 2, true, 1, false}, {2, 2, false, 2, false},
    };
    for (const Case& c : cases) {
        TAlbumItem l(QStringLiteral("x"));
        l.StoredID = QStringLiteral("ID");
        l.DiscCount = c.localDiscCount;
        l.DiscNumber = c.localDisc;
        TAlbumItem o(QStringLiteral("id"));
        o.IsDiscPart = c.onlinePart;
        o.DiscNumber = c.onlineDisc;
        EXPECT_EQ(IsStoredMatch(l, o), c.stored) << c.localDiscCount << c.localDisc << c.onlinePart << c.onlineDisc;
    }
}

TEST_F(SyncMatching, LockedTracksKeepTheirMarksAndRematchFollowsAutoCheck)
{
    TAlbumList local, online;
    TAlbumItem* l = MakeAlbum(QStringLiteral("l"), QStringLiteral("Album"), Numbered(QStringLiteral("Song"), 3), 1);
    l->Tracks->GetItem(1)->Locked = true;
    local.Add(l);
    online.Add(MakeAlbum(QStringLiteral("o"), QStringLiteral("Album"), Numbered(QStringLiteral("Song"), 3)));
    MatchAlbumList(local, online, {});
    EXPECT_TRUE(l->Tracks->GetItem(0)->Accepted);
    EXPECT_FALSE(l->Tracks->GetItem(1)->Accepted);

    // A renamed track loses its assignment on a re-match; without auto-check
    // the marks stay as they were.
    l->Tracks->GetItem(0)->Title = QStringLiteral("Completely unrelated words");
    l->Tracks->GetItem(0)->Duration = 2000 / 86400.0;
    l->Tracks->GetItem(0)->TrackNumber = 0;
    ASSERT_TRUE(RematchAlbum(*l, false));
    EXPECT_EQ(l->Tracks->GetItem(0)->ChosenCandidate, -1);
    EXPECT_EQ(l->Tracks->GetItem(2)->ChosenCandidate, 0);
    EXPECT_TRUE(l->Tracks->GetItem(0)->Accepted);

    // The unassigned catalogue track becomes a placeholder at its position.
    TAlbumRows rows(*l);
    ASSERT_EQ(rows.Rows().size(), 4);
    EXPECT_TRUE(TAlbumRows::IsPlaceholder(*rows.Rows()[0]));
    EXPECT_EQ(AssignedOnlineTrack(*rows.Rows()[0]), online.GetItem(0)->Tracks->GetItem(0));
    EXPECT_EQ(rows.Rows()[1], l->Tracks->GetItem(0));
}

TEST_F(SyncMatching, AssignmentTextParsing)
{
    const QList<TAssignmentField> f = ParseAssignment(QStringLiteral("3:87,-1,x:5,2:y,"));
    ASSERT_EQ(f.size(), 4);
    EXPECT_TRUE(f[0].Valid);
    EXPECT_EQ(f[0].Index, 3);
    EXPECT_EQ(f[0].Score, 87);
    EXPECT_TRUE(f[1].Valid);
    EXPECT_EQ(f[1].Index, -1);
    EXPECT_FALSE(f[2].Valid);
    EXPECT_TRUE(f[3].Valid);
    EXPECT_EQ(f[3].Score, 0);
}
