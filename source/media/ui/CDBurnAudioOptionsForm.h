#pragma once
// "Audio-CD brennen": eject, finalise, verify and silence trimming; "&Starten"
// stores them and the caller burns.
#include "core/ui/DialogBaseForm.h"

class QCheckBox;

class TCDBurnAudioOptionsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TCDBurnAudioOptionsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("CDBurnAudioOptionsForm"));

    QCheckBox* cEject = nullptr;
    QCheckBox* cFinalize = nullptr;
    QCheckBox* cVerify = nullptr;
    QCheckBox* cTruncateSilence = nullptr;

    void btnOKClick();

protected:
    void FormCreate() override;
};
