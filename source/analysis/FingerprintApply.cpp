// Writing the choices of the fingerprint result review into the library:
// which titles go into compilations, then per row the artist, album, title,
// number, genre, year and the MusicBrainz ids, all as preview changes of the
// merge engine inside the caller's one savepoint.
#include "analysis/FingerprintResults.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/NameForms.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QCoreApplication>

using namespace fpdata;

namespace {

constexpr const char* kSender = "FingerprintResults";

const TTranslator Tr("TFingerprintResultForm");

// The values fill the question marks of the statement in list order, so callers never quote a name
// or an id into the SQL text.
void ExecBound(const QString& sql, const QVariantList& params)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = sql;
    q->Params = params;
    q->ExecSQL();
}

// Turns a track number into an int, with -1 for anything that is not wholly a number: " 7 " gives
// 7, while "3/12" and an empty text both give -1.
int IntOf(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : -1;
}

// EMelomark carries its message as a QString and is tested first; any other exception only has the
// bytes of what(), which are read in the local 8-bit encoding.
QString ErrorText(const std::exception& e)
{
    if (const auto* m = dynamic_cast<const EMelomark*>(&e))
        return m->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

namespace {
const QString kStorage = QStringLiteral("Storage\\FPResult");
}

// These two names are also the fallbacks of Load, which hands the current member values along as
// defaults.
TFPStoredOptions::TFPStoredOptions()
    : SamplerName(Tr("Unbekanntes Album")), SamplerName2(Tr("Unsortiert"))
{
}

// Each read passes the member's present value as the default, so an entry that was never stored
// leaves that option as it was. The entry names must stay the same as those in Save.
void TFPStoredOptions::Load()
{
    SamplerName = TDBRegistry::ReadString(kStorage, QStringLiteral("SamplerName"), SamplerName);
    SamplerName2 = TDBRegistry::ReadString(kStorage, QStringLiteral("SamplerName2"), SamplerName2);
    SamplerFolder = TDBRegistry::ReadInteger(kStorage, QStringLiteral("SamplerFolder"), SamplerFolder);
    UseTitle = TDBRegistry::ReadBool(kStorage, QStringLiteral("UseTitle"), UseTitle);
    UseArtist = TDBRegistry::ReadBool(kStorage, QStringLiteral("UseArtist"), UseArtist);
    UseAlbum = TDBRegistry::ReadBool(kStorage, QStringLiteral("UseAlbum"), UseAlbum);
    UseGenre = TDBRegistry::ReadBool(kStorage, QStringLiteral("UseGenre"), UseGenre);
    UseYear = TDBRegistry::ReadBool(kStorage, QStringLiteral("UseYear"), UseYear);
    UseTrackNumber = TDBRegistry::ReadBool(kStorage, QStringLiteral("UseTrackNumber"), UseTrackNumber);
    AlwaysUseFolder = TDBRegistry::ReadBool(kStorage, QStringLiteral("AlwaysUseFolder"), AlwaysUseFolder);
    RenA1 = TDBRegistry::ReadBool(kStorage, QStringLiteral("RenA1"), RenA1);
    RenA2 = TDBRegistry::ReadBool(kStorage, QStringLiteral("RenA2"), RenA2);
    RenA3 = TDBRegistry::ReadBool(kStorage, QStringLiteral("RenA3"), RenA3);
}

void TFPStoredOptions::Save() const
{
    TDBRegistry::WriteString(kStorage, QStringLiteral("SamplerName"), SamplerName);
    TDBRegistry::WriteString(kStorage, QStringLiteral("SamplerName2"), SamplerName2);
    TDBRegistry::WriteInteger(kStorage, QStringLiteral("SamplerFolder"), SamplerFolder);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("UseTitle"), UseTitle);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("UseTrackNumber"), UseTrackNumber);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("UseGenre"), UseGenre);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("UseYear"), UseYear);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("UseArtist"), UseArtist);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("UseAlbum"), UseAlbum);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("AlwaysUseFolder"), AlwaysUseFolder);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("RenA1"), RenA1);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("RenA2"), RenA2);
    TDBRegistry::WriteBool(kStorage, QStringLiteral("RenA3"), RenA3);
}

// Finds the option by name without regard to case and returns false for an unknown name, changing
// nothing. Switching a RenA choice on clears the other two, but switching one off leaves the
// others alone, so all three can be off.
bool TFPStoredOptions::Set(const QString& name, bool value)
{
    const QList<QPair<const char*, bool*>> boxes{
        {"UseTitle", &UseTitle}, {"UseArtist", &UseArtist}, {"UseAlbum", &UseAlbum}, {"UseGenre", &UseGenre},
        {"UseYear", &UseYear}, {"UseTrackNumber", &UseTrackNumber}, {"AlwaysUseFolder", &AlwaysUseFolder},
        {"RenA1", &RenA1}, {"RenA2", &RenA2}, {"RenA3", &RenA3}};
    for (const auto& b : boxes)
        if (name.compare(QLatin1String(b.first), Qt::CaseInsensitive) == 0) {
            *b.second = value;
            // The three album choices are one group of radio buttons.
            if (value && name.startsWith(QLatin1String("RenA"), Qt::CaseInsensitive)) {
                // The choice whose address matched becomes true and the others false: "rena2" with
                // true gives RenA1 false, RenA2 true, RenA3 false.
                RenA1 = b.second == &RenA1;
                RenA2 = b.second == &RenA2;
                RenA3 = b.second == &RenA3;
            }
            return true;
        }
    return false;
}

// Carries over only the Use switches and the folder switch. The RenA choices and the compilation
// names are not part of the result, because ApplyCommand has acted on them before ApplyResults
// runs.
TFPApplyOptions TFPStoredOptions::ApplyOptions(bool selectedOnly, bool checkedOnly) const
{
    TFPApplyOptions o;
    o.SelectedOnly = selectedOnly;
    o.CheckedOnly = checkedOnly;
    o.AlwaysUseFolder = AlwaysUseFolder;
    o.UseYear = UseYear;
    o.UseGenre = UseGenre;
    o.UseTrackNumber = UseTrackNumber;
    o.UseTitle = UseTitle;
    o.UseAlbum = UseAlbum;
    o.UseArtist = UseArtist;
    return o;
}

// Only the Selected choice works on the caller's list; the other choices start from Rows(), and
// Checked then leaves the filtering to ApplyResults. The album assignment has to come before
// ApplyResults, which groups and writes by the candidates chosen at that moment.
void TFingerprintResults::ApplyCommand(const TFPStoredOptions& options, TFPRowChoice choice, const QList<TFileItem*>& selected,
                                       const TFPApplyHooks& hooks)
{
    const bool allRows = choice != TFPRowChoice::Selected;
    const QList<TFileItem*> rows = allRows ? Rows() : selected;
    // With UseAlbum off no album is assigned, whatever the RenA choice. RenA1 has no branch
    // because it keeps the albums of the candidates; RenA2 leaves the folder undecided with -1,
    // while RenA3 names one.
    if (options.UseAlbum) {
        if (options.RenA2)
            AssignAlbumToRows(rows, false, -1, options.SamplerName);
        else if (options.RenA3)
            AssignAlbumToRows(rows, true, options.SamplerFolder, options.SamplerName2);
    }
    ApplyResults(rows, options.ApplyOptions(!allRows, choice == TFPRowChoice::Checked), hooks);
}

// Each value has its own try block, so a failed read of one falls back to its default (1 or 2)
// without losing the other. Both setters are called in every case.
void TFingerprintResults::ReadDefaultFolders()
{
    int folder = 1, sampler = 2;
    try {
        folder = TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("FPRFolder"), 1);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("FPRFolder"), &e);
        folder = 1;
    }
    try {
        sampler = TDBRegistry::ReadInteger(QStringLiteral("Settings"), QStringLiteral("FPRSampler"), 2);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("FPRSampler"), &e);
        sampler = 2;
    }
    Merge().SetImportTargetFolder(folder);
    Merge().SetSamplerFolder(sampler);
}

// Stores the folders the merge engine holds now, under the entries ReadDefaultFolders reads.
// Nothing is caught here, so a failed write reaches the caller.
void TFingerprintResults::WriteDefaultFolders()
{
    TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("FPRFolder"), Merge().TargetFolder);
    TDBRegistry::WriteInteger(QStringLiteral("Settings"), QStringLiteral("FPRSampler"), Merge().SamplerFolder);
}

// Returns -1 for an unknown name. The upper-case key must match the one used when filling
// m_compilations, and the map is not loaded here, so every name is unknown until
// LoadCompilationAlbumNames has run.
int TFingerprintResults::KnownCompilationFolder(const QString& name) const
{
    return m_compilations.value(name.toUpper(), -1);
}

// Maps the upper-case name of each live compilation to its folder, leaving out folders 3 and 4.
// Stop-word names are skipped, since sharing such a name does not make two albums the same
// compilation.
void TFingerprintResults::LoadCompilationAlbumNames()
{
    m_compilations.clear();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select albumname, folderid  from album  where main=1    and deleted = 0    and sampler <> 0 "
                            "   and folderid not in (3, 4) ");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const QString name = q->Fields(0)->AsString();
        if (IsAlbumStopWord(name))
            continue;
        // When several folders hold a compilation of the same name, the first row read wins and
        // later ones are ignored.
        const QString key = name.toUpper();
        if (!m_compilations.contains(key))
            m_compilations.insert(key, q->Fields(1)->AsInteger());
    }
    // Set last, so that a query that throws leaves the flag as it was and the next ApplyResults
    // can load again.
    m_compilationsLoaded = true;
}

// Looks for the artist's own album first and then for a compilation of that name by any artist. A
// folderId of -1 searches everywhere but folders 3, 4 and the untagged one; any other value limits
// the search to that folder. On a hit all three outputs describe the album found; on a miss
// folderId and albumId keep their values.
bool TFingerprintResults::FindExistingAlbum(int artistId, const QString& name, int& folderId, bool& compilation, int& albumId)
{
    QString folderCondition;
    QVariantList folderParams;
    if (folderId == -1) {
        folderCondition = QStringLiteral("   and folderid <> 3   and folderid <> 4   and folderid <> ?");
        folderParams << Merge().UntaggedFolder;
    } else {
        folderCondition = QStringLiteral("   and folderid = ?");
        folderParams << folderId;
        // This matters on a miss: ApplyOne passes the flag on to GetAlbumID, so an album that has
        // to be made there follows the kind of its folder.
        compilation = SamplerFolderCached(folderId);
    }
    const QString ci = GetNameCI(name);
    {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral(" select folderid, albumid  from album  where artistid = ?   and AlbumNameCI = ? collate unicode_ciAlb "
                                "   and main=1    and deleted = 0    and sampler = 0 ") +
                 folderCondition;
        // The order follows the question marks: artist, name, then the folder from the condition
        // appended at the end.
        q->Params = QVariantList{artistId, ci} + folderParams;
        q->Open();
        if (!q->Eof()) {
            folderId = q->Fields(0)->AsInteger();
            albumId = q->Fields(1)->AsInteger();
            compilation = false;
            return true;
        }
    }
    // No artist condition here, because a compilation is not tied to the artist of one title.
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" select folderid, albumid  from album  where AlbumNameCI = ? collate unicode_ciAlb "
                            "   and main=1    and deleted = 0    and sampler <> 0 ") +
             folderCondition;
    q->Params = QVariantList{ci} + folderParams;
    q->Open();
    if (q->Eof())
        return false;
    folderId = q->Fields(0)->AsInteger();
    albumId = q->Fields(1)->AsInteger();
    compilation = true;
    return true;
}

// Works in three passes: every file gets a chosen candidate, shared album names are turned into
// compilations, and then each row is written in its own transaction level. The first two passes
// cover all Files, not just the given rows, so that a partial apply decides about compilations
// from the whole list. Cancelling takes effect between rows, and rows already written stay
// written.
void TFingerprintResults::ApplyResults(const QList<TFileItem*>& rows, const TFPApplyOptions& o, const TFPApplyHooks& hooks)
{
    auto status = [&hooks](const QString& t) {
        if (hooks.Status)
            hooks.Status(t);
    };
    auto cancelled = [&hooks] { return hooks.Cancelled && hooks.Cancelled(); };
    LastFailures.clear();
    if (!m_compilationsLoaded)
        LoadCompilationAlbumNames();
    status(Tr("Vorbereiten..."));
    TMerge& merge = Merge();

    // Every file gets a choice: without one, its current values.
    for (TFileItem* f : Files) {
        if (f->SelectedMatch())
            continue;
        auto* m = new TMatchItem;
        // The mode is 1 or 0 here, never -1, so the compilation pass below cannot change it.
        m->SamplerMode = SamplerFolderCached(f->CurFolderID) ? 1 : 0;
        m->TrackNumber = f->CurTrackNumber;
        m->Duration = f->Duration;
        m->Title = f->CurTitle;
        m->Album = f->CurAlbum;
        m->Artist = f->CurArtist;
        m->OrgTitle = f->CurTitle;
        m->OrgArtist = f->CurArtist;
        m->OrgAlbum = f->CurAlbum;
        m->OrgTrackNumber = f->CurTrackNumber;
        m->Hidden = true;
        // AddMatch sets Index to the position in Matches, which is exactly what Selected refers
        // to. The file owns the new candidate from here on.
        f->Selected = f->AddMatch(m)->Index;
    }

    // Albums that several artists name become compilations, decided once per name.
    const int total = Files.Count();
    QHash<QString, QList<TFileItem*>> groups;
    // Grouping goes by the album that will be written: the candidate's when albums are applied,
    // otherwise the current one. Upper case puts "Best Of" and "best of" into one group.
    auto keyOf = [&o](const TFileItem* f, const TMatchItem* c) { return (o.UseAlbum ? c->Album : f->CurAlbum).toUpper(); };
    for (int i = 0; i < total && !cancelled(); ++i) {
        if (hooks.Progress && i % 2 == 0)
            hooks.Progress(i, total);
        TFileItem* f = Files[i];
        const TMatchItem* c = f->SelectedMatch();
        // Mode 0 is settled as the artist's own album and stays out; both undecided files and
        // existing compilation members count.
        if (c->SamplerMode != 0)
            groups[keyOf(f, c)] << f;
    }
    QHash<QString, QString> firstArtist;
    for (int i = 0; i < total && !cancelled(); ++i) {
        if (hooks.Progress && i % 2 == 0)
            hooks.Progress(i, total);
        TFileItem* f = Files[i];
        const TMatchItem* c = f->SelectedMatch();
        if (c->SamplerMode == 0)
            continue;
        const QString key = keyOf(f, c);
        if (!firstArtist.contains(key))
            firstArtist.insert(key, c->Artist);
        const bool known = m_compilations.contains(key);
        // A name is passed over while all its files so far share the first artist, unless it is a
        // known compilation. With artists A, A, B under one album, the first two files are skipped
        // and the third turns the whole group, the first two included.
        if (CompareTextWide(c->Artist, firstArtist.value(key)) == 0 && !known)
            continue;
        auto g = groups.find(key);
        if (g == groups.end())
            continue;
        const int folder = known ? m_compilations.value(key) : merge.SamplerFolder;
        for (TFileItem* member : g.value()) {
            TMatchItem* mc = member->SelectedMatch();
            // Only fully undecided candidates are changed, so a mode or folder that was set before
            // survives the grouping.
            if (mc->SamplerMode == -1 && mc->TargetFolderID == -1) {
                mc->TargetFolderID = folder;
                mc->SamplerMode = 1;
            }
        }
        const QString name = o.UseAlbum ? c->Album : f->CurAlbum;
        // With albums not applied, ApplyOne asks KnownCompilationFolder for titles in folder 4, so
        // the decision is remembered for it here.
        if (!o.UseAlbum && !known && !IsAlbumStopWord(name))
            m_compilations.insert(key, folder);
        // The group is settled; later files of the same name no longer find it and are skipped.
        groups.erase(g);
    }
    // Nothing has been written to the library yet. Only the candidates in memory may have changed,
    // and they keep what was decided.
    if (cancelled())
        return;

    status(Tr("Verarbeitung läuft..."));
    // The marks hold for one run; they keep later rows with the same artist or album from
    // repeating the id update.
    m_mbidWritten.clear();
    const int count = int(rows.size());
    for (int i = 0; i < count && !cancelled(); ++i) {
        if (hooks.Progress)
            hooks.Progress(i + 1, count);
        TFileItem* f = rows[i];
        // m_leftList holds the rows already dealt with, so a second apply over the same list does
        // not write them again.
        if (!f || m_leftList.contains(f))
            continue;
        if (o.CheckedOnly && !f->Checked)
            continue;
        // A removed row needs no write and just leaves the list.
        if (f->Removed) {
            m_leftList.insert(f);
            continue;
        }
        try {
            if (f->MarkedForDeletion) {
                // The row is put on m_leftList only after this call returns. If it throws, the
                // outer handler records the failure and the row stays.
                merge.DeleteTitle(f->TrackID, true);
                ++Changes;
                ResultsWritten = true;
                m_leftList.insert(f);
                continue;
            }
            if (!f->SelectedMatch())
                continue;
            // A row that fails takes back its own partial writes and nothing else.
            const QSet<QString> written = m_mbidWritten;
            // Together with the copied marks this is the state to return to, as the transaction
            // level undoes the database but not these members.
            const int changes = Changes;
            try {
                // The level is destroyed before the inner handler runs, so the rollback is already
                // done when the marks are restored.
                TTransactionLevel level;
                ApplyOne(f, o);
                level.Commit();
            } catch (...) {
                // The level took the row's writes back: so go its marks; the failure is reported below.
                m_mbidWritten = written;
                Changes = changes;
                throw;
            }
            m_leftList.insert(f);
        } catch (const std::exception& e) {
            // The failure ends here and the loop goes on with the next row. The row is not on
            // m_leftList, so it can be applied again.
            const QString text = ErrorText(e);
            LogException(kSender, QStringLiteral("ApplyResults: title %1 (%2)").arg(f->TrackID).arg(f->FileName), &e);
            LastFailures << qMakePair(f->TrackID, text);
            if (hooks.Failed)
                hooks.Failed(f, text);
        }
    }
    // The flag is worked out afresh: it ends up true only if a row in Rows() is still checked.
    Modified = false;
    for (TFileItem* f : Rows())
        if (f->Checked)
            Modified = true;
}

// One row; raises when its reassignment or rename fails, so that the row
// stays in the list with its state and its pending result.
void TFingerprintResults::ApplyOne(TFileItem* f, const TFPApplyOptions& o)
{
    // Works from artist to album to title, as the album lookup needs the artist id and the title
    // needs both. Merge calls can hand back a different id, so each step continues with the latest
    // one.
    TMerge& merge = Merge();
    // The candidate stays as chosen: a row that fails keeps it for another try.
    TMatchItem c = *f->SelectedMatch();
    ResultsWritten = true;
    TSettings* s = TMerge::EngineSettings();
    // The settings can be null or hold an empty text; the merge engine's own text then stands in.
    // The same rule applies to the album.
    if (c.Artist.isEmpty())
        c.Artist = s && !s->UnknownArtist.isEmpty() ? s->UnknownArtist : merge.UnknownArtistText;
    if (c.Album.isEmpty())
        c.Album = s && !s->UnknownAlbum.isEmpty() ? s->UnknownAlbum : merge.UnknownAlbumText;
    if (c.Title.isEmpty())
        c.Title = QStringLiteral("???");
    int artistId;
    if (o.UseArtist) {
        artistId = GetArtistID(c.Artist, TMerge::NameKeyMode(), true, true);
    } else {
        artistId = f->CurArtistID;
        c.Artist = f->CurArtist;
    }
    // With neither artist nor album applied the title stays in its present album, so the id is
    // fixed here and the album search below is skipped.
    if (!o.UseArtist && !o.UseAlbum)
        c.TargetAlbumID = f->CurAlbumID;
    if (!o.UseAlbum) {
        // A title in folder 4 does not stay there: it goes to the folder of a known compilation of
        // its album name, or else to the target folder.
        if (f->CurFolderID == 4) {
            const int known = KnownCompilationFolder(f->CurAlbum);
            c.TargetFolderID = known != -1 ? known : merge.TargetFolder;
        } else if (o.AlwaysUseFolder) {
            c.TargetFolderID = SamplerFolderCached(f->CurFolderID) ? merge.SamplerFolder : merge.TargetFolder;
        } else {
            c.TargetFolderID = f->CurFolderID;
        }
        c.Album = f->CurAlbum;
        // The album was just replaced by the current one, which may be empty too, so the
        // placeholder has to be filled in a second time.
        if (c.Album.isEmpty())
            c.Album = s && !s->UnknownAlbum.isEmpty() ? s->UnknownAlbum : merge.UnknownAlbumText;
    }
    if (!o.UseTitle)
        c.Title = f->CurTitle;
    if (!o.UseTrackNumber)
        c.TrackNumber = f->CurTrackNumber;

    int folder = -1;
    if (c.TargetFolderID == -1) {
        if (o.AlwaysUseFolder) {
            folder = c.SamplerMode == 1 ? merge.SamplerFolder : merge.TargetFolder;
        } else {
            int album = -1;
            // Called for the folder alone; the album id is dropped, because the album is looked up
            // further down once the artist is final. A compilation is searched with artist -1.
            merge.FindOrCreateAlbum(c.SamplerMode == 1 ? -1 : artistId, c.Album, folder, album);
            if (folder == -1)
                folder = merge.TargetFolder;
        }
    } else {
        folder = c.TargetFolderID;
    }

    QString currentName;
    GetArtistName(artistId, currentName);
    // The comparison is exact, so a mere difference in case, such as "Abba" against "ABBA", also
    // leads to a rename.
    if (currentName != c.Artist) {
        // Reset first, so that a result left by an earlier rename cannot be taken for this one.
        // The album rename below does the same.
        merge.ResultArtistID = -1;
        merge.RenameArtist(artistId, folder, c.Artist, true);
        ++Changes;
        if (merge.ResultArtistID != -1)
            artistId = merge.ResultArtistID;
    }
    // The id is written once per artist and run, and the condition fills only an empty field. The
    // prefixes AR and AL keep artist 12 and album 12 apart in the shared set.
    if (!c.ArtistMBID.isEmpty() && !m_mbidWritten.contains(QStringLiteral("AR%1").arg(artistId))) {
        m_mbidWritten.insert(QStringLiteral("AR%1").arg(artistId));
        ExecBound(QStringLiteral("update artist set reviewed=1,mbid=? where artistid=? and main=1 and deleted=0 and "
                                 "((mbid is null) or (mbid=''))"),
                  {QString::fromUtf8(c.ArtistMBID), artistId});
    }

    int albumId = -1;
    bool compilation = false;
    if (c.TargetAlbumID == -1) {
        // If no album is found, the flag holds the kind of the folder and GetAlbumID gets it along
        // with that folder.
        if (!FindExistingAlbum(artistId, c.Album, folder, compilation, albumId))
            albumId = GetAlbumID(c.Album, artistId, folder, QString(), TMerge::NameKeyMode(), compilation, true, false, 0, 0);
    } else {
        albumId = c.TargetAlbumID;
        compilation = IsSamplerAlbum(albumId, false);
    }
    bool dummy = false;
    QString albumName;
    GetAlbumNameAndSampler(albumId, dummy, albumName);
    if (albumName != c.Album) {
        merge.ResultAlbumID = -1;
        merge.RenameAlbum(artistId, albumId, folder, c.Album, compilation, true, false, false);
        ++Changes;
        if (merge.ResultAlbumID != -1)
            albumId = merge.ResultAlbumID;
    }
    if (!c.AlbumMBID.isEmpty() && !m_mbidWritten.contains(QStringLiteral("AL%1").arg(albumId))) {
        m_mbidWritten.insert(QStringLiteral("AL%1").arg(albumId));
        ExecBound(QStringLiteral("update album set reviewed=1, mbid=? where albumid=? and main=1 and deleted=0 and "
                                 "((mbid is null) or (mbid=''))"),
                  {QString::fromUtf8(c.AlbumMBID), albumId});
    }

    // A number below 1 or an unreadable one falls back to the current number: "A3" on a title that
    // has "5" gives 5.
    int number = IntOf(c.TrackNumber);
    if (number < 1)
        number = IntOf(f->CurTrackNumber);
    int trackId = f->TrackID;
    if (o.UseAlbum || o.UseArtist) {
        trackId = merge.ReassignTitle(trackId, albumId, folder, artistId, false, c.Album, c.Artist, compilation, true);
        ++Changes;
        // Throwing makes the caller roll back the artist and album changes of this row as well.
        if (trackId == -1)
            throw EMelomark(Tr("Der Titel konnte nicht zugeordnet werden: %1").arg(f->FileName));
    }
    const QString title = o.UseTitle ? c.Title : f->CurTitle;
    if (!o.UseTrackNumber)
        number = -1;
    const QString genre = o.UseGenre ? f->NewGenre : QString();
    // A year of 0 or less counts as none and is passed as an empty text, like a genre that is not
    // applied.
    const QString year = o.UseYear && f->NewYear > 0 ? QString::number(f->NewYear) : QString();
    // Protection is checked on the id after the reassignment and blocks only this rename; the new
    // album and artist stay in effect.
    if ((o.UseTitle || o.UseTrackNumber || o.UseYear || o.UseGenre) && !IsTrackProtected(trackId)) {
        trackId = merge.RenameTitle(trackId, folder, title, number, -1, genre, year, -1);
        ++Changes;
        if (trackId == -1)
            throw EMelomark(Tr("Der Titel konnte nicht umbenannt werden: %1").arg(f->FileName));
    }
    // Comes last because both the reassignment and the rename can change the track id. It also
    // runs for protected titles.
    ExecBound(QStringLiteral("Update title set puidstate = -1 where trackid = ? and main=1 and deleted = 0"), {trackId});
}
