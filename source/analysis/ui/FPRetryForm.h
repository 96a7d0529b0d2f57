#pragma once
// "Webservice-Aufruf fehlgeschlagen": shown by the error handlers of web-service
// jobs when a request failed. Shows the server's error and counts down 180
// seconds; OK (retry) by button or when the countdown runs out, Cancel gives up.
#include "core/ui/DialogBaseForm.h"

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
    QString ErrorText() const;

    QLabel* Label1 = nullptr;
    QPlainTextEdit* mErrorA = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lRetryTimer = nullptr;
    TTimer* TimeoutTimer = nullptr;

    static constexpr int CountdownSeconds = 180;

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
};
