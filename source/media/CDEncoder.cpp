/*
 * Reads audio CDs and turns a track into a WAV file or, through an encoder program, into a
 * compressed one. FillTrackList reads the table of contents into m_toc, names the tracks from
 * CD-TEXT and ends with the CDDB query on the same m_toc; RipTrack reads it itself when it is
 * still empty. Drives are opened on first use and kept in m_open under their index in m_drives.
 * m_stop carries a Cancel into the look-up, the read and the encoder, and FillTrackList and
 * RipTrack clear it when they start.
 */
#include "media/CDEncoder.h"

#include "core/Errors.h"
#include "core/ExecuteProgram.h"
#include "core/Logging.h"
#include "core/Language.h"
#include "media/DiscID.h"
#include "media/EncoderCommand.h"
#include "media/LameAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

const char* const kSender = "TEncoder";
std::atomic<int> g_onlineOverride{-1};

// The value of the first "key=" string of a CD-TEXT block; the search ends
// at the empty string.
QString BlockValue(const QByteArray& block, const QByteArray& key)
{
    int pos = 0;
    while (pos < block.size()) {
        const int end = block.indexOf('\0', pos);
        // A last string without a closing zero byte is still read: end is then -1 and the entry
        // runs to the end of the block.
        const QByteArray entry = block.mid(pos, (end < 0 ? block.size() : end) - pos);
        if (entry.isEmpty())
            break;
        // The key has to include its "=", or "TITLE1" would also match the entry "TITLE10=...".
        if (entry.startsWith(key))
            return QString::fromUtf8(entry.mid(key.size()));
        if (end < 0)
            break;
        pos = end + 1;
    }
    return QString();
}

} // namespace

QByteArray CdWavHeader(quint32 dataBytes)
{
    QByteArray h(44, '\0');
    char* p = h.data();
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, p + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, p + at); };
    memcpy(p, "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes, so it is 44 - 8 = 36 plus the data: 176400 bytes
    // of audio give 176436.
    put32(4, 36 + dataBytes);
    memcpy(p + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 2);
    put32(24, 44100);
    put32(28, CdBytesPerSecond);
    // A sample frame is 2 channels of 2 bytes, hence 4.
    put16(32, 4);
    put16(34, 16);
    memcpy(p + 36, "data", 4);
    put32(40, dataBytes);
    return h;
}

TEncoder::TEncoder()
{
    CommandLine = TLameAccess::GetEncoderPath() + QStringLiteral(" -V 2 - %%targetfilename%%");
    for (const QString& device : ListCDDevices())
        m_drives << device;
}

TEncoder::~TEncoder() = default;

// A spec already listed is not added again, and new ones go to the end, so the drive indexes in
// use stay valid.
void TEncoder::AddDrive(const QString& spec)
{
    if (!m_drives.contains(spec))
        m_drives << spec;
}

QStringList TEncoder::GetDrives() const
{
    QStringList lines;
    for (int i = 0; i < m_drives.size() && i < 10; ++i) {
        TCDDriveInfo info;
        info.Device = m_drives[i];
        try {
            // Drive() opens a drive on first use and stores it in m_open, which a const method may
            // not do directly.
            TEncoder* self = const_cast<TEncoder*>(this);
            if (TCDDrive* d = self->Drive(i))
                info = d->Info();
        } catch (const EMelomark& e) {
            // The first drive that cannot be asked ends the list.
            LogException(kSender, QStringLiteral("GetDrives"), &e);
            break;
        }
        lines << QStringLiteral("%1:  (%2 %3 v%4)").arg(m_drives[i], info.Vendor, info.Product, info.Revision);
    }
    return lines;
}

TCDDrive* TEncoder::Drive(int drive)
{
    if (drive < 0 || drive >= m_drives.size())
        return nullptr;
    // m_open grows with null entries up to the wanted index. If opening throws, the entry stays
    // null and the next call tries again. The returned pointer still belongs to m_open.
    while (m_open.size() <= drive)
        m_open.append(nullptr);
    if (!m_open[drive])
        m_open[drive] = std::shared_ptr<TCDDrive>(OpenCDDrive(m_drives[drive]).release());
    return m_open[drive].get();
}

bool TEncoder::IsDriveReady(int drive)
{
    try {
        TCDDrive* d = Drive(drive);
        // An index without a drive counts as not ready, as does a drive that raises an EMelomark.
        return d && d->IsReady();
    } catch (const EMelomark& e) {
        LogException(kSender, QStringLiteral("IsDriveReady"), &e);
        return false;
    }
}

void TEncoder::Status(const QString& text)
{
    if (OnStatus)
        OnStatus(text);
}

void TEncoder::FillTrackList(int drive, TCDTrackList& list)
{
    m_stop = false;
    list.Clear();
    m_toc = TCDToc();
    CDTextAlbumTitle.clear();
    CDTextAlbumArtist.clear();
    Entries.clear();
    if (!IsDriveReady(drive)) {
        Status(MmkTr("Keine CD im Laufwerk."));
        return;
    }
    TCDDrive* d = Drive(drive);
    Status(MmkTr("Lese CD-Informationen..."));
    try {
        m_toc = d->ReadToc();
        list.Toc = m_toc;
        list.CDDBDiscID = CddbDiscID(m_toc);
        list.MusicBrainzDiscID = MusicBrainzDiscID(m_toc);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("FillTrackList"), &e);
        // A failure while reading the contents or computing the ids empties both the list and
        // m_toc, so that the two never describe different discs.
        list.Clear();
        m_toc = TCDToc();
        Status(QString());
        return;
    }
    QByteArray block;
    try {
        const TCDText text = d->ReadCDText();
        if (!text.IsEmpty())
            block = text.Block();
    } catch (const std::exception& e) {
        // CD-TEXT is optional: after an error the block stays empty and the tracks keep their
        // "Track n" titles.
        LogException(kSender, QStringLiteral("CD-TEXT"), &e);
    }
    if (!block.isEmpty()) {
        CDTextAlbumTitle = BlockValue(block, "TITLE0=");
        CDTextAlbumArtist = BlockValue(block, "PERFORMER0=");
    }
    for (int i = 0; i < m_toc.Tracks.size(); ++i) {
        const TCDTocTrack& t = m_toc.Tracks[i];
        auto* track = new TCDTrack(t.Number, MmkTr("Track %1").arg(t.Number));
        if (!block.isEmpty()) {
            const QString title = BlockValue(block, "TITLE" + QByteArray::number(t.Number) + '=');
            if (!title.isEmpty()) {
                track->Title = title;
                track->TitleFromCDText = true;
            }
            // The performer of the track, else of the disc.
            track->Artist = BlockValue(block, "PERFORMER" + QByteArray::number(t.Number) + '=');
            if (track->Artist.isEmpty())
                track->Artist = CDTextAlbumArtist;
        }
        // This comes after the CD-TEXT names on purpose: a data track is shown as "[data]" with
        // length -1 even if the disc names it.
        if (!t.Audio) {
            track->Title = QStringLiteral("[data]");
            track->TitleFromCDText = false;
            track->Length = -1;
        } else {
            track->Length = CdFramesToSeconds(t.Frames);
        }
        list.Add(track);
    }
    Status(QString());
    QueryCDDB(drive);
}

void TEncoder::QueryCDDB(int /*drive*/)
{
    // The old results go before the early return, so a look-up that is switched off or cancelled
    // beforehand leaves no entries of an earlier disc.
    Entries.clear();
    CDDBError.clear();
    CDDBCancelled = false;
    if (!CDDBEnabled || m_toc.Tracks.isEmpty() || m_stop)
        return;
    Status(MmkTr("Suche Alben bei FreeDB..."));
    TCddbClient client(CDDBServer);
    client.TimeoutMs = CDDBTimeoutMs;
    QList<TCddbEntry> entries;
    // The step refers to local variables, so RunBlocking must not return before the step has
    // finished.
    const auto lookup = [&] { entries = client.Lookup(m_toc, [this] { return m_stop.load(); }); };
    if (RunBlocking)
        RunBlocking(lookup);
    else
        lookup();
    Entries = entries;
    CDDBCancelled = client.Cancelled();
    CDDBError = client.LastError();
    // An empty error clears the status line; an error text stays visible in it.
    Status(CDDBError);
}

void TEncoder::RipTrack(int drive, int track, const QString& target)
{
    m_stop = false;
    if (OnProgress)
        RunLogged([&] { OnProgress(0, 100); });
    TCDDrive* d = Drive(drive);
    if (!d)
        throw EMelomark(QStringLiteral("channel could not be openend: no drive %1").arg(drive));
    if (m_toc.Tracks.isEmpty())
        m_toc = d->ReadToc();
    // The index is zero-based but the message counts from one: index 0 is reported as track 1.
    if (track < 0 || track >= m_toc.Tracks.size())
        throw EMelomark(QStringLiteral("channel could not be openend: no track %1").arg(track + 1));
    // The drive is asked for the number the disc gives the track, which need not be index + 1.
    const int number = m_toc.Tracks[track].Number;
    // Each attempt repeats the read from the start, and the encoding with it. The first two
    // failures are logged and followed by a pause, 500 ms by default; the third is raised to the
    // caller. m_stop is not cleared in between, so a Cancel during a pause still reaches the next
    // attempt.
    for (int attempt = 1;; ++attempt) {
        try {
            ReadOnce(*d, number, target);
            return;
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Targetfile=") + target, &e);
            if (attempt >= 3)
                throw;
            QThread::msleep(ulong(RetryPauseMs));
        }
    }
}

void TEncoder::ReadOnce(TCDDrive& d, int trackNumber, const QString& target)
{
    d.SetSpeed(Speed);
    // The WAV data goes to the target itself in WAV mode, else to a
    // temporary file beside the system's others that the encoder reads.
    std::unique_ptr<QTemporaryFile> temp;
    // The two pointers own the file and out only borrows it. The temporary file is deleted with
    // its object, so temp has to live until the encoder has finished.
    std::unique_ptr<QFile> plain;
    QFile* out = nullptr;
    if (WavMode) {
        plain = std::make_unique<QFile>(target);
        if (!plain->open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EMelomark(QStringLiteral("%1 cannot be written: %2").arg(target, plain->errorString()));
        out = plain.get();
    } else {
        temp = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/mmk_cd_XXXXXX.wav"));
        if (!temp->open())
            throw EMelomark(QStringLiteral("A temporary file cannot be written: %1").arg(temp->errorString()));
        out = temp.get();
    }
    // The length is not known yet. This header holds the first 44 bytes free and is overwritten
    // with the real size after the read.
    out->write(CdWavHeader(0));
    qint64 written = 0;
    bool writeFailed = false;
    auto sink = [&](const char* data, qint64 bytes) {
        // The sink has no way to stop the read; it sets the flag, and the progress callback below
        // then returns false.
        if (out->write(data, bytes) != bytes)
            writeFailed = true;
        written += bytes;
    };
    auto progress = [&](qint64 done, qint64 total) {
        if (OnProgress && total > 0) {
            // Rounded and held within 0 to 100: 1 of 3 gives 33, 2 of 3 gives 67.
            const int p = std::clamp(int(std::lround(double(done) * 100.0 / double(total))), 0, 100);
            RunLogged([&] { OnProgress(p, 100); });
        }
        return !m_stop.load() && !writeFailed;
    };
    bool complete = false;
    try {
        complete = d.ReadTrack(trackNumber, sink, progress);
    } catch (...) {
        // After a failed read too, the header gets the size of what was written before the error
        // goes on to RipTrack.
        out->seek(0);
        out->write(CdWavHeader(quint32(written)));
        out->close();
        throw;
    }
    out->seek(0);
    out->write(CdWavHeader(quint32(written)));
    out->flush();
    if (writeFailed)
        throw EMelomark(QStringLiteral("%1 cannot be written: %2").arg(out->fileName(), out->errorString()));
    out->close();
    if (WavMode)
        return;
    Q_UNUSED(complete);
    // A cancelled read gives no file worth encoding.
    if (m_stop.load())
        return;

    const TEncoderCommand command(CommandLine);
    const QStringList argv = command.Arguments(temp->fileName(), target);
    const QString shown = TEncoderCommand::Display(argv);
    const QString program = FindEncoderProgram(command.Program());
    if (program.isEmpty())
        throw EMelomark(QStringLiteral("encoder \"%1\" could not be started: %2")
                            .arg(shown, MissingEncoderMessage(command.Program())));
    QStringList args = argv;
    // Only the program is replaced by the path found for it; the text in shown keeps the command
    // as it was configured, for the messages.
    args[0] = program;
    TExecuteOptions options;
    options.WorkingFolder = QFileInfo(program).path();
    // The encoder ends with the run: at a Cancel, or when the run ends.
    options.EndOnTimeout = true;
    options.Group = Programs;
    options.ShouldStop = [this] {
        if (OnIdle)
            RunLogged(OnIdle);
        return m_stop.load();
    };
    // Declared outside the branch because options.Input reads from it until ExecuteProgram
    // returns.
    QFile input(temp->fileName());
    if (command.UsesStandardInput()) {
        if (!input.open(QIODevice::ReadOnly))
            throw EMelomark(QStringLiteral("%1 cannot be read: %2").arg(input.fileName(), input.errorString()));
        options.Input = [&input](char* buf, qint64 size) { return input.read(buf, size); };
    }
    const TExecuteResult r = ExecuteProgram(args, options);
    // An encoder ended by a Cancel leaves a part of a file, which the caller
    // removes with its temporary name.
    if (m_stop.load() || (Programs && Programs->Ended()))
        return;
    if (!r.Succeeded())
        throw EMelomark(QStringLiteral("encoder \"%1\" could not be started (exit code %2)").arg(shown, QString::number(r.ExitCode)));
}

void TEncoder::EjectCD(int drive)
{
    try {
        // Ejecting is a convenience at the end of a job, so an EMelomark is only logged.
        if (TCDDrive* d = Drive(drive))
            d->Eject();
    } catch (const EMelomark& e) {
        LogException(kSender, QStringLiteral("EjectCD"), &e);
    }
}

bool TCheckInternet::IsOffline()
{
    // An override of 0 or more decides alone: 1 is offline, other values are online.
    const int o = g_onlineOverride.load();
    if (o >= 0)
        return o == 1;
    // Any interface besides the loopback that is up counts as a connection.
    const QDir net(QStringLiteral("/sys/class/net"));
    for (const QString& name : net.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name == QLatin1String("lo"))
            continue;
        QFile state(net.filePath(name + QStringLiteral("/operstate")));
        if (state.open(QIODevice::ReadOnly)) {
            const QByteArray s = state.readAll().trimmed();
            // Some interfaces, such as tunnels, report "unknown" while they work, so that counts
            // as up. If no interface can be read, the machine counts as offline.
            if (s == "up" || s == "unknown")
                return false;
        }
    }
    return true;
}

void TCheckInternet::SetOverride(int state)
{
    g_onlineOverride = state;
}

QList<TSpeedEntry> BuildSpeedList(int maxKBps, const std::function<int(int requested)>& effective)
{
    QList<TSpeedEntry> list;
    if (maxKBps <= 0)
        return list;
    // Single speed is 176.4 KB/s, and one step above the maximum is tried as well: 1764 KB/s gives
    // 10 + 1 = 11 requests, from 177 to 1941 KB/s.
    const int steps = int(std::lround(maxKBps / 176.4 + 1));
    for (int c = 1; c <= steps; ++c) {
        const int requested = int(std::ceil(c * 176.4));
        const int got = effective(requested);
        if (got <= 0)
            continue;
        // The label comes from the speed the drive takes, not from the request: 700 KB/s is 3.97
        // and becomes "4x". Of several requests with the same label the first, lowest one stays.
        const QString text = QString::number(int(std::ceil(got / 176.4))) + QLatin1Char('x');
        if (std::none_of(list.cbegin(), list.cend(), [&](const TSpeedEntry& e) { return e.Text == text; }))
            list.append({text, requested});
    }
    std::sort(list.begin(), list.end(), [](const TSpeedEntry& a, const TSpeedEntry& b) { return a.Text < b.Text; });
    return list;
}
