// The flex filter panel and the filter dialogs offscreen over the small
// library: columns bound to the manager, the timers on the stepped window
// clock, removing a column, saving and loading with selections, the layout
// at 96 dpi, the selection dialog, the detail search texts and the
// quick-search group choice.
#include "ExplorerFixture.h"

#include "core/QuestionService.h"
#include "core/WindowTimer.h"
#include "core/ui/SmallControls.h"
#include "database/DBRegistry.h"
#include "explorer/FlexFilterManager.h"
#include "explorer/ui/ConfigAutoArrangePanelForm.h"
#include "explorer/ui/DetailSearchForm.h"
#include "explorer/ui/FlexFilterPanel.h"
#include "explorer/ui/SelectFlexFilterForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QToolButton>

using namespace explorertest;

namespace {

// Walks the list from top to bottom, so the result has the list's order and not the order of
// selecting.
QStringList SelectedValues(QTreeWidget* list)
{
    QStringList r;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            r << list->topLevelItem(i)->text(0);
    return r;
}

// The panel shows value and count in two columns; joined by a bar, "Dance (1)" of the manager
// reads "Dance|(1)" here.
QStringList ListedValues(QTreeWidget* list)
{
    QStringList r;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        r << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return r;
}

// The panel works on a plain pointer to the manager, so the manager is built first and released
// last. Time stands still unless a test calls StepWindowClock, and questions are answered from a
// script instead of opening a dialog that nobody could close.
struct FlexPanel : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        SmallLibrary();
        // Switched before the panel exists, so that its timers run on the stepped clock from the
        // start.
        SetWindowClockStepped(true);
        answers = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(answers);
        manager = std::make_unique<TFlexFilterManager>();
        manager->OnRefreshTree = [this] { ++refreshes; };
        panel = std::make_unique<TFlexFilterPanel>(manager.get());
        panel->resize(1000, 200);
        // isVisible is true only for children of a shown window, and positions need a finished
        // layout, so the panel is shown and pending events are handled before a test looks at it.
        panel->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The panel must go before the manager it points to; the question service and the clock
        // are shared by the process and are put back for the next test.
        panel.reset();
        manager.reset();
        SetQuestionService(nullptr);
        SetWindowClockStepped(false);
        ExplorerTest::TearDown();
    }
    std::shared_ptr<TScriptedQuestionService> answers;
    std::unique_ptr<TFlexFilterManager> manager;
    std::unique_ptr<TFlexFilterPanel> panel;
    int refreshes = 0;
};

TEST_F(FlexPanel, ChoosingAFieldListsItsValuesAndTheTimerApplies)
{
    panel->FieldBox(0)->setCurrentText(QStringLiteral("Genre"));
    EXPECT_EQ(ListedValues(panel->ValueList(0)).first(), QStringLiteral("Dance|(1)"));
    // Index 3 follows from the sorted genres Dance, Jazz, Pop, Rock. Selecting the item itself
    // goes the way of a user's click and must start the timer.
    panel->ValueList(0)->topLevelItem(3)->setSelected(true); // Rock
    EXPECT_TRUE(panel->RefilterTimer()->Enabled());
    EXPECT_TRUE(manager->FilterSQL().isEmpty() || refreshes == 0);
    // The filter is applied after 500 ms: nothing at 499, one refresh with the next millisecond.
    StepWindowClock(499);
    EXPECT_EQ(refreshes, 0);
    StepWindowClock(1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(manager->FilterSQL().isEmpty());
    EXPECT_TRUE(manager->IsFilterActive());
    // The next column lists only the years of rock titles.
    panel->ChooseField(1, QStringLiteral("Jahr"));
    EXPECT_EQ(ListedValues(panel->ValueList(1)), QStringList{QStringLiteral("1969|(2)")});
}

TEST_F(FlexPanel, RemovingTheFirstOfThreeUsedColumnsShiftsTheOthersLeft)
{
    panel->ChooseField(0, QStringLiteral("Genre"));
    panel->ChooseField(1, QStringLiteral("Jahr"));
    panel->ChooseField(2, QStringLiteral("Interpret"));
    panel->SelectValues(1, {QStringLiteral("1969")});
    // Lets the selected year take effect before the button is pressed.
    StepWindowClock(500);
    // The button is found by its object name, which ends in the column's index.
    panel->findChild<QToolButton*>(QStringLiteral("btnFlexRemove0"))->click();
    EXPECT_EQ(panel->FieldBox(0)->currentText(), QStringLiteral("Jahr"));
    EXPECT_EQ(SelectedValues(panel->ValueList(0)), QStringList{QStringLiteral("1969")});
    EXPECT_EQ(panel->FieldBox(1)->currentText(), QStringLiteral("Interpret"));
    EXPECT_EQ(ListedValues(panel->ValueList(1)), QStringList{QStringLiteral("Beatles|(2)")});
    // Three used columns have become two, so the third panel disappears and a new one can still be
    // added.
    EXPECT_FALSE(panel->ColumnPanel(2)->isVisible());
    EXPECT_TRUE(panel->AddButton()->isVisible());
}

TEST_F(FlexPanel, SavedFilterLoadsBackWithItsSelections)
{
    panel->ChooseField(0, QStringLiteral("Genre"));
    panel->SelectValues(0, {QStringLiteral("Pop"), QStringLiteral("Rock")});
    panel->ChooseField(1, QStringLiteral("Interpret"));
    StepWindowClock(500);
    // The quotes in the name have to survive saving, loading and deleting, where they could break
    // an SQL text.
    ASSERT_TRUE(manager->SaveFilterAs(QStringLiteral("Mein 'Filter'")));
    // Saved, so not modified: no question.
    manager->NewFilter();
    EXPECT_TRUE(answers->Asked().isEmpty());
    // The manager was changed directly, not through the panel, so the widgets follow only after
    // this call.
    panel->SyncFromManager();
    EXPECT_EQ(panel->FieldBox(0)->currentText(), QString());
    manager->LoadFilter(QStringLiteral("Mein 'Filter'"), true);
    panel->SyncFromManager();
    EXPECT_EQ(panel->FieldBox(0)->currentText(), QStringLiteral("Genre"));
    EXPECT_EQ(SelectedValues(panel->ValueList(0)), (QStringList{QStringLiteral("Pop"), QStringLiteral("Rock")}));
    EXPECT_EQ(panel->FieldBox(1)->currentText(), QStringLiteral("Interpret"));

    // The selection dialog lists it; deleting asks and empties the list.
    TSelectFlexFilterForm dlg;
    dlg.FlexManager = manager.get();
    dlg.LoadEntries();
    ASSERT_EQ(dlg.GetCount(), 1);
    EXPECT_EQ(dlg.GetSelectedName().toUpper(), QStringLiteral("MEIN 'FILTER'"));
    // The answer has to be queued first, because Delete asks its question before it returns.
    answers->QueueAnswer(qbYes);
    dlg.Delete();
    EXPECT_EQ(answers->Asked().last().Text, QStringLiteral("Möchten Sie den markierten Filter wirklich löschen?"));
    EXPECT_EQ(dlg.GetCount(), 0);
    // Deleting does not accept the dialog: its result is still the initial one, Rejected.
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
}

TEST_F(FlexPanel, ColumnsShareTheWidthAtNinetySixDpi)
{
    // Three columns, the add button and 8 px between them.
    const int width = panel->ColumnPanel(0)->width();
    EXPECT_EQ(panel->ColumnPanel(1)->x(), width + 8);
    EXPECT_LE(width, 500);
    // The lower bound is (1000 - 26 - 2 - 16) / 3 = 318, less 1 for rounding, so 317; the 16 are
    // the two gaps of 8 px.
    EXPECT_GE(width, (1000 - 26 - 2 - 16) / 3 - 1);
    // An even share of 4000 px would be far more than 500 per column, so the upper limit takes
    // effect.
    panel->resize(4000, 200);
    EXPECT_EQ(panel->ColumnPanel(0)->width(), 500);
    // Three more make six, index 5 being the last. With six columns the add button is hidden.
    for (int i = 0; i < 3; ++i)
        panel->AddColumn();
    EXPECT_FALSE(panel->AddButton()->isVisible());
    EXPECT_TRUE(panel->ColumnPanel(5)->isVisible());
}

TEST_F(FlexPanel, MaskSearchWaitsASecond)
{
    panel->ChooseField(0, QStringLiteral("Interpret"));
    // With a star only at the end the mask is tied to the start of the value, and case is ignored:
    // "b*" finds Beatles and Björk. The search runs after 1000 ms, twice the delay of the filter.
    panel->SetSearchText(0, QStringLiteral("b*"));
    EXPECT_TRUE(panel->SearchTimer()->Enabled());
    StepWindowClock(999);
    EXPECT_TRUE(SelectedValues(panel->ValueList(0)).isEmpty());
    StepWindowClock(1);
    EXPECT_EQ(SelectedValues(panel->ValueList(0)), (QStringList{QStringLiteral("Beatles"), QStringLiteral("Björk")}));
    panel->ResetColumn(0);
    EXPECT_TRUE(SelectedValues(panel->ValueList(0)).isEmpty());
}

TEST_F(FlexPanel, DetailSearchKeepsItsTextsUnderThePrefix)
{
    {
        // This form is destroyed at the end of the block, so the second one can get the texts only
        // from the store.
        TDetailSearchForm f;
        f.SetSettingsPrefix(QStringLiteral("CleanUp"));
        f.EdArtist->setText(QStringLiteral("ab'ba"));
        f.EdFilename->setText(QStringLiteral("*.mp3"));
        f.OkClick();
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
    TDetailSearchForm g;
    // A new form is empty until SetSearchText names the prefix to read from.
    EXPECT_TRUE(g.EdArtist->text().isEmpty());
    g.SetSearchText(QStringLiteral("CleanUp"));
    EXPECT_EQ(g.EdArtist->text(), QStringLiteral("ab'ba"));
    EXPECT_EQ(g.EdFilename->text(), QStringLiteral("*.mp3"));
    // The section is the prefix followed by "DetailSearch", which keeps the texts of different
    // callers apart. The apostrophe must come back unchanged.
    EXPECT_EQ(TDBRegistry::ReadString(QStringLiteral("CleanUpDetailSearch"), QStringLiteral("Artist"), QString()),
              QStringLiteral("ab'ba"));
}

TEST_F(FlexPanel, GroupChoiceShowsAndHidesTheGroups)
{
    // The bar is the parent of the fields and labels and deletes them at the end. It is never
    // shown, so the checks use isHidden, which reports a widget's own state, where isVisible would
    // be false for all of them.
    QWidget bar;
    auto* e1 = new QLineEdit(&bar);
    auto* l1 = new QLabel(QStringLiteral("Interpret"), &bar);
    auto* e2 = new QLineEdit(&bar);
    auto* l2 = new QLabel(QStringLiteral("Album"), &bar);
    e2->hide();
    TAutoArragnePanel arrange(0, &bar, 4, 0);
    arrange.AddItem(new TControlItem(e1, 50, 0, nullptr, l1));
    arrange.AddItem(new TControlItem(e2, 50, 0, nullptr, l2));
    TConfigAutoArrangePanelForm f;
    f.SetPanel(&arrange);
    ASSERT_EQ(f.Boxes().size(), 2);
    EXPECT_EQ(f.Boxes().at(0)->text(), QStringLiteral("Interpret"));
    // The box texts come from the labels and the ticks from the fields: e2 was hidden above, so
    // its box starts unticked.
    EXPECT_TRUE(f.Boxes().at(0)->isChecked());
    EXPECT_FALSE(f.Boxes().at(1)->isChecked());
    f.Boxes().at(0)->setChecked(false);
    f.Boxes().at(1)->setChecked(true);
    f.OkClick();
    EXPECT_TRUE(e1->isHidden());
    EXPECT_FALSE(e2->isHidden());
    // The label has to appear together with its field, since both form one group.
    EXPECT_FALSE(l2->isHidden());
}

} // namespace
