#pragma once
// The modal progress window of long jobs that run on the main thread: a bar
// with position and maximum as text, the elapsed and the remaining time, a
// cancel button and the check box that asks for the power action at the end.
#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// What the window needs of the time estimator (samples of percent done and
// elapsed days; the estimated elapsed days at a given percentage).
class IProgressEstimater {
public:
    virtual ~IProgressEstimater() = default;
    virtual void Reset() = 0;
    virtual void AddValue(double x, double y) = 0;
    virtual int GetValueCount() const = 0;
    virtual double GetEstimatedTime(double x) = 0;
};
// The data model installs its estimator (linear model, 60 samples); until then
// a plain least-squares line over the last 60 samples serves.
using TProgressEstimaterFactory = std::function<std::unique_ptr<IProgressEstimater>()>;
void SetProgressEstimaterFactory(TProgressEstimaterFactory factory);
// Rounds a remaining time for display (elapsed and total in days; answers
// days). Until the data model installs its rounding, whole seconds.
using TTimeSpanRounder = std::function<double(double elapsed, double total)>;
void SetProgressTimeSpanRounder(TTimeSpanRounder rounder);

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);
    ~TProgressForm() override;

    void SetProgress(int position, int maximum);
    void SetCanClose(bool value) { m_mayClose = value; }
    void SetOnCancel(std::function<void(TProgressForm*)> handler) { m_onCancel = std::move(handler); }
    bool Cancelled() const { return m_cancelled; }
    // The clock (days since 1899-12-30); tests step it.
    static std::function<double()> Now;
    // The once-a-second update of the time labels.
    void Timer1Timer();
    double RemainingEstimate() const { return m_remaining; }

    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lElapsed = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lRemaining = nullptr;
    QLabel* lProgressInfo = nullptr;
    QCheckBox* cSuspend = nullptr;
    QPushButton* btCancel = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void btCancelClick();

    bool m_cancelled = false, m_mayClose = false, m_starting = true;
    std::function<void(TProgressForm*)> m_onCancel;
    int m_lastPosition = -1, m_lastMaximum = -1, m_startPosition = 0;
    double m_startTime = 0, m_lastUpdate = -1, m_remaining = -1;
    std::unique_ptr<IProgressEstimater> m_estimater;
};

// Every "#" of the text replaced by the pattern.
QString ReplaceHashMark(const QString& text, const QString& pattern);
