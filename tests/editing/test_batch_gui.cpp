// The batch dialogs and the auto-correct editor through "mmkcli gui" on the
// offscreen platform.
#include "common/DriverCalls.h"
#include "common/TestEnv.h"
#include "database/NameForms.h"
#include "database/OpenDatabase.h"

#include <gtest/gtest.h>

namespace {

using drivercalls::Cli;

// Drives the batch dialogs by script: each test hands Cli a list of gui commands that open a form,
// set fields, press buttons and dump state, then compares the printed text and sometimes reads the
// library with a further call. SetUp closes the test's own connection, sets the language and
// refills the tables, so every test starts from one artist, one album and 55 titles. Commands run
// in the order given, so a dump shows the state left by those before it.
struct BatchGui : ::testing::Test {
    void SetUp() override
    {
        CloseConnection();
        // The dialogs speak German, their source language.
        Cli({QStringLiteral("settings-store"), QStringLiteral("set"), QStringLiteral("Settings"), QStringLiteral("Language"), QStringLiteral("de")});
        // The tables are emptied first because the rows use fixed ids, which would clash with
        // those of the test before. The artist name is Cyrillic text read in the wrong code page,
        // so the conversion preview has something to convert.
        QString sql = QStringLiteral("delete from title; delete from album; delete from artist; delete from userdictionary; "
                                     "insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, main, deleted, preview) "
                                     "values (1, 'Ïðèâåò', %1, %2, 1, 0, 0); ")
                          .arg(SQLQuoted(GetNameCI(QStringLiteral("Ïðèâåò"))), SQLQuoted(GetNameKey(QStringLiteral("Ïðèâåò"), 1)));
        sql += QStringLiteral("insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, sampler, main, deleted, "
                              "preview) values (10, 1, 1, 'Album', 'ALBUM', %1, 0, 1, 0, 0); ")
                   .arg(SQLQuoted(GetNameKey(QStringLiteral("Album"), 1)));
        // 55 titles are five more than the preview shows, so the cut at 50 can be seen.
        for (int i = 1; i <= 55; ++i) {
            const QString t = QStringLiteral("song %1 (live)").arg(i);
            // The number fills every %1: track id, track number and both paths. All values go in
            // with one arg call, so inserted text is not searched for placeholders again.
            sql += QStringLiteral("insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, tracknumber, "
                                  "filename, sourcefilename, main, deleted, preview) values (%1, 1, 10, %2, %3, %4, %1, '/m/%1.mp3', "
                                  "'/m/%1.mp3', 1, 0, 0); ")
                       .arg(QString::number(i), SQLQuoted(t), SQLQuoted(GetNameCI(t)), SQLQuoted(GetNameKey(t, 1)));
        }
        Cli({QStringLiteral("sql"), sql});
    }
};

TEST_F(BatchGui, WordingDialogRefusesARunWithoutFieldsAndRunsWithThem)
{
    // The first OK comes with every field off and must leave the dialog open, or the later
    // commands would have no form to work on. The second OK has the title field on and closes it.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TUnifyWordingForm --titles 1,2"), QStringLiteral("set cArtist=0 cAlbum=0 cTitle=0"),
                  QStringLiteral("press OK"), QStringLiteral("dump batch"), QStringLiteral("set cTitle=1 rCCUppercase=1"), QStringLiteral("press OK")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("error|Bitte wählen Sie aus, in welchen Bereichen Sie die Anpassungen "
                                              "vornehmen möchten!")))
        << r.out.toStdString();
    // This dump lies between the two OKs and shows that the refused run changed nothing.
    EXPECT_TRUE(r.out.contains(QStringLiteral("batch|changed=0|ok=1\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("closed|result=1|changed=1\n"))) << r.out.toStdString();
    // Title 3 lies outside the list 1,2 given to the form, so it must stay in small letters.
    EXPECT_EQ(Cli({QStringLiteral("sql"), QStringLiteral("select TrackName from title where main = 1 and deleted = 0 and trackid <= 3 "
                                                          "order by trackid")})
                  .out,
              QStringLiteral("SONG 1 (LIVE)\nSONG 2 (LIVE)\nsong 3 (live)\n"));
}

TEST_F(BatchGui, PreviewsShowTheFirstFiftyTitles)
{
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TCodepageConversionForm"), QStringLiteral("set cLanguage=Russisch"),
                  QStringLiteral("dump preview"), QStringLiteral("press btnCancel")});
    // The output begins with the caption, so the blanks around its text count. Only the artist
    // changes in the first row, as album and title are ASCII.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("caption| Vorschau (nur die ersten 50 Titel) \nrow|Привет|Album|song 1 (live)\n")))
        << r.out.toStdString();
    // The caption line comes first, so every row has a line break before it and none is missed by
    // this count.
    EXPECT_EQ(r.out.count(QStringLiteral("\nrow|")), 50);

    // Two titles stay below the limit, so the caption carries no note about the first 50. The wait
    // stands between the edit and the second dump to give the preview time to follow.
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TCleanUpTitlesForm --titles 3,4"), QStringLiteral("set cRemoveBrackets=1 cRemoveTextInBrackets=1"),
             QStringLiteral("dump preview"), QStringLiteral("set sSpecialChars=x"), QStringLiteral("wait 600"), QStringLiteral("dump preview"),
             QStringLiteral("press btnCancel")});
    // Both "song 3 (live)" and "song 4 (live)" end up as "song": the bracketed word goes and so
    // does the number. The artist stays unconverted, since this form does not deal with code
    // pages.
    EXPECT_TRUE(r.out.contains(QStringLiteral("caption|Vorschau\nrow|Ïðèâåò|Album|song\nrow|Ïðèâåò|Album|song\n"))) << r.out.toStdString();
}

TEST_F(BatchGui, RuleDialogAndTable)
{
    // The search type is set inside quotes because its value contains a blank, which would
    // otherwise separate two settings.
    auto r = Cli({QStringLiteral("gui"), QStringLiteral("open TAutoCorrectDetailsForm"), QStringLiteral("dump rule"),
                  QStringLiteral("set sSearchText=feat"), QStringLiteral("dump rule"), QStringLiteral("press Keine"), QStringLiteral("dump rule"),
                  QStringLiteral("press Alle"), QStringLiteral("set \"cSearchType=Regulärer Ausdruck\""), QStringLiteral("dump rule"),
                  QStringLiteral("close")});
    // OK needs a search text and a selected area: it is off while the text is empty, on with
    // "feat", off after Keine sets the second value to 0, and on again once Alle has restored 511.
    // Choosing the regular expression moves the first value from 2 to 3.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("rule|2|511|0|||ok=0\nrule|2|511|0|feat||ok=1\nrule|2|0|0|feat||ok=0\n"
                                                "rule|3|511|0|feat||ok=1\n")))
        << r.out.toStdString();
    // Closing a changed rule asks first; without an answer it stays open, then closes with No.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Möchten Sie die Änderungen speichern?"))) << r.out.toStdString();

    // A rule can be passed on the open line; its search text is there from the start, so OK is
    // enabled at the first dump.
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TAutoCorrectDetailsForm 0 1 1 abc xyz"), QStringLiteral("dump rule"),
             QStringLiteral("close")});
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("rule|0|511|1|abc|xyz|ok=1\n"))) << r.out.toStdString();

    // Two forms are nested here: the first OK accepts the new rule into the table, the second
    // closes the table itself.
    r = Cli({QStringLiteral("gui"), QStringLiteral("open TUserDictionaryForm"), QStringLiteral("press Neuer Eintrag..."),
             QStringLiteral("set sSearchText=feat sReplaceWith=ft."), QStringLiteral("press OK"), QStringLiteral("dump rules"),
             QStringLiteral("press OK")});
    EXPECT_TRUE(r.out.contains(QStringLiteral("rule|feat|ft.|0|2|511|0|\n"))) << r.out.toStdString();
    // The first column is cut off so that the check does not depend on it. This separate call
    // shows that the rule was stored and not just listed in the dialog.
    EXPECT_EQ(Cli({QStringLiteral("rules"), QStringLiteral("list")}).out.section(QLatin1Char('|'), 1),
              QStringLiteral("2|511|0|feat|ft.|ok\n"));

    // This run needs the rule saved by the one before. The answer given up front replies to the
    // question that deleting brings up.
    r = Cli({QStringLiteral("gui"), QStringLiteral("--answer"), QStringLiteral("Yes"), QStringLiteral("open TUserDictionaryForm"),
             QStringLiteral("select-rule 0"), QStringLiteral("press Eintrag löschen"), QStringLiteral("dump rules"), QStringLiteral("press OK")});
    EXPECT_FALSE(r.out.contains(QStringLiteral("rule|feat"))) << r.out.toStdString();
    // An empty list proves the deletion was stored; the check before it looks only at the dialog's
    // output.
    EXPECT_EQ(Cli({QStringLiteral("rules"), QStringLiteral("list")}).out, QString());
}

} // namespace
