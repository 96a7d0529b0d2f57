#pragma once
// The dialog that rebuilds the library from a music archive: it asks for the
// archive's base folder and a confirmation on its first showing, runs the
// folder rescan with its progress and closes itself afterwards.
#include "core/ui/DialogBaseForm.h"

#include <QElapsedTimer>
#include <functional>

class QFontMetrics;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TTimer;

class TRescanFolderForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TRescanFolderForm(QWidget* parent = nullptr);

    // Set by the main window: commit the explorer's open edit before the run,
    // and rebuild its tree when the flow ends (in every case).
    std::function<void()> OnCommitPending;
    std::function<void()> OnRefreshTree;

    QLabel *lTask = nullptr, *lFolder = nullptr, *lCurrFile = nullptr, *Label15 = nullptr, *lElapsed = nullptr,
           *Label5 = nullptr, *lRemainig = nullptr;
    QProgressBar *ProgressBar = nullptr, *ProgressBarFolders = nullptr;
    QPlainTextEdit* mError = nullptr;
    TTimer* TimerStart = nullptr; // starts the flow once the dialog shows
    TTimer* TimerClose = nullptr; // 20 ms, closes the dialog with OK

    // Rebuilds the library from the archive below base (raises on failure).
    void RescanArchive(const QString& base);

    int FileCount() const { return m_files; }
    int FolderCount() const { return m_folders; }
    bool Succeeded() const { return m_succeeded; }

    // "...": a file name wider than width loses characters before its
    // extension, keeping at least its first ten.
    static QString ShortFileName(const QString& name, const QFontMetrics& fm, int width);

public slots:
    void FormActivate();
    void btnCancelClick();
    void btnOKClick() {}
    void TimerCloseTimer();

protected:
    void FormShow() override;

private:
    void showTimes();
    bool m_started = false;
    bool m_succeeded = false;
    bool m_running = false;
    int m_files = 0;
    int m_folders = 0;
    int m_folderMax = 0;
    QString m_lastFolder;
    QElapsedTimer m_clock;
};
