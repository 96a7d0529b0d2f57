/*
 * Each Load fills a new record with one string and Save writes it back under the same section and
 * value name, the library file through the Registry functions and the host through TDBRegistry.
 */
#include "sync/ITunesMainWindowOptions.h"

#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TITunesLibraryFileOptions TITunesLibraryFileOptions::Load()
{
    TITunesLibraryFileOptions o;
    // The fallback path is worked out even when a value is stored.
    o.LibraryFile = RegistryReadStringDefault(kSection, QStringLiteral("iTunesLibrary"), GetITunesLibraryFile());
    return o;
}

void TITunesLibraryFileOptions::Save() const
{
    RegistryWriteString(kSection, QStringLiteral("iTunesLibrary"), LibraryFile);
}

TITunesHostOptions TITunesHostOptions::Load()
{
    TITunesHostOptions o;
    o.Host = TDBRegistry::ReadString(kSection, QStringLiteral("ITunesHost"), QString());
    return o;
}

void TITunesHostOptions::Save() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("ITunesHost"), Host);
}
