// Every key of the main window runs one command: the catalogue gives each key
// to one action, the window registers it once, and a key works after a menu
// was opened with the mouse and closed again.
#include "MainWindowSessionFixture.h"
#include "settingsui/ActionCatalog.h"

#include <QHash>
#include <QKeySequence>
#include <QSet>

using namespace mainwindowtest;

TEST(ActionCatalogKeys, EveryKeyOfTheCatalogueRunsOneCommand)
{
    QHash<QString, QSet<QString>> owners;
    for (const auto& [key, owner] : CatalogShortcutTable()) {
        const QKeySequence seq = QKeySequence::fromString(key, QKeySequence::PortableText);
        ASSERT_FALSE(seq.isEmpty()) << key.toStdString();
        owners[seq.toString(QKeySequence::PortableText)].insert(owner);
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " runs " << QStringList(it.value().values()).join(QLatin1Char(',')).toStdString();
    // The drag-and-drop collector keeps the key of its menu entry; the
    // barcode search has Ctrl+Shift+D alone.
    EXPECT_EQ(CatalogCommandShortcuts(QStringLiteral("acDNDMode")), QStringList{QStringLiteral("Ctrl+Alt+D")});
    EXPECT_EQ(CatalogCommandShortcuts(QStringLiteral("acSearchBarcode")), QStringList{QStringLiteral("Ctrl+Shift+D")});
    // An entry's key goes to the action the entry runs.
    EXPECT_EQ(CatalogShortcutOwner(QStringLiteral("Feldbergreifendenderungen1")), QStringLiteral("acTagModify"));
    EXPECT_TRUE(CatalogCommandShortcuts(QStringLiteral("acTagModify")).contains(QStringLiteral("Ctrl+Q")));
}

TEST_F(MainWindowSession, NoKeyIsRegisteredTwiceAndF8WorksAfterAMenuWasClosed)
{
    const auto r = Gui({}, {"dump shortcuts", "menuclick Datei1", "keys Escape", "keys F8", "dump window", "keys Escape"});
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    QHash<QString, QStringList> holders;
    for (const QString& l : Lines(r.out, "shortcut|")) {
        const QStringList f = l.split(QLatin1Char('|'));
        ASSERT_GE(f.size(), 4) << l.toStdString();
        // Keys of the window compete with each other; a key that acts only
        // inside one control (a list's own keys) does not.
        if (f[3] == QLatin1String("window") || f[3] == QLatin1String("application"))
            holders[f[1]] << f[2];
    }
    ASSERT_FALSE(holders.isEmpty()) << r.out.toStdString();
    for (auto it = holders.cbegin(); it != holders.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " is held by " << it.value().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(holders.value(QStringLiteral("F8")), QStringList{QStringLiteral("acExecuteImport")});
    EXPECT_EQ(holders.value(QStringLiteral("Ctrl+Alt+P")), QStringList{QStringLiteral("acShowPlayedFiles")});
    // F8 reaches the import once the menu is closed again.
    EXPECT_TRUE(Line(r.out, "window|").startsWith(QStringLiteral("window|TWizardImportForm|"))) << r.out.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("Ambiguous shortcut"))) << r.err.toStdString();
}
