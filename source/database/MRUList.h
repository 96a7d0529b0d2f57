#pragma once
// Most-recently-used lists of texts (masks, folders, templates) kept in one
// section of the database settings store ("MRU\…": Count, Item1, Item2, …)
// and shown in a combo box's drop-down list. Dialogs make one per combo box
// when they open, add the text used when the user confirms, and free it when
// they close; freeing saves it.
#include <QString>
#include <QStringList>
#include <functional>

class TMRUList {
public:
    using TRemoveHandler = std::function<void(TMRUList* list, const QString& text)>;

    // Loads the list at once. A maximum above 50 counts as 50.
    TMRUList(const QString& section, int maxCount = 15, bool trim = true, TRemoveHandler onRemove = {});
    // Saves (trimmed first).
    ~TMRUList();
    TMRUList(const TMRUList&) = delete;
    TMRUList& operator=(const TMRUList&) = delete;

    // Makes the text the most recent entry (an entry equal to it ignoring
    // case goes). Nothing is written until Save or the end of the list.
    void Add(const QString& text);
    void Save(bool trimFirst);
    // Removes the entry at index (Ctrl+Delete in the combo box) and saves.
    void DeleteAt(int index);

    const QStringList& Items() const { return m_items; }
    const QString& Section() const { return m_section; }
    int MaxCount() const { return m_max; }

    // Called whenever the entries change (the bound combo box refills).
    std::function<void(const QStringList& items)> OnItemsChanged;
    TRemoveHandler OnRemove;

private:
    void Load();
    void Trim();
    void SetMaxCount(int count);

    QString m_section;
    QStringList m_items;
    int m_max = 15;
    bool m_trim = true;
};
