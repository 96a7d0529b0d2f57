/*
 * Presents one list of a research session to Qt views without keeping a copy: counts, texts and
 * captions are fetched from the session on each call. The list number given at construction picks
 * the rows. Since the model cannot see the session change, its owner has to call Reset or RowsRead
 * afterwards. The session is held by reference and must outlive the model.
 */
#include "online/ui/ResearchListModel.h"

#include "online/ResearchSession.h"

TResearchListModel::TResearchListModel(TResearchSession& session, int list, QObject* parent)
    : QAbstractTableModel(parent), m_session(session), m_list(list)
{
}

int TResearchListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent gets 0 rows.
    if (parent.isValid())
        return 0;
    switch (m_list) {
    case rlArtists: return int(m_session.ArtistRows.size());
    case rlAlbums: return int(m_session.AlbumRows.size());
    default: return int(m_session.TitleRows.size());
    }
}

int TResearchListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(TResearchSession::ColumnCaptions(m_list, false).size());
}

QVariant TResearchListModel::data(const QModelIndex& index, int role) const
{
    // A view may still ask for a row the session has since dropped; it gets an empty value.
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && ShowHints))
        return m_session.CellText(m_list, index.row(), index.column());
    return QVariant();
}

QVariant TResearchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return TResearchSession::ColumnCaptions(m_list, m_session.IsDiscogs()).value(section);
}

Qt::ItemFlags TResearchListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Library titles are dragged out as their files.
    if (m_list == rlTitles && m_session.IsLocal() && index.isValid())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

void TResearchListModel::Reset()
{
    // Views drop their selection and read the counts anew.
    beginResetModel();
    endResetModel();
}

void TResearchListModel::RowsRead()
{
    const int rows = rowCount(), columns = columnCount();
    // Both corners are inclusive, hence the minus one; an empty table has no valid corner to
    // report.
    if (rows > 0 && columns > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
}
