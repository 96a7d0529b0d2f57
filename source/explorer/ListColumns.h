#pragma once
// The track-list columns: each column is known by a fixed id from 0 to 46,
// the vocabulary shared by the track list, its editors, the list query's
// sort order, saved column layouts, the field-wise tools and the play queue.
// Stateless functions of the id (and of a track record); ids outside the
// table are allowed and answer empty texts, right alignment, read-only.
#include <QString>
#include <QVariant>

#include <Qt>

class TMP3Item;

constexpr int ListColumnCount = 47;
// The ids that the explorer itself refers to.
constexpr int ColTitle = 0;
constexpr int ColArtist = 1;
constexpr int ColAlbum = 2;
constexpr int ColRating = 5;
constexpr int ColFileName = 10;
constexpr int ColArtistMBID = 18;
constexpr int ColAlbumMBID = 19;
constexpr int ColMoreArtists = 29;
constexpr int ColAlbumArtist = 36;
constexpr int ColArtistComment = 42;
constexpr int ColAlbumComment = 43;
constexpr int ColFolder = 46;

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
