#pragma once
// Empties the web caches the user ticks: the answers of the web services,
// of the music recognition, of the video search and the fingerprints.
#include "core/ui/DialogBaseForm.h"

class QCheckBox;

class TClearCacheForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TClearCacheForm(QWidget* parent = nullptr);

    QCheckBox* cGeneral = nullptr;
    QCheckBox* cRecognition = nullptr;
    QCheckBox* cVideo = nullptr;
    QCheckBox* cFingerprints = nullptr;

    // Empties the ticked caches; answers how many were emptied.
    int ClearChecked();
};
