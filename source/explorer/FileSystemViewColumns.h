#pragma once
// The file-system view's statement as its two source files read it: the
// positions of its columns in a result, looked up once per query.
class TDebugAdoQuery;

// The positions of the view's columns in a result, looked up once per query.
struct TFsColumns {
    int FileName, SourceFileName, TrackID, ArtistName, AlbumName, AlbumArtist, TrackName, ArtistID, AlbumID, Sampler, Asin,
        FolderID, Deleted, Preview, TrackNumber, Duration, Bitrate, IsVBR, SampleRate, ChannelMode, GenreID, Genre, FileSize,
        Imported, Rating, MD5, IsProtected, Quality, Year, FileType, Puid, ArtistMBID, AlbumMBID, Orchestra, Conductor,
        RemixArtist, Lyrics, Composer, Comment, TrackGain, AlbumGain, HasReplayGain, PlayCount, EstimatedBitrate, Frequency,
        LastPlayed, PicCount, Complete, Reviewed, OrigYear, Changed, Replaced, BPM, VideoURL, ArtistComment, AlbumComment,
        ArtistDGID, AlbumDGID;

    explicit TFsColumns(TDebugAdoQuery& q);
};
