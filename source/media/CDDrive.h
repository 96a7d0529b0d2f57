#pragma once
// Audio CD drives: one interface, a back end per file. CDDriveCdio.cpp opens
// the system's drives and BIN/CUE disc images through libcdio and reads the
// audio with libcdio-paranoia's error correction; an image opened with
// "image:FILE.cue" behaves like a drive holding that disc, so tests and the
// driver go through the same reading, CD-TEXT and table-of-contents code.
//
// Operations raise EMelomark with a message for the log and the user.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

// Frames (sectors) per second of CD audio, bytes of one frame, and the
// two-second pregap that every table of contents counts from.
constexpr int CdFramesPerSecond = 75;
constexpr int CdFrameBytes = 2352;
constexpr int CdPregapFrames = 150;
// One second of CD audio in bytes (44,100 Hz, 2 channels, 16 bits).
constexpr int CdBytesPerSecond = 176400;

struct TCDTocTrack {
    int Number = 0;
    // Logical block address of the first frame (without the pregap).
    int StartLba = 0;
    // Frames up to the next track (or the lead-out).
    int Frames = 0;
    bool Audio = true;
};

// The table of contents: tracks in order and where the lead-out starts.
struct TCDToc {
    QList<TCDTocTrack> Tracks;
    int LeadoutLba = 0;
    int FirstTrack() const { return Tracks.isEmpty() ? 0 : Tracks.first().Number; }
    int LastTrack() const { return Tracks.isEmpty() ? 0 : Tracks.last().Number; }
};

// CD-TEXT of a disc: the fields of the disc (track 0) and of each track by
// number, keyed "TITLE", "PERFORMER", "SONGWRITER", "GENRE" …
struct TCDText {
    QMap<int, QMap<QString, QString>> Fields;
    bool IsEmpty() const { return Fields.isEmpty(); }
    QString Value(int track, const QString& key) const { return Fields.value(track).value(key); }
    // The key=value block of the disc: "TITLE0=…", "PERFORMER0=…", then per
    // track "TITLE1=…"; each string zero-terminated, an empty one at the end.
    QByteArray Block() const;
};

struct TCDDriveInfo {
    QString Device;
    QString Vendor, Product, Revision;
    // Fastest read speed in KB/s; 0 when the drive does not say.
    int MaxSpeedKBps = 0;
};

// Called after every chunk: frames read so far and of the track; answering
// false stops the read.
using TCDReadProgress = std::function<bool(qint64 framesDone, qint64 framesTotal)>;

class TCDDrive {
public:
    virtual ~TCDDrive() = default;
    virtual TCDDriveInfo Info() const = 0;
    // A disc is in the drive and its table of contents readable.
    virtual bool IsReady() = 0;
    // Raises when there is no disc.
    virtual TCDToc ReadToc() = 0;
    // Empty when the disc has none (or it is unreadable).
    virtual TCDText ReadCDText() = 0;
    // Asks for a read speed in KB/s (0xFFFF the fastest); false when the
    // drive refuses. The effective speed follows from CurrentSpeedKBps.
    virtual bool SetSpeed(int kbps) = 0;
    virtual int CurrentSpeedKBps() = 0;
    // Reads the frames of one track (1-based number) with error correction
    // and hands the little-endian 16-bit stereo samples to sink chunk by
    // chunk. Raises on a data track or on frames that cannot be read after
    // the correction's retries; returns false when progress stopped it.
    virtual bool ReadTrack(int track, const std::function<void(const char* data, qint64 bytes)>& sink,
                           const TCDReadProgress& progress) = 0;
    virtual void Eject() = 0;
};

using TCDDrivePtr = std::unique_ptr<TCDDrive>;

// The drives of the system ("/dev/sr0" …); empty when there are none.
QStringList ListCDDevices();
// "image:FILE.cue" (or .toc, .nrg) opens a disc image, anything else a
// device path. Raises EMelomark when it cannot be opened.
TCDDrivePtr OpenCDDrive(const QString& spec);

// Frames of a track as seconds of audio, truncated.
inline int CdFramesToSeconds(qint64 frames)
{
    return int(frames * CdFrameBytes / CdBytesPerSecond);
}
