#pragma once
// The track-list columns: each column is known by a fixed id from 0 to 46,
// the vocabulary shared by the track list, its editors, the list query's
// sort order, saved column layouts, the field-wise tools and the play queue.
// Stateless functions of the id (and of a track record); ids outside the
// table are allowed and answer empty texts, right alignment, read-only.
#include "core/ColumnIds.h"

#include <QString>
#include <QVariant>

#include <Qt>

class TMP3Item;

// The column ids by name. The numbers are kept in saved column layouts, so
// an id never changes.
enum class TListColumn : int {
    Title = 0,
    Artist = 1,
    Album = 2,
    TrackNumber = 3,
    Duration = 4,
    Rating = 5,
    Bitrate = 6,
    VBR = 7,
    SampleRate = 8,
    ChannelMode = 9,
    FileName = 10,
    Genre = 11,
    FileSize = 12,
    Imported = 13,
    MD5Sum = 14,
    Year = 15,
    FileType = 16,
    Fingerprint = 17,
    ArtistMBID = 18,
    AlbumMBID = 19,
    ASIN = 20,
    Orchestra = 21,
    Conductor = 22,
    Composer = 23,
    Comment = 24,
    TrackGain = 25,
    AlbumGain = 26,
    RemixArtist = 27,
    Lyrics = 28,
    MoreArtists = 29,
    PlayCount = 30,
    LastPlayed = 31,
    Changed = 32,
    Replaced = 33,
    MaxFrequency = 34,
    EstimatedBitrate = 35,
    AlbumArtist = 36,
    PictureCount = 37,
    Compilation = 38,
    BPM = 39,
    ArtistDiscogsID = 40,
    AlbumDiscogsID = 41,
    ArtistComment = 42,
    AlbumComment = 43,
    Video = 44,
    OriginalYear = 45,
    Folder = 46,
};

// Between the ids as the views and settings pass them (int) and their names.
// Any int converts; one outside the table names no column.
constexpr TListColumn Col(int id) { return ColumnOf<TListColumn>(id); }

constexpr int ListColumnCount = ColId(TListColumn::Folder) + 1;
// The ids that the explorer itself refers to.
constexpr int ColTitle = ColId(TListColumn::Title);
constexpr int ColArtist = ColId(TListColumn::Artist);
constexpr int ColAlbum = ColId(TListColumn::Album);
constexpr int ColRating = ColId(TListColumn::Rating);
constexpr int ColFileName = ColId(TListColumn::FileName);
constexpr int ColArtistMBID = ColId(TListColumn::ArtistMBID);
constexpr int ColAlbumMBID = ColId(TListColumn::AlbumMBID);
constexpr int ColMoreArtists = ColId(TListColumn::MoreArtists);
constexpr int ColAlbumArtist = ColId(TListColumn::AlbumArtist);
constexpr int ColArtistComment = ColId(TListColumn::ArtistComment);
constexpr int ColAlbumComment = ColId(TListColumn::AlbumComment);
constexpr int ColFolder = ColId(TListColumn::Folder);

// The database field of a column ("trackname", "ArtistMBID", …); empty for
// the rating, additional artists, play count and last played.
QString GetColumnFieldName(int id);
// The column's sort field as the column table names it (the field, except
// the artist's "ArtistNameCI" and the file name's "filename, sourcefilename");
// the list statement itself sorts as ListSortOrderSQL says.
QString GetColumnSortExpression(int id);
// The header text in the language in use.
QString GetColumnCaption(int id);
Qt::Alignment GetColumnAlignment(int id);
// The file name is editable only while the file-system view exists.
bool IsColumnReadOnly(int id);
QString GetColumnDisplayText(const TMP3Item* item, int id);
QVariant GetColumnValue(const TMP3Item* item, int id);
// Writes into the record only; the caller brings it to the database.
void SetColumnValue(TMP3Item* item, int id, const QVariant& value);

// Whether the explorer's file-system view exists right now (set by the view).
bool FileSystemViewExists();
void SetFileSystemViewExists(bool exists);

// Date and time as the list shows them: the short date and the long time of
// the language in use, the time left out at midnight.
QString FormatListDateTime(double dayNumber);
