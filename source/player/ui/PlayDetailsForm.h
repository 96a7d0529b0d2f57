#pragma once
// TPlayDetailsForm: the large player window "Melomark - Wiedergabe": the
// picture of the playing title, previous, play, stop and next buttons, and a
// list of titles taken from the explorer's track list or from a playlist
// editor; the row of the playing file is drawn bold. With a focused row,
// next and previous walk this list (wrapping); without one they run the main
// window's commands.
#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QToolButton;
class TPlaylistEditor;

class TPlayDetailsForm : public QWidget {
    Q_OBJECT
public:
    explicit TPlayDetailsForm(QWidget* parent = nullptr);

    struct TRow {
        QString FileName;
        QString Text;
    };
    void ShowRows(const QList<TRow>& rows);
    void ShowPlaylist(const TPlaylistEditor& editor);
    // Marks, focuses and selects the row of the playing file.
    void SetCurrentFile(const QString& fileName);
    // Mirrors the main window's play look (true: the pause glyph).
    void SetPlaying(bool playing);
    void SetPicture(const QPixmap& picture);
    void SetAlwaysOnTop(bool on);
    bool AlwaysOnTop() const { return m_onTop; }

    QListWidget* List() const { return m_list; }
    int CurrentRow() const { return m_current; }
    QString CurrentFile() const { return m_currentFile; }
    QToolButton* Button(const QString& name) const;

    // The buttons: next (+1) and previous (-1) through the list.
    void Step(int direction);
    void PlayPressed();

    // Plays a file of the list on the main output (action code 0).
    std::function<void(const QString& fileName)> OnPlayTrack;
    // Runs a main-window action by name (acPlayFile, acStopPlaying, ...).
    std::function<void(const QString& action)> OnAction;
    // Whether the main output plays or is paused.
    std::function<bool()> PlayerBusy;

private:
    void markCurrent();

    QLabel* m_picture = nullptr;
    QListWidget* m_list = nullptr;
    QString m_currentFile;
    int m_current = -1;
    bool m_onTop = false;
};
