#pragma once
// Lists of the library's folders, albums and artists for choosers and tools,
// SQL lists of folder ids, the file-name map of all titles, the library in
// play order, the copy of a row between queries and the choice of an album's
// artist.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDebugAdoQuery;
class TMP3UNIDacConnection;
class TCaseInsensitiveWideStringHashMap;

// A text list whose entries each carry an id (or -1).
class TIdStringList {
public:
    struct Entry {
        QString Text;
        int Id = -1;
    };
    void Add(const QString& text, int id) { m_items.append({text, id}); }
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    const QString& Text(int i) const { return m_items.at(i).Text; }
    int Id(int i) const { return m_items.at(i).Id; }
    void SetText(int i, const QString& t) { m_items[i].Text = t; }
    int IndexOf(const QString& text) const;
    const QList<Entry>& Items() const { return m_items; }
private:
    QList<Entry> m_items;
};

void FillFolderList(TIdStringList& list, bool includeNormal, bool includeCompilation);
// artistId -1: all album names once (ids -1); -2: the compilations; else that
// artist's albums. folderId -1: all but the recycle bin.
void FillAlbumList(TIdStringList& list, int artistId, bool includePreview, int folderId);
void FillSamplerAlbumList(TIdStringList& list, bool includePreview);
void FillArtistList(TIdStringList& list, bool upperCase, bool includePreview, const QString& typedText);
void FillArtistAliasList(int artistId, TIdStringList& list);
void FillAlbumAliasList(int albumId, bool compilation, TIdStringList& list);
QString GetFolderIDsOfArtist(int artistId, bool allArtists);
QString GetFolderRecordsOfArtist(int artistId, bool allArtists);
void GetChildFolderIDs(int folderId, QList<int>& ids);
// " (7,9,12)": the folder and its direct sub-folders.
QString GetFolderIDList(int folderId);

using TListProgress = std::function<void(int position, int maximum)>;
// File name (or source file name) of every main, non-deleted title to its
// track id. The caller owns the map.
std::unique_ptr<TCaseInsensitiveWideStringHashMap> LoadTrackFileNameMap(double progressFactor,
                                                                       const TListProgress& progress = {});
// Appends, does not clear.
void LoadTracksWithoutPUID(QStringList& list);
void LoadLibraryPlayOrder(const QString& titleSortColumn, QList<int>& ids, TMP3UNIDacConnection* connection);

// Copies every value of the source's current row but the row id into the
// destination's fields of the same names.
void CopyFieldValues(TDebugAdoQuery& source, TDebugAdoQuery& destination);

// The chooser that asks which of several artists an album belongs to: gets the
// artists (name and id) and answers the chosen artist's id, or -1 when
// cancelled. The id may be one of all artists the user chose to see.
using TAlbumArtistChooser = std::function<int(const TIdStringList& artists)>;
void SetAlbumArtistChooser(TAlbumArtistChooser chooser);
// True with the artist; false when cancelled (or no chooser is installed and
// the album has several artists).
bool SelectAlbumArtist(int& artistId, int albumId);
