/*
 * Copies a file's tags into a plain record while the tag lock is held, and chooses between two
 * gain values.
 */
#include "player/PlayTags.h"

#include "core/Logging.h"
#include "tags/ID3Access.h"

namespace {
const char* const kSender = "TPlayTags";
}

double PlayGainOf(double trackGain, double albumGain, bool useAlbumGain)
{
    // With the album gain on, -7.5 album and -6 track give -7.5; -100 album and -6 track give -6.
    if (useAlbumGain && albumGain > -99)
        return albumGain;
    return trackGain > -99 ? trackGain : -100;
}

double TPlayTags::GetTrackGain(bool useAlbumGain) const { return PlayGainOf(TrackGain, AlbumGain, useAlbumGain); }

TPlayTags ReadPlayTags(const QString& fileName)
{
    TPlayTags t;
    try {
        TID3Access tags;
        QString ticket;
        // The address of t and the ticket identify this lock, so unlock gets the same pair. The
        // inner handler releases it before rethrowing to the outer one, which logs.
        tags.lock(&t, "PlayFile", ticket);
        try {
            tags.SetFileName(fileName);
            TID3AccessBase* a = tags.GetAccess();
            // If this test fails, t keeps its defaults and Valid stays false.
            if (a && a->Valid && tags.FileName == fileName) {
                t.Valid = true;
                t.Artist = a->Artist;
                t.Album = a->Album;
                t.Title = a->Title;
                t.Genre = a->Genre;
                t.Rating = a->Rating;
                t.Duration = a->Duration;
                t.TrackGain = a->GetTrackGain();
                t.AlbumGain = a->GetAlbumGain();
            }
        } catch (...) {
            tags.unlock(ticket, &t);
            throw;
        }
        tags.unlock(ticket, &t);
    } catch (const std::exception& e) {
        WriteLog(kSender, LOG_ERROR, QStringLiteral("Tags of %1 not read: %2").arg(fileName, QString::fromUtf8(e.what())));
        return TPlayTags();
    }
    return t;
}
