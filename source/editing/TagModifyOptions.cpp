/*
 * Loads and saves the choices of the cross-field change under one section of the library's
 * settings. Load starts from the defaults of the struct and, apart from UsePart, passes them as
 * the fallbacks, so a missing value leaves its field as declared. Save writes the same names back.
 */
#include "editing/TagModifyOptions.h"

#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings\\ModifyTags");

} // namespace

TTagModifyStoredOptions TTagModifyStoredOptions::Load()
{
    TTagModifyStoredOptions o;
    o.SourceField = TDBRegistry::ReadInteger(kSection, QStringLiteral("SourceField"), o.SourceField);
    o.TargetField = TDBRegistry::ReadInteger(kSection, QStringLiteral("TargetField"), o.TargetField);
    o.PresetId = TDBRegistry::ReadInteger(kSection, QStringLiteral("SourceOptionID"), o.PresetId);
    const int option = TDBRegistry::ReadInteger(kSection, QStringLiteral("TargetOption"), o.TargetOption);
    // A stored 7 or -1 becomes 0, the option that sets the target.
    o.TargetOption = option >= 0 && option <= 4 ? option : 0;
    o.ReplaceSource = TDBRegistry::ReadBool(kSection, QStringLiteral("ReplaceSource"), o.ReplaceSource);
    // A stored value answers alike whatever the default; a missing one answers the default.
    const bool usePartOff = TDBRegistry::ReadBool(kSection, QStringLiteral("UsePart"), false);
    const bool usePartOn = TDBRegistry::ReadBool(kSection, QStringLiteral("UsePart"), true);
    // Stored on reads true twice and stored off reads false twice; a missing value reads false,
    // then true, and UsePart stays unset.
    if (usePartOff == usePartOn)
        o.UsePart = usePartOn;
    o.ReplaceSeparator = TDBRegistry::ReadString(kSection, QStringLiteral("ReplaceSeparator"), o.ReplaceSeparator);
    return o;
}

void TTagModifyStoredOptions::Save() const
{
    TDBRegistry::WriteInteger(kSection, QStringLiteral("SourceField"), SourceField);
    TDBRegistry::WriteInteger(kSection, QStringLiteral("TargetField"), TargetField);
    TDBRegistry::WriteInteger(kSection, QStringLiteral("SourceOptionID"), PresetId);
    TDBRegistry::WriteInteger(kSection, QStringLiteral("TargetOption"), TargetOption);
    TDBRegistry::WriteBool(kSection, QStringLiteral("ReplaceSource"), ReplaceSource);
    // An unset choice becomes a stored off here, so the next Load no longer finds it unset.
    TDBRegistry::WriteBool(kSection, QStringLiteral("UsePart"), UsePart.value_or(false));
    TDBRegistry::WriteString(kSection, QStringLiteral("ReplaceSeparator"), ReplaceSeparator);
}
