/*
 * Moves the playlist panel's values between the settings and a plain struct. Loading starts from a
 * default-constructed object, while each save writes a single key, so the values can be stored
 * independently. The format string alone goes through TDBRegistry.
 */
#include "mainwindow/PlaylistPanelOptions.h"

#include "core/Registry.h"
#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TPlaylistPanelOptions TPlaylistPanelOptions::Load()
{
    TPlaylistPanelOptions o;
    // The member's initial 310 doubles as the fallback for a missing entry.
    o.PanelWidth = RegistryReadIntegerDefault(kSection, QStringLiteral("pnlPlaylistOuter"), o.PanelWidth);
    o.LastPlaylist = RegistryReadStringDefault(kSection, QStringLiteral("LastPlaylist"), QString());
    o.PlaylistChanged = RegistryReadBoolDefault(kSection, QStringLiteral("PlaylistChanged"), false);
    return o;
}

void TPlaylistPanelOptions::SavePanelWidth() const
{
    RegistryWriteInteger(kSection, QStringLiteral("pnlPlaylistOuter"), PanelWidth);
}

void TPlaylistPanelOptions::SaveLastPlaylist() const
{
    RegistryWriteString(kSection, QStringLiteral("LastPlaylist"), LastPlaylist);
}

void TPlaylistPanelOptions::SavePlaylistFormatString() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("PlaylistFormatString"), PlaylistFormatString);
}
