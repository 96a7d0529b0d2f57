#pragma once
// The dialog that lists saved entries of a settings section (flex filters,
// quick filters, equalizer presets) to open or delete one.
#include <QDialog>

class QListWidget;
class QAction;
class TFlexFilterManager;
class TQuickFilterManager;

class TSelectFlexFilterForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectFlexFilterForm(QWidget* parent = nullptr);

    void SetKeyPrefix(const QString& prefix);
    QString KeyPrefix() const { return m_prefix; }
    void LoadEntries();
    void LoadEntriesByMRU(const QStringList& recent);
    QString GetSelectedName() const;
    int GetCount() const;
    TFlexFilterManager* FlexManager = nullptr;
    TQuickFilterManager* QuickManager = nullptr;

    void Open();
    void Delete();
    QListWidget* List() const { return m_list; }
    QAction* Action(const QString& name) const;

private:
    void reload();
    QString m_prefix = QStringLiteral("FLEXFILTER");
    QStringList m_recent;
    bool m_byRecent = false;
    QListWidget* m_list = nullptr;
};
