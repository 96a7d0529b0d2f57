// The research window: controls, modes, the three lists over the session,
// the search command and the stored layout.
#include "online/ui/MBResearchForm.h"

#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/IconSets.h"
#include "core/ui/LibraryFollow.h"
#include "core/ui/SmallControls.h"
#include "core/ui/TreeHelpers.h"
#include "core/ui/TreeView.h"
#include "core/ui/WaitingWindowGuard.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "explorer/MP3Explorer.h"
#include "online/OnlineSettings.h"
#include "player/PlaylistEditor.h"
#include "online/ui/ResearchListModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Widths and heights under this key are stored for 96 pixels per inch. SaveLayout divides by the
// window's scale and LoadLayout multiplies by it, so both must keep using the same section, value
// names and unit.
const QString kLayoutSection = QStringLiteral("Storage/MBResearchForm");

// Cells open a read-only editor, so that their text can be copied.
class TReadOnlyCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor is a child of the cell's viewport passed in as parent, and the view disposes of
    // it when editing ends. Read-only mode still allows selecting and Ctrl+C, which is what the
    // cell is opened for.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        e->setReadOnly(true);
        e->setFrame(false);
        return e;
    }
    // The static cast holds because createEditor makes nothing but QLineEdit. The whole text is
    // selected at once, so a copy needs no further selecting.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* e = static_cast<QLineEdit*>(editor);
        e->setText(index.data().toString());
        e->selectAll();
    }
    // Left empty on purpose: the view calls this when an editor closes with a commit, and without
    // the override the base class would write the editor's text back into the model.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
};

// A missing picture gives an empty QIcon, so the callers can pass the result straight to setIcon
// without testing it.
QIcon ProgramIcon(int index)
{
    const QPixmap p = LoadProgramIconPixmap(index, 16);
    return p.isNull() ? QIcon() : QIcon(p);
}

} // namespace

// The order of the steps matters. The session must exist before the build methods, since
// buildActions writes its UseCache and buildLists hands it to the models. Actions come before
// controls because toolbars and buttons refer to them, and menus come last of these because they
// hang on MainMenu1, which buildControls makes.
TMBResearchForm::TMBResearchForm(QWidget* parent, TResearchSession::TClientFactory makeClient)
    : TBaseForm(parent, QStringLiteral("MBResearchForm"))
{
    resize(1000, 680);
    setModal(false);
    m_session = std::make_unique<TResearchSession>(std::move(makeClient));
    TResearchSession& s = *m_session;
    s.NameKeyMode = TSettings::GetNameMatchMode();
    // The session gets a function, not a value, so Ctrl is looked at when the session asks and not
    // when the window is built.
    s.BypassCache = [] { return CtrlHeld(); };
    // These callbacks capture the bare window pointer. They are set before the controls exist,
    // which is why modeChanged, rowsChanged and focusChanged test for missing widgets and models.
    // The status callback has no such test and needs StatusPanel0 from buildControls.
    s.OnModeChanged = [this] { modeChanged(); };
    s.OnRowsChanged = [this](int list) { rowsChanged(list); };
    s.OnFocusChanged = [this](int list) { focusChanged(list); };
    s.OnStatusChanged = [this] { StatusPanel0->setText(m_session->Status()); };
    s.OnMessage = [this](TQuestionKind kind, const QString& text, TResearchField field) { showMessage(kind, text, field); };
    // Library results follow names and values edited elsewhere; not in the
    // middle of a search or a selection.
    m_follow = new TLibraryFollow(this, lkRows, [this] { refreshFromLibrary(); });
    // An online search waits with the window's events running: closing the
    // window, or the program's end, meanwhile ends the request, and the
    // window goes once the search has returned.
    m_waits = new TWaitingWindowGuard(this, [this] {
        if (TMusicBrainz* client = m_session->Client())
            client->Cancel();
    });
    // Busy calls must come in pairs: Qt keeps override cursors on a stack, so a true without a
    // later false would leave the wait cursor on for the whole program. Library updates are held
    // for the same span. End is called last, once the cursor and the library follower are back to
    // normal.
    s.OnBusy = [this](bool busy) {
        if (busy) {
            m_waits->Begin();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
        m_follow->Hold(busy);
        if (!busy)
            m_waits->End();
    };

    buildActions();
    buildControls();
    buildLists();
    buildMenus();
    buildSliders();
    // Every control state is set once; the window ends without a mode,
    // searching MusicBrainz without the barcode field.
    s.SetSearchLocal(true);
    s.SetSearchDiscogs(false);
    s.SetSearchMusicBrainz(false);
    s.SetPhonetic(false);
    s.SetSearchLocal(false);
    // Called directly as well, so that captions, check marks and enabled states match the session
    // even if the last setter reported no change.
    modeChanged();
    // Installed on the application, so eventFilter sees the events of the child widgets too before
    // they are delivered. It comes after all building because the filter uses the session,
    // sTagSearch and btSearch.
    qApp->installEventFilter(this);
}

// Leaves in reverse: first no more events, then the pending notices to the rest of the program,
// then the layout. SaveLayout reads the splitters and column widths, so it has to run before the
// lists are deleted.
TMBResearchForm::~TMBResearchForm()
{
    qApp->removeEventFilter(this);
    RunLogged([this] { NotifyAlbumsImported(); });
    RunLogged([this] { NotifyRatingsChanged(); });
    RunLogged([this] { SaveLayout(); });
    // The views go before the session their models read.
    for (TResearchListModel* m : m_models)
        if (m)
            m->disconnect();
    // The models are children of their views and hold a reference to the session. Left to Qt,
    // child widgets would be deleted only after the members of this class, the session among them,
    // were already gone. Deleting the views here takes the models along while the session still
    // lives.
    delete ArtistList;
    delete AlbumList;
    delete TitleList;
    // ListView hands out these pointers, and focusChanged stops on a null view, so they must not
    // keep pointing at deleted lists.
    ArtistList = AlbumList = TitleList = nullptr;
}

void TMBResearchForm::buildActions()
{
    // Creates one action, stores it in the given member and gives it its object name. An image of
    // -1 means no icon; 0 is a real picture, used by acEnqueue, hence the test for >= 0.
    auto action = [this](QAction*& a, const char* name, const QString& text, const QString& keys, int image) {
        a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (!keys.isEmpty()) {
            a->setShortcut(QKeySequence(keys));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (image >= 0)
            a->setIcon(ProgramIcon(image));
        // Adding the action to the window itself makes its shortcut work throughout the window,
        // even for an action that sits only in a popup menu or in none.
        addAction(a);
    };
    action(acSearch, "acSearch", tr("&Suchen"), QStringLiteral("Ctrl+S"), 194);
    action(acSearchLocal, "acSearchLocal", tr("&Lokale Datenbank durchsuchen"), QStringLiteral("Ctrl+L"), -1);
    action(acSearchMusicBrainz, "acSearchMusicBrainz", tr("MusicBrainz durchsuchen"), QString(), -1);
    action(acSearchDiscogs, "acSearchDiscogs", tr("Discogs durchsuchen"), QString(), -1);
    action(acSearchPhonetic, "acSearchPhonetic", tr("&Phonetische Suche"), QString(), 108);
    action(acPlay, "acPlay", tr("Abspielen"), QStringLiteral("Ctrl+P"), 129);
    action(acEnqueue, "acEnqueue", tr("Zu Playliste hinzufügen"), QStringLiteral("Ctrl+E"), 0);
    action(acPlayAsNext, "acPlayAsNext", tr("Als nächsten Titel in Playliste einreihen"), QStringLiteral("Ctrl+N"), 31);
    action(acStop, "acStop", tr("Stop"), QStringLiteral("Ctrl+."), -1);
    action(acShowInExplorer, "acShowInExplorer", tr("Im Hauptfenster anzeigen"), QStringLiteral("F7"), -1);
    action(acCopyToClipboard, "acCopyToClipboard", tr("Titelliste in Zwischenablage kopieren"), QString(), 45);
    action(acCopy, "acCopy", tr("Kopieren"), QString(), -1);
    action(acClose, "acClose", tr("S&chließen"), QString(), 183);
    for (QAction* a : {acSearchLocal, acSearchMusicBrainz, acSearchDiscogs, acSearchPhonetic})
        a->setCheckable(true);
    // Eleven rating actions in half-star steps: the index is the number of half stars and the
    // value passed on is ten times that. Index 7 reads 3.5 stars, with the decimal sign of the
    // locale, and rates with 70; index 0 removes the rating text and passes 0. The list order is
    // the menu order.
    for (int i = 0; i <= 10; ++i) {
        const QString text = i == 0 ? tr("Keine Bewertung") : tr("%1 Sterne").arg(QLocale().toString(i / 2.0, 'f', 1));
        auto* a = new QAction(text, this);
        a->setObjectName(QStringLiteral("acRate%1").arg(i));
        const int value = i * 10;
        connect(a, &QAction::triggered, this, [this, value] { OnRateTrack(value); });
        acRate << a;
    }
    mnUseCache = new QAction(tr("Cache verwenden"), this);
    mnUseCache->setObjectName(QStringLiteral("mnUseCache"));
    mnUseCache->setCheckable(true);
    // Uses the loaded settings if there are any, otherwise the registry value, which counts as on
    // when absent. The check mark is set before toggled is connected, so the session has to be
    // given the start value by hand on the next line.
    mnUseCache->setChecked(GlobalSettings() ? GlobalSettings()->UseCache : RegistryReadBoolDefault(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("UseCache"), true));
    m_session->UseCache = mnUseCache->isChecked();
    connect(mnUseCache, &QAction::toggled, this, [this](bool on) { m_session->UseCache = on; });
    mnHelp = new QAction(tr("Hilfe"), this);
    mnHelp->setObjectName(QStringLiteral("mnHelp"));
    mnHelp->setShortcut(QKeySequence(QKeySequence::HelpContents));
    addAction(mnHelp);
    mnImportAlbumMetadata = new QAction(tr("Titeldaten importieren..."), this);
    mnImportAlbumMetadata->setObjectName(QStringLiteral("mnImportAlbumMetadata"));
    mnImportAlbumMetadata->setIcon(ProgramIcon(102));

    connect(acSearch, &QAction::triggered, this, [this] { Search(); });
    // The three search sources exclude each other, so each of these handlers sets all three
    // states. Clicking a checkable action also flips its own mark, for instance off when the
    // active source is clicked again; modeChanged puts the marks back to what the session says.
    connect(acSearchLocal, &QAction::triggered, this, [this] {
        SetSearchLocal(true);
        SetSearchDiscogs(false);
        SetSearchMusicBrainz(false);
    });
    connect(acSearchMusicBrainz, &QAction::triggered, this, [this] {
        SetSearchLocal(false);
        SetSearchDiscogs(false);
        SetSearchMusicBrainz(true);
    });
    connect(acSearchDiscogs, &QAction::triggered, this, [this] {
        SetSearchLocal(false);
        SetSearchDiscogs(true);
        SetSearchMusicBrainz(false);
    });
    // Flips the session's state rather than reading the action's check mark, so the session stays
    // the one place that holds the mode.
    connect(acSearchPhonetic, &QAction::triggered, this, [this] { SetPhonetic(!m_session->IsPhonetic()); });
    connect(acPlay, &QAction::triggered, this, [this] { Play(); });
    connect(acEnqueue, &QAction::triggered, this, [this] { Enqueue(); });
    connect(acPlayAsNext, &QAction::triggered, this, [this] { PlayAsNext(); });
    connect(acStop, &QAction::triggered, this, [this] { StopPlaying(); });
    connect(acShowInExplorer, &QAction::triggered, this, [this] { ShowInExplorer(); });
    connect(acCopyToClipboard, &QAction::triggered, this, [this] { CopyListToClipboard(); });
    connect(acCopy, &QAction::triggered, this, [this] { CopyToClipboard(); });
    connect(acClose, &QAction::triggered, this, [this] { close(); });
    connect(mnHelp, &QAction::triggered, this, [] { ShowHelpTopic(QStringLiteral("Suchen.htm")); });
    connect(mnImportAlbumMetadata, &QAction::triggered, this, [this] { ImportAlbumMetadata(); });
}

// Builds the frame from top to bottom: menu bar, toolbars, splitters, status bar. Splitter1
// divides left from right, Splitter2 stacks the left side and Splitter3 the right side. The search
// pane is made here and so becomes the first pane of Splitter2; the list panes follow in
// buildLists.
void TMBResearchForm::buildControls()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu bar inside this window's layout on platforms that would otherwise move it to
    // the top of the screen.
    MainMenu1->setNativeMenuBar(false);
    outer->addWidget(MainMenu1);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    for (QAction* a : {acSearch, acSearchPhonetic})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* a : {acPlay, acPlayAsNext, acEnqueue, acStop})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    for (QAction* a : {acCopyToClipboard, acClose})
        ToolBar1->addAction(a);
    ToolBarAudioPosition = new QToolBar(this);
    ToolBarAudioPosition->setObjectName(QStringLiteral("ToolBarAudioPosition"));
    auto* bars = new QHBoxLayout;
    bars->setContentsMargins(4, 0, 4, 0);
    bars->addWidget(ToolBar1, 1);
    bars->addWidget(ToolBarAudioPosition);
    outer->addLayout(bars);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter2 = new QSplitter(Qt::Vertical, Splitter1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    Splitter3 = new QSplitter(Qt::Vertical, Splitter1);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setChildrenCollapsible(false);
    // On resizing, the extra width goes to the right side with the albums and titles, while the
    // search side keeps its width.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    outer->addWidget(Splitter1, 1);

    // The search pane: the mode's picture and caption over the fields.
    auto* search = new QWidget(Splitter2);
    search->setObjectName(QStringLiteral("PanelSearch"));
    auto* grid = new QGridLayout(search);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    Image1 = new QLabel(search);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(48, 48);
    lblCaption = new QLabel(search);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setWordWrap(true);
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    auto* head = new QHBoxLayout;
    head->addWidget(Image1);
    head->addWidget(lblCaption, 1);
    grid->addLayout(head, 0, 0, 1, 3);
    int row = 1;
    // Adds one labelled row and moves the row counter on. The label is named after the field with
    // the first letter replaced by l, so sGenre gets lGenre. modeChanged finds the labels by that
    // rule, so a field renamed in one place only would keep its label enabled in the wrong mode.
    auto edit = [&](QLineEdit*& e, const char* name, const QString& label, QLabel** labelOut = nullptr) {
        e = new QLineEdit(search);
        e->setObjectName(QLatin1String(name));
        e->setClearButtonEnabled(true);
        auto* l = new QLabel(label, search);
        l->setObjectName(QStringLiteral("l") + QLatin1String(name).mid(1));
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1, 1, 2);
        if (labelOut)
            *labelOut = l;
        ++row;
    };
    edit(sArtist, "sArtist", tr("Inte&rpret"));
    edit(sAlbum, "sAlbum", tr("&Album"));
    edit(sTrack, "sTrack", tr("&Titel"), &lTrack);
    edit(sBarcode, "sBarcode", tr("Barcode"), &lBarcode);
    edit(sGenre, "sGenre", tr("Genre"));
    {
        // Two fields share this row and one label, so it is built by hand. Only lYear exists; the
        // search for an lBPM label in modeChanged finds nothing and is skipped there.
        sYear = new QLineEdit(search);
        sYear->setObjectName(QStringLiteral("sYear"));
        sBPM = new QLineEdit(search);
        sBPM->setObjectName(QStringLiteral("sBPM"));
        auto* l = new QLabel(tr("Jahr/BPM"), search);
        l->setObjectName(QStringLiteral("lYear"));
        l->setBuddy(sYear);
        grid->addWidget(l, row, 0);
        grid->addWidget(sYear, row, 1);
        grid->addWidget(sBPM, row, 2);
        ++row;
    }
    edit(sRating, "sRating", tr("Bewertung"));
    edit(sOrchestra, "sOrchestra", tr("Orchester"));
    edit(sConductor, "sConductor", tr("Dirigent"));
    edit(sComposer, "sComposer", tr("Komponist"));
    edit(sFilename, "sFilename", tr("Dateiname"));
    edit(sLyrics, "sLyrics", tr("Liedtext"));
    edit(sComment, "sComment", tr("Kommentar"));
    {
        sTagSearch = new TSuggestEdit(search);
        sTagSearch->setObjectName(QStringLiteral("sTagSearch"));
        sbTags = new QToolButton(search);
        sbTags->setObjectName(QStringLiteral("sbTags"));
        sbTags->setText(QStringLiteral("..."));
        sbTags->setToolTip(tr("Bearbeiten..."));
        auto* l = new QLabel(tr("Schlagworte"), search);
        l->setObjectName(QStringLiteral("lTagSearch"));
        l->setBuddy(sTagSearch);
        auto* box = new QHBoxLayout;
        box->setSpacing(2);
        box->addWidget(sTagSearch, 1);
        box->addWidget(sbTags);
        grid->addWidget(l, row, 0);
        grid->addLayout(box, row, 1, 1, 2);
        ++row;
        connect(sbTags, &QToolButton::clicked, this, [this] { EditTags(); });
        // Puts this window's filter on the field itself, for the key releases by which eventFilter
        // decides whether Enter may start the search.
        sTagSearch->installEventFilter(this);
    }
    btSearch = new QPushButton(tr("&Suchen"), search);
    btSearch->setObjectName(QStringLiteral("btSearch"));
    // As the default button it is pressed by Enter in the search fields. eventFilter takes this
    // role away while a tag suggestion is pending.
    btSearch->setDefault(true);
    btSearch->setIcon(ProgramIcon(194));
    auto* help = new QToolButton(search);
    help->setObjectName(QStringLiteral("sbQuickSearchHelp2"));
    help->setText(QStringLiteral("?"));
    help->setToolTip(tr("Hilfe"));
    connect(help, &QToolButton::clicked, mnHelp, &QAction::trigger);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(btSearch);
    // The counter is raised after use, so the stretch on the following line falls on the empty row
    // below the buttons and pushes the fields together at the top.
    grid->addLayout(buttons, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // Button, menu entry and shortcut all trigger acSearch, so a disabled action blocks every one
    // of them and Search has a single way in from the controls.
    connect(btSearch, &QPushButton::clicked, acSearch, &QAction::trigger);
    connect(sBarcode, &QLineEdit::textChanged, this, [this] { barcodeChanged(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusBar1->addWidget(StatusPanel0, 1);
    outer->addWidget(StatusBar1);
    sArtist->setFocus();
}

void TMBResearchForm::buildLists()
{
    // A widget created with a splitter as parent becomes its next pane, so the order of these
    // calls fixes the layout. Artists go below the search pane, and titles below albums; the size
    // pairs in LoadLayout count on it.
    auto panel = [](QSplitter* parent, const char* name) {
        auto* p = new QWidget(parent);
        p->setObjectName(QLatin1String(name));
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(2);
        return p;
    };
    QWidget* panel8 = panel(Splitter2, "Panel8");
    QWidget* panel9 = panel(Splitter3, "Panel9");
    QWidget* panel10 = panel(Splitter3, "Panel10");
    ckShowAllTracks = new QCheckBox(tr("Zeige alle Titel des markierten Albums"), panel10);
    ckShowAllTracks->setObjectName(QStringLiteral("ckShowAllTracks"));
    panel10->layout()->addWidget(ckShowAllTracks);
    // The fields are collected first because that is also what copies the check box into the
    // session's ShowAllTracks, which has to be current before the titles are shown again.
    connect(ckShowAllTracks, &QCheckBox::toggled, this, [this] {
        collectFields();
        m_session->RedisplayTitles();
    });

    const bool hints = GlobalSettings() ? GlobalSettings()->ShowHintList : true;
    // Sets up one list with its model. The order is fixed by Qt: the selection model exists only
    // after setModel, so the connections to it come later, and setting another model afterwards
    // would lose them. The model belongs to the view, which the destructor relies on.
    auto list = [&](TMP3VirtualStringTree*& view, QWidget* parent, const char* name, int which) {
        view = new TMP3VirtualStringTree(parent);
        view->setObjectName(QLatin1String(name));
        m_models[which] = new TResearchListModel(*m_session, which, view);
        view->setModel(m_models[which]);
        view->setRootIsDecorated(false);
        view->setUniformRowHeights(true);
        view->setAllColumnsShowFocus(true);
        view->setItemDelegate(new TReadOnlyCellDelegate(view));
        // Double click is left out of the triggers, since in the title list it is taken by
        // TitleDoubleClicked. A cell opens by the edit key or by a click on an already selected
        // row.
        view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(which == rlTitles ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        m_models[which]->ShowHints = hints;
        view->header()->setSectionsClickable(true);
        view->header()->setSortIndicatorShown(true);
        view->header()->setStretchLastSection(false);
        view->header()->setSortIndicator(m_session->SortColumn(which), Qt::AscendingOrder);
        // A header click during a running search is dropped, so the rows are not sorted while the
        // session is still waiting for its answer.
        connect(view->header(), &QHeaderView::sectionClicked, this, [this, which](int column) {
            if (!m_session->Busy())
                m_session->HeaderClick(which, column);
        });
        // Passes the user's move to the session, with -1 for no row. The session answers through
        // focusChanged and rowsChanged, which move the views themselves; m_syncingViews marks
        // those moves so that they are not sent back as new choices. Both methods then update the
        // actions for the title list on their own.
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, which](const QModelIndex& current) {
            if (m_syncingViews)
                return;
            m_session->FocusRow(which, current.isValid() ? current.row() : -1);
            if (which == rlTitles)
                UpdateActions();
        });
        parent->layout()->addWidget(view);
    };
    list(ArtistList, panel8, "ArtistList", rlArtists);
    list(AlbumList, panel9, "AlbumList", rlAlbums);
    list(TitleList, panel10, "TitleList", rlTitles);
    // Several titles can be selected, and the selection can change while the current row stays, as
    // with select all. The row handler above would miss that.
    connect(TitleList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    TitleList->setContextMenuPolicy(Qt::CustomContextMenu);
    AlbumList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TitleList, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { popupTitles(p); });
    connect(AlbumList, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { popupAlbums(p); });
    connect(TitleList, &QAbstractItemView::doubleClicked, this, [this] { TitleDoubleClicked(); });
    TitleList->setDragEnabled(true);
    TitleList->setDragDropMode(QAbstractItemView::DragOnly);
    // The indexes offered by the view are ignored; a drag takes the files from selectedFiles of
    // this window.
    TitleList->SelectedFiles = [this](const QModelIndexList&) { return selectedFiles(); };
}

void TMBResearchForm::buildMenus()
{
    QMenu* search = MainMenu1->addMenu(tr("&Suche"));
    search->setObjectName(QStringLiteral("mnSearch"));
    QAction* start = search->addAction(tr("&Starten"));
    start->setObjectName(QStringLiteral("mnStart"));
    start->setShortcut(acSearch->shortcut());
    // The entry shows the same keys as acSearch, but with widget scope. With window scope both
    // actions would claim Ctrl+S and Qt would treat the shortcut as ambiguous and trigger neither.
    start->setShortcutContext(Qt::WidgetShortcut);
    connect(start, &QAction::triggered, acSearch, &QAction::trigger);
    search->addSeparator();
    search->addActions({acSearchLocal, acSearchMusicBrainz, acSearchDiscogs, acSearchPhonetic});
    search->addSeparator();
    search->addAction(mnUseCache);
    search->addSeparator();
    search->addAction(acClose);

    mnPlayMenu = MainMenu1->addMenu(tr("&Abspielen"));
    mnPlayMenu->setObjectName(QStringLiteral("mnPlay"));
    mnPlayMenu->addActions({acPlay, acEnqueue, acPlayAsNext, acStop});
    connect(mnPlayMenu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

    QMenu* edit = MainMenu1->addMenu(tr("&Bearbeiten"));
    edit->setObjectName(QStringLiteral("mnEdit"));
    edit->addActions({acCopyToClipboard, acCopy, acShowInExplorer});
    mnRateMain = edit->addMenu(tr("Bewerten"));
    mnRateMain->setObjectName(QStringLiteral("mnRateMain"));
    mnRateMain->addActions(acRate);

    QMenu* help = MainMenu1->addMenu(tr("&Hilfe"));
    help->setObjectName(QStringLiteral("mnHelpMenu"));
    help->addAction(mnHelp);

    PopupMenuList = new QMenu(this);
    PopupMenuList->setObjectName(QStringLiteral("PopupMenuList"));
    PopupMenuList->addActions({acPlay, acEnqueue, acPlayAsNext});
    mnLibrary = PopupMenuList->addMenu(tr("Zu Bibliothek hinzufügen"));
    mnLibrary->setObjectName(QStringLiteral("mnLibrary"));
    mnLibrary->setIcon(ProgramIcon(112));
    mnRate = PopupMenuList->addMenu(tr("Bewerten"));
    mnRate->setObjectName(QStringLiteral("mnRate"));
    mnRate->addActions(acRate);
    PopupMenuList->addSeparator();
    PopupMenuList->addActions({acCopy, acCopyToClipboard, acShowInExplorer});
    // The library and rating submenus are found by their places.
    const QList<QAction*> items = PopupMenuList->actions();
    // Counted from zero, three play actions come first, so the library menu must be at 3 and the
    // rating menu at 4. An entry added above them breaks this and stops the constructor with an
    // exception, before the application-wide event filter is installed.
    if (items.size() < 5 || items.at(3)->menu() != mnLibrary || items.at(4)->menu() != mnRate)
        throw EMelomark(QStringLiteral("failed"));

    PopupMenuAlbum = new QMenu(this);
    PopupMenuAlbum->setObjectName(QStringLiteral("PopupMenuAlbum"));
    PopupMenuAlbum->addAction(mnImportAlbumMetadata);
}

void TMBResearchForm::SetExplorer(TMP3Explorer* explorer)
{
    m_explorer = explorer;
    UpdateActions();
}

TMP3Explorer* TMBResearchForm::Explorer() const { return m_explorer; }

void TMBResearchForm::SetPlaylistEditor(TPlaylistEditor* editor)
{
    m_editor = editor;
    UpdateActions();
}

// Any value other than artists or albums gives the title list. The result is null until buildLists
// has run and again once the destructor has deleted the lists.
TMP3VirtualStringTree* TMBResearchForm::ListView(int list) const
{
    switch (list) {
    case rlArtists: return ArtistList;
    case rlAlbums: return AlbumList;
    default: return TitleList;
    }
}

void TMBResearchForm::FormCreate()
{
    TBaseForm::FormCreate();
    RefreshLibraryMenu(true);
    UpdateActions();
}

void TMBResearchForm::FormShow()
{
    // Asked before the base class handles the show, and kept for the end of the method. The stored
    // layout is thus loaded on the first show only; later shows keep what the user has arranged
    // since.
    const bool restore = BaseFirstShow();
    TBaseForm::FormShow();
    // Opens the guard in FormClose again, so that a window that was closed and is shown anew can
    // run its close steps once more.
    m_closing = false;
    m_session->Client()->KeepEmptyResults = TOnlineSettings::Current().CacheEmptyResults;
    if (MonitorVolumeTimer)
        MonitorVolumeTimer->Start();
    if (restore)
        RunLogged([this] { LoadLayout(); });
}

// Coming to the front reads the library menu again, as the libraries may have changed elsewhere.
// Losing the front passes on the rating changes, so other windows see them when the user turns
// there.
void TMBResearchForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            RunLogged([this] { RefreshLibraryMenu(); });
        else
            RunLogged([this] { NotifyRatingsChanged(); });
    }
    TBaseForm::changeEvent(event);
}

// Hiding also passes on the ratings, for the case that the window disappears without a change of
// activation.
void TMBResearchForm::hideEvent(QHideEvent* event)
{
    RunLogged([this] { NotifyRatingsChanged(); });
    TBaseForm::hideEvent(event);
}

// Runs its steps once per showing: m_closing turns away repeated calls until FormShow clears it.
// OnClose gets the window while it is still whole, and deleteLater only deletes it back in the
// event loop, so the callers up the stack can finish with it.
void TMBResearchForm::FormClose()
{
    if (m_closing)
        return;
    m_closing = true;
    if (MonitorVolumeTimer)
        MonitorVolumeTimer->Stop();
    RunLogged([this] { NotifyAlbumsImported(); });
    TBaseForm::FormClose();
    if (OnClose)
        RunLogged([this] { OnClose(this); });
    if (FreeOnClose)
        deleteLater();
}

// Brings all controls in line with the session and changes no mode itself, so it may be called at
// any time after buildActions. The parts that need the search fields come after the test for
// sArtist.
void TMBResearchForm::modeChanged()
{
    const TResearchSession& s = *m_session;
    const bool local = s.IsLocal();
    const QPixmap picture = LoadProgramIconPixmap(local && s.IsPhonetic() ? 108 : 194, 48);
    if (Image1) {
        Image1->setPixmap(picture);
        lblCaption->setText(s.ModeCaption());
    }
    if (!picture.isNull())
        setWindowIcon(QIcon(picture));
    setWindowTitle(s.ModeCaption());
    acSearchLocal->setChecked(local);
    acSearchMusicBrainz->setChecked(s.IsMusicBrainz());
    acSearchDiscogs->setChecked(s.IsDiscogs());
    acSearchPhonetic->setChecked(s.IsPhonetic());
    acSearchPhonetic->setEnabled(local);
    mnUseCache->setEnabled(!local);
    if (!sArtist)
        return;
    lBarcode->setVisible(s.IsMusicBrainz());
    sBarcode->setVisible(s.IsMusicBrainz());
    // These fields only work on the local library. They are greyed but keep their text, so it is
    // back in use when the user returns to the local search; collectFields leaves it out in the
    // meantime.
    for (QLineEdit* e : {sGenre, sYear, sBPM, sRating, sOrchestra, sConductor, sComposer, sFilename, sLyrics, sComment,
                         static_cast<QLineEdit*>(sTagSearch)}) {
        e->setEnabled(local);
        if (QWidget* label = findChild<QLabel*>(QStringLiteral("l") + e->objectName().mid(1)))
            label->setEnabled(local);
    }
    sbTags->setEnabled(local && bool(SelectTags));
    if (local && !m_tagsSuggested) {
        // Set before loading, so a load that fails is not repeated at each mode change. Leaving
        // the local mode clears it, and the next entry reads the tags afresh, including ones
        // created meanwhile.
        m_tagsSuggested = true;
        RunLogged([this] {
            TTagList tags;
            TTagSupport::GetUngroupedTags(tags);
            QStringList names;
            for (const TTagEntry& t : tags)
                names << t.Name;
            sTagSearch->SetSuggestions(names);
        });
    } else if (!local) {
        m_tagsSuggested = false;
    }
    // A pure Discogs search has no title field. The text is cleared there, not just disabled, so
    // it does not come back with the next mode.
    const bool titleOn = !s.IsDiscogs() || local;
    sTrack->setEnabled(titleOn);
    lTrack->setEnabled(titleOn);
    if (!titleOn)
        sTrack->clear();
    ckShowAllTracks->setVisible(!s.IsDiscogs());
    ckShowAllTracks->setEnabled(!s.IsDiscogs());
    // Makes the title list ask the model again for the heading of column 7 after the mode has
    // changed.
    if (m_models[rlTitles])
        emit m_models[rlTitles]->headerDataChanged(Qt::Horizontal, 7, 7);
    barcodeChanged();
    UpdateActions();
}

void TMBResearchForm::barcodeChanged()
{
    // Visibility alone is not enough: before the window is first shown every child counts as
    // invisible, so the mode is asked too. Outside MusicBrainz a leftover barcode in the hidden
    // field counts as empty and the three text fields are released.
    const QString code = sBarcode->isVisible() || m_session->IsMusicBrainz() ? sBarcode->text() : QString();
    const bool locked = !code.isEmpty();
    const bool grey = !code.trimmed().isEmpty();
    for (QLineEdit* e : {sArtist, sAlbum, sTrack}) {
        e->setReadOnly(locked);
        QPalette p = e->palette();
        // The colours come from the window's palette, not from the field, whose own text colour
        // may already be the grey one from an earlier call.
        p.setColor(QPalette::Text, grey ? palette().color(QPalette::Disabled, QPalette::Text) : palette().color(QPalette::Text));
        e->setPalette(p);
    }
}

// Copies the controls into the session, which never reads them itself. It must run before each
// search and before RedisplayTitles, or the session works with the previous input.
void TMBResearchForm::collectFields()
{
    TResearchFields& f = m_session->Fields;
    f.Artist = sArtist->text();
    f.Album = sAlbum->text();
    f.Title = sTrack->isEnabled() ? sTrack->text() : QString();
    f.Barcode = sBarcode->text();
    f.Genre = sGenre->text();
    f.Year = sYear->text();
    f.BPM = sBPM->text();
    f.Rating = sRating->text();
    f.Orchestra = sOrchestra->text();
    f.Conductor = sConductor->text();
    f.Composer = sComposer->text();
    f.FileName = sFilename->text();
    f.Lyrics = sLyrics->text();
    f.Comment = sComment->text();
    f.Tags = sTagSearch->text();
    if (!m_session->IsLocal()) {
        // The detail and tag fields belong to the library search.
        for (QString* d : {&f.Genre, &f.Year, &f.BPM, &f.Rating, &f.Orchestra, &f.Conductor, &f.Composer, &f.FileName, &f.Lyrics,
                           &f.Comment, &f.Tags})
            d->clear();
    }
    m_session->ShowAllTracks = ckShowAllTracks->isChecked();
}

void TMBResearchForm::Search()
{
    // The wait for an online answer runs the event loop, so a second start could arrive in the
    // middle of the first. It is dropped here before the fields of the running search are
    // overwritten.
    if (m_session->Busy())
        return;
    collectFields();
    if (!m_session->IsLocal())
        RunLogged([this] { SaveLayout(); });
    m_session->Search();
    UpdateActions();
}

// Called by the session after the rows of one list have changed. The views follow with signals
// muted, so that the reset does not reach the session as a lost focus.
void TMBResearchForm::rowsChanged(int list)
{
    TResearchListModel* model = m_models[list];
    if (!model)
        return;
    // The old value is put back instead of false, because these updates can nest: if an outer one
    // has already muted the signals, the inner one must not switch them on before the outer is
    // done.
    const bool was = m_syncingViews;
    m_syncingViews = true;
    model->Reset();
    TMP3VirtualStringTree* view = ListView(list);
    view->header()->setSortIndicator(m_session->SortColumn(list), m_session->SortAscending(list) ? Qt::AscendingOrder : Qt::DescendingOrder);
    AutoSizeTreeColumns(view, true);
    m_syncingViews = was;
    if (list == rlTitles)
        UpdateActions();
}

// Refreshes values in the rows already listed. If the session reports no change, nothing is
// repainted. Sort arrow and column widths stay as they are, unlike in rowsChanged.
void TMBResearchForm::refreshFromLibrary()
{
    if (!m_session->RefreshLibraryValues())
        return;
    for (TResearchListModel* model : m_models)
        if (model)
            model->RowsRead();
    UpdateActions();
}

void TMBResearchForm::focusChanged(int list)
{
    TMP3VirtualStringTree* view = ListView(list);
    if (!view || !m_models[list])
        return;
    const bool was = m_syncingViews;
    m_syncingViews = true;
    const int row = m_session->FocusedRow(list);
    if (row < 0) {
        // Clearing the current index leaves the selection in place, so both are cleared; otherwise
        // a row would stay highlighted without being the focused one.
        view->selectionModel()->clearCurrentIndex();
        view->clearSelection();
    } else {
        const QModelIndex index = m_models[list]->index(row, 0);
        // Replaces any selection by this one full row, so several selected titles shrink to the
        // focused one when the session moves the focus.
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(index);
    }
    m_syncingViews = was;
    if (list == rlTitles)
        UpdateActions();
}

void TMBResearchForm::showMessage(TQuestionKind kind, const QString& text, TResearchField field)
{
    // A search whose window was closed while it waited reports to no one.
    if (m_waits->Closed()) {
        WriteLog("MBResearchFm", LOG_INFO, QStringLiteral("Not shown, the window was closed: ") + text);
        return;
    }
    QLineEdit* focus = nullptr;
    switch (field) {
    case TResearchField::Artist: focus = sArtist; break;
    case TResearchField::Album: focus = sAlbum; break;
    case TResearchField::Title: focus = sTrack; break;
    case TResearchField::Barcode: focus = sBarcode; break;
    case TResearchField::None: break;
    }
    // The field gets the focus before the message opens, so the cursor is in the field to be
    // corrected once the user has pressed OK.
    if (focus)
        focus->setFocus();
    MessageBoxQuestion(text, kind, {qbOK});
}

// Asks for the keys held at this moment. The usual keyboardModifiers would give the state as of
// the last event handled, which can be out of date during a long step.
bool TMBResearchForm::CtrlHeld() { return QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); }

void TMBResearchForm::LoadLayout()
{
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    // Reads a size, raises it to at least 100 and scales it to the screen. At 144 pixels per inch
    // the scale is 1.5: a default of 280 becomes 420, and a stored 40 counts as 100 and becomes
    // 150.
    auto stored = [&](const QString& name, int def) {
        return int(std::lround(std::max(100, RegistryReadIntegerDefault(kLayoutSection, name, def)) * scale));
    };
    const int width = Splitter1->width() > 0 ? Splitter1->width() : this->width();
    const int height = Splitter2->height() > 0 ? Splitter2->height() : this->height();
    // The left side gets at most half of the width. With 1000 pixels and a scaled value of 420 it
    // is 420 to 580; with 700 pixels it is cut to 350. The floor of 10 keeps both sides usable as
    // sizes in a tiny window.
    const int left = std::max(10, std::min(stored(QStringLiteral("Splitter1"), 280), width / 2));
    Splitter1->setSizes({left, std::max(10, width - left)});
    // Leaves 90 pixels for the list below: with a height of 400, a stored 350 becomes 310. The
    // album pane further down follows the same rule against the titles.
    const int top = std::max(10, std::min(stored(QStringLiteral("Splitter2"), 350), height - 90));
    Splitter2->setSizes({top, std::max(10, height - top)});
    const int h3 = Splitter3->height() > 0 ? Splitter3->height() : height;
    const int albums = std::max(10, std::min(stored(QStringLiteral("Splitter3"), 200), h3 - 90));
    Splitter3->setSizes({albums, std::max(10, h3 - albums)});
    const char* const names[] = {"ColWidthArtist", "ColWidthAlbum", "ColWidthTitle"};
    for (int list : {rlArtists, rlAlbums, rlTitles}) {
        TMP3VirtualStringTree* view = ListView(list);
        // No column may fill the whole view, so 30 pixels stay free. The floor of 10 also keeps
        // the limit from dropping below the lower bound, which std::clamp does not allow. With a
        // viewport of 500, a scaled width of 600 is cut to 470.
        const int limit = std::max(10, view->viewport()->width() - 30);
        for (int c = 0; c < m_models[list]->columnCount(); ++c) {
            // The names are indexed by the list constants, so their order must match those values,
            // here and in SaveLayout. A column without a stored width reads -1 and keeps its
            // present one.
            const int w = RegistryReadIntegerDefault(kLayoutSection, QLatin1String(names[list]) + QString::number(c), -1);
            if (w > 0)
                view->setColumnWidth(c, std::clamp(int(std::lround(w * scale)), 10, limit));
        }
    }
}

void TMBResearchForm::SaveLayout()
{
    if (!Splitter1)
        return;
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    // The reverse of the scaling in LoadLayout: 420 pixels at a scale of 1.5 are stored as 280, so
    // the layout fits again on a screen with another density.
    auto unscaled = [scale](int v) { return int(std::lround(v / scale)); };
    TRegistryWriteBatch batch;
    const QList<int> s1 = Splitter1->sizes(), s2 = Splitter2->sizes(), s3 = Splitter3->sizes();
    // Only the first pane is stored, since LoadLayout gives the rest to the second. A size of 0,
    // as before the first layout or for a hidden column, is not written and leaves the earlier
    // value in the registry.
    if (!s1.isEmpty() && s1.first() > 0)
        RegistryWriteInteger(kLayoutSection, QStringLiteral("Splitter1"), unscaled(s1.first()));
    if (!s2.isEmpty() && s2.first() > 0)
        RegistryWriteInteger(kLayoutSection, QStringLiteral("Splitter2"), unscaled(s2.first()));
    if (!s3.isEmpty() && s3.first() > 0)
        RegistryWriteInteger(kLayoutSection, QStringLiteral("Splitter3"), unscaled(s3.first()));
    const char* const names[] = {"ColWidthArtist", "ColWidthAlbum", "ColWidthTitle"};
    for (int list : {rlArtists, rlAlbums, rlTitles}) {
        TMP3VirtualStringTree* view = ListView(list);
        for (int c = 0; c < m_models[list]->columnCount(); ++c)
            if (view->columnWidth(c) > 0)
                RegistryWriteInteger(kLayoutSection, QLatin1String(names[list]) + QString::number(c), unscaled(view->columnWidth(c)));
    }
}

// Sees the events of the entire program, so everything outside this window is let through early.
// Returning true swallows the event; false passes it on to its widget. For key presses the answer
// of handleRatingKey decides.
bool TMBResearchForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == sTagSearch && type == QEvent::KeyRelease) {
        // Enter takes a pending completion rather than starting the search.
        btSearch->setDefault(sTagSearch->NoSuggestionPending());
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    // While a search or a selection waits for its answer, the lists and
    // fields take no input: the session would refuse it anyway. Escape still
    // closes the window, which ends the request.
    if (m_session->Busy() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress)) {
        // Only a plain Escape passes; with a modifier it is swallowed like the other keys. Mouse
        // presses leave key null and are swallowed as well, which also covers the toolbars of this
        // window.
        const auto* key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (!key || key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return true;
    }
    // The window sees the keys first (key preview): Ctrl+digit rates.
    if (type == QEvent::KeyPress)
        return handleRatingKey(static_cast<QKeyEvent*>(event));
    return false;
}
