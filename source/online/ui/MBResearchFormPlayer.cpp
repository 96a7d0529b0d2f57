// The research window's player sliders: the position of the title that
// plays in the main player (a 100 ms timer; a move by the user seeks) and
// the output volume (set 10 ms after a move, followed every 100 ms).
#include "online/ui/MBResearchForm.h"

#include "core/Logging.h"
#include "core/WindowTimer.h"

#include <QAction>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>

#include <cmath>

void TMBResearchForm::buildSliders()
{
    // Both sliders run from 0 to 100 and refuse the focus, so using them does not take the
    // keyboard from the lists.
    auto slider = [this](QSlider*& s, const char* name, const QString& hint) {
        s = new QSlider(Qt::Horizontal, ToolBarAudioPosition);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, 100);
        s->setToolTip(hint);
        s->setFocusPolicy(Qt::NoFocus);
        s->setFixedWidth(110);
        ToolBarAudioPosition->addWidget(s);
    };
    slider(VolumeSlider, "VolumeSlider", tr("Lautstärke"));
    slider(PositionSlider, "PositionSlider", tr("Position"));
    AudioRefreshTimer = new TTimer(this, 100);
    AudioRefreshTimer->OnTimer = [this] { audioRefresh(); };
    ChangeVolumeTimer = new TTimer(this, 10);
    ChangeVolumeTimer->SingleShot = true;
    MonitorVolumeTimer = new TTimer(this, 100);
    ChangeVolumeTimer->OnTimer = [this] {
        try {
            // A negative volume means that there is none to control, so the slider's value is not
            // sent.
            if (Player.SetVolume && Player.Volume && Player.Volume() >= 0)
                Player.SetVolume(VolumeSlider->value());
        } catch (const std::exception& e) {
            // A volume the device did not take is not worth a message: the
            // monitor shows the device's volume again.
            LogException("TMBResearchForm", QStringLiteral("ChangeVolumeTimerTimer"), &e);
        }
        MonitorVolumeTimer->Start();
    };
    MonitorVolumeTimer->OnTimer = [this] {
        try {
            const int v = Player.Volume ? Player.Volume() : -1;
            // Without a volume the monitor ends itself; the next move of the slider starts it
            // again.
            if (v < 0) {
                MonitorVolumeTimer->Stop();
                return;
            }
            if (v != VolumeSlider->value()) {
                // Blocked signals keep this update from looking like a user's move, which would
                // send the volume back to the player.
                const QSignalBlocker block(VolumeSlider);
                VolumeSlider->setValue(v);
            }
        } catch (const std::exception& e) {
            LogException("TMBResearchForm", QStringLiteral("MonitorVolumeTimerTimer"), &e);
            MonitorVolumeTimer->Stop();
        }
    };
    connect(VolumeSlider, &QSlider::valueChanged, this, [this] {
        // While the user drags, the monitor must not pull the slider back to the old volume. Each
        // move restarts the 10 ms timer, so only the last value of a quick series is sent.
        MonitorVolumeTimer->Stop();
        ChangeVolumeTimer->Stop();
        ChangeVolumeTimer->Start();
    });
    connect(PositionSlider, &QSlider::valueChanged, this, [this](int value) {
        if (m_positionBusy || !Player.Position || !Player.Seek)
            return;
        qint64 position = 0, length = 0;
        // The slider is a percentage of the length: at a length of 240000, a value of 25 seeks to
        // 60000.
        if (Player.Position(position, length) && length > 0)
            Player.Seek(std::llround(double(length) / 100.0 * value));
    });
}

void TMBResearchForm::audioRefresh()
{
    try {
        qint64 position = 0, length = 0;
        // When nothing plays, the timer stops itself; Play starts it again.
        if (!Player.Position || !Player.Position(position, length) || length <= 0) {
            AudioRefreshTimer->Stop();
            return;
        }
        // Marks the move as the timer's own. Without the flag, each tick would seek to the rounded
        // percentage and make the playback jump.
        m_positionBusy = true;
        PositionSlider->setValue(int(std::lround(double(position) / double(length) * 100.0)));
        m_positionBusy = false;
    } catch (const std::exception& e) {
        // The exception may have skipped the reset above, and a flag left set would block seeking
        // for good.
        m_positionBusy = false;
        AudioRefreshTimer->Stop();
        LogException("TMBResearchForm", QStringLiteral("AudioRefreshTimerTimer"), &e);
        if (Player.Stop)
            RunLogged([this] { Player.Stop(); });
    }
}
