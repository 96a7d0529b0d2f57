#pragma once
// The picture viewer: the picture files of a folder or title as a row of
// checkable 80 × 80 thumbnails under a large preview; open, rename, move and
// delete them, or keep only the checked ones. Other windows keep an instance
// as a picture tool (LoadImage, DrawThumbnail). The cover choice dialog
// derives from it.
#include "explorer/ImageViewerLogic.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QToolBar;
class QPushButton;
class QVBoxLayout;

// Decodes a picture file (".dat" as JPEG); formats without a reader and
// broken files give Icon, missing files NoData, files above maxSize bytes
// (with checkSize) TooLarge without being read.
TImageLoadKind LoadViewerImage(const QString& fileName, bool checkSize, qint64 maxSize, QImage& image);
// Opens a file with the desktop's handler (tests replace it).
extern std::function<bool(const QString& fileName)> ImageViewerOpenHandler;

class TImageViewerForm : public QDialog {
    Q_OBJECT
public:
    explicit TImageViewerForm(QWidget* parent = nullptr);
    ~TImageViewerForm() override;

    void ClearImages();
    void AddImageFile(const QString& fileName);
    void SelectImage(int index);
    QString GetImageFile(int index) const { return m_files.value(index); }
    int GetCheckedCount() const;
    int Count() const { return int(m_files.size()); }
    // Fills the list (done when the window is shown).
    void FillList();

    // Picture-tool use: loads a file into the original picture.
    TImageLoadKind LoadImage(const QString& fileName, bool checkSize);
    const QImage& OrgImage() const { return m_org; }
    TImageLoadKind LastLoadKind() const { return m_lastKind; }
    // The loaded picture drawn into a new picture of width × height.
    QImage DrawImageScaled(int width, int height, bool mayEnlarge, bool topLeft, bool resizeTarget) const;
    QImage DrawThumbnail(int width, bool mayEnlarge, bool topLeft, bool resizeTarget, int height) const
    {
        return DrawImageScaled(width, height, mayEnlarge, topLeft, resizeTarget);
    }

    virtual QString GetSettingsSuffix() const { return QString(); }
    virtual void UpdateActions();
    void LoadLayout();
    void SaveLayout();

    QListWidget* List() const { return m_list; }
    QLabel* Preview() const { return m_image; }
    QAction* Action(const QString& name) const;
    // Checks an item (tests and the driver).
    void SetChecked(int index, bool checked);
    bool ConfirmDeleteOthers = true;

    void Open();
    void Rename();
    void Move();
    void Delete();
    void DeleteOther(bool ask);
    void SaveChecked();
    void CheckAll(bool checked);
    void DeleteImage(int index);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    QWidget* m_bottom = nullptr;
    QVBoxLayout* m_bottomLayout = nullptr;

private:
    QAction* addCommand(const char* name, const QString& caption, int image, const QKeySequence& keys,
                        std::function<void()> run);
    bool commandAllowed() const;
    QList<int> workedOn() const;
    int selectedIndex() const;
    void showPlaceholder(TImageLoadKind kind);
    void drawPreview();
    void itemChanged();
    QImage thumbnail() const;

    QStringList m_files;
    QImage m_org;
    TImageLoadKind m_lastKind = TImageLoadKind::NoData;
    QColor m_background = Qt::white;
    int m_thumbnailSize = 80;
    QLabel* m_image = nullptr;
    QListWidget* m_list = nullptr;
    QSplitter* m_splitter = nullptr;
    QToolBar* m_tools = nullptr;
    QMenu* m_popup = nullptr;
    QList<QAction*> m_actions;
    bool m_filling = false;
};

// The cover choice dialog: the viewer with OK and Cancel; OK is enabled
// exactly while a picture is checked.
class TImageViewerDialogForm : public TImageViewerForm {
    Q_OBJECT
public:
    explicit TImageViewerDialogForm(QWidget* parent = nullptr);
    QString GetSettingsSuffix() const override { return QStringLiteral("Dlg"); }
    void UpdateActions() override;
    QPushButton* OkButton() const { return m_ok; }
    // The checked files (the dialog's result).
    QStringList CheckedFiles() const;

private:
    QPushButton* m_ok = nullptr;
};
