#pragma once
// "Schreibweise bereinigen": the clean-up rules (TCleanTitels) over the
// chosen fields, with the preview of the code-page dialog.
#include "editing/ui/CodepageConversionForm.h"

class QLineEdit;
class TTimer;

class TCleanUpTitlesForm : public TCodepageConversionForm {
    Q_OBJECT
public:
    explicit TCleanUpTitlesForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("CleanUpTitlesForm"));

    // Copies the controls into the engine and refreshes the preview.
    void ApplyOptions();

    QGroupBox* GroupBox4 = nullptr;
    QCheckBox* cRemoveDoubleBlanks = nullptr;
    QCheckBox* cRemoveBrackets = nullptr;
    QCheckBox* cRemoveTextInBrackets = nullptr;
    QCheckBox* cRemoveLeadingSpecial = nullptr;
    QLineEdit* sLeadingSpecialChars = nullptr;
    QCheckBox* cRemoveTrailingSpecial = nullptr;
    QLineEdit* sTrailingSpecialChars = nullptr;
    QCheckBox* cRemoveSpecial = nullptr;
    QLineEdit* sSpecialChars = nullptr;
    QCheckBox* cRemoveUrl = nullptr;
    QCheckBox* cRemoveMkCheckSum = nullptr;
    QLabel* Label2 = nullptr;
    TTimer* ApplyPreviewTimer = nullptr;

protected:
    void SaveOptions() override;
    void LoadOptions() override;
    void ControlsToStep() override;

private:
    void UpdateEditColours();
    TCleanUpTitlesStep& CleanStep() { return static_cast<TCleanUpTitlesStep&>(*m_step); }
};
