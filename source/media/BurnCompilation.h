#pragma once
// The list of files to burn, as the burn compilation editor shows it: entries
// come from files (play lists expanded), library titles and track records;
// they are moved, deleted and copied as text. After every change the list is
// stored in the settings store (Settings/CD/Compilation) and handed in full
// to the burn object. The editor window presents it; positions are indexes.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TCDBurn;
class TMP3Item;

struct TBurnEntry {
    QString FileName;
    QString Artist;
    QString Album; // not stored
    QString Title;
    double Duration = -1.0; // days; -1 when unknown
    qint64 Size = 0;
    bool IsAudio = false;
};

// Where an addition or move goes relative to a reference entry.
enum TBurnInsertMode : int { BurnInsertAbove = 1, BurnInsertOn = 2, BurnInsertBelow = 3 };

class TBurnCompilation {
public:
    explicit TBurnCompilation(TCDBurn* burn = nullptr) : m_burn(burn) {}
    void SetBurn(TCDBurn* burn) { m_burn = burn; }
    TCDBurn* Burn() const { return m_burn; }

    const QList<TBurnEntry>& Entries() const { return m_entries; }
    int Count() const { return int(m_entries.size()); }

    // Additions before (modes 1 and 2) or after (mode 3) the reference entry;
    // at the end when ref is -1. They answer the indexes of the new entries.
    QList<int> AddFiles(const QStringList& files, int ref, int mode);
    QList<int> AddEntries(const QList<TBurnEntry>& entries, int ref, int mode);
    QList<int> AddTracks(const QList<const TMP3Item*>& tracks, int ref, int mode);
    // The library titles with these ids (the first 1,001 of them), ordered by
    // artist, album and track number.
    QList<int> AddTrackIDs(const QList<int>& ids, int ref, int mode);

    // Moves the selected entries before or after ref (after the last entry
    // when ref is -1), keeping their order; answers their new indexes.
    QList<int> MoveEntries(const QList<int>& selected, int ref, int mode);
    // One place up or down, relative to the first selected entry; nothing
    // when there is no neighbour in that direction.
    QList<int> MoveSelected(const QList<int>& selected, bool up);
    // Removes the selected entries; answers the index of the entry to focus
    // afterwards (the first unselected one after focused, else before it), or
    // -1 when none is left.
    int DeleteEntries(const QList<int>& selected, int focused);
    void Clear();

    // "Nr.\tTitel\tInterpret\tDauer\t" and a line per entry; empty for an
    // empty list.
    QString ClipboardText() const;

    // Writes the settings store and refills the burn object's list.
    void Save();
    // Reads the settings store, then stores the list anew (so values of a
    // former longer list go).
    void Load();

    // The entry for a file, from its tags (a file that cannot be read is a
    // non-audio entry of unknown duration).
    static TBurnEntry ReadFile(const QString& file);
    // Expands play lists (M3U, M3U8, PLS) into their entries, in place.
    static QStringList ExpandPlaylists(const QStringList& files);
    // The play-list reader; the player's play-list files replace the default.
    static void SetPlaylistReader(std::function<QStringList(const QString& playlist)> reader);

    static const QString RegistryKey;

private:
    int InsertIndex(int ref, int mode) const;
    QList<TBurnEntry> m_entries;
    TCDBurn* m_burn = nullptr;
};
