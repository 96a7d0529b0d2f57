/*
 * Normalises the MP3 files of one album with mp3gain without letting the tool touch the originals.
 * The thread copies the files into a private work folder, runs the tool there, reads its
 * tab-separated log and puts the changed copies back in place of the originals, then notes the
 * state in the library. Work names link the log lines to the files, while m_files, m_results and
 * m_sourceStates share one index. The steps must run in this order, since each relies on what the
 * one before it recorded.
 */
#include "analysis/NormalizeThread.h"

#include "core/AppFolders.h"
#include "core/ExecuteProgram.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "import/MergeCommitSteps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <chrono>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char* const kSender = "TNormalizeThread";
const QString kLogName = QStringLiteral("log.txt");
const QString kErrorsName = QStringLiteral("errors.txt");

// POSIX calls take the path as bytes in the file system's encoding. The returned array is a
// temporary that lives to the end of the full expression, so constData() may be passed straight to
// a call but not kept.
QByteArray Enc(const QString& path)
{
    return QFile::encodeName(path);
}

// A copy into the work folder: a new file of the owner's alone, not synced
// to disk (a copy the run loses is made again by the next run). The errno of
// a failure, 0 on success; a failed copy is removed.
int CopyToWork(const QString& source, const QString& target)
{
    const int in = ::open(Enc(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // O_EXCL makes the call fail when the name exists already, so no other file is overwritten or
    // followed through a link.
    const int out = ::open(Enc(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        // errno is saved first because close may change it.
        const int e = errno;
        ::close(in);
        return e;
    }
    int err = 0;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            err = errno;
            break;
        }
        if (got == 0)
            break;
        // write may take fewer bytes than offered, so the loop goes on from done. An interrupted
        // call changes neither err nor done and is simply repeated.
        for (ssize_t done = 0; done < got && !err;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(got - done));
            if (w < 0 && errno != EINTR)
                err = errno;
            else if (w > 0)
                done += w;
        }
        if (err)
            break;
    }
    struct stat st;
    if (!err && ::fstat(in, &st) == 0) {
        // mp3gain keeps the file's time (-p): the original's goes back with it.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    // close can report a write error that came late, so its result counts as well, but it does not
    // hide an earlier error.
    if (::close(out) != 0 && !err)
        err = errno;
    ::close(in);
    if (err)
        ::unlink(Enc(target).constData());
    return err;
}

QString ReadText(const QString& path)
{
    // A file that cannot be opened reads as empty text. Bytes that are not valid UTF-8 are taken
    // as Latin-1, which accepts any byte, so the text is never lost to a decoding error.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray data = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    return utf8.hasError() ? QString::fromLatin1(data) : text;
}

// The last lines of a tool's error output, for a message.
QString TailOf(const QString& text, int lines = 3)
{
    QStringList all = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& l : all)
        l = l.trimmed();
    // Lines are trimmed before the empty ones go, so those holding just blanks or a CR do not use
    // up the count. With three lines, "a", " ", "b", "c", "d" gives "b / c / d".
    all.removeAll(QString());
    return all.mid(std::max<qsizetype>(0, all.size() - lines)).join(QStringLiteral(" / "));
}

} // namespace

// ---- the tool's calls ------------------------------------------------------------------

bool IsGainToolFile(const QString& fileName)
{
    // Only the extension decides, in any case: "x.M4A" is refused, while a name without an
    // extension is accepted. CopyToWorkFolder and CopyBack must both use this test, or their
    // counting of the work files drifts apart.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    return ext != QLatin1String("ogg") && ext != QLatin1String("mp4") && ext != QLatin1String("m4a") && ext != QLatin1String("aac");
}

QStringList GainToolSwitches(const TNormalizeOptions& o)
{
    // -o asks for the tab-separated output that GainToolLines reads, and -p keeps the file times.
    // Undo needs no more than -u, so the gain switches below are left out for it.
    QStringList s{QStringLiteral("-p"), QStringLiteral("-c"), QStringLiteral("-q"), QStringLiteral("-o"), QStringLiteral("-f")};
    if (o.Undo) {
        s << QStringLiteral("-u");
        return s;
    }
    s << (o.AlbumGain ? QStringLiteral("-a") : QStringLiteral("-r"));
    // The tool wants the distance from its reference of 89 dB, not the level itself: a target of
    // 92 is passed as "-d 3", and 86 as "-d -3". With -k the target is not passed at all.
    if (o.NoClipping)
        s << QStringLiteral("-k");
    else
        s << QStringLiteral("-d") << QString::number(o.TargetDB - NormalizeTargetReference);
    if (o.ForceRecalc)
        s << QStringLiteral("-s") << QStringLiteral("r");
    return s;
}

QList<TGainToolInvocation> GainToolInvocations(const QString& tool, const QStringList& workNames, const TNormalizeOptions& options,
                                               int perCall)
{
    QStringList files;
    for (const QString& n : workNames)
        if (IsGainToolFile(n))
            files << n;
    // A step of zero would keep the loop below from ever advancing. With 5 files and perCall 2 the
    // calls take 2, 2 and 1 files.
    perCall = std::max(perCall, 1);
    QList<TGainToolInvocation> calls;
    auto series = [&](const QStringList& switches, const QString& logName) {
        for (qsizetype from = 0; from < files.size(); from += perCall) {
            TGainToolInvocation call;
            call.Files = files.mid(from, perCall);
            call.Args = QStringList{tool} + switches + call.Files;
            call.LogName = logName;
            calls << call;
        }
    };
    if (options.Undo) {
        // Undo makes two series with the same switches. The first logs to a name of its own, so
        // the log that is parsed later comes from the second series alone.
        const QStringList undo{QStringLiteral("-p"), QStringLiteral("-c"), QStringLiteral("-q"), QStringLiteral("-o"),
                               QStringLiteral("-f"), QStringLiteral("-u")};
        series(undo, kLogName + QLatin1Char('~'));
    }
    series(GainToolSwitches(options), kLogName);
    return calls;
}

// Maps the first column, the file name as the tool was given it, to all columns of its line, the
// name included at index 0. When a file is reported twice, the later line wins.
QHash<QString, QStringList> GainToolLines(const QString& text)
{
    QHash<QString, QStringList> lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.contains(QLatin1Char('\t')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString first = fields.first();
        // These are the column headings and the album's summary row, which belong to no single
        // file.
        if (first.compare(QLatin1String("File"), Qt::CaseInsensitive) == 0 || first == QLatin1String("\"Album\""))
            continue;
        lines.insert(first, fields);
    }
    return lines;
}

// ---- TNormalizeThread -------------------------------------------------------------------

QString TNormalizeThread::GetTempFolder()
{
    // A folder of our own below the data folder: the commit empties it of
    // whatever a broken run left, which must never reach other programs'
    // files in the system's temporary folder.
    const QString data = GetApplicationDataFolder();
    // Without a data folder the result is empty, and the constructor then falls back to the
    // system's temporary folder.
    if (data.isEmpty())
        return QString();
    const QString folder = data + QStringLiteral("_norm/");
    QDir().mkpath(folder);
    return folder;
}

void TNormalizeThread::CleanupTemp(const QString& folder)
{
    // Qt takes an empty path as the current folder, whose files would then be deleted.
    if (folder.isEmpty())
        return;
    try {
        // Sub-folders are not entered. A file that stays behind is logged, and the loop goes on
        // with the next one.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString name = it.next();
            QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(name);
            if (QFileInfo::exists(name))
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("Deleting ") + name + QStringLiteral(" FAILED: ") + GetOSErrorText(errno));
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Checking for deleted files (CleanupTemp)"), &e);
    }
}

TNormalizeThread::TNormalizeThread(const TNormalizeWorkList& files, std::function<void(TMkThread*)> onTerminate)
    : m_files(files)
{
    OnTerminate = std::move(onTerminate);
    QString base = GetTempFolder();
    if (base.isEmpty())
        base = QDir::tempPath() + QLatin1Char('/');
    // The X's are replaced by random characters, so several threads can work below the same base
    // folder. The folder and its content go with m_dir.
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("mmk-mp3gain-XXXXXX"));
    // One result per work item, in the same order and including files the tool will not take, so
    // that an index into m_files also fits m_results.
    for (const TNormalizeWorkItem& f : files) {
        TNormalizeFileResult r;
        r.FileName = f.FileName;
        r.TrackID = f.TrackID;
        m_results << r;
    }
    m_sourceStates.resize(size_t(files.size()));
}

TNormalizeThread::~TNormalizeThread()
{
    // The body uses this object's members, so it must have ended before they are destroyed.
    Terminate();
    WaitFor();
}

QString TNormalizeThread::WorkFolder() const
{
    // An empty answer means that the temporary folder could not be made; LogFile is then empty
    // too.
    return m_dir->isValid() ? m_dir->path() + QLatin1Char('/') : QString();
}

QString TNormalizeThread::LogFile() const
{
    return WorkFolder().isEmpty() ? QString() : WorkFolder() + kLogName;
}

bool TNormalizeThread::ShouldStop() const
{
    // Asked between the steps and, through the options in RunTool, handed to the program runner as
    // well.
    return Terminated() || IsApplicationTerminating();
}

void TNormalizeThread::AddError(const QString& text)
{
    if (!m_errorText.isEmpty())
        m_errorText += QStringLiteral("\r\n");
    m_errorText += text;
}

void TNormalizeThread::Fail(int index, const QString& error)
{
    if (index >= 0 && index < m_results.size()) {
        m_results[index].Done = false;
        m_results[index].Error = error;
    }
}

// Runs the three steps and goes on only while each succeeds and no stop is asked for. A stop in
// between leaves the results without an error text. The raised nice value applies to this thread
// alone, as Linux counts it per thread.
void TNormalizeThread::executeInternal()
{
    m_errorText.clear();
    // The copies and the tool's waiting are background work.
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 10);
    if (!m_dir->isValid()) {
        const QString error = MmkTr("Es konnte kein temporärer Ordner angelegt werden: %1").arg(m_dir->errorString());
        AddError(error);
        for (int i = 0; i < m_files.size(); ++i)
            Fail(i, error);
        return;
    }
    const QString folder = WorkFolder();
    // A log.txt left in the folder must not be taken for the result of this run.
    CleanupTemp(folder);
    try {
        if (!ShouldStop() && CopyToWorkFolder() && !ShouldStop()) {
            const QList<TGainToolInvocation> calls = GainToolInvocations(ToolProgram, m_workFiles, m_options);
            QSet<QString> failedNames;
            // With no file for the tool the list of calls is empty, and neither the tool nor the
            // copying back is started.
            if (!calls.isEmpty() && RunTool(calls, failedNames) && !ShouldStop())
                CopyBack(GainToolLines(ReadText(folder + kLogName)), failedNames);
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Normalising with ") + ToolProgram, &e);
        AddError(QString::fromUtf8(e.what()));
    }
    // Placed after the handler so that the copies are removed after an exception too.
    CleanupTemp(folder);
}

bool TNormalizeThread::CopyToWorkFolder()
{
    m_copyOK = true;
    m_workFiles.clear();
    const QString folder = WorkFolder();
    for (int i = 0; i < m_files.size(); ++i) {
        const QString source = m_files[i].FileName;
        if (!IsGainToolFile(source))
            continue;
        // Index 7 of an "mp3" file gives "007-", a unique hex string and ".mp3". The original base
        // name is left out, so a leading dash cannot be read as a switch and a tab in it cannot
        // split the log line.
        const QString work = folder + IntToZeroPaddedStr(i, 3) + QLatin1Char('-') + QString::fromLatin1(CreateGUIDHex())
                             + (QFileInfo(source).suffix().isEmpty() ? QString() : QLatin1Char('.') + QFileInfo(source).suffix());
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Copying to temp folder: ") + source + QStringLiteral(" --> ") + work);
        struct stat st;
        QString error;
        // stat follows links, so a link to a regular file passes, while folders and devices are
        // reported as missing.
        if (source.isEmpty() || ::stat(Enc(source).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
            error = FileMissingText(source);
        } else {
            const int err = CopyToWork(source, work);
            if (err)
                error = MmkTr("Fehler beim Kopieren") + QStringLiteral("(1): ") + GetOSErrorText(err) + QStringLiteral(": ") + source
                        + QStringLiteral(" --> ") + work;
        }
        if (!error.isEmpty()) {
            WriteLog(kSender, LOG_INFO, error, true);
            AddError(error);
            m_copyOK = false;
            // The album is measured as a whole: without one of its files
            // none of them is changed.
            for (int j = 0; j < m_files.size(); ++j)
                Fail(j, j == i ? error : MmkTr("Nicht normalisiert: eine andere Datei des Albums fehlt."));
            return false;
        }
        // The values come from the stat made before the copying, so a file rewritten while it was
        // being copied is noticed in CopyBack as well.
        TSourceState& state = m_sourceStates[size_t(i)];
        state.Size = qint64(st.st_size);
        // Seconds and nanoseconds are joined into one number, so 12 s and 5 ns become 12000000005
        // and two changes within one second can still be told apart.
        state.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        state.Inode = quint64(st.st_ino);
        state.Mode = unsigned(st.st_mode & 07777);
        state.Uid = unsigned(st.st_uid);
        state.Gid = unsigned(st.st_gid);
        // Just the name is kept: the tool runs inside the work folder and reports the files by
        // this name.
        m_workFiles << QFileInfo(work).fileName();
    }
    return true;
}

// False means that no copy may go back: the tool did not start, ran out of time or was stopped. A
// call that merely ends with an error code still gives true, and its files are listed in
// failedNames for CopyBack to leave out.
bool TNormalizeThread::RunTool(const QList<TGainToolInvocation>& calls, QSet<QString>& failedNames)
{
    const QString folder = WorkFolder();
    using clock = std::chrono::steady_clock;
    // One deadline covers all calls together. With a TimeoutMs of 60000 and a first call of 45
    // seconds, the second gets the remaining 15000.
    const auto deadline = clock::now() + std::chrono::milliseconds(std::max(TimeoutMs, 1));
    WriteLog(kSender, LOG_DEBUG, QStringLiteral("Using command-line: ") + ToolProgram + QLatin1Char(' ')
                                     + GainToolSwitches(m_options).join(QLatin1Char(' ')));
    // Returns false so that the exits below can record the error for every file and leave in one
    // statement.
    auto failAll = [&](const QString& error) {
        WriteLog(kSender, LOG_INFO, error, true);
        AddError(error);
        for (int i = 0; i < m_results.size(); ++i)
            Fail(i, error);
        return false;
    };
    for (const TGainToolInvocation& call : calls) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        TExecuteOptions options;
        options.WorkingFolder = folder;
        // Once the deadline has passed, left is zero or negative; the lower bound keeps the
        // conversion to unsigned from turning that into a huge limit.
        options.TimeoutMs = quint32(std::max<long long>(left, 1));
        options.EndOnTimeout = true;
        options.ShouldStop = [this] { return ShouldStop(); };
        options.Group = Programs;
        options.StdoutFile = folder + call.LogName;
        options.StderrFile = folder + kErrorsName;
        // Removed before each call, so that the lines quoted in an error message come from this
        // call.
        QFile::remove(options.StderrFile);
        const TExecuteResult run = ExecuteProgram(call.Args, options);
        // For a program that did not start, ExitCode carries an errno value; ENOENT gets the
        // message that asks for mp3gain to be installed.
        if (!run.Started)
            return failAll(run.ExitCode == ENOENT
                               ? MmkTr("Das Programm \"%1\" wurde nicht gefunden. Bitte installieren Sie mp3gain.").arg(ToolProgram)
                               : MmkTr("Das Programm \"%1\" konnte nicht gestartet werden: %2")
                                     .arg(ToolProgram, run.OutputError.isEmpty() ? GetOSErrorText(run.ExitCode) : run.OutputError));
        // A stop was asked for and is not a failure, so no error is recorded.
        if (run.Stopped)
            return false;
        // A tool that was ended may have left any copy half written: none
        // of the album's copies goes back.
        if (run.TimedOut)
            return failAll(MmkTr("Das Programm mp3gain hat nach %1 Sekunden nicht geendet und wurde beendet.").arg(TimeoutMs / 1000));
        // The failure is confined to the files of this call; the remaining calls still run.
        if (run.ExitCode != 0) {
            const QString error = MmkTr("Das Programm mp3gain ist gescheitert (Code %1): %2")
                                      .arg(run.ExitCode)
                                      .arg(TailOf(ReadText(options.StderrFile)));
            WriteLog(kSender, LOG_INFO, error, true);
            AddError(error);
            for (const QString& name : call.Files)
                failedNames.insert(name);
        }
    }
    QFile::remove(folder + kLogName + QLatin1Char('~'));
    return true;
}

void TNormalizeThread::CopyBack(const QHash<QString, QStringList>& lines, const QSet<QString>& failedNames)
{
    m_restoreOK = true;
    const QString folder = WorkFolder();
    // Counts the work files only. It moves on just for files that pass the test below, as
    // m_workFiles was filled, whereas i counts every item of the list.
    int w = 0;
    for (int i = 0; i < m_files.size(); ++i) {
        const QString source = m_files[i].FileName;
        if (!IsGainToolFile(source))
            continue;
        const QString name = m_workFiles.value(w++);
        const QString work = folder + name;
        TNormalizeFileResult& r = m_results[i];
        const QStringList fields = lines.value(name);
        // A name absent from the log gives an empty list and so counts as not parsed. An undo line
        // needs fewer columns because no gain is read from it.
        const bool parsed = m_options.Undo ? fields.size() >= 3 : fields.size() >= 6;
        if (failedNames.contains(name) || !parsed) {
            const QString error = failedNames.contains(name)
                                      ? MmkTr("Die Datei \"%1\" wurde nicht normalisiert: mp3gain ist gescheitert.").arg(source)
                                      : MmkTr("Die Datei \"%1\" wurde nicht normalisiert: mp3gain hat kein Ergebnis gemeldet.").arg(source);
            // For a failed call RunTool has already added the tool's message, so here only the
            // missing result line is added to the common text.
            if (!failedNames.contains(name))
                AddError(error);
            Fail(i, error);
            QFile::remove(work);
            continue;
        }
        const TSourceState& before = m_sourceStates[size_t(i)];
        struct stat now;
        QString error;
        if (::stat(Enc(source).constData(), &now) != 0) {
            error = FileMissingText(source);
        } else if (qint64(now.st_size) != before.Size || quint64(now.st_ino) != before.Inode
                   || qint64(now.st_mtim.tv_sec) * 1000000000 + now.st_mtim.tv_nsec != before.ModifiedNs) {
            error = MmkTr("Die Datei \"%1\" wurde während des Normalisierens verändert und wird nicht ersetzt.").arg(source);
        } else {
            // The normalised copy is written beside the original under a
            // temporary name and takes the original's place by rename: the
            // file is never half changed.
            const QString temp = mmkcommit::CopyTempName(source);
            ::unlink(Enc(temp).constData());
            int err = mmkcommit::SafeCopyFile(work, temp, nullptr, false);
            if (!err) {
                ::chmod(Enc(temp).constData(), before.Mode);
                // Only root creates the copy under an owner other than the user's own choice of
                // file, so only then is the ownership set back; for a file of root's own the new
                // copy already matches.
                if (::geteuid() == 0 && (now.st_uid != 0 || now.st_gid != 0))
                    (void)::chown(Enc(temp).constData(), before.Uid, before.Gid);
                if (::rename(Enc(temp).constData(), Enc(source).constData()) != 0)
                    err = errno;
                // When the rename fails the original is still in place, and just the temporary
                // copy has to go.
                if (err)
                    ::unlink(Enc(temp).constData());
                else
                    mmkcommit::SyncFolderOf(source);
            }
            if (err) {
                error = MmkTr("Fehler beim Kopieren") + QStringLiteral("(2): ") + GetOSErrorText(err) + QStringLiteral(": ") + work
                        + QStringLiteral(" --> ") + source;
                WriteLog(kSender, LOG_DEBUG, QStringLiteral("Could not restore temp file \"%1\" to \"%2\": %3").arg(work, source, GetOSErrorText(err)), true);
            }
        }
        QFile::remove(work);
        if (!error.isEmpty()) {
            m_restoreOK = false;
            AddError(error);
            Fail(i, error);
            continue;
        }
        // A line such as name, "-3", "-4.5" gives MP3Gain -3, in mp3gain's steps of 1.5 dB, and
        // DBGain -4.5. HasToolLine depends on the step column alone being a whole number.
        if (!m_options.Undo) {
            bool ok = false;
            r.MP3Gain = fields[1].trimmed().toInt(&ok);
            r.DBGain = fields[2].trimmed().toDouble();
            r.HasToolLine = ok;
        }
        const int flag = m_options.Undo ? 0 : 1;
        // The file has been replaced by now, so an error from the library does not make it a
        // failure: Done is still set, the message goes to the common text, and HasMp3Gain keeps
        // its earlier value.
        try {
            UpdateTitlesOfFile(QStringLiteral("hasMp3Gain = ?"), {flag}, source);
            r.HasMp3Gain = flag;
        } catch (const std::exception& e) {
            const QString text = MmkTr("Die Bibliothek konnte für die Datei \"%1\" nicht geändert werden: %2").arg(source, QString::fromUtf8(e.what()));
            AddError(text);
        }
        r.Done = true;
        r.Error.clear();
    }
}
