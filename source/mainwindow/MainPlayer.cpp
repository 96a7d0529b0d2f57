/*
 * Passes playback commands to channel 0 of the audio layer and keeps just enough memory to undo a
 * mute, a session lock or an interruption. The playing state is not cached but asked for on each
 * call. Commands notify through changed() after acting, so a listener that queries the player sees
 * the new state. SavePlayerState and RestorePlayerState work as a pair through WasPlaying, which a
 * completed restore or a stop clears.
 */
#include "mainwindow/MainPlayer.h"

#include "core/Logging.h"
#include "player/BassAccess.h"

#include <algorithm>

namespace {
const char* const kSender = "TMainPlayer";
}

int TMainPlayer::State() const { return m_bass ? m_bass->GetState() : psNone; }

QString TMainPlayer::CurrentFile() const { return m_bass ? m_bass->ChannelFile[0] : QString(); }

qint64 TMainPlayer::BytePosition() const
{
    if (!m_bass || State() == psNone || State() == psStopped)
        return 0;
    return qint64(m_bass->GetPositionBytes(0));
}

void TMainPlayer::changed() const
{
    // Calling an empty std::function would throw, so the callback may stay unset.
    if (OnStateChanged)
        OnStateChanged();
}

void TMainPlayer::PlayFile(const QString& fileName, double gain, double start)
{
    if (!m_bass || fileName.isEmpty())
        return;
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("PlayFile: %1").arg(fileName));
    m_bass->Play(fileName, 0, start, gain);
    // A newly started title is no longer the one the lock paused, so the unlock must not resume it
    // if it is paused later.
    PausedBySessionLock = false;
    changed();
}

void TMainPlayer::StopPlaying()
{
    if (!m_bass)
        return;
    const int s = State();
    if (s == psPlaying || s == psPaused)
        m_bass->Stop(0);
    // This also discards a saved state: RestorePlayerState does nothing after a stop.
    WasPlaying = false;
    PausedBySessionLock = false;
    changed();
}

void TMainPlayer::TogglePause(bool forcePlay, bool forcePause)
{
    if (!m_bass)
        return;
    const int s = State();
    if (s == psPlaying) {
        if (!forcePlay)
            m_bass->Pause(0);
    } else if (s == psPaused) {
        if (!forcePause)
            m_bass->Resume(0);
    } else if (!forcePause && !CurrentFile().isEmpty()) {
        m_bass->Play(CurrentFile(), 0, 0, -100);
    }
    changed();
}

// Must run before the title is stopped or replaced, since file and position are read from the live
// channel.
void TMainPlayer::SavePlayerState()
{
    const int s = State();
    WasPlaying = s == psPlaying || s == psPaused;
    WasPaused = s == psPaused;
    SavedFile = WasPlaying ? CurrentFile() : QString();
    SavedBytePosition = WasPlaying ? BytePosition() : 0;
}

void TMainPlayer::RestorePlayerState()
{
    if (!m_bass || !WasPlaying || SavedFile.isEmpty())
        return;
    WriteLog(kSender, LOG_DEBUG,
             QStringLiteral("RestorePlayerState: %1 at byte %2%3").arg(SavedFile, QString::number(SavedBytePosition),
                                                                      WasPaused ? QStringLiteral(" (paused)") : QString()));
    // The order matters: Play loads the file and starts it, then the position is set, then a
    // formerly paused title is paused again. A failed seek is only logged and the title stays
    // loaded.
    m_bass->Play(SavedFile, 0, 0, -100);
    if (SavedBytePosition > 0 && !m_bass->SetPositionBytes(0, SavedBytePosition))
        WriteLog(kSender, LOG_WARN, QStringLiteral("RestorePlayerState: cannot go back to byte %1 of %2").arg(QString::number(SavedBytePosition), SavedFile));
    if (WasPaused)
        m_bass->Pause(0);
    WasPlaying = false;
    WasPaused = false;
    changed();
}

int TMainPlayer::Volume() const { return m_bass ? m_bass->GetVolume(0) : 0; }

void TMainPlayer::ToggleMute()
{
    if (!m_bass)
        return;
    // The sign is the mute flag, so a volume of 0 can be remembered as well: 35 is stored as 35
    // and put back by the next call.
    if (VolumeBeforeMute < 0) {
        VolumeBeforeMute = Volume();
        m_bass->SetVolume(0, 0);
    } else {
        m_bass->SetVolume(VolumeBeforeMute, 0);
        VolumeBeforeMute = -1;
    }
    changed();
}

void TMainPlayer::SetVolume(int volume)
{
    if (!m_bass)
        return;
    m_bass->SetVolume(std::clamp(volume, 0, 100), 0);
    VolumeBeforeMute = -1;
    changed();
}

// SetVolume does the clamping: one step up from 98 asks for 103 and gets 100.
void TMainPlayer::StepVolume(int steps) { SetVolume(Volume() + steps * VolumeStep); }

void TMainPlayer::SessionLocked(bool pauseOnLock)
{
    if (!m_bass)
        return;
    if (pauseOnLock && State() == psPlaying) {
        PausedBySessionLock = true;
        m_bass->Pause(0);
        changed();
    }
}

void TMainPlayer::SessionUnlocked(bool pauseOnLock)
{
    if (m_bass && PausedBySessionLock && pauseOnLock && State() == psPaused) {
        m_bass->Resume(0);
        changed();
    }
    // Cleared even when nothing was resumed, so one lock can cause at most one resume.
    PausedBySessionLock = false;
}
