/*
 * Hands the window framework callbacks that fetch folders and tree settings from the library. Each
 * callback looks its data up when it is called, not when it is installed, so installing does not
 * need the settings model to exist yet. InstallDatabaseWindowHooks puts all of them in place,
 * along with the progress estimator and the artist chooser.
 */
#include "database/ui/DatabaseWindowHooks.h"

#include "core/Logging.h"
#include "core/ui/EditDialogs.h"
#include "core/ui/TreeHelpers.h"
#include "database/Settings.h"
#include "database/LibraryLists.h"
#include "database/ui/ProgressEstimaterInstall.h"
#include "database/ui/SelectArtistForm.h"

void InstallEditDialogFolderList()
{
    // The list is built anew for each call. Exceptions derived from std::exception are caught
    // inside, so such a failure does not reach the dialog.
    TEditArtistAlbumForm::FolderListProvider = [] {
        QList<QPair<QString, int>> folders;
        try {
            TIdStringList list;
            FillFolderList(list, true, true);
            for (const auto& f : list.Items())
                folders.append({f.Text, f.Id});
        } catch (const std::exception& e) {
            // The dialog still opens; the user sees an empty folder box.
            WriteLog("EditDialogs", LOG_ERROR,
                     QStringLiteral("Listing the library folders failed: %1").arg(QString::fromUtf8(e.what())));
        }
        return folders;
    };
}

void InstallTreeSettingsReader()
{
    // The model is asked for on every call, so the reader changes over from the store to the model
    // as soon as there is one.
    SetTreeSettingsReader([] {
        TTreeSettings t;
        // Before the model exists (and in tools without one) the settings
        // store's values serve.
        if (TSettings* s = GlobalSettings()) {
            t.FontSize = s->FontSize;
            t.NodeHeightFactor = s->NodeHeightFactor;
            t.SelectionRectangleForListView = s->SelectionRectangleForListView;
        } else {
            t = ReadStoreTreeSettings();
        }
        return t;
    });
}

void InstallDatabaseWindowHooks()
{
    InstallTreeSettingsReader();
    InstallProgressEstimater();
    InstallSelectArtistChooser();
    InstallEditDialogFolderList();
}
