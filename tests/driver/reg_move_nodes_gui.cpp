// Tree check boxes in "mmkcli gui", for the moves that take the checked nodes:
//   treecheck PATH [0|1]    checks (or unchecks) the box of the node at PATH
//                           (captions below the top node, "/" between them)
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/ui/MainForm.h"

MMK_GUI_STEP("treecheck", "PATH [0|1]", [](const QStringList& a, TGuiRun& run) {
    TMainForm* f = GuiMainForm(run);
    if (!f->ExplorerHost())
        throw CliError(QStringLiteral("no library is open"));
    TVirtualTree* t = f->ExplorerHost()->Explorer()->Tree();
    QStringList words = a;
    bool on = true;
    if (!words.isEmpty() && (words.last() == QLatin1String("0") || words.last() == QLatin1String("1")))
        on = words.takeLast() == QLatin1String("1");
    const QString path = words.join(QLatin1Char(' '));
    TExplorerNode* n = t->GetFirst();
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        TExplorerNode* found = nullptr;
        for (TExplorerNode* c : n ? n->Children : QList<TExplorerNode*>())
            if (c->Text == part)
                found = c;
        n = found;
    }
    if (!n || n == t->GetFirst())
        throw CliError(QStringLiteral("no tree node %1").arg(path));
    if (!n->HasCheckBox)
        throw CliError(QStringLiteral("the node %1 has no check box").arg(path));
    // As a click on the box does: through the model.
    t->setData(t->IndexOf(n), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
});
