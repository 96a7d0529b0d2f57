#pragma once
// The rules that recompute the main window's action states from what is
// focused and selected (EnableActions), from the pending preview rows
// (UpdateCommitActions) and from the read-only mode (ApplyReadOnlyState).
// They read only the context handed to them, so the window, tests and
// benches feed them alike.
#include "settingsui/ActionState.h"

#include <functional>
#include <optional>

// The payload of a tree node or the node data of a list row.
struct TRuleNodeData {
    int FolderId = -1;
    int ArtistId = -1;
    int AlbumId = -1;
    bool Deleted = false;
    bool Preview = false;
    bool Sampler = false;
    bool Complete = false;
    bool FolderNode = false;
    bool ArtistReviewed = false;
    bool AlbumReviewed = false;
    bool IsAlbum() const { return AlbumId != -1; }
    bool IsArtist() const { return AlbumId == -1 && ArtistId != -1; }
};

// The focused list row's title.
struct TRuleTitle {
    bool Deleted = false;
    bool Protected = false;
};

struct TActionContext {
    bool ReadOnly = false;       // RO
    bool FileSystemView = false; // FS
    bool TreeActive = false;     // the active control is the tree
    bool TreeFocused = false;    // the tree has a focused node (TN)
    bool TreeFocusedIsTop = false;
    std::optional<TRuleNodeData> TreeData; // TD
    int FolderNodesOnPath = 0;             // folder nodes from TN up, TN counted
    bool ListFocused = false;              // LN
    std::optional<TRuleTitle> ListTitle;   // LN's title record
    TRuleNodeData ListData;                // LN's node data (its deleted flag: album or artist deleted)
    int ListSelected = 0;                  // LSel
    int ListSelectedPending = 0;           // of LSel, the titles with changes not yet committed
    int ExploreMode = 4;
    bool PlaylistPanelShown = false;
    bool PlaylistHasFileName = false;
    int PlaylistEntries = 0;
    int HighlightedLibrary = -1;
    bool AllLibrariesSelected = true;
    int LibraryCount = 0;
    bool PlayerFileLoaded = false;
    bool CDEditorExists = false;
    bool CDEditorHasFocused = false;
    bool CDBurnExists = false;
    int CDRecorders = 0;
    bool AlwaysSyncTree = false;
    // The external tools configured for artists, albums and titles: a tools
    // menu without one would open nothing.
    int ArtistTools = 1, AlbumTools = 1, TitleTools = 1;
    // Asks whether a folder is a sampler folder; may throw (folder gone).
    std::function<bool(int folderId)> IsSamplerFolder;
    // The one-time user-catalog probe: true when the catalog holds rows.
    std::function<bool()> UserCatalogHasRows;
};

// Keeps the one state EnableActions carries between calls.
struct TEnableMemory {
    bool UserCatalogChecked = false;
};

// E: a selection that may be edited.
bool EditableSelection(const TActionContext& c);

void EnableActions(TActionSet& set, const TActionContext& c, TEnableMemory& memory);
void ApplyReadOnlyState(TActionSet& set, const TActionContext& c);
void SetExportCaptions(TActionSet& set, int kind, bool fileSystemView);

// The pending-change counts, asked in order until one is above 0.
struct TCommitCounts {
    std::function<int()> Titles;
    std::function<int()> Albums;
    std::function<int()> Details;
    std::function<int()> Tags;
    std::function<int()> Folders;
};
// Commit, commit of the selection and rollback for pending changes or none
// (the read-only mode keeps them off).
void ApplyCommitState(TActionSet& set, const TActionContext& c, bool pending);
// Answers whether changes are pending; the number of counts asked goes to
// *asked when given.
bool UpdateCommitActions(TActionSet& set, const TActionContext& c, const TCommitCounts& counts, int* asked = nullptr);
// The counts of the library (the queries of the database layer).
TCommitCounts LibraryCommitCounts();
