// The main window's search box, flex filter and file-system panel commands.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/QuestionService.h"
#include "core/Translator.h"
#include "database/Query.h"
#include "explorer/FileSystemViewOptions.h"
#include "explorer/FlexFilterManager.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/FlexFilterPanel.h"
#include "explorer/ui/SelectFlexFilterForm.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainSearchPanels.h"

#include <QCoreApplication>

namespace {

// Registers the main window's handlers for the file-system view and the flex filter. The helpers
// look up the explorer and the search panels from the form at each run, since either can be null.
// Flex filter commands pass through flexCommand, which ends edits, runs the command on the manager
// and then syncs the panel. New folder and paste wrap the handlers already registered under those
// names, so InstallSearchPanelActions has to run after those are set.
const TTranslator trForm("TMainForm");

// Larger libraries make the file-system view slow: the user confirms.
bool confirmFileSystemView()
{
    // A suppressed warning counts as consent, so the caller switches without a question.
    if (TFileSystemViewOptions::Load().SuppressWarning)
        return true;
    TQuestion q;
    q.Instruction = trForm("Wichtiger Hinweis");
    q.Text = trForm("Sie haben sehr viele Dateien in Ihrer Musiksammlung.\nDie Ansicht \"wie Windows Explorer\" wird bei dieser Menge "
                    "wahrscheinlich inperformant und benötigt viel Arbeitsspeicher. \n\nMöchten Sie dennoch in diese Ansicht wechseln?");
    q.Kind = TQuestionKind::Warning;
    q.Buttons = {qbYes, qbNo};
    q.VerificationText = trForm("Diese Meldung nicht mehr anzeigen");
    const TQuestionAnswer a = AskQuestion(q);
    // The tick is stored with either button; from then on the function answers true without
    // asking.
    if (a.VerificationChecked) {
        TFileSystemViewOptions o;
        o.SuppressWarning = true;
        o.SaveSuppressWarning();
    }
    return a.Button == qbYes;
}

void showFileSystemViewHint()
{
    if (TFileSystemViewOptions::Load().SuppressHint)
        return;
    TQuestion q;
    q.Instruction = trForm("Wichtiger Hinweis");
    q.Text = trForm("In dieser Ansicht werden Änderungen an Verzeichnis- oder Dateinamen sofort durchgeführt. Ebenso werden Dateien "
                    "per Drag&Drop sofort verschoben.\nDie \"Rückgängig\" Funktion steht für diese Aktionen hier nicht zur Verfügung.\n\n"
                    "Das Löschen von Dateien und das Editieren von ID-Tags wird wie gewohnt über den Vorschaumodus realisiert und muss "
                    "über den Übernahmelauf angewendet werden.");
    q.Kind = TQuestionKind::Information;
    q.Buttons = {qbOK};
    q.VerificationText = trForm("Diese Meldung nicht mehr anzeigen");
    if (AskQuestion(q).VerificationChecked) {
        TFileSystemViewOptions o;
        o.SuppressHint = true;
        o.SaveSuppressHint();
    }
}

// Null while the form has no explorer host, so callers test the result before using it.
TMP3Explorer* explorerOf(TMainForm& form) { return form.ExplorerHost() ? form.ExplorerHost()->Explorer() : nullptr; }

// True only when the panels exist, which is why wrapForFileSystemView can dereference
// SearchPanels(form) after this test without another one.
bool fileSystemViewShown(TMainForm& form)
{
    TMainSearchPanels* p = SearchPanels(form);
    return p && p->FileSystemView();
}

// The flex commands end any in-place edit and need the manager.
void flexCommand(TMainForm& form, const std::function<void(TMainSearchPanels&, TFlexFilterManager&)>& run)
{
    // Edits end first, even when the command is then dropped for want of a manager.
    if (TMP3Explorer* e = explorerOf(form))
        e->EndEditNodes();
    TMainSearchPanels* p = SearchPanels(form);
    if (!p || !p->FlexFilter())
        return;
    // The callback takes references, so both pointers have to be tested before this call.
    run(*p, *p->FlexFilter());
    // The manager can exist without a panel; with one, the panel is synced after every command,
    // even one that changed nothing.
    if (p->FlexPanel())
        p->FlexPanel()->SyncFromManager();
}

// In the file-system view the command acts on the view, elsewhere as before.
void wrapForFileSystemView(TMainForm& form, const QString& name, const std::function<void(TMainSearchPanels&)>& inView)
{
    // The handler is captured as it stands at install time. If none was registered, the action
    // does nothing outside the file-system view.
    const std::function<void()> before = form.ActionHandler(name);
    form.SetActionHandler(name, [&form, before, inView] {
        // Tested at each run and not at install, so the same action follows the view the user is
        // in at that moment.
        if (fileSystemViewShown(form)) {
            if (TMP3Explorer* e = explorerOf(form))
                e->EndEditNodes();
            inView(*SearchPanels(form));
        } else if (before) {
            before();
        }
    });
}

} // namespace

void InstallSearchPanelActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acFileSystemView"), [&form] {
        TMP3Explorer* e = explorerOf(form);
        if (!e)
            return;
        e->EndEditNodes();
        // Display mode 1 is the file-system view. The action is a toggle, and the way back to mode
        // 0 needs neither warning nor hint.
        if (e->DisplayMode() == 1) {
            SearchPanelsSetDisplayMode(form, 0);
            return;
        }
        // Exactly 100000 tracks switch without a question, 100001 ask first.
        if (GetNumberOfTracks() > 100000 && !confirmFileSystemView()) {
            // The display mode stays as it was after a refusal, so the action's check mark is
            // taken back to match it.
            form.Frame().Actions().SetChecked(QStringLiteral("acFileSystemView"), false);
            form.SyncActions();
            return;
        }
        // The hint offers only OK and cannot stop the switch that follows.
        showFileSystemViewHint();
        SearchPanelsSetDisplayMode(form, 1);
    });
    form.SetActionHandler(QStringLiteral("acShowFilesystemChildren"), [&form] {
        if (TMP3Explorer* e = explorerOf(form))
            e->EndEditNodes();
        // The new state comes from the stored option, not from the action's check mark: stored
        // false becomes true, is saved, and then sets both the mark and the panels. Without panels
        // the choice is still saved.
        TFileSystemViewOptions o = TFileSystemViewOptions::Load();
        o.ShowChildItems = !o.ShowChildItems;
        o.SaveShowChildItems();
        const bool on = o.ShowChildItems;
        form.Frame().Actions().SetChecked(QStringLiteral("acShowFilesystemChildren"), on);
        if (TMainSearchPanels* p = SearchPanels(form))
            p->SetShowChildren(on);
    });
    wrapForFileSystemView(form, QStringLiteral("acNewFolder"), [](TMainSearchPanels& p) { p.NewFolder(); });
    wrapForFileSystemView(form, QStringLiteral("acPaste"), [](TMainSearchPanels& p) { p.Paste(); });

    form.SetActionHandler(QStringLiteral("acAddFlexFilter"), [&form] {
        flexCommand(form, [](TMainSearchPanels& p, TFlexFilterManager& m) {
            // With a panel the column is added through it; otherwise the manager adds the control
            // itself.
            if (p.FlexPanel())
                p.FlexPanel()->AddColumn();
            else
                m.AddFilterControl();
        });
    });
    form.SetActionHandler(QStringLiteral("acFlexFilterRefresh"),
                          [&form] { flexCommand(form, [](TMainSearchPanels&, TFlexFilterManager& m) { m.Refresh(); }); });
    form.SetActionHandler(QStringLiteral("acFlexFilterReset"),
                          [&form] { flexCommand(form, [](TMainSearchPanels&, TFlexFilterManager& m) { m.ResetFilter(true); }); });
    form.SetActionHandler(QStringLiteral("acFlexFilterNew"),
                          [&form] { flexCommand(form, [](TMainSearchPanels&, TFlexFilterManager& m) { m.NewFilter(); }); });
    // Both save handlers hold their own copy of this lambda. It captures nothing but the form
    // reference, so the copies stay valid after the install function returns.
    auto save = [&form](bool prompt) {
        flexCommand(form, [prompt](TMainSearchPanels& p, TFlexFilterManager& m) {
            TMP3Explorer* e = p.Explorer();
            // Goes before the save because EndTrans(true) below closes the explorer's work.
            // Without an explorer the filter is saved alone.
            if (e)
                e->CheckBeginTrans();
            if (prompt)
                m.SaveFilterPrompt();
            else
                m.SaveFilter();
            // Saving commits the explorer's open work with the filter.
            if (e)
                e->EndTrans(true);
        });
    };
    form.SetActionHandler(QStringLiteral("acFlexFilterSave"), [save] { save(false); });
    form.SetActionHandler(QStringLiteral("acFlexFilterSaveAs"), [save] { save(true); });
    form.SetActionHandler(QStringLiteral("acFlexFilterOpen"), [&form] {
        flexCommand(form, [&form](TMainSearchPanels&, TFlexFilterManager& m) {
            TSelectFlexFilterForm dialog(&form);
            // Loaded before the dialog is shown, because an empty list leads to the error message
            // instead of an empty dialog.
            dialog.LoadEntries();
            if (dialog.GetCount() == 0) {
                TQuestion q;
                q.Text = trForm("Es sind keine Filter verfügbar.");
                q.Kind = TQuestionKind::Error;
                AskQuestion(q);
                return;
            }
            dialog.FlexManager = &m;
            // OK with no name selected loads nothing, the same as Cancel.
            if (dialog.exec() == QDialog::Accepted && !dialog.GetSelectedName().isEmpty())
                m.LoadFilter(dialog.GetSelectedName(), true);
        });
    });
}
