#pragma once
// The options before the tempo job ("Tempo (BPM) ermitteln"): the highest
// tempo, the window measured, and whether titles with a tempo are measured
// again.
#include "analysis/ui/SearchYearOptionsForm.h"

class QLineEdit;

class TSearchBPMOptionsForm : public TSearchYearOptionsForm {
    Q_OBJECT
public:
    explicit TSearchBPMOptionsForm(QWidget* parent = nullptr);

    QLabel* lMin = nullptr;
    QLabel* lMax = nullptr;
    QLabel* lStartSec = nullptr;
    QLabel* lDuration = nullptr;
    QLineEdit* sMin = nullptr;
    QLineEdit* sMax = nullptr;
    QLineEdit* sStartSec = nullptr;
    QLineEdit* sDuration = nullptr;

    void SaveOptions() override;

protected:
    void FormCreate() override;
    bool CheckOptions() override;
};
