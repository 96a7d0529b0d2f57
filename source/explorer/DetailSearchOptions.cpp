#include "explorer/DetailSearchOptions.h"

#include "database/DBRegistry.h"

TDetailSearchOptions TDetailSearchOptions::Load(const QString& section)
{
    TDetailSearchOptions o;
    o.Filename = TDBRegistry::ReadString(section, QStringLiteral("Filename"), QString());
    o.Artist = TDBRegistry::ReadString(section, QStringLiteral("Artist"), QString());
    o.Album = TDBRegistry::ReadString(section, QStringLiteral("Album"), QString());
    o.Title = TDBRegistry::ReadString(section, QStringLiteral("Title"), QString());
    return o;
}

void TDetailSearchOptions::Save(const QString& section) const
{
    TDBRegistry::WriteString(section, QStringLiteral("Filename"), Filename);
    TDBRegistry::WriteString(section, QStringLiteral("Artist"), Artist);
    TDBRegistry::WriteString(section, QStringLiteral("Album"), Album);
    TDBRegistry::WriteString(section, QStringLiteral("Title"), Title);
}
