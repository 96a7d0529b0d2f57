#pragma once
// Where the engine reports renamed names, so that the type-ahead name index
// stays current. The explorer installs its index here; without one nothing
// is reported. Called on the engine's thread after the row was written.
#include <QString>
#include <functional>

struct TNameIndexHooks {
    std::function<void(const QString& oldName, const QString& newName, int oldId, int newId)> RenameArtist;
    std::function<void(const QString& oldName, const QString& newName, int oldId, int newId, int oldArtistId,
                       int newArtistId)> RenameAlbum;
    std::function<void(const QString& oldName, const QString& newName, int oldId, int newId, int oldArtistId,
                       int newArtistId, int oldAlbumId, int newAlbumId)> RenameTitle;
    // A row left the library (deleted, as a preview): kind 0 artist (with its
    // albums and titles), 1 album (with its titles), 2 title.
    std::function<void(int kind, int id)> Removed;
};

TNameIndexHooks& NameIndexHooks();
