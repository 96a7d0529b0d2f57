// MeloMK: the interactive program.
#include "analysis/AnalyzeTools.h"
#include "analysis/CalcPuid.h"
#include "core/ProgramState.h"
#include "core/StartUp.h"
#include "core/ui/GuardedApplication.h"
#include "core/ui/SplashForm.h"
#include "player/ui/Spectrum.h"
#include "core/ui/WidgetQuestionService.h"
#include "database/Startup.h"
#include "database/ui/DatabaseWindowHooks.h"
#include "editing/SearchTypesDao.h"
#include "editing/ui/ManageArtistsForm.h"
#include "import/MergeServices.h"
#include "import/ui/ConfirmDeleteForm.h"
#include "maintenance/StatusBackup.h"
#include "media/CDRipNormalize.h"
#include "media/ui/LameAccessForm.h"
#include "mainwindow/ui/MainForm.h"
#include "player/PlaylistServices.h"

#include <QApplication>
#include <QScreen>
#include <memory>

int main(int argc, char** argv)
{
    TGuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MeloMK"));
    QApplication::setOrganizationName(QStringLiteral("Trovane"));
    QApplication::setQuitOnLastWindowClosed(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        UpdateWizardMetrics(qRound(screen->logicalDotsPerInch()));

    SetQuestionService(std::make_shared<TWidgetQuestionService>());
    // The delete confirmation answers where the task dialog cannot be shown.
    InstallConfirmDeleteForm();
    InstallDatabaseStartupHooks();
    InstallSpectrumPainter();
    InstallDatabaseWindowHooks();
    InstallMergeServices();
    InstallSearchRulesLoader();
    InstallAcousticIdProvider();
    InstallCheckInfoHooks();
    InstallPlaylistServices();
    InstallStatusBackupWriter();
    InstallRipNormalizer();
    InstallMoreArtistsEditor();
    TLameAccessForm::Install();
    SetMainFormFactory([] { return new TMainForm(); });
    StartUpHooks().RunMessageLoop = [] {
        // The splash window is the first window and lives for the whole run.
        auto splash = std::make_unique<TSplashForm>();
        splash->show();
        return QApplication::exec();
    };
    return RunStartUp();
}
