#pragma once
// Modal dialogs with a white header (title, description, picture), OK and
// Cancel; the variant with a status bar for larger dialogs.
#include "core/ui/RootForm.h"

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;

// The header both dialog bases share.
struct TDialogHeader {
    QFrame* PanelHeaderOuter = nullptr;
    QFrame* pnlDialogParent = nullptr;
    QFrame* pnlDialog = nullptr;
    QFrame* bvlTop = nullptr;
    QLabel* lblDialog = nullptr;
    QLabel* lblDialogDescription = nullptr;
    QLabel* imgPanel = nullptr;
    QFrame* pnlDialogFooter = nullptr;
};

class TDialogBaseForm : public TRootForm {
    Q_OBJECT
public:
    // Client 444 × 371 at 96 dpi, at least 250 × 250.
    explicit TDialogBaseForm(QWidget* parent = nullptr, const QString& name = QString());

    QWidget* GetHeaderPanel() override;
    virtual void AlignHeaderImage();
    void SetDialogImage(int index);
    int DialogImageIndex() const { return m_dialogImage; }
    // The compact layout: the header goes and the dialog shrinks by its height.
    void ShowCompactLayout();

    TDialogHeader Header;
    QLabel*& lblDialog = Header.lblDialog;
    QLabel*& lblDialogDescription = Header.lblDialogDescription;
    QLabel*& imgPanel = Header.imgPanel;
    QFrame* bvlBottom = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    bool FirstActivation() const { return m_firstActivation; }

protected:
    void FormCreate() override;
    void FormShow() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool m_firstActivation = false;
    bool m_dialogFirstShow = false;
    int m_dialogImage = -1;
};

class TDialogBaseWithStatusbarForm : public TRootForm {
    Q_OBJECT
public:
    explicit TDialogBaseWithStatusbarForm(QWidget* parent = nullptr, const QString& name = QString());

    QWidget* GetHeaderPanel() override;
    void AlignHeaderImage();
    void SetDialogImage(int index);
    int DialogImageIndex() const { return m_dialogImage; }

    TDialogHeader Header;
    QLabel*& lblDialog = Header.lblDialog;
    QLabel*& lblDialogDescription = Header.lblDialogDescription;
    QLabel*& imgPanel = Header.imgPanel;
    QFrame* pnlBottom = nullptr;
    QFrame* pnlBottomTop = nullptr;
    QFrame* bvlBottom = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    void changeEvent(QEvent* event) override;
    bool m_firstActivation = false;
    bool m_dialogFirstShow = false;
    int m_dialogImage = -1;
};

// The look of TDialogBaseForm (header, OK, Cancel) for windows outside the
// form framework (the about box): its own task-bar button and a stored
// placement, but no scaling and no read-only mode.
class TDialogBaseNoScaleForm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogBaseNoScaleForm(QWidget* parent = nullptr, const QString& name = QString());
    ~TDialogBaseNoScaleForm() override;
    void AlignHeaderImage();
    void SetDialogImage(int index);

    TDialogHeader Header;
    QLabel*& lblDialog = Header.lblDialog;
    QLabel*& lblDialogDescription = Header.lblDialogDescription;
    QLabel*& imgPanel = Header.imgPanel;
    QFrame* bvlBottom = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void savePlacement(const char* context);
    std::unique_ptr<TFormStorage> m_placement;
    bool m_firstShow = true;
};

// Header height of both dialog bases at 96 dpi.
constexpr int DialogHeaderHeight = 68;
