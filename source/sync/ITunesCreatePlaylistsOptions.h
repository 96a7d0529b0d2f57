#pragma once
// The options of mirroring a folder tree into iTunes playlists (and of
// restoring playlist files the same way): whether iTunes folders may be
// created and removed, whether playlist entries may be removed, whether
// video files count, and whether sub-folders are followed. Each dialog keeps
// them in the library's settings under a section of its own.
#include <QString>

struct TITunesCreatePlaylistsOptions {
    bool AllowCreateFolders = true;
    bool AllowRemoveFolders = true;
    bool AllowRemoveFiles = true;
    bool AllowVideoFiles = true; // stored as "AllowVideFiles"
    bool RecurseSubFolders = true;

    static TITunesCreatePlaylistsOptions Load(const QString& section);
    void Save(const QString& section) const;
};
