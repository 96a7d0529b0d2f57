/*
 * Keeps the wizard's choices between runs and turns them into the options of one run. Load and
 * Save move the values one by one between the struct and the library's settings, and OptionsFor
 * picks those that belong to the chosen mode. The warning switch goes to the program's settings
 * instead and is not part of the struct.
 */
#include "analysis/NormalizeSettings.h"

#include "core/Logging.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"

#include <algorithm>
#include <exception>

namespace {

const QString kSection = QStringLiteral("Normalize");

bool ReadB(const char* name, bool def)
{
    return TDBRegistry::ReadBool(kSection, QString::fromLatin1(name), def);
}

// Each value on its own: one that cannot be written keeps none of the others
// from being kept.
void WriteB(const char* name, bool v)
{
    try {
        TDBRegistry::WriteBool(kSection, QString::fromLatin1(name), v);
    } catch (const std::exception& e) {
        LogException("TNormalizeSettings", QStringLiteral("Saving Normalize/") + QLatin1String(name), &e);
    }
}

void WriteI(const char* name, int v)
{
    try {
        TDBRegistry::WriteInteger(kSection, QString::fromLatin1(name), v);
    } catch (const std::exception& e) {
        LogException("TNormalizeSettings", QStringLiteral("Saving Normalize/") + QLatin1String(name), &e);
    }
}

} // namespace

int ClampTargetDB(int value)
{
    // Both ends are allowed values: 200 becomes 150, 20 becomes 50, and 89 stays.
    return std::clamp(value, NormalizeTargetMin, NormalizeTargetMax);
}

void TNormalizeSettings::Load()
{
    RGSingle = ReadB("RGSingle", false);
    RGAlbum = ReadB("RGAlbum", true);
    RGRemove = ReadB("RGRemove", false);
    RGMissing = ReadB("RGMissing", false);
    // Clamped on reading, because the stored number may lie outside the range that the wizard
    // accepts.
    RG = ClampTargetDB(TDBRegistry::ReadInteger(kSection, QStringLiteral("RG"), NormalizeTargetReference));
    MP3GSingle = ReadB("MP3GSingle", false);
    MP3GAlbum = ReadB("MP3GAlbum", true);
    MP3GTrackMax = ReadB("MP3GTrackMax", false);
    MP3GAlbumMax = ReadB("MP3GAlbumMax", false);
    MP3Force = ReadB("MP3Force", false);
    MP3GMissing = ReadB("MP3GMissing", false);
    MP3GUndo = ReadB("MP3GUndo", false);
    Mp3G = ClampTargetDB(TDBRegistry::ReadInteger(kSection, QStringLiteral("Mp3G"), NormalizeTargetReference));
}

void TNormalizeSettings::Save() const
{
    // The values are written separately and not as a unit, so after a failure the section can hold
    // new values beside old ones.
    WriteB("RGSingle", RGSingle);
    WriteB("RGAlbum", RGAlbum);
    WriteB("RGRemove", RGRemove);
    WriteB("RGMissing", RGMissing);
    WriteI("RG", RG);
    WriteB("MP3GSingle", MP3GSingle);
    WriteB("MP3GAlbum", MP3GAlbum);
    WriteB("MP3GTrackMax", MP3GTrackMax);
    WriteB("MP3GAlbumMax", MP3GAlbumMax);
    WriteB("MP3Force", MP3Force);
    WriteB("MP3GMissing", MP3GMissing);
    WriteB("MP3GUndo", MP3GUndo);
    WriteI("Mp3G", Mp3G);
}

TNormalizeOptions TNormalizeSettings::OptionsFor(int mode) const
{
    TNormalizeOptions o;
    if (mode == NORMALIZE_MODE_GAINTOOL) {
        // The two "Max" choices both turn on NoClipping, but only the album one also turns on
        // AlbumGain: MP3GTrackMax alone, with MP3GAlbum off, gives AlbumGain false and NoClipping
        // true.
        o.AlbumGain = MP3GAlbum || MP3GAlbumMax;
        o.NoClipping = MP3GAlbumMax || MP3GTrackMax;
        o.TargetDB = ClampTargetDB(Mp3G);
        o.ForceRecalc = MP3Force;
        o.OnlyMissing = MP3GMissing;
        o.Undo = MP3GUndo;
    } else {
        // Any mode other than the gain tool's ends here. AlbumGain, NoClipping and ForceRecalc
        // keep their false defaults, as they concern the gain tool alone.
        o.TargetDB = ClampTargetDB(RG);
        o.OnlyMissing = RGMissing;
        o.Undo = RGRemove;
    }
    return o;
}

bool WarnNormalize()
{
    return RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("WarnNormalize"), true);
}

void SetWarnNormalize(bool on)
{
    // A failed write is logged and goes no further, so the caller does not learn of it.
    try {
        RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("WarnNormalize"), on);
    } catch (const std::exception& e) {
        LogException("TNormalizeSettings", QStringLiteral("Saving WarnNormalize"), &e);
    }
}
