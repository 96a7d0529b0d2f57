#pragma once
// The drop object behind every view that accepts files, folders, pictures
// and links from outside the program, and the paste commands: it turns what
// a drag or the clipboard offers into a list of file names and imports that
// list into the library through a merge engine of its own.
//
// A view makes one TFileDragDrop per drag-over test or drop and deletes it
// afterwards.
//
// Pictures are read as the encoded bytes of an "image/…" format of the data
// (what drags and the clipboard of the desktop carry); a view that holds a
// decoded picture offers it as "image/png".
#include "import/ImportAnswers.h"

#include <QStringList>
#include <functional>
#include <memory>

class QMimeData;
class QUrl;

// What one import counted. A music file the tag layer refused (cut,
// unreadable, of another type than its name) is not imported, not of an
// unknown format; a file that was not taken (a side file of no album or
// artist, a file the drop never reached) is skipped.
struct TDropCounters {
    int Processed = 0;
    int Imported = 0;
    int AlreadyPresent = 0;
    int UnknownFormat = 0;
    int NotImported = 0;
    int NotTagged = 0;
    int Skipped = 0;
};

class TFileDragDrop {
public:
    using TProgress = std::function<void(int position, int maximum)>;

    // data may be null (a paste of a ready file list). The compilation folder
    // is 2 unless the requested folder is itself a compilation folder.
    // Raises the folder lookup's error for a requested folder that is not
    // in the library.
    TFileDragDrop(const QMimeData* data, int artistId, int albumId, int requestedFolderId);
    ~TFileDragDrop();
    TFileDragDrop(const TFileDragDrop&) = delete;
    TFileDragDrop& operator=(const TFileDragDrop&) = delete;

    void SetRequestedFolderID(int folderId);
    // -1: no compilation folder given (folder 2, compilation detection off).
    void SetTargetFolderID(int folderId);

    // The import keeps the connection's transaction open (no intermediate
    // commit), so that the caller's own level can take it back.
    void SetKeepTransactionOpen(bool v);

    // The data offers files or a picture (the views' drag-over test).
    bool HasFilesOrBitmap() const;
    // The data offers a link.
    bool HasURL() const;
    // Fills list from the data; folders are replaced by their files when
    // expandFolders is set.
    void GetDroppedFiles(QStringList& list, bool expandFolders);
    // Imports the entries of fileList (or, when null, of the data); true when
    // something was imported or changed.
    bool ImportDroppedFiles(bool dragDropMode, bool expandFolders, const TProgress& progress,
                            bool recountAlbums, int libraryId, const QStringList* fileList = nullptr);

    // The counters and the summary text of the last import: the counters'
    // lines, then the files that were not imported, each with its reason.
    const TDropCounters& Counters() const;
    QString Summary() const;
    // Every file's answer in the last import, counted by the import's kinds.
    const TImportAnswerCounts& Answers() const;
    const QList<TImportAnswer>& AnswerList() const;
    // Why the last link or picture gave no file (empty when none failed or
    // the answer was simply no picture).
    QString LastError() const;
    int CompilationFolderID() const;

    // Downloads a picture link into the work folder ("Filedata"); the file
    // is added to list. Only http and https; at most MaxDownloadSize bytes.
    bool DownloadURL(const QUrl& url, QStringList& list);
    static qint64 MaxDownloadSize;

    // Where the summary goes (the main window's balloon hint): title, text,
    // milliseconds to show it. Without a handler it is only logged.
    using TSummaryHandler = std::function<void(const QString& title, const QString& text, int ms)>;
    static void SetSummaryHandler(TSummaryHandler handler);
    // Where GetClipboardFiles reads the clipboard (the window layer installs
    // the desktop's clipboard). Without a source the clipboard is empty.
    using TClipboardSource = std::function<const QMimeData*()>;
    static void SetClipboardSource(TClipboardSource source);

private:
    // Logs the summary and every answer, and hands the summary to the handler.
    void ShowSummary() const;

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Fills list from the clipboard: its files, or its picture saved as a JPEG
// file when makePicture is set. False when the clipboard offers neither.
bool GetClipboardFiles(QStringList& list, bool makePicture);
// Turns a picture file (any format the picture code reads) into a new JPEG
// file in the temporary folder, within the size limits of the settings, and
// adds it to list. False, with nothing added, when it is no picture.
bool SaveClipboardBitmap(const QString& pictureFile, QStringList& list);
// The files of folder, the folder's own before those of its subfolders.
void CollectFolderFiles(const QString& folder, QStringList& list);
