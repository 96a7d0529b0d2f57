#pragma once
// Second page of the title-properties import: artist, album and title (the
// title's key) and the twelve properties that may be set from the file.
#include "media/ui/ImportUserCatalog2Form.h"

class TImportTrackProperties2Form : public TImportUserCatalog2Form {
    Q_OBJECT
public:
    explicit TImportTrackProperties2Form(QWidget* parent = nullptr,
                                         const QString& name = QStringLiteral("ImportTrackProperties2Form"));

    QPushButton* btDeselectAll = nullptr;
    void DeselectAll();

protected:
    bool ReadyToImport() const override;
};
