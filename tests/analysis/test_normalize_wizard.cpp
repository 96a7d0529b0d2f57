// The normalisation wizard: its target fields, which options enable what,
// the warning before the first run, the settings-only mode, its stored
// options and its progress display.
#include "NormalizeTestSupport.h"

#include "analysis/NormalizeSettings.h"
#include "analysis/ui/WizardNormalizeForm.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/WindowTimer.h"
#include "core/ui/SmallControls.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

// Builds a new form for each test. The scripted question service answers in place of a user and
// records what was asked; the fixture holds it too, so a test can queue answers and read the
// record.
struct NormalizeWizard : ::testing::Test {
    std::shared_ptr<TScriptedQuestionService> questions = std::make_shared<TScriptedQuestionService>();
    TWizardNormalizeForm* w = nullptr;

    void SetUp() override
    {
        // If this fails, the test body is skipped but TearDown still runs; w is then null, which
        // delete accepts.
        ASSERT_TRUE(OpenConnection());
        SetQuestionService(questions);
        // Default options and the warning setting are stored before the form is created, because a
        // new form shows the stored options. Saved later, they would leave it with those of an
        // earlier test.
        TNormalizeSettings().Save();
        SetWarnNormalize(true);
        w = CreateMmkForm<TWizardNormalizeForm>(nullptr);
    }
    void TearDown() override
    {
        // The form goes first, while the question service is still in place. Service and clock are
        // set outside the fixture, so they are put back for the tests that follow.
        delete w;
        SetQuestionService(nullptr);
        SetWindowClockStepped(false);
    }
};

} // namespace

TEST_F(NormalizeWizard, TheTargetFieldsKeepToTheirBounds)
{
    // Numbers outside the range go to the nearer bound, text that is no number and an empty field
    // give 50, and blanks around a number are ignored.
    struct Case {
        const char* typed;
        int position;
    } cases[] = {{"200", 150}, {"150", 150}, {"95", 95}, {"49", 50}, {"-7", 50}, {"abc", 50}, {"", 50}, {" 77 ", 77}};
    for (const Case& c : cases) {
        w->sdB->setText(QString::fromLatin1(c.typed));
        // Called directly for this field; the second one is driven through its signal below, since
        // setText does not emit editingFinished.
        w->sdBExit();
        EXPECT_EQ(w->sldB->value(), c.position) << c.typed;
        // The field is rewritten too: after typing 200 it reads 150, so field and slider cannot
        // disagree.
        EXPECT_EQ(w->sdB->text(), QString::number(c.position));
        w->sdb2->setText(QString::fromLatin1(c.typed));
        emit w->sdb2->editingFinished();
        EXPECT_EQ(w->sldb2->value(), c.position) << c.typed;
    }
    // The slider writes its position into the field; Standard is 89 for both.
    w->sldB->setValue(120);
    EXPECT_EQ(w->sdB->text(), QStringLiteral("120"));
    // At this point the sliders stand at 120 and 77, so one click has to move both.
    w->btDefault->click();
    EXPECT_EQ(w->sldB->value(), 89);
    EXPECT_EQ(w->sldb2->value(), 89);
    EXPECT_EQ(w->sldB->minimum(), 50);
    EXPECT_EQ(w->sldB->maximum(), 150);
    EXPECT_EQ(w->sldB->pageStep(), 5);
}

TEST_F(NormalizeWizard, MaximumAndRemoveOptionsSwitchTheTargetOff)
{
    // The option is a pointer to member, so one loop can click different buttons of the form.
    // Force stays available with the maximum options, as GainToolSwitches adds -s r to them as
    // well; under undo it has no effect and is disabled.
    struct Case {
        QRadioButton* TWizardNormalizeForm::*option;
        bool target, force;
    } cases[] = {
        {&TWizardNormalizeForm::cTrackMax, false, true}, {&TWizardNormalizeForm::cTrackAuto, true, true},
        {&TWizardNormalizeForm::cAlbumMax, false, true}, {&TWizardNormalizeForm::cUndo, false, false},
        {&TWizardNormalizeForm::cAlbumAuto, true, true},
    };
    for (const Case& c : cases) {
        (w->*c.option)->click();
        EXPECT_EQ(w->sldB->isEnabled(), c.target) << (w->*c.option)->objectName().toStdString();
        EXPECT_EQ(w->sdB->isEnabled(), c.target);
        EXPECT_EQ(w->btDefault->isEnabled(), c.target);
        EXPECT_EQ(w->cForceRecalc->isEnabled(), c.force);
    }
    // The ReplayGain target follows its own pair of options, apart from the gain tool's.
    w->cUndoReplayGain->click();
    EXPECT_FALSE(w->sldb2->isEnabled());
    EXPECT_FALSE(w->sdb2->isEnabled());
    w->cReplayGainSet->click();
    EXPECT_TRUE(w->sldb2->isEnabled());
    // The clicks above count as a change, which is what makes leaving the dialog ask first.
    EXPECT_TRUE(w->DataChanged());
    // The page of each kind and what the dialog offers.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Wiedergabelautstärke normalisieren"));
    EXPECT_TRUE(w->btForward->isHidden());
    EXPECT_EQ(w->btDone->text(), QStringLiteral("Starten"));
    w->ShowInfo(NORMALIZE_MODE_GAINTOOL, QStringLiteral("Info"));
    EXPECT_EQ(w->PagecontrolN->currentWidget(), w->TabSheet2);
    EXPECT_EQ(w->lInfoMP3Gain->text(), QStringLiteral("Info"));
    w->ShowInfo(NORMALIZE_MODE_REPLAYGAIN, QStringLiteral("Info RG"));
    EXPECT_EQ(w->PagecontrolN->currentWidget(), w->TabSheet1);
}

TEST_F(NormalizeWizard, TheWarningIsShownOnceAndItsAnswersDecide)
{
    // Counts the runs across three forms. An answer has to be queued before the click, because the
    // question is asked and answered inside it.
    int runs = 0;
    w->OnStart = [&] { ++runs; };
    // Cancel: nothing runs, the dialog stays.
    questions->QueueAnswer(qbCancel);
    w->btDone->click();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(questions->Asked().size(), 1);
    EXPECT_TRUE(questions->Asked().last().Text.contains(QStringLiteral("\"Rückgängig\"-Funktion von Melomark")));
    // Cancel and No leave the setting on, so the next start asks again.
    EXPECT_TRUE(WarnNormalize());
    // No: the dialog closes without a run.
    questions->QueueAnswer(qbNo);
    w->btDone->click();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(w->result(), int(QDialog::Rejected));
    EXPECT_TRUE(WarnNormalize());
    // Yes: the run, and never the warning again.
    questions->QueueAnswer(qbYes);
    w->btDone->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    // Yes clears the stored setting and not just a flag of this form, which is why the second form
    // below starts without a question.
    EXPECT_FALSE(WarnNormalize());
    EXPECT_EQ(questions->Asked().size(), 3);

    auto* second = CreateMmkForm<TWizardNormalizeForm>(nullptr);
    second->OnStart = [&] { ++runs; };
    second->btDone->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(questions->Asked().size(), 3);
    delete second;

    // A job that asks for no warning gets none, and the setting stays.
    SetWarnNormalize(true);
    // The setting was switched back on just before, so the silence of this form can come from Warn
    // alone.
    auto* quiet = CreateMmkForm<TWizardNormalizeForm>(nullptr);
    quiet->Warn = false;
    quiet->OnStart = [&] { ++runs; };
    quiet->btDone->click();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(questions->Asked().size(), 3);
    EXPECT_TRUE(WarnNormalize());
    delete quiet;
}

TEST_F(NormalizeWizard, SettingsOnlyKeepsTheOptionsAndRunsNothing)
{
    int runs = 0;
    w->OnStart = [&] { ++runs; };
    // In this mode btDone stores the options and closes without calling OnStart. No question comes
    // either, although SetUp left the warning on, and the result is Rejected, which a caller
    // cannot mistake for a started run.
    w->SettingsOnly = true;
    w->cTrackMax->click();
    w->cOnlyMissingMp3Gain->setChecked(true);
    // Choosing cUndoReplayGain next disables this slider, yet its value must still be stored: 101
    // is expected back from the settings and in the new form.
    w->sldb2->setValue(101);
    w->cUndoReplayGain->click();
    w->btDone->click();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(questions->Asked().isEmpty());
    EXPECT_EQ(w->result(), int(QDialog::Rejected));
    TNormalizeSettings stored;
    stored.Load();
    EXPECT_TRUE(stored.MP3GTrackMax);
    EXPECT_FALSE(stored.MP3GAlbum);
    EXPECT_TRUE(stored.MP3GMissing);
    EXPECT_TRUE(stored.RGRemove);
    EXPECT_EQ(stored.RG, 101);
    // Reads the raw entry, which ties the section and key name down. With false as the default,
    // true can come from the stored value alone.
    EXPECT_TRUE(TDBRegistry::ReadBool(QStringLiteral("Normalize"), QStringLiteral("MP3GTrackMax"), false));
    // A new wizard shows what was kept.
    auto* again = CreateMmkForm<TWizardNormalizeForm>(nullptr);
    EXPECT_TRUE(again->cTrackMax->isChecked());
    // Loading a maximum option must also switch the target off, with no click to trigger it.
    EXPECT_FALSE(again->sldB->isEnabled());
    EXPECT_TRUE(again->cUndoReplayGain->isChecked());
    EXPECT_EQ(again->sldb2->value(), 101);
    const TNormalizeOptions o = again->Options(NORMALIZE_MODE_GAINTOOL);
    EXPECT_TRUE(o.NoClipping);
    EXPECT_FALSE(o.AlbumGain);
    EXPECT_TRUE(o.OnlyMissing);
    EXPECT_TRUE(again->Options(NORMALIZE_MODE_REPLAYGAIN).Undo);
    delete again;
}

TEST_F(NormalizeWizard, ProgressShowsElapsedAndRemainingTime)
{
    // From here the clock moves just by StepWindowClock, so the times below are exact. It is set
    // before the job starts so that start and steps are measured on the same clock.
    SetWindowClockStepped(true);
    w->Warn = false;
    QString during;
    // Runs inside the click on btDone, so these checks see the form in the middle of the job:
    // progress page in front, button disabled, job flag set.
    w->OnStart = [&] {
        EXPECT_EQ(w->PagecontrolN->currentWidget(), w->tsProgress);
        EXPECT_FALSE(w->btDone->isEnabled());
        // No file is done yet, so there is nothing to estimate from.
        EXPECT_EQ(w->lRemaining->text(), QStringLiteral("(unbekannt)"));
        EXPECT_TRUE(IsJobRunning());
        // Time passes before the report: 5 of 10 files after 10 seconds gives an elapsed time of
        // 00:00:10 and a first estimate.
        StepWindowClock(10000);
        w->Progress(5, 10);
        during = w->lElapsed->text() + QLatin1Char('|') + w->lRemaining->text();
        EXPECT_EQ(w->ProgressBar1->value(), 5);
        EXPECT_EQ(w->ProgressBar1->maximum(), 10);
        // The refresh timer shows the time going on between files.
        StepWindowClock(5000);
        // 10 and 5 seconds make 15, with no call to Progress in between.
        EXPECT_EQ(w->lElapsed->text(), QStringLiteral("00:00:15"));
        w->Progress(0, 10);
        EXPECT_EQ(w->ProgressBar1->value(), 0);
    };
    w->btDone->click();
    EXPECT_TRUE(during.startsWith(QStringLiteral("00:00:10|"))) << during.toStdString();
    EXPECT_NE(during.section(QLatin1Char('|'), 1), QStringLiteral("(unbekannt)")) << during.toStdString();
    // The last report was 0 of 10, so the form itself fills the bar once OnStart returns. It also
    // resets LastPosition, stops the timer and clears the job flag, ready for another run.
    EXPECT_EQ(w->ProgressBar1->value(), w->ProgressBar1->maximum());
    EXPECT_EQ(w->LastPosition, -1);
    EXPECT_FALSE(w->RefreshTimesTimer->Enabled());
    EXPECT_FALSE(IsJobRunning());
}

TEST_F(NormalizeWizard, CancelAskedAboutAndDeclinedLeavesTheJobAsItWas)
{
    int cancels = 0;
    w->OnCancel = [&] { ++cancels; };
    w->cTrackAuto->click(); // something changed: leaving is asked about
    questions->QueueAnswer(qbNo);
    w->btCancel->click();
    EXPECT_EQ(questions->Asked().size(), 1);
    EXPECT_EQ(cancels, 0);
    // The change is still there after the No, so the second click asks again; just this Yes
    // reaches OnCancel and closes the form.
    questions->QueueAnswer(qbYes);
    w->btCancel->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(w->result(), int(QDialog::Rejected));
}
