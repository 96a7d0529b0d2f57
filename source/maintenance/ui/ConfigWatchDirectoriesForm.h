#pragma once
// The folders the program watches, and the switch for watching at all.
#include "core/ui/DialogBaseForm.h"

class QCheckBox;
class QListWidget;
class QPushButton;

class TConfigWatchDirectoriesForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TConfigWatchDirectoriesForm(QWidget* parent = nullptr);

    QListWidget* ListBoxA = nullptr;
    QPushButton *btAdd = nullptr, *btRemove = nullptr;
    QCheckBox* cWatchActive = nullptr;

    void SetDirectories(const QStringList& list);
    void GetDirectories(QStringList& list) const;
    // False when the temporary folder or the data folder lies inside the
    // chosen folder or is it: such a tree changes by itself all the time.
    static bool IsAllowedFolder(const QString& folder);

public slots:
    void btAddClick();
    void btRemoveClick();
};
