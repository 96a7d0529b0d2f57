/*
 * Loads and saves the mapping of the tag switching window as one integer per field, without a
 * range check: ApplySwitch later treats an out-of-range number as the field itself.
 */
#include "editing/SwitchTagsOptions.h"

#include "core/Logging.h"
#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("storage\\SwitchTagsForm");

QString ValueName(int field)
{
    // Names count from one: field 0 is c1, field 6 is c7.
    return QStringLiteral("c%1").arg(field + 1);
}

} // namespace

TSwitchMapping TSwitchTagsOptions::DefaultMapping()
{
    TSwitchMapping m{};
    for (int r = 0; r < kSwitchFieldCount; ++r)
        m[size_t(r)] = r;
    return m;
}

TSwitchTagsOptions TSwitchTagsOptions::Load()
{
    TSwitchTagsOptions o;
    for (int r = 0; r < kSwitchFieldCount; ++r)
        o.Mapping[size_t(r)] = RegistryReadIntegerDefault(kSection, ValueName(r), r);
    return o;
}

void TSwitchTagsOptions::Save() const
{
    for (int r = 0; r < kSwitchFieldCount; ++r)
        RunLogged([&] { RegistryWriteInteger(kSection, ValueName(r), Mapping[size_t(r)]); });
}
