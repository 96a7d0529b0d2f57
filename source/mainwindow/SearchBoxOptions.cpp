/*
 * Loads and stores a single integer setting, the search box width, under the same key, with the
 * caller's width as fallback.
 */
#include "mainwindow/SearchBoxOptions.h"

#include "core/Registry.h"

TSearchBoxOptions TSearchBoxOptions::Load(int defaultWidth)
{
    TSearchBoxOptions o;
    o.WidthSearchBox = RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("WidthSearchBox"), defaultWidth);
    return o;
}

void TSearchBoxOptions::Save() const
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("WidthSearchBox"), WidthSearchBox);
}
