/*
 * Loads and saves the clean-up choices through two tables that pair a stored name with a member of
 * the options struct. Load starts from a default-built object and overwrites it entry by entry,
 * and Save walks the same tables, so both use the same names. The field choices are handed to
 * TWordingFields under the same section.
 */
#include "editing/CleanUpTitlesOptions.h"

#include "core/Registry.h"
#include "editing/CleanTitles.h"

namespace {

// Field is a pointer to member: it names a bool of the struct without an object, and Load and Save
// apply it to theirs.
struct TSwitch {
    const char* Name;
    bool TCleanUpTitlesOptions::*Field;
};

// A new switch needs an entry here to be stored. Changing a name cuts the link to values saved
// under the old one.
const TSwitch kSwitches[] = {
    {"CADoubleBlanks", &TCleanUpTitlesOptions::DoubleBlanks},
    {"CABrackets", &TCleanUpTitlesOptions::Brackets},
    {"CATextInBrackets", &TCleanUpTitlesOptions::TextInBrackets},
    {"CASpecial", &TCleanUpTitlesOptions::Special},
    {"CALeadingSpecial", &TCleanUpTitlesOptions::LeadingSpecial},
    {"CATrailingSpecial", &TCleanUpTitlesOptions::TrailingSpecial},
    {"CAURL", &TCleanUpTitlesOptions::Url},
    {"CAMKCHECK", &TCleanUpTitlesOptions::MkCheckSum},
};

struct TCharSet {
    const char* Name;
    QString TCleanUpTitlesOptions::*Field;
};

const TCharSet kCharSets[] = {
    {"LeadingSpecialChars", &TCleanUpTitlesOptions::LeadingSpecialChars},
    {"TrailingSpecialChars", &TCleanUpTitlesOptions::TrailingSpecialChars},
    {"SpecialChars", &TCleanUpTitlesOptions::SpecialChars},
};

} // namespace

TCleanUpTitlesOptions::TCleanUpTitlesOptions()
    : LeadingSpecialChars(TCleanTitels::DefaultLeadingChars()),
      TrailingSpecialChars(TCleanTitels::DefaultTrailingChars()),
      SpecialChars(TCleanTitels::DefaultSpecialChars())
{
}

TCleanUpTitlesOptions TCleanUpTitlesOptions::Load(const QString& section)
{
    // The constructor must run first, since the values it sets are passed below as the defaults of
    // the reads.
    TCleanUpTitlesOptions o;
    o.Fields = TWordingFields::Load(section);
    for (const TSwitch& s : kSwitches)
        o.*s.Field = RegistryReadBoolDefault(section, QLatin1String(s.Name), o.*s.Field);
    // The member access binds first, so o.*c.Field means o.*(c.Field).
    for (const TCharSet& c : kCharSets)
        o.*c.Field = RegistryReadStringDefault(section, QLatin1String(c.Name), o.*c.Field);
    return o;
}

void TCleanUpTitlesOptions::Save(const QString& section) const
{
    Fields.Save(section);
    for (const TSwitch& s : kSwitches)
        RegistryWriteBoolean(section, QLatin1String(s.Name), this->*s.Field);
    for (const TCharSet& c : kCharSets)
        RegistryWriteString(section, QLatin1String(c.Name), this->*c.Field);
}
