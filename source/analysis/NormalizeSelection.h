#pragma once
// Which albums a normalisation run covers: the album ids under a tree node,
// and the SQL condition on albumid that selects their titles.
#include <QList>
#include <QString>

#include <memory>

// A node of a library tree as the normalisation sees it: an album node
// carries its album id, any other node -1 and has children.
class INormalizeTreeNode {
public:
    virtual ~INormalizeTreeNode() = default;
    virtual int AlbumID() const = 0;
    virtual QList<std::shared_ptr<INormalizeTreeNode>> Children() const = 0;
};

// The node's own album id (when it has one), then the album ids of its
// children: a child with an album id is taken and not descended, a child
// without one is walked the same way. Order of the walk, no repeats.
QList<int> AlbumIDsOfNode(const INormalizeTreeNode& node);

// A node of the library as the explorer's tree shows it, read from the
// library: "album" (the album itself), "artist" (the artist's albums),
// "folder" (its sub-folders and its albums). Raises EMelomark for an
// unknown kind.
std::shared_ptr<INormalizeTreeNode> LibraryTreeNode(const QString& kind, int id);

// " (albumid in (1,2,…)) ": a new "albumid in" group starts before every
// 950th id unless 10 or fewer ids remain from there on (SQLite takes long
// lists, but not without end). " (1=0) " for no ids.
QString BuildAlbumFilter(const QList<int>& ids);
