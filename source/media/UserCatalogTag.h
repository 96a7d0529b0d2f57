#pragma once
// Tagging from the user catalog: the titles of one library album get the
// names, artists, numbers, genres and years of an album found in the table
// usercatalog, and are saved under one album name through the merge engine
// (previews until the library is committed). The window shows and edits
// this state; everything it does is an operation here.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct TCatalogTitle {
    int TitleID = -1;
    int ArtistID = -1;
    int AlbumID = -1;
    int FolderID = -1;
    QString Title;
    QString Artist;
    QString Genre;
    QString FileName;
    int TrackNumber = 0;
    int Year = 0;
    // Day fraction; -1 unknown.
    double Duration = -1;
    bool Checked = true;
};

struct TCatalogAlbum {
    // The catalog album's name, with the disc token and number for discs
    // after the first (or a nameless disc).
    QString DisplayName;
    QString Artist;
    QString Genre;
    int Year = 0;
    QList<TCatalogTitle> Tracks;
    // The entry of the album list: name, " (", artist, ")".
    QString ListText() const { return DisplayName + QStringLiteral(" (") + Artist + QLatin1Char(')'); }
};

class TUserCatalogTagger {
public:
    // The catalog has rows (the window hides its search otherwise).
    static bool CatalogHasRows();
    // The live main titles of a library album, by track number.
    static QList<TCatalogTitle> TitlesOfAlbum(int albumId, QString* albumName = nullptr);

    void LoadTracks(const QString& albumName, const QList<TCatalogTitle>& titles);
    // The albums found, sorted by their list text; 0 when none.
    int Search(const QString& text);
    // Gives the working titles the catalog album's values.
    void ApplyAlbum(int index);
    // Every working title back to its original; the album name too.
    void Reset();
    // Checks every title whose duration is above 0 and unchecks the rest.
    void CheckAll();
    void UncheckAll();
    void SetArtistForAll(const QString& artist);
    // The first check that fails, as the message the window shows; empty
    // when saving may go on.
    QString Validate() const;
    // Saves the checked titles; raises on the first failure (the titles done
    // so far stay changed).
    void Save(const std::function<void(int position, int maximum)>& progress = {});

    QList<TCatalogTitle> Originals;
    QList<TCatalogTitle> Working;
    QList<TCatalogAlbum> Albums;
    QString AlbumName;
    QString OriginalAlbumName;
    bool RefreshRequired = false;
};
