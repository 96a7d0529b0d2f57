#pragma once
// The simulated iTunes: the automation interface over a library file of its
// own, which is itself an iTunes library XML file ("Tracks" dict, "Playlists"
// array with the master playlist, user playlists and folders), so that the
// XML runs can read it too (LibraryXMLPath names it).
//
// What it keeps per track: the keys of the library XML ("Track ID", "Name",
// "Artist", "Album Artist", "Album", "Genre", "Composer", "Rating", "Track
// Number", "Disc Number", "Disc Count", "Compilation", "Play Count",
// "Persistent ID", "Track Type" ("File" or "URL"), "Podcast", "Has Video",
// "Category", "Location"); per playlist: "Name", "Playlist ID", "Playlist
// Persistent ID", "Parent Persistent ID", "Folder", "Smart Info" (a smart
// playlist), "Special Kind" (the automation's special kind of a special
// playlist), "Master" (the library) and "Playlist Items". Other keys are kept
// as they are.
//
// Changes stay in memory until Flush (or the end of the application object),
// which writes the whole file into a new file beside it and renames it over
// the old one. Opening refuses a library file that cannot be read, is no
// library file or is read-only (iTunes does not start on such a library); a
// missing file is an empty library, written at the first Flush after a
// change. Added files get their names from their tags.
#include "sync/ITunesAutomation.h"

#include <QString>
#include <memory>

// Raises EMelomark with a one-line reason when the library cannot be opened.
std::shared_ptr<IiTunes> OpenSimulatedITunes(const QString& libraryFile);
