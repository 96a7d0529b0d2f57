#pragma once
// The options before the cut-off frequency job ("Korrigierte Bitrate
// berechnen..."): whether titles analysed already are done again, whether the
// whole collection is processed, and the analysis window (Button1).
#include "analysis/ui/SearchYearOptionsForm.h"

class QPushButton;

class TSearchMaxFrequencyForm : public TSearchYearOptionsForm {
    Q_OBJECT
public:
    explicit TSearchMaxFrequencyForm(QWidget* parent = nullptr);

    void LoadOptions() override;
    void SaveOptions() override;
    void cSearchGloballyClick();
    void Button1Click();
    // The caller's way to say that everything is processed: checked and fixed.
    void SetWholeCollection();

    QCheckBox* cSearchGlobally = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void FormCreate() override;

private:
    QString m_info;
    bool m_infoKept = false;
};
