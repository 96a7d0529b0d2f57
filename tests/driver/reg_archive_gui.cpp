// The backup wizard and the title-status restore options under "mmkcli gui".
#include "CliEngine.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/PowerSave.h"
#include "core/ui/RootForm.h"
#include "maintenance/ui/BackupDirectoryForm.h"
#include "maintenance/ui/RescanFolderForm.h"
#include "maintenance/ui/RestoreTitleStatsOptionForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>

namespace {

// The driver never sleeps or switches off the machine: the wizard's power
// actions print "power|ACTION" instead. What the computer allows and which
// other programs block come from MMK_POWER_SIMULATE as for the simulated
// backend, e.g. "hibernate=0,suspend=1,block=sleep" (default: suspend and
// power off allowed, nothing blocks).
class TDriverPower : public IPowerBackend {
public:
    explicit TDriverPower(TGuiRun& run)
        : m_run(run), m_sim(CreateSimulatedPowerBackend(qEnvironmentVariable("MMK_POWER_SIMULATE", QStringLiteral("suspend=1"))))
    {
    }
    bool CanHibernate() override { return m_sim->CanHibernate(); }
    bool CanSuspend() override { return m_sim->CanSuspend(); }
    bool CanPowerOff() override { return m_sim->CanPowerOff(); }
    bool ListInhibitors(QList<TPowerInhibitor>& inhibitors) override { return m_sim->ListInhibitors(inhibitors); }
    bool Hibernate() override { return report(QStringLiteral("Hibernate")); }
    bool Suspend() override { return report(QStringLiteral("Suspend")); }
    bool PowerOff() override { return report(QStringLiteral("PowerOff")); }

private:
    bool report(const QString& what)
    {
        m_run.Out.row({QStringLiteral("power"), what});
        return true;
    }
    TGuiRun& m_run;
    std::shared_ptr<IPowerBackend> m_sim;
};

} // namespace

MMK_GUI_WINDOW("TBackupDirectoryForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    SetPowerBackend(std::make_shared<TDriverPower>(run));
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

// The rescan dialog; its flow (folder choice, question, run) starts with the
// first "wait". Prints "closed|result=N" when it closes and "refresh" when it
// asks for the explorer's tree to be rebuilt.
MMK_GUI_WINDOW("TRescanFolderForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TRescanFolderForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->OnRefreshTree = [&run] { run.Out.row({QStringLiteral("refresh")}); };
    QObject::connect(f, &QDialog::finished, f, [&run](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result)});
    });
    return f;
});

// "task|TEXT", "elapsed|LABEL|TEXT", "folders|POS|MAX", "errors|LINES…".
MMK_GUI_DUMP("rescan", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TRescanFolderForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("the rescan dialog is not open"));
    run.Out.row({QStringLiteral("task"), f->lTask->text()});
    run.Out.row({QStringLiteral("elapsed"), f->Label15->text(), f->lElapsed->text()});
    run.Out.row({QStringLiteral("folders"), QString::number(f->ProgressBarFolders->value()),
                 QString::number(f->ProgressBarFolders->maximum())});
    run.Out.row({QStringLiteral("files"), QString::number(f->FileCount())});
    for (const QString& l : f->mError->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        run.Out.row({QStringLiteral("error"), l});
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
