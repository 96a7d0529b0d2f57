#pragma once
// Moves the files of the selected tracks into another folder at once: the
// dialog proposes the folder of the album's other tracks, keeps a history of
// target folders and shows the progress of the move.
#include "core/ui/DialogBaseForm.h"

#include <memory>

class QComboBox;
class QProgressBar;
class QPushButton;
class TFileMoveTool;
class TMRUList;

class TFileMoveForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TFileMoveForm(QWidget* parent = nullptr);
    ~TFileMoveForm() override;

    QComboBox* sTargetFolder = nullptr;
    QPushButton* btSelectFolder = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Stores the ids and proposes the folder holding most files of their
    // albums besides the tracks themselves.
    void SetTracks(const QList<int>& trackIds);
    bool FilesMoved() const { return m_filesMoved; }
    const TFileMoveTool& Tool() const { return *m_tool; }
    void ShowProgress(int position, int maximum);

public slots:
    void btnOKClick();
    void btSelectFolderClick();

private:
    QList<int> m_tracks;
    std::unique_ptr<TFileMoveTool> m_tool;
    std::unique_ptr<TMRUList> m_history;
    bool m_filesMoved = false;
};
