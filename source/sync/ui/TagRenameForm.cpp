/*
 * Turns the tag selection dialog into one that acts at once: a click on a tag renames it, or
 * deletes it in the derived form. The panel's callback leads to the virtual TagClicked, which
 * hands the matching panel operation to RunPanelOperation. That method detaches the callback,
 * refreshes the cloud, runs the operation and notes a change in m_changed.
 */
#include "sync/ui/TagRenameForm.h"

#include "core/Errors.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "database/TagSupport.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

const TTranslator Tr("TTagRenameForm");
} // namespace

TTagRenameForm::TTagRenameForm(QWidget* parent, const QString& name) : TTagSelectForm(parent, name)
{
    setWindowTitle(Tr("Schlagwort umbenennen"));
    lblDialog->setText(Tr("Schlagwort umbenennen"));
    lblDialogDescription->setText(Tr("Klicken Sie das Schlagwort an, das Sie umbenennen möchten."));
    btApply->hide();
    SpeedButton1->hide();
    btnOK->hide();
    btNew->hide();
    sTagsA->hide();
    ShowAndOr(false);
    btnCancel->setText(Tr("S&chließen"));
    // Closing by the button never asks whether to keep a selection.
    disconnect(btnCancel, &QPushButton::clicked, this, nullptr);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        ClearSelectionChanged();
        reject();
    });
}

void TTagRenameForm::FormCreate()
{
    TTagSelectForm::FormCreate();
    // The base's FormCreate runs first, so that the form's own callback is the one left in place.
    AttachCallback();
    m_changed = false;
}

void TTagRenameForm::Setup(TTagList* chosen, TTagPanelCallback)
{
    Cloud().LoadTagsAndLibraries();
    // The base is set up without a callback, hence the second AttachCallback.
    TTagSelectForm::Setup(chosen);
    AttachCallback();
}

void TTagRenameForm::AttachCallback()
{
    SetTagCallback([this](const QString& tagName, int) { TagClicked(tagName); });
}

void TTagRenameForm::RunPanelOperation(const QString& tagName, const std::function<bool()>& operation)
{
    // The panel reports its own rename through the callback: it must not
    // come back here while the operation runs.
    SetTagCallback({});
    // The destructor puts the callback back on each way out, also when the operation throws
    // something other than EInvalidTag. Without it the cloud would no longer react to clicks.
    struct Reattach {
        TTagRenameForm* f;
        ~Reattach() { f->AttachCallback(); }
    } reattach{this};
    Cloud().Reset();
    Panel->UpdateTagButtons();
    // The panel operations take no tag name, so the clicked tag is set as the last pressed one,
    // after the buttons have been rebuilt.
    Panel->SetLastPressed(tagName);
    try {
        if (operation())
            m_changed = true;
    } catch (const EInvalidTag& e) {
        ShowError(e.message());
    }
}

void TTagRenameForm::TagClicked(const QString& tagName)
{
    RunPanelOperation(tagName, [this] { return Panel->RenameTag(); });
}

TTagDeleteForm::TTagDeleteForm(QWidget* parent, const QString& name) : TTagRenameForm(parent, name)
{
    setWindowTitle(Tr("Schlagwort löschen"));
    lblDialog->setText(Tr("Schlagwort löschen"));
    lblDialogDescription->setText(Tr("Klicken Sie das Schlagwort an, das Sie löschen möchten."));
}

void TTagDeleteForm::TagClicked(const QString& tagName)
{
    RunPanelOperation(tagName, [this] { return Panel->DeleteTag(); });
}
