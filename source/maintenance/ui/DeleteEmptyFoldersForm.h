#pragma once
// The start dialog of the empty-folder search: start folder, check-only
// mode, orphaned files with their extension lists and write protection. It
// runs the search under the launcher's progress display and hands the ended
// job to the caller's finished handler.
#include "maintenance/ui/BackgroundLauncherDialogBaseForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TDeleteEmptyFolderThread;
class TMRUList;

class TDeleteEmptyFoldersForm : public TBackgroundLauncherDialogBaseForm {
    Q_OBJECT
public:
    explicit TDeleteEmptyFoldersForm(QWidget* parent = nullptr);
    ~TDeleteEmptyFoldersForm() override;

    QComboBox *sSourceDir = nullptr, *sDeleteable = nullptr, *sKeep = nullptr;
    QPushButton *SpeedButton1 = nullptr, *btSelectDir = nullptr, *btStd1 = nullptr, *btStd2 = nullptr;
    QCheckBox *ckOnlyCheck = nullptr, *ckDeleteOrphaned = nullptr, *ckIgnorereadOnly = nullptr, *ckDeleteFiles = nullptr,
              *ckKeepFiles = nullptr;

    using TFinished = std::function<void(TDeleteEmptyFolderThread* thread)>;
    using TStatus = std::function<void(const QString& text)>;
    void SetOnStatus(const TStatus& cb) { m_onStatus = cb; }
    void SetOnFinished(const TFinished& cb) { m_onFinished = cb; }
    // The option dependencies: the orphan options only with orphan deletion,
    // the lists editable only while their boxes are on.
    void UpdateControls();

    // The search this dialog started; it may go on in the background after
    // the dialog has closed (it frees itself at its end).
    TDeleteEmptyFolderThread* StartedThread() const { return m_started; }

    static QString DefaultDeleteExt();
    static QString DefaultKeepExt();

public slots:
    void btnOKClick();
    void btnCancelClick() override;

public:
    void ThreadTerminated(TMkThread* sender) override;

private:
    TStatus m_onStatus;
    TFinished m_onFinished;
    TDeleteEmptyFolderThread* m_started = nullptr;
    std::unique_ptr<TMRUList> m_mruSource, m_mruExt1, m_mruExt2;
    // The user's states of the three dependent boxes while they are disabled.
    bool m_userIgnore = false, m_userDelete = false, m_userKeep = true;
};
