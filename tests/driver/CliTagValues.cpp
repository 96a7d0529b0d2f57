/*
 * Turns one NAME=VALUE pair into a change on a tag object. ApplyTagValue unescapes the text,
 * matches the name without regard to case, converts the value where the field is numeric, and then
 * calls a setter, assigns a field or runs a removal. Bad numbers and unknown names throw a
 * CliError with exit code 2 before the tag is touched.
 */
#include "CliTagValues.h"

#include "CliRegistry.h"
#include "CliText.h"
#include "tags/ID3AccessBase.h"

// Surrounding blanks are accepted, but an empty value, a fraction or a number outside the int
// range throws. The message shows the text before trimming.
int CliIntValue(const QString& name, const QString& v)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1: not a whole number: %2").arg(name, v), 2);
    return n;
}

float CliFloatValue(const QString& name, const QString& v)
{
    bool ok = false;
    const float n = v.trimmed().toFloat(&ok);
    if (!ok)
        throw CliError(QStringLiteral("%1: not a number: %2").arg(name, v), 2);
    return n;
}

void ApplyTagValue(TID3AccessBase* a, const QString& name, const QString& raw)
{
    // Unescaping comes before any conversion, so a backslash followed by n in a comment or lyrics
    // value becomes a real line break.
    const QString v = clitext::Unescape(raw);
    const QString n = name.toLower();
    // Branches that assign a field directly also set Modified themselves, since no setter runs for
    // them; a new branch of that sort has to do the same. The identifier fields are stored as
    // UTF-8 bytes. Compilation takes any nonzero number as true, and the remove operations ignore
    // the value. The final error quotes the name as it was typed, not in lower case.
    if (n == QLatin1String("title")) a->SetTitle(v);
    else if (n == QLatin1String("artist")) a->SetArtist(v);
    else if (n == QLatin1String("album")) a->SetAlbum(v);
    else if (n == QLatin1String("albumartist")) a->SetAlbumArtist(v);
    else if (n == QLatin1String("genre")) a->SetGenre(v);
    else if (n == QLatin1String("comment")) a->SetComment(v);
    else if (n == QLatin1String("composer")) a->SetComposer(v);
    else if (n == QLatin1String("conductor")) a->SetConductor(v);
    else if (n == QLatin1String("orchestra")) a->SetOrchestra(v);
    else if (n == QLatin1String("remixartist")) a->SetRemixArtist(v);
    else if (n == QLatin1String("lyrics")) a->SetLyrics(v);
    else if (n == QLatin1String("moreartists")) a->SetMoreArtists(v);
    else if (n == QLatin1String("moreartistsattributes")) { a->MoreArtistsAttributes = v; a->Modified = true; }
    else if (n == QLatin1String("moreartistscaption")) a->SetMoreArtistsCaption(v);
    else if (n == QLatin1String("year")) a->SetYear(CliIntValue(name, v));
    else if (n == QLatin1String("origyear")) a->SetOrigYear(CliIntValue(name, v));
    else if (n == QLatin1String("tracknumber")) a->SetTrackNumber(CliIntValue(name, v));
    else if (n == QLatin1String("trackcount")) { a->TrackCount = CliIntValue(name, v); a->Modified = true; }
    else if (n == QLatin1String("discnumber")) a->SetDiscNumber(CliIntValue(name, v));
    else if (n == QLatin1String("disccount")) a->SetDiscCount(CliIntValue(name, v));
    else if (n == QLatin1String("compilation")) a->SetCompilation(CliIntValue(name, v) != 0);
    else if (n == QLatin1String("rating")) a->SetRating(CliIntValue(name, v));
    else if (n == QLatin1String("bpm")) a->SetBPM(CliIntValue(name, v));
    else if (n == QLatin1String("trackgain")) a->SetTrackGain(CliFloatValue(name, v));
    else if (n == QLatin1String("albumgain")) a->SetAlbumGain(CliFloatValue(name, v));
    else if (n == QLatin1String("mbartistid")) { a->MBArtistID = v.toUtf8(); a->Modified = true; }
    else if (n == QLatin1String("mbalbumid")) { a->MBAlbumID = v.toUtf8(); a->Modified = true; }
    else if (n == QLatin1String("mbreleasetrackid")) { a->MBReleaseTrackID = v.toUtf8(); a->Modified = true; }
    else if (n == QLatin1String("mbalbumtype")) { a->MBAlbumType = v.toUtf8(); a->Modified = true; }
    else if (n == QLatin1String("acoustid")) { a->AcoustID = v.toUtf8(); a->Modified = true; }
    else if (n == QLatin1String("removecomments")) a->RemoveComments();
    else if (n == QLatin1String("removeurls")) a->RemoveUrls();
    else if (n == QLatin1String("removegaintags")) a->RemoveGainTags();
    else if (n == QLatin1String("removepictures")) a->RemovePictures();
    else throw CliError(QStringLiteral("unknown tag field: %1").arg(name), 2);
}
