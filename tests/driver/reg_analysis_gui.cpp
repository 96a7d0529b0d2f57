// The analysis windows in "mmkcli gui":
//   open TWizardSearchMusicErrorsForm [TRACKID,…] [--budget SECONDS]
//   open TRecalcMD5Form
//   open TShowSpectrumForm FILE [FILE2] [--full] [--split|--nosplit]
//   open TSpectrumSettingsForm          (OK stores the options)
//   open TTriggerFrequencySettingsForm  (OK with changes stores the window)
//   open TSearchMaxFrequencyForm [COUNT [albums]|--all]
//   open TSearchBPMOptionsForm [COUNT [albums]]
// Steps:
//   spectrum-wait [MS]          processes events until the analyses ended
//   error-search-progress POSITION TOTAL FINDINGS [SKIPPED [FILE]]
//                               the wizard's progress page as a run shows it
// Dumps: spectrum, spectrum-options, trigger-options, bpm-options, error-search, md5
#include "AnalysisCli.h"
#include "CliEngine.h"
#include "GuiDriver.h"

#include "analysis/AnalysisOptions.h"
#include "analysis/SearchBPMThread.h"
#include "analysis/ui/RecalcMD5Form.h"
#include "analysis/ui/SearchBPMOptionsForm.h"
#include "analysis/ui/SearchMaxFrequencyForm.h"
#include "analysis/ui/ShowSpectrumForm.h"
#include "analysis/ui/SpectrumSettingsForm.h"
#include "analysis/ui/TriggerFrequencySettingsForm.h"
#include "analysis/ui/WizardSearchMusicErrorsForm.h"
#include "analysis/AnalysisOptions.h"
#include "core/ProgramState.h"
#include "core/ui/RootForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QThread>

using CliEngine::Bit;

namespace {

// Searches from the run's current window up through its parents, then among the visible top-level
// windows. A step thus still finds its form when a dialog opened from it is in front. Only the
// second search demands visibility. The result is never null: without a match it throws and names
// the class.
template <class T>
T* Need(TGuiRun& run)
{
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* t = qobject_cast<T*>(w))
            return t;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(top); t && t->isVisible())
            return t;
    throw CliError(QStringLiteral("no %1 is open").arg(QLatin1String(T::staticMetaObject.className())));
}


// "12" → 12 titles; "3 albums" → 3 albums.
void FillInfo(TSearchYearOptionsForm* f, const QStringList& a)
{
    // Without arguments, or when the first one is not a number, the label keeps the text the form
    // gave it. Only the exact word "albums" selects albums; any other second word counts as
    // titles. The parameter type lets both option forms further down share this.
    if (a.isEmpty())
        return;
    bool ok = false;
    const int n = a[0].toInt(&ok);
    if (ok)
        f->lInfo->setText(TSearchYearOptionsForm::InfoText(n, a.value(1) == QLatin1String("albums")));
}

} // namespace

MMK_GUI_WINDOW("TWizardSearchMusicErrorsForm", "[TRACKID,…] [--budget SECONDS]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    // The windows here keep one order: library, language, form. UseStoredLanguage sets the default
    // locale, so it has to run before the form is built for the widgets to pick it up.
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TWizardSearchMusicErrorsForm>();
    // Ids from several arguments add up: "3,4 7" gives 3, 4, 7. The ++i in the budget branch
    // consumes the value, so it is not read as an id; a --budget at the very end yields 0.
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--budget")) {
            w->TimeBudgetSeconds = a.value(++i).toDouble();
            continue;
        }
        for (const QString& id : a[i].split(QLatin1Char(','), Qt::SkipEmptyParts))
            w->TrackIds << id.toInt();
    }
    // Set after the loop because the text depends on the final number of ids.
    w->LabelHint->setText(TWizardSearchMusicErrorsForm::HintText(int(w->TrackIds.size())));
    return w;
});

MMK_GUI_WINDOW("TRecalcMD5Form", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TRecalcMD5Form>();
    // The callback is called after this function has returned, so it keeps a pointer to the run's
    // output instead of a reference to a local. The run must outlive the form. The path is printed
    // as a row and nothing is opened from here.
    CliOut* out = &run.Out;
    w->OpenErrorFile = [out](const QString& path) { out->row({QStringLiteral("open"), path}); };
    return w;
});

MMK_GUI_WINDOW("TShowSpectrumForm", "FILE [FILE2] [--full] [--split|--nosplit]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    QStringList files;
    bool full = false;
    // Three states: -1 means neither option was given and leaves the form's own SplitChannels
    // alone, 0 and 1 override it. If both options are given, the later one wins.
    int split = -1;
    for (const QString& w : a) {
        if (w == QLatin1String("--full"))
            full = true;
        else if (w == QLatin1String("--split"))
            split = 1;
        else if (w == QLatin1String("--nosplit"))
            split = 0;
        else
            files << w;
    }
    // Tested before the form is created, so that a wrong call leaves no window behind.
    if (files.isEmpty())
        throw CliError(QStringLiteral("TShowSpectrumForm needs a file"));
    auto* w = CreateMmkForm<TShowSpectrumForm>();
    // The option has to be in place before a file is handed over below.
    if (split >= 0)
        w->Options.SplitChannels = split == 1;
    w->show();
    // With two names both go into one window; a third and later name is ignored. For a single
    // file, a false from ShowFile is reported as a missing file.
    if (files.size() > 1) {
        w->ShowTwoFiles(files[0], files[1], full);
    } else if (!w->ShowFile(files[0], 1, full)) {
        throw CliError(QStringLiteral("the file does not exist: %1").arg(files[0]));
    }
    return w;
});

MMK_GUI_WINDOW("TSpectrumSettingsForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TSpectrumSettingsForm>();
    TSpectrumOptions o;
    o.Load();
    // Check runs on the loaded values before the dialog gets to see them.
    o.Check();
    w->SetOptions(o);
    // The dialog is also the context object of the connection, so the captured pointer is not used
    // after the dialog is gone. Cancelling stores nothing.
    QObject::connect(w, &QDialog::accepted, w, [w] {
        TSpectrumOptions stored;
        // Loaded afresh at the moment of OK, then overlaid with the dialog's values. Options the
        // dialog does not fill in thus keep what is stored, instead of falling back to defaults.
        stored.Load();
        w->GetOptions(stored);
        stored.Save();
    });
    return w;
});

MMK_GUI_WINDOW("TTriggerFrequencySettingsForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TTriggerFrequencySettingsForm>();
    QObject::connect(w, &QDialog::accepted, w, [w] {
        // OK without a change leaves the stored settings untouched.
        if (w->Changed())
            w->Save();
    });
    return w;
});

MMK_GUI_WINDOW("TSearchMaxFrequencyForm", "[COUNT [albums]|--all]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TSearchMaxFrequencyForm>();
    // --all is recognised only as the first argument. With no arguments value(0) is empty, and
    // FillInfo returns at once.
    if (a.value(0) == QLatin1String("--all"))
        w->SetWholeCollection();
    else
        FillInfo(w, a);
    return w;
});

MMK_GUI_WINDOW("TSearchBPMOptionsForm", "[COUNT [albums]]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TSearchBPMOptionsForm>();
    // This window has no --all: the word is not a number, so FillInfo would leave the label as it
    // is.
    FillInfo(w, a);
    return w;
});

MMK_GUI_STEP("spectrum-wait", "[MS]", [](const QStringList& a, TGuiRun& run) {
    TShowSpectrumForm* w = Need<TShowSpectrumForm>(run);
    // The limit is in milliseconds, one minute by default. It covers all running analyses
    // together, not each one.
    const int limit = a.isEmpty() ? 60000 : a[0].toInt();
    QElapsedTimer t;
    t.start();
    // Processing events can close and delete the form. The QPointer then turns null and ends the
    // loop, where the plain pointer would dangle.
    QPointer<TShowSpectrumForm> alive(w);
    while (alive && alive->RunningAnalyses() > 0) {
        if (t.elapsed() > limit)
            throw CliError(QStringLiteral("the analysis did not end within %1 ms").arg(limit));
        // Handles events for at most about 20 ms, so the time limit is tested regularly. With
        // nothing pending it returns at once, and the short sleep below keeps the loop from using
        // a full core.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    // One more pass for events that were queued while the last analysis ended, so that a following
    // dump sees their effect.
    QCoreApplication::processEvents();
});

MMK_GUI_STEP("error-search-progress", "POSITION TOTAL FINDINGS [SKIPPED [FILE]]", [](const QStringList& a, TGuiRun& run) {
    auto* w = Need<TWizardSearchMusicErrorsForm>(run);
    // The numbers are set by hand and no search runs, which makes the page reproducible.
    TErrorSearchStats s;
    s.Position = int(CliIntArg(a, 0, "position"));
    s.Total = int(CliIntArg(a, 1, "total"));
    s.FilesWithFindings = int(CliIntArg(a, 2, "findings"));
    s.Skipped = a.size() > 3 ? int(CliIntArg(a, 3, "skipped")) : 0;
    // Times are counted in days; this is a fixed 83 seconds.
    s.ElapsedDays = 83.0 / 86400.0;
    // Time per file really analysed, times the files still to come. Skipped files are left out of
    // the divisor as they cost hardly any time. Position 50, total 100 and skipped 10 give 83 / 40
    // * 50 = 103.75 seconds. The max keeps the divisor at 1 or more when nothing or only skipped
    // files have been passed.
    s.RemainingDays = s.ElapsedDays / std::max(1, s.Position - s.Skipped) * (s.Total - s.Position);
    // The progress page is the wizard's last sheet, and the index counts from 0.
    w->SetActivePage(w->SheetCount() - 1);
    w->ShowStatistics(s);
    w->ShowFile(a.value(4));
});

MMK_GUI_DUMP("spectrum", "", [](const QStringList&, TGuiRun& run) {
    TShowSpectrumForm* w = Need<TShowSpectrumForm>(run);
    run.Out.row({QStringLiteral("spectrum"), QStringLiteral("zoom=%1").arg(w->Zoom()), QStringLiteral("twofiles=") + Bit(w->TwoFileMode()),
                 QStringLiteral("running=%1").arg(w->RunningAnalyses()), QStringLiteral("tabs=%1").arg(w->VisibleChannelTabs()),
                 QStringLiteral("full=") + Bit(w->FullLoad()), QStringLiteral("hint=") + Bit(w->HintVisible()), w->windowTitle()});
    for (int i = 0; i < 8; ++i) {
        QLabel* image = w->Images[i];
        // isHidden is true only for a label hidden explicitly. A label on a tab that is not in
        // front still counts as shown here, which isVisible would deny. The row gives the label's
        // size and then the pixmap's, so scaling can be seen.
        if (!image->isHidden())
            run.Out.row({QStringLiteral("image"), image->objectName(), QStringLiteral("%1x%2").arg(image->width()).arg(image->height()),
                         QStringLiteral("%1x%2").arg(image->pixmap().width()).arg(image->pixmap().height())});
    }
    // Tests whether the tab is offered at all, not whether it is the current one.
    for (int i = 0; i < 6; ++i)
        if (w->PageControl1->isTabVisible(i))
            run.Out.row({QStringLiteral("tab"), w->PageControl1->tabText(i)});
    for (int i = 0; i < 3; ++i)
        run.Out.row({QStringLiteral("status"), QString::number(i), w->StatusText(i)});
});

MMK_GUI_DUMP("spectrum-options", "", [](const QStringList&, TGuiRun& run) {
    // Reads the stored options, not an open dialog; edits that were not confirmed with OK do not
    // appear.
    TSpectrumOptions o;
    o.Load();
    // The cast through qint32 prints the mode as a signed number, so 0x80000002 appears as
    // -2147483646.
    run.Out.row({QStringLiteral("spectrum-options"), QStringLiteral("start=%1").arg(o.StartPosSec), QStringLiteral("stop=%1").arg(o.StopPosSec),
                 QStringLiteral("split=") + Bit(o.SplitChannels), QStringLiteral("fft=%1").arg(qint64(qint32(o.FFT))),
                 QStringLiteral("width=%1").arg(o.Width), QStringLiteral("height=%1").arg(o.Height)});
});

MMK_GUI_DUMP("trigger-options", "", [](const QStringList&, TGuiRun& run) {
    TTriggerFrequencyOptions o;
    o.Load();
    // The column named end carries the field Duration. The reanalyze flag is not part of these
    // options and is read by its own function.
    run.Out.row({QStringLiteral("trigger-options"), QStringLiteral("start=%1").arg(o.Start), QStringLiteral("end=%1").arg(o.Duration),
                 QStringLiteral("tolerance=%1").arg(o.Tolerance), QStringLiteral("reanalyze=") + Bit(ReadReanalyzeAllTracks())});
});

MMK_GUI_DUMP("bpm-options", "", [](const QStringList&, TGuiRun& run) {
    TBPMSettings s;
    s.Load();
    run.Out.row({QStringLiteral("bpm-options"), QStringLiteral("max=%1").arg(s.MaxBPM), QStringLiteral("start=%1").arg(s.BPMStart),
                 QStringLiteral("duration=%1").arg(s.BPMDuration)});
});

MMK_GUI_DUMP("error-search", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TWizardSearchMusicErrorsForm>(run);
    // Takes the texts and the bar from the widgets, not from the search's counters, so it shows
    // what a user would see, including what error-search-progress has put there.
    run.Out.row({QStringLiteral("error-search"), QStringLiteral("page=%1").arg(w->GetActivePageIndex()),
                 QStringLiteral("checked=") + w->lChecked->text(), QStringLiteral("errors=") + w->lErrors->text(),
                 QStringLiteral("progress=%1/%2").arg(w->ProgressBar1->value()).arg(w->ProgressBar1->maximum()),
                 QStringLiteral("force=") + Bit(w->cForceRecalc->isChecked()), w->lFile->text()});
});

MMK_GUI_DUMP("md5", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TRecalcMD5Form>(run);
    // The counts come from the outcome the form has kept, the progress from the bar itself, so the
    // two can be compared.
    const TRecalcMD5Outcome& r = w->LastOutcome();
    run.Out.row({QStringLiteral("md5"), QStringLiteral("computed=%1").arg(r.Computed), QStringLiteral("failed=%1").arg(r.Failed),
                 QStringLiteral("errorfile=") + r.ErrorFile, QStringLiteral("progress=%1/%2").arg(w->ProgressBar->value()).arg(w->ProgressBar->maximum())});
});
