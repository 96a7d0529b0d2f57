// The export of titles into a folder or onto a device, as the main window's
// "Exportiere in Verzeichnis" runs it:
//   mmkcli sendto TARGET [--node KIND=ID|--titles ID,…] [--filesystem] [NAME=VALUE…]
//     KIND is folder, artist or album (the tree node the titles come from;
//     its kind chooses the folder levels); --titles exports those titles as
//     a selection of the list. NAME=VALUE are export settings stored first:
//     ExportMaskNormal, ExportMaskSampler, ExportNoSubfolder, ExportEmptyDir,
//     ExportFileLen, ExportMetadata in the library, the transcoding ones
//     (TranscodeOnExport, TranscodeMp3OnExport, TranscodeToWavOnExport,
//     LAMECommandlineExport, LAMECommandlineExportExtension) in the settings store.
//   --cancel-at N and --cancel-when FILE cancel the run as a user would, once
//   N titles are handed out or once FILE exists, and print children|COUNT of
//   the children not yet reaped when the run has ended.
//   Prints exported|TARGET per copy, failed|TEXT per failure,
//   transcode-error|TEXT, then failures|FILE when failures were saved and
//   message|TEXT with the closing message; a run that stopped early ends
//   with error|TEXT and exit code 1.
#include "ChildProcesses.h"
#include "CliLibrary.h"
#include "CliMediaArgs.h"
#include "CliRegistry.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "sync/DirectoryExport.h"

#include <QFileInfo>

namespace {

const QStringList kStoreKeys{QStringLiteral("TranscodeOnExport"), QStringLiteral("TranscodeMp3OnExport"),
                             QStringLiteral("TranscodeToWavOnExport"), QStringLiteral("LAMECommandlineExport"),
                             QStringLiteral("LAMECommandlineExportExtension")};

void StoreSetting(const QString& assignment)
{
    const int eq = int(assignment.indexOf(QLatin1Char('=')));
    if (eq <= 0)
        throw CliError(QStringLiteral("expected NAME=VALUE: %1").arg(assignment), 2);
    const QString name = assignment.left(eq);
    const QString value = assignment.mid(eq + 1);
    const bool isBool = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                        value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    const bool on = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (kStoreKeys.contains(name)) {
        if (isBool)
            RegistryWriteBoolean(QStringLiteral("Settings"), name, on);
        else
            RegistryWriteString(QStringLiteral("Settings"), name, value);
    } else if (isBool) {
        TDBRegistry::WriteBool(QStringLiteral("Settings"), name, on);
    } else {
        TDBRegistry::WriteString(QStringLiteral("Settings"), name, value);
    }
}

QList<QPair<QString, int>> Titles(const QString& where, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select title.trackid, coalesce(nullif(title.filename, ''), title.sourcefilename) from title, album "
                            "where album.albumid = title.albumid "
                            "and title.main=1 and title.deleted=0 and ") +
             where + QStringLiteral(" order by album.albumname, title.tracknumber, title.trackid");
    q->Params = params;
    q->Open();
    QList<QPair<QString, int>> titles;
    for (; !q->Eof(); q->Next())
        titles << qMakePair(q->Fields(1)->AsString(), q->Fields(0)->AsInteger());
    return titles;
}

} // namespace

MMK_CLI_COMMAND("sendto", "TARGET [--node KIND=ID|--titles ID,…] [--filesystem] [--cancel-at N] [--cancel-when FILE] [NAME=VALUE…]",
                [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    // As a user's Cancel once N titles are handed out, or once FILE exists
    // (an encoder has begun its work); the run's end then prints
    // children|COUNT of the children not yet reaped.
    const QString cancelAt = TakeCliValue(a, "--cancel-at");
    const QString cancelWhen = TakeCliValue(a, "--cancel-when");
    const QString node = TakeCliValue(a, "--node");
    const QString titles = TakeCliValue(a, "--titles");
    const bool fileSystem = TakeCliFlag(a, "--filesystem");
    if (a.isEmpty())
        throw CliError(QStringLiteral("usage: sendto TARGET [--node KIND=ID|--titles ID,…] [--filesystem] [NAME=VALUE…]"), 2);
    const QString target = a.takeFirst();
    CliLibrary lib;
    TSettings settings;
    if (settings.InitFailed)
        throw CliError(settings.InitMessage);
    for (const QString& s : a)
        StoreSetting(s);
    TDirectoryExport job;
    if (!node.isEmpty()) {
        const int eq = int(node.indexOf(QLatin1Char('=')));
        bool ok = false;
        const int id = eq > 0 ? node.mid(eq + 1).toInt(&ok) : -1;
        const QString kind = node.left(qMax(0, eq)).toLower();
        if (!ok)
            throw CliError(QStringLiteral("--node needs KIND=ID (folder, artist, album)"), 2);
        if (kind == QLatin1String("folder")) {
            job.SetNode(id, -1, -1, fileSystem);
            job.Titles = Titles(QStringLiteral("album.folderid = ?"), {id});
        } else if (kind == QLatin1String("artist")) {
            job.SetNode(-1, id, -1, fileSystem);
            job.Titles = Titles(QStringLiteral("title.artistid = ?"), {id});
        } else if (kind == QLatin1String("album")) {
            job.SetNode(-1, -1, id, fileSystem);
            job.Titles = Titles(QStringLiteral("title.albumid = ?"), {id});
        } else {
            throw CliError(QStringLiteral("--node: unknown kind %1").arg(kind), 2);
        }
    } else if (!titles.isEmpty()) {
        job.SetNode(-1, -1, -1, fileSystem);
        for (const QString& t : titles.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int id = t.trimmed().toInt(&ok);
            if (!ok)
                throw CliError(QStringLiteral("--titles: not a number: %1").arg(t), 2);
            // A title gone from the library stays in the list: the run reports it.
            QList<QPair<QString, int>> one = Titles(QStringLiteral("title.trackid = ?"), {id});
            job.Titles << (one.isEmpty() ? qMakePair(QString(), id) : one.first());
        }
    } else {
        job.SetNode(-1, -1, -1, fileSystem);
        job.Titles = Titles(QStringLiteral("1=1"), {});
    }
    job.LoadOptions();
    if (!cancelAt.isEmpty()) {
        const int at = CliIntArg({cancelAt}, 0, "titles before the cancel");
        job.OnProgress = [&job, at](int position, int) {
            if (position >= at && !job.Cancelled())
                job.Cancel();
        };
    }
    if (!cancelWhen.isEmpty())
        job.OnIdle = [&job, cancelWhen] {
            if (!job.Cancelled() && QFileInfo::exists(cancelWhen))
                job.Cancel();
        };
    const bool finished = job.Run(target);
    if (!cancelAt.isEmpty() || !cancelWhen.isEmpty())
        o.row({QStringLiteral("children"), QString::number(UnreapedChildCount())});
    for (const QString& f : job.ExportedFiles)
        o.row({QStringLiteral("exported"), f});
    for (const QString& f : job.Failures)
        o.row({QStringLiteral("failed"), f});
    for (const QString& f : job.TranscodeErrors)
        o.row({QStringLiteral("transcode-error"), f});
    if (!job.Failures.isEmpty())
        o.row({QStringLiteral("failures"), job.SaveFailures()});
    const QString message = job.ResultMessage();
    if (!message.isEmpty())
        o.row({QStringLiteral("message"), QString(message).replace(QLatin1Char('\n'), QLatin1Char('/'))});
    if (!finished) {
        o.row({QStringLiteral("error"), job.Error});
        throw CliError(job.Error);
    }
});
