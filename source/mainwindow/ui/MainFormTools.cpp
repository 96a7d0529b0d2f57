// The external-tools menus of the main window: "Tools" in the tree's and the
// list's pop-ups and in "Extras", filled from the focused artist, album or
// title whenever one of them opens (Ctrl+Shift+T opens the tree's or the
// list's as a pop-up), each ending with "Externe Tools konfigurieren...".
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/PathUtils.h"
#include "database/RowQueries.h"
#include "editing/ExternalTools.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/OnlineWait.h"
#include "tags/MP3List.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <optional>

namespace {

// One set of tools per menu: an entry runs the command that its own menu's
// last build made, with that menu's values (the tree's album tools keep the
// album when the list's title tools are built after them).
TExternalTools& ToolsOf(TMainForm& form, const QString& menuName)
{
    static QHash<TMainForm*, QHash<QString, std::shared_ptr<TExternalTools>>> tools;
    if (!tools.contains(&form))
        QObject::connect(&form, &QObject::destroyed, [f = &form] { tools.remove(f); });
    auto& t = tools[&form][menuName];
    if (!t)
        t = std::make_shared<TExternalTools>(QString(), 0);
    return *t;
}

// The menu's entries from a build: one per tool, a separator, the
// configuration entry (the window's own action).
void FillMenu(TMainForm& form, const QString& menuName, int kind)
{
    QMenu* menu = form.Menu(menuName);
    if (!menu)
        return;
    TExternalTools& tools = ToolsOf(form, menuName);
    QList<TToolMenuItem> items;
    tools.BuildMenu(items, kind, nullptr);
    menu->clear();
    QPointer<TMainForm> alive(&form);
    for (const TToolMenuItem& item : std::as_const(items)) {
        if (item.Separator) {
            menu->addSeparator();
        } else if (item.Configure) {
            if (QAction* configure = form.Action(QStringLiteral("acConfigExternalTools")))
                menu->addAction(configure);
        } else {
            QAction* a = menu->addAction(item.Caption);
            a->setObjectName(item.ActionName);
            const int slot = item.Tag;
            QObject::connect(a, &QAction::triggered, &form, [alive, menuName, slot] {
                if (!alive)
                    return;
                RunLogged([&] {
                    TExternalTools& run = ToolsOf(*alive, menuName);
                    // A tool that looks its page up first waits for the
                    // service with the window's Cancel at hand; closing the
                    // window ends the lookup too.
                    std::optional<TOnlineWait> wait;
                    if (run.LooksUpOnline(slot))
                        wait.emplace(*alive, [&run] { run.CancelLookup(); });
                    run.ExecuteTool(slot);
                });
            });
        }
    }
}

void SetValuesFromTitle(TExternalTools& t, const TMP3Item& item)
{
    t.ClearValues();
    t.Artist = item.ArtistName;
    t.Album = item.AlbumName;
    t.Title = item.TrackName;
    t.FileName = ShortenLongPath(item.FileName);
    t.Genre = item.Genre;
    if (item.Year != 0)
        t.Year = QString::number(item.Year);
    t.TrackNumber = item.TrackNumber;
    t.TrackCount = item.TrackCount;
    t.DiscNumber = item.DiscNumber;
    t.DiscCount = item.DiscCount;
    t.Conductor = item.Conductor;
    t.Orchestra = item.Orchestra;
    t.Composer = item.Composer;
    t.ASIN = item.ASIN;
}

} // namespace

void SetToolsFromTitle(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    TExplorerNode* row = e ? e->List()->Focused() : nullptr;
    if (!row || !row->Track)
        return;
    for (const char* menu : {"mnTools1", "mnTools2", "mnTools3"})
        SetValuesFromTitle(ToolsOf(form, QLatin1String(menu)), *row->Track);
    FillMenu(form, QStringLiteral("mnTools1"), tkArtist);
    FillMenu(form, QStringLiteral("mnTools1"), tkAlbum);
    FillMenu(form, QStringLiteral("mnTools2"), tkTitle);
    FillMenu(form, QStringLiteral("mnTools3"), tkTitle);
}

void SetToolsFromTreeNode(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    TExplorerNode* node = e ? e->Tree()->Focused() : nullptr;
    if (!node || !node->Data)
        return;
    const TNodeData& d = *node->Data;
    if (d.AlbumID != -1 || d.ArtistID != -1) {
        // The names from the library: a tree node's caption is not always
        // the bare name (grouping nodes, counts).
        QString artist, album;
        if (d.ArtistID != -1)
            RunLogged([&] { GetArtistName(d.ArtistID, artist); });
        if (d.AlbumID != -1)
            RunLogged([&] {
                bool compilation = false;
                GetAlbumNameAndSampler(d.AlbumID, compilation, album);
            });
        for (const char* menu : {"mnTools1", "mnTools3"}) {
            TExternalTools& tools = ToolsOf(form, QLatin1String(menu));
            tools.ClearValues();
            tools.Artist = artist.isEmpty() && d.AlbumID == -1 ? d.Caption : artist;
            tools.Album = album.isEmpty() && d.AlbumID != -1 ? d.Caption : album;
            FillMenu(form, QLatin1String(menu), d.AlbumID != -1 ? tkAlbum : tkArtist);
        }
    }
    if (TExplorerNode* row = e->List()->Focused(); row && row->Track) {
        SetValuesFromTitle(ToolsOf(form, QStringLiteral("mnTools2")), *row->Track);
        FillMenu(form, QStringLiteral("mnTools2"), tkTitle);
    }
}

void InstallExternalToolsMenus(TMainForm& form)
{
    // "Extras": the tools of whatever the user works on, the tree's node or
    // the list's title, as the entry's enabled state has it: the tree's
    // while it has the focus, else the list's focused title when there is one.
    form.SetMenuOpener(QStringLiteral("Presets1"), [&form] {
        RunLogged([&form] {
            TMP3Explorer* e = MainExplorer(form);
            TExplorerHostForm* host = form.ExplorerHost();
            if (!e || !host)
                return;
            const TExplorerNode* row = e->List()->Focused();
            if (QApplication::focusWidget() != host->TreeView() && row && row->Track)
                SetToolsFromTitle(form);
            else
                SetToolsFromTreeNode(form);
        });
    });
}
