// MeloMK: the interactive program.
#include "core/ProgramState.h"
#include "core/StartUp.h"
#include "core/ui/GuardedApplication.h"
#include "core/ui/SplashForm.h"
#include "core/ui/WidgetQuestionService.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/ProgramServices.h"

#include <QApplication>
#include <QScreen>
#include <memory>

// Builds the application object, registers the services, the main form factory and the message
// loop, and then hands control to RunStartUp, whose result is the exit code. The hooks have to be
// set before that last call.
int main(int argc, char** argv)
{
    TGuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("MeloMK"));
    QApplication::setOrganizationName(QStringLiteral("Trovane"));
    QApplication::setQuitOnLastWindowClosed(true);
    // Without a primary screen the wizard metrics stay as they are.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        UpdateWizardMetrics(qRound(screen->logicalDotsPerInch()));

    SetQuestionService(std::make_shared<TWidgetQuestionService>());
    InstallProgramServices();
    SetMainFormFactory([] { return new TMainForm(); });
    StartUpHooks().RunMessageLoop = [] {
        // The splash window is the first window and lives for the whole run.
        auto splash = std::make_unique<TSplashForm>();
        splash->show();
        // The splash is destroyed when this returns, while app still exists.
        return QApplication::exec();
    };
    return RunStartUp();
}
