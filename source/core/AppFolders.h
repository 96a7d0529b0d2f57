#pragma once
// The data folder and its work folders, the user's folders and temporary
// names. Every folder answer ends with "/"; an empty answer means the system
// could not give one. None of these raise.
#include <QString>

// The folder named by Settings/ApplicationDataFolder when it exists or can be
// created and is writable (used exactly as configured), else the default
// data folder. Created when missing.
QString GetApplicationDataFolder();
// $XDG_DATA_HOME/MeloMK/ (~/.local/share/MeloMK/), created.
QString GetDefaultApplicationDataFolder();
// Work folders below the data folder, created with their parents on request.
QString GetTempMusicFolder();
QString GetFiledataFolder();
QString GetFiledata2Folder();
QString GetMetadataFolder();
QString GetMtpFolder();
// Data folder + "report/", not created.
QString GetReportFolder();
// The user's documents folder, else the program's folder; created.
QString GetPersonalFolder();
QString GetMyMusicFolder();
QString GetDesktopFolder();
// Music folder + "iTunes/iTunes Music Library.xml"; empty without a music folder.
QString GetITunesLibraryFile();
// The name a file manager shows for a path: its last component ("/" for the root).
QString GetShellDisplayName(const QString& path);
QString GetTempFolder();
// Folder of the running program (where SQL/ and start.jpg lie), ending with "/".
QString GetProgramFolder();
// A free name in the temporary folder: "~" + 32 hex digits + extension
// (".tmp" when empty or "."; a "." is added in front when missing). Unless
// nameOnly, the file is created empty. Up to 11 names are tried.
QString CreateTempFileName(const QString& extension = QStringLiteral(".tmp"), bool nameOnly = false);
