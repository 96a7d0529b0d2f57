#pragma once
// "Toolbar && Tastenkürzel konfigurieren": the main window's actions in a
// filtered list, the user's own tool bar ("ToolbarR") built by dragging
// actions onto it, separators, a short-cut and an icon per action, and the
// switches of the player buttons, the sliders and the album-in-tree buttons.
// Nothing reaches the store before a save; the main window applies what was
// saved (Saved) afterwards.
#include "core/ui/DialogBaseForm.h"
#include "settingsui/ToolbarItems.h"

#include <QKeySequence>
#include <QListWidget>
#include <QTreeWidget>
#include <functional>

class QCheckBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QMenu;
class TToolbarEdit;
class QMimeData;
class QDropEvent;

// One action of the window as the dialog receives it.
struct TToolbarActionInfo {
    QString Name;
    QString Caption; // shown caption (translated), accelerators included
    QString Category;
    QKeySequence Key;
    // Further keys of the action: kept as they are, and taken.
    QList<QKeySequence> OtherKeys;
    int ImageIndex = -1;
    // Visible and does something: only such actions are listed.
    bool Listed = true;
};

class TActionSet;
// The actions of a window's action set in its order, their captions
// translated; keys gives an action's present short-cuts (the first is the
// one the dialog edits), listed whether it shows in the dialog.
QList<TToolbarActionInfo> ToolbarActionInfos(const TActionSet& set, const std::function<QList<QKeySequence>(const QString&)>& keys,
                                             const std::function<bool(const QString&)>& listed);

class TConfigToolbarForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TConfigToolbarForm(QWidget* parent = nullptr);

    // Takes the window's actions, applies the stored short-cuts and icons of
    // the section to the items, fills the lists, loads "ToolbarR" and the
    // three switches; clears Modified.
    void LoadToolbarConfig(const QString& section, const QList<TToolbarActionInfo>& actions);
    // Rebuilds the edited tool bar from "Storage\Toolbar\<name>"; clears Modified.
    void LoadToolbar(const QString& name);
    void SetModified(bool modified);
    bool Modified() const { return m_modified; }
    bool Saved() const { return m_saved; }
    void ClearSaved() { m_saved = false; }
    // Stores tool bar, switches and short-cuts; false (and a message) when
    // the store could not be written.
    bool SaveConfig();
    void SaveToolbar(const QString& name);
    void SaveShortcuts(const QString& section);

    const TConfigItemList& Items() const { return m_items; }
    // The edited tool bar: action names and "*".
    QStringList ToolbarEntries() const;
    // Adds a button for an action ("*": a separator) at position (-1: the
    // end) and selects it; false when there is no such listed action.
    bool AddToolButton(const QString& action, int position = -1);
    // Removes button n; false when there is none.
    bool RemoveToolButton(int n);
    // Moves button from in front of button to (to past the end: to the end).
    void MoveToolButton(int from, int to);
    // Selects the list row of an action (clearing a filter that hides it);
    // false when the action is not listed.
    bool SelectAction(const QString& action);
    // Gives the selected row's action this key, as an entry in sHotKey does:
    // refused with a message when the key cannot be stored or another action
    // has it already. Answers whether it was taken.
    bool ApplyShortcut(const QKeySequence& key);
    // Gives the selected row's action this icon.
    void ApplyIcon(int imageIndex);
    // The short-cut column's text of an item.
    QString ShortcutText(const TConfigItem& item) const;
    // The rows shown: item indexes in list order.
    QList<int> ShownRows() const;

    QTreeWidget* ListView = nullptr;
    QLineEdit* sFilter = nullptr;
    QLineEdit* sCaption = nullptr;
    QKeySequenceEdit* sHotKey = nullptr;
    QPushButton* btSelectIcon = nullptr;
    TToolbarEdit* ToolBarR = nullptr;
    QLabel* Image2 = nullptr;
    QCheckBox* cPlayer = nullptr;
    QCheckBox* cSlider = nullptr;
    QCheckBox* cShowAlbumInTree = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* acNewSeparator = nullptr;
    QAction* acRemove = nullptr;

protected:
    bool FormCloseQuery() override;
    void FormShow() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyFilter();
    void FitColumns();
    void ClearDetails();
    void RowChanged();
    void HotKeyChanged();
    void SelectIcon();
    void RefreshRow(int itemIndex);
    void AddRowItem(int itemIndex, QTreeWidgetItem* row);
    TConfigItem* SelectedItem() const;
    QListWidgetItem* MakeButton(const QString& action);
    void SortBy(int column);
    bool AskSave();

    QString m_section;
    TConfigItemList m_items;
    QList<int> m_fullList; // item indexes of the listed actions, in the action list's order
    int m_sortColumn = 1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_modified = false;
    bool m_saved = false;
    bool m_loading = false;
    bool m_closing = false;
};

// The edited tool bar: buttons of actions and separators; takes drops of
// list rows and of its own buttons.
class TToolbarEdit : public QListWidget {
    Q_OBJECT
public:
    explicit TToolbarEdit(TConfigToolbarForm* form, QWidget* parent);

    // The action an entry of the dialog's action list carries in a drag's
    // data (empty: none).
    QString DraggedAction(const QMimeData* data) const;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool Accepts(const QDropEvent* e) const;
    TConfigToolbarForm* m_form;
};
