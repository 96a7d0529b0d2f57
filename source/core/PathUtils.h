#pragma once
// Small questions about paths and files: which part is the folder, does a file
// exist, when was it written, how large is it, which program opens it.
// Nothing here raises unless its comment says so; failures answer empty texts,
// false or 0 and are logged where they are unexpected.
//
// Paths use "/". Drive letters, UNC names, 8.3 short names and the long-path
// prefix have no meaning on this system: their helpers keep the names the
// callers know but answer as identity functions or with the plain facts of a
// POSIX file system.
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Local date and time as a day number since 1899-12-30 with the time of day
// as fraction, the form the library stores dates in.
using TFileDateTime = double;

// --- Long-path form (identity here: every path is already "long") ---------
QString AddLongPathPrefix(const QString& path);
QString RemoveLongPathPrefix(const QString& path);

// --- Path pieces -----------------------------------------------------------
// Name after the last "/" and the folder before it (without that "/"). A path
// without "/" is all name. The root folder of "/x" is "/".
void SplitPath(const QString& path, QString& name, QString& folder);
QString SplitPathGetName(const QString& path);
QString SplitPathGetFolder(const QString& path);
// The last component, trailing "/" ignored; "/" and "" come back unchanged.
QString ExtractLastPathPart(const QString& path);
// Without trailing "/" and without a leading "//"-style network part; there
// are no drives to strip. Texts of 2 characters or fewer give "".
QString StripDrivePart(const QString& path);
// Drops one final "//" (a doubled delimiter left by careless joining).
QString RemoveTrailingDoubleBackslash(const QString& text);
// The path without the extension of its last component ("/a.b/c" keeps ".b").
QString RemoveFileExt(const QString& path);
// path lies in folder (or is the folder). Compared ignoring letter case, as
// the library compares stored paths.
bool IsPathInFolder(const QString& path, const QString& folder);

// --- Short and long names (no 8.3 names exist) ------------------------------
// The path itself when it exists, else "".
QString GetShortFileName(const QString& path);
QString GetLongFileName(const QString& path);
// The path unchanged: nothing needs shortening.
QString ShortenLongPath(const QString& path);

// --- Existence and drives ---------------------------------------------------
// A regular file (or a link to one) of that name exists. Blank names, folders
// and names that cannot be examined answer false; never blocks on a prompt.
bool SafeFileExists(const QString& fileName);
// SafeFileExists; while it fails, asks the user (Retry/Cancel) through the
// question service. Cancel answers false.
bool FileExistsWithRetry(const QString& fileName);
// The ";"-separated list has entries, none blank, and each is a folder.
bool AllFoldersExist(const QString& folderList);
// Windows drive types, answered for POSIX paths: 0 (unknown) for an empty or
// relative path, 3 (fixed) for an absolute path whose volume can be read,
// 1 (no root directory) for an absolute path whose volume cannot be read.
int GetPathDriveType(const QString& path);
// No drive here asks for a medium: false.
bool IsRemovableDrive(const QString& path);
// The volume holding the path (or its nearest existing parent) can be read;
// relative and empty paths answer true.
bool IsVolumeReady(const QString& path);
bool IsDriveAvailable(const QString& path);
// Bytes available to the caller on the folder's volume, else the volume's
// free bytes when that is 0; 0 when the volume cannot be read.
qint64 GetDiskFreeBytes(const QString& folder);

// --- File facts --------------------------------------------------------------
// Seconds and nanoseconds since the epoch to local date-time. Raises EMelomark
// for a time outside the calendar.
TFileDateTime FileTimeToLocalDateTime(qint64 seconds, qint64 nanoseconds = 0);
// Last-write time as local date-time; raises EMelomark with the system's error
// text when the file cannot be examined.
TFileDateTime GetFileDateTime(const QString& fileName);
// GetFileDateTime, else the time read from the file opened for reading; 0
// when neither works.
TFileDateTime GetFileDateTimeSafe(const QString& fileName);
// Size in bytes of the file opened for reading; 0 on any failure.
qint64 GetFileSize64(const QString& fileName);
// The file type's description from the MIME database ("MP3 audio") and the
// file's size. Unknown types leave the name empty and the size 0; a file that
// vanishes before its size is read gives -1.
void GetFileTypeNameAndSize(const QString& fileName, QString& typeName, int& size);
// Gives the owner write permission on an existing file; other bits stay.
void RemoveReadOnlyAttr(const QString& fileName);

// --- Extension tests on files --------------------------------------------------
// Appends folder + name for every entry of the folder (not its subfolders)
// whose name is an audio file.
void ListAudioFiles(const QString& folder, QStringList& list);
// The content is a picture the program can load (JPEG, PNG, GIF, BMP, TIFF,
// WebP), told by its content, not its name.
bool CanLoadImageFile(const QString& fileName);

// --- Associations (XDG MIME applications) -----------------------------------
// The command line of the program the desktop associates with the file
// (its default application's Exec line, field codes removed); "" when none.
QString GetAssociatedExecutable(const QString& fileName);
// Desktop entry or program name -> its open command (the entry's Exec line);
// the name itself when no desktop entry of that name exists.
QString GetApplicationOpenCommand(const QString& executableName);
// Desktop entry id ("vlc.desktop") -> its open command; "" when missing.
QString GetProgIDOpenCommand(const QString& progId);
// Fills list with the open commands for an extension (".mp3" or "mp3"): the
// user's default application first, then the other associated applications,
// each once.
void GetOpenWithCommands(const QString& extension, QStringList& list);
// The file of a desktop entry id ("vlc.desktop", "vendor-app.desktop" also in
// the subfolder "vendor/"); "" when none or when the id leaves the folders.
QString FindDesktopEntry(const QString& id);
// The MIME type the desktop gives an extension; "" when unknown.
QString DesktopEntryMimeType(const QString& extension);
// The desktop entry ids that open an extension: the user's default first,
// then the added associations, then the installed entries that declare the
// type; each once, removed associations and missing entries left out.
QStringList GetOpenWithDesktopEntries(const QString& extension);
