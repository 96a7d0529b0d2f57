// The main window's playlist files and windows (TMainFormPlayer, the rest of
// it in MainFormPlayer.cpp): the extra playlist windows and what the next
// start reopens of them and of the panel, the recent playlists, titles
// dropped from the library onto a playlist, and the titles of the active
// control sent to a playlist file, chosen, new or managed.
#include "mainwindow/ui/MainFormPlayer.h"
#include "core/Translator.h"
#include "mainwindow/ui/MainFormRepair.h"

#include "core/MmkActions.h"
#include "mainwindow/ui/MainCommands.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"
#include "mainwindow/ActionRules.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/PlaylistPanelOptions.h"
#include "mainwindow/WindowState.h"
#include "mainwindow/ui/MainForm.h"
#include "player/PlaylistEditor.h"
#include "player/PlaylistTool.h"
#include "player/ui/FilterPlaylistDeleteForm.h"
#include "player/ui/PlaylistEditorForm.h"
#include "player/ui/PlaylistPanel.h"
#include "player/ui/RepairPlaylistForm.h"
#include "sync/ui/ExportPlaylistForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>

namespace {
// The extra playlist windows are stored under numbers starting at 1: Count and Playlist1,
// Playlist2 and so on here, the matching window positions as Form1, Form2 under the placement key.
// SavePlaylistEditorForms and RestorePlaylistEditorForms must keep to the same numbering.
const QString kForms = QStringLiteral("Settings\\PlaylistEditorForms");
const QString kPlacement = QStringLiteral("Settings\\PlaylistEditorForms\\Placement");
// Format of titles dragged out of the library: the word "list" or "tree", the address of the
// source explorer and one or more node ids, separated by spaces. DropFromLibrary takes it apart.
const char* const kLibraryNodesMime = "application/x-melomark-nodes";

QString playlistFilter()
{
    return QCoreApplication::translate("TMainForm", "Playlisten") + QStringLiteral(" (*.m3u *.m3u8 *.pls);;") +
           QCoreApplication::translate("TMainForm", "Alle Dateien") + QStringLiteral(" (*)");
}

const TTranslator trMain("TMainForm");

// Where a new playlist is proposed: beside the playlist the user added
// titles to or opened last, else in the music folder's "Playlists", else in
// the music folder itself (never the program's working folder).
QString newPlaylistFolder(const TRecentPlaylists& recent)
{
    // The playlist file itself may be gone; it is enough that its folder still exists. Both lists
    // are searched from the front, and Files is exhausted before External is looked at.
    for (const QStringList* files : {&recent.Files, &recent.External})
        for (const QString& f : *files)
            if (!f.isEmpty() && QFileInfo(QFileInfo(f).absolutePath()).isDir())
                return QFileInfo(f).absolutePath();
    // The subfolder's name is appended without a separator, so the music folder has to end with
    // one; cleanPath() removes it again where the folder itself is the answer.
    const QString music = GetMyMusicFolder();
    if (!music.isEmpty() && QFileInfo(music + QStringLiteral("Playlists")).isDir())
        return music + QStringLiteral("Playlists");
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return QDir::cleanPath(music);
    return QDir::homePath();
}
} // namespace

// Gives an editor the merge object and the file dialogs it asks for names with. A cancelled dialog
// yields an empty list, and value(0) turns that into an empty name instead of reading past the
// end. The main window's editor and the extra windows can thus share the same captions and filter.
void TMainFormPlayer::bindDialogs(TPlaylistEditor& e, TMerge* merge)
{
    e.SetMerge(merge);
    e.AskOpenFileName = [] {
        TFileQuery q;
        q.Kind = TFileDialogKind::Open;
        q.Caption = QCoreApplication::translate("TMainForm", "Playliste öffnen...");
        q.Filter = playlistFilter();
        return QuestionService().ChooseFiles(q).value(0);
    };
    e.AskSaveFileName = [](const QString& suggestion) {
        TFileQuery q;
        q.Kind = TFileDialogKind::Save;
        q.Caption = QCoreApplication::translate("TMainForm", "Speichern unter...");
        q.FileName = suggestion;
        q.Filter = playlistFilter();
        return QuestionService().ChooseFiles(q).value(0);
    };
}

// Opens a playlist in the main window's panel. The filter and the name shown are refreshed whether
// or not the file could be opened, but only a success enters the recent playlists and makes this
// editor the one bound to playback. The result stays false if opening does not run to its end.
bool TMainFormPlayer::OpenPlaylist(const QString& fileName)
{
    ShowPlaylistPanel(true);
    bool ok = false;
    RunLogged([&] { ok = m_editor->OpenPlaylist(fileName, false); });
    m_panel->ResetFilter();
    m_panel->ShowName();
    if (ok) {
        m_recent.AddExternal(fileName);
        m_control->BindEditor(m_editor.get());
    }
    return ok;
}

// Creates an extra playlist window and connects it with playback, the recent playlists and the
// library. The hooks capture this object and the window, so the window must not outlive the main
// window's player part. The new window is empty; RestorePlaylistEditorForms opens its file
// afterwards.
TPlaylistEditorForm* TMainFormPlayer::NewPlaylistWindow()
{
    auto* f = new TPlaylistEditorForm(m_nextFormNumber++, &m_form);
    m_forms << f;
    bindDialogs(*f->Editor(), m_playlistMerge.get());
    bindPanel(f->Panel(), f->Editor());
    // The window's editor is bound before the command runs, so that playback takes its title from
    // this window and not from the playlist bound before.
    f->Panel()->OnPlay = [this, f] {
        m_control->BindEditor(f->Editor());
        PlayCommand(false);
    };
    f->Panel()->OnDoubleClick = [this, f](PPENode node) { playlistDoubleClick(f->Editor(), node); };
    f->Panel()->OnNewWindow = [this] { NewPlaylistWindow(); };
    f->RepairSetup = [this](TRepairPlaylistForm* w) { SetUpRepairWindow(m_form, w); };
    f->Panel()->OnOpened = [this](const QString& name) { m_recent.AddExternal(name); };
    f->OnClosing = [this](TPlaylistEditorForm* form) {
        // The control has to let go of the editor while the window still exists, as it may hold it
        // as the source of the next title. Taking the window off the list keeps EditorForms() from
        // returning a closed one.
        m_control->ForgetEditor(form->Editor());
        m_forms.removeAll(form);
    };
    f->show();
    f->raise();
    return f;
}

// Stores and closes the extra windows from last to first. Each window's file name and geometry are
// written before it closes, while they can still be read from it. With three windows the entries
// are written as 3, 2, 1, so the numbers keep the order of the list. No windows means a Count of
// 0, and the next start opens none.
bool TMainFormPlayer::SavePlaylistEditorForms()
{
    const QList<TPlaylistEditorForm*> forms = EditorForms();
    RegistryWriteInteger(kForms, QStringLiteral("Count"), int(forms.size()));
    for (int i = int(forms.size()) - 1; i >= 0; --i) {
        TPlaylistEditorForm* f = forms[i];
        RegistryWriteString(kForms, QStringLiteral("Playlist%1").arg(i + 1), f->Editor()->PlaylistFileName);
        RegistryWriteString(kPlacement, QStringLiteral("Form%1").arg(i + 1), QString::fromLatin1(f->saveGeometry().toBase64()));
        bool ok = true;
        // A refusal to save, or a window that will not close, stops the whole run with false. The
        // windows handled before it are closed by then; the remaining ones stay open.
        RunLogged([&] { ok = f->Editor()->QuerySave(true); });
        if (!ok || !f->close())
            return false;
    }
    return true;
}

// Reopens the stored windows in ascending order. A window that was unsaved has an empty name and
// is passed over like a missing file, but its number is still counted, so the placement belonging
// to the next file is not mixed up.
void TMainFormPlayer::RestorePlaylistEditorForms()
{
    const int n = RegistryReadIntegerDefault(kForms, QStringLiteral("Count"), 0);
    for (int i = 1; i <= n; ++i) {
        const QString f = RegistryReadStringDefault(kForms, QStringLiteral("Playlist%1").arg(i), QString());
        if (f.isEmpty() || !QFileInfo(f).isFile())
            continue; // a vanished playlist is not reopened
        TPlaylistEditorForm* form = NewPlaylistWindow();
        const QByteArray placement =
            QByteArray::fromBase64(RegistryReadStringDefault(kPlacement, QStringLiteral("Form%1").arg(i), QString()).toLatin1());
        if (!placement.isEmpty())
            form->restoreGeometry(placement);
        form->raise();
        form->OpenPlaylist(f);
    }
}

bool TMainFormPlayer::SavePlaylistsOnClose()
{
    bool ok = true;
    RunLogged([&] { ok = m_editor->QuerySave(true); });
    // The panel's playlist comes first; if the user cancels there, the extra windows are neither
    // asked about nor closed.
    return ok && SavePlaylistEditorForms();
}

// Brings back the panel's playlist, once per run. The stored options are read before the name hook
// is set, since from then on every name the editor reports overwrites the stored one.
void TMainFormPlayer::restorePanel()
{
    if (m_panelRestored)
        return;
    m_panelRestored = true;
    // The file the panel showed at the end of the last run opens again; after
    // an abnormal end, or when unsaved changes were kept without asking, the
    // entries the editor restored itself stay, under the file's name.
    const TPlaylistPanelOptions stored = TPlaylistPanelOptions::Load();
    const QString last = stored.LastPlaylist;
    const bool changed = stored.PlaylistChanged;
    // Unsaved changes are required in both cases. With changes and an abnormal start, or with
    // changes and the save question switched off, the restored entries stay; with changes, a
    // normal start and the question on, the file is opened again.
    const bool keepRestored = changed && (m_abnormalStart || (GlobalSettings() && !GlobalSettings()->QuerySavePlaylist));
    if (keepRestored) {
        // Name and state are set directly because opening the file would replace the restored
        // entries with the older ones on disk.
        m_editor->PlaylistFileName = last;
        m_editor->Changed = true;
    } else if (!last.isEmpty() && QFileInfo::exists(last)) {
        m_form.SetSplashStatus(QStringLiteral("loading playlist ") + last);
        RunLogged([&] { m_editor->OpenPlaylist(last, false); });
    }
    // From now on the name the panel shows is the one the next start opens.
    m_editor->OnPlaylistName = [](const QString& name) {
        // An unsaved playlist reports a translated placeholder as its name. It is stored as an
        // empty string, which the next start takes as nothing to open; the placeholder itself
        // would be looked for as a file.
        const QString file = name.compare(QCoreApplication::translate("TPlaylistEditor", "Ungespeicherte Playliste"), Qt::CaseInsensitive) == 0
                                 ? QString()
                                 : name;
        RunLogged([&file] {
            TPlaylistPanelOptions o;
            o.LastPlaylist = file;
            o.SaveLastPlaylist();
        });
    };
    if (m_panel)
        m_panel->ShowName();
    // Open as the last run left it; a first start (nothing stored) shows it,
    // so that a new user sees where titles to play go.
    if (ReadWindowStartValues().ShowPE) {
        ShowPlaylistPanel(true);
        // Shown at start, the panel is not yet where the next title comes from.
        m_control->SetActiveEditor(nullptr);
    }
}

void TMainFormPlayer::RestoreAtStart()
{
    if (!m_recentLoaded) {
        RunLogged([this] { loadRecentPlaylists(); });
        m_recentLoaded = true;
    }
    RunLogged([this] { restorePanel(); });
    const TSettings* s = GlobalSettings();
    // The extra windows come back only if both settings are on; the panel above does not depend on
    // them.
    if (s && s->SaveLastTreeStatus && s->AutoReopenPlaylistEditors)
        RunLogged([this] { RestorePlaylistEditorForms(); });
}

void TMainFormPlayer::SaveAtEnd()
{
    m_recent.SaveExternal();
    // Unread, the stored list stays as it is.
    if (!m_recentLoaded)
        return;
    QList<int> ids;
    // The ids are kept as text in memory but stored as integers, and the list is cut to the number
    // of entries the settings hold.
    for (const QString& id : m_recent.Ids.mid(0, TRecentPlaylists::RecentStoredMax))
        ids << id.toInt();
    WriteIdList(QStringLiteral("LastPlaylistIDs"), ids);
}

// Reads the stored ids and looks up the file name of each playlist. Files and Ids are parallel
// lists: the entry at one index describes the same playlist in both, so every step that drops or
// cuts one has to do the same to the other.
void TMainFormPlayer::loadRecentPlaylists()
{
    if (!GlobalConnection)
        return;
    const QList<int> ids = ReadIdList(QStringLiteral("LastPlaylistIDs"));
    // One empty name is prepared per id. Playlists that the query does not return, such as deleted
    // ones, keep the empty name and are dropped further down.
    QStringList files(ids.size());
    if (!ids.isEmpty()) {
        QStringList marks;
        QVariantList params;
        for (int id : ids) {
            // One placeholder is made per id: three ids give "?,?,?", and the ids themselves are
            // bound in the same order.
            marks << QStringLiteral("?");
            params << id;
        }
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select dataid, filename, sourcefilename from metadata where deleted = 0 and dataid in (%1)")
                     .arg(marks.join(QLatin1Char(',')));
        q->Params = params;
        q->Open();
        for (; !q->Eof(); q->Next()) {
            // The database returns the rows in an order of its own, so each name goes to the
            // position of its id. With the ids 7, 3, 9, the row for 3 fills index 1 even if it
            // arrives first, and the order of recent use survives.
            const int at = int(ids.indexOf(q->FieldByName(QStringLiteral("dataid"))->AsInteger()));
            QString name = q->FieldByName(QStringLiteral("filename"))->AsString();
            if (name.isEmpty())
                name = q->FieldByName(QStringLiteral("sourcefilename"))->AsString();
            if (at >= 0)
                files[at] = name;
        }
    }
    QStringList idTexts;
    for (int id : ids)
        idTexts << QString::number(id);
    // Empty names and later spellings of an earlier file go; ten stay.
    for (int i = int(files.size()) - 1; i >= 0; --i) {
        // Running backwards, a removal shifts only entries already checked. From "A.m3u", "" and
        // "a.m3u", the last goes because the first has the same name in another case, then the
        // empty one goes, and "A.m3u" remains. The earlier, more recent entry is the one kept.
        bool earlier = false;
        for (int k = 0; k < i && !earlier; ++k)
            earlier = files[k].compare(files[i], Qt::CaseInsensitive) == 0;
        if (files[i].isEmpty() || earlier) {
            files.removeAt(i);
            idTexts.removeAt(i);
        }
    }
    m_recent.Files = files.mid(0, TRecentPlaylists::LoadedMax);
    m_recent.Ids = idTexts.mid(0, TRecentPlaylists::LoadedMax);
}

// Used for the extra windows as well, so the target editor is captured with the panel: a drop
// lands in the playlist it was dropped on, not in the bound one. The editor has to live as long as
// the panel can receive drops.
void TMainFormPlayer::bindPanel(TPlaylistPanel* panel, TPlaylistEditor* editor)
{
    panel->OnDropLibrary = [this, editor](const QMimeData* mime, PPENode target, TDropMode mode) {
        return DropFromLibrary(mime, *editor, target, mode);
    };
}

// Adds titles dragged from the library to a playlist at the drop position. False means that
// nothing was added: the data has another format, comes from another explorer or leads to no
// titles.
bool TMainFormPlayer::DropFromLibrary(const QMimeData* mime, TPlaylistEditor& editor, PPENode target, TDropMode mode)
{
    TExplorerHostForm* h = m_form.ExplorerHost();
    if (!h || !h->Explorer() || !mime || !mime->hasFormat(QString::fromLatin1(kLibraryNodesMime)))
        return false;
    TMP3Explorer* x = h->Explorer();
    const QList<QByteArray> parts = mime->data(QString::fromLatin1(kLibraryNodesMime)).split(' ');
    // The address in the data must be that of this explorer, because node ids have a meaning only
    // inside the explorer that gave them out. Fewer than three parts would mean that no node was
    // named.
    if (parts.size() < 3 || parts.at(1) != QByteArray::number(quintptr(x)))
        return false;
    if (parts.at(0) == "list") {
        QList<const TMP3Item*> records;
        // The ids start at the third part. Nodes that have disappeared since the drag began, and
        // nodes without a track, are passed over; the rest are still added.
        for (int i = 2; i < parts.size(); ++i)
            if (TExplorerNode* n = x->List()->NodeById(parts.at(i).toULongLong()); n && n->Track)
                records << n->Track.get();
        if (records.isEmpty())
            return false;
        editor.AddSelectedFromExplorer(records, target, mode);
        return true;
    }
    if (parts.at(0) == "tree") {
        // For the tree a single node counts, and it stands for all titles that GetNodeTrackIDs
        // collects for it, which can be none.
        TExplorerNode* n = x->Tree()->NodeById(parts.at(2).toULongLong());
        if (!n)
            return false;
        QList<int> ids;
        x->GetNodeTrackIDs(n, 0, ids);
        if (ids.isEmpty())
            return false;
        editor.AddTracksFromDatabase(ids, target, mode);
        return true;
    }
    return false;
}

// Collects the titles of the control in use and tells which list was filled: 1 for ids from the
// tree, 2 for records from the title list, 3 for playlist entries, 0 for no usable control. A
// result other than 0 does not mean that there are titles, so callers also test the list. The
// records point into the explorer's nodes and must be used before those nodes can go.
int TMainFormPlayer::playlistSource(QList<int>& ids, QList<const TMP3Item*>& records, QList<RPENodeData>& entries) const
{
    // A remembered control takes precedence over the real focus. SelectPlaylist sets it, because
    // focus may not yet be back where it was when its dialog has just closed.
    const QWidget* f = m_sourceFocus ? m_sourceFocus.data() : QApplication::focusWidget();
    if (listFocused()) {
        for (PPENode n : m_editor->SelectedNodes())
            if (!n->Data.FileName.isEmpty())
                entries << n->Data;
        return 3;
    }
    TExplorerHostForm* h = m_form.ExplorerHost();
    if (!h || !h->Explorer() || !f)
        return 0;
    TMP3Explorer* x = h->Explorer();
    if (f == static_cast<const QWidget*>(h->TreeView())) {
        if (TExplorerNode* n = x->Tree()->Focused())
            x->GetNodeTrackIDs(n, 0, ids);
        return 1;
    }
    if (f == static_cast<const QWidget*>(h->ListView())) {
        for (TExplorerNode* n : x->List()->SelectedNodes())
            if (n->Track)
                records << n->Track.get();
        return 2;
    }
    return 0;
}

// Enters a written playlist in the library, puts it at the disposal of the recent lists and makes
// it the target of the repeat key. An id of -1 for artist or album means none and is passed on as
// an empty QVariant, not as a number.
void TMainFormPlayer::registerPlaylist(const QString& fileName, int artistId, int albumId)
{
    const int kind = PlaylistKindOf(artistId, albumId);
    int dataId = -1;
    RunLogged([&] {
        TMerge merge;
        dataId = merge.AppendPlaylistToMetadata(kind, artistId != -1 ? QVariant(artistId) : QVariant(),
                                                albumId != -1 ? QVariant(albumId) : QVariant(), fileName, true, false, false, false);
    });
    // A playlist the library knew already answers no new id: its row's id
    // is the one the recent lists keep.
    if (dataId == -1)
        RunLogged([&] {
            int rows = 0;
            dataId = GetMetaDataIDByFileName(fileName, rows, true);
        });
    m_recent.AddRecent(dataId, fileName);
    // F4 adds the active control's titles to the same file again.
    if (TMainCommands* commands = TMainCommands::Of(m_form))
        commands->SetMMKAction(new TMmkPlaylistAction(fileName, [this](TMmkAction* action) { RunPlaylistAction(action); }));
}

// Runs the repeat action. The actions are updated first, so the enabled state tested next belongs
// to the control focused now and not to the one in use when the playlist was registered. Actions
// of another kind are ignored.
void TMainFormPlayer::RunPlaylistAction(TMmkAction* action)
{
    auto* playlist = dynamic_cast<TMmkPlaylistAction*>(action);
    if (!playlist)
        return;
    m_form.Frame().EnableActions();
    if (QAction* send = m_form.Action(QStringLiteral("acSendToNewPlaylist")); send && send->isEnabled())
        AppendToPlaylist(playlist->PlaylistFile());
}

void TMainFormPlayer::checkChangedPlaylist()
{
    // The panel's playlist may be the file just written.
    RunLogged([this] {
        if (m_editor->FileChangedOnDisk())
            m_editor->OpenPlaylist(m_editor->PlaylistFileName, true);
    });
}

// Adds the titles of the active control to an existing playlist. The tool may report another file
// name than the one asked for; that name is then registered, and the requested one is used where
// none is reported.
void TMainFormPlayer::AppendToPlaylist(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    QList<int> ids;
    QList<const TMP3Item*> records;
    QList<RPENodeData> entries;
    const int source = playlistSource(ids, records, entries);
    int artistId = -1, albumId = -1;
    QString written = fileName;
    RunLogged([&] {
        if (source == 1 && !ids.isEmpty())
            TPlaylistTool::AppendTracksToPlaylist(fileName, ids, written, artistId, albumId);
        else if (source == 2 && !records.isEmpty())
            TPlaylistTool::AppendTreeToPlaylist(fileName, records, written, artistId, albumId);
        else if (source == 3 && !entries.isEmpty())
            TPlaylistTool::AppendListToPlaylist(fileName, entries, written, artistId, albumId);
    });
    if (written.isEmpty())
        written = fileName;
    registerPlaylist(written, artistId, albumId);
    checkChangedPlaylist();
}

void TMainFormPlayer::SendToNewPlaylist()
{
    QList<int> ids;
    QList<const TMP3Item*> records;
    QList<RPENodeData> entries;
    // The titles are collected before the file dialog opens, because the dialog takes the focus
    // from which the source is determined.
    const int source = playlistSource(ids, records, entries);
    if (source == 0 || (source == 1 && ids.isEmpty()) || (source == 2 && records.isEmpty()) || (source == 3 && entries.isEmpty()))
        return;
    TFileQuery q;
    q.Kind = TFileDialogKind::Save;
    q.Caption = trMain("Hinzufügen zu neuer Playliste...");
    q.Folder = newPlaylistFolder(m_recent);
    q.Filter = playlistFilter();
    // The dialog adds the ending, so that it asks before it replaces a list.
    q.DefaultSuffix = QStringLiteral("m3u");
    QString chosen = QuestionService().ChooseFiles(q).value(0);
    if (chosen.isEmpty()) {
        if (source != 3)
            checkChangedPlaylist();
        return;
    }
    // Covers a name that came back without an ending: "Mix" becomes "Mix.m3u", while "Mix.pls"
    // stays as typed.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".m3u");
    int artistId = -1, albumId = -1;
    QString written;
    RunLogged([&] {
        if (source == 1)
            TPlaylistTool::CreatePlaylistFromTrackIds(chosen, ids, written, artistId, albumId);
        else if (source == 2)
            TPlaylistTool::CreatePlaylistFromTree(chosen, records, written, artistId, albumId);
        else {
            // Entries of a playlist are known by their file names, so they are saved as plain
            // names; there is no artist or album to find, and both ids stay -1.
            QStringList names;
            for (const RPENodeData& d : entries)
                names << d.FileName;
            TPlaylistTool::SavePlaylist(names, chosen, written, true);
        }
    });
    // An empty name means that no file came about, so nothing is entered in the library or the
    // recent lists.
    if (!written.isEmpty())
        registerPlaylist(written, artistId, albumId);
    checkChangedPlaylist();
}

// Lets the user choose a playlist for the titles of the active control. The focus is noted before
// the chooser opens and given back after it, as the titles are collected only then, by
// SendToNewPlaylist or AppendToPlaylist.
void TMainFormPlayer::SelectPlaylist()
{
    if (TExplorerHostForm* h = m_form.ExplorerHost(); h && h->Explorer())
        h->Explorer()->EndEditNodes();
    // The titles come from the control that had the focus before the chooser.
    QPointer<QWidget> focus = QApplication::focusWidget();
    int result = QDialog::Rejected;
    QString chosen;
    {
        // The inner block destroys the chooser before the focus is restored and another dialog may
        // open. Its result and file name are therefore copied out first.
        std::unique_ptr<TFilterPlaylistEditForm> chooser(CreateMmkForm<TFilterPlaylistEditForm>(&m_form));
        if (!chooser->LoadPlaylists())
            return;
        result = chooser->exec();
        chosen = chooser->GetFileName();
    }
    if (focus)
        focus->setFocus();
    m_sourceFocus = focus;
    if (result == TFilterPlaylistEditForm::mrNewPlaylist)
        RunLogged([this] { SendToNewPlaylist(); });
    else if (result == QDialog::Accepted)
        RunLogged([this, &chosen] { AppendToPlaylist(chosen); });
    // Left set, it would make later commands take their titles from this control, wherever the
    // focus had moved meanwhile.
    m_sourceFocus = nullptr;
}

// Runs the playlist manager as a modal dialog. It reaches the export dialog and the repair window
// through static hooks, which are set just for this call.
void TMainFormPlayer::ManagePlaylists()
{
    TExplorerHostForm* h = m_form.ExplorerHost();
    TMP3Explorer* x = h ? h->Explorer() : nullptr;
    if (x)
        x->EndEditNodes();
    {
        // The manager hands a playlist to the export dialog and the repair
        // window of this window while it is open.
        TMainForm& form = m_form;
        TFilterPlaylistDeleteForm::ExportDialog = [&form](QWidget*, const QString& playlist) {
            ShowExportPlaylistDialog(form, playlist, true);
        };
        TFilterPlaylistDeleteForm::RepairWindow = [&form](QWidget* owner, TMP3Explorer*, const QString& playlist,
                                                          std::function<void()> closed) {
            // Owned by the manager, as the manager is modal.
            auto* w = CreateMmkForm<TRepairPlaylistForm>(owner ? owner : &form);
            SetUpRepairWindow(form, w);
            // The callback is moved into the window's own hook, so it is still there when the
            // repair window closes, long after this function has returned. It may be empty and is
            // tested before the call.
            w->OnRepairClosed = [closed = std::move(closed)](TRepairPlaylistForm*) {
                if (closed)
                    closed();
            };
            w->show();
            w->raise();
            w->RepairPlaylist(playlist);
        };
        // Clears the static hooks on every way out of the block, an exception included, as they
        // refer to this main window. It is declared before the manager and so destroyed after it:
        // the hooks are valid as long as the manager exists.
        struct TResetHooks {
            ~TResetHooks()
            {
                TFilterPlaylistDeleteForm::ExportDialog = nullptr;
                TFilterPlaylistDeleteForm::RepairWindow = nullptr;
            }
        } resetHooks;
        std::unique_ptr<TFilterPlaylistDeleteForm> manager(CreateMmkForm<TFilterPlaylistDeleteForm>(x, &m_form));
        manager->OnOpenPlaylist = [this](const QString& fileName) {
            bool ok = false;
            // Changes in the panel's playlist are offered for saving first. If the user cancels,
            // the new playlist is not opened and the old one stays.
            RunLogged([&] { ok = m_editor->QuerySave(true); });
            return ok && OpenPlaylist(fileName);
        };
        if (manager->LoadPlaylists()) {
            manager->exec();
            m_form.Frame().UpdateCommitActions(LibraryCommitCounts());
            // Deleted playlists leave the recent lists.
            RunLogged([this] {
                // loadRecentPlaylists rebuilds the list from the stored ids, so those of this run
                // are written first; otherwise playlists used since the start would be lost here.
                // If the list was never loaded, there is nothing newer to write, and the stored
                // one is left untouched.
                if (m_recentLoaded) {
                    QList<int> ids;
                    for (const QString& id : m_recent.Ids.mid(0, TRecentPlaylists::RecentStoredMax))
                        ids << id.toInt();
                    WriteIdList(QStringLiteral("LastPlaylistIDs"), ids);
                }
                loadRecentPlaylists();
                m_recentLoaded = true;
            });
        }
    }
    checkChangedPlaylist();
}

// Shows the export dialog, with a playlist already chosen if preset is set. It takes the form as a
// parameter because the manager's hook calls it as well.
void TMainFormPlayer::ShowExportPlaylistDialog(TMainForm& form, const QString& playlist, bool preset)
{
    TExplorerHostForm* h = form.ExplorerHost();
    if (h && h->Explorer())
        h->Explorer()->EndEditNodes();
    std::unique_ptr<TExportPlaylistForm> dlg(CreateMmkForm<TExportPlaylistForm>(&form));
    if (preset)
        dlg->SetPlaylist(playlist);
    dlg->exec();
    // The dialog is destroyed before the tree receives the focus, so that its closing cannot take
    // the focus away again.
    dlg.reset();
    if (h && h->TreeView())
        h->TreeView()->setFocus();
}
