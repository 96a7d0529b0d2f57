#pragma once
// "Bibliothekspfad ändern": after the music collection moved, replaces the
// leading part of every stored file path in the library (no file is touched),
// with a live preview of the first 100 library paths. The main window opens
// it inside the explorer's transaction and commits afterwards.
#include "core/ui/DialogBaseForm.h"
#include "player/PathChange.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TTimer;

class TChangeLibPathForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TChangeLibPathForm(QWidget* parent = nullptr);
    ~TChangeLibPathForm() override;

    void btnOKClick();
    void btnCancelClick();
    void UpdatePreview();
    bool Running() const { return m_change.Running; }
    int ChangeCount() const { return m_change.ChangeCount; }
    QString ResultText() const { return m_result; }
    // The preview rows as shown: old path, new path, whether the new one exists.
    struct TPreviewRow {
        QString Old;
        QString New;
        bool Exists = false;
    };
    QList<TPreviewRow> PreviewRows() const;

    QLineEdit* sSource = nullptr;
    QLineEdit* sTarget = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTreeWidget* Preview = nullptr;
    TTimer* ShowPreviewTimer = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void executeChange();
    void restartPreviewTimer();

    TPathChange m_change;
    QStringList m_previewOld;
    bool m_firstShow = true;
    QString m_result;
};
