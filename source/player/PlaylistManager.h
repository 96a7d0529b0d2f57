#pragma once
// The library's playlists as the playlist chooser and the playlist manager
// see them: the undeleted playlist rows of table metadata, and what the
// manager does to them (mark deleted, remove from the library, delete the
// files, rename, move to another folder).
//
// Transactions are the caller's: the manager window runs these inside the
// explorer's transaction, so marks and removals wait for the main window's
// commit or rollback, while rename and move are committed by the window at
// once because they have already changed files.
//
// Ids reach SQL as bound parameters. Main thread only.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct TLibraryPlaylist {
    // The row's filename, or its sourcefilename when that is empty.
    QString FileName;
    int DataID = -1;
};

struct TPlaylistMoveResult {
    // The data ids of the playlists that moved.
    QList<int> MovedIds;
    // Old name to new name, for each playlist that moved.
    QHash<QString, QString> NewNames;
    // Two lines (the old name, the system's reason) per playlist that could
    // not move, each pair ended by a line break; empty when all moved.
    QString ErrorText;
};

class TPlaylistManager {
public:
    // The undeleted playlist rows, sorted by their upper-cased names; rows
    // without any name are left out. Raises when the library cannot be read.
    static QList<TLibraryPlaylist> LoadPlaylists();

    // Marks the undeleted rows of these ids deleted (the library's next
    // commit deletes their files); the number of rows marked.
    static int MarkDeleted(const QList<int>& dataIds);
    // Removes the undeleted rows of these ids from the library; the files
    // stay. The number of rows removed.
    static int Remove(const QList<int>& dataIds);

    // Deletes the files one by one; the ones that could not be deleted, each
    // logged with the system's reason (errors: "FILE: REASON" per failure).
    static QStringList DeleteFiles(const QStringList& files, QStringList* errors = nullptr);
    // The warning about files left: one or several, then the names.
    static QString DeleteFailedText(const QStringList& failed);

    // The name a rename gives: the old folder, the new base name and the old
    // extension.
    static QString RenameTarget(const QString& oldPath, const QString& newBaseName);
    // Renames the file (never over an existing one) and lets the library's
    // metadata rows follow. False with the system's reason in error when the
    // file could not be renamed; a failing library update renames the file
    // back and raises.
    static bool Rename(const QString& oldPath, const QString& newBaseName, QString& newPath, QString& error);
    // Moves each file into folder (a name taken there gets a unique one): the
    // list is written anew at its new place with its relative entries
    // pointing to the same files, its PlaylistInfo rows are renewed, the
    // metadata rows follow and the old file goes. Moved playlists are
    // detached from any artist or album (datatype 3).
    static TPlaylistMoveResult Move(const QStringList& files, const QString& folder);

    // "Datei Datei "%s" konnte nicht umbenannt werden:" and the reason.
    static QString RenameFailedText(const QString& oldPath, const QString& reason);
    static QString MoveFailedText(const QString& oldPath, const QString& reason);

private:
    static int execForIds(const QString& head, const QString& tail, const QList<int>& dataIds);
    static bool moveOne(const QString& oldPath, const QString& newPath, QString& error);
};
