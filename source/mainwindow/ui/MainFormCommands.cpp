// The edit menu's commands of the main window: protection, preview mode,
// review marks, the OK mark, resets, new rows, deleting and restoring tree
// nodes and titles, copy, cut, paste and select all. Every change runs
// inside the explorer's transaction so that undo and rollback reach it.
#include "mainwindow/ui/MainActionHandlers.h"
#include "core/Translator.h"
#include "mainwindow/ui/MainCommands.h"

#include "analysis/AnalyzeTools.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/MmkActions.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "explorer/ListColumns.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"
#include "mainwindow/TitleFlags.h"
#include "mainwindow/TitlePaste.h"
#include "mainwindow/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTabWidget>
#include <QUrl>

#include <set>

namespace {

const TTranslator Tr("TMainForm");

// The key preview of the window: every key of its controls passes the key
// table first (action short-cuts have already taken theirs).
class TKeyPreview : public QObject {
public:
    // The form is the Qt parent, so the filter is deleted together with the window it refers to;
    // both references must stay valid until then.
    TKeyPreview(TMainForm& form, TMainCommands& commands) : QObject(&form), m_form(form), m_commands(commands) {}

protected:
    // Runs for each event delivered to an object of the application's main thread, so the cheap
    // tests come first. Returning true stops the delivery and the control never sees the key;
    // false lets it through unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // A key a child ignores travels on to its parents: only the first sight counts.
        QWidget* focus = QApplication::focusWidget();
        // With a focus widget, just the event sent to that widget counts; with none, just the one
        // sent to the window itself. If a line edit ignores a key and Qt offers it to the parent
        // panel next, w is the panel, differs from focus, and the key table is not asked a second
        // time.
        if (!w || w->window() != &m_form || (focus ? focus != w : w != &m_form))
            return false;
        bool consumed = false;
        // consumed starts as false, so a HandleKey call that does not get as far as returning a
        // value leaves the key to the control.
        RunLogged([&] { consumed = m_commands.HandleKey(static_cast<QKeyEvent*>(event)); });
        return consumed;
    }

private:
    TMainForm& m_form;
    TMainCommands& m_commands;
};

// Returns the selected rows in list order. It looks at the direct children of the root and does
// not descend further. The result is a list of its own, so callers loop over it independently of
// the root's child list; e must not be null.
QList<TExplorerNode*> SelectedRows(TMP3Explorer* e)
{
    QList<TExplorerNode*> rows;
    for (TExplorerNode* n : e->List()->Root()->Children)
        if (n->Selected)
            rows << n;
    return rows;
}

// Turns the id texts of CollectNodeAlbumIDs into numbers in the same order, duplicates included:
// "12", "7" gives 12, 7. A text that is no number becomes 0, as toInt() reports failure that way.
QList<int> ToInts(const QStringList& ids)
{
    QList<int> r;
    for (const QString& s : ids)
        r << s.toInt();
    return r;
}

} // namespace

// Registers the handlers by action name and leaves everything that needs finished menus or views
// to EnsureWired(). The handlers capture this and ask for the explorer when they run, not now, so
// install() may run before an explorer exists.
void TMainCommands::install()
{
    TMainForm& f = m_form;
    auto on = [&f](const char* name, std::function<void()> fn) { f.SetActionHandler(QLatin1String(name), std::move(fn)); };
    on("acProtectTitle", [this] { protectTitles(); });
    on("acProtectTree", [this] { protectTree(true); });
    on("acUnprotectTree", [this] { protectTree(false); });
    on("acSetToPreview", [this] { setToPreview(); });
    on("acReview", [this] { review(QStringLiteral("acReview"), 1); });
    on("acResetReviewed", [this] { review(QStringLiteral("acResetReviewed"), 0); });
    on("acReviewAndComplete", [this] { review(QStringLiteral("acReviewAndComplete"), 2); });
    // SetReviewState() does not ask guard() itself, so the handlers that call it directly do so
    // first. The last number is the new state: 0 takes the marks away, 1 means reviewed, 2
    // reviewed and complete.
    on("acSetAllAlbumsReviewed", [this] { if (guard()) SetReviewState(titleflags::rkAlbum, 1); });
    on("acSetAllAlbumsComplete", [this] { if (guard()) SetReviewState(titleflags::rkAlbum, 2); });
    on("acResetAllAlbumCheckmarks", [this] { if (guard()) SetReviewState(titleflags::rkAlbum, 0); });
    on("acSetAllArtistsReviewed", [this] { if (guard()) SetReviewState(titleflags::rkArtist, 1); });
    on("acResetAllArtistCheckmarks", [this] { if (guard()) SetReviewState(titleflags::rkArtist, 0); });
    on("acMarkOK", [this] { markOK(); });
    on("acRemoveAdditionalArtist", [this] { removeAdditionalOrLyrics(false); });
    on("acRemoveLyrics", [this] { removeAdditionalOrLyrics(true); });
    on("acRemoveRGInfo", [this] { resetFlag(true); });
    on("acRemoveMp3GainInfo", [this] { resetFlag(false); });
    on("acClearPuidInfo", [this] { clearPuidInfo(); });
    on("acDeleteDuplicateMoreartists", [this] { deleteDuplicateMoreArtists(); });
    on("acResetEstimatedBitrate", [this] { resetEstimatedBitrate(); });
    on("acNewFolder", [this] {
        if (!guard())
            return;
        // The set of folders is about to change, so the folder menus kept in m_folderMenus are
        // dropped; deleteTree() does the same when a folder goes.
        m_folderMenus.Clear();
        if (TMP3Explorer* e = explorer())
            e->NewFolder();
    });
    on("AcNewArtist", [this] { if (guard() && explorer()) explorer()->NewArtist(); });
    on("acNewAlbum", [this] { if (guard() && explorer()) explorer()->NewAlbum(); });
    on("acNewTrack", [this] { newTrack(); });
    on("acDeleteTree", [this] { deleteTree(); });
    on("acDeleteList", [this] {
        // The list's selected titles, behind the delete question.
        TMP3Explorer* e = explorer();
        if (!guard() || !e || !listActive())
            return;
        // The deletion opens the explorer's transaction itself, after the
        // question: a cancelled delete leaves nothing to undo.
        e->EndEditNodes();
        e->DeleteSelectedTracks(-1);
    });
    on("acRename", [this] {
        // In-place editing of the tree's focused node or the list's focused cell.
        TExplorerHostForm* host = m_form.ExplorerHost();
        if (!guard() || !host)
            return;
        // The tree wins if it is active, then the list. With neither active view is null and the
        // command does nothing.
        QAbstractItemView* view = treeActive() ? static_cast<QAbstractItemView*>(host->TreeView())
                                  : listActive() ? static_cast<QAbstractItemView*>(host->ListView())
                                                 : nullptr;
        if (view && view->currentIndex().isValid())
            view->edit(view->currentIndex());
    });
    on("Sendenan2", [this] {
        // The list's titles to another artist or album: the explorer's dialog.
        TMP3Explorer* e = explorer();
        // The dialog needs a focused row to start from and at least one selected title to work on;
        // focus and selection are separate states, so both are tested.
        TExplorerNode* row = e ? e->List()->Focused() : nullptr;
        if (guard() && row && e->List()->SelectedCount() > 0 && e->OnArtistAlbumDialog)
            e->OnArtistAlbumDialog(row, ColArtist, true);
    });
    on("acUndelete", [this] { undelete(); });
    on("acCopy", [this] { CopyOrCutSelection(false); });
    on("acCut", [this] { CopyOrCutSelection(true); });
    on("acPaste", [this] { Paste(); });
    on("acSelectAll", [this] { SelectAll(); });
    // The main menu's tag entries act on the active view's titles.
    on("mnTagAdd3", [this] { TagCommand(0); });
    on("mnTagRemove3", [this] { TagCommand(1); });
    on("mnTagSet3", [this] { TagCommand(2); });
    on("mnTagClear3", [this] { TagCommand(3); });
    // The header entries act on m_headerColumn, which EnsureWired()'s header slot stores just
    // before it opens the pop-up.
    on("mnSortAsc", [this] { sortListBy(m_headerColumn, true); });
    on("mnSortDesc", [this] { sortListBy(m_headerColumn, false); });
    on("Ausblenden1", [this] { hideListColumn(m_headerColumn); });
    // The pop-ups' tag entries: the tree's on the node's titles, the list's on its selection.
    const char* const treeEntries[] = {"mnTagAdd1", "mnTagRemove1", "mnTagSet1", "mnTagClear1"};
    const char* const listEntries[] = {"mnTagAdd2", "mnTagRemove2", "mnTagSet2", "mnTagClear2"};
    // kind numbers the four operations as the TagCommand() calls above do: 0 add, 1 remove, 2 set,
    // 3 clear. scope 0 is the tree, 1 the list. So kind 2 with scope 1 registers mnTagSet2, which
    // runs ModifyTags(1, 2, {}). Keep the order of both name arrays in step with these numbers.
    for (int kind = 0; kind < 4; ++kind) {
        for (int scope = 0; scope < 2; ++scope)
            on(scope == 0 ? treeEntries[kind] : listEntries[kind], [this, scope, kind] {
                // An open in-place edit is cancelled here, whereas most other commands end it with
                // EndEditNodes(). scope and kind are captured by value because the loops are long
                // over when the handler runs.
                if (TMP3Explorer* e = explorer())
                    e->CancelEditNodes();
                if (guard())
                    ModifyTags(scope, kind, {});
            });
    }

    // The captions of the repeat actions name their folders, artists, albums and tags.
    TMmkActionLookups lookups;
    // Each lookup opens its own RunLogged() scope and starts with an empty name, so a failed
    // database read yields an empty name for the caption.
    lookups.FolderName = [](int id) {
        QString name;
        RunLogged([&] { name = GetFolderName(id); });
        return name;
    };
    lookups.ArtistName = [](int id) {
        QString name;
        RunLogged([&] { GetArtistName(id, name); });
        return name;
    };
    lookups.AlbumName = [](int id) {
        QString name;
        bool compilation = false;
        RunLogged([&] { GetAlbumNameAndSampler(id, compilation, name); });
        return name;
    };
    lookups.TagName = [](int id) {
        QString name;
        RunLogged([&] { name = TTagSupport::GetTagName(id); });
        return name;
    };
    SetMmkActionLookups(lookups);
    titleflags::SetCheckInfoUpdater([](const QString& file) { TAnalyzeTools::UpdateCheckInfo(nullptr, file); });
    // The filter sits on the application because Qt delivers keys straight to the focused control;
    // a filter on the form would see just the events sent to the form itself. The form as parent
    // owns the object.
    qApp->installEventFilter(new TKeyPreview(f, *this));
    // Menus, bands and pages are built after the handlers: the rest is wired
    // at the first show, where the stored configuration is applied too.
    f.installEventFilter(this);
}

// Watches the form for its Show event, which can come many times; EnsureWired() sorts out the
// repeats. The result is false throughout, so the form still handles its events itself.
bool TMainCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_form && event->type() == QEvent::Show)
        EnsureWired();
    return false;
}

// Connects menus, views and pages once. It is harmless to call again: m_wired stops a second run,
// which would otherwise connect each slot twice and, for example, open a pop-up two times per
// click.
void TMainCommands::EnsureWired()
{
    // Without a page control the window is not built yet. m_wired stays false in that case, so a
    // later Show tries again.
    if (m_wired || !m_form.PageControl())
        return;
    // Set before the work starts, so a nested call or a failure further down cannot lead to a
    // second round of connections.
    m_wired = true;
    TMainForm& f = m_form;
    if (QMenu* markAs = f.Menu(QStringLiteral("mnMarkAs")))
        connect(markAs, &QMenu::aboutToShow, this, [this] {
            // The selection may have changed since the menu was last open, so the OK entry is
            // enabled or disabled anew at each opening.
            if (QAction* a = m_form.Action(QStringLiteral("acMarkOK")))
                a->setEnabled(HasSelectedTitlesWithErrors());
        });
    // A menu that does not exist is skipped. The slots may keep the bare popup pointer because it
    // points to a string literal, which lives as long as the program.
    for (const char* popup : {"PopupMenuTree", "PopupMenuList"})
        if (QMenu* m = f.Menu(QLatin1String(popup)))
            connect(m, &QMenu::aboutToShow, this, [this, popup] {
                if (QLatin1String(popup) == QLatin1String("PopupMenuTree"))
                    PopupMenuTreePopup();
                else
                    PopupMenuListPopup();
            });
    // The views ask for their pop-up menus (right click or the menu key); the
    // menu opens where the view says and its opener fills and enables it.
    if (TExplorerHostForm* host = f.ExplorerHost()) {
        // The slots below copy this lambda, so it may go out of scope here. It looks the menu up
        // at the time of the click.
        auto show = [this](const char* menu, const QPoint& at) {
            if (QMenu* m = m_form.Menu(QLatin1String(menu)))
                m->popup(at);
        };
        connect(host->TreeView(), &TExplorerView::ContextMenuAt, this, [show](const QPoint& at) { show("PopupMenuTree", at); });
        connect(host->ListView(), &TExplorerView::ContextMenuAt, this, [show](const QPoint& at) { show("PopupMenuList", at); });
        // The list header's pop-up: sort by, or hide, the column under the mouse.
        QHeaderView* header = host->ListView()->header();
        // Without this policy Qt does not emit customContextMenuRequested for the header.
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
            // Must be stored before popup(): the menu's opener and the sort and hide entries all
            // read it. logicalIndexAt() gives -1 when the mouse is beside the last column.
            m_headerColumn = header->logicalIndexAt(pos);
            // pos is relative to the header's viewport, while popup() wants a screen position,
            // hence the mapping.
            if (QMenu* m = m_form.Menu(QStringLiteral("PopupMenuHeader")))
                m->popup(header->viewport()->mapToGlobal(pos));
        });
        f.SetMenuOpener(QStringLiteral("PopupMenuHeader"), [this] { PopupMenuHeaderPopup(m_headerColumn); });
    }
    f.SetActionHandler(QStringLiteral("mnTreeSendToArtist"), [this] { MoveTreeNodesToArtistOrAlbum(); });
    // "Bearbeiten > Verschieben in...": the list's selected titles when the
    // list has the focus, else the tree's selected artists or albums.
    f.SetActionHandler(QStringLiteral("SendenAn3"), [this] {
        // The choice falls when the entry is clicked, and goes through the registered handlers, so
        // the checks of the chosen command apply here too. If none is registered under that name,
        // run is empty and calling it would throw; therefore the test.
        const std::function<void()> run = m_form.ActionHandler(TrackListActive(m_form) ? QStringLiteral("Sendenan2") : QStringLiteral("mnTreeSendToArtist"));
        if (run)
            run();
    });
    f.SetMenuOpener(QStringLiteral("Ansicht1"), [this] { FillSortMenu(); });
    f.SetMenuOpener(QStringLiteral("Datei1"), [this] { Datei1Click(); });
    f.SetMenuOpener(QStringLiteral("Bearbeiten1"), [this] { Bearbeiten1Click(); });
    f.SetMenuOpener(QStringLiteral("mnEditPlaylists"), [this] { FillOpenPlaylistMenu(m_form.Menu(QStringLiteral("mnEditPlaylists"))); });
    f.SetMenuOpener(QStringLiteral("mnPopupMRUPlaylist"), [this] { FillOpenPlaylistMenu(m_form.Menu(QStringLiteral("mnEditPlaylists"))); });
    f.SetMenuOpener(QStringLiteral("PopupMenuPlaylistEditor"), [this] { PopupMenuPlaylistEditorPopup(); });
    // The picture panel's pop-up: its entries follow the shown entry.
    f.SetMenuOpener(QStringLiteral("PopupMenu1"), [this] { PopupMenu1Popup(); });
    // m_switchingPage tells a switch made by the program from one made by the user; just the
    // latter resets m_pages[0].
    connect(f.PageControl(), &QTabWidget::currentChanged, this, [this] {
        // A page change by hand forgets the page F3 would go back to.
        if (!m_switchingPage)
            m_pages[0] = -1;
    });
    RunLogged([this] { InitActions(); });
}

// ---- protection -------------------------------------------------------------------

void TMainCommands::protectTitles()
{
    // The direction comes from the action's Tag: 0 removes the protection, any other value sets
    // it. Each title is written to the database and then in its row object, so the list shows the
    // new state without being read again.
    TMP3Explorer* e = explorer();
    if (!guard() || !e)
        return;
    const bool on = m_form.Frame().Actions().Item(QStringLiteral("acProtectTitle")).Tag != 0;
    e->BeginTrans();
    // The destructor repaints on every way out of the loop. If a title fails halfway, the rows
    // already changed are still drawn with their new state.
    struct Repaint {
        TMainCommands* c;
        ~Repaint() { c->repaintList(); }
    } repaint{this};
    for (TExplorerNode* n : SelectedRows(e)) {
        if (!n->Track)
            continue;
        titleflags::ProtectTitles({n->Track->TrackID}, on);
        n->Track->SetIsProtected(on);
    }
}

// Protects or frees everything below the focused tree node, depending on what the node stands for:
// the most specific id that is set decides.
void TMainCommands::protectTree(bool on)
{
    TMP3Explorer* e = explorer();
    if (!guard() || !e)
        return;
    TExplorerNode* n = e->Tree()->Focused();
    if (!n || !n->Data)
        return;
    const TNodeData& d = *n->Data;
    e->BeginTrans();
    // -1 means "not restricted by this". Album 12 calls ProtectNode(12, -1, -1, on); artist 5 in
    // folder 2 calls ProtectNode(-1, 5, 2, on); folder 2 alone calls ProtectNode(-1, -1, 2, on).
    // The album must be tested first, since an album node may carry an artist id as well.
    if (d.AlbumID != -1)
        titleflags::ProtectNode(d.AlbumID, -1, -1, on);
    else if (d.ArtistID != -1)
        titleflags::ProtectNode(-1, d.ArtistID, d.ID, on);
    else
        titleflags::ProtectNode(-1, -1, d.ID, on);
    // The database is done; this brings the rows on display into line. All titles in the list are
    // set, whether selected or not, because the command covers the whole node.
    for (TExplorerNode* row : e->List()->Root()->Children)
        if (row->Track)
            row->Track->SetIsProtected(on);
    repaintList();
}

// ---- preview mode --------------------------------------------------------------------

void TMainCommands::setToPreview()
{
    // Collects ids, asks if there are many, then lets CopyToPreview() do the work. What the ids
    // mean depends on the view: album ids for a tree node in the normal display, title ids in the
    // file-system view or when the tree is not active.
    TMP3Explorer* e = explorer();
    if (!guard() || !e)
        return;
    const bool titleMode = !treeActive();
    e->EndEditNodes();
    const bool fsView = e->DisplayMode() == 1;
    QList<int> ids;
    if (fsView) {
        if (treeActive())
            e->GetNodeTrackIDs(e->Tree()->Focused(), idTrack, ids);
        else
            e->GetSelectedIDs(ids, idTrack);
    } else if (treeActive()) {
        QStringList albums;
        bool allPreview = false, allDeleted = false;
        TMP3Explorer::CollectNodeAlbumIDs(e->Tree()->Focused(), albums, allPreview, allDeleted);
        ids = ToInts(albums);
    } else {
        e->GetSelectedIDs(ids, idTrack);
    }
    bool committed = false;
    bool go = true;
    // The limit itself passes without a question; just a larger number asks. A "no" skips the
    // copying but not the refresh of the highlighted path below.
    if (ids.size() > titleflags::kPreviewAskAbove)
        go = AskYesNo(Tr("Hierdurch werden %1 Alben in den Vorschaumodus gesetzt. Möchten Sie den Vorgang nun starten?")
                          .arg(QLocale().toString(int(ids.size()))));
    if (go) {
        e->BeginTrans();
        TJobFrame& jobs = m_form.Frame().Jobs();
        jobs.ShowCancelButton([&jobs](QObject* sender) { jobs.CancelWithQuestion(sender); });
        // Reset before the work starts, or a cancel from an earlier job would stop this one at
        // once. CopyToPreview() polls the flag through the last lambda.
        jobs.Abort = false;
        e->BeginListUpdate();
        // Undoes the list lock, the cancel button and the progress display even if the copying
        // throws. It goes out of scope before refreshFocusedNode(), so the refresh happens with
        // list updates enabled again.
        struct End {
            TMainCommands* c;
            TMP3Explorer* e;
            ~End()
            {
                e->EndListUpdate();
                c->m_form.Frame().Jobs().HideCancelButton();
                c->m_form.ShowProgress(-1, -1);
            }
        } end{this, e};
        // The second argument says whether ids holds albums. It is true just when neither the
        // file-system view nor title mode applies, which matches the one branch above that
        // collects album ids.
        const auto result = titleflags::CopyToPreview(
            ids, !(fsView || titleMode), [this](int i, int n) { m_form.ShowProgress(i, n); }, [&jobs] { return jobs.Abort; });
        committed = result.Committed;
    }
    if (go)
        refreshFocusedNode();
    if (RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("HighlightPathToNew"), false))
        e->RefreshHighlighted();
    // Result.Committed reports that the work was already committed on the way. The explorer's
    // transaction is then ended with commit too; otherwise it stays open for undo and rollback.
    if (committed)
        e->EndTrans(true);
}

// ---- review marks ---------------------------------------------------------------------

void TMainCommands::SetReviewState(int kind, int value)
{
    // Sets the state for all albums, or all artists, found below the focused tree node. It writes
    // the database first, then the focused node's own data, and finally decides between a cheap
    // repaint and a full reload. Other kinds, and an active list, are ignored. Callers are
    // expected to have asked guard() where it is needed.
    TMP3Explorer* e = explorer();
    if (!e || (kind != titleflags::rkArtist && kind != titleflags::rkAlbum) || listActive())
        return;
    TExplorerNode* n = e->Tree()->Focused();
    if (!n || !n->Data)
        return;
    TNodeData& d = *n->Data;
    QStringList albumTexts;
    bool allPreview = false, allDeleted = false;
    TMP3Explorer::CollectNodeAlbumIDs(n, albumTexts, allPreview, allDeleted);
    const QList<int> albums = ToInts(albumTexts);
    bool reload = false;
    if (kind == titleflags::rkAlbum) {
        QList<int> ids = albums;
        // A node from which no albums were collected falls back to its own album; if it has none
        // either, there is nothing to mark and no transaction is opened.
        if (ids.isEmpty()) {
            if (d.AlbumID == -1)
                return;
            ids << d.AlbumID;
        }
        e->BeginTrans();
        const bool copied = titleflags::SetAlbumReview(ids, value);
        // Value 2 sets both marks, 1 sets reviewed and clears complete, 0 clears both and also
        // drops the ambiguity mark and the stored MBID.
        d.AlbumReviewed = value != 0;
        d.Complete = value == 2;
        if (value == 0) {
            d.AlbumAmbiguous = false;
            d.AlbumMBID.clear();
        }
        // A repaint is enough when one album changed in place. If albums were copied, if the to-do
        // display is on, or if several albums changed, other nodes are affected as well and the
        // tree must be loaded again.
        reload = copied || e->ShowTodoAlbum() || ids.size() > 1;
    } else {
        // The artists are derived from the albums below the node; without any, the node's own
        // artist is used. Removing -1 afterwards covers nodes that have no artist, so the list can
        // end up empty.
        QList<int> artists = titleflags::ArtistsOfAlbums(albums);
        if (artists.isEmpty())
            artists << d.ArtistID;
        artists.removeAll(-1);
        e->BeginTrans();
        titleflags::SetArtistReview(artists, value);
        // Artists know no "complete" state: values 1 and 2 have the same effect on the node here.
        d.ArtistReviewed = value != 0;
        if (value == 0) {
            d.ArtistAmbiguous = false;
            d.ArtistMBID.clear();
        }
        reload = e->ShowTodoArtist() || artists.size() > 1;
    }
    if (reload)
        reloadTree();
    else if (m_form.ExplorerHost())
        m_form.ExplorerHost()->TreeView()->viewport()->update();
}

// Picks album or artist marks from the kind of the focused node and hands over to
// SetReviewState().
void TMainCommands::review(const QString& action, int value)
{
    TMP3Explorer* e = explorer();
    if (!e || listActive())
        return;
    TExplorerNode* n = e->Tree()->Focused();
    if (!n || !n->Data)
        return;
    if (action != QLatin1String("acReviewAndComplete") && !guard())
        return;
    e->EndEditNodes();
    const TNodeData& d = *n->Data;
    // An album node marks its album, and a node without an artist, such as a folder, marks the
    // albums below it. An artist node marks the artist, unless Sampler is set; then nothing
    // happens.
    if (d.AlbumID != -1 || d.ArtistID == -1)
        SetReviewState(titleflags::rkAlbum, value);
    else if (!d.Sampler)
        SetReviewState(titleflags::rkArtist, value);
}

// ---- the OK mark -----------------------------------------------------------------------

bool TMainCommands::HasSelectedTitlesWithErrors() const
{
    // Decides whether the OK entry is enabled. The test, Quality above 0, must stay the same as in
    // markOK(), or the entry would be enabled with nothing to do. A text that is no number counts
    // as 0.
    TMP3Explorer* e = explorer();
    if (!e)
        return false;
    for (TExplorerNode* n : SelectedRows(e))
        if (n->Track && n->Track->Quality.toInt() > 0)
            return true;
    return false;
}

void TMainCommands::markOK()
{
    TMP3Explorer* e = explorer();
    if (!e)
        return;
    bool any = false;
    for (TExplorerNode* n : SelectedRows(e)) {
        if (!n->Track || n->Track->Quality.toInt() <= 0)
            continue;
        // The transaction opens at the first title that really needs the mark. A selection without
        // such titles leaves nothing to undo and causes no refresh.
        if (!any)
            e->BeginTrans();
        any = true;
        titleflags::MarkFileOK(n->Track->FileName);
    }
    if (any)
        refreshFocusedNode();
}

// ---- removals and resets ------------------------------------------------------------------

void TMainCommands::removeAdditionalOrLyrics(bool lyrics)
{
    // Removes either lyrics or additional artists, for the focused tree node, the selected titles
    // or the whole archive. Both kinds share the questions' structure and the loop; run() holds
    // the one difference.
    TMP3Explorer* e = explorer();
    if (!guard() || !e)
        return;
    e->EndEditNodes();
    e->BeginTrans();
    e->BeginListUpdate();
    struct End {
        TMP3Explorer* e;
        ~End() { e->EndListUpdate(); }
    } end{e};
    TMerge merge;
    // A trackId of -1 lifts the last restriction, so run(-1) reaches every title. Pass it just
    // after the archive-wide question was answered with yes.
    auto run = [&](int trackId) {
        if (lyrics)
            merge.RemoveLyrics(-1, -1, trackId, -1);
        else
            TMerge::DeleteMoreArtistsOfFolder(-1, -1, trackId, -1);
    };
    QList<int> ids;
    bool haveIds = false;
    if (treeActive()) {
        TExplorerNode* n = e->Tree()->Focused();
        // The first tree node stands for the whole archive, except in the file-system view
        // (display mode 1), where it is treated like any other node and its titles are collected.
        if (n != e->Tree()->GetFirst() || e->DisplayMode() == 1) {
            e->GetNodeTrackIDs(n, idTrack, ids);
            haveIds = true;
        } else if (AskYesNo(lyrics ? Tr("Sollen die Liedtexte für alle Titel im Archiv entfernt werden?")
                                   : Tr("Sollen alle zusätzlichen Interpreten für alle Titel im Archiv entfernt werden?"))) {
            run(-1);
        }
    } else if (listActive()) {
        e->GetSelectedIDs(ids, idTrack);
        haveIds = true;
    }
    // haveIds tells "titles were collected" from "the archive question was asked" or "no view
    // active", so the user is never asked twice.
    if (haveIds) {
        QString q;
        if (ids.size() == 1)
            q = lyrics ? Tr("Soll der Liedtext für den markierten Titel entfernt werden?")
                       : Tr("Sollen alle zusätzliche Interpreten für den markierten Titel entfernt werden?");
        else
            q = (lyrics ? Tr("Sollen die Liedtexte für die markierten %1 Titel entfernt werden?")
                        : Tr("Sollen alle zusätzliche Interpreten für die markierten %1 Titel entfernt werden?"))
                    .arg(QLocale().toString(int(ids.size())));
        if (AskYesNo(q)) {
            for (int i = 0; i < ids.size(); ++i) {
                // The last step is size - 1, so five titles run from (0, 4) to (4, 4). The call
                // with -1, -1 after the loop takes the display away again.
                m_form.ShowProgress(i, int(ids.size()) - 1);
                run(ids.at(i));
            }
        }
        m_form.ShowProgress(-1, -1);
    }
    refreshFocusedNode();
}

void TMainCommands::resetFlag(bool replayGain)
{
    TMP3Explorer* e = explorer();
    if (!guard() || !e)
        return;
    e->EndEditNodes();
    // This reset does not look at the selection at all, so the question comes before the
    // transaction: a "no" leaves nothing behind.
    if (!AskYesNo(Tr("Möchten Sie den Merker, dass Melomark die Dateien bereits analysiert hat, für ALLE Titel zurücksetzen?")))
        return;
    // Inside the explorer's transaction, so that undo and rollback reach it.
    e->BeginTrans();
    if (replayGain)
        titleflags::ResetReplayGainFlags();
    else
        titleflags::ResetMp3GainFlags();
}

void TMainCommands::clearPuidInfo()
{
    TMP3Explorer* e = explorer();
    if (!guard() || !e)
        return;
    if (AskYesNo(Tr("Möchten Sie alle Ergebnisse der Musikerkennung zurücksetzen?"))) {
        e->BeginTrans();
        e->EndEditNodes();
        // The explorer's transaction stays open (no EndTrans): undo and
        // rollback reach this reset like every other one.
        titleflags::ClearPuidInfo();
    }
    refreshFocusedNode();
}

void TMainCommands::deleteDuplicateMoreArtists()
{
    TMP3Explorer* e = explorer();
    if (!e || !AskYesNo(Tr("Möchten Sie alle doppelten zusätzlichen Interpreten löschen?")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on return and on an exception alike. Qt stacks override cursors, so each
    // set needs exactly one restore.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    e->BeginTrans();
    TMerge merge;
    merge.RemoveDuplicateMoreArtists();
    refreshFocusedNode();
}

void TMainCommands::resetEstimatedBitrate()
{
    TMP3Explorer* e = explorer();
    if (!guard() || !e)
        return;
    e->EndEditNodes();
    // Three scopes: the first tree node means all titles, an active list means its selected
    // titles, anything else the albums below the focused tree node. The list is tested too in the
    // first condition, because the tree keeps its focused node while the list is active.
    titleflags::TBitrateScope scope = titleflags::bsAlbums;
    if (!listActive() && e->Tree()->Focused() == e->Tree()->GetFirst())
        scope = titleflags::bsAll;
    else if (listActive())
        scope = titleflags::bsTitles;
    // Registered as the repeatable action before the question is asked, so it is recorded even if
    // the user then says no.
    if (QAction* a = m_form.Action(QStringLiteral("acResetEstimatedBitrate")))
        SetMMKAction(new TMmkMenuAction(a));
    // When the action is being repeated, the question is left out and the reset starts directly.
    if (!m_repeating) {
        const QString q = scope == titleflags::bsAll ? Tr("Möchten Sie die korrigierte Bitrate für alle Titel zurücksetzen?")
                          : scope == titleflags::bsTitles ? Tr("Möchten Sie die korrigierte Bitrate für die markierten Titel zurücksetzen?")
                                                          : Tr("Möchten Sie die korrigierte Bitrate für die Titel des markierten Ordners zurücksetzen?");
        if (!AskYesNo(q))
            return;
    }
    e->BeginTrans();
    // Holds title ids or album ids according to scope, which is passed along so that they are read
    // correctly. For bsAll it stays empty.
    QList<int> ids;
    if (scope == titleflags::bsTitles) {
        e->GetSelectedIDs(ids, idTrack);
    } else if (scope == titleflags::bsAlbums) {
        QStringList albums;
        bool allPreview = false, allDeleted = false;
        TMP3Explorer::CollectNodeAlbumIDs(e->Tree()->Focused(), albums, allPreview, allDeleted);
        ids = ToInts(albums);
    }
    struct End {
        TMainCommands* c;
        ~End() { c->refreshFocusedNode(); }
    } end{this};
    titleflags::ResetEstimatedBitrate(scope, ids);
}

// ---- new, delete, undelete -------------------------------------------------------------------

void TMainCommands::newTrack()
{
    TMP3Explorer* e = explorer();
    if (!guard() || !e)
        return;
    TExplorerNode* n = e->Tree()->Focused();
    // A title needs an album to belong to, so the command works just on nodes with an album id.
    if (!n || !n->Data || n->Data->AlbumID == -1)
        return;
    e->BeginTrans();
    // t is the id of the inserted row. The list has to be refreshed before FocusListTrack() can
    // find it.
    const int t = TMerge::InsertTitleRow(n->Data->ArtistID, n->Data->AlbumID, Tr("Neuer Titel"));
    refreshFocusedNode();
    // The editor opens on the new title's row, whatever row had the focus
    // before; a filter may keep the new title out of the list, and then no
    // editor opens at all.
    if (!e->FocusListTrack(t)) {
        if (e->IsFilterActive())
            ShowMessage(MmkTr("Aufgrund des aktuell eingestellten Filters kann der Titel derzeit nicht angezeigt werden."));
        return;
    }
    e->RequestTitleEdit(t, 0);
}

void TMainCommands::deleteTree()
{
    TMP3Explorer* e = explorer();
    // Works out from the ids whether the node is an album, an artist or a folder, and asks before
    // deleting an album or artist. The order of the cases matters, as an album node carries artist
    // and folder ids too.
    if (!guard() || !e)
        return;
    e->EndEditNodes();
    TExplorerNode* n = e->Tree()->Focused();
    if (!n || !n->Data)
        return;
    // A copy, not a reference: the ids are still needed while removeNodes() takes nodes out of the
    // tree.
    const TNodeData d = TNodeData(*n->Data);
    if (e->DisplayMode() == 1)
        return; // the file-system view deletes its folders itself
    if (!e->IsAllLibrariesSelected()) {
        WriteLog("TMainForm", LOG_INFO, QStringLiteral("Removing titles from library %1 belongs to the library commands").arg(e->Library()));
        return;
    }
    TMerge merge;
    merge.OnProgress = [this](int p, int m) { m_form.ShowProgress(p, m); };
    // Takes the nodes out of the displayed tree without a reload. The status is saved before the
    // update begins and restored after it ends; the destructor keeps that order even if the
    // removal throws. -1 leaves a level open.
    auto removeNodes = [&](int folderId, int artistId, int albumId) {
        e->SaveTreeStatus();
        e->BeginTreeUpdate();
        struct End {
            TMP3Explorer* e;
            ~End()
            {
                e->EndTreeUpdate();
                e->RestoreTreeStatus(true, false);
            }
        } end{e};
        e->RemoveTreeNodes(e->Tree()->Root(), folderId, artistId, albumId, false);
    };
    // A compilation may have no artist, so Sampler stands in for the artist id. Album 12 of artist
    // 5 in folder 7 ends in DeleteAlbum(12) and removeNodes(7, 5, 12).
    if (d.AlbumID != -1 && (d.ArtistID != -1 || d.Sampler)) {
        e->BeginTrans();
        // Any answer other than 0 means do not delete.
        if (merge.ConfirmAlbumDelete(&m_form, d.AlbumID, d.ID != 3, false) != 0)
            return;
        merge.DeleteAlbum(d.AlbumID);
        removeNodes(d.ID, d.ArtistID, d.AlbumID);
    } else if (d.AlbumID == -1 && d.ArtistID != -1) {
        e->BeginTrans();
        if (merge.ConfirmArtistDelete(&m_form, d.ArtistID, d.ID != 3, false) != 0)
            return;
        merge.DeleteArtist(d.ArtistID, false);
        m_form.ShowStatus(Tr("Alben aktualisieren..."));
        struct Clear {
            TMainForm& f;
            ~Clear() { f.ShowStatus(QString()); }
        } clear{m_form};
        // Deleting an artist can change the counts of albums that stay, so they are recalculated,
        // with no restriction, before the tree is loaded again.
        UpdateAlbumTrackCount(-1, -1, -1);
        reloadTree();
    } else if (d.ID != -1) {
        if (d.ID >= 1 && d.ID <= 4)
            return; // the fixed folders of the library
        e->BeginTrans();
        e->DeleteFolder(d.ID);
        m_folderMenus.Clear();
        removeNodes(d.ID, -1, -1);
    }
}

void TMainCommands::undelete()
{
    TMP3Explorer* e = explorer();
    if (!guard() || !e)
        return;
    e->EndEditNodes();
    // Refuses when another window of the program, such as a dialog, is active. If no window of the
    // program is active at all, activeWindow() is null and the command goes on.
    if (!m_form.isActiveWindow() && QApplication::activeWindow())
        return;
    if (!treeActive() && !listActive())
        return;
    TExplorerNode* row = e->List()->Focused();
    if (!row || !row->Track)
        return;
    // A title inside a deleted album would have no album to return to, so it is refused before any
    // transaction opens.
    if (row->Data && row->Data->Deleted) {
        ShowError(Tr("Ein Titel eines gelöschten Albums kann nicht wiederhergestellt werden."));
        return;
    }
    e->BeginTrans();
    TMerge merge;
    try {
        merge.UndeleteTitle(row->Track->TrackID, true);
    } catch (const EFileNotFoundException&) {
        // A missing file is logged and reported, but does not leave the method: the tree is
        // reloaded in either case, so the display follows the database.
        LogCaught();
        ShowError(Tr("Die wiederherzustellende Datei konnte nicht gefunden werden!"));
    }
    reloadTree();
}

// ---- copy, cut, paste, select all ----------------------------------------------------------------

void TMainCommands::CopyOrCutSelection(bool cut)
{
    // Fills two clipboards: the system's with file URLs for other programs, and the explorer's
    // list with the records that Paste() uses. The explorer's mode tells what is in it: 0 copied,
    // 1 cut, 2 nothing.
    TMP3Explorer* e = explorer();
    QWidget* focus = QApplication::focusWidget();
    if (!e || !(treeActive() || listActive())) {
        // Outside tree and list the command belongs to the focused control. It is called by slot
        // name, so any widget with such a slot is served, whatever its class.
        if (focus)
            QMetaObject::invokeMethod(focus, cut ? "cut" : "copy");
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    QList<QPair<QString, int>> files;
    e->GetNodeFileNames(files, treeActive() ? e->Tree() : e->List());
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const auto& f : files)
        urls << QUrl::fromLocalFile(f.first);
    mime->setUrls(urls);
    // The clipboard takes over ownership of mime; do not delete it or use it afterwards.
    QApplication::clipboard()->setMimeData(mime);
    TMP3List* clip = e->ClipboardTracks();
    clip->Clear();
    e->SetClipboardMode(cut ? 1 : 0);
    if (treeActive()) {
        TExplorerNode* n = e->Tree()->Focused();
        if (!n || !n->Data || n->Data->Deleted) {
            // The list was emptied above, so the mode must go back to 2 to match it.
            e->SetClipboardMode(2);
            return;
        }
        auto* item = new TMP3Item;
        item->SetFolderID(n->Data->ID);
        item->SetArtistID(n->Data->ArtistID);
        item->SetAlbumID(n->Data->AlbumID);
        item->SetSampler(n->Data->Sampler);
        // The TrackID of -1 marks the record as a whole tree node. Paste() looks at exactly this
        // to choose between pasteNodes() and pasteTitles().
        item->SetTrackID(-1);
        clip->Add(item);
    } else {
        for (TExplorerNode* n : SelectedRows(e))
            if (n->Track && !n->Track->Deleted)
                clip->Add(n->Track->Clone());
    }
    repaintList();
}

// Empties the explorer's clipboard and repaints, so cut rows lose their special look. The system
// clipboard keeps its URLs.
void TMainCommands::CancelCutOrCopy()
{
    TMP3Explorer* e = explorer();
    if (!e)
        return;
    e->ClipboardTracks()->Clear();
    e->SetClipboardMode(2);
    repaintList();
}

void TMainCommands::Paste()
{
    // Checks the clipboard and the target, then passes on to pasteNodes() or pasteTitles(). The
    // target is the list's focused row if the list is active and has one, otherwise the tree's
    // focused node.
    TMP3Explorer* e = explorer();
    QWidget* focus = QApplication::focusWidget();
    if (!e || !(treeActive() || listActive())) {
        if (focus)
            QMetaObject::invokeMethod(focus, "paste");
        return;
    }
    e->EndEditNodes();
    const double factor = GetActiveSimilarityFactor();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on every return below, also when there was nothing to paste or no valid target. It
    // restores the similarity factor and the cursor and empties the explorer's clipboard, so a
    // second paste needs a new copy or cut.
    struct End {
        TMainCommands* c;
        double factor;
        ~End()
        {
            SetActiveSimilarityFactor(factor);
            QApplication::restoreOverrideCursor();
            c->CancelCutOrCopy();
        }
    } end{this, factor};
    TMP3List* clip = e->ClipboardTracks();
    if (clip->Count() == 0) {
        WriteLog("TMainForm", LOG_INFO, QStringLiteral("Paste: no copied titles"));
        return;
    }
    TExplorerNode* target = nullptr;
    bool targetIsRow = false;
    if (listActive() && e->List()->Focused()) {
        target = e->List()->Focused();
        targetIsRow = true;
    } else {
        target = e->Tree()->Focused();
    }
    if (!target || !target->Data || target->Data->Deleted)
        return;
    // These are the clipboard's own items, not copies. They stay usable because the clipboard is
    // cleared by End, after the paste methods have returned.
    QList<TMP3Item*> records;
    for (int i = 0; i < clip->Count(); ++i)
        records << clip->GetItem(i);
    // The first record is enough to decide: CopyOrCutSelection() stores either one node record or
    // titles, never a mixture. The list is not empty here, as Count() was checked.
    if (records.first()->TrackID == -1)
        pasteNodes(records, *target->Data);
    else
        pasteTitles(records, target, targetIsRow);
}

void TMainCommands::pasteNodes(const QList<TMP3Item*>& records, const TNodeData& target)
{
    // Moves albums and artists to the target node. An album goes to an artist or into another
    // album, an artist into a folder or into another artist.
    TMP3Explorer* e = explorer();
    e->BeginTrans();
    TMerge merge;
    for (TMP3Item* r : records) {
        if (r->AlbumID != -1) {
            // An album needs an artist or an album as its target; a bare folder is passed over.
            if (target.AlbumID == -1 && target.ArtistID == -1)
                continue;
            int album = target.AlbumID;
            // The target is an artist, so the album is matched there by name. Moving album 12 to
            // artist 5 reads the name of 12 and asks GetAlbumID() for an album of that name under
            // artist 5; that id then receives the titles.
            if (album == -1) {
                bool compilation = false;
                QString name;
                GetAlbumNameAndSampler(r->AlbumID, compilation, name);
                album = GetAlbumID(name, target.ArtistID, target.ID, target.AlbumArtist, TMerge::NameKeyMode(), target.Sampler, true,
                                   false, -1, -1);
            }
            merge.ReassignAlbum(r->ArtistID != -1 ? r->ArtistID : target.ArtistID, r->AlbumID, target.ArtistID, album, target.ID,
                                r->Sampler, target.Sampler);
        } else if (r->ArtistID != -1) {
            // With a folder as target the artist stays the same and changes folder. With an artist
            // as target the titles of the first artist go over to the second.
            if (target.ArtistID == -1)
                merge.ReassignArtistOrAlbum(r->ArtistID, -1, r->FolderID, target.ID);
            else
                merge.ReassignArtist(r->ArtistID, target.ArtistID, target.ID, target.ID);
        }
    }
    // Comes last, since target refers to the data of a tree node and the loop reads it to the end.
    reloadTree();
}

void TMainCommands::pasteTitles(const QList<TMP3Item*>& records, TExplorerNode* target, bool targetIsRow)
{
    TMP3Explorer* e = explorer();
    const TNodeData& t = *target->Data;
    // Titles can be pasted just into an album, be it an album node or a title row that has one.
    if (t.AlbumID == -1)
        return;
    const bool cut = e->ClipboardMode() == 1;
    e->BeginTrans();
    titlepaste::TTarget to;
    to.AlbumID = t.AlbumID;
    to.FolderID = t.ID;
    to.ArtistID = t.ArtistID;
    // A list row already knows the names, so they are taken from there. For a tree node these
    // fields keep their defaults.
    if (targetIsRow && target->Track) {
        to.ArtistName = target->Track->ArtistName;
        to.AlbumName = target->Track->AlbumName;
        to.Sampler = target->Track->Sampler;
    }
    TMerge merge;
    titlepaste::TResult result;
    {
        // Intermediate commits end the explorer's transaction with commit.
        struct EndTrans {
            // Holds a reference to result, which is assigned further down, so the destructor sees
            // the final Committed value. The inner block ends before the missing file is reported;
            // otherwise the destructor's empty status text would wipe that message.
            TMainForm& f;
            TMP3Explorer* e;
            const titlepaste::TResult& r;
            ~EndTrans()
            {
                f.ShowStatus(QString());
                if (r.Committed)
                    e->EndTrans(true);
            }
        } endTrans{m_form, e, result};
        result = titlepaste::PasteTitles(merge, records, to, cut, DatabaseNow());
        m_form.ShowStatus(Tr("Alben werden aktualisiert..."));
        // Also after a copied title whose file was gone: the titles pasted before are counted.
        titlepaste::RecountAlbums(result.Albums);
    }
    if (!result.MissingFile.isEmpty())
        m_form.ShowStatus(Tr("Datei nicht gefunden: %1").arg(result.MissingFile));
    reloadTree();
}

void TMainCommands::SelectAll()
{
    // Serves whichever control has the focus. Any open in-place edit is ended first.
    TMP3Explorer* e = explorer();
    if (e)
        e->EndEditNodes();
    QWidget* focus = QApplication::focusWidget();
    if (auto* view = qobject_cast<QAbstractItemView*>(focus)) {
        if (e && (view == m_form.ExplorerHost()->TreeView() || view == m_form.ExplorerHost()->ListView())) {
            TVirtualTree* model = view == m_form.ExplorerHost()->TreeView() ? e->Tree() : e->List();
            // Tree and list nodes carry their own selection mark, which SelectedRows() reads, so
            // it is set in the model as well as in the view.
            for (TExplorerNode* n = model->GetFirst(); n; n = model->GetNext(n))
                model->SetSelected(n, true);
        }
        view->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        edit->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(focus)) {
        // Just an editable combo box has a line edit; for the others the pointer is null.
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        text->selectAll();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        plain->selectAll();
    }
}

// Creates the commands object for a form unless Of() already finds one, so a repeated call does
// not register everything twice.
void InstallCommandActions(TMainForm& form)
{
    if (!TMainCommands::Of(form))
        new TMainCommands(form);
}
