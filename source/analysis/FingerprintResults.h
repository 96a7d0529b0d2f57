#pragma once
// The fingerprint result review without windows: loading the titles with a
// pending identification result and their cached answers into the model of
// FingerprintData.h, choosing one candidate per file, classifying the files,
// the album mode, the user's choices and edits, and writing the choices into
// the library as preview changes through a merge engine of its own.
//
// The result window presents this object; mmkcli drives it the same way.
// Main thread only (the main connection).
#include "analysis/FingerprintData.h"
#include "core/ColumnIds.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class TMerge;

// The columns of the result window's file list. The new values (title to
// year) are the ones applying would write and the only editable cells; the
// original values (the "(Org.)" columns) are the file's current tags.
enum class TFPFileColumn : int {
    State = 0,
    FileName = 1,
    Title = 2,
    Artist = 3,
    Album = 4,
    TrackNumber = 5,
    Genre = 6,
    Year = 7,
    Duration = 8,
    Folder = 9,
    OrgTitle = 10,
    OrgArtist = 11,
    OrgAlbum = 12,
    OrgTrackNumber = 13,
    OrgGenre = 14,
    OrgYear = 15,
};

// Between the column numbers as the list passes them and their names.
constexpr TFPFileColumn FPFileCol(int column) { return ColumnOf<TFPFileColumn>(column); }

constexpr int FPFileColumnCount = ColId(TFPFileColumn::OrgYear) + 1;
// Title to year: the new values, which an edit of the cell changes.
constexpr bool FPNewValueColumn(int column)
{
    return column >= ColId(TFPFileColumn::Title) && column <= ColId(TFPFileColumn::Year);
}

// What "Änderungen übernehmen..." takes over (the apply options dialog's boxes).
struct TFPApplyOptions {
    bool SelectedOnly = false;
    bool CheckedOnly = false;
    bool AlwaysUseFolder = false;
    bool UseYear = true;
    bool UseGenre = true;
    bool UseTrackNumber = true;
    bool UseTitle = true;
    bool UseAlbum = false;
    bool UseArtist = true;
};

// The choices of the apply options dialog, kept under "Storage\FPResult" of
// the database-backed settings store.
struct TFPStoredOptions {
    bool UseTitle = true;
    bool UseArtist = true;
    bool UseAlbum = false;
    bool UseGenre = true;
    bool UseYear = true;
    bool UseTrackNumber = true;
    bool AlwaysUseFolder = false;
    bool RenA1 = true; // as chosen in the list
    bool RenA2 = false; // all titles into an album of their artist (SamplerName)
    bool RenA3 = false; // all titles into one compilation (SamplerName2 in SamplerFolder)
    QString SamplerName;
    QString SamplerName2;
    int SamplerFolder = 2;

    TFPStoredOptions();
    void Load();
    void Save() const;
    // By the setting's name (UseTitle … RenA3); false for an unknown name.
    bool Set(const QString& name, bool value);
    // The boxes as ApplyResults takes them.
    TFPApplyOptions ApplyOptions(bool selectedOnly, bool checkedOnly) const;
};

// Which rows "Änderungen übernehmen..." processes.
enum class TFPRowChoice { All, Selected, Checked };

// What an apply reports back to its caller (the window or the driver).
struct TFPApplyHooks {
    std::function<void(const QString& text)> Status;
    std::function<void(int position, int maximum)> Progress;
    // True when the user pressed "Abbrechen"; asked after each file.
    std::function<bool()> Cancelled;
    // A row whose write failed stays in the list; the text says why.
    std::function<void(fpdata::TFileItem* file, const QString& error)> Failed;
};

class TFingerprintResults {
public:
    TFingerprintResults();
    ~TFingerprintResults();
    TFingerprintResults(const TFingerprintResults&) = delete;
    TFingerprintResults& operator=(const TFingerprintResults&) = delete;

    fpdata::TFileList Files;

    // ---- loading (the pending results of the library) -------------------------------------
    // Rebuilds the model. allPending false: only the titles of the last search
    // (fpchk = 1). The scope is kept for Reload.
    void LoadResults(bool allPending);
    void Reload() { LoadResults(m_allPending); }
    bool AllPending() const { return m_allPending; }
    // The rows read per query page (the window's loader reads 200,000).
    int PageSize = 200000;
    bool AlbumMode = false;
    // The state filter: comma-separated states, empty when off. Only numbers
    // are kept.
    void SetFilter(const QString& states);
    QString Filter() const { return m_filter; }
    bool FilterActive() const { return !m_filter.isEmpty(); }
    // Rows of the file list: the files that pass the filter and have not
    // left the list (applied, deleted or written).
    QList<fpdata::TFileItem*> Rows() const;
    // A row is hidden when its file was removed, or marked for deletion while
    // hideDeleted is on.
    static bool RowHidden(const fpdata::TFileItem& f, bool hideDeleted);
    // The files' current values (the "(Org.)" columns) read again from the
    // library by their title ids after a change elsewhere; the lookup's
    // answers and the user's choices stay. True when anything changed.
    bool RefreshCurrentValues();
    // "Keine Datensätze", "1 Datensatz", "%1.0n Datensätze".
    static QString RowCountText(int rows);
    static bool IsAlbumType(const QString& type, bool strict);
    static bool IsSingleType(const QString& type, bool strict);

    // ---- the user's choices --------------------------------------------------------------
    // Appends a candidate with these values, selects it and ticks the file.
    int AddCandidate(fpdata::TFileItem* file, const QString& artist, bool hidden, int folderId, const QString& trackNumber,
                     const QString& title, const QString& album);
    // The candidate at index becomes the file's choice; false for a bad index.
    bool TakeCandidate(fpdata::TFileItem* file, int index);
    // A new-value column of the file list (title, artist, album, number,
    // genre, year): each file gets a hidden candidate with that value.
    // Other columns change nothing.
    void EditColumn(const QList<fpdata::TFileItem*>& files, int column, const QString& text);
    void RestoreOriginalValues(const QList<fpdata::TFileItem*>& files, bool artist, bool album, bool number, bool title);
    void AssignAlbumToRows(const QList<fpdata::TFileItem*>& files, bool asCompilation, int folderId, const QString& name);
    // puidstate -1 for each file, which leaves the list hidden.
    void RemoveFiles(const QList<fpdata::TFileItem*>& files);
    // Removes the files whose choice equals their tags (title and artist;
    // with the album in expert mode); their ids.
    QList<int> RemoveMatching(const QList<fpdata::TFileItem*>& files, bool expertMode);
    void SetMarkedForDeletion(const QList<fpdata::TFileItem*>& files, bool marked);
    // The modified mark: set by every choice and edit, cleared by loading and applying.
    bool Modified = false;

    // ---- applying --------------------------------------------------------------------------
    TMerge& Merge();
    // Folders of the merge engine for normal albums and compilations, read
    // from FPRFolder and FPRSampler (1 and 2 when unreadable).
    void ReadDefaultFolders();
    void WriteDefaultFolders();
    // Writes the choices of the rows (in list order) as preview changes. The
    // caller keeps one savepoint open around the whole run (the explorer's);
    // nothing here commits. Rows written, deleted or removed leave the list.
    void ApplyResults(const QList<fpdata::TFileItem*>& rows, const TFPApplyOptions& options, const TFPApplyHooks& hooks = {});
    // The command "Änderungen übernehmen..." after its dialog: the common
    // album choice of the options, then ApplyResults over the rows (all
    // rows of the list, the selected ones or the ticked ones).
    void ApplyCommand(const TFPStoredOptions& options, TFPRowChoice rows, const QList<fpdata::TFileItem*>& selected,
                      const TFPApplyHooks& hooks = {});
    // Album of that name of the artist (folderId -1: outside the system
    // folders), else a compilation of that name.
    bool FindExistingAlbum(int artistId, const QString& name, int& folderId, bool& compilation, int& albumId);
    void LoadCompilationAlbumNames();
    // Known compilation names (upper-cased) with their folders.
    const QHash<QString, int>& CompilationAlbumNames() const { return m_compilations; }
    bool ResultsWritten = false;
    int Changes = 0;
    // Files that failed in the last apply, with the reason.
    QList<QPair<int, QString>> LastFailures;

    bool IsAlbumStopWord(const QString& name);

private:
    void FinishFile(fpdata::TFileItem* file);
    void ChooseAlbum(fpdata::TFileItem* file);
    void Classify(fpdata::TFileItem* file);
    void RunAlbumMode();
    void ApplyOne(fpdata::TFileItem* file, const TFPApplyOptions& o);
    bool SamplerFolderCached(int folderId);
    int KnownCompilationFolder(const QString& name) const;

    bool m_allPending = false;
    QString m_filter;
    QSet<fpdata::TFileItem*> m_leftList;
    std::unique_ptr<TMerge> m_merge;
    QHash<QString, int> m_compilations;
    bool m_compilationsLoaded = false;
    QHash<int, bool> m_samplerFolders;
    QSet<QString> m_mbidWritten;
};
