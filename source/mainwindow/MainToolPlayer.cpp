/*
 * Lends the main player to a tool window and gives it back afterwards. The first Play saves the
 * main player's state, later plays only change the title, and HandBack restores the saved title or
 * stops.
 */
#include "mainwindow/MainToolPlayer.h"

#include "mainwindow/MainPlayer.h"
#include "player/BassAccess.h"

void TMainToolPlayer::Play(const QString& fileName)
{
    TMainPlayer* p = player();
    if (!p)
        return;
    // Saving again on a second Play would overwrite the user's title with the pre-listened one.
    if (!m_saved) {
        p->SavePlayerState();
        m_saved = true;
    }
    p->PlayFile(fileName);
}

void TMainToolPlayer::TogglePause()
{
    if (TMainPlayer* p = player())
        p->TogglePause();
}

bool TMainToolPlayer::Position(TPosition& position) const
{
    TMainPlayer* p = player();
    if (!p || !p->Bass() || !(p->IsPlaying() || p->IsPaused()))
        return false;
    position.Bytes = p->BytePosition();
    position.LengthBytes = qint64(p->Bass()->GetLengthBytes(0));
    position.Days = p->Bass()->GetPosition(0);
    position.LengthDays = p->Bass()->GetSongLength(0);
    return true;
}

void TMainToolPlayer::Seek(qint64 bytes)
{
    if (TMainPlayer* p = player(); p && p->Bass())
        p->Bass()->SetPositionBytes(0, bytes);
}

int TMainToolPlayer::Volume() const
{
    TMainPlayer* p = player();
    // -1 means there is no player or audio layer, which a volume of 0 could not express.
    return p && p->Bass() ? p->Volume() : -1;
}

void TMainToolPlayer::SetVolume(int volume)
{
    if (TMainPlayer* p = player())
        p->SetVolume(volume);
}

void TMainToolPlayer::HandBack()
{
    TMainPlayer* p = player();
    if (!p)
        return;
    // With nothing remembered the pre-listened title must not play on: the
    // saved state brings back only a title that played before.
    if (m_saved && p->WasPlaying)
        p->RestorePlayerState();
    else
        p->StopPlaying();
    // The next Play then starts a new loan and saves afresh.
    m_saved = false;
}
