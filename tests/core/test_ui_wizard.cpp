// The wizard base: pages built from sheets, Back/Next/Finish per page, the
// Finish jump and its refusal, the close question and the read-only mode.
#include "test_ui_support.h"

#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/ui/FormScaling.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/WizardBaseForm.h"
#include "core/ui/WizardPictures.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A wizard with one page per tag, each holding a subtitle label, a line edit and a check box. A
// test can watch or replace the job through onDone and count its runs in doneCalls.
class TSampleWizard : public TWizardBaseForm {
public:
    // names: the pages' names (their subtitles), "Schritt N" where none is given.
    explicit TSampleWizard(const QList<int>& tags, const QString& name = QStringLiteral("SampleWizard"), const QStringList& names = {})
        : TWizardBaseForm(nullptr, QStringLiteral("Musik importieren"), QStringLiteral("Import"), name)
    {
        for (int i = 0; i < tags.size(); ++i) {
            QWidget* sheet = NewSheet(QStringLiteral("Sheet%1").arg(i), tags[i]);
            // The default applies only past the end of the list; an empty name inside it stays
            // empty.
            auto* sub = new QLabel(names.value(i, QStringLiteral("Schritt %1").arg(i + 1)), sheet);
            // Tag 1 makes this label the page's subtitle, which the header, the caption and the
            // route map then show.
            sub->setProperty("Tag", 1);
            sub->setGeometry(10, 4, 200, 14);
            auto* edit = new QLineEdit(sheet);
            edit->setObjectName(QStringLiteral("Edit%1").arg(i));
            edit->setGeometry(20, 40, 200, 21);
            auto* check = new QCheckBox(QStringLiteral("Option"), sheet);
            check->setGeometry(20, 70, 200, 17);
        }
    }
    std::function<void(TSampleWizard*)> onDone;
    int doneCalls = 0;
protected:
    void DoneClick() override
    {
        // Counted before the choice, so a replaced job counts as well. With onDone set the base
        // class does not run at all.
        ++doneCalls;
        if (onDone)
            onDone(this);
        else
            TWizardBaseForm::DoneClick();
    }
};

struct TPageButtons {
    bool back, next, finish;
};

} // namespace

TEST(UiWizard, FinishAndBackStatesPerPage)
{
    auto* w = CreateMmkForm<TSampleWizard>(QList<int>{0, 0, 0});
    // Back is off on the first page, and on the last page Next and Finish are both off.
    const TPageButtons expected[] = {{false, true, true}, {true, true, true}, {true, false, false}};
    for (int i = 0; i < 3; ++i) {
        w->SetActivePage(i);
        EXPECT_EQ(w->BackEnabled(), expected[i].back) << "page " << i;
        EXPECT_EQ(w->NextEnabled(), expected[i].next) << "page " << i;
        EXPECT_EQ(w->FinishEnabled(), expected[i].finish) << "page " << i;
    }
    w->SetActivePage(0);
    w->NextClick();
    EXPECT_EQ(w->GetActivePageIndex(), 1);
    w->BackClick();
    EXPECT_EQ(w->GetActivePageIndex(), 0);
    EXPECT_EQ(w->PageHeaderTitle(1), QStringLiteral("Musik importieren"));
    EXPECT_EQ(w->PageHeaderSubtitle(1), QStringLiteral("Schritt 2"));
    EXPECT_EQ(w->PageCaption(2), QStringLiteral("Schritt 3"));
    EXPECT_EQ(w->GetNextPage(), w->WizardPageWidget(1));
    delete w;
}

TEST(UiWizard, SheetsWithNegativeTagsAreNotReachedByNext)
{
    // The tag -1 page blocks Next even though a normal page follows it: Next does not skip ahead.
    // The tag -2 page takes the caption "Willkommen" in place of its label's text.
    auto* w = CreateMmkForm<TSampleWizard>(QList<int>{-2, 0, -1, 0});
    EXPECT_EQ(w->PageCaption(0), QStringLiteral("Willkommen"));
    w->SetActivePage(1);
    EXPECT_FALSE(w->NextEnabled()) << "the following sheet has tag -1";
    w->SetActivePage(2);
    EXPECT_FALSE(w->BackEnabled()) << "a tag -1 page has no Back";
    EXPECT_FALSE(w->PageCanJumpTo(2));
    EXPECT_TRUE(w->PageCanJumpTo(1));
    delete w;
}

TEST(UiWizard, ControlsMoveBelowThePageHeader)
{
    for (int ppi : {96, 144}) {
        ScreenPixelsPerInch = ppi;
        auto* w = CreateMmkForm<TSampleWizard>(QList<int>{0, 0}, QStringLiteral("Wiz%1").arg(ppi));
        QWidget* page = w->WizardPageWidget(0);
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("Edit0"));
        // Stops the test here if the edit is missing, since the next check reads through the
        // pointer.
        ASSERT_NE(edit, nullptr);
        // The highest control sits 8 pixels (scaled) below the 70-pixel header.
        EXPECT_EQ(edit->y(), MulDiv(70, ppi, 96) + MulDiv(8, ppi, 96)) << ppi;
        EXPECT_EQ(w->WizNext->width(), MulDiv(95, ppi, 96)) << ppi;
        EXPECT_EQ(w->WizNext->height(), MulDiv(25, ppi, 96)) << ppi;
        // The wizard is never shown here, so isVisible() would be false in any case; isVisibleTo()
        // tells whether the panel itself is hidden.
        EXPECT_FALSE(w->Panel1->isVisibleTo(w));
        delete w;
    }
    ScreenPixelsPerInch = 96;
}

TEST(UiWizard, FinishRunsTheJobOnTheLastPage)
{
    auto* w = CreateMmkForm<TSampleWizard>(QList<int>{0, 0, 0});
    int pageAtJob = -1;
    // Notes the page while the job runs, which proves that Finish goes to the last page first and
    // calls DoneClick afterwards.
    w->onDone = [&](TSampleWizard* self) { pageAtJob = self->GetActivePageIndex(); };
    w->SetActivePage(0);
    w->FinishClick();
    EXPECT_EQ(pageAtJob, 2);
    EXPECT_EQ(w->GetActivePageIndex(), 2) << "finishing left set: the wizard stays on the last page";
    EXPECT_FALSE(w->RouteEnabled());
    delete w;
}

TEST(UiWizard, RefusedFinishReturnsToThePageWithItsButtons)
{
    auto* w = CreateMmkForm<TSampleWizard>(QList<int>{0, 0, 0});
    // Clearing the finishing state inside the job is how it refuses. FinishClick then goes back to
    // page 1, where it was pressed, and the buttons and the route map work again.
    w->onDone = [](TSampleWizard* self) { self->SetFinishing(false); };
    w->SetActivePage(1);
    w->FinishClick();
    EXPECT_EQ(w->doneCalls, 1);
    EXPECT_EQ(w->GetActivePageIndex(), 1);
    EXPECT_TRUE(w->BackEnabled());
    EXPECT_TRUE(w->NextEnabled());
    EXPECT_TRUE(w->FinishEnabled());
    EXPECT_TRUE(w->RouteEnabled());
    delete w;
}

TEST(UiWizard, CanFinishFalseDoesNothing)
{
    class TRefusing : public TSampleWizard {
    public:
        TRefusing() : TSampleWizard({0, 0}) {}
        // Asked before anything else happens: the job does not run and the page does not change.
        bool CanFinish() override { return false; }
    };
    auto* w = CreateMmkForm<TRefusing>();
    w->FinishClick();
    EXPECT_EQ(w->doneCalls, 0);
    EXPECT_EQ(w->GetActivePageIndex(), 0);
    delete w;
}

TEST(UiWizard, CloseAsksOnlyWhenOptionsChangedOrAJobRuns)
{
    // The test keeps its own pointer, so it can queue answers and read the questions after the
    // service has been installed.
    auto service = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(service);

    auto* w = CreateMmkForm<TSampleWizard>(QList<int>{0, 0});
    w->show();
    w->SetDataChanged(true);
    // The answer has to be queued before the click, because the question is asked and answered
    // within CancelClick.
    service->QueueAnswer(qbNo);
    w->CancelClick();
    // Checked with ASSERT because the next lines read the first entry.
    ASSERT_EQ(service->Asked().size(), 1);
    EXPECT_EQ(service->Asked()[0].Caption, QStringLiteral("Musik importieren"));
    EXPECT_TRUE(service->Asked()[0].Text.startsWith(QStringLiteral("Der Assistent ist noch nicht")));
    EXPECT_TRUE(w->isVisible()) << "No keeps the wizard open";
    service->QueueAnswer(qbYes);
    w->CancelClick();
    // Yes hides the wizard and also clears the changed flag, which is why the cancel further down
    // has nothing to ask about.
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->DataChanged());
    // Finished now: a further cancel asks nothing.
    w->show();
    w->CancelClick();
    EXPECT_EQ(service->Asked().size(), 2);
    delete w;

    // The mode is static and so holds for every form; it is switched off again at the end, or
    // later tests would run read-only.
    TRootForm::SetReadOnlyMode(true);
    auto* ro = CreateMmkForm<TSampleWizard>(QList<int>{0, 0}, QStringLiteral("ReadOnlyWizard"));
    ro->show();
    ro->SetDataChanged(true);
    // In read-only mode setting the flag has no effect, so the cancel below finds no changes.
    EXPECT_FALSE(ro->DataChanged());
    ro->CancelClick();
    EXPECT_EQ(service->Asked().size(), 2) << "read-only: nothing to lose, no question";
    delete ro;
    TRootForm::SetReadOnlyMode(false);
}

TEST(UiWizard, RouteMapShowsThePictureAboveThePageLines)
{
    for (const int ppi : {96, 144}) {
        ScreenPixelsPerInch = ppi;
        auto* w = CreateMmkForm<TSampleWizard>(QList<int>{-2, 0, 0}, QStringLiteral("RouteWizard%1").arg(ppi));
        w->show();
        QCoreApplication::processEvents();
        TWizardRouteMap* route = w->RouteMap();
        ASSERT_TRUE(route);
        EXPECT_FALSE(route->Picture().isNull());
        EXPECT_EQ(route->ItemOffset(), MulDiv(125, ppi, 96));
        EXPECT_EQ(route->ItemHeight(), MulDiv(25, ppi, 96));
        // The first page line starts at the offset; the picture fills the
        // space above it from the left edge.
        const QRect first = route->visualItemRect(route->item(0));
        // The item's rectangle is relative to the viewport and the offset to the whole widget, so
        // the point is mapped before the two are compared.
        EXPECT_EQ(route->viewport()->mapTo(route, first.topLeft()).y(), route->ItemOffset()) << ppi;
        EXPECT_EQ(first.height(), route->ItemHeight());
        EXPECT_EQ(route->item(0)->text(), QStringLiteral("Willkommen"));
        const QLabel* picture = route->PictureLabel();
        EXPECT_EQ(picture->geometry().top(), 0);
        // A taller picture would reach into the first page line.
        EXPECT_LE(picture->pixmap().height(), route->ItemOffset());
        EXPECT_GT(picture->pixmap().width(), route->width() / 2);
        // The active page is drawn bold.
        EXPECT_TRUE(route->item(0)->font().bold());
        w->SetActivePage(1);
        // The bold font has to move along with the page, so the old line is checked as well as the
        // new one.
        EXPECT_FALSE(route->item(0)->font().bold());
        EXPECT_TRUE(route->item(1)->font().bold());
        delete w;
    }
    ScreenPixelsPerInch = 96;
}

// Page names longer than the route map's design width widen it (the window
// grows, the pages keep their width); a name beyond the widest map wraps
// onto lines of their own height.
TEST(UiWizard, TheRouteMapTakesTheWidthItsNamesNeedAndWrapsBeyondIt)
{
    const QString longName = QStringLiteral("Metadaten und Suchempfindlichkeit");
    const QString tooLong = QStringLiteral("Ein Seitenname, der so lang ist, dass keine Seitenleiste ihn in einer Zeile zeigt");
    auto* w = CreateMmkForm<TSampleWizard>(QList<int>{0, 0, 0}, QStringLiteral("LongRouteWizard"), QStringList{QString(), longName, tooLong});
    w->show();
    QCoreApplication::processEvents();
    TWizardRouteMap* route = w->RouteMap();
    ASSERT_TRUE(route);
    ASSERT_EQ(route->count(), 3);
    EXPECT_EQ(route->item(1)->text(), longName);
    // The active page's line is bold and therefore wider, so the room is measured with the bold
    // font.
    QFont bold = route->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The map has to grow beyond 150 pixels for these names but stop at 280, and that limit is
    // what makes the third name wrap.
    EXPECT_GT(route->width(), 150);
    EXPECT_LE(route->width(), 280);
    EXPECT_GE(route->viewport()->width(), fm.horizontalAdvance(longName)) << route->width();
    // The long name still fits on one line and keeps the normal height; only the name after it
    // gets a taller line.
    EXPECT_EQ(route->visualItemRect(route->item(1)).height(), route->ItemHeight());
    EXPECT_GT(route->visualItemRect(route->item(2)).height(), route->ItemHeight());
    // The picture has to follow the widened map, or a strip beside it would stay bare.
    EXPECT_EQ(route->PictureLabel()->pixmap().width(), route->width());
    // The pages keep the design sheet's width beside the wider map.
    const QWidget* pages = w->findChild<QWidget*>(QStringLiteral("WizardPages"));
    ASSERT_TRUE(pages);
    EXPECT_GE(pages->width(), 423);
    delete w;
}

TEST(UiWizard, PicturesAreDrawnInCode)
{
    // The side picture: a dark blue ground at the top, the record's label in
    // warm orange near the lower right.
    const QImage side = PaintWizardSidePicture(150, 120).toImage();
    ASSERT_EQ(side.size(), QSize(150, 120));
    const QColor top = side.pixelColor(2, 2);
    EXPECT_GT(top.blue(), top.red() + 40);
    // The point is x = 120 - 11 = 109 and y = 108. Only the distance between the colour channels
    // is checked, so small changes of shade do not fail the test.
    const QColor label = side.pixelColor(int(150 * 0.8) - int(120 * 0.62 * 0.15), int(120 * 0.9));
    EXPECT_GT(label.red(), label.blue() + 60);
    // The header picture: transparent corners, an opaque disc.
    for (const int size : {48, 72}) {
        const QImage head = PaintWizardHeaderPicture(size).toImage();
        ASSERT_EQ(head.size(), QSize(size, size));
        // The lower left corner lies outside the round disc; the point checked next lies inside
        // it, to the right of the centre.
        EXPECT_EQ(head.pixelColor(0, size - 1).alpha(), 0);
        EXPECT_EQ(head.pixelColor(int(size * 0.45 + size * 0.3), int(size * 0.55)).alpha(), 255);
    }
}

TEST(UiWizard, HeaderImageSitsAtTheRightOfEveryPageHeader)
{
    for (const int ppi : {96, 144}) {
        ScreenPixelsPerInch = ppi;
        auto* w = CreateMmkForm<TSampleWizard>(QList<int>{0, 0}, QStringLiteral("HeaderWizard%1").arg(ppi));
        w->SetHeaderImage(PaintWizardHeaderPicture(48));
        for (int i = 0; i < 2; ++i) {
            QWidget* page = w->WizardPageWidget(i);
            ASSERT_TRUE(page);
            auto* img = page->findChild<QLabel*>(QStringLiteral("HeaderImage"));
            ASSERT_TRUE(img) << i;
            // The picture is passed in at 48 pixels and shown at the scaled size, 72 at 144 dpi.
            const int side = MulDiv(48, ppi, 96);
            EXPECT_EQ(img->size(), QSize(side, side));
            // In Qt right() is the last pixel inside the rectangle, so one more is taken off to
            // get the true gap of 8 scaled pixels.
            EXPECT_EQ(img->parentWidget()->width() - img->geometry().right() - 1, MulDiv(8, ppi, 96));
            // With an even height Qt rounds the centre down: 48 pixels in a 70-pixel header cover
            // rows 11 to 58, whose centre is 34, one less than 35.
            EXPECT_EQ(img->geometry().center().y(), img->parentWidget()->height() / 2 - (side % 2 == 0 ? 1 : 0));
        }
        delete w;
    }
    ScreenPixelsPerInch = 96;
}

TEST(UiWizard, HelpFollowsThePageAndFallsBackToTheWizardsKeyword)
{
    QStringList asked;
    // The handler notes each keyword and returns true for handled. It writes to a local list, so
    // it is taken out again before the test ends.
    SetHelpHandler([&](const QString& keyword) {
        asked << keyword;
        return true;
    });
    // Built by hand because the keyword and the extra sheet must be in place before CreateForm
    // turns the sheets into pages.
    auto* w = new TSampleWizard(QList<int>{0, 0});
    w->setProperty("HelpKeyword", QStringLiteral("import.htm"));
    w->NewSheet(QStringLiteral("Extra"))->setProperty("HelpKeyword", QStringLiteral("import_extra.htm"));
    w->CreateForm();
    EXPECT_EQ(w->property("HelpKeyword").toString(), QStringLiteral("import.htm"));
    w->SetActivePage(2);
    // The page's keyword takes the place of the wizard's own while that page is active. Going back
    // to a page without one has to bring "import.htm" back, so the wizard must remember it.
    EXPECT_EQ(w->property("HelpKeyword").toString(), QStringLiteral("import_extra.htm"));
    w->WizHelp->click();
    w->SetActivePage(0);
    w->WizHelp->click();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("import_extra.htm"), QStringLiteral("import.htm")}));
    SetHelpHandler({});
    // Without a shipped page the program says so in the log and goes on.
    EXPECT_FALSE(w->ShowHelp());
    EXPECT_TRUE(uitest::LogText().contains(QStringLiteral("No help page for \"import.htm\"")));
    delete w;
    // A keyword names a page, never a path.
    EXPECT_TRUE(HelpTopicFile(QStringLiteral("../../etc/passwd")).endsWith(QStringLiteral("/help/passwd")));
    // The parent folder's name gives an empty result, so callers have to expect that no file comes
    // back.
    EXPECT_EQ(HelpTopicFile(QStringLiteral("..")), QString());
}
