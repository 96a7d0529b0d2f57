// Real recorders through libburn: the drive scan, media facts, write speeds,
// track-at-once audio CDs from raw PCM files, data discs from the libisofs
// image, erasing and ejecting. A drive is grabbed for each operation and
// released after it, so other programs can use it in between.
#include "media/DiscRecorder.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Translator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <libburn/libburn.h>

using namespace burn;

namespace {

const char* const kSender = "TLibburnRecorder";

const TTranslator Tr("TCDBurn");

// Starts libburn once per process, at the first need of a drive. The result is kept, so a failed
// start is not tried again and later calls answer false at once.
bool InitLibburn()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // libburn sets the reaction to nearly every signal, and its "system
        // default" mode puts them all back to SIG_DFL: an ignored SIGPIPE
        // would then end the program at the first write into a closed pipe or
        // socket. The program keeps its own handling: every disposition is
        // taken back as it was before libburn started.
        std::vector<std::pair<int, struct sigaction>> kept;
        // SIGKILL and SIGSTOP cannot be given another disposition, and a signal number the system
        // refuses to report is left out, so the list holds just what can be put back.
        for (int sig = 1; sig < NSIG; ++sig) {
            struct sigaction old {};
            if (sig != SIGKILL && sig != SIGSTOP && sigaction(sig, nullptr, &old) == 0)
                kept.emplace_back(sig, old);
        }
        // As a destructor this runs on the early return after a failed start as well as at the end
        // of the lambda, there after burn_set_signal_handling has made its changes.
        struct TRestore {
            const std::vector<std::pair<int, struct sigaction>>& kept;
            ~TRestore()
            {
                for (const auto& [sig, action] : kept)
                    sigaction(sig, &action, nullptr);
            }
        } restore{kept};
        ok = burn_initialize() == 1;
        if (!ok) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("burn_initialize failed"));
            return;
        }
        // Messages are fetched and logged here, never printed.
        char never[] = "NEVER", id[] = "libburn: ";
        burn_msgs_set_severities(never, never, id);
        burn_set_signal_handling(nullptr, nullptr, 1);
    });
    return ok;
}

// The most severe queued libburn message, for the user and the log.
QString LastBurnMessage()
{
    // The loop empties the queue and logs each message; the text fetched last is returned, or an
    // empty string when there was none. Since fetching removes the messages, call it once per
    // failure and keep the result.
    QString last;
    for (;;) {
        char text[BURN_MSGS_MESSAGE_LEN] = {0};
        char severity[80] = {0};
        int code = 0, osErrno = 0;
        char minimum[] = "ALL";
        if (burn_msgs_obtain(minimum, &code, text, &osErrno, severity) <= 0)
            break;
        WriteLog(kSender, LOG_INFO, QStringLiteral("libburn %1: %2").arg(QString::fromLatin1(severity), QString::fromLocal8Bit(text)));
        last = QString::fromLocal8Bit(text);
    }
    return last;
}

// The profiles of writers, as the recorder list admits them.
bool IsWriterProfile(int p)
{
    static const int kWriters[] = {0x03, 0x04, 0x05, 0x09, 0x0a, 0x13, 0x14, 0x15, 0x16, 0x1a,
                                   0x21, 0x22, 0x2a, 0x41, 0x42, 0x43, 0x51};
    for (int w : kWriters)
        if (w == p)
            return true;
    return false;
}

// A drive grabbed for one operation.
class TGrab {
public:
    // Either the drive is grabbed when the constructor returns or it throws, and then the
    // destructor does not run. Methods can therefore use drive without a check.
    explicit TGrab(const QString& address)
    {
        if (!InitLibburn())
            throw EMelomark(Tr("Die Brennfunktion steht nicht zur Verfügung (libburn)."));
        // libburn takes a writable char pointer, so the encoded address lives in a local array for
        // the length of the call.
        QByteArray adr = QFile::encodeName(address);
        // The last argument asks libburn to load the medium, which pulls in an open tray where the
        // drive can do so.
        if (burn_drive_scan_and_grab(&m_info, adr.data(), 1) != 1 || !m_info) {
            const QString why = LastBurnMessage();
            throw EMelomark(Tr("Der Brenner \"%1\" ist nicht mehr verfügbar.").arg(address) +
                            (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
        }
        drive = m_info[0].drive;
    }
    ~TGrab()
    {
        // The drive belongs to the list in m_info, so it is released before that list is freed.
        // Eject is read only here, which lets an operation choose the tray's fate at any moment
        // before its grab ends.
        burn_drive_release(drive, Eject ? 1 : 0);
        burn_drive_info_free(m_info);
    }
    TGrab(const TGrab&) = delete;
    TGrab& operator=(const TGrab&) = delete;

    burn_drive* drive = nullptr;
    bool Eject = false;

private:
    burn_drive_info* m_info = nullptr;
};

// Folds libburn's finer drive states into the steps shown to the user. States without a case count
// as writing; RunWrite does not pass the idle state, as its loop ends there.
TBurnAction ActionOf(burn_drive_status s)
{
    switch (s) {
    case BURN_DRIVE_SPAWNING:
    case BURN_DRIVE_GRABBING:
        return TBurnAction::Initialising;
    case BURN_DRIVE_WRITING_LEADIN:
    case BURN_DRIVE_WRITING_PREGAP:
        return TBurnAction::Preparing;
    case BURN_DRIVE_FORMATTING:
        return TBurnAction::Formatting;
    case BURN_DRIVE_WRITING_LEADOUT:
    case BURN_DRIVE_CLOSING_TRACK:
    case BURN_DRIVE_CLOSING_SESSION:
    case BURN_DRIVE_WRITING_SYNC:
        return TBurnAction::Finalising;
    case BURN_DRIVE_READING:
    case BURN_DRIVE_READING_SYNC:
        return TBurnAction::Verifying;
    default:
        return TBurnAction::Writing;
    }
}

// Starts the write of disc and follows it until the drive is idle again.
void RunWrite(burn_drive* d, burn_disc* disc, const TBurnOptions& options, const TBurnProgressHandler& progress)
{
    burn_write_opts* opts = burn_write_opts_new(d);
    // No power calibration is requested, and the drive's underrun protection is switched on, so
    // that a short stall of the source does not spoil the disc.
    burn_write_opts_set_perform_opc(opts, 0);
    burn_write_opts_set_underrun_proof(opts, 1);
    // Without Finalize the disc stays open for further sessions.
    burn_write_opts_set_multi(opts, options.Finalize ? 0 : 1);
    char reasons[BURN_REASONS_LEN] = {0};
    // The choice of write type depends on the options above and on the tracks in disc, so both
    // must be complete by now. When nothing fits, reasons holds libburn's explanation.
    if (burn_write_opts_auto_write_type(opts, disc, reasons, 0) == BURN_WRITE_NONE) {
        burn_write_opts_free(opts);
        WriteLog(kSender, LOG_ERROR, QStringLiteral("No write type: %1").arg(QString::fromLocal8Bit(reasons)));
        throw EMelomark(Tr("Der eingelegte Datenträger kann so nicht beschrieben werden: %1").arg(QString::fromLocal8Bit(reasons)));
    }
    // The 0 in the middle is the read speed and means the maximum, just as a SpeedKBps of 0 does
    // for writing.
    burn_drive_set_speed(d, 0, options.SpeedKBps);
    // This only starts the write, which goes on in a thread of libburn. The disc, its tracks and
    // their sources must therefore outlive the loops below; the callers free them after this
    // function.
    burn_disc_write(opts, disc);
    burn_write_opts_free(opts);
    QElapsedTimer clock;
    clock.start();
    // While the write thread is starting up there is no useful progress to report, so the handler
    // is first called after this wait. The clock already runs.
    while (burn_drive_get_status(d, nullptr) == BURN_DRIVE_SPAWNING)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    bool cancelled = false;
    burn_progress p{};
    burn_drive_status s;
    while ((s = burn_drive_get_status(d, &p)) != BURN_DRIVE_IDLE) {
        const double elapsed = clock.elapsed() / 1000.0;
        // After 60 s with 90000 of 360000 sectors the share is 0.25 and the rest 60 * 0.75 / 0.25
        // = 180 s. A share of 0 gives a remaining time of 0 rather than a division by zero.
        const double share = p.sectors > 0 ? double(p.sector) / double(p.sectors) : 0;
        const double remaining = share > 0 ? elapsed * (1 - share) / share : 0;
        // libburn counts tracks from 0, the progress record from 1. Once the handler has answered
        // false it is not asked again.
        if (!cancelled && progress && !progress({ActionOf(s), p.track + 1, elapsed, remaining})) {
            // Cancelling is only a request: the loop goes on until the drive reports idle, because
            // the callers then free what the write thread reads from.
            burn_drive_cancel(d);
            cancelled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    // Tested before the result of the write, so that a burn the user stopped is reported as
    // cancelled and not as failed.
    if (cancelled)
        throw EMelomark(Tr("Brennvorgang abgebrochen."));
    if (!burn_drive_wrote_well(d)) {
        const QString why = LastBurnMessage();
        throw EMelomark(Tr("Das Brennen ist fehlgeschlagen.") + (why.isEmpty() ? QString() : QLatin1Char(' ') + why));
    }
    if (options.Verify)
        WriteLog(kSender, LOG_INFO, QStringLiteral("libburn verifies what it writes while writing; no separate pass"));
    // The answer is ignored, as there is nothing left to cancel.
    if (progress)
        progress({TBurnAction::Done, 0, clock.elapsed() / 1000.0, 0});
}

// Keeps no drive open: it holds the address, name and write ability found by the scan, and each
// method that needs the drive grabs it through a local TGrab. The drive may thus have vanished
// since the scan, which shows as EMelomark from the grab.
class TLibburnRecorder : public IDiscRecorder {
public:
    TLibburnRecorder(const QString& address, const QString& name, bool canWrite)
        : m_address(address), m_name(name), m_canWrite(canWrite)
    {
    }

    QString Name() const override { return m_name; }
    QString Address() const override { return m_address; }
    bool CanWrite() const override { return m_canWrite; }

    // Unlike the other drive operations this one catches EMelomark: a drive that cannot be grabbed
    // is logged and gives the default record with Present false.
    TDiscMedia Media() override
    {
        TDiscMedia m;
        try {
            TGrab g(m_address);
            const burn_disc_status s = burn_disc_get_status(g.drive);
            // The remaining states, such as an empty drive or an unsuitable medium, count as no
            // medium.
            m.Present = s == BURN_DISC_BLANK || s == BURN_DISC_APPENDABLE || s == BURN_DISC_FULL;
            char name[80] = {0};
            burn_disc_get_profile(g.drive, &m.Profile, name);
            m.ProfileName = QString::fromLatin1(name);
            m.Erasable = burn_disc_erasable(g.drive) != 0;
            // A full disc skips this block and so reports 0 free and 0 total sectors.
            if (s == BURN_DISC_BLANK || s == BURN_DISC_APPENDABLE) {
                burn_write_opts* o = burn_write_opts_new(g.drive);
                // libburn answers in bytes for the given write options: 736966656 bytes / 2048 are
                // 359847 sectors.
                m.FreeSectors = qint64(burn_disc_available_space(g.drive, o)) / DataSectorBytes;
                burn_write_opts_free(o);
            }
            // libburn tells the space left; a blank medium's is all of it.
            m.TotalSectors = m.FreeSectors;
        } catch (const EMelomark& e) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Media of %1: %2").arg(m_address, e.message()));
        }
        return m;
    }

    // An empty list means that the drive gave no matching speeds; a drive that cannot be grabbed
    // raises instead.
    QList<TDiscSpeed> WriteSpeeds() override
    {
        QList<TDiscSpeed> speeds;
        TGrab g(m_address);
        int profile = 0;
        char name[80] = {0};
        burn_disc_get_profile(g.drive, &profile, name);
        burn_speed_descriptor* list = nullptr;
        if (burn_drive_get_speedlist(g.drive, &list) > 0) {
            // A drive may list speeds for several kinds of media. Those of the loaded profile are
            // kept, and those with a negative profile, which are tied to no particular one.
            for (burn_speed_descriptor* s = list; s; s = s->next)
                if (s->write_speed > 0 && (s->profile_loaded == profile || s->profile_loaded < 0))
                    speeds.append({s->write_speed, s->wrc == 1, s->profile_loaded});
            // The list belongs to libburn's allocation; its values have been copied into speeds by
            // now.
            burn_drive_free_speedlist(&list);
        }
        return speeds;
    }

    // Builds one disc with one session and a track per file, in list order, then leaves the
    // burning to RunWrite. Nothing is written before all files have been opened.
    void WriteAudio(const QStringList& trackFiles, const TBurnOptions& options, const TBurnProgressHandler& progress) override
    {
        TGrab g(m_address);
        burn_disc* disc = burn_disc_create();
        burn_session* session = burn_session_create();
        burn_disc_add_session(disc, session, BURN_POS_END);
        QList<burn_track*> tracks;
        // Gives up this function's references to the libburn objects. Each way out below has to
        // call it exactly once, since these are C objects without destructors.
        auto free = [&] {
            for (burn_track* t : tracks)
                burn_track_free(t);
            burn_session_free(session);
            burn_disc_free(disc);
        };
        for (const QString& f : trackFiles) {
            // The null second argument means that there is no separate file of subchannel data.
            burn::burn_source* src = burn_file_source_new(QFile::encodeName(f).constData(), nullptr);
            if (!src) {
                free();
                throw EMelomark(Tr("Die Spur \"%1\" kann nicht gelesen werden: %2").arg(f, LastBurnMessage()));
            }
            burn_track* t = burn_track_create();
            // The 1 asks libburn to fill up an incomplete last sector with zeros.
            burn_track_define_data(t, 0, 0, 1, BURN_AUDIO);
            burn_track_set_source(t, src);
            // The track holds its own reference to the source, so only the local one is dropped
            // here.
            burn_source_free(src);
            burn_session_add_track(session, t, BURN_POS_END);
            tracks << t;
        }
        try {
            // The tracks stay alive until the write has ended; the catch frees them on a cancelled
            // or failed burn and passes the exception on.
            RunWrite(g.drive, disc, options, progress);
        } catch (...) {
            free();
            throw;
        }
        free();
    }

    void WriteData(const TDataDiscJob& job, const TBurnOptions& options, const TBurnProgressHandler& progress) override
    {
        TGrab g(m_address);
        // Built before the libburn objects, so a file that cannot be added raises while there is
        // nothing to free. Declared after g, it is destroyed before the drive is released.
        TIsoImageStream image(job);
        burn_disc* disc = burn_disc_create();
        burn_session* session = burn_session_create();
        burn_disc_add_session(disc, session, BURN_POS_END);
        burn_track* t = burn_track_create();
        // No padding is asked for here, because the image already consists of whole 2,048-byte
        // sectors.
        burn_track_define_data(t, 0, 0, 0, BURN_MODE1);
        // The shared header declares burn_source outside the namespace that libburn's header uses,
        // hence the cast. The stream keeps owning the source, so there is no burn_source_free as
        // in WriteAudio.
        burn_track_set_source(t, reinterpret_cast<burn::burn_source*>(image.Source()));
        burn_session_add_track(session, t, BURN_POS_END);
        try {
            RunWrite(g.drive, disc, options, progress);
        } catch (...) {
            burn_track_free(t);
            burn_session_free(session);
            burn_disc_free(disc);
            throw;
        }
        // The track gives up its reference to the source while image still exists.
        burn_track_free(t);
        burn_session_free(session);
        burn_disc_free(disc);
    }

    void Erase(bool full, const std::function<bool(double, double)>& progress) override
    {
        TGrab g(m_address);
        if (!burn_disc_erasable(g.drive))
            throw EMelomark(Tr("Der eingelegte Datenträger kann nicht gelöscht werden."));
        // libburn's flag means "fast", the reverse of full. The call returns at once and the
        // erasing goes on in the background, hence the loop.
        burn_disc_erase(g.drive, full ? 0 : 1);
        QElapsedTimer clock;
        clock.start();
        burn_progress p{};
        while (burn_drive_get_status(g.drive, &p) != BURN_DRIVE_IDLE) {
            const double elapsed = clock.elapsed() / 1000.0;
            // The second value handed on is the total, not the rest: 30 s at a share of 0.25 give
            // 120 s. Until a share is known the total equals the elapsed time.
            const double share = p.sectors > 0 ? double(p.sector) / double(p.sectors) : 0;
            if (progress)
                progress(elapsed, share > 0 ? elapsed / share : elapsed);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        // Success is judged by the medium's state after the erasing, as the start of it returns no
        // result.
        if (burn_disc_get_status(g.drive) != BURN_DISC_BLANK)
            throw EMelomark(Tr("Der Datenträger konnte nicht gelöscht werden.") + QLatin1Char(' ') + LastBurnMessage());
    }

    void Eject() override
    {
        TGrab g(m_address);
        // The tray opens when g goes out of scope and its destructor releases the drive with this
        // flag.
        g.Eject = true;
    }

private:
    QString m_address;
    QString m_name;
    bool m_canWrite;
};

} // namespace

// Does not raise when libburn cannot start or the scan fails; the list is then empty.
QList<TDiscRecorderPtr> ScanLibburnRecorders()
{
    QList<TDiscRecorderPtr> list;
    if (!InitLibburn())
        return list;
    burn_drive_info* drives = nullptr;
    unsigned int count = 0;
    // The scan runs on a thread of libburn that writes its results into
    // drives and count when it ends: it is asked again until it has ended
    // (0: still scanning), never left running with them.
    int scanned = 0;
    while ((scanned = burn_drive_scan(&drives, &count)) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (scanned < 0) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("Error refreshing recorders: %1").arg(LastBurnMessage()));
        return list;
    }
    // The try block lies inside the loop, so a drive that raises is logged and the others are
    // still listed.
    for (unsigned int i = 0; i < count; ++i) {
        try {
            char adr[BURN_DRIVE_ADR_LEN] = {0};
            if (burn_drive_get_adr(&drives[i], adr) <= 0)
                continue;
            QString name = (QString::fromLatin1(drives[i].vendor).trimmed() + QLatin1Char(' ') +
                            QString::fromLatin1(drives[i].product).trimmed())
                               .trimmed();
            const QString address = QFile::decodeName(adr);
            // A drive without vendor and product is shown by its address, or by its position from
            // 1 when that is empty too.
            if (name.isEmpty())
                name = address.isEmpty() ? QStringLiteral("Device %1").arg(i + 1) : address;
            int n = 0;
            // libburn expects room for 64 entries in both arrays.
            int profiles[64];
            char essential[64];
            // The flags from the scan come first; the profile list is searched only while they
            // have not shown the drive to be a writer.
            bool writer = drives[i].write_cdr || drives[i].write_cdrw || drives[i].write_dvdr;
            if (burn_drive_get_all_profiles(drives[i].drive, &n, profiles, essential) > 0)
                for (int k = 0; k < n && !writer; ++k)
                    writer = IsWriterProfile(profiles[k]);
            if (writer)
                list << std::make_shared<TLibburnRecorder>(address, name, true);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Error refreshing recorders"), &e);
        }
    }
    // The recorders hold copies of the strings and no drive pointers, so the scan result can go.
    burn_drive_info_free(drives);
    return list;
}

// Scans anew on each call and compares addresses exactly, case included. The returned pointer
// keeps its recorder alive after the scanned list is gone.
TDiscRecorderPtr OpenLibburnRecorder(const QString& address)
{
    for (const TDiscRecorderPtr& r : ScanLibburnRecorders())
        if (r->Address() == address)
            return r;
    throw EMelomark(Tr("Der Brenner \"%1\" wurde nicht gefunden.").arg(address));
}
