// Running an external tool: web addresses in the browser, the Last.fm and
// Amazon pseudo-addresses, and programs started from an argument vector.
#include "editing/ExternalTools.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/TextUtils.h"
#include "core/WebEncoding.h"
#include "player/LastFM.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <mutex>

namespace {

constexpr const char* kSender = "TExternalTools";

// Guards both hooks below. Users copy a hook under the lock and call it after release, so a slow
// hook blocks nobody and one that installs another hook can't deadlock on this non-recursive
// mutex.
std::mutex g_hookLock;
TExternalTools::TLauncher g_launcher;
TExternalTools::TAmazonAlbumSearch g_amazonSearch;

void Tell(const QString& text)
{
    MessageBoxQuestion(text, TQuestionKind::Information, {qbOK});
}

// Accepts either kind of slash and compares the last part only, so "C:\Windows\Explorer.EXE"
// matches.
bool IsExplorer(const QString& program)
{
    QString name = program;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.section(QLatin1Char('/'), -1).compare(QLatin1String("explorer.exe"), Qt::CaseInsensitive) == 0;
}

bool DefaultLauncher(const QString& program, const QStringList& arguments, QString& error)
{
    if (IsExplorer(program)) {
        // "explorer.exe /select,FILE" shows the file, "explorer.exe FOLDER"
        // the folder: the desktop's file manager does both here.
        QString target = arguments.join(QLatin1Char(' ')).trimmed();
        // The arguments were joined with spaces first, so a path that had been split at its spaces
        // is whole again here, provided they were single ones.
        const bool select = target.startsWith(QLatin1String("/select,"), Qt::CaseInsensitive);
        if (select)
            target = target.mid(8).trimmed();
        // For /select,"/m/a b.mp3" dropping the eight characters of "/select," leaves the quoted
        // path, and this removes the quotes. The size test keeps a lone quote from counting as
        // both ends.
        if (target.size() >= 2 && target.startsWith(QLatin1Char('"')) && target.endsWith(QLatin1Char('"')))
            target = target.mid(1, target.size() - 2);
        if (ShowInFileManager(target, select))
            return true;
        error = GetOSErrorText(ENOENT);
        return false;
    }
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    // A detached program outlives the QProcess object and this process. Success means only that it
    // started; its exit code is not seen.
    if (p.startDetached(&pid)) {
        WriteLog(kSender, LOG_DEBUG, QStringLiteral("Started %1 (%2 arguments), process %3").arg(program).arg(arguments.size()).arg(pid));
        return true;
    }
    error = p.errorString();
    return false;
}

// The pairs of a pseudo-address after its prefix: "&" separates them, and
// character 3 stands for an "&" inside a value.
QHash<QString, QString> PairsOf(const QString& rest)
{
    QHash<QString, QString> pairs;
    for (const QString& line : rest.split(QLatin1Char('&'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Drops parts without "=" or without a name. Only the first "=" divides, so a value may
        // contain more of them.
        if (eq <= 0)
            continue;
        QString value = line.mid(eq + 1);
        // Must come after the split, or the restored "&" would separate again. With character 3
        // between A and B, "artist=A B&album=C" gives artist "A&B" and album "C".
        value.replace(QChar(3), QLatin1Char('&'));
        pairs.insert(line.left(eq).trimmed().toLower(), value);
    }
    return pairs;
}

} // namespace

void TExternalTools::SetLauncher(TLauncher launcher)
{
    std::lock_guard<std::mutex> g(g_hookLock);
    g_launcher = std::move(launcher);
}

void TExternalTools::SetAmazonAlbumSearch(TAmazonAlbumSearch search)
{
    std::lock_guard<std::mutex> g(g_hookLock);
    g_amazonSearch = std::move(search);
}

bool TExternalTools::ExecuteTool(int slot)
{
    const TToolCommand* c = Slot(slot);
    if (!c) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("No tool in slot %1").arg(slot));
        return false;
    }
    // A copy, so the text stays usable for the calls and messages below even if the slots are
    // rebuilt meanwhile.
    const QString command = c->Command;
    if (command.startsWith(QLatin1String("last.fm:"), Qt::CaseInsensitive))
        return OpenLastFMTool(command);
    if (command.startsWith(QLatin1String("amazon:"), Qt::CaseInsensitive))
        return OpenAmazonTool(command);
    // The pseudo-addresses are not programs either, so they have to be handled before this test or
    // they would go to the browser as they are.
    if (!c->IsProgram)
        return OpenURL(command);

    TLauncher launcher;
    {
        std::lock_guard<std::mutex> g(g_hookLock);
        launcher = g_launcher;
    }
    if (!launcher)
        launcher = DefaultLauncher;
    QString error;
    // value(0) gives an empty text for an empty argument list. An empty stored command thus starts
    // nothing and ends in the error path with the ENOENT text.
    const QString program = c->Arguments.value(0);
    if (!program.isEmpty() && launcher(program, c->Arguments.mid(1), error))
        return true;
    if (error.isEmpty())
        error = GetOSErrorText(ENOENT);
    WriteLog(kSender, LOG_ERROR, QStringLiteral("Tool could not be started: %1: %2").arg(command, error));
    Tell(error + QStringLiteral("\n\n") + command);
    return false;
}

bool TExternalTools::LooksUpOnline(int slot) const
{
    const TToolCommand* c = Slot(slot);
    return c && c->Command.startsWith(QLatin1String("last.fm:"), Qt::CaseInsensitive);
}

bool TExternalTools::OpenLastFMTool(const QString& command)
{
    const QHash<QString, QString> pairs = PairsOf(command.mid(8));
    // Clears a cancel left from an earlier run, which would end this lookup at once. The flag is a
    // member, so it outlives lastFM, which only points to it.
    m_cancelLookup = false;
    TLastFM lastFM;
    lastFM.CancelFlag = &m_cancelLookup;
    return !lastFM.OpenWebPage(pairs.value(QStringLiteral("artist")), pairs.value(QStringLiteral("album")),
                               pairs.value(QStringLiteral("title")))
                .isEmpty();
}

bool TExternalTools::OpenAmazonTool(const QString& command)
{
    const QHash<QString, QString> pairs = PairsOf(command.mid(7));
    QString address;
    const QString asin = pairs.value(QStringLiteral("asin")).trimmed();
    // A known ASIN leads straight to the detail page; the installed album search runs only without
    // one.
    if (!asin.isEmpty()) {
        address = QStringLiteral("https://www.amazon.") + QString::fromLatin1(GetAmazonLocaleDomain()) + QStringLiteral("/dp/")
                  + QString::fromLatin1(URLEncodeAnsi(asin.toUtf8()));
    } else {
        TAmazonAlbumSearch search;
        {
            std::lock_guard<std::mutex> g(g_hookLock);
            search = g_amazonSearch;
        }
        QString found;
        try {
            if (search && search(ProxyHost, ProxyPort, pairs.value(QStringLiteral("artist")), pairs.value(QStringLiteral("album")),
                                 pairs.value(QStringLiteral("title")), found))
                address = found;
        } catch (const std::exception& e) {
            // An exception from the search is logged and leaves address empty, so the user gets
            // the same message as for an album not found.
            LogException(kSender, QStringLiteral("OpenAmazonTool"), &e);
        }
    }
    if (address.isEmpty()) {
        Tell(MmkTr("Das gesuchte Album wurde nicht gefunden."));
        return false;
    }
    return OpenURL(address);
}

bool ShowInFileManager(const QString& path, bool select)
{
    const QFileInfo info(path);
    if (select && info.isFile()) {
        // The freedesktop file-manager interface shows a file selected in
        // its folder; busctl speaks to it with an argument vector.
        const QString busctl = QStandardPaths::findExecutable(QStringLiteral("busctl"));
        if (!busctl.isEmpty()) {
            QProcess p;
            // "ass" announces an array of strings and one more string: "1" is the array's length,
            // the file's URL its single element, and the last argument fills the second string.
            p.start(busctl, {QStringLiteral("--user"), QStringLiteral("call"), QStringLiteral("org.freedesktop.FileManager1"),
                             QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
                             QStringLiteral("ShowItems"), QStringLiteral("ass"), QStringLiteral("1"),
                             QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded), QString()});
            // Blocks the calling thread for up to five seconds. Anything but a normal exit with
            // code 0 falls through to opening the folder.
            if (p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return true;
            // Still running means the wait timed out; it is ended here so that p is not destroyed
            // with a live process.
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(1000);
            }
        }
    }
    // With select the parent folder is taken even if the file is missing: "/m/a/b.mp3" gives
    // "/m/a". Without select a folder path is opened itself.
    const QString folder = select || info.isFile() ? info.absolutePath() : info.absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        WriteLog(kSender, LOG_WARN, QStringLiteral("ShowInFileManager: folder %1 does not exist").arg(folder));
        return false;
    }
    return ShellOpen(folder.toUtf8());
}
