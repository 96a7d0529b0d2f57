#pragma once
// The playlist repair from the main window: "Playliste reparieren..." (over
// the panel's playlist while its list has the focus), the panel's repair
// button, the library's titles dropped onto a repair window's entries, the
// file-name scheme in its playlist mode, and the panel's playlist reloaded
// shortly after a repair window closed.
class TMainForm;
class TRepairPlaylistForm;

// Installed by the player area (after its panel exists).
void InstallPlaylistRepair(TMainForm& form);
// The main window's hooks for a repair window (also those the extra
// playlist windows open).
void SetUpRepairWindow(TMainForm& form, TRepairPlaylistForm* window);
// The file-name scheme of a repair window (part of SetUpRepairWindow).
void SetUpRepairNameScheme(TRepairPlaylistForm* window);
// Runs the delayed check of the panel's playlist file at once (the driver
// and tests; the window runs it from its timer).
void CheckRepairedPlaylist(TMainForm& form);
