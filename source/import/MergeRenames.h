#pragma once
// The renames and moves of titles, albums and artists (MergeRenameTitle.cpp,
// MergeAlbumRename.cpp): the old rows are retired, preview rows take their
// place, secondary rows keep the old names, and a rollback brings back names,
// ids and flags. A title that is renamed or moves to another album goes
// through the import step with the row's values (ProcessFile, keeping the
// title's id): a title of the new name met there keeps the better file, as
// in an import. What a run changes in the engine (the trash rule, the import
// time, the user tags, the completed-album protection) is restored when it
// ends; what the import step did comes back as its result.
#include "import/MergeContext.h"

#include <QString>
#include <QVariant>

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
    // The change of a title rename in the title's values.
    void applyTitleChange(TMergeFileValues& v, const QString& newName, int trackNumber, int genreId,
                          const QString& genre, const QString& year, int rating) const;

    TMergeContext& C;
    TMergeImportStep& m_importStep;
};
