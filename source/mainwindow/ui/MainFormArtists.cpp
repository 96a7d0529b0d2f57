// The main window's dialog of a title's additional artists (and its main
// artist): from the Edit menu and from a double click on the artist fields
// of the details panel.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ui/RootForm.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "editing/ui/ManageArtistsForm.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainSearchPanels.h"

#include <QEvent>
#include <QLineEdit>

#include <memory>

namespace {

const char* const kSender = "TMainForm";

// A title given another main artist moves to the album of that name under
// the new artist; the tree and the list keep their places.
void reassignMainArtist(TMP3Explorer& e, const TMP3Item& title, const QString& mainArtist)
{
    const int keyMode = TSettings::GetNameMatchMode();
    const int artist = GetArtistID(mainArtist, keyMode, true, false);
    e.SaveListStatus();
    e.SaveTreeStatus();
    e.List()->BeginUpdate();
    e.Tree()->BeginUpdate();
    struct Restore {
        TMP3Explorer& e;
        ~Restore()
        {
            e.List()->EndUpdate();
            e.RestoreListStatus(false);
            e.Tree()->EndUpdate();
            e.RestoreTreeStatus(false, false);
        }
    } restore{e};
    const int album = GetAlbumID(title.AlbumName, artist, title.FolderID, title.AlbumArtist, keyMode, title.Sampler, true, false, -1, -1);
    TMerge merge;
    merge.ReassignTitle(title.TrackID, album, title.FolderID, artist, false, title.AlbumName, mainArtist, title.Sampler, true);
}

void manageArtists(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e || !form.Frame().CanExecuteAction())
        return;
    TExplorerNode* row = e->List()->Focused();
    if (!row || !row->Track)
        return;
    // Only exact names count as the same artist while the dialog is open.
    const double similarity = TSettings::SimilarityFactor();
    struct Restore {
        double similarity;
        ~Restore() { TSettings::SetSimilarityFactor(similarity); }
    } restore{similarity};
    TSettings::SetSimilarityFactor(1.0);
    const QString artistBefore = row->Track->ArtistName;
    e->EndEditNodes();
    std::unique_ptr<TManageArtistsForm> dialog(CreateMmkForm<TManageArtistsForm>(&form));
    dialog->EditTrack(row->Track->TrackID, e);
    dialog->exec();
    if (!dialog->Saved())
        return;
    // The dialog may have refreshed the list: the title is looked up again.
    row = e->List()->Focused();
    if (!row || !row->Track)
        return;
    const std::unique_ptr<TMP3Item> title(row->Track->Clone());
    row->Track->ClearAdditionalArtists();
    const QString mainArtist = dialog->MainArtistText().trimmed();
    if (!mainArtist.isEmpty() && mainArtist != artistBefore)
        reassignMainArtist(*e, *title, mainArtist);
    TMainSearchPanels* panels = SearchPanels(form);
    if (panels && panels->FileSystemView())
        panels->RefreshFileSystemView();
    else
        e->RefreshTree(title->FolderID, -1, -1, QString(), QString(), true);
}

// A double click on the details panel's further artists opens the dialog.
class TDoubleClickOpens : public QObject {
public:
    TDoubleClickOpens(TMainForm& form, QObject* parent) : QObject(parent), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            RunLogged([this] { m_form.ActionHandler(QStringLiteral("acManageArtists"))(); });
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm& m_form;
};

} // namespace

void InstallArtistActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acManageArtists"), [&form] {
        try {
            manageArtists(form);
        } catch (const std::exception& ex) {
            LogException(kSender, QStringLiteral("acManageArtistsExecute"), &ex);
            throw;
        }
    });
}

void ArtistsDetailsPanelBuilt(TMainForm& form, QWidget* featuringEdit)
{
    if (featuringEdit)
        featuringEdit->installEventFilter(new TDoubleClickOpens(form, featuringEdit));
}
