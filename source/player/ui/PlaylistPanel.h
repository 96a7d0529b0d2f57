#pragma once
// TPlaylistPanel: a playlist editor's list with its toolbar (play, new, open,
// save, save as, remove, new window), the playlist's name and the quick
// filter. The main window docks one; each playlist window holds one. The
// view mirrors focus and selection into the editor, so that the editor's
// operations on "the selected entries" see what the user selected.
//
// Key flow: a printable key typed in the list moves to the filter edit and
// arrives there; in the filter edit Up and Down walk the visible entries
// (Down on the last visible one wraps to the first), Enter empties the filter
// and keeps the focused entry in view. The entries can be copied, cut and
// pasted as files (within a list, between lists, from a file manager).
#include "player/PlaylistEditor.h"

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QMimeData;

class TPlaylistPanel : public QWidget {
    Q_OBJECT
public:
    // editor: not owned, must outlive the panel.
    explicit TPlaylistPanel(TPlaylistEditor* editor, QWidget* parent = nullptr);
    ~TPlaylistPanel() override;

    TPlaylistEditor* Editor() const { return m_editor; }
    QTableView* List() const { return m_list; }
    QLineEdit* FilterEdit() const { return m_filter; }
    QToolButton* PlayButton() const { return m_play; }
    QLabel* NameLabel() const { return m_name; }

    // The quick filter.
    void SetFilterText(const QString& text);
    void ResetFilter();
    // Focus moves in the filter edit: +1 down (wrapping), -1 up.
    void StepFocus(int direction);

    // Entries as files on the clipboard; paste inserts after the focused entry.
    void CopyEntries();
    void CutEntries();
    // The number of entries pasted.
    int PasteEntries();
    static QMimeData* EntriesMime(const QList<PPENode>& nodes);
    static QStringList FilesOfMime(const QMimeData* mime);

    // Where a drop at pos (the list's viewport) lands: above or below the
    // entry there, or after the last one.
    TDropMode DropTarget(const QPoint& pos, PPENode& target) const;
    // A drop: entries of this list move there, entries of another playlist
    // are copied, the library's titles go to OnDropLibrary, files and
    // playlist files are added. False when nothing was taken.
    bool DropMime(const QMimeData* mime, PPENode target, TDropMode mode);
    bool CanDrop(const QMimeData* mime) const;

    void RemoveSelected();
    void ShowName();
    // The play button shows play or pause.
    void SetPlaying(bool playing);
    // The view takes the model's focus and selection.
    void SyncFromModel();

    // The host's hooks: the play button (play or pause), a double-click on an
    // entry, the new-window button, and the open and save buttons when the
    // host wants its own handling (recent files).
    std::function<void()> OnPlay;
    std::function<void(PPENode node)> OnDoubleClick;
    std::function<void()> OnNewWindow;
    // The repair button ("Playliste reparieren..."); hidden while unset.
    std::function<void()> OnRepair;
    void SetRepairHook(std::function<void()> hook);
    std::function<void(const QString& fileName)> OnOpened;
    // Titles dragged from the library; true when the host took them.
    std::function<bool(const QMimeData* mime, PPENode target, TDropMode mode)> OnDropLibrary;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyHidden();
    void syncToModel();
    void open();
    void save(bool as);

    TPlaylistEditor* m_editor;
    QTableView* m_list = nullptr;
    QLineEdit* m_filter = nullptr;
    QToolButton* m_play = nullptr;
    QLabel* m_name = nullptr;
    bool m_syncing = false;
};
