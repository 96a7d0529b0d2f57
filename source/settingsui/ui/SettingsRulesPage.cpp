// The page "Autokorrektur": the rule table with its tool bar. Edits, deletions
// and an imported rule file stay pending in the table until the dialog saves;
// "Anwenden" and "Exportieren..." write the table first, as they say.
#include "settingsui/ui/SettingsForm.h"

#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/FormStorage.h"
#include "core/ui/WindowHelpers.h"
#include "database/DBRegistry.h"
#include "editing/SearchManagerDBUpdater.h"
#include "editing/SearchTypesDao.h"
#include "editing/ui/AutoCorrectDetailsForm.h"
#include "editing/ui/UserDictionaryTree.h"
#include "explorer/MP3Explorer.h"
#include "settingsui/ui/SettingsPageBuilder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const TTranslator Tr("TSettingsForm");

const char* const kSender = "TSettingsForm";

// The remembered rule file, by default "dictionary.txt" in the data folder.
QString AskRuleFile(bool save)
{
    // The remembered path is split into folder and file name so that the dialog opens where the
    // last export went. An empty result means that no file was chosen; both callers then stop.
    TFileQuery q;
    q.Kind = save ? TFileDialogKind::Save : TFileDialogKind::Open;
    q.Caption = Tr("Bitte wählen Sie eine Datei aus");
    // Only ruleExport writes this key, so a file picked for an import does not become the next
    // proposal.
    const QString last = TDBRegistry::ReadString(QStringLiteral("Settings"), QStringLiteral("BackupDictionaryFilename"),
                                                 TSearchTypesDao::DefaultBackupFile());
    q.Folder = QFileInfo(last).path();
    q.FileName = QFileInfo(last).fileName();
    q.Filter = Tr("Text-Dateien") + QStringLiteral(" (*.txt);;") + Tr("Alle Dateien") + QStringLiteral(" (*)");
    return ChooseFile(q);
}

} // namespace

void TSettingsForm::buildRulePage(TPageBuilder& b)
{
    QWidget* page = b.page("O13", "PanelAutocorrect");
    auto* bar = new QToolBar(page);
    bar->setObjectName(QStringLiteral("ToolBarAutocorrect"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes one text button and enters it in m_controls under its object name, so the name is also
    // the key by which the button is found. No click handler is connected here.
    auto tool = [&](const char* name, const QString& caption) {
        auto* t = new QToolButton(bar);
        t->setText(caption);
        t->setObjectName(QLatin1String(name));
        bar->addWidget(t);
        m_controls.insert(QLatin1String(name), t);
        return t;
    };
    tool("ToolButtonAutocorrectAdd", Tr("Neuer Eintrag..."));
    tool("ToolButtonAutocorrectEdit", Tr("Eintrag editieren..."));
    tool("ToolButtonAutocorrectDelete", Tr("Eintrag löschen"));
    bar->addSeparator();
    tool("tbBackupDictionary", Tr("Exportieren..."));
    tool("tbRestoreDictionary", Tr("Importieren..."));
    bar->addSeparator();
    tool("tbApplyAutoCorrect", Tr("Anwenden"));
    b.add(bar, nullptr);
    m_rulePanel = new QWidget(page);
    m_rulePanel->setObjectName(QStringLiteral("PanelAutocorrectTree"));
    auto* l = new QVBoxLayout(m_rulePanel);
    l->setContentsMargins(0, 0, 0, 0);
    // The table reports its changes through this callback. While m_loading is set they come from
    // filling the table and not from the user, so they must not mark the dialog as modified.
    m_ruleTree = new TUserDictionaryTree(m_rulePanel, [this](TUserDictionaryTree*) {
        if (!m_loading)
            SetModified(true);
    });
    l->addWidget(m_ruleTree->Tree());
    b.add(m_rulePanel, nullptr);
    // A double click takes the same way as the edit button's function: ruleEdit works on the
    // focused row and returns when there is none.
    connect(m_ruleTree->Tree(), &QTreeWidget::itemDoubleClicked, this, [this] { ruleEdit(); });
}

void TSettingsForm::ruleAdd()
{
    TAutoCorrectDetailsForm d(this);
    d.CreateForm();
    // A cancelled dialog leaves table and modified flag alone; only an accepted rule is added.
    if (d.exec() == QDialog::Accepted) {
        m_ruleTree->AddItem(d.GetItem());
        SetModified(true);
    }
    m_ruleTree->Tree()->setFocus();
}

void TSettingsForm::ruleEdit()
{
    // The dialog works on this copy of the focused rule, so cancelling needs no undo.
    TSearchItem rule;
    if (!m_ruleTree->GetFocusedItem(rule))
        return;
    TAutoCorrectDetailsForm d(this);
    d.CreateForm();
    d.SetItem(rule);
    if (d.exec() == QDialog::Accepted) {
        m_ruleTree->UpdateFocused(d.GetItem());
        SetModified(true);
    }
    m_ruleTree->Tree()->setFocus();
}

void TSettingsForm::ruleDelete()
{
    // Deleting follows the selection, which can hold several rows, while editing follows the one
    // focused row. With nothing selected the question is not asked.
    if (m_ruleTree->SelectedCount() == 0)
        return;
    if (!AskYesNo(Tr("Möchten Sie die markierten Einträge wirklich löschen?")))
        return;
    m_ruleTree->DeleteSelected();
    SetModified(true);
    m_ruleTree->Tree()->setFocus();
}

void TSettingsForm::ruleApply()
{
    if (!AskYesNo(QCoreApplication::translate("TSettingsForm",
                                              "Soll die Autokorrektur jetzt auf die Datenbank angewendet werden?\r\n"
                                              "Dieser Vorgang kann mehrere Minuten in Anspruch nehmen!"),
                  false))
        return;
    try {
        // The run below is given nothing but a progress callback, so the pending rules must be
        // stored before it starts. If storing fails, nothing has been disabled yet and a plain
        // return is enough.
        m_ruleTree->ApplyChanges();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Storing the auto-correct rules"), &e);
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    TSearchManagerDBUpdater run([this](int position, int maximum) { showProgress(position, maximum); });
    // m_ruleRun points to a local object and is valid only during Execute(). It has to be cleared
    // before this method returns, or it would dangle.
    m_ruleRun = &run;
    // Records the state of the controls in m_inputObjects and m_inputState; the call after the run
    // needs the same two to put it back. OK and Apply are switched separately.
    SetFormInputEnabled(this, false, m_inputObjects, m_inputState, m_btCancel);
    m_btOK->setEnabled(false);
    m_btApply->setEnabled(false);
    m_operationRunning = true;
    m_progress->setVisible(true);
    // The message is kept and shown only after the controls are restored. Returning from the catch
    // block would leave the form locked and m_ruleRun set.
    QString error;
    try {
        run.Execute();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Applying the auto-correct rules"), &e);
        error = QString::fromUtf8(e.what());
    }
    m_operationRunning = false;
    m_ruleRun = nullptr;
    m_progress->setVisible(false);
    SetFormInputEnabled(this, true, m_inputObjects, m_inputState, m_btCancel);
    m_btOK->setEnabled(true);
    // Apply does not simply come back enabled: it depends on whether the dialog still has unsaved
    // changes.
    m_btApply->setEnabled(m_modified);
    if (!error.isEmpty()) {
        ShowError(error);
        return;
    }
    // Reached only after a run without an error; after a failure the table stays as it is.
    m_ruleTree->Reload();
}

void TSettingsForm::ruleExport()
{
    // Does nothing while another form, such as an open dialog, is the active one.
    if (GetActiveForm() && GetActiveForm() != this)
        return;
    const QString file = AskRuleFile(true);
    if (file.isEmpty())
        return;
    try {
        // BackupToFile gets only the file name and no rules from the table, so pending edits must
        // be stored first to be part of the export. If this throws, neither the path nor the file
        // is written.
        m_ruleTree->ApplyChanges();
        // Stored before the file is written, so the chosen path is proposed again even when the
        // backup itself fails.
        TDBRegistry::WriteString(QStringLiteral("Settings"), QStringLiteral("BackupDictionaryFilename"), file);
        TSearchTypesDao::BackupToFile(file);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Export of the auto-correct rules to %1").arg(file), &e);
        ShowError(QString::fromUtf8(e.what()));
    }
}

void TSettingsForm::ruleImport()
{
    if (GetActiveForm() && GetActiveForm() != this)
        return;
    // Ends a running edit in the explorer before the file dialog opens; there may be no explorer
    // at all.
    if (m_explorer)
        m_explorer->EndEditNodes();
    const QString file = AskRuleFile(false);
    if (file.isEmpty())
        return;
    TSearchItemList rules;
    // Stays false when LoadFromFile throws, so an exception, an unreadable file and a file without
    // rules all end in the same message.
    bool readable = false;
    try {
        readable = TSearchTypesDao::LoadFromFile(file, rules);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Reading the auto-correct rules of %1").arg(file), &e);
    }
    // An empty list is refused as well, because ReplaceAll would otherwise wipe the whole table.
    if (!readable || rules.empty()) {
        ShowError(Tr("Die Datei \"%1\" enthält keine gültigen Regeln der Autokorrektur. Es wurde nichts geändert.").arg(file));
        return;
    }
    if (!AskYesNo(Tr("Sollen alle Regeln der Autokorrektur durch die %1 Regeln der Datei ersetzt werden?\r\n"
                     "Die Änderung wird mit \"OK\" oder \"Übernehmen\" gespeichert.")
                      .arg(rules.size()),
                  false))
        return;
    // Replaces only the rows of the table. The stored rules change when the table is next written,
    // which the modified flag makes possible.
    m_ruleTree->ReplaceAll(rules);
    SetModified(true);
}
