/*
 * Reads one album's place and titles from the library and turns them into column sets, captions
 * and cell texts. ReadAlbumPlace yields the compilation flag that Columns takes, LoadAlbumTracks
 * fills the items, and CellText formats one item for one column. No state is kept between calls;
 * each read opens its own read-only query.
 */
#include "analysis/AlbumInfo.h"

#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Query.h"

#include <QCoreApplication>

namespace albuminfo {

namespace {

const TTranslator Tr("TAlbumInfoForm");
} // namespace

TAlbumPlace ReadAlbumPlace(int albumId)
{
    TAlbumPlace place;
    // The id -1 stands for no album and skips the query, so the caller gets Found false and
    // ArtistID -1, the same as for an id without a matching row.
    if (albumId == -1)
        return place;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select artistid, sampler from album where albumid = ? and main = 1 and deleted = 0");
    q->Params = {albumId};
    q->Open();
    if (q->Eof())
        return place;
    place.Found = true;
    place.ArtistID = q->Fields(0)->AsInteger();
    place.Compilation = q->Fields(1)->AsInteger() != 0;
    return place;
}

void LoadAlbumTracks(int albumId, TTrackDetailList& list)
{
    list.Clear();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The artist comes from title.artistid, not from the album, so a compilation shows each
    // title's own performer. The joins drop a title whose artist row is deleted or not main. The
    // fields below are read by position: a column inserted here shifts the later indexes.
    q->SQL = QStringLiteral(
        "select title.trackid, title.tracknumber, title.trackname, artist.artistname, album.albumname, title.duration, "
        "title.bitrate, title.isvbr, title.channelmode, title.filename, title.sourcefilename "
        "from title, album, artist "
        "where title.albumid = ? and album.albumid = ? and artist.artistid = title.artistid "
        "and title.main = 1 and title.deleted = 0 and album.main = 1 and album.deleted = 0 "
        "and artist.main = 1 and artist.deleted = 0 "
        "order by title.tracknumber, title.trackname");
    q->Params = {albumId, albumId};
    q->Open();
    for (; !q->Eof(); q->Next()) {
        auto t = std::make_unique<TTrackDetailItem>();
        t->TrackID = q->Fields(0)->AsInteger();
        t->TrackNumber = q->Fields(1)->AsInteger();
        t->Title = q->Fields(2)->AsString();
        t->ArtistName = q->Fields(3)->AsString();
        t->AlbumName = q->Fields(4)->AsString();
        t->Duration = q->Fields(5)->AsFloat();
        t->Bitrate = q->Fields(6)->AsInteger();
        t->IsVBR = q->Fields(7)->AsInteger() != 0;
        t->ChannelMode = q->Fields(8)->AsInteger();
        t->FileName = q->Fields(9)->AsString();
        if (t->FileName.isEmpty())
            t->FileName = q->Fields(10)->AsString();
        list.Add(std::move(t));
    }
}

QList<TColumn> Columns(bool compilation)
{
    if (compilation)
        return {colNumber, colArtist, colTitle, colDuration, colBitrate, colVBR};
    // Index 1 is the title here but the artist in a compilation, so a column must be taken from
    // this list, not inferred from its position.
    return {colNumber, colTitle, colDuration, colBitrate, colVBR};
}

QString ColumnCaption(TColumn column)
{
    switch (column) {
    case colNumber: return Tr("Nr.");
    case colArtist: return Tr("Interpret");
    case colTitle: return Tr("Titel");
    case colDuration: return Tr("Dauer");
    case colBitrate: return Tr("Bitrate");
    case colVBR: return Tr("VBR");
    }
    return QString();
}

QString CellText(const TTrackDetailItem& track, TColumn column)
{
    switch (column) {
    case colNumber: return QString::number(track.TrackNumber);
    case colArtist: return track.ArtistName;
    case colTitle: return track.Title;
    case colDuration: return FormatDaysAndTime(track.Duration);
    case colBitrate: return QString::number(track.Bitrate);
    case colVBR: return track.IsVBR ? QStringLiteral("(vbr)") : QString();
    }
    return QString();
}

} // namespace albuminfo
