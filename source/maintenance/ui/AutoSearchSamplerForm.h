#pragma once
// The compilation search's options: the limits of the search, the
// compilation folder that receives the albums, and the run. The search and
// the application of the reviewed result are the merge engine's; they run on
// the main thread with the window responsive through the progress handler.
// The result goes to TAutoSearchSamplerResultForm for review first.
#include "core/ui/DialogBaseForm.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QSpinBox;
class TAutoSearchSamplerDetailList;
class TMerge;

class TAutoSearchSamplerForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TAutoSearchSamplerForm(QWidget* parent = nullptr);
    ~TAutoSearchSamplerForm() override;

    // The library view's side of a run, set by the owner: its list update
    // (true at the start, false at the end, also restoring its state) and
    // its transaction, opened before the result is applied. Unset, the
    // result is applied in a savepoint of the main connection.
    std::function<void(bool begin)> OnExplorerUpdate;
    std::function<void()> OnBeginTrans;
    // The result window's picture editor changed files: the owner commits.
    std::function<void()> OnPicturesChanged;

    // -1: the whole library.
    void SetRestrictFolder(int folderId) { m_folderId = folderId; }
    int RestrictFolder() const { return m_folderId; }
    void SetInfo(const QString& text);
    // True once a result was applied.
    bool ChangesApplied() const { return m_applied; }
    bool Running() const { return m_running; }

    QSpinBox *sMinAlbumCount = nullptr, *sMaxTrackCount = nullptr, *sMinLen = nullptr;
    QComboBox* cbSamplerFolder = nullptr;
    QPushButton* btNewFolder = nullptr;
    QPushButton* btHelp = nullptr;
    QCheckBox* cSuspend = nullptr;
    QLabel* lInfo = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Refills the target list with the compilation folders and selects the
    // folder (when it is one).
    void FillTargetFolders(int selectId);
    int TargetFolder() const;
    void NewFolder();
    void btnOKClick();
    // While a run goes on: stops it instead of closing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void btnCancelClick();
    void DoProgress(int position, int maximum);
    void DoStatus(const QString& text);
    void SaveSettings();
    bool ReviewAndApply(TAutoSearchSamplerDetailList& result);

    int m_folderId = -1;
    bool m_running = false;
    bool m_cancelled = false;
    bool m_applied = false;
    TMerge* m_merge = nullptr;
    QList<QPointer<QObject>> m_inputObjects;
    QList<int> m_inputStates;
};
