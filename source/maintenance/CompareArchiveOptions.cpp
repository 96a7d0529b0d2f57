/*
 * Reads and writes the choices of the comparison start dialog and of its result window, all under
 * one section. Load fills a fresh struct from the store, with a default passed for each key, and
 * the save methods write the struct's fields back. The choices go through TDBRegistry, while the
 * day of the last check goes through the separate RegistryReadIntegerDefault and
 * RegistryWriteInteger pair. Saving is split so that each method touches only the keys it is
 * responsible for.
 */
#include "maintenance/CompareArchiveOptions.h"

#include "core/Registry.h"
#include "database/DBRegistry.h"

#include <QDate>

namespace {

const QString kSection = QStringLiteral("Settings\\CompArchive");

} // namespace

TCompareArchiveOptions TCompareArchiveOptions::Load()
{
    // BasePath is not read here and stays empty, so the caller has to set it before Save, which
    // would otherwise store an empty path.
    TCompareArchiveOptions o;
    // The day number counts from 30 Dec 1899 as day 0, so 1 Jan 1900 is day 2.
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    o.LastSuccessfulCheck = RegistryReadIntegerDefault(kSection, QStringLiteral("LastSuccessfulCheck"), today - 7);
    o.CompTags = TDBRegistry::ReadBool(kSection, QStringLiteral("CompTags"), true);
    o.DontCompPreview = TDBRegistry::ReadBool(kSection, QStringLiteral("DontCompPreview"), false);
    o.CheckModificationTS = TDBRegistry::ReadBool(kSection, QStringLiteral("CheckModificationTS"), false);
    return o;
}

void TCompareArchiveOptions::Save() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("BasePath"), BasePath);
    TDBRegistry::WriteBool(kSection, QStringLiteral("DontCompPreview"), DontCompPreview);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CompTags"), CompTags);
    TDBRegistry::WriteBool(kSection, QStringLiteral("CheckModificationTS"), CheckModificationTS);
}

void TCompareArchiveOptions::SaveLastSuccessfulCheck() const
{
    RegistryWriteInteger(kSection, QStringLiteral("LastSuccessfulCheck"), LastSuccessfulCheck);
}

TCompareArchiveResultOptions TCompareArchiveResultOptions::Load()
{
    TCompareArchiveResultOptions o;
    o.ShowMeta = TDBRegistry::ReadBool(kSection, QStringLiteral("ShowMeta"), true);
    o.ShowPlaylist = TDBRegistry::ReadBool(kSection, QStringLiteral("ShowPlaylist"), true);
    o.DeleteMissing = TDBRegistry::ReadBool(kSection, QStringLiteral("DeleteMissing"), true);
    o.ImportNew = TDBRegistry::ReadBool(kSection, QStringLiteral("ImportNew"), true);
    o.ProcessChanged = TDBRegistry::ReadBool(kSection, QStringLiteral("ProcessChanged"), true);
    o.ImportChanged = TDBRegistry::ReadBool(kSection, QStringLiteral("ImportChanged"), true);
    o.ChangedToPreview = TDBRegistry::ReadBool(kSection, QStringLiteral("ChangedToPreview"), false);
    return o;
}

// A flag that is false leaves the stored value of its keys as it was, rather than overwriting it
// with whatever the struct holds. With withImportNew false, an ImportNew of false in the struct
// does not reach the store, and the next Load still returns the earlier choice.
void TCompareArchiveResultOptions::Save(bool withDeleteMissing, bool withImportNew, bool withChanged) const
{
    TDBRegistry::WriteBool(kSection, QStringLiteral("ShowMeta"), ShowMeta);
    TDBRegistry::WriteBool(kSection, QStringLiteral("ShowPlaylist"), ShowPlaylist);
    if (withDeleteMissing)
        TDBRegistry::WriteBool(kSection, QStringLiteral("DeleteMissing"), DeleteMissing);
    if (withImportNew)
        TDBRegistry::WriteBool(kSection, QStringLiteral("ImportNew"), ImportNew);
    if (withChanged) {
        TDBRegistry::WriteBool(kSection, QStringLiteral("ProcessChanged"), ProcessChanged);
        TDBRegistry::WriteBool(kSection, QStringLiteral("ImportChanged"), ImportChanged);
        TDBRegistry::WriteBool(kSection, QStringLiteral("ChangedToPreview"), ChangedToPreview);
    }
}
