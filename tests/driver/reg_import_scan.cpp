// Folder scans and import batches of the merge engine, reached through
//   mmkcli import [NAME=VALUE…] FOLDER…   (folders may also be joined by ";")
//   mmkcli import [NAME=VALUE…] --list FILE   (lines "PATH" or "PATH|FOLDERID")
// and the older name "mmkcli scan". Prints the lines of the per-file import
// plus folder|, count|, pass|, stored| lines (stored|N: N more folders are
// in the library's file) and a closing
// summary|total=N|imported=N|expected=N (imported: the titles made), with
// the count of each other answer where there is one (PrintImportSummary).
#include "CliEngine.h"
#include "CliImport.h"
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "core/NativeFileNames.h"
#include "import/ImportAnswers.h"
#include "import/ImportRuns.h"
#include "import/Merge.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

namespace {

struct ScanRun {
    bool recurse = true;
    int minFiles = -1;
    // The process dies (SIGKILL) right after the first file is renamed to a
    // valid name: a crash between an import and its rollback.
    bool killAfterRename = false;
    QString list;
    QStringList folders;
};

// Options of the run itself; false for an engine option.
bool ApplyRunOption(ScanRun& r, const QString& name, const QString& v)
{
    if (name == QLatin1String("Recurse"))
        r.recurse = CliEngine::ToBool(name, v);
    else if (name == QLatin1String("MinFilesPerSampler"))
        r.minFiles = CliEngine::ToInt(name, v);
    else if (name == QLatin1String("KillAfterRename"))
        r.killAfterRename = CliEngine::ToBool(name, v);
    else
        return false;
    return true;
}

} // namespace

bool IsFolderScanCall(const QStringList& args)
{
    // A file among the folders makes it an import of files, which answers
    // each folder as what it is, no file; a path that is not there goes with
    // the others.
    bool folders = false;
    for (const QString& a : args) {
        if (a == QLatin1String("--list"))
            return true;
        const int eq = int(a.indexOf(QLatin1Char('=')));
        if (eq > 0 && !a.contains(QLatin1Char('/')))
            continue;
        for (const QString& part : a.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QFileInfo info(part);
            if (TMerge::IsPortableDevicePath(part) || info.isDir())
                folders = true;
            else if (info.exists() || info.isSymLink())
                return false;
        }
    }
    return folders;
}

void RunFolderScan(const QStringList& args, CliOut& o)
{
    TMerge m;
    ConfigureImportRun(m);
    ScanRun r;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--list")) {
            if (i + 1 >= args.size())
                throw CliError(QStringLiteral("--list needs a file"));
            r.list = args.at(++i);
            continue;
        }
        const int eq = int(a.indexOf(QLatin1Char('=')));
        if (eq > 0 && !a.contains(QLatin1Char('/'))) {
            const QString name = a.left(eq), value = a.mid(eq + 1);
            if (!ApplyRunOption(r, name, value))
                SetImportOption(m, name, value);
        } else {
            r.folders << a;
        }
    }
    if (r.folders.isEmpty() == r.list.isEmpty())
        throw CliError(QStringLiteral("usage: mmkcli import [NAME=VALUE…] FOLDER… | --list FILE"));

    PrintImportEvents(m, o);
    if (r.killAfterRename)
        m.OnFileRenamed = [&o, printed = m.OnFileRenamed](const QString& oldName, const QString& newPath) {
            printed(oldName, newPath);
            o.stream().flush();
            std::fflush(stdout);
            ::raise(SIGKILL);
        };
    m.OnBeginTrans = [&o](TMerge*) { o.row({QStringLiteral("pass"), QStringLiteral("begin")}); };
    m.OnCommitTrans = [&o](TMerge*) { o.row({QStringLiteral("pass"), QStringLiteral("commit")}); };
    m.OnRollbackTrans = [&o](TMerge*) { o.row({QStringLiteral("pass"), QStringLiteral("rollback")}); };
    m.OnFoldersStored = [&o](int folders) { o.row({QStringLiteral("stored"), QString::number(folders)}); };
    m.OnFileCount = [&o](int n) { o.row({QStringLiteral("count"), QString::number(n)}); };
    // Folders reported while the files are counted are not scanned yet.
    m.OnFolder = [&o, &m](const QString& folder) {
        if (m.InFileLoop && !folder.isEmpty())
            o.row({QStringLiteral("folder"), folder});
    };
    TImportAnswerCounts counts;
    counts.Attach(m);
    // Files answered before the engine saw them (names that could not be
    // made valid) count among the files given.
    int answeredBefore = 0;

    if (!r.list.isEmpty()) {
        QFile f(r.list);
        if (!f.open(QIODevice::ReadOnly))
            throw CliError(QStringLiteral("cannot read %1: %2").arg(r.list, f.errorString()));
        QList<QPair<QString, int>> entries;
        for (const QByteArray& rawLine : f.readAll().split('\n')) {
            // A path is taken by its bytes: a name that is no valid UTF-8
            // names its file only so.
            const QByteArray raw = rawLine.trimmed();
            if (raw.isEmpty())
                continue;
            const int bar = int(raw.lastIndexOf('|'));
            bool ok = false;
            const int folderId = bar > 0 ? raw.mid(bar + 1).toInt(&ok) : 0;
            const QByteArray native = ok ? raw.left(bar) : raw;
            if (!NativeNameRoundTrips(native)) {
                const QString path = HandOverNamedFile(native, o);
                if (path.isEmpty())
                    ++answeredBefore;
                else
                    entries.append({path, ok ? folderId : 0});
                continue;
            }
            // Every entry goes to the engine, which answers one that has gone
            // or is no regular file as refused, as it answers such files
            // given as arguments; the batch goes on.
            entries.append({QFileInfo(QFile::decodeName(native)).absoluteFilePath(), ok ? folderId : 0});
        }
        ImportFileBatch(m, entries, r.minFiles);
    } else {
        QStringList folders;
        for (const QString& f : r.folders)
            for (const QString& part : f.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                if (TMerge::IsPortableDevicePath(part)) {
                    folders << part;
                    continue;
                }
                const QString path = QFileInfo(part).absoluteFilePath();
                // The scan passes over a folder that is not there; say so.
                if (!QFileInfo(path).isDir())
                    o.row({QStringLiteral("missing"), path});
                folders << path;
            }
        ScanFolders(m, folders, r.recurse);
    }
    counts.Refused += answeredBefore;
    PrintImportSummary(o, m.TotalFileCount + answeredBefore, m.ExpectedFileCount + answeredBefore, counts);
}

namespace {

MMK_CLI_COMMAND("scan", "[NAME=VALUE…] FOLDER… | [NAME=VALUE…] --list FILE", [](const QStringList& args, CliOut& o) {
    CliLibrary lib;
    RunFolderScan(args, o);
});

// Batch and disc operations on a new engine; the library keeps what they did.
#define MMK_SCAN_OP(name, usage, ...)                                                                  \
    MMK_CLI_CALL("TMerge." name, usage, [](const QStringList& a, CliOut& o) {                          \
        CliLibrary lib;                                                                                 \
        TMerge m;                                                                                       \
        ConfigureImportRun(m);                                                                          \
        (void)a;                                                                                        \
        (void)o;                                                                                        \
        __VA_ARGS__                                                                                     \
    })

MMK_SCAN_OP("NormalizeDiscNumbers", "ONLYPREVIEW", { m.NormalizeDiscNumbers(CliBoolArg(a, 0, "ONLYPREVIEW")); });
MMK_SCAN_OP("ApplyDiscIDToken", "TOKEN", { m.ApplyDiscIDToken(CliArg(a, 0, "TOKEN")); });
MMK_SCAN_OP("DetectMultiDiscAlbums", "", { m.DetectMultiDiscAlbums(); });
MMK_SCAN_OP("GetCommitSpaceNeeded", "", { o.result((long long)m.GetCommitSpaceNeeded()); });
MMK_SCAN_OP("RecheckMD5Sums", "COLUMN", { m.RecheckMD5Sums(CliArg(a, 0, "COLUMN")); });
MMK_SCAN_OP("CountFiles", "FOLDERS RECURSE", { o.result((long long)m.CountFiles(CliArg(a, 0, "FOLDERS"), CliBoolArg(a, 1, "RECURSE"))); });
MMK_SCAN_OP("IsScanSkippedName", "NAME", { o.result(TMerge::IsScanSkippedName(CliArg(a, 0, "NAME"))); });
MMK_SCAN_OP("FolderIniSkips", "FOLDER", { o.result(TMerge::FolderIniSkips(CliArg(a, 0, "FOLDER"))); });

} // namespace
