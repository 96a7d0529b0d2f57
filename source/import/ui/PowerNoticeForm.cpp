/*
 * Counts down in a modal dialog before suspend or switch-off, and carries the action out when the
 * time runs out uncancelled. The timer's ticks drive m_left to zero and accept the dialog, while
 * the button rejects it; RunPowerActionAfterJob turns that result, or the answer of an installed
 * handler, into the call of TPowerSave.
 */
#include "import/ui/PowerNoticeForm.h"

#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/Translator.h"
#include "core/WindowTimer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const TTranslator Tr("TPowerNoticeForm");

std::function<bool(int)>& Handler()
{
    static std::function<bool(int)> handler;
    return handler;
}

} // namespace

TPowerNoticeForm::TPowerNoticeForm(QWidget* parent, int action, int seconds) : QDialog(parent), m_action(action), m_left(seconds)
{
    setObjectName(QStringLiteral("PowerNoticeForm"));
    setWindowTitle(QStringLiteral("Melomark"));
    auto* layout = new QVBoxLayout(this);
    lNotice = new QLabel(this);
    lNotice->setObjectName(QStringLiteral("lNotice"));
    lNotice->setWordWrap(true);
    layout->addWidget(lNotice);
    btCancel = new QPushButton(Tr("Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    layout->addWidget(btCancel, 0, Qt::AlignRight);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_timer = new TTimer(this, 1000);
    m_timer->OnTimer = [this] { Tick(); };
    m_timer->Start();
    resize(360, 110);
    showText();
}

void TPowerNoticeForm::showText()
{
    lNotice->setText(m_action == 2 ? Tr("Der Computer wird in %1 Sekunden heruntergefahren.").arg(m_left)
                                   : Tr("Der Energiesparmodus wird in %1 Sekunden aktiviert.").arg(m_left));
}

void TPowerNoticeForm::Tick()
{
    // With 60 seconds the text starts at 60 and last shows 1; the sixtieth tick reaches 0 and
    // accepts without showing it. The timer stops first so that no further tick comes in.
    if (--m_left <= 0) {
        m_timer->Stop();
        accept();
        return;
    }
    showText();
}

void SetPowerNoticeHandler(std::function<bool(int action)> handler)
{
    Handler() = std::move(handler);
}

bool RunPowerActionAfterJob(QWidget* parent, int action)
{
    // Other values, such as PowerNone (0), end here without a notice or log entry.
    if (action != 1 && action != 2)
        return false;
    bool go = false;
    if (Handler()) {
        go = Handler()(action);
    } else {
        TPowerNoticeForm notice(parent, action);
        // Escape or closing the window counts as a rejection too, so the action is then not run.
        go = notice.exec() == QDialog::Accepted;
    }
    if (!go) {
        WriteLog("TPowerNoticeForm", LOG_INFO, QStringLiteral("Power action cancelled by the user"));
        return false;
    }
    return action == 2 ? TPowerSave::PowerOff() : TPowerSave::Suspend();
}
