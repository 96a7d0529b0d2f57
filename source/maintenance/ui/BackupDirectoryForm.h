/*
 * Declares a dialog that holds its controls as public pointers, null until the constructor builds
 * them, and keeps the run and its state private. A backup goes from btnOKClick through statusText
 * and progress to finished, all on the stack of one click.
 */
#pragma once
// The backup wizard: source and target, what is saved beside the copy, the
// protocol and what happens afterwards; the run itself is TBackupRun.
#include "core/ui/DialogBaseForm.h"
#include "maintenance/BackupRun.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TBackupDirectoryForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TBackupDirectoryForm(QWidget* parent = nullptr);
    ~TBackupDirectoryForm() override;

    QTabWidget* PageControl = nullptr;
    QWidget *tsSettings = nullptr, *tsOptions = nullptr, *TabSheet1 = nullptr, *tsProgress = nullptr;
    QComboBox *cbSource = nullptr, *cbTarget = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *btShowProtocol = nullptr;
    QCheckBox *cCompOnlySizeAndDate = nullptr, *cIgnoreReadOnlyFlag = nullptr, *cRemoveEmptyDir = nullptr,
              *cRemoveOrphaned = nullptr, *cCheckFreeDiskSpace = nullptr, *cBackupTags = nullptr, *cBackupStats = nullptr,
              *cBackupTitleStats = nullptr, *cAutoCalcMD5 = nullptr, *cBackupLastPlayed = nullptr,
              *cBackupDatabase = nullptr, *cLogAdded = nullptr, *cLogUnchanged = nullptr, *cLogDeleted = nullptr,
              *cLogErrors = nullptr, *cLogOverwritten = nullptr;
    QRadioButton *cLrtNone = nullptr, *cLrtSuspend = nullptr, *cLrtShutdown = nullptr;
    QLabel *lProgress = nullptr, *lRemaining = nullptr, *lTotal = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* mProgress = nullptr;

    bool Running() const { return m_running; }
    // Shows the state of the latest run; the next start works on the same object, so copy what has
    // to outlast it.
    const TBackupRun& LastRun() const { return m_run; }

public slots:
    void btnOKClick();
    void btnCancelClick();
    void btShowProtocolClick();
    void Button1Click();
    void Button2Click();
    void cBackupTitleStatsClick();

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;

private:
    void loadOptions();
    TBackupOptions collectOptions() const;
    void statusText(const QString& text);
    void progress(int position, int maximum);
    void finished();

    TBackupRun m_run;
    // True from just before Run until finished or the error path; btnOKClick, btnCancelClick and
    // FormCloseQuery all decide by it.
    bool m_running = false;
    // Set when the user confirms a cancel and cleared at the next start, not at the end of the
    // run.
    bool m_cancelAsked = false;
};
