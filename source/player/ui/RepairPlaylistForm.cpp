/*
 * Shows the entries of a playlist with their repair state in a window where they can be matched to
 * files, edited, reordered and saved. The rows belong to m_repair; the list model reads them
 * through a reference, so a change goes to m_repair first, is then announced by Reset, RowsChanged
 * or Reordered, and ends in updateActions. Long runs stand between beginBusy and endBusy, and
 * showProgress processes events meanwhile, so clicks and a close can arrive in the middle of a
 * run. Handlers therefore test m_busy, and a close during a run sets m_closeWhenIdle and is made
 * up for once the run has returned. The edits below the list mirror the focused row.
 */
#include "player/ui/RepairPlaylistForm.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "core/ui/HelpTopics.h"
#include "core/ui/IconSets.h"
#include "core/ui/TreeHelpers.h"
#include "player/PlaylistEditor.h"
#include "player/RepairPlaylistOptions.h"
#include "tags/ID3Access.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const char* const kSender = "TRepairPlaylistForm";
// Rows dragged within the list name their window, so that a drop in another
// repair window is refused.
const char* const kRowsMime = "application/x-melomark-repair-rows";

const TTranslator Tr("TRepairPlaylistForm");

// Groups digits as the user's locale does, so 1234 reads "1.234" in a German one.
QString FormatCount(int n) { return QLocale().toString(n); }

// Cells open a read-only editor, so that their text can be selected and copied.
class TReadOnlyDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base creates the usual line edit; making it read-only still allows selecting and
    // copying.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(true);
        return w;
    }
    // Empty on purpose of the delegate's role: closing the editor writes nothing back to the rows.
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    // The rows take the list's node height (SetDefaultNodeHeight keeps this delegate).
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (auto* view = qobject_cast<const QAbstractItemView*>(parent()))
            s.setHeight(DefaultNodeHeight(view));
        return s;
    }
};

} // namespace

// The repair's rows in list order; the image sits in the column shown first.
class TRepairListModel : public QAbstractTableModel {
public:
    // The model keeps no rows of its own, so repair must stay alive as long as the model is read.
    TRepairListModel(TRepairPlaylist& repair, QObject* parent) : QAbstractTableModel(parent), m_repair(repair) {}
    // A logical column number. It follows the column standing leftmost, so the state icon stays at
    // the left edge when columns are moved.
    int ImageColumn = ColId(TRepairPlaylistColumn::State);
    // Names the window in the rows it drags.
    QByteArray DragTag;

    QStringList mimeTypes() const override { return {QString::fromLatin1(kRowsMime)}; }
    // Carries the window's tag and no row numbers. A drop moves what is selected in that window at
    // the time, not a list stored in the drag.
    QMimeData* mimeData(const QModelIndexList&) const override
    {
        auto* m = new QMimeData;
        m->setData(QString::fromLatin1(kRowsMime), DragTag);
        return m;
    }

    // For changes in the number or identity of rows. Rows has already changed when this is called,
    // hence nothing stands between begin and end. The view loses its selection and current row,
    // which callers set again with SelectRows.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }
    // For changed contents with the same rows in the same order: selection and focus survive. An
    // empty list has no valid last index to report, so it is skipped.
    void RowsChanged()
    {
        if (!m_repair.Rows.isEmpty())
            emit dataChanged(index(0, 0), index(int(m_repair.Rows.size()) - 1, TRepairPlaylist::ColumnCount - 1));
    }
    // After the rows were put into a new order (order[new] = old).
    void Reordered(const QList<int>& order)
    {
        emit layoutAboutToBeChanged();
        // Turns the order round so that an old row finds its new place. With order {2, 0, 1},
        // newOf becomes {1, 2, 0}: the entry from row 2 is now in row 0.
        QList<int> newOf(order.size());
        for (int i = 0; i < order.size(); ++i)
            newOf[order[i]] = i;
        // The view's selection and current row are held as persistent indexes. Moving them keeps
        // the same entries selected after a sort, although their row numbers differ.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex& i : before)
            after << (i.row() < newOf.size() ? index(newOf[i.row()], i.column()) : QModelIndex());
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_repair.Rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : TRepairPlaylist::ColumnCount; }
    // The invalid index is the empty area below the rows, which must accept drops too. Cells count
    // as editable because the view would otherwise not open the read-only editor.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal)
            return {};
        if (role == Qt::TextAlignmentRole && RepairPlaylistCol(section) == TRepairPlaylistColumn::Position)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        // The file name headings are put together from shared parts, for example "Dateiname (ohne
        // Pfad) (Neu)", so each part is translated once.
        const QString name = Tr("Dateiname");
        switch (RepairPlaylistCol(section)) {
        case TRepairPlaylistColumn::State: return Tr("Status");
        case TRepairPlaylistColumn::Position: return Tr("Position");
        case TRepairPlaylistColumn::OrgFileName: return name + QLatin1Char(' ') + Tr("(Org.)");
        case TRepairPlaylistColumn::OrgFileNameWithoutPath:
            return name + QLatin1Char(' ') + Tr("(ohne Pfad)") + QLatin1Char(' ') + Tr("(Org.)");
        case TRepairPlaylistColumn::Artist: return Tr("Interpret");
        case TRepairPlaylistColumn::Album: return Tr("Album");
        case TRepairPlaylistColumn::Title: return Tr("Titel");
        case TRepairPlaylistColumn::NewFileName: return name + QLatin1Char(' ') + Tr("(Neu)");
        case TRepairPlaylistColumn::NewFileNameWithoutPath:
            return name + QLatin1Char(' ') + Tr("(ohne Pfad)") + QLatin1Char(' ') + Tr("(Neu)");
        default: return {};
        }
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The view can ask for a row that Rows no longer has, between a change of the rows and the
        // reset that follows it.
        if (!index.isValid() || index.row() >= m_repair.Rows.size())
            return {};
        const TRepairNodeData& d = m_repair.Rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        // The editor gets the displayed text, and the tooltip shows it in full where the column
        // cuts it off.
        case Qt::EditRole:
        case Qt::ToolTipRole: return TRepairPlaylist::ColumnText(d, index.column());
        case Qt::DecorationRole:
            if (index.column() == ImageColumn) {
                // A negative number means that the state has no icon.
                const int image = TRepairPlaylist::StateImage(d.State);
                if (image >= 0)
                    return ExtractProgramIcon(image);
            }
            return {};
        case Qt::TextAlignmentRole:
            return RepairPlaylistCol(index.column()) == TRepairPlaylistColumn::Position ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                                        : int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return {};
        }
    }
    // Refuses any edit through the model; changes to a row go through m_repair.
    bool setData(const QModelIndex&, const QVariant&, int) override { return false; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }

private:
    TRepairPlaylist& m_repair;
};

// The order matters: the list in buildLayout needs the model, and both the toolbar there and the
// menus place the actions that buildActions creates.
TRepairPlaylistForm::TRepairPlaylistForm(QWidget* parent, const QString& name) : TDialogBaseWithStatusbarForm(parent, name)
{
    // The window deletes itself once closed. A holder of its pointer learns of that through
    // OnRepairClosed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setModal(false);
    ResizeDesignedDialog(this, 780, 560);
    setMinimumSize(560, 420);
    lblDialog->setText(Tr("Playliste reparieren"));
    lblDialogDescription->clear();
    m_model = new TRepairListModel(m_repair, this);
    // The window's address as decimal text; eventFilter and DropMime compare a drag's data with
    // the same number.
    m_model->DragTag = QByteArray::number(quintptr(this));
    buildActions();
    buildLayout();
    buildMenus();

    // The base's buttons close through the window's own handlers (the save
    // question, the cancel of a running resolution).
    disconnect(btnOK, nullptr, this, nullptr);
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { okClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { cancelClick(); });

    // Placed by hand to leave 186 pixels at the right. A panel 780 wide gives a bar at x 8 and y
    // 10 that is 586 wide; the anchors stretch it from then on.
    const int w = pnlBottomTop->width();
    ProgressBar1 = new QProgressBar(pnlBottomTop);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(8, 45 - 8 - 25 - 2, w - 8 - 8 - 81 - 8 - 81 - 8, 20);
    ProgressBar1->setTextVisible(false);
    SetAnchors(ProgressBar1, akLeft | akRight | akBottom);
    ProgressBar1->hide();

    const int widths[3] = {100, 25, 50};
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(StatusBar1);
        m_status[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Widths are given for 96 pixels per inch and scaled: 25 becomes 38 at 144, as 37.5 is
        // rounded up.
        m_status[i]->setMinimumWidth(int(std::lround(widths[i] * GetFormPixelsPerInch(this) / 96.0)));
        // The file name takes what is left.
        StatusBar1->addWidget(m_status[i], i == 2 ? 1 : 0);
    }
    m_status[2]->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Called back in the course of a run, which is how progress is drawn and events are processed
    // while the resolver is working.
    m_repair.OnProgress = [this](int position, int count) { showProgress(position, count); };
    focusedRowChanged();
    updateStatus();
}

// The progress hook captures this window and is dropped first. The wait cursor belongs to the
// whole application and would otherwise remain after the window is gone.
TRepairPlaylistForm::~TRepairPlaylistForm()
{
    m_repair.OnProgress = nullptr;
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

void TRepairPlaylistForm::buildActions()
{
    // Creates an action and stores it in the member passed by reference. A negative image leaves
    // it without an icon.
    auto make = [this](QAction*& a, const char* name, const QString& text, int image, std::function<void()> run) {
        a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        if (image >= 0)
            a->setIcon(ExtractProgramIcon(image));
        // Registers the action with the window as well, because beginBusy and endBusy go through
        // actions() to switch them.
        addAction(a);
        connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
            // An exception must not travel out of a slot into Qt's event loop. It is logged and
            // shown here, and the actions are brought up to date on either path.
            try {
                run();
            } catch (const std::exception& e) {
                LogException(kSender, sender() ? sender()->objectName() : QString(), &e);
                ShowError(QString::fromUtf8(e.what()));
            }
            updateActions();
        });
    };
    make(acOpenPlaylist, "acOpenPlaylist", Tr("Playliste öffnen..."), 90, [this] { OpenPlaylist(); });
    make(acSavePlaylist, "acSavePlaylist", Tr("Playliste speichern"), 146, [this] { SavePlaylist(); });
    make(acSavePlaylistAs, "acSavePlaylistAs", Tr("Playliste speichern unter..."), 147, [this] { SavePlaylistAs(); });
    make(acClose, "acClose", Tr("Schließen"), 183, [this] { close(); });
    make(acDelete, "acDelete", Tr("Eintrag löschen"), 56, [this] { DeleteSelected(); });
    make(acNewEntry, "acNewEntry", Tr("Neuer Eintrag"), 0, [this] { NewEntry(); });
    make(acOpenMusicFile, "acOpenMusicFile", Tr("Musikdatei zuordnen..."), 90, [this] { OpenMusicFile(); });
    make(acSearchTrack, "acSearchTrack", Tr("Interpret/Titel suchen"), -1, [this] { SearchTrack(); });
    make(acTagsFromFilename, "acTagsFromFilename", Tr("Namensschema editieren..."), 162, [this] { TagsFromFilename(); });
    make(acAutoFitColumns, "acAutoFitColumns", Tr("Spaltenbreiten automatisch berechnen"), -1, [this] { AutoFitColumns(); });
    make(acHelp, "acHelp", Tr("Hilfe"), 97, [] { ShowHelpTopic(QStringLiteral("repairplaylist.htm")); });
}

void TRepairPlaylistForm::buildLayout()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnlClient"));
    // The client area fills the space between dialog header and button panel. It is set by
    // geometry because header and panel are not part of a layout here, and the anchors keep the
    // gaps on resizing.
    const int bottom = pnlBottom->height();
    client->setGeometry(0, DialogHeaderHeight, width(), height() - DialogHeaderHeight - bottom);
    SetAnchors(client, akAll);
    auto* v = new QVBoxLayout(client);
    v->setContentsMargins(6, 2, 6, 2);
    v->setSpacing(4);
    MainMenu = new QMenuBar(client);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    v->setMenuBar(MainMenu);

    ToolBar1 = new QToolBar(client);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->addActions({acOpenPlaylist, acSavePlaylist, acSavePlaylistAs});
    ToolBar1->addSeparator();
    ToolBar1->addActions({acDelete, acNewEntry, acOpenMusicFile});
    ToolBar1->addSeparator();
    ToolBar1->addActions({acTagsFromFilename});
    ToolBar1->addSeparator();
    ToolBar1->addActions({acHelp});
    v->addWidget(ToolBar1);

    auto* panel = new QWidget(client);
    panel->setObjectName(QStringLiteral("PanelTreeview"));
    auto* pv = new QVBoxLayout(panel);
    pv->setContentsMargins(0, 0, 0, 0);
    List = new QTreeView(panel);
    List->setObjectName(QStringLiteral("List"));
    List->setModel(m_model);
    List->setRootIsDecorated(false);
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list has to be the delegate's parent, since sizeHint reads the row height from it.
    List->setItemDelegate(new TReadOnlyDelegate(List));
    List->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    List->setDragEnabled(true);
    List->setAcceptDrops(true);
    List->setDropIndicatorShown(true);
    List->setDragDropMode(QAbstractItemView::DragDrop);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    List->header()->setSectionsMovable(true);
    List->header()->setSectionsClickable(true);
    List->header()->setSortIndicatorShown(false);
    List->header()->setStretchLastSection(false);
    List->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetDefaultNodeHeight(List, GetTreeRowHeight(List));
    // Mouse presses, drags and drops reach the viewport and not the list, so the filter sits
    // there.
    List->viewport()->installEventFilter(this);
    pv->addWidget(List);
    v->addWidget(panel, 1);

    auto* g = new QGridLayout;
    g->setContentsMargins(0, 2, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    // The event filter on these edits lets eventFilter change the default button with the focus.
    auto edit = [this, client](QLineEdit*& e, const char* name) {
        e = new QLineEdit(client);
        e->setObjectName(QLatin1String(name));
        e->installEventFilter(this);
    };
    edit(sOrgFilename, "sOrgFilename");
    edit(sNewFilename, "sNewFilename");
    edit(sArtist, "sArtist");
    edit(sTitle, "sTitle");
    edit(sAlbum, "sAlbum");
    sOrgFilename->setReadOnly(true);
    auto label = [client](const QString& text, QLineEdit* buddy, const char* name) {
        auto* l = new QLabel(text, client);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };
    btSearchFile = new QPushButton(Tr("Zuordne&n"), client);
    btSearchFile->setObjectName(QStringLiteral("btSearchFile"));
    btSearchTrack = new QPushButton(Tr("&Suchen"), client);
    btSearchTrack->setObjectName(QStringLiteral("btSearchTrack"));
    // In a dialog an auto-default button takes over Enter when it gets the focus. This is turned
    // off so that setDefaultButton alone decides between these two and OK.
    for (QPushButton* b : {btSearchFile, btSearchTrack})
        b->setAutoDefault(false);
    g->addWidget(label(Tr("Original"), sOrgFilename, "lblOrgFilename"), 0, 0);
    g->addWidget(sOrgFilename, 0, 1, 1, 3);
    g->addWidget(label(Tr("Neu"), sNewFilename, "lblNewFilename"), 1, 0);
    g->addWidget(sNewFilename, 1, 1, 1, 3);
    g->addWidget(btSearchFile, 1, 4);
    g->addWidget(label(Tr("&Interpret"), sArtist, "lblArtist"), 2, 0);
    g->addWidget(sArtist, 2, 1);
    g->addWidget(label(Tr("&Titel"), sTitle, "lblTitle"), 2, 2);
    g->addWidget(sTitle, 2, 3);
    g->addWidget(label(Tr("&Album"), sAlbum, "lblAlbum"), 3, 0);
    g->addWidget(sAlbum, 3, 1);
    g->addWidget(btSearchTrack, 3, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    v->addLayout(g);

    connect(btSearchFile, &QPushButton::clicked, this, [this] {
        if (FocusedRow() >= 0)
            acOpenMusicFile->trigger();
    });
    connect(btSearchTrack, &QPushButton::clicked, acSearchTrack, &QAction::trigger);
    // textEdited fires for typing and not for setText, so the mark set by a search goes away when
    // the user edits the album, but not when code fills the field.
    connect(sAlbum, &QLineEdit::textEdited, this, [this] { setAlbumColour(QStringLiteral("window")); });
    connect(List->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { focusedRowChanged(); });
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { updateActions(); });
    connect(List->header(), &QHeaderView::sectionClicked, this, [this](int column) { ClickHeader(column); });
    // After a move another column may be the leftmost. The icon is drawn in it from now on, and
    // the viewport is repainted because no model data changed.
    connect(List->header(), &QHeaderView::sectionMoved, this, [this] {
        m_model->ImageColumn = List->header()->logicalIndex(0);
        List->viewport()->update();
    });
    connect(List, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(List->viewport()->mapToGlobal(p)); });
}

// Menus, toolbar and context menu share the same action objects, so enabling or disabling one in
// updateActions shows in all of these places.
void TRepairPlaylistForm::buildMenus()
{
    QMenu* file = MainMenu->addMenu(Tr("Datei"));
    file->setObjectName(QStringLiteral("mnFile"));
    file->addActions({acOpenPlaylist, acSavePlaylist, acSavePlaylistAs});
    file->addSeparator();
    file->addAction(acClose);
    QMenu* edit = MainMenu->addMenu(Tr("Bearbeiten"));
    edit->setObjectName(QStringLiteral("mnEdit"));
    edit->addActions({acDelete, acNewEntry, acOpenMusicFile, acSearchTrack});
    QMenu* extras = MainMenu->addMenu(Tr("Extras"));
    extras->setObjectName(QStringLiteral("mnExtras"));
    extras->addActions({acTagsFromFilename, acAutoFitColumns});
    QMenu* help = MainMenu->addMenu(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("mnHelp"));
    help->addAction(acHelp);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({acOpenMusicFile, acDelete, acNewEntry});
}

void TRepairPlaylistForm::FormCreate()
{
    TDialogBaseWithStatusbarForm::FormCreate();
    SetDialogImage(141);
    updateActions();
}

// ---- state ----------------------------------------------------------------------------

QList<int> TRepairPlaylistForm::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : List->selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows() promises no order. DeleteSelected relies on the first number being the
    // smallest, and moved rows should keep their sequence.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Returns -1 without a current row. The current row need not be selected, which is why
// updateActions tests both for deleting.
int TRepairPlaylistForm::FocusedRow() const
{
    const QModelIndex i = List->selectionModel()->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// Replaces the selection, skips numbers outside the list, and makes the first entry of rows the
// current one.
void TRepairPlaylistForm::SelectRows(const QList<int>& rows)
{
    QItemSelection sel;
    for (int r : rows)
        if (r >= 0 && r < m_model->rowCount())
            sel.select(m_model->index(r, 0), m_model->index(r, TRepairPlaylist::ColumnCount - 1));
    List->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty() && rows.first() >= 0 && rows.first() < m_model->rowCount()) {
        List->selectionModel()->setCurrentIndex(m_model->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
        List->scrollTo(m_model->index(rows.first(), 0));
    }
    // Called directly because the view reports no change when the current row number stays the
    // same, even though the contents of that row may be new.
    focusedRowChanged();
}

// Valid panels are 0 to 2; other numbers give an empty text.
QString TRepairPlaylistForm::StatusText(int panel) const
{
    return panel >= 0 && panel < 3 ? m_status[panel]->text() : QString();
}

QString TRepairPlaylistForm::AlbumColour() const { return m_albumColour; }

// Understands "red" and "yellow". Other names, among them the "window" used here, bring back the
// application's own background. The name is kept so that AlbumColour can return it.
void TRepairPlaylistForm::setAlbumColour(const QString& colour)
{
    m_albumColour = colour;
    QPalette p = sAlbum->palette();
    const QPalette base = QApplication::palette(sAlbum);
    if (colour == QLatin1String("red"))
        p.setColor(QPalette::Base, QColor(Qt::red));
    else if (colour == QLatin1String("yellow"))
        p.setColor(QPalette::Base, QColor(Qt::yellow));
    else
        p.setColor(QPalette::Base, base.color(QPalette::Base));
    sAlbum->setPalette(p);
}

// The reset leaves no current row, so the edits are emptied until a caller selects one again.
void TRepairPlaylistForm::refill()
{
    m_model->Reset();
    focusedRowChanged();
}

// Overwrites the edits with the row's stored values. Text typed there but not yet used by a search
// is lost when the focus moves to another row.
void TRepairPlaylistForm::focusedRowChanged()
{
    const int row = FocusedRow();
    const bool has = row >= 0 && row < m_repair.Rows.size();
    if (has) {
        const TRepairNodeData& d = m_repair.Rows.at(row);
        sOrgFilename->setText(d.OrgFileName);
        sNewFilename->setText(d.NewFileName);
        sArtist->setText(d.Artist);
        sAlbum->setText(d.Album);
        sTitle->setText(d.Title);
    } else {
        for (QLineEdit* e : {sOrgFilename, sNewFilename, sArtist, sAlbum, sTitle})
            e->clear();
    }
    updateActions();
}

// Enabled states are left alone during a run, as beginBusy has switched them off and a change of
// row must not switch them on again. endBusy therefore clears m_busy before it calls this.
void TRepairPlaylistForm::updateActions()
{
    const bool has = FocusedRow() >= 0;
    if (!m_busy) {
        btSearchFile->setEnabled(has);
        btSearchTrack->setEnabled(has);
        acOpenMusicFile->setEnabled(has);
        acDelete->setEnabled(has || !SelectedRows().isEmpty());
        acSearchTrack->setEnabled(has);
        acSavePlaylist->setEnabled(m_repair.Modified);
        acTagsFromFilename->setEnabled(AskNameScheme != nullptr && !m_repair.Rows.isEmpty());
    }
    updateStatus();
}

// Shows the Position stored in the row and not its place in the list. With 120 entries sorted by
// title, the top row may read "7 / 120".
void TRepairPlaylistForm::updateStatus()
{
    const int row = FocusedRow();
    const QString position = row >= 0 && row < m_repair.Rows.size() ? FormatCount(m_repair.Rows.at(row).Position) : QString();
    m_status[0]->setText(row >= 0 ? position + QStringLiteral(" / ") + FormatCount(int(m_repair.Rows.size())) : QString());
    m_status[1]->setText(m_repair.Modified ? QStringLiteral("*") : QString());
    m_status[2]->setText(m_repair.FileName);
    m_status[2]->setToolTip(m_repair.FileName);
}

// Sets one of the three as default and clears the others, so that Enter has a single meaning.
void TRepairPlaylistForm::setDefaultButton(QPushButton* button)
{
    for (QPushButton* b : {btnOK, btSearchFile, btSearchTrack})
        b->setDefault(b == button);
}

bool TRepairPlaylistForm::eventFilter(QObject* watched, QEvent* event)
{
    // Enter follows the focus: in artist, title or album it searches, in the new file name it
    // assigns a file. Leaving the field gives Enter back to OK.
    if (event->type() == QEvent::FocusIn) {
        if (watched == sArtist || watched == sTitle || watched == sAlbum)
            setDefaultButton(btSearchTrack);
        else if (watched == sNewFilename)
            setDefaultButton(btSearchFile);
    } else if (event->type() == QEvent::FocusOut
               && (watched == sArtist || watched == sTitle || watched == sAlbum || watched == sNewFilename)) {
        setDefaultButton(btnOK);
    }
    if (watched != List->viewport())
        return TDialogBaseWithStatusbarForm::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QModelIndex i = List->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Remembered so that rows let go over the row where the drag began do not move. The press
        // itself goes on to the list.
        m_dragStartRow = i.isValid() ? i.row() : -1;
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        // The tests depend on their order. Rows of this window may be dropped below the last entry
        // as well, where row is -1; files and library titles need an entry to land on and are
        // checked after that.
        TRepairDrop mode = TRepairDrop::Nowhere;
        const int row = dropRow(e->position().toPoint(), mode);
        const QMimeData* mime = e->mimeData();
        bool ok = false;
        if (m_busy)
            ok = false;
        else if (mime->hasFormat(QString::fromLatin1(kRowsMime)))
            ok = mime->data(QString::fromLatin1(kRowsMime)) == QByteArray::number(quintptr(this)) && row != m_dragStartRow
                 && !SelectedRows().isEmpty();
        else if (row < 0)
            ok = false;
        else if (mime->hasUrls())
            ok = true;
        else if (LibraryTitle) {
            // Filled and thrown away: while hovering, only the yes or no matters. DropMime asks
            // again for the real title.
            TRepairTitle t;
            ok = LibraryTitle(mime, t);
        }
        if (ok)
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        TRepairDrop mode = TRepairDrop::Nowhere;
        const int row = dropRow(e->position().toPoint(), mode);
        if (DropMime(e->mimeData(), row, mode)) {
            // Reported as a copy even when rows were moved. After a move action the source view
            // would remove the dragged rows itself, although DropMime has already moved them.
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    default: break;
    }
    return TDialogBaseWithStatusbarForm::eventFilter(watched, event);
}

// The top and bottom quarters of a row mean above and below, the middle means the entry itself.
// For a row at y 40 that is 20 high, the quarter is 5: 40 to 44 is above, 45 to 53 on the entry,
// 54 and more below.
int TRepairPlaylistForm::dropRow(const QPoint& pos, TRepairDrop& mode) const
{
    const QModelIndex i = List->indexAt(pos);
    if (!i.isValid()) {
        mode = TRepairDrop::Nowhere;
        return -1;
    }
    const QRect r = List->visualRect(i);
    // At least one pixel, so that very low rows still have an edge at the top.
    const int quarter = std::max(1, r.height() / 4);
    if (pos.y() < r.top() + quarter)
        mode = TRepairDrop::Above;
    else if (pos.y() >= r.bottom() - quarter)
        mode = TRepairDrop::Below;
    else
        mode = TRepairDrop::OnNode;
    return i.row();
}

// ---- loading ----------------------------------------------------------------------

void TRepairPlaylistForm::beginBusy()
{
    // Set before anything else, since the handlers and updateActions decide by it. A cancel
    // request left from an earlier run is cleared as well, or the new run would stop at once.
    m_busy = true;
    m_repair.CancelRequested = false;
    CallMainProgressCallback(0, 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busyCursor = true;
    // A range of 0 to 0 shows a moving bar without a percentage, until showProgress learns the
    // count.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    m_enabledBeforeBusy.clear();
    for (QWidget* w : QList<QWidget*>{MainMenu, ToolBar1, List, sOrgFilename, sNewFilename, sArtist, sTitle, sAlbum, btSearchFile,
                                      btSearchTrack, btnOK}) {
        // The previous state is noted for each widget, so that one that was already disabled does
        // not come back enabled.
        m_enabledBeforeBusy << qMakePair(w, w->isEnabled());
        w->setEnabled(false);
    }
    for (QAction* a : actions())
        a->setEnabled(false);
    // Cancel stays usable; its click is handled when showProgress processes events.
    btnCancel->setEnabled(true);
}

// Undoes beginBusy and has to follow it on each way out of a run, including the one through an
// exception.
void TRepairPlaylistForm::endBusy()
{
    m_busy = false;
    if (m_busyCursor) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    for (const auto& p : std::as_const(m_enabledBeforeBusy))
        p.first->setEnabled(p.second);
    m_enabledBeforeBusy.clear();
    // All actions are switched on here, and updateActions at the end switches off those that do
    // not fit the current row and state.
    for (QAction* a : actions())
        a->setEnabled(true);
    ProgressBar1->hide();
    // cancelClick disables the button once a cancel is confirmed, so it is made usable again for
    // the next run.
    btnCancel->setEnabled(true);
    CallMainProgressCallback(-1, -1);
    updateActions();
}

// A pair of negative numbers carries no progress and is ignored. Other values are brought into
// range: position 12 of 10 shows as 10.
void TRepairPlaylistForm::showProgress(int position, int count)
{
    if (position < 0 && count < 0)
        return;
    const int maximum = std::max(0, count);
    if (ProgressBar1->maximum() != maximum)
        ProgressBar1->setRange(0, maximum);
    ProgressBar1->setValue(std::clamp(position, 0, std::max(maximum, 0)));
    CallMainProgressCallback(std::max(0, position), maximum);
    // Keeps the window alive in a run. Clicks, closing and drops can be handled inside this call,
    // so the code around a run must expect m_repair.CancelRequested or m_closeWhenIdle to change
    // here.
    QCoreApplication::processEvents();
}

// Loads and resolves a playlist, replacing the current rows without asking. OpenPlaylist calls
// askSave beforehand for this reason.
bool TRepairPlaylistForm::RepairPlaylist(const QString& fileName)
{
    WriteLog(kSender, LOG_INFO, QStringLiteral("Repairing playlist %1").arg(fileName));
    m_repair.Modified = false;
    m_repair.FileName = fileName;
    updateStatus();
    beginBusy();
    bool ok = true;
    QString error;
    try {
        m_repair.RepairPlaylist(fileName);
    } catch (const std::exception& e) {
        ok = false;
        error = QString::fromUtf8(e.what());
        LogException(kSender, QStringLiteral("RepairPlaylist %1").arg(fileName), &e);
        // A failed load leaves an empty, unmodified list, so no half-read rows can be saved over a
        // file.
        m_repair.Rows.clear();
        m_repair.Modified = false;
    }
    // The rows as the resolver left them (FillFromResolved).
    m_sortColumn = -1;
    List->header()->setSortIndicatorShown(false);
    refill();
    if (ok) {
        fitOrRestoreColumns();
        // From now on closing stores the column layout; a window that never loaded a list has none
        // worth keeping.
        m_loaded = true;
    }
    // Ends the run before the message box and before the list takes the focus, because a disabled
    // widget cannot take it.
    endBusy();
    if (!ok) {
        ShowError(error.isEmpty() ? Tr("Die Playliste konnte nicht gelesen werden.") : error);
    } else if (m_model->rowCount() > 0) {
        RunLogged([this] {
            List->setFocus();
            SelectRows({0});
        });
    }
    // A close asked for in the run was refused by FormCloseQuery and is made up for here. It is
    // queued so that this method and its callers return before the window closes.
    if (m_closeWhenIdle) {
        m_closeWhenIdle = false;
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    }
    return ok;
}

void TRepairPlaylistForm::OpenPlaylist()
{
    // Cancelling the save question, or a save that did not succeed, keeps the current list.
    if (m_busy || !askSave())
        return;
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Caption = Tr("Playliste auswählen");
    q.Folder = m_repair.FileName.isEmpty() ? QString() : QFileInfo(m_repair.FileName).absolutePath();
    q.FileName = m_repair.FileName;
    q.Filter = Tr("Playlisten") + QStringLiteral(" (*.m3u* *.pls);;") + Tr("Alle Dateien") + QStringLiteral(" (*)");
    const QString file = ChooseFile(q);
    if (file.isEmpty())
        return;
    if (!QFileInfo(file).isFile()) {
        ShowError(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(file));
        return;
    }
    RepairPlaylist(file);
}

void TRepairPlaylistForm::fitOrRestoreColumns()
{
    QHeaderView* h = List->header();
    const TRepairPlaylistColumns stored = TRepairPlaylistColumns::Load();
    // As long as no layout has been stored by storeColumns, the columns are fitted to their
    // contents.
    if (stored.AutoFit) {
        FitTreeColumns(List, true, true);
        return;
    }
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    for (int i = 0; i < TRepairPlaylist::ColumnCount; ++i) {
        // Stored widths are for 96 pixels per inch: 100 becomes 150 at 144. A width of 0 or less
        // leaves the column as it is, and 10 pixels is the least.
        const int w = stored.Width[i];
        if (w > 0)
            h->resizeSection(i, std::max(10, int(std::lround(w * scale))));
    }
    // Places the columns from left to right. Moving a section from further right to p shifts only
    // those from p on, so the positions already settled stay put.
    for (int p = 0; p < TRepairPlaylist::ColumnCount; ++p)
        for (int i = 0; i < TRepairPlaylist::ColumnCount; ++i)
            if (stored.Pos[i] == p && h->visualIndex(i) != p)
                h->moveSection(h->visualIndex(i), p);
    m_model->ImageColumn = h->logicalIndex(0);
}

// The reverse of the restoring above: widths are divided by the scale, so 150 at 144 pixels per
// inch is stored as 100 and fits a screen of another density.
void TRepairPlaylistForm::storeColumns()
{
    QHeaderView* h = List->header();
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    TRepairPlaylistColumns columns;
    for (int i = 0; i < TRepairPlaylist::ColumnCount; ++i) {
        columns.Width[i] = int(std::lround(h->sectionSize(i) / (scale > 0 ? scale : 1.0)));
        columns.Pos[i] = h->visualIndex(i);
    }
    // From now on the stored widths and order are restored.
    columns.AutoFit = false;
    columns.Save();
}

void TRepairPlaylistForm::AutoFitColumns() { FitTreeColumns(List, true, true); }

// ---- saving and closing -----------------------------------------------------------

bool TRepairPlaylistForm::saveAs(const QString& fileName)
{
    // An empty file name means the playlist's own file. Success is read from Modified after the
    // call and not from the missing exception, so callers get true only when no unsaved change is
    // left.
    try {
        m_repair.Save(fileName);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Save %1").arg(fileName.isEmpty() ? m_repair.FileName : fileName), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
    updateActions();
    return !m_repair.Modified;
}

bool TRepairPlaylistForm::SavePlaylist()
{
    if (m_repair.FileName.isEmpty())
        return SavePlaylistAs();
    return saveAs(QString());
}

bool TRepairPlaylistForm::SavePlaylistAs()
{
    TFileQuery q;
    q.Kind = TFileDialogKind::Save;
    q.Caption = Tr("Playliste speichern unter...");
    q.Folder = m_repair.FileName.isEmpty() ? QString() : QFileInfo(m_repair.FileName).absolutePath();
    q.FileName = m_repair.FileName;
    q.Filter = Tr("Playlisten") + QStringLiteral(" (*.m3u* *.pls);;") + Tr("Alle Dateien") + QStringLiteral(" (*)");
    QString file = ChooseFile(q);
    if (file.isEmpty())
        return false;
    // A name without an extension gets one: "mix" becomes "mix.m3u", while "mix.pls" stays as
    // typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".m3u");
    // A save under a new name writes the list even when nothing changed.
    m_repair.Modified = true;
    return saveAs(file);
}

// Returns true when the caller may go on and drop the current list, false when it has to stay.
bool TRepairPlaylistForm::askSave()
{
    if (!m_repair.Modified)
        return true;
    const int a = MessageBoxQuestion(Tr("Möchten Sie die geänderte Playliste speichern?"), TQuestionKind::Confirmation,
                                     {qbYes, qbNo, qbCancel});
    if (a == qbCancel)
        return false;
    if (a == qbNo) {
        // Declining discards the changes by clearing the flag, so the same question does not come
        // up again on the way out.
        m_repair.Modified = false;
        updateActions();
        return true;
    }
    SavePlaylist();
    // Yes alone is not enough: if the save failed or its file dialog was cancelled, Modified is
    // still set and the list is kept.
    return !m_repair.Modified;
}

// Saves without asking. If the changes are still unsaved afterwards, the window stays open so that
// they are not lost.
void TRepairPlaylistForm::okClick()
{
    if (m_repair.Modified) {
        acSavePlaylist->setEnabled(true);
        SavePlaylist();
        if (m_repair.Modified)
            return;
    }
    close();
}

// When idle this closes the window like any other close. In a run it asks first and then only
// raises a flag, which the loop in TagsFromFilename tests before its next entry.
void TRepairPlaylistForm::cancelClick()
{
    if (!m_busy) {
        close();
        return;
    }
    if (MessageBoxQuestion(Tr("Möchten Sie die Verarbeitung wirklich abbrechen?"), TQuestionKind::Confirmation, {qbYes, qbNo})
        == qbYes) {
        m_repair.CancelRequested = true;
        // The run may take a while to notice the flag; a disabled button keeps the question from
        // being asked twice.
        btnCancel->setEnabled(false);
    }
}

// Escape reaches a dialog as reject. Sending it to close() takes it through FormCloseQuery, with
// the save question and the check for a run.
void TRepairPlaylistForm::reject() { close(); }

bool TRepairPlaylistForm::FormCloseQuery()
{
    // A resolution in progress runs on the stack of this window: it is
    // cancelled and the window closes once it has returned.
    if (m_busy) {
        m_repair.CancelRequested = true;
        m_closeWhenIdle = true;
        return false;
    }
    return askSave();
}

// Stores the columns while the list still exists, then tells the host, and leaves the base for
// last.
void TRepairPlaylistForm::FormClose()
{
    if (m_loaded)
        RunLogged([this] { storeColumns(); });
    if (OnRepairClosed) {
        // Taken out of the member before the call, so the host is told once even if its handler
        // leads back to closing.
        const auto done = OnRepairClosed;
        OnRepairClosed = nullptr;
        RunLogged([&] { done(this); });
    }
    TDialogBaseWithStatusbarForm::FormClose();
}

// ---- editing ------------------------------------------------------------------------

void TRepairPlaylistForm::ClickHeader(int column)
{
    // No sorting in a run, as its loop addresses rows by number.
    if (column < 0 || column >= TRepairPlaylist::ColumnCount || m_busy)
        return;
    // A second click on the same column reverses the direction, another column starts ascending.
    // Loading a playlist sets m_sortColumn to -1, so the first click after it is ascending too.
    if (column == m_sortColumn)
        m_sortAscending = !m_sortAscending;
    else {
        m_sortColumn = column;
        m_sortAscending = true;
    }
    QHeaderView* h = List->header();
    h->setSortIndicatorShown(true);
    h->setSortIndicator(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Sort rearranges the rows at once and returns for each new place the old row, which Reordered
    // needs to move selection and focus along.
    const QList<int> order = m_repair.Sort(column, m_sortAscending);
    m_model->Reordered(order);
    focusedRowChanged();
}

void TRepairPlaylistForm::DeleteSelected()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // The new focus: the nearest unselected row before the first selected
    // one, else the nearest after it.
    int focus = -1;
    for (int r = rows.first() - 1; r >= 0 && focus < 0; --r)
        if (!rows.contains(r))
            focus = r;
    for (int r = rows.first() + 1; r < m_repair.Rows.size() && focus < 0; ++r)
        if (!rows.contains(r))
            focus = r;
    // The number has to be that after the deletion: each deleted row above the focus moves it up
    // by one. Deleting rows 0 and 1 of 5 picks row 2, which becomes row 0. When all rows go, it
    // stays -1 and nothing is selected.
    int newIndex = focus;
    if (focus >= 0)
        newIndex = focus - int(std::count_if(rows.begin(), rows.end(), [focus](int r) { return r < focus; }));
    m_repair.DeleteRows(rows);
    refill();
    if (newIndex >= 0)
        SelectRows({newIndex});
    updateActions();
}

void TRepairPlaylistForm::NewEntry()
{
    // Read first, because the reset below takes the current row away.
    const int focus = FocusedRow();
    const int row = m_repair.NewEntry();
    // The model has to know the added row before the rows are moved and selected.
    m_model->Reset();
    // The new row goes before the focused one.
    const QList<int> moved = m_repair.MoveRows({row}, focus, focus >= 0 ? TRepairDrop::Above : TRepairDrop::Nowhere);
    refill();
    SelectRows(moved);
    updateActions();
}

// The selected rows are read before refill clears the selection. MoveRows returns the numbers the
// rows have now, and these are selected again.
void TRepairPlaylistForm::MoveSelected(int target, TRepairDrop mode)
{
    const QList<int> moved = m_repair.MoveRows(SelectedRows(), target, mode);
    refill();
    SelectRows(moved);
    updateActions();
}

void TRepairPlaylistForm::OpenMusicFile()
{
    const int row = FocusedRow();
    if (row < 0)
        return;
    // Dialog filters separate patterns by blanks: a mask "*.mp3,*.ogg" gets semicolons here and
    // blanks below, ending as "*.mp3 *.ogg".
    const QString mask = GetAudioFileMask().replace(QLatin1Char(','), QLatin1Char(';'));
    TFileQuery q;
    q.Kind = TFileDialogKind::Open;
    q.Caption = Tr("Bitte wählen Sie eine Datei aus");
    // Starts from the text in the edit, so a path typed by the user decides the folder even though
    // the row does not hold it yet.
    q.FileName = sNewFilename->text();
    q.Folder = sNewFilename->text().isEmpty() ? QString() : QFileInfo(sNewFilename->text()).absolutePath();
    q.Filter = Tr("Musik-Dateien") + QStringLiteral(" (%1);;").arg(QString(mask).replace(QLatin1Char(';'), QLatin1Char(' ')))
               + Tr("Alle Dateien") + QStringLiteral(" (*)");
    const QString file = ChooseFile(q);
    if (file.isEmpty())
        return;
    if (!QFileInfo(file).isFile()) {
        ShowError(Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(file));
        return;
    }
    sNewFilename->setText(file);
    // The row stays where it is, so RowsChanged is enough and the selection is kept.
    m_repair.AssignFile(row, file);
    m_model->RowsChanged();
    updateActions();
}

// Searches with the text in the edits and not with the row's stored tags, so the user can correct
// a name and try again.
void TRepairPlaylistForm::SearchTrack()
{
    const int row = FocusedRow();
    if (row < 0)
        return;
    TRepairAlbumMark mark = TRepairAlbumMark::Normal;
    const TRepairSearchResult r = m_repair.SearchTrack(row, sArtist->text(), sAlbum->text(), sTitle->text(), mark);
    // An unknown artist ends the search before the album is judged, so the album field keeps its
    // colour.
    if (r == TRepairSearchResult::NoArtist) {
        ShowError(Tr("Der gesuchte Interpret wurde nicht gefunden."));
        return;
    }
    // Set before the title is checked, so the album mark also shows when the title was not found.
    setAlbumColour(mark == TRepairAlbumMark::NotFound ? QStringLiteral("red")
                   : mark == TRepairAlbumMark::NotWithTitle ? QStringLiteral("yellow")
                                                            : QStringLiteral("window"));
    if (r == TRepairSearchResult::NoTitle) {
        ShowError(Tr("Der gesuchte Titel konnte nicht gefunden werden."));
        return;
    }
    m_model->RowsChanged();
    sNewFilename->setText(m_repair.Rows.at(row).NewFileName);
    List->setFocus();
    updateActions();
}

void TRepairPlaylistForm::TagsFromFilename()
{
    if (!AskNameScheme || m_repair.Rows.isEmpty())
        return;
    QList<int> rows = SelectedRows();
    // A single selected row counts as no choice: with 1 of 40 rows selected, all 40 are processed;
    // with 2 selected, just those 2.
    const bool all = rows.size() < 2;
    if (all) {
        rows.clear();
        for (int i = 0; i < m_repair.Rows.size(); ++i)
            rows << i;
    }
    // The names stand in the same order as rows, and the results are read by the same index:
    // results[i] belongs to rows[i].
    QStringList names;
    for (int r : rows)
        names << m_repair.Rows.at(r).OrgFileName;
    QString info;
    if (all)
        info = Tr("Es werden alle Titel verarbeitet.") + QStringLiteral(" (")
               + (m_repair.Rows.size() == 1 ? Tr("1 Titel") : Tr("%1 Titel").arg(FormatCount(int(m_repair.Rows.size()))))
               + QLatin1Char(')');
    else
        info = Tr("Es werden alle markierten Titel verarbeitet.") + QStringLiteral(" (")
               + Tr("%1 Titel").arg(FormatCount(int(rows.size()))) + QLatin1Char(')');
    QList<TRepairSchemeResult> results;
    if (!AskNameScheme(names, info, results))
        return;
    beginBusy();
    try {
        // Stops at the shorter of the two lists, or when a cancel has arrived through
        // showProgress. Rows matched up to then keep their new values.
        for (int i = 0; i < rows.size() && i < results.size() && !m_repair.CancelRequested; ++i) {
            showProgress(i + 1, int(results.size()));
            const TRepairSchemeResult& p = results.at(i);
            // A name that did not fit the scheme, or that gave no title, leaves its row untouched.
            if (p.Valid && !p.Title.isEmpty())
                m_repair.Rematch(rows.at(i), p.Artist, p.Album, p.Title);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("TagsFromFilename"), &e);
        // The run has to be ended before the exception goes on, or the window would stay disabled
        // under a wait cursor. The action's handler from buildActions then logs and shows it.
        endBusy();
        m_model->RowsChanged();
        throw;
    }
    endBusy();
    m_model->RowsChanged();
    focusedRowChanged();
    // As after a load: a close refused in the run follows once this method has returned.
    if (m_closeWhenIdle) {
        m_closeWhenIdle = false;
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    }
}

// Row is the entry under the pointer or -1. Returns false when nothing was taken, which
// eventFilter passes on as a refused drop.
bool TRepairPlaylistForm::DropMime(const QMimeData* mime, int row, TRepairDrop mode)
{
    if (!mime || m_busy)
        return false;
    if (mime->hasFormat(QString::fromLatin1(kRowsMime))) {
        // Rows from another window are refused, because the drag names only its window and the
        // move would take this window's selection. A drop below the last entry has row -1 and
        // passes.
        if (mime->data(QString::fromLatin1(kRowsMime)) != QByteArray::number(quintptr(this)) || SelectedRows().isEmpty()
            || (row >= 0 && row == m_dragStartRow))
            return false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        MoveSelected(row, mode);
        QApplication::restoreOverrideCursor();
        return true;
    }
    if (row < 0 || row >= m_repair.Rows.size())
        return false;
    TRepairTitle t;
    // Asked before the URLs, so a drag that also carries a file path keeps the tags the library
    // supplies.
    if (LibraryTitle && LibraryTitle(mime, t)) {
        m_repair.AssignTitle(row, t.FileName, t.Artist, t.Album, t.Title);
        SelectRows({row});
        m_model->RowsChanged();
        updateActions();
        return true;
    }
    if (!mime->hasUrls())
        return false;
    QString file;
    // A row holds one file, so the first local URL is used and the others are ignored.
    for (const QUrl& u : mime->urls())
        if (u.isLocalFile()) {
            file = u.toLocalFile();
            break;
        }
    if (file.isEmpty())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A reference into Rows, valid as long as no row is added or removed before its last use
    // below.
    TRepairNodeData& d = m_repair.Rows[row];
    d.NewFileName = file;
    // Set before the tags are read: the new file name counts as a change even if reading them
    // fails.
    m_repair.Modified = true;
    try {
        // The tags under the shared lock; a file that cannot be read keeps
        // the row's names and state.
        TID3Access tags;
        QString ticket;
        tags.lock(this, "SetFilenameFromExplorer", ticket);
        // Releases the lock on leaving the block, also by an exception. It is declared after tags
        // and ticket and is therefore destroyed before them, while both can still be used.
        struct Unlock {
            TID3Access& t;
            QString& ticket;
            const TRepairPlaylistForm* owner;
            ~Unlock() { t.unlock(ticket, owner); }
        } unlock{tags, ticket, this};
        tags.SetFileName(file);
        // Tags are taken over only if they were read as valid and tags still stands on the file
        // asked for. Otherwise artist, album, title and state stay as they were beside the new
        // file name.
        if (const TID3AccessBase* a = tags.GetAccess(); a && a->Valid && tags.FileName == file) {
            d.Artist = a->Artist.trimmed();
            d.Album = a->Album.trimmed();
            d.Title = a->Title.trimmed();
            d.State = TRepairPlaylist::StateEdited;
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Tags of %1").arg(file), &e);
    }
    QApplication::restoreOverrideCursor();
    // Selecting the row also refills the edits below the list with the values just assigned.
    SelectRows({row});
    m_model->RowsChanged();
    updateActions();
    return true;
}

// Creates and shows the window, then loads the active editor's playlist if it has an existing
// file, and otherwise asks for one. The pointer returned is valid until the window closes and
// deletes itself.
TRepairPlaylistForm* ShowRepairPlaylistForm(QWidget* owner, TPlaylistEditor* editor, bool editorActive,
                                            const std::function<void(TRepairPlaylistForm*)>& setup,
                                            std::function<void(TRepairPlaylistForm*)> onClosed)
{
    auto* w = CreateMmkForm<TRepairPlaylistForm>(owner);
    // Runs before anything is loaded, so the hooks the host sets here are in place for the first
    // list.
    if (setup)
        setup(w);
    w->OnRepairClosed = std::move(onClosed);
    w->show();
    w->raise();
    const QString file = editor ? editor->PlaylistFileName : QString();
    if (editorActive && !file.isEmpty() && SafeFileExists(file)) {
        // The repair reads the file and not the editor's entries, so unsaved changes have to be
        // dealt with first. If QuerySave does not agree, the window stays open and empty.
        bool go = !editor->Changed;
        if (!go)
            RunLogged([&] { go = editor->QuerySave(false); });
        // The name is read from the editor again and not from file, as it may have changed while
        // the question was answered.
        if (go)
            w->RepairPlaylist(editor->PlaylistFileName);
        return w;
    }
    w->OpenPlaylist();
    return w;
}
