#include "editing/UserDictionaryOptions.h"

#include "database/DBRegistry.h"
#include "editing/SearchTypesDao.h"

TUserDictionaryOptions TUserDictionaryOptions::Load()
{
    TUserDictionaryOptions o;
    o.BackupFile = TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("BackupDictionaryFilename"),
                                           TSearchTypesDao::DefaultBackupFile());
    return o;
}

void TUserDictionaryOptions::Save() const
{
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("BackupDictionaryFilename"), BackupFile);
}
