// The tool-bar and short-cut dialog, the icon picker, the external-tools
// lists, the column selection and the about box through "mmkcli gui".
#include "SettingsGuiTest.h"

#include "settingsui/ActionCatalog.h"

#include <QRegularExpression>

using namespace settingstest;
using mmktest::Mmkcli;

namespace {

// One value per action name holds the key code, and one named "IIDX2#" plus the action name holds
// the image number.
const QString kShortcuts = QStringLiteral("Storage\\ActionShortcuts\\Main");
const QString kToolbar = QStringLiteral("Storage\\Toolbar\\ToolbarR");

// Adds to the base fixture what the other windows need: Gui() opens the settings dialog and
// nothing else, while Open() takes the window's name.
class Customise : public SettingsGui {
protected:
    // The options have to stand before the first step. The window text may carry a page after a
    // blank, as in "TToolsSettingsForm artist".
    mmktest::RunResult Open(const QString& window, const QStringList& steps, const QStringList& options = {})
    {
        QStringList args{QStringLiteral("gui")};
        args += options;
        args << QStringLiteral("open ") + window;
        args += steps;
        return Mmkcli(args, 180000);
    }
    // "row|ACTION|CAPTION|GROUP|KEYTEXT|CODE|IMAGE" by action.
    static QMap<QString, QStringList> Rows(const QString& out)
    {
        // The whole row is kept, so the indexes count the word "row" as 0: 2 is the caption, 3 the
        // group, 4 the key text, 5 the code and 6 the image. With several dumps in one output the
        // last row of an action wins.
        QMap<QString, QStringList> r;
        for (const QString& l : Lines(out, QStringLiteral("row|")))
            r.insert(l.section(QLatin1Char('|'), 1, 1), l.split(QLatin1Char('|')));
        return r;
    }
    QStringList Names(const QString& section)
    {
        return Lines(Mmkcli({"settings-store", "names", section}).out);
    }
};

} // namespace

// ---- tool bar and short-cuts ----------------------------------------------------

TEST_F(Customise, SavedToolbarHoldsActionsSeparatorsAndEveryActionsValues)
{
    const auto r = Open(QStringLiteral("TConfigToolbarForm"),
                        {"toolbar-add acCommit", "toolbar-add *", "toolbar-add acUndo", "dump toolbar-config acCommit", "press btnOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("toolbar|acCommit * acUndo\nstate|1|0|1\n"))) << r.out.toStdString();
    // Taken from the dialog's own dump, so the test does not depend on which picture the action
    // has by default.
    const QString commitImage = Rows(r.out).value(QStringLiteral("acCommit")).value(6);
    EXPECT_EQ(Store(kToolbar, "Count"), QStringLiteral("3"));
    EXPECT_EQ(Store(kToolbar, "Action0"), QStringLiteral("acCommit"));
    // The last digit of the name is the button's place: 20 belongs to Action0 and 21 to Action1. A
    // separator has no picture and stores -1.
    EXPECT_EQ(Store(kToolbar, "ActionImageIndex20"), commitImage);
    EXPECT_EQ(Store(kToolbar, "Action1"), QStringLiteral("*"));
    EXPECT_EQ(Store(kToolbar, "ActionImageIndex21"), QStringLiteral("-1"));
    EXPECT_EQ(Store(kToolbar, "Action2"), QStringLiteral("acUndo"));
    // Short-cut and image of every action of the list, listed or not.
    const QStringList names = Names(kShortcuts);
    int count = 0;
    // The expected names come from the catalog itself, so an action added there is covered without
    // touching this test.
    const TActionDef* defs = ActionCatalog(&count);
    for (int i = 0; i < count; ++i) {
        const QString n = QString::fromLatin1(defs[i].Name);
        EXPECT_TRUE(names.contains(n)) << n.toStdString();
        EXPECT_TRUE(names.contains(QStringLiteral("IIDX2#") + n)) << n.toStdString();
    }
    // Opened again, the dialog shows the stored bar unchanged.
    const auto again = Open(QStringLiteral("TConfigToolbarForm"), {"dump toolbar-config acCommit"});
    EXPECT_TRUE(again.out.contains(QStringLiteral("toolbar|acCommit * acUndo\nstate|0|0|0\n"))) << again.out.toStdString();
}

TEST_F(Customise, AnActionDraggedOntoTheToolbarBecomesAButton)
{
    const auto r = Open(QStringLiteral("TConfigToolbarForm"), {"toolbar-drop acCommit", "toolbar-drop acUndo", "dump toolbar-config acCommit",
                                                               "press btnOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, QStringLiteral("drop|")), (QStringList{QStringLiteral("drop|1"), QStringLiteral("drop|1")})) << r.out.toStdString();
    // mid(8) cuts off "toolbar|", which leaves the action names divided by blanks. The order is
    // left open here, because a drop may land in front of or behind the button already there.
    const QStringList bar = Lines(r.out, QStringLiteral("toolbar|")).value(0).mid(8).split(QLatin1Char(' '));
    EXPECT_EQ(bar.size(), 2) << r.out.toStdString();
    EXPECT_TRUE(bar.contains(QStringLiteral("acCommit")) && bar.contains(QStringLiteral("acUndo"))) << r.out.toStdString();
    EXPECT_EQ(Store(kToolbar, "Count"), QStringLiteral("2"));
}

TEST_F(Customise, ButtonsMoveAndGoAndAFewerBarKeepsLaterValues)
{
    auto r = Open(QStringLiteral("TConfigToolbarForm"),
                  {"toolbar-add acCommit", "toolbar-add acUndo", "toolbar-add acRollback", "press btnOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Traced from Commit, Undo, Rollback: moving 2 to 0 gives Rollback, Commit, Undo. Moving 0 to
    // 9 is past the end and puts Rollback last again. Removing 1 then takes Undo out.
    r = Open(QStringLiteral("TConfigToolbarForm"),
             {"toolbar-move 2 0", "dump toolbar-config acCommit", "toolbar-move 0 9", "dump toolbar-config acCommit", "toolbar-remove 1",
              "dump toolbar-config acCommit", "press btnOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, "toolbar|"), (QStringList{"toolbar|acRollback acCommit acUndo", "toolbar|acCommit acUndo acRollback",
                                                     "toolbar|acCommit acRollback"}));
    // Count decides how many buttons are valid. Saving a shorter bar does not delete the values
    // behind it, so a reader must stop at Count and not look for the first missing name.
    EXPECT_EQ(Store(kToolbar, "Count"), QStringLiteral("2"));
    EXPECT_EQ(Store(kToolbar, "Action1"), QStringLiteral("acRollback"));
    // The third value stays behind the count.
    EXPECT_EQ(Store(kToolbar, "Action2"), QStringLiteral("acRollback"));
}

TEST_F(Customise, BracketedCaptionsListAsHardCodedKeys)
{
    // The refused short-cut stands last because it ends the run with an error. The dump before it
    // has been printed by then and can still be examined.
    const auto r = Open(QStringLiteral("TConfigToolbarForm"),
                        {"dump toolbar-config acRename acPlaylistRemoveDuplicatesFilename acDNDMode acCommit", "shortcut acRename Ctrl+R"});
    const QMap<QString, QStringList> rows = Rows(r.out);
    // mid(2, 3) picks caption, group and key text. The bracketed part moves from the caption to
    // the key text and gets "(*)", even when it is no key at all, as with "Dateiname" below.
    EXPECT_EQ(rows.value("acRename").mid(2, 3), (QStringList{"Umbenennen", "Bearbeiten", "F2 (*)"})) << r.out.toStdString();
    EXPECT_EQ(rows.value("acPlaylistRemoveDuplicatesFilename").value(2), QStringLiteral("Duplikate entfernen"));
    EXPECT_EQ(rows.value("acPlaylistRemoveDuplicatesFilename").value(4), QStringLiteral("Dateiname (*)"));
    EXPECT_EQ(rows.value("acDNDMode").value(2), QStringLiteral("Drag&Drop Mode aktivieren"));
    EXPECT_EQ(rows.value("acCommit").value(3), QStringLiteral("Datei")) << r.out.toStdString();
    // The key of a hard-coded caption cannot be edited.
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot be edited"))) << r.err.toStdString();
}

// The stored number joins key and modifiers in one value: 75 for the letter K plus 24576 for Ctrl
// and Shift together makes 24651.
TEST_F(Customise, CtrlShiftKIsStoredAs24651)
{
    const auto r = Open(QStringLiteral("TConfigToolbarForm"), {"shortcut acCommit Ctrl+Shift+K", "dump toolbar-config acCommit", "press btnOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The last field tells whether the dialog took the key: 1 here, 0 when it is refused.
    EXPECT_TRUE(r.out.contains(QStringLiteral("shortcut|acCommit|1"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|24651|"))) << r.out.toStdString();
    EXPECT_EQ(Store(kShortcuts, "acCommit"), QStringLiteral("24651"));
    // Cleared again: 0, which the start reads as "no short-cut".
    ASSERT_EQ(Open(QStringLiteral("TConfigToolbarForm"), {"shortcut acCommit none", "press btnOK"}).exitCode, 0);
    EXPECT_EQ(Store(kShortcuts, "acCommit"), QStringLiteral("0"));
}

TEST_F(Customise, AShortcutInUseIsRefused)
{
    // acCommit takes Ctrl+Shift+K; acUndo asks for the same key afterwards,
    // for the key a caption names (F2: "Umbenennen (F2)") and for the second
    // key of acQuickSearch.
    const auto r = Open(QStringLiteral("TConfigToolbarForm"),
                        {"shortcut acCommit Ctrl+Shift+K", "shortcut acUndo Ctrl+Shift+K", "shortcut acUndo F2", "shortcut acUndo Ctrl+Shift+F",
                         "dump toolbar-config acCommit acUndo", "press btnOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // All three attempts must be refused. The list is compared as a whole, so a missing or
    // additional answer row fails too.
    EXPECT_EQ(Lines(r.out, QStringLiteral("shortcut|acUndo|")), QStringList(3, QStringLiteral("shortcut|acUndo|0"))) << r.out.toStdString();
    const QStringList q = Lines(r.out, QStringLiteral("question|"));
    // One message per refused key, each naming the action that holds it. The size is asserted
    // first because the lines below index into the list.
    ASSERT_EQ(q.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(q[0].contains(QStringLiteral("ist bereits der Aktion \"Übernehmen...\""))) << q[0].toStdString();
    EXPECT_TRUE(q[1].contains(QStringLiteral("der Aktion \"Umbenennen\""))) << q[1].toStdString();
    EXPECT_TRUE(q[2].contains(QStringLiteral("der Aktion \"Schnellsuche\""))) << q[2].toStdString();
    // Read after the refused attempts and before OK. It must not be the code of acCommit, and the
    // store must hold this same value afterwards, which shows that a refusal changes neither the
    // list nor what is saved.
    const QString undoBefore = Rows(r.out).value(QStringLiteral("acUndo")).value(5);
    EXPECT_NE(undoBefore, QStringLiteral("24651"));
    EXPECT_EQ(Store(kShortcuts, "acCommit"), QStringLiteral("24651"));
    EXPECT_EQ(Store(kShortcuts, "acUndo"), undoBefore);
}

TEST_F(Customise, FilterListsContainedTextsAndMasks)
{
    // Each case names one action on either side of the filter, so a filter that lists everything
    // fails as surely as one that lists nothing.
    struct Case {
        const char* Filter;
        const char* Listed;    // an action the filter lists
        const char* NotListed; // one it does not
    } cases[] = {
        {"umbenennen", "acRename", "acCommit"},  // part of the caption, any case
        {"U*nen", "acRename", "acCommit"},       // a mask the text itself is in no caption
        {"Dr?g*", "acDNDMode", "acRename"},
    };
    for (const Case& c : cases) {
        // The step is put in quotation marks so that the filter text reaches the dialog as one
        // value. Each case opens a new dialog, so no filter carries over.
        const auto r = Open(QStringLiteral("TConfigToolbarForm"), {QStringLiteral("set \"sFilter=%1\"").arg(QLatin1String(c.Filter)), "dump toolbar-config"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Dumped without action names, the rows stand for what the list shows under the filter.
        const QMap<QString, QStringList> rows = Rows(r.out);
        EXPECT_TRUE(rows.contains(QLatin1String(c.Listed))) << c.Filter;
        EXPECT_FALSE(rows.contains(QLatin1String(c.NotListed))) << c.Filter;
    }
}

TEST_F(Customise, ShortcutUnderAFilterStaysAndCancelFirstClearsTheFilter)
{
    // The key is given while the filter narrows the list to "Übernehmen...". The dump between the
    // two Cancels shows the list after the filter is gone, and the key has to be in it still.
    const auto r = Open(QStringLiteral("TConfigToolbarForm"),
                        {"set sFilter=Übernehmen", "shortcut acCommit Ctrl+Shift+J", "press btnCancel", "dump toolbar-config acCommit",
                         "press btnCancel"},
                        {"--answer", "No"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("|Ctrl+Shift+J|"))) << r.out.toStdString();
    // The first Cancel cleared the filter, the second asked and "Nein" kept nothing.
    EXPECT_EQ(Lines(r.out, QStringLiteral("question|")).size(), 1) << r.out.toStdString();
    // "No" means that not even the default key is written: the value does not exist in the store
    // at all.
    EXPECT_TRUE(Store(kShortcuts, "acCommit").isEmpty());
}

TEST_F(Customise, IconsOfThePickerAndTheUsersOwnFiles)
{
    const QString png = home + QStringLiteral("/star.png");
    // A real picture of 32 by 32 red pixels, made by the ffmpeg program, which therefore has to be
    // installed where the test runs.
    ASSERT_EQ(mmktest::Run(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i", "color=red:s=32x32", "-frames:v", "1", png}).exitCode, 0);
    const QString text = home + QStringLiteral("/notes.ico");
    {
        // The ending says icon but the content is plain text, so the picker can only refuse it by
        // trying to read it. The block closes the file, so its content is on disk before the
        // dialog starts.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no icon\n");
    }
    // Twice the same name, then a file that is no picture.
    const auto r = Open(QStringLiteral("TConfigToolbarForm"),
                        {"shortcut acCommit Ctrl+Shift+K", "press btSelectIcon", "press Button1", "press Button1", "press Button1", "press btnOK",
                         "dump toolbar-config acCommit", "press btnOK"},
                        {"--file", png, "--file", png, "--file", text});
    // Each press of Button1 took the next of the three --file answers in order: the picture, the
    // same picture again, and then the text file.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList q = Lines(r.out, QStringLiteral("error|"));
    ASSERT_EQ(q.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(q.first().contains(QStringLiteral("notes.ico\" ist kein Bild"))) << q.first().toStdString();
    const QString folder = home + QStringLiteral("/data/MeloMK/UserIcons");
    // Icons are copied into the user's folder. The second star.png gets a number instead of
    // replacing the first, and the refused file leaves no copy behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"star.png", "star1.png"}));
    EXPECT_EQ(Store("UserIcons", "Count"), QStringLiteral("2"));
    EXPECT_EQ(Store("UserIcons", "Item1"), folder + QStringLiteral("/star1.png"));
    // The last icon added was chosen for the action.
    EXPECT_TRUE(r.out.contains(QStringLiteral("|24651|1001\n"))) << r.out.toStdString();
    // The second icon, Item1 in the store, has the image number 1001. Its predecessor no longer
    // matters for the action.
    EXPECT_EQ(Store(kShortcuts, "IIDX2#acCommit"), QStringLiteral("1001"));
}

// ---- external tools ----------------------------------------------------------------

namespace {

// Field 3 of a tool row is the caption, and the rows come in list order. The kind is closed with a
// bar in the prefix, so it matches as a whole word.
QStringList Tools(const QString& out, const QString& kind)
{
    QStringList r;
    for (const QString& l : Lines(out, QStringLiteral("tool|") + kind + QLatin1Char('|')))
        r << l.section(QLatin1Char('|'), 3, 3);
    return r;
}

// The same cut for the "stored|" rows, which show what is saved and not what a dialog currently
// lists.
QStringList Stored(const QString& out, const QString& kind)
{
    QStringList r;
    for (const QString& l : Lines(out, QStringLiteral("stored|") + kind + QLatin1Char('|')))
        r << l.section(QLatin1Char('|'), 3, 3);
    return r;
}

} // namespace

TEST_F(Customise, StandardYesAndSaveStoresTheBuiltInCounts)
{
    // A deleted title tool is stored first: 7 titles.
    auto r = Open(QStringLiteral("TToolsSettingsForm"), {"action acDelete", "action acSave", "dump tools"});
    // The list is first made different from the built-in one. Otherwise the count of 8 further
    // down would prove nothing about the reset.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Sql("select ValueInt from registry where regname = 'COUNT' and regkey = 'TOOLS/TITLE'"), QStringList{"7"});
    r = Open(QStringLiteral("TToolsSettingsForm"), {"action acDefault", "dump tools", "action acSave", "dump tools"}, {"--answer", "Yes"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Tools(r.out, "Title").size(), 16) << r.out.toStdString(); // two dumps of 8
    // The two state rows belong to the dumps before and after saving: the second field drops from
    // 1 to 0 once the restored lists are stored.
    EXPECT_EQ(Lines(r.out, "state|").value(0), QStringLiteral("state|0|1|0|1|1|1")) << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "state|").value(1), QStringLiteral("state|0|0|1|0|1|1")) << r.out.toStdString();
    EXPECT_EQ(Sql("select regkey, ValueInt from registry where regname = 'COUNT' order by regkey"),
              (QStringList{"TOOLS/ALBUM|6", "TOOLS/ARTIST|5", "TOOLS/TITLE|8"}));
}

TEST_F(Customise, StandardThenNoStoresNothing)
{
    // The first answer confirms the reset, the second declines to save on closing. Both questions
    // have to appear, or an answer would be used for the wrong one.
    const auto r = Open(QStringLiteral("TToolsSettingsForm"), {"action acDefault", "action acClose"}, {"--answer", "Yes", "--answer", "No"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, QStringLiteral("question|")).size(), 2) << r.out.toStdString();
    // A clean registry shows that the reset changes the dialog's lists only, and that storing is a
    // step of its own.
    EXPECT_TRUE(Sql("select regkey from registry where regkey like 'TOOLS%'").isEmpty());
}

TEST_F(Customise, ToolsMoveAndDragAsTheListSays)
{
    // The built-in artist tools, by their place: 0 1 2 3 4.
    struct Case {
        QStringList Steps;
        // Example: {0, 2, 3, 4, 1} means that the tool from place 1 is now last and those behind
        // it moved up by one.
        QList<int> Order; // the places the captions came from
        // One row per drag, 1 if the list took the drop and 0 if it refused. Cases that use the
        // move actions expect none.
        QStringList Drops;
    } cases[] = {
        {{"select ListBox3 3", "action acMoveDown"}, {0, 1, 2, 4, 3}, {}}, // last-but-one down: the end
        {{"select ListBox3 0", "action acMoveUp"}, {0, 1, 2, 3, 4}, {}},   // first up: nothing
        {{"select ListBox3 4", "action acMoveDown"}, {0, 1, 2, 3, 4}, {}}, // last down: nothing
        {{"select ListBox3 1", "action acMoveDown"}, {0, 2, 1, 3, 4}, {}},
        {{"select ListBox3 3", "action acMoveUp"}, {0, 1, 3, 2, 4}, {}},
        {{"tool-drag 2 2"}, {0, 1, 2, 3, 4}, {"drop|0"}},      // onto itself: refused
        {{"tool-drag 1 -1"}, {0, 2, 3, 4, 1}, {"drop|1"}},     // below the last: the end
        {{"tool-drag 4 0"}, {4, 0, 1, 2, 3}, {"drop|1"}},      // in front of the target
        {{"tool-drag 0 3"}, {1, 2, 0, 3, 4}, {"drop|1"}},
    };
    // The captions are read from a first run, so the table can work with places and stays valid if
    // a built-in tool is renamed. It does rely on there being five.
    const auto base = Open(QStringLiteral("TToolsSettingsForm artist"), {"dump tools"});
    const QStringList original = Tools(base.out, "Artist");
    ASSERT_EQ(original.size(), 5) << base.out.toStdString();
    for (const Case& c : cases) {
        // No step saves, and a question would be answered with "No", so each case starts from the
        // same built-in order.
        const auto r = Open(QStringLiteral("TToolsSettingsForm artist"), c.Steps + QStringList{"dump tools"}, {"--answer", "No"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList expected;
        for (int i : c.Order)
            expected << original.at(i);
        EXPECT_EQ(Tools(r.out, "Artist"), expected) << c.Steps.join(", ").toStdString();
        EXPECT_EQ(Lines(r.out, "drop|"), c.Drops) << c.Steps.join(", ").toStdString();
    }
}

TEST_F(Customise, ANewEntryIsSavedOnYesInTheCloseQuestion)
{
    // acNew opens the entry's own dialog, so the two set steps and btnOK go there. The dump and
    // acClose then reach the tools dialog again. The placeholder ${album} is passed on as plain
    // text.
    const auto r = Open(QStringLiteral("TToolsSettingsForm album"),
                        {"action acNew", "set \"sCaption=Suche bei Discogs\"", "set \"sAction=https://www.discogs.com/search?q=${album}\"", "press btnOK",
                         "dump tools", "action acClose"},
                        {"--answer", "Yes"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(Lines(r.out, "state|").value(0), QStringLiteral("state|1|1|0|1|1|1")) << r.out.toStdString();
    // A new process without the dialog, so the entry can only come from the store. Six built-in
    // album tools and the new one make seven, with the new one at the end.
    const auto stored = Mmkcli({"gui", "dump tools"});
    const QStringList albums = Stored(stored.out, QStringLiteral("Album"));
    ASSERT_EQ(albums.size(), 7) << stored.out.toStdString() << stored.err.toStdString();
    EXPECT_EQ(albums.last(), QStringLiteral("Suche bei Discogs"));
}

// ---- track-list columns ------------------------------------------------------------

namespace {

// One row of the column dialog's list. Shown tells whether the filter lets the entry through,
// Checked whether the column is to be visible; the two are independent.
struct Entry {
    QString Caption;
    int Column = -1;
    bool Checked = false, Shown = false, Focused = false;
};

QList<Entry> Entries(const QString& out)
{
    QList<Entry> r;
    for (const QString& l : Lines(out, QStringLiteral("entry|"))) {
        const QStringList f = l.split(QLatin1Char('|'));
        // Field 1 is skipped. value() gives an empty text for a missing field, which reads as 0 or
        // false here.
        r << Entry{f.value(2), f.value(3).toInt(), f.value(4) == "1", f.value(5) == "1", f.value(6) == "1"};
    }
    return r;
}

} // namespace

TEST_F(Customise, UncheckedColumnIsHiddenInTheListAndTheStoredLayout)
{
    const auto r = Open(QStringLiteral("TExplorerColumnSelectForm"), {"dump column-select", "uncheck 1", "press btnOK", "dump columns"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QList<Entry> entries = Entries(r.out);
    ASSERT_GT(entries.size(), 3);
    const Entry gone = entries.at(1);
    // Unchecking an entry that was not checked would change nothing, and the checks below would
    // pass for the wrong reason.
    ASSERT_TRUE(gone.Checked);
    EXPECT_TRUE(Lines(r.out, QStringLiteral("question|")).isEmpty());
    QStringList shown;
    // Takes what follows the first "state|", drops the remainder of that state line with mid(1),
    // and leaves the rows of "dump columns" with the caption in field 1.
    for (const QString& l : r.out.section(QStringLiteral("state|"), 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1))
        shown << l.section(QLatin1Char('|'), 1, 1);
    EXPECT_FALSE(shown.contains(gone.Caption)) << r.out.toStdString();
    EXPECT_TRUE(shown.contains(entries.at(2).Caption)) << r.out.toStdString();
    const QString stored = Store("Storage\\Explorer", "ListColumns");
    EXPECT_TRUE(stored.contains(QStringLiteral(";%1:").arg(gone.Column))) << stored.toStdString();
    // Layout items are divided by semicolons and end in 0 for a hidden column. For column 4 an
    // item such as "4:100:0" matches. The (^|;) in front keeps column 14 from being taken for 4.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("(^|;)%1:\\d+:0(;|$)").arg(gone.Column)).match(stored).hasMatch()) << stored.toStdString();
    // Opened again, the entry is there, unchecked, at its place.
    const auto again = Open(QStringLiteral("TExplorerColumnSelectForm"), {"dump column-select"});
    const QList<Entry> after = Entries(again.out);
    // Same size as before: a hidden column stays in the dialog's list, so the user can check it
    // again.
    ASSERT_EQ(after.size(), entries.size());
    EXPECT_EQ(after.at(1).Caption, gone.Caption);
    EXPECT_FALSE(after.at(1).Checked);
}

TEST_F(Customise, CancelAfterAChangeAsksAndNoKeepsTheColumns)
{
    // The counterpart first: Cancel without a change must close without a question, so the
    // question below is owed to the unchecked entry.
    const auto untouched = Open(QStringLiteral("TExplorerColumnSelectForm"), {"press btnCancel"});
    ASSERT_EQ(untouched.exitCode, 0) << untouched.err.toStdString();
    EXPECT_TRUE(Lines(untouched.out, QStringLiteral("question|")).isEmpty()) << untouched.out.toStdString();
    const auto r = Open(QStringLiteral("TExplorerColumnSelectForm"), {"uncheck 1", "press btnCancel", "dump column-select"}, {"--answer", "No"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList q = Lines(r.out, QStringLiteral("question|"));
    ASSERT_EQ(q.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(q.first().contains(QStringLiteral("Möchten Sie die Änderungen speichern?")));
    const QString stored = Store("Storage\\Explorer", "ListColumns");
    // No item may end in 0, that is, no column is stored as hidden. This also holds when no layout
    // was stored at all.
    EXPECT_FALSE(QRegularExpression(QStringLiteral(":0(;|$)")).match(stored).hasMatch()) << stored.toStdString();
}

TEST_F(Customise, ColumnFilterAndMovesSkipHiddenEntries)
{
    // The captions come from the dialog itself, so the filter letter below is chosen to fit
    // whatever columns exist.
    const auto base = Open(QStringLiteral("TExplorerColumnSelectForm"), {"dump column-select"});
    const QList<Entry> all = Entries(base.out);
    ASSERT_GT(all.size(), 5);
    // A filter of one letter that some captions hold and others do not.
    QString letter;
    for (QChar c : QStringLiteral("ETIARNO")) {
        int hits = 0;
        for (const Entry& e : all)
            hits += e.Caption.toUpper().contains(c) ? 1 : 0;
        // At least two hits, so that there is a shown entry to move past, and at least two entries
        // without the letter, so that the filter really hides something.
        if (hits >= 2 && hits < all.size() - 1) {
            letter = QString(c).toLower();
            break;
        }
    }
    ASSERT_FALSE(letter.isEmpty());
    const auto r = Open(QStringLiteral("TExplorerColumnSelectForm"),
                        {QStringLiteral("set sQuickFilter=") + letter, "dump column-select", "press btMoveDown", "dump column-select", "key Escape",
                         "dump column-select", "set sQuickFilter=zzzzqqq", "dump column-select"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each dump prints its entries and then its state row. Cutting at "state|" therefore puts the
    // first entries into part 0, while every later part begins with the rest of the previous state
    // row, which section(..., 1) removes below.
    const QStringList dumps = r.out.split(QStringLiteral("state|"));
    ASSERT_GE(dumps.size(), 5);
    const QList<Entry> filtered = Entries(dumps[0]);
    QList<int> shownAt;
    for (int i = 0; i < filtered.size(); ++i) {
        EXPECT_EQ(filtered[i].Shown, filtered[i].Caption.toUpper().contains(letter.toUpper())) << filtered[i].Caption.toStdString();
        if (filtered[i].Shown)
            shownAt << i;
    }
    // The checks below index the first two shown places.
    ASSERT_GE(shownAt.size(), 2);
    // Filtering moves the focus to the first entry shown, and that is the one btMoveDown then
    // moves.
    EXPECT_TRUE(filtered[shownAt[0]].Focused);
    // Down: behind the next shown entry, past the hidden ones between.
    const QList<Entry> moved = Entries(dumps[1].section(QLatin1Char('\n'), 1));
    // Example: with entries shown at 1 and 4, the one from 1 ends at 4. Taking it out shifts the
    // others up, so the one from 4 is now at 3, which the next line checks.
    EXPECT_EQ(moved[shownAt[1]].Caption, filtered[shownAt[0]].Caption);
    EXPECT_EQ(moved[shownAt[1] - 1].Caption, filtered[shownAt[1]].Caption);
    // Escape clears the filter and keeps the dialog open; all entries show.
    for (const Entry& e : Entries(dumps[2].section(QLatin1Char('\n'), 1)))
        EXPECT_TRUE(e.Shown) << e.Caption.toStdString();
    // A filter that matches nothing hides all and leaves the focus.
    const QList<Entry> none = Entries(dumps[3].section(QLatin1Char('\n'), 1));
    int focused = 0;
    for (const Entry& e : none) {
        EXPECT_FALSE(e.Shown);
        focused += e.Focused ? 1 : 0;
    }
    // Exactly one entry keeps the focus although it is hidden, so the dialog still has a current
    // entry when the filter goes.
    EXPECT_EQ(focused, 1);
}

TEST_F(Customise, FilterKeysWalkTheShownEntriesAndEnterShowsAll)
{
    // Both keys are sent to the filter box and not to the list: the user can walk through the hits
    // without leaving the text field.
    const auto r = Open(QStringLiteral("TExplorerColumnSelectForm"),
                        {"set sQuickFilter=interpret", "dump column-select", "key Down sQuickFilter", "dump column-select", "key Return sQuickFilter",
                         "dump column-select", "dump widgets"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList dumps = r.out.split(QStringLiteral("state|"));
    ASSERT_GE(dumps.size(), 4);
    // Gives the caption of the first focused entry, or an empty text if there is none. Comparing
    // captions and not places lets the result hold across the dumps.
    auto focusedOf = [](const QList<Entry>& entries) {
        for (const Entry& e : entries)
            if (e.Focused)
                return e.Caption;
        return QString();
    };
    QStringList shown;
    for (const Entry& e : Entries(dumps[0]))
        if (e.Shown)
            shown << e.Caption;
    // Down needs a second hit to go to.
    ASSERT_GE(shown.size(), 2) << r.out.toStdString();
    EXPECT_EQ(focusedOf(Entries(dumps[0])), shown[0]);
    EXPECT_EQ(focusedOf(Entries(dumps[1].section(QLatin1Char('\n'), 1))), shown[1]);
    // Enter: the filter goes, every entry shows, the focused one stays.
    const QList<Entry> all = Entries(dumps[2].section(QLatin1Char('\n'), 1));
    for (const Entry& e : all)
        EXPECT_TRUE(e.Shown) << e.Caption.toStdString();
    // The focus stays on the second hit and does not jump back to the top when the hidden entries
    // return.
    EXPECT_EQ(focusedOf(all), shown[1]);
}

TEST_F(Customise, DroppedColumnEntriesMoveInFrontOrBehind)
{
    // The drops build on each other. From A B C D the first gives B A C D, the second, below C,
    // gives A C B D, and the last drops an entry on itself.
    const auto r = Open(QStringLiteral("TExplorerColumnSelectForm"),
                        {"dump column-select", "column-drop 0 2", "dump column-select", "column-drop 0 2 below", "dump column-select",
                         "column-drop 1 1", "dump column-select"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList dumps = r.out.split(QStringLiteral("state|"));
    const QList<Entry> a = Entries(dumps[0]);
    const QList<Entry> b = Entries(dumps[1].section(QLatin1Char('\n'), 1));
    const QList<Entry> c = Entries(dumps[2].section(QLatin1Char('\n'), 1));
    const QList<Entry> d = Entries(dumps[3].section(QLatin1Char('\n'), 1));
    ASSERT_GT(a.size(), 3);
    // Onto entry 2: in front of it.
    EXPECT_EQ(b[1].Caption, a[0].Caption);
    EXPECT_EQ(b[0].Caption, a[1].Caption);
    // Below entry 2: behind it.
    EXPECT_EQ(c[2].Caption, b[0].Caption);
    // Onto itself: nothing.
    for (int i = 0; i < c.size(); ++i)
        EXPECT_EQ(d[i].Caption, c[i].Caption);
    // Loading is no change; a drop is.
    EXPECT_TRUE(dumps[1].startsWith(QStringLiteral("0|"))) << r.out.toStdString();
    // The start of a part is the state row of the dump before it, and its first field is the
    // modified mark. So part 1 tells about the freshly loaded list and part 2 about the list after
    // the first drop.
    EXPECT_TRUE(dumps[2].startsWith(QStringLiteral("1|"))) << r.out.toStdString();
}

// ---- about box ----------------------------------------------------------------------

TEST_F(Customise, AboutNamesTheLibrariesItRunsWith)
{
    const auto r = Mmkcli({"about"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = Lines(r.out);
    QStringList names;
    for (const QString& l : lines)
        names << l.section(QLatin1Char('|'), 0, 0);
    // Names and order are fixed, and the places 2, 5 and 6 read below rely on this order.
    EXPECT_EQ(names, (QStringList{"Melomark", "Datum", "Qt", "SQLite", "TagLib", "FFmpeg", "libcurl"}));
    // Python's own SQLite serves as an independent source for the version. If python3 cannot be
    // run, the comparison is left out and the test goes on.
    const auto sqlite = mmktest::Run(QStringLiteral("python3"), {"-c", "import sqlite3; print(sqlite3.sqlite_version)"});
    if (sqlite.exitCode == 0) {
        EXPECT_TRUE(lines.contains(QStringLiteral("SQLite|") + sqlite.out.trimmed())) << r.out.toStdString();
    }
    EXPECT_TRUE(lines.value(2).startsWith(QStringLiteral("Qt|6."))) << r.out.toStdString();
    // This run decoded nothing: FFmpeg is not loaded, and the line says so.
    EXPECT_TRUE(lines.value(5).startsWith(QStringLiteral("FFmpeg|nicht geladen"))) << r.out.toStdString();
    // The number must come from the library in use, so only its form is checked: digits, a dot and
    // digits again.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^libcurl\\|\\d+\\.\\d+")).match(lines.value(6)).hasMatch()) << r.out.toStdString();

    const auto box = Open(QStringLiteral("TAboutForm"), {"dump about", "press Label2", "dump about", "press btShowLogfile"});
    ASSERT_EQ(box.exitCode, 0) << box.err.toStdString();
    EXPECT_TRUE(box.out.contains(QStringLiteral("version|TagLib|"))) << box.out.toStdString();
    // Pressing Label2 turns to the second page, which the second dump reports.
    EXPECT_EQ(Lines(box.out, "page|"), (QStringList{"page|1", "page|2"}));
    // Without a log the button says so; with one the viewer opens it.
    EXPECT_TRUE(Lines(box.out, "openlog|").isEmpty()) << box.out.toStdString();
    EXPECT_TRUE(box.out.contains(QStringLiteral("|Kein Logfile vorhanden.|"))) << box.out.toStdString();
    const QString log = home + QStringLiteral("/data/MeloMK/Logfile.txt");
    // Opening a file for writing creates no folders, so the path has to be made first. The file
    // itself may stay empty, because its existence is what the button asks for.
    QDir().mkpath(QFileInfo(log).path());
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const auto withLog = Open(QStringLiteral("TAboutForm"), {"press btShowLogfile"});
    EXPECT_EQ(Lines(withLog.out, "openlog|"), QStringList{QStringLiteral("openlog|") + log}) << withLog.out.toStdString();
}

// Puts a failing xdg-open of its own in front of the system's and checks that its exit code and
// its error text both reach the user's message.
TEST_F(Customise, ALogFileTheOpenerFailsOnIsNamedWithWhatTheOpenerSaid)
{
    const QString log = home + QStringLiteral("/data/MeloMK/Logfile.txt");
    QDir().mkpath(QFileInfo(log).path());
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // An opener that finds nothing to open the file with.
    const QString bin = mmktest::FreshDir(QStringLiteral("failing-opener"));
    {
        QFile f(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script repeats its first argument in the text, so the message also proves that the
        // log's path was handed over unchanged.
        f.write("#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 1\n");
        f.close();
        // Without the right to execute it, the search through PATH would pass over this file and
        // find the system's opener.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    // The folder goes in front, so its xdg-open is found first while other programs stay
    // reachable. The old value is put back right after the run, before an ASSERT can leave the
    // test.
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    // With "desktop" the log goes to the real opener on PATH, unlike the plain form in the test
    // above, which just reports an "openlog|" row.
    const auto r = Open(QStringLiteral("TAboutForm desktop"), {"press btShowLogfile"});
    qputenv("PATH", oldPath);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    const QStringList errors = Lines(r.out, QStringLiteral("error|"));
    ASSERT_EQ(errors.size(), 1) << r.out.toStdString();
    const QString text = errors.first();
    EXPECT_TRUE(text.contains(QStringLiteral("Die Datei oder Adresse konnte nicht geöffnet werden:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(log)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("endete mit dem Code 1"))) << text.toStdString();
    // The opener's own words from its error output, with the path in quotation marks, so the user
    // learns the reason and not just the exit code.
    EXPECT_TRUE(text.contains(QStringLiteral("xdg-open: no method available for opening '") + log + QLatin1Char('\''))) << text.toStdString();
}
