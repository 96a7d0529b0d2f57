#pragma once
// TPlaylistEditorForm: a playlist editor in a window of its own beside the
// main window's panel. It owns its editor and shows it through a
// TPlaylistPanel; closing asks to save a changed playlist (Cancel keeps the
// window open) and tells the host, which stops playing when this editor was
// the playback source.
#include "player/ui/PlaylistPanel.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class TRepairPlaylistForm;

class TPlaylistEditorForm : public QWidget {
    Q_OBJECT
public:
    // number: the window's number among the open ones (names its state files).
    explicit TPlaylistEditorForm(int number, QWidget* parent = nullptr);
    ~TPlaylistEditorForm() override;

    TPlaylistEditor* Editor() const { return m_editor.get(); }
    TPlaylistPanel* Panel() const { return m_panel; }
    int Number() const { return m_number; }
    bool StayOnTop() const { return m_stayOnTop; }
    void SetStayOnTop(bool on);
    // Opens a playlist file; false when it does not exist or cannot be read.
    bool OpenPlaylist(const QString& fileName);

    // The window is about to go (after the save question was answered).
    std::function<void(TPlaylistEditorForm* form)> OnClosing;

    // "Playliste reparieren...": a repair window over this editor's file
    // while its list has the focus (after the save question), else over a
    // file the user chooses. RepairSetup hands the window the host's hooks.
    TRepairPlaylistForm* RepairPlaylist();
    // The repair window closed: offers to reload the file when it changed.
    void RepairClosed();
    std::function<void(TRepairPlaylistForm* form)> RepairSetup;
    QAction* acRepairPlaylist = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TPlaylistEditor> m_editor;
    TPlaylistPanel* m_panel = nullptr;
    int m_number;
    bool m_stayOnTop = false;
};
