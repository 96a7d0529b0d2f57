/*
 * Turns a place in the library tree into the albums to normalise and into the SQL condition for
 * their titles. LibraryTreeNode makes a node whose children are queried from the database on
 * demand, AlbumIDsOfNode walks the nodes depth first and gathers album ids, and BuildAlbumFilter
 * writes those ids as a condition. The walk sees nodes through INormalizeTreeNode alone, so it
 * works on other trees too.
 */
#include "analysis/NormalizeSelection.h"

#include "core/Errors.h"
#include "database/Query.h"

#include <QSet>

namespace {

class TLibraryNode : public INormalizeTreeNode {
public:
    enum TKind { Album, Artist, Folder };
    TLibraryNode(TKind kind, int id) : m_kind(kind), m_id(id) {}

    int AlbumID() const override { return m_kind == Album ? m_id : -1; }

    QList<std::shared_ptr<INormalizeTreeNode>> Children() const override
    {
        // Nothing is cached: a further call runs the queries again. Sub-folders come before the
        // folder's own albums, which fixes the order of the collected ids.
        QList<std::shared_ptr<INormalizeTreeNode>> children;
        if (m_kind == Album)
            return children;
        if (m_kind == Folder) {
            auto folders = CreateQuery(TQueryMode::ReadOnly);
            // The id is bound twice: as the parent, and to leave out a folder recorded as its own
            // parent.
            folders->SQL = QStringLiteral("select folderid from folders where parentfolderid = ? and folderid <> ? "
                                          "and deleted = 0 order by sortorder, folderid");
            folders->Params = {m_id, m_id};
            folders->Open();
            for (; !folders->Eof(); folders->Next())
                children << std::make_shared<TLibraryNode>(Folder, folders->Fields(0)->AsInteger());
        }
        auto albums = CreateQuery(TQueryMode::ReadOnly);
        albums->SQL = m_kind == Artist
                          ? QStringLiteral("select albumid from album where artistid = ? and main = 1 and deleted = 0 "
                                           "order by AlbumNameCI, albumid")
                          : QStringLiteral("select albumid from album where folderid = ? and main = 1 and deleted = 0 "
                                           "order by AlbumNameCI, albumid");
        albums->Params = {m_id};
        albums->Open();
        for (; !albums->Eof(); albums->Next())
            children << std::make_shared<TLibraryNode>(Album, albums->Fields(0)->AsInteger());
        return children;
    }

private:
    TKind m_kind;
    int m_id;
};

// ids keeps the order and seen rejects repeats; the whole recursion shares both, so an album
// reached by two paths stays where it was met first.
void Walk(const INormalizeTreeNode& node, QList<int>& ids, QSet<int>& seen, int depth)
{
    // A folder that names itself as an ancestor would never end.
    if (depth > 64)
        return;
    for (const auto& child : node.Children()) {
        if (!child)
            continue;
        const int id = child->AlbumID();
        if (id != -1) {
            if (!seen.contains(id)) {
                seen.insert(id);
                ids << id;
            }
        } else {
            Walk(*child, ids, seen, depth + 1);
        }
    }
}

} // namespace

QList<int> AlbumIDsOfNode(const INormalizeTreeNode& node)
{
    QList<int> ids;
    QSet<int> seen;
    if (node.AlbumID() != -1) {
        ids << node.AlbumID();
        seen.insert(node.AlbumID());
    }
    Walk(node, ids, seen, 0);
    return ids;
}

std::shared_ptr<INormalizeTreeNode> LibraryTreeNode(const QString& kind, int id)
{
    const QString k = kind.trimmed().toLower();
    if (k == QLatin1String("album"))
        return std::make_shared<TLibraryNode>(TLibraryNode::Album, id);
    if (k == QLatin1String("artist"))
        return std::make_shared<TLibraryNode>(TLibraryNode::Artist, id);
    if (k == QLatin1String("folder"))
        return std::make_shared<TLibraryNode>(TLibraryNode::Folder, id);
    throw EMelomark(QStringLiteral("unknown node kind \"%1\" (album, artist or folder)").arg(kind));
}

QString BuildAlbumFilter(const QList<int>& ids)
{
    if (ids.isEmpty())
        return QStringLiteral(" (1=0) ");
    // The outer parentheses hold the "or" groups together when the condition is joined to others
    // with "and".
    QString filter = QStringLiteral(" (albumid in (");
    const qsizetype n = ids.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype position = i + 1;
        if (i > 0) {
            // Positions count from 1. With 960 ids, 11 remain from position 950 on, so the 950th
            // opens a second group after 949 ids; with 959 ids 10 remain and a single group holds
            // them all.
            if (position % 950 == 0 && n - position + 1 > 10)
                filter += QStringLiteral(") or albumid in (");
            else
                filter += QLatin1Char(',');
        }
        filter += QString::number(ids[i]);
    }
    filter += QStringLiteral("))");
    return filter;
}
