#pragma once
// The library's side of the tag layer's track records: a title row with its
// artist and album as a TMP3Item, and the hooks through which the tag layer
// reaches the library and its settings without depending on them.
#include <QString>

#include <functional>

class TMP3Item;

// The title row of the global library connection with its main, undeleted
// artist and album; false when there is none (or no open library). The
// record must be all zero before.
bool LoadTrackFromLibrary(int trackID, TMP3Item& item);
// The album name a loaded record shows; the import engine installs the rule
// of the setting ConvertAlbumToDiscNumber here (name unchanged without one).
using TTrackAlbumNameHook = std::function<QString(const QString& albumName)>;
void SetTrackAlbumNameHook(TTrackAlbumNameHook hook);

// Installs, at the start of a program, what the tag layer reads through
// hooks: track records and additional artists from the library, and the tag
// settings from the library's registry (on the main thread while a library
// is open) or else from the settings store.
void InstallLibraryTagHooks();
