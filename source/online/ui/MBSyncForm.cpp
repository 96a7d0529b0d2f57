/*
 * Compares the local albums and titles of one artist, or one album in album mode, with MusicBrainz
 * or Discogs and lets the user accept matches, correct them and save them. InitSelection stores
 * what to show, the first show queues StartDelayed, and ChangeArtist then finds the online
 * counterpart and loads its albums through LoadSelection. The data lives in m_session; FillViews
 * and FillTrackList rebuild both trees from it, with m_filling set so that their own changes do
 * not count as the user's. Online requests run between SetBusy(true) and SetBusy(false) while
 * events are still handled, so code after a request must first check whether the window is
 * closing.
 */
#include "online/ui/MBSyncForm.h"

#include "core/EventLoopWait.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/LibraryFollow.h"
#include "core/ui/WaitingWindowGuard.h"
#include "database/Query.h"
#include "explorer/MP3Explorer.h"
#include "online/MBSyncOptions.h"
#include "online/ui/FPRetryForm.h"
#include "online/ui/AutoAssignResultForm.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr char kSender[] = "MBSyncFm";
// In the album tree the role holds the album's index plus one, with 0 for the header row; in the
// title list it holds the plain row index in m_rows.
constexpr int kItemRole = Qt::UserRole + 1;

const TTranslator Tr("TMBSyncForm");

// An unknown duration (zero or less) shows as an empty cell. CellColour compares these texts too,
// so a difference too small to be displayed does not count as one.
QString Duration(double days) { return days > 0 ? QString::fromLatin1(FormatDuration(days)) : QString(); }

} // namespace

// The session's callbacks use controls that BuildControls creates further down, so no request may
// start before the constructor is through. BuildActions needs the layout, toolbar and tree from
// BuildControls, and UpdateActions needs both. A callback added to the session here must be copied
// in SetuseDiscogs as well.
TMBSyncForm::TMBSyncForm(QWidget* parent, TMBSyncSession::TClientFactory makeClient)
    : TBaseForm(parent, QStringLiteral("MBSyncForm")), m_factory(std::move(makeClient)), m_session(std::make_unique<TMBSyncSession>(false, m_factory))
{
    setObjectName(QStringLiteral("MBSyncForm"));
    setWindowTitle(Tr("Abgleich mit MusicBrainz"));
    setMinimumWidth(795);
    m_session->OnStatus = [this](const QString& text) { SetStatusText(text); };
    m_session->OnProgress = [this](int position, int maximum) {
        // The maximum is kept at 1 or more, because a QProgressBar with the range 0 to 0 turns
        // into an endless busy display. A position outside the range is pulled in: 12 of 10 shows
        // as 10.
        m_progress->setMaximum(std::max(1, maximum));
        m_progress->setValue(std::clamp(position, 0, std::max(1, maximum)));
    };
    m_session->Pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); };
    // Names edited elsewhere show in the local columns while the window is
    // open; not while it loads, asks the catalogue or a cell is edited.
    m_follow = new TLibraryFollow(this, lkTitles | lkAlbums | lkPreviewsDecided, [this] { refreshFromLibrary(); });
    // Closing the window, or the program's end, while a request waits ends
    // the request; the window outlives the wait.
    m_waits = new TWaitingWindowGuard(this, [this] {
        m_cancelRequested = true;
        m_session->Cancel();
    });
    // A catalogue that keeps failing (no network, a busy service) is not
    // waited for without end: after a few tries the user retries or gives up.
    m_session->SetClientErrorHandler(FPRetryErrorHandler(this, {}));
    // A catalogue that does not answer keeps the window painting and its
    // Cancel working: the requests wait off the window's thread.
    m_session->SetBlockingRunner(RunKeepingEventsAlive);
    // The explorer is looked up when the first write happens, not now, so it can be set after
    // construction. Without one, no transaction is checked or begun here.
    m_session->OnFirstWrite = [this] {
        if (m_explorer)
            m_explorer->CheckBeginTrans();
    };
    // An empty result stands for a refusal, whether the user said no to the question or cancelled
    // the input. The suggested name can be edited before it is returned.
    m_session->AskAlbumName = [](const QString& question, const QString& name) {
        QString value = name;
        if (MessageBoxQuestion(question, TQuestionKind::Confirmation, {qbYes, qbNo}, qbYes) != qbYes)
            return QString();
        return InputQuery(Tr("Album"), question, value) ? value : QString();
    };
    BuildControls();
    BuildActions();
    UpdateActions();
}

TMBSyncForm::~TMBSyncForm()
{
    // An exception must not leave a destructor, as that would end the program, so a failing step
    // is only logged and the rest of the block is skipped.
    try {
        TMBSyncOptions options;
        options.OnlyPreview = m_session->OnlyPreview;
        options.OnlyUnchecked = m_session->OnlyUnchecked;
        options.Save();
        RestoreUseCache();
        if (m_preListening)
            StopPreListening();
        WriteLayout();
        m_session->Cancel();
        m_session->Finish();
        WriteLog(kSender, LOG_INFO, QStringLiteral("FormDestroy.success"));
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("FormDestroy.err: ") + QString::fromUtf8(e.what()), true);
    }
    // Outside the try block, so the shared match cache is emptied even when a step above failed.
    TMatchCache::Instance().Clear();
}

// Builds the controls first and connects their signals last. SetupEditing runs in between because
// it needs both trees.
void TMBSyncForm::BuildControls()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    m_toolbar = new QToolBar(this);
    root->addWidget(m_toolbar);

    auto* top = new QHBoxLayout;
    m_label1 = new QLabel(Tr("Interpret"), this);
    m_cbArtist = new QComboBox(this);
    m_cbArtist->setObjectName(QStringLiteral("cbArtist"));
    m_label2 = new QLabel(this);
    m_cbMBArtist = new QComboBox(this);
    m_cbMBArtist->setObjectName(QStringLiteral("cbMBArtist"));
    m_cbMBArtist->setEditable(true);
    m_btSearch = new QPushButton(Tr("Suchen"), this);
    m_btSearch->setObjectName(QStringLiteral("btSearchArtist"));
    m_btCancel = new QPushButton(Tr("Abbrechen"), this);
    m_btCancel->setObjectName(QStringLiteral("btcancel"));
    m_btCancel->hide();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->hide();
    top->addWidget(m_label1);
    top->addWidget(m_cbArtist, 1);
    top->addWidget(m_label2);
    top->addWidget(m_cbMBArtist, 1);
    top->addWidget(m_btSearch);
    top->addWidget(m_btCancel);
    top->addWidget(m_progress);
    root->addLayout(top);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    m_tree = new QTreeWidget(splitter);
    m_tree->setObjectName(QStringLiteral("TreeViewL"));
    m_tree->setHeaderLabels({Tr("Album"), Tr("Anz. Titel"), Tr("Vergleichsalbum"), Tr("Typ"), Tr("Anz. Titel"), Tr("Rating"), Tr("Releases")});
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(false);
    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_btRematch = new QPushButton(Tr("Rematch"), lower);
    m_btRematch->setObjectName(QStringLiteral("btRematch"));
    m_list = new QTreeWidget(lower);
    m_list->setObjectName(QStringLiteral("ListView"));
    m_list->setHeaderLabels(
        {Tr("Titel"), Tr("Nr."), Tr("Dauer"), Tr("Vergleichstitel"), Tr("Vergleichsnr."), Tr("Vergleichsdauer"), Tr("Rating")});
    m_list->setRootIsDecorated(false);
    lowerLayout->addWidget(m_btRematch, 0, Qt::AlignLeft);
    lowerLayout->addWidget(m_list, 1);
    // In-place editing starts from clicks (MBSyncFormEditing.cpp); the key
    // trigger only keeps the editors writable. Catalogue tracks are dropped
    // onto local rows.
    m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_list->viewport()->setAcceptDrops(true);
    SetupEditing();
    root->addWidget(splitter, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("Statusbar1"));
    m_statusText = new QLabel(m_status);
    m_status->addWidget(m_statusText, 1);
    root->addWidget(m_status);

    // Focusing an unconfirmed album settles it: with a chosen candidate it becomes applied,
    // without one it does not. An album whose ChosenCandidate is 2 gets its check mark, one with
    // -1 loses it. The title list is then filled for the new album.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_filling)
            return;
        if (TAlbumItem* a = FocusedAlbum(); a && a->Unconfirmed) {
            a->Unconfirmed = false;
            a->Applied = a->ChosenCandidate >= 0;
            // Setting the check state emits itemChanged; the flag keeps OnTreeItemChanged from
            // treating it as a click.
            m_filling = true;
            if (QTreeWidgetItem* item = m_tree->currentItem())
                item->setCheckState(0, a->Applied ? Qt::Checked : Qt::Unchecked);
            m_filling = false;
        }
        FillTrackList();
        UpdateActions();
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, &TMBSyncForm::OnTreeItemChanged);
    connect(m_list, &QTreeWidget::itemChanged, this, &TMBSyncForm::OnListItemChanged);
    connect(m_btSearch, &QPushButton::clicked, this, [this] {
        RunGuarded("btSearchArtistClick", [this] {
            const QString text = m_cbMBArtist->currentText().trimmed();
            if (text.isEmpty()) {
                ShowError(Tr("Bitte geben Sie einen Suchbegriff an."));
                return;
            }
            if (!SearchOnline(text)) {
                SetStatusText(m_session->ErrorText);
                return;
            }
            // The search let events run, so the user may have closed the window meanwhile; loading
            // albums for it would start another request.
            if (ClosingMeanwhile())
                return;
            m_cbMBArtist->setEditText(m_session->OnlineName);
            LoadSelection();
        });
    });
    connect(m_btCancel, &QPushButton::clicked, this, [this] {
        // One click is enough, so the button goes grey until SetBusy(true) enables it for the next
        // request. The flag ends the loop in MatchTrackList, and Cancel ends the request that is
        // waiting.
        m_btCancel->setEnabled(false);
        m_cancelRequested = true;
        m_session->Cancel();
    });
    connect(m_btRematch, &QPushButton::clicked, this, [this] {
        if (TAlbumItem* a = FocusedAlbum()) {
            m_session->Rematch(*a, true);
            FillViews();
        }
    });
    // activated comes only from a choice by the user, not from setCurrentIndex, so StartDelayed
    // can fill the box without starting a load for each entry.
    connect(m_cbArtist, QOverload<int>::of(&QComboBox::activated), this, [this] { ChangeArtist(); });
}

// Finds an action by its object name and gives null for an unknown one. UpdateActions, the toolbar
// and the filters depend on these names, so renaming an action means changing all those places.
QAction* TMBSyncForm::Action(const QString& name) const
{
    for (QAction* a : m_actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void TMBSyncForm::BuildActions()
{
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu* file = bar->addMenu(Tr("&Datei"));
    QMenu* edit = bar->addMenu(Tr("&Bearbeiten"));
    QMenu* extras = bar->addMenu(Tr("&Extras"));
    // Each command runs through RunGuarded, so a handler may throw. The name is captured as a bare
    // pointer and read at each trigger, so it must be a string literal. An action without a
    // handler is marked and stays disabled in UpdateActions.
    auto add = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& key, std::function<void()> run) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        menu->addAction(a);
        addAction(a);
        m_actions << a;
        if (run)
            connect(a, &QAction::triggered, this, [this, name, run] { RunGuarded(name, run); });
        else
            a->setProperty("mmkNotBuilt", true);
        return a;
    };
    add(file, "acSave", Tr("Speichern"), QKeySequence(QStringLiteral("Ctrl+S")), [this] { SaveAll(); });
    // If saving throws, the exception leaves this handler before close() is reached, and the
    // window stays open with the error shown.
    add(file, "acSaveExit", Tr("Speichern&&Schließen"), QKeySequence(QStringLiteral("Shift+Ctrl+S")), [this] {
        SaveAll();
        close();
    });
    SetupPlayback(add(file, "acPlay", Tr("Abs&pielen"), QKeySequence(QStringLiteral("Ctrl+P")), [this] { PlayCommand(); }));
    add(file, "acClose", Tr("S&chließen"), {}, [this] { close(); });
    add(edit, "acApplyAll", Tr("Alles übernehmen"), {}, [this] {
        m_session->ApplyAlbum(true);
        FillViews();
    });
    add(edit, "acApplyAlbum", Tr("Markierte Alben übernehmen"), {}, [this] {
        m_session->ApplyAlbum(false);
        FillViews();
    });
    add(edit, "acApplyTitle", Tr("Markierte Titel übernehmen"), {}, [this] {
        if (TAlbumItem* a = FocusedAlbum())
            m_session->Applytracks(*a);
        FillViews();
    });
    // Albums without a chosen candidate are left out, as there is nothing to apply. Either
    // direction counts as the user's decision and ends the unconfirmed state. Unmarking does not
    // clear Modified, since other changes may still be waiting to be saved.
    auto markAlbums = [this](bool on) {
        for (TAlbumItem* a : m_session->LocalAlbums)
            if (a->ChosenCandidate >= 0) {
                a->Applied = on;
                a->Unconfirmed = false;
            }
        if (on)
            m_session->Modified = true;
        FillViews();
    };
    auto markTracks = [this](bool on) {
        if (TAlbumItem* a = FocusedAlbum())
            for (TTrackItem* t : *a->Tracks) {
                // Locked is set when a title is unmarked as well: both are choices of the user,
                // just like a click on the title's check box in OnListItemChanged.
                t->Accepted = on;
                t->Locked = true;
            }
        if (on)
            m_session->Modified = true;
        FillTrackList();
    };
    add(edit, "acCheckAllAlbum", Tr("Alle Alben auswählen"), {}, [markAlbums] { markAlbums(true); });
    add(edit, "acUncheckAllAlbum", Tr("Alle Alben abwählen"), {}, [markAlbums] { markAlbums(false); });
    add(edit, "acCheckAllTrack", Tr("Alle Titel des aktuellen Albums auswählen"), {}, [markTracks] { markTracks(true); });
    add(edit, "acUncheckAllTrack", Tr("Alle Titel des aktuellen Albums abwählen"), {}, [markTracks] { markTracks(false); });
    add(edit, "acUndo", Tr("Rückgängig"), {}, [this] {
        m_session->Undo();
        FillViews();
    });
    add(edit, "acUndoAll", Tr("alles Rückgängig"), {}, [this] {
        if (!AskYesNo(Tr("Möchten Sie wirklich alle Änderungen verwerfen?")))
            return;
        m_session->UndoAll();
        FillViews();
    });
    add(edit, "acRefresh", Tr("Aktualisieren"), QKeySequence(QStringLiteral("F5")), [this] {
        // Refreshing drops changes that are not saved, so the user is asked first; cancelling the
        // question leaves everything as it is.
        if (!AskSave())
            return;
        m_session->RefreshAll();
        FillViews();
    });
    add(extras, "acMBsearch", Tr("MusicBrainz Suche..."), {}, [this] { OpenResearch(); });
    add(extras, "acSearchBarcode", Tr("Album per Barcode suchen..."), {}, [this] { SearchBarcode(); });
    add(extras, "acAutoSearchTracks", Tr("Nicht-zugeordnete Titel des aktuellen Albums bei MusicBrainz suchen..."), {},
        [this] { MatchTrackList(false); });
    add(extras, "acAutoSearchAlbumTracks", Tr("Nicht-zugeordnete Titel aller Alben bei MusicBrainz suchen..."), {},
        [this] { MatchTrackList(true); });
    add(extras, "acReassignNonMarked", Tr("Nicht-zugeordnete Titel des aktuellen Albums in neues Album verschieben"), {}, [this] { ReassignNonMarked(); })
        ->setToolTip(Tr("Alle NICHT gewählten Titel in neues Album verschieben..."));
    add(extras, "acSearchMissing", Tr("Fehlende Titel in Datenbank suchen und ergänzen..."), {}, [this] { SearchMissing(); })
        ->setToolTip(Tr("Fehlende Titel in Datenbank suchen..."));
    SetupUseCache(add(extras, "acUseCache", Tr("Cache verwenden"), {}, [this] { UseCacheCommand(); }));
    // Shared by both view filters. The flag is passed as a member pointer and applied to the
    // session current at the time of the click, so the filters keep working after SetuseDiscogs
    // has replaced the session.
    auto filter = [this](const char* name, bool TMBSyncSession::*flag) {
        QAction* a = Action(QString::fromLatin1(name));
        if (!AskSave()) {
            // Qt has already toggled the action when triggered arrives, so a cancelled save
            // question has to put the check mark back to the session's value. setChecked does not
            // emit triggered, so this does not run again.
            a->setChecked(m_session.get()->*flag);
            return;
        }
        m_session.get()->*flag = a->isChecked();
        m_session->Modified = false;
        // Before a first selection has been read there is nothing to rebuild; the flag alone is
        // kept and takes effect with the next load.
        if (m_session->LocalID >= 0) {
            m_session->FillTree();
            LoadSelection();
        }
    };
    QAction* preview = add(extras, "acOnlyPreview", Tr("Nur Alben im Vorschaumodus anzeigen"), {},
                           [filter] { filter("acOnlyPreview", &TMBSyncSession::OnlyPreview); });
    QAction* unchecked = add(extras, "acOnlyUnchecked", Tr("Nur ungeprüfte Alben anzeigen"), {},
                             [filter] { filter("acOnlyUnchecked", &TMBSyncSession::OnlyUnchecked); });
    preview->setCheckable(true);
    unchecked->setCheckable(true);
    const TMBSyncOptions options = TMBSyncOptions::Load();
    m_session->OnlyPreview = options.OnlyPreview;
    m_session->OnlyUnchecked = options.OnlyUnchecked;
    // setChecked does not emit triggered, so restoring the stored options neither asks about
    // saving nor loads anything.
    preview->setChecked(m_session->OnlyPreview);
    unchecked->setChecked(m_session->OnlyUnchecked);
    QAction* del = add(extras, "acDeleteNonMarkedTracks", Tr("Alle NICHT gewählten Titel löschen"), {}, [this] {
        TAlbumItem* a = FocusedAlbum();
        // Counts the titles without a check mark: 12 titles with 9 accepted give 3. With no album
        // focused the count stays 0, and the return below keeps the null album from being used.
        int count = 0;
        if (a)
            for (const TTrackItem* t : *a->Tracks)
                count += t->Accepted ? 0 : 1;
        if (count == 0) {
            ShowError(Tr("Keine Titel zum Löschen gefunden."));
            return;
        }
        // One title has its own sentence; for more, the translated text is the format string, so a
        // translation must keep its single %d.
        const QString question =
            count == 1 ? Tr("1 Titel wird gelöscht. Möchten Sie fortfahren?") : QString::asprintf(Tr("%d Titel werden gelöscht. Möchten Sie fortfahren?").toUtf8().constData(), count);
        if (!AskYesNo(question))
            return;
        m_session->DeleteNonMarkedTracks(*a);
        FillViews();
    });
    del->setToolTip(Tr("Alle NICHT gewählten Titel löschen"));
    for (const char* name : {"acSave", "acUndo", "acUndoAll", "acApplyAll", "acApplyAlbum", "acApplyTitle", "acCheckAllTrack",
                             "acUncheckAllTrack", "acDeleteNonMarkedTracks", "acReassignNonMarked", "acRefresh"})
        m_toolbar->addAction(Action(QString::fromLatin1(name)));
    // The album tree's pop-up menu: the barcode search for the album.
    m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_tree->addAction(Action(QStringLiteral("acSearchBarcode")));
}

// Common frame for the commands: an exception is logged and shown, and the views are refilled
// because the work may have changed part of the data before it failed. The actions are updated
// after success and failure alike. what names the command in the log.
void TMBSyncForm::RunGuarded(const char* what, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        LogException(kSender, QString::fromLatin1(what), &e);
        // Clears a wait cursor that the failed work may have left, so that it does not cover the
        // message. With no override cursor set, Qt ignores the call.
        QApplication::restoreOverrideCursor();
        ShowError(QString::fromUtf8(e.what()));
        try {
            FillViews();
        } catch (...) {
            // The views stay as they were; the error was shown above.
            LogCaught();
        }
    }
    UpdateActions();
}

// Replaces the session with one for the other catalogue and carries over the callbacks, target
// folder and filters. Loaded albums, the selection, unsaved changes and FolderFilter are not
// carried over, and the views are not refilled. The switch therefore belongs before InitSelection
// and the first load.
void TMBSyncForm::SetuseDiscogs(bool discogs)
{
    if (discogs == m_session->UseDiscogs())
        return;
    auto next = std::make_unique<TMBSyncSession>(discogs, m_factory);
    next->OnStatus = m_session->OnStatus;
    next->OnProgress = m_session->OnProgress;
    next->Pump = m_session->Pump;
    next->OnFirstWrite = m_session->OnFirstWrite;
    next->SetClientErrorHandler(m_session->ClientErrorHandler());
    next->SetBlockingRunner(m_session->BlockingRunner());
    next->AskAlbumName = m_session->AskAlbumName;
    next->TargetFolder = m_session->TargetFolder;
    next->OnlyPreview = m_session->OnlyPreview;
    next->OnlyUnchecked = m_session->OnlyUnchecked;
    m_session = std::move(next);
    if (QAction* a = Action(QStringLiteral("acMBsearch")))
        a->setText(discogs ? Tr("Discogs-Suche") : Tr("MusicBrainz-Suche"));
    setWindowTitle(discogs ? Tr("Abgleich mit Discogs") : Tr("Abgleich mit MusicBrainz"));
}

// Only stores what to show; the loading starts with the next show. The window must therefore be
// shown after this call, and clearing m_started lets the same window be used for another
// selection.
void TMBSyncForm::InitSelection(int artistId, int albumId, TCloseCallback onClose, bool albumMode, int folderId)
{
    TMatchCache::Instance().Clear();
    m_initArtist = artistId;
    m_initAlbum = albumId;
    // An album without an artist turns album mode on by itself: artist -1 with album 42 gives
    // true, while artist 5 with album 42 stays in artist mode unless albumMode asks for it.
    m_initAlbumMode = albumMode || (albumId >= 0 && artistId < 0);
    m_onClose = std::move(onClose);
    m_session->FolderFilter = albumMode ? -1 : folderId;
    m_started = false;
}

void TMBSyncForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    // The start is queued so that the show event finishes before queries and requests begin. Two
    // shows in a row can queue it twice; m_started makes the second one return at once.
    if (!m_started)
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A start whose turn comes after the window was closed asks
                // nothing; the next show starts it.
                if (!isHidden())
                    StartDelayed();
            },
            Qt::QueuedConnection);
}

void TMBSyncForm::StartDelayed()
{
    if (m_started)
        return;
    m_started = true;
    m_session->AlbumMode = m_initAlbumMode;
    m_label1->setText(m_initAlbumMode ? Tr("Album") : Tr("Interpret"));
    const QString site = m_session->UseDiscogs() ? Tr("Interpret bei Discogs") : Tr("Interpret bei MusicBrainz");
    m_label2->setText(m_initAlbumMode ? Tr("Album") : site);
    // Covers the refill of the box, so that a library refresh or a view signal arriving meanwhile
    // is ignored.
    m_filling = true;
    m_cbArtist->clear();
    // Both queries must give the id first and the name second, as the loop below reads the columns
    // by position. Album mode lists only albums with sampler=1.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    if (m_initAlbumMode) {
        q->SQL = QStringLiteral("select albumid, AlbumName from album where main=1 and sampler=1 and deleted=0 order by AlbumNameCI collate unicode_ciAlb");
    } else {
        q->SQL = QStringLiteral("select artistid, ArtistName from artist where main=1 and deleted=0 order by ArtistNameCI collate unicode_ci");
    }
    q->Open();
    // If the wanted id is not in the result, the box stays on its first entry, which QComboBox
    // makes current by itself, and that entry is loaded.
    const int wanted = m_initAlbumMode ? m_initAlbum : m_initArtist;
    for (; !q->Eof(); q->Next()) {
        m_cbArtist->addItem(q->Fields(1)->AsString(), q->Fields(0)->AsInteger());
        if (q->Fields(0)->AsInteger() == wanted)
            m_cbArtist->setCurrentIndex(m_cbArtist->count() - 1);
    }
    m_filling = false;
    RunGuarded("ActivateDelayedTimer", [this] { ChangeArtist(); });
}

// Loads the entry chosen in the box: first the local albums, then the online counterpart, then its
// albums. A counterpart stored earlier is used directly; only without one does a search by the
// local name run.
void TMBSyncForm::ChangeArtist()
{
    const int id = m_cbArtist->currentData().toInt();
    // Choosing the same entry again does nothing once its albums are loaded. With an empty list it
    // reads again, so an attempt that found nothing can be repeated.
    if (id == m_session->LocalID && !m_session->LocalAlbums.IsEmpty())
        return;
    if (m_session->Modified && !AskSave())
        return;
    m_session->LocalID = id;
    m_session->ReadSelection();
    m_session->FillTree();
    // The stored counterpart is available only after ReadSelection. LoadSelection later compares
    // OnlineID with it to see whether the assignment is new.
    m_session->OnlineID = m_session->StoredOnlineID;
    m_session->OnlineName = m_session->StoredOnlineName;
    m_cbMBArtist->setEditText(m_session->OnlineName.isEmpty() ? m_session->LocalName : m_session->OnlineName);
    if (m_session->OnlineID.isEmpty() && !SearchOnline(m_session->LocalName)) {
        SetStatusText(m_session->ErrorText);
        // Without a counterpart the local albums are still shown, and the user can type another
        // name and search for it.
        FillViews();
        return;
    }
    if (ClosingMeanwhile())
        return;
    m_cbMBArtist->setEditText(m_session->OnlineName);
    LoadSelection();
}

// Two signs of a closing window: FormCloseQuery postponed the close until the request returns, or
// the waiting guard saw the window closed. Code that continues after a request asks this before it
// starts anything new.
bool TMBSyncForm::ClosingMeanwhile() const { return m_closeWhenIdle || m_waits->Closed(); }

// Brackets each online request. Calls must come in pairs and must not be nested: override cursors
// stack up, and the first SetBusy(false) opens the controls again even if an outer request is
// still running.
void TMBSyncForm::SetBusy(bool on)
{
    // Holding the library updates and opening the wait happen only on a real change of state, so
    // that Begin and End stay balanced.
    if (on != m_busy) {
        m_follow->Hold(on);
        if (on)
            m_waits->Begin();
        else
            m_waits->End();
    }
    m_busy = on;
    if (on) {
        // A cancel from an earlier request must not end the new one before it starts.
        m_cancelRequested = false;
        m_btCancel->setEnabled(true);
        m_btCancel->show();
        m_progress->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        m_btCancel->hide();
        m_progress->hide();
        QApplication::restoreOverrideCursor();
    }
    // While the catalogue is asked the window keeps running: nothing that
    // starts another request or changes the selection is open meanwhile.
    for (QWidget* w : std::initializer_list<QWidget*>{m_cbArtist, m_cbMBArtist, m_btSearch, m_btRematch, m_tree, m_list})
        w->setEnabled(!on);
    UpdateActions();
    if (!on && m_closeWhenIdle) {
        // The code that waited returns first (it sees the close coming).
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before close(), because the user may still cancel the save question. The
                // window then stays open and must not go on looking as if it were closing.
                m_closeWhenIdle = false;
                if (!isHidden())
                    close();
            },
            Qt::QueuedConnection);
    }
}

bool TMBSyncForm::SearchOnline(const QString& text)
{
    SetBusy(true);
    bool ok = false;
    try {
        ok = m_session->SearchOnline(text);
    } catch (...) {
        SetBusy(false);
        throw;
    }
    SetBusy(false);
    return ok;
}

// Loads the albums of the counterpart in OnlineID, then refills both views and focuses the first
// album. A failed load still shows the local side.
void TMBSyncForm::LoadSelection()
{
    SetBusy(true);
    bool ok = false;
    try {
        ok = m_session->LoadOnline();
    } catch (...) {
        SetBusy(false);
        throw;
    }
    SetBusy(false);
    // A window asked to close while it loaded says nothing more.
    if (m_waits->Closed())
        return;
    const bool closing = m_closeWhenIdle;
    // A counterpart that differs from the stored one is itself a change to save. With nothing
    // stored and one found by the search, Modified becomes true; when the stored one was loaded
    // again, it becomes false.
    m_session->Modified = !m_session->OnlineID.isEmpty() && m_session->OnlineID != m_session->StoredOnlineID;
    if (!ok) {
        SetStatusText(m_session->ErrorText);
        // Only an unreachable catalogue or an empty result gets a message box; other errors stay
        // in the status bar. The text test needs the session's message to begin with the same
        // translated phrase, so a new wording must be changed in both places.
        if ((m_session->Unreachable || m_session->ErrorText.startsWith(Tr("Keine Alben gefunden."))) && !closing)
            ShowWarning(m_session->ErrorText);
    }
    FillViews();
    FocusAlbum(0);
}

void TMBSyncForm::FocusAlbum(int index)
{
    // The header takes the first row, so album 0 is tree row 1. An index without a row gives null,
    // and the focus stays where it is.
    if (QTreeWidgetItem* item = m_tree->topLevelItem(index + 1))
        m_tree->setCurrentItem(item);
}

TAlbumItem* TMBSyncForm::FocusedAlbum() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return nullptr;
    // Takes back the offset of one: the row holding 3 is album 2, and the header row holding 0
    // gives -1. Callers test the result for null.
    const int index = item->data(0, kItemRole).toInt() - 1;
    return m_session->LocalAlbums.GetItem(index);
}

// Rebuilds the album tree from the session and then the title list. All tree items are deleted
// here, so pointers to items kept from before the call are invalid afterwards.
void TMBSyncForm::FillViews()
{
    m_filling = true;
    // Remembered by position, not by album: after a reload that changed the order, another album
    // may be focused.
    const int current = m_tree->currentItem() ? m_tree->indexOfTopLevelItem(m_tree->currentItem()) : 1;
    m_tree->clear();
    auto* header = new QTreeWidgetItem(m_tree);
    header->setData(0, kItemRole, 0);
    for (int c = 0; c < m_tree->columnCount(); ++c)
        header->setBackground(c, QApplication::palette().toolTipBase());
    int i = 0;
    for (const TAlbumItem* a : m_session->LocalAlbums) {
        auto* item = new QTreeWidgetItem(m_tree);
        item->setData(0, kItemRole, ++i);
        item->setText(ColId(TMBSyncAlbumColumn::Name), a->Title);
        item->setText(ColId(TMBSyncAlbumColumn::TrackCount), QString::number(a->Tracks->Count()));
        const TAmbiguousItem* c = a->Candidates->GetItem(a->ChosenCandidate);
        if (c && c->Album) {
            const TAlbumItem& o = *c->Album;
            item->setText(ColId(TMBSyncAlbumColumn::Candidate), o.Title);
            QString type = o.ReleaseKind;
            // Discogs shows the first format with the kind behind it: "CD" and "Album" become "CD
            // (Album)", and without a kind just "CD". Otherwise the kind stands alone.
            if (m_session->UseDiscogs() && !o.Formats.isEmpty())
                type = o.Formats.first() + (o.ReleaseKind.isEmpty() ? QString() : QStringLiteral(" (") + o.ReleaseKind + QLatin1Char(')'));
            item->setText(ColId(TMBSyncAlbumColumn::ReleaseType), type);
            // Until the candidate's tracks have been read, the count is unknown and the cell stays
            // empty instead of showing 0.
            if (o.TracksRead)
                item->setText(ColId(TMBSyncAlbumColumn::CandidateTrackCount), QString::number(o.Tracks->Count()));
            // A score can exceed 100 and is cut for display: 130 shows as 100%.
            item->setText(ColId(TMBSyncAlbumColumn::Rating), QString::number(std::min(c->Score, 100)) + QLatin1Char('%'));
            QString releases = FormatReleaseDates(*o.Releases);
            while (releases.endsWith(QLatin1Char(',')))
                releases.chop(1);
            item->setText(ColId(TMBSyncAlbumColumn::Releases), releases);
            item->setCheckState(0, a->Applied ? Qt::Checked : Qt::Unchecked);
        } else {
            // The box is drawn but cannot be clicked, since without a candidate there is nothing
            // to apply.
            item->setCheckState(0, Qt::Unchecked);
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        }
        if (a->Tracks->IsEmpty())
            for (int col = 0; col < m_tree->columnCount(); ++col)
                item->setForeground(col, QColor(Qt::gray));
    }
    // Dropped before the row is set, so that the currentItemChanged handler runs and settles an
    // unconfirmed album.
    m_filling = false;
    // Keeps the focus off the header and inside the tree. With three albums the rows are 0 to 3: a
    // remembered 5 becomes 3, and 0 becomes 1. Without albums, row 1 does not exist and nothing is
    // focused.
    if (QTreeWidgetItem* item = m_tree->topLevelItem(std::clamp(current, 1, std::max(1, m_tree->topLevelItemCount() - 1))))
        m_tree->setCurrentItem(item);
    // Needed besides the signal handler: in a tree without albums no row is set, and the old
    // titles would stay on screen.
    FillTrackList();
    UpdateActions();
}

// Called when the library changes elsewhere. It does nothing before the first load, during a
// request or while the views are being filled, as the session's data is in motion then.
void TMBSyncForm::refreshFromLibrary()
{
    if (!m_started || m_busy || m_filling)
        return;
    if (m_cellEdit.Active) {
        // The edit's end reads what waited (TreeViewLEdited catches up).
        m_follow->Postpone();
        return;
    }
    // If no shown value changed, the views are left alone, which spares the user a rebuild under
    // the cursor.
    if (!m_session->RefreshLibraryValues())
        return;
    // The rebuild deletes the items, so the place is noted as row, column and scroll position and
    // put back afterwards.
    QTreeWidgetItem* current = m_list->currentItem();
    const int row = current ? m_list->indexOfTopLevelItem(current) : -1;
    const int column = m_list->currentColumn();
    const int treeScroll = m_tree->verticalScrollBar()->value();
    const int listScroll = m_list->verticalScrollBar()->value();
    FillViews();
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        m_quietRowChange = true;
        m_list->setCurrentItem(item, std::max(0, column));
        m_quietRowChange = false;
    }
    // The scroll positions come last, because setting the current item may scroll the list to make
    // it visible.
    m_tree->verticalScrollBar()->setValue(treeScroll);
    m_list->verticalScrollBar()->setValue(listScroll);
}

// Grey marks a placeholder row and red a value that differs from the assigned online track. An
// invalid colour means that the cell keeps its normal one, and FillTrackList tests for that. The
// local and the online column of a pair turn red together: number 3 against 4 marks both number
// cells.
QColor TMBSyncForm::CellColour(const TTrackItem& local, int column, bool selected)
{
    const TTrackItem* o = AssignedOnlineTrack(local);
    if (TAlbumRows::IsPlaceholder(local))
        return selected ? QColor(180, 180, 180) : QColor(150, 150, 150);
    if (!o)
        return QColor();
    bool differs;
    if (column == ColId(TMBSyncTitleColumn::TrackNumber) || column == ColId(TMBSyncTitleColumn::CandidateTrackNumber))
        differs = local.TrackNumber != o->TrackNumber;
    else if (column == ColId(TMBSyncTitleColumn::Duration) || column == ColId(TMBSyncTitleColumn::CandidateDuration))
        differs = Duration(local.Duration) != Duration(o->Duration);
    else
        differs = local.Title != o->Title;
    if (!differs)
        return QColor();
    return selected ? QColor(255, 80, 80) : QColor(255, 40, 40);
}

// Rebuilds the title list for the focused album; without one it stays empty. m_rows is kept
// because OnListItemChanged uses each item's stored row number to find its title, so list and rows
// must be replaced together.
void TMBSyncForm::FillTrackList()
{
    m_filling = true;
    m_list->clear();
    m_rows.reset();
    if (TAlbumItem* a = FocusedAlbum()) {
        m_rows = std::make_unique<TAlbumRows>(*a);
        int row = 0;
        for (TTrackItem* t : m_rows->Rows()) {
            auto* item = new QTreeWidgetItem(m_list);
            item->setData(0, kItemRole, row++);
            const bool placeholder = TAlbumRows::IsPlaceholder(*t);
            const TTrackItem* o = AssignedOnlineTrack(*t);
            const TAmbiguousItem* c = t->Candidates->GetItem(t->ChosenCandidate);
            // A placeholder has no local title, so its local cells stay empty and only the online
            // side is filled in.
            if (!placeholder) {
                item->setText(ColId(TMBSyncTitleColumn::Name), t->Title);
                item->setText(ColId(TMBSyncTitleColumn::TrackNumber), QString::number(t->TrackNumber));
                item->setText(ColId(TMBSyncTitleColumn::Duration), Duration(t->Duration));
            }
            if (o) {
                item->setText(ColId(TMBSyncTitleColumn::Candidate), o->Title);
                item->setText(ColId(TMBSyncTitleColumn::CandidateTrackNumber), QString::number(o->TrackNumber));
                item->setText(ColId(TMBSyncTitleColumn::CandidateDuration), Duration(o->Duration));
                if (!placeholder && c)
                    item->setText(ColId(TMBSyncTitleColumn::Rating), QString::number(c->Score) + QLatin1Char('%'));
            }
            // The check mark needs an online track, a real local title and its acceptance. Without
            // the first two the box cannot be clicked either.
            item->setCheckState(0, (o && !placeholder && t->Accepted) ? Qt::Checked : Qt::Unchecked);
            if (!o || placeholder)
                item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            for (int col = 0; col < m_list->columnCount(); ++col) {
                const QColor colour = CellColour(*t, col, false);
                if (colour.isValid())
                    item->setForeground(col, colour);
                if (col > 1)
                    item->setBackground(col, QColor(230, 230, 230));
            }
        }
    }
    m_filling = false;
}

// Takes over a click on an album's check box. The box sits in column 0, so changes in other
// columns are ignored, as are those made while filling.
void TMBSyncForm::OnTreeItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_filling || column != 0)
        return;
    TAlbumItem* a = m_session->LocalAlbums.GetItem(item->data(0, kItemRole).toInt() - 1);
    if (!a || a->ChosenCandidate < 0)
        return;
    a->Applied = item->checkState(0) == Qt::Checked;
    a->Unconfirmed = false;
    // Only ever raised here: unchecking an album does not undo other changes that still wait to be
    // saved.
    m_session->Modified = m_session->Modified || a->Applied;
    UpdateActions();
}

void TMBSyncForm::OnListItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_filling || column != 0 || !m_rows)
        return;
    const int row = item->data(0, kItemRole).toInt();
    // Checks the stored number against the current rows before it is used as an index.
    if (row < 0 || row >= m_rows->Rows().size())
        return;
    TTrackItem* t = m_rows->Rows()[row];
    if (TAlbumRows::IsPlaceholder(*t) || !AssignedOnlineTrack(*t))
        return;
    t->Accepted = item->checkState(0) == Qt::Checked;
    // Records that the user decided, whether the title was accepted or refused.
    t->Locked = true;
    m_session->Modified = m_session->Modified || t->Accepted;
    UpdateActions();
}

// Chooses the enabled state by object name. An action not named here falls into the last branch
// and is available whenever no request runs, so a new command that needs an album or titles must
// get its own branch.
void TMBSyncForm::UpdateActions()
{
    const bool albums = m_session->LocalAlbums.Count() > 0;
    const bool tracks = m_list->topLevelItemCount() > 0 && !m_busy;
    for (QAction* a : m_actions) {
        // Actions added without a handler stay off whatever the state.
        if (a->property("mmkNotBuilt").toBool()) {
            a->setEnabled(false);
            continue;
        }
        const QString n = a->objectName();
        if (n == QLatin1String("acUndo"))
            a->setEnabled(m_session->StepOpen() && !m_busy);
        else if (n == QLatin1String("acApplyTitle") || n == QLatin1String("acCheckAllTrack") || n == QLatin1String("acUncheckAllTrack")
                 || n == QLatin1String("acDeleteNonMarkedTracks") || n == QLatin1String("acReassignNonMarked")
                 || n == QLatin1String("acSearchMissing"))
            a->setEnabled(tracks);
        else if (n == QLatin1String("acApplyAll") || n == QLatin1String("acApplyAlbum") || n == QLatin1String("acCheckAllAlbum")
                 || n == QLatin1String("acUncheckAllAlbum"))
            a->setEnabled(albums && !m_busy);
        else if (n == QLatin1String("acAutoSearchTracks") || n == QLatin1String("acAutoSearchAlbumTracks"))
            a->setEnabled(!m_busy && !m_session->UseDiscogs() && !m_session->OnlineID.isEmpty() && albums);
        else if (n == QLatin1String("acSearchBarcode"))
            a->setEnabled(tracks && !m_session->UseDiscogs() && !m_session->OnlineID.isEmpty());
        else if (n == QLatin1String("acPlay"))
            a->setEnabled(PlayEnabled());
        else if (n == QLatin1String("acMBsearch"))
            a->setEnabled(!m_cbMBArtist->currentText().trimmed().isEmpty());
        else if (n == QLatin1String("acOnlyPreview"))
            a->setEnabled(!m_busy && !m_session->AlbumMode);
        else if (n == QLatin1String("acClose"))
            a->setEnabled(true);
        else
            a->setEnabled(!m_busy);
    }
    m_btRematch->setEnabled(FocusedAlbum() && FocusedAlbum()->ChosenCandidate >= 0 && !m_busy);
    const bool selected = !m_session->OnlineID.isEmpty();
    // The search box keeps the tooltip colour until a counterpart is known, as a hint that its
    // text is only a name to search for.
    m_cbMBArtist->setStyleSheet(selected ? QString() : QStringLiteral("QComboBox { background: palette(tooltip-base); }"));
}

// True means that the caller may go on. An answer of qbNone counts as cancel. After "No" only the
// flag is cleared, and the callers go on to reload the data or to close.
bool TMBSyncForm::AskSave()
{
    if (!m_session->Modified)
        return true;
    const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel}, qbYes);
    if (answer == qbCancel || answer == qbNone)
        return false;
    if (answer == qbYes)
        SaveAll();
    m_session->Modified = false;
    return true;
}

void TMBSyncForm::SaveAll()
{
    // Nothing has been selected yet, so there is nothing to write.
    if (m_session->LocalID < 0)
        return;
    // The order matters: the marked albums are applied first, so that SaveChanges writes them too.
    // The views are filled last, from the refreshed session.
    m_session->ApplyAlbum(true);
    m_session->SaveChanges();
    m_session->RefreshAll();
    FillViews();
}

void TMBSyncForm::SetStatusText(const QString& text)
{
    m_statusText->setText(text);
    // Painted at once, because work that blocks the event loop may follow and the text would
    // otherwise appear only after it.
    m_statusText->repaint();
}

QString TMBSyncForm::StatusText() const { return m_statusText->text(); }

bool TMBSyncForm::FormCloseQuery()
{
    if (m_busy || m_session->Busy()) {
        // The running request is still on the stack: it is cancelled, and
        // the window closes once it has returned.
        m_cancelRequested = true;
        m_closeWhenIdle = true;
        m_session->Cancel();
        return false;
    }
    bool keep = false;
    RunGuarded("FormCloseQuery", [this, &keep] { keep = !AskSave(); });
    return !keep;
}

// Escape in a dialog calls reject(), which would hide the window without asking about unsaved
// changes, so it is turned into close(). QDialog's own close event calls reject() too; there the
// flag lets it through, as another close() would start the closing over again.
void TMBSyncForm::reject()
{
    if (m_inCloseEvent) {
        TBaseForm::reject();
        return;
    }
    close();
}

void TMBSyncForm::closeEvent(QCloseEvent* event)
{
    m_inCloseEvent = true;
    TBaseForm::closeEvent(event);
    m_inCloseEvent = false;
}

// Runs once the close is decided. The opener's callback comes after the cache switch is restored
// and the pre-listening has stopped, so it finds both finished.
void TMBSyncForm::FormClose()
{
    TBaseForm::FormClose();
    RestoreUseCache();
    if (m_preListening)
        StopPreListening();
    if (m_onClose) {
        try {
            m_onClose(this);
        } catch (...) {
            // The opener only forgets its instance here; a failure there must
            // not keep the window from closing.
            LogCaught();
        }
    }
    // The program's end found the window waiting for its request (or its
    // unsaved changes to be asked about) and went on without it: it ends now.
    if (IsApplicationTerminating())
        TerminateApplication();
}

// Searches each unassigned title online on its own, shows the results for review and writes them
// only if the user accepts. Unsaved changes are settled first, because the function rereads the
// data at the end.
void TMBSyncForm::MatchTrackList(bool allAlbums)
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("-->MatchTrackList"));
    if (m_session->Modified) {
        const int answer = MessageBoxQuestion(Tr("Diese Funktion legt ggf. neue Alben an und verschiebt oder überschreibt Titel.") + QStringLiteral("\r\n")
                                                  + Tr("Sie haben aber bereits Änderungen an den bestehenden Einträgen vorgenommen.")
                                                  + QStringLiteral("\r\n") + Tr("Möchten Sie diese Änderungen zuvor speichern?"),
                                              TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel}, qbYes);
        if (answer == qbCancel || answer == qbNone)
            return;
        if (answer == qbYes)
            SaveAll();
        m_session->Modified = false;
    }
    // Null asks for the unassigned titles of all albums, otherwise only those of the focused one.
    auto tracks = m_session->CollectUnassigned(allAlbums ? nullptr : FocusedAlbum());
    if (tracks.empty()) {
        ShowMessage(Tr("Keine Titel zum Abgleichen gefunden."));
        return;
    }
    // Owns the tracks that were found, while MatchedItem only points to them. It must live until
    // the dialog and the commit are done.
    std::vector<std::unique_ptr<TTrackItem>> results;
    SetBusy(true);
    m_progress->setMaximum(int(tracks.size()));
    try {
        // The flag is looked at before each title, so a cancel skips the remaining ones.
        for (size_t i = 0; i < tracks.size() && !m_cancelRequested; ++i) {
            TTrackItem& t = *tracks[i];
            SetStatusText(Tr("Suche Titel") + QStringLiteral(" \"") + t.Title.left(28) + QLatin1Char('"'));
            // Lets the status text appear and a click on Cancel arrive before the next request
            // starts.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            m_progress->setValue(int(i));
            std::unique_ptr<TTrackItem> r = m_session->SearchTrackOnline(t);
            // Null when nothing was found, which also removes a match left from an earlier run.
            t.MatchedItem = r.get();
            if (r)
                results.push_back(std::move(r));
        }
    } catch (...) {
        SetBusy(false);
        throw;
    }
    const bool cancelled = m_cancelRequested || ClosingMeanwhile();
    SetBusy(false);
    if (m_waits->Closed())
        return;
    SetStatusText(cancelled ? Tr("Abgebrochen.") : QString());
    // A cancelled run ends here: results found so far are neither shown nor written.
    if (cancelled)
        return;
    std::unique_ptr<TAutoAssignResultForm> dlg(CreateMmkForm<TAutoAssignResultForm>(this));
    dlg->SetPlayer(m_player);
    m_review = dlg.get();
    dlg->Fill(tracks);
    if (dlg->exec() == QDialog::Accepted) {
        // Opened before the commit, so that the assignments belong to a change step that the undo
        // command can take back.
        m_session->BeginChangeStep();
        int skipped = 0;
        const int written = m_session->CommitMatchedTtracks(tracks, skipped);
        m_session->RefreshAll();
        FillViews();
        // The translated text is the format string: it must keep both %d, first the titles
        // written, then those skipped.
        SetStatusText(QString::asprintf(Tr("%d Titel wurden erfolgreich zugeordnet, %d Titel konnten nicht gefunden werden.").toUtf8().constData(),
                                        written, skipped));
    }
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("<--MatchTrackList"));
}
