#pragma once
// The flex filter: up to six filter columns, each listing the values of one
// field with their title counts (narrowed by the columns to its left). The
// selected values become one SQL condition the explorer adds to its tree and
// list queries. Filters are saved by name in the database settings store.
//
// This is the headless part: the columns are plain records (field, values,
// selection, search text); the panel window binds its controls to them, owns
// the two timers and calls RefilterTimer()/SearchTimer() when they fire.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TMP3Explorer;

// One value of a column's value list.
struct TFlexValue {
    QString DisplayText; // value text, a blank and the count in parentheses
    QString ValueText;   // the display text without its count
    qint64 Count = 0;
    QVariant Raw;        // the field's value as the library holds it
    bool Selected = false;
    bool Empty = false;  // the empty mark
};

// One filter column.
struct TFlexControlItem {
    int Index = 0;
    bool Visible = false;
    int Field = -1; // row of the field table, -1 none
    QList<TFlexValue> Values;
    int Focused = -1;
    QString SearchText;
    bool SearchRefused = false; // the mask selected too many values
    int SelectedCount() const;
};

class TFlexControlList {
public:
    int Count() const { return int(m_items.size()); }
    TFlexControlItem* Items(int i) const { return m_items.at(size_t(i)).get(); }
    void Add(std::unique_ptr<TFlexControlItem> item) { m_items.push_back(std::move(item)); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TFlexControlItem>> m_items;
};

struct TFlexField {
    const char* Caption; // translated through "TFlexFilterManager"
    const char* Expression;
    bool Text;
};

class TFlexFilterManager {
public:
    static constexpr int ColumnCount = 6;
    static constexpr int MaxTermValues = 149;
    static constexpr int MaxMaskSelection = 200;
    static constexpr int MaxNameLength = 80;
    static const QString AutoSaveName; // "**********"

    explicit TFlexFilterManager(TMP3Explorer* explorer = nullptr);
    ~TFlexFilterManager();
    TFlexFilterManager(const TFlexFilterManager&) = delete;
    TFlexFilterManager& operator=(const TFlexFilterManager&) = delete;

    static const QList<TFlexField>& Fields();
    static QString FieldCaption(int field);
    // Row of the field table with that caption, -1 when none.
    static int FieldOfCaption(const QString& caption);
    static QString EmptyMark();

    TFlexControlList& Columns() { return m_columns; }
    TFlexControlItem* Column(int c) const { return m_columns.Items(c); }

    // Field box change: fills the column keeping its selection.
    void SetColumnField(int c, int field);
    // A change of the value list's selection (the window calls it after the
    // user changed the selection).
    void SetSelected(int c, int value, bool on);
    void SelectionChanged(int c);
    // Search edit change; the window restarts its search timer.
    void SetSearchText(int c, const QString& text);
    void ResetColumnSearch(int c);

    void AddFilterControl();
    void RemoveFilterControl(int c);
    void ResetFilter(bool apply);
    void Refresh();
    void NewFilter();
    int LoadFilter(const QString& name, bool selectValues);
    bool SaveFilter();
    bool SaveFilterAs(const QString& name);
    bool SaveFilterPrompt();
    void DeleteFilter(const QString& name);

    QString BuildColumnCondition(int c, const QString& prefix) const;
    // The joined condition of all columns (what ApplyFilter hands over).
    QString FilterSQL() const;
    void ApplyFilter();
    void FillValueList(int c, bool keepSelection);

    // Timers: the window starts them when RefilterPending()/SearchPending()
    // turn true and calls these when they fire.
    bool RefilterPending() const { return m_refilterPending; }
    bool SearchPending() const { return m_searchColumn >= 0; }
    void RefilterTimer();
    void SearchTimer();

    bool IsFilterActive() const { return m_active; }
    bool Modified() const { return m_modified; }
    const QString& CurrentName() const { return m_currentName; }
    bool Quiet = false;
    std::function<void(TFlexFilterManager*, bool)> OnModifiedChange, OnActiveChange;
    // Asks the main window to refresh its tree (skipped while Quiet).
    std::function<void()> OnRefreshTree;

private:
    void setModified(bool v);
    void updateActive();
    bool anyField() const;
    QString term(int field, const TFlexValue& v) const;
    void clearColumn(TFlexControlItem* it);

    TMP3Explorer* m_explorer;
    TFlexControlList m_columns;
    QString m_currentName;
    bool m_modified = false, m_active = false;
    int m_lastChanged = -1;
    bool m_refilterPending = false;
    int m_searchColumn = -1;
};

// The entry lists of the filter-selection dialog: saved entries of a settings
// section (flex filters, quick filters, equalizer presets).
struct TFilterEntry {
    QString Name;    // stored name
    QString Display; // listed text
};
// Entries by display name; the automatically saved filter is left out.
QList<TFilterEntry> LoadFilterEntries(const QString& keyPrefix);
// Entries in the order of a recent list; stored entries not on it are deleted.
QList<TFilterEntry> LoadFilterEntriesByMRU(const QString& keyPrefix, const QStringList& recent);
// Deletes every row of one entry (exact, bound names).
void DeleteFilterEntry(const QString& keyPrefix, const QString& name);
