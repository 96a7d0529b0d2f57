#pragma once
// The columns of text exports in their order, as the comma-separated keys
// the column dialog lists. Kept in the library's settings (section Settings,
// value TextExportOrder).
#include <QString>

struct TTextExportOptions {
    QString ColumnOrder; // TTextExporter::GetDefaultColumnOrder() when none is stored

    static TTextExportOptions Load();
    void Save() const;
};
