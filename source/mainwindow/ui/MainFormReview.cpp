// The main window's duplicate review commands: the duplicates of the last
// import and the duplicates in the trash folder, in the review window over
// the explorer's transaction, listening through the main player.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "database/DatabaseFile.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "maintenance/ui/CleanUpForm.h"
#include "mainwindow/MainToolPlayer.h"
#include "import/ui/LastImportReview.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainRoad.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>

namespace {

const TTranslator Tr("TMainForm");

// owner: the window the review shows over (the main window, or the import
// wizard that asks for it); importTime 0 keeps the review's own.
void OpenReview(TMainForm& form, bool trash, QWidget* owner = nullptr, double importTime = 0)
{
    TMP3Explorer* explorer = form.ExplorerHost() ? form.ExplorerHost()->Explorer() : nullptr;
    if (explorer)
        explorer->EndEditNodes();
    std::unique_ptr<TCleanUpForm> f(CreateMmkForm<TCleanUpForm>(owner ? owner : &form));
    f->SetExplorer(explorer);
    if (trash)
        f->SetShowResolved(true);
    if (importTime != 0)
        f->SetImportTime(importTime);
    // While the review plays, the end of a song (the next-track command)
    // stops the review's playback; the main window's own handler comes back
    // afterwards.
    const QString next = QStringLiteral("acPlayNextTrack");
    const auto own = std::make_shared<std::function<void()>>(form.ActionHandler(next));
    TMainToolPlayer player([&form] { return &form.Road().Player(); });
    f->SetPlayer(&player, [&form, next, own](std::function<void()> handler) {
        form.SetActionHandler(next, handler ? std::move(handler) : *own);
    });
    f->exec();
    const bool changed = f->ChangesMade(), rolledBack = f->RolledBack();
    f.reset();
    if (!changed || !explorer)
        return;
    form.ShowStatus(Tr("Alben werden aktualisiert..."));
    RunLogged([] { UpdateAlbumTrackCount(-1, -1, -1); });
    // After an undo the explorer reads everything again; otherwise the tree
    // refreshes in place.
    if (rolledBack)
        RunLogged([explorer] { explorer->RefreshTree(-1, -1, -1, QString(), QString(), true); });
    else
        RunLogged([explorer] { explorer->RefreshTree(); });
    form.ShowStatus(QString());
}

} // namespace

void InstallReviewActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acCleanup"), [&form] { RunLogged([&] { OpenReview(form, false); }); });
    form.SetActionHandler(QStringLiteral("acCleanupTrash"), [&form] { RunLogged([&] { OpenReview(form, true); }); });
    // The import wizards' "Dubletten überprüfen" opens the review the same
    // way, while this window lives.
    QPointer<TMainForm> alive(&form);
    SetLastImportReviewOpener([alive](QWidget* owner, double importTime) {
        if (alive)
            OpenReview(*alive, false, owner, importTime);
    });
    QObject::connect(&form, &QObject::destroyed, [] { SetLastImportReviewOpener(nullptr); });
}
