#include "core/ui/ProgressForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/ProgramState.h"
#include "core/TextUtils.h"
#include "core/ui/FormScaling.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <vector>

namespace {

// A least-squares line through the last samples, corrected by the newest
// sample's distance from it.
class TLinearEstimater : public IProgressEstimater {
public:
    explicit TLinearEstimater(int capacity) : m_capacity(capacity) {}
    void Reset() override
    {
        m_values.clear();
        m_count = 0;
    }
    void AddValue(double x, double y) override
    {
        if (m_count == 0)
            m_first = {x, y};
        if (int(m_values.size()) < m_capacity)
            m_values.push_back({x, y});
        else
            m_values[m_count % m_capacity] = {x, y};
        m_last = {x, y};
        ++m_count;
    }
    int GetValueCount() const override { return m_count; }
    double GetEstimatedTime(double x) override
    {
        if (m_count == 0 || x == 0)
            return 0;
        const double ratio = m_last.x / x;
        if (ratio > 1)
            return m_first.y + x * (m_last.y - m_first.y) / m_last.x;
        return evaluate(x) + ratio * (m_last.y - evaluate(m_last.x));
    }
private:
    struct P {
        double x = 0, y = 0;
    };
    double evaluate(double x) const
    {
        const double n = double(m_values.size());
        if (n < 2)
            return 0;
        double sx = 0, sy = 0, sxy = 0, sxx = 0;
        for (const P& p : m_values) {
            sx += p.x;
            sy += p.y;
            sxy += p.x * p.y;
            sxx += p.x * p.x;
        }
        const double den = n * sxx - sx * sx;
        if (den == 0)
            throw std::domain_error("all samples at one position");
        const double b = (n * sxy - sx * sy) / den;
        const double a = (sy - b * sx) / n;
        return a + b * x;
    }
    int m_capacity;
    int m_count = 0;
    std::vector<P> m_values;
    P m_first, m_last;
};

TProgressEstimaterFactory& estimaterFactory()
{
    static TProgressEstimaterFactory f;
    return f;
}

TTimeSpanRounder& timeSpanRounder()
{
    static TTimeSpanRounder r;
    return r;
}

double roundTimeSpan(double elapsed, double total)
{
    if (const auto& r = timeSpanRounder())
        return r(elapsed, total);
    return std::round((total - elapsed) * 86400.0) / 86400.0;
}

double nowDays()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
    return double(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    return l;
}

} // namespace

std::function<double()> TProgressForm::Now = nowDays;

void SetProgressEstimaterFactory(TProgressEstimaterFactory factory)
{
    estimaterFactory() = std::move(factory);
}

void SetProgressTimeSpanRounder(TTimeSpanRounder rounder)
{
    timeSpanRounder() = std::move(rounder);
}

QString ReplaceHashMark(const QString& text, const QString& pattern)
{
    QString out = text;
    return out.replace(QLatin1Char('#'), pattern);
}

TProgressForm::TProgressForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Melomark"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    resize(312, 150);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(24, 24, 257, 17);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setMaximum(0);
    // The captions get room for wider fonts than the designed one.
    Label1 = label(this, "Label1", MmkTr("Verstrichen:"), QRect(24, 48, 76, 15));
    lElapsed = label(this, "lElapsed", QStringLiteral("00:00:00"), QRect(102, 48, 80, 15));
    Label2 = label(this, "Label2", MmkTr("Restzeit:"), QRect(24, 67, 76, 15));
    lRemaining = label(this, "lRemaining", QStringLiteral("00:00:00"), QRect(102, 67, 120, 15));
    lProgressInfo = label(this, "lProgressInfo", QString(), QRect(184, 48, 97, 15));
    lProgressInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cSuspend = new QCheckBox(this);
    cSuspend->setObjectName(QStringLiteral("cSuspend"));
    cSuspend->setGeometry(24, 96, 284, 17);
    btCancel = new QPushButton(MmkTr("Abbre&chen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(112, 117, 88, 25);
    btCancel->setCursor(Qt::BusyCursor);
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // FormCreate.
    ScaleForm(this, ScreenPixelsPerInch, 96, nullptr);
    m_estimater = estimaterFactory() ? estimaterFactory()() : std::make_unique<TLinearEstimater>(60);
    QString action;
    try {
        action = TPowerSave::GetActionCaption();
    } catch (const std::exception& e) {
        LogException("TProgressForm", QStringLiteral("GetActionCaption"), &e);
    }
    cSuspend->setText(MmkTr("Nach Beendigung: ") + action);
    cSuspend->setChecked(false);
    m_startTime = Now();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect g = geometry();
        g.moveCenter(s->availableGeometry().center());
        move(g.topLeft());
    }
    Timer1->start();
}

TProgressForm::~TProgressForm() = default;

void TProgressForm::SetProgress(int position, int maximum)
{
    try {
        if (maximum == 0 && m_lastMaximum > 0) {
            position = m_lastPosition;
            maximum = m_lastMaximum;
        } else {
            m_lastPosition = position;
            m_lastMaximum = maximum;
        }
        const QLocale loc;
        lProgressInfo->setText(position > 0 && maximum > 0
                                   ? loc.toString(qlonglong(position)) + QLatin1Char('/') + loc.toString(qlonglong(maximum))
                                   : QString());
        if (maximum != ProgressBar1->maximum()) {
            ProgressBar1->setMinimum(0);
            ProgressBar1->setMaximum(qMax(0, maximum));
            m_estimater->Reset();
        }
        ProgressBar1->setValue(qBound(ProgressBar1->minimum(), position, ProgressBar1->maximum()));
        QApplication::processEvents();
        const double now = Now();
        m_lastUpdate = now;
        const double elapsed = now - m_startTime;
        try {
            const int bar = ProgressBar1->value(), max = ProgressBar1->maximum();
            const double f = max == m_startPosition ? 0.0 : double(bar - m_startPosition) / double(max - m_startPosition);
            m_remaining = std::fabs(f) < 0.00001 ? -1.0 : elapsed / f - elapsed;
            if (elapsed > 0)
                m_estimater->AddValue(f * 100.0, elapsed);
            if (m_estimater->GetValueCount() > 10)
                m_remaining = m_estimater->GetEstimatedTime(100.0) - elapsed;
        } catch (...) {
            // No line fits the times yet: no estimate is shown.
            m_remaining = -1;
        }
    } catch (...) {
        // The display of progress never stops the job.
        LogCaught();
    }
}

void TProgressForm::Timer1Timer()
{
    try {
        const double now = Now();
        const double elapsed = now - m_startTime;
        lElapsed->setText(FormatDaysAndTime(elapsed));
        if (m_starting) {
            lRemaining->setText(QStringLiteral("---"));
            m_startPosition = ProgressBar1->value() < 0 ? 0 : ProgressBar1->value();
            if (elapsed > 1.0 / 86400.0) {
                // Progress counts from here: what was estimated before is void.
                m_starting = false;
                m_remaining = -1;
                m_lastUpdate = -1;
                m_estimater->Reset();
            }
            return;
        }
        double remaining = -1;
        if (m_remaining >= 0 && m_lastUpdate >= 0) {
            remaining = m_remaining - (now - m_lastUpdate);
            try {
                remaining = roundTimeSpan(elapsed, elapsed + remaining);
            } catch (...) {
                // No line fits the times yet: no estimate is shown.
                remaining = 0;
            }
            if (remaining < 0)
                remaining = 0;
        }
        if (remaining < 0)
            lRemaining->setText(QStringLiteral("---"));
        else if (remaining >= 1.0)
            lRemaining->setText(MmkTr(" > 1 Tag"));
        else
            lRemaining->setText(FormatElapsedDays(roundTimeSpan(elapsed, elapsed + remaining)));
    } catch (...) {
        LogCaught();
    }
}

void TProgressForm::btCancelClick()
{
    m_cancelled = true;
    if (m_onCancel) {
        btCancel->setEnabled(false);
        try {
            m_onCancel(this);
        } catch (...) {
            LogCaught();
        }
    }
}

void TProgressForm::closeEvent(QCloseEvent* event)
{
    if (!m_mayClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TProgressForm::reject()
{
    // Escape closes nothing while the job runs.
    if (m_mayClose)
        QDialog::reject();
}
