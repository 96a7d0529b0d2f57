/*
 * Measures the loudness of one album with an external scanner and writes the gains into the files'
 * tags and the library, or removes them for an undo. The paths go to the scanner in a list file
 * inside a temporary folder, and its result file is parsed and applied path by path. When the
 * console output names a file that could not be processed, that file is failed and the rest are
 * scanned again. Each outcome lands in a result entry created by the constructor, and errors are
 * also gathered in one text. The caller reads both after the thread has ended.
 */
#include "analysis/NormalizeRGThread.h"

#include "analysis/LogFileChecker.h"
#include "analysis/NormalizeSettings.h"

#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "tags/ID3Access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

namespace {

const char* const kSender = "TNormalizeRGThread";

// The scanner reads its list line by line and trims each line: a path with a
// line break or with blanks at its ends would name another file there.
bool FitsTheList(const QString& path)
{
    // Only absolute paths pass, which also rules out a blank at the start; the next test covers
    // spaces, tabs and other control characters at the end.
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return false;
    if (path.back().unicode() <= 0x20)
        return false;
    for (QChar c : path)
        if (c == u'\r' || c == u'\n' || c.unicode() == 0)
            return false;
    return true;
}

// Trimming also drops the carriage return of a CRLF line: "one\r\ntwo\r\n\r\n" gives "two". Text
// with nothing but blanks gives an empty string.
QString LastLineOf(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (!lines[i].trimmed().isEmpty())
            return lines[i].trimmed();
    return QString();
}

} // namespace

QByteArray ScannerListBytes(const QStringList& paths)
{
    // The byte order mark of little-endian UTF-16; the low byte of each unit must therefore come
    // first.
    QByteArray out("\xFF\xFE", 2);
    for (const QString& p : paths) {
        const QString line = p + QStringLiteral("\r\n");
        for (QChar c : line) {
            // The euro sign, U+20AC, is written as AC 20. Characters beyond the 16-bit range are
            // two units in the string already and go out in that order.
            out.append(char(c.unicode() & 0xFF));
            out.append(char(c.unicode() >> 8));
        }
    }
    return out;
}

// The last line that is not blank is the album gain; those before it are a path, a tab and a gain.
// "/m/a.mp3\t-3.5\r\n-4.1\r\n" gives one entry with "-3.5" and the album gain "-4.1". The gains
// stay text here, so a value that is no number does not make the whole result fail; false means
// there was no content at all.
bool ParseScannerResult(const QByteArray& data, TScannerResult& result)
{
    // The list's encoding comes back: UTF-16 with its mark, as written.
    QString text = DecodeFollowedText(data);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Trailing blank lines must go first, or one of them would be taken for the album gain.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    result = TScannerResult();
    if (lines.isEmpty())
        return false;
    result.AlbumGain = lines.takeLast().trimmed();
    for (const QString& line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        QString gain = line.mid(tab + 1);
        // Further columns after the gain are cut off.
        const qsizetype next = gain.indexOf(QLatin1Char('\t'));
        if (next >= 0)
            gain.truncate(next);
        result.Lines.append({line.left(tab), gain.trimmed()});
    }
    return true;
}

bool ParseScannerGain(const QString& text, double& gain)
{
    // The C locale expects a decimal point whatever the user's language. With group separators
    // rejected, "1,234" fails instead of being read as 1234.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(text.trimmed(), &ok);
    // "nan" and "inf" convert without error but are no usable gain; the caller's variable is left
    // untouched on every failure.
    if (!ok || !std::isfinite(v))
        return false;
    gain = v;
    return true;
}

QString FailedScannerEntry(const QString& console, const QStringList& listed)
{
    // The quotes are part of the search so that a path is matched whole: "/m/a.mp3" is not found
    // inside "/m/a.mp3.bak". If several are named, the first in list order is returned and the
    // next scan can bring up another.
    for (const QString& path : listed)
        if (console.contains(QLatin1Char('"') + path + QLatin1Char('"')))
            return path;
    return QString();
}

// ---- TNormalizeRGThread ----------------------------------------------------------------

QString TNormalizeRGThread::DefaultScannerProgram()
{
    return GetProgramFolder() + QStringLiteral("loudprobe");
}

TNormalizeRGThread::TNormalizeRGThread(const TNormalizeWorkList& files, int targetDB, std::function<void(TMkThread*)> onTerminate)
    : ScannerProgram(DefaultScannerProgram()), m_files(files), m_targetDB(targetDB)
{
    OnTerminate = std::move(onTerminate);
    // The names are fixed here because ResultFile is asked for before the thread starts. If the
    // folder could not be made they point to the general temporary path, but executeInternal gives
    // up before using them.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mmk-replaygain-XXXXXX"));
    const QString dir = m_dir->isValid() ? m_dir->path() + QLatin1Char('/') : QDir::tempPath() + QLatin1Char('/');
    m_listFile = dir + QString::fromLatin1(CreateGUIDHex()) + QStringLiteral(".txt");
    m_resultFile = dir + QString::fromLatin1(CreateGUIDHex()) + QStringLiteral(".txt");
    m_consoleFile = dir + QStringLiteral("console.txt");
    m_messagesFile = dir + QStringLiteral("messages.txt");
    // One entry per file from the start, so a file that is never reached, for instance after a
    // cancel, still appears in the results.
    for (const TNormalizeWorkItem& f : files) {
        TNormalizeFileResult r;
        r.FileName = f.FileName;
        r.TrackID = f.TrackID;
        m_results << r;
    }
}

TNormalizeRGThread::~TNormalizeRGThread()
{
    // The body works in the folder: it must be over before the folder goes.
    Terminate();
    WaitFor();
}

bool TNormalizeRGThread::ShouldStop() const
{
    // Asked between scans, by the running scanner through its options, and between files when tags
    // are removed. ApplyResults does not ask: once a measurement is there, it is applied to the
    // whole album.
    return Terminated() || IsApplicationTerminating();
}

int TNormalizeRGThread::IndexOf(const QString& path) const
{
    for (int i = 0; i < m_results.size(); ++i)
        if (m_results[i].FileName == path)
            return i;
    return -1;
}

void TNormalizeRGThread::AddError(const QString& text)
{
    // ProcessAlbum splits the text at the same line break to shorten it for the message box.
    if (!m_errorText.isEmpty())
        m_errorText += QStringLiteral("\r\n");
    m_errorText += text;
}

void TNormalizeRGThread::Fail(const QString& path, const QString& error)
{
    const int i = IndexOf(path);
    // An unknown path changes no entry, but its error is still logged and added to the text.
    if (i >= 0) {
        m_results[i].Done = false;
        m_results[i].Error = error;
    }
    WriteLog(kSender, LOG_INFO, error, true);
    AddError(error);
}

void TNormalizeRGThread::executeInternal()
{
    if (!m_dir->isValid()) {
        const QString error = MmkTr("Es konnte kein temporärer Ordner angelegt werden: %1").arg(m_dir->errorString());
        for (const TNormalizeWorkItem& f : m_files)
            Fail(f.FileName, error);
        return;
    }
    // Removing tags needs no measurement, so the scanner is not started.
    if (Undo) {
        RemoveTags();
        return;
    }
    // Unsuitable files are failed one by one beforehand and the others still get their gains; the
    // album gain then covers only the files left.
    QStringList pending;
    for (const TNormalizeWorkItem& f : m_files) {
        if (!QFileInfo(f.FileName).isFile())
            Fail(f.FileName, FileMissingText(f.FileName));
        else if (!FitsTheList(f.FileName))
            Fail(f.FileName, MmkTr("Der Dateiname \"%1\" kann dem Programm loudprobe nicht übergeben werden.").arg(f.FileName));
        else
            pending << f.FileName;
    }
    // Scan returns false only after taking a path off the list, so the loop must end. Five files
    // of which two cannot be decoded take three scans.
    while (!pending.isEmpty() && !ShouldStop()) {
        if (Scan(pending))
            break;
    }
    // Nothing of the run stays behind: list, result and console go now, the
    // folder with the thread.
    for (const QString& f : {m_listFile, m_resultFile, m_consoleFile, m_messagesFile})
        QFile::remove(f);
}

// True means the list is settled, by success, failure or a stop; false means another scan is due
// with the shortened list.
bool TNormalizeRGThread::Scan(QStringList& pending)
{
    // Fails every file still waiting and empties the list. It returns true so that callers can end
    // Scan with it directly.
    auto failAll = [&](const QString& error) {
        for (const QString& p : pending)
            Fail(p, error);
        pending.clear();
        return true;
    };
    {
        // The block closes the file before the scanner is started. The byte count and the flush
        // are checked because a list cut short, on a full disk for example, would leave files out
        // of the measurement.
        QFile list(m_listFile);
        const QByteArray bytes = ScannerListBytes(pending);
        if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) || list.write(bytes) != bytes.size() || !list.flush()) {
            const QString error = MmkTr("Die Listendatei \"%1\" konnte nicht geschrieben werden: %2").arg(m_listFile, list.errorString());
            list.close();
            QFile::remove(m_listFile);
            return failAll(error);
        }
    }
    // Output of an earlier scan must not be mistaken for that of this one, above all when the
    // scanner ends without writing a result.
    QFile::remove(m_resultFile);
    QFile::remove(m_consoleFile);
    QFile::remove(m_messagesFile);

    TExecuteOptions options;
    // At least 1 ms is passed on, even if TimeoutMs is zero or negative; the cast to unsigned
    // would turn a negative value into a huge one.
    options.TimeoutMs = quint32(std::max(TimeoutMs, 1));
    options.EndOnTimeout = true;
    options.ShouldStop = [this] { return ShouldStop(); };
    // The shared group lets the end of the pass in TNormalizeTree reach a tool that is still
    // running.
    options.Group = Programs;
    options.StdoutFile = m_consoleFile;
    // The scanner's numbers in its own form, whatever the user's language.
    options.Environment = {QStringLiteral("LC_ALL=C.UTF-8"), QString::fromLatin1(ScannerDecoderMessagesVariable) + QStringLiteral("=stderr")};
    options.StderrFile = m_messagesFile;
    const QStringList argv{ScannerProgram, m_listFile, m_resultFile};
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Using command-line: ") + argv.join(QLatin1Char(' ')));
    const TExecuteResult run = ExecuteProgram(argv, options);
    QFile::remove(m_listFile);
    LogDecoderMessages();

    if (!run.Started)
        return failAll(MmkTr("Das Programm \"%1\" konnte nicht gestartet werden: %2")
                           .arg(ScannerProgram, run.OutputError.isEmpty() ? GetOSErrorText(run.ExitCode) : run.OutputError));
    // A cancelled scan adds no error for its files. This test and the timeout test come before the
    // result is read, so what an interrupted scanner has written so far is not applied.
    if (run.Stopped) {
        pending.clear();
        return true;
    }
    if (run.TimedOut)
        return failAll(MmkTr("Das Programm loudprobe hat nach %1 Sekunden nicht geendet und wurde beendet.").arg(TimeoutMs / 1000));

    QFile resultFile(m_resultFile);
    TScannerResult result;
    // A result with content counts as success; the exit code is consulted only when there is none.
    if (resultFile.open(QIODevice::ReadOnly) && ParseScannerResult(resultFile.readAll(), result)) {
        resultFile.close();
        QFile::remove(m_resultFile);
        ApplyResults(result, pending);
        pending.clear();
        return true;
    }
    resultFile.close();

    QFile consoleFile(m_consoleFile);
    const QString console = consoleFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(consoleFile.readAll()) : QString();
    const QString bad = FailedScannerEntry(console, pending);
    if (!bad.isEmpty()) {
        // The scanner stops at a file it cannot decode or finds cut short:
        // the others are measured again without it, which stays untouched.
        if (run.ExitCode == ScannerExitDamagedFile)
            Fail(bad, MmkTr("Die Datei \"%1\" ist beschädigt: ihre Audiodaten enden vor der Länge, die ihr Kopf angibt. Sie wurde nicht verändert.").arg(bad));
        else
            Fail(bad, MmkTr("Die Datei \"%1\" kann nicht dekodiert werden.").arg(bad));
        pending.removeAll(bad);
        // With nothing left the work is over, and the scanner is not started on an empty list.
        return pending.isEmpty();
    }
    const QString last = LastLineOf(console);
    return failAll(MmkTr("Das Programm loudprobe ist gescheitert (Code %1): %2").arg(run.ExitCode).arg(last));
}

void TNormalizeRGThread::LogDecoderMessages()
{
    QFile f(m_messagesFile);
    if (!f.open(QIODevice::ReadOnly))
        return; // the scanner wrote none
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    f.close();
    QFile::remove(m_messagesFile);
    for (const QString& line : lines) {
        // A line is a level, a tab and the message: "error\tHeader missing" is logged as an error,
        // any other level or a line without a tab as a warning.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const QString text = (tab < 0 ? line : line.mid(tab + 1)).trimmed();
        // The same warning comes again when the scanner measures the album
        // once more without a file it refused.
        if (text.isEmpty() || m_loggedMessages.contains(text))
            continue;
        m_loggedMessages.insert(text);
        const bool error = tab >= 0 && QStringView(line).left(tab) == QLatin1String("error");
        WriteLog("FFmpeg", error ? LOG_ERROR : LOG_WARN, QStringLiteral("loudprobe: ") + text);
    }
}

void TNormalizeRGThread::ApplyResults(const TScannerResult& result, const QStringList& listed)
{
    // The scanner's gains refer to the reference level, so the distance to the chosen target is
    // added. With a target 3 above the reference, a measured -6.5 becomes -3.5 before StoredGain.
    const double offset = double(m_targetDB - NormalizeTargetReference);
    double album = 0;
    const bool hasAlbum = ParseScannerGain(result.AlbumGain, album);
    // Without a readable album gain the tracks still get theirs: the album tag is not set, the
    // column becomes null and the result carries -100.
    const double albumGain = hasAlbum ? StoredGain(album + offset) : -100;
    TID3Access tags;
    QSet<QString> seen;
    for (const auto& [path, text] : result.Lines) {
        const int i = IndexOf(path);
        if (i < 0 || seen.contains(path)) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Result line for a file not asked for: ") + path);
            continue;
        }
        // Noted before the gain is parsed, so that a file failing below is not failed a second
        // time by the closing loop.
        seen.insert(path);
        double gain = 0;
        if (!ParseScannerGain(text, gain)) {
            Fail(path, MmkTr("Für die Datei \"%1\" konnte keine Lautstärke berechnet werden.").arg(path));
            continue;
        }
        const double trackGain = StoredGain(gain + offset);
        // The file comes first and its row second: if the tags cannot be written, the library does
        // not claim gains that the file lacks.
        const QString error = ChangeGainTags(tags, path, [&](TID3AccessBase* a) {
            a->SetTrackGain(float(trackGain));
            if (hasAlbum)
                a->SetAlbumGain(float(albumGain));
        });
        if (!error.isEmpty()) {
            Fail(path, error);
            continue;
        }
        try {
            UpdateTitlesOfFile(QStringLiteral("hasReplayGain = 1, trackgain = ?, albumgain = ?"),
                               {trackGain, hasAlbum ? QVariant(albumGain) : QVariant()}, path);
        } catch (const std::exception& e) {
            Fail(path, MmkTr("Die Bibliothek konnte für die Datei \"%1\" nicht geändert werden: %2").arg(path, QString::fromUtf8(e.what())));
            continue;
        }
        TNormalizeFileResult& r = m_results[i];
        r.Done = true;
        r.Error.clear();
        r.TrackGain = trackGain;
        r.AlbumGain = albumGain;
        r.HasReplayGain = 1;
    }
    // A listed file without a line of its own in the result would otherwise end with neither
    // success nor error.
    for (const QString& path : listed)
        if (!seen.contains(path))
            Fail(path, FileMissingText(path));
}

void TNormalizeRGThread::RemoveTags()
{
    TID3Access tags;
    for (const TNormalizeWorkItem& f : m_files) {
        // A stop takes effect between two files; those already handled stay without their tags.
        if (ShouldStop())
            break;
        const QString error = ChangeGainTags(tags, f.FileName, [](TID3AccessBase* a) {
            a->RemoveGainTags();
            // After the tags are removed, -100 marks both values as not present.
            a->SetTrackGain(-100);
            a->SetAlbumGain(-100);
        });
        if (!error.isEmpty()) {
            Fail(f.FileName, error);
            continue;
        }
        try {
            // The rows are found by path, so each title that uses this file loses its gains, not
            // just the one in the work item.
            UpdateTitlesOfFile(QStringLiteral("hasReplayGain = 0, trackgain = null, albumgain = null"), {}, f.FileName);
        } catch (const std::exception& e) {
            Fail(f.FileName, MmkTr("Die Bibliothek konnte für die Datei \"%1\" nicht geändert werden: %2").arg(f.FileName, QString::fromUtf8(e.what())));
            continue;
        }
        // The index needs no check: the entries were built from the same list this loop goes
        // through.
        TNormalizeFileResult& r = m_results[IndexOf(f.FileName)];
        r.Done = true;
        r.HasReplayGain = 0;
    }
}
