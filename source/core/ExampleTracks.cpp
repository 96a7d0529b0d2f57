/*
 * Supplies sample titles for showing what a file name template produces. Load overlays the stored
 * settings on the values already in Normal and Compilation; Preview then combines one of these
 * tracks with fixed values and hands the result to FormatFilename.
 */
#include "core/ExampleTracks.h"

#include "core/Registry.h"

namespace {

const char* const kSection = "Settings\\Sample";

// The present value is passed as the default, so a missing entry leaves the field as it was. The
// prefix picks the set: "Example" reads ExampleArtist, "ExampleSampler" reads
// ExampleSamplerArtist.
void loadTrack(TExampleTrack& t, const QString& prefix)
{
    const QString s = QString::fromLatin1(kSection);
    t.Artist = RegistryReadStringDefault(s, prefix + QStringLiteral("Artist"), t.Artist);
    t.Album = RegistryReadStringDefault(s, prefix + QStringLiteral("Album"), t.Album);
    t.Title = RegistryReadStringDefault(s, prefix + QStringLiteral("Title"), t.Title);
    t.Track = RegistryReadIntegerDefault(s, prefix + QStringLiteral("Track"), t.Track);
    t.Genre = RegistryReadStringDefault(s, prefix + QStringLiteral("Genre"), t.Genre);
}

} // namespace

void TExampleTracks::Load()
{
    loadTrack(Normal, QStringLiteral("Example"));
    loadTrack(Compilation, QStringLiteral("ExampleSampler"));
}

TExampleTracks TExampleTracks::Current()
{
    // Built and loaded anew on each call, so the caller owns a copy it can change freely.
    TExampleTracks t;
    t.Load();
    return t;
}

TFormatFilenameParams TExampleTracks::PreviewParams(const QString& templ, const TExampleTrack& track)
{
    TFormatFilenameParams p;
    p.Template = templ;
    p.TrackID = -1;
    p.Artist = track.Artist;
    // The track has no album artist of its own here, so both fields show the same name, for the
    // compilation example too.
    p.AlbumArtist = track.Artist;
    p.Album = track.Album;
    p.Title = track.Title;
    p.TrackNumber = track.Track;
    p.Genre = track.Genre;
    // From here on the values are the same for either track; only the fields above follow the
    // settings.
    p.TrackCount = 99;
    p.Sequence = 5;
    p.DiscNumber = 2;
    p.DiscCount = 3;
    p.Year = QStringLiteral("2011");
    p.Comment = QStringLiteral("Comment");
    p.RemixArtist = QStringLiteral("Butch Vig");
    p.Orchestra = QStringLiteral("Seattle Symphony");
    p.Composer = QStringLiteral("Kurt Cobain");
    p.Conductor = QStringLiteral("Gerard Schwarz");
    p.Bitrate = 192;
    p.CorrectedBitrate = 128;
    p.ArtistMBID = "12345";
    p.ArtistDGID = "67890";
    p.AlbumMBID = "9876";
    p.AlbumDGID = "54321";
    p.Reviewed = true;
    p.Complete = true;
    p.ReservedLength = 4;
    p.AnsiOnly = false;
    return p;
}

QString TExampleTracks::Preview(const QString& templ, const TExampleTrack& track)
{
    // An empty template gives an empty preview without calling FormatFilename.
    if (templ.isEmpty())
        return QString();
    return FormatFilename(PreviewParams(templ, track));
}
