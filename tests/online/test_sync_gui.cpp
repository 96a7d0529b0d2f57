// The review dialog of the automatic assignment (marks by score, another
// candidate, pre-listening) and the track list's cell colours.
#include "online/SyncMatching.h"
#include "online/ui/AutoAssignResultForm.h"
#include "online/ui/MBSyncForm.h"

#include <QAction>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Notes the files the dialog plays.
class TRecordingPlayer : public TToolPlayer {
public:
    QStringList Played;
    // A 100-second title of 1,000 bytes a second once something plays.
    qint64 At = 0;
    // Byte offsets in the order they were asked for, so a test can compare a whole run of jumps at
    // once.
    QList<qint64> Seeks;
    void Play(const QString& fileName) override { Played << fileName; }
    void TogglePause() override {}
    bool Position(TPosition& p) const override
    {
        // Until Play has been called there is no position to report, and false leaves p untouched.
        if (Played.isEmpty())
            return false;
        p.Bytes = At;
        p.LengthBytes = 100000;
        // Bytes become seconds and then a fraction of a day: At = 10000 is 10 s, or 10 / 86400.
        p.Days = At / 1000.0 / 86400.0;
        p.LengthDays = 100.0 / 86400.0;
        return true;
    }
    void Seek(qint64 bytes) override
    {
        Seeks << bytes;
        // Moving At along lets the next Position call report the new place, so successive jumps
        // add up.
        At = bytes;
    }
    int Volume() const override { return -1; }
    void SetVolume(int) override {}
    void HandBack() override {}
};

// Builds a matched track with two candidates, the second one point lower: Result("B", 76) gives B0
// with 76 and B1 with 75.
std::unique_ptr<TTrackItem> Result(const QString& title, int score)
{
    auto r = std::make_unique<TTrackItem>(title);
    r->Title = title;
    r->Score = score;
    r->AlbumTitle = QStringLiteral("Album ") + title;
    r->ReleaseKind = QStringLiteral("Album");
    for (int i = 0; i < 2; ++i) {
        TTrackItem* c = r->Clone();
        // On the second pass r already holds its first candidate, so the clone's own list is
        // emptied to keep candidates from nesting.
        c->Candidates->Clear();
        c->Title = title + QString::number(i);
        c->Score = score - i;
        auto* e = new TAmbiguousItem(c->Score, c, nullptr, i);
        // Nothing here keeps the pointer to the clone, so the candidate entry is told that it owns
        // it.
        e->OwnsItems = true;
        r->Candidates->Add(e);
    }
    r->ChosenCandidate = 0;
    return r;
}

} // namespace

TEST(SyncReview, MarksFollowTheScoreAndOtherCandidatesCanBeChosen)
{
    std::vector<std::unique_ptr<TTrackItem>> tracks;
    std::vector<std::unique_ptr<TTrackItem>> results;
    for (int i = 0; i < 3; ++i) {
        auto t = std::make_unique<TTrackItem>(QString());
        t->Title = QStringLiteral("Local %1").arg(i);
        t->Note3 = QStringLiteral("/music/%1.mp3").arg(i);
        tracks.push_back(std::move(t));
    }
    // 75 and 76 lie on either side of the limit for a mark: the first row starts unchecked, the
    // second checked. The third track gets no match at all.
    results.push_back(Result(QStringLiteral("A"), 75));
    results.push_back(Result(QStringLiteral("B"), 76));
    tracks[0]->MatchedItem = results[0].get();
    tracks[1]->MatchedItem = results[1].get();
    TRecordingPlayer player;
    // Declared last, the dialog is destroyed first, while the player and the items it points to
    // still exist.
    TAutoAssignResultForm dlg;
    dlg.SetPlayer(&player);
    dlg.Fill(tracks);
    QTreeWidget* tree = dlg.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_FALSE(tree->topLevelItem(2)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(tree->topLevelItem(2)->text(5).isEmpty());
    EXPECT_FALSE(tracks[0]->Accepted);
    EXPECT_TRUE(tracks[1]->Accepted);
    EXPECT_EQ(tree->topLevelItem(1)->text(5), QStringLiteral("B0"));
    dlg.ChooseCandidate(1, 1);
    EXPECT_EQ(tree->topLevelItem(1)->text(5), QStringLiteral("B1"));
    // The score column follows the chosen candidate, so it drops from 76 to 75 along with the
    // change of title.
    EXPECT_EQ(tree->topLevelItem(1)->text(9), QStringLiteral("75"));
    dlg.SetMark(0, true);
    EXPECT_TRUE(tracks[0]->Accepted);
    // The row without a match can still be played, because the path comes from the local track.
    tree->setCurrentItem(tree->topLevelItem(2));
    for (QAction* a : dlg.actions())
        if (a->objectName() == QLatin1String("acPlayFile"))
            a->trigger();
    EXPECT_EQ(player.Played, QStringList{QStringLiteral("/music/2.mp3")});
}

TEST(SyncReview, NumberCellsAreRedWhereNumbersDiffer)
{
    TAlbumItem online(QStringLiteral("o"));
    // The catalogue track is shared by the album and by both candidates below; online is declared
    // first and so outlives local and placeholder.
    auto* ot = new TTrackItem(QStringLiteral("ot"));
    ot->Title = QStringLiteral("Song");
    ot->TrackNumber = 3;
    online.Tracks->Add(ot);
    TTrackItem local(QStringLiteral("l"));
    local.Title = QStringLiteral("Song");
    local.TrackNumber = 2;
    local.Candidates->Add(new TAmbiguousItem(90, ot, &online, 0));
    local.ChosenCandidate = 0;
    // Local number 2 stands against catalogue number 3, so both number columns, 1 and 4, turn red;
    // the last argument selects the lighter shade.
    EXPECT_EQ(TMBSyncForm::CellColour(local, 1, false), QColor(255, 40, 40));
    EXPECT_EQ(TMBSyncForm::CellColour(local, 4, true), QColor(255, 80, 80));
    // An invalid colour means that the cell has none of its own.
    EXPECT_FALSE(TMBSyncForm::CellColour(local, 0, false).isValid());
    local.TrackNumber = 3;
    EXPECT_FALSE(TMBSyncForm::CellColour(local, 1, false).isValid());
    TTrackItem placeholder(TAlbumRows::PlaceholderID());
    placeholder.Candidates->Add(new TAmbiguousItem(100, ot, &online, 0));
    placeholder.ChosenCandidate = 0;
    EXPECT_EQ(TMBSyncForm::CellColour(placeholder, 3, false), QColor(150, 150, 150));
}

TEST(SyncReview, TheWindActionsMoveOnlyTheTitleTheDialogPlays)
{
    std::vector<std::unique_ptr<TTrackItem>> tracks;
    auto t = std::make_unique<TTrackItem>(QString());
    t->Title = QStringLiteral("Local");
    t->Note3 = QStringLiteral("/music/local.mp3");
    tracks.push_back(std::move(t));
    TRecordingPlayer player;
    TAutoAssignResultForm dlg;
    dlg.SetPlayer(&player);
    dlg.Fill(tracks);
    auto trigger = [&dlg](const char* name) {
        for (QAction* a : dlg.actions())
            if (a->objectName() == QLatin1String(name))
                a->trigger();
    };
    // Nothing pre-listened yet: the main player's title is left where it is.
    trigger("acFastForward");
    EXPECT_TRUE(player.Seeks.isEmpty());
    dlg.Tree()->setCurrentItem(dlg.Tree()->topLevelItem(0));
    trigger("acPlayFile");
    player.At = 10000;
    trigger("acFastForward");
    trigger("acFastBackward");
    trigger("acFastBackward");
    player.At = 95000;
    trigger("acFastForward");
    // A jump is 20,000 bytes: 10000 goes to 30000, back to 10000, then stops at 0 instead of
    // -10000. From 95000 the target 115000 is cut to 99999, one below the length.
    EXPECT_EQ(player.Seeks, (QList<qint64>{30000, 10000, 0, 99999}));
}
