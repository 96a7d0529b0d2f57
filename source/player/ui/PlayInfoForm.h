#pragma once
// The window "Zuletzt gespielte Titel": the play history newest first, from
// which titles are played again, shown in the library or the file manager,
// saved as a playlist or as text, copied, or removed from the history.
#include <QList>
#include <QWidget>
#include <functional>

class QAction;
class QTreeWidget;
class TPlayInfo;

class TPlayInfoForm : public QWidget {
    Q_OBJECT
public:
    // history may be null (no recorder): the list stays empty.
    explicit TPlayInfoForm(TPlayInfo* history, QWidget* parent = nullptr);

    void SetHistory(TPlayInfo* history);
    void RefreshList();

    // Play callback: (file name, action code = the setting DoubleClickAction).
    std::function<void(const QString& fileName, int action)> OnPlayTrack;
    // Shows the title in the library explorer.
    std::function<void(const QString& fileName)> OnShowInList;
    // Opens the folder in the file manager, the file selected when it exists
    // (default: the desktop's file manager).
    std::function<void(const QString& folder, const QString& file)> OnShowFolder;

    QTreeWidget* List() const { return m_list; }
    QAction* Action(const QString& name) const;
    // The selected rows (list order).
    QList<int> SelectedRows() const;

    void Play();
    void ShowInList();
    void ShowInFileManager();
    void SaveAsPlaylist();
    void SaveToFile();
    void CopyToClipboard();
    void SelectAll();
    void RemoveSelected();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString focusedFile() const;
    void loadColumns();
    void saveColumns();
    TPlayInfo* m_history = nullptr;
    QTreeWidget* m_list = nullptr;
    // No widths stored yet: the first rows size the columns.
    bool m_fitColumns = false;
};
