#pragma once
// Connects the window framework to the library: what its windows ask of the
// data model, installed once by the program at start.

// The folder box of the small edit dialogs lists the library's folders.
void InstallEditDialogFolderList();
// Trees read their font size, row-height factor and drag option from the
// settings model.
void InstallTreeSettingsReader();
// Every hook of the database's windows: the progress window's estimator, the
// artist chooser and the edit dialogs' folder list.
void InstallDatabaseWindowHooks();
