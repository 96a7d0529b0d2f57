// The duplicate explorer's arrangement: the order of the groups by a
// column, the column layout kept in the settings store, and the folder menus
// (grouped by leading characters once there are 21 folders or more).
#include "maintenance/ui/DuplicatesForm.h"
#include "maintenance/ui/DuplicatesColumns.h"

#include "core/FolderMenuTree.h"
#include "core/Logging.h"
#include "core/UnicodeCompare.h"
#include "core/ui/FormScaling.h"
#include "database/LibraryLists.h"
#include "maintenance/DuplicatesLayout.h"

#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

namespace {

// Holds a group's index in m_groups on its top-level row, in the check-box column. applySort needs
// it because a row's place in the tree no longer matches the index once the tree is sorted.
constexpr int kGroupRole = Qt::UserRole + 2;

// Year to sample rate, and the file size: the columns whose groups sort by a number.
bool NumericColumn(int column)
{
    // Relies on the columns from Year to SampleRate standing together in the enumeration. A column
    // added between them counts as numeric and needs a case in CellNumber, or its groups get empty
    // keys.
    return (column >= ColId(TDupColumn::Year) && column <= ColId(TDupColumn::SampleRate)) || DupCol(column) == TDupColumn::FileSize;
}

// A title's number in a numeric column; false when the cell holds none.
bool CellNumber(const TDupTitle& t, int column, double& v)
{
    // A year or estimated bitrate of 0 means no value and is left out of the comparison, while a
    // track number or bitrate of 0 counts as a number.
    switch (DupCol(column)) {
    case TDupColumn::Year: v = t.Year; return t.Year > 0;
    // Rounded as in DurationCell, so titles that show the same time also sort the same: 244.6 and
    // 245.2 seconds are both 245.
    case TDupColumn::Duration: v = std::round(t.Seconds()); return true;
    case TDupColumn::TrackNumber: v = t.TrackNumber; return true;
    case TDupColumn::AlbumTrackCount: v = t.AlbumTrackCount; return true;
    case TDupColumn::Bitrate: v = t.Bitrate; return true;
    case TDupColumn::EstimatedBitrate: v = t.EstimatedBitrate; return t.EstimatedBitrate > 0;
    case TDupColumn::SampleRate: v = t.SampleRate; return true;
    case TDupColumn::FileSize: v = double(t.FileSize) / 1024.0; return true;
    default: return false;
    }
}

// Rounds to whole seconds before splitting them, so 59.7 gives 01:00 and not 00:60. Hours appear
// only from 3600 on: 245 gives 04:05, 3725 gives 01:02:05.
QString DurationCell(double seconds)
{
    const qint64 s = std::llround(seconds);
    if (s >= 3600)
        return QStringLiteral("%1:%2:%3").arg(s / 3600, 2, 10, QLatin1Char('0')).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Picks the largest unit that gives at least 1, with factors of 1024 and the decimal sign of the
// default locale. 5,242,880 bytes give 5 MB with two decimals; anything below 1 MB is shown in
// whole KB, so 300 bytes give 0 KB.
QString SizeCell(qint64 bytes)
{
    const QLocale l;
    if (bytes >= qint64(1) << 30)
        return l.toString(double(bytes) / double(qint64(1) << 30), 'f', 2) + QStringLiteral(" GB");
    if (bytes >= qint64(1) << 20)
        return l.toString(double(bytes) / double(qint64(1) << 20), 'f', 2) + QStringLiteral(" MB");
    return l.toString(double(bytes) / 1024.0, 'f', 0) + QStringLiteral(" KB");
}

// Builds the menu from the entry tree and calls made for each folder action, so each menu can
// attach its own behaviour. Submenus are filled by recursion with the same function.
void AddFolderEntries(QMenu* menu, const QList<TMenuEntry>& entries, const std::function<void(QAction*, int)>& made)
{
    for (const TMenuEntry& e : entries) {
        const QString caption = QString(e.Caption).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The tag -1 marks a grouping entry. Its submenu action carries -1 as data too, so it
        // cannot be taken for a folder id, and made is not called for it.
        if (e.Tag == -1) {
            QMenu* sub = menu->addMenu(caption);
            sub->menuAction()->setData(-1);
            AddFolderEntries(sub, e.Children, made);
            continue;
        }
        QAction* a = menu->addAction(caption);
        a->setData(e.Tag);
        made(a, e.Tag);
    }
}

} // namespace

// The text shown in a cell, and also the sort value of text columns in GroupSortKey. Columns
// without a case here give an empty text.
QString TDuplicatesForm::CellText(const TDupTitle& t, int column)
{
    switch (DupCol(column)) {
    case TDupColumn::Artist: return t.ArtistName;
    case TDupColumn::Album: return t.AlbumName;
    case TDupColumn::Title: return t.Title;
    case TDupColumn::Genre: return t.Genre;
    case TDupColumn::Year: return t.Year > 0 ? QString::number(t.Year) : QString();
    case TDupColumn::Duration: return DurationCell(t.Seconds());
    case TDupColumn::TrackNumber: return QString::number(t.TrackNumber);
    case TDupColumn::AlbumTrackCount: return QString::number(t.AlbumTrackCount);
    case TDupColumn::Bitrate: return QString::number(t.Bitrate);
    case TDupColumn::EstimatedBitrate: return t.EstimatedBitrate > 0 ? QString::number(t.EstimatedBitrate) : QStringLiteral("-/-");
    case TDupColumn::SampleRate: return QString::number(t.SampleRate);
    case TDupColumn::ChannelMode: return QString::number(t.ChannelMode);
    case TDupColumn::VBR: return t.IsVBR ? QStringLiteral("vbr") : QString();
    case TDupColumn::Folder: return t.FolderName;
    case TDupColumn::FileType: return t.FileType;
    case TDupColumn::FileSize: return SizeCell(t.FileSize);
    case TDupColumn::FileName: return t.FileName;
    default: return QString();
    }
}

// Reduces a group to one text that applySort can compare. Numbers are padded with zeros to a fixed
// width, because as plain text "12" would come before "9".
QString TDuplicatesForm::GroupSortKey(const TDupGroup& g, int loadPosition, int column, Qt::SortOrder order)
{
    // A negative column means the order in which the groups were loaded: position 12 becomes
    // "00000012".
    if (column < 0)
        return QStringLiteral("%1").arg(loadPosition, 8, 10, QLatin1Char('0'));
    // The check-box column sorts by the number of titles in the group.
    if (DupCol(column) == TDupColumn::Mark)
        return QStringLiteral("%1").arg(g.Titles.size(), 8, 10, QLatin1Char('0'));
    // A group stands for its greatest value in ascending order and for its smallest in descending
    // order, so the key depends on the direction and must be built again when that changes.
    const bool greatest = order == Qt::AscendingOrder;
    if (NumericColumn(column)) {
        // Durations by their seconds, sizes by their kilobytes: the key orders
        // the groups by the chosen value.
        bool have = false;
        double best = 0;
        for (const TDupTitle& t : g.Titles) {
            double v = 0;
            if (!CellNumber(t, column, v))
                continue;
            // With bitrates 128 and 320 the ascending key is "00000000320.0000" and the descending
            // one "00000000128.0000". The first number found is taken in any case, so the starting
            // 0 of best never competes.
            if (!have || (greatest ? v > best : v < best))
                best = v;
            have = true;
        }
        // A group in which no title has a number gets an empty key, which keeps it apart from a
        // group whose value is 0.
        return have ? QStringLiteral("%1").arg(best, 16, 'f', 4, QLatin1Char('0')) : QString();
    }
    QString best;
    bool first = true;
    for (const TDupTitle& t : g.Titles) {
        // The status column gives the same empty key to each group, so sorting by it leaves the
        // groups in their present order.
        const QString s = DupCol(column) == TDupColumn::Status ? QString() : CellText(t, column);
        if (first) {
            best = s;
            first = false;
            continue;
        }
        if (s.isEmpty())
            continue;
        // Compared by character codes and case-sensitively; this only picks the group's text,
        // while the groups are compared by CompareTextWide.
        const int c = s.compare(best, Qt::CaseSensitive);
        if (greatest ? c > 0 : c < 0)
            best = s;
    }
    return best;
}

// Choosing the same column again turns the direction round, a new column starts ascending. A
// negative column returns to the load order and is never turned round.
void TDuplicatesForm::SortByColumn(int column)
{
    if (column == m_sortColumn && column >= 0) {
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        m_sortColumn = column;
        m_sortOrder = Qt::AscendingOrder;
    }
    applySort();
    // Taking the rows out and putting them back loses their hidden state, so the filter is applied
    // again.
    SetShowOnlyMarked(m_filter);
}

// Takes all group rows out of the tree and puts them back in the order of their keys. The rows
// themselves stay the same objects, so check marks and children survive.
void TDuplicatesForm::applySort()
{
    const int n = Tree->topLevelItemCount();
    QList<QTreeWidgetItem*> items;
    QStringList keys;
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* gi = Tree->topLevelItem(i);
        const int g = gi->data(ColId(TDupColumn::Mark), kGroupRole).toInt();
        items << gi;
        // An index outside m_groups gives an empty key instead of an access past the end.
        keys << (g >= 0 && g < m_groups.size() ? GroupSortKey(m_groups.at(g), g, m_sortColumn, m_sortOrder) : QString());
    }
    // Positions are sorted rather than the rows, so that items and keys stay paired by index.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const bool descending = m_sortOrder == Qt::DescendingOrder && m_sortColumn >= 0;
    // The descending order swaps the comparison instead of reversing the result. Groups with equal
    // keys therefore keep their present order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = CompareTextWide(keys.at(a), keys.at(b));
        return descending ? c > 0 : c < 0;
    });
    // Remembered because the tree picks another current item as rows are taken out. The pointer
    // stays good, since takeTopLevelItem does not delete the row.
    const QTreeWidgetItem* current = Tree->currentItem();
    const QSignalBlocker block(Tree);
    while (Tree->topLevelItemCount() > 0)
        Tree->takeTopLevelItem(0);
    for (int i : order)
        Tree->addTopLevelItem(items.at(i));
    // The view forgets which rows were open when they leave the tree, so all groups are opened
    // again.
    Tree->expandAll();
    if (current)
        Tree->setCurrentItem(const_cast<QTreeWidgetItem*>(current));
    Tree->header()->setSortIndicatorShown(m_sortColumn >= 0);
    if (m_sortColumn >= 0)
        Tree->header()->setSortIndicator(m_sortColumn, m_sortOrder);
}

// Applies the stored width, visibility and place to each column after the check-box column.
void TDuplicatesForm::LoadLayout()
{
    QHeaderView* h = Tree->header();
    // Widths are stored for 96 pixels per inch: a stored 150 becomes 225 on a form at 144.
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    // Keeps one column from filling the view: 800 pixels allow 760. A view of 100 pixels or less
    // probably has no real size yet, so the limit is 2000 then.
    const int limit = std::max(1, Tree->viewport()->width() > 100 ? Tree->viewport()->width() - 40 : 2000);
    // The check-box column keeps its width and place; the stored layout is the other columns'.
    const int firstStored = ColId(TDupColumn::Mark) + 1;
    QList<QPair<int, int>> positions;
    for (int i = firstStored; i < Tree->columnCount(); ++i) {
        // A column with no stored width keeps the one it has now.
        const TDuplicatesColumnLayout stored = TDuplicatesColumnLayout::Load(i, Tree->columnWidth(i));
        Tree->setColumnWidth(i, std::clamp(int(std::lround(stored.Width * scale)), 1, limit));
        Tree->setColumnHidden(i, !stored.Visible);
        positions << qMakePair(stored.Position, i);
    }
    // Positions: visual index by stored position, the check-box column stays first.
    std::stable_sort(positions.begin(), positions.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Places are filled from left to right, so a move does not disturb the columns already placed.
    // The visual index is asked for each time because earlier moves shift the rest. If columns 1,
    // 2, 3 have the positions 3, 1, 2, then column 2 goes to place 1, column 3 to place 2 and
    // column 1 to place 3.
    for (int v = 0; v < positions.size(); ++v)
        h->moveSection(h->visualIndex(positions.at(v).second), v + 1);
}

// The counterpart of LoadLayout: widths are divided by the scale before they are stored, so 225
// pixels at 144 per inch are kept as 150 and fit a form on another screen.
void TDuplicatesForm::SaveLayout() const
{
    const QHeaderView* h = Tree->header();
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    for (int i = 0; i < Tree->columnCount(); ++i) {
        TDuplicatesColumnLayout c;
        // A hidden column reports no width: keep the one it had.
        c.Width = Tree->isColumnHidden(i) ? TDuplicatesColumnLayout::Load(i, 50).Width : int(std::lround(h->sectionSize(i) / scale));
        c.Position = h->visualIndex(i);
        c.Visible = !Tree->isColumnHidden(i);
        c.Save(i);
    }
}

// Collects the folder actions of a menu and its submenus in one flat list. Callers can go through
// the folders without knowing whether they are grouped; submenu entries and separators are left
// out.
QList<QAction*> TDuplicatesForm::FolderItems(QMenu* menu)
{
    QList<QAction*> r;
    for (QAction* a : menu->actions()) {
        if (a->menu())
            r += FolderItems(a->menu());
        else if (!a->isSeparator())
            r << a;
    }
    return r;
}

// Fills the folder menus from one reading of the folder list. The entries are appended without
// clearing the menus first, so a second call would double them.
void TDuplicatesForm::buildFolderMenus()
{
    // Folders by name; every folder but the recycle bin is searched at first.
    TIdStringList list;
    RunLogged([&] { FillFolderList(list, true, true); });
    QList<menufill::TFolderItem> folders, movable;
    for (int i = 0; i < list.Count(); ++i) {
        menufill::TFolderItem f;
        f.ID = list.Id(i);
        f.Name = list.Text(i);
        folders << f;
        // Folder 3 is offered for searching and marking but not as a target for moving.
        if (f.ID != 3)
            movable << f;
    }
    const QList<TMenuEntry> entries = menufill::BuildFolderEntries(folders);
    AddFolderEntries(mnFolders, entries, [this](QAction* a, int id) {
        a->setObjectName(QStringLiteral("mnFolder%1").arg(id));
        a->setCheckable(true);
        a->setChecked(!m_options.ExcludedFolders.contains(id));
        // Uses triggered, which comes only from the user's choice. With toggled, the setChecked in
        // SetFolderIncluded would call back into it.
        connect(a, &QAction::triggered, this, [this, id](bool on) { RunLogged([&] { SetFolderIncluded(id, on); }); });
    });
    for (QMenu* m : {mnSelectDuplicatesFromFolder, mnSelectDuplicatesFromFolder2})
        AddFolderEntries(m, entries, [this](QAction* a, int id) {
            connect(a, &QAction::triggered, this, [this, id] { SelectDuplicatesFromFolder(id); });
        });
    AddFolderEntries(mnSendToFolder, menufill::BuildFolderEntries(movable), [this](QAction* a, int id) {
        // A menu text writes an ampersand as two; the plain name is restored for MoveMarkedTo, so
        // "R&&B" becomes "R&B".
        const QString name = a->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
        connect(a, &QAction::triggered, this, [this, id, name] { MoveMarkedTo(id, name); });
    });
}
