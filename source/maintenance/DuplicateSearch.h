#pragma once
// The duplicate search: library titles that share a file checksum (mode 0)
// or an acoustic fingerprint id (mode 1), one group per shared value, groups
// in ascending key order and titles within a group in folder order. Also the
// marking rule that picks the one title of a group to keep, the duration
// filter of the fingerprint mode and the status counts of missing checksums.
//
// Headless; every value reaches SQL bound.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// Names: the same artist and the same title name (case aside), with the
// duration filter always on.
enum class TDupMode { Checksum = 0, Fingerprint = 1, Names = 2 };

// One title of a group, as the search reads it. Lyrics and BPM are not read:
// whatever writes a title back from this record must leave them alone.
struct TDupTitle {
    int TrackId = -1;
    qint64 RowId = -1;
    int ArtistId = -1, AlbumId = -1, FolderId = -1;
    QString FileName, Title, ArtistName, AlbumName, AlbumArtist, FolderName;
    QString Genre, Comment, Composer, Conductor, Orchestra, FileType;
    int DiscNumber = 0, DiscCount = 0, AlbumTrackCount = 0, TrackNumber = 0;
    int Bitrate = 0, EstimatedBitrate = 0, SampleRate = 0, Frequency = 0, ChannelMode = 0, Quality = 0;
    int Rating = 0, Year = 0, OrigYear = 0, PicCount = 0;
    bool IsVBR = false, HasReplayGain = false;
    qint64 FileSize = 0;
    double Duration = 0; // day fraction
    double FileDate = 0;
    double TrackGain = 0, AlbumGain = 0;
    bool Accepted = false;
    bool Compilation = false; // from the title's library folder, not the album row
    bool AlbumComplete = false, AlbumReviewed = false;
    QString AlbumMbId;
    QByteArray Puid, Md5Sum;
    bool Marked = false;

    double Seconds() const { return Duration * 86400.0; }
};

struct TDupGroup {
    QByteArray Key;
    QList<TDupTitle> Titles;
};

// Restricts the search to keys that occur in one album, artist or folder
// (all -1: the whole library).
struct TDupRestriction {
    int AlbumId = -1, ArtistId = -1, FolderId = -1;
    bool IsSet() const { return AlbumId >= 0 || ArtistId >= 0 || FolderId >= 0; }
};

struct TDupSearchOptions {
    TDupMode Mode = TDupMode::Checksum;
    bool HideAccepted = true;
    bool SuppressSampler = false;
    bool HideDurationDiff = false; // fingerprint mode only
    QSet<int> ExcludedFolders{3};  // the trash folder by default
    TDupRestriction Restriction;
};

struct TDupStatusCounts {
    qint64 WithKey = 0, Missing = 0, Unidentifiable = 0;
    qint64 Total() const { return WithKey + Missing + Unidentifiable; }
};

// The search dialog's four texts. The file-name mask is a shell pattern
// (case aside); the others match when contained in the value or when they
// match it as a wildcard pattern. Empty masks pass.
struct TDupSearchMasks {
    QString FileName, Artist, Album, Title;
    // Upper-cases the texts; a file-name text without "*", "?", "/", "\\"
    // and ":" is enclosed in "*".
    static TDupSearchMasks FromInput(const QString& fileName, const QString& artist, const QString& album, const QString& title);
    bool IsEmpty() const { return FileName.isEmpty() && Artist.isEmpty() && Album.isEmpty() && Title.isEmpty(); }
    bool Matches(const TDupTitle& t) const;
};

// A result of the fingerprint recognition, read from its cache.
struct TDupCandidate {
    QString Artist, Album, Title, Genre;
    int TrackNumber = 0, Year = 0;
    double Duration = 0;
    QString Caption;
};

class TDupSearch {
public:
    // True when the library holds the fingerprint store (the puidcache table
    // and the title's puid column); otherwise the fingerprint mode is off and
    // reason says why.
    static bool FingerprintModeAvailable(QString* reason = nullptr);

    // Reads the groups. Raises on database errors; a fingerprint search
    // without the store raises with the reason.
    static QList<TDupGroup> Read(const TDupSearchOptions& options, const std::function<void(int, int)>& progress = {});

    // The library values of the groups' titles read again by their ids (no
    // search runs): each title keeps its group, its place and its mark; a
    // title that left the library (deleted, or no longer a main row) leaves
    // its group, and groups of fewer than two titles go. True when anything
    // the window shows changed.
    static bool RefreshTitles(QList<TDupGroup>& groups, TDupMode mode);

    // Per group: titles whose duration lies more than 90 s from the mean of
    // the most frequent 180-second bucket (the greater bucket on a tie) are
    // dropped, then groups with fewer than two titles.
    static void RemoveDurationOutliers(QList<TDupGroup>& groups);

    // The bitrate a title counts with: VBR files count (1 + preferVBR/100)
    // times their bitrate.
    static int EffectiveBitrate(const TDupTitle& t, double preferVBR);
    // Marks every title of the group but the first one with the highest
    // effective bitrate.
    static void MarkDuplicates(TDupGroup& group, double preferVBR);
    // The setting PreferVBR (33 by default).
    static double PreferVBRSetting();

    static TDupStatusCounts CountStatus(TDupMode mode);

    // The recognition results cached for a fingerprint id, one per caption.
    static QList<TDupCandidate> RecognitionCandidates(const QByteArray& puid);
    // "Title (#3), Artist: A, Album: B (1999), Genre: G", long parts cut.
    static QString CandidateCaption(const TDupCandidate& c);

    // The key of a title row under the alias.
    static QString KeyExpr(TDupMode mode, const QString& alias);
    static QString AcceptedColumn(TDupMode mode)
    {
        return mode == TDupMode::Checksum ? QStringLiteral("md5sumaccepted") : QStringLiteral("puidaccepted");
    }
};
