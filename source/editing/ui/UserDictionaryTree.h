#pragma once
// The table of auto-correct rules (one row a rule: search text, replacement,
// case flag, search type, the eight field boxes) and the page that edits,
// stores, backs up, restores and runs them.
#include "core/ui/DialogBaseForm.h"
#include "editing/SearchItem.h"

#include <QObject>

#include <functional>

class QProgressBar;
class TSearchManagerDBUpdater;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TUserDictionaryTree : public QObject {
    Q_OBJECT
public:
    TUserDictionaryTree(QWidget* host, std::function<void(TUserDictionaryTree*)> onChange);

    // Every stored rule, replacing all rows.
    void Reload();
    void AddItem(const TSearchItem& rule);
    void UpdateFocused(const TSearchItem& rule);
    void DeleteSelected();
    // Every row replaced by these rules as new rows; the stored rows go when
    // the changes are applied, so nothing is written before that.
    void ReplaceAll(const TSearchItemList& rules);
    bool GetFocusedItem(TSearchItem& rule) const;
    int SelectedCount() const;
    // Writes new, changed and removed rows; the shared rules reload when
    // anything was written.
    void ApplyChanges();
    QTreeWidget* Tree() const { return m_tree; }
    // The rows as "search|replace|case|type|kinds|changed|mark", mark "!" for
    // a rule that does not compile.
    QStringList Dump() const;

private:
    void SetRow(QTreeWidgetItem* item, const TSearchItem& rule, bool changed);
    TSearchItem RuleOf(const QTreeWidgetItem* item) const;
    void ItemChanged(QTreeWidgetItem* item, int column);

    QTreeWidget* m_tree = nullptr;
    std::function<void(TUserDictionaryTree*)> m_onChange;
    QList<qint64> m_removed;
    bool m_filling = false;
};

class TUserDictionaryForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TUserDictionaryForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("UserDictionaryForm"));

    TUserDictionaryTree* Table() const { return m_table; }
    void btNewClick();
    void btEditClick();
    void btDeleteClick();
    void btExportClick();
    void btImportClick();
    void btRunClick();

    QPushButton* btNew = nullptr;
    QPushButton* btEdit = nullptr;
    QPushButton* btDelete = nullptr;
    QPushButton* btExport = nullptr;
    QPushButton* btImport = nullptr;
    QPushButton* btRun = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void FormCreate() override;

private:
    QString AskFile(bool save);
    TUserDictionaryTree* m_table = nullptr;
    bool m_running = false;
    TSearchManagerDBUpdater* m_run = nullptr;
};
