/*
 * Tags the titles of a library album from the user catalog. TitlesOfAlbum reads the titles,
 * LoadTracks keeps them twice, as Originals and as the editable Working, Search groups the
 * matching catalog rows into Albums, and ApplyAlbum copies one of those onto Working. Save
 * validates and then writes the ticked titles that changed to the library. Working and Originals
 * are matched by index, so neither may be reordered or shortened alone. LoadTracks has to come
 * first, and an index for ApplyAlbum holds only until the next Search or LoadTracks.
 */
#include "media/UserCatalogTag.h"

#include "core/Errors.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "media/CDAlbumChoice.h"

#include <QDateTime>

#include <algorithm>

namespace {

QString Text(TMP3UniDACQuery& q, const char* name)
{
    TField* f = q.FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

int Number(TMP3UniDACQuery& q, const char* name)
{
    // A missing column, an empty text or one that is no integer all give 0: " 7 " gives 7, "3/12"
    // gives 0.
    TField* f = q.FindField(QLatin1String(name));
    if (!f)
        return 0;
    bool ok = false;
    const int v = f->AsString().trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

bool TUserCatalogTagger::CatalogHasRows()
{
    return QueryCount(QStringLiteral("select count(*) as anz from (select * from usercatalog limit 10)")) > 0;
}

QList<TCatalogTitle> TUserCatalogTagger::TitlesOfAlbum(int albumId, QString* albumName)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The loop below reads the columns by position, 0 to 11, so the select list and the reads must
    // stay in step.
    q->SQL = QStringLiteral("select title.trackid, title.artistid, title.albumid, album.folderid, title.trackname, "
                            "artist.artistname, title.genre, title.filename, title.tracknumber, title.ID3Year, "
                            "title.duration, album.albumname from title, artist, album "
                            "where title.albumid = ? and title.main = 1 and title.deleted = 0 "
                            "and artist.artistid = title.artistid and artist.main = 1 "
                            "and album.albumid = title.albumid and album.main = 1 "
                            "order by title.tracknumber, title.trackid");
    q->Params = {albumId};
    q->Open();
    QList<TCatalogTitle> titles;
    for (; !q->Eof(); q->Next()) {
        TCatalogTitle t;
        t.TitleID = q->Fields(0)->AsInteger();
        t.ArtistID = q->Fields(1)->AsInteger();
        t.AlbumID = q->Fields(2)->AsInteger();
        t.FolderID = q->Fields(3)->AsInteger();
        t.Title = q->Fields(4)->AsString();
        t.Artist = q->Fields(5)->AsString();
        t.Genre = q->Fields(6)->AsString();
        t.FileName = q->Fields(7)->AsString();
        t.TrackNumber = q->Fields(8)->AsInteger();
        t.Year = q->Fields(9)->AsInteger();
        // -1 marks an unknown duration; LoadTracks and CheckAll leave such titles unticked.
        t.Duration = q->Fields(10)->IsNull() ? -1 : q->Fields(10)->AsFloat();
        if (albumName)
            *albumName = q->Fields(11)->AsString();
        titles << t;
    }
    return titles;
}

void TUserCatalogTagger::LoadTracks(const QString& albumName, const QList<TCatalogTitle>& titles)
{
    Albums.clear();
    Originals = titles;
    for (TCatalogTitle& t : Originals)
        t.Checked = t.Duration != -1;
    Working = Originals;
    AlbumName = albumName;
    OriginalAlbumName = albumName;
}

int TUserCatalogTagger::Search(const QString& text)
{
    Albums.clear();
    QString value = text;
    // The user's wildcards become those of LIKE: "b?st*" turns into "b_st%". In the second form
    // blanks match any text too, so "abbey road" ends up as "%abbey%road%".
    value.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
    QString like = value;
    like.replace(QLatin1Char(' '), QLatin1Char('%'));
    // The values go in bound; the wildcards act only where LIKE reads them.
    auto q = OpenUserCatalogSearch(value, QLatin1Char('%') + like + QLatin1Char('%'));
    const QString token =
        TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("DiscIDToken"), QStringLiteral("disc")).trimmed();
    QStringList keys;
    QList<QStringList> artists;
    for (; !q->Eof(); q->Next()) {
        const int disc = Number(*q, "DiscNumber");
        QString display = Text(*q, "albumname");
        // Disc 2 of "Blue" shows as "Blue (disc 2)" with the default token, disc 0 or 1 as plain
        // "Blue". A row without an album name gets the bracket alone.
        if (disc > 1 || display.isEmpty())
            display += QStringLiteral(" (") + token + QLatin1Char(' ') + QString::number(disc) + QLatin1Char(')');
        const QString discId = Text(*q, "discid");
        // Rows belong to one album when disc id and disc number agree; without a disc id the
        // displayed name takes its place, whoever the artist is.
        const QString key = (discId.isEmpty() ? display : discId) + QLatin1Char('\t') + QString::number(disc);
        // keys, Albums and artists grow together, so one index serves all three.
        int at = int(keys.indexOf(key));
        if (at < 0) {
            keys << key;
            TCatalogAlbum a;
            a.DisplayName = display;
            Albums << a;
            artists << QStringList();
            at = int(Albums.size()) - 1;
        }
        // The reference is taken after the append, which may move the list's elements.
        TCatalogAlbum& a = Albums[at];
        if (a.Genre.isEmpty())
            a.Genre = Text(*q, "genre");
        if (a.Year == 0)
            a.Year = Number(*q, "ID3Year");
        artists[at] << Text(*q, "artistname");
        TCatalogTitle t;
        // This is the catalog's own row id and not a title of the library; ApplyAlbum does not
        // copy it.
        t.TitleID = Number(*q, "row_id");
        t.Title = Text(*q, "trackname");
        t.Artist = Text(*q, "artistname");
        t.Genre = Text(*q, "genre");
        t.Year = Number(*q, "ID3Year");
        TField* d = q->FindField(QStringLiteral("duration"));
        t.Duration = d && !d->IsNull() ? d->AsFloat() : -1;
        const int n = Number(*q, "tracknumber");
        // A track without a number gets its place in the album, so the third one becomes 3 and the
        // numbers here are at least 1.
        t.TrackNumber = n >= 1 ? n : int(a.Tracks.size()) + 1;
        a.Tracks << t;
    }
    // Has to run before the sort, because artists still follows the order in which the albums were
    // found. Rows with differing artists, or with none, make it "Various artists".
    for (int i = 0; i < Albums.size(); ++i) {
        QStringList names = artists.at(i);
        names.removeDuplicates();
        Albums[i].Artist = names.size() == 1 && !names.first().isEmpty() ? names.first() : QStringLiteral("Various artists");
    }
    std::stable_sort(Albums.begin(), Albums.end(),
                     [](const TCatalogAlbum& a, const TCatalogAlbum& b) { return a.ListText() < b.ListText(); });
    return int(Albums.size());
}

void TUserCatalogTagger::ApplyAlbum(int index)
{
    if (index < 0 || index >= Albums.size())
        return;
    const TCatalogAlbum& album = Albums.at(index);
    AlbumName = album.DisplayName.trimmed();
    auto apply = [](TCatalogTitle& w, const TCatalogTitle& c) {
        // The title is taken even when it is empty, whereas the other values replace the present
        // ones only if the catalog has them.
        w.Title = c.Title.trimmed();
        if (!c.Artist.trimmed().isEmpty())
            w.Artist = c.Artist.trimmed();
        if (!c.Genre.trimmed().isEmpty())
            w.Genre = c.Genre.trimmed();
        if (c.TrackNumber > 0)
            w.TrackNumber = c.TrackNumber;
        if (c.Year > 0)
            w.Year = c.Year;
    };
    // Numbers pair the tracks only if each title on both sides has one; a single 0 switches to
    // pairing by place.
    const bool byNumber =
        std::all_of(Working.begin(), Working.end(), [](const TCatalogTitle& t) { return t.TrackNumber >= 1; })
        && std::all_of(album.Tracks.begin(), album.Tracks.end(), [](const TCatalogTitle& t) { return t.TrackNumber >= 1; });
    if (byNumber) {
        // A catalog track goes to the first title with its number. With titles 1, 2, 3 and catalog
        // tracks 2, 3, title 1 keeps its values.
        for (const TCatalogTitle& c : album.Tracks)
            for (TCatalogTitle& w : Working)
                if (w.TrackNumber == c.TrackNumber) {
                    apply(w, c);
                    break;
                }
    } else {
        // The shorter list sets the end: three titles and two catalog tracks leave the third title
        // as it was.
        for (int i = 0; i < std::min(Working.size(), album.Tracks.size()); ++i)
            apply(Working[i], album.Tracks.at(i));
    }
}

void TUserCatalogTagger::Reset()
{
    for (int i = 0; i < Working.size() && i < Originals.size(); ++i) {
        const bool checked = Working.at(i).Checked;
        Working[i] = Originals.at(i);
        Working[i].Checked = checked;
    }
    AlbumName = OriginalAlbumName;
}

void TUserCatalogTagger::CheckAll()
{
    for (TCatalogTitle& t : Working)
        t.Checked = t.Duration > 0;
}

void TUserCatalogTagger::UncheckAll()
{
    for (TCatalogTitle& t : Working)
        t.Checked = false;
}

void TUserCatalogTagger::SetArtistForAll(const QString& artist)
{
    for (TCatalogTitle& t : Working)
        t.Artist = artist;
}

QString TUserCatalogTagger::Validate() const
{
    // An empty result means valid. Titles without a tick may lack artist or title, as Save skips
    // them.
    if (std::none_of(Working.begin(), Working.end(), [](const TCatalogTitle& t) { return t.Checked; }))
        return MmkTr("Bitte markieren Sie die Titel, die Sie konvertieren möchten.");
    for (const TCatalogTitle& t : Working)
        if (t.Checked && (t.Artist.trimmed().isEmpty() || t.Title.trimmed().isEmpty()))
            return MmkTr("Bitte erfassen Sie für alle zu importierenden Titel einen Interpreten und einen Titel-Namen!");
    if (AlbumName.trimmed().isEmpty())
        return MmkTr("Bitte erassen Sie einen Namen für das Album.");
    return QString();
}

void TUserCatalogTagger::Save(const std::function<void(int, int)>& progress)
{
    const QString invalid = Validate();
    if (!invalid.isEmpty())
        throw EMelomark(invalid);
    const QString albumName = AlbumName.trimmed();
    TMerge merge;
    if (TSettings* s = TMerge::EngineSettings()) {
        if (!s->UnknownArtist.isEmpty())
            merge.SetUnknownArtistText(s->UnknownArtist);
        if (!s->UnknownAlbum.isEmpty())
            merge.SetUnknownAlbumText(s->UnknownAlbum);
    }
    merge.SetImportTime(DateTimeToDayNumber(QDateTime::currentDateTime()));
    merge.SetDuplicatesToTrash(false);
    merge.SetEasyCompareMode(true);
    // With -2 a first folder id of -1 or above counts as a change, so sampler is looked up before
    // it is used.
    int previousFolder = -2;
    bool sampler = false;
    const int mode = TSettings::GetNameMatchMode();
    for (int i = 0; i < Working.size(); ++i) {
        if (progress)
            progress(i, int(Working.size()));
        TCatalogTitle& w = Working[i];
        if (!w.Checked)
            continue;
        const TCatalogTitle& o = Originals.at(i);
        if (w.FolderID != previousFolder) {
            sampler = IsSamplerFolder(w.FolderID);
            previousFolder = w.FolderID;
        }
        // The artist comes first because the album look-up needs its id.
        const int artistId = GetArtistID(w.Artist.trimmed(), mode, true, true);
        const int albumId = GetAlbumID(albumName, artistId, w.FolderID, QString(), mode, sampler, true, false, 0, 0);
        // The rename also carries number, genre and year, which is why the other branch is not
        // needed then. Its result replaces TitleID, and the reassignment below must use the new
        // id.
        if (w.Title != o.Title) {
            w.TitleID = merge.RenameTitle(w.TitleID, w.FolderID, w.Title.trimmed(), w.TrackNumber, -1, w.Genre,
                                          w.Year > 0 ? QString::number(w.Year) : QString(), -1);
            RefreshRequired = true;
        } else if (w.TrackNumber != o.TrackNumber || w.Genre != o.Genre || w.Year != o.Year) {
            // An unchanged title text still takes the number, genre and year.
            QStringList names, values;
            if (w.TrackNumber != o.TrackNumber) {
                names << QStringLiteral("tracknumber");
                values << QString::number(w.TrackNumber);
            }
            if (w.Genre != o.Genre) {
                names << QStringLiteral("genre");
                values << w.Genre;
            }
            if (w.Year != o.Year) {
                names << QStringLiteral("ID3Year");
                values << QString::number(w.Year);
            }
            merge.SetTitleProperties(w.TitleID, names, values, -1, false);
            RefreshRequired = true;
        }
        if (albumId != w.AlbumID || artistId != w.ArtistID) {
            merge.ReassignTitle(w.TitleID, albumId, w.FolderID, artistId, false, albumName, w.Artist.trimmed(), sampler,
                                true);
            w.AlbumID = albumId;
            w.ArtistID = artistId;
            RefreshRequired = true;
        }
    }
    // The pair -1, -1 tells the caller the run is over; it is not sent when an exception leaves
    // Save.
    if (progress)
        progress(-1, -1);
}
