#include "mainwindow/ui/ProgramServices.h"

#include "analysis/AnalyzeTools.h"
#include "analysis/CalcPuid.h"
#include "analysis/ui/SpectrogramPicture.h"
#include "database/Startup.h"
#include "database/ui/DatabaseWindowHooks.h"
#include "editing/SearchTypesDao.h"
#include "editing/ui/ManageArtistsForm.h"
#include "import/MergeServices.h"
#include "import/ui/ConfirmDeleteForm.h"
#include "import/ui/LastImportReview.h"
#include "maintenance/StatusBackup.h"
#include "maintenance/ui/CleanUpForm.h"
#include "media/CDRipNormalize.h"
#include "media/ui/LameAccessForm.h"
#include "player/PlaylistServices.h"
#include "player/ui/Spectrum.h"

#include <QApplication>

void InstallProgramServices()
{
    InstallDatabaseStartupHooks();
    InstallMergeServices();
    InstallSearchRulesLoader();
    InstallAcousticIdProvider();
    InstallCheckInfoHooks();
    InstallPlaylistServices();
    InstallStatusBackupWriter();
    InstallRipNormalizer();
    // Windows and painters need a QApplication: a console run has none and
    // shows none (its engines fall back to questions or skip the picture).
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The delete confirmation answers where the task dialog cannot be shown.
    InstallConfirmDeleteForm();
    SetLastImportReviewFallback(&TCleanUpForm::ShowAlone);
    InstallDatabaseWindowHooks();
    InstallMoreArtistsEditor();
    TLameAccessForm::Install();
    InstallSpectrumPainter();
    InstallSpectrogramCanvas();
}
