// The main window's settings dialog: "Einstellungen...", and the way other
// windows open the dialog on one of its pages.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/ui/SettingsEntry.h"
#include "core/ui/WindowHelpers.h"
#include "database/Settings.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "import/Merge.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainFormAudio.h"
#include "mainwindow/ui/MainRoad.h"
#include "settingsui/ui/SettingsForm.h"

#include <QLineEdit>
#include <memory>

namespace {

const char* const kSender = "TMainForm";

// Shows the dialog modally over parent with the explorer handed over, then
// brings the window in line with what was saved. Answers whether the
// dialog closed with OK.
bool RunSettingsDialog(TMainForm& form, QWidget* parent, const QString& page, const QString& focus)
{
    TSettings* s = GlobalSettings();
    if (!s)
        return false;
    const bool autoSort = s->AutoSortFolders;
    TMP3Explorer* explorer = MainExplorer(form);
    if (explorer)
        explorer->EndEditNodes();
    std::unique_ptr<TSettingsForm> d;
    {
        THourglass busy;
        d.reset(CreateMmkForm<TSettingsForm>(parent ? parent : &form));
        d->SetExplorer(explorer);
        if (explorer && !explorer->InTransaction())
            explorer->BeginTrans();
    }
    // Shown here (the page and the focus need a visible dialog), so modal
    // from the start: exec() does not make an already visible window modal.
    d->setWindowModality(Qt::ApplicationModal);
    d->show();
    if (!page.isEmpty())
        d->SelectPage(page);
    if (!focus.isEmpty())
        if (QWidget* w = d->Control(focus))
            w->setFocus();
    const bool accepted = d->exec() == QDialog::Accepted;
    const bool refresh = d->RefreshTreeOnClose();
    d.reset();
    WriteLog(kSender, LOG_INFO, QStringLiteral("Settings from closed."));
    try {
        if (explorer && explorer->InTransaction())
            explorer->EndTrans(true);
        if (explorer)
            explorer->SetMaxTracksInList(s->MaxTracksInList);
        if (TMainAudio* audio = TMainAudio::Of(form))
            audio->ApplyPlayerSettings();
        if (explorer) {
            if (!autoSort && s->AutoSortFolders) {
                TMerge::UpdateFolderSortOrder();
                explorer->RefreshTree(-1, -1, -1, QString(), QString(), true);
            } else if (refresh) {
                explorer->RefreshTree(-1, -1, -1, QString(), QString(), true);
            }
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Applying the settings"), &e);
    }
    return accepted;
}

} // namespace

void InstallSettingsActions(TMainForm& form)
{
    TMainForm* f = &form;
    TSettingsForm::StopPlaying = [f] { f->Road().Player().StopPlaying(); };
    form.SetActionHandler(QStringLiteral("acSettings"), [f] { RunSettingsDialog(*f, f, QString(), QString()); });
    SetSettingsDialogOpener(
        [f](QWidget* parent, const QString& page, const QString& focus) { return RunSettingsDialog(*f, parent, page, focus); });
}
