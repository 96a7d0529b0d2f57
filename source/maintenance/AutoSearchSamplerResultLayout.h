#pragma once
// The column widths of the sampler search's result list, at 96 dpi (-1: none
// stored yet, the list then shares out its width). Kept in the settings
// store (section Storage\AutoSearchSamplerResultForm, values ColWidthN with
// N the column's index).
#include <QList>

struct TAutoSearchSamplerResultLayout {
    QList<int> ColumnWidths; // one per column

    static TAutoSearchSamplerResultLayout Load(int columns);
    void Save() const; // one value per entry of ColumnWidths
};
