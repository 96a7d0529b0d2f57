// The move-to-folder chooser as a real menu: flat and grouped entries, the
// cache that keeps the entries of an unchanged folder count and sets only
// their enabled states, and the click that goes to the latest pop-up.
#include "mainwindow/ui/MenuEntries.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QList<menufill::TFolderItem> Folders(int count, const QString& stem = QStringLiteral("Rock"))
{
    QList<menufill::TFolderItem> r;
    for (int i = 0; i < count; ++i)
        r << menufill::TFolderItem{100 + i, QStringLiteral("%1 %2").arg(stem).arg(i, 2, 10, QLatin1Char('0')), false};
    return r;
}

// "caption|enabled" per entry, sub-menus' entries indented.
QStringList MenuLines(QMenu* m, const QString& indent = QString())
{
    QStringList r;
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) {
            r << indent + QStringLiteral("-");
            continue;
        }
        r << indent + a->text() + QLatin1Char('|') + QString::number(a->isEnabled() ? 1 : 0);
        if (a->menu())
            r << MenuLines(a->menu(), indent + QStringLiteral("  "));
    }
    return r;
}

QAction* Find(QMenu* m, const QString& text)
{
    for (QAction* a : m->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction* found = Find(a->menu(), text))
                return found;
    }
    return nullptr;
}

TEST(SendToFolderMenu, FlatUpToTwentyGroupedFromTwentyOne)
{
    struct Case { int folders; int topEntries; };
    const Case cases[] = {{1, 1}, {20, 20}, {21, 1}, {60, 1}};
    for (const Case& c : cases) {
        QMenu menu;
        menu.addAction(QStringLiteral("designed"));
        TSendToFolderMenus menus;
        EXPECT_TRUE(menus.InsertSentToFolder(&menu, Folders(c.folders), {}, -1, true, {}));
        EXPECT_EQ(menu.actions().size(), 1 + c.topEntries) << c.folders;
        EXPECT_EQ(menu.actions().first()->text(), QStringLiteral("designed")) << "designed entries stay";
        int leaves = 0;
        for (const QString& l : MenuLines(&menu))
            leaves += QRegularExpression(QStringLiteral("^ *Rock \\d\\d\\|")).match(l).hasMatch() ? 1 : 0;
        EXPECT_EQ(leaves, c.folders) << c.folders << "\n" << MenuLines(&menu).join('\n').toStdString();
    }
}

TEST(SendToFolderMenu, CacheKeepsEntriesAndSetsStatesAnew)
{
    QMenu menu;
    TSendToFolderMenus menus;
    QSet<int> samplers = {105};
    ASSERT_TRUE(menus.InsertSentToFolder(&menu, Folders(25), samplers, 100, true, {}));
    QAction* kept = Find(&menu, QStringLiteral("Rock 01"));
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(Find(&menu, QStringLiteral("Rock 00"))->isEnabled());
    EXPECT_TRUE(kept->isEnabled());

    // The next pop-up on another folder's node: nothing is built, the entries
    // are the same objects, the other folder is off now.
    EXPECT_FALSE(menus.InsertSentToFolder(&menu, Folders(25), samplers, 101, true, {}));
    EXPECT_EQ(Find(&menu, QStringLiteral("Rock 01")), kept);
    EXPECT_TRUE(Find(&menu, QStringLiteral("Rock 00"))->isEnabled());
    EXPECT_FALSE(kept->isEnabled());

    // Without the allow-all flag only the compilation folders are offered.
    EXPECT_FALSE(menus.InsertSentToFolder(&menu, Folders(25), samplers, 101, false, {}));
    QStringList on;
    for (const QString& l : MenuLines(&menu))
        if (l.endsWith(QStringLiteral("|1")) && l.trimmed().startsWith(QStringLiteral("Rock ")) && l.trimmed().size() == 9)
            on << l.trimmed();
    EXPECT_EQ(on, QStringList{"Rock 05|1"});

    // Another count builds anew, and so does a cleared cache.
    EXPECT_TRUE(menus.InsertSentToFolder(&menu, Folders(26), samplers, 101, true, {}));
    EXPECT_FALSE(menus.InsertSentToFolder(&menu, Folders(26), samplers, 101, true, {}));
    menus.Clear();
    EXPECT_TRUE(menus.InsertSentToFolder(&menu, Folders(26), samplers, 101, true, {}));
    // Emptied (file-system view): the entries go and the next call builds them.
    menus.Empty(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_TRUE(menus.InsertSentToFolder(&menu, Folders(26), samplers, 101, true, {}));
}

TEST(SendToFolderMenu, KeptEntriesAskTheLatestPopupsMove)
{
    QMenu menu;
    TSendToFolderMenus menus;
    QStringList moves;
    menus.InsertSentToFolder(&menu, Folders(3), {}, -1, true, [&](int id) { moves << QStringLiteral("nodes %1").arg(id); });
    Find(&menu, QStringLiteral("Rock 02"))->trigger();
    // The list's pop-up shares the chooser: its titles move now.
    menus.InsertSentToFolder(&menu, Folders(3), {}, -1, true, [&](int id) { moves << QStringLiteral("titles %1").arg(id); });
    Find(&menu, QStringLiteral("Rock 01"))->trigger();
    EXPECT_EQ(moves, (QStringList{"nodes 102", "titles 101"}));
}

TEST(MenuEntries, EscapedCaptionsSeparatorsAndRemoval)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Verzeichnis auswählen / Optionen..."));
    const QStringList recent = {QStringLiteral("/musik/R&B"), QStringLiteral("/") + QString(110, QLatin1Char('x'))};
    menuui::AddEntries(&menu, menufill::BuildSendToDirectoryEntries({QStringLiteral("/media/stick")}, recent), {});
    const QStringList lines = MenuLines(&menu);
    ASSERT_EQ(lines.size(), 6) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("-"));
    EXPECT_EQ(lines[2], QStringLiteral("/media/stick|1"));
    EXPECT_EQ(lines[4], QStringLiteral("&1: /musik/R&&B|1"));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("&2: /xx...xxx"))) << lines[5].toStdString();
    EXPECT_EQ(menuui::DynamicCount(&menu), 5);
    menuui::RemoveDynamic(&menu);
    EXPECT_EQ(MenuLines(&menu), QStringList{"Verzeichnis auswählen / Optionen...|1"});
}

} // namespace
