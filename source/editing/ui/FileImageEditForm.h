#pragma once
// "Eingebettete Bilder bearbeiten": the pictures embedded in one or many
// files, position by position; a check marks a row that is the same in all
// files, a lamp one that differs and stays as it is in each file.
#include "core/ui/DialogBaseForm.h"
#include "editing/CoverTools.h"

#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolBar;
class QTreeWidget;

class TFileImageEditForm : public TDialogBaseWithStatusbarForm {
    Q_OBJECT
public:
    explicit TFileImageEditForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("FileImageEditForm"));
    ~TFileImageEditForm() override;

    QTreeWidget* Rows = nullptr;
    QListWidget* Overview = nullptr;
    QLabel* lInfo = nullptr;
    QLabel* Balloon = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* pmFileType = nullptr;
    QAction *acClose = nullptr, *acSave = nullptr, *acSaveExit = nullptr, *acAdd = nullptr, *acReplacePic = nullptr, *acDelete = nullptr,
            *acEditDescription = nullptr, *acAccept = nullptr, *acMoveUp = nullptr, *acMoveDown = nullptr, *acPrev = nullptr,
            *acNext = nullptr, *acReset = nullptr, *acSelectAll = nullptr;

    void AddFile(const QString& fileName, int trackId);
    void AddAlbum(int albumId);
    void InitView();
    bool Changed() const { return m_rows && m_rows->Changed; }
    bool MissingFiles = false, UnsupportedFiles = false, ShowMP4Hint = false;
    TPictureRows& Model() { return *m_rows; }
    TCoverTools& Tools() { return *m_tools; }
    std::function<void(int, int)> OnProgress;
    // The balloon's text as last shown.
    QString BalloonText;

protected:
    void FormCreate() override;
    void FormShow() override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void RebuildTrees(int focus = 0);
    void UpdateActions();
    QList<int> SelectedRows() const;
    int FocusedRow() const;
    void ShowBalloon(const QString& text);
    void FailedBalloon(int failed);
    void Add();
    void Replace();
    void EditDescription();
    void Save();
    void Reset();
    void SetModifiedState(bool m);
    QIcon StateIcon(bool differs) const;
    std::unique_ptr<TCoverTools> m_tools;
    std::unique_ptr<TPictureRows> m_rows;
    QList<TFileItem> m_original;
    bool m_saving = false;
};
