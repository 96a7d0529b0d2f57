#pragma once
// Installs the playlist tool behind the commit's interface for playlists, so
// that committing and renaming files rewrites the lists that name them. The
// program's start-up calls it once; calling it again does no harm.
void InstallPlaylistServices();
