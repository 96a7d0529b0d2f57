#pragma once
// TEncoder is the program's access to audio CDs: it lists the drives, reads a
// disc's table of contents, ids and CD-TEXT into a TCDTrackList, asks the
// CDDB server for matching entries, and reads one track into a WAV file or
// through a command-line encoder into its target file.
#include "media/CDDB.h"
#include "media/CDDrive.h"
#include "media/CDTrackList.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class TProgramGroup;

class TEncoder {
public:
    TEncoder();
    ~TEncoder();
    TEncoder(const TEncoder&) = delete;
    TEncoder& operator=(const TEncoder&) = delete;

    // The encoder command line; "%%targetfilename%%" is the file to write,
    // "%%sourcefilename%%" (or a lone "-" for standard input) the WAV data.
    QString CommandLine;
    bool CDDBEnabled = true;
    bool WavMode = false;
    // Read speed in KB/s; 0xFFFF the fastest.
    int Speed = 0xFFFF;
    // Progress (position, maximum) and status texts ("" clears the status).
    std::function<void(int position, int maximum)> OnProgress;
    // Called about every 50 ms while the encoder runs: the rip's window keeps
    // its events going there, so its Cancel is heard during the encoding too.
    std::function<void()> OnIdle;
    // The run the encoder works for: its end ends the encoder (see
    // core/ExecuteProgram.h). None: the encoder is this object's alone.
    std::shared_ptr<TProgramGroup> Programs;
    std::function<void(const QString& text)> OnStatus;
    // The CD-TEXT album title ("TITLE0") of the last disc read.
    QString CDTextAlbumTitle;
    // The CD-TEXT performer of the disc.
    QString CDTextAlbumArtist;
    // The CDDB entries of the last look-up, index-aligned lists as the dialog
    // reads them.
    QList<TCddbEntry> Entries;
    // Why the last look-up failed (the server did not answer, answered
    // something else or reported an error); empty when it worked, also when
    // it found nothing.
    QString CDDBError;
    // The CDDB server (empty: the setting's).
    QString CDDBServer;
    int CDDBTimeoutMs = 20000;
    // Runs the look-up's wait for the server (unset: where it is called); a
    // window sets RunKeepingEventsAlive, so that it paints and its Cancel
    // ends the look-up meanwhile.
    std::function<void(const std::function<void()>& step)> RunBlocking;
    // The last look-up was ended by Cancel.
    bool CDDBCancelled = false;
    // Milliseconds between read attempts.
    int RetryPauseMs = 500;

    // One line per drive: "<device>:  (<vendor> <product> v<revision>)".
    // Tests and the driver add "image:FILE.cue" drives with AddDrive.
    QStringList GetDrives() const;
    QString DriveSpec(int index) const { return m_drives.value(index); }
    void AddDrive(const QString& spec);
    int DriveCount() const { return int(m_drives.size()); }
    bool IsDriveReady(int drive);
    // Reads the disc into the list, then runs QueryCDDB. A Cancel before
    // it is forgotten: a refresh is a job of its own.
    void FillTrackList(int drive, TCDTrackList& list);
    void QueryCDDB(int drive);
    // Reads a track (zero-based index) into target: a WAV file in WAV mode,
    // else the encoder's output. Three attempts; the last failure raises.
    // A cancel during the read leaves a shorter file (in WAV mode; else no
    // encoder starts for it), one during the encoding ends the encoder with
    // whatever it started; either returns normally once the encoder has been
    // reaped.
    void RipTrack(int drive, int track, const QString& target);
    void Cancel() { m_stop = true; }
    bool Cancelled() const { return m_stop; }
    void EjectCD(int drive);
    TCDDrive* Drive(int drive);
    // The toc of the last disc read.
    const TCDToc& Toc() const { return m_toc; }

private:
    void ReadOnce(TCDDrive& d, int trackNumber, const QString& target);
    void Status(const QString& text);
    QStringList m_drives;
    QList<std::shared_ptr<TCDDrive>> m_open;
    TCDToc m_toc;
    std::atomic<bool> m_stop{false};
};

// Whether the machine is offline: no network interface but the loopback is
// up. Tests and the driver replace the answer.
class TCheckInternet {
public:
    static bool IsOffline();
    // -1 asks the system, 0 online, 1 offline.
    static void SetOverride(int state);
};

// The read-speed choices of a drive: for every factor up to the drive's
// maximum the effective speed the drive takes, as "<factor>x" entries with
// the requested KB/s, sorted as texts ("10x" before "4x").
struct TSpeedEntry {
    QString Text;
    int KBps = 0;
};
QList<TSpeedEntry> BuildSpeedList(int maxKBps, const std::function<int(int requested)>& effective);

// A 44-byte header of 16-bit stereo 44.1 kHz PCM for data bytes of audio.
QByteArray CdWavHeader(quint32 dataBytes);
