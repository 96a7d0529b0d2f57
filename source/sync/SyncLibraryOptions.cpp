/*
 * Moves two small groups of options between plain structs and the settings store. Each Load()
 * starts from a default-constructed struct and passes its member values as the defaults, so the
 * initial values in the header are also what a missing entry yields. The first struct saves value
 * by value, the second as a whole. A key name appears once in Load() and once in the matching save
 * method, and the two must stay equal or a saved value is not found again.
 */
#include "sync/SyncLibraryOptions.h"

#include "core/Registry.h"

namespace {

// The doubled backslash is one in the string, so the second path is a subsection of the first.
const QString kSettings = QStringLiteral("Settings");
const QString kTranscode = QStringLiteral("Settings\\Transcode");

} // namespace

TSyncLibraryOptions TSyncLibraryOptions::Load()
{
    TSyncLibraryOptions o;
    // The member serves as its own default: with nothing stored, LastSyncLib stays -1.
    o.LastSyncLib = RegistryReadIntegerDefault(kSettings, QStringLiteral("LastSyncLib"), o.LastSyncLib);
    o.OverwriteAll = RegistryReadBoolDefault(kSettings, QStringLiteral("SyncLibOverwriteAll"), o.OverwriteAll);
    o.SkipCheckFreeDiskSpace =
        RegistryReadBoolDefault(kSettings, QStringLiteral("SyncLibSkipCheckFreeDiskSpace"), o.SkipCheckFreeDiskSpace);
    return o;
}

void TSyncLibraryOptions::SaveLastSyncLib() const
{
    RegistryWriteInteger(kSettings, QStringLiteral("LastSyncLib"), LastSyncLib);
}

void TSyncLibraryOptions::SaveOverwriteAll() const
{
    RegistryWriteBoolean(kSettings, QStringLiteral("SyncLibOverwriteAll"), OverwriteAll);
}

void TSyncLibraryOptions::SaveSkipCheckFreeDiskSpace() const
{
    RegistryWriteBoolean(kSettings, QStringLiteral("SyncLibSkipCheckFreeDiskSpace"), SkipCheckFreeDiskSpace);
}

TSyncTranscodeOptions TSyncTranscodeOptions::Load(const QString& defaultCommandLine)
{
    TSyncTranscodeOptions o;
    o.LAMEQualityExport = RegistryReadIntegerDefault(kTranscode, QStringLiteral("LAMEQualityExport"), o.LAMEQualityExport);
    o.TranscodeOnExport = RegistryReadBoolDefault(kTranscode, QStringLiteral("TranscodeOnExport"), o.TranscodeOnExport);
    o.TranscodeMp3OnExport = RegistryReadBoolDefault(kTranscode, QStringLiteral("TranscodeMp3OnExport"), o.TranscodeMp3OnExport);
    o.EncoderSettings =
        RegistryReadIntegerDefault(kTranscode, QStringLiteral("TranscodeOnExportEncoderSettings"), o.EncoderSettings);
    // The one default that comes from the caller instead of the struct, whose CommandLine starts
    // empty.
    o.CommandLine = RegistryReadStringDefault(kTranscode, QStringLiteral("LAMECommandlineExport"), defaultCommandLine);
    o.Extension = RegistryReadStringDefault(kTranscode, QStringLiteral("LAMECommandlineExportExtension"), o.Extension);
    return o;
}

// Writes every field, so values that Load() filled with defaults become stored ones; a later
// Load() then no longer uses its defaultCommandLine argument.
void TSyncTranscodeOptions::Save() const
{
    RegistryWriteInteger(kTranscode, QStringLiteral("LAMEQualityExport"), LAMEQualityExport);
    RegistryWriteBoolean(kTranscode, QStringLiteral("TranscodeOnExport"), TranscodeOnExport);
    RegistryWriteBoolean(kTranscode, QStringLiteral("TranscodeMp3OnExport"), TranscodeMp3OnExport);
    RegistryWriteInteger(kTranscode, QStringLiteral("TranscodeOnExportEncoderSettings"), EncoderSettings);
    RegistryWriteString(kTranscode, QStringLiteral("LAMECommandlineExport"), CommandLine);
    RegistryWriteString(kTranscode, QStringLiteral("LAMECommandlineExportExtension"), Extension);
}
