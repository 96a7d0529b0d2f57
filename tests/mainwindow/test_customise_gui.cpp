// The stored short-cut codes, and the main window's customisation entries:
// the tool-bar dialog saves, and the window shows the bar and the keys.
#include "MainWindowSessionFixture.h"
#include "common/TestEnv.h"
#include "settingsui/ToolbarConfig.h"

#include <QKeySequence>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using mmktest::Mmkcli;
using mainwindowtest::Lines;

// Checks the short-cut codes directly and the customisation dialogs through separate runs of the
// command-line program. The fixture points the XDG data and config folders at a fresh home, so the
// runs of one test share their settings and nothing else. What a later run shows must therefore
// have been stored by an earlier one.
class CustomiseGui : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = mmktest::FreshDir(QStringLiteral("customisehome"));
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
        // Set only once the old values are held, yet before the assertion below: TearDown runs
        // even when SetUp fails, and must then still put the environment back.
        restore = true;
        // The menu captions compared further down are the German ones.
        ASSERT_EQ(Mmkcli({"settings-store", "set", "Settings", "Language", "DEU"}).exitCode, 0);
    }
    void TearDown() override
    {
        if (!restore)
            return;
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString home;
    QByteArray oldData, oldConfig;
    bool restore = false;
};

} // namespace

TEST(ShortcutCodes, EncodeIsTheInverseOfDecode)
{
    // The low byte holds the key; Shift adds 0x2000, Ctrl 0x4000 and Alt 0x8000. Ctrl+Shift+K is
    // thus 0x4000 + 0x2000 + 0x4B = 24651, and all three modifiers together give 0xE000.
    const struct {
        const char* Key;
        int Code;
    } cases[] = {
        {"Ctrl+Shift+K", 24651}, {"Ctrl+K", 0x4000 + 'K'}, {"F2", 0x71},          {"Alt+F4", 0x8000 + 0x73},
        {"Del", 0x2E},           {"Ctrl+0", 0x4000 + '0'}, {"Shift+Ins", 0x2000 + 0x2D}, {"Ctrl+Alt+Shift+Z", 0xE000 + 'Z'},
    };
    for (const auto& c : cases) {
        const QKeySequence seq = QKeySequence::fromString(QLatin1String(c.Key), QKeySequence::PortableText);
        // Guards the seq[0] below, which needs at least one key in the sequence.
        ASSERT_FALSE(seq.isEmpty()) << c.Key;
        EXPECT_EQ(toolbarcfg::EncodeShortcut(seq[0]), c.Code) << c.Key;
        QKeyCombination back;
        ASSERT_TRUE(toolbarcfg::DecodeShortcut(c.Code, back)) << c.Key;
        EXPECT_EQ(back, seq[0]) << c.Key;
    }
    // An empty combination encodes to 0, which keeps "no key" distinct from the -1 of a key that
    // cannot be stored.
    EXPECT_EQ(toolbarcfg::EncodeShortcut(QKeyCombination()), 0);
    // Keys the code has no place for are refused, not stored wrongly.
    EXPECT_EQ(toolbarcfg::EncodeShortcut(QKeyCombination(Qt::MetaModifier, Qt::Key_K)), -1);
    EXPECT_EQ(toolbarcfg::EncodeShortcut(QKeyCombination(Qt::Key_VolumeUp)), -1);
}

TEST_F(CustomiseGui, TheToolbarDialogSavesAndTheWindowShowsBarAndKey)
{
    // The steps run in order within one process. The menu is dumped before the dialog opens; the
    // tool bar and actions are dumped after btnOK, so they show the window taking over the changes
    // without a restart.
    const auto r = Mmkcli({"gui", "dump menu MainMenu", "action acConfigToolbar", "toolbar-add acCommit", "toolbar-add *", "toolbar-add acUndo",
                           "shortcut acCommit Ctrl+Shift+K", "press btnOK", "dump toolbar", "dump actions"},
                          300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("band|ToolBarTools|1|72|acCommit * acUndo"))) << r.out.toStdString();
    // Without this flag the loop would pass silently if the dump had no acCommit line at all.
    bool seen = false;
    for (const QString& l : Lines(r.out, "action|"))
        if (l.contains(QStringLiteral("|acCommit|"))) {
            seen = true;
            EXPECT_TRUE(l.contains(QStringLiteral("Ctrl+Shift+K"))) << l.toStdString();
        }
    EXPECT_TRUE(seen);
    // An action's further keys stay when its key was not changed.
    for (const QString& l : Lines(r.out, "action|"))
        if (l.contains(QStringLiteral("|acQuickSearch|"))) {
            // Counting from 0, field 4 of an action line lists its keys separated by blanks, the
            // main key first; field 5, read below, is "1" for an enabled action.
            EXPECT_EQ(l.section(QLatin1Char('|'), 4, 4), QStringLiteral("Ctrl+F Ctrl+Shift+F")) << l.toStdString();
        }
    // The entries of this area run, so they are enabled.
    for (const QString& l : Lines(r.out, "action|"))
        if (l.contains(QStringLiteral("|acConfigExternalTools|")) || l.contains(QStringLiteral("|acConfigToolbar|"))) {
            EXPECT_EQ(l.section(QLatin1Char('|'), 5, 5), QStringLiteral("1")) << l.toStdString();
        }
    // Menu lines carry the enabled mark in field 4, not 5 as action lines do. The bars around the
    // caption make it match as a whole field, and one enabled entry with that caption is enough.
    for (const char* entry : {"Info...", "Spalten auswählen...", "Toolbar und Tastenkürzel konfigurieren..."}) {
        bool enabled = false;
        for (const QString& l : r.out.split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("|%1|").arg(QString::fromUtf8(entry))) && l.section(QLatin1Char('|'), 4, 4) == QLatin1String("1"))
                enabled = true;
        EXPECT_TRUE(enabled) << entry << "\n" << r.out.toStdString();
    }
    // The designed main bar was recorded once, before the first change.
    const auto left = Mmkcli({"settings-store", "get", "Storage\\Toolbar\\ToolbarL", "Action0"});
    EXPECT_EQ(left.out.trimmed(), QStringLiteral("acExecuteImport")) << left.err.toStdString();
    // The next start reads the same.
    const auto again = Mmkcli({"gui", "dump toolbar"}, 300000);
    EXPECT_TRUE(again.out.contains(QStringLiteral("band|ToolBarTools|1|72|acCommit * acUndo"))) << again.out.toStdString();
}

TEST_F(CustomiseGui, ColumnsChosenFromTheHeaderMenuHideInTheTrackList)
{
    // Keeps the captions of lines shaped number|caption|number, in their order: "1|Abc|80" yields
    // "Abc". Everything else the program prints is dropped, as is a line with an empty caption.
    auto captions = [](const QString& out) {
        QStringList r;
        for (const QString& l : out.split(QLatin1Char('\n')))
            if (QRegularExpression(QStringLiteral("^\\d+\\|[^|]+\\|\\d+$")).match(l).hasMatch())
                r << l.section(QLatin1Char('|'), 1, 1);
        return r;
    };
    const auto before = Mmkcli({"gui", "dump columns"}, 300000);
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    const QStringList shown = captions(before.out);
    // Makes sure that index 1 exists and that other columns remain to be compared once it is
    // hidden.
    ASSERT_GT(shown.size(), 2) << before.out.toStdString();
    // "uncheck 1" counts from 0, like removeAt(1) below: both mean the second column. This relies
    // on the dialog listing the columns in the order of the dump.
    const auto r = Mmkcli({"gui", "click mnSelectColumns2", "uncheck 1", "press btnOK", "dump columns"}, 300000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    QStringList expected = shown;
    expected.removeAt(1);
    // Comparing the whole list also proves that the other columns kept their places.
    EXPECT_EQ(captions(r.out), expected) << r.out.toStdString();
    // The stored layout brings it back so at the next start.
    const auto again = Mmkcli({"gui", "dump columns"}, 300000);
    // This run changes nothing itself, so the missing column can only come from the settings in
    // the shared home.
    EXPECT_EQ(captions(again.out), expected) << again.out.toStdString();
}
