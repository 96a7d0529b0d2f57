#pragma once
// Copies the files of marked duplicates into an archive folder before they
// are deleted from the library: one copy per title, under its own name (or a
// numbered one when the name is taken), optionally below artist and album
// sub-folders. It only copies: no library row and no source file changes, and
// an existing file is never overwritten.
#include "maintenance/DuplicateSearch.h"

#include <QStringList>

#include <atomic>

class TDupArchive {
public:
    bool FolderForArtist = false;
    bool FolderForAlbum = false;
    // One entry per failed title: source, "--> ", target, the system's text.
    QStringList Errors;
    int Copied = 0, Failed = 0;
    std::atomic<bool> Cancel{false};
    std::function<void(int position, int maximum)> OnProgress;

    // The path the title's copy gets below targetFolder (not yet unique).
    QString TargetPath(const QString& targetFolder, const TDupTitle& t) const;
    // Copies every title; true when all copies succeeded.
    bool Run(const QString& targetFolder, const QList<TDupTitle>& titles);
};
