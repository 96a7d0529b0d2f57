/*
 * Shows a failed web service call and lets the user, or a countdown, decide whether it is
 * repeated. FPRetryErrorHandler wraps the dialog as a callback: it opens a new form for an error
 * and turns the result into the abort flag. Accepted means retry, whether it came from the button
 * or from the timer; anything else means abort. m_remaining drives the display and also tells the
 * handler afterwards whether the countdown ran out.
 */
#include "online/ui/FPRetryForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/WindowTimer.h"

#include <QFont>
#include <QPointer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>

#include <memory>

namespace {
const char* const kSender = "TFPRetryForm";
}

TFPRetryForm::TFPRetryForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("FPRetryForm"))
{
    setWindowTitle(MmkTr("Webservice-Aufruf fehlgeschlagen"));
    lblDialog->setText(MmkTr("Webservice-Aufruf fehlgeschlagen"));
    lblDialogDescription->setText(MmkTr("Der Aufruf des Internet-Servers ist fehlgeschlagen. Dies kann an einer fehlenden "
                                        "Internetverbindung oder einer zu starken Auslastung des Servers liegen."));
    QFont bold = font();
    bold.setBold(true);
    Label1 = new QLabel(MmkTr("Fehlermeldung des Servers:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(bold);
    Label1->setGeometry(16, 80, 400, 16);
    mErrorA = new QPlainTextEdit(this);
    mErrorA->setObjectName(QStringLiteral("mErrorA"));
    mErrorA->setReadOnly(true);
    mErrorA->setGeometry(16, 100, 412, 170);
    Label3 = new QLabel(MmkTr("Neuer Versuch in:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(bold);
    Label3->setGeometry(16, 282, 150, 16);
    lRetryTimer = new QLabel(QStringLiteral("00:00:00"), this);
    lRetryTimer->setObjectName(QStringLiteral("lRetryTimer"));
    lRetryTimer->setGeometry(170, 282, 100, 16);
    btnOK->setText(MmkTr("&Wiederholen"));
    btnCancel->setText(MmkTr("Abbre&chen"));
    TimeoutTimer = new TTimer(this, 1000);
    TimeoutTimer->SetEnabled(false);
    TimeoutTimer->OnTimer = [this] { TimeoutTimerTimer(); };
    // Drops the connections the buttons already have to this dialog, so that a click runs only the
    // handlers connected below and does not close the dialog twice.
    disconnect(btnOK, nullptr, this, nullptr);
    disconnect(btnCancel, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TFPRetryForm::FormCreate()
{
    TDialogBaseForm::FormCreate();
    SetDialogImage(105);
    StartCountdown(CountdownSeconds);
}

// Switching on starts the countdown from the beginning. Switching off stops the timer but leaves
// m_remaining as it is, and the dialog then waits for the user.
void TFPRetryForm::SetAutoRetry(bool on)
{
    m_autoRetry = on;
    Label3->setVisible(on);
    lRetryTimer->setVisible(on);
    if (on)
        StartCountdown(CountdownSeconds);
    else
        TimeoutTimer->Stop();
}

void TFPRetryForm::AddError(const QString& text) { mErrorA->appendPlainText(text); }

QString TFPRetryForm::ErrorText() const { return mErrorA->toPlainText(); }

void TFPRetryForm::StartCountdown(int seconds)
{
    TimeoutTimer->Stop();
    m_start = seconds;
    SetRemaining(seconds);
    TimeoutTimer->Start();
}

void TFPRetryForm::SetRemaining(int seconds)
{
    // Never falls below zero, which the test for the end of the countdown relies on. 90 seconds
    // are shown as "00:01:30".
    m_remaining = qMax(0, seconds);
    lRetryTimer->setText(QTime(0, 0).addSecs(m_remaining).toString(QStringLiteral("HH:mm:ss")));
}

void TFPRetryForm::TimeoutTimerTimer()
{
    try {
        // Counts first and tests afterwards: from 3 the ticks show 2, 1 and 0, and the third one
        // accepts the dialog.
        SetRemaining(m_remaining - 1);
        if (m_remaining == 0) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("*** Lookup auto-resumed. Error was: ") + ErrorText());
            TimeoutTimer->Stop();
            done(QDialog::Accepted);
        }
    } catch (const std::exception& e) {
        // After an error the countdown stays stopped, so the failure is not repeated every second;
        // the buttons still work.
        TimeoutTimer->Stop();
        LogException(kSender, QStringLiteral("TimeoutTimerTimer"), &e);
    }
}

void TFPRetryForm::btnOKClick()
{
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("*** Lookup resumed. Error was: ") + ErrorText());
    TimeoutTimer->Stop();
    done(QDialog::Accepted);
}

void TFPRetryForm::btnCancelClick() { reject(); }

// Escape ends up here as well as the cancel button, so both are logged and both stop the timer.
void TFPRetryForm::reject()
{
    WriteLog(kSender, LOG_INFO, QStringLiteral("Lookup failed and was cancelled by user. Errormessage was: ") + ErrorText());
    TimeoutTimer->Stop();
    TDialogBaseForm::reject();
}

std::function<void(const QString& text, bool& abort)> FPRetryErrorHandler(QWidget* parent, std::function<void()> onCancel)
{
    // Shared by all copies of the returned handler, so the automatic retry is remembered from one
    // error to the next.
    auto autoRetried = std::make_shared<bool>(false);
    // Becomes null if the parent is destroyed before an error arrives; the dialog is then created
    // without a parent.
    QPointer<QWidget> owner(parent);
    return [autoRetried, owner, onCancel](const QString& text, bool& abort) {
        std::unique_ptr<TFPRetryForm> form(CreateMmkForm<TFPRetryForm>(owner.data()));
        form->AddError(text);
        // The countdown is offered until it has run out once. After that, further errors wait for
        // the user, so a lasting failure cannot repeat the call endlessly unattended.
        form->SetAutoRetry(!*autoRetried);
        const int result = form->exec();
        if (result == QDialog::Accepted) {
            // A click on the retry button before the end leaves seconds remaining, so it does not
            // use up the automatic retry.
            if (form->RemainingSeconds() == 0 && form->AutoRetry())
                *autoRetried = true;
            abort = false;
            return;
        }
        // Set before onCancel runs, so the abort holds whatever the callback does.
        abort = true;
        if (onCancel)
            RunLogged(onCancel);
    };
}
