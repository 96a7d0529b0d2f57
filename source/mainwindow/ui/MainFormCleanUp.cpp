// The main window's clean-up commands over the library: play counters,
// emptying a tree node, deleting all titles or everything, the titles whose
// last commit failed, empty albums and empty artists.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/QuestionService.h"
#include "mainwindow/ArtistSplitOptions.h"
#include "core/Translator.h"
#include "core/ui/WindowHelpers.h"
#include "core/ProgramState.h"
#include "database/AlbumNames.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/Settings.h"
#include "database/RowQueries.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/StatusModel.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainSearchPanels.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSet>
#include <QLocale>

#include <functional>

namespace {

// Each command is a free function that InstallCleanUpActions binds to an action name through On,
// which looks up the explorer, checks the guard and re-syncs the actions afterwards. A command
// ends pending node edits where it needs to, takes its scope from the focused node or track list,
// asks the user, and then changes rows through TMerge or direct SQL. ClearAll and
// RemoveImportFailures end their own transaction, while the other commands leave the one they work
// in open when they return. Long loops share the frame's job state: its Abort flag, cancel button
// and progress display, which must be reset on success and on failure.
const TTranslator Tr("TMainForm");

// Formats with the default locale's digit grouping, so 1234 reads as 1.234 under a German locale.
QString Count(int n) { return QLocale().toString(n); }

// The tree shows the library again after rows changed underneath it.
void Reload(TMainForm& form, TMP3Explorer& e)
{
    // The explorer refreshes its tree only when the search panels report that they did not do it,
    // so the tree is not rebuilt twice.
    if (!SearchPanelsRefreshTree(form))
        e.RefreshTree();
}

// A command over the explorer that waits for a free window.
void On(TMainForm& form, const char* name, bool guard, std::function<void(TMP3Explorer&)> run)
{
    // The handler keeps a reference to the form, so the form must outlive it. The explorer is
    // fetched anew on each run instead of being captured, and a null one makes the command a
    // silent no-op.
    form.SetActionHandler(QLatin1String(name), [&form, guard, run] {
        TMP3Explorer* e = MainExplorer(form);
        if (!e || (guard && !form.Frame().CanExecuteAction()))
            return;
        run(*e);
        // Reached also when a command returns early, for example after a declined question; an
        // exception from the command skips it.
        form.SyncActions();
    });
}

// Resets play count and last-played date for a set of titles in one open transaction. Cancelling
// stops between two blocks and does not undo the blocks already written.
void ClearPlayCounters(TMainForm& form, TMP3Explorer& e)
{
    e.CheckBeginTrans();
    e.EndEditNodes();
    TJobFrame& jobs = form.Frame().Jobs();
    // The flag is shared by the frame's jobs; a value left over from an earlier cancel would end
    // the loop before its first block.
    jobs.Abort = false;
    QList<int> ids;
    // The scope goes from narrow to wide: selected rows while the track list is active, otherwise
    // everything the filter lets through, otherwise the titles below the focused node. With no
    // focused node the list stays empty and nothing happens.
    if (TrackListActive(form))
        e.GetSelectedIDs(ids, 0);
    else if (e.IsFilterActive())
        e.GetAllIDs(ids, 0);
    else if (TExplorerNode* n = e.Tree()->Focused())
        e.GetNodeTrackIDs(n, 0, ids);
    if (ids.isEmpty())
        return;
    const QString question = ids.size() == 1 ? Tr("Wiedergabeinfos für 1 Titel zurücksetzen?")
                                             : Tr("Wiedergabeinfos für %1 Titel zurücksetzen?").arg(Count(int(ids.size())));
    if (!AskYesNo(question))
        return;
    jobs.ShowCancelButton([&jobs](QObject* sender) { jobs.CancelWithQuestion(sender); });
    form.SyncActions();
    // Blocks of titles per statement; the ids are the explorer's own integers.
    constexpr int kBlock = 500;
    try {
        // With 1200 ids, i takes 0, 500 and 1000, so three statements run over 500, 500 and 200
        // titles, and progress is reported as 0, 500 and 1000 of 1199.
        for (int i = 0; i < ids.size() && !jobs.Abort; i += kBlock) {
            form.ShowProgress(i, int(ids.size()) - 1);
            QStringList block;
            for (int j = i; j < ids.size() && j < i + kBlock; ++j)
                block << QString::number(ids[j]);
            GlobalConnection->Execute(QStringLiteral("update title set playcount = 0, lastplayed = null where trackid in (%1)")
                                          .arg(block.join(QLatin1Char(','))));
        }
    } catch (...) {
        // The button's callback and the progress display belong to this run, so both are taken
        // down before the error travels on.
        jobs.HideCancelButton();
        form.ShowProgress(-1, -1);
        throw;
    }
    jobs.HideCancelButton();
    form.ShowProgress(-1, -1);
    e.RefreshHighlighted();
}

// An album node without an artist counts only inside a compilation folder.
bool InCompilationFolder(const TNodeData& d)
{
    try {
        return d.AlbumID != -1 && IsSamplerFolder(GetFolderIDOfAlbum(d.AlbumID));
    } catch (const std::exception&) {
        // An album whose folder row is missing is no compilation album: the
        // command then does nothing for the node.
        return false;
    }
}

// Deletes the titles behind the focused tree node, trying album, then artist, then folder. An
// album node that has no artist and lies outside a compilation folder fails the first two tests
// and is handled only if it is a folder node as well.
void EmptyOut(TMP3Explorer& e)
{
    e.EndEditNodes();
    TExplorerNode* n = e.Tree()->Focused();
    // Points into the node's own data, so it must not be used after RefreshTree at the end.
    const TNodeData* d = n && n->Data ? n->Data.get() : nullptr;
    if (!d)
        return;
    e.CheckBeginTrans();
    // Shift deletes without asking.
    const bool ask = !(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    TMerge merge;
    bool compilation = false;
    // The artist test comes first, so the folder lookup in the database runs only for album nodes
    // without an artist.
    if (d->AlbumID != -1 && (d->ArtistID != -1 || InCompilationFolder(*d))) {
        QString name;
        GetAlbumNameAndSampler(d->AlbumID, compilation, name);
        if (ask && !AskYesNo(Tr("Möchten Sie wirklich alle Titel des Albums \"%1\" löschen?").arg(name)))
            return;
        // The album is purged as a whole by its id; the artist of the node only decided whether
        // this branch applies.
        merge.PurgeAlbum(d->AlbumID);
    } else if (d->ArtistID != -1 && d->AlbumID == -1) {
        QString name;
        GetArtistName(d->ArtistID, name);
        if (ask && !AskYesNo(Tr("Möchten Sie wirklich alle Titel des Interpreten \"%1\" löschen?").arg(name)))
            return;
        merge.PurgeArtist(d->ArtistID);
    } else if (d->IsFolder && d->ID > 0) {
        // Only positive ids count as real folders here; any other node falls through to the return
        // and leaves the tree unrefreshed.
        if (ask && !AskYesNo(Tr("Möchten Sie wirklich alle Titel aus dem Ordner \"%1\" löschen?").arg(GetFolderName(d->ID))))
            return;
        merge.PurgeFolder(d->ID);
    } else {
        return;
    }
    e.RefreshTree();
}

// Deleting every title, or everything: two questions, then the deletion is
// committed at once (it cannot wait in an undo step of this size).
void ClearAll(TMainForm& form, TMP3Explorer& e, bool everything)
{
    if (!AskYesNo(everything ? Tr("Importierte Daten komplett löschen?")
                             : Tr("Alle importierten Titel aus der Datenbank werden glöscht. OK?"),
                  false))
        return;
    if (!AskYesNo(everything ? Tr("Sind Sie sicher, dass Sie ALLE Daten aus der Datenbank löschen möchten?")
                             : Tr("Sind Sie sicher, dass Sie alle importierten Titel aus der Datenbank löschen möchten?"),
                  false))
        return;
    e.EndEditNodes();
    // Closes the transaction holding earlier, still pending changes. The one opened below then
    // contains nothing but the deletion, so a failure there does not take the user's previous work
    // with it.
    e.EndTrans(true);
    {
        THourglass wait;
        TMerge merge;
        // The callback refers to the form and lives only as long as the merge object, which ends
        // with this block.
        merge.OnStatus = [&form](const QString& text) { form.ShowStatus(text); };
        e.BeginTrans();
        try {
            if (everything)
                merge.ClearLibrary();
            else
                merge.ClearTitles();
        } catch (...) {
            e.EndTrans(false);
            throw;
        }
        e.EndTrans(true);
    }
    form.ShowStatus(QString());
    // Filters are reset through the registered action, if there is one, before the tree is
    // reloaded, so the reload does not run against criteria that refer to deleted rows.
    if (const auto reset = form.ActionHandler(QStringLiteral("acResetAllFilter")))
        reset();
    Reload(form, e);
}

// Deletes the titles that the last import could not commit. The count is taken first, so the user
// gets either a notice that there are none or a question with the exact number.
void RemoveImportFailures(TMainForm& form, TMP3Explorer& e)
{
    e.EndEditNodes();
    e.CheckBeginTrans();
    const int failed = TMerge::GetCommitFailedCount();
    if (failed == 0) {
        ShowMessage(Tr("Es wurden keine Einträge gefunden, die beim letzten Import nicht übernommen werden konnten."));
        return;
    }
    const QString question = failed == 1 ? Tr("Ein Eintrag wird jetzt gelöscht. Fortfahren?")
                                         : Tr("%1 Einträge werden jetzt gelöscht. Fortfahren?").arg(Count(failed));
    if (!AskYesNo(question))
        return;
    // Earlier pending changes are committed before the deletion gets its own transaction, which
    // keeps a failed deletion from discarding them.
    e.EndTrans(true);
    TMerge merge;
    e.BeginTrans();
    try {
        merge.DeleteFailedTitles();
    } catch (...) {
        e.EndTrans(false);
        throw;
    }
    e.EndTrans(true);
    Reload(form, e);
}

// Marks empty artists or albums as deleted. The transaction stays open afterwards, unlike in
// ClearAll.
void DeleteEmpty(TMainForm& form, TMP3Explorer& e, bool artists)
{
    if (!AskYesNo(artists ? Tr("Melomark wird alle Interpreten löschen, die keine Titel mehr enthalten.\nMöchten Sie die leeren "
                               "Interpreten jetzt löschen?")
                          : Tr("Melomark wird alle Alben löschen, die keine Titel mehr enthalten.\nMöchten Sie die leeren Alben "
                               "jetzt löschen?")))
        return;
    e.CheckBeginTrans();
    {
        THourglass wait;
        if (artists) {
            // Rows are flagged, not removed. An artist is empty when no title with deleted = 0
            // refers to it: if artist 12 has only titles flagged as deleted, its metadata, album
            // and artist rows are all flagged. The id -1 stands for no artist and is spared. The
            // subquery reads only the title table, so the order of the three updates does not
            // matter.
            for (const char* table : {"metadata", "album", "artist"})
                GlobalConnection->Execute(QStringLiteral(" update %1  set deleted = 1  where (artistid <> -1) and (artistid not in "
                                                         "(select artistid from title where deleted = 0))")
                                              .arg(QLatin1String(table)));
        } else {
            DeleteEmptyAlbums();
        }
    }
    Reload(form, e);
}

// Artist names that hold the separator become a main artist and additional
// artists, for the selected titles, the albums under the focused node or
// (on the library node) everywhere.
void SplitArtists(TMainForm& form, TMP3Explorer& e)
{
    const TSettings* s = GlobalSettings();
    // A configured separator shorter than two characters is ignored in favour of "feat.", since a
    // single character would split far too many names.
    const QString fallback = s && s->ID3ArtistSeparator.size() >= 2 ? s->ID3ArtistSeparator : QStringLiteral("feat.");
    TInputQuery q;
    q.Caption = Tr("Interpret auftrennen");
    q.Prompt = Tr("Geben Sie den Bezeichner ein, an welchem die Interpreten aufgetrennt werden sollen. Typische Bezeichner sind z.B. "
                  "feat. oder vs.:");
    TArtistSplitOptions split = TArtistSplitOptions::Load(fallback);
    q.Value = split.LastSplitter;
    if (!QuestionService().Input(q))
        return;
    // Nothing to split at: every name would stay as it is.
    if (q.Value.trimmed().isEmpty())
        return;
    // The text is stored and used untrimmed, so spaces typed around the separator are part of it.
    // It is remembered even if the command then finds nothing selected.
    split.LastSplitter = q.Value;
    split.Save();
    // Both are fragments that start with "and" and get appended to a condition inside the merge.
    // Left empty they mean no restriction, which is wanted only for the library node; every other
    // case must fill them or return.
    QString artistCondition, titleCondition;
    const bool fileSystemView = e.DisplayMode() == 1;
    TExplorerNode* node = e.Tree()->Focused();
    // In the file system view the selected titles decide, even when the track list is not active.
    if (fileSystemView || TrackListActive(form)) {
        QList<int> ids;
        e.GetSelectedIDs(ids, 0);
        if (ids.isEmpty())
            return;
        QStringList numbers;
        for (int id : std::as_const(ids))
            numbers << QString::number(id);
        const QString list = numbers.join(QLatin1Char(','));
        artistCondition = QStringLiteral("and artistid in (select distinct artistid from title where trackid in (%1))").arg(list);
        titleCondition = QStringLiteral(" and title.trackid in (%1) ").arg(list);
    } else if (node && node != e.Tree()->GetFirst()) {
        QStringList albums;
        bool allPreview = false, allDeleted = false;
        // The two flags are required outputs of the call and play no part here; only the album ids
        // matter.
        TMP3Explorer::CollectNodeAlbumIDs(node, albums, allPreview, allDeleted);
        if (albums.isEmpty())
            return;
        const QString list = albums.join(QLatin1Char(','));
        artistCondition = QStringLiteral("and artistid in (select distinct artistid from title where albumid in (%1))").arg(list);
        titleCondition = QStringLiteral(" and title.albumid in (%1) ").arg(list);
    } else if (!node) {
        // Without a focused node the conditions would still be empty, and the split would run over
        // the whole library.
        return;
    }
    {
        THourglass wait;
        TMerge merge;
        merge.OnProgress = [&form](int position, int maximum) { form.ShowProgress(position, maximum); };
        e.BeginTrans();
        try {
            merge.SplitArtistsBySeparator(q.Value, artistCondition, titleCondition);
        } catch (...) {
            form.ShowProgress(-1, -1);
            throw;
        }
        form.ShowProgress(-1, -1);
    }
    Reload(form, e);
}

// Asks once, then deletes the secondary albums and artists and renews the database statistics. The
// transaction opened here is not ended here.
void RemoveAllAliases(TMP3Explorer& e)
{
    e.EndEditNodes();
    if (!AskYesNo(Tr("Sollen alle Aliasse zu Interpreten und Alben gelöscht werden?")))
        return;
    THourglass wait;
    e.BeginTrans();
    TMerge::DeleteSecondaryAlbums(-1);
    TMerge::DeleteSecondaryArtists();
    AnalyzeDatabaseAndCount();
}

// One album name of a multi-disc set and where it lives.
struct TDiscSet {
    // The full album name including its disc part, as found in the first row of the set.
    QString Name;
    int ArtistID = -1;
    int FolderID = -1;
};

// The multi-disc sets under a folder or artist (-1: any): one entry per
// folder, artist and name without its disc part.
QList<TDiscSet> CollectMultiDiscAlbums(int folderId, int artistId)
{
    // Each optional filter adds its placeholder and its parameter together, because values are
    // bound by position. The name pattern must come last in both.
    QString sql = QStringLiteral(" Select album.albumid, album.albumname, album.folderid, album.artistid  from album  where ");
    QVariantList params;
    if (folderId != -1) {
        sql += QStringLiteral(" album.folderid = ? AND ");
        params << folderId;
    }
    if (artistId != -1) {
        sql += QStringLiteral(" album.artistid = ? AND ");
        params << artistId;
    }
    sql += QStringLiteral("  album.AlbumNameCI like ?  and album.main=1 and album.deleted = 0");
    // Matches names with a bracket that opens with the disc token followed by a space. The token
    // goes through the same case-insensitive form as the column it is compared with.
    params << QStringLiteral("%(") + GetNameCI(DiscIDToken()) + QStringLiteral(" %)");
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->Open();
    QList<TDiscSet> sets;
    QSet<QString> seen;
    for (; !q->Eof(); q->Next()) {
        const QString name = q->FieldByName(QStringLiteral("albumname"))->AsString();
        const int folder = q->FieldByName(QStringLiteral("folderid"))->AsInteger();
        const int artist = q->FieldByName(QStringLiteral("artistid"))->AsInteger();
        const QString disc = GetDiscSuffix(name, false);
        const QString subtitle = IsDiscToken(disc) ? QLatin1Char('\t') + GetDiscSubtitle(disc) : QString();
        // Two discs named "Live" apart from their disc part, both in folder 7 by artist 3, share a
        // key starting with 7/3/Live and yield one entry. The subtitle is part of the key, so
        // discs with different subtitles stay separate sets. Lowercasing makes "LIVE" and "Live"
        // equal.
        const QString key = QStringLiteral("%1/%2/").arg(folder).arg(artist) + GetAlbumNameWithoutDisc(name) + subtitle;
        if (seen.contains(key.toLower()))
            continue;
        seen.insert(key.toLower());
        sets.append({name, artist, folder});
    }
    return sets;
}

// Checks whether the set's folder holds an album with a disc part and the same base name. One
// match is enough, and the album itself counts if its own name has a disc part.
bool HasDiscsToJoin(const TDiscSet& set)
{
    const QString base = GetAlbumNameWithoutDisc(set.Name.section(QLatin1Char('\t'), 0, 0));
    // The artist is left open with -1, so discs filed under another artist in the same folder are
    // found too.
    for (const TDiscSet& d : CollectMultiDiscAlbums(set.FolderID, -1))
        if (GetAlbumNameWithoutDisc(d.Name).compare(base, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Joins the discs of the album in the focused row or node, or of every multi-disc set below a
// folder or artist node. The sets are collected completely before the first join, so the joins
// cannot disturb the query.
void JoinMultiDiscAlbums(TMainForm& form, TMP3Explorer& e)
{
    e.EndEditNodes();
    QList<TDiscSet> sets;
    if (TrackListActive(form)) {
        TExplorerNode* row = e.List()->Focused();
        if (!row || !row->Track)
            return;
        sets.append({row->Track->AlbumName, row->Track->ArtistID, row->Track->FolderID});
    } else {
        TExplorerNode* n = e.Tree()->Focused();
        const TNodeData* d = n && n->Data ? n->Data.get() : nullptr;
        if (!d)
            return;
        if (d->AlbumID != -1) {
            bool compilation = false;
            QString name;
            GetAlbumNameAndSampler(d->AlbumID, compilation, name);
            sets.append({name, d->ArtistID, GetFolderIDOfAlbum(d->AlbumID)});
        } else {
            THourglass wait;
            // A folder node limits the search to its folder and a node with an artist to that
            // artist; -1 leaves that side open.
            sets = CollectMultiDiscAlbums(d->IsFolder ? d->ID : -1, d->ArtistID);
        }
    }
    // One album asked for: it has discs to join only when its folder holds
    // albums of its name with a disc part.
    if (sets.size() == 1 && !HasDiscsToJoin(sets.first()))
        sets.clear();
    if (sets.isEmpty()) {
        ShowMessage(Tr("Es wurden keine Multi-CD-Alben gefunden, deren CDs sich zu einem Album zusammenfassen lassen."));
        return;
    }
    TJobFrame& jobs = form.Frame().Jobs();
    jobs.Abort = false;
    // Declared outside the try block because the cancel callback refers to it; cleanUp hides the
    // button while the object still exists, on both paths.
    TMerge merge;
    jobs.ShowCancelButton([&jobs, &merge](QObject* sender) {
        // Two stops are needed: this one reaches the join in progress, while the job's Abort flag
        // keeps the loop from starting the next set.
        merge.Abort();
        jobs.CancelAtOnce(sender);
    });
    form.SyncActions();
    TProgressModel& progress = form.Frame().Progress();
    progress.PartCount = int(sets.size());
    // Shared by the success and error paths. It clears the abort flag for the next job and sets
    // the part counters back to 1 of 1, so later progress is not scaled to this run's number of
    // sets.
    auto cleanUp = [&] {
        jobs.Abort = false;
        form.ShowProgress(-1, -1);
        jobs.HideCancelButton();
        progress.PartIndex = progress.PartCount = 1;
        form.SyncActions();
    };
    try {
        THourglass wait;
        e.BeginTrans();
        for (int i = 0; i < sets.size() && !jobs.Abort; ++i) {
            // Parts are counted from 1: with three sets the index runs 1, 2, 3 against a PartCount
            // of 3.
            progress.PartIndex = i + 1;
            const QString name = sets[i].Name.section(QLatin1Char('\t'), 0, 0);
            merge.JoinMultiDiscAlbum(sets[i].FolderID, sets[i].ArtistID, name, sets.size() < 2, true,
                                     [&progress](int position, int count) { progress.ShowPartProgress(position, count); });
        }
        // With several sets the track counts are renewed once for all albums after the loop, also
        // when it was cancelled, instead of once per set.
        if (sets.size() > 1)
            UpdateAlbumTrackCount(-1, -1, -1);
    } catch (...) {
        cleanUp();
        throw;
    }
    Reload(form, e);
    cleanUp();
}

} // namespace

// Binds the commands to their action names, which are lookup keys and must keep their exact
// spelling, odd ones included. The two commands for empty albums and artists pass false and
// therefore skip the CanExecuteAction check.
void InstallCleanUpActions(TMainForm& form)
{
    On(form, "acClearPlayCouter", true, [&form](TMP3Explorer& e) { ClearPlayCounters(form, e); });
    On(form, "acEmptyOut", true, [](TMP3Explorer& e) { EmptyOut(e); });
    On(form, "acClearTracks", true, [&form](TMP3Explorer& e) { ClearAll(form, e, false); });
    On(form, "Alleslschen2", true, [&form](TMP3Explorer& e) { ClearAll(form, e, true); });
    On(form, "acRemoveImportFailures", true, [&form](TMP3Explorer& e) { RemoveImportFailures(form, e); });
    On(form, "LeereAlbenlschen1", false, [&form](TMP3Explorer& e) { DeleteEmpty(form, e, false); });
    On(form, "LeereInterpretenlschen1", false, [&form](TMP3Explorer& e) { DeleteEmpty(form, e, true); });
    On(form, "acAutosplitArtist", true, [&form](TMP3Explorer& e) { SplitArtists(form, e); });
    On(form, "acRemoveAllAliases", true, [](TMP3Explorer& e) { RemoveAllAliases(e); });
    On(form, "acJoinMultiDiscAlbum", true, [&form](TMP3Explorer& e) { JoinMultiDiscAlbums(form, e); });
}
