#pragma once
// "Text Export konfigurieren": the order of the columns of the text and CSV
// exports, stored as the comma-separated keys of the setting TextExportOrder.
#include "core/ui/DialogBaseForm.h"

class QListWidget;
class QPushButton;

class TConfigTextExportForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TConfigTextExportForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ConfigTextExportForm"));

    QListWidget* listbox1 = nullptr;
    QPushButton* btTop = nullptr;
    QPushButton* btUp = nullptr;
    QPushButton* btDown = nullptr;
    QPushButton* btEnd = nullptr;
    QPushButton* btRemove = nullptr;
    QPushButton* btAllColumns = nullptr;
    QPushButton* btDefault = nullptr;

    // The listed keys joined with ",".
    QString ListedOrder() const;
    bool Changed() const { return m_changed; }
    void btnOKClick();
    void UpdateButtons();

protected:
    bool FormCloseQuery() override;
    void done(int result) override;

private:
    void FillList(const QString& order, bool addMissing);
    void MoveSelected(int to);
    void Save();

    bool m_changed = false;
    bool m_closing = false;
};
