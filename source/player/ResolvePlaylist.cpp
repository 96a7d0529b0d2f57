/*
 * Turns a playlist into a list of items, each with a file, names and a state for how sure the
 * match is. Resolve reads the lines and hands the entries one by one to ResolveEntry, which looks
 * on disk first, then guesses names from the path and asks the library through RematchItem, and
 * last through MatchWithWildcards. A later stage runs only while MatchState is still -1. The tag
 * reader is locked for the whole run.
 */
#include "player/ResolvePlaylist.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "player/PlaylistTool.h"
#include "tags/ID3Access.h"

#include <QFileInfo>

namespace {

const char* const kSender = "TResolvePlaylist";

QString StripLeadingAsterisks(QString s)
{
    while (s.startsWith(QLatin1Char('*')))
        s.remove(0, 1);
    return s;
}

QString FileOfRow(TDebugAdoQuery& q)
{
    // The row's filename comes first; sourcefilename serves only when it is empty.
    const QString f = q.FieldByName(QStringLiteral("filename"))->AsString();
    return f.isEmpty() ? q.FieldByName(QStringLiteral("sourcefilename"))->AsString() : f;
}

bool OnlyQuestionMarks(const QString& s)
{
    for (QChar c : s)
        if (c != QLatin1Char('?'))
            return false;
    return true;
}

// A name from a list as a LIKE pattern: its own "%", "_" and "!" stand for
// themselves ("!" escapes), a "?" for the one character that was lost.
QString LikePattern(const QString& name)
{
    // Escaping has to come first, otherwise the "_" put in for a "?" would be escaped too. "a_b?"
    // becomes "A!_B_".
    return EscapeLike(name).replace(QLatin1Char('?'), QLatin1Char('_')).toUpper();
}

} // namespace

TResolvedPlaylistItem* TResolvedPlaylist::Add()
{
    // The item is allocated on its own, so the returned pointer stays valid while more items are
    // added; the list owns it.
    m_items.push_back(std::make_unique<TResolvedPlaylistItem>());
    return m_items.back().get();
}

TResolvePlaylist::TResolvePlaylist() : m_tags(std::make_unique<TID3Access>()) {}

TResolvePlaylist::~TResolvePlaylist() = default;

void TResolvePlaylist::Resolve(const QString& fileName)
{
    PlaylistFileName = fileName;
    BaseFolder = TPlaylistTool::FolderOfPath(QFileInfo(fileName).absoluteFilePath());
    Items.Clear();
    Lines.clear();
    if (QFileInfo(fileName).suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0) {
        // A PLS file's lines are keys; its entries are their values.
        TPlaylistTool tool(-1, QString(), fileName);
        // The tool keeps a read failure as text; it is raised here, before the tag reader is
        // locked.
        if (!tool.ReadError.isEmpty())
            throw EMelomark(tool.ReadError);
        Lines = tool.Entries;
    } else {
        TPlaylistTool::LoadPlaylistLines(fileName, Lines);
    }
    QString ticket;
    m_tags->lock(this, "Resolve", ticket);
    // Releases the lock on every way out, also when an entry or the progress callback throws.
    struct Unlock {
        TID3Access& t;
        QString& ticket;
        TResolvePlaylist* owner;
        ~Unlock() { t.unlock(ticket, owner); }
    } unlock{*m_tags, ticket, this};
    const int n = int(Lines.size());
    for (int i = 0; i < n && !Cancelled; ++i) {
        // Counts lines from 1, blank and comment lines included, so the count can exceed the
        // number of items.
        if (OnProgress)
            OnProgress(i + 1, n);
        const QString trimmed = Lines.at(i).trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1Char('#')))
            ResolveEntry(Lines.at(i));
    }
    if (OnProgress) {
        // Tells the listener that the run is over. The items are complete by now, so an exception
        // from the callback is logged and does not discard them.
        try {
            OnProgress(-1, -1);
        } catch (...) {
            LogCaught();
        }
    }
}

void TResolvePlaylist::ResolveEntry(const QString& line)
{
    TResolvedPlaylistItem& item = *Items.Add();
    item.EntryFileName = TPlaylistTool::ExpandPlaylistEntry(BaseFolder, line.trimmed());
    item.FileExists = SafeFileExists(item.EntryFileName);
    if (Cancelled)
        return;
    if (!item.FileExists) {
        // The same name under another audio extension: the first of the
        // program's list that exists.
        const QString base = RemoveFileExt(item.EntryFileName);
        for (const QString& ext : GetAudioExtensionList().split(QLatin1Char(','))) {
            // Tries the lower-case extension and the listed spelling, which are different files
            // where the file system tells letter case apart.
            for (const QString& candidate : {base + QLatin1Char('.') + ext.toLower(), base + QLatin1Char('.') + ext}) {
                if (SafeFileExists(candidate)) {
                    item.EntryFileName = candidate;
                    item.FileExists = true;
                    break;
                }
            }
            // The inner break leaves only the two spellings; this one ends the search through the
            // extensions.
            if (item.FileExists)
                break;
        }
    }
    if (item.FileExists) {
        m_tags->SetFileName(item.EntryFileName);
        // Names are taken only if the reader holds valid tags for exactly this file. Without them
        // the item still counts as found, with empty names.
        if (const TID3AccessBase* a = m_tags->GetAccess(); a && a->Valid && m_tags->FileName == item.EntryFileName) {
            item.Artist = a->Artist.trimmed();
            item.Album = a->Album.trimmed();
            item.Title = a->Title.trimmed();
        }
        item.ResolvedFileName = item.EntryFileName;
        item.MatchState = 0;
        return;
    }
    // A missing file is not resolved until a look-up finds it.
    item.MatchState = -1;
    // Created at the first missing file and then reused for later entries.
    if (!m_merge)
        m_merge = std::make_unique<TMerge>();
    // A copy with forward slashes for the guess; the entry's own path keeps its spelling.
    QString guessPath = item.EntryFileName;
    guessPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    m_merge->GuessTagsFromFileName(guessPath, item.Artist, item.Album, item.Title);
    item.Artist = StripLeadingAsterisks(item.Artist);
    item.Album = StripLeadingAsterisks(item.Album);
    item.Title = StripLeadingAsterisks(item.Title);
    // The exact search needs artist and title; with either one missing, only the wildcard search
    // is left.
    if (!item.Artist.isEmpty() && !item.Title.isEmpty())
        RematchItem(item);
    if (item.MatchState == -1)
        MatchWithWildcards(item);
}

void TResolvePlaylist::RematchItem(TResolvedPlaylistItem& item)
{
    // Reset first, so that the early returns below mean "not found".
    item.MatchState = -1;
    try {
        const int mode = TSettings::GetNameMatchMode();
        int artistId = GetArtistID(item.Artist, mode, false, true);
        if (artistId == -1) {
            // The guess may have artist and album the wrong way round: if the album text names a
            // known artist, the two are exchanged and stay so for the caller, even if no title is
            // found.
            if (item.Album.isEmpty())
                return;
            artistId = GetArtistID(item.Album, mode, false, true);
            if (artistId == -1)
                return;
            std::swap(item.Artist, item.Album);
        }
        int albumId = -1;
        if (!item.Album.isEmpty()) {
            albumId = GetAlbumID(item.Album, artistId, -1, QString(), mode, false, false, false, 0, 0);
            if (albumId == -1)
                albumId = GetAlbumID(item.Album, -1, -1, QString(), mode, true, false, false, 0, 0);
        }
        auto q = CreateQuery(TQueryMode::ReadOnly);
        auto look = [&](const QString& condition, const QVariantList& params) {
            return LocateByName(QStringLiteral("title"), item.Title, *q, QStringLiteral("TrackNameCI"),
                                QStringLiteral("TrackNameKey"), mode, condition, params)
                != LocateNotFound;
        };
        // One hit or several: the states tell them apart.
        auto state = [&](int one, int several) { return q->RecordCount() == 1 ? one : several; };
        bool found = false;
        // The search widens in three steps, and the state gets weaker with it: artist and album
        // give 1 or 2; the artist alone gives 2 or 3 if an album was known, else 1 or 2; the title
        // alone gives 4 or 5. Three hits under the artist after a known album failed thus give 3.
        if (albumId != -1) {
            found = look(QStringLiteral(" and artistid = ? and albumid = ?"), {artistId, albumId});
            if (found)
                item.MatchState = state(1, 2);
        }
        if (!found) {
            found = look(QStringLiteral(" and artistid = ?"), {artistId});
            if (found)
                item.MatchState = albumId != -1 ? state(2, 3) : state(1, 2);
        }
        if (!found) {
            found = look(QString(), {});
            if (found)
                item.MatchState = state(4, 5);
        }
        if (!found)
            return;
        // Too many hits say nothing about the right file: 20 are still accepted, 21 are refused,
        // at whichever step they came up.
        if (q->RecordCount() > 20) {
            item.ResolvedFileName.clear();
            item.MatchState = -1;
            return;
        }
        item.ResolvedFileName = FileOfRow(*q);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error in RematchItem"), &e);
    }
}

void TResolvePlaylist::MatchWithWildcards(TResolvedPlaylistItem& item)
{
    // Only a "?" in artist or album starts this search; one in the title alone does not. If both
    // consist of nothing else, the patterns would fit almost any name.
    const bool wanted = item.Artist.contains(QLatin1Char('?')) || item.Album.contains(QLatin1Char('?'));
    if (!wanted || (OnlyQuestionMarks(item.Artist) && OnlyQuestionMarks(item.Album)))
        return;
    try {
        const QString a = LikePattern(item.Artist), b = LikePattern(item.Album), t = LikePattern(item.Title);
        auto run = [&](bool withAlbum) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral(" select artist.artistname, album.albumname, title.trackname, title.filename, title.sourcefilename"
                                    "  from artist, album, title  where artist.artistid = title.artistid and artist.main = 1"
                                    " and artist.deleted = 0    and artist.ArtistNameCI like ? escape '!'"
                                    "   and album.albumid = title.albumid and album.main = 1 and album.deleted = 0 ")
                + (withAlbum ? QStringLiteral("   and Album.AlbumNameCI like ? escape '!' ") : QString())
                + QStringLiteral("   and title.main = 1 and title.deleted = 0   and title.tracknameci like ? escape '!'"
                                 "  order by title.filesize desc");
            // The values must follow the order of the placeholders in the SQL: artist, album if
            // present, title.
            q->Params = withAlbum ? QVariantList{a, b, t} : QVariantList{a, t};
            q->Open();
            return q;
        };
        // Set provisionally: 4 for a hit with the album, 5 without it, and back to -1 if neither
        // gives a usable result.
        item.MatchState = 4;
        auto q = run(true);
        if (q->Eof()) {
            q = run(false);
            item.MatchState = 5;
        }
        // Here 19 hits are accepted and 20 are refused. Of several hits the first row is used,
        // which the sorting makes the largest file.
        if (q->Eof() || q->RecordCount() >= 20) {
            item.MatchState = -1;
            return;
        }
        // The library's spelling replaces the damaged names, which restores the characters lost as
        // "?".
        item.Artist = q->Fields(0)->AsString();
        item.Album = q->Fields(1)->AsString();
        item.Title = q->Fields(2)->AsString();
        item.ResolvedFileName = FileOfRow(*q);
    } catch (const std::exception& e) {
        item.MatchState = -1;
        LogException(kSender, QStringLiteral("Error in MatchWithWildcards"), &e);
    }
}
