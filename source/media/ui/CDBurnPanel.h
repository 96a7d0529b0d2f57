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

// The options of the burn object's disc type (its AudioCD), asked in their
// dialog and copied into it; a disc without UDF gets a label of at most 16
// characters. False when the dialog was cancelled or the encoder the
// transcoding needs is missing. eject: the dialog's choice.
bool AskBurnOptions(QWidget* parent, TCDBurn& burn, bool& eject);
// Asks the erase mode and erases (an error is shown and logged for sender);
// false when the question was cancelled.
bool AskAndEraseDisc(TCDBurn& burn, const char* sender);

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
