#pragma once
// "Filter" of the fingerprint result window: which result states its file
// list shows. "Alle anzeigen" stands for all seven boxes (grey when some are
// ticked); with none ticked OK is disabled. State 7 has no box.
#include "core/ui/RootForm.h"

#include <QList>

class QCheckBox;
class QPushButton;

class TFingerprintFilterForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TFingerprintFilterForm(QWidget* parent = nullptr);

    // The ticked states, ascending, joined by ",": "0,3,4"; empty for none.
    QString GetFilter() const;
    // Ticks exactly the boxes of the listed states 0 to 6; other values are ignored.
    void SetFilter(const QString& states);
    // Ticks or unticks the box of a state as a click does.
    void SetState(int state, bool ticked);
    bool ShowAll() const;

    QCheckBox* cbAll = nullptr;
    QList<QCheckBox*> Boxes; // box i: state i
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void boxesChanged();
    void allClicked();
    bool m_updating = false;
};
