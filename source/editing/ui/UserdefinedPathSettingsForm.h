#pragma once
// "Benutzerdefinierte Pfadeinstellungen": the folder-structure mask of one
// library folder with a live preview of the folder tree it produces.
#include "core/ui/DialogBaseForm.h"
#include "editing/UserPathMask.h"

#include <memory>

class QComboBox;
class QTreeWidget;
class TMRUList;
class TTimer;

class TUserdefinedPathSettingsForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TUserdefinedPathSettingsForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("UserdefinedPathSettingsForm"));
    ~TUserdefinedPathSettingsForm() override;

    QComboBox* cMaskA = nullptr;
    QTreeWidget* Tree = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    TTimer* updatePreviewTimer = nullptr;

    void SetFolder(int folderId);
    QString GetMask() const;
    void UpdatePreview();
    TUserPathMask& Preview() { return m_preview; }
    // The modal result of "Zurücksetzen".
    static constexpr int ResultReset = 3;
    // Shows the dialog for a folder's mask (mask preset when given) as the
    // folder dialog asks for it: 1 accepted, 3 reset, 0 cancelled; result
    // holds the mask shown last.
    static int EditFolderMask(QWidget* parent, int folderId, const QString& mask, QString& result);

private:
    void Finish(int result);
    TUserPathMask m_preview;
    std::unique_ptr<TMRUList> m_recent;
    bool m_creating = true;
};
