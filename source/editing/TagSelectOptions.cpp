/*
 * Reads and writes one switch of the library's settings; when the value is missing, Load answers
 * false, the or combination.
 */
#include "editing/TagSelectOptions.h"

#include "database/DBRegistry.h"

TTagSelectOptions TTagSelectOptions::Load()
{
    TTagSelectOptions o;
    o.AndOperator = TDBRegistry::ReadBool(QStringLiteral("Settings"), QStringLiteral("TagDefaultAndOperator"), false);
    return o;
}

void TTagSelectOptions::Save() const
{
    TDBRegistry::WriteBool(QStringLiteral("Settings"), QStringLiteral("TagDefaultAndOperator"), AndOperator);
}
