#include "loudprobe/LoudprobeMain.h"

#include "loudprobe/ListFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

namespace loudprobe {

namespace {

const char* const kUsage[] = {
    "usage: scanner <inputfile> <outputfile>",
    "inputfile: A file that contains the audiofiles for ONE album, one filename per line",
    "outputfile: A file that will be created, containing all files and their trackgain (tab-separated). Last line is the album gain.",
};

QByteArray NativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// A regular file after links: folders, FIFOs, devices and dangling links are
// not files to read (opening a FIFO would hang the scanner).
bool IsRegularFile(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const QString& path)
{
    struct stat st {};
    return ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The result path needs a folder part naming an existing folder.
bool ResultFolderExists(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return false;
    return IsDirectory(slash == 0 ? QStringLiteral("/") : path.left(slash));
}

// Deletes an old result. Only a regular file (or a link, which is removed
// itself) is deleted: a folder, a device or a FIFO at that path is left alone.
bool DeleteOldResult(const QString& path)
{
    const QByteArray native = NativePath(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT;
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::stat(native.constData(), &target) == 0 && !S_ISREG(target.st_mode))
            return false;
    } else if (!S_ISREG(st.st_mode)) {
        return false;
    }
    if (::unlink(native.constData()) != 0)
        return false;
    return ::lstat(native.constData(), &st) != 0;
}

// True when the result path names the same file as one of the entries: the
// old result is deleted before the analysis, and that would delete the
// user's audio file.
bool ResultIsAnEntry(const QString& resultPath, const QStringList& files)
{
    struct stat result {};
    if (::stat(NativePath(resultPath).constData(), &result) != 0)
        return false;
    for (const QString& f : files) {
        struct stat st {};
        if (::stat(NativePath(f).constData(), &st) == 0 && st.st_dev == result.st_dev && st.st_ino == result.st_ino)
            return true;
    }
    return false;
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("%1: %2").arg(path, f.errorString()));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EFileError(QStringLiteral("%1: %2").arg(path, f.errorString()));
    return data;
}

void WriteResult(const QString& path, const QByteArray& bytes)
{
    // Written beside the progress file and renamed over it, so that no
    // reader ever sees half a result.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("%1: %2").arg(path, f.errorString()));
    if (f.write(bytes) != bytes.size() || !f.commit())
        throw EFileError(QStringLiteral("%1: %2").arg(path, f.errorString()));
}

} // namespace

QLocale TLoudprobeOptions::ScannerLocaleDefault()
{
    return ScannerLocale();
}

void TStdoutConsole::Write(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int RunLoudprobe(const QStringList& args, TConsole& console, const TLoudprobeOptions& options)
{
    std::unique_ptr<TRGCalculator> calculator;
    auto fail = [&](const QString& kind, const QString& text, int code = EXIT_ERROR) {
        console.Write(kind + QStringLiteral(": ") + text + QLatin1Char('\n'));
        if (calculator)
            calculator->RemoveProgressFile();
        return code;
    };
    try {
        // 1. The decoder comes first: a wrong library version ends the run
        // before the arguments are looked at.
        try {
            calculator = std::make_unique<TRGCalculator>(console, options.decoder, options.locale);
        } catch (const EWrongVersion& e) {
            console.Write(QString::fromLatin1(e.what()) + QLatin1Char('\n'));
            return EXIT_WRONG_VERSION;
        }
        calculator->SetThreads(options.threads > 0 ? options.threads : ScannerThreadsFromEnvironment());

        // 2. The command line.
        if (args.size() != 2 || args[0].isEmpty() || args[1].isEmpty() || !IsRegularFile(args[0])
            || !ResultFolderExists(args[1])) {
            for (const char* line : kUsage)
                console.Write(QString::fromLatin1(line) + QLatin1Char('\n'));
            return EXIT_USAGE;
        }
        const QString listPath = args[0];
        const QString resultPath = args[1];

        // 3. The list.
        const TListText list = ReadListText(ReadWholeFile(listPath));
        QStringList files;
        for (const QString& entry : list.entries) {
            if (IsRegularFile(entry))
                files << entry;
            else
                console.Write(QStringLiteral("ERROR: \"%1\" does not exist!\n").arg(entry));
        }

        // 4. An old result must go before anything is analysed.
        if (ResultIsAnEntry(resultPath, files) || !DeleteOldResult(resultPath)) {
            console.Write(QStringLiteral("ERROR: cannot delete %1\n").arg(resultPath));
            return EXIT_CANNOT_DELETE;
        }

        // 5. The analysis, with the progress form at the result path.
        console.Write(QStringLiteral("Calculating replayGain for %1 file(s)...\n").arg(files.size()));
        calculator->calcRG(files, resultPath);

        // 6.
        const std::optional<double> album = calculator->AlbumGain();
        const QString albumText = album ? FormatGain(*album, options.locale) : QStringLiteral("?");
        console.Write(QStringLiteral("Albumgain: %1\n").arg(albumText));
        console.Write(QStringLiteral("Calculation done, preparing output file...\n"));

        // 7. The result replaces the progress form.
        QString text;
        const QHash<QString, double>& results = calculator->results();
        for (const QString& file : files) {
            const auto it = results.constFind(file);
            text += file + QLatin1Char('\t') + (it != results.constEnd() ? FormatGain(*it, options.locale) : QStringLiteral("?"))
                    + QStringLiteral("\r\n");
        }
        text += albumText + QStringLiteral("\r\n");
        WriteResult(resultPath, EncodeListText(text, list.encoding));

        // 8.
        console.Write(QStringLiteral("finished.\n"));
        return EXIT_RESULT_WRITTEN;
    } catch (const ETruncatedStream& e) {
        return fail(QStringLiteral("Exception"), e.Text(), EXIT_DAMAGED_FILE);
    } catch (const ELoudprobe& e) {
        return fail(QStringLiteral("Exception"), e.Text());
    } catch (const EFileError& e) {
        return fail(QStringLiteral("FileError"), e.Text());
    } catch (const std::bad_alloc&) {
        // The scanner reports every failure on its console (fail).
        return fail(QStringLiteral("EOutOfMemory"), QStringLiteral("Out of memory"));
    } catch (const std::exception& e) {
        return fail(QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()));
    }
}

} // namespace loudprobe

int LoudprobeMain(int argc, char** argv)
{
    // The console belongs to the scanner's own lines; Qt's diagnostics have
    // no log file to go to here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    loudprobe::TStdoutConsole console;
    return loudprobe::RunLoudprobe(args, console);
}
