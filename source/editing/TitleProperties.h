#pragma once
// The common values of one or several titles as the title properties dialog
// shows them: red marks a field the titles disagree on, which is not
// written; the caller writes what changed through the merge engine.
#include <QList>
#include <QString>

#include <functional>

class TMerge;

struct TTitleValues {
    int TrackID = -1;
    QString Artist, Album, Title, Genre, Composer, Conductor, Orchestra, Comment;
    int TrackNumber = 0, Year = 0, OrgYear = 0, Rating = 0;
    QString FileName; // the file as it is now: a preview of an import has it at its source
    // The file's information, shown and never written.
    double Duration = 0; // days
    int Bitrate = 0, SampleRate = 0, ChannelMode = -1;
    bool Vbr = false;
};

// The title row's values; false when the title is not a main, undeleted row.
bool ReadTitleValues(int trackId, TTitleValues& v);

class TTitleProperties {
public:
    enum Field { fTitle, fTrack, fGenre, fYear, fOrgYear, fRating, fOrchestra, fComposer, fConductor, fComment, fArtist, fAlbum, FieldCount };
    struct TState {
        QString Text;
        bool Red = false;
        bool Differs = false;
    };

    void SetTrack(const TTitleValues& v);
    void AddTrack(const TTitleValues& t);
    // The user typed into a field: it is no longer red.
    void Edit(Field f, const QString& text);
    void SetRatingEntry(int entry);
    bool IsModified() const;
    bool RatingChanged() const;
    int GetRating() const { return 100 - 10 * RatingEntry; }
    int AddCount() const { return m_adds; }

    static QString YearText(int year) { return year == -1 ? QStringLiteral("0") : QString::number(year); }
    // The entry of a stored rating (halves to even) and the entry texts.
    static int RatingToEntry(int rating);
    static QString RatingEntryText(int entry);
    // Comments lose every trailing U+201A + line feed pair before comparing.
    static QString CommentKey(const QString& c);
    // The caption "Eigenschaften von … (und n weitere)".
    QString Caption() const;

    // The file information fields: the shown title's texts, red where
    // another title's differ.
    enum Info { iDuration, iBitrate, iStereomode, iSamplerate, InfoCount };
    static QString InfoText(Info i, const TTitleValues& v);

    TState Fields[FieldCount];
    TState Infos[InfoCount];
    int RatingEntry = 10;
    bool RatingRed = false;
    TTitleValues Reference;

    // Writes every changed, non-red field to each title; the number of titles changed.
    int Apply(TMerge& merge, const QList<int>& trackIds) const;

private:
    int m_adds = 0;
};
