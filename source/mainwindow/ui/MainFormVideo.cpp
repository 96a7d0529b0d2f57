// The track list's "Video" sub-menu. There is no browser inside the program:
// each service's search for the focused title and the title's favourite
// video open the service's page in the user's browser, and the favourite is
// the address of a video the user found there, given back to the program.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/IconSets.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/ui/MainCommands.h"
#include "mainwindow/ui/MainForm.h"
#include "online/VideoAPI.h"
#include "online/VideoFavourite.h"
#include "tags/MP3List.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

const char* const kSender = "TMainForm";
const char* const kMenu = "mnVideo";

const TTranslator Tr("TMainForm");

// The service of the last search: a favourite stored without a service name
// plays there (the first service until the user chose one).
struct TVideoChoice : QObject {
    QString Service;
};

TMP3Item* FocusedTitle(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    TExplorerNode* n = e ? e->List()->Focused() : nullptr;
    return n ? n->Track.get() : nullptr;
}

void OpenPage(const QString& address)
{
    if (address.isEmpty())
        return;
    WriteLog(kSender, LOG_INFO, QStringLiteral("Video page: %1").arg(address));
    ShellOpen(address.toUtf8());
}

void Search(TMainForm& form, TVideoChoice* choice, const QString& service)
{
    if (!form.Frame().CanExecuteAction())
        return;
    const TVideoAPI api;
    const TMP3Item* t = FocusedTitle(form);
    const TVideoAPIItem* item = api.FindByName(service);
    if (!t || !item)
        return;
    choice->Service = item->Name;
    OpenPage(item->SearchAddress(t->ArtistName, t->AlbumName, t->TrackName));
}

void ShowFavourite(TMainForm& form, const TVideoChoice* choice)
{
    if (!form.Frame().CanExecuteAction())
        return;
    const TMP3Item* t = FocusedTitle(form);
    if (t)
        OpenPage(TVideoAPI().WatchAddressOf(t->VideoURL, choice->Service));
}

void SetFavourite(TMainForm& form, const TVideoChoice* choice)
{
    if (!form.Frame().CanExecuteAction())
        return;
    TMP3Explorer* e = MainExplorer(form);
    TMP3Item* t = FocusedTitle(form);
    if (!e || !t || LibraryReadOnlyMode())
        return;
    const TVideoAPI api;
    QString text = api.WatchAddressOf(t->VideoURL, choice->Service);
    if (!InputQuery(Tr("Als Favorit markieren"), Tr("Adresse des Videos (leer: kein Favorit):"), text))
        return;
    QString reference;
    try {
        reference = TVideoFavourite::ReferenceOfInput(api, text);
    } catch (const EMelomark& err) {
        ShowError(QString::fromUtf8(err.what()));
        return;
    }
    if (reference == t->VideoURL)
        return;
    e->EndEditNodes();
    // Like the other edits of the list, inside the explorer's transaction:
    // the commit keeps it, a rollback takes it back.
    try {
        e->BeginTrans();
        TVideoFavourite::Store(t->TrackID, reference);
    } catch (const std::exception& err) {
        LogException(kSender, QStringLiteral("Storing the favourite video of title %1").arg(t->TrackID), &err);
        ShowError(QString::fromUtf8(err.what()));
        return;
    }
    t->VideoURL = reference;
    if (TExplorerHostForm* host = form.ExplorerHost())
        host->ListView()->viewport()->update();
}

// The sub-menu for the focused title: one search per service, the favourite,
// and the entry that sets it. What cannot run is disabled.
void Fill(TMainForm& form, TVideoChoice* choice)
{
    QMenu* menu = form.Menu(QLatin1String(kMenu));
    if (!menu)
        return;
    menu->clear();
    const TMP3Item* t = FocusedTitle(form);
    const TVideoAPI api;
    QPointer<TMainForm> f(&form);
    for (const auto& item : api.Items()) {
        QAction* a = menu->addAction(Tr("Bei %1 suchen").arg(item->Name));
        a->setObjectName(QStringLiteral("mnVideoSearch") + item->Name);
        const QPixmap icon = LoadProgramIconPixmap(item->ImageIndex, 16);
        if (!icon.isNull())
            a->setIcon(QIcon(icon));
        a->setEnabled(t != nullptr);
        QObject::connect(a, &QAction::triggered, choice, [f, choice, name = item->Name] {
            if (f)
                RunLogged([&] { Search(*f, choice, name); });
        });
    }
    menu->addSeparator();
    const QString favourite = t ? api.WatchAddressOf(t->VideoURL, choice->Service) : QString();
    QAction* show = menu->addAction(Tr("Favoriten-Video ansehen"));
    show->setObjectName(QStringLiteral("mnVideoFavourite"));
    show->setEnabled(!favourite.isEmpty());
    if (!favourite.isEmpty())
        show->setToolTip(favourite);
    QObject::connect(show, &QAction::triggered, choice, [f, choice] {
        if (f)
            RunLogged([&] { ShowFavourite(*f, choice); });
    });
    QAction* set = menu->addAction(Tr("Als Favorit markieren..."));
    set->setObjectName(QStringLiteral("mnVideoSetFavourite"));
    set->setEnabled(t && !t->Deleted && !LibraryReadOnlyMode());
    QObject::connect(set, &QAction::triggered, choice, [f, choice] {
        if (f)
            RunLogged([&] { SetFavourite(*f, choice); });
    });
}

} // namespace

void InstallVideoActions(TMainForm& form)
{
    auto* choice = new TVideoChoice;
    choice->setParent(&form);
    choice->setObjectName(QStringLiteral("VideoChoice"));
    {
        const TVideoAPI api;
        if (!api.Items().isEmpty())
            choice->Service = api.Items().first()->Name;
    }
    form.DeclareSubmenu(QLatin1String(kMenu));
    form.SetMenuOpener(QLatin1String(kMenu), [&form, choice] { Fill(form, choice); });
    if (TMainCommands* c = TMainCommands::Of(form))
        c->AddListPopupFiller([&form, choice] { Fill(form, choice); });
}
