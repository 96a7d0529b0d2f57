/*
 * Loads and stores the choices of the metadata deletion through TDBRegistry, one key per field, so
 * that what Save writes is what the next Load answers.
 */
#include "maintenance/DeleteMetadataOptions.h"

#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TDeleteMetadataOptions TDeleteMetadataOptions::Load()
{
    // The fallbacks below repeat the field initialisers of the struct. Change both together, or a
    // new object and a first Load differ.
    TDeleteMetadataOptions o;
    o.MetaDeletePicsDirpath = TDBRegistry::ReadString(kSection, QStringLiteral("MetaDeletePicsDirpath"), QString());
    o.MetaDeleteFilter = TDBRegistry::ReadString(kSection, QStringLiteral("MetaDeleteFilter"), QStringLiteral("*.*"));
    o.MetaDeletePics = TDBRegistry::ReadBool(kSection, QStringLiteral("MetaDeletePics"), true);
    o.MetaDeletePlaylist = TDBRegistry::ReadBool(kSection, QStringLiteral("MetaDeletePlaylist"), false);
    o.MetaDeleteOther = TDBRegistry::ReadBool(kSection, QStringLiteral("MetaDeleteOther"), false);
    o.MetaDeleteRemoveOnly = TDBRegistry::ReadBool(kSection, QStringLiteral("MetaDeleteRemoveOnly"), false);
    return o;
}

// Writes every field without checking it. Each key must be spelled as in Load, or the stored value
// is not found again.
void TDeleteMetadataOptions::Save() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("MetaDeletePicsDirpath"), MetaDeletePicsDirpath);
    TDBRegistry::WriteString(kSection, QStringLiteral("MetaDeleteFilter"), MetaDeleteFilter);
    TDBRegistry::WriteBool(kSection, QStringLiteral("MetaDeletePics"), MetaDeletePics);
    TDBRegistry::WriteBool(kSection, QStringLiteral("MetaDeletePlaylist"), MetaDeletePlaylist);
    TDBRegistry::WriteBool(kSection, QStringLiteral("MetaDeleteOther"), MetaDeleteOther);
    TDBRegistry::WriteBool(kSection, QStringLiteral("MetaDeleteRemoveOnly"), MetaDeleteRemoveOnly);
}
