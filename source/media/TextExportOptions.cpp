/*
 * Loads and saves the column order of text exports under one key, which both methods have to
 * share; without a stored value the exporter's default applies.
 */
#include "media/TextExportOptions.h"

#include "database/DBRegistry.h"
#include "media/ListExport.h"

TTextExportOptions TTextExportOptions::Load()
{
    TTextExportOptions o;
    o.ColumnOrder = TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("TextExportOrder"),
                                            TTextExporter::GetDefaultColumnOrder());
    return o;
}

void TTextExportOptions::Save() const
{
    TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("TextExportOrder"), ColumnOrder);
}
