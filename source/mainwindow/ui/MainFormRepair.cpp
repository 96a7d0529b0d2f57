/*
 * Connects the playlist panel to the repair window and keeps the panel in step with a file that a
 * repair may rewrite. A helper object, owned by the main window, is installed once and found again
 * by its object name, so no global pointer is needed. The repair action opens the window over the
 * panel's editor; its done callback starts a 500 ms timer, and the timer compares the panel's
 * playlist with the disk. Two further callbacks, stored in the repair window, supply a dropped
 * library title and the names parsed from file names.
 */
#include "mainwindow/ui/MainFormRepair.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/WindowTimer.h"
#include "editing/ui/ImportTagsFromFilenameForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormPlayer.h"
#include "player/PlaylistEditor.h"
#include "player/ui/PlaylistEditorForm.h"
#include "player/ui/PlaylistPanel.h"
#include "player/ui/RepairPlaylistForm.h"
#include "tags/MP3List.h"

#include <QAction>
#include <QMimeData>
#include <QPointer>
#include <QTableView>

#include <memory>

namespace {

// Must match the library views' drag format.
const char* const kLibraryNodesMime = "application/x-melomark-nodes";

// The window's part of the repair: the delayed check of the panel's file.
class TMainRepair : public QObject {
public:
    // The form is the QObject parent and deletes this object, so nothing here frees it and a plain
    // reference to the form is enough.
    explicit TMainRepair(TMainForm& form) : QObject(&form), m_form(form)
    {
        setObjectName(QStringLiteral("MainRepair"));
        m_check = new TTimer(this, 500);
        m_check->SingleShot = true;
        m_check->OnTimer = [this] { CheckChangedPlaylist(); };
    }
    // The name identifies the object, so it must equal the one set in the constructor and stay
    // unique among the form's direct children. Null until InstallPlaylistRepair has run.
    static TMainRepair* Of(TMainForm& form)
    {
        return form.findChild<TMainRepair*>(QStringLiteral("MainRepair"), Qt::FindDirectChildrenOnly);
    }

    // The done callback of the repair windows the main window opens.
    void OnPlaylistsRepaired() { m_check->Start(); }

    // The panel's file, when a repair rewrote it: asked while the panel is
    // shown, reloaded at once while it is hidden.
    void CheckChangedPlaylist()
    {
        TMainFormPlayer* p = TMainFormPlayer::Of(m_form);
        if (!p)
            return;
        TPlaylistEditor& e = p->PanelEditor();
        RunLogged([&] {
            if (e.FileChangedOnDisk()) {
                if (p->PlaylistPanelShown())
                    e.CheckFileChanged();
                else
                    e.OpenPlaylist(e.PlaylistFileName, false);
            }
            // Checked after the reload and independently of it: a playlist whose file is gone
            // counts as changed, because the entries in the editor are no longer backed by that
            // file.
            if (!e.PlaylistFileName.isEmpty() && !SafeFileExists(e.PlaylistFileName) && !IsApplicationTerminating())
                e.SetChanged(true);
        });
    }

    void Repair()
    {
        TMainFormPlayer* p = TMainFormPlayer::Of(m_form);
        if (!p)
            return;
        // The done callback may come after the main window has deleted this object; the pointer is
        // then null and no timer is started.
        QPointer<TMainRepair> self(this);
        TMainForm& form = m_form;
        ShowRepairPlaylistForm(
            &m_form, &p->PanelEditor(), p->ListFocused(), [&form](TRepairPlaylistForm* w) { SetUpRepairWindow(form, w); },
            [self](TRepairPlaylistForm*) {
                if (self)
                    self->OnPlaylistsRepaired();
            });
    }

private:
    TMainForm& m_form;
    TTimer* m_check = nullptr;
};

} // namespace

void SetUpRepairWindow(TMainForm& form, TRepairPlaylistForm* window)
{
    QPointer<TMainForm> owner(&form);
    // A title dragged from the library's track list: the view's focused title.
    window->LibraryTitle = [owner](const QMimeData* mime, TRepairTitle& title) {
        if (!owner || !mime || !mime->hasFormat(QString::fromLatin1(kLibraryNodesMime)))
            return false;
        TExplorerHostForm* h = owner->ExplorerHost();
        TMP3Explorer* x = h ? h->Explorer() : nullptr;
        if (!x)
            return false;
        // Expects "list", the explorer's address as a decimal number and at least one more part,
        // separated by spaces. With the explorer at 5000, "list 5000 7" passes, while "list 6000
        // 7" comes from another explorer and is refused.
        const QList<QByteArray> parts = mime->data(QString::fromLatin1(kLibraryNodesMime)).split(' ');
        if (parts.size() < 3 || parts.at(0) != "list" || parts.at(1) != QByteArray::number(quintptr(x)))
            return false;
        const TMP3Item* item = x->GetFocusedItem();
        if (!item || item->FileName.isEmpty())
            return false;
        // Filled only after every check has passed, so a refused drop leaves the caller's title as
        // it was.
        title.FileName = item->FileName;
        title.Artist = item->ArtistName;
        title.Album = item->AlbumName;
        title.Title = item->TrackName;
        return true;
    };
    SetUpRepairNameScheme(window);
}

void SetUpRepairNameScheme(TRepairPlaylistForm* window)
{
    window->AskNameScheme = [window](const QStringList& names, const QString& info, QList<TRepairSchemeResult>& results) {
        std::unique_ptr<TImportTagsFromFilenameForm> d(CreateMmkForm<TImportTagsFromFilenameForm>(window));
        d->SetMode(1);
        d->SetPlaylistNames(names);
        d->SetInfoText(info);
        d->Initialize();
        if (d->exec() != QDialog::Accepted)
            return false;
        // Cleared only after the dialog was accepted; a cancel keeps the caller's list. Unmatched
        // names are added too, with Valid false, so the results keep the order and number of the
        // dialog's.
        results.clear();
        // Fields in the order of the scheme's field list: artist, album, title first.
        for (const TFromNameValues& v : d->PlaylistResults()) {
            TRepairSchemeResult r;
            r.Valid = v.Matched;
            r.Artist = v.Fields[0];
            r.Album = v.Fields[1];
            r.Title = v.Fields[2];
            results << r;
        }
        return true;
    };
}

void CheckRepairedPlaylist(TMainForm& form)
{
    if (TMainRepair* r = TMainRepair::Of(form))
        r->CheckChangedPlaylist();
}

void InstallPlaylistRepair(TMainForm& form)
{
    // A second call changes nothing: the first helper and its action handler stay in place.
    if (TMainRepair::Of(form))
        return;
    auto* r = new TMainRepair(form);
    form.SetActionHandler(QStringLiteral("acRepairPlaylist"), [r] { r->Repair(); });
    TMainFormPlayer* p = TMainFormPlayer::Of(form);
    if (p && p->Panel()) {
        TPlaylistPanel* panel = p->Panel();
        // The button repairs the panel's playlist: its list takes the focus first.
        panel->SetRepairHook([&form, panel] {
            // The focus must move before the trigger, because Repair passes ListFocused() on to
            // the repair window.
            RunLogged([panel] { panel->List()->setFocus(); });
            if (QAction* a = form.Action(QStringLiteral("acRepairPlaylist")))
                a->trigger();
        });
    }
}
