/*
 * Keeps the chosen page and the field index of each group in the settings store; Load and Save
 * share GroupName, so their keys agree.
 */
#include "editing/ImportTagsFromFilenameOptions.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Settings\\TagFromFilename");

QString GroupName(size_t g) { return QStringLiteral("c%1").arg(g); }

} // namespace

TImportTagsFromFilenameOptions TImportTagsFromFilenameOptions::Load()
{
    TImportTagsFromFilenameOptions o;
    o.Mode = RegistryReadIntegerDefault(kSection, QStringLiteral("Mode"), 0) == 1 ? 1 : 0;
    // Follows the size of Groups, as Save does, so both cover the same keys.
    for (size_t g = 0; g < o.Groups.size(); ++g)
        o.Groups[g] = RegistryReadIntegerDefault(kSection, GroupName(g), 0);
    return o;
}

void TImportTagsFromFilenameOptions::Save() const
{
    RegistryWriteInteger(kSection, QStringLiteral("Mode"), Mode);
    for (size_t g = 0; g < Groups.size(); ++g)
        RegistryWriteInteger(kSection, GroupName(g), Groups[g]);
}
