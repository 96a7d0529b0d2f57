#pragma once
// The entries of the picture panel: the album's and the artist's side files
// (table MetaData: covers, booklets, text and playlist files kept beside the
// music) in file-name order, and which of them the panel shows first.
#include <QList>
#include <QString>
#include <QStringList>

struct TMetaEntryList {
    QStringList Files;
    QList<int> RowIds;
    QStringList Sizes;
    // The file shown first: the album's default file, else "folder.*" or the
    // first picture, else "cover.*", else the first entry.
    int DefaultIndex = -1;
    // The album's default file (-1: none is marked).
    int MainIndex = -1;
};

// Both ids must be known (-1: no entries).
TMetaEntryList LoadMetaDataEntries(int artistId, int albumId);
// The extensions the panel treats as pictures (without the dot, any case).
bool IsMetaPictureExtension(const QString& extension);
// When the album has exactly one album file (data type 2) and its name ends
// in digits ("cover1.jpg"), the file is renamed without them ("cover.jpg")
// unless a file of that name exists, and its row follows. Answers whether
// it was renamed; a failed rename is logged and changes nothing.
bool RemoveSingleCoverNumber(int albumId);
