// The duplicate explorer's player sliders: the position of the title that
// plays (moved by a 100 ms timer, a move by the user seeks) and the device
// volume (set 10 ms after a move, followed every 100 ms), both through the
// tool player the owner lends.
#include "maintenance/ui/DuplicatesForm.h"

#include "core/Logging.h"
#include "core/WindowTimer.h"

#include <QAction>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolBar>

#include <cmath>

// Creates the tool bar with both sliders and connects them with three timers. Volume moves stop
// the monitor, wait in ChangeVolumeTimer and start the monitor again once the volume is set.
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
    // Fires once per start. As each move starts it again, a fast drag ends in few calls to the
    // player instead of one per step.
    ChangeVolumeTimer->SingleShot = true;
    MonitorVolumeTimer = new TTimer(this, 100);
    ChangeVolumeTimer->OnTimer = [this] {
        try {
            if (m_player)
                m_player->SetVolume(VolumeSlider->value());
        } catch (const std::exception&) {
            LogCaught();
        }
        // Started again also after an error, otherwise the slider would stop following the player.
        MonitorVolumeTimer->Start();
    };
    MonitorVolumeTimer->OnTimer = [this] {
        try {
            const int v = m_player ? m_player->Volume() : -1;
            // No player or a negative volume ends the monitoring; SetPlayer or the next volume
            // move starts it again.
            if (v < 0) {
                MonitorVolumeTimer->Stop();
                return;
            }
            if (v != VolumeSlider->value()) {
                // Without the block this setValue would count as a user's move and send the volume
                // straight back to the player.
                const QSignalBlocker block(VolumeSlider);
                VolumeSlider->setValue(v);
            }
        } catch (const std::exception&) {
            LogCaught();
        }
    };
    connect(VolumeSlider, &QSlider::valueChanged, this, [this] {
        // The monitor has to pause, or it would pull the slider back to the old volume before the
        // new one is set.
        MonitorVolumeTimer->Stop();
        ChangeVolumeTimer->Stop();
        ChangeVolumeTimer->Start();
    });
    connect(PositionSlider, &QSlider::valueChanged, this, [this](int value) {
        // audioRefresh moves this slider too; m_positionBusy keeps those moves from becoming
        // seeks.
        if (m_positionBusy || !m_player)
            return;
        TToolPlayer::TPosition position;
        // The slider counts in percent of the bytes: 25 in a length of 10,000,000 seeks to
        // 2,500,000.
        if (m_player->Position(position) && position.LengthBytes > 0)
            m_player->Seek(std::llround(double(position.LengthBytes) * value / 100.0));
    });
    MonitorVolumeTimer->Start();
}

void TDuplicatesForm::SetPlayer(TToolPlayer* player)
{
    m_player = player;
    // An owned player is released once another one, or none, takes its place.
    if (m_ownedPlayer.get() != player)
        m_ownedPlayer.reset();
    // The volume slider starts at the player's volume and follows it.
    if (m_player) {
        const QSignalBlocker block(VolumeSlider);
        VolumeSlider->setValue(std::max(0, m_player->Volume()));
        MonitorVolumeTimer->Start();
    }
}

void TDuplicatesForm::SetPlayer(std::unique_ptr<TToolPlayer> player)
{
    TToolPlayer* p = player.get();
    // Stored before the other overload runs, which then finds the same pointer and does not
    // release it.
    m_ownedPlayer = std::move(player);
    SetPlayer(p);
}

// Shows the playing position as a percentage. The timer stops itself when there is no player,
// position or length.
void TDuplicatesForm::audioRefresh()
{
    try {
        TToolPlayer::TPosition position;
        if (!m_player || !m_player->Position(position) || position.LengthBytes <= 0) {
            AudioRefreshTimer->Stop();
            return;
        }
        m_positionBusy = true;
        PositionSlider->setValue(int(std::lround(double(position.Bytes) / double(position.LengthBytes) * 100.0)));
        m_positionBusy = false;
    } catch (const std::exception& e) {
        // Cleared here as well, since a flag left set would make the slider ignore the user.
        m_positionBusy = false;
        AudioRefreshTimer->Stop();
        LogException("TDuplicatesForm", QStringLiteral("AudioRefreshTimerTimer"), &e);
        if (m_player)
            RunLogged([this] { m_player->HandBack(); });
    }
}
