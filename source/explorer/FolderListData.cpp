/*
 * Keeps texts and items in two parallel lists that grow together, so one index names the same
 * folder in both.
 */
#include "explorer/FolderListData.h"

#include <utility>

TFolderListData::~TFolderListData()
{
    Clear();
}

int TFolderListData::AddObject(const QString& text, TFolderListItem* item)
{
    m_strings.append(text);
    m_items.append(item);
    return int(m_strings.size()) - 1;
}

TFolderListItem* TFolderListData::GetItem(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

void TFolderListData::SetCapacity(int capacity)
{
    m_strings.reserve(capacity);
    m_items.reserve(capacity);
}

void TFolderListData::Clear()
{
    // Detached first, so that an item's destructor never sees a half-freed list.
    const QList<TFolderListItem*> items = std::exchange(m_items, {});
    m_strings.clear();
    // Null entries are harmless here, because deleting a null pointer does nothing.
    qDeleteAll(items);
}
