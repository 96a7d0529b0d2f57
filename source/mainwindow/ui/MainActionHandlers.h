#pragma once
// Each area of the program installs the handlers of its own main-window
// commands (TMainForm::SetActionHandler); the window calls them once after
// it has built its actions. Handlers reach the explorer through
// TMainForm::ExplorerHost(), which exists once the library is open.
#include <QStringList>

class TMainForm;
class TMP3Explorer;

// The window's explorer; nullptr until the library is open.
TMP3Explorer* MainExplorer(TMainForm& form);
// Whether the track list (or an editor inside it) has the focus: the list's
// selection is then what a command works on.
bool TrackListActive(TMainForm& form);
// A command wrote files at once, and the library's rows with them: the
// explorer's edit is kept (committed), and so is what the library holds
// beyond it, so that no undo takes the rows back to what the files no
// longer are. A failure is shown.
void KeepEditOfWrittenFiles(TMP3Explorer* explorer);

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
// The window's recognition run: whether one runs, the error boxes it showed,
// the titles the service gave no answer for, whether it was cancelled, and
// the note its result window got.
struct TFingerprintRunState {
    bool Running = false;
    int ErrorBoxes = 0;
    int LookupFailures = 0;
    bool Stopped = false;
    QString Note;
};
TFingerprintRunState FingerprintRunState(TMainForm& form);
// The batch id wizards, the year and genre searches and the best albums.
void InstallAlbumJobActions(TMainForm& form);
// Cancels the running year, genre, tempo and cut-off frequency searches and
// the album compression (the window's background jobs stop).
void StopAlbumJobs(TMainForm& form);
// The synchronisation of the focused artist or compilation with MusicBrainz
// or Discogs (one window at a time).
void InstallMBSyncActions(TMainForm& form);
// The lyrics lookup of many titles.
void InstallLyricsActions(TMainForm& form);
// The CD rip's "Liedtexte ermitteln" asks the lyrics service (installed with the lyrics actions).
void InstallRipLyricsLookup();
// Libraries: the menus that list them, new, rename, delete, add and remove titles.
void InstallLibraryActions(TMainForm& form);
// The explorer was created: the library menus are filled.
void LibrariesExplorerCreated(TMainForm& form);
// Tool bar and short-cuts, external-tools lists, the track list's columns
// and the about box.
void InstallCustomiseActions(TMainForm& form);
// The external-tools menus ("Tools"): filled from the tree's focused artist or
// album node, or from the list's focused title, when their menu opens.
void InstallExternalToolsMenus(TMainForm& form);
void SetToolsFromTreeNode(TMainForm& form);
void SetToolsFromTitle(TMainForm& form);
// Update check, problem reports, the exception dialog and the
// drag-and-drop collector.
void InstallSupportActions(TMainForm& form);
// The update check of the start-up, a moment after the first activation.
void StartVersionCheckSoon(TMainForm& form);
// The list's "Video" sub-menu: the video services' search for the focused
// title and its favourite video, opened in the user's browser.
void InstallVideoActions(TMainForm& form);

// The quick-search panel at the bottom of the window, Ctrl+F and the saved
// and recent quick filters.
void InstallQuickSearchActions(TMainForm& form);
// The explorer was created: the panel is built (hidden) below the views.
void QuickSearchExplorerCreated(TMainForm& form);
class TQuickSearchPanel;
// The panel; nullptr before the explorer exists.
TQuickSearchPanel* QuickSearchPanel(TMainForm& form);
// Hands the panel's fields (while it shows) or the search box's keyword to
// the explorer and reloads the tree.
void ApplyQuickSearch(TMainForm& form);
// Empties every quick-search input and the explorer's search texts; with
// refresh the tree is read again.
void ResetQuickSearch(TMainForm& form, bool refresh);
// The "Finde mehr von" entries of the focused list title into menu.
class QMenu;
void BuildFindMoreMenu(TMainForm& form, QMenu* menu);
// Empties the panel's fields and the search box without reading the tree again.
void ClearQuickSearchFilter(TMainForm& form);

// The export of the selected titles into a folder or onto a device: the
// export dialog's entries and F4 repeating the last export.
void InstallExportActions(TMainForm& form);
// Exports to files: titles of a node or of the list, album lists, the
// statistics report.
void InstallListExportActions(TMainForm& form);
// The notification area: hiding the window there and restoring it; no
// handlers (entries disabled) when the desktop has no notification area.
void InstallTrayActions(TMainForm& form);
// The CD page: its commands (disabled until the page exists), the page
// itself once the library is open (false: no recorder, the page is not
// offered), and its choices stored at shut-down.
void InstallCDBurnActions(TMainForm& form);
bool CDBurnPageInitialise(TMainForm& form);
void CDBurnPageShutDown(TMainForm& form);
class TCDBurnEditor;
class TCDBurn;
TCDBurnEditor* CDBurnPageEditor(TMainForm& form);
TCDBurn* CDBurnPageBurn(TMainForm& form);
int CDBurnPageRecorders(TMainForm& form);
// "gauge", x1, x2, x3, the to-write colour, the to-write and remaining
// texts, the hint; or "nomedium", or "error" and the message; empty
// without the page.
QStringList CDBurnPageGauge(TMainForm& form);
void InstallTrayActions(TMainForm& form, bool trayAvailable);
bool TrayIconShown(TMainForm& form);
// Exports the titles of the focused tree node (or of the list's selection
// while the list is active) into folder; flag is kept for the repeat.
void ExportToDirectory(TMainForm& form, const QString& folder, int flag);

// The dialog of a title's additional artists and main artist.
void InstallArtistActions(TMainForm& form);
// The details panel was built: a double click on its further artists opens that dialog.
class QWidget;
void ArtistsDetailsPanelBuilt(TMainForm& form, QWidget* featuringEdit);

// The picture panel of the details page and the commands on its shown entry.
void InstallPictureActions(TMainForm& form);
// Files (or a picture) on the clipboard into the library: onto the focused
// tree node, or the focused list title's album with forceList or when the
// list has the focus; after the playlist panel's focused entry when that
// has the focus.
void PasteClipboardFiles(TMainForm& form, bool forceList);
// "Öffnen mit …" of the picture pop-up: the desktop's application for the
// entry shown (never for a file that could run); disabled without one.
void PreparePictureOpenWith(TMainForm& form);
// The details page was built: the picture panel goes to its top.
void PicturesDetailsPanelBuilt(TMainForm& form, QWidget* sheet);
// The focused title (nullptr: none) and the number of selected titles.
class TMP3Item;
void PicturesTrackShown(TMainForm& form, const TMP3Item* item, int selected);
// The lyrics page: built beside the details page; it follows the focused title.
void LyricsPanelBuild(TMainForm& form);
void LyricsTrackShown(TMainForm& form, const TMP3Item* item, int selected);
// The text the lyrics page shows and the title it belongs to (-1: none).
QString LyricsPanelText(TMainForm& form);
int LyricsPanelTrackId(TMainForm& form);
// The commands on the picture panel's shown entry follow it (their actions'
// states, and with them every entry bound to them).
void UpdatePictureActions(TMainForm& form);
// The same as the picture pop-up opens: also the viewer of the side files.
void PicturePopupStates(TMainForm& form);
// The panel's entries (side files, then embedded pictures) and the shown one.
QStringList PicturePanelEntries(TMainForm& form);
int PicturePanelIndex(TMainForm& form);
// The title the details panel shows (nullptr: none, or several selected),
// and its album's entries read again (keepIndex: the entry shown before,
// when it is still there).
const TMP3Item* PicturePanelTitle(TMainForm& form);
void PicturePanelReload(TMainForm& form, bool keepIndex = false);
// Stops the reading of the embedded pictures before their files are
// rewritten; the next reload reads them anew.
void PicturePanelStopReading(TMainForm& form);
// The cover search wizard and the shop's album commands.
void InstallCoverActions(TMainForm& form);
// The embedded pictures of the focused title are being read.
bool PicturePanelReading(TMainForm& form);
