#pragma once
// The folders of the explorer's file-system view, each with its tree node and
// its track list. A removed folder keeps its slot (indexes stay valid): its
// text becomes a single U+0000, which the tree build skips.
#include <QList>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

class TMP3List;

// Refers to its node and track list and frees neither: the view's folder map
// owns the track list, the tree model the node.
class TFolderListItem {
public:
    TFolderListItem(const QString& displayName, const QPersistentModelIndex& node, TMP3List* trackList)
        : DisplayName(displayName), Node(node), TrackList(trackList)
    {
    }
    virtual ~TFolderListItem() = default;
    TFolderListItem(const TFolderListItem&) = delete;
    TFolderListItem& operator=(const TFolderListItem&) = delete;

    QString DisplayName;
    // Invalid while the tree is not built, and once its row is removed.
    QPersistentModelIndex Node;
    TMP3List* TrackList = nullptr;
};

// Owns its items.
class TFolderListData {
public:
    TFolderListData() = default;
    ~TFolderListData();
    TFolderListData(const TFolderListData&) = delete;
    TFolderListData& operator=(const TFolderListData&) = delete;

    // Takes ownership of the item (which may be null); answers the index.
    int AddObject(const QString& text, TFolderListItem* item);
    int Count() const { return int(m_strings.size()); }
    const QString& Strings(int index) const { return m_strings.at(index); }
    void SetString(int index, const QString& text) { m_strings[index] = text; }
    // Null for an index out of range.
    TFolderListItem* GetItem(int index) const;
    // Exact, case-sensitive; -1 when missing.
    int IndexOf(const QString& text) const { return int(m_strings.indexOf(text)); }
    void SetCapacity(int capacity);
    // Frees every item (not their track lists), then empties the list.
    void Clear();

private:
    QStringList m_strings;
    QList<TFolderListItem*> m_items;
};
