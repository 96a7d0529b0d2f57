/*
 * Keeps four paths and one MD5 answer in a plain struct, loads them from two stores, supplies a
 * fallback for an empty path and writes the values back singly or together. Load leaves an unset
 * path empty rather than filling in the default, so saving a freshly loaded struct does not turn a
 * default into a stored setting. Three values go through TDBRegistry and two through the Registry
 * functions; Load and the matching Save method must agree on store and key, or a saved value is
 * not found again.
 */
#include "maintenance/StatusBackupOptions.h"

#include "core/AppFolders.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "database/TagSupport.h"
#include "import/Merge.h"

#include <QDir>

namespace {

const QString kSection = QStringLiteral("Settings");

// The fallback is a plain function pointer, so the lambdas passed in must capture nothing.
QString Or(const QString& stored, QString (*fallback)())
{
    return stored.isEmpty() ? fallback() : stored;
}

} // namespace

QString TStatusBackupOptions::PlayInfoFileOrDefault() const
{
    // No separator is added here, so the folder has to come with its trailing "/".
    return Or(PlayInfoFile, [] { return GetApplicationDataFolder() + QStringLiteral("$playInfo.txt"); });
}

QString TStatusBackupOptions::StatsFolderOrDefault() const
{
    return Or(StatsFolder, [] { return TMerge::GetStatsBackupFolder(); });
}

QString TStatusBackupOptions::TagBackupFolderOrDefault() const
{
    return Or(TagBackupFolder, [] { return GetTagMarkerFileName(); });
}

QString TStatusBackupOptions::TitleStatusFileOrDefault() const
{
    return Or(TitleStatusFile, [] { return QDir(GetPersonalFolder()).filePath(QStringLiteral("TitleStats.txt")); });
}

TStatusBackupOptions TStatusBackupOptions::Load()
{
    TStatusBackupOptions o;
    o.PlayInfoFile = TDBRegistry::ReadString(kSection, QStringLiteral("BackupPlayinfoFilename"), QString());
    o.StatsFolder = TDBRegistry::ReadString(kSection, QStringLiteral("LastStatBackupDir"), QString());
    o.TagBackupFolder = TDBRegistry::ReadString(kSection, QStringLiteral("LastTagBackupDir"), QString());
    o.TitleStatusFile = RegistryReadStringDefault(kSection, QStringLiteral("TitleStatusBackupFile"), QString());
    // With AskForMD5 as the default, a question never answered stays distinct from a stored 0.
    o.AutoCalcMD5 = RegistryReadIntegerDefault(kSection, QStringLiteral("StatusBackupAutoCalcMD5"), AskForMD5);
    return o;
}

void TStatusBackupOptions::SavePlayInfoFile() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("BackupPlayinfoFilename"), PlayInfoFile);
}

void TStatusBackupOptions::SaveStatsFolder() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("LastStatBackupDir"), StatsFolder);
}

void TStatusBackupOptions::SaveTagBackupFolder() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("LastTagBackupDir"), TagBackupFolder);
}

void TStatusBackupOptions::SaveTitleStatusFile() const
{
    RegistryWriteString(kSection, QStringLiteral("TitleStatusBackupFile"), TitleStatusFile);
}

void TStatusBackupOptions::SaveAutoCalcMD5() const
{
    RegistryWriteInteger(kSection, QStringLiteral("StatusBackupAutoCalcMD5"), AutoCalcMD5);
}

void TStatusBackupOptions::Save() const
{
    SavePlayInfoFile();
    SaveStatsFolder();
    SaveTagBackupFolder();
    SaveTitleStatusFile();
    SaveAutoCalcMD5();
}
