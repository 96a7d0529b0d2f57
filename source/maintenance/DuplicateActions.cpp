/*
 * Changes library rows and files for groups of duplicate titles and manages the undo step around
 * those changes. Most row changes first call BeginUndoableChange, which opens a savepoint or calls
 * the window's hook; Undo or Keep closes it later. Runs over many titles use a bracket to share
 * one savepoint, and long group-wide runs commit in between and give undo up. Replacing files
 * opens no savepoint: it swaps the file on disk, updates the row and then commits, as a rollback
 * could not bring the old file back.
 */
#include "maintenance/DuplicateActions.h"

#include "core/Errors.h"
#include "core/FolderCleanup.h"
#include "core/LibraryEvents.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "database/Connection.h"
#include "database/DatabaseFile.h"
#include "database/FileValueForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "tags/ID3Access.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

TDupActions::TDupActions(TDupMode mode) : Mode(mode) {}

// Defined here because the header only forward-declares TMerge, and unique_ptr needs the complete
// type to delete it.
TDupActions::~TDupActions() = default;

// Creates the merge engine at the first call and hands out the same instance afterwards, so its
// settings hold for every later action of this object.
TMerge& TDupActions::Merge()
{
    if (!m_merge) {
        m_merge = std::make_unique<TMerge>();
        // Re-imported titles keep their place in the checksum groups.
        m_merge->CalcMD5 = true;
        m_merge->SetMD5Check(true);
        m_merge->CaseConvertMode = 0;
    }
    return *m_merge;
}

// Must run before the first write of a change. Outside a bracket each call ends the previous step
// and starts a new one, so only the latest step can be undone. Inside a bracket the later calls
// return at once and their writes join the first savepoint.
void TDupActions::BeginUndoableChange()
{
    if (m_inBracket && m_bracketStarted)
        return;
    m_bracketStarted = true;
    if (OnBeginTrans) {
        OnBeginTrans();
    } else {
        // The last step is kept; the new one gets a savepoint of its own.
        if (m_ownSavepoint > 0 && GlobalConnection->SavepointDepth == m_ownSavepoint)
            GlobalConnection->CommitTrans();
        // With a user's edit open at depth 1, the new savepoint is at depth 2 and m_ownSavepoint
        // becomes 2. The next change finds depth 2 again, commits that level and opens a fresh
        // one, leaving the edit at depth 1 alone.
        GlobalConnection->BeginTrans();
        m_ownSavepoint = GlobalConnection->SavepointDepth;
    }
    m_undo = true;
}

bool TDupActions::Undo()
{
    if (!m_undo)
        return false;
    // Cleared before the rollback, so a step can be taken back once at most, even if the rollback
    // raises.
    m_undo = false;
    if (OnEndTrans) {
        OnEndTrans(false);
    } else if (m_ownSavepoint > 0 && GlobalConnection->SavepointDepth == m_ownSavepoint) {
        // Reached only while our savepoint is the innermost one. At another depth the rollback
        // would hit a level that someone else opened, so Undo answers false instead.
        GlobalConnection->RollbackTrans();
        m_ownSavepoint = 0;
    } else {
        return false;
    }
    return true;
}

void TDupActions::Keep()
{
    if (OnEndTrans) {
        if (m_undo)
            OnEndTrans(true);
    } else if (m_ownSavepoint > 0 && GlobalConnection->SavepointDepth == m_ownSavepoint) {
        // Does not ask m_undo: an intermediate commit turns undo off but leaves a new savepoint
        // open, and that one has to be released here too.
        GlobalConnection->CommitTrans();
    }
    m_ownSavepoint = 0;
    m_undo = false;
}

// Reads the current row first, because the toggle needs the old flag and the recount needs the
// album. Only main, undeleted rows count; a title that has gone meanwhile answers false.
bool TDupActions::ApplyToTitle(int trackId, TDupKind kind)
{
    // Removing from the view writes nothing, so it returns before a savepoint is opened and the
    // previous step stays undoable.
    if (kind == TDupKind::RemoveFromView)
        return false;
    BeginUndoableChange();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The column name depends on Mode and is put into the text, since SQL parameters can stand for
    // values but not for names.
    q->SQL = QStringLiteral("select trackid, albumid, %1 from title where trackid = ? and main=1 and deleted = 0")
                 .arg(TDupSearch::AcceptedColumn(Mode));
    q->Params = {trackId};
    q->Open();
    if (q->RecordCount() != 1)
        return false;
    const int albumId = q->Fields(1)->AsInteger();
    const bool accepted = q->Fields(2)->AsInteger() != 0;
    auto u = CreateQuery(TQueryMode::ReadOnly);
    switch (kind) {
    case TDupKind::Accept:
        u->SQL = QStringLiteral("update title set %1 = ? where trackid = ? and main = 1 and deleted = 0")
                     .arg(TDupSearch::AcceptedColumn(Mode));
        // Toggles the flag: a set one goes back to null, an unset one becomes 1.
        u->Params = {accepted ? QVariant() : QVariant(1), trackId};
        u->ExecSQL();
        return true;
    case TDupKind::Delete:
        u->SQL = QStringLiteral("update title set deleted = 1 where trackid = ? and main = 1 and deleted = 0");
        u->Params = {trackId};
        u->ExecSQL();
        // The row was marked by plain SQL here, not through the merge engine's DeleteTitle, so the
        // album's count is brought up to date separately.
        UpdateAlbumTrackCount(albumId, -1, -1);
        LibraryEvents().PreviewTitles({trackId});
        return true;
    case TDupKind::Move:
        return MoveTitle(trackId);
    case TDupKind::RemoveFromView:
        break;
    }
    return false;
}

// Moves the title to the album of the same name and artist in TargetFolder. Relies on ApplyToTitle
// having opened the undo step. The inner joins also need a main album and a main artist row; if
// either is absent, nothing moves and the answer is false.
bool TDupActions::MoveTitle(int trackId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select title.artistid, title.albumid, title.TrackName, album.AlbumName, album.folderid, artist.ArtistName "
                            "from title join album on album.albumid = title.albumid join artist on artist.artistid = title.artistid "
                            "where title.trackid = ? and title.main = 1 and title.deleted = 0 and album.main = 1 and artist.main = 1");
    q->Params = {trackId};
    q->Open();
    if (q->Eof())
        return false;
    const int artistId = q->Fields(0)->AsInteger();
    const QString albumName = q->Fields(3)->AsString();
    const QString artistName = q->Fields(5)->AsString();
    const int targetAlbum = GetAlbumID(albumName, artistId, TargetFolder, QString(), TSettings::GetNameMatchMode(), TargetSampler,
                                       true, false, 0, 0);
    const int newId = Merge().ReassignTitle(trackId, targetAlbum, TargetFolder, artistId, false, albumName, artistName,
                                            TargetSampler, true);
    // A moved title is confirmed as no duplicate.
    RunLogged([&] {
        auto u = CreateQuery(TQueryMode::ReadOnly);
        u->SQL = QStringLiteral("update title set %1 = 1 where trackid = ? and main = 1 and deleted = 0").arg(TDupSearch::AcceptedColumn(Mode));
        // Reassigning can give the title a new id, and the flag has to go to that row. An answer
        // of 0 or less means the old id is still the one to mark.
        u->Params = {newId > 0 ? newId : trackId};
        u->ExecSQL();
    });
    return true;
}

// For the ids 5, 6 and 7 the first call opens the savepoint and the other two join it, so one Undo
// takes back all three.
int TDupActions::ApplyToTitles(const QList<int>& trackIds, TDupKind kind)
{
    OpenBracket();
    int n = 0;
    try {
        for (int id : trackIds)
            n += ApplyToTitle(id, kind) ? 1 : 0;
    } catch (...) {
        // The bracket must be closed on an exception too. Left open, later changes would count as
        // part of this run and get no savepoint of their own.
        CloseBracket();
        throw;
    }
    CloseBracket();
    return n;
}

// A group takes part only if it holds a marked or the focused title, so no group loses all its
// titles. From the group 11, 12, 13 with 12 marked and 13 focused, only 11 is deleted.
QList<int> TDupActions::RemoveOther(const QList<TDupGroup>& groups, const QSet<int>& marked, int focusedTrackId)
{
    QList<int> victims;
    for (const TDupGroup& g : groups) {
        bool hit = false;
        for (const TDupTitle& t : g.Titles)
            hit = hit || marked.contains(t.TrackId) || t.TrackId == focusedTrackId;
        if (!hit)
            continue;
        // Runs from the last title to the first, so the answered ids are in reverse order within
        // each group. The index is signed, which lets it reach -1 and end the loop.
        for (qsizetype i = g.Titles.size() - 1; i >= 0; --i) {
            const int id = g.Titles.at(i).TrackId;
            if (!marked.contains(id) && id != focusedTrackId)
                victims << id;
        }
    }
    // Returning before BeginUndoableChange keeps the previous undo step when there is nothing to
    // delete.
    if (victims.isEmpty())
        return victims;
    BeginUndoableChange();
    for (int id : victims)
        Merge().DeleteTitle(id, true);
    return victims;
}

bool TDupActions::ConfirmDeleteMany(int titles, int groups)
{
    return AskYesNo(QObject::tr("Es werden %1 Titel aus %2 Gruppen gelöscht. Möchten Sie fortfahren?")
                        .arg(QString::number(titles), QString::number(groups)),
                    false);
}

bool TDupActions::ConfirmMoveMany(int titles, const QString& folderName)
{
    return AskYesNo(QObject::tr("Es werden %1 Titel in den Ordner \"%2\" verschoben. Möchten Sie fortfahren?")
                        .arg(QString::number(titles), folderName),
                    false);
}

bool TDupActions::ConfirmReplace(const TDupTitle& source, int others)
{
    return AskYesNo(QObject::tr("Die Dateien von %1 anderen Titeln der Gruppe werden durch \"%2\" ersetzt. Möchten Sie fortfahren?")
                        .arg(QString::number(others), source.FileName),
                    false);
}

QList<int> TDupActions::GroupWideVictims(const QList<TDupGroup>& groups, TDupRule rule)
{
    QList<int> victims;
    for (const TDupGroup& g : groups) {
        QList<int> remove;
        int keep = 0;
        for (const TDupTitle& t : g.Titles) {
            // The sampler rule drops titles that belong to compilations; the other rule drops
            // titles whose album is incomplete.
            const bool out = rule == TDupRule::Sampler ? t.Compilation : !t.AlbumComplete;
            if (out)
                remove << t.TrackId;
            else
                ++keep;
        }
        // A group in which every title falls under the rule is left whole, so at least one copy
        // survives. With two of three titles on samplers both go; with three of three none does.
        if (keep > 0 && !remove.isEmpty())
            victims += remove;
    }
    return victims;
}

int TDupActions::DeleteGroupWide(const QList<TDupGroup>& groups, TDupRule rule)
{
    // Reset before the early return as well, so the counters describe this run even when it
    // deletes nothing.
    m_batch = 0;
    m_batchCommitted = false;
    m_commits = 0;
    const QList<int> victims = GroupWideVictims(groups, rule);
    if (victims.isEmpty())
        return 0;
    OpenBracket();
    int n = 0;
    try {
        BeginUndoableChange();
        for (int id : victims) {
            Merge().DeleteTitle(id, true);
            ++n;
            CountBatchCommit();
        }
        // Commits the rest of a run that has already committed once; a shorter run stays one
        // undoable step.
        FlushBatchCommit();
    } catch (...) {
        // Only closes the bracket: what was deleted before the exception is not rolled back here.
        CloseBracket();
        throw;
    }
    CloseBracket();
    return n;
}

void TDupActions::CountBatchCommit()
{
    // The commit comes with the deletion after the limit. With a BatchSize of 1000, a run of 1000
    // never commits and can be undone; a run of 2500 commits at 1001 and 2002, and the flush makes
    // it three.
    if (++m_batch <= BatchSize)
        return;
    m_batch = 0;
    IntermediateCommit();
    m_batchCommitted = true;
}

void TDupActions::FlushBatchCommit()
{
    if (m_batchCommitted)
        IntermediateCommit();
}

// Makes the work so far permanent, or folds it into the user's open edit, and leaves a savepoint
// open for the deletions that follow.
void TDupActions::IntermediateCommit()
{
    ++m_commits;
    // A run that commits as it goes cannot be taken back as one step.
    m_undo = false;
    if (OnEndTrans) {
        // Ends the window's step as kept and opens the next one at once, so the rest of the run is
        // again inside a transaction of the window.
        OnEndTrans(true);
        if (OnBeginTrans)
            OnBeginTrans();
        return;
    }
    const int ownDepth = m_ownSavepoint;
    // A depth of 2 or more means that at least one level below is not ours. Committing down to 0
    // would end that edit.
    if (ownDepth > 1) {
        // The user's edit lies below our savepoint: keep the work inside it.
        GlobalConnection->RenewSavepoint();
        return;
    }
    // Nothing of the user's lies below, so all levels are closed and the transaction itself is
    // committed before a new one is set up.
    while (GlobalConnection->SavepointDepth > 0)
        GlobalConnection->CommitTrans();
    GlobalConnection->MmkCommitTrans();
    GlobalConnection->EnsureTransaction();
    GlobalConnection->BeginTrans();
    // The new depth is remembered so that the next change or Keep can release this savepoint.
    m_ownSavepoint = GlobalConnection->SavepointDepth;
}

void TDupActions::KeepWrittenFiles()
{
    m_undo = false;
    // Every level is about to be closed, so the remembered depth would no longer name a savepoint
    // of ours.
    m_ownSavepoint = 0;
    if (OnEndTrans) {
        // The window's edit is the explorer's: ending it kept ends the
        // user's edit with it.
        OnEndTrans(true);
        return;
    }
    // The level that reaches depth 0 commits the connection's transaction
    // (and opens the next one); at depth 0 already, the first one does.
    do
        GlobalConnection->CommitTrans();
    while (GlobalConnection->SavepointDepth > 0);
}

namespace {

// Swaps the last extension only: /m/a.b.mp3 with flac gives /m/a.b.flac. An empty suffix leaves
// the name without an extension.
QString WithSuffix(const QString& path, const QString& suffix)
{
    const QFileInfo fi(path);
    const QString base = fi.completeBaseName();
    return fi.path() + QLatin1Char('/') + base + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

QString SysError(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// The library's values of a title whose file the copy replaces: a text the
// library keeps in a narrower form of what that file holds (a name cut to
// 255 characters, blanks trimmed) is the file's again. A file that cannot be
// read leaves the library's values.
TDupTitle WithOwnFileForms(const TDupTitle& title)
{
    TDupTitle values = title;
    if (!QFileInfo::exists(title.FileName))
        return values;
    try {
        TID3Access own;
        own.SetFileName(title.FileName);
        if (const TID3AccessBase* a = own.GetAccess(); a && a->Valid) {
            values.ArtistName = FileValueUnlessEdited(title.ArtistName, a->Artist, true);
            values.AlbumName = FileValueUnlessEdited(title.AlbumName, a->Album, true);
            // Each pair holds the address of a library text and of the file's text, so the
            // assignment in the loop writes straight into values.
            for (auto [value, file] : {std::pair{&values.AlbumArtist, &a->AlbumArtist}, {&values.Title, &a->Title},
                                       {&values.Genre, &a->Genre}, {&values.Composer, &a->Composer},
                                       {&values.Conductor, &a->Conductor}, {&values.Comment, &a->Comment},
                                       {&values.Orchestra, &a->Orchestra}})
                *value = FileValueUnlessEdited(*value, *file);
        }
        own.Setactive(false);
    } catch (const std::exception& e) {
        LogException("TDupActions", QStringLiteral("Replace: tags of ") + title.FileName, &e);
    }
    return values;
}

} // namespace

// Both checks raise before a file is touched. After that, a title that fails is listed in Errors
// and skipped, and the others still get their copy.
int TDupActions::ReplaceByVersion(const TDupGroup& group, int sourceTrackId)
{
    Errors.clear();
    const TDupTitle* source = nullptr;
    for (const TDupTitle& t : group.Titles)
        if (t.TrackId == sourceTrackId)
            source = &t;
    if (!source)
        throw EMelomark(QObject::tr("Der Titel %1 gehört nicht zu dieser Gruppe.").arg(sourceTrackId));
    if (!QFileInfo::exists(source->FileName))
        throw EMelomark(QObject::tr("Die Datei \"%1\" existiert nicht mehr.").arg(source->FileName));
    int n = 0;
    try {
        for (const TDupTitle& other : group.Titles) {
            if (other.TrackId == sourceTrackId)
                continue;
            if (ReplaceOne(*source, other))
                ++n;
        }
    } catch (...) {
        // Files replaced before the exception cannot be restored, so their rows are committed
        // before it is passed on; a later rollback would leave rows describing files that no
        // longer exist.
        if (n > 0)
            KeepWrittenFiles();
        throw;
    }
    // Without a replaced file the open edit and the undo step stay as they are.
    if (n > 0)
        KeepWrittenFiles();
    return n;
}

// Prepares a complete tagged copy beside the other file, then renames it into place and updates
// the row. For the source a.flac and the other /m/b.mp3, the target is /m/b.flac, and b.mp3 is
// removed at the end.
bool TDupActions::ReplaceOne(const TDupTitle& source, const TDupTitle& other)
{
    const QString target = WithSuffix(other.FileName, QFileInfo(source.FileName).suffix());
    const QString folder = QFileInfo(target).path();
    const QString suffix = QFileInfo(source.FileName).suffix();
    // Hidden, same folder (one file system for the rename), same extension
    // (the tag back end is chosen by it).
    const QString temp = folder + QStringLiteral("/.~mmkreplace-")
                         + QUuid::createUuid().toString(QUuid::Id128) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    // Answers an error number, with 0 for success.
    if (const int e = CopyToNewFileSynced(source.FileName, temp); e != 0) {
        Errors << QStringLiteral("%1: %2").arg(SysError(e), target);
        WriteLog("TDupActions", LOG_WARN, QStringLiteral("Replace: copy of %1 to %2 failed: %3").arg(source.FileName, temp, SysError(e)));
        return false;
    }
    // Has to happen before the rename, which can overwrite the very file these texts are read
    // from.
    const TDupTitle values = WithOwnFileForms(other);
    bool tagged = false;
    QString tagError;
    {
        // The inner block ends the life of the tag access before the copy is renamed or removed.
        TID3Access access;
        QString ticket;
        access.lock(this, "ReplaceByVersion", ticket);
        try {
            access.SetFileName(temp);
            TID3AccessBase* b = access.GetAccess();
            if (b && b->Valid) {
                // Only what the search loaded; lyrics and BPM stay as the file has them.
                b->SetArtist(values.ArtistName);
                b->SetAlbum(values.AlbumName);
                b->SetAlbumArtist(values.AlbumArtist);
                b->SetTitle(values.Title);
                b->SetTrackNumber(values.TrackNumber);
                b->SetGenre(values.Genre);
                b->SetRating(values.Rating);
                b->SetDiscCount(values.DiscCount);
                b->SetDiscNumber(values.DiscNumber);
                b->SetComposer(values.Composer);
                b->SetConductor(values.Conductor);
                b->SetComment(values.Comment);
                b->SetOrchestra(values.Orchestra);
                b->SetCompilation(values.Compilation);
                b->SetYear(values.Year);
                b->SetOrigYear(values.OrigYear);
                tagged = b->Commit(true);
                // Either failure leaves a text in tagError and tagged at false; the check after
                // the block then discards the copy while the other file is still untouched.
                if (!tagged)
                    tagError = b->GetLastErrorText();
            } else {
                tagError = QObject::tr("Die Tags der Kopie können nicht gelesen werden.");
            }
        } catch (const std::exception& e) {
            tagError = QString::fromUtf8(e.what());
            LogCaught();
        }
        access.unlock(ticket, this);
    }
    if (!tagged) {
        QFile::remove(temp);
        Errors << QStringLiteral("%1: %2").arg(tagError, target);
        return false;
    }
    // The copy is whole and synced: only now does it take the other's place.
    const QByteArray t8 = QFile::encodeName(temp), d8 = QFile::encodeName(target);
    if (std::rename(t8.constData(), d8.constData()) != 0) {
        // Saved first, because removing the temporary file can change errno.
        const int e = errno;
        QFile::remove(temp);
        Errors << QStringLiteral("%1: %2").arg(SysError(e), target);
        return false;
    }
    SyncFolder(folder);
    // With the same extension the rename has already replaced the old file. With another one it
    // still lies beside the new file; failing to remove it is only reported, and the title counts
    // as replaced.
    if (target != other.FileName && QFileInfo::exists(other.FileName) && !QFile::remove(other.FileName))
        Errors << QObject::tr("Die alte Datei konnte nicht gelöscht werden: %1").arg(other.FileName);
    const QFileInfo fi(target);
    auto u = CreateQuery(TQueryMode::ReadOnly);
    u->SQL = QStringLiteral(
        "update title set filesize = ?, piccount = ?, duration = ?, bitrate = ?, frequency = ?, estimatedbitrate = ?, "
        "IsVBR = ?, SampleRate = ?, ChannelMode = ?, filetype = ?, Fingerprint = ?, puid = ?, md5sum = ?, filedate = ?, "
        "trackgain = ?, albumgain = ?, hasReplayGain = ?, quality = ?, filename = ? where trackid = ? and main = 1 and deleted = 0");
    // The size is taken from the finished target, since writing tags can change it. The other
    // values come from the source's row, with true stored as -1.
    u->Params = {fi.size(), source.PicCount, source.Duration, source.Bitrate, source.Frequency, source.EstimatedBitrate,
                 source.IsVBR ? -1 : 0, source.SampleRate, source.ChannelMode, source.FileType,
                 QString::fromUtf8(source.Puid), QString::fromUtf8(source.Puid), QString::fromUtf8(source.Md5Sum),
                 source.FileDate, source.TrackGain, source.AlbumGain, source.HasReplayGain ? -1 : 0, source.Quality, target,
                 other.TrackId};
    u->ExecSQL();
    return true;
}

// Looks the title up before opening the undo step, so a title that is no longer current leaves the
// previous step alone. The artist and album ids are needed first; then the title is reassigned,
// and last it gets its name, number, genre and year.
bool TDupActions::ApplyCandidate(int trackId, const TDupCandidate& c)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select album.folderid from title join album on album.albumid = title.albumid "
                            "where title.trackid = ? and title.main = 1 and title.deleted = 0");
    q->Params = {trackId};
    q->Open();
    if (q->Eof())
        return false;
    const int folderId = q->Fields(0)->AsInteger();
    q->Close();
    const bool sampler = IsSamplerFolder(folderId);
    BeginUndoableChange();
    const int artistId = GetArtistID(c.Artist, TSettings::GetNameMatchMode(), true, true);
    const int albumId = GetAlbumID(c.Album, artistId, folderId, QString(), TSettings::GetNameMatchMode(), sampler, true, false, 0, 0);
    int id = Merge().ReassignTitle(trackId, albumId, folderId, artistId, false, c.Album, c.Artist, sampler, true);
    // Without a new id the title still has its old one, and the rename has to use that.
    if (id <= 0)
        id = trackId;
    // A track number of 0 is passed as -1 and a year of 0 as an empty text, so neither is handed
    // over as a real value.
    const int renamed = Merge().RenameTitle(id, folderId, c.Title, c.TrackNumber > 0 ? c.TrackNumber : -1, -1, c.Genre,
                                            c.Year > 0 ? QString::number(c.Year) : QString(), -1);
    WriteLog("TDupActions", LOG_INFO,
             QStringLiteral("Recognition result applied to title %1 (now %2)").arg(trackId).arg(renamed > 0 ? renamed : id));
    return true;
}
