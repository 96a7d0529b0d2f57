#pragma once
// Remaining-time estimates of long jobs from (progress, elapsed) samples, and
// the per-album statistics the folder scan of an import collects.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TCaseInsensitiveWideStringHashMap;

class TTimeEstimater {
public:
    struct TValue {
        double X = 0;
        double Y = 0;
    };

    TTimeEstimater();

    // n below 2 raises "MaxValueCount must be > 1". The ring starts over with
    // zero samples; the sample count stays.
    void SetMaxValueCount(int n);
    int MaxValueCount() const { return int(m_ring.size()); }
    void SetModel(int kind);
    void Reset();
    void AddValue(double x, double y);
    int GetValueCount() const { return m_count; }
    // The fitted line at x; 0 while fewer than 2 samples exist. Raises
    // EMelomark when all fitted samples share one progress value (no line
    // can be fitted; callers show no estimate then).
    double Evaluate(double x);
    // The estimated value at progress x. Raises "Invalid value, must be >= 0"
    // for a negative ratio of the newest progress to x.
    double GetEstimatedTime(double x);

    // Remaining time (total - elapsed, in days) rounded for display in steps
    // that grow coarser early in a job; pattern receives "HH:NN:SS" or "HH:NN".
    static double FormatTimeSpan(double elapsed, double total, QString* pattern = nullptr);

private:
    void fit();
    std::vector<TValue> m_ring;
    int m_count = 0;
    TValue m_first;
    int m_fitSize = 300;
    int m_model = 0;
    double m_a = 0;
    double m_b = 0;
    bool m_valueAdded = false;
    bool m_modelSet = false;
};

class TAlbumStatItem {
public:
    explicit TAlbumStatItem(const QString& key) : Key(key), AlbumName(key) {}
    QString Key;
    QString AlbumName;
    QString TagAlbum;
    int FileCount = 0;
    bool Flag = false;
    int Id = -1;
    // Sorted, without duplicates: artist ids as decimal text.
    QStringList ArtistIds;
    // In order of first appearance.
    QStringList TagArtists;
    // Sorted, without duplicates; each with the index of a tag artist.
    QList<QPair<QString, int>> Artists;

    void SetAlbumName(const QString& v) { AlbumName = v; }
    void SetTagAlbum(const QString& v) { TagAlbum = v; }
    void AddArtistId(int id);
    void AddArtist(const QString& name, int tagArtistIndex);
};

class TAlbumStatList {
public:
    TAlbumStatList();
    ~TAlbumStatList();
    TAlbumStatList(const TAlbumStatList&) = delete;
    TAlbumStatList& operator=(const TAlbumStatList&) = delete;

    // The item of the key (case-insensitive), created when missing.
    TAlbumStatItem* FindOrAdd(const QString& key);
    TAlbumStatItem* GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear();

private:
    std::vector<std::unique_ptr<TAlbumStatItem>> m_items;
    std::unique_ptr<TCaseInsensitiveWideStringHashMap> m_map;
};
