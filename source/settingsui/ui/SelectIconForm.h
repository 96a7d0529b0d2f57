#pragma once
// The icon picker of the tool-bar dialog: every icon an action can show
// ("Icon <n>"), and "Hinzufügen..." for the user's own picture files.
#include "core/ui/DialogBaseForm.h"

class QListWidget;

class TSelectIconForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSelectIconForm(QWidget* parent = nullptr);

    // Fills the list again, keeping the selected icon.
    void FillIconList();
    // The selected icon's number; -1 when none.
    int SelectedIndex() const;
    // Selects the icon of that number (false when it is not listed).
    bool SelectIndex(int index);
    // "Hinzufügen...": asks for files and adds them. Answers how many were added.
    int AddIcons();

    QListWidget* ListView = nullptr;
    QPushButton* Button1 = nullptr;
};
