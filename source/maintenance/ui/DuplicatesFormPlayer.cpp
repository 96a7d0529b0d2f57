// The duplicate explorer's player sliders: the position of the title that
// plays (moved by a 100 ms timer, a move by the user seeks) and the device
// volume (set 10 ms after a move, followed every 100 ms).
#include "maintenance/ui/DuplicatesForm.h"

#include "core/Logging.h"
#include "core/WindowTimer.h"

#include <QAction>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>

#include <cmath>

void TDuplicatesForm::buildSliders()
{
    ToolBarAudioPosition = new QToolBar(this);
    ToolBarAudioPosition->setObjectName(QStringLiteral("ToolBarAudioPosition"));
    auto slider = [this](QSlider*& s, const char* name, const QString& hint) {
        s = new QSlider(Qt::Horizontal, ToolBarAudioPosition);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, 100);
        s->setToolTip(hint);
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
            if (PlayerSetVolume)
                PlayerSetVolume(VolumeSlider->value());
        } catch (const std::exception&) {
            LogCaught();
        }
        MonitorVolumeTimer->Start();
    };
    MonitorVolumeTimer->OnTimer = [this] {
        try {
            const int v = PlayerVolume ? PlayerVolume() : -1;
            if (v < 0) {
                MonitorVolumeTimer->Stop();
                return;
            }
            if (v != VolumeSlider->value()) {
                const QSignalBlocker block(VolumeSlider);
                VolumeSlider->setValue(v);
            }
        } catch (const std::exception&) {
            LogCaught();
        }
    };
    connect(VolumeSlider, &QSlider::valueChanged, this, [this] {
        MonitorVolumeTimer->Stop();
        ChangeVolumeTimer->Stop();
        ChangeVolumeTimer->Start();
    });
    connect(PositionSlider, &QSlider::valueChanged, this, [this](int value) {
        if (m_positionBusy || !PlayerPosition || !PlayerSeek)
            return;
        qint64 position = 0, length = 0;
        if (PlayerPosition(position, length) && length > 0)
            PlayerSeek(std::llround(double(length) * value / 100.0));
    });
    if (PlayerVolume) {
        const QSignalBlocker block(VolumeSlider);
        VolumeSlider->setValue(std::max(0, PlayerVolume()));
    }
    MonitorVolumeTimer->Start();
}

void TDuplicatesForm::audioRefresh()
{
    try {
        qint64 position = 0, length = 0;
        if (!PlayerPosition || !PlayerPosition(position, length) || length <= 0) {
            AudioRefreshTimer->Stop();
            return;
        }
        m_positionBusy = true;
        PositionSlider->setValue(int(std::lround(double(position) / double(length) * 100.0)));
        m_positionBusy = false;
    } catch (const std::exception& e) {
        m_positionBusy = false;
        AudioRefreshTimer->Stop();
        LogException("TDuplicatesForm", QStringLiteral("AudioRefreshTimerTimer"), &e);
        if (StopPlaying)
            RunLogged([this] { StopPlaying(); });
    }
}
