// The report browser in the driver:
//
//   mmkcli reports [--folder DIR] [--answer A…] [show N]
//
// lists the runs of the report folder (or DIR), newest first, as
// "run|DISPLAY|BASE"; with "show N" it shows the N-th run (from 1) as a click
// on it does and prints each page as "page|NAME|VISIBLE|ACTIVE|FILE" (the
// summary as page "Zusammenfassung"). A large report's question takes the
// --answer values.
//
// Also as gui steps: open TReportBrowserForm [DIR], "show-run N", "dump reports".
#include "GuiDriver.h"
#include "import/ui/ReportBrowserForm.h"

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>

namespace {

// The current window, else the browser the main window opened.
TReportBrowserForm* Browser(TGuiRun& run)
{
    auto* f = qobject_cast<TReportBrowserForm*>(run.Window());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!f && w->isVisible())
            f = qobject_cast<TReportBrowserForm*>(w);
    if (!f)
        throw CliError(QStringLiteral("the report browser is not open"));
    return f;
}

} // namespace

MMK_GUI_WINDOW("TReportBrowserForm", "[DIR]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    auto* f = CreateMmkForm<TReportBrowserForm>(nullptr);
    if (!a.isEmpty())
        f->ListRuns(a.first());
    f->show();
    run.SetWindow(f);
    return f;
});

MMK_GUI_STEP("show-run", "N", [](const QStringList& a, TGuiRun& run) {
    TReportBrowserForm* f = Browser(run);
    const int n = int(CliIntArg(a, 0, "run number"));
    if (n < 1 || n > f->lbRuns->count())
        throw CliError(QStringLiteral("there is no run %1 (of %2)").arg(n).arg(f->lbRuns->count()));
    f->lbRuns->setCurrentRow(n - 1);
    f->lbRunsClick();
});

MMK_GUI_DUMP("reports", "", [](const QStringList&, TGuiRun& run) {
    TReportBrowserForm* f = Browser(run);
    for (int i = 0; i < f->lbRuns->count(); ++i) {
        const int index = f->lbRuns->item(i)->data(Qt::UserRole).toInt();
        run.Out.row({QStringLiteral("run"), f->lbRuns->item(i)->text(), f->Runs().value(index).Base});
    }
    if (!f->lbRuns->currentItem())
        return;
    run.Out.row({QStringLiteral("page"), QStringLiteral("Zusammenfassung"), f->SummaryBrowser()->isVisibleTo(f) ? "1" : "0",
                 QStringLiteral("0"), f->SummaryBrowser()->File});
    for (int p = 0; p < rpPageCount; ++p)
        run.Out.row({QStringLiteral("page"), f->PageControl1->tabText(p), f->PageVisible(TReportPage(p)) ? "1" : "0",
                     f->ActivePage() == p ? "1" : "0", f->Browser(TReportPage(p))->File});
});

MMK_CLI_GUI_COMMAND("reports", "[--folder DIR] [--answer A…] [show N]", [](const QStringList& a, CliOut& o) {
    QStringList options, open{QStringLiteral("open TReportBrowserForm")}, steps;
    for (int i = 0; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--answer")) {
            options << x << CliArg(a, ++i, "answer");
        } else if (x == QLatin1String("--folder")) {
            const QString dir = CliArg(a, ++i, "folder");
            open << QLatin1Char('"') + QString(dir).replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"');
        } else if (x == QLatin1String("show")) {
            steps << QStringLiteral("show-run %1").arg(CliIntArg(a, ++i, "run number"));
        } else {
            throw CliError(QStringLiteral("unknown argument %1").arg(x));
        }
    }
    QStringList args = options;
    args << open.join(QLatin1Char(' ')) << steps << QStringLiteral("dump reports");
    o.exitCode = RunGuiCommand(args, o);
});
