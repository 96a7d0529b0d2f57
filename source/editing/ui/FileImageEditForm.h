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
class QMimeData;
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
    // The commands' buttons, in as many rows as the window's width needs.
    QWidget* ToolBar = nullptr;
    QMenu* pmFileType = nullptr;
    QAction *acClose = nullptr, *acSave = nullptr, *acSaveExit = nullptr, *acAdd = nullptr, *acReplacePic = nullptr, *acDelete = nullptr,
            *acEditDescription = nullptr, *acAccept = nullptr, *acMoveUp = nullptr, *acMoveDown = nullptr, *acPrev = nullptr,
            *acNext = nullptr, *acReset = nullptr, *acSelectAll = nullptr, *acPaste = nullptr, *acCopyImageToClipBoard = nullptr,
            *acCut = nullptr, *acSettings = nullptr;
    QMenu* PopupMenu1 = nullptr;

    void AddFile(const QString& fileName, int trackId);
    void AddAlbum(int albumId);
    void InitView();
    bool Changed() const { return m_rows && m_rows->Changed; }
    bool MissingFiles = false, UnsupportedFiles = false, ShowMP4Hint = false;
    TPictureRows& Model() { return *m_rows; }
    TCoverTools& Tools() { return *m_tools; }
    std::function<void(int, int)> OnProgress;
    // After a save that wrote at least one file: the files hold the new
    // pictures from then on, whatever becomes of the edit the dialog was
    // opened in (the caller keeps the rows the save wrote with them).
    std::function<void()> OnFilesWritten;
    // The balloon's text as last shown.
    QString BalloonText;

    // The clipboard names at least one picture file or holds a picture.
    static bool ClipboardHasPictures();
    // Adds the clipboard's pictures as rows; answers how many were added.
    int Paste();
    // Puts the focused picture of the overview (fromOverview) or of the rows
    // on the clipboard.
    bool CopyToClipboard(bool fromOverview);
    void Cut(bool fromOverview);
    // A drop on the rows tree at target (-1: no row). From outside: files,
    // a picture or a link; answers how many rows were added.
    int DropData(const QMimeData* data, int target, TDropPlace place);
    // A drop of the overview's picture pictureIndex, or of the selected rows.
    void DropOverview(int pictureIndex, int target, TDropPlace place);
    void DropRows(int target, TDropPlace place);
    // Whether a drag from source (the rows, the overview or outside) may
    // drop on target.
    bool AcceptsDrop(const QObject* source, const QMimeData* data, int target) const;
    // Opens the cached copy of a distinct picture in the desktop's viewer;
    // false when it is no picture file or the viewer cannot start.
    bool OpenPicture(int pictureIndex);
    // Starts the desktop's viewer on a file (xdg-open with an argument
    // list); tests replace it.
    std::function<bool(const QString& file)> OpenWithViewer;
    // A file the viewer may be started on: a picture extension, no program,
    // script, desktop entry or playlist.
    static bool MayOpenInViewer(const QString& file);

protected:
    void FormCreate() override;
    void FormShow() override;
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void GrowHeaderToDescription();
    void RebuildTrees(int focus = 0);
    void UpdateActions();
    QList<int> SelectedRows() const;
    int FocusedRow() const;
    void ShowBalloon(const QString& text);
    void FailedBalloon(int failed, const QString& detail = QString());
    void Add();
    void Replace();
    void SelectRows(const QList<int>& rows, int focus);
    void EditDescription();
    void Save();
    void Reset();
    void SetModifiedState(bool m);
    QIcon StateIcon(bool differs) const;
    std::unique_ptr<TCoverTools> m_tools;
    std::unique_ptr<TPictureRows> m_rows;
    QList<TCoverTools::TFileItem> m_original;
    bool m_saving = false;
};
