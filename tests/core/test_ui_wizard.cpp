// The wizard base: pages built from sheets, Back/Next/Finish per page, the
// Finish jump and its refusal, the close question and the read-only mode.
#include "test_ui_support.h"

#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/ui/WizardBaseForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class TSampleWizard : public TWizardBaseForm {
public:
    explicit TSampleWizard(const QList<int>& tags, const QString& name = QStringLiteral("SampleWizard"))
        : TWizardBaseForm(nullptr, QStringLiteral("Musik importieren"), QStringLiteral("Import"), name)
    {
        for (int i = 0; i < tags.size(); ++i) {
            QWidget* sheet = NewSheet(QStringLiteral("Sheet%1").arg(i), tags[i]);
            auto* sub = new QLabel(QStringLiteral("Schritt %1").arg(i + 1), sheet);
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
        ASSERT_NE(edit, nullptr);
        // The highest control sits 8 pixels (scaled) below the 70-pixel header.
        EXPECT_EQ(edit->y(), MulDiv(70, ppi, 96) + MulDiv(8, ppi, 96)) << ppi;
        EXPECT_EQ(w->WizNext->width(), MulDiv(95, ppi, 96)) << ppi;
        EXPECT_EQ(w->WizNext->height(), MulDiv(25, ppi, 96)) << ppi;
        EXPECT_FALSE(w->Panel1->isVisibleTo(w));
        delete w;
    }
    ScreenPixelsPerInch = 96;
}

TEST(UiWizard, FinishRunsTheJobOnTheLastPage)
{
    auto* w = CreateMmkForm<TSampleWizard>(QList<int>{0, 0, 0});
    int pageAtJob = -1;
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
    auto service = std::make_shared<TScriptedQuestionService>();
    SetQuestionService(service);

    auto* w = CreateMmkForm<TSampleWizard>(QList<int>{0, 0});
    w->show();
    w->SetDataChanged(true);
    service->QueueAnswer(qbNo);
    w->CancelClick();
    ASSERT_EQ(service->Asked().size(), 1);
    EXPECT_EQ(service->Asked()[0].Caption, QStringLiteral("Musik importieren"));
    EXPECT_TRUE(service->Asked()[0].Text.startsWith(QStringLiteral("Der Assistent ist noch nicht")));
    EXPECT_TRUE(w->isVisible()) << "No keeps the wizard open";
    service->QueueAnswer(qbYes);
    w->CancelClick();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->DataChanged());
    // Finished now: a further cancel asks nothing.
    w->show();
    w->CancelClick();
    EXPECT_EQ(service->Asked().size(), 2);
    delete w;

    TRootForm::SetReadOnlyMode(true);
    auto* ro = CreateMmkForm<TSampleWizard>(QList<int>{0, 0}, QStringLiteral("ReadOnlyWizard"));
    ro->show();
    ro->SetDataChanged(true);
    EXPECT_FALSE(ro->DataChanged());
    ro->CancelClick();
    EXPECT_EQ(service->Asked().size(), 2) << "read-only: nothing to lose, no question";
    delete ro;
    TRootForm::SetReadOnlyMode(false);
}
