#pragma once
// "MD5-Summe neu berechnen": recalculates the checksums of the library's
// music files (only the missing ones, or all), shows the progress with the
// remaining time, saves the files that failed as "CalcMD5err.txt" and opens
// that list. The dialog can run again after a run ends.
#include "analysis/RecalcMD5Run.h"
#include "core/ui/DialogBaseForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class TMerge;
class TTimeEstimater;

class TRecalcMD5Form : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TRecalcMD5Form(QWidget* parent = nullptr);
    ~TRecalcMD5Form() override;

    void btnOKClick();
    void btnCancelClick();
    bool RunActive() const { return m_running; }
    const TRecalcMD5Outcome& LastOutcome() const { return m_outcome; }
    QString LastMessage() const { return m_message; }
    // Opens the saved error list; replaceable (tests).
    std::function<void(const QString& path)> OpenErrorFile;
    // Called with each progress step (tests cancel from here).
    std::function<void(int position, int maximum)> OnProgressStep;

    QLabel* Label1 = nullptr;
    QRadioButton* cMiss = nullptr;
    QRadioButton* cAll = nullptr;
    QCheckBox* cSuspend = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* lRemaining = nullptr;

protected:
    void FormCreate() override;
    bool FormCloseQuery() override;
    void done(int result) override;

private:
    void Progress(int position, int maximum);

    std::unique_ptr<TTimeEstimater> m_estimater;
    TMerge* m_merge = nullptr;
    double m_startMs = 0;
    bool m_running = false;
    TRecalcMD5Outcome m_outcome;
    QString m_message;
};
