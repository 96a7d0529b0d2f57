#pragma once
// Sorts the titles of a compilation into the albums of their own artists:
// candidates from the library and from MusicBrainz, scored, laid out for the
// review dialog, and the titles moved through the merge engine.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TMerge;
class TTrackList;
class TAlbumList;

// One entry of a candidate list: "name\t (score%)" and a folder id.
struct TSamplerCandidate {
    QString Text;
    int Folder = 1;
};
using TSamplerCandidates = QList<TSamplerCandidate>;

// The two searches the resolver needs of MusicBrainz; tests hand in recorded
// answers.
class TSamplerOnlineSource {
public:
    virtual ~TSamplerOnlineSource() = default;
    virtual bool SearchTrack(const QString& title, int limit, TTrackList& list) = 0;
    virtual bool FindAlbumsOfRecording(const QString& artist, const QString& title, int limit, TAlbumList& list) = 0;
};
std::unique_ptr<TSamplerOnlineSource> CreateMusicBrainzSamplerSource();

class TResolveSampler {
public:
    static constexpr int DefaultFolder = 1;
    static const QString Separator; // "----------"

    TResolveSampler();
    ~TResolveSampler();

    bool UseMusicBrainz = true;
    bool Cancelled = false;
    bool FolderRun = false;
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void()> ProcessEvents;
    // The online source; none disables the web look-ups.
    std::unique_ptr<TSamplerOnlineSource> Online;

    void Cancel() { Cancelled = true; }
    void ResolveAlbum(int albumId);
    void ResolveFolder(int folderId);
    void AssignAll();
    // Empty names mean the best candidate; folder -1 the default folder.
    void AssignTitle(int index, const QString& artistName, int folderId, const QString& albumName);

    int Count() const { return int(m_titles.size()); }
    QString Title(int i) const { return m_titles.at(i); }
    int TrackID(int i) const { return m_trackIds.at(i); }
    QString TitleArtist(int i) const { return m_artists.at(i); }
    TSamplerCandidates& AlbumCandidates(int i) { return m_albums[i]; }
    TSamplerCandidates& ArtistCandidates(int i) { return m_artistCandidates[i]; }
    int TargetFolder(int i) const { return m_folders.at(i); }
    void SetTargetFolder(int i, int folder) { m_folders[i] = folder; }

    // ---- scoring and layout, shared with the review dialog --------------
    static QString EntryText(const QString& name, int score);
    // The digits between "\t (" and "%"; 0 without.
    static int EntryScore(const QString& text);
    // The text before the tab, trimmed; fallback without a tab.
    static QString EntryName(const QString& text, const QString& fallback);
    // The service's score divided for each release-type word, halves to even.
    static int ReleaseScore(int searchScore, const QString& releaseType);
    // Over 5 entries: the first 3 (5 over 8), the separator, all sorted.
    static void LayoutArtists(TSamplerCandidates& list);
    // Over 5 entries: the 3 (5 over 8) best, the separator, all sorted.
    static void LayoutAlbums(TSamplerCandidates& list);
    // The first entry with the highest score; -1 for an empty list.
    static int BestIndex(const TSamplerCandidates& list);
    bool IsVariousArtists(const QString& name) const;

    // The library albums of an artist with their best title match.
    TSamplerCandidates SearchLibrary(int artistId, const QString& title, bool& found);
    // Other titles of that name: their albums and artists.
    void SearchSameTitle(int trackId, const QString& title, TSamplerCandidates& albums, TSamplerCandidates& artists);
    // Releases of recordings of that title; artists filled for various-artists titles.
    TSamplerCandidates OnlineCandidates(const QString& title, const QString& artist, double duration,
                                        TSamplerCandidates& artists);

private:
    void AssignRange(int from, int to);
    void Assign(int index, QString artist, QString album, int folder);
    bool FolderIsSampler(int folder);

    std::unique_ptr<TMerge> m_merge;
    QStringList m_titles;
    QList<int> m_trackIds;
    QStringList m_artists;
    QList<TSamplerCandidates> m_albums;
    QList<TSamplerCandidates> m_artistCandidates;
    QList<int> m_folders;
    QMap<int, bool> m_samplerFolders;
};
