/*
 * Keeps the renumbering choices in the library's settings, with one numbered pair of entries for
 * each sort key.
 */
#include "editing/RenumTracksOptions.h"

#include "database/DBRegistry.h"

namespace {

const QString kSection = QStringLiteral("Settings\\Renum");

// Array positions count from 0 but entry names from 1: position 0 is stored as "sortby1" and
// "direction1".
QString SortByName(size_t i) { return QStringLiteral("sortby%1").arg(i + 1); }
QString DirectionName(size_t i) { return QStringLiteral("direction%1").arg(i + 1); }

} // namespace

TRenumTracksOptions TRenumTracksOptions::Load()
{
    TRenumTracksOptions o;
    o.StartNumber = TDBRegistry::ReadString(kSection, QStringLiteral("StartNumber"), o.StartNumber);
    for (size_t i = 0; i < o.SortBy.size(); ++i) {
        o.SortBy[i] = TDBRegistry::ReadInteger(kSection, SortByName(i), o.SortBy[i]);
        // Whatever is stored other than 1 is read as 0, so a loaded direction is 0 or 1.
        o.Direction[i] = TDBRegistry::ReadInteger(kSection, DirectionName(i), 0) == 1 ? 1 : 0;
    }
    return o;
}

void TRenumTracksOptions::Save() const
{
    TDBRegistry::WriteString(kSection, QStringLiteral("StartNumber"), StartNumber);
    for (size_t i = 0; i < SortBy.size(); ++i) {
        TDBRegistry::WriteInteger(kSection, SortByName(i), SortBy[i]);
        TDBRegistry::WriteInteger(kSection, DirectionName(i), Direction[i]);
    }
}
