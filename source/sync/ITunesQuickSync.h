#pragma once
// The quick sync between iTunes and the library: what iTunes has that the
// library lacks (imported as previews, one batch per folder, nothing
// committed, so the user's undo still reaches it), and the iTunes tracks
// whose files are gone (deleted from iTunes or marked with a category).
#include "sync/ITunesAccess.h"

#include <QString>
#include <QStringList>

#include <functional>

class TMerge;

class TITunesQuickSync {
public:
    TITunesFileList NewFiles;   // file and the library folder it goes to
    QStringList NewIDs;         // persistent ids of NewFiles, same order
    QStringList MissingIDs;     // persistent ids of the tracks whose files are gone
    QStringList MissingFiles;   // their files, same order
    // Every new file's answer in ImportNewFiles, by the import's kinds.
    TImportAnswerCounts Answers;
    QList<TImportAnswer> AnswerList;

    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const QString& text)> OnStatus;
    // Asked between files and tracks.
    std::function<bool()> Cancelled;

    // Fills the four lists from iTunes; false when iTunes could not be read
    // (the access object showed why). access is the caller's, for its Cancel.
    bool Scan(TiTunesAccess& access);
    // Imports NewFiles (each file once) through merge, one batch per run of
    // files of one folder. Answers the number of batches imported.
    int ImportNewFiles(TMerge& merge);
    // Deletes (or with mark sets the category of) the iTunes tracks of
    // MissingIDs; a track whose file is there again is left alone. Answers
    // the number of tracks changed. Raises when iTunes cannot be started.
    int RemoveMissing(bool mark, const QString& category);

private:
    bool cancelled() const { return Cancelled && Cancelled(); }
};
