#pragma once
// Each area of the program installs the handlers of its own main-window
// commands (TMainForm::SetActionHandler); the window calls them once after
// it has built its actions. Handlers reach the explorer through
// TMainForm::ExplorerHost(), which exists once the library is open.
class TMainForm;
class TMP3Explorer;

// The window's explorer; nullptr until the library is open.
TMP3Explorer* MainExplorer(TMainForm& form);
// Whether the track list (or an editor inside it) has the focus: the list's
// selection is then what a command works on.
bool TrackListActive(TMainForm& form);

// Import, commit and the explorer's own refresh.
void InstallImportActions(TMainForm& form);
// Album, title, artist and folder properties, pictures, path masks.
void InstallPropertyActions(TMainForm& form);
// The batch dialogs over a tree node or the list's selection.
void InstallBatchDialogActions(TMainForm& form);
// List exports, statistics, property import, user catalog and CDs.
void InstallListActions(TMainForm& form);
// Comparison with the disk, watched folders, empty folders, file moves.
void InstallDiskActions(TMainForm& form);
// Portable devices and library sync.
void InstallSyncActions(TMainForm& form);
// The import wizard over the iTunes library file or over iTunes itself.
void InstallITunesActions(TMainForm& form);
// Renaming and deleting user tags and libraries.
void InstallTagDialogActions(TMainForm& form);
// The open-with sub-menus ("Externer Player") of the "Player" menu and the list's pop-up.
void InstallOpenWithActions(TMainForm& form);
// The libraries a sync can carry (every library but the main collection).
int SyncLibraryCount();
// Flags, marks, resets, new, delete, paste, the key table and the menus
// that fill themselves (before the panels, which wrap some of them).
void InstallCommandActions(TMainForm& form);
// The player: playing-title panel, playlist panel and windows, player commands.
void InstallPlayerActions(TMainForm& form);
// Search box, flex filter and file-system panels.
void InstallSearchPanelActions(TMainForm& form);
// Output devices, pre-listening, equalizer and effects, playback filter,
// play history and visualisation.
void InstallAudioActions(TMainForm& form);
// The player was created (called by whoever creates it).
class TBassAccess;
void AudioPlayerCreated(TMainForm& form, TBassAccess* bass);
// The duplicate explorer and the same-name track finder.
void InstallDuplicateActions(TMainForm& form);
// The settings dialog, and the opener other windows reach it by.
void InstallSettingsActions(TMainForm& form);
// The review of the duplicates an import set aside (last import, trash).
void InstallReviewActions(TMainForm& form);
// The research window, the MusicBrainz artist assignment and the barcode search.
void InstallResearchActions(TMainForm& form);
// The view filters, explore modes, tree columns, default order, tree and
// list in step, expanding and collapsing.
void InstallViewActions(TMainForm& form);
// The explorer was created: it takes the stored view switches.
void ViewExplorerCreated(TMainForm& form);
// The explore-mode entries show the explorer's mode.
void ShowExploreMode(TMainForm& form);
// The tree header's entries name what a click on them will do.
void ShowTreeColumnCaptions(TMainForm& form);
// Play counters, emptying a node, deleting all titles or everything, failed
// titles, empty albums and artists.
void InstallCleanUpActions(TMainForm& form);
// The backup wizard and the backups of play information and status.
void InstallStatusBackupActions(TMainForm& form);
// Loudness normalisation and the search for music files with errors.
void InstallAnalysisActions(TMainForm& form);
// The fingerprint lookup and its result window.
void InstallFingerprintActions(TMainForm& form);
// Libraries: the menus that list them, new, rename, delete, add and remove titles.
void InstallLibraryActions(TMainForm& form);
// The explorer was created: the library menus are filled.
void LibrariesExplorerCreated(TMainForm& form);
// Tool bar and short-cuts, external-tools lists, the track list's columns
// and the about box.
void InstallCustomiseActions(TMainForm& form);
// Update check, problem reports, the exception dialog and the
// drag-and-drop collector.
void InstallSupportActions(TMainForm& form);
