#pragma once
// A sizeable dialog with a filter edit above a list or tree whose rows hide
// while they do not match the filter. It has no use of its own: the playlist
// chooser and the playlist manager build on it.
#include "core/ui/DialogBaseForm.h"

#include <QTreeWidgetItem>
#include <functional>

class QFrame;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class TTimer;

// A row of the filter list. Rows compare by their text ignoring case.
class TFilterRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // What the filter is matched against.
    QString MatchText;
    // Set for playlist rows, clear for folder rows.
    bool IsPlaylist = false;
    // Rows of the dialogs that derive carry an object; plain rows none.
    virtual bool HasNodeObject() const { return false; }
    bool operator<(const QTreeWidgetItem& other) const override;
};

class TFilterEditForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TFilterEditForm(QWidget* parent = nullptr, const QString& name = QString());
    ~TFilterEditForm() override;

    // Double-clicking a row without children closes the dialog with OK.
    bool AllowDblClickOk = true;
    // The last filter run matched at least one row.
    bool AnyMatch = false;
    std::function<void(TFilterEditForm* form)> OnFilterApplied;
    std::function<void(TFilterEditForm* form, int key)> OnFilterKeyUp;
    std::function<void(TFilterEditForm* form, int key)> OnFilterKeyDown;

    // Shows the rows whose match text matches the text as a wildcard mask that
    // matches parts ("*" and "?", "\"exact\""; empty: everything), with their
    // ancestors and descendants, and hides the others; true when any matched.
    virtual bool ApplyFilter(const QString& text);
    TFilterRow* Row(QTreeWidgetItem* item) const { return static_cast<TFilterRow*>(item); }
    TFilterRow* FocusedRow() const;
    QTreeWidget* List() const { return m_list; }

    QLineEdit* sFilter = nullptr;
    QToolButton* btResetFilter = nullptr;
    TTimer* ChangeTimer = nullptr;
    QFrame* pnlparent2 = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Text of a cell (column 0: the row's display text).
    virtual QString GetNodeText(QTreeWidgetItem* item, int column) const;
    // The focused row changed.
    virtual void NodeChanged(QTreeWidgetItem* item);
    virtual void NodeDblClick(QTreeWidgetItem* item);

    void sFilterAChange();
    void ChangeTimerTimer();
    void btResetFilterClick();
    // Up and Down in the filter edit move the focus among visible siblings.
    bool sFilterAKeyDown(int key);

private:
    bool filterRow(QTreeWidgetItem* item, const QString& text);
    static void showSubtree(QTreeWidgetItem* item);
    void loadResetGlyph();
    QTreeWidget* m_list = nullptr;
};
