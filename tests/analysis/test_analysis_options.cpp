// The stored options of the spectrum window and the cut-off analysis, and the
// dialogs that edit them: how an excerpt is shown and stored, the checks,
// the question on closing with changes, and the album jobs' option dialogs.
#include "AnalysisTestSupport.h"

#include "analysis/AnalysisOptions.h"
#include "analysis/SearchBPMThread.h"
#include "analysis/ui/ExcerptControls.h"
#include "analysis/ui/SearchBPMOptionsForm.h"
#include "analysis/ui/SearchMaxFrequencyForm.h"
#include "analysis/ui/SpectrumSettingsForm.h"
#include "analysis/ui/TriggerFrequencySettingsForm.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace analysistest;


TEST(ExcerptFields, SpectrumAndCutoffDialogsShowTheStoredValues)
{
    // The sign of the stored start chooses the unit. A negative start is a percentage and the stop
    // is the duration itself: -25 and 45 show 25 percent and 45 seconds. Otherwise the stop is an
    // end position: 90 - 30 = 60. 0 and 0 mean the entire file, with 20 percent and 60 seconds
    // filled in.
    const struct {
        int start, stop;
        bool entire;
        int fStart;
        bool percent;
        int duration;
    } spectrum[] = {
        {-25, 45, false, 25, true, 45},
        {30, 90, false, 30, false, 60},
        {0, 0, true, 20, true, 60},
    };
    for (const auto& c : spectrum) {
        const TExcerptFields f = SpectrumExcerptFields(c.start, c.stop);
        EXPECT_EQ(f.EntireFile, c.entire);
        EXPECT_EQ(f.Start, c.fStart);
        EXPECT_EQ(f.Percent, c.percent);
        EXPECT_EQ(f.Duration, c.duration) << c.start << " " << c.stop;
    }
    // The same encoding with a minimum: 40 - 30 = 10 is raised to 20. An end of 0 is exempt from
    // it and gives 0, not a negative duration.
    const struct {
        int start, stop;
        int fStart;
        bool percent;
        int duration;
    } trigger[] = {
        {-20, 60, 20, true, 60},
        {30, 90, 30, false, 60},
        {30, 40, 30, false, 20}, // at least 20
        {30, 0, 30, false, 0},   // an end of 0 shows 0
    };
    for (const auto& c : trigger) {
        const TExcerptFields f = TriggerExcerptFields(c.start, c.stop);
        EXPECT_FALSE(f.EntireFile);
        EXPECT_EQ(f.Start, c.fStart);
        EXPECT_EQ(f.Percent, c.percent);
        EXPECT_EQ(f.Duration, c.duration) << c.start << " " << c.stop;
    }
    int s = 1, e = 1;
    // The way back from fields to stored values: percent negates the start and keeps the duration,
    // seconds store 10 + 30 = 40 as the end, and the entire file overrides both fields with 0.
    ExcerptValues(TExcerptFields{false, 10, true, 30}, s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(-10, 30));
    ExcerptValues(TExcerptFields{false, 10, false, 30}, s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(10, 40));
    ExcerptValues(TExcerptFields{true, 10, false, 30}, s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 0));
    // Durations of 0 and 20 pass, 10 does not; 101 only in seconds.
    EXPECT_EQ(CheckExcerptFields({false, 10, true, 10}), 2);
    // The result names the field at fault: 0 for none, 1 for the start, 2 for the duration.
    EXPECT_EQ(CheckExcerptFields({false, 10, true, 0}), 0);
    EXPECT_EQ(CheckExcerptFields({false, 10, true, 20}), 0);
    EXPECT_EQ(CheckExcerptFields({false, 101, true, 20}), 1);
    EXPECT_EQ(CheckExcerptFields({false, 101, false, 20}), 0);
}

TEST(SpectrumOptions, StoredValuesAreCheckedAndKeptSigned)
{
    ASSERT_TRUE(OpenConnection());
    TSpectrumOptions o;
    // Width and height are pulled to the nearest limit, 300 to 400 and 2000 to 1536. The unknown
    // FFT value becomes 0x80000003, the same one FFTOfIndex returns for an index of -1.
    o.Width = 300;
    o.Height = 2000;
    o.FFT = 0x80000009u;
    o.Check();
    EXPECT_EQ(o.Width, 400);
    EXPECT_EQ(o.Height, 1536);
    EXPECT_EQ(o.FFT, 0x80000003u);
    o.StartPosSec = 30;
    o.StopPosSec = 90;
    o.FFT = 0x80000005u;
    o.Save();
    // The registry keeps a signed 32-bit integer: 0x80000005 is 2147483653, less 4294967296 gives
    // -2147483643. Loading has to turn it back into the same unsigned value.
    EXPECT_EQ(TDBRegistry::ReadInteger(QStringLiteral("Settings\\SpectrumAnalyzer"), QStringLiteral("FFT"), 0), -2147483643);
    TSpectrumOptions back;
    back.Load();
    EXPECT_EQ(back.FFT, 0x80000005u);
    EXPECT_EQ(back.StartPosSec, 30);
    EXPECT_EQ(back.StopPosSec, 90);
    EXPECT_EQ(TSpectrumOptions::FFTIndex(0x80000000u), 0);
    EXPECT_EQ(TSpectrumOptions::FFTOfIndex(-1), 0x80000003u);
    TSpectrumOptions reset;
    // Saving an untouched object puts the defaults back, as the stored options outlive this test.
    reset.Save();
}

TEST(SpectrumSettingsDialog, FieldsChecksAndTheQuestionOnClosing)
{
    ASSERT_TRUE(OpenConnection());
    // Collects the texts of messages and questions and supplies the queued replies, so no real
    // message box has to be answered.
    Answers answers;
    auto* d = CreateMmkForm<TSpectrumSettingsForm>();
    TSpectrumOptions o;
    o.StartPosSec = -25;
    o.StopPosSec = 45;
    d->SetOptions(o);
    EXPECT_TRUE(d->Excerpt->cPart->isChecked());
    EXPECT_EQ(d->Excerpt->sStart->text(), QStringLiteral("25"));
    EXPECT_EQ(d->Excerpt->cUnit->currentText(), QStringLiteral("Prozent"));
    EXPECT_EQ(d->Excerpt->sDuration->text(), QStringLiteral("45"));
    EXPECT_EQ(d->cResolution->currentText(), QStringLiteral("1024 Werte"));
    // Filling the fields from the options must not count as a change, or closing an untouched
    // dialog would ask about saving.
    EXPECT_FALSE(d->Changed());
    // Seconds 10 + 30 store 10 and 40; percent 10 + 30 store -10 and 30.
    d->Excerpt->cUnit->setCurrentIndex(0);
    d->Excerpt->sStart->setText(QStringLiteral("10"));
    d->Excerpt->sDuration->setText(QStringLiteral("30"));
    TSpectrumOptions taken;
    d->GetOptions(taken);
    EXPECT_EQ(std::make_pair(taken.StartPosSec, taken.StopPosSec), std::make_pair(10, 40));
    // Changing the unit leaves the numbers 10 and 30 in the fields. Only their meaning changes,
    // and with it the stored pair.
    d->Excerpt->cUnit->setCurrentIndex(1);
    d->GetOptions(taken);
    EXPECT_EQ(std::make_pair(taken.StartPosSec, taken.StopPosSec), std::make_pair(-10, 30));
    // "Prozent" keeps the start within 0..100.
    d->Excerpt->cUnit->setCurrentIndex(0);
    d->Excerpt->sStart->setText(QStringLiteral("250"));
    d->Excerpt->cUnit->setCurrentIndex(1);
    EXPECT_EQ(d->Excerpt->sStart->text(), QStringLiteral("100"));
    // Checks: a duration of 10 and a width of 500 are refused, the field marked.
    d->Excerpt->sDuration->setText(QStringLiteral("10"));
    EXPECT_FALSE(d->CheckValues());
    EXPECT_TRUE(d->Excerpt->sDuration->property("markedInvalid").toBool());
    d->Excerpt->sDuration->setText(QStringLiteral("20"));
    // Editing the field removes the mark at once, without another call of CheckValues.
    EXPECT_FALSE(d->Excerpt->sDuration->property("markedInvalid").toBool());
    d->sWidth->setText(QStringLiteral("500"));
    EXPECT_FALSE(d->CheckValues());
    d->sWidth->setText(QStringLiteral("800"));
    d->sHeight->setText(QStringLiteral("2048"));
    EXPECT_TRUE(d->CheckValues());
    // The full list is compared: one message for each of the two refusals, none for the check that
    // passed.
    EXPECT_EQ(answers.Texts(), (QStringList{"Bitte geben Sie einen gültigen Wert ein!", "Bitte geben Sie einen gültigen Wert ein!"}));
    // The whole file makes the excerpt fields read-only and the unit unavailable.
    d->Excerpt->cEntireFile->setChecked(true);
    // The start field is made read-only, not disabled, while the unit box is disabled. The two
    // states have to be queried differently.
    EXPECT_TRUE(d->Excerpt->sStart->isReadOnly());
    EXPECT_FALSE(d->Excerpt->cUnit->isEnabled());
    // Closing with changes asks; Cancel keeps it open, No closes without values.
    d->show();
    // The reply must be queued before reject, as the question is asked and answered within that
    // call.
    answers.service->QueueAnswer(qbCancel);
    d->reject();
    EXPECT_TRUE(d->isVisible());
    answers.service->QueueAnswer(qbNo);
    d->reject();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(answers.Texts().last(), QStringLiteral("Möchten Sie die Änderungen speichern?"));
    // Closing only hides the dialog, which is why its state could still be read. The test owns it
    // and deletes it itself.
    delete d;
}

TEST(SpectrumSettingsDialog, DefaultsComeFromTheCutoffWindow)
{
    ASSERT_TRUE(OpenConnection());
    Answers answers;
    TTriggerFrequencyOptions t;
    // Despite its name, Duration holds the end position when the start is in seconds: 30 to 40 is
    // an excerpt of 10 seconds.
    t.Start = 30;
    t.Duration = 40;
    t.Tolerance = 250;
    t.Save();
    auto* d = CreateMmkForm<TSpectrumSettingsForm>();
    d->SetOptions(TSpectrumOptions());
    d->Button1Click();
    EXPECT_TRUE(d->Excerpt->cPart->isChecked());
    EXPECT_EQ(d->Excerpt->sStart->text(), QStringLiteral("30"));
    EXPECT_EQ(d->Excerpt->cUnit->currentText(), QStringLiteral("Sekunden"));
    // The 10 seconds come out as 20, as the cut-off excerpt is raised to its minimum when it is
    // turned into fields.
    EXPECT_EQ(d->Excerpt->sDuration->text(), QStringLiteral("20"));
    // Values brought in by the button count as changes, unlike those set through SetOptions, so
    // closing would ask about them.
    EXPECT_TRUE(d->Changed());
    delete d;
    TTriggerFrequencyOptions().Save();
}

TEST(TriggerFrequencyDialog, LoadsDefaultsAndSaves)
{
    ASSERT_TRUE(OpenConnection());
    Answers answers;
    TTriggerFrequencyOptions().Save(); // -20, 60, 250
    auto* d = CreateMmkForm<TTriggerFrequencySettingsForm>();
    d->LoadValues();
    EXPECT_TRUE(d->Excerpt->cPart->isChecked());
    EXPECT_EQ(d->Excerpt->sStart->text(), QStringLiteral("20"));
    EXPECT_EQ(d->Excerpt->cUnit->currentText(), QStringLiteral("Prozent"));
    EXPECT_EQ(d->sBitrateTolerance->text(), QStringLiteral("250"));
    EXPECT_FALSE(d->Changed());
    // Index 0 is seconds and index 1 percent. The unit is switched first, so the 30 entered next
    // is taken as seconds.
    d->Excerpt->cUnit->setCurrentIndex(0);
    d->Excerpt->sStart->setText(QStringLiteral("30"));
    d->Excerpt->sDuration->setText(QStringLiteral("60"));
    EXPECT_TRUE(d->Changed());
    d->Save();
    TTriggerFrequencyOptions o;
    o.Load();
    EXPECT_EQ(o.Start, 30);
    // Stored is the end, 30 + 60 = 90, and not the 60 typed into the field.
    EXPECT_EQ(o.Duration, 90);
    d->btnDefaultClick();
    // The button fills in a tolerance of 200, whereas a default options object carries 250. The
    // two sets of defaults must not be taken for one.
    EXPECT_EQ(d->sBitrateTolerance->text(), QStringLiteral("200"));
    d->Save();
    o.Load();
    EXPECT_EQ(std::make_tuple(o.Start, o.Duration, o.Tolerance), std::make_tuple(-20, 60, 200));
    // The whole file: 0 and 0.
    d->Excerpt->cEntireFile->setChecked(true);
    d->Save();
    o.Load();
    EXPECT_EQ(std::make_pair(o.Start, o.Duration), std::make_pair(0, 0));
    delete d;
    // Later tests read the same stored options, so the defaults are written back.
    TTriggerFrequencyOptions().Save();
}

TEST(AlbumJobDialogs, CutoffOptionsKeepTheirOwnSettings)
{
    ASSERT_TRUE(OpenConnection());
    Answers answers;
    // The stored true is there to be ignored: the suspend box must come up unchecked all the same,
    // whereas process all follows its stored value.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("SuspendAfterSearch"), true);
    WriteReanalyzeAllTracks(true);
    auto* d = CreateMmkForm<TSearchMaxFrequencyForm>();
    EXPECT_TRUE(d->cProcessAll->isChecked());
    EXPECT_FALSE(d->cSuspend->isChecked()); // always unchecked at the start
    d->lInfo->setText(TSearchYearOptionsForm::InfoText(3, true));
    EXPECT_EQ(d->lInfo->text(), QStringLiteral("Es werden 3 Alben verarbeitet."));
    // Searching globally replaces the text about the selection. Unchecking it has to restore the
    // earlier text, so the dialog must remember it.
    d->cSearchGlobally->setChecked(true);
    EXPECT_EQ(d->lInfo->text(), QStringLiteral("Die gesamte Sammlung wird verarbeitet"));
    d->cSearchGlobally->setChecked(false);
    EXPECT_EQ(d->lInfo->text(), QStringLiteral("Es werden 3 Alben verarbeitet."));
    d->cProcessAll->setChecked(false);
    d->accept();
    // The choice is stored on accept, and the next dialog would start from it.
    EXPECT_FALSE(ReadReanalyzeAllTracks());
    delete d;
    // One item takes the singular sentence. The second argument selects the noun, true for albums
    // and false for titles.
    EXPECT_EQ(TSearchYearOptionsForm::InfoText(1, false), QStringLiteral("Es wird 1 Titel verarbeitet."));
}

TEST(AlbumJobDialogs, TempoOptionsRefuseWhatIsNoNumber)
{
    ASSERT_TRUE(OpenConnection());
    Answers answers;
    auto* d = CreateMmkForm<TSearchBPMOptionsForm>();
    EXPECT_EQ(d->sMin->text(), QStringLiteral("29"));
    EXPECT_EQ(d->sMax->text(), QStringLiteral("180"));
    d->show();
    d->sStartSec->setText(QStringLiteral("dreißig"));
    d->accept();
    EXPECT_TRUE(d->isVisible());
    // The message starts with the label of the field, which tells the user which of the inputs was
    // refused. The dialog stays open with nothing closed or lost.
    EXPECT_EQ(answers.Texts(), QStringList{"Start (Sekunden): Ungültiger Wert"});
    d->sStartSec->setText(QStringLiteral("45"));
    d->sMax->setText(QStringLiteral("160"));
    d->accept();
    EXPECT_FALSE(d->isVisible());
    TBPMSettings s;
    s.Load();
    // The duration was not edited and keeps its 120, while the two changed fields are stored.
    EXPECT_EQ(std::make_tuple(s.MaxBPM, s.BPMStart, s.BPMDuration), std::make_tuple(160, 45, 120));
    // The tempo job test expects 180, 30 and 120 as loaded values, so the 160 and 45 must not
    // remain stored.
    TBPMSettings().Save();
    delete d;
}
