#pragma once
// The renames and moves of titles, albums and artists (MergeRenameTitle.cpp,
// MergeAlbumRename.cpp): the old rows are retired, preview rows take their
// place, secondary rows keep the old names, and a rollback brings back names,
// ids and flags. A title that moves to another album goes through the import
// step with the row's values; a title rename writes the renamed row itself
// from the row's values, with the import step's duplicate rules when a title
// of the new name is there already.
#include "import/MergeContext.h"

#include <QString>
#include <QVariant>

class TDebugAdoQuery;
class TMergeImportStep;

class TMergeRenames {
public:
    TMergeRenames(TMergeContext& context, TMergeImportStep& importStep);
    TMergeRenames(const TMergeRenames&) = delete;
    TMergeRenames& operator=(const TMergeRenames&) = delete;

    // Sentinels: -1 keeps an id or number, an empty text keeps a value, a
    // text of the single character U+0000 clears genre or year.
    int RenameTitle(int trackId, int folderId, const QString& trackName, int trackNumber, int genreId,
                    const QString& genre, const QString& year, int rating);
    int ReassignTitle(int trackId, int albumId, int folderId, int artistId, bool forceImport, const QString& albumName,
                      const QString& artistName, bool sampler, bool updateTrackCounts);
    void ReassignArtistOrAlbum(int artistId, int albumId, int sourceFolderId, int targetFolderId);
    void MoveMoreArtistsToTrack(int oldTrackId, int newTrackId);
    void ReassignMoreArtists(int oldArtistId, int newArtistId);
    static void ResetAlbumCompletion(int albumId);
    void RenameAlbum(const QVariant& artistId, int albumId, int folderId, const QString& newName, bool compilation,
                     bool resetOnline, bool forcePreview, bool markReviewed);
    void ReassignAlbum(int oldArtistId, int albumId, int newArtistId, int newAlbumId, int newFolderId,
                       bool oldCompilation, bool newCompilation);
    void MoveSecondaryAlbumRows(int oldArtistId, int albumId, int newArtistId, int newAlbumId, int newFolderId,
                                bool oldCompilation, bool newCompilation);
    void RenameArtist(int artistId, int folderId, const QString& newName, bool resetOnline);
    void ReassignArtist(int oldArtistId, int newArtistId, int sourceFolderId, int targetFolderId);
    static void DeleteSecondaryRows(const QString& table, const QString& ciColumn, const QString& extraCondition,
                                    int folderId, const QString& ciName);
    static void ChangeAlbumMetaData(int oldAlbumId, int newAlbumId, const QString& condition = QString());
    static void ChangeArtistMetaData(int oldArtistId, int newArtistId, const QString& condition = QString());

private:
    // Steps of RenameTitle: the change in the title's values, the album the
    // renamed title lives in, a title of the new name met there (the better
    // file keeps the title), and the renamed row.
    struct TTitleRename;
    void applyTitleChange(TMergeFileValues& v, const QString& newName, int trackNumber, int genreId,
                          const QString& genre, const QString& year, int rating) const;
    // False when no row was written for the renamed title.
    bool placeRenamedTitle(TTitleRename& r, int folderId);
    void chooseRenamedTitleAlbum(TTitleRename& r, int folderId);
    // False when the title of the new name holds the renamed title's file.
    bool meetExistingTitle(TTitleRename& r, TDebugAdoQuery& found);
    void retireExistingTitle(TTitleRename& r, TDebugAdoQuery& found);
    void appendRenamedRow(TTitleRename& r);

    TMergeContext& C;
    TMergeImportStep& m_importStep;
};
