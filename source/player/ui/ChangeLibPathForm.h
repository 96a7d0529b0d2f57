#pragma once
// "Bibliothekspfad ändern": after the music collection moved, replaces the
// leading part of every stored file path in the library (no file is touched),
// with a live preview of the first 100 library paths. The main window opens
// it inside the explorer's transaction and commits afterwards. The playlist
// dialog (ChangePlaylistPathForm.h) is the same dialog over playlist files.
#include "core/ui/DialogBaseForm.h"
#include "player/PathChange.h"

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TTimer;

class TChangeLibPathForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TChangeLibPathForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ChangeLibPathForm"));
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

    QLabel* lblSource = nullptr;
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

    // The run, after the questions: every input but Cancel is off while it
    // lasts, and the result is shown.
    virtual void ExecuteChange();
    // Whether the source is a regular expression (no wildcard check then).
    virtual bool RegexMode() const { return false; }
    // The paths the preview shows, read once before the first show.
    virtual QStringList LoadPreviewPaths();
    // The preview row's new text, and whether the file it names exists.
    virtual QString PreviewNewPath(int row, const QString& old) const;
    virtual bool PreviewFileExists(int row, const QString& newPath) const;
    // Whether the row is shown, and whether it names a file (else it has no
    // file icon); every row is a shown path unless a dialog says otherwise.
    virtual bool PreviewRowShown(int, const QString&, const QString&) const { return true; }
    virtual bool PreviewRowIsPath(int) const { return true; }
    // Runs one change with the inputs off; false (the error shown) when it
    // failed. hideProgress: the result replaces the progress text and bar.
    bool RunChange(const std::function<void()>& run, bool hideProgress);
    void restartPreviewTimer();
    // Source and target taken from the edits.
    void takeInput();

    TPathChange m_change;
    QList<QWidget*> m_runInputs;

private:
    QStringList m_previewOld;
    bool m_firstShow = true;
    QString m_result;
};
