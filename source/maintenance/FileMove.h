#pragma once
// Moves the files of tracks into another folder at once, without a commit
// run: the stored file names of their title rows follow, and the metadata
// files of a source folder move along once that folder holds no tracks any
// more. A move across file systems copies, syncs and unlinks; when the row
// cannot be updated, the file goes back.
#include <QString>
#include <QStringList>

#include <functional>

class TFileMoveTool {
public:
    // One line per file that failed: the system's error text, ": ", the path.
    QStringList Errors;
    std::function<void(int position, int maximum)> OnProgress;
    void SetOnProgress(const std::function<void(int, int)>& cb) { OnProgress = cb; }

    // True when every file was moved.
    bool MoveTracks(const QList<int>& trackIds, const QString& targetFolder);
    bool MoveTrackIds(const QString& ids, const QString& targetFolder);

    // The folder that holds most files of the tracks' albums (without the
    // tracks themselves when exclude is set and others remain); "" for none.
    static QString ProposeTargetFolder(const QList<int>& trackIds, bool exclude);
    static QString ProposeTargetFolderOfIds(const QString& ids, bool exclude);
    static QString GetAlbumIdsOfTracks(const QString& ids);

    // Moves one file: rename on one file system, else copy, sync, unlink.
    // The target must not exist. errno of the failure, 0 on success.
    static int MoveFileNoReplace(const QString& source, const QString& target);

private:
    void MoveMetadataFiles(const QStringList& folders, const QString& target);
    // Moves the file and rewrites the row; the file goes back when the row
    // cannot be written.
    bool moveWithRow(const QString& table, qint64 rowId, const QString& fileName, const QString& sourceFileName,
                     const QString& target, bool reportErrors);
};

// Ids as a comma text of integers; raises EMelomark for anything else.
QString ValidatedIdList(const QString& ids);
