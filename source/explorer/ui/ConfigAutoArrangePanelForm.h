#pragma once
// The dialog that chooses which groups of the quick-search bar are shown:
// one check box per group, applied on OK.
#include <QDialog>
#include <QList>

class QCheckBox;
class TAutoArragnePanel;

class TConfigAutoArrangePanelForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfigAutoArrangePanelForm(QWidget* parent = nullptr);
    // Builds a check box per group of the panel (not owned).
    void SetPanel(TAutoArragnePanel* panel);
    QList<QCheckBox*> Boxes() const { return m_boxes; }
    // Shows or hides every group's controls as recorded, then closes with OK.
    void OkClick();

private:
    TAutoArragnePanel* m_panel = nullptr;
    QList<QCheckBox*> m_boxes;
    QList<bool> m_states;
    QWidget* m_area = nullptr;
};
