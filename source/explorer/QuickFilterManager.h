#pragma once
// The memory of a quick-search bar: the texts of its edits saved under a
// name in the database settings store, loaded back, described in one line,
// keyed by that line, and a list of recently used filters. The bar's edits
// are slots here (component name, caption, text); the window copies its
// edits' texts into them and back.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TMRUList;

class TQuickFilterManager {
public:
    struct TEdit {
        QString Name;
        QString Caption;
        QString Text;
    };

    TQuickFilterManager();
    ~TQuickFilterManager();
    TQuickFilterManager(const TQuickFilterManager&) = delete;
    TQuickFilterManager& operator=(const TQuickFilterManager&) = delete;

    // Registers an edit; its index.
    int AddEdit(const QString& name, const QString& caption);
    QList<TEdit>& Edits() { return m_edits; }
    void SetText(const QString& editName, const QString& text);
    QString Text(const QString& editName) const;

    // Also deletes the settings-store key of that name.
    void SetSection(const QString& section);
    const QString& Section() const { return m_section; }
    void SetUseMRU(bool on);
    TMRUList* RecentList() const { return m_recent.get(); }
    const QString& CurrentName() const { return m_currentName; }

    QString GetDescription() const;
    QByteArray GetFilterKey() const;
    bool SaveFilterAs(const QString& name, const QString& displayText);
    // Asks for a name through the question service.
    bool SaveFilterPrompt();
    bool LoadFilter(const QString& name);
    void DeleteFilter(const QString& name);
    // Saved filters of the section: name and display text.
    QList<QPair<QString, QString>> SavedFilters() const;

    int AddValue(const QString& editName, const QString& value);
    void ClearValues();
    void ApplyValue(int index);

private:
    bool save(const QString& name, const QString& displayText);

    QString m_currentName;
    QString m_section = QStringLiteral("QUICKFILTER");
    QList<TEdit> m_edits;
    std::unique_ptr<TMRUList> m_recent;
    QStringList m_pendingNames, m_pendingValues;
};
