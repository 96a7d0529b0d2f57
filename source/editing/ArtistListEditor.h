#pragma once
// The headless editor beneath the additional-artists dialog: the ordered list
// of further artists of a title (new, change, delete, move, split of a
// combined main-artist text), saved as preview rows of MoreArtists. Track
// mode writes to the library (inside the explorer's edit transaction, or a
// savepoint of its own without one); list mode edits a caller's list only.
#include "database/AdditionalArtists.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TMP3Explorer;
class TRunLevel;

class TArtistListEditor {
public:
    TArtistListEditor();
    ~TArtistListEditor();
    TArtistListEditor(const TArtistListEditor&) = delete;
    TArtistListEditor& operator=(const TArtistListEditor&) = delete;

    // Track mode: loads the title's texts and its list (the row state the
    // explorer shows, or the undeleted rows without one). Raises for a
    // missing title.
    void EditTrack(int trackId, TMP3Explorer* explorer, int rowState = 0);
    // List mode: the caller's list, nothing is written.
    void EditList(const QString& mainArtist, const QString& album, TAdditionalArtistList* list, const QString& title);

    QString Title, Album, MainArtist;
    // Split the main artist at "," and "/" as well (off: "AC/DC" stays one).
    bool AllowLists = false;
    bool ListMode() const { return m_external != nullptr; }
    bool Modified() const { return m_modified; }
    bool Saved() const { return m_saved; }
    bool SplitDone() const { return m_splitDone; }
    int TrackId() const { return m_trackId; }

    TAdditionalArtistList& List() { return m_external ? *m_external : *m_own; }
    // The lines of the list box: the trimmed names in sort order.
    QStringList Lines();
    // The display text behind the main artist (" feat. B, C").
    QString FeaturingText();

    // The entries of the separator box of the entry dialog.
    static QStringList SeparatorEntries();
    // " " + separator, or empty for "" and ",".
    static QString AttributeOf(const QString& separator);

    void SetMainArtist(const QString& text);
    bool CanSplit() const;
    // Splits the main artist: it keeps the first part, the others become
    // entries. Returns the number of entries added.
    int Split();
    void NewArtist(const QString& name, const QString& separator);
    void ChangeArtist(int line, const QString& name, const QString& separator);
    void DeleteArtist(int line);
    // False when the line is already first (up) or last (down).
    bool MoveUp(int line);
    bool MoveDown(int line);

    // Writes the list to the titles (the one title when the list is empty).
    void Save(const QList<int>& trackIds = {});
    // Undoes what the editor wrote since it opened its rollback point.
    void Rollback();

    // Titles between the renewals of the explorer's transaction.
    int RenewEvery = 500;

private:
    void OpenTransaction();
    void Renumber();
    void MarkModified();
    int ArtistIdOf(const QString& name);

    int m_trackId = -1;
    TMP3Explorer* m_explorer = nullptr;
    std::unique_ptr<TAdditionalArtistList> m_own;
    TAdditionalArtistList* m_external = nullptr;
    std::unique_ptr<TRunLevel> m_savepoint;
    bool m_pending = true;
    bool m_modified = false;
    bool m_saved = false;
    bool m_splitDone = false;
};
