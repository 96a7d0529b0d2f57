// The external tools: the built-in lists, the menus built from them, the
// placeholders and their encodings, and what running a tool starts.
#include "common/TestEnv.h"
#include "player/LastFMTestSupport.h"
#include "core/QuestionService.h"
#include "core/Registry.h"
#include "core/WebEncoding.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "editing/ExternalTools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The tests store tool captions and commands, build menus from them and run entries by the tag or
// action name that the menu gave out. Building a menu fills the placeholders from the values set
// on the tool object, so those values must be set first. Tool lists are cached across objects, and
// a changed list takes effect only after the cache is cleared. Program starts are recorded here
// instead of carried out, except in the test that restores the real launcher. Web addresses go to
// a fake browser, whose record is read back.
struct Launch {
    QString program;
    QStringList arguments;
};

// Holds what the replaced services report: the scripted question service keeps the messages shown
// to the user, and the list keeps the program starts in their order.
class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenConnection());
        // The cache is static and outlives a test, so lists read by an earlier one must go before
        // the first menu is built.
        TExternalTools::ClearToolCache();
        questions = std::make_shared<TScriptedQuestionService>();
        SetQuestionService(questions);
        // Reports success without starting anything. The callback holds a pointer to this fixture
        // and must therefore be taken out again before the fixture is destroyed.
        TExternalTools::SetLauncher([this](const QString& program, const QStringList& args, QString&) {
            launched.append({program, args});
            return true;
        });
    }
    void TearDown() override
    {
        // The launcher and the album search are static and refer to this fixture or to locals of a
        // test, so both are reset here even when a test stopped early at a failed assertion.
        TExternalTools::SetLauncher({});
        TExternalTools::SetAmazonAlbumSearch({});
        TExternalTools::ClearToolCache();
        FreeGlobalConnection();
    }
    // Turns a menu into plain text for comparing. The configure entry has a fixed mark in place of
    // its caption, and the actions are collected only if a list is passed.
    QStringList Captions(TExternalTools& t, int kind, TToolActionList* actions = nullptr)
    {
        QList<TToolMenuItem> menu;
        t.BuildMenu(menu, kind, actions);
        QStringList out;
        for (const TToolMenuItem& m : menu)
            out << (m.Configure ? QStringLiteral("[configure]") : m.Caption);
        return out;
    }
    static QString FakeBrowser() { return lfmtest::FakeBrowser(); }
    // The one line a program wrote to a file, waiting a moment for it.
    static QString WaitForLine(const QString& file) { return lfmtest::Opened(file).join(QLatin1Char('\n')); }

    std::shared_ptr<TScriptedQuestionService> questions;
    QList<Launch> launched;
};

} // namespace

TEST_F(ToolsTest, TheBuiltInListsMakeNumberedMenus)
{
    EXPECT_EQ(TExternalTools::GetToolCount(tkArtist), 5);
    EXPECT_EQ(TExternalTools::GetToolCount(tkAlbum), 6);
    EXPECT_EQ(TExternalTools::GetToolCount(tkTitle), 8);
    // A kind that does not exist has no tools, and an index just past the end, such as 8 among the
    // eight title tools, gives an empty command.
    EXPECT_EQ(TExternalTools::GetToolCount(7), 0);
    EXPECT_EQ(TExternalTools::GetToolCommand(tkTitle, 7), QStringLiteral("explorer.exe /select,\"${filename}\""));
    EXPECT_TRUE(TExternalTools::GetToolCommand(tkTitle, 8).isEmpty());
    for (int kind : {tkArtist, tkAlbum, tkTitle})
        for (int n = 0; n < TExternalTools::GetToolCount(kind); ++n) {
            const QString c = TExternalTools::GetToolCommand(kind, n);
            EXPECT_FALSE(c.startsWith(QLatin1String("http:"))) << "built-in searches use https: " << c.toStdString();
        }

    TExternalTools t(QString(), 0);
    TToolActionList actions;
    const QStringList artist = Captions(t, tkArtist, &actions);
    EXPECT_EQ(artist, (QStringList{QStringLiteral("1: Suche Interpret bei last.fm"), QStringLiteral("2: Suche Interpret bei AllMusic"),
                                   QStringLiteral("3: Suche Interpret bei Google"), QStringLiteral("4: Suche Interpret bei laut.de"),
                                   QStringLiteral("5: Suche Interpret bei Wikipedia"), QStringLiteral("-"), QStringLiteral("[configure]")}));
    // The menu has seven entries but only five actions: the separator and the configure entry get
    // none.
    ASSERT_EQ(actions.Actions.size(), 5);
    const TToolAction& a = actions.Actions.first();
    // The name is made from the caption without its number, so an action keeps its name when the
    // tool moves to another place in the list.
    EXPECT_EQ(a.Name, QStringLiteral("x") + QString::fromLatin1(HashStringHex(QStringLiteral("Suche Interpret bei last.fm"))));
    EXPECT_EQ(a.Category, QStringLiteral("Tools"));
    EXPECT_EQ(a.ImageIndex, 178);
    EXPECT_EQ(Captions(t, tkTitle).value(7), QStringLiteral("8: Öffne Windows-Explorer"));
}

// The digits serve 1 to 9 and the letters 10 to 35, so 10 is A and 35 is Z. Numbers outside 1 to
// 35 get no prefix at all.
TEST_F(ToolsTest, PrefixesRunFromDigitsToLetters)
{
    EXPECT_EQ(TExternalTools::FormatToolPrefix(1), QStringLiteral("1: "));
    EXPECT_EQ(TExternalTools::FormatToolPrefix(9), QStringLiteral("9: "));
    EXPECT_EQ(TExternalTools::FormatToolPrefix(10), QStringLiteral("A: "));
    EXPECT_EQ(TExternalTools::FormatToolPrefix(35), QStringLiteral("Z: "));
    EXPECT_EQ(TExternalTools::FormatToolPrefix(36), QString());
    EXPECT_EQ(TExternalTools::FormatToolPrefix(0), QString());

    TExternalTools t(QString(), 0);
    // This first build is needed to fill the cache, which the check after the changes then finds
    // unchanged.
    EXPECT_EQ(Captions(t, tkArtist).size(), 7);
    TExternalTools::SetToolCount(tkArtist, 12);
    for (int n = 0; n < 12; ++n) {
        TExternalTools::SetToolCaption(tkArtist, n, QStringLiteral("Tool %1").arg(n));
        TExternalTools::SetToolCommand(tkArtist, n, QStringLiteral("https://example.test/%1").arg(n));
    }
    EXPECT_EQ(Captions(t, tkArtist).value(0), QStringLiteral("1: Suche Interpret bei last.fm")) << "the cache keeps what it read";
    TExternalTools::ClearToolCache();
    const QStringList c = Captions(t, tkArtist);
    // Twelve tools, the separator and the configure entry.
    ASSERT_EQ(c.size(), 14);
    EXPECT_EQ(c[8], QStringLiteral("9: Tool 8"));
    EXPECT_EQ(c[9], QStringLiteral("A: Tool 9"));
    EXPECT_EQ(c[11], QStringLiteral("C: Tool 11"));
}

// The commands cover the forms a tool can have: a web address, a Last.fm or Amazon look-up and a
// program with arguments. The same artist, with a slash, blanks and an ampersand, passes through
// several of them, so the difference in encoding is visible.
TEST_F(ToolsTest, PlaceholdersAreFilledAndEncodedForTheirCommand)
{
    const int n = 6;
    const QStringList commands = {
        QStringLiteral("http://search.test/?q=${ARTIST}&a=${album}"),
        QStringLiteral("https://search.test/?q=${artist}+${Title}&n=${tracknumber}/${trackcount}"),
        QStringLiteral("last.fm:artist=${artist}&album=${album}"),
        QStringLiteral("/usr/bin/tool --artist ${artist} \"${filename}\" ${year}"),
        QStringLiteral("https://search.test/${genre}/${composer}/${conductor}/${orchestra}/${discnumber}-${disccount}/${asin}"),
        QStringLiteral("amazon:artist=${artist}&asin=${asin}"),
    };
    TExternalTools::SetToolCount(tkTitle, n);
    for (int i = 0; i < n; ++i) {
        TExternalTools::SetToolCaption(tkTitle, i, QStringLiteral("T%1").arg(i));
        TExternalTools::SetToolCommand(tkTitle, i, commands[i]);
    }
    TExternalTools t(QString(), 0);
    t.Artist = QStringLiteral("AC/DC & Friends");
    // This is the name that stands for an album not known, and it must be searched for as if the
    // album were empty.
    t.Album = QStringLiteral("Unbekanntes Album");
    t.Title = QStringLiteral("Hells Bells");
    t.FileName = QStringLiteral("/music/AC DC/01 Hells Bells.mp3");
    t.Genre = QStringLiteral("Rock");
    t.Composer = QStringLiteral("Young");
    t.Year = QStringLiteral("1980");
    t.ASIN = QStringLiteral("B000002H97");
    // In a web address the value is percent-encoded, so its slash becomes %2F and its ampersand
    // %26, while the ampersand of the command itself stays and still separates the parameters.
    EXPECT_EQ(t.FillCommand(tkTitle, 0).Command, QStringLiteral("http://search.test/?q=AC%2FDC%20%26%20Friends&a="))
        << "capitals replaced too; an unknown album is empty";
    EXPECT_EQ(t.FillCommand(tkTitle, 1).Command,
              QStringLiteral("https://search.test/?q=AC%2FDC%20%26%20Friends+Hells%20Bells&n=0/0")) << "https as http; 0 stays 0";
    // A look-up command is not percent-encoded. The ampersand of the value is replaced by the
    // control character 3, so that it cannot be taken for the one that separates artist from
    // album.
    EXPECT_EQ(t.FillCommand(tkTitle, 2).Command, QStringLiteral("last.fm:artist=AC/DC \x03 Friends&album="));
    const TToolCommand program = t.FillCommand(tkTitle, 3);
    EXPECT_TRUE(program.IsProgram);
    // The artist placeholder has no quotes in the command, yet its value with blanks stays one
    // argument. The quotes around the file name belong to the command and do not reach the
    // program.
    EXPECT_EQ(program.Arguments, (QStringList{QStringLiteral("/usr/bin/tool"), QStringLiteral("--artist"), QStringLiteral("AC/DC & Friends"),
                                             QStringLiteral("/music/AC DC/01 Hells Bells.mp3"), QStringLiteral("1980")}));
    // Conductor and orchestra are not set and leave nothing between their slashes, hence the three
    // in a row after the composer. The disc numbers that are not set come out as 0.
    EXPECT_EQ(t.FillCommand(tkTitle, 4).Command, QStringLiteral("https://search.test/Rock/Young///0-0/B000002H97"));

    // The "&" of a value reaches the Last.fm look-up whole; the ASIN opens its
    // product page without a search.
    const QString opened = FakeBrowser();
    QList<TToolMenuItem> menu;
    t.Title.clear();
    t.Album = QStringLiteral("Back & Black");
    TExternalTools::SetToolCommand(tkTitle, 2, QStringLiteral("last.fm:artist=${artist}&album=${album}&title=x"));
    // The command was changed after the list had been read, so the menu would still run the old
    // one without this.
    TExternalTools::ClearToolCache();
    t.BuildMenu(menu, tkTitle, nullptr);
    EXPECT_TRUE(t.ExecuteTool(menu[2].Tag));
    // The control character has become an ampersand again before the values are encoded for the
    // address. Album, artist and title follow in this order, joined by plus signs.
    EXPECT_EQ(WaitForLine(opened), QStringLiteral("https://www.last.fm/search?q=Back%20%26%20Black+AC%2FDC%20%26%20Friends+x"));
}

TEST_F(ToolsTest, AProgramToolGetsEachValueAsOneArgumentAndNoShell)
{
    TExternalTools::SetLauncher({}); // the real one
    const QString dir = mmktest::FreshDir(QStringLiteral("program"));
    const QString record = dir + QStringLiteral("/args.txt");
    const QString script = dir + QStringLiteral("/record.sh");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes the number of its arguments and then each one in brackets. It writes
        // to a second file and renames it at the end, so the waiting test does not read a
        // half-written record.
        f.write("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" + record.toUtf8() + ".part'\n"
                "mv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n");
        // The file must be closed before it is run, since a system may refuse to start a program
        // that is still open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    TExternalTools::SetToolCount(tkArtist, 1);
    TExternalTools::SetToolCaption(tkArtist, 0, QStringLiteral("Record"));
    TExternalTools::SetToolCommand(tkArtist, 0, QLatin1Char('"') + script + QStringLiteral("\" ${artist}"));
    TExternalTools t(QString(), 0);
    // A shell would run the bracketed command and split the rest at the semicolon and the blanks.
    // The record must show one argument with all of these characters in it.
    t.Artist = QStringLiteral("$(touch x); \"a b\"");
    QList<TToolMenuItem> menu;
    t.BuildMenu(menu, tkArtist, nullptr);
    const QString old = QDir::currentPath();
    // If a shell did run the value, its file x would be created in the current folder, which is
    // why the test folder is made current for the start.
    QDir::setCurrent(dir);
    const bool ran = t.ExecuteTool(menu[0].Tag);
    QDir::setCurrent(old);
    ASSERT_TRUE(ran);
    EXPECT_EQ(WaitForLine(record), QStringLiteral("1\n[$(touch x); \"a b\"]"));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/x"))) << "no shell ran the value";

    // A program that is not there: the user is told, with the command.
    TExternalTools::SetToolCommand(tkArtist, 0, QStringLiteral("/no/such/program ${artist}"));
    TExternalTools::ClearToolCache();
    // Tags belong to the menu built last, so the menu is built again before the entry with the new
    // command is run.
    t.BuildMenu(menu, tkArtist, nullptr);
    EXPECT_FALSE(t.ExecuteTool(menu[0].Tag));
    ASSERT_FALSE(questions->Asked().isEmpty());
    EXPECT_TRUE(questions->Asked().last().Text.contains(QStringLiteral("/no/such/program")));
}

TEST_F(ToolsTest, TheFileManagerEntryShowsTheFile)
{
    TExternalTools t(QString(), 0);
    t.FileName = QStringLiteral("/music/A \"quoted\" name.mp3");
    QList<TToolMenuItem> menu;
    t.BuildMenu(menu, tkTitle, nullptr);
    // Index 7 is the eighth title tool, the one that selects the file in the file manager.
    ASSERT_TRUE(t.ExecuteTool(menu[7].Tag));
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched[0].program, QStringLiteral("explorer.exe"));
    // The quotes around the placeholder are gone, those inside the file name are kept, and switch
    // and path form one argument.
    EXPECT_EQ(launched[0].arguments, QStringList{QStringLiteral("/select,/music/A \"quoted\" name.mp3")});
}

TEST_F(ToolsTest, OneCaptionInTwoMenusKeepsEachMenusCommand)
{
    // The built-in "Suche Album bei amazon" stands in the album and the title
    // menu: each entry runs its own command, the toolbar action the latest.
    TExternalTools t(QString(), 0);
    t.Artist = QStringLiteral("Artist");
    t.Album = QStringLiteral("Album");
    t.Title = QStringLiteral("Title");
    TToolActionList actions;
    QList<TToolMenuItem> albumMenu, titleMenu;
    // Both menus add to the same action list. The album menu comes first, so the title menu's
    // entry is the one that the shared action points to afterwards.
    t.BuildMenu(albumMenu, tkAlbum, &actions);
    t.BuildMenu(titleMenu, tkTitle, &actions);
    EXPECT_EQ(albumMenu[0].ActionName, titleMenu[0].ActionName);
    EXPECT_NE(albumMenu[0].Tag, titleMenu[0].Tag);
    EXPECT_EQ(t.Slot(albumMenu[0].Tag)->Command, QStringLiteral("amazon:artist=Artist&album=Album&asin="));
    EXPECT_EQ(t.Slot(titleMenu[0].Tag)->Command, QStringLiteral("amazon:artist=Artist&album=Album&title=Title&asin="));
    EXPECT_EQ(actions.Find(albumMenu[0].ActionName)->Tag, titleMenu[0].Tag);
    EXPECT_EQ(actions.Actions.size(), 12) << "one action per caption (14 tools, two captions twice)";

    // Without an ASIN and without an Amazon search: not found.
    EXPECT_FALSE(t.ToolActionExecute(albumMenu[0].ActionName));
    ASSERT_FALSE(questions->Asked().isEmpty());
    EXPECT_EQ(questions->Asked().last().Text, QStringLiteral("Das gesuchte Album wurde nicht gefunden."));
    // With a search that finds it, the detail page opens.
    const QString opened = FakeBrowser();
    QStringList asked;
    // The callback writes to a local list and hands the address back through its last parameter;
    // its result tells whether an album was found.
    TExternalTools::SetAmazonAlbumSearch([&](const QString&, int, const QString& artist, const QString& album, const QString& title, QString& address) {
        asked << artist << album << title;
        address = QStringLiteral("https://amazon.test/dp/X1");
        return true;
    });
    int before = 0;
    t.OnBeforeExecute = [&](TExternalTools*) { ++before; };
    // The name is passed in lower case to show that actions are found without regard to case.
    EXPECT_TRUE(t.ToolActionExecute(titleMenu[0].ActionName.toLower()));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Artist"), QStringLiteral("Album"), QStringLiteral("Title")}));
    EXPECT_EQ(WaitForLine(opened), QStringLiteral("https://amazon.test/dp/X1"));
}
