/*
 * Reads and writes the two splitter positions as integers of one settings section, under the same
 * value names both ways.
 */
#include "import/ReportBrowserLayout.h"

#include "core/Registry.h"

namespace {

const QString kSection = QStringLiteral("Storage\\ReportBrowserForm");

} // namespace

TReportBrowserLayout TReportBrowserLayout::Load()
{
    TReportBrowserLayout o;
    // The member's own initial value is passed as the default, so 240 and 285 are defined only in
    // the struct.
    o.RunListWidth = RegistryReadIntegerDefault(kSection, QStringLiteral("Splitter1"), o.RunListWidth);
    o.LowerPaneHeight = RegistryReadIntegerDefault(kSection, QStringLiteral("Splitter2"), o.LowerPaneHeight);
    return o;
}

void TReportBrowserLayout::Save(bool withRunListWidth, bool withLowerPaneHeight) const
{
    if (withRunListWidth)
        RegistryWriteInteger(kSection, QStringLiteral("Splitter1"), RunListWidth);
    if (withLowerPaneHeight)
        RegistryWriteInteger(kSection, QStringLiteral("Splitter2"), LowerPaneHeight);
}
