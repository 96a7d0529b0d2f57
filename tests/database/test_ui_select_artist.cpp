// The chooser of an album's artist and the library's estimator in the
// progress window.
#include "DbTestUtil.h"

#include "core/ui/ProgressForm.h"
#include "database/LibraryLists.h"
#include "database/ui/ProgressEstimaterInstall.h"
#include "database/ui/SelectArtistForm.h"
#include "core/ui/SmallControls.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace dbtest;

namespace {

QStringList ComboTexts(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i) + QLatin1Char('=') + QString::number(c->itemData(i).toInt());
    return r;
}

// Artists 1 Zed, 2 Abe (on album 10), 3 Cleo (preview, on no album), 4 Gone
// (deleted); album 11 belongs to Zed alone.
struct SelectArtist : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        const char* rows[] = {
            "insert into artist (artistid, ArtistName, ArtistNameCI) values (1, 'Zed', 'ZED')",
            "insert into artist (artistid, ArtistName, ArtistNameCI) values (2, 'Abe', 'ABE')",
            "insert into artist (artistid, ArtistName, ArtistNameCI, preview) values (3, 'Cleo', 'CLEO', 1)",
            "insert into artist (artistid, ArtistName, ArtistNameCI, deleted) values (4, 'Gone', 'GONE', 1)",
            "insert into album (albumid, artistid, folderid, AlbumNameCI) values (10, -1, 2, 'MIX')",
            "insert into album (albumid, artistid, folderid, AlbumNameCI) values (11, 1, 1, 'SOLO')",
            "insert into title (trackid, artistid, albumid, TrackNameCI) values (100, 1, 10, 'A')",
            "insert into title (trackid, artistid, albumid, TrackNameCI) values (101, 2, 10, 'B')",
            "insert into title (trackid, artistid, albumid, TrackNameCI) values (102, 1, 11, 'C')",
        };
        for (const char* r : rows)
            GlobalConnection->Execute(QString::fromUtf8(r));
        InstallSelectArtistChooser();
    }
    void TearDown() override { SetAlbumArtistChooser({}); }

    // Runs the action on the chooser once it is shown modally; records
    // whether one was shown at all.
    void OnChooser(std::function<void(TSelectArtistForm*)> action)
    {
        shown = false;
        const int generation = ++generations;
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, action, poll, generation] {
            if (generation != generations)
                return; // a later question took over
            if (auto* f = qobject_cast<TSelectArtistForm*>(QApplication::activeModalWidget())) {
                shown = true;
                action(f);
                return;
            }
            if (!limit.hasExpired())
                QTimer::singleShot(10, *poll);
        };
        limit.setRemainingTime(60000);
        QTimer::singleShot(0, *poll);
    }
    bool shown = false;
    QDeadlineTimer limit;
    int generations = 0;
};

} // namespace

TEST_F(SelectArtist, FormTextsAndFilling)
{
    QPointer<TSelectArtistForm> form = CreateMmkForm<TSelectArtistForm>(nullptr);
    EXPECT_EQ(form->objectName(), QStringLiteral("SelectArtistForm"));
    // The dialog base names the window after its header.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Melomark - Compilation konvertieren"));
    EXPECT_EQ(form->lblDialog->text(), QStringLiteral("Compilation konvertieren"));
    EXPECT_TRUE(form->lblDialogDescription->text().startsWith(QStringLiteral("Das zu verschiebende Album enthält mehrere Interpreten.")));
    EXPECT_EQ(form->btShowAll->text(), QStringLiteral("Alle anzeigen"));
    EXPECT_EQ(form->DialogImageIndex(), 74);
    EXPECT_EQ(form->cbArtist->count(), 0);
    EXPECT_EQ(form->SelectedArtistId(), -1);

    TIdStringList list;
    list.Add(QStringLiteral("Zed"), 1);
    list.Add(QStringLiteral("Abe"), 2);
    form->FillArtists(list);
    EXPECT_EQ(ComboTexts(form->cbArtist), (QStringList{QStringLiteral("Zed=1"), QStringLiteral("Abe=2")}));
    EXPECT_EQ(form->SelectedArtistId(), 1);
    // A second filling replaces the first.
    list.Clear();
    list.Add(QStringLiteral("Abe"), 2);
    form->FillArtists(list);
    EXPECT_EQ(ComboTexts(form->cbArtist), (QStringList{QStringLiteral("Abe=2")}));
    // From a query, read from its first row whatever row it stands on.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select artistname, artistid from artist where deleted = 0 order by artistid desc");
    q->Open();
    q->Next();
    form->FillArtists(*q);
    EXPECT_EQ(ComboTexts(form->cbArtist), (QStringList{QStringLiteral("Cleo=3"), QStringLiteral("Abe=2"), QStringLiteral("Zed=1")}));
    EXPECT_EQ(form->SelectedArtistId(), 3);
    delete form;
}

TEST_F(SelectArtist, ShowAllKeepsTheShownArtist)
{
    QPointer<TSelectArtistForm> form = CreateMmkForm<TSelectArtistForm>(nullptr);
    TIdStringList list;
    list.Add(QStringLiteral("Zed"), 1);
    list.Add(QStringLiteral("Abe"), 2);
    form->FillArtists(list);
    form->cbArtist->setCurrentIndex(0);
    form->btShowAll->click();
    // Every live main artist, previews included, in name order.
    EXPECT_EQ(ComboTexts(form->cbArtist), (QStringList{QStringLiteral("Abe=2"), QStringLiteral("Cleo=3"), QStringLiteral("Zed=1")}));
    EXPECT_EQ(form->cbArtist->currentText(), QStringLiteral("Zed"));
    EXPECT_EQ(form->SelectedArtistId(), 1);

    // A shown name that is not among them: the first entry.
    list.Clear();
    list.Add(QStringLiteral("Nobody"), 77);
    form->FillArtists(list);
    form->btShowAll->click();
    EXPECT_EQ(form->cbArtist->currentText(), QStringLiteral("Abe"));
    delete form;
}

TEST_F(SelectArtist, InstalledChooserAnswersTheChosenArtist)
{
    int artist = -1;
    // One artist: answered at once, nobody asked.
    OnChooser([](TSelectArtistForm* f) { f->reject(); });
    EXPECT_TRUE(SelectAlbumArtist(artist, 11));
    EXPECT_EQ(artist, 1);
    QStringList offered;
    OnChooser([&](TSelectArtistForm* f) {
        offered = ComboTexts(f->cbArtist);
        f->cbArtist->setCurrentIndex(f->cbArtist->findText(QStringLiteral("Abe")));
        f->accept();
    });
    EXPECT_TRUE(SelectAlbumArtist(artist, 10));
    EXPECT_TRUE(shown);
    EXPECT_EQ(artist, 2);
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Abe=2"), QStringLiteral("Zed=1")}));
}

TEST_F(SelectArtist, CancelAndEmptyChoiceAnswerFalse)
{
    int artist = 5;
    OnChooser([](TSelectArtistForm* f) { f->reject(); });
    EXPECT_FALSE(SelectAlbumArtist(artist, 10));
    EXPECT_TRUE(shown);
    EXPECT_EQ(artist, 5);
    OnChooser([](TSelectArtistForm* f) {
        f->cbArtist->setCurrentIndex(-1);
        f->accept();
    });
    EXPECT_FALSE(SelectAlbumArtist(artist, 10));
    EXPECT_EQ(artist, 5);
}

TEST_F(SelectArtist, ArtistChosenAfterShowAllIsAnswered)
{
    // "Alle anzeigen" offers every artist; the one picked there is the answer.
    int artist = 5;
    QString cleo;
    OnChooser([&](TSelectArtistForm* f) {
        f->btShowAll->click();
        const int i = f->cbArtist->findText(QStringLiteral("Cleo"));
        cleo = QString::number(f->cbArtist->itemData(i).toInt());
        f->cbArtist->setCurrentIndex(i);
        f->accept();
    });
    EXPECT_TRUE(SelectAlbumArtist(artist, 10));
    EXPECT_EQ(QString::number(artist), cleo);
    EXPECT_NE(artist, 5);
}

namespace {
constexpr double kSecond = 1.0 / 86400.0;

// Feeds a job that needs 4.3 s per percent and answers the remaining time
// shown after 12 percent.
QString RemainingAfterTwelvePercent()
{
    double now = 45000.5;
    TProgressForm::Now = [&now] { return now; };
    QString shown;
    {
        TProgressForm form;
        form.SetProgress(0, 100);
        form.Timer1Timer();
        now += 2 * kSecond;
        form.Timer1Timer();
        for (int k = 1; k <= 12; ++k) {
            now += 4.3 * kSecond;
            form.SetProgress(k, 100);
        }
        form.Timer1Timer();
        shown = form.lRemaining->text();
    }
    TProgressForm::Now = [] { return 0.0; };
    return shown;
}
} // namespace

TEST(ProgressEstimaterInstall, ProgressWindowShowsTheLibrarysEstimate)
{
    // 88 percent at 4.3 s each remain: 378.4 s. The framework's own rounding
    // shows whole seconds; the library's rounds six minutes to ten seconds.
    SetProgressEstimaterFactory({});
    SetProgressTimeSpanRounder({});
    EXPECT_EQ(RemainingAfterTwelvePercent(), QStringLiteral("00:06:18"));
    InstallProgressEstimater();
    EXPECT_EQ(RemainingAfterTwelvePercent(), QStringLiteral("00:06:20"));
    SetProgressEstimaterFactory({});
    SetProgressTimeSpanRounder({});
}
