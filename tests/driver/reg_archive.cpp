// Archive safety from the command line: the line stream of the side files,
// status backups and restores, the rescan of an archive folder, the one-way
// folder sync and the backup run.
//
//   mmkcli status backup DIR [--md5]      status files and "$TitleStatus.txt" into DIR
//   mmkcli status restore DIR [--flags N] [--md5]
//   mmkcli rescan DIR
//   mmkcli folder-sync SRC DST [NAME=VALUE…]
//   mmkcli backup SRC DST [NAME=VALUE…]
#include "CliEngine.h"
#include "core/WatchSuspension.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "maintenance/BackupRun.h"
#include "maintenance/FolderRescan.h"
#include "maintenance/MmkFileStream.h"
#include "maintenance/StatusBackup.h"
#include "maintenance/StatusFields.h"
#include "maintenance/SyncDirectories.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace CliEngine;

// Backup and restore both build the path here, so a file written by "status backup DIR" is found
// again by "status restore DIR". The "$" is part of the file name, not a placeholder.
QString TitleStatusFile(const QString& dir) { return QDir(dir).filePath(QStringLiteral("$TitleStatus.txt")); }

// Rows come out grouped by outcome, in the order of the five loops, so their order says nothing
// about when a file was handled. An empty list prints nothing. Both "folder-sync" and "backup"
// report through this.
void PrintSync(const TSyncDirectories& s, CliOut& o)
{
    for (const QString& p : s.UnchangedList)
        o.row({QStringLiteral("unchanged"), p});
    for (const QString& p : s.AddedList)
        o.row({QStringLiteral("added"), p});
    for (const QString& p : s.OverwrittenList)
        o.row({QStringLiteral("overwritten"), p});
    for (const QString& p : s.DeletedList)
        o.row({QStringLiteral("deleted"), p});
    for (const QString& p : s.ErrorList)
        o.row({QStringLiteral("error"), p});
}

// The five numbers go into one arg() call, so their order must match %1 to %5. With 3 unchanged, 1
// added and 2 deleted files the text is "unchanged=3|added=1|overwritten=0|deleted=2|errors=0".
QString SyncSummary(const TSyncDirectories& s)
{
    return QStringLiteral("unchanged=%1|added=%2|overwritten=%3|deleted=%4|errors=%5")
        .arg(QString::number(s.Unchanged), QString::number(s.Added), QString::number(s.Overwritten),
             QString::number(s.Deleted), QString::number(s.Errors));
}

// Splits at the first "=", so a value may itself contain one: "Exclude=/a=b" gives the name
// "Exclude" and the value "/a=b". An empty value is let through and left for the caller to judge.
QPair<QString, QString> NameValue(const QString& nv, const char* usage)
{
    const qsizetype eq = nv.indexOf(QLatin1Char('='));
    // indexOf gives -1 when there is no "=" and 0 when the name before it is empty; both end with
    // the usage text.
    if (eq <= 0)
        throw CliError(QStringLiteral("usage: ") + QLatin1String(usage));
    return {nv.left(eq), nv.mid(eq + 1)};
}

} // namespace

MMK_CLI_COMMAND("status backup", "DIR [--md5]", [](const QStringList& a, CliOut& o) {
    const QString dir = CliArg(a, 0, "DIR");
    // The switch is looked for at any position, while DIR is read by position and therefore has to
    // come first.
    const bool md5 = a.contains(QStringLiteral("--md5"));
    Library lib;
    QStringList written;
    TStatusBackup::WriteStatusFiles(dir, &written);
    // The same list goes to both writers, so the loop below reports the status files and the title
    // file together. The summary counts the lines of the title file alone.
    const TTrackStatusResult r = TStatusBackup::BackupTrackStatus(TitleStatusFile(dir), md5, nullptr, &written);
    for (const QString& f : written)
        o.row({QStringLiteral("wrote"), f});
    o.row({QStringLiteral("summary"), QStringLiteral("titles=%1").arg(r.Lines)});
});

MMK_CLI_COMMAND("status restore", "DIR [--flags N] [--md5]", [](const QStringList& a, CliOut& o) {
    const QString dir = CliArg(a, 0, "DIR");
    // 255 has all eight bits set and is used when --flags is absent. A smaller number selects
    // bits: 5 sets bits 0 and 2.
    int flags = 255;
    const qsizetype fi = a.indexOf(QStringLiteral("--flags"));
    if (fi >= 0) {
        // value() yields an empty string when --flags is the last argument, where at() would go
        // past the end of the list.
        flags = ToInt(QStringLiteral("--flags"), a.value(fi + 1));
        // The range has to be checked before the cast to unsigned char further down, which would
        // otherwise turn 256 into 0 and -1 into 255. It also runs before the Library is
        // constructed, so a bad number stops the command before anything is restored.
        if (flags < 0 || flags > 255)
            throw CliError(QStringLiteral("--flags: 0 to 255"));
    }
    const bool md5 = a.contains(QStringLiteral("--md5"));
    Library lib;
    const TStatusRestoreResult s = TStatusBackup::RestoreStatusFiles(dir);
    o.row({QStringLiteral("status"), QStringLiteral("folders=%1").arg(s.Folders), QStringLiteral("artists=%1").arg(s.Artists),
           QStringLiteral("albums=%1").arg(s.Albums), QStringLiteral("skipped=%1").arg(s.BadLines)});
    const QString file = TitleStatusFile(dir);
    // The title file is optional. Without it the command ends normally after the "status" row, so
    // a missing "titles" row means that DIR holds no such file.
    if (QFileInfo::exists(file)) {
        const TTrackStatusResult r = TStatusBackup::RestoreTrackStatus(file, md5, (unsigned char)flags);
        o.row({QStringLiteral("titles"), QStringLiteral("lines=%1").arg(r.Lines), QStringLiteral("rows=%1").arg(r.Rows),
               QStringLiteral("restored=%1").arg(r.Restored)});
    }
});

MMK_CLI_COMMAND("rescan", "DIR", [](const QStringList& a, CliOut& o) {
    const QString dir = CliArg(a, 0, "DIR");
    Library lib;
    TFolderRescan rescan;
    // Must be set before RescanArchive, which reports through it while it runs. The "folder" rows
    // therefore precede the warnings, which are read from the finished result.
    rescan.OnFolder = [&o](const QString& f) { o.row({QStringLiteral("folder"), f}); };
    const TRescanResult r = rescan.RescanArchive(dir);
    for (const QString& w : r.Warnings)
        o.row({QStringLiteral("warning"), w});
    o.row({QStringLiteral("summary"), QStringLiteral("folders=%1").arg(r.Folders), QStringLiteral("files=%1").arg(r.Files),
           QStringLiteral("committed=%1").arg(r.Committed), QStringLiteral("failed=%1").arg(r.Failed),
           QStringLiteral("tagfiles=%1").arg(r.TagFiles), QStringLiteral("playinfo=%1").arg(r.PlayInfo)});
    // Failures alone decide the exit code; a run that gave nothing but warnings still ends with 0.
    o.exitCode = r.Failed > 0 ? 2 : 0;
});

MMK_CLI_COMMAND("folder-sync",
                "SRC DST [LogFlags=N] [RemoveEmptyDirs=0|1] [RemoveOrphans=0|1] [IgnoreReadOnly=0|1] "
                "[CompareContent=0|1] [CheckFreeSpace=0|1] [Exclude=PATH…]",
                [](const QStringList& a, CliOut& o) {
    const char* usage = "mmkcli folder-sync SRC DST [NAME=VALUE…]";
    const QString src = CliArg(a, 0, "SRC"), dst = CliArg(a, 1, "DST");
    // 31 sets the five lowest bits (16+8+4+2+1) and applies unless LogFlags is given.
    unsigned flags = 31;
    // Values for options that are not named on the command line. Everything but the content
    // comparison starts switched on, so a plain "SRC DST" call passes true for removing orphans
    // and empty folders.
    bool removeEmpty = true, removeOrphans = true, ignoreRO = true, content = false, checkFree = true;
    // Exclude may be repeated and adds one path each time, while for the other options the last
    // value wins. A relative path is resolved against the working directory, not against SRC:
    // "Exclude=sub" run from /data means /data/sub.
    QStringList exclusions;
    for (int i = 2; i < a.size(); ++i) {
        const auto [name, value] = NameValue(a.at(i), usage);
        if (name == QLatin1String("LogFlags"))
            flags = unsigned(ToInt(name, value));
        else if (name == QLatin1String("RemoveEmptyDirs"))
            removeEmpty = ToBool(name, value);
        else if (name == QLatin1String("RemoveOrphans"))
            removeOrphans = ToBool(name, value);
        else if (name == QLatin1String("IgnoreReadOnly"))
            ignoreRO = ToBool(name, value);
        else if (name == QLatin1String("CompareContent"))
            content = ToBool(name, value);
        else if (name == QLatin1String("CheckFreeSpace"))
            checkFree = ToBool(name, value);
        else if (name == QLatin1String("Exclude"))
            exclusions << QFileInfo(value).absoluteFilePath();
        else
            throw CliError(QStringLiteral("unknown option %1").arg(name));
    }
    // Stays an empty function with CheckFreeSpace=0, and is handed to the constructor in that
    // state.
    TSyncDirectories::TCheckFreeSpace check;
    if (checkFree) {
        // The parameters arrive as free, then needed, but the row prints needed first, to match
        // the "nospace" row of the backup command. Swapping them here would go unnoticed by the
        // compiler, as both are qint64. The answer is a fixed false, the one "backup" gives
        // without ContinueOnLowSpace=1.
        check = [&o](TSyncDirectories& s, qint64 free, qint64 needed) {
            o.row({QStringLiteral("nospace"), s.Target(), QString::number(needed), QString::number(free)});
            return false;
        };
    }
    TSyncDirectories sync(QFileInfo(src).absoluteFilePath(), check, nullptr, nullptr, nullptr, exclusions, flags,
                          removeEmpty, removeOrphans, ignoreRO, content, QFileInfo(dst).absoluteFilePath());
    sync.Run();
    PrintSync(sync, o);
    o.row({QStringLiteral("summary"), SyncSummary(sync) + (sync.Cancelled() ? QStringLiteral("|cancelled") : QString())});
    // A cancelled run counts as a failure for the exit code even when its error count is zero.
    o.exitCode = (sync.Errors > 0 || sync.Cancelled()) ? 2 : 0;
});

MMK_CLI_COMMAND("backup", "SRC DST [OPTION=0|1…] [ContinueOnLowSpace=0|1]", [](const QStringList& a, CliOut& o) {
    const char* usage = "mmkcli backup SRC DST [NAME=VALUE…]";
    Library lib;
    TBackupRun run;
    // Loaded before the arguments are read, so that a NAME=VALUE on the command line has the last
    // word over a loaded option.
    run.Options.Load();
    bool continueLow = false;
    run.Source = QFileInfo(CliArg(a, 0, "SRC")).absoluteFilePath();
    run.Target = QFileInfo(CliArg(a, 1, "DST")).absoluteFilePath();
    for (int i = 2; i < a.size(); ++i) {
        const auto [name, value] = NameValue(a.at(i), usage);
        // ContinueOnLowSpace belongs to this command and not to the backup options, so it is
        // picked out before Set, whose false result is taken to mean an unknown name.
        if (name == QLatin1String("ContinueOnLowSpace"))
            continueLow = ToBool(name, value);
        else if (!run.Options.Set(name, ToBool(name, value)))
            throw CliError(QStringLiteral("unknown option %1 (known: %2)").arg(name, TBackupOptions::Names().join(QLatin1Char(','))));
    }
    // Here needed comes before free, the reverse of the callback in "folder-sync". The lambda
    // refers to continueLow and o by reference; both outlive run.Run().
    run.OnCheckFreeSpace = [&](const QString& target, qint64 needed, qint64 free) {
        o.row({QStringLiteral("nospace"), target, QString::number(needed), QString::number(free)});
        return continueLow;
    };
    run.Run();
    for (const QString& l : run.PreparationErrorLines)
        o.row({QStringLiteral("error"), l});
    // Sync may be null after the run, hence the test before it is dereferenced. The totals below
    // are asked of the run itself and so can be printed in either case.
    if (run.Sync)
        PrintSync(*run.Sync, o);
    o.row({QStringLiteral("status"), run.FinalStatus});
    o.row({QStringLiteral("summary"), QStringLiteral("unchanged=%1|added=%2|overwritten=%3|deleted=%4|errors=%5")
                                          .arg(QString::number(run.Unchanged()), QString::number(run.Added()),
                                               QString::number(run.Overwritten()), QString::number(run.Deleted()),
                                               QString::number(run.ErrorCount()))});
    o.row({QStringLiteral("protocol"), TBackupRun::ProtocolFileName()});
    o.exitCode = run.ErrorCount() > 0 || run.Cancelled() ? 2 : 0;
});

// The lines of a side file as the stream reads them: "line|TEXT|EOF flag",
// empty results included.
MMK_CLI_CALL("TMmkFileStream.ReadLine", "FILE", [](const QStringList& a, CliOut& o) {
    TMmkFileStream s(CliArg(a, 0, "FILE"), TMmkFileStream::fmOpenReadShareDenyNone);
    // The flag is tested before a read and printed after it, so a file read to its end closes with
    // a "True" row. The guard stops the loop after 10000000 lines should the flag never turn.
    for (int guard = 0; !s.EndOfFile && guard < 10000000; ++guard) {
        const QString l = s.ReadLine();
        o.row({l, s.EndOfFile ? QStringLiteral("True") : QStringLiteral("False")});
    }
});
MMK_CLI_CALL("TMmkFileStream.WriteLine", "FILE TEXT…", [](const QStringList& a, CliOut&) {
    // With FILE and no texts the file is still created and committed, without a WriteLine call.
    TMmkFileStream s(CliArg(a, 0, "FILE"), TMmkFileStream::fmCreate);
    for (int i = 1; i < a.size(); ++i)
        s.WriteLine(a.at(i));
    s.Commit();
});
MMK_CLI_CALL("StatusFields.ParseFloat", "TEXT", [](const QStringList& a, CliOut& o) {
    bool ok = false;
    const double v = StatusFields::ParseFloat(CliArg(a, 0, "TEXT"), &ok);
    // The number is printed even if parsing failed, so "ok" has to be read along with it.
    o.result(StatusFields::FormatFloat(v));
    o.out(QStringLiteral("ok"), ok ? QStringLiteral("True") : QStringLiteral("False"));
});
MMK_CLI_CALL("StatusFields.FormatFloat", "NUMBER", [](const QStringList& a, CliOut& o) {
    o.result(StatusFields::FormatFloat(CliFloatArg(a, 0, "NUMBER")));
});
MMK_CLI_CALL("StatusFields.Escape", "TEXT", [](const QStringList& a, CliOut& o) { o.result(StatusFields::Escape(CliArg(a, 0, "TEXT"))); });
MMK_CLI_CALL("StatusFields.Unescape", "TEXT", [](const QStringList& a, CliOut& o) { o.result(StatusFields::Unescape(CliArg(a, 0, "TEXT"))); });
MMK_CLI_CALL("TFolderRescan.IsArchiveBase", "DIR", [](const QStringList& a, CliOut& o) {
    o.result(TFolderRescan::IsArchiveBase(CliArg(a, 0, "DIR")));
});
MMK_CLI_CALL("TSyncDirectories.IsSameOrBelow", "CHILD FOLDER", [](const QStringList& a, CliOut& o) {
    o.result(TSyncDirectories::IsSameOrBelow(CliArg(a, 0, "CHILD"), CliArg(a, 1, "FOLDER")));
});
// Nesting of the watch suspension within one process: "s" suspends, "r"
// resumes; prints the count and the state after each.
MMK_CLI_CALL("SuspendWatchDirectories", "s|r…", [](const QStringList& a, CliOut& o) {
    for (const QString& step : a) {
        // Any word other than "s" resumes, not just "r".
        if (step == QLatin1String("s"))
            SuspendWatchDirectories();
        else
            ResumeWatchDirectories();
        o.row({step, QString::number(WatchSuspensionCount()), WatchDirectoriesSuspended() ? QStringLiteral("True") : QStringLiteral("False")});
    }
});
// "pragma integrity_check" and the live title count of a library copy, over
// a connection of its own that knows the library's collations.
MMK_CLI_CALL("CheckLibraryCopy", "FILE", [](const QStringList& a, CliOut& o) {
    // The settings are made before Open. The connection is declared ahead of both queries, which
    // hold its address, so it is destroyed after them.
    TMP3UNIDacConnection c;
    c.NestedTransactions = false;
    c.ReadOnly = true;
    c.Database = CliArg(a, 0, "FILE");
    c.Open();
    auto q = CreateQuery(TQueryMode::ReadOnly, &c);
    q->SQL = QStringLiteral("pragma integrity_check");
    q->Open();
    // SQLite answers with the single row "ok" for a sound file and with a row per problem
    // otherwise, hence a loop.
    for (; !q->Eof(); q->Next())
        o.item(q->Fields(0)->AsString());
    auto n = CreateQuery(TQueryMode::ReadOnly, &c);
    n->SQL = QStringLiteral("select count(*) from title where deleted = 0");
    // A count(*) without grouping yields exactly one row, so the field is read without an Eof
    // test. Titles marked as deleted are left out.
    n->Open();
    o.out(QStringLiteral("titles"), n->Fields(0)->AsString());
});
