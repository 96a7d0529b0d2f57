#pragma once
// "Musikdateien exportieren": the options for copying titles into a folder
// (target, file-name templates, longest name, covers, sub-folders, emptying
// the target, transcoding). On OK the settings are stored and the target
// folder box holds a usable folder; the caller runs the export.
#include "core/ui/DialogBaseForm.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TEncoderPages;
class TMRUList;

class TExportDirForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TExportDirForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ExportDirForm"));
    ~TExportDirForm() override;

    QComboBox* cTargetDirA = nullptr;
    QPushButton* btSelectDir = nullptr;
    QComboBox* cmb1A = nullptr;
    QComboBox* cmb2A = nullptr;
    QPushButton* btHelp1 = nullptr;
    QPushButton* btHelp2 = nullptr;
    QLineEdit* sMaxLen = nullptr;
    QToolButton* UpDown1Up = nullptr;
    QToolButton* UpDown1Down = nullptr;
    QPushButton* btDefault1 = nullptr;
    QCheckBox* cCopyMeta = nullptr;
    QCheckBox* cNoSubfolders = nullptr;
    QCheckBox* cEmptyDir = nullptr;
    QCheckBox* cTranscode = nullptr;
    QCheckBox* cTranscodeMP3 = nullptr;
    QCheckBox* cWriteWav = nullptr;
    TEncoderPages* Pages = nullptr;

    // The folder the export goes to (after OK).
    QString TargetFolder() const;

    void btnOKClick();
    void btSelectDirClick();
    void btDefault1Click();
    void cTranscodeClick();
    void EnableTranscodeControls();
    void OnFormatStringChange();
    void sMaxLenExit();

protected:
    void FormCreate() override;

private:
    void SetTranscode(bool on);
    void CallHelp();

    std::unique_ptr<TMRUList> m_dirs;
    std::unique_ptr<TMRUList> m_masksNormal;
    std::unique_ptr<TMRUList> m_masksSampler;
};
