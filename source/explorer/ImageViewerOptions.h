#pragma once
// The height of the image viewer's thumbnail strip, at 96 dpi. Each kind of
// viewer keeps its own (the value name IVHeight followed by the viewer's
// suffix, e.g. IVHeightDlg). Kept in the settings store (section Settings).
#include <QString>

struct TImageViewerOptions {
    int StripHeight = 150;

    static TImageViewerOptions Load(const QString& suffix);
    void Save(const QString& suffix) const;
};
