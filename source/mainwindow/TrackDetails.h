#pragma once
// The track-details panel without its widgets: what each field shows for
// none, one or several selected titles, and which library changes a save of
// the edited fields makes. The window fills its controls from these texts and
// hands the edits back.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TMP3Item;
class TMerge;

// Field names are the panel's control names, in panel order.
struct TTrackDetailTexts {
    QList<QPair<QString, QString>> Fields;
    bool ReadOnly = true;      // every edit read-only
    bool Single = false;       // one title shown
    bool PlayCountShown = false;
    QString Text(const QString& name) const;
};

// The editable fields, in panel order.
QStringList TrackDetailEditNames();
// selectedCount: rows selected in the track list; readOnly: the library's
// read-only mode. item may be null (nothing focused). additionalArtists is
// the title's featured-artists text (read by the caller).
TTrackDetailTexts TrackDetailTexts(const TMP3Item* item, int selectedCount, bool readOnly, const QString& additionalArtists = QString(),
                                   const QString& userTags = QString());

// The bitrate text: kbit/s, " vbr", and the corrected bitrate when the
// estimate lies more than 14 below.
QString BitrateText(int bitrate, bool vbr, int estimatedBitrate);

// The texts of the editable fields as the user left them.
struct TTrackDetailEdits {
    QString Artist, Album, TrackNumber, TrackName, Genre, Year, OrgYear, Composer, Orchestra, Conductor, Comment, RemixOf;
    static TTrackDetailEdits From(const TTrackDetailTexts& texts);
    QString Field(const QString& name) const;
    bool SetField(const QString& name, const QString& value);
};

// What a save does, worked out before anything is written.
struct TTrackDetailChanges {
    QStringList Names;  // SetTitleProperties columns
    QStringList Values;
    bool RenameTitle = false;
    bool ArtistOrAlbum = false;
    bool Any() const { return !Names.isEmpty() || RenameTitle || ArtistOrAlbum; }
};
// A text that is no integer adds no change (year, original year, number).
TTrackDetailChanges CollectTrackDetailChanges(const TMP3Item& old, const TTrackDetailEdits& edits);

// What the save did, for the window's refresh.
struct TTrackDetailSaveResult {
    int TrackId = -1;
    bool PropertiesChanged = false;
    bool TitleRenamed = false;   // the list is refilled
    bool AlbumRenamed = false;   // same ids, other text: renamed in place
    bool ArtistRenamed = false;
    bool Reassigned = false;     // the title moved to another artist or album
};
// Writes the edits of the focused title through the merge engine and updates
// focused in place (genre, years, people, comment, number, preview mark).
TTrackDetailSaveResult SaveTrackDetails(TMerge& merge, TMP3Item& focused, const TTrackDetailEdits& edits);
