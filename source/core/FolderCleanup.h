#pragma once
// File-system decisions of moves, renames, copies and deletes: when a folder
// counts as empty (and which side files may go to make it so), removing empty
// folder trees, free numbered file names, file identity, copying with a cancel
// flag, the write probe, and bringing the letter case of folders in line.
//
// Nothing here follows a symbolic link into another tree: a link counts as a
// file, is never recursed into, and is deleted as a link. Failures answer
// false (or a random digest) and are logged; only AdjustPathCase lets an
// exception of its path splitting through, and only CheckWriteAccess talks to
// the user.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// The folder settings file: section "MeloMK", value "KeepFolder".
inline constexpr const char* kFolderSettingsFile = "Melomk.ini";
// The write probe left for the blink of an eye in a folder being tested.
inline constexpr const char* kWriteProbeFile = "~melomk.ini";

// True when the folder lists nothing, and also when it cannot be listed.
bool IsFolderEmpty(const QString& folder);
// The folder exists and holds at least one real subfolder.
bool HasSubfolders(const QString& folder);
// KeepFolder is missing, empty, "0", "n", "no" or "nein" (ignoring case);
// false when the file cannot be read.
bool IniAllowsFolderRemoval(const QString& iniFile);
// Nothing in the folder counts (see the side files); with cleanUp the side
// files of an empty folder are deleted. countSubfolders: a subfolder counts.
bool CheckFolderEmpty(const QString& folder, bool countSubfolders, bool cleanUp);

// Folders that RemoveEmptyFolder never removes and never climbs above when no
// library root is given: the data-model layer installs the library folders.
// "/" and the home folder are always protected.
void SetProtectedFoldersHook(std::function<QStringList()> hook);

// Removes the folder when it holds nothing but side files and empty
// subfolders. With removeParents, emptied parents follow, up to (never
// including) libraryRoot, a protected folder or "/". A folder that does not
// exist answers true.
bool RemoveEmptyFolder(const QString& folder, bool removeParents, const QString& libraryRoot = QString());
// Deletes every file of the folder, with recurse also every subfolder; the
// folder itself stays.
bool EmptyDirectory(const QString& folder, bool recurse, bool stopAtFirstError);
// The trimmed path is absolute; true when the folder exists or was created.
bool EnsureFolder(const QString& path);
// No system-folder mark exists here: true.
bool ClearSystemFolderAttribute(const QString& folder);

// The errno of the latest CopyFileWithProgress (0 after a success).
extern int LastCopyFileError;
// Bytes copied so far and the file's size, after every chunk of a copy.
using TCopyBytesProgress = std::function<void(qint64 done, qint64 total)>;
// Copies through a temporary file in the target folder that is renamed into
// place, so a failed or cancelled copy never leaves a half target (and an
// existing target stays as it was). cancel, when set during the copy, stops
// it at the next chunk (1 MiB); progress (may be empty) is called after each
// chunk, with messages pumped on the main thread. durable false leaves
// syncing the copy's data and name to the caller (a batch of copies synced
// at once, SyncFilesData and SyncFolder).
bool CopyFileWithProgress(const QString& source, const QString& target, bool failIfExists,
                          const std::atomic<bool>* cancel = nullptr, const TCopyBytesProgress& progress = {},
                          bool durable = true);

// Copies the regular file source into the new file target (which must not
// exist yet), keeps mode and times and syncs the copy before it answers.
// With shareExtents a file system that can share the source's blocks
// (reflink) does so instead of copying them. abortFlag (may be null) cancels
// between chunks (ECANCELED). errno of the failure, 0 on success; target
// never stays behind after a failure.
int CopyToNewFileSynced(const QString& source, const QString& target, const int* abortFlag = nullptr,
                        bool shareExtents = false);
// The same without the sync when sync is false: the caller syncs the copy
// (alone or in a batch, SyncFilesData) before anything depends on it.
int CopyToNewFile(const QString& source, const QString& target, const int* abortFlag, bool shareExtents, bool sync);
// Writes the data of the files to disk, each on its own (not their whole
// file systems, which may hold far more than the batch): the writeback of
// all of them starts first. errno of the first failure (the paths of all
// that failed in failedPaths when given, in the order given), 0 when every
// file is on disk.
int SyncFilesData(const QStringList& paths, QStringList* failedPaths = nullptr);
// Writes the folder's entries to disk (best effort: some file systems refuse
// to sync a folder). An empty folder is the working folder.
void SyncFolder(const QString& folder);

// 32 upper-case hex digits of the MD5 of at most the first 20,971,520 bytes;
// for an unreadable file 32 lower-case hex digits of a new random GUID.
QString GetFileMD5(const QString& fileName);
// Both files are readable, the source is not empty and they are equal in
// full size and full content.
bool SameFileContent(const QString& source, const QString& candidate);

// A name no entry of the folder has: the wanted name, or its base with a
// counter of at least `digits` digits. An existing file is never deleted:
// when the wanted name (or a numbered candidate) already holds a copy equal
// to sourceFile, that name is answered and *identical is set. Answers "" when
// no counter is left.
QString GetUniqueFilename(const QString& wantedName, int digits, const QString& sourceFile = QString(),
                          bool* identical = nullptr);

// Writes and deletes "~melomk.ini" in the folder; a failure shows one error
// box and answers false.
bool CheckWriteAccess(const QString& folder);

// "/music/a/b" → ["/music", "a", "b"]: the first component keeps the root with
// the first folder name.
QStringList SplitPathParts(const QString& path);
// Components 0 to n, each followed by "/".
QString JoinPathParts(const QStringList& parts, int n);
// Components 0 to n-1 of a, then component n of b, each followed by "/".
QString JoinPathPartsMixed(const QStringList& a, const QStringList& b, int n);
// Renames the folders of currentPath whose names differ from wantedPath's
// only in letter case, deepest first. Paths of different depth or names that
// differ in more than case change nothing and answer true; a rename never
// replaces another existing entry.
bool AdjustPathCase(const QString& currentPath, const QString& wantedPath);
// The entries of folder whose names equal name ignoring letter case, the
// exact spelling among them, as the folder lists them (sorted); empty when
// the folder cannot be listed. On a case-sensitive file system several
// spellings of one name are different entries.
QStringList EntriesNamedLike(const QString& folder, const QString& name);
