// Windows of the list exports: the text-export column order, the statistics
// report and the random library dialog; dumps "columns", "report" and
// "library NAME".
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/ui/RootForm.h"
#include "database/Query.h"
#include "database/TagSupport.h"
#include "media/ui/ConfigTextExportForm.h"
#include "media/ui/CreateRandomLibraryForm.h"
#include "media/ui/StatisticsReportForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

// Registers functions that open the export-related windows for the GUI driver, and dumps that
// print their state as rows. Each window function asks for the library before it creates the form,
// then returns the form. The column and report dumps fetch the current window from the run and
// need it to be of their type, so that window must be open first. The library dump reads the
// database instead and depends on no window.
MMK_GUI_WINDOW("TConfigTextExportForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    return CreateMmkForm<TConfigTextExportForm>();
});

MMK_GUI_WINDOW("TStatisticsReportForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    auto* form = CreateMmkForm<TStatisticsReportForm>();
    // Built before the form is returned, so the report dump finds text in the browser.
    form->CreateReport();
    return form;
});

// Candidates: title ids, or "all" for every current title. "seed=N" fixes the drawing.
MMK_GUI_WINDOW("TCreateRandomLibrayForm", "[seed=N] all|ID…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    auto* form = CreateMmkForm<TCreateRandomLibrayForm>();
    // Arguments are handled in order and their ids are appended to one list. "seed=42" is cut
    // after its 5-character prefix, giving 42. For "all" the query sorts by trackid, so the
    // candidates come in the same order on every run.
    for (const QString& s : a) {
        if (s.startsWith(QLatin1String("seed=")))
            form->RandomSeed = s.mid(5).toULongLong();
        else if (s == QLatin1String("all"))
            for (auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select distinct trackid from title where main=1 and deleted=0 order by trackid"));
                 !q->Eof(); q->Next())
                form->TitleIDs << q->Fields(0)->AsInteger();
        else
            form->TitleIDs << s.toInt();
    }
    // The label is filled here from the final list, so this must stay after the loop.
    form->lInfo->setText(QStringLiteral("%1").arg(form->TitleIDs.size()));
    return form;
});

MMK_GUI_DUMP("columns", "", [](const QStringList&, TGuiRun& run) {
    auto* form = qobject_cast<TConfigTextExportForm*>(run.Window());
    // The cast gives null both when no window is there and when it is of another type.
    if (!form)
        throw TGuiNotHere(QStringLiteral("no column dialog is open"));
    for (int r = 0; r < form->listbox1->count(); ++r)
        run.Out.row({QStringLiteral("column"), form->listbox1->item(r)->text(),
                     form->listbox1->currentRow() == r ? QStringLiteral("selected") : QString()});
    QStringList enabled;
    // Lists only the buttons that can be pressed at the moment, by object name and in this fixed
    // order.
    for (QPushButton* b : {form->btTop, form->btUp, form->btDown, form->btEnd, form->btRemove, form->btAllColumns})
        if (b->isEnabled())
            enabled << b->objectName();
    run.Out.row({QStringLiteral("enabled"), enabled.join(QLatin1Char(','))});
    run.Out.row({QStringLiteral("order"), form->ListedOrder()});
});

MMK_GUI_DUMP("report", "", [](const QStringList&, TGuiRun& run) {
    auto* form = qobject_cast<TStatisticsReportForm*>(run.Window());
    if (!form)
        throw CliError(QStringLiteral("no statistics report is open"));
    // Blank lines are dropped and the others trimmed, so spacing in the report layout does not
    // affect the dump.
    for (const QString& line : form->Browser->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            run.Out.row({QStringLiteral("text"), line.trimmed()});
});

// The titles of a library by its name (without the system-name prefix).
MMK_GUI_DUMP("library", "NAME", [](const QStringList& a, TGuiRun&  run) {
    const QString name = TTagSupport::SystemNamePrefix() + a.value(0);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select tagid from tags where tagname = ? and deleted = 0");
    q->Params = {name};
    q->Open();
    // An unknown name is not an error: the id becomes -1, the track list stays empty, and the row
    // reports -1 with 0 titles.
    const int id = q->IsEmpty() ? -1 : q->Fields(0)->AsInteger();
    QList<int> tracks;
    if (id != -1)
        TTagSupport::GetTracksOfTag(id, tracks);
    // Sorting by id makes the output independent of the order in which GetTracksOfTag fills the
    // list.
    std::sort(tracks.begin(), tracks.end());
    run.Out.row({QStringLiteral("library"), a.value(0), QString::number(id), QString::number(tracks.size())});
    for (int t : tracks)
        run.Out.row({QStringLiteral("title"), QString::number(t)});
});
