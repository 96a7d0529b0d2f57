#pragma once
// "Ordner auswählen": picks a playlist folder of iTunes (the root "iTunes"
// is the top level) and can create a new folder below the chosen one.
#include "core/ui/DialogBaseForm.h"

#include <QString>

class QGridLayout;
class QLabel;
class QTreeWidgetItem;
class TITunesFolderAccess;
class TITunesFolderBrowser;

class TITunesSelectFolderForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TITunesSelectFolderForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("ITunesSelectFolderForm"));
    ~TITunesSelectFolderForm() override;

    // Shows the model (it stays the caller's) and fills the tree.
    void SetFolderAccess(TITunesFolderAccess* model);
    // The iTunes path of the focused node; empty for none or the root.
    QString GetSelectedPath() const;
    // Expands or collapses every node below the node (or the focused node).
    void ExpandAll(QTreeWidgetItem* node, bool expand);
    void btNewClick();

    TITunesFolderBrowser* Browser() const { return m_browser; }

    QWidget* Body = nullptr;
    QGridLayout* BodyLayout = nullptr;
    QLabel* lTree = nullptr;
    QWidget* PanelTree = nullptr;
    QPushButton* btNew = nullptr;

protected:
    void FormCreate() override;

private:
    TITunesFolderBrowser* m_browser = nullptr;
};
