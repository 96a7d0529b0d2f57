/*
 * Holds the display state of the status bar, progress bar and balloon as plain data, and calls
 * OnChanged so that the window can redraw from it. Status texts pass through prefix rules and a
 * timer that blinks them. Progress calls pass through a run detector, a delay before the bar shows
 * and a paint throttle. Hints are probed after start-up, and a stored flag keeps each from showing
 * again.
 */
#include "mainwindow/StatusModel.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "database/DatabaseFile.h"
#include "database/Query.h"

#include <QCoreApplication>
#include <cmath>

namespace {
const char* const kSender = "TMainForm";
const QString kSettings = QStringLiteral("Settings");

const TTranslator tr("TMainForm");
} // namespace

// Follows the current floating-point rounding mode, to-nearest-even by default: 2.5 gives 2 and
// 3.5 gives 4, where std::round would give 3 and 4.
int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

// Status text ------------------------------------------------------------

TStatusModel::TStatusModel() : m_flash(std::make_unique<TTimer>(nullptr, 300))
{
    m_flash->OnTimer = [this] { flashTimer(); };
}

TStatusModel::~TStatusModel() = default;

void TStatusModel::SetPanel(int i, const QString& text)
{
    // An unchanged text returns here too, which spares the window a repaint.
    if (i < 0 || i >= PanelCount || m_panels[i] == text)
        return;
    m_panels[i] = text;
    if (OnChanged)
        RunLogged([this] { OnChanged(); });
}

bool TStatusModel::Flashing() const { return m_flash->Enabled(); }

void TStatusModel::ShowStatus(const QString& text)
{
    // Any new status ends a running flash; otherwise its next tick would write the old text over
    // the new one.
    m_flash->Stop();
    QString rest = text;
    if (rest.startsWith(QLatin1Char('!'))) {
        rest.remove(0, 1);
        m_flashText = rest;
        // The text stands for 1500 ms, then twelve ticks alternate between blank (200 ms) and text
        // (300 ms), giving six blinks if nothing else writes to the panel.
        m_flashTag = 12;
        m_flash->SetInterval(1500);
        m_flash->Start();
    }
    if (rest.startsWith(QLatin1Char('*'))) {
        // Clears only the text it names, without a repaint.
        if (m_panels[1] == rest.mid(1))
            m_panels[1].clear();
        return;
    }
    SetPanel(1, rest.left(500));
}

void TStatusModel::flashTimer()
{
    m_flash->Stop();
    if (m_flashTag <= 0)
        return;
    --m_flashTag;
    // The panel's own content decides which half of the blink comes next. Requiring a tag above 0
    // makes the last tick, from 1 to 0, show the text, so a flash never ends on a blank panel.
    if (!m_panels[1].isEmpty() && m_flashTag > 0) {
        SetPanel(1, QString());
        m_flash->SetInterval(200);
    } else {
        SetPanel(1, m_flashText);
        m_flash->SetInterval(300);
    }
    m_flash->Start();
}

void TStatusModel::OnShowPath(const QString& text)
{
    // The flag starts out true and is only ever cleared, so just the first path is dropped and the
    // panel keeps what it shows.
    if (m_skipNextShowPath) {
        m_skipNextShowPath = false;
        return;
    }
    SetPanel(1, text);
}

// Progress --------------------------------------------------------------

void TProgressModel::endRun()
{
    m_visible = false;
    // Also called for a run too short to have shown its bar, so the hook has to cope with having
    // had no StoreEnabled before it.
    if (RestoreEnabled)
        RunLogged([this] { RestoreEnabled(); });
    // With the maximum back at 0, the next call with a positive maximum counts as a new run.
    m_min = m_max = 0;
}

void TProgressModel::ShowProgress(int position, int maximum)
{
    try {
        if (position < 0) {
            endRun();
            if (EnableActions)
                EnableActions();
            if (OnChanged)
                OnChanged();
            return;
        }
        const qint64 now = WindowClockNowMs();
        bool changed = false;
        // A new maximum rescales a bar that is already showing, but restarts the clock and the
        // position while it is still hidden.
        if (maximum != m_max) {
            if (m_visible) {
                m_max = qMax(0, maximum);
                m_position = qBound(m_min, position, qMax(m_min, m_max));
            } else {
                m_min = 0;
                m_position = 0;
                m_startTime = now;
                m_paintTime = -1;
                m_max = qMax(0, maximum);
            }
            changed = true;
        }
        // The first and last steps never open the bar: with a maximum of 100, only positions 1 to
        // 98 can.
        if (!m_visible && maximum > 2 && position > 0 && position < maximum - 1) {
            const qint64 lasted = now - m_startTime;
            const double done = double(position) / double(maximum);
            // Slow starters show early: 20 of 100 after 330 ms is enough, while 50 of 100 has to
            // wait until 750 ms, so short jobs finish without a bar.
            if ((done <= 0.33 && lasted >= 330) || lasted >= 750) {
                m_visible = true;
                if (StoreEnabled)
                    RunLogged([this] { StoreEnabled(); });
                // The bar starts almost empty.
                m_min = qMax(0, position - 1);
                changed = true;
            }
        }
        // Placed before the throttle, so messages are also processed on calls that paint nothing.
        if (Locked && Locked() && ProcessMessages)
            ProcessMessages();
        // After a paint at 1000 ms, calls up to 1050 ms are skipped, except the one that reaches
        // the maximum, so the bar is seen to fill. A changed range is still reported.
        if (m_paintTime >= 0 && now - m_paintTime <= 50 && position != maximum) {
            if (changed && OnChanged)
                OnChanged();
            return;
        }
        m_paintTime = now;
        m_position = qBound(m_min, qMax(0, position), qMax(m_min, m_max));
        if (OnChanged)
            OnChanged();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ShowProgress"), &e);
        endRun();
        if (OnChanged)
            RunLogged([this] { OnChanged(); });
    }
}

void TProgressModel::ShowPartProgress(int position, int maximum)
{
    if (maximum <= 0 || PartCount <= 0)
        return;
    // PartIndex counts from 1. Halfway through part 2 of 4 gives 12.5 + 25 = 37.5, which rounds to
    // 38 on the common scale of 100.
    const double p = double(position) / double(maximum) * 100.0 / double(PartCount) + double(PartIndex - 1) / double(PartCount) * 100.0;
    ShowProgress(RoundHalfEven(p), 100);
}

// Balloons and first-use hints ---------------------------------------------

THintModel::THintModel() : m_hints(std::make_unique<TTimer>(nullptr, 800)), m_hide(std::make_unique<TTimer>(nullptr, 60000))
{
    TrackCount = [] { return GetNumberOfTracks(); };
    UncommittedTracks = [] { return GetNumberOfUncommittedTracks(true); };
    m_hints->OnTimer = [this] {
        // Stopped first, so the hints are tried once per start. There is only one balloon: if both
        // hints applied, the commit hint would replace the import hint.
        m_hints->Stop();
        RunLogged([this] { ShowImportHint(); });
        RunLogged([this] { ShowCommitHint(); });
    };
    m_hide->SingleShot = true;
    m_hide->OnTimer = [this] { HideBalloon(); };
}

THintModel::~THintModel() = default;

void THintModel::ShowBalloonHint(const QString& title, const QString& text, int visibleMs, const QString& kind)
{
    m_balloon = TBalloon{kind, title, text, visibleMs, true};
    // A zero or negative time becomes 1 ms, so the balloon still gets hidden by the timer.
    m_hide->Start(qMax(1, visibleMs));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Balloon hint: %1").arg(title));
    if (OnChanged)
        OnChanged();
}

void THintModel::HideBalloon()
{
    if (!m_balloon.Visible)
        return;
    m_balloon.Visible = false;
    m_hide->Stop();
    if (OnChanged)
        OnChanged();
}

void THintModel::StartHintTimer() { m_hints->Start(); }

void THintModel::ShowImportHint()
{
    if (RegistryReadIntegerDefault(kSettings, QStringLiteral("FirstImportHint"), 1) == 0)
        return;
    // With tracks in the library the flag stays untouched, so the hint can still appear at a later
    // start with an empty one.
    if (!TrackCount || TrackCount() != 0)
        return;
    RegistryWriteInteger(kSettings, QStringLiteral("FirstImportHint"), 0);
    ShowBalloonHint(tr("Hinweis"),
                    tr("Um mit Melomark arbeiten zu können, \nmüssen Sie zunächst Musikdateien importieren.\n"
                       "Den Assistenten zum Importieren\nkönnen Sie über diesen Knopf starten."),
                    30000, QStringLiteral("import"));
}

void THintModel::ShowCommitHint()
{
    if (RegistryReadIntegerDefault(kSettings, QStringLiteral("FirstCommitHint"), 1) == 0)
        return;
    if (!UncommittedTracks || UncommittedTracks() <= 0)
        return;
    RegistryWriteInteger(kSettings, QStringLiteral("FirstCommitHint"), 0);
    ShowBalloonHint(tr("Hinweis"), tr("Übernehmen Sie alle Änderungen, indem Sie \nden Assistenten zur Übernahme starten."), 30000,
                    QStringLiteral("commit"));
}
