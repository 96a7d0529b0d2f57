#pragma once
// The options of deleting metadata files: the folder and the file-name mask
// last used, the kinds of files (pictures, playlists, others), and whether
// the files only leave the library. Kept in the library's settings (section
// Settings).
#include <QString>

struct TDeleteMetadataOptions {
    QString MetaDeletePicsDirpath;
    QString MetaDeleteFilter = QStringLiteral("*.*");
    bool MetaDeletePics = true;
    bool MetaDeletePlaylist = false;
    bool MetaDeleteOther = false;
    bool MetaDeleteRemoveOnly = false;

    static TDeleteMetadataOptions Load();
    void Save() const;
};
