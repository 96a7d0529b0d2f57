#pragma once
// The power action after a wizard's run (suspend or switch off): a notice
// counts down 60 seconds with a Cancel button, then the action goes to the
// power layer (TPowerSave, logind), which never forces a switch-off past
// other programs' inhibitors.
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class TTimer;

class TPowerNoticeForm : public QDialog {
    Q_OBJECT
public:
    // action: 1 suspend, 2 switch off (TImportWizardOptions::Power…).
    TPowerNoticeForm(QWidget* parent, int action, int seconds = 60);
    void Tick();
    int SecondsLeft() const { return m_left; }

    QLabel* lNotice = nullptr;
    QPushButton* btCancel = nullptr;

private:
    void showText();
    int m_action, m_left;
    TTimer* m_timer = nullptr;
};

// Shows the notice (or asks the installed handler) and, unless cancelled,
// runs the action. Answers whether the action was asked of the system.
bool RunPowerActionAfterJob(QWidget* parent, int action);
// Replaces the notice (tests, mmkcli): answers true to go on.
void SetPowerNoticeHandler(std::function<bool(int action)> handler);
