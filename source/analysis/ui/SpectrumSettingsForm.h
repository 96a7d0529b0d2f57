#pragma once
// "Einstellungen für das Frequenzspektrum": the options of the spectrum
// window (the excerpt loaded first, picture size, FFT resolution, channel
// splitting). The caller fills it from the options and takes them back on OK.
#include "analysis/AnalysisOptions.h"
#include "analysis/ui/ExcerptDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSpectrumSettingsForm : public TExcerptDialog {
    Q_OBJECT
public:
    explicit TSpectrumSettingsForm(QWidget* parent = nullptr);

    // Fills the fields; the dialog counts as unchanged afterwards.
    void SetOptions(const TSpectrumOptions& options);
    // The fields into the options (excerpt, size, FFT, splitting).
    void GetOptions(TSpectrumOptions& options) const;
    // The excerpt of the cut-off analysis from the settings.
    void Button1Click();
    bool CheckValues() override;
    void UpdateControls();

    QPushButton* Button1 = nullptr;
    QLabel* lSize = nullptr;
    QLineEdit* sWidth = nullptr;
    QLineEdit* sHeight = nullptr;
    QLabel* lResolution = nullptr;
    QComboBox* cResolution = nullptr;
    QCheckBox* cSeparatechannels = nullptr;
    QLabel* lNote = nullptr;

protected:
    void FormCreate() override;
};
