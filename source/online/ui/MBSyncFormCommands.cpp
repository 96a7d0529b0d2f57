// The synchronisation window's commands on the focused album: moving its
// unmarked tracks into another album, completing it from the library, and
// the barcode search. The work is the session's; the window asks, shows and
// reloads.
#include "online/ui/MBSyncForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/LibraryFollow.h"
#include "core/ui/WaitCursor.h"
#include "online/ui/SearchBarcodeForm.h"
#include "online/ui/SelectAlbumForm.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeWidget>

#include <memory>

namespace {

constexpr char kSender[] = "MBSyncFm";

const TTranslator Tr("TMBSyncForm");
} // namespace

void TMBSyncForm::ReassignNonMarked()
{
    TAlbumItem* album = FocusedAlbum();
    int count = 0;
    if (album)
        for (const TTrackItem* t : *album->Tracks)
            count += (!TAlbumRows::IsPlaceholder(*t) && !(t->Accepted && AssignedOnlineTrack(*t))) ? 1 : 0;
    if (count == 0) {
        ShowError(Tr("Keine Titel gefunden"));
        return;
    }
    std::unique_ptr<TSelectAlbumForm> dlg(CreateMmkForm<TSelectAlbumForm>(this));
    if (!m_session->AlbumMode)
        dlg->FillAlbumsOfArtist(m_session->LocalID);
    if (dlg->exec() != QDialog::Accepted || dlg->AlbumText().isEmpty())
        return;
    const QString name = dlg->AlbumText();
    dlg.reset();
    {
        TWaitCursor wait;
        m_session->ReassignNonMarked(*album, name);
    }
    FillViews();
}

void TMBSyncForm::SearchMissing()
{
    TAlbumItem* album = FocusedAlbum();
    if (!album)
        return;
    if (!AskSave())
        return;
    // Saving reloads the albums: find the focused one again by its row.
    album = FocusedAlbum();
    if (!album)
        return;
    int found = 0, notFound = 0;
    const TLibraryFollow::THold hold(m_follow);
    m_busy = true;
    m_progress->show();
    UpdateActions();
    bool searched = false;
    try {
        TWaitCursor wait;
        searched = m_session->SearchMissingTracks(*album, found, notFound);
    } catch (...) {
        m_busy = false;
        m_progress->hide();
        throw;
    }
    m_busy = false;
    m_progress->hide();
    FillViews();
    if (searched && found + notFound > 0)
        ShowMessage(QString::asprintf(Tr("%d Titel wurden erfolgreich zugeordnet, %d Titel konnten nicht gefunden werden.").toUtf8().constData(), found,
                                      notFound));
    else
        ShowMessage(Tr("Keine Titel zum Abgleichen gefunden."));
}

void TMBSyncForm::SearchBarcode()
{
    TAlbumItem* album = FocusedAlbum();
    if (!album || m_session->UseDiscogs())
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->acSearchBarcodeExecute"));
    std::unique_ptr<TSearchBarcodeForm> dlg(CreateMmkForm<TSearchBarcodeForm>(this));
    if (m_factory)
        dlg->MakeClient = m_factory;
    dlg->SetCallerCaption(dlg->PlainCaption() + QLatin1Char(' ') + Tr("von") + QStringLiteral(" \"") + album->Title + QLatin1Char('"'));
    if (dlg->exec() != QDialog::Accepted || !dlg->ChosenAlbum()) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--acSearchBarcodeExecute"));
        return;
    }
    m_session->StoreRelease(*album, *dlg->ChosenAlbum());
    dlg.reset();
    // The window starts over on the stored data: the album's release now
    // wins its match, a compilation is set against it.
    m_session->ReadSelection();
    m_session->FillTree();
    if (m_session->AlbumMode) {
        m_session->OnlineID = m_session->StoredOnlineID;
        m_session->OnlineName = m_session->StoredOnlineName;
        m_cbMBArtist->setEditText(m_session->OnlineName);
    }
    LoadSelection();
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--acSearchBarcodeExecute"));
}
