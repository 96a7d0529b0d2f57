#pragma once
// What a tool window holds of the main window's player to pre-listen titles:
// play a file, pause, the position and length, the volume, and hand the
// player back. The first play remembers what the main player was doing;
// handing back brings that back, or stops the pre-listened title when
// nothing played before.
#include <QString>
#include <QtGlobal>

class TToolPlayer {
public:
    struct TPosition {
        qint64 Bytes = 0;
        qint64 LengthBytes = 0;
        // The same as day fractions.
        double Days = 0;
        double LengthDays = 0;
    };

    virtual ~TToolPlayer() = default;

    virtual void Play(const QString& fileName) = 0;
    // Pauses a playing title, resumes a paused one.
    virtual void TogglePause() = 0;
    // False when nothing plays or is paused, or without an audio device.
    virtual bool Position(TPosition& position) const = 0;
    virtual void Seek(qint64 bytes) = 0;
    // -1 without an audio device.
    virtual int Volume() const = 0;
    virtual void SetVolume(int volume) = 0;
    virtual void HandBack() = 0;
};
