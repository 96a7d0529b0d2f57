/*
 * Re-encodes a list of library titles one after another and moves their rows to the new files. Run
 * starts a worker thread and keeps the event loop alive until it ends; the thread asks GetNextFile
 * for work. Each such request also reports that the previous file is done, so GetNextFile first
 * lets RecordConverted update the database and only then looks at a cancel or picks the next
 * title. The file in hand is held in m_source, m_target and m_trackId between two requests.
 * UpdateTimes reads the same counters for its estimate, and the report collects messages for
 * SaveReport.
 */
#include "media/InPlaceTranscode.h"

#include "core/ExecuteProgram.h"
#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "core/PathUtils.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "media/LameQuality.h"
#include "media/Transcoder.h"
#include "media/TranscoderThread.h"
#include "tags/ID3Access.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <cmath>
#include <thread>

namespace {

const char* const kSender = "TTranscodeForm";
const QString kSection = QStringLiteral("Settings");

const TTranslator Tr("TTranscodeForm");

QString ChangeExtension(const QString& path, const QString& dotExtension)
{
    return RemoveFileExt(path) + dotExtension;
}

QString DotExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place belongs to the name and starts no extension: ".mp3" gives an empty
    // text, "a.b.mp3" gives ".mp3".
    return dot <= 0 ? QString() : name.mid(dot);
}

} // namespace

// --- settings ------------------------------------------------------------------

TInPlaceTranscodeSettings TInPlaceTranscodeSettings::Load()
{
    TInPlaceTranscodeSettings s;
    s.LAMEQuality = RegistryReadIntegerDefault(kSection, QStringLiteral("TranscodeLAMEQuality"), 3);
    s.EncoderSettings =
        qBound(0, RegistryReadIntegerDefault(kSection, QStringLiteral("TranscodeEncoderSettings"), 0), 1);
    s.CommandLine = RegistryReadStringDefault(kSection, QStringLiteral("TranscodeEncoderCommandLine"),
                                              TTranscoder::DefaultCommandLine());
    s.Extension = TTranscoder::NormalizeExtension(
        RegistryReadStringDefault(kSection, QStringLiteral("TranscodeEncoderExtension"), QStringLiteral("mp3")));
    s.KeepOriginalFiles = RegistryReadBoolDefault(kSection, QStringLiteral("TranscodeKeepOriginalFiles"), true);
    s.AvgTranscodeTime = RegistryReadIntegerDefault(kSection, QStringLiteral("AvgTranscodeTime"), 80);
    return s;
}

void TInPlaceTranscodeSettings::Save() const
{
    RegistryWriteInteger(kSection, QStringLiteral("TranscodeLAMEQuality"), LAMEQuality);
    RegistryWriteInteger(kSection, QStringLiteral("TranscodeEncoderSettings"), qBound(0, EncoderSettings, 1));
    // On the LAME page this stores the command line of the chosen quality, not the CommandLine
    // field.
    RegistryWriteString(kSection, QStringLiteral("TranscodeEncoderCommandLine"), EffectiveCommandLine());
    RegistryWriteString(kSection, QStringLiteral("TranscodeEncoderExtension"), TTranscoder::NormalizeExtension(Extension));
    RegistryWriteBoolean(kSection, QStringLiteral("TranscodeKeepOriginalFiles"), KeepOriginalFiles);
}

QString TInPlaceTranscodeSettings::EffectiveCommandLine() const
{
    if (EncoderSettings == 0) {
        const QString lame = LameCommandLineForQuality(LAMEQuality);
        // When the quality yields no command line, the CommandLine field serves on this page too.
        if (!lame.isEmpty())
            return lame;
    }
    return CommandLine;
}

// --- the run --------------------------------------------------------------------

TInPlaceTranscode::TInPlaceTranscode()
{
    // Times in this class are fractions of a day, so one second is 1/86400.
    Now = [] { return DateTimeToDayNumber(QDateTime::currentDateTime()); };
}

TInPlaceTranscode::~TInPlaceTranscode()
{
    // Run clears m_thread when it ends normally, so a thread is found here only if Run was left
    // early. OnGetNextFile refers to a local variable of Run and must not be called after that.
    if (m_thread) {
        m_thread->Cancel();
        m_thread->OnGetNextFile = nullptr;
        m_thread->Free();
    }
    // A thread left behind does not keep its encoder past the run.
    if (m_programs)
        m_programs->EndAll();
}

// Sets both forms together, since they must agree: TargetExtension names the new file and is
// compared with the source's extension, FileTypeText goes into the rows.
void TInPlaceTranscode::SetExtension(const QString& text)
{
    QString e = TTranscoder::NormalizeExtension(text);
    if (e.isEmpty())
        e = QStringLiteral("mp3");
    // The rows get the extension as the other titles have it, without a dot.
    FileTypeText = e;
    TargetExtension = QLatin1Char('.') + e;
}

void TInPlaceTranscode::Run()
{
    m_report.clear();
    m_busy = true;
    m_cancelled = false;
    m_finished = false;
    m_next = m_attempted = m_converted = 0;
    m_source.clear();
    m_target.clear();
    m_trackId = -1;
    // No real count of attempts is -1, so UpdateTimes works out a new estimate instead of using
    // one from an earlier run.
    m_estimateAttempted = -1;
    m_start = Now();
    if (OnProgress)
        OnProgress(0, int(TrackIDs.size()));
    QString error;
    m_programs = std::make_shared<TProgramGroup>();
    m_thread = new TTransCoderThread;
    // The thread gets its settings and callbacks before Start, so that it never runs with half of
    // them.
    m_thread->Programs = m_programs;
    m_thread->CommandLine = CommandLine;
    m_thread->DeleteSource = !KeepOriginalFiles;
    m_thread->OnGetNextFile = [this, &error](QString& source, QString& target, QString& lookup) {
        try {
            return GetNextFile(source, target, lookup);
        } catch (const std::exception& e) {
            // The text is kept for Run, which raises it again on the caller's side once the thread
            // has been cleaned up. The rethrow lets the thread see the failure as well.
            error = QString::fromUtf8(e.what());
            throw;
        }
    };
    m_thread->OnTerminate = [this](TMkThread*) { m_finished = true; };
    m_thread->Start();
    while (!m_thread->Finished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        TMkThread::CheckSynchronize();
        if (OnIdle)
            OnIdle();
        if (!m_thread->Finished())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_thread->Free();
    // From here on Cancel and the destructor find no thread to touch.
    m_thread = nullptr;
    m_programs->EndAll();
    if (m_attempted > 0) {
        try {
            // Stored in tenths of a second per attempted file: 3 files in 24 seconds give 24 / 3 *
            // 10 = 80. The check on m_attempted keeps the division from meeting 0.
            const double seconds = (Now() - m_start) * 86400.0;
            RegistryWriteInteger(kSection, QStringLiteral("AvgTranscodeTime"), int(std::lround(seconds / m_attempted * 10)));
        } catch (...) {
            // Only the next run's first estimate suffers.
            LogCaught(LOG_INFO);
        }
    }
    if (!m_cancelled && OnProgress)
        OnProgress(int(TrackIDs.size()), int(TrackIDs.size()));
    // Cleared before the error is raised, so the object does not stay busy after a failed run.
    m_busy = false;
    if (!error.isEmpty())
        throw EMelomark(error);
}

void TInPlaceTranscode::Cancel()
{
    // GetNextFile tests this flag after it has recorded the finished file. Run resets it at its
    // start, so a cancel before Run has no effect.
    m_cancelled = true;
    if (m_thread)
        m_thread->Cancel();
}

void TInPlaceTranscode::GetFileInfo(const QString& file, int& bitrate, bool& vbr, int& channelMode, int& sampleRate)
{
    try {
        TID3Access tags;
        QString ticket;
        tags.lock(&tags, "GetFileInfo", ticket);
        // The inner try exists for the lock: a failure while reading gives the ticket back first
        // and then goes on to the outer handler, which fills in the substitute values.
        try {
            tags.SetFileName(file);
            TID3AccessBase* a = tags.GetAccess();
            if (!a || !a->Valid)
                throw EMelomark(QStringLiteral("not an audio file"));
            bitrate = a->Bitrate;
            vbr = a->IsVBR;
            channelMode = a->ChannelMode;
            sampleRate = a->SampleRate;
        } catch (...) {
            tags.unlock(ticket, &tags);
            throw;
        }
        tags.unlock(ticket, &tags);
        tags.Setactive(false);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("getFileInfo(%1)").arg(file), &e);
        // All four outputs are set again, so no mixture of read and substitute values is left.
        vbr = true;
        sampleRate = 44100;
        bitrate = 1;
        channelMode = 0;
    }
}

void TInPlaceTranscode::RecordConverted()
{
    // Counted before the checks, so failed files also enter the stored average and trigger a new
    // estimate.
    ++m_attempted;
    // A target that was there before and a conversion that failed must not
    // move the title onto the old file.
    const bool done = m_thread ? m_thread->LastSucceeded() : true;
    if (!done || !SafeFileExists(m_target)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Transcode: Expected targetfile \"%1\" does not exist.").arg(m_target));
        return;
    }
    int bitrate = 0, channelMode = 0, sampleRate = 0;
    bool vbr = false;
    GetFileInfo(m_target, bitrate, vbr, channelMode, sampleRate);
    ++m_converted;
    // The order must match the placeholders of the statement below: the new name comes first, then
    // the six file properties, and the old name last for the where clause.
    const QVariantList values{m_target, FileTypeText, GetFileSize64(m_target), vbr ? 1 : 0, channelMode, sampleRate, bitrate,
                              m_source};
    QString statement;
    try {
        // Runs the same update twice, once for rows that hold the old path in filename and once
        // for those that hold it in sourcefilename. Both %1 marks receive the column name; the
        // paths themselves are passed as parameters.
        for (const char* column : {"filename", "sourcefilename"}) {
            statement = QStringLiteral("update title set %1 = ?, filetype = ?, filesize = ?, isVBR = ?, channelmode = ?, "
                                       "samplerate = ?, bitrate = ? where %1 = ? collate unicode_ci")
                            .arg(QLatin1String(column));
            auto q = CreateQuery(TQueryMode::Editable);
            q->SQL = statement;
            q->Params = values;
            q->ExecSQL();
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral(" Updating database \"%1\" failed: ").arg(statement), &e);
        m_report << Tr("Fehler beim aktualisieren der Datenbank: %1").arg(QString::fromUtf8(e.what()));
        // Leaves GetNextFile as well, so no further title is handed out and Run raises the error
        // at its end. The two callbacks below are reached only when both updates worked.
        throw;
    }
    if (OnTitleRecorded)
        OnTitleRecorded(m_trackId);
    if (OnCommit)
        OnCommit();
}

bool TInPlaceTranscode::GetNextFile(QString& source, QString& target, QString& lookupName)
{
    source.clear();
    target.clear();
    lookupName.clear();
    const int count = int(TrackIDs.size());
    if (OnProgress)
        OnProgress(m_next, count);
    if (m_thread) {
        const QString message = m_thread->LastMessage();
        if (!message.isEmpty())
            m_report << message;
    }
    // Both names are empty on the first request, so nothing is recorded then. They are cleared
    // right afterwards, which keeps a later request from recording the same file twice.
    if (!m_source.isEmpty() && !m_target.isEmpty())
        RecordConverted();
    m_trackId = -1;
    m_source.clear();
    m_target.clear();
    if (OnIdle)
        OnIdle();
    if (m_cancelled)
        return false;
    // The flag is tested again on each pass because a callback inside the loop may have called
    // Cancel.
    while (m_next < count && !m_cancelled) {
        // The index advances before the checks, so skipped titles count as handled and are not
        // looked at again.
        const int id = TrackIDs.at(m_next++);
        if (OnProgress)
            OnProgress(m_next - 1, count);
        const QString file = GetTrackFileNameInclDeleted(id);
        if (file.isEmpty()) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Transcode: Track with ID \"%1\" not found in database.").arg(id), true);
            continue;
        }
        if (!SafeFileExists(file)) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Transcode: File \"%1\" does not exist in filesystem. Skipping.").arg(file),
                     true);
            m_report << Tr("Die angegebene Datei \"%1\" existiert nicht.").arg(file);
            continue;
        }
        // Without this test "song.mp3" with the target ".mp3" would be its own target, and the
        // encoder would write over the file it reads. Case is ignored, so "Song.MP3" is skipped
        // too.
        if (DotExtension(file).compare(TargetExtension, Qt::CaseInsensitive) == 0) {
            WriteLog(kSender, LOG_DEBUG, QStringLiteral("Transcode: Skipping \"%1\" because it is already in target format.").arg(file));
            m_report << Tr("Die Datei \"%1\" wurde nicht transcodiert, da sie bereits das gewünschte Zielformat besitzt.").arg(file);
            continue;
        }
        m_source = file;
        m_target = ChangeExtension(file, TargetExtension);
        m_trackId = id;
        source = m_source;
        target = m_target;
        lookupName = file;
        if (OnStatus)
            OnStatus(Tr("Verarbeite") + QLatin1Char(' ') + file);
        return true;
    }
    return false;
}

void TInPlaceTranscode::UpdateTimes(double& elapsed, double& remaining)
{
    elapsed = m_start > 0 ? Now() - m_start : 0;
    const int count = int(TrackIDs.size());
    if (m_converted > 0) {
        // The end is worked out anew only when another file has been attempted; between files the
        // remaining time just counts down. With 10 titles, 2 converted after 20 seconds and m_next
        // at 2, the average is 10 seconds and the end 20 + 8 * 10 = 100, so at 25 seconds 75
        // remain.
        if (m_attempted != m_estimateAttempted) {
            m_estimateAttempted = m_attempted;
            m_average = elapsed / m_converted;
            m_estimatedEnd = elapsed + (count - m_next) * m_average;
        }
        remaining = m_estimatedEnd - elapsed;
    } else {
        // Until a file has been converted the assumed time stands in: 10 titles at 8 seconds make
        // 80, so after 30 seconds 50 remain.
        remaining = AssumedSecondsPerFile / 86400.0 * count - elapsed;
    }
    if (remaining < 0)
        remaining = 0;
}

QString TInPlaceTranscode::ReportFileName()
{
    // The name is appended directly, so the folder text has to end with a separator.
    return GetApplicationDataFolder() + QStringLiteral("TranscodeLog.txt");
}

bool TInPlaceTranscode::SaveReport()
{
    if (m_report.isEmpty())
        return false;
    // QSaveFile replaces the old log only in commit, so a failed write leaves the earlier one in
    // place. Commit also fails after a write error, which is why write is not checked by itself.
    QSaveFile f(ReportFileName());
    if (!f.open(QIODevice::WriteOnly)) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write %1: %2").arg(ReportFileName(), f.errorString()));
        return false;
    }
    f.write((m_report.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit()) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Cannot write %1: %2").arg(ReportFileName(), f.errorString()));
        return false;
    }
    return true;
}

QString TInPlaceTranscode::ResultMessage() const
{
    // Counts converted files, not attempts; 0 takes the plural form.
    if (m_converted == 1)
        return Tr("Vorgang beendet. 1 Titel wurde erfolgreich transcodiert.");
    return Tr("Vorgang beendet. %1 Titel wurden erfolgreich transcodiert.").arg(QLocale().toString(m_converted));
}
