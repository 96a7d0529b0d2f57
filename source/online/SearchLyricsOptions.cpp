/*
 * Reads and writes the two lyrics search switches through the registry functions; a value not yet
 * stored keeps the member's initial value, and both methods must use the same key texts for a
 * choice to be found again.
 */
#include "online/SearchLyricsOptions.h"

#include "core/Registry.h"

#include <QString>

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TSearchLyricsOptions TSearchLyricsOptions::Load()
{
    TSearchLyricsOptions o;
    o.ProcessAllLyrics = RegistryReadBoolDefault(kSection, QStringLiteral("ProcessAllLyrics"), o.ProcessAllLyrics);
    o.SuspendAfterLyrics = RegistryReadBoolDefault(kSection, QStringLiteral("SuspendAfterLyrics"), o.SuspendAfterLyrics);
    return o;
}

void TSearchLyricsOptions::Save() const
{
    RegistryWriteBoolean(kSection, QStringLiteral("ProcessAllLyrics"), ProcessAllLyrics);
    RegistryWriteBoolean(kSection, QStringLiteral("SuspendAfterLyrics"), SuspendAfterLyrics);
}
