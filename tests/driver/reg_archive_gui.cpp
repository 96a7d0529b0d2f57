// The backup wizard and the title-status restore options under "mmkcli gui".
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/ui/RootForm.h"
#include "maintenance/ui/BackupDirectoryForm.h"
#include "maintenance/ui/RestoreTitleStatsOptionForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

MMK_GUI_WINDOW("TBackupDirectoryForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TBackupDirectoryForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
});

MMK_GUI_WINDOW("TRestoreTitleStatsOptionForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TRestoreTitleStatsOptionForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(f, &QDialog::finished, f, [&run, f](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result),
                     QStringLiteral("flags=%1").arg(int(f->GetRestoreFlags()))});
    });
    return f;
});

// "page|NAME", "status|TEXT", "total|TEXT", then the memo's lines.
MMK_GUI_DUMP("backup", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TBackupDirectoryForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("the backup wizard is not open"));
    run.Out.row({QStringLiteral("page"), f->PageControl->currentWidget()->objectName()});
    run.Out.row({QStringLiteral("status"), f->lProgress->text()});
    for (const QString& l : f->mProgress->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        run.Out.row({QStringLiteral("memo"), l});
});

// One line per check box of the open window: name|checked|enabled.
MMK_GUI_DUMP("archive-checks", "", [](const QStringList&, TGuiRun& run) {
    for (QCheckBox* c : run.Window()->findChildren<QCheckBox*>())
        run.Out.row({c->objectName(), c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                     c->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
});

// Shows a page of the backup wizard by its index (for pictures of each page).
MMK_GUI_STEP("backup-page", "INDEX", [](const QStringList& a, TGuiRun& run) {
    auto* f = qobject_cast<TBackupDirectoryForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("the backup wizard is not open"));
    const int i = int(CliIntArg(a, 0, "INDEX"));
    if (i < 0 || i >= f->PageControl->count())
        throw CliError(QStringLiteral("no page %1").arg(i));
    f->PageControl->setCurrentIndex(i);
});
