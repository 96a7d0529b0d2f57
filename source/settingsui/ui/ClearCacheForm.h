#pragma once
// "Cache leeren": empties the answer caches the user ticks (ClearWebCaches);
// the fingerprint cache goes every time. There are no cookies to delete: no
// page is ever shown inside the program.
#include "core/ui/DialogBaseForm.h"

#include <QStringList>

class QCheckBox;

class TClearCacheForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TClearCacheForm(QWidget* parent = nullptr);

    QCheckBox* cClearMB = nullptr;
    QCheckBox* cClearAMS = nullptr;
    QCheckBox* cClearYT = nullptr;

    // Asks first; No keeps the dialog open. Yes empties the caches and closes.
    void btnOKClick();
    // The caches the last OK emptied.
    QStringList Cleared() const { return m_cleared; }

protected:
    void FormCreate() override;

private:
    QStringList m_cleared;
};
