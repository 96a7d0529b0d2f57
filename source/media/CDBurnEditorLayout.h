#pragma once
// The column widths of the CD compilation's list, at 96 dpi. Kept in the
// settings store (section Settings\CD, values ColN with N the column's
// index); the list gives the widths to use while none is stored.
#include <QList>

struct TCDBurnEditorLayout {
    QList<int> ColumnWidths; // one per column

    static TCDBurnEditorLayout Load(const QList<int>& defaultWidths);
    void Save() const; // one value per entry of ColumnWidths
};
