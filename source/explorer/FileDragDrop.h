#pragma once
// The drop object behind every view that accepts files, folders, pictures
// and links from outside the program, and the paste commands: it turns what
// a drag or the clipboard offers into a list of file names and imports that
// list into the library through a merge engine of its own.
//
// A view makes one TFileDragDrop per drag-over test or drop and deletes it
// afterwards.
#include <QStringList>
#include <functional>
#include <memory>

class QMimeData;

class TFileDragDrop {
public:
    using TProgress = std::function<void(int position, int maximum)>;

    // data may be null (a paste of a ready file list). The compilation folder
    // is 2 unless the requested folder is itself a compilation folder.
    TFileDragDrop(const QMimeData* data, int artistId, int albumId, int requestedFolderId);
    ~TFileDragDrop();
    TFileDragDrop(const TFileDragDrop&) = delete;
    TFileDragDrop& operator=(const TFileDragDrop&) = delete;

    void SetRequestedFolderID(int folderId);
    // -1: no compilation folder given (folder 2, compilation detection off).
    void SetTargetFolderID(int folderId);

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

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Fills list from the clipboard: its files, or its picture saved as a JPEG
// file when makePicture is set. False when the clipboard offers neither.
bool GetClipboardFiles(QStringList& list, bool makePicture);
