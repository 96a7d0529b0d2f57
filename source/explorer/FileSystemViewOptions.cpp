/*
 * Reads and writes three yes/no choices as rows of one settings section. Load fills a fresh object
 * with all three, and each single save writes one member back under the key Load reads it from, so
 * the key names must stay paired.
 */
#include "explorer/FileSystemViewOptions.h"

#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings");

} // namespace

TFileSystemViewOptions TFileSystemViewOptions::Load()
{
    TFileSystemViewOptions o;
    // The fallback values passed here equal the member initialisers in the header; a changed
    // default has to be changed in both places.
    o.SuppressWarning = TDBRegistry::ReadDBBool(kSection, QStringLiteral("SuppressFilesystemViewWarning"), false);
    o.SuppressHint = TDBRegistry::ReadDBBool(kSection, QStringLiteral("SuppressFilesystemViewHint"), false);
    o.ShowChildItems = TDBRegistry::ReadDBBool(kSection, QStringLiteral("ShowChildItems"), true);
    return o;
}

void TFileSystemViewOptions::SaveSuppressWarning() const
{
    TDBRegistry::WriteDBBool(kSection, QStringLiteral("SuppressFilesystemViewWarning"), SuppressWarning);
}

void TFileSystemViewOptions::SaveSuppressHint() const
{
    TDBRegistry::WriteDBBool(kSection, QStringLiteral("SuppressFilesystemViewHint"), SuppressHint);
}

void TFileSystemViewOptions::SaveShowChildItems() const
{
    TDBRegistry::WriteDBBool(kSection, QStringLiteral("ShowChildItems"), ShowChildItems);
}

void TFileSystemViewOptions::Save() const
{
    SaveSuppressWarning();
    SaveSuppressHint();
    SaveShowChildItems();
}
