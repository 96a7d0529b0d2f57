/*
 * Reads the CD import options in one go and writes them back in three separate groups. The drive,
 * look-up, encoder and speed values go through the Registry functions, the import choices through
 * TDBRegistry, both under one section name. Load fills each field, with a default where nothing is
 * stored. The save methods cover disjoint fields, so a changed field persists only through the
 * method that writes it, and a new field needs a line in both Load and one of them.
 */
#include "media/CDRipOptions.h"

#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "media/LameAccess.h"
#include "media/Transcoder.h"

namespace {

// Shared by both stores; changing it would leave the values already stored unread, and Load would
// fall back to the defaults.
const QString kSection = QStringLiteral("Settings");

} // namespace

QString TCDRipOptions::DefaultEncoderCommandLine()
{
    // No formatting runs over this literal, so the doubled percent signs stay in the template as
    // typed. The quotes keep a file name with spaces in one argument.
    return TLameAccess::GetEncoderPath() + QStringLiteral(" -V 2 \"%%sourcefilename%%\" \"%%targetfilename%%\"");
}

TCDRipOptions TCDRipOptions::Load()
{
    TCDRipOptions o;
    o.LastCDDrive = RegistryReadIntegerDefault(kSection, QStringLiteral("LastCDDrive"), 0);
    o.CDImportTargetFolder = RegistryReadIntegerDefault(kSection, QStringLiteral("CDImportTargetFolder"), 1);
    o.UseFreeDB = RegistryReadBoolDefault(kSection, QStringLiteral("UseFreeDB"), true);
    // Only reading bounds the value: a stored 12 loads as 10 and a stored -4 as 0, while
    // SaveImport writes the field as it stands.
    o.LAMEQuality = qBound(0, RegistryReadIntegerDefault(kSection, QStringLiteral("LAMEQuality"), 3), 10);
    // The default is built from the encoder path at each load; once SaveImport has stored a
    // command line, that text wins even if the path changes later.
    o.EncoderCommandLine = RegistryReadStringDefault(kSection, QStringLiteral("EncoderCommandLine"), DefaultEncoderCommandLine());
    // Normalised here and again in SaveImport, so a value stored in another form or set by a
    // caller goes through the same rule.
    o.EncoderExtension = TTranscoder::NormalizeExtension(
        RegistryReadStringDefault(kSection, QStringLiteral("EncoderExtension"), QStringLiteral("mp3")));
    o.EncoderSettings = RegistryReadIntegerDefault(kSection, QStringLiteral("EncoderSettings"), 0);
    o.CDRipSpeed = RegistryReadIntegerDefault(kSection, QStringLiteral("CDRipSpeed"), 0xFFFF);
    o.CDImportWAV = TDBRegistry::ReadBool(kSection, QStringLiteral("CDImportWAV"), false);
    o.CDImportReplayGain = TDBRegistry::ReadBool(kSection, QStringLiteral("CDImportReplayGain"), false);
    o.CDImportMP3Gain = TDBRegistry::ReadBool(kSection, QStringLiteral("CDImportMP3Gain"), false);
    o.CDImportSearchCover = TDBRegistry::ReadBool(kSection, QStringLiteral("CDImportSearchCover"), false);
    o.CDImportIntegrateCover = TDBRegistry::ReadBool(kSection, QStringLiteral("CDImportIntegrateCover"), false);
    o.CDImportKeepCoverFiles = TDBRegistry::ReadBool(kSection, QStringLiteral("CDImportKeepCoverFiles"), false);
    o.CDImportFormatString = TDBRegistry::ReadString(kSection, QStringLiteral("CDImportFormatString"), QStringLiteral("%album%"));
    o.CDImportGetLyrics = TDBRegistry::ReadBool(kSection, QStringLiteral("CDImportGetLyrics"), false);
    return o;
}

void TCDRipOptions::SaveDriveAndFolder() const
{
    RegistryWriteInteger(kSection, QStringLiteral("LastCDDrive"), LastCDDrive);
    RegistryWriteInteger(kSection, QStringLiteral("CDImportTargetFolder"), CDImportTargetFolder);
}

void TCDRipOptions::SaveLookup() const
{
    RegistryWriteBoolean(kSection, QStringLiteral("UseFreeDB"), UseFreeDB);
}

void TCDRipOptions::SaveImport(bool withSpeed) const
{
    RegistryWriteInteger(kSection, QStringLiteral("LAMEQuality"), LAMEQuality);
    RegistryWriteInteger(kSection, QStringLiteral("EncoderSettings"), EncoderSettings);
    RegistryWriteString(kSection, QStringLiteral("EncoderCommandLine"), EncoderCommandLine);
    RegistryWriteString(kSection, QStringLiteral("EncoderExtension"), TTranscoder::NormalizeExtension(EncoderExtension));
    // Without a list of speeds the stored value stays untouched, so a speed saved earlier survives
    // an import that offered no choice.
    if (withSpeed)
        RegistryWriteInteger(kSection, QStringLiteral("CDRipSpeed"), CDRipSpeed);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CDImportWAV"), CDImportWAV);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CDImportReplayGain"), CDImportReplayGain);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CDImportMP3Gain"), CDImportMP3Gain);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CDImportSearchCover"), CDImportSearchCover);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CDImportIntegrateCover"), CDImportIntegrateCover);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CDImportKeepCoverFiles"), CDImportKeepCoverFiles);
    TDBRegistry::WriteString(kSection, QStringLiteral("CDImportFormatString"), CDImportFormatString);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CDImportGetLyrics"), CDImportGetLyrics);
}
