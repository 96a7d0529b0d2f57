// The external tools and the metadata loader through mmkcli.
#include "common/TestEnv.h"

#include <gtest/gtest.h>

using mmktest::Mmkcli;

TEST(ToolsCli, ListsMenusAndFilledCommands)
{
    auto r = Mmkcli({QStringLiteral("tools"), QStringLiteral("list"), QStringLiteral("artist")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each line holds index, caption and command. The list shows the command as a template, with
    // ${artist} not yet filled.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("0|Suche Interpret bei last.fm|last.fm:artist=${artist}\n")));
    // One line break per tool, so five artist tools.
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), 5);

    r = Mmkcli({QStringLiteral("tools"), QStringLiteral("menu"), QStringLiteral("2"), QStringLiteral("artist=A")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The caption counts from 1 and the index after it from 0. value() answers an empty string for
    // a line that is not there, so short output fails the check instead of crashing.
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("item|1: Suche Album bei amazon|0|x")));
    EXPECT_TRUE(lines.value(7).startsWith(QStringLiteral("item|8: Öffne Windows-Explorer|7|x")));
    EXPECT_EQ(lines.value(8), QStringLiteral("separator"));
    EXPECT_EQ(lines.value(9), QStringLiteral("configure|Externe Tools konfigurieren...|acConfigExternalTools"));

    // The file name holds quotation marks. In the command line they are doubled inside the quoted
    // argument, while the arg lines show each argument as it is, with single marks and without the
    // outer quotes.
    r = Mmkcli({QStringLiteral("tools"), QStringLiteral("fill"), QStringLiteral("title"), QStringLiteral("7"),
                QStringLiteral("filename=/music/My Song \"1\".mp3")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("command=explorer.exe \"/select,/music/My Song \"\"1\"\".mp3\"\narg|explorer.exe\narg|/select,/music/My Song \"1\".mp3\n"));

    // In a web address the blank becomes %20 and the ampersand %26. A bare ampersand would end the
    // search text after Simon.
    r = Mmkcli({QStringLiteral("tools"), QStringLiteral("fill"), QStringLiteral("artist"), QStringLiteral("2"), QStringLiteral("artist=Simon & Garfunkel")});
    EXPECT_EQ(r.out, QStringLiteral("command=https://www.google.com/search?q=Simon%20%26%20Garfunkel\n"));

    // The artist list has indexes 0 to 4, so 9 must fail and be named in the error.
    r = Mmkcli({QStringLiteral("tools"), QStringLiteral("fill"), QStringLiteral("artist"), QStringLiteral("9")});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no tool 9")));
}

TEST(ToolsCli, TheBuiltInToolsSpeakTheLanguageInUseAndStoredOnesStay)
{
    // A named local, so that it lasts until the end of the test and covers each call below.
    const mmktest::StoredLanguage english("EN");
    auto r = Mmkcli({QStringLiteral("tools"), QStringLiteral("menu"), QStringLiteral("2"), QStringLiteral("artist=A")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("item|1: Search album on amazon|0|x"))) << r.out.toStdString();
    EXPECT_TRUE(lines.value(7).startsWith(QStringLiteral("item|8: Show in file manager|7|x"))) << r.out.toStdString();
    // A caption the user stored is his, in whatever language.
    ASSERT_EQ(Mmkcli({QStringLiteral("call"), QStringLiteral("TExternalTools.SetToolCaption"), QStringLiteral("title"), QStringLiteral("1"),
                      QStringLiteral("Titel bei last.fm")})
                  .exitCode,
              0);
    r = Mmkcli({QStringLiteral("tools"), QStringLiteral("menu"), QStringLiteral("2"), QStringLiteral("artist=A")});
    lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The caption stored for title tool 1 appears as the second entry of menu 2. The next check
    // shows that its neighbour still follows the language.
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("item|2: Titel bei last.fm|1|x"))) << r.out.toStdString();
    EXPECT_TRUE(lines.value(2).startsWith(QStringLiteral("item|3: Search artist/album on last.fm|2|x"))) << r.out.toStdString();
    // Removes the stored caption again, since a later test that reads the menu would otherwise
    // find it.
    ASSERT_EQ(Mmkcli({QStringLiteral("sql"), QStringLiteral("delete from registry where regname = 'caption1' and regkey like 'Tools%Title'")})
                  .exitCode,
              0);
}
