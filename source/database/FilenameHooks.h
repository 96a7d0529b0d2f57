#pragma once
// Connects the file-name template engine of the core to the library: the
// settings model, user tags and libraries, and additional artists.
void InstallFilenameTemplateHooks();
// GetAlbumBaseName drops the disc part of album names while the settings
// keep albums of several discs in subfolders.
void InstallAlbumBaseNameHook();
