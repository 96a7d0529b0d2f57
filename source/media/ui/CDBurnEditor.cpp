/*
 * Shows a burn compilation as a flat list that can be filled, sorted and emptied by drag and drop
 * or by calls from the owner. The entries live in Compilation; the model reads them from there and
 * passes drops on through OnMoveDrop and OnFilesDrop, which the editor sets. An operation changes
 * Compilation first, then resets the model, and then restores selection and focus, because the
 * reset loses both. OnChange tells the owner the focused row, while the burn object has its own
 * OnChange for drops.
 */
#include "media/ui/CDBurnEditor.h"

#include "core/DragData.h"
#include "core/Logging.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "media/CDBurn.h"
#include "media/CDBurnEditorLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The private format that tells a move inside the list from files dropped in. It holds row
// numbers, which are valid only as long as the list does not change.
const char* const kRowsMime = "application/x-melomark-burn-rows";

const TTranslator Tr("TCDBurnEditor");

// The size and the duration stand right-aligned.
bool RightAligned(int column)
{
    return CDBurnCol(column) == TCDBurnColumn::FileSize || CDBurnCol(column) == TCDBurnColumn::Duration;
}

// Dropped folders stand for the files in them.
QStringList ExpandFolders(const QStringList& paths)
{
    QStringList files;
    for (const QString& p : paths) {
        if (!QFileInfo(p).isDir()) {
            files << p;
            continue;
        }
        QStringList inside;
        QDirIterator it(p, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            inside << it.next();
        // The directory iterator promises no order, so the files of each folder are sorted by
        // path. The order of the dropped items stays: b.mp3 and a folder X give b.mp3, X/1.mp3,
        // X/2.mp3.
        inside.sort();
        files << inside;
    }
    return files;
}

} // namespace

// --- the model ---------------------------------------------------------------------

int TCDBurnListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is an entry, and entries have no children. Returning the count there would
    // make the list a tree without end.
    return parent.isValid() ? 0 : m_list.Count();
}

int TCDBurnListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : CDBurnColumnCount;
}

QVariant TCDBurnListModel::data(const QModelIndex& index, int role) const
{
    // Compilation changes before the model is reset, so the view may still ask for a row that is
    // gone.
    if (!index.isValid() || index.row() >= m_list.Count())
        return QVariant();
    const TBurnEntry& e = m_list.Entries().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (CDBurnCol(index.column())) {
        case TCDBurnColumn::Number: return QString::number(index.row() + 1) + QLatin1Char('.');
        case TCDBurnColumn::FileSize: return FormatFileSize(false, e.Size);
        // An entry that is not audio or has a negative duration shows the placeholder; 0 counts as
        // a known duration.
        case TCDBurnColumn::Duration:
            return e.IsAudio && e.Duration >= 0 ? QString::fromLatin1(FormatDuration(e.Duration)) : QStringLiteral("--:--");
        case TCDBurnColumn::Title: return e.Title;
        case TCDBurnColumn::Artist: return e.Artist;
        case TCDBurnColumn::FileName: return e.FileName;
        }
        break;
    case Qt::TextAlignmentRole:
        if (RightAligned(index.column()))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::ForegroundRole:
        // Marks entries that are not audio while an audio CD is set. Burn() can be null, as before
        // SetBurn, and then nothing is marked.
        if (!e.IsAudio && m_list.Burn() && m_list.Burn()->AudioCD())
            return QColor(Qt::magenta);
        break;
    case Qt::ToolTipRole:
        if (ShowHints)
            return e.FileName;
        break;
    }
    return QVariant();
}

QVariant TCDBurnListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole && RightAligned(section))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (CDBurnCol(section)) {
    case TCDBurnColumn::Number: return Tr("Nr.");
    case TCDBurnColumn::FileSize: return Tr("Dateigröße");
    case TCDBurnColumn::Duration: return Tr("Dauer");
    case TCDBurnColumn::Title: return Tr("Titel");
    case TCDBurnColumn::Artist: return Tr("Interpret");
    case TCDBurnColumn::FileName: return Tr("Dateiname");
    }
    return QVariant();
}

Qt::ItemFlags TCDBurnListModel::flags(const QModelIndex& index) const
{
    // The invalid index is the empty area below the entries. Without this flag nothing could be
    // dropped there, nor into an empty list.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
}

Qt::DropActions TCDBurnListModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList TCDBurnListModel::mimeTypes() const
{
    return {QLatin1String(kRowsMime), QStringLiteral("text/uri-list")};
}

QMimeData* TCDBurnListModel::mimeData(const QModelIndexList& indexes) const
{
    // The view passes one index for each column, so a row turns up several times and is taken
    // once. Sorting gives the list's order, whatever the order of selecting.
    QList<int> rows;
    for (const QModelIndex& i : indexes)
        if (i.isValid() && !rows.contains(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    QStringList files;
    QByteArray rowText;
    for (int r : rows) {
        files << m_list.Entries().at(r).FileName;
        // Rows 2 and 0 give "0,2,". The comma at the end yields an empty part, which dropMimeData
        // skips.
        rowText += QByteArray::number(r) + ',';
    }
    // The files for other programs, the rows for a move inside the list.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data->setUrls(urls);
    data->setText(files.join(QLatin1Char('\n')));
    data->setData(QLatin1String(kRowsMime), rowText);
    return data;
}

bool TCDBurnListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    return data && (data->hasFormat(QLatin1String(kRowsMime)) || data->hasUrls());
}

bool TCDBurnListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    // Qt gives a valid parent for a drop on an entry, and a row for one between entries. With
    // three entries, a drop between the first two gives ref 1 and above; behind the last one or in
    // the empty area ref stays -1 with below.
    int ref = -1;
    int mode = BurnInsertBelow;
    if (parent.isValid()) {
        ref = parent.row();
        mode = BurnInsertOn;
    } else if (row >= 0 && row < rowCount()) {
        ref = row;
        mode = BurnInsertAbove;
    }
    // Tested before the files, since a drag from this list carries both formats and would
    // otherwise add its entries a second time.
    if (data->hasFormat(QLatin1String(kRowsMime))) {
        QList<int> rows;
        for (const QByteArray& part : data->data(QLatin1String(kRowsMime)).split(','))
            if (!part.isEmpty())
                rows << part.toInt();
        // Entries dropped on themselves stay where they are.
        if (rows.contains(ref))
            return false;
        if (OnMoveDrop)
            OnMoveDrop(rows, ref, mode);
        // The move is done here: the view must not remove the dragged rows.
        return false;
    }
    const QStringList files = FilesFromDropData(data);
    if (files.isEmpty())
        return false;
    if (OnFilesDrop)
        OnFilesDrop(ExpandFolders(files), ref, mode);
    return true;
}

void TCDBurnListModel::Reset()
{
    // Nothing happens between the two calls because the entries have already changed in
    // Compilation. The view reads everything again and loses its selection and current row.
    beginResetModel();
    endResetModel();
}

// --- the editor -------------------------------------------------------------------

TCDBurnEditor::TCDBurnEditor(QWidget* ownerForm, QWidget* parentPanel) : QObject(parentPanel), m_owner(ownerForm)
{
    Model = new TCDBurnListModel(Compilation, this);
    Model->ShowHints = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("ShowHintCDBurn"), 1) != 0;
    Tree = new QTreeView(parentPanel);
    Tree->setObjectName(QStringLiteral("CDBurnTree"));
    Tree->setModel(Model);
    Tree->setRootIsDecorated(false);
    Tree->setItemsExpandable(false);
    Tree->setUniformRowHeights(true);
    Tree->setAllColumnsShowFocus(true);
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setDragEnabled(true);
    Tree->setAcceptDrops(true);
    Tree->setDropIndicatorShown(true);
    Tree->setDragDropMode(QAbstractItemView::DragDrop);
    Tree->setDefaultDropAction(Qt::MoveAction);
    Tree->setAutoScroll(true);
    Tree->header()->setStretchLastSection(true);
    if (!parentPanel->layout()) {
        auto* layout = new QVBoxLayout(parentPanel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(Tree);
    } else {
        parentPanel->layout()->addWidget(Tree);
    }
    const QFontMetrics fm(Tree->font());
    const int ppi = GetFormPixelsPerInch(ownerForm ? ownerForm : parentPanel);
    // Widths are kept for 96 pixels per inch, while the font is measured at the form's resolution:
    // 120 pixels at 144 become 80 here, and resizeSection gets 120 again.
    const int defaults[CDBurnColumnCount] = {fm.horizontalAdvance(QStringLiteral(" 99999. ")) * 96 / qMax(ppi, 1),
                             fm.horizontalAdvance(QStringLiteral(" 999.999,9 KB ")) * 96 / qMax(ppi, 1),
                             fm.horizontalAdvance(QStringLiteral(" 999:99:99 ")) * 96 / qMax(ppi, 1), 100, 100, 500};
    // The largest part of the tree's width a column may take at the start: in a tree 600 wide the
    // number column gets 150 at most. The caps apply to each column alone, so the sum may still
    // exceed the tree.
    const double shares[CDBurnColumnCount] = {0.25, 1.0 / 3, 1.0 / 3, 1, 1, 1};
    const int treeWidth = qMax(Tree->width(), parentPanel->width());
    const TCDBurnEditorLayout layout = TCDBurnEditorLayout::Load(QList<int>(std::begin(defaults), std::end(defaults)));
    for (int c = 0; c < CDBurnColumnCount; ++c) {
        int w = layout.ColumnWidths.at(c);
        // A panel that has not been laid out yet can report a tiny width, which would squeeze the
        // columns.
        if (treeWidth > 100)
            w = qMin(w, int(treeWidth * shares[c]));
        Tree->header()->resizeSection(c, qMax(10, w) * ppi / 96);
    }
    // MoveEntries returns the new positions of the moved entries, so the selection follows them.
    Model->OnMoveDrop = [this](const QList<int>& rows, int ref, int mode) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_modified = true;
        Select(Compilation.MoveEntries(rows, ref, mode), -1);
        QApplication::restoreOverrideCursor();
        SelectAndNotify(FocusedRow());
        if (Compilation.Burn() && Compilation.Burn()->OnChange)
            Compilation.Burn()->OnChange();
    };
    Model->OnFilesDrop = [this](const QStringList& files, int ref, int mode) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_modified = true;
        AddFiles(files, ref, mode);
        QApplication::restoreOverrideCursor();
        if (Compilation.Burn() && Compilation.Burn()->OnChange)
            Compilation.Burn()->OnChange();
    };
}

TCDBurnEditor::~TCDBurnEditor()
{
    // The widths are read from Tree, so the editor must be destroyed before it, and the owner form
    // must still exist. An exception leaving a destructor would end the program, hence the catch.
    try {
        const int ppi = qMax(1, GetFormPixelsPerInch(m_owner ? m_owner : Tree));
        TCDBurnEditorLayout layout;
        for (int c = 0; c < CDBurnColumnCount; ++c)
            layout.ColumnWidths << Tree->header()->sectionSize(c) * 96 / ppi;
        layout.Save();
    } catch (const std::exception& e) {
        LogException("TCDBurnEditor", QStringLiteral("Storing the column widths"), &e);
    }
}

void TCDBurnEditor::SetBurn(TCDBurn* burn)
{
    Compilation.SetBurn(burn);
}

QList<int> TCDBurnEditor::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : Tree->selectionModel()->selectedRows())
        rows << i.row();
    // The selection model returns rows in the order of selecting; callers get them in list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TCDBurnEditor::FocusedRow() const
{
    const QModelIndex i = Tree->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TCDBurnEditor::Refresh()
{
    Model->Reset();
}

void TCDBurnEditor::Select(const QList<int>& rows, int focus)
{
    // The reset comes first, as it would wipe a selection made before it. The rows are therefore
    // positions in the changed list.
    Refresh();
    QItemSelectionModel* sel = Tree->selectionModel();
    sel->clearSelection();
    for (int r : rows)
        sel->select(Model->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // A negative focus means the last of the rows; with no rows either, no row gets the focus.
    const int f = focus >= 0 ? focus : (rows.isEmpty() ? -1 : rows.last());
    if (f >= 0) {
        // NoUpdate moves the focus alone; another flag could reduce a selection of several rows to
        // this one.
        sel->setCurrentIndex(Model->index(f, 0), QItemSelectionModel::NoUpdate);
        Tree->scrollTo(Model->index(f, 0));
    }
}

void TCDBurnEditor::SelectAndNotify(int row)
{
    // Falls back to the first entry when no row has the focus. An empty list passes -1 on to
    // OnChange.
    if (row < 0 && Compilation.Count() > 0)
        row = 0;
    if (row >= 0 && row < Compilation.Count()) {
        Tree->selectionModel()->select(Model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Tree->selectionModel()->setCurrentIndex(Model->index(row, 0), QItemSelectionModel::NoUpdate);
    }
    if (OnChange)
        OnChange(row);
}

void TCDBurnEditor::AddFiles(const QStringList& files, int ref, int mode)
{
    const QList<int> added = Compilation.AddFiles(files, ref, mode);
    // Only the last file added is selected, which also scrolls the list to it.
    Select(added.isEmpty() ? QList<int>() : QList<int>{added.last()}, -1);
    SelectAndNotify(FocusedRow());
}

void TCDBurnEditor::AddFromTree(int ref, int mode)
{
    if (!ExplorerTreeTrackIDs)
        return;
    Select(Compilation.AddTrackIDs(ExplorerTreeTrackIDs(), ref, mode), -1);
    SelectAndNotify(FocusedRow());
}

void TCDBurnEditor::AddFromTrackList(int ref, int mode)
{
    if (!ExplorerSelectedTracks)
        return;
    m_modified = true;
    const QList<int> added = Compilation.AddTracks(ExplorerSelectedTracks(), ref, mode);
    // All added tracks are selected, but the focus goes to the first, where AddFromTree puts it on
    // the last.
    Select(added, added.isEmpty() ? -1 : added.first());
    SelectAndNotify(FocusedRow());
}

void TCDBurnEditor::MoveNodes(int ref, int mode)
{
    m_modified = true;
    Select(Compilation.MoveEntries(SelectedRows(), ref, mode), FocusedRow());
}

void TCDBurnEditor::MoveSelected(bool up)
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    const QList<int> moved = Compilation.MoveSelected(rows, up);
    m_modified = true;
    // The entries stay selected at their new places, so repeated calls carry the same block
    // further.
    Select(moved, moved.isEmpty() ? -1 : moved.first());
}

void TCDBurnEditor::DeleteSelected()
{
    // DeleteEntries gets the focused row and returns the one to select next; a negative result
    // clears the selection and reaches OnChange as it is.
    const int keep = Compilation.DeleteEntries(SelectedRows(), FocusedRow());
    Select(keep >= 0 ? QList<int>{keep} : QList<int>(), keep);
    if (OnChange)
        OnChange(keep);
}

void TCDBurnEditor::NewCompilation()
{
    Compilation.Clear();
    Refresh();
    if (OnChange)
        OnChange(-1);
}

void TCDBurnEditor::CopyToClipboard()
{
    const QString text = Compilation.ClipboardText();
    // With nothing to copy, the clipboard keeps its content.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TCDBurnEditor::SaveCompilation()
{
    Compilation.Save();
}

void TCDBurnEditor::LoadCompilation()
{
    Compilation.Load();
    // The reset also drops the focus, so FocusedRow gives -1 until a row is chosen.
    Refresh();
}
