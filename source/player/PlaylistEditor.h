#pragma once
// TPlaylistEditor: the model and controller of one playlist, as a flat Qt
// item model that any view can show (columns "Nr.", "Titel", "Dauer"). It
// keeps the entries with their display fields, the current and the queued
// next entry, shuffle play with its history, editing, the state file
// ("dump") that restores the list at the next start, a one-step undo, and
// loading and saving playlist files. Entries added as bare files are
// completed by a background tag reader.
//
// Focus, selection and the top row belong to the model, so that operations
// that work on "the selected entries" run without a view; a view mirrors
// them (SetFocusedNode, SetSelected, SetTopNode) and asks the roles below.
// Everything runs on the main thread.
//
// The implementation is split by idea: PlaylistEditor.cpp (model, entries,
// adding, playing), PlaylistEditorEdit.cpp (moving, removing, sorting,
// filtering, copying), PlaylistEditorFiles.cpp (opening, saving, the dump and
// undo files, the background read).
#include "core/ColumnIds.h"
#include "player/PlaylistEntry.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <random>
#include <vector>

class TBackGroundScanner;
class TMP3Item;
class TMerge;

// One entry: its record and the place-bound marks of the view.
struct TPENode {
    RPENodeData Data;
    // Stable while the entry lives; the background reader names entries by it.
    quint64 Key = 0;
    // Position in the list (kept current by the editor).
    int Row = -1;
    bool Selected = false;
    // Hidden by the quick filter.
    bool Hidden = false;
};
using PPENode = TPENode*;

// The model's columns by id: the entry's number, its display text, its
// duration.
enum class TPlaylistEditorColumn : int {
    Number = 0,
    Title = 1,
    Duration = 2,
};

// Between the ids as the views pass them (int) and their names; an id
// outside the table names no column.
constexpr TPlaylistEditorColumn PlaylistEditorCol(int id) { return ColumnOf<TPlaylistEditorColumn>(id); }
constexpr int PlaylistEditorColumnCount = ColId(TPlaylistEditorColumn::Duration) + 1;

// Where a drop lands relative to its target node.
enum class TDropMode { Above, OnNode, Below, Nowhere };

// The drag format of a playlist's entries: "EDITOR KEY KEY…", the dragging
// editor's address and the keys of the dragged entries in list order.
inline constexpr const char* kPlaylistNodesMime = "application/x-melomark-playlist";

class TPlaylistEditor : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        NodeKeyRole = Qt::UserRole + 1,
        // The current entry (drawn bold).
        IsCurrentRole,
        // False: the file was found missing (drawn grey).
        ExistsRole,
        IsQueuedRole,
        IsSelectedRole,
        IsHiddenRole,
        FileNameRole,
    };
    // Keys of sorting and removing duplicates: 0 artist, album, title; 1
    // album, title; 2 title; 3 file name without folder; 4 full file name.
    enum { KeyTags = 0, KeyAlbumTitle = 1, KeyTitle = 2, KeyFileName = 3, KeyFullPath = 4 };

    using TPositionCallback = std::function<void(TMP3Item* item, int position, double total, double before, int count)>;

    // hostName: empty for the main window's editor, else the name of the
    // hosting window (it makes the state files distinct). A persistent editor
    // restores its dump now and writes it when it is destroyed.
    TPlaylistEditor(const QString& hostName, bool persistent, TPositionCallback onPosition = {}, QObject* parent = nullptr);
    ~TPlaylistEditor() override;

    // ---- The item model ------------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

    // ---- Fields --------------------------------------------------------------
    QByteArray DumpPrefix;
    // Modification time of the playlist file when it was loaded or saved.
    double PlaylistFileTime = 0;
    TBackGroundScanner* Scanner = nullptr;
    PPENode ScanCursor = nullptr;
    std::unique_ptr<TMP3Item> CurrentItem;
    PPENode CurrentNode = nullptr;
    bool Playing = false;
    std::function<void(const QString& fileName, TMP3Item* item, bool flag)> OnPlay;
    QString PlaylistFileName;
    std::function<void(TPlaylistEditor* editor)> OnChanged;
    bool Changed = false;
    TPositionCallback OnPosition;
    QString LastPlaylistFileName;
    // The host's engine (not owned): registers playlist files as metadata rows.
    TMerge* Merge = nullptr;
    int ScanRetries = 0;
    std::function<void(const QString& name)> OnPlaylistName;
    bool Shuffle = false;
    QList<PPENode> ShuffleHistory;
    PPENode QueuedNext = nullptr;
    std::function<void(TPlaylistEditor* editor)> OnBeforeOpen;
    QString DisplayMask;
    bool Creating = false;
    bool Persistent = false;
    PPENode LastInsertedNode = nullptr;

    // What the hosts give in place of the explorer and the main window:
    // the playback filter (genre, rating 0..100; unset: every entry plays),
    // the toggle "Aktuell laufenden Titel anzeigen", the Undo action, the
    // file dialogs, the clipboard and the view's scrolling.
    std::function<bool(const QString& genre, int rating)> PlaybackFilter;
    std::function<bool()> ShowPlayingEntry;
    std::function<void(bool available)> OnUndoAvailable;
    std::function<QString()> AskOpenFileName;
    std::function<QString(const QString& suggestion)> AskSaveFileName;
    std::function<void(const QString& text)> SetClipboardText;
    std::function<void(PPENode node)> ScrollIntoView;

    // ---- Wiring --------------------------------------------------------------
    void SetOnChanged(std::function<void(TPlaylistEditor*)> cb) { OnChanged = std::move(cb); }
    void SetOnPosition(TPositionCallback cb) { OnPosition = std::move(cb); }
    void SetMerge(TMerge* merge) { Merge = merge; }
    void SetShuffle(bool value);
    void SetDisplayMask(const QString& mask);
    // 0: each choice is seeded from the clock; else a fixed sequence.
    void SetRandomSeed(quint64 seed);

    // ---- Entries and view state ----------------------------------------------
    int Count() const { return int(m_nodes.size()); }
    PPENode NodeAt(int row) const;
    PPENode NodeByKey(quint64 key) const { return m_byKey.value(key, nullptr); }
    PPENode First() const { return m_nodes.empty() ? nullptr : m_nodes.front().get(); }
    PPENode Last() const { return m_nodes.empty() ? nullptr : m_nodes.back().get(); }
    PPENode Next(PPENode node) const { return node ? NodeAt(node->Row + 1) : nullptr; }
    PPENode Previous(PPENode node) const { return node ? NodeAt(node->Row - 1) : nullptr; }
    PPENode FocusedNode() const { return m_focused; }
    void SetFocusedNode(PPENode node);
    PPENode TopNode() const { return m_top; }
    void SetTopNode(PPENode node) { m_top = node; }
    void SetSelected(PPENode node, bool selected);
    void ClearSelection();
    QList<PPENode> SelectedNodes() const;
    int SelectedCount() const;
    // Clears the selection, focuses and selects the node (nil: the first entry), notifies.
    void FocusNode(PPENode node);
    QString FormatEntry(const QString& fileName, const QString& artist, const QString& album, const QString& title) const;

    // ---- Adding (each returns the node its Part names) ---------------------------
    PPENode AddFile(const QString& fileName);
    PPENode AddFileAsNext(const QString& fileName);
    PPENode AddFileAfterFocused(const QString& fileName);
    PPENode AddFiles(const QStringList& names);
    PPENode AddFilesAsNext(const QStringList& names);
    // The explorer's selected library records (null entries are skipped).
    PPENode AddSelectedFromExplorer(const QList<const TMP3Item*>& records, PPENode target, TDropMode mode);
    // The titles of the explorer's track-list selection (at most 1001).
    PPENode AddTracksFromDatabase(const QList<int>& trackIds, PPENode target, TDropMode mode);
    // Copies of another editor's selected entries.
    PPENode DropFromPlaylist(const QList<RPENodeData>& entries, PPENode target, TDropMode mode);
    PPENode DropFiles(const QStringList& names, PPENode target, TDropMode mode);

    // ---- Playing ------------------------------------------------------------------
    TMP3Item* GetFocusedItem();
    TMP3Item* GetNextItem(bool stopAtEnd);
    TMP3Item* GetPreviousItem();
    PPENode GetInsertNode() const;
    void SetNextNode(PPENode node);
    void PlayFocusedAsNext();
    void PlayNode(PPENode node);
    // Makes node the current entry (the next title follows it) and loads it;
    // nullptr when it cannot be loaded.
    TMP3Item* MakeCurrent(PPENode node);
    void MarkPlaying();
    void ClearPlaying();
    void ClearCurrent();
    bool LoadItem(PPENode node);
    double GetDurationBefore(PPENode node) const;
    void GetFileList(QStringList& list) const;
    PPENode GetRandomNode(bool stopAtEnd);

    // ---- Editing (PlaylistEditorEdit.cpp) -----------------------------------------
    void MoveSelectedToTop();
    void MoveSelectedToEnd();
    void MoveSelected(PPENode target, TDropMode mode);
    void RemoveSelected();
    void RemoveMissingFiles();
    void RemoveDuplicates(int key, bool selectedOnly);
    void Sort(int key, bool selectedOnly);
    void Randomize(bool selectedOnly);
    void QuickFilter(const QString& text);
    bool NewPlaylist();
    void SaveUndo();
    void Undo();
    void SetChanged(bool value);
    // The clipboard texts (tab-separated, CR LF); empty for an empty list.
    QString ClipboardText() const;
    QString ClipboardTextLong() const;
    void CopyToClipboard();
    void CopyToClipboardLong();
    // -1, 0, 1 by a key; an entry without data sorts first.
    static int CompareNodes(int key, const RPENodeData* a, const RPENodeData* b);

    // ---- Files (PlaylistEditorFiles.cpp) ------------------------------------------
    bool OpenPlaylist(const QString& fileName, bool keepPosition);
    bool OpenPlaylistDialog(QString& fileName);
    bool SavePlaylist(bool askForM3U8);
    bool SavePlaylistAs();
    bool QuerySave(bool automatic);
    bool FileChangedOnDisk() const;
    bool CheckFileChanged();
    void SaveState(const QString& fileName = QString());
    void LoadDump(const QString& fileName);
    void OpenWithTextEditor();
    void StartScanner(PPENode node);
    void StopScanner();
    bool AllScanned() const;
    void SetPlaylistName(const QString& name);
    QString DumpFileName() const;
    QString UndoFileName() const;
    // The M3U (or, for ".pls", PLS) lines SavePlaylist writes.
    QStringList PlaylistLines() const;
    void NotifyPosition();

signals:
    // The quick filter hid or showed rows.
    void visibilityChanged();

private:
    PPENode insertEntry(int row, const RPENodeData& data);
    // Inserts the entries in their order from row on, with one row signal
    // for all of them (a view re-syncs once, not once per entry); selected:
    // the new entries come selected.
    QList<PPENode> insertBlock(int row, const QList<RPENodeData>& entries, bool selected = false);
    // The row where an insertion lands, as a drop onto target places its first entry.
    int insertRow(PPENode target, TDropMode mode) const;
    // Entries taken from the library or another editor in one block:
    // selected, the last focused, changed. Returns the first.
    PPENode takeEntries(PPENode target, TDropMode mode, const QList<RPENodeData>& entries);
    // Appends while the model is being reset (no row signals).
    void appendLoaded(const RPENodeData& data);
    void removeNode(PPENode node);
    void clearEntries();
    // Forgets every entry and every mark (inside a model reset).
    void dropEntries();
    void renumber(int from = 0);
    void repaint(PPENode node);
    void repaintAll();
    RPENodeData fileEntry(const QString& fileName) const;
    RPENodeData recordEntry(const TMP3Item& item) const;
    int randomIndex(int count);
    void scrollTo(PPENode node);
    void afterRemoval(const QList<PPENode>& removed);
    void writeDump(const QString& fileName);
    bool readDump(const QString& fileName, QList<RPENodeData>& entries, QList<int>& marks, QString& listName);
    void scannerNextItem(TBackGroundScanner* reader);
    void scannerItemDone(TBackGroundScanner* reader);
    void scannerDone();
    void registerPlaylist(const QString& fileName, bool committed);
    void markPreview(const QString& previousName, const QString& writtenName);

    std::vector<std::unique_ptr<TPENode>> m_nodes;
    QHash<quint64, PPENode> m_byKey;
    quint64 m_nextKey = 1;
    PPENode m_focused = nullptr;
    PPENode m_top = nullptr;
    quint64 m_seed = 0;
    std::mt19937_64 m_random;
    bool m_checkingFile = false;
    bool m_firstScanResult = true;
};
