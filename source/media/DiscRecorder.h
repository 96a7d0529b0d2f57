#pragma once
// The disc recorders that burning writes to: one interface, a back end per
// file. DiscRecorderLibburn.cpp drives real CD, DVD and Blu-ray writers
// through libburn (data images made by libisofs); DiscRecorderSimulated.cpp is
// a recorder that writes its track files and image into a folder, for tests
// and for trying a compilation out.
//
// Every operation blocks until it is done and raises EMelomark with a message
// for the user when it fails. Progress handlers may cancel by answering false.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// File systems of a data disc (a set of these bits).
enum : int {
    DiscFsISO9660 = 1,
    DiscFsJoliet = 2,
    // libisofs writes no UDF: a disc asked for with UDF gets ISO 9660 with
    // Rock Ridge and ISO 9660:1999, whose long names every system reads.
    DiscFsUDF = 4,
};

// Bytes of one data sector, one audio sector, and of CD audio per minute.
constexpr int DataSectorBytes = 2048;
constexpr int AudioSectorBytes = 2352;
constexpr double CdAudioBytesPerMinute = 10584000.0;

struct TDiscMedia {
    bool Present = false;
    qint64 FreeSectors = 0;
    qint64 TotalSectors = 0;
    // The MMC profile of the medium (0x09 CD-R, 0x0a CD-RW, 0x11 DVD-R …);
    // 0 when unknown.
    int Profile = 0;
    QString ProfileName;
    bool Erasable = false;
};

struct TDiscSpeed {
    // Write speed in kB/s (1000 bytes per second).
    int KBps = 0;
    // Constant angular velocity.
    bool Rotation = false;
    int Profile = 0;
};

enum class TBurnAction {
    Preparing,
    Validating,
    Formatting,
    Initialising,
    Calibrating,
    Writing,
    Finalising,
    Verifying,
    Done,
};

struct TBurnProgress {
    TBurnAction Action = TBurnAction::Preparing;
    int Track = 0; // from 1; 0 outside track writing
    double ElapsedSeconds = 0;
    double RemainingSeconds = 0;
};
using TBurnProgressHandler = std::function<bool(const TBurnProgress&)>;

struct TBurnOptions {
    bool Finalize = false;
    int Verify = 0; // 0 none, 1 quick
    // kB/s, 0 for the drive's best.
    int SpeedKBps = 0;
};

// One file of a data disc: the file on this system and its name on the disc.
struct TDataDiscFile {
    QString Source;
    QString Name;
};

struct TDataDiscJob {
    QList<TDataDiscFile> Files;
    QString VolumeLabel;
    int FileSystems = DiscFsUDF;
};

class IDiscRecorder {
public:
    virtual ~IDiscRecorder() = default;
    // "Vendor Product" of the drive, shown in the recorder list.
    virtual QString Name() const = 0;
    // What OpenDiscRecorder takes to find it again ("/dev/sr0", "sim:/path").
    virtual QString Address() const = 0;
    // The drive writes CD, DVD or BD media.
    virtual bool CanWrite() const = 0;
    virtual TDiscMedia Media() = 0;
    virtual QList<TDiscSpeed> WriteSpeeds() = 0;
    // Track files of raw 16-bit stereo 44,100 Hz PCM, whole 2,352-byte
    // sectors, one track each, in this order.
    virtual void WriteAudio(const QStringList& trackFiles, const TBurnOptions& options,
                            const TBurnProgressHandler& progress) = 0;
    virtual void WriteData(const TDataDiscJob& job, const TBurnOptions& options, const TBurnProgressHandler& progress) = 0;
    // Progress: elapsed and estimated total seconds; false cancels.
    virtual void Erase(bool full, const std::function<bool(double elapsed, double total)>& progress) = 0;
    virtual void Eject() = 0;
};

using TDiscRecorderPtr = std::shared_ptr<IDiscRecorder>;

// The recorders of this system (libburn's drive scan).
QList<TDiscRecorderPtr> ScanDiscRecorders();
// A recorder by its address: "sim:FOLDER" is a simulated one, anything else
// a drive libburn knows. Raises EMelomark when there is none.
TDiscRecorderPtr OpenDiscRecorder(const QString& address);

// The simulated recorder over folder, with a blank medium of that many data
// sectors (an 80-minute CD-R by default).
TDiscRecorderPtr CreateSimulatedRecorder(const QString& folder, qint64 capacitySectors = 359847);
// Real drives.
QList<TDiscRecorderPtr> ScanLibburnRecorders();
TDiscRecorderPtr OpenLibburnRecorder(const QString& address);

// The data image of a job as one stream (libisofs), for both back ends.
class TIsoImageStream {
public:
    // Raises EMelomark when a file cannot be added or the image not begun.
    explicit TIsoImageStream(const TDataDiscJob& job);
    ~TIsoImageStream();
    TIsoImageStream(const TIsoImageStream&) = delete;
    TIsoImageStream& operator=(const TIsoImageStream&) = delete;
    // The image's size in bytes (whole 2,048-byte sectors).
    qint64 Size() const;
    // Like read(2), in whole sectors (size is rounded down to them): bytes
    // read, 0 at the end, -1 on an error.
    int Read(unsigned char* buffer, int size);
    // libburn's source of the image (still owned by this stream).
    struct burn_source* Source() const { return m_source; }
    void Cancel();

private:
    struct burn_source* m_source = nullptr;
    void* m_image = nullptr;
};
