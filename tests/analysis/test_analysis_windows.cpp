// The analysis windows: the spectrum window (tabs per channel, two files,
// zoom, saving, cancelling, the excerpt hint), the error-search wizard and
// the checksum dialog with progress and Cancel.
#include "AnalysisTestSupport.h"

#include "analysis/ui/RecalcMD5Form.h"
#include "analysis/ui/ShowSpectrumForm.h"
#include "analysis/ui/WizardSearchMusicErrorsForm.h"
#include "core/AppFolders.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QThread>

using namespace analysistest;

namespace {


// Pumps the event loop until no analysis is running. ShowFile returns while the work is still
// going on, so a test that checks tabs or images must call this first. On timeout it returns false
// instead of hanging, and callers wrap it in ASSERT_TRUE so that nothing is checked on a
// half-finished window.
bool WaitIdle(TShowSpectrumForm* w, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (w->RunningAnalyses() > 0) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    // One more pass after the counter has reached zero, so that events still queued at that moment
    // are handled before the caller looks at the window.
    QCoreApplication::processEvents();
    return true;
}

struct SpectrumWindowTest : ::testing::Test {
    QString stereo;
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so neither the connection nor the file is set up and the
        // test body does not run. A failed ASSERT further down keeps the body from running too, so
        // tests may rely on stereo being a usable path.
        if (!HaveTools())
            GTEST_SKIP() << "sox, lame, flac or ffmpeg missing";
        ASSERT_TRUE(OpenConnection());
        // The hint counts its showings: start with it shown once already.
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("ShowFQHintCount"), 1);
        stereo = SinesWav();
        ASSERT_FALSE(stereo.isEmpty());
    }
};

} // namespace

TEST(SpectrumPath, ShortenedInTheMiddle)
{
    // A fixed 6 units per character makes the result independent of installed fonts. The path has
    // 71 characters, or 426 units: it fits 1000 unchanged, while 300 leaves room for 50 characters
    // and forces a cut that keeps the start and the file name.
    auto width = [](const QString& s) { return int(s.size()) * 6; };
    const QString path = QStringLiteral("/home/anna/Musik/Sammlung/Jazz/Miles Davis/Kind of Blue/01 So What.flac");
    EXPECT_EQ(TShowSpectrumForm::ShortenPathToWidth(path, 1000, width), path);
    const QString s = TShowSpectrumForm::ShortenPathToWidth(path, 300, width);
    EXPECT_LE(s.size() * 6, 300);
    EXPECT_TRUE(s.startsWith(QStringLiteral("/ho..."))) << s.toStdString();
    EXPECT_TRUE(s.endsWith(QStringLiteral("01 So What.flac"))) << s.toStdString();
    // Passes stop at 30 characters even when the text is still too wide.
    EXPECT_LE(TShowSpectrumForm::ShortenPathToWidth(path, 10, width).size(), 30);
}

TEST_F(SpectrumWindowTest, StereoSplitShowsTwoChannelTabsAndZoomKeepsItsLimits)
{
    Answers answers;
    QPointer<TShowSpectrumForm> w = CreateMmkForm<TShowSpectrumForm>();
    // Set before ShowFile, because the analysis started there decides how many channel tabs
    // appear: two for this stereo file.
    w->Options.SplitChannels = true;
    w->show();
    ASSERT_TRUE(w->ShowFile(stereo, 1, false));
    // These two checks must come before WaitIdle. Once events are processed the analysis may
    // finish and switch the input back on.
    EXPECT_FALSE(w->acSaveAs->isEnabled()); // input is off while it works
    EXPECT_TRUE(w->btCancel->isVisible());
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(w->VisibleChannelTabs(), 2);
    EXPECT_EQ(w->PageControl1->tabText(0), QStringLiteral("Kanal 1"));
    EXPECT_EQ(w->Images[0]->pixmap().size(), QSize(800, 600));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Frequenzspektrum von sines.wav"));
    EXPECT_EQ(w->StatusText(2), stereo);
    EXPECT_TRUE(w->StatusText(0).endsWith(QStringLiteral(" kbps")));
    EXPECT_TRUE(w->acSaveAs->isEnabled());
    EXPECT_FALSE(w->FullLoad());
    EXPECT_TRUE(w->HintVisible()); // a part was loaded
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("ShowFQHintCount"), 0), 2);
    // Showing the hint raised the stored count from 1 to 2. Closing it writes 99 instead of adding
    // one.
    w->HintClosed();
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("ShowFQHintCount"), 0), 99);

    // Five steps up from 4.0 must end at exactly 5.0, and two steps down from 0.5 at exactly 0.25.
    // The label size follows the zoom: 800 x 600 times 5.0 is 4000 x 3000.
    w->SetZoom(4.0);
    for (int i = 0; i < 5; ++i)
        w->ZoomIn();
    EXPECT_DOUBLE_EQ(w->Zoom(), 5.0);
    EXPECT_EQ(w->Images[0]->size(), QSize(4000, 3000));
    w->SetZoom(0.5);
    w->ZoomOut();
    w->ZoomOut();
    EXPECT_DOUBLE_EQ(w->Zoom(), 0.25);
    w->ac100->trigger();
    EXPECT_DOUBLE_EQ(w->Zoom(), 1.0);

    // Saving: "picture.png" gets JPEG data, "picture.BMP" a bitmap.
    const QString dir = mmktest::FreshDir(QStringLiteral("spectrum-save"));
    // The file name has to be queued before the trigger, since the action asks for it while
    // trigger() runs. Each save uses up one queued name.
    answers.service->QueueFile(dir + QStringLiteral("/picture.png"));
    w->acSaveAs->trigger();
    answers.service->QueueFile(dir + QStringLiteral("/picture.BMP"));
    w->acSaveAs->trigger();
    QFile png(dir + QStringLiteral("/picture.png")), bmp(dir + QStringLiteral("/picture.BMP"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // The first two bytes tell the format whatever the extension says: FF D8 opens a JPEG stream,
    // BM a Windows bitmap. The upper-case extension must be recognised as well.
    EXPECT_EQ(png.read(2), QByteArray("\xFF\xD8", 2));
    EXPECT_EQ(bmp.read(2), QByteArray("BM"));

    // F5 loads the whole file.
    w->acReload->trigger();
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_TRUE(w->FullLoad());
    w->close();
    // The window is released by a deferred delete, which needs this flush to take effect. The
    // QPointer then turns null by itself, so the test must not delete the window.
    FlushDeletes();
    EXPECT_TRUE(w.isNull()); // frees itself
}

TEST_F(SpectrumWindowTest, EscCancelsTheAnalysisThenClosesTheWindow)
{
    Answers answers;
    QPointer<TShowSpectrumForm> w = CreateMmkForm<TShowSpectrumForm>();
    w->show();
    ASSERT_TRUE(w->ShowFile(stereo, 1, true));
    // reject() has two meanings. With an analysis running it only requests the cancel and disables
    // the button, so a second request cannot be clicked; with none running it closes the window.
    w->reject(); // Esc while it works: cancel, stay open
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->btCancel->isEnabled());
    // Cancelling is a request, not an immediate stop, so the test still waits for the analysis to
    // end. Only then is it certain that the cancelled run added no tabs.
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_EQ(w->VisibleChannelTabs(), 0);
    w->reject();
    FlushDeletes();
    EXPECT_TRUE(w.isNull());
}

TEST_F(SpectrumWindowTest, TwoFilesWithOneMissing)
{
    Answers answers;
    QPointer<TShowSpectrumForm> w = CreateMmkForm<TShowSpectrumForm>();
    w->show();
    const QString missing = WorkDir() + QStringLiteral("/not-here.mp3");
    w->ShowTwoFiles(missing, stereo, true);
    // The message is checked before waiting, so it has to be raised inside ShowTwoFiles itself.
    // The missing file does not stop the other one from being analysed.
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("Die angegebene Datei \"%1\" existiert nicht.").arg(missing)});
    ASSERT_TRUE(WaitIdle(w));
    EXPECT_TRUE(w->TwoFileMode());
    EXPECT_FALSE(w->acSaveAs->isEnabled());
    // Images 6 and 7 belong to the first and second file here. The missing first file leaves its
    // image hidden, and the second keeps its half height of 300 instead of taking all 600.
    EXPECT_TRUE(w->Images[6]->isHidden());
    EXPECT_FALSE(w->Images[7]->isHidden());
    EXPECT_EQ(w->Images[7]->pixmap().size(), QSize(800, 300));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Frequenzspektrum von zwei Dateien"));
    w->close();
    QCoreApplication::processEvents();

    // One missing file alone: the error, and the window closes.
    Answers again;
    QPointer<TShowSpectrumForm> single = CreateMmkForm<TShowSpectrumForm>();
    single->show();
    // A false return goes with the window closing and freeing itself, so a caller must not use the
    // pointer after the pending deletes have run.
    EXPECT_FALSE(single->ShowFile(missing, 1, false));
    FlushDeletes();
    EXPECT_TRUE(single.isNull());
    EXPECT_EQ(again.Texts().size(), 1);
}

namespace {

struct AnalysisWizard : LibraryTest {};

} // namespace

TEST_F(AnalysisWizard, ErrorSearchRunsWithProgressAndTellsTheResult)
{
    // The parts add up to 60 + 0.08 + 179.92 = 240 s, the length given to the title below. A
    // mismatch of more than 2 s would be rated as a length error and hide the dropout.
    const QString gap80 = FlacFixture(QStringLiteral("gap80.flac"), {SineFor(60), SilenceFor(0.08), SineFor(179.92)});
    const QString clean = FlacFixture(QStringLiteral("clean30.flac"), {SineFor(30)});
    Title(1, 10, gap80, 240);
    Title(2, 10, clean, 30);
    Answers answers;
    // Written before the form is created, because the box takes its state from this value. The run
    // stores the box back, which is why the value reads false at the end.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("ForceAnalyze"), true);
    auto* w = CreateMmkForm<TWizardSearchMusicErrorsForm>();
    EXPECT_TRUE(w->cForceRecalc->isChecked());
    EXPECT_FALSE(w->cSuspend->isChecked());
    w->show();
    QStringList seen;
    w->OnFileStarted = [&](const QString& f) {
        seen << f;
        EXPECT_EQ(w->GetActivePageIndex(), 1); // the progress page
        EXPECT_TRUE(IsJobRunning());
    };
    w->cForceRecalc->setChecked(false);
    // click() returns only when the whole run is over, so the checks below need no waiting.
    // OnFileStarted is called from inside this call and may use the test's locals.
    w->WizFinish->click(); // "Starten"
    EXPECT_EQ(seen, (QStringList{gap80, clean}));
    EXPECT_EQ(w->lChecked->text(), QStringLiteral("2"));
    EXPECT_EQ(w->lErrors->text(), QStringLiteral("1"));
    EXPECT_EQ(w->ProgressBar1->value(), 2);
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("Prüflauf Beendet.\n2 Dateien überprüft, einen Fehler gefunden.")});
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ForceAnalyze"), true));
    // Each row reads trackid|quality. Track 1 has a dropout and gets 1, track 2 was checked
    // without a finding and gets 0; null would mean never analysed.
    EXPECT_EQ(Column(QStringLiteral("select trackid, quality from title order by trackid")), (QStringList{"1|1", "2|0"}));
    delete w;
}

TEST_F(AnalysisWizard, CancelAsksAndStopsTheRun)
{
    const QString clean = FlacFixture(QStringLiteral("clean30.flac"), {SineFor(30)});
    // Each track gets a file of its own, since an outcome is stored for every title that shares a
    // file name. With one common file the untouched tracks could not stay null.
    for (int i = 1; i <= 3; ++i)
        Title(i, 10, CopyOf(clean, QStringLiteral("clean30-%1.flac").arg(i)), 30);
    Answers answers;
    auto* w = CreateMmkForm<TWizardSearchMusicErrorsForm>();
    w->TrackIds = {1, 2, 3};
    w->show();
    w->OnFileStarted = [&](const QString&) {
        // The label already shows 2 when the second file starts, so the cancel arrives before that
        // file has a result. The final message therefore counts two files, while only track 1 has
        // a stored quality.
        if (w->lChecked->text() == QStringLiteral("2")) {
            answers.service->QueueAnswer(qbNo);
            w->WizCancel->click(); // "No": the run goes on
            answers.service->QueueAnswer(qbYes);
            w->WizCancel->click();
        }
    };
    w->WizFinish->click();
    const QStringList texts = answers.Texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Möchten Sie die Verarbeitung wirklich abbrechen?"));
    EXPECT_EQ(texts[2], QStringLiteral("Prüflauf abgebrochen.\n2 Dateien überprüft, keine Fehler gefunden."));
    EXPECT_TRUE(w->RunCancelled());
    // The handler must be gone once the run ends, or a later cancel would reach into a wizard that
    // is about to be deleted.
    EXPECT_FALSE(HasJobCancelHandler());
    EXPECT_EQ(Column(QStringLiteral("select quality from title order by trackid")), (QStringList{"0", "null", "null"}));
    delete w;

    // Before a run, Cancel closes at once.
    auto* idle = CreateMmkForm<TWizardSearchMusicErrorsForm>();
    idle->show();
    idle->WizCancel->click();
    EXPECT_FALSE(idle->isVisible());
    EXPECT_EQ(idle->result(), QDialog::Rejected);
    delete idle;
}

TEST_F(AnalysisWizard, ChecksumDialogRunsListsFailuresAndCanBeStopped)
{
    const QString clean = FlacFixture(QStringLiteral("clean30.flac"), {SineFor(30)});
    Title(1, 10, clean, 30);
    Title(2, 10, WorkDir() + QStringLiteral("/no-such-file.flac"), 30);
    Answers answers;
    auto* d = CreateMmkForm<TRecalcMD5Form>();
    QStringList opened;
    // Replaces the opening of the error list, so the test records the path and nothing is started
    // on the desktop.
    d->OpenErrorFile = [&](const QString& p) { opened << p; };
    EXPECT_TRUE(d->cMiss->isChecked());
    d->show();
    d->btnOK->click();
    // The run happens inside click(). Track 2 names a file that does not exist, so it counts as
    // failed without ending the run.
    EXPECT_EQ(d->LastOutcome().Computed, 1);
    EXPECT_EQ(d->LastOutcome().Failed, 1);
    const QString errors = GetApplicationDataFolder() + QStringLiteral("CalcMD5err.txt");
    EXPECT_EQ(opened, QStringList{errors});
    QFile f(errors);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("no-such-file.flac")));
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("Berechnung beendet. 1 Titel neu berechnet, 1 konnten nicht analysiert werden (Datei nicht im Zugriff?).")});
    EXPECT_EQ(FirstRow(QStringLiteral("select length(md5sum) from title where trackid = 1")), QStringLiteral("32"));
    EXPECT_TRUE(d->isVisible()); // it can run again
    EXPECT_TRUE(d->btnOK->isEnabled());

    // Cancel during a run stops the engine; closing is refused meanwhile.
    for (int i = 3; i <= 40; ++i)
        Title(i, 10, clean, 30);
    d->cAll->setChecked(true);
    int steps = 0;
    d->OnProgressStep = [&](int, int) {
        // At the second step reject() must leave the dialog open, while the Cancel button stops
        // the engine. With 40 titles in the library, a total below 40 proves the early stop.
        if (++steps == 2) {
            d->reject();
            EXPECT_TRUE(d->isVisible());
            d->btnCancel->click();
        }
    };
    d->btnOK->click();
    EXPECT_LT(d->LastOutcome().Computed + d->LastOutcome().Failed, 40);
    EXPECT_TRUE(d->isVisible());
    // The user's edit stays open through the run.
    GlobalConnection->BeginTrans();
    d->OnProgressStep = nullptr;
    d->btnOK->click();
    // A depth of 1 is the transaction begun above: the run has neither committed nor rolled back
    // the edit it was started in.
    EXPECT_EQ(GlobalConnection->SavepointDepth, 1);
    // The same button that stops a run closes the dialog when none is active.
    d->btnCancel->click();
    EXPECT_FALSE(d->isVisible());
    delete d;
}
