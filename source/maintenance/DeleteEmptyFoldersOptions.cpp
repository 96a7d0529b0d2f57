/*
 * Loads and saves the choices for the search for empty folders, all through TDBRegistry under one
 * section. Load supplies a default for each key, and Save writes the fields back, the last three
 * only on request.
 */
#include "maintenance/DeleteEmptyFoldersOptions.h"

#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings\\DeleteEmptyFolders");

} // namespace

QString TDeleteEmptyFoldersOptions::DefaultDeleteExt()
{
    // Entries carry no dot; TDeleteEmptyFolderThread::ParseExtensions adds it and accepts both
    // forms.
    return QStringLiteral("BMP,GIF,J2K,JP2,JPC,JPE,JPEG,JPF,JPG,PCX,PNG,PSD,RAW,TIF,TIFF");
}

QString TDeleteEmptyFoldersOptions::DefaultKeepExt()
{
    return QStringLiteral("AAC,APE,FLAC,M4A,MONKEY,MP3,MP4,MPC,MPP,OGG,WAV,WMA");
}

TDeleteEmptyFoldersOptions TDeleteEmptyFoldersOptions::Load(const QString& libraryRoot)
{
    TDeleteEmptyFoldersOptions o;
    o.Path = TDBRegistry::ReadString(kSection, QStringLiteral("Path"), libraryRoot);
    o.DeleteExt = TDBRegistry::ReadString(kSection, QStringLiteral("DeleteExt"), DefaultDeleteExt());
    o.KeepExt = TDBRegistry::ReadString(kSection, QStringLiteral("KeepExt"), DefaultKeepExt());
    // Without stored choices a run only checks, and files unknown to the library are left alone,
    // so deleting takes a deliberate change of these settings.
    o.OnlyCheck = TDBRegistry::ReadBool(kSection, QStringLiteral("OnlyCheck"), true);
    o.Orphaned = TDBRegistry::ReadBool(kSection, QStringLiteral("Orphaned"), false);
    o.IgnoreReadOnly = TDBRegistry::ReadBool(kSection, QStringLiteral("IgnoreReadOnly"), false);
    o.AllowDelete = TDBRegistry::ReadBool(kSection, QStringLiteral("AllowDelete"), false);
    o.AllowKeep = TDBRegistry::ReadBool(kSection, QStringLiteral("AllowKeep"), true);
    return o;
}

void TDeleteEmptyFoldersOptions::Save(bool withOrphanedChoices) const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("Path"), Path);
    TDBRegistry::WriteString(kSection, QStringLiteral("DeleteExt"), DeleteExt);
    TDBRegistry::WriteString(kSection, QStringLiteral("KeepExt"), KeepExt);
    TDBRegistry::WriteBool(kSection, QStringLiteral("OnlyCheck"), OnlyCheck);
    TDBRegistry::WriteBool(kSection, QStringLiteral("Orphaned"), Orphaned);
    // When false, the three stored values stay as they were. Orphaned itself is written in either
    // case.
    if (withOrphanedChoices) {
        TDBRegistry::WriteBool(kSection, QStringLiteral("IgnoreReadOnly"), IgnoreReadOnly);
        TDBRegistry::WriteBool(kSection, QStringLiteral("AllowDelete"), AllowDelete);
        TDBRegistry::WriteBool(kSection, QStringLiteral("AllowKeep"), AllowKeep);
    }
}
