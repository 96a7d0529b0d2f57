// The tag layer reads track records and its settings through hooks; the
// library fills them here, once, when a program starts.
#include "database/TrackFromLibrary.h"

#include "core/Registry.h"
#include "core/SystemUtils.h"
#include "database/AdditionalArtists.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "tags/MP3List.h"
#include "tags/TagSettings.h"

namespace {

// The library's registry table answers while the library is open, on the
// thread that owns its connection; the settings store otherwise.
bool UseLibraryRegistry() { return GlobalConnection && IsMainThread(); }

int ReadInt(const QString& section, const QString& name, int def)
{
    if (UseLibraryRegistry())
        return TDBRegistry::ReadInteger(section, name, def);
    return RegistryReadIntegerDefault(section, name, def);
}

// Booleans have a column of their own in the registry table.
bool ReadBool(const QString& section, const QString& name, bool def)
{
    if (UseLibraryRegistry())
        return TDBRegistry::ReadBool(section, name, def);
    return RegistryReadBoolDefault(section, name, def);
}

QString ReadString(const QString& section, const QString& name, const QString& def)
{
    if (UseLibraryRegistry())
        return TDBRegistry::ReadString(section, name, def);
    return RegistryReadStringDefault(section, name, def);
}

} // namespace

void InstallLibraryTagHooks()
{
    SetTrackLoader(LoadTrackFromLibrary);
    SetAdditionalArtistsLoader(GetAdditionalArtistsText);
    SetTagSettingReaders(ReadInt, ReadBool, ReadString);
    SetDatabaseSettingReader(ReadInt);
}
