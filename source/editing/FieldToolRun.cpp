/*
 * Frames a batch run over library titles: a write check, saved and restored explorer views, a
 * cancel poll before a title, and the move of one title to other artist and album rows. TRunLevel
 * remembers the savepoint depth it opened at and unwinds back to it. PeriodicCommit and TRunLevel
 * both branch on the connection's SavepointDepth, so code that begins or ends levels in between
 * affects them. BeginRun resets the counters and must be paired with EndRun.
 */
#include "editing/FieldToolRun.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/ProgramState.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"

#include <QCoreApplication>

TRunLevel::TRunLevel()
{
    m_holder = GlobalConnection->SavepointDepth == 0;
    if (m_holder)
        GlobalConnection->BeginTrans();
    GlobalConnection->BeginTrans();
    // Read after both BeginTrans calls, so it names the level that End closes. From depth 0 the
    // holder takes 1 and this level 2; from depth 3 there is no holder and m_depth is 4.
    m_depth = GlobalConnection->SavepointDepth;
    m_open = true;
}

TRunLevel::~TRunLevel()
{
    if (m_open)
        RunLogged([this] { End(false); });
}

void TRunLevel::Release() { End(true); }

void TRunLevel::Rollback() { End(false); }

void TRunLevel::End(bool keep)
{
    if (!m_open)
        return;
    // Cleared before the connection is touched, so a commit or rollback that throws is not tried
    // again by the destructor.
    m_open = false;
    // A level that is gone already (a failed statement ended it) has
    // nothing left to end.
    if (GlobalConnection->SavepointDepth >= m_depth) {
        // Levels still open above this one are committed into it first, so the choice below
        // decides about their work too.
        while (GlobalConnection->SavepointDepth > m_depth)
            GlobalConnection->CommitTrans();
        if (keep)
            GlobalConnection->CommitTrans();
        else
            GlobalConnection->RollbackTrans();
    }
    // The holder is closed only if it is now the top level. With m_depth 2 that means depth 1; at
    // depth 0 it is gone already.
    if (m_holder && GlobalConnection->SavepointDepth == m_depth - 1)
        GlobalConnection->CommitTrans();
}

QString TFieldToolRun::ScopeCondition(int limit) const { return Scope.Condition(limit); }

QVariantList TFieldToolRun::ScopeParams() const { return Scope.Params(); }

void TFieldToolRun::CheckWritable()
{
    if (!GlobalConnection || !GlobalConnection->Connected())
        throw EMelomark(QCoreApplication::translate("TUnifyWordingForm", "Die Bibliothek ist nicht geöffnet."));
    if (LibraryReadOnlyMode() || GlobalConnection->ReadOnly)
        throw EMelomark(QCoreApplication::translate("TUnifyWordingForm", "Die Bibliothek ist schreibgeschützt."));
}

void TFieldToolRun::Report(int id, const QString& field, const QString& oldText, const QString& newText)
{
    if (OnChange)
        OnChange({id, field, oldText, newText});
}

void TFieldToolRun::OpenExplorerTransaction()
{
    if (m_explorerTransaction)
        return;
    if (Explorer)
        Explorer->BeginTrans();
    m_explorerTransaction = true;
}

void TFieldToolRun::PeriodicCommit()
{
    ++m_commits;
    if (GlobalConnection->SavepointDepth > 0) {
        // Inside the explorer's transaction the level is renewed: what it
        // journalled is freed and the user's rollback point stays.
        GlobalConnection->RenewSavepoint();
        return;
    }
    GlobalConnection->CommitTrans();
    GlobalConnection->EnsureTransaction();
}

void TFieldToolRun::BeginRun()
{
    m_running = true;
    m_commits = 0;
    m_changes = 0;
    Cancelled = false;
    if (Explorer) {
        // Statuses are saved before the updates begin; EndRun restores each one only after its
        // update has ended.
        Explorer->SaveListStatus();
        Explorer->BeginListUpdate();
        Explorer->SaveTreeStatus();
        Explorer->BeginTreeUpdate();
    }
}

void TFieldToolRun::EndRun()
{
    if (Explorer) {
        RunLogged([&] { Explorer->EndListUpdate(); });
        RunLogged([&] { Explorer->RestoreListStatus(false); });
        RunLogged([&] { Explorer->EndTreeUpdate(); });
        RunLogged([&] { Explorer->RestoreTreeStatus(false, false); });
    }
    m_running = false;
}

bool TFieldToolRun::BeforeTitle()
{
    if (ProcessEvents)
        ProcessEvents();
    // Read after the events ran, so a cancel click handled just now stops the run before this
    // title.
    return !Cancelled;
}

int TFieldToolRun::MoveTitle(TMerge& merge, TDebugAdoQuery& row, const QString& artist, const QString& album,
                             const QString& albumArtist, bool setAlbumArtist, int discNumber, int discCount)
{
    const int trackId = row.FieldByName(QStringLiteral("trackid"))->AsInteger();
    const int folderId = row.FieldByName(QStringLiteral("folderid"))->AsInteger();
    const bool sampler = row.FieldByName(QStringLiteral("sampler"))->AsInteger() != 0;
    const int oldArtistId = row.FieldByName(QStringLiteral("artistid"))->AsInteger();
    const int oldAlbumId = row.FieldByName(QStringLiteral("albumid"))->AsInteger();
    const QString oldArtist = row.FieldByName(QStringLiteral("artistname"))->AsString();
    const QString oldAlbum = row.FieldByName(QStringLiteral("albumname"))->AsString();
    const int keyMode = TMerge::NameKeyMode();

    int artistId = oldArtistId;
    const bool artistChanged = CompareTextWide(artist, oldArtist) != 0;
    if (artistChanged) {
        TMerge::DeleteSecondaryRows(QStringLiteral("Artist"), QStringLiteral("ArtistNameCI"), QString(), -1, GetNameCI(artist));
        artistId = GetArtistID(artist, keyMode, true, false);
    }
    int albumId = oldAlbumId;
    // An album outside a sampler is tied to an artist, so a new artist needs a lookup even when
    // the album name stays. Moving from artist 5 to 9 uses artistid = 9; a sampler is looked up
    // without an artist.
    if (artistChanged || CompareTextWide(album, oldAlbum) != 0) {
        const QString condition = sampler ? QStringLiteral(" and (sampler <> 0) ")
                                          : QStringLiteral(" and artistid = %1 and (sampler = 0) ").arg(artistId);
        TMerge::DeleteSecondaryRows(QStringLiteral("Album"), QStringLiteral("AlbumNameCI"), condition, folderId, GetNameCI(album));
        albumId = GetAlbumID(album, sampler ? -1 : artistId, folderId, albumArtist, keyMode, sampler, true, false, discNumber, discCount);
    }
    if (setAlbumArtist) {
        auto q = CreateQuery(TQueryMode::Editable);
        q->SQL = QStringLiteral("select * from album where albumid = ? and main=1 and deleted = 0");
        q->Params = {albumId};
        q->Open();
        if (!q->IsEmpty() && q->FieldByName(QStringLiteral("albumartist"))->AsString() != albumArtist) {
            if (q->FieldByName(QStringLiteral("preview"))->AsInteger() == 0) {
                // A row with preview 0 is copied before it is edited. The query is then opened
                // again to read the row as it stands after the copy, and that may find none, hence
                // the second check.
                TMerge::CopyAlbumToPreview(albumId);
                q->Close();
                q->Open();
            }
            if (!q->IsEmpty()) {
                q->Edit();
                q->FieldByName(QStringLiteral("albumartist"))->SetAsString(albumArtist);
                q->Post();
            }
        }
    }
    // Ids decide here, not names: a new spelling that resolves to the same rows, or a changed
    // album artist alone, does not reassign the title.
    if (artistId != oldArtistId || albumId != oldAlbumId)
        return merge.ReassignTitle(trackId, albumId, folderId, artistId, false, album, artist, sampler, true);
    return trackId;
}
