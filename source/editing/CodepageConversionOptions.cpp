/*
 * Loads and saves the stored choices of the two conversions, starting from the defaults in the
 * structs, which stay wherever the settings store has no value.
 */
#include "editing/CodepageConversionOptions.h"

#include "core/Registry.h"

namespace {

// The names TWordingFields stores its fields under, up to the genre.
const char* const kFieldKeys[] = {"CCArtist", "CCAlbum", "CCTitle", "CCConductor", "CCComposer", "CCOrchestra", "CCRemixartist"};
// On has TWordingFields::Genre elements and its index also picks the key, so a missing or extra
// key stops the build instead of sending the loops past the end of this array.
static_assert(std::size(kFieldKeys) == TWordingFields::Genre);

} // namespace

TCodepageConversionOptions TCodepageConversionOptions::Load(const QString& section)
{
    TCodepageConversionOptions o;
    o.Fields = TWordingFields::Load(section);
    o.Language = RegistryReadIntegerDefault(section, QStringLiteral("Language"), o.Language);
    return o;
}

void TCodepageConversionOptions::Save(const QString& section) const
{
    Fields.Save(section);
    RegistryWriteInteger(section, QStringLiteral("Language"), Language);
}

TConvertTitlesUTF8Options TConvertTitlesUTF8Options::Load(const QString& section)
{
    TConvertTitlesUTF8Options o;
    // The position is the only link between flag and key; reordering kFieldKeys would hand a
    // stored choice to another field.
    for (size_t i = 0; i < o.On.size(); ++i)
        o.On[i] = RegistryReadBoolDefault(section, QLatin1String(kFieldKeys[i]), o.On[i]);
    return o;
}

void TConvertTitlesUTF8Options::Save(const QString& section) const
{
    for (size_t i = 0; i < On.size(); ++i)
        RegistryWriteBoolean(section, QLatin1String(kFieldKeys[i]), On[i]);
}
