#include "FileDragDrop.h"

#include <QMimeData>
#include <QPointer>
#include <QUrl>

// The drop's state. The import itself is filled in with the search and
// file-system logic; until then a drop offers what it holds and imports
// nothing.
struct TFileDragDrop::Impl {
    QPointer<const QMimeData> Data;
    int ArtistID = -1;
    int AlbumID = -1;
    int RequestedFolderID = -1;
    int CompilationFolderID = 2;
};

TFileDragDrop::TFileDragDrop(const QMimeData* data, int artistId, int albumId, int requestedFolderId)
    : d(std::make_unique<Impl>())
{
    d->Data = data;
    d->ArtistID = artistId;
    d->AlbumID = albumId;
    d->RequestedFolderID = requestedFolderId;
}

TFileDragDrop::~TFileDragDrop() = default;

void TFileDragDrop::SetRequestedFolderID(int folderId) { d->RequestedFolderID = folderId; }
void TFileDragDrop::SetTargetFolderID(int folderId) { d->CompilationFolderID = folderId; }

bool TFileDragDrop::HasFilesOrBitmap() const
{
    if (!d->Data)
        return false;
    if (d->Data->hasImage())
        return true;
    for (const QUrl& url : d->Data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

bool TFileDragDrop::HasURL() const
{
    if (!d->Data)
        return false;
    for (const QUrl& url : d->Data->urls())
        if (!url.isLocalFile())
            return true;
    return false;
}

void TFileDragDrop::GetDroppedFiles(QStringList& list, bool)
{
    list.clear();
    if (!d->Data)
        return;
    for (const QUrl& url : d->Data->urls())
        if (url.isLocalFile())
            list << url.toLocalFile();
}

bool TFileDragDrop::ImportDroppedFiles(bool, bool, const TProgress&, bool, int, const QStringList*)
{
    return false;
}

bool GetClipboardFiles(QStringList& list, bool)
{
    list.clear();
    return false;
}
