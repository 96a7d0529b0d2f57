#pragma once
// The burn panel of the main window: the compilation editor with the
// recorder, the disc type, the totals against the medium's room, and the
// commands to add, move, remove, burn and erase.
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QToolButton;
class QPushButton;
#include "media/CDBurn.h"
class TCDBurnEditor;

class TCDBurnPanel : public QWidget {
    Q_OBJECT
public:
    // Takes the burn object over (null: one over the system's recorders).
    explicit TCDBurnPanel(std::unique_ptr<TCDBurn> burn = nullptr, QWidget* parent = nullptr);
    ~TCDBurnPanel() override;

    TCDBurn* Burn() const { return m_burn.get(); }
    TCDBurnEditor* Editor = nullptr;
    QComboBox* cRecorder = nullptr;
    QComboBox* cDiscType = nullptr;
    QLabel* lTotals = nullptr;
    QLabel* lStatus = nullptr;
    QProgressBar* pbProgress = nullptr;
    QPushButton* btBurn = nullptr;
    QPushButton* btErase = nullptr;

    void AddFilesClick();
    // Shows the options of the disc type, copies them into the burn object
    // and burns; errors are shown.
    void BurnClick();
    void EraseClick();
    void UpdateTotals();

private:
    QToolButton* Tool(const char* name, const QString& text);
    std::unique_ptr<TCDBurn> m_burn;
};
