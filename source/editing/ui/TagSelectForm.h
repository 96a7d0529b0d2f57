#pragma once
// "Schlagworte auswählen": the tag cloud (TTagSelectPanel), the text box of
// chosen names, new tags, reset and the AND/OR choice; the state lives in
// TTagCloud. ShowTagSelectDialog opens it for the main window's add, remove
// and set commands.
#include "core/ui/DialogBaseForm.h"
#include "editing/TagCloud.h"

#include <QFrame>
#include <functional>

using TTagPanelCallback = std::function<void(const QString& name, int removed)>;

class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;

class TTagSelectPanel : public QFrame {
    Q_OBJECT
public:
    using TCallback = std::function<void(const QString& name, int removed)>;
    explicit TTagSelectPanel(QWidget* owner);

    void Setup(TTagCloud* cloud, TCallback callback);
    void LayoutTags();
    void UpdateTagButtons();
    // Act on the tag of the label last pressed.
    bool DeleteTag();
    bool RenameTag();
    QString LastPressed() const { return m_lastPressed; }
    void SetLastPressed(const QString& name) { m_lastPressed = name; }
    void Click(const QString& name);
    QList<QLabel*> Labels() const { return m_labels; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTagCloud* m_cloud = nullptr;
    TCallback m_callback;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_inner = nullptr;
    QList<QLabel*> m_labels;
    QString m_lastPressed;
};

class TTagSelectForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TTagSelectForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("TagSelectForm"));
    ~TTagSelectForm() override;

    // The caller's chosen list receives the chosen names and ids after OK.
    virtual void Setup(TTagList* chosen, TTagPanelCallback callback = {});
    TTagCloud& Cloud() { return m_cloud; }
    bool ApplyTags();
    void btNewClick(const QString& text);
    bool TagsChanged() const { return m_tagsChanged; }
    void ShowAndOr(bool on);

    QWidget* pnlTags = nullptr;
    TTagSelectPanel* Panel = nullptr;
    QLineEdit* sTagsA = nullptr;
    QPushButton* btNew = nullptr;
    QPushButton* btApply = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QRadioButton* cAND = nullptr;
    QRadioButton* cOR = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void done(int result) override;
    // The tag-click callback of the panel (empty detaches it).
    void SetTagCallback(TTagPanelCallback callback) { m_callback = std::move(callback); }
    // Forgets that the selection changed, so closing asks nothing.
    void ClearSelectionChanged() { m_tagsChanged = false; }

private:
    void ShowChosen();
    TTagCloud m_cloud;
    TTagList* m_callerChosen = nullptr;
    TTagPanelCallback m_callback;
    bool m_tagsChanged = false;
    bool m_settingText = false;
};

// Mode 0 add, 1 remove, 2 set; allowed names limit the cloud when given.
int ShowTagSelectDialog(QWidget* owner, TTagList& chosen, int mode, const QStringList& allowed = {});
