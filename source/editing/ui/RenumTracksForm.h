#pragma once
// "Titel neu nummerieren": numbers the titles of each album of the scope
// from a start number in the order of up to three sort keys.
#include "editing/ui/UnifyWordingForm.h"

class QLineEdit;

class TRenumTracksForm : public TUnifyWordingForm {
    Q_OBJECT
public:
    explicit TRenumTracksForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("RenumTracksForm"));

    QLineEdit* sStartNumber = nullptr;
    QComboBox* cSortBy[3] = {};
    QComboBox* cDirection[3] = {};
    QLabel* Label1 = nullptr;

protected:
    void FormCreate() override;
    void SaveOptions() override;
    void LoadOptions() override;
    void ControlsToStep() override;

private:
    void sStartNumberChange();
};
