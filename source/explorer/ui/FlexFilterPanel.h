#pragma once
// The flex filter panel above the explorer: up to six columns, each a field
// box, a remove button, the field's values with their counts, a mask edit
// and a reset button, bound to the records of TFlexFilterManager. The panel
// owns the two timers (500 ms refilter, 1000 ms mask search) and the
// add-column button; it lays the columns out at 96 dpi, scaled.
#include <QWidget>

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class TFlexFilterManager;
class TTimer;

class TFlexFilterPanel : public QWidget {
    Q_OBJECT
public:
    // The manager is not owned.
    TFlexFilterPanel(TFlexFilterManager* manager, QWidget* parent = nullptr);
    ~TFlexFilterPanel() override;

    TFlexFilterManager* Manager() const { return m_manager; }
    // Re-reads every column from the manager's records.
    void SyncFromManager();
    void ArrangeControls();

    // The user's operations (buttons, boxes, lists and edits call them; so do tests).
    void ChooseField(int c, const QString& caption);
    void SelectValues(int c, const QStringList& valueTexts);
    void SetSearchText(int c, const QString& text);
    void RemoveColumn(int c);
    void AddColumn();
    void ResetColumn(int c);

    QComboBox* FieldBox(int c) const;
    QTreeWidget* ValueList(int c) const;
    QLineEdit* SearchEdit(int c) const;
    QWidget* ColumnPanel(int c) const;
    QToolButton* AddButton() const { return m_add; }
    TTimer* RefilterTimer() const { return m_refilter; }
    TTimer* SearchTimer() const { return m_search; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct TColumnWidgets;
    void buildColumn(int c);
    void syncColumn(int c);
    void afterChange();
    int scaled(int px) const;

    TFlexFilterManager* m_manager;
    std::vector<std::unique_ptr<TColumnWidgets>> m_columns;
    QToolButton* m_add = nullptr;
    TTimer* m_refilter = nullptr;
    TTimer* m_search = nullptr;
    bool m_syncing = false;
};
