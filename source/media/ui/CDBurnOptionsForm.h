#pragma once
// "Daten-CD brennen": volume label, a file-name template for the music files
// with its preview, transcoding, eject, finalise and verify. "&Starten"
// stores the choices; the caller copies them into the burn object.
#include "core/ui/DialogBaseForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TEncoderPages;
class TMRUList;

class TCDBurnOptionsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TCDBurnOptionsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("CDBurnOptionsForm"));
    ~TCDBurnOptionsForm() override;

    QLineEdit* sCDLabelA = nullptr;
    QComboBox* cFormatStringA = nullptr;
    QLabel* sPrevA = nullptr;
    QCheckBox* cTranscode = nullptr;
    QCheckBox* cTranscodeMP3 = nullptr;
    TEncoderPages* Pages = nullptr;
    QCheckBox* cEject = nullptr;
    QCheckBox* cFinalize = nullptr;
    QCheckBox* cVerify = nullptr;

    void cFormatStringAChange();
    void cTranscodeClick();
    void btnOKClick();

protected:
    void FormCreate() override;

private:
    void SetTranscode(bool on);
    void EnableTranscodeControls();
    std::unique_ptr<TMRUList> m_templates;
};
