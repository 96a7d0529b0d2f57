#pragma once
// What the album, artist and folder property dialogs load and apply: the
// values a dialog shows, the sums statements its background queries run,
// and the writes of an apply. The dialogs only present and collect.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMerge;
class TDebugAdoQuery;

// A text field that may show a mixed value: red marks "do not write".
struct TPropertyField {
    QString Text;
    QString Min, Max;
    bool Red = false;
};

// The sums a background query answers.
struct TPropertySums {
    int TrackCount = 0;
    double Duration = 0;
    qint64 Size = 0;
    int ArtistCount = 0;
    QString ItemName;
};

// "(library filter)": -1 and 1 mean none.
inline bool HasLibraryFilter(int libraryId) { return libraryId != -1 && libraryId != 1; }

class TAlbumProperties {
public:
    explicit TAlbumProperties(TMerge& merge) : m_merge(merge) {}
    virtual ~TAlbumProperties() = default;

    int AlbumID = -1, ArtistID = -1, FolderID = -1, LibraryID = -1;
    QString MBID, DGID;
    bool Ambiguous = false;
    QString Name, LoadedName;
    QString AlbumArtist;
    QString Comment;
    bool Reviewed = false, Complete = false;
    int DiscEntry = 0; // 0 "(Einzel-CD)", else the disc number
    TPropertyField Year, OrgYear, Genre;
    bool RefreshNeeded = false;

    // Raises "invalid albumid, cnt=N" unless exactly one row exists.
    void Load(int albumId, int libraryId);
    QString SumsSQL() const;
    static TPropertySums ReadSums(TDebugAdoQuery& q);
    // The name after choosing a disc entry (0 single disc).
    static QString NameWithDisc(const QString& name, int entry);
    // Fills an empty name; true when it did.
    bool CheckName();
    // Writes the changes as previews; false keeps the dialog open.
    virtual bool Apply();
    // Title rows changed by the last apply.
    int TitlesChanged = 0;
    std::function<void(int position, int maximum)> OnProgress;

protected:
    TMerge& m_merge;
};

// The album count text of a list of album names ("2", "1 Album, 2 CDs").
QString AlbumCountText(const QStringList& albumNames);
// The same text from n albums on m discs ("1 Album, 2 CDs"; just n when equal).
QString AlbumCountText(int albums, int discs);

class TArtistProperties {
public:
    explicit TArtistProperties(TMerge& merge) : m_merge(merge) {}

    int ArtistID = -1, FolderID = -1, LibraryID = -1;
    QString Name, Genre, Comment, MBID, DGID;
    bool ForceGenre = false, ForceSampler = false, Reviewed = false, Ambiguous = false;
    int LibID = -1; // the library new titles join, -1 none
    // Loaded values.
    QString LoadedName, LoadedGenre, LoadedComment;
    bool LoadedForceGenre = false, LoadedForceSampler = false, LoadedReviewed = false;
    int LoadedLibID = -1;
    bool RefreshNeeded = false;

    void Load(int artistId, int folderId, int libraryId);
    QString AlbumCountSQL() const;
    QString SumsSQL() const;
    // The refusal text, or empty after a successful apply.
    QString Apply();

private:
    TMerge& m_merge;
};

// Every playlist that holds a preview title or a title of the folder gets
// a preview copy, so that the commit rewrites it. Logs "Checking changed playlists...".
void DeleteFolderMetadata(TMerge& merge, int folderId);

// The album condition of a group node: ids in one list, or chunks of 800.
QString AlbumIdCondition(const QList<int>& albumIds);

class TFolderProperties {
public:
    explicit TFolderProperties(TMerge& merge) : m_merge(merge) {}

    int FolderID = -1, LibraryID = -1;
    QString Condition;
    QString Name, LoadedName;
    QString Mask; // empty: the settings' default
    bool Sampler = false, IncludeArtist = false, IncludeAlbum = false, Subcategories = false;
    bool Userdefined = false;
    QString MaskPath;
    bool SamplerLocked = false; // a compilation folder stays one; folder 1 never becomes one
    bool ReadOnly = false;
    bool RefreshNeeded = false;
    // Asked before more than 200 committed titles go into preview.
    std::function<bool(int titles)> ConfirmManyTitles;

    // folderId -1: the root; condition: an album condition (AlbumIdCondition) or empty.
    void Load(int folderId, int libraryId, const QString& condition = QString());
    QString AlbumNamesSQL() const;
    QString SumsSQL() const;
    static TPropertySums ReadSums(TDebugAdoQuery& q);
    // The refusal text ("Name darf nicht leer sein!"), or empty.
    QString Apply();
    // A user mask from the path-mask dialog, stored with a trailing "/".
    void SetUserMask(const QString& cleanedMask);

private:
    TMerge& m_merge;
};
