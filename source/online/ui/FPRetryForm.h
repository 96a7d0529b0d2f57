#pragma once
// "Webservice-Aufruf fehlgeschlagen": shown by the error handlers of web-service
// jobs when a request failed. Shows the server's error and counts down 180
// seconds; OK (retry) by button or when the countdown runs out, Cancel gives up.
#include "core/ui/DialogBaseForm.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class TTimer;

class TFPRetryForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TFPRetryForm(QWidget* parent = nullptr);

    // Appends a line to the error memo (before ShowModal).
    void AddError(const QString& text);
    int RemainingSeconds() const { return m_remaining; }
    // Off: no countdown, the dialog waits for the user.
    void SetAutoRetry(bool on);
    bool AutoRetry() const { return m_autoRetry; }
    QString ErrorText() const;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* mErrorA = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lRetryTimer = nullptr;
    TTimer* TimeoutTimer = nullptr;

    static constexpr int CountdownSeconds = 180;

    // Escape and closing the window give up as the cancel button does.
    void reject() override;

protected:
    void FormCreate() override;

private:
    void StartCountdown(int seconds);
    void SetRemaining(int seconds);
    void TimeoutTimerTimer();
    void btnOKClick();
    void btnCancelClick();

    int m_start = 0;
    int m_remaining = 0;
    bool m_autoRetry = true;
};

// The error handler of a fingerprint job (text, in/out abort flag) that shows
// the dialog: retry keeps the job going, Cancel sets the abort flag and calls
// onCancel (the owner stops the job). The countdown retries on its own only
// once per handler; later failures wait for the user, so that a dead service
// does not keep the job looping unattended.
std::function<void(const QString& text, bool& abort)> FPRetryErrorHandler(QWidget* parent,
                                                                          std::function<void()> onCancel = nullptr);
