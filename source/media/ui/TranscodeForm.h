#pragma once
// "Musikdateien transcodieren": converts the titles handed over into one
// target format next to their files (TInPlaceTranscode), with progress,
// elapsed and remaining time, and a report of what was skipped or failed.
#include "core/ui/DialogBaseForm.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class TEncoderPages;
class TInPlaceTranscode;
class TTimer;

class TTranscodeForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TTranscodeForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("TranscodeForm"));
    ~TTranscodeForm() override;

    // Filled by the caller before the dialog is shown.
    QList<int> TrackIDs;
    QLabel* lInfo = nullptr;
    // The library explorer's part: commit its savepoint after each recorded
    // file, and refresh a title in the file-system view.
    std::function<void()> OnCommitSavepoint;
    std::function<void(int trackId)> OnRefreshTrack;
    // Something was converted (for the caller, after the dialog).
    bool ConvertedAnything() const { return m_convertedAnything; }
    bool Busy() const { return m_busy; }

    TEncoderPages* Pages = nullptr;
    QCheckBox* cKeepOriginalFiles = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* lStatus = nullptr;
    QLabel* lElapsed = nullptr;
    QLabel* lRemaining = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* btnLog = nullptr;
    TTimer* ProgressTimer = nullptr;

    void btnOKClick();
    void btnCancelClick();
    void btnLogClick();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void reject() override;

private:
    void UpdateTimes();
    void SetTimes(double elapsed, double remaining);

    std::unique_ptr<TInPlaceTranscode> m_run;
    bool m_busy = false;
    bool m_convertedAnything = false;
    bool m_infoShown = false;
};
