/*
 * Loads and saves the wording options through the registry functions, passing both modes through
 * the same range checks in each direction, so a value out of range is neither used after loading
 * nor stored.
 */
#include "editing/UnifyWordingOptions.h"

#include "core/Registry.h"

#include <iterator>

namespace {

// Indexed by the enum of TWordingFields, so the order must match it; the assertion below checks
// the number of keys, not their order.
const char* const kFieldKeys[] = {"CCArtist", "CCAlbum", "CCTitle", "CCConductor", "CCComposer", "CCOrchestra", "CCRemixartist", "CCGenre"};
static_assert(std::size(kFieldKeys) == TWordingFields::Count);

// An unknown convert mode falls back to 4, an unknown exec mode to 0: a stored 7 loads as 4 and 0
// respectively.
int KnownConvertMode(int mode) { return mode >= 1 && mode <= 3 ? mode : 4; }
int KnownExecMode(int exec) { return exec >= 1 && exec <= 3 ? exec : 0; }

} // namespace

TWordingFields TWordingFields::Load(const QString& section)
{
    TWordingFields f;
    // The initial value of each flag doubles as the default handed to the read.
    for (int i = 0; i < Count; ++i)
        f.On[i] = RegistryReadBoolDefault(section, QLatin1String(kFieldKeys[i]), f.On[i]);
    return f;
}

void TWordingFields::Save(const QString& section) const
{
    for (int i = 0; i < Count; ++i)
        RegistryWriteBoolean(section, QLatin1String(kFieldKeys[i]), On[i]);
}

TUnifyWordingOptions TUnifyWordingOptions::Load(const QString& section)
{
    TUnifyWordingOptions o;
    o.ConvertMode = KnownConvertMode(RegistryReadIntegerDefault(section, QStringLiteral("ConvertMode"), o.ConvertMode));
    o.ConvertExecMode = KnownExecMode(RegistryReadIntegerDefault(section, QStringLiteral("ConvertExecMode"), o.ConvertExecMode));
    o.Fields = TWordingFields::Load(section);
    return o;
}

void TUnifyWordingOptions::Save(const QString& section) const
{
    RegistryWriteInteger(section, QStringLiteral("ConvertMode"), KnownConvertMode(ConvertMode));
    RegistryWriteInteger(section, QStringLiteral("ConvertExecMode"), KnownExecMode(ConvertExecMode));
    Fields.Save(section);
}
