// Target paths of titles: the folder rules of the library folders and the
// naming masks of the engine turned into one path per title.
#include "import/Merge.h"

#include "database/FilenameCache.h"

TMerge::TFilenameParams TMerge::FillFilenameParams(
    int folderId, int trackId, const QString& artistName, const QString& albumName, const QString& albumArtist,
    const QString& trackName, bool useGenre, bool subCategories, bool includeArtist, bool includeAlbum, bool sampler,
    int trackNumber, int trackCount, int counter, int discNumber, int discCount, int bitrate, int estimatedBitrate,
    const QString& genre, const QString& year, const QString& conductor, const QString& composer,
    const QString& orchestra, const QString& remixArtist, const QString& comment, const QString& artistMBID,
    const QString& albumMBID, const QString& artistDGID, const QString& albumDGID, bool reviewed, bool complete,
    const QString& fileName, const QString& fileExt, const QString& overrideMask, const QString& maskPath)
{
    TFilenameParams p;
    p.FolderID = folderId;
    p.TrackID = trackId;
    p.ArtistName = artistName;
    p.AlbumName = albumName;
    p.AlbumArtist = albumArtist;
    p.TrackName = trackName;
    p.UseGenre = useGenre;
    p.SubCategories = subCategories;
    p.IncludeArtist = includeArtist;
    p.IncludeAlbum = includeAlbum;
    p.Sampler = sampler;
    p.TrackNumber = trackNumber;
    p.TrackCount = trackCount;
    p.Counter = counter;
    p.DiscNumber = discNumber;
    p.DiscCount = discCount;
    p.Bitrate = bitrate;
    p.EstimatedBitrate = estimatedBitrate;
    p.Genre = genre;
    p.Year = year;
    p.Conductor = conductor;
    p.Composer = composer;
    p.Orchestra = orchestra;
    p.RemixArtist = remixArtist;
    p.Comment = comment;
    p.ArtistMBID = artistMBID;
    p.AlbumMBID = albumMBID;
    p.ArtistDGID = artistDGID;
    p.AlbumDGID = albumDGID;
    p.Reviewed = reviewed;
    p.Complete = complete;
    p.FileName = fileName;
    p.FileExt = fileExt;
    p.OverrideMask = overrideMask;
    p.MaskPath = maskPath;
    return p;
}

TMerge::TTitlePathParams TMerge::FillTitlePathParams(
    int trackId, const QString& artistName, const QString& albumName, const QString& albumArtist,
    const QString& genre, const QString& year, const QString& conductor, const QString& composer,
    const QString& orchestra, const QString& comment, const QString& remixArtist, const QString& albumMask,
    const QString& artistMask, int discNumber, int discCount, bool useGenre, bool includeArtist, bool includeAlbum,
    bool subCategories, bool ansiNames, bool sampler, int multiDiscMode, const QString& unknownArtistText,
    const QString& maskPath, bool complete, bool reviewed, const QByteArray& artistMBID,
    const QByteArray& artistDGID, const QByteArray& albumMBID, const QByteArray& albumDGID)
{
    TTitlePathParams p;
    p.TrackID = trackId;
    p.ArtistName = artistName;
    p.AlbumName = albumName;
    p.AlbumArtist = albumArtist;
    p.Genre = genre;
    p.Year = year;
    p.Conductor = conductor;
    p.Composer = composer;
    p.Orchestra = orchestra;
    p.Comment = comment;
    p.RemixArtist = remixArtist;
    p.AlbumMask = albumMask;
    p.ArtistMask = artistMask;
    p.DiscNumber = discNumber;
    p.DiscCount = discCount;
    p.UseGenre = useGenre;
    p.IncludeArtist = includeArtist;
    p.IncludeAlbum = includeAlbum;
    p.SubCategories = subCategories;
    p.AnsiNames = ansiNames;
    p.Sampler = sampler;
    p.MultiDiscMode = multiDiscMode;
    p.UnknownArtistText = unknownArtistText;
    p.MaskPath = maskPath;
    p.Complete = complete;
    p.Reviewed = reviewed;
    p.ArtistMBID = artistMBID;
    p.ArtistDGID = artistDGID;
    p.AlbumMBID = albumMBID;
    p.AlbumDGID = albumDGID;
    return p;
}
