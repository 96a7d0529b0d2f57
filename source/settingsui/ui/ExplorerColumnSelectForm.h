#pragma once
// "Spalten auswählen": the columns of the explorer's track list as a check
// list in display order, reordered with buttons or by dragging and narrowed
// by a quick filter. Only OK (or Yes in the closing question) writes order
// and visibility into the list and stores the explorer's layout.
#include "core/ui/DialogBaseForm.h"

#include <QTreeWidget>
#include <functional>

class QLineEdit;
class QPushButton;
class TExplorerView;

// The check list of a track list's columns.
class TExplorerColumnBrowser : public QObject {
    Q_OBJECT
public:
    TExplorerColumnBrowser(QWidget* panel, TExplorerView* list);

    void LoadColumns();
    void MoveUp();
    void MoveDown();
    void CheckAll(bool checked);
    void UpdateMoveButtons();
    // Moves the focused entry in front of (below false) or behind (below
    // true) the target entry; nullptr only updates the move buttons.
    void MoveFocusedTo(QTreeWidgetItem* target, bool below);
    // Position and visibility of every entry into the list's header.
    void ApplyToList();

    QTreeWidget* Tree() const { return m_tree; }
    TExplorerView* List() const { return m_list; }
    // The column index of an entry.
    static int ColumnOf(const QTreeWidgetItem* entry);

    std::function<void(bool canMove)> OnUpChanged;
    std::function<void(bool canMove)> OnDownChanged;
    bool Modified = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveEntry(QTreeWidgetItem* entry, int to);
    QTreeWidget* m_tree;
    TExplorerView* m_list;
    bool m_loading = false;
};

class TExplorerColumnSelectForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TExplorerColumnSelectForm(QWidget* parent = nullptr);
    ~TExplorerColumnSelectForm() override;

    // The explorer's list and tree (the tree's width goes into the stored
    // layout too).
    void SetExplorer(TExplorerView* list, TExplorerView* tree);
    TExplorerColumnBrowser* Browser() const { return m_browser; }
    // Writes the columns, stores the layout and repaints the list.
    void ApplyChanges();
    void ApplyFilter();
    void ResetFilter();

    QLineEdit* sQuickFilter = nullptr;
    QPushButton* btCancelFilter = nullptr;
    QWidget* PanelTreeview = nullptr;
    QPushButton* btMoveUp = nullptr;
    QPushButton* btMoveDown = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;

protected:
    bool FormCloseQuery() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusShown(int step);
    TExplorerColumnBrowser* m_browser = nullptr;
    TExplorerView* m_tree = nullptr;
    bool m_closing = false;
};
