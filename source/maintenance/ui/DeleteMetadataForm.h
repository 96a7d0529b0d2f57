#pragma once
// Deletes metadata files (pictures, playlists, other side files that the
// library keeps as metadata rows) from the disk and the library, or only
// from the library. A preview counts the matching files while the user edits
// the options; the music files are never touched.
#include "core/ui/DialogBaseForm.h"

#include <QElapsedTimer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TMerge;
class TTimer;

class TDeleteMetadataForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TDeleteMetadataForm(QWidget* parent = nullptr);
    ~TDeleteMetadataForm() override;

    QCheckBox *cSelectDir = nullptr, *cDeletePic = nullptr, *cDeletePlaylist = nullptr, *cDeleteOther = nullptr, *cRemoveOnly = nullptr;
    QLineEdit *sDirectory = nullptr, *sFilter = nullptr;
    QPushButton *btSelect = nullptr, *btFilterAll = nullptr, *btShowFiles = nullptr, *btShowLow = nullptr;
    QLabel *lElapsed = nullptr, *lRemaining = nullptr, *lInfo = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    TTimer* updateInfoTimer = nullptr;

    // Presets the folder restriction's folder (the box stays unchecked).
    void SetDirectory(const QString& folder);
    QString BuildCondition() const;
    void UpdateControls();
    // The preview: counts the files the options choose; true when any.
    bool CountMatchingFiles();
    void OnTriggerUpdateInfoTimer();
    bool IsRunning() const { return m_running; }
    bool Deleted() const { return m_deleted; }
    static QString ReportFileName();

    void ShowProgress(int position, int maximum);
    void ShowTimes(double remaining, double elapsed);

public slots:
    void btnOKClick();
    void btnCancelClick();

    // Escape asks to cancel a running deletion rather than leave it.
    void reject() override;

protected:
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBusy(bool busy);
    void saveReport(const QStringList& lines);
    // One pass of the merge engine over the chosen files: a preview lists
    // them, otherwise they are deleted; false when the engine raised.
    bool runDeletion(bool previewOnly, QStringList& lines);
    bool m_running = false, m_deleted = false;
    TMerge* m_merge = nullptr;
    QElapsedTimer m_lastMove;
    QList<QWidget*> m_disabled;
};
