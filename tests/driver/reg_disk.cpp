// The library kept in step with the disk, from the command line:
//
//   mmkcli compare BASE [--tags] [--apply new|missing|changed|all]
//   mmkcli empty-folders DIR [--check] [--orphaned] [--delete-ext LIST] [--keep-ext LIST] [--ignore-readonly]
//   mmkcli watch DIR… [--for MS] [--edit-open MS] [--lost-events]
//   mmkcli move-files DEST ID…
//   mmkcli propose-folder ID…
//   mmkcli rename-metadata [--base NAME] [--ext LIST] [--filter MASK] [ALBUMID…]
//   mmkcli delete-metadata [--pics] [--playlists] [--other MASK] [--dir DIR] [--remove-only] [--list]
#include "CliEngine.h"
#include "core/MkThread.h"
#include "database/Connection.h"
#include "database/Settings.h"
#include "maintenance/CompareArchive.h"
#include "maintenance/DeleteEmptyFolders.h"
#include "maintenance/DeleteMetadata.h"
#include "maintenance/FileMove.h"
#include "maintenance/MetaRenamer.h"
#include "import/Merge.h"
#include <QDir>
#include "maintenance/WatchDirectory.h"
#include "maintenance/WatchDirectoryWorker.h"
#include "database/Query.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

using namespace CliEngine;

// File names may hold line breaks: one row stays one line.
QString OneLine(QString s)
{
    // Backslashes must be doubled first, or those added for line breaks would be doubled as well.
    // This keeps the output unambiguous: a real line break prints as \n, a backslash followed by
    // the letter n as \\n.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return s;
}

// Returns the argument after name, or an empty string if name is absent. A missing option and one
// with an empty value look alike, so a caller that must tell them apart also tests contains(). An
// option at the very end throws.
QString OptValue(const QStringList& a, const QString& name)
{
    const qsizetype i = a.indexOf(name);
    if (i < 0)
        return QString();
    if (i + 1 >= a.size())
        throw CliError(name + QStringLiteral(" needs a value"));
    return a.at(i + 1);
}

// Prints the groups in a fixed order with the summary last. RunComparisonToEnd must have returned
// before, since the lists are read here without any locking.
void PrintComparison(const TCompareArchive& c, CliOut& o)
{
    for (const TFileItem* it : c.NewFiles)
        o.row({QStringLiteral("new"), OneLine(it->Path), it->Metadata ? QStringLiteral("metadata") : QStringLiteral("audio")});
    // One path can belong to several tracks, so the third column is a comma-separated list of ids.
    for (const TFileItem* it : c.MissingFiles)
        o.row({QStringLiteral("missing"), OneLine(it->Path), it->TrackIds.join(QLatin1Char(','))});
    for (const TFileItem* it : c.EmptyFiles)
        o.row({QStringLiteral("empty"), OneLine(it->Path), it->TrackIds.join(QLatin1Char(','))});
    for (const TFileItem* it : c.ChangedFiles) {
        o.row({QStringLiteral("changed"), OneLine(it->Path), QString::number(it->TrackId)});
        // Differences holds one difference per CRLF-separated line. The diff rows carry no path of
        // their own and belong to the changed row printed just before them.
        for (const QString& l : it->Differences.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            o.row({QStringLiteral("diff"), OneLine(l)});
    }
    o.row({QStringLiteral("summary"), QStringLiteral("new=%1").arg(c.NewFiles.size()),
           QStringLiteral("missing=%1").arg(c.MissingFiles.size()), QStringLiteral("changed=%1").arg(c.ChangedFiles.size()),
           QStringLiteral("empty=%1").arg(c.EmptyFiles.size())});
}

} // namespace

// Runs a comparison to its end on the calling (main) thread.
void RunComparisonToEnd(TCompareArchive& c)
{
    // Run prepares the thread but does not start it. The comparison may already be cancelled at
    // this point, and then the thread is discarded instead of started.
    TScanFolderThread* t = c.Run();
    if (c.Cancelled()) {
        c.DiscardThread();
        return;
    }
    t->Start();
    // Waits in short slices and gives synchronised calls a chance to run on this thread in
    // between. A plain blocking wait would hold up a worker that needs the main thread.
    while (!c.IsFinished())
        TMkThread::WaitForSynchronize(20);
}

MMK_CLI_COMMAND("compare", "BASE [--tags] [--apply new|missing|changed|preview|all]", [](const QStringList& a, CliOut& o) {
    const QString base = CliArg(a, 0, "BASE");
    const QString apply = OptValue(a, QStringLiteral("--apply"));
    // The empty entry stands for a missing --apply, for which OptValue returns an empty string.
    // All arguments are checked before the library is opened.
    static const QStringList kinds = {"", "new", "missing", "changed", "preview", "all"};
    if (!kinds.contains(apply))
        throw CliError(QStringLiteral("--apply: new, missing, changed, preview or all"));
    if (!QFileInfo(base).isDir())
        throw CliError(QStringLiteral("Das angegebene Quellverzeichnis \"%1\" ist ungültig").arg(base));
    Library lib;
    TCompareArchive c(QFileInfo(base).absoluteFilePath(), {}, {}, {});
    // Set before the memory check and the run, because comparing tags is an input of the memory
    // estimate, as EstimateMemoryMB shows.
    c.CompareTags = a.contains(QStringLiteral("--tags"));
    if (!c.CheckMemory())
        throw CliError(QStringLiteral("Nicht genügend Arbeitsspeicher verfügbar."));
    RunComparisonToEnd(c);
    PrintComparison(c, o);
    // Without --apply the command is a pure report and ends before a TCompareApply exists.
    if (apply.isEmpty())
        return;
    // With "all" the steps run in the order missing, new, changed. "preview" is a separate choice
    // and not part of "all". Each step works on the lists of the comparison above, which is not
    // repeated in between.
    TCompareApply ap;
    // RemoveMissing returns the paths it did not remove, and these are printed as kept.
    if (apply == QLatin1String("missing") || apply == QLatin1String("all"))
        for (const QString& p : ap.RemoveMissing(c.MissingFiles))
            o.row({QStringLiteral("kept"), OneLine(p)});
    if (apply == QLatin1String("new") || apply == QLatin1String("all"))
        ap.ImportNew(c.NewFiles, true, true);
    if (apply == QLatin1String("changed") || apply == QLatin1String("all"))
        ap.TakeOverChanges(c.ChangedFiles);
    if (apply == QLatin1String("preview"))
        ap.SetChangedToPreview(c.ChangedFiles);
    o.row({QStringLiteral("applied"), apply, QStringLiteral("imported=%1").arg(ap.ImportedFiles)});
});

MMK_CLI_COMMAND("empty-folders", "DIR [--check] [--orphaned] [--delete-ext LIST] [--keep-ext LIST] [--ignore-readonly]",
                [](const QStringList& a, CliOut& o) {
    const QString dir = CliArg(a, 0, "DIR");
    const QFileInfo fi(dir);
    // Stricter than a test for existence because this command deletes: blank text and anything
    // starting with a dot are refused, so ./old or .. fails even if the folder exists.
    if (dir.trimmed().isEmpty() || dir.startsWith(QLatin1Char('.')) || !fi.isDir())
        throw CliError(QStringLiteral("Das angegebene Quellverzeichnis \"%1\" ist ungültig").arg(dir));
    const bool orphaned = a.contains(QStringLiteral("--orphaned"));
    Library lib;
    const QString folder = fi.absoluteFilePath();
    // Deleting orphaned files is tied to the library's target folder and refused elsewhere. The
    // library has to be open by now, as the root comes from the engine settings; without settings
    // an empty root is passed to the test.
    if (orphaned) {
        const QString root = TMerge::EngineSettings() ? TMerge::EngineSettings()->TargetDir : QString();
        if (!TDeleteEmptyFolderThread::IsInsideLibrary(folder, root))
            throw CliError(QStringLiteral("Das gewählte Verzeichnis \"%1\" nicht Teil Ihrere Musiksammlung \"%2\". "
                                          "Das Löschen von verwaisten Dateien ist daher nicht zulässig.")
                               .arg(folder, root));
    }
    auto* t = new TDeleteEmptyFolderThread(folder, orphaned, OptValue(a, QStringLiteral("--delete-ext")),
                                           OptValue(a, QStringLiteral("--keep-ext")), a.contains(QStringLiteral("--ignore-readonly")),
                                           a.contains(QStringLiteral("--check")));
    // The result lists belong to the thread object. They are read only after WaitFor, when the
    // thread has ended, and the object is deleted once the last row is printed.
    t->Start();
    t->WaitFor();
    // A check run fills the same lists as a real one. Only the row names differ, for example
    // would-delete-file instead of deleted-file.
    for (const auto& f : t->DeletedFiles)
        o.row({t->CheckOnly() ? QStringLiteral("would-delete-file") : QStringLiteral("deleted-file"), OneLine(f.first),
               QString::number(f.second)});
    for (const QString& f : t->DeletedFolders)
        o.row({t->CheckOnly() ? QStringLiteral("would-delete-folder") : QStringLiteral("deleted-folder"), OneLine(f)});
    for (const QString& f : t->KeptEmptyFiles)
        o.row({QStringLiteral("kept-empty"), OneLine(f)});
    o.row({QStringLiteral("summary"), QStringLiteral("folders=%1").arg(t->FolderCount), QStringLiteral("sidefiles=%1").arg(t->SideFileCount),
           QStringLiteral("orphaned=%1").arg(t->OrphanedCount)});
    delete t;
});

namespace {

// Finds the ids of live tracks and metadata whose file name or source file name equals path. Title
// rows must also have main = 1. UNION drops duplicates, so an id matching in both columns appears
// once. No match gives an empty list and thus an empty column in the output.
QStringList RowsOf(const QString& path)
{
    QStringList ids;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select trackid from title where (filename = ? or sourcefilename = ?) and main = 1 and deleted = 0 "
                            "union select dataid from metadata where (filename = ? or sourcefilename = ?) and deleted = 0");
    // The path is bound four times, once for each placeholder, in both halves of the union.
    q->Params = {path, path, path, path};
    q->Open();
    for (; !q->Eof(); q->Next())
        ids << q->Fields(0)->AsString();
    return ids;
}

} // namespace

MMK_CLI_COMMAND("watch", "DIR… [--for MS] [--edit-open MS] [--lost-events]", [](const QStringList& args, CliOut& o) {
    // Options are cut out of a copy until only folders are left. Each index is looked up after the
    // previous removal, because removing a pair shifts everything behind it.
    QStringList a = args;
    int forMs = 3000, editMs = -1;
    const qsizetype fi = a.indexOf(QStringLiteral("--for"));
    if (fi >= 0) {
        forMs = ToInt(QStringLiteral("--for"), a.value(fi + 1));
        a.remove(fi, 2);
    }
    const qsizetype ei = a.indexOf(QStringLiteral("--edit-open"));
    if (ei >= 0) {
        editMs = ToInt(QStringLiteral("--edit-open"), a.value(ei + 1));
        a.remove(ei, 2);
    }
    // The number of removed entries doubles as the test whether the option was given.
    const bool simulateOverflow = a.removeAll(QStringLiteral("--lost-events")) > 0;
    if (a.isEmpty())
        throw CliError(QStringLiteral("usage: mmkcli watch DIR… [--for MS] [--edit-open MS] [--lost-events]"));
    Library lib;
    QTextStream& out = o.stream();
    // The hooks are static but capture the output of this call by reference. They are set before
    // any watch thread exists, so the first batch is not missed, and are cleared again before the
    // command returns.
    TWatchDirectoryWorkerThread::OnBatchDone = [&o, &out](const TWatchBatch& b) {
        o.row({QStringLiteral("batch"), QString::number(b.Number), QStringLiteral("new=%1").arg(b.NewFiles.size()),
               QStringLiteral("removed=%1").arg(b.RemovedFiles.size()), QStringLiteral("renamed=%1").arg(b.Renames.size()),
               QStringLiteral("folders=%1").arg(b.ChangedFolders.size())});
        // The ids are queried when the batch is reported, so they show the library as it stands
        // then. An empty column means that no live row carries the path.
        for (const QString& p : b.NewFiles)
            o.row({QStringLiteral("new"), OneLine(p), RowsOf(p).join(QLatin1Char(','))});
        for (const QString& p : b.RemovedFiles)
            o.row({QStringLiteral("removed"), OneLine(p), RowsOf(p).join(QLatin1Char(','))});
        // The ids are looked up under the new path. A rename from a.mp3 to b.mp3 shows an id only
        // if the library row already points to b.mp3.
        for (const auto& r : b.Renames)
            o.row({QStringLiteral("renamed"), OneLine(r.first), OneLine(r.second), RowsOf(r.second).join(QLatin1Char(','))});
        for (const QString& p : b.ChangedFolders)
            o.row({QStringLiteral("folder"), OneLine(p)});
        // Flushed after each batch so that a program reading the output sees it while the watch is
        // still running.
        out.flush();
    };
    // Lets through only lasting messages. Empty texts, those starting with "Verarbeite" and the
    // import notice are progress display and are dropped.
    TWatchDirectoryWorkerThread::OnStatus = [&o, &out](const QString& t) {
        if (!t.isEmpty() && !t.startsWith(QLatin1String("Verarbeite")) && t != QLatin1String("Dateien werden importiert...")) {
            o.row({QStringLiteral("status"), t});
            out.flush();
        }
    };
    // Makes the start order independent of the order on the command line. A parent sorts before
    // its subfolders, /m before /m/a, so it is offered for watching first.
    std::sort(a.begin(), a.end());
    QList<TWatchDirectoryThread*> threads;
    for (const QString& d : a)
        threads << new TWatchDirectoryThread(QFileInfo(d).absoluteFilePath(), {});
    // Holds a transaction open to imitate an edit in progress while file changes arrive. The
    // default of -1 means no edit.
    if (editMs >= 0) {
        GlobalConnection->BeginTrans();
        o.row({QStringLiteral("edit"), QStringLiteral("open")});
    }
    // Ready once every accepted thread has walked its tree.
    QElapsedTimer clock;
    clock.start();
    const QStringList watched = WatchDirectoryRegistry()->Folders();
    // Folders absent from the registry are skipped, as their threads would never become ready. The
    // ten seconds are shared by all threads, since the clock is not restarted between them.
    for (TWatchDirectoryThread* t : threads)
        if (watched.contains(t->Folder()))
            while (!t->Ready() && clock.elapsed() < 10000)
                TMkThread::WaitForSynchronize(10);
    for (const QString& f : watched)
        o.row({QStringLiteral("watching"), OneLine(f)});
    out.flush();
    // Notifications are declared lost only after the wait for the first tree walk, and only for
    // folders that are being watched.
    if (simulateOverflow)
        for (TWatchDirectoryThread* t : threads)
            if (watched.contains(t->Folder()))
                t->LostNotifications();
    // Restarted so that the time spent walking the trees does not count towards --for or
    // --edit-open.
    clock.restart();
    bool editOpen = editMs >= 0;
    while (clock.elapsed() < forMs) {
        TMkThread::WaitForSynchronize(20);
        // The commit happens on this thread, which also began the transaction, at the first round
        // after editMs has passed. editOpen makes sure it is committed only once.
        if (editOpen && clock.elapsed() >= editMs) {
            GlobalConnection->CommitTrans();
            editOpen = false;
            o.row({QStringLiteral("edit"), QStringLiteral("committed")});
            out.flush();
        }
    }
    // Needed when the watch time ends first: with --for 1000 --edit-open 1500 the loop stops
    // before its own commit, and the transaction would otherwise stay open.
    if (editOpen)
        GlobalConnection->CommitTrans();
    // Let a batch in hand finish.
    TWatchDirectoryWorkerThread* w = TWatchDirectoryWorkerThread::Instance();
    // There may be no worker at all, hence the null test. Otherwise up to 500 rounds of 20 ms,
    // about ten seconds, are allowed before shutting down regardless.
    for (int i = 0; w && !w->Idle() && i < 500; ++i)
        TMkThread::WaitForSynchronize(20);
    // The order matters: first the watchers stop supplying changes, then the worker ends, and only
    // then are the hooks cleared that it may still call.
    WatchDirectoryRegistry()->StopAll();
    TWatchDirectoryWorkerThread::Shutdown();
    TWatchDirectoryWorkerThread::OnBatchDone = nullptr;
    TWatchDirectoryWorkerThread::OnStatus = nullptr;
    // The watch threads end within their poll interval.
    for (int i = 0; i < 30; ++i)
        TMkThread::WaitForSynchronize(10);
});

MMK_CLI_COMMAND("move-files", "DEST ID…", [](const QStringList& a, CliOut& o) {
    const QString dest = CliArg(a, 0, "DEST");
    if (a.size() < 2)
        throw CliError(QStringLiteral("usage: mmkcli move-files DEST ID…"));
    QList<int> ids;
    // All ids are parsed before the target folder is made, so a wrong id leaves the disk
    // unchanged.
    for (int i = 1; i < a.size(); ++i)
        ids << I(a, i, "ID");
    Library lib;
    // mkpath creates missing parent levels and also succeeds if the folder already exists.
    if (!QDir().mkpath(dest) || !QFileInfo(dest).isDir())
        throw CliError(QStringLiteral("Das Verzeichnis \"%1\" kann nicht gefunden werden.").arg(dest));
    TFileMoveTool tool;
    const bool ok = tool.MoveTracks(ids, QFileInfo(dest).absoluteFilePath());
    // Single errors are printed before the overall result, which also decides the exit code: 0 for
    // success, 2 otherwise.
    for (const QString& e : tool.Errors)
        o.row({QStringLiteral("error"), OneLine(e)});
    o.row({QStringLiteral("result"), ok ? QStringLiteral("True") : QStringLiteral("False")});
    o.exitCode = ok ? 0 : 2;
});

MMK_CLI_COMMAND("propose-folder", "ID… [--all]", [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    // The option may stand anywhere between the ids and has to be gone before they are parsed as
    // numbers.
    const bool all = a.removeAll(QStringLiteral("--all")) > 0;
    QList<int> ids;
    for (int i = 0; i < a.size(); ++i)
        ids << I(a, i, "ID");
    Library lib;
    // The flag is passed inverted: without --all the second argument is true.
    o.result(TFileMoveTool::ProposeTargetFolder(ids, !all));
});

MMK_CLI_COMMAND("rename-metadata", "[--base NAME] [--ext LIST] [--filter MASK] [ALBUMID…]", [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    // Unlike OptValue, this removes the option and its value from the list, so that after the
    // three calls below only album ids remain. An absent option yields the default.
    auto take = [&a](const QString& name, const QString& def) {
        const qsizetype i = a.indexOf(name);
        if (i < 0)
            return def;
        if (i + 1 >= a.size())
            throw CliError(name + QStringLiteral(" needs a value"));
        const QString v = a.at(i + 1);
        a.remove(i, 2);
        return v;
    };
    const QString base = take(QStringLiteral("--base"), QStringLiteral("Folder"));
    const QString ext = take(QStringLiteral("--ext"), QStringLiteral("BMP,GIF,J2K,JP2,JPC,JPE,JPEG,JPF,JPG,PCX,PNG,PSD,RAW,TIF,TIFF"));
    const QString filter = take(QStringLiteral("--filter"), QString());
    static const QString bad = QStringLiteral("*?\\/><:");
    // Each forbidden character is tested against both texts, the extensions first. The tests for
    // blank text do not depend on the character and take effect in the first round.
    for (const QChar c : bad) {
        if (ext.contains(c) || ext.trimmed().isEmpty())
            throw CliError(QStringLiteral("Bitte geben Sie nur gültige Dateierweiterungen ohne Platzhalter (* oder ?) an. Als "
                                          "Trennzeichen verwenden Sie bitte nur Kommas."));
        if (base.contains(c) || base.trimmed().isEmpty())
            throw CliError(QStringLiteral("Bitte geben Sie nur einen gültigen Dateinamen ohne Platzhalter (* oder ?) an!"));
    }
    // Wildcards are allowed in the filter, in contrast to the base name and extensions; only path
    // separators are refused.
    if (filter.contains(QLatin1Char('/')) || filter.contains(QLatin1Char('\\')))
        throw CliError(QStringLiteral("Bitte nur einen Dateifilter ohne Pfadangabe verwenden!"));
    Library lib;
    TMetaRenamer r(base, ext.split(QLatin1Char(',')));
    // Giving a mask is what turns the filter on; there is no separate switch for it.
    r.UseFilter = !filter.isEmpty();
    r.FilterMask = filter;
    r.MainWithFilter = false;
    r.OnlyMain = false;
    // Converting to a number and back rejects anything that is not an id and normalises the rest,
    // so 007 becomes 7.
    for (const QString& id : a)
        r.AlbumIds << QString::number(ToInt(QStringLiteral("ALBUMID"), id));
    r.Run();
    for (const QString& f : r.Failures)
        o.row({QStringLiteral("failed"), OneLine(f)});
    o.row({QStringLiteral("renamed"), QString::number(r.RenamedCount)});
});

MMK_CLI_COMMAND("delete-metadata", "[--pics] [--playlists] [--other MASK] [--dir DIR] [--remove-only] [--list]",
                [](const QStringList& a, CliOut& o) {
    const bool pics = a.contains(QStringLiteral("--pics")), lists = a.contains(QStringLiteral("--playlists"));
    const QString mask = OptValue(a, QStringLiteral("--other"));
    const QString dir = OptValue(a, QStringLiteral("--dir"));
    // Tests for the option itself, because an empty mask from OptValue would not tell whether
    // --other was given.
    const bool other = a.contains(QStringLiteral("--other"));
    if (!pics && !lists && !other)
        throw CliError(QStringLiteral("Bitte wählen Sie zuerst einen Eintrag aus."));
    Library lib;
    // A folder restricts the deletion only if --dir has a value, while the mask takes part as soon
    // as --other is present.
    const QString condition = BuildDeleteMetadataCondition(!dir.isEmpty(), dir, other, mask);
    QStringList report;
    TMerge m;
    // --other switches on both pictures and playlists, so --other alone passes true for all three
    // kinds and leaves the selection to the condition.
    m.DeleteMetadataFiles(pics || other, lists || other, other, condition, &report, a.contains(QStringLiteral("--list")),
                          a.contains(QStringLiteral("--remove-only")));
    for (const QString& l : report)
        o.row({a.contains(QStringLiteral("--list")) ? QStringLiteral("file") : QStringLiteral("report"), OneLine(l)});
    // Counts the report lines, the same number as the rows printed above.
    o.row({QStringLiteral("count"), QString::number(report.size())});
});

MMK_CLI_CALL("HasUserWriteAccess", "PATH PROBE", [](const QStringList& a, CliOut& o) {
    o.result(HasUserWriteAccess(CliArg(a, 0, "PATH"), CliBoolArg(a, 1, "PROBE")));
});

MMK_CLI_CALL("IsFolderPath", "PATH", [](const QStringList& a, CliOut& o) { o.result(IsFolderPath(CliArg(a, 0, "PATH"))); });

MMK_CLI_CALL("TCompareArchive.EstimateMemoryMB", "TITLES COMPARETAGS", [](const QStringList& a, CliOut& o) {
    o.result(QString::number(TCompareArchive::EstimateMemoryMB(I(a, 0, "TITLES"), CliBoolArg(a, 1, "COMPARETAGS")), 'f', 2));
});

MMK_CLI_CALL("TMetaRenamer.EstimateMemoryMB", "TITLES", [](const QStringList& a, CliOut& o) {
    o.result(QString::number(TMetaRenamer::EstimateMemoryMB(I(a, 0, "TITLES")), 'f', 2));
});

MMK_CLI_CALL("TCompareArchive.NormaliseText", "TEXT", [](const QStringList& a, CliOut& o) {
    // Makes the line breaks left after normalising visible on one line. Backslashes in the text
    // are not doubled here, unlike in OneLine.
    QString t = TCompareArchive::NormaliseText(CliArg(a, 0, "TEXT"));
    o.result(t.replace(QLatin1String("\r"), QLatin1String("\\r")).replace(QLatin1String("\n"), QLatin1String("\\n")));
});

MMK_CLI_CALL("TDeleteEmptyFolderThread.ParseExtensions", "LIST", [](const QStringList& a, CliOut& o) {
    // Sorted because the values come from a container whose order is not relied on; this keeps the
    // output the same from run to run.
    QStringList l = TDeleteEmptyFolderThread::ParseExtensions(CliArg(a, 0, "LIST")).values();
    l.sort();
    for (const QString& e : l)
        o.item(e);
});

MMK_CLI_CALL("BuildDeleteMetadataCondition", "RESTRICT FOLDER USEMASK MASK", [](const QStringList& a, CliOut& o) {
    // FOLDER and MASK are read with value(), so a missing one becomes an empty string instead of
    // an error.
    o.result(BuildDeleteMetadataCondition(CliBoolArg(a, 0, "RESTRICT"), a.value(1), CliBoolArg(a, 2, "USEMASK"), a.value(3)));
});
