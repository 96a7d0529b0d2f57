/*
 * Shows groups of duplicate titles as a two-level tree and runs the actions on them. StartSearch
 * stores mode and restriction and starts a short timer; ReadDuplicates then takes the remaining
 * options from the view actions, has TDupSearch fill m_groups and rebuilds the tree. Rows hold
 * track ids and group indexes into m_groups, so list and tree have to be replaced together.
 * Accepting, deleting and moving go through m_actions inside runChange, which reads the list again
 * afterwards. These actions take the checked titles, or the focused one when none is checked.
 */
#include "maintenance/ui/DuplicatesForm.h"
#include "maintenance/ui/DuplicatesColumns.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "core/ui/LibraryFollow.h"
#include "core/ui/WindowHelpers.h"
#include "database/Query.h"
#include "maintenance/ui/ArchiveDuplicatesForm.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QLocale>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Both roles are stored in the Mark column. A title row holds its track id here and a group row
// holds -1, which is how the lookups below tell them apart.
constexpr int kTrackRole = Qt::UserRole + 1;
constexpr int kGroupRole = Qt::UserRole + 2; // a group row's index in the search's list

} // namespace

// The order of the steps matters: m_actions has to exist before UpdateActionStates asks it for an
// undo step, and the menu bar, tool bar and tree before buildActions fills and connects them.
TDuplicatesForm::TDuplicatesForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("TDuplicatesForm"))
{
    setWindowTitle(QStringLiteral("Melomark"));
    ResizeDesignedDialog(this, 900, 560);
    setMinimumSize(770, 400);
    setModal(false);
    lblDialog->setText(tr("Dubletten per MD5-Checksumme überprüfen"));
    lblDialogDescription->setText(tr("Doppelte Titel werden anhand ihrer MD5-Checksumme oder ihres musikalischen Fingerabdrucks erkannt. "
                                     "Fehlende Prüfsummen können über das Menü \"Datei | Prüfsummen berechnen...\" berechnet werden."));
    SetDialogImage(64);
    btnOK->setText(tr("Schließen"));
    btnCancel->hide();

    auto* body = new QWidget(this);
    body->setGeometry(8, 78, 900 - 16, 560 - 78 - 50);
    SetAnchors(body, akAll);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    MainMenu1 = new QMenuBar(body);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu inside the window on platforms that would otherwise move it to a global menu
    // bar.
    MainMenu1->setNativeMenuBar(false);
    ToolBar1 = new QToolBar(body);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    Tree = new QTreeWidget(body);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setRootIsDecorated(false);
    Tree->setAllColumnsShowFocus(true);
    Tree->setUniformRowHeights(true);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    labelStatus = new QLabel(body);
    labelStatus->setObjectName(QStringLiteral("labelStatus"));
    labelStatus->setWordWrap(true);
    labelStatus->setAutoFillBackground(true);
    labelStatus->setBackgroundRole(QPalette::ToolTipBase);
    btLogUnanalyzable = new QPushButton(tr("Liste anzeigen..."), body);
    btLogUnanalyzable->setObjectName(QStringLiteral("btLogUnanalyzable"));
    btLogUnanalyzable->setToolTip(tr("Listet die Dateien auf, die nicht analysiert werden konnten."));
    btLogUnanalyzable->hide();
    auto* footer = new QHBoxLayout;
    footer->addWidget(labelStatus, 1);
    footer->addWidget(btLogUnanalyzable);
    buildSliders();
    auto* bars = new QHBoxLayout;
    bars->addWidget(ToolBar1, 1);
    bars->addWidget(ToolBarAudioPosition);
    v->addWidget(MainMenu1);
    v->addLayout(bars);
    v->addWidget(Tree, 1);
    v->addLayout(footer);

    // The position in this list is the column number of TDupColumn, from Mark at 0 to Status at
    // 18. A new column needs its entry at the same position here and in the widths below; the loop
    // runs over the headers, so a shorter width array would be read past its end.
    const QStringList headers = {QString(), tr("Interpret"), tr("Album"), tr("Titel"), tr("Genre"), tr("Jahr"), tr("Dauer"),
                                 tr("Titel-Nummer"), QStringLiteral("#") + tr("Titel"), tr("Bitrate"), tr("Korrigierte Bitrate"),
                                 tr("Samplerate"), tr("Channelmode"), tr("VBR"), tr("Ordner"), tr("Dateityp"), tr("Dateigröße"),
                                 tr("Dateiname"), tr("Status")};
    Tree->setHeaderLabels(headers);
    const int widths[] = {40, 140, 140, 140, 75, 40, 65, 50, 50, 50, 50, 75, 80, 40, 75, 50, 80, 200, 50};
    for (int i = 0; i < headers.size(); ++i)
        Tree->setColumnWidth(i, widths[i]);

    // A single shot, started by StartSearch, so that control returns to the event loop and the
    // window can paint before the search blocks it.
    m_readTimer = new TTimer(this, 100);
    m_readTimer->SingleShot = true;
    m_readTimer->OnTimer = [this] { ReadDuplicates(); };
    m_actions = std::make_unique<TDupActions>(m_options.Mode);
    // Names and values edited elsewhere show here while the window is open.
    m_follow = new TLibraryFollow(this, lkRows, [this] { refreshFromLibrary(); });
    buildActions();
    // Fires for every check mark that changes, and each time all rows are counted again. Code that
    // fills many cells should block the tree's signals, as fillTree does.
    connect(Tree, &QTreeWidget::itemChanged, this, [this] { UpdateActionStates(); });
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateActionStates(); });
    // A double-click on a group row plays nothing, since titleOf finds no title for its id of -1.
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { acPlay->trigger(); });
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        m_popupPos = Tree->viewport()->mapToGlobal(p);
        PopupMenu1->popup(m_popupPos);
    });
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);
    connect(btLogUnanalyzable, &QPushButton::clicked, this, [this] { LogUnanalyzable(); });
    OpenFile = [](const QString& path) { ShellOpen(path.toLocal8Bit()); };
    Tree->header()->setSortIndicatorShown(false);
    // The header emits sectionClicked only while its sections are clickable. Sorting is done by
    // SortByColumn, not by the tree's own sorting.
    Tree->header()->setSectionsClickable(true);
    connect(Tree->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
    // The check-box column stays first and keeps its width.
    Tree->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    // Comes after the default widths, so that a stored layout can replace them.
    RunLogged([this] { LoadLayout(); });

    BalloonHint = new QLabel(this);
    BalloonHint->setObjectName(QStringLiteral("BalloonHint"));
    BalloonHint->setWordWrap(true);
    // The text is set as HTML, which is why ShowBalloonHint escapes each sentence before putting
    // it in.
    BalloonHint->setTextFormat(Qt::RichText);
    BalloonHint->setAutoFillBackground(true);
    BalloonHint->setBackgroundRole(QPalette::ToolTipBase);
    BalloonHint->setForegroundRole(QPalette::ToolTipText);
    BalloonHint->setFrameShape(QFrame::Box);
    BalloonHint->setMargin(6);
    BalloonHint->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so its mouse presses are caught in eventFilter.
    BalloonHint->installEventFilter(this);
    BalloonHint->hide();
    m_balloonTimer = new TTimer(this, 12000);
    m_balloonTimer->SingleShot = true;
    m_balloonTimer->OnTimer = [this] { HideBalloonHint(); };
    // Nothing has been read yet: this puts the actions into their state for an empty tree.
    UpdateActionStates();
}

bool TDuplicatesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == BalloonHint && event->type() == QEvent::MouseButtonPress) {
        HideBalloonHint();
        return true;
    }
    return TDialogBaseForm::eventFilter(watched, event);
}

// The flag m_balloonShown makes later calls return at once, so that each new read of the list
// doesn't bring the balloon up again.
void TDuplicatesForm::ShowBalloonHint(const QString& sentence)
{
    if (m_balloonShown)
        return;
    m_balloonShown = true;
    const QString click = m_options.Mode == TDupMode::Fingerprint ? tr("Klicken Sie hier, um die fehlenden Fingerabdrücke zu berechnen.")
                                                                  : tr("Klicken Sie hier, um die fehlenden Prüfsummen zu berechnen.");
    // All three texts are passed in one arg call, which replaces the markers in a single pass. The
    // sentence contains a percent sign, and chained calls would search the inserted text for
    // markers again.
    BalloonHint->setText(QStringLiteral("<b>%1</b><br>%2<br>%3").arg(tr("Hinweis").toHtmlEscaped(), click.toHtmlEscaped(), sentence.toHtmlEscaped()));
    // The width has to be fixed before adjustSize, so that the height is worked out for the
    // wrapped text. In a window 300 wide the balloon gets 284, from 376 on it gets the full 360.
    BalloonHint->setFixedWidth(qMin(360, width() - 16));
    BalloonHint->adjustSize();
    // It points at the bottom centre of the recalculation button.
    QWidget* button = ToolBar1->widgetForAction(acRecalc);
    // Without a button for the action the balloon points at the middle of the window, 80 below its
    // top.
    QPoint tip = button ? button->mapTo(this, QPoint(button->width() / 2, button->height())) : QPoint(width() / 2, 80);
    int x = tip.x() - 24;
    // Keeps the balloon 8 away from both edges. In a window 900 wide with a balloon of 360, a tip
    // at 700 gives 676, which is cut to 532. The inner qMax keeps the upper bound from falling
    // below the lower one in a very narrow window.
    x = qBound(8, x, qMax(8, width() - BalloonHint->width() - 8));
    BalloonHint->move(x, tip.y() + 2);
    BalloonHint->show();
    BalloonHint->raise();
    m_balloonTimer->Start();
}

void TDuplicatesForm::HideBalloonHint()
{
    m_balloonTimer->Stop();
    BalloonHint->hide();
}

// The tree is a child widget and is destroyed after this body, so its layout can still be saved
// here. The player is handed back only if this window started it and hasn't stopped it since.
TDuplicatesForm::~TDuplicatesForm()
{
    RunLogged([this] { SaveLayout(); });
    if (m_playing && m_player)
        RunLogged([this] { m_player->HandBack(); });
}

// The hooks go to m_actions as well as to the window's own members, so both work with the same
// pair; setting them in one place alone would let them drift apart.
void TDuplicatesForm::SetTransactionHooks(const std::function<void()>& begin, const std::function<void(bool)>& end)
{
    m_begin = begin;
    m_end = end;
    m_actions->OnBeginTrans = begin;
    m_actions->OnEndTrans = end;
}

// Creates the actions, connects them and then builds the menus and the tool bar from them. The
// menus take in entries that aren't made in this method, so buildViewMenus and buildFolderMenus
// have to run before the menu bar is filled.
void TDuplicatesForm::buildActions()
{
    // Adding the action to the window itself makes its shortcut work independently of the menus
    // and the tool bar. Without a key the shortcut is left unset.
    auto make = [this](QAction*& a, const char* name, const QString& caption, const QKeySequence& key = {}) {
        a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    };
    make(acCheckByMD5, "acCheckByMD5", tr("MD5-Checksumme verwenden"));
    make(acCheckByPUID, "acCheckByPUID", tr("Fingerabdruck verwenden"));
    make(acCheckByNames, "acCheckByNames", tr("Interpret, Titel und Dauer verwenden"));
    make(acHideAcceptedItems, "acHideAcceptedItems", tr("Bestätigte Dubletten ausblenden"));
    make(acSuppressSampler, "acSuppressSampler", tr("Compilations ausblenden"));
    make(acHideDurationDiff, "acHideDurationDiff", tr("Duplikate mit großem Laufzeitunterschied nicht anzeigen"));
    make(acRefresh, "acRefresh", tr("Aktualisieren"), QKeySequence(Qt::Key_F5));
    make(acResetFilter, "acResetFilter", tr("Aktuell ist kein Filter aktiv."));
    make(acCheckAll, "acCheckAll", tr("Alle markieren"));
    make(acCheckAllGroup, "acCheckAllGroup", tr("Alle aus Gruppe markieren"));
    make(acUncheckAll, "acUncheckAll", tr("Alle abwählen"));
    make(acMarkAlbum, "acMarkAlbum", tr("Markiere alle Titel des gleichen Albums"), QKeySequence(Qt::CTRL | Qt::Key_M));
    make(acMarkDuplicates, "acMarkDuplicates", tr("Alle Duplikate markieren"));
    make(acMarkDuplicatesOfGroup, "acMarkDuplicatesOfGroup", tr("Alle Dubletten aus Gruppe markieren"), QKeySequence(Qt::CTRL | Qt::Key_G));
    make(acAccept, "acAccept", tr("Markierte bestätigen und ausblenden"), QKeySequence(Qt::CTRL | Qt::Key_B));
    make(acDeleteTitle, "acDeleteTitle", tr("Markierte löschen"), QKeySequence(Qt::Key_Delete));
    make(acRemoveOther, "acRemoveOther", tr("Anderen löschen"), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    make(acRemoveDups, "acRemoveDups", tr("Doppelte Titel (bis auf einen) löschen"));
    make(acDeleteDupsSampler, "acDeleteDupsSampler", tr("Alle Duplikate in Compilations löschen"));
    make(acDeleteDupsIncomplete, "acDeleteDupsIncomplete", tr("Alle Duplikate in unvollständigen Alben löschen"));
    make(acReplaceDuplicates, "acReplaceDuplicates", tr("Duplikate aus Gruppe durch diese Version ersetzen"), QKeySequence(Qt::CTRL | Qt::Key_E));
    make(acArchiveDuplicates, "acArchiveDuplicates", tr("Dubletten archivieren..."));
    make(acUndo, "acUndo", tr("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    make(acPlay, "acPlay", tr("Abspielen"), QKeySequence(Qt::CTRL | Qt::Key_P));
    make(acStop, "acStop", tr("Stop"), QKeySequence(Qt::CTRL | Qt::Key_Period));
    make(acClose, "acClose", tr("Schließen"));
    make(acRecalc, "acRecalc", tr("Prüfsummen berechnen..."));
    make(acRecalcWithoutCache, "acRecalcWithoutCache", tr("Prüfsummen berechnen (ohne Cache)..."));
    make(acRename, "acRename", tr("Interpret/Album/Titel editieren..."), QKeySequence(Qt::Key_F2));
    make(acSetTitleProperties, "acSetTitleProperties", tr("Titeleigenschaften editieren..."), QKeySequence(Qt::Key_F3));
    make(acEditMoreArtists, "acEditMoreArtists", tr("Zusätzliche Interpreten editieren..."), QKeySequence(Qt::Key_F6));
    connect(acRecalc, &QAction::triggered, this, [this] { Recalc(false); });
    connect(acRecalcWithoutCache, &QAction::triggered, this, [this] { Recalc(true); });
    connect(acRename, &QAction::triggered, this, [this] { RenameFocused(); });
    connect(acSetTitleProperties, &QAction::triggered, this, [this] { SetTitleProperties(); });
    connect(acEditMoreArtists, &QAction::triggered, this, [this] { EditMoreArtists(); });
    buildViewMenus();
    // The three search modes aren't an exclusive group. A click on the active mode first unchecks
    // it, and ReadDuplicates then sets all three again from m_options.Mode.
    for (QAction* a : {acCheckByMD5, acCheckByPUID, acCheckByNames, acHideAcceptedItems, acSuppressSampler, acHideDurationDiff})
        a->setCheckable(true);
    // ReadDuplicates copies this state into the options, so accepted duplicates are hidden from
    // the first search on.
    acHideAcceptedItems->setChecked(true);
    acCheckByMD5->setChecked(true);

    // The window is already visible here, so the list is read at once. The timer that StartSearch
    // has just started must be stopped, or the same search would run a second time.
    auto mode = [this](TDupMode m) {
        StartSearch(m, m_options.Restriction);
        m_readTimer->Stop();
        ReadDuplicates();
    };
    connect(acCheckByMD5, &QAction::triggered, this, [mode] { mode(TDupMode::Checksum); });
    connect(acCheckByPUID, &QAction::triggered, this, [mode] { mode(TDupMode::Fingerprint); });
    connect(acCheckByNames, &QAction::triggered, this, [mode] { mode(TDupMode::Names); });
    // The handlers pass nothing on, because ReadDuplicates reads the state of the three check
    // actions itself.
    for (QAction* a : {acHideAcceptedItems, acSuppressSampler, acHideDurationDiff, acRefresh})
        connect(a, &QAction::triggered, this, [this] { ReadDuplicates(); });
    connect(acResetFilter, &QAction::triggered, this, [this] { SetShowOnlyMarked(!m_filter); });
    // With groupOnly set, the group is the focused row or the parent of the focused title; without
    // a focused row no group matches and nothing changes. Groups hidden by the filter are
    // included, since the loop goes over all rows.
    auto checkAll = [this](bool on, bool groupOnly) {
        QTreeWidgetItem* cur = Tree->currentItem();
        QTreeWidgetItem* group = cur ? (cur->parent() ? cur->parent() : cur) : nullptr;
        for (int g = 0; g < Tree->topLevelItemCount(); ++g) {
            QTreeWidgetItem* gi = Tree->topLevelItem(g);
            if (groupOnly && gi != group)
                continue;
            for (int i = 0; i < gi->childCount(); ++i)
                gi->child(i)->setCheckState(ColId(TDupColumn::Mark), on ? Qt::Checked : Qt::Unchecked);
        }
    };
    connect(acCheckAll, &QAction::triggered, this, [checkAll] { checkAll(true, false); });
    connect(acCheckAllGroup, &QAction::triggered, this, [checkAll] { checkAll(true, true); });
    // With no title checked an active filter would hide every group, so it is switched off as
    // well.
    connect(acUncheckAll, &QAction::triggered, this, [this, checkAll] {
        checkAll(false, false);
        SetShowOnlyMarked(false);
    });
    connect(acMarkAlbum, &QAction::triggered, this, [this] {
        const TDupTitle* f = titleOf(Tree->currentItem());
        if (!f)
            return;
        // Counts the focused title too, so 1 means that no other title of the album is in the
        // list. The names are compared without regard to case and across all groups, and titles
        // checked earlier stay checked.
        int n = 0;
        for (const TDupGroup& g : m_groups)
            for (const TDupTitle& t : g.Titles)
                if (t.AlbumName.compare(f->AlbumName, Qt::CaseInsensitive) == 0) {
                    SetMarked(t.TrackId, true);
                    ++n;
                }
        // Filters down to the groups concerned when there are at least two titles; with a single
        // one the whole list is shown.
        SetShowOnlyMarked(n > 1);
    });
    connect(acMarkDuplicates, &QAction::triggered, this, [this] { MarkDuplicates(true); });
    connect(acMarkDuplicatesOfGroup, &QAction::triggered, this, [this] { MarkDuplicates(false); });
    connect(acAccept, &QAction::triggered, this, [this] { AcceptMarked(); });
    connect(acDeleteTitle, &QAction::triggered, this, [this] { DeleteMarked(); });
    connect(acRemoveOther, &QAction::triggered, this, [this] { RemoveOther(); });
    connect(acRemoveDups, &QAction::triggered, this, [this] { RemoveDups(); });
    connect(acDeleteDupsSampler, &QAction::triggered, this, [this] { DeleteGroupWide(TDupRule::Sampler); });
    connect(acDeleteDupsIncomplete, &QAction::triggered, this, [this] { DeleteGroupWide(TDupRule::Incomplete); });
    connect(acReplaceDuplicates, &QAction::triggered, this, [this] { ReplaceDuplicates(); });
    connect(acArchiveDuplicates, &QAction::triggered, this, [this] { ArchiveDuplicates(); });
    connect(acUndo, &QAction::triggered, this, [this] { Undo(); });
    // Remembers that this window uses the player, so that the destructor can hand it back. On a
    // group row or without a player nothing happens.
    connect(acPlay, &QAction::triggered, this, [this] {
        const TDupTitle* t = titleOf(Tree->currentItem());
        if (t && m_player) {
            m_player->Play(t->FileName);
            m_playing = true;
            AudioRefreshTimer->Start();
        }
    });
    connect(acStop, &QAction::triggered, this, [this] {
        if (m_player)
            m_player->HandBack();
        // Cleared so that the destructor doesn't hand the player back a second time.
        m_playing = false;
        AudioRefreshTimer->Stop();
    });
    connect(acClose, &QAction::triggered, this, &QWidget::close);

    mnSendToFolder = new QMenu(tr("Markierte Dateien in Ordner verschieben..."), this);
    mnSendToFolder->setObjectName(QStringLiteral("mnSendToFolder"));
    buildFolderMenus();

    QMenu* file = MainMenu1->addMenu(tr("Datei"));
    file->addActions({acRecalc, acRecalcWithoutCache, acShowSpectrum, acExplorer, acArchiveDuplicates, acReplaceDuplicates});
    file->addSeparator();
    file->addAction(acClose);
    QMenu* edit = MainMenu1->addMenu(tr("Bearbeiten"));
    edit->addActions({acCheckAll, acCheckAllGroup, acMarkDuplicatesOfGroup, acUncheckAll});
    edit->addSeparator();
    edit->addActions({acDeleteTitle, acRemoveOther, acAccept});
    edit->addMenu(mnSendToFolder);
    edit->addSeparator();
    edit->addAction(acSearch);
    edit->addMenu(mnSelectDuplicatesFromFolder);
    edit->addActions({acMarkAlbum, acMarkDuplicates});
    edit->addSeparator();
    edit->addActions({acRemoveDups, acDeleteDupsSampler, acDeleteDupsIncomplete});
    edit->addSeparator();
    edit->addActions({acEditMoreArtists, acRename, acSetTitleProperties, acUndo});
    QMenu* player = MainMenu1->addMenu(tr("Player"));
    player->addActions({acPlay, acStop});
    QMenu* view = MainMenu1->addMenu(tr("Ansicht"));
    view->addActions({acCheckByMD5, acCheckByPUID, acCheckByNames});
    view->addSeparator();
    view->addActions({acHideAcceptedItems, acSuppressSampler, acHideDurationDiff, acResetFilter});
    view->addSeparator();
    view->addMenu(mnColumns);
    view->addMenu(mnFolders);
    view->addAction(acAutosizeColumns);
    view->addSeparator();
    view->addAction(acRefresh);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({acCheckAll, acCheckAllGroup, acMarkDuplicatesOfGroup, acUncheckAll});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({acAccept, acDeleteTitle, acRemoveOther, acRename});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(acShowSpectrum);
    PopupMenu1->addMenu(mnSelectDuplicatesFromFolder2);
    PopupMenu1->addActions({acMarkAlbum, acExplorer});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(acPlay);
    PopupMenu1->addMenu(mnAutoTagging);
    mnAutoTaggingRun = new QAction(tr("Musikerkennung ausführen..."), this);
    mnAutoTaggingRun->setObjectName(QStringLiteral("mnAutoTaggingRun"));
    PopupMenu1->addAction(mnAutoTaggingRun);
    connect(mnAutoTaggingRun, &QAction::triggered, this, [this] { RunRecognitionForMarked(); });
    PopupMenu1->addAction(acReplaceDuplicates);
    // Runs at each opening of the menu, so the entries can follow the row that is focused at that
    // moment.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] { FillAutoTagging(); });
    auto* header = new QMenu(this);
    header->setObjectName(QStringLiteral("PopupMenuHeader"));
    header->addAction(acAutosizeColumns);
    Tree->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree->header(), &QWidget::customContextMenuRequested, this,
            [this, header](const QPoint& p) { header->popup(Tree->header()->mapToGlobal(p)); });
    // The theme's standard pictures; the buttons show them only, the
    // captions are their tooltips.
    const auto icon = [this](QAction* a, QStyle::StandardPixmap p) { a->setIcon(style()->standardIcon(p)); };
    icon(acClose, QStyle::SP_DialogCloseButton);
    icon(acEditMoreArtists, QStyle::SP_FileDialogListView);
    icon(acRename, QStyle::SP_FileDialogDetailedView);
    icon(acSetTitleProperties, QStyle::SP_FileDialogInfoView);
    icon(acDeleteTitle, QStyle::SP_TrashIcon);
    icon(acRemoveOther, QStyle::SP_DialogDiscardButton);
    icon(acAccept, QStyle::SP_DialogApplyButton);
    icon(acUndo, QStyle::SP_ArrowBack);
    icon(acPlay, QStyle::SP_MediaPlay);
    icon(acStop, QStyle::SP_MediaStop);
    icon(acRecalc, QStyle::SP_BrowserReload);
    icon(acResetFilter, QStyle::SP_DialogResetButton);
    icon(acSearch, QStyle::SP_FileDialogContentsView);
    icon(acShowSpectrum, QStyle::SP_ComputerIcon);
    icon(acArchiveDuplicates, QStyle::SP_DialogSaveButton);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setIconSize(QSize(22, 22));
    ToolBar1->addActions({acClose});
    ToolBar1->addSeparator();
    ToolBar1->addActions({acEditMoreArtists, acRename, acSetTitleProperties, acDeleteTitle, acRemoveOther, acAccept, acUndo});
    ToolBar1->addSeparator();
    ToolBar1->addActions({acPlay, acStop, acRecalc, acResetFilter});
    // The button exists only once the action has been added to the tool bar. ShowBalloonHint looks
    // up the same button to place its balloon.
    if (QWidget* calc = ToolBar1->widgetForAction(acRecalc))
        calc->setObjectName(QStringLiteral("ToolButtonCalc"));
    ToolBar1->addSeparator();
    ToolBar1->addActions({acSearch, acShowSpectrum, acArchiveDuplicates});
}

// Prepares a search and leaves the reading to the timer. If fingerprints aren't available, the
// user is told why and the checksum mode is used instead, so the mode that runs can differ from
// the one asked for; m_options.Mode holds the real one.
void TDuplicatesForm::StartSearch(TDupMode mode, const TDupRestriction& restriction)
{
    QString why;
    if (mode == TDupMode::Fingerprint && !TDupSearch::FingerprintModeAvailable(&why)) {
        ShowMessage(why);
        mode = TDupMode::Checksum;
    }
    m_options.Mode = mode;
    // The mode actions pass m_options.Restriction itself by reference, so this can be a
    // self-assignment. Nothing may clear the member before this line.
    m_options.Restriction = restriction;
    // The actions keep their own copy of the mode, which has to match the list they are applied
    // to.
    m_actions->Mode = mode;
    // The window shows before its search runs: it names the search it is for.
    showModeHeader();
    // No balloon yet: it may come up once the list has been read.
    updateStatus(false);
    m_readTimer->Start();
}

void TDuplicatesForm::showModeHeader()
{
    lblDialog->setText(m_options.Mode == TDupMode::Fingerprint ? tr("Dubletten per Fingerabdruck überprüfen")
                       : m_options.Mode == TDupMode::Names     ? tr("Dubletten per Interpret, Titel und Dauer überprüfen")
                                                               : tr("Dubletten per MD5-Checksumme überprüfen"));
    setWindowTitle(QStringLiteral("Melomark - ") + lblDialog->text());
    // The description names what the search compares and where what is
    // missing of it is computed.
    lblDialogDescription->setText(
        m_options.Mode == TDupMode::Fingerprint
            ? tr("Doppelte Titel werden anhand ihrer MD5-Checksumme oder ihres musikalischen Fingerabdrucks erkannt. "
                 "Fehlende Fingerabdrücke können über das Menü \"Datei | Fingerabdrücke berechnen...\" berechnet werden.")
        : m_options.Mode == TDupMode::Names ? tr("Doppelte Titel werden anhand von Interpret, Titel und Dauer erkannt.")
                                            : tr("Doppelte Titel werden anhand ihrer MD5-Checksumme oder ihres musikalischen Fingerabdrucks erkannt. "
                                                 "Fehlende Prüfsummen können über das Menü \"Datei | Prüfsummen berechnen...\" berechnet werden."));
    // The recalculation computes what the search compares.
    const bool fp = m_options.Mode == TDupMode::Fingerprint;
    acRecalc->setText(fp ? tr("Fingerabdrücke berechnen...") : tr("Prüfsummen berechnen..."));
    acRecalcWithoutCache->setText(fp ? tr("Fingerabdrücke berechnen (ohne Cache)...") : tr("Prüfsummen berechnen (ohne Cache)..."));
}

// Replaces m_groups and all rows, so pointers from titleOf and tree items must not be kept across
// a call. Callers that need the focus afterwards remember the track id.
void TDuplicatesForm::ReadDuplicates()
{
    THourglass wait;
    QString why;
    // Asked again at every read, so the action follows a change in availability while the window
    // is open; when disabled, its tooltip gives the reason.
    const bool fp = TDupSearch::FingerprintModeAvailable(&why);
    acCheckByPUID->setEnabled(fp);
    acCheckByPUID->setToolTip(fp ? QString() : why);
    m_options.HideAccepted = acHideAcceptedItems->isChecked();
    m_options.SuppressSampler = acSuppressSampler->isChecked();
    m_options.HideDurationDiff = acHideDurationDiff->isChecked();
    // Setting the check marks from code doesn't emit triggered, so this doesn't start another
    // search.
    acCheckByMD5->setChecked(m_options.Mode == TDupMode::Checksum);
    acCheckByPUID->setChecked(m_options.Mode == TDupMode::Fingerprint);
    acCheckByNames->setChecked(m_options.Mode == TDupMode::Names);
    acHideDurationDiff->setVisible(m_options.Mode == TDupMode::Fingerprint);
    acReplaceDuplicates->setVisible(m_options.Mode != TDupMode::Checksum);
    showModeHeader();
    try {
        m_groups = TDupSearch::Read(m_options);
    } catch (const std::exception& e) {
        LogCaught();
        // After a failed read the list and the tree are emptied together, before the message
        // appears, so no rows of the previous search remain that could be acted on.
        m_groups.clear();
        fillTree();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    fillTree();
    // An active filter comes back with the masks that made it.
    if (m_filter && !m_masks.IsEmpty())
        ApplySearchMasks(m_masks);
    // Comes after m_groups is filled, because the status text includes the number of groups.
    updateStatus(true);
    UpdateActionStates();
}

void TDuplicatesForm::fillTree()
{
    // Each cell set below would otherwise emit itemChanged, and the handler counts all rows every
    // time. The action states are brought up to date once at the end instead.
    const QSignalBlocker block(Tree);
    Tree->clear();
    const QColor groupBack(210, 255, 210);
    for (const TDupGroup& g : m_groups) {
        auto* gi = new QTreeWidgetItem(Tree);
        gi->setText(ColId(TDupColumn::Artist), QStringLiteral("%1 %2").arg(g.Titles.size()).arg(g.Titles.size() == 1 ? tr("Datei") : tr("Dateien")));
        gi->setData(ColId(TDupColumn::Mark), kTrackRole, -1);
        // The address difference gives the index of the group in m_groups, as the loop variable is
        // a reference into the list; with a copy it would be meaningless. The index holds until
        // the list is next replaced.
        gi->setData(ColId(TDupColumn::Mark), kGroupRole, int(&g - m_groups.constData()));
        for (int c = 0; c < Tree->columnCount(); ++c) {
            gi->setBackground(c, groupBack);
            gi->setForeground(c, palette().color(QPalette::Disabled, QPalette::Text));
        }
        for (const TDupTitle& t : g.Titles) {
            auto* ti = new QTreeWidgetItem(gi);
            ti->setData(ColId(TDupColumn::Mark), kTrackRole, t.TrackId);
            ti->setFlags(ti->flags() | Qt::ItemIsUserCheckable);
            ti->setCheckState(ColId(TDupColumn::Mark), t.Marked ? Qt::Checked : Qt::Unchecked);
            // Starts at 1 because column 0 holds nothing but the check box.
            for (int c = 1; c < Tree->columnCount(); ++c)
                ti->setText(c, CellText(t, c));
            if (t.Accepted)
                for (int c = 0; c < Tree->columnCount(); ++c)
                    ti->setForeground(c, QColor(0, 128, 0));
        }
    }
    applySort();
    // Applies the current filter to the new rows and, as the tree's signals are blocked, also
    // updates the action states.
    SetShowOnlyMarked(m_filter);
}

// Runs after every read, so a failed count is logged and clears the line instead of raising a
// message box. The balloon needs more than 66 percent of the titles missing: 70 of 100 bring it
// up, 66 of 100 don't. An empty library divides by 1 and stays at 0.
void TDuplicatesForm::updateStatus(bool hintAllowed)
{
    TDupStatusCounts c;
    try {
        c = TDupSearch::CountStatus(m_options.Mode);
    } catch (const std::exception&) {
        LogCaught();
        labelStatus->clear();
        btLogUnanalyzable->setVisible(false);
        return;
    }
    labelStatus->setText(statusText(c));
    btLogUnanalyzable->setVisible(m_options.Mode == TDupMode::Fingerprint && c.Unidentifiable > 0);
    // A title without a name has nothing to compute: no hint for that search.
    if (hintAllowed && !m_balloonShown && m_options.Mode != TDupMode::Names && c.Missing > 0
        && double(c.Missing) / double(std::max<qint64>(c.Total(), 1)) > 0.66)
        ShowBalloonHint(progressSentence(c));
}

QString TDuplicatesForm::progressSentence(const TDupStatusCounts& c) const
{
    const qint64 total = c.Total();
    // With fingerprints, a title that couldn't be identified counts as done: 900 with a key, 50
    // unidentifiable and 50 missing give 950 of 1000, shown as 95 percent.
    const qint64 done = m_options.Mode == TDupMode::Fingerprint ? c.WithKey + c.Unidentifiable : c.WithKey;
    double share = total > 0 ? 100.0 * double(done) / double(total) : 0;
    // Keeps the display from rounding up to 100 while titles are missing: 1 missing of 10000 is
    // 99.99, which would print as 100.0 with one decimal. The cap would apply to a complete count
    // too, but the callers ask for this sentence only when something is missing.
    if (double(c.Missing) / double(std::max<qint64>(total, 1)) <= 0.66 && share >= 99.9)
        share = 99.9;
    const QLocale l;
    if (m_options.Mode == TDupMode::Names)
        return tr("%1 von %2 Titeln haben keinen Namen und werden nicht verglichen.").arg(l.toString(c.Missing), l.toString(total));
    const QString sentence = m_options.Mode == TDupMode::Fingerprint
                                 ? tr("Es wurden bisher für %1 von %2 Titeln Fingerabdrücke berechnet (%3%).")
                                 : tr("Es wurden bisher für %1 von %2 Titeln Prüfsummen berechnet (%3%).");
    return sentence.arg(l.toString(done), l.toString(total), l.toString(share, 'f', 1));
}

// An empty result means there is nothing to say, and statusText uses it as that test. It is also
// empty in the other two modes, whatever the count.
QString TDuplicatesForm::unidentifiedSentence(const TDupStatusCounts& c) const
{
    if (m_options.Mode != TDupMode::Fingerprint || c.Unidentifiable == 0)
        return QString();
    const QLocale l;
    const double share = 100.0 * double(c.Unidentifiable) / double(std::max<qint64>(c.Total(), 1));
    return tr("%1 Titel (%2%) konnte(n) nicht vom Musikerkennungsserver identifiziert werden.")
        .arg(l.toString(c.Unidentifiable), l.toString(share, 'f', 1));
}

// Counts afresh at each call, whereas the number of groups is that of the list last read. Returns
// an empty text when the count fails.
QString TDuplicatesForm::StatusText() const
{
    TDupStatusCounts c;
    try {
        c = TDupSearch::CountStatus(m_options.Mode);
    } catch (const std::exception&) {
        LogCaught();
        return QString();
    }
    return statusText(c);
}

QString TDuplicatesForm::statusText(const TDupStatusCounts& c) const
{
    const QString groups = tr("%n Gruppe(n) gefunden.", nullptr, int(m_groups.size()));
    const QString incomplete = tr("Es werden daher evtl. nicht alle Dubletten gefunden.");
    const QString unidentified = unidentifiedSentence(c);
    // In this mode Missing counts titles without a name. They can't be computed later, so the text
    // names them, if there are any, and still gives the number of groups.
    if (m_options.Mode == TDupMode::Names)
        return c.Missing == 0 ? groups : progressSentence(c) + QLatin1Char(' ') + groups;
    // Nothing is left to compute. Unidentified titles still mean that duplicates may be missed, so
    // they are reported together with the warning before the number of groups.
    if (c.Missing == 0) {
        if (!unidentified.isEmpty())
            return tr("Es wurden alle Titel verarbeitet.") + QLatin1Char(' ') + unidentified + QLatin1Char(' ') + incomplete + QLatin1Char(' ')
                + groups;
        const QString all = m_options.Mode == TDupMode::Fingerprint ? tr("Es wurden für alle Titel erfolgreich die Fingerabdrücke berechnet.")
                                                                    : tr("Es wurden für alle Titel erfolgreich die Prüfsummen berechnet.");
        return all + QLatin1Char(' ') + groups;
    }
    // While titles are still missing the number of groups is left out and the warning takes its
    // place.
    return progressSentence(c) + QLatin1Char(' ') + (unidentified.isEmpty() ? QString() : unidentified + QLatin1Char(' ')) + incomplete;
}

// Returns a pointer into m_groups, valid until the list is read again. Null for no item, for a
// group row and for an id that is no longer in the list.
const TDupTitle* TDuplicatesForm::titleOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    const int id = item->data(ColId(TDupColumn::Mark), kTrackRole).toInt();
    for (const TDupGroup& g : m_groups)
        for (const TDupTitle& t : g.Titles)
            if (t.TrackId == id)
                return &t;
    return nullptr;
}

// Searches the rows rather than m_groups, hidden groups included; null when the track has no row.
QTreeWidgetItem* TDuplicatesForm::groupItemOf(int trackId) const
{
    for (int g = 0; g < Tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* gi = Tree->topLevelItem(g);
        for (int i = 0; i < gi->childCount(); ++i)
            if (gi->child(i)->data(ColId(TDupColumn::Mark), kTrackRole).toInt() == trackId)
                return gi;
    }
    return nullptr;
}

QList<int> TDuplicatesForm::checkedIds() const
{
    QList<int> ids;
    for (int g = 0; g < Tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* gi = Tree->topLevelItem(g);
        for (int i = 0; i < gi->childCount(); ++i)
            if (gi->child(i)->checkState(ColId(TDupColumn::Mark)) == Qt::Checked)
                ids << gi->child(i)->data(ColId(TDupColumn::Mark), kTrackRole).toInt();
    }
    return ids;
}

// Checked titles win, and the focused one counts only when nothing is checked. With the focus on a
// group row the id is -1, so the result can be empty and callers have to expect that.
QList<int> TDuplicatesForm::MarkedIds() const
{
    QList<int> ids = checkedIds();
    if (ids.isEmpty() && FocusedTrackId() > 0)
        ids << FocusedTrackId();
    return ids;
}

// Changes the check box in the tree but not the Marked field in m_groups. An id without a row is
// ignored.
void TDuplicatesForm::SetMarked(int trackId, bool on)
{
    if (QTreeWidgetItem* gi = groupItemOf(trackId))
        for (int i = 0; i < gi->childCount(); ++i)
            if (gi->child(i)->data(ColId(TDupColumn::Mark), kTrackRole).toInt() == trackId)
                gi->child(i)->setCheckState(ColId(TDupColumn::Mark), on ? Qt::Checked : Qt::Unchecked);
}

void TDuplicatesForm::FocusTitle(int trackId)
{
    if (QTreeWidgetItem* gi = groupItemOf(trackId))
        for (int i = 0; i < gi->childCount(); ++i)
            if (gi->child(i)->data(ColId(TDupColumn::Mark), kTrackRole).toInt() == trackId)
                Tree->setCurrentItem(gi->child(i));
}

// Gives -1 both without a focused row and on a group row, so callers test for an id above 0.
int TDuplicatesForm::FocusedTrackId() const
{
    const QTreeWidgetItem* cur = Tree->currentItem();
    return cur ? cur->data(ColId(TDupColumn::Mark), kTrackRole).toInt() : -1;
}

// Hides whole groups, not single rows: a group with one checked title stays complete, so that
// title can be compared with the others. The decision is made at the time of the call; a title
// unchecked later doesn't hide its group until the next one.
void TDuplicatesForm::SetShowOnlyMarked(bool on)
{
    m_filter = on;
    for (int g = 0; g < Tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* gi = Tree->topLevelItem(g);
        bool any = false;
        for (int i = 0; i < gi->childCount(); ++i)
            any = any || gi->child(i)->checkState(ColId(TDupColumn::Mark)) == Qt::Checked;
        gi->setHidden(on && !any);
    }
    UpdateActionStates();
}

void TDuplicatesForm::UpdateActionStates()
{
    int marked = 0;
    for (int g = 0; g < Tree->topLevelItemCount(); ++g)
        for (int i = 0; i < Tree->topLevelItem(g)->childCount(); ++i)
            marked += Tree->topLevelItem(g)->child(i)->checkState(ColId(TDupColumn::Mark)) == Qt::Checked ? 1 : 0;
    // One action serves both directions: it lifts an active filter, or sets one when at least two
    // titles are checked.
    acResetFilter->setEnabled(m_filter || marked > 1);
    acResetFilter->setText(m_filter ? tr("Filter zurücksetzen")
                           : marked >= 2 ? tr("Nur markierte anzeigen (Filter einschalten)")
                                         : tr("Aktuell ist kein Filter aktiv."));
    // While the filter is on, Escape belongs to this action and lifts the filter. The shortcut is
    // taken away again with the filter, so that the key then reaches the dialog as usual.
    acResetFilter->setShortcut(m_filter ? QKeySequence(Qt::Key_Escape) : QKeySequence());
    acArchiveDuplicates->setEnabled(marked > 0);
    acShowSpectrum->setEnabled(marked == 1 || marked == 2);
    acExplorer->setEnabled(Tree->currentItem() != nullptr);
    const bool title = titleOf(Tree->currentItem()) != nullptr;
    acReplaceDuplicates->setEnabled(title);
    acMarkAlbum->setEnabled(title);
    acPlay->setEnabled(title);
    // These work on all of m_groups, including groups the filter hides, so they are off while it
    // is active; otherwise titles the user can't see would be deleted.
    for (QAction* a : {acRemoveDups, acDeleteDupsSampler, acDeleteDupsIncomplete})
        a->setEnabled(!m_filter && !m_groups.isEmpty());
    acUndo->setEnabled(m_actions->UndoAvailable());
    acRename->setEnabled(title);
    acEditMoreArtists->setEnabled(title);
    acSetTitleProperties->setEnabled(title || marked > 0);
    // The rest act on the rows shown, the focused group, or the checked
    // titles (the focused title when none is checked): with none of those
    // there is nothing for them to do.
    bool rows = false;
    for (int g = 0; g < Tree->topLevelItemCount() && !rows; ++g)
        rows = !Tree->topLevelItem(g)->isHidden();
    for (QAction* a : {acCheckAll, acUncheckAll, acMarkDuplicates})
        a->setEnabled(rows);
    for (QAction* a : {acCheckAllGroup, acMarkDuplicatesOfGroup})
        a->setEnabled(Tree->currentItem() != nullptr);
    for (QAction* a : {acAccept, acDeleteTitle, acRemoveOther})
        a->setEnabled(!m_modalOpen && (title || marked > 0));
}

// Lets TDupSearch choose the titles in m_groups and copies the result to the check boxes, so the
// two agree afterwards. Marks the user had set in the groups concerned are overwritten, and the
// filter is switched off.
void TDuplicatesForm::MarkDuplicates(bool allGroups)
{
    const double prefer = TDupSearch::PreferVBRSetting();
    const int focus = FocusedTrackId();
    QTreeWidgetItem* group = nullptr;
    if (QTreeWidgetItem* cur = Tree->currentItem())
        group = cur->parent() ? cur->parent() : cur;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* gi = Tree->topLevelItem(i);
        // The index comes from the row's data, because the position of a row need not match
        // m_groups once the tree is sorted. The range check below skips a row whose index doesn't
        // fit the list.
        const int g = gi->data(ColId(TDupColumn::Mark), kGroupRole).toInt();
        if ((!allGroups && gi != group) || g < 0 || g >= m_groups.size())
            continue;
        TDupSearch::MarkDuplicates(m_groups[g], prefer);
        for (const TDupTitle& t : m_groups[g].Titles)
            SetMarked(t.TrackId, t.Marked);
    }
    if (focus > 0)
        FocusTitle(focus);
    SetShowOnlyMarked(false);
}

// Also reads the list again when nothing was changed, as after an error, so that the tree shows
// the real state. OnChanged runs before that, and only for an actual change.
void TDuplicatesForm::afterChange(int changed)
{
    if (changed > 0 && OnChanged)
        OnChanged();
    // Remembered before the read, which rebuilds the rows and with them the check marks the filter
    // was based on. Left on, the filter could hide groups for marks that no longer exist.
    const bool filter = m_filter;
    ReadDuplicates();
    if (filter)
        SetShowOnlyMarked(false);
    UpdateActionStates();
}

// Common frame for changes to the library; the function passed in returns how many titles it
// changed. The hold on m_follow lasts until the method ends and so covers the new read as well,
// not just the change.
void TDuplicatesForm::runChange(const std::function<int()>& change)
{
    const TLibraryFollow::THold hold(m_follow);
    // Stays 0 when the change throws: OnChanged is then not called, but the list is still read
    // again and shows whatever was done before the error.
    int n = 0;
    try {
        n = change();
    } catch (const std::exception& e) {
        LogCaught();
        ShowError(QString::fromUtf8(e.what()));
    }
    afterChange(n);
}

void TDuplicatesForm::AcceptMarked()
{
    // The ids are collected while the old rows still exist; runChange rebuilds the tree only after
    // the change has returned.
    runChange([&] {
        return m_actions->ApplyToTitles(MarkedIds(), TDupKind::Accept);
    });
}

void TDuplicatesForm::DeleteMarked()
{
    // Without a title to delete the method ends here, so the list isn't read again and the user's
    // marks and focus stay.
    const QList<int> ids = MarkedIds();
    if (ids.isEmpty())
        return;
    runChange([&] {
        return m_actions->ApplyToTitles(ids, TDupKind::Delete);
    });
}

void TDuplicatesForm::RemoveOther()
{
    // Takes the checked titles without the fallback of MarkedIds, because the focused title is
    // passed on separately. One of the two has to be present.
    const QList<int> marked = checkedIds();
    const int focus = FocusedTrackId();
    if (focus <= 0 && marked.isEmpty())
        return;
    runChange([&] {
        return int(m_actions->RemoveOther(m_groups, QSet<int>(marked.begin(), marked.end()), focus).size());
    });
}

void TDuplicatesForm::RemoveDups()
{
    // Discards the user's own marks in favour of the automatic choice. The new marks stay in the
    // tree even if the question below is declined, so the user can look at them.
    MarkDuplicates(true);
    QList<int> ids;
    for (const TDupGroup& g : m_groups)
        for (const TDupTitle& t : g.Titles)
            if (t.Marked)
                ids << t.TrackId;
    if (ids.isEmpty() || !TDupActions::ConfirmDeleteMany(int(ids.size()), int(m_groups.size())))
        return;
    runChange([&] {
        return m_actions->ApplyToTitles(ids, TDupKind::Delete);
    });
}

void TDuplicatesForm::DeleteGroupWide(TDupRule rule)
{
    // Worked out beforehand for the question to the user. The deletion itself is given the groups
    // and the rule instead of this list, so m_groups must not change in between.
    const QList<int> victims = TDupActions::GroupWideVictims(m_groups, rule);
    if (victims.isEmpty()) {
        ShowMessage(tr("Keine passenden Dubletten gefunden."));
        return;
    }
    // Counts the groups that lose at least one title: with tracks 4 and 7 in one group and 9 in
    // another, the question speaks of 3 titles in 2 groups.
    const QSet<int> gone(victims.begin(), victims.end());
    int groups = 0;
    for (const TDupGroup& g : m_groups)
        groups += std::any_of(g.Titles.begin(), g.Titles.end(), [&](const TDupTitle& t) { return gone.contains(t.TrackId); }) ? 1 : 0;
    if (!TDupActions::ConfirmDeleteMany(int(victims.size()), groups))
        return;
    // Set after the question, so that the wait cursor doesn't show while the user is answering.
    THourglass wait;
    runChange([&] {
        return m_actions->DeleteGroupWide(m_groups, rule);
    });
}

void TDuplicatesForm::MoveMarkedTo(int folderId, const QString& folderName)
{
    const QList<int> ids = MarkedIds();
    if (ids.isEmpty() || !TDupActions::ConfirmMoveMany(int(ids.size()), folderName))
        return;
    runChange([&] {
        // The query runs inside runChange, so a database error is logged and shown like one from
        // the move itself.
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select SamplerFolder from folders where folderid = ?");
        q->Params = {folderId};
        q->Open();
        m_actions->TargetFolder = folderId;
        // A folder that isn't found counts as not being a sampler folder. Both target values have
        // to be set before ApplyToTitles is called.
        m_actions->TargetSampler = !q->Eof() && q->Fields(0)->AsInteger() != 0;
        return m_actions->ApplyToTitles(ids, TDupKind::Move);
    });
}

// Looks for the focused title and works on its group. On a group row the id is -1 and the loops
// end without a match.
void TDuplicatesForm::ReplaceDuplicates()
{
    const int focus = FocusedTrackId();
    for (const TDupGroup& g : m_groups) {
        for (const TDupTitle& t : g.Titles) {
            if (t.TrackId != focus)
                continue;
            // The question names the number of the other titles: in a group of 4 it is 3.
            if (!TDupActions::ConfirmReplace(t, int(g.Titles.size()) - 1))
                return;
            const TLibraryFollow::THold hold(m_follow);
            int n = 0;
            try {
                // The inner scope ends the wait cursor before an error message can appear.
                THourglass wait;
                n = m_actions->ReplaceByVersion(g, focus);
            } catch (const std::exception& e) {
                LogCaught();
                ShowError(QString::fromUtf8(e.what()));
                // Differs from runChange: after an exception the list is left as it is and not
                // read again.
                return;
            }
            // Errors collected along the way don't stop the rest: they are shown, and the titles
            // that were replaced still count as a change.
            if (!m_actions->Errors.isEmpty())
                ShowError(m_actions->Errors.join(QLatin1Char('\n')));
            afterChange(n);
            // Must follow directly, because afterChange has replaced m_groups and the references g
            // and t of both loops are no longer valid.
            return;
        }
    }
}

void TDuplicatesForm::ArchiveDuplicates()
{
    // Holds copies of the titles, not pointers: the form opened below doesn't block, and m_groups
    // can be read again while it is open.
    QList<TDupTitle> titles;
    for (int id : MarkedIds())
        for (const TDupGroup& g : m_groups)
            for (const TDupTitle& t : g.Titles)
                if (t.TrackId == id)
                    titles << t;
    if (titles.isEmpty())
        return;
    auto* f = CreateMmkForm<TArchiveDuplicatesForm>(this);
    // The call to open returns at once, so the form has to free itself when it is closed.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->SetTitles(titles);
    f->open();
}

void TDuplicatesForm::Undo()
{
    // Taken before the read, which rebuilds the rows and loses the focus.
    const int focus = FocusedTrackId();
    const TLibraryFollow::THold hold(m_follow);
    // Nothing was undone, so neither OnChanged nor a new read is needed and the marks stay.
    if (!m_actions->Undo())
        return;
    if (OnChanged)
        OnChanged();
    ReadDuplicates();
    // Focuses and checks the title again so that the user can go on from there. If it isn't in the
    // new list, both calls do nothing.
    if (focus > 0) {
        FocusTitle(focus);
        SetMarked(focus, true);
    }
}
