// The settings dialog's frame through "mmkcli gui": the page tree, the quick
// filter, the keys, change tracking and every setting on a page.
#include "SettingsGuiTest.h"

using namespace settingstest;

namespace {

// One "page|" line of the dump. Field 0 is the tag, fields 1 to 3 are the texts and fields 4 and 5
// the flags, true only for exactly "1". An empty Group marks a page at the top level of the tree.
struct Page {
    QString Key, Group, Caption;
    bool Visible = false, Current = false;
};

// Keeps the order of the dump, which the tests rely on when they look at the first page or the
// first visible one. A field missing at the end of a line becomes an empty string or false,
// because value() tolerates an index past the end. A '|' inside a caption would shift both flags.
QList<Page> Pages(const QString& out)
{
    QList<Page> r;
    for (const QString& l : Lines(out, QStringLiteral("page|"))) {
        const QStringList f = l.split(QLatin1Char('|'));
        r << Page{f.value(1), f.value(2), f.value(3), f.value(4) == QLatin1String("1"), f.value(5) == QLatin1String("1")};
    }
    return r;
}

// Takes the first page flagged as current. With none it returns an empty string, so a comparison
// with a page key fails instead of crashing.
QString Current(const QList<Page>& pages)
{
    for (const Page& p : pages)
        if (p.Current)
            return p.Key;
    return QString();
}

QStringList VisibleKeys(const QList<Page>& pages)
{
    QStringList r;
    for (const Page& p : pages)
        if (p.Visible)
            r << p.Key;
    return r;
}

} // namespace

TEST_F(SettingsGui, TheTreeHasSixGroupsAndOneTopLevelPage)
{
    const auto r = Gui({"dump settings-pages"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QList<Page> pages = Pages(r.out);
    ASSERT_EQ(pages.size(), 30);
    // Groups are collected in order of first appearance, so the comparison below checks their
    // order in the tree as well as their names.
    QStringList groups;
    int topLevel = 0;
    for (const Page& p : pages) {
        if (p.Group.isEmpty())
            ++topLevel;
        else if (!groups.contains(p.Group))
            groups << p.Group;
    }
    EXPECT_EQ(groups, (QStringList{"Einstellungen", "ID-Tag-Optionen", "Dateinamen und Verzeichnisstruktur", "Dubletten", "Wiedergabe",
                                   "Anzeige"}));
    EXPECT_EQ(topLevel, 1);
    EXPECT_EQ(pages.first().Caption, QStringLiteral("Allgemein"));
    EXPECT_EQ(Current(pages), QStringLiteral("O1"));
}

TEST_F(SettingsGui, FilterProxyKeepsTheInternetPageAndMarksItsRadios)
{
    // One run holds both rounds, filtered and cleared, so the second dump shows what clearing does
    // to a dialog that was already filtered. The filter is lower case while the caption reads
    // "Kein Proxy": the match has to ignore case.
    const auto r = Gui({"set sQuickFilter=proxy", "dump settings-pages", "dump settings-hits", "set sQuickFilter=", "dump settings-pages",
                        "dump settings-hits"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // O1 leads each dump, hidden or not, so splitting there gives three parts: the text before the
    // first dump, the filtered round and the cleared round. The split swallows the separator,
    // which is why it is put back before a part is parsed.
    const QStringList dumps = r.out.split(QStringLiteral("page|O1|"));
    ASSERT_EQ(dumps.size(), 3);
    const QList<Page> filtered = Pages(QStringLiteral("page|O1|") + dumps[1]);
    const QStringList visible = VisibleKeys(filtered);
    EXPECT_TRUE(visible.contains(QStringLiteral("O8"))) << visible.join(',').toStdString();
    EXPECT_FALSE(visible.contains(QStringLiteral("O1")));
    EXPECT_FALSE(visible.contains(QStringLiteral("D1")));
    // O1 is filtered out here, so the selection has to move to the first page still visible.
    EXPECT_EQ(Current(filtered), visible.value(0));
    const QStringList hits = Lines(QStringLiteral("page|O1|") + dumps[1], QStringLiteral("hit|"));
    // "Kein Proxy" and "Manuelle Konfiguration" (in the group "Proxy").
    EXPECT_TRUE(hits.contains(QStringLiteral("hit|cNoProxy"))) << hits.join(' ').toStdString();
    // The word stands only in the caption of the surrounding group, and that does not mark the
    // radio inside it.
    EXPECT_FALSE(hits.contains(QStringLiteral("hit|cManuProxy")));
    // Cleared: every page again, nothing marked.
    const QList<Page> all = Pages(QStringLiteral("page|O1|") + dumps[2]);
    EXPECT_EQ(VisibleKeys(all).size(), 30);
    EXPECT_TRUE(Lines(QStringLiteral("page|O1|") + dumps[2], QStringLiteral("hit|")).isEmpty());
}

TEST_F(SettingsGui, FilterTextOfRadioCaptionsMarksTheRadios)
{
    const auto r = Gui({"set sQuickFilter=Manuelle", "dump settings-hits", "dump settings-pages"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(Lines(r.out, QStringLiteral("hit|")).contains(QStringLiteral("hit|cManuProxy"))) << r.out.toStdString();
    // An exact list, not contains(): this word must leave no other page visible.
    EXPECT_EQ(VisibleKeys(Pages(r.out)), QStringList{QStringLiteral("O8")});
}

TEST_F(SettingsGui, AGroupCaptionKeepsItsPages)
{
    // The filter word is a group's caption, so the pages below it have to stay visible. Only their
    // presence is checked; further pages may match too.
    const auto r = Gui({"set sQuickFilter=dubletten", "dump settings-pages"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList visible = VisibleKeys(Pages(r.out));
    for (const char* k : {"D1", "D2", "D3", "D6", "D7"})
        EXPECT_TRUE(visible.contains(QLatin1String(k))) << k << " " << visible.join(',').toStdString();
}

TEST_F(SettingsGui, UpAndDownNeverStopOnAGroup)
{
    // Each key press is followed by its own dump, giving thirteen state lines: twelve for Down and
    // one for Up. The keys go to the filter field, yet it is the selected page that moves.
    QStringList steps{"focus sQuickFilter"};
    for (int i = 0; i < 12; ++i)
        steps << "key Down sQuickFilter" << "dump settings-state";
    steps << "key Up sQuickFilter" << "dump settings-state";
    const auto r = Gui(steps);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList seen;
    // Field 5 of a state line is the key of the selected page.
    for (const QString& l : Lines(r.out, QStringLiteral("state|")))
        seen << l.split(QLatin1Char('|')).value(5);
    // The walk starts from O1, so the first Down gives O2 and the twelfth T2. The single Up must
    // then return to T1. A stop on a group row anywhere would break the sequence.
    EXPECT_EQ(seen.mid(0, 12), (QStringList{"O2", "O3", "O5", "O6", "O8", "O9", "O10", "O11", "O12", "O13", "T1", "T2"}));
    EXPECT_EQ(seen.last(), QStringLiteral("T1"));
}

TEST_F(SettingsGui, EnterGoesIntoThePage)
{
    const auto r = Gui({"focus sQuickFilter", "key Return sQuickFilter", "dump settings-state"}, {}, QStringLiteral("O8"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList s = State(r.out);
    // Field 6 names the focused control. The second check is needed because an empty name would
    // also differ from sQuickFilter.
    EXPECT_NE(s.value(6), QStringLiteral("sQuickFilter"));
    EXPECT_FALSE(s.value(6).isEmpty());
}

TEST_F(SettingsGui, ApplyFollowsTheChanges)
{
    // The four dumps are taken before any change, after the colour, after the check box and after
    // Apply. In a state line, field 3 tells whether there is something to apply and field 4
    // whether the tree needs a rebuild.
    const auto r = Gui({"dump settings-state", "set cbColorNormalH=#ff0000", "dump settings-state", "set cHideArtists=1",
                        "dump settings-state", "press btApply", "dump settings-state"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList states = Lines(r.out, QStringLiteral("state|"));
    ASSERT_EQ(states.size(), 4);
    EXPECT_EQ(states[0].split('|').value(3), QStringLiteral("0")) << "nothing changed";
    EXPECT_EQ(states[1].split('|').value(3), QStringLiteral("0")) << "the selected normal colour alone";
    EXPECT_EQ(states[2].split('|').value(3), QStringLiteral("1"));
    EXPECT_EQ(states[2].split('|').value(4), QStringLiteral("1")) << "hiding artists rebuilds the tree";
    EXPECT_EQ(states[3].split('|').value(3), QStringLiteral("0")) << "after Apply";
    EXPECT_EQ(Get(QStringLiteral("HideExcludedArtists")), QStringLiteral("True"));
    // The colour did not raise field 3 by itself but is stored along with the other change. It is
    // kept with red in the lowest byte: #ff0000 becomes 0x0000FF, stored as the decimal text
    // "255".
    EXPECT_EQ(Store(QStringLiteral("Settings\\Colors"), QStringLiteral("ColorNormalHighlight")), QString::number(0x0000FF));
}

TEST_F(SettingsGui, EscapeClearsTheFilterThenAsks)
{
    // The answers are used up in order. The first Esc only clears the filter and asks nothing, so
    // Cancel goes to the second Esc and No to the question at the end of the run.
    const auto r = Gui({"set cHideAlbums=1", "set sQuickFilter=proxy", "key Escape sQuickFilter", "dump settings-pages",
                        "key Escape sQuickFilter", "dump settings-state"},
                       {"--answer", "Cancel", "--answer", "No"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(VisibleKeys(Pages(r.out)).size(), 30) << "the first Esc cleared the filter";
    const QStringList asked = Lines(r.out, QStringLiteral("question|"));
    ASSERT_EQ(asked.size(), 2) << r.out.toStdString(); // the second when the run closes the dialog
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Möchten Sie die Änderungen speichern?")));
    EXPECT_EQ(State(r.out).value(1), QStringLiteral("1")) << "Cancel keeps the dialog and the change";
    EXPECT_EQ(Get(QStringLiteral("HideExcludedAlbums")), QStringLiteral("False"));
}

TEST_F(SettingsGui, NoStoresNothingAndClosing)
{
    // The changed check box is what makes closing ask. With No, the setting has to read as it did
    // before.
    const auto r = Gui({"set cHideAlbums=1", "close"}, {"--answer", "No"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out, QStringLiteral("question|")).size(), 1);
    EXPECT_EQ(Get(QStringLiteral("HideExcludedAlbums")), QStringLiteral("False"));
}

TEST_F(SettingsGui, EverySettingAppearsWithItsControl)
{
    const auto r = Gui({"dump settings-keys"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QMap<QString, QStringList> keys = Keys(r.out);
    const auto list = mmktest::Mmkcli({"settings", "list"});
    ASSERT_EQ(list.exitCode, 0);
    // The check runs one way: each listed setting must be in the dialog, while the dialog may show
    // more. An empty list would pass this loop unnoticed.
    for (const QString& l : Lines(list.out)) {
        const QString key = l.section(QLatin1Char('|'), 0, 0);
        EXPECT_TRUE(keys.contains(key)) << "not in the dialog: " << key.toStdString();
    }
    // These keys are checked by name, so they stay covered even if one of them drops out of the
    // settings list.
    for (const char* k : {"AcoustIDClientKey", "MusicDNSURL", "DiscogsConsumerKey", "DiscogsConsumerSecret", "APIKey", "SharedSecret",
                          "AmazonSecretKey", "Root", "ITunesSimulatedLibrary", "Logging", "LogLevel", "Language"})
        EXPECT_TRUE(keys.contains(QLatin1String(k))) << k;
    EXPECT_EQ(keys.value(QStringLiteral("AcoustIDClientKey")).value(2), QStringLiteral("sAcoustIDClientKey"));
}

TEST_F(SettingsGui, TheVersionCheckStaysOnAcrossASave)
{
    const auto r = Gui({"set cHideAlbums=1", "press btOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Get(QStringLiteral("AllowVersionCheck")), QStringLiteral("True"));
    // Shows that the save really took place; without it, the check above would also pass if OK had
    // stored nothing.
    EXPECT_EQ(Get(QStringLiteral("HideExcludedAlbums")), QStringLiteral("True"));
}

TEST_F(SettingsGui, TheCommitWizardOpensTheFileNamesPage)
{
    // Calls the program directly because the run starts in another form; the button there has to
    // bring up the settings dialog. The dump comes before the close, while the dialog is still
    // open.
    const auto r = mmktest::Mmkcli({"gui", "open TWizardCommitForm", "press btChangeSettingsd", "dump settings-state", "close"}, 180000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString() << r.out.toStdString();
    EXPECT_EQ(State(r.out).value(5), QStringLiteral("N1"));
}

// OK refuses a picture size outside the range and gives its field the focus;
// the dialog then closes with that field focused (the question about the
// changes answered Cancel, then closed for good): no check runs on a dialog
// that is half gone, and nothing is stored. A size in the range is stored.
TEST_F(SettingsGui, ClosingWithARefusedPictureSizeFocusedEndsCleanly)
{
    // One value above the range, one below it and one that is not a number.
    for (const char* value : {"5000", "63", "abc"}) {
        // sMarkAsPlayed gets an acceptable value on purpose. That it is not stored either shows
        // that one refused field holds back the whole save, not just itself.
        const auto r = Gui({QStringLiteral("set sMaxY=%1").arg(QLatin1String(value)), "set sMarkAsPlayed=99", "press btOK",
                            "dump settings-state"},
                           {"--answer", "Cancel"});
        ASSERT_EQ(r.exitCode, 0) << value << ": " << r.err.toStdString();
        // OK showed the field's page and left the dialog open.
        EXPECT_EQ(State(r.out).value(5), QStringLiteral("T2")) << value << ": " << r.out.toStdString();
        EXPECT_EQ(Get(QStringLiteral("ResizeY")), QStringLiteral("1024")) << value;
        EXPECT_EQ(Get(QStringLiteral("CountAsPlayedMS")), QStringLiteral("60000")) << value;
    }
    const auto r = Gui({"set sMaxY=2049", "set sMarkAsPlayed=99", "press btOK"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(Get(QStringLiteral("ResizeY")), QStringLiteral("2049"));
    // Entered in seconds and stored in milliseconds: 99 becomes 99000.
    EXPECT_EQ(Get(QStringLiteral("CountAsPlayedMS")), QStringLiteral("99000"));
}
