// The import and commit wizards in the driver:
//
//   mmkcli wizard import|commit [--ctrl] [--selection ID,…] [--cancel-after N]
//          [--space NEEDED,FREE] [--answer A…] [--input TEXT…] [--pages DIR] [CONTROL=VALUE…]
//
// makes the wizard offscreen, sets the controls, prints every page
// ("page|I|TITLE", a screenshot each with --pages), presses Finish (Ctrl held
// with --ctrl; Cancel after N files with --cancel-after), prints the
// questions and error boxes, then "counters|…" (import), "status|TEXT|COLOUR"
// and "report|BASE", and presses Finish a second time. Exit 0 OK, 2
// cancelled or aborted, 1 error (nothing ran).
//
// Also as gui steps: open TWizardImportForm / TWizardCommitForm [options],
// "wizard-run", "dump wizard", "dump route" (the route map's lines,
// "route|I|TEXT|NEEDED|WIDTH|HEIGHT|LINEHEIGHT": the width the longest line
// needs whole, the map's width, the line's height and the one line's); open
// TSelectPictureTypeForm [SET], "dump picturetypes"; and the picture-type
// class methods under "mmkcli call".
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/ui/WizardPictures.h"
#include "import/ImportReports.h"
#include "import/Merge.h"
#include "import/ui/PowerNoticeForm.h"
#include "import/ui/SelectPictureTypeForm.h"
#include "import/ui/WizardCommitForm.h"
#include "import/ui/WizardImportForm.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

struct WizardRunOptions {
    bool Ctrl = false;
    int CancelAfter = -1;
    QString Pages;
    QString Selection;
    qint64 Needed = -1, Free = -1;
};

WizardRunOptions& RunOptions()
{
    static WizardRunOptions o;
    return o;
}

QString Colour(const QLabel* l)
{
    const QColor c = l->palette().color(QPalette::WindowText);
    if (c == QColor(Qt::red))
        return QStringLiteral("red");
    if (c == QColor(255, 136, 0))
        return QStringLiteral("orange");
    if (c == QColor(0, 128, 0))
        return QStringLiteral("green");
    return c.name();
}

// Wizard options that come before the controls.
QStringList ReadWizardOptions(const QStringList& a)
{
    WizardRunOptions& o = RunOptions();
    o = WizardRunOptions();
    QStringList controls;
    for (int i = 0; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--ctrl"))
            o.Ctrl = true;
        else if (x == QLatin1String("--cancel-after"))
            o.CancelAfter = CliArg(a, ++i, "number of files").toInt();
        else if (x == QLatin1String("--pages"))
            o.Pages = CliArg(a, ++i, "folder");
        else if (x == QLatin1String("--selection"))
            o.Selection = CliArg(a, ++i, "ids");
        else if (x == QLatin1String("--space")) {
            const QStringList v = CliArg(a, ++i, "NEEDED,FREE").split(QLatin1Char(','));
            if (v.size() != 2)
                throw CliError(QStringLiteral("--space takes NEEDED,FREE"));
            o.Needed = v[0].toLongLong();
            o.Free = v[1].toLongLong();
        } else
            controls << x;
    }
    return controls;
}

} // namespace

void InstallWizardDriverHooks(CliOut& out);

void InstallWizardDriverHooks(CliOut& out)
{
    // Reports and the list of unreadable files are named, not opened.
    SetReportOpener([&out](const QString& path) { out.row({QStringLiteral("open"), path}); });
    // Power actions never reach the real system from the driver.
    if (!qEnvironmentVariableIsSet("MMK_POWER_SIMULATE"))
        SetPowerBackend(CreateSimulatedPowerBackend(QStringLiteral("hibernate=0,suspend=1")));
    SetPowerNoticeHandler([](int action) {
        return MessageBoxQuestion(action == 2 ? QStringLiteral("Computer herunterfahren") : QStringLiteral("Energiesparmodus"),
                                  TQuestionKind::Information, {qbOK, qbCancel}) == qbOK;
    });
}

// Rows of the iTunes import wizard (reg_review_itunes.cpp).
void PrintITunesWizardOutcome(QWidget* window, CliOut& o);

namespace {

TWizardBaseForm* OpenWizard(const QString& kind, TGuiRun& run)
{
    run.NeedLibrary();
    InitLanguage();
    InstallWizardDriverHooks(run.Out);
    const WizardRunOptions& o = RunOptions();
    if (kind == QLatin1String("import")) {
        auto* w = CreateMmkForm<TWizardImportForm>(nullptr, QCoreApplication::translate("TWizardImportForm", "Musikimport"));
        w->CtrlHeld = [] { return RunOptions().Ctrl; };
        if (o.CancelAfter >= 0)
            w->OnFileCounted = [w](int processed) {
                if (processed >= RunOptions().CancelAfter && !w->Cancelled() && w->Engine()->AbortFlag == 0)
                    w->btCancelClick(w->WizCancel);
            };
        return w;
    }
    if (kind == QLatin1String("commit")) {
        QList<int> ids;
        for (const QString& id : o.Selection.split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << id.trimmed().toInt();
        auto* w = CreateMmkForm<TWizardCommitForm>(nullptr, CommitWizardTitle(int(ids.size())));
        w->SetSelection(ids);
        w->CtrlHeld = [] { return RunOptions().Ctrl; };
        if (o.Free >= 0) {
            w->FreeBytes = [](const QString&) { return RunOptions().Free; };
            w->NeededBytes = [] { return RunOptions().Needed; };
        }
        if (o.CancelAfter >= 0)
            w->OnFileCounted = [w](int files) {
                if (files >= RunOptions().CancelAfter && w->Engine()->AbortFlag == 0)
                    w->btCancelClick(w->WizCancel);
            };
        return w;
    }
    throw CliError(QStringLiteral("the wizard is import or commit, not %1").arg(kind));
}

void PrintPages(TWizardBaseForm* w, TGuiRun& run)
{
    const int start = w->GetActivePageIndex();
    const QString pages = RunOptions().Pages;
    if (!pages.isEmpty())
        QDir().mkpath(pages);
    for (int i = 0; i < w->SheetCount(); ++i) {
        run.Out.row({QStringLiteral("page"), QString::number(i), w->PageHeaderSubtitle(i)});
        if (!pages.isEmpty()) {
            w->SetActivePage(i);
            QCoreApplication::processEvents();
            w->grab().save(pages + QStringLiteral("/%1_page%2.png").arg(w->objectName()).arg(i));
        }
    }
    w->SetActivePage(start);
}

void PrintOutcome(TWizardBaseForm* w, TGuiRun& run)
{
    CliOut& o = run.Out;
    if (auto* imp = qobject_cast<TWizardImportForm*>(w)) {
        const TImportRunTally& t = imp->Tally();
        o.row({QStringLiteral("counters"), QStringLiteral("processed=%1").arg(t.ProcessedFiles), QStringLiteral("total=%1").arg(t.TotalFiles),
               QStringLiteral("new=%1").arg(t.NewFiles), QStringLiteral("exist=%1").arg(t.ExistingFiles),
               QStringLiteral("notag=%1").arg(t.UntaggedFiles), QStringLiteral("invalid=%1").arg(t.InvalidFiles),
               QStringLiteral("other=%1").arg(t.OtherFiles), QStringLiteral("skipped=%1").arg(t.SkippedFiles)});
        o.row({QStringLiteral("labels"), imp->lNew->text(), imp->lExist->text(), imp->lNoTag->text(), imp->lFileCount->text()});
        o.row({QStringLiteral("skipped"), imp->lSkipped->text()});
        if (imp->lStatus->isVisibleTo(imp))
            o.row({QStringLiteral("status"), imp->lStatus->text(), Colour(imp->lStatus)});
        o.row({QStringLiteral("buttons"), QStringLiteral("checkdup=%1").arg(imp->btCheckDup->isVisibleTo(imp) ? 1 : 0),
               QStringLiteral("showerrors=%1").arg(imp->btShowErrors->isVisibleTo(imp) ? 1 : 0),
               QStringLiteral("finish=%1").arg(imp->WizFinish->text())});
        if (!imp->ReportBaseName().isEmpty())
            o.row({QStringLiteral("report"), imp->ReportBaseName()});
        PrintITunesWizardOutcome(imp, o);
    } else if (auto* com = qobject_cast<TWizardCommitForm*>(w)) {
        if (com->lStatus->isVisibleTo(com))
            o.row({QStringLiteral("status"), com->lStatus->text(), Colour(com->lStatus)});
        o.row({QStringLiteral("progress"), com->ProgressBar->text()});
        o.row({QStringLiteral("buttons"), QStringLiteral("log1=%1").arg(com->btLog1->isEnabled() ? 1 : 0),
               QStringLiteral("log3=%1").arg(com->btLog3->isVisibleTo(com) ? 1 : 0),
               QStringLiteral("finish=%1").arg(com->WizFinish->text())});
        if (!com->ReportBaseName().isEmpty())
            o.row({QStringLiteral("report"), com->ReportBaseName()});
    }
    o.stream().flush();
}

TWizardBaseForm* CurrentWizard(TGuiRun& run)
{
    auto* w = qobject_cast<TWizardBaseForm*>(run.Window());
    if (!qobject_cast<TWizardImportForm*>(w) && !qobject_cast<TWizardCommitForm*>(w))
        throw CliError(QStringLiteral("no import or commit wizard is open"));
    return w;
}

} // namespace

MMK_GUI_WINDOW("TWizardImportForm", "[--ctrl] [--cancel-after N] [--pages DIR]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    ReadWizardOptions(a);
    return OpenWizard(QStringLiteral("import"), run);
});

MMK_GUI_WINDOW("TWizardCommitForm", "[--ctrl] [--selection ID,…] [--cancel-after N] [--space NEEDED,FREE] [--pages DIR]",
               [](const QStringList& a, TGuiRun& run) -> QWidget* {
    ReadWizardOptions(a);
    return OpenWizard(QStringLiteral("commit"), run);
});

// Prints the pages, presses Finish, prints the outcome, presses Finish again.
MMK_GUI_STEP("wizard-run", "", [](const QStringList&, TGuiRun& run) {
    QPointer<TWizardBaseForm> w = CurrentWizard(run);
    PrintPages(w, run);
    w->show();
    w->FinishClick();
    if (!w)
        return;
    const bool ran = w->WizFinish->text() == QCoreApplication::translate("TWizardImportForm", "S&chließen") ||
                     w->WizFinish->text() == QCoreApplication::translate("TWizardCommitForm", "S&chließen");
    bool aborted = false;
    bool closedItself = !w->isVisible();
    if (auto* imp = qobject_cast<TWizardImportForm*>(w.data()))
        aborted = imp->RunAborted() || imp->RunFailed();
    if (auto* com = qobject_cast<TWizardCommitForm*>(w.data()))
        aborted = com->Engine()->AbortFlag != 0 || com->lStatus->text() ==
                                                        QCoreApplication::translate("TWizardCommitForm", "Übernahmelauf vom Benutzer abgebrochen");
    PrintOutcome(w, run);
    if (!RunOptions().Pages.isEmpty() && !closedItself) {
        QCoreApplication::processEvents();
        w->grab().save(RunOptions().Pages + QStringLiteral("/%1_page%2_done.png").arg(w->objectName()).arg(w->SheetCount() - 1));
    }
    if (!ran && !closedItself) {
        run.ExitCode = 1;
        w->close();
        return;
    }
    if (closedItself)
        run.Out.row({QStringLiteral("closed"), QStringLiteral("by itself")});
    else
        w->FinishClick();
    run.ExitCode = aborted ? 2 : 0;
});

MMK_GUI_DUMP("wizard", "", [](const QStringList&, TGuiRun& run) {
    TWizardBaseForm* w = CurrentWizard(run);
    PrintPages(w, run);
    PrintOutcome(w, run);
});

MMK_GUI_DUMP("route", "", [](const QStringList&, TGuiRun& run) {
    TWizardRouteMap* route = CurrentWizard(run)->RouteMap();
    if (!route)
        throw CliError(QStringLiteral("the wizard has no route map"));
    for (int i = 0; i < route->count(); ++i)
        run.Out.row({QStringLiteral("route"), QString::number(i), route->item(i)->text(), QString::number(route->NeededWidth()),
                     QString::number(route->width()), QString::number(route->visualItemRect(route->item(i)).height()),
                     QString::number(route->ItemHeight())});
});

// The iTunes import (reg_review_itunes.cpp).
void RunITunesWizardCli(const QStringList& args, CliOut& o);

MMK_CLI_GUI_COMMAND("wizard", "import|commit|itunes [--ctrl] [--selection ID,…] [--cancel-after N] [--space NEEDED,FREE] [--answer A…] "
                              "[--input TEXT…] [--pages DIR] [CONTROL=VALUE…]",
                    [](const QStringList& a, CliOut& o) {
    const QString kind = CliArg(a, 0, "import or commit");
    if (kind == QLatin1String("itunes")) {
        RunITunesWizardCli(a.mid(1), o);
        return;
    }
    if (kind != QLatin1String("import") && kind != QLatin1String("commit"))
        throw CliError(QStringLiteral("the wizard is import or commit, not %1").arg(kind));
    QStringList questionOptions, open{kind == QLatin1String("import") ? QStringLiteral("TWizardImportForm") : QStringLiteral("TWizardCommitForm")},
        sets;
    for (int i = 1; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--answer") || x == QLatin1String("--input") || x == QLatin1String("--file")) {
            questionOptions << x << CliArg(a, ++i, "value");
        } else if (x == QLatin1String("--ctrl")) {
            open << x;
        } else if (x == QLatin1String("--selection") || x == QLatin1String("--cancel-after") || x == QLatin1String("--pages") ||
                   x == QLatin1String("--space")) {
            open << x << CliArg(a, ++i, "value");
        } else if (x.contains(QLatin1Char('='))) {
            sets << QStringLiteral("set \"%1\"").arg(QString(x).replace(QLatin1Char('"'), QStringLiteral("\\\"")));
        } else {
            throw CliError(QStringLiteral("unknown argument %1").arg(x));
        }
    }
    QStringList openStep;
    for (const QString& part : open)
        openStep << (part.contains(QLatin1Char(' ')) ? QLatin1Char('"') + part + QLatin1Char('"') : part);
    QStringList args = questionOptions;
    args << QStringLiteral("open ") + openStep.join(QLatin1Char(' '));
    args << sets;
    args << QStringLiteral("wizard-run");
    o.exitCode = RunGuiCommand(args, o);
});

// ---- picture types ------------------------------------------------------------

MMK_GUI_WINDOW("TSelectPictureTypeForm", "[SET]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TSelectPictureTypeForm>(nullptr);
    f->SetSelectedTypes(a.isEmpty() ? 0 : TSelectPictureTypeForm::ParseTypeList(a.join(QLatin1Char(','))));
    return f;
});

MMK_GUI_DUMP("picturetypes", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TSelectPictureTypeForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("the picture-type dialog is not open"));
    run.Out.row({QStringLiteral("button"), f->Button1->text(), QString::number(f->Button1->property("Tag").toInt())});
    run.Out.row({QStringLiteral("selected"), TSelectPictureTypeForm::TypeSetToText(f->GetSelectedTypes())});
    run.Out.row({QStringLiteral("display"), TSelectPictureTypeForm::TypeSetToDisplayText(f->GetSelectedTypes())});
    run.Out.row({QStringLiteral("boxes"), QString::number(f->Boxes.size())});
});

MMK_CLI_CALL("TSelectPictureTypeForm.AllTypesText", "", [](const QStringList&, CliOut& o) {
    o.result(TSelectPictureTypeForm::AllTypesText());
});
MMK_CLI_CALL("TSelectPictureTypeForm.AllTypesSet", "", [](const QStringList&, CliOut& o) {
    o.result(qlonglong(TSelectPictureTypeForm::AllTypesSet()));
});
MMK_CLI_CALL("TSelectPictureTypeForm.ParseTypeList", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result(qlonglong(TSelectPictureTypeForm::ParseTypeList(a.value(0))));
});
MMK_CLI_CALL("TSelectPictureTypeForm.TypeSetToText", "SET", [](const QStringList& a, CliOut& o) {
    o.result(TSelectPictureTypeForm::TypeSetToText(quint32(CliIntArg(a, 0, "set"))));
});
MMK_CLI_CALL("TSelectPictureTypeForm.TypeSetToDisplayText", "SET", [](const QStringList& a, CliOut& o) {
    o.result(TSelectPictureTypeForm::TypeSetToDisplayText(quint32(CliIntArg(a, 0, "set"))));
});
MMK_CLI_CALL("CleanupReports", "MAXCOUNT MAXAGEDAYS", [](const QStringList& a, CliOut& o) {
    o.result(qlonglong(CleanupReports(int(CliIntArg(a, 0, "max count")), int(CliIntArg(a, 1, "max age")))));
});
