// Drives and disc images through libcdio; audio reads through
// libcdio-paranoia, whose read errors (after its own retries) make the read
// fail instead of leaving silence in the file.
#include "media/CDDrive.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/UnicodeCompare.h"

#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/mmc_hl_cmds.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

namespace {

const char* const kSender = "CDDrive";

// Paranoia's callback has no user data: each read counts its hard errors
// here (reads run one at a time per thread).
thread_local int t_readErrors = 0;

// Counts the events that mean lost audio: a failed read and a sector given up. Paranoia's other
// events, such as corrected jitter, are normal work and must not fail the track.
void ParanoiaCallback(long /*inpos*/, paranoia_cb_mode_t function)
{
    if (function == PARANOIA_CB_READERR || function == PARANOIA_CB_SKIP)
        ++t_readErrors;
}

// libcdio's own messages go to our log, not to standard error.
void CdioLogHandler(cdio_log_level_t level, const char message[])
{
    if (level >= CDIO_LOG_WARN)
        WriteLog(kSender, LOG_DEBUG, QString::fromLocal8Bit(message));
}

void InstallLogHandler()
{
    // The handler is global to libcdio, while drives may be listed and opened from several
    // threads; the lock makes sure it is set once.
    static QMutex lock;
    static bool done = false;
    QMutexLocker guard(&lock);
    if (!done) {
        cdio_log_set_handler(CdioLogHandler);
        done = true;
    }
}

// Drives pad these identification fields with blanks to a fixed width, hence the trimming.
QString Latin(const char* text)
{
    return QString::fromLatin1(text).trimmed();
}

// Owns the libcdio handle from construction on. An image skips the hardware calls (identification,
// speed, eject) but shares the table of contents, CD-TEXT and audio reading with a real drive.
class TCdioDrive final : public TCDDrive {
public:
    TCdioDrive(CdIo_t* cdio, const QString& device, bool image)
        : m_cdio(cdio), m_device(device), m_image(image)
    {
        cdio_hwinfo_t hw{};
        if (!m_image && cdio_get_hwinfo(m_cdio, &hw)) {
            m_info.Vendor = Latin(hw.psz_vendor);
            m_info.Product = Latin(hw.psz_model);
            m_info.Revision = Latin(hw.psz_revision);
        } else if (m_image) {
            m_info.Vendor = QStringLiteral("Image");
            m_info.Product = QFileInfo(device).fileName();
            m_info.Revision = QStringLiteral("1.0");
        }
        m_info.Device = device;
        if (!m_image)
            m_info.MaxSpeedKBps = ReadMaxSpeed();
    }
    ~TCdioDrive() override
    {
        if (m_cdio)
            cdio_destroy(m_cdio);
    }

    TCDDriveInfo Info() const override { return m_info; }

    bool IsReady() override
    {
        // The handle is null when the drive could not be opened again after an eject.
        if (!m_cdio)
            return false;
        const track_t count = cdio_get_num_tracks(m_cdio);
        return count != CDIO_INVALID_TRACK && count > 0;
    }

    // Works in two passes, because a track's length needs the start of the next one. With starts 0
    // and 15000 and the lead-out at 30000, both tracks get 15000 frames.
    TCDToc ReadToc() override
    {
        TCDToc toc;
        const track_t first = cdio_get_first_track_num(m_cdio);
        const track_t count = cdio_get_num_tracks(m_cdio);
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0)
            throw EMelomark(QStringLiteral("No disc in drive %1").arg(m_device));
        toc.LeadoutLba = cdio_get_track_lsn(m_cdio, CDIO_CDROM_LEADOUT_TRACK);
        if (toc.LeadoutLba == CDIO_INVALID_LSN)
            throw EMelomark(QStringLiteral("The table of contents of %1 has no lead-out").arg(m_device));
        for (int i = 0; i < count; ++i) {
            // The first track of a disc need not be number 1, so numbers are counted from the one
            // the disc reports.
            const track_t n = track_t(first + i);
            TCDTocTrack t;
            t.Number = n;
            // libcdio's LSN leaves out the pregap, as StartLba requires; its LBA would be 150
            // frames higher.
            t.StartLba = cdio_get_track_lsn(m_cdio, n);
            if (t.StartLba == CDIO_INVALID_LSN)
                throw EMelomark(QStringLiteral("Track %1 of %2 has no start").arg(QString::number(n), m_device));
            t.Audio = cdio_get_track_format(m_cdio, n) == TRACK_FORMAT_AUDIO;
            toc.Tracks.append(t);
        }
        for (int i = 0; i < toc.Tracks.size(); ++i) {
            const int next = i + 1 < toc.Tracks.size() ? toc.Tracks[i + 1].StartLba : toc.LeadoutLba;
            // A next start that lies before this one gives a length of 0 instead of a negative
            // one.
            toc.Tracks[i].Frames = qMax(0, next - toc.Tracks[i].StartLba);
        }
        return toc;
    }

    TCDText ReadCDText() override
    {
        TCDText text;
        cdtext_t* cdtext = cdio_get_cdtext(m_cdio);
        if (!cdtext)
            return text;
        static const struct {
            cdtext_field_t Field;
            const char* Key;
        } kFields[] = {
            {CDTEXT_FIELD_TITLE, "TITLE"},           {CDTEXT_FIELD_PERFORMER, "PERFORMER"},
            {CDTEXT_FIELD_SONGWRITER, "SONGWRITER"}, {CDTEXT_FIELD_COMPOSER, "COMPOSER"},
            {CDTEXT_FIELD_ARRANGER, "ARRANGER"},     {CDTEXT_FIELD_MESSAGE, "MESSAGE"},
            {CDTEXT_FIELD_GENRE, "GENRE"},           {CDTEXT_FIELD_ISRC, "ISRC"},
        };
        const track_t first = cdio_get_first_track_num(m_cdio);
        const track_t count = cdio_get_num_tracks(m_cdio);
        for (int track = 0; track <= int(count); ++track) {
            // Index 0 stands for the disc itself, the others for its tracks. If the first track is
            // number 3, index 1 is stored under 3.
            const track_t n = track == 0 ? track_t(0) : track_t(first + track - 1);
            for (const auto& f : kFields) {
                const char* value = cdtext_get_const(cdtext, f.Field, n);
                // CD-TEXT blocks are ISO 8859-1 (libcdio hands out UTF-8 for
                // the blocks it converts itself).
                if (value && *value) {
                    const QByteArray raw(value);
                    // Invalid UTF-8 shows up as the replacement character, and the bytes are then
                    // taken as Latin-1: a lone byte E9 becomes "é".
                    const QString decoded = QString::fromUtf8(raw);
                    // An image's sheet written in UTF-8 comes back as UTF-8
                    // read as Latin-1 once more: undo that.
                    text.Fields[n][QString::fromLatin1(f.Key)] = DecodeUTF8IfValid(
                        decoded.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(raw) : decoded);
                }
            }
        }
        return text;
    }

    bool SetSpeed(int kbps) override
    {
        m_speed = kbps;
        if (m_image)
            return true;
        // libcdio wants a multiple of single speed, which is 176.4 KB/s. 1411 KB/s gives 7.999 +
        // 0.5, cut to 8; a request of 50 KB/s would give 0 and is raised to 1.
        const int factor = kbps >= 0xFFFF ? -1 : qMax(1, int(kbps / 176.4 + 0.5));
        return cdio_set_speed(m_cdio, factor) == DRIVER_OP_SUCCESS;
    }

    // Worked out from the last request and the drive's maximum, without asking the drive. With a
    // maximum of 8467, a request of 0xFFFF reports 8467 and one of 1411 reports 1411; with an
    // unknown maximum the request comes back unchanged.
    int CurrentSpeedKBps() override
    {
        if (m_info.MaxSpeedKBps > 0 && (m_speed <= 0 || m_speed > m_info.MaxSpeedKBps))
            return m_info.MaxSpeedKBps;
        return m_speed;
    }

    // Looks the track up in a freshly read table of contents, sets up paranoia on the handle this
    // object already owns, and passes the audio on in chunks. Chunks handed to sink before an
    // error or a stop are not taken back, so the caller has to discard them. A track of 0 frames
    // returns true without calling sink.
    bool ReadTrack(int track, const std::function<void(const char*, qint64)>& sink,
                   const TCDReadProgress& progress) override
    {
        const TCDToc toc = ReadToc();
        // Points into toc, which therefore has to live until the read is over.
        const TCDTocTrack* t = nullptr;
        for (const TCDTocTrack& x : toc.Tracks)
            if (x.Number == track)
                t = &x;
        if (!t)
            throw EMelomark(QStringLiteral("Track %1 is not on the disc in %2").arg(QString::number(track), m_device));
        if (!t->Audio)
            throw EMelomark(QStringLiteral("Track %1 of %2 is a data track").arg(QString::number(track), m_device));

        char* message = nullptr;
        cdrom_drive_t* drive = cdio_cddap_identify_cdio(m_cdio, CDDA_MESSAGE_LOGIT, &message);
        if (message)
            cdio_cddap_free_messages(message);
        if (!drive)
            throw EMelomark(QStringLiteral("%1 cannot read audio").arg(m_device));
        // Releases in the needed order on every way out, exceptions included: paranoia first,
        // since it works on the drive, then the drive. The close variant used leaves the CdIo
        // handle alone, as it still belongs to this object.
        struct TDriveGuard {
            cdrom_drive_t* d;
            cdrom_paranoia_t* p = nullptr;
            ~TDriveGuard()
            {
                if (p)
                    cdio_paranoia_free(p);
                cdio_cddap_close_no_free_cdio(d);
            }
        } guard{drive};
        cdio_cddap_verbose_set(drive, CDDA_MESSAGE_LOGIT, CDDA_MESSAGE_LOGIT);
        if (cdio_cddap_open(drive) != 0)
            throw EMelomark(QStringLiteral("%1 cannot read audio").arg(m_device));
        guard.p = cdio_paranoia_init(drive);
        if (!guard.p)
            throw EMelomark(QStringLiteral("%1 cannot read audio").arg(m_device));
        // Full correction with the never-skip bit cleared: paranoia gives up on a bad sector after
        // its retries instead of trying forever. The skip then reaches the callback and fails the
        // read.
        cdio_paranoia_modeset(guard.p, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        cdio_paranoia_seek(guard.p, t->StartLba, SEEK_SET);

        // The counter outlives a read, so errors of an earlier track on this thread would
        // otherwise fail this one.
        t_readErrors = 0;
        // Frames beyond the end of the image file are read errors of the
        // image driver; they are checked here as well, since a short read
        // of an image may come back as zeroes.
        const qint64 total = t->Frames;
        QByteArray chunk;
        // 75 frames are 176400 bytes, one second of audio, so sink and progress are called once
        // per second of the track.
        const int chunkFrames = 75;
        chunk.reserve(chunkFrames * CdFrameBytes);
        for (qint64 done = 0; done < total; ++done) {
            // At most 3 retries. The returned buffer belongs to paranoia and is reused by the next
            // read, so the samples are copied into chunk.
            int16_t* samples = cdio_paranoia_read_limited(guard.p, ParanoiaCallback, 3);
            if (char* errors = cdio_cddap_errors(drive)) {
                if (*errors)
                    WriteLog(kSender, LOG_DEBUG, QString::fromLocal8Bit(errors).trimmed());
                cdio_cddap_free_messages(errors);
            }
            // Tested before the samples are appended, so the failing frame never reaches sink.
            if (!samples || t_readErrors > 0)
                throw EMelomark(QStringLiteral("Read error in track %1 of %2 at frame %3")
                                    .arg(QString::number(track), m_device, QString::number(done)));
            chunk.append(reinterpret_cast<const char*>(samples), CdFrameBytes);
            // The second condition flushes the remainder: a track of 15010 frames gives 200 full
            // chunks and one of 10 frames.
            if (chunk.size() >= chunkFrames * CdFrameBytes || done + 1 == total) {
                sink(chunk.constData(), chunk.size());
                chunk.clear();
                // Asked after sink has the chunk. Answering false on the last chunk also makes the
                // read count as stopped.
                if (progress && !progress(done + 1, total))
                    return false;
            }
        }
        return true;
    }

    void Eject() override
    {
        if (m_image)
            return;
        CdIo_t* cdio = m_cdio;
        // A successful eject destroys the handle, so the member lets go of it first; otherwise the
        // destructor could destroy it a second time. After a failure the handle still exists and
        // is destroyed here.
        m_cdio = nullptr;
        if (cdio_eject_media(&cdio) != DRIVER_OP_SUCCESS) {
            if (cdio)
                cdio_destroy(cdio);
            WriteLog(kSender, LOG_WARN, QStringLiteral("Could not eject %1").arg(m_device));
        }
        // Opened again in both cases so that the object can serve the next disc; the result may be
        // null.
        m_cdio = cdio_open(m_device.toLocal8Bit().constData(), DRIVER_DEVICE);
    }

private:
    int ReadMaxSpeed()
    {
        unsigned char buf[256] = {};
        if (mmc_mode_sense(m_cdio, buf, sizeof buf, CDIO_MMC_CAPABILITIES_PAGE) != DRIVER_OP_SUCCESS)
            return 0;
        // Mode parameter header (8 bytes), then the page; bytes 8-9 of the
        // page hold the maximum read speed in KB/s.
        const unsigned char* page = buf + 8;
        // The page code is in the low six bits; the upper two are flags and are masked off.
        if ((page[0] & 0x3f) != CDIO_MMC_CAPABILITIES_PAGE)
            return 0;
        // High byte first: 0x21 and 0x13 give 8467 KB/s.
        return (page[8] << 8) | page[9];
    }

    CdIo_t* m_cdio;
    QString m_device;
    bool m_image;
    TCDDriveInfo m_info;
    // The last requested speed in KB/s; it starts as the fastest.
    int m_speed = 0xFFFF;
};

} // namespace

// The maps are sorted, so the disc's fields (track 0) come first, and within a track the keys run
// alphabetically: "PERFORMER1=" before "TITLE1=". Without any fields the block is a single zero
// byte.
QByteArray TCDText::Block() const
{
    QByteArray block;
    for (auto track = Fields.cbegin(); track != Fields.cend(); ++track)
        for (auto field = track.value().cbegin(); field != track.value().cend(); ++field) {
            block += field.key().toLatin1() + QByteArray::number(track.key()) + '=' + field.value().toUtf8();
            block += '\0';
        }
    block += '\0';
    return block;
}

QStringList ListCDDevices()
{
    InstallLogHandler();
    QStringList devices;
    char** list = cdio_get_devices(DRIVER_DEVICE);
    if (!list)
        return devices;
    // The list ends with a null pointer and belongs to the caller, who frees it with libcdio's own
    // function.
    for (char** d = list; *d; ++d)
        devices << QString::fromLocal8Bit(*d);
    cdio_free_device_list(list);
    return devices;
}

TCDDrivePtr OpenCDDrive(const QString& spec)
{
    InstallLogHandler();
    if (spec.startsWith(QLatin1String("image:"))) {
        const QString file = spec.mid(6);
        if (!QFileInfo(file).isFile())
            throw EMelomark(QStringLiteral("Disc image %1 not found").arg(file));
        const QByteArray local = QFile::encodeName(file);
        // Stays null for a suffix other than the three below, so an unknown image type ends in the
        // same error as an unreadable one.
        CdIo_t* cdio = nullptr;
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix == QLatin1String("cue"))
            cdio = cdio_open(local.constData(), DRIVER_BINCUE);
        else if (suffix == QLatin1String("toc"))
            cdio = cdio_open(local.constData(), DRIVER_CDRDAO);
        else if (suffix == QLatin1String("nrg"))
            cdio = cdio_open(local.constData(), DRIVER_NRG);
        if (!cdio)
            throw EMelomark(QStringLiteral("Disc image %1 cannot be opened").arg(file));
        return std::make_unique<TCdioDrive>(cdio, file, true);
    }
    CdIo_t* cdio = cdio_open(QFile::encodeName(spec).constData(), DRIVER_DEVICE);
    if (!cdio)
        throw EMelomark(QStringLiteral("CD drive %1 cannot be opened").arg(spec));
    return std::make_unique<TCdioDrive>(cdio, spec, false);
}
