#pragma once
// Connects the file-name template engine of the core to the library: the
// settings model, user tags and libraries, and additional artists.
void InstallFilenameTemplateHooks();
