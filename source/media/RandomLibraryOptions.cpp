/*
 * Copies the random library options between the struct and the Settings section, one key for each
 * field. Load and Save have to name the same key and use the same value type for a field, or a
 * saved choice is not found again and the default returns. The defaults passed in Load repeat the
 * initial values of the struct.
 */
#include "media/RandomLibraryOptions.h"

#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TRandomLibraryOptions TRandomLibraryOptions::Load()
{
    TRandomLibraryOptions o;
    // The three limits are passed on as stored text; nothing here parses them or checks their
    // range.
    o.MaxRandomTracks = TDBRegistry::ReadString(kSection, QStringLiteral("MaxRandomTracks"), QStringLiteral("50"));
    o.MaxRandomTracksSize = TDBRegistry::ReadString(kSection, QStringLiteral("MaxRandomTracksSize"), QStringLiteral("0"));
    o.MaxRandomDuration = TDBRegistry::ReadString(kSection, QStringLiteral("MaxRandomDuration"), QStringLiteral("0"));
    // The keys of the four switches end in RandomLib, unlike the field names.
    o.AlwaysOverwrite = TDBRegistry::ReadBool(kSection, QStringLiteral("AlwaysOverwriteRandomLib"), false);
    o.LimitTracks = TDBRegistry::ReadBool(kSection, QStringLiteral("LimitTracksRandomLib"), true);
    o.LimitSize = TDBRegistry::ReadBool(kSection, QStringLiteral("LimitSizeRandomLib"), false);
    o.LimitDuration = TDBRegistry::ReadBool(kSection, QStringLiteral("LimitDurationRandomLib"), false);
    return o;
}

void TRandomLibraryOptions::Save() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("MaxRandomTracks"), MaxRandomTracks);
    TDBRegistry::WriteString(kSection, QStringLiteral("MaxRandomTracksSize"), MaxRandomTracksSize);
    TDBRegistry::WriteString(kSection, QStringLiteral("MaxRandomDuration"), MaxRandomDuration);
    TDBRegistry::WriteBool(kSection, QStringLiteral("AlwaysOverwriteRandomLib"), AlwaysOverwrite);
    TDBRegistry::WriteBool(kSection, QStringLiteral("LimitTracksRandomLib"), LimitTracks);
    TDBRegistry::WriteBool(kSection, QStringLiteral("LimitSizeRandomLib"), LimitSize);
    TDBRegistry::WriteBool(kSection, QStringLiteral("LimitDurationRandomLib"), LimitDuration);
}
