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
#include "mainwindow/ui/MainForm.h"
#include "tags/MP3List.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace {

TExternalTools& ToolsOf(TMainForm& form)
{
    static QHash<TMainForm*, std::shared_ptr<TExternalTools>> tools;
    auto& t = tools[&form];
    if (!t) {
        t = std::make_shared<TExternalTools>(QString(), 0);
        QObject::connect(&form, &QObject::destroyed, [f = &form] { tools.remove(f); });
    }
    return *t;
}

// The menu's entries from a build: one per tool, a separator, the
// configuration entry (the window's own action).
void FillMenu(TMainForm& form, const QString& menuName, int kind)
{
    QMenu* menu = form.Menu(menuName);
    if (!menu)
        return;
    TExternalTools& tools = ToolsOf(form);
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
            QObject::connect(a, &QAction::triggered, &form, [alive, slot] {
                if (alive)
                    RunLogged([&] { ToolsOf(*alive).ExecuteTool(slot); });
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
    TExternalTools& tools = ToolsOf(form);
    SetValuesFromTitle(tools, *row->Track);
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
    TExternalTools& tools = ToolsOf(form);
    if (d.AlbumID != -1) {
        tools.ClearValues();
        if (d.ArtistID != -1)
            RunLogged([&] { GetArtistName(d.ArtistID, tools.Artist); });
        tools.Album = d.Caption;
        FillMenu(form, QStringLiteral("mnTools1"), tkAlbum);
        FillMenu(form, QStringLiteral("mnTools3"), tkAlbum);
    } else if (d.ArtistID != -1) {
        tools.ClearValues();
        tools.Artist = d.Caption;
        FillMenu(form, QStringLiteral("mnTools1"), tkArtist);
        FillMenu(form, QStringLiteral("mnTools3"), tkArtist);
    }
    // Each build fills its commands now: the list's title tools after the
    // node's leave the tree's entries as they were built.
    if (TExplorerNode* row = e->List()->Focused(); row && row->Track) {
        SetValuesFromTitle(tools, *row->Track);
        FillMenu(form, QStringLiteral("mnTools2"), tkTitle);
    }
}

void InstallExternalToolsMenus(TMainForm& form)
{
    // "Extras": the tools of whatever the user works on, the tree's node or the list's title.
    form.SetMenuOpener(QStringLiteral("Presets1"), [&form] {
        RunLogged([&form] {
            TMP3Explorer* e = MainExplorer(form);
            if (!e)
                return;
            if (TrackListActive(form))
                SetToolsFromTitle(form);
            else
                SetToolsFromTreeNode(form);
        });
    });
}
