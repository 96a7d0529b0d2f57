// The simulated recorder: a "drive" whose medium is a folder. An audio burn
// leaves the track files there ("track01.pcm" …), a data burn the image
// ("image.iso"); "disc.txt" describes what was written. The folder going away
// is the recorder vanishing.
#include "media/DiscRecorder.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/Translator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace {

const char* const kSender = "TSimulatedRecorder";

const TTranslator Tr("TCDBurn");

class TSimulatedRecorder : public IDiscRecorder {
public:
    // The cleaned path makes the address stable: "discs/" becomes "discs", and Address then
    // answers "sim:discs", which opens the same folder again.
    TSimulatedRecorder(const QString& folder, qint64 capacity) : m_folder(QDir::cleanPath(folder)), m_capacity(capacity) {}

    QString Name() const override { return QStringLiteral("Melomark Simulated Recorder (%1)").arg(m_folder); }
    QString Address() const override { return QStringLiteral("sim:") + m_folder; }
    bool CanWrite() const override { return true; }

    // A missing folder is reported as no medium here, while the writing methods raise for it.
    TDiscMedia Media() override
    {
        TDiscMedia m;
        if (!QFileInfo(m_folder).isDir())
            return m;
        m.Present = true;
        m.TotalSectors = m_capacity;
        // The disk may hold less than the pretended medium: 204800000 free bytes allow 100000
        // sectors, whatever the larger capacity says.
        m.FreeSectors = qMin(m_capacity, GetDiskFreeBytes(m_folder) / DataSectorBytes);
        m.Profile = 0x0a;
        m.ProfileName = QStringLiteral("CD-RW");
        m.Erasable = true;
        return m;
    }

    // The figures are rounded to whole kB/s, such as 24 * 176.4 = 4233.6 to 4234. Only the fastest
    // is marked as constant angular velocity.
    QList<TDiscSpeed> WriteSpeeds() override
    {
        // 16x, 24x and 48x of CD speed (176.4 kB/s).
        return {{2822, false, 0x0a}, {4234, false, 0x0a}, {8467, true, 0x0a}};
    }

    void WriteAudio(const QStringList& trackFiles, const TBurnOptions& options, const TBurnProgressHandler& progress) override
    {
        EnsurePresent();
        qint64 total = 0;
        // All files are checked before the medium is cleared, so a refused compilation leaves the
        // previous burn in place.
        for (const QString& f : trackFiles) {
            const qint64 size = QFileInfo(f).size();
            // The isFile test is needed beside the remainder: a missing file has size 0, which
            // would pass as whole sectors.
            if (!QFileInfo(f).isFile() || size % AudioSectorBytes != 0)
                throw EMelomark(Tr("Die Spur \"%1\" besteht nicht aus ganzen Audio-Sektoren.").arg(f));
            total += size;
        }
        // A CD sector carries either 2,048 bytes of data or 2,352 of audio, so the same sector
        // capacity serves both.
        if (total / AudioSectorBytes > m_capacity)
            throw EMelomark(Tr("Der Datenträger ist zu klein für diese Zusammenstellung."));
        ClearMedium();
        // The answer is not used; a handler that wants to cancel is heard after the first piece
        // copied.
        Report(progress, {TBurnAction::Preparing, 0, 0, 0});
        QElapsedTimer clock;
        clock.start();
        // Counts over all tracks, so the remaining time covers the whole compilation: a quarter
        // done after 10 s leaves 30 s.
        qint64 done = 0;
        QStringList written;
        for (int i = 0; i < trackFiles.size(); ++i) {
            // Two digits at least: the first file is track01.pcm, the hundredth track100.pcm.
            const QString name = QStringLiteral("track%1.pcm").arg(i + 1, 2, 10, QLatin1Char('0'));
            Copy(trackFiles.at(i), m_folder + QLatin1Char('/') + name, [&](qint64 chunk) {
                done += chunk;
                const double elapsed = clock.elapsed() / 1000.0;
                const double remaining = done > 0 ? elapsed * double(total - done) / double(done) : 0;
                return Report(progress, {TBurnAction::Writing, i + 1, elapsed, remaining});
            });
            // The path is filled in last, so a "%1" inside it is not taken for a placeholder by a
            // later arg.
            written << QStringLiteral("track=%1|%2|%3").arg(name).arg(QFileInfo(trackFiles.at(i)).size()).arg(trackFiles.at(i));
        }
        Finish(options, progress, clock, QStringList{QStringLiteral("type=audio"), QStringLiteral("tracks=%1").arg(trackFiles.size()),
                                                     QStringLiteral("sectors=%1").arg(total / AudioSectorBytes)} + written);
    }

    void WriteData(const TDataDiscJob& job, const TBurnOptions& options, const TBurnProgressHandler& progress) override
    {
        EnsurePresent();
        // The image is begun and measured before ClearMedium, so a job that cannot be built or
        // does not fit leaves the medium as it was.
        TIsoImageStream image(job);
        const qint64 total = image.Size();
        if (total / DataSectorBytes > Media().FreeSectors)
            throw EMelomark(Tr("Der Datenträger ist zu klein für diese Zusammenstellung."));
        ClearMedium();
        Report(progress, {TBurnAction::Initialising, 0, 0, 0});
        QElapsedTimer clock;
        clock.start();
        const QString target = m_folder + QStringLiteral("/image.iso");
        // QSaveFile writes to a temporary file: image.iso appears only with commit, and an
        // exception on the way discards the partial image.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            throw EMelomark(Tr("Auf den Brenner \"%1\" kann nicht geschrieben werden: %2").arg(Name(), out.errorString()));
        // A multiple of the sector size, 65,536 bytes, since Read delivers whole sectors only.
        std::vector<unsigned char> buf(32 * DataSectorBytes);
        qint64 done = 0;
        for (;;) {
            const int n = image.Read(buf.data(), int(buf.size()));
            if (n < 0)
                throw EMelomark(Tr("Das Abbild der Daten-CD konnte nicht erstellt werden."));
            if (n == 0)
                break;
            // Checked for each piece, because an open file can often still be written after its
            // folder has been removed.
            EnsurePresent();
            if (out.write(reinterpret_cast<const char*>(buf.data()), n) != n)
                throw EMelomark(Tr("Auf den Brenner \"%1\" kann nicht geschrieben werden: %2").arg(Name(), out.errorString()));
            done += n;
            const double elapsed = clock.elapsed() / 1000.0;
            if (!Report(progress, {TBurnAction::Writing, 0, elapsed, done > 0 ? elapsed * double(total - done) / double(done) : 0})) {
                image.Cancel();
                out.cancelWriting();
                throw EMelomark(Tr("Brennvorgang abgebrochen."));
            }
        }
        EnsurePresent();
        if (!out.commit())
            throw EMelomark(Tr("Auf den Brenner \"%1\" kann nicht geschrieben werden: %2").arg(Name(), out.errorString()));
        QStringList lines{QStringLiteral("type=data"), QStringLiteral("label=") + job.VolumeLabel,
                          QStringLiteral("filesystems=%1").arg(job.FileSystems), QStringLiteral("sectors=%1").arg(total / DataSectorBytes)};
        // Both strings go into one arg call, so percent signs in the name are not replaced by the
        // source.
        for (const TDataDiscFile& f : job.Files)
            lines << QStringLiteral("file=%1|%2").arg(f.Name, f.Source);
        Finish(options, progress, clock, lines);
    }

    // Removes the files at once and reports a single, finished step; full only changes the seconds
    // reported, 2 instead of 1.
    void Erase(bool full, const std::function<bool(double, double)>& progress) override
    {
        EnsurePresent();
        ClearMedium();
        if (progress)
            progress(full ? 2 : 1, full ? 2 : 1);
    }

    // Leaves one line per ejection in tray.txt, which ClearMedium does not delete, so the count
    // survives later burns.
    void Eject() override
    {
        EnsurePresent();
        QFile tray(m_folder + QStringLiteral("/tray.txt"));
        if (tray.open(QIODevice::Append))
            tray.write("ejected\n");
    }

private:
    void EnsurePresent() const
    {
        if (!QFileInfo(m_folder).isDir()) {
            WriteLog(kSender, LOG_ERROR, QStringLiteral("The simulated recorder's folder %1 is gone").arg(m_folder));
            throw EMelomark(Tr("Der Brenner \"%1\" ist nicht mehr verfügbar.").arg(Name()));
        }
    }

    // Deletes only the names that a burn creates; other files in the folder stay. As disc.txt goes
    // too, a burn that stops midway leaves no description behind.
    void ClearMedium()
    {
        QDir dir(m_folder);
        for (const QString& e : dir.entryList({QStringLiteral("track*.pcm"), QStringLiteral("image.iso"), QStringLiteral("disc.txt")},
                                              QDir::Files))
            dir.remove(e);
    }

    // A missing handler counts as consent to go on.
    static bool Report(const TBurnProgressHandler& progress, const TBurnProgress& p)
    {
        return !progress || progress(p);
    }

    // Copies in pieces; step gets each piece's size and may cancel.
    void Copy(const QString& from, const QString& to, const std::function<bool(qint64)>& step)
    {
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly))
            throw EMelomark(Tr("Die Spur \"%1\" kann nicht gelesen werden: %2").arg(from, in.errorString()));
        QFile out(to);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EMelomark(Tr("Auf den Brenner \"%1\" kann nicht geschrieben werden: %2").arg(Name(), out.errorString()));
        // 64 whole audio sectors, 150,528 bytes, so progress and cancelling come in steps of that
        // size.
        std::vector<char> buf(64 * AudioSectorBytes);
        for (;;) {
            const qint64 n = in.read(buf.data(), qint64(buf.size()));
            if (n < 0)
                throw EMelomark(Tr("Die Spur \"%1\" kann nicht gelesen werden: %2").arg(from, in.errorString()));
            if (n == 0)
                break;
            EnsurePresent();
            if (out.write(buf.data(), n) != n)
                throw EMelomark(Tr("Auf den Brenner \"%1\" kann nicht geschrieben werden: %2").arg(Name(), out.errorString()));
            // The piece is already written when step is asked. On a cancel the partial track is
            // removed, while tracks completed before it remain.
            if (!step(n)) {
                out.close();
                out.remove();
                throw EMelomark(Tr("Brennvorgang abgebrochen."));
            }
        }
    }

    // Comes last in both kinds of burn. The answers to its reports are ignored, so cancelling ends
    // with the copying.
    void Finish(const TBurnOptions& options, const TBurnProgressHandler& progress, const QElapsedTimer& clock,
                QStringList lines)
    {
        const double elapsed = clock.elapsed() / 1000.0;
        if (options.Finalize)
            Report(progress, {TBurnAction::Finalising, 0, elapsed, 0});
        lines << QStringLiteral("finalized=%1").arg(options.Finalize ? 1 : 0);
        if (options.Verify) {
            Report(progress, {TBurnAction::Verifying, 0, elapsed, 0});
            lines << QStringLiteral("verified=1");
        }
        EnsurePresent();
        QSaveFile disc(m_folder + QStringLiteral("/disc.txt"));
        // The conditions run in order and stop at the first failure, so a description that was not
        // fully written is not committed.
        if (!disc.open(QIODevice::WriteOnly) || disc.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 ||
            !disc.commit())
            throw EMelomark(Tr("Auf den Brenner \"%1\" kann nicht geschrieben werden: %2").arg(Name(), disc.errorString()));
        // Sent after the commit: when the handler sees Done, disc.txt is in place.
        Report(progress, {TBurnAction::Done, 0, elapsed, 0});
    }

    QString m_folder;
    // Counted in sectors, not bytes.
    qint64 m_capacity;
};

} // namespace

// The folder is not looked at here, so a recorder can be created for a missing one; this shows at
// its first use.
TDiscRecorderPtr CreateSimulatedRecorder(const QString& folder, qint64 capacitySectors)
{
    return std::make_shared<TSimulatedRecorder>(folder, capacitySectors);
}
