// The flex filter panel and the filter dialogs:
//   gui open TFlexFilterPanel                 the panel over the library (1000 × 200)
//   (without it the steps act on the main window's panel on its "Filter" page)
//   gui … flexfield C CAPTION                 chooses a column's field
//   gui … flexselect C VALUE[|VALUE…]         selects values of a column
//   gui … flexsearch C MASK                   types a mask (the search timer runs on "wait")
//   gui … flexremove C | flexadd
//   gui … flexsave NAME | flexload NAME | flexnew
//   gui … dump flex                           "column|C|VISIBLE|FIELD|SELECTED|VALUES" and "sql|…"
//   gui open TSelectFlexFilterForm [PREFIX]   lists saved entries; dump entries: "entry|NAME|TEXT"
//   gui open TDetailSearchForm [PREFIX]
#include "CliRegistry.h"
#include "CliEngine.h"
#include "GuiDriver.h"
#include "explorer/FlexFilterManager.h"
#include "explorer/ui/DetailSearchForm.h"
#include "explorer/ui/FlexFilterPanel.h"
#include "explorer/ui/SelectFlexFilterForm.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

using CliEngine::Bit;

namespace {


// The panel window with the manager it shows.
class TFlexPanelWindow : public QWidget {
public:
    TFlexPanelWindow()
    {
        setObjectName(QStringLiteral("TFlexFilterPanelWindow"));
        Panel = new TFlexFilterPanel(&Manager, this);
        resize(1000, 200);
    }
    void resizeEvent(QResizeEvent*) override { Panel->setGeometry(rect()); }
    TFlexFilterManager Manager;
    TFlexFilterPanel* Panel;
};

// The panel the flex steps act on: the panel window's, else the one on the
// main window's filter page.
struct TFlexTarget {
    TFlexFilterPanel* Panel = nullptr;
    TFlexFilterManager* Manager = nullptr;
};

TFlexTarget* flexWindow(TGuiRun& run)
{
    static TFlexTarget target;
    (void)run;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = dynamic_cast<TFlexPanelWindow*>(top)) {
            target = {w->Panel, &w->Manager};
            return &target;
        }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = top->findChild<TFlexFilterPanel*>()) {
            target = {p, p->Manager()};
            return &target;
        }
    throw CliError(QStringLiteral("no flex filter panel is open"));
}

int columnArg(const QStringList& a)
{
    const long long c = CliIntArg(a, 0, "column");
    if (c < 0 || c >= TFlexFilterManager::ColumnCount)
        throw CliError(QStringLiteral("no column %1").arg(c));
    return int(c);
}

} // namespace

MMK_GUI_WINDOW("TFlexFilterPanel", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    auto* w = new TFlexPanelWindow;
    w->show();
    return w;
});

MMK_GUI_STEP("flexfield", "C CAPTION", [](const QStringList& a, TGuiRun& run) {
    const int c = columnArg(a);
    QString caption = a.mid(1).join(QLatin1Char(' '));
    // The German caption names a field in every language.
    for (int f = 0; f < TFlexFilterManager::Fields().size(); ++f)
        if (caption == QString::fromUtf8(TFlexFilterManager::Fields().at(f).Caption))
            caption = TFlexFilterManager::FieldCaption(f);
    if (TFlexFilterManager::FieldOfCaption(caption) < 0)
        throw CliError(QStringLiteral("no field %1").arg(caption));
    flexWindow(run)->Panel->ChooseField(c, caption);
});
MMK_GUI_STEP("flexselect", "C VALUE[|VALUE…]", [](const QStringList& a, TGuiRun& run) {
    flexWindow(run)->Panel->SelectValues(columnArg(a), a.mid(1).join(QLatin1Char(' ')).split(QLatin1Char('|')));
});
MMK_GUI_STEP("flexsearch", "C MASK", [](const QStringList& a, TGuiRun& run) {
    flexWindow(run)->Panel->SetSearchText(columnArg(a), a.mid(1).join(QLatin1Char(' ')));
});
MMK_GUI_STEP("flexremove", "C", [](const QStringList& a, TGuiRun& run) { flexWindow(run)->Panel->RemoveColumn(columnArg(a)); });
MMK_GUI_STEP("flexadd", "", [](const QStringList&, TGuiRun& run) { flexWindow(run)->Panel->AddColumn(); });
MMK_GUI_STEP("flexsave", "NAME", [](const QStringList& a, TGuiRun& run) {
    if (!flexWindow(run)->Manager->SaveFilterAs(a.join(QLatin1Char(' '))))
        throw CliError(QStringLiteral("nothing saved"));
});
MMK_GUI_STEP("flexload", "NAME", [](const QStringList& a, TGuiRun& run) {
    TFlexTarget* w = flexWindow(run);
    w->Manager->LoadFilter(a.join(QLatin1Char(' ')), true);
    w->Panel->SyncFromManager();
});
MMK_GUI_STEP("flexnew", "", [](const QStringList&, TGuiRun& run) {
    TFlexTarget* w = flexWindow(run);
    w->Manager->NewFilter();
    w->Panel->SyncFromManager();
});

MMK_GUI_DUMP("flex", "", [](const QStringList&, TGuiRun& run) {
    TFlexTarget* w = flexWindow(run);
    for (int c = 0; c < TFlexFilterManager::ColumnCount; ++c) {
        QStringList selected, values;
        QTreeWidget* list = w->Panel->ValueList(c);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            values << list->topLevelItem(i)->text(0) + QLatin1Char(' ') + list->topLevelItem(i)->text(1);
            if (list->topLevelItem(i)->isSelected())
                selected << list->topLevelItem(i)->text(0);
        }
        run.Out.row({QStringLiteral("column"), QString::number(c), Bit(w->Panel->ColumnPanel(c)->isVisible()),
                     w->Panel->FieldBox(c)->currentText(), selected.join(QLatin1Char(',')), values.join(QLatin1Char(','))});
    }
    run.Out.row({QStringLiteral("sql"), w->Manager->FilterSQL().simplified()});
});

MMK_GUI_WINDOW("TSelectFlexFilterForm", "[PREFIX]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    auto* f = new TSelectFlexFilterForm;
    if (!a.isEmpty())
        f->SetKeyPrefix(a.first());
    f->LoadEntries();
    f->show();
    return f;
});
MMK_GUI_DUMP("entries", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TSelectFlexFilterForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no filter selection dialog is open"));
    for (int i = 0; i < f->List()->count(); ++i)
        run.Out.row({QStringLiteral("entry"), f->List()->item(i)->data(Qt::UserRole).toString(), f->List()->item(i)->text()});
});

MMK_GUI_WINDOW("TDetailSearchForm", "[PREFIX]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    auto* f = new TDetailSearchForm;
    if (!a.isEmpty())
        f->SetSettingsPrefix(a.first());
    f->show();
    return f;
});
