#pragma once
// The window of the cut-off analysis (which part of a file is read) and the
// tolerance below which two cut-off frequencies count as equal. The settings
// dialog and the cut-off job's options open it; after OK with changes the
// caller calls Save().
#include "analysis/AnalysisOptions.h"
#include "analysis/ui/ExcerptDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TTriggerFrequencySettingsForm : public TExcerptDialog {
    Q_OBJECT
public:
    explicit TTriggerFrequencySettingsForm(QWidget* parent = nullptr);

    // The stored values into the fields (done at the first show).
    void LoadValues();
    // Shows these values instead of the stored ones (the settings dialog
    // keeps its own until it saves).
    void LoadValues(const TTriggerFrequencyOptions& values);
    // What the fields hold, as Save would store it.
    TTriggerFrequencyOptions Values() const;
    // Writes the window and the tolerance into the settings.
    void Save();
    void btnDefaultClick();

    QLabel* lTolerance = nullptr;
    QLineEdit* sBitrateTolerance = nullptr;
    QPushButton* btnDefault = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    bool m_loaded = false;
};
