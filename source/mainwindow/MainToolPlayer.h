#pragma once
// The tool windows' player: the main window's player behind the small
// interface they hold. The player is looked up on each call, so a window that
// outlives the main window's player does nothing instead of touching it.
#include "player/ToolPlayer.h"

#include <functional>

class TMainPlayer;

class TMainToolPlayer : public TToolPlayer {
public:
    explicit TMainToolPlayer(std::function<TMainPlayer*()> player) : m_player(std::move(player)) {}

    void Play(const QString& fileName) override;
    void TogglePause() override;
    bool Position(TPosition& position) const override;
    void Seek(qint64 bytes) override;
    int Volume() const override;
    void SetVolume(int volume) override;
    void HandBack() override;

private:
    TMainPlayer* player() const { return m_player ? m_player() : nullptr; }
    std::function<TMainPlayer*()> m_player;
    // The main player's state was saved by the first play and not yet given back.
    bool m_saved = false;
};
