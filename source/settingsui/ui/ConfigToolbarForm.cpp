/*
 * Runs the dialog in which the user arranges the tool bar and sets each action's key and icon.
 * Loading merges the program's defaults with the stored values into m_items; the action list, the
 * detail fields and the tool-bar buttons are views of it that refer to a record by index or by
 * name. Edits change the record first and then refresh the views, and the order of the buttons
 * lives in the tool-bar widget until it is saved. SetModified ties the OK button to unsaved edits,
 * and closing goes through AskSave.
 */
#include "settingsui/ui/ConfigToolbarForm.h"

#include "core/ColumnIds.h"
#include "core/Logging.h"
#include "core/MenuCaption.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "settingsui/ActionCatalog.h"
#include "settingsui/ActionState.h"
#include "settingsui/ToolbarConfig.h"
#include "settingsui/ui/SelectIconForm.h"
#include "settingsui/ui/ToolbarIcons.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDataStream>
#include <QDropEvent>
#include <QMimeData>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <memory>

namespace {

// The action list's columns.
enum class TActionColumn : int { Caption, Category, Shortcut };

const char* const kSender = "TConfigToolbarForm";
const QString kToolbar = QStringLiteral("ToolbarR");
// The role has two meanings: in a row of the action list it holds the index into m_items, in a
// tool-bar button the action's name, or "*" for a separator.
constexpr int kItemRole = Qt::UserRole;
constexpr int kSeparatorImage = 196;
constexpr int kWasteBinImage = 180;

const TTranslator Tr("TConfigToolbarForm");

// Gives the key as the desktop writes it, for display only. A code that is 0 or cannot be decoded
// gives an empty text.
QString KeyText(int code)
{
    QKeyCombination key;
    if (code <= 0 || !toolbarcfg::DecodeShortcut(code, key))
        return QString();
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

// Rows sort by the chosen column's text without case, then by caption; an
// empty group or key compares as equal.
class TActionRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // A row outside a tree has no sort column and falls back to the group. The caption column
        // is 0 and skips the first comparison, as the tie-break below already compares captions.
        const int column = treeWidget() ? treeWidget()->sortColumn() : ColId(TActionColumn::Category);
        int r = 0;
        if (column > 0 && !text(column).isEmpty() && !other.text(column).isEmpty())
            r = text(column).compare(other.text(column), Qt::CaseInsensitive);
        if (r == 0)
            r = text(ColId(TActionColumn::Caption)).compare(other.text(ColId(TActionColumn::Caption)), Qt::CaseInsensitive);
        return r < 0;
    }
};

} // namespace

// Turns the action set into the plain records that LoadToolbarConfig takes. Both callbacks may be
// empty: without keys no action has a short-cut, and without listed only the visible flag decides.
QList<TToolbarActionInfo> ToolbarActionInfos(const TActionSet& set, const std::function<QList<QKeySequence>(const QString&)>& keys,
                                             const std::function<bool(const QString&)>& listed)
{
    QList<TToolbarActionInfo> r;
    for (int i = 0; i < set.Count(); ++i) {
        const TItemState& s = set.At(i);
        if (!s.IsAction)
            continue;
        TToolbarActionInfo a;
        a.Name = s.Name;
        // The set holds source texts, so they are looked up in the main window's translation
        // context; translate expects them as UTF-8.
        a.Caption = QCoreApplication::translate("TMainForm", s.Caption.toUtf8().constData());
        a.Category = s.Category;
        const QList<QKeySequence> all = keys ? keys(s.Name) : QList<QKeySequence>();
        // The first key is the one the dialog edits, the rest are only carried along. With no
        // keys, value(0) gives an empty sequence and mid(1) an empty list.
        a.Key = all.value(0);
        a.OtherKeys = all.mid(1);
        a.ImageIndex = s.ImageIndex;
        a.Listed = s.Visible && (!listed || listed(s.Name));
        r << a;
    }
    return r;
}

// ---- the edited tool bar -------------------------------------------------------

TToolbarEdit::TToolbarEdit(TConfigToolbarForm* form, QWidget* parent) : QListWidget(parent), m_form(form)
{
    setObjectName(QStringLiteral("ToolBarR"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    // The view itself must not shift items around; a new order comes about only through dropEvent
    // and MoveToolButton, which also marks the change.
    setMovement(QListView::Static);
    setIconSize(QSize(32, 32));
    setSpacing(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    // Drags arrive at the viewport: without this a drop on the tool bar
    // reaches no handler and nothing happens.
    viewport()->setAcceptDrops(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

// The action an entry of the action list carries in a drag's data; empty
// when the data holds none (an item of another view).
QString TToolbarEdit::DraggedAction(const QMimeData* data) const
{
    // Qt's own format for dragged model items: for each cell a row, a column and a map of roles,
    // read here in just that order.
    static const QString format = QStringLiteral("application/x-qabstractitemmodeldatalist");
    if (!data || !data->hasFormat(format))
        return QString();
    QByteArray bytes = data->data(format);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    while (!in.atEnd()) {
        int row = 0, column = 0;
        QMap<int, QVariant> roles;
        in >> row >> column >> roles;
        // Broken or foreign data ends the reading, and the drag counts as carrying no action.
        if (in.status() != QDataStream::Ok)
            return QString();
        // A dragged list row brings a cell for each of its columns, but only the caption cell
        // holds the item's index. GetItem turns an index out of range into nullptr, and the search
        // goes on.
        if (column == 0 && roles.contains(kItemRole) && roles.contains(Qt::DisplayRole))
            if (const TConfigItem* it = m_form->Items().GetItem(roles.value(kItemRole).toInt()))
                return it->Action;
    }
    return QString();
}

bool TToolbarEdit::Accepts(const QDropEvent* e) const
{
    // The source is tested first because a button of this bar holds a name, not an index, under
    // kItemRole. The enter, move and drop handlers share this test, so what is accepted while
    // hovering is also accepted on release.
    return e->source() == this || !DraggedAction(e->mimeData()).isEmpty();
}

void TToolbarEdit::dragEnterEvent(QDragEnterEvent* e)
{
    if (Accepts(e)) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

void TToolbarEdit::dragMoveEvent(QDragMoveEvent* e)
{
    if (Accepts(e)) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

// Does not call the base class, so the view inserts nothing by itself. A drag from the bar becomes
// a move and one from the action list an insertion, both through the form, which keeps the
// modified state right.
void TToolbarEdit::dropEvent(QDropEvent* e)
{
    if (!Accepts(e)) {
        e->ignore();
        return;
    }
    const QModelIndex at = indexAt(e->position().toPoint());
    // A drop beside the buttons means the end of the bar. With five buttons the target is then 5,
    // which MoveToolButton accepts as "behind the last".
    const int target = at.isValid() ? at.row() : count();
    // Copy, never move: the view would otherwise delete the dragged button itself.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    if (e->source() == this) {
        // The button being dragged is the current one, as pressing it made it current.
        const int from = currentRow();
        if (from >= 0 && from != target)
            m_form->MoveToolButton(from, target);
    } else {
        m_form->AddToolButton(DraggedAction(e->mimeData()), at.isValid() ? target : -1);
    }
}

// ---- the dialog ------------------------------------------------------------------

TConfigToolbarForm::TConfigToolbarForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("ConfigToolbarForm"))
{
    // The doubled ampersand of the caption is one shown ampersand.
    lblDialog->setText(Tr("Toolbar && Tastenkürzel konfigurieren").replace(QStringLiteral("&&"), QStringLiteral("&")));
    lblDialogDescription->setText(
        Tr("Ziehen Sie Aktionen auf die Symbolleiste und vergeben Sie Tastenkürzel und Icons."));
    SetDialogImage(162);
    ResizeDesignedDialog(this, 620, 560);
    setMinimumSize(500, 450);

    auto* filterLabel = new QLabel(Tr("Filter:"), this);
    filterLabel->setGeometry(8, 80, 60, 21);
    sFilter = new QLineEdit(this);
    sFilter->setObjectName(QStringLiteral("sFilter"));
    sFilter->setPlaceholderText(Tr("Zum Filtern tippen"));
    sFilter->setClearButtonEnabled(true);
    sFilter->setGeometry(70, 80, 542, 21);
    SetAnchors(sFilter, akLeft | akTop | akRight);
    filterLabel->setBuddy(sFilter);

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setColumnCount(3);
    ListView->setHeaderLabels({Tr("Aktion"), Tr("Gruppe"), Tr("Tastenkürzel")});
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setDragEnabled(true);
    ListView->setDragDropMode(QAbstractItemView::DragDrop);
    ListView->setDefaultDropAction(Qt::CopyAction);
    ListView->setAcceptDrops(true);
    // Buttons dragged back onto the list arrive at its viewport.
    ListView->viewport()->setAcceptDrops(true);
    // Drops reach the viewport and not the tree, so this is the object that eventFilter compares
    // with.
    ListView->viewport()->installEventFilter(this);
    ListView->setGeometry(8, 108, 604, 222);
    SetAnchors(ListView, akAll);
    ListView->setSortingEnabled(true);
    ListView->sortByColumn(m_sortColumn, m_sortOrder);

    auto* captionLabel = new QLabel(Tr("Aktion:"), this);
    captionLabel->setGeometry(8, 338, 90, 21);
    SetAnchors(captionLabel, akLeft | akBottom);
    sCaption = new QLineEdit(this);
    sCaption->setObjectName(QStringLiteral("sCaption"));
    sCaption->setReadOnly(true);
    sCaption->setGeometry(100, 338, 250, 21);
    SetAnchors(sCaption, akLeft | akBottom);
    auto* keyLabel = new QLabel(Tr("Tastenkürzel:"), this);
    keyLabel->setGeometry(8, 364, 90, 21);
    SetAnchors(keyLabel, akLeft | akBottom);
    sHotKey = new QKeySequenceEdit(this);
    sHotKey->setObjectName(QStringLiteral("sHotKey"));
    sHotKey->setGeometry(100, 364, 250, 21);
    SetAnchors(sHotKey, akLeft | akBottom);
    keyLabel->setBuddy(sHotKey);
    btSelectIcon = new QPushButton(Tr("Icon ändern..."), this);
    btSelectIcon->setObjectName(QStringLiteral("btSelectIcon"));
    btSelectIcon->setGeometry(360, 362, 120, 25);
    SetAnchors(btSelectIcon, akLeft | akBottom);
    auto* hardLabel = new QLabel(Tr("(*) Fest codiert, nicht änderbar"), this);
    hardLabel->setGeometry(360, 338, 252, 21);
    SetAnchors(hardLabel, akLeft | akBottom);

    ToolBarR = new TToolbarEdit(this, this);
    ToolBarR->setGeometry(8, 394, 552, 52);
    SetAnchors(ToolBarR, akLeft | akRight | akBottom);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(ActionIconPixmap(kWasteBinImage, 32));
    Image2->setToolTip(Tr("Ziehen Sie Schaltflächen hierher, um sie zu entfernen"));
    Image2->setAcceptDrops(true);
    // A plain label has no drop handling of its own; the form does it in eventFilter.
    Image2->installEventFilter(this);
    Image2->setGeometry(568, 394, 44, 52);
    SetAnchors(Image2, akRight | akBottom);

    cPlayer = new QCheckBox(Tr("Player-Steuerung anzeigen"), this);
    cPlayer->setObjectName(QStringLiteral("cPlayer"));
    cPlayer->setGeometry(8, 452, 300, 20);
    cSlider = new QCheckBox(Tr("Lautstärkeregler und Abspielposition anzeigen"), this);
    cSlider->setObjectName(QStringLiteral("cSlider"));
    cSlider->setGeometry(8, 472, 360, 20);
    cShowAlbumInTree = new QCheckBox(Tr("\"Zeige Album im Baum\" anzeigen"), this);
    cShowAlbumInTree->setObjectName(QStringLiteral("cShowAlbumInTree"));
    cShowAlbumInTree->setGeometry(8, 492, 360, 20);
    for (QCheckBox* c : {cPlayer, cSlider, cShowAlbumInTree}) {
        SetAnchors(c, akLeft | akBottom);
        connect(c, &QCheckBox::toggled, this, [this] {
            // LoadToolbarConfig ticks these boxes too. Without the flag, loading would count as an
            // edit.
            if (!m_loading)
                SetModified(true);
        });
    }

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    acNewSeparator = PopupMenu1->addAction(QIcon(ActionIconPixmap(kSeparatorImage, 16)), Tr("Neuer Trenner"));
    acNewSeparator->setObjectName(QStringLiteral("acNewSeparator"));
    acRemove = PopupMenu1->addAction(QIcon(ActionIconPixmap(kWasteBinImage, 16)), Tr("Entfernen"));
    acRemove->setObjectName(QStringLiteral("acRemove"));
    addAction(acNewSeparator);
    addAction(acRemove);
    connect(acNewSeparator, &QAction::triggered, this, [this] { AddToolButton(QStringLiteral("*")); });
    connect(acRemove, &QAction::triggered, this, [this] { RemoveToolButton(ToolBarR->currentRow()); });
    connect(ToolBarR, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex at = ToolBarR->indexAt(pos);
        // Makes the button under the mouse current before the menu opens, because "Entfernen"
        // works on the current row. Over an empty spot only a new separator can be added.
        if (at.isValid())
            ToolBarR->setCurrentRow(at.row());
        acRemove->setEnabled(at.isValid());
        PopupMenu1->popup(ToolBarR->viewport()->mapToGlobal(pos));
    });

    connect(sFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    connect(ListView, &QTreeWidget::currentItemChanged, this, [this] { RowChanged(); });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
        // The row's position says nothing about the item, since the list is sorted and filtered;
        // the index stored in the row does.
        if (const TConfigItem* it = m_items.GetItem(row->data(ColId(TActionColumn::Caption), kItemRole).toInt()))
            AddToolButton(it->Action);
    });
    connect(sHotKey, &QKeySequenceEdit::editingFinished, this, [this] { HotKeyChanged(); });
    connect(btSelectIcon, &QPushButton::clicked, this, [this] { SelectIcon(); });
    // The base's handlers for OK are cut so that the dialog closes only when SaveConfig succeeds.
    // On a failure it stays open with the edits intact.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (SaveConfig())
            accept();
    });
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    ClearDetails();
    SetModified(false);
}

// Fits the columns again, since the viewport may have another width once the form is shown than it
// had while loading.
void TConfigToolbarForm::FormShow()
{
    TDialogBaseForm::FormShow();
    FitColumns();
    sFilter->setFocus();
}

void TConfigToolbarForm::FitColumns()
{
    // Half the width goes to the caption and a quarter to each other column: 600 pixels become
    // 300, 150 and 150.
    const int width = ListView->viewport()->width();
    ListView->setColumnWidth(ColId(TActionColumn::Caption), width / 2);
    ListView->setColumnWidth(ColId(TActionColumn::Category), width / 4);
    ListView->setColumnWidth(ColId(TActionColumn::Shortcut), width / 4);
}

// The one place that sets m_modified, so OK is enabled exactly while AskSave would ask.
void TConfigToolbarForm::SetModified(bool modified)
{
    m_modified = modified;
    btnOK->setEnabled(modified);
}

// Replaces the whole state of the dialog. The items must be complete before the list and the tool
// bar are filled, as both look up their entries in m_items. Pointers to earlier items are invalid
// afterwards.
void TConfigToolbarForm::LoadToolbarConfig(const QString& section, const QList<TToolbarActionInfo>& actions)
{
    m_loading = true;
    m_section = section;
    QStringList names;
    for (const TToolbarActionInfo& a : actions)
        names << a.Name;
    const auto stored = toolbarcfg::LoadToolbarConfig(section, names);
    m_items.Clear();
    // Holds indexes into m_items, so the two are always emptied together.
    m_fullList.clear();
    for (const TToolbarActionInfo& a : actions) {
        TConfigItem* it = m_items.Add();
        it->Action = a.Name;
        it->Category = a.Category;
        it->Caption = CleanActionCaption(a.Caption, &it->HardCodedText, &it->HardCoded);
        if (it->HardCoded) {
            // chopped(4) takes off the " (*)" that CleanActionCaption added: "F2 (*)" becomes
            // "F2". The key is then parsed so that ShortcutOwner can keep other actions from
            // taking it.
            const QString portable = KeyHintToPortable(it->HardCodedText.chopped(4));
            const QKeySequence named = QKeySequence::fromString(portable, QKeySequence::PortableText);
            // A text that names no key, or a key without a code, ends as 0 and blocks nothing.
            it->HardCodedKey = named.isEmpty() ? 0 : qMax(0, toolbarcfg::EncodeShortcut(named[0]));
        }
        const int code = a.Key.isEmpty() ? 0 : toolbarcfg::EncodeShortcut(a.Key[0]);
        // EncodeShortcut reports a key it cannot express by a negative number; in the item that
        // counts as "no key".
        it->ShortCut = code < 0 ? 0 : code;
        for (const QKeySequence& k : a.OtherKeys)
            if (!k.isEmpty() && toolbarcfg::EncodeShortcut(k[0]) > 0)
                it->OtherKeys << toolbarcfg::EncodeShortcut(k[0]);
        it->ImageIndex = a.ImageIndex;
        const auto s = stored.constFind(a.Name);
        // Stored values win over the program's defaults, each on its own. A stored short-cut
        // counts even when it is empty, so a key the user removed stays removed. A negative image
        // leaves the default icon.
        if (s != stored.cend()) {
            if (s->HasShortcut)
                it->ShortCut = qMax(0, toolbarcfg::EncodeShortcut(s->Shortcut));
            if (s->Image >= 0)
                it->ImageIndex = s->Image;
        }
        it->Listed = a.Listed;
        if (a.Listed) {
            it->FullListRow = int(m_fullList.size());
            // The item was just appended, so its index is the count less one.
            m_fullList << m_items.Count() - 1;
        }
    }
    FitColumns();
    // Clearing the field could start ApplyFilter through textChanged, and clearing an empty field
    // signals nothing at all. Blocking the signal and calling ApplyFilter directly fills the list
    // exactly once in both cases.
    sFilter->blockSignals(true);
    sFilter->clear();
    sFilter->blockSignals(false);
    ApplyFilter();
    LoadToolbar(kToolbar);
    cSlider->setChecked(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShowSliderControls"), true));
    cPlayer->setChecked(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShowPlayerControls"), true));
    cShowAlbumInTree->setChecked(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ShowAlbumInTree"), true));
    m_loading = false;
    // Comes last, so the dialog starts with nothing to save.
    SetModified(false);
}

// Rebuilds the bar from the stored entries and drops button edits made since. AskSave uses it for
// this when the user answers No.
void TConfigToolbarForm::LoadToolbar(const QString& name)
{
    ToolBarR->clear();
    QStringList names;
    for (int i = 0; i < m_items.Count(); ++i)
        names << m_items.GetItem(i)->Action;
    // MakeButton returns nullptr for a name without an item, so such an entry is left out of the
    // bar.
    for (const QString& n : toolbarcfg::LoadToolbar(name, names))
        if (QListWidgetItem* b = MakeButton(n))
            ToolBarR->addItem(b);
    SetModified(false);
}

// Makes a button that belongs to no list yet; the caller inserts it. "*" gives a separator, an
// unknown action nullptr.
QListWidgetItem* TConfigToolbarForm::MakeButton(const QString& action)
{
    if (action == QLatin1String("*")) {
        QPixmap separator = ActionIconPixmap(kSeparatorImage, 32);
        if (separator.isNull()) {
            // A narrow upright bar where the icon set has no separator picture.
            separator = QPixmap(32, 32);
            separator.fill(Qt::transparent);
            QPainter p(&separator);
            p.fillRect(QRect(14, 2, 4, 28), palette().color(QPalette::Mid));
        }
        auto* b = new QListWidgetItem(QIcon(separator), QString());
        b->setData(kItemRole, QStringLiteral("*"));
        b->setToolTip(Tr("Trenner"));
        return b;
    }
    const TConfigItem* it = m_items.Find(action);
    if (!it)
        return nullptr;
    const QPixmap icon = ActionIconPixmap(it->ImageIndex, 32);
    // An action without a picture shows its caption: an empty button could
    // not be seen, moved or removed.
    auto* b = new QListWidgetItem(QIcon(icon), icon.isNull() ? StripMenuAmpersands(it->Caption) : QString());
    // Stores the name as the item spells it, not as it was passed in. Find ignores case, but
    // ApplyIcon compares button names exactly and would otherwise miss this button.
    b->setData(kItemRole, it->Action);
    b->setToolTip(it->Caption);
    return b;
}

// The bar from left to right, with "*" for each separator; SaveToolbar writes this order.
QStringList TConfigToolbarForm::ToolbarEntries() const
{
    QStringList r;
    for (int i = 0; i < ToolBarR->count(); ++i)
        r << ToolBarR->item(i)->data(kItemRole).toString();
    return r;
}

// Refuses an action that is unknown or not listed; a separator is exempt. An action already on the
// bar is not refused, so it can appear more than once.
bool TConfigToolbarForm::AddToolButton(const QString& action, int position)
{
    if (action != QLatin1String("*")) {
        const TConfigItem* it = m_items.Find(action);
        if (!it || !it->Listed)
            return false;
    }
    QListWidgetItem* b = MakeButton(action);
    if (!b)
        return false;
    // A negative position or one beyond the end appends.
    const int at = position < 0 || position > ToolBarR->count() ? ToolBarR->count() : position;
    ToolBarR->insertItem(at, b);
    ToolBarR->setCurrentItem(b);
    ToolBarR->scrollToItem(b);
    SetModified(true);
    return true;
}

bool TConfigToolbarForm::RemoveToolButton(int n)
{
    // Also catches the -1 that currentRow gives when no button is current.
    if (n < 0 || n >= ToolBarR->count())
        return false;
    // takeItem hands the button over to the caller, so it must be deleted here.
    delete ToolBarR->takeItem(n);
    SetModified(true);
    return true;
}

// The target counts positions before the move, as the drop reports them; the button lands in front
// of the one that stood there.
void TConfigToolbarForm::MoveToolButton(int from, int to)
{
    if (from < 0 || from >= ToolBarR->count() || from == to)
        return;
    if (to > ToolBarR->count())
        to = ToolBarR->count();
    QListWidgetItem* b = ToolBarR->takeItem(from);
    // Taking the button out shifts everything behind it by one. In A B C D E, moving 1 to 4 leaves
    // A C D E, the target becomes 3 and the result is A C D B E. A move to the left needs no
    // correction.
    if (from < to)
        --to;
    ToolBarR->insertItem(to, b);
    ToolBarR->setCurrentItem(b);
    SetModified(true);
}

QString TConfigToolbarForm::ShortcutText(const TConfigItem& item) const
{
    return item.HardCoded ? item.HardCodedText : KeyText(item.ShortCut);
}

// Fills a new row and also rewrites an existing one for RefreshRow. The index must be valid, as
// the item is used without a test.
void TConfigToolbarForm::AddRowItem(int itemIndex, QTreeWidgetItem* row)
{
    const TConfigItem* it = m_items.GetItem(itemIndex);
    row->setText(ColId(TActionColumn::Caption), it->Caption);
    row->setIcon(ColId(TActionColumn::Caption), QIcon(ActionIconPixmap(it->ImageIndex, 16)));
    row->setText(ColId(TActionColumn::Category), GetCategoryCaption(it->Category));
    row->setText(ColId(TActionColumn::Shortcut), ShortcutText(*it));
    // The link back from the row to its item; it holds however the list is sorted or filtered.
    row->setData(ColId(TActionColumn::Caption), kItemRole, itemIndex);
}

// Rebuilds the visible rows from m_fullList and keeps the selected action when it still passes the
// filter.
void TConfigToolbarForm::ApplyFilter()
{
    const QString filter = sFilter->text();
    // Remembered as an item index, because clear() destroys the rows and with them the selection.
    const int keep = SelectedItem() ? ListView->currentItem()->data(ColId(TActionColumn::Caption), kItemRole).toInt() : -1;
    ListView->setUpdatesEnabled(false);
    // With sorting on, the list could reorder while its rows are being filled. It is sorted once
    // at the end, by the column and direction the header shows.
    ListView->setSortingEnabled(false);
    ListView->clear();
    for (int index : std::as_const(m_fullList)) {
        if (!ToolbarFilterMatches(filter, m_items.GetItem(index)->Caption))
            continue;
        auto* row = new TActionRow(ListView);
        AddRowItem(index, row);
    }
    ListView->setSortingEnabled(true);
    ListView->sortByColumn(ListView->header()->sortIndicatorSection(), ListView->header()->sortIndicatorOrder());
    ListView->setUpdatesEnabled(true);
    QTreeWidgetItem* current = nullptr;
    for (int i = 0; i < ListView->topLevelItemCount() && keep >= 0; ++i)
        if (ListView->topLevelItem(i)->data(ColId(TActionColumn::Caption), kItemRole).toInt() == keep)
            current = ListView->topLevelItem(i);
    // When the former action is filtered out, the first row takes over. An empty list leaves
    // nullptr, and the details are then cleared directly, since no new row brings a signal.
    if (!current)
        current = ListView->topLevelItem(0);
    ListView->setCurrentItem(current);
    if (!current)
        ClearDetails();
}

// Item indexes in the order shown, not row numbers.
QList<int> TConfigToolbarForm::ShownRows() const
{
    QList<int> r;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        r << ListView->topLevelItem(i)->data(ColId(TActionColumn::Caption), kItemRole).toInt();
    return r;
}

// The pointer leads to the record itself, so changes through it are edits. Without a current row
// it is nullptr, which the callers test.
TConfigItem* TConfigToolbarForm::SelectedItem() const
{
    QTreeWidgetItem* row = ListView->currentItem();
    return row ? m_items.GetItem(row->data(ColId(TActionColumn::Caption), kItemRole).toInt()) : nullptr;
}

void TConfigToolbarForm::ClearDetails()
{
    sCaption->clear();
    sCaption->setEnabled(false);
    // Signals are off so that emptying the field by code cannot pass for a key typed by the user
    // and reach HotKeyChanged.
    sHotKey->blockSignals(true);
    sHotKey->clear();
    sHotKey->blockSignals(false);
    sHotKey->setEnabled(false);
    btSelectIcon->setEnabled(false);
}

// Writes the selected item's state into the detail fields. ApplyShortcut also calls it to put the
// old key back after a refused one.
void TConfigToolbarForm::RowChanged()
{
    const TConfigItem* it = SelectedItem();
    if (!it) {
        ClearDetails();
        return;
    }
    sCaption->setText(it->Caption);
    sCaption->setEnabled(false);
    sHotKey->blockSignals(true);
    QKeyCombination key;
    // The condition fills key before it is used. A code that cannot be decoded shows an empty
    // field.
    sHotKey->setKeySequence(it->ShortCut > 0 && toolbarcfg::DecodeShortcut(it->ShortCut, key) ? QKeySequence(key) : QKeySequence());
    sHotKey->blockSignals(false);
    // A key named in the caption is locked, but the icon of such an action can still be changed.
    sHotKey->setEnabled(!it->HardCoded);
    btSelectIcon->setEnabled(true);
}

// Works for listed actions only; for others the filter is left as it is and the result is false.
bool TConfigToolbarForm::SelectAction(const QString& action)
{
    const int index = m_items.IndexOf(action);
    if (index < 0 || !m_items.GetItem(index)->Listed)
        return false;
    // The first pass searches the rows as filtered. If the action is hidden, clearing the filter
    // refills the list through textChanged, and the second pass finds it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < ListView->topLevelItemCount(); ++i)
            if (ListView->topLevelItem(i)->data(ColId(TActionColumn::Caption), kItemRole).toInt() == index) {
                ListView->setCurrentItem(ListView->topLevelItem(i));
                ListView->scrollToItem(ListView->topLevelItem(i));
                return true;
            }
        sFilter->clear();
    }
    return false;
}

// An item hidden by the filter has no row, and nothing happens; ApplyFilter reads the new values
// when the row comes back.
void TConfigToolbarForm::RefreshRow(int itemIndex)
{
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        if (ListView->topLevelItem(i)->data(ColId(TActionColumn::Caption), kItemRole).toInt() == itemIndex)
            AddRowItem(itemIndex, ListView->topLevelItem(i));
}

void TConfigToolbarForm::HotKeyChanged()
{
    const QKeySequence seq = sHotKey->keySequence();
    // A short-cut is one key combination: the rest of a typed sequence is dropped.
    if (seq.count() > 1) {
        // The shortened sequence is written back silently, so the field shows what is kept. Typing
        // Ctrl+K, Ctrl+B leaves Ctrl+K.
        sHotKey->blockSignals(true);
        sHotKey->setKeySequence(QKeySequence(seq[0]));
        sHotKey->blockSignals(false);
    }
    ApplyShortcut(seq.isEmpty() ? QKeySequence() : QKeySequence(seq[0]));
}

// Returns false when the key is refused; the field then shows the item's old key again. An empty
// sequence is valid and removes the short-cut.
bool TConfigToolbarForm::ApplyShortcut(const QKeySequence& key)
{
    TConfigItem* it = SelectedItem();
    if (!it || it->HardCoded)
        return false;
    const int code = key.isEmpty() ? 0 : toolbarcfg::EncodeShortcut(key[0]);
    auto restore = [this] { RowChanged(); };
    if (code < 0) {
        ShowWarning(Tr("Das Tastenkürzel %1 kann nicht gespeichert werden.").arg(key.toString(QKeySequence::NativeText)));
        restore();
        return false;
    }
    // Searches all items, so a key held by an action the dialog does not list is refused too. Code
    // 0 has no owner, so removing a key always gets past this test.
    if (const TConfigItem* owner = m_items.ShortcutOwner(code, it)) {
        ShowWarning(Tr("Das Tastenkürzel %1 ist bereits der Aktion \"%2\" zugeordnet.")
                        .arg(KeyText(code), owner->Caption.isEmpty() ? owner->Action : owner->Caption));
        restore();
        return false;
    }
    // Nothing changed, so the dialog is not marked as modified.
    if (code == it->ShortCut)
        return true;
    it->ShortCut = code;
    RefreshRow(m_items.IndexOf(it->Action));
    RowChanged();
    SetModified(true);
    return true;
}

void TConfigToolbarForm::ApplyIcon(int imageIndex)
{
    TConfigItem* it = SelectedItem();
    if (!it || imageIndex < 0)
        return;
    it->ImageIndex = imageIndex;
    RefreshRow(m_items.IndexOf(it->Action));
    // The same action may have several buttons, so the loop does not stop at the first one.
    for (int i = 0; i < ToolBarR->count(); ++i)
        if (ToolBarR->item(i)->data(kItemRole).toString() == it->Action)
            ToolBarR->item(i)->setIcon(QIcon(ActionIconPixmap(imageIndex, 32)));
    SetModified(true);
}

void TConfigToolbarForm::SelectIcon()
{
    const TConfigItem* it = SelectedItem();
    if (!it)
        return;
    std::unique_ptr<TSelectIconForm> picker(CreateMmkForm<TSelectIconForm>(this));
    picker->SelectIndex(it->ImageIndex);
    // A cancelled picker, or one closed without a chosen icon, leaves the item as it was.
    if (picker->exec() == QDialog::Accepted && picker->SelectedIndex() >= 0)
        ApplyIcon(picker->SelectedIndex());
}

void TConfigToolbarForm::SaveToolbar(const QString& name)
{
    QList<toolbarcfg::TToolbarEntry> entries;
    for (const QString& a : ToolbarEntries()) {
        const TConfigItem* it = m_items.Find(a);
        // Separators have no item and are written with image -1.
        entries << toolbarcfg::TToolbarEntry{a, it ? it->ImageIndex : -1};
    }
    toolbarcfg::SaveToolbar(name, entries);
}

void TConfigToolbarForm::SaveShortcuts(const QString& section)
{
    QList<toolbarcfg::TShortcutEntry> entries;
    // Writes every item, not only the listed or changed ones, each with its current key and icon.
    for (int i = 0; i < m_items.Count(); ++i) {
        const TConfigItem* it = m_items.GetItem(i);
        entries << toolbarcfg::TShortcutEntry{it->Action, it->ShortCut, it->ImageIndex};
    }
    toolbarcfg::SaveShortcuts(section, entries);
}

// Writes the bar, the three switches and the short-cuts within one batch. Returns false after
// telling the user about a failure; m_modified then stays set, so OK can be pressed again.
bool TConfigToolbarForm::SaveConfig()
{
    try {
        TRegistryWriteBatch batch;
        SaveToolbar(kToolbar);
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("ShowSliderControls"), cSlider->isChecked());
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("ShowPlayerControls"), cPlayer->isChecked());
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("ShowAlbumInTree"), cShowAlbumInTree->isChecked());
        // An empty section is written under the name "Main".
        SaveShortcuts(m_section.isEmpty() ? QStringLiteral("Main") : m_section);
        // Called inside the try block, so an exception at this point is reported like one from the
        // writes.
        batch.Finish();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Saving the tool bar and short-cuts"), &e);
        ShowError(Tr("Die Einstellungen konnten nicht gespeichert werden:\n%1").arg(QString::fromUtf8(e.what())));
        return false;
    }
    m_saved = true;
    SetModified(false);
    return true;
}

// True means the dialog may close: nothing was changed, the save succeeded or the user gave up the
// edits. A failed save counts like Cancel and keeps the dialog open.
bool TConfigToolbarForm::AskSave()
{
    if (!m_modified)
        return true;
    const int answer = MessageBoxQuestion(Tr("Möchten Sie die Änderungen speichern?"), TQuestionKind::Confirmation, {qbYes, qbNo, qbCancel});
    if (answer == qbYes)
        return SaveConfig();
    if (answer == qbNo) {
        SetModified(false);
        // The tool bar goes back to what is stored; the other edits stay in
        // the dialog until it is loaded again.
        LoadToolbar(kToolbar);
        return true;
    }
    return false;
}

bool TConfigToolbarForm::FormCloseQuery()
{
    if (!AskSave())
        return false;
    // Tells reject() that the question has been answered, so the user is not asked twice and a
    // filled filter does not hold up the closing.
    m_closing = true;
    return true;
}

bool TConfigToolbarForm::eventFilter(QObject* watched, QEvent* event)
{
    // Buttons dragged onto the waste bin or back onto the action list go.
    const bool target = watched == Image2 || watched == ListView->viewport();
    const QEvent::Type t = event->type();
    if (target && (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop)) {
        // Enter and move events derive from QDropEvent, so one cast serves all three types.
        auto* drop = static_cast<QDropEvent*>(event);
        // Other drags are not for the bin or the list. At the list they are swallowed here, so
        // that the tree does not insert dropped rows itself; at the bin the base decides.
        if (drop->source() != ToolBarR) {
            if (watched == ListView->viewport()) {
                drop->ignore();
                return true;
            }
            return TDialogBaseForm::eventFilter(watched, event);
        }
        // Enter and move must be accepted too, or the drop would not arrive. The copy action keeps
        // the tool bar from deleting the button a second time after RemoveToolButton.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (t == QEvent::Drop)
            RemoveToolButton(ToolBarR->currentRow());
        return true;
    }
    return TDialogBaseForm::eventFilter(watched, event);
}

// Cancelling with a filter set only clears the filter and stays open; the next cancel asks about
// unsaved edits and closes.
void TConfigToolbarForm::reject()
{
    const bool closing = m_closing;
    // Used up at once, so the flag applies to this one closing and not to a later showing of the
    // dialog.
    m_closing = false;
    if (!closing && !sFilter->text().isEmpty()) {
        sFilter->clear();
        sFilter->setFocus();
        return;
    }
    if (!closing && !AskSave())
        return;
    TDialogBaseForm::reject();
}
