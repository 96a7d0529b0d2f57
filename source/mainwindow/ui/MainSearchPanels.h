#pragma once
// The main window's filter and file-system panels: the flex filter panel on
// the page "tsFlexFilter" with its tool bar, and the file-system view whose
// folders take the place of the explorer's tree while display mode 1 is on
// (its files fill the explorer's list). The window's message handlers and
// command handlers call the free functions at the end; each answers false
// when the panel it serves is not shown, so that the explorer's own handling
// applies.
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QToolBar;
class QWidget;
class TFileSystemView;
class TFileSystemViewPanel;
class TFlexFilterManager;
class TFlexFilterPanel;
class TMainForm;
class TMP3Explorer;

class TMainSearchPanels : public QObject {
    Q_OBJECT
public:
    // The places the panels go: the flex filter page, the tree panel and the
    // list panel with the explorer's views in them.
    struct TPlaces {
        QWidget* FlexPage = nullptr;
        QWidget* TreePanel = nullptr;
        QWidget* ListPanel = nullptr;
        QWidget* ExplorerTree = nullptr;
        QWidget* ExplorerList = nullptr;
    };
    TMainSearchPanels(TMP3Explorer* explorer, const TPlaces& places, QObject* parent = nullptr);
    ~TMainSearchPanels() override;

    TMP3Explorer* Explorer() const;
    TFlexFilterManager* FlexFilter() const { return m_flex.get(); }
    TFlexFilterPanel* FlexPanel() const;
    QToolBar* FlexToolBar() const;
    // Both exist exactly while display mode 1 is on.
    TFileSystemView* FileSystemView() const { return m_fsView.get(); }
    TFileSystemViewPanel* FileSystemPanel() const;

    // Switches between the library view (0) and the file-system view (1),
    // reading the tree or the files again; failures are logged and leave
    // the library view. True when the mode is the one asked for.
    bool SetDisplayMode(int mode);
    // Reads the files again with the explorer's filters and explore mode
    // and shows them, keeping the focused folder. False without the view.
    bool RefreshFileSystemView();
    // Starts the in-place rename of the view's focused folder.
    bool StartFolderRename();
    bool NewFolder();
    // The clipboard's files (or picture) into the focused folder.
    bool Paste();
    void SetShowChildren(bool on);

    // The flex filter's states for the window: the page caption follows
    // the active state, the save action the modified state.
    std::function<void(bool active)> OnFlexActiveChange;
    std::function<void(bool modified)> OnFlexModifiedChange;
signals:
    // After a switch of the display mode.
    void DisplayModeChanged(int mode);

private:
    void buildFlexPage(QWidget* page);
    // The explorer's tree gives way to the view's folders; its list stays.
    void showExplorerTree(bool on);

    void dropFileSystemPanel();

    // The window frees the explorer and the pages before this object.
    QPointer<TMP3Explorer> m_explorer;
    TPlaces m_places;
    std::unique_ptr<TFlexFilterManager> m_flex;
    QPointer<TFlexFilterPanel> m_flexPanel;
    QPointer<QToolBar> m_flexBar;
    std::unique_ptr<TFileSystemView> m_fsView;
    QPointer<TFileSystemViewPanel> m_fsPanel;
};

// The panels of a main window (null before the explorer exists).
TMainSearchPanels* SearchPanels(TMainForm& form);
// Creates the panels once the window's explorer exists; the window calls it
// after creating the explorer. Also binds the flex filter's states to the
// window's actions and page caption.
TMainSearchPanels* AttachSearchPanels(TMainForm& form);

// Message 1801 while the file-system view is shown: the in-place rename of
// its focused folder starts. False in the library view.
bool SearchPanelsStartEditingTree(TMainForm& form);
// The tree refresh while the file-system view is shown: its files are read
// again with the current filters. False in the library view.
bool SearchPanelsRefreshTree(TMainForm& form);
// The display mode switch of the command "Anzeigen wie im Windows-Explorer"
// (also what start-up calls with the stored mode); the actions and menus
// follow.
bool SearchPanelsSetDisplayMode(TMainForm& form, int mode);
