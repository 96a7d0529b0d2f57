/*
 * Loads and saves the last used separator under one fixed section and name, so Load returns what
 * an earlier Save wrote.
 */
#include "mainwindow/ArtistSplitOptions.h"

#include "core/Registry.h"

TArtistSplitOptions TArtistSplitOptions::Load(const QString& defaultSplitter)
{
    TArtistSplitOptions o;
    o.LastSplitter = RegistryReadStringDefault(QStringLiteral("Settings"), QStringLiteral("LastSplitter"), defaultSplitter);
    return o;
}

void TArtistSplitOptions::Save() const
{
    RegistryWriteString(QStringLiteral("Settings"), QStringLiteral("LastSplitter"), LastSplitter);
}
