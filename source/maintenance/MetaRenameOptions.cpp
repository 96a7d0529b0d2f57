/*
 * Loads and stores the options for renaming metadata files in the settings store. Load reads
 * everything at once, while writing is split: Save covers the MetaRename section and SaveScope the
 * one value kept outside it.
 */
#include "maintenance/MetaRenameOptions.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Settings\\MetaRename");

} // namespace

QString TMetaRenameOptions::DefaultImageExtensions()
{
    // Names without dots, separated by commas. Serves both a default-constructed object and a Load
    // that finds no stored value.
    return QStringLiteral("BMP,GIF,J2K,JP2,JPC,JPE,JPEG,JPF,JPG,PCX,PNG,PSD,RAW,TIF,TIFF");
}

TMetaRenameOptions TMetaRenameOptions::Load()
{
    TMetaRenameOptions o;
    // The defaults given here repeat the member initialisers of the struct; change both together,
    // or a fresh object and a first Load will differ.
    o.MetaBaseName = RegistryReadStringDefault(kSection, QStringLiteral("MetaBaseName"), QStringLiteral("Folder"));
    o.ImageExtensions = RegistryReadStringDefault(kSection, QStringLiteral("ImageExtensions"), DefaultImageExtensions());
    o.MetaRenameMatching = RegistryReadBoolDefault(kSection, QStringLiteral("MetaRenameMatching"), true);
    o.MetaRenameMain = RegistryReadBoolDefault(kSection, QStringLiteral("MetaRenameMain"), true);
    o.MetaRenameOnlyMain = RegistryReadBoolDefault(kSection, QStringLiteral("MetaRenameOnlyMain"), false);
    o.MetaRenameFilter = RegistryReadStringDefault(kSection, QStringLiteral("MetaRenameFilter"), QStringLiteral("Folder*.*"));
    // Lives in "Settings" instead of kSection, and Save does not write it.
    o.ReplaceMetaGlobally = RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("ReplaceMetaGlobally"), false);
    return o;
}

void TMetaRenameOptions::Save() const
{
    RegistryWriteString(kSection, QStringLiteral("ImageExtensions"), ImageExtensions);
    RegistryWriteString(kSection, QStringLiteral("MetaBaseName"), MetaBaseName);
    RegistryWriteBoolean(kSection, QStringLiteral("MetaRenameMatching"), MetaRenameMatching);
    RegistryWriteBoolean(kSection, QStringLiteral("MetaRenameMain"), MetaRenameMain);
    RegistryWriteBoolean(kSection, QStringLiteral("MetaRenameOnlyMain"), MetaRenameOnlyMain);
    RegistryWriteString(kSection, QStringLiteral("MetaRenameFilter"), MetaRenameFilter);
}

void TMetaRenameOptions::SaveScope() const
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("ReplaceMetaGlobally"), ReplaceMetaGlobally);
}
