#pragma once
// "Schlagwort umbenennen" and "Schlagwort löschen": the tag cloud of all user
// tags and libraries, where a click renames or deletes that tag at once. The
// caller opens a transaction first, so every change waits as a preview until
// the user commits or undoes it.
#include "editing/ui/TagSelectForm.h"

class TTagRenameForm : public TTagSelectForm {
    Q_OBJECT
public:
    explicit TTagRenameForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("TagRenameForm"));

    // The cloud is read from the library; the callback always stays the
    // form's own, whatever a caller passes.
    void Setup(TTagList* chosen, TTagPanelCallback callback = {}) override;
    // True once a tag was renamed or deleted (the selection of the base
    // dialog means nothing here).
    bool TagsChanged() const { return m_changed; }
    // A click on a tag of the cloud.
    virtual void TagClicked(const QString& tagName);

protected:
    void FormCreate() override;
    // Runs one operation of the panel with the callback detached; an invalid
    // name is shown, the flag set when the store changed.
    void RunPanelOperation(const QString& tagName, const std::function<bool()>& operation);

private:
    void AttachCallback();
    bool m_changed = false;
};

class TTagDeleteForm : public TTagRenameForm {
    Q_OBJECT
public:
    explicit TTagDeleteForm(QWidget* parent = nullptr, const QString& name = QStringLiteral("TagDeleteForm"));
    void TagClicked(const QString& tagName) override;
};
