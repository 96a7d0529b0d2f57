// The normalisation wizard in "mmkcli gui":
//   open TWizardNormalizeForm rg|mp3gain                     the wizard alone (that kind's page)
//   open TWizardNormalizeForm rg|mp3gain --settings-only     as the commit wizard opens it
//   open TWizardNormalizeForm rg|mp3gain --albums ID,…|--node KIND=ID [--auto] [--quiet] [--no-warn] [NAME=VALUE…]
//        a whole run: the job shows the wizard, the next steps act on it;
//        afterwards one line per file (as "mmkcli normalize") and the
//        summary. --auto starts by itself (after "wait 200"), --quiet shows
//        no boxes, --no-warn skips the warning; NAME=VALUE: Scanner,
//        GainTool, Timeout.
//   dump normalize       the wizard's page, options and progress texts
//   leave EDIT           leaves an edit as a user does (its exit handler runs)
//   normalize-progress SECONDS POSITION MAXIMUM [ALBUM [ARTIST]]
//                        the progress page as a run shows it after SECONDS
//                        (for pictures: the steps wait while a run goes on)
#include "GuiDriver.h"
#include "CliEngine.h"
#include "analysis/NormalizeJob.h"
#include "analysis/ui/WizardNormalizeForm.h"
#include "core/Language.h"
#include "core/WindowTimer.h"
#include "core/ui/SmallControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

using CliEngine::Bit;

namespace {

int ModeOf(const QString& kind)
{
    const QString k = kind.toLower();
    if (k == QLatin1String("rg") || k == QLatin1String("replaygain"))
        return NORMALIZE_MODE_REPLAYGAIN;
    if (k == QLatin1String("mp3gain"))
        return NORMALIZE_MODE_GAINTOOL;
    throw CliError(QStringLiteral("the kind is rg or mp3gain, not %1").arg(kind));
}


TWizardNormalizeForm* Wizard(TGuiRun& run)
{
    auto* w = qobject_cast<TWizardNormalizeForm*>(run.Window());
    if (!w)
        throw CliError(QStringLiteral("the normalisation wizard is not open"));
    return w;
}

} // namespace

MMK_GUI_WINDOW("TWizardNormalizeForm",
               "rg|mp3gain [--settings-only] [--albums ID,…|--node KIND=ID] [--auto] [--quiet] [--no-warn] [NAME=VALUE…]",
               [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    // The window speaks the language the settings store chooses.
    InitLanguage();
    const int mode = ModeOf(CliArg(a, 0, "rg or mp3gain"));
    bool settingsOnly = false, autoRun = false, quiet = false, noWarn = false;
    QString albums, node;
    TNormalizeTree* job = new TNormalizeTree;
    job->SetNormalizeMode(mode);
    for (int i = 1; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--settings-only")) settingsOnly = true;
        else if (x == QLatin1String("--auto")) autoRun = true;
        else if (x == QLatin1String("--quiet")) quiet = true;
        else if (x == QLatin1String("--no-warn")) noWarn = true;
        else if (x == QLatin1String("--albums")) albums = CliArg(a, ++i, "album ids");
        else if (x == QLatin1String("--node")) node = CliArg(a, ++i, "KIND=ID");
        else if (x.startsWith(QLatin1String("Scanner="))) job->ScannerProgram = x.section(QLatin1Char('='), 1);
        else if (x.startsWith(QLatin1String("GainTool="))) job->GainToolProgram = x.section(QLatin1Char('='), 1);
        else if (x.startsWith(QLatin1String("Timeout="))) job->ToolTimeoutMs = x.section(QLatin1Char('='), 1).toInt();
        else {
            delete job;
            throw CliError(QStringLiteral("unknown argument %1").arg(x));
        }
    }
    if (albums.isEmpty() && node.isEmpty()) {
        delete job;
        auto* form = CreateMmkForm<TWizardNormalizeForm>(nullptr);
        form->SettingsOnly = settingsOnly;
        form->ShowInfo(mode, QString());
        return form;
    }
    std::unique_ptr<TNormalizeTree> owner(job);
    job->Interactive = !quiet;
    job->AutoRun = autoRun;
    job->WarnBeforeStart = !noWarn;
    UseNormalizeWizard(*job, nullptr);
    CliOut& o = run.Out;
    job->OnFileResult = [&o](const TNormalizeFileResult& r) {
        if (r.Done)
            o.row({QStringLiteral("file"), r.FileName, QStringLiteral("done")});
        else
            o.row({QStringLiteral("failed"), r.FileName, r.Error});
        o.stream().flush();
    };
    if (!node.isEmpty()) {
        const int eq = int(node.indexOf(QLatin1Char('=')));
        job->NormalizeSelection(*LibraryTreeNode(node.left(eq), node.mid(eq + 1).toInt()));
    } else {
        QList<int> ids;
        for (const QString& part : albums.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << part.trimmed().toInt();
        job->NormalizeAlbums(ids, false);
    }
    int done = 0;
    for (const TNormalizeFileResult& r : job->Results)
        done += r.Done ? 1 : 0;
    o.row({QStringLiteral("summary"), QStringLiteral("files=%1").arg(job->Results.size()), QStringLiteral("done=%1").arg(done),
           QStringLiteral("failed=%1").arg(job->Results.size() - done), QStringLiteral("cancelled=%1").arg(Bit(job->Cancelled))});
    auto* result = new QLabel(QStringLiteral("normalised: %1 of %2").arg(done).arg(job->Results.size()));
    result->setObjectName(QStringLiteral("NormalizeResult"));
    return result;
});

MMK_GUI_DUMP("normalize", "", [](const QStringList&, TGuiRun& run) {
    TWizardNormalizeForm* w = Wizard(run);
    CliOut& o = run.Out;
    const QWidget* page = w->PagecontrolN->currentWidget();
    o.row({QStringLiteral("page"), page ? page->objectName() : QString()});
    o.row({QStringLiteral("caption"), w->windowTitle()});
    o.row({QStringLiteral("buttons"), QStringLiteral("next=") + Bit(w->btForward->isVisible()),
           QStringLiteral("done=") + Bit(w->btDone->isEnabled()), QStringLiteral("donetext=") + w->btDone->text()});
    for (QWidget* c : std::initializer_list<QWidget*>{w->cReplayGainSet, w->cUndoReplayGain, w->cOnlyMissingRG, w->sldb2, w->sdb2,
                                                      w->Button1, w->cTrackAuto, w->cAlbumAuto, w->cTrackMax, w->cAlbumMax, w->cUndo,
                                                      w->sldB, w->sdB, w->btDefault, w->cForceRecalc, w->cOnlyMissingMp3Gain})
        o.row({QStringLiteral("control"), c->objectName(), QStringLiteral("enabled=") + Bit(c->isEnabled()),
               QStringLiteral("value=") + GuiControlText(c)});
    o.row({QStringLiteral("info"), w->lInfoRG->text(), w->lInfoMP3Gain->text()});
    o.row({QStringLiteral("progress"), w->lElapsed->text(), w->lRemaining->text(), w->lAlbumName->text(), w->lProgess->text(),
           QStringLiteral("%1/%2").arg(w->ProgressBar1->value()).arg(w->ProgressBar1->maximum())});
});

MMK_GUI_STEP("leave", "EDIT", [](const QStringList& a, TGuiRun& run) {
    auto* edit = qobject_cast<QLineEdit*>(run.NeedWidget(CliArg(a, 0, "edit")));
    if (!edit)
        throw CliError(QStringLiteral("%1 is no edit").arg(a[0]));
    emit edit->editingFinished();
});

MMK_GUI_STEP("normalize-progress", "SECONDS POSITION MAXIMUM [ALBUM [ARTIST]]", [](const QStringList& a, TGuiRun& run) {
    TWizardNormalizeForm* w = Wizard(run);
    const int seconds = int(CliIntArg(a, 0, "seconds"));
    const int position = int(CliIntArg(a, 1, "position"));
    const int maximum = int(CliIntArg(a, 2, "maximum"));
    w->PagecontrolN->setCurrentWidget(w->tsProgress);
    w->btDone->setEnabled(false);
    w->StartTimeMs = WindowClockNowMs() - qint64(seconds) * 1000;
    w->ShowAlbum(NormalizeAlbumCaption(a.value(3), a.value(4)));
    w->ShowProgressText(MmkTr("%1 von %2").arg(FormatCountText(position), FormatCountText(maximum)));
    w->Progress(position, maximum);
});
