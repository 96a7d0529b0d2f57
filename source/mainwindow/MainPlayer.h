#pragma once
// The main window's control of the main output: playing an explorer title,
// stop, pause and resume, the state kept around operations that move or
// rewrite the playing file, mute and volume steps, and the pause while the
// session is locked. Byte positions are 64-bit throughout.
#include <QString>
#include <functional>

class TBassAccess;

class TMainPlayer {
public:
    // Channel states as the audio layer reports them.
    enum TState { psNone = 0, psPlaying = 1, psPaused = 2, psStopped = 3 };

    // bass may be null: then every call is a no-op (no audio device).
    explicit TMainPlayer(TBassAccess* bass) : m_bass(bass) {}
    TBassAccess* Bass() const { return m_bass; }

    int State() const;
    bool IsPlaying() const { return State() == psPlaying; }
    bool IsPaused() const { return State() == psPaused; }
    QString CurrentFile() const;
    qint64 BytePosition() const;

    // gain: ReplayGain in dB (below -99: none); start: day fraction, or a
    // negative share of the length to skip.
    void PlayFile(const QString& fileName, double gain = -100, double start = 0);
    void StopPlaying();
    // Neither switch: pause a playing title, resume a paused one, else play
    // the current file again. forcePlay only resumes or plays; forcePause
    // only pauses.
    void TogglePause(bool forcePlay = false, bool forcePause = false);

    // The remembered state: was-playing, was-paused, file and byte position.
    void SavePlayerState();
    void RestorePlayerState();
    bool WasPlaying = false;
    bool WasPaused = false;
    QString SavedFile;
    qint64 SavedBytePosition = 0;

    // One mute rule for the media key, the hot key and the menu action:
    // a negative VolumeBeforeMute means not muted; muting remembers the
    // volume, also a volume of 0, and unmuting puts it back.
    void ToggleMute();
    bool Muted() const { return VolumeBeforeMute >= 0; }
    int VolumeBeforeMute = -1;
    int Volume() const;
    // The main volume (0..100); a change by the user ends a mute.
    void SetVolume(int volume);
    // One step of the volume slider (5 of 100), clamped.
    void StepVolume(int steps);
    static constexpr int VolumeStep = 5;

    // The session lock: with pauseOnLock a playing title pauses; the unlock
    // resumes only a title that the lock paused and that is still paused.
    void SessionLocked(bool pauseOnLock);
    void SessionUnlocked(bool pauseOnLock);
    bool PausedBySessionLock = false;

    // Called after every change of the playing state (buttons, MPRIS).
    std::function<void()> OnStateChanged;

private:
    void changed() const;
    TBassAccess* m_bass;
};
