// Folder scans and import batches of the merge engine, reached through
//   mmkcli import [NAME=VALUE…] FOLDER…   (folders may also be joined by ";")
//   mmkcli import [NAME=VALUE…] --list FILE   (lines "PATH" or "PATH|FOLDERID")
// and the older name "mmkcli scan". Prints the lines of the per-file import
// plus folder|, count|, pass| lines and a closing
// summary|total=N|imported=N|expected=N.
#include "CliEngine.h"
#include "CliLibrary.h"
#include "CliRegistry.h"
#include "database/Connection.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "import/MergeServices.h"
#include "CliScan.h"

#include <QFile>
#include <QFileInfo>

namespace {

struct ScanRun {
    bool recurse = true;
    int minFiles = -1;
    QString list;
    QStringList folders;
};

void ConfigureScanEngine(TMerge& m)
{
    TSettings* s = GlobalSettings();
    if (!s)
        return;
    m.CommitTargetFolder = s->TargetDir;
    m.CalcMD5 = s->CalcMD5;
    if (!s->UnknownAlbum.isEmpty())
        m.SetUnknownAlbumText(s->UnknownAlbum);
    if (!s->UnknownArtist.isEmpty())
        m.SetUnknownArtistText(s->UnknownArtist);
    m.NoTagMode = s->NoTagMode;
    m.SetImportTargetFolder(s->AlbumFolderID);
    m.SetSamplerFolder(s->SamplerAlbumFolderID);
    m.SetUntaggedFolder(s->UntaggedFolderID);
}

// Options of the run itself; false for an engine option.
bool ApplyRunOption(ScanRun& r, const QString& name, const QString& v)
{
    if (name == QLatin1String("Recurse"))
        r.recurse = CliEngine::ToBool(name, v);
    else if (name == QLatin1String("MinFilesPerSampler"))
        r.minFiles = CliEngine::ToInt(name, v);
    else
        return false;
    return true;
}

void ApplyScanOption(TMerge& m, const QString& name, const QString& v)
{
    if (false) {
    }
    else if (name == QLatin1String("NoSamplerDetection"))
        m.NoSamplerDetection = CliEngine::ToBool(name, v);
    else if (name == QLatin1String("SamplerDetectionByTagOnly"))
        m.SamplerDetectionByTagOnly = CliEngine::ToBool(name, v);
    else if (name == QLatin1String("CalcMD5"))
        m.CalcMD5 = CliEngine::ToBool(name, v);
    else if (name == QLatin1String("NoTagMode"))
        m.NoTagMode = CliEngine::ToInt(name, v);
    else if (name == QLatin1String("UseFolderInfoFiles"))
        m.UseFolderInfoFiles = CliEngine::ToBool(name, v);
    else if (name == QLatin1String("CommitTargetFolder"))
        m.CommitTargetFolder = v;
    else
        throw CliError(QStringLiteral("unknown scan option %1").arg(name));
}

} // namespace

bool IsFolderScanCall(const QStringList& args)
{
    for (const QString& a : args) {
        if (a == QLatin1String("--list"))
            return true;
        const int eq = int(a.indexOf(QLatin1Char('=')));
        if (eq > 0 && !a.contains(QLatin1Char('/')))
            continue;
        for (const QString& part : a.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (TMerge::IsPortableDevicePath(part) || QFileInfo(part).isDir())
                return true;
    }
    return false;
}

void RunFolderScan(const QStringList& args, CliOut& o, const std::function<void(TMerge&)>& configure,
                   const std::function<void(TMerge&, const QString&, const QString&)>& setOption)
{
    TMerge m;
    if (configure)
        configure(m);
    else
        ConfigureScanEngine(m);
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
            if (ApplyRunOption(r, name, value))
                continue;
            if (name == QLatin1String("UseFolderInfoFiles"))
                m.UseFolderInfoFiles = CliEngine::ToBool(name, value);
            else if (setOption)
                setOption(m, name, value);
            else
                ApplyScanOption(m, name, value);
        } else {
            r.folders << a;
        }
    }
    if (r.folders.isEmpty() == r.list.isEmpty())
        throw CliError(QStringLiteral("usage: mmkcli import [NAME=VALUE…] FOLDER… | --list FILE"));

    m.OnTitleImported = [&o](const QString& artist, const QString& album, const QString& title, const QString& file) {
        o.row({QStringLiteral("imported"), file, artist, album, title});
    };
    m.OnFileImported = [&o](const QString& file, const QString& existing) { o.row({QStringLiteral("present"), file, existing}); };
    m.OnDuplicateFile = [&o](const QString& existing, const QString& file, bool) { o.row({QStringLiteral("replaced"), file, existing}); };
    m.OnNotImported = [&o](const QString& file, const QString& reason) { o.row({QStringLiteral("refused"), file, reason}); };
    m.OnImportError = [&o](const QString& file, const QString& text) { o.row({QStringLiteral("error"), file, text.simplified()}); };
    // A file the tag layer refused carries its reason; a side file none.
    m.OnUnknownFormat = [&o, &m](const QString& file) {
        if (m.LastImportError.isEmpty())
            o.row({QStringLiteral("unknown"), file});
        else
            o.row({QStringLiteral("unknown"), file, m.LastImportError.simplified()});
    };
    m.OnNoTagInfo = [&o](const QString& file) { o.row({QStringLiteral("notag"), file}); };
    m.OnBeginTrans = [&o](TMerge*) { o.row({QStringLiteral("pass"), QStringLiteral("begin")}); };
    m.OnCommitTrans = [&o](TMerge*) { o.row({QStringLiteral("pass"), QStringLiteral("commit")}); };
    m.OnRollbackTrans = [&o](TMerge*) { o.row({QStringLiteral("pass"), QStringLiteral("rollback")}); };
    m.OnFileCount = [&o](int n) { o.row({QStringLiteral("count"), QString::number(n)}); };
    bool counting = true;
    m.OnFolder = [&o, &counting](const QString& folder) {
        if (!counting && !folder.isEmpty())
            o.row({QStringLiteral("folder"), folder});
    };
    m.OnStatus = [&counting](const QString& text) {
        // Folders reported while counting are not yet scanned.
        if (text.startsWith(QLatin1String("Dateien werden")) || text.startsWith(QLatin1String("Files are")))
            counting = false;
    };

    if (!r.list.isEmpty()) {
        QFile f(r.list);
        if (!f.open(QIODevice::ReadOnly))
            throw CliError(QStringLiteral("cannot read %1: %2").arg(r.list, f.errorString()));
        QList<QPair<QString, int>> entries;
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.isEmpty())
                continue;
            const int bar = int(line.lastIndexOf(QLatin1Char('|')));
            bool ok = false;
            const int folderId = bar > 0 ? line.mid(bar + 1).toInt(&ok) : 0;
            const QString path = QFileInfo(ok ? line.left(bar) : line).absoluteFilePath();
            // A file that has gone is passed over; the batch goes on.
            if (!QFileInfo(path).isFile()) {
                o.row({QStringLiteral("missing"), path});
                continue;
            }
            entries.append({path, ok ? folderId : 0});
        }
        counting = false;
        m.BeginImport(int(entries.size()));
        if (r.minFiles >= 0)
            m.MinFilesPerSampler = r.minFiles;
        m.ImportFileList(entries, m.TargetFolder, m.SamplerFolder, m.UntaggedFolder);
        m.CheckReorg();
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
        m.ScanFolder(folders.join(QLatin1Char(';')), r.recurse, m.UntaggedFolder, m.SamplerFolder, m.TargetFolder);
    }
    o.row({QStringLiteral("summary"), QStringLiteral("total=%1").arg(m.TotalFileCount),
           QStringLiteral("imported=%1").arg(m.ImportedFileCount), QStringLiteral("expected=%1").arg(m.ExpectedFileCount)});
}

namespace {

MMK_CLI_COMMAND("scan", "[NAME=VALUE…] FOLDER… | [NAME=VALUE…] --list FILE", [](const QStringList& args, CliOut& o) {
    CliLibrary lib;
    InstallMergeServices();
    RunFolderScan(args, o, {}, {});
});

// Batch and disc operations on a new engine; the library keeps what they did.
#define MMK_SCAN_OP(name, usage, ...)                                                                  \
    MMK_CLI_CALL("TMerge." name, usage, [](const QStringList& a, CliOut& o) {                          \
        CliLibrary lib;                                                                                 \
        TMerge m;                                                                                       \
        ConfigureScanEngine(m);                                                                         \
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
